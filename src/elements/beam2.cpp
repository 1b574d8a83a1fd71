// Two-node beam mass: local consistent matrix, axial release, added mass
// over sub-elements, eccentricity and transformation to global axes.
#include <cmath>

#include "elements/element_io.h"
#include "elements/elements.h"
#include "platform/numconv.h"

namespace {

// Builds the 12 x 12 mass matrix of a straight two-node beam in global axes. BGMA35 drives the
// sequence on one array EM, stored by columns and addressed from 1: BELS35 fills the local
// consistent matrix, BHYC35 adds distributed added mass, BECC35 brings in the end eccentricities
// and BTRA35 rotates the result. The steps change EM in place, so their order matters: everything
// before BTRA35 works in local axes. Freedoms 1 to 6 are the three translations and three
// rotations of end 1, and 7 to 12 those of end 2.
inline float& at12(float* EM, int i, int j) { return EM[(i - 1) + (j - 1) * 12]; }

// T(r, c) of a 3 x 3 matrix by columns.
inline float tmat(const float* T, int r, int c) { return T[(r - 1) + 3 * (c - 1)]; }

}  // namespace

// X, Y and Z hold three points: the two ends and a guiding point that only BDIR30 uses. HYD[3]
// carries the number n of added-mass points. From HYD[4] follow n relative positions, 3n
// intensities and 3n work values that BHYC35 overwrites, so HYD needs 4 + 7n entries; with n = 3
// the parts start at HYD[4], HYD[7] and HYD[16].
void BGMA35(float* EM, float* HYD, const float* X, const float* Y, const float* Z, float AREA,
            float ITOR, float RO, const float* ECC, int ISW, int IEL, int IW, int IPSW) {
  const float dx = X[1] - X[0], dy = Y[1] - Y[0], dz = Z[1] - Z[0];
  const float L = std::sqrt(dx * dx + dy * dy + dz * dz);
  BELS35(EM, L, RO, AREA, ITOR, IEL, IW, IPSW);
  // Clears the axial freedoms of both ends. This happens before BHYC35, so axial added mass still
  // enters the matrix afterwards.
  if (ISW == 1) {
    for (int k = 1; k <= 12; ++k) {
      at12(EM, 1, k) = 0.0f, at12(EM, k, 1) = 0.0f;
      at12(EM, 7, k) = 0.0f, at12(EM, k, 7) = 0.0f;
    }
  }
  float T[9];
  BDIR30(T, X, Y, Z);
  const int n = nint_sat(HYD[3]);
  // n points bound n - 1 sub-elements, so a single point adds nothing and BHYC35 returns at once.
  if (n >= 1) BHYC35(EM, HYD + 4 + n, HYD + 4 + 4 * n, HYD + 4, T, L, n - 1, IEL, IW, IPSW);
  float eccSum = 0.0f;
  for (int k = 0; k < 6; ++k) eccSum += std::fabs(ECC[k]);
  // The tolerance scales with the beam: at L = 10 the step is skipped when the absolute components
  // add up to 1e-4 or less.
  if (eccSum > 1.0E-5f * L) BECC35(EM, ECC, 12);
  BTRA35(EM, T, 12);
  if (IPSW >= 4) {
    elio::blank(IW, 2);
    rio::writef(IW, "('   GLOBAL MASS MATRIX FOR ELEMENT NO',I5)", IEL);
    PMAT30(EM, 12, 12, IW);
  }
}

void BELS35(float* EM, float L, float RO, float AREA, float ITOR, int IEL, int IW, int IPSW) {
  if (IPSW >= 3) {
    elio::blank(IW, 3);
    rio::writef(IW, "(' ENTERING BELS35 FOR ELEMENT ',I5,' :')", IEL);
    elio::blank(IW);
    rio::writef(IW, "('       ITOR = ',ES12.5)", ITOR);
    rio::writef(IW, "('       AREA = ',ES12.5)", AREA);
    rio::writef(IW, "('       RO   = ',ES12.5)", RO);
    rio::writef(IW, "('       L    = ',ES12.5)", L);
  }
  for (int k = 0; k < 144; ++k) EM[k] = 0.0f;
  auto set = [&](int i, int j, float v) { at12(EM, i, j) = v, at12(EM, j, i) = v; };
  const float third = 0.33333334f;
  // m is the mass of the whole beam, and the shares in each translation must add up to it: axially
  // 2(1/3) + 2(1/6) = 1, sideways 2(13/35) + 2(9/70) = 1.
  const float m = (AREA * RO) * L;
  const float mL = m * L;
  const float mL2 = mL * L;
  const float r3 = ((RO * third) * L) * ITOR;
  set(1, 1, m * third), set(7, 7, m * third);
  set(1, 7, (m * 1.0f) / 6.0f);
  const float m13 = (m * 13.0f) / 35.0f;
  set(2, 2, m13), set(3, 3, m13), set(8, 8, m13), set(9, 9, m13);
  const float m9 = (m * 9.0f) / 70.0f;
  set(2, 8, m9), set(3, 9, m9);
  // The coupling of translation and rotation has opposite signs in the two bending planes, because
  // a positive rotation about axis 2 gives a negative slope along axis 3. BHYC35 keeps the same
  // convention through G.
  const float b11 = (mL * 11.0f) / 210.0f;
  set(2, 6, b11), set(9, 11, b11), set(3, 5, -b11), set(8, 12, -b11);
  const float b13 = (mL * 13.0f) / 420.0f;
  set(3, 11, b13), set(6, 8, b13), set(2, 12, -b13), set(5, 9, -b13);
  set(4, 4, r3), set(10, 10, r3), set(4, 10, 0.5f * r3);
  const float r105 = (mL2 * 1.0f) / 105.0f;
  set(5, 5, r105), set(6, 6, r105), set(11, 11, r105), set(12, 12, r105);
  const float r140 = (mL2 * 1.0f) / 140.0f;
  set(5, 11, -r140), set(6, 12, -r140);
  if (IPSW >= 3) {
    elio::blank(IW, 2);
    elio::text(IW, "   LOCAL ELEMENT MASS MATRIX (BEFORE TRANSFORMATION):");
    PMAT30(EM, 12, 12, IW);
  }
  if (IPSW >= 2) {
    elio::blank(IW);
    rio::writef(IW, "(' LEAVING BELS35 FOR ELEMENT ',I5)", IEL);
  }
}

// The rows of T become the local axes: r1 along the beam, r2 = p3 x r1, and r3 = r1 x r2, which
// points to the side of the guiding point. A beam along x with its guiding point above it in z
// gives the unit matrix. The ends must differ and the guiding point must lie off the beam line,
// since the lengths are divisors.
void BDIR30(float* T, const float* X, const float* Y, const float* Z) {
  float r1[3] = {X[1] - X[0], Y[1] - Y[0], Z[1] - Z[0]};
  const float p3[3] = {X[2] - X[0], Y[2] - Y[0], Z[2] - Z[0]};
  float len = std::sqrt(r1[0] * r1[0] + r1[1] * r1[1] + r1[2] * r1[2]);
  for (float& v : r1) v /= len;
  float r2[3] = {p3[1] * r1[2] - p3[2] * r1[1], p3[2] * r1[0] - p3[0] * r1[2],
                 p3[0] * r1[1] - p3[1] * r1[0]};
  len = std::sqrt(r2[0] * r2[0] + r2[1] * r2[1] + r2[2] * r2[2]);
  for (float& v : r2) v /= len;
  float r3[3] = {r1[1] * r2[2] - r1[2] * r2[1], r1[2] * r2[0] - r1[0] * r2[2],
                 r1[0] * r2[1] - r1[1] * r2[0]};
  len = std::sqrt(r3[0] * r3[0] + r3[1] * r3[1] + r3[2] * r3[2]);
  for (float& v : r3) v /= len;
  for (int c = 0; c < 3; ++c) T[3 * c] = r1[c], T[1 + 3 * c] = r2[c], T[2 + 3 * c] = r3[c];
}

void BHYC35(float* EM, const float* QI, float* QW, const float* SR, const float* T, float BL,
            int NSE, int ID, int IW, int IPSW) {
  if (NSE < 1) return;
  const int npts = NSE + 1;
  if (IPSW >= 3) {
    elio::blank(IW, 2);
    elio::text(IW, " ENTRING SUBROUTINE BHYC35");
  }
  if (IPSW >= 4) {
    elio::text(IW, " WITH INPUT PARAMETERS");
    rio::writef(IW, "(' BL     =',ES10.3)", BL);
    rio::writef(IW, "(' NSE    =',I8)", NSE);
    rio::writef(IW, "(' ID     =',I8)", ID);
    rio::writef(IW, "(' IW     =',I8)", IW);
    rio::writef(IW, "(' IPSW   =',I8)", IPSW);
  }
  if (IPSW >= 5) {
    elio::blank(IW, 2);
    elio::text(IW, " EXISTING MASSMATRIX IN LOCAL COORDINATE SYSTEM");
    PMAT30(EM, 12, 12, IW);
    elio::blank(IW, 2);
    elio::text(IW, " ADDED MASS INTENSITIES IN GLOBAL COORDINATE SYSTEM");
    PMAT30(QI, 3 * npts, 1, IW);
    elio::blank(IW, 2);
    elio::text(IW, " RELATIVE COORDINATES OF SUBELEMENTS ENDPOINTS");
    PMAT30(SR, npts, 1, IW);
    elio::blank(IW, 2);
    elio::text(IW, " TRANSFORMATION MATRIX BETWEEN THE COORDINATE SYSTEMS");
    PMAT30(T, 3, 3, IW);
  }
  for (int k = 0; k < 3 * npts; ++k) QW[k] = QI[k];

  static const float g2 = 0.57735026f;
  static const float g4[4] = {-0.8611363f, -0.33998105f, 0.33998105f, 0.8611363f};
  static const float w4[4] = {0.34785485f, 0.65214515f, 0.65214515f, 0.34785485f};
  float axial[2][2] = {};
  float bendY[4][4] = {};
  float bendZ[4][4] = {};
  // SR holds fractions of the beam length: 0, 0.5, 1 with BL = 10 gives the pieces 0 to 5 and 5 to
  // 10. Neighbouring values must differ, because h divides in q.
  for (int s = 1; s <= NSE; ++s) {
    const float xa = SR[s - 1] * BL, xb = SR[s] * BL;
    const float h = xb - xa, c = (xa + xb) / 2.0f;
    // Component k of the intensity varies linearly from the value at xa to the value at xb.
    auto q = [&](int k, float x) {
      return (QW[3 * (s - 1) + k - 1] * (xb - x) + QW[3 * s + k - 1] * (x - xa)) / h;
    };
    // A linear intensity times two linear shape functions is a cubic, which two Gauss points
    // integrate exactly.
    for (float g : {g2, -g2}) {
      const float x = c + g * h / 2.0f;
      const float w = h / 2.0f;
      const float N[2] = {1.0f - x / BL, x / BL};
      const float wq = w * q(1, x);
      axial[0][0] += wq * N[0] * N[0];
      axial[0][1] += wq * N[0] * N[1];
      axial[1][1] += wq * N[1] * N[1];
    }
    // Here the integrand reaches degree 7, a linear intensity times two cubics, which is just what
    // four Gauss points integrate exactly.
    for (int p = 0; p < 4; ++p) {
      const float x = c + g4[p] * h / 2.0f;
      const float w = w4[p] * h / 2.0f;
      const float xi = x / BL;
      const float H1 = 1.0f - 3.0f * xi * xi + 2.0f * xi * xi * xi;
      const float H[4] = {H1, x * (1.0f - xi) * (1.0f - xi), 1.0f - H1, -x * xi * (1.0f - xi)};
      // Same Hermite cubics with the rotation terms reversed, for bending in the plane of axes 1
      // and 3.
      const float G[4] = {H[0], -H[1], H[2], -H[3]};
      const float wq2 = w * q(2, x), wq3 = w * q(3, x);
      for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
          bendY[a][b] += wq2 * H[a] * H[b];
          bendZ[a][b] += wq3 * G[a] * G[b];
        }
    }
  }
  axial[1][0] = axial[0][1];
  static const int axDof[2] = {1, 7}, yDof[4] = {2, 6, 8, 12}, zDof[4] = {3, 5, 9, 11};
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b) at12(EM, axDof[a], axDof[b]) += axial[a][b];
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      at12(EM, yDof[a], yDof[b]) += bendY[a][b];
      at12(EM, zDof[a], zDof[b]) += bendZ[a][b];
    }

  if (IPSW >= 3) {
    elio::blank(IW, 2);
    elio::text(IW, " LEAVING SUBROUTINE BHYC35");
  }
  if (IPSW >= 5) {
    elio::blank(IW, 2);
    elio::text(IW, " WITH OUTPUT PARAMETERS");
    elio::blank(IW, 2);
    elio::text(IW, " UPDATED MASSMATRIX IN LOCAL COORDINATE SYSTEM");
    PMAT30(EM, 12, 12, IW);
  }
}

// Forms E^T M E in two passes, rows first and then columns. With e = (0, 0, 2) and a mass m at (2,
// 2), the row pass puts 2m at (4, 2) and the column pass turns that into 4m at (4, 4), the mass
// times the squared arm.
void BECC35(float* EM, const float* ECC, int N) {
  auto em = [&](int i, int j) -> float& { return EM[(i - 1) + static_cast<long>(j - 1) * N]; };
  // Rows: row r of the rotations gains the combination of the translation
  // rows that E gives, first for end 1 (a), then end 2 (b).
  for (int end = 0; end < 2; ++end) {
    const float* e = ECC + 3 * end;
    const int o = 6 * end;
    for (int j = 1; j <= N; ++j) {
      const float t1 = em(o + 1, j), t2 = em(o + 2, j), t3 = em(o + 3, j);
      em(o + 4, j) += e[2] * t2 - e[1] * t3;
      em(o + 5, j) += -e[2] * t1 + e[0] * t3;
      em(o + 6, j) += e[1] * t1 - e[0] * t2;
    }
  }
  // The columns must be combined from the rows already updated above; one pass alone would leave
  // the matrix unsymmetric.
  for (int end = 0; end < 2; ++end) {
    const float* e = ECC + 3 * end;
    const int o = 6 * end;
    for (int i = 1; i <= N; ++i) {
      const float t1 = em(i, o + 1), t2 = em(i, o + 2), t3 = em(i, o + 3);
      em(i, o + 4) += e[2] * t2 - e[1] * t3;
      em(i, o + 5) += -e[2] * t1 + e[0] * t3;
      em(i, o + 6) += e[1] * t1 - e[0] * t2;
    }
  }
}

// Computes T^T B T for each 3 x 3 block on or above the diagonal and mirrors it below. The
// mirrored blocks are not read again, so working in place is possible. N should be a multiple of
// 3, as rows beyond the last full block stay unrotated.
void BTRA35(float* EM, const float* T, int N) {
  auto em = [&](int i, int j) -> float& { return EM[(i - 1) + static_cast<long>(j - 1) * N]; };
  const int nb = N / 3;
  for (int J = 1; J <= nb; ++J) {
    for (int I = 1; I <= J; ++I) {
      const int oi = 3 * (I - 1), oj = 3 * (J - 1);
      // The block is copied first because its own result overwrites it.
      float B[3][3];
      for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) {
          // Diagonal blocks are read from their lower triangle.
          if (I == J && r < c)
            B[r - 1][c - 1] = em(oi + c, oj + r);
          else
            B[r - 1][c - 1] = em(oi + r, oj + c);
        }
      float BT[3][3];  // B T
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
          BT[r][c] = B[r][0] * tmat(T, 1, c + 1) + B[r][1] * tmat(T, 2, c + 1) +
                     B[r][2] * tmat(T, 3, c + 1);
      // A diagonal block needs only its lower triangle, as the second assignment fills the other
      // half.
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < (I == J ? r + 1 : 3); ++c) {
          const float v = tmat(T, 1, r + 1) * BT[0][c] + tmat(T, 2, r + 1) * BT[1][c] +
                          tmat(T, 3, r + 1) * BT[2][c];
          em(oi + r + 1, oj + c + 1) = v;
          em(oj + c + 1, oi + r + 1) = v;
        }
    }
  }
}
