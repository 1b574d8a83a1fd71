// Fuzz entry of the model file readers.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes the bytes as the top model file of superelement 1 (whose children
// of type 1 are read from the same file) into a scratch folder and copies it
// into a fresh model store; returns GEOQVD's status (-2 when no scratch
// folder could be made).
int fuzz_model_files_once(const uint8_t* data, size_t size);
