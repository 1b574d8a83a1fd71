// Wind profiles against the published formulas, with ZREF 10 m, U0 40 m/s,
// z 50 m and t/t0 3/3600: the logarithmic profile with gust factor of
// DNV-RP-C205 section 2.3 and API RP 2A-WSD section 2.3.2 (codes 2 and 3)
// 66.327 m/s; 1 + 0.137 ln(z/zr) - 0.047 ln(t/t0) (code 1) 62.149 m/s; the
// power law with exponent 0.12 48.522 m/s.
#include "waves/wind_profile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/test_support.h"

namespace {

struct Wind {
  float u[3];
  int ierr;
  float gust;
};
Wind wind(int code, float z, float gust = 1.0f, float ratio = 3.0f / 3600.0f, float alpha = 0.12f,
          float dir = 0.0f, float grav = 9.81f, int unit = 0) {
  Wind w{{-9, -9, -9}, 7, gust};
  const float P[3] = {0, 0, z};
  WINKIN(code, unit, 40.0f, dir, w.gust, 10.0f, alpha, ratio, P, w.u, grav, w.ierr);
  return w;
}

TEST(WindProfile, PublishedProfiles) {
  struct Case {
    int code;
    float gust;
    double expected;
  } const cases[] = {{2, 1, 66.327}, {3, 1, 66.327}, {1, 1, 62.149}, {4, 1.5f, 48.522}, {0, 1, 48.522},
                     {0, 1.3f, 1.3 * 48.522}};
  for (const Case& c : cases) {
    const Wind w = wind(c.code, 50.0f, c.gust);
    EXPECT_EQ(w.ierr, 0);
    EXPECT_NEAR(w.u[0], c.expected, 1e-4 * c.expected) << c.code;
    EXPECT_EQ(w.u[1], 0.0f);
    EXPECT_EQ(w.u[2], 0.0f);
  }
  // At the reference height and time every code gives UREF (code 0 times
  // its gust factor); code 4 leaves the gust factor 1.
  for (int code = 0; code <= 4; ++code) {
    const Wind w = wind(code, 10.0f, code == 0 ? 1.25f : 1.7f, 1.0f);
    EXPECT_NEAR(w.u[0], code == 0 ? 50.0 : 40.0, 1e-4) << code;
    if (code == 4) { EXPECT_EQ(w.gust, 1.0f); }
  }
  // Gravity in feet: the same profile in feet per second.
  const Wind ft = wind(2, 50.0f, 1.0f, 3.0f / 3600.0f, 0.12f, 0.0f, 32.174f);
  EXPECT_NE(ft.u[0], wind(2, 50.0f).u[0]);
}

TEST(WindProfile, DirectionStillWaterAndBadCode) {
  const Wind w = wind(4, 10.0f, 1.0f, 1.0f, 0.12f, 30.0f);
  EXPECT_NEAR(w.u[0], 40 * std::cos(30 * M_PI / 180), 1e-4);
  EXPECT_NEAR(w.u[1], 40 * std::sin(30 * M_PI / 180), 1e-4);
  for (int code = 0; code <= 4; ++code)
    for (float z : {0.0f, -3.0f, 1e-6f}) {
      const Wind s = wind(code, z);
      EXPECT_EQ(s.ierr, 0);
      EXPECT_EQ(s.u[0], 0.0f) << code << " " << z;
    }
  // Code 1 where the bracket turns negative: no reversed wind.
  EXPECT_EQ(wind(1, 1e-4f, 1.0f, 1.0f).u[0], 0.0f);
  haldutest::UnitCapture out(78);
  const Wind bad = wind(5, 50.0f, 1.0f, 1.0f, 0.12f, 0.0f, 9.81f, 78);
  EXPECT_EQ(bad.ierr, -1);
  EXPECT_EQ(bad.u[0], -9.0f);  // not written
  const std::vector<std::string> l = out.textLines();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0], " *** ERROR RETURN FROM WINKIN");
  EXPECT_EQ(l[1], "     ERROR FLAG =    -1");
}

}  // namespace
