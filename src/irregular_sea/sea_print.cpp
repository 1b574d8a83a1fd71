// Listing lines shared by the irregular-sea routines.
#include "irregular_sea/sea_print.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/page.h"
#include "input/load_tables.h"
#include "platform/numconv.h"
#include "platform/record_io.h"

// Prints the trace rows, error returns and property summary of the irregular-sea routines through
// the common listing writer. The routines keep no state: the trace level comes from the print
// control block, and the sea's properties are read from the WAVGEN fields at the time of the call,
// which must be filled by then.
int sea_trace_level() { return gPrintControlBlock.traceLevel; }

void print_rows(std::string_view label, const float* values, int n) {
  // 23 values give lines of 10, 10 and 3; a count of zero or less prints nothing.
  for (int i = 0; i < n; i += 10) ListingWrite(1, "(A,10G11.4)", label, rio::arr(values + i, std::min(10, n - i)));
}

void print_error_return(std::string_view routine, int flag) {
  const std::string text = " *** ERROR RETURN FROM " + std::string(routine);
  ListingWrite(3, "(/,A,/,'     ERROR FLAG = ',I5)", text, flag);
}

void print_sea_properties(bool restored, int NELDIR, float DT, int M, int NWMDAL, int LAST) {
  WAVGEN& g = gWAVGEN;
  ListingWrite(3, "(/,/,A)",
               restored ? "    PROPERTIES OF THE RESTORED SEASTATE:" : "    PROPERTIES OF THE GENERATED SEASTATE:");
  // The 0.1 makes up for a whole number stored slightly low: 1.99999 becomes 2.09999 before the
  // conversion to integer.
  ListingWrite(1, "(A,I3)", "       SPECTRUM TYPE                      : ", int_sat(g.field(3) + 0.1f));
  ListingWrite(1, "(A,G10.4)", "       SIGNIFICANT WAVE HEIGHT            : ", g.field(9));
  ListingWrite(1, "(A,G10.4)", "       ZERO UP-CROSSING PERIOD            : ", g.field(10));
  ListingWrite(1, "(A,G10.4)", "       CUTOFF WAVE PERIOD                 : ", g.field(8));
  ListingWrite(1, "(A,G10.4)", "       TIME INCREMENT                     : ", DT);
  ListingWrite(1, "(A,I3)", "       NUMBER OF COMPONENT WAVE DIRECTIONS: ", NELDIR);
  ListingWrite(1, "(A,G10.4)", "       MAIN COMPONENT WAVE APPROACH ANGLE : ", g.field(5));
  // The length is 2**M steps, formed by ldexp without an integer shift; M = 12 and DT = 0.5 give
  // 2048.
  ListingWrite(1, "(A,G10.4)", "       ACTUAL SIMULATION LENGTH           : ",
               static_cast<float>(std::ldexp(1.0, M)) * DT);
  // All five shares are printed as soon as there is more than one direction, whatever their
  // number.
  if (NELDIR > 1) {
    ListingWrite(1, "(A,5(A,F5.3))", "       ENERGY IN EACH COMPONENT WAVE      :", " EPART1=", g.field(16),
                 " EPART2=", g.field(17), " EPART3=", g.field(18), " EPART4=", g.field(19), " EPART5=", g.field(20));
  }
  // NWMDAL and LAST are used for a generated sea only; a restored one ignores them.
  if (restored) {
    ListingWrite(1, "(A,I10)", "       RANDOM NUMBERS STARTING VALUE      : ", int_sat(g.field(7) + 0.1f));
  } else {
    ListingWrite(1, "(A,I10)", "       NUMBER OF WORDS ALLOCATED ON MDFILE: ", NWMDAL);
    ListingWrite(1, "(A,I10)", "     NUMBER OF WORDS WRITTEN ON MDFILE  : ", LAST);
  }
}
