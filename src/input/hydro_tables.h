// Tables of the hydrodynamic data set: marine growth, coefficient table
// counts and the wave-kinematics adjustment factor.
#pragma once

// Marine-growth rows of the MGRW cards.
struct MarineGrowthTable {
  int count = 0;
  float rows[100][7] = {};  // Z1, Z2, HMGRW, HROUGH, INFLG, IMEM, GRWFAC
};
extern MarineGrowthTable gMarineGrowthTable;

// Counts of the drag and inertia coefficient tables (both at least 1 makes
// the wave set-up keep the linear equivalent of every wave).
struct CoefficientTableCounts {
  int nDragTables = 0;
  int nInertiaTables = 0;
};
extern CoefficientTableCounts gCoefficientTableCounts;

// Wave-kinematics adjustment factor of the KSCA card.
extern float KINSCA;

void reset_hydro_tables();
