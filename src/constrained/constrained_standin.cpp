// Least forms of the constrained-wave preparation and release until they
// are built.
#include "constrained/constrained_services.h"
#include "frame/standin_status.h"

void PrepareConstrainedWave(int& status) { status = standin_status("PrepareConstrainedWave"); }
void FreeConstrainedWaveArrays() {}
