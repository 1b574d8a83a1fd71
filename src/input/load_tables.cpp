/*
 * Defines the load-data and sea-state tables and the one routine that returns them to their
 * initial values. Each table defined here has its own line in that routine; one left out would
 * carry values from one input into the next.
 */
#include "input/load_tables.h"

#include "platform/block.h"

// constinit fixes the starting values at compile time, so start-up code elsewhere can use these
// tables whatever the initialisation order.
constinit DepthTable gDepthTable;
constinit SeaStateCountTable gSeaStateCountTable;
constinit SeaStateSavedSteps gSeaStateSavedSteps;
int NSTAT = 0;
constinit SeaSimulationInput gSeaSimulationInput;
constinit WAVGEN gWAVGEN;
constinit SEASTS gSEASTS;
constinit XYCORN gXYCORN;
constinit FrequencySeaStates gFrequencySeaStates;
constinit WaveFrequencyLists gWaveFrequencyLists;
constinit SeaStateTable gSeaStateTable;
constinit SeaStateDepthTables gSeaStateDepthTables;
constinit DepthLoadCaseTables gDepthLoadCaseTables;
constinit SeaStateDepthIds gSeaStateDepthIds;
constinit CurrentTables gCurrentTables;
constinit SeaCardTable gSeaCardTable;
constinit NewWaveCardValues gNewWaveCardValues;
constinit ConductorPrintTable gConductorPrintTable;
constinit KinematicsPrintTable gKinematicsPrintTable;
constinit SegmentationRanges gSegmentationRanges;
constinit WindTable gWindTable;
constinit AutoSegmentationSettings gAutoSegmentationSettings;

void reset_load_tables() {
  reset_block(gDepthTable);
  reset_block(gSeaStateCountTable);
  reset_block(gSeaStateSavedSteps);
  NSTAT = 0;
  reset_block(gSeaSimulationInput);
  reset_block(gWAVGEN);
  reset_block(gSEASTS);
  reset_block(gXYCORN);
  reset_block(gFrequencySeaStates);
  reset_block(gWaveFrequencyLists);
  reset_block(gSeaStateTable);
  reset_block(gSeaStateDepthTables);
  reset_block(gDepthLoadCaseTables);
  reset_block(gSeaStateDepthIds);
  // previousZ goes back to -1.0, not 0.
  reset_block(gCurrentTables);
  reset_block(gSeaCardTable);
  reset_block(gNewWaveCardValues);
  reset_block(gConductorPrintTable);
  reset_block(gKinematicsPrintTable);
  reset_block(gSegmentationRanges);
  reset_block(gWindTable);
  // These defaults are not all zero: segmentMaximum returns to 20, factor to 1.0 and firstSwitch
  // to true.
  reset_block(gAutoSegmentationSettings);
}
