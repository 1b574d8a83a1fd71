// Load data check of the sea states: the deterministic tables with their
// theory words, stored stretching options and reference checks, the wind
// method and 10 m level rules, the simulated sea's timing with its limits,
// the sea-input section, the load simulation and the constrained-wave
// window; and data-check runs of the example decks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/test_support.h"
#include "constrained/constrained_services.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "input/summary_load.h"
#include "irregular_sea/sea_services.h"
#include "summary_fixture.h"

namespace {

using summarytest::Card;
using summarytest::expect_lines;
using Lines = std::vector<std::string>;

class SeaStateSummary : public summarytest::SummaryTest {
 protected:
  void SetUp() override {
    SummaryTest::SetUp();
    reset_block(gSeaInputModule);
  }
  void TearDown() override {
    reset_block(gSeaInputModule);
    reset_block(gConstrainedWaveModule);
    SummaryTest::TearDown();
  }
  void load(const std::string& card) { feed(kLoadSet, card); }
  void deterministic() { LoadSummaryDeterministicSeas(LOGERR); }
  void timeDomain() {
    LoadSummarySeaInput(LOGERR);
    LoadSummarySimulatedSea(LOGERR);
    LoadSummaryLoadSimulation(LOGERR);
    LoadSummaryConstrainedWave(LOGERR);
  }
};

// Short-form SEA card: reference number, theory, H, T, phase, time,
// increment and steps (negative: phase steps).
std::string sea(const char* ref, const char* theory, const char* steps = "-4.") {
  return Card("SEA", 5).f(5, "").f(5, ref).f(5, theory).e({"10.", "12.", "0.", "0.", "30.", steps});
}

// SEAO card: reference, heading, kinematics factor, current table,
// blockage, stretching, wave/buoyancy flag, design loads, wind index,
// wind method, depth index.
std::string seao(const char* ref, const char* current, const char* flag, const char* design, const char* wind,
                 const char* method) {
  return Card("SEAO").f(5, ref).f(5, "0.").f(5, "").f(5, current).f(5, "").f(5, "").f(5, flag).f(5, design)
      .f(5, wind).f(5, method);
}

// SEASIM card: ISFSAV, LISGEN, ISPECT, NELDIR, direction, SIMLEN, seed,
// TCUT, TIMESTEP.
std::string seasim(const char* isfsav, const char* ispect, const char* neldir, const char* simlen,
                   const char* tcut, const char* timestep = "") {
  return Card("SEASIM", 6).f(4, isfsav).e({"0.", ispect, neldir, "0.", simlen, "12345.", tcut, timestep});
}

TEST_F(SeaStateSummary, TheoryWordsStreamOrderAndStepChecks) {
  load(sea("1.", "1.3"));
  load(sea("2.", "1.0"));
  load(sea("3.", "6.25"));
  load(sea("4.", "6.0"));
  load(sea("5.", "9.", "0."));
  load(sea("6.", "5.", "0."));
  load(seao("2.", "0.", "0.", "0.", "0.", "0."));
  gSeaCardTable.SEA(1, 13) = 4.0f;  // whatever the options gave
  deterministic();
  EXPECT_TRUE(LOGERR);
  const Lines rows = after("      -----  --------    ---------  ---------  ------  -----------  -----------  --------- "
                           "----------  -----------  -----  -------", 11);
  expect_lines(rows, {
      "",
      "        1    AIRY STRE   10.00      12.00      PHASE   0.000        30.00            4.    0.000       0.000"
      "         0        0",
      "        2    AIRY ????   10.00      12.00      PHASE   0.000        30.00            4.    0.000       1.000"
      "         0        0",
      "",
      "    *** ERROR: STREAM FUNCTION WAVE THEORY OF ORDER  25 EXCEEDS MAXIMUM VALUE OF ORDER  24 ***",
      "        3    STREAM 25   10.00      12.00      PHASE   0.000        30.00            4.    0.000       0.000"
      "         0        0",
      "        4    STREAM  8   10.00      12.00      PHASE   0.000        30.00            4.    0.000       0.000"
      "         0        0",
      "        5    CALM SEA    ---------  --------   ------  -----------  -----------  --------- 0.000       "
      "-----------   0        0",
      "",
      "    *** ERROR: NSTEP CAN NOT BE ZERO ***",
      "        6    STOKES  5   10.00      12.00      ??????  0.000        30.00            0.    0.000       0.000"
      "         0        0",
  });
  // Linear theory: stretching 0 for sub-option 3, otherwise -1.
  EXPECT_EQ(gSeaCardTable.SEA(1, 13), 0.0f);
  EXPECT_EQ(gSeaCardTable.SEA(2, 13), -1.0f);
  EXPECT_EQ(count("    *** ERROR: NSTEP CAN NOT BE ZERO ***"), 1);  // not for the calm sea
  EXPECT_FALSE(has("    *** ERROR: INPUT SPECIFICATIONS IN CONFLICT."));
}

// A heading or direction beyond 2**24 degrees has no place on the circle
// that single precision can hold; the run took the loads of an arbitrary
// direction. Each is refused naming its card: the long-form SEA card, the
// SEAO card of a short-form sea state, the SEASIM main direction and the
// LOASIM rotation. 720 and -90 degrees are headings like any other.
TEST_F(SeaStateSummary, AnglesBeyondTwoToTheTwentyFourDegreesAreRefused) {
  const auto heading = [](int n, const char* card) {
    return "    *** ERROR: THE HEADING OF SEASTATE NO.   " + std::to_string(n) + " ON CARD TYPE " + card +
           " IS BEYOND 2**24 DEGREES, WHICH CANNOT BE REPRESENTED ***";
  };
  // Long form (theory 1 with its code in columns 6-10): heading in columns 71-80.
  const auto longForm = [](const char* dir) {
    return Card("SEA", 5).f(5, "1.").f(5, "0.").f(5, "").e({"10.", "12.", "0.", "0.", "30.", dir});
  };
  load(longForm("720."));
  load(longForm("1.E15"));
  load(sea("7.", "1.1"));
  load(Card("SEAO").f(5, "7.").f(5, "1.E15"));
  load(sea("8.", "1.1"));
  load(Card("SEAO").f(5, "8.").f(5, "-90."));
  load(longForm("-3.E38"));
  deterministic();
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(count(heading(2, "SEA")), 1);
  EXPECT_EQ(count(heading(7, "SEAO")), 1);
  EXPECT_EQ(count(heading(5, "SEA")), 1);
  for (int n : {1, 8}) {
    EXPECT_EQ(count(heading(n, "SEA")), 0) << n;
    EXPECT_EQ(count(heading(n, "SEAO")), 0) << n;
  }

  const std::string kMain =
      "    *** ERROR: THE MAIN DIRECTION ON CARD TYPE SEASIM IS BEYOND 2**24 DEGREES, WHICH CANNOT BE REPRESENTED ***";
  const std::string kRotation =
      "    *** ERROR: THE ROTATION ANGLE ON CARD TYPE LOASIM IS BEYOND 2**24 DEGREES, WHICH CANNOT BE REPRESENTED ***";
  struct Case {
    const char* main;
    const char* rotation;
  };
  for (const Case c : {Case{"720.", "-90."}, Case{"1.E15", "0."}, Case{"0.", "-2.E7"}, Case{"16777216.", "3.E38"}}) {
    SCOPED_TRACE(std::string("direction ") + c.main + ", rotation " + c.rotation);
    restart();
    load(Card("SEASIM", 6).f(4, "0.").e({"0.", "2.", "1.", c.main, "600.", "12345.", "2."}));
    load(Card("SPECTR").e({"8.", "9."}));
    load(Card("GRID").e({"100."}));
    load(Card("LOASIM").e({"0.", "100.", "1.", "0.", c.rotation}));
    timeDomain();
    const bool main = std::string(c.main) == "1.E15", rotation = c.rotation[0] == '-' ? c.rotation[1] == '2'
                                                                                         : c.rotation[0] == '3';
    EXPECT_EQ(LOGERR, main || rotation);
    EXPECT_EQ(count(kMain), main ? 1 : 0);
    EXPECT_EQ(count(kRotation), rotation ? 1 : 0);
  }
}

TEST_F(SeaStateSummary, CurrentWindTableNotesAndReferences) {
  load(Card("CRNT", 5).f(5, "3.").e({"0.5", "0.", "0.", "-50."}));
  load(sea("1.", "8."));
  load(sea("2.", "1.1"));
  load(seao("1.", "3.", "4.", "0.", "0.", "0."));
  load(seao("2.", "7.", "7.", "0.", "0.", "0."));
  deterministic();
  EXPECT_TRUE(LOGERR);
  expect_lines(after("      -----   -------  -----------  ---------  ------  ---------", 17), {
      "",
      "        1        3     1.000            0         0        0",
      "        2        7     1.000           -1         0        0",
      "",
      "    SEASTATE NO.:    1   WAVE/BUOYANCY FLAG =  4   ( LOADS ARE CALCULATED FOR WAVE, CURRENT, WIND , AND "
      "BUOYANCY )",
      "    SEASTATE NO.:    1   NOTE THAT FOR NEWWAVE IN TABLE ABOVE:",
      "                                  - WAVE HEIGHT REFERS TO WAVE CREST AMPLITUDE",
      "                                  - WAVE PERIOD REFERS TO SPECTUM PEAK PERIOD.",
      "",
      "    *** ERROR: NO SUCH CURRENT TABLE SPECIFIED, CURRENT TABLE NO.   7 ***",
  });
  EXPECT_EQ(count("    *** ERROR: NO SUCH CURRENT TABLE SPECIFIED, CURRENT TABLE NO.   7 ***"), 1);
}

// The wind index, the wind-load method and the wind-in-use word.
TEST_F(SeaStateSummary, WindProfileAndMethodRules) {
  struct Case {
    const char* theory;
    const char* current;
    const char* flag;
    const char* design;
    const char* method;
    bool windCard;
    const char* error;  // expected message, nullptr for none
  };
  const char* kMethod =
      "    *** ERROR: THE WIND LOAD CALCULATION METHOD   1 SPECIFIED REQUIRES CALM SEA, NO CURRENT AND EXCLUSION OF "
      "BUOYANCY LOADS ***";
  const Case cases[] = {
      {"9.", "0.", "5.", "0.", "1.", true, nullptr},   // calm, no buoyancy, no current, no design loads
      {"9.", "0.", "1.", "0.", "1.", true, nullptr},
      {"9.", "0.", "3.", "0.", "0.", true, nullptr},
      {"9.", "0.", "0.", "0.", "1.", true, kMethod},   // buoyancy included
      {"9.", "0.", "4.", "0.", "1.", true, kMethod},
      {"1.1", "0.", "5.", "0.", "1.", true, kMethod},  // not a calm sea
      {"9.", "1.", "5.", "0.", "1.", true, kMethod},   // with current
      {"9.", "0.", "5.", "1.", "1.", true, kMethod},   // design loads
      {"9.", "0.", "5.", "0.", "2.", true,
       "    *** ERROR: WRONG SPECIFICTION OF WIND LOAD, CALCULATION METHOD  2 ***"},
      {"9.", "0.", "5.", "0.", "0.", false, "    *** ERROR: NO SUCH WIND PROFILE SPECIFIED, WIND INDEX NO.   4 ***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.theory) + " flag " + c.flag + " method " + c.method);
    restart();
    if (c.windCard) load(Card("WIND", 5).f(5, "4.").e({"20.", "0.", "1.", "10.", "0.1"}));
    if (std::string(c.current) != "0.") load(Card("CRNT", 5).f(5, "1.").e({"0.5", "0.", "0.", "-50."}));
    load(sea("1.", c.theory, "1."));
    load(seao("1.", c.current, c.flag, c.design, "4.", c.method));
    deterministic();
    EXPECT_EQ(LOGERR, c.error != nullptr);
    if (c.error) {
      EXPECT_TRUE(has(c.error));
    }
    EXPECT_EQ(gWindTable.WindInUseFlag, c.windCard ? 1 : 0);
  }
}

TEST_F(SeaStateSummary, WindFormulasTwoAndThreeUseTheTenMetreLevel) {
  // (5X,F5.0,5F10.0,3F5.0): index, velocity, angle, gust, level, exponent, ratio, formula, method
  for (float scale : {1.0f, 3.28084f}) {
    SCOPED_TRACE(scale);
    restart();
    gEnvironmentConstants.lengthScale = scale;
    load(Card("WIND", 5).f(5, "1.").e({"20.", "0.", "1.", "25.", "0.1"}).f(5, "0.01").f(5, "3."));
    load(Card("WIND", 5).f(5, "2.").e({"20.", "0.", "1.", "25.", "0.1"}).f(5, "0.01").f(5, "1."));
    load(Card("WIND", 5).f(5, "3.").e({"20.", "0.", "1.", "0.", "0.1"}).f(5, "0.01").f(5, "2."));
    load(sea("1.", "1.1"));
    deterministic();
    EXPECT_FALSE(LOGERR);
    EXPECT_FLOAT_EQ(gWindTable.WIND[0][4], 10.0f * scale);
    EXPECT_FLOAT_EQ(gWindTable.WIND[1][4], 25.0f);  // formula 1 keeps its level
    EXPECT_FLOAT_EQ(gWindTable.WIND[2][4], 10.0f * scale);
    EXPECT_EQ(gWindTable.tenMetreNote, 1);
    EXPECT_EQ(gWindTable.WindInUseFlag, 0);  // no sea state names a profile
  }
}

TEST_F(SeaStateSummary, ConflictOverflowAndMissingSeaStates) {
  load(sea("1.", "1.1"));
  load(seasim("0.", "1.", "1.", "600.", "2."));
  gSeaStateCountTable.at(3, 6) = -1;
  deterministic();
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(after(" -----------------------------------", 3),
            (Lines{"", "", "    *** ERROR: NUMBER OF SEA CARDS EXCEEDS ALLOWED VALUE OF 3000 ***"}));
  const Lines all = listing();
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(Lines(all.end() - 3, all.end()),
            (Lines{"", "    *** ERROR: INPUT SPECIFICATIONS IN CONFLICT.",
                   "               ONLY ONE TYPE OF SEASTATE SPECIFICATIONS MAY BE GIVEN IN ONE EXECUTION ***"}));

  // No sea state of any kind: a warning, no error; any time-domain card silences it.
  restart();
  deterministic();
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(listing(), (Lines{"", "    *** WARNING: NO SEASTATES HAVE BEEN SPECIFIED ON CARD TYPE SEA, SEASIM OR SEAFRQ ***"}));
  restart();
  load(seasim("0.", "1.", "1.", "600.", "2."));
  deterministic();
  EXPECT_TRUE(listing().empty());
}

// ------------------------------------------------------------------ time domain

TEST_F(SeaStateSummary, SimulatedSeaListsTheSetUpAsItWillRun) {
  pages(60);
  load(seasim("0.", "1.", "1.", "1000.", "2."));
  load(Card("SPECTR").e({"8.", "9."}));
  load(Card("GRID").e({"100."}));
  load(Card("LOASIM").e({"100.", "200.", "0.5", "0.", "15.", "1.", "3.", "0."}));
  timeDomain();
  EXPECT_FALSE(LOGERR);
  Lines all = listing();
  for (std::string& line : all)
    if (line.rfind("1HEADER", 0) == 0) line = "1HEADER";  // without the page number
  expect_lines(all, {
      "1HEADER",  // each section starts on a new page
      "", "", "",
      " SEASTATE TO BE SIMULATED IN THE TIMEDOMAIN:",
      " -------------------------------------------",
      "", "",
      "    SAVING/RESTORE AND PRINT PARAMETERS:",
      "    ISFSAV= 0   LISGEN= 0",
      "    THE FILE FOR SIMULATED WAVE KINEMATICS WILL BE GENERATED BUT  N O T  SAVED.",
      "", "",
      "    WAVE SPECTRUM TYPE:   PIERSON-MOSKOWITZ WITH PARAMETERS:",
      "    HS=       8.000   TZ=  9.00",
      "", "",
      "    THE NUMBER OF COMPONENT WAVE DIRECTIONS SPECIFIED ARE:",
      "    NELDIR=1, I.E. LONCRESTED WAVES.",
      "", "",
      "    HORISONTAL EXTREMETY OF THE SIMULATION GRID:",
      "    RADMAX=     100.000",
      "", "",
      "    THE ACTUAL SIMULATION LENGTH WILL BE:",
      "    SIMLEN=    1024.000 (SECONDS)",
      "", "",
      "    TIME INCREMENT WHICH WILL BE USED IN THE SIMULATION:",
      "    DELTAT=       1.000",
      "", "",
      "    THE STARTING VALUE FOR RANDOM PHASES GENERATION IS SPECIFIED TO:",
      "    SEED=  12345",
      "", "",
      "    ACTUAL CUTOFF WAVE PERIOD USED IN THE SIMULATION:",
      "    TCUT=       2.000",
      "", "",
      "    TIMESTEP USED IN THE WAVE SIMULATION:",
      "    TIMESTEP=       0.000",
      "1HEADER",
      "", "", "",
      " WAVE LOADS SIMULATION IN THE TIMEDOMAIN:",
      " ----------------------------------------",
      "", "",
      "    THE STARTING TIME FOR LOAD SIMULATION WILL BE      100.000 (SECONDS)",
      "", "",
      "    THE LENGTH OF THE LOAD SIMULATION WILL BE      200.000 (SECONDS)",
      "", "",
      "    THE TIME INCREMENT IN THE LOAD SIMULATION WILL BE        0.500 (SECONDS)",
      "", "",
      "    NO CURRENT WILL BE SUPERIMPOSED ON THE SIMULATED SEASTATE.",
      "", "",
      "    THE ROTATION ANGLE BETWEEN THE THE SIMULATION COORDINATE SYSTEM",
      "    AND THE STRUCTURE COORDINATE SYSTEM WILL BE =  15.0",
      "", "",
      "    SAVING PARAMETERS FOR LOAD TIMESERIES:",
      "    LOACON= 1   MEMCON= 3",
      "", "",
      "    WHEELER STRETCHING WILL NOT BE APPLIED.",
  });
  EXPECT_FALSE(gConstrainedWaveModule.wheelerStretching);
  EXPECT_FLOAT_EQ(gSeaSimulationInput.SEASIM[7], 2.0f);  // TCUT unchanged on the grid
}

// Simulated length, its limit and the stored cut-off period.
TEST_F(SeaStateSummary, SimulationLengthLimitsAndCutOffPeriod) {
  struct Case {
    const char* simlen;
    const char* tcut;
    const char* timestep;
    const char* listed;   // SIMLEN line
    const char* longest;  // limit named by the error, nullptr: no error
    float storedTcut;
  };
  const Case cases[] = {
      {"1000.", "2.", "", "    SIMLEN=    1024.000 (SECONDS)", nullptr, 2.0f},
      {"512.", "2.", "", "    SIMLEN=     512.000 (SECONDS)", nullptr, 2.0f},    // a power of two stays
      {"8192.", "2.", "", "    SIMLEN=    8192.000 (SECONDS)", nullptr, 2.0f},   // M 13, the grid limit
      {"20000.", "2.", "", "    SIMLEN=   32768.000 (SECONDS)", "    8192.000", 2.0f},
      {"1000.", "3.", "0.5", "    SIMLEN=    1024.000 (SECONDS)", nullptr, 1.0f},
      {"131072.", "3.", "0.5", "    SIMLEN=  131072.000 (SECONDS)", nullptr, 1.0f},  // M 18
      {"200000.", "3.", "0.5", "    SIMLEN=  262144.000 (SECONDS)", "  131072.000", 1.0f},
      // Shorter than one step: one step is simulated.
      {"0.5", "2.", "", "    SIMLEN=       1.000 (SECONDS)", nullptr, 2.0f},
      {"0.", "2.", "", "    SIMLEN=       1.000 (SECONDS)", nullptr, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.simlen) + " " + c.tcut + " " + c.timestep);
    restart();
    load(seasim("0.", "1.", "1.", c.simlen, c.tcut, c.timestep));
    load(Card("SPECTR").e({"8.", "9."}));
    load(Card("GRID").e({"100."}));
    load(Card("LOASIM").e({"0.", "100.", "1."}));
    LoadSummarySimulatedSea(LOGERR);
    EXPECT_EQ(LOGERR, c.longest != nullptr);
    EXPECT_TRUE(has(c.listed));
    if (c.longest) {
      EXPECT_EQ(after(c.listed, 3),
                (Lines{"", "    *** ERROR: SIMULATION LENGTH TOO LONG ***",
                       std::string("               MAXIMUM SIMULATION LENGTH WITH PRESENT SEASTATE IS: ") + c.longest}));
    }
    EXPECT_FLOAT_EQ(gSeaSimulationInput.SEASIM[7], c.storedTcut);
    char tcut[40];
    std::snprintf(tcut, sizeof tcut, "    TCUT=%12.3f", c.storedTcut);
    EXPECT_TRUE(has(tcut));
  }
}

TEST_F(SeaStateSummary, OptionErrorsAndWhatTheySkip) {
  struct Case {
    const char* isfsav;
    const char* ispect;
    const char* neldir;
    const char* tcut;
    const char* timestep;
    std::vector<std::string> errors;
    bool timing;  // spectrum, directions, grid and timing are listed
  };
  const std::string kRestore = "    *** ERROR: SAVING/RESTORING OF WAVE KINEMATICS DOES NOT WORK. USE ISFSAV=0.0";
  const std::string kIsfsav = "    *** ERROR: THE VALUE OF ISFSAV IS MEANINGLESS ***";
  const Case cases[] = {
      {"2.", "1.", "1.", "2.", "", {kRestore}, false},
      {"3.", "1.", "1.", "2.", "", {kRestore}, true},
      {"4.", "1.", "1.", "2.", "", {kIsfsav}, false},
      {"-2.", "1.", "1.", "2.", "", {kIsfsav}, true},
      {"0.", "4.", "1.", "2.", "", {"    *** ERROR: THE VALUE OF ISPECT IS MEANINGLESS ***"}, true},
      {"0.", "1.", "5.", "2.", "",
       {"    *** ERROR: CARD TYPE ERG MUST BE USED WITH PESENT VALUE OF NELDIR ***"}, true},
      {"0.", "1.", "3.", "2.", "", {"    *** ERROR: THE VALUE OF NELDIR IS MEANINGLESS ***"}, true},
      {"0.", "1.", "1.", "0.", "", {"    *** ERROR: THE VALUE OF TCUT IS MEANINGLESS ***"}, true},
      {"0.", "1.", "1.", "2.", "-1.", {"    *** ERROR: THE VALUE OF TimeStep IS MEANINGLESS ***"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("ISFSAV ") + c.isfsav + " ISPECT " + c.ispect + " NELDIR " + c.neldir);
    restart();
    load(seasim(c.isfsav, c.ispect, c.neldir, "600.", c.tcut, c.timestep));
    load(Card("SPECTR").e({"8.", "9."}));
    load(Card("GRID").e({"100."}));
    LoadSummarySimulatedSea(LOGERR);
    EXPECT_TRUE(LOGERR);
    for (const std::string& e : c.errors) EXPECT_TRUE(has(e)) << e;
    EXPECT_EQ(has("    THE NUMBER OF COMPONENT WAVE DIRECTIONS SPECIFIED ARE:"), c.timing);
    EXPECT_EQ(has("    TIMESTEP USED IN THE WAVE SIMULATION:"), c.timing);
    // A meaningless TCUT or TIMESTEP skips the length and the seed.
    const bool badTiming = std::string(c.tcut) == "0." || std::string(c.timestep) == "-1.";
    EXPECT_EQ(has("    THE ACTUAL SIMULATION LENGTH WILL BE:"), c.timing && !badTiming);
    EXPECT_EQ(has("    TCUT=       0.000"), std::string(c.tcut) == "0.");
  }
}

TEST_F(SeaStateSummary, UserSpectrumGetsEquallySpacedFrequencies) {
  load(seasim("0.", "3.", "5.", "600.", "2."));
  load(Card("SPECTR").e({"6.", "7.5"}));
  load(Card("ERG").e({"0.1", "0.2", "0.4", "0.2", "0.1"}));
  load(Card("GRID").e({"100."}));
  load(Card("FRQ").e({"4.", "0.3", "0.9"}));
  load(Card("FRQ").e({"0.35", "0.5", "0.7", "0.85"}));
  load(Card("AMP").e({"1.5", "2.5", "1.25", "0.5"}));
  LoadSummarySimulatedSea(LOGERR);
  EXPECT_FALSE(LOGERR);
  const float expected[4] = {0.3f, 0.5f, 0.7f, 0.9f};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(gSeaSimulationInput.frequencies[3 + i], expected[i]);
  // Under the ordinates, the spectrum the simulation generates from the
  // SPECTR card: Tp = 1.4077158 x 7.5 s = 10.56 s.
  expect_lines(after("    WAVE SPECTRUM TYPE:   USER SPECIFIED SPECTRUM DEFINED AS FOLLOWS:", 11), {
      "",
      "    OMEGA    SPECTRUM ORDINATE          NOMG= 4",
      "",
      "     0.300       1.500",
      "     0.500       2.500",
      "     0.700       1.250",
      "     0.900      0.5000",
      "",
      "    THE SIMULATION DOES NOT USE THE ORDINATES ABOVE: IT GENERATES A JONSWAP SPECTRUM",
      "    FROM CARD TYPE SPECTR, SCALED TO ITS HS, WITH TP = 1.4077 TZ AND THE DEFAULT SHAPE:",
      "    HS=       6.000  TZ=  7.50  TP= 10.56   SIGMAA=0.0700   SIGMAB=0.0900   GAMMA=3.3000",
  });
  EXPECT_TRUE(has("    EPART1=0.100 EPART2=0.200 EPART3=0.400 EPART4=0.200 EPART5=0.100"));

  // Without the SPECTR card the simulation has no sea to generate; FRQ
  // without AMP; a single frequency.
  struct Case {
    std::vector<std::string> cards;
    std::vector<std::string> errors;
  };
  const std::string kSpectr = "    *** ERROR: CARD TYPE SPECTR MUST BE USED WITH PRESENT VALUE OF ISPECT ***";
  const Case cases[] = {
      {{Card("FRQ").e({"4.", "0.3", "0.9"}), Card("AMP").e({"1.5", "2.5", "1.25", "0.5"})}, {kSpectr}},
      {{Card("SPECTR").e({"6.", "7.5"}), Card("FRQ").e({"4.", "0.3", "0.9"})},
       {"    *** ERROR: CARD TYPES FRQ AND/OR AMP MUST BE USED WITH PRESENT VALUE OF ISPECT ***"}},
      {{Card("FRQ").e({"1.", "0.3", "0.9"}), Card("AMP").e({"1."})},
       {kSpectr, "    *** ERROR: NUMBER OF ANGULAR FREQUENCIES NOMG IS MEANINGLESS FOR THIS PURPOSE ***"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errors.back());
    restart();
    load(seasim("0.", "3.", "1.", "600.", "2."));
    for (const std::string& card : c.cards) load(card);
    LoadSummarySimulatedSea(LOGERR);
    EXPECT_TRUE(LOGERR);
    for (const std::string& e : c.errors) EXPECT_TRUE(has(e)) << e;
    EXPECT_EQ(has(kSpectr), c.errors.front() == kSpectr);
  }
}

// The spectrum types that the simulation builds from the SPECTR card need a
// Tz its spectrum routines can integrate, 0.01 s to 1100 s, an Hs that is
// not negative (the spectra take its square), and values that give finite
// densities; the errors follow the spectrum's lines.
TEST_F(SeaStateSummary, SpectrumNeedsValuesTheSimulationCanUse) {
  struct Case {
    const char* ispect;
    const char* hs;
    const char* tz;
    const char* alpha;
    std::vector<const char*> errors;  // empty: accepted
  };
  const char* kHs = "    *** ERROR: THE VALUE OF HS IS MEANINGLESS ***";
  const char* kTz = "    *** ERROR: THE VALUE OF TZ IS MEANINGLESS ***";
  const char* kValues = "    *** ERROR: THE VALUES OF CARD TYPE SPECTR GIVE NO FINITE WAVE SPECTRUM ***";
  const Case cases[] = {
      {"1.", "8.", "", "", {kTz}},          {"2.", "8.", "", "", {kTz}},        {"3.", "8.", "", "", {kTz}},
      {"2.", "8.", "-9.", "", {kTz}},       {"2.", "8.", "0.009", "", {kTz}},   {"2.", "8.", "0.01", "", {}},
      {"2.", "8.", "1100.", "", {}},        {"1.", "8.", "1101.", "", {kTz}},   {"3.", "8.", "9.", "", {}},
      {"2.", "1.E20", "9.", "", {kValues}}, {"1.", "1.E20", "9.", "", {kValues}},
      // Finite densities whose amplitudes (density x points x step / 2) overflow.
      {"2.", "1.E18", "9.", "", {kValues}}, {"1.", "1.E19", "9.", "", {kValues}}, {"2.", "1.E16", "9.", "", {}},
      {"2.", "8.", "9.", "1.E37", {kValues}},  // the Phillips constant of the JONSWAP shape
      {"3.", "8.", "9.", "1.E37", {}},         // the user spectrum's simulation takes the default shape
      {"1.", "-6.", "8.", "", {kHs}},       {"2.", "-6.", "8.", "", {kHs}},     {"3.", "-8.", "9.", "", {kHs}},
      {"2.", "-1.E20", "9.", "", {kHs}},    {"2.", "-6.", "", "", {kHs, kTz}},
      {"1.", "0.", "8.", "", {}},           {"2.", "-0.", "8.", "", {}},  // Hs 0 is a calm sea
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("ISPECT ") + c.ispect + " HS " + c.hs + " TZ " + c.tz + " ALPHA " + c.alpha);
    restart();
    load(seasim("0.", c.ispect, "1.", "600.", "2."));
    load(Card("SPECTR").e({c.hs, c.tz, "", "", c.alpha}));
    load(Card("GRID").e({"100."}));
    load(Card("FRQ").e({"2.", "0.3", "0.9"}));
    load(Card("AMP").e({"1.", "2."}));
    LoadSummarySimulatedSea(LOGERR);
    EXPECT_EQ(LOGERR, !c.errors.empty());
    for (const char* e : {kHs, kTz, kValues})
      EXPECT_EQ(count(e), std::count(c.errors.begin(), c.errors.end(), e)) << e;
    const Lines l = listing();
    const auto at = [&l](const std::string& text) { return std::find(l.begin(), l.end(), text) - l.begin(); };
    for (const char* e : c.errors) {
      EXPECT_LT(at(e), at("    THE NUMBER OF COMPONENT WAVE DIRECTIONS SPECIFIED ARE:"));
      EXPECT_EQ(l[static_cast<size_t>(at(e) - 1)], "");
    }
  }
}

// Each direction's share of the energy is the factor of its spectrum: a
// negative share is refused by name (its amplitudes would be square roots
// of negative densities), and so is a share whose scaled densities give no
// finite amplitudes (the sea was NaN, the run ended on a wrong cause); a
// zero share is a direction without waves.
TEST_F(SeaStateSummary, NegativeEnergyShareOfADirectionIsRefused) {
  struct Case {
    std::array<const char*, 5> shares;
    std::vector<const char*> errors;
  };
  const Case cases[] = {
      {{"-1", "0.2", "0.4", "0.2", "0.1"}, {"    *** ERROR: THE VALUE OF EPART1 ON CARD TYPE ERG IS NEGATIVE ***"}},
      {{"0.1", "0.2", "0.4", "-0.2", "-0.1"},
       {"    *** ERROR: THE VALUE OF EPART4 ON CARD TYPE ERG IS NEGATIVE ***",
        "    *** ERROR: THE VALUE OF EPART5 ON CARD TYPE ERG IS NEGATIVE ***"}},
      {{"0.", "0.2", "0.6", "0.2", "-0."}, {}},
      {{"1.E37", "0.2", "0.4", "0.2", "3.E38"},
       {"    *** ERROR: THE VALUE OF EPART1 ON CARD TYPE ERG GIVES NO FINITE WAVE SPECTRUM ***",
        "    *** ERROR: THE VALUE OF EPART5 ON CARD TYPE ERG GIVES NO FINITE WAVE SPECTRUM ***"}},
      {{"1.E30", "0.2", "0.4", "0.2", "0.1"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shares[0]) + " ... " + c.shares[4]);
    restart();
    load(seasim("0.", "2.", "5.", "600.", "2."));
    load(Card("SPECTR").e({"8.", "9."}));
    const auto& e = c.shares;
    load(Card("ERG").e({e[0], e[1], e[2], e[3], e[4]}));
    load(Card("GRID").e({"100."}));
    LoadSummarySimulatedSea(LOGERR);
    EXPECT_EQ(LOGERR, !c.errors.empty());
    const Lines l = listing();
    const auto at = [&l](const std::string& text) { return std::find(l.begin(), l.end(), text) - l.begin(); };
    const auto shares = at("    NELDIR=5, I.E. SHORTCRESTED WAVES WITH ENERGY CONTENTS OF EACH COMPONENT WAVE:");
    ASSERT_LT(shares, static_cast<long>(l.size()));
    long expected = shares + 1;  // the line of the shares, then each error after a blank line
    for (const char* e : c.errors) {
      expected += 2;
      EXPECT_EQ(at(e), expected) << e;
    }
    const auto refused = [](const std::string& s) { return s.find(" ON CARD TYPE ERG ") != std::string::npos; };
    EXPECT_EQ(std::count_if(l.begin(), l.end(), refused), static_cast<long>(c.errors.size()));
  }
}

TEST_F(SeaStateSummary, SeaInputWithASimulatedSeaIsAnError) {
  load(Card("SEAIN").e({"1."}));
  load(seasim("0.", "1.", "1.", "600.", "2."));
  load(Card("SPECTR").e({"8.", "9."}));
  load(Card("GRID").e({"100."}));
  load(Card("LOASIM").e({"0.", "100.", "1."}));
  // What the sea-input reader found in an earlier file (this card names none, so the reader fails).
  gSeaInputModule.DELTAT = 0.25f;
  gSeaInputModule.NUM_SIM = 4096;
  gSeaInputModule.SIMLEN = 1024.0f;
  gSeaInputModule.DFREQ = 1.0f / 1024.0f;
  gSeaInputModule.FSAMP = 4.0f;
  gSeaInputModule.HS = 8.0f;
  timeDomain();
  EXPECT_TRUE(LOGERR);
  EXPECT_TRUE(gSeaInputModule.LSEAIN);
  EXPECT_EQ(count("    *** ERROR: SEASIM card and SEAIN card cannot be defined at the same time."), 1);
  EXPECT_TRUE(has("    *** ERROR: Something went wrong during read input file specified on SEAIN card."));
  // The simulated sea shows the timing the sea input has set.
  EXPECT_FLOAT_EQ(gSeaSimulationInput.SEASIM[8], 0.25f);
  EXPECT_FLOAT_EQ(gSeaSimulationInput.SEASIM[7], 0.5f);
  EXPECT_EQ(count("    TCUT=       0.500"), 2);
  EXPECT_EQ(count("    TIMESTEP=       0.250"), 2);
  EXPECT_TRUE(has("    SIMLEN=    1024.000 (SECONDS)"));
  EXPECT_TRUE(has("    NUM_SIM=      4096"));
  EXPECT_TRUE(has("    DOMEGA=   0.613592E-02"));
  EXPECT_TRUE(has("    OMEGA_MAX=   0.251327E+02"));
  EXPECT_TRUE(has("    HS=   8.000, TZ=   0.000, TP=   0.000"));
  // The load simulation is listed for the sea input too.
  EXPECT_TRUE(has("    THE LENGTH OF THE LOAD SIMULATION WILL BE      100.000 (SECONDS)"));
}

TEST_F(SeaStateSummary, LoadSimulationChecksAndTheWheelerLine) {
  // Without a LOASIM card: an error only when a simulated sea is to be loaded.
  for (const char* isfsav : {"0.", "3."}) {
    restart();
    load(seasim(isfsav, "1.", "1.", "600.", "2."));
    LoadSummaryLoadSimulation(LOGERR);
    EXPECT_EQ(has("    *** ERROR: CARD TYPE LOASIM MUST BE SPECIFIED WHEN LOAD SIMULATIONS IS TO BE PERFORMED ***"),
              std::string(isfsav) == "0.");
  }

  struct Case {
    const char* wheeler;
    bool on;
  };
  for (const Case c : {Case{"0.", false}, Case{"0.5", true}, Case{"1.", true}, Case{"-1.", false}}) {
    SCOPED_TRACE(c.wheeler);
    restart();
    load(Card("CRNT", 5).f(5, "2.").e({"0.5", "0.", "0.", "-50."}));
    load(seasim("0.", "1.", "1.", "600.", "2."));
    load(Card("LOASIM").e({"0.", "0.", "0.", "2.", "0.", "0.", "0.", c.wheeler}));
    LoadSummaryLoadSimulation(LOGERR);
    EXPECT_FALSE(LOGERR);
    EXPECT_EQ(gConstrainedWaveModule.wheelerStretching, c.on);
    // The line says what the switch will do.
    EXPECT_TRUE(has(c.on ? "    WHEELER STRETCHING WILL BE APPLIED." : "    WHEELER STRETCHING WILL NOT BE APPLIED."));
    EXPECT_TRUE(has("    THE STARTING TIME FOR LOAD SIMULATION WILL BE        0.000 (SECONDS)"));
    EXPECT_TRUE(has("    TO THE SIMULATION LENGTH FOR WAVE KINEMATICS."));
    EXPECT_TRUE(has("    TO THE TIME INCREMENT IN THE SIMULATION OF WAVE KINEMATICS."));
    EXPECT_TRUE(has("    CURRENT SPECIFIED IN CURRENT TABLE NO.  2 WILL BE SUPERIMPOSED ON THE SIMULATED SEASTATE."));
  }

  restart();
  load(seasim("0.", "1.", "1.", "600.", "2."));
  load(Card("LOASIM").e({"1.E-6", "100.", "1.", "5."}));
  LoadSummaryLoadSimulation(LOGERR);
  EXPECT_TRUE(LOGERR);
  EXPECT_FALSE(has("    THE STARTING TIME FOR LOAD SIMULATION WILL BE        0.000 (SECONDS)"));
  EXPECT_EQ(after("    THE LENGTH OF THE LOAD SIMULATION WILL BE      100.000 (SECONDS)", 5)[4],
            "    *** ERROR: NO SUCH CURRENT TABLE SPECIFIED, CURRENT TABLE NO.   5 ***");

  restart();
  load(seasim("3.", "1.", "1.", "600.", "2."));
  load(Card("LOASIM").e({"0.", "100.", "1."}));
  LoadSummaryLoadSimulation(LOGERR);
  EXPECT_FALSE(LOGERR);
  const Lines all = listing();
  EXPECT_EQ(all.back(), "    INFORMATION ON CARD TYPE LOASIM IS IGNORED WITH PRESENT VALUE OF ISFSAV.");
}

// The NewWave window (full weight plus taper, in peak periods, about the
// peak time) must lie inside the simulated time.
TEST_F(SeaStateSummary, ConstrainedWaveWindowInsideTheSimulation) {
  // WAVC (5X,F5.0,5E10.2,2F5.1,2F5.0): mode, peak time, height, period, x, y, window, taper, order, profile.
  auto wavc = [](const char* mode, const char* peak) {
    return Card("WAVC", 5).f(5, mode).e({peak, "12.", "11.", "5.", "-2."}).f(5, "4.0").f(5, "1.0").f(5, "").f(5, "2.");
  };
  // Tz of a Pierson-Moskowitz spectrum with Tp 10 s: 10 times 0.70710677.
  const char* kTz = "7.0710677";
  struct Case {
    const char* peak;
    const char* simlen;
    std::vector<std::string> error;
  };
  const std::string kAdviceEnd =
      "               INCREASE VALUE OF SIMULATION LENGTH OR DECREASE NEWWAVE BLENDING FUNCTION PARAMETERS OR VALUE OF "
      "CONSTRAINED PEAK TIME.";
  const Case cases[] = {
      {"30.", "1000.",
       {"    *** ERROR: CONSTRAINED WAVE : START OF NEWWAVE TIME DOMAIN= -20.00000 IS LOWER THAN START TIME OF TIME "
        "SIMULATION   0.00000   ***",
        "               INCREASE VALUE OF CONSTRAINED PEAK TIME OR DECREASE NEWWAVE BLENDING FUNCTION PARAMETERS."}},
      {"960.", "1000.",
       {"    *** ERROR: CONSTRAINED WAVE : END OF NEWWAVE TIME DOMAIN=1010.00000 IS HIGHER THAN END TIME OF TIME "
        "SIMULATION1000.00000   ***",
        kAdviceEnd}},
      {"30.", "70.",
       {"    *** ERROR: CONSTRAINED WAVE : BOTH START AND END OF NEWWAVE TIME DOMAIN = ( -20.00000,  80.00000) EXCEED "
        "TIME OF TIME SIMULATION = (   0.00000,  70.00000)   ***",
        kAdviceEnd}},
      {"50.", "1000.", {}},
      {"950.", "1000.", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.peak) + " in " + c.simlen);
    restart();
    reset_block(gConstrainedWaveModule);
    load(seasim("0.", "1.", "1.", c.simlen, "2."));
    load(Card("SPECTR").e({"8.", kTz}));
    load(wavc("2.", c.peak));
    LoadSummaryConstrainedWave(LOGERR);
    EXPECT_EQ(LOGERR, !c.error.empty());
    if (!c.error.empty()) {
      expect_lines(after(c.error[0], 2), {c.error[1], ""});
    }
    EXPECT_TRUE(has("    PROFILE OF NEWWAVE        :      FROZEN"));
  }

  // The whole section of a stream-function-only wave: no NewWave window.
  restart();
  reset_block(gConstrainedWaveModule);
  load(wavc("3.", "30."));
  LoadSummaryConstrainedWave(LOGERR);
  EXPECT_FALSE(LOGERR);
  expect_lines(listing(), {
      "", "", "",
      " CONSTRAINED WAVE DEFINITION:",
      " ----------------------------",
      "", "", "    NUMBER OF CONSTRAINTS     :           3",
      "", "", "    CONSTRAINED TIME          :      30.000",
      "", "", "    CONSTRAINED HEIGHT        :      12.000",
      "", "", "    CONSTRAINED PERIOD        :      11.000",
      "", "", "    CONSTRAINED POINT         : X=    5.000",
      "                                Y=   -2.000",
      "", "", "    WAS STREAM FUNCTION USED? :         YES",
      "", "", "    WAS NEWWAVE USED?         :          NO",
      "", "", "    STREAM FUNCTION ORDER     :           8",
  });
}

// The page control counts exactly the lines each section writes: after a
// section, the lines of the current page (from its header on) are the count.
TEST_F(SeaStateSummary, PageCountMatchesTheLinesWritten) {
  auto linesOnPage = [this] {
    const Lines all = listing();
    size_t header = 0;
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].rfind("1HEADER", 0) == 0) header = i;
    return static_cast<int>(all.size() - header);
  };
  struct Case {
    const char* what;
    std::vector<std::string> cards;
  };
  const Case cases[] = {
      {"deterministic tables and notes", {sea("1.", "1.3"), sea("2.", "8."), sea("3.", "9.", "0.")}},
      {"simulated sea with a user spectrum",
       {seasim("0.", "3.", "1.", "1000.", "2."), Card("GRID").e({"100."}), Card("FRQ").e({"3.", "0.3", "0.9"}),
        Card("AMP").e({"1.", "2.", "3."}), Card("LOASIM").e({"0.", "100.", "1.", "0.", "15.", "1.", "3.", "1."})}},
      {"simulated JONSWAP sea on five directions",
       {seasim("0.", "2.", "5.", "20000.", "2.", "0.5"), Card("SPECTR").e({"8.", "9."}),
        Card("ERG").e({"0.2", "0.2", "0.2", "0.2", "0.2"}), Card("GRID").e({"100."}),
        Card("LOASIM").e({"5.", "0.", "0.", "3."})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    pages(60);
    for (const std::string& card : c.cards) load(card);
    // Sections 10, 12 and 13 each start on a new page.
    for (void (*section)(bool&) : {LoadSummaryDeterministicSeas, LoadSummarySimulatedSea, LoadSummaryLoadSimulation}) {
      section(LOGERR);
      EXPECT_EQ(gPrintControlBlock.lineCount, linesOnPage());
    }
  }
}

// ------------------------------------------------------------------ data-check runs

// The example deck with a CHCK card in front of its cards.
std::string checkDeck(const std::string& example) {
  const std::string deck = haldutest::readFile(std::string(HALDU_TEST_DATA) + "/../../examples/" + example);
  const size_t firstLine = deck.find('\n') + 1;
  return deck.substr(0, firstLine) + "CHCK\n" + deck.substr(firstLine);
}

TEST(SeaStateSummaryRun, ExampleDecksListTheirSeaStates) {
  struct Case {
    const char* deck;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"jacket.inp",
       {" DETERMINISTIC SEASTATES DEFINITION:", " -----------------------------------",
        "        1    AIRY ????   12.00      12.00      PHASE   0.000        30.00           12.    0.000       1.000"
        "         0        0",
        "        1        1     1.000           -1         0        0"}},
      {"time.inp",
       {" SEASTATE TO BE SIMULATED IN THE TIMEDOMAIN:", " -------------------------------------------",
        "    SIMLEN=    1024.000 (SECONDS)", "    TIME INCREMENT WHICH WILL BE USED IN THE SIMULATION:",
        " WAVE LOADS SIMULATION IN THE TIMEDOMAIN:", "    WHEELER STRETCHING WILL NOT BE APPLIED."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deck);
    haldutest::TempDir dir;
    haldutest::writeFile(dir.path() / "HALDU.INP", checkDeck(c.deck));
    const haldutest::RunResult run = haldutest::runProgram(dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::string listing = haldutest::readFile(dir.path() / "HALDU.LIS");
    size_t at = 0;
    for (const std::string& line : c.lines) {
      const size_t found = listing.find("\n" + line + "\n", at);
      ASSERT_NE(found, std::string::npos) << line;
      at = found;
    }
    EXPECT_EQ(listing.find("*** ERROR"), std::string::npos);
    EXPECT_NE(listing.find(" E N D   O F   D A T A   C H E C K"), std::string::npos);
  }
}

}  // namespace
