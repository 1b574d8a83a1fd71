// Load summaries of a water depth after pass 1. Built: the frequency-domain
// total load summary per heading and period and its transfer functions of
// base shear and overturning moment on TRF.out, and the total added mass.
// The deterministic and time-domain summaries and the weight and buoyancy
// summary are not built yet: lines say so, and the step fails as not built
// unless a test lets it pass.
#include <cmath>
#include <complex>
#include <numbers>

#include "frame/page.h"
#include "frame/standin_status.h"
#include "input/run_blocks.h"
#include "loads/frequency_pairs.h"
#include "loads/loads_services.h"
#include "memberloads/harmonic_totals.h"
#include "memberloads/member_state.h"
#include "memberloads/memberloads_services.h"
#include "platform/record_io.h"

namespace {

constexpr int kTransferUnit = 940;  // TRF.out

int level() { return gPrintControlBlock.traceLevel; }

// Sign of x with sgn(0) = 1.
double sgn(double x) { return x < 0.0 ? -1.0 : 1.0; }

// Total load summary per heading and period: harmonic and constant force
// and moment of every pair.
void frequencyLoadSummary() {
  ListingWrite(1, "(A)", " T O T A L   L O A D   S U M M A R Y :");
  const LoadCaseTotals& lt = gLoadCaseTotals;
  const HarmonicTotals& h = gHarmonicTotals;
  int heading = 0;
  forEachFrequencyPair([&](const FrequencyPair& p) {
    if (p.heading != heading) {
      heading = p.heading;
      ListingWrite(3, "(/,/,'    HEADING NO.',I2,'   BETA=',F5.1)", p.heading, p.headingDegrees);
    }
    const float twoPi = static_cast<float>(2.0 * std::numbers::pi);
    ListingWrite(6,
                 "(/,'       PERIOD NO.',I4,'   T=',F5.2,'   OMEGA=',F6.4,'   WAVE LENGTH =',F12.3,/,/,"
                 "'              HARMONIC FORCE      CONSTANT FORCE','      HARMONIC MOMENT      CONSTANT MOMENT',"
                 "/,/,8X,2(5X,'REAL',8X,'IMAG',20X))",
                 p.frequency, twoPi / p.omega, p.omega, p.waveLength);
    const int J = p.J;
    const char* rows[3] = {"('       X',2(1P,E12.4),1P,E14.4,3X,2(1P,E12.4),1P,E14.4)",
                           "('       Y',2(1P,E12.4),1P,E14.4,3X,2(1P,E12.4),1P,E14.4)",
                           "('       Z',2(1P,E12.4),1P,E14.4,3X,2(1P,E12.4),1P,E14.4)"};
    const std::complex<float> f[3] = {h.FX(J), h.FY(J), h.FZ(J)};
    const std::complex<float> m[3] = {h.MX(J), h.MY(J), h.MZ(J)};
    const float lf[3] = {lt.FX(J), lt.FY(J), lt.FZ(J)};
    const float lm[3] = {lt.MX(J), lt.MY(J), lt.MZ(J)};
    for (int c = 0; c < 3; ++c)
      ListingWrite(1, rows[c], f[c].real(), f[c].imag(), lf[c], m[c].real(), m[c].imag(), lm[c]);
  });
}

// Transfer functions of base shear and overturning moment per heading and
// frequency on TRF.out: one period of the harmonic loads sampled at 2001
// times, the signed base shear and moment of each sample, their ranges per
// wave height (2 a) and their extremes.
void frequencyTransferFunctions() {
  const int u = kTransferUnit;
  const float* ref = gEnvironmentConstants.momentReference;
  rio::writef(u, "(/,'SUMMARY OF TRANSFER FUNCTIONS OF BASE SHEAR AND OVERTURNING MOMENT (GLOBAL MAGNITUDE/WAVE HEIGHT):')");
  rio::writef(u, "('THE MOMENT REFERENCE POINT SPECIFIED AS:','    XM=',F12.3,'   YM=',F12.3,'   ZM=',F12.3)", ref[0],
              ref[1], ref[2]);
  rio::writef(u, "(/,/,A,/,A,/,A,/)",
              "    SEA-CARD    WAVE PROPAG.       FREQUENCY       WAVE           BASE-SHEAR        MOMENT",
              "      NUMBER     ANGLE [deg]         [rad/s]       PERIOD(s)       MAGNITUDE       MAGNITUDE         "
              "T-MIN           M-MIN           T-MAX           M-MAX ",
              "      ------    ------------        --------      ----------       ---------      ----------");
  const HarmonicTotals& h = gHarmonicTotals;
  forEachFrequencyPair(
      [&](const FrequencyPair& p) {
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
        rio::writef(u, "(7X,I5,2(1P,E16.4),7(1P,E16.4))", p.heading, p.headingDegrees, p.omega,
                    static_cast<float>(T), static_cast<float>((bsMax - bsMin) / (2.0 * a)),
                    static_cast<float>((mMax - mMin) / (2.0 * a)), static_cast<float>(bsMin),
                    static_cast<float>(mMin), static_cast<float>(bsMax), static_cast<float>(mMax));
      },
      [&](const FrequencyPair&) { rio::writef(u, "()"); });
}

// Total added mass by component: the four sums of the structure.
void addedMassSummary() {
  ListingWrite(17,
               "(/,/,' T O T A L     A D D E D    M A S S :',/,/,'   ( DECOMPOSED IN X, Y AND Z COMPONENTS )',/,/,/,"
               "'   COMP  ADDED MASS     CONTRIBUTION   CONTRIBUTION   TOTAL ',/,"
               "'         USING EXTERN.  FROM MASS      FROM MASS      ADDED ',/,"
               "'         DIAMETER INC.  OF MARINE      OF INTERNAL    MASS  ',/,"
               "'         MARINE GROWTH  GROWTH         WATER                ',/,"
               "'   ----  -------------  -------------  -------------  ','------------',/)");
  const StructureTotalsBlock& t = gStructureTotalsBlock;
  const char* rows[3] = {"('   X  ',1P,4(E13.4,2X))", "('   Y  ',1P,4(E13.4,2X))", "('   Z  ',1P,4(E13.4,2X))"};
  for (int c = 1; c <= 3; ++c) ListingWrite(1, rows[c - 1], t.AMHYD(c), t.AMMGR(c), t.AMWAT(c), t.AMTOT(c));
}

}  // namespace

void SUML84(int& status) {
  if (level() >= 3) ListingWrite(1, "(A)", " ENTERING SUBROUTINE SUML84");
  if (gRunControlBlock.LOADFS == 2) {
    frequencyLoadSummary();
    frequencyTransferFunctions();
    if (gRunControlBlock.IMASS > 0) addedMassSummary();
  } else {
    ListingWrite(2, "(/,A)", " *** THE LOAD SUMMARIES OF THIS LOAD TYPE (SUML84) ARE NOT BUILT YET");
  }
  // Still to come with the load run: the weight and buoyancy summary. Until
  // then the step fails as not built (unless a test lets it pass).
  if (gRunControlBlock.LOADFS > 0)
    ListingWrite(2, "(/,A)", " *** THE WEIGHT AND BUOYANCY SUMMARY (SUML84) IS NOT BUILT YET");
  const int kept = standin_result("SUML84");
  if (kept < 0) {
    status = kept;
    ListingWrite(3, "(/,' *** ERROR RETURN FROM SUML84',/,'     ERROR FLAG = ',I5)", status);
  }
  if (level() >= 3) ListingWrite(1, "(A)", " LEAVING SUBROUTINE SUML84");
}
