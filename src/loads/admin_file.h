// Administrative data file for the structural analysis program: load-file
// prefix + "S" + top superelement number + the FEM extension, one set of
// cards per sea state (LOHI, SEAS, TILO or FRLO, LCOM) and one WIND card per
// wind profile used, written through the card formats below and printed in
// the listing.
#pragma once

#include <string_view>

#include "platform/farray.h"

// What the writers keep between calls: the running identification of the
// sea states over the depths of a run in normal numbering, the step
// definition (SEAST columns 4 to 7) each sea state had when its depth was
// done (read again at the end of a run in per-depth numbering), the sea
// state being printed, and the first failing write status of the file.
struct AdminFileState {
  static constexpr int kSeaStates = 3000;
  int identification = 0;
  Array2<float, kSeaStates, 4> steps;
  Array1<int, kSeaStates> stepsKept;
  int seaState = 0;
  int writeStatus = 0;
};
extern AdminFileState gAdminFileState;

// Writes one card of N values on unit: the first line with the card name,
// continuation lines with four blanks (and, except for WIND, a 0 in the
// first numeric field) until all values are written. A failing write is
// kept in AdminFileState::writeStatus.
void ADMWRT(std::string_view CARD, const float* VALUES, int N, int UNIT);
// Prints one card in the listing; FIRST = 1 prints the title and table head
// (LOHI) or the wind head (WIND) first.
void ADMPRT(std::string_view CARD, const float* VALUES, int N, int FIRST);
