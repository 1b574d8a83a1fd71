// Loads of one member for every deterministic sea state of the water depth
// and every step: the sea state in the member state, the band test, the
// member's wet and dry pieces at each step with their Morison loads, the
// growth weight of a dry member, the step table of the print requests, the
// default-coefficient warning and the structure totals of each load case.
#include <algorithm>
#include <cmath>

#include "input/card_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "memberloads/load_pass_tables.h"
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "memberloads/wind_loads.h"
#include "platform/record_io.h"
#include "waves/point_kinematics.h"
#include "waves/wave_services.h"
#include "waves/wave_setup.h"

// Runs one member through the sea states and their steps and adds each step's loads to the total
// of its load case. DETL84 puts the wave, current and wind settings of a sea state into shared
// blocks, places the member against crest and trough, and cuts it into wet and dry pieces at each
// step. Wet pieces go to MLOA84, dry ones to MGWT84 and MWINLO, and the sums are read from VLOAD
// and VMOMT. The piece geometry and flags travel in shared blocks, so they have to be set before
// each call. Runs with LOADFS other than 1 take grid_sea_loads.
constinit LoadCaseTotals gLoadCaseTotals;

namespace {

constexpr float kDegree = 0.017453292f;
// A table_diameter() equal to this value switches off the growth weight of dry pieces.
constexpr float kNoDiameter = -999999.0f;

CurrentMemberState& S() { return gCurrentMemberState; }
MemberGeometryBlock& G() { return gMemberGeometryBlock; }
MemberLoopControl& L() { return gMemberLoopControl; }

using ml::user_member;
using ml::table_diameter;

// Whether sea state isea runs at the current water depth.
bool active(int isea) {
  const int depth = DepthIndex;
  // A sea state or depth outside the table counts as running. Inside it, depth 3 is looked up in
  // column 9.
  if (isea < 1 || isea > 3000 || depth < 1 || depth > 20) return true;
  return gSeaStateCountTable.at(isea, 6 + depth) == 1;
}

// ------------------------------------------------------------ step table

// The variant of the step table by the source of the coefficients.
enum class Variant { Directional, AOverD, Func1, Func2, None };

// FUNC with a selector below 1 falls through to AOverD, while one above 2 gives None, which prints
// neither heading nor rows.
Variant variant() {
  const std::string_view name = rtrim(gCoefficientSource.name.view());
  const int selector = int_sat(G().CTID);
  if (name == "CDIR" || name == "FEM") return Variant::Directional;
  if (name == "FUNC" && selector == 1) return Variant::Func1;
  if (name == "FUNC" && selector == 2) return Variant::Func2;
  if (name == "FUNC" && selector > 2) return Variant::None;
  return Variant::AOverD;
}

void column_heading() {
  const bool wind = L().IWIND > 0;
  std::string tail;
  switch (variant()) {
    case Variant::Directional:
      tail = wind ? "CD1  CD2  CD3  CM1  CM2  CM3   CDX  CDZ  DIAW" : "CD1  CD2  CD3  CM1  CM2  CM3";
      break;
    case Variant::AOverD:
      tail = wind ? "CDN  CDL  CMN  CML  A/D   CDX   CDZ   DIAW" : "CDN  CDL  CMN  CML  A/D";
      break;
    case Variant::Func1:
      tail = std::string("CDN  CDL  CMN   ROUGHNUM    RNCD      RNCM") + (wind ? "     CDX   CDZ   DIAW" : "");
      break;
    case Variant::Func2:
      tail = std::string("CDN  CDL  CMN   ROUGHNUM    KCCD      KCCM") + (wind ? "     CDX  CDZ  DIAW" : "");
      break;
    case Variant::None: return;
  }
  rio::writef(ml::listing(), "(/,7X,A,4X,A,6X,A,10X,A,10X,A,7X,A,6X,A,5X,A,/)", "STEP NO", "PHASE", "FX", "FY", "FZ",
              "DIAI", "DIAD", tail);
  // The format yields an empty line, the heading and another empty line, hence three.
  LineCount(3);
}

void table_row(float phase) {
  const CurrentMemberState& s = S();
  const MemberGeometryBlock& g = G();
  const float* w = gBuoyancyTotalsBlock.wind;
  const float cdx = w[windword::CDX], cdz = w[windword::CDZ], diaw = w[windword::DIAW];  // as the wind loads left them
  const bool wind = L().IWIND > 0;
  const int u = ml::listing();
  // The 1P scale stays in force for the fields after it, so the tails put 0P ahead of their F
  // fields; without it those would print ten times too large.
  const std::string_view head = "(8X,I4,5X,F6.1,1P,3E12.4,";
  const float* v = s.VLOAD.data();
  switch (variant()) {
    case Variant::Directional:
      if (wind)
        rio::writef(u, std::string(head) + "2E10.4,0P,6F5.2,2X,3F5.2)", L().ISTEP, phase, rio::arr(v, 3), g.DIAI, g.DIAD,
                    g.CD1, g.CD2, g.CD3, g.CM1, g.CM2, g.CM3, cdx, cdz, diaw);
      else
        rio::writef(u, std::string(head) + "2E10.4,0P,6F5.2)", L().ISTEP, phase, rio::arr(v, 3), g.DIAI, g.DIAD, g.CD1,
                    g.CD2, g.CD3, g.CM1, g.CM2, g.CM3);
      break;
    case Variant::AOverD: {
      const float ad = gMemberLoadWorkBlock.AOVERD;
      if (!wind && ad > 0.0f)
        rio::writef(u, std::string(head) + "2E10.3,0P,4F5.2,1P,E10.3)", L().ISTEP, phase, rio::arr(v, 3), g.DIAI,
                    g.DIAD, g.CD1, g.CD2, g.CM1, g.CM2, ad);
      else if (!wind)
        rio::writef(u, std::string(head) + "2E10.3,0P,4F5.2)", L().ISTEP, phase, rio::arr(v, 3), g.DIAI, g.DIAD, g.CD1,
                    g.CD2, g.CM1, g.CM2);
      else if (ad > 0.0f)
        rio::writef(u, std::string(head) + "2E10.3,0P,4F5.2,1P,E10.3,0P,2X,F5.2,1X,F5.2,1X,F5.2)", L().ISTEP, phase,
                    rio::arr(v, 3), g.DIAI, g.DIAD, g.CD1, g.CD2, g.CM1, g.CM2, ad, cdx, cdz, diaw);
      else
        rio::writef(u, std::string(head) + "2E10.3,0P,4F5.2,A,2X,F5.2,1X,F5.2,1X,F5.2)", L().ISTEP, phase,
                    rio::arr(v, 3), g.DIAI, g.DIAD, g.CD1, g.CD2, g.CM1, g.CM2, "-----", cdx, cdz, diaw);
      break;
    }
    case Variant::Func1:
      if (wind)
        rio::writef(u, std::string(head) + "2E10.3,0P,3F5.2,F10.5,1P,2E10.2,0P,3X,F5.2,1X,F5.2,1X,F5.2)", L().ISTEP,
                    phase, rio::arr(v, 3), g.DIAI, g.DIAD, g.CD1, g.CD2, g.CM1, g.ROUGHNUM, g.RNCD, g.RNCM, cdx, cdz,
                    diaw);
      else
        rio::writef(u, std::string(head) + "2E10.3,0P,3F5.2,F10.5,1P,2E10.2)", L().ISTEP, phase, rio::arr(v, 3), g.DIAI,
                    g.DIAD, g.CD1, g.CD2, g.CM1, g.ROUGHNUM, g.RNCD, g.RNCM);
      break;
    case Variant::Func2:
      if (wind)
        rio::writef(u, std::string(head) + "2E10.4,0P,3F5.2,F10.5,2G10.2,3X,F5.2,1X,F5.2,1X,F5.2)", L().ISTEP, phase,
                    rio::arr(v, 3), g.DIAI, g.DIAD, g.CD1, g.CD2, g.CM1, g.ROUGHNUM, g.KCCD, g.KCCM, cdx, cdz, diaw);
      else
        rio::writef(u, std::string(head) + "2E10.4,0P,3F5.2,F10.5,2G10.2)", L().ISTEP, phase, rio::arr(v, 3), g.DIAI,
                    g.DIAD, g.CD1, g.CD2, g.CM1, g.ROUGHNUM, g.KCCD, g.KCCM);
      break;
    case Variant::None: return;
  }
  LineCount(1);
}

void default_warning(bool reserve) {
  const CurrentMemberState& s = S();
  if (reserve) LineCount(-4);
  rio::writef(ml::listing(), "(/,A,/,A,A,I5,A,I3,A,I3,A,I3,/,A,A,3F7.3,A,3F7.3)", " *** WARNING FROM DETL84",
              "     HYDRODYNAMIC COEFFICIENTS WERE NOT SPECIFIED FOR", " MEMBER NO.", user_member(), " STYPE=",
              L().ISETYP, " INDEX=", L().ISEL, " ISEA=", L().ISEA, "     DEFAULT VALUES WERE USED,", " CD: ",
              rio::arr(s.CD.data(), 3), " CM: ", rio::arr(s.CM.data(), 3));
  // The four lines are the empty one from the leading slash and the three lines of text.
  LineCount(4);
}

// OPT counts from 0, so option 13 is entry 12; values 0 and 3 let the warning through.
bool opt13_warns() { return gSpecialOptions.OPT[12] == 0 || gSpecialOptions.OPT[12] == 3; }

void trace_sea_states() {
  ListingWrite(1, "(A)", "    SEAST:");
  const int n = std::clamp(gSeaStateTable.NSEAST, 0, 60000);
  for (int r = 1; r <= n; ++r) {
    float v[9];
    for (int c = 1; c <= 9; ++c) v[c - 1] = gSeaStateTable.SEAST(r, c);
    ListingWrite(1, "(4X,9G10.4)", rio::arr(v, 9));
  }
}

// The steps of every sea state of a time-domain run on the stored grid:
// the wet piece below the simulated surface loaded from the stored
// kinematics, no wind; print requests, member histories and the
// total-load history on the history file. Status 0 or -1.
int grid_sea_loads() {
  CurrentMemberState& s = S();
  MemberLoopControl& l = L();
  l.IW = 1;
  // A negative value later on triggers the default-coefficient warning, which then puts the flag
  // to 0 so that it is not repeated for the same event.
  gDefaultCoefficientFlag = 1;
  l.ISTAT = 0;
  const int nsea = std::clamp(gSeaStateTable.NSEAST, 0, 60000);
  const bool firstPass = gRunControlBlock.passFlags[1] > 0;
  l.ISEA = 1;
  for (int isea = 1; isea <= nsea; ++isea) {
    l.ISEA = isea;
    // Per-depth numbering restarts ISTAT for each sea state; otherwise the number runs on from the
    // sea state before.
    if (gPrintControlBlock.perDepthNumbering == 1) l.ISTAT = PerDepthStartISTAT(isea, DepthIndex);
    const int B = ml::simulated_sea_band();
    l.IMDRY = B;
    l.IWIND = l.IWXTRA = 0;
    gEqualSegmentCount = -1;
    l.ISTEP = 1;
    int headers = 0;
    for (int istep = 1; istep <= l.NSTEP; ++istep) {
      l.ISTEP = istep;
      ++l.ISTAT;
      s.TIME = static_cast<float>(istep - 1) * s.DELTAT + s.T0;
      l.IMDRY = B;
      ml::whole_member();
      ml::clear_step_results();
      // In band 1 no loads are computed, but the print requests and the history below still run,
      // so the step keeps its place in both.
      if (B != 1) {
        int ierr = 0;
        BINT84(ierr);
        if (ierr < 0) return -1;
        IWET1 = IWET2 = -1;
        int notexp = 0;
        // Band 0 alone asks SURINT for the surface cut, and a nonzero answer in notexp skips the
        // load call for this step.
        if (B == 0) {
          SURINT(notexp, ierr);
          if (ierr < 0) return -1;
        }
        if (notexp == 0) {
          MLOA84_TSIM(ierr);
          if (ierr < 0) return -1;
        }
      }
      if (time_domain_requests(headers, true) < 0) return -1;
      if (gDefaultCoefficientFlag < 0 && firstPass && opt13_warns()) {
        default_warning(false);
        gDefaultCoefficientFlag = 0;
      }
      if (add_total_load_history() < 0) return -1;
    }
    l.ISTEP = l.NSTEP + 1;
  }
  // The shared counters end one past the last value, as after a finished counted loop: 36 steps
  // leave ISTEP at 37.
  if (nsea >= 1) l.ISEA = nsea + 1;
  return 0;
}

}  // namespace

// Adds the weight of the marine growth on a dry member to VLOAD and VMOMT and, in a writing pass,
// sends it out as a distributed load record. MGSG84 fills the segment table, where rows 2i-1 and
// 2i are the two ends of segment i. IRET 11 means that there was no growth to add and no record
// was written.
void MGWT84(int& IERR, int& IRET) {
  IERR = IRET = 0;
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  const EnvironmentConstants& e = gEnvironmentConstants;
  const float D = table_diameter();
  L().NSEG = 2;
  LAUTSG = 0;
  MGSG84(IERR);
  if (IERR < 0) return;
  const SegmentedGrowthTable& t = gSegmentedGrowthTable;
  const int nseg = t.NLCP / 2;
  int i1 = 0, i2 = 0;
  // Keeps the span from the first to the last segment with growth. Bare segments between them stay
  // in, since the record holds one unbroken run of points.
  for (int i = 1; i <= nseg; ++i)
    if (t.T(2 * i - 1, 5) + t.T(2 * i, 5) != 0.0f) {
      if (i1 == 0) i1 = i;
      i2 = i;
    }
  const bool writes = gRunControlBlock.passFlags[0] > 0 && gSpecialOptions.OPT[4] != 1;
  if (i1 == 0) {
    if (!writes) {
      IRET = 11;
      return;
    }
    // A writing pass still needs one record for a load case without growth. The first call for the
    // case sets its flag and goes on with segment 1, and later calls see the flag and leave with
    // 11.
    std::vector<unsigned char>& flags = gMemberNodeTables.LCWRIT;
    const int ix = gPartLoadControl.IRECLC;
    const bool inRange = ix >= 1 && ix <= static_cast<int>(flags.size());
    if (inRange && flags[static_cast<size_t>(ix - 1)] != 0) {
      IRET = 11;
      return;
    }
    if (inRange) flags[static_cast<size_t>(ix - 1)] = 1;
    i1 = i2 = 1;
  }
  float* rec = s.RECVAL.data();
  // Two points per segment: segments 2 to 4 give 6. The record then holds 5 leading words, 6
  // positions and 18 load components.
  const int np = 2 * (i2 - i1) + 2;
  const float* momt = e.momentReference;
  float FZ = 0.0f, MX = 0.0f, MY = 0.0f;
  int p = 0;
  for (int i = i1; i <= i2; ++i) {
    const int a = 2 * i - 1, b = 2 * i;
    const float Li = std::sqrt((t.T(b, 1) - t.T(a, 1)) * (t.T(b, 1) - t.T(a, 1)) + (t.T(b, 2) - t.T(a, 2)) * (t.T(b, 2) - t.T(a, 2)) +
                               (t.T(b, 3) - t.T(a, 3)) * (t.T(b, 3) - t.T(a, 3)));
    float Fi = 0.0f;
    for (const int r : {a, b}) {
      const float th = t.T(r, 5);
      // Weight per unit length of a ring of thickness th around diameter D, whose area is pi (D +
      // th) th: D 1 and th 0.1 give about 0.346. The minus sign makes it act downwards.
      const float wr = -e.waterDensity * e.gravity * 3.1415927f * (1.0f + t.T(r, 7)) * (D + th) * th;
      const float load[3] = {0.0f, 0.0f, wr};
      float oc[3];
      // The record takes the load turned by TRANS, while the totals below keep the unturned
      // vertical value.
      ROTV84(load, s.TRANS.data(), oc);
      rec[5 + np + 3 * p + 0] = oc[0];
      rec[5 + np + 3 * p + 1] = oc[1];
      rec[5 + np + 3 * p + 2] = oc[2];
      rec[5 + p] = t.T(r, 4) * g.P1P2;
      ++p;
      // Each end brings half the length, so a segment of length 4 with -10 and -20 at its ends
      // weighs -60.
      Fi += 0.5f * Li * wr;
    }
    const float xc = 0.5f * (t.T(a, 1) + t.T(b, 1)), yc = 0.5f * (t.T(a, 2) + t.T(b, 2));
    // Moments of a vertical force about the reference point: the y arm gives MX, and the x arm
    // gives MY with the opposite sign.
    MX += (yc - momt[1]) * Fi;
    MY -= (xc - momt[0]) * Fi;
    FZ += Fi;
  }
  if (writes) {
    int lc = 0, ierr = 0;
    LDCS84(lc, ierr);
    rec[0] = static_cast<float>(lc);
    rec[1] = static_cast<float>(s.IBELM);
    rec[2] = 0.0f;
    rec[3] = static_cast<float>(np);
    // Loaded length plus the offsets at both ends, which restores the length from before the ends
    // were trimmed.
    rec[4] = s.XLENG + s.DIST1 + s.DIST2;
    BELW84(gSpecialOptions.OPT[7], gRunControlBlock.interfaceUnit, gRunControlBlock.loadFileFormatted ? 1 : 0, rec,
           IERR, 0, 1);
  }
  s.VLOAD(3) += FZ;
  s.VMOMT(1) += MX;
  s.VMOMT(2) += MY;
}

// Turns the code IWBUOY into switches that are -1 for on and 0 for off. Code 3 keeps the growth
// weight but turns off growth buoyancy, LBUOY and the hydrodynamic loads; code 5 turns off both
// growth parts, so LMGANY is 0 too. IWBUOY and IW must already belong to the current sea state.
// Wave type 9 sets LCALM.
void BUOS84(int& IERR) {
  const int b = L().IWBUOY;
  PartLoadControl& p = gPartLoadControl;
  p.LMGBUO = b == 3 || b == 5 ? 0 : -1;
  p.LMGWT = b <= 3 ? -1 : 0;
  p.LMGANY = p.LMGWT != 0 || p.LMGBUO != 0 ? -1 : 0;
  p.LBUOY = b == 0 || b % 2 == 0 ? -1 : 0;
  p.LNOHYD = b == 2 || b == 3 || b == 6 || S().ISBED == 1 ? -1 : 0;
  const int iw = L().IW;
  LCALM = iw >= 1 && iw <= 3000 && gWaveTable.WAVE(iw, 1) == 9.0f ? -1 : 0;
  IERR = 0;
}

// Weight of growth between two levels, with thickness R and density factor 1 + F given at each.
// MODE 0 integrates the linear variation and MODE 1 averages the two end values. For another MODE
// with unequal ends the incoming VALUE is what gets scaled, so it has to be set beforehand.
void MGLW84(const float* R, const float* F, const float* Z, float W, int MODE, float D, float RHO, float G, float& VALUE,
            int& IERR) {
  IERR = 0;
  const float pi = 3.1415927f;
  const float dz = std::fabs(Z[1] - Z[0]);
  float v = VALUE;
  if (R[0] == R[1] && F[0] == F[1]) {
    v = pi * (R[0] + D) * R[0] * (1.0f + F[0]) * RHO * G * dz;
  } else if (MODE == 0 && F[0] == F[1]) {
    // With F constant, the mean of R squared over a linear change is (R0^2 + R0 R1 + R1^2) / 3:
    // thicknesses 0.1 and 0.2 give 0.0233, and the D part uses their mean 0.15.
    v = RHO * G * ((F[0] + F[1]) / 2 + 1) * dz * pi * ((R[0] * R[0] + R[1] * R[1]) / 3 + R[0] * R[1] / 3 + (R[0] + R[1]) * D / 2);
  } else if (MODE == 0) {
    // The antiderivative in z of pi (R + D) R (1 + F) RHO, with R and
    // (1 + F) RHO linear in z through the two levels, at each level,
    // truncated to a whole number.
    const double span = static_cast<double>(Z[1]) - Z[0];
    const double b = span != 0.0 ? (R[1] - R[0]) / span : 0.0, a = R[0] - b * Z[0];
    const double dq = span != 0.0 ? ((1.0 + F[1]) - (1.0 + F[0])) * RHO / span : 0.0;
    const double c = (1.0 + F[0]) * RHO - dq * Z[0];
    // (R^2 + D R) Q = sum of k_n z^n, n = 0..3.
    const double r2[3] = {a * a + D * a, 2 * a * b + D * b, b * b};
    double k[4] = {};
    // Multiplies the quadratic in z by the linear c + dq z, so each coefficient feeds its own
    // power and the next one up.
    for (int n = 0; n < 3; ++n) {
      k[n] += r2[n] * c;
      k[n + 1] += r2[n] * dq;
    }
    auto anti = [&](double z) {
      double v = 0.0;
      for (int n = 0; n < 4; ++n) v += k[n] * std::pow(z, n + 1) / (n + 1);
      return std::trunc(pi * v);
    };
    // Ordering the levels keeps the weight positive when Z runs downwards; the slopes above use
    // the signed span and so fit either order.
    const double lo = std::min(Z[0], Z[1]), hi = std::max(Z[0], Z[1]);
    v = static_cast<float>(G * (anti(hi) - anti(lo)));
  } else if (MODE == 1) {
    v = (pi * (R[0] + D) * R[0] * (1 + F[0]) + pi * (R[1] + D) * R[1] * (1 + F[1])) * RHO * G * dz / 2;
  }
  // Converts from the height dz to the length W: a dz of 2 and a W of 5 scale by 2.5. With equal
  // levels there is nothing to divide by and v goes back unscaled.
  VALUE = dz != 0.0f ? v * W / dz : v;
}

// Samples the surface along the member's plan line at NSURFP points, with projected distances in
// work1 and elevations above still water in work2. Both are zeroed first, so a sea state or wave
// number out of range, or wave type 9, leaves a flat surface. IW, TIME and the wave values it sets
// stay in the shared blocks afterwards.
void MPRO84(int ISEA, float TIME, int& IERR) {
  SurfaceProfileArrays& w = gSurfaceProfileArrays;
  w.work1.assign(NSURFP, 0.0f);
  w.work2.assign(NSURFP, 0.0f);
  MemberLoopControl& l = L();
  CurrentMemberState& s = S();
  IERR = 0;
  if (ISEA < 1 || ISEA > 60000) return;
  l.IW = ml::ival(gSeaStateTable.SEAST(ISEA, 1));
  if (l.IW < 1 || l.IW > 3000) return;
  l.IWTHE = nint_sat(gWaveTable.WAVE(l.IW, 1));
  s.TIME = TIME;
  if (l.IWTHE == 9) return;
  gMemberLoadWorkBlock.BETA = gSeaStateTable.SEAST(ISEA, 8) * kDegree;
  s.CBETA = std::cos(gMemberLoadWorkBlock.BETA);
  s.SBETA = std::sin(gMemberLoadWorkBlock.BETA);
  s.H = gWaveTable.WAVE(l.IW, 2);
  s.T = gWaveTable.WAVE(l.IW, 3);
  const float xy[4] = {s.P1(1), s.P2(1), s.P1(2), s.P2(2)};
  float out[6];
  SFPJ84(xy, gMemberLoadWorkBlock.BETA, DEPTH, out);
  for (int p = 1; p <= NSURFP; ++p) {
    // Runs from 0 at the first point to 1 at the last, so both member ends are sampled exactly.
    const float f = static_cast<float>(p - 1) / (NSURFP - 1);
    w.work1[static_cast<size_t>(p - 1)] = out[0] + f * (out[1] - out[0]);
    const float point[3] = {s.P1(1) + f * (s.P2(1) - s.P1(1)), s.P1(2) + f * (s.P2(2) - s.P1(2)), 0.0f};
    float zw = DEPTH;
    // WSUR84 is handed just the point, so the wave, direction and time have to be in the shared
    // blocks before this loop.
    WSUR84(point, zw, IERR);
    w.work2[static_cast<size_t>(p - 1)] = zw - DEPTH;
  }
}

// Any failure ends the member at once with IERR -1, and the steps finished before it remain in the
// load case totals.
void DETL84(int& IERR) {
  IERR = 0;
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  MemberLoopControl& l = L();
  MemberLoadWorkBlock& wb = gMemberLoadWorkBlock;
  PartLoadControl& pc = gPartLoadControl;
  const RunControlBlock& run = gRunControlBlock;
  const int lev = ml::trace();
  const bool tank = gTankParameters.tankGiven != 0;

  if (lev >= 5) ml::entering("DETL84");
  if (lev >= 6) {
    ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
    ListingWrite(1, "(A,I4)", "    IBELM=", s.IBELM);
    if (run.LOADFS == 1) {
      trace_sea_states();
    } else if (run.LOADFS == 3) {
      ListingWrite(1, "(A)", "    SEASTS:");
      ListingWrite(1, "(10G11.4)", rio::arr(gSEASTS.values, 10));
    }
  }
  // The exits all pass through here, so the error report and the closing trace are written
  // whichever step ends the run.
  auto leave = [&]() {
    if (IERR < 0) ml::error_return("DETL84", IERR);
    if (lev >= 5) ml::leaving("DETL84");
    if (lev >= 7) {
      ListingWrite(1, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
      ListingWrite(1, "(A,I4,A,I4,A,I4,A,I7,A,I7)", "    ISEA=", l.ISEA, " ISTAT=", l.ISTAT, " ISTEP=", l.ISTEP,
                   " IPEL=", 0, " NWBUF=", s.NWBUF);
    }
  };
  if (run.LOADFS != 1) {
    IERR = grid_sea_loads();
    return leave();
  }

  l.IW = 0;
  gDefaultCoefficientFlag = 1;
  l.ISTAT = 0;
  // Numbers the load cases across all sea states of the member; it is wider than int and is
  // clipped where it is stored as one.
  long long c = 0;
  float L_wave = 0.0f;
  const int nsea = std::clamp(gSeaStateTable.NSEAST, 0, 60000);
  const bool writes = run.passFlags[0] > 0;
  const bool firstPass = run.passFlags[1] > 0;
  const int nmprt = std::clamp(gCardCountBlock.nMPRT, 0, kPrintRequestCards);
  const int growthPoints = gMemberNodeTables.NMGPTS;
  const bool dryWeight = growthPoints >= 1;
  const float tableDiameter = table_diameter();
  l.ISEA = 1;
  for (int isea = 1; isea <= nsea; ++isea) {
    l.ISEA = isea;
    if (gPrintControlBlock.perDepthNumbering == 1) l.ISTAT = PerDepthStartISTAT(isea, DepthIndex);
    // A skipped sea state does not advance c, so the case numbers stay gapless over the sea states
    // that run.
    if (!active(isea)) continue;
    auto col = [&](int k) { return gSeaStateTable.SEAST(isea, k); };

    const int iw = ml::ival(col(1));
    // Successive sea states on the same wave keep H, T and the wave length. IW starts at 0 so that
    // the first wave is read.
    if (iw != l.IW) {
      l.IW = iw;
      if (iw >= 1 && iw <= 3000) {
        s.H = gWaveTable.WAVE(iw, 2);
        l.IWTHE = ml::ival(gWaveTable.WAVE(iw, 1));
        s.T = gWaveTable.WAVE(iw, 3);
        L_wave = gWaveTable.WACO(iw, 1);
      }
    }
    // Starts from 0 for each sea state, so the switch from a type 1 wave cannot carry over to the
    // next wave type.
    int lmf = 0;
    if (l.IWTHE == 1) MCFT84(gSpecialOptions.OPT[3], s.DIA, s.THETA, lmf);
    MacCamyFuchsSwitch = lmf;
    l.IMDRY = 0;
    const bool validRow = iw >= 1 && iw <= 3000;
    float crest = validRow ? gWaveTable.crestElevation(iw) : 0.0f;
    float trough = validRow ? gWaveTable.troughDepth(iw) : 0.0f;
    const float upper = DEPTH + crest, lower = DEPTH - trough;
    int B = 0;
    if (!tank) {
      // B is 1 when both ends are at or above the crest, -1 when both are at or below the trough,
      // and 0 if the surface may cut the member. With depth 100, crest 6 and trough 4 the limits
      // are 106 and 96. A tank skips the test and stays at 0.
      if (s.P1(3) >= upper && s.P2(3) >= upper) B = 1;
      if (s.P1(3) <= lower && s.P2(3) <= lower) B = -1;
    }
    l.IWFLG = ml::ival(col(2));
    l.ICTAB = ml::ival(col(3));
    SeaStateStepTimes(int_sat(col(4)), col(5), col(6), s.T, L_wave, s.T0, s.DELTAT);
    l.NSTEP = ml::ival(std::fabs(col(7)));
    wb.BETA = col(8) * kDegree;
    s.SBETA = std::sin(wb.BETA);
    s.CBETA = std::cos(wb.BETA);
    // Without the switch the angle comes from the inclination alone, so a THETA of 30 degrees
    // gives 60. A positive switch also uses the wave direction, and a negative one leaves ANGINC
    // untouched.
    const int angleMode = run.apiWakeSwitch < 0 ? -1 : (run.apiWakeSwitch > 0 ? 1 : 0);
    if (angleMode == 0) wb.ANGINC = 90.0f - std::fabs(s.THETA * 57.295776f);
    if (angleMode == 1) wb.ANGINC = std::fabs(std::asin(std::cos(wb.BETA - wb.PHI) * std::cos(s.THETA))) * 57.295776f;
    wb.WKFACT = col(10);
    wb.CURFAC = col(11);
    // 0 is the value for which CVEL84 stretches the current profile to the surface; with -1 the
    // profile is read at the true height.
    s.ICSTR = (l.IWTHE == 1 && l.IWFLG == 3) || (l.IWTHE != 1 && nint_sat(col(12)) == 0) ? 0 : -1;
    l.IWBUOY = ml::ival(col(9));
    if (lev >= 8) {
      ListingWrite(1, "(A)", "    INTERNAL PARAMETERS DETL84:");
      ListingWrite(1, "(A,I4,A,I3,A,I2,A,G10.4,A,G10.4,A,I3,A,I3,A,I3)", "    ISEA=", isea, " IW=", l.IW, " IWTHE=",
                   l.IWTHE, " H=", s.H, " T=", s.T, " IWFLG=", l.IWFLG, " IWBUOY=", l.IWBUOY, " ICTAB=", l.ICTAB);
      ListingWrite(1, "(A,G10.4,A,G10.4,A,I4,A,G10.4,A,G10.4,A,I3)", "    T0=", s.T0, " DELTAT=", s.DELTAT, " NSTEP=",
                   l.NSTEP, " CBETA=", s.CBETA, " SBETA=", s.SBETA, " IMDRY=", l.IMDRY);
    }
    int ierr = 0;
    BUOS84(ierr);

    // Surface profile of the sea state.
    SurfaceProfileArrays& sp = gSurfaceProfileArrays;
    if (isea <= sp.nSea) {  // the sea state's columns of the tables
      const float* dist = &sp.dist(1, isea);
      const float* elev = &sp.elev(1, isea);
      sp.work1.assign(dist, dist + NSURFP);
      sp.work2.assign(elev, elev + NSURFP);
    } else {
      sp.work1.assign(NSURFP, 0.0f);
      sp.work2.assign(NSURFP, 0.0f);
    }
    if (tank) {
      // Inside a tank the limits come from the sampled profile instead of the wave table. The
      // trough is kept as a positive depth, as in the table.
      crest = *std::max_element(sp.work2.begin(), sp.work2.end());
      trough = std::fabs(*std::min_element(sp.work2.begin(), sp.work2.end()));
    }
    SFIN84(s.P1.data(), s.P2.data(), crest, trough, s.T, L_wave, wb.BETA, DEPTH);
    SFGE84(ierr);
    if (ierr < 0) {
      IERR = -1;
      return leave();
    }

    g.XP1 = s.P1;
    g.XP2 = s.P2;
    s.XLENG = g.P1P2;
    l.IMDRY = B;
    ISBLOW = 0;
    s.DIST1 = s.DIST2 = 0.0f;
    if (B < 1) {
      BINT84(ierr);
      if (ierr < 0) {
        IERR = -1;
        return leave();
      }
    }
    // Keeps the geometry as it stands after BINT84. The piece loop overwrites these shared values,
    // so each step has to start from this copy.
    const float baseLength = s.XLENG, baseDist1 = s.DIST1, baseDist2 = s.DIST2;
    const Array1<float, 3> baseXP1 = g.XP1, baseXP2 = g.XP2;
    // The excluded codes are those for which BUOS84 sets LNOHYD, so wind goes off together with
    // the hydrodynamic loads.
    if (l.IWBUOY != 2 && l.IWBUOY != 3 && l.IWBUOY != 6 && col(16) > 0.0f) {
      l.IWIND = nint_sat(col(16));
      l.IWXTRA = nint_sat(col(17));
    } else {
      l.IWIND = l.IWXTRA = 0;
    }
    gEqualSegmentCount = -1;
    l.ISTEP = 1;
    int headers = 0;

    for (int istep = 1; istep <= l.NSTEP; ++istep) {
      l.ISTEP = istep;
      ++c;
      ++l.ISTAT;
      s.TIME = static_cast<float>(istep - 1) * s.DELTAT + s.T0;
      // MGWT84 uses this number to find the flag of the load case, so it has to be set before the
      // growth weight.
      if (writes) pc.IRECLC = static_cast<int>(std::min<long long>(c, INT_MAX));
      // The phase of the step for its table row, from the step's own time
      // and period.
      const float stepTime = s.TIME, stepPeriod = s.T;
      const bool calm = l.IWTHE == 9;
      // A time of 12.5 with a period of 10 gives 450 and thus 90 degrees. Calm water answers 0
      // without dividing by the period.
      auto phase = [&]() { return calm ? 0.0f : std::fmod(stepTime / stepPeriod * 360.0f, 360.0f); };
      l.IMDRY = B;

      g.XP1 = s.P1;
      g.XP2 = s.P2;
      ml::clear_step_results();
      std::fill(gBuoyancyTotalsBlock.wind + windword::VWLOAD, gBuoyancyTotalsBlock.wind + windword::VWMOMT + 3, 0.0f);

      s.XLENG = baseLength;
      s.DIST1 = baseDist1;
      s.DIST2 = baseDist2;
      g.XP1 = baseXP1;
      g.XP2 = baseXP2;
      bool dry = l.IMDRY == 1;
      int status = 0;
      if (!dry) {
        IWET1 = IWET2 = -1;
        SurfaceCutOnePiece();
        SFTI84(s.TIME);
        SFPR84(tank ? 1 : 0, ierr);
        if (ierr < 0) {
          IERR = -1;
          return leave();
        }
        // A member in band -1 needs no cut and goes on as one piece.
        if (l.IMDRY == 0) {
          if (tank) {
            int nl = 0;
            WINT84(nl, ierr);
            if (ierr < 0) {
              IERR = -1;
              return leave();
            }
            dry = nl == 1;
          } else {
            SFCT84(ierr);
            if (ierr < 0) {
              IERR = -1;
              return leave();
            }
            const SurfaceCutTable& t = gSurfaceCutTable;
            dry = t.NPC == 1 && t.W[0] <= 0;
          }
        }
      }
      if (!dry) {
        SurfaceCutTable& t = gSurfaceCutTable;
        // Moves the outer end of the cut table to where the member leaves the bed: a DIST1 of 5 on
        // a length of 50 starts the first piece at 0.1, and the same distance at the other end
        // stops the last one at 0.9.
        if (ISBLOW != 0) {
          if (ISBEND == 1)
            t.F.front() = s.DIST1 / g.P1P2;
          else
            t.F.back() = 1.0f - s.DIST2 / g.P1P2;
        }
        const float p1[3] = {s.P1(1), s.P1(2), s.P1(3)}, p2[3] = {s.P2(1), s.P2(2), s.P2(3)};
        auto point_at = [&](float f, float* out) {
          for (int i = 0; i < 3; ++i) out[i] = p1[i] + f * (p2[i] - p1[i]);
        };
        if (tank) {
          const float* cut = IWET1 != 0 ? s.P2.data() : s.P1.data();
          std::copy(cut, cut + 3, pc.XPCUT);
          pc.WETLEN = s.XLENG;
          pc.START = pc.FINISH = 1.0f;
          MLOA84(status);
        } else {
          const int n = t.NPC;
          const int P = (n + 1) / 2;
          // Pieces are handled two by two, a wet one with its dry neighbour. Five pieces give two
          // pairs and leave piece 5 for the code after the loop; four pieces give two pairs and no
          // rest.
          const int pairs = n % 2 == 0 ? P : P - 1;
          auto wetp = [&](int k) { return t.W[static_cast<size_t>(k - 1)] > 0; };
          auto Fk = [&](int k) { return t.F[static_cast<size_t>(k - 1)]; };
          // The sum over all wet pieces has to be complete before the first MLOA84 call, because a
          // single call sees just its own piece. Piece k lies between fractions k and k + 1.
          pc.WETLEN = 0.0f;
          for (int k = 1; k <= n; ++k)
            if (wetp(k)) pc.WETLEN += g.P1P2 * (Fk(k + 1) - Fk(k));
          for (int j = 1; j <= pairs && status >= 0; ++j) {
            const int i = 2 * j - 1;
            IWET1 = wetp(i) ? -1 : 0;
            IWET2 = wetp(i + 1) ? -1 : 0;
            // START and FINISH are 1 where the wet piece reaches a true end of the member and 0
            // where it stops at a cut.
            pc.START = j == 1 && wetp(i) ? 1.0f : 0.0f;
            pc.FINISH = j == P && n % 2 == 0 && wetp(i + 1) ? 1.0f : 0.0f;
            const int a = wetp(i + 1) ? i + 1 : i;
            point_at(Fk(a), g.XP1.data());
            point_at(Fk(a + 1), g.XP2.data());
            if (baseDist1 > 0.0f)
              g.XP1(3) = 0.0f;
            else if (baseDist2 > 0.0f)
              g.XP2(3) = 0.0f;
            s.XLENG = ml::dist3(g.XP1.data(), g.XP2.data());
            s.DIST1 = ml::dist3(s.P1.data(), g.XP1.data());
            s.DIST2 = ml::dist3(s.P2.data(), g.XP2.data());
            // Takes the far end of the dry neighbour, not the cut itself. With fractions 0, 0.6
            // and 1, a wet first piece gives 1 and a wet second piece gives 0.
            const float fcut = wetp(i) ? Fk(std::min(a + 2, n + 1)) : Fk(std::max(a - 1, 1));
            point_at(fcut, pc.XPCUT);
            l.IMDRY = 0;
            MLOA84(status);
            if (status >= 0 && l.IWIND > 0) {
              // Wind acts on the other piece of the pair. The ends and length are overwritten for
              // it, so this must follow the wave loads.
              const int d = wetp(i + 1) ? i : i + 1;
              point_at(Fk(d), g.XP1.data());
              point_at(Fk(d + 1), g.XP2.data());
              s.XLENG = ml::dist3(g.XP1.data(), g.XP2.data());
              MWINLO(status);
            }
          }
          if (n % 2 == 1 && status >= 0) {
            // A single piece with nothing below the bed is the whole member, and the geometry
            // restored for the step already fits it.
            if (n >= 3 || ISBLOW != 0) {
              point_at(Fk(n), g.XP1.data());
              point_at(Fk(n + 1), g.XP2.data());
              s.XLENG = ml::dist3(g.XP1.data(), g.XP2.data());
              s.DIST1 = ml::dist3(s.P1.data(), g.XP1.data());
              s.DIST2 = ml::dist3(s.P2.data(), g.XP2.data());
            }
            if (!wetp(n)) {
              l.IMDRY = 1;
              // The limit of 3 matches LMGWT in BUOS84, so the weight is added for the codes that
              // ask for it.
              if (dryWeight && l.IWBUOY <= 3 && tableDiameter != kNoDiameter) {
                int ret = 0;
                MGWT84(status, ret);
              }
              if (status >= 0 && l.IWIND > 0) MWINLO(status);
            } else {
              IWET1 = IWET2 = -1;
              // The last piece touches the first end of the member just when it is the only piece,
              // but it reaches the second end in either case.
              pc.START = n == 1 ? 1.0f : 0.0f;
              pc.FINISH = 1.0f;
              l.IMDRY = -1;
              MLOA84(status);
            }
          }
        }
        if (status < 0) {
          IERR = -1;
          return leave();
        }
      } else {
        // A dry member: the growth weight of its part, then its wind load.
        if (dryWeight && l.IWBUOY <= 3 && tableDiameter != kNoDiameter) {
          int ret = 0;
          MGWT84(status, ret);
        }
        if (status >= 0 && l.IWIND > 0) {
          // Wind on a dry member acts between its full end points, so the trimmed ends and length
          // are replaced first.
          g.XP1 = s.P1;
          g.XP2 = s.P2;
          s.XLENG = ml::dist3(s.P1.data(), s.P2.data());
          MWINLO(status);
        }
        if (status < 0) {
          IERR = -1;
          return leave();
        }
      }

      // Print requests.
      if (nmprt > 0 && firstPass) {
        for (int k = 1; k <= nmprt; ++k) {
          if (!ml::request_matches(k, true)) continue;
          // headers is cleared per sea state, so the heading appears once, ahead of the first
          // matching row.
          if (headers == 0) {
            headers = 1;
            ml::member_header();
            column_heading();
          }
          table_row(phase());
          if (gDefaultCoefficientFlag < 0 && opt13_warns()) {
            default_warning(true);
            gDefaultCoefficientFlag = 0;
          }
        }
      }
      // Catches steps where no request printed a row; after a warning in the loop above the flag
      // is 0 and this stays quiet.
      if (gDefaultCoefficientFlag < 0 && firstPass && opt13_warns()) {
        default_warning(false);
        gDefaultCoefficientFlag = 0;
      }

      // Totals of the load case.
      if (!FiniteMemberLoads(&s.VLOAD(1), 3) || !FiniteMemberLoads(&s.VMOMT(1), 3)) {
        IERR = -1;
        return leave();
      }
      // Cases beyond the table still run and print but are not totalled. The sums add to what
      // earlier calls left there.
      if (c >= 1 && c <= LoadCaseTotals::kCases) {
        LoadCaseTotals& lt = gLoadCaseTotals;
        const auto ci = static_cast<int>(c);
        lt.FX(ci) += s.VLOAD(1);
        lt.FY(ci) += s.VLOAD(2);
        lt.FZ(ci) += s.VLOAD(3);
        lt.MX(ci) += s.VMOMT(1);
        lt.MY(ci) += s.VMOMT(2);
        lt.MZ(ci) += s.VMOMT(3);
      }
      // Each step then takes three case numbers, its own and two more, so the steps fall on cases
      // 1, 4, 7 and so on.
      if (l.IWXTRA == 1) {
        c += 2;
        l.ISTAT += 2;
      }
    }
    l.ISTEP = l.NSTEP + 1;
  }
  if (nsea >= 1) l.ISEA = nsea + 1;
  leave();
}
