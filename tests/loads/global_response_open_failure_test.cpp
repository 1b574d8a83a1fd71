// The whole program with a global results file of kind QVD (OPTI option 3 =
// 4) that cannot be made: the file is named with the status text and the
// reason a user can act on, on standard error and at the end of the listing,
// as for the files opened by unit, and the run ends with exit status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace {

using namespace haldutest;

// One vertical pile in the frequency domain, two frequencies; the global
// response goes to the load-file prefix + "G1.QVD".
std::string deck(const std::string& loadPrefix) {
  return "HALDU\n"
         "FWAV      " + loadPrefix + "\n"
         "OPTI              0.        0.        4.\n"
         "GEOM\n"
         "NODE              1.        0.        0.      -30.\n"
         "NODE              2.        0.        0.       10.\n"
         "DIAM              1.        6.\n"
         "MEMB              1.        1.        2.        1.\n"
         "MUDP            -30.\n"
         "HYDR\n"
         "COEF              0.      100.       0.7        0.        2.\n"
         "LOAD\n"
         "DPTH             30.   1.\n"
         "SEAFRQ  1.        0.        0.\n"
         "SPECTR            6.        8.        0.        0.        0.        0.        2.\n"
         "FRQ               2.        6.       12.\n"
         "END\n";
}

// The text with the trailing blanks of every line removed.
std::string trimmedLines(const std::string& text) {
  std::string r;
  for (const std::string& l : lines(text)) r += l.substr(0, l.find_last_not_of(' ') + 1) + "\n";
  return r;
}

TEST(GlobalResultsFileRun, FileThatCannotBeMadeIsNamedWithItsReason) {
  struct Case {
    const char* name;
    std::string loadPrefix;
    void (*make)(const fs::path&);
    std::string file, reason;
  };
  const Case cases[] = {
      {"in a missing folder", "nodir/PILE", [](const fs::path&) {}, "nodir/PILEG1.QVD", "No folder nodir"},
      {"in a folder that is a file", "plain/PILE", [](const fs::path& d) { writeFile(d / "plain", "x\n"); },
       "plain/PILEG1.QVD", "Not a directory"},
      {"whose older version cannot be moved to .bak", "PILE",
       [](const fs::path& d) {
         writeFile(d / "PILEG1.QVD", "older\n");
         fs::create_directories(d / "PILEG1.QVD.bak" / "kept");
       },
       "PILEG1.QVD", "Cannot rename PILEG1.QVD to PILEG1.QVD.bak: Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeFile(dir.path() / "HALDU.INP", deck(c.loadPrefix));
    c.make(dir.path());
    const RunResult r = runProgram(dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Error\nError opening " + c.file + "\n    30:OPEN FAILURE\n" + c.reason + "\n");
    const std::string listing = trimmedLines(readFile(dir.path() / "HALDU.LIS"));
    // The writer's own lines stay as they are, before the abort.
    const size_t writer =
        listing.find("\n *** Error opening results interface file\n     " + c.file + "\n         30:OPEN FAILURE\n");
    const size_t abort = listing.find(" P R O G R A M   A B O R T");
    EXPECT_NE(writer, std::string::npos) << listing;
    ASSERT_NE(abort, std::string::npos) << listing;
    EXPECT_LT(writer, abort);
    const std::string end =
        "\n *** ERROR OPENING FILE " + c.file + "\n         30:OPEN FAILURE\n     " + c.reason + "\n";
    ASSERT_GE(listing.size(), end.size());
    EXPECT_EQ(listing.substr(listing.size() - end.size()), end) << listing;
    // A move that failed leaves the older file as it was.
    if (fs::exists(dir.path() / "PILEG1.QVD.bak")) {
      EXPECT_EQ(readFile(dir.path() / "PILEG1.QVD"), "older\n");
    }
  }
}

}  // namespace
