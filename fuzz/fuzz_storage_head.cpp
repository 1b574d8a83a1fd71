// libFuzzer target: the bytes as a storage file opened through its head.
#include <cstddef>
#include <cstdint>

#include "storage/storage_head_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_storage_head_once(data, size);
  return 0;
}
