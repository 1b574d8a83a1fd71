// Load summaries of a water depth after pass 1: the total load summary of
// the deterministic sea states (per step and phase, with the extremes of
// base shear and overturning moment, their phases for the second pass, the
// summaries of maxima and minima and the transfer functions on TRF.out), of
// the time-simulated sea (per time step, with the maxima), and of the
// frequency domain (per heading and period, with its transfer functions);
// the total added mass and the weight and buoyancy summary.
#include <algorithm>
#include <cmath>
#include <complex>
#include <initializer_list>
#include <new>
#include <numbers>
#include <string>
#include <vector>

#include "frame/page.h"
#include "input/run_blocks.h"
#include "loads/frequency_pairs.h"
#include "input/geometry_tables.h"
#include "input/load_tables.h"
#include "loads/loads_services.h"
#include "loads/summary_tables.h"
#include "memberloads/harmonic_totals.h"
#include "waves/member_state.h"
#include "memberloads/memberloads_services.h"
#include "numerics/plane_angle.h"
#include "platform/block.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "storage/storage_services.h"
#include "waves/wave_services.h"

constinit SeaStateExtremes gSeaStateExtremes;
constinit TransferFunctionTable gTransferFunctionTable;

namespace {

constexpr int kTransferUnit = 940;  // TRF.out

int level() { return gPrintControlBlock.traceLevel; }

// Sign of x with sgn(0) = 1.
double sgn(double x) { return x < 0.0 ? -1.0 : 1.0; }

// sqrt(x^2 + y^2) of two single-precision components, formed in single
// precision; where the squares overflow there, in double precision, so that
// a magnitude within the single-precision range stays finite.
float magnitude(float x, float y) {
  const float sq = x * x + y * y;
  if (std::isfinite(sq)) return std::sqrt(sq);
  return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
}

// a x + b y in single precision, or in double precision where that overflows.
double combination(float a, float x, float b, float y) {
  const float v = a * x + b * y;
  if (std::isfinite(v)) return v;
  return static_cast<double>(a) * x + static_cast<double>(b) * y;
}

bool allFinite(std::initializer_list<float> values) {
  for (const float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// The error line of values that would reach a summary line or TRF.out
// without being numbers: what they are, of which sea state or heading n
// and, when step is given, of which step or period q.
void notFinite(const char* what, int n, const char* step, int q, const char* verb) {
  const std::string tail = std::string(" ") + verb + " NOT FINITE (NaN OR INFINITY)";
  if (step)
    ListingWrite(2, "(/,A,A,I5,A,I8,A)", " *** ERROR: ", what, n, step, q, tail.c_str());
  else
    ListingWrite(2, "(/,A,A,I5,A)", " *** ERROR: ", what, n, tail.c_str());
}

// Total load summary per heading and period: harmonic and constant force
// and moment of every pair. False after an error line.
bool frequencyLoadSummary() {
  ListingWrite(1, "(A)", " T O T A L   L O A D   S U M M A R Y :");
  const LoadCaseTotals& lt = gLoadCaseTotals;
  const HarmonicTotals& h = gHarmonicTotals;
  int heading = 0;
  bool ok = true;
  forEachFrequencyPair([&](const FrequencyPair& p) {
    if (!ok) return;
    const float twoPi = static_cast<float>(2.0 * std::numbers::pi);
    const int J = p.J;
    const std::complex<float> f[3] = {h.FX(J), h.FY(J), h.FZ(J)};
    const std::complex<float> m[3] = {h.MX(J), h.MY(J), h.MZ(J)};
    const float lf[3] = {lt.FX(J), lt.FY(J), lt.FZ(J)};
    const float lm[3] = {lt.MX(J), lt.MY(J), lt.MZ(J)};
    bool finite = allFinite({twoPi / p.omega, p.omega, p.waveLength});
    for (int c = 0; c < 3; ++c)
      finite = finite && allFinite({f[c].real(), f[c].imag(), lf[c], m[c].real(), m[c].imag(), lm[c]});
    if (!finite) {
      notFinite("LOADS OF HEADING NO.", p.heading, " PERIOD NO.", p.frequency, "ARE");
      ok = false;
      return;
    }
    if (p.heading != heading) {
      heading = p.heading;
      ListingWrite(3, "(/,/,'    HEADING NO.',I2,'   BETA=',F5.1)", p.heading, p.headingDegrees);
    }
    ListingWrite(6,
                 "(/,'       PERIOD NO.',I4,'   T=',F5.2,'   OMEGA=',F6.4,'   WAVE LENGTH =',F12.3,/,/,"
                 "'              HARMONIC FORCE      CONSTANT FORCE','      HARMONIC MOMENT      CONSTANT MOMENT',"
                 "/,/,8X,2(5X,'REAL',8X,'IMAG',20X))",
                 p.frequency, twoPi / p.omega, p.omega, p.waveLength);
    const char* rows[3] = {"('       X',2(1P,E12.4),1P,E14.4,3X,2(1P,E12.4),1P,E14.4)",
                           "('       Y',2(1P,E12.4),1P,E14.4,3X,2(1P,E12.4),1P,E14.4)",
                           "('       Z',2(1P,E12.4),1P,E14.4,3X,2(1P,E12.4),1P,E14.4)"};
    for (int c = 0; c < 3; ++c)
      ListingWrite(1, rows[c], f[c].real(), f[c].imag(), lf[c], m[c].real(), m[c].imag(), lm[c]);
  });
  return ok;
}

// Title and moment reference point of a depth's transfer functions.
void transferHead(const char* title) {
  const float* ref = gEnvironmentConstants.momentReference;
  rio::writef(kTransferUnit, title);
  rio::writef(kTransferUnit, "('THE MOMENT REFERENCE POINT SPECIFIED AS:','    XM=',F12.3,'   YM=',F12.3,'   ZM=',F12.3)",
              ref[0], ref[1], ref[2]);
}

// Transfer functions of base shear and overturning moment per heading and
// frequency on TRF.out: one period of the harmonic loads sampled at 2001
// times, the signed base shear and moment of each sample, their ranges per
// wave height (2 a) and their extremes. False after an error line.
bool frequencyTransferFunctions() {
  const int u = kTransferUnit;
  transferHead("(/,'SUMMARY OF TRANSFER FUNCTIONS OF BASE SHEAR AND OVERTURNING MOMENT (GLOBAL MAGNITUDE/WAVE HEIGHT):')");
  rio::writef(u, "(/,/,A,/,A,/,A,/)",
              "    SEA-CARD    WAVE PROPAG.       FREQUENCY       WAVE           BASE-SHEAR        MOMENT",
              "      NUMBER     ANGLE [deg]         [rad/s]       PERIOD(s)       MAGNITUDE       MAGNITUDE         "
              "T-MIN           M-MIN           T-MAX           M-MAX ",
              "      ------    ------------        --------      ----------       ---------      ----------");
  const HarmonicTotals& h = gHarmonicTotals;
  bool ok = true;
  forEachFrequencyPair(
      [&](const FrequencyPair& p) {
        if (!ok) return;
        gMemberLoadWorkBlock.BETA = p.headingRadians;
        const double c = std::cos(static_cast<double>(p.headingRadians));
        const double s = std::sin(static_cast<double>(p.headingRadians));
        gCurrentMemberState.CBETA = static_cast<float>(c);
        gCurrentMemberState.SBETA = static_cast<float>(s);
        const double a = p.amplitude;
        const double omega = p.omega;
        const double T = 2.0 * std::numbers::pi / omega;
        const std::complex<float> loads[4] = {h.FX(p.J), h.FY(p.J), h.MX(p.J), h.MY(p.J)};
        double amp[4], phase[4];
        for (int k = 0; k < 4; ++k) {
          amp[k] = std::abs(std::complex<double>(loads[k])) * a;
          phase[k] = ANGL84(loads[k].imag(), loads[k].real());
        }
        double bsMax = -HUGE_VAL, bsMin = HUGE_VAL, mMax = -HUGE_VAL, mMin = HUGE_VAL;
        for (int n = 1; n <= 2001; ++n) {
          const double t = n * T / 2001.0;
          double v[4];
          for (int k = 0; k < 4; ++k) v[k] = amp[k] * std::cos(omega * t + phase[k]);
          const double bs = sgn(c * v[0] + s * v[1]) * std::hypot(v[0], v[1]);
          const double otm = sgn(c * v[3] - s * v[2]) * std::hypot(v[2], v[3]);
          bsMax = std::max(bsMax, bs);
          bsMin = std::min(bsMin, bs);
          mMax = std::max(mMax, otm);
          mMin = std::min(mMin, otm);
        }
        const float line[8] = {static_cast<float>(T),     static_cast<float>((bsMax - bsMin) / (2.0 * a)),
                               static_cast<float>((mMax - mMin) / (2.0 * a)), static_cast<float>(bsMin),
                               static_cast<float>(mMin), static_cast<float>(bsMax),
                               static_cast<float>(mMax), p.omega};
        for (const float v : line) ok = ok && std::isfinite(v);
        if (!ok) {
          notFinite("TRANSFER FUNCTIONS OF HEADING NO.", p.heading, " PERIOD NO.", p.frequency, "ARE");
          return;
        }
        rio::writef(u, "(7X,I5,2(1P,E16.4),7(1P,E16.4))", p.heading, p.headingDegrees, p.omega, line[0], line[1],
                    line[2], line[3], line[4], line[5], line[6]);
      },
      [&](const FrequencyPair&) {
        if (ok) rio::writef(u, "()");
      });
  return ok;
}

// Total added mass by component: the four sums of the structure. False
// after an error line.
bool addedMassSummary() {
  const StructureTotalsBlock& t = gStructureTotalsBlock;
  for (int c = 1; c <= 3; ++c) {
    if (!allFinite({t.AMHYD(c), t.AMMGR(c), t.AMWAT(c), t.AMTOT(c)})) {
      ListingWrite(2, "(/,A)", " *** ERROR: TOTAL ADDED MASS IS NOT FINITE (NaN OR INFINITY)");
      return false;
    }
  }
  ListingWrite(17,
               "(/,/,' T O T A L     A D D E D    M A S S :',/,/,'   ( DECOMPOSED IN X, Y AND Z COMPONENTS )',/,/,/,"
               "'   COMP  ADDED MASS     CONTRIBUTION   CONTRIBUTION   TOTAL ',/,"
               "'         USING EXTERN.  FROM MASS      FROM MASS      ADDED ',/,"
               "'         DIAMETER INC.  OF MARINE      OF INTERNAL    MASS  ',/,"
               "'         MARINE GROWTH  GROWTH         WATER                ',/,"
               "'   ----  -------------  -------------  -------------  ','------------',/)");
  const char* rows[3] = {"('   X  ',1P,4(E13.4,2X))", "('   Y  ',1P,4(E13.4,2X))", "('   Z  ',1P,4(E13.4,2X))"};
  for (int c = 1; c <= 3; ++c) ListingWrite(1, rows[c - 1], t.AMHYD(c), t.AMMGR(c), t.AMWAT(c), t.AMTOT(c));
  return true;
}

// ------------------------------------------------ deterministic sea states

constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// Whether sea state k runs at the current water depth.
bool activeHere(int k) {
  if (k < 1 || k > 3000 || DepthIndex < 1 || DepthIndex > 20) return true;
  return gSeaStateCountTable.at(k, 6 + DepthIndex) == 1;
}

// A wave of height 0 (not a calm sea) has no transfer functions, which are
// ranges per wave height.
bool zeroHeight(float H) { return H == 0.0f; }

// Load of one step: forces and moments about the moment reference point.
struct StepLoad {
  float L[3] = {};
  float M[3] = {};
};

// Row r of the step table, zero beyond it.
StepLoad stepRow(long long r) {
  StepLoad v;
  if (r < 1 || r > LoadCaseTotals::kCases) return v;
  const LoadCaseTotals& t = gLoadCaseTotals;
  const int i = static_cast<int>(r);
  v.L[0] = t.FX(i), v.L[1] = t.FY(i), v.L[2] = t.FZ(i);
  v.M[0] = t.MX(i), v.M[1] = t.MY(i), v.M[2] = t.MZ(i);
  return v;
}

bool finiteStep(const StepLoad& v) {
  for (int c = 0; c < 3; ++c)
    if (!std::isfinite(v.L[c]) || !std::isfinite(v.M[c])) return false;
  return true;
}

// Signed base shear and overturning moment (positive in the wave
// direction) and their angles from the wave heading in degrees.
struct Signed {
  float BS = 0.0f, bsAngle = 0.0f, OTM = 0.0f, otmAngle = 0.0f;
};

float angleFromHeading(float y, float x, float beta) {
  double a = ANGL84(y, x);
  if (a < 0.0) a += 2.0 * std::numbers::pi;
  return static_cast<float>((a - beta) * kRadToDeg);
}

Signed signedLoads(const StepLoad& v, float beta, float c, float s) {
  Signed r;
  r.BS = static_cast<float>(sgn(combination(c, v.L[0], s, v.L[1]))) * magnitude(v.L[0], v.L[1]);
  r.OTM = static_cast<float>(sgn(combination(c, v.M[1], -s, v.M[0]))) * magnitude(v.M[0], v.M[1]);
  r.bsAngle = angleFromHeading(v.L[1], v.L[0], beta);
  r.otmAngle = angleFromHeading(v.M[1], v.M[0], beta);
  return r;
}

// Extremes of one sea state; ties keep the first step.
struct Extremes {
  float maxAbsBS = 0.0f, maxBS = 0.0f, minBS = 0.0f;
  float maxAbsOTM = 0.0f, maxOTM = 0.0f, minOTM = 0.0f;
  float phaseMaxAbsBS = 0.0f, phaseMinBS = 0.0f, phaseMaxAbsOTM = 0.0f, phaseMinOTM = 0.0f;

  void take(int step, const StepLoad& v, const Signed& g, float phase) {
    const float absBS = magnitude(v.L[0], v.L[1]);
    const float absOTM = magnitude(v.M[0], v.M[1]);
    if (step == 1) {
      maxAbsBS = absBS, maxBS = minBS = g.BS;
      maxAbsOTM = absOTM, maxOTM = minOTM = g.OTM;
      phaseMaxAbsBS = phaseMinBS = phaseMaxAbsOTM = phaseMinOTM = phase;
      return;
    }
    if (absBS > maxAbsBS) maxAbsBS = absBS, phaseMaxAbsBS = phase;
    if (g.BS > maxBS) maxBS = g.BS;
    if (g.BS < minBS) minBS = g.BS, phaseMinBS = phase;
    if (absOTM > maxAbsOTM) maxAbsOTM = absOTM, phaseMaxAbsOTM = phase;
    if (g.OTM > maxOTM) maxOTM = g.OTM;
    if (g.OTM < minOTM) minOTM = g.OTM, phaseMinOTM = phase;
  }
};

constexpr double kSamePhase = 1e-6;

void samePhaseWarning(const char* what) {
  ListingWrite(4, "(/,A,A,A,/,A,A,A,/)", " *** WARNING: MAXIMUM AND MINIMUM ", what, " ARE FOUND AT THE SAME PHASE ANGLE.",
               "              PLEASE PLOT ", what, " AND FIND THE RIGHT MAXIMUM (IN WAVE DIRECTION).*** ");
}

// The steps of deterministic sea state k: its lines, extremes, phases and
// transfer functions. row is the running row of the step table. Returns
// false (with its error line) when the sea state cannot be summarised.
bool deterministicSeaState(int k, long long& row) {
  SeaStateTable& st = gSeaStateTable;
  MemberLoopControl& l = gMemberLoopControl;
  CurrentMemberState& m = gCurrentMemberState;
  auto col = [&](int c) -> float& { return st.SEAST(k, c); };

  ListingWrite(7,
               "(/,/,'    SEASTATE NO ',I4,/,/,'       STEP    PHASE      ','LX',13X,'LY',13X,'LZ',13X,'MX',13X,'MY',"
               "13X,'MZ',/,'       ----    ----- ',6('     ----------'),/)",
               k);
  const int iw = int_sat(col(1) + 0.1f);
  const bool validWave = iw >= 1 && iw <= 3000;
  l.IW = iw;
  l.IWTHE = validWave ? int_sat(gWaveTable.WAVE(iw, 1) + 0.1f) : 0;
  m.T = validWave ? gWaveTable.WAVE(iw, 3) : 0.0f;
  const float H = validWave ? gWaveTable.WAVE(iw, 2) : 0.0f;
  const float L = validWave ? gWaveTable.WACO(iw, 1) : 0.0f;
  const float beta = col(8) * static_cast<float>(std::numbers::pi / 180.0);
  gMemberLoadWorkBlock.BETA = beta;
  m.CBETA = std::cos(beta);
  m.SBETA = std::sin(beta);
  const int P = int_sat(std::fabs(col(7)) + 0.1f);
  const bool wind = col(16) > 0.0f && nint_sat(col(17)) == 1;
  const int kind = nint_sat(col(4));
  SeaStateStepTimes(kind, col(5), col(6), m.T, L, m.T0, m.DELTAT);
  const bool calm = l.IWTHE == 9;
  auto phaseOf = [&](float time) { return calm ? 0.0f : std::fmod(time / m.T * 360.0f, 360.0f); };

  // Signed loads of every step for the signed table; without room for them
  // the table is left out and the summary goes on.
  std::vector<Signed> work;
  try {
    work.resize(static_cast<size_t>(std::max(P, 0)));
  } catch (const std::bad_alloc&) {
    ListingWrite(1, "(5X,' Array allocation error, stat=',I8)", 1);
  }
  Extremes e;
  for (int q = 1; q <= P; ++q) {
    m.TIME = static_cast<float>(q - 1) * m.DELTAT + m.T0;
    const float phase = phaseOf(m.TIME);
    ++row;
    const StepLoad v = stepRow(row);
    if (wind) row += 2;
    if (!finiteStep(v)) {
      // The member loads refuse such loads; a total that is still not a
      // number fails the summary rather than reach the listing or TRF.out.
      notFinite("LOADS OF SEASTATE NO", k, " STEP", q, "ARE");
      return false;
    }
    if (!std::isfinite(phase)) {
      notFinite("PHASE OF SEASTATE NO", k, " STEP", q, "IS");
      return false;
    }
    ListingWrite(1, "('      ',I5,3X,F6.1,1X,6(4X,1P,E11.4))", q, phase, rio::arr(v.L, 3), rio::arr(v.M, 3));
    const Signed g = signedLoads(v, beta, m.CBETA, m.SBETA);
    // A magnitude beyond the single-precision range has no value to list.
    if (!std::isfinite(g.BS)) {
      notFinite("BASE SHEAR OF SEASTATE NO", k, " STEP", q, "IS");
      return false;
    }
    if (!std::isfinite(g.OTM)) {
      notFinite("OVERTURNING MOMENT OF SEASTATE NO", k, " STEP", q, "IS");
      return false;
    }
    if (!work.empty()) work[static_cast<size_t>(q - 1)] = g;
    e.take(q, v, g, phase);
  }

  TransferFunctionTable& tf = gTransferFunctionTable;
  tf.number(k) = static_cast<float>(k);
  if (!calm && zeroHeight(H)) {
    // Transfer functions are ranges per wave height: the sea state keeps
    // only its number, like a calm sea, and the summary goes on.
    ListingWrite(2, "(/,' *** NOTE: ZERO WAVE HEIGHT IN SEASTATE NO',I5,', NO TRANSFER FUNCTIONS')", k);
  } else if (!calm) {
    tf.frequency(k) = static_cast<float>(2.0 * std::numbers::pi) / m.T;
    tf.heading(k) = col(8);
    tf.baseShearRange(k) = e.maxBS / H - e.minBS / H;
    tf.momentRange(k) = e.maxOTM / H - e.minOTM / H;
    tf.minBaseShear(k) = e.minBS / H;
    tf.minMoment(k) = e.minOTM / H;
    tf.steps(k) = static_cast<float>(P);
    // Every number of the sea state's line on TRF.out.
    if (!allFinite({tf.frequency(k), static_cast<float>(2.0 * std::numbers::pi) / tf.frequency(k),
                    tf.baseShearRange(k), tf.momentRange(k), H * tf.minBaseShear(k), H * tf.minMoment(k),
                    H * (tf.minBaseShear(k) + tf.baseShearRange(k)), H * (tf.minMoment(k) + tf.momentRange(k))})) {
      notFinite("TRANSFER FUNCTIONS OF SEASTATE NO", k, nullptr, 0, "ARE");
      return false;
    }
  }

  const int option = nint_sat(col(13));
  const bool signedTable = option > 3 && option <= 6;
  if (signedTable && !work.empty()) {
    ListingWrite(7,
                 "(/,/,'    SEASTATE NO',I4,' (SIGN CONVENTION: ','+ LOAD IN WAVE DIRECTION, - LOAD OPPOSITE TO WAVE ',"
                 "'DIRECTION)',/,/,'       STEP    PHASE      ','BASE SHEAR FORCE',5X,'ANGLE-BETA(deg.)',5X,'OVER "
                 "TURNING MOMENT',5X,'ANGLE-BETA(deg.)',/,'       ----    -----      ','----------------','     "
                 "----------------','     -------------------','     ----------------',/)",
                 k);
    for (int q = 1; q <= P; ++q) {
      m.TIME = static_cast<float>(q - 1) * m.DELTAT + m.T0;
      const Signed& g = work[static_cast<size_t>(q - 1)];
      ListingWrite(1, "('      ',I5,3X,F6.1,5X,1P,E11.4,10X,0P,F6.1,15X,1P,E11.4,13X,0P,F6.1)", q, phaseOf(m.TIME), g.BS,
                   g.bsAngle, g.OTM, g.otmAngle);
    }
  }

  col(14) = e.phaseMaxAbsBS;
  col(15) = e.phaseMaxAbsOTM;
  col(18) = e.phaseMinBS;
  col(19) = e.phaseMinOTM;
  SeaStateExtremes& x = gSeaStateExtremes;
  x.maxBaseShear(k) = e.maxAbsBS;
  x.maxMoment(k) = e.maxAbsOTM;
  x.minBaseShear(k) = e.minBS;
  x.minMoment(k) = e.minOTM;
  if (option <= 6) {
    ListingWrite(4,
                 "(/,'       MAXIMUM BASE SHEAR         =',1P,E11.4,'  AT PHASE = ',0P,F6.1,/,/,'       MAXIMUM "
                 "OVERTURNING MOMENT =',1P,E11.4,'  AT PHASE = ',0P,F6.1)",
                 e.maxAbsBS, e.phaseMaxAbsBS, e.maxAbsOTM, e.phaseMaxAbsOTM);
  }
  if (signedTable) {
    ListingWrite(4,
                 "(/,'       MINIMUM BASE SHEAR         =',1P,E11.4,'  AT PHASE = ',0P,F6.1,/,/,'       MINIMUM "
                 "OVERTURNING MOMENT =',1P,E11.4,'  AT PHASE = ',0P,F6.1)",
                 e.minBS, e.phaseMinBS, e.minOTM, e.phaseMinOTM);
    if (std::fabs(static_cast<double>(e.phaseMaxAbsBS) - e.phaseMinBS) < kSamePhase)
      samePhaseWarning("BASE SHEAR FORCE");
    if (std::fabs(static_cast<double>(e.phaseMaxAbsOTM) - e.phaseMinOTM) < kSamePhase)
      samePhaseWarning("OVER TURNING MOMENT");
  }
  return true;
}

// Maxima of every active sea state, then the minima of those that asked
// for them (second-pass options 4 to 6).
void extremeSummaries(int count) {
  const SeaStateExtremes& x = gSeaStateExtremes;
  ListingWrite(7,
               "(/,/,'    SUMMARY OF MAXIMUM BASE SHEAR AND OVERTURNING',' MOMENT:',/,/,'       SEASTATE     MAXIMUM   "
               "     MAXIMUM',/,'       NO.          BASE SHEAR     OVERTURNING',' MOMENT',/,'       --------     "
               "----------     -----------','-------',/)");
  bool minima = false;
  for (int k = 1; k <= count; ++k) {
    if (!activeHere(k)) continue;
    ListingWrite(1, "('      ',I5,8X,1P,E11.4,4X,1P,E11.4,16X,1P,E11.4,4X,1P,E11.4)", k, x.maxBaseShear(k),
                 x.maxMoment(k));
    const int option = nint_sat(gSeaStateTable.SEAST(k, 13));
    minima = minima || (option > 3 && option <= 6);
  }
  if (!minima) return;
  ListingWrite(7,
               "(/,/,'    SUMMARY OF MINIMUM BASE SHEAR AND OVERTURNING',' MOMENT:',/,/,'       SEASTATE     MINIMUM   "
               "     MINIMUM',/,'       NO.          BASE SHEAR     OVERTURNING',' MOMENT',/,'       --------     "
               "----------     -----------','-------',/)");
  for (int k = 1; k <= count; ++k) {
    const int option = nint_sat(gSeaStateTable.SEAST(k, 13));
    if (!activeHere(k) || !(option > 3 && option <= 6)) continue;
    ListingWrite(1, "('      ',I5,8X,1P,E11.4,4X,1P,E11.4)", k, x.minBaseShear(k), x.minMoment(k));
  }
}

// The depth's block of TRF.out: one line per active sea state.
void deterministicTransferFunctions(int count) {
  const int u = kTransferUnit;
  transferHead("(/,'SUMMARY OF TRANSFER FUNCTIONS OF BASE','SHEAR AND OVERTURNING MOMENT (GLOBAL MAGNITUDE/WAVE HEIGHT):')");
  rio::writef(u, "(/,A,/,A,/,A,/)",
              "    SEA-CARD     WAVE PROPAG.    FREQUENCY       WAVE       BASE SHEAR       MOMENT       MINIMUM       "
              "MINIMUM        MAXIMUM    MAXIMUM     :   NUM. OF          STEP",
              "      NUMBER      ANGLE [deg]      [rad/s]    PERIOD(s)     MAGNITUDE     MAGNITUDE    BASE SHEAR        "
              "MOMENT     BASE SHEAR    MOMENT      :     STEPS         VALUE",
              "    --------     ------------   ----------   ----------     ----------    ----------    ----------    "
              "----------    ----------    ----------      -------      --------");
  const TransferFunctionTable& tf = gTransferFunctionTable;
  for (int k = 1; k <= count; ++k) {
    if (!activeHere(k)) continue;
    const SeaStateTable& st = gSeaStateTable;
    const int kind = nint_sat(st.SEAST(k, 4));
    const char* unitText = kind == 1 ? "[deg]" : kind == 2 ? "  [s]" : "  N/A";
    const int iw = int_sat(st.SEAST(k, 1) + 0.1f);
    const bool validWave = iw >= 1 && iw <= 3000;
    const bool calm = validWave && int_sat(gWaveTable.WAVE(iw, 1) + 0.1f) == 9;
    if (calm) {
      rio::writef(u, "(4X,I8,4X,9(A12,2X),':',2X,A8,4X,A10,T1,A)", k, "---", "---", "---", "---", "---", "---", "---",
                  "---", "-", "---", "---", "CALM SEA");
      continue;
    }
    const float H = validWave ? gWaveTable.WAVE(iw, 2) : 0.0f;
    if (zeroHeight(H)) {
      rio::writef(u, "(4X,I8,4X,A)", k, "ZERO WAVE HEIGHT: NO TRANSFER FUNCTIONS");
      continue;
    }
    const float f = tf.frequency(k);
    const float period = static_cast<float>(2.0 * std::numbers::pi) / f;
    rio::writef(u, "(4X,I8,4X,9(1P,E12.4,2X),':',2X,I8,4X,1P,E10.2,T1,A)", k, tf.heading(k), f, period,
                tf.baseShearRange(k), tf.momentRange(k), H * tf.minBaseShear(k), H * tf.minMoment(k),
                H * (tf.minBaseShear(k) + tf.baseShearRange(k)), H * (tf.minMoment(k) + tf.momentRange(k)),
                int_sat(tf.steps(k)), st.SEAST(k, 6), unitText);
  }
  rio::writef(u, "()");
}

// Deterministic depth: the steps of every active sea state, the summaries
// of their extremes and TRF.out. False after an error line.
bool deterministicSummary() {
  const int count = std::max(gSeaStateTable.NSEAST, 0);
  ListingWrite(1, "(A)", " T O T A L   L O A D   S U M M A R Y :");
  long long row = 0;
  for (int k = 1; k <= count; ++k) {
    if (!activeHere(k)) continue;
    if (k > TransferFunctionTable::kRows) {
      ListingWrite(2, "(/,' *** ERROR: MORE THAN ',I5,' SEASTATES IN ONE WATER DEPTH, SEASTATE NO',I8)",
                   TransferFunctionTable::kRows, k);
      return false;
    }
    if (!deterministicSeaState(k, row)) return false;
  }
  extremeSummaries(count);
  deterministicTransferFunctions(count);
  return true;
}

// ------------------------------------------------------ time-simulated sea

// Time-simulated depth: the total loads of every time step read back from
// the load history, with the maxima. False when the history cannot be read.
bool timeDomainSummary() {
  const MemberLoopControl& l = gMemberLoopControl;
  CurrentMemberState& m = gCurrentMemberState;
  ListingWrite(1, "(A)", " T O T A L   L O A D   S U M M A R Y :");
  const int count = std::max(gSeaStateTable.NSEAST, 0);
  for (int k = 1; k <= count; ++k) {
    ListingWrite(7,
                 "(/,/,'    SEASTATE NO ',I4,/,/,'            STEP    TIME       ','LX',13X,'LY',13X,'LZ',13X,'MX',13X,"
                 "'MY',13X,'MZ',/,'            ----    ----- ',6('     ----------'),/)",
                 k);
    const int P = l.NSTEP;
    float maxBS = 0.0f, maxOTM = 0.0f, timeBS = 0.0f, timeOTM = 0.0f;
    for (int q = 1; q <= P; ++q) {
      m.TIME = static_cast<float>(q - 1) * m.DELTAT + m.T0;
      float v[6];
      int ip = l.IPHTOT + 6 * (q - 1);
      MARD02(l.IHFILE, ip, 6, v);
      if (gSAFE.IERR < 0) return false;
      if (!allFinite({m.TIME, v[0], v[1], v[2], v[3], v[4], v[5]})) {
        notFinite("LOADS OF SEASTATE NO", k, " STEP", q, "ARE");
        return false;
      }
      ListingWrite(1, "('      ',I10,2X,F7.1,1X,6(4X,1P,E11.4))", q, m.TIME, rio::arr(v, 6));
      const float bs = magnitude(v[0], v[1]);
      const float otm = magnitude(v[3], v[4]);
      if (!std::isfinite(bs)) {
        notFinite("BASE SHEAR OF SEASTATE NO", k, " STEP", q, "IS");
        return false;
      }
      if (!std::isfinite(otm)) {
        notFinite("OVERTURNING MOMENT OF SEASTATE NO", k, " STEP", q, "IS");
        return false;
      }
      if (bs > maxBS) maxBS = bs, timeBS = m.TIME;
      if (otm > maxOTM) maxOTM = otm, timeOTM = m.TIME;
    }
    ListingWrite(4,
                 "(/,'       MAXIMUM BASE SHEAR         =',1P,E11.4,'  AT TIME = ',0P,F7.1,/,/,'       MAXIMUM "
                 "OVERTURNING MOMENT =',1P,E11.4,'  AT TIME = ',0P,F7.1)",
                 maxBS, timeBS, maxOTM, timeOTM);
  }
  return true;
}

// ------------------------------------------------ weight and buoyancy

bool weightAndBuoyancySummary() {
  const BuoyancyTotalsBlock& b = gBuoyancyTotalsBlock;
  const float rhog = gEnvironmentConstants.waterDensity * gEnvironmentConstants.gravity;
  const float sums[] = {b.VBUO0,    b.MBUO0[0], b.MBUO0[1], b.MBUO0[2], b.VMGRW,     b.VSTEEL,    b.VAIR,
                        b.VBUOT,    b.MBUOT[0], b.MBUOT[1], b.MBUOT[2], b.WMGRW,     b.WSTRUC,    b.MWMGRW[0],
                        b.MWMGRW[1], b.MWMGRW[2], b.CGSTR[0], b.CGSTR[1], b.CGSTR[2], StructuralDryWeight};
  const float buoyancies[] = {b.VMGRW * rhog, b.VSTEEL * rhog, b.VAIR * rhog, b.VBUOT * rhog,
                              b.WMGRW + b.WSTRUC};
  const float Ws = StructuralDryWeight, Wd = b.WSTRUC, Wg = b.WMGRW;
  const float weightMoments[3] = {b.CGSTR[0] * Wd + b.MWMGRW[0], b.CGSTR[1] * Wd + b.MWMGRW[1],
                                  b.CGSTR[2] * Wd + b.MWMGRW[2]};
  // The centres as the lines list them: moments over a positive total.
  auto centreFinite = [](const float* moments, float total) {
    return !(total > 0.0f) || allFinite({moments[0] / total, moments[1] / total, moments[2] / total});
  };
  bool finite = allFinite({DEPTH, gGeometryTables.mudplane, Wd - Ws, weightMoments[0], weightMoments[1],
                           weightMoments[2]}) &&
                centreFinite(weightMoments, Wg + Wd) && centreFinite(b.MBUO0, b.VBUO0) &&
                centreFinite(b.MBUOT, b.VBUOT);
  for (const float v : sums) finite = finite && std::isfinite(v);
  for (const float v : buoyancies) finite = finite && std::isfinite(v);
  if (!finite) {
    ListingWrite(2, "(/,A)", " *** ERROR: WEIGHT AND BUOYANCY SUMS ARE NOT FINITE (NaN OR INFINITY)");
    return false;
  }
  ListingWrite(3, "(/,/,A)", " W E I G H T   A N D   B U O Y A N C Y   S U M M A R Y : ");
  ListingWrite(1, "(A)", " (BUOYANCY LISTED BASED ON MARINE METHOD)");
  if (gRunControlBlock.LOADFS != 1)
    ListingWrite(1, "(A)",
                 " (BUOYANCY AND DRY WEIGHT OF MARINE GROWTH IS ONLY COMPUTED ON THE STRUCTURE BETWEEN MUDLINE AND STILL "
                 "WATER LEVEL)");
  auto value = [](int blank, const char* label, float v) {
    ListingWrite(blank + 1, blank == 2 ? "(/,/,A,1P,E11.4)" : "(/,A,1P,E11.4)", label, v);
  };
  auto xyz = [](const float* c) {
    ListingWrite(2, "(/,'   X=',1P,E11.4,'   Y=',1P,E11.4,'   Z=',1P,E11.4)", c[0], c[1], c[2]);
  };
  auto centre = [&](const char* heading, const float* moments, float total, const char* none) {
    ListingWrite(3, "(/,/,A)", heading);
    if (total > 0.0f) {
      const float c[3] = {moments[0] / total, moments[1] / total, moments[2] / total};
      xyz(c);
    } else {
      ListingWrite(2, "(/,A)", none);
    }
  };
  value(2, "   WATER DEPTH                            = ", DEPTH);
  value(1, "   MUD PLANE ELEVATION                    = ", gGeometryTables.mudplane);
  ListingWrite(3, "(/,A,1P,E11.4,/,A)", "   DRY WEIGHT OF STRUCTURAL ELEMENTS      = ", Ws, "   (INCLUDING PILES)");
  value(1, "   WEIGHT OF POINT MASSES AND EQUIPMENT   = ", Wd - Ws);
  value(1, "   DRY WEIGHT OF MARINE GROWTH            = ", Wg);
  value(1, "   TOTAL DRY WEIGHT                       = ", Wg + Wd);
  ListingWrite(2, "(/,A)", "   CENTRE OF GRAVITY (NOT INCLUDING MARINE GROWTH) :");
  xyz(b.CGSTR);
  centre("   CENTRE OF GRAVITY (INCLUDING MARINE GROWTH) :", weightMoments, Wg + Wd,
         "   NO PART OF THE STRUCTURE ABOVE MUDLINE CONTRIBUTES TO WEIGHT");
  value(2, "   BUOYANCY OF MARINE GROWTH              = ", b.VMGRW * rhog);
  value(1, "   BUOYANCY OF STEEL                      = ", b.VSTEEL * rhog);
  value(1, "   BUOYANCY OF AIR IN NON FLOODED MEMBERS = ", b.VAIR * rhog);
  value(1, "   TOTAL BUOYANCY                         = ", b.VBUOT * rhog);
  const char* noBuoyancy = "   NO PART OF THE STRUCTURE BETWEEN MUDLINE AND SWL CONTRIBUTES TO BUOYANCY";
  centre("   CENTRE OF BUOYANCY (NOT INCLUDING MARINE GROWTH) :", b.MBUO0, b.VBUO0, noBuoyancy);
  centre("   CENTRE OF BUOYANCY (INCLUDING MARINE GROWTH) :", b.MBUOT, b.VBUOT, noBuoyancy);
  ListingWrite(1, "()");
  return true;
}

}  // namespace

void SUML84(int& status) {
  if (level() >= 3) ListingWrite(1, "(A)", " ENTERING SUBROUTINE SUML84");
  reset_block(gTransferFunctionTable);
  const int LOADFS = gRunControlBlock.LOADFS;
  bool ok = true;
  if (LOADFS == 1) {
    ok = deterministicSummary();
  } else if (LOADFS == 3) {
    ok = timeDomainSummary();
  } else if (LOADFS == 2) {
    ok = frequencyLoadSummary() && frequencyTransferFunctions();
  }
  if (ok && gRunControlBlock.IMASS > 0) ok = addedMassSummary();
  if (ok && LOADFS > 0) ok = weightAndBuoyancySummary();
  if (!ok) status = -1;
  if (status < 0) ListingWrite(3, "(/,' *** ERROR RETURN FROM SUML84',/,'     ERROR FLAG = ',I5)", status);
  if (level() >= 3) ListingWrite(1, "(A)", " LEAVING SUBROUTINE SUML84");
}
