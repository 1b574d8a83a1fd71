// The seed corpus of the results-file fuzz target run through its entry,
// and the seeds mutated, truncated and extended: every walk ends, within
// bounds, with statuses of the layer's table (the entry aborts otherwise).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "results_entry.h"
#include "support/fuzz_corpus.h"

namespace {

std::map<std::string, std::vector<uint8_t>> seeds() {
  std::map<std::string, std::vector<uint8_t>> all;
  const std::filesystem::path dir = std::filesystem::path(HALDU_TEST_DATA) / "fuzz" / "results";
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    all[e.path().filename().string()] =
        std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return all;
}

int run(const std::vector<uint8_t>& bytes) { return fuzz_results_once(bytes.data(), bytes.size()); }

TEST(ResultsFuzzCorpus, EverySeedRunsAndEndsWithAStatus) {
  std::map<std::string, int> records = haldutest::runFuzzCorpus("results", fuzz_results_once);
  ASSERT_GE(records.size(), 15u);
  // The whole seeds are read to their end.
  EXPECT_EQ(records["qvx_records"], 10);  // 8 records, the end, the end of the file
  EXPECT_GE(records["qvd_groups"], 7);
  EXPECT_GE(records["qvx_model"], 14);
  EXPECT_EQ(records["qvd_label_long"], 0);  // a label header of 16 words: no head
}

// Byte flips, truncations and extensions of every seed; a small number by
// default (HALDU_RESULTS_MUTATIONS raises it).
TEST(ResultsFuzzCorpus, MutatedSeedsEndWithAStatus) {
  const char* env = std::getenv("HALDU_RESULTS_MUTATIONS");
  const int perSeed = env ? std::atoi(env) : 12;
  std::mt19937 rng(20241217);
  const haldutest::TempDir work;
  const haldutest::ScopedWorkingDir cwd(work.path());  // for the storage's scratch files
  for (const auto& [name, original] : seeds()) {
    SCOPED_TRACE(name);
    for (int m = 0; m < perSeed; ++m) {
      std::vector<uint8_t> bytes = original;
      if (bytes.size() < 2) continue;
      std::uniform_int_distribution<size_t> at(1, bytes.size() - 1);
      switch (m % 4) {
        case 0:  // a few bytes changed
          for (int k = 0; k < 4; ++k) bytes[at(rng)] = static_cast<uint8_t>(rng());
          break;
        case 1:  // cut short
          bytes.resize(at(rng));
          break;
        case 2: {  // a word of the file replaced by a large or negative number
          const size_t p = at(rng) & ~size_t{3};
          const int32_t v = (m & 8) ? -static_cast<int32_t>(rng() % 100000) : static_cast<int32_t>(rng());
          for (int k = 0; k < 4 && p + k < bytes.size(); ++k) bytes[p + k] = static_cast<uint8_t>(v >> (8 * k));
          break;
        }
        default:  // extended with a copy of its own tail
          bytes.insert(bytes.end(), bytes.begin() + static_cast<long>(at(rng)), bytes.end());
          break;
      }
      run(bytes);
    }
  }
}

}  // namespace
