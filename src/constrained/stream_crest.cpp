// Stream-function crest of the constrained wave: fit, time-window check,
// evaluation at a point and the NewWave-basis correction coefficients.
#include "constrained/stream_crest.h"

#include <algorithm>
#include <cmath>

#include "constrained/constrained_grid.h"
#include "constrained/constrained_print.h"
#include "constrained/constrained_services.h"
#include "constrained/crest_shapes.h"
#include "frame/page.h"
#include "frame/run.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "model/structure_setup.h"
#include "numerics/small_matrix.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "spectra/sea_memory.h"
#include "waves/stream_function.h"
#include "waves/wave_services.h"

namespace {

// Phases 0 to pi in steps of pi / 36, both ends included. Half a wave is enough because the
// profile is symmetric about its crest.
constexpr int kPhases = 37;
// The breaking-index fit's margin 0.01/32.185 and its limits, as single
// precision values widened.
constexpr double kBreakMargin = 0.00031070374398011494;
constexpr double kShallow = 0.002330278079850862;
constexpr double kSteep = 0.02330278079850862;
constexpr float kTwoPi = 6.2831855f;

ConstrainedWaveModule& M() { return gConstrainedWaveModule; }
// The block (its prepared fields are written through its setters).
StreamFunctionBlock& B() { return gStreamFunctionBlock; }
int level() { return gPrintControlBlock.traceLevel; }

// The fitted wave of row 1 back into the block; its length, or 0 when row
// 1 holds no wave.
float restore_row() {
  StreamFunctionBlock& b = B();
  const WaveTable& w = gWaveTable;
  double* const X = b.coefficients();
  // The full row is copied, not just the fitted order, so that no coefficient of an earlier use of
  // the block stays behind. The values return in single precision, as the table stores them.
  for (int j = 0; j <= kMaxStreamOrder + 1; ++j) X[j] = w.WACO(1, 3 + j);
  return w.WACO(1, 1);
}

// Harmonics of the row: terms - 1, within what the phase tables hold.
int harmonics() {
  // The 0.1 guards the truncation against a count stored slightly low. Order 8 is stored as 9
  // terms: 9.1 truncates to 9 and gives 8 harmonics. An empty row would give -1 and is clamped to
  // 0.
  const int terms = int_sat(gWaveTable.WACO(1, 2) + 0.1f);
  return std::clamp(terms - 1, 0, kMaxStreamOrder);
}

// Direction of the point's coordinate along the wave.
void direction(int frameFlag, float& c, float& s) {
  // A nonzero flag means that the point is already in the wave frame, so its first coordinate
  // alone is the distance along the wave and the velocities stay in that frame.
  c = frameFlag != 0 ? 1.0f : M().cosDirection;
  s = frameFlag != 0 ? 0.0f : M().sinDirection;
}

// Surface of the fitted wave at phase theta into the block's row 1 tables
// (left there for the kinematics).
float surface_at(float theta, int N) {
  StreamFunctionBlock& b = B();
  for (int n = 1; n <= N; ++n) {
    b.COSN(1, n) = std::cos(n * static_cast<double>(theta));
    b.SINN(1, n) = std::sin(n * static_cast<double>(theta));
  }
  const float H = M().constrainedHeight;
  // FSCALC receives the linear profile as its starting value and returns the surface in the same
  // variable; H = 10 at phase 0 starts from 5. The height comes from the module, so it must still
  // be the one row 1 was fitted for.
  double eta = 0.5 * H * std::cos(static_cast<double>(theta)), err = 0.0;
  FSCALC(2, err, 1, H, &eta);
  return static_cast<float>(eta);
}

// The phase is zero where the crest is and falls by 2 pi per period at a fixed point. With L = 100
// and T = 10, a point at s0 = 25 has phase pi / 2 at t = 0 and meets the crest at t = 2.5. L and
// the period must not be zero.
float phase(float s0, float t, float L) {
  return (s0 - (L / M().constrainedPeriod) * t) * kTwoPi / L;
}

// Shared by the exits of the fit. Hb holds a breaking height only when the height test has failed,
// which is the case for status -2 and for warn; otherwise it is still 0 and is not printed.
void ssfn_reports(int status, float H, float Hb, bool warn) {
  if (status < 0) {
    ListingWrite(3, "(/,A,/,A,I5)", " *** ERROR RETURN FROM SSFN83_CONSTRAINED", "     ERROR FLAG = ", status);
  }
  if (status == -2) {
    ListingWrite(2, "(A,F6.2,A,A,F8.2,/,A)", "     WAVE HT OF ", H, " EXCEEDS", "     BREAKING HEIGHT OF APPROXIMATELY ",
                 Hb, "     CHECK YOUR INPUT PARAMETERS");
  }
  if (warn) {
    ListingWrite(3, "(/,A,G12.4,A,I4,A,A,G12.4)", "*** WARNING ***: WAVE HEIGHT", H, "(IWAVE= ", 1, ")",
                 " EXCCEDS HEIGHT OF BREAKING WAVE REQUIRED BY STREAM FUNCTION ", Hb);
    if (level() >= 5) {
      ListingWrite(2, "(A,F6.3,A)", "                 A SMALLER DAMPING FACTOR ", static_cast<float>(B().damping),
                   " IS USED. FOR SUCH VERY NON-LINEAR WAVE");
    }
  }
  if (level() >= 4) ListingWrite(2, "(/,A)", " LEAVING SUBROUTINE SSFN83_CONSTRAINED");
  if (level() >= 6) ListingWrite(2, "(A,/,A,I5)", "    WITH OUTPUT PARAMETER:", "    IERR=", status);
}

}  // namespace

// The inputs go into the shared block, the height is tested against the breaking limit, and STREAM
// is then repeated until it gives a usable solution. Row 1 of the wave table is written here only
// after that, and the surface and kinematics routines read the wave from there, so this must run
// before them. Status is -1 for a bad order or a failed fit and -2 for a wave above breaking.
void SSFN83_CONSTRAINED(int& status) {
  StreamFunctionBlock& b = B();
  start_stream_fit();
  status = 0;
  if (level() >= 4) ListingWrite(2, "(/,A)", " ENTERING SUBROUTINE SSFN83_CONSTRAINED");

  const ConstrainedWaveModule& m = M();
  const float H = m.constrainedHeight, T = m.constrainedPeriod, d = DEPTH;
  b.H = H;
  b.T = T;
  b.d = d;
  // Order 0 selects the default of 8 harmonics.
  const int N = m.streamFunctionOrder == 0 ? 8 : m.streamFunctionOrder;
  float Hb = 0.0f;
  bool warn = false;
  if (N < 1 || N > kMaxStreamOrder) {
    // The solution row and the phase tables hold no more harmonics.
    status = -1;
    ssfn_reports(status, H, Hb, warn);
    return;
  }
  b.N = N;
  b.nUnknowns = N + 1;
  double theta[kPhases];
  const float step = b.pi / 36.0f;
  theta[0] = 0.0;
  for (int k = 1; k < kPhases; ++k) theta[k] = theta[k - 1] + step;

  const float gT2 = b.g * T * T;
  const double w = static_cast<float>(H / gT2), D = static_cast<float>(d / gT2);
  const double F = 0.873 * std::tanh(28.7572975 * D) / 32.185;
  const double I = w / F, J = w - kBreakMargin - F;
  if (N + 1 > 18 || D < kShallow || I > kSteep) b.damping = 0.3;
  if (J > 0.0) {
    Hb = static_cast<float>(gT2 * F);
    // With the option at 0 a wave above the limit is refused. Any other value lets the fit go on
    // with a warning and the damping set to 0.3.
    if (gSpecialOptions.OPT[9] == 0) {
      status = -2;
      ssfn_reports(status, H, Hb, warn);
      return;
    }
    warn = true;
    b.damping = 0.3;
  }
  if (std::fabs(w - F) - kBreakMargin <= 0.0 && level() < 0) {
    ListingWrite(1, "(A,A,A)", " SSFN83_CONSTRAINED:", " INPUT WAVE PARAMETERS WITHIN", " ACCURACY OF BREAK INDEX");
  }

  int restart = 0, failure = 0;
  // Each attempt rebuilds the starting values, since the previous one may have left the
  // coefficients unusable. A restart request from STREAM repeats the fit directly, while a NaN
  // length first lowers the damping by about 0.005. Running out of damping counts as failure,
  // which bounds the NaN retries.
  for (;;) {
    double L = 0.0;
    WLENSF(T, d, L);
    // The starting length grows with steepness: at half the breaking limit the factor is 1 + 0.2 *
    // 0.25 = 1.05.
    L *= 1.0 + 0.2 * I * I;
    double* const X = b.coefficients();
    X[0] = L;
    // First coefficient of a linear wave of this height, with the depth taken up to H / 2 above
    // still water. The higher coefficients start from zero.
    X[1] = -H * L / (2.0 * T * std::sinh(2.0 * b.piD * (d + H / 2.0) / L));
    for (int j = 2; j <= N + 1; ++j) X[j] = 0.0;
    STREAM(H, kPhases, theta, restart, failure, J);
    if (failure) break;
    if (restart) continue;
    if (std::isnan(b.X[0])) {
      b.damping -= 0.004999999888241291;
      if (b.damping <= 0.0) {
        failure = 1;  // no damping left
        break;
      }
      continue;
    }
    break;
  }
  if (failure) {
    status = -1;
    ssfn_reports(status, H, Hb, warn);
    return;
  }

  WaveTable& wt = gWaveTable;
  // Row layout: length, number of terms, then the coefficients from column 3, the first of which
  // is the length again. restore_row and harmonics rely on this order.
  wt.WACO(1, 1) = static_cast<float>(b.X[0]);
  wt.WACO(1, 2) = static_cast<float>(N + 1);
  for (int j = 0; j <= kMaxStreamOrder + 1; ++j) wt.WACO(1, 3 + j) = static_cast<float>(b.X[j]);
  M().crestWaveLength = wt.WACO(1, 1);
  double crest = 0.0, trough = 0.0;
  stream_crest_and_trough(H, crest, trough);
  wt.crestElevation(1) = static_cast<float>(crest);
  wt.troughDepth(1) = static_cast<float>(trough);
  ssfn_reports(status, H, Hb, warn);
}

// The wave is reloaded from row 1 on every call because the block is shared. Without a fitted wave
// the series is zero and status stays 0; a count of zero or less writes nothing.
void StreamFunctionSurfaceSeries(const float point[2], const float* times, int count, int frameFlag, float* eta,
                                 int& status) {
  status = 0;
  const float L = restore_row();
  const int N = harmonics();
  float c = 0.0f, s = 0.0f;
  direction(frameFlag, c, s);
  const float s0 = c * point[0] + s * point[1];
  for (int i = 0; i < count; ++i) eta[i] = L > 0.0f ? surface_at(phase(s0, times[i], L), N) : 0.0f;
}

// Output is six columns of count values: three velocities, then three accelerations. They are
// zeroed first, so a table row without a wave returns zeros rather than old contents.
void StreamFunctionKinematicsSeries(const float point[3], const float* times, int count, int frameFlag,
                                    float* kinematics, int& status) {
  status = 0;
  const std::size_t rows = static_cast<std::size_t>(std::max(count, 0));
  std::fill(kinematics, kinematics + 6 * rows, 0.0f);
  const float L = restore_row();
  if (!(L > 0.0f)) return;
  const int N = harmonics();
  float c = 0.0f, s = 0.0f;
  direction(frameFlag, c, s);
  const float s0 = c * point[0] + s * point[1], z = point[2];
  const StreamFunctionBlock& b = B();
  for (std::size_t i = 0; i < rows; ++i) {
    // The surface must be found before SFVELS is called, since this step also fills the phase
    // tables for the current time.
    const float eta = surface_at(phase(s0, times[i], L), N);
    // A point above the surface takes the kinematics at the surface. With depth 50 and surface 3,
    // z = 5 is evaluated at 53, while z = -10 is evaluated at 40.
    const float zb = DEPTH + (eta >= z ? z : eta);
    SFVELS(L, zb);
    const float u = static_cast<float>(b.u), au = static_cast<float>(b.ax);
    const float values[6] = {c * u, s * u, static_cast<float>(b.w), c * au, s * au, static_cast<float>(b.az)};
    for (std::size_t q = 0; q < 6; ++q) kinematics[q * rows + i] = values[q];
  }
}

// The window has already been judged by the caller; this prints the message for that result and
// passes the failure to PRGEXT. Any status other than 1 or 2, even 0, prints the text for both
// ends, so call it only for a window that does not fit.
void CheckStreamFunctionWindow(int unit, int windowStatus, float windowStart, float windowEnd,
                               float simulationLength) {
  const char* lead = "    *** ERROR: CONSTRAINED WAVE : ";
  if (windowStatus == 1) {
    PagedWrite(unit, 3, "(/,A,A,F10.4,A,F10.4,A,/,15X,A,/)", lead, "START OF STREAM FUNCTION TIME DOMAIN = ",
               windowStart, " IS LOWER THAN START TIME OF TIME SIMULATION", 0.0f, "   ***",
               "INCREASE VALUE OF CONSTRAINED PEAK TIME.");
  } else if (windowStatus == 2) {
    PagedWrite(unit, 3, "(/,A,A,F10.4,A,F10.4,A,/,15X,A,A,/)", lead, "END OF STREAM FUNCTION TIME DOMAIN = ",
               windowEnd, " IS HIGHER THAN END TIME OF TIME SIMULATION", simulationLength, "   ***",
               "INCREASE VALUE OF SIMULATION LENGTH ", "OR DECREASE VALUE OF CONSTRAINED PEAK TIME.");
  } else {
    PagedWrite(unit, 3, "(/,A,A,F10.4,A,F10.4,A,F10.4,A,F10.4,A,/,15X,A,A,/)", lead,
               "BOTH START AND END OF STREAM FUNCTION TIME DOMAIN = (", windowStart, ",", windowEnd,
               ") EXCEED RANGE OF SIMULATION TIME (", 0.0f, ",", simulationLength, ")   ***",
               "INCREASE VALUE OF SIMULATION LENGTH ", "AND INCREASE VALUE OF CONSTRAINED PEAK TIME.");
  }
  PRGEXT(kExitRunFailed);
}

// The fit comes first because the window needs the wave length and the surface series needs row 1.
// The time grid, random series, crest distance and peak index must already be set by the
// preparation. With useNewWave the routine goes on to solve for the six correction coefficients;
// otherwise it stops after the surface and the random elevation.
void EmbedStreamFunctionCrest(int& status) {
  ConstrainedWaveModule& m = M();
  status = 0;
  const int n = std::min(m.gridPointCount, static_cast<int>(m.timeGrid.size()));
  const float T = m.constrainedPeriod, tp = m.constrainedTime;
  const float dt = n >= 2 ? m.timeGrid[1] - m.timeGrid[0] : 0.0f;
  // Number of grid points in three periods: T = 10 and dt = 0.5 give 61. The surface array gets
  // this size if the grid itself is shorter.
  const int local = dt > 0.0f ? int_sat(3.0f * T / dt + 1.0f) : 0;
  CrestShapes shapes;
  if (n < 2 || !try_allocate(m.streamFunctionSurface, std::max(n, local)) ||
      (m.useNewWave && !shapes.allocate(n))) {
    status = -1;
    return;
  }

  SSFN83_CONSTRAINED(status);
  if (status < 0) {
    constrained_say({"Problem after calling SSFN83_CONSTRAINED()"});
    return;
  }

  // Time window in which the crest passes the structure.
  const float L = m.crestWaveLength, xc = m.crestDistance;
  float extent[2] = {0.0f, 0.0f};
  int extentStatus = 0;
  getRotatedExtent(gStructureSetupTable.box, 0.017453292f * m.waveDirection, extent, extentStatus);
  // The crest travels at L / T, so it reaches each end of the structure at tp plus distance times
  // T / L, and three quarters of a period is added on both sides. With tp = 100, T = 10, L = 150,
  // xc = 0 and extents -30 and 30, the window is 90.5 to 109.5.
  const float windowStart = tp + (extent[0] - xc) * T / L - 0.75f * T;
  const float windowEnd = tp + (extent[1] - xc) * T / L + 0.75f * T;
  const float simulationLength = gSeaSimulationInput.SEASIM[5];
  const bool early = windowStart < 0.0f, late = windowEnd > simulationLength;
  const int windowStatus = early && late ? 3 : early ? 1 : late ? 2 : 0;
  if (windowStatus != 0) {
    CheckStreamFunctionWindow(gPrintControlBlock.listingUnit, windowStatus, windowStart, windowEnd,
                              simulationLength);
  }

  // Surface at the origin over the grid: crest at t = 0, trough at T/2.
  std::fill(m.streamFunctionSurface.begin(), m.streamFunctionSurface.end(), 0.0f);
  const float origin[2] = {0.0f, 0.0f};
  StreamFunctionSurfaceSeries(origin, m.timeGrid.data(), n, 0, m.streamFunctionSurface.data(), status);
  const float crest = m.streamFunctionSurface[0];
  int periodStatus = 0;
  NearestGridIndex(T, m.periodIndex, periodStatus);
  if (m.periodIndex < 1) {
    ListingWrite(3, "(/,A,A,F10.4,A,F10.4,A)", "    *** ERROR: CONSTRAINED WAVE : ",
                 "PERIOD OF STREAM FUNCTION WAVE = ", T, " IS NOT WITHIN THE TIME SERIES OF LENGTH ", m.seriesDuration,
                 "   ***");
    status = -1;
    return;
  }
  // Half the 1-based period index is the grid point near T / 2. With T = 10.5 and dt = 0.5 the
  // index is 22, so point 11 is read, at t = 5.0.
  const float trough = m.streamFunctionSurface[static_cast<std::size_t>(
      nint_sat(static_cast<float>(m.periodIndex) / 2.0f) - 1)];

  // Grid indices of the three peak times.
  const float span = static_cast<float>(n - 2) / (static_cast<float>(n - 1) * dt - dt);
  const int i1 = nint_sat((tp - T / 2.0f) * span) + 1, i3 = nint_sat((tp + T / 2.0f) * span) + 1;
  const int i0 = m.peakIndex;

  // The random elevation is refilled from the first column of the series before the early return,
  // so it is set with or without the NewWave basis.
  const std::size_t copied = std::min({static_cast<std::size_t>(n), m.randomSeries.size(), m.randomElevation.size()});
  std::copy_n(m.randomSeries.begin(), copied, m.randomElevation.begin());
  if (!m.useNewWave) return;

  // The slopes below read one neighbour on either side, so all three peaks must lie at least one
  // step inside the grid.
  if (i1 - 1 < 1 || i3 + 1 > n || i0 - 1 < 1 || i0 + 1 > n) {
    ListingWrite(3, "(/,A,A,F10.4,A,F10.4,A)", "    *** ERROR: CONSTRAINED WAVE : ",
                 "STREAM FUNCTION CREST FROM ", tp - T / 2.0f, " TO ", tp + T / 2.0f,
                 " IS NOT INSIDE THE SIMULATED TIME   ***");
    status = -1;
    return;
  }
  status = shapes.evaluate(xc, 0.0f);
  if (status < 0) return;

  // Six conditions: value and slope at i1, i3 and i0 (rows), one column
  // per basis shape; each shape's own peak row is fixed (R: 1 and 0, S: 0
  // and 1).
  const std::vector<float>& e = m.randomElevation;
  auto slope = [&](auto f, int i) { return (f(i + 1) - f(i - 1)) / (2.0f * dt); };
  const int rows[3] = {i1, i3, i0};
  float A[36], rhs[6];
  const float targets[3] = {trough, trough, crest};
  for (int r = 0; r < 3; ++r) {
    const int i = rows[r];
    auto elevation = [&](int k) { return e[static_cast<std::size_t>(k - 1)]; };
    // The right-hand side is what the random sea lacks at each peak: target 9 over a random value
    // of 1.5 leaves 7.5. The target slope is zero, hence the bare minus sign on the random slope.
    rhs[2 * r] = targets[r] - elevation(i);
    rhs[2 * r + 1] = -slope(elevation, i);
    for (int b = 0; b < 6; ++b) {
      float v = 0.0f, g = 0.0f;
      // Shapes come in pairs, in the same peak order as the rows, with the even one for value and
      // the odd one for slope. Shape 3 belongs to i3 and has value 0 and slope 1 there.
      if (b / 2 == r) {
        v = b % 2 == 0 ? 1.0f : 0.0f;
        g = b % 2 == 0 ? 0.0f : 1.0f;
      } else {
        auto shape = [&](int k) { return shapes.value(b, k); };
        v = shape(i);
        g = slope(shape, i);
      }
      // The matrix is stored by columns, one per shape, with value and slope rows alternating.
      // Shape 4 at peak 1 fills elements 26 and 27.
      A[b * 6 + 2 * r] = v;
      A[b * 6 + 2 * r + 1] = g;
    }
  }
  float inverse[36], work[6 * 8];
  int pivots[6];
  MATINV(A, 6, inverse, work, pivots, status);
  // If the inversion reports a problem, its status goes back to the caller and the correction
  // coefficients are not updated.
  if (status != 0) return;
  MATPRD(inverse, rhs, m.correctionCoefficients, 6, 6, 1);
}
