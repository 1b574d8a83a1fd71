// libFuzzer target: the bytes as a results file of the kind the first byte
// chooses (QVX, QVB or QVD), walked with the results layer's readers.
#include <cstddef>
#include <cstdint>

#include "results_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_results_once(data, size);
  return 0;
}
