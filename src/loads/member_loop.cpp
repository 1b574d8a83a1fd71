// The member loop of one occurrence of a superelement type: the LEG cards
// applied to the occurrence's members, then per basic element the member's
// ends, diameter, flooding and buoyancy areas, and the member-load routines
// in the order the pass (added mass and damping, or loads) asks for.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frame/page.h"
#include "input/card_tables.h"
#include "input/geometry_tables.h"
#include "input/hydro_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "loads/loads_services.h"
#include "memberloads/freq_loads.h"
#include "waves/member_state.h"
#include "memberloads/memberloads_services.h"
#include "model/geo_access.h"
#include "model/model_services.h"
#include "model/structure_setup.h"
#include "model/toolkit.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "waves/wave_services.h"

namespace {

constexpr int kMaxMembersOrNodes = 600000;
// Marks an entry of DIAM that takes no COBUOY or COBUOY_NEWMGRW call. It is compared for exact
// equality, so whoever fills DIAM must store this same float; the number is small enough for a
// float to hold it exactly.
constexpr float kNotBeam = -9999999.0f;
constexpr float kLegAngleLimit = 1.1780972f;  // 67.5 degrees from the vertical
constexpr int kNodeRoom = 27;                 // the most nodes of any element type

int level() { return gPrintControlBlock.traceLevel; }
CurrentMemberState& S() { return gCurrentMemberState; }
MemberLoopControl& L() { return gMemberLoopControl; }
MemberNodeTables& T() { return gMemberNodeTables; }

bool modelMode() { return gRunControlBlock.IMODE >= 1; }
// A nonzero value keeps the member ends at the node positions even in model mode, in MLEG84 and
// the member loop alike.
bool option8() { return gSpecialOptions.OPT[7] != 0; }

void errorReturn(std::string_view routine, int status) {
  ListingWrite(3, "(/,A,A,/,A,I5)", " *** ERROR RETURN FROM ", routine, "     ERROR FLAG = ", status);
}

// The eccentric ends of element ibelm of the current occurrence in global
// axes (QVXBLN and GEOXFM). Returns the lookup's status.
int actualEnds(int ibelm, float end1[3], float end2[3]) {
  // QVXBLN returns the coordinates axis by axis, end 1 before end 2, so end 1 is ends[0], ends[2],
  // ends[4] and end 2 the entries between. On a nonzero status end1 and end2 stay as the caller
  // set them.
  float length = 0.0f, ends[6] = {};
  int ierr = 0;
  QVXBLN(ibelm, length, ends, ierr);
  if (ierr != 0) return ierr;
  for (int c = 0; c < 3; ++c) {
    end1[c] = ends[2 * c];
    end2[c] = ends[1 + 2 * c];
  }
  GEOXFM(end1);
  GEOXFM(end2);
  return 0;
}

void nodePosition(int node, float xyz[3]) {
  for (int c = 1; c <= 3; ++c) xyz[c - 1] = T().xyz(node, c);
}

// Internal index of external node `number` in NODEX, 0 when absent.
int nodeIndex(int number) {
  const std::vector<int>& n = T().NODEX;
  for (size_t j = 0; j < n.size(); ++j)
    if (n[j] == number) return static_cast<int>(j) + 1;
  return 0;
}

// One member as the LEG walk sees it from node c: its end at c first.
struct Candidate {
  int member = 0;
  float angle = 0.0f;
};

}  // namespace

// ---------------------------------------------------------------- MLEG84

void MLEG84(int& IERR) {
  // For each LEG card of this type and occurrence the walk starts at NODBOT and climbs the
  // steepest member at each node until it stands at NODTOP, writing the card's values to the
  // members it uses. Cards are taken in order, so where two share a member the later one stands,
  // and members set before a failure keep their new values.
  IERR = 0;
  const GeometryTables& g = gGeometryTables;
  MemberNodeTables& t = T();
  const int isetyp = L().ISETYP, isel = L().ISEL;
  const int nbelm = static_cast<int>(t.MEMBEX.size());
  const int nnod = static_cast<int>(t.NODEX.size());
  const int nleg = std::clamp(gCardCountBlock.nLEG, 0, GeometryTables::kLegs);
  int ncperm = 0;

  auto fail = [&](int status) {
    IERR = status;
    errorReturn("MLEG84", status);
  };

  for (int k = 1; k <= nleg && IERR == 0; ++k) {
    // Whole numbers are held as floats in the card table; the added 0.1 makes 2.9999998 convert to
    // 3 rather than 2.
    if (int_sat(g.LEG(k, 5) + 0.1f) != isetyp || int_sat(g.LEG(k, 6) + 0.1f) != isel) continue;
    ++ncperm;
    const int nodbot = int_sat(g.LEG(k, 3) + 0.1f), nodtop = int_sat(g.LEG(k, 4) + 0.1f);
    const int bot = nnod > 0 ? nodeIndex(nodbot) : 0;
    const int top = nnod > 0 ? nodeIndex(nodtop) : 0;
    if (bot == 0 || top == 0) {
      fail(-1);
      ListingWrite(2, "(A,A,/,A,I8,A,I8,A,I5,A,I5)", "     NODENUMBER(S) NODTOP AND/OR NODBOT DO NOT",
                   " EXIST IN THIS SUPERELEMENT", "     NODBOT=", nodbot, " NODTOP=", nodtop, " STYPE=", isetyp,
                   " INDEX=", isel);
      break;
    }
    if (t.xyz(bot, 3) > t.xyz(top, 3)) {
      fail(-2);
      ListingWrite(2, "(A,/,A,F8.3,A,I8,A,I8,A,I5,A,I5)", "     NODTOP IS SPECIFIED BELOW NODBOT", "     CPERM=",
                   g.LEG(k, 2), " NODBOT=", nodbot, " NODTOP=", nodtop, " STYPE=", isetyp, " INDEX=", isel);
      break;
    }
    int c = bot;
    // Every step goes strictly upwards, so the walk ends; the count bounds
    // it all the same.
    for (int steps = 0; c != top && steps <= nbelm; ++steps) {
      Candidate best;
      bool found = false;
      for (int i = 1; i <= nbelm; ++i) {
        const int n1 = t.INOD1[static_cast<size_t>(i - 1)], n2 = t.INOD2[static_cast<size_t>(i - 1)];
        if (n1 != c && n2 != c) continue;
        float p1[3], p2[3];
        if (option8() || !modelMode()) {
          nodePosition(n1, p1);
          nodePosition(n2, p2);
        } else if (actualEnds(i, p1, p2) != 0) {
          fail(-5);
          ListingWrite(1, "(A,A)", "     ERROR IN SETTING END COORDINATES OF FLEXIBLE", " PART OF MEMBER");
          return;
        }
        // Puts the end at c first, so dz below is the rise when leaving c whichever way round the
        // member is stored.
        if (n1 != c) std::swap(p1, p2);
        const float dz = p2[2] - p1[2];
        // Drops level and descending members, which keeps the walk from going back down the member
        // it just climbed, and with the negated test also a dz that is not a number.
        if (!(dz > 0.0f)) continue;
        const float h = std::hypot(p2[0] - p1[0], p2[1] - p1[1]);
        const float len = std::sqrt(h * h + dz * dz);
        // Angle from the vertical: h 3 and dz 4 give len 5 and asin(0.6) = 0.6435, about 36.9
        // degrees, which is within the limit. The min keeps a ratio rounded above 1 inside the
        // domain of asin.
        const float a = std::asin(std::min(h / len, 1.0f));
        if (!(a < kLegAngleLimit)) continue;
        if (!found || a < best.angle) {
          best = {i, a};
          found = true;
        }
      }
      if (!found) {
        fail(-4);
        ListingWrite(4, "(A,A,/,A,I5,A,I5,A,I8,A,I8,/,A,A)", "     NO LINE OF ELEMENTS IS FOUND THAT CONNECTS",
                     " THE NODES SPECIFIED ON THE LEG CARD", "     STYPE=", isetyp, " INDEX=", isel, " NODBOT=",
                     nodbot, " NODTOP=", nodtop, "     SOLUTION IS TO SPECIFY A LEG CARD FOR EACH",
                     " MEMBER OR FOR A SHORTER RANGE OF MEMBERS");
        return;
      }
      const int m = best.member;
      t.cperm(m) = g.LEG(k, 2);
      // One card value sets both factors: 0 to 1 is used for both, 2 gives buo 0 and wgt 1, 3
      // gives buo 1 and wgt 0. Anything else, such as 1.5, leaves both at -1, which replaces the
      // default 1.0 of the tables.
      const float v = g.LEG(k, 1);
      float buo = -1.0f, wgt = -1.0f;
      if (v >= 0.0f && v <= 1.0f) {
        buo = wgt = v;
      } else if (v == 2.0f) {
        buo = 0.0f;
        wgt = 1.0f;
      } else if (v == 3.0f) {
        buo = 1.0f;
        wgt = 0.0f;
      }
      t.bawmg(m, 1) = buo;
      t.bawmg(m, 2) = wgt;
      const int n1 = t.INOD1[static_cast<size_t>(m - 1)];
      c = n1 == c ? t.INOD2[static_cast<size_t>(m - 1)] : n1;
    }
  }
  if (level() > 6) {
    ListingWrite(2, "(/,A,4(A,I8))", "    INTERNAL PARAMETERS MLEG84: ", " ISETYP=", isetyp, " ISEL=", isel,
                 " NBELM=", nbelm, " NCPERM=", ncperm);
    ListingWrite(1, "(A)", "    CPERM( NBELM ): ");
    for (int i = 0; i < nbelm; i += 10)
      ListingWrite(1, "(4X,10F5.1)", rio::arr(t.CPERM.data() + i, std::min(10, nbelm - i)));
    ListingWrite(1, "(A)", "    BAWMG_BUO( NBELM ): ");
    for (int i = 0; i < 2 * nbelm; i += 10)
      ListingWrite(1, "(4X,10F5.1)", rio::arr(t.BAWMG_BUO.data() + i, std::min(10, 2 * nbelm - i)));
  }
}

// ---------------------------------------------------------------- SULD84

namespace {

enum class Loop { Standard, Superposition };

// Pass text of the loop: from IMASS and IDAMP, 22 characters.
std::string passText() {
  const int m = gRunControlBlock.IMASS, d = gRunControlBlock.IDAMP;
  std::string t = m == 0 && d == 0 ? "  LOADS" : (m == 0 ? "DAMPING" : (d == 0 ? "ADDED MASS" : "ADDED MASS AND DAMPING"));
  t.resize(22, ' ');
  return t;
}

bool firstPassPrint() { return gRunControlBlock.passFlags[1] > 0; }

void receivesNo(const std::string& text) {
  ListingWrite(1, "(A,I8,A,A)", "    MEMBER        NO", T().membex(S().IBELM), "  RECEIVES NO ", text);
}

// Distinct end nodes of the members met so far.
struct NodeCounter {
  std::vector<unsigned char> seen;
  int members = 0;
  int nodes = 0;
  // Counts an end only when its flag is not yet set: members 1-2 and 2-3 give 2, then 2 + 0 + 1 =
  // 3 nodes. The first member counts two without a look. A number outside the table cannot be
  // flagged and so counts as new each time it comes.
  void add(int a, int b) {
    auto known = [&](int n) { return n >= 1 && n <= static_cast<int>(seen.size()) && seen[static_cast<size_t>(n - 1)]; };
    auto mark = [&](int n) {
      if (n >= 1 && n <= static_cast<int>(seen.size())) seen[static_cast<size_t>(n - 1)] = 1;
    };
    ++members;
    if (members == 1) {
      nodes += 2;
    } else {
      nodes += (known(a) ? 0 : 1) + (known(b) ? 0 : 1);
    }
    mark(a);
    mark(b);
  }
};

// One pass of the member loop over the current occurrence.
void memberLoop(Loop variant, int& IERR) {
  IERR = 0;
  RunControlBlock& rc = gRunControlBlock;
  CurrentMemberState& s = S();
  MemberLoopControl& l = L();
  MemberNodeTables& t = T();
  BuoyancyTotalsBlock& bt = gBuoyancyTotalsBlock;
  const int LOADFS = rc.LOADFS;
  const bool massPass = rc.IMASS > 0 || rc.IDAMP > 0;
  const bool linsup = variant == Loop::Superposition;
  const bool print = firstPassPrint();
  const int opt13 = gSpecialOptions.OPT[12];
  const float mud = gGeometryTables.mudplane;
  const std::string text = passText();

  s.LMEMB = 0;
  s.NWBUF = 0;
  NodeCounter counter;
  counter.seen.assign(static_cast<size_t>(std::max(s.NNOD, 0)), 0);
  // LCWRIT lives only for this loop and is cleared again at its end. Its length is the larger of
  // NSTAT and the step count in column 6 + k: depth 3 reads column 9 with numbering per depth,
  // otherwise column 7 is read. A k outside 1 to 20 leaves NSTAT alone to set it.
  if (!linsup && LOADFS == 1 && rc.passFlags[0] > 0) {
    const int k = gPrintControlBlock.perDepthNumbering == 1 ? DepthIndex : 1;
    const int steps = k >= 1 && k <= 20 ? gSeaStateCountTable.at(0, 6 + k) : 0;
    t.LCWRIT.assign(static_cast<size_t>(std::max({steps, NSTAT, 0})), 0);
  }

  if (level() >= 4) ListingWrite(2, "(/,A)", " ENTERING SUBROUTINE SULD84");
  if (level() >= 5)
    ListingWrite(1, "(7(A,I8))", "    ISETYP=", l.ISETYP, " ITYPE=", l.ITYPE, " ISEL=", l.ISEL, " NBELM=", s.NBELM,
                 " NMEMB=", s.NMEMB, " ILFSAV=", rc.ILFSAV, " LOADFS=", LOADFS);

  bt.ABUONF = 0.0f;
  bt.ABUOFL = 0.0f;
  // The smaller of the two counts, so that the table lookups by e stay within their length.
  const int nbelm = std::min(s.NBELM, static_cast<int>(t.MEMBEX.size()));
  int nodes[kNodeRoom];

  // Some branches below set IERR and go on with continue; this condition is what then ends the
  // loop, with s.IBELM still naming the failed element for the messages after it.
  for (int ibelm = 1; ibelm <= nbelm && IERR == 0; ++ibelm) {
    s.IBELM = ibelm;
    const size_t e = static_cast<size_t>(ibelm - 1);

    // 1. Running member number and the member's growth points.
    if (!linsup && LOADFS < 2) {
      int running = 0, member = 0;
      getMemberIndex(l.ITYPE, l.ISEL, ibelm, running, member);
      t.IMEMBG = member;
      const MemberGrowthTables& mg = gMemberGrowthTables;
      // The count is read only when the growth table has entries and the member has a row in
      // MemberGrowthCounts; otherwise it is -1, the same value createMemberNodeTables sets.
      t.NMGPTS = member >= 1 && member <= mg.M && gMarineGrowthTable.count >= 1 &&
                         static_cast<size_t>(member) <= mg.MemberGrowthCounts.size()
                     ? mg.MemberGrowthCounts[static_cast<size_t>(member - 1)]
                     : -1;
    }

    // 2. Element type and the member and node counts.
    int type = kBeamType;
    if (modelMode()) {
      int external = 0, count = 0;
      GEOELE(ibelm, external, type, count, nodes, kNodeRoom);
    }
    if (type == kBeamType) {
      counter.add(t.INOD1[e], t.INOD2[e]);
      if (counter.members > kMaxMembersOrNodes || counter.nodes > kMaxMembersOrNodes) {
        IERR = -3;
        ListingWrite(1, "(A,A,I8,A,I8)", "     MAXIMUM NO. OF BASIC ELEMENTS OR NODES EXCEEDED.", "  NMEMB1=",
                     counter.members, " NNOD1=", counter.nodes);
        break;
      }
    }

    // 3. Not a 2-node beam.
    const int n1 = t.INOD1[e], n2 = t.INOD2[e];
    // Two zero ends mark an element that is no two-node beam, and it is passed over quietly. A
    // single zero, such as 0 and 5, falls to the next test and ends the pass with -1.
    if (n1 == 0 && n2 == 0) continue;
    if (n1 < 1 || n1 > s.NNOD || n2 < 1 || n2 > s.NNOD) {
      // An end outside the node table: the model is inconsistent.
      IERR = -1;
      ListingWrite(1, "(A,I8,A,I8,A,I8)", "     MEMBER END NODE OUTSIDE THE NODE TABLE, IBELM=", ibelm, " INOD1=", n1,
                   " INOD2=", n2);
      break;
    }

    // 4. Ends, from the sea bed.
    ++s.LMEMB;
    float end1[3], end2[3];
    nodePosition(n1, end1);
    nodePosition(n2, end2);
    if (!option8() && modelMode()) {
      // Any status but 0 leaves the member without ends: a negative one is
      // returned as it is, an end-of-data status (no such record) as -1.
      const int status = actualEnds(ibelm, end1, end2);
      if (status != 0) {
        IERR = status < 0 ? status : -1;
        ListingWrite(1, "(A,I8,A,I8)", "     NO ACTUAL MEMBER ENDS FOR BASIC ELEMENT NO", t.membex(ibelm), "  STATUS=",
                     status);
        break;
      }
    }
    // Only heights change: with mudplane -100 an end at -20 becomes 80 above the sea bed.
    end1[2] -= mud;
    end2[2] -= mud;
    for (int c = 1; c <= 3; ++c) {
      s.P1(c) = end1[c - 1];
      s.P2(c) = end2[c - 1];
    }

    // 5. Flags and concept data.
    s.DIA = t.DIAM[e];
    int status = 0;
    MFLG84(status);
    if (status < 0) {
      IERR = -1;
      break;
    }
    // A structure on cards has no concepts.
    if (modelMode())
      GETCON(status);
    else
      gConceptHydroData = ConceptHydroData{};
    if (status < 0) {
      IERR = -1;
      break;
    }
    if (gConceptHydroData.given[0] == 1 && s.IFLOO == 0) s.IFLOO = nint_sat(gConceptHydroData.value[0]);

    // 6. Diameter.
    bool general = false;
    // A negative diameter is a marked one: -0.5 becomes 0.5 with IFLOO 1, and -999999 is the
    // general beam without a diameter of its own. kNotBeam has one digit more, so it does not
    // count as general.
    if (s.DIA < 0.0f) {
      s.DIA = std::fabs(s.DIA);
      s.IFLOO = 1;
      general = int_sat(s.DIA + 0.1f) == 999999;
    }
    const MemberRangeTables& mr = gMemberRangeTables;
    // A value of 0 or more in column 6 replaces the diameter, also for a general beam, which then
    // goes on like other members. A 0 is taken too and, unless the member is set to no load, ends
    // in -2.
    const bool specDiameter = s.ISPEC > 0 && s.ISPEC <= kMemberRangeRows && mr.XSPEC(s.ISPEC, 6) >= 0.0f;
    if (specDiameter) s.DIA = mr.XSPEC(s.ISPEC, 6);
    // Each variant leaves the member out through the flag it tests itself further down: NOLOAD for
    // superposition, LMSEL for the standard loop.
    if (general && !specDiameter) {
      if (linsup)
        s.NOLOAD = 1;
      else
        LMSEL = false;
      if (print)
        ListingWrite(1, "(A,I8,A,A,A,A,A)", "    BASIC ELEMENT NO", t.membex(ibelm), "  IS A GENERAL BEAM,",
                     " NO NEW DIAMETER HAS BEEN SPECIFIED,", " THEREFORE NO ", text, " CALCULATED");
    }

    // 7. Buoyancy areas.
    if (type == kBeamType) {
      // The areas start from the table diameter, not from s.DIA, so a diameter replaced in step 6
      // does not change them; squaring drops the sign. With d 2 ABUONF is 0.7853982 * 4 = 3.1416,
      // pi / 4 times the square.
      const float d = t.DIAM[e];
      bt.ABUONF = 0.7853982f * d * d;
      bt.ABUOFL = t.AREA[e];
      if (s.IBUOA > 0 && s.IBUOA <= kMemberRangeRows) {
        if (mr.XBUOA(s.IBUOA, 6) >= 0.0f) bt.ABUONF = mr.XBUOA(s.IBUOA, 6);
        if (mr.XBUOA(s.IBUOA, 7) >= 0.0f) bt.ABUOFL = mr.XBUOA(s.IBUOA, 7);
      }
      if (bt.ABUOFL > bt.ABUONF) {
        IERR = -3;
        break;
      }
    }

    // A general beam has had its own line already, so it gets no second one. The standard loop
    // prints the line only with opt13 at 0 or 2, superposition with any value.
    const bool reportsNo = print && !general && (linsup || opt13 == 0 || opt13 == 2);
    if (linsup) {
      // Dry state, diameter, overlap, axes; every member on to its loads.
      if (s.NOLOAD == 1) {
        if (reportsNo) receivesNo(text);
        --s.LMEMB;
        continue;
      }
      // Tested after the no-load exit, so a member without loads may have a zero diameter.
      if (s.DIA <= 0.0f) {
        IERR = -2;
        break;
      }
      if (l.IOVLP >= 0) MOVL84(status);
      MROT84(status);
      if (status < 0) {
        IERR = -1;
        break;
      }
      if (massPass) {
        AMAS84(status);
      } else {
        if (LOADFS == 2)
          FRQL84(status);
        else if (LOADFS == 3)
          DETL84_LINSUP(status);
        else
          DETL84(status);
        if (status >= 0 && t.DIAM[e] != kNotBeam) COBUOY(t.DIAM[e], t.AREA[e], status);
      }
      if (status < 0) IERR = -1;
      continue;
    }

    // 9. - 13. No-load test, axes, dry state, diameter, overlap.
    if (!LMSEL) {
      // The member was counted in step 4 before it was known to be left out, so the count is taken
      // back.
      --s.LMEMB;
      if (reportsNo) receivesNo(text);
      continue;
    }
    MROT84(status);
    if (status < 0) {
      IERR = -1;
      break;
    }
    bool buoyancyOnly = false;
    if (s.NOLOAD == 1) {
      if (reportsNo) receivesNo(text);
      --s.LMEMB;
      // With LOADFS up to 1 a no-load member skips the diameter test, overlap and load routines
      // but still reaches step 16 for its buoyancy or added mass.
      if (LOADFS > 1) continue;
      buoyancyOnly = true;
    }
    if (!buoyancyOnly) {
      if (s.DIA <= 0.0f) {
        IERR = -2;
        break;
      }
      if (l.IOVLP >= 0) MOVL84(status);
      if (massPass) {
        // 14. Mass and damping pass.
        if (LOADFS > 1) {
          if (s.ISBED == 0) AMAS84(status);
          if (status < 0) IERR = -1;
          continue;
        }
      } else {
        // 15. Load pass.
        if (LOADFS == 2)
          FRQL84(status);
        else
          DETL84(status);
        if (status < 0) {
          IERR = -1;
          break;
        }
        // Above 1 the member ends here with COBUOY; otherwise step 16 adds the buoyancy through
        // COBUOY_NEWMGRW, so no member gets both.
        if (LOADFS > 1) {
          if (t.DIAM[e] != kNotBeam) COBUOY(t.DIAM[e], t.AREA[e], status);
          if (status < 0) IERR = -1;
          continue;
        }
      }
    }

    // 16. Deterministic runs: buoyancy in the load pass, added mass in the
    // mass and damping pass.
    if (!massPass) {
      if (t.DIAM[e] != kNotBeam) COBUOY_NEWMGRW(t.DIAM[e], t.AREA[e], status);
    } else if (s.ISBED == 0) {
      AMAS84(status);
    }
    if (status < 0) IERR = -1;
  }

  t.LCWRIT.clear();
  ListingWrite(2, "(/,A,A,I8,A,I8)", "     MAXIMUM VALID NO. OF BASIC ELEMENTS OR NODES: ", "  NMEMB1=", counter.members,
               " NNOD1=", counter.nodes);
  if (IERR < 0) {
    errorReturn("SULD84", IERR);
    if (IERR == -2)
      ListingWrite(1, "(A,I8,A,I8,A,1P,E12.4)", "     ZERO OR NEGATIVE DIAMETER VALUE, MEMBEX(IBELM)=",
                   t.membex(s.IBELM), " IBELM=", s.IBELM, " DIA=", s.DIA);
    // -3 has two causes; the counters tell them apart, since a passed limit was reported inside
    // the loop already.
    if (IERR == -3 && counter.members <= kMaxMembersOrNodes && counter.nodes <= kMaxMembersOrNodes)
      ListingWrite(1, "(A,1P,E12.4,A,E12.4,A,I8)", " THE NON-FLOODED BUOYANCY AREA ", bt.ABUONF,
                   " IS SMALLER THAN THE FLOODED BUOYANCY AREA ", bt.ABUOFL, " FOR THIS MEMBER: ", s.IBELM);
  }
  if (level() >= 4) ListingWrite(1, "(A)", " LEAVING SUBROUTINE SULD84");
  if (level() >= 6)
    ListingWrite(1, "(3(A,I8))", "    LMEMB=", s.LMEMB, " NWBUF=", s.NWBUF, " IPEL=", gLoadOutputControl.word[10]);
}

}  // namespace

void SULD84(int& IERR) { memberLoop(Loop::Standard, IERR); }
void SULD84_LINSUP(int& IERR) { memberLoop(Loop::Superposition, IERR); }
