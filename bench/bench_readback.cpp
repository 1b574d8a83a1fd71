// Read-back of the stored grid simulation (2**13 steps, pentagon of radius
// 100 with a spacing of 20, 50 m of water) at the points of a structure
// spread over the grid: points at the centres of the cells within 70 m of
// the middle, on three levels, swept step by step as a time-domain run reads
// them: at each point the surface (SURFEL) and the record words of the
// point's own cell (the cell search and the two-step buffer that ACCVEL
// uses, with its interpolation between the eight corners). Reports ns per
// point and step (thread CPU time, the best of seven runs), the record words
// entering the two-step buffer per point and step, the cells and levels the
// points span, the ratio to a plain in-memory interpolation of the same
// corner values between the same two steps ("ratio_to_plain", the median of
// seven pairs of runs back to back) and the bytes that reached the disk per
// point and step ("cells": those of the surface and of the points' own
// levels; "levels": the grid layers of the points). Every pass starts with nothing kept, as a run does. The
// generation of that sea through SEAS83 is timed as well.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <set>
#include <utility>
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

// Bytes read from disk by the storage library, counted in its word layer.
double gDiskBytes = 0.0;
ssize_t countingRead(int fd, void* buf, size_t n, off_t offset) {
  const ssize_t r = ::pread(fd, buf, n, offset);
  if (r > 0) gDiskBytes += static_cast<double>(r);
  return r;
}
ssize_t countingReadv(int fd, const struct iovec* iov, int iovcnt, off_t offset) {
  const ssize_t r = ::preadv(fd, iov, iovcnt, offset);
  if (r > 0) gDiskBytes += static_cast<double>(r);
  return r;
}
constexpr int kSteps = 8192;
constexpr float kSweepDepth = 50.0f;  // water depth of the read-back's sea

bool generate(float depth = 30.0f) {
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
  DEPTH = depth;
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

// The read-back at a point as ACCVEL does it, without the rotation into
// member axes: the horizontal velocity of the grid axes at the point.
float level_velocity(const float* point, int& status) {
  const GridTransformBlock& t = gGridTransformBlock;
  const SimulationGridBlock& g = gSimulationGridBlock;
  float x = point[0], y = point[1], z = std::min(point[2], t.SWL);
  int where = 0;
  GRDPNT(x, y, z, where);
  if (where != 0) {
    GRDLEV(x, y, z, status);
    if (status < 0) return 0.0f;
  }
  float time = gCurrentMemberState.TIME;
  SWITCH(time, where, status);
  if (status < 0) return 0.0f;
  const float c = gStoredGridDescription.DLEX[g.level - 1];
  const float fx = (x - g.X[0]) / c, fy = (y - g.Y[0]) / c, fz = (z - g.ZLO) / (g.ZHI - g.ZLO);
  const float wx[4] = {1 - fx, fx, fx, 1 - fx}, wy[4] = {1 - fy, 1 - fy, fy, fy};
  float q[2] = {};
  for (int slot = 0; slot < 2; ++slot)
    for (int k = 0; k < 8; ++k) q[slot] += wx[k % 4] * wy[k % 4] * (k < 4 ? 1 - fz : fz) * t.slot[slot][7 * k + 1];
  return q[0] + (q[1] - q[0]) * (gCurrentMemberState.TIME - t.TLO) / t.DT;
}

// Nothing kept by the read-back: its blocks of records and GRDLEV's answers.
void forget_readback() {
  readback_shortcuts(true);
  for (auto& a : gStoredGridDescription.answers) a = StoredGridDescription::CellAnswer{};
}

void BM_Surfel(benchmark::State& state) {
  if (!generate(kSweepDepth)) {
    state.SkipWithError("the grid simulation failed");
    return;
  }
  const GridTransformBlock& t = gGridTransformBlock;
  // Legs at the centres of the cells (grid lines from x -93.97 and y 85.80
  // every 20 m) within 80 m of the middle, each with points at 5, 25 and
  // 45 m below the surface: in the three layers of cells between the levels
  // at 0, -20, -40 and -50 m.
  std::vector<std::array<float, 3>> points;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) {
      const float x = -83.97f + 20.0f * i, y = 75.80f - 20.0f * j;
      if (x * x + y * y > 80.0f * 80.0f) continue;
      for (const float depth : {5.0f, 25.0f, 45.0f}) points.push_back({x, y, DEPTH - depth});
    }
  const int nPoints = static_cast<int>(points.size());
  // The plain reference: per point its four surface corner series, its
  // eight velocity corner series and their weights in memory, gathered
  // once through the read-back itself.
  const size_t series = kSteps + 1;
  std::vector<float> surface(static_cast<size_t>(nPoints) * 4 * series), velocity(static_cast<size_t>(nPoints) * 8 * series);
  std::vector<std::array<float, 4>> surfaceWeights(static_cast<size_t>(nPoints));
  std::vector<std::array<float, 8>> velocityWeights(static_cast<size_t>(nPoints));
  std::set<std::pair<int, int>> cells;
  std::set<int> levels;
  forget_readback();
  for (int s = 0; s <= kSteps; ++s) {
    // Step s in the second slot (step 0 in the first).
    gCurrentMemberState.TIME = (s == 0 ? 0.5f : static_cast<float>(s) - 0.5f) * t.DT;
    const int slot = s == 0 ? 0 : 1;
    for (int i = 0; i < nPoints; ++i) {
      const float* p = points[static_cast<size_t>(i)].data();
      float eta = 0.0f;
      int status = 0;
      SURFEL(p, eta, status);
      if (status < 0) return state.SkipWithError("a point outside the grid");
      for (int k = 0; k < 4; ++k)
        surface[(static_cast<size_t>(i) * 4 + k) * series + s] = t.slot[slot][7 * (4 + k)];
      const SimulationGridBlock& g = gSimulationGridBlock;
      if (s == 0) {
        cells.insert({g.level, g.cell});
        const float d = gStoredGridDescription.DLEX[g.level - 1];
        const float xi = (p[0] - g.X[0]) / d, ze = (p[1] - g.Y[0]) / d;
        surfaceWeights[static_cast<size_t>(i)] = {(1 - xi) * (1 - ze), xi * (1 - ze), xi * ze, (1 - xi) * ze};
      }
      level_velocity(p, status);
      if (status < 0) return state.SkipWithError("a point outside the grid");
      for (int k = 0; k < 8; ++k)
        velocity[(static_cast<size_t>(i) * 8 + k) * series + s] = t.slot[slot][7 * k + 1];
      if (s == 0) {
        cells.insert({g.level, g.cell});
        levels.insert(g.level);
        const float c = gStoredGridDescription.DLEX[g.level - 1];
        const float z = p[2] - t.SWL;
        const float fx = (p[0] - g.X[0]) / c, fy = (p[1] - g.Y[0]) / c, fz = (z - g.ZLO) / (g.ZHI - g.ZLO);
        const float wx[4] = {1 - fx, fx, fx, 1 - fx}, wy[4] = {1 - fy, 1 - fy, fy, fy};
        for (int k = 0; k < 8; ++k)
          velocityWeights[static_cast<size_t>(i)][static_cast<size_t>(k)] = wx[k % 4] * wy[k % 4] * (k < 4 ? 1 - fz : fz);
      }
    }
  }

  // The sweep, step by step, from nothing kept: SURFEL at every point, and
  // with levels also the kinematics at the point's own level; with
  // std::true_type it counts the record words that enter the two-step
  // buffer (outside the timed runs).
  double words = 0.0;
  auto sweep = [&](bool levels, auto counting) {
    forget_readback();
    for (int s = 0; s < kSteps; ++s) {
      gCurrentMemberState.TIME = (s + 0.5f) * t.DT;
      for (int i = 0; i < nPoints; ++i) {
        const float* p = points[static_cast<size_t>(i)].data();
        [[maybe_unused]] int cell = gSimulationGridBlock.cell, n = t.N;
        float eta = 0.0f;
        int status = 0;
        SURFEL(p, eta, status);
        benchmark::DoNotOptimize(eta);
        if constexpr (decltype(counting)::value) {
          words += gSimulationGridBlock.cell != cell ? 112.0 : (t.N != n ? (t.N == n + 1 ? 56.0 : 112.0) : 0.0);
          cell = gSimulationGridBlock.cell;
          n = t.N;
        }
        if (!levels) continue;
        benchmark::DoNotOptimize(level_velocity(p, status));
        if constexpr (decltype(counting)::value)
          words += gSimulationGridBlock.cell != cell ? 112.0 : (t.N != n ? (t.N == n + 1 ? 56.0 : 112.0) : 0.0);
      }
    }
    return 0;
  };
  // The plain loop over the same values.
  auto plain = [&](bool levels) {
    for (int s = 0; s < kSteps; ++s) {
      const float frac = 0.5f;
      for (int i = 0; i < nPoints; ++i) {
        const auto& ws = surfaceWeights[static_cast<size_t>(i)];
        float e1 = 0.0f, e2 = 0.0f;
        for (int k = 0; k < 4; ++k) {
          const float* c = &surface[(static_cast<size_t>(i) * 4 + k) * series];
          e1 += ws[static_cast<size_t>(k)] * c[s];
          e2 += ws[static_cast<size_t>(k)] * c[s + 1];
        }
        float eta = kSweepDepth + e1 + frac * (e2 - e1);
        benchmark::DoNotOptimize(eta);
        if (!levels) continue;
        const auto& wv = velocityWeights[static_cast<size_t>(i)];
        float q1 = 0.0f, q2 = 0.0f;
        for (int k = 0; k < 8; ++k) {
          const float* c = &velocity[(static_cast<size_t>(i) * 8 + k) * series];
          q1 += wv[static_cast<size_t>(k)] * c[s];
          q2 += wv[static_cast<size_t>(k)] * c[s + 1];
        }
        float u = q1 + (q2 - q1) * frac;
        benchmark::DoNotOptimize(u);
      }
    }
    return 0;
  };
  const double kCallsPerPass = static_cast<double>(kSteps) * nPoints;
  double calls = 0.0;
  cio_backend().pread = countingRead;
  cio_backend().preadv = countingReadv;
  gDiskBytes = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sweep(false, std::true_type{}));
    calls += kCallsPerPass;
  }
  state.counters["points"] = nPoints;
  state.counters["cells"] = static_cast<double>(cells.size());
  state.counters["levels"] = static_cast<double>(levels.size());
  state.counters["words_read_per_call"] = words / calls;
  state.counters["disk_bytes_per_call"] = gDiskBytes / calls;
  // SURFEL's and the plain loop's runs in pairs back to back; then the same
  // with the kinematics at the points' own levels.
  const benchtiming::PairedTimes times = benchtiming::paired_seconds_per_pass(
      [&] { return sweep(false, std::false_type{}); }, [&] { return plain(false); });
  state.counters["ns_per_call"] = 1e9 * times.a / kCallsPerPass;
  state.counters["plain_ns_per_call"] = 1e9 * times.b / kCallsPerPass;
  state.counters["ratio_to_plain"] = times.ratio;
  const benchtiming::PairedTimes both = benchtiming::paired_seconds_per_pass(
      [&] { return sweep(true, std::false_type{}); }, [&] { return plain(true); });
  state.counters["with_levels_ns_per_point"] = 1e9 * both.a / kCallsPerPass;
  state.counters["with_levels_ratio_to_plain"] = both.ratio;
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
