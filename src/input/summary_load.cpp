// Load data summary and check: the frame (trace, sections in listing order)
// and its first five sections: moment reference point, member segmentation
// by depth range, segmentation by reference to members, water depths and
// current tables. The later sections are routines of their own.
#include "input/summary_load.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "frame/page.h"
#include "input/card_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "input/summaries.h"

using summary::add;
using summary::heading;
using summary::put;
using summary::section;
using summary::truncated;

namespace {

CardCountBlock& K() { return gCardCountBlock; }

void moment_reference_point() {
  LineCount(-8);
  section(" MOMENT REFERENCE POINT:");
  if (K().nMOMT > 0) {
    const float* m = gEnvironmentConstants.momentReference;
    put(3, "(A//A,F12.3,A,F12.3,A,F12.3)",
        "    THE MOMENT REFERENCE POINT COORDINATES HAVE BEEN SPECIFIED AS:", "    XM=", m[0],
        "   YM=", m[1], "   ZM=", m[2]);
  } else {
    put(2, "(A/A)", "    THE ORGIN OF THE GLOBAL COORDINATE SYSTEM WILL BE USED AS DEFAULT",
        "    FOR THE MOMENT REFERENCE POINT, I.E. : XM=0.0   YM=0.0   ZM=0.0 ");
  }
}

// The global segmentation coefficient: given on the MSEG card or the default.
void coefficient_line() {
  if (K().nMSEG > 0) {
    put(1, "(A,F8.1)", "    THE MEMBER SEGMENTATION COEFFICIENT IS SET TO SEG=",
        gEnvironmentConstants.segmentationCoefficient);
  } else {
    put(1, "(A)", "    THE DEFAULT VALUE SEG=1.0 IS USED FOR THE MEMBER SEGMENTATION COEFFICIENT. ");
  }
}

// Auto-segmentation overrides both the depth ranges and the coefficient: its notice is listed and
// the routine returns before either is shown. The count of ranges is cut to 10, the same limit
// segmentation_by_members applies when it looks up an IMEM, so the two sections see the same SEGM
// rows.
void member_segmentation() {
  const int n = std::min(K().nSEGM, 10);
  const bool autoSegmentation = gAutoSegmentationSettings.enabled;
  // The figure grows with the table: 3 ranges give -(3 + 16) = -19, while the two variants without
  // a table use -7.
  LineCount(autoSegmentation || n <= 0 ? -7 : -(n + 16));
  section(" MEMBER SEGMENTATION:");
  if (autoSegmentation) {
    put(2, "(A/A)", "    AUTO-SEGMENTATION IS ENABLED.",
        "    GLOBAL SEGMENTATION COEFFICIENT WILL BE IGNORED.");
    return;
  }
  if (n > 0) {
    put(4, "(A//A/)", "    MEMBER SEGMENTATION IS SPECIFIED FOR THE FOLLOWING DEPTH RANGES:",
        "    BETWEEN ELEVATIONS        Z1    AND   Z2          SEG       SLMIN       SLMAX      IMEM");
    for (int i = 0; i < n; ++i) {
      const float* s = gSegmentationRanges.SEGM[i];
      // IMEM is a whole number kept as a real in the sixth place, so it goes through truncated
      // before the I5 field: 4.0 becomes 4.
      put(1, "(22X,5F12.3,3X,I5)", s[0], s[1], s[2], s[3], s[4], truncated(s[5]));
    }
    put(3, "(//A)", "    OUTSIDE THE SPECIFIED DEPTH RANGE - ");
  }
  // Reached with and without ranges. After a table this line completes the sentence about depths
  // outside the ranges; without one it is the section's whole content.
  coefficient_line();
}

// Column header of the MEMS rows with its two blank lines before it.
void mems_header() {
  // Two blank lines, three lines of text and one closing blank make the 6 lines counted. They are
  // counted without being reserved, so the header goes directly below what was written last.
  add(6, "(//A/A/A/)", "                              BY       OF      AND ACTUAL",
      "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT    IMEM",
      "    ( OR SETNAME )            OF      TYPE       INDEX");
}

// Lists the MEMS rows and checks that each IMEM refers to a SEGM row. With auto-segmentation on,
// the routine returns before these checks, so a bad IMEM then raises no error.
void segmentation_by_members(bool& LOGERR) {
  const int n = std::min(K().nMEMS, kMemberRangeRows);
  if (n <= 0) {
    LineCount(-6);
  } else {
    LineCount(-(n + 12));
  }
  section(" SEGMENTATION BY REFERENCE TO MEMBERS:");
  if (gAutoSegmentationSettings.enabled) {
    put(2, "(A/A)", "    AUTO-SEGMENTATION IS ENABLED.",
        "    ALL INDIVIDUAL SEGMENTATION COEFFICIENTS WILL BE IGNORED.");
    return;
  }
  if (n <= 0) {
    put(2, "(A/)", "    INDIVIDUAL SEGMENTATION IS NOT SPECIFIED FOR ANY MEMBERS.");
    return;
  }
  put(1, "(A)", "    INDIVIDUAL SEGMENTATION ARE SPECIFIED FOR THE FOLLOWING MEMBERS:");
  mems_header();
  // Remembers the page the header stands on. The lambda compares it with the current page and
  // repeats the header only after a page change, then stores the new page so that one change gives
  // one header.
  int headerPage = gPrintControlBlock.pageNumber;
  auto header_on_new_page = [&headerPage] {
    if (gPrintControlBlock.pageNumber == headerPage) return;
    mems_header();
    headerPage = gPrintControlBlock.pageNumber;
  };

  const MemberRangeTables& m = gMemberRangeTables;
  const int nSegm = std::min(K().nSEGM, 10);
  // A step or index of 0 is listed as 1; other values are listed as rounded. The table itself is
  // not changed.
  auto shown = [](float v) {
    const int i = nint_sat(v);
    return i == 0 ? 1 : i;
  };
  for (int i = 1; i <= n; ++i) {
    // A row with an IMEM below 1 still goes through the SEGM lookup below, so it can give two
    // messages, and it is listed all the same.
    const int IMEM = nint_sat(m.XMEMS(i, 6));
    if (IMEM < 1) {
      put(2, "(/A)", "    *** ERROR: IMEM=0 IS AN ILLEGAL VALUE");
      LOGERR = true;
    }
    bool found = false;
    // Compares with the value listed in the IMEM column of the depth ranges and stops at the first
    // match. Without SEGM cards the loop does not run and every MEMS row is reported.
    for (int j = 0; j < nSegm && !found; ++j) found = nint_sat(gSegmentationRanges.SEGM[j][5]) == IMEM;
    if (!found) {
      put(2, "(/A,I5,A)", "    *** ERROR: SEGM CARD WITH IMEM=", IMEM, " DO NOT EXISTS");
      LOGERR = true;
    }
    // A message may have begun a new page: the header comes before the row.
    header_on_new_page();
    const int type = nint_sat(m.XMEMS(i, 4)), index = shown(m.XMEMS(i, 5));
    // The first two values select the form of the row. A first value of 0 means a set name, a
    // second value of 0 a single member, and otherwise a range: 12, 20, 0 is listed as member 12
    // through 20 in steps of 1.
    if (m.XMEMS(i, 1) == 0.0f) {
      add(1, "(4X,A8,21X,I8,3X,I8,7X,I5)", m.memsSets(i), type, index, IMEM);
    } else if (m.XMEMS(i, 2) == 0.0f) {
      add(1, "(1X,I8,24X,I8,3X,I8,7X,I5)", nint_sat(m.XMEMS(i, 1)), type, index, IMEM);
    } else {
      add(1, "(1X,I8,6X,I8,1X,I8,1X,I8,3X,I8,7X,I5)", nint_sat(m.XMEMS(i, 1)),
          nint_sat(m.XMEMS(i, 2)), shown(m.XMEMS(i, 3)), type, index, IMEM);
    }
    // Checked again after the row, since counting its line may have changed the page as well; the
    // header then precedes the next row's messages.
    header_on_new_page();
  }
}

void water_depths(bool& LOGERR) {
  const int n = std::min(K().nDPTH, DepthTable::kRows);
  const bool perDepth = gPrintControlBlock.perDepthNumbering == 1;
  // At most 10 depths enter this figure, so 25 depths give -(10 + 10) = -20. The depth lines
  // beyond that rely on put, which reserves each line as it is written.
  LineCount(-(std::min(n, 10) + 10));
  section(" WATER DEPTH SPECIFICATION:");
  if (perDepth) {
    constexpr const char* kMixed = "    *** ERROR : ZERO AND NON-ZERO DEPTH INDECES USED - CARD *DPTH*";
    constexpr const char* kRepeated = "    *** ERROR : REPEATED DEPTH INDECES - CARD *DPTH*";
    // The status combines two findings: -1 for mixed zero and non-zero indices, -2 for repeated
    // ones, -3 for both. Hence -3 enters both branches below.
    const int status = gSeaStateCountTable.at(2, 6);
    if (status == -1 || status == -3) {
      put(3, "(/A/)", kMixed);
      LOGERR = true;
    }
    if (status == -2 || status == -3) {
      // After the first message its closing blank line is the one before this one.
      if (status == -3) {
        put(2, "(A/)", kRepeated);
      } else {
        put(3, "(/A/)", kRepeated);
      }
      LOGERR = true;
    }
  }
  if (n <= 0) {
    put(2, "(/A)", "    *** ERROR: NO WATER DEPTH HAS BEEN SPECIFIED ON CARD TYPE DPTH *** ");
    LOGERR = true;
  } else {
    put(2, "(A/)", "    THE WATER DEPTH HAS BEEN SPECIFIED TO:");
    const DepthTable& d = gDepthTable;
    if (perDepth) put(1, "(A)", "           DEPTH    IDPTN");
    for (int k = 0; k < n; ++k) {
      if (perDepth) {
        put(1, "(4X,F12.3,2X,I7)", d.depth[k], d.depthIndex[k]);
      } else {
        put(1, "(A,F12.3)", "    DEPTH=", d.depth[k]);
      }
    }
    // Levels are measured up from the sea bed: a depth of 0 or below has no
    // sea to compute loads in (and would show as a breaking-wave error).
    for (int k = 0; k < n; ++k) {
      // Written as "above zero, continue" so that a depth that is not a number is reported too.
      // The check has a loop of its own, which keeps the messages below the finished table.
      if (d.depth[k] > 0.0f) continue;
      put(2, "(/A,F12.3,A)", "    *** ERROR: WATER DEPTH", d.depth[k], " IS NOT ABOVE ZERO - CARD *DPTH* ***");
      LOGERR = true;
    }
    if (n > 1 && K().nSEASIM > 0) {
      put(2, "(/A)",
          "    *** ERROR: ONLY ONE DEPTH IS POSSIBLE WHEN CARD TYPE SEASIM HAS BEEN SPECIFIED *** ");
      LOGERR = true;
    }
  }
  if (perDepth) {
    for (int k = 1; k <= n; ++k) {
      // Column 6 + k belongs to depth k: a -1 in row 1 marks it as left out, and row 2 holds its
      // number, whose sign is dropped for the listing. INT_MIN has no positive counterpart in an
      // int, so INT_MAX replaces it before std::abs could overflow.
      if (gSeaStateCountTable.at(1, 6 + k) != -1) continue;
      const int number = gSeaStateCountTable.at(2, 6 + k);
      put(2, "(/A,I4,A)", "    *** WARNING: DEPTH MARKED WITH NUMBER:",
          number == INT_MIN ? INT_MAX : std::abs(number), " NOT INCLUDED IN CALCULATION");
    }
  }
}

void current_tables() {
  const CurrentTables& c = gCurrentTables;
  const int nTables = std::min(c.nTables, CurrentTables::kTables);
  // Keeps a level count from the table within 0 and the places of the arrays, so the loops below
  // cannot index past them.
  auto levels = [&](int t) { return std::clamp(c.nLevels(t), 0, CurrentTables::kLevels); };
  // Only the first table's levels are included here; each later table adds its own figure in the
  // loop. With 5 levels this is -(5 + 12) = -17, and a second table of 5 levels gives -(5 + 2) =
  // -7.
  LineCount(-((nTables > 0 ? levels(1) : 0) + 12));
  section(" CURRENT SPECIFICATION:");
  if (nTables <= 0) {
    put(1, "(A)", "    NO CURRENT TABLES HAVE BEEN SPECIFIED. ");
    return;
  }
  put(1, "(A)", "    CURRENT IS SPECIFIED BY THE FOLLOWING TABLE(S):");
  for (int t = 1; t <= nTables; ++t) {
    const int nz = levels(t);
    if (t > 1) LineCount(-(nz + 2));
    put(2, "(/A,I3)", "    TABLE NO.", truncated(c.tableNumber(t)));
    // The column line is printed over the table-number line ("+" carriage control).
    if (truncated(c.flag(t)) >= 1) {
      // Written with add because it must directly follow the table-number line it overprints; a
      // reservation here could move it to a new page, away from that line.
      add(1, "(A)", "+                           Z            V       (THE CURRENT IS RUNNING WITH THE WAVE)");
      add(1, "()");
      for (int l = 1; l <= nz; ++l) {
        const float z = c.Z(l, t), v = c.VX(l, t);
        // F11.3 has no room for -1000000.000, which takes 12 columns. If either value reaches this
        // magnitude, both are written in exponent form.
        if (std::fabs(z) >= 1.0e6f || std::fabs(v) >= 1.0e6f) {
          put(1, "(20X,E11.4,1X,E11.4)", z, v);
        } else {
          put(1, "(19X,F12.3,1X,F11.3)", z, v);
        }
      }
    } else {
      add(1, "(A)", "+                           Z           VX          VY          VZ ");
      add(1, "()");
      for (int l = 1; l <= nz; ++l) {
        put(1, "(19X,F12.3,3(1X,F11.3))", c.Z(l, t), c.VX(l, t), c.VY(l, t), c.VZ(l, t));
      }
      // A flag below 1 gives the three-component table, and a negative one also adds this note; a
      // flag of 0 gives the table alone.
      if (c.flag(t) < 0.0f) {
        put(3, "(/A/A)", "    NOTE :   CURRENT DIRECTION THETA HAS BEEN TAKEN INTO ACCOUNT",
            "             WHEN SETTING UP THE TABLE ABOVE.");
      }
    }
  }
}

}  // namespace

// Runs the sections in listing order, each writing below the one before. LOGERR is handed through
// all of them, and the sections in this file set it but do not clear it, so an error does not stop
// the later sections from being listed. LOGCHK is used here for the trace alone.
void SLOA81(bool LOGCHK, bool& LOGERR) {
  const int trace = gPrintControlBlock.traceLevel;
  if (trace >= 5) put(2, "(/A)", " ENTERING SUBROUTINE SLOA81 ");
  if (trace >= 6) put(2, "(A/A,L1)", "    WITH INPUT PARAMETERS:", "       LOGCHK = ", LOGCHK);

  moment_reference_point();
  member_segmentation();
  segmentation_by_members(LOGERR);
  water_depths(LOGERR);
  current_tables();
  LoadSummaryMemberPrints(LOGERR);
  LoadSummaryKinematicsPrints(LOGERR);
  LoadSummaryNewWave(LOGERR);
  LoadSummaryConductorPrints(LOGERR);
  LoadSummaryDeterministicSeas(LOGERR);
  LoadSummarySeaInput(LOGERR);
  LoadSummarySimulatedSea(LOGERR);
  LoadSummaryLoadSimulation(LOGERR);
  LoadSummaryConstrainedWave(LOGERR);
  LoadSummaryFrequencyDomainSeas(LOGERR);
  LoadSummaryTank(LOGERR);
  LoadSummaryWind(LOGERR);

  if (trace >= 5) put(2, "(/A)", " LEAVING SUBROUTINE SLOA81 ");
  if (trace >= 6) put(2, "(A/A,L1)", "    WITH OUTPUT PARAMETERS:", "       LOGERR = ", LOGERR);
}
