// Morison loads of one loaded part of a member in a deterministic sea state
// and step: segmentation and current levels, kinematics, coefficients and
// Morison terms per load point, integration over the part, the buoyancy and
// marine-growth terms, the member records and the totals of the step.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include <xmmintrin.h>

#include "input/geometry_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "memberloads/load_pass_tables.h"
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "memberloads/morison_part.h"
#include "memberloads/morison_point.h"
#include "memberloads/point_coefficients.h"
#include "platform/record_io.h"
#include "waves/point_kinematics.h"
#include "waves/wave_services.h"

constinit PartLoadControl gPartLoadControl;

namespace mlpart {
constinit Work gWork;
}

namespace {

using mlpart::gWork;

CurrentMemberState& S() { return gCurrentMemberState; }
MemberGeometryBlock& G() { return gMemberGeometryBlock; }
MemberLoopControl& L() { return gMemberLoopControl; }

using ml::user_member;

// Inserts the levels of current table ICTAB into the load points.
void insert_current_levels() {
  mlpart::Work& w = gWork;
  const int ictab = L().ICTAB;
  const CurrentTables& c = gCurrentTables;
  if (ictab < 1 || ictab > CurrentTables::kTables || w.lastWet < w.firstWet) return;
  const float za = w.pt(2 * w.firstWet - 1, 3), zb = w.pt(2 * w.lastWet, 3);
  const float zlo = std::min(za, zb), zhi = std::max(za, zb);
  const float dz = w.pt(2, 3) - w.pt(1, 3);
  if (std::fabs(dz) <= 1.0e-6f) return;
  const bool upward = dz >= 0.0f;
  const float snap = 0.011f * gEnvironmentConstants.lengthScale;
  const int firstPoint = 2 * w.firstWet - 1, lastPoint = 2 * w.lastWet;
  struct Split {
    int segment;
    float v[9];
  };
  std::vector<Split> splits;
  int from = upward ? w.firstWet : w.lastWet;
  const int n = std::min(c.nLevels(ictab), CurrentTables::kLevels);
  for (int lv = 1; lv <= n; ++lv) {
    const float zc = c.Z(lv, ictab);
    if (zc < zlo) continue;
    if (zc > zhi) break;
    for (int k = from; upward ? k <= w.lastWet : k >= w.firstWet; k += upward ? 1 : -1) {
      const float z1 = w.pt(2 * k - 1, 3), z2 = w.pt(2 * k, 3);
      if (zc == z1 || zc == z2) {
        from = k;
        break;
      }
      const float d1 = std::fabs(z1 - zc), d2 = std::fabs(z2 - zc), len = std::fabs(z1 - z2);
      if (!(d1 <= len && d2 <= len)) continue;
      from = k;
      const float f = d1 / len;
      const int near = d1 <= d2 ? 2 * k - 1 : 2 * k;
      const float dn = std::min(d1, d2);
      if (dn <= snap) {
        if (near != firstPoint && near != lastPoint) {
          float v[4];
          for (int col = 1; col <= 4; ++col) v[col - 1] = w.pt(2 * k - 1, col) + f * (w.pt(2 * k, col) - w.pt(2 * k - 1, col));
          const int other = near == 2 * k - 1 ? near - 1 : near + 1;  // the coincident end of the neighbour
          for (int col = 1; col <= 4; ++col) {
            w.pt(near, col) = v[col - 1];
            w.pt(other, col) = v[col - 1];
          }
        }
      } else {
        Split s{k, {}};
        for (int col = 1; col <= 9; ++col) s.v[col - 1] = w.pt(2 * k - 1, col) + f * (w.pt(2 * k, col) - w.pt(2 * k - 1, col));
        splits.push_back(s);
      }
      break;
    }
  }
  // Insert the splits from the highest segment number down so that earlier
  // segment numbers stay valid.
  std::sort(splits.begin(), splits.end(), [](const Split& a, const Split& b) { return a.segment > b.segment; });
  for (const Split& s : splits) {
    if (w.N + 1 > kMaxLoadSegments) break;
    const int k = s.segment;
    w.P.insert(w.P.begin() + static_cast<std::ptrdiff_t>(2 * k - 1) * 9, 18, 0.0f);
    // Segment k is now rows 2k-1, 2k (start .. split) and 2k+1, 2k+2 (split .. end).
    for (int col = 1; col <= 9; ++col) {
      w.pt(2 * k, col) = s.v[col - 1];
      w.pt(2 * k + 1, col) = s.v[col - 1];
    }
    w.N += 1;
    w.lastWet += 1;
    if (k <= w.N1) w.N1 += 1;
  }
}

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// The point loop of a part in its common form: kinematics of the step taken
// in one call, coefficients that depend on the point's growth alone, no
// current, growth loads, listings or A/D coefficients. It leaves the same
// forces, sums and block values as the general loop: the coefficients are
// looked up only where the point's diameter, growth or zone differ from the
// last point's (CHYD84 leaves them in the blocks, where they stay), the
// weighted sums of a point go four at a time (each sum still adds its terms
// one after the other), and the Morison terms are formed in place.
struct FastPointLoop {
  mlpart::Work& w;
  const float* kinEta;
  const float* kinVel;
  const float* kinAcc;
  float wetLen, rho, axial;
  int nsegLast;
  bool lastStep;
};

using Lanes = float __attribute__((vector_size(16)));

// Lanes of the sums: CD(1..3), CM(1..3), inertia and drag diameters,
// roughness, Reynolds numbers of drag and inertia, KC numbers of drag and
// inertia, three unused.
int fast_point_loop(const FastPointLoop& f, ml::PointCoefficients& memo, Lanes (&sums)[4]) {
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  MemberLoopControl& l = L();
  MemberLoadWorkBlock& wb = gMemberLoadWorkBlock;
  const CoefficientSource& src = gCoefficientSource;
  mlpart::Work& w = f.w;
  const int N = w.N, firstWet = w.firstWet, lastWet = w.lastWet;
  const float* const pts = w.P.data();
  float* const forces = w.F.data();
  const float* kinEta = f.kinEta;
  const float* kinVel = f.kinVel;
  const float* kinAcc = f.kinAcc;
  const float* v = nullptr;
  const float* a = nullptr;
  Lanes set0 = {}, set1 = {}, set2 = {}, set3 = {};
  Lanes acc0 = sums[0], acc1 = sums[1], acc2 = sums[2], acc3 = sums[3];
  float cd[3] = {0, 0, 0}, cm[3] = {0, 0, 0}, di = 0.0f, dd = 0.0f;
  std::uint32_t diaBits = bits(s.DIA);
  // The last force (scalars: a copy of a stored array would read it back
  // wider than it was written, which the processor cannot forward).
  float last0 = 0.0f, last1 = 0.0f, last2 = 0.0f;
  // The kinematics of the current point go into the blocks before a
  // coefficient look-up and after the last point.
  float eta = 0.0f;
  auto point_kinematics = [&]() {
    s.ICREST = eta - DEPTH >= 0.0f ? 1 : 0;
    g.WVEL = {v[0], v[1], v[2]};
    g.WACC = {a[0], a[1], a[2]};
    wb.VI = wb.VN = 0.0f;
  };
  for (int k = firstWet; k <= lastWet; ++k) {
    const float seglen = w.mid(2 * k - 1, 1);
    const float weight = f.wetLen > 0.0f ? 0.5f * seglen / f.wetLen : 0.0f;
    const bool flagSegment = k == f.nsegLast && f.lastStep;
    for (int j = 1; j <= 2; ++j) {
      const int p = 2 * k - 2 + j;
      const float* row = pts + static_cast<size_t>(p - 1) * 9;
      const float hmgrw = row[4];
      // In a growth zone: IMGZON > 0, with IMGZON the truncated column.
      const bool inZone = row[7] >= 1.0f;
      if (j == 2 || k == firstWet) {
        eta = *kinEta++;
        v = kinVel;
        a = kinAcc;
        kinVel += 3;
        kinAcc += 3;
      }
      const bool same = memo.valid && !flagSegment && memo.dia == diaBits && memo.hmgrw == bits(hmgrw) &&
                        memo.zone == inZone;
      if (!same) {
        const int zone = int_sat(row[7]);
        point_kinematics();
        l.ISEG = k;
        s.HMGRW = hmgrw;
        s.HROUGH = row[5];
        l.IMGZON = zone;
        bool cdset = false, cmset = false;
        float dinr = 0.0f, ddrg = 0.0f;
        int ierr = 0;
        const float point[3] = {row[0], row[1], row[2]};
        CHYD84(point, cdset, cmset, dinr, ddrg, ierr);
        if (ierr < 0) return -1;
        memo.valid = true;
        memo.remember(diaBits, bits(hmgrw), zone > 0, dinr, ddrg, cdset, cmset);
        diaBits = bits(s.DIA);
        for (int i = 0; i < 3; ++i) {
          cd[i] = s.CD(i + 1);
          cm[i] = s.CM(i + 1);
        }
        di = dinr;
        dd = ddrg;
        set0 = Lanes{s.CD(1), s.CD(2), s.CD(3), s.CM(1)};
        set1 = Lanes{s.CM(2), s.CM(3), dinr, ddrg};
        set2 = Lanes{src.roughness, src.reynoldsDrag, src.reynoldsInertia, src.kcDrag};
        set3 = Lanes{src.kcInertia, 0.0f, 0.0f, 0.0f};
      }
      acc0 += weight * set0;
      acc1 += weight * set1;
      acc2 += weight * set2;
      acc3 += weight * set3;

      float* force = forces + static_cast<size_t>(p - 1) * 3;
      if (!(same && j == 1 && k > firstWet)) {
        const float vc[3] = {v[0] + g.CVEL(1), v[1] + g.CVEL(2), v[2] + g.CVEL(3)};
        const ml::MorisonTerms t = ml::morison_terms(cd, cm, a, vc, di, dd, f.rho, f.axial);
        last0 = t.fi[0] + t.fd[0];
        last1 = t.fi[1] + t.fd[1];
        last2 = t.fi[2] + t.fd[2];
      }
      force[0] = last0;
      force[1] = last1;
      force[2] = last2;
    }
  }
  sums[0] = acc0;
  sums[1] = acc1;
  sums[2] = acc2;
  sums[3] = acc3;
  if (v) point_kinematics();
  // The block values of the last row, as the general loop leaves them.
  if (N >= 1) {
    const float* row = pts + static_cast<size_t>(2 * N - 1) * 9;
    s.HMGRW = row[4];
    s.HROUGH = row[5];
    l.IMGZON = int_sat(row[7]);
  }
  return 0;
}

void error_lines(int status) {
  ListingWrite(3, "(/,A,/,A,I5)", " *** ERROR RETURN FROM MorisonLoads", "     ERROR FLAG = ", status);
}

}  // namespace

namespace ml {

void aoverd_header() {
  ListingWrite(2, "(/,10X,A,2X,A,5X,A)", "           MEMBER   POINT NO.  A/D TYPE  A/D ratio", "   CD", "CM");
}

void aoverd_row(int point, int type, float ad, bool cdset, bool cmset) {
  const CurrentMemberState& s = gCurrentMemberState;
  const char* typeText = type == 1 ? "  Smooth" : "  Rough ";
  if (cdset && cmset)
    ListingWrite(1, "(19X,I6,4X,I6,5X,A8,4X,F7.3,5X,A5,2X,A5)", user_member(), point, typeText, ad, "Fixed", "Fixed");
  else if (cdset)
    ListingWrite(1, "(19X,I6,4X,I6,5X,A8,4X,F7.3,5X,A5,2X,F5.3)", user_member(), point, typeText, ad, "Fixed", s.CM(1));
  else if (cmset)
    ListingWrite(1, "(19X,I6,4X,I6,5X,A8,4X,F7.3,5X,F5.3,2X,A5)", user_member(), point, typeText, ad, s.CD(1), "Fixed");
  else
    ListingWrite(1, "(19X,I6,4X,I6,5X,A8,4X,F7.3,5X,F5.3,2X,F5.3)", user_member(), point, typeText, ad, s.CD(1),
                 s.CM(1));
}

int api_point_coefficients(int point, float zseg, float ddrg, const float* C, bool cdset, bool cmset, float adpri,
                           bool& adHeader, float& ad) {
  CurrentMemberState& s = gCurrentMemberState;
  const int type = s.HROUGH < 1.0e-10f ? 1 : 2;
  float cda = 0, cma = 0;
  int ierr = 0;
  ad = 0;
  FCOF84(type, zseg, ddrg, std::hypot(C[0], C[1]), s.H, cda, cma, ad, ierr);
  if (ierr < 0) return ierr;
  if (!cdset) s.CD(1) = s.CD(3) = cda;
  if (!cmset) s.CM(1) = s.CM(3) = cma;
  if (int_sat(adpri) > 0) {
    if (point == 1 && !adHeader) {
      aoverd_header();
      adHeader = true;
    }
    aoverd_row(point, type, ad, cdset, cmset);
  }
  return ierr;
}

}  // namespace ml

void CLEV84(int& IERR) {
  IERR = 0;
  insert_current_levels();
}

void MLOA84(int& IERR) {
  IERR = 0;
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  MemberLoopControl& l = L();
  MemberLoadWorkBlock& wb = gMemberLoadWorkBlock;
  const PartLoadControl& pc = gPartLoadControl;
  mlpart::Work& w = gWork;
  const int lev = ml::trace();
  const EnvironmentConstants& env = gEnvironmentConstants;
  const float RO = env.waterDensity, GR = env.gravity;

  // 1. Entry.
  w.clear();
  g.WVEL.fill(0.0f);
  g.WACC.fill(0.0f);
  g.CVEL.fill(0.0f);
  s.HSPRES.fill(0.0f);
  l.IMGZON = 0;
  const float entrySums[5] = {g.ROUGHNUM, g.RNCD, g.RNCM, g.KCCD, g.KCCM};
  mlpart::derive_buoyancy_options();
  if (lev >= 6) [[unlikely]] ml::entering("MLOA84");
  if (lev >= 7) [[unlikely]] {
    ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
    ListingWrite(1, "(A,1P,3E12.4,A,3E12.4)", "    XP1: ", rio::arr(g.XP1.data(), 3), " XP2: ", rio::arr(g.XP2.data(), 3));
    ListingWrite(1, "(A,1P,E12.4,A,E12.4,A,E12.4,A,E12.4,A,I3,A,I3)", "    XLENG=", s.XLENG, " DIA=", s.DIA, " RO=", RO,
                 " G=", GR, " IFLOO=", s.IFLOO, " IWBUOY=", l.IWBUOY);
  }
  const Array1<float, 3> entryXP1 = g.XP1, entryXP2 = g.XP2;
  const float entryXLENG = s.XLENG;
  auto restore = [&]() {
    g.XP1 = entryXP1;
    g.XP2 = entryXP2;
    s.XLENG = entryXLENG;
  };
  auto fail = [&](int status) {
    IERR = status;
    restore();
    error_lines(status);
    if (lev >= 6) [[unlikely]] ml::leaving("MLOA84");
  };

  // 2. Reference arm from MOMT to XP1 in member axes.
  const float* momt = env.momentReference;
  const float mudp = gGeometryTables.mudplane;
  const float arm[3] = {g.XP1(1) - momt[0], g.XP1(2) - momt[1], g.XP1(3) - momt[2] + mudp};
  ROTV84(arm, s.ROTM.data(), w.R);
  const MemberNodeTables& m = gMemberNodeTables;
  const int ibelm = s.IBELM;
  w.DB = ibelm >= 1 && ibelm <= static_cast<int>(m.DIAM.size()) ? m.DIAM[static_cast<size_t>(ibelm - 1)] : s.DIA;
  w.vertical = s.P1(1) == s.P2(1) && s.P1(2) == s.P2(2);

  // 3. The extension piece up to XPCUT carries the growth weight alone.
  const bool extension = pc.LMGWT != 0 && m.NMGPTS > 0 && l.IMDRY == 0;
  const bool loadedFirst = !extension || IWET1 != 0;

  // 4. A wave of zero height is a very long wave for the segmentation.
  const int iw = l.IW;
  const float waveLength = s.H == 0.0f ? 1.0e8f : (iw >= 1 && iw <= 3000 ? gWaveTable.WACO(iw, 1) : 1.0e8f);

  // 5. Number of segments of the loaded part.
  int nseg = 2;
  const AutoSegmentationSettings& auto_ = gAutoSegmentationSettings;
  if (auto_.enabled) {
    if (s.H > 1.0e-6f || l.ICTAB > 0) {
      int ierr = 0;
      LSEG84(g.XP1.data(), g.XP2.data(), s.H, auto_.segmentMaximum, nseg, ierr);
    } else {
      LAUTSG = 0;
    }
  } else {
    const float mid[3] = {0.5f * (g.XP1(1) + g.XP2(1)), 0.5f * (g.XP1(2) + g.XP2(2)), 0.5f * (g.XP1(3) + g.XP2(3))};
    // GETSEG reads the first NSEGM rows (at most 10) of the ranges alone:
    // only those are filled in (by columns of 10).
    float segm[10 * 6];
    const int nRanges = std::clamp(gCardCountBlock.nSEGM, 0, 10);
    for (int r = 1; r <= nRanges; ++r)
      for (int c = 1; c <= 6; ++c) segm[(r - 1) + 10 * (c - 1)] = gSegmentationRanges.SEGM[r - 1][c - 1];
    int ierr = 0;
    GETSEG(gCardCountBlock.nSEGM, 10, s.IMEMSG, ml::listing(), mid, s.XLENG, env.segmentationCoefficient, segm,
           waveLength, nseg, ierr);
    if (ierr < 0) [[unlikely]] return fail(-1);
  }

  // 6. Load points per sub-part.
  struct Sub {
    Array1<float, 3> a, b;
    bool loaded;
  };
  Sub subs[2];
  int nsubs = 0;
  if (!extension) {
    subs[nsubs++] = {g.XP1, g.XP2, true};
  } else {
    Array1<float, 3> cut;
    for (int i = 1; i <= 3; ++i) cut(i) = pc.XPCUT[i - 1];
    if (loadedFirst) {
      subs[nsubs++] = {g.XP1, g.XP2, true};
      subs[nsubs++] = {g.XP2, cut, false};
    } else {
      subs[nsubs++] = {cut, g.XP1, false};
      subs[nsubs++] = {g.XP1, g.XP2, true};
    }
  }
  for (int i = 0; i < nsubs; ++i) {
    const Sub& sub = subs[i];
    l.NSEG = sub.loaded ? nseg : 2;
    if (!sub.loaded) LAUTSG = 0;
    g.XP1 = sub.a;
    g.XP2 = sub.b;
    s.XLENG = ml::dist3(sub.a.data(), sub.b.data());
    int ierr = 0;
    MGSG84(ierr);
    if (ierr < 0) [[unlikely]] return fail(-1);
    const int n = gSegmentedGrowthTable.NLCP / 2;
    if (w.N + n > kMaxLoadSegments) {
      ListingWrite(2, "(/,A,I8,A,I6)", " *** LOADED PART NEEDS MORE THAN", w.N + n, " LOAD SEGMENTS; THE LIMIT IS",
                   kMaxLoadSegments);
      return fail(-1);
    }
    // The growth table is held by columns, the load points by rows.
    const size_t from = w.P.size();
    w.P.resize(from + static_cast<size_t>(2 * n) * 9);
    float* rows = w.P.data() + from;
    const auto& T = gSegmentedGrowthTable.T;
    const float *c1 = T.col(1), *c2 = T.col(2), *c3 = T.col(3), *c4 = T.col(4), *c5 = T.col(5), *c6 = T.col(6),
                *c7 = T.col(7), *c8 = T.col(8), *c9 = T.col(9);
    // Four rows at a time: columns 1-4 and 5-8 of four points transposed
    // into the rows' first eight values.
    int p = 0;
    for (; p + 4 <= 2 * n; p += 4, rows += 36) {
      __m128 a0 = _mm_loadu_ps(c1 + p), a1 = _mm_loadu_ps(c2 + p), a2 = _mm_loadu_ps(c3 + p), a3 = _mm_loadu_ps(c4 + p);
      __m128 b0 = _mm_loadu_ps(c5 + p), b1 = _mm_loadu_ps(c6 + p), b2 = _mm_loadu_ps(c7 + p), b3 = _mm_loadu_ps(c8 + p);
      _MM_TRANSPOSE4_PS(a0, a1, a2, a3);
      _MM_TRANSPOSE4_PS(b0, b1, b2, b3);
      _mm_storeu_ps(rows, a0);
      _mm_storeu_ps(rows + 4, b0);
      rows[8] = c9[p];
      _mm_storeu_ps(rows + 9, a1);
      _mm_storeu_ps(rows + 13, b1);
      rows[17] = c9[p + 1];
      _mm_storeu_ps(rows + 18, a2);
      _mm_storeu_ps(rows + 22, b2);
      rows[26] = c9[p + 2];
      _mm_storeu_ps(rows + 27, a3);
      _mm_storeu_ps(rows + 31, b3);
      rows[35] = c9[p + 3];
    }
    for (; p < 2 * n; ++p, rows += 9) {
      rows[0] = c1[p];
      rows[1] = c2[p];
      rows[2] = c3[p];
      rows[3] = c4[p];
      rows[4] = c5[p];
      rows[5] = c6[p];
      rows[6] = c7[p];
      rows[7] = c8[p];
      rows[8] = c9[p];
    }
    if (sub.loaded) {
      w.firstWet = w.N + 1;
      w.lastWet = w.N + n;
    }
    w.N += n;
    if (i == 0) w.N1 = n;
  }
  restore();

  // 7. Current levels.
  if (l.ICTAB > 0 && auto_.secondSwitch) insert_current_levels();
  const int N = w.N;

  // 8. Segment lengths.
  w.M.assign(static_cast<size_t>(2 * N) * 9, 0.0f);
  w.F.assign(static_cast<size_t>(2 * N) * 3, 0.0f);
  w.SEGMGW.assign(static_cast<size_t>(N) + 1, 0.0f);
  for (int k = 1; k <= N; ++k) {
    const float a[3] = {w.pt(2 * k - 1, 1), w.pt(2 * k - 1, 2), w.pt(2 * k - 1, 3)};
    const float b[3] = {w.pt(2 * k, 1), w.pt(2 * k, 2), w.pt(2 * k, 3)};
    w.mid(2 * k - 1, 1) = ml::dist3(a, b);
  }

  // 9. Buoyancy set-up.
  if (const int st = mlpart::buoyancy_setup(IERR); st < 0) [[unlikely]] return fail(st);

  // 10. Positions of the load points.
  float* rec = s.RECVAL.data();
  const float P1P2 = g.P1P2;
  for (int p = 1; p <= 2 * N; ++p) rec[5 + p - 1] = w.P[static_cast<size_t>(p - 1) * 9 + 3] * P1P2;

  // 11. Segment loop.
  // Weighted sums over the wet points, each its own scalar so that they
  // stay in registers across the calls of the point loop.
  float sCD1 = 0, sCD2 = 0, sCD3 = 0, sCM1 = 0, sCM2 = 0, sCM3 = 0, sDIAI = 0, sDIAD = 0;
  float mRough = 0, mRnCd = 0, mRnCm = 0, mKcCd = 0, mKcCm = 0;
  float aoverd = 0.0f;
  float eta = 0.0f, C[3] = {0, 0, 0};
  const bool writes = gRunControlBlock.passFlags[0] > 0;
  const int opt5 = gSpecialOptions.OPT[4];
  const float addep = gNewWaveCardValues.values[8], adpri = gNewWaveCardValues.values[9];
  bool adHeader = false;
  ml::PointCoefficients coefficientMemo;
  const bool byGrowth = ml::coefficients_by_growth_only();
  // Without growth rows the growth loads stay the zeros the point and
  // segment tables were cleared to, and the growth sums stay zero.
  const bool growthTerms = mlpart::growth_terms_present();
  // The start of a segment after the first wet one lies where the last
  // segment ended, with its kinematics and current. When it also takes the
  // last point's coefficients, its Morison terms are the last point's, and
  // are taken from there unless MORD84 traces or the A/D coefficients may
  // change the coefficients afterwards.
  const bool reuseForces = lev < 7 && !(l.IWTHE == 8 && int_sat(addep) > 0);
  ml::MorisonTerms last{};
  const float axial = gSpecialOptions.OPT[0] != 0 ? 1.0f : 0.0f;
  // Below trace level 7 the surface and kinematics routines print nothing:
  // the wet points' values of the step are then taken in one call, in the
  // order the segment loop meets the points.
  std::vector<float>& kinP = w.kinP;
  std::vector<float>& kinZW = w.kinZW;
  std::vector<float>& kinV = w.kinV;
  std::vector<float>& kinA = w.kinA;
  bool batched = false;
  // Values the point loop reads at every point that none of the routines it
  // calls changes: the part's tables (no call resizes them), its wet range,
  // the part options and the step's place in the sea state.
  const int firstWet = w.firstWet, lastWet = w.lastWet;
  const float wetLen = pc.WETLEN;
  const bool hydro = pc.LNOHYD == 0;
  const bool adCoefficients = l.IWTHE == 8 && int_sat(addep) > 0;
  const bool pointListing = gSpecialOptions.OPT[8] > 0;
  const bool kinematicsListing = writes && opt5 != 0;
  const bool lastStep = l.ISTEP == l.NSTEP;
  const int nsegLast = l.NSEG;
  const bool current = l.ICTAB > 0;
  if (lev < 7 && w.lastWet >= w.firstWet) {
    const int nkin = w.lastWet - w.firstWet + 2;
    kinP.resize(static_cast<size_t>(3 * nkin));
    kinZW.resize(static_cast<size_t>(nkin));
    kinV.resize(static_cast<size_t>(3 * nkin));
    kinA.resize(static_cast<size_t>(3 * nkin));
    float* kp = kinP.data();
    for (int k = w.firstWet; k <= w.lastWet; ++k)
      for (int j = 1; j <= 2; ++j) {
        if (j == 1 && k != w.firstWet) continue;
        const int p = 2 * k - 2 + j;
        *kp++ = w.pt(p, 1);
        *kp++ = w.pt(p, 2);
        *kp++ = w.pt(p, 3);
      }
    batched = WSKN84_POINTS(nkin, kinP.data(), kinZW.data(), kinV.data(), kinA.data());
  }
  const float* kinEta = kinZW.data();
  const float* kinVel = kinV.data();
  const float* kinAcc = kinA.data();
  const float* const pts = w.P.data();
  float* const forces = w.F.data();
  // The common form: see fast_point_loop.
  const bool fast = batched && byGrowth && hydro && !current && !kinematicsListing && !pointListing &&
                    !adCoefficients && !growthTerms && reuseForces;
  if (fast) {
    Lanes lanes[4] = {};
    const FastPointLoop f{w, kinEta, kinVel, kinAcc, wetLen, RO, axial, nsegLast, lastStep};
    if (fast_point_loop(f, coefficientMemo, lanes) < 0) return fail(-1);
    sCD1 = lanes[0][0];
    sCD2 = lanes[0][1];
    sCD3 = lanes[0][2];
    sCM1 = lanes[0][3];
    sCM2 = lanes[1][0];
    sCM3 = lanes[1][1];
    sDIAI = lanes[1][2];
    sDIAD = lanes[1][3];
    mRough = lanes[2][0];
    mRnCd = lanes[2][1];
    mRnCm = lanes[2][2];
    mKcCd = lanes[2][3];
    mKcCm = lanes[3][0];
  }
  for (int k = 1; k <= (fast ? 0 : N); ++k) {
    l.ISEG = k;
    const bool wetSeg = k >= firstWet && k <= lastWet;
    const float seglen = w.mid(2 * k - 1, 1);
    const float weight = wetLen > 0.0f ? 0.5f * seglen / wetLen : 0.0f;
    const bool flagSegment = k == nsegLast && lastStep;
    for (int j = 1; j <= 2; ++j) {
      const int p = 2 * k - 2 + j;
      const float* row = pts + static_cast<size_t>(p - 1) * 9;
      const float point[3] = {row[0], row[1], row[2]};
      const float hmgrw = row[4];
      const int zone = int_sat(row[7]);
      s.HMGRW = hmgrw;
      s.HROUGH = row[5];
      l.IMGZON = zone;
      if (growthTerms) mlpart::growth_point_load(p, k, wetSeg);

      if ((j == 2 || k == firstWet) && wetSeg) {
        int ierr = 0;
        if (batched) {
          eta = *kinEta++;
          const float* v = kinVel;
          const float* a = kinAcc;
          kinVel += 3;
          kinAcc += 3;
          s.ICREST = eta - DEPTH >= 0.0f ? 1 : 0;
          g.WVEL(1) = v[0];
          g.WVEL(2) = v[1];
          g.WVEL(3) = v[2];
          g.WACC(1) = a[0];
          g.WACC(2) = a[1];
          g.WACC(3) = a[2];
        } else {
          WSUR84(point, eta, ierr);
          if (ierr < 0) [[unlikely]] return fail(-1);
          s.ICREST = eta - DEPTH >= 0.0f ? 1 : 0;
          if (s.H > 0.0f) {
            WKIN84(point, ierr);
            if (ierr < 0) [[unlikely]] return fail(-1);
          }
        }
        wb.VI = wb.VN = 0.0f;
        C[0] = C[1] = C[2] = 0.0f;
        if (current) {
          int cerr = 0;
          CVEL84(eta - DEPTH, point, l.ICTAB, s.ICSTR, C, cerr);
          if (cerr < 0) {
            ListingWrite(2, "(/,A,1PG16.8)", " *** NO CURRENT AVAILABLE AT THIS ELEVATION, Z= ", point[2]);
            ListingWrite(2, "(/,A,I6,A)", "     THE CURRENT PROFILE ", l.ICTAB, " MUST BE DEFINED IN THE RANGE:");
            ListingWrite(1, "(A)", "     - FROM (OR BELOW) THE MUDPLANE LEVEL ");
            ListingWrite(2, "(A,/)", "     - TO (OR ABOVE) THE HIGHEST WAVE CREST ELEVATION");
            return fail(-2);
          }
          wb.VI = s.CBETA * C[0] + s.SBETA * C[1];
          wb.VN = std::fabs(s.CBETA * C[1] - s.SBETA * C[0]);
          ROTV84(C, s.ROTM.data(), g.CVEL.data());
        }
      }
      if (kinematicsListing) {
        float v[3], a[3], tv[3], ta[3], tc[3];
        ROTV84(g.WVEL.data(), s.ROTINV.data(), v);
        ROTV84(g.WACC.data(), s.ROTINV.data(), a);
        ROTV84(v, s.TRANS.data(), tv);
        ROTV84(a, s.TRANS.data(), ta);
        ROTV84(C, s.TRANS.data(), tc);
        w.mid(p, 3) = eta;
        for (int i = 0; i < 3; ++i) {
          w.mid(p, 4 + i) = tv[i] + tc[i];
          w.mid(p, 7 + i) = ta[i];
        }
      }
      if (!wetSeg) continue;

      bool cdset = false, cmset = false;
      float dinr = 0.0f, ddrg = 0.0f;
      int ierr = 0;
      const bool sameCoefficients = ml::point_coefficients(coefficientMemo, byGrowth, point, hmgrw, zone > 0, flagSegment,
                                                       cdset, cmset, dinr, ddrg, ierr);
      if (ierr < 0) [[unlikely]] return fail(-1);
      const CoefficientSource& src = gCoefficientSource;
      mRough += weight * src.roughness;
      mRnCd += weight * src.reynoldsDrag;
      mRnCm += weight * src.reynoldsInertia;
      mKcCd += weight * src.kcDrag;
      mKcCm += weight * src.kcInertia;

      if (adCoefficients && !(cdset && cmset)) {
        float ad = 0;
        ierr = ml::api_point_coefficients(k, point[2] - DEPTH, ddrg, C, cdset, cmset, adpri, adHeader, ad);
        if (ierr < 0) [[unlikely]] return fail(-1);
        aoverd += weight * ad;
      }

      sCD1 += weight * s.CD(1);
      sCD2 += weight * s.CD(2);
      sCD3 += weight * s.CD(3);
      sCM1 += weight * s.CM(1);
      sCM2 += weight * s.CM(2);
      sCM3 += weight * s.CM(3);
      sDIAI += weight * dinr;
      sDIAD += weight * ddrg;

      // The point's Morison terms: MORD84 when it traces, else its
      // arithmetic in place on the point's values.
      ml::MorisonTerms t{};
      if (hydro) {
        if (reuseForces && sameCoefficients && j == 1 && k > firstWet) {
          t = last;
        } else if (lev < 7) {
          const float cd[3] = {s.CD(1), s.CD(2), s.CD(3)}, cm[3] = {s.CM(1), s.CM(2), s.CM(3)};
          const float a[3] = {g.WACC(1), g.WACC(2), g.WACC(3)};
          const float v[3] = {g.WVEL(1) + g.CVEL(1), g.WVEL(2) + g.CVEL(2), g.WVEL(3) + g.CVEL(3)};
          t = ml::morison_terms(cd, cm, a, v, dinr, ddrg, RO, axial);
        } else {
          MORD84(dinr, ddrg, t.fi, t.fd);
        }
        last = t;
        if (pointListing) MLPR84(51, 52, 53, 54, 55, user_member(), point, seglen, dinr, ddrg, t.fi, t.fd);
      }
      float* force = forces + static_cast<size_t>(p - 1) * 3;
      force[0] = t.fi[0] + t.fd[0];
      force[1] = t.fi[1] + t.fd[1];
      force[2] = t.fi[2] + t.fd[2];
      if (lev >= 9) [[unlikely]] {
        ListingWrite(1, "(A,I4,A,1P,3E12.4,A,3E12.4)", "    ISEG=", k, " FSIN: ", rio::arr(t.fi, 3), " FSDR: ",
                     rio::arr(t.fd, 3));
        float f[3] = {w.force(p, 1), w.force(p, 2), w.force(p, 3)}, gl[3], oc[3];
        ROTV84(f, s.ROTINV.data(), gl);
        ROTV84(gl, s.TRANS.data(), oc);
        ListingWrite(1, "(A,I3,A,I3,A,I6,A,I4,A,I4,A,I4,A,1P,3E12.4)", "    ITYPE=", l.ITYPE, " ISEL=", l.ISEL,
                     " IBELM=", s.IBELM, " ISEA=", l.ISEA, " ISTEP=", l.ISTEP, " ISEG=", k, " FINT:", rio::arr(oc, 3));
      }
    }
  }
  // The values of the distributed-load record: the Morison force of every point (member axes).
  std::copy(w.F.begin(), w.F.begin() + static_cast<std::ptrdiff_t>(6 * N), rec + 5 + 2 * N);

  // 12. Integration over the segments.
  float FMTW[3] = {0, 0, 0}, XMTW[3] = {0, 0, 0};
  float M1 = 0.0f, M3 = 0.0f;
  for (int k = 1; k <= N; ++k) {
    const float h = 0.5f * w.mid(2 * k - 1, 1);
#pragma GCC unroll 3
    for (int i = 1; i <= 3; ++i) FMTW[i - 1] += h * (w.force(2 * k - 1, i) + w.force(2 * k, i));
    const float x = 0.5f * (w.pt(2 * k - 1, 4) + w.pt(2 * k, 4)) * g.P1P2 - s.DIST1;
    M1 += h * (w.force(2 * k - 1, 3) + w.force(2 * k, 3)) * x;
    M3 -= h * (w.force(2 * k - 1, 1) + w.force(2 * k, 1)) * x;
    if (growthTerms) {
      const float c[3] = {0.5f * (w.pt(2 * k - 1, 1) + w.pt(2 * k, 1)), 0.5f * (w.pt(2 * k - 1, 2) + w.pt(2 * k, 2)),
                          0.5f * (w.pt(2 * k - 1, 3) + w.pt(2 * k, 3))};
      mlpart::growth_segment_terms(k, h, c);
    }
  }
  if (pc.LNOHYD == 0) {
    const float* R = w.R;
    XMTW[0] = M1 + R[1] * FMTW[2] - R[2] * FMTW[1];
    XMTW[1] = R[2] * FMTW[0] - R[0] * FMTW[2];
    XMTW[2] = M3 - R[1] * FMTW[0] + R[0] * FMTW[1];
  }
  ROTV84(FMTW, s.ROTINV.data(), w.FPARTS[3]);

  // 13. Records.
  if (const int st = mlpart::part_records(); st < 0) [[unlikely]] return fail(st);

  // 14. Totals of the step.
  float FMTOT[3], XMTOT[3], gf[3], gm[3];
  for (int i = 0; i < 3; ++i) {
    FMTOT[i] = FMTW[i] + w.BUOYF[i];
    XMTOT[i] = XMTW[i] + w.XMTB[i];
  }
  ROTV84(FMTOT, s.ROTINV.data(), gf);
  ROTV84(XMTOT, s.ROTINV.data(), gm);
  for (int i = 1; i <= 3; ++i) {
    s.VLOAD(i) += gf[i - 1];
    s.VMOMT(i) += gm[i - 1];
  }
  s.VLOAD(3) += w.GF[2];
  s.VMOMT(1) += w.GM[0];
  s.VMOMT(2) += w.GM[1];
  if (mlpart::gBuoyancyOptions.LMGPRS) {
    s.VLOAD(1) += w.GF[0];
    s.VLOAD(2) += w.GF[1];
    s.VMOMT(3) += w.GM[2];
  }
  g.CD1 += sCD1;
  g.CD2 += sCD2;
  g.CD3 += sCD3;
  g.CM1 += sCM1;
  g.CM2 += sCM2;
  g.CM3 += sCM3;
  g.DIAI += sDIAI;
  g.DIAD += sDIAD;
  wb.AOVERD += aoverd;
  g.ROUGHNUM = entrySums[0] + mRough;
  g.RNCD = entrySums[1] + mRnCd;
  g.RNCM = entrySums[2] + mRnCm;
  g.KCCD = entrySums[3] + mKcCd;
  g.KCCM = entrySums[4] + mKcCm;
  l.NSEG = subs[nsubs - 1].loaded ? nseg : 2;
  l.ISEG = N + 1;
  if (lev >= 9) [[unlikely]] {
    ListingWrite(1, "(A,1P,3E12.4,A,3E12.4)", "    XMTW: ", rio::arr(XMTW, 3), " XMTB: ", rio::arr(w.XMTB, 3));
    ListingWrite(1, "(A,1P,3E12.4,A,3E12.4)", "    FMTOT: ", rio::arr(FMTOT, 3), " XMTOT: ", rio::arr(XMTOT, 3));
  }
  if (writes) mlpart::load_check();
  if (lev >= 9)
    ListingWrite(1, "(A,1P,3E12.4,A,3E12.4)", "    VLOAD: ", rio::arr(s.VLOAD.data(), 3), " VMOMT: ",
                 rio::arr(s.VMOMT.data(), 3));
  if (lev >= 6) [[unlikely]] ml::leaving("MLOA84");
}
