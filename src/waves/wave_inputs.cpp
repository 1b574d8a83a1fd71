/*
 * Holds the input tables the wave set-up reads and returns them, with the kinematics factor 1, to
 * their starting state.
 */
#include "waves/wave_inputs.h"

#include "platform/block.h"

SeaStateTable gSeaStateTable;
SeaStateDepthTables gSeaStateDepthTables;
CurrentTables gCurrentTables;
CoefficientTableCounts gCoefficientTableCounts;
float KINSCA = 1.0f;

void reset_wave_inputs() {
  reset_block(gSeaStateTable);
  reset_block(gSeaStateDepthTables);
  reset_block(gCurrentTables);
  reset_block(gCoefficientTableCounts);
  KINSCA = 1.0f;
}
