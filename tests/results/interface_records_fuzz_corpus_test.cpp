// Runs the seed corpus of the sequential-record reader's fuzz target, so that
// every build checks that malformed interface files end cleanly.
#include <gtest/gtest.h>

#include "results/interface_records_fuzz.h"
#include "support/fuzz_corpus.h"

namespace {

TEST(InterfaceRecordsFuzzCorpus, EverySeedEndsCleanly) {
  auto records = haldutest::runFuzzCorpus("interface_records", fuzz_interface_records_once);
  ASSERT_GE(records.size(), 10u);
  // The priming record and the eight records of the golden file.
  EXPECT_EQ(records["golden_formatted"], 9);
  EXPECT_EQ(records["empty"], 1);
  // 164 values read with room for 100: the record cut at 100, then its
  // surplus groups under a blank name up to the end of the file.
  EXPECT_EQ(records["long_record"], 3);
}

}  // namespace
