// Buoyancy and weight sums and added mass and damping of a member, against
// closed forms: growth rings pi t (D + t), Archimedes for the displaced
// volume, rho pi D^2 / 4 for the added mass of a circular cylinder with
// CM 2; and the BEMASS1 and BEDRAG1 records against golden files.
#include <cmath>

#include "input/hydro_tables.h"
#include "part_fixture.h"

namespace {

using mltest::kPi;
using mltest::PartTest;
using mltest::rangeCard;

class Sums : public PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    vertical(0.0f, 10.0f);
    gMemberNodeTables.DIAM[0] = 1.0f;
  }
  static void constantGrowth(float t, float F) {
    MarineGrowthTable& m = gMarineGrowthTable;
    m.count = 1;
    const float row[7] = {0.0f, 100.0f, t, 0.0f, 1.0f, 0.0f, F};
    for (int c = 1; c <= 7; ++c) m.rows(1, c) = row[c - 1];
  }
};

TEST_F(Sums, ConstantGrowthOnAWetMember) {
  const float t = 0.08f, F = 0.3f;
  constantGrowth(t, F);
  int ierr = 0;
  COBUOY(1.0f, 0.0f, ierr);
  ASSERT_EQ(ierr, 0);
  const BuoyancyTotalsBlock& b = gBuoyancyTotalsBlock;
  const double ring = kPi * t * (1.0 + t) * 10.0;
  EXPECT_NEAR(b.VMGRW, ring, 1e-5);
  EXPECT_NEAR(b.WMGRW, (1 + F) * 1025.0 * 9.81 * ring, 1e-1);
  // Steel, air and displaced volumes of the non-flooded member.
  EXPECT_NEAR(b.VBUO0, 0.7853982 * 10.0, 1e-5);
  EXPECT_NEAR(b.VSTEEL, 0.1 * 10.0, 1e-5);
  EXPECT_NEAR(b.VAIR, (0.7853982 - 0.1) * 10.0, 1e-5);
  EXPECT_NEAR(b.VBUOT, 0.7853982 * 10.0 + ring, 1e-4);
  EXPECT_NEAR(b.MBUO0[2] / b.VBUO0, 5.0, 1e-5);  // centre of buoyancy at mid-length
}

TEST_F(Sums, FloodedMembersAndNegativeDiameters) {
  constantGrowth(0.08f, 0.3f);
  gCurrentMemberState.IFLOO = 1;
  int ierr = 0;
  COBUOY(1.0f, 0.0f, ierr);  // option 7 off: only the steel area displaces
  EXPECT_NEAR(gBuoyancyTotalsBlock.VBUO0, 1.0, 1e-5);
  EXPECT_NEAR(gBuoyancyTotalsBlock.VAIR, 0.0, 1e-6);
  gBuoyancyTotalsBlock = BuoyancyTotalsBlock{};
  gBuoyancyTotalsBlock.ABUONF = 0.7853982f;
  gBuoyancyTotalsBlock.ABUOFL = 0.1f;
  gSpecialOptions.OPT[6] = 1;  // no steel buoyancy, but the growth still counts
  COBUOY(1.0f, 0.0f, ierr);
  EXPECT_EQ(gBuoyancyTotalsBlock.VBUO0, 0.0f);
  EXPECT_EQ(gBuoyancyTotalsBlock.VSTEEL, 0.0f);
  EXPECT_GT(gBuoyancyTotalsBlock.VMGRW, 0.0f);
  gBuoyancyTotalsBlock = BuoyancyTotalsBlock{};
  COBUOY(-1.0f, 0.0f, ierr);  // a negative table diameter: no growth terms
  EXPECT_EQ(gBuoyancyTotalsBlock.VMGRW, 0.0f);
  EXPECT_EQ(gBuoyancyTotalsBlock.WMGRW, 0.0f);
}

TEST_F(Sums, MemberAboveStillWater) {
  vertical(22.0f, 27.0f);
  constantGrowth(0.05f, 0.2f);
  int ierr = 0;
  COBUOY(1.0f, 0.0f, ierr);
  EXPECT_EQ(gBuoyancyTotalsBlock.VBUOT, 0.0f);
  EXPECT_EQ(gBuoyancyTotalsBlock.WMGRW, 0.0f);
  // By its actual growth points: the dry weight of the growth, no volume.
  growth({{22.0f, 27.0f, 0.05f, 0.2f}}, 22.0f, 27.0f);
  COBUOY_NEWMGRW(1.0f, 0.0f, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(gBuoyancyTotalsBlock.VBUOT, 0.0f);
  EXPECT_NEAR(gBuoyancyTotalsBlock.WMGRW, 1.2 * 1025 * 9.81 * kPi * 0.05 * 1.05 * 5.0, 1e-1);
}

TEST_F(Sums, CrossingMemberGetsTheGrowthWeightAboveWaterButNoVolume) {
  vertical(10.0f, 23.0f);
  growth({{10.0f, 23.0f, 0.05f, 0.2f}}, 10.0f, 23.0f);
  int ierr = 0;
  COBUOY_NEWMGRW(1.0f, 0.0f, ierr);
  ASSERT_EQ(ierr, 0);
  const double ring = kPi * 0.05 * 1.05;
  EXPECT_NEAR(gBuoyancyTotalsBlock.VMGRW, ring * 10.0, 1e-5);                   // the wet 10 m only
  EXPECT_NEAR(gBuoyancyTotalsBlock.WMGRW, 1.2 * 1025 * 9.81 * ring * 13.0, 1.0);  // all 13 m
}

// ------------------------------------------------------------ added mass

class AddedMass : public PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    vertical(0.0f, 10.0f);
    gRunControlBlock.IMASS = 1;
    gRunControlBlock.IMASS_MET = 1;  // evenly distributed points
    gMemberRangeTables.nCDIR = 0;
    gCurrentMemberState.ISDIR = 0;
  }
  static int mass() {
    int ierr = 0;
    AMAS84(ierr);
    return ierr;
  }
};

TEST_F(AddedMass, SubmergedCylinderOfCM2) {
  ASSERT_EQ(mass(), 0);
  const StructureTotalsBlock& t = gStructureTotalsBlock;
  const double m = 1025.0 * kPi / 4 * 10.0;  // rho pi D^2 / 4 L
  EXPECT_NEAR(t.AMHYD(1), m, 1e-1);
  EXPECT_NEAR(t.AMHYD(2), m, 1e-1);
  EXPECT_NEAR(t.AMHYD(3), 0.0, 1e-3);
  EXPECT_NEAR(t.AMTOT(1), m, 1e-1);
  EXPECT_EQ(t.AMWAT(1), 0.0f);
}

TEST_F(AddedMass, OptionsAndCoefficients) {
  // A CDIR card with CM 1.5 normal, 0.5 axial, CD 1.0 normal, 0.2 axial.
  rangeCard(gMemberRangeTables.XCDIR, 1, 7, 0, 0);
  const float cdir[6] = {1.0f, 0.2f, 1.0f, 1.5f, 0.5f, 1.5f};
  for (int k = 1; k <= 6; ++k) gMemberRangeTables.XCDIR(1, 5 + k) = cdir[k - 1];
  gMemberRangeTables.nCDIR = 1;
  gCurrentMemberState.ISDIR = 1;
  const double m1 = 1025.0 * kPi / 4;
  ASSERT_EQ(mass(), 0);
  EXPECT_NEAR(gStructureTotalsBlock.AMHYD(1), 0.5 * m1 * 10, 1e-1);
  // Option 2: every inertia coefficient 2.
  reset_block(gStructureTotalsBlock);
  gSpecialOptions.OPT[1] = 1;
  ASSERT_EQ(mass(), 0);
  EXPECT_NEAR(gStructureTotalsBlock.AMHYD(1), m1 * 10, 1e-1);
  gSpecialOptions.OPT[1] = 0;
  // CM below 1: no negative added mass.
  gMemberRangeTables.XCDIR(1, 9) = 0.5f;
  gMemberRangeTables.XCDIR(1, 11) = 0.5f;
  reset_block(gStructureTotalsBlock);
  ASSERT_EQ(mass(), 0);
  EXPECT_EQ(gStructureTotalsBlock.AMHYD(1), 0.0f);
  // IDAMP 1: normal damping only; 2: the axial part too.
  gRunControlBlock.IDAMP = 1;
  reset_block(gStructureTotalsBlock);
  ASSERT_EQ(mass(), 0);
  const double d1 = 1.0 * 1025 * 1.0 / 2 * 10;
  EXPECT_NEAR(gStructureTotalsBlock.DMPTOT(1), d1, 1e-2);
  EXPECT_NEAR(gStructureTotalsBlock.DMPTOT(3), 0.0, 1e-3);
  gRunControlBlock.IDAMP = 2;
  reset_block(gStructureTotalsBlock);
  ASSERT_EQ(mass(), 0);
  EXPECT_NEAR(gStructureTotalsBlock.DMPTOT(3), 0.2 * 1025 * 1.0 / 2 * 10, 1e-2);
}

TEST_F(AddedMass, MassFourAndInternalWater) {
  gCurrentMemberState.IFLOO = 1;
  gRunControlBlock.IMASS = 4;
  ASSERT_EQ(mass(), 0);
  const double water = 1025.0 * (0.7853982 - 0.1) * 10;
  // Internal water in all directions under IMASS 4, the hydrodynamic mass
  // normal to the member only.
  EXPECT_NEAR(gStructureTotalsBlock.AMWAT(3), water, 1e-1);
  EXPECT_NEAR(gStructureTotalsBlock.AMHYD(3), 0.0, 1e-3);
  reset_block(gStructureTotalsBlock);
  gRunControlBlock.IMASS = 1;  // no internal water
  ASSERT_EQ(mass(), 0);
  EXPECT_EQ(gStructureTotalsBlock.AMWAT(1), 0.0f);
}

TEST_F(AddedMass, DryMembersAndNoWater) {
  vertical(21.0f, 25.0f);
  ASSERT_EQ(mass(), 0);
  EXPECT_EQ(gStructureTotalsBlock.AMTOT(1), 0.0f);
  vertical(0.0f, 10.0f);
  DEPTH = 0.0f;  // no water: every member is dry
  ASSERT_EQ(mass(), 0);
  EXPECT_EQ(gStructureTotalsBlock.AMTOT(1), 0.0f);
}

TEST_F(AddedMass, RecordsAgainstGoldenFiles) {
  gRunControlBlock.IDAMP = 2;
  gRunControlBlock.ILFSAV = 1;
  gRunControlBlock.passFlags[1] = 1;
  for (int formatted : {1, 0}) {
    writeLoads(0);
    rio::close(kLoadUnit);
    rio::OpenSpec how;
    how.file = loadFile_;
    how.status = "REPLACE";
    how.form = formatted ? "FORMATTED" : "UNFORMATTED";
    ASSERT_EQ(rio::open(kLoadUnit, how), 0);
    gRunControlBlock.loadFileFormatted = formatted == 1;
    ASSERT_EQ(mass(), 0);
    rio::close(kLoadUnit);
    EXPECT_EQ(haldutest::readFile(loadFile_),
              haldutest::readFile(mltest::fixture(formatted ? "mass_golden.fem" : "mass_golden_u.fem")));
  }
  const auto l = listing();
  ASSERT_GE(l.size(), 5u);
  EXPECT_EQ(l[1], " ADDED MASS CALCULATIONS:");
  EXPECT_EQ(l[2], "        MEMBER        INTERNAL WATER     DIAMETER       CM");
  EXPECT_EQ(l[3], "        ------        --------------     --------       -----");
  EXPECT_EQ(l[4], "             7        WITHOUT               1.000    2.000");
}

TEST_F(AddedMass, ActualGrowthMethodAboveWater) {
  gRunControlBlock.IMASS_MET = 0;
  gRunControlBlock.LOADFS = 1;
  vertical(10.0f, 25.0f);
  growth({{10.0f, 25.0f, 0.05f, 0.2f}}, 10.0f, 25.0f);
  ASSERT_EQ(mass(), 0);
  const double ring = kPi * 0.05 * 1.05 * 1.2 * 1025;  // growth mass per length
  // Growth mass in x and y over all 15 m (normal components), hydrodynamic
  // mass only below still water.
  EXPECT_NEAR(gStructureTotalsBlock.AMMGR(1), ring * 15.0, 1.0);
  EXPECT_NEAR(gStructureTotalsBlock.AMHYD(1), 1025.0 * kPi / 4 * 10.0, 1.0);  // growth not counted for inertia
}

}  // namespace
