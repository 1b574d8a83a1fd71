// Fuzz entry of the sequential-record reader.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads the bytes as an interface file in both forms until its end or a
// failed read; returns the number of records the formatted roomy pass
// delivered (-1 when no scratch file could be made).
int fuzz_interface_records_once(const uint8_t* data, size_t size);
