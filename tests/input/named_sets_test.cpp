// Named sets of a small formatted model file loaded into the model store:
// membership, unknown sets, letter case, sets spread over records, and the
// read failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "input/named_sets.h"
#include "input/run_blocks.h"
#include "platform/record_io.h"
#include "results/results_files.h"
#include "support/model_store.h"
#include "support/test_support.h"

namespace {

using haldutest::TempDir;

constexpr int kUnit = 44;

std::string fixture(const std::string& name) { return std::string(HALDU_TEST_DATA) + "/interface/" + name; }

class NamedSets : public ::testing::Test {
 protected:
  // The storage set-up reads the run control block (a saved simulated sea
  // asks for its save file): start from the blocks of a fresh run.
  void SetUp() override {
    reset_run_blocks();
    ASSERT_EQ(haldutest::openModelStorage(), 0);
  }
  void TearDown() override { haldutest::closeModelStorage(); }
  // Copies the model file into the model store, which becomes the layer's
  // input file; the copy's status.
  static int use(const std::string& path) { return haldutest::loadModelStore(path, kUnit); }
  static int ask(std::string_view name, int member, int type = 2) {
    int result = -99;
    INSETM(name, member, type, result);
    return result;
  }
  // The working folder, for the storage's scratch files.
  TempDir work_;
  haldutest::ScopedWorkingDir cwd_{work_.path()};
};

TEST_F(NamedSets, AnswersOnModelFile) {
  use(fixture("model_sets.fem"));
  struct Case {
    const char* name;
    int member, type, want;
  } const cases[] = {
      {"LEGS", 11, 2, 1},       // first record of the set
      {"LEGS", 21, 2, 1},       // only in the second record of the set
      {"LEGS    ", 20, 2, 1},   // trailing blanks do not count
      {"LEGS", 30, 2, 0},       // member of another set
      {"legs", 11, 2, 2},       // letter case counts
      {"Braces", 31, 2, 1},     // stored name left-justified before comparing
      {"Braces", 99, 2, 0},     // the unnamed set after it holds 99 and must not take its name
      {"NODES", 10, 2, 2},      // a set of another type only
      {"NODES", 10, 1, 1},
      {"EMPTY", 10, 2, 0},      // a set without members is still a set
      {"LONGNAME", 40, 2, 1},
      {"LONGNAMEX", 40, 2, 2},  // more than the 8 stored characters never matches
      {"", 99, 2, 2},           // a blank name does not find the unnamed set
      {"NOSUCH", 10, 2, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(ask(c.name, c.member, c.type), c.want) << c.name << " " << c.member;
  // The query walks the data group again on every call.
  EXPECT_EQ(ask("LEGS", 12), 1);
}

TEST_F(NamedSets, FileWithoutMemberListsHasNoSets) {
  use(fixture("model_without_sets.fem"));
  EXPECT_EQ(ask("LEGS", 10), 2);
}

TEST_F(NamedSets, SetWithoutNameRecordIsReadError) {
  use(fixture("model_missing_name.fem"));
  // Set 7 has no name record; the member of set 1 is found before it is reached.
  EXPECT_EQ(ask("LEGS", 10), 1);
  EXPECT_EQ(ask("LEGS", 70), -1);
}

TEST_F(NamedSets, MemberListLongerThanBufferIsReadError) {
  TempDir dir;
  const std::string path = dir.file("long.fem");
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  // One record of 2004 values: 1999 members after the five leading words.
  const int n = 2004;
  for (int i = 1; i <= n; ++i) {
    const float v = i == 1 ? float(n) : i <= 3 ? 1.0f : i == 4 ? 2.0f : i == 5 ? 0.0f : float(i);
    if ((i - 1) % 4 == 0) std::fprintf(f, "%s", i == 1 ? "GSETMEMB" : "        ");
    std::fprintf(f, "% 16.8E", v);
    if (i % 4 == 0) std::fprintf(f, "\n");
  }
  std::fprintf(f, "TDSETNAM % 16.8E% 16.8E% 16.8E% 16.8E\n        LEGS\n", 4.0, 1.0, 104.0, 0.0);
  std::fclose(f);
  use(path);
  EXPECT_EQ(ask("LEGS", 6), -1);
}

TEST_F(NamedSets, UnreadableFileOrNoFileIsReadError) {
  TempDir dir;
  const std::string path = dir.file("bad.fem");
  haldutest::writeFile(path,
                       "GSETMEMB  6.00000000E+00  1.00000000E+00  1.00000000E+00  2.00000000E+00\n"
                       "          0.0000000XE+00  1.00000000E+01\n");
  EXPECT_EQ(use(path), -7326);  // the model cannot be copied

  reset_results_state();  // no input file chosen
  EXPECT_EQ(ask("LEGS", 10), -1);
}

}  // namespace
