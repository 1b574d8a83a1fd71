// Reset of all module data of the member loads, for tests and a fresh run.
#include "memberloads/memberloads_services.h"
#include "memberloads/module_data.h"
#include "platform/block.h"

void reset_memberloads_state() {
  reset_member_state();
  gConceptHydroData = ConceptHydroData{};
  LMSEL = true;
  reset_module_data();
}
