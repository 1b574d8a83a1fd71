// Every block of the load subsystem back to its start.
#include "input/batch_geometry.h"
#include "loads/admin_file.h"
#include "results/interface_records.h"
#include "loads/loads_services.h"
#include "loads/summary_tables.h"
#include "platform/block.h"

void reset_loads_state() {
  reset_block(gAdminFileState);
  reset_block(gInterfaceRecordLookAhead);
  reset_block(gLoadOutputControl);
  reset_block(gMemberNodeTables);
  reset_block(gSeaStateExtremes);
  reset_block(gTransferFunctionTable);
  reset_history_area();
  reset_load_pass_memory();
  // These values belong to no block, so each is set to zero by hand; another plain global of this
  // kind needs its own line here, or it carries over into the next run.
  NWCD3 = 0;
  NWMDL = 0;
  NTYPE = 0;
  LFILE = 0;
  NCOND = 0;
  SurfaceSeriesOption = 0;
  StructuralDryWeight = 0.0f;
}
