// Text records on sequential results files ("DATE", "TEXT" and the type-4
// groups with one reference value): their lines are packed texts in the
// record array.
#include "platform/record_io.h"
#include "results/results_state.h"
#include "results/sequential_records.h"

namespace results {

namespace {
// The packed-text routine of the storage library is not there yet: text
// records are refused until it is.
void notBuilt(int& IERR) {
  IERR = -kUnsupportedType;
  line(" *** Text records on sequential results files are not built yet.");
}
}  // namespace

void readTextRecord(int, std::string_view, int, const float*, float*, int& NW, int&, int& IERR) {
  NW = 0;
  notBuilt(IERR);
}
void readTextMembers(int, std::string_view, int& NW, float*, int&, int& IERR) {
  NW = 0;
  notBuilt(IERR);
}
void writeTextRecord(int, std::string_view, int, const float*, int, int&, int& IERR) { notBuilt(IERR); }
void writeTextMembers(int, std::string_view, const float*, int&, int& IERR) { notBuilt(IERR); }

}  // namespace results
