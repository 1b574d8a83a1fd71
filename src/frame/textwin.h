// Text windows of the frame.
#pragma once

#include <cstdint>

// Keeps the program's instance handle for creating text windows.
void SetTextWinInstance(std::intptr_t instance);
