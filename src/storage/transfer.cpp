// Word transfer on MD-files: runs of reals, integers or words between a
// caller's array and a 1-based pointer of a file, through the buffer pool
// (buffered files), straight to the channel (direct-transfer files) and on
// into extension files; the flush of a file and the pending-transfer check.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "storage/cio.h"
#include "storage/storage_internal.h"

using namespace dhs;

namespace {

// The failure text of a bad argument (a literal: no string is built per call).
constexpr std::string_view badArgument = "Error in input argument.";

enum class Unit { Real, Integer, Word };

struct Names {
  const char* name;
  Unit unit;
  bool writing;
};

int& NWTR(int indx) { return entryWord(indx, 1); }
int KMAX(int indx) { return entryWord(indx, 5); }
int INDU(int indx) { return entryWord(indx, 6); }
int& MRC(int indx) { return entryWord(indx, 9); }
int extensionLink(int file) { return slotWord(file, 9); }

std::string entering(const Names& r, int IFILE, int IPT, int NW) {
  const std::string n = r.name;
  if (r.writing && r.unit != Unit::Word) {
    return "     ENTERING " + n + ": IFILE=" + iw(IFILE, 4) + "  IPT=" + iw(IPT, 12) + "  NW=" + iw(NW, 12) + "  MRC=";
  }
  if (r.writing) return "     ENTERING " + n + " : IFILE=" + iw(IFILE, 4) + " IPT=" + iw(IPT, 15) + " NW=" + iw(NW, 10);
  return "     ENTERING " + n + " : IFILE=" + iw(IFILE, 4) + " IPT=" + iw(IPT, 15) + " NW=" + iw(NW, 8);
}

// The error report of a transfer routine; sets IERR.
void failure(const Names& r, int code, std::string_view cause, int IFILE, int IPT, int NW) {
  SAFE& s = gSAFE;
  s.IERR = code;
  const int u = s.IW;
  const bool typed = r.writing && r.unit != Unit::Word;
  blankLines(u, typed ? 2 : 3);
  line(u, " *** ERROR RETURN FROM " + std::string(r.name) + " ***");
  if (code == -219) {
    line(u, "     ERROR FLAG =" + iw(code, 3));
    line(u, "     " + std::string(cause));
    walkBack();
    return;
  }
  line(u, "     " + std::string(cause));
  line(u, "     ERROR FLAG =" + iw(code, std::string_view(r.name) == "MAWS02" ? 5 : 3));
  if (typed) {
    const int mrc = IFILE >= 1 && IFILE <= s.NMDF ? MRC(19 * IFILE) : 0;
    line(u, "     Input arguments: IFILE=" + iw(IFILE, 4) + "  IPT=" + iw(IPT, 12) + "  NW=" + iw(NW, 12) + "  MRC=" +
                iw(mrc, 12));
  } else {
    line(u, entering(r, IFILE, IPT, NW));
  }
  if (s.IPSWMD > 0) {
    gBufferTables.opText = 3;
    TRAC02(3);
    walkBack();
  }
}

// The packet whose transfer counter receives the words that carrier moves:
// the file's own channel packet, or the first word of a control block's slot.
int INDT(int indx, int carrier) { return carrier == indx ? INDU(indx) : carrier - 18; }

// The pending-count check before a direct transfer: false after a failure.
// carrier receives the entry that carries the transfer: the file's entry,
// or with LMASY a new control block while the entry's own transfer is
// pending.
bool checkPending(const Names& r, int indx, int IFILE, int IPT, int NW, int& carrier) {
  carrier = indx;
  if (NWTR(indx) <= 0) return true;
  if (gDhsParameters.LMASY) {
    const int c = IACB02(indx);
    if (c > 0) {
      carrier = c;
      return true;
    }
    if (c < 0) {
      failure(r, c == -7 ? -7 : -6, "Error status from direct transfer routine." + iw(c, 8), IFILE, IPT, NW);
      return false;
    }
    // No block can be had: the entry's count is checked as without LMASY.
  }
  const int st = ICHK00(INDU(indx), INDU(indx));
  if (st < 0) {
    failure(r, st == -7 ? -7 : -6, "Error status from direct transfer routine." + iw(st, 8), IFILE, IPT, NW);
    return false;
  }
  if (st != NWTR(indx)) {
    const int u = gSAFE.IW;
    blankLines(u, 1);
    line(u, " *** WARNING FROM " + std::string(r.name) + " ***");
    line(u, "      Incomplete asynchronous transfer from MD-file" + iw(IFILE, 3) + " FILE IDENTIFIER" +
                iw(INDU(indx), 8) + " STATUS=" + iw(st, 8) + " NWTR=" + iw(NWTR(indx), r.writing ? 12 : 8));
  }
  return true;
}

void readWords(const Names& r, int IFILE, int& IPT, int NW, int* BUF) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  if (s.IPSWMD > 0) {
    blankLines(s.IW, 1);
    line(s.IW, entering(r, IFILE, IPT, NW));
  }
  if (IFILE < 1 || IFILE > s.NMDF || NW < 0) return failure(r, -2, badArgument, IFILE, IPT, NW);
  if (NW > 0) {
    const int indx = 19 * IFILE;
    int k = 1;
    if (r.unit != Unit::Word) {
      k = entryWord(indx, 3) % 1000;
      if (k < 1) return failure(r, -8, "Error in file control information.", IFILE, IPT, NW);
    }
    long long p = (static_cast<long long>(IPT) - 1) * k;
    long long n = static_cast<long long>(NW) * k;
    if (p + 1 < 1) return failure(r, -2, badArgument, IFILE, IPT, NW);
    const int sw = entryWord(indx, 4);
    if (sw < 0) {
      const int sec = -sw;
      if (p % sec != 0) {
        return failure(r, -5, "Pointer is not a sector boundary on direct transfer.", IFILE, IPT, NW);
      }
      long long a = 0;
      while (n > 0) {
        int carrier = indx;
        if (!checkPending(r, indx, IFILE, IPT, NW, carrier)) return;
        if (NWTR(carrier) != -1) NWTR(carrier) = static_cast<int>(std::min<long long>(n, 2147483647));
        if (p + n > static_cast<long long>(MRC(indx)) + 1) {
          return failure(r, -3, "Attempt to read outside written data.", IFILE, IPT, NW);
        }
        traceState(5, indx, static_cast<int>(n), static_cast<int>(p), static_cast<int>(a), 0, 0);
        if (s.IPSWMD != 0) TRAC02(5);
        const long long ask = std::min<long long>(n, (kCioMaxWords / sec) * sec);
        const int m =
            IINP00(INDU(indx), static_cast<int>(ask), BUF + a, static_cast<int>(p), INDT(indx, carrier));
        if (m < 1) {
          return failure(r, m == -7 ? -7 : -6, "Error status from direct transfer routine." + iw(m, 8), IFILE, IPT, NW);
        }
        p += m;
        a += m;
        n -= m;
        if (p > MRC(indx)) MRC(indx) = static_cast<int>(p);
        if (p > MRC(carrier)) MRC(carrier) = static_cast<int>(p);
        NWTR(carrier) = 0;
      }
      p = (p + sec - 1) / sec * sec;
    } else if (sw == 0) {
      return failure(r, -3, "Attempt to read outside written data.", IFILE, IPT, NW);
    } else {
      // Buffered, continuing into extension files past the first file's KMAX.
      int file = IFILE;
      long long a = 0;
      long long q = p;
      while (true) {
        const int fx = 19 * file;
        if (q + n <= MRC(fx)) {
          int ip = static_cast<int>(q + 1);
          if (IBRD02(fx, static_cast<int>(n), BUF + a, ip) < 0) {
            if (s.IERR >= 0) s.IERR = -1;
            return;
          }
          p += n;
          break;
        }
        const int link = extensionLink(file);
        if (link <= 0 || q >= std::abs(KMAX(fx))) {
          return failure(r, -3, "Attempt to read outside written data.", IFILE, IPT, NW);
        }
        const long long here = std::abs(KMAX(fx)) - q;
        int ip = static_cast<int>(q + 1);
        if (IBRD02(fx, static_cast<int>(here), BUF + a, ip) < 0) {
          if (s.IERR >= 0) s.IERR = -1;
          return;
        }
        a += here;
        n -= here;
        p += here;
        file = link / 19;
        q = s.NWR;
      }
    }
    IPT = static_cast<int>(p / k + 1);
  }
  if (s.IPSWMD > 0) {
    blankLines(s.IW, 1);
    line(s.IW, "     LEAVING " + std::string(r.name) + " : IPT=" + iw(IPT, 15));
  }
}

void minus7Report(int st, int indx) {
  line(gSAFE.IW, "     Unable to increase file size. IST=" + iw(st, 12) + " INDF=" + iw(INDU(indx), 12) + " MRC=" +
                     iw(MRC(indx), 12) + "KMAX=" + iw(KMAX(indx), 12));
}

void writeWords(const Names& r, int IFILE, int& IPT, int NW, const int* BUF) {
  note_md_write(IFILE);
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  const bool typed = r.unit != Unit::Word;
  if (typed && s.IPSWMD >= 2) {
    blankLines(s.IW, 1);
    line(s.IW, entering(r, IFILE, IPT, NW) + iw(IFILE >= 1 && IFILE <= s.NMDF ? MRC(19 * IFILE) : 0, 12));
  }
  if (!typed && s.IPSWMD > 0) {
    blankLines(s.IW, 1);
    line(s.IW, entering(r, IFILE, IPT, NW));
  }
  if (typed && s.IPSWMD >= 1 && NW > 9999) {
    blankLines(s.IW, 1);
    line(s.IW, "     Large MD transfer:  IFILE=" + iw(IFILE, 4) + "  IPT=" + iw(IPT, 12) + "  NW=" + iw(NW, 12));
    walkBack();
  }
  if (IFILE < 1 || IFILE > s.NMDF || NW < 0 || IPT < 1) return failure(r, -2, badArgument, IFILE, IPT, NW);
  const int indx = 19 * IFILE;
  if (!typed && KMAX(indx) < 0) {
    return failure(r, -219, "File is protected against writing. IFILE=" + iw(IFILE, 4), IFILE, IPT, NW);
  }
  if (NW > 0) {
    int k = 1;
    if (typed) {
      k = entryWord(indx, 3) % 1000;
      if (k < 1) return failure(r, -8, "Error in file control information.", IFILE, IPT, NW);
    }
    long long p = (static_cast<long long>(IPT) - 1) * k;
    long long n = static_cast<long long>(NW) * k;
    const int sw = entryWord(indx, 4);
    const bool extends = !typed && sw > 0 && extensionLink(IFILE) > 0;
    if (p + n > KMAX(indx) && !extends) {
      if (std::string_view(r.name) == "MAWI02") return failure(r, -4, "Attempt to write outside file limit.", IFILE, IPT, NW);
      if (KMAX(indx) < 0) {
        return failure(r, -219, "File is protected against writing. IFILE=" + iw(IFILE, 4), IFILE, IPT, NW);
      }
      if (KMAX(indx) == 0) return failure(r, -218, "File is not open. IFILE" + iw(IFILE, 4), IFILE, IPT, NW);
      return failure(r, -4, "Attempt to write outside file limit.", IFILE, IPT, NW);
    }
    if (sw < 0) {
      const int sec = -sw;
      if (p % sec != 0) {
        return failure(r, -5, "Pointer is not a sector boundary on direct transfer.", IFILE, IPT, NW);
      }
      long long a = 0;
      while (n > 0) {
        int carrier = indx;
        if (!checkPending(r, indx, IFILE, IPT, NW, carrier)) return;
        if (NWTR(carrier) != -1) NWTR(carrier) = static_cast<int>(std::min<long long>(n, 2147483647));
        traceState(4, indx, static_cast<int>(n), static_cast<int>(p), static_cast<int>(a), 0, 0);
        if (s.IPSWMD != 0) TRAC02(5);
        const long long ask = std::min<long long>(n, (kCioMaxWords / sec) * sec);
        const int m = IOUT00(INDU(indx), static_cast<int>(ask), const_cast<int*>(BUF + a), static_cast<int>(p),
                             INDT(indx, carrier));
        if (m < 1) {
          if (m == -7) {
            minus7Report(m, indx);
            return failure(r, -7, "Error status from direct transfer routine." + iw(m, 12), IFILE, IPT, NW);
          }
          return failure(r, -6, "Error status from direct transfer routine." + iw(m, 12), IFILE, IPT, NW);
        }
        p += m;
        a += m;
        n -= std::min<long long>(n, m);
        // The words are on the file when the call returns: the file's
        // written end names them at once, and a control block carries it too.
        if (p > MRC(indx)) MRC(indx) = static_cast<int>(p);
        if (p > MRC(carrier)) MRC(carrier) = static_cast<int>(p);
        NWTR(carrier) = 0;
      }
      p = (p + sec - 1) / sec * sec;
    } else if (sw == 0) {
      return failure(r, -218, "File is not open. IFILE" + iw(IFILE, 4), IFILE, IPT, NW);
    } else {
      int file = IFILE;
      long long a = 0, q = p;
      while (true) {
        const int fx = 19 * file;
        const long long limit = KMAX(fx);
        const int link = extensionLink(file);
        if (q + n <= limit || link <= 0) {
          if (q + n > limit) {
            if (limit < 0) return failure(r, -219, "File is protected against writing. IFILE=" + iw(file, 4), IFILE, IPT, NW);
            if (limit == 0) return failure(r, -218, "File is not open. IFILE" + iw(file, 4), IFILE, IPT, NW);
            return failure(r, -4, "Attempt to write outside file limit.", IFILE, IPT, NW);
          }
          int ip = static_cast<int>(q + 1);
          const int st = IBWT02(fx, static_cast<int>(n), BUF + a, ip);
          if (st < 0) {
            if (st == -7) {
              minus7Report(st, fx);
              s.IERR = -7;
            } else if (s.IERR >= 0) {
              s.IERR = -1;
            }
            return;
          }
          p += n;
          break;
        }
        const long long here = std::max<long long>(0, limit - q);
        if (here > 0) {
          int ip = static_cast<int>(q + 1);
          const int st = IBWT02(fx, static_cast<int>(here), BUF + a, ip);
          if (st < 0) {
            s.IERR = st == -7 ? -7 : (s.IERR < 0 ? s.IERR : -1);
            return;
          }
        }
        a += here;
        n -= here;
        p += here;
        q = s.NWR + std::max<long long>(0, q - limit);
        file = link / 19;
        note_md_write(file);
      }
    }
    IPT = static_cast<int>(p / k + 1);
  }
  if (typed ? s.IPSWMD >= 2 : s.IPSWMD > 0) {
    line(s.IW, "     LEAVING " + std::string(r.name) + " : IPT=" + iw(IPT, typed ? 12 : 15));
  }
}

const Names kMARD02{"MARD02", Unit::Real, false};
const Names kMARI02{"MARI02", Unit::Integer, false};
const Names kMARS02{"MARS02", Unit::Word, false};
const Names kMAWT02{"MAWT02", Unit::Real, true};
const Names kMAWI02{"MAWI02", Unit::Integer, true};
const Names kMAWS02{"MAWS02", Unit::Word, true};

}  // namespace

namespace {
// Every change counts one in gMdChanges; a write to MD-file F (F up to
// kCountedFiles) leaves the count in gFileChanged[F], an opening, closing or
// reset in gAllChanged. A file's count is the later of its own and the last
// change of all files; a file beyond kCountedFiles has the count of every
// change.
constexpr int kCountedFiles = 64;
unsigned long long gMdChanges = 0;
unsigned long long gAllChanged = 0;
unsigned long long gFileChanged[kCountedFiles + 1] = {};
}

unsigned long long md_change_count(int IFILE) {
  if (IFILE < 1 || IFILE > kCountedFiles) return gMdChanges;
  return std::max(gFileChanged[IFILE], gAllChanged);
}
void note_md_change() { gAllChanged = ++gMdChanges; }
void note_md_write(int IFILE) {
  ++gMdChanges;
  if (IFILE >= 1 && IFILE <= kCountedFiles) gFileChanged[IFILE] = gMdChanges;
}

void MARD02(int IFILE, int& IPT, int NW, float* BUF) { readWords(kMARD02, IFILE, IPT, NW, reinterpret_cast<int*>(BUF)); }
void MARI02(int IFILE, int& IPT, int NW, int* IBUF) { readWords(kMARI02, IFILE, IPT, NW, IBUF); }
void MARS02(int IFILE, int& IPT, int NW, int* BUF) { readWords(kMARS02, IFILE, IPT, NW, BUF); }
void MAWT02(int IFILE, int& IPT, int NW, const float* BUF) {
  writeWords(kMAWT02, IFILE, IPT, NW, reinterpret_cast<const int*>(BUF));
}
void MAWI02(int IFILE, int& IPT, int NW, const int* IBUF) { writeWords(kMAWI02, IFILE, IPT, NW, IBUF); }
void MAWS02(int IFILE, int& IPT, int NW, const int* BUF) { writeWords(kMAWS02, IFILE, IPT, NW, BUF); }

namespace {

// Words of a transfer control block: one file-table slot.
constexpr int kSlot = 19;

// Is INDX the index of a slot of the control-block reserve?
bool reserveSlot(int INDX) {
  const BufferTables& t = gBufferTables;
  return t.reserveFirst > 0 && INDX <= t.reserveLast && INDX - 18 >= t.reserveFirst &&
         (t.reserveLast - INDX) % kSlot == 0;
}

int reserveSlots() {
  const BufferTables& t = gBufferTables;
  return t.reserveFirst > 0 ? (t.reserveLast - t.reserveFirst + 1) / kSlot : 0;
}

// Checks the pending count of carrier (the file's entry or one of its control
// blocks): false after the failure has been reported.
bool checkCarrier(int IFILE, int indx, int carrier) {
  SAFE& s = gSAFE;
  if (NWTR(carrier) <= 0) return true;
  const int indt = INDT(indx, carrier);
  const int st = ICHK00(INDU(indx), indt);
  if (st < 0 || st != NWTR(carrier)) {
    s.IERR = -1;
    errorReturn("ICHK02", -1);
    line(s.IW, "     Error status from chek of asynchronous transfer.");
    line(s.IW, "     IFILE=" + iw(IFILE, 4) + "ISTAT=" + iw(st, 8) + " INDI=" + iw(indt, 8) + " NWTR=" +
                   iw(NWTR(carrier), 8));
    return false;
  }
  NWTR(carrier) = 0;
  return true;
}

}  // namespace

void ICHK02(int IFILE) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  if (s.IPSWMD > 0) {
    blankLines(s.IW, 1);
    line(s.IW, "     ENTERING ICHK02 : IFILE=" + iw(IFILE, 3));
  }
  if (IFILE >= 1 && IFILE <= s.NMDF) {
    const int indx = 19 * IFILE;
    if (entryWord(indx, 4) < 0) {
      if (!checkCarrier(IFILE, indx, indx)) return;
      // The control blocks, from the first along the forward links; every
      // block whose transfer has been seen complete (a count of 0 included)
      // goes back to the reserve. Without LMASY the chain is empty.
      int steps = 0;
      for (int c = entryWord(indx, 7); c != indx;) {
        if (!reserveSlot(c) || ++steps > reserveSlots()) {
          s.IERR = -1;
          errorReturn("ICHK02", -1);
          line(s.IW, "     Pointer error in chain of I/O packets. INDX=" + iw(indx, 8) + " IPF=" +
                         iw(entryWord(indx, 7), 8) + " IPB=" + iw(entryWord(indx, 8), 8));
          return;
        }
        if (!checkCarrier(IFILE, indx, c)) return;
        const int next = entryWord(c, 7);
        if (IARL02(c) < 0) {
          s.IERR = -1;
          errorReturn("ICHK02", -1);
          return;
        }
        c = next;
      }
    }
  }
  if (s.IPSWMD > 0) line(s.IW, "     LEAVING ICHK02");
}

int IACB02(int INDX) {
  SAFE& s = gSAFE;
  BufferTables& t = gBufferTables;
  const int length = s.NWR + 5;
  while (t.reserveFirst > 0) {
    for (int c = t.reserveLast; c - 18 >= t.reserveFirst; c -= kSlot) {
      if (entryWord(c, 1) != 0 || entryWord(c, 7) != 0 || entryWord(c, 8) != 0) continue;
      for (int k = 0; k < kSlot; ++k) W(c - 18 + k) = W(INDX - 18 + k);
      const int first = entryWord(INDX, 7);
      entryWord(c, 7) = first;
      entryWord(c, 8) = INDX;
      entryWord(first, 8) = c;
      entryWord(INDX, 7) = c;
      entryWord(c, 1) = 0;
      return c;
    }
    // The reserve is full: the highest basic buffer leaves the pool, written
    // back first when it holds changes, and its words join the reserve. The
    // pool keeps at least the three buffers of its opening.
    const int top = t.reserveFirst - length;
    if (top < t.firstBuffer || (top - t.firstBuffer) / length + 1 <= 3) return 0;
    const int ix = s.hashTablePosition;
    int b = IBGT02(ix, bufAddr(top), top);
    // A pending write-behind may hand over its own buffer first; the next
    // call then takes this one.
    if (b > 0 && b != top) b = IBGT02(ix, bufAddr(top), top);
    if (b < 0) return b;
    if (b != top) return 0;
    unlinkBuffer(top);
    std::fill(Wp(top), Wp(top) + length, 0);
    --s.numberOfBuffers;
    t.reserveFirst = top;
  }
  return 0;
}

void dhs::releaseControlBlocks(int INDX) {
  int steps = 0;
  for (int c = entryWord(INDX, 7); c != INDX && reserveSlot(c) && ++steps <= reserveSlots();) {
    const int next = entryWord(c, 7);
    entryWord(c, 1) = entryWord(c, 7) = entryWord(c, 8) = entryWord(c, 9) = 0;
    c = next;
  }
  entryWord(INDX, 7) = entryWord(INDX, 8) = INDX;
}

void dhs::clearControlBlockReserve() {
  const BufferTables& t = gBufferTables;
  if (t.reserveFirst <= 0) return;
  std::fill(Wp(t.reserveFirst), Wp(t.reserveLast) + 1, 0);
}

namespace {

void flushFailure(int code) {
  gSAFE.IERR = code;
  errorReturn("FLSH02", code, 3, 3, true);
}

// The buffer of entry indx that holds the sector at the 0-based record
// address S, or 0; the pool is not touched.
int bufferOfSector(int indx, long long S) {
  int steps = 0;
  for (int c = nextOf(indx); c != indx && c >= gBufferTables.firstBuffer && steps <= gSAFE.numberOfBuffers;
       c = nextOf(c), ++steps) {
    if (bufAddr(c) == S) return c;
  }
  return 0;
}

// n words of entry indx from the 0-based word p as the file holds them now:
// from the pool where the sector is buffered, else from the disk (words the
// disk does not hold read as 0). Neither the pool nor its order changes.
void peekWords(int indx, long long p, int n, int* out) {
  const int nwr = gSAFE.NWR;
  std::vector<int> sector;
  long long sectorRead = -1;
  for (int k = 0; k < n; ++k, ++p) {
    const long long S = p - p % nwr;
    const int b = bufferOfSector(indx, S);
    if (b > 0) {
      out[k] = bufData(b)[p - S];
      continue;
    }
    if (sectorRead != S) {
      sector.assign(static_cast<size_t>(nwr), 0);
      const int got = IINP00(INDU(indx), nwr, sector.data(), static_cast<int>(S), 0);
      if (got < 0) std::fill(sector.begin(), sector.end(), 0);
      sectorRead = S;
    }
    out[k] = sector[static_cast<size_t>(p - S)];
  }
}

// The sectors (0-based record addresses) that hold the head chain of a
// file, in the order the chain reaches them: from word 1 along the labelled
// packets, through "IEXT" continuations, to "IEND" or a label the chain does
// not know.
std::vector<long long> headSectors(int file) {
  const int indx = 19 * file;
  const int nwr = gSAFE.NWR;
  std::vector<long long> sectors;
  auto cover = [&](long long first, long long last) {
    for (long long S = (first - 1) - (first - 1) % nwr; S <= last - 1; S += nwr) {
      if (std::find(sectors.begin(), sectors.end(), S) == sectors.end()) sectors.push_back(S);
    }
  };
  std::vector<long long> visited;
  long long pos = 1;
  for (int count = 0; count < 1000; ++count) {
    if (pos < 1 || pos + 5 > static_cast<long long>(MRC(indx)) + 1) break;
    if (std::find(visited.begin(), visited.end(), pos) != visited.end()) break;
    visited.push_back(pos);
    int w[6] = {};
    peekWords(indx, pos - 1, 6, w);
    const std::string label = headLabel(w);
    const int len = w[3];
    cover(pos, pos + 3);
    if (len < 1 || label.substr(0, 4) == "IEND") break;
    cover(pos, std::min<long long>(pos + 3 + len - 1, MRC(indx)));
    if (label.substr(0, 4) == "IEXT") {
      pos = slotWord(file, 13) / 1000 > 1 ? w[4] : w[5];
      continue;
    }
    const bool known = label.substr(0, 6) == "TEVLIN" || label == "SCRATCH " || label == "UNKNOWN " ||
                       label == "EMPTY   " || label == "FILENAME" || label == "ALLOCATE" || label == "RESULTS " ||
                       label.substr(0, 6) == "EXTEND";
    if (!known) break;
    pos += 3 + static_cast<long long>(len);
  }
  return sectors;
}

// Writes buffer c of entry indx back to its file; false after a failure (reported).
bool writeBack(int indx, int c) {
  SAFE& s = gSAFE;
  traceState(6, indx, s.NWR, bufAddr(c), 0, c, 0);
  const int w = IOUT00(INDU(indx), s.NWR, bufData(c), bufAddr(c), INDU(indx));
  if (w < s.NWR) {
    flushFailure(w == -7 ? -7 : -2);
    return false;
  }
  bufOwner(c) = -indx;
  return true;
}

bool commit(int file) {
  if (ICOM00(INDU(19 * file)) >= 0) return true;
  blankLines(gSAFE.IW, 1);
  line(gSAFE.IW, "     Commit of the file to the disk failed. IFILE=" + iw(file, 4));
  flushFailure(-2);
  return false;
}

// The head of one file as a flush writes it: the sectors of its chain, and
// the words that give its words in use and its allocation account (0-based
// word address, count).
struct HeadPart {
  int file;
  std::vector<long long> sectors;
  std::vector<std::pair<long long, int>> countWords;
};

// The sector at the 0-based word S of entry indx as the disk holds it
// (words beyond the file's end read as 0); false after a failed read.
bool diskSector(int indx, long long S, std::vector<int>& out) {
  const int nwr = gSAFE.NWR;
  out.assign(static_cast<size_t>(nwr), 0);
  const int got = IINP00(INDU(indx), nwr, out.data(), static_cast<int>(S), 0);
  return got == -3 || (got >= 0 && got <= nwr);
}

// The words (0-based first word, count) of the head chain on the disk that
// some walk of the head reads: from word 1 along the packets and through
// "IEXT" continuations, the six words read at each packet and its data
// packet, to the label of "IEND". A label that this library does not know
// is passed over by its length, as the results layer passes it; at most
// 1000 packets. False after a failed read.
bool diskChain(int file, std::vector<std::pair<long long, int>>& words) {
  const int indx = 19 * file;
  const int nwr = gSAFE.NWR;
  std::vector<int> sector;
  long long held = -1;
  auto word = [&](long long q, int& out) {
    const long long S = q - q % nwr;
    if (S != held) {
      if (!diskSector(indx, S, sector)) return false;
      held = S;
    }
    out = sector[static_cast<size_t>(q - S)];
    return true;
  };
  words.clear();
  std::vector<long long> visited;
  long long pos = 1;
  for (int count = 0; count < 1000 && pos >= 1 && pos <= INT32_MAX - 256; ++count) {
    if (std::find(visited.begin(), visited.end(), pos) != visited.end()) break;
    visited.push_back(pos);
    int w[6] = {};
    for (int k = 0; k < 6; ++k)
      if (!word(pos - 1 + k, w[k])) return false;
    const std::string label = headLabel(w);
    if (label == "IEND    ") {
      words.emplace_back(pos - 1, 3);
      break;
    }
    words.emplace_back(pos - 1, 6);
    const int labelWords = std::max(1, ((w[0] % 256) + 256) % 256);
    int len = 0;
    if (labelWords < 6) {
      len = w[labelWords];
    } else if (!word(pos - 1 + labelWords, len)) {
      return false;
    }
    if (len > 0) words.emplace_back(pos - 1 + labelWords, len);
    if (label.substr(0, 4) == "IEXT") {
      pos = slotWord(file, 13) / 1000 > 1 ? w[4] : w[5];
    } else {
      pos += labelWords + static_cast<long long>(std::max(len, 0));
    }
  }
  return true;
}

// The first of the two writes of a file's changed head sectors. Every word
// that the chain on the disk does not reach goes to the disk first, with
// the words in use and the account record: the packets that a save adds,
// the data words of "IEND" that become those of the packet taking its
// place, a new "IEXT" area. Then the words the disk's chain reads change
// alone (the label that turns "IEND" into the new packet, a table pointer
// of a packet): a crash in the middle of any of these writes leaves a
// chain that the walk of the head still reads, which never goes beyond the
// words in use that the disk gives. A sector that holds nothing newer in
// the pool after its first write is clean. Where the disk cannot be read
// (the channel has reported it), the sectors are left to the second write.
// False after a failure (reported).
bool writeUnreachedFirst(const HeadPart& part) {
  const int indx = 19 * part.file;
  const int nwr = gSAFE.NWR;
  std::vector<std::pair<long long, int>> reached;
  if (!diskChain(part.file, reached)) return true;
  bool wrote = false;
  std::vector<int> disk, image;
  std::vector<char> keep(static_cast<size_t>(nwr));
  for (const long long S : part.sectors) {
    const int c = bufferOfSector(indx, S);
    if (c <= 0 || bufOwner(c) <= 0) continue;
    if (!diskSector(indx, S, disk)) continue;
    auto mark = [&](const std::vector<std::pair<long long, int>>& ranges, char value) {
      for (const auto& [p, n] : ranges) {
        for (long long q = std::max(p, S); q < std::min(p + n, S + nwr); ++q) keep[static_cast<size_t>(q - S)] = value;
      }
    };
    std::fill(keep.begin(), keep.end(), 0);
    mark(reached, 1);
    mark(part.countWords, 0);
    image = disk;
    for (int k = 0; k < nwr; ++k)
      if (!keep[static_cast<size_t>(k)]) image[static_cast<size_t>(k)] = bufData(c)[k];
    if (image != disk) {
      traceState(6, indx, nwr, static_cast<int>(S), 0, c, 0);
      const int w = IOUT00(INDU(indx), nwr, image.data(), static_cast<int>(S), INDU(indx));
      if (w < nwr) {
        flushFailure(w == -7 ? -7 : -2);
        return false;
      }
      wrote = true;
    }
    if (std::equal(image.begin(), image.end(), bufData(c))) bufOwner(c) = -indx;
  }
  return !wrote || commit(part.file);
}

}  // namespace

// The changed buffers reach the disk in steps, each committed, so that a
// crash never leaves a head that names data the file does not hold, nor a
// chain that the walk of the head refuses: first every sector outside the
// head chain; then the words of the head that the chain on the disk does
// not reach, with the words in use and the account record; then the rest
// of the head sectors one by one, the later parts of the chain before the
// earlier ones. The file's bytes after the flush are the same in any order.
void FLSH02(int IFILE) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  const bool trace = s.IPSWCD > 0 || s.IPSWMD > 0;
  if (trace) {
    blankLines(s.IW, 1);
    line(s.IW, "     ENTERING FLSH02");
  }
  int file = IFILE % (1 << 30);
  if (file < 1 || file > s.NMDF) return flushFailure(-1);
  std::vector<HeadPart> heads;
  for (int visited = 0; file >= 1 && file <= s.NMDF && visited <= s.NMDF; ++visited) {
    const int indx = 19 * file;
    if (KMAX(indx) == 0) break;
    if (entryWord(indx, 4) > 0) {
      // The head: the words in use go into the identification packet, and
      // an account kept with the file into its "ALLOCATE" packet. A file
      // opened for reading keeps its head as it is.
      std::vector<std::pair<long long, int>> countWords;
      if (KMAX(indx) > 0 && MRC(indx) >= 6) {
        int head[6] = {};
        int ip = 1;
        MARS02(file, ip, 6, head);
        if (s.IERR < 0) return flushFailure(s.IERR);
        const int w = head[0] % 256;
        // Only a packed 8-character label starts a head: a file without one
        // keeps its words.
        if (w > 0 && head[1] != 0 && head[0] == 2051) {
          int packet[10] = {};
          ip = 1 + w;
          MARS02(file, ip, 1, packet);
          const int len = packet[0];
          if (len >= 1 && len <= 10 && 1 + w + len <= MRC(indx) + 1) {
            ip = 1 + w;
            MARS02(file, ip, len, packet);
            // Words that already hold their values are left alone, so that
            // an unchanged head is not written again.
            if (len >= 5 && packet[3] == 2) {
              ip = 1 + w + 4;
              const int words[2] = {MRC(indx), entryWord(indx, 10)};
              countWords.emplace_back(ip - 1, 2);
              if (packet[4] != words[0] || packet[5] != words[1]) MAWS02(file, ip, 2, words);
            } else {
              ip = 1 + w + 1;
              const int words[1] = {MRC(indx)};
              countWords.emplace_back(ip - 1, 1);
              if (packet[1] != words[0]) MAWS02(file, ip, 1, words);
            }
          }
          if (s.NCDF > 0 && s.NCDA >= 10 && ICDR00(10, 10 * file + 1) > 1) {
            int rec[10] = {};
            int ep = 10 * file + 1;
            NCDR01(10, ep, 10, rec);
            // The record goes back where it was read from: never more than the 10 words read.
            if (rec[1] > 0) {
              int onFile[10] = {};
              const bool written = static_cast<long long>(rec[1]) + 9 <= MRC(indx);
              ip = rec[1];
              if (written) MARS02(file, ip, 10, onFile);
              ip = rec[1];
              countWords.emplace_back(rec[1] - 1, 10);
              if (!written || !std::equal(rec, rec + 10, onFile)) MAWS02(file, ip, 10, rec);
            }
          }
        }
        if (s.IERR < 0) return flushFailure(s.IERR);
      }
      if (entryWord(indx, 2) < 0) {
        const int indu = INDU(indx);
        const int parked = -entryWord(indx, 2);
        const int st = finishWriteBehind(indx);
        if (st < 0) {
          blankLines(s.IW, 1);
          if (st == -7) {
            line(s.IW, "     Unable to extend file size.");
            line(s.IW, "     Buffer index" + iw(bufOwner(parked), 8) + " File address" + iw(bufAddr(parked), 12) +
                           " MRC" + iw(MRC(indx), 12));
            walkBack();
            return flushFailure(-7);
          }
          line(s.IW, "     ERROR RETURN FROM ICHK00. IST:" + iw(st, 4) + "      INDX:" + iw(indx, 10) + " INDT:" +
                         iw(indu, 10));
          return flushFailure(-11);
        }
      }
      // Which changed sectors belong to the head: only asked when there are any.
      bool changed = false;
      for (int c = nextOf(indx), n = 0; c != indx && c >= gBufferTables.firstBuffer && n <= s.numberOfBuffers;
           c = nextOf(c), ++n)
        changed = changed || bufOwner(c) > 0;
      HeadPart part{file, changed && KMAX(indx) > 0 ? headSectors(file) : std::vector<long long>{},
                    std::move(countWords)};
      auto inHead = [&](int c) {
        return std::find(part.sectors.begin(), part.sectors.end(), bufAddr(c)) != part.sectors.end();
      };
      int steps = 0;
      for (int c = nextOf(indx); c != indx && c >= gBufferTables.firstBuffer; c = nextOf(c)) {
        if (++steps > s.numberOfBuffers) {
          gSAFE.IERR = -2;
          line(s.IW, "     ERROR RETURN FROM FLSH02 ERROR FLAG:" + iw(-2, 4));
          line(s.IW, "     CHAIN OF BUFFERS IS LINKED IN LOOP. N:" + iw(steps, 8));
          walkBack();
          return;
        }
        if (bufOwner(c) > 0 && !inHead(c) && !writeBack(indx, c)) return;
      }
      if (!commit(file)) return;
      heads.push_back(std::move(part));
    }
    const int link = extensionLink(file);
    if (link <= 0) break;
    file = link / 19;
  }
  for (const HeadPart& part : heads) {
    const int indx = 19 * part.file;
    auto changedSector = [&](long long S) {
      const int c = bufferOfSector(indx, S);
      return c > 0 && bufOwner(c) > 0 ? c : 0;
    };
    if (!writeUnreachedFirst(part)) return;
    bool wrote = false;
    for (auto S = part.sectors.rbegin(); S != part.sectors.rend(); ++S) {
      if (const int c = changedSector(*S)) {
        if (wrote && !commit(part.file)) return;
        if (!writeBack(indx, c)) return;
        wrote = true;
      }
    }
    if (wrote && !commit(part.file)) return;
  }
  if (trace) {
    blankLines(s.IW, 1);
    line(s.IW, "     LEAVING FLSH02");
  }
}

namespace {

// The buffer that IBRD02 would take for the sector at the 0-based word S of
// entry indx, or 0 when it would read the sector from the disk: the
// hashing table's entry, and the owner's chain where several sectors share
// that entry. Nothing changes.
int pooledSector(int indx, long long S) {
  const int e = hashEntry(hashOf(indx, S));
  if (e > 0) return bufAddr(e) == S && std::abs(bufOwner(e)) == indx ? e : 0;
  if (e == 0) return 0;
  return bufferOfSector(indx, S);
}

}  // namespace

bool MARD02_current(int IFILE, int IPT, int NW, float* BUF) {
  const SAFE& s = gSAFE;
  const bool quiet = s.IPSWMD <= 0 && std::max(std::abs(s.IPSWCD), std::abs(s.IPSWMD)) < 3;
  if (s.IERR < 0 || !quiet || IFILE < 1 || IFILE > s.NMDF || IPT < 1 || NW < 1) return false;
  const int indx = 19 * IFILE;
  const int nwr = s.NWR;
  if (entryWord(indx, 3) % 1000 != 1 || entryWord(indx, 4) <= 0 || entryWord(indx, 2) != 0 || nwr < 1) return false;
  if (s.hashTablePosition < 1 || hashSize() < 1) return false;
  const long long p = static_cast<long long>(IPT) - 1, end = p + NW;
  if (end > MRC(indx)) return false;
  const int indu = INDU(indx);
  const int extent = W(indu);
  int* out = reinterpret_cast<int*>(BUF);
  // Words [from, to) of the file straight from the disk into their place.
  auto fromDisk = [&](long long from, long long to) {
    if (from >= to) return true;
    if (extent < 0 || to > extent) return false;
    int err = 0, done = 0;
    CioTransfer(W(indu + 6), 2, static_cast<int>(from), static_cast<int>(to - from), out + (from - p), err, done);
    return err == 0 && done == to - from;
  };
  long long diskFrom = p;  // first word of the run of sectors the pool does not hold
  for (long long S = p - p % nwr; S < end; S += nwr) {
    const int b = pooledSector(indx, S);
    if (b == 0) continue;
    const long long from = std::max(S, p), to = std::min(S + nwr, end);
    if (!fromDisk(diskFrom, from)) return false;
    std::memcpy(out + (from - p), bufData(b) + (from - S), static_cast<size_t>(to - from) * 4);
    diskFrom = to;
  }
  return fromDisk(diskFrom, end);
}
