// Saving and loading data on the save files: free-data records of CD-array
// and MD-file areas, supermatrices, data-type-111 lists and the storage
// administration, selected by their marks when loading.
#include <functional>
#include <algorithm>
#include <vector>

#include "storage/storage_internal.h"

using namespace dhs;

namespace {

// Element type numbers above this value are refused by SAVE04 and by the lists it follows.
int highestElementType() { return gSAFE.elementTypeLoad[0]; }

// Number of directory entries of a supermatrix of type t with M row and N column partitions.
long long directoryEntries(int t, long long M, long long N) {
  if (t == 2 || t == 3) return M;
  // The lower triangle with its diagonal: 4 partitions give 4 * 5 / 2 = 10 entries.
  if (t == 4) return M * (M + 1) / 2;
  return M * N;
}

// Block sizes of a descriptor in saving order (the directory order).
std::vector<long long> sizesOf(const std::vector<int>& d) {
  const int t = d[2], M = d[5], N = d[6];
  // From d[7] on stand the M + 1 starting positions of the row partitions, followed by those of
  // the columns. Starts 1, 4, 6 give partition sizes 3 and 2.
  auto r = [&](int i) { return static_cast<long long>(d[7 + i]) - d[6 + i]; };
  auto c = [&](int j) { return static_cast<long long>(d[8 + M + j]) - d[7 + M + j]; };
  std::vector<long long> v;
  if (t == 2) {
    for (int i = 1; i <= M; ++i) v.push_back(r(i));
  } else if (t == 3) {
    for (int i = 1; i <= M; ++i) v.push_back(r(i) * r(i));
  } else if (t == 4) {
    // The triangle runs row by row. Sizes 3 and 2 give blocks of 9, 6 and 4 reals, in the order
    // (1,1), (2,1), (2,2).
    for (int i = 1; i <= M; ++i) {
      for (int j = 1; j <= i; ++j) v.push_back(r(j) * r(i));
    }
  } else {
    // The general type runs column by column, with the row index changing fastest. Saving and
    // loading both pair these sizes with directory pointers by position, so the order must not
    // differ from the directory.
    for (int j = 1; j <= N; ++j) {
      for (int i = 1; i <= M; ++i) v.push_back(r(i) * c(j));
    }
  }
  return v;
}

// Guards the sizes that follow from a descriptor before memory is taken for them. Types below 2
// and type 105 pass at once, because they have no partition lists.
bool sensibleDescriptor(const std::vector<int>& d) {
  const int t = d[2];
  if (t < 2 || t == 105) return true;
  if (t > 5 || d[5] < 1 || d[5] > 100000) return false;
  if (t == 5 && (d[6] < 1 || d[6] > 100000)) return false;
  return true;
}

}  // namespace

// Saves a supermatrix as a lead word, its descriptor, its directory and then its blocks. A
// negative IFLAG leaves the blocks out and writes 20 instead of 10 as the lead word, which tells
// LSPM04 what to expect.
void SSPM04(int IARR, int IP, int IFLAG) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  const std::string entering = "      ENTERING SSPM04: IARR=" + iw(IARR, 4) + " IP=" + iw(IP, 8) + " IFLAG=" + iw(IFLAG, 5);
  if (s.IPSWSA >= 3) spaced(s.IW, entering);
  auto fail = [&](int code) {
    s.IERR = code;
    spaced(s.IW, " *** ERROR RETURN FROM SSPM04 ***");
    spaced(s.IW, "     ERROR FLAG =" + iw(code, 3));
    spaced(s.IW, entering);
  };
  if (IARR < 1 || IARR > s.NCDA || IP < 1) return fail(-2);
  const bool data = IFLAG >= 0;
  storeOne(data ? 10 : 20);
  std::vector<int> d(7, 0);
  int ip = IP;
  // Three words come first because the third, the type, decides how many more there are. NCDR01
  // moves ip on, so the following reads continue behind them.
  NCDR01(IARR, ip, 3, d.data());
  if (s.IERR < 0) return fail(-1);
  const int t = d[2];
  if (t >= 2) {
    NCDR01(IARR, ip, 4, d.data() + 3);
    if (s.IERR < 0) return fail(-1);
    if (t != 105) {
      if (!sensibleDescriptor(d)) return fail(-3);
      // For type 5 with M = 2 and N = 3 this is 7 words: 3 row starts and 4 column starts.
      const int more = 2 + d[5] + d[6];
      d.resize(static_cast<size_t>(7 + more));
      NCDR01(IARR, ip, more, d.data() + 7);
    }
  } else {
    d.resize(3);
  }
  storeWords(static_cast<int>(d.size()), d.data());
  if (s.IERR < 0) return fail(-1);
  if (t == 105) {
    if (data) {
      if (d[3] < 1 || d[3] > s.requestedMdFiles) return fail(-1);
      int p = d[4];
      // Type 105 has no directory: its descriptor names the MD-file, the start and the two
      // dimensions, and the data go out as one run.
      STOR04(d[5] * d[6], d[3], p, nullptr, 2);
    }
  } else if (t >= 2) {
    const int ma = d[3], ipma = d[4];
    if (ma < 1 || ma > s.NCDA || ipma < 1) return fail(-3);
    // Two words stand before the block pointers in a directory; the first is the MD-file that
    // holds the blocks.
    const long long n = directoryEntries(t, d[5], d[6]) + 2;
    std::vector<int> dir(static_cast<size_t>(n));
    int dp = ipma;
    NCDR01(ma, dp, static_cast<int>(n), dir.data());
    storeWords(static_cast<int>(n), dir.data());
    if (data) {
      if (dir[0] < 1 || dir[0] > s.requestedMdFiles) return fail(-1);
      const std::vector<long long> sizes = sizesOf(d);
      for (size_t k = 0; k < sizes.size() && s.IERR >= 0; ++k) {
        int p = dir[2 + k];
        // A pointer of 0 or below has no block, and nothing is written for it. LSPM04 makes the
        // same test on the directory it has loaded; both must agree or the following blocks would
        // be read at the wrong place.
        if (p > 0) STOR04(static_cast<int>(sizes[k]), dir[0], p, nullptr, 2);
      }
    }
  }
  if (s.IERR < 0) return fail(-1);
  if (s.IPSWSA >= 3) spaced(s.IW, "     LEAVING SSPM04");
}

// Rebuilds a saved supermatrix with its descriptor in CD-array 41 and its directory in CD-array
// 42, and returns the new place in IARR and IP. The numbers and pointers saved with it belong to
// the old place and are replaced on the way.
void LSPM04(int& IARR, int& IP, int& IFILE) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  if (s.IPSWSA >= 3) spaced(s.IW, "     ENTERING LSPM04 : IFILE =" + iw(IFILE, 4));
  auto fail = [&](int code) {
    s.IERR = code;
    spaced(s.IW, " *** ERROR RETURN FROM LSPM04 ***");
    spaced(s.IW, "     ERROR FLAG =" + iw(code, 3));
  };
  // Codes -3 and -4 of LOAD04, a wrong or misnumbered block, become -3; other failures become -1.
  // ADDF04 skips the record for the first and stops for the second.
  auto loadFailed = [&]() { return fail(s.IERR < -2 ? -3 : -1); };
  const int lead = loadOne();
  if (s.IERR < 0) return loadFailed();
  if (lead != 10 && lead != 20) return fail(-5);
  const bool data = lead == 10;
  // Takes n words in CD-array 41 and fills them from the save file. LOAD04 moves its pointer, so a
  // copy is passed and the start is returned.
  auto area = [&](int n) {
    const int p = IACD03(41, n);
    int q = p;
    LOAD04(n, 41, q, nullptr, 1);
    return p;
  };
  const int at = area(3);
  if (s.IERR < 0) return loadFailed();
  std::vector<int> d(3);
  int ip = at;
  NCDR01(41, ip, 3, d.data());
  const int t = d[2];
  if (t >= 2) {
    // The later read through ip runs straight on from the first three words, so successive areas
    // in array 41 must adjoin.
    area(4);
    if (s.IERR < 0) return loadFailed();
    d.resize(7);
    NCDR01(41, ip, 4, d.data() + 3);
    if (t != 105) {
      // The dimensions are checked before they decide how much storage is taken and how many words
      // are read.
      if (d[5] < 1 || d[5] > 100000 || (t > 4 && (d[6] < 1 || d[6] > 100000))) return fail(-5);
      area(d[5] + 1);
      if (t > 4) area(d[6] + 1);
      if (s.IERR < 0) return loadFailed();
      d.resize(static_cast<size_t>(7 + d[5] + 1 + (t > 4 ? d[6] + 1 : 0)));
      NCDR01(41, ip, static_cast<int>(d.size()) - 7, d.data() + 7);
    }
  }
  IARR = 41;
  IP = at;
  if (t == 105) {
    if (!data) {
      int p = at + 3;
      SCDW00(41, p, IFILE);
    } else {
      IFILE = d[3];
      int f = IFILE;
      const int ptr = IAMD03(f, d[5] * d[6]);
      if (s.IERR < 0) return fail(-1);
      // With at on the first word, at + 3 is the fourth, where the MD-file number stands, and the
      // pointer follows it. Both now name the new storage.
      int p = at + 3;
      SCDW00(41, p, f);
      SCDW00(41, p, ptr);
      int q = ptr;
      LOAD04(d[5] * d[6], f, q, nullptr, 2);
      if (s.IERR < 0) return loadFailed();
    }
  } else if (t >= 2) {
    const long long n = directoryEntries(t, d[5], d[6]) + 2;
    const int dir = IACD03(42, static_cast<int>(n));
    int q = dir;
    LOAD04(static_cast<int>(n), 42, q, nullptr, 1);
    if (s.IERR < 0) return loadFailed();
    // The descriptor is turned to the new directory in array 42 in place of the saved array number
    // and pointer.
    int p = at + 3;
    SCDW00(41, p, 42);
    SCDW00(41, p, dir);
    // The first two directory words become the caller's MD-file and 0 before ALSM03 is called.
    p = dir;
    SCDW00(42, p, IFILE);
    SCDW00(42, p, 0);
    if (data) {
      int f = IFILE;
      ALSM03(41, at, f);
      if (s.IERR == -3) return fail(-5);
      if (s.IERR < 0) return fail(-1);
      const std::vector<long long> sizes = sizesOf(d);
      for (size_t k = 0; k < sizes.size(); ++k) {
        // The pointer is read again from array 42 after ALSM03, not taken from the saved
        // directory. LOAD04 then fills the block at that place.
        int ptr = ICDR00(42, dir + 2 + static_cast<int>(k));
        if (ptr > 0) LOAD04(static_cast<int>(sizes[k]), f, ptr, nullptr, 2);
        if (s.IERR < 0) return loadFailed();
      }
    }
  }
  if (s.IERR < 0) return fail(-1);
  if (s.IPSWSA >= 3) spaced(s.IW, "     LEAVING LSPM04 : IARR =" + iw(IARR, 4) + " IP =" + iw(IP, 8));
}

// Saves a list of triples, each made of array or file number, start and length. The list length
// goes first, and each triple is followed at once by its data, the order in which LCMD09 takes
// them back.
void SCMD09(int IA, int IP, int NW, int ISTYP, int IFLAG) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  auto errorLines = [&](int code) {
    s.IERR = code;
    blankLines(s.IW, 1);
    line(s.IW, " *** ERROR RETURN FROM SCMD09");
    line(s.IW, "     ERROR FLAG =" + iw(code, 5));
  };
  // A list consists of whole triples, so its length must be a multiple of 3; 0 is allowed and
  // writes just the length.
  if (IA < 1 || IP < 1 || NW % 3 != 0 || NW < 0) {
    if (s.IPSWSA < 3) {
      blankLines(s.IW, 1);
      line(s.IW, "     INPUT ARGUMENT IN ERROR");
      line(s.IW, "     IA    =" + iw(IA, 5));
      line(s.IW, "     IP    =" + iw(IP, 5));
      line(s.IW, "     NW    =" + iw(NW, 5));
      line(s.IW, "     ISTYP =" + iw(ISTYP, 5));
    }
    return errorLines(-2);
  }
  if (s.IPSWSA >= 3) {
    spaced(s.IW, " ENTERING SCMD09     IA,IP,NW,ISTYP    =" + iw(IA, 5) + iw(IP, 5) + iw(NW, 5) + iw(ISTYP, 5));
  }
  storeOne(NW);
  for (int i = 0; i < NW && s.IERR >= 0; i += 3) {
    int t[3];
    int ip = IP + i;
    NCDR01(IA, ip, 3, t);
    if (s.IERR < 0) break;
    // On the save file the length stands before the start: (12, 40, 6) goes out as 12, 6, 40.
    // LCMD09 turns the order back.
    const int w[3] = {t[0], t[2], t[1]};
    storeWords(3, w);
    // Empty areas have no data, and a negative IFLAG leaves out the data of MD-files. The test in
    // LCMD09 has the same form and has to stay in step with it.
    if (t[2] != 0 && (IFLAG >= 0 || ISTYP != 2)) {
      int b = t[1];
      STOR04(t[2], t[0], b, nullptr, ISTYP);
    }
    if (s.IERR < 0) {
      const int code = s.IERR < -2 ? -3 : -1;
      if (code == -3) line(s.IW, "     A NON-DATA BLOCK ENCOUNTERED, OR DATA BLOCK NUMBER OUT OF SEQUENCE.");
      else line(s.IW, "     NEGATIVE ERROR FLAG RECEIVED FROM TEVLIN (DHS)");
      line(s.IW, "     I=" + iw(i + 1, 5));
      return errorLines(code);
    }
  }
  if (s.IERR < 0) return errorLines(-1);
  if (s.IPSWSA >= 3) spaced(s.IW, " LEAVING  SCMD09");
}

// Loads a list from SCMD09 into new space of CD-array IA and returns its start and length in IPA
// and NWA. The data go to newly taken space where the mode asks for it, and the triples then name
// that space.
void LCMD09(int IA, int ISTYP, int& IPA, int& NWA, int IFLAG) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  auto errorLines = [&](int code) {
    s.IERR = code;
    blankLines(s.IW, 1);
    line(s.IW, " *** ERROR RETURN FROM LCMD09");
    line(s.IW, "     ERROR FLAG =" + iw(code, 5));
  };
  auto loadFailed = [&]() {
    const int code = s.IERR < -2 ? -3 : -1;
    if (code == -3) line(s.IW, "     A NON-DATA BLOCK ENCOUNTERED, OR DATA BLOCK NUMBER OUT OF SEQUENCE.");
    else line(s.IW, "     NEGATIVE ERROR FLAG RECEIVED FROM TEVLIN (DHS)");
    errorLines(code);
  };
  if (IA < 1 || (ISTYP != 1 && ISTYP != 2)) {
    if (s.IPSWSA < 3) {
      blankLines(s.IW, 1);
      line(s.IW, "     INPUT ARGUMENT IN ERROR");
      line(s.IW, "     IA    =" + iw(IA, 5));
      line(s.IW, "     ISTYP =" + iw(ISTYP, 5));
    }
    return errorLines(-2);
  }
  if (s.IPSWSA >= 3) {
    spaced(s.IW, " ENTERING LCMD09     IA,ISTYP,IFLAG  =" + iw(IA, 5) + iw(ISTYP, 5) + iw(IFLAG, 5));
  }
  NWA = loadOne();
  if (s.IERR < 0) return loadFailed();
  // Refuses a length that cannot be a list of triples before any space is taken for it.
  if (NWA < 0 || NWA % 3 != 0) return errorLines(-3);
  IPA = IACD03(IA, NWA);
  if (s.IERR < 0) return errorLines(-1);
  for (int i = 0; i < NWA; i += 3) {
    int w[3];
    loadWords(3, w);
    if (s.IERR < 0) return loadFailed();
    int A = w[0];
    const int C = w[1], B = w[2];
    int Bp = 0;
    if (A != 0 && C != 0) {
      if (ISTYP == 1) {
        Bp = IACD03(A, C);
      } else if (IFLAG < 0) {
        // MD-file data are not loaded in this mode, so the saved start is kept. For -3 the file
        // number is raised by 4, the same shift that ADDF04 gives its own file number.
        Bp = B;
        if (IFLAG == -3) A += 4;
      } else {
        // IAMD03 may choose another file, so A is written into the triple after this call.
        Bp = IAMD03(A, C);
      }
      if (s.IERR < 0) return errorLines(-1);
    }
    int p = IPA + i;
    // SCDW00 moves p on, so the three calls fill the triple in its stored order of number, start,
    // length.
    SCDW00(IA, p, A);
    SCDW00(IA, p, Bp);
    SCDW00(IA, p, C);
    if (C != 0 && (IFLAG >= 0 || ISTYP != 2)) {
      // LOAD04 moves its pointer; the copy does no harm to the start already stored in the triple.
      int q = Bp;
      LOAD04(C, A, q, nullptr, ISTYP);
      if (s.IERR < 0) return loadFailed();
    }
  }
  if (s.IERR < 0) return errorLines(-1);
  if (s.IPSWSA >= 3) spaced(s.IW, " LEAVING  LCMD09     IPA,NWA   =" + iw(IPA, 5) + iw(NWA, 5));
}

// Saves the storage administration as a table and the contents of CD-array 10, both led by their
// lengths. LMAC04 depends on the order of the table: NMDF slot words first, then three
// element-type values and four words describing the configuration.
void SMAC04(int ISFILE) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  if (s.IPSWSA >= 3) spaced(s.IW, " ENTERING SMAC04");
  std::vector<int> table;
  for (int f = 1; f <= s.NMDF; ++f) table.push_back(slotWord(f, 19));
  table.push_back(s.elementTypeSave[0]);
  table.push_back(s.elementTypeLoad[0]);
  table.push_back(s.elementTypeLoad[1]);
  table.push_back(s.entryLength);
  table.push_back(4);
  table.push_back(s.NMDF);
  table.push_back(s.NCDA);
  // The table has NMDF + 7 words; 20 MD-files give 27.
  storeOne(static_cast<int>(table.size()));
  storeWords(static_cast<int>(table.size()), table.data());
  // Without a CD-array 10 the length is 0, and LMAC04 then finds no words to load after it.
  const int nwc = s.NCDA >= 10 ? W(cdRecord(10)) : 0;
  storeOne(nwc);
  int ip = 1;
  if (nwc > 0) STOR04(nwc, 10, ip, nullptr, 1);
  if (s.IERR < 0) {
    s.IERR = -1;
    spaced(s.IW, " *** ERROR RETURN FROM SMAC04");
    spaced(s.IW, "     ERROR FLAG =" + iw(-1, 5));
    spaced(s.IW, "     NEGATIVE ERROR FLAG RECEIVED FROM TEVLIN (DHS)");
    spaced(s.IW, "     I=" + iw(ip, 5));
    return;
  }
  (void)ISFILE;
  if (s.IPSWSA >= 3) spaced(s.IW, " LEAVING  SMAC04");
}

// Reads what SMAC04 wrote. With IDATYP = -4 it replaces the administration in use, provided the
// configuration agrees; otherwise the saved words are just placed in CD-array 8.
void LMAC04(int IDATYP) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  if (s.IPSWSA >= 3) spaced(s.IW, " ENTERING LMAC04 IFLAG  =" + iw(IDATYP, 5));
  auto failLines = [&](int code) {
    s.IERR = code;
    spaced(s.IW, " *** ERROR RETURN FROM LMAC04");
    spaced(s.IW, "     ERROR FLAG =" + iw(code, 5));
  };
  auto loadFailed = [&]() {
    const int code = s.IERR < -2 ? -3 : -1;
    if (code == -3) spaced(s.IW, "     A NON-DATA BLOCK ENCOUNTERED, OR DATA BLOCK NUMBER OUT OF SEQUENCE.");
    else spaced(s.IW, "     NEGATIVE ERROR FLAG RECEIVED FROM TEVLIN (DHS)");
    failLines(code);
  };
  const int n = loadOne();
  if (s.IERR < 0) return loadFailed();
  // Seven words stand behind the slot words, so a shorter table cannot be complete; the upper
  // limit bounds the memory taken for it.
  if (n < 7 || n > 1000) return failLines(-3);
  std::vector<int> table(static_cast<size_t>(n));
  loadWords(n, table.data());
  if (s.IERR < 0) return loadFailed();
  const int nwc = loadOne();
  if (s.IERR < 0) return loadFailed();
  if (IDATYP == -4) {
    // The administration belongs to this configuration only.
    const int saved[4] = {table[static_cast<size_t>(n - 4)], table[static_cast<size_t>(n - 3)],
                          table[static_cast<size_t>(n - 2)], table[static_cast<size_t>(n - 1)]};
    const int current[4] = {s.entryLength, 4, s.NMDF, s.NCDA};
    for (int k = 0; k < 4; ++k) {
      if (saved[k] != current[k]) {
        spaced(s.IW, " *** ERROR IN DATA FROM SAVE FILE ***");
        spaced(s.IW, "     " + iw(saved[0], 10) + iw(saved[1], 10) + iw(saved[2], 10) + iw(saved[3], 10));
        spaced(s.IW, "     " + iw(current[0], 10) + iw(current[1], 10) + iw(current[2], 10) + iw(current[3], 10));
        // The code tells which value differs: -13 for the entry length, then -12, -11, and -10 for
        // the number of CD-arrays. ADDF04 stops at any of them.
        return failLines(-13 + k);
      }
    }
    // Nothing of the running administration is changed until all four configuration words have
    // agreed.
    for (int f = 1; f <= s.NMDF; ++f) slotWord(f, 19) = table[static_cast<size_t>(f - 1)];
    s.elementTypeSave[0] = table[static_cast<size_t>(s.NMDF)];
    s.elementTypeLoad[0] = table[static_cast<size_t>(s.NMDF + 1)];
    s.elementTypeLoad[1] = table[static_cast<size_t>(s.NMDF + 2)];
    // The per-CD-array words of the account stay those of this run.
    const int keepAt = 10 * s.NMDF + 11;
    std::vector<int> kept(static_cast<size_t>(s.NCDA));
    int ip = keepAt;
    NCDR01(10, ip, s.NCDA, kept.data());
    ip = 1;
    if (nwc > 0) LOAD04(nwc, 10, ip, nullptr, 1);
    if (s.IERR < 0) return loadFailed();
    // The word for array 10 itself is taken after the load, so that it agrees with the length now
    // recorded for that array.
    if (s.NCDA >= 10) kept[9] = W(cdRecord(10));
    ip = keepAt;
    NCDW01(10, ip, s.NCDA, kept.data());
  } else if (nwc > 0) {
    // The words are added behind the present contents of array 8.
    int ip = W(cdRecord(8)) + 1;
    LOAD04(nwc, 8, ip, nullptr, 1);
    if (s.IERR < 0) return loadFailed();
  }
  if (s.IERR < 0) return failLines(-1);
  if (s.IPSWSA > 6) spaced(s.IW, " LMAC04: NWMAC OG IARR" + iw(nwc, 8));
  if (s.IPSWSA >= 3) spaced(s.IW, " LEAVING  LMAC04 NWMAC   =" + iw(nwc, 8));
}

namespace {

// Lines of a listing of values, 10 a line in 10 columns each, the first
// line led by `head` and the others indented to its first value.
void valueLines(int u, const std::string& head, const std::vector<int>& v) {
  std::string l = head;
  for (size_t k = 0; k < v.size(); ++k) {
    // The break comes before a further value, so 23 values give lines of 10, 10 and 3, and exactly
    // 10 give a single line. An empty list prints the head alone.
    if (k > 0 && k % 10 == 0) {
      line(u, l);
      l = std::string(head.size(), ' ');
    }
    l += iw(v[k], 10);
  }
  line(u, l);
}

// SAVE04's status for a failure of STYP04.
int typeSaveStatus(int ierr) {
  if (ierr == -2 || ierr == -5) return -5;
  return ierr == -1 ? -1 : -3;
}

// The element-type data of a record whose MARK(1) is not 0: element type
// MARK(1), or the element types of superelement -MARK(1), each preceded by
// its number unless the mask begins with code 1 (whose data begin with it),
// and a closing 0. Returns SAVE04's status (0, or 1 after the warning).
int saveElementTypes(int mark1, int NMASK, const int* MASK, int ISFILE, const std::function<void()>& entering) {
  SAFE& s = gSAFE;
  const int u = s.IW;
  // A single element type needs no number and no closing 0, since the mark already names it.
  if (mark1 > 0) {
    STYP04(mark1, NMASK, MASK, ISFILE);
    return s.IERR < 0 ? typeSaveStatus(s.IERR) : 0;
  }
  const int E = s.elementTypeSave[0];
  const int highest = highestElementType();
  // Array 11 has E words for each type. With E = 20 the entry of type 3 starts at word 41.
  auto firstWord = [&](int type) { return ICDR00(11, (type - 1) * E + 1); };
  auto saveType = [&](int type) {
    if (MASK[0] != 1) storeOne(type);
    STYP04(type, NMASK, MASK, ISFILE);
    return s.IERR < 0 ? typeSaveStatus(s.IERR) : 0;
  };
  const int S = -mark1;
  // The first word tells what the superelement stands for: 0 nothing, a negative value one element
  // type, a positive value the number of types in its list.
  const int w1 = firstWord(S);
  if (s.IERR < 0) return -1;
  if (w1 == 0) {
    // The flag becomes the warning 1 while the result stays 0, so SAVE04 prints no error and still
    // closes the record, which then has no data.
    s.IERR = 1;
    blankLines(u, 3);
    line(u, " *** WARNING FROM SAVE04 ***");
    blankLines(u, 1);
    line(u, "     ERROR FLAG =" + iw(1, 3));
    line(u, "     THIS CALL ON SAVE04 IGNORED");
    entering();
    return 0;
  }
  if (w1 < 0) {
    const int T = -w1;
    if (T > highest) return -4;
    const int f = firstWord(T);
    if (s.IERR < 0) return -1;
    // A first word other than 0 means that the type is itself a superelement; its element data are
    // not saved here.
    if (f == 0) {
      const int st = saveType(T);
      if (st != 0) return st;
    }
  } else {
    // The word before the last of the entry leads to the list: with E = 20 and S = 3 it is word
    // 59. It is a position in array 12, where the start of the list in array 14 is found 13 words
    // further on.
    const int record = ICDR00(11, S * E - 1);
    const int list = record >= 1 ? ICDR00(12, record + 13) : 0;
    if (s.IERR < 0 || list < 1) return -1;
    std::vector<int> types(static_cast<size_t>(w1));
    int ip = list;
    NCDR01(14, ip, w1, types.data());
    if (s.IERR < 0) return -1;
    std::vector<int> done;
    for (const int T : types) {
      if (T < 1 || T > highest) return -4;
      // A type named several times is saved once: 5, 7, 5 gives 5 and 7.
      if (std::find(done.begin(), done.end(), T) != done.end()) continue;
      done.push_back(T);
      const int f = firstWord(T);
      if (s.IERR < 0) return -1;
      if (f != 0) continue;
      const int st = saveType(T);
      if (st != 0) return st;
    }
  }
  storeOne(0);
  return s.IERR < 0 ? -1 : 0;
}

}  // namespace

// Writes one record: a control block with marks and mask, the data the mask asks for, and an end.
// MARK[0] = 0 selects free data described by the mask; another value selects element types. The
// sign of ISFILE is no part of the file number but tells the saving routines whether MD-file data
// are to be included.
void SAVE04(int ISFILE, const int* MARK, int NMASK, const int* MASK) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  const int u = s.IW;
  const int f = std::abs(ISFILE);
  // One word more than the longest mask is kept, filled with 0. An entry may begin at position 96
  // at the latest, and its sixth word is then element 100, still inside the copy.
  std::vector<int> mask(101, 0);
  for (int k = 0; k < std::clamp(NMASK, 0, 100); ++k) mask[static_cast<size_t>(k)] = MASK[k];
  const std::string enteringHead = "     ENTERING SAVE04 : ISFILE=" + iw(f, 4) + " MARK=" + iw(MARK[0], 5) +
                                   iw(MARK[1], 5) + " NMASK=" + iw(NMASK, 3) + " MASK=";
  const std::vector<int> given(MASK, MASK + std::clamp(NMASK, 0, 100));
  auto entering = [&]() { valueLines(u, enteringHead, given); };
  float treal = 0, tcpu = 0, tchan = 0;
  if (s.IPSWSA > 0) {
    blankLines(u, 1);
    entering();
    TIME00(treal, tcpu, tchan, 2);
  }
  int position = 1;
  auto report = [&](int code) {
    s.IERR = code;
    blankLines(u, 3);
    line(u, " *** ERROR RETURN FROM SAVE04 ***");
    blankLines(u, 1);
    line(u, "     ERROR FLAG =" + iw(code, 3));
    entering();
    line(u, "     IMASK=" + iw(position, 3));
  };
  if (f < 1 || f > s.requestedSaveFiles || NMASK < 1 || NMASK > 100 ||
      (MARK[0] != 0 && std::abs(MARK[0]) > highestElementType())) {
    return report(-2);
  }
  SADM04(f);
  // Up to here nothing has been written for this record, so the call can end without closing it.
  if (s.IERR < 0) return report(s.IERR == -2 ? -2 : -1);
  SCON04(MARK, NMASK, mask.data());
  int code = 0;
  if (s.IERR < 0) {
    code = -1;
  } else if (MARK[0] == 0) {
    // Entries take 6 words, or 5 for a supermatrix, and at least 5 must remain. The fourth to
    // sixth words give array or file, start and length; position stays on the entry that failed so
    // that the report can name it.
    while (position + 4 <= NMASK && code == 0) {
      const int* e = &mask[static_cast<size_t>(position - 1)];
      const int kind = e[0];
      int step = 6;
      const char* what = "SAVED FREE CD OR MD";
      if (kind == 111) {
        SCMD09(e[3], e[4], e[5], 1, ISFILE);
        what = "SAVED FREE DATA TYPE 111";
        if (s.IERR < 0) code = s.IERR == -2 ? -3 : -1;
      } else if (kind == 10) {
        SSPM04(e[3], e[4], ISFILE);
        step = 5;
        what = "SAVED FREE SUPERMATRIX";
        if (s.IERR < 0) code = s.IERR == -2 ? -3 : (s.IERR < -2 ? -5 : -1);
      } else if (kind == 11 || kind == 12) {
        // The kind is written before the data, and ADDF04 compares it with the mask. A negative
        // ISFILE leaves out MD-file areas together with this word.
        if (kind == 11 || ISFILE > 0) {
          storeOne(kind);
          int ip = e[4];
          STOR04(e[5], e[3], ip, nullptr, kind - 10);
        }
        if (s.IERR < 0) code = s.IERR == -2 ? -3 : -1;
      } else if (kind == 13) {
        SMAC04(ISFILE);
        what = "SAVED FREE DATA TYPE 111";
        if (s.IERR < 0) code = s.IERR == -2 ? -3 : -1;
      } else {
        code = -3;
      }
      if (code == 0 && s.IPSWSA > 1) {
        std::string l = "     " + std::string(what);
        l.resize(43, ' ');
        l += "WITH MASK=";
        for (int k = 0; k < step; ++k) l += iw(e[k], 7);
        line(u, l);
      }
      if (code == 0) position += step;
    }
  } else {
    code = saveElementTypes(MARK[0], NMASK, mask.data(), ISFILE, entering);
  }
  if (code != 0) report(code);
  // The record is closed so that the file stays readable.
  const int keep = s.IERR;
  // SDUM04 and TPMB04 do nothing while IERR is negative, so an error is put aside while the record
  // is closed and restored afterwards.
  if (keep < 0) s.IERR = 0;
  // Two end blocks close the file, and the step back places it before the second. The next record
  // overwrites that one, so a single end block separates records and two mark the end of the file.
  SDUM04();
  SDUM04();
  TPMB04(f);
  if (keep < 0) s.IERR = keep;
  if (s.IPSWSA > 0) {
    blankLines(u, 1);
    line(u, "     LEAVING SAVE04");
    TIME00(treal, tcpu, tchan, 3);
  }
  if (s.IPSWSA >= 0) {
    blankLines(u, 1);
    line(u, "     FINISHED SAVING OF RECORD WITH MARK(1)=" + iw(MARK[0], 6) + " MARK(2)=" + iw(MARK[1], 6));
    if (s.IERR < 0) line(u, "     RECORD IS IN ERROR");
  }
}

// Goes through the whole save file and loads the records whose marks are wanted and not excluded.
// MPMARK and MNMARK hold pairs of marks. The places of loaded free areas are listed in CD-array
// |IAFREE| from IPFREE on, with NFREE words in all.
void ADDF04(int IFLAG, int NPMARK, const int* MPMARK, int NNMARK, const int* MNMARK, int IARR, int IFILE, int IAF,
            int IAFREE, int& IPFREE, int& NFREE) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  const int u = s.IW;
  // NFREE brings in a mode and takes out a length, so its value on entry is kept before it is
  // cleared.
  const int ldstop = NFREE;
  const std::string entering = "  ENTERING ADDF04 : IFLAG=" + iw(IFLAG, 3) + " IARR=" + iw(IARR, 3) + " IFILE=" +
                               iw(IFILE, 3) + " IAF=" + iw(IAF, 3) + " IAFREE=" + iw(IAFREE, 3) + " NPMARK=" +
                               iw(NPMARK, 4) + " NNMARK=" + iw(NNMARK, 4);
  auto markLines = [&]() {
    line(u, "  -LDSTOP" + iw(ldstop, 7));
    blankLines(u, 1);
    valueLines(u, "      MPMARK=", std::vector<int>(MPMARK, MPMARK + 2 * std::max(0, NPMARK)));
    if (NNMARK > 0) {
      blankLines(u, 1);
      valueLines(u, "      MNMARK=", std::vector<int>(MNMARK, MNMARK + 2 * NNMARK));
    }
  };
  float treal = 0, tcpu = 0, tchan = 0;
  if (s.IPSWSA >= 1) {
    blankLines(u, 1);
    line(u, entering);
    markLines();
    TIME00(treal, tcpu, tchan, 2);
  }
  int loaded = 0, ignored = 0, inError = 0, level = 0;
  // A positive IFLAG loads the data as well. Otherwise the sign of NFREE chooses between -4, which
  // restores the administration, and -3, which shifts MD-file numbers by 4.
  const int idatyp = IFLAG > 0 ? 1 : (ldstop < 0 ? -4 : -3);
  int mdFile = std::abs(IFILE) + (idatyp == -3 ? 4 : 0);
  NFREE = 0;
  const int f = std::abs(IFLAG);
  auto finish = [&]() {
    // After two end blocks have been read, one step back leaves the file between them, where
    // SAVE04 leaves it too, so a new record can be added.
    TPMB04(f);
    if (s.IPSWSA > 0) {
      blankLines(u, 1);
      line(u, "     FINISHED LOADING OF FILE" + iw(f, 3));
      line(u, "     NO. OF RECORDS LOADED   :" + iw(loaded, 5));
      line(u, "     NO. OF RECORDS IGNORED  :" + iw(ignored, 5));
      line(u, "     NO. OF RECORDS IN ERROR :" + iw(inError, 5));
      line(u, "     LEAVING ADDF04 : IPFREE=" + iw(IPFREE, 8) + " NFREE=" + iw(NFREE, 6));
      TIME00(treal, tcpu, tchan, 3);
    }
  };
  auto fail = [&](int code, bool positioned) {
    s.IERR = code;
    blankLines(u, 3);
    line(u, " *** ERROR RETURN FROM ADDF04 ***");
    blankLines(u, 1);
    line(u, "     ERROR FLAG =" + iw(code, 3));
    line(u, entering);
    markLines();
    if (positioned) {
      const int keep = s.IERR;
      // The flag is cleared for a moment because TPMB04 would otherwise return without moving the
      // file.
      s.IERR = 0;
      finish();
      s.IERR = keep;
    }
  };
  if (f < 1 || f > s.requestedSaveFiles || NPMARK < 1 || NNMARK < 0 || IAFREE == 0 || std::abs(IAFREE) > s.NCDA ||
      IARR > s.NCDA || std::abs(IAFREE) == IARR || mdFile > s.requestedMdFiles) {
    return fail(-2, false);
  }
  // Asking for 0 words gives the next free position in the list array without taking space. With a
  // negative IAFREE the caller's IPFREE is used instead.
  if (IAFREE > 0) IPFREE = IACD03(IAFREE, 0);
  int running = IPFREE;
  SADM04(f);
  TPRW04(f);
  if (s.IERR < 0) return fail(-1, false);
  int icon = 0, mark[2] = {0, 0};
  LCON04(icon, mark);
  auto matches = [&](const int* m, int count) {
    for (int j = 0; j < count; ++j) {
      const int a = m[2 * j], b = m[2 * j + 1];
      // A 0 in a pair fits any mark: (5, 0) accepts (5, 1) and (5, 9), and (0, 0) accepts every
      // record.
      if ((a == 0 || a == mark[0]) && (b == 0 || b == mark[1])) return true;
    }
    return false;
  };
  auto warn = [&](int flag) {
    blankLines(u, 3);
    line(u, " *** WARNING FROM ADDF04 ***");
    blankLines(u, 1);
    line(u, "     ERROR FLAG =" + iw(flag, 3));
    line(u, "     ERROR WHEN PROCESSING RECORD WITH ID. MARK" + iw(mark[0], 10) + iw(mark[1], 10));
  };
  while (s.IERR >= 0 && icon != 1 && icon != -1) {
    // The remaining negative codes warn about blocks passed during the search. The record found is
    // still usable and is handled like any other.
    if (icon < 0) {
      level = 1;
      warn(1);
    }
    if (!matches(MPMARK, NPMARK) || matches(MNMARK, NNMARK)) {
      if (s.IPSWSA > 1) line(u, "     SAVE RECORD WITH ID. MARK" + iw(mark[0], 10) + iw(mark[1], 10) + " IGNORED");
      ++ignored;
      // With 1 the data blocks of the record passed over do not lead to warnings.
      icon = 1;
      LCON04(icon, mark);
      continue;
    }
    if (s.IPSWSA > 1) line(u, "     SAVE RECORD WITH ID. MARK" + iw(mark[0], 10) + iw(mark[1], 10) + " ACCEPTED");
    int errorKind = 0;  // 1: skip the rest; 2: search from the current block
    bool fatal = false;
    if (mark[0] != 0) {
      LTYP04(mark[0], IAF, mdFile, idatyp);
      if (s.IERR == -2) errorKind = 2;
      else if (s.IERR <= -3 && s.IERR >= -7) errorKind = 1;
      else if (s.IERR < 0) fatal = true;
    } else {
      const SaveRecordControl& rc = gSaveRecordControl;
      // The mask is copied because the entries are changed to the new places while loading. As in
      // SAVE04, the extra word keeps the sixth word of a late entry inside.
      std::vector<int> m(101, 0);
      std::copy(rc.MASK, rc.MASK + rc.NMASK, m.begin());
      int pos = 1;
      while (pos + 4 <= rc.NMASK && errorKind == 0 && !fatal) {
        int* e = &m[static_cast<size_t>(pos - 1)];
        const int kind = e[0];
        const char* what = "LOADED FREE CD OR MD";
        int step = 6;
        if (kind == 111) {
          LCMD09(e[3], 1, e[4], e[5], idatyp);
          what = "LOADED FREE DATA TYPE 111";
          if (s.IERR == -2) errorKind = 1;
          else if (s.IERR == -3) errorKind = 2;
          else if (s.IERR < 0) fatal = true;
        } else if (kind == 13) {
          LMAC04(idatyp);
          what = "LOADED FREE DATA TYPE 111";
          if (s.IERR == -2) errorKind = 1;
          else if (s.IERR == -3) errorKind = 2;
          else if (s.IERR < 0) fatal = true;
        } else if (kind <= 10) {
          LSPM04(e[3], e[4], mdFile);
          step = 5;
          what = "LOADED FREE SUPERMATRIX";
          if (s.IERR == -2) errorKind = 2;
          else if (s.IERR < -2) errorKind = 1;
          else if (s.IERR < 0) fatal = true;
          if (!fatal && errorKind == 0) {
            // LSPM04 has put the new array and start into the entry, so the list receives the
            // place where the supermatrix now lies.
            NCDW01(std::abs(IAFREE), running, 5, e);
            if (s.IERR < 0) fatal = true;
          }
        } else {
          const int word = loadOne();
          if (s.IERR < 0) {
            if (s.IERR == -3) errorKind = 2;
            else if (s.IERR < -1) errorKind = 1;
            else fatal = true;
          } else if (word != kind) {
            // The word read is not the kind the mask names, so mask and data are out of step. The
            // search resumes at the current block.
            errorKind = 2;
          } else {
            const int istyp = kind - 10;
            int ptr = 0;
            if (istyp <= 1) {
              // A negative IARR loads to the place named in the mask; otherwise new space is taken
              // in array IARR and the entry changed to it.
              if (IARR < 0) {
                ptr = e[4];
              } else {
                ptr = IACD03(IARR, e[5]);
                e[3] = IARR;
              }
              // The list grows in this array beyond the space taken so far, so loading data there
              // could overwrite it.
              if (e[3] == std::abs(IAFREE)) {
                fail(-2, true);
                return;
              }
            } else {
              if (idatyp < 0) {
                line(u, " *** ERROR IN CODE ADDF04, SAVE FILE CONTAINS MD DATA");
                line(u, " IDATYP=" + iw(kind, 6) + " IFIL=" + iw(IFILE, 6) + " IFLAG=" + iw(idatyp, 6));
                fail(-1, true);
                return;
              }
              if (IFILE < 0) {
                ptr = e[4];
              } else {
                int file = mdFile;
                ptr = IAMD03(file, e[5]);
                e[3] = file;
              }
            }
            if (s.IERR < 0) {
              fatal = true;
            } else {
              // LOAD04 moves q to the end of the area, while ptr keeps the start for the list.
              int q = ptr;
              LOAD04(e[5], e[3], q, nullptr, istyp <= 1 ? 1 : 2);
              if (s.IERR == -3) errorKind = 2;
              else if (s.IERR < -1) errorKind = 1;
              else if (s.IERR < 0) fatal = true;
              else {
                e[4] = ptr;
                NCDW01(std::abs(IAFREE), running, 6, e);
                if (s.IERR < 0) fatal = true;
              }
            }
          }
        }
        if (errorKind == 0 && !fatal) {
          if (s.IPSWSA > 2) {
            std::string l = "     " + std::string(what);
            l.resize(44, ' ');
            l += "WITH MASK=";
            for (int k = 0; k < step; ++k) l += iw(e[k], 7);
            line(u, l);
          }
          pos += step;
        }
      }
    }
    if (fatal) return fail(-1, false);
    if (errorKind != 0) {
      level = 2;
      warn(2);
      // The limit ends a run over a badly damaged file after more than 1000 faulty records.
      if (++inError > 1000) return fail(-6, true);
      s.IERR = 0;
      // A value of 1 passes the rest of the record quietly; 2 first looks at the block in the
      // buffer, which may already be the control block of the next record.
      icon = errorKind == 1 ? 1 : 2;
      LCON04(icon, mark);
      continue;
    }
    if (s.IPSWSA > 1) line(u, "     SAVE RECORD WITH ID. MARK" + iw(mark[0], 10) + iw(mark[1], 10) + " LOADED");
    ++loaded;
    icon = 0;
    LCON04(icon, mark);
  }
  if (s.IERR < 0) return fail(-1, false);
  s.IERR = level;
  NFREE = running - IPFREE;
  if (IAFREE > 0) {
    const int keep = s.IERR;
    s.IERR = 0;
    // The list was written before its space was taken. Now the space is claimed, and it must begin
    // at IPFREE; another start means that something else was placed in the array during the load.
    const int at = IACD03(IAFREE, NFREE);
    if (s.IERR < 0 || (NFREE > 0 && at != IPFREE)) return fail(-1, true);
    s.IERR = keep;
  }
  finish();
}
