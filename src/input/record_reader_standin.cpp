// Stand-in of the record-form reader until it is built: it reads nothing
// and reports the record form as an input error.
#include "frame/page.h"
#include "input/input_reader.h"
#include "platform/record_io.h"

void RECD81(bool&, int& status) {
  rio::writef(gPrintControlBlock.listingUnit,
              "(/10X,'*** ERROR: INPUT IN RECORD FORM IS NOT READ BY THIS VERSION')");
  LineCount(2);
  status = -1;
}
