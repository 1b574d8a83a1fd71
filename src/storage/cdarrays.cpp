// CD-arrays: the library's numbered integer arrays, kept in blocks of
// NWR - 3 elements on the CD file, found through directory sectors on the
// master file, and cached in the buffer pool like every other sector.
#include <algorithm>
#include <vector>

#include "storage/storage_internal.h"

using namespace dhs;

namespace dhs {
constinit CdState gCdState;
int masterEntry() { return gCdState.masterEntry; }
int cdFileEntry() { return gCdState.cdEntry; }
}  // namespace dhs

namespace {

// Three words of a block are its header: the number of its first element and the addresses of the
// previous and the next block, 0 where there is none.
int blockLength() { return gSAFE.NWR - 3; }
int CDE() { return gCdState.cdEntry; }
int MSE() { return gCdState.masterEntry; }

// Moves every buffer of chain `from` into the empty chain `to`, keeping the order.
void spliceChain(int from, int to) {
  const int first = nextOf(from);
  if (first == from) return;
  const int last = prevOf(from);
  nextOf(to) = first;
  prevOf(first) = to;
  prevOf(to) = last;
  nextOf(last) = to;
  nextOf(from) = from;
  prevOf(from) = from;
}

// One word of the master file or of the CD file through the pool.
int readWord(int indx, long long addr, int& value) {
  int ip = static_cast<int>(addr);
  return IBRD02(indx, 1, &value, ip);
}
int writeWords(int indx, long long addr, const int* words, int n) {
  int ip = static_cast<int>(addr);
  return IBWT02(indx, n, words, ip);
}

int iwrbFailure(int status, int IA, int IP, int IREC, const std::string& text) {
  const int u = gSAFE.IW;
  if (!text.empty()) line(u, text);
  blankLines(u, 3);
  line(u, " *** ERROR RETURN FROM IWRB01 ***");
  line(u, "     ERROR FLAG =" + iw(status, 3));
  line(u, "     INPUT ARGUMENTS : IA=" + iw(IA, 4) + " JJ=" + iw(IP, 8) + " INDI=" + iw(IREC, 5));
  return status;
}

// Word address on the master file of the directory slot of block j of IA,
// creating further directory sectors on the way when create is set
// (0 when the sector does not exist and create is not set; negative on failure).
long long directorySlot(int IA, long long j, bool create, int& status) {
  const int nwr = gSAFE.NWR;
  const int B = blockLength();
  long long sector = static_cast<long long>(IA - 1) * nwr + 1;
  status = 0;
  while (j >= B) {
    int d = 0;
    if (readWord(MSE(), sector + 2, d) < 0) {
      status = -3;
      return -1;
    }
    if (d == 0) {
      if (!create) return 0;
      // The counter starts at NCDA, so added sectors lie behind the fixed first sectors of the
      // arrays.
      d = gCdState.directoryCounter++ * nwr + 1;
      if (writeWords(MSE(), sector + 2, &d, 1) < 0) {
        status = -3;
        return -1;
      }
      std::vector<int> fresh(static_cast<size_t>(nwr), 0);
      fresh[1] = static_cast<int>(sector);
      if (writeWords(MSE(), d, fresh.data(), nwr) < 0) {
        status = -3;
        return -1;
      }
    } else if (d < 0) {
      status = -2;
      return -1;
    }
    sector = d;
    j -= B;
  }
  return sector + 3 + j;
}

}  // namespace

// Returns the offset of element IP in its block, with the block's buffer in the chain of IREC, or
// a negative status. It tries the array's buffers, then the links in their headers, and then the
// directory, creating blocks that do not exist yet.
int IWRB01(int IA, int IP, int IREC) {
  const int B = blockLength();
  if (nextOf(IREC) < IREC || prevOf(IREC) < IREC) {
    line(gSAFE.IW, "     A buffer pointer has an impossible value.");
    line(gSAFE.IW, std::string(25, ' ') + " INDX=" + iw(IREC, 6) + " INDI=" + iw(CDE(), 6) + " LAD =" +
                       iw(nextOf(IREC), 6) + iw(prevOf(IREC), 6) + iw(IP, 6));
    walkBack();
    return iwrbFailure(-1, IA, IP, IREC, "");
  }
  // Blocks are read through the CD file's entry, so the array's buffers move to that chain for the
  // search. From here on each exit has to go through done, which moves them back.
  spliceChain(IREC, CDE());
  auto done = [&](int status) {
    spliceChain(CDE(), IREC);
    return status;
  };
  int found = 0;
  long long target = 0;  // address of the wanted block when known
  bool byDirectory = false;
  while (found == 0) {
    for (int c = nextOf(CDE()), steps = 0;
         !byDirectory && c != CDE() && c >= gBufferTables.firstBuffer && steps <= gSAFE.numberOfBuffers;
         c = nextOf(c), ++steps) {
      // The distance from the buffer's first element decides. With B = 125 and a buffer starting
      // at 251, element 380 is 129 away and lies in the next block, and element 200 is at -51 and
      // lies in the previous one.
      const long long d = static_cast<long long>(IP) - bufData(c)[0];
      if (d >= 0 && d < B) {
        found = c;
        break;
      }
      // A next link of 0 means that the following block does not exist yet, so the search goes on
      // and may reach the directory, where it is created.
      if (d >= B && d < 2LL * B && bufData(c)[2] > 0) {
        target = bufData(c)[2];
        break;
      }
      if (d < 0 && d >= -B) {
        // A block that starts above the wanted element must have a predecessor, so a missing link
        // here is an error.
        if (bufData(c)[1] < 1) return done(iwrbFailure(-2, IA, IP, IREC, "     Error reading from CD-file. ISTUS=" + iw(-2, 6)));
        target = bufData(c)[1];
        break;
      }
    }
    if (found == 0 && target == 0) {
      const long long j = (static_cast<long long>(IP) - 1) / B;
      int st = 0;
      const long long slot = directorySlot(IA, j, true, st);
      if (st < 0) {
        return done(iwrbFailure(st, IA, IP, IREC,
                                st == -2 ? "     Error reading from CD-file. ISTUS=" + iw(st, 6)
                                         : "     Error reading from Master-file. ISTUS=" + iw(st, 6)));
      }
      int e = 0;
      if (readWord(MSE(), slot, e) < 0) {
        return done(iwrbFailure(-3, IA, IP, IREC, "     Error reading from Master-file. ISTUS=" + iw(-3, 6)));
      }
      if (e < 0) return done(iwrbFailure(-2, IA, IP, IREC, "     Error reading from CD-file. ISTUS=" + iw(-2, 6)));
      if (e == 0) {
        // Blocks are created in order up to the wanted one.
        long long last = -1;
        int lastAddr = 0;
        // Looks backwards for the last block that exists, because the new blocks continue its
        // element numbers and are linked to it. With none found, numbering starts at element 1.
        for (long long k = j - 1; k >= 0; --k) {
          const long long sk = directorySlot(IA, k, false, st);
          int a = 0;
          if (st < 0 || sk <= 0 || readWord(MSE(), sk, a) < 0) {
            return done(iwrbFailure(-3, IA, IP, IREC, "     Error reading from Master-file. ISTUS=" + iw(-3, 6)));
          }
          if (a > 0) {
            last = k;
            lastAddr = a;
            break;
          }
        }
        const int nwr = gSAFE.NWR;
        int first = 1;
        int prevAddr = 0;
        if (last >= 0) {
          if (readWord(CDE(), lastAddr, first) < 0) {
            return done(iwrbFailure(-2, IA, IP, IREC, "     Error reading from CD-file. ISTUS=" + iw(-2, 6)));
          }
          first += B;
          prevAddr = lastAddr;
        }
        for (long long k = last + 1; k <= j; ++k) {
          // Block addresses come from one counter shared by all arrays, so the blocks of an array
          // need not be adjacent on the CD file. The links and the directory tie them together.
          const int addr = gCdState.blockCounter++ * nwr + 1;
          const int header[3] = {first, prevAddr, 0};
          const long long sk = directorySlot(IA, k, true, st);
          if (st < 0 || writeWords(CDE(), addr, header, 3) < 0 || writeWords(MSE(), sk, &addr, 1) < 0 ||
              (prevAddr > 0 && writeWords(CDE(), prevAddr + 2, &addr, 1) < 0)) {
            return done(iwrbFailure(-3, IA, IP, IREC, "     Error reading from Master-file. ISTUS=" + iw(-3, 6)));
          }
          prevAddr = addr;
          first += B;
        }
        e = prevAddr;
      }
      target = e;
    }
    if (found == 0) {
      int w = 0;
      const int r = readWord(CDE(), target, w);
      if (r == -20) {
        // The address lies beyond the CD file's written words: warn, and find
        // the block through the directory, until the refusals pass -1000.
        gCdState.refusedReads -= 20;
        const int u = gSAFE.IW;
        line(u, " *** WARNING FROM IWRB01 ***");
        line(u, "     FLAG =" + iw(gCdState.refusedReads, 3));
        line(u, "     INPUT ARGUMENTS : IA=" + iw(IA, 4) + " JJ=" + iw(IP, 8) + " INDI=" + iw(IREC, 5));
        if (gSAFE.IERR < 0) gSAFE.IERR = 0;
        if (gCdState.refusedReads < -1000) {
          return done(iwrbFailure(-2, IA, IP, IREC, "     Error reading from CD-file. ISTUS=" + iw(r, 6)));
        }
        // The buffers are skipped on the next round, since their links would lead to the same
        // refused address.
        byDirectory = true;
        target = 0;
        continue;
      }
      if (r < 0) {
        return done(iwrbFailure(-2, IA, IP, IREC, "     Error reading from CD-file. ISTUS=" + iw(r, 6)));
      }
      // The read has put the block at the front of the CD file's chain, and done keeps that order,
      // so bufferFor can take the first buffer of the array.
      found = nextOf(CDE());
    }
  }
  gBufferTables.opLAD = found;
  const int offset = IP - bufData(found)[0];
  return done(offset);
}

namespace {

std::string accessLine(const char* name, int IA, int IP, int NW, bool withNw, int ipWidth, int nwWidth) {
  std::string s = "     ENTERING " + std::string(name) + " : IA=" + iw(IA, 4) + " IP=" + iw(IP, ipWidth);
  if (withNw) s += " NW=" + iw(NW, nwWidth);
  return s;
}

// Sets the error flag itself, so a caller can return straight after it.
void accessFailure(const char* name, int code, const std::string& entering, bool walk, const std::string& cause = "") {
  gSAFE.IERR = code;
  const int u = gSAFE.IW;
  if (!cause.empty()) line(u, cause);
  blankLines(u, 3);
  line(u, " *** ERROR RETURN FROM " + std::string(name) + " ***");
  line(u, "     ERROR FLAG =" + iw(code, 3));
  line(u, entering);
  if (walk) walkBack();
}

// The buffer of R's chain holding element ip (the most recently used
// first), or one found by the block finder; offset receives the element's
// offset. 0 on failure (IERR set).
int bufferFor(int IA, int ip, int& offset) {
  const int R = cdRecord(IA);
  const int B = blockLength();
  int steps = 0;
  for (int c = nextOf(R); c != R && c >= gBufferTables.firstBuffer && steps <= gSAFE.numberOfBuffers;
       c = nextOf(c), ++steps) {
    const long long d = static_cast<long long>(ip) - bufData(c)[0];
    if (d >= 0 && d < B) {
      offset = static_cast<int>(d);
      return c;
    }
  }
  const int r = IWRB01(IA, ip, R);
  if (r < 0) return 0;
  offset = r;
  return nextOf(R);
}

void toFront(int IA, int b) {
  const int R = cdRecord(IA);
  if (nextOf(R) == b) return;
  unlinkBuffer(b);
  linkMostRecent(b, R);
}

// A buffer that already has the newest stamp keeps it, so repeated access to one block does not
// use up the counter.
void renewStamp(int b) {
  if (bufStamp(b) != gBufferTables.useCounter - 1) stampBuffer(b);
}

// NCDR01 and NCDW01.
void transferElements(bool writing, int IA, int& IP, int NW, int* IBUF) {
  SAFE& s = gSAFE;
  const char* name = writing ? "NCDW01" : "NCDR01";
  const std::string entering = writing ? accessLine(name, IA, IP, NW, true, 7, 6) : accessLine(name, IA, IP, NW, true, 8, 20);
  if (s.IERR < 0) return;
  if (s.IPSWCD > 1 || (!writing && s.IERR > 0)) {
    blankLines(s.IW, 1);
    line(s.IW, entering);
  }
  if (IA < 1 || IA > s.NCDA || IP < 1 || NW < 0) {
    return accessFailure(name, -2, entering, true, " *** Input argument in error.");
  }
  const int R = cdRecord(IA);
  // The array's record word holds the highest element written so far. The sum is formed in 64
  // bits, so a large IP plus NW cannot wrap past the test.
  if (!writing && static_cast<long long>(IP) + NW - 1 > W(R)) {
    return accessFailure(name, -3, entering, true, " *** Attempt to read outside written data.");
  }
  const int B = blockLength();
  long long left = NW;
  long long a = 0;
  int ip = IP;
  while (left > 0) {
    int off = 0;
    const int b = bufferFor(IA, ip, off);
    if (b == 0) return accessFailure(name, -1, entering, true);
    // A transfer is split at block ends. With B = 125, IP = 120 and NW = 20, the first pass moves
    // 6 elements from offset 119 and the second moves 14 from element 126.
    const long long k = std::min<long long>(B - off, left);
    int* data = bufData(b) + 3 + off;
    if (writing) {
      std::copy(IBUF + a, IBUF + a + k, data);
      bufOwner(b) = CDE();
    } else {
      std::copy(data, data + k, IBUF + a);
    }
    toFront(IA, b);
    renewStamp(b);
    ip += static_cast<int>(k);
    a += k;
    left -= k;
  }
  if (writing && ip - 1 > W(R)) W(R) = ip - 1;
  if (s.IPSWCD > 2 && NW < 50) {
    for (int i = 0; i < NW; i += 10) {
      std::string row(25, ' ');
      for (int j = i; j < std::min(NW, i + 10); ++j) row += iw(IBUF[j], 8);
      line(s.IW, row);
    }
  }
  // IP moves on after complete success. On a failure it keeps its old value, although some blocks
  // may already have been transferred.
  IP = ip;
  if (s.IPSWCD > 1 || s.IERR > 0) line(s.IW, "     LEAVING " + std::string(name) + " : IP=" + iw(IP, 8));
}

}  // namespace

// Returns 0 on any failure, with IERR negative. The caller must check the flag where 0 is also a
// possible element value; chain walks simply stop on it.
int ICDR00(int IA, int IP) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return 0;
  const std::string entering = accessLine("ICDR00", IA, IP, 0, false, 15, 0);
  if (s.IPSWCD > 0) line(s.IW, entering);
  if (IA < 1 || IA > s.NCDA || IP < 1) {
    accessFailure("ICDR00", -2, entering, false);
    return 0;
  }
  if (IP > W(cdRecord(IA))) {
    accessFailure("ICDR00", -3, entering, false);
    return 0;
  }
  int off = 0;
  const int b = bufferFor(IA, IP, off);
  if (b == 0) {
    accessFailure("ICDR00", -1, entering, false);
    return 0;
  }
  if (nextOf(cdRecord(IA)) != b) toFront(IA, b);
  renewStamp(b);
  const int v = bufData(b)[3 + off];
  if (s.IPSWCD > 0) line(s.IW, "     LEAVING ICDR00 : ICDR00=" + iw(v, 8));
  return v;
}

void SCDW00(int IA, int& IP, int IVAL) {
  SAFE& s = gSAFE;
  const int ip = IP;
  // The position advances even when the write is refused, unlike in NCDW01.
  IP = ip + 1;
  if (s.IERR < 0) return;
  const std::string entering = accessLine("SCDW00", IA, ip, 0, false, 7, 0);
  if (s.IPSWCD > 0) line(s.IW, entering);
  if (IA < 1 || IA > s.NCDA || ip < 1) return accessFailure("SCDW00", -2, entering, false);
  int off = 0;
  const int b = bufferFor(IA, ip, off);
  if (b == 0) return accessFailure("SCDW00", -1, entering, false);
  bufData(b)[3 + off] = IVAL;
  bufOwner(b) = CDE();
  renewStamp(b);
  if (ip > W(cdRecord(IA))) W(cdRecord(IA)) = ip;
  if (s.IPSWCD > 0) line(s.IW, "     LEAVING SCDW00 : IP=" + iw(IP, 7));
}

void NCDR01(int IA, int& IP, int NW, int* IBUF) { transferElements(false, IA, IP, NW, IBUF); }
void NCDW01(int IA, int& IP, int NW, const int* IBUF) {
  // With writing set, transferElements only reads from the buffer, so dropping const changes
  // nothing in the caller's data.
  transferElements(true, IA, IP, NW, const_cast<int*>(IBUF));
}

void CDAC01(int IARR, int& IP, int NW, int ICD) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  const std::string entering =
      "     ENTERING CDAC01 : IARR=" + iw(IARR, 6) + " IP=" + iw(IP, 6) + " NW=" + iw(NW, 6) + " ICD=" + iw(ICD, 6);
  if (s.IPSWCD > 0) line(s.IW, entering);
  int fill[300];
  std::fill(fill, fill + 300, ICD);
  // Writes in pieces of up to 300 elements, so 650 go out as 300, 300 and 50. NCDW01 moves IP
  // along, and a failed piece ends the loop.
  for (int left = NW; left > 0 && s.IERR >= 0; left -= 300) NCDW01(IARR, IP, std::min(left, 300), fill);
  if (s.IERR < 0) {
    s.IERR = -1;
    errorReturn("CDAC01", -1);
    line(s.IW, entering);
    return;
  }
  if (s.IPSWCD > 0) line(s.IW, "     LEAVING CDAC01 : IP=" + iw(IP, 6));
}

namespace {

// Position in CD-array 10 of the allocation pointer of CD-array IARR.
int pointerPosition(int IARR) { return ICDR00(10, 10) + IARR - 1; }

}  // namespace

// Allocates by moving the array's pointer up by NW and returning its old value. A request for 0
// elements returns the pointer without moving it. Nothing is written to the reserved elements.
int IACD03(int IARR, int NW) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return 0;
  const std::string entering = "     ENTERING IACD03 : IARR=" + iw(IARR, 6) + " NW=" + iw(NW, 6);
  if (s.IPSWAL > 2) line(s.IW, entering);
  auto fail = [&](int code) {
    s.IERR = code;
    errorReturn("IACD03", code);
    line(s.IW, entering);
    return 0;
  };
  if (IARR < 1 || IARR > s.NCDA || NW < 0) return fail(-2);
  const int pos = pointerPosition(IARR);
  int P = ICDR00(10, pos);
  if (s.IERR < 0) return fail(-1);
  if (NW == 0) return P;
  if (P < 1) {
    line(s.IW, entering);
    line(s.IW, " *** WARNING FROM IACD03 *** FLAG =" + iw(2, 3) + " ALLOCATION POINTER IS NEGATIVE. IP=" + iw(P, 6));
    P = 1;
  }
  const int cde = CDE();
  // Room is what the unused blocks of the CD file can hold plus written elements at or above P.
  // With 40 whole blocks left, B = 125, 300 elements written and P = 251, it is 5000 + 50 = 5050.
  const long long room = (static_cast<long long>(entryWord(cde, 5)) - entryWord(cde, 9) - 1) / s.NWR * blockLength() +
                         W(cdRecord(IARR)) - P + 1;
  if (room < NW) return fail(-3);
  const int next = P + NW;
  int ip = pos;
  NCDW01(10, ip, 1, &next);
  if (s.IERR < 0) return fail(-1);
  if (s.IPSWAL > 2) line(s.IW, "     LEAVING IACD03 : IP=" + iw(P, 6));
  return P;
}

void RECD03(int IARR, int IP, int NW) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  const std::string entering =
      "     ENTERING RECD03 : IARR=" + iw(IARR, 6) + " IP=" + iw(IP, 6) + " NW=" + iw(NW, 6);
  if (s.IPSWAL > 2) line(s.IW, entering);
  auto fail = [&](int code) {
    s.IERR = code;
    errorReturn("RECD03", code);
    line(s.IW, entering);
  };
  if (IARR < 1 || IARR > s.NCDA || IP < 1 || NW < 1) return fail(-2);
  const int pos = pointerPosition(IARR);
  const int P = ICDR00(10, pos);
  if (s.IERR < 0) return fail(-1);
  // Space is regained only at the end of the array. With the pointer at 501, releasing 100
  // elements from 401 lowers it to 401. Releasing 100 from 301 is accepted but changes nothing,
  // and a range reaching past the pointer fails with -3.
  if (static_cast<long long>(IP) + NW == P) {
    int ip = pos;
    NCDW01(10, ip, 1, &IP);
    if (s.IERR < 0) return fail(-1);
  } else if (static_cast<long long>(IP) + NW > P) {
    fail(-3);
    line(s.IW, "     FIRST FREE ELEMENT IN CD-ARRAY:" + iw(P, 6));
    return;
  }
  if (s.IPSWAL > 2) line(s.IW, "     LEAVING RECD03");
}

void CDOP00(int& NCDA, int NWR, const int* MCDFU) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  // A negative count asks for a restart, which leaves the directory sectors as they are instead of
  // zeroing them. The sign is removed in the caller's variable too.
  const bool restart = NCDA < 0;
  if (restart) NCDA = -NCDA;
  CdState& c = gCdState;
  s.NCDA = NCDA;
  s.NWR = NWR;
  c.blockCounter = 0;
  c.directoryCounter = NCDA;
  gBufferTables.traceRows = 0;
  const bool fresh = s.nextFreeWord == 0;
  if (fresh) {
    std::fill(s.workArea, s.workArea + s.LENGT, 0);
    s.nextFreeWord = 1;
  }
  const int u = s.IW;
  auto fail = [&](int code) {
    s.IERR = code;
    errorReturn("CDOP00", code);
    line(u, "     MASTER-FILE AND CD-FILE OPENED ON UNITS" + iw(MCDFU[0], 4) + " AND" + iw(MCDFU[1], 4) + " FOR" +
                iw(NCDA, 5) + " CD-ARRAYS WITH BLOCKSIZE " + iw(s.NWR, 6));
  };
  // An entry is addressed by its last word and takes 19 words. The master entry therefore ends at
  // + 18 and the CD entry at + 37, with the 4-word array records behind it.
  c.masterEntry = s.nextFreeWord + 18;
  c.cdEntry = s.nextFreeWord + 37;
  if (MCDFU[0] == 0 || MCDFU[1] == 0) {
    s.NCDF = 0;
    s.nextFreeWord += 38 + 4 * NCDA;
    return;
  }
  auto openFile = [&](int unit, int entry) {
    int iu = unit, mx = 0;
    // ICSC00 builds the entry at the next free word, so that is set to the entry's first word
    // before each opening.
    s.nextFreeWord = entry - 18;
    if (ICSC00(iu, s.NWR, mx) < 0) return -1;
    if (mx == 1000000000) return -4;
    entryWord(entry, 4) = s.NWR;
    entryWord(entry, 5) = mx;
    entryWord(entry, 6) = iu;
    entryWord(entry, 7) = entry;
    entryWord(entry, 8) = entry;
    entryWord(entry, 9) = 0;
    return 0;
  };
  int st = openFile(MCDFU[0], c.masterEntry);
  if (st < 0) return fail(st);
  st = openFile(MCDFU[1], c.cdEntry);
  if (st < 0) return fail(st);
  s.NCDF = 2;
  for (int ia = 1; ia <= NCDA; ++ia) {
    // A record holds the file entry, the two chain links and, in its last word, the highest
    // element written. Links to itself mean that no block is buffered.
    const int r = c.cdEntry + 4 * ia;
    W(r - 3) = entryWord(c.cdEntry, 6);
    W(r - 2) = r;
    W(r - 1) = r;
    W(r) = 0;
    if (s.IPSWCD > 0) line(u, "     CD-ARRAY INDX=" + iw(r, 8));
  }
  s.nextFreeWord = c.cdEntry + 4 * NCDA + 1;
  // Each array has its first directory sector at a fixed place, so the master file must have room
  // for at least NCDA sectors.
  if (static_cast<long long>(entryWord(c.masterEntry, 5)) < static_cast<long long>(NCDA) * s.NWR) return fail(-3);
  if (!restart) {
    std::vector<int> zero(static_cast<size_t>(s.NWR), 0);
    const int indu = entryWord(c.masterEntry, 6);
    for (int ia = 0; ia < NCDA; ++ia) {
      if (IOUT00(indu, s.NWR, zero.data(), ia * s.NWR, indu) != s.NWR) return fail(-7);
    }
  }
  entryWord(c.masterEntry, 9) = s.NWR * NCDA;
  // The rest of the work area must hold at least three buffers of NWR + 5 words.
  if ((static_cast<long long>(s.LENGT) - s.nextFreeWord + 1) / (s.NWR + 5) <= 2) return fail(-2);
  if (s.IPSWCD >= 0) {
    line(u, "     MASTER-FILE AND CD-FILE OPENED ON UNITS" + iw(MCDFU[0], 4) + " AND" + iw(MCDFU[1], 4) + " FOR" +
                iw(NCDA, 5) + " CD-ARRAYS WITH BLOCKSIZE " + iw(s.NWR, 6));
    blankLines(u, 1);
  }
}
