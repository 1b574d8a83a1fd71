// Geometry summary and check: the geometry data set section by section
// (batch-mode structure, conductors, conductor arrays, legs, overlapping,
// flooded and eliminated members, eliminated superelement types, mudplane),
// with the checks of the batch-mode structure and the leg codes.
#include <algorithm>
#include <string_view>

#include "frame/page.h"
#include "input/card_tables.h"
#include "input/geometry_tables.h"
#include "input/run_blocks.h"
#include "input/summaries.h"
#include "input/summary_load.h"
#include "platform/numconv.h"

using summary::add;
using summary::heading;
using summary::put;
using summary::truncated;

namespace {

CardCountBlock& K() { return gCardCountBlock; }
GeometryTables& G() { return gGeometryTables; }

// A table whose column header is written again when a row starts a new page.
template <class Header>
class PagedRows {
 public:
  // The header is written first and the page number taken afterwards, so the first row is compared
  // with the page on which the header ended.
  explicit PagedRows(Header header) : header_(header) {
    header_();
    page_ = gPrintControlBlock.pageNumber;
  }
  template <class... A>
  void row(std::string_view fmt, const A&... a) {
    // Room for the row is requested before the page numbers are compared, since the request may
    // start a new page. Comparing first would miss that change, and the row would stand on the new
    // page without a header.
    LineCount(-1);
    if (gPrintControlBlock.pageNumber != page_) {
      header_();
      page_ = gPrintControlBlock.pageNumber;
    }
    add(1, fmt, a...);
  }

 private:
  Header header_;
  int page_ = 0;
};

// Value shown for a step or superelement index: 0 is listed as 1.
int at_least_one(float v) {
  // The test is made on the converted integer. Negative values are passed on unchanged, so they
  // remain visible in the listing.
  const int i = truncated(v);
  return i == 0 ? 1 : i;
}

// Lists nodes, members and diameter categories and sets LOGERR when one of the three is missing.
// The parts do not depend on each other's success, so an empty data set gives all three errors in
// one run. Each loop is held to its table size, even when the card count is larger.
void batch_structure(bool& LOGERR) {
  const CardCountBlock& k = K();
  GeometryTables& g = G();
  LineCount(-12);
  heading("BATCH MODE STRUCTURE DEFENITION:", 32);

  if (k.nNODE <= 0) {
    put(2, "(/A)", "    *** ERROR: NO NODE COORDINATES DEFINED *** ");
    LOGERR = true;
  } else {
    put(2, "(A/)", "    NODES DEFINED:");
    PagedRows nodes([] {
      add(2, "(A/)", "    NODENUMBER   X-COORDINATE   Y-COORDINATE   Z-COORDINATE");
    });
    for (int i = 1; i <= std::min(k.nNODE, GeometryTables::kNodes); ++i) {
      nodes.row("(2X,I8,8X,E10.2,5X,E10.2,5X,E10.2)", truncated(g.NODE(i, 1)), g.NODE(i, 2),
                g.NODE(i, 3), g.NODE(i, 4));
    }
  }

  if (k.nMEMB <= 0) {
    put(2, "(/A)", "    *** ERROR: NO MEMBERS DEFINED *** ");
    LOGERR = true;
  } else {
    put(2, "(A/)", "    MEMBERS DEFINED:");
    PagedRows members([] {
      add(4, "(A/A/A/)", "                    NODE      NODE",
          "    MEMBERNUMBER   NUMBER    NUMBER   DIAMETER",
          "                  AT END 1  AT END 2  CATEGORY");
    });
    const int nDiam = std::min(k.nDIAM, GeometryTables::kDiameters);
    int undefined = 0;
    for (int i = 1; i <= std::min(k.nMEMB, GeometryTables::kMembers); ++i) {
      members.row("(3X,I8,4X,I8,2X,I8,7X,I3)", g.MEMB(i, 1), g.MEMB(i, 2), g.MEMB(i, 3),
                  g.MEMB(i, 4));
      // The category check is skipped when no diameters exist. That case gets its own error
      // further down, and checking here would add a second message with the same cause.
      if (nDiam > 0) {
        bool found = false;
        // Categories are integers in the member table but floating-point numbers in the diameter
        // table, so the latter are converted before comparing. With categories 1, 2 and 3 defined,
        // a member of category 7 matches none and is counted as undefined.
        for (int j = 1; j <= nDiam && !found; ++j) found = g.MEMB(i, 4) == truncated(g.DIAM(j, 1));
        if (!found) ++undefined;
      }
    }
    // Reported once after the table, however many members are affected, so that the message does
    // not break up the rows.
    if (undefined > 0) {
      put(2, "(/A)",
          "    *** ERROR: UNDEFINED DIAMETER CATEGORIES ARE REFERENCED ON CARD TYPE MEMB *** ");
      LOGERR = true;
    }
  }

  if (k.nDIAM <= 0) {
    put(2, "(/A)", "    *** ERROR: NO DIAMETER CATEGORIES DEFINED *** ");
    LOGERR = true;
  } else {
    const int n = std::min(k.nDIAM, GeometryTables::kDiameters);
    LineCount(-(4 + n));  // the whole table on one page when it fits
    add(4, "(//A/)", "    DIAMETER CATEGORIES DEFINED:");
    PagedRows diameters([] { add(2, "(A/)", "    CATEGORYNUMBER      DIAMETER"); });
    for (int i = 1; i <= n; ++i) {
      diameters.row("(6X,I5,11X,E10.2)", truncated(g.DIAM(i, 1)), g.DIAM(i, 2));
    }
  }
}

// The three-line column header of the member-range tables; withOffsets adds
// the DX and DY columns of conductor arrays.
void range_header(bool withOffsets) {
  // Four lines in both forms, so the line count passed to add holds for either. The column
  // positions belong to the formats in range_row; change them together.
  add(4, "(A/A/A/)", "                              BY       OF      AND ACTUAL",
      withOffsets
          ? "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT  SUP.ELEMENT       DX           DY"
          : "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT  SUP.ELEMENT",
      "    ( OR SETNAME )            OF      TYPE       INDEX   ");
}

// One member-range row in its form: a range, a single member or a set.
template <class Rows>
void range_row(Rows& rows, float first, float last, float step, float type, float index,
               const Text<8>& set, const float* offsets) {
  const int t = truncated(type), x = at_least_one(index);
  // A first member of 0 means that the row names a set; otherwise a last member of 0 means a
  // single member. For example, 12 and 0 list member 12 alone, while 101, 109 and step 0 list a
  // range with step 1. The formats fill 33 columns before the superelement type in each form
  // (4+8+21, 8+25, 8+9+8+1+6+1), which keeps type and index aligned.
  if (first == 0.0f) {
    if (offsets) {
      rows.row("(4X,A8,21X,I8,3X,I8,8X,E10.2,3X,E10.2)", set, t, x, offsets[0], offsets[1]);
    } else {
      rows.row("(4X,A8,21X,I8,3X,I8)", set, t, x);
    }
  } else if (last == 0.0f) {
    if (offsets) {
      rows.row("(I8,25X,I8,3X,I8,8X,E10.2,3X,E10.2)", truncated(first), t, x, offsets[0],
               offsets[1]);
    } else {
      rows.row("(I8,25X,I8,3X,I8)", truncated(first), t, x);
    }
  } else if (offsets) {
    rows.row("(I8,9X,I8,1X,I6,1X,I8,3X,I8,8X,E10.2,3X,E10.2)", truncated(first), truncated(last),
             at_least_one(step), t, x, offsets[0], offsets[1]);
  } else {
    rows.row("(I8,9X,I8,1X,I6,1X,I8,3X,I8)", truncated(first), truncated(last),
             at_least_one(step), t, x);
  }
}

void conductor_arrays() {
  const int n = std::min(K().nCOND, kMemberRangeRows);
  if (n <= 0) return;
  MemberRangeTables& m = gMemberRangeTables;
  LineCount(-15);
  heading("CONDUCTOR ARRAY MEMBERS:", 24);
  put(2, "(A/)", "    THE FOLLOWING MEMBERS HAVE BEEN SPECIFIED AS PART OF A CONDUCTOR ARRAY:");
  PagedRows rows([] { range_header(true); });
  for (int i = 1; i <= n; ++i) {
    // In this table the range data start at column 3 and the offsets DX and DY stand in columns 9
    // and 10, whereas the flooded and eliminated tables begin with the first member in column 1.
    const float offsets[2] = {m.XCOND(i, 9), m.XCOND(i, 10)};
    range_row(rows, m.XCOND(i, 3), m.XCOND(i, 4), m.XCOND(i, 5), m.XCOND(i, 6), m.XCOND(i, 7),
              m.condSets(i), offsets);
  }
}

// Rows of a table whose header is not repeated after a page break.
struct PlainRows {
  // Has the same call form as PagedRows::row, so range_row can be instantiated with either type
  // and needs no knowledge of page breaks.
  template <class... A>
  void row(std::string_view fmt, const A&... a) { put(1, fmt, a...); }
};

// Flooded or eliminated members: five columns per card.
void member_list(std::string_view title, int dashes, std::string_view sentence, int count,
                 const Array2<float, kMemberRangeRows, 5>& table,
                 const TextTable<8, kMemberRangeRows>& sets, bool repeatHeader) {
  // A count of zero or less drops the whole section, heading included. Counts above the table size
  // are cut to it.
  const int n = std::min(count, kMemberRangeRows);
  if (n <= 0) return;
  LineCount(-15);
  heading(title, dashes);
  put(2, "(A/)", sentence);
  // The two row writers are different types and range_row is a template on them, so the choice
  // made at run time needs a separate loop for each. The column order is first, last, step, type,
  // index in both.
  if (repeatHeader) {
    PagedRows rows([] { range_header(false); });
    for (int i = 1; i <= n; ++i) {
      range_row(rows, table(i, 1), table(i, 2), table(i, 3), table(i, 4), table(i, 5), sets(i),
                nullptr);
    }
  } else {
    range_header(false);
    PlainRows rows;
    for (int i = 1; i <= n; ++i) {
      range_row(rows, table(i, 1), table(i, 2), table(i, 3), table(i, 4), table(i, 5), sets(i),
                nullptr);
    }
  }
}

void legs(bool& LOGERR) {
  const int n = std::min(K().nLEG, GeometryTables::kLegs);
  GeometryTables& g = G();
  LineCount(-12);
  heading("LEG PERMEABILITY FACTORS:", 24);
  // The section heading is printed even without LEG cards, since the default of full buoyancy is
  // itself worth reporting. The return keeps the column header from standing over an empty table.
  if (n <= 0) {
    put(2, "(A/A)", "    DEFAULT VALUES FOR CPERM IS USED.",
        "    ALL LEGS ARE ASSUMED TO HAVE FULL BUOYANCY. ");
    return;
  }
  put(2, "(A/)", "    PERMEABILITY FACTORS HAVE BEEN DEFINED FOR LEGS AS:");
  put(4, "(A/A/A/)",
      "       MGWR        MGRW        SOIL        IS                                    OF         "
      "ACTUAL",
      "     BUOYANCY     WEIGHT    PERMEABILITY  DEFINED  NODENUMBER AND NODENUMBER SUP.ELEMENT "
      "AND SUP.ELEMENT",
      "      FACTOR      FACTOR      FACTOR     BETWEEN                                TYPE        "
      "INDEX");
  for (int i = 1; i <= n; ++i) {
    const float code = g.LEG(i, 1);
    // Legal codes are the fractions from 0 to 1 and exactly 2 or 3; 1.5 and -0.5 are errors. This
    // test and the branches of CODE81 describe the same set of codes, so a new code has to be
    // added in both places.
    if (code < 0.0f || (code > 1.0f && code != 2.0f && code != 3.0f)) {
      put(4, "(/A,I5,A/A,G10.4/)",
          "    *** ERROR: ILLEGAL VALUE SPECIFIED FOR BAWMG PARAMETER ON LEG CARD NO : ", i,
          "   ***", "               VALUE SPECIFIED : ", code);
      LOGERR = true;
    }
    float MGWR = 0.0f, MGRW = 0.0f;
    // A rejected card is still listed after its error message; CODE81 then supplies -1.00 for both
    // factors, which marks the row.
    CODE81(code, MGWR, MGRW);
    put(1, "(6X,F5.2,7X,F5.2,8X,F4.2,13X,I8,7X,I8,4X,I8,7X,I8)", MGWR, MGRW, g.LEG(i, 2),
        truncated(g.LEG(i, 3)), truncated(g.LEG(i, 4)), truncated(g.LEG(i, 5)),
        truncated(g.LEG(i, 6)));
  }
}

void overlaps() {
  const int n = std::min(K().nOVLP, GeometryTables::kOverlaps);
  if (n <= 0) return;
  GeometryTables& g = G();
  LineCount(-14);
  heading("OVERLAPPING MEMBERS:", 20);
  put(2, "(A/)", "    OVERLAPPING MEMBERS HAVE BEEN DEFINED AS:");
  PagedRows rows([] {
    add(4, "(A/A/A/)", "                                        OF             ACTUAL  ",
        "    MEMBERNUMBER  INTERSECTING END SUP.ELEMENT  AND SUP.ELEMENT",
        "                                       TYPE            INDEX   ");
  });
  for (int i = 1; i <= n; ++i) {
    // Type and index are shown as they are given: an index of 0 appears as 0 here, not as 1 as in
    // the member-range tables.
    rows.row("(3X,I8,7X,I8,7X,I8,9X,I8)", truncated(g.OVLP(i, 1)), truncated(g.OVLP(i, 2)),
             truncated(g.OVLP(i, 3)), truncated(g.OVLP(i, 4)));
  }
}

void eliminated_types() {
  const int n = std::min(K().nSELI, GeometryTables::kEliminatedTypes);
  if (n <= 0) return;
  LineCount(-10);
  heading("ELIMINATED SUPERELEMENT TYPES:", 28);
  put(3, "(/A/)", "    THE FOLLOWING SUPERELEMENT TYPES ARE  E X C L U D E D  FROM THE ANALYSIS:");
  for (int i = 1; i <= n; ++i) put(1, "(A,I3)", "    SUPERELEMENT TYPE:", truncated(G().SELI(i)));
}

void mudplane() {
  LineCount(-7);
  heading("MUDPLANE ELEVATION:", 19);
  // Without a card the default is printed as fixed text and the stored elevation is not read.
  // Changing the default therefore means changing this sentence too.
  if (K().nMUDP <= 0) {
    put(1, "(A)",
        "    THE DEFAULT VALUE 0.00 IN THE STRUCTURE COORDINATE SYSTEM IS USED FOR THE MUDPLANE "
        "ELEVATION. ");
  } else {
    put(1, "(A,G10.4,A)", "    THE MUDPLANE ELEVATION IS SET TO ", G().mudplane,
        " IN THE STRUCTURE COORDINATE SYSTEM. ");
  }
}

}  // namespace

void CODE81(float code, float& MGWR, float& MGRW) {
  // A code from 0 to 1 is used directly as both factors, so 0.3 gives 0.3 and 0.3. The codes 2 and
  // 3 switch one factor fully on and the other off: 2 gives buoyancy 0 and weight 1, 3 the
  // reverse. The value -1 for both means that the code was not recognised; no error flag is set
  // here.
  if (code >= 0.0f && code <= 1.0f) {
    MGWR = code;
    MGRW = code;
  } else if (code == 2.0f) {
    MGWR = 0.0f;
    MGRW = 1.0f;
  } else if (code == 3.0f) {
    MGWR = 1.0f;
    MGRW = 0.0f;
  } else {
    MGWR = -1.0f;
    MGRW = -1.0f;
  }
}

// Runs the sections in the order of the listing. Only batch_structure and legs receive LOGERR; the
// others print without checking.
void SGEO81(bool LOGCHK, bool& LOGERR) {
  const int trace = gPrintControlBlock.traceLevel;
  const CardCountBlock& k = K();
  if (trace >= 5) put(2, "(/A)", " ENTERING SUBROUTINE SGEO81 ");
  if (trace >= 6) put(1, "(A,A,L1)", "    WITH INPUT PARAMETERS: ", "       LOGCHK = ", LOGCHK);

  if (gRunControlBlock.IMODE != 0) {
    // Only the first card type found is named, in the order NODE, MEMB, DIAM. With no nodes, five
    // members and two diameters the warning names MEMB. The cards are ignored, so this does not
    // count as an error.
    const char* card = k.nNODE > 0 ? "NODE" : k.nMEMB > 0 ? "MEMB" : k.nDIAM > 0 ? "DIAM" : nullptr;
    if (card) {
      put(2, "(/A,A4,A)", "    *** WARNING: INFORMATION ON CARD TYPE ", card,
          " IS IGNORED IN INTERFACE MODE *** ");
    }
  } else {
    batch_structure(LOGERR);
  }

  if (k.nXXXX > 0 || k.nATCH > 0) {
    LineCount(-6);
    heading("CONDUCTORS DEFENITION/ATTACHMENT:", 33);
    put(1, "(A)", "    CONDUCTORS CANNOT BE TREATED IN PRESENT VERSION OF HALDU. ");
  }
  conductor_arrays();
  legs(LOGERR);
  overlaps();
  const MemberRangeTables& m = gMemberRangeTables;
  member_list("FLOODED MEMBERS:", 16, "    THE FOLLOWING MEMBERS HAVE BEEN SPECIFIED AS FLOODED:",
              k.nFLOO, m.XFLOO, m.flooSets, true);
  member_list("ELIMINATED MEMBERS:", 19, "    LOADS ARE  N O T  CALCULATED ON THE FOLLOWING MEMBERS:",
              k.nELIM, m.XELIM, m.elimSets, false);
  eliminated_types();
  mudplane();

  if (trace >= 5) put(2, "(/A)", " LEAVING SUBROUTINE SGEO81 ");
  if (trace >= 6) put(2, "(A/A,L1)", "    WITH OUTPUT PARAMETERS: ", "       LOGERR = ", LOGERR);
}
