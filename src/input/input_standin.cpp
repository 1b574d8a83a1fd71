// Least forms of the input routines not built yet: the frequency-domain
// and time-simulation sea-state preprocessing find nothing.
#include "frame/standin_status.h"
#include "input/input_services.h"


void SPRS81(bool& LOGERR) {
  if (standin_status("SPRS81") < 0) LOGERR = true;
}
