// Load summary, frequency domain, tank and wind: the sea-state and period
// tables, the linearisation method and its required cards, the FRQ range,
// the tank's expansion order and sea-state check, the wind rows and checks,
// and a data-check run of a deck with every section.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/test_support.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "input/summary_load.h"
#include "summary_fixture.h"
#include "waves/wave_services.h"

namespace {

using summarytest::Card;
using summarytest::expect_lines;
using Lines = std::vector<std::string>;

// Checks the load summary's sections for frequency-domain sea states, the cylindrical tank and
// wind. The tests feed load cards, adjust global blocks where no card is used, call one of the
// three LoadSummary functions directly and then examine the listing, LOGERR and the values stored
// in the blocks. These blocks and the listing carry over between calls, so restart() has to come
// before the next set of cards. The last test runs the whole program on a deck with all of these
// sections and checks their order and the number of errors.
class FrequencySummary : public summarytest::SummaryTest {
 protected:
  // The base set-up has to run first. The tank block is reset here in addition, and the tank
  // listing test repeats that reset after its own restart() calls.
  void SetUp() override {
    SummaryTest::SetUp();
    reset_block(gTankParameters);
  }
  void load(const std::string& card) { feed(kLoadSet, card); }
  void seafrq(const char* method, const char* table, const char* heading) {
    load(Card("SEAFRQ", 6).f(4, method).e({table, heading}));
  }
  // WIND card: index, velocity, angle, gust factor, level, height exponent,
  // period ratio, formula, force method.
  void wind(const char* index, std::initializer_list<std::string_view> tens, const char* ratio,
            const char* formula, const char* method) {
    load(Card("WIND", 5).f(5, index).e(tens).f(5, ratio).f(5, formula).f(5, method));
  }
  // LOGERR is cleared first, so the result tells what the summary itself refuses and not what
  // reading the cards may already have flagged.
  bool frequencyErrorsOnly() {
    LOGERR = false;
    LoadSummaryFrequencyDomainSeas(LOGERR);
    return LOGERR;
  }
};

TEST_F(FrequencySummary, SeaStatesAndEquallySpacedPeriodsOfAJonswapRun) {
  seafrq("1.", "0.", "0.");
  seafrq("1.", "0.", "90.");
  load(Card("SPECTR").e({"6.", "8.", "0.", "0.", "0.", "0.", "2."}));
  // Five periods from 4 to 20 give a step of (20 - 4) / (5 - 1) = 4, hence the rows 4, 8, 12, 16
  // and 20 below.
  load(Card("FRQ").e({"5.", "4.", "20."}));
  ASSERT_FALSE(LOGERR);
  LoadSummaryFrequencyDomainSeas(LOGERR);
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(gRunControlBlock.LINMET, 1);
  EXPECT_EQ(gSeaSimulationInput.SPECTR[2], 0.0f);  // the JONSWAP defaults are shown only
  const Lines expected = {
      " --------------------------------------",
      "",
      "    LOAD TRANSFER FUNCTIONS WILL BE CALCULATED FOR THE FOLLOWING SEASTATES (HEADINGS):",
      "",
      "    SEASTATE    WAVE     CURRENT TABLE",
      "     NUMBER    HEADING        NO.",
      "",
      "        1        0.0          0",
      "        2       90.0          0",
      "",
      "",
      "    WAVE SPECTRUM TYPE:   JONSWAP WITH PARAMETERS:",
      "    HS=       6.000  TZ=  8.00   SIGMAA=0.0700   SIGMAB=0.0900   GAMMA=3.3000",
      "",
      "    TRANSFER FUNCTIONS WILL BE CALCULATED FOR THE FOLLOWING WAVE PERIODS:",
      "",
      "    PERIOD NO.       PERIOD",
      "",
      "           1            4.000",
      "           2            8.000",
      "           3           12.000",
      "           4           16.000",
      "           5           20.000",
      "",
      "    STATISTICAL LINEARIZATION WILL BE USED TO LINEARIZE THE DRAGFORCES.",
  };
  // Forty lines are asked for although 25 are expected. after() returns fewer when the listing
  // ends, so a surplus line after the linearisation text would show up as a difference.
  expect_lines(after(" FREQUENCY DOMAIN SEASTATES DEFINITION:", 40), expected);
}

TEST_F(FrequencySummary, LinearisationMethodAndTheCardsItNeeds) {
  struct Case {
    const char* method;
    const char* spectrumType;  // nullptr: no SPECTR card
    bool amp;
    int LINMET;
    bool error;
    std::vector<std::string> lines;  // lines that must be listed
  };
  // Method 1 needs a SPECTR card of type 1 or 2 and merely warns about an AMP card; method 2 needs
  // the AMP card and merely warns about SPECTR. The value 1.95 must be taken as 2, so it is not
  // simply cut off to 1. Method 0 belongs to neither kind and is refused.
  const Case cases[] = {
      {"1.95", nullptr, true, 2, false,
       {"    PERIOD NO.       PERIOD       WAVE HEIGHT", "           1            4.000          3.000",
        "    THE DRAGFORCES WILL BE LINEARIZED W.R.T. TO THE"}},
      {"0.", nullptr, true, 0, true, {"    *** ERROR: THE VALUE OF LINMET IS MEANINGLESS  LINMET= 0 ***"}},
      {"1.", nullptr, false, 1, true,
       {"    *** ERROR: CARD TYPE SPECTR MUST BE USED WHEN", "               YOU HAVE CHOSEN LINMET=  1"}},
      {"1.", "3.", false, 1, true,
       {"    *** ERROR: THE VALUE OF ISPECT SHOULD BE EQUAL", "               TO 1 OR 2,BUT IS NOW   3"}},
      {"1.", "1.", true, 1, false,
       {"    WAVE SPECTRUM TYPE:   PIERSON-MOSKOWITZ WITH PARAMETERS:", "    HS=       6.000   TZ=  8.00",
        "    *** WARNING: INFORMATION ON CARD TYPE AMP IS NOT", "                 USED FOR STATISTICAL LINEREAZATION"}},
      {"2.", "2.", false, 2, true,
       {"    *** WARNING: INFORMATION ON CARD TYPE SPECTR IS", "                 NOT USED FOR LINEARIZATION W.R.T.",
        "    *** ERROR: CARD TYPE AMP MUST BE SPECIFIED WHEN LINEARIZATION W.R.T. WAVEHEIGHTS ***"}},
  };
  for (const Case& c : cases) {
    restart();
    seafrq(c.method, "0.", "0.");
    if (c.spectrumType) load(Card("SPECTR").e({"6.", "8.", "0.", "0.", "0.", "0.", c.spectrumType}));
    if (c.amp) load(Card("AMP").e({"3."}));
    // Without a range on the first FRQ card, the periods are taken as a list from the next one,
    // here the single period 4.
    load(Card("FRQ").e({"1.", "0.", "0."}));
    load(Card("FRQ").e({"4."}));
    ASSERT_FALSE(LOGERR) << c.method;
    LoadSummaryFrequencyDomainSeas(LOGERR);
    EXPECT_EQ(gRunControlBlock.LINMET, c.LINMET) << c.method;
    EXPECT_EQ(LOGERR, c.error) << c.method;
    for (const std::string& line : c.lines) EXPECT_TRUE(has(line)) << c.method << ": " << line;
    // Period rows only for a meaningful method.
    EXPECT_EQ(has("    PERIOD NO.       PERIOD") || has("    PERIOD NO.       PERIOD       WAVE HEIGHT"),
              c.LINMET == 1 || c.LINMET == 2)
        << c.method;
  }
}

// Statistical linearisation reads Hs from the SPECTR card; the spectra take
// its square, so a negative Hs is refused after the spectrum's lines, while
// Hs 0 passes and a method that does not read the card does not check it.
TEST_F(FrequencySummary, NegativeHsOfTheSpectrumIsMeaningless) {
  struct Case {
    const char* method;
    const char* hs;
    const char* type;
    bool error;
  };
  // Both spectrum types refuse a negative Hs under method 1. The last row has the same negative Hs
  // under method 2, which does not use the spectrum and so accepts it.
  const Case cases[] = {
      {"1.", "-6.", "1.", true}, {"1.", "-6.", "2.", true}, {"1.", "0.", "2.", false},
      {"1.", "6.", "1.", false}, {"2.", "-6.", "2.", false},
  };
  const std::string kHs = "    *** ERROR: THE VALUE OF HS IS MEANINGLESS ***";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("LINMET ") + c.method + " HS " + c.hs + " type " + c.type);
    restart();
    seafrq(c.method, "0.", "0.");
    load(Card("SPECTR").e({c.hs, "8.", "0.", "0.", "0.", "0.", c.type}));
    // The AMP card is fed in all cases so that method 2 has the card it needs. Under method 1 it
    // causes just a warning and leaves LOGERR alone.
    load(Card("AMP").e({"3."}));
    load(Card("FRQ").e({"1.", "0.", "0."}));
    load(Card("FRQ").e({"4."}));
    ASSERT_FALSE(LOGERR);
    LoadSummaryFrequencyDomainSeas(LOGERR);
    EXPECT_EQ(LOGERR, c.error);
    EXPECT_EQ(count(kHs), c.error ? 1 : 0);
    if (c.error) {
      const Lines l = listing();
      const auto at = std::find(l.begin(), l.end(), kHs) - l.begin();
      // Guards the index arithmetic below: at - 2 must not become negative before the conversion
      // to an unsigned index.
      ASSERT_GE(at, 3);
      EXPECT_EQ(l[static_cast<size_t>(at - 1)], "");
      // rfind with start position 0 can match at the beginning of the line only, so this is a
      // prefix test. The Hs line stands two lines above the error, with the blank line between
      // them.
      EXPECT_EQ(l[static_cast<size_t>(at - 2)].rfind("    HS=      -6.000", 0), 0u);
    }
  }
}

// The linearisation's spectrum takes 1/Tz and Hs squared: a negative Tz
// gave the transfer functions of its magnitude, and an Hs whose square
// overflows single precision those of a sea without drag, both with a
// normal end. They are refused beside the Hs line; a Tz of 0 is the
// quadrature's to refuse when the run starts, and any other period or Hs
// whose spectrum stays finite passes.
TEST_F(FrequencySummary, SpectrumValuesTheLinearisationCannotUseAreRefused) {
  struct Case {
    const char* type;
    const char* hs;
    const char* tz;
    std::vector<const char*> errors;  // in listing order; empty: accepted
  };
  // The cases and the final count both use these three pointers. That count compares pointers, not
  // text, so an error in the table has to be given by one of these names and not as a new literal.
  const char* kHs = "    *** ERROR: THE VALUE OF HS IS MEANINGLESS ***";
  const char* kTz = "    *** ERROR: THE VALUE OF TZ IS MEANINGLESS ***";
  const char* kValues = "    *** ERROR: THE VALUES OF CARD TYPE SPECTR GIVE NO FINITE WAVE SPECTRUM ***";
  // Single precision ends near 3.4E38. The square of 1.E19 is 1.E38 and still fits, while 1.E20
  // squared would be 1.E40 and overflows. When Hs and Tz are both negative, both errors come in
  // that order and the message about a finite spectrum is not added.
  const Case cases[] = {
      {"2.", "6.", "-8.", {kTz}},         {"1.", "6.", "-1.", {kTz}},       {"2.", "-6.", "-8.", {kHs, kTz}},
      {"2.", "6.", "0.", {}},             {"2.", "6.", "0.005", {}},        {"2.", "6.", "2000.", {}},
      {"2.", "1.E19", "8.", {}},          {"1.", "1.E19", "8.", {}},        {"2.", "1.E20", "8.", {kValues}},
      {"1.", "1.E20", "8.", {kValues}},   {"2.", "3.E38", "8.", {kValues}}, {"2.", "6.", "1.E30", {kValues}},
      {"2.", "0.", "8.", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("type ") + c.type + " HS " + c.hs + " TZ " + c.tz);
    restart();
    seafrq("1.", "0.", "0.");
    load(Card("SPECTR").e({c.hs, c.tz, "0.", "0.", "0.", "0.", c.type}));
    load(Card("FRQ").e({"1.", "0.", "0."}));
    load(Card("FRQ").e({"4."}));
    ASSERT_FALSE(LOGERR);
    LoadSummaryFrequencyDomainSeas(LOGERR);
    EXPECT_EQ(LOGERR, !c.errors.empty());
    const Lines l = listing();
    // Gives the position of a line in the listing, or the listing's length when the line is
    // absent, which then fails the comparison of positions below.
    const auto at = [&l](const std::string& text) { return std::find(l.begin(), l.end(), text) - l.begin(); };
    // Each error after a blank line, right under the spectrum's line.
    auto expected = at(std::string("    WAVE SPECTRUM TYPE:   ") +
                       (std::string(c.type) == "1." ? "PIERSON-MOSKOWITZ" : "JONSWAP") + " WITH PARAMETERS:") + 1;
    for (const char* e : c.errors) {
      // Counting starts at the Hs line, one below the spectrum heading. Each error takes a blank
      // line and its own line: with the heading at position 10, the first error is expected at 13
      // and the second at 15.
      expected += 2;
      EXPECT_EQ(at(e), expected) << e;
      EXPECT_EQ(l[static_cast<size_t>(at(e) - 1)], "");
    }
    // All three messages are counted, also those the case does not name, so an unexpected extra
    // error fails even though the loop above would not look for it.
    for (const char* e : {kHs, kTz, kValues})
      EXPECT_EQ(count(e), std::count(c.errors.begin(), c.errors.end(), e)) << e;
  }
}

// Without a frequency the run lists no period and computes nothing, yet
// ended normally: NOMG below 1 is refused; one frequency is a list.
TEST_F(FrequencySummary, NoFrequencyToComputeIsRefused) {
  const std::string kNomg = "    *** ERROR: NUMBER OF ANGULAR FREQUENCIES NOMG IS MEANINGLESS FOR THIS PURPOSE ***";
  for (const char* nomg : {"-1.", "0.", "1.", "0.9"}) {
    SCOPED_TRACE(std::string("NOMG ") + nomg);
    restart();
    seafrq("1.", "0.", "0.");
    load(Card("SPECTR").e({"6.", "8.", "0.", "0.", "0.", "0.", "2."}));
    // The range 4 to 20 is given in all four cases, so the outcome depends on NOMG alone.
    load(Card("FRQ").e({nomg, "4.", "20."}));
    const bool refused = std::string(nomg) != "1." && std::string(nomg) != "0.9";  // 0.9 + 0.1 truncates to 1
    EXPECT_EQ(frequencyErrorsOnly(), refused);
    EXPECT_EQ(count(kNomg), refused ? 1 : 0);
  }
  // Without FRQ cards only the missing card is reported.
  restart();
  seafrq("1.", "0.", "0.");
  load(Card("SPECTR").e({"6.", "8.", "0.", "0.", "0.", "0.", "2."}));
  EXPECT_TRUE(frequencyErrorsOnly());
  // A missing card must not be reported a second time as a meaningless number of frequencies.
  EXPECT_EQ(count(kNomg), 0);
  EXPECT_EQ(count("    *** ERROR: CARD TYPE FRQ MUST BE SPECIFIED WHEN FREQUENCY DOMAIN LOAD CALCULATIONS ***"), 1);
}

// A heading beyond 2**24 degrees has no place on the circle that single
// precision can hold; 720 and -90 degrees are headings like any other.
TEST_F(FrequencySummary, HeadingBeyondTwoToTheTwentyFourDegreesIsRefused) {
  restart();
  seafrq("1.", "0.", "720.");
  seafrq("1.", "0.", "-90.");
  // Above 2**24 single precision can no longer hold every whole number. Near 1.E15 neighbouring
  // values lie 2**26, or about 67 million, degrees apart, so nothing is left of the direction
  // within a circle.
  seafrq("1.", "0.", "1.E15");
  seafrq("1.", "0.", "-3.E38");
  // This is 2**24 itself, which is still accepted: the limit is exclusive.
  seafrq("1.", "0.", "16777216.");
  load(Card("SPECTR").e({"6.", "8.", "0.", "0.", "0.", "0.", "2."}));
  load(Card("FRQ").e({"1.", "0.", "0."}));
  load(Card("FRQ").e({"4."}));
  EXPECT_TRUE(frequencyErrorsOnly());
  const auto error = [](int n) {
    return "    *** ERROR: THE HEADING OF SEASTATE NO.   " + std::to_string(n) +
           " ON CARD TYPE SEAFRQ IS BEYOND 2**24 DEGREES, WHICH CANNOT BE REPRESENTED ***";
  };
  // States 3 and 4 are the ones refused, one positive and one negative, so the limit applies to
  // the magnitude. The other three must not be named.
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(count(error(n)), n == 3 || n == 4 ? 1 : 0) << n;
  // Each error follows its sea state's row after a blank line.
  const Lines l = listing();
  const auto at = std::find(l.begin(), l.end(), error(3)) - l.begin();
  ASSERT_GE(at, 2);
  EXPECT_EQ(l[static_cast<size_t>(at - 1)], "");
  // The row is still printed for a refused state. Its heading is too wide for the column, so the
  // field is filled with asterisks as in Fortran output.
  EXPECT_EQ(l[static_cast<size_t>(at - 2)], "        3     ******          0");
}

TEST_F(FrequencySummary, FrequencyListOfTheFrqCard) {
  // A range replaces the list by equally spaced values: 0.2, 0.4, ..., 2.0.
  seafrq("1.", "0.", "0.");
  load(Card("SPECTR").e({"6.", "8.", "0.", "0.", "0.", "0.", "1."}));
  load(Card("FRQ").e({"10.", "0.2", "2.0"}));
  EXPECT_FALSE(frequencyErrorsOnly());
  // The step is (2.0 - 0.2) / 9 = 0.2. Period i is stored at index 2 + i, so the first one is at
  // index 3, and the tolerance allows for single-precision rounding.
  for (int i = 1; i <= 10; ++i) EXPECT_NEAR(gSeaSimulationInput.frequencies[2 + i], 0.2 * i, 1e-6) << i;
  EXPECT_TRUE(has("          10            2.000"));

  // One value with a range is the lowest, not a division by zero.
  restart();
  seafrq("1.", "0.", "0.");
  load(Card("SPECTR").e({"6.", "8.", "0.", "0.", "0.", "0.", "1."}));
  load(Card("FRQ").e({"1.", "4.", "20."}));
  EXPECT_FALSE(frequencyErrorsOnly());
  EXPECT_EQ(gSeaSimulationInput.frequencies[3], 4.0f);
  EXPECT_TRUE(has("           1            4.000"));

  // Six periods asked for, four given: both conflict lines.
  restart();
  seafrq("1.", "0.", "0.");
  load(Card("SPECTR").e({"6.", "8.", "0.", "0.", "0.", "0.", "1."}));
  load(Card("FRQ").e({"6.", "0.", "0."}));
  load(Card("FRQ").e({"5.", "10.", "15.", "20."}));
  EXPECT_TRUE(frequencyErrorsOnly());
  // The marker is the row of the sixth period, which is listed as zero because the second card
  // gave just four values. The conflict is reported below that row with both numbers, 6 and 4.
  EXPECT_EQ(after("           6            0.000", 3),
            (Lines{"", "    *** ERROR: INPUT SPECIFICATIONS IN CONFLICT.",
                   "    *** ERROR: THE USER DEFINED FREQUENCY No.    6 IS LARGER THAN THE INPUT FREQUENCY No.   4.***"}));

  // No FRQ card at all.
  restart();
  seafrq("1.", "0.", "0.");
  load(Card("SPECTR").e({"6.", "8.", "0.", "0.", "0.", "0.", "1."}));
  EXPECT_TRUE(frequencyErrorsOnly());
  EXPECT_TRUE(has("    *** ERROR: CARD TYPE FRQ MUST BE SPECIFIED WHEN FREQUENCY DOMAIN LOAD CALCULATIONS ***"));
}

TEST_F(FrequencySummary, CurrentTableReferenceAndOtherSeaStateKinds) {
  // The card defines current table 3. The first sea state refers to it and passes; the second asks
  // for table 4, which does not exist, and causes the single error counted below.
  load(Card("CRNT", 5).f(5, "3.").e({"0.5", "0.", "0.", "-30."}));
  seafrq("1.", "3.", "0.");
  seafrq("1.", "4.", "45.");
  load(Card("SPECTR").e({"6.", "8.", "0.", "0.", "0.", "0.", "1."}));
  load(Card("FRQ").e({"1.", "0.", "0."}));
  load(Card("FRQ").e({"10."}));
  // A deterministic sea state beside the frequency-domain ones. Reading the cards raises no error,
  // as the assertion below shows, so it is the summary that reports the mixture.
  load(Card("SEA", 5).f(5, "1.").f(5, "0.").f(5, "2.").e({"10."}));
  ASSERT_FALSE(LOGERR);
  LoadSummaryFrequencyDomainSeas(LOGERR);
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(count("    *** ERROR: NO SUCH CURRENT TABLE SPECIFIED, CURRENT TABLE NO.   4 ***"), 1);
  EXPECT_EQ(after("        2       45.0          4", 1), (Lines{""}));
  EXPECT_TRUE(has("               ONLY ONE TYPE OF SEASTATE SPECIFICATIONS MAY BE GIVEN IN ONE EXECUTION ***"));
}

TEST_F(FrequencySummary, TankListingWithItsExpansionOrderClamped) {
  struct Case {
    const char* MAXQ;
    int stored;
  };
  // Orders 0 and 1 are replaced by the default 20, and 80 is cut to the upper limit of 50. Order 2
  // is kept, although the listing recommends 10 to 50.
  for (const Case& c : {Case{"0.", 20}, Case{"1.", 20}, Case{"2.", 2}, Case{"30.", 30}, Case{"80.", 50}}) {
    restart();
    reset_block(gTankParameters);
    load(Card("TANK").e({"20.", "-5.", "10.", "1.", c.MAXQ, "2.", "0."}));
    gRunControlBlock.LOADFS = 1;  // no sea state to object to
    LoadSummaryTank(LOGERR);
    EXPECT_FALSE(LOGERR) << c.MAXQ;
    // The corrected order is written back to the tank block, so whatever reads the block after the
    // summary gets the corrected value and not the one on the card.
    EXPECT_EQ(gTankParameters.MAXQ, c.stored) << c.MAXQ;
    // Two cases end at the default, and both must list 20 instead of the 0 or 1 on the card. The
    // whole listing is compared here, so nothing may be left over from the case before.
    if (c.stored == 20) {
      expect_lines(listing(), {
                                  "", "",
                                  " PARAMETERS FOR CYLINDRICAL TANK:",
                                  " --------------------------------",
                                  "",
                                  "    TANK CENTRE LOCATION        X       =     20.000",
                                  "                                Y       =     -5.000",
                                  "    TANK DIAMETER               DIAM    =     10.000",
                                  "",
                                  "    DEBUG PRINT SWITCH          PRSW    =          1",
                                  "",
                                  "    BESSEL FUNCTION EXPANSION   MAXQ    =         20 ( SHOULD BE IN ORDER 10 TO "
                                  "50, DEFAULT = 20 )",
                                  "",
                                  "    WAVE OPTION                 WAVOPT  =          2 ( = 2 ONLY IF SCATTERING IS "
                                  "NOT INCLUDED )",
                                  "",
                                  "    CURRENT OPTION              CUROPT  =          0 ( = 2 ONLY IF MODIFIED FLOW "
                                  "IS NOT INCLUDED )",
                                  "",
                              });
    }
  }
}

TEST_F(FrequencySummary, TankOnlyWithLinearWavesOrCalmSea) {
  // The second line of the error depends on the load type: the first text belongs to a
  // deterministic run with an unsuitable wave theory, the other to a run of another type, here the
  // frequency domain.
  constexpr const char* kDeterministic = "                 AIRY WAVE OR CALM SEA (DETERMINISTIC WAVE)";
  constexpr const char* kOther = "                 DETERMINISTIC WAVE (AIRY WAVE OR CALM SEA)";
  // Theories 1, 5 and 6: one error, at the Stokes sea state.
  load(Card("TANK").e({"0.", "0.", "10."}));
  for (const char* theory : {"1.", "5.", "6.", "9."}) {
    load(Card("SEA", 5).f(5, theory).f(5, "0.").f(5, "2.").e({"10.", "1.", "0.", "30.", "-12."}));
  }
  // The load type must come from the SEA cards themselves; unlike the test above, nothing sets it
  // by hand.
  ASSERT_EQ(gRunControlBlock.LOADFS, 1);
  LoadSummaryTank(LOGERR);
  EXPECT_TRUE(LOGERR);
  // Four sea states give one message. The deck below shows that theory 9 does not cause it.
  EXPECT_EQ(count("    *** ERROR:   TANK MAY ONLY BE SPECIFIED WITH"), 1);
  EXPECT_TRUE(has(kDeterministic));

  restart();
  load(Card("TANK").e({"0.", "0.", "10."}));
  // Theory 1.3 is taken as 1, an Airy wave, so a fraction on the card does not make the tank
  // unacceptable.
  for (const char* theory : {"1.3", "9."}) {
    load(Card("SEA", 5).f(5, theory).f(5, "0.").f(5, "2.").e({"10.", "1.", "0.", "30.", "-12."}));
  }
  LoadSummaryTank(LOGERR);
  EXPECT_FALSE(LOGERR);

  restart();
  load(Card("TANK").e({"0.", "0.", "10."}));
  // A single SEAFRQ card is enough to make this a frequency-domain run, which the tank refuses
  // whatever the wave heading.
  seafrq("1.", "0.", "0.");
  LoadSummaryTank(LOGERR);
  EXPECT_TRUE(LOGERR);
  EXPECT_TRUE(has(kOther));
}

TEST_F(FrequencySummary, WindRowsOfBothLayoutsAndTheirChecks) {
  wind("5.", {"40.", "0.", "1.", "10.", "0.12"}, "0.", "0.", "0.");
  // Formula 2 takes the period ratio and has no use for the gust factor and the height exponent.
  // The 1.3 given here is therefore shown as dashes, while the general formula of profile 5 shows
  // both of those and puts dashes under the ratio.
  wind("6.", {"30.", "90.", "1.3", "10.", "0."}, "1.", "2.", "1.");
  // An unknown formula leaves no way to lay out the row, so profile 7 appears as an error message
  // alone.
  wind("7.", {"30.", "0.", "1.", "10.", "0.1"}, "1.", "7.", "0.");
  // An unknown force method still gets its row, marked (unknown). The error comes before it, and
  // the V after 94 blanks stands in column 95, right above the method number 2.
  wind("8.", {"30.", "0.", "1.", "10.", "0.1"}, "0.", "0.", "2.");
  ASSERT_FALSE(LOGERR);
  LoadSummaryWind(LOGERR);
  EXPECT_TRUE(LOGERR);
  const Lines expected = {
      " -------------------",
      "",
      "      WIND     MEAN      WIND      GUST      MEAN     HEIGHT     MEAN        WIND             FORCE",
      "    PROFILE    WIND     ANGLE     FACTOR   VELOCITY  EXPONENT   PERIOD       PROFILE          CALCULATION",
      "     INDEX   VELOCITY                       LEVEL               RATIO        FORMULA          METHOD",
      "",
      "       5      40.000     0.000     1.000    10.000     0.120     -----       0  GENERAL       0  Velocity "
      "Component",
      "       6      30.000    90.000     -----    10.000     ----- 0.100E+01       2  API21         1  Projected "
      "Pressure",
      "",
      "    *** ERROR: WRONG WIND PROFILE FORMULA INDEX  7 ***",
      "",
      "",
      "    *** ERROR:   Force-calculation-method index must be set to 0(blank), or 1 ----------------.",
      std::string(94, ' ') + "V",
      "",
      "       8      30.000     0.000     1.000    10.000     0.100     -----       0  GENERAL       2  (unknown)",
  };
  // Twenty lines are asked for and 16 expected, so the wind section must also end with the row of
  // profile 8.
  expect_lines(after(" WIND SPECIFICATION:", 20), expected);
}

TEST_F(FrequencySummary, WindChecksOfEachFormula) {
  struct Case {
    const char* what;
    const char* gust;
    const char* level;
    const char* exponent;
    const char* ratio;
    const char* formula;
    const char* message;
  };
  // Each row is built to trip the check of its message: a general formula without a height
  // exponent, formula 3 without a period ratio, formula 4 with a gust factor other than 1, and a
  // profile without a velocity level.
  const Case cases[] = {
      {"no height exponent", "1.", "10.", "0.", "0.", "0.", "    *** ERROR: HEIGHT EXPONENT MUST BE GREATER THAN 0.0"},
      {"no period ratio", "1.", "10.", "0.1", "0.", "3.",
       "    *** ERROR: MEAN PERIOD RATIO MUST BE GREATER THAN 0.0 ***"},
      {"gust factor of an ABS profile", "1.2", "10.", "0.1", "0.", "4.",
       "    *** ERROR:   Gust factor must be equal to 1 for ABS-based wind profile"},
      {"no level", "1.", "0.", "0.1", "0.", "0.", "    *** ERROR: MEAN WIND VELOCITY LEVEL MUST BE GREATER THAN 0.0 ***"},
  };
  for (const Case& c : cases) {
    restart();
    wind("1.", {"30.", "0.", c.gust, c.level, c.exponent}, c.ratio, c.formula, "0.");
    LoadSummaryWind(LOGERR);
    EXPECT_TRUE(LOGERR) << c.what;
    EXPECT_TRUE(has(c.message)) << c.what;
    // The pointer under the gust factor column of the ABS row.
    EXPECT_EQ(has(std::string(38, ' ') + "V"), std::string(c.formula) == "4.") << c.what;
  }

  // Three profiles of one index: one error per pair.
  restart();
  // Profiles 1 and 2, 1 and 3, and 2 and 3 clash, which makes three messages. A fourth card of the
  // same index would make six pairs.
  for (int i = 0; i < 3; ++i) wind("5.", {"30.", "0.", "1.", "10.", "0.1"}, "0.", "0.", "0.");
  LoadSummaryWind(LOGERR);
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(count("    *** ERROR: WIND INDEX NO.   5 SPECIFIED ON MULTIPLE WIND CARDS. ***"), 3);
}

TEST_F(FrequencySummary, WindNotesAfterTheProfiles) {
  wind("1.", {"30.", "0.", "1.", "10.", "0.1"}, "0.", "0.", "0.");
  // The two flags are set directly, since no sea state is fed here. The first brings in the check
  // of the air constants and the text on drag coefficients, the second the closing note on the 10
  // m level.
  gWindTable.WindInUseFlag = 1;
  gWindTable.tenMetreNote = 1;
  // User-defined units with an air density of zero leave the wind load without a usable air mass,
  // which is the error expected right after the profile row.
  gEnvironmentConstants.unitsFlag = 1.0f;
  gEnvironmentConstants.airDensity = 0.0f;
  LoadSummaryWind(LOGERR);
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(after("       1      30.000     0.000     1.000    10.000     0.100     -----       0  GENERAL       0  "
                  "Velocity Component",
                  12),
            (Lines{"",
                   "    *** ERROR: AIR KINEMATIC VISCOSITY AND/OR AIR SPECIFIC MASS NOT SPECIFIED",
                   "",
                   "    AIR DRAG COEFFICIENTS HAVE NOT BEEN SPECIFIED AS FUNCTION OF REYNOLDS NUMBER.",
                   "    THE DEFAULT FUNCTION WILL BEE USED IF THE COEFFICIENTS NOT ARE SPECIFIED BY THE CDWN COMMAND",
                   "",
                   "",
                   "",
                   "    *** INFO : ALL WIND PROFILES SPECIFIED WITH WIND PROFILE FORMULA EQUAL 2 OR 3",
                   "               WILL USE A MEAN WIND VELOCITY LEVEL OF 10m IRRESPECTIVE OF USER INPUT",
                   ""}));

  // Without a sea state using the wind, neither the air check nor the note.
  restart();
  wind("1.", {"30.", "0.", "1.", "10.", "0.1"}, "0.", "0.", "0.");
  // The same unusable air constants as before, but WindInUseFlag is not set again after restart(),
  // so they are not looked at and LOGERR stays false.
  gEnvironmentConstants.unitsFlag = 1.0f;
  gEnvironmentConstants.airDensity = 0.0f;
  LoadSummaryWind(LOGERR);
  EXPECT_FALSE(LOGERR);
  EXPECT_FALSE(has("    AIR DRAG COEFFICIENTS HAVE NOT BEEN SPECIFIED AS FUNCTION OF REYNOLDS NUMBER."));
}

TEST(FrequencySummaryRun, DataCheckListsTheFrequencyDomainSections) {
  namespace fs = std::filesystem;
  haldutest::TempDir dir;
  fs::copy_file(std::string(HALDU_TEST_DATA) + "/input/freq_sections.inp", dir.path() / "HALDU.INP");
  const haldutest::RunResult run = haldutest::runProgram(dir.path());
  EXPECT_EQ(run.exitCode, 2) << run.out << run.err;  // the deck's errors end the data check
  const std::string listing = haldutest::readFile(dir.path() / "HALDU.LIS");

  // The listing is searched as raw text here, with its trailing blanks. Entries that end in a line
  // break pin the end of their line; the others match just the part shown.
  const std::vector<std::string> inOrder = {
      " MEMBER LOADS TO BE PRINTED:\n",
      "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT   SEA  FREQUENCY ",
      "       1                3      1        1          1         2      ALL",
      " PARAMETERS FOR THE NEWWAVE COMPUTATION :\n",
      "    JONSWAP PARAMETER           GAMMA   =    3.300   ",
      " FREQUENCY DOMAIN SEASTATES DEFINITION:\n",
      "        2       90.0          0\n",
      "           5           20.000\n",
      " PARAMETERS FOR CYLINDRICAL TANK:\n",
      "                 DETERMINISTIC WAVE (AIRY WAVE OR CALM SEA)\n",
      " WIND SPECIFICATION:\n",
      "       1      40.000     0.000     1.000    10.000     0.120     -----       0  GENERAL       0  Velocity "
      "Component",
      " I N P U T   E R R O R S   D E T E C T E D",
  };
  size_t at = 0;
  for (const std::string& text : inOrder) {
    const size_t found = listing.find(text, at);
    ASSERT_NE(found, std::string::npos) << text << listing;
    // The next search starts at this match, not behind it, so consecutive entries must not be
    // equal or begin alike.
    at = found;
  }
  // The tank in a frequency-domain run is the deck's only error.
  size_t errors = 0;
  // Starting one character after each hit finds all further ones. The banner about input errors is
  // written with spaced letters and does not match, so it does not add to the count.
  for (size_t p = listing.find("*** ERROR"); p != std::string::npos; p = listing.find("*** ERROR", p + 1)) ++errors;
  EXPECT_EQ(errors, 1u) << listing;
}

}  // namespace
