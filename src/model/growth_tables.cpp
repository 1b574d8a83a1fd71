// Member marine-growth table services: the part of a member's growth table
// between two elevations, and its intervals split at the boundaries of the
// member's load segments.
#include <algorithm>
#include <cmath>
#include <vector>

#include "input/run_blocks.h"
#include "model/model_services.h"
#include "model/segment_selection.h"

// Works in place on growth tables whose rows are points, two per interval, stored by columns.
// cutGrowthTable shortens a table to the part between two values of a chosen column, and
// segmentGrowthTable splits its intervals where load segments meet. LAUTSG equal to -1 makes the
// segmentation use twentieths of the member picked by ISELPT instead of the requested number of
// equal parts. The caller provides the spare rows that splitting needs; when they run out, further
// splits are dropped.
int LAUTSG = 0;
Array1<int, 21> ISELPT;

namespace {

// Column-major access to a table of R rows.
struct Table {
  float* p;
  int R;
  float& operator()(int i, int j) const { return p[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * R]; }
};

}  // namespace

// Bad sizes or fewer than two points leave the table as it is with status 0. Cutting the points 0,
// 10, 10, 20 to 4..15 picks intervals 1 and 2 with fractions 0.4 and 0.5, and gives 4, 10, 10, 15
// with count 4.
void cutGrowthTable(float start, float end, int rows, int columns, int column, float* table, int& count, int& status) {
  status = 0;
  const int n = count;
  if (n < 2 || rows < n || columns < column || column < 1) return;
  const Table t{table, rows};
  // Multiplying by this sign lets a descending table be searched with the same comparisons as an
  // ascending one.
  const float sign = t(1, column) <= t(2, column) ? 1.0f : -1.0f;
  auto v = [&](int p) { return sign * t(p, column); };
  const float a = sign * start, b = sign * end;
  const int intervals = n / 2;
  int first = 0, last = 0;
  for (int k = 1; k <= intervals; ++k) {
    if (v(2 * k - 1) <= a && v(2 * k) > a) first = k;
    if (v(2 * k - 1) < b && v(2 * k) >= b) last = k;
  }
  // A cut value outside every interval takes the nearest one.
  if (first == 0) first = a < v(1) ? 1 : intervals;
  if (last == 0) last = b > v(2 * intervals) ? intervals : 1;
  if (last < first) std::swap(first, last);
  auto fraction = [&](int k, float x) {
    const float lo = v(2 * k - 1), hi = v(2 * k);
    return hi != lo ? (x - lo) / (hi - lo) : 0.0f;
  };
  const float f = fraction(first, a), g = fraction(last, b);
  const int from = 2 * first - 1, to = 2 * last;
  // The new end rows are computed before the shift below, which overwrites rows they are
  // interpolated from.
  std::vector<float> head(static_cast<size_t>(columns)), tail(static_cast<size_t>(columns));
  for (int c = 1; c <= columns; ++c) {
    head[static_cast<size_t>(c - 1)] = t(from, c) + f * (t(from + 1, c) - t(from, c));
    tail[static_cast<size_t>(c - 1)] = t(to - 1, c) + g * (t(to, c) - t(to - 1, c));
  }
  const int m = to - from + 1;
  for (int c = 1; c <= columns; ++c) {
    for (int p = 1; p <= m; ++p) t(p, c) = t(from + p - 1, c);
    t(1, c) = head[static_cast<size_t>(c - 1)];
    t(m, c) = tail[static_cast<size_t>(c - 1)];
  }
  t(1, column) = start;
  t(m, column) = end;
  count = m;
}

void segmentGrowthTable(int count, int rows, int columns, float* table, int segments, int& newcount, int* marks) {
  const Table t{table, rows};
  for (int r = 0; r < rows; ++r) marks[r] = -1;
  newcount = count;
  if (count < 2 || rows < count || columns < 4) return;
  const float z1 = t(1, 3), zn = t(count, 3);
  const bool automatic = LAUTSG == -1;

  if (z1 == zn) {
    // Horizontal part: equal divisions between point 1 and the second end.
    const int S = automatic ? 20 : segments;
    float first[4], second[4];
    for (int c = 1; c <= 4; ++c) {
      first[c - 1] = t(1, c);
      second[c - 1] = t(2, c);
    }
    std::vector<float> growth(static_cast<size_t>(columns));
    for (int c = 1; c <= columns; ++c) growth[static_cast<size_t>(c - 1)] = t(1, c);
    int row = 1;
    for (int j = 1; j <= S - 1; ++j) {
      if (automatic && ISELPT(j + 1) < 0) continue;
      // The two rows of a split must still leave one for the closing point. With S = 4 the splits
      // at 0.25, 0.5 and 0.75 take rows 2 to 7 and the second end takes row 8.
      if (row + 2 > rows - 1) break;
      const float f = static_cast<float>(j) / static_cast<float>(S);
      for (int k = 0; k < 2; ++k) {
        ++row;
        for (int c = 1; c <= 4; ++c) t(row, c) = first[c - 1] + f * (second[c - 1] - first[c - 1]);
        marks[row - 1] = 1;
      }
    }
    ++row;
    for (int c = 1; c <= 4; ++c) t(row, c) = second[c - 1];
    for (int r = 1; r <= row; ++r)
      for (int c = 5; c <= columns; ++c) t(r, c) = growth[static_cast<size_t>(c - 1)];
    if (columns >= 9)
      for (int r = 2; r <= rows; ++r) t(r, 9) = 1.0f;
    newcount = row;
    return;
  }

  const double sign = z1 <= zn ? 1.0 : -1.0;
  std::vector<double> bounds;
  if (automatic) {
    for (int j = 1; j <= 19; ++j)
      if (ISELPT(j + 1) > 0) bounds.push_back(static_cast<double>(z1) + j * (static_cast<double>(zn) - z1) / 20.0);
  } else {
    for (int j = 1; j <= segments - 1; ++j)
      bounds.push_back(static_cast<double>(z1) + j * (static_cast<double>(zn) - z1) / segments);
  }
  const double gap = 0.02 * gEnvironmentConstants.lengthScale;
  int n = count;
  for (const double b : bounds) {
    if (n + 2 > rows) break;  // no room for another split
    for (int k = 1; k <= n / 2; ++k) {
      const double lo = sign * t(2 * k - 1, 3), hi = sign * t(2 * k, 3), x = sign * b;
      if (!(lo < x && x < hi)) continue;
      // A boundary this close to an interval end would cut off a sliver, so it makes no split.
      if (std::min(x - lo, hi - x) <= gap) continue;
      const double f = (x - lo) / (hi - lo);
      // Points above interval k move up by two rows.
      for (int r = n; r >= 2 * k; --r) {
        for (int c = 1; c <= columns; ++c) t(r + 2, c) = t(r, c);
        marks[r + 1] = marks[r - 1];
      }
      const float upperRepeat = columns >= 9 ? t(2 * k + 2, 9) : 0.0f;
      for (int c = 1; c <= std::min(columns, 8); ++c) {
        // After the move the old upper point sits in row 2k + 2; f was taken before it.
        const float v = static_cast<float>(t(2 * k - 1, c) + f * (t(2 * k + 2, c) - t(2 * k - 1, c)));
        t(2 * k, c) = v;
        t(2 * k + 1, c) = v;
      }
      if (columns >= 9) {
        // The lower half's end inherits the repeat mark of the old upper point; the row after it
        // holds the same values and is therefore marked 1.
        t(2 * k, 9) = upperRepeat == 1.0f ? 1.0f : -9.0f;
        t(2 * k + 1, 9) = 1.0f;
      }
      marks[2 * k - 1] = 1;
      marks[2 * k] = 1;
      n += 2;
      break;
    }
  }
  newcount = n;
}
