// The whole program on frequency-domain decks: one vertical cylinder
// (D 1 m, CM 2, CD 0) from the sea bed through the surface in 30 m of
// water, one sea state of heading 0 and the period 8 s, moments about the
// cylinder's foot; and short cylinders above still water.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

std::vector<double> numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> v;
  double x = 0;
  while (in >> x) v.push_back(x);
  return v;
}

// Per metre of wave amplitude (Dean and Dalrymple, Water Wave Mechanics,
// ch. 4, k 0.065413, tanh kd 0.96127): base shear rho g CM (pi D^2/4)
// tanh(kd) = 15183 N/m, overturning moment CM rho (pi D^2/4) omega^2
// (kd sinh kd - cosh kd + 1)/(k^2 sinh kd) = 2.8058E+05; the trapezoid over
// the 20 load segments gives 1.5195E+04 and 2.8066E+05. The harmonic force
// is imaginary (a quarter period after the crest) and the constant vertical
// force is the buoyancy rho g (pi D^2/4) 30 m = 2.3692E+05 N.
TEST(FrequencyDomainRun, CylinderTransferFunctions) {
  haldutest::TempDir dir;
  const std::string deck =
      haldutest::readFile(std::string(HALDU_TEST_DATA) + "/memberloads/freq_cylinder.inp");
  haldutest::writeFile(dir.path() / "HALDU.INP", deck);
  const haldutest::RunResult r = haldutest::runProgram(dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string listing = haldutest::readFile(dir.path() / "HALDU.LIS");
  EXPECT_EQ(listing.find("IS NOT BUILT"), std::string::npos) << listing;

  // The TRF.out line of the period: base-shear and moment magnitudes.
  bool found = false;
  for (const std::string& line : haldutest::lines(haldutest::readFile(dir.path() / "TRF.out"))) {
    const std::vector<double> v = numbers(line);
    if (v.size() != 10 || line.size() != 7 + 5 + 9 * 16) continue;
    found = true;
    EXPECT_EQ(v[0], 1) << line;           // sea card
    EXPECT_EQ(v[3], 8.0) << line;         // period
    EXPECT_EQ(v[4], 1.5195e4) << line;    // base-shear magnitude
    EXPECT_EQ(v[5], 2.8066e5) << line;    // moment magnitude
    EXPECT_EQ(v[9], 2.8066e5) << line;    // largest moment
  }
  EXPECT_TRUE(found);

  // The member print: harmonic FX imaginary, constant FZ the buoyancy.
  EXPECT_NE(listing.find("          HARMONIC FORCE:  X  0.0000E+00  1.5195E+04  Y"), std::string::npos) << listing;
  EXPECT_NE(listing.find("  Z  2.3692E+05\n"), std::string::npos);

  // A second run writes the same TRF.out byte for byte.
  haldutest::TempDir again;
  haldutest::writeFile(again.path() / "HALDU.INP", deck);
  ASSERT_EQ(haldutest::runProgram(again.path()).exitCode, 0);
  EXPECT_EQ(haldutest::readFile(again.path() / "TRF.out"), haldutest::readFile(dir.path() / "TRF.out"));
}

// Two short vertical cylinders (D 1 m, CM 2, CD 0) above still water in
// 30 m of water, the period 8 s, wave height 4 m: member 1 from 0.5 to
// 1.5 m, wholly below the 2 m amplitude, member 2 from 2.5 to 3.5 m. With
// harmonic linearisation member 1 is loaded with the still-water
// kinematics: per metre of amplitude, CM rho (pi D^2/4) omega^2 coth(kd)
// times 1 m = 1033.18 N (Dean and Dalrymple, Water Wave Mechanics, ch. 4,
// k 0.065413, tanh kd 0.96127), at the phase pi/2 - k x of x = 10 m:
// (628.66, 819.91). Member 2 gets nothing; with statistical linearisation
// (loads to still water only) neither member does.
TEST(FrequencyDomainRun, MembersBetweenStillWaterAndTheAmplitude) {
  const std::string harmonic =
      haldutest::readFile(std::string(HALDU_TEST_DATA) + "/memberloads/freq_splash_zone.inp");
  struct Case {
    std::string deck;
    bool member1Loaded;
  };
  std::string statistical = harmonic;
  statistical.replace(statistical.find("SEAFRQ  2."), 10, "SEAFRQ  1.");
  const std::string amp = "AMP               4.\n";
  statistical.replace(statistical.find(amp), amp.size(),
                      "SPECTR            6.        8.        0.        0.        0.        0.        1.\n");
  for (const Case& c : {Case{harmonic, true}, Case{statistical, false}}) {
    SCOPED_TRACE(c.member1Loaded ? "harmonic" : "statistical");
    haldutest::TempDir dir;
    haldutest::writeFile(dir.path() / "HALDU.INP", c.deck);
    const haldutest::RunResult r = haldutest::runProgram(dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string listing = haldutest::readFile(dir.path() / "HALDU.LIS");
    const bool loaded1 = listing.find("    MEMBER        NO       1  HEADING NO   1") != std::string::npos;
    const bool none1 = listing.find("    MEMBER        NO       1  RECEIVES NO   LOADS") != std::string::npos;
    EXPECT_EQ(loaded1, c.member1Loaded) << listing;
    EXPECT_EQ(none1, !c.member1Loaded) << listing;
    EXPECT_NE(listing.find("    MEMBER        NO       2  RECEIVES NO   LOADS"), std::string::npos) << listing;
    if (c.member1Loaded) {
      EXPECT_NE(listing.find("          HARMONIC FORCE:  X  6.2866E+02  8.1991E+02  Y"), std::string::npos)
          << listing;
    }
  }
}

}  // namespace
