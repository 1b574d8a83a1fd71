// Input summary and data check: the four data-set summaries in order, all
// of them always, so that one run reports every inconsistency.
#include "frame/page.h"
#include "input/summaries.h"
#include "input/summary_load.h"

using summary::put;

void SUMM81(bool LOGCHK, bool& LOGERR) {
  const int trace = gPrintControlBlock.traceLevel;
  if (trace >= 3) put(2, "(/A)", " ENTERING SUBROUTINE SUMM81 ");
  if (trace >= 4) put(2, "(A/A,L1)", "    WITH INPUT PARAMETERS:,", "       LOGCHK = ", LOGCHK);

  SEXE81(LOGCHK, LOGERR);
  SGEO81(LOGCHK, LOGERR);
  SHYD81(LOGCHK, LOGERR);
  SLOA81(LOGCHK, LOGERR);

  if (trace >= 3) put(2, "(/A)", " LEAVING SUBROUTINE SUMM81 ");
  if (trace >= 4) put(2, "(A/A,L1)", "    WITH OUTPUT PARAMETERS:  ", "       LOGERR = ", LOGERR);
}
