// Morison loads of one loaded part: the closed-form Morison integrals of a
// submerged vertical cylinder, buoyancy as end forces or spread along the
// member, growth weight and buoyancy, current levels, the records and the
// load check.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "part_fixture.h"
#include "input/control_tables.h"
#include "storage/storage_services.h"

namespace {

using mltest::kPi;
using mltest::PartTest;

// A vertical cylinder of D 1 m from the bed of 20 m water to 5 m below
// still water, CD 1, CM 2, in a linear wave of period 10 s and amplitude
// 1 m, rho 1025, g 9.81. Integrating Morison's equation with the Airy
// kinematics (Dean and Dalrymple, Water Wave Mechanics, ch. 12) over
// 0 <= z <= 15 m:
//   F_I = rho CM pi D^2/4 w^2 A sinh(15k) / (k sinh(kd))                 = 8540.00 N
//   F_D = rho CD D/2 (w A / sinh(kd))^2 (15/2 + sinh(30k) / (4k))        = 2452.52 N
//   M_I = rho CM pi D^2/4 w^2 A / sinh(kd) (15 sinh(15k)/k - (cosh(15k) - 1)/k^2) = 67091.9 N m
//   M_D = rho CD D/2 (w A / sinh(kd))^2 (15^2/4 + 15 sinh(30k)/(4k) - (cosh(30k) - 1)/(8k^2)) = 20163.1 N m
// moments about the sea bed; the 20 trapezoids of the load integration stay
// within 1e-3 of them.
TEST_F(PartTest, SubmergedCylinderMatchesTheMorisonIntegrals) {
  linear(10.0, 1.0);
  // Drag alone at the crest phase (t = 0), inertia alone a quarter period before.
  ASSERT_EQ(loads(), 0);
  EXPECT_EQ(gMemberLoopControl.NSEG, 20);
  EXPECT_NEAR(gCurrentMemberState.VLOAD(1), 2452.52, 2452.52 * 1e-3);
  EXPECT_NEAR(gCurrentMemberState.VMOMT(2), 20163.1, 20163.1 * 1e-3);
  EXPECT_NEAR(gCurrentMemberState.VLOAD(2), 0.0, 1e-3);
  // The step averages carry the coefficients of the points.
  EXPECT_NEAR(gMemberGeometryBlock.CM1, 2.0f, 1e-5);
  EXPECT_NEAR(gMemberGeometryBlock.DIAI, 1.0f, 1e-6);
  gCurrentMemberState.TIME = 7.5f;
  ASSERT_EQ(loads(), 0);
  EXPECT_NEAR(gCurrentMemberState.VLOAD(1), 8540.00, 8540.00 * 1e-3);
  EXPECT_NEAR(gCurrentMemberState.VMOMT(2), 67091.9, 67091.9 * 1e-3);
}

// Points alike in diameter and growth share their coefficients, points of
// another growth thickness do not: with 0.1 m of growth on 0 .. 10 m and
// 0.2 m on 10 .. 15 m the drag diameter of the step average is the length
// average (10 x 1.2 + 5 x 1.4) / 15 = 19/15 m, the inertia diameter stays
// the bare 1 m, and the drag force per unit length of the top point is that
// of a 1.4 m cylinder.
TEST_F(PartTest, EachGrowthZoneKeepsItsOwnDiameters) {
  linear(10.0, 1.0);
  growth({{0.0f, 10.0f, 0.1f, 0.2f}, {10.0f, 15.0f, 0.2f, 0.2f}}, 0.0f, 15.0f);
  gMemberGeometryBlock.DIAD = gMemberGeometryBlock.DIAI = 0.0f;
  ASSERT_EQ(loads(), 0);
  EXPECT_NEAR(gMemberGeometryBlock.DIAD, 19.0 / 15.0, 1e-5);
  EXPECT_NEAR(gMemberGeometryBlock.DIAI, 1.0, 1e-6);
  // Drag alone at the crest phase: 0.5 rho CD D u |u| at z = 15 m with
  // u = w A cosh(15 k) / sinh(k d).
  const double k = mltest::waveNumber(10.0, DEPTH), w = 2 * mltest::kPi / 10.0;
  const double u = w * std::cosh(15.0 * k) / std::sinh(k * DEPTH);
  const mlpart::Work& part = mlpart::gWork;
  EXPECT_NEAR(std::fabs(part.F[static_cast<size_t>(2 * part.lastWet - 1) * 3]), 0.5 * 1025.0 * 1.4 * u * u, 1e-3 * 0.5 * 1025.0 * 1.4 * u * u);
  // Where two segments meet, the two points share the kinematics: their
  // drag forces are alike except across the thickness jump at 10 m, where
  // they stand as the drag diameters 1.4 to 1.2.
  int jumps = 0;
  for (int k = part.firstWet + 1; k <= part.lastWet; ++k) {
    const size_t below = static_cast<size_t>(2 * k - 3), above = below + 1;  // rows 2k-2 and 2k-1
    const float fBelow = part.F[below * 3], fAbove = part.F[above * 3];
    if (part.P[below * 9 + 4] == part.P[above * 9 + 4]) {
      EXPECT_EQ(fAbove, fBelow) << "segment " << k;
    } else {
      ++jumps;
      EXPECT_NEAR(fAbove / fBelow, 1.4 / 1.2, 1e-5) << "segment " << k;
    }
  }
  EXPECT_EQ(jumps, 1);
}

// Archimedes: the buoyancy of the submerged 15 m of the cylinder is
// rho g pi D^2 / 4 15, whether it comes as the two end forces or spread
// along the member.
TEST_F(PartTest, BuoyancyAsEndForcesOrSpreadAlongTheMember) {
  switches(0);
  const double buoyancy = 1025.0 * 9.81 * kPi / 4 * 15.0;
  writeLoads(0);
  mltest::openStorage(true);
  NSTAT = 1;
  std::vector<float> zeros(12, 0.0f);
  int ipt = 1;
  MAWT02(4, ipt, 12, zeros.data());
  gSpecialOptions.OPT[10] = 0;  // end forces
  ASSERT_EQ(loads(), 0);
  EXPECT_NEAR(gCurrentMemberState.VLOAD(3), buoyancy, buoyancy * 1e-5);
  float w[12];
  ipt = 1;
  MARD02(4, ipt, 12, w);
  EXPECT_NEAR(w[2], 1025.0 * 9.81 * kPi / 4 * 20.0, 1e-1);   // bottom end, 20 m down
  EXPECT_NEAR(w[8], -1025.0 * 9.81 * kPi / 4 * 5.0, 1e-1);   // top end, 5 m down
  EXPECT_EQ(w[0], 0.0f);

  gSpecialOptions.OPT[10] = 1;  // spread along the member, no node loads
  ipt = 1;
  MAWT02(4, ipt, 12, zeros.data());
  ASSERT_EQ(loads(), 0);
  EXPECT_NEAR(gCurrentMemberState.VLOAD(3), buoyancy, buoyancy * 1e-5);
  ipt = 1;
  MARD02(4, ipt, 12, w);
  EXPECT_EQ(w[2], 0.0f);
  mltest::closeStorage();
}

TEST_F(PartTest, NoMorisonLoadButBuoyancyKept) {
  linear(10.0, 1.0);
  switches(2);  // buoyancy only
  gSpecialOptions.OPT[10] = 1;
  ASSERT_EQ(loads(), 0);
  EXPECT_EQ(gCurrentMemberState.VLOAD(1), 0.0f);
  EXPECT_NEAR(gCurrentMemberState.VLOAD(3), 1025.0 * 9.81 * kPi / 4 * 15.0, 1.0);
}

// Marine growth of thickness t and density factor F on a member that
// crosses still water: the growth weight rho g pi (D + t) t (1 + F) acts on
// the wet part and on the extension up to XPCUT, the growth buoyancy
// rho g pi (D + t) t on the wet part only.
TEST_F(PartTest, ExtensionPieceCarriesTheGrowthWeight) {
  vertical(0.0f, 25.0f);
  const float t = 0.1f, F = 0.3f;
  growth({{0.0f, 25.0f, t, F}}, 0.0f, 25.0f);
  gMemberGeometryBlock.XP2(3) = 20.0f;  // wet part cut at still water
  gCurrentMemberState.XLENG = 20.0f;
  gCurrentMemberState.DIST2 = 5.0f;
  gPartLoadControl.WETLEN = 20.0f;
  gPartLoadControl.XPCUT[2] = 25.0f;
  gPartLoadControl.FINISH = 0.0f;
  gMemberLoopControl.IMDRY = 0;
  IWET1 = -1;
  IWET2 = 0;
  switches(1);
  ASSERT_EQ(loads(), 0);
  const double ring = kPi * (1.0 + t) * t * 1025.0 * 9.81;
  EXPECT_NEAR(gCurrentMemberState.VLOAD(3), ring * (-(1 + F) * 25.0 + 20.0), 1e-1);
  EXPECT_EQ(mlpart::gWork.N, 4);  // calm sea: 2 wet segments, and 2 of the extension
  EXPECT_EQ(gMemberLoopControl.NSEG, 2);
  EXPECT_EQ(gMemberGeometryBlock.XP2(3), 20.0f);  // the part as it came
}

TEST_F(PartTest, CurrentLevelsMoveOrSplitTheSegments) {
  gEnvironmentConstants.segmentationCoefficient = 1.0f;  // 2 segments: 0-7.5, 7.5-15
  gAutoSegmentationSettings.secondSwitch = true;
  CurrentTables& c = gCurrentTables;
  c.nTables = 1;
  c.nLevels(1) = 4;
  c.flag(1) = 1.0f;
  const float z[4] = {0.0f, 7.505f, 12.0f, 30.0f};
  for (int i = 1; i <= 4; ++i) {
    c.Z(i, 1) = z[i - 1];
    c.VX(i, 1) = 0.5f;
  }
  gMemberLoopControl.ICTAB = 1;
  gCurrentMemberState.CBETA = 1.0f;
  ASSERT_EQ(loads(), 0);
  mlpart::Work& w = mlpart::gWork;
  ASSERT_EQ(w.N, 3);
  const float expected[6] = {0.0f, 7.505f, 7.505f, 12.0f, 12.0f, 15.0f};
  for (int p = 1; p <= 6; ++p) EXPECT_FLOAT_EQ(w.pt(p, 3), expected[p - 1]) << p;
  // The current drags the member: rho/2 D CD |u| u over 15 m.
  EXPECT_NEAR(gCurrentMemberState.VLOAD(1), 0.5 * 1025.0 * 1.0 * 0.25 * 15.0, 1e-2);
}

TEST_F(PartTest, MissingCurrentStopsThePart) {
  CurrentTables& c = gCurrentTables;
  c.nTables = 1;
  c.nLevels(1) = 2;
  c.flag(1) = 1.0f;
  c.Z(1, 1) = 5.0f;
  c.Z(2, 1) = 30.0f;
  gMemberLoopControl.ICTAB = 1;
  EXPECT_EQ(loads(), -2);
  const auto l = listing();
  ASSERT_GE(l.size(), 10u);
  EXPECT_EQ(l[1], " *** NO CURRENT AVAILABLE AT THIS ELEVATION, Z=    0.0000000    ");
  EXPECT_EQ(l[3], "     THE CURRENT PROFILE      1 MUST BE DEFINED IN THE RANGE:");
  EXPECT_EQ(l[4], "     - FROM (OR BELOW) THE MUDPLANE LEVEL ");
  EXPECT_EQ(l[5], "     - TO (OR ABOVE) THE HIGHEST WAVE CREST ELEVATION");
  EXPECT_EQ(l[8], " *** ERROR RETURN FROM MorisonLoads");
}

TEST_F(PartTest, RecordKindsByOption5) {
  linear(10.0, 1.0);
  struct Case {
    int opt5, beload, bewakin;
  } const cases[] = {{0, 20, 0}, {1, 0, 1}, {2, 20, 1}};
  for (const Case& c : cases) {
    writeLoads(c.opt5);
    ASSERT_EQ(loads(), 0);
    int beload = 0, bewakin = 0;
    std::string header;
    for (const std::string& line : loadLines()) {
      if (line.rfind("BELOAD1", 0) == 0) ++beload;
      if (line.rfind("BEWAKIN", 0) == 0) {
        ++bewakin;
        header = line;
      }
    }
    EXPECT_EQ(beload, c.beload) << c.opt5;  // one record per segment
    EXPECT_EQ(bewakin, c.bewakin) << c.opt5;
    if (c.bewakin) {
      EXPECT_EQ(header.substr(56, 16), "  2.10000000E+01");  // N + 1 points
    }
  }
  // 8 N + 13 values: 173, on 44 lines of four.
  writeLoads(1);
  ASSERT_EQ(loads(), 0);
  EXPECT_EQ(loadLines().size(), 44u);
}

TEST_F(PartTest, GrowthThicknessJumpGivesAConcentratedRecord) {
  growth({{0.0f, 10.0f, 0.1f, 0.2f}, {10.0f, 15.0f, 0.2f, 0.2f}}, 0.0f, 15.0f);
  gSpecialOptions.OPT[10] = 0;
  switches(0);
  writeLoads(0);
  mltest::openStorage(true);
  ASSERT_EQ(loads(), 0);
  mltest::closeStorage();
  EXPECT_EQ(mlpart::gWork.NJUMP, 1);
  int pointRecords = 0;
  for (const std::string& line : loadLines())
    if (line.rfind("BELOAD1", 0) == 0 && line.substr(24, 16) == "  2.00000000E+00") ++pointRecords;
  EXPECT_EQ(pointRecords, 1);
}

// The growth buoyancy of one frustum (MGBU84) against a hand computation:
// a vertical segment of length 2 m over a bare diameter of 1 m with growth
// 0.1 m at its start and 0.2 m at its end (radii 0.6 and 0.7 m), pressures
// 1000 and 2000 N/m2. The displaced water is
//   B = rho g (pi/3 L (R1^2 + R1 R2 + R2^2) - pi/4 DB^2 L)
//     = 1025 9.81 (pi/3 2 1.27 - pi/2) = 10951.0 N,
// the ring faces carry U = P1 (pi R1^2 - pi/4) - P2 (pi R2^2 - pi/4)
//     = 345.58 - 1507.96 = -1162.39 N of it along the member axis, so the
// force is (0, 0, B - U) = (0, 0, 12113.4) N. Surface slopes (0.1, -0.05)
// tilt the displaced water's force to (-0.1 B, 0.05 B, B): (-1095.10,
// 547.55, 12113.4) N, the axial part still reduced by U.
TEST_F(PartTest, GrowthFrustumBuoyancyUprightAndTiltedBySurfaceSlopes) {
  const CurrentMemberState& s = gCurrentMemberState;  // vertical member axes
  const float T[2] = {0.1f, 0.2f}, P[2] = {1000.0f, 2000.0f};
  const double B = 1025.0 * 9.81 * (kPi / 3 * 2 * (0.36 + 0.42 + 0.49) - kPi / 4 * 2);
  const double U = 1000.0 * (kPi * 0.36 - kPi / 4) - 2000.0 * (kPi * 0.49 - kPi / 4);
  EXPECT_NEAR(B, 10951.0, 0.1);
  EXPECT_NEAR(U, -1162.39, 0.01);
  struct Case {
    const char* name;
    float slope[2];
    double expected[3];
  };
  const Case cases[] = {
      {"upright", {0.0f, 0.0f}, {0.0, 0.0, B - U}},
      {"tilted", {0.1f, -0.05f}, {-0.1 * B, 0.05 * B, B - U}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float out[12];
    MGBU84(1025.0f, 9.81f, 1.0f, T, P, 2.0f, s.ROTM.data(), s.ROTINV.data(), 0, c.slope, out);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], c.expected[i], 2e-5 * B) << i;
    EXPECT_NEAR(out[9], B, 2e-5 * B);
    EXPECT_NEAR(out[10], U, 2e-5 * B);
    // The piece of 2/100 of the segment on its start: radii 0.6 -+ 0.001,
    // pressures 1000 -+ 10, its force per unit length near B's density there.
    MGBU84(1025.0f, 9.81f, 1.0f, T, P, 2.0f, s.ROTM.data(), s.ROTINV.data(), 1, c.slope, out);
    const double b1 = 1025.0 * 9.81 * kPi * (0.36 - 0.25);  // rho g pi (R^2 - DB^2/4) per metre
    EXPECT_NEAR(out[11], 0.04, 1e-7);
    EXPECT_NEAR(out[9] / out[11], b1, 1e-3 * b1);
    EXPECT_NEAR(out[0], -c.slope[0] * out[9] / out[11], 1e-3 * b1);
  }
}

// The developer check mode of the growth buoyancy: with the first print
// switch of the first DBUG row (IPRSW00, the row's third value) at 5555 or
// more and OPT(6) = 1 the surface slopes beside each wet segment's ends tilt
// its growth buoyancy. A vertical member at x = 0 in a linear wave of
// amplitude A at a quarter period has the slope dEta/dx = k A sin(omega t)
// = k A along the heading and none across, so every segment's force is
// (-k A B, 0, .), B its displaced water. Below 5555, or with OPT(6) = 0, the
// buoyancy stays vertical; the row's trace level (IPRSW, its second value)
// never selects the mode. An active mode is noted once in the listing.
TEST_F(PartTest, CheckModeTiltsTheGrowthBuoyancyBySurfaceSlopes) {
  struct Case {
    const char* name;
    float trace;  // IPRSW
    float check;  // IPRSW00
    int opt6;
    bool tilted;
    const char* note;  // what the note says the mode changes; nullptr: no note
  };
  const char* kTilt = " *** NOTE: GROWTH BUOYANCY IN CHECK MODE (DBUG): FORCES TILTED BY SURFACE SLOPES";
  const char* kScale = " *** NOTE: GROWTH BUOYANCY IN CHECK MODE (DBUG): END INTENSITIES SCALED TO SEGMENT FORCES";
  const char* kBoth =
      " *** NOTE: GROWTH BUOYANCY IN CHECK MODE (DBUG): END INTENSITIES SCALED TO SEGMENT FORCES, FORCES TILTED BY "
      "SURFACE SLOPES";
  const Case cases[] = {
      {"5556 with OPT(6) = 1", 1.0f, 5556.0f, 1, true, kTilt},
      {"5555 with OPT(6) = 1 (also scaled)", 1.0f, 5555.0f, 1, true, kBoth},
      {"5555 with OPT(6) = 0", 1.0f, 5555.0f, 0, false, kScale},
      {"5554 with OPT(6) = 1", 1.0f, 5554.0f, 1, false, nullptr},
      {"trace level 5556 with OPT(6) = 1", 5556.0f, 0.0f, 1, false, nullptr},
      {"trace level 5555 with OPT(6) = 1", 5555.0f, 1.0f, 1, false, nullptr},
  };
  const double T = 10.0, A = 1.0, k = mltest::waveNumber(T, 20.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_block(mlpart::gGrowthCheckModeNote);
    linear(T, A);
    gCurrentMemberState.TIME = static_cast<float>(T / 4);
    growth({{0.0f, 15.0f, 0.1f, 0.0f}}, 0.0f, 15.0f);
    gMemberGrowthTables.point(2, 1, 5) = 0.4f;  // growth 0.1 m at the sea bed to 0.4 m at the top
    gSpecialOptions.OPT[10] = 0;                 // growth buoyancy by pressure integration
    gSpecialOptions.OPT[5] = c.opt6;
    gPrintOptionTable.printOptions[0][1] = c.trace;
    gPrintOptionTable.printOptions[0][2] = c.check;
    switches(0);
    for (int pass = 1; pass <= 2; ++pass) ASSERT_EQ(loads(), 0);  // the note comes once
    const mlpart::Work& w = mlpart::gWork;
    const int nWet = w.lastWet - w.firstWet + 1;
    ASSERT_GT(nWet, 1);
    for (int i = 1; i <= nWet; ++i) {
      const int kseg = w.firstWet + i - 1;
      mlpart::Work& wm = mlpart::gWork;
      const double t1 = wm.pt(2 * kseg - 1, 5), t2 = wm.pt(2 * kseg, 5);
      const double len = std::fabs(wm.pt(2 * kseg, 3) - wm.pt(2 * kseg - 1, 3));
      const double R1 = 0.5 + t1, R2 = 0.5 + t2;
      const double B = 1025.0 * 9.81 * (kPi / 3 * len * (R1 * R1 + R1 * R2 + R2 * R2) - kPi / 4 * len);
      ASSERT_GT(B, 0.0) << i;
      const double fx = wm.gb(i, 1), fy = wm.gb(i, 2);
      if (c.tilted) {
        EXPECT_NEAR(fx, -k * A * B, 1e-3 * k * A * B) << i;
      } else {
        EXPECT_EQ(fx, 0.0f) << i;
      }
      EXPECT_NEAR(fy, 0.0, 1e-4 * B) << i;
    }
  }
  gPrintOptionTable.printOptions[0][1] = 0.0f;
  gPrintOptionTable.printOptions[0][2] = 0.0f;
  // One note per case whose mode is active, saying what it changes.
  const std::vector<std::string> l = listing();
  const auto noted = [](const std::string& line) { return line.find("CHECK MODE") != std::string::npos; };
  const auto notes = std::count_if(l.begin(), l.end(), noted);
  EXPECT_EQ(notes, 3);
  for (const char* note : {kTilt, kScale, kBoth}) EXPECT_EQ(std::count(l.begin(), l.end(), note), 1) << note;
}

TEST_F(PartTest, LoadCheckPrintsTheRecordedLoad) {
  linear(10.0, 1.0);
  gMemberDebugTable.count = 1;
  const int row[8] = {0, 0, 0, 0, 7, 7, -1, 301};
  std::copy(row, row + 8, gMemberDebugTable.rows[0]);
  writeLoads(0);
  ASSERT_EQ(loads(), 0);
  const auto l = listing();
  auto find = [&](const std::string& prefix) -> std::string {
    for (const auto& line : l)
      if (line.rfind(prefix, 0) == 0) return line;
    return "";
  };
  ASSERT_NE(find(std::string(60, '=')), "");
  const std::string hal = find(" HAL: "), lif = find(" LIF: ");
  ASSERT_FALSE(hal.empty());
  ASSERT_FALSE(lif.empty());
  // The record carries the transverse load: the same x force.
  EXPECT_NEAR(std::stod(hal.substr(6, 15)), std::stod(lif.substr(6, 15)), 1e-2);
  EXPECT_EQ(find("IBELM= "), "IBELM=         1");
  EXPECT_EQ(find("XBELM= "), "XBELM=         7");
}

// End pressures with a tank (the scattered wave left out): the surface at
// each end from the wave, x = 0 under a crest (22 m above the bed) and
// x = L/2 under a trough (18 m); the depth below the surface of an end less
// the reference depth, which is 0 with both ends wet, else the first depth
// of end 1 when only end 2 is wet and of end 2 otherwise; with option 6
// off both ends take one level, the higher surface when both ends are below
// their own, else the lower. Pressures rho g d, negative depths none.
TEST_F(PartTest, EndPressuresWithATankFromTheSurfaceAtEachEnd) {
  linear(10.0, 2.0);
  gTankParameters.tankGiven = 1;
  gTankParameters.WAVOPT = 2;
  gCurrentMemberState.TIME = 0.0f;
  const float L = gWaveTable.WACO(1, 1), rho = 1025.0f, g = 9.81f;
  struct Case {
    int wet1, wet2;
    float z1, z2;
    int opt6;
    float d1, d2;  // depths of the pressures (m)
  };
  const Case cases[] = {
      {-1, -1, 10, 14, 1, 12, 4},  // each end below its own surface
      {-1, -1, 10, 14, 0, 12, 8},  // one level: the crest's
      {-1, 0, 10, 19, 1, 13, 0},   // end 2 above its surface by 1 m: h = -1
      {-1, 0, 10, 19, 0, 9, 0},    // one level: the trough's
      {0, -1, 23, 14, 1, 0, 5},    // end 1 above its surface by 1 m: h = -1
      {0, -1, 23, 14, 0, 0, 5},
      {0, 0, 10, 14, 1, 8, 0},     // h = 4, the depth of end 2
      {0, 0, 10, 14, 0, 8, 4},     // h from the ends' own surfaces, before the one level
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wet " << c.wet1 << c.wet2 << " z " << c.z1 << " " << c.z2 << " option 6 "
                                    << c.opt6);
    IWET1 = c.wet1;
    IWET2 = c.wet2;
    const float xp1[3] = {0.0f, 0.0f, c.z1}, xp2[3] = {L / 2, 0.0f, c.z2};
    float p[2] = {-1.0f, -1.0f};
    int ierr = 7;
    HSPW84(xp1, xp2, c.opt6, rho, g, p, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(p[0] / (rho * g), c.d1, 1e-4f);
    EXPECT_NEAR(p[1] / (rho * g), c.d2, 1e-4f);
  }
}

TEST_F(PartTest, ZeroHeightWaveLeavesTheWaveTableAlone) {
  linear(10.0, 1.0);
  gCurrentMemberState.H = 0.0f;
  const float L = gWaveTable.WACO(1, 1);
  ASSERT_EQ(loads(), 0);
  EXPECT_EQ(gWaveTable.WACO(1, 1), L);
  EXPECT_EQ(gCurrentMemberState.VLOAD(1), 0.0f);
}

TEST_F(PartTest, NodeLoadFailureEndsThePart) {
  switches(0);
  gSpecialOptions.OPT[10] = 0;
  writeLoads(0);
  mltest::openStorage(false);  // storage file 4 is not open
  EXPECT_EQ(loads(), -803);
  mltest::closeStorage();
  const std::string text = listingText();
  EXPECT_NE(text.find(" *** ERROR RETURN FROM NODELO"), std::string::npos);
  EXPECT_NE(text.find("     ERROR FLAG =  -803"), std::string::npos);
  // Nothing of the part was recorded.
  EXPECT_TRUE(loadLines().empty());
}

TEST_F(PartTest, PartWithTooManySegmentsIsRefused) {
  std::vector<std::array<float, 4>> intervals;
  for (int i = 0; i < 520; ++i)
    intervals.push_back({15.0f * i / 520, 15.0f * (i + 1) / 520, 0.01f * (i % 2 + 1), 0.2f});
  growth(intervals, 0.0f, 15.0f);
  EXPECT_EQ(loads(), -1);
}

// The coefficients a point takes from the last point alike in diameter,
// growth thickness and zone (below trace level 7) against CHYD84 at every
// point (trace level 7): forces of every point, the step's loads and its
// coefficient averages, bit for bit, with growth rows whose thickness and
// roughness change apart, in the general loop and the streamlined one.
TEST_F(PartTest, KeptPointCoefficientsMatchTheCoefficientsOfEveryPoint) {
  struct Result {
    std::vector<std::uint32_t> bits;
  };
  auto run = [&](int traceLevel, bool general) {
    linear(10.0, 1.0);
    growth({{0.0f, 4.0f, 0.1f, 0.2f}, {4.0f, 8.0f, 0.2f, 0.2f}, {8.0f, 12.0f, 0.2f, 0.3f}, {12.0f, 15.0f, 0.1f, 0.3f}},
           0.0f, 15.0f);
    gCurrentMemberState.TIME = 1.5f;
    gSpecialOptions.OPT[8] = general ? 1 : 0;
    gPrintControlBlock.traceLevel = traceLevel;
    MemberGeometryBlock& g = gMemberGeometryBlock;
    g.CD1 = g.CD2 = g.CD3 = g.CM1 = g.CM2 = g.CM3 = g.DIAI = g.DIAD = 0.0f;
    EXPECT_EQ(loads(), 0);
    gPrintControlBlock.traceLevel = 0;
    gSpecialOptions.OPT[8] = 0;
    Result r;
    auto keep = [&](float v) { r.bits.push_back(std::bit_cast<std::uint32_t>(v)); };
    for (const float f : mlpart::gWork.F) keep(f);
    const CurrentMemberState& s = gCurrentMemberState;
    for (int i = 1; i <= 3; ++i) {
      keep(s.VLOAD(i));
      keep(s.VMOMT(i));
    }
    for (const float v : {g.CD1, g.CD2, g.CD3, g.CM1, g.CM2, g.CM3, g.DIAI, g.DIAD}) keep(v);
    return r;
  };
  for (const bool general : {false, true}) {
    SCOPED_TRACE(::testing::Message() << "general loop " << general);
    const Result every = run(7, general), kept = run(0, general);
    ASSERT_GE(every.bits.size(), 3u * 40u);
    EXPECT_EQ(kept.bits, every.bits);
  }
}

// The point loop has a streamlined form for the common case (kinematics of
// the step in one call, coefficients by growth alone, no current, growth,
// listings or A/D coefficients) and a general one, which the per-point
// listing of special option 9 takes. Both must leave the same bits: forces
// of every point, the step's loads and coefficient averages, and the block
// values of the last point. Cases: the three stretching options, a step
// that is the last of its sea state (the last segment looks its
// coefficients up again), a member on a SPEC diameter of its own, and an
// inclined member whose points each see another phase.
TEST_F(PartTest, StreamlinedPointLoopLeavesTheGeneralLoopsBits) {
  struct Case {
    int stretching;
    bool lastStep, specDiameter, inclined;
    float time;
  };
  const Case cases[] = {{1, false, false, false, 0.0f}, {2, false, false, false, 2.0f},
                        {3, false, false, false, 1.0f}, {3, true, false, false, 6.0f},
                        {3, false, true, false, 3.0f},  {3, true, false, true, 4.5f}};
  struct Result {
    std::vector<float> forces;
    std::array<float, 6> loads;
    std::array<float, 13> averages;
    std::array<float, 5> last;
    int imgzon, icrest;
  };
  haldutest::TempDir listings;
  auto run = [&](const Case& c, bool general) {
    linear(10.0, 1.5);
    gMemberLoopControl.IWFLG = c.stretching;
    gCurrentMemberState.TIME = c.time;
    gMemberLoopControl.NSTEP = 4;
    gMemberLoopControl.ISTEP = c.lastStep ? 4 : 2;
    gMemberLoopControl.NSEG = 20;
    if (c.inclined) {
      CurrentMemberState& s = gCurrentMemberState;
      s.CBETA = 0.8f;
      s.SBETA = 0.6f;
      gMemberGeometryBlock.XP1 = {-6.0f, 0.0f, 0.0f};
      gMemberGeometryBlock.XP2 = {6.0f, 2.0f, 21.0f};
    }
    if (c.specDiameter) {
      mltest::rangeCard(gMemberRangeTables.XSPEC, 1, 7, 0, 0);
      gMemberRangeTables.XSPEC(1, 6) = 1.3f;
      gMemberRangeTables.XSPEC(1, 7) = gMemberRangeTables.XSPEC(1, 8) = -1.0f;
      gCurrentMemberState.ISPEC = 1;
    }
    gSpecialOptions.OPT[8] = general ? 1 : 0;
    for (const int u : {46, 51, 52, 53, 54, 55}) {
      const std::string name = listings.file("unit" + std::to_string(u));
      rio::OpenSpec how;
      how.file = name;
      how.status = "REPLACE";
      if (!rio::is_open(u)) {
        EXPECT_EQ(rio::open(u, how), 0);
      }
    }
    MemberGeometryBlock& g = gMemberGeometryBlock;
    g.CD1 = g.CD2 = g.CD3 = g.CM1 = g.CM2 = g.CM3 = g.DIAI = g.DIAD = 0.0f;
    g.ROUGHNUM = g.RNCD = g.RNCM = g.KCCD = g.KCCM = 0.0f;
    EXPECT_EQ(loads(), 0);
    const CurrentMemberState& s = gCurrentMemberState;
    Result r;
    r.forces = mlpart::gWork.F;
    r.loads = {s.VLOAD(1), s.VLOAD(2), s.VLOAD(3), s.VMOMT(1), s.VMOMT(2), s.VMOMT(3)};
    r.averages = {g.CD1, g.CD2, g.CD3, g.CM1, g.CM2, g.CM3, g.DIAI, g.DIAD, g.ROUGHNUM, g.RNCD, g.RNCM, g.KCCD, g.KCCM};
    r.last = {s.HMGRW, s.HROUGH, g.WVEL(1), g.WACC(3), s.DIA};
    r.imgzon = gMemberLoopControl.IMGZON;
    r.icrest = s.ICREST;
    return r;
  };
  auto same = [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stretching " << c.stretching << " last step " << c.lastStep << " SPEC "
                                      << c.specDiameter << " inclined " << c.inclined);
    const Result fast = run(c, false), general = run(c, true);
    ASSERT_EQ(fast.forces.size(), general.forces.size());
    ASSERT_GE(fast.forces.size(), 3u * 40u);
    for (size_t i = 0; i < fast.forces.size(); ++i) EXPECT_TRUE(same(fast.forces[i], general.forces[i])) << i;
    EXPECT_NE(fast.loads[0], 0.0f);
    for (size_t i = 0; i < fast.loads.size(); ++i) EXPECT_TRUE(same(fast.loads[i], general.loads[i])) << i;
    for (size_t i = 0; i < fast.averages.size(); ++i) EXPECT_TRUE(same(fast.averages[i], general.averages[i])) << i;
    for (size_t i = 0; i < fast.last.size(); ++i) EXPECT_TRUE(same(fast.last[i], general.last[i])) << i;
    EXPECT_EQ(fast.imgzon, general.imgzon);
    EXPECT_EQ(fast.icrest, general.icrest);
  }
  for (const int u : {46, 51, 52, 53, 54, 55}) rio::close(u);
}

}  // namespace
