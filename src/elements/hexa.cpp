// Hexahedron masses: the eight-node element by a Gauss product rule of 2 or
// 3 points a direction, and the twenty-node element in packed node-block
// form.
#include <cmath>
#include <string>

#include "elements/element_io.h"
#include "elements/elements.h"
#include "elements/jacobian_check.h"
#include "elements/solid_mass.h"

namespace {

// Corner signs of the eight-node hexahedron.
constexpr float kXi8[8] = {1, -1, -1, 1, 1, -1, -1, 1};
// Entry n of the three tables is one corner, the first being (1, 1, -1). A cube whose nodes follow
// this order has a positive Jacobian determinant.
constexpr float kEta8[8] = {1, 1, -1, -1, 1, 1, -1, -1};
constexpr float kZeta8[8] = {-1, -1, -1, -1, 1, 1, 1, 1};

// Node positions of the twenty-node hexahedron.
constexpr float kXi20[20] = {-1, 0, 1, 1, 1, 0, -1, -1, -1, 1, 1, -1, -1, 0, 1, 1, 1, 0, -1, -1};
// A corner has no zero in the three tables and a midside node has exactly one, along the direction
// of its edge. IHSH30 and IHDR30 choose their formulas by that zero. Numbering starts at (-1, -1,
// -1), unlike the eight-node tables.
constexpr float kEta20[20] = {-1, -1, -1, 0, 1, 1, 1, 0, -1, -1, 1, 1, -1, -1, -1, 0, 1, 1, 1, 0};
constexpr float kZeta20[20] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};

// Printed both on entry and in the error report of LHEX35.
void lhex35Input(int IWR, const float* X, const float* Y, const float* Z, float RHO, int INT,
                 int LUMP, int ID, int IPSW) {
  elio::text(IWR, "     WITH INPUT PARAMETERS:");
  rio::writef(IWR, "('     X-COORD= ',8E12.4)", rio::arr(X, 8));
  rio::writef(IWR, "('     Y-COORD= ',8E12.4)", rio::arr(Y, 8));
  rio::writef(IWR, "('     Z-COORD= ',8E12.4)", rio::arr(Z, 8));
  rio::writef(IWR, "('     RHO    = ',E12.4)", RHO);
  rio::writef(IWR, "('     INT    = ',I6)", INT);
  rio::writef(IWR, "('     LUMP   = ',I6)", LUMP);
  rio::writef(IWR, "('     ID     = ',I6)", ID);
  rio::writef(IWR, "('     IWR    = ',I6)", IWR);
  rio::writef(IWR, "('     IPSW   = ',I6)", IPSW);
}


// The Jacobian J(r, c) of the eight-node map at a point (r over XI, ETA,
// ZETA; c over x, y, z) and its signed determinant.
float hexJacobian(const float* X, const float* Y, const float* Z, float XI, float ETA, float ZETA,
                  float J[3][3]) {
  // J is summed over the nodes below, so it has to start from zero.
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) J[r][k] = 0.0f;
  const float* c[3] = {X, Y, Z};
  for (int n = 0; n < 8; ++n) {
    const float a = 1 + XI * kXi8[n], b = 1 + ETA * kEta8[n], g = 1 + ZETA * kZeta8[n];
    // Derivatives of the node function a * b * g / 8: each drops the factor of its own direction
    // and keeps that direction's corner sign.
    const float d[3] = {kXi8[n] * b * g * 0.125f, a * kEta8[n] * g * 0.125f, a * b * kZeta8[n] * 0.125f};
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) J[r][k] += d[r] * c[k][n];
  }
  return J[0][0] * (J[1][1] * J[2][2] - J[1][2] * J[2][1]) -
         J[0][1] * (J[1][0] * J[2][2] - J[1][2] * J[2][0]) +
         J[0][2] * (J[1][0] * J[2][1] - J[1][1] * J[2][0]);
}

// The determinant of the eight-node map at a point, and whether it is
// numerically zero or negative, both as it stands and for the element's
// size there (the lengths of the Jacobian's rows).
bool hexDeterminantFails(const float* X, const float* Y, const float* Z, float XI, float ETA, float ZETA,
                         float& DETJ) {
  float J[3][3];
  // DETJ is set in either case, and callers use it when the test passes. A cube of side 0.01 has
  // rows of length 0.005 and a determinant of only 1.25E-07, so the comparison with the row
  // lengths keeps size alone from deciding.
  DETJ = hexJacobian(X, Y, Z, XI, ETA, ZETA, J);
  return DETJ < elcheck::kDeterminantThreshold &&
         elcheck::relativelyZero(DETJ, elcheck::rowLength(J[0][0], J[0][1], J[0][2]),
                                 elcheck::rowLength(J[1][0], J[1][1], J[1][2]),
                                 elcheck::rowLength(J[2][0], J[2][1], J[2][2]));
}

}  // namespace

// Returns the determinant with its sign and does no check, so the caller judges zero or negative
// values.
void LHJA30(const float* X, const float* Y, const float* Z, float XI, float ETA, float ZETA,
            float& DETJ) {
  float J[3][3];
  DETJ = hexJacobian(X, Y, Z, XI, ETA, ZETA, J);
}

// Mass matrix of the eight-node element with three freedoms per node, stored by columns as 24 by
// 24. LUMP of 2 or more uses the centre point alone, LUMP = 1 sums the rows of the integrated
// matrix, and lower values keep the full matrix. IERR is -1 for an unusable INT and -2 for a bad
// determinant.
void LHEX35(float* EM, const float* X, const float* Y, const float* Z, float RHO, int INT,
            int LUMP, int ID, int IWR, int IPSW, int& IERR) {
  if (IPSW >= 2) {
    elio::dashEntry(IWR, "LHEX35");
    lhex35Input(IWR, X, Y, Z, RHO, INT, LUMP, ID, IPSW);
  }
  IERR = 0;
  for (int k = 0; k < 576; ++k) EM[k] = 0.0f;
  auto leaving = [&]() {
    if (IPSW >= 2) {
      elio::blank(IWR);
      elio::text(IWR, " LEAVING SUBROUTINE LHEX35");
    }
    if (IPSW >= 3) elio::massOutputBlock(IWR, EM, 24, IERR);
  };
  // The flag and the cleared matrix are set before the test of IPSW, so a silent call still
  // returns them.
  auto fail = [&](int status, const char* cause) {
    IERR = status;
    for (int k = 0; k < 576; ++k) EM[k] = 0.0f;
    if (IPSW < 0) return;
    elio::blank(IWR);
    elio::text(IWR, " *** ERROR RETURN FROM LHEX35");
    rio::writef(IWR, "('     ERROR FLAG = ',I3)", IERR);
    if (cause) elio::text(IWR, cause);
    lhex35Input(IWR, X, Y, Z, RHO, INT, LUMP, ID, IPSW);
    elio::blank(IWR);
    elio::text(IWR, " LEAVING SUBROUTINE LHEX35");
    elio::massOutputBlock(IWR, EM, 24, IERR);
  };
  // An element turned inside out or collapsed would give a negated or
  // vanishing mass: its Jacobian determinant must not be numerically zero
  // or negative at any point.
  const char* badJacobian = "     JACOBIAN DETERMINANT BELOW 1.1920929E-05 AT AN INTEGRATION POINT";
  // The reference cube has volume 8, so the mass 8 * DETJ * RHO shared by eight nodes leaves DETJ
  // * RHO each. A cube of side 2 has DETJ = 1 and volume 8. This branch returns before INT is
  // checked, so INT does not matter here.
  if (LUMP >= 2) {
    float DETJ = 0.0f;
    if (hexDeterminantFails(X, Y, Z, 0.0f, 0.0f, 0.0f, DETJ)) return fail(-2, badJacobian);
    for (int k = 0; k < 24; ++k) EM[k + 24 * k] = DETJ * RHO;
    return leaving();
  }
  if (INT != 2 && INT != 3) return fail(-1, nullptr);
  float g[4], w[4];
  GAUS30(g, w, INT);
  float M[8][8] = {};
  for (int i = 0; i < INT; ++i)
    for (int j = 0; j < INT; ++j)
      for (int k = 0; k < INT; ++k) {
        float DETJ = 0.0f;
        if (hexDeterminantFails(X, Y, Z, g[i], g[j], g[k], DETJ)) return fail(-2, badJacobian);
        // The weights of each direction add up to 2, so over all points they add up to 8, the
        // volume of the reference cube.
        const float f = ((((w[i] * w[j]) * w[k]) * DETJ) * RHO);
        float N[8];
        for (int n = 0; n < 8; ++n)
          N[n] = (1 + g[i] * kXi8[n]) * (1 + g[j] * kEta8[n]) * (1 + g[k] * kZeta8[n]) / 8;
        // Only the upper triangle is summed, because the product is symmetric; the lower one is
        // filled in when the matrix is expanded.
        for (int a = 0; a < 8; ++a)
          for (int b = a; b < 8; ++b) M[a][b] += N[a] * N[b] * f;
      }
  // The three directions share one 8 by 8 node matrix and do not couple, so each value goes to
  // three diagonal positions of its node block, and to their mirror images.
  for (int a = 0; a < 8; ++a)
    for (int b = a; b < 8; ++b)
      for (int d = 0; d < 3; ++d) {
        EM[(3 * a + d) + 24 * (3 * b + d)] = M[a][b];
        EM[(3 * b + d) + 24 * (3 * a + d)] = M[a][b];
      }
  if (LUMP == 1) {
    for (int r = 0; r < 24; ++r) {
      float s = 0.0f;
      // Column 3 * b + r % 3 has the direction of row r, and the other columns hold zeros. The sum
      // is taken before the row is cleared; clearing touches row r only, so later rows are still
      // complete.
      for (int b = 0; b < 8; ++b) s += EM[r + 24 * (3 * b + r % 3)];
      for (int c = 0; c < 24; ++c) EM[r + 24 * c] = 0.0f;
      EM[r + 24 * r] = s;
    }
  }
  leaving();
}

void IHSH30(float* N, float XI, float ETA, float ZETA) {
  for (int i = 0; i < 20; ++i) {
    const float xi = kXi20[i], et = kEta20[i], ze = kZeta20[i];
    // Comparing floats with zero is exact here, as the tables hold only -1, 0 and 1.
    if (xi != 0 && et != 0 && ze != 0)
      N[i] = (1 + XI * xi) * (1 + ETA * et) * (1 + ZETA * ze) * (XI * xi + ETA * et + ZETA * ze - 2) / 8;
    else if (xi == 0)
      N[i] = (1 - XI * XI) * (1 + ETA * et) * (1 + ZETA * ze) / 4;
    else if (et == 0)
      N[i] = (1 - ETA * ETA) * (1 + XI * xi) * (1 + ZETA * ze) / 4;
    else
      N[i] = (1 - ZETA * ZETA) * (1 + XI * xi) * (1 + ETA * et) / 4;
  }
}

// Derivatives of the functions in IHSH30 by XI, ETA and ZETA, with the same choice of cases; a
// change to one routine has to be made in the other.
void IHDR30(float* DNXI, float* DNET, float* DNZE, float XI, float ETA, float ZETA) {
  for (int i = 0; i < 20; ++i) {
    const float xi = kXi20[i], et = kEta20[i], ze = kZeta20[i];
    const float a = 1 + XI * xi, b = 1 + ETA * et, c = 1 + ZETA * ze;
    if (xi != 0 && et != 0 && ze != 0) {
      // By the product rule the bracket gains the factor 1 + XI * xi, which turns its -2 into -1
      // and doubles the XI term.
      DNXI[i] = xi * b * c * (2 * XI * xi + ETA * et + ZETA * ze - 1) / 8;
      DNET[i] = et * a * c * (XI * xi + 2 * ETA * et + ZETA * ze - 1) / 8;
      DNZE[i] = ze * a * b * (XI * xi + ETA * et + 2 * ZETA * ze - 1) / 8;
    } else if (xi == 0) {
      // The derivative of 1 - XI * XI is -2 * XI, and dividing by 4 leaves -XI / 2.
      DNXI[i] = -(XI / 2) * b * c;
      DNET[i] = et * (1 - XI * XI) * c / 4;
      DNZE[i] = ze * (1 - XI * XI) * b / 4;
    } else if (et == 0) {
      DNXI[i] = xi * (1 - ETA * ETA) * c / 4;
      DNET[i] = -(ETA / 2) * a * c;
      DNZE[i] = ze * (1 - ETA * ETA) * a / 4;
    } else {
      DNXI[i] = xi * (1 - ZETA * ZETA) * b / 4;
      DNET[i] = et * (1 - ZETA * ZETA) * a / 4;
      DNZE[i] = -(ZETA / 2) * a * b;
    }
  }
}

// Integrates the mass of the twenty-node element with a separate number of points for each
// direction. At each point the local derivatives give the Jacobian, then the shape functions and
// the weighted density go to the accumulator, which was handed EM and EML at the start.
void IHEX35(float* EM, float* EML, const float* X, const float* Y, const float* Z, float RO,
            int INTXI, int INTET, int INTZE, int LUMP, int IEL, int IW, int IPSW, int& IERR) {
  // Built at the start because the entry trace, the result block and both failure reports use it.
  solid::Texts texts{
      "IHEX35", "             XG         YG         ZG",
      {"NUMBER OF INTEGRATION POINTS IN THE XI-DIRECTION (INTXI)=" + std::to_string(INTXI) +
           ", IN THE",
       "ETA-DIRECTION (INTET)=" + std::to_string(INTET) + ", IN THE ZETA-DIRECTION (INTZE)=" +
           std::to_string(INTZE) + ". LEGAL",
       "VALUES ARE 3 AND 4."},
      "ELEMENT NUMBER (IEL)="};
  if (IPSW >= 2) solid::entryBlock(IW, texts, IEL, 20, X, Y, Z, RO, LUMP, IPSW);
  IERR = 0;
  solid::Accumulator acc(20, EM, EML);
  if (INTXI > 4 || INTET > 4 || INTZE > 4) {
    // The rule tables hold rows of one to four points.
    IERR = -2;
    return solid::failureReport(IW, texts, IEL, 20, EM, EML, LUMP, IPSW,
                                "     ILLEGAL NUMBER OF INTEGRATION POINTS");
  }
  // The first index is the number of points, so grow[3] and wrow[3] together form the three-point
  // rule. The weights in rows 3 and 4 add up to 2, the length of the interval from -1 to 1.
  static const float grow[5][4] = {{}, {}, {}, {-0.7745967f, 0.0f, 0.7745967f},
                                   {-0.8611363f, -0.33998105f, 0.33998105f, 0.8611363f}};
  static const float wrow[5][4] = {{}, {}, {}, {0.5555556f, 0.8888889f, 0.5555556f},
                                   {0.34785485f, 0.65214515f, 0.65214515f, 0.34785485f}};
  for (int i = 0; i < INTZE; ++i)
    for (int j = 0; j < INTET; ++j)
      for (int k = 0; k < INTXI; ++k) {
        // Each coordinate takes the row of its own direction, and the weights in f must use the
        // same index pairs.
        const float xi = grow[INTXI][k], eta = grow[INTET][j], zeta = grow[INTZE][i];
        float d1[20], d2[20], d3[20], N[20], XJ[9], XJI[9], DETJ = 0.0f;
        IHDR30(d1, d2, d3, xi, eta, zeta);
        // The Jacobian comes before the contribution is added, so a point that fails ends the
        // routine without entering the sum.
        JACI31(XJ, XJI, DETJ, d1, d2, d3, X, Y, Z, IEL, 20, IW, IPSW, IERR);
        if (IERR < 0) return solid::failureReport(IW, texts, IEL, 20, EM, EML, LUMP, IPSW);
        const float f = ((((DETJ * RO) * wrow[INTZE][i]) * wrow[INTET][j]) * wrow[INTXI][k]);
        IHSH30(N, xi, eta, zeta);
        acc.add(N, f, LUMP);
      }
  // Runs once, after the last point, since add receives the matrix piece by piece; the result is
  // printed only after it.
  acc.finish(LUMP);
  if (IPSW >= 2) solid::resultBlock(IW, texts, IEL, 20, EM, EML, LUMP);
}
