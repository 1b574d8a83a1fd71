// Listing lines shared by the irregular-sea routines.
#include "irregular_sea/sea_print.h"

#include <algorithm>
#include <string>

#include "frame/page.h"
#include "platform/record_io.h"

int sea_trace_level() { return gPrintControlBlock.traceLevel; }

void print_rows(std::string_view label, const float* values, int n) {
  for (int i = 0; i < n; i += 10) ListingWrite(1, "(A,10G11.4)", label, rio::arr(values + i, std::min(10, n - i)));
}

void print_error_return(std::string_view routine, int flag) {
  const std::string text = " *** ERROR RETURN FROM " + std::string(routine);
  ListingWrite(3, "(/,A,/,'     ERROR FLAG = ',I5)", text, flag);
}
