// Pointer tables of data groups: PTAB73 creates or enlarges a table (on a
// sequential file it writes the group's information record), PHED73 writes
// the table's header record on the MD-file, PTCL73 moves a temporary table
// from its work array onto the file.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "results/qvx_slots.h"
#include "platform/record_io.h"
#include "results/direct_access.h"
#include "results/results_files.h"
#include "results/results_state.h"
#include "results/sequential_records.h"
#include "storage/storage_services.h"

namespace results {

namespace {

// Maintains the tables that turn the reference values of a record into its position on the
// MD-file. On direct output a request goes to ptabDirect, which finds or adds the group's
// descriptor and builds a table in one of three forms: temporary, layer or permanent. The
// descriptor words reached through dw are the shared state, and the size words must be set before
// PHED73 runs, because it derives the header space and IPTAB from them. PTCL73 turns a temporary
// table into a permanent one; it also runs when such a table is requested again or a work-array
// slot is needed.
constexpr int kPiece = 300;  // entries moved at a time

// Sizes as the messages list them: max(1, NREF) of them, at most three.
int sizeCount(int nref) { return std::clamp(nref, 1, 3); }

// Copies n entries from one table to another, kPiece at a time.
bool copyEntries(int fromCd, int fromFile, int from, int toCd, int toFile, int to, int n) {
  int buf[kPiece];
  // A count of 650 goes as 300, 300 and 50 entries; a count of zero or less copies nothing and
  // succeeds. A failure part way leaves the earlier pieces written.
  for (int done = 0; done < n; done += kPiece) {
    const int k = std::min(kPiece, n - done);
    if (!readTable(fromCd, fromFile, from + done, k, buf)) return false;
    if (!writeTable(toCd, toFile, to + done, k, buf)) return false;
  }
  return true;
}

// Fills n entries of the group's table from pos with zeros.
bool zeroEntries(int ind, int pos, int n) {
  int p = pos;
  // IATAB above zero means the entries lie in that CD-array, zero that they lie on the MD-file
  // IFTAB.
  if (dw(ind, IATAB) > 0) {
    CDAC01(dw(ind, IATAB), p, n, 0);
  } else {
    MDCI02(dw(ind, IFTAB), p, n, 0);
  }
  return gSAFE.IERR >= 0;
}

// A library write failure: -7319 for a file protected against writing (the
// flag is cleared), else code.
int writeFailure(std::string_view routine, int code, std::string_view text) {
  if (dhsFlag() == -219 || dhsFlag() == -319) {
    clearDhsFlag();
    line("     Writing is not allowed on this file.");
    return -kWritingNotAllowed;
  }
  errorFlagTwoLines(routine, -code, text);
  // The code comes in positive and goes out negative, so callers pass a constant such as
  // kWriteTable and assign the result straight to IERR.
  return -code;
}

// The position of an entry of a permanent table for the references.
int64_t entryPosition(int ind, int nref, const int* r) {
  // References count from 1, so the word at the base itself is entry 0. That is why tables are
  // filled with one word more than the product of their sizes.
  const int64_t base = dw(ind, IPTAB);
  if (nref <= 1) return base + r[0];
  const int64_t n2 = dw(ind, N2);
  // Row by row: with N2 = 10, references (3, 4) give base + 10 * 2 + 4 = base + 24.
  if (nref == 2) return base + n2 * (r[0] - 1) + r[1];
  const int64_t n3 = dw(ind, N3);
  // With N2 = 10 and N3 = 5, references (2, 3, 4) give base + 5 * (10 + 3 - 1) + 4 = base + 64.
  return base + n3 * (n2 * (r[0] - 1) + r[1] - 1) + r[2];
}

// The header position goes into the group's entry of its file key table.
bool keyTableEntry(std::string_view idgr, int ind) {
  // The PTAB group and a group without a key entry have nothing to update, which counts as
  // success.
  if (sameName(idgr, "PTAB") || dw(ind, KEYENTRY) <= 0) return true;
  int p = dw(ind, KEYENTRY);
  const int header = dw(ind, HEADER);
  MAWS02(dw(ind, IFTAB), p, 1, &header);
  return gSAFE.IERR >= 0;
}

// A temporary table: a work-array slot of the toolkit holds it in the
// CD-array of the slot's number. With no slot free, the next "PTAB73" table
// found is completed, which frees its slot.
int temporaryTable(std::string_view idgr, int ind) {
  Text<50> text;
  // The fixed part is 14 characters long, so the group name stands in characters 15 to 22, where
  // the search below picks it up again.
  text = std::string("POINTER TABLE ") + std::string(text_sub(idgr, 1, 8));
  int slot = 0, status = 0;
  for (int attempt = 0; attempt <= 99; ++attempt) {
    QVXSLA("PTAB73", text.view(), slot, status);
    if (status == 0) break;
    Text<50> found("POINTER TABLE");
    int k = 0, st = 0;
    // With k at 0 the search continues after the slot found last, so repeated attempts go round
    // the held tables.
    QVXSLF("PTAB73", found, k, st);
    int done = -1;
    // Completing the found table frees its slot through QVXSLI, and the next attempt can then take
    // it.
    if (st == 0) PTCL73(found.sub(15, 22), done);
    if (st != 0 || done < 0) {
      errorFlagLine("PTAB73", -kScratchArray, " Scratch array not available.");
      return -kScratchArray;
    }
  }
  if (status != 0) {
    errorFlagLine("PTAB73", -kScratchArray, " Scratch array not available.");
    return -kScratchArray;
  }
  // The slot number doubles as the CD-array number, so IATAB is enough for PTCL73 to find both the
  // entries and the slot to free.
  dw(ind, IATAB) = slot;
  const int p = IACD03(slot, 0);
  if (gSAFE.IERR < 0) return -kAllocateTable;
  dw(ind, IPTAB) = p;
  int at = p;
  const int zero = 0;
  // Entry 0 is written at once. With one reference the table entries follow it; with two or three,
  // a plain list of record positions follows, which PTCL73 later sorts into the table.
  NCDW01(slot, at, 1, &zero);
  if (gSAFE.IERR < 0) return -kWriteTable;
  return 0;
}

void allocationFailure(std::string_view routine, int ind, int& IERR) {
  // A write-protected file is reported without the allocation message and its flag is cleared;
  // with other failures the flag stays set for the caller.
  if (dhsFlag() == -319) {
    clearDhsFlag();
    line("     Writing is not allowed on this file.");
    IERR = -kWritingNotAllowed;
    return;
  }
  IERR = -kAllocateTable;
  rio::writef(printUnit(), "(3A,I6,A,I6)", " *** ERROR ", routine, ", FLAG=", IERR, " DHS ERROR FLAG=", dhsFlag());
  rio::writef(printUnit(), "(A,4I10)", "     Error in allocation of pointer table.", ind, dw(ind, IATAB),
              dw(ind, IPTAB), dw(ind, NWTAB));
}

void ptabDirect(std::string_view IDGR, const int* ITAB, int NTAB, int& IERR) {
  ResultsFileState& r = st();
  int IND = 0, NREF = 0, IREC = 0, look = 0;
  LKOU73(IDGR, IND, NREF, IREC, look);
  int precision = 1;
  int old[kDescriptorWords] = {};
  bool existing = false;
  int sizes[3] = {ITAB[0], NREF >= 2 ? ITAB[1] : 0, NREF >= 3 ? ITAB[2] : 0};
  if (IND == 0) {
    precision = precisionOf(NTAB);
    // For an unknown group the last two digits of NTAB supply the type and the number of
    // references: 152 gives IREC 5 and NREF 2.
    if (look == kUnknownGroup) {
      IREC = (NTAB % 100) / 10;
      NREF = NTAB % 10;
    }
    // NREF may just have changed, so the second and third sizes are taken again.
    sizes[1] = NREF >= 2 ? ITAB[1] : 0;
    sizes[2] = NREF >= 3 ? ITAB[2] : 0;
    // The limit is tested before the count is raised, so a refused group leaves the descriptors
    // untouched.
    if (r.groupCount >= kMaxGroups) {
      IERR = -kTooManyTables;
      rio::writef(printUnit(), "(A,I6,A,I4)", " *** ERROR PTAB73, ERROR FLAG=", IERR, " NGROUP:", kMaxGroups + 1);
      rio::writef(printUnit(), "(2A)", "     Too many pointer tables. IDGR: ", IDGR);
      return;
    }
    ++r.groupCount;
    IND = indOf(r.groupCount);
    for (int w = 1; w <= kDescriptorWords; ++w) dw(IND, w) = 0;
    groupName(IND) = text_sub(IDGR, 1, 8);
    r.outputLastMatch = r.groupCount;
    if (r.printSwitch >= 3) {
      rio::writef(printUnit(), "(3A,I6)", "     Pointer table to be created. IDGR: ", IDGR, " IND:", IND);
      rio::writef(printUnit(), "(A,I6,A,I2,A,I2,A,3I8)", "     NTAB:", NTAB, " NREF:", NREF, " IREC:", IREC,
                  " ITAB:", rio::arr(ITAB, sizeCount(NREF)));
    }
  } else {
    existing = true;
    precision = IREC == 4 ? 1 : precisionOf(dw(IND, NRTAB));
    // A temporary table is completed first, because the comparison and the copying below need real
    // sizes and entries in their final order.
    if (dw(IND, NWALL) < 0) {
      int status = 0;
      PTCL73(IDGR, status);
      if (status < 0) {
        IERR = status;
        return;
      }
    }
    // The snapshot must follow PTCL73, which changes the descriptor; the words are cleared further
    // down and the old table is then reachable only through this copy.
    std::copy(&dw(IND, 1), &dw(IND, 1) + kDescriptorWords, old);
    // This value remains the result of a successful enlargement; a failure below replaces it.
    IERR = kTableExists;
    if (r.printSwitch >= 1) rio::writef(printUnit(), "(2A)", " Pointer table already exists. IDGR: ", IDGR);
    // Sizes not given keep the allocated ones.
    const int allocated[3] = {old[NWALL - 1], old[N2 - 1], old[N3 - 1]};
    // A reduction is measured against the largest references in use, not against the allocated
    // sizes. With 100 allocated and 40 in use, a request for 60 rebuilds the table, while 30 is
    // refused.
    const int largest[3] = {old[NWTAB - 1], old[MAX2 - 1], old[MAX3 - 1]};
    const int n = std::clamp(NREF, 1, 3);
    bool reduce = false, same = true;
    for (int i = 0; i < n; ++i) {
      if (sizes[i] <= 0) sizes[i] = allocated[i];
      if (sizes[i] > 0 && sizes[i] < largest[i]) reduce = true;
      if (sizes[i] != allocated[i]) same = false;
    }
    if (reduce) {
      IERR = kReduceIgnored;
      if (r.printSwitch >= 0) {
        rio::writef(printUnit(), "(2A)", "     WARNING PTAB73, IDGR: ", IDGR);
        line("     Attempt to reduce pointer table size is ignored.");
      }
      return;
    }
    if (same) {
      if (r.printSwitch >= 1)
        rio::writef(printUnit(), "(3A)", "     Pointer table already has requested size.", " IDGR: ", IDGR);
      return;
    }
  }

  const int out = outputFile();
  const int code = precision * 100 + IREC * 10 + NREF;
  // A size that is not given makes the table temporary, since its final extent is unknown until
  // the records have been written; type 1 with two or three references becomes a layer table
  // instead.
  const bool temporary = (NREF <= 1 && sizes[0] <= 0) ||
                         ((NREF == 2 || NREF == 3) && IREC != 1 &&
                          std::any_of(sizes, sizes + NREF, [](int v) { return v <= 0; }));
  const bool layer = (NREF == 2 || NREF == 3) && IREC == 1 && std::any_of(sizes, sizes + NREF, [](int v) { return v <= 0; });
  if (NREF < 0 || NREF > 3) {
    IERR = -kCreateTable;
    rio::writef(printUnit(), "(A,I6,2A)", " *** ERROR PTAB73, FLAG=", IERR, " Failure to create pointer table. IDGR: ",
                IDGR);
    rio::writef(printUnit(), "(5X,I8,3I8)", NTAB, rio::arr(ITAB, 3));
    return;
  }
  // The product is formed in 64 bits. The limit lies 183647 below the largest 32-bit integer, so
  // product + 1 can be passed on as an int.
  if (NREF >= 2 && !temporary && !layer && sizeProduct(sizes, NREF) > 2147300000) {
    IERR = -kReferenceTooLarge;
    rio::writef(printUnit(), "(A,I6)", " *** ERROR PTAB73, ERROR FLAG=", IERR);
    rio::writef(printUnit(), "(3A,I4,A,3I6)", "     Maximum reference value exceeded. IDGR: ", IDGR, " NTAB:", NTAB,
                " ITAB:", rio::arr(sizes, NREF));
    return;
  }

  // The new descriptor: counting words cleared, the table built.
  for (int w : {IATAB, IPTAB, NWTAB, IDSEQ, IPSEQ, HEADER, MAX2, MAX3, N2, N3, LAST2, LAST3}) dw(IND, w) = 0;
  dw(IND, IFTAB) = out;
  dw(IND, LEVEL) = r.readingLevel;
  dw(IND, NRTAB) = code;
  int status = 0;
  if (temporary) {
    // A negative NWALL is the mark of a temporary table, tested here on a repeated request and by
    // PTCL73.
    dw(IND, NWALL) = -1;
    status = temporaryTable(IDGR, IND);
    if (status < 0) {
      IERR = status;
      return;
    }
  } else if (layer) {
    // A missing size can make the product zero or negative; the array then still gets one word for
    // entry 0.
    const int64_t product = std::max<int64_t>(0, sizeProduct(sizes, NREF));
    dw(IND, IATAB) = r.layerCdArray;
    const int p = IACD03(r.layerCdArray, static_cast<int>(std::min<int64_t>(product + 1, INT32_MAX)));
    if (gSAFE.IERR < 0) {
      allocationFailure("PTAB73", IND, IERR);
      return;
    }
    dw(IND, IPTAB) = p;
    if (!zeroEntries(IND, p, static_cast<int>(product + 1))) {
      IERR = writeFailure("PTAB73", kWriteTable, "Error writing to pointer table.");
      return;
    }
    if (NREF == 2) {
      // Both sizes share one word: 12 and 0 give 1200000.
      dw(IND, NWALL) = sizes[0] * 100000 + sizes[1];
      dw(IND, IDSEQ) = 100000;
    } else {
      dw(IND, NWALL) = sizes[0];
      dw(IND, N2) = sizes[1];
      dw(IND, N3) = sizes[2];
    }
  } else {
    dw(IND, NWALL) = sizes[0];
    if (NREF >= 2) dw(IND, N2) = sizes[1];
    if (NREF == 3) dw(IND, N3) = sizes[2];
    if (NREF == 2) dw(IND, IDSEQ) = 1;
    // Besides writing the header this sets IPTAB, so the zero fill must come after it.
    PHED73(IDGR, IND, NREF, status);
    if (status != 0) {
      IERR = status;
      if (status < 0) return;
    }
    const int64_t product = NREF <= 1 ? sizes[0] : sizeProduct(sizes, NREF);
    // Zero means that no record is established for the references, so the whole table has to be
    // cleared before use.
    if (!zeroEntries(IND, dw(IND, IPTAB), static_cast<int>(product + 1))) {
      IERR = writeFailure("PTAB73", kWriteTable, "Error writing to pointer table.");
      return;
    }
    if (precision == 1 && IREC == 0 && NREF == 2) {
      int pos = 0, chunk = 0;
      // A word count of 0 reserves no record; the call only prepares the chunks of the rows up to
      // sizes[0], at most 50 of them.
      CHNK73(IDGR, sizes, NREF, out, pos, 0, chunk);
      if (chunk < 0) {
        IERR = chunk;
        return;
      }
    }
  }
  if (r.printSwitch >= 2) {
    rio::writef(printUnit(), "(3A,I6)", "     Pointer table created. IDGR: ", IDGR, " IND:", IND);
    rio::writef(printUnit(), "(A,I2,A,3I8)", "     NREF:", NREF, "ITAB:", rio::arr(sizes, sizeCount(NREF)));
  }

  // An enlarged table keeps its entries under the same references.
  if (existing && old[IPTAB - 1] > 0) {
    const int oldCd = old[IATAB - 1], oldFile = old[IFTAB - 1], oldBase = old[IPTAB - 1];
    const int newCd = dw(IND, IATAB), newFile = dw(IND, IFTAB);
    bool ok = true;
    if (NREF <= 1) {
      // One reference needs no rearranging: entry 0 and the NWTAB entries in use move as one run.
      ok = copyEntries(oldCd, oldFile, oldBase, newCd, newFile, dw(IND, IPTAB), old[NWTAB - 1] + 1);
    } else {
      const int oldN2 = old[N2 - 1], oldN3 = old[N3 - 1];
      // The row length may differ between the tables, so each row is moved separately. When N2
      // grows from 5 to 8, row 3 moves from old base + 11 to new base + 17. Only the part up to
      // the largest references in use is copied.
      for (int r1 = 1; ok && r1 <= old[NWTAB - 1]; ++r1) {
        for (int r2 = 1; ok && r2 <= (NREF == 2 ? 1 : old[MAX2 - 1]); ++r2) {
          const int run = NREF == 2 ? old[MAX2 - 1] : old[MAX3 - 1];
          const int64_t from = NREF == 2 ? oldBase + static_cast<int64_t>(oldN2) * (r1 - 1) + 1
                                         : oldBase + static_cast<int64_t>(oldN3) * (static_cast<int64_t>(oldN2) * (r1 - 1) + r2 - 1) + 1;
          const int refs[3] = {r1, NREF == 2 ? 1 : r2, 1};
          ok = copyEntries(oldCd, oldFile, static_cast<int>(from), newCd, newFile,
                           static_cast<int>(entryPosition(IND, NREF, refs)), run);
        }
      }
    }
    if (!ok) {
      IERR = writeFailure("PTAB73", kWriteTable, "Error writing to pointer table.");
      return;
    }
    // The counting words were cleared for the new table; the copied entries make the old counts
    // valid again.
    for (int w : {NWTAB, IDSEQ, LEVEL, MAX2, MAX3, LAST2, LAST3}) dw(IND, w) = old[w - 1];
    if (dw(IND, IATAB) == 0 && dw(IND, HEADER) > 0) {
      // The first call wrote the header with zero counts. HEADER is set now, so this call rewrites
      // only the counts.
      PHED73(IDGR, IND, NREF, status);
      if (status < 0) {
        IERR = status;
        return;
      }
    }
    // The old space is released only after the copy. Its extent comes from the allocated sizes,
    // not from the counts in use.
    const int64_t oldEntries =
        NREF <= 1 ? old[NWALL - 1]
                  : static_cast<int64_t>(old[NWALL - 1]) * old[N2 - 1] * (NREF == 3 ? old[N3 - 1] : 1);
    if (oldCd > 0) {
      RECD03(oldCd, oldBase, static_cast<int>(std::clamp<int64_t>(oldEntries + 1, 1, INT32_MAX)));
    } else if (old[HEADER - 1] > 0) {
      // The piece runs from the header to the last entry. Header 1000, table base 1008 and 100
      // entries give 109 words, the amount PHED73 allocates for them.
      const int64_t length = oldBase + oldEntries - old[HEADER - 1] + 1;
      REMI03(oldFile, old[HEADER - 1], static_cast<int>(std::clamp<int64_t>(length, 1, INT32_MAX)));
    }
    if (gSAFE.IERR < 0) {
      IERR = -kReleaseTable;
      errorFlagTwoLines("PTAB73", IERR, "Error releasing pointer table.");
      return;
    }
  }
  if (!keyTableEntry(IDGR, IND)) IERR = writeFailure("PTAB73", kWriteTable, "Error writing to pointer table.");
}

}  // namespace

}  // namespace results

using namespace results;

void PTAB73(std::string_view IDGR, const int* ITAB, int NTAB, int& IERR) {
  IERR = 0;
  const int s = st().outputSlot;
  if (isSequential(s)) {
    writeInformationRecord(s, IDGR, ITAB, NTAB, IERR);
  } else if (isDirect(s)) {
    ptabDirect(IDGR, ITAB, NTAB, IERR);
  } else {
    IERR = -kImpossibleFileType;
    line("     Impossible file type.");
  }
}

void PHED73(std::string_view IDGR, int IND, int NREF, int& IERR) {
  IERR = 0;
  auto fail = [&](int code) {
    IERR = code;
    errorReturn("PHED73", IERR);
  };
  if (!isDirect(st().outputSlot)) {
    line("     Impossible file type.");
    return fail(-kImpossibleFileType);
  }
  const int file = dw(IND, IFTAB);
  int name[3] = {};
  int header = dw(IND, HEADER);
  int length = 0;
  auto corrupted = [&]() {
    corruptedTable("PHED73", IDGR, IND);
    fail(-kTableCorrupted);
  };
  // HEADER decides the mode of the whole method: below 1 a new header is allocated and written,
  // otherwise only the counts of the existing one are updated.
  if (header < 1) {
    if (is_blank(IDGR)) return corrupted();
    packName(IDGR, name);
  } else {
    int words[6] = {};
    if (!readWords(file, header, 6, words)) {
      line("     Error reading from to pointer table.");
      return fail(-kReadTable);
    }
    const Text<8> label = unpackLabel(file, words, 6);
    // The name on file must match the group before anything is changed, or the counts would
    // overwrite words of something else.
    if (is_blank(label.view()) || !sameName(label.view(), text_sub(IDGR, 1, 8))) return corrupted();
    // The three name words come first, so word 3 holds the length of the part that follows; it
    // tells the header forms apart.
    length = words[3];
  }
  const int nw = 3;
  auto allocate = [&](int64_t words) -> bool {
    // The size arrives in 64 bits and is checked here, before the narrowing for the library call.
    if (words > INT32_MAX) {
      IERR = -kReferenceTooLarge;
      rio::writef(printUnit(), "(2A)", "     Maximum reference value exceeded. IDGR: ", IDGR);
      errorReturn("PHED73", IERR);
      return false;
    }
    int f = file;
    const int h = IAMI03(f, static_cast<int>(words));
    if (gSAFE.IERR < 0) {
      allocationFailure("PHED73", IND, IERR);
      errorReturn("PHED73", IERR);
      return false;
    }
    dw(IND, HEADER) = h;
    return true;
  };
  auto write = [&](int pos, int n, const int* data) -> bool {
    if (writeWords(file, pos, n, data)) return true;
    IERR = writeFailure("PHED73", kWriteTable, "Error writing to pointer table.");
    errorReturn("PHED73", IERR);
    return false;
  };
  // Codes 100 to 199 are stored without the hundred: 152 goes on file as 52, while 252 stays as it
  // is.
  const int code = dw(IND, NRTAB) >= 100 && dw(IND, NRTAB) <= 199 ? dw(IND, NRTAB) - 100 : dw(IND, NRTAB);
  if (NREF == 0 || NREF == 1) {
    if (header >= 1 && dw(IND, IATAB) == 0 && file > 0) {
      if (length != 5) {
        IERR = -kNoFreeSlot;
        clearDhsFlag();
        line("     Error in pointer table header on file.");
        errorReturn("PHED73", IERR);
        return;
      }
      const int count = dw(IND, NWTAB);
      // The largest reference in use is the seventh header word, after three name words and
      // length, code and table position.
      write(header + nw + 3, 1, &count);
    } else if (header < 1 && file > 0) {
      // Three name words, five header words and entry 0 make nine; NWALL = 100 therefore takes 109
      // words.
      if (!allocate(static_cast<int64_t>(nw) + 6 + std::max(dw(IND, NWALL), 0))) return;
      const int h = dw(IND, HEADER);
      // IPTAB must be set before the header words are gathered, because it is one of them.
      dw(IND, IPTAB) = h + nw + 5;
      const int data[5] = {5, code, dw(IND, IPTAB), dw(IND, NWTAB), dw(IND, NWALL)};
      if (write(h, nw, name)) write(h + nw, 5, data);
    }
    return;
  }
  if (NREF != 2 && NREF != 3) return;
  // A multi-reference table needs known sizes for its header, so a temporary one is refused until
  // PTCL73 has set them.
  if (dw(IND, NWALL) < 0) return corrupted();
  const int64_t nwtab = dw(IND, NWTAB), max2 = dw(IND, MAX2), max3 = dw(IND, MAX3);
  const int64_t nwall = dw(IND, NWALL), n2 = dw(IND, N2), n3 = dw(IND, N3);
  auto packedCounts = [&]() -> int {
    // Two references: 123 and 45 pack to 12300045. Three references: 12, 34 and 56 pack to
    // 12034056.
    return static_cast<int>(NREF == 2 ? nwtab * 100000 + max2 : nwtab * 1000000 + max2 * 1000 + max3);
  };
  if (header >= 1 && dw(IND, IATAB) == 0 && file > 0) {
    // A length of 5 marks the compatible form, which keeps the counts packed in one word; the
    // expanded form has a word for each, alternating with the sizes.
    if (length < 6) {
      const int w4 = packedCounts();
      write(header + nw + 3, 1, &w4);
    } else {
      const int counts[3] = {static_cast<int>(nwtab), static_cast<int>(max2), static_cast<int>(max3)};
      if (write(header + nw + 3, 1, &counts[0]) && write(header + nw + 5, 1, &counts[1]) && NREF == 3)
        write(header + nw + 7, 1, &counts[2]);
    }
    return;
  }
  if (header >= 1 || file <= 0) return;
  // The compatible form is chosen when the sizes can share one word. With two references the
  // largest case is 21473 * 100000 + 99999 = 2147399999, which fits a 32-bit integer.
  const bool compatible = NREF == 2 ? (nwall < 21474 && n2 < 100000) : (nwall < 2148 && n2 < 1000 && n3 < 1000);
  const int L = compatible ? 5 : (NREF == 2 ? 7 : 9);
  if (compatible && st().printSwitch >= 1) {
    rio::writef(printUnit(), "(3A)", "     Pointer table for ", IDGR, " in compatible form on file.");
  } else if (!compatible && (st().printSwitch >= 1 || (NREF == 3 && st().printSwitch >= -1))) {
    rio::writef(printUnit(), "(3A)", "     Pointer table for ", IDGR, " in expanded format on file.");
  }
  const int64_t product = nwall * n2 * (NREF == 3 ? n3 : 1);
  // Sizes 10 and 20 in compatible form take 3 + 5 + 1 + 200 = 209 words.
  if (!allocate(nw + L + 1 + product)) return;
  const int h = dw(IND, HEADER);
  dw(IND, IPTAB) = h + nw + L;
  int data[9] = {L, code, dw(IND, IPTAB), 0, 0, 0, 0, 0, 0};
  if (compatible) {
    data[3] = packedCounts();
    data[4] = static_cast<int>(NREF == 2 ? nwall * 100000 + n2 : nwall * 1000000 + n2 * 1000 + n3);
  } else {
    data[3] = static_cast<int>(nwtab);
    data[4] = static_cast<int>(nwall);
    data[5] = static_cast<int>(max2);
    data[6] = static_cast<int>(n2);
    data[7] = static_cast<int>(max3);
    data[8] = static_cast<int>(n3);
  }
  if (write(h, nw, name)) write(h + nw, L, data);
}

void PTCL73(std::string_view IDGR, int& IERR) {
  IERR = 0;
  ResultsFileState& r = st();
  if (!isDirect(r.outputSlot)) return;
  int IND = 0, NREF = 0, IREC = 0, look = 0;
  LKOU73(IDGR, IND, NREF, IREC, look);
  // An unknown group or a table already permanent is left alone with IERR 0, so a repeated call
  // does no harm.
  if (IND == 0 || dw(IND, NWALL) >= 0) return;
  const int slot = dw(IND, IATAB);
  const int listBase = dw(IND, IPTAB);
  const int out = outputFile();
  auto readFailure = [&]() {
    IERR = -kReadTable;
    rio::writef(printUnit(), "(A,I6)", " *** ERROR FROM PTCL73, ERROR FLAG=", IERR);
    line("     Error reading from pointer table.");
  };
  auto writeFailed = [&]() {
    IERR = -kWriteTable;
    rio::writef(printUnit(), "(A,I6)", " *** ERROR FROM PTCL73, ERROR FLAG=", IERR);
    line("     Error writing to pointer table.");
  };
  // The sizes become the largest references stored; the header is written
  // while the table is still in the work array.
  const int records = dw(IND, IDSEQ);
  dw(IND, NWALL) = dw(IND, NWTAB);
  if (NREF >= 2) {
    dw(IND, N2) = dw(IND, MAX2);
    dw(IND, N3) = NREF == 3 ? dw(IND, MAX3) : 0;
  }
  // A zero HEADER makes PHED73 allocate a new header, with the entries right behind it.
  dw(IND, HEADER) = 0;
  dw(IND, IPTAB) = 0;
  dw(IND, IFTAB) = out;
  int status = 0;
  PHED73(IDGR, IND, NREF, status);
  if (status < 0) {
    IERR = status;
    return;
  }
  if (NREF <= 1) {
    if (!copyEntries(slot, 0, listBase, 0, out, dw(IND, IPTAB), dw(IND, NWTAB) + 1)) return writeFailed();
  } else {
    dw(IND, IATAB) = 0;
    const int64_t product = sizeProduct(&dw(IND, NWALL), 1) * dw(IND, N2) * (NREF == 3 ? dw(IND, N3) : 1);
    int p = dw(IND, IPTAB);
    // The table must be zero before the records are entered, since a zero entry is what marks free
    // references below.
    MDCI02(out, p, static_cast<int>(product + 1), 0);
    if (gSAFE.IERR < 0) return writeFailed();
    // A chain cannot have more links than the file has words, so this bound ends the search when
    // links run in a circle.
    const int64_t chainLimit = writtenWords(out);
    int list[kPiece];
    for (int done = 0; done < records; done += kPiece) {
      const int k = std::min(kPiece, records - done);
      // The list starts one word after the base, behind entry 0.
      if (!readTable(slot, 0, listBase + 1 + done, k, list)) return readFailure();
      for (int i = 0; i < k; ++i) {
        const int pos = list[i];
        // Reads just far enough for the references: four words for type 0 with three references,
        // six for type 5, whose second reference is in word 5.
        const int want = std::min(std::max(NREF, IREC) + 1, 10);
        int head[10] = {};
        if (!readWords(out, pos, want, head)) return readFailure();
        const int refs[3] = {wordValue(head[1]), wordValue(IREC == 5 ? head[5] : head[2]), wordValue(head[3])};
        bool inside = refs[0] >= 1 && refs[0] <= dw(IND, NWALL) && refs[1] >= 1 && refs[1] <= dw(IND, N2);
        if (NREF == 3) inside = inside && refs[2] >= 1 && refs[2] <= dw(IND, N3);
        // The references come from the file and are turned into a write position next, so a value
        // outside the sizes would hit words beyond the table.
        if (!inside) {
          corruptedTable("PTCL73", IDGR, IND);
          IERR = -kTableCorrupted;
          return;
        }
        const int P = static_cast<int>(entryPosition(IND, NREF, refs));
        int entry = 0;
        if (!readWords(out, P, 1, &entry)) return readFailure();
        if (entry == 0) {
          if (!writeWords(out, P, 1, &pos)) return writeFailed();
          dw(IND, IPSEQ) = P;
        } else if (NREF == 2 && IREC == 5) {
          int link = entry;
          int linkPos = entry - 1;
          int64_t steps = 0;
          bool readOk = true;
          // Suppose records at 5000 and 6000 are chained: word 4999 holds 6000 and word 5999 holds
          // 0. The loop stops with linkPos 5999, where a record at 7000 is then hooked on, and
          // word 6999 becomes 0.
          while (link > 0 && ++steps < chainLimit) {
            linkPos = link - 1;
            if (!readWords(out, linkPos, 1, &link)) {
              readOk = false;
              break;
            }
          }
          if (!readOk || link != 0) {
            IERR = -kNoFreeSlot;
            rio::writef(printUnit(), "(A,I6)", " *** ERROR FROM PTCL73, ERROR FLAG=", IERR);
            rio::writef(printUnit(), "(2A)", "     Error in chaining of records. IDGR:", IDGR);
            const int values[8] = {link, linkPos, IREC, NREF, refs[0], refs[1], dw(IND, NWALL), dw(IND, N2)};
            rio::writef(printUnit(), "(16X,8I8)", rio::arr(values, 8));
            return;
          }
          const int zero = 0;
          if (!writeWords(out, linkPos, 1, &pos) || !writeWords(out, pos - 1, 1, &zero)) return writeFailed();
          dw(IND, IPSEQ) = linkPos;
        } else {
          // The entry keeps the first record for these references; the later one is not entered,
          // and the loop goes on.
          IERR = kAlreadyEstablished;
          if (r.printSwitch >= 1) {
            rio::writef(printUnit(), "(2A,I2,3I8)", "     Record is already established. IDGR:", IDGR, NREF,
                        rio::arr(refs, NREF));
            rio::writef(printUnit(), "(5X,5I10)", IND, slot, out, P, entry);
          }
        }
      }
    }
  }
  dw(IND, IDSEQ) = 0;
  int freed = 0;
  // The slot is given up only now, when the entries no longer depend on the work array.
  QVXSLI(slot, freed);
  IERR = freed;
  if (freed < 0) {
    IERR = -kScratchArray;
    errorFlagLine("PTCL73", IERR, " Scratch array not available.");
  }
  dw(IND, IATAB) = 0;
  if (!keyTableEntry(IDGR, IND)) return writeFailed();
  if (r.printSwitch >= 2) rio::writef(printUnit(), "(3A,I8)", "     Pointer table completed. IDGR: ", IDGR, dw(IND, NWTAB));
}
