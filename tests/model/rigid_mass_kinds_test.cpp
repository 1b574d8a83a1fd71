// The rigid-body mass of every element kind through GEOMSC on model files
// of one element, tilted out of the global axes, against the closed form of
// the body it stands for: thin plates (mass rho t A, no rotary inertia) for
// the flat shells, plates of thickness t (with rho A t^3/12) for the curved
// shells, bars for the beams, tetrahedra, prisms and parallelepipeds for
// the solids; layered shells; a model mixing kinds placed apart.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "rigid_mass_fixture.h"

namespace {

using eltest::at6;
using rigidtest::FemFile;
using rigidtest::Mat6;
using rigidtest::RigidMassTest;
using rigidtest::toMat6;
using Point = std::array<double, 3>;

constexpr double kRho = 7850.0, kT = 0.2;
constexpr double kArea = 0.03, kIy = 2.0e-4, kIz = 5.0e-4;

// A tilted frame: in-plane axes e1, e2 (orthonormal) and normal n.
const double kS = std::sqrt(0.72);
const Point kE1 = {0.6, 0.0, 0.8}, kE2 = {-0.48 / kS, 0.6 / kS, 0.36 / kS};
const Point kN = {kE1[1] * kE2[2] - kE1[2] * kE2[1], kE1[2] * kE2[0] - kE1[0] * kE2[2],
                  kE1[0] * kE2[1] - kE1[1] * kE2[0]};

Point onPlane(const Point& o, double u, double v, double w = 0.0) {
  return {o[0] + u * kE1[0] + v * kE2[0] + w * kN[0], o[1] + u * kE1[1] + v * kE2[1] + w * kN[1],
          o[2] + u * kE1[2] + v * kE2[2] + w * kN[2]};
}
Point mid(const Point& a, const Point& b) { return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2}; }

std::array<double, 12> tet(const Point& a, const Point& b, const Point& c, const Point& d) {
  return {a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2], d[0], d[1], d[2]};
}

// Thin plate over the corners; with `solid` the rotary inertia of a plate
// of thickness kT, rho A t^3/12 (I - n n^T), is added.
Mat6 plate(const std::vector<Point>& corners, bool solid, double t = kT, double shift = 0.0) {
  std::vector<double> P;
  for (const Point& c : corners)
    for (int k = 0; k < 3; ++k) P.push_back(c[k] + shift * kN[k]);
  Mat6 E = eltest::planarBodyMass(P.data(), static_cast<int>(corners.size()), kRho * t);
  const double A = at6(E, 1, 1) / (kRho * t);
  if (solid)
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) at6(E, 4 + i, 4 + j) += kRho * A * t * t * t / 12 * ((i == j) - kN[i] * kN[j]);
  return E;
}

// One element of a kind: its nodes and the closed form it must give.
struct Piece {
  const char* name;
  int type;
  std::vector<Point> nodes;
  Mat6 exact;
  double tol;
};

Piece beam2(const Point& o) {
  const Point a = o, b = onPlane(o, 3.0, 1.0);
  double d[3], c[3], L = 0;
  for (int k = 0; k < 3; ++k) d[k] = b[k] - a[k], c[k] = (a[k] + b[k]) / 2, L += d[k] * d[k];
  L = std::sqrt(L);
  const double m = kRho * kArea * L;
  double J[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double ee = d[i] * d[j] / (L * L);
      J[i][j] = m * L * L / 12 * ((i == j) - ee) + kRho * (kIy + kIz) * L * ee;
    }
  return {"BEAM-2NODES", 15, {a, b}, eltest::bodyMass(m, c, J), 2e-6};
}

// A straight 3-node beam along e1 with the unit vector n (local z along
// n, local y along n x e1): the rigid bar with the section's rotary
// inertia, rho L (Iy about local y, Iz about local z, Iy + Iz about the axis).
Piece beam3(const Point& o) {
  const double L = 4.0;
  const Point a = o, b = onPlane(o, L / 2, 0), e = onPlane(o, L, 0);
  const double m = kRho * kArea * L;
  const Point ey = {kN[1] * kE1[2] - kN[2] * kE1[1], kN[2] * kE1[0] - kN[0] * kE1[2], kN[0] * kE1[1] - kN[1] * kE1[0]};
  double J[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      J[i][j] = m * L * L / 12 * ((i == j) - kE1[i] * kE1[j]) +
                kRho * L * ((kIy + kIz) * kE1[i] * kE1[j] + kIy * ey[i] * ey[j] + kIz * kN[i] * kN[j]);
  return {"BEAM-3NODES", 23, {a, b, e}, eltest::bodyMass(m, b.data(), J), 1e-5};
}

Piece flat(const char* name, int type, const Point& o, bool quad) {
  std::vector<Point> c = {onPlane(o, 0, 0), onPlane(o, 2.5, 0.3), onPlane(o, 2.0, 1.8)};
  if (quad) c.push_back(onPlane(o, 0.2, 1.5));
  return {name, type, c, plate(c, false), 3e-6};
}

// Straight-edged curved shells: corners and midside nodes, in the order
// corner, midside, corner ... for the quadrilateral and corners first for
// the triangle.
std::vector<Point> shell8Nodes(const Point& o) {
  const Point c[4] = {onPlane(o, 0, 0), onPlane(o, 3, 0), onPlane(o, 3.3, 2), onPlane(o, 0.3, 2)};
  return {c[0], mid(c[0], c[1]), c[1], mid(c[1], c[2]), c[2], mid(c[2], c[3]), c[3], mid(c[3], c[0])};
}
std::vector<Point> shell6Nodes(const Point& o) {
  const Point c[3] = {onPlane(o, 0, 0), onPlane(o, 2.5, 0.4), onPlane(o, 0.7, 1.9)};
  return {c[0], c[1], c[2], mid(c[0], c[1]), mid(c[1], c[2]), mid(c[2], c[0])};
}
Piece shell8(const Point& o) {
  const auto P = shell8Nodes(o);
  return {"SHELL-8NODES", 28, P, plate({P[0], P[2], P[4], P[6]}, true), 3e-5};
}
Piece shell6(const Point& o) {
  const auto P = shell6Nodes(o);
  return {"SHELL-6NODES", 26, P, plate({P[0], P[1], P[2]}, true), 3e-5};
}

// Tetrahedron with nodes 1, 2, 3 clockwise seen from node 4.
Piece tet4(const Point& o) {
  const Point a = o, b = onPlane(o, 0, 1.5), c = onPlane(o, 2, 0.2), d = onPlane(o, 0.5, 0.4, 1.2);
  return {"SOLID-4NODES", 33, {a, b, c, d}, eltest::tetrahedraBodyMass({tet(a, b, c, d)}, kRho), 3e-6};
}
Piece tet10(const Point& o) {
  const Point C[4] = {o, onPlane(o, 2, 0.2), onPlane(o, 0, 1.5), onPlane(o, 0.5, 0.4, 1.2)};
  return {"SOLID-10NODES", 31,
          {C[0], mid(C[0], C[1]), C[1], mid(C[1], C[2]), C[2], mid(C[2], C[0]), mid(C[0], C[3]), mid(C[1], C[3]),
           mid(C[2], C[3]), C[3]},
          eltest::tetrahedraBodyMass({tet(C[0], C[1], C[2], C[3])}, kRho), 3e-6};
}

// Prism of the triangle T with the top moved by H.
std::vector<std::array<double, 12>> prismTets(const Point* T, const Point& H) {
  auto up = [&](const Point& p) { return Point{p[0] + H[0], p[1] + H[1], p[2] + H[2]}; };
  return {tet(T[0], T[1], T[2], up(T[0])), tet(T[1], T[2], up(T[0]), up(T[1])), tet(T[2], up(T[0]), up(T[1]), up(T[2]))};
}
Piece prism6(const Point& o) {
  const Point T[3] = {o, onPlane(o, 2.2, 0.4), onPlane(o, 0.5, 2.1)};
  const Point H = {1.2 * kN[0], 1.2 * kN[1], 1.2 * kN[2]};
  std::vector<Point> P(T, T + 3);
  for (const Point& p : T) P.push_back({p[0] + H[0], p[1] + H[1], p[2] + H[2]});
  return {"SOLID-6NODES", 32, P, eltest::tetrahedraBodyMass(prismTets(T, H), kRho), 3e-6};
}
Piece prism15(const Point& o) {
  const Point T[3] = {o, onPlane(o, 2.2, 0.4), onPlane(o, 0.5, 2.1)};
  const Point H = {1.2 * kN[0], 1.2 * kN[1], 1.2 * kN[2]};
  auto at = [&](double l1, double l2, double zeta) {
    const double l3 = 1 - l1 - l2, h = (1 + zeta) / 2;
    Point p;
    for (int k = 0; k < 3; ++k) p[k] = l1 * T[0][k] + l2 * T[1][k] + l3 * T[2][k] + h * H[k];
    return p;
  };
  const double nodes[15][3] = {{1, 0, -1}, {0.5, 0.5, -1}, {0, 1, -1}, {0, 0.5, -1}, {0, 0, -1},
                               {0.5, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 1},
                               {0.5, 0.5, 1}, {0, 1, 1}, {0, 0.5, 1}, {0, 0, 1}, {0.5, 0, 1}};
  std::vector<Point> P;
  for (const auto& n : nodes) P.push_back(at(n[0], n[1], n[2]));
  return {"SOLID-15NODES", 30, P, eltest::tetrahedraBodyMass(prismTets(T, H), kRho), 3e-6};
}

// Parallelepiped: o + (xi+1)/2 a + (eta+1)/2 b + (zeta+1)/2 c.
struct Brick {
  Point o, a, b, c;
  Point at(double xi, double eta, double zeta) const {
    Point p;
    for (int k = 0; k < 3; ++k) p[k] = o[k] + (xi + 1) / 2 * a[k] + (eta + 1) / 2 * b[k] + (zeta + 1) / 2 * c[k];
    return p;
  }
  Mat6 exact() const {
    const Point v000 = at(-1, -1, -1), v100 = at(1, -1, -1), v110 = at(1, 1, -1), v010 = at(-1, 1, -1),
                v001 = at(-1, -1, 1), v101 = at(1, -1, 1), v111 = at(1, 1, 1), v011 = at(-1, 1, 1);
    return eltest::tetrahedraBodyMass({tet(v000, v100, v110, v111), tet(v000, v110, v010, v111),
                                       tet(v000, v010, v011, v111), tet(v000, v011, v001, v111),
                                       tet(v000, v001, v101, v111), tet(v000, v101, v100, v111)},
                                      kRho);
  }
};
Brick brick(const Point& o) {
  return {o, {2.0 * kE1[0], 2.0 * kE1[1], 2.0 * kE1[2]}, {1.5 * kE2[0], 1.5 * kE2[1], 1.5 * kE2[2]}, kN};
}
Piece hex8(const Point& o) {
  const Brick B = brick(o);
  const double xi[8] = {1, -1, -1, 1, 1, -1, -1, 1}, eta[8] = {1, 1, -1, -1, 1, 1, -1, -1},
               ze[8] = {-1, -1, -1, -1, 1, 1, 1, 1};
  std::vector<Point> P;
  for (int k = 0; k < 8; ++k) P.push_back(B.at(xi[k], eta[k], ze[k]));
  return {"SOLID-8NODES", 21, P, B.exact(), 3e-6};
}
Piece hex20(const Point& o) {
  const Brick B = brick(o);
  const double xi[20] = {-1, 0, 1, 1, 1, 0, -1, -1, -1, 1, 1, -1, -1, 0, 1, 1, 1, 0, -1, -1};
  const double eta[20] = {-1, -1, -1, 0, 1, 1, 1, 0, -1, -1, 1, 1, -1, -1, -1, 0, 1, 1, 1, 0};
  const double ze[20] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
  std::vector<Point> P;
  for (int k = 0; k < 20; ++k) P.push_back(B.at(xi[k], eta[k], ze[k]));
  return {"SOLID-20NODES", 20, P, B.exact(), 3e-6};
}

// The records every piece refers to: material 1, thickness 1, section 1,
// unit vector 1 (the plane's normal).
void common(FemFile& f) {
  f.steel(1, kRho).thickness(1, kT).section(1, kArea, kIy, kIz).univec(1, kN[0], kN[1], kN[2]);
}

// Writes the piece as element `element` on nodes from `first` on.
void add(FemFile& f, const Piece& p, int element, int& first) {
  std::vector<int> nodes;
  for (const Point& q : p.nodes) {
    f.node(first, q[0], q[1], q[2]);
    nodes.push_back(first++);
  }
  f.element(element, p.type, nodes, 1, 1, 0, 1);
}

class RigidMassKinds : public RigidMassTest {
 protected:
  // GEOMSC(0) of a model of the pieces; nothing ignored.
  Mat6 massOf(const std::vector<Piece>& pieces, const std::string& name, float COG[3]) {
    FemFile f;
    f.ident(1);
    common(f);
    int node = 1, element = 0;
    for (const Piece& p : pieces) add(f, p, ++element, node);
    EXPECT_EQ(open(f, {}, name), 0) << text();
    float M[36];
    int nign = 0, ierr = 0;
    mass(0, COG, M, nign, ierr);
    EXPECT_EQ(ierr, 0) << name;
    EXPECT_EQ(nign, 0) << name;
    return toMat6(M);
  }
};

TEST_F(RigidMassKinds, EveryKindAloneIsItsClosedForm) {
  const Point o = {1.5, -2.0, 7.0};
  const std::vector<Piece> pieces = {
      beam2(o), beam3(o), flat("SHELL-3NODES", 25, o, false), flat("SHELL-DRILLING-3NODES", 59, o, false),
      flat("SHELL-4NODES", 24, o, true), shell8(o), shell6(o), tet4(o), tet10(o), prism6(o), prism15(o),
      hex8(o), hex20(o)};
  for (size_t k = 0; k < pieces.size(); ++k) {
    SCOPED_TRACE(pieces[k].name);
    if (k > 0) reopen();
    float COG[3];
    const Mat6 M = massOf({pieces[k]}, "K" + std::to_string(k), COG);
    eltest::expectMat6Near(M, pieces[k].exact, pieces[k].tol);
    const double m = at6(pieces[k].exact, 1, 1);
    EXPECT_NEAR(COG[0], at6(pieces[k].exact, 6, 2) / m, 1e-4);
    EXPECT_NEAR(COG[1], -at6(pieces[k].exact, 6, 1) / m, 1e-4);
    EXPECT_NEAR(COG[2], at6(pieces[k].exact, 5, 1) / m, 1e-4);
  }
}

// The drilling quadrilateral integrates one point per sub-triangle: mass,
// coupling and the in-plane inertias are exact, the inertia about the
// normal only close.
TEST_F(RigidMassKinds, DrillingQuadrilateralIsExactButAboutItsNormal) {
  const Piece p = flat("SHELL-DRILLING-4NODES", 60, {1.5, -2.0, 7.0}, true);
  float COG[3];
  const Mat6 M = massOf({p}, "D", COG);
  const double m = at6(p.exact, 1, 1);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(at6(M, i, j), at6(p.exact, i, j), 3e-6 * m * 10) << i << j;
  // Inertia about the origin projected on the in-plane axes and the normal.
  auto along = [&](const Mat6& E, const Point& u, const Point& v) {
    double s = 0;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) s += u[i] * at6(E, 4 + i, 4 + j) * v[j];
    return s;
  };
  EXPECT_NEAR(along(M, kE1, kE1), along(p.exact, kE1, kE1), 1e-5 * along(p.exact, kE1, kE1));
  EXPECT_NEAR(along(M, kE2, kE2), along(p.exact, kE2, kE2), 1e-5 * along(p.exact, kE2, kE2));
  EXPECT_NEAR(along(M, kN, kN), along(p.exact, kN, kN), 0.05 * along(p.exact, kN, kN));
}

// Issue's mixed model: pieces placed apart, the sum of their closed forms,
// the centre of gravity and the inertia about it.
TEST_F(RigidMassKinds, MixedModelIsTheSumOfItsPieces) {
  const std::vector<Piece> pieces = {beam2({0, 0, 0}), flat("SHELL-3NODES", 25, {10, 0, 0}, false),
                                     shell8({0, 10, 0}), tet4({0, 0, 10}), hex8({-8, -5, 3})};
  Mat6 want{};
  for (const Piece& p : pieces) want = rigidtest::sum(want, p.exact);
  float COG[3];
  const Mat6 M = massOf(pieces, "MIX", COG);
  eltest::expectMat6Near(M, want, 1e-5);
  const double m = at6(want, 1, 1);
  const double c[3] = {at6(want, 6, 2) / m, -at6(want, 6, 1) / m, at6(want, 5, 1) / m};
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(COG[k], c[k], 1e-4 * (1 + std::fabs(c[k])));
  // Inertia about the centre: I_O - m (|c|^2 I - c c^T), from both.
  const double cc = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double shift = m * ((i == j) * cc - c[i] * c[j]);
      const double exact = at6(want, 4 + i, 4 + j) - shift;
      const double got = at6(M, 4 + i, 4 + j) - double(COG[i] == COG[i] ? shift : 0.0);
      EXPECT_NEAR(got, exact, 1e-4 * at6(want, 4, 4)) << i << j;
    }
}

// Layered shells: each layer a plate of its own thickness and density,
// moved along the normal by its eccentricity; two equal layers without
// eccentricity are twice one.
TEST_F(RigidMassKinds, LayeredShellsAddTheirLayersOffTheReferenceSurface) {
  const Point o = {2.0, 1.0, -3.0};
  const double e = 0.5;
  struct Case {
    const char* name;
    int type;
    std::vector<Point> nodes;
    std::vector<Point> corners;
    double ecc;
  };
  const auto P8 = shell8Nodes(o), P6 = shell6Nodes(o);
  for (const Case& k : {Case{"COMPOSITE-8NODES", 35, P8, {P8[0], P8[2], P8[4], P8[6]}, e},
                        Case{"COMPOSITE-6NODES", 34, P6, {P6[0], P6[1], P6[2]}, 0.0},
                        Case{"COMPOSITE-6NODES", 34, P6, {P6[0], P6[1], P6[2]}, e}}) {
    SCOPED_TRACE(std::string(k.name) + " " + std::to_string(k.ecc));
    reopen();
    FemFile f;
    f.ident(1).steel(1, kRho).thickness(3, kT);
    std::vector<int> nodes;
    for (size_t n = 0; n < k.nodes.size(); ++n) {
      f.node(static_cast<int>(n) + 1, k.nodes[n][0], k.nodes[n][1], k.nodes[n][2]);
      nodes.push_back(static_cast<int>(n) + 1);
    }
    f.element(1, k.type, nodes, 0, 5);  // layer set 5
    f.record("GSLAYER", {5, 2, 11, 12});
    // Plate layers: id, material, -, eccentricity count, references, -, GELTH.
    if (k.ecc != 0.0) {
      f.record("GSLPLATE", {11, 1, 0, 1, 21, 0, 3});
      f.record("GSLPLATE", {12, 1, 0, 1, 22, 0, 3});
      f.record("GECC", {21, 0, k.ecc}).record("GECC", {22, 0, -k.ecc});
    } else {
      f.record("GSLPLATE", {11, 1, 0, 0, 0, 3});
      f.record("GSLPLATE", {12, 1, 0, 0, 0, 3});
    }
    float COG[3], M[36];
    ASSERT_EQ(open(f, {}, "L"), 0) << text();
    int nign = 0, ierr = 0;
    mass(0, COG, M, nign, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nign, 0) << messages();
    // The normal of the element (nodes counter-clockwise about kN).
    const Mat6 want = rigidtest::sum(plate(k.corners, true, kT, k.ecc), plate(k.corners, true, kT, -k.ecc));
    eltest::expectMat6Near(toMat6(M), want, 1e-4);
  }
}

// A flat quadrilateral with nodal thicknesses 1, 1, 2, 2 is taken with
// their average and the warning names it.
TEST_F(RigidMassKinds, QuadrilateralOfVaryingThicknessUsesTheAverage) {
  const Piece p = flat("SHELL-4NODES", 24, {0, 0, 0}, true);
  FemFile f;
  f.ident(1).steel(1, kRho).thickness(1, 1.0).thickness(2, 2.0);
  for (int n = 0; n < 4; ++n) f.node(n + 1, p.nodes[n][0], p.nodes[n][1], p.nodes[n][2]);
  f.element(1, 24, {1, 2, 3, 4}, 1, -1, 0, 0, {1, 1, 2, 2});
  ASSERT_EQ(open(f), 0) << text();
  float COG[3], M[36];
  int nign = 0, ierr = 0;
  mass(0, COG, M, nign, ierr);
  EXPECT_EQ(nign, 0);
  eltest::expectMat6Near(toMat6(M), plate(p.nodes, false, 1.5), 3e-6);
  EXPECT_NE(messages().find("WARNING: FQUS element with external number 101 does not have constant thickness. The average "
                        "of the thicknesses at the nodes has been used to calculate the global mass matrix. This "
                        "value is: 1.5"),
            std::string::npos)
      << messages();
}

// A stiffener layer counts as a plate of its section area smeared over its
// spacing.
TEST_F(RigidMassKinds, StiffenerLayerIsItsAreaOverItsSpacing) {
  const auto P = shell8Nodes({0, 0, 0});
  FemFile f;
  f.ident(1).steel(1, kRho).thickness(3, kT).section(4, 0.01, 1e-5, 1e-5);
  std::vector<int> nodes;
  for (int n = 0; n < 8; ++n) {
    f.node(n + 1, P[n][0], P[n][1], P[n][2]);
    nodes.push_back(n + 1);
  }
  f.element(1, 35, nodes, 0, 5);
  f.record("GSLAYER", {5, 2, 11, 12});
  f.record("GSLPLATE", {11, 1, 0, 0, 0, 3});
  // Stiffener: id, material, -, no eccentricity, k = 1, section 4, spacing record 6.
  f.record("GSLSTIFF", {12, 1, 0, 0, 1, 4, 6});
  f.record("GSEPSPEC", {6, 1, 0, 0, 0, 0.25});
  ASSERT_EQ(open(f), 0) << text();
  float COG[3], M[36];
  int nign = 0, ierr = 0;
  mass(0, COG, M, nign, ierr);
  EXPECT_EQ(nign, 0) << messages();
  const std::vector<Point> corners = {P[0], P[2], P[4], P[6]};
  eltest::expectMat6Near(toMat6(M), rigidtest::sum(plate(corners, true), plate(corners, true, 0.01 / 0.25)), 1e-4);
}

// Records whose counts reach far beyond what they hold read no further
// than the record: the elements are computed from what is there or
// refused, and nothing reads outside its table.
TEST_F(RigidMassKinds, CountsBeyondTheirRecordsStayInside) {
  const auto P = shell8Nodes({0, 0, 0});
  FemFile f;
  f.ident(1).steel(1, kRho).thickness(3, kT);
  std::vector<int> nodes;
  for (int n = 0; n < 8; ++n) {
    f.node(n + 1, P[n][0], P[n][1], P[n][2]);
    nodes.push_back(n + 1);
  }
  f.element(1, 35, nodes, 0, 5);
  f.record("GSLAYER", {5, 1.0e9, 11, 11});  // a count far beyond the two references
  f.record("GSLPLATE", {11, 1, 0, 0, 0, 3});
  f.element(2, 28, nodes, 1, 3, 0, 0, {}, 8);  // SHELL-8NODES, integration record 8
  f.record("GELINT", {8, 1, 2.0e9, -5, 0});
  f.record("BNMASS", {1, 6, 5, 5, 5});        // fewer values than freedoms
  ASSERT_EQ(open(f), 0) << text();
  float COG[3], M[36];
  int nign = 0, ierr = 0;
  mass(0, COG, M, nign, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nign, 1);  // the shell's rule is refused
  for (float v : M) EXPECT_TRUE(std::isfinite(v));
  // The two layers the set holds, and the point mass of node 1 from the
  // three values its record has.
  const std::vector<Point> corners = {P[0], P[2], P[4], P[6]};
  const double zero[3][3] = {};
  const Mat6 layers = rigidtest::sum(plate(corners, true), plate(corners, true));
  eltest::expectMat6Near(toMat6(M), rigidtest::sum(layers, eltest::bodyMass(5, P[0].data(), zero)), 1e-4);
}

// A layer whose eccentricity reference has no record ends the run, as every
// unreadable record of the element data does (its own suite: a process
// that has not started the linear-algebra threads yet).
using RigidMassDeathTest = RigidMassKinds;
TEST_F(RigidMassDeathTest, UnreadableLayerDataEndsTheRun) {
  const auto P = shell8Nodes({0, 0, 0});
  FemFile f;
  f.ident(1).steel(1, kRho).thickness(3, kT);
  std::vector<int> nodes;
  for (int n = 0; n < 8; ++n) {
    f.node(n + 1, P[n][0], P[n][1], P[n][2]);
    nodes.push_back(n + 1);
  }
  f.element(1, 35, nodes, 0, 5);
  f.record("GSLAYER", {5, 1, 11});
  f.record("GSLPLATE", {11, 1, 0, 2.0e9, 77, 0, 3});
  ASSERT_EQ(open(f), 0) << text();
  float COG[3], M[36];
  int nign = 0, ierr = 0;
  EXPECT_EXIT(mass(0, COG, M, nign, ierr), testing::ExitedWithCode(1), "");
  // The ended run's print file names the routine and the layer it could not read.
  const std::string printedText = text();
  EXPECT_NE(printedText.find("  SYSTEM ERROR IN ROUTINE: GEOTEC\n"
                             "  Cannot access information about layer with internal id 11\n"),
            std::string::npos)
      << printedText;
  EXPECT_NE(printedText.find(" ***** WINDUP ROUTINE FOR QVXTOOL CALLED\n"), std::string::npos);
}

}  // namespace
