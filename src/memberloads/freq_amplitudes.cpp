// Complex wave amplitudes of linear waves at a point and the per-point
// intensities of the frequency-domain Morison equation: inertia (linear
// already) and drag, linearised statistically (LINMET 1) or harmonically
// (LINMET 2), with the constant drag of the current.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "memberloads/freq_internal.h"
#include "memberloads/freq_loads.h"
#include "memberloads/member_common.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "waves/wave_services.h"

constinit freqml::LinearisationMemo freqml::gLinearisationMemo{};

namespace {

CurrentMemberState& S() { return gCurrentMemberState; }
FreqDomainBlock& F() { return gFreqDomainBlock; }

// Angular frequency of the current frequency (the frequencies follow the
// count and the range in the frequency list).
double omega_now() {
  const int j = F().IOMG_FREQ;
  return j >= 1 && j <= WaveFrequencyLists::kFrequencies ? gWaveFrequencyLists.WAVFRQ(3 + j) : 0.0f;
}


using freqml::gLinearisationMemo;
using freqml::LinearisationMemo;
using freqml::PointLinearisation;

// EQCOEF at the load point ISEG, or its kept results when the memo is open
// and the point's inputs are the kept ones bit for bit. The current U comes
// as three values, which the caller has just computed: compared from
// registers, not read back from memory it has just stored.
void point_linearisation(float ZH, float BETA, const float* EVEC, float U1, float U2, float U3, float& ALFA,
                         float* CFVEC, int& IERR, int lev) {
  LinearisationMemo& m = gLinearisationMemo;
  const int p = gMemberLoopControl.ISEG;
  const float U[3] = {U1, U2, U3};
  if (!m.open || lev >= 3 || p < 1 || p > kMaxLoadPoints) return EQCOEF(ZH, BETA, EVEC, U, ALFA, CFVEC, IERR);
  if (freqml::kept_linearisation(p, ZH, BETA, EVEC, U1, U2, U3, ALFA, CFVEC)) {
    IERR = 0;
    return;
  }
  PointLinearisation& slot = m.point[p - 1];
  EQCOEF(ZH, BETA, EVEC, U, ALFA, CFVEC, IERR);
  if (IERR < 0) {
    slot.generation = 0;
    return;
  }
  const std::uint32_t key[8] = {std::bit_cast<std::uint32_t>(ZH),      std::bit_cast<std::uint32_t>(BETA),
                                std::bit_cast<std::uint32_t>(EVEC[0]), std::bit_cast<std::uint32_t>(EVEC[1]),
                                std::bit_cast<std::uint32_t>(EVEC[2]), std::bit_cast<std::uint32_t>(U1),
                                std::bit_cast<std::uint32_t>(U2),      std::bit_cast<std::uint32_t>(U3)};
  std::copy(key, key + 8, slot.key);
  slot.alfa = ALFA;
  std::copy(CFVEC, CFVEC + 3, slot.cf);
  slot.generation = m.generation;
}

// The depth factors as computed: single precision like the rest of the
// point loop, sinh(k d) kept with the bits of its argument (it is the same
// at every point of a frequency; sinh(0) = 0 to start with).
freqml::DepthFactors computed_depth_factors(double k, double d, double z) {
  const float kf = static_cast<float>(k), zp = static_cast<float>(std::min(z, d)), df = static_cast<float>(d);
  if (k * d <= 10.0) {
    static std::uint32_t lastArg = 0;
    static float lastSinh = 0.0f;
    const float arg = kf * df;
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(arg);
    if (bits != lastArg) {
      lastSinh = std::sinh(arg);
      lastArg = bits;
    }
    const float s = lastSinh;
    return {std::cosh(kf * zp) / s, std::sinh(kf * zp) / s};
  }
  const float e = std::exp(kf * (zp - df));
  return {e, e};
}

// The kept depth factors: an entry holds the bits of k, d and z (so that a
// level of -0 does not take the factors of +0) while its generation is the
// table's (0: empty).
struct DepthFactorEntry {
  std::uint64_t k, d, z;
  double Fh, Fv;
  unsigned generation;
};
constexpr unsigned kDepthFactorSlots = 4096;
struct DepthFactorMemo {
  DepthFactorEntry entry[kDepthFactorSlots];
  unsigned generation = 1;
};
constinit DepthFactorMemo gDepthFactorMemo{};

// The slot of the current frequency and load point: 64 points per
// frequency side by side.
unsigned point_slot() {
  return static_cast<unsigned>(F().IOMG_FREQ) * 64u + static_cast<unsigned>(gMemberLoopControl.ISEG);
}

void trace_complex(std::string_view name, const cfloat* v) {
  float x[6];
  for (int i = 0; i < 3; ++i) {
    x[2 * i] = v[i].real();
    x[2 * i + 1] = v[i].imag();
  }
  ListingWrite(1, "(A,A,1P,6E12.4)", name, ": ", rio::arr(x, 6));
}

}  // namespace

// Asked at every point and frequency of a heading: the last answer is kept
// with its arguments' bits.
float freqml::heading_angle(float sb, float cb) {
  static std::uint32_t lastS = 0, lastC = 0;
  static float last = 0.0f;
  static bool kept = false;
  const std::uint32_t bs = std::bit_cast<std::uint32_t>(sb), bc = std::bit_cast<std::uint32_t>(cb);
  if (!kept || bs != lastS || bc != lastC) {
    last = std::atan2(sb, cb);
    lastS = bs;
    lastC = bc;
    kept = true;
  }
  return last;
}

void freqml::open_linearisation_memo() {
  LinearisationMemo& m = gLinearisationMemo;
  // Generation 0 marks a slot that holds nothing.
  if (++m.generation == 0) {
    for (PointLinearisation& p : m.point) p.generation = 0;
    m.generation = 1;
  }
  m.open = true;
}

namespace {

// depth_factors, inline for the point loop of point_waves.
[[gnu::always_inline]] inline freqml::DepthFactors kept_depth_factors(double k, double d, double z, unsigned slot) {
  using freqml::DepthFactors;
  // k = 0 gives no finite factors: computed each time.
  if (k == 0.0) return computed_depth_factors(k, d, z);
  const std::uint64_t kb = std::bit_cast<std::uint64_t>(k), db = std::bit_cast<std::uint64_t>(d),
                      zb = std::bit_cast<std::uint64_t>(z);
  DepthFactorMemo& m = gDepthFactorMemo;
  DepthFactorEntry& e = m.entry[slot % kDepthFactorSlots];
  if (e.generation != m.generation || e.k != kb || e.d != db || e.z != zb) {
    const DepthFactors f = computed_depth_factors(k, d, z);
    e.Fh = f.Fh;
    e.Fv = f.Fv;
    e.k = kb;
    e.d = db;
    e.z = zb;
    e.generation = m.generation;
  }
  DepthFactors f;
  f.Fh = e.Fh;
  f.Fv = e.Fv;
  return f;
}

}  // namespace

freqml::DepthFactors freqml::depth_factors(double k, double d, double z, unsigned slot) {
  return kept_depth_factors(k, d, z, slot);
}

void freqml::reset_depth_factor_memo() {
  DepthFactorMemo& m = gDepthFactorMemo;
  // Generation 0 marks an empty entry: at the wrap every entry is emptied.
  if (++m.generation == 0) {
    for (DepthFactorEntry& e : m.entry) e.generation = 0;
    m.generation = 1;
  }
}

void freqml::close_linearisation_memo() { gLinearisationMemo.open = false; }
void freqml::reset_linearisation_memo() { reset_block(gLinearisationMemo); }

namespace {

// WVAF84's amplitudes of a point of depth factors d and phase factor e for
// the angular frequency w, amplitude A, heading cosine and sine cb, sb and
// rotation M into member axes (by columns); the global velocity and
// acceleration parts (single precision) into G (re and im of the velocity,
// then of the acceleration). Scalars throughout, so that nothing goes
// through memory between the steps. Without the second components (which
// the statistical intensities do not use) vel[1] and acc[1] are left as
// they were.
template <bool kSecond = true>
[[gnu::always_inline]] inline void amplitudes_at(double w, double A, float cb, float sb, const float* M,
                                                 const freqml::DepthFactors& d, const std::complex<double>& e,
                                                 freqml::PointWave& out, float (&G)[4][3]) {
  const std::complex<double> i(0.0, 1.0);
  const double vh = w * A * d.Fh, vv = w * A * d.Fv, ah = w * vh, av = w * vv;
  const double cbd = cb, sbd = sb;
  const std::complex<double> v0 = vh * cbd * e, v1 = vh * sbd * e, v2 = i * vv * e;
  const std::complex<double> a0 = i * (ah * cbd) * e, a1 = i * (ah * sbd) * e, a2 = -av * e;
  // Real and imaginary parts in single precision (those of cfloat(v) and
  // cfloat(a)), rotated into member axes as rotv does.
  const float vr[3] = {static_cast<float>(v0.real()), static_cast<float>(v1.real()), static_cast<float>(v2.real())};
  const float vi[3] = {static_cast<float>(v0.imag()), static_cast<float>(v1.imag()), static_cast<float>(v2.imag())};
  const float ar[3] = {static_cast<float>(a0.real()), static_cast<float>(a1.real()), static_cast<float>(a2.real())};
  const float ai[3] = {static_cast<float>(a0.imag()), static_cast<float>(a1.imag()), static_cast<float>(a2.imag())};
  for (int c = 0; c < 3; ++c) {
    if (!kSecond && c == 1) continue;
    out.vel[c] = cfloat(freqml::rotv_row(M, vr, c), freqml::rotv_row(M, vi, c));
    out.acc[c] = cfloat(freqml::rotv_row(M, ar, c), freqml::rotv_row(M, ai, c));
  }
  for (int c = 0; c < 3; ++c) {
    G[0][c] = vr[c];
    G[1][c] = vi[c];
    G[2][c] = ar[c];
    G[3][c] = ai[c];
  }
}

template <bool kSecond>
void waves_of_points(const float (*P)[3], int n, freqml::PointWave* out) {
  const FreqDomainBlock& f = F();
  const CurrentMemberState& s = S();
  const double w = omega_now(), k = f.WKNO, A = f.AMPL;
  const float cb = s.CBETA, sb = s.SBETA;
  float M[9];
  std::copy(s.ROTM.data(), s.ROTM.data() + 9, M);
  const unsigned base = static_cast<unsigned>(f.IOMG_FREQ) * 64u;
  // First the calls (the depth factors, kept or computed, and the phase
  // factor, as phase_factor computes it: the points differ, so nothing is
  // kept), then the arithmetic, which no call interrupts.
  for (int p = 0; p < n; ++p) {
    out[p].depth = kept_depth_factors(k, DEPTH, P[p][2], base + static_cast<unsigned>(p + 1));
    out[p].phase = freqml::computed_phase_factor(k, P[p][0], P[p][1], cb, sb);
  }
  for (int p = 0; p < n; ++p) {
    float G[4][3];
    amplitudes_at<kSecond>(w, A, cb, sb, M, out[p].depth, out[p].phase, out[p], G);
  }
}

}  // namespace

void freqml::point_waves(const float (*P)[3], int n, PointWave* out) { waves_of_points<true>(P, n, out); }

void freqml::point_waves_without_second(const float (*P)[3], int n, PointWave* out) {
  waves_of_points<false>(P, n, out);
}

void freqml::complete_point_wave(PointWave& wave) {
  const CurrentMemberState& s = S();
  float G[4][3];
  amplitudes_at(omega_now(), F().AMPL, s.CBETA, s.SBETA, s.ROTM.data(), wave.depth, wave.phase, wave, G);
}

void WVAF84(const float* P, int& IERR) {
  const int lev = ml::trace();
  FreqDomainBlock& f = F();
  const CurrentMemberState& s = S();
  if (lev >= 7) ml::entering("WVAF84");
  if (lev >= 8) ListingWrite(1, "(A,1P,3E12.4,A,I4)", "    P: ", rio::arr(P, 3), " IOMG_FREQ=", f.IOMG_FREQ);
  freqml::PointWave wave;
  float G[4][3];
  const double k = f.WKNO;
  const freqml::DepthFactors d = freqml::depth_factors(k, DEPTH, P[2], point_slot());
  const std::complex<double> e = freqml::phase_factor(k, P[0], P[1], s.CBETA, s.SBETA);
  amplitudes_at(omega_now(), f.AMPL, s.CBETA, s.SBETA, s.ROTM.data(), d, e, wave, G);
  for (int c = 0; c < 3; ++c) {
    f.CWVEL(c + 1) = wave.vel[c];
    f.CWACC(c + 1) = wave.acc[c];
  }
  if (IERR < 0) ml::error_return("WVAF84", IERR);
  if (lev >= 7) ml::leaving("WVAF84");
  if (lev >= 9) {
    trace_complex("    CWVEL", f.CWVEL.data());
    trace_complex("    CWACC", f.CWACC.data());
  }
  if (lev >= 10) {
    const cfloat CGVEL[3] = {{G[0][0], G[1][0]}, {G[0][1], G[1][1]}, {G[0][2], G[1][2]}};
    const cfloat CGACC[3] = {{G[2][0], G[3][0]}, {G[2][1], G[3][1]}, {G[2][2], G[3][2]}};
    trace_complex("    CGVEL", CGVEL);
    trace_complex("    CGACC", CGACC);
  }
}

namespace {

// MORF84's work at the point XYZS, whose amplitudes are CWVEL and CWACC;
// wave, where given, holds the point's phase and depth factors as its
// amplitudes were found with (otherwise they are looked up).
void morison(const float* XYZS, float DS_INERT, float DSDR, const freqml::PointWave* wave, float* HRFD, float* HIFD,
             float* HCFD, float* HRFI, float* HIFI, int& IERR) {
  IERR = 0;
  const int lev = ml::trace();
  CurrentMemberState& s = S();
  FreqDomainBlock& f = F();
  const MemberGeometryBlock& g = gMemberGeometryBlock;
  const RunControlBlock& run = gRunControlBlock;
  const float RO = gEnvironmentConstants.waterDensity;
  const int ictab = gMemberLoopControl.ICTAB;
  // The second components stay zero; the others are set below on every
  // path (a failing one clears them all).
  HRFD[1] = HIFD[1] = HCFD[1] = HRFI[1] = HIFI[1] = 0.0f;
  if (lev >= 7) ml::entering("MORF84");
  if (lev >= 8) {
    ListingWrite(1, "(A,I3,A,I5,A,1P,3E12.4)", "    LINMET=", run.LINMET, " ICTAB=", ictab, " XYZS: ",
                 rio::arr(XYZS, 3));
    ListingWrite(1, "(A,1P,E12.4,A,E12.4)", "    DIAM_INERT=", DS_INERT, " DSDR=", DSDR);
  }
  auto fail = [&](int status) {
    for (int k = 0; k < 3; ++k) HRFD[k] = HIFD[k] = HCFD[k] = HRFI[k] = HIFI[k] = 0.0f;
    IERR = status;
    ml::error_return("MORF84", IERR);
    if (status == -2) ListingWrite(1, "(A,I5)", "     UNKNOWN LINEARIZATION METHOD, LINMET=", run.LINMET);
    if (lev >= 7) ml::leaving("MORF84");
  };
  const float C = 0.5f * RO * DSDR;
  const int comps[2] = {1, 3};

  if (run.LINMET == 1) {
    MemberLoadWorkBlock& wb = gMemberLoadWorkBlock;
    wb.BETA = freqml::heading_angle(s.SBETA, s.CBETA);
    const float EVEC[3] = {s.ROTM(2, 1), s.ROTM(2, 2), s.ROTM(2, 3)};
    float U[3], ALFA = 0.0f, CFVEC[3];
    freqml::rotv(g.CVEL.data(), s.ROTINV.data(), U);
    int ierr = 0;
    point_linearisation(XYZS[2], wb.BETA, EVEC, U[0], U[1], U[2], ALFA, CFVEC, ierr, lev);
    if (ierr < 0) return fail(-1);
    const float CD[3] = {s.CD(1), s.CD(2), s.CD(3)}, CM[3] = {s.CM(1), s.CM(2), s.CM(3)};
    freqml::statistical_intensities(ALFA, CFVEC, s.ROTM.data(), RO, f.AMPL, CD, CM, g.CVEL.data(), DS_INERT, DSDR,
                                    f.CWVEL.data(), f.CWACC.data(), HRFD, HIFD, HCFD, HRFI, HIFI);
  } else if (run.LINMET == 2) {
    HCFD[0] = HCFD[2] = 0.0f;
    if (ictab > 0) {
      // Mean of the drag over one cycle with the amplitudes of the level at
      // phase 0.
      const Array1<cfloat, 3> keepVel = f.CWVEL, keepAcc = f.CWACC;
      const float origin[3] = {0.0f, 0.0f, XYZS[2]};
      int ierr = 0;
      WVAF84(origin, ierr);
      const Array1<cfloat, 3> V0 = f.CWVEL;
      f.CWVEL = keepVel;
      f.CWACC = keepAcc;
      if (ierr < 0) return fail(-1);
      const freqml::QuadratureRules& q = freqml::rules();
      for (const int k : comps) {
        double sum = 0.0;
        for (int n = 0; n < 11; ++n) {
          const double th = 3.14159265358979323846 * q.legendreNode[n];
          const double c = std::cos(th), sn = std::sin(th);
          const double w1 = V0(1).real() * c - V0(1).imag() * sn, w3 = V0(3).real() * c - V0(3).imag() * sn;
          const double u1 = w1 + g.CVEL(1), u3 = w3 + g.CVEL(3);
          const double uk = k == 1 ? u1 : u3;
          sum += q.legendreWeight[n] * C * s.CD(k) * std::sqrt(u1 * u1 + u3 * u3) * uk;
          if (lev >= 10)
            ListingWrite(1, "(A,I2,A,I3,1P,A,E12.4,A,E12.4,A,E12.4)", "    MORF84: K=", k, " IWT=", n - 5, " FDO=",
                         k == 1 ? w1 : w3, " FDC=", g.CVEL(k), " FPD=", uk);
        }
        HCFD[k - 1] = static_cast<float>(0.5 * sum);
      }
    }
    // Velocity amplitudes of the point at phase 0, horizontal and vertical
    // apart, in member axes.
    const double w = omega_now(), A = f.AMPL;
    const freqml::DepthFactors d = wave ? wave->depth : freqml::depth_factors(f.WKNO, DEPTH, XYZS[2], point_slot());
    const float hg[3] = {static_cast<float>(w * A * d.Fh * s.CBETA), static_cast<float>(w * A * d.Fh * s.SBETA), 0.0f};
    const float vg[3] = {0.0f, 0.0f, static_cast<float>(-w * A * d.Fv)};
    float Vh[3], Vv[3];
    freqml::rotv(hg, s.ROTM.data(), Vh);
    freqml::rotv(vg, s.ROTM.data(), Vv);
    const double mh = std::sqrt(static_cast<double>(Vh[0]) * Vh[0] + static_cast<double>(Vh[2]) * Vh[2]);
    const double mv = std::sqrt(static_cast<double>(Vv[0]) * Vv[0] + static_cast<double>(Vv[2]) * Vv[2]);
    const std::complex<double> e = wave ? wave->phase : freqml::phase_factor(f.WKNO, XYZS[0], XYZS[1], s.CBETA, s.SBETA),
                               minus_i(0.0, -1.0);
    for (const int k : comps) {
      const std::complex<double> z = static_cast<double>(C * s.CD(k)) * (mh * static_cast<double>(Vh[k - 1]) * e + mv * static_cast<double>(Vv[k - 1]) * minus_i * e);
      HRFD[k - 1] = static_cast<float>(z.real());
      HIFD[k - 1] = static_cast<float>(z.imag());
    }
    // Per unit amplitude; constant drag per unit current.
    const float Af = f.AMPL;
    const float M = RO * 0.7853982f * DS_INERT * DS_INERT;
    for (const int k : comps) {
      if (Af != 0.0f) {
        HRFD[k - 1] /= Af;
        HIFD[k - 1] /= Af;
        HRFI[k - 1] = s.CM(k) * M * f.CWACC(k).real() / Af;
        HIFI[k - 1] = s.CM(k) * M * f.CWACC(k).imag() / Af;
      } else {
        HRFD[k - 1] = HIFD[k - 1] = HRFI[k - 1] = HIFI[k - 1] = 0.0f;
      }
      HCFD[k - 1] = std::fabs(g.CVEL(k)) >= 1.0e-6f ? HCFD[k - 1] / g.CVEL(k) : 0.0f;
    }
  } else {
    return fail(-2);
  }
  if (lev >= 7) ml::leaving("MORF84");
  if (lev >= 9) {
    ListingWrite(1, "(A,1P,3E12.4,A,3E12.4)", "    HRFD: ", rio::arr(HRFD, 3), " HIFD: ", rio::arr(HIFD, 3));
    ListingWrite(1, "(A,1P,3E12.4)", "    HCFD: ", rio::arr(HCFD, 3));
    ListingWrite(1, "(A,1P,3E12.4,A,3E12.4)", "    HRFI: ", rio::arr(HRFI, 3), " HIFI: ", rio::arr(HIFI, 3));
  }
}

}  // namespace

void MORF84(const float* XYZS, float DS_INERT, float DSDR, float* HRFD, float* HIFD, float* HCFD, float* HRFI,
            float* HIFI, int& IERR) {
  morison(XYZS, DS_INERT, DSDR, nullptr, HRFD, HIFD, HCFD, HRFI, HIFI, IERR);
}

void freqml::linearise_point(float ZH, float BETA, const float* EVEC, float U1, float U2, float U3, float& ALFA,
                             float* CFVEC, int& IERR) {
  point_linearisation(ZH, BETA, EVEC, U1, U2, U3, ALFA, CFVEC, IERR, ml::trace());
}

void freqml::morison_at(const float* XYZS, float DS_INERT, float DSDR, const PointWave& wave, float* HRFD,
                        float* HIFD, float* HCFD, float* HRFI, float* HIFI, int& IERR) {
  morison(XYZS, DS_INERT, DSDR, &wave, HRFD, HIFD, HCFD, HRFI, HIFI, IERR);
}
