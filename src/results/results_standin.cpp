// Least form of the selected-record read until the results layer's own
// lands: it walks the data group of the formatted input slot for the record
// whose reference value matches. The file's records must carry their length
// word first, as the layer delivers them.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/numconv.h"
#include "platform/text.h"
#include "results/results_files.h"

namespace {
// Position of the reference value in the delivered record: the third word
// for the node and element identifications, else the second.
int referencePosition(std::string_view name) {
  const std::string n(rtrim(text_sub(name, 1, 8)));
  return n == "GNODE" || n == "GELMNT1" ? 3 : 2;
}
}  // namespace

void GRES73(std::string_view IDGR, int& NW, const int* IREF, int NIREF, float* RECORD, int& LENREC,
            int& IERR) {
  NW = 0;
  const int refAt = referencePosition(IDGR);
  int nrec = 0, nref = 0;
  int extents[3] = {};
  GNRC73(IDGR, nrec, extents, nref, IERR);
  if (IERR != 0) return;
  RWND73(IDGR, 1, IERR);
  if (IERR != 0) return;
  std::vector<float> buffer(4096);
  Text<8> group;
  for (int r = 1; r <= nrec; ++r) {
    group = IDGR;
    int nw = 0;
    int room = static_cast<int>(buffer.size());
    GREC73(group, nw, buffer.data(), room, IERR);
    if (IERR != 0 && IERR != 7304) return;
    const std::vector<float> rec(buffer.begin(), buffer.begin() + nw);
    if (static_cast<int>(rec.size()) < refAt || NIREF < 1) continue;
    if (nint_sat(rec[refAt - 1]) != IREF[0]) continue;
    const int n = static_cast<int>(rec.size());
    const int stored = std::min(n, LENREC);
    std::copy(rec.begin(), rec.begin() + stored, RECORD);
    NW = stored;
    IERR = n > LENREC ? 7304 : 0;
    LENREC = stored;
    return;
  }
  IERR = 7306;
}
