// Spectra of the frequency domain: WAVESP on 120 frequencies with and
// without a hit of its JONSWAP moment cache, and EQINIT (120 frequencies at
// 101 levels), each against a plain loop of as many single-precision exp
// evaluations as the routine makes, timed in the same run. The ratios are
// reported as the counter "ratio_to_exp_loop" (a baseline, no target).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "frame/page.h"
#include "irregular_sea/frequency_domain.h"
#include "irregular_sea/spectra.h"

namespace {

constexpr int kFrequencies = 120;

std::vector<float> frequencies() {
  std::vector<float> w(kFrequencies);
  for (int i = 0; i < kFrequencies; ++i) w[static_cast<size_t>(i)] = 0.2f + 0.02f * static_cast<float>(i);
  return w;
}

// Seconds per loop of n single-precision exp evaluations.
double exp_loop_seconds(int n) {
  std::vector<float> x(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) x[static_cast<size_t>(i)] = -0.001f * static_cast<float>(i % 5000);
  const int reps = std::max(1, 4000000 / n);
  float sum = 0.0f;
  const auto t0 = std::chrono::steady_clock::now();
  for (int r = 0; r < reps; ++r) {
    for (int i = 0; i < n; ++i) sum += std::exp(x[static_cast<size_t>(i)] + 1e-7f * static_cast<float>(r));
    benchmark::DoNotOptimize(sum);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps;
}

template <class F>
double seconds_per_call(F f) {
  const int reps = 200;
  const auto t0 = std::chrono::steady_clock::now();
  for (int r = 0; r < reps; ++r) f(r);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps;
}

void wavesp(const std::vector<float>& w, std::vector<float>& s, float sigmaB) {
  float hs = 6.0f, tz = 8.0f, alpha = 0.0f, wp = 0.0f;
  int ierr = 0;
  WAVESP(2, kFrequencies, w.data(), s.data(), hs, tz, alpha, wp, 0.0f, 3.3f, 0.07f, sigmaB, 9.81f, ierr);
  benchmark::DoNotOptimize(s.data());
}

// Cache hit: the same shape every call; miss: sigma-b alternates.
void BM_WavespCacheHit(benchmark::State& state) {
  const auto w = frequencies();
  std::vector<float> s(kFrequencies);
  for (auto _ : state) wavesp(w, s, 0.09f);
  state.SetItemsProcessed(state.iterations() * kFrequencies);
  const double t = seconds_per_call([&](int) { wavesp(w, s, 0.09f); });
  state.counters["ratio_to_exp_loop"] = t / exp_loop_seconds(2 * kFrequencies);
}
BENCHMARK(BM_WavespCacheHit);

void BM_WavespCacheMiss(benchmark::State& state) {
  const auto w = frequencies();
  std::vector<float> s(kFrequencies);
  int i = 0;
  for (auto _ : state) wavesp(w, s, (++i % 2) ? 0.09f : 0.1f);
  state.SetItemsProcessed(state.iterations() * kFrequencies);
  const double t = seconds_per_call([&](int r) { wavesp(w, s, r % 2 ? 0.09f : 0.1f); });
  state.counters["ratio_to_exp_loop"] = t / exp_loop_seconds(2 * kFrequencies + 2 * 60);
}
BENCHMARK(BM_WavespCacheMiss);

void eqinit() {
  int ierr = 0;
  EQINIT(2, 6.0f, 8.0f, 3.3f, 0.07f, 0.09f, 9.81f, 150.0f, ierr);
  benchmark::DoNotOptimize(gVelocitySpectrumMoments.HPVMO.data());
}

// 101 levels x 120 frequencies: three hyperbolic functions each, besides the spectrum.
void BM_Eqinit(benchmark::State& state) {
  gPrintControlBlock.traceLevel = 0;
  for (auto _ : state) eqinit();
  state.SetItemsProcessed(state.iterations() * 101 * kFrequencies);
  const double t = seconds_per_call([](int) { eqinit(); });
  state.counters["ratio_to_exp_loop"] = t / exp_loop_seconds(3 * 101 * kFrequencies + 2 * kFrequencies);
}
BENCHMARK(BM_Eqinit);

}  // namespace

BENCHMARK_MAIN();
