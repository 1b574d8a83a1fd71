// Entry of the sea-input fuzz target, also run over its seed corpus by a
// test: the first line holds up to six SEAIN values, the rest is the file,
// which is read and, when usable, turned into its series.
#pragma once

#include <cstddef>
#include <cstdint>

// Returns the reader's status.
int fuzz_seainput_once(const uint8_t* data, size_t size);
