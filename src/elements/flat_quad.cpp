// Flat four-node shell mass: plate part of the twelve-term polynomial
// (complete cubic and two quartic terms), membrane part condensed with A1
// or ER, merged into six freedoms per node.
#include <cmath>

#include "elements/element_io.h"
#include "elements/elements.h"

namespace {

// Builds the 24 by 24 mass matrix of a flat quadrilateral and the plate interpolation behind it.
// The membrane mass comes from a called routine; for the plate part the nodes are centred and
// scaled, and the nodal values of twelve polynomial terms are inverted. Products of the terms are
// then integrated over 16 points, carried to nodal freedoms with the inverse, and merged or lumped
// with the membrane part. The line coefficients found with the inverse must also serve at the
// integration points, because both steps evaluate one basis.
struct Lines {
  float A1, A2, B1, B2, C1, C2;
};

// The twelve basis terms at (x, y), their x and y derivatives and the x and
// y derivatives of their Laplacian.
void plateBasis(float x, float y, const Lines& c, float* v, float* dx, float* dy, float* lx,
                float* ly) {
  // For the square with corners (-1,-1), (1,-1), (1,1), (-1,1) the coefficients of QUPH30 make l1
  // = x and l2 = y, so the last two terms become x*x*x*y and x*y*y*y.
  const float l1 = c.A1 * x + c.B1 * y + c.C1, l2 = c.A2 * x + c.B2 * y + c.C2;
  const float t[12] = {1, x, y, x * x, x * y, y * y, x * x * x, x * x * y, x * y * y, y * y * y,
                       l2 * l1 * l1 * l1, l2 * l2 * l2 * l1};
  // The derivative tables keep the term order of t, since the nodal matrix and the integrated
  // products are both indexed by it.
  const float tx[12] = {0, 1, 0, 2 * x, y, 0, 3 * x * x, 2 * x * y, y * y, 0,
                        c.A2 * l1 * l1 * l1 + 3 * l2 * l1 * l1 * c.A1,
                        3 * l2 * l2 * c.A2 * l1 + l2 * l2 * l2 * c.A1};
  const float ty[12] = {0, 0, 1, 0, x, 2 * y, 0, x * x, 2 * x * y, 3 * y * y,
                        c.B2 * l1 * l1 * l1 + 3 * l2 * l1 * l1 * c.B1,
                        3 * l2 * l2 * c.B2 * l1 + l2 * l2 * l2 * c.B1};
  // Dot products of the line gradients. The Laplacian of l2*l1*l1*l1 is 6*g11*l1*l2 + 6*g12*l1*l1;
  // its x derivative is the eleventh entry of lapx, and the twelfth swaps the roles of the lines.
  const float g12 = c.A1 * c.A2 + c.B1 * c.B2;
  const float g11 = c.A1 * c.A1 + c.B1 * c.B1, g22 = c.A2 * c.A2 + c.B2 * c.B2;
  const float lapx[12] = {0, 0, 0, 0, 0, 0, 6, 0, 2, 0,
                          12 * g12 * l1 * c.A1 + 6 * g11 * (c.A1 * l2 + c.A2 * l1),
                          12 * g12 * l2 * c.A2 + 6 * g22 * (c.A2 * l1 + c.A1 * l2)};
  const float lapy[12] = {0, 0, 0, 0, 0, 0, 0, 2, 0, 6,
                          12 * g12 * l1 * c.B1 + 6 * g11 * (c.B1 * l2 + c.B2 * l1),
                          12 * g12 * l2 * c.B2 + 6 * g22 * (c.B2 * l1 + c.B1 * l2)};
  for (int k = 0; k < 12; ++k) {
    if (v) v[k] = t[k];
    // dx alone decides for the four derivative arrays, so a caller passes all of them or none.
    if (dx) dx[k] = tx[k], dy[k] = ty[k], lx[k] = lapx[k], ly[k] = lapy[k];
  }
}

// Shared by the normal end of FQUS35 and its failure path, where EM has already been cleared and
// prints as zeros.
void fqus35Leaving(const float* EM, int IW, int IPSW) {
  if (IPSW >= 1) {
    elio::blank(IW);
    elio::text(IW, " LEAVING SUBROUTINE FQUS35");
  }
  if (IPSW >= 3) {
    elio::text(IW, "     WITH OUTPUT PARAMETERS:");
    elio::text(IW, "     MASS MATRIX : ");
    PRMA30(EM, 24, 24, "EM", IW);
  }
}

}  // namespace

// ICODE = 0 takes an 8 by 8 membrane matrix with two freedoms per node; other values take a 12 by
// 12 one whose third freedom goes to slot 6. EM is stored by columns. The geometry formulas below
// assume node 1 at the origin and node 2 on the x axis, so Y[1] is not read by them for the area.
void FQUS35(float* EM, const float* A1, const float* ER, const float* X, const float* Y,
            int ISHEAR, float RNY, float TH, int ICODE, int ID, float RHO, int LUMP, int IW,
            int IPSW, int& IERR) {
  if (IPSW >= 1) {
    elio::dashEntry(IW, "FQUS35");
  }
  if (IPSW >= 2) {
    elio::text(IW, "     WITH INPUT PARAMETERS:");
    rio::writef(IW, "('X(2),X(3),X(4) = ',3(E10.4,2X))", X[1], X[2], X[3]);
    rio::writef(IW, "('     Y(3),Y(4) = ',2(E10.4,2X))", Y[2], Y[3]);
    rio::writef(IW, "('            TH = ',E10.4,2X)", TH);
    rio::writef(IW, "('           RHO = ',E10.4,2X)", RHO);
    rio::writef(IW, "('          LUMP = ',I3)", LUMP);
    rio::writef(IW, "('           IWR = ',I3)", IW);
    rio::writef(IW, "('          IPSW = ',I3)", IPSW);
    rio::writef(IW, "('          IERR = ',I3)", IERR);
  }
  IERR = 0;
  for (int k = 0; k < 576; ++k) EM[k] = 0.0f;
  // Clears EM before returning, so that no partly built matrix leaves with an error flag. A
  // negative IPSW silences the message, but IERR is still set.
  auto fail = [&](int status) {
    IERR = status;
    for (int k = 0; k < 576; ++k) EM[k] = 0.0f;
    if (IPSW >= 0) {
      elio::blank(IW);
      elio::text(IW, " *** ERROR RETURN FROM FQUS35 ***");
      rio::writef(IW, "('     ELEMENT ID = ',I6)", ID);
      rio::writef(IW, "('     ERROR FLAG = ',I6)", IERR);
    }
    fqus35Leaving(EM, IW, IPSW);
  };
  const float thv[4] = {TH, TH, TH, TH};
  float EMM[64] = {}, EMO[16], EMD[144] = {};
  int status = 0;
  if (ICODE == 0)
    LQUA35(EMM, EMO, A1, X, Y, thv, RHO, 2, LUMP, IW, IPSW, status);
  else
    DFQA35(EMD, ER, X, Y, thv, RHO, LUMP, ICODE, ID, IW, IPSW, status);
  if (status < 0) return fail(-1);
  float XI[4], W[4];
  GAUS30(XI, W, 4);
  // The polygon area with the zero terms of nodes 1 and 2 dropped. It is signed: X = 0, 2, 2, 0
  // and Y = 0, 0, 2, 2 give 0.5 * (4 + 4) = 4, while the opposite node order gives a value that is
  // refused.
  const float AREA = 0.5f * (X[2] * Y[3] + (X[1] - X[3]) * Y[2]);
  if (AREA <= 0.0f) return fail(-2);
  // Scaling by SI about the mean of the nodes gives the element an area of 4 whatever its real
  // size, which keeps the high powers in the basis of comparable magnitude. An area of 16 gives SI
  // = 0.5.
  float SI = 2.0f / std::sqrt(AREA);
  const float xc = (X[1] + X[2] + X[3]) / 4.0f, yc = (Y[2] + Y[3]) / 4.0f;
  float AXY[8];
  for (int k = 0; k < 4; ++k) AXY[2 * k] = (X[k] - xc) * SI, AXY[2 * k + 1] = (Y[k] - yc) * SI;
  Lines c{};
  float P = 0.0f, H[144];
  QUPH30(ISHEAR, AREA, AXY, TH, RNY, c.A1, c.A2, c.B1, c.B2, c.C1, c.C2, SI, P, H, IW, IPSW, IERR);
  float G[144] = {};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float ANP[12];
      status = 0;
      QSFS30(ANP, c.A1, c.A2, c.B1, c.B2, c.C1, c.C2, AXY, XI[i], XI[j], ID, IW, IPSW, status);
      if (status < 0) return fail(-1);
      // DETJ is an input too: zero or more asks QJAC30 for the determinant, so it is set afresh at
      // each point. QJAC30 writes its flag only on failure and relies on the zero that QSFS30 has
      // just stored.
      float DETJ = 1.0f, DDS = 0.0f;
      QJAC30(DETJ, DDS, XI[i], XI[j], AXY, IW, IPSW, status);
      if (status < 0) return fail(-1);
      // DETJ belongs to the scaled coordinates, and dividing by SI * SI brings the area back. With
      // an area of 16 the scaled area 4 is divided by 0.25.
      const float f = W[i] * W[j] * DETJ * TH * RHO / (SI * SI);
      for (int b = 0; b < 12; ++b)
        for (int a = 0; a < 12; ++a) G[a + 12 * b] += f * ANP[a] * ANP[b];
    }
  float work[144];
  // H turns nodal freedoms into polynomial coefficients, so the nodal mass is H transposed * G *
  // H. The first product goes to work, which leaves G free to receive the second.
  ESGEMM("N", "N", 12, 12, 12, 1.0f, G, 12, H, 12, 0.0f, work, 12);
  ESGEMM("T", "N", 12, 12, 12, 1.0f, H, 12, work, 12, 0.0f, G, 12);
  const float* EKB = G;
  if (LUMP < 1) {
    SMER30(4, 12, EKB, ICODE == 0 ? 8 : 12, ICODE == 0 ? EMM : EMD, 24, EM, IW, IPSW, status);
    if (status < 0) return fail(-1);
  } else {
    auto kb = [&](int i) { return EKB[(i - 1) + 12 * (i - 1)]; };
    auto em = [&](int i) -> float& { return EM[(i - 1) + 24 * (i - 1)]; };
    // Diagonal terms 1, 4, 7 and 10 belong to the deflections. The factor makes them add up to the
    // element mass AREA * TH * RHO, and the rotational terms are scaled by the same factor.
    const float s = AREA * TH * RHO / (kb(1) + kb(4) + kb(7) + kb(10));
    for (int k = 1; k <= 4; ++k) {
      // For node 2, plate terms 4, 5 and 6 go to freedoms 9, 10 and 11, between the membrane
      // freedoms 7 and 8 and the sixth freedom 12. With ICODE = 0 the sixth diagonal term keeps
      // its zero.
      em(6 * k - 3) = kb(3 * k - 2) * s;
      em(6 * k - 2) = kb(3 * k - 1) * s;
      em(6 * k - 1) = kb(3 * k) * s;
      if (ICODE == 0) {
        em(6 * k - 5) = EMM[(2 * k - 2) + 8 * (2 * k - 2)];
        em(6 * k - 4) = EMM[(2 * k - 1) + 8 * (2 * k - 1)];
      } else {
        em(6 * k - 5) = EMD[(3 * k - 3) + 12 * (3 * k - 3)];
        em(6 * k - 4) = EMD[(3 * k - 2) + 12 * (3 * k - 2)];
        em(6 * k) = EMD[(3 * k - 1) + 12 * (3 * k - 1)];
      }
    }
  }
  fqus35Leaving(EM, IW, IPSW);
}

// Finds the matrix H that gives the twelve polynomial coefficients from deflection and two
// rotations at each node. AXY holds scaled x, y pairs, while AREA is the real area and must be
// positive because of the root and the division.
void QUPH30(int ISHEAR, float AREA, const float* AXY, float TH, float RNY, float& A1, float& A2,
            float& B1, float& B2, float& C1, float& C2, float& SI, float& P, float* H, int IW,
            int IPSW, int& IERR) {
  auto inputBlock = [&]() {
    elio::text(IW, "     WITH INPUT PARAMETERS:");
    rio::writef(IW, "('     ISHEAR = ',I6)", ISHEAR);
    rio::writef(IW, "('     AREA   = ',1PE15.7)", AREA);
    rio::writef(IW, "('     AXY    = ',1P4E15.7/14X,1P4E15.7)", AXY[0], AXY[2], AXY[4], AXY[6],
                AXY[1], AXY[3], AXY[5], AXY[7]);
    rio::writef(IW, "('     TH     = ',1PE15.7)", TH);
    rio::writef(IW, "('     RNY    = ',1PE15.7)", RNY);
  };
  auto outputBlock = [&]() {
    elio::text(IW, "     WITH OUTPUT PARAMETERS:");
    rio::writef(IW, "('     A1,A2  = ',1P2E15.7)", A1, A2);
    rio::writef(IW, "('     B1,B2  = ',1P2E15.7)", B1, B2);
    rio::writef(IW, "('     C1,C2  = ',1P2E15.7)", C1, C2);
    rio::writef(IW, "('     SI,P   = ',1P2E15.7)", SI, P);
    PRMA30(H, 12, 12, "H", IW);
    rio::writef(IW, "('     IERR   = ',I6)", IERR);
    elio::rule(IW, '-');
  };
  if (IPSW >= 6) {
    elio::rule(IW, '-');
    elio::text(IW, " ENTERING SUBROUTINE QUPH30");
  }
  if (IPSW >= 7) inputBlock();
  IERR = 0;
  SI = 2.0f / std::sqrt(AREA);
  const float SI3 = SI * SI * SI;
  const float x1 = AXY[0], x2 = AXY[2], x3 = AXY[4], x4 = AXY[6];
  const float y1 = AXY[1], y2 = AXY[3], y3 = AXY[5], y4 = AXY[7];
  A1 = (-y1 - y2 + y3 + y4) / 4.0f, B1 = (x1 + x2 - x3 - x4) / 4.0f;
  C1 = (-x1 * y4 - x2 * y3 + x3 * y2 + x4 * y1) / 4.0f;
  A2 = (y1 - y2 - y3 + y4) / 4.0f, B2 = (-x1 + x2 + x3 - x4) / 4.0f;
  C2 = -(x2 * y1 - x1 * y2 + x3 * y4 - x4 * y3) / 4.0f;
  // Computed for any ISHEAR but added to the rotations only when ISHEAR is at least 1; RNY must
  // differ from 1.
  P = 0.2f * TH * TH / (1.0f - RNY);
  const Lines lines{A1, A2, B1, B2, C1, C2};
  float C[144];
  for (int k = 0; k < 4; ++k) {
    float v[12], dx[12], dy[12], lx[12], ly[12];
    plateBasis(AXY[2 * k], AXY[2 * k + 1], lines, v, dx, dy, lx, ly);
    for (int t = 0; t < 12; ++t) {
      // The rotations are dw/dy and -dw/dx in real lengths. One derivative in scaled coordinates
      // brings one factor SI, and the third derivatives of the shear term bring SI cubed.
      float rx = SI * dy[t], ry = -SI * dx[t];
      if (ISHEAR >= 1) rx += P * SI3 * ly[t], ry -= P * SI3 * lx[t];
      C[(3 * k) + 12 * t] = v[t];
      C[(3 * k + 1) + 12 * t] = rx;
      C[(3 * k + 2) + 12 * t] = ry;
    }
  }
  for (int k = 0; k < 144; ++k) H[k] = 0.0f;
  // H enters the solver as the unit matrix and leaves as the inverse of C, so it has to be reset
  // before the call.
  for (int k = 0; k < 12; ++k) H[k + 12 * k] = 1.0f;
  int ipiv[12], info = 0;
  ESGESV(12, 12, C, 12, ipiv, H, 12, info);
  if (info != 0) {
    // An illegal argument, or a singular nodal-value matrix (H then stays
    // the unit matrix): the plate part has no interpolation.
    IERR = -1;
    if (IPSW >= 0) {
      elio::blank(IW);
      elio::text(IW, " *** ERROR RETURN FROM QUPH30");
      rio::writef(IW, "('     ERROR FLAG = ',I3)", IERR);
      if (info > 0) elio::text(IW, "     NODAL-VALUE MATRIX OF THE PLATE BASIS IS SINGULAR");
      inputBlock();
      elio::text(IW, " LEAVING SUBROUTINE QUPH30");
      outputBlock();
    }
    return;
  }
  if (IPSW >= 6) elio::text(IW, " LEAVING SUBROUTINE QUPH30");
  if (IPSW >= 8) outputBlock();
}

// Maps XSI and ETA to scaled x and y with the bilinear node functions, then evaluates the basis
// there. XSI = ETA = -1 gives N = 1, 0, 0, 0 and thus node 1.
void QSFS30(float* ANP, float A1, float A2, float B1, float B2, float C1, float C2,
            const float* AXY, float XSI, float ETA, int ID, int IW, int IPSW, int& IERR) {
  const std::string indent(10, ' ');
  if (IPSW >= 7) elio::underscoreTrace(IW, "ENTERING SUBROUTINE QSFS30");
  if (IPSW >= 8) {
    elio::text(IW, indent + "WITH INPUT PARAMETERS:");
    rio::writef(IW, "(10X,'           ID  = ',I6)", ID);
    rio::writef(IW, "(10X,'           XSI = ',1PE15.7)", XSI);
    rio::writef(IW, "(10X,'           ETA = ',1PE15.7)", ETA);
    rio::writef(IW, "(10X,'         A1,A2 = ',1P2E15.7)", A1, A2);
    rio::writef(IW, "(10X,'         B1,B2 = ',1P2E15.7)", B1, B2);
    rio::writef(IW, "(10X,'         C1,C2 = ',1P2E15.7)", C1, C2);
  }
  const float N[4] = {(1 - XSI) * (1 - ETA) / 4, (1 + XSI) * (1 - ETA) / 4,
                      (1 + XSI) * (1 + ETA) / 4, (1 - XSI) * (1 + ETA) / 4};
  float x = 0.0f, y = 0.0f;
  for (int k = 0; k < 4; ++k) x += N[k] * AXY[2 * k], y += N[k] * AXY[2 * k + 1];
  plateBasis(x, y, Lines{A1, A2, B1, B2, C1, C2}, ANP, nullptr, nullptr, nullptr, nullptr);
  IERR = 0;
  if (IPSW >= 7) {
    elio::rule(IW, '_');
    elio::text(IW, indent + "LEAVING SUBROUTINE QSFS30");
  }
  if (IPSW >= 9) {
    elio::text(IW, indent + "WITH OUTPUT PARAMETERS:");
    PRMA30(ANP, 12, 1, "ANP", IW);
  }
}

// Works in two modes chosen by the sign of DETJ on entry: zero or more returns the determinant of
// the bilinear map, a negative value returns in DDS the length factor along an edge. IERR is not
// cleared here, so the caller supplies the zero.
void QJAC30(float& DETJ, float& DDS, float XSI, float ETA, const float* AXY, int IW, int IPSW,
            int& IERR) {
  const float x1 = AXY[0], x2 = AXY[2], x3 = AXY[4], x4 = AXY[6];
  const float y1 = AXY[1], y2 = AXY[3], y3 = AXY[5], y4 = AXY[7];
  const float xXi = ((x3 - x4) * (1 + ETA) + (x2 - x1) * (1 - ETA)) / 4;
  const float yXi = ((y3 - y4) * (1 + ETA) + (y2 - y1) * (1 - ETA)) / 4;
  const float xEta = ((x3 - x2) * (1 + XSI) + (x4 - x1) * (1 - XSI)) / 4;
  const float yEta = ((y3 - y2) * (1 + XSI) + (y4 - y1) * (1 - XSI)) / 4;
  if (DETJ >= 0.0f) {
    DETJ = xXi * yEta - xEta * yXi;
    if (DETJ <= 0.0f) {
      if (IPSW >= 0) {
        elio::blank(IW);
        elio::text(IW, " ERROR FROM SUBROUTINE QJAC30, THE DETERMINANT IS:");
        PRMA30(&DETJ, 1, 1, "DETJ", IW);
      }
      IERR = -1;
    }
    return;
  }
  // On an edge with XSI = 1 or -1 only ETA varies, so the ETA derivatives give the length; on the
  // other two edges the XSI derivatives do. A corner takes the first case, and at an interior
  // point DDS stays as passed in.
  if (std::fabs(std::fabs(XSI) - 1.0f) > 1.0E-6f) {
    if (std::fabs(std::fabs(ETA) - 1.0f) > 1.0E-6f) return;
    DDS = std::sqrt(xXi * xXi + yXi * yXi);
  } else {
    DDS = std::sqrt(xEta * xEta + yEta * yEta);
  }
  if (DDS <= 0.0f) {
    IERR = -2;
    if (IPSW >= 0) {
      elio::blank(IW);
      elio::text(IW, " ERROR FORM SUBROUTINE QJAQ30, THE PARTIAL DDS IS:");
      PRMA30(&DDS, 1, 1, "DDS", IW);
    }
  }
}
