// The buffer pool: sectors of storage files kept in buffers of the work
// area, found through a hashing table, replaced least recently used first,
// written back when changed; direct transfers for large aligned runs, zero
// filling of extended files and the write-behind protocol.
#include <algorithm>
#include <cstring>

#include "storage/cio.h"
#include "storage/storage_internal.h"

namespace dhs {

// Serves word-addressed reads and writes of storage files from a pool of buffers holding one
// sector of NWR words each. IBRD02 and IBWT02 cut a request at sector boundaries, ask lookupBuffer
// for each sector, and on a miss take a buffer through IBGT02 or transfer a long aligned run
// directly. A buffer hangs in a ring headed by its owner's control entry, most recent first, or in
// the ring of free buffers headed at hashTablePosition. Its owner word is positive when changed,
// negative when unchanged and zero when free. The hashing table, the rings and the owner words
// must be changed together.
constinit BufferTables gBufferTables;
// Lets IBRD02 fill several missing sectors with one read; it takes effect only while the trace
// level is below 3.
constinit bool gVectoredSectorReads = true;


// The links of b itself keep their old values, so b has to be linked again or marked before
// anything follows them. The hashing table is not touched.
void unlinkBuffer(int b) {
  const int p = prevOf(b), n = nextOf(b);
  nextOf(p) = n;
  prevOf(n) = p;
}

// The header is a node of the ring, so a header that points at itself needs no special case. Its
// next link leads to the most recent buffer and its previous link to the oldest, which is what
// leastRecentlyUsed relies on.
void linkMostRecent(int b, int header) {
  const int old = nextOf(header);
  nextOf(header) = b;
  prevOf(b) = header;
  nextOf(b) = old;
  prevOf(old) = b;
}

// With a header as node this puts b at the oldest end of the ring.
void linkBefore(int b, int node) {
  const int p = prevOf(node);
  nextOf(p) = b;
  prevOf(b) = p;
  nextOf(b) = node;
  prevOf(node) = b;
}

// Stamps grow with use, so the smallest one marks the buffer to replace first.
void stampBuffer(int b) { bufStamp(b) = gBufferTables.useCounter++; }

// A slot holds a buffer index while one buffer maps to it, and minus the number of buffers once
// they collide. Buffers 500 and 620 in one slot give 500, then -2; removing either leaves -1, one
// buffer whose index is no longer known. bufAddr(b) must be set before the call, since the slot is
// computed from it.
void hashInsert(int b, int owner) {
  int& e = hashEntry(hashOf(owner, bufAddr(b)));
  if (e == 0) e = b;
  else if (e > 0) e = -2;
  else e -= 1;
}

// Must run while bufAddr(b) still holds the old address. False means that the slot is empty or
// names another buffer, so table and buffers disagree.
bool hashRemove(int b, int owner) {
  int& e = hashEntry(hashOf(owner, bufAddr(b)));
  if (e == b) e = 0;
  else if (e < 0) e += 1;
  else return false;
  return true;
}

// Apart from the extended area everything returns to its default, the use counter included.
void resetPool() {
  // The extended area stays mapped for the process.
  BufferTables kept;
  kept.extendedFirst = gBufferTables.extendedFirst;
  kept.extendedLast = gBufferTables.extendedLast;
  kept.extendedTried = gBufferTables.extendedTried;
  gBufferTables = kept;
  gVectoredSectorReads = true;
  gCdState = CdState{};
  gSaveFileState = SaveFileState{};
  gSaveRecordControl = SaveRecordControl{};
}

// Keeps the details of the latest operation for TRAC02, which receives only the operation code.
void traceState(int text, int indx, int n, int ip, int ia, int lad, int ist) {
  BufferTables& t = gBufferTables;
  t.opText = text;
  t.opINDX = indx;
  t.opN = n;
  t.opIP = ip;
  t.opIA = ia;
  t.opLAD = lad;
  t.opIST = ist;
}

}  // namespace dhs

using namespace dhs;

namespace {

int nwr() { return gSAFE.NWR; }
int numberOfBuffers() { return gSAFE.numberOfBuffers; }
// Minus the index of the buffer whose write-behind is under way, or 0 when there is none; an owner
// has at most one.
int& ISKR(int indx) { return entryWord(indx, 2); }
int sectorWord(int indx) { return entryWord(indx, 4); }
int INDU(int indx) { return entryWord(indx, 6); }
// The last word written so far, counted from 1. IBWT02 raises it and IBRD02 checks requests
// against it.
int& MRC(int indx) { return entryWord(indx, 9); }

void fileSizeLine(int owner, long long addr) {
  // Size the file would reach, in GB of NBYIN-byte numbers.
  const double gb = static_cast<double>((addr + nwr()) / 1024 + 1) * gDhsParameters.NBYIN / 1048576.0;
  Text<131> l;
  l = "     Error writing to file" + iw(owner / 19, 2) + " at pointer" + iw(addr, 20) + " length" +
      iw(nwr(), 10) + " file size" + fw(gb, 8, 3) + "GB";
  PRLN05(l);
}


// Error lines of the block transfers.
int transferFailure(bool reading, int status, int indx, int nw, long long ip) {
  const int u = gSAFE.IW;
  blankLines(u, reading ? 3 : 2);
  line(u, std::string(" *** ERROR RETURN FROM ") + (reading ? "IBRD02" : "IBWT02") + " ***");
  line(u, "     ERROR FLAG =" + iw(status, 3));
  if (reading) {
    line(u, "     INPUT ARGUMENTS : INDX=" + iw(indx, 4) + " NW=" + iw(nw, 5) + " IP=" + iw(ip, 15));
  } else {
    line(u, "     Input arguments: INDX=" + iw(indx, 12) + " NW=" + iw(nw, 12) + " IP=" + iw(ip, 12));
  }
  walkBack();
  // The status is passed through so that callers can report and return in one statement.
  return status;
}

// One transfer trace event (text code, owner, words left, 0-based address,
// position in the caller's array, buffer, status) when IPSWMD is not 0.
void event(int op, int text, int indx, long long n, long long p, long long a, int lad, int ist) {
  if (gSAFE.IPSWMD == 0) return;
  traceState(text, indx, static_cast<int>(n), static_cast<int>(p), static_cast<int>(a), lad, ist);
  TRAC02(op);
}

void asyncFailureLines(int status, int indu, int b) {
  const int u = gSAFE.IW;
  line(u, "     Error from finish of asyncronous transfer." + iw(status, 12) + iw(indu, 12) + iw(b, 12));
}

}  // namespace

// Ends the write that startWriteBehind began and returns 0 when nothing is parked. The buffer
// rejoins its ring before the length is judged, so after a short write (-11) it is linked again
// and still marked changed, and will be written once more.
int dhs::finishWriteBehind(int INDX) {
  const int b = -ISKR(INDX);
  if (b <= 0) return 0;
  const int indu = INDU(INDX);
  // The word count from the check is kept over the wait, because it decides below whether the
  // whole sector reached the file.
  const int st = ICHK00(indu, indu);
  if (st < 0) return st;
  if (IWAT00(indu) < 0) return -12;
  ISKR(INDX) = 0;
  // The parked buffer goes back in front of its former neighbour.
  const int neighbour = -bufBack(b);
  // The neighbour may have moved within the ring meanwhile; the buffer then simply follows it.
  // Without a neighbour it goes to the oldest end.
  linkBefore(b, neighbour > 0 ? neighbour : INDX);
  if (st >= nwr()) bufOwner(b) = -INDX;
  else return -11;
  return 0;
}

// Starts writing one changed buffer of an MD-file without waiting for the end. Returning 0 also
// covers the cases where nothing is started: another write is under way, or the candidate is
// unchanged, not linked, or the most recent buffer of the ring, which is likely to be used again.
int dhs::startWriteBehind(int INDX) {
  if (INDX > 19 * gSAFE.NMDF || ISKR(INDX) != 0) return 0;
  const int b = entryWord(INDX, 7);
  if (b < gBufferTables.firstBuffer || bufBack(b) == INDX || bufOwner(b) <= 0 || bufBack(b) <= 0 ||
      bufNext(b) <= 0) {
    return 0;
  }
  const int next = bufNext(b);
  unlinkBuffer(b);
  // Negative links mark the buffer as parked outside its ring and remember the neighbour for
  // finishWriteBehind. Until then it can be found through the hashing table but not by walking the
  // ring.
  bufBack(b) = -next;
  bufNext(b) = -next;
  ISKR(INDX) = -b;
  const int indu = INDU(INDX);
  IBEG00(indu);
  const int r = IOUT00(indu, nwr(), bufData(b), bufAddr(b), indu);
  event(7, gBufferTables.opText, INDX, nwr(), bufAddr(b), 0, b, r);
  // ISKR stays set after a failed start, so the buffer remains parked until finishWriteBehind
  // deals with it.
  if (r < 0) {
    asyncFailureLines(r, indu, b);
    fileSizeLine(INDX, bufAddr(b));
    if (r == -7) {
      gSAFE.IERR = -7;
      return -7;
    }
    return -12;
  }
  return 0;
}

// Finds the sector that holds the 0-based word IP, within the next N words. A positive result is
// the buffer of that very sector, now the most recent. A negative one is minus the buffer of the
// first later sector found, with N cut to the words before it. Zero means that none was found and
// leaves N alone. A negative status overrides the result.
int dhs::lookupBuffer(int INDX, int IP, long long& N, int& status) {
  status = 0;
  const int ix = gSAFE.hashTablePosition;
  if (ix < 1 || hashSize() < 1) {
    line(gSAFE.IW, " *** ERROR Hashing table is corrupted. IXHASH:" + iw(ix, 8) + " NWHASH:" +
                       iw(ix < 1 ? 0 : hashSize(), 8));
    walkBack();
    status = -255;
    return 0;
  }
  if (nwr() < 1) {
    line(gSAFE.IW, " *** ERROR NWR is wrong: " + iw(nwr(), 8));
    walkBack();
    status = -255;
    return 0;
  }
  // With NWR 100, IP 250 lies at offset 50 of the sector at 200.
  const int off = IP % nwr();
  const long long S = static_cast<long long>(IP) - off;
  const int h = hashOf(INDX, S);
  const int e = hashEntry(h);
  auto hit = [&](int b) {
    // A parked buffer has negative links, which unlinkBuffer could not follow, so its write is
    // finished first.
    if (ISKR(INDX) == -b) {
      const int st = finishWriteBehind(INDX);
      if (st < 0) {
        status = -std::abs(st);
        return 0;
      }
    }
    unlinkBuffer(b);
    linkMostRecent(b, INDX);
    N = 0;
    return b;
  };
  // The sign of the owner word only tells changed from unchanged, hence the absolute value.
  if (e > 0 && bufAddr(e) == S && std::abs(bufOwner(e)) == INDX) return hit(e);
  bool collision = e < 0;
  if (!collision) {
    // Runs while s lies before IP + N. With NWR 100, IP 250 and N 200 it tries 300 and 400; a
    // buffer at 300 sets N to 50.
    for (long long s = S + nwr(); s - S < N + off; s += nwr()) {
      const int ent = hashEntry(hashOf(INDX, s));
      if (ent == 0) continue;
      if (ent > 0) {
        if (bufAddr(ent) == s && std::abs(bufOwner(ent)) == INDX) {
          N = s - IP;
          return -ent;
        }
        // One buffer maps to this slot and it is a different one, so sector s is not in the pool.
        continue;
      }
      // A negative slot does not say which buffers share it; only the ring of the owner can tell.
      collision = true;
      break;
    }
    if (!collision) return 0;
  }
  // Chain search of the owner's buffers.
  int best = 0;
  long long bestD = 0;
  int steps = 0;
  for (int c = nextOf(INDX); c != INDX && c != 0; c = nextOf(c)) {
    // Buffers lie above the control entries, so a smaller index means a damaged ring.
    if (c < INDX) {
      gSAFE.IERR = -1;
      line(gSAFE.IW, "     ERROR RETURN FROM IBTS02 ERROR FLAG:" + iw(-1, 4));
      line(gSAFE.IW, "     A buffer in front of control packet. INDX:" + iw(INDX, 8) + " LAD:" + iw(c, 12));
      walkBack();
      gSAFE.IPSWMD = 4;
      TRAC02(0);
      return 0;
    }
    // A sound ring cannot have more members than there are buffers; the count stops an endless
    // walk.
    if (++steps > numberOfBuffers()) {
      gSAFE.IERR = -2;
      line(gSAFE.IW, "     Chain of buffers is linked in loop. N:" + iw(steps, 8));
      walkBack();
      return 0;
    }
    const long long d = static_cast<long long>(bufAddr(c)) - IP;
    // d is the distance from IP to the start of the sector. For IP 250 and NWR 100 the sector at
    // 200 gives -50 and contains IP, the one at 300 gives 50 and is a later candidate, and the one
    // at 100 gives -150 and is passed over.
    if (d < N && d + nwr() > 0) {
      if (d < 1) {
        int& ent = hashEntry(h);
        // Only one buffer is left in the slot and c maps to it, so the index can be put back;
        // later lookups of this sector then need no walk.
        if (ent == -1) ent = c;
        else if (ent == 0) {
          walkBack();
          ent = c;
        }
        return hit(c);
      }
      if (best == 0 || d < bestD) {
        best = c;
        bestD = d;
      }
    }
  }
  if (best == 0) return 0;
  N = bestD;
  return -best;
}

// Form of lookupBuffer for callers with an int count. A negative status is returned as the result,
// with N unchanged.
int IBTS02(int INDX, int IP, int& N) {
  long long n = N;
  int status = 0;
  const int r = lookupBuffer(INDX, IP, n, status);
  if (status < 0) return status;
  N = static_cast<int>(std::min<long long>(n, 2147483647));
  return r;
}

namespace {

// The buffer IBGT02 steals when none is free: the least recently used
// among the ends of all chains.
int leastRecentlyUsed() {
  // Each ring is kept in order of use, so comparing the oldest member of every ring is enough.
  // firstBuffer is the starting candidate.
  const BufferTables& t = gBufferTables;
  int b = t.firstBuffer;
  auto consider = [&](int header) {
    const int l = prevOf(header);
    if (l >= t.firstBuffer && bufStamp(l) < bufStamp(b)) b = l;
  };
  for (int f = 1; f <= gSAFE.NMDF; ++f) {
    // Entries with a negative word 4 belong to direct-transfer files, whose chain words do not
    // link buffers.
    if (entryWord(19 * f, 4) >= 0) consider(19 * f);
  }
  if (gSAFE.NCDF > 0) {
    consider(masterEntry());
    for (int ia = 1; ia <= gSAFE.NCDA; ++ia) consider(cdRecord(ia));
  }
  return b;
}

}  // namespace

// Returns a buffer already linked as the most recent of OWNER, or a negative status. Address,
// owner word and hashing table are left to the caller, as newBuffer shows. A positive IBUF names
// the buffer to reclaim; otherwise a free one is taken, or else the least recently used.
int IBGT02(int OWNER, int ADDR, int IBUF) {
  const int ix = gSAFE.hashTablePosition;
  int b = 0;
  if (IBUF > 0) {
    b = IBUF;
  } else if (nextOf(ix) > ix && prevOf(ix) > ix) {
    // This path skips the clearing below, because buffers are cleared when they are handed back to
    // the free ring.
    b = nextOf(ix);
    unlinkBuffer(b);
    if (gSAFE.IPSWMD < -3) {
      line(gSAFE.IW, " IBGT02 FREE BUFFER: I=" + iw(OWNER, 6) + " K=" + iw(bufOwner(b), 6) + " LAD=" + iw(b, 6) +
                         iw(bufNext(b), 6) + iw(bufBack(b), 6));
    }
    linkMostRecent(b, OWNER);
    return b;
  } else {
    b = leastRecentlyUsed();
    if (gSAFE.IPSWMD < -3) {
      line(gSAFE.IW, " IBGT02 STOLEN BUFFER: I=" + iw(OWNER, 6) + " K=" + iw(bufOwner(b), 6) + " LAD=" + iw(b, 6) +
                         iw(bufNext(b), 6) + iw(bufBack(b), 6));
    }
  }
  // Reclaim b.
  int e = std::abs(bufOwner(b));
  // A write under way for the same owner is finished first, which puts the parked buffer back into
  // the ring.
  if (e != 0 && ISKR(e) < 0) {
    const int parked = -ISKR(e);
    const int st = finishWriteBehind(e);
    if (st < 0) {
      line(gSAFE.IW, "     Wrong status from asynchronous IO ");
      line(gSAFE.IW, "     Buffer index" + iw(parked, 8) + " File address" + iw(bufAddr(parked), 12) + " MRC" +
                         iw(MRC(e), 12));
      TRAC02(3);
      walkBack();
      return -std::abs(st);
    }
    // The parked buffer has just been written, so if it is no newer than the chosen one it is
    // taken instead and needs no further write.
    if (bufStamp(parked) <= bufStamp(b)) {
      b = parked;
      e = std::abs(bufOwner(b));
    }
  }
  // A changed buffer is written before it leaves its owner.
  if (bufOwner(b) > 0) {
    // A failed write returns before the buffer is unlinked, so it stays with its old owner and is
    // still marked changed.
    const int indu = INDU(e);
    const int st = IOUT00(indu, nwr(), bufData(b), bufAddr(b), indu);
    if (st >= nwr()) event(2, gBufferTables.opText, e, nwr(), bufAddr(b), 0, b, st);
    if (st < nwr()) {
      line(gSAFE.IW, " *** ERROR FROM IBGT02 *** ERROR WRITING BUFFER TO FILE" + iw(st, 10) + iw(ADDR, 10) +
                         iw(nwr(), 10));
      traceState(3, OWNER, nwr(), bufAddr(b), 0, b, st);
      TRAC02(3);
      gSAFE.IPSWMD = 0;
      walkBack();
      if (st == -7) gSAFE.IERR = -7;
      fileSizeLine(e, bufAddr(b));
      // Any result short of a full sector becomes negative: a write of 100 words returns -100, and
      // 0 returns -1.
      return -std::abs(st == 0 ? -1 : st);
    }
  }
  // Only a buffer with positive links on both sides is a member of a ring.
  if (bufBack(b) > 0 && bufNext(b) > 0) unlinkBuffer(b);
  if (bufOwner(b) != 0) {
    // Comes before the address is cleared, since the slot is computed from it.
    if (!hashRemove(b, e)) {
      const int h = hashOf(e, bufAddr(b));
      line(gSAFE.IW, " IBGT02 Undetected error in hashing table." + iw(hashEntry(h), 6) + iw(b, 6) + iw(h, 6) +
                         iw(hashSize(), 6));
      walkBack();
      HCHK02();
      return -255;
    }
  }
  bufAddr(b) = 0;
  bufOwner(b) = 0;
  bufStamp(b) = 0;
  linkMostRecent(b, OWNER);
  return b;
}

namespace {

bool alignedForDirect(int indx, long long p) {
  const int sw = sectorWord(indx);
  // The file's own sector length counts when it is above 1, otherwise the buffer length.
  const int unit = sw > 1 ? sw : nwr();
  return p % unit == 0;
}

// Reads the sector at S into buffer b, filling words not on file with IZERO.
int readSector(int indx, int b, long long S) {
  const int r = IINP00(INDU(indx), nwr(), bufData(b), static_cast<int>(S), INDU(indx));
  int* d = bufData(b);
  if (r == nwr()) return 0;
  // From IINP00, -3 is taken as no words on file at this address. The -3 that this function
  // returns at its end means a failed read.
  if (r == -3) {
    std::fill(d, d + nwr(), gDhsParameters.IZERO);
    return 0;
  }
  if (r >= 0 && r < nwr()) {
    std::fill(d + r, d + nwr(), gDhsParameters.IZERO);
    return 0;
  }
  return -3;
}

// A fresh buffer for sector S of indx, entered in the hashing table.
int newBuffer(int indx, long long S, int& status) {
  // The status is set only on failure, when 0 is returned. The contents of the new buffer are not
  // defined until the caller fills it.
  const int b = IBGT02(indx, static_cast<int>(S), 0);
  if (b < 0) {
    status = b;
    return 0;
  }
  bufAddr(b) = static_cast<int>(S);
  bufOwner(b) = -indx;
  // Follows the assignment of the address, on which the slot depends.
  hashInsert(b, indx);
  return b;
}

// Whether IBGT02 can now take a buffer for sector s of INDX ahead of the
// reading of the sectors whose buffers are run[0..m-1] without changing what
// they read: it takes none of them and finishes no write-behind, and a
// changed buffer it writes first belongs to another file, or to INDX inside
// the words the file already holds (a write past them would move the end
// that the reads are cut at).
bool takenAheadOfReads(int INDX, long long s, const int* run, int m) {
  const int ix = gSAFE.hashTablePosition;
  // A free buffer costs neither a write nor another sector's place.
  if (nextOf(ix) > ix && prevOf(ix) > ix) return true;
  // The same choice that IBGT02 will make, as nothing changes the rings in between.
  const int b = leastRecentlyUsed();
  const int e = std::abs(bufOwner(b));
  // Taking a buffer of the run itself would lose a sector that has been entered but not yet read.
  if ((e != 0 && ISKR(e) < 0) || std::find(run, run + m, b) != run + m) return false;
  if (bufOwner(b) > 0 && INDU(e) == INDU(INDX)) {
    // The end of sector s is tested, not the address of b. When the sectors to be read lie inside
    // the extent, a write that lengthens the file cannot change what they read.
    const int extent = W(INDU(INDX));
    return e == INDX && extent >= 0 && s + nwr() <= extent;
  }
  return true;
}

// IBRD02's reading of sectors the pool does not hold, from the sector of p
// on, for the words before `end` (where the next sector the pool holds
// starts, or the request ends). Each sector's buffer is taken, entered,
// stamped and traced just as IBRD02's loop does it one sector at a time,
// as long as that loop would go on the same way (no direct transfer) and
// taking the buffer early changes no word read; then the buffers are
// filled with one vectored read. p, a and n move past the words read.
// Returns 0 or the failure status for IBRD02 to report.
int readMissingSectors(int INDX, int* BUF, long long& p, long long& a, long long& n, long long end,
                       bool directAllowed) {
  const int w = nwr();
  const int dirtra = gDhsParameters.DIRTRA;
  const long long S = p - p % w;
  int run[kCioMaxAreas];
  long long to[kCioMaxAreas], from[kCioMaxAreas], words[kCioMaxAreas];
  int m = 0, status = 0;
  while (m < kCioMaxAreas) {
    const long long s = S + static_cast<long long>(m) * w;
    // The first sector needs no tests; the caller has already decided that it must be read through
    // a buffer.
    if (m > 0) {
      if (n <= 0 || s >= end || ISKR(INDX) < 0) break;
      // After a partial first sector the rest may be aligned and long enough for a direct
      // transfer, which is left to IBRD02.
      if (directAllowed && dirtra >= 0 && n >= dirtra && n >= w && alignedForDirect(INDX, p)) break;
      if (!takenAheadOfReads(INDX, s, run, m)) break;
    }
    int st = 0;
    const int b = newBuffer(INDX, s, st);
    if (b == 0) {
      // Sectors entered so far are still read and copied below; the status is returned after that.
      status = st == -7 ? -7 : -6;
      break;
    }
    event(3, 2, INDX, n, s, a, b, 0);
    // Only the first sector can have an offset. With w 100, p 250 and n 300 the pieces are 50,
    // 100, 100 and 50 words.
    const long long off = p - s;
    const long long k = std::min<long long>(w - off, n);
    stampBuffer(b);
    event(1, 2, INDX, n, p, a, b, 0);
    run[m] = b;
    to[m] = a;
    from[m] = off;
    words[m] = k;
    ++m;
    p += k;
    a += k;
    n -= k;
  }
  int filled = 0;
  // Stays negative for a single sector or when the vectored read fails; the sectors are then read
  // one by one.
  int got = -1;
  if (m > 1) {
    int* areas[kCioMaxAreas];
    for (int j = 0; j < m; ++j) areas[j] = bufData(run[j]);
    got = inputSectors(INDU(INDX), m * w, w, areas, static_cast<int>(S));
  }
  if (got >= 0) {
    // Words not on file read as IZERO.
    for (int j = 0; j < m; ++j) {
      // Words of sector j that were on file. With got 250 and w 100 the sectors hold 100, 100, 50
      // and 0 of them.
      const long long on = std::clamp<long long>(got - static_cast<long long>(j) * w, 0, w);
      std::fill(bufData(run[j]) + on, bufData(run[j]) + w, gDhsParameters.IZERO);
    }
    filled = m;
  } else {
    while (filled < m && readSector(INDX, run[filled], S + static_cast<long long>(filled) * w) == 0) ++filled;
  }
  for (int j = 0; j < filled; ++j) {
    std::memcpy(BUF + to[j], bufData(run[j]) + from[j], static_cast<size_t>(words[j]) * 4);
  }
  if (filled == m) return status;
  // The sectors after the one that failed were never read: their buffers
  // go back to the free ones.
  for (int j = filled + 1; j < m; ++j) {
    const int c = run[j];
    // Table first, then ring, then the words of the buffer: the slot depends on the address
    // cleared last.
    hashRemove(c, INDX);
    unlinkBuffer(c);
    linkBefore(c, gSAFE.hashTablePosition);
    bufAddr(c) = 0;
    bufOwner(c) = 0;
    bufStamp(c) = 0;
  }
  return -3;
}

// The transfer trace prints nothing for a read at this level.
bool traceQuiet() { return std::max(std::abs(gSAFE.IPSWCD), std::abs(gSAFE.IPSWMD)) < 3; }

}  // namespace

// Reads NW words from the 1-based position IP and moves IP past them. Each pass of the loop looks
// up the sector of p and then copies from a buffer, finishes a write-behind, reads directly or
// loads missing sectors. Passes that move no data end in a new lookup. Returns NW or a negative
// status.
int IBRD02(int INDX, int NW, int* BUF, int& IP) {
  long long p = static_cast<long long>(IP) - 1;
  long long n = NW;
  long long a = 0;
  if (p + n > static_cast<long long>(MRC(INDX)) + 1) return transferFailure(true, -20, INDX, NW, IP);
  if (n < 0) return transferFailure(true, -4, INDX, NW, IP);
  event(0, 2, INDX, n, p, a, 0, 0);
  // Turned off when a direct read meets -3; the sector path then takes over, which fills words not
  // on file with IZERO.
  bool directAllowed = true;
  while (n > 0) {
    // After a miss N counts the words up to the next sector in the pool, or still equals n when
    // there is none. Hence p + N is the end handed to readMissingSectors.
    long long N = n;
    int st = 0;
    const int r = lookupBuffer(INDX, static_cast<int>(p), N, st);
    if (st < 0) return transferFailure(true, st, INDX, NW, IP);
    if (r > 0) {
      const int off = static_cast<int>(p % nwr());
      const long long k = std::min<long long>(nwr() - off, n);
      std::memcpy(BUF + a, bufData(r) + off, static_cast<size_t>(k) * 4);
      stampBuffer(r);
      event(1, 2, INDX, n, p, a, r, 0);
      p += k;
      a += k;
      n -= k;
      continue;
    }
    // The parked buffer is not in the ring, so a lookup by way of a collision slot can miss it.
    // Once it is back the lookup is repeated; this also settles the file before it is read.
    if (ISKR(INDX) < 0) {
      if (finishWriteBehind(INDX) < 0) return transferFailure(true, -11, INDX, NW, IP);
      continue;
    }
    const int dirtra = gDhsParameters.DIRTRA;
    if (directAllowed && dirtra >= 0 && n >= dirtra && n >= nwr() && alignedForDirect(INDX, p)) {
      // Whole sectors only: with NWR 512 and n 1300, 1024 words go directly and 276 are left for
      // later passes.
      const long long m = n - n % nwr();
      event(5, 2, INDX, n, p, a, 0, 0);
      long long done = 0;
      bool abandoned = false;
      while (done < m) {
        const long long ask = std::min<long long>(m - done, (kCioMaxWords / nwr()) * nwr());
        const int got = IINP00(INDU(INDX), static_cast<int>(ask), BUF + a + done, static_cast<int>(p + done),
                               INDU(INDX));
        if (got == -3) {
          abandoned = true;
          break;
        }
        if (got < 1) return transferFailure(true, got == -7 ? -7 : -1, INDX, NW, IP);
        done += got;
      }
      // p, a and n have not moved yet, so the whole range is read again through buffers.
      if (abandoned) {
        directAllowed = false;
        continue;
      }
      // Changed buffers inside the range hold newer data than the file.
      long long q = p, rem = m;
      while (rem > 0) {
        long long NN = rem;
        const int c = lookupBuffer(INDX, static_cast<int>(q), NN, st);
        if (st < 0) return transferFailure(true, st, INDX, NW, IP);
        if (c > 0) {
          if (bufOwner(c) > 0) std::memcpy(BUF + a + (q - p), bufData(c), static_cast<size_t>(nwr()) * 4);
          else if (bufOwner(c) == 0) return transferFailure(true, -7, INDX, NW, IP);
          q += nwr();
          rem -= nwr();
        } else if (c < 0) {
          // The next buffer lies NN words further on; the sectors before it are not in the pool
          // and the words from the file stand.
          q += NN;
          rem -= NN;
        } else {
          break;
        }
      }
      p += m;
      a += m;
      n -= m;
      continue;
    }
    if (gVectoredSectorReads && traceQuiet()) {
      const int f = readMissingSectors(INDX, BUF, p, a, n, p + N, directAllowed);
      if (f < 0) return transferFailure(true, f, INDX, NW, IP);
      continue;
    }
    // Nothing is copied here: the next pass finds the sector in the pool and copies from it.
    const long long S = p - p % nwr();
    const int b = newBuffer(INDX, S, st);
    if (b == 0) return transferFailure(true, st == -7 ? -7 : -6, INDX, NW, IP);
    if (readSector(INDX, b, S) < 0) return transferFailure(true, -3, INDX, NW, IP);
    event(3, 2, INDX, n, S, a, b, 0);
  }
  IP = static_cast<int>(p + 1);
  if (gDhsParameters.LASY) {
    const int st = startWriteBehind(INDX);
    if (st < 0) return transferFailure(true, st, INDX, NW, IP);
  }
  return NW;
}

// Writes NW words at the 1-based position IP and moves IP past them. Short or unaligned pieces go
// into buffers marked changed and reach the file later, through IBGT02 or a write-behind; long
// aligned runs go straight to the file. The function returns NW or a negative status.
int IBWT02(int INDX, int NW, const int* BUF, int& IP) {
  long long p = static_cast<long long>(IP) - 1;
  long long n = NW;
  long long a = 0;
  if (n < 0) return transferFailure(false, -4, INDX, NW, IP);
  event(0, 1, INDX, n, p, a, 0, 0);
  while (n > 0) {
    const int off = static_cast<int>(p % nwr());
    const long long S = p - off;
    // The lookup starts at the sector, so the offset is added to keep the same end of the request.
    long long N = n + off;
    int st = 0;
    const int r = lookupBuffer(INDX, static_cast<int>(S), N, st);
    if (st < 0) return transferFailure(false, st, INDX, NW, IP);
    if (r > 0) {
      bufOwner(r) = INDX;
      const long long k = std::min<long long>(nwr() - off, n);
      std::memcpy(bufData(r) + off, BUF + a, static_cast<size_t>(k) * 4);
      stampBuffer(r);
      event(1, 1, INDX, n, p, a, r, 0);
      p += k;
      a += k;
      n -= k;
      if (p > MRC(INDX)) MRC(INDX) = static_cast<int>(p);
      continue;
    }
    if (ISKR(INDX) < 0) {
      const int f = finishWriteBehind(INDX);
      if (f < 0) return transferFailure(false, f == -7 ? -7 : -11, INDX, NW, IP);
      continue;
    }
    if (MRC(INDX) < 0) return transferFailure(false, -9, INDX, NW, IP);
    // The end of the file rounded up to whole sectors: with NWR 512, MRC 1000 and 1024 both give
    // 1024 and 1025 gives 1536. Zero is set apart because (0 - 1) / 512 truncates to 0 and would
    // give 512.
    const long long E = MRC(INDX) == 0 ? 0 : static_cast<long long>(nwr()) * ((MRC(INDX) - 1) / nwr() + 1);
    const int dirtra = gDhsParameters.DIRTRA;
    // With LZERO set, a run that starts beyond E takes the buffer path first, so that the gap is
    // filled.
    if ((!gDhsParameters.LZERO || S <= E) && n >= dirtra && n >= nwr() && alignedForDirect(INDX, p)) {
      const long long m = n - n % nwr();
      // Pool copies of the later sectors of the range are dropped unwritten.
      for (long long s = S + nwr(); s < S + m; s += nwr()) {
        // A count of 1 confines the lookup to this sector. Sector S is left out of the loop
        // because the lookup above has just missed it.
        long long one = 1;
        const int c = lookupBuffer(INDX, static_cast<int>(s), one, st);
        if (st < 0) return transferFailure(false, st, INDX, NW, IP);
        if (c <= 0) continue;
        if (!hashRemove(c, INDX)) {
          line(gSAFE.IW, "     Undetected error in hashing table." + iw(c, 8) + iw(INDX, 8) + iw(bufAddr(c), 8) +
                             iw(hashSize(), 8));
          return transferFailure(false, -255, INDX, NW, IP);
        }
        unlinkBuffer(c);
        linkBefore(c, gSAFE.hashTablePosition);
        bufAddr(c) = 0;
        bufOwner(c) = 0;
        bufStamp(c) = 0;
      }
      event(5, 1, INDX, n, p, a, 0, 0);
      long long done = 0;
      while (done < m) {
        const long long ask = std::min<long long>(m - done, (kCioMaxWords / nwr()) * nwr());
        const int w = IOUT00(INDU(INDX), static_cast<int>(ask), const_cast<int*>(BUF + a + done),
                             static_cast<int>(p + done), INDU(INDX));
        if (w < 1) {
          if (w == -7) {
            line(gSAFE.IW, "     Unable to extend file. IST=" + iw(w, 12) + "INDF=" + iw(INDU(INDX), 12) + "MRC=" +
                               iw(MRC(INDX), 12) + " KMAX=" + iw(entryWord(INDX, 5), 12));
            fileSizeLine(INDX, p + done);
            return transferFailure(false, -7, INDX, NW, IP);
          }
          line(gSAFE.IW, "     Error from direct transfer. IST=" + iw(w, 12) + "INDF=" + iw(INDU(INDX), 12) +
                             "IP=" + iw(p + done, 12) + "NO=" + iw(ask, 12));
          return transferFailure(false, -1, INDX, NW, IP);
        }
        done += w;
      }
      p += m;
      a += m;
      n -= m;
      if (p > MRC(INDX)) MRC(INDX) = static_cast<int>(p);
      continue;
    }
    const int b = newBuffer(INDX, S, st);
    if (b == 0) return transferFailure(false, st == -7 ? -7 : -6, INDX, NW, IP);
    // Sectors between the old end and S would otherwise never have been written.
    const bool gap = gDhsParameters.LZERO && S > E;
    if (S < E) {
      // A sector that the request covers completely is not read first, as each of its words is
      // replaced.
      if (off > 0 || n < nwr()) {
        if (readSector(INDX, b, S) < 0) return transferFailure(false, -3, INDX, NW, IP);
      }
    } else if (off > 0 || n < nwr() || gap) {
      // A sector beyond the end starts as IZERO words, unless the words
      // written next cover it whole (the gap sectors are written from it).
      std::fill(bufData(b), bufData(b) + nwr(), gDhsParameters.IZERO);
    }
    // Marked changed although the caller's words are not in it yet; the next pass finds the buffer
    // and copies them.
    bufOwner(b) = INDX;
    if (gap) {
      // No unwritten sectors below S: the gap is written with IZERO sectors.
      for (long long g = E; g < S; g += nwr()) {
        int w = 0;
        // A short write is tried up to three times; a negative status ends the attempts at once.
        for (int attempt = 0; attempt < 3; ++attempt) {
          w = IOUT00(INDU(INDX), nwr(), bufData(b), static_cast<int>(g), INDU(INDX));
          if (w == nwr() || w < 0) break;
        }
        if (w != nwr()) {
          if (w == -7) {
            line(gSAFE.IW, "     Unable to extend file. IST=" + iw(w, 12) + "INDF=" + iw(INDU(INDX), 12) + "MRC=" +
                               iw(MRC(INDX), 12) + " KMAX=" + iw(entryWord(INDX, 5), 12));
            fileSizeLine(INDX, g);
            return transferFailure(false, -7, INDX, NW, IP);
          }
          line(gSAFE.IW, "     Error clearing a block on file. IST=" + iw(w, 12) + "INDF=" + iw(INDU(INDX), 12) +
                             "L=" + iw(g, 12) + "NWR=" + iw(nwr(), 12));
          return transferFailure(false, -2, INDX, NW, IP);
        }
        event(4, 1, INDX, n, g, a, b, w);
      }
    }
  }
  IP = static_cast<int>(p + 1);
  if (gDhsParameters.LASY) {
    const int st = startWriteBehind(INDX);
    if (st < 0) return transferFailure(false, st, INDX, NW, IP);
  }
  return NW;
}

// Prints the operation last stored by traceState. Errors, with code 3 in both OP and the text, are
// printed at any trace level, other operations from level 3 on.
void TRAC02(int OP) {
  BufferTables& t = gBufferTables;
  const SAFE& s = gSAFE;
  const bool error = OP == 3 && t.opText == 3;
  const int level = std::max(std::abs(s.IPSWCD), std::abs(s.IPSWMD));
  if (!error && level < 3) return;
  static const char* const texts[] = {"    ", "IBWT", "IBRD", "IERR", "MAWT", "MARD", "FLSH"};
  const int u = s.IW;
  if (t.traceRows % 25 == 0) {
    line(u, " TEXT OP UNIT INDX    N      IP   IA    LAD     IST       MRC     L       IRD    ISKR    IBUF NBUF"
            "   IACCL LADASY");
  }
  ++t.traceRows;
  const int indx = t.opINDX;
  const bool valid = indx > 0 && indx >= 9;
  const int text = t.opText >= 0 && t.opText <= 6 ? t.opText : 0;
  line(u, " " + std::string(texts[text]) + iw(OP, 3) + iw(valid ? entryWord(indx, 6) : 0, 5) + iw(indx, 5) +
              iw(t.opN, 5) + iw(t.opIP, 8) + iw(t.opIA, 5) + iw(t.opLAD, 7) + iw(t.opIST, 8) +
              iw(valid ? entryWord(indx, 9) : 0, 10) + iw(valid ? entryWord(indx, 7) : 0, 6) +
              iw(valid ? entryWord(indx, 8) : 0, 10) + iw(valid ? entryWord(indx, 2) : 0, 8));
  // The chain words of a direct-transfer file link its transfer control
  // blocks, not buffers.
  const bool directFile = valid && indx % 19 == 0 && indx <= 19 * s.NMDF && entryWord(indx, 4) < 0;
  // From level 4, or on an error, the owner's buffers are listed too. The walk ends at the header,
  // which lies below firstBuffer, and the step count stops it in a damaged ring.
  if ((error || level > 3) && valid && !directFile) {
    int steps = 0;
    for (int c = nextOf(indx); c >= t.firstBuffer && steps <= numberOfBuffers(); c = nextOf(c), ++steps) {
      std::string row = std::string(61, ' ') + iw(c, 8) + iw(bufBack(c), 8) + iw(bufNext(c), 8) + iw(bufAddr(c), 5) +
                        iw(bufOwner(c), 8) + iw(bufStamp(c), 8);
      if (std::abs(bufOwner(c)) == cdFileEntry() && s.NCDF > 0) {
        for (int k = 0; k < 3; ++k) row += iw(bufData(c)[k], 8);
      }
      line(u, row);
    }
  }
}

// Checks the hashing table in both directions: first that each named buffer belongs in its slot,
// then that buffers in the rings are known to their slots. Mismatches of the first kind are only
// printed; one of the second kind sets IERR and ends the check. It also changes state, since it
// finishes write-behinds and restores slots.
void HCHK02() {
  const SAFE& s = gSAFE;
  const int u = s.IW;
  if (s.IPSWMD > 2) {
    blankLines(u, 1);
    line(u, "     ENTERING HCHK02 : IFILE=" + iw(1, 5));
  }
  const int P = hashSize();
  int active = 0, previous = 0, collisions = 0, unused = 0;
  for (int h = 0; h < P; ++h) {
    const int e = hashEntry(h);
    if (e > 0) {
      ++active;
      const int ic = hashOf(std::abs(bufOwner(e)), bufAddr(e));
      if (ic != h) {
        line(u, " ERROR  HCHK02 Hash table entry is wrong.");
        line(u, "        IC =" + iw(ic, 6) + " is not equal to  IH =" + iw(h, 6));
        line(u, "        LAD=" + iw(e, 8) + " NRBUF=" + iw(bufOwner(e), 8) + " IBUF=" + iw(bufAddr(e), 12));
      }
    } else if (e == -1) {
      ++previous;
    } else if (e < -1) {
      // A slot of -3 stands for three buffers, so subtracting it adds 3 to the count.
      collisions -= e;
    } else {
      ++unused;
    }
  }
  line(u, "     Hashing table size" + iw(P, 6));
  line(u, "     Active entries    " + iw(active, 6));
  line(u, "     Previous collision" + iw(previous, 6));
  line(u, "     Collision entries " + iw(collisions, 6));
  line(u, "     Unused entries    " + iw(unused, 6));
  line(u, "     Free Buffers      " + iw(s.numberOfBuffers - collisions - previous - active, 6));
  if (active + collisions + previous > s.numberOfBuffers) line(u, " ERROR  HCHK02 Number of Entries exceed Buffers.");

  auto failure = [&](int code, int lastMrc) {
    gSAFE.IERR = code;
    blankLines(u, 3);
    line(u, " *** ERROR RETURN FROM HCHK02 ***");
    blankLines(u, 1);
    line(u, "     ERROR FLAG =" + iw(code, 3));
    if (gSAFE.IPSWMD > 0) {
      blankLines(u, 1);
      line(u, "     LEAVING HCHK02 : NW=" + iw(lastMrc, 8));
    }
  };
  std::vector<int> owners;
  for (int f = 1; f <= s.NMDF; ++f) owners.push_back(19 * f);
  if (s.NCDF > 0) owners.push_back(masterEntry());
  for (const int owner : owners) {
    if ((entryWord(owner, 9) == 0 && entryWord(owner, 5) == 0) || entryWord(owner, 4) < 0) continue;
    // A parked buffer is missing from the ring and would escape the check.
    if (ISKR(owner) < 0) {
      const int st = finishWriteBehind(owner);
      if (st < 0) {
        line(u, " *** Error from finish of asyncronous transfer. IST:" + iw(st, 6));
        return failure(-211, entryWord(owner, 9));
      }
    }
    int steps = 0;
    for (int c = nextOf(owner); c != owner && c >= gBufferTables.firstBuffer; c = nextOf(c)) {
      if (++steps > s.numberOfBuffers) {
        line(u, "     CHAIN OF BUFFERS IS LINKED IN LOOP. N:" + iw(steps, 8));
        return failure(-204, entryWord(owner, 9));
      }
      const int h = hashOf(owner, bufAddr(c));
      int& e = hashEntry(h);
      // A slot below -1 is shared and cannot name one buffer, so it is accepted as it is.
      if (e == c || e < -1) continue;
      // One unnamed buffer is left in the slot and c maps there, so its index is restored as in
      // lookupBuffer.
      if (e == -1) {
        e = c;
        continue;
      }
      line(u, " HCHK02 Undetected error in hashing table.");
      line(u, "        Hash value        " + iw(h, 8));
      line(u, "        Hash table index  " + iw(s.hashTablePosition, 8));
      line(u, "        Hash table entry L" + iw(e, 8));
      line(u, "        Buffer index   LAD" + iw(c, 8));
      line(u, "        NRBUF             " + iw(bufOwner(c), 8));
      line(u, "        Record Address" + iw(bufAddr(c), 12));
      traceState(3, owner, 0, bufAddr(c), 0, c, -255);
      TRAC02(3);
      line(u, "     Hashing table");
      for (int k = 0; k < P; k += 10) {
        std::string row = "     ";
        for (int j = k; j < std::min(P, k + 10); ++j) row += iw(hashEntry(j), 10);
        line(u, row);
      }
      walkBack();
      return failure(-255, entryWord(owner, 9));
    }
  }
}
