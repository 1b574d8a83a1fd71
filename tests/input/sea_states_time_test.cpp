// Time-simulation preprocessing: generation parameters from the cards or
// from a sea-input file, the number of time points, the pentagon of the
// simulation area, the user spectrum lists, the load simulation with its
// current table and series options, and the member-print marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "card_feed.h"
#include "input/card_tables.h"
#include "input/input_services.h"
#include "input/load_tables.h"
#include "input/sea_states_time.h"
#include "irregular_sea/sea_services.h"

namespace {

using cardfeed::Card;

class TimeSeaStates : public cardfeed::CardFeed {
 protected:
  void SetUp() override {
    CardFeed::SetUp();
    reset_load_tables();
  }
  void TearDown() override {
    reset_load_tables();
    CardFeed::TearDown();
  }
  void load(const std::string& card) { feed(kLoadSet, card); }
  void run() { SPRS81(LOGERR); }
};

// SEASIM card: ISFSAV, LISGEN, ISPECT, NELDIR, direction, SIMLEN, seed,
// TCUT, TIMESTEP.
std::string seasim(const char* isfsav, const char* ispect, const char* neldir, const char* simlen,
                   const char* tcut, const char* timestep = "") {
  return Card("SEASIM", 6).f(4, isfsav).e({"4.", ispect, neldir, "30.", simlen, "12345.", tcut, timestep});
}

TEST(TimeExponent, SmallestPowerOfTwoCoveringTheLength) {
  struct Case {
    float simlen, dt;
    int M;
  };
  const Case cases[] = {
      {600.0f, 1.0f, 10},     // 512 steps fall short
      {512.0f, 1.0f, 9},      // an exact power keeps it
      {1000.0f, 0.5f, 11},
      {8192.0f, 1.0f, 13},
      {20000.0f, 1.0f, 15},
      {1.5f, 1.0f, 1},
      {0.5f, 1.0f, 0},        // below one step: one point
      {0.0f, 1.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.simlen);
    const int M = SimulationTimeExponent(c.simlen, c.dt);
    EXPECT_EQ(M, c.M);
    EXPECT_GE(std::ldexp(1.0, M) * c.dt, c.simlen);
  }
}

// Corner k of the pentagon lies at 200 - 72 (k - 1) degrees on the circle
// of radius RADMAX.
TEST_F(TimeSeaStates, CornersOfTheSimulationAreaFormARegularPentagon) {
  load(seasim("0.", "1.", "1.", "600.", "2."));
  load(Card("GRID").e({"100.", "7.5"}));
  run();
  EXPECT_FALSE(LOGERR);
  const float* xy = gXYCORN.XY;
  // First and last corner: 100 (cos, sin) of 200 and -88 degrees.
  EXPECT_NEAR(xy[0], -93.97f, 0.005f);
  EXPECT_NEAR(xy[1], -34.20f, 0.005f);
  EXPECT_NEAR(xy[8], 3.49f, 0.005f);
  EXPECT_NEAR(xy[9], -99.94f, 0.005f);
  const double pi = std::acos(-1.0);
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    const double a = (200.0 - 72.0 * (k - 1)) * pi / 180.0;
    EXPECT_NEAR(xy[2 * k - 2], 100.0 * std::cos(a), 1e-4);
    EXPECT_NEAR(xy[2 * k - 1], 100.0 * std::sin(a), 1e-4);
    // Sides of a regular pentagon of circumradius R: 2 R sin 36 degrees.
    const int n = k % 5 + 1;
    EXPECT_NEAR(std::hypot(xy[2 * n - 2] - xy[2 * k - 2], xy[2 * n - 1] - xy[2 * k - 1]),
                200.0 * std::sin(36.0 * pi / 180.0), 1e-3);
  }
  EXPECT_EQ(gXYCORN.gridValue2, 7.5f);
}

TEST_F(TimeSeaStates, GenerationParametersFromTheCards) {
  load(seasim("0.", "1.", "1.", "600.", "2."));
  load(Card("SPECTR").e({"8.", "9."}));
  load(Card("ERG").e({"0.1", "0.2", "0.4", "0.2", "0.1"}));
  load(Card("GRID").e({"100."}));
  gNewWaveCardValues.values[0] = 1.0f;  // untouched
  run();
  WAVGEN& g = gWAVGEN;
  const float expected[23] = {0, 0.0f, 4.0f, 1.0f, 1.0f, 30.0f, 600.0f, 12345.0f, 2.0f, 8.0f, 9.0f,
                              0.0f, 0.0f, 0.0f, 0.0f,  // Pierson-Moskowitz keeps zeros
                              10.0f,                    // 2**10 steps of 1 s cover 600 s
                              1.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // one direction
                              0.0f, 0.0f};
  for (int k = 1; k <= 22; ++k) EXPECT_EQ(g.field(k), expected[k]) << "field " << k;
  EXPECT_EQ(gSeaStateTable.NSEAST, 1);

  // JONSWAP: blank parameters get their defaults; three directions take all five shares.
  restart();
  load(seasim("0.", "2.", "3.", "600.", "2.", "0.5"));
  load(Card("SPECTR").e({"8.", "9.", "", "0.12"}));
  load(Card("ERG").e({"0.1", "0.2", "0.4", "0.2", "0.1"}));
  run();
  EXPECT_FLOAT_EQ(g.field(11), 0.07f);
  EXPECT_FLOAT_EQ(g.field(12), 0.12f);
  EXPECT_FLOAT_EQ(g.field(13), 0.0081f);
  EXPECT_FLOAT_EQ(g.field(14), 3.3f);
  const float shares[5] = {0.1f, 0.2f, 0.4f, 0.2f, 0.1f};
  for (int k = 16; k <= 20; ++k) EXPECT_FLOAT_EQ(g.field(k), shares[k - 16]);
  EXPECT_EQ(g.linearSuperpositionStep, 0.5f);
  EXPECT_EQ(g.field(15), 11.0f);  // 2**11 steps of 0.5 s cover 600 s
}

TEST_F(TimeSeaStates, UserSpectrumLists) {
  load(seasim("0.", "3.", "1.", "600.", "2."));
  load(Card("FRQ").e({"4.", "0.3", "0.9"}));
  load(Card("FRQ").e({"0.35", "0.5", "0.7", "0.85"}));
  load(Card("AMP").e({"1.5", "2.5", "1.25", "0.5"}));
  run();
  const WaveFrequencyLists& w = gWaveFrequencyLists;
  const float frq[7] = {4.0f, 0.3f, 0.9f, 0.3f, 0.5f, 0.7f, 0.9f};
  for (int i = 1; i <= 7; ++i) EXPECT_FLOAT_EQ(w.WAVFRQ(i), frq[i - 1]) << i;
  EXPECT_EQ(w.WAVFRQ(8), 0.0f);
  const float amp[4] = {1.5f, 2.5f, 1.25f, 0.5f};
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(w.WAVAMP(i), amp[i - 1]);

  // Without a range the frequencies stay as given.
  restart();
  load(seasim("0.", "3.", "1.", "600.", "2."));
  load(Card("FRQ").e({"2.", "0.", "0."}));
  load(Card("FRQ").e({"0.35", "0.5"}));
  load(Card("AMP").e({"1.5", "2.5"}));
  run();
  EXPECT_FLOAT_EQ(w.WAVFRQ(4), 0.35f);
  EXPECT_FLOAT_EQ(w.WAVFRQ(5), 0.5f);
}

TEST_F(TimeSeaStates, LoadSimulationStepsAndCurrentTable) {
  load(Card("CRNT", 5).f(5, "5.").e({"0.5", "0.", "0.", "-50."}));
  load(Card("CRNT", 5).f(5, "9.").e({"0.5", "0.", "0.", "-50."}));
  load(seasim("0.", "1.", "1.", "600.", "2."));
  load(Card("SPECTR").e({"8.", "9."}));
  load(Card("LOASIM").e({"100.", "200.", "0.5", "9.", "15.", "2.", "3."}));
  gRunControlBlock.ILFSAV = 1;
  run();
  EXPECT_FALSE(LOGERR);
  const float expected[10] = {15.0f, 100.0f, 8.0f, 9.0f, 200.0f, 400.0f, 0.5f, 2.0f, 2.0f, 3.0f};
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(gSEASTS.at(k), expected[k - 1]) << k;
  EXPECT_EQ(NSTAT, 400);
  EXPECT_EQ(gSeaInputModule.NLSTEP, 301);  // time points of TCUT/2 from 0 to the window's end at 300 s

  // An unknown table keeps its number and is an input error; 0 and negative pass.
  for (const char* table : {"4.", "0.", "-3."}) {
    SCOPED_TRACE(table);
    restart();
    load(Card("CRNT", 5).f(5, "5.").e({"0.5", "0.", "0.", "-50."}));
    load(seasim("0.", "1.", "1.", "600.", "3."));
    load(Card("LOASIM").e({"1.E-7", "200.", "", table}));
    NSTAT = 77;
    run();
    const bool unknown = std::string(table) == "4.";
    EXPECT_EQ(LOGERR, unknown);
    EXPECT_EQ(gSEASTS.at(8), std::stof(table));
    EXPECT_EQ(gSEASTS.at(2), 0.0f);
    EXPECT_EQ(gSEASTS.at(6), 0.0f);  // no step given: no count
    EXPECT_EQ(NSTAT, 77);
    EXPECT_EQ(gSeaInputModule.NLSTEP, 135);  // 200 / 1.5 rounded up, and the point at 0
    const std::vector<std::string> ls = listing();
    EXPECT_EQ(ls, unknown ? (std::vector<std::string>{"", "    *** ERROR:UNDEFINED CURRENT TABLE NUMBER ON LOASIM CARD"})
                          : std::vector<std::string>{});
  }
}

// The time points of the series that cover the load window: from 0 to the
// window's end, the whole simulation (2**10 + 1 points of 1 s) when no
// length is given or the window reaches beyond it.
TEST_F(TimeSeaStates, SeriesPointsCoverTheLoadWindow) {
  struct Case {
    const char *start, *length;
    int points;
  };
  const Case cases[] = {{"0.", "250.", 251}, {"150.", "100.", 251}, {"150.", "100.4", 252},
                        {"", "", 1025}, {"50.", "", 1025}, {"500.", "600.", 1025}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.length);
    restart();
    load(seasim("0.", "1.", "1.", "600.", "2."));
    load(Card("LOASIM").e({c.start, c.length, "0.5"}));
    run();
    EXPECT_EQ(gSeaInputModule.NLSTEP, c.points);
  }
}

// The series options against the load-file option.
TEST_F(TimeSeaStates, SeriesOptionsAndTheLoadFile) {
  struct Case {
    int ILFSAV;
    const char* loacon;
    const char* memcon;
    int ILFSAVafter, LOACON, MEMCON;
  };
  const Case cases[] = {
      {1, "", "", 0, 0, 0},    // no series and no load file
      {2, "0.", "0.", 0, 0, 0},
      {0, "1.", "3.", 0, 0, 3},
      {0, "1.", "1.", 0, 0, 0},
      {1, "1.", "3.", 1, 1, 3},
      {1, "0.", "2.", 1, 0, 2},
      {0, "", "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ILFSAV) + " " + c.loacon + " " + c.memcon);
    restart();
    load(seasim("0.", "1.", "1.", "600.", "2."));
    load(Card("LOASIM").e({"0.", "100.", "1.", "0.", "0.", c.loacon, c.memcon}));
    gRunControlBlock.ILFSAV = c.ILFSAV;
    run();
    EXPECT_EQ(gRunControlBlock.ILFSAV, c.ILFSAVafter);
    EXPECT_EQ(gSEASTS.at(9), static_cast<float>(c.LOACON));
    EXPECT_EQ(gSEASTS.at(10), static_cast<float>(c.MEMCON));
  }
}

TEST_F(TimeSeaStates, MemberSeriesMarkTheMemberPrints) {
  // MPRT (10X,7E10.2): value 6 is the sea-state number.
  load(Card("MPRT").e({"1.", "5.", "1.", "1.", "1.", "3."}));
  load(Card("MPRT").e({"7.", "9.", "1.", "1.", "1.", "0."}));
  load(seasim("0.", "1.", "1.", "600.", "2."));
  load(Card("LOASIM").e({"0.", "100.", "1.", "0.", "0.", "0.", "3."}));
  run();
  EXPECT_EQ(gMemberRangeTables.XMPRT(1, 6), 1.0f);
  EXPECT_EQ(gMemberRangeTables.XMPRT(2, 6), 0.0f);

  // Other options leave them.
  restart();
  load(Card("MPRT").e({"1.", "5.", "1.", "1.", "1.", "3."}));
  load(seasim("0.", "1.", "1.", "600.", "2."));
  load(Card("LOASIM").e({"0.", "100.", "1.", "0.", "0.", "0.", "2."}));
  run();
  EXPECT_EQ(gMemberRangeTables.XMPRT(1, 6), 3.0f);
}

TEST_F(TimeSeaStates, RestoreAndStopAfterSaving) {
  load(seasim("2.", "1.", "1.", "600.", "2."));
  load(Card("SPECTR").e({"8.", "9."}));
  load(Card("GRID").e({"100."}));
  load(Card("LOASIM").e({"0.", "100.", "1."}));
  run();
  EXPECT_EQ(gWAVGEN.field(1), 2.0f);
  EXPECT_EQ(gWAVGEN.field(2), 4.0f);
  for (int k = 3; k <= 20; ++k) EXPECT_EQ(gWAVGEN.field(k), 0.0f) << k;
  EXPECT_EQ(gXYCORN.XY[0], 0.0f);
  EXPECT_EQ(gSEASTS.at(3), 8.0f);  // the load simulation is still set
  EXPECT_EQ(NSTAT, 100);

  restart();
  load(seasim("3.", "1.", "1.", "600.", "2."));
  load(Card("SPECTR").e({"8.", "9."}));
  load(Card("LOASIM").e({"0.", "100.", "1."}));
  NSTAT = 77;
  run();
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(gSEASTS.at(k), 0.0f) << k;
  EXPECT_EQ(NSTAT, 77);
  EXPECT_EQ(gWAVGEN.field(15), 10.0f);  // the simulation itself is set up
}

TEST_F(TimeSeaStates, SeaInputGovernsTheSimulation) {
  load(seasim("0.", "1.", "5.", "600.", "2."));  // not used with sea input
  load(Card("LOASIM").e({"0.", "100.", "0.25"}));
  SeaInputModule& m = gSeaInputModule;
  m.LSEAIN = true;
  m.HS = 7.5f;
  m.TZ = 8.5f;
  m.DELTAT = 0.25f;
  m.MPOW = 12;
  run();
  EXPECT_FALSE(LOGERR);
  const WAVGEN& g = gWAVGEN;
  EXPECT_EQ(g.fields[3], 1.0f);   // one direction
  EXPECT_EQ(g.fields[7], 0.5f);   // TCUT: twice the record step
  EXPECT_EQ(g.fields[8], 7.5f);
  EXPECT_EQ(g.fields[9], 8.5f);
  EXPECT_EQ(g.fields[14], 12.0f);
  EXPECT_EQ(g.linearSuperpositionStep, 0.25f);
  for (int k : {1, 2, 3, 5, 6, 7, 16}) EXPECT_EQ(g.fields[k - 1], 0.0f) << k;
  EXPECT_EQ(gSEASTS.at(3), 7.5f);
  EXPECT_EQ(NSTAT, 400);
}

TEST_F(TimeSeaStates, TraceListsTheBlocksUnderTheirLabels) {
  load(seasim("0.", "1.", "1.", "600.", "2."));
  load(Card("GRID").e({"100."}));
  gPrintControlBlock.traceLevel = 5;
  run();
  const std::vector<std::string> ls = listing();
  ASSERT_GE(ls.size(), 2u);
  EXPECT_EQ(ls[1], " ENTERING SUBROUTINE SPRS81");
  EXPECT_EQ(ls[2], "    WITH COMMON INPUT PARAMETERS:");
  EXPECT_EQ(ls[3],
            "    SEASIM:  0.000      4.000      1.000      1.000      30.00      600.0     0.1234E+05  2.000"
            "      0.000");
  int frq = 0, xycorn = 0;
  for (const std::string& l : ls) {
    if (l.rfind("    FRQ:   ", 0) == 0) ++frq;
    if (l.rfind("    XYCORN:", 0) == 0) {
      ++xycorn;
      EXPECT_EQ(l.substr(11, 22), " -93.97     -34.20    ");
    }
  }
  EXPECT_EQ(frq, 20);  // 199 values, ten a line
  EXPECT_EQ(xycorn, 1);
  EXPECT_NE(std::find(ls.begin(), ls.end(), " LEAVING SUBROUTINE SPRS81"), ls.end());
}

}  // namespace
