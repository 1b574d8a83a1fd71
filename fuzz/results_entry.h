// Entry of the results-file fuzz target, also run over its seed corpus and
// mutations of it by tests: the first byte chooses the kind of file (0
// formatted, 1 unformatted, 2 direct access), the rest is the file.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads every record of every data group of the file; aborts when a status
// outside the layer's table comes back. Returns the number of records read.
int fuzz_results_once(const uint8_t* data, size_t size);
