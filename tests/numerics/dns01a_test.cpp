// Nonlinear equation solver: published test problems, its failure statuses
// and its listing.
#include "numerics/dns01a.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/record_io.h"
#include "support/test_support.h"

namespace {

// Unit 6 connected to a file of the test's own.
struct PrintCapture : haldutest::UnitCapture {
  PrintCapture() : UnitCapture(6) {}
};

bool formatted_output_available() { return rio::check_format("(I5,E17.8)") == 0; }

// One solve with its own work arrays, counting the residual evaluations and
// keeping every point evaluated.
struct Solve {
  int n;
  std::vector<double> x, f;
  int ldj;
  std::vector<double> jinv, work;
  int ipr = 0;
  int calls = 0;
  std::vector<std::vector<double>> points;

  Solve(std::vector<double> x0, int ldj_ = 0)
      : n(static_cast<int>(x0.size())), x(std::move(x0)), f(n, -99.0),
        ldj(ldj_ > 0 ? ldj_ : n), work(static_cast<size_t>(n) * (2 * n + 5)) {
    jinv.assign(static_cast<size_t>(ldj) * n, 12345.0);
  }
  void run(const DNS01A_Residuals& fn, double step, double smax, double ftol, int maxcal,
           bool report = true) {
    DNS01A_Residuals counted = [&](int nn, const double* xx, double* ff) {
      ++calls;
      points.emplace_back(xx, xx + nn);
      fn(nn, xx, ff);
    };
    DNS01A(n, x.data(), f.data(), ldj, jinv.data(), step, smax, ftol, maxcal, ipr, work.data(),
           counted, report);
  }
  double sumsq() const {
    double s = 0.0;
    for (double v : f) s += v * v;
    return s;
  }
};

// Test problems of Moré, Garbow and Hillstrom, "Testing unconstrained
// optimization software", ACM TOMS 7 (1981) 17-41, with their standard
// starting points and published roots.
void rosenbrock(int, const double* x, double* f) {  // problem 1, root (1, 1)
  f[0] = 10.0 * (x[1] - x[0] * x[0]);
  f[1] = 1.0 - x[0];
}
void powell_badly_scaled(int, const double* x, double* f) {  // problem 3
  f[0] = 1.0e4 * x[0] * x[1] - 1.0;
  f[1] = std::exp(-x[0]) + std::exp(-x[1]) - 1.0001;
}
void helical_valley(int, const double* x, double* f) {  // problem 7, root (1, 0, 0)
  const double pi = 3.14159265358979323846;
  double theta = std::atan(x[1] / x[0]) / (2.0 * pi);
  if (x[0] < 0.0) theta += 0.5;
  f[0] = 10.0 * (x[2] - 10.0 * theta);
  f[1] = 10.0 * (std::sqrt(x[0] * x[0] + x[1] * x[1]) - 1.0);
  f[2] = x[2];
}
void broyden_tridiagonal(int n, const double* x, double* f) {  // problem 30
  for (int i = 0; i < n; ++i) {
    const double xm = i > 0 ? x[i - 1] : 0.0, xp = i < n - 1 ? x[i + 1] : 0.0;
    f[i] = (3.0 - 2.0 * x[i]) * x[i] - xm - 2.0 * xp + 1.0;
  }
}

TEST(NonlinearSolver, PublishedTestProblems) {
  struct Case {
    const char* name;
    void (*fn)(int, const double*, double*);
    std::vector<double> x0, root;  // root empty: only the residuals are checked
    double step, smax, ftol, tol;
  } cases[] = {
      {"Rosenbrock", rosenbrock, {-1.2, 1.0}, {1.0, 1.0}, 1e-7, 10.0, 1e-10, 1e-9},
      // The wave set-up's settings: STEP and FTOL are 1.0e-5 in single precision.
      {"Rosenbrock, wave set-up settings", rosenbrock, {-1.2, 1.0}, {1.0, 1.0},
       double(1.0e-5f), 1000.0, double(1.0e-5f), 1e-5},
      // Root 1.098159e-5, 9.106146 (the published values to 7 digits).
      {"Powell badly scaled", powell_badly_scaled, {0.0, 1.0}, {1.098159e-5, 9.106146},
       1e-8, 10.0, 1e-12, 1e-6},
      {"helical valley", helical_valley, {-1.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, 1e-7, 10.0, 1e-10, 1e-9},
      {"Broyden tridiagonal, 20 unknowns", broyden_tridiagonal, std::vector<double>(20, -1.0), {},
       1e-7, 10.0, 1e-10, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Solve s(c.x0);
    s.run(c.fn, c.step, c.smax, c.ftol, 1000);
    EXPECT_EQ(s.ipr, 0);
    EXPECT_LE(s.sumsq(), c.ftol * c.ftol);
    for (size_t i = 0; i < c.root.size(); ++i)
      EXPECT_NEAR(s.x[i], c.root[i], c.tol * std::max(1.0, std::fabs(c.root[i]))) << i;
    // F holds the residuals of the returned X.
    std::vector<double> f(s.n);
    c.fn(s.n, s.x.data(), f.data());
    for (int i = 0; i < s.n; ++i) EXPECT_EQ(s.f[i], f[i]);
    // No step is longer than SMAX.
    for (size_t k = 1; k < s.points.size(); ++k) {
      double d2 = 0.0;
      for (int i = 0; i < s.n; ++i) d2 += std::pow(s.points[k][i] - s.points[k - 1][i], 2);
      EXPECT_LE(std::sqrt(d2), 2 * c.smax * (1 + 1e-12));  // from one trial point to the next
    }
  }
}

// For a linear system the differences give the exact Jacobian and the
// corrections leave it and its inverse alone: JINV is the inverse of A,
// [[2, 1, 0], [1, 2, 1], [0, 1, 2]]^-1 = [[3, -2, 1], [-2, 4, -2], [1, -2, 3]] / 4,
// whatever the leading dimension.
TEST(NonlinearSolver, LinearSystemGivesExactInverseJacobian) {
  const double A[3][3] = {{2, 1, 0}, {1, 2, 1}, {0, 1, 2}};
  const double inv[3][3] = {{0.75, -0.5, 0.25}, {-0.5, 1.0, -0.5}, {0.25, -0.5, 0.75}};
  auto fn = [&](int, const double* x, double* f) {
    for (int i = 0; i < 3; ++i) f[i] = A[i][0] * x[0] + A[i][1] * x[1] + A[i][2] * x[2] - (i + 1.0);
  };
  Solve s({0.0, 0.0, 0.0}, 5);
  s.run(fn, 1e-3, 1.0, 1e-12, 200);
  EXPECT_EQ(s.ipr, 0);
  // Root (0.5, 0, 1.5); each step within SMAX = 1: the first trial step
  // does not jump to the root, 1.58 away.
  EXPECT_NEAR(s.x[0], 0.5, 1e-12);
  EXPECT_NEAR(s.x[1], 0.0, 1e-12);
  EXPECT_NEAR(s.x[2], 1.5, 1e-12);
  ASSERT_GE(s.points.size(), 5u);
  double d2 = 0.0;
  for (int i = 0; i < 3; ++i) d2 += s.points[4][i] * s.points[4][i];
  EXPECT_LE(std::sqrt(d2), 1.0 + 1e-12);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(s.jinv[i + 5 * j], inv[i][j], 1e-9) << i << j;
    for (int r = 3; r < 5; ++r) EXPECT_EQ(s.jinv[r + 5 * i], 12345.0);  // beyond N: untouched
  }
}

TEST(NonlinearSolver, StartThatSatisfiesTheToleranceReturnsAtOnce) {
  for (int ipr : {0, 3}) {
    PrintCapture cap;
    Solve s({1.0, 2.0});
    s.ipr = ipr;
    s.run([](int, const double* x, double* f) { f[0] = 1e-6 * (x[0] - 1); f[1] = x[1] - 2 + 1e-7; },
          1e-5, 1.0, 1e-6, 100);
    EXPECT_EQ(s.calls, 1);
    EXPECT_EQ(s.ipr, ipr);
    EXPECT_EQ(s.x, (std::vector<double>{1.0, 2.0}));
    EXPECT_NEAR(s.f[1], 1e-7, 1e-20);
    for (double v : s.jinv) EXPECT_EQ(v, 12345.0);
    const std::string out = cap.text();
    if (ipr == 0) {
      EXPECT_EQ(out, "");
    }
  }
}

// Every failure: its status, its message (written with IPR = 0 too, and
// nothing else), the evaluations spent and the point handed back. A caller
// that reports the failure itself gets the same status and point and no
// line.
TEST(NonlinearSolver, FailureStatusesAndMessages) {
  const std::string lead = "\n\n\n     ERROR RETURN FROM DNS01A BECAUSE";
  auto shifted = [](double a, double b) {
    return DNS01A_Residuals([=](int, const double* x, double* f) { f[0] = x[0] + a; f[1] = x[1] + b; });
  };
  struct Case {
    const char* name;
    std::vector<double> x0;
    DNS01A_Residuals fn;
    double step;
    int maxcal, status, calls;  // calls < 0: not checked
    std::vector<double> x;      // the point handed back
    std::string message;
    double xtol = 1e-12;
  } cases[] = {
      // MAXCAL = N + 1 stops after the last difference step and hands back
      // the better of the start and that point.
      {"too many calls, difference point better", {0, 0}, shifted(-5, -5), 1.0, 3, -2, 3, {0, 1},
       " THERE HAVE BEEN    3 CALLS OF CALFUN"},
      {"too many calls, start better", {0, 0}, shifted(5, 5), 1.0, 3, -2, 3, {0, 0},
       " THERE HAVE BEEN    3 CALLS OF CALFUN"},
      {"too many calls at the start", {0, 0}, shifted(5, 5), 1.0, 1, -2, 1, {0, 0},
       " THERE HAVE BEEN    1 CALLS OF CALFUN"},
      // F2 = 2 F1: the first Jacobian is singular.
      {"singular Jacobian", {0.3, 0.4},
       [](int, const double* x, double* f) { f[0] = x[0] + x[1] * x[1] - 1; f[1] = 2 * f[0]; },
       1e-6, 100, -1, 3, {0.3, 0.4},
       " A NEARBY STATIONARY POINT OF F(X) IS PREDICTED"},
      // x^3 - 3x + 3 has no root near 2 and a local minimum of |F| = 1 at x = 1.
      {"stationary point", {2.0},
       [](int, const double* x, double* f) { f[0] = x[0] * x[0] * x[0] - 3 * x[0] + 3; }, 1e-6, 1000,
       -1, -1, {1.0}, " A NEARBY STATIONARY POINT OF F(X) IS PREDICTED", 0.1},
      // 1 + |x| is smallest at the start: no step of any length improves.
      {"no improvement", {0.0},
       [](int, const double* x, double* f) { f[0] = 1 + std::fabs(x[0]); }, 1e-6, 1000, -3, -1, {0.0},
       "    5 CALLS OF CALFUN FAILED TO IMPROVE THE RESIDUALS"},
      // A kink at the minimum 1: the corrections flatten the Jacobian until a
      // stationary point is predicted, and the new Jacobian's step fails too.
      {"no decrease with a new Jacobian", {0.0},
       [](int, const double* x, double* f) { f[0] = x[0] > 0 ? 1 + x[0] : 1 - 1e-3 * x[0]; }, 1e-6,
       1000, -4, -1, {0.0}, " F(X) FAILED TO DECREASE USING A NEW JACOBIAN"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintCapture cap;
    Solve s(c.x0);
    s.run(c.fn, c.step, 1.0, 1e-10, c.maxcal);
    EXPECT_EQ(s.ipr, c.status);
    if (c.calls >= 0) {
      EXPECT_EQ(s.calls, c.calls);
    }
    EXPECT_LE(s.calls, c.maxcal);
    for (size_t i = 0; i < c.x.size(); ++i) EXPECT_NEAR(s.x[i], c.x[i], c.xtol) << i;
    std::vector<double> f(s.n);
    c.fn(s.n, s.x.data(), f.data());
    for (int i = 0; i < s.n; ++i) EXPECT_EQ(s.f[i], f[i]);  // F belongs to the X handed back
    const std::string out = cap.text();
    if (formatted_output_available()) {
      EXPECT_EQ(out, lead + c.message + "\n");
    }
    PrintCapture quiet;
    Solve q(c.x0);
    q.run(c.fn, c.step, 1.0, 1e-10, c.maxcal, false);
    EXPECT_EQ(q.ipr, c.status);
    EXPECT_EQ(q.calls, s.calls);
    EXPECT_EQ(q.x, s.x);
    EXPECT_EQ(quiet.text(), "");
  }
}

// More than 20 unknowns do not fit the fixed work vectors, and no unknown
// at all is nothing to solve: the line, status -5 and nothing evaluated or
// changed (N = 0 and N = -1 used to report success after one empty call).
TEST(NonlinearSolver, UnknownCountOutOfRangeReturnsAtOnce) {
  struct Case {
    int n;
    const char* line;
  } cases[] = {{21, " (DNS01A) N=        21 IS TOO LARGE\n"},
               {0, " (DNS01A) N=         0 IS TOO SMALL\n"},
               {-1, " (DNS01A) N=        -1 IS TOO SMALL\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    PrintCapture cap;
    Solve s(std::vector<double>(std::max(c.n, 0), 0.5));
    s.n = c.n;
    s.run(broyden_tridiagonal, 1e-6, 1.0, 1e-10, 1000);
    EXPECT_EQ(s.ipr, -5);
    EXPECT_EQ(s.calls, 0);
    EXPECT_EQ(s.x, std::vector<double>(std::max(c.n, 0), 0.5));
    if (formatted_output_available()) {
      EXPECT_EQ(cap.text(), c.line);
    }
  }
}

// The listing of a solve of x - 2 = 0 from 0: a new page, a block for the
// start and the difference step, and the final block after the first step.
TEST(NonlinearSolver, ProgressListing) {
  if (!formatted_output_available()) GTEST_SKIP() << "formatted output not available yet";
  PrintCapture cap;
  Solve s({0.0});
  s.ipr = 1;
  s.run([](int, const double* x, double* f) { f[0] = x[0] - 2.0; }, 0.5, 10.0, 1e-10, 100);
  EXPECT_EQ(s.ipr, 1);
  EXPECT_EQ(s.calls, 3);
  std::ifstream in(std::string(HALDU_TEST_DATA) + "/dns01a_progress.txt");
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(cap.text(), expected.str());
}

}  // namespace
