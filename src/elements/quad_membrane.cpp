// Four-node membrane with two incompatible modes: Jacobian of the bilinear
// map, shape checks, stiffness and the condensation matrix of the internal
// modes.
#include <algorithm>
#include <cmath>

#include "elements/element_io.h"
#include "elements/elements.h"

namespace {

// Forms the stiffness of a four-node membrane. LQUA31 checks the integration order and the element
// shape, then sums B^T D B over the Gauss points into a 12 x 12 matrix of eight nodal freedoms
// followed by four internal ones. Eliminating the internal four leaves the 8 x 8 stiffness EK and
// the matrix A1. QJIN30 supplies the Jacobian at the corners, the centre and the Gauss points.
// IERR carries the outcome; a negative IPSW silences the error messages.
constexpr float kXiNode[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
// Read with kXiNode, this numbers the corners counter-clockwise from (-1, -1). X, Y and TH must
// follow that order: clockwise nodes make the determinant negative and end in IERR = -2.
constexpr float kEtaNode[4] = {-1.0f, -1.0f, 1.0f, 1.0f};

void leavingLine(int IW, int ID) {
  elio::blank(IW, 3);
  rio::writef(IW, "(' LEAVING LQUA31 FOR ELEMENT ',I5,' :')", ID);
}

// The error block of LQUA31 after its cause lines.
void errorBlock(int IW, int IPSW, int IERR, int ID) {
  elio::blank(IW, 3);
  elio::text(IW, " *** ERROR RETURN FROM LQUA31 ***");
  elio::blank(IW);
  rio::writef(IW, "('     ERROR FLAG =',I3)", IERR);
  elio::blank(IW);
  rio::writef(IW, "('     ELEMENT ',I5,'   IN ERROR')", ID);
  // The error paths of LQUA31 return right after this block, so the leaving line is printed here
  // instead of at the end of that routine.
  if (IPSW >= 2) leavingLine(IW, ID);
}

float distance(const float* X, const float* Y, int a, int b) {
  const float dx = X[b] - X[a], dy = Y[b] - Y[a];
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// DET keeps its sign so that the caller can detect a folded element. GAM is the inverse Jacobian
// by columns, and stays zero when IOPT is below 1 or DET is not positive, so a caller that needs
// GAM has to look at DET too.
void QJIN30(float* GAM, const float* X, const float* Y, float XSI, float ETA, float& DET,
            int IOPT) {
  for (int k = 0; k < 4; ++k) GAM[k] = 0.0f;
  const float xXi = ((X[2] - X[3]) * (1.0f + ETA) + (X[1] - X[0]) * (1.0f - ETA)) / 4.0f;
  const float yXi = ((Y[2] - Y[3]) * (1.0f + ETA) + (Y[1] - Y[0]) * (1.0f - ETA)) / 4.0f;
  const float xEta = ((X[2] - X[1]) * (1.0f + XSI) + (X[3] - X[0]) * (1.0f - XSI)) / 4.0f;
  const float yEta = ((Y[2] - Y[1]) * (1.0f + XSI) + (Y[3] - Y[0]) * (1.0f - XSI)) / 4.0f;
  // For a 4 by 2 rectangle along the axes xXi = 2, yEta = 1 and the cross terms are 0, so DET = 2,
  // a quarter of the area 8, and GAM = {0.5, 0, 0, 1}.
  DET = xXi * yEta - xEta * yXi;
  if (DET > 0.0f && IOPT >= 1) {
    GAM[0] = yEta / DET;   // (1,1)
    GAM[1] = -xEta / DET;  // (2,1)
    GAM[2] = -yXi / DET;   // (1,2)
    GAM[3] = xXi / DET;    // (2,2)
  }
}

// EK (8 x 8), A1 (8 x 4) and D (3 x 3) are stored by columns. The returns with IERR -2, -3 and -4
// leave EK and A1 unwritten, while -1 is only a warning and both are still computed.
void LQUA31(float* EK, float* A1, const float* D, const float* X, const float* Y, const float* TH,
            int ID, int NXI, int NETA, int IW, int IPSW, int& IERR) {
  if (IPSW >= 2) {
    elio::blank(IW, 3);
    rio::writef(IW, "(' ENTERING LQUA31 FOR ELEMENT ',I5,' :')", ID);
    elio::blank(IW);
    elio::text(IW, "     ELEMENT THICKNESS   :");
    rio::writef(IW, "('       TH1 =',E11.4,'    TH2 =',E11.4,'    TH3 =',E11.4,'    TH4 =',E11.4)",
                TH[0], TH[1], TH[2], TH[3]);
    elio::blank(IW);
    elio::text(IW, "     NODAL POINT COORDINATES  :");
    rio::writef(IW, "('       X1 =',E11.4,'    X2 =',E11.4,'    X3 =',E11.4,'    X4 =',E11.4)",
                X[0], X[1], X[2], X[3]);
    rio::writef(IW, "('       Y1 =',E11.4,'    Y2 =',E11.4,'    Y3 =',E11.4,'    Y4 =',E11.4)",
                Y[0], Y[1], Y[2], Y[3]);
    elio::blank(IW);
    elio::text(IW, "     ELASTICITY MATRIX   :");
    for (int i = 0; i < 3; ++i)
      rio::writef(IW, "(2X,E17.7,2E15.7)", D[i], D[i + 3], D[i + 6]);
  }
  IERR = 0;
  // The Gauss rule has two to four points; other counts would integrate
  // with unset points.
  if (NXI < 2 || NXI > 4 || NETA < 2 || NETA > 4) {
    IERR = -3;
    if (IPSW < 0) return;
    elio::blank(IW);
    rio::writef(IW, "('     ILLEGAL NUMBER OF INTEGRATION POINTS, NXI, NETA =',2I5)", NXI, NETA);
    errorBlock(IW, IPSW, IERR, ID);
    return;
  }
  float K[144] = {};
  // One-based access by columns: 1 to 8 are the x and y displacements node by node, 9 to 12 the
  // internal modes.
  auto k12 = [&](int i, int j) -> float& { return K[(i - 1) + 12 * (j - 1)]; };

  const float d13 = distance(X, Y, 0, 2), d24 = distance(X, Y, 1, 3);
  // Diagonals of 26 and 1 trip this test, 25 and 1 do not. There is no return here, and a later
  // failure replaces the -1.
  if (std::max(d13, d24) > 25.0f * std::min(d13, d24)) {
    IERR = -1;
    if (IPSW >= 0) {
      elio::blank(IW);
      elio::text(IW, "     ILLEGAL ELEMENT SHAPE ");
      elio::text(IW, "     THE LONGEST DIAGONAL > 25 TIMES THE SHORTEST ONE");
    }
  }
  // The determinant is linear in xi and eta, so its extremes lie at the corners: if none of the
  // four is negative, no Gauss point inside has a negative one.
  for (int c = 0; c < 4; ++c) {
    float gam[4], det;
    QJIN30(gam, X, Y, kXiNode[c], kEtaNode[c], det, 0);
    if (det < 0.0f) {
      IERR = -2;
      if (IPSW < 0) return;
      elio::blank(IW);
      elio::text(IW, "     ILLEGAL ELEMENT SHAPE ");
      elio::text(IW, "     DETJ =< 0 AT A NODE ");
      errorBlock(IW, IPSW, IERR, ID);
      return;
    }
  }

  float gx[4], wx[4], ge[4], we[4];
  GAUS30(gx, wx, NXI);
  GAUS30(ge, we, NETA);
  float gam0[4], det0;
  // The internal modes use this one centre Jacobian at all Gauss points. If det0 is 0, their
  // strains and weights vanish and the internal block below is zero.
  QJIN30(gam0, X, Y, 0.0f, 0.0f, det0, 1);
  const float* Dm = D;
  auto d = [&](int i, int j) { return Dm[(i - 1) + 3 * (j - 1)]; };
  for (int i = 0; i < NXI; ++i)
    for (int j = 0; j < NETA; ++j) {
      const float xi = gx[i], eta = ge[j];
      float N[4], dxi[4], deta[4];
      for (int k = 0; k < 4; ++k) {
        N[k] = (1.0f + xi * kXiNode[k]) * (1.0f + eta * kEtaNode[k]) / 4.0f;
        dxi[k] = kXiNode[k] * (1.0f + eta * kEtaNode[k]) / 4.0f;
        deta[k] = kEtaNode[k] * (1.0f + xi * kXiNode[k]) / 4.0f;
      }
      float t = 0.0f;
      // Thickness varies bilinearly: nodal values 1, 1, 2, 2 give 1.5 at the centre.
      for (int k = 0; k < 4; ++k) t += N[k] * TH[k];
      float gam[4], det;
      QJIN30(gam, X, Y, xi, eta, det, 1);
      // Strain columns (eps x, eps y, gamma xy) of the twelve freedoms.
      float B[12][3];
      for (int k = 0; k < 4; ++k) {
        const float nx = gam[0] * dxi[k] + gam[2] * deta[k];
        const float ny = gam[1] * dxi[k] + gam[3] * deta[k];
        B[2 * k][0] = nx, B[2 * k][1] = 0.0f, B[2 * k][2] = ny;
        B[2 * k + 1][0] = 0.0f, B[2 * k + 1][1] = ny, B[2 * k + 1][2] = nx;
      }
      // Derivatives of the modes 1 - xi^2 and 1 - eta^2, which vanish at the four nodes and so
      // leave the nodal displacements unchanged.
      const float p1x = -2.0f * xi * gam0[0], p1y = -2.0f * xi * gam0[1];
      const float p2x = -2.0f * eta * gam0[2], p2y = -2.0f * eta * gam0[3];
      const float internal[4][3] = {{p1x, 0.0f, p1y}, {0.0f, p1y, p1x}, {p2x, 0.0f, p2y},
                                    {0.0f, p2y, p2x}};
      for (int a = 0; a < 4; ++a)
        for (int r = 0; r < 3; ++r) B[8 + a][r] = internal[a][r];
      const float wNodal = wx[i] * we[j] * t * det;
      // Every term that touches an internal mode takes det0 instead of det. With uniform thickness
      // the factors xi and eta then sum to zero over the symmetric Gauss points, so a constant
      // strain does not excite the internal modes.
      const float wInternal = wx[i] * we[j] * t * det0;
      for (int b = 1; b <= 12; ++b) {
        float DB[3];
        for (int r = 1; r <= 3; ++r)
          DB[r - 1] = d(r, 1) * B[b - 1][0] + d(r, 2) * B[b - 1][1] + d(r, 3) * B[b - 1][2];
        for (int a = 1; a <= 12; ++a) {
          const float v = B[a - 1][0] * DB[0] + B[a - 1][1] * DB[1] + B[a - 1][2] * DB[2];
          k12(a, b) += (a <= 8 && b <= 8 ? wNodal : wInternal) * v;
        }
      }
    }

  // A1 = K_ni K_ii^-1 through the inverse of the internal block.
  float Kii[16], inv[16] = {};
  // The identity goes in as the right-hand side, and the solve replaces it by the inverse.
  for (int a = 0; a < 4; ++a) {
    inv[a + 4 * a] = 1.0f;
    for (int b = 0; b < 4; ++b) Kii[a + 4 * b] = k12(9 + a, 9 + b);
  }
  int info = 0;
  ESPOSV("L", 4, 4, Kii, 4, inv, 4, info);
  if (info != 0) {
    // Internal block not positive definite: no condensation exists.
    IERR = -4;
    if (IPSW < 0) return;
    elio::blank(IW);
    elio::text(IW, "     INTERNAL STIFFNESS NOT POSITIVE DEFINITE ");
    errorBlock(IW, IPSW, IERR, ID);
    return;
  }
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 4; ++c) {
      float s = 0.0f;
      for (int k = 1; k <= 4; ++k) s += k12(r, 8 + k) * inv[(k - 1) + 4 * (c - 1)];
      A1[(r - 1) + 8 * (c - 1)] = s;
    }
  for (int j = 1; j <= 8; ++j)
    for (int i = j; i <= 8; ++i) {
      float s = k12(i, j);
      // Static condensation, EK = K_nn - A1 K_in. Only the lower triangle is computed and then
      // mirrored, which makes EK exactly symmetric despite rounding.
      for (int k = 1; k <= 4; ++k) s -= A1[(i - 1) + 8 * (k - 1)] * k12(8 + k, j);
      EK[(i - 1) + 8 * (j - 1)] = s;
      EK[(j - 1) + 8 * (i - 1)] = s;
    }
  if (IPSW >= 3) {
    elio::blank(IW);
    elio::text(IW, "     ELEMENT STIFFNESS MATRIX :");
    PMAT30(EK, 8, 8, IW);
  }
  if (IPSW >= 2) leavingLine(IW, ID);
}
