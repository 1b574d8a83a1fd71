// Kinematics listing of the deterministic sea states: wave, current and wind
// kinematics at the KPRT points for every step of every sea state of the
// water depth, through the same point routines as the member loads.
#include <algorithm>
#include <cmath>

#include "frame/page.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "loads/loads_services.h"
#include "memberloads/member_common.h"
#include "waves/member_state.h"
#include "memberloads/memberloads_services.h"
#include "platform/numconv.h"
#include "waves/point_kinematics.h"
#include "waves/wave_services.h"
#include "waves/wind_profile.h"

namespace {

// Prints, for the deterministic sea states active at the current depth, the wind, wave and current
// values at the KPRT points. KPRI84 puts the wave, step and heading data of a sea state into the
// shared member state, because the point routines WSUR84, WKIN84 and CVEL84 work from there. A
// calm sea gets one wind table without steps; other sea states get, per step, a wind table if they
// have wind and then the wave table. A negative status from a point routine ends the loops and is
// reported on leaving.
constexpr float kDegree = 0.017453292f;

// Whether sea state k runs at the current water depth.
bool activeAtDepth(int k) {
  const int depth = DepthIndex;
  // Outside the table limits there is no flag to read, and the sea state counts as active: number
  // 3001 is always run. Inside, depth 1 is looked up in column 7 and depth 20 in column 26.
  if (k < 1 || k > 3000 || depth < 1 || depth > 20) return true;
  return gSeaStateCountTable.at(k, 6 + depth) == 1;
}

// A wind profile row of the WIND cards.
struct WindProfile {
  float UREF = 0.0f, WDIR = 0.0f, GUSTF = 0.0f, ZREF = 0.0f, ALPHA = 0.0f, TRATIO = 0.0f;
  int IPROF = 0, IAPPR = 0;
  explicit WindProfile(int row) {
    // The clamp keeps the read inside the table even for row 0, which means no wind. That case
    // then holds the data of row 1, so callers must test the row number before using the profile.
    const float* W = gWindTable.WIND[std::clamp(row, 1, WindTable::kRows) - 1];
    UREF = W[1];
    WDIR = W[2];
    GUSTF = W[3];
    ZREF = W[4];
    ALPHA = W[5];
    TRATIO = W[6];
    IPROF = nint_sat(W[7]);
    IAPPR = nint_sat(W[8]);
  }
  std::string_view formula() const {
    // The blank is static because the returned view must outlive the call. An IPROF outside 0 to 4
    // prints as blank instead of reading past the names.
    static const Text<11> blank;
    const EnvironmentConstants& e = gEnvironmentConstants;
    return IPROF >= 0 && IPROF <= 4 ? e.windProfileNames[IPROF].view() : blank.view();
  }
  std::string_view approach() const {
    static const Text<20> blank;
    const EnvironmentConstants& e = gEnvironmentConstants;
    return IAPPR >= 0 && IAPPR <= 1 ? e.windForceTexts[IAPPR].view() : blank.view();
  }
  // Wind velocity at height z above still water into VW.
  void at(float x, float y, float height, float* VW, int& status) {
    // The height counts from still water, whereas the z of a KPRT point includes the water depth,
    // so callers subtract DEPTH first.
    const float P[3] = {x, y, height};
    WINKIN(IPROF, gPrintControlBlock.listingUnit, UREF, WDIR, GUSTF, ZREF, ALPHA, TRATIO, P, VW,
           gEnvironmentConstants.gravity, status);
  }
};

constexpr const char* kProfileHead =
    "(/,' SEA-STATE NO',I4,'   WIND PROFILE INDEX    ',I4,1X,'Wind-profile formula       :',A11,/,47X,"
    "'Force calculation approach :',A20)";
constexpr const char* kWindTableHead =
    "(/,' POINT    Z-COORDINATE           ',' WIND VELOCITY                      ',/,"
    "' NUMBER   RELATIVE TO SWL        ',' VX          VY                     ',/,"
    "' -------  ---------------         ----------  ---------- ',/)";
// The 1P factor puts one digit before the decimal point, so 12.5 prints as 1.250E+01.
constexpr const char* kWindLine = "(3X,I3,1X,1P,E12.3,12X,2E12.3)";

}  // namespace

// Does its work only for LOADFS 1 with at least one KPRT point; otherwise it returns with status 0
// and prints no table. It overwrites the shared member state, including the rotation matrix, which
// is left as the identity.
void KPRI84(int& status) {
  status = 0;
  const int lev = gPrintControlBlock.traceLevel;
  if (lev >= 5) ListingWrite(1, "(A)", " ENTERING SUBROUTINE KPRI84");
  if (lev >= 6) ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
  const int npts = std::clamp(gCardCountBlock.nKPRT, 0, 100);
  auto leave = [&]() {
    if (status < 0) ListingWrite(3, "(/,' *** ERROR RETURN FROM KPRI84',/,'     ERROR FLAG = ',I5)", status);
    if (lev >= 5) ListingWrite(1, "(A)", " LEAVING SUBROUTINE KPRI84");
  };
  if (gRunControlBlock.LOADFS != 1 || npts < 1) return leave();

  CurrentMemberState& s = gCurrentMemberState;
  MemberLoopControl& l = gMemberLoopControl;
  MemberLoadWorkBlock& wb = gMemberLoadWorkBlock;
  const auto point = [](int i) { return gKinematicsPrintTable.KPRT[i - 1]; };

  ListingWrite(12,
               "(/,/,' W A V E  /  W I N D    K I N E M A T I C S',/,/,/,'    PLUS CURRENT VELCITY AND TOTAL "
               "(WAVE+CURRENT) VEOCITY',/,/,'    FOR DRY POINTS, WAVE KINEMATICS AT WATER SURFACE ARE',' PRINTED',/,"
               "/,'    FOR DRY POINTS OVER SWL,WIND KINEMATICS ARE PRINTED',/,/)");
  // Global components from the point routines.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) s.ROTM(i, j) = i == j ? 1.0f : 0.0f;

  float L = 0.0f;
  // No wave row has number -1, so the first sea state with a valid row loads its wave data. Later
  // ones with the same wave as their predecessor reuse H, T, L and IWTHE.
  int previousWave = -1;
  const int nsea = std::clamp(gSeaStateTable.NSEAST, 0, 60000);
  for (int k = 1; k <= nsea && status >= 0; ++k) {
    if (!activeAtDepth(k)) continue;
    auto col = [&](int c) { return gSeaStateTable.SEAST(k, c); };
    l.ISEA = k;
    l.IW = ml::ival(col(1));
    l.ICTAB = ml::ival(col(3));
    if (l.IW != previousWave) {
      previousWave = l.IW;
      if (l.IW >= 1 && l.IW <= 3000) {
        l.IWTHE = ml::ival(gWaveTable.WAVE(l.IW, 1));
        s.H = gWaveTable.WAVE(l.IW, 2);
        s.T = gWaveTable.WAVE(l.IW, 3);
        L = gWaveTable.WACO(l.IW, 1);
      }
    }
    const int w = ml::ival(col(16));
    l.IWIND = w;
    WindProfile wind(w);

    if (l.IWTHE == 9) {
      // Calm sea: the wind profile at the points at or above still water,
      // each height once.
      if (w <= 0) continue;
      ListingWrite(2, "(/,' SEA-STATE NO',I4,'   CALM SEA','    WIND ONLY')", k);
      ListingWrite(8,
                   "(/,' SEA-STATE NO',I4,'   WIND PROFILE INDEX    ',I4,1X,'Wind-profile formula       :',A11,/,47X,"
                   "'Force calculation approach :',A20,/,/,' POINT    Z-COORDINATE           ',"
                   "' WIND VELOCITY                      ',/,' NUMBER   RELATIVE TO SWL        ',"
                   "' VX          VY                     ',/,' -------  ---------------         ----------  ---------- ',/)",
                   k, w, wind.formula(), wind.approach());
      for (int i = 1; i <= npts && status >= 0; ++i) {
        const float* p = point(i);
        const float height = p[2] - DEPTH;
        bool repeated = false;
        // Only z is compared, so the first point at a height stands for the others. With depth 100
        // and z values 95, 110, 110 and 120, point 1 is below still water, point 2 prints height
        // 10, point 3 is a repeat and point 4 prints height 20.
        for (int j = 1; j < i; ++j) repeated = repeated || point(j)[2] == p[2];
        if (height < 0.0f || repeated) continue;
        float VW[3] = {};
        wind.at(p[0], p[1], height, VW, status);
        if (status >= 0) ListingWrite(1, kWindLine, i, height, VW[0], VW[1]);
      }
      continue;
    }

    l.IWFLG = ml::ival(col(2));
    // Needs the period and wave length of this sea state's wave, so it must come after the wave
    // data are loaded. It supplies the start time T0 and the step length DELTAT.
    SeaStateStepTimes(int_sat(col(4)), col(5), col(6), s.T, L, s.T0, s.DELTAT);
    // Column 7 may carry a negative sign; only its size is the number of steps.
    l.NSTEP = ml::ival(std::fabs(col(7)));
    wb.BETA = col(8) * kDegree;
    s.CBETA = std::cos(wb.BETA);
    s.SBETA = std::sin(wb.BETA);
    wb.WKFACT = col(10);
    wb.CURFAC = col(11);
    // The switch for CVEL84 is 0 for theory 1 with IWFLG 3, and for other theories when column 12
    // rounds to 0. Theory 1 with IWFLG 2 therefore gives -1, whatever column 12 holds.
    s.ICSTR = (l.IWTHE == 1 && l.IWFLG == 3) || (l.IWTHE != 1 && nint_sat(col(12)) == 0) ? 0 : -1;
    if (lev >= 8) {
      ListingWrite(1, "(A)", "    INTERNAL PARAMETERS KPRI84:");
      ListingWrite(2,
                   "('    ISEA=',I4,' IW=',I3,' IWTHE=',I2,' IWFLG=',I2,' H=',G10.4,' T=',G10.4,/,'    T0=',G10.4,"
                   "' DELTAT=',G10.4,' NSTEP=',I4,' CBETA=',G10.4,' SBETA=',G10.4)",
                   k, l.IW, l.IWTHE, l.IWFLG, s.H, s.T, s.T0, s.DELTAT, l.NSTEP, s.CBETA, s.SBETA);
    }

    const bool current = l.ICTAB > 0;
    for (int j = 1; j <= l.NSTEP && status >= 0; ++j) {
      l.ISTEP = j;
      s.TIME = static_cast<float>(j - 1) * s.DELTAT + s.T0;
      // Used for the headings only. With T0 = 0, DELTAT = 1 and T = 10, step 4 is at time 3 and
      // phase 108 degrees. The sign of the time is kept, so time -2 shows as -72.
      const float phase = std::fmod(s.TIME / s.T * 360.0f, 360.0f);
      // With current a point takes three lines (wave, CURRENT, TOTAL), otherwise one; ten points
      // with current make 38 lines with the 8 for the heading.
      LineCount(-((current ? 3 * npts : npts) + 8));

      if (w > 0) {
        if (j == 1) ListingWrite(3, kProfileHead, k, w, wind.formula(), wind.approach());
        ListingWrite(2, "(/,' SEA-STATE NO',I4,'   STEP NO',I4,'   PHASE',F8.2,'    WIND')", k, j, phase);
        bool first = true;
        for (int i = 1; i <= npts && status >= 0; ++i) {
          const float* p = point(i);
          float zw = 0.0f;
          WSUR84(p, zw, status);
          // A point gets wind only if it is neither under the wave surface nor below still water.
          // At depth 100, z = 102 is skipped under a crest at 103, and z = 98 is skipped even over
          // a trough at 97.
          if (status < 0 || p[2] < zw || p[2] < DEPTH) continue;
          // The table head waits for the first point that qualifies, so a step with no point in
          // the wind prints no empty table.
          if (first) ListingWrite(5, kWindTableHead);
          first = false;
          float VW[3] = {};
          wind.at(p[0], p[1], p[2] - DEPTH, VW, status);
          if (status >= 0) ListingWrite(1, kWindLine, i, p[2] - DEPTH, VW[0], VW[1]);
        }
        if (status < 0) break;
      }

      ListingWrite(7,
                   "(/,' SEA-STATE NO',I4,'   STEP NO',I4,'   PHASE',F8.2,/,/,' POINT    COORDINATES              "
                   "           SURFACE    ',' VELOCITIES                         ',' ACCELERATIONS                   "
                   "   ',/,' NUMBER   XP          YP          ZP          ELEVATION  ',' VX          VY          VZ  "
                   "       ',' AX          AY          AZ         ',/,' -------  ----------  ----------  ----------  "
                   "---------- ',' ----------  ----------  ---------- ',' ----------  ----------  ---------- ',/)",
                   k, j, phase);
      for (int i = 1; i <= npts && status >= 0; ++i) {
        // A copy is used because a dry point is moved down to the surface below, and the KPRT
        // table must stay unchanged for the following steps.
        float P[3] = {point(i)[0], point(i)[1], point(i)[2]};
        float zw = 0.0f;
        WSUR84(P, zw, status);
        if (status < 0) break;
        const bool dry = P[2] > zw;
        // The move has to precede WKIN84, which then gives the kinematics at the surface for a dry
        // point.
        if (dry) P[2] = zw;
        WKIN84(P, status);
        if (status < 0) break;
        const MemberGeometryBlock& g = gMemberGeometryBlock;
        float VC[3] = {}, total[3] = {};
        if (current) {
          // The surface is passed relative to still water, so a zw of 103 at depth 100 goes in as
          // 3. WKIN84 must have run before the sum below, which reads its velocities from WVEL.
          CVEL84(zw - DEPTH, P, l.ICTAB, s.ICSTR, VC, status);
          if (status < 0) break;
          for (int c = 0; c < 3; ++c) total[c] = g.WVEL(c + 1) + VC[c];
        }
        if (dry) {
          // The word SURFACE with its blanks is 12 characters wide and replaces the z value, so
          // the columns after it stay in line.
          ListingWrite(1, "(3X,I3,1X,1P,2E12.3,'    SURFACE ',7E12.3)", i, P[0], P[1], zw, g.WVEL(1), g.WVEL(2),
                       g.WVEL(3), g.WACC(1), g.WACC(2), g.WACC(3));
        } else {
          ListingWrite(1, "(3X,I3,1X,1P,3E12.3,7E12.3)", i, P[0], P[1], P[2], zw, g.WVEL(1), g.WVEL(2), g.WVEL(3),
                       g.WACC(1), g.WACC(2), g.WACC(3));
        }
        if (current) {
          // The three skipped fields are the coordinates and the label fills the elevation column,
          // which puts the three values under the wave velocities.
          ListingWrite(1, "(3X,3X,1X,1P,3(12X),'    CURRENT ',3E12.3)", rio::arr(VC, 3));
          ListingWrite(1, "(3X,3X,1X,1P,3(12X),'    TOTAL   ',3E12.3)", rio::arr(total, 3));
        }
      }
    }
  }
  leave();
}
