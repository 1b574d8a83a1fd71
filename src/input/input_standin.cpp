// Least forms of the input routines not built yet: the post-input checks,
// the summary and the sea-state preprocessing find nothing.
#include "frame/standin_status.h"
#include "input/input_services.h"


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
