// Record space in sector-sized chunks (CHNK73): the records of a
// single-precision type-0 data group with two reference values are placed
// in one chunk per row of first reference values, so that the records of a
// row lie together on the MD-file.
#include <algorithm>
#include <cstdint>

#include "platform/record_io.h"
#include "results/results_files.h"
#include "results/results_state.h"
#include "storage/storage_services.h"

namespace results {

namespace {

constexpr int kRows = 50;

struct ChunkState {
  Text<8> name;          // the group that started the chunks
  int file = 0;          // their MD-file
  int size = 0;          // chunk size: the sector size in words
  int rows = 0;          // largest first reference value seen
  int next[kRows] = {};  // next free word of each row's chunk
  int left[kRows] = {};  // words left in it
};
constinit ChunkState gChunks;

// A new chunk for row k (1-based): it ends at the end of the sector in which
// it begins.
bool prepare(int k) {
  ChunkState& c = gChunks;
  int f = c.file;
  const int p = IAMS03(f, c.size);
  if (gSAFE.IERR < 0) return false;
  const int r = p % c.size;
  int keep = c.size;
  if (r > 1) {
    REMS03(c.file, p + c.size - (r - 1), r - 1);
    if (gSAFE.IERR < 0) return false;
    keep = c.size - (r - 1);
  }
  c.next[k - 1] = p;
  c.left[k - 1] = keep;
  return true;
}

}  // namespace

void resetChunks() { gChunks = ChunkState{}; }

}  // namespace results

using namespace results;

void CHNK73(std::string_view IDGR, const int* IREF, int NREF, int IFILE, int& IPOS, int NW, int& IERR) {
  (void)NREF;
  IERR = 0;
  ChunkState& c = gChunks;
  if (IFILE < 0) return;
  auto failure = [&]() {
    if (gSAFE.IERR == -319) {
      IERR = -kWritingNotAllowed;
      gSAFE.IERR = 0;
      line("     Writing is not allowed on this file.");
      return;
    }
    IERR = -kAllocateRecord;
    rio::writef(printUnit(), "(A,I6,A,I6)", " *** ERROR CHNK73, FLAG=", IERR, " DHS ERROR FLAG=", gSAFE.IERR);
    rio::writef(printUnit(), "(2A,2I8)", "     Error in allocation of result file record.", IDGR, IFILE, NW);
  };
  if (IFILE == 0) {
    for (int k = 1; k <= std::min(c.rows, kRows); ++k) {
      if (c.left[k - 1] <= 0) continue;
      REMS03(c.file, c.next[k - 1], c.left[k - 1]);
      if (gSAFE.IERR < 0) return failure();
      c.left[k - 1] = 0;
    }
    c = ChunkState{};
    return;
  }
  if (is_blank(c.name.view()) && c.file == 0) {
    c.name = text_sub(IDGR, 1, 8);
    c.file = IFILE;
    int nwr = 0;
    IDHS00("NWR", nwr, 2);
    c.size = std::max(nwr, 1);
    c.rows = 0;
    std::fill(c.next, c.next + kRows, 0);
    std::fill(c.left, c.left + kRows, 0);
  }
  if (IFILE != c.file) {
    if (NW >= 1) {
      int f = IFILE;
      IPOS = IAMS03(f, NW);
      if (gSAFE.IERR < 0) failure();
    }
    return;
  }
  const int first = IREF[0];
  if (first < 1) {
    IERR = -kReferenceNotPositive;
    rio::writef(printUnit(), "(2A,I8)", "     Reference is zero or negative. IDGR:", IDGR, first);
    return;
  }
  if (first > c.rows) {
    for (int k = c.rows + 1; k <= std::min(first, kRows); ++k)
      if (!prepare(k)) return failure();
    c.rows = first;
  }
  if (NW <= 0) return;
  if (NW >= c.size) {
    int f = IFILE;
    IPOS = IAMS03(f, NW);
    if (gSAFE.IERR < 0) failure();
    return;
  }
  const int k = c.rows <= kRows ? first : static_cast<int>((50LL * first - 50) / c.rows + 1);
  while (c.left[k - 1] < NW)
    if (!prepare(k)) return failure();
  IPOS = c.next[k - 1];
  c.next[k - 1] += NW;
  c.left[k - 1] -= NW;
}
