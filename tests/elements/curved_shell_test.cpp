// Curved and layered shells: element-matrix transformation, curved-shell
// geometry, and the six- and eight-node shell masses against the solid
// values of flat plates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "elements/element_checks.h"
#include "elements/elements.h"

namespace {

using eltest::at6;
using eltest::Mat6;
using haldutest::UnitCapture;

constexpr float kXiQuad[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr float kEtaQuad[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

// ------------------------------------------------------------------ ESTR80

TEST(Estr80, IdentityAndRotationOfTheRotationalFreedoms) {
  const int nnod = 2, n = 12;
  std::vector<float> X(n * n), XW(n * n, 0.0f);
  for (int k = 0; k < n * n; ++k) X[k] = 0.25f * (k % 17) - 1.0f;
  float T[2 * 9];
  for (int K = 0; K < nnod; ++K)
    for (int c = 0; c < 9; ++c) T[K + nnod * c] = (c == 0 || c == 4 || c == 8) ? 1.0f : 0.0f;
  int ierr = 7;
  auto X0 = X;
  ESTR80(X.data(), XW.data(), T, 1, nnod, n, n, 1, 71, 0, ierr);
  EXPECT_EQ(ierr, 7) << "success leaves the status";
  EXPECT_EQ(X, X0);
  EXPECT_EQ(XW, X0);
  std::vector<float> five(5 * n), W5(5 * n);
  for (int k = 0; k < 5 * n; ++k) five[k] = static_cast<float>(k);
  ESTR80(five.data(), W5.data(), T, 1, nnod, 5, n, 2, 71, 0, ierr);
  EXPECT_EQ(W5, five);
  std::fill(XW.begin(), XW.end(), 0.0f);
  ESTR80(X.data(), XW.data(), T, 1, nnod, n, 5, 3, 71, 0, ierr);
  for (int k = 0; k < n * 5; ++k) EXPECT_EQ(XW[k], X0[k]);

  // One node, the unit matrix and the 90-degree rotation about z.
  float I6[36] = {}, B[36] = {};
  for (int k = 0; k < 6; ++k) I6[k + 6 * k] = 1.0f;
  const float rot[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};  // t_1 row by row
  ESTR80(I6, B, rot, 1, 1, 6, 6, 1, 71, 0, ierr);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_EQ(I6[i + 6 * j], i == j ? 1.0f : 0.0f);
  const float rows[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(B[(3 + i) + 6 * (3 + j)], rows[i][j]);
}

TEST(Estr80, FailedSizeChecksTouchNothing) {
  float X[84], XW[84], T[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int k = 0; k < 84; ++k) X[k] = 1.0f, XW[k] = 2.0f;
  struct Case { int nrow, ncol, itra, status; };
  for (const Case& c : {Case{6, 7, 3, -3}, Case{6, 6, 2, -2}, Case{6, 6, 0, -4}, Case{6, 6, 4, -4},
                        Case{6, 5, 1, -1}}) {
    UnitCapture cap(71);
    int ierr = 0;
    ESTR80(X, XW, T, 9, 1, c.nrow, c.ncol, c.itra, 71, -1, ierr);
    EXPECT_EQ(ierr, c.status);
    EXPECT_TRUE(cap.textLines().empty());
    for (int k = 0; k < 84; ++k) EXPECT_TRUE(X[k] == 1.0f && XW[k] == 2.0f);
  }
  UnitCapture cap(71);
  int ierr = 0;
  ESTR80(X, XW, T, 9, 1, 6, 7, 3, 71, 0, ierr);
  const std::vector<std::string> expected = {"", " *** ERROR RETURN FROM ESTR80",
                                             "     ERROR FLAG =   -3",
                                             "     WITH INPUT PARAMETERS: ",
                                             "   ISE =    9   NNOD  =  1",
                                             "     NROW  =  6   NCOL   =  7   ITRA  =  3"};
  EXPECT_EQ(cap.textLines(), expected);
  int ok = 5;
  ESTR80(X, XW, T, 9, 0, 0, 0, 1, 71, 0, ok);
  EXPECT_EQ(ok, 5);
}

// --------------------------------------------------------- curved geometry

struct Shell8 {
  float X[8], Y[8], Z[8], TH[8];
};

// A flat a x b rectangle in the x-y plane, corners at (0, 0) and (a, b).
Shell8 flatRectangle(float a, float b, float t) {
  Shell8 s;
  for (int k = 0; k < 8; ++k) {
    s.X[k] = a * (kXiQuad[k] + 1) / 2, s.Y[k] = b * (kEtaQuad[k] + 1) / 2, s.Z[k] = 0.0f;
    s.TH[k] = t;
  }
  return s;
}

TEST(CurvedGeometry, FlatSquareAxesAndJacobian) {
  const Shell8 s = flatRectangle(2, 2, 0.1f);
  float EM[1600], EML[40], VDIR[72];
  int ierr = 9;
  SCQS35(EM, EML, s.X, s.Y, s.Z, s.TH, 1, 1, 1.0f, 2, 2, VDIR, 0, 0, 71, 0, ierr);
  ASSERT_EQ(ierr, 0);
  const float unit[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int k = 0; k < 8; ++k)
    for (int c = 0; c < 9; ++c) EXPECT_NEAR(VDIR[k + 8 * c], unit[c], 1e-7) << k << "," << c;
  {
    // Global z is the normal: LNCS30 takes x instead and says so on unit 6.
    UnitCapture cap(6);
    SCQS35(EM, EML, s.X, s.Y, s.Z, s.TH, 1, 1, 1.0f, 2, 2, VDIR, 3, 0, 71, 0, ierr);
    EXPECT_EQ(ierr, 0);
    for (int k = 0; k < 8; ++k)
      for (int c = 0; c < 9; ++c) EXPECT_NEAR(VDIR[k + 8 * c], unit[c], 1e-7);
    const auto lines = cap.textLines();
    ASSERT_EQ(lines.size(), 8u * 6);
    EXPECT_EQ(lines[3], " *** ERROR RETURN FROM LNCS30 ***");
    EXPECT_EQ(lines[5], "     ERROR FLAG=  3");
  }
  float V[9] = {0, 0, 0, 0, 0, 0, 0, 0, 1};
  int st = 0;
  LNCS30(V, 1, 0, st);
  EXPECT_EQ(st, 0);
  const float v12[6] = {1, 0, 0, 0, 1, 0};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(V[c], v12[c]);

  // Jacobian at the centre of the square of side 2 with TH 0.1: the natural
  // coordinates run over the side, the thickness coordinate over TH/2.
  float N[8], d1[8], d2[8];
  QSHF30(d1, d2, N, 0, 0, kXiQuad, kEtaQuad);
  float AJ[9], AJI[9], DET = 0;
  st = 0;
  JACO30(AJ, AJI, DET, d1, d2, N, s.X, s.Y, s.Z, s.TH, VDIR, 0.0f, 1, 8, 71, 0, st);
  EXPECT_EQ(st, 0);
  const float aj[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0.05f}, aji[9] = {1, 0, 0, 0, 1, 0, 0, 0, 20};
  for (int k = 0; k < 9; ++k) {
    EXPECT_NEAR(AJ[k], aj[k], 1e-7);
    EXPECT_NEAR(AJI[k], aji[k], 2e-6);
  }
  EXPECT_FLOAT_EQ(DET, 0.05f);
}

TEST(CurvedGeometry, ShapeFunctionsAndDegenerateElements) {
  for (int k = 0; k < 8; ++k) {
    float N[8], d1[8], d2[8];
    QSHF30(d1, d2, N, kXiQuad[k], kEtaQuad[k], kXiQuad, kEtaQuad);
    for (int l = 0; l < 8; ++l) EXPECT_EQ(N[l], l == k ? 1.0f : 0.0f);
  }
  float N[8], d1[8], d2[8], s = 0, sd = 0;
  QSHF30(d1, d2, N, 0.3f, -0.7f, kXiQuad, kEtaQuad);
  for (int l = 0; l < 8; ++l) s += N[l], sd += d1[l];
  EXPECT_NEAR(s, 1.0f, 1e-6);
  EXPECT_NEAR(sd, 0.0f, 1e-6);

  // All nodes at one point: no normal.
  float P[8] = {}, VDIR[72];
  QSHF30(d1, d2, N, -1, -1, kXiQuad, kEtaQuad);
  int ierr = 0;
  RCOS30(P, P, P, d1, d2, N, VDIR, 3, 1, 8, 0, 71, -1, ierr);
  EXPECT_EQ(ierr, -1);

  // Midside node at a quarter (A/B = 1/3), a fifth and three tenths of the
  // first edge; the quadrilateral rejects 1/3 itself, the triangle keeps it.
  for (auto [at, quad, tri] : {std::tuple{0.25f, -1, 0}, {0.2f, -1, -1}, {0.3f, 0, 0}}) {
    Shell8 q = flatRectangle(1, 1, 0.1f);
    q.X[1] = at;
    int st = 0;
    QMID30(q.X, q.Y, q.Z, st);
    EXPECT_EQ(st, quad) << at;
    const float tx[6] = {0, 1, 0, at, 0.5f, 0}, ty[6] = {0, 0, 1, 0, 0.5f, 0.5f}, tz[6] = {};
    st = 0;
    TMID30(tx, ty, tz, st);
    EXPECT_EQ(st, tri) << at;
  }
}

// ------------------------------------------------------------ shell masses

double sumDirection(const float* EM, int nnod, int d) {
  const int n = 5 * nnod;
  double s = 0;
  for (int k = 0; k < nnod; ++k)
    for (int l = 0; l < nnod; ++l) s += EM[(5 * k + d - 1) + n * (5 * l + d - 1)];
  return s;
}

TEST(Scqs35, FlatRectangleMassForEveryRule) {
  const float a = 3, b = 2, t = 0.1f, rho = 7.0f;
  const Shell8 s = flatRectangle(a, b, t);
  const double m = rho * a * b * t;
  std::vector<float> EM(1600), ref(1600);
  float EML[40], VDIR[72];
  int ierr = 0;
  for (int n1 = 1; n1 <= 4; ++n1)
    for (int n2 = 1; n2 <= 4; ++n2) {
      SCQS35(EM.data(), EML, s.X, s.Y, s.Z, s.TH, 1, 1, rho, n1, n2, VDIR, 0, 0, 71, 0, ierr);
      ASSERT_EQ(ierr, 0);
      for (int d = 1; d <= 3; ++d) EXPECT_NEAR(sumDirection(EM.data(), 8, d), m, 3e-6 * m) << n1 << n2;
      if (n1 == 3 && n2 == 3) ref = EM;
    }
  SCQS35(EM.data(), EML, s.X, s.Y, s.Z, s.TH, 1, 1, rho, 4, 4, VDIR, 0, 0, 71, 0, ierr);
  for (int k = 0; k < 1600; ++k) EXPECT_NEAR(EM[k], ref[k], 1e-6 * m);
  // Lumped diagonal: same consistent matrix, translations keep the mass.
  SCQS35(ref.data(), EML, s.X, s.Y, s.Z, s.TH, 1, 1, rho, 4, 4, VDIR, 0, 1, 71, 0, ierr);
  EXPECT_EQ(ref, EM);
  double lumped = 0;
  for (int k = 0; k < 8; ++k) {
    EXPECT_GT(EML[5 * k], 0.0f);
    lumped += EML[5 * k];
  }
  EXPECT_NEAR(lumped, m, 3e-6 * m);
  // No points: zero matrix, status 0.
  SCQS35(EM.data(), EML, s.X, s.Y, s.Z, s.TH, 1, 1, rho, 0, 3, VDIR, 0, 0, 71, 0, ierr);
  EXPECT_EQ(ierr, 0);
  for (float v : EM) EXPECT_EQ(v, 0.0f);
}

TEST(Scqs35, VaryingThicknessAndCurvedPanel) {
  const float a = 3, b = 2, t = 0.1f, rho = 7.0f;
  Shell8 s = flatRectangle(a, b, t);
  s.TH[0] = 1.01f * t;
  std::vector<float> EM(1600);
  float EML[40], VDIR[72];
  int ierr = 0;
  SCQS35(EM.data(), EML, s.X, s.Y, s.Z, s.TH, 1, 1, rho, 4, 4, VDIR, 0, 0, 71, 0, ierr);
  ASSERT_EQ(ierr, 0);
  // The serendipity corner function integrates to -A/12 (Zienkiewicz &
  // Taylor, consistent loads of the eight-node element), so the volume of
  // the thickness field is a b t (1 - 0.01/12).
  const double volume = a * b * t * (1.0 - 0.01 / 12.0);
  EXPECT_NEAR(sumDirection(EM.data(), 8, 1), rho * volume, 3e-6 * rho * volume);

  // A cylindrical panel of radius 5 over 40 degrees: symmetric, and the
  // translations do not couple with the rotations.
  Shell8 c;
  for (int k = 0; k < 8; ++k) {
    const float phi = 0.35f * kXiQuad[k];
    c.X[k] = 5 * std::sin(phi), c.Z[k] = 5 * std::cos(phi), c.Y[k] = 1.5f * kEtaQuad[k], c.TH[k] = 0.2f;
  }
  SCQS35(EM.data(), EML, c.X, c.Y, c.Z, c.TH, 1, 1, rho, 4, 4, VDIR, 0, 0, 71, 0, ierr);
  ASSERT_EQ(ierr, 0);
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 40; ++j) {
      EXPECT_EQ(EM[i + 40 * j], EM[j + 40 * i]);
      if ((i % 5 < 3) != (j % 5 < 3)) { EXPECT_EQ(EM[i + 40 * j], 0.0f); }
    }
}

TEST(Scqs35, ShapeRuleAndNormalFailures) {
  Shell8 s = flatRectangle(2, 1, 0.1f);
  std::vector<float> EM(1600);
  float EML[40], VDIR[72];
  int ierr = 0;
  {
    Shell8 bad = s;
    bad.X[1] = bad.X[0];  // node 2 on node 1
    UnitCapture cap(71);
    SCQS35(EM.data(), EML, bad.X, bad.Y, bad.Z, bad.TH, 12, 3, 1.0f, 2, 2, VDIR, 0, 0, 71, 0, ierr);
    EXPECT_EQ(ierr, -1);
    const std::vector<std::string> expected = {
        "",
        " *** ERROR *** BAD ELEMENT SHAPE",
        "     THE DISTANCE BETWEEN TWO NODES IS LESS THAN 1.E-6",
        "     OR THE DISTANCES FROM A MIDSIDE NODE TO THE CORNER NODES, A AND B,",
        "     DO NOT FULFILL 1/3 < A/B < 3.",
        "", "", "",
        " *** ERROR RETURN FROM SCQS35 ***",
        "",
        "     ERROR FLAG = -1",
        "",
        "     ELEMENT    12, LAYER NO. 3   IN ERROR",
        "",
        " LEAVING SCQS35 FOR ELEMENT    12, LAYER NO. 3"};
    EXPECT_EQ(cap.textLines(), expected);
  }
  {
    // More than four points in a direction: not in the table.
    UnitCapture cap(71);
    SCQS35(EM.data(), EML, s.X, s.Y, s.Z, s.TH, 12, 3, 1.0f, 5, 2, VDIR, 0, 0, 71, 0, ierr);
    EXPECT_EQ(ierr, -1);
    const auto lines = cap.textLines();
    EXPECT_EQ(lines[1], "     ILLEGAL NUMBER OF INTEGRATION POINTS:    5    2");
    EXPECT_EQ(lines[5], " *** ERROR RETURN FROM SCQS35 ***");
  }
  // All nodes on a straight line, spaced so that the midside check passes:
  // the normal fails.
  Shell8 line = s;
  const float lx[8] = {0, 1, 2, 3, 4, 5, 6, 3.5f};
  for (int k = 0; k < 8; ++k) line.X[k] = lx[k], line.Y[k] = 0.0f;
  SCQS35(EM.data(), EML, line.X, line.Y, line.Z, line.TH, 12, 3, 1.0f, 2, 2, VDIR, 0, 0, 71, -1, ierr);
  EXPECT_EQ(ierr, -1);
}

// The Jacobian of the curved shell judges its determinant for the
// element's own size: square plates of side s and thickness s/10 from 1 mm
// to 1 km (in metres; below 2.2 cm the determinant lies below the absolute
// threshold) give the mass rho s^2 s/10; a plate of no thickness fails at
// every size.
TEST(Scqs35, PlatesOfAnySizeAndPlatesWithoutThickness) {
  for (double side : {1e-3, 0.02, 1.0, 1e3}) {
    SCOPED_TRACE(side);
    const float a = static_cast<float>(side);
    const Shell8 s = flatRectangle(a, a, 0.1f * a);
    std::vector<float> EM(1600);
    float EML[40], VDIR[72];
    int ierr = 9;
    SCQS35(EM.data(), EML, s.X, s.Y, s.Z, s.TH, 1, 1, 2.0f, 2, 2, VDIR, 0, 0, 71, -1, ierr);
    ASSERT_EQ(ierr, 0);
    const double m = 2.0 * side * side * 0.1 * side;
    EXPECT_NEAR(sumDirection(EM.data(), 8, 1), m, 3e-6 * m);
    Shell8 flat = s;
    for (float& t : flat.TH) t = 0.0f;
    SCQS35(EM.data(), EML, flat.X, flat.Y, flat.Z, flat.TH, 1, 1, 2.0f, 2, 2, VDIR, 0, 0, 71, -1, ierr);
    EXPECT_LT(ierr, 0);
  }
}

struct Shell6 {
  float X[6], Y[6], Z[6], TH[6];
};

Shell6 flatTriangle(const float* cx, const float* cy, float t) {
  Shell6 s;
  const int mids[3][2] = {{0, 1}, {1, 2}, {2, 0}};
  for (int k = 0; k < 3; ++k) s.X[k] = cx[k], s.Y[k] = cy[k];
  for (int m = 0; m < 3; ++m) {
    s.X[3 + m] = (cx[mids[m][0]] + cx[mids[m][1]]) / 2;
    s.Y[3 + m] = (cy[mids[m][0]] + cy[mids[m][1]]) / 2;
  }
  for (int k = 0; k < 6; ++k) s.Z[k] = 0.0f, s.TH[k] = t;
  return s;
}

TEST(Scts35, FlatTriangleMassForEveryOrder) {
  const float cx[3] = {0, 2, 0.5f}, cy[3] = {0, 0.3f, 1.6f};
  const Shell6 s = flatTriangle(cx, cy, 0.05f);
  const double A = 0.5 * ((cx[1] - cx[0]) * (cy[2] - cy[0]) - (cx[2] - cx[0]) * (cy[1] - cy[0]));
  const double m = 3.0 * A * 0.05;
  float EM[900], EML[30], VDIR[54];
  const int points[10] = {0, 1, 3, 3, 4, 6, 6, 6, 7, 7};
  for (int order = 1; order <= 9; ++order) {
    int ngp = order, ierr = 9;
    SCTS35(EM, EML, s.X, s.Y, s.Z, s.TH, 1, 1, 3.0f, ngp, VDIR, 0, 0, 71, 0, ierr);
    ASSERT_EQ(ierr, 0) << order;
    EXPECT_EQ(ngp, points[order]);
    EXPECT_NEAR(sumDirection(EM, 6, 3), m, 3e-6 * m) << order;
  }
  // Order 10 has points but no weights and orders above it no table:
  // refused; an order below 1 integrates nothing.
  for (int order : {10, 11}) {
    UnitCapture cap(71);
    int ngp = order, ierr = 0;
    SCTS35(EM, EML, s.X, s.Y, s.Z, s.TH, 4, 1, 3.0f, ngp, VDIR, 0, 0, 71, 0, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(ngp, order);
    const auto lines = cap.textLines();
    EXPECT_GE(eltest::findLine(lines, " *** ERROR RETURN FROM SCTS35 ***"), 0);
  }
  int ngp = 0, ierr = 5;
  SCTS35(EM, EML, s.X, s.Y, s.Z, s.TH, 4, 1, 3.0f, ngp, VDIR, 0, 0, 71, 0, ierr);
  EXPECT_EQ(ierr, 0);
  for (float v : EM) EXPECT_EQ(v, 0.0f);
  // A midside node on a corner: the error block alone.
  Shell6 bad = s;
  bad.X[3] = bad.X[0], bad.Y[3] = bad.Y[0];
  UnitCapture cap(71);
  ngp = 7;
  SCTS35(EM, EML, bad.X, bad.Y, bad.Z, bad.TH, 4, 2, 3.0f, ngp, VDIR, 0, 0, 71, 0, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(cap.textLines()[3], " *** ERROR RETURN FROM SCTS35 ***");
}

TEST(Trpt30, RulesAndTheirPointCounts) {
  float L1[7], L2[7], W[7];
  int ngp = 7, ierr = 0;
  TRPT30(ngp, L1, L2, W, ierr);
  EXPECT_EQ(ngp, 6);
  EXPECT_EQ(ierr, 0);
  // Order 7 integrates degree 4; over the unit triangle int L1^a L2^b =
  // a! b! / (a + b + 2)!.
  double s = 0, s4 = 0;
  for (int k = 0; k < ngp; ++k) s += W[k], s4 += W[k] * L1[k] * L1[k] * L2[k] * L2[k];
  EXPECT_NEAR(s, 0.5, 1e-7);
  EXPECT_NEAR(s4, 4.0 / 720, 1e-8);
  ngp = 12;
  TRPT30(ngp, L1, L2, W, ierr);
  EXPECT_EQ(ierr, 2);
  EXPECT_EQ(ngp, 12);
  EXPECT_FLOAT_EQ(W[0], 0.5f);
}

// -------------------------------------------- rigid body in any orientation

// Expands a five-freedom matrix to six per node with a zero sixth freedom.
std::vector<float> expand(const float* EM, int nnod) {
  const int n5 = 5 * nnod, n6 = 6 * nnod;
  std::vector<float> E(n6 * n6, 0.0f);
  for (int i = 0; i < n5; ++i)
    for (int j = 0; j < n5; ++j) E[(i / 5 * 6 + i % 5) + n6 * (j / 5 * 6 + j % 5)] = EM[i + n5 * j];
  return E;
}

// Places local plane points into 3-D: origin o, in-plane unit axes e1, e2.
void place(const float* lx, const float* ly, int n, const double* o, const double* e1,
           const double* e2, float* X, float* Y, float* Z) {
  for (int k = 0; k < n; ++k) {
    X[k] = o[0] + lx[k] * e1[0] + ly[k] * e2[0];
    Y[k] = o[1] + lx[k] * e1[1] + ly[k] * e2[1];
    Z[k] = o[2] + lx[k] * e1[2] + ly[k] * e2[2];
  }
}

// Solid value of a plate: the thin-plate mass plus rho A t^3/12 (I - n n^T).
Mat6 plateSolid(const float* X, const float* Y, const float* Z, const int* corners, int nc,
                double rho, double t, const double* n) {
  std::vector<double> P(3 * nc);
  for (int c = 0; c < nc; ++c) P[3 * c] = X[corners[c]], P[3 * c + 1] = Y[corners[c]], P[3 * c + 2] = Z[corners[c]];
  Mat6 E = eltest::planarBodyMass(P.data(), nc, rho * t);
  const double A = at6(E, 1, 1) / (rho * t);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) at6(E, 4 + i, 4 + j) += rho * A * t * t * t / 12 * ((i == j) - n[i] * n[j]);
  return E;
}

TEST(CurvedShells, RigidBodyMassOfFlatPlatesInAnyOrientation) {
  const double o[3] = {1.5, -2.0, 7.0};
  const double e1[3] = {0.6, 0.0, 0.8}, e2[3] = {-0.48, 0.6, 0.36};  // orthonormal
  const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                       e1[0] * e2[1] - e1[1] * e2[0]};
  const double rho = 7850, t = 0.25;
  {
    const float a = 3, b = 2;
    float lx[8], ly[8];
    for (int k = 0; k < 8; ++k) lx[k] = a * (kXiQuad[k] + 1) / 2 + 0.3f * ((kEtaQuad[k] + 1) / 2), ly[k] = b * (kEtaQuad[k] + 1) / 2;
    Shell8 s;
    place(lx, ly, 8, o, e1, e2, s.X, s.Y, s.Z);
    for (float& v : s.TH) v = t;
    std::vector<float> EM(1600);
    float EML[40], VDIR[72];
    int ierr = 0;
    SCQS35(EM.data(), EML, s.X, s.Y, s.Z, s.TH, 1, 1, rho, 4, 4, VDIR, 0, 0, 71, 0, ierr);
    ASSERT_EQ(ierr, 0);
    auto E48 = expand(EM.data(), 8);
    std::vector<float> W(48 * 48);
    ESTR80(E48.data(), W.data(), VDIR, 1, 8, 48, 48, 1, 71, 0, ierr);
    const double x[8] = {s.X[0], s.X[1], s.X[2], s.X[3], s.X[4], s.X[5], s.X[6], s.X[7]};
    const double y[8] = {s.Y[0], s.Y[1], s.Y[2], s.Y[3], s.Y[4], s.Y[5], s.Y[6], s.Y[7]};
    const double z[8] = {s.Z[0], s.Z[1], s.Z[2], s.Z[3], s.Z[4], s.Z[5], s.Z[6], s.Z[7]};
    const int corners[4] = {0, 2, 4, 6};
    eltest::expectMat6Near(eltest::rigidBodyMass(8, 6, x, y, z, E48.data(), 48),
                           plateSolid(s.X, s.Y, s.Z, corners, 4, rho, t, n), 3e-5);
  }
  {
    const float cx[3] = {0, 2.5f, 0.7f}, cy[3] = {0, 0.4f, 1.9f};
    const Shell6 local = flatTriangle(cx, cy, t);
    Shell6 s = local;
    place(local.X, local.Y, 6, o, e1, e2, s.X, s.Y, s.Z);
    float EM[900], EML[30], VDIR[54];
    int ngp = 7, ierr = 0;
    SCTS35(EM, EML, s.X, s.Y, s.Z, s.TH, 1, 1, rho, ngp, VDIR, 0, 0, 71, 0, ierr);
    ASSERT_EQ(ierr, 0);
    auto E36 = expand(EM, 6);
    std::vector<float> W(36 * 36);
    ESTR80(E36.data(), W.data(), VDIR, 1, 6, 36, 36, 1, 71, 0, ierr);
    double x[6], y[6], z[6];
    for (int k = 0; k < 6; ++k) x[k] = s.X[k], y[k] = s.Y[k], z[k] = s.Z[k];
    const int corners[3] = {0, 1, 2};
    eltest::expectMat6Near(eltest::rigidBodyMass(6, 6, x, y, z, E36.data(), 36),
                           plateSolid(s.X, s.Y, s.Z, corners, 3, rho, t, n), 3e-5);
  }
}

}  // namespace
