// Least forms of the later sections of the load data summary: they write
// nothing and find nothing.
#include "input/summary_load.h"

void LoadSummaryMemberPrints(bool&) {}
void LoadSummaryKinematicsPrints(bool&) {}
void LoadSummaryNewWave(bool&) {}
void LoadSummaryConductorPrints(bool&) {}
void LoadSummaryDeterministicSeas(bool&) {}
void LoadSummarySeaInput(bool&) {}
void LoadSummarySimulatedSea(bool&) {}
void LoadSummaryLoadSimulation(bool&) {}
void LoadSummaryConstrainedWave(bool&) {}
void LoadSummaryFrequencyDomainSeas(bool&) {}
void LoadSummaryTank(bool&) {}
void LoadSummaryWind(bool&) {}
