// No window system: the instance handle is only kept.
#include "frame/textwin.h"

namespace {
std::intptr_t gInstance = 0;
}

void SetTextWinInstance(std::intptr_t instance) { gInstance = instance; }
