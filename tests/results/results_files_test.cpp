// Reading data groups of a formatted interface file: counts, walks, text
// records by reference value and the statuses of the layer.
#include <gtest/gtest.h>

#include <string>

#include "platform/record_io.h"
#include "results/results_files.h"

namespace {

constexpr int kUnit = 45;

class ResultsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_results_state();
    rio::OpenSpec openSpec;
    const std::string path = std::string(HALDU_TEST_DATA) + "/interface/model_sets.fem";
    openSpec.file = path;
    openSpec.status = "OLD";
    openSpec.action = "READ";
    ASSERT_EQ(rio::open(kUnit, openSpec), 0);
  }
  void TearDown() override {
    rio::close(kUnit);
    reset_results_state();
  }
  static void choose() {
    int in = kUnit, out = 0, ierr = -1;
    SRES73(in, "FORMATTED", out, "DEFAULT", 0, ierr);
    ASSERT_EQ(ierr, 0);
  }
};

TEST_F(ResultsFiles, CountsAndWalksDataGroup) {
  choose();
  int nrec = -1, nref = 0, ierr = -1;
  int iref[3] = {-1, -1, -1};
  GNRC73("GSETMEMB", nrec, iref, nref, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nrec, 7);
  EXPECT_EQ(iref[0], 6);  // largest set number

  GNRC73("GELMNT1", nrec, iref, nref, ierr);
  EXPECT_EQ(ierr, 7309);
  EXPECT_EQ(nrec, 0);

  RWND73("GSETMEMB", 1, ierr);
  EXPECT_EQ(ierr, 0);
  Text<8> group("GSETMEMB");
  float record[8] = {};
  int nw = 0, room = 8;
  GREC73(group, nw, record, room, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nw, 8);
  EXPECT_EQ(record[7], 12.0f);
  for (int k = 2; k <= 7; ++k) {
    room = 8;
    GREC73(group, nw, record, room, ierr);
    EXPECT_EQ(ierr, 0);
  }
  EXPECT_EQ(nw, 6);  // the last record: set 6 with member 40
  EXPECT_EQ(record[5], 40.0f);
  GREC73(group, nw, record, room, ierr);
  EXPECT_EQ(ierr, 7303);
  GREC73(group, nw, record, room, ierr);  // the walk starts again
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(record[1], 1.0f);

  room = 6;  // less room than the second record's 8 words
  GREC73(group, nw, record, room, ierr);
  EXPECT_EQ(ierr, 7304);
  EXPECT_EQ(nw, 6);
}

TEST_F(ResultsFiles, TextRecordsByReference) {
  choose();
  Text<8> name("previous");
  char lines[2 * 40];
  int nnam = -1, nlin = -1, ierr = -1;
  const int two[1] = {2};
  GTXT73("TDSETNAM", two, 1, name, nnam, 2, lines, 40, nlin, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nnam, 1);
  EXPECT_EQ(name.str(), "  Braces");
  EXPECT_EQ(nlin, 1);
  EXPECT_EQ(std::string(lines, 40), padded("diagonal braces of the jacket", 40));

  // A record without a name line leaves the name field alone.
  name = "previous";
  const int five[1] = {5};
  GTXT73("TDSETNAM", five, 1, name, nnam, 2, lines, 40, nlin, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nnam, 0);
  EXPECT_EQ(name.str(), "previous");

  struct Case {
    const char* group;
    int ref, status;
  } const cases[] = {{"TDSETNAM", 7, 7305}, {"TDSETNAM", 0, 7305}, {"TDNODE", 1, 7309}};
  for (const Case& c : cases) {
    const int ref[1] = {c.ref};
    GTXT73(c.group, ref, 1, name, nnam, 2, lines, 40, nlin, ierr);
    EXPECT_EQ(ierr, c.status) << c.group << " " << c.ref;
    EXPECT_EQ(nlin, 0);
  }
}

TEST_F(ResultsFiles, SlotChoice) {
  int nrec = 0, nref = 0, ierr = 0;
  int iref[3];
  GNRC73("GSETMEMB", nrec, iref, nref, ierr);
  EXPECT_EQ(ierr, -7308);  // no input file chosen

  choose();
  int in = 0, out = -1;
  SRES73(in, "CURRENT", out, "CURRENT", 0, ierr);
  EXPECT_EQ(in, kUnit);

  in = 9;
  SRES73(in, "TEVLIN", out, "DEFAULT", 0, ierr);
  GNRC73("GSETMEMB", nrec, iref, nref, ierr);
  EXPECT_EQ(ierr, -7308);

  in = -9;  // released: no input file
  SRES73(in, "TEVLIN", out, "DEFAULT", 0, ierr);
  in = -1;
  SRES73(in, "CURRENT", out, "DEFAULT", 0, ierr);
  EXPECT_EQ(in, -1);  // a negative unit with a pseudo-kind defines and reports nothing
  in = 0;
  SRES73(in, "CURRENT", out, "DEFAULT", 0, ierr);
  EXPECT_EQ(in, 0);
}

}  // namespace
