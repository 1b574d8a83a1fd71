// Formatted writes of the load-file record "(A8,1P,4E16.8)" against
// snprintf of the same text. The ratio of the two is printed at the end and
// reported as the counter "ratio_to_snprintf" of the format benchmark.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/record_io.h"

namespace {

constexpr int kValues = 4096;

std::vector<float> values() {
  std::vector<float> v(kValues);
  float x = 0.37f;
  for (int i = 0; i < kValues; ++i) {
    x = x * 3.7f + 0.11f;
    if (x > 1e6f) x *= 1e-9f;
    v[static_cast<size_t>(i)] = (i % 3 == 0 ? -x : x);
  }
  return v;
}

const std::vector<float>& data() {
  static const std::vector<float> v = values();
  return v;
}

// One record through the format engine.
void format_record(const float* v, std::vector<std::string>& recs) {
  const rio::Item items[] = {"NAME    ", rio::arr(v, 4)};
  rio::format_records("(A8,1P,4E16.8)", items, recs);
}

// The same text with snprintf ("%16.8E" matches 1PE16.8 for exponents up to 99).
void snprintf_record(const float* v, std::string& out) {
  char buf[128];
  const int n = std::snprintf(buf, sizeof buf, "%-8s%16.8E%16.8E%16.8E%16.8E", "NAME", v[0], v[1],
                              v[2], v[3]);
  out.assign(buf, static_cast<size_t>(n));
}

double time_per_record(bool engine) {
  const auto& v = data();
  std::vector<std::string> recs;
  std::string out;
  const int reps = 20000;
  const auto t0 = std::chrono::steady_clock::now();
  for (int r = 0; r < reps; ++r) {
    const float* p = v.data() + (r * 4) % kValues;
    if (engine) format_record(p, recs);
    else snprintf_record(p, out);
    benchmark::DoNotOptimize(recs);
    benchmark::DoNotOptimize(out);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps;
}

void BM_FormatEngine(benchmark::State& state) {
  const auto& v = data();
  std::vector<std::string> recs;
  int i = 0;
  for (auto _ : state) {
    format_record(v.data() + i, recs);
    benchmark::DoNotOptimize(recs);
    i = (i + 4) % kValues;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["ratio_to_snprintf"] = time_per_record(true) / time_per_record(false);
}
BENCHMARK(BM_FormatEngine);

void BM_Snprintf(benchmark::State& state) {
  const auto& v = data();
  std::string out;
  int i = 0;
  for (auto _ : state) {
    snprintf_record(v.data() + i, out);
    benchmark::DoNotOptimize(out);
    i = (i + 4) % kValues;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Snprintf);

}  // namespace

int main(int argc, char** argv) {
  // The two forms must give the same text for these values.
  std::vector<std::string> recs;
  std::string out;
  format_record(data().data(), recs);
  snprintf_record(data().data(), out);
  if (recs.size() != 1 || recs[0] != out) {
    std::fprintf(stderr, "records differ:\n[%s]\n[%s]\n", recs.empty() ? "" : recs[0].c_str(), out.c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double e = time_per_record(true), s = time_per_record(false);
  std::printf("format engine %.0f ns/record, snprintf %.0f ns/record, ratio %.2f\n", e * 1e9,
              s * 1e9, e / s);
  return 0;
}
