// Hydrodynamic data summary: cards fed through the card interpreter, the
// summary's listing lines and checks, section by section.
#include <algorithm>
#include <string>
#include <vector>

#include "card_feed.h"
#include "input/card_handlers.h"
#include "input/load_tables.h"
#include "input/summaries.h"
#include "input/summary_hydro.h"

namespace {

using cardfeed::Card;
using cardfeed::CardFeed;

// Cards go through the interpreter into global tables, SHYD81 reads those tables and writes the
// listing, and the helpers below compare whole listing lines. Some tests also set counters, run
// control values or table entries directly, which spares them the cards that would normally fill
// them.
class HydroSummary : public CardFeed {
 protected:
  // The tables and the summary's own state are globals, so rows left by one test would still be
  // there in the next without these two resets.
  void SetUp() override {
    CardFeed::SetUp();
    reset_load_tables();
    reset_hydro_summary_state();
  }
  // Gives a test with several cases a fresh start for each, with the same resets as SetUp. It
  // hides the base version, so a test body that calls restart() gets the load tables cleared too.
  // Settings such as ILFSAV, LOADFS or the sea counters are made after this call.
  void restart() {
    CardFeed::restart();
    reset_load_tables();
    reset_hydro_summary_state();
  }

  void hydro(const std::string& card) { feed(kHydroSet, card); }
  // The error result lands in the fixture's LOGERR, which the tests read after the call. The first
  // argument is the flag the trace lists as LOGCHK; the trace test calls SHYD81 itself because it
  // needs true there.
  void run() { SHYD81(false, LOGERR); }

  // The n lines after the first line equal to marker.
  std::vector<std::string> after(const std::string& marker, int n) {
    // Only the first line equal to the marker counts, so a marker that occurs in several sections
    // gives the lines of the earliest one. If the listing ends early the result is shorter than n;
    // if the marker is missing, the result is one line naming it, which then shows up in the
    // failed comparison.
    const std::vector<std::string> all = listing();
    auto it = std::find(all.begin(), all.end(), marker);
    if (it == all.end()) return {"<" + marker + "> not found"};
    std::vector<std::string> r;
    for (++it; it != all.end() && n > 0; ++it, --n) r.push_back(*it);
    return r;
  }
  int count(const std::string& line) {
    // Lines must match completely, blanks included; a part of a line does not count.
    const std::vector<std::string> all = listing();
    return static_cast<int>(std::count(all.begin(), all.end(), line));
  }
  bool has(const std::string& line) { return count(line) > 0; }

  // A CDRG or CMAS card: kind, roughness and pairs of argument and coefficient.
  void table(const char* name, std::string_view kind, std::string_view roughness,
             std::initializer_list<std::string_view> pairs) {
    // The pairs are written flat, one 10-wide field after the other: {"1.E5", "1.2", "3.E5",
    // "0.9"} gives the points (1.E5, 1.2) and (3.E5, 0.9). Kind 1 means a table by Reynolds number
    // and kind 2 one by Keulegan-Carpenter number.
    Card c(name, 5);
    c.f(5, kind).f(10, roughness);
    for (std::string_view p : pairs) c.f(10, p);
    hydro(c);
  }
  // A deterministic sea state in row s of the sea-card table.
  static void sea(int s, float theory, float current, float heading, float reference) {
    // Rows and columns count from 1. Only four columns are written; the others keep what the reset
    // left in them.
    auto& t = gSeaCardTable.SEA;
    t(s, 1) = theory;
    t(s, 2) = current;
    t(s, 9) = heading;
    t(s, 10) = reference;
    // The count only grows, so rows can be filled in any order. Filling row 3 alone would also
    // make rows 1 and 2 count as sea states.
    gCardCountBlock.nSEA = std::max(gCardCountBlock.nSEA, s);
    gRunControlBlock.LOADFS = 1;
  }
  // A CGWD card: IGWD, the six coefficients, DIR and ISEA.
  void gwd(std::string_view igwd, std::string_view dir, std::string_view isea = "") {
    // The coefficients are fixed at three times 1.0 and three times 2.0, since the tests here
    // depend only on whether a group with the given IGWD exists.
    hydro(Card("CGWD", 5).f(5, igwd).f(5, "1.").f(5, "1.").f(5, "1.").f(5, "2.").f(5, "2.").f(5, "2.")
              .f(10, dir).f(5, isea));
  }
};

// ------------------------------------------------------------------ frame

TEST_F(HydroSummary, WithoutHydrodynamicCardsEverySectionSaysSo) {
  // With no card fed, every section that appears has to fall back on its text for missing input,
  // and that alone must not count as an error.
  run();
  EXPECT_FALSE(LOGERR);
  // The sections for special API members, air drag and the kinematics factor are absent
  // altogether, heading included. In the priority table FUNC takes three rows with the same
  // priority 3, so eight rows cover six priorities.
  const std::vector<std::string> expected = {
      "",
      "",
      " HYDRODYNAMIC COEFFICIENTS:",
      " --------------------------",
      "",
      "    *** INFO: HYDRODYNAMIC COEFFICIENTS HAVE NOT BEEN SPECIFIED BY THE HALDU ANALYSIS",
      "        CONTROL DATA. ENSURE THAT THE COEFFICIENTS ARE SPECIFIED ON THE ORVEX INTERFACE FILE ***",
      "",
      "",
      " MARINE GROWTH:",
      " --------------",
      "",
      "",
      " MARINE GROWTH BY MEMBERS:",
      " -------------------------",
      "    INDIVIDUAL MARINE GROWTH OR ROUGHNESS IS NOT SPECIFIED FOR ANY MEMBERS.",
      "    MARINE GROWTH AND/OR ROUGHNESS IS NOT TAKEN INTO ACCOUNT.",
      "",
      "",
      " WAVE-DIRECTION DEPENDENT COEFFICIENTS:",
      " ---------------------------------------------",
      "",
      "",
      " MEMBERS WITH SPECIAL HYDRODYNAMIC PROPERTIES:",
      " ---------------------------------------------",
      "    NO MEMBERS HAVE BEEN DEFINED AS SPECIAL.",
      "",
      "",
      " MEMBERS WITH USER DEFINED BUOYANCY AREAS :",
      " ---------------------------------------------",
      "    INDIVIDUAL BUOYANCY AREA IS NOT SPECIFIED FOR ANY MEMBERS.",
      "",
      "",
      " MEMBERS WITH DIRECTIONAL HYDRODYNAMIC COEFFICIENTS:",
      " ---------------------------------------------------",
      "    NO MEMBERS HAVE DIRECTIONAL HYDRODYNAMIC COEFFICIENTS.",
      "",
      "",
      " PRIORITY OF SPECIFIED HYDRODYNAMIC COEFFICIENTS (1 IS HIGHEST):",
      " ---------------------------------------------------------------",
      "",
      "    SPECIFICATION WITH HIGHER PRIORITY WILL SUPERSEDE ANY OTHER COEFFICIENTS SPECIFIED.",
      "",
      "    THE PRIORITY HIERARCHY IS  N O T  MODIFED. DEFAULT HIERARCHY WILL BE USED.",
      "",
      "    OPTION FOR SPECIFICATION     CPRI-TYPE     PRIORITY     GIVEN ON HALDU INPUT FILE",
      "    ------------------------     ---------     --------     -------------------------",
      "    INPUT INTERFACE FILE         FEM                6       ---",
      "    API                          API                5       NO",
      "    VERTICAL POSITION            COEF               4       NO",
      "    DIAMETER                     FUNC               3       NO",
      "    KC. NUMBER                   FUNC               3       NO",
      "    RN. NUMBER                   FUNC               3       NO",
      "    INDIVIDUAL                   SPEC               2       NO",
      "    DIRECTIONAL                  CDIR               1       NO",
      "",
      "",
      " TRANSFER OF ADDED MASS AND/OR DAMPING FOR DYNAMIC STRUCTURAL ANALYSIS :",
      " -----------------------------------------------------------------------",
      "    CALCULATED ADDED MASS IS  N O T  TRANSFERRED",
      "",
  };
  // The complete listing is compared, so an additional blank line or a section in another place
  // fails as well.
  EXPECT_EQ(listing(), expected);
  // No MASS card in a deterministic run: nothing transferred, the method from IMASS_MET 0.
  EXPECT_EQ(gRunControlBlock.IMASS, 0);
  EXPECT_EQ(gRunControlBlock.IDAMP, 0);
  EXPECT_TRUE(MassByActualGrowth);
  // The list runs from the lowest priority to the highest: code 1 stands first and is FEM with
  // priority 6, code 6 stands last and is CDIR with priority 1.
  const int codes[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_TRUE(std::equal(codes, codes + 6, gCoefficientPriorityCodes.codes));
}

TEST_F(HydroSummary, TraceShowsTheFlagsAsOneCharacter) {
  // The trace lines are asked for by both the level set here and the true passed as LOGCHK.
  gPrintControlBlock.traceLevel = 6;
  SHYD81(true, LOGERR);
  const std::vector<std::string> all = listing();
  // Stops the test before the iterator arithmetic below could run outside a listing that is too
  // short.
  ASSERT_GE(all.size(), 10u);
  EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 4),
            (std::vector<std::string>{"", " ENTERING SUBROUTINE SHYD81", "    WITH INPUT PARAMETERS:",
                                      "       LOGCHK = T"}));
  // The leaving lines must be the very last ones, after all sections, and report the error flag as
  // it stands at the end.
  EXPECT_EQ(std::vector<std::string>(all.end() - 4, all.end()),
            (std::vector<std::string>{"", " LEAVING SUBROUTINE SHYD81", "    WITH OUTPUT PARAMETERS:",
                                      "       LOGERR = F"}));
}

// ------------------------------------------------------------------ API, COEF, CDIA, CDFN

TEST_F(HydroSummary, ApiLinesFollowTheSwitches) {
  // This line comes with every API card tried here, whatever its switches, so it serves as the
  // common marker.
  const std::string intro = "    DRAG AND INERTIA COEFFICIENTS ARE CALCULATED  ACCORDING TO API RP 2A-WSD.";
  struct Case {
    // The cards are written in fixed columns, so the blanks inside the strings matter. A wake
    // value of 1 refers the angle to the orbital plane and 0 refers it to the vertical, while -1
    // switches the adjustment off. The last card gives no angle and the listing shows 15 degrees.
    const char* card;  // Doppler, wake, angle, current
    std::vector<std::string> lines;
  } cases[] = {
      {"  -1.  -1.        -1.",
       {"    DOPPLER EFFECTS ARE NEGLECTED.", "    COEFFICIENTS ARE NOT ADJUSTED FOR  WAKE ENCOUNTER EFFECTS.", ""}},
      {"   1.   1.  20.  -1.",
       {"    COEFFICIENTS FOR MEMBERS WITHIN 20. DEGREES OF THE WAVEKINEMATIC\x92S ORBITAL PLAN ARE ADJUSTED "
        "FOR WAKE ENCOUNTER EFFECTS.",
        "", "    THE WAKE ENCOUNTER AMPLIFICATION FACTOR IS NOT ADJUSTED DUE TO CURRENT.", ""}},
      {"   1.   0.",
       {"    COEFFICIENTS FOR MEMBERS WITHIN 15. DEGREES OF THE VERTICAL ARE ADJUSTED FOR WAKE ENCOUNTER "
        "EFFECTS.",
        ""}},
  };
  // Each card needs its own restart; otherwise the marker search would find the listing of an
  // earlier case.
  for (const Case& c : cases) {
    restart();
    hydro(std::string("API       ") + c.card);
    run();
    EXPECT_FALSE(LOGERR) << c.card;
    // Two blank lines always follow the introduction. The number of lines fetched is taken from
    // the expected text, so whatever comes after those lines is not compared here.
    std::vector<std::string> expected = {"", ""};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(after(intro, static_cast<int>(expected.size())), expected) << c.card;
  }

  // Function tables beside the recipe are warned about; simulated seas are an error.
  restart();
  hydro("API          1.   1.");
  table("CDRG", "1.", "0.", {"1.E5", "1.2"});
  table("CMAS", "1.", "0.", {"1.E5", "2.0"});
  // The counter alone stands for a simulated sea, without any sea card. It is what makes LOGERR
  // true, as the two function tables bring only warnings.
  gCardCountBlock.nSEASIM = 1;
  run();
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(after("    WARNING: CDRG IS USED TOGETHER WITH API.", 6),
            (std::vector<std::string>{
                "             MORISON COEFFICIENTS CALCULATED BY CDRG BY DEFAULT WILL OVERRIDE MORISON "
                "COEFFICIENTS CALCULATED BY API FOR ALL MEMBERS.",
                "", "    WARNING: CMAS IS USED TOGETHER WITH API.",
                "             MORISON COEFFICIENTS CALCULATED BY CMAS BY DEFAULT WILL OVERRIDE MORISON "
                "COEFFICIENTS CALCULATED BY API FOR ALL MEMBERS.",
                "", "    *** ERROR: THE API COMMAND IS ONLY APPLICABLE FOR DETERMINISTIC WAVE LOAD ANALYSIS ***"}));
}

// An APIM card is an error with or without an API card. The API card only decides whether the
// section with its heading and member row is printed.
TEST_F(HydroSummary, SpecialApiMembersAreListedWithTheRecipeAndAlwaysRejected) {
  const std::string rejected = "    *** ERROR: APIMEM IS NOT IMPLEMENTED ***";
  // The superelement index is left blank and is listed as 1.
  const std::string apim = Card("APIM").f(5, "9.").f(10, "101.").f(10, "110.").f(5, "2.").f(5, "1.").f(5, "")
                               .f(5, "0.5").f(5, "15.").f(5, "0.65").f(5, "0.7").f(5, "1.6").f(5, "1.7");
  hydro("API          1.   0.");
  hydro(apim);
  run();
  EXPECT_TRUE(LOGERR);
  // The error comes after the whole table of members, not beside the row that caused it.
  EXPECT_EQ(after("    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT  ROUGH WAKE CDN    CDL    CMN    CML", 5),
            (std::vector<std::string>{
                "                              OF      TYPE       INDEX",
                "      101           110        2        1          1        1    15  0.650  0.700  1.600  1.700", "",
                "", rejected}));

  // Now without the API card: the section is gone, but the error must still appear, and exactly
  // once.
  restart();
  hydro(apim);
  run();
  EXPECT_TRUE(LOGERR);
  EXPECT_FALSE(has(" DEFINITION OF SPECIAL API MEMBERS:"));
  EXPECT_EQ(count(rejected), 1);
}

TEST_F(HydroSummary, DepthAndDiameterCoefficients) {
  // This row fits the fixed layout. The 1.E6 on the next card changes the layout of its own row
  // only, so the two rows are printed differently in the same table.
  hydro(Card("COEF").e({"-100.", "-20.", "1.05", "0.", "1.2"}));
  hydro(Card("COEF").e({"-20.", "1.E6", "0.7", "0.1", "1.6"}));  // one large value: E layout for the row
  // Both cards carry the same two points. They are listed in input order, neither sorted nor
  // merged, so the diameter column runs 0.5, 2.0, 0.5, 2.0, 3.0.
  for (int i = 0; i < 2; ++i) hydro(Card("CDIA").e({"0.5", "0.7", "2.0", "2.0", "0.65", "1.8"}));
  hydro(Card("CDIA").e({"3.0", "0.6", "1.7"}));  // the last point all zeros is not shown
  // Together with the longitudinal drag coefficient 0.1 in the second COEF row, this brings the
  // warning at the end of the COEF table.
  gRunControlBlock.ILFSAV = 1;
  run();
  EXPECT_FALSE(LOGERR);  // coefficients by diameter alone are no conflict
  EXPECT_EQ(after("    BETWEEN ELEVATIONS     Z1   AND   Z2         CDN         CDL         CMN", 7),
            (std::vector<std::string>{
                "", "                       -100.000     -20.000       1.050       0.000       1.200",
                "                    -0.2000E+02  0.1000E+07  0.7000E+00  0.1000E+00  0.1600E+01", "", "",
                " *** WARNING : LONGITUDINAL DRAG COEFFICIENT DEFINED",
                "               LONGITUDINAL DRAG FORCES ARE NOT TRANSFERRED TO THE LOADS INTERFACE FILES"}));
  EXPECT_EQ(after("    MEMBER DIAMETER     CDN        CMN", 7),
            (std::vector<std::string>{"", "           0.500       0.700       2.000",
                                      "           2.000       0.650       1.800",
                                      "           0.500       0.700       2.000",
                                      "           2.000       0.650       1.800",
                                      "           3.000       0.600       1.700", ""}));

  // CDFN beside CDIA: listed, then the conflict.
  hydro(Card("CDFN", 8).f(8, "0.5").f(8, "1.05").f(8, "0.").f(8, "1.2"));
  // There was no restart, so the CDIA points of the first run are still in the tables and the new
  // CDFN card stands beside them. That combination turns the accepted input into an error,
  // reported after both tables are listed.
  run();
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(after("    MEMBER DIAMETER     CDNF       CDLF        CMNF        CMLF        CDNNF       CDLNF       "
                  "CMNNF       CMLNF",
                  6),
            (std::vector<std::string>{
                "", "           0.500       1.050       0.000       1.200       0.000       0.000       0.000       "
                    "0.000       0.000",
                "", "", "    *** ERROR: INPUT SPECIFICATIONS IN CONFLICT.",
                "               CDIA AND CDFN CARDS CAN NOT BE  APPLIED SIMULTANEOUSLY ***"}));
}

// ------------------------------------------------------------------ drag and inertia tables

TEST_F(HydroSummary, DragTablesAreListedByRoughness) {
  // The two points of this card share roughness 0 and are listed together; the next roughness
  // value starts a new block after a blank line.
  table("CDRG", "1.", "0.", {"1.E5", "1.2", "3.E5", "0.9"});
  table("CDRG", "1.", "0.05", {"1.E6", "1.05"});
  table("CMAS", "1.", "0.", {"1.E5", "2.0"});
  // The fourth value, HROUGH 0.02, gives the table for roughness 0.05 a use. With no growth row
  // above zero the summary would warn that this table is ignored.
  hydro(Card("MGRW").e({"-50.", "-10.", "0.05", "0.02", "1."}).f(5, "1.").f(10, "1."));
  run();
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(after("    DRAG COEFFICIENTS AS FUNCTION OF ROUGHNESS COEFFICIENT AND REYNOLDSNUMBER ARE GIVEN BY:", 7),
            (std::vector<std::string>{"", "    ROUGHNUM      RN       CDN", "", "     0.0000    1.00E+05   1.200",
                                      "     0.0000    3.00E+05   0.900", "", "     0.0500    1.00E+06   1.050"}));
  EXPECT_EQ(after("    ROUGHNUM      RN        CMN", 2),
            (std::vector<std::string>{"", "     0.0000    1.00E+05   2.000"}));
  // Both tables by Reynolds number and no sea state: the method word is set from the empty SEAF values.
  EXPECT_EQ(gRunControlBlock.LINMET, 0);
}

// The rules depend on which roughness values the drag tables have, in which order, and whether any
// growth row has HROUGH above 0. Without such a row a table for roughness 0 is required and
// further tables are only warned about; with one, the table for 0.05 may stand alone.
TEST_F(HydroSummary, RoughnumZeroRules) {
  const std::string first = "    *** ERROR: CDRG-TABLE FOR ROUGHNUM=0 MUST BE THE FIRST TABLE SPECIFIED ***";
  const std::string none = "    *** ERROR: NO ROUGHNUM=0 IS SPECIFIED TO USE WITH HROUGH=0 ***";
  const std::string ignored = "    *** WARNING: CDRG-TABLES FOR NONZERO ROUGHNUM WILL BE IGNORED BECAUSE NO NONZERO";
  struct Case {
    std::vector<const char*> roughness;
    bool hrough;  // a marine growth row with HROUGH above 0
    // An empty message stands for a case in which none of the three texts may appear.
    std::string message;
    bool error;
  } cases[] = {
      {{"0.", "0.05"}, false, ignored, false},
      {{"0.05"}, false, none, true},
      {{"0.05", "0."}, false, first, true},
      {{"0.05"}, true, "", false},
      {{"0.", "0.05"}, true, "", false},
  };
  for (const Case& c : cases) {
    restart();
    // A card with ROUGHNUM 0 after another roughness continues that roughness,
    // so the later tables are placed in the drag table directly.
    table("CDRG", "2.", c.roughness[0], {"5.", "1.2"});
    // The entries are written straight into the table's flat array: T[0] is the number of tables,
    // followed by blocks of five for the point counts, the roughness values, the first arguments
    // and the first coefficients. The second table (e = 2) therefore uses T[2], T[7], T[12] and
    // T[17]. With blocks of five, this indexing holds only for e up to 5.
    CoefficientFunctionTable& d = gCoefficientTables.drag;
    for (size_t i = 1; i < c.roughness.size(); ++i) {
      // The new table goes right behind the existing ones, and T[0] is raised along with it so
      // that the next pass sees it.
      const int e = d.nTables() + 1;
      d.T[0] = static_cast<float>(e);
      d.T[e] = 1.0f;
      d.T[5 + e] = std::stof(c.roughness[i]);
      d.T[10 + e] = 5.0f;
      d.T[15 + e] = 1.2f;
    }
    // Inertia gets a matching table by the same kind of argument, so the error for missing inertia
    // coefficients cannot disturb the expected LOGERR.
    table("CMAS", "2.", "0.", {"5.", "2.0"});
    if (c.hrough) hydro(Card("MGRW").e({"-50.", "-10.", "0.05", "0.02", "1."}).f(5, "1.").f(10, "1."));
    run();
    const std::string what = std::string(c.roughness[0]) + (c.hrough ? " with HROUGH" : "");
    EXPECT_EQ(LOGERR, c.error) << what;
    // The expected message must occur once and the other two not at all, which also catches a case
    // that reports two rules together.
    for (const std::string& m : {first, none, ignored}) EXPECT_EQ(count(m), m == c.message ? 1 : 0) << what << m;
  }
}

// The check needs three things together: a table by Reynolds number, unitsFlag 1 and a viscosity
// of zero. The last part of the test shows that zero viscosity alone is accepted.
TEST_F(HydroSummary, ViscosityIsNeededForReynoldsTablesInUserUnits) {
  const std::string error = "    *** ERROR: FLUID KINEMATIC VISCOSITY MUST BE SPECIFIED WHEN COEFFICIENTS";
  // The two passes change flag and viscosity together: flag 1 with viscosity 0 must fail, flag 0
  // with 1.19e-6 must pass.
  for (float flag : {1.0f, 0.0f}) {
    restart();
    table("CDRG", "1.", "0.", {"1.E5", "1.2"});
    table("CMAS", "1.", "0.", {"1.E5", "2.0"});
    gEnvironmentConstants.unitsFlag = flag;
    gEnvironmentConstants.waterViscosity = flag == 1.0f ? 0.0f : 1.19e-6f;
    run();
    // Drag and inertia tables are checked separately, hence two messages from a single missing
    // value.
    EXPECT_EQ(count(error), flag == 1.0f ? 2 : 0);  // once for drag, once for inertia
    EXPECT_EQ(LOGERR, flag == 1.0f);
  }
  // Zero viscosity with the SI flag is not checked.
  restart();
  table("CDRG", "1.", "0.", {"1.E5", "1.2"});
  table("CMAS", "1.", "0.", {"1.E5", "2.0"});
  gEnvironmentConstants.waterViscosity = 0.0f;
  run();
  EXPECT_FALSE(LOGERR);
}

// With four decimals, 12.5 needs the seven characters of 12.5000, one more than the field has, so
// the field is filled with asterisks. The row is still listed and the warning leaves LOGERR false.
TEST_F(HydroSummary, RowThatDoesNotFitItsFieldsIsWarnedThroughTheWriteStatus) {
  table("CDRG", "1.", "0.", {"1.E5", "1.2"});
  table("CDRG", "1.", "12.5", {"1.E5", "1.3"});  // F6.4 cannot hold 12.5
  table("CMAS", "1.", "0.", {"1.E5", "2.0"});
  // HROUGH above 0 keeps the table for roughness 12.5 in use, so the warning about ignored tables
  // does not get mixed into the lines compared below.
  hydro(Card("MGRW").e({"-50.", "-10.", "0.05", "0.02", "1."}).f(5, "1.").f(10, "1."));
  run();
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(after("     0.0000    1.00E+05   1.200", 5),
            (std::vector<std::string>{"", "     ******    1.00E+05   1.300", "",
                                      "    *** WARNING: ROUGHNUM AND/OR RN-VALUE OUTSIDE  NORMAL RANGE ***", ""}));
  // The row that fits and the inertia table give no warning of their own.
  EXPECT_EQ(count("    *** WARNING: ROUGHNUM AND/OR RN-VALUE OUTSIDE  NORMAL RANGE ***"), 1);
}

// Each part below restarts and sets up one combination of tables and sea states. The number of
// conflict lines is compared as well where a second check could fire on the same input.
TEST_F(HydroSummary, ConflictsOfTheFunctionTables) {
  const std::string conflict = "    *** ERROR: INPUT SPECIFICATIONS IN CONFLICT.";
  // Drag by both kinds of argument, without inertia tables.
  table("CDRG", "1.", "0.", {"1.E5", "1.2"});
  table("CDRG", "2.", "0.", {"10.", "1.1"});
  run();
  EXPECT_TRUE(LOGERR);
  // Fetches the line after the first conflict only; the missing inertia tables are not looked at
  // in this part.
  EXPECT_EQ(after(conflict, 1), (std::vector<std::string>{"               CDN AS FUNCTION OF BOTH REYNOLDS NUMBER "
                                                          "AND KEULEGAN CARPENTER NUMBER ARE SPECIFIED ***"}));

  // Drag without inertia: the missing coefficients, no cross checks.
  restart();
  table("CDRG", "2.", "0.", {"10.", "1.1"});
  // A simulated sea is set beside the incomplete tables to show that no conflict line comes from
  // it: with inertia missing, only the missing coefficients are reported.
  gCardCountBlock.nSEASIM = 1;
  run();
  EXPECT_TRUE(LOGERR);
  EXPECT_TRUE(has("    *** ERROR:SPECIFICATION OF INERTIA COEEFICIENTS AS FUNCTION OF KEULEGAN-CARPENTER NUMBER "
                  "ARE MISSING ***"));
  EXPECT_EQ(count(conflict), 0);

  // KC tables, two calm seas with current and one without, plus a simulated sea and a KC/RN mismatch.
  restart();
  // Drag and inertia now use the same kind of argument, so the conflicts counted in this part come
  // from the sea states alone.
  table("CDRG", "2.", "0.", {"10.", "1.1"});
  table("CMAS", "2.", "0.", {"10.", "2.0"});
  sea(1, 9.0f, 2.0f, 0.0f, 1.0f);
  sea(2, 9.0f, 0.0f, 0.0f, 2.0f);
  sea(3, 9.0f, 1.0f, 0.0f, 3.0f);
  run();
  EXPECT_TRUE(LOGERR);
  // Rows 1 and 3 have currents 2.0 and 1.0 and give one conflict each; row 2 has no current and
  // gives none.
  EXPECT_EQ(count("               IN CALM SEA CONDITIONS WITH CURRENT ***"), 2);
  EXPECT_EQ(count(conflict), 2);

  // Frequency-domain sea states with equivalent linearisation.
  restart();
  // Drag by Reynolds number with inertia by Keulegan-Carpenter number gives the first conflict,
  // the mismatch of the function identifier.
  table("CDRG", "1.", "0.", {"1.E5", "1.2"});
  table("CMAS", "2.", "0.", {"10.", "2.0"});
  gCardCountBlock.nSEAFRQ = 1;
  // The first sea value sets the method word by truncation: 0.95 + 0.1 = 1.05 becomes 1, where
  // truncating 0.95 itself would give 0. LINMET 1 then brings the second conflict.
  gSeaSimulationInput.SEAFRQ[0][0] = 0.95f;  // int(V1 + 0.1) = 1
  run();
  EXPECT_EQ(gRunControlBlock.LINMET, 1);
  EXPECT_TRUE(has("               FUNCTION IDENTIFIER CTID IS NOT EQUAL FOR DRAG AND INERTIA COEFFICIENT "
                  "SPECIFICATION ***"));
  EXPECT_TRUE(has("               IS NOT APPLICABLE FOR FREQUENCY DOMAIN CALCULATIONS WITH EQUIVALENT "
                  "LINEARIZATION ***"));
  // Exactly the two conflicts checked above, with no third one from another check.
  EXPECT_EQ(count(conflict), 2);
}

// ------------------------------------------------------------------ marine growth

TEST_F(HydroSummary, MarineGrowthByDepthCountsInertiaRows) {
  // The fifth value is INFLG. It is 1, 0 and 1 on the three cards, which gives the 2 depth ranges
  // out of 3 counted below the table.
  hydro(Card("MGRW").e({"-50.", "-10.", "0.05", "0.", "1."}).f(5, "1.").f(10, "1.1"));
  hydro(Card("MGRW").e({"-10.", "2.", "0.1", "0.", "0."}).f(5, "2.").f(10, "1."));
  // The elevations run downwards here, from -1 to -60; the row is listed and counted as given,
  // without swapping them.
  hydro(Card("MGRW").e({"-1.", "-60.", "0.1", "0.", "1."}).f(5, "3.").f(10, "1."));
  run();
  EXPECT_EQ(after("    BETWEEN ELEVATIONS     Z1   AND   Z2          HMGRW      HROUGH    INFLG    IMEM   GRWFAC",
                  6),
            (std::vector<std::string>{
                "                        -50.000     -10.000       0.050       0.000     1         1    1.1000",
                "                        -10.000       2.000       0.100       0.000     0         2    1.0000",
                "                         -1.000     -60.000       0.100       0.000     1         3    1.0000", "",
                "    MARINE GROWTH IS INCLUDED IN INERTIA FORCES FOR  2 DEPTHRANGES / INTERPOLATION POINTS",
                "    OUT OF THE  3 DEPTHRANGES / POINTS DEFINED."}));
  EXPECT_FALSE(has("    MARINE GROWTH AND/OR ROUGHNESS IS NOT TAKEN INTO ACCOUNT."));

  restart();
  // INFLG is 0 on the only growth row, so the sentence without numbers replaces the count.
  hydro(Card("MGRW").e({"-50.", "-10.", "0.05", "0.02", "0."}).f(5, "1.").f(10, "1."));
  table("CDRG", "2.", "0.", {"5.", "1.2"});
  table("CMAS", "2.", "0.", {"5.", "2.0"});
  run();
  // Roughness on the growth row that no table can answer is reported for drag and for inertia, but
  // only as a warning.
  EXPECT_FALSE(LOGERR);
  EXPECT_TRUE(has("    MARINE GROWTH IS NOT INCLUDED IN INERTIA FORCE CALCULATION."));
  // HROUGH above 0 while every table has ROUGHNUM 0.
  EXPECT_TRUE(has("                 ROUGHNUM VALUES IS SPECIFIED IN CDRG-TABLE ***"));
  EXPECT_TRUE(has("                 ROUGHNUM VALUES IS SPECIFIED IN CMAS-TABLE ***"));
}

TEST_F(HydroSummary, MarineGrowthByMembersNeedsAGrowthRowOfItsImem) {
  // These two rows make IMEM 1 and 2 the only values a MEMG card can refer to.
  hydro(Card("MGRW").e({"-50.", "-10.", "0.05", "0.", "1."}).f(5, "1.").f(10, "1."));
  hydro(Card("MGRW").e({"-10.", "2.", "0.1", "0.", "1."}).f(5, "2.").f(10, "1."));
  hydro(Card("MEMG").f(10, "11.").f(10, "").f(10, "").f(5, "").f(5, "").f(5, "0."));
  hydro(Card("MEMG").f(10, "12.").f(10, "20.").f(10, "2.").f(5, "1.").f(5, "").f(5, "7."));
  // The value 2.4 is taken as the whole number 2, which has a growth row, so this card is listed
  // without an error.
  hydro(Card("MEMG").f(10, "13.").f(10, "").f(10, "").f(5, "").f(5, "").f(5, "2.4"));
  run();
  EXPECT_TRUE(LOGERR);
  // An error is printed above the member row it belongs to, and the row is listed all the same.
  // Member 12 has only its index blank and gets 1; the others leave type and index blank and get 0
  // and 1.
  EXPECT_EQ(after("    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT    IMEM", 9),
            (std::vector<std::string>{"    ( OR SETNAME )            OF      TYPE       INDEX", "",
                                      "    *** ERROR: IMEM=0 IS AN ILLEGAL VALUE",
                                      "       11                               0          1           0", "",
                                      "    *** ERROR: MGRW CARD WITH IMEM=    7 DO NOT EXISTS",
                                      "       12            20        2        1          1           7",
                                      "       13                               0          1           2", ""}));
}

// ------------------------------------------------------------------ SPEC, BUOA, CDIR

TEST_F(HydroSummary, SpecialMembersRetainedDiameterAndUnknownGroup) {
  // Groups 1 and 2 exist. The first SPEC card names group 2 and passes, the second names group 3
  // and must be reported.
  gwd("1.", "0.");
  gwd("2.", "0.");
  // Also sets LOADFS to 1 for a deterministic run. The CGWD rows are not grouped for every load
  // type, so without it the lookup would not be sure to have any groups.
  sea(1, 1.0f, 0.0f, 0.0f, 1.0f);
  // A diameter of -1 is listed as the word RETAINED. A step left blank beside a range of members
  // becomes 1.
  hydro(Card("SPEC", 5).f(5, "101.").f(5, "110.").f(5, "").f(5, "").f(5, "").f(10, "-1.").f(10, "0.7")
            .f(10, "").f(10, "1.6").f(10, "").f(5, "2."));
  hydro(Card("SPEC", 5).f(5, "201.").f(5, "").f(5, "").f(5, "").f(5, "").f(10, "1.2").f(10, "0.7")
            .f(10, "0.1").f(10, "1.6").f(10, "").f(5, "3."));
  gRunControlBlock.ILFSAV = 1;
  run();
  EXPECT_TRUE(LOGERR);
  // The error names the failing card by its position, ISPEC= 2, and not by its member number 201.
  EXPECT_EQ(after("    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT   DIAM      CDN    CDL    CMN    CML  IGWD",
                  10),
            (std::vector<std::string>{
                "    ( OR SETNAME )            OF      TYPE       INDEX",
                "      101           110        1        0          1     RETAINED    0.700  0.000  1.600  0.000    2",
                "      201                               0          1          1.200  0.700  0.100  1.600  0.000    3",
                "", "  *** ERROR : IGWD INDEX SPECIFIED NOT FOUND", "      ISPEC=    2, IGWD=    3", "", "",
                " *** WARNING : LONGITUDINAL DRAG COEFFICIENT DEFINED",
                "               LONGITUDINAL DRAG FORCES ARE NOT TRANSFERRED TO THE LOADS INTERFACE FILES"}));

  // Without CGWD cards no IGWD is looked up.
  restart();
  // The same sea state and the same unknown group 3 as before, but no CGWD card. The reference is
  // then neither checked nor reported, and LOGERR stays false.
  sea(1, 1.0f, 0.0f, 0.0f, 1.0f);
  hydro(Card("SPEC", 5).f(5, "201.").f(5, "").f(5, "").f(5, "").f(5, "").f(10, "1.2").f(10, "0.7")
            .f(10, "").f(10, "1.6").f(10, "").f(5, "3."));
  run();
  EXPECT_FALSE(LOGERR);
  EXPECT_FALSE(has("  *** ERROR : IGWD INDEX SPECIFIED NOT FOUND"));
}

// The first area on the card is the non-flooded one and the second the flooded one. The first card
// has 0.5 against 0.8 and fails.
TEST_F(HydroSummary, BuoyancyAreaOfTheFloodedMemberMayNotExceedTheDryOne) {
  const std::string error = "    *** ERROR: THE INPUT NON-FLOODED BUOYANCY AREA IS SMALLER THAN THE INPUT FLOODED "
                            "BUOYANCY AREA  FOR THIS MEMBER OR SET ***";
  hydro(Card("BUOA").f(10, "5.").f(10, "").f(10, "").f(5, "").f(5, "").f(10, "0.5").f(10, "0.8"));
  // The name fills the 30 columns that the three member fields take on the card above. A negative
  // non-flooded area is exempt from the comparison, so -1.0 against 0.8 passes.
  hydro(Card("BUOA").f(30, "LEGS").f(5, "2.").f(5, "3.").f(10, "-1.").f(10, "0.8"));  // by set name
  run();
  EXPECT_TRUE(LOGERR);
  // Here the error follows the row it belongs to, so it must stand between the two member rows.
  EXPECT_EQ(after("    ( OR SETNAME )            OF      TYPE       INDEX", 4),
            (std::vector<std::string>{"        5                               0          1                  0.500             0.800",
                                      error,
                                      "    LEGS                                2          3                 -1.000             0.800",
                                      ""}));
  EXPECT_EQ(count(error), 1);
}

// ILFSAV decides only about the warning on longitudinal drag. The member row and the axis table
// must come out the same with either value, and neither setting makes an error.
TEST_F(HydroSummary, DirectionalCoefficientsWarnAboutAxesAndLongitudinalDrag) {
  for (int ilfsav : {1, 0}) {
    restart();
    gRunControlBlock.ILFSAV = ilfsav;
    hydro(Card("CDIR", 5).f(5, "7.").f(5, "9.").f(5, "").f(5, "").f(5, "").f(5, "1.").f(5, "0.1").f(5, "1.")
              .f(5, "2.").f(5, "").f(5, "2."));
    run();
    EXPECT_FALSE(LOGERR);
    const std::vector<std::string> rows =
        after("    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUPERELEMENT       CD1    CD2    CD3    CM1    CM2    CM3", 5);
    // The row shows what blank fields become: step 1 for a member range, type 0, index 1 and 0.000
    // for the coefficient.
    EXPECT_EQ(rows[1], "        7          9          1        0          1            1.000  0.100  1.000  2.000  0.000  2.000");
    // With ILFSAV 0 there is a blank line in the place of the warning.
    EXPECT_EQ(rows[4], ilfsav ? " *** WARNING : LONGITUDINAL DRAG COEFFICIENT DEFINED" : "");
    EXPECT_TRUE(has("                   x               -y"));
  }
}

// Forty member rows cannot fit on pages of 30 lines, so the table has to cross at least one page
// break.
TEST_F(HydroSummary, LongMemberTableRepeatsItsHeadingOnEveryPage) {
  gPrintControlBlock.linesPerPage = 30;
  gPrintControlBlock.pageHeader = "HEADER";
  for (int m = 1; m <= 40; ++m)
    hydro(Card("BUOA").f(10, std::to_string(m) + ".").f(10, "").f(10, "").f(5, "").f(5, "").f(10, "1.").f(10, "0.5"));
  run();
  EXPECT_FALSE(LOGERR);
  const std::vector<std::string> all = listing();
  // Every page of the table starts with the column heading after the page header.
  int repeated = 0;
  // The 1 before HEADER is the control character in the first column that starts a new page. A
  // heading counts as repeated only if it stands two lines below a page header; the bound on i
  // keeps that access inside the listing.
  for (size_t i = 0; i + 3 < all.size(); ++i) {
    if (all[i].rfind("1HEADER", 0) != 0) continue;
    if (all[i + 2] == "                              BY       OF      AND ACTUAL") ++repeated;
  }
  EXPECT_GE(repeated, 1);
  // One heading at the start of the table and one for each page break inside it. A heading printed
  // anywhere else would make the total too large.
  EXPECT_EQ(count("                              BY       OF      AND ACTUAL"), repeated + 1);
}

// ------------------------------------------------------------------ CPRI, MASS, air drag, KSCA

TEST_F(HydroSummary, PriorityCardsMoveTheirSourceToTheTop) {
  // Each card moves its source to the end of the list, the place of highest priority, so the last
  // card wins. CDIR already stands there; SPEC then passes it, and the default codes 5, 6 at the
  // end become 6, 5.
  hydro(Card("CPRI").f(10, "CDIR"));
  hydro(Card("CPRI").f(10, "SPEC"));
  run();
  EXPECT_FALSE(LOGERR);
  const char* names[6] = {"FEM", "API", "COEF", "FUNC", "CDIR", "SPEC"};
  const int codes[6] = {1, 2, 3, 4, 6, 5};
  for (int j = 0; j < 6; ++j) {
    // The stored names are cut at their trailing blanks before the comparison. Names and codes are
    // two separate lists and have to be moved together.
    EXPECT_EQ(rtrim(gCoefficientPriorityList.names[j].view()), names[j]);
    EXPECT_EQ(gCoefficientPriorityCodes.codes[j], codes[j]);
  }
  // The rows follow the list from lowest to highest, so the entry at index j has priority 6 - j:
  // CDIR at index 4 gets 2 and SPEC at index 5 gets 1.
  EXPECT_EQ(after("    THE PRIORITY HIERARCHY IS MODIFED.", 11),
            (std::vector<std::string>{"",
                                      "    OPTION FOR SPECIFICATION     CPRI-TYPE     PRIORITY     GIVEN ON HALDU INPUT FILE",
                                      "    ------------------------     ---------     --------     -------------------------",
                                      "    INPUT INTERFACE FILE         FEM                6       ---",
                                      "    API                          API                5       NO",
                                      "    VERTICAL POSITION            COEF               4       NO",
                                      "    DIAMETER                     FUNC               3       NO",
                                      "    KC. NUMBER                   FUNC               3       NO",
                                      "    RN. NUMBER                   FUNC               3       NO",
                                      "    DIRECTIONAL                  CDIR               2       NO",
                                      "    INDIVIDUAL                   SPEC               1       NO"}));

  // FEM alone goes to the top; an unknown name is an error and changes nothing.
  restart();
  hydro(Card("CPRI").f(10, "FEM"));
  // The unknown name comes after FEM, so the codes below also show that the earlier move survives
  // the error.
  hydro(Card("CPRI").f(10, "WAKE"));
  table("CDRG", "2.", "0.", {"5.", "1.2"});
  table("CMAS", "2.", "0.", {"5.", "2.0"});
  run();
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(after(" *** ERROR: ILLEGAL TYPE ON CARD CPRI : WAKE", 1), (std::vector<std::string>{""}));
  // FEM, code 1, goes from the first place to the last and the others move down one. FUNC, code 4,
  // is now at index 2, which gives the priority 6 - 2 = 4 expected below.
  const int moved[6] = {2, 3, 4, 5, 6, 1};
  EXPECT_TRUE(std::equal(moved, moved + 6, gCoefficientPriorityCodes.codes));
  EXPECT_TRUE(has("    KC. NUMBER                   FUNC               4       YES"));
  EXPECT_TRUE(has("    INPUT INTERFACE FILE         FEM                1       ---"));
}

TEST_F(HydroSummary, AddedMassTransferChecksItsValues) {
  // IMASS 5 and IDAMP 3 are both out of range, while IMASS_MET 1 is valid. All three are dealt
  // with in one run: an error in one value does not stop the checks of the next.
  hydro(Card("MASS").e({"5.", "3.", "1."}));
  feed(kLoadSet, Card("DPTH").f(10, "100."));
  // The second depth brings the warning that only the first one is used for the transfer.
  feed(kLoadSet, Card("DPTH").f(10, "120."));
  gRunControlBlock.LOADFS = 1;
  run();
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(after(" -----------------------------------------------------------------------", 8),
            (std::vector<std::string>{
                " *** WARNING: MORE THAN ONE DEPTH HAS BEEN SPECIFIED. ONLY ADDED MASS AND/OR DAMPING FROM THE FIRST",
                "              DEPTH SPECIFIED IN DPTH CARD WILL BE WRITTEN TO THE LOADS INTERFACE FILE",
                " *** ERROR : ILLEGAL VALUE OF IMASS : IMASS =     5", "",
                " *** ERROR : ILLEGAL VALUE OF IDAMP : IDAMP =     3", "",
                "    CALCULATED ADDED MASS AND DAMPING DETERMINED BASED ON",
                "    EVENLY DISTRIBUTED LOAD CALCULATION POINTS, UP TO STILL WATER LEVEL."}));
  EXPECT_FALSE(MassByActualGrowth);  // IMASS_MET 1

  // A frequency-domain run always uses evenly distributed points.
  restart();
  hydro(Card("MASS").e({"3.", "2.", "0."}));
  gRunControlBlock.LOADFS = 2;
  // Set to the opposite of what is expected, so the test proves that the summary itself writes the
  // flag. The card has IMASS_MET 0, which in a deterministic run would leave it true.
  MassByActualGrowth = true;
  run();
  // IMASS 3 and IDAMP 2 are accepted and each gets its own text.
  EXPECT_FALSE(LOGERR);
  EXPECT_FALSE(MassByActualGrowth);
  EXPECT_EQ(after(" -----------------------------------------------------------------------", 8),
            (std::vector<std::string>{"    CALCULATED ADDED MASS, IN ALL DIRECTIONS, IS TRANSFERRED. INCLUDING",
                                      "    THE CONTRIBUTION FROM INTERNAL WATER IN FLOODED",
                                      "    MEMBERS ( BELOW STILL WATER LEVEL )", "",
                                      "    CALCULATED DAMPING, IN ALL DIRECTIONS, IS TRANSFERRED.", "",
                                      "    CALCULATED ADDED MASS AND DAMPING DETERMINED BASED ON",
                                      "    EVENLY DISTRIBUTED LOAD CALCULATION POINTS, UP TO STILL WATER LEVEL."}));

  // IMASS_MET 0 in a deterministic run: the actual growth definition.
  restart();
  // IMASS 4 is still a legal value, one below the 5 rejected above.
  hydro(Card("MASS").e({"4.", "0.", "0."}));
  gRunControlBlock.LOADFS = 1;
  run();
  EXPECT_TRUE(MassByActualGrowth);
  EXPECT_TRUE(has("    CALCULATED ADDED MASS AND DAMPING DETERMINED BASED ON ACTUAL MGRW DEFINITION."));
  EXPECT_TRUE(has("    IN ALL DIRECTIONS)"));

  // An IMASS_MET of 2 before any sea state is reported.
  restart();
  hydro(Card("MASS").e({"1.", "1.", "2."}));
  // The wrong method value alone makes the error here, since IMASS 1 and IDAMP 1 are legal.
  run();
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(after("  *** ERROR : ILLEGAL VALUE OF IMASS_MET :", 1),
            (std::vector<std::string>{"              IMASS_MET =     2"}));
}

TEST_F(HydroSummary, AirDragPointsAndMembers) {
  // Two points on one card with the same Reynolds number 1.E5. The second makes the table
  // ambiguous and is reported, yet both are listed.
  hydro(Card("CDWR").f(10, "1.E5").f(5, "1.2").f(5, "").f(5, "1.1").f(10, "1.E5").f(5, "0.8").f(5, "").f(5, "0.7"));
  // One point with two faults, a negative Reynolds number and a negative coefficient. Both
  // messages must come, and they stand before the row.
  hydro(Card("CDWR").f(10, "-1.").f(5, "0.8").f(5, "").f(5, "-0.7"));
  hydro(Card("CDWN").f(10, "21.").f(10, "").f(10, "").f(5, "").f(5, "").f(5, "1.5").f(5, "").f(5, "-1."));
  run();
  EXPECT_TRUE(LOGERR);
  // In the last row -0.700 is one character too long for its field, so the zero before the point
  // is dropped and -.700 is printed.
  EXPECT_EQ(after("         RN       CDX             CDZ", 11),
            (std::vector<std::string>{
                "      1.00E+05   1.200           1.100", "",
                "    *** ERROR: AMBIGUOUS DEFINITION OF AIR DRAG COEFFICIENTS AS FUNCTION OF REYNOLDS NUMBER ***",
                "      1.00E+05   0.800           0.700", "", "    *** ERROR: NEGATIVE REYNOLDS NUMBER SPECIFIED ***",
                "", "    *** ERROR: NEGATIVE AIR DRAG COEFFICIENT  SPECIFIED ***",
                "     -1.00E+00   0.800           -.700", "", "    THE FOLLOWING MEMBERS HAVE BEEN DEFINED WITH AIR DRAG COEFFICIENTS:"}));
  // For -1.000 there is no leading zero to drop, so the five-character field is filled with
  // asterisks.
  EXPECT_EQ(after("    ( OR SETNAME )            OF      TYPE       INDEX", 2),
            (std::vector<std::string>{"       21                               0          1          1.500           *****",
                                      ""}));
}

// Both halves feed the same card. Only the simulated sea in the second makes it an error, and the
// error then takes the place of the line with the factor.
TEST_F(HydroSummary, KinematicsFactorOnlyForDeterministicSeas) {
  hydro(Card("KSCA").f(5, "1.1"));
  run();
  EXPECT_FALSE(LOGERR);
  // Whole lines are compared, so the length of this underline is what picks the section;
  // underlines of other lengths do not match.
  EXPECT_EQ(after(" ----------------------------------", 1),
            (std::vector<std::string>{"    THE WAVE KINEMATICS FACTOR HAS BEEN SPECIFIED TO KINSCA=      1.1000"}));

  restart();
  hydro(Card("KSCA").f(5, "1.1"));
  gCardCountBlock.nSEASIM = 1;
  run();
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(after(" ----------------------------------", 2),
            (std::vector<std::string>{
                "", "    *** ERROR: THE KSCA COMMAND IS ONLY APPLICABLE FOR DETERMINISTIC WAVE LOAD ANALYSIS ***"}));
}

// Runs without the fixture, so the test has to redirect the listing unit and put the shared values
// back itself.
TEST(HydroSummaryMfpr, NegativeLimitGivesTheErrorLines) {
  // The capture has to be open on unit 63 before the listing is pointed at it.
  haldutest::UnitCapture capture(63);
  const int saved = gPrintControlBlock.listingUnit;
  gPrintControlBlock.listingUnit = 63;
  gCoefficientTables.mfDiameterLimit = -2.0f;
  MFPE81();
  // Zero is accepted: the second call must add nothing, so the three lines expected below all come
  // from the first. This also leaves the limit at zero for later tests.
  gCoefficientTables.mfDiameterLimit = 0.0f;
  MFPE81();
  // Restored before the comparison, so the unit is back in place whatever the comparison gives.
  gPrintControlBlock.listingUnit = saved;
  EXPECT_EQ(capture.textLines(),
            (std::vector<std::string>{"", "  *** ERROR : INCORRECT SPECIFICATION OF 1ST PARAMETER ON CARD MFPR",
                                      "              NEGATIVE VALUES ARE NOT ACCEPTED"}));
}

}  // namespace
