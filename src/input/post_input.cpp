// After the last card: the tables whose readers expect them sorted are
// sorted, the marine-growth intervals are checked for overlaps, and for a
// deterministic run every sea state is assigned to the water depths at
// which it runs.
#include "input/post_input.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>

#include "frame/page.h"
#include "input/hydro_tables.h"
#include "input/input_services.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "platform/farray.h"
#include "platform/numconv.h"
#include "platform/record_io.h"

namespace {

constexpr int kCountRows = 3000;  // sea-state rows of the count tables

int level() { return gPrintControlBlock.traceLevel; }

// A table stored by columns with a leading dimension, 1-based.
struct Columns {
  float* p;
  int ld;
  float& operator()(int i, int j) const { return p[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ld]; }
  void swapRows(int a, int b, int ncol) const {
    for (int j = 1; j <= ncol; ++j) std::swap((*this)(a, j), (*this)(b, j));
  }
};

// Exchange sort of rows first..last by key(row): each position is compared
// with every later one and the two rows exchanged when the later key is
// smaller; equal keys are never exchanged.
template <class Key>
void exchangeSort(const Columns& t, int first, int last, int ncol, Key key) {
  for (int a = first; a < last; ++a)
    for (int b = a + 1; b <= last; ++b)
      if (key(b) < key(a)) t.swapRows(a, b, ncol);
}

// Gathers rows p..n into groups of equal group(row) in ascending order of
// it: the rows of the smallest value are exchanged to the front in the order
// the walk meets them. each(first, last) runs on every group.
template <class Group, class Each>
void groupRows(const Columns& t, int n, int ncol, Group group, Each each) {
  int p = 1;
  while (p <= n) {
    int m = group(p);
    for (int r = p + 1; r <= n; ++r) m = std::min(m, group(r));
    int q = p;
    for (int r = p; r <= n; ++r) {
      if (group(r) == m) {
        if (r != q) t.swapRows(r, q, ncol);
        ++q;
      }
    }
    each(p, q - 1);
    p = q;
  }
}

void traceTables(int unit, const float* TAB, const float* NTAB, float NNTAB) {
  // TAB[0..4] roughness of table e; TAB[10k + e - 6] the abscissa and
  // TAB[10k + e - 1] the coefficient of its point k.
  PagedWrite(unit, 1, "(A)", "    TAB :");
  for (int e = 1; e <= 5; ++e) {
    float v[19];
    v[0] = TAB[e - 1];
    for (int k = 1; k <= 9; ++k) {
      v[2 * k - 1] = TAB[10 * k + e - 6];
      v[2 * k] = TAB[10 * k + e - 1];
    }
    PagedWrite(unit, 2, "(4X,10E12.4/4X,9E12.4)", rio::arr(v, 19));
  }
  int counts[5];
  for (int e = 1; e <= 5; ++e) counts[e - 1] = int_sat(NTAB[e - 1]);
  PagedWrite(unit, 1, "('    NTAB : ',5I5,'   NNTAB=',I5)", rio::arr(counts, 5), int_sat(NNTAB));
}

// Water-depth part of the post-input checks for a deterministic run.
void assignDepths() {
  SeaStateCountTable& cnt = gSeaStateCountTable;
  DepthTable& dt = gDepthTable;
  for (auto& row : cnt.words)
    for (int& w : row) w = 0;
  for (int v = 1; v <= kCountRows; ++v)
    for (int m = 1; m <= 20; ++m) {
      gDepthLoadCaseTables.pairNumber(m, v) = 0;
      gDepthLoadCaseTables.loadCasesThrough(m, v) = 0;
    }

  const int D = std::clamp(gCardCountBlock.nDPTH, 0, DepthTable::kRows);
  const int nSea = std::max(gCardCountBlock.nSEA, 0);
  auto idx = [&](int k) { return dt.depthIndex[k - 1]; };

  int code = 0;
  int zeros = 0;
  for (int k = 1; k <= D; ++k) {
    if (idx(k) == 0) {
      ++zeros;
      continue;
    }
    for (int l = 1; l <= D; ++l) {
      if (l != k && idx(l) == idx(k)) {
        code = -2;
        break;
      }
    }
  }
  cnt.at(2, 6) = code;

  int& perDepth = gPrintControlBlock.perDepthNumbering;
  if (zeros > 0 && zeros < D) {
    perDepth = 1;
    cnt.at(2, 6) = code - 1;
    return;
  }
  if (zeros == D) {
    perDepth = 0;
    if (nSea > kCountRows) {
      cnt.at(3, 6) = -1;
      return;
    }
    for (int s = 1; s <= nSea; ++s)
      for (int k = 1; k <= D; ++k) cnt.at(s, 6 + k) = 1;
  } else {
    perDepth = 1;
    if (nSea > kCountRows) {
      cnt.at(3, 6) = -1;
      return;
    }
    for (int s = 1; s <= nSea; ++s) {
      for (int h = 1; h <= D; ++h) {
        if (static_cast<float>(idx(h)) == gSeaCardTable.SEA(s, 18)) {
          cnt.at(s, 6 + h) = 1;
          gSeaStateDepthIds.ids(h, s) = int_sat(gSeaCardTable.SEA(s, 10));
        }
      }
    }
    for (int k = 1; k <= D; ++k) {
      int count = 0;
      for (int s = 1; s <= nSea; ++s)
        if (cnt.at(s, 6 + k) == 1) ++count;
      if (count == 0) {
        cnt.at(1, 6 + k) = -1;
        // Negated within the integer range (a card index may be the lowest integer).
        cnt.at(2, 6 + k) = idx(k) == INT_MIN ? INT_MAX : -idx(k);
      } else if (count > kCountRows) {
        cnt.at(3, 6) = -1;
        return;
      }
    }
  }

  // First, second and last active depth rows.
  for (int& p : dt.position) p = 0;
  dt.secondActiveDepth = 0;
  dt.lastActiveDepth = 0;
  for (int k = 1; k <= D; ++k) {
    if (cnt.at(1, 6 + k) < 0) continue;
    if (dt.position[0] == 0) {
      dt.position[0] = k;
    } else {
      dt.secondActiveDepth = k;
      break;
    }
  }
  // Added mass and damping are transferred on depth row 1, which must run.
  const RunControlBlock& rc = gRunControlBlock;
  if ((rc.IMASS > 0 || rc.IDAMP > 0) && D >= 1 && cnt.at(1, 7) < 0) {
    dt.secondActiveDepth = dt.position[0];
    dt.position[0] = 1;
    cnt.at(1, 7) = 0;
    cnt.at(2, 7) = 0;
  }
  for (int k = D; k >= 1; --k) {
    if (cnt.at(1, 6 + k) >= 0) {
      dt.lastActiveDepth = k;
      break;
    }
  }
}

}  // namespace

void SCDM81(float* TAB, float* NTAB, float& NNTAB) {
  const int unit = gPrintControlBlock.listingUnit;
  if (level() >= 5) PagedWrite(unit, 1, "(A)", " ENTERING SUBROUTINE SCDM81");
  if (level() >= 6) {
    PagedWrite(unit, 1, "(A)", "    WITH INPUT PARAMETERS:");
    traceTables(unit, TAB, NTAB, NNTAB);
  }
  const int nTables = std::clamp(int_sat(NNTAB), 0, 5);
  auto rough = [&](int e) -> float& { return TAB[e - 1]; };
  auto x = [&](int k, int e) -> float& { return TAB[10 * k + e - 6]; };
  auto y = [&](int k, int e) -> float& { return TAB[10 * k + e - 1]; };

  for (int a = 1; a < nTables; ++a) {
    for (int b = a + 1; b <= nTables; ++b) {
      if (rough(b) < rough(a)) {
        std::swap(NTAB[a - 1], NTAB[b - 1]);
        std::swap(rough(a), rough(b));
        for (int k = 1; k <= 9; ++k) {
          std::swap(x(k, a), x(k, b));
          std::swap(y(k, a), y(k, b));
        }
      }
    }
  }
  for (int e = 1; e <= nTables; ++e) {
    const int n = std::clamp(int_sat(NTAB[e - 1]), 0, 9);
    for (int a = 1; a < n; ++a) {
      for (int b = a + 1; b <= n; ++b) {
        if (x(a, e) > x(b, e)) {
          std::swap(x(a, e), x(b, e));
          std::swap(y(a, e), y(b, e));
        }
      }
    }
    for (int k = n + 1; k <= 9; ++k) x(k, e) = y(k, e) = 0.0f;
  }

  if (level() >= 7) {
    PagedWrite(unit, 1, "(A)", "    WITH OUTPUT PARAMETER:");
    traceTables(unit, TAB, NTAB, NNTAB);
  }
  if (level() >= 5) PagedWrite(unit, 1, "(A)", " LEAVING SUBROUTINE SCDM81");
}

void SRTC81(float* table, int n, int ld, int ncol, int& status) {
  status = 0;
  if (ncol > 9) {
    status = -1;
    return;
  }
  const Columns t{table, ld};
  exchangeSort(t, 1, n, ncol, [&](int r) { return t(r, 1); });
}

void SRTMGR(int n, int ld, int unit, float* table, int ncol, int& status) {
  status = 0;
  const Columns t{table, ld};
  const double tol = static_cast<double>(1.0e-5f * gEnvironmentConstants.lengthScale);
  auto Z1 = [&](int r) -> float& { return t(r, 1); };
  auto Z2 = [&](int r) -> float& { return t(r, 2); };
  auto imem = [&](int r) { return int_sat(t(r, 6)); };

  // Overlaps within each run of consecutive rows of one IMEM, in input order.
  struct Overlap {
    int count;
    int imem;
  };
  Overlap found[100];
  int nFound = 0;
  for (int p = 1; p <= n;) {
    int q = p;
    while (q < n && imem(q + 1) == imem(p)) ++q;
    if (Z1(p) >= 0.0f) {
      int count = 0;
      for (int i = p; i < q; ++i) {
        for (int j = i + 1; j <= q; ++j) {
          const double z1i = Z1(i), z2i = Z2(i), z1j = Z1(j), z2j = Z2(j);
          const double li = std::fabs(z2i - z1i), lj = std::fabs(z2j - z1j);
          if (std::max(z2i, z2j) - std::min(z1i, z1j) - li - lj < -tol) ++count;
        }
      }
      if (count > 0 && nFound < 100) found[nFound++] = {count, imem(p)};
    }
    p = q + 1;
  }
  if (nFound > 0) {
    status = -2;
    PagedWrite(unit, 6,
               "(/' *** ERROR RETURN FROM SRTMGR()'/5X,80('=')/'     ERROR FLAG    : ',I5/"
               "'     ERROR MESSAGE : ',A/)",
               status, "Overlapping intervals detected in Marine Growth definition.");
    for (int g = 0; g < nFound; ++g) {
      PagedWrite(unit, 1, "('     There are : ',I3,' overlaps in MGRW def no : ',I5)", found[g].count,
                 found[g].imem);
    }
    PagedWrite(unit, 2, "(/5X,80('='))");
    return;
  }

  groupRows(t, n, ncol, [&](int r) { return nint_sat(t(r, 6)); },
            [&](int first, int last) {
              if (Z1(first) >= 0.0f) {
                exchangeSort(t, first, last, ncol, [&](int r) { return (Z1(r) + Z2(r)) / 2.0f; });
              } else {
                exchangeSort(t, first, last, ncol, [&](int r) { return Z2(r); });
                for (int r = first; r <= last; ++r) Z1(r) = -1.0f;
              }
            });
}

void SRTSEG(int n, int ld, int, float* table, int ncol, int& status) {
  status = 0;
  const Columns t{table, ld};
  groupRows(t, n, ncol, [&](int r) { return nint_sat(t(r, 6)); }, [](int, int) {});
}

void POST81(bool& LOGERR) {
  CoefficientTables& ct = gCoefficientTables;
  const int unit = gPrintControlBlock.listingUnit;

  for (CoefficientFunctionTable* f : {&ct.drag, &ct.inertia}) {
    if (f->nTables() > 0) SCDM81(&f->T[6], &f->T[1], f->T[0]);
  }

  int status = 0;
  if (ct.nCDIA > 0) {
    const int c = std::min(ct.nCDIA, 6);
    const int n = ct.CDIA(2 * c, 1) == 0.0f ? 2 * c - 1 : 2 * c;
    SRTC81(ct.CDIA.data(), n, 12, 3, status);
    if (status < 0) LOGERR = true;
  }
  if (ct.nCDFN > 0) {
    SRTC81(ct.CDFN.data(), std::min(ct.nCDFN, 12), 12, 9, status);
    if (status < 0) LOGERR = true;
  }
  if (ct.nCDWR > 0) {
    const int c = std::min(ct.nCDWR, 20);
    const int n = ct.CDWR(2 * c, 1) == 0.0f ? 2 * c - 1 : 2 * c;
    SRTC81(ct.CDWR.data(), n, 40, 4, status);
    if (status < 0) LOGERR = true;
    ct.nCDWRRows = n;
  }
  MarineGrowthTable& mg = gMarineGrowthTable;
  if (mg.count > 0) {
    SRTMGR(std::min(mg.count, 100), 100, unit, mg.rows.data(), 7, status);
    if (status < 0) LOGERR = true;
  }
  if (gCardCountBlock.nSEGM > 0) {
    // The SEGM rows are kept row by row; the sort works on a copy by columns.
    const int n = std::min(gCardCountBlock.nSEGM, 10);
    Array2<float, 10, 6> copy;
    for (int r = 1; r <= n; ++r)
      for (int j = 1; j <= 6; ++j) copy(r, j) = gSegmentationRanges.SEGM[r - 1][j - 1];
    SRTSEG(n, 10, unit, copy.data(), 6, status);
    for (int r = 1; r <= n; ++r)
      for (int j = 1; j <= 6; ++j) gSegmentationRanges.SEGM[r - 1][j - 1] = copy(r, j);
    if (status < 0) LOGERR = true;
  }

  gPrintControlBlock.perDepthNumbering = 0;
  if (gRunControlBlock.LOADFS != 1) return;
  assignDepths();
}

void FREGWD() {
  if (gCardCountBlock.nCGWDGroups >= 1) release_cgwd_tables();
}
