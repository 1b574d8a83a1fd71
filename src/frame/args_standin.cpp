// Least form of the argument parser until it is built: nothing is stored and
// the run is not in batch mode.
#include "frame/args.h"

int ParseAll(const char*, int, char**) { return 0; }
int SetIntegerArgument(const char*, int) { return 0; }
int BATCHQ() { return 0; }
