// Runs the seed corpus of the sea-input fuzz target through its entry, so
// that every build checks that hostile files end with a status.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "irregular_sea/sea_input_fuzz.h"
#include "platform/record_io.h"
#include "support/fuzz_corpus.h"

namespace {

TEST(SeaInputFuzzCorpus, EverySeedRunsAndEndsWithAStatus) {
  std::map<std::string, int> status = haldutest::runFuzzCorpus("seainput", fuzz_seainput_once);
  ASSERT_GE(status.size(), 15u);
  for (const char* good : {"record", "record_range", "record_cut", "components", "components_hz", "one_component"})
    EXPECT_EQ(status[good], 0) << good;
  for (const char* bad : {"empty_file", "no_values", "text_in_record", "one_record", "times_backwards", "kind12",
                          "ecut_large", "huge_range", "last_before_first", "huge_simulation", "frequency_step_zero",
                          "first_record_most_negative"})
    EXPECT_NE(status[bad], 0) << bad;
}

}  // namespace
