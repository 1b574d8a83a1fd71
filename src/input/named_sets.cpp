// Named sets of the structural model file: member-list records "GSETMEMB"
// (value 1 the number of values, value 2 the set number, value 4 the set
// type, values 6 on the members) and set-name records "TDSETNAM" selected by
// the set number.
#include "input/named_sets.h"

#include <algorithm>

#include "frame/text_utils.h"
#include "platform/numconv.h"
#include "platform/text.h"
#include "results/results_files.h"

namespace {
constexpr int kBufferSize = 2000;
constexpr int kDescriptionLines = 50;
constexpr int kDescriptionLength = 72;
constexpr int kNoGroup = 7309;
}  // namespace

void INSETM(std::string_view setName, int memberNumber, int setType, int& result) {
  float buffer[kBufferSize];
  char description[kDescriptionLines * kDescriptionLength];
  Text<8> fetchedName;
  Text<8> group;
  bool nameFetched = false;  // a name was fetched in this call
  bool nameGiven = false;    // ... and its record carried one
  int fetchedSet = 0;
  bool setSeen = false;

  result = 0;
  const int nameLength = LENSTR(setName);
  const std::string_view wanted = setName.substr(0, static_cast<size_t>(nameLength));

  int records = 0, nref = 0, ierr = 0;
  int extents[3] = {};
  GNRC73("GSETMEMB", records, extents, nref, ierr);
  if (ierr == kNoGroup) {
    result = 2;
    return;
  }
  if (ierr != 0) {
    result = -1;
    return;
  }
  RWND73("GSETMEMB", 1, ierr);
  if (ierr != 0) {
    result = -1;
    return;
  }

  for (int r = 1; r <= records; ++r) {
    group = "GSETMEMB";
    int nw = 0, room = kBufferSize;
    GREC73(group, nw, buffer, room, ierr);
    if (ierr != 0) {
      result = -1;
      return;
    }
    if (nint_sat(buffer[3]) != setType) continue;

    const int set = nint_sat(buffer[1]);
    if (!nameFetched || set != fetchedSet) {
      // A record without a name must not leave an earlier set's name here.
      fetchedName.blank();
      int nnam = 0, nlin = 0;
      const int ref[1] = {set};
      GTXT73("TDSETNAM", ref, 1, fetchedName, nnam, kDescriptionLines, description, kDescriptionLength,
             nlin, ierr);
      if (ierr != 0) {
        result = -1;
        return;
      }
      TXTCNV(fetchedName, "Left");
      nameFetched = true;
      nameGiven = nnam > 0 && !is_blank(fetchedName);
      fetchedSet = set;
    }
    if (!nameGiven || rtrim(fetchedName.view()) != wanted) continue;

    setSeen = true;
    const int last = std::min(nint_sat(buffer[0]), nw);
    for (int k = 6; k <= last; ++k) {
      if (nint_sat(buffer[k - 1]) == memberNumber) {
        result = 1;
        return;
      }
    }
  }
  result = setSeen ? 0 : 2;
}
