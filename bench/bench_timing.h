// Timing shared by the benchmarks that report a ratio to a reference run.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

namespace benchtiming {

// Seconds per call of f, over enough calls for about 0.2 s.
template <class F>
double seconds_per_call(F f) {
  int reps = 1;
  for (;;) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < reps; ++r) f();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (s > 0.2 || reps > (1 << 20)) return s / reps;
    reps *= 2;
  }
}

// CPU time of the calling thread (s).
inline double thread_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// Thread CPU seconds per call of f: the best of `runs` runs of at least
// minSeconds each, so that other work on a shared machine does not enter
// the ratio.
template <class F>
double cpu_seconds_per_pass(F f, int runs = 5, double minSeconds = 0.05) {
  double best = 1e30;
  for (int run = 0; run < runs; ++run) {
    const double t0 = thread_seconds();
    int reps = 0;
    double elapsed = 0.0;
    do {
      benchmark::DoNotOptimize(f());
      ++reps;
      elapsed = thread_seconds() - t0;
    } while (elapsed < minSeconds);
    best = std::min(best, elapsed / reps);
  }
  return best;
}

// Thread CPU seconds per call of a and of b, timed as `pairs` pairs of runs
// back to back: the median of the pairs' ratios a / b, and the best time of
// each side. The load of a shared machine changes the speed of a core for
// seconds at a time; within a pair both sides see the same.
struct PairedTimes {
  double ratio = 0.0, a = 0.0, b = 0.0;
};

template <class A, class B>
PairedTimes paired_seconds_per_pass(A a, B b, int pairs = 7, double minSeconds = 0.03) {
  std::vector<double> ratios;
  PairedTimes t{0.0, 1e30, 1e30};
  for (int i = 0; i < pairs; ++i) {
    const double sa = cpu_seconds_per_pass(a, 1, minSeconds);
    const double sb = cpu_seconds_per_pass(b, 1, minSeconds);
    ratios.push_back(sa / sb);
    t.a = std::min(t.a, sa);
    t.b = std::min(t.b, sb);
  }
  std::nth_element(ratios.begin(), ratios.begin() + pairs / 2, ratios.end());
  t.ratio = ratios[static_cast<std::size_t>(pairs / 2)];
  return t;
}

}  // namespace benchtiming
