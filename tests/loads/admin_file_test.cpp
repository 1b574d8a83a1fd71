// Administrative data file: the cards of each sea state with their
// identifications and load-case numbers over the water depths in both
// numbering modes, the card layout against a golden file, the cards read
// back through the same formats, the listing, and the failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "frame/page.h"
#include "input/geometry_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "loads/admin_file.h"
#include "results/interface_records.h"
#include "loads/loads_services.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "support/test_support.h"
#include "waves/wave_services.h"

namespace {

using namespace haldutest;

constexpr int kListing = 81;

// A card as read back: its name and its values in order.
struct ReadCard {
  std::string name;
  std::vector<float> values;
};

// Reads the administrative data file through the card formats: a line with
// a name starts a card, a line with four blanks continues it (its first
// field, a 0, is dropped except on WIND cards). Only the fields a line
// reaches are taken.
std::vector<ReadCard> readCards(const std::string& path, int loadType) {
  struct Layout {
    const char* format;
    std::vector<int> widths;
  };
  const Layout layouts[5] = {
      {"(A4,1X,9F5.0,3G10.4)", {5, 5, 5, 5, 5, 5, 5, 5, 5, 10, 10, 10}},
      {"(A4,1X,F5.0,7G10.4)", {5, 10, 10, 10, 10, 10, 10, 10}},
      {"(A4,1X,F5.0,7F10.0)", {5, 10, 10, 10, 10, 10, 10, 10}},
      {"(A4,1X,F5.0,3G10.4,2F10.4)", {5, 10, 10, 10, 10, 10}},
      {"(A4,1X,F5.0,5F10.0)", {5, 10, 10, 10, 10, 10}},
  };
  auto layoutOf = [&](const std::string& card) -> const Layout& {
    if (card == "LOHI") return layouts[0];
    if (card == "TILO" && loadType == 3) return layouts[3];
    if (card == "LCOM") return layouts[loadType == 3 ? 4 : 2];
    return layouts[1];
  };
  std::vector<ReadCard> cards;
  for (const std::string& text : lines(readFile(path))) {
    const std::string name = text.substr(0, 4);
    const bool continuation = name == "    ";
    if (!continuation) cards.push_back({name, {}});
    EXPECT_FALSE(cards.empty());
    if (cards.empty()) break;
    const Layout& layout = layoutOf(cards.back().name);
    size_t fields = 0, end = 5;
    while (fields < layout.widths.size() && end + layout.widths[fields] <= text.size()) end += layout.widths[fields++];
    EXPECT_EQ(end, text.size()) << "a field cut short: " << text;
    // Fields the line does not reach read as blanks.
    float v[12] = {};
    Text<4> readName;
    const std::string padded = text + std::string(125 - std::min<size_t>(text.size(), 125), ' ');
    EXPECT_EQ(rio::readi(padded, layout.format, readName, rio::arr(v, layout.widths.size())), 0) << text;
    const size_t skip = continuation && cards.back().name != "WIND" ? 1 : 0;
    if (skip == 1) { EXPECT_EQ(v[0], 0.0f) << text; }
    for (size_t i = skip; i < fields; ++i) cards.back().values.push_back(v[i]);
  }
  return cards;
}

class AdminFile : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_block(gPrintControlBlock);
    gPrintControlBlock.linesPerPage = 100000;
    gPrintControlBlock.listingUnit = kListing;
    gPrintControlBlock.headerUnit = kListing;
    gPrintControlBlock.modelExtension = ".FEM";
    reset_run_blocks();
    reset_load_tables();
    reset_geometry_tables();
    reset_block(gWaveTable);
    reset_block(gAdminFileState);
    gRunControlBlock.loadPrefix = "JOB";  // in the working folder
    gRunControlBlock.LOADFS = 1;
    gRunControlBlock.ILFSAV = 1;
    gRunControlBlock.LONO = 101;
    gGeometryTables.mudplane = -1.0f;
    gCardCountBlock.nDPTH = 2;
    gDepthTable.depth[0] = 30.0f;
    gDepthTable.depth[1] = 40.0f;
    // Wave rows: linear 3 m, 10 s, 150 m; linear 5 m, 12 s, 200 m.
    const float waves[2][4] = {{1, 3, 10, 150}, {1, 5, 12, 200}};
    for (int w = 1; w <= 2; ++w) {
      for (int c = 1; c <= 3; ++c) gWaveTable.WAVE(w, c) = waves[w - 1][c - 1];
      gWaveTable.WACO(w, 1) = waves[w - 1][3];
    }
    // Sea state 1: five phases of 72 degrees; sea state 2: five times from
    // 0.5 s by 1 s at heading 45, with wind profile 7 (formula 2).
    sea(1, 1, 1, 0, 72, 5, 0);
    sea(2, 2, 2, 0.5f, 1, 5, 45);
    gWindTable.WindInUseFlag = 1;
    const float wind[9] = {7, 30, 10, 1.2f, 10, 0.12f, 0.5f, 2, 0};
    for (int c = 0; c < 9; ++c) gWindTable.WIND[0][c] = wind[c];
    gSeaStateTable.SEAST(2, 16) = 1;
    NSTAT = 10;
    ASSERT_EQ(rio::open(kListing, {.file = dir.file("listing.txt"), .status = "REPLACE"}), 0);
  }
  void TearDown() override {
    rio::close(kListing);
    rio::close(4);
    DepthIndex = 0;
    DEPTH = 0.0f;
  }
  // Sea state k on wave row w, active at both depths.
  static void sea(int k, int w, float kind, float start, float increment, float steps, float heading) {
    SeaStateTable& t = gSeaStateTable;
    t.NSEAST = std::max(t.NSEAST, k);
    const float v[8] = {static_cast<float>(w), 0, 0, kind, start, increment, steps, heading};
    for (int c = 1; c <= 8; ++c) t.SEAST(k, c) = v[c - 1];
    gSeaStateCountTable.at(k, 7) = 1;
    gSeaStateCountTable.at(k, 8) = 1;
  }
  int depth(int index) {
    DepthIndex = index;
    DEPTH = gDepthTable.depth[index - 1];
    int status = 0;
    ORVINP(status);
    return status;
  }
  std::vector<std::string> listing() {
    rio::close(kListing);
    return lines(readFile(dir.path() / "listing.txt"));
  }
  std::string file() const { return dir.file("JOBS0.FEM"); }
  TempDir dir;
  ScopedWorkingDir cwd{dir.path()};
};

std::vector<float> range(float from, int n, float step = 1.0f) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(from + static_cast<float>(i) * step);
  return v;
}
std::vector<float> join(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Two sea states of five steps at two depths in normal numbering: depth 1
// identifies them 1 and 2 with load cases 101-105 and 106-110, depth 2
// goes on with 3 and 4 from 101 + 10; the WIND card comes after the last
// depth only. The bytes are those of the golden file.
TEST_F(AdminFile, NormalNumberingOverTwoDepths) {
  ASSERT_EQ(depth(1), 0);
  const std::vector<ReadCard> afterFirst = readCards(file(), 1);
  ASSERT_EQ(afterFirst.size(), 8u);
  ASSERT_EQ(depth(2), 0);
  EXPECT_EQ(readFile(file()), readFile(std::string(HALDU_TEST_DATA) + "/loads/admin_two_depths.fem"));

  const std::vector<ReadCard> cards = readCards(file(), 1);
  ASSERT_EQ(cards.size(), 17u);
  const std::vector<std::pair<std::string, std::vector<float>>> expected = {
      {"LOHI", {1, 0, 12, 1, 1, 0, 0, 0, 1, 0}},
      {"SEAS", {1, 0, 1, 7, 1, 0, 3, 10, 30, 1, -1}},
      {"TILO", {1, 0, 1, 0, 2, 4, 6, 8}},  // 72 degrees of a 10 s wave: 2 s
      {"LCOM", join({1, 0, 1}, range(101, 5))},
      {"LOHI", {2, 0, 12, 2, 2, 0, 0, 0, 2, 7}},  // wind profile 7
      {"SEAS", {2, 0, 1, 7, 1, 45, 5, 12, 30, 1, -1}},
      {"TILO", join({2, 0, 1}, range(0.5f, 5))},
      {"LCOM", join({2, 0, 1}, range(106, 5))},
      {"LOHI", {3, 0, 12, 3, 3, 0, 0, 0, 3, 0}},
      {"SEAS", {3, 0, 1, 7, 1, 0, 3, 10, 40, 1, -1}},
      {"TILO", {3, 0, 1, 0, 2, 4, 6, 8}},
      {"LCOM", join({3, 0, 1}, range(111, 5))},
      {"LOHI", {4, 0, 12, 4, 4, 0, 0, 0, 4, 7}},
      {"SEAS", {4, 0, 1, 7, 1, 45, 5, 12, 40, 1, -1}},
      {"TILO", join({4, 0, 1}, range(0.5f, 5))},
      {"LCOM", join({4, 0, 1}, range(116, 5))},
      {"WIND", {7, 30, 10, 1.2f, 10, 0.12f, 0.5f, 1, 2}},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(cards[i].name, expected[i].first) << i;
    ASSERT_EQ(cards[i].values.size(), expected[i].second.size()) << i;
    for (size_t j = 0; j < expected[i].second.size(); ++j)
      EXPECT_FLOAT_EQ(cards[i].values[j], expected[i].second[j]) << i << " " << j;
  }
  // The next run's first depth starts a new file and numbers from 1 again.
  ASSERT_EQ(depth(1), 0);
  const std::vector<ReadCard> again = readCards(file(), 1);
  ASSERT_EQ(again.size(), 8u);
  EXPECT_EQ(again[4].values[0], 2.0f);

  const std::vector<std::string> l = listing();
  int titles = 0;
  for (const std::string& line : l)
    titles += line == " SUMMARY OF ADMINISTRATIVE DATA TRANSFERRED TO STRUCTURAL ANALYSIS PROGRAM :" ? 1 : 0;
  EXPECT_EQ(titles, 3);
  auto has = [&](const std::string& text) {
    for (const std::string& line : l)
      if (line == text) return true;
    return false;
  };
  // Sea state 2 at depth 2 (identification 4), its steps and load cases in
  // rows of three under the list column, the wind profile and its gust
  // flag under their columns, and the WIND row of formula 2 (API21) with
  // dashes for the values that formula does not use.
  const std::string list(83, ' ');
  EXPECT_TRUE(has(" :    2  /    4  : 45.00     5.000     12.00     40.00    -1.000    "));
  EXPECT_TRUE(has(list + "       0.500       1.500       2.500"));
  EXPECT_TRUE(has(list + "         116         117         118"));
  EXPECT_TRUE(has(list + "         119         120"));
  EXPECT_TRUE(has(std::string(70, ' ') + "   7  NO"));
  EXPECT_TRUE(has("     7    30.00       10.00        -----  10.00          ----- 0.5000       1.000       2 API21   "
                  "          0 Velocity Component"));
}

// A sea state with a wind profile and the gust-fatigue switch: LOHI flags
// it (13, value 5 zero), no TILO, exactly three load cases.
TEST_F(AdminFile, GustFatigueSeaState) {
  gSeaStateTable.SEAST(2, 17) = 1;
  gCardCountBlock.nDPTH = 1;
  ASSERT_EQ(depth(1), 0);
  const std::vector<ReadCard> cards = readCards(file(), 1);
  ASSERT_EQ(cards.size(), 8u);
  EXPECT_EQ(cards[4].values, (std::vector<float>{2, 0, 13, 2, 0, 0, 0, 0, 2, 7}));
  EXPECT_EQ(cards[6].name, "LCOM");
  EXPECT_EQ(cards[6].values, (std::vector<float>{2, 0, 1, 106, 107, 108}));
  EXPECT_EQ(cards[7].name, "WIND");
  const std::vector<std::string> l = listing();
  bool yes = false;
  for (const std::string& line : l) yes = yes || line == std::string(70, ' ') + "   7  YES";
  EXPECT_TRUE(yes);
}

// Per-depth numbering: the depths print their cards and write nothing;
// the end of the run writes every (sea state, depth) pair with its own
// identification and load cases, and prints them again.
TEST_F(AdminFile, PerDepthNumberingWritesOnceAtTheEnd) {
  gPrintControlBlock.perDepthNumbering = 1;
  gWindTable.WindInUseFlag = 0;
  gSeaStateCountTable.at(1, 8) = 0;  // sea state 1 at depth 1 only,
  gSeaStateCountTable.at(2, 7) = 0;  // sea state 2 at depth 2 only
  gSeaStateDepthIds.ids(1, 1) = 11;
  gSeaStateDepthIds.ids(2, 2) = 22;
  gSeaStateCountTable.at(1, 2) = 5;  // load cases through sea state 1
  ASSERT_EQ(depth(1), 0);
  EXPECT_FALSE(std::filesystem::exists(file()));
  gSeaStateTable.SEAST(2, 5) = 1.5f;  // a second pass moved the start of sea state 2 at depth 2
  ASSERT_EQ(depth(2), 0);
  EXPECT_FALSE(std::filesystem::exists(file()));
  gSeaStateTable.SEAST(2, 5) = 0.5f;  // the next set-up restores it; the file keeps what depth 2 used
  int status = 0;
  DEPTH = 55.0f;
  ORVINP_END(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(DEPTH, 55.0f);  // each depth in turn for its cards, then the run's own again
  const std::vector<ReadCard> cards = readCards(file(), 1);
  ASSERT_EQ(cards.size(), 8u);
  EXPECT_EQ(cards[0].values[0], 1.0f);
  EXPECT_EQ(cards[1].values[8], 30.0f);
  EXPECT_EQ(cards[3].values, join({1, 0, 1}, range(101, 5)));
  EXPECT_EQ(cards[4].values[0], 2.0f);
  EXPECT_EQ(cards[5].values[8], 40.0f);
  EXPECT_EQ(cards[6].values, join({2, 0, 1}, range(1.5f, 5)));
  EXPECT_EQ(cards[7].values, join({2, 0, 1}, range(106, 5)));
  const std::vector<std::string> l = listing();
  // Identifications 11 and 22 while the depths run, 1 and 2 at the end.
  int printed = 0;
  for (const std::string& line : l) printed += line.rfind(" :    2  /   ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(printed, 2);
  bool depthId = false;
  for (const std::string& line : l) depthId = depthId || line.rfind(" :    2  /   22  :", 0) == 0;
  EXPECT_TRUE(depthId);
}

// No load type or no initial load-case number: no file. A prefix in a
// missing folder: -2 with the open lines. A file that cannot take its
// cards (a full disk): the run is told.
TEST_F(AdminFile, NoFileAndFailures) {
  gRunControlBlock.LONO = 0;
  EXPECT_EQ(depth(1), 0);
  EXPECT_FALSE(std::filesystem::exists(file()));

  gRunControlBlock.LONO = 101;
  gRunControlBlock.loadPrefix = "missing/JOB";
  EXPECT_EQ(depth(1), -2);
  std::vector<std::string> l = listing();
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(l[l.size() - 4], " *** ERROR OPENING ADM.DATA FILE :");
  EXPECT_EQ(l[l.size() - 3], " UNIT =    4   IOSTAT = " + l[l.size() - 3].substr(24));
  EXPECT_EQ(l[l.size() - 2], " *** ERROR RETURN FROM ORVINP");
  EXPECT_EQ(l[l.size() - 1], " ERROR FLAG =    -2");

  ASSERT_EQ(rio::open(kListing, {.file = dir.file("listing.txt"), .status = "REPLACE"}), 0);
  gRunControlBlock.loadPrefix = "JOB";
  std::filesystem::create_symlink("/dev/full", file());
  const int status = depth(2);  // appended to the full device
  EXPECT_TRUE(status == -3 || status == -4) << status;
  l = listing();
  EXPECT_EQ(l[l.size() - 2], " *** ERROR RETURN FROM ORVINP");
}

// The frequency domain lists each heading's frequencies in Hz and one load
// case per frequency; the time domain gives its times and load cases as
// ranges.
TEST_F(AdminFile, FrequencyAndTimeDomainCards) {
  gCardCountBlock.nDPTH = 1;
  gWindTable.WindInUseFlag = 0;
  gRunControlBlock.LOADFS = 2;
  gSeaStateTable.NSEAST = 1;
  gFrequencySeaStates.SEASTF(1, 8) = 30.0f;
  gWaveFrequencyLists.WAVFRQ(1) = 2.0f;
  gWaveFrequencyLists.WAVFRQ(4) = 6.2831855f;   // 1 Hz
  gWaveFrequencyLists.WAVFRQ(5) = 3.14159274f;  // 0.5 Hz
  ASSERT_EQ(depth(1), 0);
  std::vector<ReadCard> cards = readCards(file(), 2);
  ASSERT_EQ(cards.size(), 4u);
  EXPECT_EQ(cards[0].values[2], 7.0f);
  EXPECT_EQ(cards[1].values, (std::vector<float>{1, 0, 1, 7, 1, 30, 0, 0, 30, 2, -1}));
  EXPECT_EQ(cards[2].name, "FRLO");
  ASSERT_EQ(cards[2].values.size(), 5u);
  EXPECT_FLOAT_EQ(cards[2].values[3], 1.0f);
  EXPECT_FLOAT_EQ(cards[2].values[4], 0.5f);
  EXPECT_EQ(cards[3].values, (std::vector<float>{1, 0, 1, 101, 102}));

  gRunControlBlock.LOADFS = 3;
  reset_block(gAdminFileState);
  const float sts[7] = {15, 20, 6.5f, 9, 0, 400, 0.25f};  // direction, start, Hs, period, -, steps, step
  for (int i = 1; i <= 7; ++i) gSEASTS.at(i) = sts[i - 1];
  ASSERT_EQ(depth(1), 0);
  cards = readCards(file(), 3);
  ASSERT_EQ(cards.size(), 4u);
  EXPECT_EQ(cards[1].values, (std::vector<float>{1, 0, 1, 7, 1, 15, 6.5f, 9, 30, 3, -1}));
  EXPECT_EQ(cards[2].values, (std::vector<float>{1, 0, 2, 20, 0.25f, 119.75f}));
  EXPECT_EQ(cards[3].values, (std::vector<float>{1, 0, 2, 101, 1, 500}));
  const std::vector<std::string> l = listing();
  bool range = false;
  for (const std::string& line : l)
    range = range || line == std::string(69, ' ') + " FROM       20.000     STEP        0.250     TO      119.750";
  EXPECT_TRUE(range);
}

// A whole run on a model file of one vertical pipe: the administrative data file names
// exactly the load cases that the load interface file carries, and the
// listing's table shows the same numbers.
TEST(AdminFileRun, LoadCasesAgreeWithTheLoadFile) {
  TempDir dir;
  std::filesystem::copy_file(std::string(HALDU_TEST_DATA) + "/loads/cylinder_model.fem", dir.file("CYLT1.FEM"));
  writeFile(dir.path() / "HALDU.INP",
            "HALDU\n"
            "MODE              0.        1.        1.\n"
            "FMOD      CYL\n"
            "FWAV      JOB                                     FORMATTED\n"
            "LONO             21.\n"
            "HYDR\n"
            "COEF            -10.      100.       0.7        0.        2.\n"
            "LOAD\n"
            "DPTH             30.\n"
            "SEA     1.   0.   5.        8.        0.        0.       60.       -6.        0.\n"
            "SEA     1.   0.   3.        6.        0.        0.       90.       -4.       90.\n"
            "END\n");
  const RunResult r = runProgram(dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_TRUE(std::filesystem::exists(dir.file("JOBS1.FEM"))) << readFile(dir.path() / "HALDU.LIS");
  const std::vector<ReadCard> cards = readCards(dir.file("JOBS1.FEM"), 1);
  std::set<int> admin;
  for (const ReadCard& c : cards)
    if (c.name == "LCOM")
      for (size_t i = 3; i < c.values.size(); ++i) admin.insert(static_cast<int>(c.values[i]));
  EXPECT_EQ(admin, (std::set<int>{21, 22, 23, 24, 25, 26, 27, 28, 29, 30}));

  // Load cases of the load file's member and node loads.
  std::set<int> loads;
  const std::string loadFile = dir.file("JOBL1.FEM");
  rio::OpenSpec openAs;
  openAs.file = loadFile;
  openAs.status = "OLD";
  constexpr int unit = 71;
  ASSERT_EQ(rio::open(unit, openAs), 0);
  for (int guard = 0; guard < 100000; ++guard) {
    Text<8> name;
    float values[64] = {};
    char text[4 * 72];
    int n = 0, linesRead = 0, iostat = 0;
    bool end = false, complete = true;
    REDREC(unit, 1, name, values, 64, n, text, 72, 4, end, complete, linesRead, iostat);
    if (iostat != 0 || end) break;
    const std::string_view nm = rtrim(name.view());
    if ((nm == "BELOAD1" || nm == "BNLOAD") && n >= 1) loads.insert(static_cast<int>(values[0]));
  }
  rio::close(unit);
  EXPECT_EQ(loads, admin);
}

}  // namespace
