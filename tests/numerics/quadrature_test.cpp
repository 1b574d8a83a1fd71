// Gauss rules against Abramowitz & Stegun, table 25.4 and following, and the
// gamma function against exact values and the standard library.
#include "numerics/quadrature.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "numerics/machine_constants.h"

namespace {

// Checks the Gauss rules of GAUSQN and the gamma function routines against independent values. The
// rules go through rule(), which supplies the arrays and returns nodes and weights; they are then
// compared with published or closed-form values, or used to integrate functions with known
// integrals. The gamma tests compare DGAMMA and its helpers with std::tgamma, series and exact
// values. Errors pass through the shared numeric error state, so the fixture resets it before a
// test, and fatal ones are run in a child process.
constexpr double kPi = std::numbers::pi;

// Parallel arrays: w[i] belongs to node x[i], and the expected lists run from the smallest node
// upwards.
struct Rule {
  std::vector<double> x, w;
};

// Builds one rule. The tests give alpha for kinds 5 and 6 and beta for kind 5; nfix tells how many
// of f1 and f2 are prescribed nodes. The arrays start at -99, which no expected node or weight
// equals, so an entry left unwritten shows up as a failure.
Rule rule(int kind, int n, double alpha = 0.0, double beta = 0.0, int nfix = 0,
          double f1 = 0.0, double f2 = 0.0) {
  Rule r;
  r.x.assign(n, -99.0);
  r.w.assign(n, -99.0);
  std::vector<double> off(n);
  const double fix[2] = {f1, f2};
  GAUSQN(kind, n, alpha, beta, nfix, fix, off.data(), r.x.data(), r.w.data());
  return r;
}

// The size check must come first because the loop indexes r by the length of x. A failed ASSERT
// leaves just this function, so the calling test goes on to its next rule.
void expect_rule(const Rule& r, const std::vector<double>& x, const std::vector<double>& w,
                 double tol, const char* what) {
  ASSERT_EQ(r.x.size(), x.size()) << what;
  for (size_t i = 0; i < x.size(); ++i) {
    EXPECT_NEAR(r.x[i], x[i], tol) << what << " node " << i + 1;
    EXPECT_NEAR(r.w[i], w[i], tol) << what << " weight " << i + 1;
  }
}

class Quadrature : public ::testing::Test {
 protected:
  void SetUp() override { reset_numerics_state(); }
};

TEST_F(Quadrature, PublishedRules) {
  const double s3 = std::sqrt(3.0), s2 = std::sqrt(2.0), s6 = std::sqrt(6.0);
  // A&S table 25.4 (Legendre).
  expect_rule(rule(1, 1), {0.0}, {2.0}, 1e-15, "Legendre 1");
  expect_rule(rule(1, 2), {-1 / s3, 1 / s3}, {1.0, 1.0}, 1e-15, "Legendre 2");
  expect_rule(rule(1, 3), {-0.774596669241483, 0.0, 0.774596669241483},
              {5.0 / 9, 8.0 / 9, 5.0 / 9}, 1e-14, "Legendre 3");
  expect_rule(rule(1, 4), {-0.861136311594053, -0.339981043584856, 0.339981043584856, 0.861136311594053},
              {0.347854845137454, 0.652145154862546, 0.652145154862546, 0.347854845137454}, 1e-14,
              "Legendre 4");
  expect_rule(rule(0, 2), {-1 / s3, 1 / s3}, {1.0, 1.0}, 1e-15, "unknown kind as Legendre");
  // Chebyshev of the first kind: nodes cos((2i-1) pi/(2N)), weights pi/N (A&S 25.4.38).
  expect_rule(rule(2, 2), {-std::sqrt(0.5), std::sqrt(0.5)}, {kPi / 2, kPi / 2}, 1e-15, "Chebyshev-1 2");
  // For N = 3 the angles are pi/6, pi/2 and 5 pi/6, whose cosines are 0.866, 0 and -0.866; the
  // list has them in ascending order.
  expect_rule(rule(2, 3), {-std::sqrt(0.75), 0.0, std::sqrt(0.75)}, {kPi / 3, kPi / 3, kPi / 3}, 1e-14,
              "Chebyshev-1 3");
  // Chebyshev of the second kind: nodes cos(i pi/(N+1)), weights pi/(N+1) sin^2 (A&S 25.4.40).
  expect_rule(rule(3, 2), {-0.5, 0.5}, {kPi / 4, kPi / 4}, 1e-15, "Chebyshev-2 2");
  // Hermite, A&S table 25.10.
  expect_rule(rule(4, 1), {0.0}, {std::sqrt(kPi)}, 1e-15, "Hermite 1");
  expect_rule(rule(4, 2), {-0.707106781186548, 0.707106781186548},
              {0.886226925452758, 0.886226925452758}, 1e-14, "Hermite 2");
  expect_rule(rule(4, 3), {-1.224744871391589, 0.0, 1.224744871391589},
              {0.295408975150919, 1.181635900603677, 0.295408975150919}, 1e-14, "Hermite 3");
  // Laguerre, A&S table 25.9: nodes 2 -+ sqrt 2, weights (2 +- sqrt 2)/4.
  expect_rule(rule(6, 1), {1.0}, {1.0}, 1e-15, "Laguerre 1");
  // The first moment confirms the pairing of nodes and weights: (2 - s2)(2 + s2)/4 taken twice is
  // 0.5 + 0.5 = 1, the integral of x e^-x.
  expect_rule(rule(6, 2), {2 - s2, 2 + s2}, {(2 + s2) / 4, (2 - s2) / 4}, 1e-14, "Laguerre 2");
  // Jacobi with alpha = beta = 0 is Legendre, with -1/2 Chebyshev of the first kind.
  expect_rule(rule(5, 3), {-0.774596669241483, 0.0, 0.774596669241483},
              {5.0 / 9, 8.0 / 9, 5.0 / 9}, 1e-14, "Jacobi(0,0) 3");
  expect_rule(rule(5, 2, -0.5, -0.5), {-std::sqrt(0.5), std::sqrt(0.5)}, {kPi / 2, kPi / 2}, 1e-14,
              "Jacobi(-1/2,-1/2) 2");
  // Lobatto (A&S table 25.6) and Radau (A&S 25.4.31) rules with fixed ends.
  expect_rule(rule(1, 4, 0, 0, 2, -1.0, 1.0), {-1.0, -1 / std::sqrt(5.0), 1 / std::sqrt(5.0), 1.0},
              {1.0 / 6, 5.0 / 6, 5.0 / 6, 1.0 / 6}, 1e-14, "Lobatto 4");
  // With nfix = 1 just f1 is prescribed, and the other two nodes are free. The weights sum to 2/9
  // + 32/18 = 2, the length of (-1, 1).
  expect_rule(rule(1, 3, 0, 0, 1, -1.0), {-1.0, (1 - s6) / 5, (1 + s6) / 5},
              {2.0 / 9, (16 + s6) / 18, (16 - s6) / 18}, 1e-14, "Radau 3");
}

// A Gauss rule integrates the constant 1 exactly, so its weights must add up to the integral of
// the weight function. Positive weights and strictly increasing nodes are checked along the way.
TEST_F(Quadrature, WeightsSumToTheMeasureUpTo60Points) {
  const double a = 0.5, b = -0.3;
  struct Case {
    int kind;
    double alpha, beta, measure;
  } cases[] = {
      {1, 0, 0, 2.0},
      {2, 0, 0, kPi},
      {3, 0, 0, kPi / 2},
      {4, 0, 0, std::sqrt(kPi)},
      {5, a, b, std::pow(2.0, a + b + 1) * std::tgamma(a + 1) * std::tgamma(b + 1) / std::tgamma(a + b + 2)},
      {6, a, 0, std::tgamma(a + 1)},
  };
  for (const auto& c : cases) {
    for (int n : {1, 2, 5, 17, 40, 60}) {
      const Rule r = rule(c.kind, n, c.alpha, c.beta);
      double sum = 0.0;
      for (int i = 0; i < n; ++i) {
        sum += r.w[i];
        EXPECT_GT(r.w[i], 0.0) << "kind " << c.kind << " N " << n;
        if (i > 0) { EXPECT_LT(r.x[i - 1], r.x[i]) << "kind " << c.kind << " N " << n; }
      }
      EXPECT_NEAR(sum, c.measure, 1e-13 * c.measure) << "kind " << c.kind << " N " << n;
    }
  }
}

TEST_F(Quadrature, SixtyPointLegendreIsSymmetricAndExact) {
  const Rule r = rule(1, 60);
  double integral = 0.0, moment = 0.0;
  for (int i = 0; i < 60; ++i) {
    EXPECT_NEAR(r.x[i], -r.x[59 - i], 1e-14);
    EXPECT_NEAR(r.w[i], r.w[59 - i], 1e-14);
    integral += r.w[i] * std::cos(r.x[i]);
    // Degree 118 is the highest even power within the rule's reach; odd powers cancel by symmetry
    // and would test nothing more. Its integral over (-1, 1) is 2/119.
    moment += r.w[i] * std::pow(r.x[i], 118);
  }
  EXPECT_NEAR(integral, 2 * std::sin(1.0), 1e-14);
  EXPECT_NEAR(moment, 2.0 / 119, 1e-14);  // exact up to degree 119
}

TEST_F(Quadrature, JacobiAndLaguerreAreExactForPolynomials) {
  // Laguerre with alpha: integral of x^k x^alpha e^-x = Gamma(k + alpha + 1).
  const double alpha = 0.5;
  // Four nodes give exactness up to degree 2*4 - 1 = 7, the last k tried.
  const Rule l = rule(6, 4, alpha);
  for (int k = 0; k <= 7; ++k) {
    double s = 0.0;
    for (int i = 0; i < 4; ++i) s += l.w[i] * std::pow(l.x[i], k);
    // The moments grow from about 0.89 at k = 0 to about 14034 at k = 7, so the error is measured
    // relative to the exact value.
    EXPECT_NEAR(s / std::tgamma(k + alpha + 1), 1.0, 1e-12) << "k " << k;
  }
  // Jacobi (1 - x)(1 + x)^0: integral of (1 - x) x^k over (-1, 1).
  const Rule j = rule(5, 3, 1.0, 0.0);
  for (int k = 0; k <= 5; ++k) {
    double s = 0.0;
    for (int i = 0; i < 3; ++i) s += j.w[i] * std::pow(j.x[i], k);
    // One of the two terms of x^k - x^(k+1) is odd and drops out. For k = 2 that leaves 2/3, for k
    // = 1 it leaves -2/3. The negative sign also shows that alpha belongs to 1 - x: with alpha and
    // beta swapped it would be positive.
    const double exact = (k % 2 == 0) ? 2.0 / (k + 1) : -2.0 / (k + 2);
    EXPECT_NEAR(s, exact, 1e-14) << "k " << k;
  }
}

TEST_F(Quadrature, GammaValues) {
  const double sp = std::sqrt(kPi);
  EXPECT_NEAR(DGAMMA(5.0), 24.0, 24.0 * 1e-15);           // recurrence branch
  EXPECT_NEAR(DGAMMA(0.5), sp, 1e-15);
  // From the recurrence, Gamma(-0.5) = Gamma(0.5) / (-0.5).
  EXPECT_NEAR(DGAMMA(-0.5), -2.0 * sp, 1e-15);
  EXPECT_NEAR(DGAMMA(11.0), 3628800.0, 3628800.0 * 1e-14);  // asymptotic branch, 10!
  EXPECT_NEAR(DGAMMA(1.0), 1.0, 1e-15);
  // The steps of 0.61 cross zero from -0.06 to 0.55 and meet no negative integer, where gamma has
  // a pole.
  for (double x = -14.7; x < 150.0; x += 0.61) {
    // exp of a large argument: the relative error grows with x ln x.
    EXPECT_NEAR(DGAMMA(x) / std::tgamma(x), 1.0, 1e-15 * (20 + std::fabs(x * std::log(std::fabs(x))))) << "x " << x;
  }
}

TEST_F(Quadrature, GammaHelpers) {
  double xmin = 0, xmax = 0;
  D9GAML(xmin, xmax);
  // Gamma overflows a double a little above 171.6, so xmax has to stay below that and still be
  // usable itself.
  EXPECT_TRUE(std::isfinite(std::tgamma(xmax)));
  EXPECT_GT(xmax, 171.0);
  EXPECT_LT(xmax, 171.7);
  EXPECT_LT(xmin, -170.0);
  // Stirling's series of the log-gamma correction (A&S 6.1.41).
  for (double x : {10.0, 17.5, 60.0}) {
    const double c[7] = {1.0 / 12, -1.0 / 360, 1.0 / 1260, -1.0 / 1680, 1.0 / 1188, -691.0 / 360360,
                         1.0 / 156};
    // p runs through x, x^3, x^5 and so on. At x = 10 the first term is 1/120, and the first term
    // left out is about 3e-17, below the tolerance.
    double s = 0.0, p = x;
    for (double ci : c) {
      s += ci / p;
      p *= x * x;
    }
    EXPECT_NEAR(D9LGMC(x), s, 1e-16) << "x " << x;
  }
  // Chebyshev series: T0/2 + T1 + T2 at x = 0.5 is 0.5 + 0.5 - 0.5.
  const double c[3] = {1.0, 1.0, 1.0};
  EXPECT_DOUBLE_EQ(DCSEVL(0.5, c, 3), 0.5);
  const double d[4] = {1.0, 0.1, 1e-5, 1e-9};
  // Coefficients are dropped from the end while their summed size stays within the tolerance: 1e-9
  // may go, but adding 1e-5 exceeds 1e-6, so three remain.
  EXPECT_EQ(INITDS(d, 4, 1e-6f), 3);
}

#define STDOUT_TO_STDERR(call) \
  do {                         \
    dup2(2, 1);                \
    call;                      \
  } while (0)

TEST_F(Quadrature, GammaFatalErrorsEndTheRun) {
  EXPECT_EXIT(STDOUT_TO_STDERR(DGAMMA(0.0)), ::testing::ExitedWithCode(1), "DGAMMA  X IS 0");
  EXPECT_EXIT(STDOUT_TO_STDERR(DGAMMA(-3.0)), ::testing::ExitedWithCode(1),
              "DGAMMA  X IS A NEGATIVE INTEGER");
  // Beyond -10 the closeness warning comes first, and it is fatal too.
  EXPECT_EXIT(STDOUT_TO_STDERR(DGAMMA(-30.0)), ::testing::ExitedWithCode(1),
              " ERROR    1 IN \n\\+DGAMMA  ANSWER LT HALF PRECISION, X TOO NEAR NEGATIVE INTEGER");
  EXPECT_EXIT(STDOUT_TO_STDERR(DGAMMA(200.0)), ::testing::ExitedWithCode(1),
              "DGAMMA  X SO BIG GAMMA OVERFLOWS");
  EXPECT_EXIT(STDOUT_TO_STDERR(D9LGMC(9.0)), ::testing::ExitedWithCode(1),
              "D9LGMC  X MUST BE GE 10");
}

TEST_F(Quadrature, GammaWarningReturnsWhenRecoveryIsOn) {
  ERRSTA(2, 1, true);
  // The half keeps the argument away from a pole, so underflow is the error raised rather than
  // closeness to a negative integer.
  EXPECT_EQ(DGAMMA(-200.0 - 0.5), 0.0);  // underflows
  // Reads the pending number 2 and clears it in the same call.
  EXPECT_EQ(ERRSTA(1, 0, true), 2);
}

}  // namespace
