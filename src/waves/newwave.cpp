// NewWave set-up and evaluation.
#include "waves/newwave.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "frame/page.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "numerics/spectral_moments.h"
#include "platform/block.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "spectra/spectrum_forms.h"
#include "waves/linear_dispersion.h"
#include "waves/wave_services.h"

// Written by build_table and read by evaluate, so a mode 1 call of EVAKIN must come before calls
// in other modes.
constinit NewWaveComponents gNewWaveComponents;

void reset_newwave() {
  reset_block(gNewWaveLevelMoments);
  reset_block(gNewWaveComponents);
}

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kTwoPi = 6.28318531f;

int print_unit() { return gPrintControlBlock.listingUnit; }

// One list-directed line on the print file (outside the page control).
void say(std::initializer_list<rio::Item> items) { rio::list_write(print_unit(), rio::Items(items)); }

// The failure of a zero (or unusable) spectrum.
void zero_spectrum(float m0, double W, int& IERR) {
  say({"INTEGRAL OF WAVE SPECTRUM IS ZERO"});
  say({"RMZERO=", m0, " VAR2=", static_cast<float>(W)});
  IERR = -1;
}

// Wave number (and the frequency F in Hz used in time) of angular frequency
// w: still water, or with IDOP 1 Doppler-shifted by the current US. A wave
// number that the current iteration could not find is 0 or less.
void wave_number(float w, float GRAV, float d, int IDOP, float US, float& k, float& F) {
  // With a current, F comes from the intrinsic frequency, not from w, so the table's F differs
  // from its f. On failure WKCURR returns -1 for both, and callers must test k before using F.
  if (IDOP == 1) {
    float sigma = 0.0f;
    WKCURR(w, GRAV, d, US, sigma, k);
    F = sigma / kTwoPi;
  } else {
    int niter = 0;
    WK503(w, k, GRAV, d, 1.0e-4f, niter);
    F = w / kTwoPi;
  }
}

// Surface and, for IOPT other than 2, kinematics from the stored table.
void evaluate(int IOPT, float A, float THETA, float d, float XIN, float TIN, float OFFSET, float ZJ,
              float& ETAN, float& VELX, float& ACCX, float& VELZ, float& ACCZ, int& IERR) {
  const NewWaveComponents& c = gNewWaveComponents;
  // The clamp keeps the loops inside psi and the table whatever count is stored.
  const int nf = std::clamp(c.NF, 0, kMaxNewWaveComponents);
  double W = 0.0;
  for (int i = 1; i <= nf; ++i) W += c.a(i);
  // Stops before the divisions by W below; a table whose build failed has NF = 0 and also ends
  // here.
  if (W <= 1.0e-6) {
    zero_spectrum(c.m0, W, IERR);
    return;
  }
  double psi[kMaxNewWaveComponents + 1];
  double S = 0.0;
  for (int i = 1; i <= nf; ++i) {
    const double k = c.k(i);
    // With FREEZ nonzero each component runs at its own frequency and the crest disperses; with
    // zero the whole profile moves unchanged at celerity C. The phases are kept for the kinematics
    // loop.
    psi[i] = c.FREEZ != 0
                 ? k * (static_cast<double>(XIN) - OFFSET) + THETA - 2 * kPi * c.F(i) * TIN
                 : k * (static_cast<double>(XIN) - OFFSET - static_cast<double>(c.C) * TIN) + THETA;
    S += c.a(i) * std::cos(psi[i]);
  }
  // A (S / W): exactly A at the crest, where S is W summed alike.
  const double eta = A * (S / W);
  ETAN = static_cast<float>(eta);
  if (IOPT == 2) return;

  // Delta stretching above -DS under a crest.
  const double r = eta <= 0.0 ? 1.0 : (c.DELTA * eta + c.DS) / (eta + c.DS);
  const double zs = ZJ >= -c.DS ? r * (static_cast<double>(ZJ) + c.DS) - c.DS : ZJ;
  double vx = 0, ax = 0, vz = 0, az = 0;
  for (int i = 1; i <= nf; ++i) {
    const double k = c.k(i), w = 2 * kPi * c.F(i), kd = k * d;
    double Hh, Hv;
    if (kd > 10.0) {
      // For k d above 10 the depth ratios are replaced by their deep-water limit, which avoids
      // huge cosh and sinh values. Above still water the decay function continues along its
      // tangent at z = 0, so short components do not grow exponentially in the crest.
      Hh = Hv = zs <= 0.0 ? std::exp(k * zs) : 1.0 + k * zs;
    } else if (zs <= 0.0) {
      const double sh = std::sinh(kd);
      Hh = std::cosh(k * (zs + d)) / sh;
      Hv = std::sinh(k * (zs + d)) / sh;
    } else {
      const double coth = 1.0 / std::tanh(kd);
      // Tangents at z = 0 of the two ratios in the branch above: value coth(k d) with slope k, and
      // value 1 with slope k coth(k d).
      Hh = coth + k * zs;
      Hv = 1.0 + k * zs * coth;
    }
    const double cp = std::cos(psi[i]), sp = std::sin(psi[i]);
    // The accelerations are the time derivatives at a fixed point of the velocities, for phases
    // falling at rate w: cos gives w sin, and sin gives -w cos.
    vx += c.a(i) * w * Hh * cp;
    ax += c.a(i) * w * w * Hh * sp;
    vz += c.a(i) * w * Hv * sp;
    az -= c.a(i) * w * w * Hv * cp;
  }
  // The same scaling as for eta, so the kinematics belong to a crest of height A. The spreading
  // factor FD reduces the horizontal parts only.
  const double f = A / W;
  VELX = static_cast<float>(c.FD * f * vx);
  ACCX = static_cast<float>(c.FD * f * ax);
  VELZ = static_cast<float>(f * vz);
  ACCZ = static_cast<float>(f * az);
}

// Mode 1: the component table, the level moments and the printed
// parameters. Returns false (IERR -1) when the table cannot be built.
bool build_table(int SPECTR, int FREEZ, int IDOP, float GRAV, float A, float TP, float GAMMA,
                 float SALPHA, float d, float US, float DS, float DELTA, int NF, float FMIN, float FMAX,
                 int NOMG, const float* OMEGA, const float* SORD, float& TZ, float& L, int& IERR) {
  NewWaveComponents& c = gNewWaveComponents;
  // The count stays zero until the last step of the build, so a build that fails halfway leaves no
  // table that evaluate would accept.
  c.NF = 0;
  if (NF > kMaxNewWaveComponents) {
    say({"NF IS GREATER THAN MAXFP IN EVAKIN"});
    IERR = -1;
    return false;
  }
  if (NF < 2) {
    // No frequency step can be formed from fewer than two components.
    say({"NF IS LESS THAN 2 IN EVAKIN"});
    IERR = -1;
    return false;
  }
  c.DELTA = DELTA;
  c.DS = DS;
  c.FREEZ = FREEZ;
  const float s = SALPHA;
  // SALPHA is in radians here; s = 0.5 gives sqrt(1 - 0.25 + 0.0625) = 0.901, and s = 0 gives 1.
  c.FD = std::sqrt(1.0f - s * s + s * s * s * s);

  const float df = (FMAX - FMIN) / static_cast<float>(NF - 1);
  for (int i = 1; i <= NF; ++i) {
    c.f(i) = FMIN + static_cast<float>(i - 1) * df;
    c.omega(i) = kTwoPi * c.f(i);
  }
  const float dw = kTwoPi * df;

  float S[kMaxNewWaveComponents] = {};
  float Hs = 0.0f;
  if (SPECTR == 3) {
    // A user spectrum is put on the component frequencies first, and Hs and TZ follow from its
    // moments; the other forms derive them from TP and the crest height.
    const int n = std::max(NOMG, 0);
    RETABL(n, NF, OMEGA, SORD, c.omega.data(), S);
    float m1 = 0, m2 = 0, m4 = 0, eps = 0;
    SPCMOM(NF, c.omega.data(), c.omega.data(), S, c.m0, m1, m2, m4, Hs, TZ, eps);
  } else {
    const float g2 = GAMMA * GAMMA;
    // Ratio of peak to zero-upcrossing period: GAMMA = 1 gives 26.903 / 19.111 = 1.408, GAMMA =
    // 3.3 gives 1.286.
    const float R = (1.02643f * g2 + 11.4093f * GAMMA + 14.4671f) / (g2 + 8.7853f * GAMMA + 9.3257f);
    TZ = TP / R;
    // Takes A as the crest expected among 10800 / TZ waves. With TZ = 10, log(1080) = 6.985 and Hs
    // = 2 A / 1.869 = 1.07 A.
    Hs = 2.0f * A / std::sqrt(0.5f * std::log(10800.0f / TZ));
    c.m0 = Hs * Hs / 16.0f;
  }
  // Written as a negation so that not a number fails too. A TZ of 10800 or more makes the
  // logarithm above zero or negative, and the resulting Hs is caught here.
  if (!(TZ > 0.0f) || !std::isfinite(TZ) || !std::isfinite(Hs)) {
    // No period can be taken from this spectrum.
    zero_spectrum(c.m0, 0.0, IERR);
    return false;
  }

  const float wz = kTwoPi / TZ;
  float kz = 0.0f, Fz = 0.0f;
  wave_number(wz, GRAV, d, IDOP, US, kz, Fz);
  if (!(kz > 0.0f)) {
    // The current leaves no wave of this frequency (or its iteration did
    // not settle): the wave cannot be set up.
    say({"NO WAVE NUMBER FOUND IN THE CURRENT, OMEGA=", wz, " US=", US});
    IERR = -1;
    return false;
  }
  L = kTwoPi / kz;
  // This single celerity carries the whole profile in evaluate when FREEZ is zero.
  c.C = wz / kz;

  say({"         NEWWAVE PARAMETERS :"});
  say({"            WAVE CREST AMPLITUDE    : A  =", A});
  say({"            SIGNIFICANT WAVE HEIGHT : HS =", Hs});
  say({"            ZERO UPCROSSING PERIOD  : TZ =", TZ});
  say({"            APPARENT WAVE LENGTH    : L  =", L});
  say({"            APPARENT WAVE CELERITY  : C  =", c.C});
  rio::write_line(print_unit(), "");

  NewWaveLevelMoments& lm = gNewWaveLevelMoments;
  // Levels run from the bed at j = 1 to still water at j = 101 in steps of d / 100; with d = 50, j
  // = 51 is -25.
  for (int j = 1; j <= 101; ++j) lm.ZM(j, 1) = -static_cast<float>(101 - j) * d / 100.0f;

  for (int i = 1; i <= NF; ++i) {
    wave_number(c.omega(i), GRAV, d, IDOP, US, c.k(i), c.F(i));
    if (!(c.k(i) > 0.0f)) {
      say({"NO WAVE NUMBER FOUND IN THE CURRENT, OMEGA=", c.omega(i), " US=", US});
      IERR = -1;
      return false;
    }
  }

  if (SPECTR == 1 || SPECTR == 2) {
    // WAVESP works on copies, so nothing it does to them reaches Hs or the caller's TZ.
    float hs = Hs, tz = TZ, alpha = 0.0f, wp = 0.0f;
    int ierr = 0;
    WAVESP(SPECTR, NF, c.omega.data(), S, hs, tz, alpha, wp, 0.0f, GAMMA, 0.07f, 0.09f, GRAV, ierr);
    if (ierr < 0) {
      IERR = -1;
      return false;
    }
  } else if (SPECTR != 3) {
    IERR = -1;
    return false;
  }
  // A component's weight is its share of the variance, S dw, not the square root of it. Since
  // evaluate divides by the sum, a constant factor on the spectrum cancels out.
  for (int i = 1; i <= NF; ++i) c.a(i) = S[i - 1] * dw;

  float W[kMaxNewWaveComponents], D[kMaxNewWaveComponents];
  for (int i = 1; i <= NF; ++i) W[i - 1] = kTwoPi * c.F(i);
  for (int j = 1; j <= 101; ++j) {
    const double Z = lm.ZM(j, 1);
    for (int i = 1; i <= NF; ++i) {
      const double k = c.k(i), kd = k * d;
      // From k d = 20 on the exponential replaces the ratio, which it matches to rounding near the
      // surface, and keeps cosh and sinh from overflowing.
      const double H = kd >= 20.0 ? std::exp(k * Z) : std::cosh(k * (d + Z)) / std::sinh(kd);
      D[i - 1] = static_cast<float>(S[i - 1] * H * H);
    }
    float m0 = 0, m1 = 0, m2 = 0, m4 = 0, hs = 0, tz = 0, eps = 0;
    SPCMOM(NF, W, W, D, m0, m1, m2, m4, hs, tz, eps);
    lm.ZM(j, 2) = m0;
    lm.ZM(j, 3) = m1;
    lm.ZM(j, 4) = m2;
  }
  // Set last: this makes the table usable.
  c.NF = NF;
  return true;
}

void evai_error(int IERR) {
  ListingWrite(2, "(A,/,A,I4)", " *** ERROR RETURN FROM EVAI83", "     ERROR FLAG = ", IERR);
  std::string_view cause;
  switch (IERR) {
    case -1: cause = "     ERROR CALCULATING WAVE PARAMETERS"; break;
    case -2: cause = "     ONLY ONE WAVE MAY BE SPECIFIED WHEN THIS WAVE THEORY IS USED"; break;
    default:
      cause = "     THE CARD TYPE NEWWAVE MUST BE GIVEN IN THE INPUT DECK WHEN THE NEWWAVE THEORY IS USED";
      break;
  }
  ListingWrite(3, "(/,A,/)", cause);
}

}  // namespace

void EVAKIN(int IOPT, int IDUMP, int SPECTR, int& FREEZ, int IDOP, float GRAV, float ACREST, float TP,
            float GAMMA, float SALPHA, float THETA, float DEPTH_, float US, float& DS, float& DELTA,
            int& NF, float FMIN, float FMAX, float XIN, float TIN, float OFFSET, float ZJ, int NOMG,
            const float* OMEGA, const float* SORD, float& TZ, float& L, float& ETAN, float& VELX,
            float& ACCX, float& VELZ, float& ACCZ, int& IERR) {
  (void)IDUMP;
  if (IOPT == 1) {
    // IERR is not cleared in this routine, so callers set it to zero before the call.
    if (!build_table(SPECTR, FREEZ, IDOP, GRAV, ACREST, TP, GAMMA, SALPHA, DEPTH_, US, DS, DELTA, NF,
                     FMIN, FMAX, NOMG, OMEGA, SORD, TZ, L, IERR))
      return;
  } else {
    const NewWaveComponents& c = gNewWaveComponents;
    // Outside mode 1 these arguments are outputs holding the stored settings, while crest height,
    // heading and depth still come from the caller. TZ and L are left untouched.
    NF = c.NF;
    DELTA = c.DELTA;
    DS = c.DS;
    FREEZ = c.FREEZ;
  }
  evaluate(IOPT, ACREST, THETA, DEPTH_, XIN, TIN, OFFSET, ZJ, ETAN, VELX, ACCX, VELZ, ACCZ, IERR);
}

void EVAI83(int IWAVE, int& IERR) {
  const int lev = gPrintControlBlock.traceLevel;
  if (lev >= 4) ListingWrite(1, "(A)", " ENTERING SUBROUTINE EVAI83");
  if (lev >= 5) ListingWrite(2, "(A,/,A,I5)", "    WITH INPUT PARAMETER:", "    IWAVE=", IWAVE);
  IERR = 0;
  WaveTable& w = gWaveTable;
  // There is one component table for the whole run, so only the first wave row can use it.
  if (IWAVE > 1) {
    IERR = -2;
  } else if (gCardCountBlock.nNEWWAVE <= 0) {
    IERR = -3;
  } else {
    const float A = w.WAVE(IWAVE, 2), Tp = w.WAVE(IWAVE, 3);
    const float* v = gNewWaveCardValues.values;
    const int spectr = nint_sat(v[0]);
    int freez = nint_sat(v[1]);
    const float gamma = v[2];
    // The card gives the stretching depth as a multiple of the crest height: 0.5 with A = 10 makes
    // 5.
    float ds = v[3] * A;
    float delta = v[4];
    const float salpha = v[5] * kTwoPi / 360.0f;
    const float us = v[6];
    const int idop = us != 0.0f ? 1 : 0;
    int nf = 100;
    // The user spectrum: the count in the second place of each list, the
    // values from the third on.
    const float* omeg = gNewWaveCardValues.OMEG + 2;
    const float* dens = gNewWaveCardValues.DENS + 2;
    const int nomg = std::clamp(nint_sat(gNewWaveCardValues.OMEG[1]), 0, 196);
    float fmin, fmax;
    if (spectr == 3) {
      // The first and last listed frequencies, converted to Hz, bound the components, so the list
      // has to be in ascending order.
      fmin = nomg >= 1 ? omeg[0] / kTwoPi : 0.0f;
      fmax = nomg >= 1 ? omeg[nomg - 1] / kTwoPi : 0.0f;
    } else {
      // For Tp = 10 the range is 0.035 to 0.35 Hz, which 100 components divide into steps of 0.315
      // / 99 = 0.00318 Hz.
      fmin = 0.35f / Tp;
      fmax = 3.5f / Tp;
    }
    float tz = 0, L = 0, eta = 0, vx = 0, ax = 0, vz = 0, az = 0;
    int ierr = 0;
    // Position, time, offset and phase are zero, so each cosine is 1 and eta comes back as A
    // itself.
    EVAKIN(1, 0, spectr, freez, idop, gEnvironmentConstants.gravity, A, Tp, gamma, salpha, 0.0f, DEPTH,
           us, ds, delta, nf, fmin, fmax, 0.0f, 0.0f, 0.0f, 0.0f, nomg, omeg, dens, tz, L, eta, vx, ax, vz,
           az, ierr);
    if (ierr != 0) {
      IERR = -1;
    } else {
      // The row's period changes from the peak period read above to TZ, so repeating the set-up
      // needs the input period put back first.
      w.WAVE(IWAVE, 3) = tz;
      w.WACO(IWAVE, 1) = L;
      // Zeros stand where a linear wave has its frequency, wave number and sinh(k d), since no
      // single component represents this wave.
      w.WACO(IWAVE, 2) = 0.0f;
      w.WACO(IWAVE, 3) = 0.0f;
      w.WACO(IWAVE, 4) = eta;
      w.WACO(IWAVE, 5) = 0.0f;
      w.crestElevation(IWAVE) = eta;
      w.troughDepth(IWAVE) = eta;
    }
  }
  if (IERR < 0) evai_error(IERR);
  if (lev >= 6) ListingWrite(2, "(A,/,A,I4)", "    WITH OUTPUT PARAMETER:", "    IERR=", IERR);
  if (lev >= 4) ListingWrite(1, "(A)", " LEAVING SUBROUTINE EVAI83");
}
