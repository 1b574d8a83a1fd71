// Tests run on each vector path of the array routines (plat::VectorPath):
// the parameter of a path test, its name, the skip on a processor that
// cannot run the path, and a comparison of arrays bit for bit.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <ios>
#include <string>
#include <vector>

#include "platform/vector_path.h"

namespace haldutest {

// The paths wider than the plain one, as test parameters.
inline auto wide_paths() { return ::testing::Values(plat::VectorPath::avx2, plat::VectorPath::avx512); }

// The path's name as the test's name.
struct PathName {
  std::string operator()(const ::testing::TestParamInfo<plat::VectorPath>& info) const {
    return plat::vector_path_name(info.param);
  }
};

// Skips the test (from its body or SetUp) unless the processor runs path.
#define HALDU_SKIP_UNLESS_PROCESSOR_RUNS(path)                                                       \
  do {                                                                                               \
    if (::plat::processor_vector_path() < (path))                                                    \
      GTEST_SKIP() << "this processor cannot run the " << ::plat::vector_path_name(path) << " path"; \
  } while (false)

// The value of f() computed while the routines take path.
template <class F>
auto on_path(plat::VectorPath path, F&& f) {
  const plat::ScopedVectorPath scope(path);
  return f();
}

// Whether two arrays hold the same bytes; the first element that differs
// otherwise.
template <class T>
::testing::AssertionResult SameBits(const std::vector<T>& expected, const std::vector<T>& actual) {
  if (expected.size() != actual.size())
    return ::testing::AssertionFailure() << "lengths " << expected.size() << " and " << actual.size();
  if (expected.empty() || std::memcmp(expected.data(), actual.data(), expected.size() * sizeof(T)) == 0)
    return ::testing::AssertionSuccess();
  for (std::size_t i = 0;; ++i)
    if (std::memcmp(&expected[i], &actual[i], sizeof(T)) != 0)
      return ::testing::AssertionFailure() << "element " << i << " of " << expected.size() << ": " << std::hexfloat
                                           << expected[i] << " and " << actual[i];
}

}  // namespace haldutest
