// Small output helpers of the element library's traces and error lines.
// The library writes on the unit its caller names (or on the storage
// library's print unit), without page control.
#pragma once

#include <string_view>

#include "platform/record_io.h"

namespace elio {

// n empty records on unit.
inline void blank(int unit, int n = 1) {
  for (int i = 0; i < n; ++i) rio::write_line(unit, "");
}
// One record holding text as it is.
inline void text(int unit, std::string_view s) { rio::write_line(unit, s); }

}  // namespace elio
