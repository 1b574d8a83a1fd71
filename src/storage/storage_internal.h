// Helpers shared by the routines of the storage library: work-area words,
// file-table slots and the library's standard report lines.
#pragma once

#include <string>
#include <string_view>

#include "platform/record_io.h"
#include "storage/storage_services.h"

namespace dhs {

// First work-area index of the extended buffer area; indices below it are
// words of SAFE's own work area.
constexpr int kExtendedBase = kWorkAreaCapacity + 1;

// The extended buffer area: an anonymous mapping of 4-byte words.
struct ExtendedArea {
  int* data = nullptr;
  long long words = 0;
};
extern ExtendedArea gExtendedArea;

// Work-area word i (1-based); indices from kExtendedBase reach the extended area.
inline int& W(int i) {
  if (i < kExtendedBase) return gSAFE.workArea[i - 1];
  return gExtendedArea.data[i - kExtendedBase];
}
// Pointer to work-area word i (buffers never straddle the two areas).
inline int* Wp(int i) { return &W(i); }

// Slot word k of file slot F (Part of the file table: 19 words per slot).
inline int& slotWord(int F, int k) { return W(19 * (F - 1) + k); }
// Entry word k of the file whose entry index is INDX (entry word 9 at INDX).
inline int& entryWord(int INDX, int k) { return W(INDX + k - 9); }

// Writes one raw line on a unit.
inline void line(int unit, std::string_view text) { rio::write_line(unit, text); }
inline void blankLines(int unit, int n) {
  for (int i = 0; i < n; ++i) rio::write_line(unit, "");
}

// Right-justified integer in w columns (stars when it does not fit).
std::string iw(long long v, int w);
// Fixed-point real in w columns with d decimals.
std::string fw(double v, int w, int d);

// The standard error-return lines: blank lines, " *** ERROR RETURN FROM
// name ***", optionally a blank line, then "     ERROR FLAG =" with the code.
void errorReturn(std::string_view routine, int code, int flagWidth = 3, int blanks = 3,
                 bool blankBeforeFlag = false);

// The library's walk-back hook.
void walkBack();

// A 131-character message line of a reporting routine.
struct MessageLine {
  Text<131> text;
  void set(std::string_view s) { text = s; }
  // Heading on IW, then the line through CMSG00 and PRLN05.
  void report(std::string_view heading, bool starsBeforePrint, bool starsBeforeMessage = false);
  // The line blanked, text placed from column 6 (cut at its first NUL), then reported.
  void reportText(std::string_view systemText, bool starsBeforePrint = false);
};

}  // namespace dhs

namespace dhs {
// Module resets used by reset_storage_state().
void resetCio();
void resetCatalogue();
void resetTimeReport();
}  // namespace dhs
