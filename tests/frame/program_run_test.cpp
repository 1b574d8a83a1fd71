// The built program run in a temporary folder: start-up failure, normal run
// and the kept previous listing.
#include <gtest/gtest.h>

#include "frame_test_support.h"

using namespace frametest;

TEST(ProgramRun, MissingInputFileEndsWithExitOneAndStatusText) {
  TempDir dir;
  const RunResult r = runProgram(dir.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Error opening HALDU.INP"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("    29:FILE NOT FOUND"), std::string::npos) << r.err;
  // The input is opened first: no listing, no log file, no TRF.out.
  EXPECT_TRUE(entries(dir.path()).empty());
}

// Runs that cannot open their input leave the listing of the last good run
// and its ".bak" as they were, however often they are tried.
TEST(ProgramRun, RunsWithoutInputKeepTheLastListing) {
  TempDir dir;
  writeFile(dir.path() / "HALDU.LIS.bak", "older listing\n");
  writeFile(dir.path() / "HALDU.INP", kSmallestDeck);
  ASSERT_EQ(runProgram(dir.path()).exitCode, 0);
  const std::string good = readFile(dir.path() / "HALDU.LIS");
  const std::string older = readFile(dir.path() / "HALDU.LIS.bak");
  ASSERT_NE(good.find("P R O G R A M   N O R M A L   E N D"), std::string::npos);
  fs::remove(dir.path() / "HALDU.INP");
  for (int run = 1; run <= 2; ++run) {
    const RunResult r = runProgram(dir.path());
    EXPECT_EQ(r.exitCode, 1) << run;
    EXPECT_NE(r.err.find("Error opening HALDU.INP"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(dir.path() / "HALDU.LIS"), good) << run;
    EXPECT_EQ(readFile(dir.path() / "HALDU.LIS.bak"), older) << run;
  }
}

TEST(ProgramRun, RunWritesListingAndCleansUp) {
  TempDir dir;
  writeFile(dir.path() / "HALDU.INP", kSmallestDeck);
  const RunResult r = runProgram(dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;

  const std::string listing = readFile(dir.path() / "HALDU.LIS");
  const auto ls = lines(listing);
  ASSERT_FALSE(ls.empty());
  // Page header after the start-up banner page: carriage control, the
  // 117-character header, page number.
  size_t first = 0;
  while (first < ls.size() && ls[first].rfind("1DATE:", 0) != 0) ++first;
  ASSERT_LT(first, ls.size()) << listing;
  const std::string& header = ls[first];
  ASSERT_EQ(header.size(), 131u) << header;
  EXPECT_EQ(header.substr(0, 6), "1DATE:");
  EXPECT_EQ(header.substr(19, 5), "TIME:");
  EXPECT_EQ(header.substr(36, 7), "ORVEX :");
  EXPECT_EQ(header.substr(44, 5), "HALDU");
  EXPECT_EQ(header.substr(51, 8), "VERSION:");
  EXPECT_EQ(header.substr(118), " PAGE :     1");

  // The load pass and its summaries run, and the run ends normally.
  EXPECT_NE(listing.find("\nSTRUCTURE LOADS: \n"), std::string::npos) << listing;
  EXPECT_EQ(ls.back(), " P R O G R A M   N O R M A L   E N D ");

  EXPECT_TRUE(fs::exists(dir.path() / "TRF.out"));
  EXPECT_FALSE(fs::exists(dir.path() / "temp0"));
  EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST(ProgramRun, SecondRunKeepsPreviousListingAsBak) {
  TempDir dir;
  writeFile(dir.path() / "HALDU.INP", kSmallestDeck);
  writeFile(dir.path() / "HALDU.LIS.bak", "older listing\n");
  ASSERT_EQ(runProgram(dir.path()).exitCode, 0);
  const std::string first = readFile(dir.path() / "HALDU.LIS");
  ASSERT_EQ(runProgram(dir.path()).exitCode, 0);
  EXPECT_EQ(readFile(dir.path() / "HALDU.LIS.bak"), first);
  EXPECT_NE(readFile(dir.path() / "HALDU.LIS").find("P R O G R A M   N O R M A L   E N D"), std::string::npos);
}

// Every end of a run tells by its exit status how it went: 2 for a phase that
// fails (a breaking wave in the wave set-up), input errors, and a data check
// with input errors (whose two banners come in that order); 0 for the end of a
// data check without errors.
TEST(ProgramRun, EndsExitWithTheirStatusAndBanners) {
  const std::string members =
      "GEOM\n"
      "NODE              1.        0.        0.      -60.\n"
      "NODE              2.        0.        0.       10.\n"
      "DIAM              1.       1.0\n"
      "MEMB              1.        1.        2.        1.\n"
      "LOAD\n";
  struct Case {
    const char* name;
    std::string deck;
    int exitCode;
    std::vector<std::string> banners;  // in the order they must appear
  };
  const Case cases[] = {
      {"failed phase",
       "HALDU   \n" + members +
           "DPTH             20.\n"
           "SEA     1.   0. 100.       10.        0.        0.       30.       -2.        0.\n"
           "END \n",
       2,
       {" *** ERROR RETURN FROM WAVE93", " E X E C U T I O N   E R R O R S   D E T E C T E D \n\n"
                                         " P R O G R A M   A B O R T \n"}},
      {"input errors", "HALDU   \n" + members + "BAD!\nEND \n", 2,
       {" I N P U T   E R R O R S   D E T E C T E D \n"}},
      {"data check with input errors", "HALDU   \nCHCK\n" + members + "BAD!\nEND \n", 2,
       {" I N P U T   E R R O R S   D E T E C T E D \n", " E N D   O F   D A T A   C H E C K \n"}},
      {"data check", "HALDU   \nCHCK\n" + members + "DPTH             50.\nEND \n", 0,
       {" E N D   O F   D A T A   C H E C K \n"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    writeFile(dir.path() / "HALDU.INP", c.deck);
    const RunResult r = runProgram(dir.path());
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.err;
    const std::string listing = readFile(dir.path() / "HALDU.LIS");
    size_t at = 0;
    for (const std::string& b : c.banners) {
      const size_t found = listing.find(b, at);
      ASSERT_NE(found, std::string::npos) << c.name << ": " << b << "\n" << listing;
      at = found + b.size();
    }
    EXPECT_EQ(listing.find("N O R M A L   E N D"), std::string::npos) << c.name;
    EXPECT_FALSE(fs::exists(dir.path() / "temp0")) << c.name;
  }
}

// A system error found while the message module writes on the log file (an
// element of the model names the node of internal number 99, which the model
// does not have): the log's last lines, which hold the reason, are copied
// into the listing and to standard error, and the log file is left.
TEST(ProgramRun, SystemErrorShowsTheLastLinesOfTheLog) {
  TempDir dir;
  fs::copy_file(std::string(HALDU_TEST_DATA) + "/model/miss_model.inp", dir.path() / "HALDU.INP");
  fs::copy_file(std::string(HALDU_TEST_DATA) + "/frame/missing_node_T1.FEM", dir.path() / "MISST1.FEM");
  const RunResult r = runProgram(dir.path());
  EXPECT_EQ(r.exitCode, 1);
  const std::string reason =
      "  SYSTEM ERROR IN ROUTINE: GEONOD\n"
      "  Cannot access information for node with internal number 99\n";
  EXPECT_NE(r.err.find("System error. The log file temp0 ends with:\n" + reason), std::string::npos) << r.err;
  const std::string listing = readFile(dir.path() / "HALDU.LIS");
  EXPECT_NE(listing.find(" %NOT IMPLEMENTED\n \n *** SYSTEM ERROR. THE LOG FILE temp0 ENDS WITH:\n" + reason),
            std::string::npos)
      << listing;
  EXPECT_TRUE(fs::exists(dir.path() / "temp0"));
}
