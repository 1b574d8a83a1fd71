/*
 * Holds the hydrodynamic tables. The two large CGWD arrays are created on demand and can be
 * released on their own, their row counts changing with them.
 */
#include "input/hydro_tables.h"

#include <new>

#include "platform/block.h"

constinit CoefficientTables gCoefficientTables;
constinit MarineGrowthTable gMarineGrowthTable;
CgwdTables gCgwdTables;  // holds a std::set: a few stores at start-up
bool gCgwdAllocationFails = false;
float KINSCA = 1.0f;

bool allocate_cgwd_tables() {
  CgwdTables& t = gCgwdTables;
  // Old arrays go first, so a failed call leaves no tables and zero row counts.
  release_cgwd_tables();
  if (gCgwdAllocationFails) return false;
  const std::size_t cards = static_cast<std::size_t>(CgwdTables::kCardRows) * CgwdTables::kCardColumns;
  const std::size_t groups = static_cast<std::size_t>(CgwdTables::kGroupRows) * CgwdTables::kGroupColumns;
  std::unique_ptr<float[]> a(new (std::nothrow) float[cards]());
  std::unique_ptr<float[]> b(new (std::nothrow) float[groups]());
  if (!a || !b) return false;
  // Reached only when both arrays exist; otherwise a and b free whatever was created.
  t.CDCM_GWD = std::move(a);
  t.CGWD = std::move(b);
  t.cardRows = CgwdTables::kCardRows;
  t.groupRows = CgwdTables::kGroupRows;
  return true;
}

void release_cgwd_tables() {
  CgwdTables& t = gCgwdTables;
  t.CDCM_GWD.reset();
  t.CGWD.reset();
  t.cardRows = 0;
  t.groupRows = 0;
}

// gCgwdAllocationFails keeps its value through this reset.
void reset_hydro_tables() {
  reset_block(gCoefficientTables);
  reset_block(gMarineGrowthTable);
  reset_block(gCgwdTables);
  KINSCA = 1.0f;
}
