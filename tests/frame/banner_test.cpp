// Start-up banner: the block-letter font, the page layouts, the settings
// that change it, and the banner page at the head of the built program's
// listing.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/args.h"
#include "frame/banner.h"
#include "frame/frame_state.h"
#include "frame/named_values.h"
#include "frame/sysinfo.h"
#include "frame_test_support.h"

using namespace frametest;

namespace {

constexpr int kUnit = 77;

// Row r (1-7) of BLKLET's output without trailing blanks.
std::string row(const std::string& rows, int length, int r) {
  // BLKLET puts its seven rows one behind another, each exactly length characters long: with
  // length 30, row 4 starts at offset 90.
  return std::string(rtrim(std::string_view(rows).substr(static_cast<size_t>((r - 1) * length), length)));
}

// Columns from..to (1-based) of a line, blank beyond its end.
std::string cols(const std::string& line, int from, int to) {
  // Padding first keeps substr inside the line, since trailing blanks may be missing from a
  // captured line.
  std::string padded = line;
  if (static_cast<int>(padded.size()) < to) padded.resize(static_cast<size_t>(to), ' ');
  return padded.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1));
}

// The values that change between runs and machines replaced by "#".
std::vector<std::string> masked(std::vector<std::string> lines) {
  // Makes pages from different machines and times comparable. Lines that hold none of the labels
  // pass through unchanged.
  for (std::string& line : lines) {
    for (const char* label : {"Computer         : ", "Operating system : ", "CPU id           : ",
                              "Installation     : "}) {
      for (const int col : {80, 44}) {  // the right-hand column of the wide and narrow layouts
        // The labels are 19 characters long, so columns col to col + 18 hold exactly one. A line
        // that ends with the label has no value and gets no "#".
        if (cols(line, col, col + 18) == label && static_cast<int>(line.size()) > col + 18) {
          line = line.substr(0, static_cast<size_t>(col + 18)) + "#";
        }
      }
    }
    const size_t access = line.find("Access time  : ");
    // The value starts 15 characters after the label's start. Twenty characters are replaced by
    // twenty, so text behind them keeps its columns.
    if (access != std::string::npos) line.replace(access + 15, 20, std::string(20, '#'));
  }
  return lines;
}

// The expected wide page (tests/data/banner_long.lis), masked like the output.
std::vector<std::string> lines_of_fixture() {
  // The file is stored with the "#" already in place, so it is compared as it is, against output
  // that has gone through masked.
  return frametest::lines(readFile(std::string(HALDU_TEST_DATA) + "/banner_long.lis"));
}

// The banner depends on the USER and ORVEX_SETTINGS environment variables as well as on global
// state. The fixture sets both to known values, and TearDown puts USER back and leaves
// ORVEX_SETTINGS unset.
class Banner : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_frame_state();
    reset_argument_state();
    const char* user = std::getenv("USER");
    // The value is copied before setenv, which may invalidate the pointer from getenv. hadUser_
    // keeps an empty USER apart from an unset one, so TearDown can restore either.
    savedUser_ = user ? user : "";
    hadUser_ = user != nullptr;
    setenv("USER", "tester", 1);
    unsetenv("ORVEX_SETTINGS");
    reset_sysinfo_state();
  }
  void TearDown() override {
    if (hadUser_) setenv("USER", savedUser_.c_str(), 1);
    else unsetenv("USER");
    unsetenv("ORVEX_SETTINGS");
    reset_sysinfo_state();
    reset_frame_state();
  }
  void useSettings(const std::string& text) {
    writeFile(settingsDir_.file("settings.txt"), text);
    setenv("ORVEX_SETTINGS", settingsDir_.file("settings.txt").c_str(), 1);
    // The reset comes after the file and the variable are in place, so that no system information
    // read earlier outlives the change. Call useSettings before banner.
    reset_sysinfo_state();
  }
  static std::vector<std::string> banner(std::string_view title, std::string_view notes,
                                         std::string_view style) {
    // The capture has to be open before BANNER writes and is read before it goes out of scope.
    UnitCapture capture(kUnit);
    BANNER(kUnit, "HALDU", title, "7.5-00", "U1", notes, "01-JAN-2026", style);
    return capture.textLines();
  }
  // Title field of 255 characters from its three lines.
  static std::string title(const std::string& first, const std::string& second, const std::string& closing) {
    // The widths add up to 255: the second line starts at character 81 and the closing line at
    // 161.
    return padded(first, 80) + padded(second, 80) + padded(closing, 95);
  }

 private:
  std::string savedUser_;
  bool hadUser_ = false;
  // Lives as long as the test, so the settings file still exists whenever the banner code reads
  // it.
  TempDir settingsDir_;
};

TEST_F(Banner, BlockLettersFollowTheFont) {
  constexpr int kLength = 30;
  // Filling with "?" shows that BLKLET blanks the unused cells itself; a cell it left alone would
  // appear in the rows below.
  std::string rows(7 * kLength, '?');
  int width = -1;
  BLKLET("A1.", '#', rows.data(), kLength, width);
  EXPECT_EQ(width, 21);  // widths 7, 5 and 5, two blank columns between
  // A = 3E .. 41, 1 = 04 .. 1F, point = 00 .. 0E (rows 1 and 7 of the font table)
  EXPECT_EQ(row(rows, kLength, 1), " #####     #");
  EXPECT_EQ(row(rows, kLength, 4), "#######    #");
  EXPECT_EQ(row(rows, kLength, 7), "#     #  #####   ###");

  BLKLET("a-1", '*', rows.data(), kLength, width);  // small letters drawn, hyphen takes no room
  // 7 for the A, 2 blank columns and 5 for the 1; the hyphen adds neither a glyph nor a gap.
  EXPECT_EQ(width, 14);
  EXPECT_EQ(row(rows, kLength, 7), "*     *  *****");
  BLKLET("K", '*', rows.data(), kLength, width);
  EXPECT_EQ(width, 6);
  EXPECT_EQ(row(rows, kLength, 4), "***");

  BLKLET("AAA", '*', rows.data(), 20, width);  // the third glyph would end in column 25
  // The letters take columns 1-7 and 10-16, and the gap behind the second ends at 18. The third
  // would need 19-25, so it is dropped, but the gap in front of it still counts.
  EXPECT_EQ(width, 18);
  EXPECT_EQ(row(rows, 20, 4), "*******  *******");
  BLKLET("   ", '*', rows.data(), 20, width);
  EXPECT_EQ(width, 0);
  // With length 20 the call covers 140 of the 210 characters, and just those are tested; the tail
  // is compared with itself.
  EXPECT_EQ(rows, std::string(7 * 20, ' ') + rows.substr(140));
}

TEST_F(Banner, WidePageMatchesTheExpectedListing) {
  useSettings("LOCAL-ADDRESSES Harbour Road 1\n Town\n");
  const auto lines = banner(title("TEST TITLE", "SECOND LINE", "Closing line"),
                            std::string(50, 'n') + "tail", "LONG");
  const auto expected = lines_of_fixture();
  // This compares the whole page; the checks below repeat the main positions so that a failure
  // points at the part that moved.
  EXPECT_EQ(masked(lines), expected);

  // The geometry of a five-letter id: drawn from column 44 to 86, boxed 37 to 94.
  ASSERT_GE(lines.size(), 45u);
  EXPECT_EQ(lines[0], "1");
  EXPECT_EQ(lines[19], std::string(36, ' ') + std::string(58, '*'));
  EXPECT_EQ(lines[36], lines[19]);
  // Here l counts lines from 1, hence the l - 1. The sides are two stars wide, in columns 37-38
  // and 93-94, with a blank on either side.
  for (int l = 22; l <= 35; ++l) {
    SCOPED_TRACE(l);
    EXPECT_EQ(cols(lines[l - 1], 36, 39), " ** ");
    EXPECT_EQ(cols(lines[l - 1], 92, 95), " ** ");
  }
  // Five letters of 7 columns and four gaps of 2 make 43 columns, 44 to 86. One more column is
  // taken at each end to show that it is blank.
  EXPECT_EQ(cols(lines[23], 43, 87), " *     *   *****   *        ******   *     * ");
  EXPECT_EQ(cols(lines[32], 60, 70), "TEST TITLE ");
}

TEST_F(Banner, NoneWritesNothingAndNarrowLayoutsFitEightyColumns) {
  EXPECT_TRUE(banner(title("T", "", ""), "", "NONE").empty());

  const auto shortPage = banner(title("TEST", "", ""), "", "SHORT");
  ASSERT_GE(shortPage.size(), 30u);
  for (const std::string& l : shortPage) EXPECT_LE(l.size(), 79u) << l;
  EXPECT_EQ(shortPage[0], " ");  // no page eject
  EXPECT_EQ(cols(shortPage[3], 7, 13), " ***** ");  // ORVEX from column 7 on line 4
  EXPECT_EQ(shortPage[15], std::string(29, ' ') + std::string(20, '*'));  // box 30 to 49 from line 16
  // Inside the box are 18 columns. The spaced id takes 9, which leaves 4 blanks on the left and 5
  // on the right: the odd one goes right.
  EXPECT_EQ(shortPage[17], std::string(29, ' ') + "*    H A L D U     *");
  EXPECT_EQ(shortPage[19], std::string(29, ' ') + "*       TEST       *");
  EXPECT_EQ(shortPage[21], shortPage[15]);
  EXPECT_EQ(cols(shortPage[25], 3, 21), "Program id   : 7.5-");

  const auto small = banner(title("TEST", "", ""), "", "NARROW/SMALL");
  ASSERT_GE(small.size(), 10u);
  EXPECT_EQ(small[0], "1");
  // The same centring in a box with 22 columns inside: 13 for the name leave 4 and 5 blanks, and
  // the id's 9 below leave 6 and 7.
  EXPECT_EQ(small[5], std::string(27, ' ') + "*    O  R  V  E  X     *");
  EXPECT_EQ(small[8], std::string(27, ' ') + "*      H A L D U       *");
}

TEST_F(Banner, SecondTitleLineMovesTheInformationBlock) {
  // Returns the line number counted from 1, so 0 is free to mean that the line was not found.
  auto programIdLine = [](const std::vector<std::string>& lines) {
    for (size_t k = 0; k < lines.size(); ++k) {
      if (lines[k].find("Program id   : 7.5-00") != std::string::npos) return static_cast<int>(k) + 1;
    }
    return 0;
  };
  EXPECT_EQ(programIdLine(banner(title("", "", ""), "", "LONG")), 44);
  // A filled second title line pushes the block down by two lines, from 44 to 46.
  EXPECT_EQ(programIdLine(banner(title("", "SECOND", ""), "", "LONG")), 46);
  EXPECT_EQ(programIdLine(banner(title("", "", ""), "", "SHORT")), 26);
}

TEST_F(Banner, LetterCaseUpperAndThePrintUnit) {
  useSettings("LETTER-CASE UPPER\nINSTALLATION my site\n");
  int inputUnit = 5, printUnit = 78;
  IOUNIT(1, inputUnit, printUnit);
  UnitCapture capture(printUnit);
  BANNER(printUnit, "HALDU", title("Lower title", "", ""), "7.5-00", "", "", "01-JAN-2026", "LONG");
  // This line must not reach the listing; if it did as written, its small letters would fail the
  // loop below.
  PRTLIN(1, "suppressed");
  const auto lines = capture.textLines();
  ASSERT_GE(lines.size(), 48u);
  EXPECT_EQ(cols(lines[32], 60, 70), "LOWER TITLE");
  EXPECT_EQ(cols(lines[43], 16, 36), "PROGRAM ID   : 7.5-00");
  EXPECT_EQ(cols(lines[47], 80, 101), "INSTALLATION     : MY ");
  for (const std::string& l : lines) {
    // islower is undefined for negative values other than EOF, so the character is converted to
    // unsigned first.
    for (char c : l) EXPECT_FALSE(std::islower(static_cast<unsigned char>(c))) << l;
  }
}

// The built program's listing opens with the banner page.
TEST(BannerProgram, ListingOpensWithTheBannerPage) {
  TempDir dir;
  writeFile(dir.path() / "HALDU.INP", "HALDU   \nEND \n");
  // This test does not use the fixture, so it clears the variable itself before the program
  // inherits the environment.
  unsetenv("ORVEX_SETTINGS");
  const RunResult r = runProgram(dir.path());
  ASSERT_EQ(r.exitCode, frametest::kExitInputErrors) << r.err;
  const auto lines = frametest::lines(readFile(dir.path() / "HALDU.LIS"));
  ASSERT_GE(lines.size(), 50u);
  EXPECT_EQ(lines[0], "1");
  EXPECT_EQ(lines[6], std::string(32, ' ') + "*****   ******   *     *  *******  *     *");
  EXPECT_EQ(lines[19], std::string(36, ' ') + std::string(58, '*'));
  EXPECT_EQ(cols(lines[26], 37, 94), "**     *******  *******  *        *     *  *     *      **");
  EXPECT_EQ(cols(lines[43], 16, 36), "Program id   : 7.5-00");
  // Without settings the installation shows as a bare comma and blank behind the 19-character
  // label.
  EXPECT_EQ(cols(lines[47], 80, 100), "Installation     : , ");
}

TEST(BannerProgram, SettingsFileNamesTheInstallationAndLetterCase) {
  TempDir dir;
  writeFile(dir.path() / "HALDU.INP", "HALDU   \nEND \n");
  struct Case {
    const char* settings;
    const char* programId;
    const char* installation;
  };
  const Case cases[] = {
      {"INSTALLATION MY SITE\n", "Program id   : 7.5-00", "Installation     : MY "},
      {"INSTALLATION my site\nLETTER-CASE UPPER\n", "PROGRAM ID   : 7.5-00", "INSTALLATION     : MY "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    writeFile(dir.path() / "settings.txt", c.settings);
    setenv("ORVEX_SETTINGS", (dir.path() / "settings.txt").c_str(), 1);
    const RunResult r = runProgram(dir.path());
    // Unset before the first ASSERT, which leaves the test on failure and would otherwise pass the
    // variable on to later tests.
    unsetenv("ORVEX_SETTINGS");
    ASSERT_EQ(r.exitCode, frametest::kExitInputErrors) << r.err;
    const auto lines = frametest::lines(readFile(dir.path() / "HALDU.LIS"));
    ASSERT_GE(lines.size(), 48u);
    EXPECT_EQ(cols(lines[43], 16, 36), c.programId);
    EXPECT_EQ(cols(lines[47], 80, 101), c.installation);
  }
}

}  // namespace
