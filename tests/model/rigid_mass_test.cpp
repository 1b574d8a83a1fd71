// Rigid-body mass of the model: symmetry weights, the rigid-body projection
// of a beam against the closed form of a slender bar, and GEOMSC on small
// model files (one beam, a cube of beams, point masses, springs only,
// refused beams, a superelement placed twice and mirrored).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "elements/elements.h"
#include "model/rigid_mass.h"
#include "rigid_mass_fixture.h"

namespace {

using eltest::at6;
using eltest::expectMat6Near;
using rigidtest::FemFile;
using rigidtest::Mat6;
using rigidtest::RigidMassTest;
using rigidtest::toMat6;

Mat6 rigidBody(double m, const double c[3], const double* J) {
  const double K[3][3] = {{J[0], J[1], J[2]}, {J[3], J[4], J[5]}, {J[6], J[7], J[8]}};
  return eltest::bodyMass(m, c, K);
}

TEST(SymmetryWeight, SidesOfTwoPlanes) {
  // Plane 1: x = 1 (normal +x); plane 2: y = 0 (normal +y, any length).
  const float P[6] = {1, 0, 0, 0, 0, 0};
  const float N[6] = {1, 0, 0, 0, 3, 0};
  struct Case {
    float x, y, w;
  };
  for (const Case& k : {Case{2, 1, 1}, Case{1, 1, 0.5f}, Case{0, 1, 0}, Case{2, 0, 0.5f}, Case{1, 0, 0.5f},
                        Case{2, -1, 0}, Case{1, -1, 0}, Case{0, 0, 0}}) {
    const float C[3] = {k.x, k.y, 5};
    float W = -1;
    int ierr = 9;
    SymmetryWeight(C, P, N, 1.0e-6f, W, ierr);
    EXPECT_EQ(W, k.w) << k.x << " " << k.y;
    EXPECT_EQ(ierr, 0);
  }
  const float none[6] = {0, 0, 0, 0, 0, 0};
  const float C[3] = {0, 0, 0};
  float W = 0;
  int ierr = 0;
  SymmetryWeight(C, P, none, 1.0e-6f, W, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(W, 1.0f);
}

// Closed form of a slender prismatic bar (mass m, length L, axis e, centre
// c, polar moment Ip, no rotary inertia of the section beyond torsion):
// J = m L^2/12 (I - e e^T) + rho Ip L e e^T about its centre.
Mat6 bar(double rho, double A, double Ip, const double p1[3], const double p2[3]) {
  double d[3], c[3], L = 0;
  for (int k = 0; k < 3; ++k) d[k] = p2[k] - p1[k], c[k] = (p1[k] + p2[k]) / 2, L += d[k] * d[k];
  L = std::sqrt(L);
  const double m = rho * A * L;
  double J[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double ee = d[i] * d[j] / (L * L);
      J[3 * i + j] = m * L * L / 12 * ((i == j) - ee) + rho * Ip * L * ee;
    }
  return rigidBody(m, c, J);
}

TEST(ElementMassContribution, BeamInAnyDirectionIsTheRigidBar) {
  ELMCON();
  const double p1[3] = {1.0, -2.0, 0.5}, p2[3] = {3.0, 1.0, 4.5};
  const float X[3] = {1.0f, 3.0f, 1.0f}, Y[3] = {-2.0f, 1.0f, -2.0f}, Z[3] = {0.5f, 4.5f, 10.5f};
  float EM[144], HYD[8] = {}, ECC[6] = {};
  BGMA35(EM, HYD, X, Y, Z, 0.02f, 0.003f, 7850.0f, ECC, 0, 1, 6, -1);
  float RB[72], WK[72], E6[36];
  ElementMassContribution(2, 6, X, Y, Z, 12, EM, RB, WK, E6);
  expectMat6Near(toMat6(E6), bar(7850.0, 0.02, 0.003, p1, p2), 2e-6);
}

// One BEAM-2NODES element from node 1 to node 2 with section 1 and unit
// vector 1 along z.
FemFile oneBeam(double L, double A, double rho) {
  FemFile f;
  f.ident(1).node(1, 0, 0, 0).node(2, L, 0, 0).element(1, 15, {1, 2}, 1, 1, 0, 1);
  f.section(1, A, 1e-4, 2e-4).steel(1, rho).univec(1, 0, 0, 1);
  return f;
}

TEST_F(RigidMassTest, OneBeamAlongXInBothModes) {
  const double L = 4.0, A = 0.01, rho = 7850.0, m = rho * A * L;
  ASSERT_EQ(open(oneBeam(L, A, rho)), 0) << text();
  for (int mode : {-100, 0}) {
    float COG[3], M[36];
    int nign = 0, ierr = 0;
    mass(mode, COG, M, nign, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nign, 0);
    Mat6 want{};
    for (int i = 1; i <= 3; ++i) at6(want, i, i) = m;
    at6(want, 2, 6) = at6(want, 6, 2) = m * L / 2;
    at6(want, 3, 5) = at6(want, 5, 3) = -m * L / 2;
    at6(want, 5, 5) = at6(want, 6, 6) = m * L * L / 3;
    at6(want, 4, 4) = rho * 3e-4 * L;  // torsion: rho Ip L
    expectMat6Near(toMat6(M), want, 1e-6);
    EXPECT_NEAR(COG[0], L / 2, 1e-5);
    EXPECT_NEAR(COG[1], 0.0, 1e-6);
    EXPECT_NEAR(COG[2], 0.0, 1e-6);
  }
}

// A cube of side a from twelve beams of one section: mass 12 m_r; about
// the centre each of the four edges parallel to x adds m_r a^2/2 (distance
// a/sqrt2) plus torsion rho J a, the eight others m_r (a^2/12 + a^2/4):
// I_xx = (14/3) m_r a^2 + 4 rho J a.
TEST_F(RigidMassTest, CubeOfTwelveBeams) {
  const double a = 2.0, A = 0.05, rho = 1000.0, Ip = 0.004, mr = rho * A * a;
  const double o[3] = {5.0, -1.0, 2.0};
  FemFile f;
  f.ident(1);
  int n = 0;
  for (int k = 0; k < 8; ++k)
    f.node(++n, o[0] + a * (k & 1), o[1] + a * ((k >> 1) & 1), o[2] + a * ((k >> 2) & 1));
  int e = 0;
  for (int i = 0; i < 8; ++i)
    for (int bit : {1, 2, 4})
      if (!(i & bit)) {
        // Unit vector across the edge: z for edges along x and y, x for z.
        ++e;
        f.element(e, 15, {i + 1, (i | bit) + 1}, 1, 1, 0, bit == 4 ? 2 : 1);
      }
  ASSERT_EQ(e, 12);
  f.record("GBEAMG", {1, 0, A, Ip, Ip / 2, Ip / 2, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0});
  f.steel(1, rho).univec(1, 0, 0, 1).univec(2, 1, 0, 0);
  ASSERT_EQ(open(f), 0) << text();
  float COG[3], M[36];
  int nign = 0, ierr = 0;
  mass(0, COG, M, nign, ierr);
  ASSERT_EQ(ierr, 0);
  const double c[3] = {o[0] + a / 2, o[1] + a / 2, o[2] + a / 2};
  const double Ic = 14.0 / 3.0 * mr * a * a + 4 * rho * Ip * a;
  const double J[9] = {Ic, 0, 0, 0, Ic, 0, 0, 0, Ic};
  expectMat6Near(toMat6(M), rigidBody(12 * mr, c, J), 1e-5);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(COG[k], c[k], 1e-4);
}

TEST_F(RigidMassTest, PointMassAloneAndMassElementOnlyInAllElementsMode) {
  FemFile f;
  f.ident(1).node(1, 1, 2, 3).node(2, -4, 0, 1, 123);
  f.record("BNMASS", {1, 6, 500, 500, 500, 0, 0, 0});
  // MASS-1NODE on node 2 (freedoms 123): M11, M21, ..., M61, then M22 ...
  f.element(1, 11, {2}, 7, 0);
  f.record("MGMASS", {7, 3, 200, 0, 0, 0, 0, 0, 200, 0, 0, 0, 0, 200, 0, 0, 0});
  ASSERT_EQ(open(f), 0) << text();
  float COG[3], M[36];
  int nign = 0, ierr = 0;
  mass(-100, COG, M, nign, ierr);
  EXPECT_EQ(nign, 1);  // MASS-1NODE is not computed for the structure alone
  EXPECT_EQ(ierr, -1);  // and nothing else has mass there: a singular centre
  mass(0, COG, M, nign, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nign, 0);
  const double c1[3] = {1, 2, 3}, c2[3] = {-4, 0, 1}, zero[9] = {};
  expectMat6Near(toMat6(M), rigidtest::sum(rigidBody(500, c1, zero), rigidBody(200, c2, zero)), 1e-6);
  EXPECT_NEAR(COG[0], (500 * 1 - 200 * 4) / 700.0, 1e-5);
  EXPECT_NEAR(COG[1], 1000 / 700.0, 1e-5);
  EXPECT_NEAR(COG[2], 1700 / 700.0, 1e-5);
  const std::string all = messages();
  EXPECT_NE(all.find("Calculation of global mass contribution for MASS-1NODE elements is not implemented."),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("Ignoring globas mass contribution for MASS-1NODE element with internal / external number 1 / 101"),
            std::string::npos);
}

TEST_F(RigidMassTest, SpringsAloneGiveASingularCentre) {
  FemFile f;
  f.ident(1).node(1, 0, 0, 0).node(2, 1, 0, 0);
  f.element(1, 18, {1}, 0, 0).element(2, 40, {1, 2}, 0, 0);
  ASSERT_EQ(open(f), 0) << text();
  float COG[3], M[36];
  int nign = 5, ierr = 0;
  mass(0, COG, M, nign, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(nign, 0);
  for (float v : M) EXPECT_EQ(v, 0.0f);
  const std::string all = text();
  EXPECT_NE(all.find("ERROR in global mass matrix. Cannot calculate center of gravity."), std::string::npos) << all;
  EXPECT_NE(all.find("*** ERROR FROM GEOMSC, ERROR FLAG =   -1"), std::string::npos);
}

TEST_F(RigidMassTest, EmptyModelIsZeroWithoutError) {
  FemFile f;
  f.ident(1).node(1, 0, 0, 0);
  ASSERT_EQ(open(f), 0) << text();
  float COG[3] = {9, 9, 9}, M[36];
  int nign = 0, ierr = 0;
  mass(0, COG, M, nign, ierr);
  EXPECT_EQ(ierr, 0);
  for (float v : COG) EXPECT_EQ(v, 0.0f);
}

// Beams the contribution refuses, each ignored and counted with its cause.
TEST_F(RigidMassTest, RefusedBeamsAreIgnoredWithTheirCause) {
  FemFile f;
  f.ident(1).node(1, 0, 0, 0).node(2, 3, 0, 0).node(3, 3, 0, 0);
  f.element(1, 15, {1, 2}, 1, -1, 0, 1, {1, 2});  // sections 1 and 2 at the ends
  f.element(2, 15, {2, 3}, 1, 1, 0, 1);           // zero length
  f.element(3, 15, {1, 2}, 1, 0, 0, 1);           // no section
  f.element(4, 15, {1, 2}, 1, 1, 0, 0);           // no unit vector
  f.element(5, 15, {1, 2}, 2, 1, 0, 1);           // no material
  f.element(6, 15, {1, 2}, 1, 9, 0, 1);           // no GBEAMG 9
  f.element(7, 15, {1, 2}, 1, 1, 0, 2);           // unit vector along the axis
  f.element(8, 15, {1, 2}, 1, 1, 0, 1);           // the only good one
  f.element(9, 23, {1, 2, 3}, 1, 1, 0, 0);        // 3-node beam without unit vectors
  f.section(1, 0.01, 1e-4, 1e-4).section(2, 0.02, 1e-4, 1e-4).steel(1, 7850).univec(1, 0, 0, 1).univec(2, 2, 0, 0);
  ASSERT_EQ(open(f), 0) << text();
  float COG[3], M[36];
  int nign = 0, ierr = 0;
  mass(0, COG, M, nign, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nign, 8);
  EXPECT_NEAR(M[0], 7850 * 0.01 * 3, 1e-3);
  const std::string all = messages();
  for (const char* line : {"The geometry must be identical at the two nodes.", "The beam has zero length.",
                           "No geometry data are available.", "GUNIVEC card is missing on interface file.",
                           "Cannot find material density.",
                           "Cannot find the GBEAMG card with section number 9 for element with internal number 6",
                           "The unit vector is parallel to the beam axis.", "No reference to GUNIVEC exists."})
    EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;
}

// Closed form of a bar between two points plus the section's torsion, and
// of a point mass, for the placed-superelement checks.
Mat6 point(double m, const double p[3]) {
  const double zero[9] = {};
  return rigidBody(m, p, zero);
}

// A superelement (a beam and a point mass, asymmetric) placed three times:
// twice translated, once mirrored and rotated. Each occurrence is the body
// moved to g = R^T (l - t); the mirror flips the coupling block the way
// the body's own geometry does.
TEST_F(RigidMassTest, SuperelementPlacedTwiceAndMirrored) {
  const double L1[3] = {1, 2, 3}, L2[3] = {4, 2, 5}, LP[3] = {0, 1, -2};
  const double A = 0.02, Iy = 1e-4, Iz = 3e-4, rho = 2000, pm = 350;
  FemFile leaf;
  leaf.ident(1).node(1, L1[0], L1[1], L1[2]).node(2, L2[0], L2[1], L2[2]).node(3, LP[0], LP[1], LP[2]);
  leaf.element(1, 15, {1, 2}, 1, 1, 0, 1).section(1, A, Iy, Iz).steel(1, rho).univec(1, 0, 1, 0);
  leaf.record("BNMASS", {3, 6, pm, pm, pm, 0, 0, 0});
  // GELMNT2: local = R g + t, R by columns.
  struct Place {
    double R[9], t[3];
  };
  const Place places[3] = {{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {10, 0, 0}},
                           {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, -20, 5}},
                           {{0, 1, 0, 1, 0, 0, 0, 0, 1}, {3, 4, -1}}};  // x and y exchanged
  FemFile top;
  top.record("IDENT", {2, 9, 3});
  top.record("DATE", {});
  for (int k = 0; k < 3; ++k) {
    std::vector<double> r = {double(k + 1), 1, 1, 0};
    for (double v : places[k].R) r.push_back(v);
    for (double v : places[k].t) r.push_back(v);
    top.record("GELMNT2", r);
  }
  ASSERT_EQ(open(top, {{1, leaf}}), 0) << text();
  Mat6 want{};
  for (const Place& p : places) {
    auto global = [&](const double l[3], double g[3]) {
      for (int i = 0; i < 3; ++i) {
        g[i] = 0;
        for (int k = 0; k < 3; ++k) g[i] += p.R[k + 3 * i] * (l[k] - p.t[k]);  // R^T (l - t)
      }
    };
    double g1[3], g2[3], gp[3];
    global(L1, g1), global(L2, g2), global(LP, gp);
    want = rigidtest::sum(want, rigidtest::sum(bar(rho, A, Iy + Iz, g1, g2), point(pm, gp)));
  }
  float COG[3], M[36];
  int nign = 0, ierr = 0;
  mass(0, COG, M, nign, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nign, 0);
  expectMat6Near(toMat6(M), want, 1e-5);
}

// Symmetry planes: an element centre on the plane counts half, beyond it on
// the negative side nothing; a point mass counts whole unless it lies on
// the negative side.
TEST_F(RigidMassTest, SymmetryWeightsElementsAndPointMasses) {
  FemFile f;
  f.ident(1);
  f.node(1, 2, 0, 0).node(2, 4, 0, 0).node(3, 2, -1, 0).node(4, 2, 1, 0).node(5, 0, 0, 0).node(6, 1, 5, 0);
  f.element(1, 15, {1, 2}, 1, 1, 0, 1);  // centre x = 3: whole
  f.element(2, 15, {3, 4}, 1, 1, 0, 1);  // centre on the plane x = 2: half
  f.element(3, 15, {5, 6}, 1, 1, 0, 1);  // centre x = 0.5: nothing
  f.section(1, 0.01, 1e-5, 1e-5).steel(1, 1000).univec(1, 0, 0, 1);
  f.record("BNMASS", {1, 6, 70, 70, 70, 0, 0, 0});  // on the plane: whole
  f.record("BNMASS", {5, 6, 90, 90, 90, 0, 0, 0});  // negative side: nothing
  ASSERT_EQ(open(f), 0) << text();
  const float P[6] = {2, 0, 0, 0, 0, 0}, N[6] = {1, 0, 0, 0, 0, 0};
  float COG[3], M[36];
  int nign = 0, ierr = 0;
  GEOMSC(P, N, 1.0e-6f, COG, M, nign, ierr);
  EXPECT_EQ(ierr, 0);
  const double a1[3] = {2, 0, 0}, a2[3] = {4, 0, 0}, b1[3] = {2, -1, 0}, b2[3] = {2, 1, 0};
  Mat6 half = bar(1000, 0.01, 2e-5, b1, b2);
  for (double& v : half) v *= 0.5;
  const Mat6 want = rigidtest::sum(rigidtest::sum(bar(1000, 0.01, 2e-5, a1, a2), half), point(70, a1));
  expectMat6Near(toMat6(M), want, 1e-5);
}

// Point masses of a node: the values go to the freedoms its code names, a
// nodal transformation turns them, and a transformation of a node with
// three freedoms is refused with both messages and no mass.
TEST_F(RigidMassTest, PointMassesFollowTheFreedomCodeAndTransformation) {
  FemFile f;
  f.ident(1).node(1, 0, 0, 0, 123).node(2, 0, 0, 0, 456).node(3, 0, 0, 0).node(4, 0, 0, 0, 123).node(5, 0, 0, 0);
  f.record("BNMASS", {1, 3, 10, 20, 30});
  f.record("BNMASS", {2, 3, 40, 50, 60});
  f.record("BNMASS", {3, 6, 1, 2, 3, 4, 5, 6});
  f.record("BNDOF", {3, 7, 7});
  f.record("BNTRCOS", {7, 0, -1, 0, 1, 0, 0, 0, 0, 1});  // rows of a quarter turn about z
  f.record("BNMASS", {4, 3, 10, 20, 30});
  f.record("BNDOF", {4, 7, 0});
  ASSERT_EQ(open(f), 0) << text();
  GEOCUR(1, 1);
  struct Case {
    int node, ierr;
    float am[6];
  };
  for (const Case& k : {Case{1, 0, {10, 20, 30, 0, 0, 0}}, Case{2, 0, {0, 0, 0, 40, 50, 60}},
                        Case{3, 0, {-2, 1, 3, -5, 4, 6}}, Case{4, 7, {0, 0, 0, 0, 0, 0}},
                        Case{5, 1, {0, 0, 0, 0, 0, 0}}}) {
    float AM[6] = {9, 9, 9, 9, 9, 9};
    int ndof = 0, ierr = 7;
    GEOPOM(k.node, ndof, AM, ierr);
    EXPECT_EQ(ierr, k.ierr) << k.node;
    for (int d = 0; d < 6; ++d) EXPECT_FLOAT_EQ(AM[d], k.am[d]) << k.node << " " << d;
  }
  const std::string all = messages();
  EXPECT_NE(all.find("Nodal coordinate transformation is only allowed in all six or in the first or last three "
                     "degrees of freedom Cannot read point mass data for node with internal number 4 GEOPOM"),
            std::string::npos)
      << all;
}

// A MASS-1NODE element: the lower triangle of its mass record by present
// columns, turned by the node's transformation and moved by its
// eccentricity.
TEST_F(RigidMassTest, MassElementWithTransformationAndEccentricity) {
  FemFile f;
  f.ident(1).node(1, 1, 2, 3);
  f.element(1, 11, {1}, 4, 0, 5, 7);
  f.record("BNTRCOS", {7, 0, -1, 0, 1, 0, 0, 0, 0, 1});
  f.eccentricity(5, 0.5, 0, -1);
  // Columns 1..6 of the lower triangle: 6, 5, 4, 3, 2, 1 values.
  f.record("MGMASS", {4, 6, 100, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 100, 0, 0, 0, 10, 0, 0, 20, 0, 30});
  ASSERT_EQ(open(f), 0) << text();
  float COG[3], M[36];
  int nign = 0, ierr = 0;
  mass(0, COG, M, nign, ierr);
  EXPECT_EQ(ierr, 0);
  // Mass 100 at (1.5, 2, 2); the rotary inertias 10, 20 about x and y
  // exchanged by the quarter turn.
  const double c[3] = {1.5, 2, 2}, J[9] = {20, 0, 0, 0, 10, 0, 0, 0, 30};
  expectMat6Near(toMat6(M), rigidBody(100, c, J), 1e-6);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(COG[k], c[k], 1e-5);
}

// Element kinds without a routine are ignored and counted, after their
// density; a solid whose integration record has another type is refused.
TEST_F(RigidMassTest, KindsWithoutRoutineAndIllegalIntegrationAreIgnored) {
  FemFile f;
  f.ident(1).node(1, 0, 0, 0).node(2, 1, 0, 0).node(3, 0, 1, 0).node(4, 0, 0, 1);
  f.element(1, 10, {1, 2}, 1, 0);                       // TRUSS-2NODES
  f.element(2, 33, {1, 3, 2, 4}, 1, 0, 0, 0, {}, 9);    // SOLID-4NODES: no integration
  f.element(3, 3, {1, 2, 3}, 1, 0, 0, 0, {}, 0);        // MEMBRANE-3NODES
  // Unit cubes (nodes 5-12) as SOLID-8NODES with integration records of
  // type 2 and of five points (beyond the rule table).
  const int xi[8] = {1, 0, 0, 1, 1, 0, 0, 1}, eta[8] = {1, 1, 0, 0, 1, 1, 0, 0}, ze[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  for (int k = 0; k < 8; ++k) f.node(5 + k, 5 + xi[k], eta[k], ze[k]);
  f.element(4, 21, {5, 6, 7, 8, 9, 10, 11, 12}, 1, 0, 0, 0, {}, 9);
  f.element(5, 21, {5, 6, 7, 8, 9, 10, 11, 12}, 1, 0, 0, 0, {}, 8);
  f.record("GELINT", {9, 2, 2, 2, 2}).record("GELINT", {8, 1, 5, 5, 5});
  f.steel(1, 600);
  ASSERT_EQ(open(f), 0) << text();
  float COG[3], M[36];
  int nign = 0, ierr = 0;
  mass(0, COG, M, nign, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nign, 4);
  EXPECT_NEAR(M[0], 600.0 / 6.0, 1e-3);  // the tetrahedron alone
  const std::string all = messages();
  for (const char* line : {"Calculation of global mass contribution for TRUSS-2NODES elements is not implemented.",
                           "Calculation of global mass contribution for MEMBRANE-3NODES elements is not implemented.",
                           "Illegal integration type specified on GELINT card in interface file. The INTYPE value is: 2 "
                           "and must be 1.",
                           "Ignoring globas mass contribution for SOLID-8NODES element with internal / external number "
                           "5 / 105"})
    EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;
}

// The example jacket (12 pipe members of two sections) as shipped, with the
// general beam records of its two pipes: the sum of its members' bars. Pipe
// of outer diameter D and inner d: A = pi (D^2 - d^2)/4, Ip = pi (D^4 - d^4)/32.
TEST_F(RigidMassTest, ExampleJacketIsTheSumOfItsMembers) {
  std::ifstream in(std::string(HALDU_TEST_DATA) + "/model/JACKET.FEM");
  std::string records, line;
  while (std::getline(in, line))
    if (line.rfind("IEND", 0) != 0) records += line + "\n";
  const double pipes[2][2] = {{2.0, 1.9}, {1.0, 0.95}};
  FemFile f;
  f.raw(records);
  double A[2], Ip[2];
  for (int s = 0; s < 2; ++s) {
    const double D = pipes[s][0], d = pipes[s][1];
    A[s] = M_PI * (D * D - d * d) / 4;
    Ip[s] = M_PI * (D * D * D * D - d * d * d * d) / 32;
  }
  ASSERT_EQ(open(f), 0) << text();
  // Nodes 1-12: levels z = 0, 20, 40 with half-widths 10, 8, 6.
  double xyz[12][3];
  const double level[3][2] = {{0, 10}, {20, 8}, {40, 6}};
  const int sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
  for (int l = 0; l < 3; ++l)
    for (int c = 0; c < 4; ++c)
      xyz[4 * l + c][0] = sx[c] * level[l][1], xyz[4 * l + c][1] = sy[c] * level[l][1], xyz[4 * l + c][2] = level[l][0];
  const int members[12][3] = {{1, 5, 0}, {2, 6, 0}, {3, 7, 0}, {4, 8, 0}, {5, 9, 0},  {6, 10, 0},
                              {7, 11, 0}, {8, 12, 0}, {5, 6, 1}, {6, 7, 1}, {7, 8, 1}, {8, 5, 1}};
  Mat6 want{};
  for (const auto& m : members)
    want = rigidtest::sum(want, bar(7850, A[m[2]], Ip[m[2]], xyz[m[0] - 1], xyz[m[1] - 1]));
  float COG[3], M[36];
  int nign = 0, ierr = 0;
  mass(-100, COG, M, nign, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nign, 0);
  expectMat6Near(toMat6(M), want, 1e-5);
  const double m = at6(want, 1, 1);
  EXPECT_NEAR(COG[0], 0.0, 1e-4);
  EXPECT_NEAR(COG[1], 0.0, 1e-4);
  EXPECT_NEAR(COG[2], at6(want, 5, 1) / m, 1e-4);
}

// The density of an element's material: the first of nine material kinds
// that exists, each with its own density field; another kind gives 1, none
// -1, no material number 2.
TEST_F(RigidMassTest, DensityFromEveryMaterialKind) {
  struct Case {
    const char* kind;
    int field;  // density field, 0: no density kind
    int ierr;
  };
  // (MISTEL records are not among the data groups the model store keeps.)
  const Case cases[] = {{"MISOAL", 5, 0}, {"MISOHL", 2, 0},  {"MISOHNL", 2, 0}, {"MISOPL", 4, 0},
                        {"MISOSEL", 4, 0}, {"MORSMEL", 5, 0}, {"MORSSEL", 5, 0}, {"MORSSOL", 2, 0},
                        {"MGMASS", 0, 1}};
  FemFile f;
  f.ident(1).node(1, 0, 0, 0).node(2, 1, 0, 0);
  int n = 0;
  for (const Case& k : cases) {
    ++n;
    f.element(n, 15, {1, 2}, n, 0);
    std::vector<double> r = {double(n)};
    for (int v = 2; v <= 8; ++v) r.push_back(v == k.field ? 100.0 * n : 1.0 + v);
    f.record(k.kind, r);
  }
  f.element(n + 1, 15, {1, 2}, 99, 0);  // no record of material 99
  f.element(n + 2, 15, {1, 2}, 0, 0);   // no material number
  ASSERT_EQ(open(f), 0) << text();
  GEOCUR(1, 1);
  for (int e = 1; e <= n + 2; ++e) {
    float rho = -1;
    int ierr = 9;
    GEORHO(e, rho, ierr);
    const int want = e <= n ? cases[e - 1].ierr : e == n + 1 ? -1 : 2;
    EXPECT_EQ(ierr, want) << e;
    EXPECT_EQ(rho, want == 0 ? 100.0f * e : 0.0f) << (e <= n ? cases[e - 1].kind : "");
  }
}

}  // namespace
