// Seven series of a point of the linear-superposition sea by inverse FFT
// per direction and quantity, Wheeler-stretched and MacCamy-Fuchs-scaled as
// the module says, with the constrained crest once it is prepared.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "constrained/constrained_grid.h"
#include "constrained/constrained_print.h"
#include "constrained/constrained_services.h"
#include "constrained/crest_corrections.h"
#include "frame/page.h"
#include "irregular_sea/fft_series.h"
#include "irregular_sea/linear_superposition.h"
#include "irregular_sea/sea_services.h"
#include "platform/aligned.h"
#include "platform/numconv.h"
#include "platform/vector_path.h"
#include "spectra/sea_memory.h"
#include "waves/exp_array.h"
#include "waves/trig_arrays.h"
#include "waves/wave_services.h"

namespace {

void error_return(const char* why) {
  ListingWrite(3, "(/,A,/,A,I5)", " *** ERROR RETURN FROM ConstrainedWaveKinematics", "     ERROR FLAG = ", -1);
  ListingWrite(1, "(A,A)", "     ", why);
}

// Work arrays, kept from call to call (every word is written before it is
// read). FFTSER's coefficient and series arrays are lent to it for the call
// from kept buffers and taken back at the end, so that they are empty
// between calls without being allocated and released each time.
struct Work {
  std::vector<float> psi, values, FC, FS, ZS, KIN3;
  std::vector<float> cpsi, spsi, cq, sq;  // cosines and sines of psi, and of psi less a quarter turn or two
  std::vector<double> X, E;               // arguments of the depth factors' exponentials, and these
  std::vector<int> shallow;               // components not deep for the depth factors
  std::vector<float> SF;                  // their horizontal and vertical factors, in their order
  plat::AlignedVector<float> R;           // the series of one transform, on the plan's alignment
  std::vector<float> FFTHC, FFTOUT;       // FFTSER's arrays between calls
};
constinit Work gWork;

// Lends the kept buffers to FFTSER's arrays for one call and takes them back
// (whatever the arrays held before is released).
struct LendFftArrays {
  LendFftArrays() {
    std::vector<float>().swap(gFftSeriesArrays.FFTHC);
    std::vector<float>().swap(gFftSeriesArrays.FFTOUT);
    gFftSeriesArrays.FFTHC.swap(gWork.FFTHC);
    gFftSeriesArrays.FFTOUT.swap(gWork.FFTOUT);
  }
  ~LendFftArrays() {
    gWork.FFTHC.swap(gFftSeriesArrays.FFTHC);
    gWork.FFTOUT.swap(gFftSeriesArrays.FFTOUT);
    gFftSeriesArrays.FFTHC.clear();
    gFftSeriesArrays.FFTOUT.clear();
  }
};

// v holds at least n values; false when the memory cannot be had.
template <class T, class A>
bool at_least(std::vector<T, A>& v, long long n) {
  if (static_cast<long long>(v.size()) >= n) return true;
  return try_allocate(v, n);
}

// The loops below go over the components or the time steps in blocks of
// eight, which the compiler vectorises whole, and the rest one by one. Each
// is compiled for AVX2 and for plain x86-64 and called through
// plain_or_avx2.
constexpr std::size_t kBlock = 8;
using plat::plain_or_avx2;

// Phases of the components at the distance xd along the direction:
// psi = k xd + phi.
[[gnu::always_inline]] inline void phases_loop(std::size_t nf, const float* __restrict kw, const float* __restrict phi,
                                               float xd, float* __restrict psi) {
  std::size_t k = 0;
  for (; k + kBlock <= nf; k += kBlock)
    for (std::size_t j = 0; j < kBlock; ++j) psi[k + j] = kw[k + j] * xd + phi[k + j];
  for (; k < nf; ++k) psi[k] = kw[k] * xd + phi[k];
}

// The FFT values of the four kinematic quantities of one direction in one
// pass, into v[0] .. v[3] (nf each): for the first nk components T = omega
// times the horizontal factor FC, omega times the vertical factor FS,
// omega^2 FC and omega^2 FS, squared for a generated sea (Square), times
// the spectral value; 0 for the rest up to nf.
template <bool Square>
[[gnu::always_inline]] inline float value_of(float t, float s) {
  return Square ? (t * t) * s : t * s;
}

template <bool Square>
[[gnu::always_inline]] inline void kinematic_values_of(std::size_t nk, std::size_t nf, const float* __restrict om,
                                                       const float* __restrict FC, const float* __restrict FS,
                                                       const float* __restrict spectral, float* __restrict v0,
                                                       float* __restrict v1, float* __restrict v2,
                                                       float* __restrict v3) {
  auto one = [&](std::size_t k) {
    const float w = om[k], w2 = om[k] * om[k], s = spectral[k];
    v0[k] = value_of<Square>(w * FC[k], s);
    v1[k] = value_of<Square>(w * FS[k], s);
    v2[k] = value_of<Square>(w2 * FC[k], s);
    v3[k] = value_of<Square>(w2 * FS[k], s);
  };
  std::size_t k = 0;
  for (; k + kBlock <= nk; k += kBlock)
    for (std::size_t j = 0; j < kBlock; ++j) one(k + j);
  for (; k < nk; ++k) one(k);
  for (float* v : {v0, v1, v2, v3}) std::fill(v + nk, v + nf, 0.0f);
}

[[gnu::always_inline]] inline void kinematic_values_loop(std::size_t nk, std::size_t nf, bool square,
                                                         const float* __restrict om, const float* __restrict FC,
                                                         const float* __restrict FS, const float* __restrict spectral,
                                                         float* __restrict v0, float* __restrict v1,
                                                         float* __restrict v2, float* __restrict v3) {
  if (square) {
    kinematic_values_of<true>(nk, nf, om, FC, FS, spectral, v0, v1, v2, v3);
  } else {
    kinematic_values_of<false>(nk, nf, om, FC, FS, spectral, v0, v1, v2, v3);
  }
}

// v := v (factor / F) for the first nk values (MacCamy-Fuchs).
[[gnu::always_inline]] inline void scale_values_loop(std::size_t nk, const float* __restrict factor, float F,
                                                     float* __restrict v) {
  std::size_t k = 0;
  for (; k + kBlock <= nk; k += kBlock)
    for (std::size_t j = 0; j < kBlock; ++j) v[k + j] *= factor[k + j] / F;
  for (; k < nk; ++k) v[k] *= factor[k] / F;
}

// Depth factors of the nf components of wave numbers kw at the level zl
// (0 at still water) in water of depth d: horizontal FC = cosh k(zl + d) /
// sinh k d and vertical FS = sinh k(zl + d) / sinh k d, both exp(k zl)
// where k d > 6.28, and 0 for k = 0 (a steady level moves no water: no
// factor of 0/0). The hyperbolic functions come from exponentials in double
// precision rounded to single, as the library's single-precision ones
// would be to within their last place. Only the exponentials a component
// uses are taken: exp(k zl) for a deep one, exp(k(zl + d)) and exp(k d) for
// the others (these last after the nf first). x and e hold 2 nf doubles,
// shallow nf indices, SF 2 nf reals.
[[gnu::always_inline]] inline void depth_arguments_loop(std::size_t nf, const float* __restrict kw, float d, float zl,
                                                        double* __restrict x) {
  const float zd = zl + d;
  std::size_t k = 0;
  auto one = [&](std::size_t j) {
    const float kj = kw[j];
    const float level = d * kj > 6.28f ? zl : zd;
    x[j] = static_cast<double>(kj * level);
  };
  for (; k + kBlock <= nf; k += kBlock)
    for (std::size_t j = 0; j < kBlock; ++j) one(k + j);
  for (; k < nf; ++k) one(k);
}

// The components neither deep nor steady, into shallow, and the arguments
// k d of their exponentials after the nf first in x; their count. Blocks
// without any (all deep, the usual case past the first few) are passed
// over by one vector test.
[[gnu::always_inline]] inline std::size_t shallow_components_loop(std::size_t nf, const float* __restrict kw, float d,
                                                                  int* __restrict shallow, double* __restrict x) {
  std::size_t ns = 0, k = 0;
  auto is_shallow = [&](std::size_t j) {
    return static_cast<int>(!(d * kw[j] > 6.28f)) & static_cast<int>(kw[j] > 0.0f);
  };
  auto take = [&](std::size_t j) {
    shallow[ns] = static_cast<int>(j);
    x[nf + ns] = kw[j] * d;
    ++ns;
  };
  for (; k + kBlock <= nf; k += kBlock) {
    int any = 0;
    for (std::size_t j = 0; j < kBlock; ++j) any |= is_shallow(k + j);
    if (any == 0) continue;
    for (std::size_t j = k; j < k + kBlock; ++j)
      if (is_shallow(j)) take(j);
  }
  for (; k < nf; ++k)
    if (is_shallow(k)) take(k);
  return ns;
}

// The factors of the ns shallow components in order, from b = exp(k d)
// and c = exp(k(zl + d)): fc = cosh k(zl + d) / sinh k d and fs =
// sinh k(zl + d) / sinh k d.
[[gnu::always_inline]] inline void shallow_factors_loop(std::size_t ns, const int* __restrict shallow,
                                                        const double* __restrict b, const double* __restrict e,
                                                        float* __restrict fc, float* __restrict fs) {
  auto one = [&](std::size_t s) {
    const double c = e[shallow[s]];
    const float sh = static_cast<float>(0.5 * (b[s] - 1.0 / b[s]));
    fc[s] = static_cast<float>(0.5 * (c + 1.0 / c)) / sh;
    fs[s] = static_cast<float>(0.5 * (c - 1.0 / c)) / sh;
  };
  std::size_t s = 0;
  for (; s + kBlock <= ns; s += kBlock)
    for (std::size_t j = 0; j < kBlock; ++j) one(s + j);
  for (; s < ns; ++s) one(s);
}

// FC = FS = exp(k zl) of the deep components, 0 for the others.
[[gnu::always_inline]] inline void deep_factors_loop(std::size_t nf, const float* __restrict kw, float d,
                                                     const double* __restrict e, float* __restrict FC,
                                                     float* __restrict FS) {
  std::size_t k = 0;
  auto one = [&](std::size_t j) {
    // The rounded exponential, its bits kept by a mask (no branch).
    const std::uint32_t keep = 0u - static_cast<std::uint32_t>(d * kw[j] > 6.28f);
    FC[j] = FS[j] = std::bit_cast<float>(std::bit_cast<std::uint32_t>(static_cast<float>(e[j])) & keep);
  };
  for (; k + kBlock <= nf; k += kBlock)
    for (std::size_t j = 0; j < kBlock; ++j) one(k + j);
  for (; k < nf; ++k) one(k);
}

// Components from .. to - 1.
struct Span {
  std::size_t from = 0, to = 0;
};

// The first and one past the last of the n values that are not zero (of
// either sign; not a number counts as not zero); an empty span when all
// are. Blocks of eight are tested whole.
[[gnu::always_inline]] inline Span nonzero_span_loop(std::size_t n, const float* __restrict v) {
  auto bits = [&](std::size_t k) { return std::bit_cast<std::uint32_t>(v[k]) & 0x7fffffffu; };
  auto block = [&](std::size_t k) {
    std::uint32_t any = 0;
    for (std::size_t j = 0; j < kBlock; ++j) any |= bits(k + j);
    return any != 0;
  };
  Span s;
  std::size_t k = 0;
  while (k + kBlock <= n && !block(k)) k += kBlock;
  while (k < n && bits(k) == 0) ++k;
  if (k == n) return s;
  s.from = k;
  k = n;
  while (k >= s.from + kBlock && !block(k - kBlock)) k -= kBlock;
  while (bits(k - 1) == 0) --k;
  s.to = k;
  return s;
}

// Whether every component from .. to - 1 has omega within 10**4 and a
// wave number k of 0 .. 10**30.
[[gnu::always_inline]] inline bool moderate_loop(std::size_t from, std::size_t to, const float* __restrict om,
                                                 const float* __restrict kw) {
  int bad = 0;
  for (std::size_t k = from; k < to; ++k)
    bad |= static_cast<int>(!(std::fabs(om[k]) <= 1.0e4f)) | static_cast<int>(!(kw[k] >= 0.0f)) |
           static_cast<int>(!(kw[k] <= 1.0e30f));
  return bad == 0;
}

// The depth factors below with the exponentials of the first nf taken over
// the components of span only, widened to the shallow ones (whose factors
// use theirs): outside it FC = FS = 0. The caller takes for span the
// components whose values are not all zero whatever the factors.
void depth_factors(std::size_t nf, const float* __restrict kw, float d, float zl, Span span,
                   double* __restrict x, double* __restrict e, int* __restrict shallow, float* __restrict SF,
                   float* __restrict FC, float* __restrict FS) {
  plain_or_avx2<depth_arguments_loop>(nf, kw, d, zl, x);
  const std::size_t ns = plain_or_avx2<shallow_components_loop>(nf, kw, d, shallow, x);
  if (ns > 0) {
    span.from = std::min(span.from, static_cast<std::size_t>(shallow[0]));
    span.to = std::max(span.to, static_cast<std::size_t>(shallow[ns - 1]) + 1);
  }
  if (span.from < span.to) {
    exp_array(static_cast<int>(span.to - span.from), x + span.from, e + span.from);
  } else {
    span = Span{};
  }
  std::fill(e, e + span.from, 0.0);
  std::fill(e + span.to, e + nf, 0.0);
  exp_array(static_cast<int>(ns), x + nf, e + nf);
  plain_or_avx2<deep_factors_loop>(nf, kw, d, e, FC, FS);
  plain_or_avx2<shallow_factors_loop>(ns, shallow, e + nf, e, SF, SF + ns);
  for (std::size_t s = 0; s < ns; ++s) {
    const std::size_t k = static_cast<std::size_t>(shallow[s]);
    FC[k] = SF[s];
    FS[k] = SF[ns + s];
  }
}

// a := (first ? 0 : a) + c r over nt steps (c 1 multiplies exactly).
template <bool First>
[[gnu::always_inline]] inline void add_one(std::size_t n, float c, const float* __restrict r, float* __restrict a) {
  a[n] = (First ? 0.0f : a[n]) + r[n] * c;
}

[[gnu::always_inline]] inline void add_series_loop(std::size_t nt, bool first, float c, const float* __restrict r,
                                                   float* __restrict a) {
  std::size_t n = 0;
  if (first) {
    for (; n + kBlock <= nt; n += kBlock)
      for (std::size_t j = 0; j < kBlock; ++j) add_one<true>(n + j, c, r, a);
    for (; n < nt; ++n) add_one<true>(n, c, r, a);
  } else {
    for (; n + kBlock <= nt; n += kBlock)
      for (std::size_t j = 0; j < kBlock; ++j) add_one<false>(n + j, c, r, a);
    for (; n < nt; ++n) add_one<false>(n, c, r, a);
  }
}

// The same for the two horizontal components of one series: a1 with c1,
// a2 with c2, in one pass over r.
[[gnu::always_inline]] inline void add_series2_loop(std::size_t nt, bool first, float c1, float c2,
                                                    const float* __restrict r, float* __restrict a1,
                                                    float* __restrict a2) {
  std::size_t n = 0;
  if (first) {
    for (; n + kBlock <= nt; n += kBlock)
      for (std::size_t j = 0; j < kBlock; ++j) add_one<true>(n + j, c1, r, a1), add_one<true>(n + j, c2, r, a2);
    for (; n < nt; ++n) add_one<true>(n, c1, r, a1), add_one<true>(n, c2, r, a2);
  } else {
    for (; n + kBlock <= nt; n += kBlock)
      for (std::size_t j = 0; j < kBlock; ++j) add_one<false>(n + j, c1, r, a1), add_one<false>(n + j, c2, r, a2);
    for (; n < nt; ++n) add_one<false>(n, c1, r, a1), add_one<false>(n, c2, r, a2);
  }
}

}  // namespace

void ConstrainedWaveKinematics(float x, float y, float z, int numberOfDirections, const float* directionAngles,
                               int fftFrequencyCount, int log2Steps, int stepCount, float frequencyStep,
                               float* series, int& IERR) {
  IERR = 0;
  const ConstrainedWaveModule& m = gConstrainedWaveModule;
  const LinearSuperpositionComponents& comp = gLinearSuperpositionComponents;
  const SeaInputModule& sea = gSeaInputModule;
  const int ND = numberOfDirections, NF = fftFrequencyCount, N = stepCount;
  const bool seaInput = sea.LSEAIN;

  // The tables of the sea state must hold what the arguments name.
  if (ND < 1 || ND > 5 || N < 2 || NF != N / 2 + 1 || NF > comp.NORAN || ND > comp.NELDIR ||
      comp.COMPOM.size() < static_cast<std::size_t>(NF) || comp.COMPWK.size() < static_cast<std::size_t>(NF) ||
      comp.COMPSD.size() < static_cast<std::size_t>(comp.NORAN) * ND ||
      comp.COMPPH.size() < static_cast<std::size_t>(comp.NORAN) * ND) {
    error_return("NO WAVE COMPONENTS OF THE SEA STATE FOR THIS TRANSFORM");
    IERR = -1;
    return;
  }
  const bool mcf = m.kinematicsWanted && m.macCamyFuchsActive;
  if (mcf && m.macCamyFuchsFactors.size() < static_cast<std::size_t>(NF)) {
    error_return("FEWER MACCAMY-FUCHS FACTORS THAN FREQUENCIES");
    IERR = -1;
    return;
  }

  const std::size_t rows = static_cast<std::size_t>(N) + 1, nf = static_cast<std::size_t>(NF);
  const bool wheeler = m.wheelerStretching && m.kinematicsWanted;
  // The library's planned transform writes each series straight into an
  // array of the plan's alignment; the own transform goes through FFTSER's
  // arrays.
  const bool ownFft = sea.IOWNFT > 0;
  Work& w = gWork;
  const LendFftArrays lend;
  FftSeriesArrays& fft = gFftSeriesArrays;
  if (!at_least(w.psi, static_cast<long long>(nf) * ND) || !at_least(w.cpsi, static_cast<long long>(nf) * ND) ||
      !at_least(w.spsi, static_cast<long long>(nf) * ND) || !at_least(w.X, 2LL * NF) || !at_least(w.E, 2LL * NF) ||
      !at_least(w.shallow, NF) || !at_least(w.SF, 2LL * NF) || !at_least(w.values, 4LL * NF) ||
      !at_least(w.FC, NF) || !at_least(w.FS, NF) || !at_least(w.R, static_cast<long long>(rows)) ||
      (ownFft && (!at_least(w.cq, NF) || !at_least(w.sq, NF) || !at_least(fft.FFTHC, static_cast<long long>(rows)) ||
                  !at_least(fft.FFTOUT, static_cast<long long>(rows)))) ||
      (wheeler && (!at_least(w.ZS, static_cast<long long>(rows)) ||
                   !at_least(w.KIN3, 18LL * static_cast<long long>(rows))))) {
    constrained_allocation_error();
    IERR = -1;
    return;
  }
  // Rows that every direction and quantity fill: all of them under Wheeler
  // stretching (elevation-only calls too, so that the surface is the same
  // whichever series asks for it), else those that cover the load window.
  const int NT = m.wheelerStretching ? N + 1 : std::clamp(sea.NLSTEP, 0, N + 1);
  const int NE = std::clamp(sea.NCOMP, 0, NF), NK = std::clamp(sea.NCRED, 0, NF);
  auto column = [&](int c) { return series + static_cast<std::size_t>(c - 1) * rows; };
  auto spectral = [&](int d) { return comp.COMPSD.data() + static_cast<std::size_t>(d - 1) * comp.NORAN; };

  // Phase of every component at the point, per direction, and its cosine
  // and sine, which every quantity of the direction shares. A component of
  // spectral value zero, or past those of the elevation and of the
  // kinematics, has the value zero in every series (or not a number, from
  // a factor of the kinematics): its cosine and sine only multiply that,
  // and their signs alone give the same products.
  const std::size_t quiet = static_cast<std::size_t>(std::max(NE, NK));
  Span valued;  // the components of a spectral value not zero in some direction
  float cd[5], sd[5];
  for (int d = 1; d <= ND; ++d) {
    cd[d - 1] = std::cos(directionAngles[d - 1]);
    sd[d - 1] = std::sin(directionAngles[d - 1]);
    const float xd = cd[d - 1] * x + sd[d - 1] * y;
    const std::size_t at = static_cast<std::size_t>(d - 1) * nf;
    plain_or_avx2<phases_loop>(nf, comp.COMPWK.data(),
                               comp.COMPPH.data() + static_cast<std::size_t>(d - 1) * comp.NORAN, xd,
                               w.psi.data() + at);
    Span span = plain_or_avx2<nonzero_span_loop>(nf, spectral(d));
    valued = d == 1 ? span : Span{std::min(valued.from, span.from), std::max(valued.to, span.to)};
    span.to = std::max(span.from, std::min(span.to, quiet));
    float* psi = w.psi.data() + at;
    float* c = w.cpsi.data() + at;
    float* s = w.spsi.data() + at;
    sincos_signs_array(static_cast<int>(span.from), psi, c, s);
    sincos_array(static_cast<int>(span.to - span.from), psi + span.from, c + span.from, s + span.from);
    sincos_signs_array(static_cast<int>(nf - span.to), psi + span.to, c + span.to, s + span.to);
  }
  // The series of the values v of direction d, whose phase is psi less a
  // number of quarter turns, into out (or, through the own transform, into
  // FFTOUT); the series' address, or null when the transform cannot be made.
  auto transform = [&](const float* v, int d, int quarters, float* out) -> const float* {
    const std::size_t at = static_cast<std::size_t>(d - 1) * nf;
    const float* c = w.cpsi.data() + at;
    const float* s = w.spsi.data() + at;
    int status = 0;
    if (!ownFft) {
      fft_series_into(N, frequencyStep, NF, v, c, s, quarters, out, status);
      return status < 0 ? nullptr : out;
    }
    // The cosines and sines of psi less the shift are those of psi
    // exchanged and negated.
    float* __restrict cq = w.cq.data();
    float* __restrict sq = w.sq.data();
    if (quarters == 1) {
      for (std::size_t k = 0; k < nf; ++k) cq[k] = s[k], sq[k] = -c[k];
      c = cq, s = sq;
    } else if (quarters == 2) {
      for (std::size_t k = 0; k < nf; ++k) cq[k] = -c[k], sq[k] = -s[k];
      c = cq, s = sq;
    }
    fft_series_of(log2Steps, N, frequencyStep, NF, v, c, s, status);
    return status < 0 ? nullptr : fft.FFTOUT.data();
  };
  auto transform_error = [&] {
    error_return("THE INVERSE FFT OF THE SEA STATE IS NOT SET UP");
    IERR = -1;
  };

  // Surface elevation: the first direction's series straight into its
  // column, the others added up to NT.
  float* eta = column(1);
  float* value = w.values.data();
  for (int d = 1; d <= ND; ++d) {
    // The spectral values themselves, or those of the first NE components.
    const float* v = spectral(d);
    if (NE < NF) {
      std::copy_n(v, NE, value);
      std::fill(value + NE, value + nf, 0.0f);
      v = value;
    }
    const float* r = transform(v, d, 0, d == 1 ? eta : w.R.data());
    if (!r) return transform_error();
    if (d == 1) {
      if (r != eta) std::copy_n(r, rows, eta);
    } else {
      plain_or_avx2<add_series_loop>(static_cast<std::size_t>(NT), false, 1.0f, r, eta);
    }
  }

  if (m.kinematicsWanted) {
    // Levels: z itself, or three stretched levels between the stretched
    // heights of the highest and the lowest surface.
    float levels[3] = {z, z, z};
    int levelCount = 1;
    float zb = 0.0f, zt = 0.0f;
    if (wheeler) {
      float highest = -1000000.0f, lowest = 1000000.0f;
      std::size_t high = 0, low = 0;
      for (std::size_t n = 0; n < static_cast<std::size_t>(NT); ++n) {
        if (eta[n] > highest) highest = eta[n], high = n;
        if (eta[n] < lowest) lowest = eta[n], low = n;
      }
      for (std::size_t n = 0; n < rows; ++n) w.ZS[n] = DEPTH * (z - eta[n]) / (DEPTH + eta[n]);
      zb = w.ZS[high];
      zt = std::min(w.ZS[low], 0.0f);
      const float h = 0.5f * (zt - zb);
      levels[0] = zb;
      levels[1] = zb + h;
      levels[2] = zb + 2.0f * h;
      levelCount = 3;
    }
    const float C = m.pointInertiaCoefficient > 0.0f ? m.pointInertiaCoefficient : 2.0f;
    const float F = seaInput ? C : C * C;
    // The four quantities in the order of their rows of values: horizontal
    // and vertical velocity, horizontal and vertical acceleration.
    struct Quantity {
      bool horizontal;
      int quarters;  // phase shift in quarter turns
      int first;     // first column
    };
    const Quantity quantities[4] = {{true, 0, 2}, {false, 1, 4}, {true, 1, 5}, {false, 2, 7}};
    const std::size_t nt = static_cast<std::size_t>(NT), nk = static_cast<std::size_t>(NK);
    for (int level = 0; level < levelCount; ++level) {
      const float zl = levels[level] > 0.000001f ? 0.0f : levels[level];
      // The factors of a deep component whose spectral values are all zero
      // only multiply these zeros: exp(k zl) is then at most 1 (k finite
      // and not below 0, zl not above 0), and a factor 0 instead gives the
      // same products as long as omega^2 times it squared stays finite
      // (omega up to 10**4). Past nk no factor is used.
      Span span{std::min(valued.from, nk), std::min(valued.to, nk)};
      if (span.from >= span.to) span = Span{nk, nk};
      if (!(zl <= 0.0f) ||
          !plain_or_avx2<moderate_loop>(std::size_t{0}, span.from, comp.COMPOM.data(), comp.COMPWK.data()) ||
          !plain_or_avx2<moderate_loop>(span.to, nk, comp.COMPOM.data(), comp.COMPWK.data()))
        span = Span{0, nk};
      depth_factors(nf, comp.COMPWK.data(), DEPTH, zl, span, w.X.data(), w.E.data(), w.shallow.data(),
                    w.SF.data(), w.FC.data(), w.FS.data());
      // Each column sums its directions in turn.
      for (int d = 1; d <= ND; ++d) {
        plain_or_avx2<kinematic_values_loop>(nk, nf, !seaInput, comp.COMPOM.data(), w.FC.data(), w.FS.data(),
                                             spectral(d), value, value + nf, value + 2 * nf, value + 3 * nf);
        if (mcf) plain_or_avx2<scale_values_loop>(nk, m.macCamyFuchsFactors.data(), F, value + 2 * nf);
        for (std::size_t q = 0; q < 4; ++q) {
          const Quantity& u = quantities[q];
          const float* r = transform(value + q * nf, d, u.quarters, w.R.data());
          if (!r) return transform_error();
          if (u.horizontal) {
            plain_or_avx2<add_series2_loop>(nt, d == 1, cd[d - 1], sd[d - 1], r, column(u.first), column(u.first + 1));
          } else {
            plain_or_avx2<add_series_loop>(nt, d == 1, 1.0f, r, column(u.first));
          }
        }
      }
      if (wheeler) {
        for (int c = 2; c <= 7; ++c)
          std::copy_n(column(c), rows, w.KIN3.begin() + static_cast<std::ptrdiff_t>((level * 6 + c - 2) * rows));
      }
    }
    if (wheeler) {
      // Rows below the stretched still-water level take their level's
      // kinematics, linearly between the two nearest levels.
      auto kin3 = [&](int level, int c, std::size_t n) { return w.KIN3[(level * 6 + c - 2) * rows + n]; };
      for (std::size_t n = 0; n < rows; ++n) {
        const float zs = w.ZS[n];
        if (zs >= 0.0f) continue;
        const float f = (zs - zb) / (zt - zb);
        if (f > 0.0f && f < 1.0f) {
          const int i = int_sat(2.0f * f);
          const float g = (zs - levels[i]) / (levels[i + 1] - levels[i]);
          for (int c = 2; c <= 7; ++c) column(c)[n] = (1.0f - g) * kin3(i, c, n) + g * kin3(i + 1, c, n);
        } else if (f == 0.0f) {
          for (int c = 2; c <= 7; ++c) column(c)[n] = kin3(0, c, n);
        }
      }
    }
  }

  // The constrained crest, once prepared.
  if (m.constrainedWaveReady && m.constrainedWaveMode != 0) {
    if (m.gridPointCount != N + 1 || m.timeGrid.size() < rows) {
      error_return("THE SERIES DO NOT MATCH THE TIME GRID OF THE CONSTRAINED WAVE");
      IERR = -1;
      return;
    }
    int nw1 = 0, nw2 = 0, sf1 = 0, sf2 = 0;
    ConstrainedWindowIndices(x, nw1, nw2, sf1, sf2);
    const float point[3] = {x, y, z};
    if (m.numberOfConstraints == 2 && nw1 > 0) {
      ApplyNewWaveCorrection(1, m.gridPointCount, point, m.timeGrid.data(), series, 1);
    } else if (m.numberOfConstraints == 3 && (nw1 > 0 || sf1 > 0)) {
      ApplyStreamFunctionCorrection(1, m.gridPointCount, point, m.timeGrid.data(), series, 1);
    }
  }
}
