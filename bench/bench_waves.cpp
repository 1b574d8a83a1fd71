// Wave point routines: the surface (WSUR84) and then the kinematics (WKIN84)
// at N points of an inclined brace and M times, point by point, for linear
// waves without and with stretching, fifth-order Stokes, stream function of
// order 10 and 20 and cnoidal, all of one wave (H 3 m, T 12 s, d 15 m); and
// the linear waves' points of each time in one call of WSKN84_POINTS, as the
// member loads take them below trace level 7 (BM_LinearBatch,
// BM_LinearWheelerBatch). Each is timed beside a plain Airy loop of the
// same points and times (surface, velocity and acceleration in single
// precision, the depth factors of each point once per pass) in the same
// run; the ratio is the counter "ratio_to_airy_loop".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/page.h"
#include "input/hydro_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "waves/member_state.h"
#include "memberloads/memberloads_services.h"
#include "platform/block.h"
#include "waves/cnoidal.h"
#include "waves/linear_dispersion.h"
#include "waves/point_kinematics.h"
#include "waves/stokes5.h"
#include "waves/stream_function.h"
#include "waves/wave_services.h"
#include "waves/wave_setup.h"
#include "bench_timing.h"

namespace {

constexpr int kPoints = 64;
constexpr int kTimes = 16;
constexpr float kH = 3.0f, kT = 12.0f, kDepth = 15.0f;

// Rows: 1 linear, 2 Stokes, 3 stream function order 10, 4 order 20,
// 5 cnoidal.
struct Setup {
  std::vector<float> points;  // x, y, z of each point
  std::vector<float> times;
  bool ok = true;

  Setup() {
    reset_block(gWaveTable);
    reset_member_state();
    reset_block(gMemberLoopControl);
    reset_block(gMemberLoadWorkBlock);
    reset_block(gPrintControlBlock);
    reset_block(gSeaStateTable);
    gPrintControlBlock.linesPerPage = 1000000;
    gPrintControlBlock.largeReal = 1.70141183e38f;
    DEPTH = kDepth;
    gMemberLoadWorkBlock.WKFACT = 1.0f;
    KINSCA = 1.0f;
    auto& R = gCurrentMemberState.ROTM;
    R(1, 1) = R(2, 2) = R(3, 3) = 1.0f;
    const float theory[] = {1, 5, 6, 6, 7};
    const float order[] = {0, 0, 10, 20, 0};
    WaveTable& w = gWaveTable;
    w.NWAVE = 5;
    for (int i = 1; i <= 5; ++i) {
      w.WAVE(i, 1) = theory[i - 1];
      w.WAVE(i, 2) = kH;
      w.WAVE(i, 3) = kT;
      gSeaStateTable.NSEAST = i;
      gSeaStateTable.SEAST(i, 1) = static_cast<float>(i);
      gSeaStateTable.SEAST(i, 2) = order[i - 1];
    }
    int ierr = 0;
    AIRY83(1, ierr);
    ok = ok && ierr == 0;
    for (int i = 2; i <= 5; ++i) {
      int e = 0;
      WMAX83(i, static_cast<int>(theory[i - 1]), e);
      if (i == 2) STOK83(i, e);
      if (i == 3 || i == 4) SSFN83(i, e);
      if (i == 5) CNOD83(i, e);
      ok = ok && e == 0;
    }
    // A brace from the sea bed to above the crest, across 40 m of the wave.
    for (int p = 0; p < kPoints; ++p) {
      const float s = static_cast<float>(p) / (kPoints - 1);
      points.insert(points.end(), {-20.0f + 40.0f * s, 3.0f, 0.5f + (kDepth + kH) * s});
    }
    for (int m = 0; m < kTimes; ++m) times.push_back(kT * static_cast<float>(m) / kTimes);
  }
};

const Setup& setup() {
  static const Setup s;
  return s;
}

void select(int row, int stretching) {
  MemberLoopControl& c = gMemberLoopControl;
  c.IW = row;
  c.IWTHE = static_cast<int>(gWaveTable.WAVE(row, 1) + 0.5f);
  c.IWFLG = stretching;
  gCurrentMemberState.H = gWaveTable.WAVE(row, 2);
  gCurrentMemberState.T = gWaveTable.WAVE(row, 3);
  gCurrentMemberState.CBETA = 1.0f;
  gCurrentMemberState.SBETA = 0.0f;
}

// One pass of the routines over every time and point.
float routines_pass() {
  const Setup& s = setup();
  float sum = 0.0f;
  for (float t : s.times) {
    gCurrentMemberState.TIME = t;
    for (int p = 0; p < kPoints; ++p) {
      const float* P = &s.points[3 * static_cast<size_t>(p)];
      float zw = 0.0f;
      int ierr = 0;
      WSUR84(P, zw, ierr);
      WKIN84(P, ierr);
      sum += zw + gMemberGeometryBlock.WVEL(1) + gMemberGeometryBlock.WACC(3);
    }
  }
  return sum;
}

// One pass over every time with all points of the time in one call, as the
// member loads' point loop takes a linear wave.
float batch_pass() {
  const Setup& s = setup();
  static float zw[kPoints], vel[3 * kPoints], acc[3 * kPoints];
  float sum = 0.0f;
  for (float t : s.times) {
    gCurrentMemberState.TIME = t;
    WSKN84_POINTS(kPoints, s.points.data(), zw, vel, acc);
    for (int p = 0; p < kPoints; ++p) sum += zw[p] + vel[3 * p] + acc[3 * p + 2];
  }
  return sum;
}

// The plain Airy loop: surface, horizontal and vertical velocity and
// acceleration of the linear wave of row 1 at the same points and times.
// The depth factors of each point (cosh and sinh of its level) are taken
// once per pass into a table, as the program keeps them per point.
float airy_pass() {
  const Setup& s = setup();
  const float omega = gWaveTable.WACO(1, 2), k = gWaveTable.WACO(1, 3);
  const float A = gWaveTable.WACO(1, 4), S = gWaveTable.WACO(1, 5);
  float CH[kPoints], SH[kPoints];
  for (int p = 0; p < kPoints; ++p) {
    const float z = std::min(s.points[3 * static_cast<size_t>(p) + 2], kDepth);
    CH[p] = A * std::cosh(k * z) / S;
    SH[p] = A * std::sinh(k * z) / S;
  }
  float sum = 0.0f;
  for (float t : s.times) {
    for (int p = 0; p < kPoints; ++p) {
      const float* P = &s.points[3 * static_cast<size_t>(p)];
      const float phi = omega * t - k * P[0];
      const float c = std::cos(phi), sn = std::sin(phi);
      const float eta = A * c;
      const float ch = CH[p], sh = SH[p];
      const float u = omega * ch * c, w = -omega * sh * sn;
      const float ax = -omega * omega * ch * sn, az = -omega * omega * sh * c;
      sum += eta + u + w + ax + az;
    }
  }
  return sum;
}

template <class Pass>
void run(benchmark::State& state, int row, int stretching, Pass pass) {
  if (!setup().ok) {
    state.SkipWithError("wave set-up failed");
    return;
  }
  select(row, stretching);
  for (auto _ : state) benchmark::DoNotOptimize(pass());
  state.SetItemsProcessed(state.iterations() * kPoints * kTimes);
  // The routines' and the Airy loop's runs in pairs back to back.
  const benchtiming::PairedTimes t = benchtiming::paired_seconds_per_pass(pass, airy_pass);
  state.counters["ratio_to_airy_loop"] = t.ratio;
  state.counters["ns_per_point"] = 1e9 * t.a / (kPoints * kTimes);
  state.counters["airy_ns_per_point"] = 1e9 * t.b / (kPoints * kTimes);
}

void BM_AiryLoop(benchmark::State& state) {
  if (!setup().ok) {
    state.SkipWithError("wave set-up failed");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(airy_pass());
  state.SetItemsProcessed(state.iterations() * kPoints * kTimes);
}
BENCHMARK(BM_AiryLoop);

void BM_Linear(benchmark::State& state) { run(state, 1, 1, routines_pass); }
BENCHMARK(BM_Linear);
void BM_LinearWheeler(benchmark::State& state) { run(state, 1, 3, routines_pass); }
BENCHMARK(BM_LinearWheeler);
void BM_LinearBatch(benchmark::State& state) { run(state, 1, 1, batch_pass); }
BENCHMARK(BM_LinearBatch);
void BM_LinearWheelerBatch(benchmark::State& state) { run(state, 1, 3, batch_pass); }
BENCHMARK(BM_LinearWheelerBatch);
void BM_Stokes5(benchmark::State& state) { run(state, 2, 0, routines_pass); }
BENCHMARK(BM_Stokes5);
void BM_StreamFunction10(benchmark::State& state) { run(state, 3, 0, routines_pass); }
BENCHMARK(BM_StreamFunction10);
void BM_StreamFunction20(benchmark::State& state) { run(state, 4, 0, routines_pass); }
BENCHMARK(BM_StreamFunction20);
void BM_Cnoidal(benchmark::State& state) { run(state, 5, 0, routines_pass); }
BENCHMARK(BM_Cnoidal);

}  // namespace

BENCHMARK_MAIN();
