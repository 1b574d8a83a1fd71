// Setting up the MD-file slots and the buffer pool: MDOP00, BUOP01, the
// memory-size setting of the extended buffer area and its memory.
#include <sys/mman.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "frame/named_values.h"
#include "frame/sysinfo.h"
#include "platform/numconv.h"
#include "storage/storage_internal.h"

using namespace dhs;

namespace {

// Lays out the words of s.workArea as file slots, a hash table, buffers and a reserve. MDOP00 has
// to run first: it clears the array, fills 19 words per MD-file and leaves nextFreeWord behind the
// last slot, where BUOP01 then builds the table and the buffers. For extra buffers BUOP01 asks
// MSIZ00 for a configured size and VMAL00 for memory outside the array. Errors in the basic layout
// go to gSAFE.IERR and are printed, whereas a failed extended area costs only a warning.
void mdopFailure(int code) {
  gSAFE.IERR = code;
  errorReturn("MDOP00", code, 3, 3, true);
}

}  // namespace

// Does nothing while an earlier error stands in IERR. Unit 0 in MMDFU reserves a slot without
// opening a file, and MAXLEN is written only for opened files.
void MDOP00(int NMDF, int& NWR, const int* MNWS, const int* MMDFU, int* MAXLEN) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  std::memset(s.workArea, 0, sizeof(int) * static_cast<size_t>(s.LENGT));
  s.NWR = NWR;
  s.nextFreeWord = 1;
  s.NMDF = NMDF;
  traceState(0, 0, 0, 0, 0, 0, 0);
  const int u = s.IW;
  for (int i = 1; i <= NMDF; ++i) {
    const int req = MNWS[i - 1];
    const int unit = std::abs(MMDFU[i - 1]);
    if (unit == 0) {
      slotWord(i, 11) = -1;
      slotWord(i, 13) = gDhsParameters.NIPRL;
      slotWord(i, 14) = req;
      slotWord(i, 15) = 0;
      slotWord(i, 16) = 0;
      slotWord(i, 17) = slotWord(i, 18) = 19 * i;
      slotWord(i, 19) = 0;
      if (s.IPSWMD >= 0) line(u, "     MD-FILE" + iw(i, 5) + " RESERVED IO PACKET WITH INDEX" + iw(s.nextFreeWord, 4));
    } else {
      if (req == 0) {
        line(u, "     *** MNWS(I)=0 I=" + iw(i, 8) + " ILLEGAL FOR STANDARD VERSION ***");
        return mdopFailure(-6);
      }
      // A request of 1 means blocks of the pool's buffer size NWR; other requests give the size by
      // magnitude. Word 14 keeps the request with its sign, so 512, 1 and -512 are stored
      // unchanged.
      const int size = req == 1 ? s.NWR : std::abs(req);
      // The MD-files of the library's opening are scratch files of the run.
      int maxLength = 0, status = 5;
      const int indu = 19 * (i - 1) + 1;
      const int st = ICAT00(indu, size, maxLength, unit, "", status, 2);
      if (st < 0) {
        line(u, "     *** FILE NOT ESTABLISHED. STATUS:" + iw(st, 8) + " WORDS ***");
        return mdopFailure(-1);
      }
      slotWord(i, 11) = 0;
      // Word 13 carries two numbers: MDIP02 reads the thousands, MDPR02 the rest. With NIPRL 2 an
      // opened file stores 1002 and a reserved slot stores 2.
      slotWord(i, 13) = 1000 + gDhsParameters.NIPRL % 1000;
      slotWord(i, 14) = req > 1 ? size : (req == 1 ? 1 : -size);
      slotWord(i, 15) = maxLength;
      slotWord(i, 16) = indu;
      slotWord(i, 17) = slotWord(i, 18) = 19 * i;
      slotWord(i, 19) = 0;
      MAXLEN[i - 1] = maxLength;
      if (s.IPSWMD >= 0) {
        line(u, "     MD-FILE" + iw(i, 5) + " OPENED ON UNIT" + iw(unit, 4) + " WITH INDEX" + iw(indu, 4) +
                    " MAX LENGTH=" + iw(maxLength, 12) + " WORDS AND BLOCKSIZE=" + iw(size, 6));
      }
      if (maxLength == 1000000000) {
        line(u, "     *** ADDRESSABLE FILE ON MAGNETIC TAPE ILLEGAL FOR STANDARD VERSION ***");
        return mdopFailure(-3);
      }
    }
    s.nextFreeWord += 19;
  }
  // Counts the words from nextFreeWord to LENGT inclusive. Two files put nextFreeWord at 39, so
  // LENGT 1000 leaves 962 words, just enough for three buffers of 261 at NWR 256.
  const long long room = static_cast<long long>(s.LENGT) - s.nextFreeWord + 1;
  if (room / (s.NWR + 5) < 3) {
    line(u, "     *** BUFFER AREA" + iw(room, 8) + " WORDS TOO SMALL FOR BUFFER SIZE" + iw(s.NWR + 5, 5) + " WORDS ***");
    return mdopFailure(-2);
  }
}

// Returns the mapping as a byte distance from BASE, which is negative when the mapping lies below
// it. Failure is therefore marked by LLONG_MIN, and callers must test for that value, not for the
// sign.
void VMAL00(int BYTES, const void* BASE, long long& OFFSET) {
  OFFSET = LLONG_MIN;
  if (BYTES <= 0) return;
  void* p = nullptr;
  for (int attempt = 0; attempt < 3 && p == nullptr; ++attempt) {
    void* m = mmap(nullptr, static_cast<size_t>(BYTES), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m != MAP_FAILED) p = m;
  }
  if (p == nullptr) return;
  OFFSET = reinterpret_cast<const char*>(p) - reinterpret_cast<const char*>(BASE);
}

void dhs::releaseExtendedArea() {
  if (gExtendedArea.data != nullptr && gExtendedArea.words > 0)
    munmap(gExtendedArea.data, static_cast<size_t>(gExtendedArea.words) * 4);
  // Dropping the record keeps the same memory from being unmapped twice; clearing extendedTried
  // lets the next BUOP01 ask for memory again.
  gExtendedArea = ExtendedArea{};
  gBufferTables.extendedFirst = gBufferTables.extendedLast = 0;
  gBufferTables.extendedTried = false;
}

void VMFR00(const void* BASE, long long OFFSET) {
  if (OFFSET == LLONG_MIN || gExtendedArea.words == 0) return;
  munmap(const_cast<char*>(reinterpret_cast<const char*>(BASE) + OFFSET),
         static_cast<size_t>(gExtendedArea.words) * 4);
}

double TXDP00(std::string_view TEXT, int& STATUS) {
  STATUS = 0;
  const std::string_view t = rtrim(TEXT);
  if (t.empty()) return 0.0;
  bool digit = false;
  for (const char c : t) digit = digit || (c >= '0' && c <= '9');
  if (!digit) {
    STATUS = -3;
    return 0.0;
  }
  double v = 0.0;
  const std::string fmt = "(D" + std::to_string(t.size()) + ".0)";
  const int ios = rio::readi(t, fmt, v);
  if (ios != 0) {
    STATUS = ios > 0 ? ios : -ios;
    return 0.0;
  }
  return v;
}

int TXIN00(std::string_view TEXT, int& STATUS) {
  const double v = TXDP00(TEXT, STATUS);
  if (STATUS != 0) return 0;
  if (std::fabs(v) > 2147483647.0 || std::isnan(v)) {
    STATUS = -1;
    return v < 0 ? -2147483647 : 2147483647;
  }
  const double t = std::trunc(v);
  STATUS = t != v ? -2 : 0;
  return int_sat(t);
}

// Each key, from the most specific to plain MSIZE, fills two entries of values: this computer's
// size, then the general one. The first nonzero entry wins, so {0, 4000, 0, 0, 8000, 0} gives
// 4000, and SIZE is 0 when nothing is configured.
void MSIZ00(std::string_view SUFFIX, int& SIZE) {
  Text<20> program;
  PRGNAM("GET", program);
  Text<80> computer;
  CMPNAM(computer);
  const std::string prog(rtrim(program.view()));
  const std::string comp(rtrim(computer.view()));
  std::string keys[3];
  keys[0] = is_blank(SUFFIX) ? "" : "MSIZE-" + prog + "-" + std::string(rtrim(SUFFIX));
  keys[1] = "MSIZE-" + prog;
  keys[2] = "MSIZE";
  int values[6] = {};
  for (int k = 0; k < 3; ++k) {
    if (keys[k].empty()) continue;
    char lines[30 * 50];
    int count = 0;
    CFGGET("GET", keys[k], lines, 50, 30, count);
    if (count < 1) continue;
    auto lineOf = [&](int i) { return std::string_view(lines + 50 * i, 50); };
    int st = 0;
    const int general = TXIN00(lineOf(0), st);
    values[2 * k + 1] = st == 0 ? general : 0;
    if (!comp.empty()) {
      // Searching backwards makes the last line for this computer count. Requiring '=' right after
      // the name keeps node1 from matching node12=500.
      for (int i = count - 1; i >= 0; --i) {
        const std::string_view l = lineOf(i);
        if (l.size() > comp.size() && l.substr(0, comp.size()) == comp && l[comp.size()] == '=') {
          const int v = TXIN00(l.substr(comp.size() + 1), st);
          values[2 * k] = st == 0 ? v : 0;
          break;
        }
      }
    }
  }
  SIZE = 0;
  for (const int v : values) {
    if (v != 0) {
      SIZE = v;
      return;
    }
  }
}

void BUOP01() {
  SAFE& s = gSAFE;
  DhsParameters& p = gDhsParameters;
  BufferTables& t = gBufferTables;
  const int u = s.IW;
  if (s.IPSWAL > 1) {
    blankLines(u, 1);
    line(u, "     ENTERING BUOP01");
  }
  // The flag is set before the attempt, so a failure is not retried; later calls reuse whatever
  // area is recorded.
  if (!t.extendedTried) {
    t.extendedTried = true;
    int size = 0;
    MSIZ00("DHSBUF  ", size);
    // The configured size is in bytes, LENEXT in units of NBYIN bytes. At NBYIN 8, 8000 bytes give
    // 1000, while a LENEXT already set to 1500 stays.
    if (size != 0) p.LENEXT = p.LENEXT < 1 ? size / p.NBYIN : std::max(size / p.NBYIN, p.LENEXT);
    if (p.LENEXT > s.NWR) {
      const long long bytes = static_cast<long long>(p.LENEXT) * p.NBYIN;
      long long offset = LLONG_MIN;
      if (bytes <= INT_MAX) VMAL00(static_cast<int>(bytes), s.workArea, offset);
      if (offset == LLONG_MIN) {
        line(u, "   * WARNING FROM BUOP01 * EXTENDED BUFFER AREA NOT ALLOCATED.");
        line(u, "     OFFSET IS NEGATIVE.");
      } else {
        // The extended area is its own run of 4-byte words, reached by the
        // work-area indices from kExtendedBase on. Its size counts one
        // index per NBYIN bytes, less the three indices the area gives up
        // at its start and end, as the library has always sized it; at
        // most the words mapped.
        gExtendedArea.data = reinterpret_cast<int*>(reinterpret_cast<char*>(s.workArea) + offset);
        gExtendedArea.words = bytes / 4;
        const long long span = std::min(bytes / p.NBYIN - 3, gExtendedArea.words);
        t.extendedFirst = kExtendedBase;
        t.extendedLast = static_cast<int>(kExtendedBase + std::max(span, 0LL) - 1);
        if ((t.extendedLast - t.extendedFirst + 1) / (s.NWR + 5) < 1) {
          line(u, "   * WARNING FROM BUOP01 * EXTENDED BUFFER AREA NOT ALLOCATED.");
          line(u, "     REQUESTED BYTES:" + iw(bytes, 10) + "  GRANTED BYTES:" + iw(bytes, 10));
        }
      }
    }
  }
  const int E = t.extendedFirst > 0 ? (t.extendedLast - t.extendedFirst + 1) / (s.NWR + 5) : 0;
  const int F = s.nextFreeWord;
  // Estimates the basic buffers before the table size is known: each costs NWR + 5 words and three
  // table entries, and each extended buffer costs three entries. LENGT 10000, F 39, NWR 256 and E
  // 0 give 9759 / 264 = 36.
  const long long G = (static_cast<long long>(s.LENGT) - (F + 3) - 3LL * E - 199) / (s.NWR + 8);
  if (G < 3) {
    s.IERR = -5;
    blankLines(u, 3);
    line(u, " *** ERROR RETURN FROM BUOP01 *** ERROR FLAG =" + iw(-5, 3));
    blankLines(u, 1);
    line(u, "     Insufficient buffer area: LENGTH=" + iw(s.LENGT, 6) + " NEXT=" + iw(F + 3, 5) + " LNGTBF=" +
                iw(s.NWR + 5, 5));
    line(u, "     BUFFER AREA=" + iw(static_cast<long long>(s.LENGT) - F - 3, 8) + " BUFFER SIZE=" + iw(s.NWR, 6) +
                " NUMBER OF BUFFERS=" + iw(G, 5));
    blankLines(u, 1);
    line(u, "     LEAVING BUOP01");
    return;
  }
  // The table gets the first prime above the odd M, because P moves on by 2 before it is tested.
  // 36 buffers give 108, made odd as 109; 111 is divisible by 3, so P becomes 113.
  long long M = 3 * (G + E);
  if (M % 2 == 0) ++M;
  long long P = M;
  for (bool prime = false; !prime;) {
    P += 2;
    prime = true;
    const long long lim = nint_sat(std::sqrt(static_cast<double>(P))) + 1;
    for (long long d = 3; d <= lim && d < P; d += 2) {
      if (P % d == 0) {
        prime = false;
        break;
      }
    }
  }
  const int ix = F + 2;
  s.hashTablePosition = ix;
  // Both words before ix start out pointing at ix itself, and carve links each buffer before this
  // anchor. The table follows: first extended index, P, then P zeroed entries.
  W(F) = ix;
  W(F + 1) = ix;
  W(ix) = t.extendedFirst;
  W(ix + 1) = static_cast<int>(P);
  for (int h = 0; h < P; ++h) W(ix + 2 + h) = 0;
  if (s.IPSWAL >= 0) line(u, "     HASHING TABLE WITH " + iw(P, 6) + " ENTRIES AT INDEX" + iw(ix, 5));
  // Counts again with the real P, as the prime can exceed the estimate: (10000 - 157 - 199) / 261
  // = 36. At least 198 words stay above the last buffer for the reserve.
  const long long B = (static_cast<long long>(s.LENGT) - (F + P + 5) - 199) / (s.NWR + 5);
  const int first = static_cast<int>(F + P + 7);
  t.firstBuffer = first;
  t.useCounter = 1;
  s.nextFreeWord = first;
  auto carve = [&](int start, long long count) {
    for (long long k = 0; k < count; ++k) {
      const int b = static_cast<int>(start + k * (s.NWR + 5));
      bufAddr(b) = 0;
      bufOwner(b) = 0;
      bufStamp(b) = 0;
      linkBefore(b, ix);
    }
  };
  carve(first, B);
  // Above the last basic buffer: the reserve of transfer control blocks.
  t.reserveFirst = static_cast<int>(first + B * (s.NWR + 5));
  t.reserveLast = s.LENGT;
  if (s.IPSWAL >= 0) {
    line(u, "     BUFFER AREA=" + iw(static_cast<long long>(s.LENGT) - (F + P + 7), 8) + " BUFFER SIZE=" +
                iw(s.NWR, 6) + " NUMBER OF BUFFERS=" + iw(B, 5));
  }
  s.numberOfBuffers = static_cast<int>(B);
  if (E >= 3) {
    carve(t.extendedFirst, E);
    s.numberOfBuffers += E;
    if (s.IPSWAL >= 0) {
      line(u, "     EXTENDED BUFFER AREA=" + iw(t.extendedLast - t.extendedFirst + 1, 12) + " BUFFER SIZE=" +
                  iw(s.NWR, 6) + " NUMBER OF BUFFERS=" + iw(E, 5));
      blankLines(u, 1);
    }
  }
  if (s.IPSWAL > 1) {
    blankLines(u, 1);
    line(u, "     LEAVING BUOP01");
  }
}
