// Batch-mode geometry: members re-indexed to node positions with their
// diameters, the superelement type of the run, the data-check listing, and
// runs of the built program on decks with a structure on cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "card_feed.h"
#include "input/batch_geometry.h"
#include "loads/loads_services.h"

namespace {

using cardfeed::Card;
using cardfeed::CardFeed;
namespace fs = std::filesystem;

constexpr int kGeometry = 2;

class BatchGeometry : public CardFeed {
 protected:
  void node(const char* number, const char* x, const char* y, const char* z) {
    feed(kGeometry, Card("NODE").e({number, x, y, z}));
  }
  void member(const char* number, const char* n1, const char* n2, const char* category) {
    feed(kGeometry, Card("MEMB").e({number, n1, n2, category}));
  }
  void diameter(const char* category, const char* d) { feed(kGeometry, Card("DIAM").e({category, d})); }
  // Nodes 10, 20, 30 (20 given twice), categories 1 and 2 (2 twice).
  void structure() {
    node("10.", "0.", "0.", "-20.");
    node("20.", "1.", "0.", "0.");
    node("30.", "5.", "0.", "0.");
    node("20.", "2.", "0.", "0.");
    diameter("2.", "1.0");
    diameter("2.", "1.5");
    diameter("1.", "0.5");
    member("7.", "30.", "10.", "2.");
    member("8.", "10.", "20.", "1.");
    member("9.", "20.", "30.", "3.");  // no category 3
  }
};

TEST_F(BatchGeometry, MembersPointAtNodePositionsAndTheLastMatchWins) {
  structure();
  ASSERT_FALSE(LOGERR);
  NTYPE = 0;
  GPRP81(false, LOGERR);
  EXPECT_FALSE(LOGERR);
  const BatchStructure& s = gBatchStructure;
  ASSERT_EQ(s.nMembers, 3);
  EXPECT_EQ(s.memberNumber(1), 7);
  EXPECT_EQ(s.endNode(1, 1), 3);
  EXPECT_EQ(s.endNode(1, 2), 1);
  EXPECT_EQ(s.endNode(2, 2), 4);  // the later node 20
  EXPECT_EQ(s.diameter(1), 1.5f);
  EXPECT_EQ(s.diameter(2), 0.5f);
  EXPECT_EQ(s.diameter(3), 0.0f);
  EXPECT_EQ(s.nodeNumber(4), 20);
  EXPECT_EQ(s.xyz(1, 3), -20.0f);
  // One superelement type: number 0, members, nodes, one occurrence.
  EXPECT_EQ(NTYPE, 1);
  const float words[7] = {0, 1, 3, 1, 4, 1, 0};
  for (int w = 1; w <= 7; ++w) EXPECT_EQ(gBatchSuperelementTable.words(w, 1), words[w - 1]) << w;
  EXPECT_TRUE(listing().empty());  // nothing listed without a data check
}

TEST_F(BatchGeometry, DataCheckListsTheStructure) {
  structure();
  gPrintControlBlock.linesPerPage = 60;
  GPRP81(true, LOGERR);
  std::vector<std::string> l = listing();
  // The listing starts on a new page after its header lines.
  const auto at = std::find(l.begin(), l.end(), " BATCH MODE GEOMETRIC STRUCTURE AS SET UP:");
  ASSERT_NE(at, l.end());
  const std::vector<std::string> expected = {
      " BATCH MODE GEOMETRIC STRUCTURE AS SET UP:",
      " " + std::string(41, '-'),
      "",
      "    NODES INPUT",
      "      1       10     0.000      0.000     -20.00",
      "      2       20     1.000      0.000      0.000",
      "      3       30     5.000      0.000      0.000",
      "      4       20     2.000      0.000      0.000",
      "",
      "    MEMBERS RE-INDEXED AND DIAMETER",
      "      1      7      3      1     1.500",
      "      2      8      1      4    0.5000",
      "      3      9      4      3     0.000",
  };
  ASSERT_GE(l.end() - at, static_cast<long>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(at[i], expected[i]) << i;
  EXPECT_EQ(at[-1], "");
  EXPECT_EQ(at[-2], "");
}

TEST_F(BatchGeometry, UnknownEndNodeIsAnInputError) {
  node("1.", "0.", "0.", "0.");
  diameter("1.", "1.0");
  member("5.", "1.", "2.", "1.");
  GPRP81(false, LOGERR);
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(gBatchStructure.endNode(1, 2), 0);
  const auto l = listing();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[1], "    *** ERROR: MEMBER NO     5 REFERS TO UNDEFINED NODE NO     2 ***");
}

TEST_F(BatchGeometry, NoMembers) {
  node("1.", "0.", "0.", "0.");
  GPRP81(false, LOGERR);
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(gBatchSuperelementTable.words(3, 1), 0.0f);
  EXPECT_EQ(gBatchSuperelementTable.words(5, 1), 1.0f);
}

// Runs of the built program on a deck of tests/data/input in a fresh folder.
struct DeckRun {
  haldutest::TempDir dir;
  haldutest::RunResult result;
  std::string listing;
  std::string trf;
  explicit DeckRun(const std::string& deck) {
    fs::copy_file(std::string(HALDU_TEST_DATA) + "/input/" + deck, dir.path() / "HALDU.INP");
    result = haldutest::runProgram(dir.path());
    listing = haldutest::readFile(dir.path() / "HALDU.LIS");
    trf = haldutest::readFile(dir.path() / "TRF.out");
  }
  size_t occurrences(const std::string& text, const std::string& part) const {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

TEST(BatchGeometryRun, DataCheckListsTheStructureAndEnds) {
  DeckRun r("batch_check.inp");
  EXPECT_EQ(r.result.exitCode, 0);
  const size_t head = r.listing.find(" BATCH MODE GEOMETRIC STRUCTURE AS SET UP:");
  const size_t end = r.listing.find(" E N D   O F   D A T A   C H E C K");
  ASSERT_NE(head, std::string::npos) << r.listing;
  ASSERT_NE(end, std::string::npos);
  EXPECT_LT(head, end);
  EXPECT_NE(r.listing.find("      1      1      3      1     1.500"), std::string::npos);
  EXPECT_EQ(r.listing.find("I N P U T   E R R O R S"), std::string::npos);
  // The deck gives a water depth, but a data check ends before any depth is analysed.
  EXPECT_EQ(r.listing.find("W A T E R   D E P T H"), std::string::npos);
}

TEST(BatchGeometryRun, TwoDepthsRunTheDepthLoop) {
  DeckRun r("two_depths.inp");
  EXPECT_EQ(r.result.exitCode, 0);
  // Both depths are loaded, each with its block on TRF.out, and the run
  // ends normally.
  EXPECT_EQ(r.occurrences(r.listing, "*   W A T E R   D E P T H :      50.000   *"), 1u) << r.listing;
  EXPECT_EQ(r.occurrences(r.trf, "***** WATER DEPTH "), 2u) << r.trf;
  EXPECT_EQ(r.occurrences(r.listing, "STRUCTURE LOADS: "), 2u);
  EXPECT_NE(r.listing.find(" P R O G R A M   N O R M A L   E N D "), std::string::npos);
}

}  // namespace
