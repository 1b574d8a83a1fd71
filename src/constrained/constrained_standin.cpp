// Least form of the constrained-wave preparation until it is built.
#include "constrained/constrained_services.h"
#include "frame/standin_status.h"

void PrepareConstrainedWave(int& status) { status = standin_status("PrepareConstrainedWave"); }
