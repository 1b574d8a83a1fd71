// Runs the seed corpus of the sequential-record reader's fuzz target, so that
// every build checks that malformed interface files end cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "loads/interface_records_fuzz.h"

namespace {

TEST(InterfaceRecordsFuzzCorpus, EverySeedEndsCleanly) {
  const std::filesystem::path dir = std::filesystem::path(HALDU_TEST_DATA) / "fuzz" / "interface_records";
  std::map<std::string, int> records;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto t0 = std::chrono::steady_clock::now();
    records[e.path().filename().string()] =
        fuzz_interface_records_once(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(ms, 5000) << e.path();
  }
  ASSERT_GE(records.size(), 10u);
  // The priming record and the eight records of the golden file.
  EXPECT_EQ(records["golden_formatted"], 9);
  EXPECT_EQ(records["empty"], 1);
  // 164 values read with room for 100: the record cut at 100, then its
  // surplus groups under a blank name up to the end of the file.
  EXPECT_EQ(records["long_record"], 3);
}

}  // namespace
