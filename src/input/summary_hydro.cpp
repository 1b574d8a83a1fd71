// Hydrodynamic data summary SHYD81: its frame, the listing helpers of its
// sections, and the first sections: the API recipe, coefficients by depth
// and diameter, the drag and inertia function tables with their checks
// against each other, the marine growth and the sea states, and the notice
// when no coefficients are given.
#include <cmath>
#include <string>

#include "input/card_reader.h"
#include "input/card_tables.h"
#include "input/hydro_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "input/summaries.h"
#include "input/summary_hydro.h"
#include "platform/numconv.h"

namespace shyd {

int unit() { return gPrintControlBlock.listingUnit; }

void line(std::string_view text) { put(1, "(A)", text); }

// A count of zero or less writes nothing. Each empty line goes out as its own one-line write, so
// the page count advances line by line and not by a block of n.
void blank(int n) {
  for (int i = 0; i < n; ++i) put(1, "()");
}

void raw(std::string_view text) { rio::writef(unit(), "(A)", text); }

void heading(std::string_view title, int dashes) {
  blank(2);
  line(title);
  line(" " + std::string(static_cast<size_t>(dashes), '-'));
}

// A positive count is weighed against the room left on the page, with 12 lines added to it. With
// 60 lines per page and 40 used, 8 rows give 8 + 40 + 12 = 60 and LineCount(100) is called, while
// 7 rows give 59 and the page is left alone. A count of zero or less reserves six lines instead.
void precheck(int count) {
  const PrintControlBlock& p = gPrintControlBlock;
  if (count > 0) {
    if (count + p.lineCount + 12 >= p.linesPerPage) LineCount(100);
  } else {
    LineCount(-6);
  }
}

std::string member_columns(const Range& v, std::string_view setName, Conv conv, bool hasSetNames,
                           bool directional) {
  // Both conversions give the same number for reals that hold whole numbers, even when stored
  // slightly low. They part on other values: 2.7 becomes 3 with Nearest, but 2.8 cut to 2 with
  // PlusTenth. A section should therefore keep to one of them.
  const auto iv = [conv](float x) { return conv == Conv::Nearest ? nint_sat(x) : int_sat(x + 0.1); };
  const int first = iv(v[0]), last = iv(v[1]), type = iv(v[3]);
  int step = iv(v[2]), index = iv(v[4]);
  // A step or index of 0 is listed as 1. First member, last member and type get no such default,
  // because a zero in the first two selects the layout below.
  if (step == 0) step = 1;
  if (index == 0) index = 1;
  // Each layout fills the same width, so value columns appended by a caller line up whichever
  // branch is taken. A directional range takes 1+8+3+8+3+8+1+8+3+8 = 51 characters, and the plain
  // one 52. The buffer is larger and is cut to that width at the end.
  std::string buf(64, ' ');
  const CharRef field(buf.data(), static_cast<int>(buf.size()));
  // The set name is tested first, as such a row has no first member number. A zero first member in
  // a table without set names falls through and is listed as a number. The name is cut or padded
  // to eight characters by the text type to fit A8.
  if (hasSetNames && first == 0) {
    const Text<8> name(setName);
    rio::writei(field, directional ? "(4X,A8,20X,I8,3X,I8)" : "(4X,A8,21X,I8,3X,I8)", name, type, index);
  } else if (last != 0) {
    rio::writei(field, directional ? "(1X,I8,3X,I8,3X,I8,1X,I8,3X,I8)" : "(1X,I8,6X,I8,1X,I8,1X,I8,3X,I8)",
                first, last, step, type, index);
  } else {
    rio::writei(field, directional ? "(1X,I8,23X,I8,3X,I8)" : "(1X,I8,24X,I8,3X,I8)", first, type, index);
  }
  buf.resize(directional ? 51 : 52);
  return buf;
}

// The value titles are appended to the middle line only, so they must begin with the spacing that
// places them over the values following the member columns. The flags must match those given to
// member_columns, or the headings shift against the rows.
void member_heading(std::string_view valueTitles, bool setVariant, bool directional) {
  line("                              BY       OF      AND ACTUAL");
  line(std::string(directional ? "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUPERELEMENT"
                               : "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT") +
       std::string(valueTitles));
  line(setVariant ? "    ( OR SETNAME )            OF      TYPE       INDEX"
                  : "                              OF      TYPE       INDEX");
}

// The page number is taken at construction, which counts as the page that already carries the
// heading. Construct the pager once the first heading has been written; it does not write that one
// itself.
RowPager::RowPager(std::string_view titles, bool setVariant, bool directional)
    : titles_(titles), setVariant_(setVariant), directional_(directional),
      page_(gPrintControlBlock.pageNumber) {}

void RowPager::before_row(int lines) {
  // Room is asked for before the page numbers are compared, because this request is what may start
  // a new page. Compared the other way round, the row could land on a fresh page without its
  // heading.
  LineCount(-lines);
  if (gPrintControlBlock.pageNumber != page_) {
    member_heading(titles_, setVariant_, directional_);
    // Read again after the heading is written, so the heading is not repeated for the following
    // rows of the same page.
    page_ = gPrintControlBlock.pageNumber;
  }
}

void longitudinal_warning() {
  LineCount(-4);
  blank();
  line(" *** WARNING : LONGITUDINAL DRAG COEFFICIENT DEFINED ");
  line("               LONGITUDINAL DRAG FORCES ARE NOT TRANSFERRED TO THE LOADS INTERFACE FILES");
}

namespace {

// LOGERR is raised here and not lowered, so an error found by an earlier section survives the
// later ones. The listing goes on after an error, which lets one run report several of them.
void error_line(bool& LOGERR, std::string_view text) {
  blank();
  line(text);
  LOGERR = true;
}

void conflict(bool& LOGERR, std::initializer_list<std::string_view> lines) {
  blank();
  line("    *** ERROR: INPUT SPECIFICATIONS IN CONFLICT. ");
  // An empty string in the list stands for an empty line, which lets a caller set a gap between
  // the common first line and its own text.
  for (std::string_view l : lines) l.empty() ? blank() : line(l);
  LOGERR = true;
}

// Each switch is read by its sign. For the wake switch, a negative value means no adjustment, a
// positive one measures the angle from the orbital plane, and zero measures it from the vertical.
// Doppler and current produce a line only when negative.
void api_lines(bool& LOGERR) {
  const RunControlBlock& r = gRunControlBlock;
  const CoefficientTables& c = gCoefficientTables;
  const CardCountBlock& k = gCardCountBlock;
  blank();
  line("    DRAG AND INERTIA COEFFICIENTS ARE CALCULATED  ACCORDING TO API RP 2A-WSD.");
  blank(2);
  if (r.apiDopplerSwitch < 0) line("    DOPPLER EFFECTS ARE NEGLECTED.");
  if (r.apiWakeSwitch < 0) {
    line("    COEFFICIENTS ARE NOT ADJUSTED FOR  WAKE ENCOUNTER EFFECTS.");
  } else if (r.apiWakeSwitch > 0) {
    // The apostrophe is the right single quotation mark of code page 1252.
    put(1, "(A,F3.0,A)", "    COEFFICIENTS FOR MEMBERS WITHIN ", r.apiWakeAngle,
        " DEGREES OF THE WAVEKINEMATIC\x92S ORBITAL PLAN ARE ADJUSTED FOR WAKE ENCOUNTER EFFECTS.");
  } else {
    put(1, "(A,F3.0,A)", "    COEFFICIENTS FOR MEMBERS WITHIN ", r.apiWakeAngle,
        " DEGREES OF THE VERTICAL ARE ADJUSTED FOR WAKE ENCOUNTER EFFECTS.");
  }
  blank();
  // The current line qualifies the wake amplification factor, so it is left out when wake
  // adjustment itself is switched off.
  if (r.apiCurrentSwitch < 0 && r.apiWakeSwitch >= 0) {
    line("    THE WAKE ENCOUNTER AMPLIFICATION FACTOR IS NOT ADJUSTED DUE TO CURRENT.");
    blank();
  }
  // API together with CDRG or CMAS is accepted with a warning and leaves LOGERR as it was; API
  // together with SEAFRQ, SEASIM or SEASIM2 cards raises it.
  if (c.drag.count > 0) {
    line("    WARNING: CDRG IS USED TOGETHER WITH API.");
    line("             MORISON COEFFICIENTS CALCULATED BY CDRG BY DEFAULT WILL OVERRIDE MORISON "
         "COEFFICIENTS CALCULATED BY API FOR ALL MEMBERS.");
  }
  if (c.inertia.count > 0) {
    blank();
    line("    WARNING: CMAS IS USED TOGETHER WITH API.");
    line("             MORISON COEFFICIENTS CALCULATED BY CMAS BY DEFAULT WILL OVERRIDE MORISON "
         "COEFFICIENTS CALCULATED BY API FOR ALL MEMBERS.");
  }
  if (k.nSEAFRQ > 0 || k.nSEASIM > 0 || k.nSEASIM2 > 0) {
    error_line(LOGERR,
               "    *** ERROR: THE API COMMAND IS ONLY APPLICABLE FOR DETERMINISTIC WAVE LOAD ANALYSIS *** ");
  }
}

void depth_coefficients() {
  const CoefficientTables& c = gCoefficientTables;
  blank();
  line("    DRAG AND INERTIA COEFFICIENTS AS FUNCTION OF DEPTH ARE GIVEN BY:");
  blank();
  line("    BETWEEN ELEVATIONS     Z1   AND   Z2         CDN         CDL         CMN    ");
  blank();
  bool longitudinal = false;
  // At most ten rows are listed, whatever the card count says. This bound keeps the row index
  // limited when nCOEF is larger.
  for (int n = 1; n <= std::min(c.nCOEF, 10); ++n) {
    bool large = false;
    // One large value switches the whole row to exponent form. F11.3 has room for -999999.999,
    // which is exactly 11 characters, but -1000000.000 needs 12 and would come out as asterisks.
    // E11.4 holds it as -0.1000E+07 in the same width, so the columns stay aligned.
    for (int j = 1; j <= 5; ++j) large = large || std::fabs(c.COEF(n, j)) >= 1.0e6f;
    put(1, large ? "(19X,5(1X,E11.4))" : "(19X,5(1X,F11.3))", c.COEF(n, 1), c.COEF(n, 2), c.COEF(n, 3), c.COEF(n, 4), c.COEF(n, 5));
    if (c.COEF(n, 4) != 0.0f) longitudinal = true;
  }
  // The warning matters only when interface files are saved, and it is given once after the table,
  // however many rows have a nonzero CDL in column 4.
  if (longitudinal && gRunControlBlock.ILFSAV > 0) {
    blank(2);
    line(" *** WARNING : LONGITUDINAL DRAG COEFFICIENT DEFINED ");
    line("               LONGITUDINAL DRAG FORCES ARE NOT TRANSFERRED TO THE LOADS INTERFACE FILES");
  }
  blank();
}

void diameter_coefficients(bool& LOGERR) {
  const CoefficientTables& c = gCoefficientTables;
  if (c.nCDIA > 0) {
    LineCount(-7);
    blank();
    line("    DRAG AND INERTIA COEFFICIENTS AS FUNCTION OF MEMBER DIAMETER ARE GIVEN BY:");
    blank();
    line("    MEMBER DIAMETER     CDN        CMN");
    blank();
    // Each CDIA card carries two points, so six cards give at most twelve. With an odd number of
    // points the last card is half empty: three cards give 6 points, and if the sixth is zero in
    // all three columns, 5 are listed. Zero points before the last one are still listed.
    int points = 2 * std::min(c.nCDIA, 6);
    if (c.CDIA(points, 1) == 0.0f && c.CDIA(points, 2) == 0.0f && c.CDIA(points, 3) == 0.0f) points -= 1;
    for (int p = 1; p <= points; ++p) put(1, "(4X,3F12.3)", c.CDIA(p, 1), c.CDIA(p, 2), c.CDIA(p, 3));
    blank();
  }
  if (c.nCDFN > 0) {
    LineCount(-7);
    blank();
    line("    DRAG AND INERTIA COEFFICIENTS AS FUNCTION OF MEMBER DIAMETER, FOR FOULED AND NON-FOULED "
         "MEMBERS, ARE GIVEN BY:");
    blank();
    line("    MEMBER DIAMETER     CDNF       CDLF        CMNF        CMLF        CDNNF       CDLNF       "
         "CMNNF       CMLNF");
    blank();
    for (int n = 1; n <= std::min(c.nCDFN, 12); ++n) {
      float row[9];
      for (int j = 1; j <= 9; ++j) row[j - 1] = c.CDFN(n, j);
      put(1, "(4X,9F12.3)", rio::arr(row, 9));
    }
    blank();
    // Both tables are listed before the conflict is reported, so the user sees the input that
    // clashes above the message.
    if (c.nCDIA > 0) {
      conflict(LOGERR, {"               CDIA AND CDFN CARDS CAN NOT BE  APPLIED SIMULTANEOUSLY *** "});
    }
  }
}

// One part of the drag (CDRG) or inertia (CMAS) tables; returns n0, the
// number of its tables with ROUGHNUM 0.
int function_tables(bool drag, bool& LOGERR) {
  const CoefficientTables& c = gCoefficientTables;
  const CoefficientFunctionTable& t = drag ? c.drag : c.inertia;
  const CoefficientFunctionTable& other = drag ? c.inertia : c.drag;
  // The table count, and the point count of each table further down, are held within the array
  // dimensions, so an odd count cannot drive the loops past them.
  const int nt = std::clamp(t.nTables(), 0, CoefficientFunctionTable::kRoughness);

  // Kind 1 means Reynolds number, kind 2 Keulegan-Carpenter number, and kind 3 that both were
  // given. With kind 3 no table is listed, as there is no single argument column to head; the
  // conflict below is reported instead.
  if (t.kind == 1 || t.kind == 2) {
    const bool rn = t.kind == 1;
    LineCount(100);
    // The first index is the drag flag used as a number, 0 for inertia and 1 for drag; the second
    // is 0 for Reynolds and 1 for Keulegan-Carpenter. Keep this order if texts are added.
    static const char* const titles[2][2] = {
        {"    INERTIA COEFFICIENTS AS FUNCTION OF ROUGHNESS COEFFICIENT AND REYNOLDSNUMBER ARE GIVEN BY:",
         "    INERTIA COEFFICIENTS AS FUNCTION OF ROUGHNESS COEFFICIENT AND KEULEGAN-CARPENTER NUMBER ARE "
         "GIVEN BY:"},
        {"    DRAG COEFFICIENTS AS FUNCTION OF ROUGHNESS COEFFICIENT AND REYNOLDSNUMBER ARE GIVEN BY:",
         "    DRAG COEFFICIENTS AS FUNCTION OF ROUGHNESS COEFFICIENT AND KEULEGAN-CARPENTER NUMBER ARE GIVEN "
         "BY:"}};
    static const char* const columns[2][2] = {
        {"    ROUGHNUM      RN        CMN", "    ROUGHNUM      KC       CMN"},
        {"    ROUGHNUM      RN       CDN", "    ROUGHNUM      KC       CDN"}};
    blank();
    line(titles[drag][rn ? 0 : 1]);
    blank();
    line(columns[drag][rn ? 0 : 1]);
    for (int e = 1; e <= nt; ++e) {
      const int points = std::clamp(t.nPoints(e), 0, CoefficientFunctionTable::kPoints);
      // The whole table is reserved at once, its points plus two more lines, to keep one roughness
      // value together on a page.
      LineCount(-(points + 2));
      blank();
      for (int k = 1; k <= points; ++k) {
        // The 0P after the Reynolds number cancels the scale factor 1P. Without it the factor
        // would carry on to the F5.3 field and print a coefficient of 0.700 as 7.000. A nonzero
        // write status adds a warning under the row but does not raise LOGERR.
        const int status = rn ? put(1, "(5X,F6.4,2X,1PE10.2,0P,3X,F5.3)", t.roughness(e), t.argument(k, e),
                                    t.coefficient(k, e))
                              : put(1, "(5X,F6.4,4X,F5.1,5X,F5.3)", t.roughness(e), t.argument(k, e),
                                    t.coefficient(k, e));
        if (status != 0) {
          blank();
          line("    *** WARNING: ROUGHNUM AND/OR RN-VALUE OUTSIDE  NORMAL RANGE *** ");
        }
      }
    }
  }

  const EnvironmentConstants& env = gEnvironmentConstants;
  // Reynolds number has the viscosity as its divisor, so a zero value cannot be used with these
  // tables. The check applies for units flag 1 only.
  if (t.kind == 1 && int_sat(env.unitsFlag + 0.1) == 1 && env.waterViscosity == 0.0f) {
    blank();
    line("    *** ERROR: FLUID KINEMATIC VISCOSITY MUST BE SPECIFIED WHEN COEFFICIENTS");
    line("               ARE SPECIFIED AS FUNCTION OF REYNOLDS NUMBER ***");
    LOGERR = true;
  }
  if (t.kind == 3) {
    conflict(LOGERR, {drag ? "               CDN AS FUNCTION OF BOTH REYNOLDS NUMBER AND KEULEGAN CARPENTER "
                             "NUMBER ARE SPECIFIED *** "
                           : "               CMN AS FUNCTION OF BOTH REYNOLDS NUMBER AND KEULEGAN CARPENTER "
                             "NUMBER ARE SPECIFIED *** "});
  }
  // Drag and inertia must be given together when they depend on flow numbers. The texts are
  // indexed by the table at hand but name the other one: with drag set, the message says that
  // inertia is missing.
  if (other.count <= 0 && (t.kind == 1 || t.kind == 2)) {
    static const char* const missing[2][2] = {
        {"    *** ERROR: SPECIFICATION OF DRAG COEFFICIENTS AS FUNCTION OF REYNOLDSNUMBER ARE MISSING *** ",
         "    *** ERROR: SPECIFICATION OF DRAG COEFFICIENTS AS FUNCTION OF KEULEGAN-CARPENTER NUMBER ARE "
         "MISSING *** "},
        {"    *** ERROR:SPECIFICATION OF INERTIA COEFFICIENTS AS FUNCTION OF REYNOLDSNUMBER ARE MISSING *** ",
         "    *** ERROR:SPECIFICATION OF INERTIA COEEFICIENTS AS FUNCTION OF KEULEGAN-CARPENTER NUMBER ARE "
         "MISSING *** "}};
    error_line(LOGERR, missing[drag][t.kind - 1]);
  }

  // Roughness: the ROUGHNUM 0 table serves members without marine-growth roughness.
  int n0 = 0;
  // Only an exact zero counts as the smooth table. Together with nh, the growth rows with a
  // positive fourth column, it decides the messages below. Roughnesses 0 and 0.01 without rough
  // growth give a warning, 0.01 and 0 give the order error, and 0.01 alone without rough growth
  // gives the missing-table error.
  for (int e = 1; e <= nt; ++e) n0 += t.roughness(e) == 0.0f ? 1 : 0;
  int nh = 0;
  const MarineGrowthTable& m = gMarineGrowthTable;
  for (int r = 1; r <= std::min(m.count, 100); ++r) nh += m.rows(r, 4) > 0.0f ? 1 : 0;
  if (n0 > 0 && t.roughness(1) != 0.0f) {
    error_line(LOGERR, drag ? "    *** ERROR: CDRG-TABLE FOR ROUGHNUM=0 MUST BE THE FIRST TABLE SPECIFIED *** "
                            : "    *** ERROR: CMAS-TABLE FOR ROUGHNUM=0 MUST BE THE FIRST TABLE SPECIFIED *** ");
  } else if (n0 > 0 && n0 < nt && nh == 0) {
    blank();
    line(drag ? "    *** WARNING: CDRG-TABLES FOR NONZERO ROUGHNUM WILL BE IGNORED BECAUSE NO NONZERO"
              : "    *** WARNING: CMAS-TABLES FOR NONZERO ROUGHNUM WILL BE IGNORED BECAUSE NO NONZERO");
    line("                 HROUGH-VALUES HAVE BEEN SPECIFIED ON CARD TYPE MGRW *** ");
  }
  if (n0 == 0 && nh == 0) error_line(LOGERR, "    *** ERROR: NO ROUGHNUM=0 IS SPECIFIED TO USE WITH HROUGH=0 *** ");
  return n0;
}

void cross_checks(bool& LOGERR) {
  const CoefficientTables& c = gCoefficientTables;
  const CardCountBlock& k = gCardCountBlock;
  // This is reached only when both drag and inertia tables were given, so a difference here is a
  // real mismatch and not the absence of one set.
  if (c.drag.kind != c.inertia.kind) {
    conflict(LOGERR, {"               FUNCTION IDENTIFIER CTID IS NOT EQUAL FOR DRAG AND INERTIA COEFFICIENT "
                      "SPECIFICATION *** "});
  }
  if (c.nCDIA > 0 || c.nCDFN > 0) {
    conflict(LOGERR, {"               CDN AND CMN AS FUNCTION OF BOTH KC/RN-NUMBER AND MEMBER DIAMETER IS "
                      "SPECIFIED *** "});
  }
  if (c.drag.kind == 2 && c.inertia.kind == 2 && c.nCOEF == 0 && c.nCDIA == 0 && c.nCDFN == 0) {
    const int rows = std::min(k.nSEA, SeaCardTable::kRows);
    for (int s = 1; s <= rows; ++s) {
      const auto& sea = gSeaCardTable.SEA;
      // Sea type 9 is calm sea, and a positive second column marks a current with it. The check
      // runs only if both tables use Keulegan-Carpenter number and no depth or diameter
      // coefficients exist to fall back on. Each such sea state gives its own message.
      if (int_sat(sea(s, 1) + 0.1) == 9 && int_sat(sea(s, 2) + 0.1) > 0) {
        conflict(LOGERR, {"", "               KEULEGAN-CARPENTER NUMBER DEPENDENCE IS NOT APPLICABLE",
                          "               IN CALM SEA CONDITIONS WITH CURRENT *** "});
      }
    }
  }
  if (k.nSEASIM > 0 || k.nSEASIM2 > 0) {
    conflict(LOGERR, {"               REYNOLDS OR KEULEGAN CARPENTER NUMBER DEPENDENCE OF",
                      "               HYDRODYNAMIC COEFFICIENTS IS NOT APPLICABLE FOR TIMESIMULATIONS ***"});
  }
  // LINMET is stored in the shared run block, not just tested here. This happens only when both
  // function tables are present, as the caller skips these checks otherwise.
  gRunControlBlock.LINMET = int_sat(gSeaSimulationInput.SEAFRQ[0][0] + 0.1);
  if (k.nSEAFRQ > 0 && gRunControlBlock.LINMET == 1) {
    conflict(LOGERR, {"               REYNOLDS OR KEULEGAN CARPENTER NUMBER DEPENDENCE OF HYDRODYNAMIC "
                      "COEFFICIENTS",
                      "               IS NOT APPLICABLE FOR FREQUENCY DOMAIN CALCULATIONS WITH EQUIVALENT "
                      "LINEARIZATION ***"});
  }
}

void absent_coefficients() {
  const CoefficientTables& c = gCoefficientTables;
  const CardCountBlock& k = gCardCountBlock;
  // The counts are added so that a single nonzero source is enough to leave without a message.
  // SPEC and CDIR are not in the sum, since they cover selected members; they only decide between
  // the information and the warning text. Neither raises LOGERR.
  if (c.nCDFN + k.nAPI + c.nCDIA + c.nCOEF + c.drag.count + c.inertia.count != 0) return;
  blank();
  if (k.nSPEC == 0 && gMemberRangeTables.nCDIR == 0) {
    line("    *** INFO: HYDRODYNAMIC COEFFICIENTS HAVE NOT BEEN SPECIFIED BY THE HALDU ANALYSIS");
    line("        CONTROL DATA. ENSURE THAT THE COEFFICIENTS ARE SPECIFIED ON THE ORVEX INTERFACE FILE *** ");
  } else {
    line("    *** WARNING: HYDRODYNAMIC COEFFICIENTS ARE ONLY SPECIFIED ON CARD TYPE SPEC/CDIR THROUGH THE");
    line("        HALDU ANALYSIS CONTROL DATA. BE SURE THAT ANY LACKING INFORMATION IS GIVEN ON THE");
    line("        ORVEX INTERFACE FILE *** ");
  }
}

}  // namespace

void coefficient_sections(bool& LOGERR, Marks& marks) {
  const CoefficientTables& c = gCoefficientTables;
  LineCount(-14);
  heading(" HYDRODYNAMIC COEFFICIENTS:", 26);
  if (gRunControlBlock.apiGiven == 1) api_lines(LOGERR);
  if (c.nCOEF > 0) depth_coefficients();
  diameter_coefficients(LOGERR);
  // The marks keep their initial 0 when a table set is not given, so a later section reads 0 both
  // for no tables and for tables without ROUGHNUM 0.
  if (c.drag.count > 0) marks.n0Drag = function_tables(true, LOGERR);
  if (c.inertia.count > 0) marks.n0Inertia = function_tables(false, LOGERR);
  // Comparing the two sets needs both; a missing partner has already been reported by
  // function_tables.
  if (c.drag.count > 0 && c.inertia.count > 0) cross_checks(LOGERR);
  absent_coefficients();
}

}  // namespace shyd

void SHYD81(bool LOGCHK, bool& LOGERR) {
  const int lev = gPrintControlBlock.traceLevel;
  if (lev > 4) shyd::put(2, "(/,A)", " ENTERING SUBROUTINE SHYD81 ");
  if (lev > 5) shyd::put(2, "(A,/,A,L1)", "    WITH INPUT PARAMETERS: ", "       LOGCHK = ", LOGCHK);

  // The marks carry results from the first section to the second, so the coefficient sections must
  // run before the growth sections read them.
  shyd::Marks marks;
  shyd::coefficient_sections(LOGERR, marks);
  shyd::api_and_growth_sections(LOGERR, marks);
  shyd::cgwd_section(LOGERR);
  shyd::member_property_sections(LOGERR);
  shyd::priority_sections(LOGERR);

  if (lev > 4) shyd::put(2, "(/,A)", " LEAVING SUBROUTINE SHYD81 ");
  if (lev > 5) shyd::put(2, "(A,/,A,L1)", "    WITH OUTPUT PARAMETERS: ", "       LOGERR = ", LOGERR);
}
