// Direct-access results files: word transfers, pointer-table entries,
// packed names and head walks of the results layer.
#include "results/direct_access.h"

#include <algorithm>
#include <bit>

#include "platform/numconv.h"
#include "platform/record_io.h"
#include "results/results_state.h"
#include "storage/storage_services.h"

namespace results {

// Puts the storage library's word transfers behind helpers that report through the shared flag
// gSAFE.IERR, and builds table entries, label decoding and head walks on them. A transfer returns
// false when the flag is negative; the caller then picks its own error code or goes through
// libraryFailure, which may reset the flag. Table entries come from a CD-array or from the
// MD-file, as the group's descriptor says. HeadWalk needs read before next, because next steps by
// the label and data lengths that read found.
int dhsFlag() { return gSAFE.IERR; }
void clearDhsFlag() { gSAFE.IERR = 0; }

// Every transfer of the layer counts in words. Every MD-file of this system
// has one word per real and per integer, so the word transfers move what
// the real and integer transfers would; a file whose head claims more words
// per real cannot make a transfer overrun the layer's arrays.
bool readWords(int file, int pos, int n, int* buf) {
  // A count of zero or less succeeds without a library call, even if the flag is still negative
  // from an earlier failure.
  if (n <= 0) return true;
  int p = pos;
  MARS02(file, p, n, buf);
  return gSAFE.IERR >= 0;
}

bool writeWords(int file, int pos, int n, const int* buf) {
  if (n <= 0) return true;
  int p = pos;
  MAWS02(file, p, n, buf);
  return gSAFE.IERR >= 0;
}

bool readTable(int cdArray, int file, int pos, int n, int* buf) {
  if (n <= 0) return true;
  int p = pos;
  if (cdArray > 0) {
    NCDR01(cdArray, p, n, buf);
  } else {
    MARS02(file, p, n, buf);
  }
  return gSAFE.IERR >= 0;
}

bool writeTable(int cdArray, int file, int pos, int n, const int* buf) {
  if (n <= 0) return true;
  int p = pos;
  if (cdArray > 0) {
    NCDW01(cdArray, p, n, buf);
  } else {
    MAWS02(file, p, n, buf);
  }
  return gSAFE.IERR >= 0;
}

bool readEntries(int ind, int pos, int n, int* buf) { return readTable(dw(ind, IATAB), dw(ind, IFTAB), pos, n, buf); }

bool writeEntries(int ind, int pos, int n, const int* buf) {
  return writeTable(dw(ind, IATAB), dw(ind, IFTAB), pos, n, buf);
}

int libraryFailure(int code, std::string_view text) {
  // Only these two codes clear the flag; after any other failure it stays negative, and later
  // transfers with words to move may see it.
  if (gSAFE.IERR == -219 || gSAFE.IERR == -319) {
    gSAFE.IERR = 0;
    line("     Writing is not allowed on this file.");
    return -kWritingNotAllowed;
  }
  line(text);
  return -code;
}

int wordValue(int bits) { return nint_sat(std::bit_cast<float>(bits)); }

void packName(std::string_view name, int words[3]) {
  Text<8> text(name);
  int l = 0, nw = 0;
  TXPK00(text, l, words, nw, 1);
}

Text<8> unpackLabel(int file, int* buf, int available) {
  Text<8> label;
  // The remainder of a negative word is negative in C++, so it is shifted into 0..255: -253 gives
  // 3.
  const int nw = ((buf[0] % 256) + 256) % 256;
  if (nw < 2 || nw > available) return label;
  TXSW00(file, buf, available);
  int l = 0, n = 0;
  TXPK00(label, l, buf, n, 2);
  return label;
}

void corruptedTable(std::string_view routine, std::string_view idgr, int ind) {
  (void)routine;
  rio::writef(printUnit(), "(2A)", "     Pointer table is empty or corrupted, IDGR:", idgr);
  static constexpr std::string_view kNames[8] = {"IATAB", "IPTAB", "NWTAB", "NWALL",
                                                 "IDSEQ", "IFTAB", "NRTAB", "IPSEQ"};
  for (int w = 1; w <= 8; ++w) rio::writef(printUnit(), "(9X,A,I10)", kNames[w - 1], ind > 0 ? dw(ind, w) : 0);
}

int64_t sizeProduct(const int* sizes, int n) {
  int64_t p = 1;
  for (int i = 0; i < n; ++i) {
    p *= sizes[i];
    // Checked after each factor, so a product of two 32-bit values never overflows 64 bits: 70000
    // * 70000 exceeds INT32_MAX and returns the large positive marker at once.
    if (p > INT32_MAX || p < -static_cast<int64_t>(INT32_MAX)) return p > 0 ? INT64_MAX / 4 : INT64_MIN / 4;
  }
  return p;
}

int64_t writtenWords(int file) {
  const int flag = gSAFE.IERR;
  const int n = IFNW03(file, 1);
  // A failed query must not look like a failed transfer, so the earlier flag returns and the limit
  // becomes the largest int.
  if (gSAFE.IERR < 0) {
    gSAFE.IERR = flag;
    return INT32_MAX;
  }
  return std::max(n, 1);
}

bool HeadWalk::read() {
  std::fill(words, words + 6, 0);
  if (!readWords(file, position, 6, words)) return false;
  labelWords = ((words[0] % 256) + 256) % 256;
  label = unpackLabel(file, words, 6);
  if (labelWords < 1) labelWords = 1;
  if (labelWords < 6) {
    length = words[labelWords];
  } else if (!readWords(file, position + labelWords, 1, &length)) {
    return false;
  }
  return true;
}

bool HeadWalk::dataWords(int n, int* out) { return readWords(file, dataPosition(), n, out); }

bool HeadWalk::next(int newPosition) {
  visited.insert(position);
  ++steps;
  // From position 1 with a 3-word label and length 10 the next packet is at 14; the 64-bit sum
  // cannot wrap.
  const int64_t after = static_cast<int64_t>(position) + labelWords + std::max(length, 0);
  const int64_t to = newPosition > 0 ? newPosition : after;
  if (steps >= maxPackets || to < 1 || to > INT32_MAX || visited.count(static_cast<int>(to)) != 0) {
    looped = true;
    return false;
  }
  position = static_cast<int>(to);
  return true;
}

}  // namespace results
