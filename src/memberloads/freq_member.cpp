// Loads of the loaded part of one member for one frequency-domain sea state
// and frequency: buoyancy, load points with their complex drag and inertia
// intensities (or the diffraction load of a large cylinder), the member's
// complex force and moment by the trapezoid rule, its BELOAD1 records with
// real and imaginary intensities, and its constant loads in global axes.
#include <algorithm>
#include <climits>
#include <cmath>

#include "input/card_tables.h"
#include "input/geometry_tables.h"
#include "input/hydro_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "memberloads/load_pass_tables.h"
#include "memberloads/freq_internal.h"
#include "memberloads/freq_loads.h"
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "memberloads/point_coefficients.h"
#include "memberloads/wacyl.h"
#include "platform/record_io.h"
#include "waves/wave_services.h"

namespace {

constexpr float kNotBeam = -9999999.0f;
constexpr int kConstantPoints = 21;  // points that keep a constant drag intensity

CurrentMemberState& S() { return gCurrentMemberState; }
MemberGeometryBlock& G() { return gMemberGeometryBlock; }
MemberLoopControl& L() { return gMemberLoopControl; }
FreqDomainBlock& F() { return gFreqDomainBlock; }

// What a load point's intensities come from: MORF84's results, or (the
// statistical method below trace level 7) its linearisation, coefficients
// and diameters, from which they are computed after the point loop; and
// the diffraction load that replaces its inertia.
struct PointResult {
  float H[5][3];  // HRFD, HIFD, HCFD, HRFI, HIFI
  bool statistical, diffraction;
  float ALFA, CFVEC[3], CD[3], CM[3], DS_INERT, DSDR;
  float CVEL[3];  // the current, member axes
  float HRFI[3], HIFI[3];
};

// Per-point work of the member: the constant drag intensity (member axes),
// the growth weight intensity (global vertical) and the load points.
struct PointWork {
  float drag[kConstantPoints][3];
  float growth[kMaxLoadPoints];
  float point[kMaxLoadPoints][3];          // the load points (global)
  freqml::PointWave wave[kMaxLoadPoints];  // their wave amplitudes
  PointResult result[kMaxLoadPoints];      // their intensities, or what gives them
};
constinit PointWork gPoints{};

void cross(const float* a, const float* b, float* c) { ml::cross3(a, b, c); }

// Current CVELG (global) at level z from table ictab; false when the table
// has no interval holding the level.
bool current_at(int ictab, float z, float* CVELG) {
  const CurrentTables& c = gCurrentTables;
  if (ictab < 1 || ictab > std::min(c.nTables, CurrentTables::kTables)) return false;
  const int n = std::min(c.nLevels(ictab), CurrentTables::kLevels);
  const float eps = DEPTH * 1.0e-5f;
  for (int j = 1; j <= n - 1; ++j) {
    const float z0 = c.Z(j, ictab), z1 = c.Z(j + 1, ictab);
    if (z0 <= z + (j == 1 ? eps : 0.0f) && z - (j == n - 1 ? eps : 0.0f) <= z1) {
      const float r = z1 != z0 ? (z - z0) / (z1 - z0) : 0.0f;
      auto lin = [&](const Array2<float, CurrentTables::kLevels, CurrentTables::kTables>& v) {
        return v(j, ictab) + r * (v(j + 1, ictab) - v(j, ictab));
      };
      if (c.flag(ictab) <= 0.0f) {
        CVELG[0] = lin(c.VX);
        CVELG[1] = lin(c.VY);
        CVELG[2] = lin(c.VZ);
      } else {
        const float s = lin(c.VX);
        CVELG[0] = s * gCurrentMemberState.CBETA;
        CVELG[1] = s * gCurrentMemberState.SBETA;
        CVELG[2] = 0.0f;
      }
      return true;
    }
  }
  return false;
}

// The inclination test of the diffraction load; -4 above 30 degrees.
int inclination_test() {
  const CurrentMemberState& s = S();
  const float c = std::fabs(std::cos(s.THETA));
  if (c <= 0.09f) return 0;
  ListingWrite(2, "(/,A,I5,A,I5,A,I8,A,F8.2)", "      STYPE=", L().ISETYP, " INDEX=", L().ISEL, " MEMBER=",
               ml::user_member(), "  INCLINATION ANGLE =", 90.0f - std::fabs(s.THETA * 57.295776f));
  if (c > 0.5f) {
    ListingWrite(2, "(A,/,A)", " *** ERROR: MAC-CAMY FUCHS FORMULA NOT VALID FOR NON-VERTICAL MEMBERS -",
                 "     INCLINATION IS GREATER THAN 30 DEGREES -   HALDU RUN IS STOPPED");
    return -4;
  }
  if (c >= 0.26f)
    ListingWrite(2, "(A,/,A)", " *** WARNING : MAC-CAMY FUCHS FORMULA NOT VALID FOR NON-VERTICAL MEMBERS",
                 "     INCLINATION IS GREATER THAN  15 DEGREES -   RESULTS MAY BE SEVERELY WRONG");
  else
    ListingWrite(2, "(A,/,A)", " *** WARNING : MAC-CAMY FUCHS FORMULA NOT VALID FOR NON-VERTICAL MEMBERS",
                 "     INCLINATION IS GREATER THAN  5 DEGREES -   RESULTS MUST BE INTERPRETED WITH CARE");
  return 0;
}

void trace3(std::string_view name, const float* v) { ListingWrite(1, "(A,1P,3E12.4)", name, rio::arr(v, 3)); }
void trace6(std::string_view name, const float* re, const float* im) {
  ListingWrite(1, "(A,1P,3E12.4,A,3E12.4)", name, rio::arr(re, 3), " I:", rio::arr(im, 3));
}

// 1. Clears the member's current, growth thickness and roughness and the
// constant drag intensities of its points.
void clear_member(PointWork& pw) {
  G().CVEL.fill(0.0f);
  S().HMGRW = S().HROUGH = 0.0f;
  for (auto& d : pw.drag) d[0] = d[1] = d[2] = 0.0f;
}

// 2. Lever arm r1 of XP1 about the moment reference point (member axes).
void lever_arm(float (&r1)[3]) {
  const MemberGeometryBlock& g = G();
  const float* momt = gEnvironmentConstants.momentReference;
  const float mud = gGeometryTables.mudplane;
  const float a1[3] = {g.XP1(1) - momt[0], g.XP1(2) - momt[1], g.XP1(3) - momt[2] + mud};
  freqml::rotv(a1, S().ROTM.data(), r1);
}

// 3.-4. Hydrostatic pressures HSPRES at the ends of the loaded part; returns
// its buoyant length (0 when both ends are above still water).
float end_pressures(float RO, float GR) {
  CurrentMemberState& s = S();
  const MemberGeometryBlock& g = G();
  const float h1 = std::max(DEPTH - g.XP1(3), 0.0f), h2 = std::max(DEPTH - g.XP2(3), 0.0f);
  s.HSPRES(1) = RO * GR * h1;
  s.HSPRES(2) = RO * GR * h2;
  return h1 == 0.0f && h2 == 0.0f ? 0.0f : s.XLENG;
}

// 5. Buoyancy area Ab of the element of signed table diameter D0 (a beam of
// the member loop unless its table entry marks an element without
// buoyancy) and its buoyancy factor fb.
struct BuoyancyArea {
  float Ab, fb;
};
BuoyancyArea buoyancy_area(float D0) {
  const CurrentMemberState& s = S();
  float Ab = 0.0f;
  if (D0 != kNotBeam) {
    if (s.IFLOO == 1 || D0 < 0.0f)
      Ab = gSpecialOptions.OPT[6] != 0 ? 0.0f : gBuoyancyTotalsBlock.ABUOFL;
    else
      Ab = gBuoyancyTotalsBlock.ABUONF;
  }
  const int ib = s.IBELM;
  const MemberNodeTables& mt = gMemberNodeTables;
  const float fb = ib >= 1 && ib <= static_cast<int>(mt.CPERM.size()) ? mt.CPERM[static_cast<size_t>(ib - 1)] : 1.0f;
  return {Ab, fb};
}

// 6. Buoyancy force BUOYF of the buoyant length Lb and its moment XMTB
// about the reference point (member axes); the intensity is traced only.
struct Buoyancy {
  float BUOYF[3], XMTB[3];
};
void buoyancy(float RO, float GR, float Lb, const BuoyancyArea& area, const float (&r1)[3], int lev, Buoyancy& b) {
  const CurrentMemberState& s = S();
  const float w = RO * GR * area.Ab * area.fb;
  const float up[3] = {s.ROTM(1, 3), s.ROTM(2, 3), s.ROTM(3, 3)};
  const float BUOYI[3] = {w * up[0], 0.0f, w * up[2]};
  for (int i = 0; i < 3; ++i) b.BUOYF[i] = w * Lb * up[i];
  const float rb[3] = {r1[0], r1[1] + 0.5f * s.XLENG, r1[2]};
  cross(rb, b.BUOYF, b.XMTB);
  if (lev >= 9) {
    trace3("    BUOYI: ", BUOYI);
    trace3("    BUOYF: ", b.BUOYF);
    ListingWrite(1, "(A,1P,2E12.4)", "    HSPRES: ", rio::arr(s.HSPRES.data(), 2));
  }
}

// 7. Load segments: NSEG from the segmentation ranges for the member's
// midpoint and the wave length, the segment length SLENG and the point
// positions along the member in the record. Returns 0, or -1 when the
// segmentation fails or gives a count the record cannot hold.
int load_segments(int lev, float* rec, int& nseg, float& SLENG) {
  const CurrentMemberState& s = S();
  const MemberGeometryBlock& g = G();
  const float mid[3] = {0.5f * (g.XP1(1) + g.XP2(1)), 0.5f * (g.XP1(2) + g.XP2(2)), 0.5f * (g.XP1(3) + g.XP2(3))};
  Array2<float, 10, 6> segm;
  for (int r = 1; r <= 10; ++r)
    for (int c = 1; c <= 6; ++c) segm(r, c) = gSegmentationRanges.SEGM[r - 1][c - 1];
  int ierr = 0;
  const float waveLength = F().WKNO > 0.0f ? 6.2831855f / F().WKNO : 1.0e8f;
  GETSEG(gCardCountBlock.nSEGM, 10, s.IMEMSG, ml::listing(), mid, s.XLENG,
         gEnvironmentConstants.segmentationCoefficient, segm.data(), waveLength, nseg, ierr);
  if (ierr < 0) return -1;
  if (nseg < 1 || 5 + 7 * (nseg + 1) > kRecordValues || nseg + 1 > kMaxLoadPoints) {
    ListingWrite(2, "(/,A,I8)", " *** MLOF84 : NUMBER OF LOAD SEGMENTS OUT OF RANGE : NSEG =", nseg);
    return -1;
  }
  L().NSEG = nseg;
  const int NP = nseg + 1;
  SLENG = s.XLENG / static_cast<float>(nseg);
  for (int j = 1; j <= NP; ++j) rec[5 + j - 1] = s.DIST1 + static_cast<float>(j - 1) * SLENG;
  if (lev >= 9) ListingWrite(1, "(A,I4,A,1P,E12.4)", "    NSEG=", nseg, " SLENG=", SLENG);
  return 0;
}

// 8.1 The load points, evenly spaced from XP1 to XP2 (global).
void load_points(PointWork& pw, int nseg) {
  const MemberGeometryBlock& g = G();
  for (int p = 1; p <= nseg + 1; ++p) {
    const float t = static_cast<float>(p - 1) / static_cast<float>(nseg);
    for (int i = 0; i < 3; ++i) pw.point[p - 1][i] = g.XP1(i + 1) + t * (g.XP2(i + 1) - g.XP1(i + 1));
  }
}

// 8.2 Marine growth at level z: zone, thickness and roughness into the
// member state, and the point's growth weight intensity (global vertical;
// 0 without growth rows or for a flooded member, D0 < 0). Returns GETMGR's
// status.
int point_growth(float z, float D0, float RO, float GR, float& growth) {
  CurrentMemberState& s = S();
  MemberLoopControl& l = L();
  const MarineGrowthTable& mg = gMarineGrowthTable;
  growth = 0.0f;
  int ierr = 0;
  if (mg.count > 0) {
    int inflg = 0;
    float grwfac = 0.0f;
    GETMGR(mg.count, 100, l.IMEMGR, gPrintControlBlock.printUnit, z, 0.0f, mg.rows.data(), inflg, s.HMGRW,
           s.HROUGH, grwfac, ierr);
    if (ierr < 0) return ierr;
    l.IMGZON = inflg;
    if (D0 >= 0.0f) growth = -(RO * 3.1415927f * GR * grwfac) * (D0 + s.HMGRW) * s.HMGRW;
  }
  return ierr;
}

// 8.4 Current at level z: CVELG (global, zero without a current table) and
// CVEL (member axes). Returns 0, or -2 with the lines of a level outside
// the profile.
int point_current(float z, float (&CVELG)[3]) {
  CVELG[0] = CVELG[1] = CVELG[2] = 0.0f;
  const int ictab = L().ICTAB;
  if (ictab > 0) {
    if (!current_at(ictab, z, CVELG)) {
      ListingWrite(1, "(A,1P,E12.4)", "     NO CURRENT AVAILABLE AT THIS ELEVATION, XYZS(3)=", z);
      ListingWrite(3, "(A,/,A,/,A)", "     THE CURRENT PROFILE MUST BE DEFINED IN THE RANGE:",
                   "     *  FROM (OR BELOW) THE MUDPLANE LEVEL ",
                   "     *  TO (OR ABOVE) THE HIGHEST WAVE CREST ELEVATION");
      return -2;
    }
    freqml::rotv(CVELG, S().ROTM.data(), G().CVEL.data());
  }
  return 0;
}

// 8.6 The statistical linearisation of load point p at level z for the
// heading beta and member axis EVEC (kept results of the point below trace
// level 3): ALFA and CFVEC of the point. Returns 0, or -1 with MORF84's
// error line.
[[gnu::always_inline]] inline int point_linearisation(int lev, int p, float z, float beta, const float (&EVEC)[3],
                                                      PointResult& r) {
  gMemberLoadWorkBlock.BETA = beta;
  const float* Mi = S().ROTINV.data();
  const float* cv = G().CVEL.data();
  const float U1 = freqml::rotv_row(Mi, cv, 0), U2 = freqml::rotv_row(Mi, cv, 1), U3 = freqml::rotv_row(Mi, cv, 2);
  int ierr = 0;
  if (lev < 3 && freqml::kept_linearisation(p, z, beta, EVEC, U1, U2, U3, r.ALFA, r.CFVEC))
    ierr = 0;
  else
    freqml::linearise_point(z, beta, EVEC, U1, U2, U3, r.ALFA, r.CFVEC, ierr);
  if (ierr < 0) {
    ml::error_return("MORF84", -1);
    return -1;
  }
  return 0;
}

// 8.7 Diffraction load of a large cylinder (MacCamy-Fuchs, OPT(4) mode
// opt4) at load point p, in place of its inertia: HRFI and HIFI (member
// axes) from WACYLS at the point's level, shifted by the point's phase.
// The first point of the first frequency tests the member's inclination.
// Returns 0, -1 when WACYLS fails, -4 for a member inclined more than 30
// degrees.
int diffraction_load(int p, const float* XYZS, float DS_INERT, float RO, float GR, int opt4, PointResult& r) {
  const CurrentMemberState& s = S();
  const FreqDomainBlock& f = F();
  if (L().ISTAT == 1 && p == 1) {
    const int st = inclination_test();
    if (st < 0) return st;
  }
  const int j = f.IOMG_FREQ;
  const float omega = j >= 1 && j <= WaveFrequencyLists::kFrequencies ? gWaveFrequencyLists.WAVFRQ(3 + j) : 0.0f;
  const float T = 6.2831855f / omega;
  const float de = DEPTH * f.WKNO > 31.415928f ? 31.415928f / f.WKNO : DEPTH;
  const float zr = XYZS[2] - DEPTH;
  float a = 0.0f, b = 0.0f;
  if (zr >= -de) {
    int ierr = 0;
    WACYLS(1, 1.0f, T, de, DS_INERT, -de, 0.0f, zr, 0.0f, RO, GR, opt4 > 1 ? opt4 : 0, a, b, ierr);
    if (ierr < 0) return -1;
  }
  if (opt4 == 2) {
    b = std::hypot(a, b);
    a = 0.0f;
  }
  const float ph = f.WKNO * (XYZS[0] * s.CBETA + XYZS[1] * s.SBETA);
  const float A = a * std::cos(ph) + b * std::sin(ph), B = b * std::cos(ph) - a * std::sin(ph);
  const float ga[3] = {A * s.CBETA, A * s.SBETA, 0.0f}, gb[3] = {B * s.CBETA, B * s.SBETA, 0.0f};
  freqml::rotv(ga, s.ROTM.data(), r.HRFI);
  freqml::rotv(gb, s.ROTM.data(), r.HIFI);
  r.diffraction = true;
  return 0;
}

// CWVEL and CWACC of the statistical method's point `shown` (0: none), the
// last its loop reached: its amplitudes completed with the second
// components, which the loop left out.
void show_point_wave(PointWork& pw, int shown) {
  if (shown == 0) return;
  FreqDomainBlock& f = F();
  freqml::PointWave& w = pw.wave[shown - 1];
  freqml::complete_point_wave(w);
  for (int c = 0; c < 3; ++c) {
    f.CWVEL(c + 1) = w.vel[c];
    f.CWACC(c + 1) = w.acc[c];
  }
}

// 8.8 Intensities of the points 1..upto (member axes) into the record,
// real parts from RECVAL(5 + NP + 1) and imaginary parts from
// RECVAL(5 + 4 NP + 1), and the constant drag intensities of the first 21
// points kept apart.
void record_intensities(PointWork& pw, int NP, int upto, float RO, float* rec) {
  const float* M = S().ROTM.data();
  const float A = F().AMPL;
  for (int p = 1; p <= upto; ++p) {
    const PointResult& r = pw.result[p - 1];
    // Scalars throughout: values stored one by one and read back as a
    // vector would wait for the stores.
    float rfd0, rfd1, rfd2, ifd0, ifd1, ifd2, cfd0, cfd1, cfd2, rfi0, rfi1, rfi2, ifi0, ifi1, ifi2;
    if (r.statistical) {
      const float C = freqml::statistical_drag_factor(RO, r.DSDR);
      const float Mi = freqml::statistical_inertia_factor(RO, r.DS_INERT);
      const freqml::PointWave& w = pw.wave[p - 1];
      const freqml::StatisticalComponent c1 = freqml::statistical_component(
          r.ALFA, C, r.CD[0], r.CM[0], freqml::rotv_row(M, r.CFVEC, 0), r.CVEL[0], Mi, A, w.vel[0], w.acc[0]);
      const freqml::StatisticalComponent c3 = freqml::statistical_component(
          r.ALFA, C, r.CD[2], r.CM[2], freqml::rotv_row(M, r.CFVEC, 2), r.CVEL[2], Mi, A, w.vel[2], w.acc[2]);
      rfd0 = c1.RFD, ifd0 = c1.IFD, cfd0 = c1.CFD, rfi0 = c1.RFI, ifi0 = c1.IFI;
      rfd2 = c3.RFD, ifd2 = c3.IFD, cfd2 = c3.CFD, rfi2 = c3.RFI, ifi2 = c3.IFI;
      rfd1 = ifd1 = cfd1 = rfi1 = ifi1 = 0.0f;
    } else {
      rfd0 = r.H[0][0], rfd1 = r.H[0][1], rfd2 = r.H[0][2];
      ifd0 = r.H[1][0], ifd1 = r.H[1][1], ifd2 = r.H[1][2];
      cfd0 = r.H[2][0], cfd1 = r.H[2][1], cfd2 = r.H[2][2];
      rfi0 = r.H[3][0], rfi1 = r.H[3][1], rfi2 = r.H[3][2];
      ifi0 = r.H[4][0], ifi1 = r.H[4][1], ifi2 = r.H[4][2];
    }
    if (r.diffraction) {
      rfi0 = r.HRFI[0], rfi1 = r.HRFI[1], rfi2 = r.HRFI[2];
      ifi0 = r.HIFI[0], ifi1 = r.HIFI[1], ifi2 = r.HIFI[2];
    }
    float* re = rec + 5 + NP + 3 * (p - 1);
    float* im = rec + 5 + 4 * NP + 3 * (p - 1);
    re[0] = rfd0 + rfi0, re[1] = rfd1 + rfi1, re[2] = rfd2 + rfi2;
    im[0] = ifd0 + ifi0, im[1] = ifd1 + ifi1, im[2] = ifd2 + ifi2;
    if (p <= kConstantPoints) {
      float* d = pw.drag[p - 1];
      d[0] = cfd0 * r.CVEL[0], d[1] = cfd1 * r.CVEL[1], d[2] = cfd2 * r.CVEL[2];
    }
  }
}

// Sums over the load points of CD1..CD3, CM1..CM3, DS_INERT and DSDR.
struct PointSums {
  float CD1, CD2, CD3, CM1, CM2, CM3, DI, DD;
};

// 8. The load points of the member: growth, wave amplitudes, current,
// coefficients, intensities (or what the statistical ones are computed
// from) and diffraction load of each, the intensities in the record, and
// the sums of the coefficients and diameters. Returns 0; or the status of
// the failing point (-1 a routine failed, -2 no current, -4 MacCamy-Fuchs
// on an inclined member), the points before it in the record.
int point_loop(int lev, int nseg, float D0, float RO, float GR, PointWork& pw, float* rec, PointSums& sums) {
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  MemberLoopControl& l = L();
  FreqDomainBlock& f = F();
  const int NP = nseg + 1;
  const int opt4 = gSpecialOptions.OPT[3];
  ml::PointCoefficients coefficientMemo;
  const bool byGrowth = ml::coefficients_by_growth_only();
  const bool flagStep = l.ISTEP == l.NSTEP;
  // The sums in scalars, so that they stay in registers.
  float sCD1 = 0.0f, sCD2 = 0.0f, sCD3 = 0.0f, sCM1 = 0.0f, sCM2 = 0.0f, sCM3 = 0.0f, sDI = 0.0f, sDD = 0.0f;
  load_points(pw, nseg);
  // Below trace level 7 WVAF84 and MORF84 print nothing at a point and the
  // amplitudes cannot fail: those of all points are found in one loop. The
  // statistical intensities are then found after the point loop, from what
  // the loop kept of each point (nothing of that work prints or fails).
  const bool batched = lev < 7 && f.AMPL > 0.0f;
  const bool statistical = batched && gRunControlBlock.LINMET == 1;
  // The statistical intensities use the first and third components only:
  // CWVEL and CWACC take those of the point the loop ends at, all of them,
  // when it ends (`shown` is the last point whose amplitudes they hold).
  if (statistical)
    freqml::point_waves_without_second(pw.point, NP, pw.wave);
  else if (batched)
    freqml::point_waves(pw.point, NP, pw.wave);
  int shown = 0;
  float beta = 0.0f, EVEC[3] = {};
  if (statistical) {
    beta = freqml::heading_angle(s.SBETA, s.CBETA);
    for (int i = 0; i < 3; ++i) EVEC[i] = s.ROTM(2, i + 1);
  }
  int ierr = 0;
  // A failure at point p leaves the points before it in the record.
  auto failAt = [&](int p, int status) {
    show_point_wave(pw, shown);
    record_intensities(pw, NP, p - 1, RO, rec);
    return status;
  };
  for (int p = 1; p <= NP; ++p) {
    l.ISEG = p;
    const float* XYZS = pw.point[p - 1];
    const float z = XYZS[2];
    PointResult& r = pw.result[p - 1];

    // 8.2 Marine growth.
    if (point_growth(z, D0, RO, GR, pw.growth[p - 1]) < 0) return failAt(p, -1);

    // 8.3 Wave amplitudes.
    if (statistical) {
      shown = p;
    } else if (batched) {
      for (int c = 0; c < 3; ++c) {
        f.CWVEL(c + 1) = pw.wave[p - 1].vel[c];
        f.CWACC(c + 1) = pw.wave[p - 1].acc[c];
      }
    } else if (f.AMPL > 0.0f) {
      WVAF84(XYZS, ierr);
      if (ierr < 0) return failAt(p, -1);
    } else {
      f.CWVEL.fill(cfloat(0.0f, 0.0f));
      f.CWACC.fill(cfloat(0.0f, 0.0f));
    }

    // 8.4 Current.
    float CVELG[3];
    if (point_current(z, CVELG) < 0) return failAt(p, -2);
    for (int k = 1; k <= 3; ++k) r.CVEL[k - 1] = g.CVEL(k);

    // 8.5 Coefficients and effective diameters (a point alike the last one
    // in what they depend on takes its coefficients).
    bool cdset = false, cmset = false;
    float DS_INERT = 0.0f, DSDR = 0.0f;
    ml::point_coefficients(coefficientMemo, byGrowth, XYZS, s.HMGRW, l.IMGZON > 0, flagStep && p == nseg, cdset,
                           cmset, DS_INERT, DSDR, ierr);
    if (ierr < 0) return failAt(p, -1);
    const float CD1 = s.CD(1), CD2 = s.CD(2), CD3 = s.CD(3), CM1 = s.CM(1), CM2 = s.CM(2), CM3 = s.CM(3);
    sCD1 += CD1, sCD2 += CD2, sCD3 += CD3;
    sCM1 += CM1, sCM2 += CM2, sCM3 += CM3;
    sDI += DS_INERT;
    sDD += DSDR;
    if (lev >= 9) {
      ListingWrite(1, "(A,I4,A,1P,3E12.4,A,E12.4,A,E12.4)", "    ISEG=", p, " XYZS: ", rio::arr(XYZS, 3), " HMGRW=",
                   s.HMGRW, " HROUGH=", s.HROUGH);
      ListingWrite(1, "(A,1P,3E12.4,A,3E12.4)", "    CVELG: ", rio::arr(CVELG, 3), " CVEL: ",
                   rio::arr(g.CVEL.data(), 3));
      ListingWrite(1, "(A,1P,E12.4,A,E12.4)", "    DS_INERT=", DS_INERT, " DSDR=", DSDR);
    }

    // 8.6 Drag and inertia intensities: MORF84's work at the point, or of
    // the statistical method the linearisation (the step that may fail,
    // with MORF84's error line) and what the intensities are computed from.
    r.statistical = statistical;
    r.diffraction = false;
    if (statistical) {
      if (point_linearisation(lev, p, z, beta, EVEC, r) < 0) return failAt(p, -1);
      r.CD[0] = CD1, r.CD[1] = CD2, r.CD[2] = CD3;
      r.CM[0] = CM1, r.CM[1] = CM2, r.CM[2] = CM3;
      r.DS_INERT = DS_INERT;
      r.DSDR = DSDR;
    } else {
      if (batched)
        freqml::morison_at(XYZS, DS_INERT, DSDR, pw.wave[p - 1], r.H[0], r.H[1], r.H[2], r.H[3], r.H[4], ierr);
      else
        MORF84(XYZS, DS_INERT, DSDR, r.H[0], r.H[1], r.H[2], r.H[3], r.H[4], ierr);
      if (ierr < 0) return failAt(p, -1);
    }

    // 8.7 Diffraction load of a large cylinder in place of the inertia term.
    if (opt4 != 0 && s.CM(1) < 1.0e-6f) {
      if (const int st = diffraction_load(p, XYZS, DS_INERT, RO, GR, opt4, r); st < 0) return failAt(p, st);
    }
    if (p > kConstantPoints) ListingWrite(1, "(A,I5)", " *** WARNING : MLOF84 : TOO MANY SEGMENTS : ISEG =", p);
  }
  // 8.8 The intensities of all points.
  show_point_wave(pw, shown);
  record_intensities(pw, NP, NP, RO, rec);
  sums = {sCD1, sCD2, sCD3, sCM1, sCM2, sCM3, sDI, sDD};
  return 0;
}

// 9. Averages of the step over the NP points: coefficients, diameters and
// the coefficient model's sums.
void step_averages(const PointSums& sums, int NP) {
  MemberGeometryBlock& g = G();
  const float inv = 1.0f / static_cast<float>(NP);
  g.CD1 = sums.CD1 * inv;
  g.CD2 = sums.CD2 * inv;
  g.CD3 = sums.CD3 * inv;
  g.CM1 = sums.CM1 * inv;
  g.CM2 = sums.CM2 * inv;
  g.CM3 = sums.CM3 * inv;
  g.DIAI = sums.DI * inv;
  g.DIAD = sums.DD * inv;
  g.ROUGHNUM *= inv;
  g.RNCD *= inv;
  g.RNCM *= inv;
  g.KCCD *= inv;
  g.KCCM *= inv;
}

// What the trapezoid rule gives (member axes): the complex wave force CFRE
// + i CFIM and its moment MERE + i MEIM about XP1, the constant drag force
// FCM and its moment MFC about XP1; and the growth weight W (global
// vertical) with its moments WMX, WMY about the reference point.
struct MemberIntegrals {
  float CFRE[3], CFIM[3], MERE[3], MEIM[3], FCM[3], MFC[3];
  float W, WMX, WMY;
};

// 10. Trapezoid rule over the segments of length SLENG (the sums in
// scalars, so that they stay in registers).
void trapezoid(const PointWork& pw, const float* rec, int nseg, float SLENG, MemberIntegrals& m) {
  const MemberGeometryBlock& g = G();
  const float* momt = gEnvironmentConstants.momentReference;
  const int NP = nseg + 1;
  float cr0 = 0.0f, cr1 = 0.0f, cr2 = 0.0f, ci0 = 0.0f, ci1 = 0.0f, ci2 = 0.0f, fc0 = 0.0f, fc1 = 0.0f, fc2 = 0.0f;
  float mr0 = 0.0f, mr2 = 0.0f, mi0 = 0.0f, mi2 = 0.0f, mc0 = 0.0f, mc2 = 0.0f;
  float W = 0.0f, WMX = 0.0f, WMY = 0.0f;
  const float* re = rec + 5 + NP;
  const float* im = rec + 5 + 4 * NP;
  auto cd = [&](int p, int k) { return p <= kConstantPoints ? pw.drag[p - 1][k] : 0.0f; };
  const float half = 0.5f * SLENG;
  const float x1 = g.XP1(1), dx = g.XP2(1) - g.XP1(1), y1 = g.XP1(2), dy = g.XP2(2) - g.XP1(2);
  const float mx = momt[0], my = momt[1];
  for (int i = 1; i <= nseg; ++i) {
    const float sm = (static_cast<float>(i) - 0.5f) * SLENG;
    const float* a = re + 3 * (i - 1);
    const float* b = im + 3 * (i - 1);
    const float Fr0 = (a[0] + a[3]) * half, Fr1 = (a[1] + a[4]) * half, Fr2 = (a[2] + a[5]) * half;
    const float Fi0 = (b[0] + b[3]) * half, Fi1 = (b[1] + b[4]) * half, Fi2 = (b[2] + b[5]) * half;
    const float Fc0 = (cd(i, 0) + cd(i + 1, 0)) * half, Fc1 = (cd(i, 1) + cd(i + 1, 1)) * half,
                Fc2 = (cd(i, 2) + cd(i + 1, 2)) * half;
    cr0 += Fr0, cr1 += Fr1, cr2 += Fr2;
    ci0 += Fi0, ci1 += Fi1, ci2 += Fi2;
    fc0 += Fc0, fc1 += Fc1, fc2 += Fc2;
    mr0 += sm * Fr2;
    mr2 -= sm * Fr0;
    mi0 += sm * Fi2;
    mi2 -= sm * Fi0;
    mc0 += sm * Fc2;
    mc2 -= sm * Fc0;
    const float Ws = (pw.growth[i - 1] + pw.growth[i]) * half;
    const float tm = (static_cast<float>(i) - 0.5f) / static_cast<float>(nseg);
    const float xm = x1 + tm * dx, ym = y1 + tm * dy;
    W += Ws;
    WMX += (ym - my) * Ws;
    WMY -= (xm - mx) * Ws;
  }
  m.CFRE[0] = cr0, m.CFRE[1] = cr1, m.CFRE[2] = cr2;
  m.CFIM[0] = ci0, m.CFIM[1] = ci1, m.CFIM[2] = ci2;
  m.FCM[0] = fc0, m.FCM[1] = fc1, m.FCM[2] = fc2;
  m.MERE[0] = mr0, m.MERE[1] = 0.0f, m.MERE[2] = mr2;
  m.MEIM[0] = mi0, m.MEIM[1] = 0.0f, m.MEIM[2] = mi2;
  m.MFC[0] = mc0, m.MFC[1] = 0.0f, m.MFC[2] = mc2;
  m.W = W, m.WMX = WMX, m.WMY = WMY;
}

// The member's moments about the reference point (member axes): of the
// wave force CXRE + i CXIM and of the constant drag XMTC.
struct ReferenceMoments {
  float CXRE[3], CXIM[3], XMTC[3];
};

// 11. Moments about the reference point: those about XP1 plus r1 x force.
void reference_moments(const float (&r1)[3], const MemberIntegrals& m, ReferenceMoments& x) {
  float t3[3];
  cross(r1, m.CFRE, t3);
  for (int i = 0; i < 3; ++i) x.CXRE[i] = m.MERE[i] + t3[i];
  cross(r1, m.CFIM, t3);
  for (int i = 0; i < 3; ++i) x.CXIM[i] = m.MEIM[i] + t3[i];
  cross(r1, m.FCM, t3);
  for (int i = 0; i < 3; ++i) x.XMTC[i] = m.MFC[i] + t3[i];
}

// 12. The member's load records: the intensities turned from member axes
// to global and then to occurrence axes, the record's head (load case,
// element, load type, points, length) and BELW84. Returns 0, or -3 with
// the error lines of a failed write.
int load_records(int NP, float* rec) {
  const CurrentMemberState& s = S();
  const MemberLoopControl& l = L();
  const RunControlBlock& run = gRunControlBlock;
  for (int p = 1; p <= NP; ++p)
    for (const int base : {5 + NP, 5 + 4 * NP}) {
      float* v = rec + base + 3 * (p - 1);
      float gl[3];
      freqml::rotv(v, s.ROTINV.data(), gl);
      freqml::rotv(gl, s.TRANS.data(), v);
    }
  const long long lc = (static_cast<long long>(l.ISEL - 1) * gCardCountBlock.nDPTH + DepthIndex - 1) *
                           static_cast<long long>(NSTAT) +
                       run.LONO + l.ISTAT - 1;
  rec[0] = static_cast<float>(std::clamp<long long>(lc, INT_MIN, INT_MAX));
  rec[1] = static_cast<float>(s.IBELM);
  rec[2] = 1.0f;
  rec[3] = static_cast<float>(NP);
  rec[4] = s.XLENG + s.DIST1 + s.DIST2;
  int status = 0;
  BELW84(gSpecialOptions.OPT[7], run.interfaceUnit, run.loadFileFormatted ? 1 : 0, rec, status, 0, 1);
  if (status < 0) {
    ListingWrite(3, "(/,A,/,I10)", " *** ERROR WRITING TO LOADS INTERFACE FILE : ", status);
    return -3;
  }
  return 0;
}

// 13. The member's loads in global axes: harmonic force CWLOAD and moment
// CWMOMT, buoyancy, constant drag and growth weight loads and moments.
void global_results(const MemberIntegrals& m, const ReferenceMoments& x, const Buoyancy& b) {
  const CurrentMemberState& s = S();
  FreqDomainBlock& f = F();
  MemberLoadWorkBlock& wb = gMemberLoadWorkBlock;
  float gr[3], gi[3];
  freqml::rotv(m.CFRE, s.ROTINV.data(), gr);
  freqml::rotv(m.CFIM, s.ROTINV.data(), gi);
  for (int i = 1; i <= 3; ++i) f.CWLOAD(i) = cfloat(gr[i - 1], gi[i - 1]);
  freqml::rotv(x.CXRE, s.ROTINV.data(), gr);
  freqml::rotv(x.CXIM, s.ROTINV.data(), gi);
  for (int i = 1; i <= 3; ++i) f.CWMOMT(i) = cfloat(gr[i - 1], gi[i - 1]);
  freqml::rotv(b.BUOYF, s.ROTINV.data(), wb.VBLOAD.data());
  freqml::rotv(b.XMTB, s.ROTINV.data(), wb.VBMOMT.data());
  freqml::rotv(m.FCM, s.ROTINV.data(), wb.VCLOAD.data());
  freqml::rotv(x.XMTC, s.ROTINV.data(), wb.VCMOMT.data());
  wb.VGLOAD = {};
  wb.VGLOAD(3) = m.W;
  wb.VGMOMT = {};
  wb.VGMOMT(1) = m.WMX;
  wb.VGMOMT(2) = m.WMY;
}

// The trace of the member's results (trace level 9).
void trace_results(const MemberIntegrals& m, const ReferenceMoments& x, const Buoyancy& b) {
  const FreqDomainBlock& f = F();
  const MemberLoadWorkBlock& wb = gMemberLoadWorkBlock;
  trace6("    CFMWAV: ", m.CFRE, m.CFIM);
  trace6("    CXMWAV: ", x.CXRE, x.CXIM);
  trace3("    FCM: ", m.FCM);
  trace3("    XMTC: ", x.XMTC);
  trace3("    BUOYF: ", b.BUOYF);
  trace3("    XMTB: ", b.XMTB);
  float lr[3], li[3], mr[3], mi[3];
  for (int i = 0; i < 3; ++i) {
    lr[i] = f.CWLOAD(i + 1).real();
    li[i] = f.CWLOAD(i + 1).imag();
    mr[i] = f.CWMOMT(i + 1).real();
    mi[i] = f.CWMOMT(i + 1).imag();
  }
  trace6("    CWLOAD: ", lr, li);
  trace6("    CWMOMT: ", mr, mi);
  trace3("    VCLOAD: ", wb.VCLOAD.data());
  trace3("    VCMOMT: ", wb.VCMOMT.data());
  trace3("    VBLOAD: ", wb.VBLOAD.data());
  trace3("    VBMOMT: ", wb.VBMOMT.data());
}

}  // namespace

void MLOF84(int& IERR) {
  IERR = 0;
  const CurrentMemberState& s = S();
  const MemberGeometryBlock& g = G();
  const float RO = gEnvironmentConstants.waterDensity, GR = gEnvironmentConstants.gravity;
  const int lev = ml::trace();
  PointWork& pw = gPoints;

  if (lev >= 6) ml::entering("MLOF84");
  if (lev >= 7) {
    ListingWrite(1, "(A,1P,3E12.4,A,3E12.4)", "    XP1: ", rio::arr(g.XP1.data(), 3), " XP2: ",
                 rio::arr(g.XP2.data(), 3));
    ListingWrite(1, "(A,1P,E12.4,A,E12.4,A,E12.4,A,E12.4)", "    XLENG=", s.XLENG, " DIA=", s.DIA, " RO=", RO, " G=",
                 GR);
  }
  auto fail = [&](int status) {
    IERR = status;
    ml::error_return("MLOF84", IERR);
    if (lev >= 6) ml::leaving("MLOF84");
  };

  clear_member(pw);
  float r1[3];
  lever_arm(r1);
  const float Lb = end_pressures(RO, GR);
  const float D0 = ml::table_diameter();
  Buoyancy b;
  buoyancy(RO, GR, Lb, buoyancy_area(D0), r1, lev, b);
  float* rec = S().RECVAL.data();  // rec[k - 1] is RECVAL(k)
  int nseg = 0;
  float SLENG = 0.0f;
  if (load_segments(lev, rec, nseg, SLENG) < 0) return fail(-1);
  const int NP = nseg + 1;
  PointSums sums;
  if (const int st = point_loop(lev, nseg, D0, RO, GR, pw, rec, sums); st < 0) return fail(st);
  step_averages(sums, NP);
  MemberIntegrals m;
  trapezoid(pw, rec, nseg, SLENG, m);
  ReferenceMoments x;
  reference_moments(r1, m, x);
  if (gRunControlBlock.ILFSAV > 0) {
    if (const int st = load_records(NP, rec); st < 0) return fail(st);
  }
  global_results(m, x, b);
  if (lev >= 9) trace_results(m, x, b);
  if (lev >= 6) ml::leaving("MLOF84");
}
