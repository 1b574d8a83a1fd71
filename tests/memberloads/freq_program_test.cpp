// The whole program on a frequency-domain deck: one vertical cylinder
// (D 1 m, CM 2, CD 0) from the sea bed through the surface in 30 m of
// water, one sea state of heading 0 and the period 8 s, moments about the
// cylinder's foot.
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

}  // namespace
