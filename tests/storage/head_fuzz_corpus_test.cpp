// Runs the seed corpus of the storage-head fuzz target through its entry:
// damaged heads end with a status, never a crash or a hang.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "storage/storage_head_fuzz.h"
#include "support/test_support.h"

TEST(StorageHeadFuzzCorpus, EverySeedEndsWithAStatus) {
  haldutest::UnitCapture print(6);
  const std::filesystem::path dir = std::filesystem::path(HALDU_TEST_DATA) / "fuzz" / "storage_head";
  std::map<std::string, int> status;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto t0 = std::chrono::steady_clock::now();
    status[e.path().filename().string()] =
        fuzz_storage_head_once(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(ms, 5000) << e.path();
  }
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
