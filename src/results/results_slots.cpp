// File slots of the results-file layer: the layer's state and SRES73, which
// chooses the current input and output file.
#include "platform/block.h"
#include "platform/record_io.h"
#include "results/results_files.h"
#include "results/results_state.h"
#include "storage/storage_services.h"

namespace results {

// constinit guarantees that the state is set up before any run-time initialiser can use it.
constinit ResultsFileState gResultsFileState;

// Slots count from 1; 0, no slot chosen, answers false, so callers may pass a side's slot
// untested.
bool slotIs(int s, std::string_view kind) {
  return s >= 1 && s <= kSlots && text_eq(st().slotKind[s - 1].view(), kind);
}

int inputFile() { return st().inputSlot >= 1 ? st().slotFile[st().inputSlot - 1] : 0; }
int outputFile() { return st().outputSlot >= 1 ? st().slotFile[st().outputSlot - 1] : 0; }

bool wideFields(int s) { return s >= 1 && s <= kSlots && st().fieldWidth[s - 1] > 20; }

namespace {

constexpr std::string_view kUnitLabel = " Logical unit";

// The unit alone does not decide: a slot with a kind but unit 0 is in use.
bool isFree(int s) { return st().slotFile[s - 1] == 0 && is_blank(st().slotKind[s - 1].view()); }

// Clears everything the layer keeps of slot s.
void clearSlot(int s) {
  ResultsFileState& r = st();
  r.slotFile[s - 1] = 0;
  r.slotKind[s - 1].blank();
  r.recordName[s - 1].blank();
  r.recordSize[s - 1] = 0;
  r.fieldWidth[s - 1] = 0;
  r.pending[s - 1] = false;
  r.wordsLeft[s - 1] = 0;
  r.text[s - 1] = TextProgress{};
  for (float& v : r.pendingValues[s - 1]) v = 0.0f;
}

void defineSlot(int s, int file, std::string_view kind) {
  clearSlot(s);
  st().slotFile[s - 1] = file;
  st().slotKind[s - 1] = kind;
}

// First direct-access slot of the run: the layer's descriptors and its own
// CD-array number.
void initialiseLayer() {
  ResultsFileState& r = st();
  r.groupCount = 0;
  r.readingLevel = 1;
  r.inputLastMatch = 0;
  // A value other than 0 also tells chooseSide that the layer is initialised. NCDA 50 gives 45,
  // NCDA 49 gives 7.
  r.layerCdArray = gSAFE.NCDA >= 50 ? 45 : 7;
}

void sideLine(bool input, std::string_view kind, int file, bool direct) {
  rio::writef(printUnit(), "(3A,I4)", input ? "     Input  result file is " : "     Output result file is ", kind,
              direct ? std::string_view(" MD-file") : kUnitLabel, file);
}

// Completes the temporary pointer tables of the groups on the given files.
void completeTemporaryTables(int fileA, int fileB, int& IERR) {
  for (int g = 1; g <= st().groupCount; ++g) {
    const int ind = indOf(g);
    if (is_blank(st().groupNames[g - 1].view()) || dw(ind, NWALL) >= 0) continue;
    if (dw(ind, IFTAB) != fileA && dw(ind, IFTAB) != fileB) continue;
    // PTCL73 gets a copy, so the name it was passed holds whatever it does to the group table.
    const Text<8> name = st().groupNames[g - 1];
    PTCL73(name.view(), IERR);
  }
}

// After the input slot is chosen: when the same file is also the output
// file, the temporary pointer tables of its groups are completed.
void sameFileAsOutput(int IF, std::string_view KIND, int otherFile, int& IERR) {
  ResultsFileState& r = st();
  if (r.outputSlot < 1 || !slotIs(r.outputSlot, KIND) || r.slotFile[r.outputSlot - 1] != IF) return;
  completeTemporaryTables(IF, otherFile, IERR);
}

// One side of SRES73. Returns true when SRES73 must return at once.
bool chooseSide(bool input, int& IF, std::string_view KIND, int& IERR, int otherFile) {
  ResultsFileState& r = st();
  int& current = input ? r.inputSlot : r.outputSlot;
  // The side already has this file, so nothing changes. For the input side !input is false, and
  // SRES73 goes on to the output side.
  if (current >= 1 && slotIs(current, KIND) && r.slotFile[current - 1] == IF) return !input;

  int match = 0, freeSlot = 0;
  // A negative unit names the file to release, so -12 looks for the slot of unit 12.
  const int wanted = IF < 0 ? -IF : IF;
  for (int s = 1; s <= kSlots; ++s) {
    if (match == 0 && !is_blank(KIND) && slotIs(s, KIND) && r.slotFile[s - 1] == wanted) match = s;
    if (freeSlot == 0 && isFree(s)) freeSlot = s;
  }
  if (match > 0) {
    if (IF >= 0) {
      // The slot is reused as it stands, so its pending record, field width and text progress
      // survive a switch to another file and back.
      current = match;
      if (input) sameFileAsOutput(IF, KIND, otherFile, IERR);
      return false;
    }
    clearSlot(match);
    current = 0;
    return !input;
  }
  if (IF < 0) return !input;
  if (freeSlot == 0) {
    // Returning true from the input side keeps SRES73 from touching the output side.
    IERR = kNoFreeSlot;
    return true;
  }
  const std::string_view kind = rtrim(KIND);
  if (kind == "FORMATTED" || kind == "UNFORMATTED") {
    defineSlot(freeSlot, IF, kind);
    // Has to follow defineSlot, which sets recordSize to 0.
    if (!input && kind == "UNFORMATTED") r.recordSize[freeSlot - 1] = 1024;
    current = freeSlot;
    if (r.printSwitch >= 1) sideLine(input, KIND, IF, false);
    if (input) sameFileAsOutput(IF, KIND, otherFile, IERR);
  } else if (kind == "TEVLIN") {
    current = freeSlot;
    // The head is examined once, at the first direct-access slot of the run, since layerCdArray is
    // nonzero afterwards. A kNoResultBase from it does not stop the slot from being defined below.
    if (r.layerCdArray == 0) {
      initialiseLayer();
      examineResultsHead(input, IF, IERR);
    }
    if (r.printSwitch >= 1) sideLine(input, KIND, IF, true);
    defineSlot(freeSlot, IF, kind);
    if (input) sameFileAsOutput(IF, KIND, otherFile, IERR);
  } else if (kind == "DEFAULT") {
  } else if (kind == "CURRENT") {
    IF = current >= 1 ? r.slotFile[current - 1] : 0;
  } else if (current >= 1) {
    // Clearing unit and kind is enough for isFree; defineSlot wipes the rest at the slot's next
    // use. The side keeps its slot number, for which inputFile or outputFile now gives 0.
    r.slotFile[current - 1] = 0;
    r.slotKind[current - 1].blank();
  }
  return false;
}

}  // namespace

}  // namespace results

using namespace results;

void SRES73(int& IFIN, std::string_view KINDIN, int& IFOUT, std::string_view KINDOUT, int IPRINT, int& IERR) {
  IERR = 0;
  st().printSwitch = IPRINT;
  if (IPRINT >= 3) {
    rio::writef(printUnit(), "(A,I4,A,I4)", "     Maintenance file on unit", printUnit(), " Printswitch", IPRINT);
    rio::writef(printUnit(), "(3A,I4)", "     Input  result file is ", KINDIN, kUnitLabel, IFIN);
    rio::writef(printUnit(), "(3A,I4)", "     Output result file is ", KINDOUT, kUnitLabel, IFOUT);
  }
  // The input side goes first, so its test for a shared file sees the output slot as it was before
  // this call.
  if (chooseSide(true, IFIN, KINDIN, IERR, IFOUT)) return;
  chooseSide(false, IFOUT, KINDOUT, IERR, IFIN);
}

void reset_results_state() {
  reset_block(gResultsFileState);
  // Chunks, result sets and copying have resets of their own, which must run with the block's for
  // a full return to the start.
  resetChunks();
  resetResultSets();
  resetCopy();
}
