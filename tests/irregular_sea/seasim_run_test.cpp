// Whole runs of a card-mode jacket deck in a grid-simulated sea: generate
// and save, restore in a fresh folder, and stop after saving.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "sea_fixture.h"
#include "support/test_support.h"

namespace {

using haldutest::readFile;
using haldutest::RunResult;
using haldutest::runProgram;
using haldutest::TempDir;
using haldutest::writeFile;
using seatest::find_line;

// The jacket deck with the save option of the SEASIM card replaced.
std::string deck(int saveOption, const std::string& seed = "4711.") {
  std::string s = readFile(std::string(HALDU_TEST_DATA) + "/input/jacket_seasim.inp");
  const std::string card = "SEASIM  1.";
  const size_t at = s.find(card);
  EXPECT_NE(at, std::string::npos);
  s.replace(at, card.size(), "SEASIM  " + std::to_string(saveOption) + ".");
  const size_t seedAt = s.find("4711.");
  s.replace(seedAt, 5, seed);
  return s;
}

std::vector<std::string> listing(const TempDir& dir) {
  return haldutest::lines(readFile(dir.path() / "HALDU.LIS"));
}

// The first words of the first block of a sequential save file.
std::vector<int> firstBlock(const std::string& path, int n) {
  const std::string bytes = readFile(path);
  std::vector<int> w(static_cast<size_t>(n), 0);
  if (bytes.size() >= 4 + 4 * static_cast<size_t>(n)) std::memcpy(w.data(), bytes.data() + 4, 4 * w.size());
  return w;
}

TEST(SeaSimulationRun, SavedSeaIsRestoredInAFreshFolder) {
  TempDir first;
  writeFile(first.path() / "HALDU.INP", deck(1));
  RunResult r = runProgram(first.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto l = listing(first);
  const int save = find_line(l, "    SAVING INFORMATION:");
  ASSERT_GT(save, 0);
  const int props = find_line(l, "    PROPERTIES OF THE GENERATED SEASTATE:");
  ASSERT_GT(props, save);
  const int written = find_line(l, "     NUMBER OF WORDS WRITTEN ON MDFILE  :");
  ASSERT_GT(written, props);
  EXPECT_GT(find_line(l, "       NUMBER OF WORDS ALLOCATED ON MDFILE:"), props);
  EXPECT_GT(find_line(l, " RUN STOPPED AFTER HAVING GENERATED SURFACE"), written);
  EXPECT_GE(find_line(l, " P R O G R A M   N O R M A L   E N D"), 0);
  const int last = std::stoi(l[static_cast<size_t>(written)].substr(41));

  // One record under the mark (0, 1): the fixed words 100 to 170 of MD-file
  // 5 and the generated area up to the last word written.
  const std::vector<int> control = firstBlock(first.file("DHS024"), 16);
  EXPECT_EQ(std::vector<int>(control.begin(), control.begin() + 14),
            (std::vector<int>{1, 0, 1, 12, 12, 0, 0, 5, 100, 71, 12, 0, 0, 5}));
  EXPECT_EQ(control[14] + control[15] - 1, last);
  EXPECT_GT(control[14], 170);

  // Restore with another seed on the card: the saved one is in force, and
  // the surface series is the same.
  TempDir second;
  std::filesystem::copy_file(first.path() / "DHS024", second.path() / "DHS024");
  writeFile(second.path() / "HALDU.INP", deck(2, "  99."));
  r = runProgram(second.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  l = listing(second);
  const int restored = find_line(l, "    PROPERTIES OF THE RESTORED SEASTATE:");
  ASSERT_GT(restored, find_line(l, "    RESTORING INFORMATION:"));
  EXPECT_GT(find_line(l, "       RANDOM NUMBERS STARTING VALUE      :       4711"), restored);
  EXPECT_GE(find_line(l, " P R O G R A M   N O R M A L   E N D"), 0);
  const std::string series = readFile(first.path() / "JACKETS1030.SER");
  EXPECT_EQ(series.substr(0, 61), "      1030         0         0         0         0         0\n");
  EXPECT_EQ(readFile(second.path() / "JACKETS1030.SER"), series);
}

TEST(SeaSimulationRun, RestoreWithoutASaveFileFails) {
  TempDir dir;
  writeFile(dir.path() / "HALDU.INP", deck(2));
  runProgram(dir.path());
  const auto l = listing(dir);
  const int e = find_line(l, " *** ERROR OPENING THE SAVE FILE OF THE SIMULATED SEA DHS024");
  ASSERT_GT(e, 0);
  EXPECT_GT(find_line(l, " *** ERROR RETURN FROM OPNDHS"), e);
  EXPECT_GT(find_line(l, " P R O G R A M   A B O R T"), e);
  EXPECT_LT(find_line(l, " P R O G R A M   N O R M A L   E N D"), 0);
}

TEST(SeaSimulationRun, SavingRunStopsAfterTheSave) {
  // Print level 1 prints the properties before the stop; level 0 does not.
  for (const char* level : {"1.", "0."}) {
    SCOPED_TRACE(level);
    TempDir dir;
    std::string d = deck(3);
    d.replace(d.find("SEASIM  3.        1."), 20, std::string("SEASIM  3.        ") + level);
    writeFile(dir.path() / "HALDU.INP", d);
    const RunResult r = runProgram(dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto l = listing(dir);
    const int stop = find_line(l, "    EXECUTION IS STOPPED AFTER SAVING OF WAVE KINEMATICS FILE.");
    ASSERT_GT(stop, find_line(l, "    SAVING INFORMATION:"));
    const int props = find_line(l, "    PROPERTIES OF THE GENERATED SEASTATE:");
    if (std::string(level) == "1.") {
      EXPECT_GT(props, 0);
      EXPECT_LT(props, stop);
    } else {
      EXPECT_LT(props, 0);
    }
    ASSERT_LT(static_cast<size_t>(stop + 4), l.size());
    EXPECT_EQ(l[static_cast<size_t>(stop + 4)], " P R O G R A M   N O R M A L   E N D");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "DHS024"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "JACKETS1030.SER"));
  }
}

}  // namespace
