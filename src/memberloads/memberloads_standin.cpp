// Least forms of the frequency-domain member loads until they are built:
// each fails with the not-built line unless a test lets it pass.
#include "frame/standin_status.h"
#include "memberloads/freq_loads.h"

void FRQL84(int& IERR) { IERR = standin_result("FRQL84"); }
void MLOF84(int& IERR) { IERR = standin_result("MLOF84"); }
