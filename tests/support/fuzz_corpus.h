// Runs every seed of a fuzz target's corpus (tests/data/fuzz/<name>/)
// through its entry, in a working folder of its own (for the storage's
// scratch files), checking that each ends in bounded time, and returns the
// entry's result per seed file name.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace haldutest {

template <class Entry>
std::map<std::string, int> runFuzzCorpus(const std::string& name, Entry entry) {
  const std::filesystem::path dir = std::filesystem::path(HALDU_TEST_DATA) / "fuzz" / name;
  const TempDir work;
  const ScopedWorkingDir cwd(work.path());
  std::map<std::string, int> result;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const double t0 = threadCpuSeconds();
    result[e.path().filename().string()] = entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_LT(threadCpuSeconds() - t0, 5.0) << e.path();
  }
  return result;
}

}  // namespace haldutest
