// Marine-growth profiles of the growth definitions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/page.h"
#include "input/hydro_tables.h"
#include "model/growth_profiles.h"
#include "platform/block.h"
#include "support/test_support.h"

namespace {

// Unit number shared by the print control block and the captures below; if they differed, the
// captured listing would be empty.
constexpr int kListing = 79;

// One table row in column order. A Z1 of -1 marks an interpolation point whose elevation is Z2;
// otherwise Z1 to Z2 is a range with constant values. The definition number imem is a float, like
// the rest of the row.
struct Row {
  float Z1, Z2, thick, rough, inflg, imem, grwfac;
};

// The growth table and print control are global, so each test starts by resetting them and then
// fills the table through rows(). The profile member is the output that the merge calls overwrite,
// and only its first count points are meaningful.
class GrowthProfiles : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_block(gMarineGrowthTable);
    reset_block(gPrintControlBlock);
    // A page this long keeps page breaks out of the listing, which is compared line by line.
    gPrintControlBlock.linesPerPage = 100000;
    gPrintControlBlock.listingUnit = kListing;
  }
  // Overwrites the table from row 1 and sets the count. A second call in the same test replaces
  // the rows but does not clear those beyond the new count.
  void rows(const std::vector<Row>& r) {
    MarineGrowthTable& t = gMarineGrowthTable;
    t.count = static_cast<int>(r.size());
    for (int k = 1; k <= t.count; ++k) {
      const Row& x = r[static_cast<size_t>(k - 1)];
      const float v[7] = {x.Z1, x.Z2, x.thick, x.rough, x.inflg, x.imem, x.grwfac};
      for (int c = 1; c <= 7; ++c) t.rows(k, c) = v[c - 1];
    }
  }
  // The points of one profile, five values each.
  static std::vector<std::vector<float>> points(const GrowthProfile& p, int count) {
    // The profile order differs from the row order: elevation, thickness, roughness, density
    // factor, INERT. A row with inflg 1 and grwfac 1.2 therefore ends in 1.2, 1.
    std::vector<std::vector<float>> r;
    for (int k = 1; k <= count; ++k) r.push_back({p(k, 1), p(k, 2), p(k, 3), p(k, 4), p(k, 5)});
    return r;
  }
  static std::vector<float> column(const GrowthProfile& p, int count, int c) {
    std::vector<float> r;
    for (int k = 1; k <= count; ++k) r.push_back(p(k, c));
    return r;
  }
  GrowthProfile profile;
};

// Neighbouring rows with the same whole-number imem form one definition, so 3.4 counts as 3. Rows
// 1-2, 3 and 4-5 give definitions 0, 3 and 7, with first and last row counted from 1 and both
// included.
TEST_F(GrowthProfiles, GroupingIntoDefinitions) {
  rows({{0, 10, .1f, 0, 0, 0, 1}, {10, 20, .1f, 0, 0, 0, 1}, {0, 5, .2f, 0, 0, 3.4f, 1}, {-1, 0, .3f, 0, 0, 7, 1},
        {-1, 9, .3f, 0, 0, 7, 1}});
  EXPECT_EQ(countGrowthDefinitions(5), 3);
  const std::vector<GrowthDefinition> t = growthDefinitionTable(5);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].IMEM, 0);
  EXPECT_EQ(t[0].lastRow, 2);
  EXPECT_EQ(t[1].IMEM, 3);
  EXPECT_EQ(t[1].firstRow, 3);
  EXPECT_EQ(t[2].IMEM, 7);
  EXPECT_EQ(t[2].firstRow, 4);
  EXPECT_EQ(t[2].lastRow, 5);
}

TEST_F(GrowthProfiles, RangesAndInterpolationPointsAlone) {
  rows({{0, 10, .05f, .01f, 1, 1, 1.2f}, {20, 30, .1f, .02f, 0, 1, 1.3f},
        {-1, 0, .3f, .03f, 1, 2, 1}, {-1, 10, .2f, .02f, 0, 2, 1}, {-1, 20, .1f, .01f, 1, 2, 1}});
  // A row pair of -1 says that there is no default to lay around the definition.
  const int none[2] = {-1, -1};
  int count = 0, status = 9;
  // Each range gives two points with equal values, so two ranges make four points.
  const int ranges[2] = {1, 2};
  mergeGrowthProfile(ranges, none, profile, count, status);
  EXPECT_EQ(status, 0);
  // Two intervals, nothing between 10 and 20.
  EXPECT_EQ(points(profile, count), (std::vector<std::vector<float>>{{0, .05f, .01f, 1.2f, 1},
                                                                      {10, .05f, .01f, 1.2f, 1},
                                                                      {20, .1f, .02f, 1.3f, 0},
                                                                      {30, .1f, .02f, 1.3f, 0}}));
  // Three interpolation points make two intervals. The middle one, at 10, is written twice, as the
  // end of one interval and the start of the next, which keeps every interval a pair of points.
  const int interpolation[2] = {3, 5};
  mergeGrowthProfile(interpolation, none, profile, count, status);
  EXPECT_EQ(points(profile, count), (std::vector<std::vector<float>>{{0, .3f, .03f, 1, 1},
                                                                      {10, .2f, .02f, 1, 0},
                                                                      {10, .2f, .02f, 1, 0},
                                                                      {20, .1f, .01f, 1, 1}}));
}

TEST_F(GrowthProfiles, DefaultLaidAroundAndBetweenOwnIntervals) {
  // Default by interpolation points: thickness 0.2 at 0 falling to 0 at 50,
  // inertia flag 1 at the lower point.
  rows({{-1, 0, .2f, .02f, 1, 0, 1}, {-1, 50, 0, 0, 0, 0, 1}, {20, 30, .5f, .05f, 0, 4, 2}});
  const int def[2] = {1, 2};
  const int own[2] = {3, 3};
  int count = 0, status = 0;
  // The own range 20-30 replaces the default there and splits it into 0-20 and 30-50: three
  // intervals, six points. Elevations 20 and 30 appear twice because the values jump at the cuts.
  mergeGrowthProfile(own, def, profile, count, status);
  ASSERT_EQ(count, 6);
  EXPECT_EQ(column(profile, count, 1), (std::vector<float>{0, 20, 20, 30, 30, 50}));
  // Cut points interpolated in elevation: 0.2 (1 - z / 50).
  EXPECT_FLOAT_EQ(profile(2, 2), 0.12f);
  // At 30 the default has fallen to 0.2 (1 - 30/50) = 0.08, and its roughness likewise to 0.02
  // times 0.4 = 0.008.
  EXPECT_FLOAT_EQ(profile(5, 2), 0.08f);
  EXPECT_FLOAT_EQ(profile(5, 3), 0.008f);
  // Inside its own range the definition's thickness stands alone; the default is not added to it.
  EXPECT_FLOAT_EQ(profile(3, 2), 0.5f);
  // INERT of a cut point is that of the lower point of its interval.
  EXPECT_EQ(column(profile, count, 5), (std::vector<float>{1, 1, 0, 0, 1, 0}));

  // Own intervals 0-10 and 30-40 with a gap: the default piece 10-30 is cut
  // at both ends and both its points carry the lower point's INERT.
  rows({{-1, 0, .2f, 0, 1, 0, 1}, {-1, 50, 0, 0, 0, 0, 1}, {0, 10, .5f, 0, 0, 4, 2}, {30, 40, .5f, 0, 0, 4, 2}});
  const int own2[2] = {3, 4};
  // The first own range begins where the default does, so no piece is laid below it. The default
  // fills 10-30 and 40-50, which with the two own ranges makes four intervals and eight points.
  mergeGrowthProfile(own2, def, profile, count, status);
  ASSERT_EQ(count, 8);
  EXPECT_EQ(column(profile, count, 1), (std::vector<float>{0, 10, 10, 30, 30, 40, 40, 50}));
  // Points 3 and 4 are the two ends of the default piece in the gap: 0.2 (1 - 10/50) = 0.16 and
  // 0.2 (1 - 30/50) = 0.08.
  EXPECT_FLOAT_EQ(profile(3, 2), 0.16f);
  EXPECT_FLOAT_EQ(profile(4, 2), 0.08f);
  EXPECT_FLOAT_EQ(profile(7, 2), 0.04f);
  // The last point, at 50, is a real point of the default and keeps its own flag 0, while the cut
  // at 40 takes the 1 of the point at 0.
  EXPECT_EQ(column(profile, count, 5), (std::vector<float>{0, 0, 1, 1, 0, 0, 1, 0}));
}

TEST_F(GrowthProfiles, DefaultApartFromOwnIntervals) {
  struct Case {
    float dlo, dhi;                // the default's range
    float lo, hi;                  // the definition's range
    std::vector<float> z;          // elevations of the profile
    std::vector<float> thickness;  // thickness of its points
  };
  const Case cases[] = {
      // Above the default with a zero filler between.
      {0, 10, 20, 30, {0, 10, 10, 20, 20, 30}, {.1f, .1f, 0, 0, .3f, .3f}},
      // Touching it: no filler.
      {0, 10, 10, 30, {0, 10, 10, 30}, {.1f, .1f, .3f, .3f}},
      // Below the default.
      {20, 30, 0, 5, {0, 5, 5, 20, 20, 30}, {.3f, .3f, 0, 0, .1f, .1f}},
  };
  for (const Case& c : cases) {
    // The default is row 1 in every case, even where it lies higher; the profile still has to come
    // out in rising elevation.
    rows({{c.dlo, c.dhi, .1f, 0, 1, 0, 1}, {c.lo, c.hi, .3f, 0, 1, 2, 1}});
    const int def[2] = {1, 1}, own[2] = {2, 2};
    int count = 0, status = 0;
    mergeGrowthProfile(own, def, profile, count, status);
    EXPECT_EQ(column(profile, count, 1), c.z) << c.lo;
    EXPECT_EQ(column(profile, count, 2), c.thickness) << c.lo;
  }
}

// The whole path is run here: grouping the rows, merging each definition with the default, storing
// the profiles and printing them.
TEST_F(GrowthProfiles, StoreAndListingOfEveryDefinition) {
  rows({{0, 50, .1f, .01f, 1, 0, 1}, {20, 30, .2f, .02f, 0, 3, 1.5f}});
  haldutest::UnitCapture listing(kListing);
  GrowthProfileStore store;
  int status = 9;
  buildGrowthProfiles(2, store, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(store.definitions.size(), 2u);
  // The default is profiled alone; definition 3 with the default around it.
  EXPECT_EQ(store.intervals, (std::vector<int>{1, 3}));
  // Counted in points, not intervals: the three intervals of definition 3 have two points each.
  EXPECT_EQ(store.largestPoints, 6);
  // INTID numbers the intervals from 1 within each definition and is repeated on both of their
  // points, with a blank line after each pair.
  const std::vector<std::string> want = {
      "",
      "",
      "    ---------------------------------------------------------------------------",
      "    MARINE GROWTH DEFINITION    0",
      "",
      "    INTID           Z       THICK       ROUGH     DENSFAC       INERT",
      "    ---------------------------------------------------------------------------",
      "",
      "        1     0.00000     0.10000     0.01000     1.00000     1.00000",
      "        1    50.00000     0.10000     0.01000     1.00000     1.00000",
      "",
      "",
      "",
      "    ---------------------------------------------------------------------------",
      "    MARINE GROWTH DEFINITION    3",
      "",
      "    INTID           Z       THICK       ROUGH     DENSFAC       INERT",
      "    ---------------------------------------------------------------------------",
      "",
      "        1     0.00000     0.10000     0.01000     1.00000     1.00000",
      "        1    20.00000     0.10000     0.01000     1.00000     1.00000",
      "",
      "        2    20.00000     0.20000     0.02000     1.50000     0.00000",
      "        2    30.00000     0.20000     0.02000     1.50000     0.00000",
      "",
      "        3    30.00000     0.10000     0.01000     1.00000     1.00000",
      "        3    50.00000     0.10000     0.01000     1.00000     1.00000",
      "",
  };
  EXPECT_EQ(listing.textLines(), want);
}

TEST_F(GrowthProfiles, ProfileThatDoesNotFitIsRefused) {
  // One default interval under 99 own intervals with gaps: 99 + 98 gap
  // pieces + the default above = 198 intervals, 396 points.
  std::vector<Row> r = {{0, 10000, .1f, 0, 0, 0, 1}};
  // The own ranges are 0-5, 10-15 and so on up to 980-985. The first starts at the default's lower
  // end, so the default adds the 98 gaps and the piece from 985 to 10000, but nothing below.
  for (int k = 0; k < 99; ++k) r.push_back({10.0f * k, 10.0f * k + 5, .2f, 0, 0, 1, 1});
  rows(r);
  haldutest::UnitCapture listing(kListing);
  GrowthProfileStore store;
  int status = 0;
  buildGrowthProfiles(100, store, status);
  EXPECT_EQ(status, -1);
  const std::vector<std::string> got = listing.textLines();
  ASSERT_FALSE(got.empty());
  // The error has to be the last line listed and to name definition 1; the default alone is a
  // single interval and fits.
  EXPECT_NE(got.back().find("*** ERROR : The marine-growth profile of definition    1"), std::string::npos);

  int count = 7;
  // Called directly, the merge has to report the same failure. Row 1 is the default and rows 2 to
  // 100 are the 99 own ranges.
  const int def[2] = {1, 1}, own[2] = {2, 100};
  mergeGrowthProfile(own, def, profile, count, status);
  EXPECT_EQ(status, -1);
  // The count starts at 7 to show that a refusal resets it to 0, so a caller looping over it reads
  // no half-built profile.
  EXPECT_EQ(count, 0);
}

}  // namespace
