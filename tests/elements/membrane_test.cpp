// Membranes of the flat shells: drilling triangle mass, quadrilateral
// membrane stiffness with incompatible modes, drilling membrane stiffness and
// the two quadrilateral membrane masses, against closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "elements/element_checks.h"
#include "elements/elements.h"
#include "elements/plane_geometry.h"

namespace {

using haldutest::UnitCapture;

// Integral of x^2 + y^2 over a triangle (polar moment about the origin per
// unit density): A/6 sum over x and y of (a1^2 + a2^2 + a3^2 + a1 a2 + a2 a3
// + a3 a1), from the area-coordinate rule int L1^a L2^b L3^c dA = 2A a! b! c!
// / (a + b + c + 2)! (Zienkiewicz & Taylor, The Finite Element Method).
double trianglePolar(const double* x, const double* y) {
  const double A = 0.5 * ((x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]));
  auto q = [](const double* a) {
    return a[0] * a[0] + a[1] * a[1] + a[2] * a[2] + a[0] * a[1] + a[1] * a[2] + a[2] * a[0];
  };
  return A / 6.0 * (q(x) + q(y));
}

// The same for a quadrilateral 1-2-3-4 as two triangles.
double quadPolar(const float* X, const float* Y) {
  const double x1[3] = {X[0], X[1], X[2]}, y1[3] = {Y[0], Y[1], Y[2]};
  const double x2[3] = {X[0], X[2], X[3]}, y2[3] = {Y[0], Y[2], Y[3]};
  return trianglePolar(x1, y1) + trianglePolar(x2, y2);
}

double quadArea(const float* X, const float* Y) {
  return 0.5 * ((X[2] - X[0]) * (Y[3] - Y[1]) - (X[3] - X[1]) * (Y[2] - Y[0]));
}

// q^T M r for an n x n matrix.
double form(const float* M, int n, const std::vector<double>& q, const std::vector<double>& r) {
  double s = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) s += q[i] * M[i + n * j] * r[j];
  return s;
}

// Rigid in-plane motions of nodes with `per` freedoms (u, v[, theta z]).
std::vector<double> translation(int nodes, int per, int dir) {
  std::vector<double> q(nodes * per, 0.0);
  for (int k = 0; k < nodes; ++k) q[per * k + dir] = 1.0;
  return q;
}
std::vector<double> rotation(int nodes, int per, const float* X, const float* Y) {
  std::vector<double> q(nodes * per, 0.0);
  for (int k = 0; k < nodes; ++k) {
    q[per * k] = -Y[k], q[per * k + 1] = X[k];
    if (per == 3) q[per * k + 2] = 1.0;
  }
  return q;
}

void planeStress(float E, float nu, float* D) {
  const float f = E / (1 - nu * nu);
  const float d[9] = {f, nu * f, 0, nu * f, f, 0, 0, 0, 0.5f * (1 - nu) * f};
  for (int k = 0; k < 9; ++k) D[k] = d[k];
}

void expectSymmetric(const float* M, int n, float tol) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < i; ++j) EXPECT_NEAR(M[i + n * j], M[j + n * i], tol) << i << "," << j;
}

// ------------------------------------------------------ drilling triangle

TEST(Trqu30, OrdersAreClampedAndIntegrateTheirDegree) {
  // Degree of exactness of orders 1..4: 1, 2, 3, 5 (the seven-point rule).
  const int degree[5] = {0, 1, 2, 3, 5};
  for (int order = 0; order <= 5; ++order) {
    float L1[7], L2[7], W[7];
    int npts = -1, iord = order;
    TRQU30(L1, L2, W, npts, iord);
    const int used = std::clamp(order, 1, 4);
    EXPECT_EQ(iord, used);
    const int points[5] = {0, 1, 3, 4, 7};
    EXPECT_EQ(npts, points[used]);
    // Mean of L1^a L2^b over the triangle: 2 a! b! / (a + b + 2)!.
    for (int a = 0; a <= degree[used]; ++a)
      for (int b = 0; a + b <= degree[used]; ++b) {
        double s = 0;
        for (int p = 0; p < npts; ++p) s += W[p] * std::pow(L1[p], a) * std::pow(L2[p], b);
        EXPECT_NEAR(s, 2.0 * std::tgamma(a + 1) * std::tgamma(b + 1) / std::tgamma(a + b + 3), 2e-7)
            << "order " << used << " term " << a << "," << b;
      }
  }
}

TEST(Dfta35, ConsistentMassAddsUpToTheElementMassForEveryCode) {
  const float X[3] = {0.3f, 2.1f, 0.9f}, Y[3] = {-0.4f, 0.2f, 1.7f};
  const float TH = 0.02f, RHO = 7850.0f;
  const double xd[3] = {X[0], X[1], X[2]}, yd[3] = {Y[0], Y[1], Y[2]};
  const double A = 0.5 * ((X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]));
  const double m = RHO * TH * A;
  for (int order = 1; order <= 4; ++order)
    for (int option = 0; option <= 3; ++option) {
      const int code = 1000 * order + option;
      float EM[81];
      int ierr = 0;
      DFTA35(EM, X, Y, TH, RHO, 0, code, 1, 71, 0, ierr);
      EXPECT_EQ(ierr, 0);
      expectSymmetric(EM, 9, 1e-6f * m);
      EXPECT_NEAR(form(EM, 9, translation(3, 3, 0), translation(3, 3, 0)), m, 2e-6 * m) << code;
      EXPECT_NEAR(form(EM, 9, translation(3, 3, 1), translation(3, 3, 1)), m, 2e-6 * m) << code;
      if (option == 0 && order >= 2) {
        // The rigid rotation is reproduced, so its inertia is rho t J.
        const auto q = rotation(3, 3, X, Y);
        EXPECT_NEAR(form(EM, 9, q, q), RHO * TH * trianglePolar(xd, yd), 3e-6 * m) << code;
      }
    }
  // The interpolation of option 0 reproduces the rigid rotation at any point.
  for (auto [l1, l2] : {std::pair{0.2f, 0.3f}, {0.7f, 0.1f}, {0.05f, 0.9f}}) {
    float N[18];
    DRSH30(N, X, Y, l1, l2, 1 - l1 - l2, 0);
    const auto q = rotation(3, 3, X, Y);
    double u = 0, v = 0;
    for (int k = 0; k < 9; ++k) u += N[2 * k] * q[k], v += N[2 * k + 1] * q[k];
    const double x = l1 * X[0] + l2 * X[1] + (1 - l1 - l2) * X[2];
    const double y = l1 * Y[0] + l2 * Y[1] + (1 - l1 - l2) * Y[2];
    EXPECT_NEAR(u, -y, 1e-6);
    EXPECT_NEAR(v, x, 1e-6);
  }
}

TEST(Dfta35, LinearOptionIsTheConstantStrainMassAndLumpingKeepsTheMass) {
  const float X[3] = {0, 2, 0.5f}, Y[3] = {0, 0, 1.5f};
  const float TH = 1.0f, RHO = 2.0f;
  const double m = RHO * TH * 1.5;
  float EM[81];
  int ierr = 0;
  DFTA35(EM, X, Y, TH, RHO, 0, 3003, 1, 71, 0, ierr);
  // Constant-strain triangle mass m/12 (1 + delta_ij) per direction.
  for (int i = 1; i <= 9; ++i)
    for (int j = 1; j <= 9; ++j) {
      const bool rot = i % 3 == 0 || j % 3 == 0;
      const bool sameDir = (i - 1) % 3 == (j - 1) % 3;
      const double expected = rot || !sameDir ? 0.0 : m / 12 * (1 + (i == j));
      EXPECT_NEAR(EM[(i - 1) + 9 * (j - 1)], expected, 1e-6) << i << "," << j;
    }
  DFTA35(EM, X, Y, TH, RHO, 1, 3000, 1, 71, 0, ierr);
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j)
      if (i != j) { EXPECT_EQ(EM[i + 9 * j], 0.0f); }
  EXPECT_NEAR(EM[0] + EM[30] + EM[60], m, 1e-6);
  EXPECT_NEAR(EM[10] + EM[40] + EM[70], m, 1e-6);
  EXPECT_GT(EM[20], 0.0f);
}

// ------------------------------------------ quadrilateral membrane, two modes

struct Quad {
  float X[4], Y[4];
};

TEST(Lqua31, RigidMotionsPureBendingAndSymmetry) {
  float D[9];
  planeStress(210e3f, 0.3f, D);
  const float TH[4] = {0.1f, 0.1f, 0.1f, 0.1f};
  const Quad shapes[] = {{{0, 4, 4.5f, -0.3f}, {0, 0.2f, 2.8f, 2.5f}},
                         {{0, 2, 2, 0}, {0, 0, 1, 1}}};
  for (const Quad& s : shapes) {
    float EK[64], A1[32];
    int ierr = 9;
    LQUA31(EK, A1, D, s.X, s.Y, TH, 1, 2, 2, 71, 0, ierr);
    ASSERT_EQ(ierr, 0);
    expectSymmetric(EK, 8, 0.0f);
    double scale = 0;
    for (float v : EK) scale = std::max(scale, (double)std::fabs(v));
    for (const auto& q : {translation(4, 2, 0), translation(4, 2, 1), rotation(4, 2, s.X, s.Y)})
      for (int i = 0; i < 8; ++i) {
        double r = 0;
        for (int j = 0; j < 8; ++j) r += EK[i + 8 * j] * q[j];
        EXPECT_NEAR(r, 0.0, 2e-6 * scale * 5);
      }
  }
  // A rectangle a x b centred on the origin in pure bending: u = x y,
  // v = -(x^2 + nu y^2)/2 is exact for the element with incompatible modes,
  // so the condensed energy is the beam's E t a b^3 / 24 (Timoshenko).
  const float a = 2.0f, b = 1.0f, nu = 0.3f, E = 1000.0f;
  planeStress(E, nu, D);
  const float X[4] = {-a / 2, a / 2, a / 2, -a / 2}, Y[4] = {-b / 2, -b / 2, b / 2, b / 2};
  float EK[64], A1[32];
  int ierr = 0;
  LQUA31(EK, A1, D, X, Y, TH, 1, 2, 2, 71, 0, ierr);
  std::vector<double> q(8);
  for (int k = 0; k < 4; ++k) q[2 * k] = X[k] * Y[k], q[2 * k + 1] = -(X[k] * X[k] + nu * Y[k] * Y[k]) / 2;
  EXPECT_NEAR(0.5 * form(EK, 8, q, q), E * 0.1 * a * b * b * b / 24.0, 1e-5 * E);
  // The Jacobian of a rectangle is constant: det = det0 at every point.
  float gam0[4], det0, gam[4], det;
  QJIN30(gam0, X, Y, 0, 0, det0, 1);
  EXPECT_FLOAT_EQ(det0, a * b / 4);
  for (float xi : {-0.57735026f, 0.57735026f})
    for (float eta : {-0.7745967f, 0.8611363f}) {
      QJIN30(gam, X, Y, xi, eta, det, 1);
      EXPECT_EQ(det, det0);
      for (int k = 0; k < 4; ++k) EXPECT_EQ(gam[k], gam0[k]);
    }
}

TEST(Lqua31, ShapeChecks) {
  float D[9];
  planeStress(1.0f, 0.3f, D);
  const float TH[4] = {1, 1, 1, 1};
  float EK[64], A1[32];
  int ierr = 9;
  // Diagonals 25 and 1: accepted by the stiffness, flagged by the mass.
  const float Xr[4] = {0, 12.5f, 25, 12.5f}, Yr[4] = {0, -0.5f, 0, 0.5f};
  LQUA31(EK, A1, D, Xr, Yr, TH, 1, 2, 2, 71, 0, ierr);
  EXPECT_EQ(ierr, 0);
  float EM[64], EMO[16];
  LQUA35(EM, EMO, A1, Xr, Yr, TH, 1.0f, 2, 0, 71, 0, ierr);
  EXPECT_EQ(ierr, -1);
  // Nodes 3 and 4 at one point: zero determinants at two corners pass.
  const float Xc[4] = {0, 2, 1, 1}, Yc[4] = {0, 0, 1.5f, 1.5f};
  LQUA31(EK, A1, D, Xc, Yc, TH, 1, 2, 2, 71, 0, ierr);
  EXPECT_EQ(ierr, 0);
  // Clockwise nodes fail at corner 1.
  const float Xw[4] = {0, 0, 2, 2}, Yw[4] = {0, 1, 1, 0};
  {
    UnitCapture cap(71);
    std::fill(EK, EK + 64, 3.0f);
    LQUA31(EK, A1, D, Xw, Yw, TH, 12, 2, 2, 71, 0, ierr);
    EXPECT_EQ(ierr, -2);
    EXPECT_EQ(EK[0], 3.0f);
    const std::vector<std::string> expected = {"", "     ILLEGAL ELEMENT SHAPE ",
                                               "     DETJ =< 0 AT A NODE ", "", "", "",
                                               " *** ERROR RETURN FROM LQUA31 ***", "",
                                               "     ERROR FLAG = -2", "",
                                               "     ELEMENT    12   IN ERROR"};
    EXPECT_EQ(cap.textLines(), expected);
  }
  {
    UnitCapture cap(71);
    LQUA31(EK, A1, D, Xw, Yw, TH, 12, 2, 2, 71, -1, ierr);
    EXPECT_EQ(ierr, -2);
    LQUA31(EK, A1, D, Xr, Yr, TH, 12, 5, 2, 71, -1, ierr);
    EXPECT_EQ(ierr, -3);
    EXPECT_TRUE(cap.textLines().empty());
  }
}

TEST(Lqua31, RefusesIllegalRulesAndAnIndefiniteInternalBlock) {
  float D[9];
  planeStress(1.0f, 0.3f, D);
  const float TH[4] = {1, 1, 1, 1};
  const float X[4] = {0, 2, 2, 0}, Y[4] = {0, 0, 1, 1};
  float EK[64], A1[32];
  int ierr = 0;
  for (auto [nxi, neta] : {std::pair{1, 2}, {2, 5}, {0, 0}}) {
    UnitCapture cap(71);
    LQUA31(EK, A1, D, X, Y, TH, 4, nxi, neta, 71, 0, ierr);
    EXPECT_EQ(ierr, -3);
    EXPECT_GE(eltest::findLine(cap.textLines(), " *** ERROR RETURN FROM LQUA31 ***"), 0);
  }
  for (int n = 2; n <= 4; ++n) {
    LQUA31(EK, A1, D, X, Y, TH, 4, n, n, 71, 0, ierr);
    EXPECT_EQ(ierr, 0);
  }
  // A negative shear modulus makes the internal block indefinite.
  float Dbad[9];
  planeStress(1.0f, 0.3f, Dbad);
  Dbad[8] = -Dbad[8];
  UnitCapture cap(71);
  std::fill(A1, A1 + 32, 5.0f);
  LQUA31(EK, A1, Dbad, X, Y, TH, 4, 2, 2, 71, 0, ierr);
  EXPECT_EQ(ierr, -4);
  EXPECT_EQ(A1[0], 5.0f);
  const auto lines = cap.textLines();
  EXPECT_GE(eltest::findLine(lines, "     INTERNAL STIFFNESS NOT POSITIVE DEFINITE "), 0);
  EXPECT_GE(eltest::findLine(lines, "     ERROR FLAG = -4"), 0);
}

// ------------------------------------------------- drilling quadrilateral

// The first sub-triangle's third corner, the internal node, from the trace.
std::string internalNodeLine(const float* X, const float* Y, int which) {
  float D[9], EK[144], ER[36];
  planeStress(1.0f, 0.3f, D);
  int ierr = 0;
  UnitCapture cap(71);
  DFQA31(EK, ER, D, X, Y, 1.0f, 1000, 3, 71, 2, ierr);
  const auto lines = cap.textLines();
  for (const auto& l : lines)
    if (l.rfind(which == 0 ? "     X1 =" : "     Y1 =", 0) == 0) return l.substr(l.size() - 11);
  return "";
}

TEST(Dfqa31, InternalNodeAtTheAreaCentroid) {
  const float Xs[4] = {0, 1, 1, 0}, Ys[4] = {0, 0, 1, 1};
  EXPECT_EQ(internalNodeLine(Xs, Ys, 0), " 0.5000E+00");
  EXPECT_EQ(internalNodeLine(Xs, Ys, 1), " 0.5000E+00");
  // Trapezium: the area centroid (2, 8/9), not the corner mean (2, 1).
  const float Xt[4] = {0, 4, 3, 1}, Yt[4] = {0, 0, 2, 2};
  EXPECT_EQ(internalNodeLine(Xt, Yt, 0), " 0.2000E+01");
  EXPECT_EQ(internalNodeLine(Xt, Yt, 1), " 0.8889E+00");
}

TEST(Dfqa31, ShapeWarningsAndErrors) {
  float D[9], EK[144], ER[36];
  planeStress(1.0f, 0.3f, D);
  int ierr = 9;
  {
    UnitCapture cap(71);
    const float X[4] = {0, 1, 1, 0}, Y[4] = {0, 0, 1, 1};
    DFQA31(EK, ER, D, X, Y, 1.0f, 1000, 3, 71, 0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(cap.textLines().empty());
  }
  {
    UnitCapture cap(71);
    const float X[4] = {0, 4, 4, 0}, Y[4] = {0, 0, 1, 1};
    DFQA31(EK, ER, D, X, Y, 1.0f, 1000, 3, 71, 0, ierr);
    EXPECT_EQ(ierr, 0);
    const std::vector<std::string> warning = {"", " *** WARNING FROM DFTA31 ***",
                                              "     THE SHAPE MAY BE CRITICAL FOR ELEMENT      3"};
    std::vector<std::string> expected = warning;
    expected.insert(expected.end(), warning.begin(), warning.end());  // the two long sides
    EXPECT_EQ(cap.textLines(), expected);
  }
  UnitCapture cap(71);
  const float X[4] = {0, 30, 30, 0}, Y[4] = {0, 0, 1, 1};
  std::fill(EK, EK + 144, 2.0f);
  std::fill(ER, ER + 36, 2.0f);
  DFQA31(EK, ER, D, X, Y, 1.0f, 1000, 3, 71, 0, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(EK[0], 2.0f);
  EXPECT_EQ(ER[0], 2.0f);
  const std::vector<std::string> expected = {"",
                                             " *** ERROR RETURN FROM DFTA31 ***",
                                             "     ERROR FLAG = -1",
                                             "     ELEMENT      3 IN ERROR",
                                             "     THE SHAPE OF THE ELEMENT IS UNACCEPTABLE",
                                             "",
                                             " *** WARNING FROM DFTA31 ***",
                                             "     THE SHAPE MAY BE CRITICAL FOR ELEMENT      3",
                                             "",
                                             " *** ERROR RETURN FROM DFQA31 ***",
                                             "     ERROR FLAG = -1",
                                             "     ELEMENT      3   IN ERROR"};
  EXPECT_EQ(cap.textLines(), expected);
}

TEST(Dfqa31, RigidMotionsAndOptions) {
  float D[9], EK[144], ER[36];
  planeStress(70e3f, 0.33f, D);
  const float X[4] = {0, 3, 3.4f, -0.2f}, Y[4] = {0, 0.3f, 2.2f, 1.9f};
  int ierr = 0;
  DFQA31(EK, ER, D, X, Y, 0.05f, 1000, 3, 71, 0, ierr);
  ASSERT_EQ(ierr, 0);
  double scale = 0;
  for (float v : EK) scale = std::max(scale, (double)std::fabs(v));
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < i; ++j) EXPECT_NEAR(EK[i + 12 * j], EK[j + 12 * i], 2e-6 * scale);
  for (const auto& q : {translation(4, 3, 0), translation(4, 3, 1)})
    for (int i = 0; i < 12; ++i) {
      double r = 0;
      for (int j = 0; j < 12; ++j) r += EK[i + 12 * j] * q[j];
      EXPECT_NEAR(r, 0.0, 1e-5 * scale);
    }
  DFQA31(EK, ER, D, X, Y, 0.05f, 1300, 3, 71, 0, ierr);
  ASSERT_EQ(ierr, 0);
  for (int j = 0; j < 12; ++j) EXPECT_EQ(ER[2 + 3 * j], 0.0f);
}

// ------------------------------------------------------- membrane masses

TEST(Lqua35, CondensedMembraneMassOfRigidMotions) {
  float D[9];
  planeStress(210e3f, 0.3f, D);
  const float TH[4] = {0.02f, 0.02f, 0.02f, 0.02f}, RHO = 7850.0f;
  const float X[4] = {0.1f, 3.1f, 3.6f, -0.2f}, Y[4] = {0, 0.4f, 2.6f, 2.1f};
  float EK[64], A1[32], EM[64], EMO[16];
  int ierr = 0;
  LQUA31(EK, A1, D, X, Y, TH, 1, 2, 2, 71, 0, ierr);
  ASSERT_EQ(ierr, 0);
  LQUA35(EM, EMO, A1, X, Y, TH, RHO, 2, 0, 71, 0, ierr);
  ASSERT_EQ(ierr, 0);
  const double m = RHO * 0.02 * quadArea(X, Y);
  expectSymmetric(EM, 8, 1e-5f * m);
  EXPECT_NEAR(form(EM, 8, translation(4, 2, 0), translation(4, 2, 0)), m, 3e-6 * m);
  EXPECT_NEAR(form(EM, 8, translation(4, 2, 1), translation(4, 2, 1)), m, 3e-6 * m);
  EXPECT_NEAR(form(EM, 8, translation(4, 2, 0), translation(4, 2, 1)), 0.0, 1e-6 * m);
  // A rigid rotation needs no internal modes: its inertia is rho t J.
  const auto q = rotation(4, 2, X, Y);
  EXPECT_NEAR(form(EM, 8, q, q), RHO * 0.02 * quadPolar(X, Y), 1e-5 * m * 10);
  double sumO = 0;
  for (float v : EMO) sumO += v;
  EXPECT_NEAR(sumO, m, 3e-6 * m);
  // Lumped by row sums: diagonal with the same totals.
  LQUA35(EM, EMO, A1, X, Y, TH, RHO, 3, 1, 71, 0, ierr);
  double su = 0;
  for (int k = 0; k < 8; k += 2) su += EM[k + 8 * k];
  EXPECT_NEAR(su, m, 3e-6 * m);
  EXPECT_EQ(EM[1], 0.0f);
}

TEST(Lqua35, RectangleGivesTheBilinearMassAndParallelogramEqualMasses) {
  const float a = 3.0f, b = 2.0f, t = 0.5f, rho = 4.0f;
  const float X[4] = {0, a, a, 0}, Y[4] = {0, 0, b, b}, TH[4] = {t, t, t, t};
  float A1[32] = {}, EM[64], EMO[16];
  int ierr = 0;
  LQUA35(EM, EMO, A1, X, Y, TH, rho, 2, 0, 71, 0, ierr);
  // Consistent mass of the bilinear rectangle, rho t a b / 36 [4 2 1 2; ...]
  // (Cook, Malkus & Plesha, Concepts and Applications of FEA, sec. 11.3).
  const int pattern[4][4] = {{4, 2, 1, 2}, {2, 4, 2, 1}, {1, 2, 4, 2}, {2, 1, 2, 4}};
  for (int k = 0; k < 4; ++k)
    for (int l = 0; l < 4; ++l)
      EXPECT_NEAR(EMO[k + 4 * l], rho * t * a * b / 36 * pattern[k][l], 1e-5) << k << l;
  // Equal nodal masses rho t det0, a quarter of the area of a parallelogram.
  const float Xp[4] = {0, 3, 4, 1}, Yp[4] = {0, 0, 2, 2};
  LQUA35(EM, EMO, A1, Xp, Yp, TH, rho, 99, 2, 71, 0, ierr);
  EXPECT_EQ(ierr, 0) << "the centre lumping needs no Gauss rule";
  for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(EM[k + 8 * k], rho * t * 6.0f / 4);
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(EMO[k + 4 * k], rho * t * 6.0f / 4);
  // Consistent or row-sum lumped masses need a rule of 2, 3 or 4 points.
  UnitCapture cap(71);
  for (int n : {1, 5}) {
    LQUA35(EM, EMO, A1, X, Y, TH, rho, n, 0, 71, 0, ierr);
    EXPECT_EQ(ierr, -2);
    for (float v : EM) EXPECT_EQ(v, 0.0f);
  }
  EXPECT_GE(eltest::findLine(cap.textLines(), " *** ERROR RETURN FROM LQUA35"), 0);
}

TEST(Dfqa35, DrillingMembraneMassOfRigidMotions) {
  float D[9], EK[144], ER[36], EMD[144];
  planeStress(210e3f, 0.3f, D);
  const float t = 0.03f, rho = 7850.0f;
  const float TH[4] = {t, t, t, t};
  int ierr = 0;
  // A square: the centroid is the centre and R the thickness; every
  // sub-triangle has the element's thickness.
  const float Xs[4] = {0, 2, 2, 0}, Ys[4] = {0, 0, 2, 2};
  DFQA31(EK, ER, D, Xs, Ys, t, 1000, 1, 71, 0, ierr);
  DFQA35(EMD, ER, Xs, Ys, TH, rho, 0, 1000, 1, 71, 0, ierr);
  EXPECT_EQ(ierr, 0);
  const double ms = rho * t * 4;
  EXPECT_NEAR(form(EMD, 12, translation(4, 3, 0), translation(4, 3, 0)), ms, 3e-6 * ms);
  // On a general quadrilateral with the two-point-per-edge rule (code 2000)
  // the condensed centre follows any rigid motion, and the rotation's
  // inertia is exact.
  const float X[4] = {0, 3, 3.4f, -0.2f}, Y[4] = {0, 0.3f, 2.2f, 1.9f};
  DFQA31(EK, ER, D, X, Y, t, 2000, 1, 71, 0, ierr);
  DFQA35(EMD, ER, X, Y, TH, rho, 0, 2000, 1, 71, 0, ierr);
  const double m = rho * t * quadArea(X, Y);
  expectSymmetric(EMD, 12, 1e-5f * m);
  EXPECT_NEAR(form(EMD, 12, translation(4, 3, 1), translation(4, 3, 1)), m, 3e-6 * m);
  const auto q = rotation(4, 3, X, Y);
  EXPECT_NEAR(form(EMD, 12, q, q), rho * t * quadPolar(X, Y), 2e-5 * m * 10);
  // Lumped: diagonal, the translational masses keep the element mass.
  DFQA35(EMD, ER, X, Y, TH, rho, 1, 2000, 1, 71, 0, ierr);
  double su = 0;
  for (int c = 0; c < 12; c += 3) su += EMD[c + 12 * c];
  EXPECT_NEAR(su, m, 1e-5 * m);
  EXPECT_EQ(EMD[1], 0.0f);
}

TEST(Qint30, ExactForBilinearValuesAndRefusesElementsThatAreNotConvex) {
  const float X[4] = {0.5f, 3, 3.4f, -0.2f}, Y[4] = {0, 0.3f, 2.2f, 1.9f};
  auto f = [](float x, float y) { return 1.5f - 0.5f * x + 2.0f * y + 0.25f * x * y; };
  float V[4];
  for (int k = 0; k < 4; ++k) V[k] = f(X[k], Y[k]);
  float F = 0;
  int ierr = 9;
  QINT30(F, 1.3f, 0.7f, V, X, Y, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(F, f(1.3f, 0.7f), 1e-5f);
  // Four nodes on the coordinate axes (a square turned by 45 degrees): x y
  // vanishes at every node, so no function c1 + c2 x + c3 y + c4 x y is
  // determined; the bilinear coordinates of the element keep the linear
  // part of the values.
  const float Xk[4] = {1, 0, -1, 0}, Yk[4] = {0, 1, 0, -1};
  for (int k = 0; k < 4; ++k) V[k] = f(Xk[k], Yk[k]);
  QINT30(F, 0.5f, 0.25f, V, Xk, Yk, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(F, 1.5f - 0.25f + 0.5f, 1e-6f);
  // Node 3 reflex and edge 3-4 perpendicular to edge 1-2: neither way
  // gives a value; the drilling membrane mass reports it instead of a
  // thickness without a value.
  const float Xn[4] = {0, 2, 0.5f, 0.5f}, Yn[4] = {0, 0, 0.5f, 2};
  QINT30(F, 0.7f, 0.6f, V, Xn, Yn, ierr);
  EXPECT_EQ(ierr, -1);
  float ER[36] = {}, EMD[144];
  const float TH[4] = {1, 1, 1, 1};
  UnitCapture cap(71);
  DFQA35(EMD, ER, Xn, Yn, TH, 1.0f, 0, 1000, 8, 71, 0, ierr);
  EXPECT_EQ(ierr, -1);
  for (float v : EMD) EXPECT_EQ(v, 0.0f);
  const std::vector<std::string> expected = {"", " *** ERROR RETURN FROM DFQA35",
                                             "     ERROR FLAG = -1   ELEMENT ID =      8",
                                             "     THICKNESS AT THE CENTROID CANNOT BE INTERPOLATED"};
  EXPECT_EQ(cap.textLines(), expected);
}

// Convex elements (0, 0), (2, 0), (3, 1), (3 + e, 2) in units of s (s =
// 1/128, 1, 128) and fields bilinear in the unscaled coordinates u = x / s,
// v = y / s, so bilinear in x and y too. e runs over multiples of 1/2048 up
// to about 0.1, and the coordinates and the coefficients are powers of two,
// so that the nodes and nodal values hold exactly in single precision: the
// only error is QINT30's own. For e > 0 the four nodes fix the field, and
// QINT30 gives its value at the point. For e = 0 the function v (u - 3)
// vanishes at every node, so the nodal values of c1 + c2 u + c3 v + c4 u v
// are those of the linear field c1 + c2 u + (c3 + 3 c4) v, which is then
// the value (the nodes do not tell the two apart; interpolation in the
// element's bilinear coordinates reproduces the linear field). Tolerances:
// where the 4 x 4 system may be solved in single precision (its condition
// number at most 1000, which it passes near e = 0.049) 1000 FLT_EPSILON
// times the largest nodal value, the rounding that condition number can
// amplify; for e below 1/32, where the value is formed in double precision
// and rounded once, one unit in the last place of the largest nodal value.
TEST(Qint30, BilinearFieldsOnElementsNearTheDegeneratePlacement) {
  struct Field {
    const char* name;
    double c1, c2, c3, c4;  // c1 + c2 u + c3 v + c4 u v
  };
  const Field fields[] = {{"1/64 + u v / 1024", 1.0 / 64, 0, 0, 1.0 / 1024},
                          {"1 + u + v", 1, 1, 1, 0},
                          {"1/2 - u/4 + v/8 + u v / 16", 0.5, -0.25, 0.125, 0.0625}};
  for (double scale : {1.0 / 128, 1.0, 128.0}) {
    for (const Field& f : fields) {
      auto field = [&](double u, double v) { return f.c1 + f.c2 * u + f.c3 * v + f.c4 * u * v; };
      for (int i = 0; i <= 204; ++i) {
        const double e = i / 2048.0;
        const double lu[4] = {0, 2, 3, 3 + e}, lv[4] = {0, 0, 1, 2};
        float X[4], Y[4], V[4];
        float most = 0.0f;
        for (int k = 0; k < 4; ++k) {
          X[k] = static_cast<float>(scale * lu[k]);
          Y[k] = static_cast<float>(scale * lv[k]);
          V[k] = static_cast<float>(field(lu[k], lv[k]));
          ASSERT_EQ(static_cast<double>(V[k]), field(lu[k], lv[k]));
          most = std::max(most, std::fabs(V[k]));
        }
        // The element's centre (natural coordinates 0, 0) and its centroid.
        float xc, yc, area;
        quadAreaCentroid(X, Y, area, xc, yc);
        const float points[2][2] = {{(X[0] + X[1] + X[2] + X[3]) / 4, (Y[0] + Y[1] + Y[2] + Y[3]) / 4}, {xc, yc}};
        for (const auto& pt : points) {
          const double u = pt[0] / scale, v = pt[1] / scale;
          const double expected = e == 0.0 ? f.c1 + f.c2 * u + (f.c3 + 3 * f.c4) * v : field(u, v);
          const double tol = (e < 1.0 / 32 ? 1.0 : 1000.0) * FLT_EPSILON * most;
          float F = 0.0f;
          int ierr = 9;
          QINT30(F, pt[0], pt[1], V, X, Y, ierr);
          SCOPED_TRACE(testing::Message() << f.name << " scale " << scale << " e " << e << " at " << u << ", " << v);
          ASSERT_EQ(ierr, 0);
          EXPECT_NEAR(F, expected, tol);
        }
      }
    }
  }
}

// Values that are not bilinear in x and y on an element near the degenerate
// placement: the bilinear function through them runs far outside their
// range inside the element (its x y coefficient grows as 1/e), and QINT30
// keeps the value interpolated in the element's bilinear coordinates. At
// the element's centre (natural coordinates 0, 0: the mean of the corners,
// which e a power of two keeps exact) that value is the mean of the nodal
// values, formed in double precision and rounded once; uniform values stay
// exact.
TEST(Qint30, ValuesNotBilinearNearTheDegeneratePlacementKeepTheIsoparametricValue) {
  const float values[][4] = {{1, 1, 1, 2}, {1, 2, 3, 4}, {0.02f, 0.025f, 0.02f, 0.02f}};
  for (double e : {0.0, 0x1p-20, 0x1p-10, 0x1p-7, 0x1p-5, 3 * 0x1p-6}) {
    const float X[4] = {0, 2, 3, static_cast<float>(3 + e)}, Y[4] = {0, 0, 1, 2};
    const float xm = (X[0] + X[1] + X[2] + X[3]) / 4, ym = (Y[0] + Y[1] + Y[2] + Y[3]) / 4;
    ASSERT_EQ(xm, (8 + e) / 4);
    for (const auto& V : values) {
      SCOPED_TRACE(testing::Message() << "e " << e << " V4 " << V[3]);
      const double mean = (static_cast<double>(V[0]) + V[1] + V[2] + V[3]) / 4;
      float F = 0.0f;
      int ierr = 9;
      QINT30(F, xm, ym, V, X, Y, ierr);
      EXPECT_EQ(ierr, 0);
      EXPECT_NEAR(F, mean, FLT_EPSILON * mean);
    }
    const float uniform[4] = {0.0125f, 0.0125f, 0.0125f, 0.0125f};
    float xc, yc, area;
    quadAreaCentroid(X, Y, area, xc, yc);
    float F = 0.0f;
    int ierr = 9;
    QINT30(F, xc, yc, uniform, X, Y, ierr);
    EXPECT_EQ(F, 0.0125f);
  }
}

// Convex elements whose edge 3-4 is (nearly) perpendicular to edge 1-2:
// local corners (0, 0), (2, 0), (3, 1), (3 + d, 2); for d = 0 the function
// y (x - 3) vanishes at all four nodes. Placed in space
// along the axes and turned three ways, brought into their plane (where
// rounding leaves d of a few 1e-7), steel plate of 0.02 m with a uniform
// and a linear thickness field: the thickness at the centroid is exact,
// and the drilling membrane mass of a rigid translation is rho times the
// integral of the thickness, rho A t(centroid) for a linear field (392.5 kg
// for the uniform one at d = 0). d = 0.05 keeps the function of x and y.
TEST(Dfqa35, ConvexElementsWithEdgeThreeFourPerpendicularToEdgeOneTwo) {
  float D[9];
  planeStress(210e9f, 0.3f, D);
  const float rho = 7850.0f;
  struct Placement {
    double e1[3], e2[3];
  };
  const double c = std::cos(0.7), s = std::sin(0.7);
  const Placement placements[] = {
      {{1, 0, 0}, {0, 1, 0}},
      {{0.36, 0.48, 0.8}, {-0.8, 0.6, 0.0}},
      {{c, s, 0}, {0, 0, 1}},
      {{0.0, c, -s}, {-1.0, 0.0, 0.0}},
  };
  struct Field {
    const char* name;
    double t0, gx, gy;  // t = t0 + gx x + gy y in the element's plane
  };
  const Field fields[] = {{"uniform", 0.02, 0, 0}, {"linear", 0.02, 0.004, -0.003}};
  for (double d : {0.0, 1e-3, 0.05}) {
    const double lx[4] = {0, 2, 3, 3 + d}, ly[4] = {0, 0, 1, 2};
    // Area and centroid of the polygon in double precision.
    double A = 0, cx = 0, cy = 0;
    for (int k = 0; k < 4; ++k) {
      const int l = (k + 1) % 4;
      const double cr = lx[k] * ly[l] - lx[l] * ly[k];
      A += cr / 2, cx += (lx[k] + lx[l]) * cr, cy += (ly[k] + ly[l]) * cr;
    }
    cx /= 6 * A, cy /= 6 * A;
    for (const Placement& p : placements) {
      for (const Field& f : fields) {
        SCOPED_TRACE(testing::Message() << "d=" << d << " e1=" << p.e1[0] << "," << p.e1[1] << "," << p.e1[2]
                                        << " " << f.name);
        float X[4], Y[4], Z[4], TH[4], T[576];
        for (int k = 0; k < 4; ++k) {
          X[k] = static_cast<float>(5.0 + lx[k] * p.e1[0] + ly[k] * p.e2[0]);
          Y[k] = static_cast<float>(-2.0 + lx[k] * p.e1[1] + ly[k] * p.e2[1]);
          Z[k] = static_cast<float>(1.0 + lx[k] * p.e1[2] + ly[k] * p.e2[2]);
          TH[k] = static_cast<float>(f.t0 + f.gx * lx[k] + f.gy * ly[k]);
        }
        int ierr = 9;
        COPL80(4, X, Y, Z, 24, T, 71, 0, ierr);
        ASSERT_EQ(ierr, 0);
        const double tc = f.t0 + f.gx * cx + f.gy * cy;
        float xc, yc, area, R = 0;
        quadAreaCentroid(X, Y, area, xc, yc);
        QINT30(R, xc, yc, TH, X, Y, ierr);
        ASSERT_EQ(ierr, 0);
        EXPECT_NEAR(R, tc, 1e-5 * tc);  // d = 0.05 is near the conditioning limit: about 1e3 roundings
        float EK[144], ER[36], EMD[144];
        DFQA31(EK, ER, D, X, Y, static_cast<float>(f.t0), 1000, 1, 71, 0, ierr);
        ASSERT_EQ(ierr, 0);
        DFQA35(EMD, ER, X, Y, TH, rho, 0, 1000, 1, 71, 0, ierr);
        ASSERT_EQ(ierr, 0);
        const double m = rho * A * tc;
        if (d == 0.0 && f.gx == 0.0) {
          EXPECT_NEAR(m, 392.5, 1e-9);
        }
        EXPECT_NEAR(form(EMD, 12, translation(4, 3, 0), translation(4, 3, 0)), m, 1e-5 * m);
        EXPECT_NEAR(form(EMD, 12, translation(4, 3, 1), translation(4, 3, 1)), m, 1e-5 * m);
      }
    }
  }
}

}  // namespace
