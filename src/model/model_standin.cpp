// Least forms of the structural model access until it is built: every step
// succeeds without reading a model.
#include "frame/standin_status.h"
#include "model/model_services.h"

void getMarineGrowth(int& status) {
  status = standin_status("getMarineGrowth");
  if (status >= 0) createGrowthSegmentTables(40, 9);
}
