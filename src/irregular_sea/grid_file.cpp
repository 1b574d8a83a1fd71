// Re-ordering of the grid kinematics into the final format: the cell table,
// the transposition into time-step rows and the gathering per cell.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "frame/page.h"
#include "irregular_sea/grid_simulation.h"
#include "irregular_sea/sea_print.h"
#include "platform/record_io.h"
#include "storage/storage_services.h"

namespace {

bool storage_failed() { return gSAFE.IERR < 0; }

std::vector<int> read_ints(int IFIL, int address, int n) {
  std::vector<int> v(static_cast<std::size_t>(std::max(n, 0)));
  int ip = address;
  if (n > 0) MARI02(IFIL, ip, n, v.data());
  return v;
}

std::vector<float> read_reals(int IFIL, int address, int n) {
  std::vector<float> v(static_cast<std::size_t>(std::max(n, 0)));
  int ip = address;
  if (n > 0) MARD02(IFIL, ip, n, v.data());
  return v;
}

void trace_ints(const char* label, const int* v, int n) {
  for (int i = 0; i < n; i += 10) ListingWrite(1, "(A,10I8)", label, rio::arr(v + i, std::min(10, n - i)));
}

// Writes a region of a buffered MD-file in pieces that arrive in any order,
// each word once, so that every transfer inside the region starts and ends
// on a sector boundary: the storage then moves whole sectors straight to the
// file and never reads a sector back to merge a part of it. The part of a
// piece in a sector that it does not fill waits here until the other pieces
// of that sector have come, and goes out with the piece that completes it.
// Only the region's first and last sector, shared with other data, are
// written in part. At most `heldWords` words of sectors wait; the parts of
// further sectors go to the storage at once, which merges them as it always
// does (reading the sector back where it has no copy of it).
class SectorWriter {
 public:
  // The region: `words` words from the 1-based word `first`.
  SectorWriter(int file, int first, long long words, int nwr, int heldWords)
      : file_(file),
        nwr_(std::max(nwr, 1)),
        limit_(std::max(heldWords / std::max(nwr, 1), 1)),
        begin_(first - 1LL),
        end_(first - 1LL + words),
        highest_(first) {}

  // len words at the 1-based word w. The caller's array has room for nwr
  // words before data[0] and after data[len - 1]; the waiting parts of the
  // first and last sector are put there to go out in the same transfer.
  void put(int w, int len, float* data) {
    if (len <= 0) return;
    const long long p0 = w - 1LL, p1 = p0 + len;
    const long long hs = p0 / nwr_, ts = (p1 - 1) / nwr_;
    if (hs == ts) {
      const auto it = park(hs, p0, data, len);
      if (it->second.have == needed(hs)) {
        const long long lo = std::max(begin_, hs * nwr_), hi = std::min(end_, (hs + 1) * nwr_);
        if (!it->second.words.empty()) transfer(lo, hi - lo, it->second.words.data() + (lo - hs * nwr_));
        release(it);
      }
      return;
    }
    long long start = p0, stop = p1;
    float* from = data;
    if (p0 % nwr_ != 0) {
      const long long s0 = hs * nwr_, lo = std::max(begin_, s0);
      const int ours = static_cast<int>(s0 + nwr_ - p0);
      const auto it = waiting_.find(hs);
      if ((it == waiting_.end() ? 0 : it->second.have) + ours == needed(hs)) {
        // The sector's other words go out in front of the piece, unless
        // the storage has had them already.
        if (it == waiting_.end() || !it->second.words.empty()) {
          if (it != waiting_.end()) {
            std::memcpy(data - (p0 - lo), it->second.words.data() + (lo - s0), static_cast<std::size_t>(p0 - lo) * 4);
          }
          start = lo;
          from = data - (p0 - lo);
        }
        if (it != waiting_.end()) release(it);
      } else {
        park(hs, p0, data, ours);
        start = s0 + nwr_;
        from = data + ours;
      }
    }
    if (p1 % nwr_ != 0) {
      const long long s1 = ts * nwr_, hi = std::min(end_, s1 + nwr_);
      const int ours = static_cast<int>(p1 - s1);
      const auto it = waiting_.find(ts);
      if ((it == waiting_.end() ? 0 : it->second.have) + ours == needed(ts)) {
        if (it == waiting_.end() || !it->second.words.empty()) {
          if (it != waiting_.end()) {
            std::memcpy(data + len, it->second.words.data() + (p1 - s1), static_cast<std::size_t>(hi - p1) * 4);
          }
          stop = hi;
        }
        if (it != waiting_.end()) release(it);
      } else {
        park(ts, s1, data + (len - ours), ours);
        stop = s1;
      }
    }
    if (stop > start) transfer(start, stop - start, from);
  }

  // Every sector of the region went out.
  bool complete() const { return waiting_.empty(); }
  // The 1-based word after the last word written.
  int highest() const { return highest_; }

 private:
  struct Part {
    std::vector<float> words;  // empty: the words went to the storage
    int have = 0;
  };
  using Parts = std::unordered_map<long long, Part>;

  // Words of sector `sector` inside the region.
  int needed(long long sector) const {
    return static_cast<int>(std::min(end_, (sector + 1) * nwr_) - std::max(begin_, sector * nwr_));
  }

  Parts::iterator park(long long sector, long long p, const float* data, int n) {
    const auto [it, fresh] = waiting_.try_emplace(sector);
    Part& part = it->second;
    if (fresh && held_ < limit_) {
      part.words.resize(static_cast<std::size_t>(nwr_));
      ++held_;
    }
    if (part.words.empty()) {
      transfer(p, n, data);
    } else {
      std::memcpy(part.words.data() + (p - sector * nwr_), data, static_cast<std::size_t>(n) * 4);
    }
    part.have += n;
    return it;
  }

  void release(Parts::iterator it) {
    if (!it->second.words.empty()) --held_;
    waiting_.erase(it);
  }

  void transfer(long long p, long long n, const float* data) {
    int ip = static_cast<int>(p + 1);
    MAWT02(file_, ip, static_cast<int>(n), data);
    highest_ = std::max(highest_, ip);
  }

  int file_, nwr_;
  int limit_;     // most sectors held
  int held_ = 0;  // sectors held
  long long begin_, end_;  // 0-based word range of the region
  int highest_;
  Parts waiting_;
};

}  // namespace

void CELNUM(int IFIL, int& IERR) {
  SimulationHeader h;
  read_simulation_header(IFIL, h);
  const int LEV = std::clamp(h(1), 0, kMostLevels), NTOTAL = std::max(h(24), 0);
  const std::vector<int> npolev = read_ints(IFIL, h(16), LEV), nline = read_ints(IFIL, h(17), LEV),
                         ncoul = read_ints(IFIL, h(18), LEV);
  std::vector<int> directory(kMostLevels);
  read_level_directory(IFIL, LEV, directory.data());
  std::vector<std::vector<int>> tables(static_cast<std::size_t>(LEV));
  for (int L = 1; L <= LEV && !storage_failed(); ++L) {
    const std::size_t l = static_cast<std::size_t>(L - 1);
    tables[l] = read_ints(IFIL, directory[l], nline[l] * ncoul[l]);
  }
  const std::vector<float> px = read_reals(IFIL, h(19), NTOTAL), py = read_reals(IFIL, h(20), NTOTAL);

  std::vector<int> cells;
  if (!storage_failed()) {
    int before = LEV >= 1 ? npolev[0] : 0;  // points of the levels above level E - 1
    int upperFirst = 1;                     // first point of level E - 1
    for (int E = 2; E <= LEV; ++E) {
      const std::size_t e = static_cast<std::size_t>(E - 1);
      const int upperLast = before;  // last point of level E - 1
      auto node = [&](int j, int i) { return tables[e][static_cast<std::size_t>((j - 1) * ncoul[e] + (i - 1))]; };
      auto above = [&](int P) {
        int found = 0;
        for (int Q = upperFirst; Q <= upperLast; ++Q) {
          if (std::fabs(px[static_cast<std::size_t>(Q - 1)] - px[static_cast<std::size_t>(P - 1)]) < 0.01f &&
              std::fabs(py[static_cast<std::size_t>(Q - 1)] - py[static_cast<std::size_t>(P - 1)]) < 0.01f) {
            found = Q;
          }
        }
        return found;
      };
      for (int j = 2; j <= nline[e]; ++j) {
        for (int i = 1; i <= ncoul[e] - 1; ++i) {
          const int corner[4] = {node(j, i), node(j, i + 1), node(j - 1, i + 1), node(j - 1, i)};
          if (std::min({corner[0], corner[1], corner[2], corner[3]}) == 0) continue;
          int upper[4];
          bool all = true;
          for (int k = 0; k < 4 && all; ++k) all = (upper[k] = above(corner[k])) != 0;
          if (!all) continue;
          cells.insert(cells.end(), corner, corner + 4);
          cells.insert(cells.end(), upper, upper + 4);
        }
      }
      upperFirst = upperLast + 1;
      before += npolev[e];
    }
  }
  const int NCEL = static_cast<int>(cells.size() / 8);
  if (!storage_failed() && NCEL > 0) {
    int file = IFIL;
    const int at = IAMD03(file, 8 * NCEL);
    int ip = at;
    MAWI02(IFIL, ip, 8 * NCEL, cells.data());
    int w = kHeaderWord + 24;
    const int words[2] = {at, NCEL};
    MAWI02(IFIL, w, 2, words);
  } else if (!storage_failed()) {
    int w = kHeaderWord + 24;
    const int words[2] = {0, 0};
    MAWI02(IFIL, w, 2, words);
  }
  if (storage_failed()) {
    IERR = -1;
    print_error_return("CELNUM", IERR);
    return;
  }
  if (sea_trace_level() > 1) {
    for (int c = 0; c < NCEL; ++c) trace_ints("CELNUM NUMCEL:", cells.data() + 8 * c, 8);
    ListingWrite(1, "(A,I8)", " CELNUM NCEL  =", NCEL);
  }
}

void TRANSP(int IP1, int MDFIL1, int IP2, int MDFIL2, int M, int N, int MSUB, int NSUB, int NW, float* BUF,
            int& IERR) {
  const SAFE& s = gSAFE;
  auto values = [&](int unit) {
    rio::writef(unit, "(A,9I10,I6)", " IP1,MDFIL1,IP2,MDFIL2,M,N,MSUB,NSUB,NW,IERR=", IP1, MDFIL1, IP2, MDFIL2, M, N,
                MSUB, NSUB, NW, IERR);
  };
  if (s.IPSWMD >= 1) {
    rio::writef(s.IW, "(A)", " ENTERING TRANSP");
    values(s.IW);
  }
  if (IP1 < 1 || MDFIL1 < 1 || IP2 < 1 || MDFIL2 < 1 || M < 1 || N < 1 || MSUB < 1 || NSUB < 1 ||
      static_cast<long long>(NW) < static_cast<long long>(NSUB) * (MSUB + 1)) {
    IERR = -1;
    rio::writef(s.IW, "(A)", " INPUT ERROR IN TRANSP ");
    values(s.IW);
    return;
  }
  // The rows are taken in slabs as wide as the matrix, so that each slab
  // goes to the target as one run. Each column's run of the slab's rows is
  // read into the work buffer (up to NSUB columns, as many as it holds) and
  // the buffer is scattered into the slab's rows.
  const int slabRows = std::clamp(kTransposeSlabWords / N, 1, std::min(M, NW));
  std::vector<float> slab(static_cast<std::size_t>(slabRows) * static_cast<std::size_t>(N));
  // A column's run of a slab's rows mostly ends inside a sector of the
  // file, and the next slab's run starts there. Where memory allows, that
  // sector's remaining words are kept per column, so every sector is read
  // once and whole reads start on sector boundaries.
  const int nwr = std::max(gSAFE.NWR, 1);
  // The kept sectors take at most a quarter of the matrix's words.
  const bool keep = static_cast<long long>(N) * nwr <= kTransposeKeptWords && 4LL * nwr <= M;
  const long long matrixEnd = IP1 - 1LL + static_cast<long long>(M) * N;  // 0-based word after the matrix
  std::vector<float> kept(keep ? static_cast<std::size_t>(N) * static_cast<std::size_t>(nwr) : 0);
  std::vector<long long> keptSector(keep ? static_cast<std::size_t>(N) : 0, -1);
  std::vector<float> run(keep ? static_cast<std::size_t>(slabRows) + 2 * static_cast<std::size_t>(nwr) : 0);
  // Rows r0.. r0 + nr - 1 of column col (0-based) into to.
  auto readRun = [&](int col, int r0, int nr, float* to) {
    const long long q0 = IP1 - 1LL + static_cast<long long>(col) * M + (r0 - 1), q1 = q0 + nr;
    if (!keep) {
      int ip = static_cast<int>(q0 + 1);
      MARD02(MDFIL1, ip, nr, to);
      return;
    }
    const std::size_t c = static_cast<std::size_t>(col);
    long long p = q0;
    if (keptSector[c] == q0 / nwr) {
      p = std::min(q1, (q0 / nwr + 1) * nwr);
      std::memcpy(to, kept.data() + c * nwr + q0 % nwr, static_cast<std::size_t>(p - q0) * 4);
    }
    if (p >= q1) return;
    const long long columnEnd = IP1 - 1LL + static_cast<long long>(col + 1) * M;
    const long long e = std::min((q1 + nwr - 1) / nwr * nwr, std::min(columnEnd, matrixEnd));
    int ip = static_cast<int>(p + 1);
    MARD02(MDFIL1, ip, static_cast<int>(e - p), run.data());
    std::memcpy(to + (p - q0), run.data(), static_cast<std::size_t>(q1 - p) * 4);
    if (e > q1) {
      keptSector[c] = q1 / nwr;
      std::memcpy(kept.data() + c * nwr + q1 % nwr, run.data() + (q1 - p), static_cast<std::size_t>(e - q1) * 4);
    }
  };
  for (int r0 = 1; r0 <= M && !storage_failed(); r0 += slabRows) {
    const int nr = std::min(slabRows, M - r0 + 1);
    const int group = std::max(1, std::min(NSUB, NW / nr));
    for (int c0 = 1; c0 <= N && !storage_failed(); c0 += group) {
      const int nc = std::min(group, N - c0 + 1);
      for (int c = 0; c < nc; ++c) readRun(c0 + c - 1, r0, nr, BUF + static_cast<std::size_t>(c) * nr);
      if (storage_failed()) break;
      float* to = slab.data() + (c0 - 1);
      for (int r = 0; r < nr; ++r, to += N) {
        for (int c = 0; c < nc; ++c) to[c] = BUF[static_cast<std::size_t>(c) * nr + r];
      }
    }
    if (storage_failed()) {
      rio::writef(s.IW, "(A)", " ERROR IN MARD02 CALLED FROM TRANSP ");
      break;
    }
    int ip = IP2 + (r0 - 1) * N;
    MAWT02(MDFIL2, ip, nr * N, slab.data());
    if (storage_failed()) {
      rio::writef(s.IW, "(A)", " ERROR IN MAWT02 CALLED FROM TRANSP ");
      break;
    }
  }
  if (storage_failed()) {
    IERR = s.IERR;
    values(s.IW);
  }
  if (s.IPSWMD >= 1) {
    rio::writef(s.IW, "(A)", " LEAVING  TRANSP");
    values(s.IW);
  }
}

void SHUFF1(int IFIL, int IFIL2, int& IP2, int& IERR) {
  SimulationHeader h;
  read_simulation_header(IFIL, h);
  const std::vector<int> npolev = read_ints(IFIL, h(16), std::clamp(h(1), 0, kMostLevels));
  const int NSER = (npolev.empty() ? 0 : npolev[0]) + 6 * h(24);
  const int NT = h(3) + 1;
  if (!storage_failed()) {
    int file = IFIL2;
    IP2 = IAMD03(file, NSER * NT);
  }
  if (!storage_failed()) {
    std::vector<float> buffer(kTransposeBufferWords);
    int status = 0;
    TRANSP(h(23), IFIL, IP2, IFIL2, NT, NSER, 200, 200, kTransposeBufferWords, buffer.data(), status);
    if (status < 0 && !storage_failed()) IERR = -1;
  }
  if (storage_failed()) IERR = -1;
  if (IERR < 0) {
    print_error_return("SHUFF1", -1);
    return;
  }
  const int lev = sea_trace_level();
  if (lev > 1) trace_ints("SHUFF1 IHELP :", h.H, 24);
  if (lev == 7) {
    ListingWrite(1, "(A,A,I11,A,I11)", " SHUFF1 WAVE KINEMATICS FILE ON INTERMEDIATE FORMAT:", " IP=", IP2, " NW=",
                 NSER * NT);
    int status = 0;
    WKNDMP(IFIL2, IP2, NSER * NT, status);
    if (status < 0) {
      IERR = -1;
      print_error_return("SHUFF1", -1);
    }
  }
}

void SHUFF2(int IFIL2, int IP2, int IFIL, int& LAST, int& IERR) {
  SimulationHeader h;
  int ip = kHeaderWord;
  MARI02(IFIL, ip, 26, h.H);
  const std::vector<int> npolev = read_ints(IFIL, h(16), std::clamp(h(1), 0, kMostLevels));
  const int NPOLEV1 = npolev.empty() ? 0 : npolev[0];
  const int NSER = NPOLEV1 + 6 * h(24), NT = h(3) + 1, NCEL = std::max(h(26), 0);
  const std::vector<int> cells = read_ints(IFIL, h(25), 8 * NCEL);
  int IPWKIN = 0;
  const bool pointsKnown = std::all_of(cells.begin(), cells.end(), [&](int P) { return P >= 1 && P <= h(24); });
  if (!storage_failed()) {
    REMD03(IFIL, h(23), NSER * NT + 8 * NCEL);
    int file = IFIL;
    h(25) = IAMD03(file, 8 * NCEL);
    file = IFIL;
    IPWKIN = IAMD03(file, 56 * NT * NCEL);
    int w = h(25);
    MAWI02(IFIL, w, 8 * NCEL, cells.data());
  }
  // Records of 56 words gathered from the time-step rows of the intermediate
  // format: a chunk of rows is read at once (rows follow one another on the
  // scratch file) and each cell's records of those steps, which follow one
  // another on the kinematics file, are written as one run.
  const int chunk = std::clamp(kGatherRowWords / std::max(NSER, 1), 1, std::max(NT, 1));
  // One word ahead of the first row (see below).
  std::vector<float> rows(1 + static_cast<std::size_t>(chunk) * static_cast<std::size_t>(std::max(NSER, 1)));
  // Cells gathered side by side: neighbouring cells share points, so a
  // step's row is read once for all of them.
  constexpr int group = 8;
  // A run with a sector's room on either side for the writer, per cell of a group.
  const int room = std::max(gSAFE.NWR, 1);
  const std::size_t runWords = static_cast<std::size_t>(56) * static_cast<std::size_t>(chunk) + 2 * static_cast<std::size_t>(room);
  std::vector<float> out(group * runWords);
  // Where each cell point's 7 words start in a row: the values of a level-1
  // point; for a deeper point the word before its 6 values (the last of the
  // row before, or the word ahead of the first row), replaced by the
  // elevation 0.
  std::vector<int> from(cells.size());
  for (std::size_t i = 0; i < cells.size() && pointsKnown; ++i) {
    const int P = cells[i];
    from[i] = P <= NPOLEV1 ? 7 * (P - 1) : 7 * NPOLEV1 + 6 * (P - NPOLEV1 - 1) - 1;
  }
  // Every word of the final format is written below, so the storage need
  // not clear the parts of the file that the first chunk of each cell skips.
  const bool clearing = gDhsParameters.LZERO;
  gDhsParameters.LZERO = false;
  // The sectors waiting for their other part hold at most half as many words as the rows.
  SectorWriter writer(IFIL, IPWKIN, 56LL * NT * NCEL, gSAFE.NWR, kGatherRowWords / 2);
  // The rows a step ahead are fetched into the cache while a step is
  // gathered: a cell's points lie a row (NSER words) apart from step to step.
  constexpr int ahead = 4;
  for (int s0 = 1; s0 <= NT && pointsKnown && !storage_failed(); s0 += chunk) {
    const int ns = std::min(chunk, NT - s0 + 1);
    int r = IP2 + (s0 - 1) * NSER;
    MARD02(IFIL2, r, ns * NSER, rows.data() + 1);
    for (int c0 = 0; c0 < NCEL && !storage_failed(); c0 += group) {
      const int nc = std::min(group, NCEL - c0);
      const int* at = from.data() + 8 * c0;
      const int* P = cells.data() + 8 * c0;
      for (int s = 0; s < ns; ++s) {
        const float* row = rows.data() + 1 + static_cast<std::size_t>(s) * static_cast<std::size_t>(NSER);
        if (s + ahead < ns) {
          const float* next = row + static_cast<std::size_t>(ahead) * static_cast<std::size_t>(NSER);
          for (int k = 0; k < 8 * nc; ++k) {
            __builtin_prefetch(next + at[k]);
            __builtin_prefetch(next + at[k] + 6);
          }
        }
        for (int g = 0; g < nc; ++g) {
          float* rec = out.data() + g * runWords + room + 56 * s;
          for (int k = 0; k < 8; ++k) {
            std::memcpy(rec + 7 * k, row + at[8 * g + k], 7 * sizeof(float));
            if (P[8 * g + k] > NPOLEV1) rec[7 * k] = 0.0f;
          }
        }
      }
      for (int g = 0; g < nc; ++g) {
        writer.put(IPWKIN + (c0 + g) * 56 * NT + (s0 - 1) * 56, 56 * ns, out.data() + g * runWords + room);
      }
    }
  }
  gDhsParameters.LZERO = clearing;
  // A sector still waiting means a word of the region was never written.
  const int highest = writer.complete() ? writer.highest() : -1;
  const int address = highest;
  if (storage_failed()) {
    IERR = -1;
    print_error_return("SHUFF2", IERR);
    return;
  }
  const long long expected = IPWKIN + 56LL * NT * NCEL;
  if (address != expected) {
    IERR = -2;
    print_error_return("SHUFF2", IERR);
    ListingWrite(2, "(A,/,A,I3,A,I11,A,I11,A,I11)", " FILE ADRESSING INCONSISTANCY,", " IFIL=", IFIL, " IPWKIN=", IPWKIN,
                 " NWALL=", static_cast<int>(std::min<long long>(56LL * NT * NCEL, INT_MAX)), " IPBUF=", address);
    return;
  }
  LAST = address - 1;
  h(23) = IPWKIN;
  ip = kHeaderWord;
  MAWI02(IFIL, ip, 26, h.H);
  if (storage_failed()) {
    IERR = -1;
    print_error_return("SHUFF2", IERR);
    return;
  }
  const int lev = sea_trace_level();
  if (lev > 1) trace_ints("SHUFF2 IHELP :", h.H, 26);
  if (lev == 6) {
    ListingWrite(1, "(A,A,I11,A,I11)", " SHUFF2 WAVE KINEMATICS FILE IN FINAL FORMAT:", " IP=", IPWKIN, " NW=",
                 56 * NT * NCEL);
    int status = 0;
    WKNDMP(IFIL, IPWKIN, 56 * NT * NCEL, status);
    if (status < 0) {
      IERR = -1;
      print_error_return("SHUFF2", IERR);
    }
  }
}
