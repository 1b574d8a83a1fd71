// Frequency-domain sea-state preprocessing: angular frequencies from the
// FRQ periods (checked against 2 pi / T), amplitudes of the two
// linearisation methods, the spectrum fields with their JONSWAP defaults,
// current table positions, the step limit and the member-print steps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "input/sea_states_frequency.h"
#include "summary_fixture.h"

namespace {

using summarytest::Card;
using Lines = std::vector<std::string>;

constexpr double kTwoPi = 6.283185307179586;

class FrequencySeaStates : public summarytest::SummaryTest {
 protected:
  void load(const std::string& card) { feed(kLoadSet, card); }
  void seafrq(const char* method, const char* table = "0.", const char* heading = "0.") {
    load(Card("SEAFRQ", 6).f(4, method).e({table, heading}));
  }
  void spectrum(const char* type) { load(Card("SPECTR").e({"5.", "7.", "0.", "0.", "0.", "0.", type})); }
  void run() { SPRF81(LOGERR); }
  WaveFrequencyLists& lists() { return gWaveFrequencyLists; }
};

TEST_F(FrequencySeaStates, AngularFrequenciesAreTwoPiOverThePeriods) {
  // Periods from 20 s down to 4 s: 20 equally spaced angular frequencies.
  seafrq("1.");
  spectrum("1.");
  load(Card("FRQ").e({"20.", "20.0", "4.0"}));
  ASSERT_FALSE(LOGERR);
  run();
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(lists().WAVFRQ(1), 20.0f);
  EXPECT_NEAR(lists().WAVFRQ(2), kTwoPi / 20.0, 1e-6);
  EXPECT_NEAR(lists().WAVFRQ(3), kTwoPi / 4.0, 1e-6);
  EXPECT_NEAR(lists().WAVFRQ(4), 0.31416, 5e-6);  // 2 pi / 20 s
  EXPECT_NEAR(lists().WAVFRQ(23), 1.5708, 5e-6);  // 2 pi / 4 s
  const double step = (kTwoPi / 4.0 - kTwoPi / 20.0) / 19.0;
  for (int i = 1; i <= 20; ++i) EXPECT_NEAR(lists().WAVFRQ(3 + i), kTwoPi / 20.0 + (i - 1) * step, 2e-6) << i;
  EXPECT_EQ(lists().WAVFRQ(24), 0.0f);

  // First and last period rising: the listed periods are used one by one.
  restart();
  seafrq("1.");
  spectrum("1.");
  load(Card("FRQ").e({"3.", "4.0", "20.0"}));
  load(Card("FRQ").e({"4.", "10.", "20."}));
  run();
  EXPECT_FALSE(LOGERR);
  EXPECT_NEAR(lists().WAVFRQ(4), 1.5708, 5e-6);
  EXPECT_NEAR(lists().WAVFRQ(5), 0.62832, 5e-6);
  EXPECT_NEAR(lists().WAVFRQ(6), 0.31416, 5e-6);
  EXPECT_EQ(NSTAT, 3);
}

TEST_F(FrequencySeaStates, AmplitudesOfEachLinearisationMethod) {
  // Wave heights of the AMP card become amplitudes.
  seafrq("2.");
  load(Card("FRQ").e({"2.", "0.", "0."}));
  load(Card("FRQ").e({"5.", "10."}));
  load(Card("AMP").e({"2.0", "6.0"}));
  run();
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(gRunControlBlock.LINMET, 2);
  EXPECT_EQ(lists().WAVAMP(1), 1.0f);
  EXPECT_EQ(lists().WAVAMP(2), 3.0f);
  EXPECT_EQ(lists().largestAmplitude, 3.0f);

  // Statistical linearisation: unit amplitudes; the AMP card is not read.
  restart();
  seafrq("1.");
  spectrum("1.");
  load(Card("FRQ").e({"2.", "0.", "0."}));
  load(Card("FRQ").e({"5.", "10."}));
  load(Card("AMP").e({"2.0", "6.0"}));
  run();
  EXPECT_EQ(lists().WAVAMP(1), 1.0f);
  EXPECT_EQ(lists().WAVAMP(2), 1.0f);
  EXPECT_EQ(lists().WAVAMP(3), 0.0f);
  EXPECT_EQ(lists().largestAmplitude, 1.0f);

  // No frequency: no amplitude.
  restart();
  seafrq("2.");
  load(Card("AMP").e({"2.0", "6.0"}));
  run();
  EXPECT_EQ(lists().WAVAMP(1), 0.0f);
  EXPECT_EQ(lists().largestAmplitude, 0.0f);
  EXPECT_EQ(NSTAT, 0);
}

TEST_F(FrequencySeaStates, SpectrumFieldsWithJonswapDefaults) {
  seafrq("1.95");  // truncated after adding 0.1: method 2, the spectrum is not taken
  spectrum("2.");
  run();
  EXPECT_EQ(gRunControlBlock.LINMET, 2);
  EXPECT_EQ(gWAVGEN.field(3), 0.0f);

  restart();
  seafrq("1.");
  spectrum("2.");
  run();
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(gRunControlBlock.LINMET, 1);
  const float expected[] = {2.0f, 5.0f, 7.0f, 0.07f, 0.09f, 0.0081f, 3.3f};
  const int fields[] = {3, 9, 10, 11, 12, 13, 14};
  for (int k = 0; k < 7; ++k) EXPECT_FLOAT_EQ(gWAVGEN.field(fields[k]), expected[k]) << fields[k];

  // Pierson-Moskowitz keeps the card values as they are.
  restart();
  seafrq("1.");
  spectrum("1.");
  run();
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(gWAVGEN.field(11), 0.0f);
  EXPECT_EQ(gWAVGEN.field(14), 0.0f);
}

TEST_F(FrequencySeaStates, OtherSpectrumTypeStopsThePreparation) {
  seafrq("1.");
  seafrq("1.", "0.", "90.");
  spectrum("3.");
  load(Card("FRQ").e({"20.", "20.0", "4.0"}));
  run();
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(after("  ***ERROR IN SUBROUTINE SPRF81:", 1),
            (Lines{"     ISPECT SHOULD BE EQUAL TO 1 OR 2,      BUT ARE NOW   3"}));
  EXPECT_EQ(gSeaStateTable.NSEAST, 0);
  EXPECT_EQ(lists().WAVFRQ(1), 0.0f);
  EXPECT_EQ(lists().WAVFRQ(4), 0.0f);
}

TEST_F(FrequencySeaStates, CurrentTablePositions) {
  load(Card("CRNT", 5).f(5, "3.").e({"0.5", "0.", "0.", "-30."}));
  load(Card("CRNT", 5).f(5, "7.").e({"0.5", "0.", "0.", "-30."}));
  struct Case {
    const char* given;
    float field;
  };
  const Case cases[] = {{"7.", 2.0f}, {"3.", 1.0f}, {"0.", 0.0f}, {"-2.", -2.0f}, {"9.", 9.0f}};
  for (const Case& c : cases) seafrq("2.", c.given, "30.");
  load(Card("FRQ").e({"4.", "0.", "0."}));
  load(Card("FRQ").e({"5.", "6.", "7.", "8."}));
  load(Card("AMP").e({"1.", "1.", "1.", "1."}));
  ASSERT_FALSE(LOGERR);
  run();
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(gSeaStateTable.NSEAST, 5);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(gFrequencySeaStates.SEASTF(i, 3), cases[i - 1].field) << i;
    EXPECT_EQ(gFrequencySeaStates.SEASTF(i, 7), 4.0f) << i;
    EXPECT_EQ(gFrequencySeaStates.SEASTF(i, 8), 30.0f) << i;
  }
  EXPECT_EQ(count("    *** ERROR:UNDEFINED CURRENT TABLE NUMBER  5TH CARD *SEAFRQ *"), 1);
  EXPECT_EQ(NSTAT, 20);
}

TEST_F(FrequencySeaStates, StepsOfSeaStatesTimesFrequenciesAreLimited) {
  for (const int frequencies : {32, 33}) {
    restart();
    for (int i = 0; i < 30; ++i) seafrq("1.");
    spectrum("1.");
    load(Card("FRQ").e({std::to_string(frequencies) + ".", "20.", "4."}));
    ASSERT_FALSE(LOGERR);
    run();
    EXPECT_EQ(NSTAT, 30 * frequencies);
    EXPECT_EQ(LOGERR, frequencies == 33);
  }
  EXPECT_TRUE(has("    *** ERROR *** NUMBER OF SEASTATES TIMES FREQUENCIES IS TOO LARGE      NSTAT= 990"
                  "   NSEAST=  30   NOMG=  33"));
}

TEST_F(FrequencySeaStates, FrequencyCountBeyondTheListsAndASingleFrequencyOfARange) {
  // The FRQ card reports a count beyond 196 itself; the preparation writes
  // no frequency beyond the lists either.
  seafrq("1.");
  spectrum("1.");
  load(Card("FRQ").e({"300.", "20.", "4."}));
  EXPECT_TRUE(LOGERR);
  LOGERR = false;
  run();
  EXPECT_TRUE(LOGERR);
  EXPECT_TRUE(has("    *** ERROR *** NUMBER OF FREQUENCIES NOMG= 300 EXCEEDS THE MAXIMUM OF  196"));
  // Frequency 196 of the 300 asked for fills the last place.
  EXPECT_NEAR(lists().WAVFRQ(199), kTwoPi / 20.0 + 195.0 * (kTwoPi / 4.0 - kTwoPi / 20.0) / 299.0, 1e-6);
  EXPECT_EQ(lists().WAVAMP(196), 1.0f);

  // One frequency with a range: the first one, not a division by zero.
  restart();
  seafrq("1.");
  spectrum("1.");
  load(Card("FRQ").e({"1.", "20.", "4."}));
  run();
  EXPECT_FALSE(LOGERR);
  EXPECT_NEAR(lists().WAVFRQ(4), kTwoPi / 20.0, 1e-6);
  EXPECT_EQ(NSTAT, 1);
}

TEST_F(FrequencySeaStates, MemberPrintStepsOfEachRequest) {
  struct Case {
    const char* seaState;
    const char* frequency;
    float position;  // column 6 after the preparation
  };
  const Case cases[] = {
      {"2.", "5.", 15.0f},   // frequency 5 of sea state 2, after the 10 of sea state 1
      {"1.", "1.", 1.0f},
      {"1.", "0.", 21.0f},   // every frequency of sea state 1: NSTAT + 1
      {"0.", "3.", 26.0f},   // frequency 3 of every sea state: NSEAST + NSTAT + 3 + 1
      {"0.", "0.", 23.0f},   // everything: NSEAST + NSTAT + 1
      {"3.", "1.", 3.0f},    // no sea state 3: kept
      {"3.", "0.", 3.0f},
      {"1.", "11.", 1.0f},   // no frequency 11: kept
      {"-1.", "11.", -1.0f},
  };
  for (const Case& c : cases) load(Card("MPRT").e({"1.", "0.", "0.", "1.", "1.", c.seaState, c.frequency}));
  seafrq("1.");
  seafrq("1.", "0.", "90.");
  spectrum("1.");
  load(Card("FRQ").e({"10.", "20.", "2."}));
  ASSERT_FALSE(LOGERR);
  run();
  EXPECT_FALSE(LOGERR);
  ASSERT_EQ(NSTAT, 20);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(gMemberRangeTables.XMPRT(static_cast<int>(i) + 1, 6), cases[i].position)
        << cases[i].seaState << " " << cases[i].frequency;
  }
}

TEST_F(FrequencySeaStates, TraceOfTheResults) {
  gPrintControlBlock.traceLevel = 5;
  seafrq("2.", "0.", "45.");
  load(Card("FRQ").e({"1.", "0.", "0."}));
  load(Card("FRQ").e({"10."}));
  load(Card("AMP").e({"4."}));
  run();
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(after(" ENTERING SUBROUTINE SPRF81", 2),
            (Lines{"    WITH COMMON INPUT PARAMETERS:", "    SEAFRQ:  2.000      0.000      45.00"}));
  EXPECT_EQ(after(" LEAVING SUBROUTINE SPRF81", 4),
            (Lines{"    WITH COMMON OUTPUT PARAMETERS:", "    LINMET=2",
                   "    SEASTF:  0.000      0.000      0.000      0.000      0.000      0.000      1.000      45.00",
                   "    WAVFRQ:  1.000      0.000      0.000     0.6283"}));
  EXPECT_TRUE(has("    WAVAMP:  2.000"));
}

}  // namespace
