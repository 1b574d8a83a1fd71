// Wind loads on members: the default air-drag coefficient by Reynolds
// number and the card and table values, the force per unit length, the
// extra load cases of method 1, and the wind load of a dry part of a
// vertical member against 1/2 rho_air CD D U^2 L.
#include "memberloads/wind_loads.h"

#include <cmath>

#include "frame/message.h"
#include "part_fixture.h"

namespace {

using mltest::PartTest;

float default_cd(float RN) {
  float cw[3] = {-1, -1, -1};
  int ierr = 7;
  WINCOF(0, 1, nullptr, 0, 40, 0, nullptr, RN, cw, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(cw[0], cw[2]);
  EXPECT_EQ(cw[1], 0.0f);
  return cw[0];
}

// Default coefficient: 1.2 up to 2.5e5, 7.479878 / (RN/1e5)^1.9972 up to
// 3.8e5, RN^0.2557 / 51.392 above (the air-drag curve of a circular
// cylinder through the drag crisis).
TEST(WindCoefficients, DefaultByReynoldsNumber) {
  struct Case {
    float RN;
    double cd;
  } const cases[] = {{0, 1.2},         {250000, 1.2},
                     {250001, 7.479878 / std::pow(2.50001, 1.9972)},
                     {380000, 0.51994}, {380001, std::pow(380001.0, 0.2557) / 51.392},
                     {1e6f, 0.6657},    {1e7f, 1.1995}};
  for (const Case& c : cases) EXPECT_NEAR(default_cd(c.RN), c.cd, 1e-4) << c.RN;
  // The branches meet nearly, but 380000 and 380001 lie on different ones.
  EXPECT_GT(std::fabs(default_cd(380001) - default_cd(380000)), 1e-4);
}

TEST(WindCoefficients, TableCardAndErrors) {
  Array2<float, 40, 4> cdwr;
  cdwr(1, 1) = 1e5f, cdwr(1, 2) = 0.9f, cdwr(1, 4) = 0.6f;
  cdwr(2, 1) = 2e5f, cdwr(2, 2) = 0.5f, cdwr(2, 4) = 0.4f;
  Array2<float, 20000, 3> cdwn;
  cdwn(3, 1) = -1.0f, cdwn(3, 3) = 0.8f;  // card 3: CDX not given, CDZ 0.8
  struct Case {
    int rows, card;
    float RN, cdx, cdz;
  } const cases[] = {{1, 0, 5e6f, 0.9f, 0.6f},   // one row, whatever RN
                     {2, 0, 1.5e5f, 0.7f, 0.5f}, // interpolated
                     {2, 0, 9e5f, 0.5f, 0.4f},   // beyond the table: the end row
                     {2, 0, 1e3f, 0.9f, 0.6f},
                     {2, 3, 1.5e5f, 0.7f, 0.8f}, // the card's CDZ, the table's CDX
                     {0, 3, 1e5f, 1.2f, 0.8f}};  // the card's CDZ, the default CDX
  for (const Case& c : cases) {
    float cw[3] = {};
    int ierr = 0;
    WINCOF(c.card, 20000, cdwn.data(), c.rows, 40, 0, cdwr.data(), c.RN, cw, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(cw[0], c.cdx, 1e-6) << c.rows << " " << c.RN;
    EXPECT_NEAR(cw[2], c.cdz, 1e-6) << c.rows << " " << c.RN;
  }
  haldutest::UnitCapture out(78);
  float cw[3] = {};
  int ierr = 0;
  WINCOF(0, 20000, cdwn.data(), 0, 40, 78, cdwr.data(), -1.0f, cw, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_NE(out.text().find(" *** ERROR RETURN FROM WINCOF"), std::string::npos);
}

// Force per unit length: across the member only; the projected pressure
// is larger by |WIVEL| / e; method 1 takes the reference wind; wind along
// the member gives none; an unknown method fails.
TEST(WindForce, PerUnitLength) {
  const float cw[3] = {1.0f, 0.0f, 0.8f}, rho = 1.226f, D = 2.0f;
  float F[3] = {};
  int ierr = 0;
  const float oblique[3] = {3.0f, 4.0f, 0.0f}, vref[3] = {10.0f, 0.0f, 0.0f};
  WINFRC(0, 0, D, rho, cw, oblique, vref, F, ierr, 0);
  EXPECT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(F[0], 0.5f * rho * D * 3 * 3);
  EXPECT_EQ(F[1], 0.0f);
  WINFRC(0, 0, D, rho, cw, oblique, vref, F, ierr, 1);
  EXPECT_FLOAT_EQ(F[0], 0.5f * rho * D * 3 * 3 * 5.0f / 3.0f);
  WINFRC(1, 0, D, rho, cw, oblique, vref, F, ierr, 1);
  EXPECT_FLOAT_EQ(F[0], 0.5f * rho * D * 3 * 10);
  const float along[3] = {0.0f, 7.0f, 0.0f};
  for (int appr : {0, 1}) {
    WINFRC(0, 0, D, rho, cw, along, vref, F, ierr, appr);
    EXPECT_EQ(F[0], 0.0f);
    EXPECT_EQ(F[2], 0.0f);
  }
  haldutest::UnitCapture out(78);
  F[0] = 99.0f;
  WINFRC(2, 78, D, rho, cw, oblique, vref, F, ierr, 0);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(F[0], 99.0f);
  EXPECT_NE(out.text().find(" *** ERROR RETURN FROM WINFRC"), std::string::npos);
}

// Extra load cases: for a vertical member in a wind along x, the change of
// the drag 1/2 rho CD D |v| v for a wind turned towards y is across the wind
// and that for a wind tilted upwards is 0 (the member takes no vertical
// load); a wind along the member gives nothing; a part of zero length fails.
TEST_F(PartTest, ExtraWindCasesAcrossTheWind) {
  const float p1[3] = {0, 0, 0}, p2[3] = {0, 0, 10}, vw[3] = {20, 0, 0}, cw[3] = {1, 0, 1};
  float o1[3], o2[3];
  int ierr = 0;
  WINL23(p1, p2, 0.0f, 20.0f, vw, 1.226f, cw, 1.0f, o1, o2, ierr);
  EXPECT_EQ(ierr, 0);
  const float expected = 0.5f * 1.226f * 1.0f * 0.5f * 20 * 20;
  EXPECT_NEAR(o1[0], 0.0f, 1e-5);
  EXPECT_NEAR(o1[1], expected, 1e-4);
  EXPECT_NEAR(o1[2], 0.0f, 1e-5);
  for (float v : o2) EXPECT_NEAR(v, 0.0f, 1e-5);
  const float q2[3] = {10, 0, 0};
  WINL23(p1, q2, 0.0f, 20.0f, vw, 1.226f, cw, 1.0f, o1, o2, ierr);
  EXPECT_EQ(ierr, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(o1[i] + o2[i], 0.0f);
  o1[0] = 5.0f;
  int stars = 5, unitStars = 3;
  MESSAG(gPrintControlBlock.listingUnit, stars, unitStars);
  WINL23(p1, p1, 0.0f, 20.0f, vw, 1.226f, cw, 1.0f, o1, o2, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(o1[0], 5.0f);
  reset_message_state();
}

class WindPartTest : public PartTest {
 protected:
  static constexpr float kU = 20.0f;
  void SetUp() override {
    PartTest::SetUp();
    gRunControlBlock.LOADFS = 1;
    // Profile row 1: UREF 20, direction 0, ZREF 10, exponent 0 (a uniform
    // wind), code 4, velocity-component approach.
    float* w = gWindTable.WIND[0];
    const float row[9] = {1, kU, 0, 1, 10, 0, 1, 4, 0};
    std::copy(row, row + 9, w);
    gMemberLoopControl.IWIND = 1;
    // CDWN card 1: CDX 1.0, CDZ 0.8.
    gMemberRangeTables.XCDWN(1, 6) = 1.0f;
    gMemberRangeTables.XCDWN(1, 7) = -1.0f;
    gMemberRangeTables.XCDWN(1, 8) = 0.8f;
    gCurrentMemberState.ICDWN = 1;
  }
  static int wind() {
    CurrentMemberState& s = gCurrentMemberState;
    s.VLOAD.fill(0.0f);
    s.VMOMT.fill(0.0f);
    int ierr = 0;
    MWINLO(ierr);
    return ierr;
  }
};

// A dry member from 2 to 12 m above still water (20 m): 1/2 rho_air CD D
// U^2 L along the wind, its moment about the bed at the middle, 27 m.
TEST_F(WindPartTest, DryPartInUniformWind) {
  vertical(22.0f, 32.0f);
  ASSERT_EQ(wind(), 0);
  const double F = 0.5 * 1.226 * 1.0 * 1.0 * kU * kU * 10;
  const CurrentMemberState& s = gCurrentMemberState;
  EXPECT_NEAR(s.VLOAD(1), F, 1e-4 * F);
  EXPECT_NEAR(s.VLOAD(2), 0.0, 1e-3);
  EXPECT_NEAR(s.VLOAD(3), 0.0, 1e-3);
  EXPECT_NEAR(s.VMOMT(2), 27 * F, 1e-4 * 27 * F);
  const float* r = gBuoyancyTotalsBlock.wind;
  EXPECT_NEAR(r[windword::CDX], 1.0f, 1e-6);
  EXPECT_NEAR(r[windword::CDZ], 0.8f, 1e-6);
  EXPECT_NEAR(r[windword::DIAW], 1.0f, 1e-6);
  EXPECT_NEAR(r[windword::VWLOAD], F, 1e-4 * F);
  EXPECT_NEAR(r[windword::VWMOMT + 1], 27 * F, 1e-4 * 27 * F);
}

// A member from the bed to 10 m above still water: only the dry 10 m are
// loaded, and its record's points start at the crossing, 20 m along the
// member. The point at still water has no wind, so the trapezoid of the
// first segment carries half its load.
TEST_F(WindPartTest, PartCrossingStillWater) {
  vertical(0.0f, 30.0f);
  writeLoads(0);
  ASSERT_EQ(wind(), 0);
  const int K = gMemberLoopControl.NSEG;
  ASSERT_GE(K, 2);
  const double F = 0.5 * 1.226 * kU * kU * 10 * (1 - 0.5 / K);
  EXPECT_NEAR(gCurrentMemberState.VLOAD(1), F, 1e-4 * F);
  EXPECT_NEAR(gCurrentMemberState.XLENG, 10.0f, 1e-5);
  EXPECT_EQ(gMemberLoadWorkBlock.WINREC(4), -2.0f * K);
  EXPECT_NEAR(gMemberLoadWorkBlock.WINREC(6), 20.0f, 1e-4);
  EXPECT_NEAR(gMemberLoadWorkBlock.WINREC(5 + 2 * K), 30.0f, 1e-4);
  int beload = 0;
  for (const std::string& line : loadLines())
    if (line.rfind("BELOAD1", 0) == 0) ++beload;
  EXPECT_EQ(beload, K);
}

// Method 1 writes the two extra load cases after the wind case.
TEST_F(WindPartTest, MethodOneWritesThreeLoadCases) {
  vertical(22.0f, 32.0f);
  writeLoads(0);
  NSTAT = 3;
  gMemberLoopControl.IWXTRA = 1;
  ASSERT_EQ(wind(), 0);
  const int K = gMemberLoopControl.NSEG;
  EXPECT_EQ(WINXR1(1), gMemberLoadWorkBlock.WINREC(1) + 1);
  EXPECT_EQ(WINXR2(1), gMemberLoadWorkBlock.WINREC(1) + 2);
  EXPECT_NEAR(WINXR1(6 + 2 * K + 1), 0.25f * 1.226f * kU * kU, 1e-3);  // y load of the first point
  int beload = 0;
  for (const std::string& line : loadLines())
    if (line.rfind("BELOAD1", 0) == 0) ++beload;
  EXPECT_EQ(beload, 3 * K);
}

// A part wholly at or below still water: no load, no record, zero results;
// with one end exactly at the level the part is taken unchanged.
TEST_F(WindPartTest, PartBelowOrAtStillWater) {
  vertical(0.0f, 20.0f);
  writeLoads(0);
  ASSERT_EQ(wind(), 0);
  EXPECT_EQ(gCurrentMemberState.VLOAD(1), 0.0f);
  EXPECT_EQ(gBuoyancyTotalsBlock.wind[windword::DIAW], 0.0f);
  EXPECT_TRUE(loadLines().empty());
  vertical(20.0f, 26.0f);
  gRunControlBlock.passFlags[0] = 0;
  ASSERT_EQ(wind(), 0);
  const double F = 0.5 * 1.226 * kU * kU * 6 * (1 - 0.5 / gMemberLoopControl.NSEG);
  EXPECT_NEAR(gCurrentMemberState.VLOAD(1), F, 1e-4 * F);
  EXPECT_NEAR(gCurrentMemberState.XLENG, 6.0f, 1e-5);
}

// A bad profile code ends the part with the error lines and adds nothing.
TEST_F(WindPartTest, BadProfileCodeFails) {
  vertical(0.0f, 30.0f);
  gWindTable.WIND[0][7] = 5.0f;
  EXPECT_EQ(wind(), -1);
  EXPECT_EQ(gCurrentMemberState.VLOAD(1), 0.0f);
  const std::string text = listingText();
  EXPECT_NE(text.find(" *** ERROR RETURN FROM WINKIN"), std::string::npos);
  EXPECT_NE(text.find(" *** ERROR RETURN FROM MWINLO"), std::string::npos);
}

}  // namespace
