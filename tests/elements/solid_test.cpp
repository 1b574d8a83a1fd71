// Solid element masses: tetrahedra, prisms and hexahedra against their
// closed-form consistent masses and the exact rigid-body mass of the solid.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "elements/element_checks.h"
#include "elements/elements.h"

namespace {

using eltest::at6;
using eltest::Mat6;
using haldutest::UnitCapture;
using Tets = std::vector<std::array<double, 12>>;
using Point = std::array<double, 3>;

float at(const float* M, int n, int i, int j) { return M[(i - 1) + n * (j - 1)]; }

// The full 3n x 3n matrix of a packed node-block array.
std::vector<float> unpack(const float* packed, int n) {
  std::vector<float> M(9 * n * n, 0.0f);
  int b = 0;
  for (int k = 0; k < n; ++k)
    for (int l = k; l < n; ++l, ++b)
      for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
          const float v = packed[9 * b + r + 3 * c];
          M[(3 * k + r) + 3 * n * (3 * l + c)] = v;
          M[(3 * l + c) + 3 * n * (3 * k + r)] = v;
        }
  return M;
}

double directionSum(const float* M, int n, int d) {
  double s = 0;
  for (int k = 0; k < n; ++k)
    for (int l = 0; l < n; ++l) s += M[(3 * k + d) + 3 * n * (3 * l + d)];
  return s;
}

Mat6 projection(const std::vector<Point>& P, const float* M) {
  const int n = static_cast<int>(P.size());
  std::vector<double> x(n), y(n), z(n);
  for (int k = 0; k < n; ++k) x[k] = P[k][0], y[k] = P[k][1], z[k] = P[k][2];
  return eltest::rigidBodyMass(n, 3, x.data(), y.data(), z.data(), M, 3 * n);
}

void split(const std::vector<Point>& P, float* X, float* Y, float* Z) {
  for (size_t k = 0; k < P.size(); ++k) X[k] = P[k][0], Y[k] = P[k][1], Z[k] = P[k][2];
}

// An affine map of natural coordinates into space.
Point affine(const Point& o, const Point& a, const Point& b, const Point& c, double s, double t,
             double u) {
  return {o[0] + s * a[0] + t * b[0] + u * c[0], o[1] + s * a[1] + t * b[1] + u * c[1],
          o[2] + s * a[2] + t * b[2] + u * c[2]};
}

std::array<double, 12> tet(const Point& a, const Point& b, const Point& c, const Point& d) {
  return {a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2], d[0], d[1], d[2]};
}

// ------------------------------------------------------------- tetrahedra

TEST(Tetr35, ClosedFormConsistentAndLumpedMass) {
  // rho V / 20 (1 + delta_ij) per direction (Zienkiewicz & Taylor, the
  // linear tetrahedron); V = 1/6, rho = 6.
  const float X[4] = {0, 0, 1, 0}, Y[4] = {0, 1, 0, 0}, Z[4] = {0, 0, 0, 1};
  float EM[144];
  int ierr = 9;
  TETR35(EM, X, Y, Z, 6.0f, 0, 1, 71, 0, ierr);
  ASSERT_EQ(ierr, 0);
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j) {
      const float expected = i == j ? 0.099999994f : (i - j) % 3 == 0 ? 0.049999997f : 0.0f;
      EXPECT_EQ(at(EM, 12, i, j), expected) << i << "," << j;
    }
  TETR35(EM, X, Y, Z, 6.0f, 1, 1, 71, 0, ierr);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(at(EM, 12, i, i), 0.25f);
  // Nodes 2 and 3 exchanged: negative volume.
  const float Xm[4] = {0, 1, 0, 0}, Ym[4] = {0, 0, 1, 0};
  UnitCapture cap(71);
  TETR35(EM, Xm, Ym, Z, 6.0f, 0, 3, 71, 0, ierr);
  EXPECT_EQ(ierr, -1);
  for (float v : EM) EXPECT_EQ(v, 0.0f);
  const auto lines = cap.textLines();
  EXPECT_EQ(lines[1], " *** ERROR RETURN FROM TETR35");
  EXPECT_EQ(lines[2], "     ERROR FLAG =  -1");
  EXPECT_EQ(lines.back(), " LEAVING SUBROUTINE TETR35");
}

// Ten-node tetrahedron with straight edges on the corners C[0..3]
// (L1 = 1, L2 = 1, L3 = 1, L4 = 1).
std::vector<Point> tet10(const Point* C) {
  auto mid = [](const Point& a, const Point& b) {
    return Point{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
  };
  return {C[0], mid(C[0], C[1]), C[1], mid(C[1], C[2]), C[2], mid(C[2], C[0]),
          mid(C[0], C[3]), mid(C[1], C[3]), mid(C[2], C[3]), C[3]};
}

TEST(Itet35, EveryRuleGivesTheElementMassAndMirroringChangesNothing) {
  const Point C[4] = {{0.2, 0.1, 0.0}, {2.1, 0.3, 0.2}, {0.6, 1.8, 0.1}, {0.7, 0.6, 1.5}};
  const auto P = tet10(C);
  float X[10], Y[10], Z[10];
  split(P, X, Y, Z);
  const Tets tets = {tet(C[0], C[1], C[2], C[3])};
  const Mat6 exact = eltest::tetrahedraBodyMass(tets, 2.5);
  const double m = at6(exact, 1, 1);
  float packed[495], lumped[30];
  for (int rule : {1, 4, 5, 11}) {
    int ierr = 9;
    ITET35(packed, lumped, X, Y, Z, 2.5f, rule, 0, 1, 71, 0, ierr);
    ASSERT_EQ(ierr, 0);
    const auto M = unpack(packed, 10);
    for (int d = 0; d < 3; ++d) EXPECT_NEAR(directionSum(M.data(), 10, d), m, 3e-6 * m) << rule;
    for (float v : lumped) EXPECT_EQ(v, 0.0f);
    if (rule >= 4) eltest::expectMat6Near(projection(P, M.data()), exact, 3e-6);
  }
  // Mirrored element: the absolute determinant gives the same matrix.
  float Xm[10], packedM[495];
  for (int k = 0; k < 10; ++k) Xm[k] = -X[k];
  int ierr = 0;
  ITET35(packed, lumped, X, Y, Z, 2.5f, 5, 0, 1, 71, 0, ierr);
  ITET35(packedM, lumped, Xm, Y, Z, 2.5f, 5, 0, 1, 71, 0, ierr);
  EXPECT_EQ(ierr, 0);
  for (int k = 0; k < 495; ++k) EXPECT_EQ(packedM[k], packed[k]);
  // Lumped: the ten values of a direction add up to the mass.
  ITET35(packed, lumped, X, Y, Z, 2.5f, 5, 1, 1, 71, 0, ierr);
  double s = 0;
  for (int k = 0; k < 10; ++k) s += lumped[3 * k];
  EXPECT_NEAR(s, m, 3e-6 * m);
  for (float v : packed) EXPECT_EQ(v, 0.0f);
  // Counts without a rule: 2 integrates nothing; above 11 is refused.
  ITET35(packed, lumped, X, Y, Z, 2.5f, 2, 0, 1, 71, 0, ierr);
  EXPECT_EQ(ierr, 0);
  for (float v : packed) EXPECT_EQ(v, 0.0f);
  UnitCapture cap(71);
  ITET35(packed, lumped, X, Y, Z, 2.5f, 12, 0, 6, 71, 0, ierr);
  EXPECT_EQ(ierr, -2);
  const std::vector<std::string> expected = {
      "", "", "", " *** ERROR RETURN FROM ITET35 ***",
      "     ILLEGAL NUMBER OF INTEGRATION POINTS (INT) =12", "", " LEAVING ITET35 FOR ELEMENT     6"};
  EXPECT_EQ(cap.textLines(), expected);
}

// A determinant fails when it is at most 1.1920929E-5 both as it stands and
// relative to the product of the lengths of the Jacobian's rows: a tiny
// element of any shape passes, a flat one fails at any size below the
// absolute threshold, and nothing above that threshold fails.
TEST(Jaci31, DeterminantNumericallyZeroForTheElementsSize) {
  // Three nodes whose derivative arrays pick one node a row: the rows of
  // the Jacobian are the nodes' coordinates.
  const float d[3] = {1, 0, 0}, e[3] = {0, 1, 0}, f[3] = {0, 0, 1};
  struct Case {
    const char* name;
    float X[3], Y[3], Z[3];
    int status;
  };
  const Case cases[] = {
      {"short first row", {1.0e-5f, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0},
      {"tiny cube", {0.02f, 0, 0}, {0, 0.02f, 0}, {0, 0, 0.02f}, 0},
      {"third row nearly in the plane of the others", {1, 0, 1}, {0, 1, 1}, {0, 0, 1.0e-6f}, -1},
      {"flat", {1, 0, 1}, {0, 1, 1}, {0, 0, 0}, -1},
      {"flat, but above the absolute threshold", {100, 0, 100}, {0, 100, 100}, {0, 0, 1.0e-6f}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float XJ[9], XJI[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7}, DETJ = 0;
    int ierr = 0;
    UnitCapture cap(71);
    JACI31(XJ, XJI, DETJ, d, e, f, c.X, c.Y, c.Z, 4, 3, 71, 0, ierr);
    EXPECT_EQ(ierr, c.status);
    if (c.status == 0) continue;
    EXPECT_EQ(XJI[0], 7.0f);
    const auto lines = cap.textLines();
    EXPECT_GE(eltest::findLine(lines, " *** ERROR RETURN FROM JACI31 *** - THE DETERMINANT IS NUMERICALLY ZERO"), 0);
    EXPECT_GE(eltest::findLine(lines, "     ERROR FLAG=   -1"), 0);
    EXPECT_EQ(lines.back(), "  *LEAVING*JACI31* FOR ELEMENT:    4");
  }
}

// ------------------------------------------------------------------ prisms

TEST(Tpri35, RightPrismIsTheProductOfTheClosedForms) {
  const float X[6] = {0, 1, 0, 0, 1, 0}, Y[6] = {0, 0, 1, 0, 0, 1}, Z[6] = {0, 0, 0, 2, 2, 2};
  float EM[324];
  int ierr = 9;
  TPRI35(EM, X, Y, Z, 4, 2, 1.0f, 0, 1, 71, 0, ierr);
  ASSERT_EQ(ierr, 0);
  // rho (h/6)[2 1; 1 2] (x) (A/12)[2 1 1; 1 2 1; 1 1 2], h = 2, A = 1/2:
  // the bar and the triangle consistent masses (Zienkiewicz & Taylor).
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 6; ++b) {
      const double bar = (a / 3 == b / 3 ? 2.0 : 1.0) * 2.0 / 6.0;
      const double tri = (a % 3 == b % 3 ? 2.0 : 1.0) * 0.5 / 12.0;
      for (int d = 1; d <= 3; ++d)
        EXPECT_NEAR(at(EM, 18, 3 * a + d, 3 * b + d), bar * tri, 1e-7) << a << b;
    }
  EXPECT_FLOAT_EQ(at(EM, 18, 1, 1), 1.0f / 18);
  double s = 0;
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 6; ++b) s += at(EM, 18, 3 * a + 1, 3 * b + 1);
  EXPECT_NEAR(s, 1.0, 1e-6);
  TPRI35(EM, X, Y, Z, 4, 2, 1.0f, 1, 1, 71, 0, ierr);
  for (int i = 1; i <= 18; ++i) EXPECT_NEAR(at(EM, 18, i, i), 1.0 / 6, 1e-7);
  for (int intl : {3, 7}) {
    TPRI35(EM, X, Y, Z, intl, 3, 1.0f, 0, 1, 71, 0, ierr);
    double t = 0;
    for (int a = 0; a < 6; ++a)
      for (int b = 0; b < 6; ++b) t += at(EM, 18, 3 * a + 2, 3 * b + 2);
    EXPECT_NEAR(t, 1.0, 1e-6) << intl;
  }
}

TEST(Tpri35, IllegalRulesAndInvertedElements) {
  const float X[6] = {0, 1, 0, 0, 1, 0}, Y[6] = {0, 0, 1, 0, 0, 1}, Z[6] = {0, 0, 0, 2, 2, 2};
  float EM[324];
  int ierr = 0;
  for (auto [intl, intz] : {std::pair{1, 2}, {4, 1}, {4, 5}}) {
    TPRI35(EM, X, Y, Z, intl, intz, 1.0f, 0, 1, 71, -1, ierr);
    EXPECT_EQ(ierr, -3);
  }
  const float Xs[6] = {0, 0, 1, 0, 0, 1}, Ys[6] = {0, 1, 0, 0, 1, 0};
  UnitCapture cap(71);
  TPRI35(EM, Xs, Ys, Z, 4, 2, 1.0f, 0, 2, 71, 0, ierr);
  EXPECT_EQ(ierr, -2);
  for (float v : EM) EXPECT_EQ(v, 0.0f);
  const auto lines = cap.textLines();
  EXPECT_EQ(lines[0], " *** ERROR RETURN FROM TPJA30");
  EXPECT_GE(eltest::findLine(lines, " *** ERROR RETURN FROM TPRI35"), 0);
  EXPECT_GE(eltest::findLine(lines, "     ERROR FLAG =  -2"), 0);
}

// Fifteen-node prism on a triangle (corners T) extruded by H.
std::vector<Point> prism15(const Point* T, const Point& H) {
  auto at = [&](double l1, double l2, double zeta) {
    const double l3 = 1 - l1 - l2, h = (1 + zeta) / 2;
    Point p;
    for (int k = 0; k < 3; ++k) p[k] = l1 * T[0][k] + l2 * T[1][k] + l3 * T[2][k] + h * H[k];
    return p;
  };
  const double nodes[15][3] = {{1, 0, -1},    {0.5, 0.5, -1}, {0, 1, -1}, {0, 0.5, -1}, {0, 0, -1},
                               {0.5, 0, -1},  {1, 0, 0},      {0, 1, 0},  {0, 0, 0},    {1, 0, 1},
                               {0.5, 0.5, 1}, {0, 1, 1},      {0, 0.5, 1}, {0, 0, 1},   {0.5, 0, 1}};
  std::vector<Point> P;
  for (const auto& n : nodes) P.push_back(at(n[0], n[1], n[2]));
  return P;
}

Tets prismTets(const Point& a, const Point& b, const Point& c, const Point& H) {
  auto up = [&](const Point& p) { return Point{p[0] + H[0], p[1] + H[1], p[2] + H[2]}; };
  return {tet(a, b, c, up(a)), tet(b, c, up(a), up(b)), tet(c, up(a), up(b), up(c))};
}

TEST(Prisms, RigidBodyMassOfUndistortedPrisms) {
  const Point T[3] = {{1.0, 0.2, 0.5}, {3.2, 0.6, 0.4}, {1.5, 2.3, 0.6}};
  const Point H = {0.3, -0.2, 1.7};
  const double rho = 2.0;
  const Mat6 exact = eltest::tetrahedraBodyMass(prismTets(T[0], T[1], T[2], H), rho);
  // Six-node prism on the default rule of the caller.
  std::vector<Point> P6;
  for (int k = 0; k < 3; ++k) P6.push_back(T[k]);
  for (int k = 0; k < 3; ++k) P6.push_back({T[k][0] + H[0], T[k][1] + H[1], T[k][2] + H[2]});
  float X[15], Y[15], Z[15], EM[324];
  split(P6, X, Y, Z);
  int ierr = 0;
  TPRI35(EM, X, Y, Z, 4, 2, rho, 0, 1, 71, 0, ierr);
  ASSERT_EQ(ierr, 0);
  eltest::expectMat6Near(projection(P6, EM), exact, 3e-6);
  // Fifteen-node prism: INT 3 and 4 both exact; the packed form expands to
  // a symmetric matrix.
  const auto P15 = prism15(T, H);
  split(P15, X, Y, Z);
  float packed[1080], lumped[45];
  for (int n : {3, 4}) {
    IPRI35(packed, lumped, X, Y, Z, rho, n, 0, 1, 71, 0, ierr);
    ASSERT_EQ(ierr, 0);
    const auto M = unpack(packed, 15);
    eltest::expectMat6Near(projection(P15, M.data()), exact, 3e-6);
  }
  IPRI35(packed, lumped, X, Y, Z, rho, 3, 1, 1, 71, 0, ierr);
  double s = 0;
  for (int k = 0; k < 15; ++k) s += lumped[3 * k + 2];
  EXPECT_NEAR(s, at6(exact, 1, 1), 3e-6 * at6(exact, 1, 1));
  IPRI35(packed, lumped, X, Y, Z, rho, 2, 0, 1, 71, 0, ierr);
  EXPECT_EQ(ierr, 0);
  for (float v : packed) EXPECT_EQ(v, 0.0f);
  IPRI35(packed, lumped, X, Y, Z, rho, 5, 0, 1, 71, -1, ierr);
  EXPECT_EQ(ierr, -2);
}

// --------------------------------------------------------------- hexahedra

TEST(Lhex35, CubeClosedFormsAndLumping) {
  // Cube at +-1 in the node order of the element.
  const float X[8] = {1, -1, -1, 1, 1, -1, -1, 1}, Y[8] = {1, 1, -1, -1, 1, 1, -1, -1},
              Z[8] = {-1, -1, -1, -1, 1, 1, 1, 1};
  float EM2[576], EM3[576];
  int ierr = 9;
  LHEX35(EM2, X, Y, Z, 1.0f, 2, 0, 1, 71, 0, ierr);
  ASSERT_EQ(ierr, 0);
  LHEX35(EM3, X, Y, Z, 1.0f, 3, 0, 1, 71, 0, ierr);
  // Trilinear consistent mass: the product of three bar masses (L/6)[2 1; 1 2]
  // with L = 2, diagonal (2/3)^3 = 8/27.
  EXPECT_FLOAT_EQ(at(EM2, 24, 1, 1), 8.0f / 27);
  double s = 0;
  for (int a = 0; a < 8; ++a)
    for (int b = 0; b < 8; ++b) s += at(EM2, 24, 3 * a + 1, 3 * b + 1);
  EXPECT_NEAR(s, 8.0, 1e-5);
  for (int k = 0; k < 576; ++k) EXPECT_NEAR(EM3[k], EM2[k], 1e-6);
  for (int lump : {1, 2}) {
    LHEX35(EM2, X, Y, Z, 1.0f, 2, lump, 1, 71, 0, ierr);
    for (int i = 1; i <= 24; ++i)
      for (int j = 1; j <= 24; ++j) EXPECT_NEAR(at(EM2, 24, i, j), i == j ? 1.0 : 0.0, 1e-6);
  }
  LHEX35(EM2, X, Y, Z, 1.0f, 4, 0, 1, 71, -1, ierr);
  EXPECT_EQ(ierr, -1);
  LHEX35(EM2, X, Y, Z, 1.0f, 4, 2, 1, 71, -1, ierr);
  EXPECT_EQ(ierr, 0);
  // Nodes 1-4 clockwise seen from 5-8: refused instead of a negated mass.
  const float Xc[8] = {1, 1, -1, -1, 1, 1, -1, -1}, Yc[8] = {1, -1, -1, 1, 1, -1, -1, 1};
  UnitCapture cap(71);
  for (int lump : {0, 2}) {
    LHEX35(EM2, Xc, Yc, Z, 1.0f, 2, lump, 8, 71, 0, ierr);
    EXPECT_EQ(ierr, -2);
    for (float v : EM2) EXPECT_EQ(v, 0.0f);
  }
  const auto lines = cap.textLines();
  EXPECT_EQ(lines[1], " *** ERROR RETURN FROM LHEX35");
  EXPECT_EQ(lines[2], "     ERROR FLAG =  -2");
  EXPECT_EQ(lines[3], "     JACOBIAN DETERMINANT BELOW 1.1920929E-05 AT AN INTEGRATION POINT");
}

// Corners of the eight-node hexahedron in its node order.
constexpr float kXi8[8] = {1, -1, -1, 1, 1, -1, -1, 1};
constexpr float kEta8[8] = {1, 1, -1, -1, 1, 1, -1, -1};
constexpr float kZeta8[8] = {-1, -1, -1, -1, 1, 1, 1, 1};

// Nodes of a hexahedron given by a map of its natural coordinates.
template <class Map>
std::vector<Point> hexNodes(const float* xi, const float* eta, const float* zeta, int n, Map map) {
  std::vector<Point> P;
  for (int k = 0; k < n; ++k) P.push_back(map(xi[k], eta[k], zeta[k]));
  return P;
}

Tets hexTets(const std::function<Point(double, double, double)>& map) {
  const Point v000 = map(-1, -1, -1), v100 = map(1, -1, -1), v110 = map(1, 1, -1),
              v010 = map(-1, 1, -1), v001 = map(-1, -1, 1), v101 = map(1, -1, 1),
              v111 = map(1, 1, 1), v011 = map(-1, 1, 1);
  return {tet(v000, v100, v110, v111), tet(v000, v110, v010, v111), tet(v000, v010, v011, v111),
          tet(v000, v011, v001, v111), tet(v000, v001, v101, v111), tet(v000, v101, v100, v111)};
}

TEST(Hexahedra, RigidBodyMassOfParallelepipeds) {
  const Point o = {2.0, -1.0, 0.5}, a = {1.2, 0.1, 0.0}, b = {0.3, 0.9, 0.1}, c = {0.1, -0.2, 0.8};
  std::function<Point(double, double, double)> map = [&](double s, double t, double u) {
    return affine(o, a, b, c, s, t, u);
  };
  const double rho = 3.0;
  const Mat6 exact = eltest::tetrahedraBodyMass(hexTets(map), rho);
  const auto P8 = hexNodes(kXi8, kEta8, kZeta8, 8, map);
  float X[20], Y[20], Z[20], EM[576];
  split(P8, X, Y, Z);
  int ierr = 0;
  LHEX35(EM, X, Y, Z, rho, 2, 0, 1, 71, 0, ierr);
  ASSERT_EQ(ierr, 0);
  eltest::expectMat6Near(projection(P8, EM), exact, 3e-6);

  const float xi20[20] = {-1, 0, 1, 1, 1, 0, -1, -1, -1, 1, 1, -1, -1, 0, 1, 1, 1, 0, -1, -1};
  const float eta20[20] = {-1, -1, -1, 0, 1, 1, 1, 0, -1, -1, 1, 1, -1, -1, -1, 0, 1, 1, 1, 0};
  const float ze20[20] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
  const auto P20 = hexNodes(xi20, eta20, ze20, 20, map);
  split(P20, X, Y, Z);
  float packed[1890], packed4[1890], lumped[60];
  IHEX35(packed, lumped, X, Y, Z, rho, 3, 3, 3, 0, 1, 71, 0, ierr);
  ASSERT_EQ(ierr, 0);
  const auto M = unpack(packed, 20);
  eltest::expectMat6Near(projection(P20, M.data()), exact, 3e-6);
  IHEX35(packed4, lumped, X, Y, Z, rho, 4, 4, 4, 0, 1, 71, 0, ierr);
  for (int k = 0; k < 1890; ++k) EXPECT_NEAR(packed4[k], packed[k], 1e-5 * at6(exact, 1, 1));
  // Mirrored: the same matrix; LUMP 0, 2 and -1 the consistent one.
  float Xm[20], mirrored[1890];
  for (int k = 0; k < 20; ++k) Xm[k] = -X[k];
  IHEX35(mirrored, lumped, Xm, Y, Z, rho, 3, 3, 3, 0, 1, 71, 0, ierr);
  for (int k = 0; k < 1890; ++k) EXPECT_EQ(mirrored[k], packed[k]);
  for (int lump : {2, -1}) {
    IHEX35(mirrored, lumped, X, Y, Z, rho, 3, 3, 3, lump, 1, 71, 0, ierr);
    for (int k = 0; k < 1890; ++k) EXPECT_EQ(mirrored[k], packed[k]);
    for (float v : lumped) EXPECT_EQ(v, 0.0f);
  }
  IHEX35(mirrored, lumped, X, Y, Z, rho, 3, 3, 3, 1, 1, 71, 0, ierr);
  double s = 0;
  for (int k = 0; k < 20; ++k) s += lumped[3 * k];
  // Single-precision sums over 27 points and 210 node pairs.
  EXPECT_NEAR(s, at6(exact, 1, 1), 1e-5 * at6(exact, 1, 1));
  IHEX35(packed, lumped, X, Y, Z, rho, 3, 2, 3, 0, 1, 71, 0, ierr);
  EXPECT_EQ(ierr, 0);
  for (float v : packed) EXPECT_EQ(v, 0.0f);
  IHEX35(packed, lumped, X, Y, Z, rho, 5, 3, 3, 0, 1, 71, -1, ierr);
  EXPECT_EQ(ierr, -2);
}

TEST(Hexahedra, TaperedBrickIsCloseButNotExact) {
  // A frustum: the top face half the size of the bottom one.
  std::function<Point(double, double, double)> map = [](double s, double t, double u) {
    const double k = 0.75 - 0.25 * u;
    return Point{k * s, k * t, u};
  };
  const auto P8 = hexNodes(kXi8, kEta8, kZeta8, 8, map);
  float X[8], Y[8], Z[8], EM[576];
  split(P8, X, Y, Z);
  int ierr = 0;
  LHEX35(EM, X, Y, Z, 1.0f, 2, 0, 1, 71, 0, ierr);
  ASSERT_EQ(ierr, 0);
  const Mat6 exact = eltest::tetrahedraBodyMass(hexTets(map), 1.0);
  const Mat6 E = projection(P8, EM);
  // The mass and the first moments are exact (the determinant is quadratic),
  // the inertia only approximate.
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(at6(E, i, j), at6(exact, i, j), 1e-5);
  EXPECT_NEAR(at6(E, 4, 4), at6(exact, 4, 4), 0.05 * at6(exact, 4, 4));
  EXPECT_GT(std::fabs(at6(E, 4, 4) - at6(exact, 4, 4)), 1e-4);
}

// ------------------------------------------------- solids of every size

// Every solid kind as a right element of size s (legs, height or side s):
// its nodes, and its mass computed by the element routine (status and the
// sum of the x-direction entries of the full matrix, rho V for density 1).
struct SolidKind {
  const char* name;
  std::function<std::vector<Point>(double)> nodes;
  std::function<int(const float*, const float*, const float*, double&)> mass;
  double volume;           // of the element of size 1
  int flatStatus;          // the status of a flat element
  bool refusesInverted;    // a mirrored element fails (else: the same mass)
};

std::vector<SolidKind> solidKinds() {
  auto corners = [](double s) {
    return std::vector<Point>{{s, 0, 0}, {0, s, 0}, {0, 0, s}, {0, 0, 0}};
  };
  auto full = [](const float* EM, int n) { return directionSum(EM, n, 0); };
  auto packedSum = [](const float* packed, int n) {
    const auto M = unpack(packed, n);
    return directionSum(M.data(), n, 0);
  };
  auto hex8 = [](double s) {
    std::vector<Point> P;
    for (int k = 0; k < 8; ++k) P.push_back({s / 2 * kXi8[k], s / 2 * kEta8[k], s / 2 * kZeta8[k]});
    return P;
  };
  auto hex20 = [](double s) {
    const float xi[20] = {-1, 0, 1, 1, 1, 0, -1, -1, -1, 1, 1, -1, -1, 0, 1, 1, 1, 0, -1, -1};
    const float eta[20] = {-1, -1, -1, 0, 1, 1, 1, 0, -1, -1, 1, 1, -1, -1, -1, 0, 1, 1, 1, 0};
    const float ze[20] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    std::vector<Point> P;
    for (int k = 0; k < 20; ++k) P.push_back({s / 2 * xi[k], s / 2 * eta[k], s / 2 * ze[k]});
    return P;
  };
  return {
      {"TETR35",
       [](double s) { return std::vector<Point>{{0, 0, 0}, {0, s, 0}, {s, 0, 0}, {0, 0, s}}; },
       [=](const float* X, const float* Y, const float* Z, double& m) {
         float EM[144];
         int ierr = 9;
         TETR35(EM, X, Y, Z, 1.0f, 0, 1, 71, -1, ierr);
         m = full(EM, 4);
         return ierr;
       },
       1.0 / 6, -1, true},
      {"ITET35", [=](double s) { const auto C = corners(s); return tet10(C.data()); },
       [=](const float* X, const float* Y, const float* Z, double& m) {
         float packed[495], lumped[30];
         int ierr = 9;
         ITET35(packed, lumped, X, Y, Z, 1.0f, 4, 0, 1, 71, -1, ierr);
         m = packedSum(packed, 10);
         return ierr;
       },
       1.0 / 6, -1, false},
      {"TPRI35",
       [](double s) {
         return std::vector<Point>{{0, 0, 0}, {s, 0, 0}, {0, s, 0}, {0, 0, s}, {s, 0, s}, {0, s, s}};
       },
       [=](const float* X, const float* Y, const float* Z, double& m) {
         float EM[324];
         int ierr = 9;
         TPRI35(EM, X, Y, Z, 4, 2, 1.0f, 0, 1, 71, -1, ierr);
         m = full(EM, 6);
         return ierr;
       },
       0.5, -2, true},
      {"IPRI35",
       [](double s) {
         const Point T[3] = {{s, 0, 0}, {0, s, 0}, {0, 0, 0}};
         return prism15(T, Point{0, 0, s});
       },
       [=](const float* X, const float* Y, const float* Z, double& m) {
         float packed[1080], lumped[45];
         int ierr = 9;
         IPRI35(packed, lumped, X, Y, Z, 1.0f, 3, 0, 1, 71, -1, ierr);
         m = packedSum(packed, 15);
         return ierr;
       },
       0.5, -1, false},
      {"LHEX35", hex8,
       [=](const float* X, const float* Y, const float* Z, double& m) {
         float EM[576];
         int ierr = 9;
         LHEX35(EM, X, Y, Z, 1.0f, 2, 0, 1, 71, -1, ierr);
         m = full(EM, 8);
         return ierr;
       },
       1.0, -2, true},
      {"LHEX35 centre-point lumped", hex8,
       [=](const float* X, const float* Y, const float* Z, double& m) {
         float EM[576];
         int ierr = 9;
         LHEX35(EM, X, Y, Z, 1.0f, 2, 2, 1, 71, -1, ierr);
         m = full(EM, 8);
         return ierr;
       },
       1.0, -2, true},
      {"IHEX35", hex20,
       [=](const float* X, const float* Y, const float* Z, double& m) {
         float packed[1890], lumped[60];
         int ierr = 9;
         IHEX35(packed, lumped, X, Y, Z, 1.0f, 3, 3, 3, 0, 1, 71, -1, ierr);
         m = packedSum(packed, 20);
         return ierr;
       },
       1.0, -1, false},
  };
}

// Right elements from 1 mm to 1 km (in metres; a right tetrahedron of legs
// 0.040 and a cube of side 0.045 lie below the absolute threshold) give the
// mass rho V; flat ones fail at every size; mirrored ones fail where the
// sign counts and give the same mass where the determinant is taken in
// absolute value; a thin element passes, one lying nearly in a plane fails.
TEST(Solids, ValidElementsOfAnySizeAndFlatOrInvertedOnes) {
  for (const SolidKind& kind : solidKinds()) {
    for (double s : {1e-3, 0.040, 0.045, 1.0, 1e3}) {
      SCOPED_TRACE(testing::Message() << kind.name << " size " << s);
      const std::vector<Point> P = kind.nodes(s);
      const std::size_t n = P.size();
      std::vector<float> X(n), Y(n), Z(n), Xm(n), flat(n, 0.0f);
      split(P, X.data(), Y.data(), Z.data());
      for (std::size_t k = 0; k < n; ++k) Xm[k] = -X[k];
      double m = 0;
      ASSERT_EQ(kind.mass(X.data(), Y.data(), Z.data(), m), 0);
      const double V = kind.volume * s * s * s;
      EXPECT_NEAR(m, V, 1e-5 * V);
      double other = 0;
      EXPECT_EQ(kind.mass(X.data(), Y.data(), flat.data(), other), kind.flatStatus) << "flat";
      const int mirrored = kind.mass(Xm.data(), Y.data(), Z.data(), other);
      if (kind.refusesInverted) {
        EXPECT_LT(mirrored, 0) << "mirrored";
      } else {
        EXPECT_EQ(mirrored, 0);
        EXPECT_EQ(other, m) << "mirrored";
      }
    }
    // Every node lowered to 1e-7 of its height: a thin element, valid, of
    // the mass rho V. The same with the top moved aside by the element's
    // size, so that the element lies nearly in one plane: it fails.
    const std::vector<Point> P = kind.nodes(1.0);
    std::vector<float> X(P.size()), Y(P.size()), Z(P.size());
    split(P, X.data(), Y.data(), Z.data());
    for (std::size_t k = 0; k < P.size(); ++k) Z[k] *= 1.0e-7f;
    double m = 0;
    EXPECT_EQ(kind.mass(X.data(), Y.data(), Z.data(), m), 0) << kind.name << " thin";
    EXPECT_NEAR(m, kind.volume * 1e-7, 1e-5 * kind.volume * 1e-7) << kind.name << " thin";
    for (std::size_t k = 0; k < P.size(); ++k) X[k] += static_cast<float>(P[k][2]);
    EXPECT_EQ(kind.mass(X.data(), Y.data(), Z.data(), m), kind.flatStatus) << kind.name << " nearly flat";
  }
}

}  // namespace
