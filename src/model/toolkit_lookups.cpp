// Typed look-ups of the toolkit over the results-file layer: record search,
// sections, materials and the highest load case.
#include <algorithm>
#include <string>

#include "frame/message.h"
#include "model/datatype_catalogue.h"
#include "model/toolkit.h"
#include "platform/numconv.h"
#include "results/results_files.h"

namespace {

// Finds records by the integer keys they carry. QVXSEC and QVXMAT share findKeyed, which takes the
// key position from the datatype catalogue and lets QVXSRC read that datatype from its first
// record on. QVXHLC walks the same catalogue but asks the results layer for the highest references
// instead of reading records. A walk starts with catalogue option 1 and continues with 2, so the
// position is held by the catalogue and two walks must not be interleaved.
constexpr int kLongerThanBuffer = 7304;

// Whether the catalogue entry is a MODL datatype with a key field of kind.
int keyPosition(const CatalogueEntry& e, std::string_view kind) {
  if (!text_eq(e.category.view(), "MODL")) return 0;
  // The first key of the wanted kind wins; 0 means that the datatype cannot be searched by it.
  for (int k = 0; k < std::min(e.B + e.C, kCatalogueKeys); ++k)
    if (text_eq(e.keyKinds[k].view(), kind)) return e.keyPositions[k];
  return 0;
}

// Looks for the record whose key field equals number in one datatype: 1
// found, 0 not there, -1 a negative status (stop).
int tryDatatype(std::string_view name, int position, int number, CharRef DATATYPE, int& count, float* buffer,
                int length) {
  int ierr = 0;
  QVXSRC(name, count, &position, &number, 1, buffer, length, ierr);
  if (ierr == 0) {
    DATATYPE = name;
    return 1;
  }
  // The buffer may still hold the last record read, so count 0 and the blank DATATYPE are what
  // tell the caller that nothing was found.
  count = 0;
  return ierr < 0 ? -1 : 0;
}

// QVXSEC and QVXMAT: one named datatype, or a walk of the catalogue.
void findKeyed(std::string_view routine, std::string_view kind, std::string_view walkOption, bool beamLast,
               std::string_view option, int number, CharRef DATATYPE, int& count, float* buffer, int length) {
  count = 0;
  DATATYPE.blank();
  // Number 0 stands for no reference and ends the search without a message.
  if (number == 0) return;
  int ierr = 0;
  if (!text_eq(option, walkOption)) {
    CatalogueEntry e;
    e.name = option;
    DatatypeCatalogue(0, e, ierr);
    if (ierr != 0) {
      MSGPUT(std::string(routine) + " called with illegal value of OPTION:");
      MSGTXT(1, option);
      MSGUSE(5);
      return;
    }
    const int position = keyPosition(e, kind);
    // A known datatype without the key, or TDSECT, gives an empty result silently; only an unknown
    // name is reported.
    if (position > 0 && !text_eq(e.name.view(), "TDSECT")) {
      tryDatatype(e.name.view(), position, number, DATATYPE, count, buffer, length);
    }
    return;
  }
  CatalogueEntry e;
  int beamPosition = 0;
  // continue also passes through option1 = 2, so a skipped entry moves the walk on rather than
  // restarting it.
  for (int option1 = 1;; option1 = 2) {
    e = CatalogueEntry{};
    DatatypeCatalogue(option1, e, ierr);
    if (ierr == -3) continue;  // the blank position
    // Status 1 comes with the last entry, which must still be tried before the loop ends below.
    if (ierr != 0 && ierr != 1) break;
    const int position = keyPosition(e, kind);
    if (position > 0 && !text_eq(e.name.view(), "TDSECT")) {
      if (beamLast && text_eq(e.name.view(), "GBEAMG")) {
        beamPosition = position;
      } else {
        const int found = tryDatatype(e.name.view(), position, number, DATATYPE, count, buffer, length);
        // Both a hit and a negative status end the walk; after the latter the postponed GBEAMG is
        // not tried either.
        if (found != 0) return;
      }
    }
    if (ierr == 1) break;  // IEND, the last datatype
  }
  if (beamPosition > 0) tryDatatype("GBEAMG", beamPosition, number, DATATYPE, count, buffer, length);
}

}  // namespace

void QVXSRC(std::string_view DATATYPE, int& count, const int* positions, const int* values, int nconditions,
            float* buffer, int length, int& IERR) {
  IERR = -1;
  count = 0;
  int ierr = 0;
  // Without the rewind the search would start wherever an earlier read had stopped.
  RWND73(DATATYPE, 0, ierr);
  if (ierr != 0) {
    IERR = ierr;
    return;
  }
  Text<8> name(DATATYPE);
  for (;;) {
    int nw = 0, room = length;
    GREC73(name, nw, buffer, room, ierr);
    if (ierr != 0 && ierr != kLongerThanBuffer) {
      IERR = ierr;
      return;
    }
    bool match = true;
    for (int k = 0; k < nconditions && match; ++k)
      match = positions[k] >= 1 && positions[k] <= nw && nint_sat(buffer[positions[k] - 1]) == values[k];
    if (match) {
      count = nw;
      IERR = 0;
      return;
    }
  }
}

void QVXSEC(std::string_view option, int section, CharRef DATATYPE, int& count, float* buffer, int length) {
  findKeyed("QVXSEC", "SECT", "SECTION", true, option, section, DATATYPE, count, buffer, length);
}

void QVXMAT(std::string_view option, int material, CharRef DATATYPE, int& count, float* buffer, int length) {
  findKeyed("QVXMAT", "MATE", "ANY", false, option, material, DATATYPE, count, buffer, length);
}

void QVXHLC(int& highest, int& IERR) {
  highest = 0;
  IERR = 0;
  int ierr = 0;
  for (int option = 1;; option = 2) {
    CatalogueEntry e;
    DatatypeCatalogue(option, e, ierr);
    if (ierr == -3) continue;
    if (ierr != 0 && ierr != 1) return;
    if (text_eq(e.category.view(), "LOAD")) {
      int ordinal = 0;
      // Finds which key is the load case, counted from 1. If it is the second, refs[1] holds the
      // highest one for this datatype.
      for (int k = 0; k < std::min(e.B, kCatalogueKeys) && ordinal == 0; ++k)
        if (text_eq(e.keyKinds[k].view(), "LOAD")) ordinal = k + 1;
      if (ordinal > 0) {
        int nrec = 0, refs[3] = {}, nref = 0, status = 0;
        GNRC73(e.name.view(), nrec, refs, nref, status);
        if (status < 0) {
          IERR = status;
          return;
        }
        // Datatypes without records are passed over, and refs has room for three keys only.
        if (nrec > 0 && ordinal <= 3) highest = std::max(highest, refs[ordinal - 1]);
      }
    }
    if (ierr == 1) return;
  }
}
