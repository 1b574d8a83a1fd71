// The data-handling storage as the load phase finds it: seven MD-files on
// units 10 to 16, messages to the given print unit.
#pragma once

#include "storage/storage_services.h"

namespace loadstest {

// Opens the storage afresh; true when it opened.
inline bool openLoadPhaseStorage(int printUnit) {
  reset_storage_state();
  SAFE& s = gSAFE;
  s.IW = printUnit;
  s.LENGT = 99991;
  s.IPSWCD = s.IPSWMD = s.IPSWAL = s.IPSWSA = -1;
  int ncda = 99, nsf = 0, nwr = 0;
  const int mnws[7] = {1, 1, 1, 1, 1, 1, 1}, mcdfu[2] = {8, 9}, mmdfu[7] = {10, 11, 12, 13, 14, 15, 16};
  OPEN00(ncda, 7, nsf, nwr, nullptr, mnws, mcdfu, mmdfu, nullptr);
  return s.IERR >= 0;
}

}  // namespace loadstest
