// Bessel functions against Abramowitz & Stegun, table 9.1, and the standard
// library's cylindrical Bessel functions.
#include "numerics/bessel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct TableValue {
  int kind;  // 0 = J, 1 = Y
  int n;
  float x;
  double value;
};

// Abramowitz & Stegun, table 9.1 (10 significant digits).
const TableValue kTable[] = {
    {0, 0, 1.0f, 0.7651976866},  {0, 1, 1.0f, 0.4400505857},  {1, 0, 1.0f, 0.0882569642},
    {1, 1, 1.0f, -0.7812128213}, {0, 0, 8.0f, 0.1716508071},  {0, 1, 8.0f, 0.2346363469},
    {1, 0, 8.0f, 0.2235214894},  {1, 1, 8.0f, -0.1580604617}, {0, 3, 5.0f, 0.3648312306},
    {0, 0, 10.0f, -0.2459357645}, {1, 0, 10.0f, 0.0556711673},
    // Order 2 by the downward (x <= n) and the upward (x > n) recurrence.
    {0, 2, 1.5f, 0.2320876721},  {0, 2, 2.5f, 0.4460590584},  {1, 2, 2.0f, -0.6174081042},
};

TEST(Bessel, PublishedTable) {
  for (const auto& t : kTable) {
    const float got = t.kind == 0 ? BESJN(t.n, t.x) : BESYN(t.n, t.x);
    EXPECT_NEAR(got, t.value, 3e-7 * std::max(1.0, std::fabs(t.value)))
        << (t.kind == 0 ? "J" : "Y") << t.n << "(" << t.x << ")";
  }
}

TEST(Bessel, AgreeWithStandardLibraryOverRange) {
  // Single-precision results: an absolute error near the zeros, relative
  // elsewhere.
  for (int n = 0; n <= 6; ++n) {
    for (float x = 0.05f; x < 30.0f; x += 0.37f) {
      const double j = std::cyl_bessel_j(n, static_cast<double>(x));
      EXPECT_NEAR(BESJN(n, x), j, 1e-6 + 2e-6 * std::fabs(j)) << "J" << n << "(" << x << ")";
      const double y = std::cyl_neumann(n, static_cast<double>(x));
      EXPECT_NEAR(BESYN(n, x), y, 1e-6 + 1e-5 * std::fabs(y)) << "Y" << n << "(" << x << ")";
    }
  }
}

TEST(Bessel, BothSidesOfTheSwitchAtEight) {
  const float below = std::nextafter(8.0f, 0.0f);
  for (float x : {below, 8.0f}) {
    EXPECT_NEAR(BJZERO(x), std::cyl_bessel_j(0, double(x)), 2e-7);
    EXPECT_NEAR(BJONE(x), std::cyl_bessel_j(1, double(x)), 2e-7);
    EXPECT_NEAR(BYZERO(x), std::cyl_neumann(0, double(x)), 2e-7);
    EXPECT_NEAR(BYONE(x), std::cyl_neumann(1, double(x)), 2e-7);
    EXPECT_NEAR(BJONE(-x), -std::cyl_bessel_j(1, double(x)), 2e-7);
  }
}

TEST(Bessel, Parity) {
  for (float x : {0.7f, 3.3f, 7.9f, 8.0f, 12.5f}) {
    EXPECT_EQ(BJZERO(-x), BJZERO(x));
    EXPECT_EQ(BJONE(-x), -BJONE(x));
    EXPECT_EQ(BESJN(3, -x), -BESJN(3, x));
    EXPECT_EQ(BESJN(4, -x), BESJN(4, x));
  }
}

TEST(Bessel, ZeroArgumentAndNegativeOrder) {
  EXPECT_EQ(BESJN(0, 0.0f), 1.0f);
  EXPECT_EQ(BESJN(1, 0.0f), 0.0f);
  EXPECT_EQ(BESJN(5, 0.0f), 0.0f);
  EXPECT_EQ(BESJN(-1, 2.0f), 0.0f);
  EXPECT_EQ(BESYN(-1, 2.0f), 0.0f);
  EXPECT_EQ(BESYN(0, 0.0f), -50.0f);
  EXPECT_EQ(BESYN(0, -0.0f), -50.0f);
  EXPECT_EQ(BESYN(1, 0.0f), -1.0e15f);
  EXPECT_EQ(BESYN(7, 0.0f), -999999986991104.0f);
}

TEST(Bessel, HighOrderSmallArgumentIsTinyButFinite) {
  // J20(0.5) = 3.7272e-31 needs the rescaling of the downward recurrence.
  const float j = BESJN(20, 0.5f);
  EXPECT_TRUE(std::isfinite(j));
  EXPECT_GT(j, 0.0f);
  EXPECT_NEAR(j / std::cyl_bessel_j(20, 0.5), 1.0, 1e-5);
  EXPECT_NEAR(BESJN(30, 2.0f) / std::cyl_bessel_j(30, 2.0), 1.0, 1e-5);
}

// Orders 0-30 over 32 decades of the argument: never a NaN or an infinity.
// Where the functions oscillate (x > n + 1) the error is measured against
// the envelope sqrt(2 / (pi x)) (the single-precision phase limits it near
// x = 1000); elsewhere it is relative. J below the single-precision range
// comes out 0 (or subnormal), Y beyond it as the most negative finite value
// (J_2(1e-20) used to be NaN, Y_20(x <= 0.087) -inf and then NaN). The
// reference is the standard library's cyl_bessel_j and cyl_neumann.
TEST(Bessel, NoNaNOverOrdersAndArguments) {
  constexpr double kMax = std::numeric_limits<float>::max();
  for (int n = 0; n <= 30; ++n) {
    for (int e = 0; e <= 330; ++e) {
      const float x = static_cast<float>(std::pow(10.0, -30.0 + e * 0.1));
      const double xd = x;
      for (int kind = 0; kind < 2; ++kind) {
        const float got = kind == 0 ? BESJN(n, x) : BESYN(n, x);
        const double exact = kind == 0 ? std::cyl_bessel_j(n, xd) : std::cyl_neumann(n, xd);
        SCOPED_TRACE(testing::Message() << (kind == 0 ? "J" : "Y") << n << "(" << x << ") = " << exact);
        ASSERT_TRUE(std::isfinite(got));
        if (kind == 1 && !(exact >= -kMax)) {  // the library's own Y overflows to -inf or NaN
          EXPECT_EQ(got, -std::numeric_limits<float>::max());
        } else if (xd > n + 1) {
          EXPECT_NEAR(got, exact, 2e-5 * std::sqrt(2 / (3.14159265358979 * xd)));
        } else if (std::fabs(exact) > 1e-37) {
          EXPECT_NEAR(got, exact, 1e-5 * std::fabs(exact));
        } else {
          EXPECT_NEAR(got, exact, 2e-38);
        }
      }
    }
  }
  // 1 / x overflows for a subnormal argument.
  EXPECT_EQ(BESYN(1, 1e-40f), -std::numeric_limits<float>::max());
  EXPECT_EQ(BESYN(2, 1e-40f), -std::numeric_limits<float>::max());
}

TEST(Bessel, OrderBelowTwoInRecurrenceRoutinesStillAnswers) {
  EXPECT_NEAR(BESSJ(1, 1.0f), 0.4400505857, 3e-7);
  EXPECT_NEAR(BESSY(0, 1.0f), 0.0882569642, 3e-7);
}

}  // namespace
