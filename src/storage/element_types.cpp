// Element-type data of the library: the MARS table and the superelement
// list (release, search, print), and the saving and loading of element
// types on the save files by their element-type masks. The layout of the
// element-type administration is in docs/storage_files.md.
#include <algorithm>
#include <vector>

#include "frame/page.h"
#include "storage/storage_internal.h"

// Keeps the superelement list in gISELTY and moves element types between the CD-arrays and the
// save file. Saving starts in STYP04, which checks the mask and then writes the data code by code,
// handing codes 101 to 107 to SSES09. Loading starts in LTYP04, whose helper loadType releases the
// old data and reads the same sequence back, with LSES09 and LIAS09 for codes 101 and 107. The two
// sides share order and length rules, so a change to what is written needs the same change where
// it is read. Failures travel through gSAFE.IERR, and the public save, load and release routines
// return at once when it is already negative.
constinit ISELTY gISELTY;

using namespace dhs;

namespace {

// Element-type save words of SAFE: entry length of the element-type table,
// length of a type's count array, MARS entries, MARS sub-record length,
// MARS entry length; the first load word is the highest element-type number.
int entryLength() { return gSAFE.elementTypeSave[0]; }
int countLength() { return gSAFE.elementTypeSave[1]; }
// Handed out by reference because RMAR03 lowers the count when an entry leaves the MARS table.
int& NMARS() { return gSAFE.elementTypeSave[2]; }
int subRecordLength() { return gSAFE.elementTypeSave[3]; }
int MPMARS() { return gSAFE.elementTypeSave[4]; }
// Handed out by reference because loadType raises it when a type with a higher number has been
// loaded.
int& highestType() { return gSAFE.elementTypeLoad[0]; }

// These are CD-array numbers. From 13 on, the same number also names a word of the type's record:
// record word k points to the type's area in CD-array k, so word 33 leads to the repeat counts in
// CD-array 33.
constexpr int kTable = 11, kRecords = 12, kCounts = 13, kMarsLists = 39, kMarsSub = 40,
              kMars = 38, kRepeats = 33, kDescriptors = 41;

// Positions in CD-arrays count from 1. With an entry length of 10, type 1 starts at word 1 and
// type 3 at word 21.
int entryPosition(int type) { return (type - 1) * entryLength() + 1; }

// Gives an empty vector for a count of zero or less, without a library call. After a failed read
// the vector still has n words, so its size says nothing about success; callers have to look at
// IERR.
std::vector<int> readCd(int ia, int ip, int n) {
  std::vector<int> v(static_cast<size_t>(std::max(0, n)));
  if (n > 0) NCDR01(ia, ip, n, v.data());
  return v;
}

void writeCd(int ia, int ip, const std::vector<int>& v) {
  if (!v.empty()) NCDW01(ia, ip, static_cast<int>(v.size()), v.data());
}

void putCd(int ia, int ip, int value) { SCDW00(ia, ip, value); }

std::string values(const int* v, int n, int width) {
  std::string s;
  for (int k = 0; k < n; ++k) s += iw(v[k], width);
  return s;
}

// One element type as the tables hold it: its table entry and its record.
struct TypeData {
  int type = 0;
  std::vector<int> entry;  // E words
  int record = 0;          // pointer of the record in CD-array 12
  int length = 0;          // record length L
  // Reads from the CD-array on each call instead of keeping a copy, so a word changed with putCd
  // is seen by the next call. With the record at 200, word 33 is read from position 232.
  int word(int k) const { return ICDR00(kRecords, record + k - 1); }
  // Yields 0 when the type has no count array, which callers cannot tell from a count that is
  // really 0.
  int counts(int k) const {  // c_k of the type's count array
    const int p = word(kCounts);
    return p >= 1 ? ICDR00(kCounts, p + k - 1) : 0;
  }
};

// The last two words of the entry are the record's pointer and length. After a failed read or with
// an entry shorter than four words both stay 0, so callers test IERR first and then a record below
// 1.
TypeData readType(int type) {
  TypeData t;
  t.type = type;
  const int E = entryLength();
  t.entry = readCd(kTable, entryPosition(type), E);
  if (gSAFE.IERR < 0 || static_cast<int>(t.entry.size()) < 4) return t;
  t.record = t.entry[static_cast<size_t>(E - 2)];
  t.length = t.entry[static_cast<size_t>(E - 1)];
  return t;
}

// First record word that holds supermatrix pointers: after the triples of
// a basic type, 101 for a superelement.
int firstMatrixWord(const TypeData& t) {
  // A positive first entry word marks a superelement, here and in the rest of the code.
  if (t.entry[0] > 0) return 101;
  // Word 2 is m and word 3 is q. The q triples start at word m + 5, so with m = 2 and q = 3 they
  // fill words 7 to 15 and the first supermatrix word is 16.
  return t.word(2) + 3 * t.word(3) + 5;
}

// The arrays of a superelement in saving order with their length rules.
// A length below 0 leaves the array out; `present` is the record word that
// decides for the groups of arrays 21 to 25 and 27.
struct SuperArray {
  int k;
  long long length;
};

// Works out the length of superelement array k from n and the counts c, which must hold at least
// 19 words. A result of 0 still puts a length word on the file, while -1 means the file has no
// trace of the array. Saving and loading both call this, so they agree on which arrays are there.
long long superLength(int k, int n, const std::vector<int>& c, int word16, int word24, int word27) {
  auto C = [&](int i) { return static_cast<long long>(c[static_cast<size_t>(i - 1)]); };
  switch (k) {
    case 13: return countLength();
    case 14: return n;
    case 15: return C(1) + 1;
    case 16: return n + 1;
    // word16 is the last of the n + 1 words of array 16. If that word is 9, array 17 has 8 words.
    // Array 25 gets its length from array 24 in the same way.
    case 17: return word16 - 1;
    case 18: return C(2) > 0 ? C(2) : -1;
    case 19: return C(3) > 0 ? C(3) : -1;
    case 20: return C(4) > 0 ? C(4) : -1;
    case 28: return C(4) > 0 && C(7) > 0 ? C(4) : -1;
    // Count 8 steers arrays 29 and 30 together. For n = 5, a count of 1 gives array 29 six words
    // and no array 30; a count of 3 gives them 3 and 5 words; a count of -2 leaves only array 30,
    // with 5 words.
    case 29: return C(8) == 1 ? n + 1 : (C(8) >= 3 ? C(8) : -1);
    case 30: return std::abs(C(8)) > 1 ? n : -1;
    case 21: return C(9) + 1;
    case 22: return C(1) + 1;
    case 23: return C(9);
    case 24: return n + 1;
    case 25: return word24 - 1;
    case 26: return C(16) > 0 ? C(16) : -1;
    case 27: {
      const long long s = C(17) + C(18) + C(19);
      // A packed triangle of order s, followed by s + 1 more words when the word right after the
      // triangle is above 1. With s = 4 that is 10 words, or 15 with the extension.
      return s * (s + 1) / 2 + (word27 > 1 ? s + 1 : 0);
    }
    default: return -1;
  }
}

// Array 13 must come first because the later lengths are computed from its counts, and 16 and 24
// must precede 17 and 25, whose lengths they hold. The order is also the order on the save file,
// so changing it makes files written before unreadable.
constexpr int kSuperOrder[] = {13, 14, 15, 16, 17, 18, 19, 20, 28, 29, 30, 21, 22, 23, 24, 25, 26, 27};

// Fixed lists and arrays of code 101 (in saving order) and the record word
// holding each one's length; code 107 stops after the array of word 69.
struct FixedPart {
  int word;
  int lengthWord;
  int istyp;  // data-type-111 list of CD-arrays (1) or MD-files (2); 0: a plain array
};
// The first number serves twice: as the record word with the pointer and as the number of the
// array or list passed to the save and load routines.
constexpr FixedPart kFixed[] = {{60, 87, 1}, {57, 86, 1}, {67, 88, 2}, {69, 89, 0}, {76, 90, 0},
                                {77, 91, 0}, {82, 92, 0}, {84, 93, 0}, {85, 94, 0}};

// Length of array k of a type for codes 3, 4, 5 and 8: -1 when the type
// has no such array.
long long arrayLength(const TypeData& t, int k) {
  // The first test keeps word(k) from reading past the end of the record.
  if (k > t.length || k < kCounts) return -1;
  if (k == kCounts) return countLength();
  if (k == 32) return t.counts(10);
  if (k == 33) return t.word(34);
  if (k == 35) return t.counts(11);
  if (t.entry[0] > 0 && k >= 14 && k <= 30) {
    const int n = t.entry[0];
    const std::vector<int> c = readCd(kCounts, t.word(kCounts), countLength());
    if (static_cast<int>(c.size()) < 19) return -1;
    // An unset pointer counts as 0, so array 17 without an array 16 comes out as -1 and is left
    // out.
    auto at = [&](int arr, int w) { return t.word(arr) >= 1 ? ICDR00(arr, t.word(arr) + w - 1) : 0; };
    const int s = c[16] + c[17] + c[18];
    // The word behind the triangle is fetched only for array 27, as no other length depends on it.
    return superLength(k, n, c, at(16, n + 1), at(24, n + 1), k == 27 ? at(27, s * (s + 1) / 2 + 1) : 0);
  }
  return -1;
}

}  // namespace

// ------------------------------------------------------------ tables

int ETYP09(int ICODE) {
  // Searches the list in order for the entry whose second word is ICODE and returns the entry's
  // position, counted from 1. With NIAS = 4 the third entry starts at 9 and its word 10 is
  // compared. The result 0 stands for both "not found" and a failed read, so IERR has to be
  // checked before it is interpreted.
  if (ICODE <= 0) return 0;
  const ISELTY& c = gISELTY;
  for (int k = 0; k < c.NSEL; ++k) {
    const int pos = 1 + k * c.NIAS;
    const int w = ICDR00(c.IASCD, pos + 1);
    if (gSAFE.IERR < 0) return 0;
    if (w == ICODE) return pos;
  }
  return 0;
}

// IERRX is written only on failure, so the caller must set it to 0 beforehand. It becomes -1 for a
// failed read and -2 when a trans-element disagrees with the element-type table.
void PIAS05(int& IERRX) {
  SAFE& s = gSAFE;
  const int u = s.IW;
  const ISELTY& c = gISELTY;
  if (s.IPSW08 >= 2) {
    blankLines(u, 1);
    line(u, " ENTERING PIAS05");
  }
  const PrintControlBlock& pc = gPrintControlBlock;
  if (pc.linesPerPage > 0 && pc.headerUnit == u) PageHeader();
  line(u, " TABLE OF SUPERELEMENTS AND TRANS-ELEMENTS INCLUDED IN THIS RUN");
  line(u, " " + std::string(63, '*'));
  blankLines(u, 1);
  line(u, " SELTYP - USER DEFINED NUMBER OF THE SUPERELEMENT");
  line(u, "          IF NEGATIV, IT REFERES TO THE PARENT OF THE TRANS-ELEMENT.");
  line(u, " IELT   - ELEMENT NUMBER DEFINED BY TEVLIN");
  line(u, " LEVEL  - LEVEL AS DEFINED BY THE USER");
  line(u, " NLEVEL - LEVEL AS DEFINED BY TEVLIN");
  line(u, " NSE    - NUMBER OF SUBELEMENTS");
  line(u, "          IF NEGATIV, THE TEVLIN NUMBER OF THE PARENT.");
  blankLines(u, 2);
  line(u, " TYPE     SELTYP      IELT     LEVEL    NLEVEL       NSE");
  line(u, " " + std::string(55, '*'));
  int stop = 0;
  for (int k = 0; k < c.NSEL && stop == 0; ++k) {
    const std::vector<int> e = readCd(c.IASCD, 1 + k * c.NIAS, std::max(c.NIAS, 4));
    if (s.IERR < 0) {
      stop = -1;
      break;
    }
    // A second word below 1 marks a removed entry. It has no element type, so the table lookup
    // below must not be tried for it.
    if (e[1] < 1) {
      line(u, " EMPTY" + values(e.data(), 3, 10));
      continue;
    }
    // The first two words of the type's table entry give the NSE and NLEVEL columns.
    const std::vector<int> r = readCd(kTable, (e[1] - 1) * entryLength() + 1, 2);
    if (s.IERR < 0) {
      stop = -1;
      break;
    }
    const int nse = r[0], nlevel = r[1];
    const std::string five = iw(e[0], 10) + iw(e[1], 10) + iw(e[2], 10) + iw(nlevel, 10) + iw(nse, 10);
    if (e[0] > 0) {
      line(u, " BUILT" + five);
    } else if (e[0] < 0) {
      line(u, " TRANS" + five);
      // For a trans-element the first table word must equal word 4 of the list entry. A mismatch
      // ends the listing, after the offending row has been printed.
      if (nse != e[3]) stop = -2;
    }
  }
  if (stop != 0) {
    IERRX = stop;
    blankLines(u, 1);
    line(u, " ERROR RETURN FROM PIAS05");
    blankLines(u, 1);
    line(u, " ERROR FLAG =" + iw(stop, 5));
  }
  if (s.IPSW08 >= 2) {
    blankLines(u, 1);
    line(u, " LEAVING  PIAS05");
  }
}

// Releases what the MARS entry at position IP38 owns and then removes the entry. The lists are
// found through the type's current table entry and record, so this has to run while words 33, 34
// and 102 of the record still describe the entry. IERR ends as 0, as 2 when the entry is gone but
// some data could not be released, as -1 for a library failure or as -2 for a bad position.
void RMAR03(int IP38) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  const int u = s.IW;
  const std::string entering = "      ENTERING RMAR03     IP38 =" + iw(IP38, 5);
  if (s.IPSWAL >= 1) {
    blankLines(u, 1);
    line(u, entering);
  }
  auto leaving = [&]() {
    if (s.IPSWAL < 1) return;
    const int mp = MPMARS();
    blankLines(u, 1);
    line(u, "      LEAVING  RMAR03     NMARS =" + iw(NMARS(), 5));
    line(u, "     MPMARS :");
    const int keep = s.IERR;
    // A negative status would end the print loop before its first row, so it is set aside here and
    // put back afterwards.
    if (keep < 0) s.IERR = 0;
    for (int n = 1; n <= NMARS() && s.IERR >= 0; ++n) {
      const std::vector<int> e = readCd(kMars, (n - 1) * mp + 1, mp);
      std::string row = " IMARS =" + iw(n, 5) + " :";
      for (int k = 0; k < mp; ++k) {
        if (k > 0 && k % 10 == 0) {
          line(u, row);
          row = std::string(15, ' ');
        }
        row += iw(e[static_cast<size_t>(k)], 5);
      }
      line(u, row);
    }
    s.IERR = keep;
  };
  auto fail = [&](int code) {
    s.IERR = code;
    // With tracing off the entering line has not been printed yet; it is added here so that the
    // error report shows IP38.
    if (s.IPSWAL < 1) line(u, entering);
    line(u, " *** ERROR RETURN FROM RMAR03 ***");
    line(u, " ERROR FLAG =" + iw(code, 5));
    leaving();
  };
  if (IP38 < 1) return fail(-2);
  // Clears a positive status left by earlier work, which the tests against 0 below would take for
  // a failed release.
  s.IERR = 0;
  const std::vector<int> m = readCd(kMars, IP38, 3);
  if (s.IERR < 0) return fail(-1);
  const int T = m[0], D = m[1], E = m[2];
  // The record pointer is the last but one word of the entry. With an entry length of 10, type 3
  // has it at word 29.
  const int P = ICDR00(kTable, T * entryLength() - 1);
  if (s.IERR < 0 || P < 1) return fail(-1);
  // These are record words 33 (position of the repeat counts), 34 (their number, also the length
  // of the entry's list in CD-array 39) and 102 (the type's own descriptor).
  const int B = ICDR00(kRecords, P + 32), C = ICDR00(kRecords, P + 33), V = ICDR00(kRecords, P + 101);
  if (s.IERR < 0) return fail(-1);
  const int H = subRecordLength();
  bool released = true;
  for (int k = C; k >= 1 && released; --k) {
    const int F = ICDR00(kMarsLists, E + k - 1);
    if (s.IERR < 0) return fail(-1);
    if (F <= 0) continue;
    const int G = ICDR00(kRepeats, B + k - 1);
    if (s.IERR < 0) return fail(-1);
    // A negative repeat count -3 means three consecutive sub-records at F; zero or a positive
    // value means a single one.
    const int R = G < 0 ? -G : 1;
    for (int r = R; r >= 1 && released; --r) {
      // Descriptors start at word 3 of a sub-record. With H = 5, word 3 of the second sub-record
      // is at F + 7. The descriptors go before the sub-records because their numbers are read from
      // them.
      for (int w = H; w >= 3 && released; --w) {
        const int d = ICDR00(kMarsSub, F + (r - 1) * H + w - 1);
        if (s.IERR < 0) return fail(-1);
        if (d > 0) RESM03(kDescriptors, d);
        // A positive status is not an error here. It stops further releasing, and the entry is
        // still removed below, ending in the warning with flag 2.
        released = s.IERR == 0;
      }
    }
    if (released) {
      RECD03(kMarsSub, F, H * R);
      released = s.IERR == 0;
    }
  }
  if (released) {
    if (C > 0) RECD03(kMarsLists, E, C);
    if (s.IERR < 0) return fail(-1);
    // A descriptor equal to V belongs to the type's record and is left alone; only one that the
    // entry has for itself is released.
    if (D != V && D > 0) RESM03(kDescriptors, D);
    if (s.IERR < 0) return fail(-1);
  }
  // The entry leaves the table, which stays dense.
  const int keep = s.IERR;
  // The outcome of the releasing is kept aside so that the table can be closed up with a clean
  // status; it is examined again after that.
  s.IERR = 0;
  const int mp = MPMARS();
  const int end = NMARS() * mp;
  const int from = IP38 + mp;
  // Moves the later entries down over the removed one. With 4 words per entry, 5 entries and IP38
  // = 9, words 13 to 20 go to 9 to 16. Entry numbers above the removed one drop by one, so a
  // caller looping over the table must run from the end. For the last entry nothing is moved.
  if (from <= end) writeCd(kMars, IP38, readCd(kMars, from, end - from + 1));
  if (s.IERR < 0) return fail(-1);
  NMARS() -= 1;
  if (!released || keep != 0) {
    s.IERR = 2;
    line(u, " *** WARNING FROM RMAR03 ***");
    line(u, " ERROR FLAG =" + iw(2, 5));
    line(u, "     Failure to release data.");
  }
  leaving();
}

// ------------------------------------------------------------ superelement list

void LIAS09(int IELT, int& IPIAS, int& IER) {
  SAFE& s = gSAFE;
  ISELTY& c = gISELTY;
  const int u = s.IW;
  IER = 0;
  IPIAS = 0;
  if (s.IPSWSA >= 3) line(u, std::string(15, ' ') + " ENTERING LIAS09");
  auto fail = [&](int code) {
    IER = code;
    blankLines(u, 1);
    line(u, " *** ERROR RETURN FROM LIAS09 ***");
    line(u, "     ERROR FLAG =" + iw(code, 5));
  };
  auto library = [&]() {
    line(u, "     NEGATIVE ERROR FLAG RECEIVED FROM TEVLIN-DHS.");
    fail(-1);
  };
  // The entry is read into the 10 words of e below, so a longer one must be refused before
  // anything is loaded.
  if (c.NIAS > 10) {
    line(u, "     LOCAL SCRATCH ARRAY IS TOO SMALL. SHOULD BE" + iw(c.NIAS, 5));
    return fail(-5);
  }
  auto loadFailure = [&]() {
    line(u, "     NEGATIVE ERROR FLAG RECEIVED FROM TEVLIN LOAD04.");
    fail(-2);
  };
  const int n = loadOne();
  if (s.IERR < 0) return loadFailure();
  // SSES09 writes the entry length ahead of the entry; a different NIAS in this run would misplace
  // the words that follow.
  if (n != c.NIAS) {
    line(u, "     LENGTH OF IAS ON SAVE FILE DIFFERS FROM NIAS IN ISELTY");
    return fail(-3);
  }
  int e[10] = {};
  loadWords(c.NIAS, e);
  if (s.IERR < 0) return loadFailure();
  if (e[1] != IELT) {
    line(u, "     TEVLIN ELEMENT NO." + iw(e[1], 5) + " IN IAS IS NOT WHAT EXPECTED. IT SHOULD HAVE BEEN" + iw(IELT, 5) +
                ".");
    return fail(-4);
  }
  // The list as it stands, entries marked as removed dropped for a superelement.
  std::vector<std::vector<int>> list;
  // The changes are made on this copy, so an entry rejected further down leaves the stored list as
  // it was.
  for (int k = 0; k < c.NSEL; ++k) list.push_back(readCd(c.IASCD, 1 + k * c.NIAS, c.NIAS));
  if (s.IERR < 0) return library();
  const int oldCount = c.NSEL;
  int place = -1;
  if (e[0] < 0) {
    // Word 4 of a trans-element names its parent. The parent must already be in the list as a
    // superelement, that is with a positive first word, so parents have to be loaded before their
    // trans-elements.
    const int parent = std::abs(e[3]);
    bool found = false;
    for (const auto& x : list) found = found || (x[0] > 0 && x[1] == parent);
    if (!found) {
      // The entry's words have been consumed by now, so the file is positioned behind them and the
      // caller can go on loading.
      IER = 1;
      line(u, " *** WARNING FROM LIAS09 ***");
      line(u, "     TRANS ELEMENT (IELT =" + iw(IELT, 5) + ") IGNORED AS THE PARENT ELEMENT (IELT=" + iw(parent, 5) +
                  ") HAS NOT BEEN LOADED.");
      if (s.IPSWSA >= 3) line(u, std::string(10, ' ') + " LEAVING  LIAS09     IPIAS,IER =" + iw(0, 5) + iw(IER, 5));
      return;
    }
    for (size_t k = 0; k < list.size(); ++k) {
      if (list[k][1] == IELT) place = static_cast<int>(k);
    }
  } else {
    list.erase(std::remove_if(list.begin(), list.end(), [](const std::vector<int>& x) { return x[1] < 1; }),
               list.end());
    for (size_t k = 0; k < list.size(); ++k) {
      // The user's number is compared first, so loading a superelement again under the same
      // element number replaces it and does not count as a clash. The same element number under
      // another user number is refused with -6.
      if (list[k][0] == e[0]) {
        place = static_cast<int>(k);
      } else if (list[k][1] == IELT) {
        line(u, "     TEVLIN ELEMENT NO." + iw(IELT, 5) + " IS ALREADY USED WITH SUPERELEMENT " + iw(list[k][0], 5) +
                    ". (LOADING SUPERELEMENT" + iw(e[0], 5) + ")");
        return fail(-6);
      }
    }
    if (place >= 0) {
      line(u, " *** WARNING FROM LIAS09 ***");
      line(u, "     SUPERELEMENT NO." + iw(e[0], 5) + "     ALREADY EXISTS. THE OLD ONE IS REPLACED BY ELEMENT WITH TEVLIN NO." +
                  iw(IELT, 5) + ".");
      IER = 1;
    }
  }
  const std::vector<int> entry(e, e + c.NIAS);
  if (place >= 0) list[static_cast<size_t>(place)] = entry;
  else list.push_back(entry);
  // The list is written back closed up; its CD-array area follows its length.
  const int newCount = static_cast<int>(list.size());
  // The area grows before the list is written and shrinks only after it. When two of five entries
  // were marked as removed and a new one is appended, four remain and the words of one entry are
  // given back below.
  if (newCount > oldCount) IACD03(c.IASCD, (newCount - oldCount) * c.NIAS);
  if (s.IERR < 0) return library();
  for (int k = 0; k < newCount; ++k) writeCd(c.IASCD, 1 + k * c.NIAS, list[static_cast<size_t>(k)]);
  if (newCount < oldCount) {
    int ip = 1 + newCount * c.NIAS;
    CDAC01(c.IASCD, ip, (oldCount - newCount) * c.NIAS, 0);
    RECD03(c.IASCD, 1 + newCount * c.NIAS, (oldCount - newCount) * c.NIAS);
  }
  if (s.IERR < 0) return library();
  // The count changes only after the words are in place, so a failure above leaves NSEL at its old
  // value.
  c.NSEL = newCount;
  IPIAS = 1 + (place >= 0 ? place : newCount - 1) * c.NIAS;
  if (s.IPSWSA >= 3) {
    int errx = 0;
    PIAS05(errx);
    line(u, std::string(10, ' ') + " LEAVING  LIAS09     IPIAS,IER =" + iw(IPIAS, 5) + iw(IER, 5));
  }
}

// ------------------------------------------------------------ codes 101 to 107

void SSES09(int IELT, const int* MASK, int& IAMASK, int IFLAG) {
  // Writes the data of one mask code from 101 to 107. IAMASK returns how many mask words the code
  // takes, the same numbers as in codeWords. IERR becomes -1 for a failed library call, -2 for a
  // missing pointer and -3 for a bad argument.
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  const int u = s.IW;
  const int code = MASK[0];
  IAMASK = (code == 101 || code == 107) ? 1 : ((code >= 102 && code <= 104) ? 3 : 4);
  if (s.IPSWSA >= 3) {
    line(u, std::string(10, ' ') + " ENTERING SSES09     IELT,ICODE,IFLAG  =" + iw(IELT, 5) + iw(code, 5) +
                iw(IFLAG, 5));
  }
  auto errorLines = [&](int flag) {
    s.IERR = flag;
    blankLines(u, 1);
    line(u, " *** ERROR RETRUN FROM SSES09 ***");
    line(u, "     ERROR FLAG =" + iw(flag, 5));
  };
  auto zeroPointer = [&](int array) {
    line(u, "     ERROR IN THE DATA OF THE ELEMENT TYPE. POINTER TO ARRAY NO." + iw(array, 5) +
                " EQUAL TO ZERO OR NEGATIVE.");
    errorLines(-2);
  };
  auto called = [&](int array) {
    line(u, "     ERROR DETECTED BY ROUTINE CALLED FROM SSES09, SAVING ARRAY NO." + iw(array, 5));
    errorLines(-1);
  };
  if (code < 101 || code > 107) {
    line(u, "     ERROR IN INPUT ARGUMENT. ICODE =" + iw(code, 5));
    return errorLines(-3);
  }
  const TypeData t = readType(IELT);
  if (s.IERR < 0) return called(kTable);
  if (t.record < 1) return zeroPointer(kRecords);
  if (code == 101 || code == 107) {
    // The type must be in the superelement list; its entry goes out first, preceded by its length,
    // in the form LIAS09 reads.
    const int pos = ETYP09(IELT);
    if (s.IERR < 0) return called(gISELTY.IASCD);
    if (pos < 1) return zeroPointer(gISELTY.IASCD);
    storeOne(gISELTY.NIAS);
    const std::vector<int> e = readCd(gISELTY.IASCD, pos, gISELTY.NIAS);
    storeWords(gISELTY.NIAS, e.data());
    if (s.IERR < 0) return called(gISELTY.IASCD);
    if (t.entry[0] < 1) {
      for (const FixedPart& f : kFixed) {
        const int len = t.word(f.lengthWord);
        const int ptr = t.word(f.word);
        if (s.IERR < 0) return called(kRecords);
        // A length without a pointer means damaged type data, and it is reported instead of being
        // saved as an empty part.
        if (len > 0 && ptr < 1) return zeroPointer(f.word);
        if (f.istyp > 0) {
          if (len > 0) SCMD09(f.word, ptr, len, f.istyp, IFLAG);
          else storeOne(0);
        } else {
          storeOne(len);
          int ip = ptr;
          if (len > 0) STOR04(len, f.word, ip, nullptr, 1);
        }
        if (s.IERR < 0) return called(f.word);
        if (code == 107 && f.word == 69) break;
      }
    }
  } else if (code == 102 || code == 103 || code == 104) {
    const int k = MASK[1], count = MASK[2];
    if (k < 13 || k > t.length) {
      line(u, "     ERROR IN INPUT ARGUMENT. ICODE =" + iw(code, 5));
      return errorLines(-3);
    }
    const int ptr = t.word(k);
    if (s.IERR < 0) return called(kRecords);
    if (ptr < 1) return zeroPointer(k);
    // Code 104 writes the words without a length in front. The loader takes the count from its own
    // mask, so both runs must use the same mask.
    if (code == 104) {
      int ip = ptr;
      STOR04(count, k, ip, nullptr, 1);
    } else {
      SCMD09(k, ptr, count, code == 102 ? 1 : 2, IFLAG);
    }
    if (s.IERR < 0) return called(k);
  } else {
    int k = MASK[1], base = 0;
    const int count = code == 105 ? MASK[3] : MASK[3];
    if (code == 105) {
      // Code 105 counts from the start of the type's own data, whereas code 106 gives the position
      // in the CD-array directly. With the record at 200, a start word of 5 in array 12 means
      // position 204.
      base = k == kTable ? entryPosition(IELT) : (k == kRecords ? t.record : t.word(k));
      if (s.IERR < 0) return called(kRecords);
      if (base < 1) return zeroPointer(k);
      base += MASK[2] - 1;
    } else {
      base = MASK[2];
    }
    int ip = base;
    STOR04(count, k, ip, nullptr, 1);
    if (s.IERR < 0) return called(k);
  }
  if (s.IPSWSA >= 3) line(u, std::string(10, ' ') + " LEAVING  SSES09     IAMASK  =" + iw(IAMASK, 5));
}

// Reads back what SSES09 wrote, with the same steps and the same IAMASK. The type must already
// have a record, since the pointers of the loaded areas are entered there and the expected lengths
// are taken from it.
void LSES09(int IELT, const int* MASK, int& IAMASK, int IFLAG) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  const int u = s.IW;
  const int code = MASK[0];
  IAMASK = (code == 101 || code == 107) ? 1 : ((code >= 102 && code <= 104) ? 3 : 4);
  if (s.IPSWSA >= 3) {
    line(u, std::string(10, ' ') + " ENTERING LSES09     IELT,ICODE,IFLAG  =" + iw(IELT, 5) + iw(code, 5) +
                iw(IFLAG, 5));
  }
  auto errorLines = [&](int flag) {
    s.IERR = flag;
    blankLines(u, 1);
    line(u, " *** ERROR RETURN FROM LSES09 ***");
    line(u, "     ERROR FLAG =" + iw(flag, 5));
  };
  // A failure of a load or of a library routine while array k was loaded.
  auto failed = [&](int k) {
    // A status below -2 from the load routines tells of a wrong block on the file and is passed on
    // as -3; the other failures become -1.
    if (s.IERR < -2) {
      line(u, s.IERR == -4 ? "     DATA BLOCK NUMBER OUT OF SEQUENCE." : "     A NON-DATA BLOCK ENCOUNTERED.");
      return errorLines(-3);
    }
    line(u, "     NEGATIVE ERROR FLAG RETURNED FROM SUBROUTINE WHEN LOADING CD-ARRAY" + iw(k, 5));
    errorLines(-1);
  };
  auto wrongLength = [&](int k) {
    line(u, "     LENGTH OF CD-ARRAY NO." + iw(k, 5) + " ON SAVE-FILE IS WRONG.");
    errorLines(-3);
  };
  if (code < 101 || code > 107) {
    line(u, "     DATA TYPE NOT RECOGNIZED, ICODE=" + iw(code, 5));
    return errorLines(-3);
  }
  const TypeData t = readType(IELT);
  if (s.IERR < 0) return failed(kTable);
  if (t.record < 1) {
    line(u, "     NEGATIVE ERROR FLAG RETURNED FROM SUBROUTINE WHEN LOADING CD-ARRAY" + iw(kRecords, 5));
    return errorLines(-2);
  }
  auto setWord = [&](int k, int value) { putCd(kRecords, t.record + k - 1, value); };
  if (code == 101 || code == 107) {
    int ipias = 0, ier = 0;
    LIAS09(IELT, ipias, ier);
    if (ier == -2 || ier == -1) return failed(gISELTY.IASCD);
    // LIAS09 has already printed the reason but left IERR alone, so it is set here. A warning (ier
    // = 1) does not stop the load.
    if (ier < 0) return errorLines(-3);
    if (t.entry[0] < 1) {
      for (const FixedPart& f : kFixed) {
        const int len = t.word(f.lengthWord);
        if (s.IERR < 0) return failed(kRecords);
        if (f.istyp > 0) {
          int ipa = 0, nwa = 0;
          LCMD09(f.word, f.istyp, ipa, nwa, IFLAG);
          if (s.IERR < 0) {
            const int e = s.IERR;
            // Narrows the status before failed() sorts it: -3 stays a block error, and other
            // negative values count as a failed routine.
            s.IERR = e == -3 ? -3 : -1;
            return failed(f.word);
          }
          // The record came from the save file with its length words, so a different length here
          // shows that record and data do not belong together.
          if (nwa != std::max(0, len)) return wrongLength(f.word);
          setWord(f.word, nwa > 0 ? ipa : 0);
        } else {
          const int saved = loadOne();
          if (s.IERR < 0) return failed(f.word);
          if (saved != std::max(0, len)) return wrongLength(f.word);
          int p = saved > 0 ? IACD03(f.word, saved) : 0;
          if (s.IERR < 0) return failed(f.word);
          // Entered before the words are read, so a load that fails halfway still leaves the
          // allocated area reachable from the record.
          setWord(f.word, p);
          if (saved > 0) LOAD04(saved, f.word, p, nullptr, 1);
          if (s.IERR < 0) return failed(f.word);
        }
        if (code == 107 && f.word == 69) break;
      }
    }
  } else if (code == 102 || code == 103) {
    const int k = MASK[1];
    int ipa = 0, nwa = 0;
    LCMD09(k, code == 102 ? 1 : 2, ipa, nwa, IFLAG);
    if (s.IERR < 0) return failed(k);
    if (nwa != MASK[2]) return wrongLength(k);
    setWord(k, ipa);
  } else if (code == 104) {
    const int k = MASK[1];
    // The count comes from the mask, as the file holds none for this code.
    int p = IACD03(k, MASK[2]);
    if (s.IERR < 0) return failed(k);
    setWord(k, p);
    LOAD04(MASK[2], k, p, nullptr, 1);
    if (s.IERR < 0) return failed(k);
  } else {
    const int k = MASK[1];
    int base = MASK[2];
    if (code == 105) {
      base = k == kTable ? entryPosition(IELT) : (k == kRecords ? t.record : t.word(k));
      if (base < 1) {
        line(u, "     NEGATIVE ERROR FLAG RETURNED FROM SUBROUTINE WHEN LOADING CD-ARRAY" + iw(k, 5));
        return errorLines(-2);
      }
      // Codes 105 and 106 overwrite words in place; nothing is allocated and no pointer changes.
      base += MASK[2] - 1;
    }
    LOAD04(MASK[3], k, base, nullptr, 1);
    if (s.IERR < 0) return failed(k);
  }
  // Catches a failed setWord, whose status is not tested where it is called.
  if (s.IERR < 0) return failed(0);
  if (s.IPSWSA >= 3) line(u, std::string(10, ' ') + " LEAVING  LSES09");
}

// ------------------------------------------------------------ element-type masks

namespace {

// Checks an element-type mask: 0 when it may be saved, else -3.
int checkMask(int NMASK, const int* MASK) {
  bool fourOrEight = false;
  int previous = 0;
  for (int i = 0; i < NMASK;) {
    const int code = MASK[i];
    int step = 1;
    switch (code) {
      case 1:
        if (i != 0) return -3;
        break;
      case -5:
        if (previous != 1 && previous != -5) return -3;
        step = 2;
        break;
      case 3:
        if (fourOrEight) return -3;
        break;
      case 4:
      case 8:
        if (fourOrEight || i + 1 >= NMASK || MASK[i + 1] < 1) return -3;
        fourOrEight = true;
        step = (code == 4 ? 2 : 3) + MASK[i + 1];
        break;
      case 5: step = 2; break;
      case 101:
      case 107: step = 1; break;
      case 102:
      case 103:
      case 104: step = 3; break;
      case 105:
      case 106: step = 4; break;
      default: return -3;
    }
    // No code may run past the end of the mask. The loops that walk a checked mask rely on this
    // and read a code's arguments without testing again.
    if (i + step > NMASK) return -3;
    previous = code;
    i += step;
  }
  return 0;
}

// Mask words a code uses (for -5 pairs counted with the 1 before them).
int codeWords(const int* m, int at, int NMASK) {
  const int code = m[at];
  if (code == 1) {
    int k = at + 1;
    while (k + 1 < NMASK && m[k] == -5) k += 2;
    return k - at;
  }
  if (code == 4) return 2 + m[at + 1];
  if (code == 8) return 3 + m[at + 1];
  if (code == 5) return 2;
  if (code == 101 || code == 107 || code == 3) return 1;
  if (code >= 102 && code <= 104) return 3;
  return 4;
}

// Entry or record words excluded by the -5 pairs after code 1.
std::vector<int> excluded(const int* m, int NMASK) {
  std::vector<int> v;
  for (int k = 1; k + 1 < NMASK && m[k] == -5; k += 2) v.push_back(m[k + 1]);
  return v;
}

}  // namespace

// Writes one element type to the save file as the mask directs. The type and the mask are checked
// before the first word is stored, so a bad mask leaves nothing on the file. The writing steps
// report through st, and one failure ends the whole save with that code in IERR.
void STYP04(int IELT, int NMASK, const int* MASK, int IFLAG) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  const int u = s.IW;
  if (s.IPSWSA >= 3) {
    line(u, " ENTERING STYP04 :");
    line(u, "     IELT =" + iw(IELT, 6) + "     IFLAG =" + iw(IFLAG, 6) + "     NMASK =" + iw(NMASK, 6));
    line(u, "     MASK =" + values(MASK, std::max(0, NMASK), 7));
  }
  int at = 0;
  // Takes at by reference, so the message names the mask element that was being worked on when the
  // error arose.
  auto fail = [&](int code) {
    s.IERR = code;
    blankLines(u, 3);
    line(u, " *** ERROR RETURN FROM STYP04 ***");
    blankLines(u, 1);
    line(u, "     ERROR FLAG =" + iw(code, 3));
    std::string l = "     ELEMENT TYPE IS" + iw(IELT, 6) + "     CURRENTLY PROCESSING ELEMENT NO." + iw(at + 1, 6) +
                    " OF MASK. MASK =";
    for (int k = 0; k < NMASK; ++k) {
      if (k > 0 && k % 10 == 0) {
        line(u, l);
        l = "     ";
      }
      l += iw(MASK[k], 7);
    }
    line(u, l);
  };
  // A supermatrix word: 0, or the descriptor position and the supermatrix.
  auto matrix = [&](int d, bool skip, int number, bool inFour) {
    // An absent and an excluded supermatrix look the same on the file, a single 0, and come back
    // as no matrix.
    if (d <= 0 || skip) {
      storeOne(0);
      return s.IERR >= 0 ? 0 : -1;
    }
    // The loader only tests whether this word is positive. The supermatrix gets a new descriptor
    // position when it is loaded.
    storeOne(d);
    SSPM04(kDescriptors, d, IFLAG);
    if (s.IERR >= 0) return 0;
    const int e = s.IERR;
    // The same SSPM04 status gives different codes by context: -4 becomes -7 within a list of code
    // 4 or 8 and -3 elsewhere, while -3 becomes -5 in both.
    if (inFour && e < -1 && e != -3) {
      line(u, "     FROM SSPM04 IERR=" + iw(e, 4) + " IMNSA=" + iw(number, 6) + " IMACD=" + iw(d, 6));
      return -7;
    }
    if (e == -3) return -5;
    return e < -1 ? -3 : -1;
  };
  // Array k as its length word and its words.
  auto array = [&](const TypeData& t, int k, long long len) {
    if (k > t.length) return -2;
    // The length goes out even when it is 0; the loader then expects no words and sets the pointer
    // to 0.
    storeOne(static_cast<int>(len));
    if (len <= 0) return s.IERR >= 0 ? 0 : -1;
    const int ptr = t.word(k);
    if (ptr < 1) return -2;
    int ip = ptr;
    STOR04(static_cast<int>(len), k, ip, nullptr, 1);
    return s.IERR >= 0 ? 0 : -1;
  };
  const TypeData t = readType(IELT);
  if (s.IERR < 0) return fail(-1);
  if (t.record < 1) return fail(-2);
  if (checkMask(NMASK, MASK) != 0) return fail(-3);
  const std::vector<int> skip = excluded(MASK, NMASK);
  const int E = entryLength();
  auto excludedWord = [&](int w) { return std::find(skip.begin(), skip.end(), w) != skip.end(); };
  while (at < NMASK) {
    const int code = MASK[at];
    const int used = codeWords(MASK, at, NMASK);
    int st = 0;
    if (code == 1) {
      // The loader compares these three words with the type and the entry length of its own run
      // and refuses data that do not match.
      const int head[3] = {IELT, 1, E};
      storeWords(3, head);
      storeWords(5, t.entry.data());
      for (int w = 6; w <= E - 2 && st == 0; ++w) {
        st = matrix(t.entry[static_cast<size_t>(w - 1)], excludedWord(w), w, false);
      }
      // The record pointer is meaningless in another run and is replaced on loading; the length
      // behind it tells the loader how large a record to allocate.
      if (st == 0) storeWords(2, t.entry.data() + E - 2);
      if (st == 0 && t.length < 1) st = -2;
      const int first = st == 0 ? firstMatrixWord(t) : 0;
      if (st == 0 && t.entry[0] < 1) {
        // The record's head and triples, then the data of each triple.
        const int m = t.word(2), q = t.word(3);
        if (m < 0 || q < 0 || first - 1 > t.length) st = -2;
        if (st == 0) {
          const std::vector<int> head2 = readCd(kRecords, t.record, first - 1);
          storeWords(first - 1, head2.data());
          for (int i = 0; i < q && st == 0 && s.IERR >= 0; ++i) {
            // A triple holds the CD-array number A, the position B and the length C of one area.
            // Since head2 counts from 0, with m = 2 the second triple (words 10 to 12) starts at
            // index 9.
            const int A = head2[static_cast<size_t>(m + 4 + 3 * i)], B = head2[static_cast<size_t>(m + 5 + 3 * i)],
                      C = head2[static_cast<size_t>(m + 6 + 3 * i)];
            storeOne(C);
            int ip = B;
            if (C > 0) STOR04(C, A, ip, nullptr, 1);
          }
        }
      } else if (st == 0) {
        if (t.length < 100) st = -2;
        if (st == 0) {
          // Of a superelement's first 100 record words only 51 to 100 are stored as they are. The
          // pointers to arrays 13 to 30 are set again as those arrays are loaded.
          const std::vector<int> w = readCd(kRecords, t.record + 50, 50);
          storeWords(50, w.data());
        }
      }
      if (st == 0 && s.IERR < 0) st = -1;
      for (int w = first; w <= t.length && st == 0; ++w) {
        // Excluded numbers up to 100 refer to entry words only. A pair -5 7 drops entry word 7 but
        // not record word 7 of a basic type.
        st = matrix(t.word(w), w > 100 && excludedWord(w), w, false);
      }
      if (st == 0 && t.entry[0] > 0) {
        // The arrays of a superelement.
        const int n = t.entry[0];
        const std::vector<int> c = readCd(kCounts, t.word(kCounts), countLength());
        // superLength reads counts up to number 19, so a shorter count array cannot be used.
        if (t.word(kCounts) < 1 || static_cast<int>(c.size()) < 19) st = -2;
        const int r21 = t.word(21), r27 = t.word(27);
        if (st == 0 && (r21 < 0 || r27 < 0)) st = -2;
        for (const int k : kSuperOrder) {
          if (st != 0) break;
          // A word of 1 or 0 ahead of array 21 says whether the group 21 to 25 follows, and
          // another does the same for array 27. The loader cannot work this out from the counts.
          if ((k == 21 || k == 27)) storeOne((k == 21 ? r21 : r27) > 0 ? 1 : 0);
          if ((k >= 21 && k <= 25 && r21 == 0) || (k == 27 && r27 == 0)) continue;
          const long long len = arrayLength(t, k);
          // An array left out puts no word on the file. The loader reaches the same decision from
          // the counts it has just read.
          if (len < 0) continue;
          st = array(t, k, len);
        }
        (void)n;
      }
    } else if (code == -5) {
      // counted with code 1
    } else if (code == 3) {
      for (const int k : {32, 33, 35}) {
        if (st != 0) break;
        const long long len = arrayLength(t, k);
        if (len < 0) st = -6;
        else st = array(t, k, len);
      }
    } else if (code == 4 || code == 8 || code == 5) {
      const int n = code == 5 ? 1 : MASK[at + 1];
      const int* numbers = code == 5 ? MASK + at + 1 : MASK + at + 2;
      for (int i = 0; i < n && st == 0; ++i) {
        const int k = numbers[i];
        // In the lists of codes 4 and 8 a number above 100 is a record word with a supermatrix;
        // lower numbers are arrays. Code 5 names an array in either case.
        if (k > 100 && code != 5) {
          st = matrix(k <= t.length ? t.word(k) : 0, false, k, true);
        } else {
          const long long len = arrayLength(t, k);
          st = len < 0 ? -2 : array(t, k, len);
        }
      }
      if (st == 0 && code == 8) {
        // Code 8 has one more array after its list, whose length is count 12. In 8 2 14 101 36 the
        // list is 14 and 101, and 36 is the extra array.
        const int x = MASK[at + 2 + n];
        st = x >= 13 && x <= t.length ? array(t, x, t.counts(12)) : -2;
      }
    } else {
      int used2 = 0;
      SSES09(IELT, MASK + at, used2, IFLAG);
      if (s.IERR < 0) st = s.IERR == -2 ? -2 : (s.IERR == -3 ? -3 : -1);
    }
    // Catches failures of the store calls above that were not tested one by one.
    if (st == 0 && s.IERR < 0) st = -1;
    if (st != 0) return fail(st);
    if (s.IPSWSA >= 2 && code != -5) {
      line(u, "     SAVED DATA OF ELEMENT TYPE NO." + iw(IELT, 7) + " WITH MASK=" + values(MASK + at, used, 7));
    }
    at += used;
  }
  if (s.IPSWSA >= 3) line(u, " LEAVING STYP04");
}

namespace {

// Retrack data of a superelement kept over its reload: the MARS entries of
// the type stay in the table, and the record words that describe them (33:
// the repeat counts in CD-array 33, 34: their number, 102: the type's own
// descriptor) are carried into the new record.
struct Retrack {
  bool kept = false;
  // Words 33, 34 and 102 of the old record; v stays 0 when that record was too short to have a
  // word 102.
  int w33 = 0, w34 = 0, v = 0;
};

// The arrays that a mask brings back for codes 3, 4, 5 and 8.
std::vector<int> maskArrays(int NMASK, const int* MASK) {
  std::vector<int> arrays;
  for (int at = 0; at < NMASK;) {
    const int code = MASK[at];
    if (code == 3) arrays.insert(arrays.end(), {32, 33, 35});
    if (code == 4 || code == 8 || code == 5) {
      const int n = code == 5 ? 1 : MASK[at + 1];
      const int* numbers = code == 5 ? MASK + at + 1 : MASK + at + 2;
      for (int i = 0; i < n; ++i) {
        if (numbers[i] <= 100) arrays.push_back(numbers[i]);
      }
    }
    at += codeWords(MASK, at, NMASK);
  }
  return arrays;
}

// Releases the MARS entries of element type T, each reported.
int releaseMars(int T) {
  SAFE& s = gSAFE;
  // Runs from the end because RMAR03 closes the table up. Going upwards, releasing entry 2 would
  // move entry 3 into its place and the loop would skip it.
  for (int n = NMARS(); n >= 1; --n) {
    const int pos = (n - 1) * MPMARS() + 1;
    const std::vector<int> e = readCd(kMars, pos, MPMARS());
    if (s.IERR < 0) return -1;
    if (e[0] != T) continue;
    if (s.IPSWSA > 1) {
      line(s.IW, "     RELEASED MARS ARRAY NO. =" + iw(n, 3) + " NMARS=" + iw(NMARS(), 7) + "ID1=" + iw(e[0], 4) +
                     "ID2=" + iw(e[1], 4) + "IPL=" + iw(e[2], 4) + " IPPMA=" + iw(MPMARS() > 3 ? e[3] : 0, 9));
    }
    RMAR03(pos);
    if (s.IERR < 0) return -1;
    // Drops the warning status 2 of RMAR03, since the entry has left the table all the same.
    s.IERR = 0;
  }
  return 0;
}

// Releases the data of a type that is loaded again: its MARS entries, and
// what the mask brings back (code 1: its supermatrices, the areas of its
// triples or its superelement arrays, and its record; codes 3, 4, 5 and 8:
// their arrays). Areas are given back when they are the last of their
// CD-arrays; an area no longer allocated is passed over. A superelement
// whose whole data come back while its array 33 does not keeps its MARS
// entries for merging into the new record (`retrack`).
int releaseType(const TypeData& t, int NMASK, const int* MASK, Retrack& retrack) {
  SAFE& s = gSAFE;
  const int u = s.IW;
  std::vector<int> arrays = maskArrays(NMASK, MASK);
  const bool whole = MASK[0] == 1;
  retrack = Retrack{};
  if (whole && t.entry[0] > 0 && std::find(arrays.begin(), arrays.end(), 33) == arrays.end()) {
    retrack.kept = true;
    retrack.w33 = t.word(33);
    retrack.w34 = t.word(34);
    retrack.v = t.length >= 102 ? t.word(102) : 0;
    if (s.IERR < 0) return -1;
  }
  // Must come before the other releases: RMAR03 finds the MARS lists through the type's table
  // entry and old record.
  if (!retrack.kept && releaseMars(t.type) != 0) return -1;
  auto releaseArea = [&](int k, int p, long long len) {
    if (k < 1 || k > s.NCDA || p < 1 || len < 1) return;
    const int next = IACD03(k, 0);
    // next is the first free position of the CD-array. With next = 101, an area of 11 words at 90
    // still lies within the allocated part, while one of 12 words is passed over.
    if (s.IERR >= 0 && p + len <= next) RECD03(k, p, static_cast<int>(len));
  };
  auto releaseMatrix = [&](int d) {
    if (d > 0) RESM03(kDescriptors, d);
    if (s.IERR > 0) s.IERR = 0;
  };
  if (whole && t.entry[0] > 0) arrays.insert(arrays.end(), std::begin(kSuperOrder), std::end(kSuperOrder));
  // Goes backwards so that, within the superelement arrays, 17 and 25 are handled before 16 and
  // 24, and array 13 comes last, because the lengths are still computed from these while the loop
  // runs.
  for (auto k = arrays.rbegin(); k != arrays.rend() && s.IERR >= 0; ++k) {
    releaseArea(*k, t.word(*k), arrayLength(t, *k));
  }
  if (whole) {
    const int E = entryLength();
    for (int w = E - 2; w >= 6 && s.IERR >= 0; --w) releaseMatrix(t.entry[static_cast<size_t>(w - 1)]);
    const int first = firstMatrixWord(t);
    for (int w = t.length; w >= first && w >= 1 && s.IERR >= 0; --w) releaseMatrix(t.word(w));
    if (t.entry[0] < 1) {
      const int m = t.word(2), q = t.word(3);
      // The triples are read from the record, so their areas go before the record itself.
      for (int i = q - 1; i >= 0 && s.IERR >= 0; --i) {
        releaseArea(t.word(m + 5 + 3 * i), t.word(m + 6 + 3 * i), t.word(m + 7 + 3 * i));
      }
    }
    releaseArea(kRecords, t.record, t.length);
  }
  if (s.IERR < 0) return -1;
  if (s.IPSWSA > 1) {
    line(u, "     RELEASED DATA OF ELEMENT TYPE NO." + iw(t.type, 7) + " WITH MASK=" + values(MASK, NMASK, 7));
  }
  return 0;
}

// Merges the retrack data kept over the reload of superelement T into its
// new record at P (length L). When the type came back as a basic type the
// kept MARS entries are released instead, through the record words they
// were made with.
int mergeRetrack(int T, const Retrack& r, bool super, int P, int L) {
  SAFE& s = gSAFE;
  const int u = s.IW;
  const int mp = MPMARS();
  if (!super) {
    const std::vector<int> own = readCd(kRecords, P + 32, 2);
    const int ownV = L >= 102 ? ICDR00(kRecords, P + 101) : 0;
    // The old words are put into the new record for a moment so that RMAR03 finds the lists of the
    // kept entries; the record's own words are restored afterwards.
    putCd(kRecords, P + 32, r.w33);
    putCd(kRecords, P + 33, r.w34);
    if (L >= 102) putCd(kRecords, P + 101, r.v);
    if (s.IERR < 0) return -1;
    if (releaseMars(T) != 0) return -1;
    writeCd(kRecords, P + 32, own);
    if (L >= 102) putCd(kRecords, P + 101, ownV);
    return s.IERR < 0 ? -1 : 0;
  }
  // The record words 1 to 50 of a superelement are not on the save file:
  // the retrack words come from the old record.
  putCd(kRecords, P + 32, r.w33);
  putCd(kRecords, P + 33, r.w34);
  const int newV = L >= 102 ? ICDR00(kRecords, P + 101) : 0;
  if (s.IERR < 0) return -1;
  for (int n = 1; n <= NMARS(); ++n) {
    const int pos = (n - 1) * mp + 1;
    const std::vector<int> e = readCd(kMars, pos, 3);
    if (s.IERR < 0) return -1;
    if (e[0] != T) continue;
    // An entry that used the type's own descriptor now uses the loaded one.
    const int d = r.v > 0 && e[1] == r.v ? newV : e[1];
    if (d != e[1]) putCd(kMars, pos + 1, d);
    if (s.IERR < 0) return -1;
    if (s.IPSWSA > 1) {
      line(u, "     MERGE RETRACK DATA FOR IELT=" + iw(T, 7) + " IMARS=" + iw(n, 7) + " NMARS=" + iw(NMARS(), 7) +
                  " ID1=" + iw(e[0], 4) + " ID2=" + iw(d, 4) + " IPL=" + iw(e[2], 4));
    }
  }
  return 0;
}

// Makes room in the element-type table for type T.
void ensureTable(int T) {
  const int E = entryLength();
  const int next = IACD03(kTable, 0);
  const int need = T * E + 1;
  if (gSAFE.IERR >= 0 && next < need) {
    const int p = IACD03(kTable, need - next);
    int ip = p;
    if (gSAFE.IERR >= 0) CDAC01(kTable, ip, need - next, 0);
  }
}

// Loads the data of one element type by the mask; 0 or a negative code.
int loadType(int T, int first, int IFILE, int IFLAG, int NMASK, const int* MASK, int& at) {
  SAFE& s = gSAFE;
  const int u = s.IW;
  const int E = entryLength();
  const std::vector<int> skip = excluded(MASK, NMASK);
  auto loadFailure = [&]() { return s.IERR < -2 ? -4 : -1; };
  auto matrix = [&](int& target) {
    const int d = loadOne();
    if (s.IERR < 0) return loadFailure();
    target = 0;
    if (d <= 0) return 0;
    int iarr = 0, ip = 0, file = IFILE;
    LSPM04(iarr, ip, file);
    if (s.IERR < 0) return s.IERR < -2 ? -6 : -1;
    target = ip;
    return 0;
  };
  if (T < 1) return -5;
  // The entry is read next, so the table must already reach that far.
  ensureTable(T);
  if (s.IERR < 0) return -1;
  TypeData t = readType(T);
  if (s.IERR < 0) return -1;
  // Without code 1 the mask brings only parts of a type, and they need an existing record to be
  // attached to.
  if (MASK[0] != 1 && t.record < 1) return -5;
  Retrack retrack;
  // The old data are released before the first word is read. With code 1 the table entry is then
  // cleared too, so a load that fails later does not leave it pointing at released areas.
  if (t.record >= 1 && at == 0) {
    if (releaseType(t, NMASK, MASK, retrack) != 0) return -1;
    if (MASK[0] == 1) {
      t.entry.assign(static_cast<size_t>(E), 0);
      writeCd(kTable, entryPosition(T), t.entry);
      t.record = 0;
      t.length = 0;
    }
  }
  // An expected length below 0 accepts whatever non-negative length the file gives; otherwise the
  // two must be equal. The new pointer is written to the record, as 0 for an empty array.
  auto loadArray = [&](int k, long long expected) {
    const int len = loadOne();
    if (s.IERR < 0) return loadFailure();
    if (expected >= 0 && len != expected) return -5;
    if (len < 0) return -5;
    int p = len > 0 ? IACD03(k, len) : 0;
    if (s.IERR < 0) return -1;
    putCd(kRecords, t.record + k - 1, p);
    if (len > 0) LOAD04(len, k, p, nullptr, 1);
    if (s.IERR < 0) return loadFailure();
    return 0;
  };
  while (at < NMASK) {
    const int code = MASK[at];
    const int used = codeWords(MASK, at, NMASK);
    int st = 0;
    if (code == 1) {
      int head[3];
      if (first != 0) {
        // In a superelement record the type number was consumed by the caller's loop, so only two
        // of the three head words are left.
        head[0] = first;
        loadWords(2, head + 1);
      } else {
        loadWords(3, head);
      }
      if (s.IERR < 0) return loadFailure();
      if (head[0] != T || head[1] != 1 || head[2] != E) return -5;
      std::vector<int> entry(static_cast<size_t>(E), 0);
      loadWords(5, entry.data());
      if (s.IERR < 0) return loadFailure();
      for (int w = 6; w <= E - 2 && st == 0; ++w) st = matrix(entry[static_cast<size_t>(w - 1)]);
      if (st != 0) return st;
      loadWords(2, entry.data() + E - 2);
      if (s.IERR < 0) return loadFailure();
      const int L = entry[static_cast<size_t>(E - 1)];
      // Words 51 to 100 of a superelement are loaded as a block, so a shorter record could not
      // hold them.
      if (L < 1 || (entry[0] > 0 && L < 100)) return -5;
      const int P = IACD03(kRecords, L);
      if (s.IERR < 0) return -1;
      int ip = P;
      CDAC01(kRecords, ip, L, 0);
      // Replaces the pointer from the file, which was valid only in the run that saved it.
      entry[static_cast<size_t>(E - 2)] = P;
      writeCd(kTable, entryPosition(T), entry);
      if (s.IERR < 0) return -1;
      t.entry = entry;
      // Needed before the steps below: t.word and loadArray find the new record through these
      // fields.
      t.record = P;
      t.length = L;
      int firstWord = 101;
      if (entry[0] < 1) {
        int h[3];
        loadWords(3, h);
        if (s.IERR < 0) return loadFailure();
        // Held in long long so that large values from the file cannot overflow the sums in the
        // check against L.
        const long long m = h[1], q = h[2];
        if (m < 0 || q < 0 || m + 3 * q + 4 > L) return -5;
        firstWord = static_cast<int>(m + 3 * q + 5);
        writeCd(kRecords, P, std::vector<int>(h, h + 3));
        int p = P + 3;
        // Three words are already in place, so firstWord - 4 remain. With m = 2 and q = 3,
        // firstWord is 16 and these 12 words fill record words 4 to 15.
        LOAD04(firstWord - 4, kRecords, p, nullptr, 1);
        if (s.IERR < 0) return loadFailure();
        for (int i = 0; i < q; ++i) {
          const int A = t.word(static_cast<int>(m) + 5 + 3 * i), C = t.word(static_cast<int>(m) + 7 + 3 * i);
          const int saved = loadOne();
          if (s.IERR < 0) return loadFailure();
          if (saved != C || (C > 0 && (A < 1 || A > s.NCDA))) return -5;
          int B = C > 0 ? IACD03(A, C) : 0;
          if (s.IERR < 0) return -1;
          // Puts the new position into the second word of the triple; array number and length stay
          // as saved.
          putCd(kRecords, P + static_cast<int>(m) + 5 + 3 * i, B);
          if (C > 0) LOAD04(C, A, B, nullptr, 1);
          if (s.IERR < 0) return loadFailure();
        }
      } else {
        int p = P + 50;
        LOAD04(50, kRecords, p, nullptr, 1);
        if (s.IERR < 0) return loadFailure();
      }
      for (int w = firstWord; w <= L && st == 0; ++w) {
        int d = 0;
        st = matrix(d);
        if (st == 0) putCd(kRecords, P + w - 1, d);
      }
      if (st == 0 && entry[0] > 0) {
        const int n = entry[0];
        bool with21 = false, with27 = false;
        for (const int k : kSuperOrder) {
          if (st != 0) break;
          if (k == 21 || k == 27) {
            const int flag = loadOne();
            if (s.IERR < 0) return loadFailure();
            (k == 21 ? with21 : with27) = flag == 1;
          }
          if ((k >= 21 && k <= 25 && !with21) || (k == 27 && !with27)) continue;
          if (k == kCounts) {
            st = loadArray(k, countLength());
            continue;
          }
          // Read again on each pass, because the counts are there only after array 13 has been
          // loaded as the first of the order.
          const std::vector<int> c = readCd(kCounts, t.word(kCounts), countLength());
          if (s.IERR < 0) return -1;
          if (static_cast<int>(c.size()) < 19) return -5;
          auto at2 = [&](int arr, int w) { return t.word(arr) >= 1 ? ICDR00(arr, t.word(arr) + w - 1) : 0; };
          // Arrays 16 and 24 have been loaded before 17 and 25 need their last words. A length on
          // the file that differs from the computed one is rejected by loadArray.
          long long len = superLength(k, n, c, at2(16, n + 1), at2(24, n + 1), 0);
          if (k == 27) len = -1;  // depends on its own words
          if (len < 0 && k != 27) continue;
          st = loadArray(k, len);
        }
      }
      // Comes after the supermatrices and arrays, when the new record is complete and the kept
      // MARS entries can be tied to it.
      if (st == 0 && retrack.kept) st = mergeRetrack(T, retrack, entry[0] > 0, P, L);
      if (st == 0 && T > highestType()) highestType() = T;
    } else if (code == -5) {
      // counted with code 1
    } else if (code == 3) {
      for (const int k : {32, 33, 35}) {
        if (st == 0) st = loadArray(k, -1);
      }
    } else if (code == 4 || code == 8 || code == 5) {
      if (t.record < 1) return -5;
      const int n = code == 5 ? 1 : MASK[at + 1];
      const int* numbers = code == 5 ? MASK + at + 1 : MASK + at + 2;
      for (int i = 0; i < n && st == 0; ++i) {
        const int k = numbers[i];
        if (k > 100 && code != 5) {
          int d = 0;
          st = matrix(d);
          if (st == 0 && k <= t.length) putCd(kRecords, t.record + k - 1, d);
        } else {
          st = loadArray(k, -1);
        }
      }
      if (st == 0 && code == 8) {
        const int x = MASK[at + 2 + n];
        if (s.IPSWSA >= 3) {
          line(u, "     ALLOCATING MPLCD FOR IELT:" + iw(T, 8) + " NELT:" + iw(highestType(), 8) + " ICODE" + iw(x, 8));
        }
        st = loadArray(x, -1);
      }
    } else {
      int used2 = 0;
      LSES09(T, MASK + at, used2, IFLAG);
      if (s.IERR < 0) st = s.IERR == -2 ? -2 : (s.IERR < -2 ? -3 : -1);
    }
    if (st == 0 && s.IERR < 0) st = -1;
    if (st != 0) return st;
    if (s.IPSWSA > 1 && code != -5) {
      line(u, "     LOADED DATA OF ELEMENT TYPE NO." + iw(T, 7) + " WITH MASK=" + values(MASK + at, used, 7));
    }
    at += used;
  }
  return 0;
}

}  // namespace

// Loads the type IELT or, when IELT is not positive, the subelement types of superelement -IELT.
// The mask comes from gSaveRecordControl, not from the arguments, and must describe the data on
// the file, because the data themselves carry no mask codes.
void LTYP04(int IELT, int IAF, int IFILE, int IFLAG) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  const int u = s.IW;
  const SaveRecordControl& rc = gSaveRecordControl;
  const int NMASK = rc.NMASK;
  const int* MASK = rc.MASK;
  auto entry = [&]() {
    line(u, "     ENTERING LTYP04 :" + std::string("IELT =") + iw(IELT, 6) + " IAF =" + iw(IAF, 6) + " IFILE =" +
                iw(IFILE, 6) + " IFLAG =" + iw(IFLAG, 6));
    line(u, "     MASK =" + values(MASK, NMASK, 7));
  };
  if (s.IPSWSA >= 3) entry();
  int at = 0;
  auto fail = [&](int code, int subtype) {
    s.IERR = code;
    blankLines(u, 3);
    line(u, " *** ERROR RETURN FROM LTYP04 ***");
    blankLines(u, 1);
    line(u, "     ERROR FLAG =" + iw(code, 3));
    entry();
    line(u, "     ERROR OCCURRING WHEN IMASK =" + iw(at + 1, 6));
    if (subtype != 0) {
      line(u, "     LOADING OF ELEMENT TYPE NO." + iw(subtype, 6) + " BEING SUBELEMENT OF ELEMENT TYPE NO." +
                  iw(-IELT, 6));
    }
  };
  if (checkMask(NMASK, MASK) != 0) return fail(-3, 0);
  if (IELT > 0) {
    const int st = loadType(IELT, 0, IFILE, IFLAG, NMASK, MASK, at);
    if (st != 0) return fail(st, 0);
  } else {
    // A superelement record: each type number, its data, and a closing 0.
    for (int guard = 0; guard < 1000000; ++guard) {
      const int T = loadOne();
      if (s.IERR < 0) return fail(s.IERR < -2 ? -4 : -1, 0);
      if (T == 0) break;
      // Each type runs through the mask from its start; loadType also releases the old data only
      // when at is 0.
      at = 0;
      // With code 1 the number just read is the first head word of the type's data and is handed
      // on. With other masks it stands in front of the data and loadType does not need it.
      const int st = loadType(T, MASK[0] == 1 ? T : 0, IFILE, IFLAG, NMASK, MASK, at);
      if (st != 0) return fail(st, T);
    }
  }
  if (s.IPSWSA >= 3) line(u, "     LEAVING LTYP04");
}
