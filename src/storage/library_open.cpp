// Opening the library: checks of the configuration, the MD-files, the
// CD-arrays, the buffer pool, the allocation accounts and the initial heads.
#include <vector>

#include "storage/storage_internal.h"

using namespace dhs;

namespace {

// Opens the storage library from the caller's configuration. OPEN00 resets the counts in gSAFE and
// checks the arguments, then opens the MD-files, the save files and the CD-arrays and sets up the
// buffer pool, in that order. When both MCDFU units are positive it goes on to the allocation
// accounts and, on a fresh open, the initial heads. The steps report through gSAFE.IERR, which is
// tested after each of them; a failure ends the open with a code there and a listing of the
// arguments gathered in OpenArgs.
struct OpenArgs {
  int ncda, nmdf, nsf, nwr;
  const int *mnwsr, *mnws, *mcdfu, *mmdfu, *msfu;
};

void listValues(int u, const char* name, const int* v, int n) {
  if (n <= 0 || v == nullptr) return;
  blankLines(u, 1);
  line(u, name);
  for (int i = 0; i < n; i += 20) {
    std::string row;
    for (int j = i; j < std::min(n, i + 20); ++j) row += iw(v[j], 6);
    line(u, row);
  }
}

void argumentListing(const OpenArgs& a) {
  const int u = gSAFE.IW;
  blankLines(u, 1);
  line(u, "     ENTERING OPEN00 : NCDA=" + iw(a.ncda, 4) + " NMDF=" + iw(a.nmdf, 4) + " NSF=" + iw(a.nsf, 4) + " NWR=" +
              iw(a.nwr, 5));
  listValues(u, "      MNWSR=", a.mnwsr, a.nsf);
  listValues(u, "      MNWS=", a.mnws, a.nmdf);
  listValues(u, "      MCDFU=", a.mcdfu, 2);
  listValues(u, "      MMDFU=", a.mmdfu, a.nmdf);
  listValues(u, "      MSFU=", a.msfu, a.nsf);
}

void fiveBlanks() {
  if (gSAFE.IPSWAL >= 0) line(gSAFE.IW, "     ");
}

// The initial head of an MD-file opened by the library.
void initialHead(int f) {
  const SAFE& s = gSAFE;
  int pos = 1;
  int label[3];
  auto pair = [&](std::string_view text, const std::vector<int>& packet) {
    Text<8> t(text);
    int l = 0, nw = 0;
    TXPK00(t, l, label, nw, 1);
    MAWS02(f, pos, 3, label);
    MAWS02(f, pos, static_cast<int>(packet.size()), packet.data());
  };
  pair("SCRATCH ", {6, slotWord(f, 19), slotWord(f, 13), 1, 0, 0});
  // The record of file f in CD-array 10 is ten words from 10 * f + 1, so file 2 uses words 21 to
  // 30. The 11 put in front is the packet's own word count, like the 6 and the 5 of the other two
  // packets.
  if (s.NCDA >= 10 && ICDR00(10, 10 * f + 1) > 0) {
    std::vector<int> rec(10);
    int ip = 10 * f + 1;
    NCDR01(10, ip, 10, rec.data());
    rec.insert(rec.begin(), 11);
    pair("ALLOCATE", rec);
  }
  pair("IEND    ", {5, 0, 0, 0, 0});
}

}  // namespace

// Takes the place of ALOP03 on a restart and changes one word per account, the sixth of the file's
// record. MAXLEN 1000 with MDPR02 100 stores 1000 / 100 + 1 = 11; the max guards against division
// by zero.
void ALRE03(int NWR, const int* MMDFU, const int* MAXLEN) {
  SAFE& s = gSAFE;
  if (s.IERR < 0 || s.NCDA < 10) return;
  int ip = NWR - 3;
  const int v = NWR - 3;
  NCDW01(10, ip, 1, &v);
  for (int i = 1; i <= s.NMDF; ++i) {
    if (MMDFU[i - 1] == 0 || MAXLEN[i - 1] <= 0) continue;
    int pos = 10 * i + 6;
    const int value = MAXLEN[i - 1] / std::max(1, MDPR02(i)) + 1;
    NCDW01(10, pos, 1, &value);
  }
  if (s.IERR < 0) {
    s.IERR = -1;
    errorReturn("ALRE03", -1, 3, 3, true);
    return;
  }
  if (s.IPSWAL >= 0) {
    for (int i = 1; i <= s.NMDF; ++i) {
      if (MMDFU[i - 1] > 0) line(s.IW, "     ALLOCATION ACCOUNT MODIFIED FOR MD-FILE NO." + iw(i, 4));
    }
  }
}

void OPEN00(int& NCDA, int NMDF, int& NSF, int& NWR, int* MNWSR, const int* MNWS, const int* MCDFU,
            const int* MMDFU, const int* MSFU) {
  SAFE& s = gSAFE;
  s.IERR = 0;
  bool restart = false;
  Text<30> version;
  dhsVersionText(version);
  // A negative NSF asks for a restart: -3 means three save files, and the caller's variable is
  // made positive here.
  if (NSF < 0) {
    NSF = -NSF;
    restart = true;
  }
  const int u = s.IW;
  OpenArgs args{NCDA, NMDF, NSF, NWR, MNWSR, MNWS, MCDFU, MMDFU, MSFU};
  if (s.IPSWAL >= 0) {
    line(u, "1    CONTROL INFORMATION FROM TEVLIN DATA HANDLING SYSTEM.");
    line(u, "     " + std::string(53, '*'));
    line(u, "");
    line(u, "     Subroutine library version : " + std::string(version.view()));
  }
  if (s.IPSWAL > 2) argumentListing(args);
  s.NCDA = NCDA;
  s.requestedMdFiles = NMDF;
  s.requestedSaveFiles = NSF;
  s.elementTypeSave[4] = std::max(s.elementTypeSave[4], 3);
  s.nextFreeWord = 0;
  s.NMDF = 0;
  s.NSF = 0;
  s.NCDF = 0;
  if (NWR > 1) s.NWR = NWR;
  else NWR = s.NWR;
  args.nwr = NWR;
  fiveBlanks();
  auto fail = [&](int code) {
    s.IERR = code;
    blankLines(u, 3);
    line(u, " *** ERROR RETURN FROM OPEN00 ***");
    blankLines(u, 1);
    line(u, "     ERROR FLAG =" + iw(code, 3));
    argumentListing(args);
    if (s.IPSWAL > 2) {
      blankLines(u, 1);
      line(u, "     LEAVING OPEN00");
    }
  };
  if (NCDA < 0 || NCDA > 200) return fail(-2);
  if (NMDF < 0 || NMDF > 25) return fail(-3);
  if (NSF > 25) return fail(-4);
  bool anyBlock = false;
  for (int i = 0; i < NMDF; ++i) anyBlock = anyBlock || MNWS[i] > 0;
  if ((NCDA > 0 || anyBlock) && (NWR <= 0 || NWR >= s.LENGT)) return fail(-5);
  for (int i = 0; i < NSF; ++i) {
    // Twice the record length plus 111 words must fit in NIWORK: with 1000 words, 444 passes (999)
    // and 445 fails (1001). 2LL keeps the product from overflowing an int.
    if (MNWSR[i] <= 0 || 2LL * MNWSR[i] - s.NIWORK + 111 > 0) return fail(-6);
  }
  if (NCDA > 0 && (MCDFU[0] < 0 || MCDFU[1] < 0)) return fail(-8);
  bool anyUnit = false;
  for (int i = 0; i < NMDF; ++i) anyUnit = anyUnit || MMDFU[i] > 0;
  // Array 10 carries the accounts of the MD-files, so files with a unit need at least ten arrays.
  if (anyUnit && NCDA < 10) return fail(-2);

  std::vector<int> maxlen(static_cast<size_t>(std::max(NMDF, 1)), 0);
  if (NMDF > 0) {
    MDOP00(NMDF, NWR, MNWS, MMDFU, maxlen.data());
    if (s.IERR < 0) return fail(-1);
    NWR = s.NWR;
    fiveBlanks();
  }
  if (NSF > 0) {
    SAOP00(NSF, MNWSR, MSFU);
    if (s.IERR < 0) return fail(-1);
    fiveBlanks();
  }
  if (NCDA > 0) {
    int ncda = restart ? -NCDA : NCDA;
    // CDOP00 learns of the restart from the minus sign. The caller's NCDA is turned back before
    // the error test, so a failure does not leave it negative.
    if (restart) NCDA = -NCDA;
    CDOP00(ncda, s.NWR, MCDFU);
    if (restart) NCDA = -NCDA;
    if (s.IERR < 0) return fail(-1);
  }
  BUOP01();
  if (s.IERR < 0) return fail(-1);
  if (NCDA == 0) return;
  if (MCDFU[0] > 0 && MCDFU[1] > 0) {
    if (restart) ALRE03(s.NWR, MMDFU, maxlen.data());
    else ALOP03(s.NWR, MMDFU, maxlen.data());
    if (s.IERR < 0) return fail(-1);
    fiveBlanks();
    if (!restart) {
      for (int f = 1; f <= NMDF; ++f) {
        if (slotWord(f, 15) != 0 && slotWord(f, 14) >= 0) initialHead(f);
      }
      // initialHead does not test IERR itself, so one test here covers the heads of all files.
      if (s.IERR < 0) return fail(-1);
    }
  }
  fiveBlanks();
  if (s.IPSWAL > 2) {
    blankLines(u, 1);
    line(u, "     LEAVING OPEN00");
  }
}
