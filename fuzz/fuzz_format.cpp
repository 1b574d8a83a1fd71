// libFuzzer target: a format and a record from the fuzzer's bytes.
#include <cstddef>
#include <cstdint>

#include "platform/format_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rio::fmt::fuzz_format_once(data, size);
  return 0;
}
