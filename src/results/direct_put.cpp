// Putting a record on a direct-access results file: the pointer-table entry
// of its references (the table extended or created as needed), the record's
// area on the MD-file, and the chains of type-5 records that share an entry.
#include <algorithm>
#include <cstdint>

#include "platform/record_io.h"
#include "results/direct_access.h"
#include "results/results_files.h"
#include "results/results_state.h"
#include "storage/storage_services.h"

namespace results {

namespace {

// Largest reference a temporary pointer table grows to: the table is filled
// with empty entries up to the reference, so a reference from a damaged
// file would otherwise fill the CD-array with gigabytes of zeros.
constexpr int kMaxTemporaryReference = 1 << 24;

// The count is printed as it is, but at most three values are taken from iref, which holds no
// more.
void referenceLine(std::string_view text, std::string_view idgr, int nref, const int* iref) {
  rio::writef(printUnit(), "(2A,I2,3I8)", text, idgr, nref, rio::arr(iref, std::clamp(nref, 0, 3)));
}

// Allocates `size` words for a record of the group (precision 2 in reals,
// two references of single precision in chunks, else in words).
int allocateRecord(std::string_view idgr, int ind, int nref, const int* iref, int64_t size, int& IERR) {
  // The size is tested while still in 64 bits, because the library takes an int and the narrowing
  // below would change a larger value.
  if (size > INT32_MAX) {
    IERR = -kAllocateRecord;
    line("     Error in allocation of result file record.");
    return 0;
  }
  int file = dw(ind, IFTAB);
  const int n = static_cast<int>(size);
  int pos = 0;
  if (precisionOf(dw(ind, NRTAB)) == 2) {
    pos = IAMD03(file, n);
  } else if (nref == 2) {
    int status = 0;
    // CHNK73 reports through its own status, which is passed on unchanged; the other two
    // allocations are judged by the library flag after the branches. IERR is written on failure
    // only, so a notice set earlier in the call survives a successful allocation.
    CHNK73(idgr, iref, nref, file, pos, n, status);
    if (status < 0) {
      IERR = status;
      return 0;
    }
  } else {
    pos = IAMS03(file, n);
  }
  if (dhsFlag() < 0) {
    IERR = libraryFailure(kAllocateRecord, "     Error in allocation of result file record.");
    return 0;
  }
  return pos;
}

}  // namespace

// PRES73 on direct-access output slot s.
void putDirect(std::string_view IDGR, int NW, float* RECORD, int& LENREC, int& IERR) {
  ResultsFileState& r = st();
  int IND = 0, NREF = 0, IREC = 0, look = 0;
  LKOU73(IDGR, IND, NREF, IREC, look);
  if (look == kUnknownGroup) NREF = 1;
  if (look == kNoPointerTable || look == kUnknownGroup) {
    int code = NREF;
    // The code joins the record type and the reference count: type 5 gives 50, type 4 with one
    // reference gives 41, and the remaining types pass the plain count.
    if (IREC == 2 || IREC == 3 || IREC == 5) code = 10 * IREC;
    if (IREC == 4) code = 40 + NREF;
    const int sizes[3] = {-1, 0, 0};
    int status = 0;
    PTAB73(IDGR, sizes, code, status);
    if (status < 0 || dhsFlag() < 0) {
      IERR = status < 0 ? status : -kCreateTable;
      return;
    }
    // The first lookup was made before the table existed, so IND and the counts must be fetched
    // again before any descriptor word is used.
    LKOU73(IDGR, IND, NREF, IREC, look);
    if (IND == 0) {
      IERR = -kCreateTable;
      return;
    }
  }
  const int lenrec = LENREC;
  // Words are numbered from 1. One past the given record length reads as 0, so a record too short
  // to hold its references is refused by the check below instead of being read beyond its end.
  auto word = [&](int k) { return k <= lenrec ? roundWord(RECORD[k - 1]) : 0; };
  int iref[3] = {0, 0, 0};
  // References normally stand in words 2, 3 and 4. Type 3 keeps its first in word 3 and type 5 its
  // second in word 6, so a type-5 record with two references uses words 2 and 6. getDirect checks
  // these fields when it reads the record back.
  for (int i = 0; i < std::min(NREF, 3); ++i) iref[i] = word(i + 2);
  if (IREC == 3 && NREF >= 1) iref[0] = word(3);
  if (IREC == 5 && NREF >= 2) iref[1] = word(6);
  if (r.printSwitch > 3) {
    rio::writef(printUnit(), "(3A,3I8)", "     PRES73, IDGR: ", IDGR, "", rio::arr(iref, std::clamp(NREF, 0, 3)));
  }
  for (int i = 0; i < std::min(NREF, 3); ++i) {
    if (iref[i] < 1) {
      IERR = -kReferenceNotPositive;
      referenceLine("     Reference is zero or negative. IDGR:", IDGR, NREF, iref);
      return;
    }
  }

  // Success leaves the positive code kOutsideTable in IERR as a notice that the table grew; the
  // record is still written. Only a false return ends the call.
  auto extend = [&](const int* sizes) -> bool {
    int status = 0;
    PTAB73(IDGR, sizes, dw(IND, NRTAB), status);
    if (status < 0) {
      IERR = status;
      return false;
    }
    IERR = kOutsideTable;
    if (r.printSwitch > 0) line("     Pointer table extended.");
    return true;
  };
  auto header = [&]() -> bool {
    int status = 0;
    PHED73(IDGR, IND, NREF, status);
    if (status < 0) IERR = status;
    return status >= 0;
  };
  auto corrupted = [&]() {
    IERR = -kTableCorrupted;
    corruptedTable("PRES73", IDGR, IND);
  };

  int64_t P = 0;
  const int nwall = dw(IND, NWALL);
  const bool temporary = nwall == -1;
  bool empty = false;  // the entry is known to be empty without reading it
  if (nwall < -1) return corrupted();
  if (NREF == 0) {
    // Without references the record takes the next sequence number: with NWTAB at 7 it becomes
    // entry 8, at IPTAB + 8.
    const int s = dw(IND, NWTAB) + 1;
    dw(IND, IDSEQ) = s;
    if (temporary) {
      empty = true;
    } else if (nwall == 0) {
      return corrupted();
    } else if (nwall < s) {
      const int sizes[3] = {s, 0, 0};
      if (!extend(sizes)) return;
    }
    // A table that is not temporary has its new highest entry saved through PHED73 at once; a
    // temporary one only raises NWTAB in the descriptor below.
    if (!temporary && dw(IND, NWTAB) < s) {
      dw(IND, NWTAB) = s;
      if (!header()) return;
    }
    // IPTAB is read after a possible extension, so the position follows the descriptor as PTAB73
    // left it.
    P = static_cast<int64_t>(dw(IND, IPTAB)) + s;
    dw(IND, NWTAB) = std::max(dw(IND, NWTAB), s);
  } else if (NREF == 1) {
    if (temporary) {
      if (iref[0] > kMaxTemporaryReference) {
        IERR = -kWriteTable;
        referenceLine("     Reference too large for the pointer table. IDGR:", IDGR, NREF, iref);
        return;
      }
      if (iref[0] > dw(IND, NWTAB)) {
        // The entries between the old end and the new reference are filled with zeros, which mean
        // no record. With NWTAB 5 and reference 9 the gap is 3, entries 6 to 8; entry 9 itself is
        // written once the record has an area.
        int p = dw(IND, IPTAB) + dw(IND, NWTAB) + 1;
        const int gap = iref[0] - 1 - dw(IND, NWTAB);
        if (gap > 0) CDAC01(dw(IND, IATAB), p, gap, 0);
        if (dhsFlag() < 0) {
          IERR = libraryFailure(kWriteTable, "     Error writing to pointer table.");
          return;
        }
        empty = true;
      }
    } else if (nwall < iref[0]) {
      const int sizes[3] = {iref[0], 0, 0};
      if (!extend(sizes)) return;
    }
    if (!temporary && dw(IND, NWTAB) < iref[0]) {
      dw(IND, NWTAB) = iref[0];
      if (!header()) return;
    }
    P = static_cast<int64_t>(dw(IND, IPTAB)) + iref[0];
    dw(IND, NWTAB) = std::max(dw(IND, NWTAB), iref[0]);
    dw(IND, IDSEQ) = iref[0];
  } else if (NREF == 2 || NREF == 3) {
    const int maxWords[3] = {NWTAB, MAX2, MAX3};
    if (temporary) {
      // In a temporary table with two or three references, entries follow the order of arrival and
      // not the reference values. The references only raise the recorded maxima, so readDirect and
      // countDirect refuse to walk such a table.
      dw(IND, IDSEQ) += 1;
      P = static_cast<int64_t>(dw(IND, IPTAB)) + dw(IND, IDSEQ);
      empty = true;
      for (int i = 0; i < NREF; ++i) dw(IND, maxWords[i]) = std::max(dw(IND, maxWords[i]), iref[i]);
    } else {
      const int alloc[3] = {nwall, dw(IND, N2), dw(IND, N3)};
      bool outside = false;
      int sizes[3] = {0, 0, 0};
      for (int i = 0; i < NREF; ++i) {
        outside = outside || alloc[i] < iref[i];
        // Each dimension keeps at least its allocated size, so an extension cannot shrink one: a
        // 10 by 4 table and references (3, 6) ask for 10 by 6.
        sizes[i] = std::max(iref[i], alloc[i]);
      }
      if (outside && !extend(sizes)) return;
      bool grew = false;
      for (int i = 0; i < NREF; ++i) {
        if (dw(IND, maxWords[i]) < iref[i]) {
          dw(IND, maxWords[i]) = iref[i];
          grew = true;
        }
      }
      if (grew && !header()) return;
      // The strides are read after the extension because it may have changed them. With N2 = 5,
      // references (3, 2) give IPTAB + 5 * 2 + 2 = IPTAB + 12. selectEntry uses the same layout,
      // so the two must change together.
      const int64_t n2 = dw(IND, N2), n3 = dw(IND, N3);
      P = NREF == 2 ? dw(IND, IPTAB) + n2 * (iref[0] - 1) + iref[1]
                    : dw(IND, IPTAB) + n3 * (n2 * (iref[0] - 1) + iref[1] - 1) + iref[2];
      dw(IND, IDSEQ) = iref[0];
      dw(IND, LAST2) = iref[1];
      if (NREF == 3) dw(IND, LAST3) = iref[2];
    }
  } else {
    return corrupted();
  }
  if (P < 1 || P > INT32_MAX) return corrupted();
  const int entryPos = static_cast<int>(P);

  int entry = 0;
  // putMembersDirect finds the latest entry of a temporary table through IPSEQ when it is called
  // with two or three reference values.
  if (temporary) dw(IND, IPSEQ) = entryPos;
  if (!empty && !readEntry(IND, entryPos, entry)) {
    IERR = -kReadTable;
    line("     Error reading from pointer table.");
    return;
  }

  const int L = lenrec >= 1 ? roundWord(RECORD[0]) : 0;
  int address = 0;
  if (IREC != 5) {
    // Outside type 5 an entry holds one record, and an existing one is not overwritten: the call
    // ends with a positive notice and nothing is written.
    if (entry > 0) {
      IERR = kAlreadyEstablished;
      if (r.printSwitch >= 0) {
        referenceLine("     Record is already established. IDGR:", IDGR, NREF, iref);
        rio::writef(printUnit(), "(5X,5I10)", IND, dw(IND, IATAB), dw(IND, IFTAB), entryPos, entry);
      }
      return;
    }
    if (entry < 0) return corrupted();
    // The area covers the larger of the words given and the length stated in word 1, so a record
    // handed over in part has room for the rest.
    address = allocateRecord(IDGR, IND, NREF, iref, std::max<int64_t>(std::max(NW, L), 1), IERR);
    if (IERR < 0) return;
    if (!writeEntry(IND, entryPos, address)) {
      IERR = libraryFailure(kWriteTable, "     Error writing to pointer table.");
      return;
    }
  } else {
    // A type-5 area starts with one link word, and addresses point just behind it. For L = 20, 21
    // words are allocated; an area at 500 has its link at 500 and its record at 501.
    const int linkWords = 1;
    const int64_t size = static_cast<int64_t>(std::max(L, 1)) + linkWords;
    const int file = dw(IND, IFTAB);
    if (NREF == 1 && entry < 0) {
      IERR = kAlreadyEstablished;
      if (r.printSwitch >= 0) referenceLine("     Record is already established. IDGR:", IDGR, NREF, iref);
      return;
    }
    // In a temporary table without exactly one reference each record has its own entry, so there
    // is no chain to append to.
    const bool ownChain = nwall < 1 && NREF != 1;
    if (entry > 0 && !ownChain) {
      // Follow the chain to its last record; a link that leads back is a
      // destroyed record.
      const int64_t limit = writtenWords(file);
      int at = entry;
      int64_t steps = 0;
      for (;;) {
        int link = 0;
        if (!readWords(file, at - linkWords, 1, &link)) {
          IERR = -kReadTable;
          line("     Error reading from pointer table.");
          return;
        }
        if (link == 0) break;
        // A link holds an area position plus one, so nonzero values below 2 cannot be valid. The
        // step limit ends a chain that runs in a circle.
        if (++steps > limit || link < 2) {
          IERR = -kRecordDestroyed;
          rio::writef(printUnit(), "(2A)", "     Record is empty or destroyed. IDGR:", IDGR);
          return;
        }
        at = link;
      }
      const int area = allocateRecord(IDGR, IND, NREF, iref, size, IERR);
      if (IERR < 0) return;
      address = area + linkWords;
      const int zero = 0;
      // The former last record now points to the new one, whose own link is 0 and so marks the end
      // of the chain.
      if (!writeWords(file, at - linkWords, 1, &address) || !writeWords(file, area, 1, &zero)) {
        IERR = libraryFailure(kWriteTable, "     Error writing to pointer table.");
        return;
      }
      dw(IND, IPSEQ) = at - linkWords;
    } else {
      int f = file;
      const int area = IAMS03(f, static_cast<int>(std::min<int64_t>(size, INT32_MAX)));
      if (dhsFlag() < 0) {
        IERR = libraryFailure(kAllocateRecord, "     Error in allocation of result file record.");
        return;
      }
      address = area + linkWords;
      const int zero = 0;
      if (!writeEntry(IND, entryPos, address) || !writeWords(file, area, 1, &zero)) {
        IERR = libraryFailure(kWriteTable, "     Error writing to pointer table.");
        return;
      }
    }
  }

  int n = std::min(NW, LENREC);
  // The area was sized for all words, but only LENREC of them can be taken from the buffer; this
  // notice replaces an earlier one about the table.
  if (LENREC < NW) IERR = kLongerThanBuffer;
  if (n > 0) {
    int p = address;
    MAWS02(dw(IND, IFTAB), p, n, reinterpret_cast<const int*>(RECORD));
    if (dhsFlag() < 0) {
      IERR = libraryFailure(kWriteAddressable, "     Error writing to addressable results file.");
      return;
    }
  }
  if (r.printSwitch > 2)
    rio::writef(printUnit(), "(3A,I12,A,I8)", "     PRES73, IDGR: ", IDGR, " at", address, " words", n);
}

}  // namespace results
