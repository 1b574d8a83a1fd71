// Shared pieces of the input summaries: listing helpers that count their
// lines with the page control, and the sections of the load data summary
// that SLOA81 calls in listing order. Each section routine decides itself
// whether it writes anything (a section whose cards were not given writes
// nothing, or its missing-card check), and sets LOGERR on an error.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "frame/page.h"
#include "platform/numconv.h"
#include "platform/record_io.h"

namespace summary {

inline int listing() { return gPrintControlBlock.listingUnit; }

// Reserves k lines (a new page when they do not fit), writes one statement
// of k lines on the listing unit and counts them.
template <class... A>
void put(int k, std::string_view fmt, const A&... a) {
  ListingWrite(k, fmt, a...);
}

// Writes one statement of k lines and counts them, without reserving.
template <class... A>
void add(int k, std::string_view fmt, const A&... a) {
  rio::writef(listing(), fmt, a...);
  LineCount(k);
}

// A section heading: blank lines, the text from column 2, a row of dashes
// from column 2 and, when blankAfter, one blank line.
inline void heading(std::string_view text, int dashes, int blanksBefore = 2, bool blankAfter = true) {
  for (int i = 0; i < blanksBefore; ++i) add(1, "()");
  add(1, "(1X,A)", text);
  add(1, "(1X,A)", std::string(static_cast<size_t>(dashes < 0 ? 0 : dashes), '-'));
  if (blankAfter) add(1, "()");
}

// A section heading given with its leading blank: two blank lines, the text
// from column 2, dashes as long as it and, when blankAfter, one blank line.
inline void section(std::string_view text, bool blankAfter = true) {
  heading(text.substr(1), static_cast<int>(text.size()) - 1, 2, blankAfter);
}

// A whole number held as a real: its integer part after adding 0.1.
inline int truncated(float v) { return int_sat(v + 0.1f); }

// Beyond 2**24 degrees a single-precision angle no longer holds a degree,
// and its place on the circle is arbitrary.
constexpr double kAngleLimitDegrees = 16777216.0;
inline bool angle_representable(double degrees) { return std::fabs(degrees) <= kAngleLimitDegrees; }

// The error of an angle beyond 2**24 degrees: `what` names the angle,
// `card` its card type. Sets LOGERR.
inline void angle_error(std::string_view what, std::string_view card, bool& LOGERR) {
  put(2, "(/A,A,A,A,A)", "    *** ERROR: THE ", what, " ON CARD TYPE ", card,
      " IS BEYOND 2**24 DEGREES, WHICH CANNOT BE REPRESENTED ***");
  LOGERR = true;
}

// The same for the heading of sea state `number`.
inline void heading_error(int number, std::string_view card, bool& LOGERR) {
  put(2, "(/A,I4,A,A,A)", "    *** ERROR: THE HEADING OF SEASTATE NO.", number, " ON CARD TYPE ", card,
      " IS BEYOND 2**24 DEGREES, WHICH CANNOT BE REPRESENTED ***");
  LOGERR = true;
}

}  // namespace summary

// Sections 6 to 17 of the load data summary, in listing order.
void LoadSummaryMemberPrints(bool& LOGERR);         // 6: MPRT
void LoadSummaryKinematicsPrints(bool& LOGERR);     // 7: KPRT
void LoadSummaryNewWave(bool& LOGERR);              // 8: NEWWAVE
void LoadSummaryConductorPrints(bool& LOGERR);      // 9: CPRT
void LoadSummaryDeterministicSeas(bool& LOGERR);    // 10: SEA (or the missing-sea-state warning)
void LoadSummarySeaInput(bool& LOGERR);             // 11: SEAIN
void LoadSummarySimulatedSea(bool& LOGERR);         // 12: SEASIM
void LoadSummaryLoadSimulation(bool& LOGERR);       // 13: LOASIM (or its missing-card check)
void LoadSummaryConstrainedWave(bool& LOGERR);      // 14: WAVC
void LoadSummaryFrequencyDomainSeas(bool& LOGERR);  // 15: SEAFRQ
void LoadSummaryTank(bool& LOGERR);                 // 16: TANK
void LoadSummaryWind(bool& LOGERR);                 // 17: WIND / WINX
