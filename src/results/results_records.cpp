// The record routines of the layer: each chooses the road of the slot's
// kind (sequential or direct access) and writes the error-return lines.
#include <algorithm>

#include "platform/numconv.h"
#include "platform/record_io.h"
#include "results/results_files.h"
#include "results/results_state.h"
#include "results/sequential_records.h"
#include "storage/storage_services.h"

namespace results {

namespace {

// Reference values of a record as its record type places them.
int recordReferences(const float* RECORD, int lenrec, int irec, int nref, int iref[3]) {
  // Word k counts from 1, and a word beyond lenrec reads as 0, so a short record is not read past
  // its end.
  auto word = [&](int k) { return k <= lenrec ? roundWord(RECORD[k - 1]) : 0; };
  const int n = std::clamp(nref, 0, 3);
  for (int i = 0; i < 3; ++i) iref[i] = i < n ? word(i + 2) : 0;
  // A type-3 record with one reference has it in word 3 instead of word 2; a type-5 record with
  // two has them in words 2 and 6 instead of 2 and 3.
  if (irec == 3 && n >= 1) iref[0] = word(3);
  if (irec == 5 && n >= 2) iref[1] = word(6);
  return n;
}

// Slot 0 means no file on that side; the empty text keeps the index from becoming -1.
std::string_view kindOf(int s) { return s >= 1 ? st().slotKind[s - 1].view() : std::string_view(); }

void impossibleKind(int& IERR) {
  IERR = -kImpossibleFileType;
  line("     Impossible file type.");
}

}  // namespace

// The closing lines of every error of PRES73.
void putRecordError(std::string_view IDGR, const float* RECORD, int lenrec, int IERR) {
  // This line is written whatever the print switch; a negative switch drops only the references
  // that follow.
  rio::writef(printUnit(), "(A,2I6)", " *** ERROR RETURN FROM PRES73, ERROR FLAG =", IERR, gSAFE.IERR);
  if (st().printSwitch < 0) return;
  int ind = 0, nref = 0, irec = 0, status = 0;
  // The status is not tested: under 7309 the lookup still supplies NREF and IREC, which are what
  // the line below needs.
  LKIN73(IDGR, ind, nref, irec, status);
  int iref[3];
  const int n = recordReferences(RECORD, lenrec, irec, nref, iref);
  rio::writef(printUnit(), "(3A,I2,A,3I8)", "     Pointer table error. IDGR:", IDGR, " NREF:", nref, " IREF:",
              rio::arr(iref, n));
}

}  // namespace results

using namespace results;

void PRES73(std::string_view IDGR, int NW, float* RECORD, int& LENREC, int& IERR) {
  IERR = 0;
  const int s = st().outputSlot;
  // The put may change LENREC, so the caller's length is kept to bound the words read for the
  // error lines.
  const int given = LENREC;
  if (isSequential(s)) {
    putSequential(s, IDGR, NW, RECORD, LENREC, IERR, false);
  } else if (isDirect(s)) {
    putDirect(IDGR, NW, RECORD, LENREC, IERR);
  } else {
    impossibleKind(IERR);
  }
  if (IERR < 0) putRecordError(IDGR, RECORD, given, IERR);
}

// The sequential road goes on with the record being written, so IREF, NIREF and IPREC are not used
// there. Its errors get their return line here; the direct road's IERR is passed back as it comes.
void PREM73(std::string_view IDGR, int NWG, const int* IREF, int NIREF, int IPREC, float* RECORD, int& NREC,
            int& IERR) {
  IERR = 0;
  const int s = st().outputSlot;
  if (isSequential(s)) {
    putSequentialMembers(s, IDGR, NWG, RECORD, NREC, IERR);
    if (IERR < 0) errorReturn("PREM73", IERR);
  } else if (isDirect(s)) {
    putMembersDirect(IDGR, NWG, IREF, NIREF, IPREC, RECORD, NREC, IERR, false);
  } else {
    IERR = -kImpossibleFileType;
    line("     Impossible file type for operation.");
    errorReturn("PREM73", IERR);
  }
}

void GREM73(std::string_view IDGR, int& NW, const int* IREF, int NIREF, int IPREC, float* RECORD, int& LENREC,
            int& IERR) {
  IERR = 0;
  NW = 0;
  const int s = st().inputSlot;
  if (isSequential(s)) {
    readSequentialMembers(s, IDGR, NW, IPREC, RECORD, LENREC, IERR, false);
  } else if (isDirect(s)) {
    membersDirect(IDGR, NW, IREF, NIREF, IPREC, RECORD, LENREC, IERR, "GREM73");
  } else {
    IERR = -kImpossibleFileType;
    rio::writef(printUnit(), "(2A)", "     Impossible file type for operation. ", kindOf(s));
    errorReturn("GREM73", IERR);
  }
}

void GRES73(std::string_view IDGR, int& NW, const int* IREF, int NIREF, float* RECORD, int& LENREC, int& IERR) {
  IERR = 0;
  NW = 0;
  const int s = st().inputSlot;
  // Selection by reference values goes through direct access, so a sequential slot, or no slot at
  // all, ends in the error below with NW 0.
  if (isDirect(s)) {
    getDirect(IDGR, NW, IREF, NIREF, RECORD, LENREC, IERR);
    return;
  }
  IERR = -kImpossibleFileType;
  rio::writef(printUnit(), "(2A)", "     Impossible file type for operation.", kindOf(s));
  errorReturn("GRES73", IERR);
}

void GREC73(CharRef IDGR, int& NW, float* RECORD, int& LENREC, int& IERR) {
  IERR = 0;
  NW = 0;
  const int s = st().inputSlot;
  if (isSequential(s)) {
    // The sequential road fills IDGR with the name it found, while the direct road takes the
    // wanted group from it.
    readSequential(s, IDGR, NW, RECORD, LENREC, IERR, false);
  } else if (isDirect(s)) {
    readDirect(IDGR, NW, RECORD, LENREC, IERR, "GREC73");
  } else {
    IERR = -kImpossibleFileType;
    rio::writef(printUnit(), "(2A)", "     Impossible file type for operation.", kindOf(s));
    errorReturn("GREC73", IERR);
  }
}

void RWND73(std::string_view IDGR, int LEVEL, int& IERR) {
  IERR = 0;
  // On a sequential file, or with no input slot, this does nothing and still returns 0; the file
  // is not moved back.
  if (isDirect(st().inputSlot)) rewindDirect(IDGR, LEVEL, IERR);
}

void GNRC73(std::string_view IDGR, int& NREC, int* IREF, int& NREF, int& IERR) {
  IERR = 0;
  // After the file-type error NREC is 0 but IREF and NREF are not set, so a caller has to test
  // IERR before using them.
  NREC = 0;
  const int s = st().inputSlot;
  if (isDirect(s)) {
    countDirect(IDGR, NREC, IREF, NREF, IERR);
    return;
  }
  IERR = -kImpossibleFileType;
  errorFlagLine("GNRC73", IERR, " Impossible file type for operation.");
}

void GTXT73(std::string_view IDGR, const int* IREF, int NIREF, CharRef TNAME, int& NNAM, int MAXLIN, char* TLINE,
            int lineLength, int& NLIN, int& IERR) {
  IERR = 0;
  // Both counts are zeroed before the kind is tested, so a loop up to NLIN takes no line after
  // that error.
  NNAM = NLIN = 0;
  const int s = st().inputSlot;
  if (isDirect(s)) {
    textDirect(IDGR, IREF, NIREF, TNAME, NNAM, MAXLIN, TLINE, lineLength, NLIN, IERR);
    return;
  }
  IERR = -kImpossibleFileType;
  rio::writef(printUnit(), "(2A)", "     Impossible file type for operation.", kindOf(s));
  errorReturn("GTXT73", IERR);
}
