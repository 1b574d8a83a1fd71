// Series of a point of the constrained wave (ConstrainedWaveKinematics with
// kinematics, one direction, no stretching: five transforms) for N = 2**14,
// against five bare fftwf_execute calls of a complex-to-real plan of the
// same length in the same run ("ratio_to_5_fftw"), and against five bare
// FFTSER calls of the same sea ("ratio_to_5_fftser"), which shows the share
// of the series routine's own work. Each ratio is the median of seven
// pairs of runs back to back in thread CPU time, so that other work on a
// shared machine enters neither side alone.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <vector>

#include "bench_timing.h"
#include "constrained/constrained_services.h"
#include "irregular_sea/fft_series.h"
#include "irregular_sea/linear_superposition.h"
#include "irregular_sea/sea_services.h"
#include "platform/block.h"
#include "spectra/sea_input.h"
#include "waves/linear_dispersion.h"
#include "waves/wave_services.h"

namespace {

using benchtiming::paired_seconds_per_pass;

// Five bare fftwf_execute calls of a complex-to-real plan of length n.
class BareTransforms {
 public:
  explicit BareTransforms(int n)
      : in_(fftwf_alloc_complex(static_cast<size_t>(n / 2 + 1))), out_(fftwf_alloc_real(static_cast<size_t>(n))) {
    plan_ = fftwf_plan_dft_c2r_1d(n, in_, out_, FFTW_MEASURE);
    for (int k = 0; k <= n / 2; ++k) in_[k][0] = 1.0f / (1.0f + k), in_[k][1] = 0.5f / (1.0f + k);
  }
  ~BareTransforms() {
    fftwf_destroy_plan(plan_);
    fftwf_free(in_);
    fftwf_free(out_);
  }
  BareTransforms(const BareTransforms&) = delete;
  BareTransforms& operator=(const BareTransforms&) = delete;
  float operator()() {
    for (int r = 0; r < 5; ++r) {
      fftwf_execute(plan_);
      benchmark::DoNotOptimize(out_[0]);
    }
    return out_[0];
  }

 private:
  fftwf_complex* in_;
  float* out_;
  fftwf_plan plan_;
};

// A generated sea of n/2 + 1 components in 50 m of water, cut-off 1 s.
void set_up_sea(int m) {
  const int n = 1 << m, nf = n / 2 + 1;
  reset_sea_input();
  reset_block(gLinearSuperpositionComponents);
  SEIPLN(n);
  DEPTH = 50.0f;
  LinearSuperpositionComponents& c = gLinearSuperpositionComponents;
  c.NORAN = nf;
  c.NELDIR = 1;
  c.COMPOM.resize(nf);
  c.COMPWK.resize(nf);
  c.COMPSD.resize(nf);
  c.COMPPH.resize(nf);
  const float dw = 6.2831855f / static_cast<float>(n / 2);
  for (int j = 1; j <= nf; ++j) {
    c.om(j) = static_cast<float>(j - 1) * dw;
    int count = 0;
    WK503(c.om(j), c.wk(j), 9.81f, DEPTH, 1.0e-5f, count);
    const float w = c.om(j) - 0.8f;
    c.sd(j, 1) = std::exp(-8.0f * w * w);
    c.ph(j, 1) = std::fmod(0.37f * static_cast<float>(j), 6.2831855f);
  }
  gSeaInputModule.NCOMP = gSeaInputModule.NCRED = nf;
  gSeaInputModule.NLSTEP = n + 1;
  reset_block(gConstrainedWaveModule);
  gConstrainedWaveModule.kinematicsWanted = true;
}

void BM_PointSeries(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0)), n = 1 << m, nf = n / 2 + 1;
  set_up_sea(m);
  std::vector<float> series(7 * (static_cast<size_t>(n) + 1));
  const float angle = 0.0f, dw = 6.2831855f / static_cast<float>(n / 2);
  auto call = [&] {
    int ierr = 0;
    ConstrainedWaveKinematics(10.0f, 5.0f, -8.0f, 1, &angle, nf, m, n, dw, series.data(), ierr);
    benchmark::DoNotOptimize(series[0]);
  };
  for (auto _ : state) call();
  state.SetItemsProcessed(state.iterations() * n);
  const auto own = [&] {
    call();
    return series[0];
  };
  BareTransforms bare(n);
  state.counters["ratio_to_5_fftw"] = paired_seconds_per_pass(own, [&] { return bare(); }).ratio;
  std::vector<float> phases(static_cast<size_t>(nf));
  const auto fftser = [&] {
    // The series routine hands FFTSER's arrays back empty after each call:
    // they are set up again after its runs (once per run of passes).
    if (gFftSeriesArrays.FFTHC.size() <= static_cast<size_t>(n)) {
      gFftSeriesArrays.FFTHC.assign(static_cast<size_t>(n) + 1, 0.0f);
      gFftSeriesArrays.FFTOUT.assign(static_cast<size_t>(n) + 1, 0.0f);
    }
    for (int r = 0; r < 5; ++r) {
      std::copy(gLinearSuperpositionComponents.COMPPH.begin(), gLinearSuperpositionComponents.COMPPH.end(),
                phases.begin());
      int status = 0;
      FFTSER(m, n, dw, nf, gLinearSuperpositionComponents.COMPSD.data(), phases.data(), status);
      benchmark::DoNotOptimize(gFftSeriesArrays.FFTOUT[0]);
    }
    return gFftSeriesArrays.FFTOUT[0];
  };
  state.counters["ratio_to_5_fftser"] = paired_seconds_per_pass(own, fftser).ratio;
  reset_sea_input();
  reset_block(gLinearSuperpositionComponents);
}
BENCHMARK(BM_PointSeries)->Arg(14)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
