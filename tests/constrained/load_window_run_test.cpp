// The whole program on a pile in a sea simulated by linear superposition
// (tests/data/constrained/pile_superposition.inp): the same sea gives the
// same loads and surface at the same time, wherever the load window starts,
// however long it is and whatever its step, with and without Wheeler
// stretching and with a constrained crest. A window past the series' end and
// a series file that cannot be opened are named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// The deck with the LOASIM card replaced and the given cards put before END.
std::string deck(const std::string& loasim, const std::string& seasim = "", const std::string& extra = "") {
  std::string d = haldutest::readFile(std::string(HALDU_TEST_DATA) + "/constrained/pile_superposition.inp");
  auto replace = [&](const std::string& name, const std::string& line) {
    const std::size_t at = d.find("\n" + name) + 1;
    d.replace(at, d.find('\n', at) - at, line);
  };
  replace("LOASIM", loasim);
  if (!seasim.empty()) replace("SEASIM", seasim);
  d.insert(d.find("END\n"), extra);
  return d;
}

// A LOASIM card: start, length, step; series files of the totals and the
// surface; Wheeler stretching when asked.
std::string loasim(const char* start, const char* length, const char* step, bool wheeler = false) {
  char line[96];
  std::snprintf(line, sizeof line, "LOASIM    %10s%10s%10s        0.        0.        3.        0.%s", start, length,
                step, wheeler ? "        1." : "");
  return line;
}

const std::string kFiveDirections =
    "SEASIM  0.        0.        1.        5.        0.      256.     1234.        1.       0.5";
const std::string kShares = "ERG              0.1       0.2       0.4       0.2       0.1\n";
// NewWave crest of 8 m at the origin at 128 s.
const std::string kCrest = "WAVC    1.      128.        8.       12.        0.        0.             8.   1.\n";

// The values of a series file: the count on line 4, then fields of 10.
std::vector<double> series_file(const std::string& text) {
  const std::vector<std::string> ls = haldutest::lines(text);
  std::vector<double> v;
  if (ls.size() < 4) return v;
  const std::size_t n = static_cast<std::size_t>(std::atoi(ls[3].c_str()));
  for (std::size_t i = 4; i < ls.size() && v.size() < n; ++i)
    for (std::size_t c = 0; c + 10 <= ls[i].size() && v.size() < n; c += 10) v.push_back(std::atof(ls[i].substr(c, 10).c_str()));
  return v;
}

struct Outputs {
  std::vector<double> fx, surface;  // total force in x (S1031) and surface at the origin (S1030)
};

Outputs run(const std::string& input) {
  haldutest::TempDir dir;
  haldutest::writeFile(dir.path() / "HALDU.INP", input);
  const haldutest::RunResult r = haldutest::runProgram(dir.path());
  const std::string listing = haldutest::readFile(dir.path() / "HALDU.LIS");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(listing.find(" P R O G R A M   N O R M A L   E N D"), std::string::npos) << listing;
  return {series_file(haldutest::readFile(dir.path() / "S1031.SER")),
          series_file(haldutest::readFile(dir.path() / "S1030.SER"))};
}

double largest(const std::vector<double>& v) {
  double m = 0.0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

// b(i) = a(i + offset) for every value of b, within the last printed digit
// (the transform plans are measured afresh in every run, which may move the
// rounding of a value).
void expect_same(const std::vector<double>& a, const std::vector<double>& b, std::size_t offset, const char* what) {
  ASSERT_LE(offset + b.size(), a.size()) << what;
  const double tolerance = 1e-3 * largest(a);
  for (std::size_t i = 0; i < b.size(); ++i) ASSERT_NEAR(b[i], a[i + offset], tolerance) << what << " step " << i + 1;
}

// A window starting after 0 (wholly or partly after the reference's step
// count), one given without length and step (the whole simulation), with
// one and with five directions under Wheeler stretching.
TEST(LoadWindowRun, LateWindowsGiveTheSameSeriesAtTheSameTimes) {
  struct Case {
    const char* name;
    std::string reference, window;
    std::size_t offset, steps;  // first step of the window in the reference, and its steps
  };
  const Case cases[] = {
      {"150 s on", deck(loasim("0.", "250.", "0.5")), deck(loasim("150.", "100.", "0.5")), 300, 200},
      {"50 s on", deck(loasim("0.", "250.", "0.5")), deck(loasim("50.", "100.", "0.5")), 100, 200},
      {"whole simulation", deck(loasim("0.", "250.", "0.5")), deck(loasim("0.", "", "")), 0, 512},
      {"five directions, Wheeler", deck(loasim("0.", "250.", "0.5", true), kFiveDirections, kShares),
       deck(loasim("150.", "100.", "0.5", true), kFiveDirections, kShares), 300, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outputs reference = run(c.reference), window = run(c.window);
    ASSERT_EQ(reference.fx.size(), 500u);
    ASSERT_EQ(window.fx.size(), c.steps);
    ASSERT_EQ(window.surface.size(), c.steps);
    EXPECT_GT(largest(window.fx), 0.2 * largest(reference.fx));
    const std::size_t common = std::min(c.steps, reference.fx.size() - c.offset);
    expect_same(reference.fx, {window.fx.begin(), window.fx.begin() + static_cast<std::ptrdiff_t>(common)}, c.offset,
                "FX");
    expect_same(reference.surface,
                {window.surface.begin(), window.surface.begin() + static_cast<std::ptrdiff_t>(common)}, c.offset,
                "surface");
  }
}

// Load steps of a quarter of the series step: the last step (249.75 s)
// lies between the last two grid rows of the window, and a window 1 s
// longer must give it the same loads.
TEST(LoadWindowRun, TheLastStepBetweenGridRowsHasItsLoads) {
  const Outputs window = run(deck(loasim("0.", "250.", "0.25"))), longer = run(deck(loasim("0.", "251.", "0.25")));
  ASSERT_EQ(window.fx.size(), 1000u);
  ASSERT_EQ(longer.fx.size(), 1004u);
  expect_same(longer.fx, window.fx, 0, "FX");
}

// A NewWave crest at 128 s with load steps of 0.25 s: steps on the grid
// rows carry the loads of the 0.5 s run, and around the crest every step
// between two rows stays near the mean of its neighbours' loads (the
// kinematics at the surface cut carry the crest in both rows they are
// interpolated from; with the crest in one row only, the load at 127.25 s
// fell to a third of its neighbours').
TEST(LoadWindowRun, ConstrainedCrestBetweenGridRows) {
  const Outputs half = run(deck(loasim("0.", "250.", "0.5"), "", kCrest));
  const Outputs quarter = run(deck(loasim("0.", "250.", "0.25"), "", kCrest));
  ASSERT_EQ(half.fx.size(), 500u);
  ASSERT_EQ(quarter.fx.size(), 1000u);
  std::vector<double> onGrid;
  for (std::size_t i = 0; i < quarter.fx.size(); i += 2) onGrid.push_back(quarter.fx[i]);
  expect_same(half.fx, onGrid, 0, "FX on the grid rows");
  const double most = largest(quarter.fx);
  for (std::size_t i = 497; i <= 527; i += 2)  // 124.25 .. 131.75 s
    EXPECT_NEAR(quarter.fx[i], 0.5 * (quarter.fx[i - 1] + quarter.fx[i + 1]), 0.1 * most)
        << "t=" << 0.25 * static_cast<double>(i);
}

// A window whose last step lies at the series' end (256 s): the step is
// refused with the series' range, the end it does not reach and its last
// step, and the run ends with the abort.
TEST(LoadWindowRun, WindowPastTheSeriesEndNamesItsLastStep) {
  haldutest::TempDir dir;
  haldutest::writeFile(dir.path() / "HALDU.INP", deck(loasim("0.5", "256.", "0.5")));
  const haldutest::RunResult r = haldutest::runProgram(dir.path());
  EXPECT_EQ(r.exitCode, 2) << r.err;
  const std::string listing = haldutest::readFile(dir.path() / "HALDU.LIS");
  EXPECT_NE(listing.find("\n *** TIME OUTSIDE THE SERIES, TIME=  2.560000E+02 SERIES FROM  0.000000E+00 TO  "
                         "2.560000E+02\n"
                         "     THE SERIES HOLDS TIMES BELOW  2.560000E+02 ONLY; ITS LAST STEP IS AT  2.555000E+02\n"),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find(" P R O G R A M   A B O R T"), std::string::npos);
}

// A series file that cannot be made new (its older version cannot be moved
// to ".bak", a folder of that name): the listing keeps its line, the file is
// named with the status text and the failed move on standard error and at
// the end of the listing, and the run ends with exit status 1.
TEST(LoadWindowRun, SeriesFileThatCannotBeOpenedEndsWithOne) {
  haldutest::TempDir dir;
  haldutest::writeFile(dir.path() / "HALDU.INP", deck(loasim("0.", "250.", "0.5")));
  haldutest::writeFile(dir.path() / "S1030.SER", "older\n");
  std::filesystem::create_directories(dir.path() / "S1030.SER.bak" / "kept");
  const haldutest::RunResult r = haldutest::runProgram(dir.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err,
            "Error\nError opening S1030.SER\n   601:FILE ALREADY EXISTS\n"
            "Cannot rename S1030.SER to S1030.SER.bak: Is a directory\n");
  const std::string listing = haldutest::readFile(dir.path() / "HALDU.LIS");
  EXPECT_NE(listing.find("\n *** SERIES FILE COULD NOT BE OPENED: S1030.SER   601\n"), std::string::npos) << listing;
  const std::string end =
      "\n *** ERROR OPENING FILE S1030.SER\n        601:FILE ALREADY EXISTS\n"
      "     Cannot rename S1030.SER to S1030.SER.bak: Is a directory\n";
  ASSERT_GE(listing.size(), end.size());
  EXPECT_EQ(listing.substr(listing.size() - end.size()), end) << listing;
  EXPECT_EQ(haldutest::readFile(dir.path() / "S1030.SER"), "older\n");
}

}  // namespace
