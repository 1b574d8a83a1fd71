// Geometry data set cards fed through the card interpreter: the batch-mode
// structure tables, legs, overlaps, conductor definitions, mudplane,
// eliminated superelement types, and the count limits of every table.
#include <cstdio>
#include <string>
#include <vector>

#include "card_feed.h"

namespace {

using cardfeed::Card;
using cardfeed::CardFeed;

class GeometryCards : public CardFeed {};

TEST_F(GeometryCards, JacketDeckFillsTheGeometryTables) {
  feedFile(kGeometrySet, "geometry_jacket.cards");
  EXPECT_FALSE(LOGERR);
  EXPECT_TRUE(listing().empty());
  const GeometryTables& g = gGeometryTables;
  const CardCountBlock& k = gCardCountBlock;
  EXPECT_EQ(k.nNODE, 8);
  EXPECT_EQ(k.nMEMB, 8);
  EXPECT_EQ(k.nDIAM, 2);
  EXPECT_EQ(k.nLEG, 3);
  EXPECT_EQ(k.nOVLP, 1);
  EXPECT_EQ(k.nXXXX, 1);
  EXPECT_EQ(k.nMUDP, 1);
  EXPECT_EQ(k.nSELI, 1);
  EXPECT_EQ(k.nATCH, 1);

  const float node7[4] = {7.0f, 6.0f, 6.0f, 10.0f};
  for (int j = 1; j <= 4; ++j) EXPECT_FLOAT_EQ(g.NODE(7, j), node7[j - 1]) << j;
  const int memb8[4] = {8, 8, 5, 2};
  for (int j = 1; j <= 4; ++j) EXPECT_EQ(g.MEMB(8, j), memb8[j - 1]) << j;
  EXPECT_FLOAT_EQ(g.DIAM(1, 2), 1.5f);
  EXPECT_FLOAT_EQ(g.DIAM(2, 1), 2.0f);
  EXPECT_FLOAT_EQ(g.DIAM(2, 2), 0.8f);

  // LEG: blank BAWMG gives 1.0, an explicit zero stays 0.0; a blank
  // superelement type becomes 1.0, a given one is kept.
  const float legs[3][6] = {{1.0f, 0.9f, 1.0f, 5.0f, 1.0f, 1.0f},
                            {0.0f, 0.9f, 2.0f, 6.0f, 1.0f, 1.0f},
                            {0.5f, 0.9f, 3.0f, 7.0f, 2.0f, 1.0f}};
  for (int r = 1; r <= 3; ++r)
    for (int j = 1; j <= 6; ++j) EXPECT_FLOAT_EQ(g.LEG(r, j), legs[r - 1][j - 1]) << r << "," << j;

  const float ovlp[4] = {5.0f, 1.0f, 1.0f, 1.0f};
  for (int j = 1; j <= 4; ++j) EXPECT_FLOAT_EQ(g.OVLP(1, j), ovlp[j - 1]) << j;
  const float xxxx[9] = {1.0f, 0.5f, 0.6f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f};
  for (int j = 1; j <= 9; ++j) EXPECT_FLOAT_EQ(g.XXXX(1, j), xxxx[j - 1]) << j;
  EXPECT_FLOAT_EQ(g.mudplane, -50.0f);
  EXPECT_FLOAT_EQ(g.SELI(1), 3.0f);
}

TEST_F(GeometryCards, MemberNumbersAreTakenAsIntPlusOneTenth) {
  feed(kGeometrySet, Card("MEMB").e({"12.95", "12.85", "-0.15", "1E30"}));
  EXPECT_FALSE(LOGERR);
  const GeometryTables& g = gGeometryTables;
  EXPECT_EQ(g.MEMB(1, 1), 13);  // int(12.95 + 0.1)
  EXPECT_EQ(g.MEMB(1, 2), 12);  // int(12.85 + 0.1)
  EXPECT_EQ(g.MEMB(1, 3), 0);   // truncation toward zero
  EXPECT_EQ(g.MEMB(1, 4), 2147483647);  // saturates instead of overflowing
}

TEST_F(GeometryCards, LegCardWithLetterFailsWithoutStoring) {
  feed(kGeometrySet, std::string("LEG    0.X       0.9"));
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(gCardCountBlock.nLEG, 0);
  const std::vector<std::string> expected = {
      "      *** ERROR CARD NO   1: DATA NOT ACCORDING TO FORMAT : (5X,F5.0,7E10.2)"};
  EXPECT_EQ(listing(), expected);
}

// Every table: max cards are stored, the next is reported with its maximum
// and changes nothing.
TEST_F(GeometryCards, SurplusCardsAreReportedAndNeverStored) {
  struct Case {
    const char* name;
    int max;
    const int& count;
    float (*first)();  // first stored value of the last row that fits
  };
  const Case cases[] = {
      {"MEMB", 400, gCardCountBlock.nMEMB, [] { return float(gGeometryTables.MEMB(400, 1)); }},
      {"NODE", 300, gCardCountBlock.nNODE, [] { return gGeometryTables.NODE(300, 1); }},
      {"DIAM", 200, gCardCountBlock.nDIAM, [] { return gGeometryTables.DIAM(200, 1); }},
      {"OVLP", 50, gCardCountBlock.nOVLP, [] { return gGeometryTables.OVLP(50, 1); }},
      {"LEG ", 50, gCardCountBlock.nLEG, [] { return gGeometryTables.LEG(50, 2); }},
      {"XXXX", 20, gCardCountBlock.nXXXX, [] { return gGeometryTables.XXXX(20, 2); }},
      {"SELI", 100, gCardCountBlock.nSELI, [] { return gGeometryTables.SELI(100); }},
      {"MUDP", 1, gCardCountBlock.nMUDP, [] { return gGeometryTables.mudplane; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    for (int i = 1; i <= c.max + 1; ++i) {
      // Value i in columns 11-20: V1 of most cards, V2 of LEG and XXXX,
      // whose V1 is columns 6-10.
      const std::string v = std::to_string(i) + ".";
      feed(kGeometrySet, Card(c.name, 5).f(5, "1.").e({v, v}));
    }
    EXPECT_TRUE(LOGERR);
    EXPECT_EQ(c.count, c.max + 1);
    EXPECT_FLOAT_EQ(c.first(), static_cast<float>(c.max));
    char line[100];
    std::snprintf(line, sizeof line,
                  "      *** ERROR CARD NO%4d: ALREADY %4d CARD(S) OF TYPE *%s* HAVE BEEN INPUT",
                  c.max + 1, c.max, c.name);
    EXPECT_EQ(listing(), std::vector<std::string>{line});
  }
}

}  // namespace
