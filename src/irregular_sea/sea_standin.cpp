// Least forms of the irregular-sea set-ups until they are built: each
// succeeds without computing anything; the sea-input reader reports that the
// file could not be read.
#include "frame/page.h"
#include "frame/standin_status.h"
#include "irregular_sea/sea_services.h"
#include "platform/record_io.h"

SeaInputModule gSeaInputModule;

void SEAS83(int& status) { status = standin_status("SEAS83"); }
void SEAS83_LINSUP(int& status) { status = standin_status("SEAS83_LINSUP"); }

void SEIOPN(int& status) {
  LineCount(-1);
  rio::writef(gPrintControlBlock.listingUnit, "(A)",
              "*** ERROR: Something went wrong during read input file specified on SEAIN card.");
  LineCount(1);
  status = 1;
}

void SEIFRE() {}
