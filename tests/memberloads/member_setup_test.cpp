// Member set-up: flags from the member-range cards, the sea-bed and
// above-wave rules, concept data from a small model file, and the member
// axes against hand-computed matrices.
#include <array>
#include <cmath>
#include <cstring>

#include "member_fixture.h"

namespace {

using mltest::MemberTest;
using mltest::rangeCard;

constexpr float kPi = 3.14159265f;

class MemberFlags : public MemberTest {
 protected:
  void SetUp() override {
    MemberTest::SetUp();
    // Elements 1..4 carry user numbers 3, 5, 7, 9; the member is element 3
    // (user number 7), well inside the water.
    members({3, 5, 7, 9});
    member(3, {0, 0, 5}, {0, 0, 15}, 1.0f);
    DEPTH = 20.0f;
    gWaveTable.CRSTMX = 2.0f;
  }
  int flags() {
    int status = 0;
    MFLG84(status);
    return status;
  }
};

TEST_F(MemberFlags, RangeCardsOfEveryKind) {
  MemberRangeTables& t = gMemberRangeTables;
  CardCountBlock& k = gCardCountBlock;
  // ELIM 1..5 step 2 misses 7; FLOO with last member 0 is member 7 alone.
  rangeCard(t.XELIM, 1, 1, 5, 2);
  k.nELIM = 1;
  rangeCard(t.XFLOO, 1, 7, 0, 0);
  k.nFLOO = 1;
  // SPEC: a card of another type, then two cards that take the member.
  rangeCard(t.XSPEC, 1, 1, 9, 1, 2);
  rangeCard(t.XSPEC, 2, 3, 9, 4);
  rangeCard(t.XSPEC, 3, 7, 7, 1);
  k.nSPEC = 3;
  // CDIR with a negative step never takes a member (-2 reads as -1.9,
  // truncated to -1; -1 itself would read as 0, that is 1); the second card
  // with step 0 does.
  rangeCard(t.XCDIR, 1, 1, 9, -2);
  rangeCard(t.XCDIR, 2, 5, 9, 0);
  t.nCDIR = 2;
  // COND keeps its range in columns 3 to 7.
  rangeCard(t.XCOND, 1, 7, 9, 2, 1, 1, 3);
  k.nCOND = 1;
  rangeCard(t.XCDWN, 1, 1, 7, 3);
  k.nCDWN = 1;
  rangeCard(t.XMEMG, 1, 7, 0, 0);
  t.XMEMG(1, 6) = 2.6f;
  k.nMEMG = 1;
  rangeCard(t.XMEMS, 1, 1, 9, 1, 1, 2);  // another occurrence
  rangeCard(t.XMEMS, 2, 1, 9, 1);
  t.XMEMS(1, 6) = 9.0f;
  t.XMEMS(2, 6) = 3.4f;
  k.nMEMS = 2;
  rangeCard(t.XBUOA, 1, 7, 0, 0);
  k.nBUOA = 1;
  // OVLP: member, partner, type, occurrence.
  gGeometryTables.OVLP(1, 1) = 7.0f;
  gGeometryTables.OVLP(1, 2) = 12.0f;
  gGeometryTables.OVLP(1, 3) = 1.0f;
  gGeometryTables.OVLP(1, 4) = 1.0f;
  k.nOVLP = 1;

  ASSERT_EQ(flags(), 0);
  const CurrentMemberState& s = gCurrentMemberState;
  const MemberLoopControl& l = gMemberLoopControl;
  EXPECT_EQ(s.NOLOAD, 0);
  EXPECT_TRUE(LMSEL);
  EXPECT_EQ(s.IFLOO, 1);
  EXPECT_EQ(s.ISPEC, 2);  // the first card that takes it
  EXPECT_EQ(s.ISDIR, 2);
  EXPECT_EQ(s.ICOND, 1);
  EXPECT_EQ(s.ICDWN, 1);
  EXPECT_EQ(l.IMEMGR, 3);  // 2.6 rounded
  EXPECT_EQ(s.IMEMSG, 3);  // 3.4 rounded, from the card of this occurrence
  EXPECT_EQ(s.IBUOA, 1);
  EXPECT_EQ(l.IOVLP, 12);
  EXPECT_EQ(s.ISBED, 0);
}

TEST_F(MemberFlags, NoCardsLeaveTheDefaults) {
  gMemberLoopControl.IOVLP = 5;  // from an earlier member
  gCurrentMemberState.ISPEC = 4;
  gCardCountBlock.nMPRT = 2;
  ASSERT_EQ(flags(), 0);
  EXPECT_EQ(gMemberLoopControl.IOVLP, -1);
  EXPECT_EQ(gCurrentMemberState.ISPEC, 0);
  EXPECT_EQ(gMemberLoopControl.IMPRT(1), -1);
  EXPECT_EQ(gMemberLoopControl.IMPRT(2), -1);
}

TEST_F(MemberFlags, EliminatedByTheFirstElimCard) {
  rangeCard(gMemberRangeTables.XELIM, 1, 3, 7, 2);
  rangeCard(gMemberRangeTables.XELIM, 2, 100, 1, 1);  // would fail if it were looked at
  gCardCountBlock.nELIM = 2;
  ASSERT_EQ(flags(), 0);
  EXPECT_EQ(gCurrentMemberState.NOLOAD, 1);
  EXPECT_FALSE(LMSEL);
}

TEST_F(MemberFlags, PrintRequestsExamineEveryCard) {
  MemberRangeTables& t = gMemberRangeTables;
  rangeCard(t.XMPRT, 1, 1, 5, 1);
  rangeCard(t.XMPRT, 2, 7, 0, 0);
  rangeCard(t.XMPRT, 3, 9, 9, 1);
  for (int n = 1; n <= 3; ++n) {
    t.XMPRT(n, 6) = 40.0f + n + 0.95f;
    t.XMPRT(n, 7) = 5.7f;
  }
  gCardCountBlock.nMPRT = 3;
  ASSERT_EQ(flags(), 0);
  const MemberLoopControl& l = gMemberLoopControl;
  EXPECT_EQ(l.IMPRT(1), -1);
  EXPECT_EQ(l.IMPRT(2), 43);  // 42.95 + 0.1 truncated
  EXPECT_EQ(l.IMPRT(3), -1);
  EXPECT_EQ(l.IMPRT2(2), -1);

  gPrintControlBlock.perDepthNumbering = 1;
  ASSERT_EQ(flags(), 0);
  EXPECT_EQ(l.IMPRT(2), 42);  // truncated without the tenth
  EXPECT_EQ(l.IMPRT2(2), 5);
  EXPECT_EQ(l.IMPRT(1), -1);
  EXPECT_EQ(l.IMPRT2(1), -1);
}

// MFLG84 clears only the entries a member before it set; every entry must
// still read as after a clear of all three arrays.
TEST_F(MemberFlags, PrintRequestsOfTheMemberBeforeAreCleared) {
  const MemberLoopControl& l = gMemberLoopControl;
  auto allClear = [&](int except) {
    for (int k = 1; k <= kPrintRequestCards; ++k) {
      if (k == except) continue;
      if (l.IMPRT(k) != -1 || l.IMPRT2(k) != -1 || l.IMPRTK(k) != 0) return k;
    }
    return 0;
  };
  // The fixture's fresh block holds zeros: the first member clears every
  // entry.
  ASSERT_EQ(l.IMPRT(kPrintRequestCards), 0);
  ASSERT_EQ(flags(), 0);
  EXPECT_EQ(allClear(0), 0);

  MemberRangeTables& t = gMemberRangeTables;
  gPrintControlBlock.perDepthNumbering = 1;
  for (int n = 1; n <= 5; ++n) {
    rangeCard(t.XMPRT, n, 1, 5, 1);  // takes elements 1, 3, 5: not member 7
    t.XMPRT(n, 6) = 10.0f * n;
    t.XMPRT(n, 7) = 2.0f;
  }
  rangeCard(t.XMPRT, 4, 7, 0, 0);
  gCardCountBlock.nMPRT = 5;
  ASSERT_EQ(flags(), 0);
  EXPECT_EQ(l.IMPRT(4), 40);
  EXPECT_EQ(l.IMPRT2(4), 2);
  EXPECT_EQ(l.IMPRTK(4), 1);
  EXPECT_EQ(allClear(4), 0);

  // The next member is taken by no card; a value a reader left in a card's
  // entry goes too.
  rangeCard(t.XMPRT, 4, 1, 5, 1);
  t.XMPRT(4, 6) = 40.0f;
  gMemberLoopControl.IMPRT(2) = 7;
  ASSERT_EQ(flags(), 0);
  EXPECT_EQ(allClear(0), 0);
}

TEST_F(MemberFlags, WrongRangesFailWithTheirLines) {
  struct Case {
    float first, last;
    int status;
    const char* line;
  } const cases[] = {
      {9, 5, -1, "     WRONG MEMBER RANGE SPECIFICATION ON THE    1 CARD OF TYPE *CDIR  *"},
      {1, 21, -2, "     2ND MEMBER NUMBER GREATER THAN LARGEST USER DEFINED MEMBER NUMBER =          9 FOR THIS SUPERELEMENT"},
  };
  for (const Case& c : cases) {
    SetUp();
    rangeCard(gMemberRangeTables.XCDIR, 1, c.first, c.last, 1);
    rangeCard(gMemberRangeTables.XCDIR, 2, 7, 0, 0);
    gMemberRangeTables.nCDIR = 2;
    rangeCard(gMemberRangeTables.XMEMS, 1, 7, 0, 0);  // after the failing kind: not looked at
    gMemberRangeTables.XMEMS(1, 6) = 4.0f;
    gCardCountBlock.nMEMS = 1;
    EXPECT_EQ(flags(), c.status);
    EXPECT_EQ(gCurrentMemberState.IMEMSG, 0);
    const auto l = listing();
    ASSERT_GE(l.size(), 4u);
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[1], " *** ERROR RETURN FROM MFLG84");
    EXPECT_EQ(l[2], c.status == -1 ? "     ERROR FLAG =    -1" : "     ERROR FLAG =    -2");
    EXPECT_EQ(l.back(), c.line);
    TearDown();
  }
  SetUp();
}

TEST_F(MemberFlags, SetCardsAskTheModelFile) {
  useModel(mltest::fixture("member_model.fem"));
  MemberRangeTables& t = gMemberRangeTables;
  rangeCard(t.XFLOO, 1, 0, 0, 0);
  t.flooSets(1) = "BRACES";
  gCardCountBlock.nFLOO = 1;
  member(5, {0, 0, 5}, {0, 0, 15}, 1.0f);  // element 5 is in BRACES
  ASSERT_EQ(flags(), 0);
  EXPECT_EQ(gCurrentMemberState.IFLOO, 1);
  member(4, {0, 0, 5}, {0, 0, 15}, 1.0f);
  ASSERT_EQ(flags(), 0);
  EXPECT_EQ(gCurrentMemberState.IFLOO, 0);

  t.flooSets(1) = "NOSUCH";
  EXPECT_EQ(flags(), -4);
  const auto l = listing();
  EXPECT_EQ(l.back(), "     SETNAME NOSUCH   IS NOT DEFINED ON INPUT INTERFACE FILE AS A SET OF ELEMENTS");
}

TEST_F(MemberFlags, SeaBedAndAboveTheWaves) {
  struct Case {
    float z1, z2;
    int loadfs, opt12;
    int noload, isbed;
    bool lmsel;
  } const cases[] = {
      {0.0f, 0.0f, 1, 0, 1, 0, false},       // on the sea bed: unloaded
      {0.0f, 0.0f, 1, 1, 0, 1, true},        // option 12: loaded on the sea bed
      {-0.005f, 0.0f, 1, 1, 0, 1, true},     // inside the 0.01 m band
      {-0.02f, -0.02f, 1, 1, 1, 0, false},   // 0.02 m below: outside the band
      {0.0f, 0.0f, 3, 1, 1, 0, false},       // option 12 serves deterministic runs only
      {22.5f, 30.0f, 1, 0, 1, 0, true},      // above the highest crest (20 + 2)
      {22.0f, 30.0f, 1, 0, 0, 0, true},      // an end on the crest level: not strictly above
  };
  for (const Case& c : cases) {
    member(3, {0, 0, c.z1}, {10, 0, c.z2}, 1.0f);
    gRunControlBlock.LOADFS = c.loadfs;
    gSpecialOptions.OPT[11] = c.opt12;
    ASSERT_EQ(flags(), 0);
    EXPECT_EQ(gCurrentMemberState.NOLOAD, c.noload) << c.z1 << " " << c.z2;
    EXPECT_EQ(gCurrentMemberState.ISBED, c.isbed) << c.z1;
    EXPECT_EQ(LMSEL, c.lmsel) << c.z1;
  }
}

TEST_F(MemberFlags, AboveTheWavesButKeptForGrowthOrConstrainedWave) {
  member(3, {0, 0, 25}, {0, 0, 30}, 1.0f);
  createMemberGrowthTables(4, 2);
  gMemberNodeTables.IMEMBG = 2;
  gMemberGrowthTables.MemberGrowthCounts[1] = 2;
  gMemberGrowthTables.MemberGrowthFlags[1] = 1;
  gRunControlBlock.LOADFS = 1;
  ASSERT_EQ(flags(), 0);
  EXPECT_EQ(gCurrentMemberState.NOLOAD, 0);

  gMemberGrowthTables.MemberGrowthFlags[1] = 0;  // points without growth
  ASSERT_EQ(flags(), 0);
  EXPECT_EQ(gCurrentMemberState.NOLOAD, 1);

  gRunControlBlock.LOADFS = 3;
  gConstrainedWaveModule.constrainedWaveMode = 1;
  ASSERT_EQ(flags(), 0);
  EXPECT_EQ(gCurrentMemberState.NOLOAD, 0);

  gConstrainedWaveModule.constrainedWaveMode = 0;
  gTankParameters.tankGiven = 1;  // a tank keeps every member
  ASSERT_EQ(flags(), 0);
  EXPECT_EQ(gCurrentMemberState.NOLOAD, 0);
}

class MemberAxes : public MemberTest {
 protected:
  void SetUp() override {
    MemberTest::SetUp();
    members({11, 12, 13, 14, 15, 16, 17, 18, 19});
  }
  int axes() {
    int status = 0;
    MROT84(status);
    return status;
  }
  static void expectRows(const float rows[3][3]) {
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        EXPECT_NEAR(gCurrentMemberState.ROTM(i, j), rows[i - 1][j - 1], 1e-6) << i << "," << j;
        EXPECT_EQ(gCurrentMemberState.ROTINV(j, i), gCurrentMemberState.ROTM(i, j));
      }
  }
};

TEST_F(MemberAxes, DefaultDefinitionWithoutModelReference) {
  // Element 9 has no TRANSNO on the model file: default axes with the warning.
  useModel(mltest::fixture("member_model.fem"));
  member(9, {2, 3, 1}, {2, 3, 11}, 1.0f);  // vertical, upwards
  ASSERT_EQ(axes(), 0);
  const float up[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
  expectRows(up);
  EXPECT_NEAR(gCurrentMemberState.THETA, kPi / 2, 1e-6);
  EXPECT_EQ(gMemberLoadWorkBlock.PHI, 0.0f);
  EXPECT_FLOAT_EQ(gMemberGeometryBlock.P1P2, 10.0f);

  member(9, {2, 3, 11}, {2, 3, 1}, 1.0f);  // vertical, downwards
  ASSERT_EQ(axes(), 0);
  const float down[3][3] = {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
  expectRows(down);
  EXPECT_NEAR(gCurrentMemberState.THETA, -kPi / 2, 1e-6);

  member(9, {0, 0, 5}, {10, 0, 5}, 1.0f);  // horizontal along x
  ASSERT_EQ(axes(), 0);
  const float alongX[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
  expectRows(alongX);
  EXPECT_EQ(gCurrentMemberState.THETA, 0.0f);
  EXPECT_NEAR(gMemberLoadWorkBlock.PHI, -kPi / 2, 1e-6);

  // Inclined: from (0,0,0) to (3,4,12), length 13; ez horizontal and normal.
  member(9, {0, 0, 0}, {3, 4, 12}, 1.0f);
  ASSERT_EQ(axes(), 0);
  const float ex[3] = {3 / 13.f, 4 / 13.f, 12 / 13.f};
  const float ez[3] = {0.8f, -0.6f, 0.0f};  // (4, -3, 0) / 5
  float ey[3] = {ez[1] * ex[2] - ez[2] * ex[1], ez[2] * ex[0] - ez[0] * ex[2], ez[0] * ex[1] - ez[1] * ex[0]};
  const float inclined[3][3] = {{ez[0], ez[1], ez[2]}, {ex[0], ex[1], ex[2]}, {ey[0], ey[1], ey[2]}};
  expectRows(inclined);
  EXPECT_FLOAT_EQ(gMemberGeometryBlock.P1P2, 13.0f);
  EXPECT_NEAR(gCurrentMemberState.THETA, std::asin(12 / 13.f), 1e-6);
  EXPECT_NEAR(gMemberLoadWorkBlock.PHI, -std::acos(4 / 13.f), 1e-6);

  const auto l = listing();
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[1], " *** WARNING: MEMBER NO.        19   NO REFERENCE TO LOCAL ELEMENT COORDINATE SYSTEM ON ORVEX "
                  "INTERFACE FILE.");
  EXPECT_EQ(l[2], "              UNIT VECTORS WILL BE CALCULATED ACCORDING TO THE DEFAULT DEFINITION OF THE "
                  "LOCAL COORDINATE SYSTEM IN HALDU");
}

TEST_F(MemberAxes, UnitVectorOfTheModelFileTurnedIntoGlobalAxes) {
  useModel(mltest::fixture("member_model.fem"));
  // Element 5 refers to GUNIVEC 7 = (1, 0, 0) in the occurrence's axes; the
  // occurrence is turned 90 degrees about z, so v = TRANSI u = (0, 1, 0).
  CurrentMemberState& s = gCurrentMemberState;
  s.TRANSI = {};
  s.TRANSI(1, 2) = -1.0f;
  s.TRANSI(2, 1) = 1.0f;
  s.TRANSI(3, 3) = 1.0f;
  member(5, {0, 0, 5}, {10, 0, 5}, 1.0f);
  ASSERT_EQ(axes(), 0);
  // ez = ex x v = (1,0,0) x (0,1,0) = (0,0,1); ey = ez x ex = (0,1,0).
  const float rows[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
  expectRows(rows);
  EXPECT_TRUE(listing().empty());
}

TEST_F(MemberAxes, UnitVectorParallelToTheMember) {
  useModel(mltest::fixture("member_model.fem"));
  member(6, {0, 0, 5}, {10, 0, 5}, 1.0f);  // GUNIVEC 8 = (1, 0, 0): along the member
  ASSERT_EQ(axes(), 0);
  const float alongX[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
  expectRows(alongX);
  const auto l = listing();
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[1], " *** WARNING: MEMBER NO.        16   UNIT NORMAL VECTOR READ FROM ORVEX INTERFACE FILE IS "
                  "PARALLEL TO THE ELEMENT-AXIS.");
}

TEST_F(MemberAxes, ZeroLengthMember) {
  member(4, {1, 2, 3}, {1, 2, 3.0005f}, 1.0f);  // 0.0005 D
  EXPECT_EQ(axes(), -1);
  const auto l = listing();
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[1], " *** ERROR RETURN FROM MROT84");
  EXPECT_EQ(l[2], "     ERROR FLAG =    -1");
  EXPECT_EQ(l[3], "     ZERO LENGTH MEMBER");
  EXPECT_EQ(l[4].substr(0, 45), "    MEMBEX(IBELM)=        14 IBELM=     4 P1:");
}

class ConceptData : public MemberTest {};

TEST_F(ConceptData, ReferenceValuesOverwrittenByTheConceptsOwn) {
  useModel(mltest::fixture("member_model.fem"));
  members({1, 2, 3, 4, 5, 6, 7, 8});
  int status = 9;
  member(6, {0, 0, 1}, {0, 0, 2}, 1.0f);  // concept 100 (group type 2), reference 300
  GETCON(status);
  ASSERT_EQ(status, 0);
  const ConceptHydroData& c = gConceptHydroData;
  const int given[7] = {1, 1, 0, 0, 0, 1, 1};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(c.given[k], given[k]) << 500 + k;
  EXPECT_FLOAT_EQ(c.value[0], 1.0f);  // flooded
  EXPECT_FLOAT_EQ(c.value[1], 1.2f);  // CD2 of the concept wins over 0.9 of the reference
  EXPECT_FLOAT_EQ(c.value[5], 1.8f);  // CM1
  EXPECT_FLOAT_EQ(c.value[6], 2.5f);  // CM3 from the reference

  member(3, {0, 0, 1}, {0, 0, 2}, 1.0f);  // in a group of type 1 only: no concept
  GETCON(status);
  ASSERT_EQ(status, 0);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(c.given[k], 0);

  member(8, {0, 0, 1}, {0, 0, 2}, 1.0f);  // concept 200 without a property list
  GETCON(status);
  ASSERT_EQ(status, 0);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(c.given[k], 0);
}

TEST_F(ConceptData, ModelWithoutConceptsGivesNone) {
  useModel(std::string(HALDU_TEST_DATA) + "/interface/model_sets.fem");
  members({1});
  member(1, {0, 0, 1}, {0, 0, 2}, 1.0f);
  int status = 5;
  GETCON(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gConceptHydroData.given[1], 0);
}

// The member loop's contract: the concept floods the member, a negative
// diameter floods it too, the SPEC diameter replaces the table diameter.
TEST_F(ConceptData, MemberLoopContract) {
  useModel(mltest::fixture("member_model.fem"));
  members({1, 2, 3, 4, 5, 6, 7, 8, 9});
  DEPTH = 20.0f;
  member(6, {0, 0, 1}, {0, 0, 2}, 1.5f);
  bool noLoad = true;
  ASSERT_EQ(mltest::memberSetup(noLoad), 0);
  EXPECT_FALSE(noLoad);
  EXPECT_EQ(gCurrentMemberState.IFLOO, 1);

  member(9, {0, 0, 1}, {0, 0, 2}, -0.8f);  // no concept
  rangeCard(gMemberRangeTables.XSPEC, 1, 9, 0, 0);
  gMemberRangeTables.XSPEC(1, 6) = 1.25f;
  gCardCountBlock.nSPEC = 1;
  ASSERT_EQ(mltest::memberSetup(noLoad), 0);
  EXPECT_EQ(gCurrentMemberState.IFLOO, 1);
  EXPECT_FLOAT_EQ(gCurrentMemberState.DIA, 1.25f);
}

}  // namespace

// A member with an overlap partner: the set-up reaches the overlap handler,
// which leaves the status and every member block as they were.
TEST_F(ConceptData, OverlapPartnerChangesNothing) {
  useModel(mltest::fixture("member_model.fem"));
  members({1, 2, 3, 4, 5, 6, 7, 8, 9});
  DEPTH = 20.0f;
  member(6, {0, 0, 1}, {0, 0, 2}, 1.5f);
  GeometryTables& g = gGeometryTables;
  g.OVLP(1, 1) = 6.0f;
  g.OVLP(1, 2) = 7.0f;
  g.OVLP(1, 3) = 1.0f;
  g.OVLP(1, 4) = 1.0f;
  gCardCountBlock.nOVLP = 1;
  bool noLoad = true;
  ASSERT_EQ(mltest::memberSetup(noLoad), 0);
  EXPECT_FALSE(noLoad);
  ASSERT_EQ(gMemberLoopControl.IOVLP, 7);

  using State = std::array<unsigned char, sizeof(CurrentMemberState) + sizeof(MemberLoopControl) +
                                              sizeof(MemberGeometryBlock) + sizeof(ConceptHydroData)>;
  auto snapshot = [] {
    State b{};
    unsigned char* at = b.data();
    std::memcpy(at, &gCurrentMemberState, sizeof(CurrentMemberState));
    at += sizeof(CurrentMemberState);
    std::memcpy(at, &gMemberLoopControl, sizeof(MemberLoopControl));
    at += sizeof(MemberLoopControl);
    std::memcpy(at, &gMemberGeometryBlock, sizeof(MemberGeometryBlock));
    at += sizeof(MemberGeometryBlock);
    std::memcpy(at, &gConceptHydroData, sizeof(ConceptHydroData));
    return b;
  };
  for (int in : {0, 3, -2}) {
    const State before = snapshot();
    int status = in;
    MOVL84(status);
    EXPECT_EQ(status, in);
    EXPECT_TRUE(snapshot() == before) << in;
  }
  EXPECT_TRUE(listing().empty());
}
