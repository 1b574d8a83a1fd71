// Hydrodynamic data set cards fed through the card interpreter: the drag
// and inertia function tables and their limits, the coefficient tables,
// marine growth, the API recipe, and the rows of the CGWD cards with their
// capacity.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "card_feed.h"
#include "input/card_handlers.h"

namespace {

using cardfeed::Card;
using cardfeed::CardFeed;

// The helpers build one card each and send it through the interpreter; tests then read the results
// from the global tables and the captured listing. They are public because the lambdas in
// TableLimitsAreReported call table() through a HydroCards&, which protected access would not
// allow.
class HydroCards : public CardFeed {
 public:
  // A CDRG or CMAS card: kind (F5.2 in columns 6-10), roughness, pairs.
  void table(const char* name, std::string_view kind, std::string_view roughness,
             std::initializer_list<std::string_view> pairs) {
    // The name field is 5 columns wide here, so the kind starts in column 6 and the roughness in
    // column 11.
    Card c(name, 5);
    c.f(5, kind).f(10, roughness);
    // Values alternate argument, coefficient. With the roughness in the first of the seven E10.2
    // fields, one card has room for three pairs; longer tables need further cards with the same
    // roughness.
    for (std::string_view p : pairs) c.f(10, p);
    feed(kHydroSet, c);
  }
  // A CGWD card: IGWD, six coefficients (F5.0 each), DIR (F10.0), ISEA.
  void gwd(std::string_view igwd, std::string_view dir = "", std::string_view isea = "") {
    // Columns: IGWD 6-10, coefficients 11-40, DIR 41-50, ISEA 51-55. The coefficients are fixed at
    // 1, 1, 1, 2, 2, 2 because the tests using this helper look at grouping and row limits, not at
    // coefficient values.
    feed(kHydroSet, Card("CGWD", 5).f(5, igwd).f(5, "1.").f(5, "1.").f(5, "1.").f(5, "2.")
                        .f(5, "2.").f(5, "2.").f(10, dir).f(5, isea));
  }
  static std::string line(const char* format, int a, int b = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
  }
};

// Both accessors return references to the live globals, so a reference taken before a restart() or
// a further card shows the later contents, not a snapshot.
const CoefficientFunctionTable& drag() { return gCoefficientTables.drag; }
const CoefficientFunctionTable& inertia() { return gCoefficientTables.inertia; }

// EQVL renames CDRG to XDRG and CMAS to CDRG: a card named CDRG is then the
// inertia card and fills the inertia table, XDRG the drag table.
TEST_F(HydroCards, RenamedCardsFillTheTableOfTheirPlace) {
  // The 28 characters are data set (HYDR), present name, new name and the card's format. CDRG is
  // renamed away first, so the name is free when the second card gives it to CMAS.
  feed(kControlSet, Card("EQVL", 5).f(28, "HYDRCDRGXDRG(5X,F5.2,7E10.2)"));
  feed(kControlSet, Card("EQVL", 5).f(28, "HYDRCMASCDRG(5X,F5.2,7E10.2)"));
  // The values tell the tables apart: kind 2 and coefficient 1.8 must turn up under inertia
  // although the card is named CDRG.
  table("CDRG", "2.", "0.", {"1.", "1.6", "20.", "1.8"});
  table("XDRG", "1.", "0.", {"1.E5", "1.2", "1.E6", "0.7"});
  EXPECT_FALSE(LOGERR);
  EXPECT_TRUE(listing().empty());
  EXPECT_EQ(inertia().kind, 2);
  EXPECT_EQ(inertia().nPoints(1), 2);
  EXPECT_FLOAT_EQ(inertia().coefficient(2, 1), 1.8f);
  EXPECT_EQ(drag().kind, 1);
  EXPECT_FLOAT_EQ(drag().argument(2, 1), 1e6f);
}

TEST_F(HydroCards, JacketDeckFillsTheTables) {
  feedFile(kHydroSet, "hydro_jacket.cards");
  EXPECT_FALSE(LOGERR);
  EXPECT_TRUE(listing().empty());

  // Drag: roughness 0 with four points over two cards, then roughness 0.05.
  const CoefficientFunctionTable& d = drag();
  EXPECT_EQ(d.kind, 1);
  // count is the number of cards, nTables() the number of roughness values: two cards for
  // roughness 0 and one for 0.05 give 3 and 2. A card that repeats a roughness adds its points to
  // the existing table.
  EXPECT_EQ(d.count, 3);
  EXPECT_EQ(d.nTables(), 2);
  EXPECT_EQ(d.nPoints(1), 4);
  EXPECT_EQ(d.nPoints(2), 2);
  EXPECT_FLOAT_EQ(d.roughness(1), 0.0f);
  EXPECT_FLOAT_EQ(d.roughness(2), 0.05f);
  const float rn1[4] = {1e5f, 3e5f, 1e6f, 3e6f}, cd1[4] = {1.2f, 0.9f, 0.7f, 0.75f};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_FLOAT_EQ(d.argument(k, 1), rn1[k - 1]) << k;
    EXPECT_FLOAT_EQ(d.coefficient(k, 1), cd1[k - 1]) << k;
  }
  // In the flat array, point k takes ten places: arguments for roughness e = 1 to 5 at 10k+e,
  // coefficients five places further on. Point 2 of roughness 2 is therefore T[22] and T[27].
  // Changing either limit changes this layout.
  EXPECT_FLOAT_EQ(d.T[10 * 2 + 2], 1e6f);       // place 10k+e
  EXPECT_FLOAT_EQ(d.T[10 * 2 + 2 + 5], 1.05f);  // place 10k+e+5
  const CoefficientFunctionTable& m = inertia();
  EXPECT_EQ(m.kind, 2);
  EXPECT_EQ(m.nTables(), 1);
  EXPECT_EQ(m.nPoints(1), 2);
  EXPECT_FLOAT_EQ(m.argument(2, 1), 20.0f);
  EXPECT_FLOAT_EQ(m.coefficient(2, 1), 1.6f);

  const CoefficientTables& t = gCoefficientTables;
  // One CDIA card fills two rows, so the count is 1 while rows 1 and 2 both hold data. CDWR below
  // works the same way; COEF and CDFN use one row per card.
  EXPECT_EQ(t.nCDIA, 1);
  const float cdia[2][3] = {{0.5f, 0.7f, 2.0f}, {2.0f, 0.65f, 1.8f}};
  for (int r = 1; r <= 2; ++r)
    for (int j = 1; j <= 3; ++j) EXPECT_FLOAT_EQ(t.CDIA(r, j), cdia[r - 1][j - 1]);
  EXPECT_EQ(t.nCOEF, 2);
  EXPECT_FLOAT_EQ(t.COEF(2, 1), -20.0f);
  EXPECT_FLOAT_EQ(t.COEF(2, 5), 1.6f);
  EXPECT_EQ(t.nCDWR, 1);
  const float cdwr[2][4] = {{1e5f, 1.2f, 0.0f, 1.1f}, {1e6f, 0.8f, 0.0f, 0.7f}};
  for (int r = 1; r <= 2; ++r)
    for (int j = 1; j <= 4; ++j) EXPECT_FLOAT_EQ(t.CDWR(r, j), cdwr[r - 1][j - 1]);
  EXPECT_EQ(t.nCDFN, 1);
  EXPECT_FLOAT_EQ(t.CDFN(1, 1), 0.5f);
  EXPECT_FLOAT_EQ(t.CDFN(1, 8), 1.6f);
  EXPECT_EQ(gCardCountBlock.nCPRI, 2);
  EXPECT_EQ(t.CPRI[0].str(), padded("SPEC", 10));  // first word of columns 11-20
  EXPECT_EQ(t.CPRI[1].str(), padded("FUNC", 10));
  EXPECT_FLOAT_EQ(t.mfDiameterLimit, 4.5f);
  EXPECT_EQ(gCardCountBlock.nAPIM, 1);
  const float apim[11] = {101, 110, 2, 1, 1, 0.5f, 15, 0.65f, 0.7f, 1.6f, 1.7f};
  for (int j = 1; j <= 11; ++j) EXPECT_FLOAT_EQ(t.APIM(1, j), apim[j - 1]) << j;

  EXPECT_EQ(gMarineGrowthTable.count, 2);
  const float mgrw[7] = {-50.0f, -10.0f, 0.05f, 0.02f, 1.0f, 3.0f, 1.1f};
  for (int j = 1; j <= 7; ++j) EXPECT_FLOAT_EQ(gMarineGrowthTable.rows(1, j), mgrw[j - 1]) << j;

  const RunControlBlock& r = gRunControlBlock;
  // A separate flag records that the card was given, since 0 is also a valid value for the
  // switches.
  EXPECT_EQ(r.apiGiven, 1);
  EXPECT_EQ(r.apiDopplerSwitch, 1);
  EXPECT_EQ(r.apiWakeSwitch, 1);
  EXPECT_FLOAT_EQ(r.apiWakeAngle, 15.0f);  // blank V3
  EXPECT_EQ(r.apiCurrentSwitch, -1);
  EXPECT_FLOAT_EQ(KINSCA, 0.85f);
  EXPECT_EQ(r.IMASS, 1);
  EXPECT_EQ(r.IMASS_MET, 2);

  // CGWD: IGWD 4, 0, 4 form one group of three rows; 7 a second group.
  EXPECT_EQ(gCardCountBlock.nCGWD, 4);
  EXPECT_EQ(gCardCountBlock.nCGWDGroups, 2);
  CgwdTables& g = gCgwdTables;
  // ASSERT rather than EXPECT: the test must stop here, because the reads below index into the
  // allocated rows.
  ASSERT_TRUE(g.allocated());
  // Row 2 expects 4 although its card gave 0: a zero IGWD takes over the number of the row before.
  // Column 1 holds IGWD, 2 to 7 the coefficients, 8 DIR and 9 ISEA.
  const float igwd[4] = {4, 4, 4, 7}, dir[4] = {0, 90, 0, 45}, isea[4] = {0, 0, 3, 0};
  for (int row = 1; row <= 4; ++row) {
    EXPECT_FLOAT_EQ(g.cdcm(row, 1), igwd[row - 1]) << row;
    EXPECT_FLOAT_EQ(g.cdcm(row, 8), dir[row - 1]) << row;
    EXPECT_FLOAT_EQ(g.cdcm(row, 9), isea[row - 1]) << row;
    EXPECT_FLOAT_EQ(g.cdcm(row, 10), 0.0f) << row;
  }
  EXPECT_FLOAT_EQ(g.cdcm(2, 2), 1.1f);
  EXPECT_FLOAT_EQ(g.cdcm(4, 7), 1.9f);
  EXPECT_FLOAT_EQ(g.cgwd(1, 1), 0.0f);  // the group index is left to the summary
}

// Kinds combine like bits: 1 with 2 gives 3, 3 with another 1 stays 3, and 2 with 0 stays 2. The
// points of all cards still go into one table whatever their kind, hence three drag points.
TEST_F(HydroCards, TableKindsCombineToBoth) {
  table("CDRG", "1.", "", {"1.E5", "1.2"});
  table("CDRG", "2.", "", {"10.", "1.1"});
  table("CDRG", "1.", "", {"1.E6", "0.7"});  // stays 3
  table("CMAS", "2.", "", {"10.", "1.5"});
  table("CMAS", "0.", "", {"20.", "1.4"});  // kind 0 changes nothing
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(drag().kind, 3);
  EXPECT_EQ(drag().nPoints(1), 3);
  EXPECT_EQ(inertia().kind, 2);
  EXPECT_EQ(inertia().nPoints(1), 2);
}

TEST_F(HydroCards, PairsNotAboveZeroAreSkipped) {
  // The first pair falls out for its zero coefficient and the second for its negative argument.
  // The third becomes point 1, so skipped pairs leave no gap in the table.
  table("CDRG", "1.", "-0.5", {"1.E5", "0.", "-1.", "1.", "3.E5", "0.9"});
  EXPECT_FALSE(LOGERR);
  EXPECT_FLOAT_EQ(drag().roughness(1), 0.0f);  // a first roughness not above zero is 0
  EXPECT_EQ(drag().nPoints(1), 1);
  EXPECT_FLOAT_EQ(drag().argument(1, 1), 3e5f);
  EXPECT_FLOAT_EQ(drag().coefficient(1, 1), 0.9f);
}

// The table limits: roughness values, points, cards, and no storing after
// an input error.
TEST_F(HydroCards, TableLimitsAreReported) {
  // cards is a plain function pointer, so its lambdas capture nothing and get the fixture as an
  // argument. listing is the complete expected output, and nPointsLast belongs to the roughness
  // opened last.
  struct Case {
    const char* what;
    void (*cards)(HydroCards&);
    std::vector<std::string> listing;
    int nTables, nPoints1, nPointsLast;
  };
  const Case cases[] = {
      {"sixth roughness",
       [](HydroCards& h) {
         // The sixth card is refused before a table is opened for it, so five tables of one point
         // each remain.
         for (const char* r : {"0.", "0.01", "0.02", "0.03", "0.04", "0.05"})
           h.table("CDRG", "1.", r, {"1.E5", "1."});
       },
       {"      *** ERROR CARD NO   6: ALREADY 5 VALUES OF THE ROUGHNESS COEFFICIENT HAVE BEEN INPUT"},
       5, 1, 1},
      {"tenth drag point",
       [](HydroCards& h) {
         // Three cards of three pairs fill the nine points. The fourth card brings two surplus
         // pairs but causes a single message.
         for (int i = 0; i < 3; ++i) h.table("CDRG", "1.", "", {"1.", "1.", "2.", "1.", "3.", "1."});
         h.table("CDRG", "1.", "", {"4.", "1.", "5.", "1."});
       },
       {"      *** ERROR CARD NO   4: ATTEMPT TO INPUT MORE THAN 9 VALUES FOR CD"}, 1, 9, 9},
      {"tenth inertia point",
       [](HydroCards& h) {
         // The limit applies per pair, not per card: four cards give 8 points, the fifth card's
         // first pair is stored as the ninth, and its second pair is reported.
         for (int i = 0; i < 5; ++i) h.table("CMAS", "2.", "", {"1.", "1.", "2.", "1."});
       },
       {"      *** ERROR CARD NO   5: ATTEMPT TO INPUT MORE THAN 9 VALUES FOR CM"}, 1, 9, 9},
      {"no pairs",
       [](HydroCards& h) { h.table("CDRG", "1.", "0.05", {"", "", "1.E5", "0."}); },
       {"      *** ERROR CARD NO   1: NO VALUES HAVE BEEN GIVEN FOR CD"}, 1, 0, 0},
      {"new roughness without pairs",
       [](HydroCards& h) {
         // The second card opens a table for roughness 0.1 before its lack of pairs is noticed, so
         // two tables remain and the last has 0 points.
         h.table("CMAS", "1.", "0.", {"1.E5", "2."});
         h.table("CMAS", "1.", "0.1", {});
       },
       {"      *** ERROR CARD NO   2: NO VALUES HAVE BEEN GIVEN FOR CM"}, 2, 1, 0},
      {"sixteenth card",
       [](HydroCards& h) {
         // Only card 1 reports missing values; cards 2 to 15 are silent because an error already
         // stands. They are still counted, so card 16 exceeds the maximum of 15, and that message
         // appears despite the earlier error.
         for (int i = 0; i < 16; ++i) h.table("CDRG", "1.", "", {});
       },
       {"      *** ERROR CARD NO   1: NO VALUES HAVE BEEN GIVEN FOR CD",
        "      *** ERROR CARD NO  16: ALREADY   15 CARD(S) OF TYPE *CDRG* HAVE BEEN INPUT"},
       1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs cleared tables, error flag and listing, and card numbers starting at 1
    // again, as the expected messages count from there.
    restart();
    c.cards(*this);
    EXPECT_TRUE(LOGERR);
    EXPECT_EQ(listing(), c.listing);
    // Each case feeds a single card type, so a drag count above zero identifies the table under
    // test. Cards are counted even when they fail, which keeps this choice valid for the error
    // cases.
    const CoefficientFunctionTable& t = drag().count > 0 ? drag() : inertia();
    EXPECT_EQ(t.nTables(), c.nTables);
    EXPECT_EQ(t.nPoints(1), c.nPoints1);
    EXPECT_EQ(t.nPoints(t.nTables()), c.nPointsLast);
    for (int p = 1; p <= 100; ++p) {
      // The ninth point of roughness 1 is the last place written.
      if (p > 10 * 9 + 5 + 5) { EXPECT_EQ(t.T[p], 0.0f) << p; }
    }
  }
}

TEST_F(HydroCards, NothingIsStoredAfterAnInputError) {
  table("CDRG", "1.", "", {"1.E5", "1.2"});
  // 1.X cannot be read as a number, which sets LOGERR for the cards that follow.
  feed(kHydroSet, Card("COEF").e({"1.X"}));  // an earlier error of any card
  table("CDRG", "1.", "", {"3.E5", "0.9"});
  table("CMAS", "1.", "", {"1.E5", "2.0"});
  EXPECT_TRUE(LOGERR);
  // Counting goes on after the error while storing stops: two drag cards but one point, one
  // inertia card but no table.
  EXPECT_EQ(drag().count, 2);
  EXPECT_EQ(drag().nPoints(1), 1);
  EXPECT_EQ(inertia().count, 1);
  EXPECT_EQ(inertia().nTables(), 0);
  EXPECT_EQ(listing().size(), 1u);  // only the format error
}

TEST_F(HydroCards, InterleavedDragAndInertiaCardsKeepTheirOwnPoints) {
  table("CDRG", "1.", "", {"1.E5", "1.2", "3.E5", "0.9"});
  table("CMAS", "1.", "", {"1.E5", "2.0"});
  // This card must continue at drag point 3. A fill position shared between the two tables would
  // put its pair in the wrong place after the CMAS card.
  table("CDRG", "1.", "", {"1.E6", "0.7"});
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(drag().nPoints(1), 3);
  const float rn[3] = {1e5f, 3e5f, 1e6f}, cd[3] = {1.2f, 0.9f, 0.7f};
  for (int k = 1; k <= 3; ++k) {
    EXPECT_FLOAT_EQ(drag().argument(k, 1), rn[k - 1]) << k;
    EXPECT_FLOAT_EQ(drag().coefficient(k, 1), cd[k - 1]) << k;
  }
  EXPECT_EQ(inertia().nPoints(1), 1);
}

TEST_F(HydroCards, TableTraceFollowsTheTraceLevel) {
  gPrintControlBlock.traceLevel = 7;
  table("CDRG", "1.", "", {"1.E5", "1.2"});
  const std::vector<std::string> l = listing();
  // Guards l[1], front() and back() below against a short listing.
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(l.front(), " ENTERING SUBROUTINE CTAB81");
  EXPECT_EQ(l[1], "    WITH INPUT PARAMETERS:");
  // At level 7 more lines follow the leaving line, so it is searched for instead of being expected
  // at the end.
  EXPECT_NE(std::find(l.begin(), l.end(), " LEAVING SUBROUTINE CTAB81"), l.end());
  EXPECT_EQ(l.back(), "     LOGERR = F");

  // The listing has to be emptied too, since the level 5 result is compared as a whole: the
  // entering and leaving lines and nothing else.
  restart();
  gPrintControlBlock.traceLevel = 5;
  table("CDRG", "1.", "", {"1.E5", "1.2"});
  const std::vector<std::string> expected = {" ENTERING SUBROUTINE CTAB81",
                                             " LEAVING SUBROUTINE CTAB81"};
  EXPECT_EQ(listing(), expected);
}

TEST_F(HydroCards, ApiWakeAngle) {
  struct Case {
    const char *v1, *v2, *v3, *v4;
    int doppler, wake;
    float angle;
    int current;
  };
  // Only the second row overrides a given angle: wake switch -1 turns 30 into -1, while switch 0
  // in the third row keeps 22.5. That row also pins the rounding, -0.5 to -1 and 0.5 to 1.
  const Case cases[] = {
      {"", "1.", "", "", 0, 1, 15.0f, 0},           // blank angle: 15 degrees
      {"", "-1.", "30.", "", 0, -1, -1.0f, 0},      // no wake adjustment: -1 whatever V3 says
      {"-0.5", "0.", "22.5", "0.5", -1, 0, 22.5f, 1},  // nearest integers, halves away from zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v3);
    restart();
    feed(kHydroSet, Card("API ").f(5, c.v1).f(5, c.v2).f(5, c.v3).f(5, c.v4));
    EXPECT_FALSE(LOGERR);
    const RunControlBlock& r = gRunControlBlock;
    EXPECT_EQ(r.apiGiven, 1);
    EXPECT_EQ(r.apiDopplerSwitch, c.doppler);
    EXPECT_EQ(r.apiWakeSwitch, c.wake);
    EXPECT_FLOAT_EQ(r.apiWakeAngle, c.angle);
    EXPECT_EQ(r.apiCurrentSwitch, c.current);
  }
}

TEST_F(HydroCards, MarineGrowthRangeIsTestedAndStillStored) {
  // Z1 equal to Z2 already counts as a wrong range. Unlike the drag and inertia tables, the row is
  // kept although LOGERR is set.
  feed(kHydroSet, Card("MGRW").e({"-10.", "-10.", "0.1"}));
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(listing(), std::vector<std::string>{
                           "      *** ERROR CARD NO   1: WRONG MEMBER RANGE DEFINITION, CARD TYPE *MGRW*"});
  EXPECT_EQ(gMarineGrowthTable.count, 1);
  EXPECT_FLOAT_EQ(gMarineGrowthTable.rows(1, 3), 0.1f);
}

// Tables that keep their own count: the count stops at the table's size.
// Single-valued cards: the first card's value stays.
TEST_F(HydroCards, SurplusCardsAreReportedAndNeverStored) {
  // count and last are functions because the globals must be read after the cards have been fed,
  // not when the case list is built.
  struct Case {
    const char* name;
    int max;
    int (*count)();
    float (*last)();  // first value of the last row that fits
  };
  // CDIA and CDWR use two rows per card, so the last card that fits starts at row 2*6-1 = 11 and
  // 2*20-1 = 39. The others use one row per card or hold a single value.
  const Case cases[] = {
      {"CDIA", 6, [] { return gCoefficientTables.nCDIA; }, [] { return gCoefficientTables.CDIA(11, 1); }},
      {"COEF", 10, [] { return gCoefficientTables.nCOEF; }, [] { return gCoefficientTables.COEF(10, 1); }},
      {"MGRW", 100, [] { return gMarineGrowthTable.count; }, [] { return gMarineGrowthTable.rows(100, 1); }},
      {"CDWR", 20, [] { return gCoefficientTables.nCDWR; }, [] { return gCoefficientTables.CDWR(39, 1); }},
      {"APIM", 1000, [] { return gCardCountBlock.nAPIM; }, [] { return gCoefficientTables.APIM(1000, 1); }},
      {"KSCA", 1, [] { return gCardCountBlock.nKSCA; }, [] { return KINSCA; }},
      {"API ", 1, [] { return gCardCountBlock.nAPI; }, [] { return float(gRunControlBlock.apiDopplerSwitch); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    // Card i carries the value i, so the last fitting row must show max; for the single-valued
    // cards, a 2 would mean that the second card had overwritten the first.
    for (int i = 1; i <= c.max + 1; ++i) {
      const std::string v = std::to_string(i) + ".";
      // The larger second value keeps every MGRW range valid; otherwise range messages would join
      // the one surplus message expected.
      const std::string big = std::to_string(i + 1000) + ".";
      // Value i where each card's first kept value is read.
      if (std::string_view(c.name) == "APIM") {
        feed(kHydroSet, Card(c.name).f(5, "").f(10, v));
      } else if (std::string_view(c.name) == "KSCA" || std::string_view(c.name) == "API ") {
        feed(kHydroSet, Card(c.name).f(5, v));
      } else {
        feed(kHydroSet, Card(c.name).e({v, big}));  // MGRW: Z1 below Z2
      }
    }
    EXPECT_TRUE(LOGERR);
    // These four stop counting at the maximum, the rest count the surplus card too: 6 for CDIA
    // after seven cards, but 1001 for APIM after 1001.
    const bool ownCount = std::string_view("CDIA COEF MGRW CDWR").find(c.name) != std::string::npos;
    EXPECT_EQ(c.count(), ownCount ? c.max : c.max + 1);
    EXPECT_FLOAT_EQ(c.last(), static_cast<float>(c.max));
    EXPECT_EQ(listing(), std::vector<std::string>{line(
                             "      *** ERROR CARD NO%4d: ALREADY %4d CARD(S) OF TYPE *", c.max + 1,
                             c.max) + c.name + "* HAVE BEEN INPUT"});
  }
}

TEST_F(HydroCards, CdfnAndCpriLimits) {
  // Card numbers run on across types: CDFN takes 1 to 13, so the seventh CPRI card is number 20 in
  // the message. The CPRI words are still stored although the thirteenth CDFN card has already set
  // LOGERR.
  for (int i = 1; i <= 13; ++i) feed(kHydroSet, Card("CDFN", 8).f(8, std::to_string(i) + "."));
  for (const char* w : {"FEM", "API", "COEF", "FUNC", "SPEC", "CDIR", "EXTRA"})
    feed(kHydroSet, Card("CPRI").f(10, w));
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(gCoefficientTables.nCDFN, 12);
  EXPECT_FLOAT_EQ(gCoefficientTables.CDFN(12, 1), 12.0f);
  // CPRI counts its surplus card, giving 7, while CDFN stays at 12. The word array starts at 0, so
  // index 5 is the sixth and last word kept.
  EXPECT_EQ(gCardCountBlock.nCPRI, 7);
  EXPECT_EQ(gCoefficientTables.CPRI[5].str(), padded("CDIR", 10));
  const std::vector<std::string> expected = {
      "      *** ERROR CARD NO  13: ALREADY   12 CARD(S) OF TYPE *CDFN* HAVE BEEN INPUT",
      "      *** ERROR CARD NO  20: ALREADY    6 CARD(S) OF TYPE *CPRI* HAVE BEEN INPUT"};
  EXPECT_EQ(listing(), expected);
}

TEST_F(HydroCards, CgwdGroupNumbers) {
  gwd("", "0.");  // a first card without IGWD keeps 0
  gwd("", "30.");
  gwd("5.");
  gwd("0.");      // 0 continues group 5
  gwd("5.");      // 5 seen before: no new group
  EXPECT_FALSE(LOGERR);
  CgwdTables& g = gCgwdTables;
  const float igwd[5] = {0, 0, 5, 5, 5};
  for (int row = 1; row <= 5; ++row) EXPECT_FLOAT_EQ(g.cdcm(row, 1), igwd[row - 1]) << row;
  EXPECT_EQ(gCardCountBlock.nCGWD, 5);
  // The leading rows with number 0 form a group of their own; together with group 5 that makes
  // two.
  EXPECT_EQ(gCardCountBlock.nCGWDGroups, 2);
  EXPECT_TRUE(listing().empty());
}

TEST_F(HydroCards, CgwdGroupLimit) {
  // Every card has a new IGWD, so the groups reach their limit of 20000 long before the rows run
  // out. Card 20001 is reported, yet both the group count and its row include it.
  for (int i = 1; i <= 20001; ++i) gwd(std::to_string(i) + ".");
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(gCardCountBlock.nCGWDGroups, 20001);
  EXPECT_FLOAT_EQ(gCgwdTables.cdcm(20001, 1), 20001.0f);  // the row is kept
  EXPECT_EQ(listing(), std::vector<std::string>{
                           // Card number and maximum take the columns they need.
                           "      *** ERROR CARD NO20001: ALREADY 20000 CARD(S) OF TYPE *CGWD* HAVE BEEN INPUT"});
}

TEST_F(HydroCards, CgwdRowsStopAtTheTableSize) {
  gwd("1.");
  // Skip ahead: the next card is the table's last row, the one after it a surplus.
  gCardCountBlock.nCGWD = CgwdTables::kCardRows - 1;
  gwd("2.", "10.");
  gwd("3.", "20.");
  EXPECT_TRUE(LOGERR);
  CgwdTables& g = gCgwdTables;
  EXPECT_EQ(g.cardRows, 720000);
  EXPECT_FLOAT_EQ(g.cdcm(720000, 1), 2.0f);
  EXPECT_FLOAT_EQ(g.cdcm(720000, 8), 10.0f);
  EXPECT_EQ(gCardCountBlock.nCGWD, 720001);
  EXPECT_EQ(listing(), std::vector<std::string>{
                           "      *** ERROR CARD NO   3: ALREADY 720000 CARD(S) OF TYPE *CGWD* HAVE BEEN INPUT"});
}

TEST_F(HydroCards, CgwdFailedAllocationStoresNothing) {
  // With this switch set the row tables stay unallocated. Both cards are counted all the same, but
  // the failure is listed once, not again for the second card.
  gCgwdAllocationFails = true;
  gwd("1.");
  gwd("2.");
  EXPECT_TRUE(LOGERR);
  EXPECT_FALSE(gCgwdTables.allocated());
  EXPECT_EQ(gCardCountBlock.nCGWD, 2);
  const std::vector<std::string> l = listing();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_NE(l[0].find("*** ERROR : Cannot allocate CGWD-related        arrays, CDCM_GWD or CGWD. "
                      "SUBROUTINE: CARD81."),
            std::string::npos);
}

}  // namespace
