// Frequency-domain set-up: wave numbers, Gauss quadrature of the spectrum
// and the velocity variances of the stochastic drag linearisation.
#include "irregular_sea/frequency_domain.h"

#include <algorithm>
#include <cmath>

#include "frame/page.h"
#include "input/hydro_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/sea_print.h"
#include "irregular_sea/spectra.h"
#include "spectra/spectrum_forms.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "waves/linear_dispersion.h"
#include "waves/wave_services.h"
#include "waves/wave_setup.h"

// Computes the wave numbers of the frequency table at the current DEPTH and, when LINMET is 1, the
// particle velocity variances from a wave spectrum. SEAF83 is the entry point: it runs EQINIT
// first and goes on to the wave numbers only if that did not fail. EQINIT takes frequencies and
// weights from GAUS, wave numbers from WK503 and densities from WAVESP, then has PRTVSP form
// velocity spectra level by level and sums them. Results and work arrays are globals overwritten
// by the next call, so they belong to one depth at a time. Errors travel as a negative IERR.
constinit VelocitySpectrumMoments gVelocitySpectrumMoments;
constinit WAVNUM gWAVNUM;
constinit EqinitWork gEqinitWork;

namespace {

constexpr int kQuadraturePoints = kLinearisationQuadraturePoints;
// A hundred equal steps of depth and both ends. The array lengths in VelocitySpectrumMoments, the
// 101.0 put in RNZ and the divisor 100 in EQINIT depend on this number and must change with it.
constexpr int kLevels = 101;
constexpr float kTolerance = 1.0e-5f;

// The count is stored as a real, so 0.1 is added before the conversion: 11.99999 still gives 12.
// The clamp keeps the later loops inside the frequency, amplitude and wave number arrays.
int frequency_count() {
  return std::clamp(int_sat(gWaveFrequencyLists.WAVFRQ(1) + 0.1f), 0, WaveFrequencyLists::kFrequencies);
}

void eqinit_inputs(int ISPT, float HS, float TZ, float GAMMA, float SIGMA, float SIGMB, float GRAV, float DEPTH) {
  ListingWrite(4,
               "(/,'    ISPT=',I3,'  HS=',1P,E10.3,'  TZ=',1P,E10.3,/,'    GAMMA=',1P,E10.3,'  SIGMA=',1P,E10.3,"
               "'  SIGMB=',1P,E10.3,/,'    GRAV=',1P,E10.3,'  DEPTH=',1P,E10.3)",
               ISPT, HS, TZ, GAMMA, SIGMA, SIGMB, GRAV, DEPTH);
}

// Tests the sums rather than each spectrum, since an infinity or NaN in one term carries through
// to the variance of its level.
bool velocity_moments_finite(const VelocitySpectrumMoments& m) {
  for (int i = 1; i <= kLevels; ++i) {
    if (!std::isfinite(m.HPVMO(i)) || !std::isfinite(m.VPVMO(i))) return false;
  }
  return true;
}

}  // namespace

// IERR should be non-negative on entry: EQINIT sets it only on failure, so an older negative value
// would be taken for a failure of this call.
void SEAF83(int& IERR) {
  const int lev = sea_trace_level();
  WaveFrequencyLists& f = gWaveFrequencyLists;
  if (lev > 2) ListingWrite(1, "(A)", " ENTERING SUBROUTINE SEAF83");
  if (lev > 3) {
    ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
    print_rows("    WAVFRQ:", &f.WAVFRQ(1), 33);
  }

  const int n = frequency_count();
  const float g = gEnvironmentConstants.gravity;
  const int LINMET = gRunControlBlock.LINMET;
  bool failed = false;
  if (LINMET == 1) {
    WAVGEN& w = gWAVGEN;
    // The peak shape parameter comes from field 14 but stands before fields 11 and 12 in the
    // argument list, so the order here is not that of the WAVGEN words.
    EQINIT(int_sat(w.field(3) + 0.1f), w.field(9), w.field(10), w.field(14), w.field(11), w.field(12), g, DEPTH,
           IERR);
    failed = IERR < 0;
  }
  if (!failed) {
    for (int i = 1; i <= n; ++i) {
      int niter = 0;
      // Frequency i lies at WAVFRQ(3 + i), behind three leading words, while wave numbers and
      // amplitudes are indexed from 1.
      WK503(f.WAVFRQ(3 + i), gWAVNUM(i), g, DEPTH, kTolerance, niter);
    }
    // Without both a drag and an inertia table the linear wave rows are left as they were. Column
    // 1 is not written here in either case.
    if (LINMET == 2 && gCoefficientTables.drag.nTables() >= 1 && gCoefficientTables.inertia.nTables() >= 1) {
      AiryEquivalentTable& a = gAiryEquivalentTable;
      for (int i = 1; i <= n; ++i) {
        a.AIRYCO(i, 2) = f.WAVFRQ(3 + i);
        a.AIRYCO(i, 3) = gWAVNUM(i);
        a.AIRYCO(i, 4) = f.WAVAMP(i);
        a.AIRYCO(i, 5) = std::sinh(gWAVNUM(i) * DEPTH);
      }
    }
  }
  if (IERR < 0) print_error_return("SEAF83", IERR);
  if (lev > 2) ListingWrite(1, "(A)", " LEAVING SUBROUTINE SEAF83");
  if (lev > 4) {
    LineCount(-(n / 10 + 1));
    ListingWrite(1, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
    print_rows("    WAVNUM:", &gWAVNUM(1), n);
  }
}

void EQINIT(int ISPT, float HS, float TZ, float GAMMA, float SIGMA, float SIGMB, float GRAV, float DEPTH,
            int& IERR) {
  // The listing deepens with the trace level: above 2 entry and exit, above 3 parameters, above 7
  // work arrays. A failure prints the results and work arrays at any level.
  const int lev = sea_trace_level();
  EqinitWork& e = gEqinitWork;
  VelocitySpectrumMoments& m = gVelocitySpectrumMoments;
  if (lev > 2) ListingWrite(1, "(A)", " ENTERING SUBROUTINE EQINIT");
  if (lev > 3) {
    ListingWrite(1, "(A)", "    WITH INPUT PARAMETERS:");
    eqinit_inputs(ISPT, HS, TZ, GAMMA, SIGMA, SIGMB, GRAV, DEPTH);
  }

  float alpha = 0.0f, wp = 0.0f;
  const float wind = 0.0f;
  bool failed = false;
  // The frequencies and weights stay defined when the quadrature fails.
  e.OMG.fill(0.0f);
  e.WEIGHT.fill(0.0f);
  GAUS(kQuadraturePoints, TZ, e.OMG.data(), e.WEIGHT.data(), IERR);

  for (int j = 1; j <= kQuadraturePoints && !failed; ++j) {
    int niter = 0;
    WK503(e.OMG(j), e.WK(j), GRAV, DEPTH, kTolerance, niter);
    // Both special counts end in IERR -1, although the text printed for 200 calls itself a
    // warning; 1000 adds no message of its own.
    if (niter == 200) {
      ListingWrite(4, "(/,' **WARNING FROM SUBROUTINE EQINIT**:',/,' SUBROUTINE WK503 HAVE USED MAXIMUM INTERATIONS.',"
                      "/,' REQUIRED ACCURACY IS POSSIBLY NOT OBTAINED.')");
      failed = true;
    } else if (niter == 1000) {
      failed = true;
    }
  }
  if (!failed) {
    // Copies are handed over so that the input listing after a failure still shows HS and TZ as
    // received.
    float hs = HS, tz = TZ;
    WAVESP(ISPT, kQuadraturePoints, e.OMG.data(), e.S.data(), hs, tz, alpha, wp, wind, GAMMA, SIGMA, SIGMB, GRAV,
           IERR);
    failed = IERR < 0;
  }
  if (!failed) {
    m.RNZ = 101.0f;
    // For a depth of 80 the step is 0.8, so level 1 is at 0 (the bed), level 51 at 40 and level
    // 101 at 80 (still water).
    for (int i = 1; i <= kLevels; ++i) m.Z(i) = static_cast<float>(i - 1) * (DEPTH / 100.0f);
    for (int i = 1; i <= kLevels && !failed; ++i) {
      // The spectra and transfer functions are overwritten at each level, so after a full loop the
      // work arrays describe the still-water level only.
      PRTVSP(kQuadraturePoints, e.OMG.data(), e.WK.data(), DEPTH, m.Z(i), GRAV, e.S.data(), e.HPVSP.data(),
             e.VPVSP.data(), e.H.data(), e.V.data(), IERR);
      if (IERR < 0) {
        failed = true;
        break;
      }
      float h = 0.0f, v = 0.0f;
      // The variance is the integral of the velocity spectrum over frequency, taken as the
      // weighted sum over the quadrature points.
      for (int j = 1; j <= kQuadraturePoints; ++j) {
        h += e.HPVSP(j) * e.WEIGHT(j);
        v += e.VPVSP(j) * e.WEIGHT(j);
      }
      m.HPVMO(i) = h;
      m.VPVMO(i) = v;
    }
  }
  // Variances beyond the reals leave the drag linearisation without a value.
  if (!failed && !velocity_moments_finite(m)) {
    ListingWrite(2, "(/A)",
                 "    *** ERROR: THE VALUES OF CARD TYPE SPECTR GIVE NO FINITE PARTICLE VELOCITY SPECTRUM AT THIS "
                 "WATER DEPTH ***");
    failed = true;
  }

  // Failures in the steps above meet here and become -1. If one comes before the level loop, the
  // variances listed below are those already in the block, not results of this call.
  if (failed) {
    IERR = -1;
    print_error_return("EQINIT", IERR);
    ListingWrite(1, "(A)", "    WITH INPUT PARAMETERS:");
    eqinit_inputs(ISPT, HS, TZ, GAMMA, SIGMA, SIGMB, GRAV, DEPTH);
    ListingWrite(1, "(A)", "         I  OMG(I)    WEIGHT(I)");
    for (int j = 1; j <= kQuadraturePoints; ++j) ListingWrite(1, "(I10,2(1P,E10.3))", j, e.OMG(j), e.WEIGHT(j));
  }
  if (lev > 2 || failed) ListingWrite(1, "(A)", " LEAVING SUBROUTINE EQINIT");
  if (lev > 3 || failed) {
    ListingWrite(1, "(A)", "    WITH OUTPUT PARAMETERS:");
    ListingWrite(1, "('    RNZ=',1P,E10.3)", m.RNZ);
    ListingWrite(1, "(A)", "         I  Z(I)       HPVMO(I)  VPVMO(I)");
    for (int i = 1; i <= kLevels; ++i) ListingWrite(1, "(I10,3(1P,E10.3))", i, m.Z(i), m.HPVMO(i), m.VPVMO(i));
  }
  if (lev > 7 || failed) {
    ListingWrite(1, "(A)", "    INTERNAL PARAMETERS EQINIT:");
    ListingWrite(1, "(A,A)", "  I OMG(I)    WEIGHT(I) WK(I)     S(I)     HPSVP(I) ", " VPVSP(I)  H(I)     V(I)");
    for (int j = 1; j <= kQuadraturePoints; ++j) {
      ListingWrite(1, "(I4,8(1P,E10.3))", j, e.OMG(j), e.WEIGHT(j), e.WK(j), e.S(j), e.HPVSP(j), e.VPVSP(j), e.H(j),
                   e.V(j));
    }
  }
}

void GAUS(int NOMG, float TZ, float* OMG, float* WEIGHT, int& IERR) {
  const int lev = sea_trace_level();
  if (lev > 4) ListingWrite(1, "(A)", " ENTERING SUBROUTINE GAUS");
  if (lev > 5) {
    ListingWrite(1, "(A)", "    WITH INPUT PARAMETERS:");
    ListingWrite(2, "(/,'    NOMG=',I3,' TZ=',1P,E10.3)", NOMG, TZ);
  }
  bool failed = false;
  // The frequency limits are proportional to 1/TZ, so zero has no range. With the limits given in
  // the header, TZ = 10 spans about 0.27 to 2.69 rad/s.
  if (TZ == 0.0f) {
    ListingWrite(3, "(/,' **ERROR IN SUBROUTINE GAUS**:',/,'   TZ IS GIVEN EQUAL ZERO WHICH IS NOT ALLOWED')");
    failed = true;
  } else {
    if (NOMG > kQuadraturePoints) {
      ListingWrite(4,
                   "(/,' **ERROR IN SUBROUTINE GAUS**:',/,'   NOMG ARE TOO BIG,IT CAN NOT BEE GRATER THAN=',I3,/,"
                   "'   ELSE NPARAM IN SUBROUTINE ALBE MUST BEE CHANGED')",
                   kQuadraturePoints);
      // A count below 1 is no error: it leaves both arrays and IERR unchanged.
      failed = true;
    } else if (NOMG >= 1) {
      LinearisationQuadrature(NOMG, TZ, OMG, WEIGHT);
    }
  }
  if (failed) {
    IERR = -1;
    print_error_return("GAUS", IERR);
    ListingWrite(1, "(A)", "    WITH INPUT PARAMETERS:");
  }
  if (lev > 4 || failed) ListingWrite(1, "(A)", " LEAVING SUBROUTINE GAUS");
  if (lev > 6 || failed) {
    ListingWrite(1, "(A)", "    WITH OUTPUT PARAMETERS:");
    ListingWrite(1, "(A)", "    I OMG(I)    WEIGHT(I)");
    for (int i = 1; i <= NOMG; ++i) ListingWrite(1, "(I5,1P,E10.3,1P,E10.3)", i, OMG[i - 1], WEIGHT[i - 1]);
  }
  if (lev > 7 || failed) ListingWrite(1, "(A)", "    INTERNAL PARAMETERS GAUS:");
}

void PRTVSP(int NOMG, const float* OMG, const float* WK, float DEPTH, float Z, float GRAV, const float* S,
            float* HPVSP, float* VPVSP, float* H, float* V, int IERR) {
  const int lev = sea_trace_level();
  if (lev > 4) ListingWrite(1, "(A)", " ENTERING SUBROUTINE PRTVSP");
  if (lev > 5) {
    ListingWrite(1, "(A)", "    WITH INPUT PARAMETERS:");
    ListingWrite(2, "(/,'    NOMG=',I3,'  DEPTH=',1P,E10.3,'  Z=',1P,E10.3,'  GRAV=',1P,E10.3)", NOMG, DEPTH, Z,
                 GRAV);
    ListingWrite(1, "(A)", "         I OMG(I)    WK(I)     S(I) ");
    for (int i = 1; i <= NOMG; ++i) ListingWrite(1, "(I10,3(1P,E10.3))", i, OMG[i - 1], WK[i - 1], S[i - 1]);
  }
  // Height relative to still water, negative below it. The cap at 0 stops rounding in Z, or a Z
  // above the surface, from extending the profile upward.
  const float zp = std::min(0.0f, Z - DEPTH);
  for (int i = 0; i < NOMG; ++i) {
    const float k = WK[i];
    const float kd = k * DEPTH;
    // In deep water both hyperbolic ratios approach exp(k zp), and using it avoids overflow of
    // sinh for large kd. At the bed with kd = 20 it gives about 2e-9 times the frequency, which is
    // negligible.
    if (kd >= 20.0f) {
      H[i] = V[i] = OMG[i] * std::exp(k * zp);
    } else {
      // With DEPTH = 100, Z = 60 and k = 0.05, kd is 5 and the upper argument 3, so H is about
      // 0.136 and V about 0.135 times the frequency. At the bed V is 0. A zero kd gives non-finite
      // quotients, which EQINIT detects in its variances.
      const float s = std::sinh(kd);
      H[i] = OMG[i] * std::cosh(kd + k * zp) / s;
      V[i] = OMG[i] * std::sinh(kd + k * zp) / s;
    }
    HPVSP[i] = S[i] * H[i] * H[i];
    VPVSP[i] = S[i] * V[i] * V[i];
  }
  // IERR arrives by value and affects only the printing; the spectra have been computed by then
  // whatever it holds.
  const bool failed = IERR < 0;
  if (failed) {
    print_error_return("PRTVSP", IERR);
    ListingWrite(1, "(A)", "    WITH INPUT PARAMETERS:");
  }
  if (lev > 4 || failed) ListingWrite(1, "(A)", " LEAVING SUBROUTINE PRTVSP");
  if (lev > 6 || failed) {
    ListingWrite(1, "(A)", "    WITH OUTPUT PARAMETERS:");
    ListingWrite(1, "(A)", "         I  HPVSP(I)  VPVSP(I)");
    for (int i = 1; i <= NOMG; ++i) ListingWrite(1, "(I10,2(1P,E10.3))", i, HPVSP[i - 1], VPVSP[i - 1]);
  }
  if (lev > 7 || failed) ListingWrite(1, "(A)", "    INTERNAL PARAMETERS PRTVSP:");
}
