// Drag and inertia coefficients of a load point: the walk over the
// coefficient sources in the order of the priority list (concept data, API
// model, coefficients by elevation, functions of diameter or of Reynolds and
// Keulegan-Carpenter numbers, SPEC and CDIR cards), the defaults, the
// MacCamy-Fuchs inertia and the conductor shielding.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "input/card_tables.h"
#include "input/hydro_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "memberloads/point_coefficients.h"
#include "platform/record_io.h"
#include "waves/point_kinematics.h"
#include "waves/wave_services.h"
#include "waves/wave_setup.h"

// Finds the drag and inertia coefficients of a load point. CHYD84 clears them and walks the
// sources from lowest to highest priority; a later source overwrites an earlier one. The table
// readers write straight into the current member state, and HKAR84 first needs the peak velocity
// that VMAX84 finds by borrowing the wave state and putting it back. Fallback values,
// MacCamy-Fuchs inertia and conductor shielding follow in that order, because shielding scales the
// final values. The source and numbers last used are kept in gCoefficientSource.
constinit CoefficientSource gCoefficientSource;
// Starts at 1, meaning no warning is due yet; CHYD84 turns it to -1 when it has filled in a
// default for a normal direction.
int gDefaultCoefficientFlag = 1;

namespace {

CurrentMemberState& S() { return gCurrentMemberState; }

void set_cd(float a, float b, float c) {
  S().CD(1) = a;
  S().CD(2) = b;
  S().CD(3) = c;
}
void set_cm(float a, float b, float c) {
  S().CM(1) = a;
  S().CM(2) = b;
  S().CM(3) = c;
}

// The six sources in order of increasing priority: the default order, each
// CPRI card moving its source to the end.
std::array<int, 6> priority_list() {
  std::array<int, 6> list = {1, 2, 3, 4, 5, 6};
  const CoefficientTables& t = gCoefficientTables;
  // The clamp keeps the loop inside the six card slots.
  const int n = std::clamp(gCardCountBlock.nCPRI, 0, 6);
  for (int c = 0; c < n; ++c)
    for (int k = 0; k < 6; ++k)
      if (text_eq(rtrim(t.CPRI[c].view()), rtrim(t.knownSources[k].view()))) {
        auto it = std::find(list.begin(), list.end(), k + 1);
        // Moves the named source to the end and keeps the order of the others. Cards for sources 2
        // and 4 give 1, 3, 5, 6, 2, 4, so the last card has the highest priority. A card that
        // matches no known source changes nothing.
        std::rotate(it, it + 1, list.end());
      }
  return list;
}

// CHYD84 fills in defaults when this is false and the API model is off; with a table present, a
// coefficient it leaves at zero stays zero.
bool any_table() {
  const CoefficientTables& t = gCoefficientTables;
  return t.nCOEF > 0 || t.nCDIA > 0 || t.nCDFN > 0 || t.drag.count > 0 || t.inertia.count > 0;
}

// Value of column `col` at x over the ascending breakpoints D(1..n) (column 1).
template <class Table>
float by_diameter(const Table& tab, int n, int col, float x) {
  if (n < 1) return 0.0f;
  // Beyond either end the end value is held, with no extrapolation.
  if (x < tab(1, 1)) return tab(1, col);
  if (x > tab(n, 1)) return tab(n, col);
  int t = 1, o = n;
  for (int i = 1; i <= n; ++i)
    if (x >= tab(i, 1)) t = i;
  for (int i = n; i >= 1; --i)
    if (x <= tab(i, 1)) o = i;
  // Both searches meet on the same row when x falls on a breakpoint, and interpolating there would
  // divide zero by zero. Otherwise t lies below x and o above: 0.7 at 0.5 and 1.1 at 1.0 give 0.78
  // at x = 0.6.
  if (t == o) return tab(t, col);
  return tab(t, col) + (x - tab(t, 1)) * (tab(o, col) - tab(t, col)) / std::fabs(tab(o, 1) - tab(t, 1));
}

void model_entry(std::string_view name, const float* XYZS, float DDRG, float DINR) {
  const int lev = ml::trace();
  if (lev >= 8) [[unlikely]] ml::entering(name);
  if (lev >= 9) [[unlikely]] {
    ListingWrite(1, "(A)", "    WITH INPUT PARAMETERS:");
    ListingWrite(1, "(A,1P,3E10.2,A,E10.2,A,E10.2)", "    XYZS: ", rio::arr(XYZS, 3), " DDRG=", DDRG, " DINR=", DINR);
  }
}

void model_exit(std::string_view name, bool all) {
  const int lev = ml::trace();
  if (lev >= 8) [[unlikely]] ml::leaving(name);
  if (lev >= 10) [[unlikely]] {
    ListingWrite(1, "(A)", "    WITH OUTPUT PARAMETERS:");
    const CurrentMemberState& s = S();
    if (all)
      ListingWrite(1, "(A,3F7.3,A,3F7.3)", "    CD: ", rio::arr(s.CD.data(), 3), " CM: ", rio::arr(s.CM.data(), 3));
    else
      ListingWrite(1, "(A,2F7.3,A,2F7.3)", "    CD(1,3): ", s.CD(1), s.CD(3), " CM(1,3): ", s.CM(1), s.CM(3));
  }
}

}  // namespace

// Fills components 1 and 3 from the diameter and leaves component 2 as it was. Drag is looked up
// by the drag diameter and inertia by the inertia diameter, which differ when growth counts for
// one and not the other.
void HDIA84(const float* XYZS, float DDRG, float DINR, int& IERR) {
  model_entry("HDIA84", XYZS, DDRG, DINR);
  if (IERR < 0) ml::error_return("HDIA84", IERR);
  const CoefficientTables& t = gCoefficientTables;
  // A card holds two table rows, so the last row may be an unused half with diameter 0; the next
  // line drops it, because by_diameter needs ascending breakpoints.
  int n = 2 * std::clamp(t.nCDIA, 0, 6);
  if (n > 0 && t.CDIA(n, 1) == 0.0f) n -= 1;
  const float cdn = by_diameter(t.CDIA, n, 2, DDRG);
  const float cmn = by_diameter(t.CDIA, n, 3, DINR);
  S().CD(1) = S().CD(3) = cdn;
  S().CM(1) = S().CM(3) = cmn;
  model_exit("HDIA84", false);
}

void HDIAF84(const float* XYZS, float DDRG, float DINR, int& IERR) {
  model_entry("HDIAF84", XYZS, DDRG, DINR);
  if (IERR < 0) ml::error_return("HDIAF84", IERR);
  const CoefficientTables& t = gCoefficientTables;
  const int n = std::clamp(t.nCDFN, 0, 12);
  const bool fouled = S().HROUGH > 0.0f || S().HMGRW > 0.0f;
  // Columns 2 to 5 hold the set for a rough or overgrown member and columns 6 to 9 the set for a
  // clean one, in the order normal drag, component 2 drag, normal inertia, component 2 inertia.
  const int c0 = fouled ? 2 : 6;
  S().CD(1) = S().CD(3) = by_diameter(t.CDFN, n, c0, DDRG);
  S().CD(2) = by_diameter(t.CDFN, n, c0 + 1, DDRG);
  S().CM(1) = S().CM(3) = by_diameter(t.CDFN, n, c0 + 2, DINR);
  S().CM(2) = by_diameter(t.CDFN, n, c0 + 3, DINR);
  model_exit("HDIAF84", false);
}

// Takes the coefficients of the first elevation row that holds z, without interpolating. If no row
// fits, it returns IERR = -1 and leaves the coefficients alone.
void HDPT84(const float* XYZS, float DDRG, float DINR, int& IERR) {
  model_entry("HDPT84", XYZS, DDRG, DINR);
  const CoefficientTables& t = gCoefficientTables;
  const int n = std::clamp(t.nCOEF, 0, 10);
  const float z = XYZS[2];
  int row = 0;
  if (n >= 1) {
    // Widens the lowest and highest limits by a hundred-thousandth of the full range, so a point
    // on the boundary is not lost to rounding; a range of 100 gives 0.001.
    const float tol = (t.COEF(n, 2) - t.COEF(1, 1)) * 1.0e-5f;
    // The search stops at the first match, so an elevation shared by two rows belongs to the
    // earlier row.
    for (int k = 1; k <= n && row == 0; ++k) {
      const float upper = k == n ? z - tol : z;
      const bool match = k == 1 ? t.COEF(1, 1) <= z + tol && t.COEF(1, 2) >= upper
                                : z >= t.COEF(k, 1) && t.COEF(k, 2) >= upper;
      if (match) row = k;
    }
  }
  if (row == 0) {
    IERR = -1;
    ml::error_return("HDPT84", IERR);
    ListingWrite(1, "(A,A,G12.4)", "     NO HYDRODYAMIC COEEFICIENTS DEFINED AT THIS", " ELEVATION,  Z = ", z);
    ListingWrite(1, "(A,A)", "     THE HYDRODYNAMIC COEFFICIENTS MUST BE DEFINED IN", " THE RANGE:");
    ListingWrite(1, "(A)", "     *  FROM (OR BELOW) THE MUDPLANE LEVEL ");
    ListingWrite(1, "(A)", "     *  TO (OR ABOVE) THE HIGHEST WAVE CREST ELEVATION");
  } else {
    set_cd(t.COEF(row, 3), t.COEF(row, 4), t.COEF(row, 3));
    set_cm(t.COEF(row, 5), 0.0f, t.COEF(row, 5));
  }
  model_exit("HDPT84", true);
}

// Interpolates along X on the curves either side of the roughness R, then between those two
// results. Values outside the table are held at the nearest end. An empty table gives 0.
void HTAB84(const CoefficientFunctionTable& TABLE, float X, float R, float& C) {
  const int nc = std::clamp(TABLE.nTables(), 0, CoefficientFunctionTable::kRoughness);
  if (nc < 1) {
    C = 0.0f;
    return;
  }
  auto on_curve = [&](int e) {
    const int n = std::clamp(TABLE.nPoints(e), 0, CoefficientFunctionTable::kPoints);
    if (n < 1) return 0.0f;
    // Points must ascend in X, since the two ends are tested first and the searches below assume
    // that X lies between them.
    if (X <= TABLE.argument(1, e)) return TABLE.coefficient(1, e);
    if (X >= TABLE.argument(n, e)) return TABLE.coefficient(n, e);
    int l = 1, m = n;
    for (int k = 1; k <= n; ++k)
      if (TABLE.argument(k, e) <= X) l = k;
    for (int k = n; k >= 1; --k)
      if (TABLE.argument(k, e) >= X) m = k;
    if (l == m) return TABLE.coefficient(l, e);
    const float x0 = TABLE.argument(l, e), x1 = TABLE.argument(m, e);
    return TABLE.coefficient(l, e) + (X - x0) * (TABLE.coefficient(m, e) - TABLE.coefficient(l, e)) / (x1 - x0);
  };
  if (R <= TABLE.roughness(1)) {
    C = on_curve(1);
    return;
  }
  if (R >= TABLE.roughness(nc)) {
    C = on_curve(nc);
    return;
  }
  int a = 1, b = nc;
  for (int e = 1; e <= nc; ++e)
    if (TABLE.roughness(e) <= R) a = e;
  for (int e = nc; e >= 1; --e)
    if (TABLE.roughness(e) >= R) b = e;
  const float ra = TABLE.roughness(a), rb = TABLE.roughness(b);
  // Curves with practically the same roughness would make the division below blow up, so the first
  // one is used.
  if (std::fabs(rb - ra) < 1.0e-6f) {
    C = on_curve(a);
    return;
  }
  const float ca = on_curve(a), cb = on_curve(b);
  // Roughness 0 and 0.01 with curve values of 0.65 and 1.05 give 0.85 at R = 0.005.
  C = ca + (R - ra) * (cb - ca) / (rb - ra);
}

// Finds the largest velocity normal to the member at a point over the wave cycle. Instead of
// stepping through time it solves for the two phases where the wave's normal velocity peaks or
// dips, evaluates the kinematics there with the current added, and keeps the larger.
void VMAX84(const float* XYZS, float& VNMAX, int& IERR) {
  const int lev = ml::trace();
  if (lev >= 9) [[unlikely]] ml::entering("VMAX84");
  if (lev >= 10) [[unlikely]] ListingWrite(1, "(A,1P,3E12.4)", "    XYZS: ", rio::arr(XYZS, 3));
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = gMemberGeometryBlock;
  MemberLoopControl& l = gMemberLoopControl;
  auto finish = [&]() {
    if (lev >= 11) [[unlikely]] ListingWrite(1, "(A,I5,A,1P,E12.4)", "     IERR = ", IERR, " VNMAX=", VNMAX);
    if (lev >= 9) [[unlikely]] ml::leaving("VMAX84");
  };
  // With no wave to search, the current's normal components are the answer and no state needs
  // saving.
  if (l.IWTHE == 9 && gRunControlBlock.LOADFS != 2) {
    VNMAX = std::sqrt(g.CVEL(1) * g.CVEL(1) + g.CVEL(3) * g.CVEL(3));
    return finish();
  }
  const Array1<float, 3> wvel = g.WVEL, wacc = g.WACC;
  const float time = s.TIME;
  const int iwthe = l.IWTHE, iw = l.IW;
  const bool exchange = iwthe != 1 && iw >= 1 && iw <= 3000;
  // Puts the equivalent Airy wave into the wave table for the calls below, because the phase
  // formula holds for a linear wave. The same swap at the end restores the table, so no return may
  // be added in between.
  if (exchange)
    for (int c = 1; c <= 5; ++c) std::swap(gWaveTable.WACO(iw, c), gAiryEquivalentTable.AIRYCO(iw, c));
  l.IWTHE = 1;
  const float omega = iw >= 1 && iw <= 3000 ? gWaveTable.WACO(iw, 2) : 0.0f;
  const float k = iw >= 1 && iw <= 3000 ? gWaveTable.WACO(iw, 3) : 0.0f;
  float p[3] = {XYZS[0], XYZS[1], XYZS[2]};
  // M divides by tanh(k * z), which vanishes at the bed, so a point there is lifted by a hundredth
  // of the part's vertical extent.
  if (std::fabs(p[2]) < 0.001f) p[2] = std::fabs(g.XP2(3) - g.XP1(3)) / 100.0f;
  const float R11 = s.ROTM(1, 1), R12 = s.ROTM(1, 2), R13 = s.ROTM(1, 3);
  const float R31 = s.ROTM(3, 1), R32 = s.ROTM(3, 2), R33 = s.ROTM(3, 3);
  const float cb = s.CBETA, sb = s.SBETA;
  const float C = R11 * R13 + R31 * R33, D2 = R12 * R13 + R32 * R33, E = R11 * R12 + R31 * R32;
  // A couples the horizontal and vertical orbital motion in the member's normal plane. Where it is
  // negligible, the division by 2A is avoided and both phases stay at 0.
  const float A = -(C * cb + D2 * sb);
  float phase[2] = {0.0f, 0.0f};
  if (std::fabs(A) >= 0.001f) {
    const float F = std::tanh(k * p[2]);
    const float M = (((R11 * R11 + R31 * R31) * cb + E * sb) * cb + (R12 * R12 + R32 * R32) * sb * sb) / F -
                    (R13 * R13 + R33 * R33) * F;
    const float J = std::sqrt(4.0f * A * A + M * M);
    // The two tangents are the roots of A * t * t + M * t - A = 0. Their product is -1, so the
    // phases lie 90 degrees apart, one at a maximum and one at a minimum. A = 1 and M = 0 give J =
    // 2 and phases of plus and minus 45 degrees.
    phase[0] = std::atan((J - M) / (2.0f * A));
    phase[1] = std::atan(-(M + J) / (2.0f * A));
  }
  if (lev >= 12) [[unlikely]] ListingWrite(1, "(A,I5,A,1P,E12.4,A,E12.4)", "    IW=", iw, " OMG=", omega, " VK=", k);
  float vn[2] = {0.0f, 0.0f};
  for (int i = 0; i < 2 && IERR >= 0; ++i) {
    // Turns the phase into the time at which the wave has that phase at this point, allowing for
    // its travel along the heading.
    s.TIME = (k * (p[0] * cb + p[1] * sb) + phase[i]) / omega;
    int ierr = 0;
    WKIN84(p, ierr);
    if (ierr < 0) {
      IERR = -1;
      ml::error_return("VMAX84", IERR);
      // Leaves the loop rather than the function, so that the borrowed state below is still put
      // back.
      break;
    }
    vn[i] = std::hypot(g.WVEL(1) + g.CVEL(1), g.WVEL(3) + g.CVEL(3));
    if (lev >= 12)
      ListingWrite(1, "(A,I2,1P,A,E12.4,A,E12.4,A,2E12.4,A,2E12.4,A,E12.4)", "    I=", i + 1, " THETEX=", phase[i],
                   " TIME=", s.TIME, " WVEL(1,3): ", g.WVEL(1), g.WVEL(3), " CVEL(1,3): ", g.CVEL(1), g.CVEL(3),
                   " VN=", vn[i]);
  }
  VNMAX = std::max(vn[0], vn[1]);
  // The velocities, time, wave theory and wave table must return to the caller's values, because
  // the load at the real time step is computed from them.
  g.WVEL = wvel;
  g.WACC = wacc;
  s.TIME = time;
  l.IWTHE = iwthe;
  if (exchange)
    for (int c = 1; c <= 5; ++c) std::swap(gWaveTable.WACO(iw, c), gAiryEquivalentTable.AIRYCO(iw, c));
  finish();
}

// Looks up drag and then inertia by Reynolds or Keulegan-Carpenter number and relative roughness,
// using the peak velocity from VMAX84. Component 2 is not touched.
void HKAR84(const float* XYZS, float DDRG, float DINR, int& IERR) {
  const int lev = ml::trace();
  if (lev >= 8) [[unlikely]] ml::entering("HKAR84");
  if (lev >= 10) [[unlikely]] {
    ListingWrite(1, "(A)", "    WITH INPUT PARAMETERS:");
    ListingWrite(1, "(A,1P,3E10.2,A,E10.2,A,E10.2)", "    XYZS: ", rio::arr(XYZS, 3), " DDRG=", DDRG, " DINR=", DINR);
  }
  float vn = 0.0f;
  int ierr = 0;
  VMAX84(XYZS, vn, ierr);
  if (ierr < 0) {
    IERR = -1;
    ml::error_return("HKAR84", IERR);
    if (lev >= 8) [[unlikely]] ml::leaving("HKAR84");
    return;
  }
  const CoefficientTables& t = gCoefficientTables;
  const EnvironmentConstants& env = gEnvironmentConstants;
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = gMemberGeometryBlock;
  CoefficientSource& src = gCoefficientSource;
  for (int pass = 1; pass <= 2; ++pass) {
    const CoefficientFunctionTable& table = pass == 1 ? t.drag : t.inertia;
    const float D = pass == 1 ? DDRG : DINR;
    const int kind = table.kind;
    const float rough = s.HROUGH > 0.0f ? s.HROUGH / D : 0.0f;
    float rn = 0.0f, kc = 0.0f, x = 0.0f, coef = 0.0f;
    // In nearly still water both numbers are meaningless, so the coefficient stays 0.
    if (vn > 0.001f) {
      rn = vn * D / env.waterViscosity;
      // A table of kind 2 is read by KC, so a missing viscosity does not stop the lookup; the
      // Reynolds number is then recorded as 0 instead of the result of a division by zero.
      if (kind == 2 && env.unitsFlag == 1.0f && env.waterViscosity <= 0.0f) rn = 0.0f;
      // A velocity of 2, a period of 10 and a diameter of 1 give KC = 20.
      kc = vn * s.T / D;
      x = kind == 2 ? kc : rn;
      HTAB84(table, x, rough, coef);
    }
    if (pass == 1) {
      s.CD(1) = s.CD(3) = coef;
      // These add up from point to point and are not cleared here, whereas src keeps just the
      // latest point.
      g.ROUGHNUM += rough;
      g.RNCD += rn;
      g.KCCD += kc;
      src.roughness = rough;
      src.reynoldsDrag = rn;
      src.kcDrag = kc;
    } else {
      s.CM(1) = s.CM(3) = coef;
      g.RNCM += rn;
      g.KCCM += kc;
      src.reynoldsInertia = rn;
      src.kcInertia = kc;
    }
    // The second pass overwrites the first, so the kind of the inertia table remains.
    g.CTID = static_cast<float>(kind);
    if (lev >= 11)
      ListingWrite(1, "(A,I1,A,G10.4,A,G10.4,A,G10.4,A,G10.4)", pass == 1 ? "    ICD=" : "    ICM=", kind, " VN=", vn,
                   " RNKCNO=", x, " RGHNO=", rough, pass == 1 ? " CDN=" : " CMN=", coef);
  }
  if (lev >= 8) [[unlikely]] ml::leaving("HKAR84");
  if (lev >= 10) [[unlikely]] {
    ListingWrite(1, "(A)", "    WITH OUTPUT PARAMETERS:");
    ListingWrite(1, "(A,2F7.3,A,2F7.3)", "    CD(1,3): ", s.CD(1), s.CD(3), " CM(1,3): ", s.CM(1), s.CM(3));
  }
}

// Reduces the coefficients of a conductor standing in a group. It finds a factor for each of the
// two spacing directions and blends them by the angle BETA. On failure CD and CM are left
// unscaled.
void CSHF84(int ICOND, const float* XYZS, int& IERR) {
  CurrentMemberState& s = S();
  const float D = s.DIA + 2.0f * s.HMGRW;
  float um0 = 0.0f;
  int ierr = 0;
  WUM084(XYZS, um0, ierr);
  if (ierr < 0) {
    IERR = -1;
    return;
  }
  if (ICOND < 1 || ICOND > kMemberRangeRows) {
    IERR = -1;
    return;
  }
  const float spacing[2] = {gMemberRangeTables.XCOND(ICOND, 9), gMemberRangeTables.XCOND(ICOND, 10)};
  float f[2];
  for (int i = 0; i < 2; ++i) {
    const float S = spacing[i];
    // The spacing is a divisor below, so a missing one is reported as an error.
    if (S < 1.0e-5f) {
      IERR = -1;
      return;
    }
    // X compares the water's orbital amplitude with the spacing. Below 0.5, or with the spacing
    // above four diameters, there is no shielding; from 2.5 on the factor is Q, with a straight
    // line in between. S = 2, D = 1 and X = 1.5 give Q = 0.5 and a factor of 0.75.
    const float X = um0 * s.T / (6.2831855f * S), Q = S / (4.0f * D);
    if (X < 0.5f || S / D > 4.0f)
      f[i] = 1.0f;
    else if (X >= 2.5f)
      f[i] = Q;
    else
      f[i] = 1.0f + 0.5f * (X - 0.5f) * (Q - 1.0f);
  }
  const float c = std::cos(gMemberLoadWorkBlock.BETA);
  // The blend follows an ellipse with half-axes f[0] and f[1]: a cosine of 0 gives f[1], and a
  // cosine of 1 or -1 gives f[0] directly.
  const float F = std::fabs(c) == 1.0f ? f[0]
                                       : std::sqrt(f[1] * f[1] / (1.0f - c * c * (f[0] * f[0] - f[1] * f[1]) / (f[0] * f[0])));
  for (int k = 1; k <= 3; ++k) {
    s.CD(k) *= F;
    s.CM(k) *= F;
  }
}

// Sets CD and CM of the member state for one load point and returns the diameters to use with
// them. CDSET and CMSET tell whether components 1 and 3 were both given by the concept data, SPEC,
// wave-direction or CDIR sources; the API model and the tables do not raise them.
void CHYD84(const float* XYZS, bool& CDSET, bool& CMSET, float& DINR, float& DDRG, int& IERR) {
  const int lev = ml::trace();
  CurrentMemberState& s = S();
  const MemberLoopControl& l = gMemberLoopControl;
  const RunControlBlock& run = gRunControlBlock;
  CoefficientSource& src = gCoefficientSource;
  if (lev >= 7) [[unlikely]] ml::entering("CHYD84");
  if (lev >= 8) [[unlikely]] {
    ListingWrite(1, "(A)", "    WITH INPUT PARAMETER:");
    ListingWrite(1, "(A,1P,3E10.2)", "    XYZS: ", rio::arr(XYZS, 3));
    ListingWrite(1, "(A)", "    AND COMMON INPUT PARAMETER:");
    ListingWrite(1, "(A,I4)", "    ISEG=", l.ISEG);
  }
  IERR = 0;
  // The coefficients live in the shared member state, so those of the previous point must go
  // before the sources are read.
  set_cd(0, 0, 0);
  set_cm(0, 0, 0);
  bool defined[6] = {};  // CD1, CD2, CD3, CM1, CM2, CM3
  src.name = "";
  src.code = 0;
  const float axialInertia = run.IMASS > 0 ? 2.0f : 0.0f;

  // A diameter on the SPEC card replaces the member's own and stays in the member state. It has to
  // come before the two diameters below are derived.
  if (s.ISPEC > 0 && s.ISPEC <= kMemberRangeRows && gMemberRangeTables.XSPEC(s.ISPEC, 6) > 0.0f)
    s.DIA = gMemberRangeTables.XSPEC(s.ISPEC, 6);
  DDRG = s.DIA + 2.0f * s.HMGRW;
  // Growth enlarges the inertia diameter just inside a growth zone, while the drag diameter takes
  // it regardless of the zone.
  DINR = gMemberLoopControl.IMGZON > 0 ? DDRG : s.DIA;

  auto fail = [&](int) {
    IERR = -1;
    ml::error_return("CHYD84", IERR);
  };
  auto named = [&](int code) {
    src.name = gCoefficientTables.knownSources[code - 1].view();
    src.code = code;
  };

  for (const int code : priority_list()) {
    switch (code) {
      case 1: {  // concept data of the model file
        const ConceptHydroData& c = gConceptHydroData;
        // codes 501..506: CD2, CD1, CD3, CM2, CM1, CM3
        const int target[6] = {1, 0, 2, 4, 3, 5};
        bool any = false;
        for (int k = 1; k <= 6; ++k) {
          if (c.given[k] != 1) continue;
          // Maps the data code to its place in defined: k = 4 gives 4, which is CM(2). Places 0 to
          // 2 are drag and 3 to 5 inertia.
          const int t = target[k - 1];
          (t < 3 ? s.CD(t + 1) : s.CM(t - 2)) = c.value[k];
          defined[t] = true;
          any = true;
        }
        if (any) named(1);
        break;
      }
      case 2: {  // API model
        if (run.apiGiven != 1) break;
        float di[2], dd[2];
        int ierr = 0;
        CAPI84(XYZS, di, dd, ierr);
        if (ierr < 0) [[unlikely]] return fail(ierr);
        // Damping and added-mass runs replace the wave-dependent result with fixed values, but the
        // model's diameters are still taken over below.
        if (run.IDAMP > 0) set_cd(0.7f, 0.0f, 0.7f);
        if (run.IMASS > 0) set_cm(2.0f, 2.0f, 2.0f);
        DINR = di[0];
        DDRG = dd[0];
        // defined stays untouched; the defaults further down are held back by apiGiven instead.
        named(2);
        break;
      }
      case 3: {  // coefficients by elevation
        if (gCoefficientTables.nCOEF <= 0) break;
        int ierr = 0;
        HDPT84(XYZS, DDRG, DINR, ierr);
        if (ierr < 0) [[unlikely]] return fail(ierr);
        named(3);
        break;
      }
      case 4: {  // coefficients as functions
        const CoefficientTables& t = gCoefficientTables;
        int ierr = 0;
        // The kinds of table exclude one another in this order, and the Reynolds or KC form needs
        // both a drag and an inertia table.
        if (t.nCDIA > 0) {
          HDIA84(XYZS, DDRG, DINR, ierr);
        } else if (t.nCDFN > 0) {
          HDIAF84(XYZS, DDRG, DINR, ierr);
        } else if (t.drag.count > 0 && t.inertia.count > 0) {
          HKAR84(XYZS, DDRG, DINR, ierr);
          if (ierr >= 0) {
            if (run.IDAMP > 0) set_cd(0.7f, 0.0f, 0.7f);
            if (run.IMASS > 0) set_cm(2.0f, 2.0f, 2.0f);
          }
        } else {
          break;
        }
        if (ierr < 0) [[unlikely]] return fail(ierr);
        named(4);
        break;
      }
      case 5: {  // SPEC card, optionally with wave-direction coefficients
        if (s.ISPEC < 1 || s.ISPEC > kMemberRangeRows) break;
        const auto specCard = [&](int c) { return gMemberRangeTables.XSPEC(s.ISPEC, c); };
        // Column 11 names a group of coefficients by wave direction; a value below 1 means the
        // card's own values apply.
        const int igwd = int_sat(specCard(11));
        bool useValues = true;
        if (igwd >= 1) {
          // In damping and added-mass runs no wave direction is looked up. Fixed values go in
          // first, and the card's own values may still overwrite them below.
          if (run.IDAMP > 0) {
            set_cd(0.7f, 0.0f, 0.7f);
            if (run.IMASS > 0) set_cm(2.0f, 2.0f, 2.0f);
          } else if (run.IMASS > 0) {
            set_cm(2.0f, 2.0f, 2.0f);
          } else if (const int row = WaveDirectionCoefficientRow(igwd); row > 0) {
            CgwdTables& g = gCgwdTables;
            set_cd(g.cdcm(row, 2), g.cdcm(row, 3), g.cdcm(row, 4));
            set_cm(g.cdcm(row, 5), g.cdcm(row, 6), g.cdcm(row, 7));
            std::fill(defined, defined + 6, true);
            src.name = "CDIR";
            src.code = 5;
            // A matching direction row fills the six coefficients, so the card's own values must
            // not overwrite them.
            useValues = false;
          }
        }
        if (!useValues) break;
        bool any = false;
        // A negative entry means not given, so zero is a real value and sets the coefficient.
        if (specCard(7) >= 0.0f) {
          s.CD(1) = s.CD(3) = specCard(7);
          defined[0] = defined[2] = any = true;
        }
        if (specCard(8) >= 0.0f) {
          s.CD(2) = specCard(8);
          defined[1] = any = true;
        }
        if (specCard(9) >= 0.0f) {
          s.CM(1) = s.CM(3) = specCard(9);
          defined[3] = defined[5] = any = true;
        }
        if (specCard(10) >= 0.0f) {
          s.CM(2) = specCard(10);
          defined[4] = any = true;
        }
        if (any) named(5);
        break;
      }
      case 6: {  // CDIR card
        if (s.ISDIR < 1 || s.ISDIR > kMemberRangeRows) break;
        bool any = false;
        for (int k = 1; k <= 6; ++k) {
          // Columns 6 to 11 hold the three drag and three inertia values; a negative one leaves
          // the result of an earlier source in place.
          const float v = gMemberRangeTables.XCDIR(s.ISDIR, 5 + k);
          if (v < 0.0f) continue;
          (k <= 3 ? s.CD(k) : s.CM(k - 3)) = v;
          defined[k - 1] = any = true;
        }
        if (any) named(6);
        break;
      }
      default: break;
    }
  }

  // An added-mass run needs some inertia, so with OPT[3] set a source that left CM(1) at zero is
  // replaced by 2.0.
  if (run.IMASS > 0 && gSpecialOptions.OPT[3] != 0 && s.CM(1) < 1.0e-6f) set_cm(2.0f, 2.0f, 2.0f);

  // Applies where neither a table nor the API model is in use, and fills just the coefficients
  // that no member source has given.
  if (!any_table() && run.apiGiven == 0) {
    const float defaults[6] = {0.7f, 0.0f, 0.7f, 2.0f, axialInertia, 2.0f};
    bool normalDefaulted = false;
    for (int k = 0; k < 6; ++k) {
      if (defined[k]) continue;
      (k < 3 ? s.CD(k + 1) : s.CM(k - 2)) = defaults[k];
      // Component 2 is left out, so a default there does not call for the warning.
      if (k != 1 && k != 4) normalDefaulted = true;
    }
    // Once the warning is out (flag 0) it stays out for the member's call.
    if (normalDefaulted && l.ISEG == l.NSEG && l.ISTEP == l.NSTEP && gDefaultCoefficientFlag > 0)
      gDefaultCoefficientFlag = -1;
  }

  // Replaces the normal inertia whatever source gave it, because diffraction depends on diameter
  // against wave length. The wave number comes from the length in column 1: a length of 100 gives
  // 0.0628.
  if (run.IMASS <= 0 && run.LOADFS == 1 && MacCamyFuchsSwitch != 0 && l.IW >= 1 && l.IW <= 3000) {
    const float k = 6.2831855f / gWaveTable.WACO(l.IW, 1);
    float cmf = 0.0f;
    int ierr = 0;
    MCFF84(1, &k, 1, &DINR, &cmf, 0, ierr);
    s.CM(1) = s.CM(3) = cmf;
  }

  CDSET = defined[0] && defined[2];
  CMSET = defined[3] && defined[5];

  if (s.ICOND > 0) {
    int ierr = 0;
    // Comes last because it multiplies the coefficients; a source or default written afterwards
    // would undo the shielding.
    CSHF84(s.ICOND, XYZS, ierr);
    if (ierr < 0) [[unlikely]] return fail(ierr);
  }

  if (lev >= 7) [[unlikely]] ml::leaving("CHYD84");
  if (lev >= 9) [[unlikely]] {
    ListingWrite(1, "(A)", "    WITH OUTPUT PARAMETER:");
    ListingWrite(1, "(A,I5)", "    IERR = ", IERR);
    ListingWrite(1, "(A)", "    AND COMMON OUTPUT PARAMETRS:");
    ListingWrite(1, "(A,1P,E10.2,0P,A,3F7.3,A,3F7.3)", "    DIA=", s.DIA, " CD: ", rio::arr(s.CD.data(), 3), " CM: ",
                 rio::arr(s.CM.data(), 3));
  }
}

bool ml::coefficients_by_growth_only() {
  // With no tables, API model or shielding, the result depends on the member, its growth and the
  // wave rather than on the point's position, so it can be reused along the member. Tracing of
  // CHYD84 starts at level 7 and would lose its lines if calls were skipped.
  return ml::trace() < 7 && !any_table() && gRunControlBlock.apiGiven == 0 && S().ICOND <= 0;
}

// Returns the coefficient row of a group for the current sea state, or 0 if the group or a fitting
// row is absent, upon which CHYD84 uses the SPEC card's own values.
int WaveDirectionCoefficientRow(int igwd) {
  CgwdTables& g = gCgwdTables;
  if (!g.allocated()) return 0;
  const int groups = std::min(gCardCountBlock.nCGWDGroups, g.groupRows);
  int index = 0;
  for (int r = 1; r <= groups; ++r)
    if (ml::ival(g.cgwd(r, 1)) == igwd) {
      index = r;
      break;
    }
  if (index == 0) return 0;
  // The group row gives the first and last card row; the last is capped at the table size.
  const int first = ml::ival(g.cgwd(index, 2)), last = std::min(ml::ival(g.cgwd(index, 3)), g.cardRows);
  if (first < 1 || last < first) return 0;
  const int isea = gMemberLoopControl.ISEA;
  // A row naming the sea state beats one naming just a heading, so the whole group is searched for
  // it first.
  for (int r = first; r <= last; ++r)
    if (int_sat(g.cdcm(r, 9)) == isea) return r;
  // The heading comes from the sea state table, and is 0 when ISEA lies outside it. It must equal
  // the row's heading exactly, and the row must not be tied to a sea state.
  const float heading = isea >= 1 && isea <= 60000 ? gSeaStateTable.SEAST(isea, 8) : 0.0f;
  for (int r = first; r <= last; ++r)
    if (g.cdcm(r, 8) == heading && g.cdcm(r, 9) <= 0.0f) return r;
  return 0;
}

// Computes the coefficients afresh and notes them in memo for reuse. Returning false tells the
// caller that nothing was reused.
bool ml::point_coefficients_through(PointCoefficients& memo, bool byGrowth, const float* point, float hmgrwIn,
                                    bool zone, bool& cdset, bool& cmset, float& dinr, float& ddrg, int& ierr) {
  // The keys are taken before the call because CHYD84 may replace DIA with the SPEC diameter, and
  // a later lookup starts from the value held before that. Comparing bit patterns makes a match
  // exact.
  const std::uint32_t dia = std::bit_cast<std::uint32_t>(gCurrentMemberState.DIA),
                      hmgrw = std::bit_cast<std::uint32_t>(hmgrwIn);
  CHYD84(point, cdset, cmset, dinr, ddrg, ierr);
  // A failed result, or one that depends on the point, must not be reused, so it marks the memo
  // invalid.
  memo.valid = byGrowth && ierr >= 0;
  if (memo.valid) memo.remember(dia, hmgrw, zone, dinr, ddrg, cdset, cmset);
  return false;
}
