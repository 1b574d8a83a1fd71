// Area fills with one value, the written length of a file or CD-array, and
// the return of a transfer control block.
#include <cstring>
#include <vector>

#include "storage/storage_internal.h"

using namespace dhs;

namespace {

// The fill buffer is the library's own: the callers' work areas are never
// borrowed, so a failed fill cannot lose their contents.
std::vector<int>& fillBuffer() {
  static std::vector<int> b;
  return b;
}

// The value travels as a 32-bit pattern in bits; integer merely picks the writer. IP is handed on
// by reference and not stepped here, so the loop relies on the writer to move it past each
// portion. With a negative IERR on entry nothing is done.
void fill(const char* name, bool integer, int IFILE, int& IP, int NW, int bits, const std::string& valueText) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  const std::string entering = "     ENTERING " + std::string(name) + " : IFILE=" + iw(IFILE, 6) + " IP=" + iw(IP, 6) +
                               " NW=" + iw(NW, 6) + valueText;
  if (s.IPSWMD > 2) {
    blankLines(s.IW, 1);
    line(s.IW, entering);
  }
  auto fail = [&]() {
    s.IERR = -1;
    blankLines(s.IW, 3);
    line(s.IW, " *** ERROR RETURN FROM " + std::string(name) + " ***");
    blankLines(s.IW, 1);
    line(s.IW, "     ERROR FLAG =" + iw(-1, 3));
    line(s.IW, entering);
  };
  if (IFILE < 1 || IFILE > s.NMDF) return fail();
  const int v = NWSI02(IFILE);
  // Zero has to be refused before the next steps, where unit divides 1024.
  if (v == 0) return fail();
  const int unit = std::abs(v);
  // Whole sectors of a direct-transfer file, else up to 1024 words a transfer.
  int k = unit > 1024 ? unit : std::max(unit, 1024 / unit * unit);
  // With unit 300 both signs of v give 900 words, three units. They differ above 1024: for unit
  // 4096 a negative v transfers 4096 words at a time, a positive one 1024.
  if (v > 0) k = unit > 1024 ? 1024 : 1024 / unit * unit;
  // A long fill takes as many whole units as fit in NWORK, but at least one: NWORK 10000 and unit
  // 512 give 19 units, 9728 words.
  if (NW > 10 * s.NWORK && v < 0) k = std::max(k, unit * std::max(1, s.NWORK / unit));
  std::vector<int>& b = fillBuffer();
  if (static_cast<int>(b.size()) < k) b.resize(static_cast<size_t>(k));
  std::fill(b.begin(), b.begin() + k, bits);
  // The last portion may be shorter than k. A zero or negative NW writes nothing and is no error.
  for (int left = NW; left > 0 && s.IERR >= 0;) {
    const int n = std::min(left, k);
    if (integer) MAWI02(IFILE, IP, n, b.data());
    else MAWT02(IFILE, IP, n, reinterpret_cast<const float*>(b.data()));
    left -= n;
  }
  // A failed transfer ends here too, and fail() replaces its code in IERR by -1.
  if (s.IERR < 0) return fail();
  if (s.IPSWMD > 2) {
    blankLines(s.IW, 1);
    line(s.IW, "     LEAVING " + std::string(name) + " : IP=" + iw(IP, 6));
  }
}

std::string e114(float e) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%11.4E", static_cast<double>(e));
  return buf;
}

}  // namespace

void MDAC02(int IFILE, int& IP, int NW, float E) {
  int bits = 0;
  // Copies the bit pattern instead of converting, so 1.0 goes out as 0x3F800000 and not as the
  // integer 1.
  std::memcpy(&bits, &E, 4);
  fill("MDAC02", false, IFILE, IP, NW, bits, " E =" + e114(E));
}

void MDCI02(int IFILE, int& IP, int NW, int I) { fill("MDCI02", true, IFILE, IP, NW, I, " I =" + iw(I, 10)); }

int IFNW03(int IFA, int IOP) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return IFA;
  const std::string entering = "     ENTERING IFNW03 :" + std::string(15, ' ') + "IFA =" + iw(IFA, 4) +
                               std::string(5, ' ') + "IOP =" + iw(IOP, 4);
  auto report = [&](int code) {
    s.IERR = code;
    blankLines(s.IW, 3);
    line(s.IW, " *** ERROR RETURN FROM IFNW03 ***");
    blankLines(s.IW, 1);
    line(s.IW, "     ERROR FLAG =" + iw(code, 3));
    blankLines(s.IW, 1);
    line(s.IW, entering);
  };
  int limit = 0;
  if (IOP == 1) limit = s.NMDF;
  else if (IOP == 2) limit = s.NSF;
  else if (IOP == 3) limit = s.NCDF > 0 ? 2 : 0;
  else if (IOP >= 4) limit = s.NCDA;
  if (IFA < 1 || IOP < 1 || IFA > limit) {
    report(-1);
    return IFA;
  }
  int value = 0;
  if (IOP == 1) value = entryWord(19 * IFA, 9);
  else if (IOP == 2) value = entryWord(19 * (s.NMDF + IFA), 9);
  else if (IOP == 3) value = entryWord(IFA == 1 ? masterEntry() : cdFileEntry(), 9);
  else value = W(cdRecord(IFA));
  // A negative word sets error -2 but is still returned, whereas a bad IFA or IOP hands back IFA
  // itself.
  if (value < 0) {
    report(-2);
    blankLines(s.IW, 1);
    line(s.IW, "     LEAVING IFNW03 :" + std::string(15, ' ') + "IFNW03 =" + iw(value, 8));
    return value;
  }
  if (s.IPSWAL > 1) {
    line(s.IW, entering);
    blankLines(s.IW, 1);
    line(s.IW, "     LEAVING IFNW03 :" + std::string(15, ' ') + "IFNW03 =" + iw(value, 8));
  }
  return value;
}

int IARL02(int INDX) {
  SAFE& s = gSAFE;
  const int r = entryWord(INDX, 1);
  entryWord(INDX, 1) = 0;
  // Entries up to this index stay linked; packets beyond it are also taken out of their chain.
  if (INDX <= 19 * (s.NMDF + s.NSF)) return r;
  const int f = entryWord(INDX, 7), b = entryWord(INDX, 8);
  if (f == INDX) {
    line(s.IW, " *** ERROR RETURN FROM IARL02 *** ERROR FLAG:" + iw(-1, 4));
    line(s.IW, "     Pointer error in chain of I/O packets. INDX=" + iw(INDX, 8) + " IPF=" + iw(f, 8) + " IPB=" +
                   iw(b, 8));
    return -1;
  }
  // The predecessor keeps the larger word 9, because this packet's own is zeroed below.
  entryWord(b, 9) = std::max(entryWord(b, 9), entryWord(INDX, 9));
  entryWord(f, 8) = b;
  entryWord(b, 7) = f;
  entryWord(INDX, 7) = entryWord(INDX, 8) = entryWord(INDX, 9) = 0;
  return r;
}
