// Whole runs of an inclined pile with marine growth, special option 6 and
// growth buoyancy by pressure integration: the check mode of the growth
// buoyancy follows the first print switch of the first DBUG row, never its
// trace level, and says so in the listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using namespace haldutest;

struct Listing {
  int exitCode = -1;
  std::vector<std::string> listing;
};

// The fixture with the DBUG card given before its geometry.
Listing run(const std::string& dbug) {
  std::string deck = readFile(std::string(HALDU_TEST_DATA) + "/memberloads/inclined_pile_growth.inp");
  const size_t at = deck.find("\nGEOM\n");
  EXPECT_NE(at, std::string::npos);
  deck.insert(at + 1, dbug + "\n");
  TempDir dir;
  writeFile(dir.path() / "HALDU.INP", deck);
  Listing r;
  r.exitCode = runProgram(dir.path(), {}, 120).exitCode;
  r.listing = lines(readFile(dir.path() / "HALDU.LIS"));
  return r;
}

// The load line of step q of sea state 1 in the total load summary.
std::string stepLine(const std::vector<std::string>& l, int q) {
  const auto it = std::find(l.begin(), l.end(), "    SEASTATE NO    1");
  if (it == l.end() || l.end() - it <= 4 + q) return "<no step " + std::to_string(q) + ">";
  return *(it + 4 + q);
}

long notes(const std::vector<std::string>& l) {
  const auto noted = [](const std::string& s) { return s.find("CHECK MODE") != std::string::npos; };
  return std::count_if(l.begin(), l.end(), noted);
}

TEST(GrowthCheckModeRun, SelectedByThePrintSwitchNotTheTraceLevel) {
  const Listing plain = run("DBUG              1.        1.");
  const Listing trace = run("DBUG              1.     5556.");
  const Listing check = run("DBUG              1.        1.     5556.");
  for (const Listing* r : {&plain, &trace, &check}) {
    ASSERT_EQ(r->exitCode, 0);
    ASSERT_NE(std::find(r->listing.begin(), r->listing.end(), " P R O G R A M   N O R M A L   E N D "),
              r->listing.end());
  }
  // A trace level of 5556 changes no load; the print switch 5556 tilts the
  // growth buoyancy by the surface slopes (OPT(6) = 1) and says so once.
  for (int q = 1; q <= 4; ++q) EXPECT_EQ(stepLine(trace.listing, q), stepLine(plain.listing, q)) << q;
  EXPECT_NE(stepLine(check.listing, 2), stepLine(plain.listing, 2));
  EXPECT_EQ(notes(plain.listing), 0);
  EXPECT_EQ(notes(trace.listing), 0);
  EXPECT_EQ(notes(check.listing), 1);
  EXPECT_NE(std::find(check.listing.begin(), check.listing.end(),
                      " *** NOTE: GROWTH BUOYANCY IN CHECK MODE (DBUG): FORCES TILTED BY SURFACE SLOPES"),
            check.listing.end());
}

}  // namespace
