// Member loads by linear superposition (DETL84_LINSUP): an inclined member
// crossing the surface of a JONSWAP sea (Hs 5 m, Tz 8 s, one direction) of
// 2**12 time points of 0.3 s in 30 m of water, through 100 steps. Each
// crossing step finds the cut by series at trial points. Counters: the
// trial series per crossing step, the time per step, and the ratio of that
// time to a plain loop that finds the surface level at the same number of
// trial points per step by summing the components' cosines at the step's
// one instant. The ratio is a baseline: it tells whether evaluating the
// series at a single instant would pay.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <vector>

#include "bench_timing.h"
#include "frame/page.h"
#include "input/card_tables.h"
#include "input/input_state.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/linear_superposition.h"
#include "irregular_sea/sea_services.h"
#include "loads/loads_services.h"
#include "memberloads/memberloads_services.h"
#include "platform/block.h"
#include "spectra/sea_input.h"
#include "storage/storage_services.h"
#include "waves/wave_services.h"

namespace {

constexpr int kSteps = 100;
constexpr float kDt = 0.3f;
const float kP1[3] = {-6, 0, 20}, kP2[3] = {9, 0, 40};

struct Setup {
  bool ok = true;
  Setup() {
    reset_input_state();
    reset_memberloads_state();
    reset_sea_input();
    reset_block(gPrintControlBlock);
    gPrintControlBlock.linesPerPage = 1000000;
    gPrintControlBlock.listingUnit = 6;
    gSeaInputModule.IFLAGS = FFTW_ESTIMATE;
    DEPTH = 30.0f;
    DepthIndex = 1;
    SAFE& s = gSAFE;
    s.IW = 0;
    s.LENGT = 99991;
    s.IPSWCD = s.IPSWMD = s.IPSWAL = s.IPSWSA = -1;
    int ncda = 99, nsf = 0, nwr = 0;
    const int mnws[7] = {1, 1, 1, 1, 1, 1, 1}, mcdfu[2] = {8, 9}, mmdfu[7] = {10, 11, 12, 13, 14, 15, 16};
    OPEN00(ncda, 7, nsf, nwr, nullptr, mnws, mcdfu, mmdfu, nullptr);
    const float fields[][2] = {{3, 2}, {4, 1}, {5, 30}, {7, 1234}, {8, 2}, {9, 5}, {10, 8}, {15, 12}, {16, 1},
                               {22, kDt}};
    for (const auto& f : fields) gWAVGEN.field(static_cast<int>(f[0])) = f[1];
    gSEASTS.at(5) = kSteps * kDt;
    gSEASTS.at(7) = kDt;
    gSeaInputModule.NLSTEP = (1 << 12) + 1;
    int status = 0;
    SEAS83_LINSUP(status);
    gMemberLoopControl.IHFILE = 7;
    SETSIM(5, status);
    ok = status == 0 && gSAFE.IERR >= 0 && gMemberLoopControl.NSTEP == kSteps;
    gRunControlBlock.LOADFS = 3;
    gSeaStateTable.NSEAST = 1;
    gEnvironmentConstants.segmentationCoefficient = 1.0e6f;  // 20 segments
    createMemberNodeTables(1, 2);
    gMemberNodeTables.MEMBEX[0] = 1;
    gMemberNodeTables.DIAM[0] = 1.2f;
    gBuoyancyTotalsBlock.ABUONF = 1.1309734f;
    CurrentMemberState& m = gCurrentMemberState;
    m.IBELM = 1;
    m.DIA = 1.2f;
    m.NSEL = 1;
    gMemberLoopControl.ISETYP = gMemberLoopControl.ISEL = 1;
    float e[3], L = 0.0f;
    for (int i = 0; i < 3; ++i) {
      e[i] = kP2[i] - kP1[i];
      L += e[i] * e[i];
    }
    L = std::sqrt(L);
    for (float& v : e) v /= L;
    // Member axes: 1 horizontal normal (y), 2 along, 3 = 1 x 2.
    const float a1[3] = {0, 1, 0}, a3[3] = {a1[1] * e[2] - a1[2] * e[1], a1[2] * e[0] - a1[0] * e[2],
                                            a1[0] * e[1] - a1[1] * e[0]};
    for (int j = 1; j <= 3; ++j) {
      m.ROTM(1, j) = a1[j - 1];
      m.ROTM(2, j) = e[j - 1];
      m.ROTM(3, j) = a3[j - 1];
      m.P1(j) = kP1[j - 1];
      m.P2(j) = kP2[j - 1];
      m.TRANS(j, j) = 1.0f;
    }
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) m.ROTINV(i, j) = m.ROTM(j, i);
    m.THETA = std::asin(e[2]);
    gMemberGeometryBlock.P1P2 = L;
  }
};

const Setup& setup() {
  static const Setup s;
  return s;
}

int gStatus = 0;

float member_pass() {
  int ierr = 0;
  DETL84_LINSUP(ierr);
  if (ierr < 0) gStatus = ierr;
  return gCurrentMemberState.VLOAD(1);
}

// The surface level at `trials` points of the member per step, each a sum
// over the components' cosines at the step's instant.
float plain_pass(int trials) {
  const LinearSuperpositionComponents& c = gLinearSuperpositionComponents;
  const int nc = c.NORAN;
  const float dw = nc > 1 ? c.COMPOM[1] - c.COMPOM[0] : 0.0f;
  std::vector<float> a(static_cast<size_t>(nc));
  for (int j = 0; j < nc; ++j) a[static_cast<size_t>(j)] = std::sqrt(2.0f * c.COMPSD[static_cast<size_t>(j)] * dw);
  float sum = 0.0f;
  for (int step = 0; step < kSteps; ++step) {
    const float t = static_cast<float>(step) * kDt;
    for (int p = 1; p <= trials; ++p) {
      const float x = kP1[0] + (kP2[0] - kP1[0]) * static_cast<float>(p) / static_cast<float>(trials + 1);
      float eta = 0.0f;
      for (int j = 0; j < nc; ++j)
        eta += a[static_cast<size_t>(j)] *
               std::cos(c.COMPOM[static_cast<size_t>(j)] * t - c.COMPWK[static_cast<size_t>(j)] * x +
                        c.COMPPH[static_cast<size_t>(j)]);
      sum += eta;
    }
  }
  return sum;
}

void BM_SuperpositionCrossingMember(benchmark::State& state) {
  if (!setup().ok) return state.SkipWithError("sea set-up failed");
  gSuperpositionCounters = {};
  member_pass();
  if (gStatus < 0) return state.SkipWithError("member loads failed");
  const SuperpositionCounters n = gSuperpositionCounters;
  for (auto _ : state) benchmark::DoNotOptimize(member_pass());
  const double perCrossing = n.crossingSteps > 0 ? static_cast<double>(n.trialSeries) / n.crossingSteps : 0.0;
  const int trials = static_cast<int>(std::lround(perCrossing * n.crossingSteps / kSteps));
  const double loads = benchtiming::seconds_per_call([] { benchmark::DoNotOptimize(member_pass()); }) / kSteps;
  const double plain = benchtiming::seconds_per_call([&] { benchmark::DoNotOptimize(plain_pass(std::max(trials, 1))); }) / kSteps;
  state.counters["trial_series_per_crossing_step"] = perCrossing;
  state.counters["crossing_steps"] = static_cast<double>(n.crossingSteps);
  state.counters["us_per_step"] = 1e6 * loads;
  state.counters["plain_us_per_step"] = 1e6 * plain;
  state.counters["ratio_to_plain_loop"] = loads / plain;
}
BENCHMARK(BM_SuperpositionCrossingMember)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
