// Seven series of a point of the linear-superposition sea by inverse FFT
// per direction and quantity, Wheeler-stretched and MacCamy-Fuchs-scaled as
// the module says, with the constrained crest once it is prepared.
#include <algorithm>
#include <cmath>
#include <vector>

#include "constrained/constrained_grid.h"
#include "constrained/constrained_services.h"
#include "constrained/crest_corrections.h"
#include "frame/page.h"
#include "irregular_sea/fft_series.h"
#include "irregular_sea/linear_superposition.h"
#include "irregular_sea/sea_memory.h"
#include "irregular_sea/sea_services.h"
#include "waves/exp_array.h"
#include "waves/trig_arrays.h"
#include "waves/wave_services.h"

namespace {

void allocation_error() { ListingWrite(1, "(5X,' Array allocation error, stat=',I8)", 41); }

void error_return(const char* why) {
  ListingWrite(3, "(/,A,/,A,I5)", " *** ERROR RETURN FROM ConstrainedWaveKinematics", "     ERROR FLAG = ", -1);
  ListingWrite(1, "(A,A)", "     ", why);
}

// Work arrays, kept from call to call (every word is written before it is
// read). FFTSER's coefficient and series arrays are lent to it for the call
// from kept buffers and taken back at the end, so that they are empty
// between calls without being allocated and released each time.
struct Work {
  std::vector<float> psi, value, FC, FS, ZS, KIN3;
  std::vector<float> cpsi, spsi, cq, sq;  // cosines and sines of psi, and of psi less a quarter turn or two
  std::vector<double> X, E;               // arguments of the depth factors' exponentials, and these
  std::vector<int> shallow;               // components not deep for the depth factors
  std::vector<float> FFTHC, FFTOUT;       // FFTSER's arrays between calls
};
Work gWork;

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
template <class T>
bool at_least(std::vector<T>& v, long long n) {
  if (static_cast<long long>(v.size()) >= n) return true;
  return try_allocate(v, n);
}

// The FFT values of one quantity: for the first nk components T = omega
// (power 1) or omega^2 (power 2) times the depth factor, squared for a
// generated sea, times the spectral value; 0 for the rest up to nf.
// (Out of line, so that the vectoriser keeps the arrays apart.)
__attribute__((noinline)) void component_values(std::size_t nk, std::size_t nf, int power, bool square,
                                                const float* __restrict om, const float* __restrict factor,
                                                const float* __restrict spectral, float* __restrict v) {
  if (power == 1 && square) {
    for (std::size_t k = 0; k < nk; ++k) {
      const float t = om[k] * factor[k];
      v[k] = (t * t) * spectral[k];
    }
  } else if (power == 1) {
    for (std::size_t k = 0; k < nk; ++k) v[k] = (om[k] * factor[k]) * spectral[k];
  } else if (square) {
    for (std::size_t k = 0; k < nk; ++k) {
      const float t = (om[k] * om[k]) * factor[k];
      v[k] = (t * t) * spectral[k];
    }
  } else {
    for (std::size_t k = 0; k < nk; ++k) v[k] = ((om[k] * om[k]) * factor[k]) * spectral[k];
  }
  for (std::size_t k = nk; k < nf; ++k) v[k] = 0.0f;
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
// shallow nf indices.
void depth_factors(std::size_t nf, const float* __restrict kw, float d, float zl, double* __restrict x,
                   double* __restrict e, int* __restrict shallow, float* __restrict FC, float* __restrict FS) {
  std::size_t ns = 0;
  for (std::size_t k = 0; k < nf; ++k) {
    const float kj = kw[k];
    const bool deep = d * kj > 6.28f;
    x[k] = deep ? static_cast<double>(kj * zl) : static_cast<double>(kj * (zl + d));
    if (!deep && kj > 0.0f) shallow[ns++] = static_cast<int>(k);
  }
  for (std::size_t s = 0; s < ns; ++s) x[nf + s] = kw[shallow[s]] * d;
  exp_array(static_cast<int>(nf + ns), x, e);
  for (std::size_t k = 0; k < nf; ++k) {
    const float kj = kw[k];
    FC[k] = FS[k] = d * kj > 6.28f ? static_cast<float>(e[k]) : 0.0f;
  }
  for (std::size_t s = 0; s < ns; ++s) {
    const std::size_t k = static_cast<std::size_t>(shallow[s]);
    const double b = e[nf + s], c = e[k];
    const float sh = static_cast<float>(0.5 * (b - 1.0 / b));
    FC[k] = static_cast<float>(0.5 * (c + 1.0 / c)) / sh;
    FS[k] = static_cast<float>(0.5 * (c - 1.0 / c)) / sh;
  }
}

// a := (first ? 0 : a) + c r over nt steps (c 1 multiplies exactly).
__attribute__((noinline)) void add_series(std::size_t nt, bool first, float c, const float* __restrict r, float* __restrict a) {
  if (first) {
    for (std::size_t n = 0; n < nt; ++n) a[n] = 0.0f + r[n] * c;
  } else {
    for (std::size_t n = 0; n < nt; ++n) a[n] = a[n] + r[n] * c;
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
  Work& w = gWork;
  const LendFftArrays lend;
  FftSeriesArrays& fft = gFftSeriesArrays;
  if (!at_least(w.psi, static_cast<long long>(nf) * ND) || !at_least(w.cpsi, static_cast<long long>(nf) * ND) ||
      !at_least(w.spsi, static_cast<long long>(nf) * ND) || !at_least(w.cq, NF) || !at_least(w.sq, NF) ||
      !at_least(w.X, 2LL * NF) || !at_least(w.E, 2LL * NF) || !at_least(w.shallow, NF) || !at_least(w.value, NF) || !at_least(w.FC, NF) ||
      !at_least(w.FS, NF) || !at_least(fft.FFTHC, static_cast<long long>(rows)) ||
      !at_least(fft.FFTOUT, static_cast<long long>(rows)) ||
      (wheeler && (!at_least(w.ZS, static_cast<long long>(rows)) ||
                   !at_least(w.KIN3, 18LL * static_cast<long long>(rows))))) {
    allocation_error();
    IERR = -1;
    return;
  }
  const int NT = wheeler ? N + 1 : std::clamp(sea.NLSTEP, 0, N + 1);
  const int NE = std::clamp(sea.NCOMP, 0, NF), NK = std::clamp(sea.NCRED, 0, NF);
  auto column = [&](int c) { return series + static_cast<std::size_t>(c - 1) * rows; };

  // Phase of every component at the point, per direction.
  float cd[5], sd[5];
  for (int d = 1; d <= ND; ++d) {
    cd[d - 1] = std::cos(directionAngles[d - 1]);
    sd[d - 1] = std::sin(directionAngles[d - 1]);
    const float xd = cd[d - 1] * x + sd[d - 1] * y;
    const std::size_t at = static_cast<std::size_t>(d - 1) * nf;
    for (int j = 1; j <= NF; ++j) {
      const std::size_t k = static_cast<std::size_t>(j - 1);
      w.psi[at + k] = comp.COMPWK[k] * xd + comp.COMPPH[k + static_cast<std::size_t>(d - 1) * comp.NORAN];
    }
  }
  for (int d = 1; d <= ND; ++d) {
    const std::size_t at = static_cast<std::size_t>(d - 1) * nf;
    sincos_array(NF, w.psi.data() + at, w.cpsi.data() + at, w.spsi.data() + at);
  }
  // The phase of a quantity is psi less its shift, a number of quarter turns:
  // its cosines and sines are those of psi exchanged and negated.
  auto transform = [&](int d, int quarters) {
    const std::size_t at = static_cast<std::size_t>(d - 1) * nf;
    const float* __restrict c = w.cpsi.data() + at;
    const float* __restrict s = w.spsi.data() + at;
    float* __restrict cq = w.cq.data();
    float* __restrict sq = w.sq.data();
    if (quarters == 1) {
      for (std::size_t k = 0; k < nf; ++k) cq[k] = s[k], sq[k] = -c[k];
      c = cq, s = sq;
    } else if (quarters == 2) {
      for (std::size_t k = 0; k < nf; ++k) cq[k] = -c[k], sq[k] = -s[k];
      c = cq, s = sq;
    }
    int status = 0;
    fft_series_of(log2Steps, N, frequencyStep, NF, w.value.data(), c, s, status);
    return status;
  };
  auto sd_of = [&](int j, int d) {
    return comp.COMPSD[static_cast<std::size_t>(j - 1) + static_cast<std::size_t>(d - 1) * comp.NORAN];
  };

  // Surface elevation.
  float* eta = column(1);
  for (int d = 1; d <= ND; ++d) {
    for (int j = 1; j <= NF; ++j) w.value[static_cast<std::size_t>(j - 1)] = j <= NE ? sd_of(j, d) : 0.0f;
    if (transform(d, 0) < 0) {
      error_return("THE INVERSE FFT OF THE SEA STATE IS NOT SET UP");
      IERR = -1;
      return;
    }
    const float* __restrict r = fft.FFTOUT.data();
    if (d == 1) {
      std::copy_n(r, rows, eta);
    } else {
      for (std::size_t n = 0; n < static_cast<std::size_t>(NT); ++n) eta[n] = eta[n] + r[n];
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
    struct Quantity {
      bool horizontal;
      int power;
      int quarters;  // phase shift in quarter turns
      int first;
    };
    const Quantity quantities[4] = {{true, 1, 0, 2}, {false, 1, 1, 4}, {true, 2, 1, 5}, {false, 2, 2, 7}};
    const std::size_t nt = static_cast<std::size_t>(NT);
    for (int level = 0; level < levelCount; ++level) {
      const float zl = levels[level] > 0.000001f ? 0.0f : levels[level];
      depth_factors(nf, comp.COMPWK.data(), DEPTH, zl, w.X.data(), w.E.data(), w.shallow.data(), w.FC.data(),
                    w.FS.data());
      for (const Quantity& q : quantities) {
        for (int d = 1; d <= ND; ++d) {
          component_values(static_cast<std::size_t>(NK), nf, q.power, !seaInput, comp.COMPOM.data(),
                           q.horizontal ? w.FC.data() : w.FS.data(),
                           comp.COMPSD.data() + static_cast<std::size_t>(d - 1) * comp.NORAN, w.value.data());
          if (mcf && q.power == 2 && q.horizontal) {
            float* v = w.value.data();
            for (int k = 0; k < NK; ++k) v[k] *= m.macCamyFuchsFactors[static_cast<std::size_t>(k)] / F;
          }
          if (transform(d, q.quarters) < 0) {
            error_return("THE INVERSE FFT OF THE SEA STATE IS NOT SET UP");
            IERR = -1;
            return;
          }
          const float* r = fft.FFTOUT.data();
          if (q.horizontal) {
            add_series(nt, d == 1, cd[d - 1], r, column(q.first));
            add_series(nt, d == 1, sd[d - 1], r, column(q.first + 1));
          } else {
            add_series(nt, d == 1, 1.0f, r, column(q.first));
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
          const int i = static_cast<int>(2.0f * f);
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
