// Series of wave components (FFTSER) by the planned FFTW3 transform and by
// the own transform, for N = 2**13 .. 2**18, against a bare fftwf_execute of
// a complex-to-real plan of the same length in the same run
// ("ratio_to_fftw"); the time of a measured plan; and the sea-input reader
// SEIRD1 (file reading and analysis) for L = 2**14 .. 2**17 against an FFTW3
// real-to-complex transform of the same record ("ratio_to_r2c").
#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "frame/page.h"
#include "irregular_sea/fft_series.h"
#include "irregular_sea/sea_services.h"
#include "platform/record_io.h"
#include "spectra/sea_input.h"

namespace {

using benchtiming::seconds_per_call;

// Seconds of one bare complex-to-real transform of length n.
double bare_c2r(int n) {
  fftwf_complex* in = fftwf_alloc_complex(static_cast<size_t>(n / 2 + 1));
  float* out = fftwf_alloc_real(static_cast<size_t>(n));
  fftwf_plan p = fftwf_plan_dft_c2r_1d(n, in, out, FFTW_MEASURE);
  for (int k = 0; k <= n / 2; ++k) in[k][0] = 1.0f / (1.0f + k), in[k][1] = 0.5f / (1.0f + k);
  const double s = seconds_per_call([&] {
    fftwf_execute(p);
    benchmark::DoNotOptimize(out[0]);
  });
  fftwf_destroy_plan(p);
  fftwf_free(in);
  fftwf_free(out);
  return s;
}

struct SeriesSetup {
  int m, n, nf;
  std::vector<float> values, phases, phi;
  SeriesSetup(int m_, bool own) : m(m_), n(1 << m_), nf(n / 2 + 1), values(nf), phases(nf), phi(nf) {
    reset_sea_input();
    gSeaInputModule.IOWNFT = own ? 1 : 0;
    if (!own) SEIPLN(n);
    gFftSeriesArrays.FFTHC.assign(static_cast<size_t>(n) + 1, 0.0f);
    gFftSeriesArrays.FFTOUT.assign(static_cast<size_t>(n) + 1, 0.0f);
    for (int k = 0; k < nf; ++k) values[k] = 1.0f / (1.0f + 0.01f * k), phases[k] = 0.37f * k;
  }
  void run() {
    phi = phases;
    int status = 0;
    FFTSER(m, n, 0.01f, nf, values.data(), phi.data(), status);
    benchmark::DoNotOptimize(gFftSeriesArrays.FFTOUT[0]);
  }
};

void BM_FftserLibrary(benchmark::State& state) {
  SeriesSetup s(static_cast<int>(state.range(0)), false);
  for (auto _ : state) s.run();
  state.SetItemsProcessed(state.iterations() * s.n);
  state.counters["ratio_to_fftw"] = seconds_per_call([&] { s.run(); }) / bare_c2r(s.n);
  reset_sea_input();
}
BENCHMARK(BM_FftserLibrary)->DenseRange(13, 18);

void BM_FftserOwn(benchmark::State& state) {
  SeriesSetup s(static_cast<int>(state.range(0)), true);
  for (auto _ : state) s.run();
  state.SetItemsProcessed(state.iterations() * s.n);
  state.counters["ratio_to_fftw"] = seconds_per_call([&] { s.run(); }) / bare_c2r(s.n);
  reset_sea_input();
}
BENCHMARK(BM_FftserOwn)->DenseRange(13, 18);

// The measured plan made once per run (without the wisdom of earlier plans).
void BM_MeasurePlan(benchmark::State& state) {
  const int n = 1 << state.range(0);
  for (auto _ : state) {
    reset_sea_input();
    fftwf_forget_wisdom();
    SEIPLN(n);
  }
  reset_sea_input();
}
BENCHMARK(BM_MeasurePlan)->DenseRange(13, 18, 5)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Seird1(benchmark::State& state) {
  const int L = 1 << state.range(0);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("bench_seird1_" + std::to_string(getpid()) + ".dat");
  std::vector<float> eta(L);
  {
    std::ofstream out(file);
    char line[64];
    for (int i = 0; i < L; ++i) {
      eta[i] = std::sin(0.013f * i) + 0.3f * std::cos(0.41f * i);
      std::snprintf(line, sizeof line, "%.3f %.6f\n", 0.25 * i, eta[i]);
      out << line;
    }
  }
  rio::OpenSpec quiet;
  quiet.file = "/dev/null";
  rio::open(908, quiet);
  gPrintControlBlock.listingUnit = 908;
  auto read = [&] {
    reset_sea_input();
    gSeaInputModule.IOWNFT = 1;  // the plan of the simulation is timed above
    gSeaInputModule.seainValues[0] = 1;
    gSeaInputModule.seainValues[2] = static_cast<float>(L);  // no counting pass
    int status = 0;
    sea_input_open(file.string(), status);
    benchmark::DoNotOptimize(gSeaInputModule.AMPSI.data());
  };
  for (auto _ : state) read();
  state.SetItemsProcessed(state.iterations() * L);
  float* in = fftwf_alloc_real(static_cast<size_t>(L));
  fftwf_complex* out = fftwf_alloc_complex(static_cast<size_t>(L / 2 + 1));
  fftwf_plan p = fftwf_plan_dft_r2c_1d(L, in, out, FFTW_ESTIMATE);
  std::copy(eta.begin(), eta.end(), in);
  const double r2c = seconds_per_call([&] {
    fftwf_execute(p);
    benchmark::DoNotOptimize(out[0][0]);
  });
  state.counters["ratio_to_r2c"] = seconds_per_call(read) / r2c;
  fftwf_destroy_plan(p);
  fftwf_free(in);
  fftwf_free(out);
  rio::close(908);
  reset_sea_input();
  std::filesystem::remove(file);
}
BENCHMARK(BM_Seird1)->DenseRange(14, 17)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
