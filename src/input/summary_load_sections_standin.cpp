// Least forms of the later sections of the load data summary: they write
// nothing and find nothing.
#include "input/summary_load.h"

void LoadSummaryDeterministicSeas(bool&) {}
void LoadSummarySeaInput(bool&) {}
void LoadSummarySimulatedSea(bool&) {}
void LoadSummaryLoadSimulation(bool&) {}
void LoadSummaryConstrainedWave(bool&) {}
