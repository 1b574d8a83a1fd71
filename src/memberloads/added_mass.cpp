// Added mass and damping of a member: the hydrodynamic added mass, the mass
// of marine growth and of the water inside flooded members, and the linear
// damping, per unit length at the member's load points, summed over the
// structure and written as BEMASS1 and BEDRAG1 records.
#include <algorithm>
#include <cmath>
#include <vector>

#include "input/control_tables.h"
#include "input/hydro_tables.h"
#include "input/run_blocks.h"
#include "memberloads/load_pass_tables.h"
#include "results/interface_records.h"
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "model/model_services.h"
#include "platform/record_io.h"
#include "waves/wave_services.h"

// Places a member against the still water at DEPTH and turns its coefficients, growth and inside
// water into mass and damping. AMAS84 resets the member to its full length, sets IMDRY and picks a
// road: MMAS84 takes three evenly spaced points, MMAS84_NEWMGRW the segments of the growth table.
// On both roads CHYD84 runs first at a point, then point_values, which corrects the coefficients
// in gCurrentMemberState, adds to gStructureTotalsBlock and hands back the record values. The
// structure sums are only added to here, so they run on from member to member. SWLS84 works apart
// from this, splitting the segment table at the water surface.
constinit StructureTotalsBlock gStructureTotalsBlock;

namespace {

constexpr float kPi = 3.1415927f;

CurrentMemberState& S() { return gCurrentMemberState; }
MemberGeometryBlock& G() { return gMemberGeometryBlock; }
MemberLoopControl& L() { return gMemberLoopControl; }

using ml::user_member;
using ml::table_diameter;

// Options of one point. IMASS 1 and 2 give no axial mass, and 1 also leaves out inside water (see
// water_on); 3 counts all mass in every direction; 4 does so for growth and water but keeps the
// hydrodynamic part normal to the member.
struct Switches {
  int IMASS = 0;  // 0 none
  // Any value above 0 gives normal damping; 2 adds the axial term.
  int IDAMP = 0;
  bool growth = false, water = false, hydro = true;
};

// Mass (axial, normal, normal) and damping of one point with weight w into
// the structure sums.
void point_values(const Switches& sw, float D, float t, float F, float dsInert, float dsDrag, float w, float* mass,
                  float* damp) {
  CurrentMemberState& s = S();
  const float rho = gEnvironmentConstants.waterDensity;
  // Index 2 is the axial direction, 1 and 3 the normals. The normals are made equal because h[0]
  // and d[0] stand for both of them below: 0.7 and 0.9 both become 0.8. The change is made in the
  // shared state, so the callers' averages see it too.
  if (s.CM(1) != s.CM(3)) s.CM(1) = s.CM(3) = 0.5f * (s.CM(1) + s.CM(3));
  if (s.CD(1) != s.CD(3)) s.CD(1) = s.CD(3) = 0.5f * (s.CD(1) + s.CD(3));
  for (int i = 1; i <= 3; ++i) {
    // A coefficient below 1 would make the added mass (CM - 1) negative, so it is raised to 1; the
    // option overrides all three with 2.
    if (gSpecialOptions.OPT[1] != 0)
      s.CM(i) = 2.0f;
    else if (s.CM(i) < 1.0f)
      s.CM(i) = 1.0f;
  }
  const float AI = kPi / 4.0f * dsInert * dsInert;
  // Area of the growth ring, pi/4 ((D + 2t)^2 - D^2) = pi t (D + t). With D = 1 and t = 0.05 this
  // is about 0.165. A negative D gives no ring.
  const float Ag = sw.growth && D >= 0.0f ? kPi * t * (D + t) : 0.0f;
  const float Aw = sw.water ? gBuoyancyTotalsBlock.ABUONF - gBuoyancyTotalsBlock.ABUOFL : 0.0f;
  // Areas are expressed as water: F is the growth's excess over water density, so F = 0.3 makes
  // the ring count 1.3 times. Multiplying by rho later gives mass per length.
  const float M0 = (1.0f + F) * Ag + Aw;
  const float h[3] = {sw.hydro ? rho * (s.CM(1) - 1.0f) * AI : 0.0f, sw.hydro ? rho * (s.CM(2) - 1.0f) * AI : 0.0f,
                      sw.hydro ? rho * (s.CM(3) - 1.0f) * AI : 0.0f};
  const float m1 = rho * M0 + h[0];
  // Axial mass. IMASS 4 drops only the hydrodynamic part, 1 and 2 drop everything.
  float m2 = rho * M0 + (sw.IMASS == 4 ? 0.0f : h[1]);
  if (sw.IMASS == 1 || sw.IMASS == 2) m2 = 0.0f;
  const float d[3] = {s.CD(1) * rho * dsDrag / 2.0f, sw.IDAMP == 2 ? s.CD(2) * rho * dsDrag / 2.0f : 0.0f,
                      s.CD(3) * rho * dsDrag / 2.0f};
  StructureTotalsBlock& st = gStructureTotalsBlock;
  for (int j = 1; j <= 3; ++j) {
    const float r1 = s.ROTM(1, j), r2 = s.ROTM(2, j), r3 = s.ROTM(3, j);
    // Share of structure axis j that lies normal to the member; r2 is the axial share. For r =
    // (0.6, 0.8, 0), N is 0.36, so 36 percent of a normal-only mass acts along that axis, and none
    // at all where the axis runs along the member.
    const float N = r1 * r1 + r3 * r3;
    const bool allDirections = sw.IMASS == 3 || sw.IMASS == 4;
    if (sw.IMASS > 0) {
      // Only IMASS 3 weighs the three directions separately; otherwise the axial term is left out,
      // in step with the axial record value m2.
      const float hyd = sw.IMASS == 3 ? w * (h[0] * r1 * r1 + h[1] * r2 * r2 + h[2] * r3 * r3) : w * h[0] * N;
      const float mgr = w * rho * (1.0f + F) * Ag * (allDirections ? 1.0f : N);
      const float wat = w * rho * Aw * (allDirections ? 1.0f : N);
      st.AMHYD(j) += hyd;
      st.AMMGR(j) += mgr;
      st.AMWAT(j) += wat;
      st.AMTOT(j) += hyd + mgr + wat;
    }
    if (sw.IDAMP > 0)
      st.DMPTOT(j) += sw.IDAMP == 2 ? w * (d[0] * r1 * r1 + d[1] * r2 * r2 + d[2] * r3 * r3) : w * d[0] * N;
  }
  // The records want the axial value first, whereas CM, CD, h and d hold it in the middle.
  mass[0] = m2;
  mass[1] = mass[2] = m1;
  damp[0] = d[1];
  damp[1] = damp[2] = d[0];
}

// Governs the records only; structure sums and member averages are formed either way.
bool writes_records() { return gRunControlBlock.ILFSAV > 0 && gRunControlBlock.passFlags[0] > 0; }

// BEMASS1 or BEDRAG1 of n points at positions pos with values (3 per point).
int write_record(const char* name, const std::vector<float>& pos, const std::vector<float>& values) {
  // Layout: member number in r[1], point count in r[3], then n positions, then the values in
  // threes. For n = 3 the positions fill r[4] to r[6] and the values r[7] to r[15], 16 words
  // written in all.
  const int n = static_cast<int>(pos.size());
  std::vector<float> r(static_cast<size_t>(4 + 4 * n + 4), 0.0f);
  r[1] = static_cast<float>(S().IBELM);
  r[3] = static_cast<float>(n);
  for (int i = 0; i < n; ++i) r[static_cast<size_t>(4 + i)] = pos[static_cast<size_t>(i)];
  for (int i = 0; i < 3 * n; ++i) r[static_cast<size_t>(4 + n + i)] = values[static_cast<size_t>(i)];
  int lines = 0, iostat = 0;
  WRTREC(gRunControlBlock.interfaceUnit, gRunControlBlock.loadFileFormatted ? 1 : 0, name, r.data(), 4 + 4 * n, nullptr,
         0, 0, lines, iostat);
  if (iostat != 0) {
    ListingWrite(2, "(A,/,I10)", " *** ERROR WRITING TO LOADS INTERFACE FILE :", iostat);
    return -2;
  }
  return 0;
}

// The added-mass listing line of the member (with the heading once per type).
void listing_line(bool inside) {
  CurrentMemberState& s = S();
  const RunControlBlock& run = gRunControlBlock;
  // Nothing is listed when only normal damping is asked for, as the line reports added-mass data.
  if (run.passFlags[1] <= 0 || (run.IMASS == 0 && run.IDAMP == 1)) return;
  if (s.IAMWRN == 0) {
    s.IAMWRN = 1;
    ListingWrite(4, "(/,A,/,A,A,/,A,A)", " ADDED MASS CALCULATIONS:", "        MEMBER        INTERNAL WATER     DIAMETER",
                 "       CM", "        ------        --------------     --------", "       -----");
  }
  ListingWrite(1, "(8X,I6,8X,A14,5X,F8.3,F9.3)", user_member(), inside ? "INCLUDING     " : "WITHOUT       ", G().DIAI,
               G().CM1);
}

// Inside water matters to mass alone, so a damping-only run skips it, and IMASS 1 excludes it even
// for a flooded member.
bool water_on(float D) {
  const RunControlBlock& run = gRunControlBlock;
  return S().IFLOO != 0 && D >= 0.0f && run.IMASS != 1 && !(run.IMASS == 0 && run.IDAMP > 0);
}

}  // namespace

// Handles the exposed length XP1 to XP2 with points at both ends and the middle. Growth is looked
// up at each point's elevation, and the point's values go through point_values. On a failed lookup
// the loop stops with IERR -1, and neither averages nor records are produced.
void MMAS84(int& IERR) {
  IERR = 0;
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  MemberLoopControl& l = L();
  const RunControlBlock& run = gRunControlBlock;
  const int lev = ml::trace();
  if (lev >= 6) ml::entering("MMAS84");
  if (lev >= 7) {
    ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
    ListingWrite(1, "(A,1P,3E12.4,A,3E12.4,A,E12.4,A,E12.4,A,E12.4,A,E12.4)", "    XP1: ", rio::arr(g.XP1.data(), 3),
                 "  XP2: ", rio::arr(g.XP2.data(), 3), "     XLENG=", s.XLENG, "  DIA=", s.DIA, "  RO=",
                 gEnvironmentConstants.waterDensity, "  G=", gEnvironmentConstants.gravity);
  }
  const float D = table_diameter();
  Switches sw;
  sw.IMASS = run.IMASS;
  sw.IDAMP = run.IDAMP;
  sw.growth = D >= 0.0f;
  sw.water = water_on(D);
  l.NSEG = 2;
  const float h = s.XLENG / 2.0f;
  // Positions are fractions of the length including the cut-off ends DIST1 and DIST2. With DIST1 =
  // 0, DIST2 = 10 and XLENG = 30 the points lie at 0, 0.375 and 0.75.
  const float full = s.XLENG + s.DIST1 + s.DIST2;
  if (lev >= 9) ListingWrite(1, "(A,I4,A,1P,E12.4)", "    MMAS84: NSEG=", l.NSEG, "  SLENG=", h);
  float sums[8] = {};
  std::vector<float> pos, mass, damp;
  const MarineGrowthTable& mg = gMarineGrowthTable;
  for (int k = 1; k <= 3; ++k) {
    l.ISEG = k;
    const float f = 0.5f * (k - 1);
    float p[3];
    for (int i = 0; i < 3; ++i) p[i] = g.XP1(i + 1) + f * (g.XP2(i + 1) - g.XP1(i + 1));
    int inflg = 0, ierr = 0;
    float t = 0.0f, rough = 0.0f, F = 0.0f;
    GETMGR(mg.count, 100, l.IMEMGR, ml::listing(), p[2], 0.0f, mg.rows.data(), inflg, t, rough, F, ierr);
    if (ierr < 0) {
      IERR = -1;
      break;
    }
    l.IMGZON = inflg;
    s.HMGRW = t;
    s.HROUGH = rough;
    bool cdset = false, cmset = false;
    float dinr = 0.0f, ddrg = 0.0f;
    CHYD84(p, cdset, cmset, dinr, ddrg, ierr);
    if (ierr < 0) {
      IERR = -1;
      break;
    }
    if (lev >= 9) {
      ListingWrite(1, "(A,I4,A,1P,3E12.4)", "    MMAS84: ISEG=", k, "  XYZS: ", rio::arr(p, 3));
      ListingWrite(1, "(A,1P,E12.4,A,E12.4)", "    MMAS84: HMGRW=", t, "  HROUGH=", rough);
      ListingWrite(1, "(A,1P,E12.4,A,E12.4)", "    MMAS84: DS_INERT=", dinr, "  DSDR=", ddrg);
    }
    float m[3], d[3];
    // Trapezoidal weights: h/2, h, h/2 add up to XLENG, so the sums become totals over the exposed
    // length.
    const float w = k == 2 ? h : 0.5f * h;
    point_values(sw, D, t, F, dinr, ddrg, w, m, d);
    // Slots 0 to 2 collect CD, 3 to 5 CM, 6 and 7 the two diameters. This must follow
    // point_values, which has corrected the coefficients by now.
    for (int i = 1; i <= 3; ++i) {
      sums[i - 1] += s.CD(i);
      sums[2 + i] += s.CM(i);
    }
    sums[6] += dinr;
    sums[7] += ddrg;
    pos.push_back(full > 0.0f ? (s.DIST1 + (k - 1) * h) / full : 0.0f);
    mass.insert(mass.end(), m, m + 3);
    damp.insert(damp.end(), d, d + 3);
  }
  if (IERR == 0) {
    // Plain means of the three points, unlike the length-weighted structure sums.
    g.CD1 = sums[0] / 3;
    g.CD2 = sums[1] / 3;
    g.CD3 = sums[2] / 3;
    g.CM1 = sums[3] / 3;
    g.CM2 = sums[4] / 3;
    g.CM3 = sums[5] / 3;
    g.DIAI = sums[6] / 3;
    g.DIAD = sums[7] / 3;
    listing_line(sw.water);
    if (writes_records()) {
      if (run.IMASS != 0) IERR = write_record("BEMASS1 ", pos, mass);
      if (IERR == 0 && run.IDAMP > 0) IERR = write_record("BEDRAG1 ", pos, damp);
    }
  }
  if (lev >= 6) ml::leaving("MMAS84");
}

// Works on the growth table's segments, so the dry part of a crossing member can carry growth
// mass. The arguments turn single contributions off but cannot turn on what the run control leaves
// off. XP1, XP2 and XLENG are changed for each part and put back at the end, also after an error.
void MMAS84_NEWMGRW(int massSwitch, int dampSwitch, int growthSwitch, int hydroSwitch, int waterSwitch, int& IERR) {
  IERR = 0;
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  MemberLoopControl& l = L();
  RunControlBlock& run = gRunControlBlock;
  const int lev = ml::trace();
  // The trace uses the same name as the three-point routine, so the listing does not tell the two
  // apart.
  if (lev >= 6) ml::entering("MMAS84");
  if (lev >= 7) {
    ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
    ListingWrite(1, "(A,1P,3E12.4,A,3E12.4,A,E12.4,A,E12.4,A,E12.4,A,E12.4)", "    XP1: ", rio::arr(g.XP1.data(), 3),
                 "  XP2: ", rio::arr(g.XP2.data(), 3), "     XLENG=", s.XLENG, "  DIA=", s.DIA, "  RO=",
                 gEnvironmentConstants.waterDensity, "  G=", gEnvironmentConstants.gravity);
  }
  int debug = -1;
  DBGM84(10, debug);
  const float D = table_diameter();
  const int imdry = l.IMDRY;
  const bool hasGrowth = gMemberNodeTables.NMGPTS > 0;
  const Array1<float, 3> wetXP1 = g.XP1, wetXP2 = g.XP2;
  const float wetLength = s.XLENG;

  struct Part {
    Array1<float, 3> a, b;
    bool wet;
  };
  std::vector<Part> parts;
  if (imdry == -1) {
    parts.push_back({g.XP1, g.XP2, true});
  } else if (imdry == 1) {
    parts.push_back({g.XP1, g.XP2, false});
  } else if (!hasGrowth) {
    // Without growth a dry part has no mass to add, so only the exposed length is kept.
    parts.push_back({g.XP1, g.XP2, true});
  } else {
    // The wet part runs from the crossing point down to the lower end; the
    // dry part from it up to the upper end; the part on the side of P1 first.
    const bool end1Wet = IWET1 != 0;
    const Array1<float, 3> cross = end1Wet ? g.XP2 : g.XP1;
    if (end1Wet) {
      parts.push_back({g.XP1, cross, true});
      parts.push_back({cross, s.P2, false});
    } else {
      parts.push_back({s.P1, cross, false});
      parts.push_back({cross, g.XP2, true});
    }
  }

  // Load calculation points of the parts, joined.
  std::vector<float> rows;  // 9 per row
  std::vector<char> wetSeg;
  for (const Part& p : parts) {
    // MGSG84 takes its part from the shared geometry, and its table is copied out before the next
    // part is segmented. Two rows make one segment, so wetSeg gets one entry per pair.
    g.XP1 = p.a;
    g.XP2 = p.b;
    s.XLENG = ml::dist3(p.a.data(), p.b.data());
    l.NSEG = 2;
    LAUTSG = 0;
    int ierr = 0;
    MGSG84(ierr);
    if (ierr < 0) {
      IERR = -1;
      break;
    }
    const SegmentedGrowthTable& t = gSegmentedGrowthTable;
    for (int r = 1; r <= t.NLCP; ++r)
      for (int c = 1; c <= 9; ++c) rows.push_back(t.T(r, c));
    for (int k = 1; k <= t.NLCP / 2; ++k) wetSeg.push_back(p.wet ? 1 : 0);
  }
  auto T = [&](int r, int c) { return rows[static_cast<size_t>(r - 1) * 9 + static_cast<size_t>(c - 1)]; };
  const int nseg = static_cast<int>(wetSeg.size());

  if (IERR == 0) {
    Switches base;
    base.IMASS = massSwitch ? run.IMASS : 0;
    base.IDAMP = dampSwitch ? run.IDAMP : 0;
    base.growth = growthSwitch != 0 && D >= 0.0f;
    base.water = waterSwitch != 0 && water_on(D);
    base.hydro = hydroSwitch != 0;
    // Segments to process: dry ones without growth are trimmed off at both ends, but those between
    // first and last stay. If none qualifies, first stays 0, the loop below does not start and no
    // record is written.
    int first = 0, last = 0;
    for (int k = 1; k <= nseg; ++k) {
      const bool grows = 0.5f * (T(2 * k - 1, 5) + T(2 * k, 5)) > 0.0f;
      if (wetSeg[static_cast<size_t>(k - 1)] || grows) {
        if (first == 0) first = k;
        last = k;
      }
    }
    float wetLen = 0.0f;
    for (int k = 1; k <= nseg; ++k)
      if (wetSeg[static_cast<size_t>(k - 1)]) {
        const float a[3] = {T(2 * k - 1, 1), T(2 * k - 1, 2), T(2 * k - 1, 3)}, b[3] = {T(2 * k, 1), T(2 * k, 2), T(2 * k, 3)};
        wetLen += ml::dist3(a, b);
      }
    float avg[8] = {};
    std::vector<float> mpos, mval, dpos, dval;
    const int savedDamp = run.IDAMP;
    for (int k = first; k >= 1 && k <= last && IERR == 0; ++k) {
      const bool wet = wetSeg[static_cast<size_t>(k - 1)] != 0;
      Switches sw = base;
      // Above the water only the growth mass remains.
      if (!wet) {
        sw.hydro = false;
        sw.water = false;
        sw.IDAMP = 0;
      }
      const float a[3] = {T(2 * k - 1, 1), T(2 * k - 1, 2), T(2 * k - 1, 3)}, b[3] = {T(2 * k, 1), T(2 * k, 2), T(2 * k, 3)};
      const float sleng = ml::dist3(a, b);
      l.ISEG = k;
      for (int j = 0; j < 2; ++j) {
        const int r = 2 * k - 1 + j;
        const float t = T(r, 5), F = T(r, 7);
        s.HMGRW = t;
        s.HROUGH = T(r, 6);
        l.IMGZON = int_sat(T(r, 8));
        const float p[3] = {T(r, 1), T(r, 2), T(r, 3)};
        bool cdset = false, cmset = false;
        float dinr = 0.0f, ddrg = 0.0f;
        int ierr = 0;
        // CHYD84 is run with the segment's own damping option, which is put back at once, before
        // the error test, so that no way out leaves the run control altered.
        run.IDAMP = sw.IDAMP;
        CHYD84(p, cdset, cmset, dinr, ddrg, ierr);
        run.IDAMP = savedDamp;
        if (ierr < 0) {
          IERR = -1;
          break;
        }
        float m[3], d[3];
        point_values(sw, D, t, F, dinr, ddrg, 0.5f * sleng, m, d);
        // Each end stands for half its segment, as a share of the wet length. Wet segments of 10
        // and 30 give end weights of 0.125 and 0.375, which add up to 1 over the four points.
        const float wt = wetLen > 0.0f ? 0.5f * sleng / wetLen : 0.0f;
        if (wet) {
          for (int i = 1; i <= 3; ++i) avg[2 + i] += wt * s.CM(i);
          avg[6] += wt * dinr;
          avg[7] += wt * ddrg;
        }
        if (sw.IDAMP > 0)
          for (int i = 1; i <= 3; ++i) avg[i - 1] += wt * s.CD(i);
        mpos.push_back(T(r, 4));
        mval.insert(mval.end(), m, m + 3);
        // Dry points enter the mass record only, so the two records can have different point
        // counts.
        if (wet) {
          dpos.push_back(T(r, 4));
          dval.insert(dval.end(), d, d + 3);
        }
      }
    }
    if (IERR == 0) {
      g.CD1 = avg[0];
      g.CD2 = avg[1];
      g.CD3 = avg[2];
      g.CM1 = avg[3];
      g.CM2 = avg[4];
      g.CM3 = avg[5];
      g.DIAI = avg[6];
      g.DIAD = avg[7];
      if (imdry != 1) listing_line(base.water);
      // Keep the positions increasing: inner segment ends move into their segment.
      const float eps = 0.01f * gEnvironmentConstants.lengthScale / g.P1P2;
      // Neighbouring segments share an end position, which would appear twice. With eps = 0.0005,
      // the positions 0, 0.4, 0.4, 1 become 0, 0.3995, 0.4005, 1. A segment no longer than 2.1 eps
      // moves by a quarter of its span instead, so its two ends cannot pass each other; the first
      // and last points stay.
      auto separate = [&](std::vector<float>& pos) {
        for (size_t i = 1; i + 1 < pos.size(); i += 2) {
          const float span0 = pos[i] - pos[i - 1], span1 = pos[i + 2 < pos.size() ? i + 2 : i + 1] - pos[i + 1];
          pos[i] -= span0 <= 2.1f * eps ? 0.25f * span0 : eps;
          pos[i + 1] += span1 <= 2.1f * eps ? 0.25f * span1 : eps;
        }
      };
      separate(mpos);
      separate(dpos);
      if (writes_records()) {
        if (base.IMASS != 0 && !mpos.empty()) IERR = write_record("BEMASS1 ", mpos, mval);
        if (IERR == 0 && base.IDAMP > 0 && !dpos.empty()) IERR = write_record("BEDRAG1 ", dpos, dval);
      }
    }
    if (debug == 1) {
      PagedWrite(6, 1, "(A)", std::string(123, '+'));
      PagedWrite(6, 1, "(A)", "Inside MMAS84_NEWMGRW()");
      PagedWrite(6, 2, "(4A10,/,4I10)", "ITYPE", "ISEL", "IBELM", "MEMBEX", l.ITYPE, l.ISEL, s.IBELM, user_member());
      PagedWrite(6, 2, "(3A14,/,1P,3E14.6)", "ZXP1", "ZXP2", "DIAM", wetXP1(3), wetXP2(3), D);
      PagedWrite(6, 1, "(A)", "------------------------   MEMBER MGRW-DATA   ---------------------------");
      PagedWrite(6, 1, "(4X,A9,9A14)", "INTERVAL", "X", "Y", "Z", "RL", "THICK", "ROUGH", "DENSF", "INERT", "EQ");
      for (int r = 1; r <= 2 * nseg; ++r) {
        // Two successive rows at DEPTH are the shared crossing point of the two parts, so the
        // water line is drawn between them.
        if (r > 1 && T(r, 3) == DEPTH && T(r - 1, 3) == DEPTH)
          PagedWrite(6, 1, "(A,A)", std::string(121, '='), "--SWL");
        float v[7];
        for (int c = 1; c <= 7; ++c) v[c - 1] = T(r, c);
        PagedWrite(6, 1, "(4X,I9,1P,7E14.6,2I14)", (r + 1) / 2, rio::arr(v, 7), int_sat(T(r, 8)), int_sat(T(r, 9)));
      }
      if (imdry == 0 && hasGrowth) {
        PagedWrite(6, 1, "(A,L2)", "Is first part wet?        :", IWET1 != 0);
        // The two parts differ in wetness, so counting the segments like the first one gives the
        // last segment number of the first part.
        PagedWrite(6, 1, "(A,I6)", "Last segment in first part:",
                   parts.empty() ? 0 : static_cast<int>(std::count(wetSeg.begin(), wetSeg.end(), wetSeg.front())));
      }
      PagedWrite(6, 1, "(A)", std::string(123, '_'));
    }
  }
  g.XP1 = wetXP1;
  g.XP2 = wetXP2;
  s.XLENG = wetLength;
  if (lev >= 6) ml::leaving("MMAS84");
}

// Entry for one member. IMDRY becomes 1 for a dry member and -1 for a submerged one; a crossing
// member starts from 0 and goes through WINT84. A failure below is returned as IERR -1.
void AMAS84(int& IERR) {
  IERR = 0;
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  MemberLoopControl& l = L();
  const int lev = ml::trace();
  if (lev >= 5) ml::entering("AMAS84");
  if (lev >= 6) {
    ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
    ListingWrite(1, "(A,I6)", "    IBELM=", s.IBELM);
  }
  l.ISTAT = 0;
  l.IWTHE = 9;
  g.XP1 = s.P1;
  g.XP2 = s.P2;
  s.XLENG = g.P1P2;
  s.DIST1 = s.DIST2 = 0.0f;
  l.IMDRY = 0;
  int notexp = 0, ierr = 0;
  if (s.P1(3) < 0.0f || s.P2(3) < 0.0f) BINT84(ierr);
  const float z1 = g.XP1(3), z2 = g.XP2(3), d = DEPTH;
  if ((z1 > d && z2 > d) || (z1 == d && z2 > d) || (z2 == d && z1 > d)) {
    l.IMDRY = 1;
    notexp = 1;
  } else if (z1 <= d && z2 <= d) {
    // With no water depth, a member at or below level 0 counts as dry, not submerged.
    if (d == 0.0f) {
      l.IMDRY = 1;
      notexp = 1;
    } else {
      l.IMDRY = -1;
    }
  } else {
    // H is zero during the call and restored afterwards, so the crossing is sought without it and
    // later code finds its old value.
    const float h = s.H;
    s.H = 0.0f;
    WINT84(notexp, ierr);
    s.H = h;
  }
  if (ierr >= 0) {
    const RunControlBlock& run = gRunControlBlock;
    const bool actualGrowth = run.IMASS_MET == 0 && run.LOADFS == 1;
    if (actualGrowth) {
      const MemberGrowthTables& mgt = gMemberGrowthTables;
      const int m = gMemberNodeTables.IMEMBG;
      const bool carries = gMarineGrowthTable.count > 0 && m >= 1 && m <= mgt.M && mgt.MemberGrowthFlags[static_cast<size_t>(m - 1)] != 0;
      // A member without growth of its own gets -1, which the segment routine reads as no growth.
      gMemberNodeTables.NMGPTS = carries ? mgt.MemberGrowthCounts[static_cast<size_t>(m - 1)] : -1;
      if (notexp == 1) {
        // A dry member contributes only growth mass, so damping, hydrodynamic and water terms are
        // switched off; without growth points it is skipped.
        if (gMemberNodeTables.NMGPTS > 0) MMAS84_NEWMGRW(1, 0, 1, 0, 0, ierr);
      } else {
        MMAS84_NEWMGRW(1, 1, 1, 1, 1, ierr);
      }
    } else if (notexp != 1) {
      MMAS84(ierr);
    }
  }
  if (ierr < 0) {
    IERR = -1;
    ml::error_return("AMAS84", IERR);
  }
  if (lev >= 5) ml::leaving("AMAS84");
  if (lev >= 7) ListingWrite(1, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
}

// Finds the last segment before the water surface, splitting a segment that crosses it. KLAST is
// that segment and IDIR is 1 when the table starts below the water, -1 when above. KLAST stays 0
// for a level member or when no crossing is found.
void SWLS84(int& KLAST, int& IDIR, int& NSEGT) {
  const int imdry = L().IMDRY;
  SegmentedGrowthTable& t = gSegmentedGrowthTable;
  if (imdry == -1) {
    KLAST = NSEGT;
    IDIR = 1;
    return;
  }
  if (imdry == 1) {
    KLAST = NSEGT;
    IDIR = -1;
    return;
  }
  KLAST = 0;
  IDIR = 1;
  const MemberGeometryBlock& g = G();
  if (g.XP1(3) == g.XP2(3)) return;
  const float d = DEPTH;
  for (int k = 1; k <= NSEGT; ++k) {
    const float za = t.T(2 * k - 1, 3), zb = t.T(2 * k, 3);
    // A segment already ending on the surface needs no split.
    if (zb == d) {
      KLAST = k;
      IDIR = zb > za ? 1 : -1;
      return;
    }
    if ((za < d && d < zb) || (zb < d && d < za)) {
      // A full table is left unsplit, with KLAST 0.
      if (2 * NSEGT + 2 > kMaxLoadPoints) return;
      IDIR = zb > za ? 1 : -1;
      const float f = (d - za) / (zb - za);
      // Rows move up by two from the end backwards, so none is overwritten before it is copied.
      // With NSEGT = 3 and k = 2, rows 4 to 6 go to 6 to 8, freeing 4 and 5 for the two rows at
      // the surface; NSEGT becomes 4 and KLAST 2.
      for (int r = 2 * NSEGT; r >= 2 * k; --r)
        for (int c = 1; c <= 9; ++c) t.T(r + 2, c) = t.T(r, c);
      for (int c = 1; c <= 8; ++c) {
        // The old segment end now sits in row 2k + 2. For za = 10, zb = 50 and DEPTH = 20, f is
        // 0.25, and both new rows get the values a quarter of the way along.
        const float v = t.T(2 * k - 1, c) + f * (t.T(2 * k + 2, c) - t.T(2 * k - 1, c));
        t.T(2 * k, c) = v;
        t.T(2 * k + 1, c) = v;
      }
      t.T(2 * k, 9) = t.T(2 * k + 2, 9);
      t.T(2 * k + 1, 9) = 1.0f;
      NSEGT += 1;
      t.NLCP = 2 * NSEGT;
      KLAST = k;
      return;
    }
  }
}
