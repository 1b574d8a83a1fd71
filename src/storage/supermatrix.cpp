// Supermatrices: descriptors and directories in CD-arrays, block areas on
// one MD-file, the block numbering and the prints.
#include <cstring>
#include <vector>

#include "storage/storage_internal.h"

using namespace dhs;

namespace {

// A descriptor in CD-array words: word 3 is the type, word 4 the CD-array of the directory, word 5
// its pointer there, words 6 and 7 the row and column partition counts, and from word 8 the
// partition pointers. The named fields stay 0 for types below 2 and for 105, where the reader
// fills at most w.
struct Descriptor {
  int type = 0, ma = 0, ipma = 0, nrp = 0, ncp = 0;
  std::vector<int> w;     // all words read
  std::vector<int> rows;  // r(1..NRP+1)
  std::vector<int> cols;  // c(1..NCP+1)
  // Words the descriptor takes in its CD-array: seven fixed words, then NRP+1 row pointers, and
  // for type 5 also NCP+1 column pointers. Type 5 with 2 row and 3 column partitions gives 9 + 2 +
  // 3 = 14.
  long long length() const {
    if (type < 2) return 3;
    if (type == 105) return 7;
    return type == 5 ? 9LL + nrp + ncp : 8LL + nrp;
  }
};

int element(int ia, int ip) { return ICDR00(ia, ip); }

// Reads the descriptor at (MDI, IPMDI): false when its contents are wrong.
bool readDescriptor(int MDI, int IPMDI, Descriptor& d, bool check) {
  const SAFE& s = gSAFE;
  d.type = element(MDI, IPMDI + 2);
  if (s.IERR < 0) return false;
  // These types have no partition lists, so the result is true without further tests, even for a
  // negative type; callers that care must test the type themselves.
  if (d.type < 2 || d.type == 105) {
    if (d.type == 105) {
      d.w.resize(7);
      int ip = IPMDI;
      NCDR01(MDI, ip, 7, d.w.data());
    }
    return s.IERR >= 0;
  }
  if (d.type > 5) return false;
  d.w.resize(7);
  int ip = IPMDI;
  NCDR01(MDI, ip, 7, d.w.data());
  if (s.IERR < 0) return false;
  d.ma = d.w[3];
  d.ipma = d.w[4];
  d.nrp = d.w[5];
  d.ncp = d.w[6];
  // With check off, a descriptor with a bad directory pointer is still read as far as possible,
  // which lets DMCD05 print damaged contents.
  if (check) {
    if (d.ma < 1 || d.ma > s.NCDA || d.ipma < 1 || d.nrp < 1) return false;
    // Types 2 to 4 have no column partitions of their own and must carry -1 here; type 5 needs at
    // least one.
    if (d.type < 5 ? d.ncp != -1 : d.ncp < 1) return false;
  }
  // Tested even with check off, because the count sizes the vector and a damaged word must not
  // drive the allocation.
  if (d.nrp < 1 || d.nrp > 1000000) return false;
  d.rows.resize(static_cast<size_t>(d.nrp + 1));
  // NCDR01 has moved ip past the seven fixed words, so this read starts at the row pointers and
  // the next one at the column pointers.
  NCDR01(MDI, ip, d.nrp + 1, d.rows.data());
  if (d.type == 5) {
    if (d.ncp < 1 || d.ncp > 1000000) return false;
    d.cols.resize(static_cast<size_t>(d.ncp + 1));
    NCDR01(MDI, ip, d.ncp + 1, d.cols.data());
  }
  if (s.IERR < 0) return false;
  if (!check) return true;
  const long long limit = static_cast<long long>(s.MAXSUB) * s.MAXSUB;
  // The pointers must start at 1 and rise strictly, by at most MAXSUB squared per step (36 x 36 =
  // 1296 by default). The list 1, 4, 6 describes two partitions of sizes 3 and 2.
  auto partitionsOk = [&](const std::vector<int>& p) {
    if (p.empty() || p[0] != 1) return false;
    for (size_t i = 1; i < p.size(); ++i) {
      const long long step = static_cast<long long>(p[i]) - p[i - 1];
      if (step < 1 || step > limit) return false;
    }
    return true;
  };
  return partitionsOk(d.rows) && (d.type != 5 || partitionsOk(d.cols));
}

int rowSize(const Descriptor& d, int i) { return d.rows[static_cast<size_t>(i)] - d.rows[static_cast<size_t>(i - 1)]; }
int colSize(const Descriptor& d, int j) { return d.cols[static_cast<size_t>(j)] - d.cols[static_cast<size_t>(j - 1)]; }

// Block sizes in reals, in directory order.
std::vector<long long> blockSizes(const Descriptor& d) {
  std::vector<long long> v;
  // The order must agree with INDX29 called with IOPT 1, since sizes and directory entries are
  // matched by index. For row pointers 1, 4, 6 type 2 gives 3, 2 (one vector per partition), type
  // 3 gives 9, 4 (square diagonal blocks) and type 4 gives 9, 6, 4 (upper triangle by columns).
  switch (d.type) {
    case 2:
      for (int i = 1; i <= d.nrp; ++i) v.push_back(rowSize(d, i));
      break;
    case 3:
      for (int i = 1; i <= d.nrp; ++i) v.push_back(static_cast<long long>(rowSize(d, i)) * rowSize(d, i));
      break;
    case 4:
      for (int j = 1; j <= d.nrp; ++j) {
        for (int i = 1; i <= j; ++i) v.push_back(static_cast<long long>(rowSize(d, i)) * rowSize(d, j));
      }
      break;
    case 5:
      for (int j = 1; j <= d.ncp; ++j) {
        for (int i = 1; i <= d.nrp; ++i) v.push_back(static_cast<long long>(rowSize(d, i)) * colSize(d, j));
      }
      break;
    default:
      break;
  }
  return v;
}

// Writes entries from..to-1 (0-based) to CD-array ma, where start is the position of entry 0, not
// of entry from. 700 entries go out as runs of 300, 300 and 100; an empty range writes nothing.
void writeEntries(int ma, int start, const std::vector<int>& entries, size_t from, size_t to) {
  // Runs of 300 words.
  for (size_t k = from; k < to; k += 300) {
    const size_t n = std::min<size_t>(300, to - k);
    int ip = start + static_cast<int>(k);
    NCDW01(ma, ip, static_cast<int>(n), entries.data() + k);
  }
}

}  // namespace

int INDX29(int I, int K, int M, int N, int ITYP, int IOPT, int& IERRX) {
  IERRX = 0;
  const int u = gSAFE.IW;
  auto report = [&](const std::string& values) {
    IERRX = -1;
    blankLines(u, 3);
    line(u, " *** ERROR RETURN FROM INDX29 ***");
    blankLines(u, 1);
    line(u, "     ERROR FLAG =" + iw(-1, 3));
    blankLines(u, 1);
    line(u, values);
    return 0;
  };
  if (I > M || K > N) {
    return report("     I =" + iw(I, 3) + "   K =" + iw(K, 3) + "   M =" + iw(M, 3) + "   N =" + iw(N, 3));
  }
  // With M = 3 and N = 2, block (2, 2) is entry 2 + 3 x 1 = 5 by columns and 2 + 2 x 1 = 4 by
  // rows.
  if (ITYP > 4) return IOPT < 2 ? I + M * (K - 1) : K + N * (I - 1);
  // Symmetric numbering of the upper triangle by columns: (I, K) and (K, I) share one entry, so
  // (1, 2) and (2, 1) both give 1 + 2 x 1 / 2 = 2.
  if (ITYP == 4) {
    if (I < K) return I + K * (K - 1) / 2;
    if (I == K) return I * (I + 1) / 2;
    return K + I * (I - 1) / 2;
  }
  // The remaining types hold diagonal blocks alone, so an off-diagonal request is an error.
  if (I == K) return I;
  return report("     I =" + iw(I, 3) + "   K =" + iw(K, 3) + "   ITYP =" + iw(ITYP, 3));
}

void DMCD05(int MDI, int IPMDI, int IOPT) {
  SAFE& s = gSAFE;
  const int u = s.IW;
  blankLines(u, 1);
  line(u, "     DUMP OF MATRIX CONTROL DATA");
  if (s.IERR < 0) {
    line(u, "     THE DUMP IS PROHIBITED BY THE ERROR FLAG");
    return;
  }
  Descriptor d;
  // The result is ignored on purpose: whatever was read before the reader gave up is printed, and
  // the size tests below decide how far the print can go.
  readDescriptor(MDI, IPMDI, d, false);
  if (s.IERR < 0) return;
  if (d.type < 2) {
    line(u, "     " + std::string(15, ' ') + " IT=" + iw(d.type, 4));
    return;
  }
  const std::vector<int>& w = d.w;
  if (w.size() < 7) return;
  blankLines(u, 1);
  line(u, "      MDI=" + iw(MDI, 4) + " IPMDI=" + iw(IPMDI, 9) + " IT=" + iw(d.type, 4) + " MA=" + iw(w[3], 4) +
              " IPMA=" + iw(w[4], 9) + " NRP=" + iw(w[5], 5) + " NCP=" + iw(w[6], 5));
  if (d.type == 105 || d.rows.empty()) return;
  auto values = [&](const std::vector<int>& v) {
    for (size_t i = 0; i < v.size(); i += 10) {
      std::string row = "     ";
      for (size_t j = i; j < std::min(v.size(), i + 10); ++j) row += iw(v[j], 12);
      line(u, row);
    }
  };
  line(u, "     MATRIX OF ROW PARTITIONS");
  values(d.rows);
  if (d.ncp >= 1 && !d.cols.empty()) {
    line(u, "     MATRIX OF COLUMN PARTITIONS");
    values(d.cols);
  }
  // The directory holds the file number in its first word and the block entries from its third,
  // hence the offset of 2. Its pointer is tested here because the descriptor was read without
  // checks.
  if (IOPT == 2 && d.ma >= 1 && d.ma <= s.NCDA && d.ipma >= 1) {
    const std::vector<long long> sizes = blockSizes(d);
    line(u, "     ADDRESSES TO THE SUBMATRICES");
    line(u, "     FILE :" + iw(element(d.ma, d.ipma), 5));
    std::vector<int> entries(sizes.size());
    int ip = d.ipma + 2;
    if (!entries.empty()) NCDR01(d.ma, ip, static_cast<int>(entries.size()), entries.data());
    values(entries);
  }
}

// Reads the nonzero marks in the directory, allocates an area for each marked block, and replaces
// the marks by pointers once every block lies on one file. On success IFILE returns that file as a
// positive number.
void ALSM03(int MDI, int IPMDI, int& IFILE) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  const int u = s.IW;
  const int callerFile = IFILE;
  int F = std::abs(IFILE);
  const std::string entering =
      "     ENTERING ALSM03 : MDI=" + iw(MDI, 5) + " IPMDI=" + iw(IPMDI, 9) + " IFILE=" + iw(callerFile, 5);
  if (s.IPSWAL > 0) {
    blankLines(u, 1);
    line(u, entering);
  }
  auto fail = [&](int code) {
    s.IERR = code;
    blankLines(u, 3);
    line(u, " *** ERROR RETURN FROM ALSM03 ***");
    blankLines(u, 1);
    line(u, "     ERROR FLAG =" + iw(code, 3));
    line(u, entering);
    // Code -2 means the arguments themselves are unusable, so there is nothing to dump. For the
    // others the flag is cleared for the time of the dump, because DMCD05 and the CD reads stop on
    // a negative flag, and is then set again.
    if (code != -2) {
      blankLines(u, 1);
      line(u, "     DUMP OF MDI OF THE SUPERMATRIX IS ATTEMPTED");
      s.IERR = 0;
      DMCD05(MDI, IPMDI, 2);
      s.IERR = code;
      blankLines(u, 1);
      line(u, "     VALUES OF ELEMENTS MAXSUB AND NCDA OF COMMON/SAFE/ :" + iw(s.MAXSUB, 4) + iw(s.NCDA, 4));
    }
  };
  if (IFILE == 0 || F > s.NMDF || MDI < 1 || MDI > s.NCDA || IPMDI < 1) return fail(-2);
  Descriptor d;
  const int type = element(MDI, IPMDI + 2);
  if (s.IERR < 0) return fail(-1);
  // These types have no blocks; the call succeeds and just drops the sign of IFILE.
  if (type == 0 || type == 1) {
    IFILE = F;
    return;
  }
  if (type == 105 || type < 0 || type > 5) return fail(-3);
  if (!readDescriptor(MDI, IPMDI, d, true)) return fail(s.IERR < 0 ? -1 : -3);
  const std::vector<long long> sizes = blockSizes(d);
  const size_t n = sizes.size();
  // A mark of 0 means a zero block without an area; a negative mark means an area is wanted but
  // the block counts as zero for now. PSMS05 reads the signs the same way.
  std::vector<int> flags(n), entries(n, 0);
  int ip = d.ipma + 2;
  if (n > 0) NCDR01(d.ma, ip, static_cast<int>(n), flags.data());
  if (s.IERR < 0) return fail(-1);
  // Releases the areas of blocks 0..upto-1 that were allocated on file f.
  auto releaseDone = [&](size_t upto, int f) {
    for (size_t k = 0; k < upto; ++k) {
      if (entries[k] != 0) REMD03(f, std::abs(entries[k]), static_cast<int>(sizes[k]));
      // A positive status only says that the area was not known as allocated. It must not stop the
      // remaining releases; a negative flag is kept for the caller to test.
      if (s.IERR > 0) s.IERR = 0;
    }
  };
  for (bool restart = true; restart;) {
    restart = false;
    for (size_t k = 0; k < n; ++k) {
      if (flags[k] == 0) {
        entries[k] = 0;
        continue;
      }
      if (sizes[k] > 2147483647LL) return fail(-3);
      // The negative sign permits IAMD03 to fall back to a later file. It is rebuilt for each
      // block because the call overwrites f with the file used.
      int f = callerFile < 0 ? -F : F;
      const int p = IAMD03(f, static_cast<int>(sizes[k]));
      // The flag has to be cleared first, since the directory write and the releases would return
      // at once while it is negative.
      if (s.IERR == -3 || s.IERR == -319) {
        s.IERR = 0;
        writeEntries(d.ma, d.ipma + 2, entries, 0, k);
        releaseDone(k, F);
        return fail(-4);
      }
      if (s.IERR < 0) return fail(-1);
      // A positive status still comes with a usable area, so it is not passed on.
      if (s.IERR > 0) s.IERR = 0;
      // The directory has room for one file number, so blocks cannot be spread over files. If
      // blocks 1 and 2 lie on file 1 and block 3 lands on file 2, all three areas are released and
      // the loop starts again from block 1 on file 2.
      if (f != F) {
        // The block went to a later file: every block moves there.
        REMD03(f, p, static_cast<int>(sizes[k]));
        releaseDone(k, F);
        if (s.IERR < 0) return fail(-1);
        std::fill(entries.begin(), entries.end(), 0);
        F = f;
        restart = true;
        break;
      }
      // The sign of the mark is carried over: a mark of -1 with an area at 120 is stored as -120.
      entries[k] = flags[k] < 0 ? -p : p;
    }
  }
  writeEntries(d.ma, d.ipma + 2, entries, 0, n);
  // SCDW00 advances its position argument, so a copy is passed and d.ipma keeps pointing at the
  // directory's first word.
  int dp = d.ipma;
  SCDW00(d.ma, dp, F);
  if (s.IERR < 0) return fail(-1);
  IFILE = F;
  if (s.IPSWAL > 1) DMCD05(MDI, IPMDI, 2);
  if (s.IPSWAL > 0) {
    blankLines(u, 1);
    line(u, "     LEAVING ALSM03 : IFILE=" + iw(F, 5));
  }
}

// Releases from the inside out: the block areas on the MD-file, then the directory, then the
// descriptor. The descriptor and directory are needed to find the blocks, so they must outlive
// them.
void RESM03(int MDI, int IPMDI) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  const int u = s.IW;
  const std::string entering = "     ENTERING RESM03 : MDI=" + iw(MDI, 4) + " IPMDI=" + iw(IPMDI, 6);
  if (s.IPSWAL > 1) {
    blankLines(u, 1);
    line(u, entering);
  }
  if (s.IPSWAL >= 1) line(u, "     RELEASE OF MATRIX WITH POINTER TO MDI =" + iw(IPMDI, 8));
  auto fail = [&](int code) {
    s.IERR = code;
    blankLines(u, 3);
    line(u, " *** ERROR RETURN FROM RESM03 ***");
    blankLines(u, 1);
    line(u, "     ERROR FLAG =" + iw(code, 3));
    line(u, entering);
    if (code != -2) {
      line(u, "     DUMP OF MDI OF THE SUPERMATRIX IS ATTEMPTED");
      s.IERR = 0;
      DMCD05(MDI, IPMDI, 2);
      s.IERR = code;
    }
  };
  // Used when REMD03 returns a positive status. The release stops there with directory and
  // descriptor still in place, and the status is left in IERR. It is cleared around the print
  // because PSMS05 takes any nonzero flag as an error.
  auto warning = [&]() {
    const int code = s.IERR;
    if (s.IPSWAL >= 0) {
      blankLines(u, 2);
      line(u, " *** WARNING FROM RESM03 ***");
      line(u, "     STATUS FLAG =" + iw(code, 3));
      line(u, "     DUMP OF MDI OF THE SUPERMATRIX IS ATTEMPTED");
      s.IERR = 0;
      int stored = 0, allocated = 0;
      PSMS05(MDI, IPMDI, 3, stored, allocated);
      s.IERR = code;
    }
  };
  if (MDI < 1 || MDI > s.NCDA || IPMDI < 1) return fail(-2);
  const int type = element(MDI, IPMDI + 2);
  if (s.IERR < 0) return fail(-1);
  if (type < 0 || (type > 5 && type != 105)) return fail(-3);
  // The words are zeroed before release, so a stale pointer to them finds type 0. CDAC01 advances
  // its position, hence the copy, while RECD03 needs the original start.
  auto releaseDescriptor = [&](int words) {
    int ip = IPMDI;
    CDAC01(MDI, ip, words, 0);
    RECD03(MDI, IPMDI, words);
  };
  if (type <= 1) {
    releaseDescriptor(3);
  } else if (type == 105) {
    Descriptor d;
    readDescriptor(MDI, IPMDI, d, false);
    if (s.IERR < 0) return fail(-1);
    // A file number beyond the file slots ends the call with nothing released and no error set.
    if (d.w[3] > s.NMDF) return;
    // Type 105 has no directory: words 4 and 5 give the file and pointer of its single area, words
    // 6 and 7 its dimensions.
    REMD03(d.w[3], d.w[4], d.w[5] * d.w[6]);
    if (s.IERR > 0) return warning();
    if (s.IERR < 0) return fail(-1);
    releaseDescriptor(7);
  } else {
    Descriptor d;
    if (!readDescriptor(MDI, IPMDI, d, true)) return fail(s.IERR < 0 ? -1 : -3);
    const int file = element(d.ma, d.ipma);
    if (s.IERR < 0) return fail(-1);
    if (file < 0 || file > s.NMDF) return;
    const std::vector<long long> sizes = blockSizes(d);
    // File number 0 means no blocks were allocated; the directory and descriptor are still
    // released below.
    if (file != 0 && !sizes.empty()) {
      std::vector<int> entries(sizes.size());
      int ip = d.ipma + 2;
      NCDR01(d.ma, ip, static_cast<int>(sizes.size()), entries.data());
      if (s.IERR < 0) return fail(-1);
      for (size_t k = 0; k < sizes.size(); ++k) {
        // Entries 0 and -1 have no area to give back. Other negative entries do own one, at their
        // absolute value.
        if (entries[k] == 0 || entries[k] == -1) continue;
        REMD03(file, std::abs(entries[k]), static_cast<int>(sizes[k]));
        if (s.IERR > 0) return warning();
        if (s.IERR < 0) return fail(-1);
      }
    }
    // The 2 covers the words ahead of the entries. RECD03 releases the last area allocated in an
    // array, so where both share one, a directory allocated after its descriptor has to go first.
    RECD03(d.ma, d.ipma, static_cast<int>(sizes.size()) + 2);
    releaseDescriptor(static_cast<int>(d.length()));
  }
  if (s.IERR < 0) return fail(-1);
  if (s.IPSWAL > 1) DMCD05(MDI, IPMDI, 2);
  if (s.IPSWAL >= 2) line(u, "     LEAVING RESM03");
}

// IP is a 1-based position in IWORK. The value niwork is special: it asks for the descriptor at
// the end of the area, and IP then returns where it was put.
void MDIR29(int MDI, int IPMDI, int& IP, int& NEXT) {
  SAFE& s = gSAFE;
  int* iwork = gDhsWorkArrays.IWORK;
  // NIWORK can be set by callers, so it is limited to the real size of the array.
  const int niwork = std::min(s.NIWORK, kIntWorkCapacity);
  auto outside = [&]() {
    // A positive code, so storage routines that test for a negative flag go on working; callers
    // have to test for nonzero.
    s.IERR = 2906;
    blankLines(s.IW, 3);
    line(s.IW, " *** ERROR detected by MDIR29 ***");
    line(s.IW, "     Array pointer outside IWORK. Error flag =" + iw(2906, 5));
  };
  std::vector<int> words;
  if (IPMDI == 0) {
    // Pointer 0 stands for no matrix and yields three zero words, that is, a descriptor of type 0.
    words.assign(3, 0);
  } else {
    words.resize(3);
    int ip = IPMDI;
    NCDR01(MDI, ip, 3, words.data());
    if (s.IERR >= 0 && words[2] > 1) {
      words.resize(7);
      NCDR01(MDI, ip, 4, words.data() + 3);
      if (s.IERR >= 0 && words[2] < 6) {
        // One formula serves types 2 to 5, because the -1 in the column count cancels one word:
        // NRP = 2 gives 2 - 1 + 2 = 3 row pointers, while type 5 with 2 and 3 partitions gives 7
        // words.
        const long long extra = static_cast<long long>(words[5]) + words[6] + 2;
        if (extra < 0 || extra > niwork) return outside();
        const size_t at = words.size();
        words.resize(at + static_cast<size_t>(extra));
        NCDR01(MDI, ip, static_cast<int>(extra), words.data() + at);
      }
    }
  }
  if (s.IERR >= 0) {
    const long long len = static_cast<long long>(words.size());
    long long start = IP;
    // With niwork = 1000000 and 11 words the start is 999989 and NEXT becomes 1000000.
    if (IP == niwork) start = niwork - len;
    else if (!(IP > 0 && IP < niwork - 7)) return outside();
    if (start < 1 || start + len - 1 > niwork) return outside();
    std::copy(words.begin(), words.end(), iwork + (start - 1));
    if (IP == niwork) IP = static_cast<int>(start);
    NEXT = static_cast<int>(start + len);
  }
  if (s.IERR < 0) {
    blankLines(s.IW, 3);
    line(s.IW, " *** DHS-Error detected by MDIR29 ***");
    line(s.IW, "     DHS Error flag =" + iw(s.IERR, 5));
  }
}

// DESCR must hold the full descriptor as MDIR29 lays it out, since the partition counts in it
// decide how many words are read.
void PMDI05(const int* DESCR) {
  const int u = gSAFE.IW;
  line(u, "     IDENTIFICATION             :" + iw(DESCR[0], 6) + iw(DESCR[1], 6));
  line(u, "     SUPERMATRIX TYPE           :" + iw(DESCR[2], 6));
  const int type = DESCR[2];
  if (type >= 2 && type <= 5) {
    line(u, "     CD ARRAY NO. CONTAINING MA :" + iw(DESCR[3], 20));
    line(u, "     POINTER WITHIN CD ARRAY    :" + iw(DESCR[4], 6));
    line(u, "     ROW PARTITIONS             :" + iw(DESCR[5], 6));
    line(u, "     COLUMN PARTITIONS          :" + iw(DESCR[6], 6));
    auto list = [&](const char* head, const int* v, int n) {
      std::string row = head;
      for (int i = 0; i < n; ++i) {
        // Twelve values fit on a line; continuation lines begin with 33 blanks, the width of the
        // heading, to keep the columns aligned.
        if (i > 0 && i % 12 == 0) {
          line(u, row);
          row = std::string(33, ' ');
        }
        row += iw(v[i], 6);
      }
      line(u, row);
    };
    const int nrp = std::max(0, DESCR[5]);
    list("     ROWWISE POINTERS           :", DESCR + 7, nrp + 1);
    // The column pointers follow the NRP+1 row pointers, at offset 7 + NRP + 1. The count -1 of
    // types 2 to 4 skips them.
    if (DESCR[6] >= 0) list("     COLUMNWISE POINTERS        :", DESCR + 8 + nrp, DESCR[6] + 1);
  } else if (type == 105) {
    line(u, "     FILE NUMBER                :" + iw(DESCR[3], 6));
  }
}

// IOP sets the depth: 0 just counts, 1 adds the totals line, 2 the descriptor, 3 a line per block,
// 4 the share of zeroes and 5 the values. Sizes are in reals. The integer work area is overwritten
// from word 1, and from IOP 4 the real work area too.
void PSMS05(int MDI, int IPMDI, int IOP, int& NSTORE, int& NALLOC) {
  SAFE& s = gSAFE;
  const int u = s.IW;
  NSTORE = NALLOC = 0;
  auto errorLines = [&](int code, bool arguments) {
    s.IERR = code;
    blankLines(u, 2);
    line(u, " *** ERROR RETURN FROM PSMS05 ***");
    blankLines(u, 1);
    line(u, "     ERROR FLAG =" + iw(code, 3));
    if (arguments) {
      blankLines(u, 1);
      line(u, "     IARA =" + iw(MDI, 4) + "  IPA =" + iw(IPMDI, 6) + "  IOP =" + iw(IOP, 6));
    }
  };
  if (MDI < 1 || MDI > s.NCDA || IPMDI < 1) return errorLines(-1, true);
  if (IOP > 1) {
    line(u, "     CD ARRAY CONTAINING MDI    :" + iw(MDI, 19));
    line(u, "     POINTER TO MDI             :" + iw(IPMDI, 6));
  }
  int ip = 1, next = 0;
  MDIR29(MDI, IPMDI, ip, next);
  // MDIR29 reports a bad position with a positive code, so any nonzero flag counts. A positive
  // status left from an earlier call would also end the print here.
  if (s.IERR != 0) return errorLines(-3, false);
  const int* desc = gDhsWorkArrays.IWORK;
  if (IOP > 1) PMDI05(desc);
  const int type = desc[2];
  if (type < 2) return;
  if (type > 5 && type != 105) return errorLines(-2, false);
  long long zeros = 0;
  auto examine = [&](int file, int ptr, long long size, int rowsOfBlock, int row, int col) {
    const bool temporary = ptr < 0;
    if (ptr == 0) {
      if (IOP > 2) {
        blankLines(u, 1);
        line(u, "     SUBMATRIX :    ROW:" + iw(row, 4) + "   COLUMN:" + iw(col, 4) + "    IS EQUAL TO ZERO");
      }
      return true;
    }
    // Temporary zero blocks count as allocated but not as stored, so NALLOC exceeds NSTORE by
    // their size.
    NALLOC += static_cast<int>(size);
    if (IOP > 2) {
      blankLines(u, 1);
      line(u, "     SUBMATRIX :    ROW:" + iw(row, 4) + "   COLUMN:" + iw(col, 4) + "    ADDRESS IN FILE:" +
                  iw(std::abs(ptr), 12) + "    SIZE:" + iw(size, 12));
    }
    if (temporary) {
      if (IOP > 2) line(u, "     THE SUBMATRIX IS TEMPORARY ZERO");
      return true;
    }
    NSTORE += static_cast<int>(size);
    // Blocks larger than the work area are not read, so they get no zero count and no values.
    if (IOP > 3 && size <= std::min(s.NWORK, kRealWorkCapacity)) {
      // MARD02 advances its pointer, so it gets a copy.
      int p = ptr;
      MARD02(file, p, static_cast<int>(size), reinterpret_cast<float*>(gDhsWorkArrays.WORK));
      if (s.IERR < 0) return false;
      long long z = 0;
      for (long long k = 0; k < size; ++k) {
        float v;
        std::memcpy(&v, &gDhsWorkArrays.WORK[k], 4);
        z += v == 0.0f;
      }
      zeros += z;
      blankLines(u, 1);
      // Whole-number percentage, rounded down: 1 zero among 3 values prints 33.
      line(u, iw(size > 0 ? 100 * z / size : 0, 4) + " PERCENT ZEROES.");
      if (IOP > 4 && rowsOfBlock > 0) {
        // Values are stored column by column, so with 3 rows the element in row 2, column 3 is at
        // offset 2 x 3 + 1 = 7. Wide blocks are printed in panels of eight columns.
        const int cols = static_cast<int>(size / rowsOfBlock);
        for (int c0 = 0; c0 < cols; c0 += 8) {
          blankLines(u, 2);
          std::string head(8, ' ');
          for (int c = c0; c < std::min(cols, c0 + 8); ++c) head += iw(c + 1, 14);
          line(u, head);
          for (int r = 0; r < rowsOfBlock; ++r) {
            std::string rowText = std::string(6, ' ') + iw(r + 1, 6);
            for (int c = c0; c < std::min(cols, c0 + 8); ++c) {
              float v;
              std::memcpy(&v, &gDhsWorkArrays.WORK[static_cast<size_t>(c) * rowsOfBlock + r], 4);
              char buf[32];
              std::snprintf(buf, sizeof buf, "%14.5E", static_cast<double>(v));
              rowText += buf;
            }
            line(u, rowText);
          }
        }
      }
    }
    return true;
  };
  bool ok = true;
  if (type == 105) {
    ok = examine(desc[3], desc[4], static_cast<long long>(desc[5]) * desc[6], desc[5], 1, 1);
  } else {
    const int nrp = desc[5];
    // Types 2 to 4 are square in partitions and store -1 as column count, so the row count stands
    // in for it.
    const int ncp = type < 5 ? nrp : desc[6];
    const int ma = desc[3], ipma = desc[4];
    const int file = element(ma, ipma);
    if (s.IERR < 0) return errorLines(-3, false);
    if (IOP > 1) line(u, "     FILE NUMBER                :" + iw(file, 6));
    // The first row pointer is desc[7] and the first column pointer desc[8 + nrp]; a size is the
    // difference of neighbouring pointers.
    auto srow = [&](int i) { return desc[7 + i] - desc[6 + i]; };
    auto scol = [&](int j) { return desc[8 + nrp + j] - desc[7 + nrp + j]; };
    for (int j = 1; j <= ncp && ok; ++j) {
      for (int i = 1; i <= nrp && ok; ++i) {
        // INDX29 would report off-diagonal blocks of types 2 and 3 as errors, and for type 4 the
        // lower triangle would count every off-diagonal block twice.
        if ((type == 2 || type == 3) && i != j) continue;
        if (type == 4 && i > j) continue;
        int err = 0;
        const int k = INDX29(i, j, nrp, ncp, type, 1, err);
        if (err != 0) {
          ok = false;
          break;
        }
        // k counts from 1 and the entries start two words into the directory, so entry 1 is at
        // ipma + 2.
        const int ptr = element(ma, ipma + 1 + k);
        if (s.IERR < 0) {
          ok = false;
          break;
        }
        const long long size = type == 2 ? srow(j)
                                         : (type == 5 ? static_cast<long long>(srow(i)) * scol(j)
                                                      : static_cast<long long>(srow(i)) * srow(j));
        ok = examine(file, ptr, size, type == 2 ? srow(j) : srow(i), i, j);
      }
    }
  }
  if (!ok) return errorLines(-3, false);
  if (IOP >= 1) {
    if (IOP < 4) {
      line(u, "     MATRIX " + iw(NSTORE, 8) + " WORDS STORED," + iw(NALLOC, 8) + " WORDS ALLOCATED");
    } else {
      line(u, "     MATRIX " + iw(NSTORE, 8) + " WORDS STORED," + iw(NALLOC, 8) + " WORDS ALLOCATED," + iw(zeros, 8) +
                  " ZERO WORDS," + iw(NSTORE - zeros, 8) + " Values different from zero.");
    }
  }
}
