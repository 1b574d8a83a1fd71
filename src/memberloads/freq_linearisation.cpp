// Statistical linearisation of the drag |v| v for a Gaussian sea with a
// current: the particle velocity normal to the member is a two-component
// normal variable whose covariance comes from the velocity variances of the
// sea state at the level of the point; ALFA is the least-squares factor of
// |v| v on the fluctuation and the mean of |v| v is kept as a constant
// part. The expectations are taken with a 20 x 20 Gauss-Hermite product
// rule in the principal axes of the normal-plane covariance.
#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <cmath>

#include <xmmintrin.h>

#include "irregular_sea/frequency_domain.h"
#include "memberloads/freq_internal.h"
#include "memberloads/freq_loads.h"
#include "memberloads/member_common.h"
#include "numerics/quadrature.h"
#include "platform/record_io.h"
#include "platform/vector_path.h"

namespace freqml {

const QuadratureRules& rules() {
  static const QuadratureRules r = [] {
    QuadratureRules q{};
    double offd[20];
    const double fix[2] = {0.0, 0.0};
    GAUSQN(1, 11, 0.0, 0.0, 0, fix, offd, q.legendreNode, q.legendreWeight);
    GAUSQN(4, 20, 0.0, 0.0, 0, fix, offd, q.hermiteNode, q.hermiteWeight);
    return q;
  }();
  return r;
}

}  // namespace freqml

namespace {

// Element (i, j) of a 3x3 matrix stored by columns.
inline double& at(double* M, int i, int j) { return M[(i - 1) + 3 * (j - 1)]; }
inline double at(const double* M, int i, int j) { return M[(i - 1) + 3 * (j - 1)]; }
// Row r of a basis stored by columns.
inline void row(const double* T, int r, double* v) {
  for (int j = 1; j <= 3; ++j) v[j - 1] = at(T, r, j);
}
// x^T C x for a symmetric 3x3 C.
double quad_form(const double* C, const double* x) {
  double s = 0.0;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) s += x[i - 1] * at(C, i, j) * x[j - 1];
  return s;
}

// Results of the kernel by its inputs. The linearisation depends only on
// the sea state, the level, the member axis and the current, so the
// frequencies of a sea state ask for the same values again and again; a
// result is reused only for bit-identical inputs. An entry holds a result
// while its generation is the table's: a reset opens a new generation
// without touching the table's pages (generation 0 marks an empty entry).
struct KernelEntry {
  double key[9];
  double alfa;
  double V[3];
  unsigned generation;
};
struct KernelCache {
  KernelEntry entry[4096];
  unsigned generation = 1;
};
constinit KernelCache gKernelCache{};

// The slot of a key: its nine words mixed a word at a time.
KernelEntry& cache_slot(const double* key) {
  std::uint64_t h = 1469598103934665603ull;
  for (int i = 0; i < 9; ++i) {
    std::uint64_t w;
    std::memcpy(&w, key + i, sizeof w);
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 32;
  }
  return gKernelCache.entry[(h ^ (h >> 29)) & 4095u];
}

// The first level i = 2 .. rows with z < Z(i), else rows (Z 1-based at
// Z[0]): four levels compared at a time, the first match taken as the
// plain search would.
int first_level_above(const float* Z, int rows, float z) {
  const __m128 zv = _mm_set1_ps(z);
  int i = 2;
  for (; i + 3 <= rows; i += 4) {
    const int hit = _mm_movemask_ps(_mm_cmplt_ps(zv, _mm_loadu_ps(Z + (i - 1))));
    if (hit != 0) return i + __builtin_ctz(static_cast<unsigned>(hit));
  }
  for (; i <= rows; ++i)
    if (z < Z[i - 1]) return i;
  return rows;
}

}  // namespace

void EQCROS(const double* a, const double* b, double* c) {
  const double c0 = a[1] * b[2] - a[2] * b[1];
  const double c1 = a[2] * b[0] - a[0] * b[2];
  const double c2 = a[0] * b[1] - a[1] * b[0];
  c[0] = c0;
  c[1] = c1;
  c[2] = c2;
}

void EQDOT(const double* a, const double* b, double& s) { s = a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void EQBASE(const double* EVEC, double* T) {
  const double ex[3] = {1.0, 0.0, 0.0}, ey[3] = {0.0, 1.0, 0.0};
  double n[3], m[3], nn = 0.0;
  EQCROS(ex, EVEC, n);
  EQDOT(n, n, nn);
  if (nn < 0.1) {
    EQCROS(ey, EVEC, n);
    EQDOT(n, n, nn);
  }
  const double len = std::sqrt(nn);
  if (len > 0.0)
    for (double& v : n) v /= len;
  EQCROS(EVEC, n, m);
  for (int j = 1; j <= 3; ++j) {
    at(T, 1, j) = EVEC[j - 1];
    at(T, 2, j) = n[j - 1];
    at(T, 3, j) = m[j - 1];
  }
}

void EQCOVT(const double* C, const double* T, double* CP) {
  for (int i = 1; i <= 3; ++i) {
    double ri[3];
    row(T, i, ri);
    for (int j = i; j <= 3; ++j) {
      double rj[3];
      row(T, j, rj);
      double s = 0.0;
      for (int a = 1; a <= 3; ++a)
        for (int b = 1; b <= 3; ++b) s += ri[a - 1] * at(C, a, b) * rj[b - 1];
      at(CP, i, j) = s;
      at(CP, j, i) = s;
    }
  }
}

void EQROT2(const double* CP, const double* T, double* TP) {
  const double a = 2.0 * at(CP, 2, 3), b = at(CP, 3, 3) - at(CP, 2, 2);
  double t = 0.0;
  if (a != 0.0) {
    const double q = b / a;
    if (std::fabs(q) <= 100000.0) {
      t = q + std::sqrt(q * q + 1.0);
    } else {
      const double qp = a / b;
      t = -qp / (std::sqrt(qp * qp + 1.0) + 1.0);
    }
  }
  const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
  for (int j = 1; j <= 3; ++j) {
    const double n = at(T, 2, j), m = at(T, 3, j);
    at(TP, 1, j) = at(T, 1, j);
    at(TP, 2, j) = c * n + s * m;
    at(TP, 3, j) = -s * n + c * m;
  }
}

void EQPROJ(const double* TP, const double* C, const double* U, double* S, double* UM) {
  for (int r = 2; r <= 3; ++r) {
    double v[3];
    row(TP, r, v);
    S[r - 2] = std::sqrt(std::max(0.0, quad_form(C, v)));
    EQDOT(U, v, UM[r - 2]);
  }
}

namespace {

// Four lanes of doubles (two SSE2 halves in the plain version).
using D4 = double __attribute__((vector_size(32)));
using L4 = long long __attribute__((vector_size(32)));

// The inner sums of EQGHER for the rows i of the Hermite rule, four rows at
// a time: lane l holds the sums of row i0 + l, each formed term after term
// with the operations of the plain loop (ai += w v s2, bni += w vn v,
// bmi += w vm v over j), so that every sum keeps its bits.
// Compiled for AVX2 and for plain x86-64 (hermite_rows).
[[gnu::always_inline]] inline void hermite_rows_loop(const double* __restrict vnRow, const double* __restrict vm,
                                                     const double* __restrict wm, double* __restrict ai,
                                                     double* __restrict bni, double* __restrict bmi) {
  const D4 tiny = {static_cast<double>(FLT_MIN), static_cast<double>(FLT_MIN), static_cast<double>(FLT_MIN),
                   static_cast<double>(FLT_MIN)};
  for (int i0 = 0; i0 < 20; i0 += 4) {
    D4 vn;
    std::memcpy(&vn, vnRow + i0, sizeof vn);
    D4 a = {0.0, 0.0, 0.0, 0.0}, bn = a, bm = a;
    const D4 vn2 = vn * vn;
    for (int j = 0; j < 20; ++j) {
      const D4 vj = {vm[j], vm[j], vm[j], vm[j]}, wj = {wm[j], wm[j], wm[j], wm[j]};
      const D4 s2 = vn2 + vj * vj;
      D4 root;
      for (int l = 0; l < 4; ++l) root[l] = __builtin_sqrt(s2[l]);
      // 0 where s2 < FLT_MIN (the mask's lanes are all ones there).
      const L4 small = s2 < tiny;
      const D4 v = (D4)((L4)root & ~small);
      a += wj * v * s2;
      bn += wj * vn * v;
      bm += wj * vj * v;
    }
    std::memcpy(ai + i0, &a, sizeof a);
    std::memcpy(bni + i0, &bn, sizeof bn);
    std::memcpy(bmi + i0, &bm, sizeof bm);
  }
}

void hermite_rows(const double* vnRow, const double* vm, const double* wm, double* ai, double* bni, double* bmi) {
  plat::plain_or_avx2<hermite_rows_loop>(vnRow, vm, wm, ai, bni, bmi);
}

}  // namespace

void EQGHER(const double* S, const double* UM, double& A, double* B) {
  const freqml::QuadratureRules& q = freqml::rules();
  const double r2 = std::sqrt(2.0), inv_pi = 1.0 / 3.14159265358979323846;
  double vm[20], wm[20], vn[20];
  for (int j = 0; j < 20; ++j) {
    vm[j] = S[1] * r2 * q.hermiteNode[j] + UM[1];
    wm[j] = q.hermiteWeight[j];
  }
  for (int i = 0; i < 20; ++i) vn[i] = S[0] * r2 * q.hermiteNode[i] + UM[0];
  double ai[20], bni[20], bmi[20];
  hermite_rows(vn, vm, wm, ai, bni, bmi);
  // The outer sums over the rows in order.
  double a = 0.0, bn = 0.0, bm = 0.0;
  for (int i = 0; i < 20; ++i) {
    const double wi = q.hermiteWeight[i] * inv_pi;
    a += wi * ai[i];
    bn += wi * bni[i];
    bm += wi * bmi[i];
  }
  A = a;
  B[0] = bn;
  B[1] = bm;
}

void EQALFA(const double* S, const double* UM, const double* B, double A, double& ALFA, double* VP) {
  const double den = S[0] * S[0] + S[1] * S[1];
  ALFA = std::fabs(den) < 1.0e-20 ? 0.0 : (A - (UM[0] * B[0] + UM[1] * B[1])) / den;
  VP[0] = B[0] - ALFA * UM[0];
  VP[1] = B[1] - ALFA * UM[1];
}

void EQSTAT(const double* U, const double* C, const double* EVEC, double& ALFA, double* V) {
  double T[9], CP[9], TP[9], S[2], UM[2], B[2], VP[2], A = 0.0;
  EQBASE(EVEC, T);
  EQCOVT(C, T, CP);
  EQROT2(CP, T, TP);
  EQPROJ(TP, C, U, S, UM);
  EQGHER(S, UM, A, B);
  EQALFA(S, UM, B, A, ALFA, VP);
  double r2[3], r3[3];
  row(TP, 2, r2);
  row(TP, 3, r3);
  for (int i = 0; i < 3; ++i) V[i] = VP[0] * r2[i] + VP[1] * r3[i];
}

namespace {

// The listing lines of EQCOEF: its inputs, its outputs and its internal
// values (kept out of the routine's hot path).
[[gnu::cold, gnu::noinline]] void eqcoef_inputs(float ZH, float BETA, int NZ, int rows, const float* U,
                                                const float* EVEC) {
  const VelocitySpectrumMoments& m = gVelocitySpectrumMoments;
  ListingWrite(1, "(A)", "    WITH INPUT PARAMETERS:");
  ListingWrite(1, "(A,1P,E13.5,A,E13.5,A,I5)", "    ZH=", ZH, " BETA=", BETA, " NZ=", NZ);
  ListingWrite(1, "(A)", "              U          EVEC");
  for (int i = 0; i < 3; ++i) ListingWrite(1, "(4X,1P,2E13.5)", U[i], EVEC[i]);
  ListingWrite(1, "(A)", "              Z         HPVMO         VPVMO");
  for (int i = 1; i <= rows; ++i) ListingWrite(1, "(4X,1P,3E13.5)", m.Z(i), m.HPVMO(i), m.VPVMO(i));
}

[[gnu::cold, gnu::noinline]] void eqcoef_outputs(float ALFA, const float* CFVEC) {
  ListingWrite(1, "(A,1P,E13.5)", "    ALFA=", ALFA);
  ListingWrite(1, "(A)", "          CFVEC");
  for (int i = 0; i < 3; ++i) ListingWrite(1, "(4X,1P,E13.5)", CFVEC[i]);
}

[[gnu::cold, gnu::noinline]] void eqcoef_internals(int j, double r, double Sh, double Sv) {
  ListingWrite(1, "(A)", "    INTERNAL PARAMETERS EQCOEF:");
  ListingWrite(1, "(A,I5,A,1P,E13.5,A,E13.5,A,E13.5)", "    J=", j, " R=", r, " SH=", Sh, " SV=", Sv);
}

// The failure of EQCOEF after its error line: zero results and the listing.
[[gnu::cold, gnu::noinline]] void eqcoef_fail(float ZH, float BETA, int NZ, int rows, const float* U,
                                              const float* EVEC, float& ALFA, float* CFVEC, int& IERR, int j,
                                              double r, double Sh, double Sv) {
  IERR = -1;
  ALFA = 0.0f;
  CFVEC[0] = CFVEC[1] = CFVEC[2] = 0.0f;
  ml::error_return("EQCOEF", IERR);
  eqcoef_inputs(ZH, BETA, NZ, rows, U, EVEC);
  eqcoef_outputs(ALFA, CFVEC);
  eqcoef_internals(j, r, Sh, Sv);
}

bool same_key(const double* a, const double* b) {
  std::uint64_t diff = 0;
  for (int i = 0; i < 9; ++i) {
    std::uint64_t x, y;
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&y, b + i, sizeof y);
    diff |= x ^ y;
  }
  return diff == 0;
}

}  // namespace

void EQCOEF(float ZH, float BETA, const float* EVEC, const float* U, float& ALFA, float* CFVEC, int& IERR) {
  IERR = 0;
  const int lev = ml::trace();
  const VelocitySpectrumMoments& m = gVelocitySpectrumMoments;
  const int NZ = nint_sat(m.RNZ);
  const int rows = std::clamp(NZ, 0, 101);  // the table holds 101 levels
  int j = 0;
  double r = 0.0, Sh = 0.0, Sv = 0.0;
  if (lev >= 5) ml::entering("EQCOEF");
  if (lev >= 6) eqcoef_inputs(ZH, BETA, NZ, rows, U, EVEC);

  if (NZ < 2) {
    ListingWrite(4, "(A,/,A,/,A,/,A)", " ** ERROR IN SUBROUTINE EQCOEF:", "    SUBROUTINE EQCOEF MUST GET MORE",
                 "    THAN ONE MOMENT OF THE PARTICLE", "    VELOCITY SPECTRUM");
    return eqcoef_fail(ZH, BETA, NZ, rows, U, EVEC, ALFA, CFVEC, IERR, j, r, Sh, Sv);
  }
  j = first_level_above(m.Z.data(), rows, ZH);
  if (ZH < m.Z(j - 1)) {
    ListingWrite(5, "(A,/,A,/,A,/,A,/,A)", " ** ERROR IN SUBROUTINE EQCOEF:", "    ZH GIVEN AS INPUT TO SUBROUTINE EQCOEF",
                 "    IS LESS THAN LOWEST Z-LEVEL WHERE HORIZONTAL-",
                 "    AND VERTICAL- PARTICLE VELOCITY SPECTRUM HAS BEEN", "    CALCULATED IN SUBROUTINE EQINIT");
    return eqcoef_fail(ZH, BETA, NZ, rows, U, EVEC, ALFA, CFVEC, IERR, j, r, Sh, Sv);
  }
  const double z0 = m.Z(j - 1), z1 = m.Z(j);
  r = ZH <= z1 && z1 != z0 ? (ZH - z0) / (z1 - z0) : 1.0;
  Sh = m.HPVMO(j - 1) + r * (m.HPVMO(j) - m.HPVMO(j - 1));
  Sv = m.VPVMO(j - 1) + r * (m.VPVMO(j) - m.VPVMO(j - 1));

  const double u[3] = {U[0], U[1], U[2]}, e[3] = {EVEC[0], EVEC[1], EVEC[2]};
  const double key[9] = {u[0], u[1], u[2], e[0], e[1], e[2], Sh, Sv, static_cast<double>(BETA)};
  KernelEntry& slot = cache_slot(key);
  double alfa = 0.0, V[3];
  if (slot.generation == gKernelCache.generation && same_key(slot.key, key)) {
    alfa = slot.alfa;
    V[0] = slot.V[0];
    V[1] = slot.V[1];
    V[2] = slot.V[2];
  } else {
    const double cb = std::cos(static_cast<double>(BETA)), sb = std::sin(static_cast<double>(BETA));
    double C[9] = {};
    at(C, 1, 1) = cb * cb * Sh;
    at(C, 1, 2) = at(C, 2, 1) = cb * sb * Sh;
    at(C, 2, 2) = sb * sb * Sh;
    at(C, 3, 3) = Sv;
    EQSTAT(u, C, e, alfa, V);
    std::copy(key, key + 9, slot.key);
    slot.alfa = alfa;
    std::copy(V, V + 3, slot.V);
    slot.generation = gKernelCache.generation;
  }
  double ue = 0.0;
  EQDOT(u, e, ue);
  ALFA = static_cast<float>(alfa);
  for (int i = 0; i < 3; ++i) CFVEC[i] = static_cast<float>(alfa * (u[i] - ue * e[i]) + V[i]);

  if (lev >= 3) ml::leaving("EQCOEF");
  if (lev >= 4) eqcoef_outputs(ALFA, CFVEC);
  if (lev >= 8) eqcoef_internals(j, r, Sh, Sv);
}

void freqml::reset_drag_kernel_memo() {
  KernelCache& c = gKernelCache;
  // Generation 0 marks an empty entry: at the wrap every entry is emptied.
  if (++c.generation == 0) {
    for (KernelEntry& e : c.entry) e.generation = 0;
    c.generation = 1;
  }
}
