// Member-wise sections of the hydrodynamic summary: special API members,
// marine growth by depth range and by member, members with special
// properties, user-defined buoyancy areas and directional coefficients.
#include <algorithm>
#include <string>

#include "input/card_reader.h"
#include "input/card_tables.h"
#include "input/hydro_tables.h"
#include "input/run_blocks.h"
#include "input/summary_hydro.h"
#include "platform/numconv.h"

namespace shyd {

namespace {

// Prints the sections of the hydrodynamic listing that concern growth and single members, and
// checks card values while printing. Each section caps its row count to the table size, writes a
// heading and then a table if there are rows; member tables build their rows with member_columns
// and page them through a RowPager. Input errors go into the same listing and set LOGERR, which is
// never cleared here, so later sections still run after an error. The input tables are only read.
const char* const kNoSetLine = "";

// The table depends on apiGiven, but the error at the end depends on the card count alone, so APIM
// cards set LOGERR whether or not the table was printed.
void api_members(bool& LOGERR) {
  const CoefficientTables& c = gCoefficientTables;
  const int n = std::min(gCardCountBlock.nAPIM, 1000);
  if (gRunControlBlock.apiGiven == 1) {
    precheck(n);
    heading(" DEFINITION OF SPECIAL API MEMBERS:", 45);
    if (n == 0) {
      line("    NO SPECIAL API MEMBERS HAVE BEEN DEFINED.");
    } else {
      const char* titles = "  ROUGH WAKE CDN    CDL    CMN    CML";
      line("    THE FOLLOWING SPECIAL API MEMBERS HAVE BEEN DEFINED:");
      blank(2);
      member_heading(titles, false);
      RowPager pager(titles, false);
      for (int r = 1; r <= n; ++r) {
        const Range range = range_of(c.APIM, r);
        pager.before_row(1);
        rio::writef(unit(), "(A,3X,2I6,4F7.3)", member_columns(range, kNoSetLine, Conv::Nearest, false),
                    nint_sat(c.APIM(r, 6)), nint_sat(c.APIM(r, 7)), c.APIM(r, 8), c.APIM(r, 9), c.APIM(r, 10),
                    c.APIM(r, 11));
        // A row written directly through rio::writef has to be reported to the line counter by
        // hand.
        LineCount(1);
      }
      blank();
    }
  }
  if (gCardCountBlock.nAPIM > 0) {
    blank();
    line("    *** ERROR: APIMEM IS NOT IMPLEMENTED ***");
    LOGERR = true;
  }
}

// Prints one row per depth range and counts on the way the rows with zero INFLG and those with
// positive HROUGH; these counts choose the closing messages. It can only warn, so it takes no
// LOGERR.
void growth_by_depth(const Marks& marks) {
  const MarineGrowthTable& m = gMarineGrowthTable;
  const CoefficientTables& c = gCoefficientTables;
  const int n = std::min(m.count, 100);
  LineCount(-12);
  heading(" MARINE GROWTH:", 14);
  // Leaves before the closing messages, because with no rows noInertia == n would hold as 0 == 0
  // and report growth as left out of the inertia forces.
  if (n == 0) return;
  line("    MARINE GROWTH AND ROUGHNESS IS SPECIFIED IN THE FOLLOWING DEPTH RANGES:");
  line("    (Z1=-1.0 MEANS LINEAR VARYING MARINE GROWTH");
  line("     AND ROUGHNESS BETWEEN LEVELS GIVEN BY Z2)");
  blank();
  line("    BETWEEN ELEVATIONS     Z1   AND   Z2          HMGRW      HROUGH    INFLG    IMEM   GRWFAC");
  int noInertia = 0, rough = 0;
  for (int r = 1; r <= n; ++r) {
    // INFLG and IMEM are stored as floats, so 0.1 is added before the integer conversion: a stored
    // 2.95 becomes 3.05 and prints as 3, not 2.
    put(1, "(19X,4F12.3,5X,I1,5X,I5,2X,F8.4)", m.rows(r, 1), m.rows(r, 2), m.rows(r, 3), m.rows(r, 4),
        int_sat(m.rows(r, 5) + 0.1), int_sat(m.rows(r, 6) + 0.1), m.rows(r, 7));
    if (m.rows(r, 5) == 0.0f) ++noInertia;
    if (m.rows(r, 4) > 0.0f) ++rough;
  }
  if (rough > 0) {
    // The warning needs every table to be without roughness: with 3 tables n0Drag must be 3, and a
    // single table with a nonzero ROUGHNUM silences it. The nTables() > 0 test keeps 0 == 0 from
    // warning when there are no tables.
    if (c.drag.count > 0 && c.drag.nTables() > 0 && marks.n0Drag == c.drag.nTables()) {
      line("    *** WARNING: NONZERO HROUGH VALUES WILL BE IGNORED IN DRAGFORCE CALCULATIONS AS NO NONZERO");
      line("                 ROUGHNUM VALUES IS SPECIFIED IN CDRG-TABLE *** ");
    }
    if (c.inertia.count > 0 && c.inertia.nTables() > 0 && marks.n0Inertia == c.inertia.nTables()) {
      line("    *** WARNING: NONZERO HROUGH VALUES WILL BE IGNORED IN INERTIA FORCE CALCULATIONS AS NO "
           "NONZERO");
      line("                 ROUGHNUM VALUES IS SPECIFIED IN CMAS-TABLE ***");
    }
  }
  blank();
  // With n = 5 and noInertia = 2 the else branch reports 3 ranges out of the 5.
  if (noInertia == n) {
    line("    MARINE GROWTH IS NOT INCLUDED IN INERTIA FORCE CALCULATION. ");
  } else {
    put(2, "(A,I2,A,/,A,I2,A)", "    MARINE GROWTH IS INCLUDED IN INERTIA FORCES FOR ", n - noInertia,
        " DEPTHRANGES / INTERPOLATION POINTS", "    OUT OF THE ", n, " DEPTHRANGES / POINTS DEFINED.");
  }
}

// Each row refers to a growth definition by the IMEM in its column 6, which must also occur in
// column 6 of the depth range table. The row is printed even when this fails, directly below its
// error, so the listing shows which members are concerned.
void growth_by_members(bool& LOGERR) {
  const MemberRangeTables& t = gMemberRangeTables;
  const MarineGrowthTable& m = gMarineGrowthTable;
  const int n = std::min(gCardCountBlock.nMEMG, kMemberRangeRows);
  precheck(n);
  heading(" MARINE GROWTH BY MEMBERS:", 25);
  if (n == 0) {
    line("    INDIVIDUAL MARINE GROWTH OR ROUGHNESS IS NOT SPECIFIED FOR ANY MEMBERS.");
  } else {
    const char* titles = "    IMEM";
    line("    INDIVIDUAL MARINE GROWTH AND ROUGHNESS ARE SPECIFIED FOR THE FOLLOWING MEMBERS:");
    blank(2);
    member_heading(titles, true);
    RowPager pager(titles, true);
    for (int r = 1; r <= n; ++r) {
      const int imem = nint_sat(t.XMEMG(r, 6));
      bool found = false;
      // Both values are rounded before they are compared, and the search stops at the first match,
      // so several depth rows may share one IMEM.
      for (int g = 1; g <= std::min(m.count, 100) && !found; ++g) found = nint_sat(m.rows(g, 6)) == imem;
      // Tested ahead of found, since a depth row with IMEM 0 would otherwise match and let the
      // illegal value pass.
      if (imem < 1) {
        // Three lines are announced: the blank line and message of the error, and the table row
        // that follows.
        pager.before_row(3);
        put(2, "(/,A)", "    *** ERROR: IMEM=0 IS AN ILLEGAL VALUE");
        LOGERR = true;
      } else if (!found) {
        pager.before_row(3);
        put(2, "(/,A,I5,A)", "    *** ERROR: MGRW CARD WITH IMEM=", imem, " DO NOT EXISTS");
        LOGERR = true;
      } else {
        pager.before_row(1);
      }
      rio::writef(unit(), "(A,7X,I5)",
                  member_columns(range_of(t.XMEMG, r), t.memgSets(r).view(), Conv::Nearest, true), imem);
      LineCount(1);
    }
    blank();
  }
  // Said only when neither kind of growth card was given; one depth range or one member row is
  // enough to suppress it.
  if (m.count == 0 && gCardCountBlock.nMEMG == 0) {
    line("    MARINE GROWTH AND/OR ROUGHNESS IS NOT TAKEN INTO ACCOUNT. ");
  }
}

}  // namespace

// The marks must be filled in before this call, as growth_by_depth compares their zero-roughness
// counts with the number of coefficient tables.
void api_and_growth_sections(bool& LOGERR, const Marks& marks) {
  api_members(LOGERR);
  growth_by_depth(marks);
  growth_by_members(LOGERR);
}

// Shared with the air drag section. By the printed relation, a coefficient along preprocessor x
// belongs to HALDU y, and one along preprocessor y belongs to HALDU x, with the direction
// reversed.
void axis_warning() {
  static const char* const lines[] = {
      " *** WARNING: DIRECTIONAL DEPENDENT COEFFICIENTS GIVEN THROUGH THE HALDU ANALYSIS CONTROL DATA, MUST BE",
      "              SPECIFIED RELATIVE TO THE AXES OF THE MEMBER LOCAL COORDINATE SYSTEM USED IN HALDU. THIS",
      "              COORDINATE SYSTEM IS NOT NECESSARILY CORRESPONDING TO THE ONE DEFINED IN THE PREPROCESSOR ",
      "              HAVING CREATED THE MODEL.",
      "",
      "              THE RELATION BETWEEN THE LOCAL COORDINATE SYSTEM IN HALDU AND THE LOCAL COORDINATE SYSTEM",
      "              IN THE ORVEX PREPROCESSORS IS:",
      "",
      "                 HALDU         PREPROCESSOR",
      "                 -----         ------------",
      "                   x               -y",
      "                   y                x",
      "                   z                z",
  };
  // The 13 is the number of entries in lines and has to follow any change to that array.
  LineCount(-13);
  for (const char* l : lines) line(l);
}

// Prints three tables on one pattern. A value of -1 means that the existing value is kept, so
// tests for a given coefficient or area look at the sign instead of at nonzero.
void member_property_sections(bool& LOGERR) {
  const MemberRangeTables& t = gMemberRangeTables;
  const CardCountBlock& k = gCardCountBlock;
  const bool loadsFile = gRunControlBlock.ILFSAV > 0;

  // Members with special properties.
  const int nSpec = std::min(k.nSPEC, kMemberRangeRows);
  precheck(nSpec);
  heading(" MEMBERS WITH SPECIAL HYDRODYNAMIC PROPERTIES:", 45);
  if (nSpec == 0) {
    line("    NO MEMBERS HAVE BEEN DEFINED AS SPECIAL.");
  } else {
    const char* titles = "   DIAM      CDN    CDL    CMN    CML  IGWD";
    line("    THE FOLLOWING MEMBERS HAVE BEEN DEFINED WITH SPECIAL PROPERTIES:");
    line("    (VALUE -1.000 MEANS ORIGINAL VALUE RETAINED)");
    blank(2);
    member_heading(titles, true);
    RowPager pager(titles, true);
    const CgwdTables& g = gCgwdTables;
    // Without allocated tables the count is 0, so an index that reaches the lookup below is
    // reported as not found. The min keeps the search within the allocated rows.
    const int groups = g.allocated() ? std::min(k.nCGWDGroups, g.groupRows) : 0;
    bool longitudinal = false;
    for (int r = 1; r <= nSpec; ++r) {
      const std::string cols = member_columns(range_of(t.XSPEC, r), t.specSets(r).view(), Conv::PlusTenth, true);
      const int igwd = int_sat(t.XSPEC(r, 11));
      pager.before_row(1);
      // A negative diameter prints as text of 12 characters, the width of F12.3, so the columns
      // after it stay aligned.
      if (t.XSPEC(r, 6) < 0.0f) {
        rio::writef(unit(), "(A,3X,A12,4F7.3,I5)", cols, "  RETAINED  ", t.XSPEC(r, 7), t.XSPEC(r, 8),
                    t.XSPEC(r, 9), t.XSPEC(r, 10), igwd);
      } else {
        rio::writef(unit(), "(A,3X,F12.3,4F7.3,I5)", cols, t.XSPEC(r, 6), t.XSPEC(r, 7), t.XSPEC(r, 8),
                    t.XSPEC(r, 9), t.XSPEC(r, 10), igwd);
      }
      LineCount(1);
      // Columns 8 and 10 are CDL and CML. One positive value anywhere in the table calls for the
      // warning after it; 0 and -1 do not.
      if (t.XSPEC(r, 8) > 0.0f || t.XSPEC(r, 10) > 0.0f) longitudinal = true;
      // An index of 0 or less refers to no group and is not looked up.
      if (k.nCGWDGroups > 0 && igwd > 0 && k.nSEA > 0) {
        bool found = false;
        // The coefficient groups' IGWD values (column 1 of CGWD).
        for (int i = 1; i <= groups && !found; ++i) found = int_sat(g.CGWD[i - 1]) == igwd;
        if (!found) {
          put(3, "(/,2X,A,A,/,6X,A,I5,A,I5)", "*** ERROR : IGWD INDEX SPECIFIED", " NOT FOUND", "ISPEC=", r,
              ", IGWD=", igwd);
          LOGERR = true;
        }
      }
    }
    blank();
    if (longitudinal && loadsFile) longitudinal_warning();
  }

  // User-defined buoyancy areas.
  const int nBuoa = std::min(k.nBUOA, kMemberRangeRows);
  precheck(nBuoa);
  heading(" MEMBERS WITH USER DEFINED BUOYANCY AREAS :", 45);
  if (nBuoa == 0) {
    line("    INDIVIDUAL BUOYANCY AREA IS NOT SPECIFIED FOR ANY MEMBERS.");
  } else {
    const char* titles = "   AREA-NON-FLOODED      AREA-FLOODED";
    line("    THE FOLLOWING MEMBERS HAVE BEEN DEFINED WITH NON-FLOODED AND FLOODED BUOYANCY AREAS:");
    line("    (VALUE -1.000 MEANS DEFAULT VALUE RETAINED)");
    blank(2);
    member_heading(titles, true);
    RowPager pager(titles, true);
    for (int r = 1; r <= nBuoa; ++r) {
      const float dry = t.XBUOA(r, 6), wet = t.XBUOA(r, 7);
      pager.before_row(1);
      rio::writef(unit(), "(A,5X,2F18.3)",
                  member_columns(range_of(t.XBUOA, r), t.buoaSets(r).view(), Conv::PlusTenth, true), dry, wet);
      LineCount(1);
      // Both areas must be given before they can be compared: dry -1 with wet 0.5 passes because
      // dry keeps its default, dry 0.4 with wet 0.5 is an error, and equal areas are accepted.
      if (dry >= 0.0f && wet >= 0.0f && dry < wet) {
        line("    *** ERROR: THE INPUT NON-FLOODED BUOYANCY AREA IS SMALLER THAN THE INPUT FLOODED BUOYANCY "
             "AREA  FOR THIS MEMBER OR SET *** ");
        LOGERR = true;
      }
    }
    blank();
  }

  // Directional coefficients.
  const int nDir = std::min(t.nCDIR, kMemberRangeRows);
  precheck(nDir);
  heading(" MEMBERS WITH DIRECTIONAL HYDRODYNAMIC COEFFICIENTS:", 51);
  if (nDir == 0) {
    line("    NO MEMBERS HAVE DIRECTIONAL HYDRODYNAMIC COEFFICIENTS.");
  } else {
    axis_warning();
    const char* titles = "       CD1    CD2    CD3    CM1    CM2    CM3";
    line(" THE FOLLOWING MEMBERS HAVE BEEN DEFINED WITH DIRECTIONAL HYDRODYNAMIC COEFFICIENTS");
    line("    (VALUE -1.000 MEANS ORIGINAL VALUE RETAINED)");
    blank(2);
    member_heading(titles, true, true);
    RowPager pager(titles, true, true);
    bool longitudinal = false;
    for (int r = 1; r <= nDir; ++r) {
      float v[6];
      // Columns 6 to 11 land in v[0] to v[5] in title order, so v[1] is CD2 and v[4] is CM2, the
      // pair tested below.
      for (int j = 0; j < 6; ++j) v[j] = t.XCDIR(r, 6 + j);
      pager.before_row(1);
      rio::writef(unit(), "(A,10X,6F7.3)",
                  member_columns(range_of(t.XCDIR, r), t.cdirSets(r).view(), Conv::PlusTenth, true, true),
                  rio::arr(v, 6));
      LineCount(1);
      // The member's local y axis is its length axis.
      if (v[1] > 0.0f || v[4] > 0.0f) longitudinal = true;
    }
    blank();
    if (longitudinal && loadsFile) longitudinal_warning();
  }
}

}  // namespace shyd
