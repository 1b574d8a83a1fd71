// Three-node curved beam mass: quadratic shape functions, local axes along
// the beam from the guiding vectors, consistent or lumped mass.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "elements/element_io.h"
#include "elements/elements.h"

namespace {

// Computes the mass matrix of a curved three-node beam with six freedoms a node by numerical
// integration along its axis. BTSS35 checks the input, divides the caller's work array and runs
// three steps: BTSSHL tabulates the shape functions at the integration points, BTSSHG turns them
// into lengths and local axes, and BTSSM sums the mass over the points. Each step reads what the
// one before has stored, so the order is fixed. A failure in the geometry step keeps BTSSM from
// running. The trace level adds printed output along the way.
void cross(const float* a, const float* b, float* c) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

// A labelled array trace: the label after one blank, then the values
// `perLine` a line after five blanks.
void arrayTrace(int unit, std::string_view label, const float* v, int n, int perLine) {
  rio::writef(unit, "(1X,A)", label);
  if (n < 1) return;
  const std::string fmt = "(5X," + std::to_string(perLine) + "ES12.3)";
  rio::writef(unit, fmt, rio::arr(v, n));
}

// Values three a line in groups of three lines, each group followed by an
// empty line.
void groupedTrace(int unit, std::string_view label, const float* v, int n) {
  rio::writef(unit, "(1X,A)", label);
  for (int k = 0; k < n; k += 9) {
    rio::writef(unit, "(5X,3ES12.3)", rio::arr(v + k, std::min(9, n - k)));
    elio::blank(unit);
  }
}

void btss35InputLines(int IWR, int INT, int NWARR, int IEL, int IOP, int IPSWIN,
                      const float* EPM, const float* EPC) {
  rio::writef(IWR, "('     INT =',I6,' NWARR =',I6,' IEL =',I8,' IWR =',I3,' IOP =',I3,"
                   "' IPSWIN =',I3)",
              INT, NWARR, IEL, IWR, IOP, IPSWIN);
  rio::writef(IWR, "('     EPM : E =',ES10.3,' G =',ES10.3,' RHO =',ES10.3)", EPM[0], EPM[1],
              EPM[2]);
  rio::writef(IWR, "('     EPC =',9(ES10.3,3X))", rio::arr(EPC, 9));
}

}  // namespace

// IERR ends as 0, -2 for bad geometry, -4 for a work array that is too short or -5 for a bad point
// count. With -4 and -5 EM is left as it came; with -2 it has already been cleared to zero.
void BTSS35(int IOP, float* EM, const float* EPM, const float* EPC, const float* XG,
            const float* ECC, int INT, const float* DPV, float* WARR, int NWARR, int IEL,
            int IWR, int IPSWIN, int& IERR) {
  if (IPSWIN >= 3) {
    elio::blank(IWR);
    elio::text(IWR, " ENTERING BTSS35");
    elio::text(IWR, "     WITH INPUT PARAMETERS: ");
    btss35InputLines(IWR, INT, NWARR, IEL, IOP, IPSWIN, EPM, EPC);
  }
  bool failed = false;
  if (INT < 1 || INT > 3) {
    // The rule has one to three points; other counts would run past the
    // rule's arrays.
    IERR = -5;
    failed = true;
  } else if (NWARR < 21 * INT + 216) {
    IERR = -4;
    failed = true;
  } else {
    IERR = 0;
    // Each point takes 6 values for SHL, 6 for SHG and 9 for XS; BN and DBN take 6 x 18 = 108
    // each. Three points therefore need 279 values.
    const int nw = 21 * INT + 216;
    for (int k = 0; k < nw; ++k) WARR[k] = 0.0f;
    float* SHL = WARR;
    float* SHG = WARR + 6 * INT;
    float* XS = WARR + 12 * INT;
    float* BN = WARR + 21 * INT;
    float* DBN = BN + 108;
    float W[3] = {}, DET[3] = {};
    BTSSHL(SHL, W, INT, 3);
    for (int k = 0; k < 324; ++k) EM[k] = 0.0f;
    float XE[9];
    int status = 0;
    BTSSHG(XG, ECC, DPV, SHL, XE, SHG, XS, DET, 3, INT, IEL, IWR, IPSWIN, status);
    // Both failures of BTSSHG, -2 and -3, reach the caller as -2; only the printed message tells
    // them apart.
    if (status != 0) {
      IERR = -2;
      failed = true;
    } else {
      BTSSM(IOP, EPC, W, DET, SHG, XS, ECC, EPM[2], BN, DBN, EM, 6, 2, 3, INT, 6, 18, IEL, IWR,
            IPSWIN);
    }
  }
  if (failed && IPSWIN >= 0) {
    elio::blank(IWR);
    elio::text(IWR, " *** ERROR RETURN FROM BTSS35");
    rio::writef(IWR, "('     ERROR FLAG =',I5)", IERR);
    elio::text(IWR, "     WITH INPUT PARAMETERS: ");
    btss35InputLines(IWR, INT, NWARR, IEL, IOP, IPSWIN, EPM, EPC);
  }
  if (IPSWIN >= 3) {
    elio::text(IWR, " LEAVING BTSS35 ");
    elio::text(IWR, "     WITH OUTPUT PARAMETERS:");
    PMNO30(EM, 18, 18, "ELMASS", IPSWIN);
  }
}

// Stores for each point and node a pair: the derivative in xi, then the value. The nodes lie at xi
// = -1, 0 and 1, so at xi = 0 the values are 0, 1, 0. Values add up to 1 and derivatives to 0 at
// any xi, and the weights of each rule add up to 2, the length of the interval.
void BTSSHL(float* SHL, float* W, int NINT, int NEN) {
  float xi[3];
  switch (NINT) {
    case 1:
      xi[0] = 0.0f, W[0] = 2.0f;
      break;
    case 2:
      xi[0] = -0.57735026f, xi[1] = 0.57735026f;
      W[0] = 1.0f, W[1] = 1.0f;
      break;
    case 3:
      // Three points integrate up to degree 5, enough for products of two quadratics on a straight
      // element with a centred middle node; the smaller rules are not exact there.
      xi[0] = -0.7745967f, xi[1] = 0.7745967f, xi[2] = 0.0f;
      W[0] = 5.0f / 9.0f, W[1] = 5.0f / 9.0f, W[2] = 8.0f / 9.0f;
      break;
    default:
      return;
  }
  for (int p = 0; p < NINT; ++p) {
    const float x = xi[p];
    float* s = SHL + 2 * NEN * p;
    const float bubble = (1.0f - x * x) / 2.0f;
    s[0] = x - 0.5f, s[1] = (1.0f - x) / 2.0f - bubble;
    s[2] = -2.0f * x, s[3] = 1.0f - x * x;
    s[4] = x + 0.5f, s[5] = (1.0f + x) / 2.0f - bubble;
  }
}

// Works on the eccentric axis XE = XG + ECC, not on the nodes themselves. On an error the loop
// stops, so the data of that point and the later ones are incomplete and must not be used.
void BTSSHG(const float* XG, const float* ECC, const float* DPV, const float* SHL, float* XE,
            float* SHG, float* XS, float* DET, int NEN, int NINT, int NEL, int IWR, int IPSW,
            int& IERR) {
  IERR = 0;
  if (IPSW >= 2) {
    arrayTrace(IWR, "XG  =", XG, 3 * NEN, 3);
    arrayTrace(IWR, "ECC =", ECC, 3 * NEN, 3);
    arrayTrace(IWR, "DPV  =", DPV, 3 * NEN, 3);
    arrayTrace(IWR, "SHL =", SHL, 2 * NEN * NINT, 3);
    rio::writef(IWR, "(1X,'NEN    =',I5,5X,'NINT   =',I5,5X,'NEL    =',I5)", NEN, NINT, NEL);
    rio::writef(IWR, "(1X,'IWR    =',I5,5X,'IPSW   =',I5)", IWR, IPSW);
  }
  for (int k = 0; k < 3 * NEN; ++k) XE[k] = XG[k] + ECC[k];
  for (int p = 0; p < NINT; ++p) {
    const float* shl = SHL + 2 * NEN * p;
    float* shg = SHG + 2 * NEN * p;
    float* xs = XS + 9 * p;
    float t[3];
    // t is the tangent dX/dxi. The stride of 2 picks the derivatives out of the pairs, the stride
    // of 3 one coordinate of the nodes. A straight axis from 0 to 10 with its middle node at 5
    // gives length 5 at every point.
    for (int j = 0; j < 3; ++j) t[j] = ESDOT(NEN, shl, 2, XE + j, 3);
    DET[p] = t[0] * t[0] + t[1] * t[1] + t[2] * t[2];
    if (DET[p] <= 0.0f) {
      IERR = -2;
      if (IPSW >= 0) {
        elio::text(IWR, " *** ERROR RETURN FROM BTSSHG");
        rio::writef(IWR, "('     NON-POSITIVE DETERMINANT IN ELEMENT NUMBER  ',I5)", NEL);
      }
      break;
    }
    DET[p] = std::sqrt(DET[p]);
    for (int a = 0; a < NEN; ++a) shg[2 * a] = shl[2 * a] / DET[p], shg[2 * a + 1] = shl[2 * a + 1];
    float r1[3], g[3], r2[3], r3[3];
    for (int j = 0; j < 3; ++j) r1[j] = t[j] / DET[p];
    // The guiding vector is interpolated between the nodes, so the section can twist along the
    // beam. It must not be parallel to the tangent, or r2 has no direction and the check below
    // returns -3.
    for (int k = 0; k < 3; ++k) g[k] = ESDOT(NEN, shl + 1, 2, DPV + k, 3);
    cross(g, r1, r2);
    float len = std::sqrt(r2[0] * r2[0] + r2[1] * r2[1] + r2[2] * r2[2]);
    if (len <= 0.0f) {
      IERR = -3;
      if (IPSW >= 0) {
        elio::text(IWR, " *** ERROR RETURN FROM BTSSHG");
        rio::writef(IWR, "('     CHECK GUIDING POINT FOR LOCAL COORDINATE SYSTEM',"
                         "' OF ELEMENT NUMBER  ',I5)",
                    NEL);
      }
      break;
    }
    for (float& v : r2) v /= len;
    cross(r1, r2, r3);
    len = std::sqrt(r3[0] * r3[0] + r3[1] * r3[1] + r3[2] * r3[2]);
    for (float& v : r3) v /= len;
    // Rows of XS(p) are the local axes.
    for (int c = 0; c < 3; ++c) xs[3 * c] = r1[c], xs[1 + 3 * c] = r2[c], xs[2 + 3 * c] = r3[c];
  }
  if (IPSW >= 2) elio::text(IWR, " LEAVING  BTSSHG");
  if (IPSW >= 3) {
    arrayTrace(IWR, "XS  =", XS, 9 * NINT, 3);
    arrayTrace(IWR, "SHG =", SHG, 2 * NEN * NINT, 3);
    arrayTrace(IWR, "DET =", DET, NINT, 3);
    rio::writef(IWR, "(1X,'IERR =',I5)", IERR);
  }
}

// Adds B^T D B over the points, where BN maps the nodal freedoms in global axes to translation and
// rotation in the local axes of the point. EM must arrive cleared, since the sums are added to it.
void BTSSM(int IOP, const float* EPC, const float* W, const float* DET, const float* SHG,
           const float* XS, const float* EC, float CONSTM, float* BN, float* DBN, float* EM,
           int NCMP, int LDSHG, int NEN, int NINT, int NDF, int NEE, int NEL, int IWR, int IPSW) {
  auto em = [&](int i, int j) -> float& { return EM[(i - 1) + (j - 1) * NEE]; };
  auto bn = [&](int r, int c) -> float& { return BN[(r - 1) + (c - 1) * NCMP]; };
  auto dbn = [&](int r, int c) -> float& { return DBN[(r - 1) + (c - 1) * NCMP]; };
  if (IPSW >= 2) {
    elio::text(IWR, " ENTERING BTSSM");
    arrayTrace(IWR, "EPC =", EPC, 9, 6);
    arrayTrace(IWR, "W   =", W, NINT, 6);
    arrayTrace(IWR, "DET =", DET, NINT, 6);
    arrayTrace(IWR, "SHG =", SHG, LDSHG * NEN * NINT, 6);
    groupedTrace(IWR, "XS  =", XS, 9 * NINT);
    groupedTrace(IWR, "EC  =", EC, 3 * NEN);
    rio::writef(IWR, "(1X,'CONSTM =',ES12.3,5X,'IOP    =',I5)", CONSTM, IOP);
    rio::writef(IWR, "(1X,'NEN    =',I5,5X,'NINT   =',I5,5X,'NEE    =',I5)", NEN, NINT, NEE);
    rio::writef(IWR, "(1X,'NEL    =',I5,5X,'IWR    =',I5,5X,'IPSW   =',I5)", NEL, IWR, IPSW);
  }
  const float A = EPC[0], Iy = EPC[2], Iz = EPC[3], Iyz = EPC[4];
  for (int p = 0; p < NINT; ++p) {
    const float cp = CONSTM * W[p] * DET[p];
    const float* xs = XS + 9 * p;
    auto T = [&](int r, int c) { return xs[(r - 1) + 3 * (c - 1)]; };
    // The eccentricity terms below are added to BN, so values of the previous point must be gone.
    for (int k = 0; k < NCMP * NEE; ++k) BN[k] = 0.0f;
    for (int a = 1; a <= NEN; ++a) {
      const float Na = SHG[LDSHG * NEN * p + LDSHG * (a - 1) + 1];
      const int o = NDF * (a - 1);
      for (int j = 1; j <= 3; ++j)
        for (int r = 1; r <= 3; ++r) {
          bn(r, o + j) = T(r, j) * Na;
          bn(r + 3, o + 3 + j) = T(r, j) * Na;
        }
      const float e1 = EC[3 * (a - 1)], e2 = EC[3 * (a - 1) + 1], e3 = EC[3 * (a - 1) + 2];
      const int tx = o + 1, ty = o + 2, tz = o + 3, rx = o + 4, ry = o + 5, rz = o + 6;
      // Adds the motion rotation x eccentricity to the rotation columns: with e1 = 2, a unit
      // rotation about y moves the axis by -2 in z. The translation columns must already be
      // filled.
      for (int r = 1; r <= 3; ++r) {
        if (e1 != 0.0f) bn(r, ry) -= e1 * bn(r, tz), bn(r, rz) += e1 * bn(r, ty);
        if (e2 != 0.0f) bn(r, rx) += e2 * bn(r, tz), bn(r, rz) -= e2 * bn(r, tx);
        if (e3 != 0.0f) bn(r, rx) -= e3 * bn(r, ty), bn(r, ry) += e3 * bn(r, tx);
      }
    }
    // Mass per point for three translations, twist with the polar sum Iy + Iz, and the two bending
    // rotations.
    const float d[6] = {A * cp, A * cp, A * cp, (Iy + Iz) * cp, Iy * cp, Iz * cp};
    for (int c = 1; c <= NEE; ++c) {
      for (int r = 1; r <= NCMP; ++r) dbn(r, c) = d[r - 1] * bn(r, c);
      // Iyz couples the two bending rotations, so D is not diagonal. Both lines read BN, which
      // keeps them independent of each other.
      dbn(5, c) += -Iyz * cp * bn(6, c);
      dbn(6, c) += -Iyz * cp * bn(5, c);
    }
    // Only the upper triangle is summed; the consistent branch mirrors it at the end.
    for (int j = 1; j <= NEE; ++j)
      for (int i = 1; i <= j; ++i)
        em(i, j) += ESDOT(NCMP, BN + (i - 1) * NCMP, 1, DBN + (j - 1) * NCMP, 1);
  }
  // Since the shape functions add up to 1, the sum of all x-translation terms is the total mass;
  // Dx is the part on the diagonal.
  const float Dx = em(1, 1) + em(7, 7) + em(13, 13);
  const float totalX = 2.0f * (em(1, 7) + em(1, 13) + em(7, 13)) + Dx;
  const bool lumped = IOP == 1 || IOP == 2;
  if (lumped) {
    // Scales the diagonal so that the translations carry the full mass. A straight uniform beam
    // with three points has diagonal shares 2/15, 8/15, 2/15, together 0.8; the factor 1.25 makes
    // them 1/6, 2/3, 1/6.
    const float s = totalX / Dx;
    std::vector<float> diag(NEE);
    for (int i = 1; i <= NEE; ++i) diag[i - 1] = em(i, i) * s;
    // Option 2 reduces the rotational terms, freedoms 4 to 6 of each node, to a thousandth.
    if (IOP == 2)
      for (int i = 1; i <= NEE; ++i)
        if ((i - 1) % NDF >= 3) diag[i - 1] *= 0.001f;
    // The lumped result is a vector in the first NEE entries of EM, not a diagonal matrix. The
    // columns after the first still hold the summed upper triangle, so a reader must go by IOP.
    for (int i = 0; i < NEE; ++i) EM[i] = diag[i];
  } else {
    for (int j = 2; j <= NEE; ++j)
      for (int i = 1; i < j; ++i) em(j, i) = em(i, j);
  }
  if (IPSW >= 2) elio::text(IWR, " LEAVING  BTSSM");
  if (IPSW >= 3) {
    rio::writef(IWR, "(1X,A)", lumped ? "LUMPED MASS =" : "CONSISTENT MASS =");
    rio::writef(IWR, "(5X,ES12.3)", totalX);
    const char* pairFmt = "('(',I1,',',I1,')',6ES12.3/(5X,6ES12.3))";
    if (!lumped) {
      float block[36];
      for (int i = 1; i <= NEN; ++i)
        for (int j = 1; j <= NEN; ++j) {
          for (int c = 1; c <= 6; ++c)
            for (int r = 1; r <= 6; ++r)
              block[(r - 1) + 6 * (c - 1)] = em(NDF * (i - 1) + r, NDF * (j - 1) + c);
          rio::writef(IWR, pairFmt, i, j, rio::arr(block, 36));
        }
    } else {
      rio::writef(IWR, pairFmt, 0, 0, rio::arr(EM, NEE));
    }
  }
}
