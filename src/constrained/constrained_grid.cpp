// Time grid, rotations, interpolation and index windows of the constrained
// wave.
#include "constrained/constrained_grid.h"

#include <algorithm>

#include "constrained/constrained_services.h"
#include "platform/numconv.h"

namespace {

// Maps times to 1-based rows of the module's time grid and derives interpolation weights and index
// windows from them. The lookups take the number of usable intervals N from grid_steps, and inside
// guards the position formula, which needs no search because it takes the grid as evenly spaced.
// LocateTimes searches the stored times instead, and its indices and fractions are in the form
// InterpolateSeries reads. ConstrainedWindowIndices builds on the two single-time lookups, whose
// index 0 it turns into clipped or empty windows.
ConstrainedWaveModule& M() { return gConstrainedWaveModule; }

// N of the grid as allocated (0 when there is no grid of two times or more).
int grid_steps() {
  const ConstrainedWaveModule& m = M();
  // The smaller count keeps t(N + 1) within the vector: a gridPointCount of 1025 with an empty
  // timeGrid gives N = 0.
  const int n = std::min(m.gridPointCount, static_cast<int>(m.timeGrid.size()));
  return n >= 2 ? n - 1 : 0;
}

float t(int i) { return M().timeGrid[static_cast<std::size_t>(i - 1)]; }

// N is tested first so that an empty grid is not read. A NaN time fails the comparisons and counts
// as outside.
bool inside(float time, int N) { return N >= 1 && time >= t(1) && time <= t(N + 1); }

// Position of time in the grid, 0 .. N inside it.
float position(float time, int N) { return (time - t(1)) / (t(N + 1) - t(1)) * static_cast<float>(N); }

void rotate(const float* R, const float point[3], float rotated[3], int& status) {
  // x and y are read before anything is written, so rotated may be the same array as point. R is
  // stored by columns: R[0] and R[2] form its first row.
  const float x = point[0], y = point[1];
  rotated[0] = R[0] * x + R[2] * y;
  rotated[1] = R[1] * x + R[3] * y;
  rotated[2] = point[2];
  status = 0;
}

}  // namespace

void RotateToWaveFrame(const float point[3], float rotated[3], int& status) {
  rotate(M().toWaveFrame, point, rotated, status);
}

void RotateToGlobal(const float point[3], float rotated[3], int& status) {
  rotate(M().toGlobal, point, rotated, status);
}

void NearestGridIndex(float time, int& index, int& status) {
  const int N = grid_steps();
  if (!inside(time, N)) {
    index = 0;
    status = -1;
    return;
  }
  status = 0;
  // With times 0 to 2 in steps of 0.5 (N = 4), time 0.7 has position 1.4, which rounds to 1 and
  // gives index 2.
  index = nint_sat(position(time, N)) + 1;
}

void GridIntervalOf(float time, int& index, float& fraction, int& status) {
  const int N = grid_steps();
  if (!inside(time, N)) {
    index = 0;
    status = -1;
    return;
  }
  status = 0;
  int i = int_sat(position(time, N)) + 1;
  // The last grid time has position N and would open an interval past the end: with N = 4, i = 5
  // is put back to 4 and the fraction becomes 1.
  if (i >= N + 1) i = N;
  index = i;
  fraction = (time - t(i)) / (t(i + 1) - t(i));
}

void NearestTableIndex(float value, int n, const float* table, int& index, int& status) {
  if (n < 1 || value < table[0] || value > table[n - 1]) {
    status = -1;
    return;
  }
  status = 0;
  const float span = table[n - 1] - table[0];
  // Five values from 0 to 20 and value 12 give 12 / 20 * 4 = 2.4, so index 3. A table without span
  // gives index 1 instead of a division by zero.
  index = span > 0.0f ? nint_sat((value - table[0]) / span * static_cast<float>(n - 1)) + 1 : 1;
}

void LocateTimes(const float* times, int n, int* indices, float* fractions, int& status) {
  status = 0;
  const int N = grid_steps();
  int start = 1;
  for (int i = 0; i < n; ++i) {
    for (int k = start; k <= N; ++k) {
      if (t(k) <= times[i] && times[i] <= t(k + 1)) {
        indices[i] = k;
        fractions[i] = (times[i] - t(k)) / (t(k + 1) - t(k));
        // The next search starts here, which is why the times must ascend. A time on an inner grid
        // time gets the interval ending there, with fraction 1.
        start = k;
        break;
      }
    }
  }
}

void InterpolateSeries(const float* series, int n, const int* indices, const float* fractions, float* values) {
  const int N = grid_steps();
  // Columns of series lie N + 1 values apart, so it must be laid out for the present grid; those
  // of values lie n apart.
  const std::size_t rows = static_cast<std::size_t>(N) + 1;
  for (int i = 0; i < n; ++i) {
    const int k = indices[i];
    const float f = fractions[i];
    for (int j = 0; j < 7; ++j) {
      float& v = values[static_cast<std::size_t>(j) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)];
      if (k < 1 || k > N) {
        v = 0.0f;
        continue;
      }
      const float* column = series + static_cast<std::size_t>(j) * rows;
      // column[k - 1] is row k: values 2 and 6 with f = 0.25 give 2 * 0.75 + 6 * 0.25 = 3.
      v = column[k - 1] * (1.0f - f) + column[k] * f;
    }
  }
}

void ConstrainedWindowIndices(float x, int& newWaveFirst, int& newWaveLast, int& streamFirst, int& streamLast) {
  const ConstrainedWaveModule& m = M();
  const int N = grid_steps();
  if (!m.constrainedWaveReady) {
    newWaveFirst = streamFirst = 1;
    newWaveLast = streamLast = N + 1;
    return;
  }
  int status = 0;
  int nwStart = 0, nwEnd = 0, sfStart = 0, sfEnd = 0;
  bool newWaveWindow = m.useNewWave;
  if (newWaveWindow) {
    const float h = (m.blendFullWidth + m.blendTaperWidth) * m.peakPeriod;
    // The window reaches a tenth past the half-width h of the NewWave weight: h = 15 s gives 16.5
    // s to either side.
    const float ts = m.constrainedTime - 1.1f * h, te = m.constrainedTime + 1.1f * h;
    if (m.singleTimeMode) {
      if (m.singleTime < ts || m.singleTime > te) {
        newWaveWindow = false;
      } else {
        // Both rows that a value at this time is interpolated from: the
        // interval k that holds it, rows k and k + 1 (0 outside the grid).
        float fraction = 0.0f;
        GridIntervalOf(m.singleTime, nwStart, fraction, status);
        nwEnd = nwStart >= 1 ? nwStart + 1 : 0;
      }
    } else {
      NearestGridIndex(ts, nwStart, status);
      NearestGridIndex(te, nwEnd, status);
      // A window reaching past the last grid time ends there.
      if (N >= 1 && te > t(N + 1) && ts <= t(N + 1)) nwEnd = N + 1;
    }
  }
  if (newWaveWindow && !m.useStreamFunction) {
    sfStart = sfEnd = 0;
  } else if (!newWaveWindow && !m.useStreamFunction) {
    newWaveFirst = newWaveLast = streamFirst = streamLast = 0;
    return;
  } else {
    if (!newWaveWindow) nwStart = nwEnd = 0;
    const float T = m.constrainedPeriod, L = m.crestWaveLength;
    // The crest covers L in T: a point 75 m past crestDistance, with L = 150 m and T = 10 s, sees
    // it 5 s later.
    const float lag = L > 0.0f ? (x - m.crestDistance) * T / L : 0.0f;
    const float tx = m.constrainedTime + lag;
    // The stream-function blend ends 0.75 T from the crest; with the same margin, T = 10 s gives
    // 8.25 s to either side.
    const float ss = tx - 1.1f * 0.75f * T, se = tx + 1.1f * 0.75f * T;
    bool beyond = false;
    if (m.singleTimeMode) {
      float fraction = 0.0f;
      // A time outside the window leaves sfStart at 0, which reports no stream-function rows.
      if (ss <= m.singleTime && m.singleTime <= se) GridIntervalOf(m.singleTime, sfStart, fraction, status);
      sfEnd = sfStart;
    } else {
      NearestGridIndex(ss, sfStart, status);
      NearestGridIndex(se, sfEnd, status);
      beyond = N >= 1 && se > t(N + 1);
    }
    streamFirst = sfStart >= 1 ? sfStart : sfEnd >= 1 ? 1 : 0;
    streamLast = sfStart >= 1 && beyond ? N + 1 : sfEnd;
  }
  // With the NewWave part alone, the branch above leaves these two outputs unset; they get their
  // zeros here.
  if (!m.useStreamFunction) streamFirst = streamLast = 0;
  // A window that starts before the grid but ends in it begins at row 1; one wholly outside stays
  // 0.
  newWaveFirst = nwStart >= 1 ? nwStart : nwEnd >= 1 ? 1 : nwStart;
  newWaveLast = nwEnd;
}

void PeriodicTimeIndex(float time, float unused, float upper, float lower, int n, int& index) {
  (void)unused;
  // Index 0 marks an empty grid or range, and the test keeps the division below from a zero
  // divisor.
  if (n < 1 || upper == lower) {
    index = 0;
    return;
  }
  const int k = nint_sat(static_cast<float>(n - 2) * time / (upper - lower)) + 1;
  if (k >= 1 && k <= n) {
    index = k;
  } else if (k > n) {
    index = k % n;
  } else {
    index = n - 1 + k % n;
  }
}
