// Listing page control: the run's listing state and the line counter that
// every listing writer calls around its writes.
#pragma once

#include <string_view>

#include "platform/record_io.h"
#include "platform/text.h"

struct PrintControlBlock {
  int perDepthNumbering = 0;   // 1 when every water depth numbers its own load cases
  int pageNumber = 0;          // number of the last page begun
  int lineCount = 0;           // lines used on the current page, header included
  Text<117> pageHeader;        // header text of every page
  Text<10> modelExtension;     // extension of model and load interface files (".FEM")
  Text<10> seriesExtension;    // extension of series files (".SER")
  int linesPerPage = 0;        // page length in lines (60)
  int headerUnit = 0;          // unit on which PageHeader writes
  float largeReal = 0.0f;      // 2**127
  int listingUnit = 0;         // unit of every listing write (6)
  int traceLevel = 0;          // trace level of the running phase
  int inputUnit = 0;           // unit of the input file (5)
  int printUnit = 0;           // unit of the print file (6)
  int logUnit = 0;             // unit of the log file (123)
};
extern PrintControlBlock gPrintControlBlock;

// n >= 0: count n lines written; n < 0: reserve |n| lines. A new page starts
// when the count reaches the page length.
void LineCount(int n);
// Starts a new page: header line with the page number, one empty line.
void PageHeader();

// One write statement of `lines` lines on `unit` under page control: the
// lines are reserved (a new page when they do not fit), written, then
// counted. Returns the write's I/O status.
template <class... A>
int PagedWrite(int unit, int lines, std::string_view fmt, A&&... a) {
  LineCount(-lines);
  const int status = rio::writef(unit, fmt, a...);
  LineCount(lines);
  return status;
}
// PagedWrite on the listing unit.
template <class... A>
int ListingWrite(int lines, std::string_view fmt, A&&... a) {
  return PagedWrite(gPrintControlBlock.listingUnit, lines, fmt, a...);
}
