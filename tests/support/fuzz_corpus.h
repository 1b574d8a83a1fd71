// Runs every seed of a fuzz target's corpus (tests/data/fuzz/<name>/)
// through its entry, checking that each ends in bounded time, and returns the
// entry's result per seed file name.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace haldutest {

template <class Entry>
std::map<std::string, int> runFuzzCorpus(const std::string& name, Entry entry) {
  const std::filesystem::path dir = std::filesystem::path(HALDU_TEST_DATA) / "fuzz" / name;
  std::map<std::string, int> result;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto t0 = std::chrono::steady_clock::now();
    result[e.path().filename().string()] = entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(ms, 5000) << e.path();
  }
  return result;
}

}  // namespace haldutest
