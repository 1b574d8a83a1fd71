// Runs the seed corpus of the format fuzz target through its entry, so that
// every build checks the hostile and malformed inputs fail cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/format_engine.h"

namespace {

TEST(FormatFuzzCorpus, EverySeedRunsAndEndsWithAStatus) {
  const std::filesystem::path dir = std::filesystem::path(HALDU_TEST_DATA) / "fuzz" / "format";
  std::map<std::string, int> status;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto t0 = std::chrono::steady_clock::now();
    status[e.path().filename().string()] =
        rio::fmt::fuzz_format_once(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(ms, 5000) << e.path();
  }
  ASSERT_GE(status.size(), 10u);
  // The card-mode read status of a few seeds.
  EXPECT_EQ(status["load_record"], 0);
  EXPECT_EQ(status["card"], 0);
  EXPECT_EQ(status["unclosed"], rio::IOS_FORMAT_SYNTAX);
  EXPECT_EQ(status["deep_nesting"], rio::IOS_FORMAT_SYNTAX);
  EXPECT_EQ(status["no_data_reversion"], rio::IOS_FORMAT_LOOP);
  EXPECT_EQ(status["huge_repeat"], rio::IOS_FORMAT_LOOP);
  EXPECT_EQ(status["bad_numbers"], rio::IOS_FLOAT_OVERFLOW);
}

}  // namespace
