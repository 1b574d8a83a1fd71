// The main program and its phase drivers, run in-process with the listing on
// a file. Failures of services not built yet are forced through the statuses
// of their stand-ins.
#include <gtest/gtest.h>

#include <string>

#include "constrained/constrained_services.h"
#include "frame/frame_state.h"
#include "frame/main_program.h"
#include "frame/page.h"
#include "frame/run.h"
#include "frame/standin_status.h"
#include "frame_test_support.h"
#include "input/input_services.h"
#include "input/run_blocks.h"
#include "loads/loads_services.h"
#include "model/model_services.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "waves/wave_services.h"

using namespace frametest;

namespace {

class MainProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    oldDir_ = fs::current_path();
    fs::current_path(dir_.path());  // TRF.out is written in the working folder
    reset_frame_state();
    reset_run_blocks();
    reset_block(gDepthTable);
    reset_block(gSeaStateCountTable);
    reset_block(gMarineGrowthTable);
    reset_block(gSeaSimulationInput);
    reset_block(gConstrainedWaveModule);
    reset_block(gWaveTable);
    NCOND = 0;
    SurfaceSeriesOption = 0;
    RunDefaults();
    rio::OpenSpec spec;
    spec.file = "HALDU.LIS";
    spec.status = "REPLACE";
    ASSERT_EQ(rio::open(6, spec), 0);
    // Just a default: a test that needs another deck calls input() again, which rewrites the file
    // and reopens unit 5.
    input("HALDU   \nEND \n");
  }
  // The input file on unit 5, read by the input phase.
  void input(const std::string& deck) {
    writeFile(dir_.path() / "HALDU.INP", deck);
    rio::OpenSpec in;
    in.file = "HALDU.INP";
    in.status = "OLD";
    ASSERT_EQ(rio::open(5, in), 0);
  }
  void TearDown() override {
    rio::close_all();
    fs::current_path(oldDir_);
    reset_frame_state();
    reset_run_blocks();
  }
  std::string listing() {
    // The unit is still open at this point, so buffered lines have to reach the file before it is
    // read.
    rio::flush(6);
    return readFile(dir_.path() / "HALDU.LIS");
  }
  static bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
  void depths(std::initializer_list<float> ds) {
    // Depths are stored from index 0, and the count left in k is what tells the program how many
    // there are.
    int k = 0;
    for (float d : ds) gDepthTable.depth[k++] = d;
    gCardCountBlock.nDPTH = k;
  }
  // One linear wave far beyond the breaking limit of a 20 m depth: the
  // deterministic set-up fails.
  static void breakingWave() {
    gWaveTable.NWAVE = 1;
    gWaveTable.WAVE(1, 1) = 1.0f;
    gWaveTable.WAVE(1, 2) = 100.0f;
    gWaveTable.WAVE(1, 3) = 10.0f;
  }
  TempDir dir_;
  fs::path oldDir_;
};

TEST_F(MainProgramRun, NoDepthGivesEmptyTransferFileAndNormalEnd) {
  MainProgram();
  const std::string l = listing();
  EXPECT_TRUE(has(l, " CPU TIME CONSUMPTION: "));
  EXPECT_TRUE(has(l, " P R O G R A M   N O R M A L   E N D "));
  EXPECT_FALSE(has(l, "W A T E R   D E P T H"));
  EXPECT_FALSE(has(l, "A B O R T"));
  EXPECT_EQ(readFile(dir_.path() / "TRF.out"), "");
  // The index ends one past the number of depths: 1 with none here, 4 with three depths in the
  // next test.
  EXPECT_EQ(DepthIndex, 1);
}

TEST_F(MainProgramRun, SkipsDepthsWithoutSeaStatesAndWritesDepthRecords) {
  gRunControlBlock.LOADFS = 1;
  depths({30.0f, 40.0f, 55.5f});
  // The column is 6 plus the depth row, so row 2 is marked in column 8.
  gSeaStateCountTable.at(1, 6 + 2) = -1;  // depth row 2 has no sea state
  MainProgram();
  const std::string l = listing();
  EXPECT_TRUE(has(l, "*   W A T E R   D E P T H :      30.000   *"));
  EXPECT_FALSE(has(l, "40.000"));
  EXPECT_TRUE(has(l, "*   W A T E R   D E P T H :      55.500   *"));
  EXPECT_LT(l.find("30.000"), l.find("55.500"));
  EXPECT_TRUE(has(l, std::string(43, ' ') + std::string(43, '*')));
  EXPECT_TRUE(has(l, " W A V E / C U R R E N T   L O A D I N G :"));
  const auto trf = lines(readFile(dir_.path() / "TRF.out"));
  ASSERT_EQ(trf.size(), 2u);
  EXPECT_TRUE(has(trf[0], "***** WATER DEPTH ") && has(trf[0], "30") && has(trf[0], " *****"));
  EXPECT_TRUE(has(trf[1], "55.5"));
  EXPECT_EQ(DepthIndex, 4);
}

TEST_F(MainProgramRun, InputErrorsAndDataCheckBannersInOrderAndNothingElse) {
  input("HALDU   \nCHCK\nBAD!\nEND \n");  // a data check with an unknown card
  MainProgram();
  const std::string l = listing();
  const size_t errors = l.find(" I N P U T   E R R O R S   D E T E C T E D ");
  const size_t check = l.find(" E N D   O F   D A T A   C H E C K ");
  // Both positions must be found first, because npos would make the order comparison below
  // meaningless.
  ASSERT_NE(errors, std::string::npos);
  ASSERT_NE(check, std::string::npos);
  EXPECT_LT(errors, check);
  EXPECT_FALSE(has(l, "CPU TIME"));
  EXPECT_FALSE(fs::exists(dir_.path() / "TRF.out"));
}

TEST_F(MainProgramRun, PreprocessingErrorIsAnInputError) {
  gRunControlBlock.LOADFS = 1;
  // The deck itself has no errors, so the input error banner can come only from this forced
  // status.
  standin_status("SPRD81") = -1;
  MainProgram();
  const std::string l = listing();
  EXPECT_TRUE(has(l, " I N P U T   E R R O R S   D E T E C T E D "));
  EXPECT_FALSE(has(l, "D A T A   C H E C K"));
}

TEST_F(MainProgramRun, FailedPhasesEndWithAbortBanners) {
  struct Case {
    const char* routine;
    int loadType;
    int imode;
    int conductors;
    const char* errorLine;
  };
  // Each row makes one phase fail. SEAD83 fails through a real breaking wave instead of a forced
  // status, the empty name forces nothing and relies on the conductor count, and a null error line
  // means that just the abort banners are checked.
  const Case cases[] = {
      {"SEAD83", 1, 0, 0, " *** ERROR RETURN FROM WAVE93"},
      {"SEAF83", 2, 0, 0, " *** ERROR RETURN FROM WAVE93"},
      {"SLOA84", 1, 0, 0, " *** ERROR RETURN FROM LOAD94"},
      {"", 1, 0, 1, " *** ERROR RETURN FROM LOAD94"},  // conductor loads always fail
      {"QVXTOL", 1, 1, 0, " *** ERROR RETURN FROM OPNDHS"},
      {"getStructData", 1, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    // The fixture is rebuilt by hand for each row, so that blocks, statuses and listing of the
    // previous failure cannot satisfy the checks of the next.
    TearDown();
    SetUp();
    gRunControlBlock.LOADFS = c.loadType;
    gRunControlBlock.IMODE = c.imode;
    NCOND = c.conductors;
    depths({20.0f});
    if (std::string(c.routine) == "SEAD83") {
      breakingWave();
    } else if (*c.routine) {
      standin_status(c.routine) = -5;
    }
    rio::rewind(5);
    MainProgram();
    const std::string l = listing();
    // The banners are searched as one string, which also fixes the empty line between them and
    // that nothing is printed in between.
    EXPECT_TRUE(has(l, " E X E C U T I O N   E R R O R S   D E T E C T E D \n\n"
                       " P R O G R A M   A B O R T \n"))
        << c.routine << "\n" << l;
    EXPECT_FALSE(has(l, "N O R M A L   E N D")) << c.routine;
    if (c.errorLine) {
      EXPECT_TRUE(has(l, c.errorLine)) << c.routine;
    }
  }
}

TEST_F(MainProgramRun, WavePhaseStatusOfDeterministicSetupBecomesMinusOne) {
  gRunControlBlock.LOADFS = 1;
  // Set directly because WAVE93 is called here without the depth loop of the main program.
  DEPTH = 20.0f;
  breakingWave();
  int status = 0;
  WAVE93(status);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(has(listing(), "     ERROR FLAG =    -1"));
}

TEST_F(MainProgramRun, ConstrainedWaveNeverHidesAnEarlierFailure) {
  gRunControlBlock.LOADFS = 3;
  gCardCountBlock.nSEASIM = 1;
  gSeaSimulationInput.SEASIM[8] = 1.0f;  // linear superposition
  gConstrainedWaveModule.mode = 1;
  standin_status("SEAS83_LINSUP") = -4;
  int status = 0;
  WAVE93(status);
  EXPECT_EQ(status, -4);  // the preparation succeeded after the failed simulation

  // The simulation has to succeed now, otherwise its -4 would again win over the -3 of the
  // preparation.
  standin_status("SEAS83_LINSUP") = 0;
  standin_status("PrepareConstrainedWave") = -3;
  status = 0;
  WAVE93(status);
  EXPECT_EQ(status, -3);
  const std::string l = listing();
  EXPECT_TRUE(has(l, "IN:WAVE93, FUN: PrepareConstrainedWave"));
  EXPECT_TRUE(has(l, "     ERROR FLAG =    -3"));
}

TEST_F(MainProgramRun, UnknownLoadTypeStatusMinusTwoNamesLoadType) {
  gRunControlBlock.LOADFS = 7;
  // The call starts from -2, the status whose message names the load type, and not from 0 as
  // elsewhere.
  int status = -2;
  WAVE93(status);
  EXPECT_TRUE(has(listing(), "     UNKNOWN TYPE OF LOAD CALCULATION, LOADFS=      7"));
}

TEST_F(MainProgramRun, ModelSetupStopsAtFailedMarineGrowth) {
  gRunControlBlock.LOADFS = 1;
  gMarineGrowthTable.count = 1;
  standin_status("getMarineGrowth") = -3;
  int status = 0;
  ModelSetup(status);  // markRepeatedGrowth (status 0) must not run and hide it
  EXPECT_EQ(status, -3);

  gMarineGrowthTable.count = 0;
  status = 0;
  ModelSetup(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gGrowthSegmentTables.rows, 40);
  EXPECT_EQ(gGrowthSegmentTables.cols, 9);
  // Releases the tables that ModelSetup allocated; they must exist before this call for the last
  // check to mean anything.
  freeStructData();
  EXPECT_FALSE(gGrowthSegmentTables.allocated());
}

TEST_F(MainProgramRun, SurfaceOnlyRunStopsThroughProcessExitWithCompleteListing) {
  gRunControlBlock.LOADFS = 3;
  SurfaceSeriesOption = 2;
  gPrintControlBlock.logUnit = 123;
  rio::OpenSpec log;
  log.file = "temp0";
  log.status = "REPLACE";
  ASSERT_EQ(rio::open(123, log), 0);
  const std::string file = (dir_.path() / "HALDU.LIS").string();
  // The stop ends a child process, so the blocks and units of this process stay as they were and
  // the files alone show what happened. That is why the listing is read directly and not through
  // listing().
  EXPECT_EXIT(
      {
        int status = 0;
        LOAD94(status);
      },
      ::testing::ExitedWithCode(0), "");
  const std::string l = readFile(file);
  EXPECT_TRUE(has(l, " RUN STOPPED AFTER HAVING GENERATED SURFACE\n ELEVATION ON FILE UNIT NUMBER 7\n"));
  EXPECT_TRUE(has(l, "\n\n\n P R O G R A M   N O R M A L   E N D\n"));
  // The stop also removes the log file that was open on unit 123.
  EXPECT_FALSE(fs::exists(dir_.path() / "temp0"));
}

TEST_F(MainProgramRun, PrintLevelFromMatchingDebugRowOnly) {
  gPrintOptionTable.nDBUG = 2;
  // The first value is the group and the second its level. Both rows are for group 4, so a search
  // that took the last match would give 9 instead of 3.
  const float rows[2][6] = {{4.0f, 3.0f, 1.0f, 2.0f, 3.0f, 4.0f}, {4.0f, 9.0f, 0, 0, 0, 0}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 6; ++c) gPrintOptionTable.printOptions[r][c] = rows[r][c];
  ClearPrintLevel();
  SelectPrintLevel(4);
  EXPECT_EQ(gPrintControlBlock.traceLevel, 3);  // the first matching row
  // Needed before the next selection, as a group without a row must leave the cleared level 0 and
  // not the 3 from before.
  ClearPrintLevel();
  SelectPrintLevel(5);  // no row for group 5
  EXPECT_EQ(gPrintControlBlock.traceLevel, 0);
}

TEST_F(MainProgramRun, DepthSetupRestoresGivenPeriodsAfterFirstDepth) {
  gRunControlBlock.LOADFS = 2;
  gRunControlBlock.IMASS = 1;
  gRunControlBlock.IDAMP = 1;
  WaveTable& w = gWaveTable;
  w.NWAVE = 3;
  // Column 3 is the period in use and column 6 the given one. At the second depth row 1 goes back
  // from 9.5 to 10.0, while row 3 keeps 7.5 and does not take 7.0, because its column 7 is set.
  const float rows[3][7] = {
      {1, 5, 9.5f, 1, 0, 10.0f, 0},   // apparent period in a current: restored
      {1, 5, 8.0f, 0, 0, 8.0f, 0},    // no current: kept
      {1, 5, 7.5f, 2, 0, 7.0f, 1},    // Doppler switch set: kept
  };
  for (int j = 1; j <= 3; ++j)
    for (int c = 1; c <= 7; ++c) w.WAVE(j, c) = rows[j - 1][c - 1];
  DepthIndex = 1;
  int status = -9;
  DepthSetup(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(w.WAVE(1, 3), 9.5f);  // first depth: nothing undone
  EXPECT_EQ(gRunControlBlock.IMASS, 1);
  DepthIndex = 2;
  DepthSetup(status);
  EXPECT_EQ(w.WAVE(1, 3), 10.0f);
  EXPECT_EQ(w.WAVE(2, 3), 8.0f);
  EXPECT_EQ(w.WAVE(3, 3), 7.5f);
  EXPECT_EQ(gRunControlBlock.IMASS, 0);  // added mass only on the first analysed depth
  EXPECT_EQ(gRunControlBlock.IDAMP, 0);
}

}  // namespace
