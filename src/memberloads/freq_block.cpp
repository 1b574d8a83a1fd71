/*
 * Holds the shared state of the frequency loads, initialised before dynamic initialisers run.
 */
#include "memberloads/freq_loads.h"

constinit FreqDomainBlock gFreqDomainBlock;
