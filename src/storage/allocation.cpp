// Area allocation on MD-files: the allocation account of each file (a
// ten-word record and a chain of free-list pages in CD-array 10), the
// allocation and release routines, and the account's creation at opening.
#include <algorithm>
#include <climits>
#include <vector>

#include "storage/storage_internal.h"

using namespace dhs;

namespace {

// Account words 1..10 of MD-file F (a[0] = status ... a[9]).
struct Account {
  // Areas are half-open word ranges: the slot runs from IPSL1 up to but not including IPSL2, and
  // the untouched end of the file from IPL1 up to IPL2. IPLU is the lowest word an allocation may
  // start at, and IPRFI is the first free-list page in CD-array 10, or 0 when there is none. An
  // IPSL1 below 1 means that there is no slot.
  int a[10] = {};
  int& status() { return a[0]; }
  int& IPSL1() { return a[2]; }
  int& IPSL2() { return a[3]; }
  int& IPL1() { return a[4]; }
  int& IPL2() { return a[5]; }
  int& IPLU() { return a[6]; }
  int& IPRFI() { return a[7]; }
};

void readAccount(int F, Account& acc) {
  // The first ten elements are the header written by ALOP03, so file 3, for example, has its
  // record in elements 31 to 40. NCDR01 advances the position it is given, hence the local copy.
  int ip = 10 * F + 1;
  NCDR01(10, ip, 10, acc.a);
}

void writeAccount(int F, const Account& acc) {
  int ip = 10 * F + 1;
  NCDW01(10, ip, 10, acc.a);
}

int element(int pos) { return ICDR00(10, pos); }
void setElement(int pos, int v) {
  int ip = pos;
  SCDW00(10, ip, v);
}
// Element 2 of the header holds NWR - 3, the length of a CD block, so one free-list page fills one
// block.
int pageLength() { return ICDR00(10, 2); }

// Empties entry k of the page at B and shrinks the page's count past
// trailing entries whose word (start or end, as the caller says) is empty.
void removeEntry(int B, int k, bool byEnd) {
  // A page holds the position of the next page in its first word, the entry count in its second,
  // and then pairs of start and end. Entry k therefore lies at B + 2k and B + 2k + 1.
  setElement(B + 2 * k, 0);
  setElement(B + 2 * k + 1, 0);
  int c = element(B + 1);
  // An entry in the middle stays behind as a zeroed hole that FREE03 can fill later. Removing the
  // last entry also drops the holes before it: with entries 2 and 3 of 4 empty, removing entry 4
  // sets the count to 1.
  if (k != c) return;
  --c;
  while (c > 0) {
    const int w = element(B + 2 * c + (byEnd ? 1 : 0));
    if (byEnd ? w != 0 : w > 0) break;
    --c;
  }
  setElement(B + 1, c);
}

}  // namespace

// Refills the slot with the free-list entry that has the highest start, or clears it when the list
// is empty. This keeps the listed areas below the slot, an order that tryFile and release rely on
// when they decide where to look.
void SLOT03(int IFILE) {
  Account acc;
  readAccount(IFILE, acc);
  int bestPage = 0, bestK = 0, bestS = 0, bestE = 0;
  // The guard ends the walk on a chain that loops back on itself. A failed read ends it too,
  // because element then returns 0.
  int guard = 0;
  for (int B = acc.IPRFI(); B > 0 && guard < 100000; B = element(B), ++guard) {
    const int c = element(B + 1);
    for (int k = 1; k <= c; ++k) {
      const int s = element(B + 2 * k);
      if (s > bestS) {
        bestS = s;
        bestE = element(B + 2 * k + 1);
        bestPage = B;
        bestK = k;
      }
    }
  }
  if (bestPage > 0) {
    acc.IPSL1() = bestS;
    acc.IPSL2() = bestE;
    removeEntry(bestPage, bestK, false);
  } else {
    acc.IPSL1() = 0;
    acc.IPSL2() = 0;
  }
  writeAccount(IFILE, acc);
}

// Puts a range back into the account without merging it with its neighbours; release has
// walkFreeList do that beforehand. An empty slot takes the range. Otherwise the pages are walked
// in order, the first one with a hole or room at its end gets it, and a new page is chained on
// when all are full.
void FREE03(int IFILE, int START, int END) {
  Account acc;
  readAccount(IFILE, acc);
  if (acc.IPSL1() < 1) {
    acc.IPSL1() = START;
    acc.IPSL2() = END;
    writeAccount(IFILE, acc);
    return;
  }
  const int L = pageLength();
  int last = 0;
  int guard = 0;
  for (int B = acc.IPRFI(); B > 0 && guard < 100000; B = element(B), ++guard) {
    last = B;
    const int c = element(B + 1);
    for (int k = 1; k <= c; ++k) {
      if (element(B + 2 * k) < 1) {
        setElement(B + 2 * k, START);
        setElement(B + 2 * k + 1, END);
        return;
      }
    }
    // Entry c + 1 ends at offset 2c + 3, which must stay inside the page. With L = 125, a count of
    // 60 gives 123 and fits, while 61 gives 125 and does not, so such a page holds 61 entries.
    if (2 * c + 3 < L) {
      setElement(B + 1, c + 1);
      setElement(B + 2 * (c + 1), START);
      setElement(B + 2 * (c + 1) + 1, END);
      return;
    }
  }
  // Every page is full: a new page at the end of CD-array 10.
  const int page = IACD03(10, L);
  if (gSAFE.IERR < 0 || page < 1) return;
  // The new page is hooked onto the last one, or becomes the first page in the account, which then
  // has to be written back.
  if (last > 0) setElement(last, page);
  else {
    acc.IPRFI() = page;
    writeAccount(IFILE, acc);
  }
  // IACD03 reserves elements without writing them, and ICDR00 refuses elements beyond the highest
  // one written. The fill makes the page readable and leaves its next-page word 0, which ends the
  // chain.
  int ip = page;
  CDAC01(10, ip, L, 0);
  setElement(page + 1, 1);
  setElement(page + 2, START);
  setElement(page + 3, END);
}

void DUMP03(int IFILE) {
  SAFE& s = gSAFE;
  const int u = s.IW;
  blankLines(u, 1);
  line(u, " Dump of allocation account of file" + iw(IFILE, 3));
  // With a negative flag the CD-array reads return no data, so callers that want a dump after an
  // error set the flag to 0 around the call.
  if (s.IERR < 0) {
    blankLines(u, 1);
    line(u, "     Dump is prohibited by the error flag");
    return;
  }
  Account acc;
  readAccount(IFILE, acc);
  if (acc.status() < 1) {
    blankLines(u, 1);
    line(u, "     This is a Non-Allocation file");
    return;
  }
  line(u, "     Main parameters: ISAV=" + iw(acc.a[1], 6) + " IPSL1=" + iw(acc.IPSL1(), 15) + " IPSL2=" +
              iw(acc.IPSL2(), 15));
  line(u, std::string(33, ' ') + " IPL1 =" + iw(acc.IPL1(), 15) + " IPL2 =" + iw(acc.IPL2(), 15));
  line(u, std::string(21, ' ') + " IPLU=" + iw(acc.IPLU(), 6) + " IPRFI=" + iw(acc.IPRFI(), 12));
  blankLines(u, 1);
  line(u, "     Internal free areas:   START      LENGTH    DISTANCE");
  long long total = 0;
  if (acc.IPSL2() - acc.IPSL1() > 0 || acc.IPSL1() > 0) {
    line(u, std::string(21, ' ') + iw(acc.IPSL1(), 12) + iw(acc.IPSL2() - acc.IPSL1(), 12));
    total += acc.IPSL2() - acc.IPSL1();
  }
  bool anyPage = false;
  int listed = 0, empty = 0, previousEnd = -1;
  int guard = 0;
  for (int B = acc.IPRFI(); B > 0 && guard < 100000; B = element(B), ++guard) {
    const int c = element(B + 1);
    if (c >= 1) anyPage = true;
    for (int k = 1; k <= c; ++k) {
      const int st = element(B + 2 * k), en = element(B + 2 * k + 1);
      // Holes are zeroed and so have length 0; they are counted but not listed. The total still
      // includes areas past the 999th, which get no line of their own unless IPSWAL is above 2.
      if (en - st < 1) {
        ++empty;
      } else {
        total += en - st;
        if (listed < 999 || s.IPSWAL > 2) {
          line(u, std::string(21, ' ') + iw(st, 12) + iw(en - st, 12) + iw(previousEnd < 0 ? 0 : st - previousEnd, 12));
        }
        ++listed;
      }
      previousEnd = en;
    }
  }
  if (!anyPage) {
    line(u, std::string(26, ' ') + "None");
  } else {
    blankLines(u, 1);
    line(u, "     Internal free areas total length:" + iw(total, 10) + "   Number of empty entries" + iw(empty, 6));
  }
}

namespace {

enum class Units { Reals, Words, Integers };

struct Names {
  const char* name;
  Units units;
};

const Names kD{"IAMD03", Units::Reals}, kS{"IAMS03", Units::Words}, kI{"IAMI03", Units::Integers};
const Names kRD{"REMD03", Units::Reals}, kRS{"REMS03", Units::Words}, kRI{"REMI03", Units::Integers};

// One flag per kind of unit, so allocate prints its small-space warning once for each kind until
// resetAllocationWarnings clears the flags.
int warningFlags[3] = {0, 0, 0};

int unitsOf(const Names& r) { return r.units == Units::Reals ? 0 : (r.units == Units::Words ? 1 : 2); }

// The request size in words rounded up to the rounding unit, or -1 when it
// cannot lie below any limit.
long long requestWords(long long nw, int q, int unit) {
  const long long words = nw * q;
  // With nw = 100, q = 2 and unit = 64 the request is 200 words, (200 + 63) / 64 gives 4 units,
  // and 256 words are taken. Release rounds the same way, so the same NW gives back the same
  // range.
  const long long rounded = (words + unit - 1) / unit * unit;
  return rounded > INT_MAX ? -1 : rounded;
}

// Steps 4.1 to 4.6 on file F: the word pointer of the area, or 0 when F
// cannot be used. onlyEnd: only the end of the used space is tried.
long long tryFile(int F, long long nwa, bool eightyPercent, bool onlyEnd, int& lastLimit, int& lastIPL1,
                  int& lastStatus) {
  Account acc;
  readAccount(F, acc);
  // Filled in before any refusal, because allocate chooses its error code and its report from the
  // last file tried.
  lastStatus = acc.status();
  lastLimit = acc.IPL2();
  lastIPL1 = acc.IPL1();
  if (gSAFE.IERR < 0) return 0;
  if (acc.status() <= 0 || acc.status() == 3) return 0;
  if (gSAFE.IPSWAL > 3) DUMP03(F);
  const long long low = acc.IPLU();
  // The reduced limit divides first, so an IPL2 of 1005 gives 100 * 8 = 800. It restrains growth
  // at the end of the used space; the slot and the free list are used whatever the limit.
  const long long lim = eightyPercent ? static_cast<long long>(acc.IPL2() / 10) * 8 : acc.IPL2();
  lastLimit = static_cast<int>(lim);
  long long area = 0;
  bool atEnd = onlyEnd;
  if (!onlyEnd) {
    if (static_cast<long long>(acc.IPSL2()) - nwa >= acc.IPSL1()) {
      // The area comes from the bottom of the slot if that lies at or above the lower bound,
      // otherwise from the top. With slot 100 to 200, bound 150 and 40 words, the area starts at
      // 160 and the slot shrinks to 100 to 160.
      if (acc.IPSL1() >= low) {
        area = acc.IPSL1();
        acc.IPSL1() += static_cast<int>(nwa);
      } else if (acc.IPSL2() - nwa >= low) {
        acc.IPSL2() -= static_cast<int>(nwa);
        area = acc.IPSL2();
      } else {
        atEnd = true;
      }
      if (area > 0) {
        writeAccount(F, acc);
        // SLOT03 reads the account afresh, so the used-up slot must be written before it is called
        // to fetch a new one.
        if (acc.IPSL2() - acc.IPSL1() <= 0) SLOT03(F);
        return area;
      }
    } else if (acc.IPSL1() > low) {
      int guard = 0;
      for (int B = acc.IPRFI(); B > 0 && guard < 100000; B = element(B), ++guard) {
        const int c = element(B + 1);
        for (int k = 1; k <= c; ++k) {
          long long s = element(B + 2 * k), e = element(B + 2 * k + 1);
          // First fit: the first entry with enough words above the lower bound is cut, at its
          // bottom or its top like the slot.
          if (e - nwa < s) continue;
          if (s >= low) {
            area = s;
            s += nwa;
          } else if (e - nwa >= low) {
            e -= nwa;
            area = e;
          } else {
            continue;
          }
          // An entry that is used up becomes a hole or leaves the page. The account record itself
          // has not changed here and needs no write.
          if (e - s <= 0) {
            removeEntry(B, k, true);
          } else {
            setElement(B + 2 * k, static_cast<int>(s));
            setElement(B + 2 * k + 1, static_cast<int>(e));
          }
          return area;
        }
      }
      // A failed read also ends the walk early, and the end of the file must not be used on the
      // strength of an incomplete search.
      if (gSAFE.IERR != 0) return 0;
      atEnd = true;
    } else {
      atEnd = true;
    }
  }
  if (atEnd && acc.IPL1() + nwa <= lim) {
    if (acc.IPL1() >= low) {
      area = acc.IPL1();
      acc.IPL1() += static_cast<int>(nwa);
      writeAccount(F, acc);
      return area;
    }
    if (lim - nwa >= low) {
      // Gap rule: the unused words below the lower bound become the slot.
      if (acc.IPSL1() > 0) {
        // The gap lies above the old slot, so it becomes the new slot and the old one goes to the
        // list. FREE03 may have added the first page, so the account is read again, or the write
        // below would lose IPRFI. With IPL1 = 1000, bound 2000 and 500 words, the slot becomes
        // 1000 to 2000, the area 2000 and IPL1 2500.
        FREE03(F, acc.IPSL1(), acc.IPSL2());
        readAccount(F, acc);
      }
      acc.IPSL1() = acc.IPL1();
      acc.IPSL2() = static_cast<int>(low);
      area = low;
      acc.IPL1() = static_cast<int>(low + nwa);
      writeAccount(F, acc);
      return area;
    }
  }
  return 0;
}

// A positive IFILE means that file alone, with its full limit. A negative one starts at that file
// with the 80 percent limit, moves on to later files of the same kind, and at last tries the end
// of the first file with its full limit. IFILE returns the file used, and the result is a pointer
// counted in the caller's units.
int allocate(const Names& r, int& IFILE, int NW) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return 0;
  if (s.IERR > 0) s.IERR = 0;
  const int u = s.IW;
  const std::string name = r.name;
  if (s.IPSWAL > 2) {
    blankLines(u, 1);
    line(u, "     ENTERING " + name + " : IFILE=" + iw(IFILE, 5) + " NW=" + iw(NW, 8));
  }
  const int callerFile = IFILE;
  int F = std::abs(IFILE);
  auto errorLines = [&](int code) {
    blankLines(u, 2);
    line(u, " *** ERROR RETURN FROM " + name + " ***");
    line(u, "     ERROR FLAG =" + iw(code, 3) + "  IFILE=" + iw(callerFile, 5) + "  NW=" + iw(NW, 8));
  };
  auto dump = [&](int f) {
    line(u, "     Dump of allocation account of file" + iw(f, 5) + " is attempted");
    // DUMP03 refuses to run under a negative flag, so the flag is set aside for the dump and then
    // restored.
    const int keep = s.IERR;
    s.IERR = 0;
    DUMP03(f);
    s.IERR = keep;
  };
  if (IFILE == 0 || F > s.NMDF || NW < 1) {
    s.IERR = -2;
    IFILE = F;
    errorLines(-2);
    return 0;
  }
  const bool reals = r.units == Units::Reals;
  // The size depends on the file, since both the words per real and the rounding unit are looked
  // up for it. It has to be worked out again whenever the search changes file.
  auto sizeFor = [&](int f, long long& nwa, int& q, int& v) {
    q = reals ? std::max(1, MDPR02(f)) : 1;
    v = NWSI02(f);
    if (v == 0) return false;
    nwa = requestWords(NW, q, std::abs(v));
    return true;
  };
  long long nwa = 0;
  int q = 1, v = 0;
  if (!sizeFor(F, nwa, q, v)) {
    // No file behind the entry: there is no rounding unit to allocate in.
    s.IERR = -2;
    IFILE = F;
    errorLines(-2);
    return 0;
  }
  int lastLimit = 0, lastIPL1 = 0, lastStatus = 0;
  long long area = 0;
  auto report3 = [&](int f, long long lim, long long ipl1, long long low) {
    if (s.IPSWAL < 0) return;
    errorLines(-3);
    line(u, "     Allocation not possible or space not available in file" + iw(f, 5));
    Text<131> pl;
    PRLN05(pl);
    pl = " *** Error in DHS file area allocation.";
    PRLN05(pl);
    pl = "     Allocation not possible or space not available in file" + iw(f, 5);
    PRLN05(pl);
    if (lim - nwa < low || lim - nwa < ipl1) {
      pl = "     Previous allocation plus the present request will exceed";
      PRLN05(pl);
    }
    int nbyin = 0;
    IDHS00("NBYIN", nbyin, 2);
    // Whole units of 1024 * 1024 * 1024 words, times the bytes per word. The + 1 keeps a limit
    // just under a power of two from losing a unit: 2147483640 gives 2097151 + 1, then 2048, then
    // 2, so 8 when nbyin is 4.
    const long long gb = (lim / 1024 + 1) / 1024 / 1024 * nbyin;
    pl = "     allocation limit" + iw(lim, 20) + " corresponding to" + iw(gb, 10) +
         (r.units == Units::Words ? "GByte file size." : "GB file size.");
    PRLN05(pl);
    pl = "     Largest integer pointer is" + iw(2147483647, 20) +
         (r.units == Units::Words ? " on the current version." : " on the current processor.");
    PRLN05(pl);
    dump(f);
  };
  // The accounts live in CD-array 10, so with fewer arrays there is none to read and the report
  // gets zeros. A negative nwa is a request too large for an int pointer.
  if (s.NCDA < 10 || nwa < 0) {
    IFILE = F;
    if (s.NCDA < 10) {
      s.IERR = -3;
      report3(F, 0, 0, 0);
    } else {
      Account acc;
      readAccount(F, acc);
      s.IERR = -3;
      report3(F, acc.IPL2(), acc.IPL1(), acc.IPLU());
    }
    return 0;
  }
  area = tryFile(F, nwa, callerFile < 0, false, lastLimit, lastIPL1, lastStatus);
  while (area == 0) {
    if (s.IERR < 0) break;
    if (callerFile > 0) break;
    // The next file of the same kind, or the fallback to the first file.
    int next = 0;
    const int v0 = NWSI02(std::abs(callerFile)), q0 = reals ? std::max(1, MDPR02(std::abs(callerFile))) : 1;
    // The search goes upwards from the current file, so the loop ends after at most NMDF files. A
    // candidate must match the first file in both the signed unit value and q, which also keeps q
    // valid for the result.
    for (int g = F + 1; g <= s.NMDF; ++g) {
      int qg = 0, vg = 0;
      long long ng = 0;
      if (sizeFor(g, ng, qg, vg) && vg == v0 && qg == q0) {
        next = g;
        nwa = ng;
        break;
      }
    }
    if (next > 0) {
      F = next;
      area = tryFile(F, nwa, true, false, lastLimit, lastIPL1, lastStatus);
      continue;
    }
    // The positive flag stays set when the fallback succeeds, so the caller gets its area together
    // with a warning.
    s.IERR = 3;
    int& flag = warningFlags[unitsOf(r)];
    if (flag == 0) {
      blankLines(u, 2);
      line(u, std::string("   * WARNING from ") + r.name + (r.units == Units::Words ? " *" : " * "));
      line(u, "     Remaining space in MD-file" + iw(callerFile, 5) + " is small.");
      blankLines(u, 1);
      flag = 1;
    }
    F = std::abs(callerFile);
    // nwa may still hold the size computed for a later file, so it is recomputed for the first
    // one.
    sizeFor(F, nwa, q, v);
    Account acc;
    readAccount(F, acc);
    if (acc.status() == 1) area = tryFile(F, nwa, false, true, lastLimit, lastIPL1, lastStatus);
    break;
  }
  if (area > 0 && s.IERR >= 0) {
    if (s.IPSWAL > 3) DUMP03(F);
    IFILE = F;
    // Turns the word pointer into one counted in the caller's units: word 257 with q = 2 is real
    // 129. Release reverses this.
    const int result = static_cast<int>((area - 1) / q + 1);
    if (s.IPSWAL > 2) {
      blankLines(u, 1);
      line(u, "     LEAVING " + name + " : " + name + "=" + iw(result, 15) + " IFILE=" + iw(F, 4));
    }
    return result;
  }
  IFILE = F;
  if (s.IERR < 0) {
    s.IERR = -1;
    errorLines(-1);
    dump(F);
    return 0;
  }
  if (lastStatus == 3 || lastLimit < 0) {
    s.IERR = -319;
    errorLines(-319);
    line(u, "     File is protected against writing. IFILE=" + iw(callerFile, 5));
    Text<131> pl;
    pl = "     File is protected against writing. IFILE=" + iw(callerFile, 5);
    PRLN05(pl);
    return 0;
  }
  Account acc;
  readAccount(F, acc);
  s.IERR = -3;
  const long long lim = acc.status() <= 0 ? acc.IPL2() : lastLimit;
  report3(F, lim, acc.IPL1(), acc.IPLU());
  s.IERR = -3;
  return 0;
}

// One release walk over the free list: merges (A1, A2) with touching
// entries. Without apply nothing is changed; returns false when the area
// is not allocated.
bool walkFreeList(int first, long long& A1, long long& A2, bool apply) {
  int guard = 0;
  for (int B = first; B > 0 && guard < 100000; B = element(B), ++guard) {
    const int c = element(B + 1);
    for (int k = 1; k <= c; ++k) {
      const long long s = element(B + 2 * k), e = element(B + 2 * k + 1);
      // Holes are skipped. This also covers entries removed during this walk, since c was read
      // before the page count shrank.
      if (s == 0 && e == 0) continue;
      if (A1 < s) {
        if (A2 == s) {
          A2 = e;
          if (apply) removeEntry(B, k, true);
        } else if (A2 > s) {
          return false;
        }
      } else {
        if (A1 == s || A1 < e) return false;
        if (A1 == e) {
          A1 = s;
          if (apply) removeEntry(B, k, true);
        }
      }
    }
  }
  return true;
}

// Checks the arguments, decides from the slot and IPL1 which single action fits the area, and only
// then changes the account. An area that is even partly free already is refused with flag 1 and
// nothing is altered.
void release(const Names& r, int IFILE, int IP, int NW) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  s.IERR = 0;
  const int u = s.IW;
  const std::string name = r.name;
  const bool isD = r.units == Units::Reals;
  const int ipw = r.units == Units::Integers ? 5 : 15, nww = r.units == Units::Integers ? 5 : 10;
  if (s.IPSWAL > 2) {
    blankLines(u, 1);
    line(u, "     ENTERING " + name + " : IFILE=" + iw(IFILE, 5) + " IP=" + iw(IP, ipw) + " NW=" + iw(NW, nww));
  }
  long long shownIP = IP;
  auto valueLine = [&](const char* flagText, int code) {
    return std::string("     ") + flagText + iw(code, 3) + " IFILE=" + iw(IFILE, 5) + " IP=" + iw(shownIP, ipw) +
           " NW=" + iw(NW, nww);
  };
  auto fail = [&](int code) {
    s.IERR = code;
    blankLines(u, isD ? 2 : 3);
    line(u, " *** ERROR RETURN FROM " + name + " ***");
    line(u, valueLine("ERROR FLAG =", code));
    line(u, "     DUMP OF ALLOCATION ACCOUNT OF FILE" + iw(IFILE, 5) + " IS ATTEMPTED");
    if (IFILE >= 1 && IFILE <= s.NMDF) {
      s.IERR = 0;
      DUMP03(IFILE);
    }
    s.IERR = code;
  };
  auto warning = [&](const char* text, const char* flagText, int code) {
    blankLines(u, isD ? 2 : 3);
    line(u, " *** WARNING FROM " + name + " ***");
    line(u, std::string("     ") + text);
    if (!isD) blankLines(u, 1);
    line(u, valueLine(flagText, code));
  };
  if (IFILE < 1 || IFILE > s.NMDF) return fail(-2);
  const int v = NWSI02(IFILE);
  if (v == 0) {
    // Nothing is open behind the entry: nothing to release.
    if (isD) warning("Attempt to release area on file that was not open.", "STATUS FLAG =", 0);
    return;
  }
  const int q = isD ? std::max(1, MDPR02(IFILE)) : 1;
  const int unit = std::abs(v);
  const long long A1start = (static_cast<long long>(IP) - 1) * q + 1;
  shownIP = A1start;
  const long long nwa = requestWords(NW, q, unit);
  // The area must start on a rounding unit: with a unit of 64, word 65 is accepted and word 66 is
  // not.
  if (NW < 1 || A1start < 1 || (A1start - 1) % unit != 0 || nwa < 0) return fail(-2);
  if (s.IPSWAL > 3) DUMP03(IFILE);
  Account acc;
  readAccount(IFILE, acc);
  if (acc.status() < 0) return fail(-2);
  if (acc.status() == 0) {
    if (!isD) return fail(-2);
    warning("Attempt to release area on file without allocation.", "STATUS FLAG =", 2);
    s.IERR = 2;
    return;
  }
  long long A1 = A1start, A2 = A1start + nwa;
  const long long S1 = acc.IPSL1(), S2 = acc.IPSL2(), ipl1 = acc.IPL1();
  bool allocated = true;
  enum { kNone, kExtendSlot, kLowerEnd, kLowerEndNewSlot, kNewSlot, kJoinSlot, kFreeList } action = kNone;
  // With slot 300 to 400 and IPL1 = 1000, releasing 400 to 500 extends the slot to 500, 600 to
  // 1000 lowers IPL1 to 600, and 400 to 1000 lowers it to 300 and uses up the slot. An area
  // between the two that touches neither becomes the new slot. A cleared slot of 0 to 0 ends up in
  // these branches as well.
  if (A1 >= S1) {
    if (A1 == S1 || A1 < S2) {
      allocated = false;
    } else if (A1 == S2) {
      if (A2 < ipl1) action = kExtendSlot;
      else if (A2 == ipl1) action = kLowerEndNewSlot;
      else allocated = false;
    } else {
      if (A1 >= ipl1) allocated = false;
      else if (A2 < ipl1) action = kNewSlot;
      else if (A2 == ipl1) action = kLowerEnd;
      else allocated = false;
    }
  } else {
    if (A2 > S1) {
      allocated = false;
    } else {
      action = A2 == S1 ? kJoinSlot : kFreeList;
      long long a1 = A1, a2 = A2;
      if (action == kJoinSlot) a2 = S2;
      // The whole release is checked before any entry is merged.
      allocated = walkFreeList(acc.IPRFI(), a1, a2, false);
    }
  }
  if (!allocated) {
    s.IERR = 1;
    if (s.IPSWAL >= 0) warning("Attempt to release area that was not allocated.", "ERROR FLAG =", 1);
    return;
  }
  switch (action) {
    case kExtendSlot:
      acc.IPSL2() = static_cast<int>(A2);
      writeAccount(IFILE, acc);
      break;
    case kLowerEndNewSlot:
      acc.IPL1() = static_cast<int>(S1);
      writeAccount(IFILE, acc);
      SLOT03(IFILE);
      break;
    case kNewSlot:
      // The released area lies above the old slot, so it takes the slot's place and the old one is
      // listed. The account is read again because FREE03 may have changed IPRFI.
      if (S1 > 0) FREE03(IFILE, static_cast<int>(S1), static_cast<int>(S2));
      readAccount(IFILE, acc);
      acc.IPSL1() = static_cast<int>(A1);
      acc.IPSL2() = static_cast<int>(A2);
      writeAccount(IFILE, acc);
      break;
    case kLowerEnd:
      acc.IPL1() = static_cast<int>(A1);
      writeAccount(IFILE, acc);
      break;
    case kJoinSlot:
    case kFreeList: {
      if (action == kJoinSlot) A2 = S2;
      walkFreeList(acc.IPRFI(), A1, A2, true);
      if (action == kJoinSlot) {
        readAccount(IFILE, acc);
        acc.IPSL1() = static_cast<int>(A1);
        acc.IPSL2() = static_cast<int>(A2);
        writeAccount(IFILE, acc);
      } else {
        FREE03(IFILE, static_cast<int>(A1), static_cast<int>(A2));
      }
      break;
    }
    case kNone:
      break;
  }
  if (s.IERR < 0) return fail(-1);
  if (s.IPSWAL > 3) {
    DUMP03(IFILE);
    walkBack();
  }
  if (s.IPSWAL > 2) line(u, "     LEAVING " + name);
}

}  // namespace

// IAMD03 counts NW and its result in reals. The other two count in words and differ from each
// other in the texts they print and in their warning flag.
int IAMD03(int& IFILE, int NW) { return allocate(kD, IFILE, NW); }
int IAMS03(int& IFILE, int NW) { return allocate(kS, IFILE, NW); }
int IAMI03(int& IFILE, int NW) { return allocate(kI, IFILE, NW); }
void REMD03(int IFILE, int IP, int NW) { release(kRD, IFILE, IP, NW); }
void REMS03(int IFILE, int IP, int NW) { release(kRS, IFILE, IP, NW); }
void REMI03(int IFILE, int IP, int NW) { release(kRI, IFILE, IP, NW); }

void dhs::resetAllocationWarnings() { std::fill(warningFlags, warningFlags + 3, 0); }

void ALOP03(int NWR, const int* MMDFU, const int* MAXLEN) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  const int L = NWR - 3;
  const int nmdf = s.NMDF, ncda = s.NCDA;
  // The pages start on the first block boundary behind the header, the file records and the
  // pointers, so that each page coincides with a CD block. With L = 125, 20 arrays and 30 files
  // the last pointer is element 330 and P0 is 125 * 3 + 1 = 376.
  const int P0 = L * ((ncda + 10 * nmdf + 9) / L + 1) + 1;
  std::vector<int> rec(10, 0);
  int ip = 1;
  rec = {NWR, L, 0, 0, 0, 0, 0, 0, 0, 10 * nmdf + 11};
  NCDW01(10, ip, 10, rec.data());
  int page = P0;
  int opened = 0;
  for (int i = 1; i <= nmdf; ++i) {
    const bool open = MMDFU[i - 1] != 0;
    // An open file starts with an empty slot and one free-list page. The first NWR words stay
    // outside the allocatable range, and the limit is MAXLEN + 1 because ranges exclude their end.
    rec = {open ? 1 : 0, 0, 0, 0, NWR + 1, MAXLEN[i - 1] + 1, NWR + 1, open ? page : 0, 0, 0};
    if (open) {
      page += L;
      ++opened;
    }
    // NCDW01 advances ip, so the records follow one another and the allocation pointers land
    // directly behind them, at the position stored in element 10.
    NCDW01(10, ip, 10, rec.data());
  }
  std::vector<int> ones(static_cast<size_t>(ncda), 1);
  NCDW01(10, ip, ncda, ones.data());
  if (opened > 0) {
    int zp = P0;
    CDAC01(10, zp, opened * L, 0);
  }
  // Position of array 10's own pointer. It is set to the first element behind the pages, so that
  // IACD03 hands out new pages from there.
  ip = 10 * nmdf + 11 + 9;
  const int used = P0 + opened * L;
  NCDW01(10, ip, 1, &used);
  if (s.IERR < 0) {
    s.IERR = -1;
    errorReturn("ALOP03", -1, 3, 3, true);
    return;
  }
  if (s.IPSWAL >= 0) {
    line(s.IW, "     ALLOCATION ACCOUNT OPENED FOR" + iw(ncda, 4) + " CD-ARRAYS");
    for (int i = 1; i <= nmdf; ++i) {
      if (MMDFU[i - 1] != 0) line(s.IW, "     ALLOCATION ACCOUNT OPENED FOR MD-FILE NO." + iw(i, 4));
    }
  }
}
