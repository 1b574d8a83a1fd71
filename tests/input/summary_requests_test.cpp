// Load summary, print requests and NewWave parameters: the MPRT table by
// load type with its three row layouts, the MPRT and KPRT warnings, the
// NewWave codes and remarks with the corrected GAMMA, the user spectrum's
// ordinate check and the conductor note.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "input/summary_load.h"
#include "summary_fixture.h"

namespace {

using summarytest::Card;
using summarytest::expect_lines;
using Lines = std::vector<std::string>;

// Each test feeds cards to the load set's reader, calls one LoadSummary routine and compares the
// listing and the error flag LOGERR. The routines work on what the cards left in the shared
// tables, so cards come first. A test that runs several set-ups calls restart() before each one.
class RequestSummary : public summarytest::SummaryTest {
 protected:
  void load(const std::string& card) { feed(kLoadSet, card); }
  // The card of a member set: the set name from column 11, then type,
  // index, sea state and step in fields of 10 from column 41.
  void mprtSet(const char* name, std::initializer_list<std::string_view> values) {
    // The literal is ten characters long, so the set name begins in column 11. Padding the whole
    // to 40 characters puts the first value in columns 41-50, however long the name is.
    load(Card(padded(std::string("MPRT      ") + name, 40), 40).e(values));
  }
  // The eleven NewWave parameters take two cards of the same type, told apart only by their order.
  // The first carries up to seven values, SPECTR to US, and the second THETA, ADDEP, ADPRI and
  // OFFSET. Swapping the two calls would put THETA where SPECTR is expected.
  void newwave(std::initializer_list<std::string_view> first, std::initializer_list<std::string_view> second) {
    load(Card("NEWWAVE").e(first));
    load(Card("NEWWAVE").e(second));
  }
};

// Column header of the frequency-domain MPRT table and its blank line.
const Lines kFrequencyHeader = {
    "                              BY       OF      AND ACTUAL   FOR     AND",
    "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT   SEA  FREQUENCY",
    "    ( OR SETNAME )            OF      TYPE       INDEX     STATE   INDEX",
    "",
};

// One card for each row layout: a range of members, a single member and a named set. With no
// through member, as for member 7, the through and step columns stay blank. The set's four values
// 1, 2, 2, 12 are type, index, sea state and frequency index.
TEST_F(RequestSummary, MemberPrintRowsOfEachLayoutInTheFrequencyDomain) {
  load(Card("SEAFRQ", 6).f(4, "1.").e({"0.", "0."}));  // load type 2
  load(Card("MPRT").e({"10.", "20.", "0.", "1.", "0.", "1.", "0."}));
  load(Card("MPRT").e({"7.", "0.", "0.", "2.", "3.", "0.", "4."}));
  mprtSet("LEGS", {"1.", "2.", "2.", "12."});
  // A card refused by its reader would make the table comparison below meaningless, so the test
  // stops here.
  ASSERT_FALSE(LOGERR);
  LoadSummaryMemberPrints(LOGERR);
  EXPECT_FALSE(LOGERR);
  Lines expected = {" ---------------------------", ""};
  expected.insert(expected.end(), kFrequencyHeader.begin(), kFrequencyHeader.end());
  // Member, through, step (0 shown as 1), type, index (0 shown as 1), sea
  // state and frequency index ("ALL" below 1).
  expected.push_back("      10" "         " "      20" " " "     1" "      " "  1" "         " " 1" "       "
                     "  1" "      " "ALL");
  expected.push_back("       7" + std::string(30, ' ') + "  2" "         " " 3" "       " "ALL" "      " "  4");
  expected.push_back("    LEGS    " + std::string(26, ' ') + "  1" "         " " 2" "       " "  2" "      " " 12");
  expect_lines(after(" MEMBER LOADS TO BE PRINTED:", 20), expected);
}

// The heading is expected in each case, but what follows depends on the load type. Without a sea
// state nothing more is checked for. A time simulation lists the members only if their series are
// saved, and otherwise prints a warning that leaves LOGERR unset.
TEST_F(RequestSummary, MemberPrintsByLoadTypeAndLoadSimulation) {
  struct Case {
    const char* what;
    int LOADFS;
    int loasimCards;
    const char* MEMCON;
    bool header, row, warning, savedNote;
  };
  const Case cases[] = {
      {"no sea state", 0, 0, "0.", false, false, false, false},
      {"deterministic", 1, 0, "0.", true, true, false, false},
      {"time simulation without saved series", 3, 1, "0.", false, false, true, false},
      {"time simulation with member series", 3, 1, "3.", true, true, false, true},
  };
  for (const Case& c : cases) {
    restart();
    load(Card("MPRT").e({"5.", "0.", "0.", "1.", "1.", "2.", "3."}));
    // MEMCON is the seventh LOASIM value, hence the six zeros before it. With 0 the MPRT card is
    // ignored, and with 3 the table and the note on saved histories appear.
    if (c.loasimCards > 0) load(Card("LOASIM").e({"0.", "0.", "0.", "0.", "0.", "0.", c.MEMCON}));
    // Setting the load type directly in the control block lets a case choose it without a sea
    // state card of its own.
    gRunControlBlock.LOADFS = c.LOADFS;
    LoadSummaryMemberPrints(LOGERR);
    EXPECT_FALSE(LOGERR) << c.what;
    EXPECT_TRUE(has(" MEMBER LOADS TO BE PRINTED:")) << c.what;
    // This header ends in TIME/PHASE where the frequency-domain one has FREQUENCY, and its column
    // spacing differs too, so kFrequencyHeader cannot be reused here.
    EXPECT_EQ(has("    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT  SUP.ELEMENT  SEA  TIME/PHASE"), c.header)
        << c.what;
    EXPECT_EQ(has("       5" + std::string(30, ' ') + "  1" "         " " 1" "       " "  2" "      " "  3"), c.row)
        << c.what;
    EXPECT_EQ(has("    *** WARNING: PRINTING SPECIFICATIONS ON CARD TYPE MPRT ARE IGNORED"), c.warning) << c.what;
    EXPECT_EQ(has("    TIME HISTORIES FOR LOADS ON THESE MEMBERS WILL BE SAVED FOR LATER STATISTICAL ANALYSIS"),
              c.savedNote)
        << c.what;
  }
}

// Points are numbered in card order and listed for load type 1. The second half repeats the
// request with load type 2, where the warning replaces the points.
TEST_F(RequestSummary, KinematicsPointsListedOnlyForRegularWaves) {
  load(Card("KPRT").e({"1.", "2.", "-3.5"}));
  load(Card("KPRT").e({"0.", "0.", "10."}));
  gRunControlBlock.LOADFS = 1;
  LoadSummaryKinematicsPrints(LOGERR);
  expect_lines(listing(), {"", "", " WAVE KINEMATICS TO BE PRINTED:", " ------------------------------", "",
                           "       POINT        X           Y           Z", "",
                           "           1       1.000       2.000      -3.500",
                           "           2       0.000       0.000      10.000"});

  restart();
  load(Card("KPRT").e({"1.", "2.", "-3.5"}));
  gRunControlBlock.LOADFS = 2;
  LoadSummaryKinematicsPrints(LOGERR);
  EXPECT_FALSE(LOGERR);
  // The column header is printed even when the request is ignored. The warning follows it where
  // the first point would stand, and it is no error.
  EXPECT_EQ(after("       POINT        X           Y           Z", 5),
            (Lines{"", "",
                   "    *** WARNING: PRINTING SPECIFICATIONS ON CARD TYPE KPRT ARE IGNORED WHEN PERFORMING",
                   "                 TIMESIMULATIONS OF LOADS IN A SHORT TERM SEASTATE OR FREQUENCY DOMAIN",
                   "                 LOAD CALCULATIONS ***"}));
}

// A Pierson-Moskowitz spectrum is a JONSWAP spectrum with GAMMA 1, so the 3.3 on the card is
// replaced by 1.0. The correction must reach the stored card values as well as the listing.
TEST_F(RequestSummary, NewWaveBlockOfAPiersonMoskowitzSpectrumCorrectsGamma) {
  newwave({"1.", "1.", "3.3", "0.5", "0.25", "0.9", "1.5"}, {"30.", "1.", "2.", "1.5E3"});
  LoadSummaryNewWave(LOGERR);
  EXPECT_FALSE(LOGERR);
  EXPECT_FLOAT_EQ(gNewWaveCardValues.values[2], 1.0f);  // what the wave phase reads
  expect_lines(listing(), {
                              "", "",
                              " PARAMETERS FOR THE NEWWAVE COMPUTATION :",
                              " ----------------------------------------",
                              "",
                              "    SPECTRUM TYPE               SPECTR  =       1.   P-M",
                              "    EVOLVING/FROZEN PROFILE     FREEZ   =       1.   EVOLVING",
                              "    JONSWAP PARAMETER           GAMMA   =    1.000",
                              "    STRETCHING RELATIVE DEPTH   DS / A  =    0.500",
                              "    STRETCHING PARAMETER        DELTA   =    0.250",
                              "    DIRECTIONALITY              SALPHA  =    0.900",
                              "    DOPPLER SHIFT CURRENT VELO. US      =    1.500",
                              "    COMMON PHASE SHIFT          THETA   =   30.000",
                              "    A/D DEPENDENCY OPTION       ADDEP   =       1.   ON",
                              "    A/D DEPENDENCY PRINT        ADPRI   =       2.",
                              "    HORISONTAL SHIFT            OFFSET  =    1.500E+03",
                              "", "", "",
                          });
}

// GAMMA is judged by the spectrum type: 0.8 is an error for JONSWAP, while 2.0 with a user
// spectrum only earns a warning and leaves LOGERR unset. Unknown SPECTR, FREEZ or ADDEP codes are
// errors. A null line means that only the error flag is checked for that case.
TEST_F(RequestSummary, NewWaveCodesAndGammaRemarks) {
  struct Case {
    const char* SPECTR;
    const char* FREEZ;
    const char* GAMMA;
    const char* ADDEP;
    bool error;
    const char* spectrumLine;
    const char* gammaLine;
  };
  const Case cases[] = {
      {"2.", "0.", "3.3", "0.", false, "    SPECTRUM TYPE               SPECTR  =       2.   JONSWAP",
       "    JONSWAP PARAMETER           GAMMA   =    3.300"},
      {"2.", "0.", "0.8", "0.", true, "    SPECTRUM TYPE               SPECTR  =       2.   JONSWAP",
       "    JONSWAP PARAMETER           GAMMA   =    0.800   *** ERROR : GAMMA MUST BE >= 1.0"},
      {"3.", "0.", "2.0", "0.", false, "    SPECTRUM TYPE               SPECTR  =       3.   USER DEF",
       "    JONSWAP PARAMETER           GAMMA   =    2.000   *** WARNING : GAMMA IS NOT USED"},
      {"4.", "0.", "1.0", "0.", true, "    SPECTRUM TYPE               SPECTR  =       4.   *** ERROR",
       "    JONSWAP PARAMETER           GAMMA   =    1.000"},
      {"2.", "2.", "1.0", "0.", true, nullptr, nullptr},
      {"2.", "0.", "1.0", "-1.", true, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // Cases that expect an error stand before cases that expect none, so the flag and the cards of
    // one case must not reach the next.
    restart();
    newwave({c.SPECTR, c.FREEZ, c.GAMMA}, {"0.", c.ADDEP});
    // The user spectrum of SPECTR 3 is complete here.
    load(Card("OMEG").e({"0.", "1."}));
    // The first OMEG or DENS card gives the number of values in its second field, and the cards
    // after it give the values.
    load(Card("OMEG").e({"0.5"}));
    load(Card("DENS").e({"0.", "1."}));
    load(Card("DENS").e({"2.5"}));
    LoadSummaryNewWave(LOGERR);
    EXPECT_EQ(LOGERR, c.error) << c.SPECTR << " " << c.FREEZ << " " << c.GAMMA << " " << c.ADDEP;
    if (c.spectrumLine) { EXPECT_TRUE(has(c.spectrumLine)) << c.spectrumLine; }
    if (c.gammaLine) { EXPECT_TRUE(has(c.gammaLine)) << c.gammaLine; }
    // The whole block is printed whatever was found.
    EXPECT_TRUE(has("    HORISONTAL SHIFT            OFFSET  =    0.000E+00")) << c.SPECTR;
  }
  // The listing still holds the last case of the loop, with FREEZ 0 and ADDEP -1.
  EXPECT_TRUE(has("    EVOLVING/FROZEN PROFILE     FREEZ   =       0.   FROZEN"));
  EXPECT_TRUE(has("    A/D DEPENDENCY OPTION       ADDEP   =      -1.   *** ERROR"));
}

// Twelve frequencies meet only eleven ordinates. The error is printed ahead of the rows, and all
// twelve rows still follow, the last with an ordinate of 0.000.
TEST_F(RequestSummary, UserSpectrumWithAMissingOrdinateStillListsEveryFrequency) {
  newwave({"2.5", "0."}, {"0."});  // 2.5 is rounded to 3: a user spectrum
  // This flag brings the closing warning about combining NewWave with the API command.
  gRunControlBlock.apiGiven = 1;
  load(Card("OMEG").e({"0.", "12."}));
  load(Card("OMEG").e({"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7"}));
  load(Card("OMEG").e({"0.8", "0.9", "1.0", "1.1", "1.2"}));
  load(Card("DENS").e({"0.", "11."}));
  load(Card("DENS").e({"1.", "2.", "3.", "4.", "5.", "6.", "7."}));
  load(Card("DENS").e({"8.", "9.", "10.", "11.5"}));
  // The readers accept the differing counts, so the error expected further down comes from the
  // summary itself.
  ASSERT_FALSE(LOGERR);
  LoadSummaryNewWave(LOGERR);
  EXPECT_TRUE(LOGERR);
  const Lines got = after("    WAVE SPECTRUM TYPE:   USER SPECIFIED SPECTRUM DEFINED AS FOLLOWS:", 24);
  const Lines expected = {
      "",
      "    OMEGA    SPECTRUM ORDINATE          NOMG=12",
      "",
      "",
      "    *** ERROR:   NUMBER OF SPECTRUM ORDINATES =11                 IS DIFFERENT FROM NOMG OR MISSING",
      "     0.100       1.000",
      "     0.200       2.000",
      "     0.300       3.000",
      "     0.400       4.000",
      "     0.500       5.000",
      "     0.600       6.000",
      "     0.700       7.000",
      "     0.800       8.000",
      "     0.900       9.000",
      "     1.000       10.00",
      "     1.100       11.50",
      "     1.200       0.000",
      "",
      "    *** WARNING: THE NEWWAVE OPTION HAS NOT BEEN",
      "                 VERIFIED IN COMBINATION WITH THE API",
      "                 COMMAND. THE USER SHOULD THEREFORE",
      "                 VALIDATE THE RESULTS CAREFULLY.",
  };
  expect_lines(got, expected);
}

// Both cards announce 500 values, far more than the lists hold. The listing must stop at 196 rows
// instead of running to the announced count.
TEST_F(RequestSummary, UserSpectrumRowsStopAtTheListsCapacity) {
  newwave({"3."}, {"0."});
  load(Card("OMEG").e({"0.", "500."}));
  load(Card("DENS").e({"0.", "500."}));
  LoadSummaryNewWave(LOGERR);
  EXPECT_FALSE(LOGERR);  // the two counts agree
  const Lines all = listing();
  // No value cards follow the counts, so each row reads as zeros and one text is enough to count
  // them.
  const auto rows = std::count(all.begin(), all.end(), "     0.000       0.000");
  EXPECT_EQ(rows, 196);
}

// The two values on the CPRT card are not listed. The request is answered with the note alone and
// does not count as an error.
TEST_F(RequestSummary, ConductorRequestsGetTheNoteOnly) {
  load(Card("CPRT").e({"1.", "2."}));
  LoadSummaryConductorPrints(LOGERR);
  EXPECT_FALSE(LOGERR);
  expect_lines(listing(), {"", "", " CONDUCTOR LOADS TO BE PRINTED:", " ------------------------------", "",
                           "    CONDUCTORS CANNOT BE TREATED IN PRESENT VERSION OF HALDU."});
}

}  // namespace
