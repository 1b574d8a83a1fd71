// One member of the marine-growth set-up: definition, cut, points along the
// member, flags, the debug listing and the error IDs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/card_tables.h"
#include "input/control_tables.h"
#include "input/hydro_tables.h"
#include "input/run_blocks.h"
#include "model/member_growth.h"
#include "model/model_services.h"
#include "model/structure_setup.h"
#include "model_fixture.h"

namespace {

// Drives growMember on one member at a time and checks what it leaves in the shared member growth
// tables: point count, flag, elevation, relative position and thickness, plus the printed listing
// and error number. A test first calls profiles, which fills the global growth table and builds
// the store, then passes that store and a member to growMember; column reads the result back by
// running number. The state is global, so every test starts from reset blocks and freshly created
// tables. The tables are made for two members, which limits running numbers to 1 and 2.
class GrowthWalk : public modeltest::MessageFixture {
 protected:
  void SetUp() override {
    MessageFixture::SetUp();
    reset_block(gMarineGrowthTable);
    reset_block(gMemberRangeTables);
    reset_block(gCardCountBlock);
    reset_block(gMemberDebugTable);
    createMemberGrowthTables(12, 2);
  }
  void TearDown() override {
    gMemberGrowthTables = MemberGrowthTables{};
    MessageFixture::TearDown();
  }
  // MGRW rows: Z1, Z2, thickness, roughness, INFLG, IMEM, GRWFAC.
  void profiles(const std::vector<std::array<float, 7>>& rows) {
    // The rows are not cleared between calls. After a second, shorter set the old rows above the
    // new count stay in the table, and the count handed to buildGrowthProfiles is what leaves them
    // out.
    MarineGrowthTable& t = gMarineGrowthTable;
    t.count = static_cast<int>(rows.size());
    for (int r = 1; r <= t.count; ++r)
      for (int c = 1; c <= 7; ++c) t.rows(r, c) = rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)];
    int status = 0;
    buildGrowthProfiles(t.count, store, status);
    // A failed ASSERT leaves only this helper, not the calling test, which would go on with an
    // unbuilt store.
    ASSERT_EQ(status, 0);
  }
  // The internal number 3 and the external number 103 differ on purpose, so that a mix-up of the
  // two shows in debug selection and in the listing. The running number picks the slot of the
  // result tables; a second member with the same number overwrites the first.
  static GrowthMember member(std::array<float, 3> a, std::array<float, 3> b, int running = 1) {
    GrowthMember m;
    m.index = 1;
    m.occurrence = 1;
    m.SETYP = 1;
    m.MNUMMAX = 200;
    m.internal = 3;
    m.external = 103;
    m.running = running;
    std::copy(a.begin(), a.end(), m.end1);
    std::copy(b.begin(), b.end(), m.end2);
    return m;
  }
  // Running numbers and points count from 1, while the count vector is indexed from 0. A count of
  // 0 or -1 gives an empty list.
  static std::vector<float> column(int running, int v) {
    std::vector<float> r;
    for (int p = 1; p <= gMemberGrowthTables.MemberGrowthCounts[static_cast<size_t>(running - 1)]; ++p)
      r.push_back(gMemberGrowthTables.point(p, running, v));
    return r;
  }
  GrowthProfileStore store;
};

TEST_F(GrowthWalk, VerticalMemberBothWays) {
  profiles({{0, 20, .05f, .01f, 1, 0, 1}});
  int error = 9;
  growMember(store, member({0, 0, -5}, {0, 0, 25}), false, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(column(1, 3), (std::vector<float>{-5, 0, 0, 20, 20, 25}));
  const std::vector<float> rl = column(1, 4);
  // The member is 30 long, so z = 0 lies at (0 + 5) / 30 and z = 20 at (20 + 5) / 30. Each
  // interval end appears twice, because thickness jumps there and both sides need a point.
  const float want[6] = {0, 5.0f / 30, 5.0f / 30, 25.0f / 30, 25.0f / 30, 1};
  ASSERT_EQ(rl.size(), 6u);
  for (size_t k = 0; k < 6; ++k) EXPECT_NEAR(rl[k], want[k], 1e-6f) << k;
  EXPECT_EQ(column(1, 5), (std::vector<float>{0, 0, .05f, .05f, 0, 0}));
  EXPECT_EQ(gMemberGrowthTables.MemberGrowthFlags[0], 1);

  // From the upper end down: the same intervals in reverse, point 1 at 25.
  growMember(store, member({0, 0, 25}, {0, 0, -5}, 2), false, error);
  EXPECT_EQ(column(2, 3), (std::vector<float>{25, 20, 20, 0, 0, -5}));
  // Position counts from end 1, now the upper end: (25 - 20) / 30 = 5/30 for the second point.
  EXPECT_NEAR(column(2, 4)[1], 5.0f / 30, 1e-6f);
}

TEST_F(GrowthWalk, MembersOutsideOrInAGapCarryNoGrowth) {
  profiles({{0, 10, .05f, 0, 1, 0, 1}, {20, 30, .05f, 0, 1, 0, 1}});
  int error = 0;
  // 12 to 18 falls wholly between the intervals 0-10 and 20-30, which is told apart by -1 from the
  // 0 of a member beyond the profile.
  growMember(store, member({0, 0, 12}, {0, 0, 18}), false, error);
  EXPECT_EQ(gMemberGrowthTables.MemberGrowthCounts[0], -1);
  EXPECT_EQ(gMemberGrowthTables.MemberGrowthFlags[0], 0);
  growMember(store, member({0, 0, 31}, {5, 0, 40}), false, error);
  EXPECT_EQ(gMemberGrowthTables.MemberGrowthCounts[0], 0);
  // No default and no MEMG card: no definition at all.
  profiles({{0, 10, .05f, 0, 1, 2, 1}});
  // The only row belongs to definition 2 and no card assigns it to this member. That is a valid
  // result, so the error stays 0.
  growMember(store, member({0, 0, 0}, {0, 0, 5}), false, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(gMemberGrowthTables.MemberGrowthCounts[0], 0);
}

TEST_F(GrowthWalk, DebugListingOfASelectedMember) {
  profiles({{0, 20, .05f, .01f, 1, 0, 1}});
  gMemberDebugTable.count = 1;
  const int row[8] = {0, 0, 0, 0, 100, 105, -1, 333};  // external numbers 100-105
  std::copy(row, row + 8, gMemberDebugTable.rows[0]);
  EXPECT_TRUE(growthDebugSelected(1, 1, 3, 103));
  // With the numbers swapped the external number is 3, outside 100-105, and an internal 103 does
  // not count as a match.
  EXPECT_FALSE(growthDebugSelected(1, 1, 103, 3));
  int error = 0;
  growMember(store, member({0, 0, -5}, {0, 0, 25}), true, error);
  const std::string dashes(125, '-'), underscores(125, '_');
  std::string hashes, pattern;
  for (int k = 0; k < 21; ++k) {
    hashes += "#####";
    pattern += "#-..-";
  }
  const std::string head =
      "     INTERVAL             X             Y             Z            RL         THICK         ROUGH"
      "         DENSF         INERT";
  // The six cut points print as three pairs, one per interval: bare from -5 to 0, growth from 0 to
  // 20, bare from 20 to 25. The RL column holds 5/30 and 25/30 as 0.166667 and 0.833333.
  const std::vector<std::string> want = {
      "",
      "",
      "    " + hashes,
      "",
      "                    MGRW INFORMATION FOR MEMBER :103",
      "",
      "",
      "    " + pattern,
      "",
      "      ITYPE       ISEL      IBELM     MEMBEX",
      "          1          1          3        103          1",
      "",
      "    IMEMGR   =     0",
      "    DEAFULT? :   YES (only DEFAULT used)",
      "",
      "",
      "    NOTE: This member is VERTICAL",
      "",
      "    MEMB-P1:   0.000000E+00  0.000000E+00 -0.500000E+01",
      "    " + dashes,
      head,
      "    " + underscores,
      "",
      "            1  0.000000E+00  0.000000E+00 -0.500000E+01  0.000000E+00  0.000000E+00  0.000000E+00"
      "  0.000000E+00             0",
      "            1  0.000000E+00  0.000000E+00  0.000000E+00  0.166667E+00  0.000000E+00  0.000000E+00"
      "  0.000000E+00             0",
      "",
      "            2  0.000000E+00  0.000000E+00  0.000000E+00  0.166667E+00  0.500000E-01  0.100000E-01"
      "  0.100000E+01             1",
      "            2  0.000000E+00  0.000000E+00  0.200000E+02  0.833333E+00  0.500000E-01  0.100000E-01"
      "  0.100000E+01             1",
      "",
      "            3  0.000000E+00  0.000000E+00  0.200000E+02  0.833333E+00  0.000000E+00  0.000000E+00"
      "  0.000000E+00             0",
      "            3  0.000000E+00  0.000000E+00  0.250000E+02  0.100000E+01  0.000000E+00  0.000000E+00"
      "  0.000000E+00             0",
      "",
      "    " + dashes,
      "    MEMB-P2:   0.000000E+00  0.000000E+00  0.250000E+02",
      "",
      "",
  };
  std::vector<std::string> got = printed();
  // The listing of the profile comes first.
  ASSERT_GE(got.size(), want.size());
  // Only the tail of the output is compared. The size check above must come first, since the
  // subtraction would otherwise reach before the start of the list.
  got.erase(got.begin(), got.end() - static_cast<long>(want.size()));
  EXPECT_EQ(got, want);
}

TEST_F(GrowthWalk, ErrorIds) {
  profiles({{0, 20, .05f, .01f, 1, 0, 1}, {0, 10, .1f, .01f, 1, 3, 1}});
  // A MEMG range whose through member lies below its from member.
  gCardCountBlock.nMEMG = 1;
  // Order: from, through, step, type, occurrence, definition. Type and occurrence match the member
  // built by the helper, so the card applies to it.
  const float card[6] = {110, 100, 1, 1, 1, 3};
  for (int c = 1; c <= 6; ++c) gMemberRangeTables.XMEMG(1, c) = card[c - 1];
  int error = 0;
  growMember(store, member({0, 0, 0}, {0, 0, 5}), false, error);
  // The bad range is reported although a default definition exists; the member does not fall back
  // to it.
  EXPECT_EQ(error, -201);
  reportGrowthError(error);
  const std::vector<std::string> got = printed();
  EXPECT_EQ(got.back(),
            "    *** ERROR : Something went wrong during Marine-growth data extraction. Please check the "
            "correctness of data. Error ID:      -201");
}

TEST_F(GrowthWalk, StructureDataListing) {
  // With no model the walk sees no superelement: the totals alone.
  gStructureTotals = StructureTotals{12, 12, 12};
  listStructureData();
  const std::vector<std::string> want = {
      "",
      "",
      "    " + std::string(95, '-'),
      "    STRUCTURE DATA",
      "",
      "          SEIND      SETYP       NSEL      NBELM      NNODE        HLC      NMEMB    MNUMMAX",
      "",
      "",
      "    " + std::string(95, '-'),
      "    TOTAL NUMBER OF RELEVANT OBJECTS",
      "",
      "    NUM_MEMBERS_TOTAL    =          12",
      "    BASIC_ELEMENTS_TOTAL =          12",
      "    NODES_TOTAL          =          12",
      "",
  };
  EXPECT_EQ(printed(), want);
  // The fixture does not reset the totals, so they are cleared here for the tests that follow.
  gStructureTotals = StructureTotals{};
}

}  // namespace
