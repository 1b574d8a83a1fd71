#include "input/load_tables.h"

#include "platform/block.h"

DepthTable gDepthTable;
SeaStateCountTable gSeaStateCountTable;
SeaStateSavedSteps gSeaStateSavedSteps;
int NSTAT = 0;
SeaSimulationInput gSeaSimulationInput;
WAVGEN gWAVGEN;
SEASTS gSEASTS;
XYCORN gXYCORN;
FrequencySeaStates gFrequencySeaStates;
WaveFrequencyLists gWaveFrequencyLists;
SeaStateTable gSeaStateTable;
SeaStateDepthTables gSeaStateDepthTables;
DepthLoadCaseTables gDepthLoadCaseTables;
SeaStateDepthIds gSeaStateDepthIds;
CurrentTables gCurrentTables;
SeaCardTable gSeaCardTable;
NewWaveCardValues gNewWaveCardValues;
ConductorPrintTable gConductorPrintTable;
KinematicsPrintTable gKinematicsPrintTable;
SegmentationRanges gSegmentationRanges;
WindTable gWindTable;
AutoSegmentationSettings gAutoSegmentationSettings;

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
  reset_block(gCurrentTables);
  reset_block(gSeaCardTable);
  reset_block(gNewWaveCardValues);
  reset_block(gConductorPrintTable);
  reset_block(gKinematicsPrintTable);
  reset_block(gSegmentationRanges);
  reset_block(gWindTable);
  reset_block(gAutoSegmentationSettings);
}
