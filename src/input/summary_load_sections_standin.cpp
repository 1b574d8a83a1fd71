// Least forms of the later sections of the load data summary: they write
// nothing and find nothing.
#include "input/summary_load.h"

