// Reset of all module data of the member loads, for tests and a fresh run.
#include "memberloads/freq_internal.h"
#include "memberloads/freq_loads.h"
#include "memberloads/harmonic_totals.h"
#include "memberloads/memberloads_services.h"
#include "memberloads/module_data.h"
#include "memberloads/morison_part.h"
#include "memberloads/wacyl.h"
#include "platform/block.h"

// Delegates part of the work to reset_module_data and resets the remaining blocks here, so new
// shared state must be added to one of the two.
void reset_memberloads_state() {
  reset_member_state();
  gConceptHydroData = ConceptHydroData{};
  LMSEL = true;
  reset_module_data();
  reset_log_interpolate();
  reset_block(gFreqDomainBlock);
  freqml::reset_linearisation_memo();
  freqml::reset_drag_kernel_memo();
  freqml::reset_depth_factor_memo();
  reset_block(gHarmonicTotals);
  reset_block(gMemberKinematicsSets);
  reset_block(gSuperpositionCounters);
  reset_block(gCylinderDiffractionResults);
  // MLOA84 also clears gWork on entry to each part; this covers reads made before the next part.
  reset_block(mlpart::gWork);
  reset_block(mlpart::gGrowthCheckModeNote);
}
