// Execution-data summary: the listing of a batch run in a data check line for
// line, the interface-mode checks on the save options, the file usage, the
// units and their errors, and the special options that depend on the load
// type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/hydro_tables.h"
#include "input/run_blocks.h"
#include "summary_fixture.h"

namespace {

using summarytest::Card;
using Lines = std::vector<std::string>;

// Checks the listing that SEXE81 writes about the execution data. The tests feed control cards, or
// set the global blocks directly, then call run() and compare the listing, LOGERR and the block
// values that the summary may change. Blocks and listing are shared state, so the tests that loop
// over cases call restart() before feeding the next case, and all input must be in place before
// run(). The last test goes another way: it runs the whole program on a deck in a temporary
// directory and searches the listing file that the program leaves there.
class ExecSummary : public summarytest::SummaryTest {
 protected:
  // The card goes through the reader under the control-card set, so the summary sees block values
  // as the reader stored them, with LOGCHK and LOGERR as the cards left them.
  void control(const std::string& card) { feed(kControlSet, card); }
  // LOGERR is not cleared here. An error raised while feeding cards would still be set afterwards,
  // which is why several tests assert that it is false just before this call.
  void run() { SEXE81(LOGCHK, LOGERR); }
};

TEST_F(ExecSummary, BatchDataCheckListsEverySectionLineForLine) {
  control(Card("TITL", 4).f(20, "SMALL TEST STRUCTURE"));
  control("CHCK");
  control(Card("FWAV").f(6, "JACKET"));
  control(Card("EQVL", 5).f(24, "GEOMNODEKNOT(10X,7E10.2)"));
  // The six values come back in the same order in the debugging table below: ISUB 10, IPRSW 3,
  // then 0, 1, 0 and 2 for IPRSW00 to IPRSW03.
  control(Card("DBUG").e({"10.", "3.", "0.", "1.", "0.", "2."}));
  // The counts are set directly, so no node or member cards have to be fed. The summary quotes
  // them as 16 nodes, 36 elements and 3 diameter categories.
  gCardCountBlock.nNODE = 16;
  gCardCountBlock.nMEMB = 36;
  gCardCountBlock.nDIAM = 3;
  // A page of 100 lines holds the 66 expected lines and the two lines dropped from the top, so no
  // second page header can fall in the middle of the comparison.
  pages(100);  // the summary's forced new page
  ASSERT_FALSE(LOGERR);
  // The CHCK card must have set the flag, since the data-check line in the expected listing
  // depends on it.
  ASSERT_TRUE(LOGCHK);
  run();
  EXPECT_FALSE(LOGERR);

  // The title box is 92 characters wide after the leading blank: a star, 90 inner columns and a
  // star. The title line fills the same 90 columns with 5 blanks, the 20 letters of the title, 52
  // blanks and 13 more blanks.
  const std::string stars(92, '*');
  const std::string frame = " *" + std::string(90, ' ') + "*";
  const Lines expected = {
      "",
      " " + stars,
      frame,
      " *     SMALL TEST STRUCTURE" + std::string(52, ' ') + std::string(13, ' ') + "*",
      frame,
      " " + stars,
      "", "", "", "",
      " D A T A C H E C K   G I V E S   F O L L O W I N G",
      "",
      " S U M M A R Y   O F   I N P U T   S P E C I F I C A T I O N S :",
      "", "",
      " PROGRAM EXECUTION:",
      " ------------------",
      "",
      "    THE PROGRAM IS USED IN BATCH MODE.",
      "",
      "    THE STRUCTURE IS DEFINED ON INPUT CARDS WITH  16 NODES",
      "    AND  36 ELEMENTS OF   3 VARIOUS DIAMETER CATEGORIES.",
      "", "",
      " FILE USEAGE:",
      " ------------",
      "",
      "    BATCH MODE EXECUTION, NO EXTERNAL FILES USED.",
      "",
      "    FILE NAMES SPECIFIED ON CARD TYPES FMOD/FGEO/FWAVE IGNORED.",
      "", "",
      " UNITS:",
      " ------",
      "",
      "    THE BASIC UNITS ARE: M, KG, SEC., AND ANGLES IN DEGREES.",
      "    GRAVITY                   = 9.8100E+00",
      "    WATER SPECIFIC MASS       = 1.0250E+03",
      "    WATER KINEMATIC VISCOSITY = 1.1900E-06",
      "    AIR SPECIFIC MASS         = 1.2260E+00",
      "    AIR KINEMATIC VISCOSITY   = 1.4620E-05",
      "    LENGTH SCALE              = 1.0000E+00",
      "", "",
      " KEYWORD/FORMAT REDEFINITION:",
      " ----------------------------",
      "",
      "    THE FOLLOWING CARD TYPES HAVE BEEN REDEFINED WITH NEW KEYWORDS/FORMATS:",
      "",
      "    DATASET   OLD KEYWORD   NEW KEYWORD   NEW FORMAT",
      "",
      "          GEOMNODEKNOT(10X,7E10.2)",
      "", "",
      " DEBUGGING PRINTSWITCHES:   (FOR MAINTENANCE PURPOSES)",
      " ------------------------",
      "",
      "    ISUB   IPRSW   IPRSW00   IPRSW01   IPRSW02   IPRSW03",
      "",
      "     10       3        0         1         0         2",
      "", "",
      " INITIAL LOADCASE NUMBER ON THE LOAD FILES :",
      " ------------------------------------------",
      "",
      "    WILL BE THE HIGHEST LOADCASE NUMBER ON THE FEM INTERFACE FILE + 1 FOR EACH SUPERELEMENT TYPE",
  };
  Lines got = listing();
  // The summary starts on a new page.
  ASSERT_FALSE(got.empty());
  // The 1 in the first column is the Fortran carriage-control mark for a new page, and HEADER is
  // the text that pages() stored.
  EXPECT_EQ(got.front().substr(0, 7), "1HEADER");
  // The expected lines begin below the page header and the line after it, so both are removed
  // before the two lists are compared by position.
  got.erase(got.begin(), got.begin() + 2);
  // The comparison runs to the end of the longer list, so a surplus line after the load case
  // section fails as well as a missing one.
  summarytest::expect_lines(got, expected);
}

TEST_F(ExecSummary, WithoutDataCheckTheSummaryFollowsFourBlankLines) {
  run();
  // No CHCK card is fed here. after() leaves out the line it matches, so the first of the four
  // blank lines serves as the marker, and three more come back before the heading.
  EXPECT_EQ(after("", 4), (Lines{"", "", "", " S U M M A R Y   O F   I N P U T   S P E C I F I C A T I O N S :"}));
  EXPECT_FALSE(has(" D A T A C H E C K   G I V E S   F O L L O W I N G"));
}

// Interface mode: each check sees the save option the earlier checks left.
TEST_F(ExecSummary, InterfaceModeChecksTheSaveOptionsInOrder) {
  struct Case {
    const char* mode;  // IGFSAV, ILFSAV, ISETOP
    Lines messages;    // lines after the parameter line, up to the file usage
    bool error;
    int igfsavAfter;
  };
  // The rows show how one check feeds the next. IGFSAV 1 is first reset to 0, which means that the
  // geometry comes from the interface file, so ISETOP 0 then becomes an error while ISETOP 5
  // passes with the warning alone. IGFSAV 2 and the meaningless 7 both keep their values, so the
  // ISETOP check still takes the geometry as restored and warns that ISETOP is ignored.
  const Case cases[] = {
      {"1. 0. 0.",
       {"", "    *** WARNING: THE VALUE OF IGFSAV IS SET TO ZERO",
        "        GEOMETRY SAVE FILE NO LONGER AVAILABLE", "",
        "    *** ERROR: THE VALUE OF ISETOP MUST BE SET WHEN THE GEOMETRY IS TO BE EXTRACTED FROM THE "
        "INTERFACE FILE ***"},
       true, 0},
      {"1. 0. 5.",
       {"", "    *** WARNING: THE VALUE OF IGFSAV IS SET TO ZERO",
        "        GEOMETRY SAVE FILE NO LONGER AVAILABLE"},
       false, 0},
      {"2. 0. 5.",
       {"", "    *** ERROR: NOT POSSIBLE TO RESTORE GEOMETRY",
        "        GEOMETRY SAVE FILE NO LONGER AVAILABLE", "",
        "    *** WARNING: THE VALUE OF ISETOP IS IGNORED WHEN THE GEOMETRY IS TO BE RESTORED FROM THE "
        "SAVEFILE ***"},
       true, 2},
      {"7. 3. 5.",
       {"", "    *** ERROR: THE VALUE OF IGFSAV IS MEANINGLESS ***", "",
        "    *** ERROR: THE VALUE OF ILFSAV IS MEANINGLESS ***", "",
        "    *** WARNING: THE VALUE OF ISETOP IS IGNORED WHEN THE GEOMETRY IS TO BE RESTORED FROM THE "
        "SAVEFILE ***"},
       true, 7},
      {"0. 1. 5.", {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    restart();
    std::string mode = "MODE      ";
    // The mode text holds three two-character values at positions 0, 3 and 6. Each gets 8 blanks
    // in front to fill a ten-column field, so "1. 0. 5." becomes three right-aligned fields after
    // the ten columns of the keyword. A value of another length in the table would shift these
    // positions.
    for (std::string_view v : {std::string_view(c.mode).substr(0, 2), std::string_view(c.mode).substr(3, 2),
                               std::string_view(c.mode).substr(6, 2)}) {
      mode += std::string(8, ' ') + std::string(v);
    }
    control(mode);
    // The MODE card must have switched the run to interface mode, otherwise the parameter line
    // searched for below would not be listed.
    ASSERT_EQ(gRunControlBlock.IMODE, 1);
    run();
    EXPECT_EQ(LOGERR, c.error);
    EXPECT_EQ(gRunControlBlock.IGFSAV, c.igfsavAfter);
    // Thirty lines are more than enough: the longest case has the blank line, the parameter line,
    // six message lines, two blank lines and then the file usage heading, which is the eleventh.
    Lines got = after("    THE PROGRAM IS USED IN INTERFACE MODE WITH PARAMETERS:", 30);
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "");
    // The parameter line shows the values as given on the card, before the checks change them. For
    // "1. 0. 5." it still reads IGFSAV=1, although the block holds 0 after the run.
    EXPECT_EQ(got[1], "    IGFSAV=" + std::string(1, c.mode[0]) + "   ILFSAV=" + std::string(1, c.mode[3]) +
                          "   ISETOP=  " + std::string(1, c.mode[6]));
    // The messages run up to the two blank lines before the file usage.
    Lines messages(got.begin() + 2, got.end());
    const auto head = std::find(messages.begin(), messages.end(), " FILE USEAGE:");
    ASSERT_NE(head, messages.end());
    // Stepping back two lines from the heading also drops the blank lines before it. In the case
    // without messages those two lines are all that is left, so the result is empty, as the table
    // expects.
    messages.erase(head - 2, messages.end());
    EXPECT_EQ(messages, c.messages);
  }
}

// With ILFSAV 1 the loads are to be saved, but no FWAV card names the file. The summary then fills
// the load prefix from the FMOD name, which is checked both in the block and in the listing.
TEST_F(ExecSummary, LoadFilesWithoutFwavTakeTheModelPrefix) {
  control(Card("MODE").e({"0.", "1.", "3."}));
  control(Card("FMOD").f(8, "MODELA"));
  run();
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(rtrim(gRunControlBlock.loadPrefix.view()), "MODELA");
  // after() compares whole lines, so the length of the underline selects the section: 12 dashes
  // stand under the file usage heading, 6 under the units heading.
  EXPECT_EQ(after(" ------------", 9),
            (Lines{"",
                   "    THE NAME WHICH WILL BE USED FOR THE DEFAULT PART OF",
                   "          THE INTERFACE FILE NAMES IS: MODELA",
                   "    GEOMETRY WILL BE STORED ON TEMPORARY FILES DURING EXECUTION.",
                   "    THE LOADS WILL BE SAVED ON ONE FILE FOR EACH SUPERELEMENT TYPE",
                   "    THE NAME WHICH WILL BE USED FOR THE DEFAULT PART OF",
                   "          THE LOAD FILE NAMES IS: MODELA",
                   "",
                   ""}));
}

TEST_F(ExecSummary, FileUsageOfSaveFilesAndSimulatedKinematics) {
  control(Card("MODE").e({"2.", "0.", "0."}));
  control(Card("FGEO").f(7, "GEOSAVE"));
  control(Card("FWAV").f(5, "LOADS"));
  gCardCountBlock.nSEASIM = 1;
  gRunControlBlock.ISFSAV = 3;
  run();
  EXPECT_TRUE(LOGERR);  // a geometry restore is no longer possible
  // ILFSAV is 0, so the name LOADS from the FWAV card is reported as ignored. The restore lines
  // with unit 20 and GEOSAVE are listed even though the same request has raised an error. No card
  // names the kinematics save file, so unit 24 appears with its default name.
  EXPECT_EQ(after(" ------------", 8),
            (Lines{"",
                   "    GEOMETRY WILL BE STORED ON TEMPORARY FILES DURING EXECUTION.",
                   "    THE GEOMETRY FILE WILL BE RESTORED FROM A SAVEFILE",
                   "    ON UNIT 20 WITH NAME GEOSAVE",
                   "    LOADS ARE NOT TO BE SAVED, FILE NAME FWAVE IS IGNORED.",
                   "    THE SIMULATED WAVE KINEMATICS WILL BE STORED ON A TEMPORARY FILE DURING EXECUTION.",
                   "    THE SIMULATED WAVE KINEMATICS WILL BE SAVED ON A SAVEFILE",
                   "    ON UNIT 24 WITH DEFAULT FILE NAME DHS024."}));
}

TEST_F(ExecSummary, UnitsByFlagUnitAndOption12) {
  struct Case {
    const char* name;
    std::vector<std::string> cons;  // CONS values; empty: no card
    const char* opti12;             // special option 12, "" for none
    Lines lines;                    // after the units heading's blank line
    bool error;
  };
  // Gravity decides the length unit: 9810 is 1000 times 9.81, so the length scale is 1.0000E+03. A
  // gravity of 20 fits no supported unit, but that is refused only when option 12 is on; without
  // it the value is simply listed. The length scale line goes opposite ways: user units show it
  // with option 12, while SI units show it without the option, as the batch test above expects,
  // and omit it here.
  const Case cases[] = {
      {"millimetre with option 12", {"1.", "9810.", "1.025E-9", "1.E-6", "1.2E-12", "1.5E-5"}, "1.",
       {"    THE UNITS ARE USER DEFINED:", "    GRAVITY                   = 9.8100E+03",
        "    WATER SPECIFIC MASS       = 1.0250E-09", "    WATER KINEMATIC VISCOSITY = 1.0000E-06",
        "    AIR SPECIFIC MASS         = 1.2000E-12", "    AIR KINEMATIC VISCOSITY   = 1.5000E-05",
        "    LENGTH SCALE              = 1.0000E+03"},
       false},
      {"user units without option 12", {"1.", "9.81", "1025.", "1.19E-6", "1.226", "1.462E-5"}, "",
       {"    THE UNITS ARE USER DEFINED:", "    GRAVITY                   = 9.8100E+00",
        "    WATER SPECIFIC MASS       = 1.0250E+03", "    WATER KINEMATIC VISCOSITY = 1.1900E-06",
        "    AIR SPECIFIC MASS         = 1.2260E+00", "    AIR KINEMATIC VISCOSITY   = 1.4620E-05", "", ""},
       false},
      {"unknown unit with option 12", {"1.", "20.", "1025."}, "1.",
       {"", "    *** ERROR: THE USER INPUT UNIT IS NOT SUPPORTED",
        "        PLEASE CHECK THE INPUT GRAVITY VALUE", "", ""},
       true},
      {"unknown unit without option 12", {"1.", "20.", "1025."}, "",
       {"    THE UNITS ARE USER DEFINED:", "    GRAVITY                   = 2.0000E+01"},
       false},
      {"SI with option 12: no length scale", {}, "1.",
       {"    THE BASIC UNITS ARE: M, KG, SEC., AND ANGLES IN DEGREES.",
        "    GRAVITY                   = 9.8100E+00", "    WATER SPECIFIC MASS       = 1.0250E+03",
        "    WATER KINEMATIC VISCOSITY = 1.1900E-06", "    AIR SPECIFIC MASS         = 1.2260E+00",
        "    AIR KINEMATIC VISCOSITY   = 1.4620E-05", "", ""},
       false},
      {"meaningless flag", {"2."}, "", {"", "    *** ERROR: THE VALUE OF UNITS IS MEANINGLESS ***", "", ""},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    if (!c.cons.empty()) {
      Card cons("CONS");
      for (const std::string& v : c.cons) cons.f(10, v);
      control(cons);
    }
    // Option 12 is column 5 of the second OPTI card, since 12 - 7 = 5. The first card of seven
    // zeros has to be fed before it to take up options 1 to 7.
    if (*c.opti12) {
      control(Card("OPTI").e({"0.", "0.", "0.", "0.", "0.", "0.", "0."}));
      control(Card("OPTI").e({"0.", "0.", "0.", "0.", c.opti12}));
    }
    ASSERT_FALSE(LOGERR);
    run();
    EXPECT_EQ(LOGERR, c.error);
    // The expected list gets the blank line under the heading put in front, hence one line more
    // than the case gives. Cases that end in two blank lines also prove that the section stops
    // there, so a length scale line would be noticed; the gravity 20 case without option 12
    // compares just its first two lines.
    EXPECT_EQ(after(" ------", static_cast<int>(c.lines.size()) + 1),
              [&] {
                Lines l{""};
                l.insert(l.end(), c.lines.begin(), c.lines.end());
                return l;
              }());
  }
}

TEST_F(ExecSummary, InitialLoadCaseNumber) {
  control(Card("LONO").e({"101."}));
  run();
  EXPECT_EQ(after(" ------------------------------------------", 2),
            (Lines{"", "    IS USER DEFINED =     101 FOR ALL SUPERELEMENT TYPES"}));
  EXPECT_FALSE(LOGERR);

  restart();
  // Zero and below are not load case numbers. The reader takes the card, and the summary lists the
  // refused value and sets LOGERR.
  control(Card("LONO").e({"-4."}));
  run();
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(after(" ------------------------------------------", 3),
            (Lines{"", "", " *** ERROR: THE INITIAL LOADCASE NUMBER =       -4   MUST BE GREATER THAN ZERO"}));

  // Without a LONO card a stored value is not used.
  restart();
  gRunControlBlock.LONO = 7;
  run();
  // The summary itself clears the stored 7, and the listing then announces automatic numbering
  // instead of a user-defined start.
  EXPECT_EQ(gRunControlBlock.LONO, 0);
  EXPECT_TRUE(has("    WILL BE THE HIGHEST LOADCASE NUMBER ON THE FEM INTERFACE FILE + 1 FOR EACH SUPERELEMENT TYPE"));
}

// Special options: option k is column k of the first OPTI card (k <= 7) or
// column k - 7 of the second.
TEST_F(ExecSummary, SpecialOptionsByLoadType) {
  // This underline has no leading blank, unlike those of the sections above, so a search for it
  // does not stop at one of them.
  const std::string head = "--------------------------------------------------";
  struct Case {
    const char* name;
    // Goes into LOADFS. As the case names have it, 1 is a deterministic run, 2 the frequency
    // domain and 3 the time domain.
    int loadType;
    int option, value;
    // The MacCamy-Fuchs diameter limit: 0.5 adds the line about excluded members, -1 is an error
    // reported after the option's own text, and the cases with 0 list nothing about it.
    float mfpr;
    int seaTheory;  // theory of one SEA card; 0 for none
    Lines lines;
    bool error;
  };
  // Option 4 depends on its value as well as on the load type. Value 1 is refused in a
  // deterministic run but accepted in the frequency domain. Value 2 in a deterministic run needs
  // an Airy sea state: with stream-function waves alone it draws a warning, not an error, and the
  // option's description is left out.
  const Case cases[] = {
      {"option 3 in the time domain", 3, 3, 1, 0.0f, 0,
       {"", " (3)  GLOBAL RESPONSE INTERFACE FILE IS REQUESTED",
        " *** ERROR: OPTION (3) IS ONLY AVAILABLE FOR ANALYSIS", " IN THE FREQUENCY DOMAIN"},
       true},
      {"option 3 in the frequency domain", 2, 3, 1, 0.0f, 0,
       {"", " (3)  GLOBAL RESPONSE INTERFACE FILE IS REQUESTED"}, false},
      {"option 1 in the frequency domain", 2, 1, 1, 0.0f, 0,
       {"", " (1)  ABSOLUTE VALUE OF VELOCITY USED IN DRAG FORMULA IN STEAD OF NORMAL VELOCITY",
        " *** ERROR: OPTION (1) IS ONLY AVAILABLE FOR ANALYSIS", " IN THE TIME DOMAIN"},
       true},
      {"option 4 = 2, stream-function waves only", 1, 4, 2, 0.0f, 3,
       {"", " *** WARNING: OPTION (4) = 2, MACCAMY-FUCHS IS NOT AVAILABLE FOR NON-AIRY WAVES",
        "     AND WILL NOT BE APPLIED IN CURRENT ANALYSIS"},
       false},
      {"option 4 = 2 with Airy waves and a diameter limit", 1, 4, 2, 0.5f, 1,
       {"", " (4)  FOR SEASTATES DEFINED WITH AIRY WAVES AND MEMBERS WITH INCLINATION UP TO 10 DEGRESS",
        "      INERTIAL FORCES ARE CALCULATED ACCORDING TO MAC-CAMY AND FUCHS",
        "      THE FORCE IS IN PHASE WITH WAVE PARTICLE ACCELERATION", "",
        "      MEMBERS FOR WHICH DIAMETER IS LESS THAN  0.50000 WILL BE EXCLUDED FROM MACCAMY-FUCHS "
        "MODIFICATION"},
       false},
      {"option 4 = 1 in a deterministic run", 1, 4, 1, 0.0f, 1,
       {"", " *** ERROR: OPTION (4) = 1 IS NOT AVAILABLE FOR DETERMINISTIC ANALYSIS"}, true},
      {"option 4 = 2 with a negative diameter limit", 3, 4, 2, -1.0f, 0,
       {"", " (4)  FOR MEMBERS WITH INCLINATION UP TO 10 DEGREES",
        "      INERTIAL FORCES ARE CALCULATED ACCORDING TO MAC-CAMY AND FUCHS",
        "      THE FORCE IS IN PHASE WITH WAVE PARTICLE ACCELERATION", "",
        "  *** ERROR : INCORRECT SPECIFICATION OF 1ST PARAMETER ON CARD MFPR",
        "              NEGATIVE VALUES ARE NOT ACCEPTED"},
       true},
      {"option 4 = 1 in the frequency domain", 2, 4, 1, 0.0f, 0,
       {"", " (4)  FORCES ARE CALCULATED ACCORDING TO MAC-CAMY AND FUCHS",
        "      FOR VERTICAL MEMBERS WHERE  CM  IS SPECIFIED AS ZERO",
        "      = 1 THE COMPUTED PHASE ANGLES ARE USED"},
       false},
      {"option 9 with its value", 1, 9, 4, 0.0f, 0,
       {"", " (9)  SPECIAL MEMBER LOADS DEBUG PRINT (FOR API) SET TO        4"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    std::vector<std::string> v(14, "0.");
    // Option k sits at index k - 1. Option 9 is therefore index 8, which the loops below put in
    // the second column of the second card.
    v[static_cast<size_t>(c.option - 1)] = std::to_string(c.value) + ".";
    Card first("OPTI"), second("OPTI");
    for (int k = 0; k < 7; ++k) first.f(10, v[static_cast<size_t>(k)]);
    for (int k = 7; k < 14; ++k) second.f(10, v[static_cast<size_t>(k)]);
    control(first);
    control(second);
    // The count and the table row go together: the row is filled at the one-based place (1, 1),
    // and nSEA tells how many rows are in use.
    if (c.seaTheory > 0) {
      gCardCountBlock.nSEA = 1;
      gSeaCardTable.SEA(1, 1) = static_cast<float>(c.seaTheory);
    }
    // No sea-state card is fed in this test, so the load type is set by hand, after the control
    // cards and before the run.
    gRunControlBlock.LOADFS = c.loadType;
    gCoefficientTables.mfDiameterLimit = c.mfpr;
    ASSERT_FALSE(LOGERR);
    run();
    EXPECT_EQ(LOGERR, c.error);
    // The options are the last section: nothing follows their lines.
    EXPECT_EQ(after(head, static_cast<int>(c.lines.size()) + 1), c.lines);
  }
}

TEST_F(ExecSummary, Option12ToleranceInTheModelsLengthUnit) {
  control(Card("CONS").e({"1.", "981.", "1.025E-3"}));  // centimetre
  control(Card("OPTI").e({"0.", "0.", "0.", "0.", "0.", "0.", "0."}));
  // Column 5 of the second card again selects option 12, here with the value 2, which is also the
  // number at the end of the marker line below. Gravity 981 is 100 times 9.81, which makes the
  // model's length unit the centimetre.
  control(Card("OPTI").e({"0.", "0.", "0.", "0.", "2."}));
  run();
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(after(" (12)  BUOYANCY LOADS WILL BE INLCUDED FOR MEMBERS LOCATED EXACTLY AT SEABED       2", 2),
            (Lines{" (12)  THE TOLERANCE USED IS 1.0000E-06 FOR UPPER LIMIT AND 1.0000E+00 FOR LOWER LIMIT",
                   "       EXPRESSED IN LENGTH UNIT USED IN THIS MODEL"}));
}

}  // namespace

namespace {

// A data-check run of the jacket deck: the summary sections in their order,
// from the data-check line to the end banner.
TEST(SummaryProgram, DataCheckRunListsTheSummaryInOrder) {
  haldutest::TempDir dir;
  // The deck is copied under the name HALDU.INP into the directory where the program runs, and the
  // listing is picked up from the same place as HALDU.LIS.
  haldutest::writeFile(dir.path() / "HALDU.INP",
                       haldutest::readFile(std::string(HALDU_TEST_DATA) + "/input/summary_chck.inp"));
  const haldutest::RunResult r = haldutest::runProgram(dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> all;
  for (const std::string& l : haldutest::lines(haldutest::readFile(dir.path() / "HALDU.LIS"))) {
    // Trailing blanks are cut off, since the search below compares whole lines.
    all.emplace_back(rtrim(l));
  }
  // Each of these in turn, each after the one before.
  const std::vector<std::string> order = {
      " D A T A C H E C K   G I V E S   F O L L O W I N G",
      " S U M M A R Y   O F   I N P U T   S P E C I F I C A T I O N S :",
      " PROGRAM EXECUTION:",
      "    THE STRUCTURE IS DEFINED ON INPUT CARDS WITH  16 NODES",
      "    AND  36 ELEMENTS OF   3 VARIOUS DIAMETER CATEGORIES.",
      " FILE USEAGE:",
      "    FILE NAMES SPECIFIED ON CARD TYPES FMOD/FGEO/FWAVE IGNORED.",
      " UNITS:",
      "    GRAVITY                   = 9.8100E+00",
      "    LENGTH SCALE              = 1.0000E+00",
      " INITIAL LOADCASE NUMBER ON THE LOAD FILES :",
      "    IS USER DEFINED =       1 FOR ALL SUPERELEMENT TYPES",
      " BATCH MODE STRUCTURE DEFENITION:",
      "    DIAMETER CATEGORIES DEFINED:",
      " LEG PERMEABILITY FACTORS:",
      "       1.00        1.00        1.00                    1             13           1              1",
      " MUDPLANE ELEVATION:",
      "    THE MUDPLANE ELEVATION IS SET TO -50.00     IN THE STRUCTURE COORDINATE SYSTEM.",
      " MOMENT REFERENCE POINT:",
      "    XM=       0.000   YM=       0.000   ZM=     -50.000",
      " MEMBER SEGMENTATION:",
      " SEGMENTATION BY REFERENCE TO MEMBERS:",
      " WATER DEPTH SPECIFICATION:",
      "    THE WATER DEPTH HAS BEEN SPECIFIED TO:",
      " CURRENT SPECIFICATION:",
      "    TABLE NO.  1",
      "                        -52.000       0.400       0.000       0.000",
      " E N D   O F   D A T A   C H E C K",
  };
  auto at = all.begin();
  for (const std::string& line : order) {
    // The search resumes at the line just found, not after it. Neighbouring entries in the list
    // must therefore differ, or one listing line would satisfy both.
    at = std::find(at, all.end(), line);
    ASSERT_NE(at, all.end()) << "missing or out of order: " << line;
  }
  // The ordered search would not notice a summary printed twice, so the heading is counted
  // separately.
  EXPECT_EQ(std::count(all.begin(), all.end(), " S U M M A R Y   O F   I N P U T   S P E C I F I C A T I O N S :"), 1);
}

}  // namespace
