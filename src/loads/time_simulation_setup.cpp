// Load set-up of a time-domain water depth: the stored grid description
// into memory, the time axis, heading and current of the simulated sea
// state, and a cleared load-history area on the history file.
#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

#include "frame/page.h"
#include "input/load_tables.h"
#include "irregular_sea/grid_readback.h"
#include "loads/loads_services.h"
#include "waves/member_state.h"
#include "platform/numconv.h"
#include "storage/storage_services.h"
#include "waves/wave_services.h"

namespace {

constexpr int kKeptMembers = 20;            // MAXMEM
constexpr int kPointWorkValues = 1800120;   // capacity of the per-point work array

// The history area of the previous depth, released before the next one.
struct HistoryArea {
  int file = 0, address = 0, words = 0;
};
constinit HistoryArea gHistoryArea;

int truncated(float v) { return int_sat(v + 0.1f); }

}  // namespace

void SETSIM(int storageFile, int& status) {
  auto errorReturn = [&]() {
    ListingWrite(3, "(/,' *** ERROR RETURN FROM SETSIM',/,'     ERROR FLAG = ',I5)", status);
  };
  auto storageFailed = [&]() {
    if (gSAFE.IERR >= 0) return false;
    status = -1;
    errorReturn();
    return true;
  };

  // 1. The stored grid description (grid simulation only).
  GridTransformBlock& t = gGridTransformBlock;
  if (gWAVGEN.linearSuperpositionStep < 1.0e-6f) {
    int readStatus = 0;
    read_stored_grid(storageFile, readStatus);
    if (readStatus < 0) {
      status = -1;
      return errorReturn();
    }
    t.MPOINT = gStoredGridDescription.MPOINT;
  }

  // 2. Time axis, heading, current and series options.
  SEASTS& s = gSEASTS;
  MemberLoopControl& loop = gMemberLoopControl;
  CurrentMemberState& m = gCurrentMemberState;
  const double theta = s.at(1) / 180.0 * std::numbers::pi;
  const float c = static_cast<float>(std::cos(theta)), sn = static_cast<float>(std::sin(theta));
  loop.IW = 1;
  loop.NSTEP = std::max(0, truncated(s.at(6)));
  loop.ICTAB = truncated(s.at(8));
  loop.ISERT = truncated(s.at(9));
  loop.ISERM = truncated(s.at(10));
  SurfaceSeriesOption = loop.ISERT;
  m.T0 = s.at(2);
  m.DELTAT = s.at(7);
  m.H = s.at(3);
  m.T = s.at(4);
  m.CBETA = c;
  m.SBETA = sn;
  m.ROTW(1, 1) = c;
  m.ROTW(2, 1) = -sn;
  m.ROTW(1, 2) = sn;
  m.ROTW(2, 2) = c;
  m.ROTWI(1, 1) = c;
  m.ROTWI(2, 1) = sn;
  m.ROTWI(1, 2) = -sn;
  m.ROTWI(2, 2) = c;
  m.MAXMEM = kKeptMembers;
  m.NUMMEM = 0;
  gMemberLoadWorkBlock.WKFACT = 1.0f;
  t.IFIL = storageFile;
  const float r[4] = {c, -sn, sn, c}, ri[4] = {c, sn, -sn, c};
  std::copy(r, r + 4, t.R);
  std::copy(ri, ri + 4, t.RI);
  t.SWL = DEPTH;

  // 3. The history area: the previous one released, a new one allocated.
  const int file = loop.IHFILE;
  if (gHistoryArea.words > 0) {
    REMD03(gHistoryArea.file, gHistoryArea.address, gHistoryArea.words);
    gHistoryArea = {};
    if (storageFailed()) return;
  }
  const long long words =
      12LL * kKeptMembers * (3LL * loop.NSTEP + 12) + 6LL * loop.NSTEP;
  if (words > INT_MAX) {
    status = -1;
    ListingWrite(2, "(/,A,I12)", " *** LOAD-HISTORY AREA TOO LARGE, NSTEP=", loop.NSTEP);
    return errorReturn();
  }
  int f = file;
  const int address = IAMD03(f, static_cast<int>(words));
  if (storageFailed()) return;
  gHistoryArea = {f, address, static_cast<int>(words)};
  loop.IPHTOT = address;
  loop.IPHMEM = address + 6 * loop.NSTEP;

  // 4. Zeros over the whole area.
  const std::vector<float> zeros(static_cast<std::size_t>(std::min<long long>(words, kPointWorkValues)), 0.0f);
  int ip = address;
  for (long long left = words; left > 0;) {
    const int n = static_cast<int>(std::min<long long>(left, kPointWorkValues));
    MAWT02(f, ip, n, zeros.data());
    if (storageFailed()) return;
    left -= n;
  }
}

void reset_history_area() { gHistoryArea = HistoryArea{}; }
