// Frequency-domain member loads (FRQL84): the twelve members of a small
// jacket (four battered legs through the surface, horizontal and diagonal
// braces) in 30 m of water over 4 headings x 40 frequencies, 20 load
// segments per member, with the statistical (LINMET 1) and the harmonic
// (LINMET 2) drag linearisation. Each is timed beside a plain loop of the
// same arithmetic at the same 21 points of each member, heading and
// frequency in the same run: Airy amplitudes, Morison inertia and, for
// LINMET 1, the 20 x 20 Gauss-Hermite drag factor of each point's level,
// computed once per member and point into a table of the pass (it depends
// on neither the heading nor the frequency; for LINMET 2 the peak drag of
// the velocity amplitudes). Every pass of either side starts with the drag
// kernel's and the depth factors' kept results forgotten, as a run starts.
// The counter
// "ratio_to_plain_loop" (the median of seven pairs of runs back to back) is
// the figure to watch; "member_frequencies_per_s" counts member x frequency
// evaluations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "frame/page.h"
#include "input/input_state.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/frequency_domain.h"
#include "loads/loads_services.h"
#include "memberloads/freq_internal.h"
#include "memberloads/freq_loads.h"
#include "memberloads/harmonic_totals.h"
#include "memberloads/memberloads_services.h"
#include "numerics/quadrature.h"
#include "platform/block.h"
#include "waves/wave_services.h"
#include "bench_member_axes.h"
#include "bench_timing.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kDepth = 30.0f, kD = 1.2f, kCD = 0.7f, kCM = 2.0f, kRho = 1025.0f;
constexpr int kHeadings = 4, kFrequencies = 40, kPoints = 21, kMembers = 12;

struct Member {
  float p1[3], p2[3];
};
// Legs from (+-10, +-10, 0) to (+-6, +-6, 40); braces at 15 m and diagonals.
const Member kJacket[kMembers] = {
    {{-10, -10, 0}, {-6, -6, 40}},   {{10, -10, 0}, {6, -6, 40}},     {{10, 10, 0}, {6, 6, 40}},
    {{-10, 10, 0}, {-6, 6, 40}},     {{-8.5, -8.5, 15}, {8.5, -8.5, 15}}, {{8.5, -8.5, 15}, {8.5, 8.5, 15}},
    {{8.5, 8.5, 15}, {-8.5, 8.5, 15}}, {{-8.5, 8.5, 15}, {-8.5, -8.5, 15}}, {{-10, -10, 0}, {8.5, -8.5, 15}},
    {{10, -10, 0}, {8.5, 8.5, 15}},  {{10, 10, 0}, {-8.5, 8.5, 15}},  {{-10, 10, 0}, {-8.5, -8.5, 15}}};

double wave_number(double w, double d) {
  double k = w * w / 9.81;
  for (int i = 0; i < 100; ++i) {
    const double f = 9.81 * k * std::tanh(k * d) - w * w;
    const double df = 9.81 * std::tanh(k * d) + 9.81 * k * d / (std::cosh(k * d) * std::cosh(k * d));
    k -= f / df;
  }
  return k;
}

void axes(const Member& m) { benchaxes::default_member_axes(m.p1, m.p2); }

struct Setup {
  Setup() {
    reset_input_state();
    reset_memberloads_state();
    reset_block(gPrintControlBlock);
    gPrintControlBlock.linesPerPage = 1000000;
    gPrintControlBlock.listingUnit = 6;
    DEPTH = kDepth;
    DepthIndex = 1;
    gCardCountBlock.nDPTH = 1;
    gEnvironmentConstants.segmentationCoefficient = 1.0e6f;  // 20 segments
    gRunControlBlock.LOADFS = 2;
    gRunControlBlock.LONO = 1;
    gSeaStateTable.NSEAST = kHeadings;
    for (int h = 1; h <= kHeadings; ++h) {
      gFrequencySeaStates.SEASTF(h, 7) = kFrequencies;
      gFrequencySeaStates.SEASTF(h, 8) = 45.0f * static_cast<float>(h - 1);
    }
    NSTAT = kHeadings * kFrequencies;
    WaveFrequencyLists& w = gWaveFrequencyLists;
    w.WAVFRQ(1) = kFrequencies;
    for (int j = 1; j <= kFrequencies; ++j) {
      const double omega = 0.2 + 0.04 * j;
      w.WAVFRQ(3 + j) = static_cast<float>(omega);
      gWAVNUM(j) = static_cast<float>(wave_number(omega, kDepth));
    }
    VelocitySpectrumMoments& m = gVelocitySpectrumMoments;
    m.RNZ = 101.0f;
    for (int i = 1; i <= 101; ++i) {
      const float z = static_cast<float>(i - 1) * kDepth / 100.0f;
      m.Z(i) = z;
      m.HPVMO(i) = 0.3f * std::exp(0.08f * (z - kDepth));
      m.VPVMO(i) = 0.2f * std::exp(0.08f * (z - kDepth));
    }
    createMemberNodeTables(kMembers, 0);
    for (int i = 0; i < kMembers; ++i) {
      gMemberNodeTables.MEMBEX[static_cast<size_t>(i)] = i + 1;
      gMemberNodeTables.DIAM[static_cast<size_t>(i)] = kD;
    }
    gBuoyancyTotalsBlock.ABUONF = 1.1309734f;
    gMemberLoopControl.ISETYP = gMemberLoopControl.ISEL = 1;
    gCurrentMemberState.DIA = kD;
    gCurrentMemberState.NSEL = 1;
    for (int i = 1; i <= 3; ++i) gCurrentMemberState.TRANS(i, i) = 1.0f;
    gMemberLoopControl.IMPRT.fill(-1);
  }
};

void use_method(int linmet) {
  static const Setup s;
  gRunControlBlock.LINMET = linmet;
  for (int j = 1; j <= kFrequencies; ++j) gWaveFrequencyLists.WAVAMP(j) = linmet == 1 ? 1.0f : 2.0f;
}

int gLastStatus = 0;

float members_pass() {
  freqml::reset_drag_kernel_memo();
  freqml::reset_depth_factor_memo();
  for (int i = 0; i < kMembers; ++i) {
    gCurrentMemberState.IBELM = i + 1;
    axes(kJacket[i]);
    int ierr = 0;
    FRQL84(ierr);
    if (ierr < 0) gLastStatus = ierr;
  }
  return gHarmonicTotals.FX(1).imag();
}

struct Rules {
  double x[20], w[20];
  Rules() {
    double offd[20];
    const double fix[2] = {0, 0};
    GAUSQN(4, 20, 0, 0, 0, fix, offd, x, w);
  }
};

// The point p of member m at or below the level top.
void member_point(const Member& m, float top, int p, float* P) {
  const float f = static_cast<float>(p) / (kPoints - 1);
  for (int i = 0; i < 3; ++i) P[i] = m.p1[i] + f * (m.p2[i] - m.p1[i]);
  P[2] = std::min(P[2], top);
}

// The statistical drag factor at level z: the Gauss-Hermite sum of |v|^3
// over 20 x 20 nodes of the normal-plane velocity's spectral moments there.
float drag_factor(const Rules& r, float z) {
  const float zl = z / kDepth * 100.0f;
  const int i0 = std::min(static_cast<int>(zl), 99);
  const float sh = gVelocitySpectrumMoments.HPVMO(i0 + 1), sv = gVelocitySpectrumMoments.VPVMO(i0 + 1);
  const double s1 = std::sqrt(static_cast<double>(sh)), s2 = std::sqrt(static_cast<double>(sv));
  double a = 0.0;
  for (int ii = 0; ii < 20; ++ii)
    for (int jj = 0; jj < 20; ++jj) {
      const double vn = s1 * 1.4142135623730951 * r.x[ii], vv = s2 * 1.4142135623730951 * r.x[jj];
      const double sp = std::sqrt(vn * vn + vv * vv);
      a += r.w[ii] * r.w[jj] * sp * sp * sp;
    }
  return static_cast<float>(a / 3.14159265358979 / (sh + sv));
}

// The plain loop: at every member, heading, frequency and point the Airy
// velocity and acceleration amplitudes, the Morison inertia and the drag:
// for LINMET 1 the statistical drag factor of the point's level (once per
// member and point into a table: it depends on neither the heading nor the
// frequency) times the velocity, for LINMET 2 the peak drag |V| V. The
// tables are built anew in every pass, as a run builds them.
float plain_pass(int linmet) {
  static const Rules r;
  freqml::reset_drag_kernel_memo();
  freqml::reset_depth_factor_memo();
  float sum = 0.0f;
  for (const Member& m : kJacket) {
    axes(m);
    const CurrentMemberState& s = gCurrentMemberState;
    const float top = std::min(std::max(m.p1[2], m.p2[2]), kDepth + (linmet == 1 ? 0.0f : 2.0f));
    float alfa[kPoints] = {};
    if (linmet == 1)
      for (int p = 0; p < kPoints; ++p) {
        float P[3];
        member_point(m, top, p, P);
        alfa[p] = drag_factor(r, P[2]);
      }
    // The depth factors of each frequency and point, once per member: they
    // do not depend on the heading (the program keeps them so too).
    static float depthFactors[kFrequencies][kPoints][2];
    for (int j = 1; j <= kFrequencies; ++j) {
      const float k = gWAVNUM(j), sk = std::sinh(k * kDepth);
      for (int p = 0; p < kPoints; ++p) {
        float P[3];
        member_point(m, top, p, P);
        depthFactors[j - 1][p][0] = std::cosh(k * P[2]) / sk;
        depthFactors[j - 1][p][1] = std::sinh(k * P[2]) / sk;
      }
    }
    for (int h = 0; h < kHeadings; ++h) {
      const float beta = static_cast<float>(kPi / 4 * h), cb = std::cos(beta), sb = std::sin(beta);
      for (int j = 1; j <= kFrequencies; ++j) {
        const float w = gWaveFrequencyLists.WAVFRQ(3 + j), k = gWAVNUM(j), A = gWaveFrequencyLists.WAVAMP(j);
        for (int p = 0; p < kPoints; ++p) {
          float P[3];
          member_point(m, top, p, P);
          const float phi = k * (P[0] * cb + P[1] * sb);
          const std::complex<float> e(std::cos(phi), -std::sin(phi)), I(0, 1);
          const float Fh = depthFactors[j - 1][p][0], Fv = depthFactors[j - 1][p][1];
          const std::complex<float> vel[3] = {w * A * Fh * cb * e, w * A * Fh * sb * e, I * w * A * Fv * e};
          std::complex<float> vm[3];
          for (int i = 0; i < 3; ++i)
            vm[i] = s.ROTM(i + 1, 1) * vel[0] + s.ROTM(i + 1, 2) * vel[1] + s.ROTM(i + 1, 3) * vel[2];
          const std::complex<float> acc1 = I * w * vm[0], acc3 = I * w * vm[2];
          const float M = kRho * 0.7853982f * kD * kD * kCM;
          std::complex<float> f1 = M * acc1, f3 = M * acc3;
          const float C = 0.5f * kRho * kD * kCD;
          if (linmet == 1) {
            f1 += alfa[p] * C * vm[0];
            f3 += alfa[p] * C * vm[2];
          } else {
            const float mod = std::abs(vm[0]) + std::abs(vm[2]);
            f1 += C * mod * vm[0] / A;
            f3 += C * mod * vm[2] / A;
          }
          sum += f1.real() + f3.imag();
        }
      }
    }
  }
  return sum;
}

constexpr double kEvaluations = static_cast<double>(kMembers) * kHeadings * kFrequencies;

void member_loads(benchmark::State& state, int linmet) {
  use_method(linmet);
  members_pass();
  if (gLastStatus < 0) return state.SkipWithError("member loads failed");
  for (auto _ : state) benchmark::DoNotOptimize(members_pass());
  state.counters["member_frequencies_per_s"] =
      benchmark::Counter(kEvaluations * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // The program's and the plain loop's runs in pairs back to back.
  const benchtiming::PairedTimes t =
      benchtiming::paired_seconds_per_pass(members_pass, [linmet] { return plain_pass(linmet); });
  state.counters["plain_member_frequencies_per_s"] = kEvaluations / t.b;
  state.counters["ratio_to_plain_loop"] = t.ratio;
}
void BM_FrequencyDomainStatistical(benchmark::State& state) { member_loads(state, 1); }
void BM_FrequencyDomainHarmonic(benchmark::State& state) { member_loads(state, 2); }
BENCHMARK(BM_FrequencyDomainStatistical);
BENCHMARK(BM_FrequencyDomainHarmonic);

}  // namespace

BENCHMARK_MAIN();
