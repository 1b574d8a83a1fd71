// Flat triangular and quadrilateral shell masses in the element's plane:
// closed-form membrane and plate masses, and the rigid-body mass of a thin
// plate.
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

// Matrices are stored by columns with 1-based indices, and n is the number of rows. For example,
// at(EM, 24, 9, 16) reads M[8 + 24 * 15] = M[368].
float at(const float* M, int n, int i, int j) { return M[(i - 1) + n * (j - 1)]; }

// Sum of the entries of M (order n, six freedoms per node) at freedom d of
// every node pair: the mass that a unit translation along d sees.
double directionSum(const float* M, int n, int d) {
  double s = 0;
  // d runs from 1 to 6 and n is six times the node count. For n = 18 and d = 3 the rows and
  // columns visited are 3, 9 and 15, so nine entries are summed.
  for (int i = d; i <= n; i += 6)
    for (int j = d; j <= n; j += 6) s += at(M, n, i, j);
  return s;
}

// Fills the 3 x 3 isotropic plane-stress matrix; it is symmetric, so storage by rows or by columns
// reads the same. E = 1 and nu = 0.3 give f = 1.0989, the coupling term 0.3297 and the shear term
// 0.3846. nu must differ from 1 and -1, or the division is by zero.
void planeStress(float E, float nu, float* D) {
  const float f = E / (1 - nu * nu);
  const float d[9] = {f, nu * f, 0, nu * f, f, 0, 0, 0, 0.5f * (1 - nu) * f};
  for (int k = 0; k < 9; ++k) D[k] = d[k];
}

TEST(Ftrs35, UnitRightTriangle) {
  for (int lump : {0, 1}) {
    float EM[324];
    // Starts nonzero so that the check for 0 proves the routine sets the flag on success.
    int ierr = 9;
    // The arguments x2 = 1, x3 = 0, y3 = 1 place the nodes at (0,0), (1,0) and (0,1). Area 0.5
    // times thickness 1 times density 2 gives the mass 1 used below.
    FTRS35(EM, 1.0f, 0.0f, 1.0f, 1.0f, 0, 1, 2.0f, lump, 71, 0, ierr);
    ASSERT_EQ(ierr, 0);
    const double m = 1.0;
    // A rigid normal translation, w = L1 + L2 + L3, sees the whole mass.
    EXPECT_NEAR(directionSum(EM, 18, 3), m, 2e-7);
    // The consistent mass of linear shape functions has m/6 on the diagonal and m/12 off it. Nine
    // entries sum to 3/6 + 6/12 = 1, and one row sums to 1/6 + 2/12 = 1/3, which is the diagonal
    // value expected when lumped.
    if (lump == 0) {
      for (int i = 1; i <= 18; i += 6)
        for (int j = 1; j <= 18; j += 6) {
          EXPECT_FLOAT_EQ(at(EM, 18, i, j), i == j ? m / 6 : m / 12);
          EXPECT_EQ(at(EM, 18, i, j + 1), 0.0f);
          EXPECT_EQ(at(EM, 18, i, j + 2), 0.0f) << "membrane and plate do not couple";
        }
    } else {
      for (int i = 1; i <= 18; ++i)
        for (int j = 1; j <= 18; ++j)
          if (i != j) { EXPECT_EQ(at(EM, 18, i, j), 0.0f); }
      // Entry 1 is u of node 1 and entry 8 is v of node 2 (6 + 2), so both in-plane directions and
      // two different nodes are sampled.
      EXPECT_FLOAT_EQ(at(EM, 18, 1, 1), m / 3);
      EXPECT_FLOAT_EQ(at(EM, 18, 8, 8), m / 3);
    }
    for (int k = 6; k <= 18; k += 6) EXPECT_EQ(at(EM, 18, k, k), 0.0f) << "no drilling freedom";
  }
  float EM[324];
  int ierr = 0;
  // The same triangle with code 3000 carries a rotation about the normal: the diagonals at 6, 12
  // and 18 become positive, and entry (1, 6) couples u of node 1 with that rotation.
  FTRS35(EM, 1.0f, 0.0f, 1.0f, 1.0f, 3000, 1, 2.0f, 0, 71, 0, ierr);
  ASSERT_EQ(ierr, 0);
  for (int k = 6; k <= 18; k += 6) EXPECT_GT(at(EM, 18, k, k), 0.0f);
  EXPECT_NE(at(EM, 18, 1, 6), 0.0f);
}

TEST(Ftrs35, DegenerateTriangleAndPartFailures) {
  float EM[324];
  int ierr = 0;
  {
    // Captures the unit number passed to the routine. The inner block ends this capture before the
    // next one opens on the same unit.
    UnitCapture cap(71);
    // x2 = 1, x3 = 0.5, y3 = 0 puts the three nodes on one line, so the area is zero.
    FTRS35(EM, 1.0f, 0.5f, 0.0f, 1.0f, 0, 7, 1.0f, 0, 71, 0, ierr);
    EXPECT_EQ(ierr, -1);  // the constant-strain membrane rejects the zero area first
    const auto lines = cap.textLines();
    EXPECT_EQ(lines[0], " *** ERROR RETURN FROM CSTA35");
    EXPECT_GE(eltest::findLine(lines, "     ERROR FLAG =  -1  ELEMENT ID =      7"), 0);
  }
  UnitCapture cap(71);
  // With code 3000 the same shape ends in flag -2 instead of -1, and the complete listing compared
  // below holds just the shell's own message.
  FTRS35(EM, 1.0f, 0.5f, 0.0f, 1.0f, 3000, 7, 1.0f, 0, 71, 0, ierr);
  EXPECT_EQ(ierr, -2);
  for (float v : EM) EXPECT_EQ(v, 0.0f);
  const std::vector<std::string> expected = {"", " *** ERROR FROM SUBROUTINE FTRS35 ***",
                                             "     ERROR FLAG =  -2  ELEMENT ID =      7"};
  EXPECT_EQ(cap.textLines(), expected);
}

TEST(Ftrs35, PlateInterpolationReproducesLinearFields) {
  // w = a + b x + c y with theta x = dw/dy = c, theta y = -dw/dx = -b.
  const float x2 = 2.5f, x3 = 0.7f, y3 = 1.9f;
  // Both are 3 x 9 matrices by columns: entry (r, k) at r + 3 k maps nodal value k to coefficient
  // r.
  float HC[27], HH[27];
  int ierr = 0;
  TRPH30(x2, x3, y3, HC, HH, 0, 71, ierr);
  ASSERT_EQ(ierr, 0);
  const double a = 0.3, b = -1.2, c = 0.8;
  const double xs[3] = {0, x2, x3}, ys[3] = {0, 0, y3};
  double q[9];
  // Nodal values run w, theta x, theta y node after node. Node 1 gives 0.3, 0.8, 1.2, and the w of
  // node 2 is 0.3 - 1.2 * 2.5 = -2.7.
  for (int k = 0; k < 3; ++k) q[3 * k] = a + b * xs[k] + c * ys[k], q[3 * k + 1] = c, q[3 * k + 2] = -b;
  // The nine basis coefficients are the three nodal w, then three from HC and three from HH. The
  // order must match that of the functions TRPS30 returns in ANP.
  double coef[9] = {q[0], q[3], q[6]};
  for (int r = 0; r < 3; ++r) {
    coef[3 + r] = coef[6 + r] = 0;
    for (int k = 0; k < 9; ++k) coef[3 + r] += HC[r + 3 * k] * q[k], coef[6 + r] += HH[r + 3 * k] * q[k];
  }
  // The pair is spelled out once so that the list's element type can be deduced. The last point is
  // vertex 1 itself, the others lie inside.
  for (auto [l1, l2] : {std::pair{0.2f, 0.5f}, {0.6f, 0.1f}, {1.0f, 0.0f}}) {
    float ANP[9];
    TRPS30(l1, l2, ANP, 1, 71, 0, ierr);
    double w = 0;
    for (int k = 0; k < 9; ++k) w += ANP[k] * coef[k];
    // The third area coordinate is 1 - l1 - l2. For (0.2, 0.5) it is 0.3, which gives px = 1.46,
    // py = 0.57 and w = 0.3 - 1.752 + 0.456 = -0.996.
    const double px = l1 * xs[0] + l2 * xs[1] + (1 - l1 - l2) * xs[2];
    const double py = l1 * ys[0] + l2 * ys[1] + (1 - l1 - l2) * ys[2];
    EXPECT_NEAR(w, a + b * px + c * py, 1e-6);
  }
  UnitCapture cap(71);
  float ANP[9];
  // An area coordinate slightly above 1 is accepted: 1.0005 passes without a message while 1.002
  // is rejected, so the tolerance lies between those excesses. The rejected call must also clear
  // the values left in ANP by the accepted one.
  TRPS30(1.0005f, 0.0f, ANP, 4, 71, 0, ierr);
  EXPECT_EQ(ierr, 0);
  TRPS30(1.002f, 0.0f, ANP, 4, 71, 0, ierr);
  EXPECT_EQ(ierr, -1);
  for (float v : ANP) EXPECT_EQ(v, 0.0f);
  const std::vector<std::string> expected = {"*** ERROR RETURN FROM TRPS30 ***",
                                             "    ERROR FLAG =    -1", "    ELEMENT ID =     4"};
  EXPECT_EQ(cap.textLines(), expected);
}

TEST(Smer30, PlacesBlocksIntoSixFreedomsPerNode) {
  float EKB[144], EKM[144], EK[576];
  // Bending entries run from 1000 and membrane entries from 2000, so a value in EK tells which
  // matrix and position it came from. The fill of -1 marks places not written.
  for (int k = 0; k < 144; ++k) EKB[k] = 1000 + k, EKM[k] = 2000 + k;
  int ierr = 0;
  std::fill(EK, EK + 576, -1.0f);
  SMER30(4, 12, EKB, 8, EKM, 24, EK, 71, 0, ierr);
  ASSERT_EQ(ierr, 0);
  // Node 2, node 3: bending (w, theta x, theta y) at 3..5, membrane u, v at 1, 2.
  EXPECT_EQ(at(EK, 24, 9, 16), EKB[(3 + 0) + 12 * (6 + 1)]);
  // Row 8 is v of node 2 and column 14 is v of node 3, taken from membrane row 4, column 6: index
  // 3 + 8 * 5 = 43, value 2043. The bending check above likewise reads index 3 + 12 * 7 = 87,
  // value 1087.
  EXPECT_EQ(at(EK, 24, 8, 14), EKM[(2 + 1) + 8 * (4 + 1)]);
  EXPECT_EQ(at(EK, 24, 12, 12), -1.0f) << "theta z left as the caller set it";
  EXPECT_EQ(at(EK, 24, 1, 3), -1.0f) << "membrane-plate coupling not written";
  // Membrane order 12 means three freedoms per node, the third being theta z. It lands on freedom
  // 6 of each node, so (12, 18) takes membrane entry (6, 9), value 2101.
  SMER30(4, 12, EKB, 12, EKM, 24, EK, 71, 0, ierr);
  EXPECT_EQ(at(EK, 24, 12, 18), EKM[5 + 12 * 8]);  // theta z of nodes 2 and 3
  UnitCapture cap(71);
  // Refilled because the successful calls above wrote into EK; the rejected calls below must leave
  // the -1 values alone.
  std::fill(EK, EK + 576, -1.0f);
  // Each triple breaks one size for four nodes: a membrane order that is neither 8 nor 12, a shell
  // order other than 24, and a bending order other than 12. Print switch -1 keeps the failures
  // silent.
  for (auto [nb, nm, ne] : {std::tuple{12, 13, 24}, {12, 8, 20}, {8, 8, 24}}) {
    SMER30(4, nb, EKB, nm, EKM, ne, EK, 71, -1, ierr);
    EXPECT_EQ(ierr, -2) << nb << " " << nm << " " << ne;
  }
  SMER30(0, 12, EKB, 8, EKM, 24, EK, 71, -1, ierr);
  EXPECT_EQ(ierr, -1);
  for (float v : EK) EXPECT_EQ(v, -1.0f);
  EXPECT_TRUE(cap.textLines().empty());
}

TEST(Fqus35, RectanglePlateLinesAndMasses) {
  const float a = 3.0f, b = 1.5f, t = 0.2f, rho = 5.0f;
  const float X[4] = {0, a, a, 0}, Y[4] = {0, 0, b, b};
  // Scaled corners (+-sqrt(a/b), +-sqrt(b/a)) give l1 = sqrt(b/a) x and
  // l2 = sqrt(a/b) y.
  const float SI = 2 / std::sqrt(a * b);
  float AXY[8];
  // Centres the rectangle and scales it to area 4. With SI = 0.9428 the corner x is 1.5 * 0.9428 =
  // 1.4142 = sqrt(a/b), and y is 0.75 * 0.9428 = 0.7071 = sqrt(b/a).
  for (int k = 0; k < 4; ++k) AXY[2 * k] = (X[k] - a / 2) * SI, AXY[2 * k + 1] = (Y[k] - b / 2) * SI;
  float A1, A2, B1, B2, C1, C2, si, P, H[144];
  int ierr = 9;
  QUPH30(0, a * b, AXY, t, 0.3f, A1, A2, B1, B2, C1, C2, si, P, H, 71, 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(A1, std::sqrt(b / a));
  EXPECT_FLOAT_EQ(B2, std::sqrt(a / b));
  // Coefficients that vanish for a rectangle need an absolute tolerance, since a comparison in
  // units in the last place leaves almost no room around zero.
  EXPECT_NEAR(B1, 0, 1e-7);
  EXPECT_NEAR(A2, 0, 1e-7);
  EXPECT_NEAR(C1, 0, 1e-7);
  EXPECT_NEAR(C2, 0, 1e-7);
  EXPECT_FLOAT_EQ(P, 0.2f * t * t / 0.7f);

  float D[9], EK[64], A1m[32], ER[36] = {}, EM[576];
  planeStress(1.0f, 0.3f, D);
  const float TH[4] = {t, t, t, t};
  // A1m is uninitialised until this call, so LQUA31 has to run before FQUS35 receives the array.
  LQUA31(EK, A1m, D, X, Y, TH, 1, 2, 2, 71, 0, ierr);
  FQUS35(EM, A1m, ER, X, Y, 0, 0.3f, t, 0, 1, rho, 0, 71, 0, ierr);
  ASSERT_EQ(ierr, 0);
  // 5 * 0.2 * 3 * 1.5 = 4.5; a unit translation along any of the three axes has to see this mass.
  const double m = rho * t * a * b;
  for (int d = 1; d <= 3; ++d) EXPECT_NEAR(directionSum(EM, 24, d), m, 3e-6 * m) << d;
  for (int k = 6; k <= 24; k += 6) EXPECT_EQ(at(EM, 24, k, k), 0.0f);
  // Lumping must keep the total normal mass while removing the coupling between w of node 1 and w
  // of node 2, entry (3, 9).
  FQUS35(EM, A1m, ER, X, Y, 0, 0.3f, t, 0, 1, rho, 1, 71, 0, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(directionSum(EM, 24, 3), m, 3e-6 * m);
  EXPECT_EQ(at(EM, 24, 3, 9), 0.0f);
}

TEST(Fqus35, ShapeFailuresLeaveAZeroMatrix) {
  float A1[32] = {}, ER[36] = {}, EM[576];
  int ierr = 0;
  {
    // Clockwise nodes in the local plane.
    UnitCapture cap(71);
    // The signed area by the shoelace rule is -2, so the local normal points the wrong way for
    // this numbering.
    const float X[4] = {0, 2, 2, 0}, Y[4] = {0, 0, -1, -1};
    FQUS35(EM, A1, ER, X, Y, 0, 0.3f, 1.0f, 0, 5, 1.0f, 0, 71, 0, ierr);
    EXPECT_EQ(ierr, -2);
    for (float v : EM) EXPECT_EQ(v, 0.0f);
    const std::vector<std::string> expected = {"", " *** ERROR RETURN FROM FQUS35 ***",
                                               "     ELEMENT ID =      5",
                                               "     ERROR FLAG =     -2"};
    EXPECT_EQ(cap.textLines(), expected);
  }
  // Diagonals 25 and 1: the membrane mass flags the shape.
  const float Xr[4] = {0, 12.5f, 25, 12.5f}, Yr[4] = {0, -0.5f, 0, 0.5f};
  // This rhombus is numbered counterclockwise with area 12.5, so its elongation alone is at issue,
  // and the flag is -1 rather than -2.
  FQUS35(EM, A1, ER, Xr, Yr, 0, 0.3f, 1.0f, 0, 5, 1.0f, 0, 71, -1, ierr);
  EXPECT_EQ(ierr, -1);
  for (float v : EM) EXPECT_EQ(v, 0.0f);
}

TEST(Fqus35, SingularPlateInterpolationIsReported) {
  // Node 4 on node 1: two equal rows of the nodal-value matrix.
  const float X[4] = {0, 2, 1, 0}, Y[4] = {0, 0, 1, 0};
  float A1[32] = {}, ER[36] = {}, EM[576];
  int ierr = 0;
  UnitCapture cap(71);
  FQUS35(EM, A1, ER, X, Y, 0, 0.3f, 1.0f, 0, 5, 1.0f, 0, 71, 0, ierr);
  EXPECT_EQ(ierr, -1);
  const auto lines = cap.textLines();
  EXPECT_EQ(lines[1], " *** ERROR RETURN FROM QUPH30");
  EXPECT_EQ(lines[2], "     ERROR FLAG =  -1");
  EXPECT_EQ(lines[3], "     NODAL-VALUE MATRIX OF THE PLATE BASIS IS SINGULAR");
  // findLine returns -1 when no line matches, so this asserts that the message is absent.
  EXPECT_EQ(eltest::findLine(lines, " *** ERROR RETURN FROM FQUS35 ***"), -1)
      << "the shell goes on after the plate set-up without error lines of its own";
}

TEST(Qjac30, DeterminantAndEdgeModes) {
  const float AXY[8] = {-1, -1, 1, -1, 1, 1, -1, 1};  // the scaled unit square
  // The values 7 and 3 are markers: a call that has nothing to report must leave DDS and the error
  // flag as they were.
  float DETJ = 1.0f, DDS = 7.0f;
  int ierr = 3;
  QJAC30(DETJ, DDS, 0.3f, -0.2f, AXY, 71, 0, ierr);
  EXPECT_FLOAT_EQ(DETJ, 1.0f);
  EXPECT_EQ(ierr, 3);
  // DETJ is input as well as output. Entering with 1 gets the determinant computed; entering with
  // -1 asks for the edge factor in DDS and leaves DETJ unchanged.
  DETJ = -1.0f;
  QJAC30(DETJ, DDS, 0.3f, -0.2f, AXY, 71, 0, ierr);
  EXPECT_EQ(DDS, 7.0f) << "an interior point has no edge";
  EXPECT_EQ(DETJ, -1.0f);
  EXPECT_EQ(ierr, 3);
  // l1 = 1 lies on an edge of length 2 that is run through by a parameter from -1 to 1, hence the
  // factor 2 / 2 = 1.
  QJAC30(DETJ, DDS, 1.0f, 0.4f, AXY, 71, 0, ierr);
  EXPECT_FLOAT_EQ(DDS, 1.0f);
  // The corners of the same square taken clockwise, which turns the determinant negative.
  const float flipped[8] = {-1, -1, -1, 1, 1, 1, 1, -1};
  DETJ = 1.0f;
  UnitCapture cap(71);
  QJAC30(DETJ, DDS, 0.0f, 0.0f, flipped, 71, 0, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(cap.textLines()[1], " ERROR FROM SUBROUTINE QJAC30, THE DETERMINANT IS:");
}

// Rigid-body mass in the element's own plane (z = 0) of every flat shell
// kind: the thin-plate value rho t int (r.r I - r r^T) dA with no rotary
// term of the thickness.
TEST(FlatShells, RigidBodyMassInTheirPlane) {
  const float t = 0.012f, rho = 7850.0f;
  float D[9];
  planeStress(210e9f, 0.3f, D);
  {
    const float x2 = 2.2f, x3 = 0.6f, y3 = 1.7f;
    const double P[9] = {0, 0, 0, x2, 0, 0, x3, y3, 0};
    // rigidBodyMass takes one array per coordinate, while planarBodyMass takes P with x, y, z node
    // after node; both must describe the same nodes.
    const double x[3] = {0, x2, x3}, y[3] = {0, 0, y3}, z[3] = {};
    const Mat6 expected = eltest::planarBodyMass(P, 3, rho * t);
    // The drilling freedom of code 3000 must not alter the rigid-body mass, so both codes meet the
    // same expected matrix.
    for (int code : {0, 3000}) {
      float EM[324];
      int ierr = 0;
      FTRS35(EM, x2, x3, y3, t, code, 1, rho, 0, 71, 0, ierr);
      ASSERT_EQ(ierr, 0);
      eltest::expectMat6Near(eltest::rigidBodyMass(3, 6, x, y, z, EM, 18), expected, 3e-6);
    }
  }
  const float X[4] = {0, 2.4f, 2.9f, 0.3f}, Y[4] = {0, 0, 1.8f, 1.5f}, TH[4] = {t, t, t, t};
  const double P[12] = {0, 0, 0, X[1], 0, 0, X[2], Y[2], 0, X[3], Y[3], 0};
  const double x[4] = {X[0], X[1], X[2], X[3]}, y[4] = {Y[0], Y[1], Y[2], Y[3]}, z[4] = {};
  const Mat6 expected = eltest::planarBodyMass(P, 4, rho * t);
  float EK[144], A1[32], ER[36], EM[576];
  int ierr = 0;
  LQUA31(EK, A1, D, X, Y, TH, 1, 2, 2, 71, 0, ierr);
  FQUS35(EM, A1, ER, X, Y, 0, 0.3f, t, 0, 1, rho, 0, 71, 0, ierr);
  ASSERT_EQ(ierr, 0);
  eltest::expectMat6Near(eltest::rigidBodyMass(4, 6, x, y, z, EM, 24), expected, 3e-6);
  // Drilling membrane on one point per sub-triangle: all exact but the
  // inertia about the normal.
  DFQA31(EK, ER, D, X, Y, t, 1000, 1, 71, 0, ierr);
  // ER comes from the DFQA31 call just before with the same code 1000; the order of the two calls
  // matters because ER has no earlier value.
  FQUS35(EM, A1, ER, X, Y, 0, 0.3f, t, 1000, 1, rho, 0, 71, 0, ierr);
  ASSERT_EQ(ierr, 0);
  Mat6 E = eltest::rigidBodyMass(4, 6, x, y, z, EM, 24);
  EXPECT_NEAR(at6(E, 6, 6), at6(expected, 6, 6), 0.1 * at6(expected, 6, 6));
  // The inertia about the normal has passed its own 10 percent check. Overwriting it lets the
  // other 35 entries be held to the tight tolerance.
  at6(E, 6, 6) = at6(expected, 6, 6);
  eltest::expectMat6Near(E, expected, 3e-6);
}

// ------------------------------------------------------ plane-element axes

TEST(Copl80, AxesLocalCoordinatesAndTransformation) {
  {
    float X[3] = {0, 2, 0}, Y[3] = {0, 0, 3}, Z[3] = {0, 0, 0}, T[18 * 18];
    int ierr = 9;
    COPL80(3, X, Y, Z, 18, T, 71, 0, ierr);
    EXPECT_EQ(ierr, 0);
    // COPL80 overwrites X, Y and Z with local coordinates, so the reference values are kept apart.
    // This triangle already lies in its local axes and must come back unchanged with an identity
    // T.
    const float x[3] = {0, 2, 0}, y[3] = {0, 0, 3};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(X[k], x[k]);
      EXPECT_EQ(Y[k], y[k]);
      EXPECT_EQ(Z[k], 0.0f);
    }
    for (int i = 0; i < 18; ++i)
      for (int j = 0; j < 18; ++j) EXPECT_EQ(T[i + 18 * j], i == j ? 1.0f : 0.0f);
  }
  {
    // Numbered 1, 3, 2: local x along global y, local z along -z.
    float X[3] = {0, 0, 2}, Y[3] = {0, 3, 0}, Z[3] = {0, 0, 0}, T[18 * 18];
    int ierr = 9;
    COPL80(3, X, Y, Z, 18, T, 71, 0, ierr);
    EXPECT_EQ(ierr, 0);
    // Rows of T belong to local axes and columns to global ones. The last diagonal entry, 18,
    // shows that the rotations of node 3 are turned by the same 3 x 3 block.
    EXPECT_EQ(T[0 + 18 * 1], 1.0f);   // C(1, 2): local x = global y
    EXPECT_EQ(T[2 + 18 * 2], -1.0f);  // C(3, 3): local z = -global z
    EXPECT_EQ(T[17 + 18 * 17], -1.0f);
    // Node 2 at global (0, 3) gets local x = 3, and node 3 at global (2, 0) gets local y = 2,
    // because local y falls on global x here.
    EXPECT_FLOAT_EQ(X[1], 3.0f);
    EXPECT_NEAR(X[2], 0.0f, 1e-7);
    EXPECT_FLOAT_EQ(Y[2], 2.0f);
    EXPECT_EQ(Z[2], 0.0f);
  }
  // A fourth node 0.1 off the plane of the first three keeps that distance.
  for (float off : {0.1f, -0.1f}) {
    float X[4] = {1, 3, 3.5f, 1.2f}, Y[4] = {2, 2.5f, 4, 3.8f}, Z[4] = {0.5f, 0.5f, 0.5f, 0.5f + off};
    float T[24 * 24];
    int ierr = 0;
    COPL80(4, X, Y, Z, 24, T, 71, 0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(Z[3], off, 1e-6);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(Z[k], 0.0f, 1e-6);
    // Exactly zero because local x runs from node 1 to node 2; node 3 then fixes the side on which
    // local y is positive.
    EXPECT_EQ(Y[1], 0.0f);
    EXPECT_GT(Y[2], 0.0f);
  }
}

TEST(Copl80, BadShapesAreReported) {
  float T[18 * 18];
  // Nodes 1 and 2 are 5e-7 apart, which counts as coinciding, so no local x direction can be
  // formed.
  const float X0[3] = {0, 5.0e-7f, 1}, Y0[3] = {0, 0, 1}, Z0[3] = {0, 0, 0};
  {
    float X[3] = {X0[0], X0[1], X0[2]}, Y[3] = {0, 0, 1}, Z[3] = {};
    // Messages go to two places, the listing on unit 6 and the unit passed in. Print switch -1
    // must silence both.
    UnitCapture listing(6), unit(71);
    int ierr = 0;
    COPL80(3, X, Y, Z, 18, T, 71, -1, ierr);
    EXPECT_EQ(ierr, -2);
    EXPECT_TRUE(listing.textLines().empty());
    EXPECT_TRUE(unit.textLines().empty());
  }
  {
    float X[3] = {X0[0], X0[1], X0[2]}, Y[3] = {Y0[0], Y0[1], Y0[2]}, Z[3] = {Z0[0], Z0[1], Z0[2]};
    UnitCapture listing(6), unit(71);
    int ierr = 0;
    COPL80(3, X, Y, Z, 18, T, 71, 0, ierr);
    EXPECT_EQ(ierr, -2);
    // A failed call hands the global coordinates back unchanged and clears T.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(X[k], X0[k]);
    for (float v : T) EXPECT_EQ(v, 0.0f);
    const std::string pad = std::string(132, ' ');
    // A listing line is one blank followed by the text padded or cut to 131 characters, 132 in
    // total.
    auto printed = [&](const std::string& t) { return " " + (t + pad).substr(0, 131); };
    const std::vector<std::string> expectedListing = {
        "", printed(" *** ERROR *** Bad element shape "),
        printed("               Local X-axis cannot be defined "),
        printed("               Coinciding nodes ")};
    EXPECT_EQ(listing.textLines(), expectedListing);
    // Both levels report: DIRC30 prints its own flag -3, and COPL80 then prints the -2 that it
    // returns.
    const std::vector<std::string> expectedUnit = {"", " *** ERROR RETURN FROM DIRC30 ",
                                                   "     ERROR FLAG =   -3", "", "", "",
                                                   " *** ERROR RETURN FROM COPL80 ***",
                                                   "     ERROR FLAG = -2"};
    EXPECT_EQ(unit.textLines(), expectedUnit);
  }
  // Node 3 on the line through nodes 1 and 2.
  float X[3] = {0, 1, 3}, Y[3] = {0, 1, 3}, Z[3] = {0, 0, 0}, C[9];
  UnitCapture listing(6);
  int ierr = 0;
  DIRC30(C, X, Y, Z, 71, 0, ierr);
  // Collinear nodes give the same flag -3 as coinciding ones; the listing tells them apart by
  // naming the Z-axis instead of the X-axis.
  EXPECT_EQ(ierr, -3);
  const auto lines = listing.textLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2].substr(0, 47), "                Local Z-axis cannot be defined ");
  EXPECT_EQ(lines[3].substr(0, 68), "                Coinciding nodes or three a nodes on a straight line");
}

TEST(Copl80, TransformationTraceFromPrintSwitchFive) {
  // Order 9 means three freedoms per node. The triangle lies in its local axes, so the coordinates
  // written back by the first call are still the same input for the second.
  float X[3] = {0, 2, 0}, Y[3] = {0, 0, 3}, Z[3] = {}, T[9 * 9];
  int ierr = 0;
  {
    UnitCapture cap(71);
    COPL80(3, X, Y, Z, 9, T, 71, 4, ierr);
    EXPECT_TRUE(cap.textLines().empty());
  }
  UnitCapture cap(71);
  COPL80(3, X, Y, Z, 9, T, 71, 5, ierr);
  const auto lines = cap.textLines();
  EXPECT_EQ(lines[3], " ENTERING COPL80");
  EXPECT_EQ(lines[5], " LEAVING COPL80");
  EXPECT_EQ(lines[7], " T-MATRIX :");
  // Nine lines come before the matrix, then each block takes two lines and nine rows: 9 + 2 * 11 =
  // 31.
  EXPECT_EQ(lines.size(), 9u + 2 * (1 + 1 + 9));  // two blocks of columns
}

// Every flat shell kind in an arbitrary plane: local axes and coordinates,
// the element mass in its plane, T^T M T back to global axes, and the
// rigid-body projection about the global nodes.
TEST(FlatShells, RigidBodyMassInAnArbitraryPlane) {
  const double o[3] = {4.0, -1.0, 12.0};
  const double e1[3] = {0.36, 0.48, 0.8}, e2[3] = {-0.8, 0.6, 0.0};  // orthonormal
  // The unit normal e1 x e2 = (-0.48, -0.64, 0.6), needed below to single out the inertia about
  // it.
  const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                       e1[0] * e2[1] - e1[1] * e2[0]};
  const float t = 0.02f, rho = 7850.0f, nu = 0.3f;
  float D[9];
  planeStress(210e9f, nu, D);
  struct Kind { int nodes, code; bool quad; };
  for (const Kind& kind : {Kind{3, 0, false}, Kind{3, 3000, false}, Kind{4, 0, true}, Kind{4, 1000, true}}) {
    const float lx[4] = {0.3f, 2.6f, 2.9f, 0.1f}, ly[4] = {0.2f, 0.0f, 1.7f, 1.4f};
    float X[4], Y[4], Z[4];
    double x[4], y[4], z[4], P[12];
    for (int k = 0; k < kind.nodes; ++k) {
      for (int c = 0; c < 3; ++c) P[3 * k + c] = o[c] + lx[k] * e1[c] + ly[k] * e2[c];
      // x, y, z keep the global coordinates in double for the projection, whereas X, Y, Z are
      // replaced by local ones in COPL80.
      x[k] = P[3 * k], y[k] = P[3 * k + 1], z[k] = P[3 * k + 2];
      X[k] = x[k], Y[k] = y[k], Z[k] = z[k];
    }
    const int N = 6 * kind.nodes;
    std::vector<float> T(N * N), EM(N * N), G(N * N);
    int ierr = 0;
    COPL80(kind.nodes, X, Y, Z, N, T.data(), 71, 0, ierr);
    ASSERT_EQ(ierr, 0);
    if (kind.quad) {
      float EK[144], A1[32], ER[36];
      const float TH[4] = {t, t, t, t};
      if (kind.code == 0)
        LQUA31(EK, A1, D, X, Y, TH, 1, 2, 2, 71, 0, ierr);
      else
        DFQA31(EK, ER, D, X, Y, t, kind.code, 1, 71, 0, ierr);
      ASSERT_EQ(ierr, 0);
      FQUS35(EM.data(), A1, ER, X, Y, 0, nu, t, kind.code, 1, rho, 0, 71, 0, ierr);
    } else {
      // Relies on the local coordinates from COPL80, with node 1 at the origin and node 2 on local
      // x, so three numbers describe the triangle.
      FTRS35(EM.data(), X[1], X[2], Y[2], t, kind.code, 1, rho, 0, 71, 0, ierr);
    }
    ASSERT_EQ(ierr, 0);
    MCON11(T.data(), EM.data(), G.data(), N, N, ierr);
    ASSERT_EQ(ierr, 0);
    // G is in global axes, so the projection must use the global x, y, z and not the overwritten
    // X, Y, Z.
    const Mat6 E = eltest::rigidBodyMass(kind.nodes, 6, x, y, z, G.data(), N);
    const Mat6 expected = eltest::planarBodyMass(P, kind.nodes, rho * t);
    if (kind.code == 1000) {
      // One point per sub-triangle: only the inertia about the normal is
      // approximate, so the difference is a multiple of n n^T.
      double a = 0;
      // a = n^T (E - expected) n over the rotational block is the error of the inertia about the
      // normal. Subtracting a n n^T removes that part, and an error in another direction would
      // still fail the comparison.
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) a += n[i] * (at6(E, 4 + i, 4 + j) - at6(expected, 4 + i, 4 + j)) * n[j];
      Mat6 corrected = E;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) at6(corrected, 4 + i, 4 + j) -= a * n[i] * n[j];
      eltest::expectMat6Near(corrected, expected, 2e-5);
    } else {
      eltest::expectMat6Near(E, expected, 2e-5);
    }
  }
}

}  // namespace
