// Automatic number of load segments: the load per unit length sampled at 21
// points of the loaded part decides either which samples become segment
// ends (point selection) or how many equal segments reproduce its integral
// within the tolerance of the MSEG card.
#include <algorithm>
#include <cmath>
#include <vector>

#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "memberloads/load_pass_tables.h"
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "platform/numconv.h"
#include "waves/point_kinematics.h"
#include "waves/wave_services.h"

// Chooses how many load segments a member part gets from the shape of its load. LSEG84 computes
// the load per unit length at 21 evenly spaced points, storing component 1 for the whole row of
// points and then component 3. Depending on the settings it then lets SegmentPointSelection mark
// samples as segment ends, or lets SegmentCountByIntegral look for an equal division. The count
// below outlives a call, so a search that finds no count leaves the previous one in place. The
// other helpers are general interpolation and line fitting.
int gEqualSegmentCount = 0;

void EvenValues(int N, float A, float B, float* V) {
  if (N < 1) return;
  V[0] = A;
  if (N < 2) return;
  const float step = (B - A) / static_cast<float>(N - 1);
  for (int i = 1; i < N - 1; ++i) V[i] = V[i - 1] + step;
  // The end value is set directly, because the repeated additions above gather rounding error.
  V[N - 1] = B;
}

// Fills one coordinate at a time into c and spreads it over P, which holds x, y, z of a point side
// by side.
void EvenPoints(int N, const float* P1, const float* P2, float* P) {
  std::vector<float> c(static_cast<size_t>(std::max(N, 0)));
  for (int k = 0; k < 3; ++k) {
    EvenValues(N, P1[k], P2[k], c.data());
    for (int i = 0; i < N; ++i) P[3 * i + k] = c[static_cast<size_t>(i)];
  }
}

void InterpolateEven(int N, int M, const float* X, const float* Y, const float* XP, float* YP) {
  if (N < 2) return;
  const float span = X[N - 1] - X[0];
  for (int j = 0; j < M; ++j) {
    const float x = XP[j];
    // A point below the table leaves its YP entry untouched, so the caller must preset it; a point
    // above the table is extrapolated from the last interval.
    if (x < X[0]) continue;
    // Finds the interval directly, which needs evenly spaced X. With N = 5 over 0 to 1, x = 0.6
    // gives floor(2.4) + 1 = 3, and t = (0.6 - 0.5) / 0.25 = 0.4.
    int i = int_sat(std::floor((x - X[0]) * (N - 1) / span)) + 1;
    i = std::min(i, N - 1);
    const float t = (x - X[i - 1]) / (X[i] - X[i - 1]);
    YP[j] = Y[i - 1] + t * (Y[i] - Y[i - 1]);
  }
}

// Least-squares line Y = A * X + B. R is the distance of the correlation coefficient from 1 in
// size, so 0 means a perfect line. X and Y must both vary, otherwise the divisions have a zero
// denominator.
void LineFit(int N, const float* X, const float* Y, float& A, float& B, float& R) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
  for (int i = 0; i < N; ++i) {
    sx += X[i];
    sy += Y[i];
    sxx += static_cast<double>(X[i]) * X[i];
    sxy += static_cast<double>(X[i]) * Y[i];
    syy += static_cast<double>(Y[i]) * Y[i];
  }
  const double d = N * sxx - sx * sx;
  A = static_cast<float>((N * sxy - sx * sy) / d);
  B = static_cast<float>((sy * sxx - sx * sxy) / d);
  const double r = (N * sxy - sx * sy) / std::sqrt(d * (N * syy - sy * sy));
  R = static_cast<float>(std::fabs(1.0 - std::fabs(r)));
}

// The result of LogInterpolate's last call, repeated below X(1).
namespace {
float gLogInterpolatePrevious = 0.0f;
}

void reset_log_interpolate() { gLogInterpolatePrevious = 0.0f; }

// Interpolates linearly in the logarithm of Y between two points, so both Y must be positive. Y =
// 1 and 100 give 10 halfway.
void LogInterpolate(const float* X, const float* Y, float XP, float& YP) {
  if (XP < X[0]) {
    YP = gLogInterpolatePrevious;
    return;
  }
  const float t = (XP - X[0]) / (X[1] - X[0]);
  YP = std::exp((1.0f - t) * std::log(Y[0]) + t * std::log(Y[1]));
  gLogInterpolatePrevious = YP;
}

void SegmentPointSelection(int N, const float* F, const float* S, int& NSEL, int* MARKS) {
  const float tol = gAutoSegmentationSettings.factor;
  for (int k = 0; k < N; ++k) MARKS[k] = -1;
  NSEL = 0;
  if (N < 3) return;
  const float* F1 = F;
  const float* F3 = F + N;
  // Half the sample spacing, taken from the first interval; the trapezoid sums below rely on even
  // spacing.
  const float h = 0.5f * (S[1] - S[0]);
  std::vector<double> C1(static_cast<size_t>(N)), A1(static_cast<size_t>(N)), C3(static_cast<size_t>(N)),
      A3(static_cast<size_t>(N));
  for (int m = 1; m <= N - 1; ++m) {
    C1[m] = C1[m - 1] + (F1[m - 1] + F1[m]) * h;
    A1[m] = A1[m - 1] + (std::fabs(F1[m - 1]) + std::fabs(F1[m])) * h;
    C3[m] = C3[m - 1] + (F3[m - 1] + F3[m]) * h;
    A3[m] = A3[m - 1] + (std::fabs(F3[m - 1]) + std::fabs(F3[m])) * h;
  }
  // Compares the integrals of the absolute load, so a component that changes sign along the part
  // is not underrated by cancellation.
  const bool third = A3[N - 1] > A1[N - 1];
  const float* Fc = third ? F3 : F1;
  const std::vector<double>& Cc = third ? C3 : C1;
  const std::vector<double>& Ac = third ? A3 : A1;
  const double atot = Ac[N - 1], ctot = Cc[N - 1];
  const int middle = (N + 1) / 2;
  auto select = [&](int k) { MARKS[k - 1] = 1; };
  // Error in percent when one straight line from end to end replaces the whole load. It compares
  // with ctot without a length factor, so S must run from 0 to 1.
  const double e0 = ((Fc[0] + Fc[N - 1]) * 0.5 - ctot) * 100.0 / ctot;
  if (std::fabs(e0) < tol) {
    select(1);
    select(middle);
    select(N);
  } else {
    select(1);
    int a = 1;
    for (int j = 3; j <= N; ++j) {
      const double T = (Fc[a - 1] + Fc[j - 1]) * h * (j - a);
      const double E = Cc[j - 1] - Cc[a - 1];
      const double AJ = Ac[j - 1] - Ac[a - 1];
      // A nearly zero integral would blow up the percentage below, so the chord is stretched by
      // another sample instead.
      if (j < N && std::fabs(E) < 1.0e-6) continue;
      // The chord's share of the tolerance by length, loosened where it carries little load. With
      // N = 21 and tol = 1, a chord over 4 intervals gets 0.2 percent; if it holds a tenth of the
      // absolute load, it may be off by 2 percent.
      const double allow = (j - a) * (tol / (N - 1)) / (AJ / atot);
      const double e = (T - E) * 100.0 / E;
      if (std::fabs(e) <= allow) {
        if (j == N) select(N);
      } else if (j < N) {
        select(j - 1);
        // The next chord starts at the last sample that still fitted. The following j is a + 2, so
        // a chord spans at least two intervals.
        a = j - 1;
      } else {
        if (std::fabs(e) >= 2.0 * tol) select(N - 1);
        select(N);
      }
    }
    int selected = 0;
    for (int k = 0; k < N; ++k) selected += MARKS[k] == 1 ? 1 : 0;
    // With both ends marked in either branch, this guarantees at least three marks and so at least
    // two segments.
    if (selected == 2 && MARKS[0] == 1 && MARKS[N - 1] == 1) select(middle);
  }
  for (int k = 0; k < N; ++k) NSEL += MARKS[k] == 1 ? 1 : 0;
}

void SegmentCountByIntegral(int N, const float* S, const float* F, float TOL, float& I, int& NCOUNT) {
  double integral = 0.0;
  for (int k = 0; k < N - 1; ++k) integral += 0.5 * (F[k] + F[k + 1]) * (S[k + 1] - S[k]);
  I = static_cast<float>(integral);
  double previous = 100.0;
  for (int n = 2; n <= N - 1; ++n) {
    std::vector<float> x(static_cast<size_t>(n + 1)), v(static_cast<size_t>(n + 1));
    for (int i = 0; i <= n; ++i) x[static_cast<size_t>(i)] = static_cast<float>(i) / n;
    x[static_cast<size_t>(n)] = 1.0f;
    for (int i = 0; i <= n; ++i) {
      const float xi = x[static_cast<size_t>(i)];
      // Interval of the 21-point table that holds xi; this needs S evenly spaced from 0 to 1.
      const int k = std::min(int_sat(std::floor((N - 1) * xi)) + 1, N - 1);
      if (xi >= 1.0f) {
        v[static_cast<size_t>(i)] = F[N - 1];
        continue;
      }
      const float t = (xi - S[k - 1]) / (S[k] - S[k - 1]);
      v[static_cast<size_t>(i)] = F[k - 1] + t * (F[k] - F[k - 1]);
    }
    double In = 0.0;
    for (int i = 0; i < n; ++i) In += 0.5 * (v[static_cast<size_t>(i)] + v[static_cast<size_t>(i) + 1]) / n;
    const double e = std::fabs((In - integral) / integral) * 100.0;
    // NCOUNT changes when the error drops from above TOL to below it, so the last such drop wins.
    // Errors of 5, 0.8, 1.5 and 0.6 for n = 2 to 5 with TOL = 1 set it to 3 and then to 5.
    if (e < TOL && previous > TOL) NCOUNT = n;
    previous = e;
  }
}

void LSEG84(const float* XP1, const float* XP2, float HW, int NMAX, int& NSEG, int& IERR) {
  (void)HW;
  (void)NMAX;
  constexpr int K = 21;
  CurrentMemberState& s = gCurrentMemberState;
  MemberGeometryBlock& g = gMemberGeometryBlock;
  const MemberLoopControl& l = gMemberLoopControl;
  const PartLoadControl& pc = gPartLoadControl;
  const AutoSegmentationSettings& a = gAutoSegmentationSettings;
  const EnvironmentConstants& env = gEnvironmentConstants;
  NSEG = 2;

  const MemberNodeTables& m = gMemberNodeTables;
  const int ibelm = s.IBELM;
  const bool inTable = ibelm >= 1 && ibelm <= static_cast<int>(m.DIAM.size());
  const float diam = inTable ? m.DIAM[static_cast<size_t>(ibelm - 1)] : s.DIA;
  const float cperm = inTable ? m.CPERM[static_cast<size_t>(ibelm - 1)] : 1.0f;
  float abuo = 0, afl = 0, ain = 0;
  BARE84(s.IFLOO == 1, pc.LBUOY != 0, diam == -999999.0f, gSpecialOptions.OPT[6], gBuoyancyTotalsBlock.ABUONF,
         gBuoyancyTotalsBlock.ABUOFL, abuo, afl, ain);
  const float b = env.waterDensity * env.gravity * abuo * cperm;
  float buoy[3] = {b * s.ROTM(1, 3), b * s.ROTM(2, 3), b * s.ROTM(3, 3)};
  if (gSpecialOptions.OPT[10] == 0) buoy[1] = 0.0f;

  float P[3 * K], S[K];
  EvenPoints(K, XP1, XP2, P);
  for (int c = 0; c < 3; ++c) P[3 * (K - 1) + c] = XP2[c];
  EvenValues(K, 0.0f, 1.0f, S);
  float vel[3 * K] = {}, acc[3 * K] = {};
  if (s.H > 0.0f) WKIN84_POINTS(K, P, vel, acc, 0, IERR);

  if (pc.LNOHYD != 0) {
    LAUTSG = 0;
    NSEG = 2;
    return;
  }
  float F[2 * K];  // F1 of the samples, then F3
  for (int k = 0; k < K; ++k) {
    const float* p = P + 3 * k;
    for (int c = 1; c <= 3; ++c) {
      g.WVEL(c) = vel[3 * k + c - 1];
      g.WACC(c) = acc[3 * k + c - 1];
    }
    // CHYD84 and MORD84 take the velocities from the shared geometry block, so it is refilled for
    // each sample and holds those of the last one afterwards.
    g.CVEL.fill(0.0f);
    if (l.ICTAB >= 1) {
      float zw = DEPTH, vc[3] = {0, 0, 0};
      WSUR84(p, zw, IERR);
      CVEL84(zw - DEPTH, p, l.ICTAB, s.ICSTR, vc, IERR);
      ROTV84(vc, s.ROTM.data(), g.CVEL.data());
    }
    bool cdset = false, cmset = false;
    float dinr = 0, ddrg = 0;
    CHYD84(p, cdset, cmset, dinr, ddrg, IERR);
    float fi[3], fd[3];
    MORD84(dinr, ddrg, fi, fd);
    float f1 = fi[0] + fd[0], f3 = fi[2] + fd[2];
    if (pc.LBUOY != 0) {
      f1 += buoy[0];
      f3 += buoy[2];
    }
    F[k] = f1;
    F[K + k] = f3;
  }
  const int mode = a.firstSwitch ? -1 : 0;
  int candidate = 0;
  if (mode == -1) {
    int nsel = 0, marks[K];
    SegmentPointSelection(K, F, S, nsel, marks);
    for (int k = 1; k <= K; ++k) ISELPT(k) = marks[k - 1];
    // Marks are segment ends, so there is one segment fewer than marks.
    candidate = nsel - 1;
  } else {
    float m1 = 0.0f, m3 = 0.0f;
    for (int k = 0; k < K; ++k) {
      m1 = std::max(m1, std::fabs(F[k]));
      m3 = std::max(m3, std::fabs(F[K + k]));
    }
    const float* Fc = m1 < m3 ? F + K : F;
    double sum = 0.0;
    for (int k = 0; k < K; ++k) sum += Fc[k];
    // Loads that cancel would make the percentage error meaningless, so the search is skipped and
    // the minimum below decides.
    if (std::fabs(sum) <= 1.0e-6) {
      gEqualSegmentCount = 0;
    } else {
      float I = 0.0f;
      SegmentCountByIntegral(K, S, Fc, a.factor, I, gEqualSegmentCount);
    }
    candidate = gEqualSegmentCount;
  }
  LAUTSG = mode;
  NSEG = candidate > a.segmentMaximum ? a.segmentMaximum : std::max(candidate, 2);
}
