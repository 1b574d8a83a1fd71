// Runs the seed corpus of the storage-head fuzz target through its entry:
// damaged heads end with a status, never a crash or a hang.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "storage/storage_head_fuzz.h"
#include "support/test_support.h"
#include "support/fuzz_corpus.h"

TEST(StorageHeadFuzzCorpus, EverySeedEndsWithAStatus) {
  haldutest::UnitCapture print(6);
  std::map<std::string, int> status = haldutest::runFuzzCorpus("storage_head", fuzz_storage_head_once);
  ASSERT_GE(status.size(), 10u);
  EXPECT_EQ(status["golden_new"], 0);
  EXPECT_EQ(status["results"], 0);
  EXPECT_EQ(status["swapped"], 0);
  for (const char* damaged : {"length_two", "length_eleven", "integer_type_two", "zero_packet", "huge_packet",
                              "iext_cycle", "iext_far"}) {
    EXPECT_EQ(status[damaged], -204) << damaged;
  }
  EXPECT_EQ(status["extend_unlinked"], -7);
  // Packed texts whose header claims more words than were read.
  EXPECT_EQ(status["label_long"], -204);
  EXPECT_EQ(status["label_long_later"], 0);
  EXPECT_EQ(status["extend_name_long"], -7);
}
