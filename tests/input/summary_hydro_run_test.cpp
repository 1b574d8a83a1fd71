// A data-check run of the built program on a deck with every kind of
// hydrodynamic card: the hydrodynamic summary lists all its sections in
// order and finds no error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Runs the built program in a temporary directory of its own, so the checks see the listing file
// as written to disk. The headings are checked for their order first; the summary's text is then
// cut out and searched for errors and for sample lines.
TEST(HydroSummaryRun, DataCheckListsEverySectionOfTheHydrodynamicData) {
  haldutest::TempDir dir;
  fs::copy_file(std::string(HALDU_TEST_DATA) + "/input/hydro_summary.inp", dir.path() / "HALDU.INP");
  const haldutest::RunResult run = haldutest::runProgram(dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string listing = haldutest::readFile(dir.path() / "HALDU.LIS");

  // The order of this vector is the order the sections must have in the listing.
  const std::vector<std::string> headings = {
      " HYDRODYNAMIC COEFFICIENTS:\n",
      " DEFINITION OF SPECIAL API MEMBERS:\n",
      " MARINE GROWTH:\n",
      " MARINE GROWTH BY MEMBERS:\n",
      " WAVE-DIRECTION DEPENDENT COEFFICIENTS:\n",
      " MEMBERS WITH SPECIAL HYDRODYNAMIC PROPERTIES:\n",
      " MEMBERS WITH USER DEFINED BUOYANCY AREAS :\n",
      " MEMBERS WITH DIRECTIONAL HYDRODYNAMIC COEFFICIENTS:\n",
      " PRIORITY OF SPECIFIED HYDRODYNAMIC COEFFICIENTS (1 IS HIGHEST):\n",
      " TRANSFER OF ADDED MASS AND/OR DAMPING FOR DYNAMIC STRUCTURAL ANALYSIS :\n",
      " AIR DRAG COEFFICIENTS:\n",
      " WAVE KINEMATICS ADJUSTMENT FACTOR:\n",
  };
  size_t at = 0;
  for (const std::string& h : headings) {
    // Each search starts where the previous heading was found, so a section printed too early is
    // not found and the test stops there.
    const size_t found = listing.find(h, at);
    ASSERT_NE(found, std::string::npos) << h << listing;
    at = found;
  }
  // This text is also the tail of the heading for members with directional coefficients; searching
  // from the start of the listing gives the earlier one.
  const size_t first = listing.find(headings.front());
  // If KINSCA= is missing, the inner search gives npos, the outer one then finds nothing either,
  // and the assertion below catches both cases.
  const size_t last = listing.find('\n', listing.find("KINSCA=", at));  // the factor's line ends the summary
  ASSERT_NE(last, std::string::npos);
  const std::string hydro = listing.substr(first, last + 1 - first);
  // Only the cut-out part is searched, so an error line elsewhere in the listing would not fail
  // here.
  EXPECT_EQ(hydro.find("*** ERROR"), std::string::npos) << hydro;

  // The wake line carries the single byte 0x92 of the right quotation mark.
  for (const char* line : {
           "    COEFFICIENTS FOR MEMBERS WITHIN 20. DEGREES OF THE WAVEKINEMATIC\x92S ORBITAL PLAN ARE ADJUSTED FOR "
           "WAKE ENCOUNTER EFFECTS.\n",
           "     0.0500    1.00E+06   1.050\n",
           "         3         1      1.20      1.20      1.20      2.10      2.10      2.10     90.00         2     "
           "90.00\n",
           "        2                               0          1          1.200  0.800  0.000  1.800  0.000    1\n",
           "    INDIVIDUAL                   SPEC               1       YES\n",
           "    CALCULATED ADDED MASS AND DAMPING DETERMINED BASED ON ACTUAL MGRW DEFINITION.\n",
           "      1.00E+06   0.800           0.700\n",
           "    THE WAVE KINEMATICS FACTOR HAS BEEN SPECIFIED TO KINSCA=      0.9500\n",
       }) {
    // The newline in each sample ties it to the end of a line; the order of the samples is not
    // checked.
    EXPECT_NE(hydro.find(line), std::string::npos) << line;
  }
}

}  // namespace
