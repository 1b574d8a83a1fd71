// Least forms of the structural model access until it is built: every step
// succeeds without reading a model; the growth segment tables are real.
#include "frame/standin_status.h"
#include "model/model_services.h"

GrowthSegmentTables gGrowthSegmentTables;

void createGrowthSegmentTables(int rows, int cols) {
  GrowthSegmentTables& t = gGrowthSegmentTables;
  t.rows = rows;
  t.cols = cols;
  t.first.assign(static_cast<size_t>(rows) * cols, 0.0f);
  t.second.assign(static_cast<size_t>(rows) * cols, 0.0f);
}

void QVXTOL(int, int, int, const int*, int, int, const int*, int, int& status) {
  status = standin_status("QVXTOL");
}
void GEOQVD(std::string_view, int, int, int, int& status) { status = standin_status("GEOQVD"); }
void GEOSET(std::string_view, int, int, int& status) { status = standin_status("GEOSET"); }
void getStructData(int& status) { status = standin_status("getStructData"); }
void getMarineGrowth(int& status) {
  status = standin_status("getMarineGrowth");
  if (status >= 0) createGrowthSegmentTables(40, 9);
}
void markRepeatedGrowth(int& status) { status = standin_status("markRepeatedGrowth"); }
void GEONSE(int& count) { count = 0; }
void freeStructData() {
  gGrowthSegmentTables = GrowthSegmentTables{};
}
