// Runs the seed corpus of the sea-input fuzz target through its entry, so
// that every build checks that hostile files end with a status.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "irregular_sea/sea_input_fuzz.h"
#include "platform/record_io.h"

namespace {

TEST(SeaInputFuzzCorpus, EverySeedRunsAndEndsWithAStatus) {
  const std::filesystem::path dir = std::filesystem::path(HALDU_TEST_DATA) / "fuzz" / "seainput";
  std::map<std::string, int> status;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto t0 = std::chrono::steady_clock::now();
    status[e.path().filename().string()] =
        fuzz_seainput_once(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(ms, 5000) << e.path();
  }
  ASSERT_GE(status.size(), 15u);
  for (const char* good : {"record", "record_range", "record_cut", "components", "components_hz", "one_component"})
    EXPECT_EQ(status[good], 0) << good;
  for (const char* bad : {"empty_file", "no_values", "text_in_record", "one_record", "times_backwards", "kind12",
                          "ecut_large", "huge_range", "last_before_first", "huge_simulation", "frequency_step_zero",
                          "first_record_most_negative"})
    EXPECT_NE(status[bad], 0) << bad;
}

}  // namespace
