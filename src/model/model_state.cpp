// Every block of the model subsystem back to its start.
#include "model/geo_access.h"
#include "model/model_services.h"
#include "model/model_store.h"
#include "results/qvx_slots.h"
#include "model/structure_setup.h"
#include "model/toolkit.h"
#include "platform/block.h"

// Clears the state the model code shares, starting with the store's open flag, then the shared
// blocks, the member flags and the element references. The store's flag is only dropped: its file
// is not closed by that step.
void reset_model_state() {
  reset_model_store_state();
  reset_block(gIntegerStack);
  reset_block(gGeoModelCommon);
  reset_block(gGeoDatePrint);
  reset_block(gGrowthSegmentTables);
  reset_block(gMemberGrowthTables);
  reset_block(gArraySlotTable);
  reset_block(gStructureSetupTable);
  reset_block(gStructureTotals);
  ElementMemberFlags = {};
  reset_block(gToolkitExtensions);
  reset_block(gToolkitStorageFiles);
  reset_block(gToolkitSaveFiles);
  reset_element_references();
}
