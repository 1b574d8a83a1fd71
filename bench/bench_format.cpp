// Formatted record I/O against the C library and gfortran on the same
// values, in the same run:
//  - writes of the load-file record "(A8,1P,4E16.8)" against snprintf's
//    "%16.8E" of the same values ("ratio_to_snprintf", goal at most 0.4)
//    and against gfortran's formatted internal write of the same format
//    ("speedup_to_gfortran", goal at least 6; present where the benchmark
//    build has a Fortran compiler), with the heap allocations per record
//    ("allocations_per_record", goal 0);
//  - reads of the card "(8F10.0)" against strtod of the same eight fields
//    ("ratio_to_strtod", goal at most 1.0).
// The texts and values of the engine and the references are compared
// before timing: the run stops when they differ.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/record_io.h"
#include "bench_timing.h"

#ifdef HALDU_BENCH_FORTRAN
extern "C" void fortran_load_record(const char* name, const float* v, char* line);
#endif

// Heap allocations of the process, counted to show the engine's hot path
// allocates nothing.
namespace {
std::atomic<long> gAllocations{0};
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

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

// ------------------------------------------------------------ record writes
// One record through the format engine into a vector kept from record to
// record, as the unit write keeps it.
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

// Seconds per record of one form over the whole value table.
template <class F>
double per_record(F f) {
  return benchtiming::cpu_seconds_per_pass([&] {
           for (int i = 0; i < kValues; i += 4) f(data().data() + i);
           return 0;
         }) /
         (kValues / 4);
}

double engine_seconds() {
  static std::vector<std::string> recs;
  return per_record([](const float* p) {
    format_record(p, recs);
    benchmark::DoNotOptimize(recs.data());
  });
}

double snprintf_seconds() {
  static std::string out;
  return per_record([](const float* p) {
    snprintf_record(p, out);
    benchmark::DoNotOptimize(out.data());
  });
}

#ifdef HALDU_BENCH_FORTRAN
double fortran_seconds() {
  static char line[72];
  return per_record([](const float* p) {
    fortran_load_record("NAME    ", p, line);
    benchmark::DoNotOptimize(line);
  });
}
#endif

void BM_FormatEngine(benchmark::State& state) {
  const auto& v = data();
  std::vector<std::string> recs;
  int i = 0;
  format_record(v.data(), recs);
  const long before = gAllocations.load();
  for (auto _ : state) {
    format_record(v.data() + i, recs);
    benchmark::DoNotOptimize(recs.data());
    i = (i + 4) % kValues;
  }
  const long allocations = gAllocations.load() - before;
  state.SetItemsProcessed(state.iterations());
  state.counters["allocations_per_record"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  const double e = engine_seconds();
  state.counters["ratio_to_snprintf"] = e / snprintf_seconds();
#ifdef HALDU_BENCH_FORTRAN
  state.counters["speedup_to_gfortran"] = fortran_seconds() / e;
#endif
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

#ifdef HALDU_BENCH_FORTRAN
void BM_GfortranWrite(benchmark::State& state) {
  const auto& v = data();
  char line[72];
  int i = 0;
  for (auto _ : state) {
    fortran_load_record("NAME    ", v.data() + i, line);
    benchmark::DoNotOptimize(line);
    i = (i + 4) % kValues;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GfortranWrite);
#endif

// ------------------------------------------------------------ card reads
constexpr int kCards = 512;

// Cards of eight 10-column fields as decks hold them: coordinates, sizes
// and coefficients with 0 to 4 decimals, some integral, some negative.
std::vector<std::string> cards() {
  std::vector<std::string> c;
  unsigned r = 12345;
  for (int i = 0; i < kCards; ++i) {
    std::string card;
    for (int k = 0; k < 8; ++k) {
      r = r * 1103515245u + 12345u;
      const int decimals = static_cast<int>((r >> 8) % 5);
      const double x = (static_cast<double>((r >> 12) % 200000) - 60000.0) / 100.0;
      char f[16];
      std::snprintf(f, sizeof f, "%10.*f", decimals, x);
      card += f;
    }
    c.push_back(card);
  }
  return c;
}

const std::vector<std::string>& card_data() {
  static const std::vector<std::string> c = cards();
  return c;
}

void engine_card(const std::string& card, float* v) {
  const rio::Item items[] = {rio::arr(v, 8)};
  rio::read_internal(card, "(8F10.0)", items, rio::ReadMode::Card);
}

// strtod of each field, cut out of the card as a C string.
void strtod_card(const std::string& card, float* v) {
  char f[11];
  for (int k = 0; k < 8; ++k) {
    std::memcpy(f, card.data() + 10 * k, 10);
    f[10] = '\0';
    v[k] = static_cast<float>(std::strtod(f, nullptr));
  }
}

template <class F>
double per_card(F f) {
  static float v[8];
  return benchtiming::cpu_seconds_per_pass([&] {
           for (const std::string& c : card_data()) {
             f(c, v);
             benchmark::DoNotOptimize(v);
           }
           return 0;
         }) /
         kCards;
}

void BM_CardReadEngine(benchmark::State& state) {
  float v[8];
  int i = 0;
  for (auto _ : state) {
    engine_card(card_data()[static_cast<size_t>(i)], v);
    benchmark::DoNotOptimize(v);
    i = (i + 1) % kCards;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["ratio_to_strtod"] = per_card(engine_card) / per_card(strtod_card);
}
BENCHMARK(BM_CardReadEngine);

void BM_CardReadStrtod(benchmark::State& state) {
  float v[8];
  int i = 0;
  for (auto _ : state) {
    strtod_card(card_data()[static_cast<size_t>(i)], v);
    benchmark::DoNotOptimize(v);
    i = (i + 1) % kCards;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CardReadStrtod);

// The engine's texts and values against the references'.
bool same_results() {
  std::vector<std::string> recs;
  std::string out;
  for (int i = 0; i < kValues; i += 4) {
    const float* p = data().data() + i;
    format_record(p, recs);
    snprintf_record(p, out);
    if (recs.size() != 1 || recs[0] != out) {
      std::fprintf(stderr, "records differ:\n[%s]\n[%s]\n", recs.empty() ? "" : recs[0].c_str(), out.c_str());
      return false;
    }
#ifdef HALDU_BENCH_FORTRAN
    char line[72];
    fortran_load_record("NAME    ", p, line);
    if (recs[0] != std::string(line, 72)) {
      std::fprintf(stderr, "records differ:\n[%s]\n[%.72s]\n", recs[0].c_str(), line);
      return false;
    }
#endif
  }
  for (const std::string& c : card_data()) {
    float a[8], b[8];
    engine_card(c, a);
    strtod_card(c, b);
    if (std::memcmp(a, b, sizeof a) != 0) {
      std::fprintf(stderr, "card values differ: [%s]\n", c.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!same_results()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double e = engine_seconds(), s = snprintf_seconds();
  std::printf("format engine %.0f ns/record, snprintf %.0f ns/record, ratio %.2f\n", e * 1e9, s * 1e9, e / s);
#ifdef HALDU_BENCH_FORTRAN
  const double g = fortran_seconds();
  std::printf("gfortran %.0f ns/record, engine %.2f times faster\n", g * 1e9, g / e);
#endif
  const double ce = per_card(engine_card), cs = per_card(strtod_card);
  std::printf("card read %.0f ns/card, strtod %.0f ns/card, ratio %.2f\n", ce * 1e9, cs * 1e9, ce / cs);
  return 0;
}
