// Post-input sorting and checks: exchange sorts of the coefficient tables,
// the marine-growth overlap check and ordering, the segmentation order, and
// the assignment of deterministic sea states to water depths.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "card_feed.h"
#include "input/hydro_tables.h"
#include "input/load_tables.h"
#include "input/post_input.h"

namespace {

using cardfeed::CardFeed;

// The tests fill the global input tables directly, run POST81 once over them and check what it
// left in the same tables, in LOGERR and in the listing. Small helpers append growth rows, depths
// and sea states the way the tables hold them, with row and column numbers from 1. The tables
// outlive a test, so set-up and tear-down both reset the load tables, and a test that loops over
// cases calls restart() before filling them again. The depth assignment runs for load type 1 only,
// so those tests set LOADFS first.
class PostInput : public CardFeed {
 protected:
  void SetUp() override {
    CardFeed::SetUp();
    reset_load_tables();
  }
  void TearDown() override {
    reset_load_tables();
    CardFeed::TearDown();
  }
  // Appends to the table instead of replacing it, so a second call without a restart adds to the
  // first call's rows. Values a row leaves out are stored as 0; column 1 is Z1, 2 is Z2, 3 the
  // thickness and 6 the IMEM number that forms the groups.
  static void growth(std::initializer_list<std::vector<float>> rows) {
    MarineGrowthTable& m = gMarineGrowthTable;
    for (const auto& r : rows) {
      ++m.count;
      for (int j = 1; j <= 7; ++j) m.rows(m.count, j) = j <= static_cast<int>(r.size()) ? r[j - 1] : 0.0f;
    }
  }
  // Depth rows fill from the start of the table and nDPTH becomes their number; an empty list
  // gives zero depths.
  static void depths(std::initializer_list<int> indices) {
    int k = 0;
    for (int i : indices) gDepthTable.depthIndex[k++] = i;
    gCardCountBlock.nDPTH = k;
  }
  // Only the id (column 10) and the depth index (column 18) are set. Both are floats, as in the
  // card table, so an id such as 13.9 is possible.
  static void seaAt(float depthIndex, float id) {
    const int v = ++gCardCountBlock.nSEA;
    gSeaCardTable.SEA(v, 10) = id;
    gSeaCardTable.SEA(v, 18) = depthIndex;
  }
  // The table serves two purposes: word 6 holds status codes, and word 6 + k belongs to depth row
  // k, with one row for each sea state.
  static int& count(int row, int word) { return gSeaStateCountTable.at(row, word); }
  std::string text() {
    std::string all;
    for (const auto& l : listing()) all += l + "\n";
    return all;
  }
};

TEST_F(PostInput, ExchangeSortIsNotStable) {
  // Keys 2, 2', 1: the first exchange moves 2 behind 2'.
  CoefficientTables& c = gCoefficientTables;
  const float rows[3][3] = {{2.0f, 0.7f, 1.1f}, {2.0f, 0.8f, 1.2f}, {1.0f, 0.9f, 1.3f}};
  for (int r = 1; r <= 3; ++r)
    for (int j = 1; j <= 3; ++j) c.CDIA(r, j) = rows[r - 1][j - 1];
  c.nCDIA = 2;  // rows 1-3 and a fourth with diameter 0: three rows sorted
  POST81(LOGERR);
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(c.CDIA(1, 1), 1.0f);
  EXPECT_EQ(c.CDIA(2, 2), 0.8f);  // 2'
  EXPECT_EQ(c.CDIA(3, 2), 0.7f);  // 2
  EXPECT_EQ(c.CDIA(3, 3), 1.1f);  // whole rows move
  EXPECT_EQ(c.CDIA(4, 1), 0.0f);

  int status = 0;
  float wide[12 * 10] = {};
  // A direct call with a table 10 columns wide reports through the status argument, not through
  // LOGERR.
  SRTC81(wide, 2, 12, 10, status);
  EXPECT_EQ(status, -1);
}

TEST_F(PostInput, DragTablesByRoughnessAndPointsByAbscissa) {
  // Layout of T: word 0 is the number of tables, word e the points of table e, word 5 + e its
  // roughness, and 10k + e and 10k + e + 5 the abscissa and coefficient of point k.
  CoefficientFunctionTable& d = gCoefficientTables.drag;
  // Three roughness values 0.05, 0.05', 0.01 with their points unsorted.
  d.T[0] = 3;
  const float rough[3] = {0.05f, 0.05f, 0.01f};
  const int points[3] = {3, 1, 2};
  for (int e = 1; e <= 3; ++e) {
    d.T[e] = static_cast<float>(points[e - 1]);
    d.T[5 + e] = rough[e - 1];
    for (int k = 1; k <= 9; ++k) {
      // Abscissas fall as k rises, so every table with more than one point needs sorting. Table 3
      // starts with 900003, 800003 and must end with 800003 first, carrying the coefficient 3.2
      // that belonged to its second point.
      d.T[10 * k + e] = k <= points[e - 1] ? 1.0e5f * static_cast<float>(10 - k) + e : 7.0f;  // 7: debris
      d.T[10 * k + e + 5] = k <= points[e - 1] ? 0.1f * static_cast<float>(k) + e : 7.0f;
    }
  }
  POST81(LOGERR);
  // Order of the tables: 0.01 (was 3), then 0.05' (was 2), then 0.05 (was 1).
  EXPECT_EQ(d.roughness(1), 0.01f);
  EXPECT_EQ(d.nPoints(1), 2);
  EXPECT_EQ(d.nPoints(2), 1);
  EXPECT_EQ(d.nPoints(3), 3);
  // Points ascending, each with its coefficient; places after the last are 0.
  EXPECT_EQ(d.argument(1, 1), 8.0e5f + 3);
  EXPECT_FLOAT_EQ(d.coefficient(1, 1), 0.2f + 3);
  EXPECT_EQ(d.argument(2, 1), 9.0e5f + 3);
  EXPECT_EQ(d.argument(3, 1), 0.0f);
  EXPECT_EQ(d.coefficient(9, 1), 0.0f);
  EXPECT_EQ(d.argument(1, 3), 7.0e5f + 1);
  EXPECT_EQ(d.argument(3, 3), 9.0e5f + 1);
  EXPECT_EQ(d.argument(2, 2), 0.0f);
}

TEST_F(PostInput, AirDragRowsAreCountedAndSorted) {
  CoefficientTables& c = gCoefficientTables;
  c.CDWR(1, 1) = 5.0e5f;
  c.CDWR(2, 1) = 1.0e5f;
  c.CDWR(3, 1) = 3.0e5f;  // row 4 empty
  c.CDWR(3, 2) = 0.6f;
  // A count of 2 here spans four rows, as with the diameter rows. Row 4 has abscissa 0, so
  // nCDWRRows becomes 3 and the zero row must not be sorted to the front.
  c.nCDWR = 2;
  POST81(LOGERR);
  EXPECT_EQ(c.nCDWRRows, 3);
  EXPECT_EQ(c.CDWR(1, 1), 1.0e5f);
  EXPECT_EQ(c.CDWR(2, 2), 0.6f);
  EXPECT_EQ(c.CDWR(4, 1), 0.0f);
}

TEST_F(PostInput, MarineGrowthOverlaps) {
  struct Case {
    float z1, z2;  // second interval after [0, 10]
    float lengthScale;
    bool overlap;
  };
  const Case cases[] = {
      {10.0f, 20.0f, 1.0f, false},   // touching
      {9.99f, 20.0f, 1.0f, true},
      {9.99999f, 20.0f, 1.0f, false},  // within 1e-5 m
      {9.9999f, 20.0f, 1.0f, true},
      {9.9999f, 20.0f, 1000.0f, false},  // millimetres: 0.0001 mm is within 0.01 mm
  };
  for (const Case& c : cases) {
    // Since growth() appends, each case must start from an empty table, and the scale is set only
    // after the restart. The tolerance is 1e-5 times the length scale: a gap of 0.0001 exceeds
    // 0.00001 at scale 1 but not 0.01 at scale 1000.
    restart();
    gEnvironmentConstants.lengthScale = c.lengthScale;
    growth({{0.0f, 10.0f, 0.05f, 0, 0, 1}, {c.z1, c.z2, 0.03f, 0, 0, 1}});
    POST81(LOGERR);
    EXPECT_EQ(LOGERR, c.overlap) << c.z1 << " scale " << c.lengthScale;
  }
}

// Overlaps are counted by pairs within a run of adjacent rows of one IMEM. The last row, 29 to 40,
// cuts into both earlier IMEM 2 intervals; counted with them it would give 3 overlaps for
// definition 2 where the listing shows 1.
TEST_F(PostInput, OverlapErrorBlockLeavesTheTableAlone) {
  // Every pair of the IMEM 1 rows overlaps; the last IMEM 2 row is a group
  // of its own, apart from the first two.
  growth({{20.0f, 30.0f, 0, 0, 0, 2},
          {25.0f, 35.0f, 0, 0, 0, 2},
          {0.0f, 10.0f, 0, 0, 0, 1},
          {5.0f, 15.0f, 0, 0, 0, 1},
          {8.0f, 12.0f, 0, 0, 0, 1},
          {29.0f, 40.0f, 0, 0, 0, 2}});
  POST81(LOGERR);
  EXPECT_TRUE(LOGERR);
  const std::string expected = std::string() +
                               "\n"
                               " *** ERROR RETURN FROM SRTMGR()\n" +
                               "     " + std::string(80, '=') + "\n" +
                               "     ERROR FLAG    :    -2\n"
                               "     ERROR MESSAGE : Overlapping intervals detected in Marine Growth definition.\n"
                               "\n"
                               "     There are :   1 overlaps in MGRW def no :     2\n"
                               "     There are :   3 overlaps in MGRW def no :     1\n"
                               "\n" +
                               "     " + std::string(80, '=') + "\n";
  EXPECT_EQ(text(), expected);
  // With LOGERR set the rows keep their input order: IMEM 2 is still in front of IMEM 1.
  EXPECT_EQ(gMarineGrowthTable.rows(1, 1), 20.0f);
  EXPECT_EQ(gMarineGrowthTable.rows(3, 6), 1.0f);
}

TEST_F(PostInput, MarineGrowthGroupsAreSortedByMidpointOrByUpperLevel) {
  // IMEM 3 given twice apart; IMEM 1 with a negative first Z1 (linear growth).
  growth({{10.0f, 20.0f, 0.1f, 0, 0, 3},
          {-1.0f, -5.0f, 0.2f, 0, 0, 1},
          {0.0f, 10.0f, 0.3f, 0, 0, 2},
          {-3.0f, -20.0f, 0.4f, 0, 0, 1},
          {0.0f, 5.0f, 0.5f, 0, 0, 3}});
  POST81(LOGERR);
  ASSERT_FALSE(LOGERR);
  const MarineGrowthTable& m = gMarineGrowthTable;
  const float imem[] = {1, 1, 2, 3, 3};
  // Thickness identifies the rows after sorting. In IMEM 3 the midpoints are 2.5 and 15, so 0.5
  // comes before 0.1; in IMEM 1 the second level decides, -20 before -5.
  const float thickness[] = {0.4f, 0.2f, 0.3f, 0.5f, 0.1f};
  for (int r = 1; r <= 5; ++r) {
    EXPECT_EQ(m.rows(r, 6), imem[r - 1]) << r;
    EXPECT_EQ(m.rows(r, 3), thickness[r - 1]) << r;
  }
  // Both rows of the linear-growth group end with Z1 equal to -1, although the row now in front
  // was given with -3.
  EXPECT_EQ(m.rows(1, 1), -1.0f);
  EXPECT_EQ(m.rows(2, 1), -1.0f);
  EXPECT_EQ(m.rows(1, 2), -20.0f);
  EXPECT_EQ(m.rows(4, 1), 0.0f);
}

TEST_F(PostInput, SegmentationRowsOrderedByTheirSixthValue) {
  const float imem[] = {3, 1, 2, 1};
  for (int r = 0; r < 4; ++r) {
    gSegmentationRanges.SEGM[r][0] = static_cast<float>(r + 1);  // input position
    gSegmentationRanges.SEGM[r][5] = imem[r];
  }
  gCardCountBlock.nSEGM = 4;
  // Traced on the sixth values 3, 1, 2, 1: exchanging rows 1 and 2 gives 1, 3, 2, 1, then rows 2
  // and 4 gives 1, 1, 2, 3.
  POST81(LOGERR);
  // The walk exchanges the rows of 1 to the front: 2, 4; then 3, then 1.
  const float order[] = {2, 4, 3, 1};
  for (int r = 0; r < 4; ++r) EXPECT_EQ(gSegmentationRanges.SEGM[r][0], order[r]) << r;
}

TEST_F(PostInput, DepthIndexCodes) {
  struct Case {
    std::initializer_list<int> indices;
    int code;
    int perDepth;
  };
  // Code -1 means that only some depths have an index, -2 that an index is used twice, and -3 that
  // both hold. Numbering by depth is switched on as soon as one index is not zero, even if the
  // code is negative.
  const Case cases[] = {
      {{0, 0, 0}, 0, 0},
      {{1, 2, 0}, -1, 1},
      {{1, 1, 2}, -2, 1},
      {{1, 1, 0}, -3, 1},
      {{}, 0, 0},
  };
  for (const Case& c : cases) {
    restart();
    reset_load_tables();
    gRunControlBlock.LOADFS = 1;
    depths(c.indices);
    seaAt(0.0f, 1.0f);
    POST81(LOGERR);
    EXPECT_FALSE(LOGERR);  // the load summary reports the codes
    EXPECT_EQ(count(2, 6), c.code) << c.indices.size();
    EXPECT_EQ(gPrintControlBlock.perDepthNumbering, c.perDepth);
  }
}

TEST_F(PostInput, WithoutIndicesEverySeaStateRunsEverywhere) {
  gRunControlBlock.LOADFS = 1;
  depths({0, 0, 0});
  seaAt(0.0f, 1.0f);
  seaAt(0.0f, 2.0f);
  POST81(LOGERR);
  for (int s = 1; s <= 2; ++s)
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(count(s, 6 + k), 1);
  // Word 10 would belong to a fourth depth and must stay untouched.
  EXPECT_EQ(count(1, 10), 0);
  EXPECT_EQ(gDepthTable.position[0], 1);
  EXPECT_EQ(gDepthTable.secondActiveDepth, 2);
  EXPECT_EQ(gDepthTable.lastActiveDepth, 3);
}

TEST_F(PostInput, SeaStatesGoToTheDepthOfTheirIndex) {
  gRunControlBlock.LOADFS = 1;
  depths({4, 5, 6, 7});
  seaAt(5.0f, 11.0f);
  seaAt(7.0f, 12.0f);
  seaAt(5.0f, 13.9f);
  POST81(LOGERR);
  EXPECT_EQ(count(2, 6), 0);
  EXPECT_EQ(count(1, 8), 1);
  EXPECT_EQ(count(3, 8), 1);
  EXPECT_EQ(count(2, 10), 1);
  EXPECT_EQ(count(2, 8), 0);
  // The ids are stored by depth row and sea state, cut to whole numbers: 13.9 becomes 13.
  EXPECT_EQ(gSeaStateDepthIds.ids(2, 3), 13);
  EXPECT_EQ(gSeaStateDepthIds.ids(4, 2), 12);
  // Depth rows 1 and 3 have no sea state: inactive, their indices kept negated.
  EXPECT_EQ(count(1, 7), -1);
  EXPECT_EQ(count(2, 7), -4);
  EXPECT_EQ(count(1, 9), -1);
  EXPECT_EQ(count(2, 9), -6);
  // Only depth rows 2 and 4 are active, so the second active depth is also the last one.
  EXPECT_EQ(gDepthTable.position[0], 2);
  EXPECT_EQ(gDepthTable.secondActiveDepth, 4);
  EXPECT_EQ(gDepthTable.lastActiveDepth, 4);
}

TEST_F(PostInput, LowestDepthIndexWithoutSeaStatesIsNegatedWithinRange) {
  // A DPTH index of -3e9 is held as the lowest integer; its negation saturates.
  gRunControlBlock.LOADFS = 1;
  depths({std::numeric_limits<int>::min(), 1});
  seaAt(1.0f, 1.0f);
  POST81(LOGERR);
  EXPECT_EQ(count(1, 7), -1);
  // Negating the lowest int directly would overflow, so the stored value is the highest int, one
  // less in size than the exact result.
  EXPECT_EQ(count(2, 7), std::numeric_limits<int>::max());
  EXPECT_EQ(gDepthTable.position[0], 2);
}

// No sea state has index 1, so depth 1 would be inactive. With IMASS 1 it stays active all the
// same: it is first in position, depth 2 becomes the second active one, and words 1 and 2 of its
// column are 0 instead of negative marks.
TEST_F(PostInput, AddedMassRunsTheFirstDepth) {
  for (int imass : {0, 1}) {
    restart();
    reset_load_tables();
    gRunControlBlock.LOADFS = 1;
    gRunControlBlock.IMASS = imass;
    depths({1, 2, 3});
    seaAt(2.0f, 1.0f);
    seaAt(3.0f, 2.0f);
    POST81(LOGERR);
    EXPECT_EQ(gDepthTable.position[0], imass ? 1 : 2);
    EXPECT_EQ(gDepthTable.secondActiveDepth, imass ? 2 : 3);
    EXPECT_EQ(count(1, 7), imass ? 0 : -1);
    EXPECT_EQ(count(2, 7), imass ? 0 : -1);
    EXPECT_EQ(gDepthTable.lastActiveDepth, 3);
  }
}

TEST_F(PostInput, MoreThan3000SeaStatesGiveTheSeaStateCode) {
  // The limit must hold on both paths, without indices and with them. Only the count is raised to
  // 3001; no sea rows are filled, as nothing may be assigned.
  for (auto indices : {std::initializer_list<int>{0}, std::initializer_list<int>{1}}) {
    restart();
    reset_load_tables();
    gRunControlBlock.LOADFS = 1;
    depths(indices);
    gCardCountBlock.nSEA = 3001;
    POST81(LOGERR);
    EXPECT_EQ(count(3, 6), -1);
    EXPECT_EQ(count(3000, 7), 0);  // nothing assigned
  }
}

TEST_F(PostInput, OtherLoadTypesOnlySort) {
  gRunControlBlock.LOADFS = 2;
  depths({1, 0});
  // Set to 1 beforehand to show that POST81 clears it for other load types too. Under load type 1
  // the indices 1, 0 would give code -1; here word 6 stays 0.
  gPrintControlBlock.perDepthNumbering = 1;
  POST81(LOGERR);
  EXPECT_EQ(gPrintControlBlock.perDepthNumbering, 0);
  EXPECT_EQ(count(2, 6), 0);
}

TEST_F(PostInput, ReleasesTheCgwdTablesOnceAGroupWasRead) {
  ASSERT_TRUE(allocate_cgwd_tables());
  FREGWD();
  EXPECT_TRUE(gCgwdTables.allocated());  // no group read
  gCardCountBlock.nCGWDGroups = 1;
  FREGWD();
  EXPECT_FALSE(gCgwdTables.allocated());
  // The group count is still 1 here, so this call runs with the tables already released.
  FREGWD();
}

}  // namespace
