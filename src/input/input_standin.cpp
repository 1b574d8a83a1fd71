// Least forms of the input routines not built yet.
#include "frame/standin_status.h"
#include "input/input_services.h"
