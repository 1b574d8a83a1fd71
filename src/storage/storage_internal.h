// Helpers shared by the routines of the storage library: work-area words,
// file-table slots and the library's standard report lines.
#pragma once

#include <string>
#include <string_view>

#include "platform/record_io.h"
#include "storage/storage_services.h"

namespace dhs {

// First work-area index of the extended buffer area; indices below it are
// words of SAFE's own work area.
constexpr int kExtendedBase = kWorkAreaCapacity + 1;

// The extended buffer area: an anonymous mapping of 4-byte words.
struct ExtendedArea {
  int* data = nullptr;
  long long words = 0;
};
extern ExtendedArea gExtendedArea;

// Work-area word i (1-based); indices from kExtendedBase reach the extended area.
// The work area seen through a pointer of its own (its size is LENGT, not
// the declared capacity the compiler would check against).
inline int* const kWorkBase = gSAFE.workArea;
inline int& W(int i) {
  if (i < kExtendedBase) return kWorkBase[i - 1];
  return gExtendedArea.data[i - kExtendedBase];
}
// Pointer to work-area word i (buffers never straddle the two areas).
inline int* Wp(int i) { return &W(i); }

// Slot word k of file slot F (Part of the file table: 19 words per slot).
inline int& slotWord(int F, int k) { return W(19 * (F - 1) + k); }
// Entry word k of the file whose entry index is INDX (entry word 9 at INDX).
inline int& entryWord(int INDX, int k) { return W(INDX + k - 9); }

// Writes one raw line on a unit.
inline void line(int unit, std::string_view text) { rio::write_line(unit, text); }
inline void blankLines(int unit, int n) {
  for (int i = 0; i < n; ++i) rio::write_line(unit, "");
}
// One line after an empty line.
inline void spaced(int unit, std::string_view text) {
  rio::write_line(unit, "");
  rio::write_line(unit, text);
}

// Right-justified integer in w columns (stars when it does not fit).
std::string iw(long long v, int w);
// Fixed-point real in w columns with d decimals.
std::string fw(double v, int w, int d);

// The standard error-return lines: blank lines, " *** ERROR RETURN FROM
// name ***", optionally a blank line, then "     ERROR FLAG =" with the code.
void errorReturn(std::string_view routine, int code, int flagWidth = 3, int blanks = 3,
                 bool blankBeforeFlag = false);

// The library's walk-back hook.
void walkBack();

// A direct-access file that could not be opened or written, kept for the
// run's report of its failed files (a scratch file by its folder) with the
// system's reason for err (0: the transfer was cut short).
void noteFileFailure(std::string_view verb, const std::string& name, bool scratch, int err);

// A 131-character message line of a reporting routine.
struct MessageLine {
  Text<131> text;
  void set(std::string_view s) { text = s; }
  // Heading on IW, then the line through CMSG00 and PRLN05.
  void report(std::string_view heading, bool starsBeforePrint, bool starsBeforeMessage = false);
  // The line blanked, text placed from column 6 (cut at its first NUL), then reported.
  void reportText(std::string_view systemText, bool starsBeforePrint = false);
};

}  // namespace dhs

namespace dhs {
// Module resets used by reset_storage_state().
void resetCio();
void resetCatalogue();
void resetTimeReport();
void resetPool();
void resetAllocationWarnings();
}  // namespace dhs

namespace dhs {

// The pool's control words outside the work area.
struct BufferTables {
  int useCounter = 1;     // stamped into a buffer at each use, then increased
  int traceRows = 0;      // rows of the transfer trace printed so far
  // The operation in progress, as the trace prints it.
  int opINDX = 0, opN = 0, opIP = 0, opIA = 0, opLAD = 0, opIST = 0, opText = 0;
  int firstBuffer = 0;    // index of the first basic buffer
  int extendedFirst = 0;  // first and last index of the extended area (0: none)
  int extendedLast = 0;
  bool extendedTried = false;  // the extended area is requested once per process
  // The reserve of transfer control blocks: the words from reserveFirst to
  // reserveLast at the top of the work area, above the last basic buffer
  // (0: no pool). It grows downward by one buffer when it is full.
  int reserveFirst = 0;
  int reserveLast = 0;
};
extern BufferTables gBufferTables;

// Unmaps the extended buffer area and lets the next BUOP01 request it again
// (for tests: the area is otherwise kept for the process).
void releaseExtendedArea();

// Buffer words.
inline int& bufBack(int b) { return W(b); }
inline int& bufNext(int b) { return W(b + 1); }
inline int& bufAddr(int b) { return W(b + 2); }
inline int& bufOwner(int b) { return W(b + 3); }
inline int& bufStamp(int b) { return W(b + 4); }
inline int* bufData(int b) { return Wp(b + 5); }

// Chain links of any node: headers (indices below the first buffer) keep
// their MRU link at index - 1 and their LRU link at index - 2.
inline bool isHeader(int n) { return n < gBufferTables.firstBuffer; }
inline int& nextOf(int n) { return isHeader(n) ? W(n - 1) : W(n + 1); }
inline int& prevOf(int n) { return isHeader(n) ? W(n - 2) : W(n); }
void unlinkBuffer(int b);
void linkMostRecent(int b, int header);
void linkBefore(int b, int node);
void stampBuffer(int b);

// Hashing table.
inline int hashSize() { return W(gSAFE.hashTablePosition + 1); }
inline int& hashEntry(int h) { return W(gSAFE.hashTablePosition + 2 + h); }
inline int hashOf(int owner, long long addr) {
  return static_cast<int>((static_cast<long long>(owner) + addr) % hashSize());
}
void hashInsert(int b, int owner);
// Removes b from the table: false when the table does not name it.
bool hashRemove(int b, int owner);

// Buffer lookup (IBTS02) with its failure kept apart from the buffer result:
// returns b, -b (a later buffered sector, N set to its distance) or 0;
// status receives a negative code on failure (then the result is 0).
int lookupBuffer(int INDX, int IP, long long& N, int& status);
// Frees every transfer control block chained to file entry INDX and empties
// its chain; nothing is checked or printed.
void releaseControlBlocks(int INDX);
// Frees every slot of the control-block reserve (the chains are emptied by the caller).
void clearControlBlockReserve();

// Reads NW words from the sector at word IADR on through channel INDU into
// areas of NWS words (BUFS[0] the first sector, BUFS[1] the next, ...) with
// one vectored read, clipped to the channel's extent as IINP00 clips each
// sector. Returns the words read (fewer at the file's end, 0 when none is on
// file) with the channel record as IINP00 leaves it, or -1 when the read
// failed or cannot be made so: nothing is printed or recorded then, and
// the caller reads sector by sector through IINP00, which reports.
int inputSectors(int INDU, int NW, int NWS, int* const* BUFS, int IADR);
// Whether IBRD02 reads runs of missing sectors with one vectored read
// (tests turn it off to compare with the reading of one sector at a time).
extern bool gVectoredSectorReads;

// Finishes the pending write-behind of file entry INDX: 0 or a negative status.
int finishWriteBehind(int INDX);
// Starts a write-behind of the oldest changed buffer of INDX: 0 or -12/-7.
int startWriteBehind(int INDX);

// State of the CD-array store: the entries of its two files and the
// counters of new blocks (CD file) and directory sectors (master file).
struct CdState {
  int masterEntry = 0;
  int cdEntry = 0;
  int blockCounter = 0;
  int directoryCounter = 0;
  int refusedReads = 0;  // running total of the block reads refused (-20 each)
};
extern CdState gCdState;

// Index of the CD file's entry and of CD-array record IA (4 words each).
int masterEntry();
int cdFileEntry();
inline int cdRecord(int IA) { return cdFileEntry() + 4 * IA; }

// The 8-character label of a head pair from its first 3 words; blank when
// the packed text claims more words than those 3.
std::string headLabel(const int* words);

// Sets the transfer-trace operation state.
void traceState(int text, int indx, int n, int ip, int ia, int lad, int ist);

// Reads or writes words of MD-file IFILE at the 0-based word p through the
// routine of the given name (used by the file heads).
}  // namespace dhs

namespace dhs {

// The save file of the current save or load call.
struct SaveFileState {
  int ISFILE = 0, NWSR = 0, NWBLKH = 3, IPAID = 0, IPBUF1 = 1, IPBUF2 = 0, IPOBUF = 1, IPPBUF = 4, NDBR = 0;
};
extern SaveFileState gSaveFileState;

// Word-stream helpers of the saving and loading routines: n words of an
// array appended to the record being saved, or taken from the record found.
inline void storeWords(int nw, const int* src) {
  int ip = 0;
  STOR04(nw, 0, ip, src, 0);
}
inline void storeOne(int v) { storeWords(1, &v); }
inline void loadWords(int nw, int* dest) {
  int ip = 0;
  LOAD04(nw, 0, ip, dest, 0);
}
inline int loadOne() {
  int v = 0;
  loadWords(1, &v);
  return v;
}

// Marks and mask of the record last found by LCON04.
struct SaveRecordControl {
  int MARK[2] = {};
  int NMASK = 0;
  int MASK[100] = {};
};
extern SaveRecordControl gSaveRecordControl;

}  // namespace dhs
