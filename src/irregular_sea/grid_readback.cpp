// Read-back of the stored grid simulation: the grid description in memory,
// the cell of a structure point and the two-step buffer of that cell.
#include "irregular_sea/grid_readback.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include "frame/page.h"
#include "waves/member_state.h"
#include "platform/numconv.h"
#include "storage/storage_services.h"

constinit StoredGridDescription gStoredGridDescription;
constinit GridTransformBlock gGridTransformBlock;
constinit SimulationGridBlock gSimulationGridBlock;

namespace {

bool gShortcuts = true;

bool storage_failed() { return gSAFE.IERR < 0; }

std::uint32_t bits_of(float v) { return std::bit_cast<std::uint32_t>(v); }

// GRDLEV's kept answer for the grid-frame point (x, y, z).
StoredGridDescription::CellAnswer& answer_slot(float x, float y, float z) {
  std::uint64_t h = (static_cast<std::uint64_t>(bits_of(x)) << 32 | bits_of(y)) ^ (static_cast<std::uint64_t>(bits_of(z)) * 0x9E3779B97F4A7C15ull);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return gStoredGridDescription.answers[h % StoredGridDescription::kAnswers];
}

// Records of the cells SWITCH visited, in blocks of consecutive steps of
// one cell (a cell's steps lie one after the other in the file; block j
// holds steps 64 j .. 64 j + 63: one read of 14 KB), kept while the
// kinematics file does not change: words as MARD02 reads them. A
// structure's points span many cells on several levels, so that many
// blocks are kept; when all are taken, a hand goes round them and the first
// block not used since the hand last passed it makes room for the new one
// (a block used since gets another round). A table of chains by cell and
// block finds them. All zero at the start (count 0: nothing kept), so that
// the blocks take no room in the program file and no page until a
// time-domain run reads them.
constexpr int kBlockSteps = 64;
constexpr int kBlocks = 512;
constexpr int kChains = 2048;  // a power of two
// The keys of the blocks lie together, apart from their words, so that the
// test of a block costs no reach into memory the words have pushed out.
struct CellRecords {
  unsigned long long changes = 0;  // md_change_count(IFIL) when read
  int IFIL = 0, H = 0, MPOINT = 0, cell = 0;
  int block = 0, count = 0;  // steps kBlockSteps * block .. + count - 1
  int next = 0;              // next block of the chain + 1, 0 at its end
  bool used = false;         // used since the hand last passed
};
constinit CellRecords gCellRecords[kBlocks];
constinit float gCellWords[kBlocks][kBlockSteps * kRecordWords] = {};
constinit int gChainHead[kChains] = {};  // first block of each chain + 1
constinit int gBlocksFilled = 0;
constinit int gHand = 0;

int chain_of(int cell, int block) {
  const std::uint32_t h = (static_cast<std::uint32_t>(cell) * 0x9E3779B1u) ^ (static_cast<std::uint32_t>(block) * 0x85EBCA77u);
  return static_cast<int>((h ^ (h >> 15)) & (kChains - 1));
}

// The step of the last reload, by the time and step it came from.
struct ReloadStep {
  std::uint32_t time = 0, DT = 0;
  int n = 0;
  bool kept = false;
};
constinit ReloadStep gReloadStep;

void forget_kept_records() {
  for (int i = 0; i < gBlocksFilled; ++i) gCellRecords[i] = CellRecords{};
  if (gBlocksFilled > 0) std::memset(gChainHead, 0, sizeof gChainHead);
  gBlocksFilled = 0;
  gHand = 0;
  gReloadStep = ReloadStep{};
}

// The kept block j of the cell, or -1.
int find_block(int cell, int block) {
  for (int i = gChainHead[chain_of(cell, block)]; i > 0; i = gCellRecords[i - 1].next) {
    const CellRecords& b = gCellRecords[i - 1];
    if (b.cell == cell && b.block == block) return i - 1;
  }
  return -1;
}

// A block for block j of the cell: a free one, else the first one the hand
// finds unused since its last round, taken out of its chain; then put into
// the chain of (cell, j).
int new_block(int cell, int block) {
  int i = 0;
  if (gBlocksFilled < kBlocks) {
    i = gBlocksFilled++;
  } else {
    while (gCellRecords[gHand].used) {
      gCellRecords[gHand].used = false;
      gHand = (gHand + 1) % kBlocks;
    }
    i = gHand;
    gHand = (gHand + 1) % kBlocks;
    int* link = &gChainHead[chain_of(gCellRecords[i].cell, gCellRecords[i].block)];
    while (*link != i + 1) link = &gCellRecords[*link - 1].next;
    *link = gCellRecords[i].next;
  }
  CellRecords& b = gCellRecords[i];
  b = CellRecords{};
  b.cell = cell;
  b.block = block;
  int& head = gChainHead[chain_of(cell, block)];
  b.next = head;
  head = i + 1;
  return i;
}

}  // namespace

void readback_shortcuts(bool on) {
  gShortcuts = on;
  forget_kept_records();
}

bool readback_shortcuts_on() { return gShortcuts; }

void reset_grid_readback() {
  gShortcuts = true;
  forget_kept_records();
}

namespace {

// Reads n integers (or the bits of n reals) at ip, advancing ip.
void read_words(int IFIL, int& ip, int n, void* out) {
  if (n <= 0) return;
  MARD02(IFIL, ip, n, static_cast<float*>(out));
}

// One record, copied as fourteen 16-byte moves: a plain copy of it becomes a
// string move, slow to start and slow to read back right after.
typedef float Float4 __attribute__((vector_size(16)));
static_assert(kRecordWords % 4 == 0);
template <std::size_t... I>
void copy_fours(float* to, const float* from, std::index_sequence<I...>) {
  Float4 v[sizeof...(I)];
  (std::memcpy(&v[I], from + 4 * I, sizeof(Float4)), ...);
  (std::memcpy(to + 4 * I, &v[I], sizeof(Float4)), ...);
}
void copy_record(float* to, const float* from) { copy_fours(to, from, std::make_index_sequence<kRecordWords / 4>{}); }

void refuse(const char* what, int value) {
  ListingWrite(2, "(/,A,A,I12)", " *** THE STORED GRID SIMULATION CANNOT BE USED: ", what, value);
}

}  // namespace

bool stored_simulation_fits(int IFIL) {
  int ip = kLevelDirectoryWord;
  int directory[10] = {};
  read_words(IFIL, ip, 10, directory);
  SimulationHeader h;
  ip = kHeaderWord;
  read_words(IFIL, ip, 26, h.H);
  float wavgen[20] = {};
  ip = kWavgenWord;
  read_words(IFIL, ip, 20, wavgen);
  if (storage_failed()) return false;
  const int LEV = h(1);
  if (LEV < 1 || LEV > kStoredLevels) return refuse("LEV=", LEV), false;
  if (h(24) < 1 || h(24) > kStoredPoints) return refuse("NTOTAL=", h(24)), false;
  const int M = int_sat(wavgen[14] + 0.1f);
  if (M < 2 || M > 13) return refuse("M=", M), false;
  const int NELDIR = int_sat(wavgen[3] + 0.1f);
  if (NELDIR != 1 && NELDIR != 5) return refuse("NELDIR=", NELDIR), false;
  int counts[2][kStoredLevels] = {};
  ip = h(17);
  read_words(IFIL, ip, LEV, counts[0]);
  ip = h(18);
  read_words(IFIL, ip, LEV, counts[1]);
  if (storage_failed()) return false;
  for (int L = 0; L < LEV; ++L) {
    if (counts[0][L] < 1 || counts[0][L] > kStoredLines) return refuse("NLINE=", counts[0][L]), false;
    if (counts[1][L] < 1 || counts[1][L] > kStoredLines) return refuse("NCOUL=", counts[1][L]), false;
  }
  return true;
}

void read_stored_grid(int IFIL, int& status) {
  StoredGridDescription& d = gStoredGridDescription;
  for (auto& a : d.answers) a = StoredGridDescription::CellAnswer{};
  auto failed = [&]() {
    if (!storage_failed()) return false;
    status = -1;
    return true;
  };
  if (!stored_simulation_fits(IFIL)) {
    status = failed() ? -1 : -2;
    return;
  }
  int ip = kLevelDirectoryWord;
  read_words(IFIL, ip, 10, d.directory);
  read_words(IFIL, ip, 26, d.header.H);
  if (failed()) return;
  SimulationHeader& h = d.header;
  d.LEV = h(1);
  d.MPOINT = h(3);
  d.NCEL = h(26);
  d.NTOTAL = h(24);
  if (d.MPOINT < 1 || d.MPOINT > kStoredSteps) return refuse("MPOINT=", d.MPOINT), void(status = -2);
  if (d.NCEL < 0 || d.NCEL > kStoredLevels * kStoredLines * kStoredLines)
    return refuse("NCEL=", d.NCEL), void(status = -2);
  ip = h(5) + 4;
  read_words(IFIL, ip, 1, &gGridTransformBlock.DT);
  const int LEV = d.LEV;
  ip = h(16);
  read_words(IFIL, ip, LEV, d.NPOLEV);
  ip = h(17);
  read_words(IFIL, ip, LEV, d.NLINE);
  ip = h(18);
  read_words(IFIL, ip, LEV, d.NCOUL);
  ip = h(10);
  read_words(IFIL, ip, LEV, d.ZPOINT);
  ip = h(11);
  read_words(IFIL, ip, LEV, d.DLEX);
  ip = h(12);
  read_words(IFIL, ip, LEV, d.LREM);
  if (failed()) return;
  std::memset(d.NPOREF, 0, sizeof d.NPOREF);
  for (int L = 0; L < LEV; ++L) {
    ip = d.directory[L];
    for (int r = 0; r < d.NLINE[L]; ++r) read_words(IFIL, ip, d.NCOUL[L], d.NPOREF[L][r]);
  }
  d.cells.assign(static_cast<std::size_t>(8 * d.NCEL), 0);
  ip = h(25);
  read_words(IFIL, ip, 8 * d.NCEL, d.cells.data());
  d.POINTX.assign(static_cast<std::size_t>(d.NTOTAL), 0.0f);
  d.POINTY.assign(static_cast<std::size_t>(d.NTOTAL), 0.0f);
  d.POINTZ.assign(static_cast<std::size_t>(d.NTOTAL), 0.0f);
  ip = h(19);
  read_words(IFIL, ip, d.NTOTAL, d.POINTX.data());
  ip = h(20);
  read_words(IFIL, ip, d.NTOTAL, d.POINTY.data());
  ip = h(21);
  read_words(IFIL, ip, d.NTOTAL, d.POINTZ.data());
  if (failed()) return;
  // Point numbers outside the grid would index past the coordinates.
  for (int L = 0; L < LEV; ++L)
    for (int r = 0; r < d.NLINE[L]; ++r)
      for (int c = 0; c < d.NCOUL[L]; ++c)
        if (d.NPOREF[L][r][c] < 0 || d.NPOREF[L][r][c] > d.NTOTAL)
          return refuse("POINT NUMBER=", d.NPOREF[L][r][c]), void(status = -2);
}

namespace {

// GRDPNT's work, in line in SURFEL, which calls it for every point.
[[gnu::always_inline]] inline void grid_point(float& x, float& y, float& z, int& status) {
  const GridTransformBlock& t = gGridTransformBlock;
  SimulationGridBlock& g = gSimulationGridBlock;
  const float xp = t.R[0] * x + t.R[2] * y;
  const float yp = t.R[1] * x + t.R[3] * y;
  x = xp;
  y = yp;
  z = z - t.SWL;
  if (g.firstCall) {
    g.firstCall = false;
    status = -1;
    return;
  }
  const bool inside = g.cell > 0 && g.ZLO <= z && z <= g.ZHI && g.X[0] <= x && x <= g.X[1] && g.Y[0] <= y &&
                      y <= g.Y[2];
  status = inside ? 0 : -1;
}

}  // namespace

void GRDPNT(float& x, float& y, float& z, int& status) { grid_point(x, y, z, status); }

namespace {

// Row and column of the grid-frame point on level L (1-based); false when
// the point lies beyond the level's lines or columns.
bool locate(const StoredGridDescription& d, int L, float x, float y, int& row, int& col) {
  const int nl = d.NLINE[L - 1], nc = d.NCOUL[L - 1];
  const float dl = d.DLEX[L - 1];
  const auto& M = d.NPOREF[L - 1];
  auto px = [&](int p) { return d.POINTX[static_cast<std::size_t>(p - 1)]; };
  auto py = [&](int p) { return d.POINTY[static_cast<std::size_t>(p - 1)]; };
  int first = 0;
  for (int r = 0; r < nl && first == 0; ++r) first = M[r][0];
  int bottom = 0;
  for (int c = 0; c < nc && bottom == 0; ++c) bottom = M[nl - 1][c];
  if (first == 0 || bottom == 0) return false;
  const float x0 = px(first), y0 = py(bottom);
  row = 0;
  for (int r = 1; r <= nl && row == 0; ++r)
    if (y < y0 + r * dl) row = nl - r + 1;
  col = 0;
  for (int c = 1; c <= nc && col == 0; ++c)
    if (x < x0 + c * dl) col = c;
  return row > 0 && col > 0;
}

// M(row, col) of level L, 0 outside its table.
int point_at(const StoredGridDescription& d, int L, int row, int col) {
  if (row < 1 || row > d.NLINE[L - 1] || col < 1 || col > d.NCOUL[L - 1]) return 0;
  return d.NPOREF[L - 1][row - 1][col - 1];
}

}  // namespace

namespace {

// The cell of a point, between the grid block and a kept answer (the same
// fields in both).
template <class To, class From>
[[gnu::always_inline]] inline void copy_cell(To& to, const From& from) {
  static_assert(sizeof to.corner == sizeof from.corner && sizeof to.X == sizeof from.X && sizeof to.Y == sizeof from.Y);
  to.cell = from.cell;
  std::memcpy(to.corner, from.corner, sizeof to.corner);
  to.levelAbove = from.levelAbove;
  to.level = from.level;
  std::memcpy(to.X, from.X, sizeof to.X);
  std::memcpy(to.Y, from.Y, sizeof to.Y);
  to.ZLO = from.ZLO;
  to.ZHI = from.ZHI;
}

// GRDLEV's kept answer for the point, put in the grid block: false when
// there is none.
[[gnu::always_inline]] inline bool kept_cell(StoredGridDescription::CellAnswer& kept, float x, float y, float z) {
  if (!(gShortcuts && kept.used && bits_of(kept.x) == bits_of(x) && bits_of(kept.y) == bits_of(y) &&
        bits_of(kept.z) == bits_of(z)))
    return false;
  copy_cell(gSimulationGridBlock, kept);
  return true;
}

}  // namespace

void GRDLEV(float x, float y, float z, int& status) {
  const StoredGridDescription& d = gStoredGridDescription;
  SimulationGridBlock& g = gSimulationGridBlock;
  StoredGridDescription::CellAnswer& kept = answer_slot(x, y, z);
  if (kept_cell(kept, x, y, z)) return;
  g.cell = 0;
  int E = g.level;
  if (d.LEV >= 1) {
    E = d.LEV;
    for (int L = 1; L <= d.LEV; ++L) {
      if (d.ZPOINT[L - 1] < z) {
        E = L;
        break;
      }
    }
  }
  // A point above the first level has no level above it.
  if (E < 2 || E > d.LEV) {
    status = -1;
    return;
  }
  int row = 0, col = 0, rowA = 0, colA = 0;
  if (!locate(d, E, x, y, row, col) || !locate(d, E - 1, x, y, rowA, colA)) {
    status = -1;
    return;
  }
  int c[8] = {point_at(d, E, row, col), point_at(d, E, row, col + 1), point_at(d, E, row - 1, col + 1),
              point_at(d, E, row - 1, col)};
  auto px = [&](int p) { return p > 0 ? d.POINTX[static_cast<std::size_t>(p - 1)] : 0.0f; };
  auto py = [&](int p) { return p > 0 ? d.POINTY[static_cast<std::size_t>(p - 1)] : 0.0f; };
  if (d.LREM[E - 1] == 0) {
    c[4] = point_at(d, E - 1, rowA, colA);
    c[5] = point_at(d, E - 1, rowA, colA + 1);
    c[6] = point_at(d, E - 1, rowA - 1, colA + 1);
    c[7] = point_at(d, E - 1, rowA - 1, colA);
  } else {
    const int p = point_at(d, E - 1, rowA, colA);
    if (std::fabs(px(p) - px(c[0])) >= 0.01f) colA -= 1;
    if (std::fabs(py(point_at(d, E - 1, rowA, colA)) - py(c[0])) > 0.01f) rowA += 1;
    c[4] = point_at(d, E - 1, rowA, colA);
    c[5] = point_at(d, E - 1, rowA, colA + 2);
    c[6] = point_at(d, E - 1, rowA - 2, colA + 2);
    c[7] = point_at(d, E - 1, rowA - 2, colA);
  }
  for (int k = 0; k < 8; ++k) {
    if (c[k] == 0) {
      status = -1;
      return;
    }
  }
  for (int n = 1; n <= d.NCEL; ++n) {
    if (std::memcmp(&d.cells[static_cast<std::size_t>(8 * (n - 1))], c, sizeof c) == 0) {
      g.cell = n;
      break;
    }
  }
  g.level = E;
  g.levelAbove = E - 1;
  if (g.cell == 0) {
    status = -1;
    return;
  }
  for (int k = 0; k < 8; ++k) {
    g.corner[k] = c[k];
    g.X[k] = px(c[k]);
    g.Y[k] = py(c[k]);
  }
  g.ZLO = d.ZPOINT[E - 1];
  g.ZHI = d.ZPOINT[E - 2];
  // Kept for the next time this point is asked about (answers that found
  // a cell only: a search that failed leaves the block half written).
  StoredGridDescription::CellAnswer& a = kept;
  a.used = true;
  a.x = x;
  a.y = y;
  a.z = z;
  copy_cell(a, g);
}

namespace {

// SWITCH's work past its first test, in line in SURFEL: reload the buffer
// (a point that left its cell), or step it on or reload it for a time
// outside [TLO, THI].
[[gnu::always_inline]] inline void switch_buffer(float& time, bool reload, int& status) {
  GridTransformBlock& t = gGridTransformBlock;
  const SimulationGridBlock& g = gSimulationGridBlock;
  const int H = gStoredGridDescription.header(23);
  const long long NT = static_cast<long long>(t.MPOINT) + 1;
  auto address = [&](int s) {
    return static_cast<long long>(H) + static_cast<long long>(g.cell - 1) * kRecordWords * NT +
           static_cast<long long>(kRecordWords) * s;
  };
  auto plain_read = [&](long long a, int n, float* out) {
    if (a < 1 || a + n - 1 > INT_MAX) {
      gSAFE.IERR = gSAFE.IERR < 0 ? gSAFE.IERR : -1;
      return;
    }
    int ip = static_cast<int>(a);
    MARD02(t.IFIL, ip, n, out);
  };
  // The records of steps s .. s + k - 1 of the current cell: from the kept
  // blocks of the cell when they hold them, else read with the other steps
  // of their block (the words MARD02 gives either way). Only while the
  // library neither traces its transfers nor has failed, so that it reports
  // as it would.
  auto read_steps = [&](int s, int k, float* out) __attribute__((always_inline)) {
    const SAFE& safe = gSAFE;
    const bool quiet = safe.IPSWMD <= 0 && std::max(std::abs(safe.IPSWCD), std::abs(safe.IPSWMD)) < 3;
    if (!gShortcuts || !quiet || safe.IERR < 0 || g.cell < 1 || s < 0 || s + k - 1 > t.MPOINT) {
      plain_read(address(s), k * kRecordWords, out);
      return;
    }
    const unsigned long long changes = md_change_count(t.IFIL);
    for (int r = 0; r < k; ++r) {
      const int step = s + r;
      const int j = step / kBlockSteps, first = j * kBlockSteps;
      int i = find_block(g.cell, j);
      if (i < 0 || gCellRecords[i].changes != changes || gCellRecords[i].IFIL != t.IFIL || gCellRecords[i].H != H ||
          gCellRecords[i].MPOINT != t.MPOINT || gCellRecords[i].count == 0) {
        const int count = std::min(kBlockSteps, t.MPOINT + 1 - first);
        const long long a = address(first);
        if (a < 1 || a + static_cast<long long>(count) * kRecordWords - 1 > INT_MAX) {
          plain_read(address(step), (k - r) * kRecordWords, out + r * kRecordWords);
          return;
        }
        if (i < 0) i = new_block(g.cell, j);
        CellRecords& b = gCellRecords[i];
        b.count = 0;
        int ip = static_cast<int>(a);
        if (!MARD02_current(t.IFIL, ip, count * kRecordWords, gCellWords[i])) {
          MARD02(t.IFIL, ip, count * kRecordWords, gCellWords[i]);
          if (gSAFE.IERR < 0) return;
        }
        b.changes = md_change_count(t.IFIL);
        b.IFIL = t.IFIL;
        b.H = H;
        b.MPOINT = t.MPOINT;
        b.count = count;
      }
      gCellRecords[i].used = true;
      const float* from = gCellWords[i] + static_cast<size_t>(step - first) * kRecordWords;
      copy_record(out + r * kRecordWords, from);
      // The record of the step that follows is asked for next: on its way
      // to the cache two steps ahead.
      if (r == k - 1 && step + 2 < first + gCellRecords[i].count) {
        const char* next = reinterpret_cast<const char*>(from + 2 * kRecordWords);
        for (std::size_t byte = 0; byte < kRecordWords * sizeof(float); byte += 64) __builtin_prefetch(next + byte);
        __builtin_prefetch(next + kRecordWords * sizeof(float) - 1);
      }
    }
  };
  bool outside = false;
  if (!reload) {
    if (t.THI < time && time <= t.THI + t.DT) {
      if (t.N + 1 > t.MPOINT) {
        outside = true;
      } else {
        t.N += 1;
        t.THI = t.N * t.DT;
        t.TLO = t.THI - t.DT;
        copy_record(t.slot[0], t.slot[1]);
        read_steps(t.N, 1, t.slot[1]);
      }
    } else {
      reload = true;
    }
  }
  if (reload) {
    // time / DT + 1 for each point of a member at one time: kept.
    ReloadStep& m = gReloadStep;
    int n = 0;
    if (gShortcuts && m.kept && m.time == bits_of(time) && m.DT == bits_of(t.DT)) {
      n = m.n;
    } else {
      n = t.DT > 0.0f ? int_sat(time / t.DT + 1.0f) : 0;
      m = ReloadStep{bits_of(time), bits_of(t.DT), n, true};
    }
    if (g.cell < 1 || n < 1 || n > t.MPOINT) {
      outside = true;
    } else {
      t.N = n;
      t.THI = n * t.DT;
      t.TLO = t.THI - t.DT;
      read_steps(n - 1, 2, t.slot[0]);
    }
  }
  if (outside) {
    status = -1;
    ListingWrite(4, "(/,' *** ERROR RETURN FROM SWITCH',/,'     ERROR FLAG = ',I5,/,A,G14.6)", status,
                 "     TIME OUTSIDE THE SIMULATION OR NO CELL, TIME=", time);
    return;
  }
  if (gSAFE.IERR < 0) {
    status = -1;
    ListingWrite(3, "(/,' *** ERROR RETURN FROM SWITCH',/,'     ERROR FLAG = ',I5)", status);
  }
}

}  // namespace

void SWITCH(float& time, int moved, int& status) {
  const GridTransformBlock& t = gGridTransformBlock;
  const bool reload = (moved & 1) != 0;
  if (!reload && t.TLO <= time && time <= t.THI) return;
  switch_buffer(time, reload, status);
}

namespace {
void failed_surfel(const float* point, int status);
}  // namespace

void SURFEL(const float* point, float& eta, int& status) {
  const GridTransformBlock& t = gGridTransformBlock;
  const SimulationGridBlock& g = gSimulationGridBlock;
  float x = point[0], y = point[1], z = t.SWL;
  int where = 0;
  grid_point(x, y, z, where);
  // GRDLEV's kept answer taken in line.
  if (where != 0 && !kept_cell(answer_slot(x, y, z), x, y, z)) {
    int found = 0;
    GRDLEV(x, y, z, found);
    if (found < 0) status = -2;
  }
  if (status < 0) {
    failed_surfel(point, status);
    return;
  }
  // The weights of the corners depend only on the cell: reckoned before
  // SWITCH, which leaves the cell as it is, so that its work overlaps the
  // divisions.
  const float d = gStoredGridDescription.DLEX[g.level - 1];
  const float xi = (x - g.X[0]) / d, ze = (y - g.Y[0]) / d;
  const float w[4] = {(1 - xi) * (1 - ze), xi * (1 - ze), xi * ze, (1 - xi) * ze};
  float time = gCurrentMemberState.TIME;
  // SWITCH's first test, made here once: a point in its cell at a time the
  // buffer spans leaves everything as it is.
  const bool reload = (where & 1) != 0;
  if (reload || !(t.TLO <= time && time <= t.THI)) switch_buffer(time, reload, status);
  if (status >= 0) {
    float e1 = 0.0f, e2 = 0.0f;
    for (int k = 0; k < 4; ++k) {
      e1 += w[k] * t.slot[0][7 * (4 + k)];
      e2 += w[k] * t.slot[1][7 * (4 + k)];
    }
    eta = t.SWL + e1 + (gCurrentMemberState.TIME - t.TLO) * (e2 - e1) / t.DT;
    return;
  }
  failed_surfel(point, status);
}

namespace {

// SURFEL's report of a point it cannot give the surface for.
[[gnu::noinline, gnu::cold]] void failed_surfel(const float* point, int status) {
  ListingWrite(3, "(/,' *** ERROR RETURN FROM SURFEL',/,'     ERROR FLAG = ',I5)", status);
  if (status == -2) {
    ListingWrite(6,
                 "(/,'     THE POINT ON THE STRUCTURE WITH COORDINATES:',/,'     X =',F12.3,'   Y =',F12.3,"
                 "'   Z =',F12.3,/,'     IS OUTSIDE THE GENERATED SIMULATION GRID.  ',/,"
                 "'     PARAMETER RADMAX ON THE GRID CARD TOO SMALL',/)",
                 point[0], point[1], point[2]);
  }
}

}  // namespace
