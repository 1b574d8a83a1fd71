// Fuzz entry of the storage-file head reader.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes the bytes as a ".QVD" storage file in a private scratch folder,
// opens it READ and OLD through MAOP02, reads the words its head claims and
// closes the library again. Returns the library's error flag of the last open.
int fuzz_storage_head_once(const uint8_t* data, size_t size);
