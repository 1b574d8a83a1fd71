// Runs the seed corpus of the format fuzz target through its entry, so that
// every build checks the hostile and malformed inputs fail cleanly.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/format_engine.h"
#include "support/fuzz_corpus.h"

namespace {

TEST(FormatFuzzCorpus, EverySeedRunsAndEndsWithAStatus) {
  std::map<std::string, int> status = haldutest::runFuzzCorpus("format", rio::fmt::fuzz_format_once);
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
