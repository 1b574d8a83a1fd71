// Brent's bracketing zero finder.
#include "numerics/root_finder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();

// Counts the calls of a function.
struct Counted {
  int calls = 0;
  std::function<double(double)> f;
  std::function<double(double&)> fn() {
    return [this](double& x) {
      ++calls;
      return f(x);
    };
  }
};

TEST(RootFinder, ClassicCubic) {
  // x^3 - 2x - 5 = 0 (Wallis' equation): 2.0945514815423265.
  const double root = 2.0945514815423265;
  Counted g{0, [](double x) { return x * x * x - 2.0 * x - 5.0; }};
  EXPECT_NEAR(RTBRNT(2.0, 3.0, g.fn(), 0.0), root, 4 * kEps * root);
  EXPECT_LT(g.calls, 15);
  // An absolute tolerance is honoured; either bracket order works.
  EXPECT_NEAR(RTBRNT(3.0, 1.0, g.fn(), 1e-6), root, 1e-6);
}

TEST(RootFinder, ZeroAtAnEndOfTheBracket) {
  Counted g{0, [](double x) { return x - 1.0; }};
  EXPECT_EQ(RTBRNT(1.0, 3.0, g.fn(), 0.0), 1.0);
  EXPECT_EQ(g.calls, 2);
  g.calls = 0;
  EXPECT_EQ(RTBRNT(-2.0, 1.0, g.fn(), 0.0), 1.0);
  EXPECT_EQ(g.calls, 2);
}

TEST(RootFinder, LinearFunctionInOneStep) {
  // Exact arithmetic: the secant step lands on the root.
  Counted g{0, [](double x) { return 0.5 * x - 1.0; }};
  EXPECT_EQ(RTBRNT(0.0, 3.0, g.fn(), 0.0), 2.0);
  EXPECT_EQ(g.calls, 3);  // two ends and one secant step
  // A rounded secant step needs one smallest step to close the bracket.
  Counted h{0, [](double x) { return 2.0 * x - 3.0; }};
  EXPECT_NEAR(RTBRNT(0.0, 4.0, h.fn(), 1e-12), 1.5, 1e-12);
  EXPECT_LE(h.calls, 4);
}

TEST(RootFinder, ZeroAtOriginWithoutTolerance) {
  Counted g{0, [](double x) { return x * x * x; }};
  const double r = RTBRNT(-1.0, 2.0, g.fn(), 0.0);
  EXPECT_LT(std::fabs(r), 1e-100);
  EXPECT_LT(g.calls, 3000);
}

TEST(RootFinder, BracketWithoutSignChangeEnds) {
  Counted g{0, [](double x) { return x * x + 1.0; }};
  EXPECT_EQ(RTBRNT(-1.0, 2.0, g.fn(), 0.0), -1.0);
  EXPECT_EQ(g.calls, 2);
}

}  // namespace
