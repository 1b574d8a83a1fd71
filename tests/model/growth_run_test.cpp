// A deterministic run on the jacket model file with marine growth cards:
// the program lists the growth definitions, the structure data and the
// debug tables of the member MDBG 333 names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(GrowthRun, JacketModelWithGrowthCardsListsDefinitionsStructureAndMemberTables) {
  haldutest::TempDir dir;
  const std::string data = std::string(HALDU_TEST_DATA) + "/model/";
  fs::copy_file(data + "jacket_growth.inp", dir.file("HALDU.INP"));
  fs::copy_file(data + "JACKET.FEM", dir.file("JACKETT1.FEM"));
  const haldutest::RunResult r = haldutest::runProgram(dir.path());
  ASSERT_GE(r.exitCode, 0) << r.err;
  const std::string listing = haldutest::readFile(dir.file("HALDU.LIS"));
  for (const char* line : {"    MARINE GROWTH DEFINITION    0\n", "    MARINE GROWTH DEFINITION    2\n",
                           "    STRUCTURE DATA\n", "MGRW INFORMATION FOR MEMBER :101\n", "    IMEMGR   =     0\n",
                           "    NUM_MEMBERS_TOTAL    =          12\n"}) {
    EXPECT_NE(listing.find(line), std::string::npos) << line << "\n" << listing;
  }
  // Definition 2 is the default below 20 and its own growth above.
  EXPECT_NE(listing.find("        2    20.00000     0.05000     0.02000     0.00000     1.00000\n"
                         "        2    40.00000     0.05000     0.02000     0.00000     1.00000\n"),
            std::string::npos);
  EXPECT_EQ(listing.find("MGRW INFORMATION FOR MEMBER :102"), std::string::npos);
  EXPECT_EQ(listing.find("I N P U T   E R R O R S"), std::string::npos);
}

}  // namespace
