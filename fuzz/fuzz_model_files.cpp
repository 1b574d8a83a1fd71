// libFuzzer target: the bytes as a model file copied into the model store.
#include <cstddef>
#include <cstdint>

#include "model/model_files_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_model_files_once(data, size);
  return 0;
}
