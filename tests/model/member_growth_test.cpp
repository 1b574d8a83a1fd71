// Marine growth per member: growth definition from the MEMG cards, the cut of
// a profile at a member's elevation range, points along the member, repeat
// marks; and the structure set-up queries.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "input/card_tables.h"
#include "support/model_store.h"
#include "input/run_blocks.h"
#include "model/member_growth.h"
#include "model/model_services.h"
#include "model/structure_setup.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "results/results_files.h"

namespace {

// A profile from (z, thickness) pairs, one pair per point; the other values
// follow the thickness so that interpolation shows in every column.
GrowthProfile profileOf(const std::vector<std::pair<float, float>>& points) {
  GrowthProfile p;
  int k = 0;
  for (const auto& [z, t] : points) {
    ++k;
    p(k, 1) = z;
    p(k, 2) = t;
    p(k, 3) = t / 10;
    p(k, 4) = 1.0f;
    p(k, 5) = t > 0 ? 1.0f : 0.0f;
  }
  return p;
}

std::vector<float> column(const std::vector<GrowthPoint>& cut, int c) {
  std::vector<float> r;
  for (const GrowthPoint& p : cut) r.push_back(p[static_cast<size_t>(c - 1)]);
  return r;
}

TEST(MemberGrowth, CutOfAProfile) {
  std::vector<GrowthPoint> cut;
  int ncut = 0, status = 9;
  // A single default interval 0-20 on a vertical member from -5 to 25.
  const GrowthProfile single = profileOf({{0, .1f}, {20, .1f}});
  cutGrowthProfile(single, 2, -5, 25, cut, ncut, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ncut, 6);
  EXPECT_EQ(column(cut, 1), (std::vector<float>{-5, 0, 0, 20, 20, 25}));
  EXPECT_EQ(column(cut, 2), (std::vector<float>{0, 0, .1f, .1f, 0, 0}));

  // Intervals 0-10 and 20-30 with a gap between.
  const GrowthProfile gap = profileOf({{0, .2f}, {10, .4f}, {20, .1f}, {30, .1f}});
  cutGrowthProfile(gap, 4, 12, 18, cut, ncut, status);
  EXPECT_EQ(ncut, -1);
  EXPECT_TRUE(cut.empty());
  cutGrowthProfile(gap, 4, 5, 25, cut, ncut, status);
  EXPECT_EQ(ncut, 6);
  EXPECT_EQ(column(cut, 1), (std::vector<float>{5, 10, 10, 20, 20, 25}));
  EXPECT_EQ(column(cut, 2), (std::vector<float>{.3f, .4f, 0, 0, .1f, .1f}));
  EXPECT_FLOAT_EQ(cut[0][2], .03f);  // roughness interpolated too
  for (const float z : {-10.0f, 30.0f}) {
    cutGrowthProfile(gap, 4, z, z + 5, cut, ncut, status);
    EXPECT_EQ(ncut, 0) << z;  // outside the profile
  }

  // Horizontal members: inside an interval, at a touching end, in a gap, outside.
  const GrowthProfile touching = profileOf({{0, .05f}, {10, .05f}, {10, .10f}, {20, .10f}});
  struct Case {
    const GrowthProfile* p;
    float z;
    int ncut;
    float thickness;
  };
  const Case cases[] = {{&touching, 10, 2, .10f}, {&touching, 5, 2, .05f}, {&touching, 20, 2, .10f},
                        {&gap, 15, -1, 0},        {&gap, 2.5f, 2, .25f},   {&gap, 31, 0, 0}};
  for (const Case& c : cases) {
    cutGrowthProfile(*c.p, 4, c.z, c.z, cut, ncut, status);
    EXPECT_EQ(ncut, c.ncut) << c.z;
    if (c.ncut == 2) {
      EXPECT_EQ(column(cut, 1), (std::vector<float>{c.z, c.z})) << c.z;
      EXPECT_FLOAT_EQ(cut[1][1], c.thickness) << c.z;
    }
  }

  cutGrowthProfile(gap, 4, 10, 5, cut, ncut, status);
  EXPECT_EQ(status, -1);
  cutGrowthProfile(gap, 1, 0, 5, cut, ncut, status);
  EXPECT_EQ(status, -2);
}

TEST(MemberGrowth, PointsAlongTheMember) {
  // A member from z = -5 to 25 leaning in x: RL of the cut elevations of a
  // default 0-20 are 0, 5/30, 5/30, 25/30, 25/30, 1 of its length.
  const float end1[3] = {0, 0, -5}, end2[3] = {3, 4, 25};
  float point[3], rl = 0;
  int status = 9;
  struct Case {
    float z, x, rl;
  };
  for (const Case& c : {Case{-5, 0, 0}, Case{0, .5f, 5.0f / 30}, Case{20, 2.5f, 25.0f / 30}, Case{25, 3, 1}}) {
    pointOnMember(end1, end2, c.z, point, rl, status);
    EXPECT_EQ(status, 0);
    EXPECT_FLOAT_EQ(point[0], c.x);
    EXPECT_FLOAT_EQ(point[2], c.z);
    EXPECT_NEAR(rl, c.rl, 1e-6f) << c.z;
  }
  // From the upper end down: RL counts from end 1 at z = 25.
  pointOnMember(end2, end1, 20, point, rl, status);
  EXPECT_NEAR(rl, 5.0f / 30, 1e-6f);
  pointOnMember(end1, end2, 26, point, rl, status);
  EXPECT_EQ(status, -2);
  pointOnMember(end1, end1, -5, point, rl, status);
  EXPECT_EQ(status, -1);
}

TEST(MemberGrowth, RepeatMarks) {
  // Two touching constant intervals with equal properties: points 2-4 are
  // marked, point 1 is not; a change of thickness breaks the run.
  createMemberGrowthTables(6, 2);
  MemberGrowthTables& t = gMemberGrowthTables;
  t.MemberGrowthCounts = {4, 4};
  for (int m = 1; m <= 2; ++m)
    for (int p = 1; p <= 4; ++p) {
      t.point(p, m, 3) = static_cast<float>(p);
      t.point(p, m, 5) = (m == 2 && p >= 3) ? .2f : .1f;
      t.point(p, m, 8) = 1;
    }
  int status = 9;
  markRepeatedGrowth(status);
  EXPECT_EQ(status, 0);
  std::vector<float> marks;
  for (int m = 1; m <= 2; ++m)
    for (int p = 1; p <= 4; ++p) marks.push_back(t.point(p, m, 9));
  EXPECT_EQ(marks, (std::vector<float>{0, 1, 1, 1, 0, 1, 0, 1}));
  gMemberGrowthTables = MemberGrowthTables{};
}

class MemgCards : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_block(gMemberRangeTables);
    reset_block(gCardCountBlock);
    reset_results_state();
  }
  void TearDown() override { haldutest::closeModelStorage(); }
  // A MEMG card: from, through, step, type, occurrence, definition (set name when from is 0).
  void card(float from, float through, float step, float type, float occurrence, float imem,
            const char* set = "") {
    const int n = ++gCardCountBlock.nMEMG;
    const float v[6] = {from, through, step, type, occurrence, imem};
    for (int c = 1; c <= 6; ++c) gMemberRangeTables.XMEMG(n, c) = v[c - 1];
    gMemberRangeTables.memgSets(n) = set;
  }
  // Loads the model file with named sets into the model store.
  void useModel() {
    const std::string path = std::string(HALDU_TEST_DATA) + "/interface/model_sets.fem";
    ASSERT_EQ(haldutest::openModelStorage(), 0);
    const int copied = haldutest::loadModelStore(path, kUnit);
    ASSERT_TRUE(copied == 7301 || copied == 7302) << copied;
  }
  static std::pair<int, int> ask(int external, int internal = 1, int type = 1, int occurrence = 1) {
    int definition = 0, status = 0;
    growthDefinitionOfMember(type, occurrence, internal, external, 500, definition, status);
    return {definition, status};
  }
  static constexpr int kUnit = 45;
  // The working folder, for the storage's scratch files.
  haldutest::TempDir dir_;
  haldutest::ScopedWorkingDir cwd_{dir_.path()};
};

TEST_F(MemgCards, RangesDecideInOrderAndSetsEndTheSearch) {
  card(1, 100, 0, 1, 1, 2);
  card(10, 20, 2, 1, 1, 3);  // every second member from 10 to 20
  card(1, 0, 0, 1, 2, 4);    // another occurrence
  EXPECT_EQ(ask(50), std::make_pair(2, 0));
  EXPECT_EQ(ask(12), std::make_pair(3, 0));  // the later card replaces the earlier
  EXPECT_EQ(ask(13), std::make_pair(2, 0));
  EXPECT_EQ(ask(22), std::make_pair(2, 0));
  EXPECT_EQ(ask(101), std::make_pair(-1, 0));
  EXPECT_EQ(ask(1, 1, 1, 2), std::make_pair(4, 0));
  EXPECT_EQ(ask(1, 1, 2, 1), std::make_pair(-1, 0));  // another type

  // A set card that holds the member decides; later range cards are not read.
  useModel();
  card(0, 0, 0, 1, 1, 5, "LEGS");
  card(1, 100, 0, 1, 1, 6);
  EXPECT_EQ(ask(77, 11), std::make_pair(5, 0));
  EXPECT_EQ(ask(77, 30), std::make_pair(6, 0));
}

TEST_F(MemgCards, ErrorsOfTheCards) {
  useModel();
  card(20, 10, 0, 1, 1, 2);  // through below from
  EXPECT_EQ(ask(15).second, -1);
  reset_block(gMemberRangeTables);
  gCardCountBlock.nMEMG = 0;
  card(10, 600, 0, 1, 1, 2);  // through above MNUMMAX (500)
  EXPECT_EQ(ask(15), std::make_pair(2, -2));
  reset_block(gMemberRangeTables);
  gCardCountBlock.nMEMG = 0;
  card(0, 0, 0, 1, 1, 2, "NOSUCH");
  EXPECT_EQ(ask(15).second, -4);
  reset_results_state();  // no model file to read the sets from
  EXPECT_EQ(ask(15).second, -5);
}

TEST(StructureSetup, ExtentAndRunningNumbers) {
  // Projection of the plan of a box from (0, 0) to (10, 20) on the direction
  // at pi/4: 0 and (10 + 20) / sqrt(2) = 21.2132.
  const float box[6] = {0, 0, -30, 10, 20, 15};
  float extent[2];
  int status = 9;
  getRotatedExtent(box, static_cast<float>(M_PI / 4), extent, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(extent[0], 0.0f, 1e-5f);
  EXPECT_NEAR(extent[1], 21.2132f, 1e-4f);
  getRotatedExtent(box, 0.0f, extent, status);
  EXPECT_EQ(extent[0], 0.0f);
  EXPECT_EQ(extent[1], 10.0f);
  getRotatedExtent(box, static_cast<float>(M_PI / 2), extent, status);
  EXPECT_NEAR(extent[0], 0.0f, 1e-5f);
  EXPECT_NEAR(extent[1], 20.0f, 1e-5f);

  // Index 1: NBELM 10, NMEMB 4, two occurrences, members at elements 1, 3, 6, 9.
  reset_block(gStructureSetupTable);
  StructureSetupTable& t = gStructureSetupTable;
  t.NSEL(1) = 2;
  t.NBELM(1) = 10;
  t.NMEMB(1) = 4;
  t.NSEL(2) = 1;
  t.NBELM(2) = 3;
  t.NMEMB(2) = 3;
  ElementMemberFlags.assign(23, 0);
  for (int o = 0; o < 2; ++o)
    for (int e : {1, 3, 6, 9}) ElementMemberFlags[static_cast<size_t>(10 * o + e - 1)] = 1;
  for (int e = 21; e <= 23; ++e) ElementMemberFlags[static_cast<size_t>(e - 1)] = 1;
  struct Case {
    int i, o, e, element, member;
  };
  const Case cases[] = {{1, 2, 3, 13, 6}, {1, 2, 2, 12, 4}, {1, 1, 1, 1, 1}, {2, 1, 3, 23, 11}, {0, 1, 1, 0, 0}};
  for (const Case& c : cases) {
    int element = -1, member = -1;
    getMemberIndex(c.i, c.o, c.e, element, member);
    EXPECT_EQ(element, c.element) << c.i << " " << c.o << " " << c.e;
    EXPECT_EQ(member, c.member) << c.i << " " << c.o << " " << c.e;
  }

  // Releasing with no growth set up leaves nothing behind.
  createGrowthSegmentTables(40, 9);
  freeStructData();
  EXPECT_TRUE(ElementMemberFlags.empty());
  EXPECT_FALSE(gGrowthSegmentTables.allocated());
}

}  // namespace

namespace {

// A table of 4 rows has room for two intervals: segmenting into more stops
// when it is full, sloped or horizontal, and writes nothing past the table.
TEST(MemberGrowth, SegmentingStopsAtTheTablesRows) {
  constexpr int R = 4, C = 9;
  for (const float z2 : {10.0f, 0.0f}) {
    std::vector<float> t(R * C + C, -77.0f);
    auto at = [&](int r, int c) -> float& { return t[static_cast<size_t>((c - 1) * R + r - 1)]; };
    for (int c = 1; c <= C; ++c) at(1, c) = at(2, c) = 0.0f;
    at(2, 1) = 9.0f;
    at(2, 3) = z2;
    at(1, 4) = 0.0f;
    at(2, 4) = 1.0f;
    at(1, 5) = at(2, 5) = 0.1f;
    int n = 0;
    std::vector<int> marks(R + 1, 5);
    segmentGrowthTable(2, R, C, t.data(), 4, n, marks.data());
    EXPECT_EQ(n, 4) << z2;
    for (size_t k = R * C; k < t.size(); ++k) EXPECT_EQ(t[k], -77.0f) << z2 << " word " << k;
    EXPECT_EQ(marks[R], 5) << z2;
  }
}

}  // namespace
