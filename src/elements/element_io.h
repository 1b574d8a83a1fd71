// Small output helpers of the element library's traces and error lines.
// The library writes on the unit its caller names (or on the storage
// library's print unit), without page control.
#pragma once

#include <string>
#include <string_view>

#include "platform/record_io.h"

namespace elio {

// n empty records on unit.
inline void blank(int unit, int n = 1) {
  for (int i = 0; i < n; ++i) rio::write_line(unit, "");
}
// One record holding text as it is.
inline void text(int unit, std::string_view s) { rio::write_line(unit, s); }

// The rule of a trace block: one blank and 100 copies of c.
inline void rule(int unit, char c) { rio::write_line(unit, " " + std::string(100, c)); }
// The entering or leaving trace of the deeper routines: an empty record, the
// rule of underscores, and the text indented by ten blanks.
inline void underscoreTrace(int unit, std::string_view what) {
  blank(unit);
  rule(unit, '_');
  rio::write_line(unit, std::string(10, ' ') + std::string(what));
}

// The entering trace of the routines with a rule of dashes: an empty
// record, the rule and " ENTERING SUBROUTINE " with the name.
inline void dashEntry(int unit, std::string_view name) {
  blank(unit);
  rule(unit, '-');
  rio::write_line(unit, " ENTERING SUBROUTINE " + std::string(name));
}

// The output block of a mass routine: "WITH OUTPUT PARAMETERS:", "MASS
// MATRIX :", the n x n matrix by PMAT30, the status line and the rule.
void massOutputBlock(int unit, const float* EM, int n, int IERR);

}  // namespace elio
