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

namespace {

// The part's ends and length on entry: the division into sub-parts moves
// them, and every way out of the part puts them back.
struct EntryEnds {
  Array1<float, 3> XP1, XP2;
  float XLENG;
  void restore() const {
    G().XP1 = XP1;
    G().XP2 = XP2;
    S().XLENG = XLENG;
  }
};

// The part's weighted sums of the step averages and of the coefficient
// models over its wet points.
struct PartSums {
  float CD1 = 0, CD2 = 0, CD3 = 0, CM1 = 0, CM2 = 0, CM3 = 0, DIAI = 0, DIAD = 0;
  float rough = 0, rnCd = 0, rnCm = 0, kcCd = 0, kcCm = 0;
  float aoverd = 0;
};

// 1. Entry: clears the part's tables and the point's kinematics, keeps the
// coefficient-model sums of the step as they stand (the part's weighted sums
// are added to them at the end) and traces the input.
void part_entry(int lev, float (&entrySums)[5]) {
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  MemberLoopControl& l = L();
  const EnvironmentConstants& env = gEnvironmentConstants;
  gWork.clear();
  g.WVEL.fill(0.0f);
  g.WACC.fill(0.0f);
  g.CVEL.fill(0.0f);
  s.HSPRES.fill(0.0f);
  l.IMGZON = 0;
  entrySums[0] = g.ROUGHNUM;
  entrySums[1] = g.RNCD;
  entrySums[2] = g.RNCM;
  entrySums[3] = g.KCCD;
  entrySums[4] = g.KCCM;
  mlpart::derive_buoyancy_options();
  if (lev >= 6) [[unlikely]] ml::entering("MLOA84");
  if (lev >= 7) [[unlikely]] {
    ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
    ListingWrite(1, "(A,1P,3E12.4,A,3E12.4)", "    XP1: ", rio::arr(g.XP1.data(), 3), " XP2: ", rio::arr(g.XP2.data(), 3));
    ListingWrite(1, "(A,1P,E12.4,A,E12.4,A,E12.4,A,E12.4,A,I3,A,I3)", "    XLENG=", s.XLENG, " DIA=", s.DIA,
                 " RO=", env.waterDensity, " G=", env.gravity, " IFLOO=", s.IFLOO, " IWBUOY=", l.IWBUOY);
  }
}

// 2. The arm from MOMT to XP1 in member axes, the element's buoyancy
// diameter and whether the member stands vertical.
void reference_arm() {
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  mlpart::Work& w = gWork;
  const float* momt = gEnvironmentConstants.momentReference;
  const float mudp = gGeometryTables.mudplane;
  const float arm[3] = {g.XP1(1) - momt[0], g.XP1(2) - momt[1], g.XP1(3) - momt[2] + mudp};
  ROTV84(arm, s.ROTM.data(), w.R);
  const MemberNodeTables& m = gMemberNodeTables;
  const int ibelm = s.IBELM;
  w.DB = ibelm >= 1 && ibelm <= static_cast<int>(m.DIAM.size()) ? m.DIAM[static_cast<size_t>(ibelm - 1)] : s.DIA;
  w.vertical = s.P1(1) == s.P2(1) && s.P1(2) == s.P2(2);
}

// 3. Whether the part has an extension piece up to XPCUT, which carries the
// growth weight alone.
bool has_extension_piece() {
  return gPartLoadControl.LMGWT != 0 && gMemberNodeTables.NMGPTS > 0 && L().IMDRY == 0;
}

// 4. The wave length the segmentation sees: a wave of zero height is a very
// long wave.
float segmentation_wave_length() {
  const int iw = L().IW;
  return S().H == 0.0f ? 1.0e8f : (iw >= 1 && iw <= 3000 ? gWaveTable.WACO(iw, 1) : 1.0e8f);
}

// 5. Number of segments of the loaded part, automatic or from the
// segmentation ranges. Returns 0, or -1 when the ranges' count fails.
int loaded_part_segments(float waveLength, int& nseg) {
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  MemberLoopControl& l = L();
  nseg = 2;
  const AutoSegmentationSettings& auto_ = gAutoSegmentationSettings;
  if (auto_.enabled) {
    if (s.H > 1.0e-6f || l.ICTAB > 0) {
      int ierr = 0;
      LSEG84(g.XP1.data(), g.XP2.data(), s.H, auto_.segmentMaximum, nseg, ierr);
    } else {
      LAUTSG = 0;
    }
    return 0;
  }
  const float mid[3] = {0.5f * (g.XP1(1) + g.XP2(1)), 0.5f * (g.XP1(2) + g.XP2(2)), 0.5f * (g.XP1(3) + g.XP2(3))};
  // GETSEG reads the first NSEGM rows (at most 10) of the ranges alone:
  // only those are filled in (by columns of 10).
  float segm[10 * 6];
  const int nRanges = std::clamp(gCardCountBlock.nSEGM, 0, 10);
  for (int r = 1; r <= nRanges; ++r)
    for (int c = 1; c <= 6; ++c) segm[(r - 1) + 10 * (c - 1)] = gSegmentationRanges.SEGM[r - 1][c - 1];
  int ierr = 0;
  GETSEG(gCardCountBlock.nSEGM, 10, s.IMEMSG, ml::listing(), mid, s.XLENG, gEnvironmentConstants.segmentationCoefficient,
         segm, waveLength, nseg, ierr);
  return ierr < 0 ? -1 : 0;
}

// Appends the first 2 n rows of the segmented growth table (held by
// columns) to the load points (held by rows).
void append_growth_rows(int n) {
  mlpart::Work& w = gWork;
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
}

// 6. Load points of the sub-parts in their order along the member: the
// loaded part with NSEG segments and the extension (when there is one, before
// the loaded part when IWET1 is false) with 2. Puts the part's ends back
// afterwards. Returns 0, or -1 when the growth segmentation fails or the
// part needs more segments than the tables hold.
int sub_part_load_points(bool extension, bool loadedFirst, int nseg, const EntryEnds& entry) {
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  MemberLoopControl& l = L();
  mlpart::Work& w = gWork;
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
    for (int i = 1; i <= 3; ++i) cut(i) = gPartLoadControl.XPCUT[i - 1];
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
    if (ierr < 0) [[unlikely]] return -1;
    const int n = gSegmentedGrowthTable.NLCP / 2;
    if (w.N + n > kMaxLoadSegments) {
      ListingWrite(2, "(/,A,I8,A,I6)", " *** LOADED PART NEEDS MORE THAN", w.N + n, " LOAD SEGMENTS; THE LIMIT IS",
                   kMaxLoadSegments);
      return -1;
    }
    append_growth_rows(n);
    if (sub.loaded) {
      w.firstWet = w.N + 1;
      w.lastWet = w.N + n;
    }
    w.N += n;
    if (i == 0) w.N1 = n;
  }
  entry.restore();
  return 0;
}

// 8. The length of every segment, with the per-point, force and growth
// tables laid out for the part's segments.
void segment_lengths() {
  mlpart::Work& w = gWork;
  const int N = w.N;
  w.M.assign(static_cast<size_t>(2 * N) * 9, 0.0f);
  w.F.assign(static_cast<size_t>(2 * N) * 3, 0.0f);
  w.SEGMGW.assign(static_cast<size_t>(N) + 1, 0.0f);
  for (int k = 1; k <= N; ++k) {
    const float a[3] = {w.pt(2 * k - 1, 1), w.pt(2 * k - 1, 2), w.pt(2 * k - 1, 3)};
    const float b[3] = {w.pt(2 * k, 1), w.pt(2 * k, 2), w.pt(2 * k, 3)};
    w.mid(2 * k - 1, 1) = ml::dist3(a, b);
  }
}

// 10. The positions of the load points along the member in the record.
void point_positions() {
  mlpart::Work& w = gWork;
  float* rec = S().RECVAL.data();
  const float P1P2 = G().P1P2;
  for (int p = 1; p <= 2 * w.N; ++p) rec[5 + p - 1] = w.P[static_cast<size_t>(p - 1) * 9 + 3] * P1P2;
}

// 11.3 in one call: below trace level 7 the surface and kinematics routines
// print nothing, and the wet points' values of the step are taken at once,
// in the order the segment loop meets the points. False when they are not
// (the loop then evaluates point by point).
bool step_kinematics(int lev) {
  mlpart::Work& w = gWork;
  if (lev >= 7 || w.lastWet < w.firstWet) return false;
  const int nkin = w.lastWet - w.firstWet + 2;
  w.kinP.resize(static_cast<size_t>(3 * nkin));
  w.kinZW.resize(static_cast<size_t>(nkin));
  w.kinV.resize(static_cast<size_t>(3 * nkin));
  w.kinA.resize(static_cast<size_t>(3 * nkin));
  float* kp = w.kinP.data();
  for (int k = w.firstWet; k <= w.lastWet; ++k)
    for (int j = 1; j <= 2; ++j) {
      if (j == 1 && k != w.firstWet) continue;
      const int p = 2 * k - 2 + j;
      *kp++ = w.pt(p, 1);
      *kp++ = w.pt(p, 2);
      *kp++ = w.pt(p, 3);
    }
  return WSKN84_POINTS(nkin, w.kinP.data(), w.kinZW.data(), w.kinV.data(), w.kinA.data());
}

// The wet points' kinematics of the step as taken in one call, read in the
// order of the segment loop.
struct KinematicsCursor {
  const float* eta;
  const float* vel;
  const float* acc;
};

void missing_current_lines(float z) {
  ListingWrite(2, "(/,A,1PG16.8)", " *** NO CURRENT AVAILABLE AT THIS ELEVATION, Z= ", z);
  ListingWrite(2, "(/,A,I6,A)", "     THE CURRENT PROFILE ", L().ICTAB, " MUST BE DEFINED IN THE RANGE:");
  ListingWrite(1, "(A)", "     - FROM (OR BELOW) THE MUDPLANE LEVEL ");
  ListingWrite(2, "(A,/)", "     - TO (OR ABOVE) THE HIGHEST WAVE CREST ELEVATION");
}

// 11.3: surface level, kinematics and current at a wet point, from the
// step's values taken in one call when there are such. Returns 0, -1 when
// the surface or kinematics fail, -2 when the current is missing.
int wet_point_kinematics(const float* point, bool batched, KinematicsCursor& kin, bool current, float& eta,
                     float (&C)[3]) {
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  MemberLoadWorkBlock& wb = gMemberLoadWorkBlock;
  int ierr = 0;
  if (batched) {
    eta = *kin.eta++;
    const float* v = kin.vel;
    const float* a = kin.acc;
    kin.vel += 3;
    kin.acc += 3;
    s.ICREST = eta - DEPTH >= 0.0f ? 1 : 0;
    g.WVEL(1) = v[0];
    g.WVEL(2) = v[1];
    g.WVEL(3) = v[2];
    g.WACC(1) = a[0];
    g.WACC(2) = a[1];
    g.WACC(3) = a[2];
  } else {
    WSUR84(point, eta, ierr);
    if (ierr < 0) [[unlikely]] return -1;
    s.ICREST = eta - DEPTH >= 0.0f ? 1 : 0;
    if (s.H > 0.0f) {
      WKIN84(point, ierr);
      if (ierr < 0) [[unlikely]] return -1;
    }
  }
  wb.VI = wb.VN = 0.0f;
  C[0] = C[1] = C[2] = 0.0f;
  if (current) {
    int cerr = 0;
    CVEL84(eta - DEPTH, point, L().ICTAB, s.ICSTR, C, cerr);
    if (cerr < 0) {
      missing_current_lines(point[2]);
      return -2;
    }
    wb.VI = s.CBETA * C[0] + s.SBETA * C[1];
    wb.VN = std::fabs(s.CBETA * C[1] - s.SBETA * C[0]);
    ROTV84(C, s.ROTM.data(), g.CVEL.data());
  }
  return 0;
}

// 11.4: the point's surface level, velocity plus current and acceleration
// in occurrence axes for the kinematics record.
void kinematics_record_values(int p, float eta, const float* C) {
  mlpart::Work& w = gWork;
  float tv[3], ta[3];
  ml::occurrence_kinematics(C, tv, ta);
  w.mid(p, 3) = eta;
  for (int i = 0; i < 3; ++i) {
    w.mid(p, 4 + i) = tv[i];
    w.mid(p, 7 + i) = ta[i];
  }
}

// 11.11: the point's Morison terms, and its load in occurrence axes.
void point_trace(int k, int p, const ml::MorisonTerms& t) {
  CurrentMemberState& s = S();
  MemberLoopControl& l = L();
  mlpart::Work& w = gWork;
  ListingWrite(1, "(A,I4,A,1P,3E12.4,A,3E12.4)", "    ISEG=", k, " FSIN: ", rio::arr(t.fi, 3), " FSDR: ",
               rio::arr(t.fd, 3));
  float f[3] = {w.force(p, 1), w.force(p, 2), w.force(p, 3)}, gl[3], oc[3];
  ROTV84(f, s.ROTINV.data(), gl);
  ROTV84(gl, s.TRANS.data(), oc);
  ListingWrite(1, "(A,I3,A,I3,A,I6,A,I4,A,I4,A,I4,A,1P,3E12.4)", "    ITYPE=", l.ITYPE, " ISEL=", l.ISEL,
               " IBELM=", s.IBELM, " ISEA=", l.ISEA, " ISTEP=", l.ISTEP, " ISEG=", k, " FINT:", rio::arr(oc, 3));
}

// What the point loop of a part reads at every point that none of the
// routines it calls changes: the part options and the step's place in the
// sea state.
struct PointLoopSettings {
  int lev;
  bool batched;
  bool byGrowth;       // coefficients from the point's growth alone
  bool growthTerms;    // the member has growth rows
  bool reuseForces;    // a segment start may take the last point's Morison terms
  bool hydro;          // Morison loads are computed
  bool adCoefficients; // A/D coefficients of a NewWave sea state
  bool pointListing;   // OPT(9)
  bool kinematicsListing;
  bool lastStep;
  bool current;
  int nsegLast;
  float wetLen, rho, axial, adpri;
};

// 11.1 to 11.11 for every segment and point of the part, in the general
// form. Returns 0, -1 for a failed routine, -2 for a missing current.
int general_point_loop(const PointLoopSettings& o, KinematicsCursor kin, ml::PointCoefficients& coefficientMemo,
                       PartSums& sums) {
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  MemberLoopControl& l = L();
  mlpart::Work& w = gWork;
  // Weighted sums over the wet points, each its own scalar so that they
  // stay in registers across the calls of the point loop.
  float sCD1 = 0, sCD2 = 0, sCD3 = 0, sCM1 = 0, sCM2 = 0, sCM3 = 0, sDIAI = 0, sDIAD = 0;
  float mRough = 0, mRnCd = 0, mRnCm = 0, mKcCd = 0, mKcCm = 0;
  float aoverd = 0.0f;
  float eta = 0.0f, C[3] = {0, 0, 0};
  bool adHeader = false;
  ml::MorisonTerms last{};
  const int N = w.N, firstWet = w.firstWet, lastWet = w.lastWet;
  const float* const pts = w.P.data();
  float* const forces = w.F.data();
  for (int k = 1; k <= N; ++k) {
    l.ISEG = k;
    const bool wetSeg = k >= firstWet && k <= lastWet;
    const float seglen = w.mid(2 * k - 1, 1);
    const float weight = o.wetLen > 0.0f ? 0.5f * seglen / o.wetLen : 0.0f;
    const bool flagSegment = k == o.nsegLast && o.lastStep;
    for (int j = 1; j <= 2; ++j) {
      // 11.1 The point and its growth.
      const int p = 2 * k - 2 + j;
      const float* row = pts + static_cast<size_t>(p - 1) * 9;
      const float point[3] = {row[0], row[1], row[2]};
      const float hmgrw = row[4];
      const int zone = int_sat(row[7]);
      s.HMGRW = hmgrw;
      s.HROUGH = row[5];
      l.IMGZON = zone;
      // 11.2 Growth load per unit length.
      if (o.growthTerms) mlpart::growth_point_load(p, k, wetSeg);
      // 11.3 Kinematics and current where the point is new.
      if ((j == 2 || k == firstWet) && wetSeg) {
        if (const int st = wet_point_kinematics(point, o.batched, kin, o.current, eta, C); st < 0) [[unlikely]]
          return st;
      }
      // 11.4 Values of the kinematics record.
      if (o.kinematicsListing) kinematics_record_values(p, eta, C);
      // 11.5 The extension carries no point load.
      if (!wetSeg) continue;

      // 11.6 Coefficients.
      bool cdset = false, cmset = false;
      float dinr = 0.0f, ddrg = 0.0f;
      int ierr = 0;
      const bool sameCoefficients = ml::point_coefficients(coefficientMemo, o.byGrowth, point, hmgrw, zone > 0,
                                                           flagSegment, cdset, cmset, dinr, ddrg, ierr);
      if (ierr < 0) [[unlikely]] return -1;
      const CoefficientSource& src = gCoefficientSource;
      mRough += weight * src.roughness;
      mRnCd += weight * src.reynoldsDrag;
      mRnCm += weight * src.reynoldsInertia;
      mKcCd += weight * src.kcDrag;
      mKcCm += weight * src.kcInertia;

      // 11.7 Amplitude-over-diameter coefficients.
      if (o.adCoefficients && !(cdset && cmset)) {
        float ad = 0;
        ierr = ml::api_point_coefficients(k, point[2] - DEPTH, ddrg, C, cdset, cmset, o.adpri, adHeader, ad);
        if (ierr < 0) [[unlikely]] return -1;
        aoverd += weight * ad;
      }

      // 11.8 Step averages.
      sCD1 += weight * s.CD(1);
      sCD2 += weight * s.CD(2);
      sCD3 += weight * s.CD(3);
      sCM1 += weight * s.CM(1);
      sCM2 += weight * s.CM(2);
      sCM3 += weight * s.CM(3);
      sDIAI += weight * dinr;
      sDIAD += weight * ddrg;

      // 11.9 The point's Morison terms: MORD84 when it traces, else its
      // arithmetic in place on the point's values.
      ml::MorisonTerms t{};
      if (o.hydro) {
        if (o.reuseForces && sameCoefficients && j == 1 && k > firstWet) {
          t = last;
        } else if (o.lev < 7) {
          const float cd[3] = {s.CD(1), s.CD(2), s.CD(3)}, cm[3] = {s.CM(1), s.CM(2), s.CM(3)};
          const float a[3] = {g.WACC(1), g.WACC(2), g.WACC(3)};
          const float v[3] = {g.WVEL(1) + g.CVEL(1), g.WVEL(2) + g.CVEL(2), g.WVEL(3) + g.CVEL(3)};
          t = ml::morison_terms(cd, cm, a, v, dinr, ddrg, o.rho, o.axial);
        } else {
          MORD84(dinr, ddrg, t.fi, t.fd);
        }
        last = t;
        if (o.pointListing) MLPR84(51, 52, 53, 54, 55, user_member(), point, seglen, dinr, ddrg, t.fi, t.fd);
      }
      // 11.10 The point load.
      float* force = forces + static_cast<size_t>(p - 1) * 3;
      force[0] = t.fi[0] + t.fd[0];
      force[1] = t.fi[1] + t.fd[1];
      force[2] = t.fi[2] + t.fd[2];
      // 11.11 Trace.
      if (o.lev >= 9) [[unlikely]] point_trace(k, p, t);
    }
  }
  sums.CD1 = sCD1;
  sums.CD2 = sCD2;
  sums.CD3 = sCD3;
  sums.CM1 = sCM1;
  sums.CM2 = sCM2;
  sums.CM3 = sCM3;
  sums.DIAI = sDIAI;
  sums.DIAD = sDIAD;
  sums.rough = mRough;
  sums.rnCd = mRnCd;
  sums.rnCm = mRnCm;
  sums.kcCd = mKcCd;
  sums.kcCm = mKcCm;
  sums.aoverd = aoverd;
  return 0;
}

// 11. Segment loop: every point's kinematics, coefficients and Morison
// load, the weighted sums of the part, and the point loads in the record.
// Returns 0, -1 for a failed routine, -2 for a missing current.
int segment_loop(int lev, bool growthTerms, PartSums& sums) {
  CurrentMemberState& s = S();
  MemberLoopControl& l = L();
  mlpart::Work& w = gWork;
  const PartLoadControl& pc = gPartLoadControl;
  const bool writes = gRunControlBlock.passFlags[0] > 0;
  const float addep = gNewWaveCardValues.values[8];
  PointLoopSettings o{};
  o.lev = lev;
  o.byGrowth = ml::coefficients_by_growth_only();
  // Without growth rows the growth loads stay the zeros the point and
  // segment tables were cleared to, and the growth sums stay zero.
  o.growthTerms = growthTerms;
  // The start of a segment after the first wet one lies where the last
  // segment ended, with its kinematics and current. When it also takes the
  // last point's coefficients, its Morison terms are the last point's, and
  // are taken from there unless MORD84 traces or the A/D coefficients may
  // change the coefficients afterwards.
  o.reuseForces = lev < 7 && !(l.IWTHE == 8 && int_sat(addep) > 0);
  o.axial = gSpecialOptions.OPT[0] != 0 ? 1.0f : 0.0f;
  o.rho = gEnvironmentConstants.waterDensity;
  o.adpri = gNewWaveCardValues.values[9];
  o.wetLen = pc.WETLEN;
  o.hydro = pc.LNOHYD == 0;
  o.adCoefficients = l.IWTHE == 8 && int_sat(addep) > 0;
  o.pointListing = gSpecialOptions.OPT[8] > 0;
  o.kinematicsListing = writes && gSpecialOptions.OPT[4] != 0;
  o.lastStep = l.ISTEP == l.NSTEP;
  o.nsegLast = l.NSEG;
  o.current = l.ICTAB > 0;
  o.batched = step_kinematics(lev);
  const KinematicsCursor kin{w.kinZW.data(), w.kinV.data(), w.kinA.data()};
  ml::PointCoefficients coefficientMemo;
  // The common form: see fast_point_loop.
  const bool fast = o.batched && o.byGrowth && o.hydro && !o.current && !o.kinematicsListing && !o.pointListing &&
                    !o.adCoefficients && !o.growthTerms && o.reuseForces;
  if (fast) {
    Lanes lanes[4] = {};
    const FastPointLoop f{w, kin.eta, kin.vel, kin.acc, o.wetLen, o.rho, o.axial, o.nsegLast, o.lastStep};
    if (fast_point_loop(f, coefficientMemo, lanes) < 0) return -1;
    sums.CD1 = lanes[0][0];
    sums.CD2 = lanes[0][1];
    sums.CD3 = lanes[0][2];
    sums.CM1 = lanes[0][3];
    sums.CM2 = lanes[1][0];
    sums.CM3 = lanes[1][1];
    sums.DIAI = lanes[1][2];
    sums.DIAD = lanes[1][3];
    sums.rough = lanes[2][0];
    sums.rnCd = lanes[2][1];
    sums.rnCm = lanes[2][2];
    sums.kcCd = lanes[2][3];
    sums.kcCm = lanes[3][0];
  } else if (const int st = general_point_loop(o, kin, coefficientMemo, sums); st < 0) [[unlikely]] {
    return st;
  }
  // The values of the distributed-load record: the Morison force of every point (member axes).
  std::copy(w.F.begin(), w.F.begin() + static_cast<std::ptrdiff_t>(6 * w.N), s.RECVAL.data() + 5 + 2 * w.N);
  return 0;
}

// 12. Integration over the segments: the part's Morison force FMTW and its
// moment XMTW about MOMT (member axes), and the growth terms per segment.
void integrate_part(bool growthTerms, float (&FMTW)[3], float (&XMTW)[3]) {
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  mlpart::Work& w = gWork;
  const int N = w.N;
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
  if (gPartLoadControl.LNOHYD == 0) {
    const float* R = w.R;
    XMTW[0] = M1 + R[1] * FMTW[2] - R[2] * FMTW[1];
    XMTW[1] = R[2] * FMTW[0] - R[0] * FMTW[2];
    XMTW[2] = M3 - R[1] * FMTW[0] + R[0] * FMTW[1];
  }
  ROTV84(FMTW, s.ROTINV.data(), w.FPARTS[3]);
}

// 14. Totals of the step: the part's force and moment with its buoyancy and
// growth terms added to the member's, the step averages, the
// coefficient-model sums, the load check and the traces.
void step_totals(int lev, const float (&FMTW)[3], const float (&XMTW)[3], const PartSums& sums,
                 const float (&entrySums)[5], int nsegLast) {
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  MemberLoopControl& l = L();
  mlpart::Work& w = gWork;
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
  g.CD1 += sums.CD1;
  g.CD2 += sums.CD2;
  g.CD3 += sums.CD3;
  g.CM1 += sums.CM1;
  g.CM2 += sums.CM2;
  g.CM3 += sums.CM3;
  g.DIAI += sums.DIAI;
  g.DIAD += sums.DIAD;
  gMemberLoadWorkBlock.AOVERD += sums.aoverd;
  g.ROUGHNUM = entrySums[0] + sums.rough;
  g.RNCD = entrySums[1] + sums.rnCd;
  g.RNCM = entrySums[2] + sums.rnCm;
  g.KCCD = entrySums[3] + sums.kcCd;
  g.KCCM = entrySums[4] + sums.kcCm;
  l.NSEG = nsegLast;
  l.ISEG = w.N + 1;
  if (lev >= 9) [[unlikely]] {
    ListingWrite(1, "(A,1P,3E12.4,A,3E12.4)", "    XMTW: ", rio::arr(XMTW, 3), " XMTB: ", rio::arr(w.XMTB, 3));
    ListingWrite(1, "(A,1P,3E12.4,A,3E12.4)", "    FMTOT: ", rio::arr(FMTOT, 3), " XMTOT: ", rio::arr(XMTOT, 3));
  }
  if (gRunControlBlock.passFlags[0] > 0) mlpart::load_check();
  if (lev >= 9)
    ListingWrite(1, "(A,1P,3E12.4,A,3E12.4)", "    VLOAD: ", rio::arr(s.VLOAD.data(), 3), " VMOMT: ",
                 rio::arr(s.VMOMT.data(), 3));
}

}  // namespace

void MLOA84(int& IERR) {
  IERR = 0;
  const int lev = ml::trace();
  float entrySums[5];
  part_entry(lev, entrySums);
  const EntryEnds entry{G().XP1, G().XP2, S().XLENG};
  auto fail = [&](int status) {
    IERR = status;
    entry.restore();
    error_lines(status);
    if (lev >= 6) [[unlikely]] ml::leaving("MLOA84");
  };
  reference_arm();
  const bool extension = has_extension_piece();
  const bool loadedFirst = !extension || IWET1 != 0;
  const float waveLength = segmentation_wave_length();
  int nseg = 2;
  if (loaded_part_segments(waveLength, nseg) < 0) [[unlikely]] return fail(-1);
  if (sub_part_load_points(extension, loadedFirst, nseg, entry) < 0) [[unlikely]] return fail(-1);
  // 7. Current levels.
  if (L().ICTAB > 0 && gAutoSegmentationSettings.secondSwitch) insert_current_levels();
  segment_lengths();
  // 9. Buoyancy set-up.
  if (const int st = mlpart::buoyancy_setup(IERR); st < 0) [[unlikely]] return fail(st);
  point_positions();
  const bool growthTerms = mlpart::growth_terms_present();
  PartSums sums;
  if (const int st = segment_loop(lev, growthTerms, sums); st < 0) [[unlikely]] return fail(st);
  float FMTW[3] = {0, 0, 0}, XMTW[3] = {0, 0, 0};
  integrate_part(growthTerms, FMTW, XMTW);
  // 13. Records.
  if (const int st = mlpart::part_records(); st < 0) [[unlikely]] return fail(st);
  // The last sub-part is the extension when the loaded part comes first.
  const int nsegLast = extension && loadedFirst ? 2 : nseg;
  step_totals(lev, FMTW, XMTW, sums, entrySums, nsegLast);
  if (lev >= 6) [[unlikely]] ml::leaving("MLOA84");
}
