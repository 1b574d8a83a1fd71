// libFuzzer target: SEAIN values and a sea-input file from the fuzzer's bytes.
#include <cstddef>
#include <cstdint>

#include "irregular_sea/sea_input_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_seainput_once(data, size);
  return 0;
}
