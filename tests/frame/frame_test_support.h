// The frame tests use the shared test helpers under their own namespace name.
#pragma once

#include "support/test_support.h"

namespace frametest = haldutest;

namespace haldutest {
// Exit status of a run that ends with input errors, as the decks
// "HALDU / END" without a water depth do.
inline constexpr int kExitInputErrors = 2;
}  // namespace haldutest
