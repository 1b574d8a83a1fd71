// A model file that is empty, cut short or holds a field that is not a
// number: the model opening names the file and says where its reading
// stopped (the line and the columns of a bad field and what is wrong with
// it), and the run ends with the abort.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// A deck that reads the model file MISST1.FEM.
const std::string kDeckFile = std::string(HALDU_TEST_DATA) + "/model/miss_model.inp";

TEST(ModelFileStop, EmptyOrCutShortModelFileIsNamed) {
  const std::string whole = haldutest::readFile(std::string(HALDU_TEST_DATA) + "/model/JACKET.FEM");
  // The first 40 lines end inside the record of an element.
  size_t cut = 0;
  for (int k = 0; k < 40; ++k) cut = whole.find('\n', cut) + 1;
  ASSERT_NE(whole.substr(cut).find("IEND"), std::string::npos);
  // Line 22 with its second value (columns 25-40) replaced.
  size_t line22 = 0;
  for (int k = 0; k < 21; ++k) line22 = whole.find('\n', line22) + 1;
  ASSERT_EQ(whole.substr(line22, 40), "GCOORD    4.00000000E+00 -1.00000000E+01");
  auto withField = [&](const std::string& field) {
    std::string model = whole;
    model.replace(line22 + 24, 16, field);
    return model;
  };
  struct Case {
    const char* name;
    std::string model;
    std::string lines;
  };
  const Case cases[] = {
      {"empty", "", "       MODEL FILE MISST1.FEM IS EMPTY\n"},
      {"cut short", whole.substr(0, cut),
       "       MODEL FILE MISST1.FEM IS CUT SHORT: READING STOPPED AT ITS END,\n"
       "       AFTER LINE 40 (IN A GELMNT1 RECORD), WITHOUT AN IEND RECORD\n"},
      {"not a number", withField("-1.0000ZZ00E+01"),
       "       READING OF MODEL FILE MISST1.FEM FAILED AT LINE 22, COLUMNS 25-40:\n"
       "       -1.0000ZZ00E+01 IS NOT A NUMBER\n"},
      {"too large", withField(" 1.00000000E+39"),
       "       READING OF MODEL FILE MISST1.FEM FAILED AT LINE 22, COLUMNS 25-40:\n"
       "       1.00000000E+39 IS TOO LARGE FOR A SINGLE-PRECISION REAL\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    haldutest::TempDir dir;
    haldutest::writeFile(dir.path() / "HALDU.INP", haldutest::readFile(kDeckFile));
    haldutest::writeFile(dir.path() / "MISST1.FEM", c.model);
    const haldutest::RunResult r = haldutest::runProgram(dir.path());
    EXPECT_EQ(r.exitCode, 2) << r.err;
    const std::string listing = haldutest::readFile(dir.path() / "HALDU.LIS");
    const size_t at = listing.find(c.lines);
    ASSERT_NE(at, std::string::npos) << listing;
    EXPECT_LT(at, listing.find("       ERROR FROM OPENING QVD MODEL DATABASES\n"));
    EXPECT_NE(listing.find(" P R O G R A M   A B O R T"), std::string::npos);
    // The reader's own lines name the field too; no line speaks of the IEND.
    if (std::string(c.name) == "not a number" || std::string(c.name) == "too large") {
      EXPECT_NE(listing.find("\n     LINE 22, COLUMNS 25-40: "), std::string::npos) << listing;
      EXPECT_EQ(listing.find("IEND RECORD ENDS"), std::string::npos);
    }
  }
}

}  // namespace
