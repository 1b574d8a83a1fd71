/*
 * Calls each subsystem's own reset in turn, from storage and results through input, waves and
 * model to the elements; none hands back a status. State added by a new subsystem carries over
 * between runs unless its reset is called here too.
 */
#include "loads/run_state.h"

#include "constrained/constrained_services.h"
#include "elements/elements.h"
#include "frame/frame_state.h"
#include "frame/registry.h"
#include "input/input_state.h"
#include "irregular_sea/sea_services.h"
#include "loads/loads_services.h"
#include "memberloads/memberloads_services.h"
#include "model/model_services.h"
#include "numerics/machine_constants.h"
#include "results/results_files.h"
#include "storage/storage_services.h"
#include "waves/wave_services.h"

void reset_run_state() {
  reset_storage_state();
  reset_results_state();
  reset_frame_state();
  reset_registry();
  reset_numerics_state();
  reset_input_state();
  reset_waves_state();
  reset_memberloads_state();
  reset_model_state();
  reset_loads_state();
  reset_irregular_sea_state();
  reset_constrained_state();
  reset_elements_state();
}
