// Geometry summary: the listing of a small batch structure line for line,
// the leg codes and their factors, the structure checks, the member-range
// row forms, the interface-mode warning and the column header repeated on a
// new page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/geometry_tables.h"
#include "input/run_blocks.h"
#include "summary_fixture.h"

namespace {

using summarytest::Card;
using Lines = std::vector<std::string>;

class GeometrySummary : public summarytest::SummaryTest {
 protected:
  void geometry(const std::string& card) { feed(kGeometrySet, card); }
  void run() { SGEO81(LOGCHK, LOGERR); }
};

TEST(CODE81, FactorsOfTheLegCodes) {
  struct Case {
    float code, MGWR, MGRW;
  };
  const Case cases[] = {{0.0f, 0.0f, 0.0f},   {0.5f, 0.5f, 0.5f},   {1.0f, 1.0f, 1.0f},
                        {2.0f, 0.0f, 1.0f},   {3.0f, 1.0f, 0.0f},   {1.5f, -1.0f, -1.0f},
                        {-0.1f, -1.0f, -1.0f}, {2.5f, -1.0f, -1.0f}, {4.0f, -1.0f, -1.0f}};
  for (const Case& c : cases) {
    float a = 9.0f, b = 9.0f;
    CODE81(c.code, a, b);
    EXPECT_EQ(a, c.MGWR) << c.code;
    EXPECT_EQ(b, c.MGRW) << c.code;
  }
}

// A batch structure from a card file: every section of the listing.
TEST_F(GeometrySummary, BatchStructureListingLineForLine) {
  feedFile(kGeometrySet, "summary_geometry.cards");
  ASSERT_FALSE(LOGERR);
  run();
  EXPECT_TRUE(LOGERR);  // member 3 refers to diameter category 7; leg 2 has code 1.5
  const std::vector<std::string> expected =
      haldutest::lines(haldutest::readFile(std::string(HALDU_TEST_DATA) + "/input/summary_geometry.lis"));
  summarytest::expect_lines(listing(), expected);
}

TEST_F(GeometrySummary, WithoutDiameterCardsOnlyTheMissingTableIsAnError) {
  geometry(Card("NODE").e({"1.", "0.", "0.", "0."}));
  geometry(Card("MEMB").e({"1.", "1.", "1.", "7."}));
  run();
  EXPECT_TRUE(LOGERR);
  EXPECT_FALSE(has("    *** ERROR: UNDEFINED DIAMETER CATEGORIES ARE REFERENCED ON CARD TYPE MEMB ***"));
  EXPECT_EQ(after("          1           1         1         7", 2),
            (Lines{"", "    *** ERROR: NO DIAMETER CATEGORIES DEFINED ***"}));
}

TEST_F(GeometrySummary, EmptyBatchStructureGivesThreeErrors) {
  run();
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(after(" --------------------------------", 7),
            (Lines{"", "", "    *** ERROR: NO NODE COORDINATES DEFINED ***", "",
                   "    *** ERROR: NO MEMBERS DEFINED ***", "",
                   "    *** ERROR: NO DIAMETER CATEGORIES DEFINED ***"}));
  // Legs and mudplane are always listed, with their defaults.
  EXPECT_EQ(after(" ------------------------", 3),
            (Lines{"", "    DEFAULT VALUES FOR CPERM IS USED.", "    ALL LEGS ARE ASSUMED TO HAVE FULL BUOYANCY."}));
  EXPECT_TRUE(has("    THE DEFAULT VALUE 0.00 IN THE STRUCTURE COORDINATE SYSTEM IS USED FOR THE MUDPLANE ELEVATION."));
}

TEST_F(GeometrySummary, InterfaceModeWarnsOnlyForTheFirstIgnoredCardType) {
  gRunControlBlock.IMODE = 1;
  geometry(Card("MEMB").e({"1.", "1.", "2.", "1."}));
  geometry(Card("NODE").e({"1.", "0.", "0.", "0."}));
  geometry(Card("DIAM").e({"1.", "1."}));
  run();
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(count("    *** WARNING: INFORMATION ON CARD TYPE NODE IS IGNORED IN INTERFACE MODE ***"), 1);
  EXPECT_FALSE(has("    *** WARNING: INFORMATION ON CARD TYPE MEMB IS IGNORED IN INTERFACE MODE ***"));
  EXPECT_FALSE(has(" BATCH MODE STRUCTURE DEFENITION:"));

  restart();
  gRunControlBlock.IMODE = 1;
  geometry(Card("DIAM").e({"1.", "1."}));
  run();
  EXPECT_TRUE(has("    *** WARNING: INFORMATION ON CARD TYPE DIAM IS IGNORED IN INTERFACE MODE ***"));
}

// A long node list over a page break: the column header comes again on the
// new page, right after the page header; the leg table does not repeat it.
TEST_F(GeometrySummary, ColumnHeaderRepeatedAfterAPageBreak) {
  pages(30);
  for (int i = 1; i <= 60; ++i) {
    geometry(Card("NODE").e({std::to_string(i) + ".", "1.", "2.", "3."}));
  }
  run();
  const Lines all = listing();
  const std::string header = "    NODENUMBER   X-COORDINATE   Y-COORDINATE   Z-COORDINATE";
  int headers = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i] != header) continue;
    ++headers;
    ASSERT_LT(i + 2, all.size());
    EXPECT_EQ(all[i + 1], "");
    // Each header is followed by node rows; every one after the first is
    // the first text after a page header and its blank line.
    EXPECT_EQ(all[i + 2].substr(0, 2), "  ");
    if (headers > 1) {
      EXPECT_EQ(all[i - 2].substr(0, 7), "1HEADER");
      EXPECT_EQ(all[i - 1], "");
    }
  }
  EXPECT_EQ(headers, 3);  // rows on three pages
  // Every node is listed once.
  EXPECT_EQ(count("        60          0.10E+01       0.20E+01       0.30E+01"), 1);
  EXPECT_EQ(count("         1          0.10E+01       0.20E+01       0.30E+01"), 1);
}

}  // namespace
