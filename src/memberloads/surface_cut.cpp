// The member against the instantaneous surface of a regular wave: the
// member in the vertical plane of the wave direction, the surface profile
// along it at the step's time (the sea state's tabulated surface shifted by
// the distance the wave has travelled), and its wet and dry pieces between
// the points where the member line crosses the profile.
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <immintrin.h>

#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "platform/numconv.h"
#include "waves/wave_setup.h"

constinit SurfaceCutGeometry gSurfaceCutGeometry;
constinit MemberProfile gMemberProfile;
SurfaceCutTable gSurfaceCutTable;
int LCALM = 0;

namespace {

constexpr float kTwoPi = 6.2831855f;
// Range of the calm-sea profile of SFCT84 and SFCP84.
constexpr float kCalmFrom = 0.0f;
constexpr float kCalmTo = 1.0f;

// floor and ceil of v by a truncation in registers instead of a library
// call (the library for magnitudes beyond 2**52 and NaN). A zero result
// takes the sign of v, as the library's does.
double floor_of(double v) {
  if (!(std::fabs(v) < 4.0e15)) return std::floor(v);
  const double t = static_cast<double>(llint_sat(v));
  const double r = t > v ? t - 1.0 : t;
  return r == 0.0 ? std::copysign(0.0, v) : r;
}
double ceil_of(double v) {
  if (!(std::fabs(v) < 4.0e15)) return std::ceil(v);
  const double t = static_cast<double>(llint_sat(v));
  const double r = t < v ? t + 1.0 : t;
  return r == 0.0 ? std::copysign(0.0, v) : r;
}

// A calm-sea profile of two points over [s1 - 10, s2 + 10].
void calm_profile(float s1, float s2, std::vector<float>& xprf, std::vector<float>& eprf) {
  xprf = {s1 - 10.0f, s2 + 10.0f};
  eprf = {0.0f, 0.0f};
}

// Surface height at S of a profile.
float elevation(const std::vector<float>& xprf, const std::vector<float>& eprf, float S) {
  float eta = 0.0f;
  SFEL84(static_cast<int>(xprf.size()), xprf.data(), eprf.data(), S, eta);
  return eta;
}

}  // namespace

void SFIN84(const float* P1, const float* P2, float CREST, float TROUGH, float T, float L, float BETA, float DEPTH_) {
  SurfaceCutGeometry& g = gSurfaceCutGeometry;
  g.X1 = P1[0];
  g.X2 = P2[0];
  g.Y1 = P1[1];
  g.Y2 = P2[1];
  g.Z1 = P1[2];
  g.Z2 = P2[2];
  g.CREST = CREST;
  g.TROUGH = TROUGH;
  g.TPER = T;
  g.WLEN = L;
  g.BETA = BETA;
  g.DEPTH = DEPTH_;
  g.OMEGA = T > 0.0f ? kTwoPi / T : 0.0f;
}

void SFTI84(float TIME) { gSurfaceCutGeometry.TNOW = TIME; }

void SFGE84(int& IERR) {
  SurfaceCutGeometry& g = gSurfaceCutGeometry;
  const float c = std::cos(g.BETA), n = std::sin(g.BETA);
  const float h1 = g.Z1 - g.DEPTH, h2 = g.Z2 - g.DEPTH;
  const float s1 = g.X1 * c + g.Y1 * n, s2 = g.X2 * c + g.Y2 * n;
  IERR = g.X2 - g.X1 == 0.0f && g.Y2 - g.Y1 == 0.0f && g.Z2 - g.Z1 == 0.0f ? -1 : 0;
  if (s1 > s2) {
    g.IEREV = 2;
    g.SMIN = s2;
    g.SMAX = s1;
    g.HMIN = h2;
    g.HMAX = h1;
  } else {
    g.IEREV = 1;
    g.SMIN = s1;
    g.SMAX = s2;
    g.HMIN = h1;
    g.HMAX = h2;
  }
  g.IEDESC = g.HMIN > g.HMAX ? 2 : 1;
  g.LHORIZ = std::fabs(g.Z2 - g.Z1) < 1.0e-7f ? -1 : 0;
}

namespace {

// n distances moved by base (in double precision, rounded once), four at
// a time.
void shifted_run(const float* __restrict dist, double base, float* __restrict x, int n) {
  const __m128d b = _mm_set1_pd(base);
  int p = 0;
  for (; p + 4 <= n; p += 4) {
    const __m128 d = _mm_loadu_ps(dist + p);
    const __m128 lo = _mm_cvtpd_ps(_mm_add_pd(_mm_cvtps_pd(d), b));
    const __m128 hi = _mm_cvtpd_ps(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(d, d)), b));
    _mm_storeu_ps(x + p, _mm_movelh_ps(lo, hi));
  }
  for (; p < n; ++p) x[p] = static_cast<float>(dist[p] + base);
}

// One period of the distances moved by base.
void shifted_period(const float* dist, double base, float* x) { shifted_run(dist, base, x, NSURFP); }

// The distance dr (within one wave length L) the wave has travelled at TIME,
// and the wave-length indices nr[0] .. nr[1] - 1 of a profile that covers
// s0 .. s1 with a period to spare at each end. False when an index lies
// beyond the integers (nr then holds the saturated values).
bool profile_periods(float s0, float s1, float OMEGA, float TIME, float L, double& dr, int* nr) {
  const double k = kTwoPi / L;
  const double d = OMEGA * static_cast<double>(TIME) / k;
  dr = d - floor_of(d / L) * L;
  const double a = s0 - dr, b = s1 - dr;
  const double first = floor_of(a / L) - 1.0, end = floor_of(b / L) + 2.0;
  nr[0] = int_sat(first);
  nr[1] = int_sat(end);
  return first > INT_MIN && end < INT_MAX;  // false for NaN too
}

// A profile over more wave lengths than kMaxPeriods (a member of absurd
// length, or a coordinate far outside the structure), or one whose
// wave-length indices lie beyond the integers (a position or a time so far
// out that the wave's phase there is lost), is refused with an error line
// naming the member and the load case, and IERR -1.
constexpr long long kMaxPeriods = 100000;
bool within_period_limit(bool indexed, const int* nr, int& IERR) {
  const bool tooLong = static_cast<long long>(nr[1]) - nr[0] > kMaxPeriods;
  if (indexed && !tooLong) return true;
  int lc = 0, ierr = 0;
  LDCS84(lc, ierr);
  if (tooLong)
    ListingWrite(2, "(/,A,I8,A,I10,A,I7,A)", " *** ERROR: THE SURFACE PROFILE OF MEMBER", ml::user_member(),
                 " IN LOAD CASE", lc, " SPANS MORE THAN", static_cast<int>(kMaxPeriods), " WAVE LENGTHS");
  else
    ListingWrite(2, "(/,A,I8,A,I10,A)", " *** ERROR: THE SURFACE PROFILE OF MEMBER", ml::user_member(),
                 " IN LOAD CASE", lc, " LIES MORE THAN 2**31 WAVE LENGTHS FROM THE WAVE'S ORIGIN");
  IERR = -1;
  return false;
}

// Position of the last entry of a profile over indices nr[0] .. nr[1] - 1:
// one table spacing after the last point of the last period.
float closing_position(const float* dist, const int* nr, float L, double shift) {
  return static_cast<float>(static_cast<double>(dist[NSURFP - 1]) + (static_cast<double>(nr[1]) - 1.0) * L + shift +
                            (dist[1] - dist[0]));
}

// The work vectors repeated over wave-length indices nr[0] .. nr[1] - 1,
// every position moved by shift.
void repeat_table(const int* nr, double shift, std::vector<float>& XPRF, std::vector<float>& EPRF) {
  const SurfaceProfileArrays& w = gSurfaceProfileArrays;
  const float L = gSurfaceCutGeometry.WLEN;
  const long long periods = std::max(0LL, static_cast<long long>(nr[1]) - nr[0]);
  const size_t np = static_cast<size_t>(NSURFP * periods + 1);
  XPRF.resize(np);
  EPRF.resize(np);
  if (static_cast<int>(w.work1.size()) < NSURFP || static_cast<int>(w.work2.size()) < NSURFP || periods == 0) {
    std::fill(XPRF.begin(), XPRF.end(), 0.0f);
    std::fill(EPRF.begin(), EPRF.end(), 0.0f);
    return;
  }
  const float* dist = w.work1.data();
  const float* elev = w.work2.data();
  float* x = XPRF.data();
  float* e = EPRF.data();
  for (long long n = nr[0]; n < nr[1]; ++n) {
    shifted_period(dist, static_cast<double>(n) * L + shift, x);
    std::memcpy(e, elev, sizeof(float) * NSURFP);
    x += NSURFP;
    e += NSURFP;
  }
  EPRF[np - 1] = EPRF[0];
  XPRF[np - 1] = closing_position(dist, nr, L, shift);
}

}  // namespace

void SFRP84(const int* NRANGE, std::vector<float>& XPRF, std::vector<float>& EPRF) {
  repeat_table(NRANGE, 0.0, XPRF, EPRF);
}

void SFPB84(const float* SRANGE, float OMEGA, float TIME, float L, std::vector<float>& XPRF,
            std::vector<float>& EPRF, int& IERR) {
  IERR = 0;
  if (LCALM != 0) {
    calm_profile(SRANGE[0], SRANGE[1], XPRF, EPRF);
    return;
  }
  if (!(L > 0.0f)) {  // a profile needs a positive wave length
    IERR = -1;
    return;
  }
  double dr = 0.0;
  int nr[2];
  const bool indexed = profile_periods(SRANGE[0], SRANGE[1], OMEGA, TIME, L, dr, nr);
  if (!within_period_limit(indexed, nr, IERR)) return;
  repeat_table(nr, dr, XPRF, EPRF);
}

namespace {

// The member's profile: the same table as SFPB84 over the member's range,
// but only the entries that are read are set: the first two (the spacing),
// the last, and those from a margin before the member's lower end to a
// margin after its upper end. Readers interpolate at points of the member
// only; the rest of the table spans several wave lengths and would cost
// more to fill than all the reading.
void member_window_profile(const SurfaceCutGeometry& g, std::vector<float>& XPRF, std::vector<float>& EPRF,
                           int& IERR) {
  IERR = 0;
  const float L = g.WLEN;
  const SurfaceProfileArrays& w = gSurfaceProfileArrays;
  if (LCALM != 0 || !(L > 0.0f) || static_cast<int>(w.work1.size()) < NSURFP ||
      static_cast<int>(w.work2.size()) < NSURFP || NSURFP < 2) {
    const float range[2] = {g.SMIN, g.SMAX};
    SFPB84(range, g.OMEGA, g.TNOW, L, XPRF, EPRF, IERR);
    return;
  }
  double dr = 0.0;
  int nr[2];
  const bool indexed = profile_periods(g.SMIN, g.SMAX, g.OMEGA, g.TNOW, L, dr, nr);
  if (!within_period_limit(indexed, nr, IERR)) return;
  const long long periods = std::max(0LL, static_cast<long long>(nr[1]) - nr[0]);
  const long long np = NSURFP * periods + 1;
  XPRF.resize(static_cast<size_t>(np));
  EPRF.resize(static_cast<size_t>(np));
  const float* dist = w.work1.data();
  const float* elev = w.work2.data();
  // Entry i of the table: point p of wave-length index n.
  auto set = [&](long long i) {
    const long long n = nr[0] + i / NSURFP;
    const int p = static_cast<int>(i % NSURFP);
    XPRF[static_cast<size_t>(i)] = static_cast<float>(dist[p] + (static_cast<double>(n) * L + dr));
    EPRF[static_cast<size_t>(i)] = elev[p];
  };
  set(0);
  set(1);
  EPRF[static_cast<size_t>(np - 1)] = EPRF[0];
  XPRF[static_cast<size_t>(np - 1)] = closing_position(dist, nr, L, dr);
  const double dx = static_cast<double>(XPRF[1]) - XPRF[0];
  // Readers look at most two entries beyond the member's range; a few more
  // cover the rounding of the projected member points.
  const double margin = 8.0;
  double lo = floor_of((g.SMIN - XPRF[0]) / dx) - margin, hi = ceil_of((g.SMAX - XPRF[0]) / dx) + margin;
  if (!(dx > 0.0) || !(lo <= hi)) {  // no usable spacing: the whole table
    lo = 2.0;
    hi = static_cast<double>(np - 2);
  }
  const long long from = llint_sat(std::max(lo, 2.0));
  const long long to = llint_sat(std::min(hi, static_cast<double>(np - 2)));
  // The window period by period: each run of entries of one wave-length
  // index is one vector loop and one copy.
  for (long long i = from; i <= to;) {
    const long long n = nr[0] + i / NSURFP;
    const int p = static_cast<int>(i % NSURFP);
    const int run = static_cast<int>(std::min<long long>(NSURFP - p, to - i + 1));
    shifted_run(dist + p, static_cast<double>(n) * L + dr, XPRF.data() + i, run);
    std::memcpy(EPRF.data() + i, elev + p, sizeof(float) * static_cast<size_t>(run));
    i += run;
  }
}

}  // namespace

void SFPR84(int ITANK, int& IERR) {
  IERR = 0;
  const SurfaceCutGeometry& g = gSurfaceCutGeometry;
  MemberProfile& m = gMemberProfile;
  if (ITANK != 0) {
    const SurfaceProfileArrays& w = gSurfaceProfileArrays;
    m.XPRF = w.work1;
    m.EPRF = w.work2;
    m.NP = static_cast<int>(m.XPRF.size());
    return;
  }
  member_window_profile(g, m.XPRF, m.EPRF, IERR);
  m.NP = static_cast<int>(m.XPRF.size());
  if (IERR < 0) ml::error_return("SFPR84", IERR);
}

void SFEL84(int NP, const float* XPRF, const float* EPRF, float S, float& ETA) {
  if (NP < 2) return;
  if (NP == 2) {
    ETA = 0.0f;
    return;
  }
  const double dx = static_cast<double>(XPRF[1]) - XPRF[0];
  const double kk = ceil_of((static_cast<double>(S) - XPRF[0]) / dx);
  if (!(kk < NP)) {
    ETA = EPRF[NP - 1];
    return;
  }
  if (!(kk >= 2)) {
    ETA = EPRF[0];
    return;
  }
  const int k = int_sat(kk);
  const double x0 = XPRF[k - 2], x1 = XPRF[k - 1], x2 = XPRF[k];
  const double y0 = EPRF[k - 2], y1 = EPRF[k - 1], y2 = EPRF[k];
  const double s = S;
  ETA = static_cast<float>(y0 * (s - x1) * (s - x2) / ((x0 - x1) * (x0 - x2)) +
                           y1 * (s - x0) * (s - x2) / ((x1 - x0) * (x1 - x2)) +
                           y2 * (s - x0) * (s - x1) / ((x2 - x0) * (x2 - x1)));
}

void SFPJ84(const float* XY, float BETA, float DEPTH_, float* OUT) {
  // The heading is the sea state's for every call of its steps: its cosine
  // and sine are kept with its bits.
  static std::uint32_t heading = std::bit_cast<std::uint32_t>(0.0f);
  static float c = 1.0f, n = 0.0f;
  if (const std::uint32_t bits = std::bit_cast<std::uint32_t>(BETA); bits != heading) {
    heading = bits;
    c = std::cos(BETA);
    n = std::sin(BETA);
  }
  OUT[0] = XY[0] * c + XY[2] * n;
  OUT[1] = XY[1] * c + XY[3] * n;
  OUT[2] = 0.0f;
  OUT[3] = 0.0f;
  OUT[4] = gSurfaceCutGeometry.Z1 - DEPTH_;
  OUT[5] = gSurfaceCutGeometry.Z2 - DEPTH_;
}

void SFPA84(const float* A, const float* B, const float* C, int& FLAG) {
  FLAG = 0;
  const float ab[2] = {B[0] - A[0], B[1] - A[1]};
  const float cb[2] = {B[0] - C[0], B[1] - C[1]};
  const float lab = std::sqrt(ab[0] * ab[0] + ab[1] * ab[1]);
  const float lcb = std::sqrt(cb[0] * cb[0] + cb[1] * cb[1]);
  if (lab < 1.0e-5f || lcb < 1.0e-5f) {
    FLAG = 1;
    return;
  }
  const float ac[2] = {C[0] - A[0], C[1] - A[1]};
  const float lac = std::sqrt(ac[0] * ac[0] + ac[1] * ac[1]);
  if (lac == 0.0f) return;
  const float diff = std::fabs(ab[0] / lab - ac[0] / lac) + std::fabs(ab[1] / lab - ac[1] / lac);
  if (diff < 1.0e-5f) FLAG = 1;
}

void SFOR84(const float* A, const float* B, const float* C, int& IORI) {
  const float cross = (B[1] - A[1]) * (C[0] - B[0]) - (B[0] - A[0]) * (C[1] - B[1]);
  if (std::fabs(cross) < 1.0e-6f)
    IORI = 0;
  else
    IORI = cross > 0.0f ? 1 : 2;
}

void SFLX84(const float* SEG1, const float* SEG2, float& S, float& H, int& ISTAT) {
  // Lines a1 s + b1 h = c1 through each segment's two points.
  const double a1 = static_cast<double>(SEG1[3]) - SEG1[2], b1 = static_cast<double>(SEG1[0]) - SEG1[1];
  const double c1 = a1 * SEG1[0] + b1 * SEG1[2];
  const double a2 = static_cast<double>(SEG2[3]) - SEG2[2], b2 = static_cast<double>(SEG2[0]) - SEG2[1];
  const double c2 = a2 * SEG2[0] + b2 * SEG2[2];
  const double det = a1 * b2 - a2 * b1;
  if (det == 0.0) {
    ISTAT = -1;
    return;
  }
  S = static_cast<float>((c1 * b2 - c2 * b1) / det);
  H = static_cast<float>((a1 * c2 - a2 * c1) / det);
  ISTAT = 1;
}

void SFSX84(const float* SEG1, const float* SEG2, float& S, float& H, int& ICODE) {
  const float M1[2] = {SEG1[0], SEG1[2]}, M2[2] = {SEG1[1], SEG1[3]};
  const float Q1[2] = {SEG2[0], SEG2[2]}, Q2[2] = {SEG2[1], SEG2[3]};
  int o1, o2, o3, o4;
  ICODE = -1;
  // Both member ends on one side of the profile segment: no crossing (the
  // usual case along a profile, so the other two orientations wait).
  SFOR84(Q1, Q2, M1, o1);
  SFOR84(Q1, Q2, M2, o2);
  if (o1 == o2) return;
  SFOR84(M1, M2, Q1, o3);
  SFOR84(M1, M2, Q2, o4);
  if (o3 == o4) return;
  int st = 0;
  SFLX84(SEG1, SEG2, S, H, st);
  int f1 = 0, f2 = 0;
  SFPA84(Q1, M1, Q2, f1);
  SFPA84(Q1, M2, Q2, f2);
  if ((o1 == 0 || o2 == 0) && (o3 == 0 || o4 == 0))
    ICODE = 111;
  else if (f1 == 1 || f2 == 1)
    ICODE = 2;
  else if (o1 == 0 || o2 == 0 || o3 == 0 || o4 == 0)
    ICODE = 11;
  else
    ICODE = 1;
  if (st < 0 && (ICODE == 1 || ICODE == 11)) ICODE = -1;  // parallel lines cross nowhere
}

namespace {

// Sides of the member line M1-M2 of n <= 64 profile entries (s x[j],
// height e[j]) as two bit sets: bit j of off is set when entry j is off the
// line, bit j of below when it is moreover not above it. SFOR84's side is
// 0 on the line, 1 and 2 off it; this is the same arithmetic four entries
// at a time.
void entry_sides(const float* M1, const float* M2, const float* x, const float* e, int n, std::uint64_t& off,
                 std::uint64_t& below) {
  const float dh = M2[1] - M1[1], ds = M2[0] - M1[0];
  const float s2 = M2[0], h2 = M2[1];
  off = below = 0;
  const __m128 vdh = _mm_set1_ps(dh), vds = _mm_set1_ps(ds), vs2 = _mm_set1_ps(s2), vh2 = _mm_set1_ps(h2);
  const __m128 tiny = _mm_set1_ps(1.0e-6f), zero = _mm_setzero_ps();
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  int j = 0;
  for (; j + 4 <= n; j += 4) {
    const __m128 cross = _mm_sub_ps(_mm_mul_ps(vdh, _mm_sub_ps(_mm_loadu_ps(x + j), vs2)),
                                    _mm_mul_ps(vds, _mm_sub_ps(_mm_loadu_ps(e + j), vh2)));
    off |= static_cast<std::uint64_t>(_mm_movemask_ps(_mm_cmpnlt_ps(_mm_and_ps(cross, magnitude), tiny))) << j;
    below |= static_cast<std::uint64_t>(_mm_movemask_ps(_mm_cmpngt_ps(cross, zero))) << j;
  }
  for (; j < n; ++j) {
    const float cross = dh * (x[j] - s2) - ds * (e[j] - h2);
    off |= static_cast<std::uint64_t>(!(std::fabs(cross) < 1.0e-6f)) << j;
    below |= static_cast<std::uint64_t>(!(cross > 0.0f)) << j;
  }
}

}  // namespace

void SFCR84(int& NB, int& IERR) {
  IERR = 0;
  const SurfaceCutGeometry& g = gSurfaceCutGeometry;
  const MemberProfile& m = gMemberProfile;
  SurfaceCutTable& t = gSurfaceCutTable;
  NB = 2;
  t.W.assign(2, 0);
  if (t.F.size() < 2) t.F = {0.0f, 1.0f};
  const int np = static_cast<int>(m.XPRF.size());
  auto eta_at = [&](float s) { return np == 2 ? 0.0f : elevation(m.XPRF, m.EPRF, s); };

  const float etaA = eta_at(g.SMIN);
  bool onSurface = false;
  if (std::fabs(etaA - g.HMIN) > 0.001f) {
    t.W[0] = g.HMIN < etaA ? 1 : 0;
  } else {
    onSurface = true;
    t.W[0] = g.IEDESC == 2 || g.LHORIZ != 0 ? 1 : 0;
  }
  if (np < 2) return;

  const double dx = static_cast<double>(m.XPRF[1]) - m.XPRF[0];
  const long long ka = llint_sat(ceil_of((g.SMIN - m.XPRF[0]) / dx));
  const long long kb = llint_sat(ceil_of((g.SMAX - m.XPRF[0]) / dx));
  const float member[4] = {g.SMIN, g.SMAX, g.HMIN, g.HMAX};
  const float M1[2] = {g.SMIN, g.HMIN}, M2[2] = {g.SMAX, g.HMAX};
  // The lower end, the crossings and their levels; the room is kept from
  // step to step.
  static std::vector<float> sb, zb;
  sb.assign(1, g.SMIN);
  zb.assign(1, g.HMIN);
  int previous = 0;
  bool firstSkipped = false;
  // Segments kFirst .. kLast (segment k joins entries k - 1 and k, from 0),
  // 63 at a time: the sides of the block's 64 entries first, then the
  // segments whose two ends lie on different sides of the member line. A
  // segment with both ends on one side does not cross the member (SFSX84
  // gives -1), and one right after a crossing at a profile point (11, 111)
  // is the other half of that crossing.
  const long long kFirst = std::max(1LL, ka - 1);
  const long long kLast = std::min<long long>(kb + 1, np - 1);
  constexpr int kBlock = 63;
  for (long long k0 = kFirst; k0 <= kLast; k0 += kBlock) {
    const int n = static_cast<int>(std::min<long long>(kBlock, kLast - k0 + 1));
    const size_t i0 = static_cast<size_t>(k0 - 1);
    std::uint64_t off = 0, below = 0;
    entry_sides(M1, M2, m.XPRF.data() + i0, m.EPRF.data() + i0, n + 1, off, below);
    const std::uint64_t change = ((off ^ (off >> 1)) | ((below ^ (below >> 1)) & off)) & ((std::uint64_t{1} << n) - 1);
    int j = 0;
    while (j < n) {
      if (previous == 11 || previous == 111) {
        previous = 0;
        ++j;
        continue;
      }
      const std::uint64_t ahead = change >> j;
      if (ahead == 0) {  // no change of side in the rest of the block
        previous = -1;
        break;
      }
      const int d = j + std::countr_zero(ahead);
      if (d > j) previous = -1;
      const size_t i = i0 + static_cast<size_t>(d);
      j = d + 1;
      const float segment[4] = {m.XPRF[i], m.XPRF[i + 1], m.EPRF[i], m.EPRF[i + 1]};
      float s = 0.0f, h = 0.0f;
      int code = -1;
      SFSX84(member, segment, s, h, code);
      previous = code;
      if (code != 1 && code != 11) continue;
      if (onSurface && !firstSkipped) {
        firstSkipped = true;
        continue;
      }
      sb.push_back(s);
      zb.push_back(eta_at(s));
    }
  }
  if (sb.size() == 1) return;  // no crossing

  NB = static_cast<int>(sb.size()) + 1;
  sb.push_back(g.SMAX);
  zb.push_back(g.HMAX);
  t.W.assign(static_cast<size_t>(NB - 1), 0);
  const float hMid = 0.5f * (zb[0] + zb[1]);
  t.W[0] = hMid < eta_at(0.5f * (sb[0] + sb[1])) ? 1 : 0;
  for (int k = 1; k <= NB - 2; ++k) t.W[static_cast<size_t>(k)] = (t.W[0] + k + 1) % 2 == 0 ? 2 : 0;
  if (g.IEREV == 2) {
    std::reverse(sb.begin(), sb.end());
    std::reverse(zb.begin(), zb.end());
    std::reverse(t.W.begin(), t.W.end());
  }
  t.F.assign(static_cast<size_t>(NB), 0.0f);
  const double full = std::hypot(static_cast<double>(sb.back()) - sb[0], static_cast<double>(zb.back()) - zb[0]);
  for (int k = 2; k <= NB - 1; ++k) {
    const size_t j = static_cast<size_t>(k - 1);
    t.F[j] = static_cast<float>(std::hypot(static_cast<double>(sb[j]) - sb[0], static_cast<double>(zb[j]) - zb[0]) / full);
  }
  t.F[0] = 0.0f;
  t.F[static_cast<size_t>(NB - 1)] = 1.0f;
}

namespace {

void calm_cut(int& NB) {
  const SurfaceCutGeometry& g = gSurfaceCutGeometry;
  SurfaceCutTable& t = gSurfaceCutTable;
  const float h1 = g.Z1 - g.DEPTH, h2 = g.Z2 - g.DEPTH;
  NB = std::max(h1, h2) > 0.0f ? 3 : 2;
  t.F.assign(static_cast<size_t>(NB), 0.0f);
  t.W.assign(static_cast<size_t>(NB - 1), 0);
  if (NB == 3) t.F[1] = -h1 / (h2 - h1);
  t.F[static_cast<size_t>(NB - 1)] = 1.0f;
  t.W[0] = h1 <= 0.0f ? 1 : 0;
  if (NB == 3) t.W[1] = t.W[0] == 0 ? 2 : 0;
}

}  // namespace

void SFCT84(int& IERR) {
  IERR = 0;
  int nb = 2;
  if (LCALM != 0) {
    calm_cut(nb);
    MemberProfile& m = gMemberProfile;
    calm_profile(kCalmFrom, kCalmTo, m.XPRF, m.EPRF);
    m.NP = 2;
  } else {
    SFCR84(nb, IERR);
  }
  gSurfaceCutTable.NPC = nb - 1;
}

void SFCP84(int& NB, int& IERR) {
  IERR = 0;
  calm_cut(NB);
  gSurfaceCutTable.NPC = NB - 1;
  const SurfaceCutGeometry& g = gSurfaceCutGeometry;
  MemberProfile& m = gMemberProfile;
  const float range[2] = {kCalmFrom, kCalmTo};
  SFPB84(range, g.OMEGA, g.TNOW, g.WLEN, m.XPRF, m.EPRF, IERR);
  m.NP = static_cast<int>(m.XPRF.size());
}

void SurfaceCutOnePiece() {
  SurfaceCutTable& t = gSurfaceCutTable;
  t.NPC = 1;
  t.F.assign(2, 0.0f);
  t.F[1] = 1.0f;
  t.W.assign(1, 1);
}
