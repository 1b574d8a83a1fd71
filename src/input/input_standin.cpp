// Input tables, and the least input phase until the input routines are
// built: the reader resets the page control, composes the page header,
// starts the listing and reads no card; the checks and preprocessing find
// nothing.
#include "frame/dates.h"
#include "frame/page.h"
#include "frame/registry.h"
#include "frame/standin_status.h"
#include "input/input_services.h"


void PGRS81() {
  PrintControlBlock& b = gPrintControlBlock;
  b.pageHeader.blank();
  b.lineCount = 0;
  b.pageNumber = 0;
  b.headerUnit = 6;
  if (b.linesPerPage < 1) b.linesPerPage = 63;
}

void InputProcessor(bool& LOGCHK, int& status) {
  PGRS81();
  Text<20> name, version;
  Text<255> s;
  Text<20> i, date;
  Text<100> r;
  PRGVER(name, s, version, i, r, date);
  Text<11> today;
  Text<8> now;
  DATSTR(today);
  TIMSTR(now);
  Text<117>& h = gPrintControlBlock.pageHeader;
  h.blank();
  h.sub(1, 5) = "DATE:";
  h.sub(7, 17) = today.view();
  h.sub(19, 23) = "TIME:";
  h.sub(25, 32) = now.view();
  h.sub(36, 42) = "ORVEX :";
  h.sub(44, 50) = name.sub(1, 7);
  h.sub(51, 58) = "VERSION:";
  h.sub(60, 67) = version.sub(1, 8);
  h.sub(68, 78) = date.sub(1, 11);
  PageHeader();

  bool LOGERR = false;
  POST81(LOGERR);
  if (!LOGERR) SUMM81(LOGCHK, LOGERR);
  if (standin_status("LOGCHK") != 0) LOGCHK = true;
  status = standin_status("InputProcessor");
  if (LOGERR) status = -1;
}

void POST81(bool&) {}
void SUMM81(bool, bool&) {}
void GPRP81(bool, bool& LOGERR) {
  if (standin_status("GPRP81") < 0) LOGERR = true;
}
void SPRD81(bool& LOGERR) {
  if (standin_status("SPRD81") < 0) LOGERR = true;
}
void SPRF81(bool& LOGERR) {
  if (standin_status("SPRF81") < 0) LOGERR = true;
}
void SPRS81(bool& LOGERR) {
  if (standin_status("SPRS81") < 0) LOGERR = true;
}
void FREGWD() {}
