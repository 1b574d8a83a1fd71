#include "input/hydro_tables.h"

#include "platform/block.h"

MarineGrowthTable gMarineGrowthTable;
CoefficientTableCounts gCoefficientTableCounts;
float KINSCA = 1.0f;

void reset_hydro_tables() {
  reset_block(gMarineGrowthTable);
  reset_block(gCoefficientTableCounts);
  KINSCA = 1.0f;
}
