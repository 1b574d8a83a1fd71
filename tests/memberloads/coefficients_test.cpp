// Coefficient models: defaults, the priority walk of the sources, the
// tables by diameter, elevation and Reynolds number, the API model against
// its formulas, conductor shielding, and the MacCamy-Fuchs coefficient
// against the closed form.
#include <cmath>

#include "input/hydro_tables.h"
#include "member_fixture.h"
#include "memberloads/member_common.h"

namespace {

using mltest::MemberTest;
using mltest::rangeCard;

class Coefficients : public MemberTest {
 protected:
  bool cdset = false, cmset = false;
  float dinr = 0.0f, ddrg = 0.0f;

  void SetUp() override {
    MemberTest::SetUp();
    members({5});
    member(1, {0, 0, 0}, {0, 0, 10}, 1.2f);
    gRunControlBlock.LOADFS = 1;
    DEPTH = 20.0f;
  }
  int chyd(float z = 5.0f) {
    const float p[3] = {0, 0, z};
    int ierr = 0;
    CHYD84(p, cdset, cmset, dinr, ddrg, ierr);
    return ierr;
  }
  static void expectCoefficients(std::array<float, 3> cd, std::array<float, 3> cm) {
    for (int k = 1; k <= 3; ++k) {
      EXPECT_FLOAT_EQ(gCurrentMemberState.CD(k), cd[k - 1]) << "CD" << k;
      EXPECT_FLOAT_EQ(gCurrentMemberState.CM(k), cm[k - 1]) << "CM" << k;
    }
  }
  // A linear wave of height 4 m and length 80 m in 20 m of water.
  static void linearWave() {
    WaveTable& w = gWaveTable;
    const float L = 80.0f, k = 6.2831855f / L;
    w.WACO(1, 1) = L;
    w.WACO(1, 2) = std::sqrt(9.81f * k * std::tanh(k * 20.0f));
    w.WACO(1, 3) = k;
    w.WACO(1, 4) = 2.0f;
    w.WACO(1, 5) = std::sinh(k * 20.0f);
    w.WAVE(1, 1) = 1.0f;
    MemberLoopControl& l = gMemberLoopControl;
    l.IW = 1;
    l.IWTHE = 1;
    l.IWFLG = 1;
    CurrentMemberState& s = gCurrentMemberState;
    s.H = 4.0f;
    s.T = 6.2831855f / w.WACO(1, 2);
    s.CBETA = 1.0f;
    s.SBETA = 0.0f;
    s.ROTM = {};
    s.ROTM(1, 1) = 1.0f;  // vertical member: axis 2 along z
    s.ROTM(2, 3) = 1.0f;
    s.ROTM(3, 2) = -1.0f;
  }
};

TEST_F(Coefficients, DefaultsWithoutAnySource) {
  ASSERT_EQ(chyd(), 0);
  expectCoefficients({0.7f, 0.0f, 0.7f}, {2.0f, 0.0f, 2.0f});
  EXPECT_FALSE(cdset);
  EXPECT_FALSE(cmset);
  EXPECT_FLOAT_EQ(dinr, 1.2f);
  EXPECT_FLOAT_EQ(ddrg, 1.2f);
  gRunControlBlock.IMASS = 1;  // added-mass pass
  ASSERT_EQ(chyd(), 0);
  expectCoefficients({0.7f, 0.0f, 0.7f}, {2.0f, 2.0f, 2.0f});
}

TEST_F(Coefficients, GrowthWidensTheDiameters) {
  gCurrentMemberState.HMGRW = 0.05f;
  ASSERT_EQ(chyd(), 0);
  EXPECT_FLOAT_EQ(ddrg, 1.3f);
  EXPECT_FLOAT_EQ(dinr, 1.2f);  // growth does not count for inertia here
  gMemberLoopControl.IMGZON = 1;
  ASSERT_EQ(chyd(), 0);
  EXPECT_FLOAT_EQ(dinr, 1.3f);
}

TEST_F(Coefficients, SourcesWinInPriorityOrder) {
  MemberRangeTables& t = gMemberRangeTables;
  // SPEC: CDN 1.1, CDL 0.3, CMN 1.9, CML not given, no CGWD reference.
  rangeCard(t.XSPEC, 1, 5, 0, 0);
  t.XSPEC(1, 6) = -1.0f;
  t.XSPEC(1, 7) = 1.1f;
  t.XSPEC(1, 8) = 0.3f;
  t.XSPEC(1, 9) = 1.9f;
  t.XSPEC(1, 10) = -1.0f;
  gCurrentMemberState.ISPEC = 1;
  // CDIR: CD1 1.5, CD2 not given, CM3 2.2.
  rangeCard(t.XCDIR, 1, 5, 0, 0);
  const float cdir[6] = {1.5f, -1.0f, -1.0f, -1.0f, -1.0f, 2.2f};
  for (int k = 1; k <= 6; ++k) t.XCDIR(1, 5 + k) = cdir[k - 1];
  gCurrentMemberState.ISDIR = 1;
  // Concept data: CD2 0.05 and CM2 1.0 (lowest priority).
  gConceptHydroData.given[1] = 1;
  gConceptHydroData.value[1] = 0.05f;
  gConceptHydroData.given[4] = 1;
  gConceptHydroData.value[4] = 1.0f;

  ASSERT_EQ(chyd(), 0);
  // CDIR over SPEC over FEM; the CDIR card's CD2 of -1 keeps SPEC's axial drag.
  expectCoefficients({1.5f, 0.3f, 1.1f}, {1.9f, 1.0f, 2.2f});
  EXPECT_EQ(rtrim(gCoefficientSource.name.view()), "CDIR");
  EXPECT_TRUE(cdset);
  EXPECT_TRUE(cmset);

  // A CPRI card moves SPEC to the highest priority.
  gCoefficientTables.CPRI[0] = "SPEC";
  gCardCountBlock.nCPRI = 1;
  ASSERT_EQ(chyd(), 0);
  expectCoefficients({1.1f, 0.3f, 1.1f}, {1.9f, 1.0f, 1.9f});
  EXPECT_EQ(rtrim(gCoefficientSource.name.view()), "SPEC");
}

TEST_F(Coefficients, SpecDiameterAndWaveDirectionRows) {
  MemberRangeTables& t = gMemberRangeTables;
  rangeCard(t.XSPEC, 1, 5, 0, 0);
  for (int c = 6; c <= 10; ++c) t.XSPEC(1, c) = -1.0f;
  t.XSPEC(1, 6) = 2.5f;   // a new diameter
  t.XSPEC(1, 11) = 7.0f;  // CGWD index 7
  gCurrentMemberState.ISPEC = 1;
  ASSERT_TRUE(allocate_cgwd_tables());
  CgwdTables& g = gCgwdTables;
  gCardCountBlock.nCGWDGroups = 1;
  g.cgwd(1, 1) = 7.0f;
  g.cgwd(1, 2) = 1.0f;
  g.cgwd(1, 3) = 2.0f;
  const float rows[2][9] = {{7, 0.9f, 0.1f, 0.8f, 1.7f, 0.2f, 1.6f, 30.0f, 0.0f},
                            {7, 1.2f, 0.0f, 1.1f, 1.5f, 0.0f, 1.4f, 0.0f, 2.0f}};
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 9; ++c) g.cdcm(r, c) = rows[r - 1][c - 1];
  gSeaStateTable.SEAST(1, 8) = 30.0f;
  gSeaStateTable.SEAST(2, 8) = 45.0f;
  gMemberLoopControl.ISEA = 1;  // by direction: the first row
  ASSERT_EQ(chyd(), 0);
  EXPECT_FLOAT_EQ(gCurrentMemberState.DIA, 2.5f);
  expectCoefficients({0.9f, 0.1f, 0.8f}, {1.7f, 0.2f, 1.6f});
  EXPECT_EQ(rtrim(gCoefficientSource.name.view()), "CDIR");
  gMemberLoopControl.ISEA = 2;  // by sea-state number: the second row
  ASSERT_EQ(chyd(), 0);
  expectCoefficients({1.2f, 0.0f, 1.1f}, {1.5f, 0.0f, 1.4f});
  gMemberLoopControl.ISEA = 3;  // no row: SPEC values, of which none is given: defaults
  gSeaStateTable.SEAST(3, 8) = 10.0f;
  ASSERT_EQ(chyd(), 0);
  expectCoefficients({0.7f, 0.0f, 0.7f}, {2.0f, 0.0f, 2.0f});
  release_cgwd_tables();
}

TEST_F(Coefficients, TablesByDiameterAndByElevation) {
  CoefficientTables& t = gCoefficientTables;
  // One CDIA card whose second diameter is 0: a single breakpoint.
  t.nCDIA = 1;
  t.CDIA(1, 1) = 1.0f;
  t.CDIA(1, 2) = 0.9f;
  t.CDIA(1, 3) = 1.8f;
  ASSERT_EQ(chyd(), 0);
  EXPECT_FLOAT_EQ(gCurrentMemberState.CD(1), 0.9f);
  EXPECT_FLOAT_EQ(gCurrentMemberState.CM(3), 1.8f);
  EXPECT_EQ(gCurrentMemberState.CD(2), 0.0f);  // tables present: no defaults
  // Two breakpoints: linear between them.
  t.CDIA(2, 1) = 2.0f;
  t.CDIA(2, 2) = 0.5f;
  t.CDIA(2, 3) = 1.4f;
  ASSERT_EQ(chyd(), 0);
  EXPECT_FLOAT_EQ(gCurrentMemberState.CD(1), 0.9f - 0.2f * 0.4f);

  // COEF rows 0-10 and 10-20 above the sea bed.
  t.nCDIA = 0;
  t.nCOEF = 2;
  const float coef[2][5] = {{0, 10, 0.65f, 0.02f, 1.6f}, {10, 20, 1.05f, 0.03f, 1.2f}};
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 5; ++c) t.COEF(r, c) = coef[r - 1][c - 1];
  ASSERT_EQ(chyd(-1.0e-4f), 0);  // a little below the lowest row, within the tolerance (2e-4)
  expectCoefficients({0.65f, 0.02f, 0.65f}, {1.6f, 0.0f, 1.6f});
  ASSERT_EQ(chyd(10.0f), 0);
  EXPECT_FLOAT_EQ(gCurrentMemberState.CD(1), 0.65f);  // the first matching row
  EXPECT_EQ(chyd(20.01f), -1);
  const auto l = listing();
  // HDPT84's lines, then the error return of CHYD84.
  ASSERT_EQ(l.size(), 10u);
  EXPECT_EQ(l[1], " *** ERROR RETURN FROM HDPT84");
  EXPECT_EQ(l[3], "     NO HYDRODYAMIC COEEFICIENTS DEFINED AT THIS ELEVATION,  Z =    20.01    ");
  EXPECT_EQ(l[4], "     THE HYDRODYNAMIC COEFFICIENTS MUST BE DEFINED IN THE RANGE:");
  EXPECT_EQ(l[6], "     *  TO (OR ABOVE) THE HIGHEST WAVE CREST ELEVATION");
  EXPECT_EQ(l[8], " *** ERROR RETURN FROM CHYD84");
}

// CDFN rows by diameter: a fouled member (growth or roughness) reads the
// first four columns, a clean one the last four; drag at the drag diameter,
// inertia at the inertia diameter, each interpolated linearly between the
// breakpoints and held at the end rows outside them.
TEST_F(Coefficients, FunctionsOfDiameterForFouledAndCleanMembers) {
  CoefficientTables& t = gCoefficientTables;
  //                     D     CDNF  CDLF  CMNF  CMLF  CDNNF CDLNF CMNNF CMLNF
  const float rows[3][9] = {{1.0f, 1.0f, 0.1f, 2.0f, 0.4f, 0.6f, 0.02f, 1.6f, 0.2f},
                            {2.0f, 0.8f, 0.3f, 1.5f, 0.2f, 1.1f, 0.06f, 1.2f, 0.0f},
                            {4.0f, 0.6f, 0.5f, 1.3f, 0.1f, 0.9f, 0.10f, 1.0f, 0.5f}};
  t.nCDFN = 3;
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 9; ++c) t.CDFN(r, c) = rows[r - 1][c - 1];
  CurrentMemberState& s = gCurrentMemberState;
  struct Case {
    float dia, growth, roughness;
    int zone;                  // IMGZON: growth counts for inertia
    std::array<float, 3> cd, cm;
  };
  const Case cases[] = {
      // Clean, D 1.2: 0.2 of the way from row 1 to row 2.
      {1.2f, 0.0f, 0.0f, 0, {0.7f, 0.028f, 0.7f}, {1.52f, 0.16f, 1.52f}},
      // Growth 0.4: drag at 2.0 (row 2 exactly), inertia at 1.2 (no zone).
      {1.2f, 0.4f, 0.0f, 0, {0.8f, 0.3f, 0.8f}, {1.9f, 0.36f, 1.9f}},
      // The same growth counted for inertia too: both at 2.0.
      {1.2f, 0.4f, 0.0f, 1, {0.8f, 0.3f, 0.8f}, {1.5f, 0.2f, 1.5f}},
      // Roughness alone makes the member fouled; D 3.0 halfway to row 3.
      {3.0f, 0.0f, 0.001f, 0, {0.7f, 0.4f, 0.7f}, {1.4f, 0.15f, 1.4f}},
      // Below the first and above the last breakpoint: the end rows.
      {0.5f, 0.0f, 0.0f, 0, {0.6f, 0.02f, 0.6f}, {1.6f, 0.2f, 1.6f}},
      {5.0f, 0.0f, 0.0f, 0, {0.9f, 0.1f, 0.9f}, {1.0f, 0.5f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "D " << c.dia << " growth " << c.growth << " roughness " << c.roughness
                                    << " zone " << c.zone);
    s.DIA = c.dia;
    s.HMGRW = c.growth;
    s.HROUGH = c.roughness;
    gMemberLoopControl.IMGZON = c.zone;
    ASSERT_EQ(chyd(), 0);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_NEAR(s.CD(k), c.cd[k - 1], 1e-6f) << "CD" << k;
      EXPECT_NEAR(s.CM(k), c.cm[k - 1], 1e-6f) << "CM" << k;
    }
    EXPECT_FALSE(cdset);  // a function of diameter marks nothing
  }
}

TEST_F(Coefficients, ReynoldsTableAtRestGivesZeros) {
  CoefficientTables& t = gCoefficientTables;
  for (CoefficientFunctionTable* f : {&t.drag, &t.inertia}) {
    f->count = 1;
    f->kind = 1;
    f->T[0] = 1.0f;
    f->T[1] = 2.0f;
    f->T[6] = 0.0f;
    f->T[11] = 1.0e5f;  // point 1: Re 1e5, coefficient 1.2
    f->T[16] = 1.2f;
    f->T[21] = 1.0e6f;  // point 2: Re 1e6, coefficient 0.6
    f->T[26] = 0.6f;
  }
  gMemberLoopControl.IWTHE = 9;  // calm sea, no current: VN = 0
  ASSERT_EQ(chyd(), 0);
  EXPECT_EQ(gCurrentMemberState.CD(1), 0.0f);
  EXPECT_EQ(gCurrentMemberState.CD(3), 0.0f);
  EXPECT_EQ(gCurrentMemberState.CM(1), 0.0f);
  EXPECT_EQ(gCurrentMemberState.CM(3), 0.0f);
  // A current of 0.5 m/s across the member: Re = 0.5 x 1.2 / 1.19e-6.
  gMemberGeometryBlock.CVEL(1) = 0.5f;
  ASSERT_EQ(chyd(), 0);
  const float re = 0.5f * 1.2f / 1.19e-6f;
  EXPECT_NEAR(gCurrentMemberState.CD(1), 1.2f - 0.6f * (re - 1e5f) / 9e5f, 1e-5);
  EXPECT_NEAR(gMemberGeometryBlock.RNCD, re, re * 1e-6);
}

// API RP 2A-WSD current-wave model, the formulas written out here.
TEST(ApiModel, AgainstItsFormulas) {
  const double pi = 3.14159265358979323846;
  // Pipe, relative roughness 1e-3: a = log10(1e-3) + 6 = 3, CDS = 0.79 + 0.3 (3 - 2.699).
  const double cds0 = 0.79 + 0.3 * (3.0 - 2.699);
  EXPECT_NEAR(APCD84(1.0e-3), cds0, 1e-12);
  EXPECT_EQ(APCD84(1.0e-7), 0.6);
  EXPECT_EQ(APCD84(1.0), 1.1);
  double cds[2], cm0[2], kc = 0, rw[2], dd[2], di[2], cd[2], cm[2];
  // Current 0.3 along a wave of velocity amplitude 1.5 (r = 0.2), 0.1 across
  // it, crest half duration 4 s, D = 1 m, the member within 15 degrees.
  CPIP84(1.0e-3, "GPIPE", 0.3, 0.1, 5.0, 15.0, 1.5, 4.0, 1.0, cds, cm0, kc, rw, dd, di, cd, cm);
  const double r = 0.2, kc0 = 2 * 1.5 * 4.0 / 1.0;
  const double theta = std::atan2(std::sqrt(1 - r * r), -r);
  const double KC = kc0 * (1 + r) * 2 * theta / pi;
  EXPECT_NEAR(kc, KC, 1e-9);
  const double q = KC / cds0;  // between 10 and 20
  ASSERT_TRUE(q >= 10 && q < 20);
  const double W = 1.5 - 0.024 * (q - 10);
  const double B = 0.1 * 4.0 / (cds0 * 1.0);  // below 0.5: normal-current factor 1
  ASSERT_LT(B, 0.5);
  const double RW = 1 + (W - 1) * (1 - 2.5 * r) * 1.0;
  EXPECT_NEAR(rw[0], RW, 1e-9);
  EXPECT_NEAR(cd[0], RW * cds0, 1e-9);
  const double cms = std::max(2.0 - 0.044 * (KC - 3), 1.6 - 0.9 * (cds0 - 0.66));
  EXPECT_NEAR(cm[1], 2.0 * cms / 2.0, 1e-9);
  EXPECT_EQ(cm0[0], 2.0);
  EXPECT_EQ(dd[0], 1.0);

  // Current as fast as the wave: KC 100 and no wake amplification.
  CPIP84(1.0e-3, "GPIPE", 1.5, 0.1, 5.0, 15.0, 1.5, 4.0, 1.0, cds, cm0, kc, rw, dd, di, cd, cm);
  EXPECT_EQ(kc, 100.0);
  EXPECT_EQ(rw[0], 1.0);
  EXPECT_NEAR(cd[1], cds0, 1e-12);
  EXPECT_NEAR(cm[0], 1.6 - 0.9 * (cds0 - 0.66), 1e-12);

  // Another section, outside the angle: the plain defaults.
  CPIP84(1.0e-3, "GBOX", 0.3, 0.1, 40.0, 15.0, 1.5, 4.0, 1.0, cds, cm0, kc, rw, dd, di, cd, cm);
  EXPECT_EQ(kc, 0.0);
  EXPECT_EQ(cd[0], 0.6);
  EXPECT_EQ(cm[0], 2.0);

  // Wake base curve below KC 12 and the current factor branches.
  const double w12 = 1.5 - 0.024 * (12 / 0.7 - 10);
  EXPECT_NEAR(APWB84(5.0, 0.7), w12 + 0.1 * (5 - 12), 1e-12);
  EXPECT_NEAR(APWB84(1.0, 0.7), w12 - 1, 1e-12);
  EXPECT_NEAR(APWB84(0.5, 0.7), w12 - 1 - 2 * (0.5 - 0.75), 1e-12);
  EXPECT_NEAR(APWB84(30.0, 0.6), 1.1 - 0.003 * (50 - 40), 1e-12);  // q = 50
  EXPECT_EQ(APRW84(10.0, 0.7, 0.5, 0.0, 4.0, 1.0), 1.0);             // r above 0.4: factor 0
  EXPECT_EQ(APRW84(10.0, 0.7, 0.0, 5.0, 4.0, 1.0), 1.0);             // B above 4
}

TEST_F(Coefficients, ApiModelThroughTheCoefficientWalk) {
  gRunControlBlock.apiGiven = 1;
  gRunControlBlock.apiWakeAngle = 15.0f;
  gMemberNodeTables.SECTYP[0] = "GPIPE";
  gMemberLoopControl.IWTHE = 9;  // no wave: U0 = 0, so r is taken as 10
  gWaveTable.crestDuration(1) = 4.0f;
  gMemberLoopControl.IW = 1;
  gCurrentMemberState.ICREST = 1;
  ASSERT_EQ(chyd(), 0);
  EXPECT_FLOAT_EQ(gMemberLoadWorkBlock.KC, 100.0f);
  EXPECT_FLOAT_EQ(gCurrentMemberState.CD(1), 0.6f);
  EXPECT_EQ(gCurrentMemberState.CD(2), 0.0f);
  EXPECT_FLOAT_EQ(gCurrentMemberState.CM(1), 1.6f - 0.9f * (0.6f - 0.66f));
  EXPECT_EQ(rtrim(gCoefficientSource.name.view()), "API");
  gRunControlBlock.IMASS = 1;  // added-mass pass: CM 2 in all directions
  ASSERT_EQ(chyd(), 0);
  expectCoefficients({gCurrentMemberState.CD(1), 0.0f, gCurrentMemberState.CD(3)}, {2.0f, 2.0f, 2.0f});
}

TEST_F(Coefficients, ConductorShielding) {
  linearWave();
  const float p[3] = {0, 0, 15};
  float u0 = 0.0f;
  int ierr = 0;
  WUM084(p, u0, ierr);
  const float T = gCurrentMemberState.T;
  MemberRangeTables& t = gMemberRangeTables;
  // Spacing 5 D across x: factor 1; along y a spacing where X lies between
  // 0.5 and 2.5.
  const float sy = u0 * T / (6.2831855f * 1.5f);  // X = 1.5
  t.XCOND(1, 9) = 5.0f * 1.2f + 0.1f;
  t.XCOND(1, 10) = sy;
  gCurrentMemberState.CD(1) = 1.0f;
  gCurrentMemberState.CM(1) = 2.0f;
  gMemberLoadWorkBlock.BETA = 0.0f;  // waves along x: the x spacing alone
  CSHF84(1, p, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(gCurrentMemberState.CD(1), 1.0f);
  gMemberLoadWorkBlock.BETA = 1.5707964f;  // along y: f2 = 1 + 0.5 (X - 0.5)(Q - 1)
  CSHF84(1, p, ierr);
  const float Q = sy / (4.0f * 1.2f);
  const float f2 = sy / 1.2f > 4.0f ? 1.0f : 1.0f + 0.5f * (1.5f - 0.5f) * (Q - 1.0f);
  const float c = std::cos(1.5707964f);
  const float F = std::sqrt(f2 * f2 / (1 - c * c * (1 - f2 * f2)));
  EXPECT_NEAR(gCurrentMemberState.CM(1), 2.0f * F, 1e-4);
  t.XCOND(1, 10) = 0.0f;
  ierr = 0;
  CSHF84(1, p, ierr);
  EXPECT_EQ(ierr, -1);
}

// MacCamy and Fuchs (1954): CM = 4 / (pi (ka)^2 sqrt(J1'(ka)^2 + Y1'(ka)^2));
// the values were computed here in double precision from the Bessel series.
TEST(MacCamyFuchs, AgainstTheClosedForm) {
  const float ka[4] = {0.05f, 0.2f, 1.0f, 2.0f};
  const float expected[4] = {2.00654f, 2.04756f, 1.37162f, 0.56083f};
  for (int i = 0; i < 4; ++i) {
    const float k = 0.1f, D = 2.0f * ka[i] / k;
    float c = 0.0f, c2 = 0.0f;
    int ierr = 9;
    MCFF84(1, &k, 1, &D, &c, 0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(c, expected[i], 2e-4 * expected[i]) << ka[i];
    MCFF84(1, &k, 1, &D, &c2, 1, ierr);
    EXPECT_FLOAT_EQ(c2, c * c);
  }
  // Several wave numbers and diameters: CMF(j, i) for K(j), D(i).
  const float K[2] = {0.1f, 0.2f}, D[2] = {1.0f, 20.0f};
  float cmf[4];
  int ierr = 0;
  MCFF84(2, K, 2, D, cmf, 0, ierr);
  EXPECT_NEAR(cmf[3], 0.56083f, 2e-4);  // k 0.2, D 20: ka 2
  EXPECT_GT(cmf[0], 2.0f);              // ka 0.05
}

TEST_F(Coefficients, MacCamyFuchsQualification) {
  gCoefficientTables.mfDiameterLimit = 3.0f;
  int lmf = 0;
  MCFT84(1, 3.0f, 1.5707964f, lmf);  // vertical, exactly at the limit
  EXPECT_EQ(lmf, -1);
  MCFT84(1, 2.99f, 1.5707964f, lmf);
  EXPECT_EQ(lmf, 0);
  MCFT84(1, 5.0f, 1.5707964f - 0.2617994f, lmf);  // 15 degrees from vertical
  EXPECT_EQ(lmf, 0);
  MCFT84(1, 5.0f, 1.5707964f - 0.1396263f, lmf);  // 8 degrees
  EXPECT_EQ(lmf, -1);
  MCFT84(0, 5.0f, 1.5707964f, lmf);
  EXPECT_EQ(lmf, 0);
  // In a load pass of a linear wave the point's CM becomes the coefficient.
  linearWave();
  MacCamyFuchsSwitch = -1;
  ASSERT_EQ(chyd(), 0);
  const float k = 6.2831855f / 80.0f, D = 1.2f;
  float c = 0.0f;
  int ierr = 0;
  MCFF84(1, &k, 1, &D, &c, 0, ierr);
  EXPECT_FLOAT_EQ(gCurrentMemberState.CM(1), c);
  EXPECT_FLOAT_EQ(gCurrentMemberState.CM(3), c);
}

TEST_F(Coefficients, DefaultFlagOnlyAtTheLastSegmentAndStep) {
  MemberLoopControl& l = gMemberLoopControl;
  l.NSEG = 4;
  l.NSTEP = 3;
  gDefaultCoefficientFlag = 1;
  for (int step = 1; step <= 3; ++step)
    for (int seg = 1; seg <= 4; ++seg) {
      l.ISTEP = step;
      l.ISEG = seg;
      ASSERT_EQ(chyd(), 0);
      EXPECT_EQ(gDefaultCoefficientFlag, step == 3 && seg == 4 ? -1 : 1) << step << " " << seg;
    }
}

}  // namespace
