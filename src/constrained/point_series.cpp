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
#include "waves/wave_services.h"

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;

void allocation_error() { ListingWrite(1, "(5X,' Array allocation error, stat=',I8)", 41); }

void error_return(const char* why) {
  ListingWrite(3, "(/,A,/,A,I5)", " *** ERROR RETURN FROM ConstrainedWaveKinematics", "     ERROR FLAG = ", -1);
  ListingWrite(1, "(A,A)", "     ", why);
}

// Work arrays of one call; FFTSER's coefficient and series arrays are
// released with them.
struct Work {
  std::vector<float> psi, phase, value, FC, FS, ZS, KIN3;
  ~Work() {
    std::vector<float>().swap(gFftSeriesArrays.FFTHC);
    std::vector<float>().swap(gFftSeriesArrays.FFTOUT);
  }
};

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
  Work w;
  FftSeriesArrays& fft = gFftSeriesArrays;
  if (!try_allocate(w.psi, static_cast<long long>(nf) * ND) || !try_allocate(w.phase, NF) ||
      !try_allocate(w.value, NF) || !try_allocate(w.FC, NF) || !try_allocate(w.FS, NF) ||
      !try_allocate(fft.FFTHC, static_cast<long long>(rows)) || !try_allocate(fft.FFTOUT, static_cast<long long>(rows)) ||
      (wheeler && (!try_allocate(w.ZS, static_cast<long long>(rows)) ||
                   !try_allocate(w.KIN3, 18LL * static_cast<long long>(rows))))) {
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
  auto transform = [&](int d, float shift) {
    const std::size_t at = static_cast<std::size_t>(d - 1) * nf;
    for (std::size_t k = 0; k < nf; ++k) w.phase[k] = w.psi[at + k] - shift;
    int status = 0;
    FFTSER(log2Steps, N, frequencyStep, NF, w.value.data(), w.phase.data(), status);
    return status;
  };
  auto sd_of = [&](int j, int d) {
    return comp.COMPSD[static_cast<std::size_t>(j - 1) + static_cast<std::size_t>(d - 1) * comp.NORAN];
  };

  // Surface elevation.
  float* eta = column(1);
  for (int d = 1; d <= ND; ++d) {
    for (int j = 1; j <= NF; ++j) w.value[static_cast<std::size_t>(j - 1)] = j <= NE ? sd_of(j, d) : 0.0f;
    if (transform(d, 0.0f) < 0) {
      error_return("THE INVERSE FFT OF THE SEA STATE IS NOT SET UP");
      IERR = -1;
      return;
    }
    const std::size_t count = d == 1 ? rows : static_cast<std::size_t>(NT);
    for (std::size_t n = 0; n < count; ++n) eta[n] = d == 1 ? fft.FFTOUT[n] : eta[n] + fft.FFTOUT[n];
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
      float shift;
      int first;
    };
    const Quantity quantities[4] = {{true, 1, 0.0f, 2}, {false, 1, kHalfPi, 4}, {true, 2, kHalfPi, 5},
                                    {false, 2, kPi, 7}};
    const std::size_t nt = static_cast<std::size_t>(NT);
    for (int level = 0; level < levelCount; ++level) {
      const float zl = levels[level] > 0.000001f ? 0.0f : levels[level];
      for (std::size_t k = 0; k < nf; ++k) {
        const float kj = comp.COMPWK[k];
        if (DEPTH * kj > 6.28f) {
          w.FC[k] = w.FS[k] = std::exp(kj * zl);
        } else if (kj > 0.0f) {
          const float sh = std::sinh(kj * DEPTH);
          w.FC[k] = std::cosh(kj * (zl + DEPTH)) / sh;
          w.FS[k] = std::sinh(kj * (zl + DEPTH)) / sh;
        } else {
          // A steady level moves no water: no factor of 0/0.
          w.FC[k] = w.FS[k] = 0.0f;
        }
      }
      for (const Quantity& q : quantities) {
        for (int d = 1; d <= ND; ++d) {
          for (int j = 1; j <= NF; ++j) {
            const std::size_t k = static_cast<std::size_t>(j - 1);
            const float om = comp.COMPOM[k];
            const float T = (q.power == 1 ? om : om * om) * (q.horizontal ? w.FC[k] : w.FS[k]);
            w.value[k] = j <= NK ? (seaInput ? T : T * T) * sd_of(j, d) : 0.0f;
            if (mcf && q.power == 2 && q.horizontal) w.value[k] *= m.macCamyFuchsFactors[k] / F;
          }
          if (transform(d, q.shift) < 0) {
            error_return("THE INVERSE FFT OF THE SEA STATE IS NOT SET UP");
            IERR = -1;
            return;
          }
          const float* r = fft.FFTOUT.data();
          if (q.horizontal) {
            float *a = column(q.first), *b = column(q.first + 1);
            for (std::size_t n = 0; n < nt; ++n) {
              a[n] = (d == 1 ? 0.0f : a[n]) + r[n] * cd[d - 1];
              b[n] = (d == 1 ? 0.0f : b[n]) + r[n] * sd[d - 1];
            }
          } else {
            float* a = column(q.first);
            for (std::size_t n = 0; n < nt; ++n) a[n] = (d == 1 ? 0.0f : a[n]) + r[n];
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
