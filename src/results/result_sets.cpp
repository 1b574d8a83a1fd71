// Result sets of superelements on a direct-access results file: PSEL73
// saves the output file's data groups under a superelement reference (a
// file key table and a "RESULTS" packet in the head), CSEL73 selects a set
// of the input file and restores its groups, RSEL73 releases the groups of
// the current files, ROPT73 keeps the release option.
#include <algorithm>
#include <cstring>

#include "results/qvx_slots.h"
#include "platform/record_io.h"
#include "results/direct_access.h"
#include "results/results_files.h"
#include "results/results_state.h"
#include "storage/storage_services.h"

namespace results {

namespace {

// Set by ROPT73 "PUT" without a range check. ROPT73 "GET" tests only the values 1 to 5, so 0 or
// any other value answers false to every option word.
int gReleaseOption = 0;

// Length of a label packet in words. The data packet starts this many words after the label, so a
// RESULTS packet with 5 data words takes 8 words in the head.
constexpr int kLabelWords = 3;

bool isHierarchyGroup(std::string_view name) { return sameName(name, "HIERARCH") || sameName(name, "HSUPTRAN"); }

void fileLine(int file, int pointer) {
  rio::writef(printUnit(), "(A,I4,A,I12)", "     File:", file, " Pointer:", pointer);
}

void tableLines(std::string_view idgr, int ind) {
  rio::writef(printUnit(), "(3A)", "     Error writing to pointer table.", "IDGR: ", idgr);
  rio::writef(printUnit(), "(A,I4,A,I12,A,I12)", "      FILE:", dw(ind, IFTAB), " POINTER:", dw(ind, IPTAB), " SIZE:",
              dw(ind, NWTAB));
}

// A label packet and its data packet at pos of the file.
bool writePacket(int file, int pos, std::string_view label, const int data[5]) {
  int words[kLabelWords];
  packName(label, words);
  // MAWS02 moves p on past the words it writes, so the data lands directly behind the label.
  int p = pos;
  MAWS02(file, p, kLabelWords, words);
  MAWS02(file, p, 5, data);
  return dhsFlag() >= 0;
}

// Clears the descriptor words from IATAB to SUPREF as one range, so it depends on the order of
// those indices. IATAB is lost here, so the work array has to be given back first, as RSEL73 does.
void releaseGroupWords(int g) {
  const int ind = indOf(g);
  for (int w = IATAB; w <= SUPREF; ++w) dw(ind, w) = 0;
  st().groupNames[g - 1].blank();
}

// Only prints. The caller decides whether the damage ends the selection or costs one group.
void destroyedHeader(int file, int pointer, std::string_view label, const int* words, int n) {
  line(" *** Pointer table header is empty or destroyed.");
  rio::writef(printUnit(), "(A,I4,A,I12,2A)", "     File:", file, " Pointer:", pointer, " Text:", label);
  rio::writef(printUnit(), "(A,6I10)", "     Header:", rio::arr(words, n));
}

}  // namespace

void resetResultSets() { gReleaseOption = 0; }

}  // namespace results

using namespace results;

// With "GET" the result says whether the stored option includes the feature asked for, and IVAL
// returns the option itself, even when the answer is false. With option 3, "SPLIT" gives false and
// "MATRIX" gives true, both with IVAL 3.
bool ROPT73(std::string_view OP, std::string_view OPTION, int& IVAL) {
  const std::string_view op = rtrim(OP);
  if (op == "PUT") {
    gReleaseOption = IVAL;
    return false;
  }
  if (op != "GET") return false;
  // Cleared first so that an unknown option word returns 0 and not the caller's old value.
  IVAL = 0;
  const std::string_view option = rtrim(OPTION);
  const int o = gReleaseOption;
  bool answer = false;
  if (option == "SPLIT") {
    // The features overlap. Option 4 answers true to "SPLIT", "MATRIX" and "SPLIT+MATRIX", but
    // false to the two words with "SUPER".
    answer = o == 1 || o == 2 || o == 4 || o == 5;
  } else if (option == "SPLIT+SUPER") {
    answer = o == 2 || o == 5;
  } else if (option == "SPLIT+SUPER+MATRIX") {
    answer = o == 5;
  } else if (option == "MATRIX") {
    answer = o == 3 || o == 4 || o == 5;
  } else if (option == "SPLIT+MATRIX") {
    answer = o == 4 || o == 5;
  } else {
    return false;
  }
  IVAL = o;
  return answer;
}

// Does nothing, with IERR 0, unless the output slot is direct access. If a work array can't be
// released it returns at once, and the groups with lower numbers are still held.
void RSEL73(int& IERR) {
  IERR = 0;
  ResultsFileState& r = st();
  if (!isDirect(r.outputSlot)) return;
  const int in = inputFile(), out = outputFile();
  int option = 0;
  const bool split = ROPT73("GET", "SPLIT", option);
  // Runs from the top down so that groupCount can shrink as the last slots go. With 5 groups,
  // releasing 5 and 4 but keeping 3 leaves a count of 3; releasing 2 afterwards leaves a blank
  // slot and the count at 3.
  for (int g = r.groupCount; g >= 1; --g) {
    r.inputLastMatch = 0;
    const Text<8> name = r.groupNames[g - 1];
    const int ind = indOf(g);
    if (is_blank(name.view())) continue;
    if (dw(ind, IFTAB) != in && dw(ind, IFTAB) != out) continue;
    // The hierarchy groups outlive the release unless the option includes "SPLIT".
    if (isHierarchyGroup(name.view()) && !split) continue;
    if (!releaseWorkArray(g, "RSEL73", IERR)) return;
    releaseGroupWords(g);
    if (g == r.groupCount) --r.groupCount;
  }
}

// Builds the key table as a pointer table named "PTAB" whose entry g holds the file position of
// group g's header, then makes the head point to it. IERR is 0 when a packet was added,
// kSetReplaced when one of the same reference was redirected, and negative on failure.
void PSEL73(int IREF, int& IERR) {
  IERR = 0;
  ResultsFileState& r = st();
  if (!isDirect(r.outputSlot)) return;
  const int file = outputFile();
  // Reference 0 is reported but still saved. CSEL73 takes 0 as a request for the first set in the
  // head, so such a set can't be asked for by its own number.
  if (IREF == 0)
    rio::writef(printUnit(), "(A,I4,2A)", "  ** Superelement reference", 0, " should not be used.",
                "     it may not be uniquely restored.");
  auto fail = [&](int code) {
    IERR = code;
    errorReturn("PSEL73", IERR);
  };
  // Taken before PTAB73 runs, which may add a group for the key table itself. The table has
  // entries 1 to n for the groups that existed before.
  const int n = r.groupCount;
  const int sizes[3] = {n, 0, 0};
  int status = 0;
  PTAB73("PTAB", sizes, 1, status);
  if (status < 0) return fail(status);
  int key = 0, nref = 0, irec = 0;
  LKIN73("PTAB", key, nref, irec, status);
  if (key == 0) return fail(-kCreateTable);
  // A negative NWALL marks a temporary table. It is closed before its file positions are read
  // below, because those positions go into the entries and the head packet.
  if (dw(key, NWALL) < 0) {
    PTCL73("PTAB", status);
    if (status < 0) return fail(status);
  }
  const int keyGroup = groupOf(key);
  const int keyBase = dw(key, IPTAB);
  const int keyHeader = dw(key, HEADER);
  auto writeFailure = [&](int ind) {
    tableLines(groupName(ind).view(), ind);
    fail(-kWriteTable);
  };
  // Word 0 of the table takes the reference. CSEL73 compares it with the reference in the head
  // packet before it uses any entry.
  if (dw(key, IFTAB) > 0 && keyBase > 2) {
    int p = keyBase;
    MAWS02(file, p, 1, &IREF);
    p = keyBase - 2;
    MAWS02(file, p, 1, &n);
    if (dhsFlag() < 0) return writeFailure(key);
  }
  auto setEntry = [&](int j, int value) -> bool {
    // An entry outside the table counts as done, so false means a failed write. This happens for
    // the key table's own group when PTAB73 added it as number n + 1.
    if (keyBase < 3 || j > n) return true;
    int p = keyBase + j;
    MAWS02(file, p, 1, &value);
    return dhsFlag() >= 0;
  };
  // The count is read again here, since it may now include the key table's group. Going downwards
  // lets that group be cut off the end.
  for (int g = r.groupCount; g >= 1; --g) {
    const int ind = indOf(g);
    const Text<8> name = r.groupNames[g - 1];
    if (g == keyGroup) {
      // The key table must not appear as a data group of the set, so its name goes and its entry
      // is 0. Its file words stay for now, because the error lines for a failed entry still print
      // them.
      r.groupNames[g - 1].blank();
      if (g == r.groupCount) --r.groupCount;
      if (!setEntry(g, 0)) return writeFailure(key);
      continue;
    }
    if (is_blank(name.view())) continue;
    // Groups of another file or another superelement get entry 0, which CSEL73 skips. SUPREF 0
    // means that no set owns the group yet: with IREF 9 a group with SUPREF 0 is saved, one with
    // SUPREF 7 is not.
    if (dw(ind, IFTAB) != file || (dw(ind, SUPREF) != IREF && dw(ind, SUPREF) != 0)) {
      if (!setEntry(g, 0)) return writeFailure(key);
      continue;
    }
    dw(ind, SUPREF) = IREF;
    // A temporary table has to be closed before the file words are tested and the header is
    // written.
    if (dw(ind, NWALL) < 0) {
      PTCL73(name.view(), status);
      if (status < 0) return fail(status);
    }
    if (dw(ind, IFTAB) < 1 || dw(ind, IPTAB) < 3) {
      tableLines(name.view(), ind);
    } else {
      // The header goes to the file before the key table entry that leads to it.
      PHED73(name.view(), ind, nrefOf(dw(ind, NRTAB)), status);
      if (status < 0) return writeFailure(ind);
    }
    if (!setEntry(g, dw(ind, IFTAB) >= 1 ? dw(ind, HEADER) : 0)) return writeFailure(key);
    // File position of this group's entry in the key table. CSEL73 sets the same word from the
    // start of the table it reads.
    dw(ind, KEYENTRY) = keyBase + g;
    if (r.printSwitch >= 3)
      rio::writef(printUnit(), "(5A,I4,A,I4,A,I10)", "     PSEL73, Data group header saved,", " IDGR: ", name.view(),
                  "", " NREF:", nrefOf(dw(ind, NRTAB)), " IND:", ind, " NWALL:", dw(ind, NWALL));
  }

  // The head: replace the packet of this reference, or add one before "IEND".
  HeadWalk walk(file);
  // Defaults for the first head area. An "IEXT" packet replaces the end of the area and an
  // "ALLOCATE" packet the size of a new extension.
  int areaEnd = 512, extension = 512, unknown = 0;
  for (;;) {
    if (!walk.read()) {
      line("     Error reading pointer table.");
      return fail(-kReadTable);
    }
    const std::string_view label = rtrim(walk.label.view());
    int data[11] = {};
    // The clamp keeps a damaged length from running past the data array.
    const int want = std::clamp(walk.length, 1, 11);
    if (label != "IEND" && !walk.dataWords(want, data)) {
      line("     Error reading pointer table.");
      return fail(-kReadTable);
    }
    int jump = 0;
    if (label == "TEVLIN" || label == "SCRATCH") {
    } else if (label == "ALLOCATE") {
      extension = data[7] - 1;
    } else if (label == "IEXT") {
      // The walk goes on in the continuation area, and its end is needed for the room test at
      // "IEND". A start of 2001 with size 512 gives an area end of 2512.
      jump = data[2];
      areaEnd = data[2] + data[3] - 1;
    } else if (label == "RESULTS" && data[1] != IREF) {
    } else if (label == "RESULTS") {
      // The old header position is kept before it is overwritten, since the old key table is
      // released further down. The packet is rewritten in place, so the order of the sets in the
      // head doesn't change.
      const int old = data[2];
      data[2] = keyHeader;
      if (!writeWords(file, walk.dataPosition(), 5, data)) {
        line("     Error writing to addressable results file.");
        return fail(-kWriteAddressable);
      }
      IERR = kSetReplaced;
      // The new position is flushed before the old table's space is given back, so that the head
      // on the file doesn't lead to released space.
      FLSH02(file);
      if (dhsFlag() < 0) {
        line("     Error writing to addressable results file.");
        return fail(-kWriteAddressable);
      }
      int words[6] = {};
      if (!readWords(file, old, 6, words)) {
        line("     Error reading pointer table.");
        return fail(-kReadTable);
      }
      const Text<8> oldLabel = unpackLabel(file, words, 6);
      // The old space is released only if it still starts with a "PTAB" label; otherwise its
      // extent is not known and it is left alone.
      if (sameName(oldLabel.view(), "PTAB")) {
        int count = 0;
        if (!readWords(file, old + kLabelWords + 3, 1, &count)) {
          line("     Error reading pointer table.");
          return fail(-kReadTable);
        }
        // The extent is the label, the header data, word 0 and the entries. A header of 9 words
        // with 20 entries gives 3 + 9 + 1 + 20 = 33 words. A negative count is taken as no
        // entries.
        REMI03(file, old, kLabelWords + words[3] + 1 + std::max(count, 0));
        if (dhsFlag() < 0) {
          line("     Error reading pointer table.");
          return fail(-kReadTable);
        }
        // A positive flag is not treated as an error, and is cleared so that it doesn't reach
        // later tests of the flag.
        if (dhsFlag() > 0) clearDhsFlag();
      }
      if (r.printSwitch >= 2)
        rio::writef(printUnit(), "(4A,I8)", "     Superelement reference already exists, ", "IDGR: ", oldLabel.view(),
                    " IREF:", IREF);
      // The name is already blank. CSEL73 takes a blank slot as free only when IFTAB is 0 too, so
      // this makes the slot usable again.
      dw(key, IFTAB) = dw(key, IPTAB) = 0;
      return;
    } else if (label == "IEND") {
      // The new packet takes the place of "IEND", and a new "IEND" is written behind it.
      int at = walk.position;
      int extensionAt = 0, extensionArea = 0, extensionSize = 0;
      // Two packets of 8 words are needed. With an area end of 512, an "IEND" at 495 still leaves
      // room, while one at 496 starts an extension.
      if (areaEnd <= at + 2 * kLabelWords + 10) {
        const int size = extension > 0 ? extension : 512;
        int f = file;
        const int area = IAMS03(f, size);
        if (dhsFlag() < 0) {
          line("     Error in allocation of result file record.");
          return fail(-kAllocateRecord);
        }
        if (area > 2147483640) rio::writef(printUnit(), "(A,I15)", "     Large extension pointer", area);
        // The old "IEND" position is kept for the "IEXT" packet, and the two new packets move to
        // the start of the new area.
        extensionAt = at;
        extensionArea = area;
        extensionSize = size;
        at = area;
      }
      // Word 1 is the reference and word 2 the header position of the key table, the places where
      // CSEL73 looks for them.
      const int results[5] = {5, IREF, keyHeader, 0, 0};
      const int end[5] = {5, 0, 0, 0, 0};
      bool ok = writePacket(file, at, "RESULTS", results) && writePacket(file, at + kLabelWords + 5, "IEND", end);
      // The continuation goes in after the packets it leads to.
      if (ok && extensionArea > 0) {
        const int ext[5] = {5, 0, extensionArea, extensionSize, 0};
        if (!writePacket(file, extensionAt, "IEXT", ext)) {
          rio::writef(printUnit(), "(4A,I4)", "     Error writing to addressable results file.", "CTEXT: ", "IEXT",
                      " FILE:", file);
          return fail(-kWriteAddressable);
        }
      }
      if (ok) {
        FLSH02(file);
        ok = dhsFlag() >= 0;
      }
      if (!ok) {
        rio::writef(printUnit(), "(4A,I4)", "     Error writing to addressable results file.", "CTEXT: ", "RESULTS",
                    " FILE:", file);
        return fail(-kWriteAddressable);
      }
      dw(key, IFTAB) = dw(key, IPTAB) = 0;
      return;
    } else if (++unknown >= 999) {
      // Unknown labels are passed over, but the 999th ends the walk, so a damaged head can't be
      // read on and on.
      line("     Impossible to update file key table.");
      return fail(-kKeyTableUpdate);
    }
    if (!walk.next(jump > 0 ? jump : 0)) {
      line("     Impossible to update file key table.");
      return fail(-kKeyTableUpdate);
    }
  }
}

// IREF 0 selects the first set in the head and returns its reference in IREF. The groups of the
// earlier selection are dropped before the search, so they are gone even when the reference isn't
// found.
void CSEL73(int& IREF, int& IERR) {
  IERR = 0;
  ResultsFileState& r = st();
  if (!isDirect(r.inputSlot)) {
    // An input that isn't direct access is no error in itself; only a negative flag is reported.
    if (dhsFlag() < 0) {
      IERR = -kReadAddressable;
      line("     Error reading addressable result file.");
      fileLine(inputFile(), 0);
      errorReturn("CSEL73", IERR);
    }
    return;
  }
  const int file = inputFile();
  auto fail = [&](int code) {
    IERR = code;
    errorReturn("CSEL73", IERR);
  };
  // The groups of the previous selection go; the hierarchy groups that hold
  // data stay.
  for (int g = r.groupCount; g >= 1; --g) {
    const int ind = indOf(g);
    const Text<8> name = r.groupNames[g - 1];
    if (is_blank(name.view()) || dw(ind, IFTAB) != file) continue;
    if ((isHierarchyGroup(name.view()) || sameName(name.view(), "HSUPSTAT")) && dw(ind, NWTAB) != 0) continue;
    // A temporary table gives its work array back, so that the slot is not lost.
    if (dw(ind, NWALL) < 0 && dw(ind, IATAB) > 0) {
      int status = 0;
      QVXSLI(dw(ind, IATAB), status);
    }
    // The size handed back is word 0 plus the product of the table's dimensions. For three
    // references with NWALL 10, N2 20 and N3 5 that is 1001 words. The product is formed in 64
    // bits and clamped, since it can exceed an int.
    if (dw(ind, IATAB) > 0 && !(dw(ind, NWALL) < 0 && nrefOf(dw(ind, NRTAB)) <= 1)) {
      const int nref = nrefOf(dw(ind, NRTAB));
      const int64_t n = nref <= 1 ? dw(ind, NWALL)
                                  : static_cast<int64_t>(dw(ind, NWALL)) * dw(ind, N2) * (nref == 3 ? dw(ind, N3) : 1);
      RECD03(dw(ind, IATAB), std::max(dw(ind, IPTAB), 1), static_cast<int>(std::clamp<int64_t>(n + 1, 1, INT32_MAX)));
    }
    // Clears the whole descriptor, IFTAB included, so that the restore loop below finds the slot
    // free.
    for (int w = 1; w <= kDescriptorWords; ++w) dw(ind, w) = 0;
    r.groupNames[g - 1].blank();
  }
  while (r.groupCount > 0 && is_blank(r.groupNames[r.groupCount - 1].view())) --r.groupCount;
  r.inputLastMatch = 0;

  HeadWalk walk(file);
  int keyHeader = 0, unknown = 0;
  for (;;) {
    if (!walk.read()) {
      line("     Error reading addressable result file.");
      fileLine(file, walk.position);
      return fail(-kReadAddressable);
    }
    const std::string_view label = rtrim(walk.label.view());
    int data[5] = {};
    if (label != "IEND" && !walk.dataWords(std::clamp(walk.length, 1, 5), data)) {
      line("     Error reading addressable result file.");
      fileLine(file, walk.dataPosition());
      return fail(-kReadAddressable);
    }
    if (r.printSwitch >= 3)
      rio::writef(printUnit(), "(3A,I12)", "     CSEL73, Text: ", walk.label.view(), " Record:", walk.position);
    int jump = 0;
    if (label == "TEVLIN" || label == "SCRATCH" || label == "ALLOCATE") {
    } else if (label == "IEXT") {
      jump = data[2];
    } else if (label == "RESULTS") {
      if (r.printSwitch >= 5) rio::writef(printUnit(), "(5X,5I10)", rio::arr(data, 5));
      if (data[1] == IREF || IREF == 0) {
        IREF = data[1];
        keyHeader = data[2];
        break;
      }
    } else if (label == "IEND") {
      // Reaching the end of the head is a normal answer, so it returns a status without
      // errorReturn.
      IERR = kReferenceNotFound;
      clearDhsFlag();
      if (r.printSwitch >= 1) rio::writef(printUnit(), "(A,I8)", "     Specified Reference not found. IREF:", IREF);
      return;
    } else if (++unknown >= 1000) {
      clearDhsFlag();
      if (r.printSwitch >= 1) {
        rio::writef(printUnit(), "(A,I8)", "     Superelement result data not found. IREF:", IREF);
        rio::writef(printUnit(), "(2A)", "     CSEL73, Text: ", walk.label.view());
      }
      return fail(-kResultNotFound);
    }
    if (!walk.next(jump > 0 ? jump : 0)) {
      // A head chain that comes round again never reaches the set.
      clearDhsFlag();
      if (r.printSwitch >= 1) {
        rio::writef(printUnit(), "(A,I8)", "     Superelement result data not found. IREF:", IREF);
        rio::writef(printUnit(), "(2A)", "     CSEL73, Text: ", walk.label.view());
      }
      return fail(-kResultNotFound);
    }
  }

  // The set's file key table.
  auto readFailure = [&](int pointer) {
    line("     Error reading pointer table.");
    fileLine(file, pointer);
    fail(-kReadTable);
  };
  int head[6] = {};
  if (!readWords(file, keyHeader, 6, head)) return readFailure(keyHeader);
  const Text<8> keyLabel = unpackLabel(file, head, 6);
  if (!sameName(keyLabel.view(), "PTAB")) {
    destroyedHeader(file, keyHeader, keyLabel.view(), head, 6);
    return fail(-kTableCorrupted);
  }
  const int L = std::clamp(head[kLabelWords], 1, 9);
  int keyData[9] = {};
  if (!readWords(file, keyHeader + kLabelWords, L, keyData)) return readFailure(keyHeader);
  if (r.printSwitch >= 5) rio::writef(printUnit(), "(5X,9I10)", rio::arr(keyData, L));
  // Brings the count into 0 to 8191 whatever the file holds: 8200 becomes 8, and a negative value
  // becomes positive. A header of fewer than four words gives no entries.
  const int n = ((L >= 4 ? keyData[3] : 0) % 8192 + 8192) % 8192;
  const int tableStart = keyHeader + kLabelWords + L;
  std::vector<int> entries(static_cast<size_t>(n) + 1);
  if (!readWords(file, tableStart, n + 1, entries.data())) return readFailure(tableStart);
  // The table must belong to the set the packet names: after a crash a
  // packet may name an area that still holds the key table of another set.
  if (entries[0] != IREF) {
    destroyedHeader(file, keyHeader, keyLabel.view(), head, 6);
    rio::writef(printUnit(), "(A,I8,A,I8)", "     Key table of reference", entries[0], " found for IREF:", IREF);
    return fail(-kTableCorrupted);
  }

  // Highest slot used so far. The search for a free slot starts behind it, so new groups don't
  // fall into gaps below those already restored.
  int lastRestored = 0;
  for (int k = 1; k <= n; ++k) {
    const int pos = entries[static_cast<size_t>(k)];
    if (pos <= 0) continue;
    int words[6] = {};
    if (!readWords(file, pos, 6, words)) return readFailure(pos);
    // An empty header costs this one group, while a blank label below ends the whole selection.
    if (words[0] == 0) {
      IERR = kTableCorrupted;
      destroyedHeader(file, pos, "", words, 6);
      continue;
    }
    const Text<8> name = unpackLabel(file, words, 6);
    if (is_blank(name.view())) {
      destroyedHeader(file, pos, name.view(), words, 6);
      return fail(-kTableCorrupted);
    }
    int IND = 0, nref = 0, irec = 0, look = 0;
    LKIN73(name.view(), IND, nref, irec, look);
    // A group of the same name that belongs to another file must not be overwritten, so it counts
    // as not found.
    if (IND != 0 && dw(IND, IFTAB) != file) IND = 0;
    if (IND == 0) {
      for (int g = lastRestored + 1; g <= kMaxGroups; ++g) {
        const Text<8>& gname = r.groupNames[g - 1];
        if ((sameName(gname.view(), name.view()) && dw(indOf(g), IFTAB) == file) ||
            (is_blank(gname.view()) && dw(indOf(g), IFTAB) == 0)) {
          IND = indOf(g);
          break;
        }
      }
    }
    if (IND == 0) {
      line("     Maximum number of Pointer tables exceeded.");
      return fail(-kTooManyTables);
    }
    const int g = groupOf(IND);
    lastRestored = std::max(lastRestored, g);
    r.groupCount = std::max(r.groupCount, g);
    r.groupNames[g - 1] = name.view();
    const int length = std::clamp(words[kLabelWords], 1, 9);
    int d[9] = {};
    if (!readWords(file, pos + kLabelWords, length, d)) return readFailure(pos);
    IERR = 0;
    dw(IND, HEADER) = pos;
    dw(IND, IFTAB) = file;
    dw(IND, NRTAB) = d[1];
    dw(IND, IPTAB) = d[2];
    dw(IND, NWTAB) = d[3];
    dw(IND, NWALL) = d[4];
    const int code = d[1];
    // The last digit of the code is the number of references, which decides how a short header is
    // unpacked.
    const int refs = code % 10;
    if (length < 6) {
      if (refs == 2) {
        // Two numbers share a word, split at 100000. A value of 1200034 gives NWTAB 12 and MAX2
        // 34.
        dw(IND, NWTAB) = d[3] / 100000;
        dw(IND, MAX2) = d[3] % 100000;
        dw(IND, NWALL) = d[4] / 100000;
        dw(IND, N2) = d[4] % 100000;
      } else if (refs == 3) {
        // Three numbers share a word in steps of 1000. A value of 12034056 gives NWTAB 12, MAX2 34
        // and MAX3 56.
        dw(IND, NWTAB) = d[3] / 1000000;
        dw(IND, MAX2) = d[3] / 1000 % 1000;
        dw(IND, MAX3) = d[3] % 1000;
        dw(IND, NWALL) = d[4] / 1000000;
        dw(IND, N2) = d[4] / 1000 % 1000;
        dw(IND, N3) = d[4] % 1000;
      } else {
        dw(IND, MAX2) = dw(IND, MAX3) = dw(IND, N2) = dw(IND, N3) = 0;
      }
      if ((refs == 2 || refs == 3) && r.printSwitch >= 1)
        rio::writef(printUnit(), "(3A)", "     Pointer table header ", name.view(), " expanded in memory.");
    } else {
      // The long header holds each size in a word of its own, with the MAX and N words in turn.
      // Words beyond the header's length stay 0.
      dw(IND, MAX2) = d[5];
      dw(IND, N2) = d[6];
      dw(IND, MAX3) = d[7];
      dw(IND, N3) = d[8];
      dw(IND, LAST2) = dw(IND, LAST3) = 0;
      if (r.printSwitch >= 3)
        rio::writef(printUnit(), "(3A)", "     Expanded pointer table header ", name.view(), " read from file.");
    }
    // Only the descriptor is restored. With IATAB 0 the group has no table in memory yet.
    dw(IND, IATAB) = dw(IND, IDSEQ) = dw(IND, IPSEQ) = 0;
    dw(IND, LEVEL) = r.readingLevel;
    dw(IND, KEYENTRY) = tableStart + k;
    dw(IND, SUPREF) = IREF;
    if (r.printSwitch >= 3)
      rio::writef(printUnit(), "(2A,3I8)", "     CSEL73, Data group restored, IDGR: ", name.view(), IND, dw(IND, NRTAB),
                  dw(IND, NWTAB));
  }
}
