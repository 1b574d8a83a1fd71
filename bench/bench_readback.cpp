// Read-back of the stored grid simulation: SURFEL swept along a member of 20
// points over 8192 time steps of a generated sea (2**13 steps, pentagon of
// radius 100 with a spacing of 20, 30 m of water). Reports ns per call
// (thread CPU time, the best of seven runs), the record words entering the
// two-step buffer per call (the read-back reads them from the storage a
// block of steps of a cell at a time), the ratio to a plain in-memory
// bilinear interpolation of the same corner values between the same two
// steps ("ratio_to_plain", the median of seven pairs of runs back to back)
// and the bytes that reached the disk per call. The generation of that sea
// through SEAS83 is timed as well.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <type_traits>
#include <unistd.h>
#include <cmath>
#include <vector>

#include "bench_timing.h"
#include "frame/page.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/grid_readback.h"
#include "irregular_sea/grid_simulation.h"
#include "irregular_sea/sea_services.h"
#include "waves/member_state.h"
#include "platform/block.h"
#include "storage/cio.h"
#include "storage/storage_services.h"
#include "waves/wave_services.h"

namespace {

constexpr int kPoints = 20;

// Bytes read from disk by the storage library, counted in its word layer.
double gDiskBytes = 0.0;
ssize_t countingRead(int fd, void* buf, size_t n, off_t offset) {
  const ssize_t r = ::pread(fd, buf, n, offset);
  if (r > 0) gDiskBytes += static_cast<double>(r);
  return r;
}
constexpr int kSteps = 8192;

bool generate() {
  reset_storage_state();
  gPrintControlBlock.listingUnit = 908;
  gPrintControlBlock.linesPerPage = 1000000;
  gSAFE.IW = 908;
  gSAFE.LENGT = 99991;
  gSAFE.IPSWCD = gSAFE.IPSWMD = gSAFE.IPSWAL = gSAFE.IPSWSA = -1;
  int ncda = 99, nsf = 0, nwr = 0;
  const int mnws[7] = {1, 1, 1, 1, 1, 1, 1}, mcdfu[2] = {8, 9}, mmdfu[7] = {10, 11, 12, 13, 14, 15, 16};
  OPEN00(ncda, 7, nsf, nwr, nullptr, mnws, mcdfu, mmdfu, nullptr);
  const float fields[][2] = {{3, 1}, {4, 1}, {7, 4711}, {8, 2}, {9, 4}, {10, 8}, {15, 13}, {16, 1}};
  for (const auto& f : fields) gWAVGEN.field(static_cast<int>(f[0])) = f[1];
  const double angles[5] = {200, 128, 56, -16, -88};
  for (int i = 0; i < 5; ++i) {
    gXYCORN.XY[2 * i] = static_cast<float>(100 * std::cos(angles[i] * 3.14159265358979 / 180));
    gXYCORN.XY[2 * i + 1] = static_cast<float>(100 * std::sin(angles[i] * 3.14159265358979 / 180));
  }
  gXYCORN.gridValue2 = 20.0f;
  DEPTH = 30.0f;
  int status = 0;
  SEAS83(status);
  if (status < 0) return false;
  read_stored_grid(5, status);
  GridTransformBlock& t = gGridTransformBlock;
  t.IFIL = 5;
  t.MPOINT = gStoredGridDescription.MPOINT;
  t.SWL = DEPTH;
  return status >= 0;
}

void BM_Surfel(benchmark::State& state) {
  if (!generate()) {
    state.SkipWithError("the grid simulation failed");
    return;
  }
  const GridTransformBlock& t = gGridTransformBlock;
  float points[kPoints][3];
  for (int i = 0; i < kPoints; ++i) {
    points[i][0] = -45.0f + 4.5f * i;
    points[i][1] = -30.0f + 3.0f * i;
    points[i][2] = 10.0f;
  }
  // The plain reference: per point its four corner series and weights in
  // memory, gathered once through the read-back itself.
  std::vector<float> corners(static_cast<size_t>(kPoints) * 4 * (kSteps + 1));
  float weights[kPoints][4];
  for (int s = 0; s <= kSteps; ++s) {
    for (int i = 0; i < kPoints; ++i) {
      gCurrentMemberState.TIME = s * t.DT;
      float eta = 0.0f;
      int status = 0;
      SURFEL(points[i], eta, status);
      const int slot = s == 0 ? 0 : 1;
      for (int k = 0; k < 4; ++k)
        corners[(static_cast<size_t>(i) * 4 + k) * (kSteps + 1) + s] = t.slot[slot][7 * (4 + k)];
      if (s == 0) {
        const SimulationGridBlock& g = gSimulationGridBlock;
        const float d = gStoredGridDescription.DLEX[g.level - 1];
        const float x = points[i][0], y = points[i][1];
        const float xi = (x - g.X[0]) / d, ze = (y - g.Y[0]) / d;
        weights[i][0] = (1 - xi) * (1 - ze);
        weights[i][1] = xi * (1 - ze);
        weights[i][2] = xi * ze;
        weights[i][3] = (1 - xi) * ze;
      }
    }
  }

  // SURFEL member sweep, step by step; with std::true_type it counts the
  // record words that enter the two-step buffer (outside the timed runs).
  double words = 0.0;
  auto surfel_pass = [&](auto counting) {
    for (int s = 0; s < kSteps; ++s) {
      gCurrentMemberState.TIME = (s + 0.5f) * t.DT;
      for (int i = 0; i < kPoints; ++i) {
        [[maybe_unused]] const int cell = gSimulationGridBlock.cell, n = t.N;
        float eta = 0.0f;
        int status = 0;
        SURFEL(points[i], eta, status);
        benchmark::DoNotOptimize(eta);
        if constexpr (decltype(counting)::value)
          words += gSimulationGridBlock.cell != cell ? 112.0 : (t.N != n ? (t.N == n + 1 ? 56.0 : 112.0) : 0.0);
      }
    }
    return 0;
  };
  // The plain loop over the same values.
  auto plain_pass = [&]() {
    for (int s = 0; s < kSteps; ++s) {
      const float frac = 0.5f;
      for (int i = 0; i < kPoints; ++i) {
        float e1 = 0.0f, e2 = 0.0f;
        for (int k = 0; k < 4; ++k) {
          const float* c = &corners[(static_cast<size_t>(i) * 4 + k) * (kSteps + 1)];
          e1 += weights[i][k] * c[s];
          e2 += weights[i][k] * c[s + 1];
        }
        float eta = 30.0f + e1 + frac * (e2 - e1);
        benchmark::DoNotOptimize(eta);
      }
    }
    return 0;
  };
  constexpr double kCallsPerPass = static_cast<double>(kSteps) * kPoints;
  double calls = 0.0;
  cio_backend().pread = countingRead;
  gDiskBytes = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(surfel_pass(std::true_type{}));
    calls += kCallsPerPass;
  }
  state.counters["words_read_per_call"] = words / calls;
  state.counters["disk_bytes_per_call"] = gDiskBytes / calls;
  // SURFEL's and the plain loop's runs in pairs back to back.
  const benchtiming::PairedTimes times =
      benchtiming::paired_seconds_per_pass([&] { return surfel_pass(std::false_type{}); }, plain_pass);
  state.counters["ns_per_call"] = 1e9 * times.a / kCallsPerPass;
  state.counters["plain_ns_per_call"] = 1e9 * times.b / kCallsPerPass;
  state.counters["ratio_to_plain"] = times.ratio;
  cio_reset_backend();
  reset_storage_state();
}

// The same sea generated through the wave-phase driver (generation,
// re-ordering, no save): point-steps of the stored simulation per second.
void BM_Seas83Generation(benchmark::State& state) {
  double seconds = 0.0, pointSteps = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!generate()) {
      state.SkipWithError("the grid simulation failed");
      return;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    SimulationHeader h;
    read_simulation_header(5, h);
    pointSteps += static_cast<double>(h(24)) * (h(3) + 1);
    reset_storage_state();
  }
  state.counters["point_steps_per_s"] = pointSteps / seconds;
}

}  // namespace

BENCHMARK(BM_Surfel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Seas83Generation)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
