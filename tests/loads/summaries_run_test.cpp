// A whole deterministic run of one vertical cylinder in a linear wave: the
// summaries in the listing and TRF.out against linear wave theory and
// Archimedes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using namespace haldutest;

// The number after the first "=" of the first line that starts with label.
double valueAfter(const std::vector<std::string>& l, const std::string& label) {
  for (const std::string& line : l)
    if (line.rfind(label, 0) == 0) return std::stod(line.substr(line.find('=') + 1));
  ADD_FAILURE() << "no line " << label;
  return 0.0;
}

// The six loads of step q of the first sea state in the total load summary.
std::vector<double> stepLoads(const std::vector<std::string>& l, int q) {
  size_t i = 0;
  while (i < l.size() && l[i] != "    SEASTATE NO    1") ++i;
  std::vector<double> v;
  if (i + 4 + static_cast<size_t>(q) >= l.size()) return v;
  std::istringstream in(l[i + 4 + static_cast<size_t>(q)]);
  int step = 0;
  double phase = 0.0, x = 0.0;
  in >> step >> phase;
  EXPECT_EQ(step, q);
  while (in >> x) v.push_back(x);
  return v;
}

TEST(SummariesRun, VerticalCylinderInALinearWave) {
  TempDir dir;
  writeFile(dir.path() / "HALDU.INP", readFile(std::string(HALDU_TEST_DATA) + "/loads/cylinder_cards.inp"));
  const RunResult r = runProgram(dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> l = lines(readFile(dir.path() / "HALDU.LIS"));
  ASSERT_NE(std::find(l.begin(), l.end(), " P R O G R A M   N O R M A L   E N D "), l.end());

  // Linear wave theory, inertia only, at the phase where the surface
  // crosses still water (e.g. Sarpkaya & Isaacson, Mechanics of Wave Forces
  // on Offshore Structures, 1981, ch. 5): base shear rho CM (pi D^2/4) g
  // (H/2) tanh(kd) = 7591.5 N and moment about the sea bed
  // rho CM (pi D^2/4) (omega^2 H/2) / (k^2 sinh kd) (kd sinh kd - cosh kd + 1)
  // = 1.40289e5 N m for d 30 m, H 1 m, T 8 s, D 1 m, CM 2.
  const double shear = 7591.5, moment = 1.40289e5;
  for (const int q : {2, 4}) {
    const std::vector<double> v = stepLoads(l, q);
    ASSERT_EQ(v.size(), 6u) << q;
    EXPECT_NEAR(std::fabs(v[0]), shear, 0.005 * shear) << q;
    EXPECT_NEAR(std::fabs(v[4]), moment, 0.005 * moment) << q;
  }
  // Steps 2 and 4 tie in magnitude: the first one's phase is reported.
  EXPECT_NEAR(valueAfter(l, "       MAXIMUM BASE SHEAR         ="), shear, 0.005 * shear);
  bool firstPhase = false;
  for (const std::string& line : l)
    firstPhase = firstPhase || (line.rfind("       MAXIMUM BASE SHEAR ", 0) == 0 && line.ends_with("AT PHASE =   90.0"));
  EXPECT_TRUE(firstPhase);

  // Archimedes: the non-flooded pipe displaces pi D^2/4 times its 30 m
  // below still water, centred at half the depth.
  const double volume = std::numbers::pi / 4.0 * 30.0;
  EXPECT_NEAR(valueAfter(l, "   TOTAL BUOYANCY                         ="), 1025.0 * 9.81 * volume,
              1e-3 * 1025.0 * 9.81 * volume);
  for (size_t i = 0; i + 2 < l.size(); ++i) {
    if (l[i] == "   CENTRE OF BUOYANCY (NOT INCLUDING MARINE GROWTH) :") {
      EXPECT_EQ(l[i + 2], "   X= 0.0000E+00   Y= 0.0000E+00   Z= 1.5000E+01");
    }
  }
  const std::vector<std::string> trf = lines(readFile(dir.path() / "TRF.out"));
  // The base-shear range per metre of wave height: twice the amplitude.
  ASSERT_GE(trf.size(), 10u);
  EXPECT_EQ(trf[9].substr(0, 12), "[deg]      1");
  EXPECT_NEAR(std::stod(trf[9].substr(58, 12)), 2.0 * shear, 0.01 * shear);
}

}  // namespace

namespace {

using namespace haldutest;

// A coordinate far outside the structure makes a member's loads NaN or its
// surface profile span more wave lengths than exist: the run fails with a
// line naming the member and the load case, and no NaN or infinity reaches
// the listing's numbers, TRF.out or the load interface file.
TEST(SummariesRun, NonFiniteLoadsFailTheRunNamingTheMember) {
  struct Case {
    const char* name;
    const char* deck;                 // example deck
    std::string from, to;             // card or record changed
    const char* line;                 // the error line
  };
  const Case cases[] = {
      {"card node at z = 1E30", "jacket.inp", "NODE             13.      -10.      -10.       10.",
       "NODE             13.      -10.      -10.      1E30",
       " *** ERROR: LOADS OF MEMBER       3 IN LOAD CASE         1 ARE NOT FINITE (NaN OR INFINITY)"},
      {"card node at x = -1E31 above the water", "jacket.inp", "NODE             13.      -10.      -10.       10.",
       "NODE             13.     -1E31      -10.       10.",
       " *** ERROR: THE SURFACE PROFILE OF MEMBER       3 IN LOAD CASE         1 SPANS MORE THAN 100000 WAVE LENGTHS"},
      {"model node at x = -1E30", "jacket_model.inp",
       "GCOORD    1.00000000E+00 -1.00000000E+01 -1.00000000E+01  0.00000000E+00",
       "GCOORD    1.00000000E+00 -1.00000000E+30 -1.00000000E+01  0.00000000E+00",
       " *** ERROR: THE SURFACE PROFILE OF MEMBER     101 IN LOAD CASE         1 SPANS MORE THAN 100000 WAVE LENGTHS"},
  };
  const std::string examples = std::string(HALDU_TEST_DATA) + "/../../examples/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string deck = readFile(examples + c.deck);
    std::string model = readFile(examples + "JACKET.FEM");
    std::string& changed = deck.find(c.from) != std::string::npos ? deck : model;
    const size_t at = changed.find(c.from);
    ASSERT_NE(at, std::string::npos);
    changed.replace(at, c.from.size(), c.to);
    writeFile(dir.path() / "HALDU.INP", deck);
    writeFile(dir.path() / "JACKETT1.FEM", model);
    const RunResult r = runProgram(dir.path());
    EXPECT_EQ(r.exitCode, 2) << r.err;
    const std::string l = readFile(dir.path() / "HALDU.LIS");
    EXPECT_NE(l.find(c.line), std::string::npos) << l;
    EXPECT_NE(l.find(" P R O G R A M   A B O R T"), std::string::npos);
    auto count = [](const std::string& text, const std::string& part) {
      size_t n = 0;
      for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count(l, "NaN"), count(l, "(NaN OR INFINITY)"));
    EXPECT_EQ(count(l, "Inf"), 0u);
    for (const char* file : {"TRF.out", "JACKETL1.FEM"}) {
      if (!std::filesystem::exists(dir.path() / file)) continue;
      const std::string text = readFile(dir.path() / file);
      EXPECT_EQ(count(text, "NaN") + count(text, "Inf"), 0u) << file;
    }
  }
}

}  // namespace

namespace {

using namespace haldutest;

std::string exampleDeck(const std::string& name) {
  return readFile(std::string(HALDU_TEST_DATA) + "/../../examples/" + name);
}

std::string withLine(std::string deck, const std::string& from, const std::string& to) {
  const size_t at = deck.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) deck.replace(at, from.size(), to);
  return deck;
}

size_t occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

// A drag coefficient of 1E15: every step total is finite (LX 1.7E+21), but
// the single-precision square of the base shear overflowed, and the listing
// and TRF.out showed Infinity and NaN after a normal end. The magnitudes are
// the step's own: the maximum base shear of each sea state is the largest
// sqrt(LX^2 + LY^2) of its steps.
TEST(SummariesRun, HugeDragGivesFiniteSummaries) {
  TempDir dir;
  writeFile(dir.path() / "HALDU.INP",
            withLine(exampleDeck("jacket.inp"), "COEF              0.       40.      1.05        0.       1.2",
                     "COEF              0.       40.     1.E15        0.       1.2"));
  const RunResult r = runProgram(dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string text = readFile(dir.path() / "HALDU.LIS");
  const std::string trf = readFile(dir.path() / "TRF.out");
  for (const std::string* t : {&text, &trf}) {
    EXPECT_EQ(occurrences(*t, "Inf"), 0u);
    EXPECT_EQ(occurrences(*t, "NaN"), 0u);
  }
  const std::vector<std::string> l = lines(text);
  ASSERT_NE(std::find(l.begin(), l.end(), " P R O G R A M   N O R M A L   E N D "), l.end());
  int checked = 0;
  for (size_t i = 0; i < l.size(); ++i) {
    if (l[i].rfind("    SEASTATE NO ", 0) != 0 || l[i].size() != 20) continue;
    // The step lines up to the maximum (a page break may come between).
    double largest = 0.0;
    size_t j = i + 1;
    for (; j < l.size() && l[j].rfind("       MAXIMUM BASE SHEAR ", 0) != 0; ++j) {
      std::istringstream in(l[j]);
      int q = 0;
      double phase = 0.0, lx = 0.0, ly = 0.0;
      if (in >> q >> phase >> lx >> ly) largest = std::max(largest, std::hypot(lx, ly));
    }
    ASSERT_LT(j, l.size());
    const double listed = std::stod(l[j].substr(35, 11));
    EXPECT_GT(largest, 1e20);
    EXPECT_NEAR(listed, largest, 1e-4 * largest) << l[i];
    ++checked;
  }
  EXPECT_EQ(checked, 4);  // two sea states at each of two depths
}

// A phase step of -1E30 degrees: its phases cannot be represented (the
// optimised program listed float noise, the sanitized one stopped on an
// integer overflow of the surface profile's wave-length index). The data
// check refuses it.
TEST(SummariesRun, PhaseStepBeyondRepresentationIsAnInputError) {
  TempDir dir;
  writeFile(dir.path() / "HALDU.INP",
            withLine(exampleDeck("jacket_model.inp"),
                     "SEA     1.   1.   6.       10.        0.        0.       30.      -12.        0.",
                     "SEA     1.   1.   6.       10.        0.        0.    -1.E30      -12.        0."));
  writeFile(dir.path() / "JACKETT1.FEM", exampleDeck("JACKET.FEM"));
  const RunResult r = runProgram(dir.path());
  EXPECT_NE(r.exitCode, -1) << r.err;
  const std::vector<std::string> l = lines(readFile(dir.path() / "HALDU.LIS"));
  auto at = [&l](const std::string& text) {
    const auto it = std::find_if(l.begin(), l.end(), [&](const std::string& s) { return s.rfind(text, 0) == 0; });
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
  };
  const int error = at("    *** ERROR: THE STEPS OF SEASTATE NO.   1 REACH PHASES BEYOND 2**24 DEGREES, "
                       "WHICH CANNOT BE REPRESENTED ***");
  EXPECT_GT(error, at(" DETERMINISTIC SEASTATES DEFINITION:"));
  EXPECT_GT(at(" I N P U T   E R R O R S   D E T E C T E D"), error);
  EXPECT_EQ(at(" P R O G R A M   N O R M A L   E N D"), -1);
  // One error: the second sea state's steps are ordinary.
  const auto beyond = [](const std::string& s) { return s.find("2**24") != std::string::npos; };
  EXPECT_EQ(std::count_if(l.begin(), l.end(), beyond), 1);
}

}  // namespace
