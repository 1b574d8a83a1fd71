// Flat three-node shell mass: constant-strain or drilling membrane, plate
// part of the incomplete cubic, and the merge into six freedoms per node.
#include <cmath>

#include "elements/element_io.h"
#include "elements/elements.h"

namespace {


// Seven-point rule of degree 5 of the plate part (weights add up to 1/2).
constexpr float kL1[7] = {0.33333334f, 0.059715874f, 0.47014207f, 0.47014207f,
                          0.10128651f, 0.797427f,    0.10128651f};
// Entry p of kL1, kL2 and kW describes one point, so the tables change together. TRPS30 derives
// the third coordinate: for the second point 1 - 0.0597 - 0.4701 = 0.4701.
constexpr float kL2[7] = {0.33333334f, 0.47014207f, 0.47014207f, 0.059715874f,
                          0.10128651f, 0.10128651f, 0.797427f};
// The sum of 1/2 is matched by the factor XL2 * YL3 in FTRS35, which is twice the triangle's area.
constexpr float kW[7] = {0.1125f,     0.066197075f, 0.066197075f, 0.066197075f,
                         0.06296959f, 0.06296959f,  0.06296959f};

// Both the normal end and the failure path of FTRS35 finish here.
void ftrs35Leaving(const float* EM, int IERR, int IW, int IPSW) {
  if (IPSW >= 1) {
    elio::blank(IW);
    elio::text(IW, " LEAVING SUBROUTINE FTRS35");
  }
  if (IPSW >= 3) {
    elio::text(IW, "     WITH OUTPUT PARAMETERS:");
    elio::text(IW, "     MASS MATRIX : ");
    PRMA30(EM, 18, 18, "EM", IW);
    rio::writef(IW, "('     IERR   = ',I6)", IERR);
    elio::rule(IW, '-');
  }
}

}  // namespace

// Computes the 18 by 18 mass matrix in local axes with node 1 at the origin, node 2 at (XL2, 0)
// and node 3 at (XL3, YL3). The membrane part comes from CSTA35 or DFTA35, the plate part is
// integrated here, and SMER30 joins them unless LUMP asks for a diagonal matrix. IERR is -1 when a
// called step fails and -2 for an area that is not positive.
void FTRS35(float* EM, float XL2, float XL3, float YL3, float TH, int ICODE, int IEL, float RHO,
            int LUMP, int IW, int IPSW, int& IERR) {
  if (IPSW >= 1) elio::dashEntry(IW, "FTRS35");
  if (IPSW >= 2) {
    elio::text(IW, "     WITH INPUT PARAMETERS:");
    rio::writef(IW, "('     XL2, XL3 = ',2(E10.4,2X))", XL2, XL3);
    rio::writef(IW, "('          YL3 = ',E10.4,2X)", YL3);
    rio::writef(IW, "('           TH = ',E10.4,2X)", TH);
    rio::writef(IW, "('          RHO = ',E10.4,2X)", RHO);
    rio::writef(IW, "('         LUMP = ',I3)", LUMP);
    rio::writef(IW, "('          IWR = ',I3)", IW);
    rio::writef(IW, "('         IPSW = ',I3)", IPSW);
    rio::writef(IW, "('         IERR = ',I3)", IERR);
  }
  IERR = 0;
  for (int k = 0; k < 324; ++k) EM[k] = 0.0f;
  const float X[3] = {0.0f, XL2, XL3}, Y[3] = {0.0f, 0.0f, YL3};
  float EMM[81] = {};
  // NM is both the order of the membrane matrix and its column stride in EMM, so with ICODE = 0
  // only the first 36 entries are used.
  const int NM = ICODE == 0 ? 6 : 9;
  // EM needs no clearing here: it is filled only after the last check, and SMER30 refuses bad
  // sizes before it writes.
  auto fail = [&](int status) {
    IERR = status;
    if (IPSW >= 0) {
      elio::blank(IW);
      elio::text(IW, " *** ERROR FROM SUBROUTINE FTRS35 ***");
      rio::writef(IW, "('     ERROR FLAG = ',I3,2X,'ELEMENT ID = ',I6)", IERR, IEL);
    }
    ftrs35Leaving(EM, IERR, IW, IPSW);
  };
  int status = 0;
  if (ICODE == 0)
    CSTA35(EMM, X, Y, TH, RHO, LUMP, IW, IPSW, status);
  else
    DFTA35(EMM, X, Y, TH, RHO, LUMP, ICODE, IEL, IW, IPSW, status);
  if (status < 0) return fail(-1);
  // With ICODE = 0 a triangle without positive area has already ended as -1, since CSTA35 tests
  // half of this same product. Two negative lengths pass here but are refused by TRPH30, which
  // tests each one.
  if (XL2 * YL3 <= 0.0f) return fail(-2);
  float HC[27], HH[27];
  TRPH30(XL2, XL3, YL3, HC, HH, IPSW, IW, status);
  if (status < 0) return fail(-1);
  float CF[81] = {};
  auto cf = [&](int r, int c) -> float& { return CF[(r - 1) + 9 * (c - 1)]; };
  // CF turns the nine nodal freedoms into the coefficients of the nine terms of TRPS30. The first
  // three terms are the area coordinates, whose coefficients are simply the deflections, freedoms
  // 1, 4 and 7. Rows 4 to 6 come from HC and rows 7 to 9 from HH, in the order of ANP.
  cf(1, 1) = 1.0f, cf(2, 4) = 1.0f, cf(3, 7) = 1.0f;
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 9; ++c) {
      cf(3 + r, c) = HC[(r - 1) + 3 * (c - 1)];
      cf(6 + r, c) = HH[(r - 1) + 3 * (c - 1)];
    }
  float MP[81] = {};
  for (int p = 0; p < 7; ++p) {
    float ANP[9];
    TRPS30(kL1[p], kL2[p], ANP, IEL, IW, IPSW, status);
    if (status < 0) return fail(-1);
    // XL2 * YL3 is twice the area and the weights add up to 1/2, so the factors of the seven
    // points add up to the element mass.
    const float f = TH * RHO * (XL2 * YL3) * kW[p];
    for (int j = 0; j < 9; ++j)
      for (int i = 0; i < 9; ++i) MP[i + 9 * j] += f * ANP[i] * ANP[j];
  }
  float work[81], MB[81];
  // MB = CF transposed * MP * CF carries the mass from the polynomial terms to the nodal freedoms.
  ESGEMM("N", "N", 9, 9, 9, 1.0f, MP, 9, CF, 9, 0.0f, work, 9);
  ESGEMM("T", "N", 9, 9, 9, 1.0f, CF, 9, work, 9, 0.0f, MB, 9);
  if (LUMP < 1) {
    SMER30(3, 9, MB, NM, EMM, 18, EM, IW, IPSW, status);
    if (status < 0) return fail(-1);
  } else {
    auto mb = [&](int i) { return MB[(i - 1) + 9 * (i - 1)]; };
    auto em = [&](int i) -> float& { return EM[(i - 1) + 18 * (i - 1)]; };
    // Scales the plate diagonal so that the three deflection terms add up to the element mass; the
    // rotational terms take the same factor.
    const float s = 0.5f * TH * RHO * std::fabs(XL2 * YL3) / (mb(1) + mb(4) + mb(7));
    for (int k = 0; k < 3; ++k) {
      const int o = 6 * k;
      if (NM == 6) {
        // The column stride is 6 here and 9 below, matching NM. Only the larger matrix has a term
        // for freedom 6, which otherwise stays zero.
        em(o + 1) = EMM[(2 * k) + 6 * (2 * k)];
        em(o + 2) = EMM[(2 * k + 1) + 6 * (2 * k + 1)];
      } else {
        em(o + 1) = EMM[(3 * k) + 9 * (3 * k)];
        em(o + 2) = EMM[(3 * k + 1) + 9 * (3 * k + 1)];
        em(o + 6) = EMM[(3 * k + 2) + 9 * (3 * k + 2)];
      }
      em(o + 3) = s * mb(3 * k + 1);
      em(o + 4) = s * mb(3 * k + 2);
      em(o + 5) = s * mb(3 * k + 3);
    }
  }
  ftrs35Leaving(EM, IERR, IW, IPSW);
}

// Mass of the constant-strain triangle in closed form, with freedoms ordered x, y node by node. On
// an error EM is left untouched, so a caller that reads it afterwards must have set it.
void CSTA35(float* EM, const float* X, const float* Y, float TH, float RHO, int LUMP, int IW,
            int IPSW, int& IERR) {
  auto inputBlock = [&]() {
    elio::text(IW, "     WITH INPUT PARAMETERS:");
    rio::writef(IW, "('     X-COORD= ',3(E10.4,2X))", rio::arr(X, 3));
    rio::writef(IW, "('     Y-COORD= ',3(E10.4,2X))", rio::arr(Y, 3));
    rio::writef(IW, "('     TH     = ',E10.4)", TH);
    rio::writef(IW, "('     RHO    = ',E10.4)", RHO);
    rio::writef(IW, "('     LUMP   = ',I6)", LUMP);
  };
  auto outputBlock = [&]() {
    elio::text(IW, "     WITH OUTPUT PARAMETERS:");
    elio::text(IW, "     MASS MATRIX : ");
    PRMA30(EM, 6, 6, "  EM ", IW);
    rio::writef(IW, "('     IERR   = ',I6)", IERR);
    elio::rule(IW, '-');
  };
  if (IPSW >= 2) {
    elio::dashEntry(IW, "CSTA35");
    inputBlock();
  }
  // Signed area, positive for nodes in counterclockwise order: (0,0), (2,0), (0,2) give 2, and
  // swapping the last two nodes gives -2, which is refused.
  const float A = ((Y[1] - Y[2]) * X[0] + (Y[2] - Y[0]) * X[1] + (Y[0] - Y[1]) * X[2]) / 2.0f;
  if (A <= 0.0f) {
    IERR = -1;
    if (IPSW >= 0) {
      elio::text(IW, " *** ERROR RETURN FROM CSTA35");
      rio::writef(IW, "('     ERROR FLAG = ',I3)", IERR);
      inputBlock();
      elio::text(IW, " LEAVING SUBROUTINE CSTA35");
      outputBlock();
    }
    return;
  }
  IERR = 0;
  const float m = TH * RHO * A;
  for (int k = 0; k < 36; ++k) EM[k] = 0.0f;
  if (LUMP < 1) {
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) {
        // Equal parity of i and j means the same direction, and x does not couple with y. A row
        // adds up to m * (1/6 + 1/12 + 1/12) = m/3, which is the term of the lumped form below.
        if (i == j)
          EM[i + 6 * j] = m * 0.16666667f;
        else if (i % 2 == j % 2)
          EM[i + 6 * j] = m * 0.083333336f;
      }
  } else {
    for (int i = 0; i < 6; ++i) EM[i + 6 * i] = m * 0.33333334f;
  }
  if (IPSW >= 2) elio::text(IW, " LEAVING SUBROUTINE CSTA35");
  if (IPSW >= 3) outputBlock();
}

// Derives the coefficients of the quadratic side terms (HC) and the cubic side terms (HH) from the
// nodal freedoms. Along each side the deflection must meet the slopes at both ends: half the
// difference of the end slopes gives HC, half their sum plus the difference of the deflections
// gives HH. Rows 1, 2 and 3 belong to sides 1-2, 2-3 and 3-1.
void TRPH30(float CU2X, float CU3X, float CU3Y, float* HC, float* HH, int IPSW, int IW,
            int& IERR) {
  auto inputBlock = [&]() {
    elio::text(IW, "     WITH INPUT PARAMETERS:");
    rio::writef(IW, "('     CU2X   = ',E10.4)", CU2X);
    rio::writef(IW, "('     CU3X   = ',E10.4)", CU3X);
    rio::writef(IW, "('     CU3Y   = ',E10.4)", CU3Y);
  };
  auto outputBlock = [&]() {
    elio::text(IW, "     WITH OUTPUT PARAMETERS:");
    elio::text(IW, "     HC     = ");
    PMAT30(HC, 3, 9, IW);
    elio::text(IW, "     HH     = ");
    PMAT30(HH, 3, 9, IW);
    rio::writef(IW, "('     IERR   = ',I6)", IERR);
    elio::rule(IW, '-');
  };
  if (IPSW >= 3) elio::dashEntry(IW, "TRPH30");
  if (IPSW >= 4) inputBlock();
  if (CU3Y <= 0.0f || CU2X <= 0.0f) {
    IERR = -1;
    if (IPSW >= 0) {
      elio::text(IW, " *** ERROR RETURN FROM TRPH30");
      rio::writef(IW, "('     ERROR FLAG = ',I3)", IERR);
      inputBlock();
      elio::text(IW, " LEAVING SUBROUTINE TRPH30");
      outputBlock();
    }
    return;
  }
  IERR = 0;
  for (int k = 0; k < 27; ++k) HC[k] = 0.0f, HH[k] = 0.0f;
  auto hc = [&](int r, int c) -> float& { return HC[(r - 1) + 3 * (c - 1)]; };
  auto hh = [&](int r, int c) -> float& { return HH[(r - 1) + 3 * (c - 1)]; };
  const float x2 = CU2X, x3 = CU3X, y3 = CU3Y;
  // The slope along side 1-2 is -x2 times the second rotation. With x2 = 2 and a unit rotation at
  // node 1 both coefficients are -1, so the slope is -1 - 1 = -2 at node 1 and 1 - 1 = 0 at node
  // 2.
  hc(1, 3) = -x2 / 2.0f, hc(1, 6) = x2 / 2.0f;
  hc(2, 5) = y3 / 2.0f, hc(2, 6) = -(x3 - x2) / 2.0f, hc(2, 8) = -y3 / 2.0f, hc(2, 9) = (x3 - x2) / 2.0f;
  hc(3, 2) = y3 / 2.0f, hc(3, 3) = -x3 / 2.0f, hc(3, 8) = -y3 / 2.0f, hc(3, 9) = x3 / 2.0f;
  hh(1, 1) = 1.0f, hh(1, 3) = -x2 / 2.0f, hh(1, 4) = -1.0f, hh(1, 6) = -x2 / 2.0f;
  hh(2, 4) = 1.0f, hh(2, 5) = y3 / 2.0f, hh(2, 6) = -(x3 - x2) / 2.0f, hh(2, 7) = -1.0f;
  hh(2, 8) = y3 / 2.0f, hh(2, 9) = -(x3 - x2) / 2.0f;
  // This row starts with +1 for node 1 because ANP[8] in TRPS30 uses L1 - L3. The two signs belong
  // together: changing one alone would break the slopes on side 3-1.
  hh(3, 1) = 1.0f, hh(3, 2) = y3 / 2.0f, hh(3, 3) = -x3 / 2.0f, hh(3, 7) = -1.0f;
  hh(3, 8) = y3 / 2.0f, hh(3, 9) = -x3 / 2.0f;
  if (IPSW >= 3) elio::text(IW, " LEAVING SUBROUTINE TRPH30");
  if (IPSW >= 5) outputBlock();
}

// Evaluates the nine plate terms at one point given by two area coordinates. The order of the
// terms is fixed by the rows of CF in FTRS35.
void TRPS30(float CL1, float CL2, float* ANP, int ID, int IW, int IPSW, int& IERR) {
  const std::string indent(10, ' ');
  if (IPSW >= 7) elio::underscoreTrace(IW, "ENTERING SUBROUTINE TRPS30");
  const float L1 = CL1, L2 = CL2, L3 = 1.0f - CL1 - CL2;
  // The slack of 0.001 lets points on an edge pass despite rounding. A refused point returns zeros
  // and IERR = -1, and the trace lines at the end still run.
  if (L3 > 1.001f || L3 < -0.001f) {
    for (int k = 0; k < 9; ++k) ANP[k] = 0.0f;
    IERR = -1;
    if (IPSW >= 0) {
      elio::text(IW, "*** ERROR RETURN FROM TRPS30 ***");
      rio::writef(IW, "('    ERROR FLAG =',I6)", IERR);
      rio::writef(IW, "('    ELEMENT ID =',I6)", ID);
    }
  } else {
    IERR = 0;
    ANP[0] = L1, ANP[1] = L2, ANP[2] = L3;
    ANP[3] = L1 * L2, ANP[4] = L2 * L3, ANP[5] = L3 * L1;
    // These terms vanish at the nodes and at the midpoint of their own side, so they change slopes
    // there but not the nodal deflections.
    ANP[6] = L1 * L2 * (L1 - L2), ANP[7] = L2 * L3 * (L2 - L3), ANP[8] = L3 * L1 * (L1 - L3);
  }
  if (IPSW >= 8) {
    rio::writef(IW, "(10X,'ID  = ',I6)", ID);
    rio::writef(IW, "(10X,'CL1 = ',E15.7)", CL1);
    rio::writef(IW, "(10X,'CL2 = ',E15.7)", CL2);
    rio::writef(IW, "(10X,'IERR= ',I6)", IERR);
  }
  if (IPSW >= 9) PRMA30(ANP, 1, 9, " ANP ", IW);
  if (IPSW >= 7) elio::underscoreTrace(IW, "LEAVING SUBROUTINE TRPS30");
}

// Spreads a bending and a membrane matrix over six freedoms per node: bending goes to slots 3, 4
// and 5, membrane to 1 and 2, and a third membrane freedom to 6. Entries that belong to neither
// block are not written, so the caller has to pass EK already zeroed.
void SMER30(int NENOD, int NB, const float* EKB, int NM, const float* EKM, int NE, float* EK,
            int IW, int IPSW, int& IERR) {
  auto inputBlock = [&]() {
    elio::text(IW, "     WITH INPUT PARAMETERS:");
    rio::writef(IW, "('     NENOD  = ',I6)", NENOD);
    rio::writef(IW, "('     NB     = ',I6)", NB);
    rio::writef(IW, "('     NM     = ',I6)", NM);
    if (NB >= 1) PRMA30(EKB, NB, NB, "EKB   ", IW);
    if (NM >= 1) PRMA30(EKM, NM, NM, "EKM   ", IW);
  };
  auto outputBlock = [&]() {
    elio::text(IW, "     WITH OUTPUT PARAMETERS:");
    if (NE >= 1) PRMA30(EK, NE, NE, "EK    ", IW);
    rio::writef(IW, "('     IERR   = ',I6)", IERR);
    elio::rule(IW, '-');
  };
  if (IPSW >= 3) elio::dashEntry(IW, "SMER30");
  if (IPSW >= 4) inputBlock();
  IERR = 0;
  // This test comes first because the next one divides by NENOD.
  if (NM < 1 || NE < 1 || NB < 1 || NENOD < 1)
    IERR = -1;
  else if (NB + NM > NE || NB < 3 * NENOD || NE < 6 * NENOD || NM / NENOD < 2)
    // The blocks do not fit: the bending matrix needs three freedoms a node,
    // the membrane matrix at least two and the merged matrix six.
    IERR = -2;
  if (IERR < 0) {
    if (IPSW >= 0) {
      elio::text(IW, " *** ERROR RETURN FROM SMER30");
      rio::writef(IW, "('     ERROR FLAG = ',I3)", IERR);
      inputBlock();
      elio::text(IW, " LEAVING SUBROUTINE SMER30");
      if (IPSW >= 5) outputBlock();
    }
    return;
  }
  // Membrane freedoms per node: 8 / 4 = 2 for the quadrilateral with ICODE = 0, and 9 / 3 = 3 for
  // the triangle with another ICODE.
  const int v = NM / NENOD;
  const int p[3] = {1, 2, 6};
  auto ek = [&](int i, int j) -> float& { return EK[(i - 1) + static_cast<long>(j - 1) * NE]; };
  for (int i = 1; i <= NENOD; ++i)
    for (int j = 1; j <= NENOD; ++j) {
      // For i = 2 and r = 1 the target row is 6 + 2 + 1 = 9, taken from row 4 of EKB.
      for (int r = 1; r <= 3; ++r)
        for (int s = 1; s <= 3; ++s)
          ek(6 * (i - 1) + 2 + r, 6 * (j - 1) + 2 + s) =
              EKB[(3 * (i - 1) + r - 1) + static_cast<long>(3 * (j - 1) + s - 1) * NB];
      const int n = v == 3 ? 3 : 2;
      for (int r = 1; r <= n; ++r)
        for (int s = 1; s <= n; ++s) {
          const float value = EKM[(v * (i - 1) + r - 1) + static_cast<long>(v * (j - 1) + s - 1) * NM];
          if (v == 3)
            ek(6 * (i - 1) + p[r - 1], 6 * (j - 1) + p[s - 1]) = value;
          else
            ek(6 * (i - 1) + r, 6 * (j - 1) + s) = value;
        }
    }
  if (IPSW >= 3) elio::text(IW, " LEAVING SUBROUTINE SMER30");
  if (IPSW >= 5) outputBlock();
}
