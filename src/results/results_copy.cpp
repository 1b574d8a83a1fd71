// Copying the data groups of the current input file to the current output
// file (MRES73), any kind to any kind: the pointer tables on the output,
// the control records of a sequential output, and records longer than the
// record array in pieces through the member routines. The copy has record
// routines of its own (GREC73_R, PRES73_R, GREM73_R, PREM73_R), which differ
// from the ordinary ones where the copy needs it.
#include <algorithm>
#include <vector>

#include "platform/record_io.h"
#include "results/results_files.h"
#include "results/results_state.h"
#include "results/sequential_records.h"
#include "storage/storage_services.h"

namespace results {

namespace {

constexpr int kArrayWords = 1152;  // each of the two record arrays

// Work storage of the copy, kept from call to call.
struct CopyState {
  int precision = 0;   // of the last group copied from a direct-access input
  // Kept between records because it sets the read length in record(). Both run() and longRecord()
  // change it.
  int recordType = 0;  // last determined
  std::vector<float> narrow = std::vector<float>(kArrayWords);
  std::vector<float> wide = std::vector<float>(kArrayWords);
};
CopyState gCopy;

// --------------------------------------------------- the copy's record routines

void GREC73_R(CharRef IDGR, int& NW, float* RECORD, int& LENREC, int& IERR) {
  const int s = st().inputSlot;
  if (isSequential(s)) {
    readSequential(s, IDGR, NW, RECORD, LENREC, IERR, true);
  } else {
    readDirect(IDGR, NW, RECORD, LENREC, IERR, "GREC73_R");
  }
}

// Puts one record on the output slot, whatever its kind. A negative IERR has already been reported
// through putRecordError when it returns.
void PRES73_R(std::string_view IDGR, int NW, float* RECORD, int& LENREC, int& IERR) {
  IERR = 0;
  const int s = st().outputSlot;
  // The put routines take LENREC by reference, so the length given is kept for the error report.
  const int given = LENREC;
  if (isSequential(s)) {
    putSequential(s, IDGR, NW, RECORD, LENREC, IERR, true);
  } else if (isDirect(s)) {
    // A pointer-table information record read as an ordinary record is not
    // stored on a direct-access output.
    int ind = 0, nref = 0, irec = 0, look = 0;
    LKOU73(IDGR, ind, nref, irec, look);
    // Returns with IERR 0, so the copy goes on as if the record had been stored.
    if (nref >= 1 && nref <= 3 && LENREC >= 1 && RECORD[0] < 0.0f) return;
    putDirect(IDGR, NW, RECORD, LENREC, IERR);
  } else {
    IERR = -kImpossibleFileType;
    line("     Impossible file type.");
  }
  if (IERR < 0) putRecordError(IDGR, RECORD, given, IERR);
}

// A sequential input reads on from where it stands, so the references are used only for direct
// access.
void GREM73_R(std::string_view IDGR, int& NW, const int* IREF, int NIREF, int IPREC, float* RECORD, int& LENREC,
              int& IERR) {
  const int s = st().inputSlot;
  if (isSequential(s)) {
    readSequentialMembers(s, IDGR, NW, IPREC, RECORD, LENREC, IERR, true);
  } else {
    membersDirect(IDGR, NW, IREF, NIREF, IPREC, RECORD, LENREC, IERR, "GREM73_R");
  }
}

void PREM73_R(std::string_view IDGR, int NWG, const int* IREF, int NIREF, int IPREC, float* RECORD, int& NREC,
              int& IERR) {
  const int s = st().outputSlot;
  if (isSequential(s)) {
    putSequentialMembers(s, IDGR, NWG, RECORD, NREC, IERR);
    if (IERR < 0) errorReturn("PREM73", IERR);
  } else {
    putMembersDirect(IDGR, NWG, IREF, NIREF, IPREC, RECORD, NREC, IERR, true);
  }
}

// --------------------------------------------------- the copy

enum class Next { Record, GroupEnd, CopyEnd, Error };

// State of one MRES73 call. run() goes through the groups, record() copies one record and
// longRecord() the rest of a long one. IERR refers to the caller's variable, so a status set at
// any depth is what the caller sees.
struct Copy {
  int IOPT;
  int& IERR;
  bool wide = false;
  int lastLenrec = 1028;

  // Ask for the array again after a change of wide; a pointer taken earlier still leads to the
  // other one.
  float* array() { return wide ? gCopy.wide.data() : gCopy.narrow.data(); }

  bool sequentialOutput() const { return isSequential(st().outputSlot); }
  int outputWidth() const { return st().outputSlot >= 1 ? st().fieldWidth[st().outputSlot - 1] : 0; }

  // A control record of the copy on the output.
  bool control(std::string_view name, int nw, float a, float b) {
    float rec[4] = {a, b, 0.0f, 0.0f};
    int lenrec = 1028;
    // Overwrites the current record array, so a control record can be written only between data
    // records.
    std::copy(rec, rec + 4, array());
    PRES73_R(name, nw, array(), lenrec, IERR);
    return IERR >= 0;
  }

  // The rest of a record longer than the array, through the member routines.
  Next longRecord(std::string_view name, int nw, int lenrec) {
    // First word not yet copied, as record() has put the start of the record. With 3000 words and
    // a length of 1028, the pieces begin at word 1029.
    int IPREC = std::min(nw, lenrec) + 1;
    int ind = 0, nref = 0, irec = 0, look = 0;
    LKIN73(name, ind, nref, irec, look);
    if (look < 0) {
      IERR = look;
      return Next::Error;
    }
    // A group without a table is treated as having one reference, taken from the record itself.
    if (look == kUnknownGroup) nref = 1;
    gCopy.recordType = irec;
    float* a = array();
    int iref[3] = {0, 0, 0};
    if (nref == 0) {
      iref[0] = ind > 0 ? dw(ind, IDSEQ) : 0;
    } else {
      // The references come from the first words of the record, so they must be picked up before
      // GREM73_R fills the same array with the next piece. Record types 3 and 5 keep one of them
      // at a different place.
      for (int i = 0; i < std::min(nref, 3); ++i) iref[i] = roundWord(a[i + 1]);
      if (irec == 3) iref[0] = roundWord(a[2]);
      if (irec == 5 && nref == 2) iref[1] = roundWord(a[5]);
    }
    const bool seqIn = isSequential(st().inputSlot);
    int LENREC = 1024;
    for (;;) {
      int NW = 0, status = 0;
      GREM73_R(name, NW, iref, nref, IPREC, a, LENREC, status);
      // The piece would start behind the end of the record, so all of it has been copied.
      if (status == kOutsideRecord) break;
      if (status != 0 && status != kLongerThanBuffer) {
        IERR = status;
        return Next::Error;
      }
      // A sequential output adds the words read in this piece; the member
      // reader of a sequential input counts the record's words so far.
      int nwg = NW;
      // Turns the running count into the size of this piece: with IPREC 1029 and a count of 2052,
      // the piece has 1024 words.
      if (sequentialOutput() && seqIn && (irec == 2 || irec == 3 || irec == 5)) nwg = NW - (IPREC - 1);
      int put = 0;
      PREM73_R(name, nwg, iref, nref, IPREC, a, LENREC, put);
      IERR = put;
      if (put < 0) return Next::Error;
      if (put == kLongerThanBuffer || status == kLongerThanBuffer) {
        // Moves on by the words just put, from 1029 to 2053 for a full piece. The step is at least
        // 1, so the loop can't stand still on an empty piece.
        IPREC += std::max(1, std::min(nwg, LENREC));
        continue;
      }
      if (put != 0) return Next::Error;
      break;
    }
    wide = false;
    return Next::Record;
  }

  // One record: read, put, and the rest of a long one.
  Next record(Text<8>& name) {
    for (;;) {
      const int t = gCopy.recordType;
      int LENREC = (t >= 2 && t <= 5) ? 1025 : 1028;
      int NW = 0, status = 0;
      GREC73_R(name, NW, array(), LENREC, status);
      if (status == kEndOfGroup) return Next::GroupEnd;
      if (status == kEndOfFile || status == kEndOfSuperelement) {
        IERR = status;
        return Next::CopyEnd;
      }
      if (status == kPrecisionChanged) {
        // Repeats the read with the other array. Nothing has been put yet, so no record is written
        // twice.
        wide = !wide;
        continue;
      }
      // These statuses still come with a record to copy; others end the copy.
      if (!(status == 0 || status == kLongerThanBuffer || status == kNoPointerTable || status == kUnknownGroup ||
            status == kMoreRecords || status == kLastRecord)) {
        IERR = status;
        return Next::Error;
      }
      lastLenrec = LENREC;
      PRES73_R(name.view(), NW, array(), LENREC, IERR);
      // The start of the record is already on the output, and longRecord() continues from there.
      // Positive put statuses are accepted here, unlike for a record that was read whole.
      if (status == kLongerThanBuffer) {
        if (IERR < 0) return Next::Error;
        return longRecord(name.view(), NW, LENREC);
      }
      if (IERR == 0 || IERR == kOutsideTable || IERR == kAlreadyEstablished) return Next::Record;
      return Next::Error;
    }
  }

  bool error() {
    errorReturn("MRES73", IERR);
    return false;
  }

  bool run() {
    ResultsFileState& r = st();
    // The last digit of the option selects the groups: 1 leaves out the hierarchy groups, 2 copies
    // only those. Option 12 copies only the hierarchy groups and, being 10 or more, skips the
    // release of groups below.
    const int units = IOPT - 10 * (IOPT / 10);
    const int in = r.inputSlot, out = r.outputSlot;
    auto kind = [&](int s) { return s >= 1 ? r.slotKind[s - 1].view() : std::string_view("           "); };
    auto number = [&](int s) { return s >= 1 ? r.slotFile[s - 1] : 0; };
    if (r.printSwitch >= 3)
      rio::writef(printUnit(), "(A,I4,2A,I4,2A,I4)", "     MRES73 opt", IOPT, " from ", kind(in), number(in), " to ",
                  kind(out), number(out));
    if (isUnformatted(out)) {
      r.recordSize[out - 1] = 1024;
      float rec[4] = {2.0f, 1024.0f, 0.0f, 0.0f};
      std::copy(rec, rec + 4, gCopy.narrow.data());
      int lenrec = 1028;
      PRES73_R("IRECSIZE", 4, gCopy.narrow.data(), lenrec, IERR);
      if (IERR < 0) return error();
    }
    if (isDirect(out) && IOPT < 10) {
      RSEL73(IERR);
      if (IERR < 0) return error();
    }
    // Equal numbers mean the same file only when both slots are direct access or neither is.
    const bool sameFile = (isDirect(in) && isDirect(out) && number(in) == number(out)) ||
                          (!isDirect(in) && !isDirect(out) && number(in) == number(out));
    if (sameFile) {
      IERR = kImpossibleFileType;
      line(" *** Impossible file type for operation.");
      rio::writef(printUnit(), "(2A,A,I4)", "     Input  file:", kind(in), " Unit", number(in));
      rio::writef(printUnit(), "(2A,A,I4)", "     Output file:", kind(out), " Unit", number(out));
      return error();
    }
    if (isDirect(in)) {
      for (int g = 1; g <= r.groupCount; ++g) {
        const int ind = indOf(g);
        const Text<8> name = r.groupNames[g - 1];
        const int code = dw(ind, NRTAB);
        // The code is 100 times the precision, plus 10 times the record type, plus the number of
        // references. Code 231 gives 2, 3 and 1; a code below 100 counts as precision 1.
        const int precision = std::max(1, code / 100);
        const int type = (code - 100 * (code / 100)) / 10;
        const int nref = code % 10;
        int outCode = code;
        if (sameName(name.view(), "RVNODDIS")) {
          // Writes the precision out in full, so code 31 becomes 131. The other groups keep their
          // code as it is.
          outCode = 100 * precision + 10 * type + nref;
        } else {
          if (sequentialOutput() && outputWidth() > 16 && !control("FORMAT16", 1, 16.8f, 0.0f)) return error();
          // With the width now 16, the next group doesn't write the same control record again.
          if (out >= 1) r.fieldWidth[out - 1] = 16;
        }
        if (is_blank(name.view()) || dw(ind, IFTAB) != number(in)) continue;
        const bool hierarchy = sameName(name.view(), "HIERARCH") || sameName(name.view(), "HSUPTRAN");
        if ((hierarchy && units == 1) || (!hierarchy && units == 2) || dw(ind, NWTAB) == 0) continue;
        // A temporary table is closed first, so that its records can be read back through it.
        if (dw(ind, NWALL) < 0) {
          int status = 0;
          PTCL73(name.view(), status);
          if (status < 0) {
            IERR = status;
            return error();
          }
        }
        int iref[3] = {dw(ind, NWTAB), 0, 0};
        // Sets the group back to its start, so that reading begins with its first record.
        dw(ind, IDSEQ) = dw(ind, IPSEQ) = 0;
        if (nref == 2 || nref == 3) {
          iref[1] = dw(ind, MAX2);
          dw(ind, LAST2) = 0;
        }
        if (nref == 3) {
          iref[2] = dw(ind, MAX3);
          dw(ind, LAST3) = 0;
        }
        gCopy.precision = precision;
        gCopy.recordType = type;
        // A direct access output needs a table for each group. A sequential one gets it only for
        // the cases tested here, so a plain group with one reference has no table record.
        if (isDirect(out) || nref == 0 || nref == 2 || nref == 3 || type == 4 || precision == 2) {
          int status = 0;
          PTAB73(name.view(), iref, outCode, status);
          if (status < 0) {
            IERR = status;
            return error();
          }
          if (status > 0) IERR = status;
        }
        wide = outputWidth() > 20 || precision == 2;
        for (;;) {
          // A fresh copy for each record, because the reader gets the name by reference and may
          // change it.
          Text<8> recordName = name;
          const Next next = record(recordName);
          if (next == Next::Error) return error();
          if (next == Next::GroupEnd) break;
          if (next == Next::CopyEnd) return error();
        }
        if (wide) {
          if (sequentialOutput() && outputWidth() > 16 && !control("FORMAT16", 2, 2.0f, 16.8f)) return error();
          if (out >= 1) r.fieldWidth[out - 1] = 16;
        }
      }
    } else {
      // With a sequential input the precision isn't known in advance, so the start value may come
      // from an earlier copy. record() changes the array when the reader reports another
      // precision.
      wide = outputWidth() > 20 || gCopy.precision == 2;
      for (;;) {
        Text<8> recordName;
        // The end of a group needs no action here; the next read goes on with the group that
        // follows.
        const Next next = record(recordName);
        if (next == Next::Error) return error();
        // IERR now holds the end status. It goes back to the caller unless the "IEND" record below
        // sets it anew.
        if (next == Next::CopyEnd) break;
      }
    }
    if (sequentialOutput()) {
      float rec[4] = {1.0f, 0.0f, 0.0f, 0.0f};
      std::copy(rec, rec + 4, array());
      int lenrec = lastLenrec;
      PRES73_R("IEND    ", 4, array(), lenrec, IERR);
      if (IERR < 0) return error();
    }
    return true;
  }
};

}  // namespace

// Also forgets the precision and record type, which would otherwise influence the first reads of
// the next copy.
void resetCopy() { gCopy = CopyState{}; }

}  // namespace results

// The result of run() isn't needed, since IERR carries the outcome.
void MRES73(int IOPT, int& IERR) {
  IERR = 0;
  results::Copy copy{IOPT, IERR};
  copy.run();
}
