#include "frame/page.h"

#include "frame/run.h"
#include "platform/record_failures.h"
#include "platform/record_io.h"

constinit PrintControlBlock gPrintControlBlock;

void LineCount(int n) {
  PrintControlBlock& b = gPrintControlBlock;
  if (n >= 0) {
    b.lineCount += n;
    if (b.lineCount >= b.linesPerPage) PageHeader();
  } else if (b.lineCount - n >= b.linesPerPage) {
    PageHeader();
  }
}

void PageHeader() {
  PrintControlBlock& b = gPrintControlBlock;
  // The page before is complete: a run that is stopped loses at most the page
  // it is writing. A listing that cannot be written ends the run.
  if (rio::flush(b.headerUnit) != 0 && rio::failure_of(b.headerUnit) != 0) ListingFailed();
  b.pageNumber += 1;
  // Carriage control "1" (new page) kept as the first character of the line.
  rio::writef(b.headerUnit, "('1',A117,' PAGE :',I6/)", b.pageHeader, b.pageNumber);
  b.lineCount = 2;
}
