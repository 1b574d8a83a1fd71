// Timing shared by the benchmarks that report a ratio to a reference run.
#pragma once

#include <chrono>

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

}  // namespace benchtiming
