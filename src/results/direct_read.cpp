// Reading records of direct-access results files: the walk of a data group
// through its pointer table (GREC73), its rewind and record count, records
// by reference values (GRES73), members of a record (GREM73, PREM73), text
// records as lines (GTXT73) and packed texts of a file of the other byte
// order (TXRS73).
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/record_io.h"
#include "results/direct_access.h"
#include "results/results_files.h"
#include "results/results_state.h"
#include "storage/storage_services.h"

namespace results {

namespace {

// Reads, counts and partly rewrites records by going from a group's descriptor to its pointer
// table, from the entry to the record's address, and then to the record's words. The descriptor
// words IDSEQ, LAST2, LAST3 and IPSEQ hold the reading position between calls, so selecting a
// record by reference also moves the sequential walk. Type-5 chains add a link word in front of
// each record and a step counter per group. Negative IERR values are errors; positive ones are
// notices, some of which come with data. textDirect builds on getDirect and splits the record into
// lines.
constexpr int kStaging = 1152;  // words of the precision-2 staging area
// Size of the stack buffers through which table entries and record words are moved, so tables and
// records of any length need no allocation.
constexpr int kPiece = 300;

void refsLine(std::string_view text, std::string_view idgr, std::string_view nrefLabel, int nref, const int* iref) {
  rio::writef(printUnit(), "(4A,I4,A,3I8)", text, " IDGR: ", idgr, nrefLabel, nref, " IREF:",
              rio::arr(iref, std::clamp(nref, 0, 3)));
}

// The first references of IREF as an array of three (zeros beyond NIREF).
void takeRefs(const int* IREF, int NIREF, int out[3]) {
  // The zeros matter: a reference value the caller left out then fails the range checks of
  // selectEntry, which accept values from 1 on.
  for (int i = 0; i < 3; ++i) out[i] = i < NIREF ? IREF[i] : 0;
}

// The entry position of references r under the table of the group, with v
// values; 0 when a value lies outside the table.
int64_t selectEntry(int ind, int v, const int r[3]) {
  const int64_t base = dw(ind, IPTAB);
  // With at most one value the entry number is the value itself, and the limit is the highest
  // entry in use. With NWTAB 8, value 9 is outside even if more entries are allocated.
  if (v <= 1) {
    const int nwtab = dw(ind, NWTAB);
    if (nwtab == 0 || r[0] < 1 || r[0] > nwtab) return 0;
    return base + r[0];
  }
  // With two or three values the limits are the allocated sizes, because these are also the
  // strides. With N2 = 5 and N3 = 4, values (3, 2, 1) give base + 4 * (5 * 2 + 2 - 1) + 1 = base +
  // 45. A temporary table has NWALL -1 and so yields 0 here.
  const int64_t nwall = dw(ind, NWALL), n2 = dw(ind, N2), n3 = dw(ind, N3);
  if (r[0] < 1 || r[0] > nwall || r[1] < 1 || r[1] > n2) return 0;
  if (v == 2) return base + n2 * (r[0] - 1) + r[1];
  if (v > 3 || r[2] < 1 || r[2] > n3) return 0;
  return base + n3 * (n2 * (r[0] - 1) + r[1] - 1) + r[2];
}

void storePosition(int ind, const int r[3]);

// The entry of the record that IREF selects with v values: refs receives the
// values, entry the entry. False, with IERR set, when the selection ends the
// call (a value outside the table, a failed read of the table).
bool selectedEntry(std::string_view idgr, int ind, int v, const int* IREF, int NIREF, std::string_view nrefLabel,
                   std::string_view routine, int refs[3], int& entry, int& IERR) {
  takeRefs(IREF, NIREF, refs);
  const int64_t P = selectEntry(ind, v, refs);
  if (P < 1) {
    IERR = kOutsideTable;
    if (st().printSwitch > 0) refsLine("     Reference outside pointer table.", idgr, nrefLabel, v, refs);
    return false;
  }
  // The position moves before the entry is read, so it also changes when that read fails or the
  // entry turns out to be empty. A later readDirect on the group goes on from here.
  storePosition(ind, refs);
  if (!readEntry(ind, static_cast<int>(P), entry)) {
    IERR = -kReadTable;
    line("     Error reading from pointer table.");
    errorReturn(routine, IERR);
    return false;
  }
  return true;
}

void storePosition(int ind, const int r[3]) {
  // All three words are replaced, so callers must pass a full array with zeros in the places they
  // do not use.
  dw(ind, IDSEQ) = r[0];
  dw(ind, LAST2) = r[1];
  dw(ind, LAST3) = r[2];
}

// Reads n words of a record at address into RECORD.
bool readRecordWords(int ind, int address, int n, float* RECORD) {
  int p = address;
  MARS02(dw(ind, IFTAB), p, n, reinterpret_cast<int*>(RECORD));
  return dhsFlag() >= 0;
}

// Only prints; the caller sets IERR and returns. The address and length shown are those at which
// the check failed.
void destroyed(std::string_view idgr, int address, int length, int nref, const int* iref) {
  rio::writef(printUnit(), "(2A)", "     Record is empty or destroyed. IDGR: ", idgr);
  rio::writef(printUnit(), "(A,I12,A,I8)", "     POINTER:", address, " NWG:", length);
  rio::writef(printUnit(), "(A,I4,A,3I8)", "     NREF:", nref, " IREF:", rio::arr(iref, std::clamp(nref, 0, 3)));
}

// Steps taken along the type-5 chain being read, per group: a link that
// leads back into the chain ends the walk.
int64_t gChainSteps[kMaxGroups] = {};

// The next position of a walk over a table of two or three reference
// values at a level; false past the last one.
bool advance(int nref, int level, const int64_t size[3], int r[3]) {
  // A first value of 0 means that the walk has not started. It begins at (1, 1) or (1, 1, 1), and
  // there is nothing to visit if a dimension is empty.
  if (r[0] == 0) {
    r[0] = r[1] = 1;
    r[2] = nref == 3 ? 1 : 0;
    return size[0] >= 1 && size[1] >= 1 && (nref == 2 || size[2] >= 1);
  }
  // Order of the values from fastest to slowest.
  int order[3] = {1, 0, 2};
  // With two values the second runs fastest by default: sizes 2 by 3 give (1,1), (1,2), (1,3),
  // (2,1). At level 2 the first runs fastest: (1,1), (2,1), (1,2).
  if (nref == 2) {
    if (level == 2) order[0] = 0, order[1] = 1;
  } else {
    // With three values the third runs fastest, then the second, then the first. Level 2 exchanges
    // the two slower ones, and level 3 lets the first run fastest and the third slowest.
    if (level == 2) {
      order[0] = 2, order[1] = 0, order[2] = 1;
    } else if (level == 3) {
      order[0] = 0, order[1] = 1, order[2] = 2;
    } else {
      order[0] = 2, order[1] = 1, order[2] = 0;
    }
  }
  // Counts like an odometer: a value past its size returns to 1 and carries into the next slower
  // one. A carry out of the slowest value ends the walk with every value at 1, so the caller must
  // reset the position itself.
  for (int i = 0; i < nref; ++i) {
    const int k = order[i];
    if (++r[k] <= size[k]) return true;
    r[k] = 1;
  }
  return false;
}

}  // namespace

void TXRS73(std::string_view IDGR, int IFILE, float* RECORD, int NW) {
  if (ISWP00(0, IFILE) < 1) return;
  int start = 0;
  if (sameName(IDGR, "DATE") || sameName(IDGR, "TEXT")) {
    // Packed texts begin at word 6 in these groups and at word 5 in groups of code 41, the same
    // starts textDirect uses. Other groups hold no text that is swapped here.
    start = 6;
  } else {
    const int row = predefinedRow(IDGR);
    if (row > 0 && predefinedCode(row) == 41) start = 5;
  }
  if (start == 0) return;
  for (int p = start; p <= NW;) {
    const int w = TXSW00(IFILE, reinterpret_cast<int*>(RECORD + p - 1), NW - p + 1);
    // The swap returns the number of words of the text it handled. A count below 1 would keep p in
    // place and repeat forever, so it ends the loop.
    if (w < 1) break;
    p += w;
  }
}

void readDirect(CharRef IDGR, int& NW, float* RECORD, int& LENREC, int& IERR, std::string_view routine) {
  ResultsFileState& r = st();
  IERR = 0;
  NW = 0;
  int IND = 0, NREF = 0, IREC = 0, look = 0;
  LKIN73(IDGR, IND, NREF, IREC, look);
  if (IND == 0) {
    IERR = kNoPointerTable;
    if (r.printSwitch > 0) rio::writef(printUnit(), "(2A)", "     Pointer table does not exist. IDGR: ", IDGR.view());
    return;
  }
  const int g = groupOf(IND) - 1;
  const int file = dw(IND, IFTAB);
  int address = 0;
  // A positive IPSEQ is the next record of the chain being read, so the pointer table is left
  // alone and IDSEQ stays on the same entry.
  if (IREC == 5 && dw(IND, IPSEQ) > 0) {
    address = dw(IND, IPSEQ);
    // A chain cannot have more records than the file has words in use, so a count beyond that
    // means the links lead back into the chain.
    if (++gChainSteps[g] > writtenWords(file)) {
      IERR = -kRecordDestroyed;
      int refs[3];
      takeRefs(&dw(IND, IDSEQ), 1, refs);
      destroyed(IDGR, address, 0, NREF, refs);
      errorReturn(routine, IERR);
      return;
    }
  } else {
    gChainSteps[g] = 0;
    bool found = false;
    // The entry at table position P; false with -7324 when it cannot be read.
    auto entryAt = [&](int64_t P, int& entry) {
      // A position of 0, which selectEntry gives for values outside the table, is reported like a
      // failed read.
      if (P >= 1 && P <= INT32_MAX && readEntry(IND, static_cast<int>(P), entry)) return true;
      IERR = -kReadTable;
      line("     Error reading pointer table.");
      errorReturn(routine, IERR);
      return false;
    };
    if (NREF <= 1) {
      while (dw(IND, IDSEQ) < dw(IND, NWTAB)) {
        // The position advances before the entry is read, so the next call starts behind it.
        // Entries of 0 or less are skipped: from IDSEQ 2, with entry 3 empty and entry 4 holding
        // 900, the call stops at IDSEQ 4 and address 900.
        ++dw(IND, IDSEQ);
        int entry = 0;
        if (!entryAt(static_cast<int64_t>(dw(IND, IPTAB)) + dw(IND, IDSEQ), entry)) return;
        if (entry > 0) {
          address = entry;
          found = true;
          break;
        }
      }
    } else {
      // putDirect fills such a table in order of arrival, so its positions cannot be computed from
      // reference values yet.
      if (dw(IND, NWALL) < 1) {
        IERR = kTemporaryTable;
        if (r.printSwitch > 0) line("     Pointer table is temporary and not completed.");
        return;
      }
      const int64_t size[3] = {dw(IND, NWALL), dw(IND, N2), NREF == 3 ? dw(IND, N3) : 1};
      int pos[3] = {dw(IND, IDSEQ), dw(IND, LAST2), NREF == 3 ? dw(IND, LAST3) : 0};
      while (advance(NREF, dw(IND, LEVEL), size, pos)) {
        int entry = 0;
        if (!entryAt(selectEntry(IND, NREF, pos), entry)) return;
        if (entry > 0) {
          address = entry;
          found = true;
          break;
        }
      }
      storePosition(IND, pos);
    }
    if (!found) {
      IERR = kEndOfGroup;
      if (r.printSwitch > 0) rio::writef(printUnit(), "(2A)", "     End of data group type. ", IDGR.view());
      // Clearing the position at the end lets the next call start again from the first record
      // without a rewind.
      dw(IND, IDSEQ) = dw(IND, LAST2) = dw(IND, LAST3) = dw(IND, IPSEQ) = 0;
      return;
    }
  }
  if (IREC == 5) {
    int link = 0;
    if (!readWords(file, address - 1, 1, &link)) {
      IERR = -kReadAddressable;
      line("     Error reading addressable results file.");
      errorReturn(routine, IERR);
      return;
    }
    // The link becomes the starting point of the next call. A link of 0 sends that call back to
    // the pointer table for the next entry.
    dw(IND, IPSEQ) = link;
    IERR = link > 0 ? kMoreRecords : kLastRecord;
  }
  int first = 0;
  if (!readWords(file, address, 1, &first)) {
    IERR = -kReadAddressable;
    rio::writef(printUnit(), "(A,4I8)", "     Error reading addressable results file.", NREF, IREC, IND,
                dw(IND, IDSEQ));
    errorReturn(routine, IERR);
    return;
  }
  // The first word of a record holds its length as a float, so it has to be converted before use.
  // A length below 1 means there is no valid record at the address.
  int L = wordValue(first);
  if (L < 1) {
    IERR = -kRecordDestroyed;
    const int pos[3] = {dw(IND, IDSEQ), dw(IND, LAST2), dw(IND, LAST3)};
    destroyed(IDGR, address, L, NREF, pos);
    errorReturn(routine, IERR);
    return;
  }
  if (LENREC < L) {
    // The read is cut to the buffer, and this notice replaces the one about the chain. IPSEQ
    // already holds the link, so the next call still continues the chain.
    L = std::max(LENREC, 0);
    IERR = kLongerThanBuffer;
  }
  // Tested after the cut to LENREC, so a long record passes if the caller's buffer is within the
  // staging limit: a length of 2000 with LENREC 1000 is read as 1000 words.
  if (precisionOf(dw(IND, NRTAB)) == 2 && L > kStaging) {
    IERR = -kLongerThanBuffer;
    line("     Data group longer than buffer.");
    errorReturn(routine, IERR);
    return;
  }
  if (!readRecordWords(IND, address, L, RECORD)) {
    IERR = -kReadAddressable;
    rio::writef(printUnit(), "(A,4I8)", "     Error reading addressable results file.", NREF, IREC, IND,
                dw(IND, IDSEQ));
    errorReturn(routine, IERR);
    return;
  }
  // Set only after a successful read, so every error return leaves the caller with NW = 0.
  NW = L;
  TXRS73(IDGR, file, RECORD, NW);
}

void rewindDirect(std::string_view IDGR, int level, int& IERR) {
  ResultsFileState& r = st();
  IERR = 0;
  // The level is remembered for the layer even if this group turns out to have no table; level 0
  // leaves both stored levels as they are.
  if (level != 0) r.readingLevel = level;
  int IND = 0, NREF = 0, IREC = 0, look = 0;
  LKIN73(IDGR, IND, NREF, IREC, look);
  if (IND == 0) {
    IERR = kNoPointerTable;
    if (r.printSwitch > 0) rio::writef(printUnit(), "(2A)", "     Pointer table does not exist, IDGR:", IDGR);
    return;
  }
  if (level != 0) dw(IND, LEVEL) = level;
  if (dw(IND, NWTAB) == 0) {
    IERR = kEndOfGroup;
    if (r.printSwitch > 0) line("     End of data group type.");
    return;
  }
  // With IDSEQ at 0 the walk starts before the first entry, and IPSEQ at 0 drops a chain that was
  // being read. The chain counter goes with it, or the next chain would begin with old steps.
  dw(IND, IDSEQ) = dw(IND, IPSEQ) = 0;
  if (NREF >= 2) dw(IND, LAST2) = 0;
  if (NREF >= 3) dw(IND, LAST3) = 0;
  gChainSteps[groupOf(IND) - 1] = 0;
}

void countDirect(std::string_view IDGR, int& NREC, int* IREF, int& NREF, int& IERR) {
  ResultsFileState& r = st();
  IERR = 0;
  NREC = 0;
  int IND = 0, IREC = 0;
  LKIN73(IDGR, IND, NREF, IREC, IERR);
  if (IERR == kNoPointerTable) {
    if (r.printSwitch > 0) rio::writef(printUnit(), "(2A)", " No records of type ", IDGR);
    // At least one value is cleared even for a group without references, so IREF must have room
    // for one value in any case.
    for (int i = 0; i < std::clamp(NREF, 1, 3); ++i) IREF[i] = 0;
    return;
  }
  if (IERR == kUnknownGroup) {
    if (r.printSwitch > 0) rio::writef(printUnit(), "(2A)", " Unknown data group type ", IDGR);
    IREF[0] = 0;
    return;
  }
  auto readFailure = [&]() {
    IERR = -kReadTable;
    errorFlagLine("GNRC73", IERR, "");
    line("     Error reading pointer table.");
  };
  const int file = dw(IND, IFTAB);
  if (NREF == 0) {
    // Records without references are numbered in sequence, so the highest entry in use is taken as
    // the count and the table is not read.
    NREC = IREF[0] = dw(IND, NWTAB);
  } else if (NREF == 1) {
    IREF[0] = dw(IND, NWTAB);
    int buf[kPiece];
    // Reads the table in pieces: 700 entries are taken as 300, 300 and 100. Only positive entries
    // count, so gaps in the references do not.
    for (int done = 0; done < IREF[0]; done += kPiece) {
      const int k = std::min(kPiece, IREF[0] - done);
      if (!readEntries(IND, dw(IND, IPTAB) + 1 + done, k, buf)) return readFailure();
      NREC += static_cast<int>(std::count_if(buf, buf + k, [](int e) { return e > 0; }));
    }
  } else if (NREF == 2 || NREF == 3) {
    IREF[0] = dw(IND, NWTAB);
    IREF[1] = dw(IND, MAX2);
    if (NREF == 3) IREF[2] = dw(IND, MAX3);
    if (dw(IND, NWALL) < 1) {
      IERR = kTemporaryTable;
      if (r.printSwitch > 0) line("     Pointer table is temporary and not completed.");
      return;
    }
    // Zero doubles as the sign that chains are not followed. It cannot be mistaken for a limit,
    // because writtenWords returns at least 1.
    const int64_t chainLimit = IREC == 5 && NREF == 2 ? writtenWords(file) : 0;
    const int last3 = NREF == 3 ? IREF[2] : 1;
    int buf[kPiece];
    for (int r1 = 1; r1 <= IREF[0]; ++r1) {
      for (int r2 = 1; r2 <= (NREF == 3 ? IREF[1] : 1); ++r2) {
        // A run covers the fastest dimension, whose entries lie next to each other. Only the part
        // in use is read, and since that may be shorter than the allocated stride, each run gets
        // its own start from selectEntry.
        const int run = NREF == 2 ? IREF[1] : last3;
        const int start[3] = {r1, NREF == 2 ? 1 : r2, 1};
        const int64_t P = selectEntry(IND, NREF, start);
        if (run < 1 || P < 1) continue;
        for (int done = 0; done < run; done += kPiece) {
          const int k = std::min(kPiece, run - done);
          if (!readEntries(IND, static_cast<int>(P) + done, k, buf)) return readFailure();
          for (int i = 0; i < k; ++i) {
            if (buf[i] <= 0) continue;
            ++NREC;
            if (chainLimit == 0) continue;
            // Every record of a type-5 chain counts; the chain must end.
            int at = buf[i];
            // The entry's own record is already counted, so each further link adds one. For an
            // entry at 501 whose link is 601, followed by a link of 0, NREC grows by 2.
            for (int64_t steps = 0;; ++steps) {
              int link = 0;
              if (!readWords(file, at - 1, 1, &link)) return readFailure();
              if (link <= 0) break;
              if (steps >= chainLimit) {
                IERR = -kRecordDestroyed;
                destroyed(IDGR, at, 0, NREF, start);
                return;
              }
              ++NREC;
              at = link;
            }
          }
        }
      }
    }
  }
  if (r.printSwitch > 3)
    rio::writef(printUnit(), "(3A,I8,A,3I8)", "     GNRC73, IDGR: ", IDGR, " NREC:", NREC, " IREF:",
                rio::arr(IREF, std::clamp(NREF, 1, 3)));
}

void getDirect(std::string_view IDGR, int& NW, const int* IREF, int NIREF, float* RECORD, int& LENREC, int& IERR) {
  ResultsFileState& r = st();
  IERR = 0;
  NW = 0;
  if (r.printSwitch > 3)
    rio::writef(printUnit(), "(2A,3I8)", "     GRES73, IDGR: ", IDGR, rio::arr(IREF, std::clamp(NIREF, 0, 3)));
  int IND = 0, NREF = 0, IREC = 0, look = 0;
  LKIN73(IDGR, IND, NREF, IREC, look);
  if (IND == 0) {
    IERR = kNoPointerTable;
    if (r.printSwitch > 0) rio::writef(printUnit(), "(2A)", "     Pointer table does not exist, IDGR:", IDGR);
    return;
  }
  // A wrong number of values is only reported. The lookup still uses the group's own count, so
  // with one value given for a group of two the missing one is 0 and falls outside the table.
  if (NIREF != NREF && NREF > 0)
    rio::writef(printUnit(), "(4A,I4,A,I4)", "     Wrong number of Reference values.", " IDGR:", IDGR, " NIREF:", NIREF,
                " NREF:", NREF);
  int refs[3];
  int entry = 0;
  if (!selectedEntry(IDGR, IND, NREF, IREF, NIREF, " NREF:", "GRES73", refs, entry, IERR)) return;
  if (entry < 1) {
    IERR = kNoRecord;
    if (r.printSwitch > 0) refsLine("     Record does not exist.", IDGR, " NREF:", NREF, refs);
    return;
  }
  const int file = dw(IND, IFTAB);
  if (IREC == 5) {
    int link = 0;
    if (!readWords(file, entry - 1, 1, &link)) {
      IERR = -kReadAddressable;
      line("     Error reading from results file.");
      errorReturn("GRES73", IERR);
      return;
    }
    // A following readDirect takes up the chain at the second record, so the step counter starts
    // again here.
    dw(IND, IPSEQ) = link;
    gChainSteps[groupOf(IND) - 1] = 0;
    IERR = link > 0 ? kMoreRecords : kLastRecord;
  }
  int first = 0;
  if (!readWords(file, entry, 1, &first)) {
    IERR = -kReadAddressable;
    line("     Error reading from results file.");
    errorReturn("GRES73", IERR);
    return;
  }
  const int L = wordValue(first);
  if (L < 1) {
    IERR = -kRecordDestroyed;
    destroyed(IDGR, entry, L, NREF, refs);
    errorReturn("GRES73", IERR);
    return;
  }
  NW = L;
  if (LENREC < L) {
    NW = std::max(LENREC, 0);
    IERR = kLongerThanBuffer;
  }
  // The limit applies to the words that will really be moved, after the cut to the buffer. NW was
  // set above and has to go back to 0 on this and the next failure.
  if (precisionOf(dw(IND, NRTAB)) == 2 && NW > kStaging) {
    IERR = -kLongerThanBuffer;
    NW = 0;
    line("     Data group longer than buffer.");
    errorReturn("GRES73", IERR);
    return;
  }
  if (!readRecordWords(IND, entry, NW, RECORD)) {
    IERR = -kReadAddressable;
    NW = 0;
    line("     Error reading from results file.");
    errorReturn("GRES73", IERR);
    return;
  }
  // The record's own reference fields must be the ones asked for.
  int own[3] = {0, 0, 0};
  // These are the words from which putDirect takes the references: type 5 has its second in word
  // 6, and type 3 with one reference has it in word 3.
  const int fields[3] = {NREF == 1 && IREC == 3 ? 3 : 2, IREC == 5 ? 6 : 3, 4};
  bool same = true;
  for (int i = 0; i < std::min(NREF, 3); ++i) {
    const int k = fields[i];
    // A field beyond the words read counts as 0 and cannot match a positive reference, so the
    // buffer must reach the last reference field even if the caller wants only the start of the
    // record.
    own[i] = k <= NW ? roundWord(RECORD[k - 1]) : 0;
    same = same && own[i] == refs[i];
  }
  if (!same) {
    IERR = -kRecordDestroyed;
    destroyed(IDGR, entry, L, NREF, refs);
    rio::writef(printUnit(), "(A,1P,5E12.4)", "     RECORD:", rio::arr(RECORD, std::min(NW, 6)));
    errorReturn("GRES73", IERR);
    return;
  }
  // The swap touches packed texts only, so it can wait until the numeric fields have been
  // compared.
  TXRS73(IDGR, file, RECORD, NW);
  if (r.printSwitch >= 3) rio::writef(printUnit(), "(5X,1P,4E16.8)", rio::arr(RECORD, std::min(NW, 4)));
}

void membersDirect(std::string_view IDGR, int& NW, const int* IREF, int NIREF, int IPREC, float* RECORD, int& LENREC,
                   int& IERR, std::string_view routine) {
  ResultsFileState& r = st();
  IERR = 0;
  NW = 0;
  int IND = 0, NREF = 0, IREC = 0, look = 0;
  LKIN73(IDGR, IND, NREF, IREC, look);
  if (r.printSwitch > 3)
    rio::writef(printUnit(), "(2A,3I8)", "     GREM73, IDGR: ", IDGR, rio::arr(IREF, std::clamp(NIREF, 0, 3)));
  if (IND == 0) {
    IERR = kNoPointerTable;
    if (r.printSwitch > 0) rio::writef(printUnit(), "(2A)", "     Pointer table does not exist, IDGR: ", IDGR);
    return;
  }
  // Two values need the strides of a completed table; a temporary one has no place computed from
  // them.
  if (NIREF == 2 && dw(IND, NWALL) < 1) {
    IERR = kTemporaryTable;
    if (r.printSwitch > 0) line("     Pointer table is temporary and not completed.");
    return;
  }
  int refs[3];
  int entry = 0;
  // The number of values given by the caller selects the entry here, not the group's own count as
  // in getDirect.
  if (!selectedEntry(IDGR, IND, NIREF, IREF, NIREF, " NIREF:", routine, refs, entry, IERR)) return;
  if (entry < 1) {
    IERR = kNoRecord;
    if (r.printSwitch > 0) refsLine("     Record does not exist.", IDGR, " NREF:", NIREF, refs);
    return;
  }
  int first = 0;
  if (!readWords(dw(IND, IFTAB), entry, 1, &first)) {
    IERR = -kReadAddressable;
    rio::writef(printUnit(), "(3A,2I8)", "     Error reading from results file. IDGR: ", IDGR, "", IPREC, LENREC);
    errorReturn(routine, IERR);
    return;
  }
  const int Q = wordValue(first);
  if (Q < 1) {
    IERR = -kRecordDestroyed;
    destroyed(IDGR, entry, Q, NIREF, refs);
    errorReturn(routine, IERR);
    return;
  }
  if (IPREC > Q || IPREC < 1) {
    // The call returns no members but reports the record's full length in NW, from which the
    // caller can choose a valid start.
    NW = Q;
    IERR = kOutsideRecord;
    if (r.printSwitch > 0)
      rio::writef(printUnit(), "(2A,2I8)", "     Pointer is outside record size. ", IDGR, refs[0], IPREC);
    return;
  }
  // The members run from word IPREC to the end of the record: a length of 20 and IPREC 5 give 16
  // words, starting 4 words behind the record's address.
  const int n = Q - IPREC + 1;
  NW = n;
  if (LENREC < n) {
    NW = std::max(LENREC, 0);
    IERR = kLongerThanBuffer;
  }
  if (!readRecordWords(IND, entry + IPREC - 1, NW, RECORD)) {
    IERR = -kReadAddressable;
    NW = 0;
    rio::writef(printUnit(), "(3A,2I8)", "     Error reading from results file. IDGR: ", IDGR, "", IPREC, LENREC);
    errorReturn(routine, IERR);
  }
}

void putMembersDirect(std::string_view IDGR, int NWG, const int* IREF, int NIREF, int IPREC, float* RECORD, int& NREC,
                      int& IERR, bool copy) {
  ResultsFileState& r = st();
  IERR = 0;
  int IND = 0, NREF = 0, IREC = 0, look = 0;
  LKOU73(IDGR, IND, NREF, IREC, look);
  if (IND == 0) {
    IERR = kNoPointerTable;
    if (r.printSwitch > 0) rio::writef(printUnit(), "(2A)", "     Pointer table does not exist, IDGR:", IDGR);
    return;
  }
  int refs[3];
  takeRefs(IREF, NIREF, refs);
  auto outside = [&]() {
    IERR = kOutsideTable;
    if (r.printSwitch > 0) refsLine("     Reference outside pointer table.", IDGR, " NIREF:", NIREF, refs);
  };
  auto notPositive = [&]() {
    // When copying, a reference below 1 is only a notice that the record lies outside the table;
    // otherwise it is an error.
    if (copy) return outside();
    IERR = -kReferenceNotPositive;
    rio::writef(printUnit(), "(2A)", "     Reference is zero or negative. IDGR:", IDGR);
    rio::writef(printUnit(), "(A,I4,A,3I8)", "   NREF:", NIREF, "   IREF:", rio::arr(refs, std::clamp(NIREF, 0, 3)));
  };
  const int nwall = dw(IND, NWALL);
  int64_t P = 0;
  if (NIREF < 0 || NIREF > 3) return outside();
  if (nwall == -1) {
    // In a temporary table one value names the entry directly and no value means the current one.
    // With two or three values the entry cannot be computed, so the position that putDirect left
    // in IPSEQ is used.
    if (NIREF == 1) {
      if (refs[0] < 1 || refs[0] > dw(IND, NWTAB)) return outside();
      P = dw(IND, IPTAB) + refs[0];
    } else if (NIREF == 0) {
      P = dw(IND, IPTAB) + dw(IND, IDSEQ);
    } else {
      P = dw(IND, IPSEQ);
    }
  } else if (nwall == 0 || nwall < -1) {
    return outside();
  } else if (NIREF <= 1) {
    if (refs[0] < 0 || (NIREF == 1 && refs[0] < 1)) return notPositive();
    if (dw(IND, NWTAB) == 0 || refs[0] > dw(IND, NWTAB)) return outside();
    P = dw(IND, IPTAB) + (refs[0] == 0 ? dw(IND, IDSEQ) : refs[0]);
  } else {
    for (int i = 0; i < NIREF; ++i)
      if (refs[i] < 1) return notPositive();
    // Only tables of two references grow here, and not while copying. Each size is at least the
    // present one, so no dimension shrinks.
    if (NIREF == 2 && !copy && (refs[0] > nwall || refs[1] > dw(IND, N2))) {
      const int sizes[3] = {std::max(refs[0], nwall), std::max(refs[1], dw(IND, N2)), 0};
      int status = 0;
      PTAB73(IDGR, sizes, dw(IND, NRTAB), status);
      if (status < 0) {
        IERR = status;
        errorReturn("PREM73", IERR);
        return;
      }
      // The extension is reported as a positive notice and the members are still written.
      IERR = kOutsideTable;
      if (r.printSwitch > 0) refsLine("     Reference outside pointer table.", IDGR, " NIREF:", NIREF, refs);
    }
    // The highest references in use are raised and saved through PHED73, since countDirect takes
    // its loop limits from these words.
    if (NIREF == 2 && (dw(IND, NWTAB) < refs[0] || dw(IND, MAX2) < refs[1])) {
      dw(IND, NWTAB) = std::max(dw(IND, NWTAB), refs[0]);
      dw(IND, MAX2) = std::max(dw(IND, MAX2), refs[1]);
      int status = 0;
      PHED73(IDGR, IND, NREF, status);
      if (status < 0) {
        IERR = status;
        errorReturn("PREM73", IERR);
        return;
      }
    }
    P = selectEntry(IND, NIREF, refs);
    if (P < 1) return outside();
  }
  storePosition(IND, refs);
  if (P < 1 || P > INT32_MAX) return outside();
  const int file = dw(IND, IFTAB);
  int entry = 0;
  if (!readEntry(IND, static_cast<int>(P), entry)) {
    IERR = -kReadTable;
    line("     Error reading from pointer table.");
    errorReturn("PREM73", IERR);
    return;
  }
  auto noRecord = [&]() {
    IERR = kNoRecord;
    if (r.printSwitch > 0) refsLine("     Record does not exist.", IDGR, " NIREF:", NIREF, refs);
  };
  // A zero entry is acceptable unless copying: the current length O then stays 0, and a positive
  // NWG leads to a new record below.
  if (entry < 0 || (copy && entry == 0)) return noRecord();
  int O = 0;
  if (entry > 0) {
    int first = 0;
    if (!readWords(file, entry, 1, &first)) {
      IERR = -kReadAddressable;
      line("     Error reading from results file.");
      errorReturn("PREM73", IERR);
      return;
    }
    O = wordValue(first);
  }
  const bool double_ = precisionOf(dw(IND, NRTAB)) == 2;
  int address = entry;
  if (O < NWG) {
    // A type-5 record has its link word just in front of its address, and another record's link
    // may point to it. The move below carries over neither, so such a record keeps its size.
    if (IREC == 5) {
      IERR = -kType5NotExtended;
      rio::writef(printUnit(), "(3A)", "     Data group type 5. IDGR: ", IDGR, " cannot be extended by PREM73");
      rio::writef(printUnit(), "(A,I8,A,I8)", "NWR: ", O, " NWG: ", NWG);
      errorReturn("PREM73", IERR);
      return;
    }
    int f = file;
    const int area = double_ ? IAMD03(f, NWG) : IAMS03(f, NWG);
    if (dhsFlag() < 0) {
      IERR = libraryFailure(kAllocateRecord, "     Error in allocation of result file record.");
      errorReturn("PREM73", IERR);
      return;
    }
    // The new area gets the record's words before the entry points to it,
    // and the old area is given back last: a failure on the way leaves the
    // old record where it was.
    const int length = std::bit_cast<int>(static_cast<float>(NWG));
    bool ok = writeWords(file, area, 1, &length);
    int buf[kPiece];
    // Word 1 already holds the new length, so copying starts at word 2. An old length of 700 moves
    // 300, 300 and 99 words. Words behind the old length are not filled here.
    for (int done = 1; ok && done < O; done += kPiece) {
      const int k = std::min(kPiece, O - done);
      if (!readWords(file, entry + done, k, buf)) {
        IERR = -kReadAddressable;
        line("     Error reading from results file.");
        errorReturn("PREM73", IERR);
        return;
      }
      ok = writeWords(file, area + done, k, buf);
    }
    if (!ok) {
      IERR = -kWriteAddressable;
      line("     Error writing to addressable results file.");
      errorReturn("PREM73", IERR);
      return;
    }
    if (!writeEntry(IND, static_cast<int>(P), area)) {
      IERR = -kWriteTable;
      line("     Error writing to pointer table.");
      errorReturn("PREM73", IERR);
      return;
    }
    // A record that did not exist before has no old area to give back.
    if (entry > 0) {
      if (double_) {
        REMD03(file, entry, O);
      } else {
        REMS03(file, entry, O);
      }
      // A positive flag after the release is dropped because the record is already in place; a
      // negative one stays set.
      if (dhsFlag() > 0) clearDhsFlag();
    }
    // The members have to go to the new area, and the range check below must use the new length.
    address = area;
    O = NWG;
  }
  if (IPREC > O || IPREC < 1) {
    // An earlier notice, such as the one about the extended table, is kept.
    if (IERR == 0) IERR = kOutsideRecord;
    if (r.printSwitch > 0) {
      refsLine("     Pointer is outside record size.", IDGR, " NIREF:", NIREF, refs);
      rio::writef(printUnit(), "(A,I8,A,I8,A,I8)", " IPREC:", IPREC, " NREC:", NREC, " NWR: ", O);
    }
    return;
  }
  int n = O - IPREC + 1;
  // NREC is the number of words the caller supplies. Fewer than the rest of the record means a
  // partial write with a notice, and zero or less writes nothing.
  if (NREC < n) {
    n = std::max(NREC, 0);
    IERR = kLongerThanBuffer;
  }
  if (n > 0) {
    // Word IPREC of the record lies IPREC - 1 words behind its address: address 900 and IPREC 5
    // start the write at 904.
    int p = address + IPREC - 1;
    MAWS02(file, p, n, reinterpret_cast<const int*>(RECORD));
    if (dhsFlag() < 0) {
      IERR = libraryFailure(kWriteAddressable, "     Error writing to addressable results file.");
      errorReturn("PREM73", IERR);
      return;
    }
  }
  if (r.printSwitch > 2)
    rio::writef(printUnit(), "(3A,I8,A,I8)", "     PREM73, IDGR: ", IDGR, " words", IPREC, " -", IPREC + n - 1);
}

void textDirect(std::string_view IDGR, const int* IREF, int NIREF, CharRef TNAME, int& NNAM, int MAXLIN, char* TLINE,
                int lineLength, int& NLIN, int& IERR) {
  ResultsFileState& r = st();
  IERR = 0;
  NNAM = NLIN = 0;
  // The buffer is shared by all calls, so its contents last only until the next one, and two calls
  // must not run at the same time.
  static float work[1024];
  int nw = 0, lenrec = 1024, status = 0;
  getDirect(IDGR, nw, IREF, NIREF, work, lenrec, status);
  if (status < 0) {
    IERR = status;
    errorReturn("GTXT73", IERR);
    return;
  }
  // These notices mean that no record was read, so they go back to the caller without an error
  // report. Others, such as a record longer than the buffer, still allow decoding.
  if (status == kOutsideTable || status == kNoRecord || status == kNoPointerTable) {
    IERR = status;
    return;
  }
  // getDirect does not hand out the reference count or the record type, and both decide how the
  // words are laid out.
  int IND = 0, NREF = 0, IREC = 0, look = 0;
  LKIN73(IDGR, IND, NREF, IREC, look);
  if (IND == 0) {
    IERR = kNoPointerTable;
    return;
  }
  if (IREC != 4) {
    IERR = -kEndOfFile;
    line("     Impossible data group type.");
    errorReturn("GTXT73", IERR);
    return;
  }
  // A word beyond those read counts as 0, so a short record gives zero lines rather than values
  // left in the buffer by an earlier call.
  auto word = [&](int k) { return k <= nw ? roundWord(work[k - 1]) : 0; };
  int p = 0, nameLines = 0, nameChars = 0, textLines = 0, textChars = 0;
  bool cut = false;
  // Without references, words 4 and 5 hold the number of lines and of characters, and the texts
  // start at word 6.
  if (NREF == 0) {
    p = 6;
    textLines = std::max(0, word(4));
    textChars = std::max(0, word(5));
  } else {
    p = 5;
    const int c1 = std::max(0, word(3)), c2 = std::max(0, word(4));
    // Here one word holds both numbers as lines * 100 + characters: 2472 means 24 lines of 72
    // characters. Word 3 describes the name and word 4 the text.
    nameLines = c1 / 100;
    NNAM = std::min(nameLines, 1);
    nameChars = std::min(c1 % 100, TNAME.len());
    cut = cut || c1 % 100 > TNAME.len();
    textLines = c2 / 100;
    textChars = c2 % 100;
    TNAME.blank();
  }
  NLIN = std::min(textLines, std::max(MAXLIN, 0));
  cut = cut || textLines > NLIN || textChars > lineLength;
  textChars = std::min(textChars, lineLength);
  // Shortened lines or characters are only mentioned in the print; IERR stays 0.
  if (cut && r.printSwitch >= 3) line("     Data group longer than buffer.");
  for (int k = 0; k < std::max(MAXLIN, 0); ++k)
    if (NREF == 1 || k < NLIN) CharRef(TLINE + static_cast<ptrdiff_t>(k) * lineLength, lineLength).blank();
  // Unpacks the texts one after the other; every text must lie within the record.
  auto unpack = [&](CharRef into, int chars) -> bool {
    if (p < 1 || p > nw) return false;
    int header = 0;
    std::memcpy(&header, work + p - 1, 4);
    // The low byte of the first word is the length of the packed text in words. A negative header
    // gives a remainder of 0 or less and is refused by the next test.
    const int words = header % 256;
    if (words < 1 || p + words - 1 > nw) return false;
    int packed[21] = {};
    // At most 21 words are copied, the size of the local array, while p later moves on by the full
    // length so that the next text is found.
    std::memcpy(packed, work + p - 1, static_cast<size_t>(std::min(words, 21)) * 4);
    char text[80];
    int l = 0, w = 0;
    TXPK00(CharRef(text, 80), l, packed, w, 2);
    // The length is held to both the wanted characters and the 80 of the local buffer.
    into = std::string_view(text, static_cast<size_t>(std::clamp(std::min(l, chars), 0, 80)));
    p += words;
    return true;
  };
  bool ok = true;
  char discard[80];
  int failedLine = 0;  // text line being unpacked when the record ran out
  for (int k = 1; ok && k <= nameLines; ++k)
    ok = unpack(k == 1 ? TNAME : CharRef(discard, 80), k == 1 ? nameChars : 80);
  for (int k = 1; ok && k <= NLIN; ++k) {
    ok = unpack(CharRef(TLINE + static_cast<ptrdiff_t>(k - 1) * lineLength, lineLength), textChars);
    if (!ok) failedLine = k;
  }
  if (!ok) {
    // On failure p still points at the text that could not be unpacked, which the print below
    // shows together with the words read. A line number of 0 means the failure came in the name.
    IERR = -kReferenceTooLarge;
    rio::writef(printUnit(), "(2A)", "     Error decoding Text record, IDGR:", IDGR);
    rio::writef(printUnit(), "(A,I8,A,I8,2A)", "     IPB", p, " NWR", nw, " TNAME",
                nameLines > 0 ? TNAME.view() : std::string_view());
    const std::string_view text =
        failedLine > 0 ? std::string_view(TLINE + static_cast<ptrdiff_t>(failedLine - 1) * lineLength,
                                          static_cast<size_t>(lineLength))
                       : std::string_view();
    rio::writef(printUnit(), "(A,I8,1X,A)", "     ILINE", failedLine, text);
    errorReturn("GTXT73", IERR);
    return;
  }
  // A record without text lines still gives the caller one blank line, whatever the number of
  // references.
  if (MAXLIN > 0 && textLines == 0) CharRef(TLINE, lineLength).blank();
  if (r.printSwitch > 3) rio::writef(printUnit(), "(2A)", "     GTXT73, IDGR: ", IDGR);
  if (r.printSwitch > 2)
    for (int k = 0; k < NLIN; ++k) rio::writef(printUnit(), "(5X,A)", std::string_view(TLINE + k * lineLength, lineLength));
}

}  // namespace results
