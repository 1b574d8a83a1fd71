#include "memberloads/harmonic_totals.h"

HarmonicTotals gHarmonicTotals;
