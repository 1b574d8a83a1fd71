/*
 * Returns the input tables to their start-up state through each group's own reset; the two
 * batch-geometry blocks are restored here directly, after the groups.
 */
#include "input/input_state.h"

#include "input/batch_geometry.h"
#include "input/card_reader.h"
#include "input/control_tables.h"
#include "input/geometry_tables.h"
#include "input/hydro_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "input/summary_hydro.h"
#include "platform/block.h"

void reset_input_state() {
  reset_run_blocks();
  reset_card_blocks();
  reset_control_tables();
  reset_geometry_tables();
  reset_hydro_tables();
  reset_load_tables();
  reset_hydro_summary_state();
  reset_block(gBatchSuperelementTable);
  reset_block(gBatchStructure);
}
