// Runs the seed corpus of the model file readers' fuzz target: every
// malformed model file ends with a status, never a crash.
#include <gtest/gtest.h>

#include "model/model_files_fuzz.h"
#include "support/fuzz_corpus.h"

namespace {

TEST(ModelFilesFuzzCorpus, EverySeedEndsWithAStatus) {
  auto status = haldutest::runFuzzCorpus("model_files", fuzz_model_files_once);
  ASSERT_GE(status.size(), 9u);
  EXPECT_EQ(status["jacket_formatted"], 0);
  EXPECT_EQ(status["jacket_unformatted"], 0);
  EXPECT_EQ(status["random_bytes"], -1);
  // A child of its own type: the transfer stops at its bound of references.
  EXPECT_EQ(status["child_of_its_own_type"], -1);
  EXPECT_EQ(status["gelmnt2_missing_sequence"], -1);
  // A sequence number of 2e9: refused at the pointer table's bound, quickly.
  EXPECT_EQ(status["gelmnt2_huge_sequence"], -1);
}

}  // namespace
