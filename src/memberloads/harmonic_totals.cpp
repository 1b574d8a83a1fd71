/*
 * Defines the shared harmonic totals, constant-initialized and so ready before dynamic
 * initializers run.
 */
#include "memberloads/harmonic_totals.h"

constinit HarmonicTotals gHarmonicTotals;
