// NewWave spectrum table and NewWave profile of the constrained wave.
#include "constrained/newwave_profile.h"

#include <algorithm>
#include <cmath>

#include "constrained/constrained_grid.h"
#include "constrained/constrained_print.h"
#include "constrained/constrained_services.h"
#include "irregular_sea/spectra.h"
#include "numerics/spectral_moments.h"
#include "waves/linear_dispersion.h"
#include "waves/wave_services.h"

namespace {

// Turns a wave spectrum into a table of components and sums that table into the NewWave's
// elevation, shapes and kinematics. EVAKIN_CONSTRAINED_SPECTRUM stores wave numbers, frequencies,
// variances, the celerity of the Tz wave and the kinematics factor in gConstrainedWaveModule;
// NewWaveProfile reads them there, so the table must be built first and again whenever its inputs
// change. The profile leaves the module as it is and writes only to the caller's arrays.
constexpr float kTwoPi = 6.2831855f;
constexpr int kMax = kMaxConstrainedComponents;

// Wave number of the angular frequency w, still water or in the current U
// (then also the intrinsic frequency in sigma).
void wave_number(int currentOption, float w, float g, float depth, float U, float& k, float& sigma) {
  if (currentOption == 1) {
    WKCURR(w, g, depth, U, sigma, k);
  } else {
    int count = 0;
    WK503(w, k, g, depth, 1.0e-4f, count);
    sigma = w;
  }
}

}  // namespace

int ConstrainedProfileKind() { return gConstrainedWaveModule.newWaveProfile == 1 ? 1 : 0; }

void EVAKIN_CONSTRAINED_SPECTRUM(int spectrumType, int currentOption, float g, float A, float peakPeriod,
                                 float gamma, float f, float depth, float U, int NF, float FMIN, float FMAX,
                                 float unused13, float unused14, float unused15, int& status) {
  (void)peakPeriod, (void)unused13, (void)unused14, (void)unused15;
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  status = 0;
  const float f2 = f * f;
  // Equals 1 at f = 0 and f = 1 and is least at f * f = 0.5, where it is sqrt(0.75) = 0.866.
  // NewWaveProfile applies it to horizontal quantities only.
  m.kinematicsFactor = std::sqrt(f2 * f2 + 1.0f - f2);
  if (NF >= kMax + 1) {
    constrained_say({"NF IS GREATER THAN MAXFP IN     EVAKIN_CONSTRAINED_SPECTRUM"});
    status = -1;
    return;
  }
  if (NF < 2) {
    // No frequency step can be formed.
    constrained_say({"NF IS LESS THAN 2 IN     EVAKIN_CONSTRAINED_SPECTRUM"});
    status = -1;
    return;
  }
  m.componentCount = NF;

  const float df = (FMAX - FMIN) / static_cast<float>(NF - 1);
  const float dw = kTwoPi * df;
  // S starts at zero because spectrum type 3 never fills it: the variances are then zero, and
  // NewWaveProfile reports -1 once its window has a row.
  float omega[kMax], S[kMax] = {};
  for (int j = 0; j < NF; ++j) omega[j] = kTwoPi * (FMIN + static_cast<float>(j) * df);

  const float Tz = m.spectrumTz;
  // Three hours hold 10800 / Tz waves. For Tz = 10 s that is 1080, ln 1080 = 6.985, and Hs = 2 A /
  // sqrt(3.49) = 1.07 A.
  const float Hs = Tz > 0.0f ? 2.0f * A / std::sqrt(std::log(10800.0f / Tz) / 2.0f) : 0.0f;
  const float wz = Tz > 0.0f ? kTwoPi / Tz : 0.0f;
  float kz = 0.0f, sigmaZ = 0.0f;
  wave_number(currentOption, wz, g, depth, U, kz, sigmaZ);
  // From Tz = 10800 s upwards the logarithm is zero or negative and Hs is not finite. The negated
  // comparisons also catch values that are not numbers.
  if (!(Tz > 0.0f) || !std::isfinite(Hs) || !(kz > 0.0f)) {
    // No period, height or wave number can be taken from these values.
    constrained_say({"NO WAVE OF PERIOD TZ IN     EVAKIN_CONSTRAINED_SPECTRUM, TZ=", Tz});
    status = -1;
    return;
  }
  m.spectrumCelerity = wz / kz;

  NewWaveLevelMoments& levels = gNewWaveLevelMoments;
  // Level 1 is the sea bed, level 51 mid-depth and level 101 still water.
  for (int i = 1; i <= 101; ++i) levels.ZM(i, 1) = -static_cast<float>(101 - i) * depth / 100.0f;

  float momentFrequency[kMax];
  for (int j = 0; j < NF; ++j) {
    float k = 0.0f, sigma = 0.0f;
    wave_number(currentOption, omega[j], g, depth, U, k, sigma);
    m.componentWaveNumber(j + 1) = k;
    // In a current this is the intrinsic frequency, so moments and kinematics follow the motion
    // relative to the water, while the spectrum below is still evaluated at omega.
    m.componentFrequency(j + 1) = sigma / kTwoPi;
    momentFrequency[j] = kTwoPi * m.componentFrequency(j + 1);
  }

  if (spectrumType == 1 || spectrumType == 2) {
    float hs = Hs, tz = Tz, alpha = 0.0f, wp = 0.0f;
    const float sigmaA = spectrumType == 2 ? 0.07f : 0.0f, sigmaB = spectrumType == 2 ? 0.09f : 0.0f;
    int ierr = 0;
    WAVESP(spectrumType, NF, omega, S, hs, tz, alpha, wp, 0.0f, gamma, sigmaA, sigmaB, g, ierr);
    if (ierr < 0) {
      status = -1;
      return;
    }
  } else if (spectrumType != 3) {
    status = -1;
    return;
  }

  m.spectrumPeriod = Tz;
  m.spectrumWaveLength = kTwoPi / kz;
  // The density is per rad/s, hence dw and not df.
  for (int j = 0; j < NF; ++j) m.componentVariance(j + 1) = S[j] * dw;

  float velocity[kMax];
  for (int i = 1; i <= 101; ++i) {
    const float z = levels.ZM(i, 1);
    for (int j = 0; j < NF; ++j) {
      const float k = m.componentWaveNumber(j + 1), kd = k * depth;
      // From kd = 20 on the exponential replaces the ratio, whose cosh and sinh would overflow
      // single precision for large kd.
      const float F = kd < 20.0f ? std::cosh(k * (depth + z)) / std::sinh(kd) : std::exp(k * z);
      velocity[j] = S[j] * F * F;
    }
    float m0 = 0, m1 = 0, m2 = 0, m4 = 0, hs = 0, tz = 0, e = 0;
    SPCMOM(NF, momentFrequency, momentFrequency, velocity, m0, m1, m2, m4, hs, tz, e);
    levels.ZM(i, 2) = m0;
    levels.ZM(i, 3) = m1;
    levels.ZM(i, 4) = m2;
  }
}

void NewWaveProfile(int printSwitch, int profileKind, float A, float TPEAK, float unused5, float depth, float DS,
                    float DELTA, float x, const float* TGRID, int n, float XC, float Z, float& Tz, float& L,
                    float* ETA, float* KIN, float* R, float* S, float* KIN2, float* SKIN, int& status) {
  (void)unused5;
  const ConstrainedWaveModule& m = gConstrainedWaveModule;
  status = 0;
  const std::size_t rows = static_cast<std::size_t>(std::max(n, 0));
  std::fill(ETA, ETA + rows, 0.0f);
  std::fill(R, R + rows, 0.0f);
  std::fill(S, S + rows, 0.0f);
  std::fill(KIN, KIN + 4 * rows, 0.0f);
  std::fill(KIN2, KIN2 + 4 * rows, 0.0f);
  std::fill(SKIN, SKIN + 4 * rows, 0.0f);
  Tz = m.spectrumPeriod;
  L = m.spectrumWaveLength;

  int first = 0, last = 0, streamFirst = 0, streamLast = 0;
  ConstrainedWindowIndices(0.0f, first, last, streamFirst, streamLast);
  last = std::min(last, n);
  // An empty window is no error: status stays 0, the arrays stay zero, and Tz and L are already
  // set.
  if (first < 1 || last < first) return;

  // Per component: its variance, frequency powers, the frequency it moves
  // with (its own, or the Tz wave's celerity for the frozen shape), and
  // the hyperbolic values of k d.
  const int nc = std::clamp(m.componentCount, 0, kMaxConstrainedComponents);
  double c[kMax], w[kMax], w2[kMax], w3[kMax], travel[kMax], k[kMax], kd[kMax], sh[kMax], ch[kMax];
  double V = 0.0, W = 0.0;
  for (int j = 0; j < nc; ++j) {
    c[j] = m.componentVariance(j + 1);
    k[j] = m.componentWaveNumber(j + 1);
    w[j] = kTwoPi * static_cast<double>(m.componentFrequency(j + 1));
    w2[j] = w[j] * w[j];
    w3[j] = w2[j] * w[j];
    // With celerity times k every phase becomes k (X - celerity * tau), so the frozen shape
    // travels unchanged; with their own frequencies the components disperse away from the peak.
    travel[j] = profileKind != 0 ? w[j] : static_cast<double>(m.spectrumCelerity) * k[j];
    kd[j] = k[j] * depth;
    sh[j] = std::sinh(kd[j]);
    ch[j] = std::cosh(kd[j]);
    V += c[j];
    W += c[j] * travel[j] * travel[j];
  }
  const double X = static_cast<double>(x) - XC;
  const double Kf = m.kinematicsFactor;

  double cs[kMax], sn[kMax];
  for (int i = first; i <= last; ++i) {
    const std::size_t r = static_cast<std::size_t>(i - 1);
    const double tau = static_cast<double>(TGRID[r]) - TPEAK;
    if (printSwitch > 0) constrained_say({" VAR2=", static_cast<float>(V)});
    // V is the same for every row, so a spectrum without variance fails at the first row, before
    // anything but zeros is in the arrays.
    if (!(V > 1.0e-6)) {
      constrained_say({"INTEGRAL OF WAVE SPECTRUM IS ZERO"});
      constrained_say({" VAR2=", static_cast<float>(V)});
      status = -1;
      return;
    }
    double C = 0.0, D = 0.0;
    for (int j = 0; j < nc; ++j) {
      const double theta = k[j] * X - travel[j] * tau;
      cs[j] = std::cos(theta);
      sn[j] = std::sin(theta);
      C += c[j] * cs[j];
      // D is minus the time derivative of C. At the peak all phases are zero, so C = V, R = 1 and
      // S = 0, while D rises at the rate W, which gives S the slope A.
      D -= c[j] * travel[j] * sn[j];
    }
    ETA[r] = static_cast<float>(A * C / V);
    R[r] = static_cast<float>(C / V);
    S[r] = W > 0.0 ? static_cast<float>(A * D / W) : 0.0f;
    if (!m.kinematicsWanted) continue;

    // Delta stretching of the level under a crest.
    const double eta = ETA[r];
    // Maps the surface Z = eta to DELTA * eta and leaves Z = -DS in place. With eta = 10, DS = 50
    // and DELTA = 0.3 the factor is 53 / 60, and Z = 10 becomes 3.
    const double factor = eta <= 0.0 ? 1.0 : (DELTA * eta + DS) / (eta + DS);
    const double zs = Z >= -DS ? factor * (static_cast<double>(DS) + Z) - DS : Z;
    if (printSwitch > 0) constrained_say({" Z=", Z, " ZS=", static_cast<float>(zs)});
    double u = 0, v = 0, au = 0, av = 0, su = 0, sv = 0, sau = 0, sav = 0;
    for (int j = 0; j < nc; ++j) {
      double Fc, Fs;
      // sh and ch are read only for kd up to 10, so their overflow at great kd does no harm. Above
      // still water both branches continue along the tangent at zs = 0, which keeps short
      // components from growing exponentially: k zs = 5 gives 6 instead of 148.
      if (kd[j] > 10.0) {
        Fc = Fs = zs <= 0.0 ? std::exp(k[j] * zs) : 1.0 + k[j] * zs;
      } else if (zs <= 0.0) {
        Fc = std::cosh(k[j] * (depth + zs)) / sh[j];
        Fs = std::sinh(k[j] * (depth + zs)) / sh[j];
      } else {
        const double coth = ch[j] / sh[j];
        Fc = coth + k[j] * zs;
        Fs = 1.0 + k[j] * zs * coth;
      }
      const double cc = c[j] * cs[j], cn = c[j] * sn[j];
      u += cc * w[j] * Fc;
      v += cn * w[j] * Fs;
      au += cn * w2[j] * Fc;
      av += cc * w2[j] * Fs;
      // The sums for S carry one more power of w than their KIN counterparts, being their time
      // derivatives up to the signs applied below.
      su += cn * w2[j] * Fc;
      sv += cc * w2[j] * Fs;
      sau += cc * w3[j] * Fc;
      sav += cn * w3[j] * Fs;
    }
    const double a = A / V, b = W > 0.0 ? A / W : 0.0;
    const float kin[4] = {static_cast<float>(Kf * a * u), static_cast<float>(a * v), static_cast<float>(Kf * a * au),
                          static_cast<float>(-a * av)};
    const float skin[4] = {static_cast<float>(-Kf * b * su), static_cast<float>(b * sv),
                           static_cast<float>(Kf * b * sau), static_cast<float>(b * sav)};
    for (std::size_t q = 0; q < 4; ++q) {
      // Columns follow one another with stride n: for n = 100, the vertical acceleration (q = 3)
      // of grid time 5 is at 304.
      KIN[q * rows + r] = kin[q];
      KIN2[q * rows + r] = kin[q];
      SKIN[q * rows + r] = skin[q];
    }
  }
}
