// Two- and three-node beam masses against the closed-form consistent beam
// matrices and the rigid-body mass of a slender bar.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "elements/element_checks.h"
#include "elements/elements.h"

namespace {

using eltest::at6;
using eltest::Mat6;
using haldutest::UnitCapture;

float em12(const float* EM, int i, int j) { return EM[(i - 1) + 12 * (j - 1)]; }

// Classic consistent mass of a prismatic 3-D beam, m/420 times the table of
// Przemieniecki, Theory of Matrix Structural Analysis (1968), eq. 11.42, with
// torsion r = rho Ip L (r/3, r/6); y bending on (2, 6, 8, 12), z bending on
// (3, 5, 9, 11) with the opposite sign of the rotation.
std::vector<double> classicBeam(double m, double L, double r) {
  std::vector<double> M(144, 0.0);
  auto set = [&](int i, int j, double v) { M[(i - 1) + 12 * (j - 1)] = v, M[(j - 1) + 12 * (i - 1)] = v; };
  const double f = m / 420.0;
  set(1, 1, 140 * f), set(7, 7, 140 * f), set(1, 7, 70 * f);
  set(4, 4, r / 3), set(10, 10, r / 3), set(4, 10, r / 6);
  const double bend[4][4] = {{156, 22 * L, 54, -13 * L},
                             {22 * L, 4 * L * L, 13 * L, -3 * L * L},
                             {54, 13 * L, 156, -22 * L},
                             {-13 * L, -3 * L * L, -22 * L, 4 * L * L}};
  const int y[4] = {2, 6, 8, 12}, z[4] = {3, 5, 9, 11};
  const double sz[4] = {1, -1, 1, -1};
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      set(y[a], y[b], f * bend[a][b]);
      set(z[a], z[b], f * bend[a][b] * sz[a] * sz[b]);
    }
  return M;
}

// Rigid-body mass of a straight bar from a to b: mass m, centre c, axis e,
// inertia m L^2/12 (I - e e^T) plus the section's rotary terms J.
Mat6 barMass(double m, const double* a, const double* b, const double Jsec[3][3]) {
  double c[3], e[3], L = 0;
  for (int k = 0; k < 3; ++k) c[k] = (a[k] + b[k]) / 2, e[k] = b[k] - a[k], L += e[k] * e[k];
  L = std::sqrt(L);
  for (double& v : e) v /= L;
  double J[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) J[i][j] = m * L * L / 12 * ((i == j) - e[i] * e[j]) + Jsec[i][j];
  return eltest::bodyMass(m, c, J);
}

TEST(Bgma35, LocalMatrixIsTheClassicConsistentBeam) {
  // Length 2 along x, RO 1, AREA 3, ITOR 0.5, orientation point above node 1.
  const float X[3] = {0, 2, 0}, Y[3] = {0, 0, 0}, Z[3] = {0, 0, 2};
  float HYD[8] = {};
  const float ECC[6] = {};
  float EM[144];
  BGMA35(EM, HYD, X, Y, Z, 3.0f, 0.5f, 1.0f, ECC, 0, 1, 71, 0);
  EXPECT_FLOAT_EQ(em12(EM, 1, 1), 2.0f);
  EXPECT_FLOAT_EQ(em12(EM, 1, 7), 1.0f);
  EXPECT_FLOAT_EQ(em12(EM, 4, 4), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(em12(EM, 2, 2), 78.0f / 35.0f);
  const auto ref = classicBeam(6.0, 2.0, 1.0);
  for (int k = 0; k < 144; ++k) EXPECT_NEAR(EM[k], ref[k], 2e-6 * 8) << k;

  // ISW 1: rows and columns 1 and 7 zero, all else unchanged.
  float EA[144];
  BGMA35(EA, HYD, X, Y, Z, 3.0f, 0.5f, 1.0f, ECC, 1, 1, 71, 0);
  for (int j = 1; j <= 12; ++j)
    for (int i = 1; i <= 12; ++i) {
      const bool axial = i == 1 || i == 7 || j == 1 || j == 7;
      EXPECT_EQ(em12(EA, i, j), axial ? 0.0f : em12(EM, i, j));
    }
}

TEST(Bgma35, AxisAlongGlobalYAndAxialReleaseInLocalAxes) {
  const float X[3] = {1, 1, 2}, Y[3] = {0, 3, 0}, Z[3] = {0, 0, 0};
  float HYD[8] = {}, T[9];
  const float ECC[6] = {};
  BDIR30(T, X, Y, Z);
  EXPECT_EQ(T[0], 0.0f);  // row 1 = (0, 1, 0)
  EXPECT_EQ(T[3], 1.0f);
  EXPECT_EQ(T[6], 0.0f);
  float EM[144];
  BGMA35(EM, HYD, X, Y, Z, 2.0f, 0.0f, 1.0f, ECC, 0, 1, 71, 0);
  EXPECT_FLOAT_EQ(em12(EM, 2, 2), 6.0f / 3.0f);  // axial m/3, m = 6

  // A skew beam with ISW 1 has no mass along its own axis.
  const float Xs[3] = {0, 1, 0}, Ys[3] = {0, 2, 0}, Zs[3] = {0, 2, 3};
  BGMA35(EM, HYD, Xs, Ys, Zs, 1.0f, 0.0f, 1.0f, ECC, 1, 1, 71, 0);
  const double x[2] = {0, 1}, y[2] = {0, 2}, z[2] = {0, 2};
  const Mat6 E = eltest::rigidBodyMass(2, 6, x, y, z, EM, 12);
  const double e[3] = {1 / 3.0, 2 / 3.0, 2 / 3.0};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      EXPECT_NEAR(at6(E, i, j), 3.0 * ((i == j) - e[i - 1] * e[j - 1]), 1e-5) << i << j;
}

TEST(Bgma35, RigidBodyMassOfEccentricBeamsInAnyDirection) {
  // Ends moved by their eccentricities, offsets back to the nodes in local
  // axes: the rigid-body mass about the nodes is that of the bar on the axis.
  struct Case { double p1[3], p2[3], e1[3], e2[3], up[3]; };
  const Case cases[] = {
      {{0, 0, 0}, {4, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}},
      {{1, 2, 3}, {2, -1, 5}, {0.1, 0.2, -0.3}, {0.1, 0.2, -0.3}, {1, 1, 0}},
      {{-3, 1, 0}, {0, 5, 4}, {0.5, 0, 0}, {0, -0.4, 0.2}, {0, 0, 1}},
      {{0, 0, 10}, {0, 0, 16}, {0.2, 0.3, 0}, {-0.1, 0.3, 0}, {1, 0, 0}},
  };
  const float AREA = 0.03f, ITOR = 4e-4f, RO = 7850.0f;
  for (const Case& c : cases) {
    double a[3], b[3], L = 0;
    for (int k = 0; k < 3; ++k) a[k] = c.p1[k] + c.e1[k], b[k] = c.p2[k] + c.e2[k], L += (b[k] - a[k]) * (b[k] - a[k]);
    L = std::sqrt(L);
    // Unit vector across the axis: the up vector without its axial part.
    double ax[3], u[3], d = 0, n = 0;
    for (int k = 0; k < 3; ++k) ax[k] = (b[k] - a[k]) / L, d += c.up[k] * ax[k];
    for (int k = 0; k < 3; ++k) u[k] = c.up[k] - d * ax[k], n += u[k] * u[k];
    float X[3], Y[3], Z[3];
    const double third[3] = {a[0] + L * u[0] / std::sqrt(n), a[1] + L * u[1] / std::sqrt(n),
                             a[2] + L * u[2] / std::sqrt(n)};
    X[0] = a[0], X[1] = b[0], X[2] = third[0];
    Y[0] = a[1], Y[1] = b[1], Y[2] = third[1];
    Z[0] = a[2], Z[1] = b[2], Z[2] = third[2];
    float T[9], ECC[6];
    BDIR30(T, X, Y, Z);
    for (int r = 0; r < 3; ++r) {
      ECC[r] = -(T[r] * c.e1[0] + T[r + 3] * c.e1[1] + T[r + 6] * c.e1[2]);
      ECC[r + 3] = -(T[r] * c.e2[0] + T[r + 3] * c.e2[1] + T[r + 6] * c.e2[2]);
    }
    float HYD[8] = {}, EM[144];
    BGMA35(EM, HYD, X, Y, Z, AREA, ITOR, RO, ECC, 0, 7, 71, 0);
    const double x[2] = {c.p1[0], c.p2[0]}, y[2] = {c.p1[1], c.p2[1]}, z[2] = {c.p1[2], c.p2[2]};
    const Mat6 E = eltest::rigidBodyMass(2, 6, x, y, z, EM, 12);
    const double m = RO * AREA * L;
    double Jsec[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) Jsec[i][j] = RO * ITOR * L * ax[i] * ax[j];
    eltest::expectMat6Near(E, barMass(m, a, b, Jsec), 2e-5);
  }
}

TEST(Bgma35, AddedMassOfUniformIntensityIsTheConsistentBendingBlock) {
  const float X[3] = {0, 3, 0}, Y[3] = {0, 0, 0}, Z[3] = {0, 0, 1};
  const float ECC[6] = {};
  float EM0[144], EM[144];
  float none[8] = {0, 0, 0, 1};  // one end point: no sub-element
  BGMA35(EM0, none, X, Y, Z, 1.0f, 0.0f, 1.0f, ECC, 0, 1, 71, 3);
  float plain[8] = {};
  BGMA35(EM, plain, X, Y, Z, 1.0f, 0.0f, 1.0f, ECC, 0, 1, 71, 0);
  for (int k = 0; k < 144; ++k) EXPECT_EQ(EM0[k], EM[k]);
  // Two end points at 0 and 1, intensity q = 2 in component 2 only.
  float HYD[4 + 14] = {0, 0, 0, 2, 0, 1, 0, 2, 0, 0, 2, 0};
  BGMA35(EM, HYD, X, Y, Z, 1.0f, 0.0f, 1.0f, ECC, 0, 1, 71, 0);
  const auto added = classicBeam(2.0 * 3.0, 3.0, 0.0);
  for (int i : {2, 6, 8, 12})
    for (int j : {2, 6, 8, 12})
      EXPECT_NEAR(em12(EM, i, j) - em12(EM0, i, j), added[(i - 1) + 12 * (j - 1)], 2e-5) << i << j;
  EXPECT_NEAR(em12(EM, 2, 2) - em12(EM0, 2, 2), 13.0 / 35.0 * 6.0, 2e-5);
  EXPECT_EQ(em12(EM, 1, 1), em12(EM0, 1, 1));
  EXPECT_EQ(em12(EM, 3, 3), em12(EM0, 3, 3));
  // The work area holds a copy of the intensities.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(HYD[12 + k], HYD[6 + k]);
}

TEST(Bgma35, TracesByPrintSwitch) {
  const float X[3] = {0, 2, 0}, Y[3] = {0, 0, 0}, Z[3] = {0, 0, 1};
  const float ECC[6] = {};
  float HYD[8] = {}, EM[144];
  {
    UnitCapture cap(71);
    BGMA35(EM, HYD, X, Y, Z, 1.0f, 0.0f, 1.0f, ECC, 0, 42, 71, 2);
    const std::vector<std::string> expected = {"", " LEAVING BELS35 FOR ELEMENT    42"};
    EXPECT_EQ(cap.textLines(), expected);
  }
  UnitCapture cap(71);
  BGMA35(EM, HYD, X, Y, Z, 1.0f, 0.0f, 1.0f, ECC, 0, 42, 71, 4);
  const auto lines = cap.textLines();
  EXPECT_EQ(lines[3], " ENTERING BELS35 FOR ELEMENT    42 :");
  EXPECT_EQ(lines[6], "       AREA =  1.00000E+00");
  EXPECT_EQ(eltest::findLine(lines, "   LOCAL ELEMENT MASS MATRIX (BEFORE TRANSFORMATION):"), 11);
  EXPECT_GE(eltest::findLine(lines, "   GLOBAL MASS MATRIX FOR ELEMENT NO   42"), 0);
}

// ------------------------------------------------------- three-node beam

struct Beam3 {
  float XG[9], ECC[9] = {}, DPV[9];
  float EPM[3] = {0, 0, 1};
  float EPC[9] = {};
};

// Straight beam from a to b with the middle node halfway, guiding vector g.
Beam3 straight(const double* a, const double* b, const double* g, float rho, float A) {
  Beam3 s;
  for (int k = 0; k < 3; ++k) {
    s.XG[k] = a[k], s.XG[3 + k] = (a[k] + b[k]) / 2, s.XG[6 + k] = b[k];
    for (int n = 0; n < 3; ++n) s.DPV[3 * n + k] = g[k];
  }
  s.EPM[2] = rho;
  s.EPC[0] = A;
  return s;
}

TEST(Btss35, StraightBeamGivesTheQuadraticBarMass) {
  const double a[3] = {0, 0, 0}, b[3] = {3, 0, 0}, g[3] = {0, 0, 1};
  Beam3 s = straight(a, b, g, 2.0f, 0.5f);
  float EM[324], W[1024];
  int ierr = 9;
  {
    eltest::SafeCapture safe(72);
    UnitCapture cap(71);
    BTSS35(0, EM, s.EPM, s.EPC, s.XG, s.ECC, 3, s.DPV, W, 1024, 5, 71, 3, ierr);
    EXPECT_EQ(ierr, 0);
    const auto lines = cap.textLines();
    // The printed total mass in x equals rho A L = 3.
    const int at = eltest::findLine(lines, " CONSISTENT MASS =");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at + 1], "        3.000E+00");
    const auto safeLines = safe.lines();
    EXPECT_GE(eltest::findLine(safeLines, "    MATRIX:   ELMASS   NUMBER:     3"), 0);
  }
  // rho A L / 30 [4 2 -1; 2 16 2; -1 2 4] per direction (quadratic bar,
  // e.g. Zienkiewicz & Taylor, The Finite Element Method, vol. 1).
  const double m = 3.0;
  const double q[3][3] = {{4, 2, -1}, {2, 16, 2}, {-1, 2, 4}};
  for (int d = 1; d <= 3; ++d)
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        const int r = 6 * i + d, c = 6 * j + d;
        EXPECT_NEAR(EM[(r - 1) + 18 * (c - 1)], m / 30 * q[i][j], 2e-6 * m) << d << i << j;
      }
  // Lumped: 1/6, 2/3, 1/6 of the mass per direction in the first 18 values.
  BTSS35(1, EM, s.EPM, s.EPC, s.XG, s.ECC, 3, s.DPV, W, 1024, 5, 71, 0, ierr);
  EXPECT_NEAR(EM[0], m / 6, 1e-6);
  EXPECT_NEAR(EM[6], 2 * m / 3, 1e-6);
  EXPECT_NEAR(EM[12], m / 6, 1e-6);
  EXPECT_NEAR(EM[0] + EM[6] + EM[12], m, 1e-6);
}

TEST(Btss35, LumpedRotationsAndWorkArrayLimit) {
  const double a[3] = {0, 0, 0}, b[3] = {0, 2, 0}, g[3] = {1, 0, 0};
  Beam3 s = straight(a, b, g, 1.0f, 1.0f);
  s.EPC[2] = 0.2f, s.EPC[3] = 0.3f;
  float L1[324], L2[324], W[300];
  int ierr = 0;
  BTSS35(1, L1, s.EPM, s.EPC, s.XG, s.ECC, 3, s.DPV, W, 300, 1, 71, -1, ierr);
  BTSS35(2, L2, s.EPM, s.EPC, s.XG, s.ECC, 3, s.DPV, W, 300, 1, 71, -1, ierr);
  for (int i = 0; i < 18; ++i) {
    if (i % 6 >= 3) {
      EXPECT_GT(L1[i], 0.0f);
      EXPECT_NEAR(L2[i], L1[i] * 0.001f, 1e-9f) << i;
    } else {
      EXPECT_EQ(L2[i], L1[i]);
    }
  }
  for (int nint = 1; nint <= 3; ++nint) {
    float EM[324];
    std::fill(EM, EM + 324, 7.0f);
    BTSS35(0, EM, s.EPM, s.EPC, s.XG, s.ECC, nint, s.DPV, W, 21 * nint + 215, 1, 71, -1, ierr);
    EXPECT_EQ(ierr, -4);
    EXPECT_EQ(EM[0], 7.0f) << "work array too small leaves EM untouched";
    BTSS35(0, EM, s.EPM, s.EPC, s.XG, s.ECC, nint, s.DPV, W, 21 * nint + 216, 1, 71, -1, ierr);
    EXPECT_EQ(ierr, 0);
  }
}

TEST(Btss35, GuidingVectorAlongTheAxisFails) {
  const double a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, g[3] = {1, 0, 0};
  Beam3 s = straight(a, b, g, 1.0f, 1.0f);
  float XE[9], SHL[18], SHG[18], XS[27], DET[3], W[3];
  BTSSHL(SHL, W, 3, 3);
  int ierr = 0;
  {
    UnitCapture cap(71);
    BTSSHG(s.XG, s.ECC, s.DPV, SHL, XE, SHG, XS, DET, 3, 3, 17, 71, 0, ierr);
    EXPECT_EQ(ierr, -3);
    const std::vector<std::string> expected = {
        " *** ERROR RETURN FROM BTSSHG",
        "     CHECK GUIDING POINT FOR LOCAL COORDINATE SYSTEM OF ELEMENT NUMBER     17"};
    EXPECT_EQ(cap.textLines(), expected);
  }
  UnitCapture cap(71);
  float EM[324], work[1024];
  BTSS35(0, EM, s.EPM, s.EPC, s.XG, s.ECC, 3, s.DPV, work, 1024, 17, 71, 0, ierr);
  EXPECT_EQ(ierr, -2);
  for (float v : EM) EXPECT_EQ(v, 0.0f);
  const auto lines = cap.textLines();
  EXPECT_GE(eltest::findLine(lines, " *** ERROR RETURN FROM BTSS35"), 0);
  EXPECT_GE(eltest::findLine(lines, "     ERROR FLAG =   -2"), 0);
  // A node on top of the others: zero tangent.
  Beam3 p = s;
  for (int k = 0; k < 9; ++k) p.XG[k] = 1.0f;
  BTSS35(0, EM, p.EPM, p.EPC, p.XG, p.ECC, 3, p.DPV, work, 1024, 17, 71, -1, ierr);
  EXPECT_EQ(ierr, -2);
}

TEST(Btss35, RigidBodyMassOfAnEccentricSkewBeam) {
  // Straight skew beam with section rotary inertia Iy, Iz, product Iyz and a
  // constant eccentricity: the rigid-body mass about the nodes is that of
  // the bar on the moved axis with the section's rotary inertia tensor
  // rho L [(Iy + Iz) e1 e1^T + Iy e2 e2^T + Iz e3 e3^T - Iyz (e2 e3^T + e3 e2^T)].
  const double p1[3] = {1, -2, 0.5}, p2[3] = {3, 1, 2.5}, up[3] = {0, 0, 1};
  const double ecc[3] = {0.1, -0.05, 0.2};
  Beam3 s = straight(p1, p2, up, 7.85f, 0.02f);
  for (int n = 0; n < 3; ++n)
    for (int k = 0; k < 3; ++k) s.ECC[3 * n + k] = ecc[k];
  s.EPC[2] = 3e-4f, s.EPC[3] = 1e-4f, s.EPC[4] = 2e-5f;
  float EM[324], work[1024];
  int ierr = 0;
  BTSS35(0, EM, s.EPM, s.EPC, s.XG, s.ECC, 3, s.DPV, work, 1024, 1, 71, -1, ierr);
  ASSERT_EQ(ierr, 0);
  double x[3], y[3], z[3], a[3], b[3], L = 0;
  for (int n = 0; n < 3; ++n) x[n] = s.XG[3 * n], y[n] = s.XG[3 * n + 1], z[n] = s.XG[3 * n + 2];
  for (int k = 0; k < 3; ++k) a[k] = p1[k] + ecc[k], b[k] = p2[k] + ecc[k], L += (p2[k] - p1[k]) * (p2[k] - p1[k]);
  L = std::sqrt(L);
  double e1[3], e2[3], e3[3];
  for (int k = 0; k < 3; ++k) e1[k] = (p2[k] - p1[k]) / L;
  e2[0] = up[1] * e1[2] - up[2] * e1[1], e2[1] = up[2] * e1[0] - up[0] * e1[2], e2[2] = up[0] * e1[1] - up[1] * e1[0];
  const double n2 = std::sqrt(e2[0] * e2[0] + e2[1] * e2[1] + e2[2] * e2[2]);
  for (double& v : e2) v /= n2;
  e3[0] = e1[1] * e2[2] - e1[2] * e2[1], e3[1] = e1[2] * e2[0] - e1[0] * e2[2], e3[2] = e1[0] * e2[1] - e1[1] * e2[0];
  const double rho = 7.85, Iy = 3e-4, Iz = 1e-4, Iyz = 2e-5;
  double J[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      J[i][j] = rho * L * ((Iy + Iz) * e1[i] * e1[j] + Iy * e2[i] * e2[j] + Iz * e3[i] * e3[j] -
                           Iyz * (e2[i] * e3[j] + e3[i] * e2[j]));
  const Mat6 E = eltest::rigidBodyMass(3, 6, x, y, z, EM, 18);
  eltest::expectMat6Near(E, barMass(rho * 0.02 * L, a, b, J), 3e-5);
}

}  // namespace
