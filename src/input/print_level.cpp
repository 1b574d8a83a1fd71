// Trace level and storage print switches of a routine group, from the DBUG
// cards.
#include "input/print_level.h"

#include "frame/page.h"
#include "input/run_blocks.h"
#include "platform/numconv.h"
#include "storage/storage_services.h"

void ClearPrintLevel() {
  gPrintControlBlock.traceLevel = 0;
  gSAFE.IPSW08 = 0;
  gSAFE.IPSWCD = 0;
  gSAFE.IPSWMD = 0;
  gSAFE.IPSWAL = 0;
  gSAFE.IPSWSA = 0;
}

// The first row whose leading value equals id wins; without a match every switch keeps its earlier
// value, nothing is reset here.
void SelectPrintLevel(int id) {
  const PrintOptionTable& t = gPrintOptionTable;
  // Caps the search at ten rows: a count of 12 still reads rows 0 to 9, and zero or less reads
  // none.
  const int n = t.nDBUG < 10 ? t.nDBUG : 10;
  for (int r = 0; r < n; ++r) {
    const float* row = t.printOptions[r];
    if (int_sat(row[0]) != id) continue;
    // The row's second value drives both storage switches and the trace level.
    gSAFE.IPSW08 = int_sat(row[1]);
    gSAFE.IPSW09 = int_sat(row[1]);
    gPrintControlBlock.traceLevel = int_sat(row[1]);
    gSAFE.IPSWCD = int_sat(row[2]);
    gSAFE.IPSWMD = int_sat(row[3]);
    gSAFE.IPSWAL = int_sat(row[4]);
    gSAFE.IPSWSA = int_sat(row[5]);
    return;
  }
}
