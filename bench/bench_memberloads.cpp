// Deterministic member loads (DETL84): a vertical and an inclined member in
// 15 m of water, each through 36 phase steps of a linear wave with Wheeler
// stretching and of a stream-function wave of order 10 (H 3 m, T 12 s),
// 20 load segments per wet part. The linear wave alone
// (BM_MemberLoadsLinearWave) is timed beside a plain loop of the same Airy
// kinematics and Morison arithmetic at the same points and steps in the same
// run: its counter "ratio_to_plain_loop" is the figure to watch. The
// stream-function wave has no plain counterpart and both seas together are
// no like work for one: those report their rates only. The rate
// "member_point_steps_per_s" counts the 21 load-point locations of each
// member and step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/page.h"
#include "input/card_tables.h"
#include "input/hydro_tables.h"
#include "input/input_state.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "loads/loads_services.h"
#include "memberloads/memberloads_services.h"
#include "platform/block.h"
#include "waves/linear_dispersion.h"
#include "waves/point_kinematics.h"
#include "waves/stream_function.h"
#include "waves/wave_services.h"
#include "waves/wave_setup.h"
#include "bench_member_axes.h"
#include "bench_timing.h"

namespace {

constexpr float kH = 3.0f, kT = 12.0f, kDepth = 15.0f;
constexpr int kSteps = 36, kLocations = 21, kMembers = 2;

struct Member {
  float p1[3], p2[3];
};
const Member kMemberList[kMembers] = {{{0, 0, 0}, {0, 0, 20}}, {{-10, 0, 0}, {10, 3, 20}}};

void axes(const Member& m) { benchaxes::default_member_axes(m.p1, m.p2); }

struct Setup {
  bool ok = true;
  Setup() {
    reset_input_state();
    reset_memberloads_state();
    reset_block(gWaveTable);
    reset_block(gPrintControlBlock);
    gPrintControlBlock.linesPerPage = 1000000;
    gPrintControlBlock.largeReal = 1.70141183e38f;
    gPrintControlBlock.listingUnit = 6;
    DEPTH = kDepth;
    DepthIndex = 1;
    KINSCA = 1.0f;
    gEnvironmentConstants.segmentationCoefficient = 1.0e6f;  // 20 segments
    gRunControlBlock.LOADFS = 1;
    WaveTable& w = gWaveTable;
    w.NWAVE = 2;
    const float theory[2] = {1, 6}, option[2] = {3, 10};
    SeaStateTable& t = gSeaStateTable;
    t.NSEAST = 2;
    for (int i = 1; i <= 2; ++i) {
      w.WAVE(i, 1) = theory[i - 1];
      w.WAVE(i, 2) = kH;
      w.WAVE(i, 3) = kT;
      const float row[12] = {static_cast<float>(i), option[i - 1], 0, 1, 0, 10, kSteps, 0, 1, 1, 1, 0};
      for (int c = 1; c <= 12; ++c) t.SEAST(i, c) = row[c - 1];
      gSeaStateCountTable.at(i, 7) = 1;  // run at depth 1
    }
    gMemberLoopControl.IW = 1;
    gMemberLoopControl.IWFLG = 3;
    int ierr = 0;
    AIRY83(1, ierr);
    ok = ok && ierr == 0;
    gMemberLoopControl.IW = 2;
    gMemberLoopControl.IWFLG = 10;
    WMAX83(2, 6, ierr);
    SSFN83(2, ierr);
    ok = ok && ierr == 0;
    SURT83(ierr);
    const SurfaceProfileArrays& sp = gSurfaceProfileArrays;
    for (int i = 1; i <= 2; ++i) {
      float hi = 0.0f, lo = 0.0f;
      for (int p = 1; p <= NSURFP; ++p) {
        hi = std::max(hi, sp.elevation[static_cast<size_t>(p - 1 + (i - 1) * NSURFP)]);
        lo = std::min(lo, sp.elevation[static_cast<size_t>(p - 1 + (i - 1) * NSURFP)]);
      }
      w.crestElevation(i) = hi;
      w.troughDepth(i) = -lo;
    }
    createMemberNodeTables(1, 2);
    gMemberNodeTables.MEMBEX[0] = 1;
    gMemberNodeTables.DIAM[0] = 1.2f;
    gMemberNodeTables.INOD1[0] = 1;
    gMemberNodeTables.INOD2[0] = 2;
    gBuoyancyTotalsBlock.ABUONF = 1.1309734f;
    gBuoyancyTotalsBlock.ABUOFL = 0.1f;
    gMemberLoopControl.ISETYP = gMemberLoopControl.ISEL = 1;
    gCurrentMemberState.IBELM = 1;
    gCurrentMemberState.DIA = 1.2f;
    gCurrentMemberState.NSEL = 1;
    for (int i = 1; i <= 3; ++i) gCurrentMemberState.TRANS(i, i) = 1.0f;
  }
};

const Setup& setup() {
  static const Setup s;
  return s;
}

int gLastStatus = 0;

// Runs sea state 1 (linear), 2 (stream function) or both (0).
void select_seas(int only) {
  for (int i = 1; i <= 2; ++i) gSeaStateCountTable.at(i, 7) = only == 0 || only == i ? 1 : 0;
}

float members_pass() {
  float sum = 0.0f;
  for (const Member& m : kMemberList) {
    axes(m);
    int ierr = 0;
    DETL84(ierr);
    if (ierr < 0) gLastStatus = ierr;
    sum += gLoadCaseTotals.FX(kSteps);
  }
  return sum;
}

// The plain loop: linear kinematics with Wheeler stretching and Morison
// drag and inertia at the 21 locations of each member and step.
float plain_pass_seas(int nsea) {
  const float omega = gWaveTable.WACO(1, 2), k = gWaveTable.WACO(1, 3);
  const float A = gWaveTable.WACO(1, 4), S = gWaveTable.WACO(1, 5);
  const float rho = 1025.0f, D = 1.2f, cd = 0.7f, cm = 2.0f;
  float sum = 0.0f;
  for (int sea = 0; sea < nsea; ++sea)
    for (const Member& m : kMemberList)
      for (int step = 0; step < kSteps; ++step) {
        const float t = kT * step * 10.0f / 360.0f;
        for (int p = 0; p < kLocations; ++p) {
          const float f = static_cast<float>(p) / (kLocations - 1);
          const float x = m.p1[0] + f * (m.p2[0] - m.p1[0]);
          const float z = m.p1[2] + f * (m.p2[2] - m.p1[2]);
          const float phi = omega * t - k * x;
          const float c = std::cos(phi), sn = std::sin(phi);
          const float eta = A * c;
          if (z > kDepth + eta) continue;
          const float zs = kDepth + (z - kDepth - eta) / (1.0f + eta / kDepth);
          const float ch = A * std::cosh(k * zs) / S, sh = A * std::sinh(k * zs) / S;
          const float u = omega * ch * c, w = -omega * sh * sn;
          const float ax = -omega * omega * ch * sn, az = -omega * omega * sh * c;
          const float speed = std::sqrt(u * u + w * w);
          const float fx = 0.7853982f * D * D * rho * cm * ax + 0.5f * rho * speed * D * cd * u;
          const float fz = 0.7853982f * D * D * rho * cm * az + 0.5f * rho * speed * D * cd * w;
          sum += fx + fz;
        }
      }
  return sum;
}
float plain_pass() { return plain_pass_seas(2); }
float plain_pass_linear() { return plain_pass_seas(1); }

constexpr double kPointSteps = 2.0 * kMembers * kSteps * kLocations;

void BM_PlainLoop(benchmark::State& state) {
  if (!setup().ok) return state.SkipWithError("wave set-up failed");
  for (auto _ : state) benchmark::DoNotOptimize(plain_pass());
  state.counters["member_point_steps_per_s"] =
      benchmark::Counter(kPointSteps * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainLoop);

// only: 0 both sea states (rates only), 1 the linear wave alone (the ratio
// to the plain loop of the same Airy and Morison work), 2 the stream
// function alone (no plain counterpart; its rate only).
void member_loads(benchmark::State& state, int only) {
  if (!setup().ok) return state.SkipWithError("wave set-up failed");
  select_seas(only);
  members_pass();
  if (gLastStatus < 0) return state.SkipWithError("member loads failed");
  for (auto _ : state) benchmark::DoNotOptimize(members_pass());
  const double seas = only == 0 ? 2.0 : 1.0;
  const double pointSteps = seas * kMembers * kSteps * kLocations;
  state.counters["member_point_steps_per_s"] =
      benchmark::Counter(pointSteps * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  if (only != 1) {
    state.counters["us_per_member_call"] = 1e6 * benchtiming::cpu_seconds_per_pass(members_pass) / kMembers;
    return;
  }
  // The member loads' and the plain loop's runs in pairs back to back.
  const benchtiming::PairedTimes t = benchtiming::paired_seconds_per_pass(members_pass, plain_pass_linear);
  state.counters["us_per_member_call"] = 1e6 * t.a / kMembers;
  state.counters["ratio_to_plain_loop"] = t.ratio;
}
void BM_DeterministicMemberLoads(benchmark::State& state) { member_loads(state, 0); }
void BM_MemberLoadsLinearWave(benchmark::State& state) { member_loads(state, 1); }
void BM_MemberLoadsStreamFunction(benchmark::State& state) { member_loads(state, 2); }
BENCHMARK(BM_DeterministicMemberLoads);
BENCHMARK(BM_MemberLoadsLinearWave);
BENCHMARK(BM_MemberLoadsStreamFunction);

}  // namespace

BENCHMARK_MAIN();
