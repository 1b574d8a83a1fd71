// Tables of the hydrodynamic data set: the coefficient tables (drag and
// inertia functions, coefficients by diameter, depth and API recipe, air
// drag, the priority list), marine growth, the wave-direction coefficient
// rows of the CGWD cards and the wave-kinematics adjustment factor.
#pragma once

#include <memory>
#include <set>

#include "platform/farray.h"
#include "platform/numconv.h"
#include "platform/text.h"

// One drag (CDRG) or inertia (CMAS) function table. T[p] is place p:
//   0          number of roughness values (at most 5)
//   1..5       number of points of roughness e
//   6..10      roughness value e (ROUGHNUM)
//   10k+e      Reynolds or Keulegan-Carpenter number of point k (1..9) of roughness e
//   10k+e+5    coefficient of that point
struct CoefficientFunctionTable {
  static constexpr int kRoughness = 5;
  static constexpr int kPoints = 9;
  int kind = 0;   // CTID: 1 Reynolds number, 2 Keulegan-Carpenter number, 3 both given
  int count = 0;  // cards read
  float T[101] = {};

  int nTables() const { return int_sat(T[0]); }
  int nPoints(int e) const { return int_sat(T[e]); }
  float roughness(int e) const { return T[5 + e]; }
  float argument(int k, int e) const { return T[10 * k + e]; }
  float coefficient(int k, int e) const { return T[10 * k + e + 5]; }
};

struct CoefficientTables {
  CoefficientFunctionTable drag;     // CDRG
  CoefficientFunctionTable inertia;  // CMAS

  int nCDIA = 0;                     // CDIA cards (row pairs)
  Array2<float, 12, 3> CDIA;         // diameter, CDN, CMN
  int nCDFN = 0;
  // diameter, CDNF, CDLF, CMNF, CMLF (fouled), CDNNF, CDLNF, CMNNF, CMLNF (non-fouled)
  Array2<float, 12, 9> CDFN;
  int nCOEF = 0;
  Array2<float, 10, 5> COEF;         // Z1, Z2, CDN, CDL, CMN
  int nCDWR = 0;                     // CDWR cards (row pairs)
  Array2<float, 40, 4> CDWR;         // RN, CDX, third air drag coefficient, CDZ
  int nCDWRRows = 0;                 // rows of CDWR in use, set when the table is sorted
  // APIM rows (count in CardCountBlock): first member, last member, step,
  // superelement type, superelement index, ROUGH, WAKE, CDN, CDL, CMN, CML.
  Array2<float, 1000, 11> APIM;
  // CPRI words in the order given (count in CardCountBlock), and the known sources.
  Text<10> CPRI[6];
  Text<10> knownSources[6] = {"FEM", "API", "COEF", "FUNC", "SPEC", "CDIR"};
  float mfDiameterLimit = 0.0f;      // MFPR: smaller members keep plain Morison inertia
};
extern CoefficientTables gCoefficientTables;

// Marine-growth rows of the MGRW cards.
struct MarineGrowthTable {
  int count = 0;
  Array2<float, 100, 7> rows;  // Z1, Z2, HMGRW, HROUGH, INFLG, IMEM, GRWFAC
};
extern MarineGrowthTable gMarineGrowthTable;

// Rows of the CGWD cards and the index of their coefficient groups, created
// on the first CGWD card. CDCM_GWD: one row per card, columns IGWD, CD1, CD2,
// CD3, CM1, CM2, CM3, DIR, ISEA and a tenth completed by the hydrodynamic
// summary. CGWD: one row per coefficient group, seven columns, zero at
// creation. Both are stored by columns with their own row counts.
struct CgwdTables {
  static constexpr int kCardRows = 720000;
  static constexpr int kCardColumns = 10;
  static constexpr int kGroupRows = 20000;
  static constexpr int kGroupColumns = 7;

  std::unique_ptr<float[]> CDCM_GWD;
  std::unique_ptr<float[]> CGWD;
  int cardRows = 0;    // rows of CDCM_GWD as allocated
  int groupRows = 0;   // rows of CGWD as allocated
  float lastIGWD = 0.0f;        // IGWD of the previous card
  std::set<float> knownGroups;  // IGWD values of the stored rows

  bool allocated() const { return CDCM_GWD != nullptr && CGWD != nullptr; }
  float& cdcm(int row, int col) { return CDCM_GWD[(row - 1) + static_cast<std::ptrdiff_t>(col - 1) * cardRows]; }
  float& cgwd(int row, int col) { return CGWD[(row - 1) + static_cast<std::ptrdiff_t>(col - 1) * groupRows]; }
};
extern CgwdTables gCgwdTables;

// Creates both CGWD tables at their full size (zero-filled); false, with
// neither table kept, when either cannot be created.
bool allocate_cgwd_tables();
// Releases both CGWD tables.
void release_cgwd_tables();
// Test seam: when set, allocate_cgwd_tables fails as if memory ran out.
extern bool gCgwdAllocationFails;

// Wave-kinematics adjustment factor of the KSCA card.
extern float KINSCA;

void reset_hydro_tables();
