// The main program and its phase drivers, run in-process with the listing on
// a file. Failures of the phases are forced through their inputs.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "constrained/constrained_services.h"
#include "loads/run_state.h"
#include "frame/frame_state.h"
#include "program/main_program.h"
#include "frame/page.h"
#include "frame/run.h"
#include "frame/frame_test_support.h"
#include "input/geometry_tables.h"
#include "input/input_services.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "loads/loads_services.h"
#include "model/model_services.h"
#include "model/model_store.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "results/results_files.h"
#include "storage/cio.h"
#include "storage/storage_services.h"
#include "waves/wave_services.h"

using namespace frametest;

namespace {

class MainProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_run_state();
    RunDefaults();
    rio::OpenSpec openSpec;
    openSpec.file = "HALDU.LIS";
    openSpec.status = "REPLACE";
    ASSERT_EQ(rio::open(6, openSpec), 0);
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
    reset_frame_state();
    reset_run_blocks();
  }
  std::string listing() {
    rio::flush(6);
    return readFile(dir_.path() / "HALDU.LIS");
  }
  static bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
  // A deck with the smallest structure the input accepts (one member on
  // cards), the given control cards and the given load cards.
  static std::string deck(const std::string& load, const std::string& control = "") {
    return "HALDU\n" + control +
           "GEOM\n"
           "NODE              1.        0.        0.      -60.\n"
           "NODE              2.        0.        0.       10.\n"
           "DIAM              1.       1.0\n"
           "MEMB              1.        1.        2.        1.\n"
           "LOAD\n" +
           load + "END\n";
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
  ScopedWorkingDir cwd_{dir_.path()};  // TRF.out is written in the working folder
};

TEST_F(MainProgramRun, NoAnalysedDepthGivesEmptyTransferFileAndNormalEnd) {
  // The only sea state is given to depth index 2, which no DPTH card has.
  input(deck("DPTH             30.   1.\n"
             "SEA          1.   1.        4.        8.        0.        0.       30.       -2.\n"
             "SEAO         1.   0.                                           2.\n"));
  MainProgram();
  const std::string l = listing();
  EXPECT_TRUE(has(l, " CPU TIME CONSUMPTION: "));
  EXPECT_TRUE(has(l, " P R O G R A M   N O R M A L   E N D "));
  EXPECT_FALSE(has(l, "W A T E R   D E P T H"));
  EXPECT_FALSE(has(l, "A B O R T"));
  EXPECT_EQ(readFile(dir_.path() / "TRF.out"), "");
  EXPECT_EQ(DepthIndex, 2);
}

TEST_F(MainProgramRun, SkipsDepthsWithoutSeaStatesAndWritesDepthRecords) {
  // Depth indices 1, 2, 3; the two sea states are given to depths 1 and 3.
  input(deck("DPTH             30.   1.\n"
             "DPTH             40.   2.\n"
             "DPTH            55.5   3.\n"
             "SEA          1.   1.        4.        8.        0.        0.       30.       -2.\n"
             "SEA          2.   1.        4.        8.        0.        0.       30.       -2.\n"
             "SEAO         1.   0.                                           1.\n"
             "SEAO         2.   0.                                           3.\n"));
  MainProgram();
  const std::string l = listing();
  const std::string first = "*   W A T E R   D E P T H :      30.000   *";
  const std::string third = "*   W A T E R   D E P T H :      55.500   *";
  EXPECT_TRUE(has(l, first));
  EXPECT_FALSE(has(l, "*   W A T E R   D E P T H :      40.000   *"));
  EXPECT_TRUE(has(l, third));
  EXPECT_LT(l.find(first), l.find(third));
  EXPECT_TRUE(has(l, std::string(43, ' ') + std::string(43, '*')));
  EXPECT_TRUE(has(l, " W A V E / C U R R E N T   L O A D I N G :"));
  EXPECT_TRUE(has(l, " P R O G R A M   N O R M A L   E N D "));
  // Each analysed depth's header line heads its block of transfer functions.
  std::vector<std::string> trf;
  for (const std::string& line : lines(readFile(dir_.path() / "TRF.out")))
    if (line.find("WATER DEPTH") != std::string::npos) trf.push_back(line);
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
  ASSERT_NE(errors, std::string::npos);
  ASSERT_NE(check, std::string::npos);
  EXPECT_LT(errors, check);
  EXPECT_FALSE(has(l, "CPU TIME"));
  EXPECT_FALSE(fs::exists(dir_.path() / "TRF.out"));
}

TEST_F(MainProgramRun, PreprocessingErrorIsAnInputError) {
  // Two sea states of 100000 and 100001 phase steps: one step more than the
  // load phase can run, found only when the sea states are preprocessed.
  input(deck("DPTH             20.\n"
             "SEA     1.   0.   2.        8.        0.        0.        1.  -100000.        0.\n"
             "SEA     1.   0.   2.        9.        0.        0.        1.  -100001.        0.\n"));
  MainProgram();
  const std::string l = listing();
  EXPECT_TRUE(has(l, "*** ERROR: TOTAL NUMBER OF TIME STEPS TOO LARGE"));
  EXPECT_TRUE(has(l, " I N P U T   E R R O R S   D E T E C T E D "));
  EXPECT_FALSE(has(l, "D A T A   C H E C K"));
  EXPECT_FALSE(has(l, "W A T E R   D E P T H :"));
  EXPECT_FALSE(fs::exists(dir_.path() / "TRF.out"));
}

TEST_F(MainProgramRun, FailedPhasesEndWithAbortBanners) {
  const std::string regular =
      "DPTH             20.\n"
      "SEA     1.   0.   2.        8.        0.        0.       30.       -2.        0.\n";
  // A linear wave of 100 m and 10 s in 20 m of water breaks: the wave set-up fails.
  const std::string breaking =
      "DPTH             20.\n"
      "SEA     1.   0. 100.       10.        0.        0.       30.       -2.        0.\n";
  // A spectrum of zero period: the Gauss quadrature of the frequency-domain set-up fails.
  const std::string frequencyDomain =
      "DPTH             20.\n"
      "SEAFRQ  1.        0.        0.\n"
      "SPECTR            6.        0.        0.        0.        0.        0.        2.\n"
      "FRQ              20.        4.       20.\n";
  // A current profile that ends 5 m above the sea bed: the member loads
  // find no current higher up, and the load pass fails.
  const std::string noCurrentAtTheCrest =
      "DPTH             20.\n"
      "CRNT    1.       0.4        0.        0.        0.\n"
      "CRNT    1.       0.4        0.        0.        5.\n"
      "SEA     1.   1.   2.        8.        0.        0.       30.       -2.        0.\n";
  const std::string modelFiles = "MODE              0.        0.        1.\n";
  struct Case {
    const char* name;
    std::string load;
    std::string control;
    int conductors;
    const char* errorLine;
  };
  const Case cases[] = {
      {"breaking wave", breaking, "", 0, " *** ERROR RETURN FROM WAVE93"},
      {"SEAF83", frequencyDomain, "", 0, " *** ERROR RETURN FROM SEAF83"},
      {"load pass", noCurrentAtTheCrest, "", 0, " *** ERROR RETURN FROM SLOA84"},
      {"conductors", regular, "", 1, " *** ERROR RETURN FROM LOAD94"},  // always fail
      {"storage opening", regular, modelFiles, 0, " *** ERROR RETURN FROM OPNDHS"},
      {"getStructData", regular, modelFiles, 0, " *** ERROR RETURN FROM getStructData()"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    input(deck(c.load, c.control));
    NCOND = c.conductors;
    // A model of one shell element: no member to load.
    if (std::string_view(c.name) == "getStructData") {
      cio_reset_backend();  // the disk of the case before refused every open
      reset_results_state();
      reset_model_store_state();
      writeFile(dir_.path() / "T1.FEM",
                "IDENT     1.00000000E+00  1.00000000E+00  3.00000000E+00\n"
                "GNODE     1.00000000E+00  1.00000000E+00  6.00000000E+00  1.23456000E+05\n"
                "GCOORD    1.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n"
                "GELMNT1   7.00000000E+00  1.00000000E+00  2.40000000E+01  0.00000000E+00\n"
                "          1.00000000E+00  1.00000000E+00  1.00000000E+00  1.00000000E+00\n"
                "IEND                0.00            0.00            0.00            0.00\n");
    }
    // The storage cannot open its files: the disk refuses every open.
    if (std::string_view(c.name) == "storage opening") {
      cio_backend().open = [](const char*, int, mode_t) -> int {
        errno = EACCES;
        return -1;
      };
    }
    MainProgram();
    const std::string l = listing();
    EXPECT_TRUE(has(l, " E X E C U T I O N   E R R O R S   D E T E C T E D \n\n"
                       " P R O G R A M   A B O R T \n"))
        << c.name << "\n" << l;
    EXPECT_FALSE(has(l, "N O R M A L   E N D")) << c.name;
    EXPECT_FALSE(has(l, "I N P U T   E R R O R S")) << c.name;
    if (c.errorLine) {
      EXPECT_TRUE(has(l, c.errorLine)) << c.name << "\n" << l;
    }
  }
}

TEST_F(MainProgramRun, WavePhaseStatusOfDeterministicSetupBecomesMinusOne) {
  gRunControlBlock.LOADFS = 1;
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
  gConstrainedWaveModule.constrainedWaveMode = 1;
  gRunControlBlock.ISFSAV = 2;  // a restore, which the linear superposition cannot do
  int status = 0;
  WAVE93(status);
  EXPECT_EQ(status, -1);  // the preparation succeeded after the failed simulation

  // A Pierson-Moskowitz sea of 16 time points that sets up.
  gRunControlBlock.ISFSAV = 0;
  const float wavgen[][2] = {{3, 1}, {4, 1}, {7, 5}, {8, 2}, {9, 4}, {10, 8}, {15, 4}, {16, 1}, {22, 1}};
  for (const auto& w : wavgen) gWAVGEN.field(static_cast<int>(w[0])) = w[1];
  DEPTH = 20.0f;
  gSeaSimulationInput.SEASIM[2] = 3.0f;  // a spectrum without variance: the preparation fails
  gSeaSimulationInput.SPECTR[1] = 8.0f;
  status = 0;
  WAVE93(status);
  EXPECT_EQ(status, -1);
  const std::string l = listing();
  EXPECT_TRUE(has(l, "INTEGRAL OF WAVE SPECTRUM IS ZERO"));
  EXPECT_TRUE(has(l, "IN:WAVE93, FUN: PrepareConstrainedWave"));
  EXPECT_TRUE(has(l, "     ERROR FLAG =    -1"));
  EXPECT_FALSE(gConstrainedWaveModule.constrainedWaveReady);
  FreeConstrainedWaveArrays();
}

TEST_F(MainProgramRun, UnknownLoadTypeStatusMinusTwoNamesLoadType) {
  // No sea state (load type 0) has nothing to set up; 4 and 7 are no type.
  for (const int loadType : {0, 4, 7}) {
    SCOPED_TRACE(loadType);
    gRunControlBlock.LOADFS = loadType;
    int status = 0;
    WAVE93(status);
    EXPECT_EQ(status, loadType == 0 ? 0 : -2);
  }
  const std::string l = listing();
  EXPECT_TRUE(has(l, " *** ERROR RETURN FROM WAVE93\n     ERROR FLAG =    -2\n"
                     "     UNKNOWN TYPE OF LOAD CALCULATION, LOADFS=      7\n"));
  EXPECT_TRUE(has(l, "     UNKNOWN TYPE OF LOAD CALCULATION, LOADFS=      4\n"));
  EXPECT_FALSE(has(l, "LOADFS=      0"));
}

TEST_F(MainProgramRun, ModelSetupStopsAtFailedMarineGrowth) {
  gRunControlBlock.LOADFS = 1;
  gMarineGrowthTable.count = 1;
  gCardCountBlock.nMEMB = 1;  // one member on cards whose nodes are not given
  gGeometryTables.MEMB(1, 1) = 1;
  gGeometryTables.MEMB(1, 2) = 1;
  gGeometryTables.MEMB(1, 3) = 2;
  int status = 0;
  ModelSetup(status);  // markRepeatedGrowth (status 0) must not run and hide it
  EXPECT_EQ(status, -101);

  gMarineGrowthTable.count = 0;
  status = 0;
  ModelSetup(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gGrowthSegmentTables.rows, 40);
  EXPECT_EQ(gGrowthSegmentTables.cols, 9);
  freeStructData();
  EXPECT_FALSE(gGrowthSegmentTables.allocated());
}

TEST_F(MainProgramRun, SurfaceOnlyRunStopsThroughProcessExitWithCompleteListing) {
  gRunControlBlock.LOADFS = 3;
  gSEASTS.at(9) = 2.0f;                  // the series option of the surface only
  // A Pierson-Moskowitz sea of 16 time points, simulated by linear
  // superposition (no stored grid to read), set up by the wave phase.
  gCardCountBlock.nSEASIM = 1;
  gSeaSimulationInput.SEASIM[8] = 1.0f;
  const float wavgen[][2] = {{3, 1}, {4, 1}, {7, 5}, {8, 2}, {9, 4}, {10, 8}, {15, 4}, {16, 1}, {22, 1}};
  for (const auto& w : wavgen) gWAVGEN.field(static_cast<int>(w[0])) = w[1];
  DEPTH = 20.0f;
  int waveStatus = 0;
  WAVE93(waveStatus);
  ASSERT_EQ(waveStatus, 0);
  // The load set-up keeps its history area on storage file 7.
  SAFE& safe = gSAFE;
  safe.LENGT = 99991;
  safe.IPSWCD = safe.IPSWMD = safe.IPSWAL = safe.IPSWSA = -1;
  int ncda = 99, nsf = 0, nwr = 0;
  const int mnws[7] = {1, 1, 1, 1, 1, 1, 1}, mcdfu[2] = {8, 9}, mmdfu[7] = {10, 0, 0, 0, 0, 0, 0};
  OPEN00(ncda, 7, nsf, nwr, nullptr, mnws, mcdfu, mmdfu, nullptr);
  int nws = 1;
  Text<8> name, scratch("SCRATCH ");
  MAOP02(7, nws, 17, name, scratch);
  ASSERT_GE(safe.IERR, 0);
  gPrintControlBlock.logUnit = 123;
  rio::OpenSpec log;
  log.file = "temp0";
  log.status = "REPLACE";
  ASSERT_EQ(rio::open(123, log), 0);
  const std::string file = (dir_.path() / "HALDU.LIS").string();
  EXPECT_EXIT(
      {
        int status = 0;
        LOAD94(status);
      },
      ::testing::ExitedWithCode(0), "");
  const std::string l = readFile(file);
  EXPECT_TRUE(has(l, " RUN STOPPED AFTER HAVING GENERATED SURFACE\n ELEVATION ON FILE UNIT NUMBER 7\n"));
  EXPECT_TRUE(has(l, "\n\n\n P R O G R A M   N O R M A L   E N D\n"));
  EXPECT_FALSE(fs::exists(dir_.path() / "temp0"));
}

TEST_F(MainProgramRun, PrintLevelFromMatchingDebugRowOnly) {
  gPrintOptionTable.nDBUG = 2;
  const float rows[2][6] = {{4.0f, 3.0f, 1.0f, 2.0f, 3.0f, 4.0f}, {4.0f, 9.0f, 0, 0, 0, 0}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 6; ++c) gPrintOptionTable.printOptions[r][c] = rows[r][c];
  ClearPrintLevel();
  SelectPrintLevel(4);
  EXPECT_EQ(gPrintControlBlock.traceLevel, 3);  // the first matching row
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
