// Mass of the curved eight-node quadrilateral and six-node triangular shells
// (degenerated solids with five freedoms per node), and the small routines
// of the triangle: midside check, integration rules, shape functions.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "elements/element_io.h"
#include "elements/elements.h"

namespace {

// Natural coordinates of the nodes of the eight-node quadrilateral.
constexpr float kXiQuad[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
// The order runs round the boundary from (-1,-1), with corners at odd and midside nodes at even
// numbers. QSHF30 branches on these numbers and QMID30 walks the sides by them, so the three must
// be changed together.
constexpr float kEtaQuad[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
// Area coordinates (L1, L2) of the nodes of the six-node triangle.
constexpr float kL1Tri[6] = {1, 0, 0, 0.5f, 0, 0.5f};
// Corners come first, then the midside nodes of sides 1-2, 2-3 and 3-1, as in TMID30 and TSHF30.
// The third coordinate is 1 - L1 - L2, so node 3 is (0, 0).
constexpr float kL2Tri[6] = {0, 1, 0, 0.5f, 0.5f, 0};

using ShapeFn = std::function<void(float r1, float r2, float* N, float* d1, float* d2)>;

// In-surface integration rule handed to curvedShellMass. The pointers only refer to arrays of the
// calling routine, which must stay alive during the call.
struct ShellRule {
  const float* r1;
  const float* r2;
  const float* w;
  int npts;        // points of the in-surface rule (0: none)
  bool legal;      // false: the requested rule is not in the tables
  int counts[2];   // the requested counts, for the error line
  int ncounts;
};

// Common mass routine of both shells: checks the shape and the rule, sets up the nodal axes in
// VDIR, integrates the lower triangle of EM, mirrors it, and on request derives the lumped EML.
// The steps depend on one another in that order. Each node has three translations followed by two
// rotations, so EM is 40 by 40 or 30 by 30.
void curvedShellMass(const char* name, int nnod, const ShapeFn& shape, const float* nodeR1,
                     const float* nodeR2, bool quadShapeText, const ShellRule& rule, float* EM,
                     float* EML, const float* XG, const float* YG, const float* ZG,
                     const float* TH, int IEL, int LAYER, float RO, float* VDIR, int IAXIS,
                     int LUMP, int IW, int IPSW, int& IERR) {
  const int nf = 5 * nnod;
  auto em = [&](int i, int j) -> float& { return EM[(i - 1) + nf * (j - 1)]; };
  auto vdir = [&](int k, int c) { return VDIR[(k - 1) + nnod * (c - 1)]; };
  const std::string routine(name);
  auto leavingLine = [&]() {
    rio::writef(IW, "(' LEAVING ',A,' FOR ELEMENT ',I5,', LAYER NO.',I2)", routine, IEL, LAYER);
  };
  // Also runs after an error, so at IPSW >= 2 the matrices are printed in whatever state the
  // failure left them.
  auto returnTrace = [&]() {
    if (IPSW < 2) return;
    PNUM30(EM, nf, nf, 1);
    PNUM30(EML, 1, nf, 2);
    elio::blank(IW);
    leavingLine();
  };
  // Prints IERR as it stands, so the flag must be set before this is called.
  auto errorBlock = [&]() {
    if (IPSW >= 0) {
      elio::blank(IW, 3);
      elio::text(IW, " *** ERROR RETURN FROM " + routine + " ***");
      elio::blank(IW);
      rio::writef(IW, "('     ERROR FLAG =',I3)", IERR);
      elio::blank(IW);
      rio::writef(IW, "('     ELEMENT ',I5,', LAYER NO.',I2,'   IN ERROR')", IEL, LAYER);
      elio::blank(IW);
      leavingLine();
    }
    returnTrace();
  };

  IERR = 0;
  // Cleared ahead of the checks, so a shape, rule or axis error returns zero matrices. A Jacobian
  // error comes later and can leave the lower-triangle sums of earlier points in EM.
  for (int k = 0; k < nf * nf; ++k) EM[k] = 0.0f;
  for (int k = 0; k < nf; ++k) EML[k] = 0.0f;
  if (IPSW >= 2) {
    elio::blank(IW, 3);
    rio::writef(IW, "(' ENTERING ',A,' FOR ELEMENT ',I5,',LAYER NO.',I2,' :')", routine, IEL,
                LAYER);
    elio::blank(IW);
    rio::writef(IW, "('     RO   = ',ES12.5)", RO);
    for (int k = 1; k <= nnod; ++k) rio::writef(IW, "('     TH',I1,'  = ',ES12.5)", k, TH[k - 1]);
    for (int k = 1; k <= nnod; ++k) {
      rio::writef(IW, "('     XG',I1,'  = ',ES12.5)", k, XG[k - 1]);
      rio::writef(IW, "('     YG',I1,'  = ',ES12.5)", k, YG[k - 1]);
      rio::writef(IW, "('     ZG',I1,'  = ',ES12.5)", k, ZG[k - 1]);
    }
  }
  int shapeStatus = 0;
  if (nnod == 8)
    QMID30(XG, YG, ZG, shapeStatus);
  else
    TMID30(XG, YG, ZG, shapeStatus);
  // Only the quadrilateral prints the explanation; the triangle goes straight to the common error
  // block.
  if (shapeStatus != 0) {
    IERR = -1;
    if (quadShapeText && IPSW >= 0) {
      elio::blank(IW);
      elio::text(IW, " *** ERROR *** BAD ELEMENT SHAPE");
      elio::text(IW, "     THE DISTANCE BETWEEN TWO NODES IS LESS THAN 1.E-6");
      elio::text(IW, "     OR THE DISTANCES FROM A MIDSIDE NODE TO THE CORNER NODES, A AND B,");
      elio::text(IW, "     DO NOT FULFILL 1/3 < A/B < 3.");
    }
    return errorBlock();
  }
  if (!rule.legal) {
    // The integration tables hold no such rule.
    IERR = -1;
    if (IPSW >= 0) {
      elio::blank(IW);
      if (rule.ncounts == 2)
        rio::writef(IW, "('     ILLEGAL NUMBER OF INTEGRATION POINTS:',2I5)", rule.counts[0],
                    rule.counts[1]);
      else
        rio::writef(IW, "('     ILLEGAL INTEGRATION ORDER:',I5)", rule.counts[0]);
    }
    return errorBlock();
  }
  float N[8], d1[8], d2[8];
  // The axes are taken at the nodes' own natural coordinates. All rows of VDIR must be ready
  // before the integration, because JACO30 sums over every node.
  for (int K = 1; K <= nnod; ++K) {
    shape(nodeR1[K - 1], nodeR2[K - 1], N, d1, d2);
    RCOS30(XG, YG, ZG, d1, d2, N, VDIR, IEL, K, nnod, IAXIS, IW, IPSW, IERR);
    if (IERR != 0) return errorBlock();
  }
  // s adds the cosines between the normal of node 1 and those of the other nodes, so parallel
  // normals give 7 for the quadrilateral and 5 for the triangle. One normal tilted by 0.01 rad
  // lowers 7 to 6.99995, which is below the limit and sends the element to the two-point path.
  float s = 0.0f, mean = 0.0f;
  for (int k = 2; k <= nnod; ++k)
    s += vdir(1, 3) * vdir(k, 3) + vdir(1, 6) * vdir(k, 6) + vdir(1, 9) * vdir(k, 9);
  for (int k = 0; k < nnod; ++k) mean += TH[k];
  mean /= static_cast<float>(nnod);
  float spread = 0.0f;
  for (int k = 0; k < nnod; ++k) spread = std::max(spread, std::fabs(TH[k] - mean) / mean);
  const float limit = nnod == 8 ? 6.999999f : 4.999999f;
  // With parallel normals and equal thickness the determinant does not vary with zeta, and one
  // evaluation at mid-thickness is enough.
  const bool flat = s > limit && spread <= 1.0E-06f;

  auto dot = [&](int k, int a, int l, int b) {  // V_a of node k . V_b of node l
    return vdir(k, a) * vdir(l, b) + vdir(k, a + 3) * vdir(l, b + 3) +
           vdir(k, a + 6) * vdir(l, b + 6);
  };
  for (int p = 0; p < rule.npts; ++p) {
    const float w = rule.w[p];
    shape(rule.r1[p], rule.r2[p], N, d1, d2);
    // Two-point Gauss rule through the thickness, with unit weights.
    const float zetas[2] = {-0.57735026f, 0.57735026f};
    const int nz = flat ? 1 : 2;
    for (int z = 0; z < nz; ++z) {
      const float zeta = flat ? 0.0f : zetas[z];
      float AJ[9], AJI[9], DET = 0.0f;
      int status = 0;
      JACO30(AJ, AJI, DET, d1, d2, N, XG, YG, ZG, TH, VDIR, zeta, IEL, nnod, IW, IPSW, status);
      if (status != 0) {
        // Any Jacobian failure is reported as -3, and the integration stops at that point.
        IERR = -3;
        return errorBlock();
      }
      for (int k = 1; k <= nnod; ++k)
        for (int l = 1; l <= k; ++l) {
          float m, r;
          if (flat) {
            // The factor 2 is the length of the zeta range. The rotational factor 1/12 of m then
            // gives 2/12 = 1/6, the same as the other branch, where two points with zeta squared =
            // 1/3 give 2 * 0.25 / 3 = 1/6.
            m = 2.0f * DET * RO * w * N[k - 1] * N[l - 1];
            r = m * TH[k - 1] * TH[l - 1] * 0.083333336f;
          } else {
            m = DET * RO * w * N[k - 1] * N[l - 1];
            r = m * 0.25f * zeta * zeta * TH[k - 1] * TH[l - 1];
          }
          // The offsets turn node numbers into freedom numbers: node 3 starts after freedom 10.
          const int ok = 5 * (k - 1), ol = 5 * (l - 1);
          em(ok + 1, ol + 1) += m, em(ok + 2, ol + 2) += m, em(ok + 3, ol + 3) += m;
          // The fourth freedom moves a point off mid-surface along -V2 and the fifth along +V1,
          // hence the equal signs within a freedom and the minus in the mixed terms. The mixed
          // terms matter between nodes whose axes differ. Products of a translation and a rotation
          // are not added.
          em(ok + 4, ol + 4) += r * dot(k, 2, l, 2);
          em(ok + 5, ol + 5) += r * dot(k, 1, l, 1);
          em(ok + 4, ol + 5) -= r * dot(k, 2, l, 1);
          em(ok + 5, ol + 4) -= r * dot(k, 1, l, 2);
        }
    }
  }
  // Only node pairs with l <= k were summed, so the upper triangle is copied from the lower. The
  // lumping below sums full rows and needs this done first.
  for (int j = 2; j <= nf; ++j)
    for (int i = 1; i < j; ++i) em(i, j) = em(j, i);
  // Scales the diagonal so that its sum matches the full matrix. St is the sum of all entries of
  // one translation, which is the element mass because the shape functions sum to 1; Dt is the sum
  // of its diagonal. The two rotations share one ratio Sr / Dr. EM is returned unlumped, and EML
  // stays zero for other values of LUMP.
  if (LUMP == 1) {
    float St = 0, Dt = 0, Sr = 0, Dr = 0;
    for (int k = 1; k <= nnod; ++k) {
      const int ok = 5 * (k - 1);
      Dt += em(ok + 1, ok + 1);
      Dr += em(ok + 4, ok + 4) + em(ok + 5, ok + 5);
      for (int l = 1; l <= nnod; ++l) {
        const int ol = 5 * (l - 1);
        St += em(ok + 1, ol + 1);
        Sr += em(ok + 4, ol + 4) + em(ok + 5, ol + 5);
      }
    }
    for (int k = 1; k <= nnod; ++k) {
      const int ok = 5 * (k - 1);
      for (int d = 1; d <= 3; ++d) EML[ok + d - 1] = em(ok + d, ok + d) * St / Dt;
      for (int d = 4; d <= 5; ++d) EML[ok + d - 1] = em(ok + d, ok + d) * Sr / Dr;
    }
  }
  returnTrace();
}

// Adapter for the argument order: ShapeFn puts the values first, QSHF30 the derivatives.
void quadShape(float xi, float eta, float* N, float* d1, float* d2) {
  QSHF30(d1, d2, N, xi, eta, kXiQuad, kEtaQuad);
}

void triShape(float l1, float l2, float* N, float* d1, float* d2) { TSHF30(d1, d2, N, l1, l2); }

}  // namespace

void SCQS35(float* EM, float* EML, const float* XG, const float* YG, const float* ZG,
            const float* TH, int IEL, int LAYER, float RO, int NGP1, int NGP2, float* VDIR,
            int IAXIS, int LUMP, int IW, int IPSW, int& IERR) {
  // Gauss-Legendre rows of 1 to 4 points, abscissae ascending.
  static const float g[5][4] = {{},
                                {0.0f},
                                {-0.57735026f, 0.57735026f},
                                {-0.7745967f, 0.0f, 0.7745967f},
                                {-0.8611363f, -0.33998105f, 0.33998105f, 0.8611363f}};
  // Each row sums to 2, the length of the range -1 to 1, so the products below sum to 4.
  static const float gw[5][4] = {{},
                                 {2.0f},
                                 {1.0f, 1.0f},
                                 {0.5555556f, 0.8888889f, 0.5555556f},
                                 {0.34785485f, 0.65214515f, 0.65214515f, 0.34785485f}};
  // Room for the largest rule, 4 by 4.
  float r1[16], r2[16], w[16];
  // The counts are tested before they index the tables. A count below 1 is accepted but adds no
  // points, and EM then stays zero.
  ShellRule rule{r1, r2, w, 0, NGP1 <= 4 && NGP2 <= 4, {NGP1, NGP2}, 2};
  if (rule.legal && NGP1 >= 1 && NGP2 >= 1) {
    for (int i = 0; i < NGP1; ++i)
      for (int j = 0; j < NGP2; ++j) {
        r1[rule.npts] = g[NGP1][i], r2[rule.npts] = g[NGP2][j];
        // npts may advance only here, after r1, r2 and w have used the same index. NGP1 = 3 and
        // NGP2 = 2 give six points.
        w[rule.npts++] = gw[NGP1][i] * gw[NGP2][j];
      }
  }
  curvedShellMass("SCQS35", 8, quadShape, kXiQuad, kEtaQuad, true, rule, EM, EML, XG, YG, ZG, TH,
                  IEL, LAYER, RO, VDIR, IAXIS, LUMP, IW, IPSW, IERR);
}

// NGP goes in as the number of a rule and comes back as its number of points: 5 returns as 6. A
// caller that passes the same variable again would select rule 6, so it has to be reset between
// calls.
void SCTS35(float* EM, float* EML, const float* XG, const float* YG, const float* ZG,
            const float* TH, int IEL, int LAYER, float RO, int& NGP, float* VDIR, int IAXIS,
            int LUMP, int IW, int IPSW, int& IERR) {
  float r1[7], r2[7], w[7];
  // Rule 10 of TRPT30 has no weights and cannot be integrated with, hence the limit of 9. counts
  // keeps the requested number before TRPT30 overwrites NGP.
  ShellRule rule{r1, r2, w, 0, NGP <= 9, {NGP, 0}, 1};
  if (rule.legal) {
    int status = 0;
    TRPT30(NGP, r1, r2, w, status);
    // For a number below 1 TRPT30 leaves NGP as it was, and the rule is treated as empty.
    rule.npts = NGP >= 1 ? NGP : 0;
  }
  curvedShellMass("SCTS35", 6, triShape, kL1Tri, kL2Tri, false, rule, EM, EML, XG, YG, ZG, TH,
                  IEL, LAYER, RO, VDIR, IAXIS, LUMP, IW, IPSW, IERR);
}

// Copies a rule by its number in the table, not by its number of points: 5, 6 and 7 all have six
// points. The arrays need room for seven values.
void TRPT30(int& NGP, float* L1, float* L2, float* W, int& IERR) {
  struct Rule {
    int n;
    float l1[7], l2[7], w[7];
    bool weights;
  };
  // The weights sum to 0.5, the area of the triangle in (L1, L2), for example -0.28125 + 3 *
  // 0.26041666 for rule 4. The rules of TRQU30 sum to 1 instead, so the two sets cannot be
  // exchanged without rescaling.
  const float t = 0.33333334f, s = 0.16666667f, u = 0.6666667f;
  static const Rule rules[11] = {
      {},
      {1, {t}, {t}, {0.5f}, true},
      {3, {0.5f, 0, 0.5f}, {0.5f, 0.5f, 0}, {s, s, s}, true},
      {3, {u, s, s}, {s, u, s}, {s, s, s}, true},
      {4, {t, 0.6f, 0.2f, 0.2f}, {t, 0.2f, 0.6f, 0.2f}, {-0.28125f, 0.26041666f, 0.26041666f, 0.26041666f}, true},
      {6,
       {0.65902764f, 0.65902764f, 0.23193337f, 0.23193337f, 0.10903901f, 0.10903901f},
       {0.23193337f, 0.10903901f, 0.65902764f, 0.10903901f, 0.65902764f, 0.23193337f},
       {0.083333336f, 0.083333336f, 0.083333336f, 0.083333336f, 0.083333336f, 0.083333336f},
       true},
      {6,
       {0.5f, 0, 0.5f, u, s, s},
       {0.5f, 0.5f, 0, s, u, s},
       {0.016666668f, 0.016666668f, 0.016666668f, 0.15f, 0.15f, 0.15f},
       true},
      {6,
       {0.81684756f, 0.09157621f, 0.09157621f, 0.108103015f, 0.44594848f, 0.44594848f},
       {0.09157621f, 0.81684756f, 0.09157621f, 0.44594848f, 0.108103015f, 0.44594848f},
       {0.05497587f, 0.05497587f, 0.05497587f, 0.1116908f, 0.1116908f, 0.1116908f},
       true},
      {7,
       {t, 0.7367125f, 0.7367125f, 0.23793237f, 0.23793237f, 0.02535513f, 0.02535513f},
       {t, 0.23793237f, 0.02535513f, 0.7367125f, 0.02535513f, 0.7367125f, 0.23793237f},
       {0.1875f, 0.052083332f, 0.052083332f, 0.052083332f, 0.052083332f, 0.052083332f, 0.052083332f},
       true},
      {7,
       {t, 0.059715874f, 0.47014207f, 0.47014207f, 0.797427f, 0.10128651f, 0.10128651f},
       {t, 0.47014207f, 0.059715874f, 0.47014207f, 0.10128651f, 0.797427f, 0.10128651f},
       {0.1125f, 0.066197075f, 0.066197075f, 0.066197075f, 0.06296959f, 0.06296959f, 0.06296959f},
       true},
      {7,
       {0.28867513f, 0.28867513f, 0.7113249f, 0.7113249f, 0, 0, 0.28867513f},
       {0.7113249f, 0, 0.28867513f, 0, 0.28867513f, 0.7113249f, 0.28867513f},
       {},
       false},
  };
  int order = NGP;
  if (order < 1 || order > 10) {
    // An unknown number delivers the one-point rule with IERR = 2 and keeps NGP unchanged; IERR is
    // not written otherwise.
    IERR = 2;
    order = 1;
  } else {
    NGP = rules[order].n;
  }
  const Rule& r = rules[order];
  for (int k = 0; k < r.n; ++k) {
    L1[k] = r.l1[k], L2[k] = r.l2[k];
    // W keeps its previous contents for a rule without weights.
    if (r.weights) W[k] = r.w[k];
  }
}

// Derivatives treat L3 as dependent on L1 and L2, which is where the negative terms come from. At
// the centroid each corner gives -1/9 and each midside node 4/9, which sums to 1.
void TSHF30(float* DNDL1, float* DNDL2, float* NL1L2, float L1, float L2) {
  const float L3 = 1.0f - L1 - L2;
  NL1L2[0] = L1 * (2 * L1 - 1), DNDL1[0] = 4 * L1 - 1, DNDL2[0] = 0;
  NL1L2[1] = L2 * (2 * L2 - 1), DNDL1[1] = 0, DNDL2[1] = 4 * L2 - 1;
  NL1L2[2] = L3 * (2 * L3 - 1), DNDL1[2] = 4 * (L1 + L2) - 3, DNDL2[2] = 4 * (L1 + L2) - 3;
  NL1L2[3] = 4 * L1 * L2, DNDL1[3] = 4 * L2, DNDL2[3] = 4 * L1;
  NL1L2[4] = 4 * L2 * L3, DNDL1[4] = -4 * L2, DNDL2[4] = 4 - 4 * L1 - 8 * L2;
  NL1L2[5] = 4 * L3 * L1, DNDL1[5] = 4 - 8 * L1 - 4 * L2, DNDL2[5] = -4 * L1;
}
