// Series of wave components by real inverse FFT: the library's planned
// transform or the system's own.
#include "irregular_sea/fft_series.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frame/page.h"
#include "irregular_sea/rps.h"
#include "platform/record_io.h"
#include "platform/vector_path.h"
#include "spectra/sea_input.h"
#include "spectra/sea_memory.h"
#include "waves/trig_arrays.h"

constinit FftSeriesArrays gFftSeriesArrays;

namespace {

// Cosines, sines and amplitudes of the components of a call, kept for the
// next call.
struct PhaseWork {
  std::vector<float> cosine, sine, amplitude;
};
constinit PhaseWork gPhaseWork;

void allocation_error(int stat) { ListingWrite(1, "(5X,' Array allocation error, stat=',I8)", stat); }

// Complex input (re, im) of the library's transform for component k of the
// middle ones (2 .. nf - 1): the amplitude a = v (sea input) or
// sqrt(v n/2 d-omega) times the cosine and the negated sine of the phase,
// scaled by 1/sqrt(n) for a generated sea, the products formed as
// fft_series_of forms them. The phase is psi less Q quarter turns: its
// cosine and sine are those of psi exchanged and negated, and a negation
// commutes with the rounded products.
template <int Q, bool SeaInput>
inline void pack_one(std::size_t k, const float* __restrict v, const float* __restrict cs,
                     const float* __restrict sn, float fn, float domega, float scale, float* __restrict cf) {
  float x, y;
  if constexpr (SeaInput) {
    x = v[k] * cs[k];
    y = v[k] * sn[k];
  } else {
    const float a = std::sqrt(v[k] * fn * 0.5f * domega);
    x = (a * cs[k]) * scale;
    y = (a * sn[k]) * scale;
  }
  if constexpr (Q == 0) {
    cf[2 * k] = x, cf[2 * k + 1] = -y;
  } else if constexpr (Q == 1) {
    cf[2 * k] = y, cf[2 * k + 1] = x;
  } else {
    cf[2 * k] = -x, cf[2 * k + 1] = y;
  }
}

// Eight lanes of floats: the compiler's vector type, so that the blocks
// below are whole vector operations in both versions of pack_middle (two
// halves in the plain one).
using F8 = float __attribute__((vector_size(32)));

// Components k .. k + 7 as pack_one forms them, lane by lane the same
// operations in the same order; the real and imaginary parts are then
// interleaved by two shuffles instead of element stores.
template <int Q, bool SeaInput>
[[gnu::always_inline]] inline void pack_block(std::size_t k, const float* __restrict v, const float* __restrict cs,
                                              const float* __restrict sn, float fn, float domega, float scale,
                                              float* __restrict cf) {
  F8 vk, c, s, x, y;
  std::memcpy(&vk, v + k, sizeof vk);
  std::memcpy(&c, cs + k, sizeof c);
  std::memcpy(&s, sn + k, sizeof s);
  if constexpr (SeaInput) {
    x = vk * c;
    y = vk * s;
  } else {
    const F8 t = vk * fn * 0.5f * domega;
    F8 a;
    for (int j = 0; j < 8; ++j) a[j] = std::sqrt(t[j]);
    x = (a * c) * scale;
    y = (a * s) * scale;
  }
  F8 re, im;
  if constexpr (Q == 0) {
    re = x, im = -y;
  } else if constexpr (Q == 1) {
    re = y, im = x;
  } else {
    re = -x, im = y;
  }
  const F8 lo = __builtin_shufflevector(re, im, 0, 8, 1, 9, 2, 10, 3, 11);
  const F8 hi = __builtin_shufflevector(re, im, 4, 12, 5, 13, 6, 14, 7, 15);
  std::memcpy(cf + 2 * k, &lo, sizeof lo);
  std::memcpy(cf + 2 * k + 8, &hi, sizeof hi);
}

// Components from .. to - 1, in blocks of eight and the rest one by one.
template <int Q, bool SeaInput>
inline void pack_range(std::size_t from, std::size_t to, const float* __restrict v, const float* __restrict cs,
                       const float* __restrict sn, float fn, float domega, float scale, float* __restrict cf) {
  std::size_t k = from;
  for (; k + 8 <= to; k += 8) pack_block<Q, SeaInput>(k, v, cs, sn, fn, domega, scale, cf);
  for (; k < to; ++k) pack_one<Q, SeaInput>(k, v, cs, sn, fn, domega, scale, cf);
}

// Components 1 .. nf - 2 (compiled for AVX2 and for plain x86-64).
[[gnu::always_inline]] inline void pack_middle_loop(std::size_t nf, int quarters, bool seaInput,
                                                    const float* __restrict v, const float* __restrict cs,
                                                    const float* __restrict sn, float fn, float domega, float scale,
                                                    float* __restrict cf) {
  const std::size_t to = nf - 1;
  if (seaInput) {
    if (quarters == 0) pack_range<0, true>(1, to, v, cs, sn, fn, domega, scale, cf);
    else if (quarters == 1) pack_range<1, true>(1, to, v, cs, sn, fn, domega, scale, cf);
    else pack_range<2, true>(1, to, v, cs, sn, fn, domega, scale, cf);
  } else {
    if (quarters == 0) pack_range<0, false>(1, to, v, cs, sn, fn, domega, scale, cf);
    else if (quarters == 1) pack_range<1, false>(1, to, v, cs, sn, fn, domega, scale, cf);
    else pack_range<2, false>(1, to, v, cs, sn, fn, domega, scale, cf);
  }
}

void pack_middle(std::size_t nf, int quarters, bool seaInput, const float* v, const float* cs, const float* sn,
                 float fn, float domega, float scale, float* cf) {
  plat::plain_or_avx2<pack_middle_loop>(nf, quarters, seaInput, v, cs, sn, fn, domega, scale, cf);
}

}  // namespace

void SEIPAK(int n, const float* hc, int half, std::complex<float>* c) {
  const int m = n / 2;
  if (m < 1) return;
  c[0] = {hc[0], 0.0f};
  c[m] = {hc[m], 0.0f};
  for (int k = 1; k <= m - 1; ++k) c[k] = {hc[k], -hc[m + k]};
  if (half == 0)
    for (int k = 1; k <= m - 1; ++k) c[m + k] = std::conj(c[m - k]);
}

void fft_series_into(int n, float domega, int nf, const float* values, const float* cosine, const float* sine,
                     int quarters, float* out, int& status) {
  SeaInputModule& s = gSeaInputModule;
  status = 0;
  if (n < 2 || nf != n / 2 + 1 || quarters < 0 || quarters > 2 || !s.IPLAN || s.planLength != n) {
    status = -1;
    return;
  }
  const std::size_t N = static_cast<std::size_t>(n), last = static_cast<std::size_t>(nf - 1);
  const float fn = static_cast<float>(n);
  const float scale = s.LSEAIN ? 1.0f : 1.0f / std::sqrt(fn);
  float* cf = reinterpret_cast<float*>(s.CFFTB.data());
  pack_middle(static_cast<std::size_t>(nf), quarters, s.LSEAIN, values, cosine, sine, fn, domega, scale, cf);
  // The first and last components have the phase 0.
  if (s.LSEAIN) {
    s.CFFTB[0] = {values[0] * 2.0f, 0.0f};
    s.CFFTB[last] = {values[last], 0.0f};
  } else {
    s.CFFTB[0] = {std::sqrt(values[0] * fn * 0.5f * domega) * scale, 0.0f};
    s.CFFTB[last] = {std::sqrt(values[last] * fn * 0.5f * domega) * scale, 0.0f};
  }
  const fftwf_plan plan = static_cast<fftwf_plan>(s.IPLAN.get());
  if (fftwf_alignment_of(out) == fftwf_alignment_of(s.RFFTB.data())) {
    fftwf_execute_dft_c2r(plan, reinterpret_cast<fftwf_complex*>(s.CFFTB.data()), out);
  } else {
    fftwf_execute(plan);
    std::copy(s.RFFTB.begin(), s.RFFTB.begin() + n, out);
  }
  out[N] = out[0];
}

void RPSARR(int m, int incIn, int incOut, int& status) {
  RpsTransformBlock& b = gRpsTransformBlock;
  FftSeriesArrays& a = gFftSeriesArrays;
  status = 0;
  if (m != -1) {
    b.M = m;
    RPSALC();
  }
  const long long N = b.N;
  const bool fits = b.RPSTABLE && N >= 4 && incIn >= 1 && incOut >= 1 &&
                    static_cast<long long>(a.FFTHC.size()) >= N + 1 && static_cast<long long>(a.FFTOUT.size()) >= N + 1 &&
                    (N - 1) * incIn + 1 <= N + 1 && (N - 1) * incOut + 1 <= N + 1;
  std::vector<float> work;
  if (!fits || !try_allocate(work, N + 1)) {
    if (fits) allocation_error(41);
    b.RPSTABLE.reset();
    status = -1;
    return;
  }
  a.FFTOUT.assign(a.FFTHC.begin(), a.FFTHC.end());
  float* regionA = b.RPSTABLE.get() + (b.NQ - 1);
  float* regionB = regionA + N;
  for (long long i = 0; i < N; ++i) regionA[i] = a.FFTOUT[static_cast<std::size_t>(i * incIn)];
  const float* y = rps_passes(b.M, b.RPSTABLE.get(), regionA, regionB);
  for (long long j = 0; j < N; ++j) a.FFTHC[static_cast<std::size_t>(j * incOut)] = y[j] * b.scale;
  a.FFTHC[static_cast<std::size_t>(N)] = a.FFTHC[0];
  // Exchange: the series to FFTOUT, the coefficients back to FFTHC.
  work.assign(a.FFTHC.begin(), a.FFTHC.begin() + (N + 1));
  std::copy(a.FFTOUT.begin(), a.FFTOUT.begin() + (N + 1), a.FFTHC.begin());
  std::copy(work.begin(), work.end(), a.FFTOUT.begin());
  b.RPSTABLE.reset();
}

void FFTSER(int m, int n, float domega, int nf, const float* values, float* phi, int& status) {
  const FftSeriesArrays& a = gFftSeriesArrays;
  const std::size_t N = static_cast<std::size_t>(n);
  status = 0;
  if (n < 2 || nf != n / 2 + 1 || a.FFTHC.size() < N + 1 || a.FFTOUT.size() < N + 1) {
    status = -1;
    return;
  }
  phi[0] = 0.0f;
  phi[nf - 1] = 0.0f;
  PhaseWork& w = gPhaseWork;
  if (w.cosine.size() < static_cast<std::size_t>(nf)) {
    w.cosine.resize(static_cast<std::size_t>(nf));
    w.sine.resize(static_cast<std::size_t>(nf));
  }
  sincos_array(nf, phi, w.cosine.data(), w.sine.data());
  fft_series_of(m, n, domega, nf, values, w.cosine.data(), w.sine.data(), status);
}

void fft_series_of(int m, int n, float domega, int nf, const float* values, const float* cosine,
                   const float* sine, int& status) {
  SeaInputModule& s = gSeaInputModule;
  FftSeriesArrays& a = gFftSeriesArrays;
  status = 0;
  const std::size_t N = static_cast<std::size_t>(n);
  if (n < 2 || nf != n / 2 + 1 || a.FFTHC.size() < N + 1 || a.FFTOUT.size() < N + 1) {
    status = -1;
    return;
  }
  PhaseWork& w = gPhaseWork;
  if (w.amplitude.size() < static_cast<std::size_t>(nf)) w.amplitude.resize(static_cast<std::size_t>(nf));
  // Amplitudes: from the spectral densities, or the sea input's half amplitudes.
  const float* __restrict amp = values;
  if (!s.LSEAIN) {
    float* __restrict c = w.amplitude.data();
    const float fn = static_cast<float>(n);
    for (int k = 0; k < nf; ++k) c[k] = std::sqrt(values[k] * fn * 0.5f * domega);
    amp = c;
  }
  // Cosine parts of components 1 .. nf, sine parts of components 2 .. nf - 1;
  // the first and last components have the phase 0.
  float* __restrict hc = a.FFTHC.data();
  const float* __restrict cs = cosine;
  const float* __restrict sn = sine;
  if (s.IOWNFT <= 0) {
    if (!s.IPLAN || s.planLength != n) {
      status = -1;
      return;
    }
    // The coefficients, scaled for the library's transform, go to FFTHC and
    // packed into its complex input in one pass (as SEIPAK packs them).
    const float scale = s.LSEAIN ? 1.0f : 1.0f / std::sqrt(static_cast<float>(n));
    std::complex<float>* __restrict c = s.CFFTB.data();
    const int half = n / 2;
    hc[0] = s.LSEAIN ? amp[0] * 2.0f : amp[0] * scale;
    hc[nf - 1] = s.LSEAIN ? amp[nf - 1] : amp[nf - 1] * scale;
    float* __restrict hs = hc + (nf - 1);
    float* __restrict cf = reinterpret_cast<float*>(c);
    if (s.LSEAIN) {
      for (int k = 1; k < nf - 1; ++k) hc[k] = amp[k] * cs[k], hs[k] = amp[k] * sn[k];
    } else {
      for (int k = 1; k < nf - 1; ++k) hc[k] = (amp[k] * cs[k]) * scale, hs[k] = (amp[k] * sn[k]) * scale;
    }
    for (int k = 1; k < nf - 1; ++k) cf[2 * k] = hc[k], cf[2 * k + 1] = -hs[k];
    c[0] = {hc[0], 0.0f};
    c[half] = {hc[half], 0.0f};
    // The series straight into FFTOUT where its alignment allows the plan.
    float* out = a.FFTOUT.data();
    const fftwf_plan plan = static_cast<fftwf_plan>(s.IPLAN.get());
    if (fftwf_alignment_of(out) == fftwf_alignment_of(s.RFFTB.data())) {
      fftwf_execute_dft_c2r(plan, reinterpret_cast<fftwf_complex*>(c), out);
    } else {
      fftwf_execute(plan);
      std::copy(s.RFFTB.begin(), s.RFFTB.begin() + n, a.FFTOUT.begin());
    }
    a.FFTOUT[N] = a.FFTOUT[0];
    return;
  }
  hc[0] = amp[0];
  hc[nf - 1] = amp[nf - 1];
  for (int k = 1; k < nf - 1; ++k) hc[k] = amp[k] * cs[k];
  for (int k = 1; k < nf - 1; ++k) hc[nf + k - 1] = amp[k] * sn[k];
  if (s.LSEAIN) hc[0] *= 2.0f;
  if (m < 0 || m > 30 || n != (1 << m)) {
    status = -1;
    return;
  }
  if (s.LSEAIN) {
    const float scale = std::sqrt(static_cast<float>(n));
    for (std::size_t i = 0; i < N; ++i) hc[i] *= scale;
  }
  RPSARR(m, 1, 1, status);
}

void reset_fft_series_work() { gPhaseWork = PhaseWork{}; }
