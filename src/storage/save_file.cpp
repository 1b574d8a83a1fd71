// The save files: opening at the library's opening.
#include "storage/storage_internal.h"

using namespace dhs;

namespace {

void saopFailure(int code) {
  gSAFE.IERR = code;
  errorReturn("SAOP00", code, 3, 3, true);
}

}  // namespace

void SAOP00(int NSF, int* MNWSR, const int* MSFU) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  s.NSF = NSF;
  if (s.nextFreeWord < 0) return saopFailure(-4);
  if (s.nextFreeWord == 0) {
    std::fill(s.workArea, s.workArea + s.LENGT, 0);
    s.nextFreeWord = 1;
  }
  const int u = s.IW;
  for (int i = 1; i <= NSF; ++i) {
    const int unit = MSFU[i - 1];
    const int size = MNWSR[i - 1];
    const int f = s.NMDF + i;
    if (unit == 0) {
      slotWord(f, 14) = size;
      slotWord(f, 15) = 0;
      slotWord(f, 16) = 0;
      if (s.IPSWSA >= 0) {
        line(u, "     SAVE-FILE" + iw(i, 3) + " RESERVED IO PACKET WITH INDEX" + iw(s.nextFreeWord, 4));
      }
      s.nextFreeWord += s.entryLength;
      continue;
    }
    int iu = unit > 0 ? -unit : std::abs(unit);
    int mx = 0;
    s.nextFreeWord = 19 * (f - 1) + 1;
    if (ICSC00(iu, size, mx) < 0) return saopFailure(-1);
    const int indu = iu;
    MNWSR[i - 1] = W(indu + 3);
    slotWord(f, 10) = unit > 0 ? -1 : 0;
    slotWord(f, 14) = W(indu + 3);
    slotWord(f, 15) = mx;
    slotWord(f, 16) = indu;
    s.nextFreeWord += s.entryLength;
    IBEG00(indu);
    if (s.IPSWSA >= 0) {
      if (unit > 0) {
        line(u, "     SAVE-FILE" + iw(i, 3) + " OPENED ON UNIT" + iw(unit, 4) + " WITH INDEX" + iw(indu, 4) +
                    " ON MAGNETIC TAPE WITH BLOCKSIZE=" + iw(W(indu + 3), 6) + " WORDS");
      } else {
        line(u, "     SAVE-FILE" + iw(i, 3) + " OPENED ON UNIT" + iw(unit, 4) + " WITH INDEX" + iw(indu, 4) +
                    " MAX LENGTH=" + iw(mx, 10) + " WORDS AND BLOCKSIZE=" + iw(W(indu + 3), 6) + " WORDS");
      }
    }
  }
}
