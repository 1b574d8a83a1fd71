// Direct-access results files as slots of the layer: the head of an MD-file
// examined at the first direct-access slot of the run, OPEN73 (open an
// MD-file and make it the input or output file) and CLOS73 (release every
// data group and close the files of the current slots).
#include "frame/files.h"
#include "frame/run.h"
#include "results/qvx_slots.h"
#include "platform/record_io.h"
#include "results/direct_access.h"
#include "results/results_files.h"
#include "results/results_state.h"
#include "storage/storage_services.h"

namespace results {

namespace {

void fileLine(int file, std::string_view text) {
  rio::writef(printUnit(), "(A,I5,A)", "     MD-file:", file, text);
}

// Clears a group's descriptor as a release does; keepSet leaves words 11
// and 12 (the group's place in a result set).
void clearGroup(int g, bool keepSet) {
  const int ind = indOf(g);
  for (int w = 1; w <= kDescriptorWords; ++w) {
    if (keepSet && (w == KEYENTRY || w == SUPREF)) continue;
    // This also wipes IATAB and NWALL, from which releaseWorkArray finds a work array, so that
    // routine has to run before the group is cleared.
    dw(ind, w) = 0;
  }
  st().groupNames[g - 1].blank();
}

// Empties the slot without closing its file, so the callers close it first, while its number is
// still in slotFile. Both sides can point at one slot, hence the two tests at the end; freeing it
// twice does no harm.
void freeSlot(int s) {
  ResultsFileState& r = st();
  r.slotFile[s - 1] = 0;
  r.slotKind[s - 1].blank();
  r.recordName[s - 1].blank();
  r.pending[s - 1] = false;
  r.wordsLeft[s - 1] = 0;
  r.text[s - 1] = TextProgress{};
  if (r.inputSlot == s) r.inputSlot = 0;
  if (r.outputSlot == s) r.outputSlot = 0;
}

void openFailure(std::string_view name, CharRef CSTAT) {
  CSTAT = "ERROR";
  line(" Error from OPEN73: Could not open file.");
  rio::writef(printUnit(), "(2A)", " File name: ", name);
}

}  // namespace

// A negative NWALL marks a pointer table still held in a work array; otherwise there is nothing to
// release and the answer is true. False means QVXSLI failed on array IATAB and IERR is set; on
// success IERR is not touched.
bool releaseWorkArray(int g, std::string_view routine, int& IERR) {
  const int ind = indOf(g);
  if (st().printSwitch >= 3)
    rio::writef(printUnit(), "(5A,3I8)", "     ", routine, ", Release of data group, IDGR: ",
                st().groupNames[g - 1].view(), nrefOf(dw(ind, NRTAB)), ind, dw(ind, NWALL));
  if (dw(ind, NWALL) >= 0) return true;
  int status = 0;
  QVXSLI(dw(ind, IATAB), status);
  if (status >= 0) return true;
  IERR = -kScratchArray;
  errorFlagLine(routine, IERR, " Scratch array not located.");
  return false;
}

// Walks the labelled records at the head of the MD-file until one settles the question: RESULTS
// accepts the file, IEXT gives the jump to the next record, a few labels are passed over, anything
// else ends the walk. A failed walk sets kNoResultBase for an input file and leaves IERR alone for
// an output file.
void examineResultsHead(bool input, int file, int& IERR) {
  const int print = st().printSwitch;
  HeadWalk walk(file, 999);
  for (;;) {
    if (!walk.read()) {
      clearDhsFlag();
      if (input) {
        if (print >= 1) fileLine(file, " is empty.");
        IERR = kNoResultBase;
      }
      return;
    }
    const std::string_view label = rtrim(walk.label.view());
    // The length is tested before the label, so on input even a RESULTS record counts as empty
    // when its length is outside 1 to 100.
    if (input && (walk.length < 1 || walk.length > 100)) {
      if (print >= 1) fileLine(file, " is empty.");
      clearDhsFlag();
      IERR = kNoResultBase;
      return;
    }
    int jump = 0;
    if (label == "RESULTS") {
      if (print >= 1) fileLine(file, " is direct access Results file.");
      return;
    }
    if (label == "IEXT") {
      int data[5] = {};
      // data[2] is needed below, so at least three words are read whatever the length says, and no
      // more than data holds: length 1 reads 3, length 8 reads 5.
      if (!walk.dataWords(std::min(std::max(walk.length, 3), 5), data)) {
        clearDhsFlag();
        if (input) {
          if (print >= 1) fileLine(file, " is empty.");
          IERR = kNoResultBase;
        }
        return;
      }
      // A third word of 0 or less becomes -1, which ends the walk at the jump test below.
      jump = data[2] > 0 ? data[2] : -1;
    } else if (label == "TEVLIN" || label == "SCRATCH" || label == "ALLOCATE" ||
               (input && (label == "EXTEND" || label == "FILENAME"))) {
    } else {
      if (input) {
        if (print >= 1) fileLine(file, " is empty.");
        IERR = kNoResultBase;
      }
      if (label != "IEND") clearDhsFlag();
      return;
    }
    if (jump < 0 || !walk.next(jump)) {
      // A chain that comes round again, or one without end.
      clearDhsFlag();
      if (input) {
        if (print >= 1) fileLine(file, " is empty.");
        IERR = kNoResultBase;
      }
      return;
    }
  }
}

}  // namespace results

using namespace results;

void OPEN73(int IMD, std::string_view CPATH, std::string_view CNAME, std::string_view CEXT, CharRef CSTAT) {
  Text<512> name;
  CATNAM(CPATH, CNAME, CEXT, name);
  if (IMD < 1 || IMD > gToolkitStorageFiles.count) {
    line(" Error from OPEN73: Could not open file.");
    rio::writef(printUnit(), "(2A)", " File name: ", name.view());
    rio::writef(printUnit(), "(A,I5)", " Illegal MD-file number=", IMD);
    CSTAT = "ERROR";
    return;
  }
  MACL02(IMD);
  if (gSAFE.IERR > 0) gSAFE.IERR = 0;
  // MAOP02 returns its own status in CSTAT, so the requested one is saved first.
  const std::string requested(rtrim(text_sub(CSTAT, 1, 7)));
  int nws = 1;
  Text<512> fileName = name;
  MAOP02(IMD, nws, gToolkitStorageFiles.units[IMD - 1], fileName, CSTAT);
  if (gSAFE.IERR < 0) {
    openFailure(name.view(), CSTAT);
    clearDhsFlag();
    return;
  }
  const bool reading = requested == "OLD" || requested == "READ";
  if (reading && text_eq(CSTAT, "EMPTY")) {
    line(" Warning from OPEN73: Old file is empty.");
    rio::writef(printUnit(), "(2A)", " File name: ", name.view());
  }
  int ierr = 0;
  int zero = 0, file = IMD;
  if (reading) {
    // The 0 for IPRINT silences the slot lines of SRES73 and also stays behind as the layer's
    // print switch.
    SRES73(file, "TEVLIN", zero, "DEFAULT", 0, ierr);
  } else {
    SRES73(zero, "DEFAULT", file, "TEVLIN", 0, ierr);
  }
  // No slot left for the file is a failure of the opening, not a status.
  if (ierr < 0 || ierr == kNoFreeSlot) {
    openFailure(name.view(), CSTAT);
    return;
  }
  if (reading) CSTAT = "RESULTS";
}

void CLOS73(int IOPT, int& IERR) {
  IERR = 0;
  ResultsFileState& r = st();
  const int in = r.inputSlot, out = r.outputSlot;
  if (isDirect(in) || isDirect(out)) {
    const int none[1] = {0};
    int pos = 0;
    // File 0 gives back the unused ends of the record chunks before the groups go. An error from
    // it stays in IERR and is reported once the direct-access files are closed.
    CHNK73("", none, 0, 0, pos, 0, IERR);
    while (r.groupCount != 0) {
      const int g = r.groupCount;
      // A work array that cannot be released stops the closing here, with this group, those below
      // it and the slots still in place.
      if (!is_blank(r.groupNames[g - 1].view()) && !releaseWorkArray(g, "CLOS73", IERR)) return;
      clearGroup(g, true);
      r.inputLastMatch = 0;
      --r.groupCount;
    }
    // One MD-file can serve both sides; it is then closed once and both sides are freed.
    if (isDirect(in) && isDirect(out) && r.slotFile[in - 1] == r.slotFile[out - 1]) {
      MACL02(r.slotFile[out - 1]);
      freeSlot(out);
      freeSlot(in);
    } else {
      if (isDirect(out)) {
        MACL02(r.slotFile[out - 1]);
        freeSlot(out);
      }
      if (isDirect(in)) {
        MACL02(r.slotFile[in - 1]);
        freeSlot(in);
      }
    }
    if (IERR < 0) {
      IERR = -kCloseError;
      errorFlagLine("CLOS73", IERR, " Error closing result file.");
      return;
    }
  }
  // Formatted files are closed; a failed close of the file written loses data.
  if (isFormatted(r.outputSlot)) {
    const int s = r.outputSlot;
    const int ios = rio::close(r.slotFile[s - 1]);
    // The slot is given up even when the close failed. If the input side shared it, freeSlot has
    // also set inputSlot to 0, so the block below does not close the unit again.
    freeSlot(s);
    if (ios != 0) {
      IERR = -kCloseError;
      errorFlagLine("CLOS73", IERR, " Error closing result file.");
      return;
    }
  }
  if (isFormatted(r.inputSlot)) {
    const int s = r.inputSlot;
    rio::close(r.slotFile[s - 1]);
    freeSlot(s);
  }
  // Reached only when no step above returned an error, so a failed closing goes back to the caller
  // even with a negative IOPT.
  if (IOPT < 0) {
    char name[8], title[100], version[10], t1[10], t2[100], date[11];
    QVXTOOLD(CharRef(name, 8), CharRef(title, 100), CharRef(version, 10), CharRef(t1, 10), CharRef(t2, 100),
             CharRef(date, 11));
    PRGEND(std::string_view(name, 7));
  }
}
