// The frame tests use the shared test helpers under their own namespace name.
#pragma once

#include "support/test_support.h"

namespace frametest = haldutest;

namespace haldutest {
// Exit status of a run that ends with input errors, as the decks
// "HALDU / END" without a water depth do.
inline constexpr int kExitInputErrors = 2;

// The smallest complete deck: one member on two nodes and one water depth.
inline constexpr const char* kSmallestDeck =
    "HALDU   \n"
    "GEOM\n"
    "NODE              1.        0.        0.      -60.\n"
    "NODE              2.        0.        0.       10.\n"
    "DIAM              1.       1.0\n"
    "MEMB              1.        1.        2.        1.\n"
    "LOAD\n"
    "DPTH             50.\n"
    "END \n";
}  // namespace haldutest
