// The library's message routine and print line.
#include "storage/storage_internal.h"

using namespace dhs;

// Prints messages: CMSG00 echoes text to the library's print unit, while PRLN05 writes to unit 6
// and blanks the caller's line afterwards.
void CMSG00(std::string_view TEXT) {
  const int u = gSAFE.IW;
  line(u, " ROUTINE CMSG00 CALLED:");
  line(u, " " + std::string(TEXT));
}

void PRLN05(CharRef LINE) {
  const int n = LINE.n;
  if (n > 132) {
    blankLines(6, 3);
    line(6, "  ***WARNING*** FROM PRINT MODULE. ");
    line(6, " NEXT LINE HAS " + iw(n, 4) + " CHARACTERS - TRUNCATED TO" + iw(132, 4));
  }
  // The leading blank takes one of 132 columns.
  const int m = n > 131 ? 131 : (n < 0 ? 0 : n);
  line(6, " " + std::string(LINE.p, static_cast<size_t>(m)));
  LINE.blank();
}
