// The automatic segmentation words that the member loads set and the growth
// tables follow.
#pragma once

#include "platform/farray.h"

// Automatic segmentation of the current call: LAUTSG -1 when the load points
// follow the selected sample points; ISELPT(k) 1 when sample point k of 21
// is selected, else -1.
extern int LAUTSG;
extern Array1<int, 21> ISELPT;
