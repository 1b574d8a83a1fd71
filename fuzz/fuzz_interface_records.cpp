// libFuzzer target: the bytes as a sequential interface file.
#include <cstddef>
#include <cstdint>

#include "results/interface_records_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_interface_records_once(data, size);
  return 0;
}
