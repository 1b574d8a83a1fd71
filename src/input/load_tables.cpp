#include "input/load_tables.h"

#include "platform/block.h"

DepthTable gDepthTable;
SeaStateCountTable gSeaStateCountTable;
SeaStateSavedSteps gSeaStateSavedSteps;
int NSTAT = 0;
SeaSimulationInput gSeaSimulationInput;
WAVGEN gWAVGEN;
SeaStateTable gSeaStateTable;
SeaStateDepthTables gSeaStateDepthTables;
CurrentTables gCurrentTables;

void reset_load_tables() {
  reset_block(gDepthTable);
  reset_block(gSeaStateCountTable);
  reset_block(gSeaStateSavedSteps);
  NSTAT = 0;
  reset_block(gSeaSimulationInput);
  reset_block(gWAVGEN);
  reset_block(gSeaStateTable);
  reset_block(gSeaStateDepthTables);
  reset_block(gCurrentTables);
}
