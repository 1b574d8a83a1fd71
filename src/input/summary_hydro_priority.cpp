// Last sections of the hydrodynamic summary: the coefficient priority list
// from the CPRI cards, the transfer of added mass and damping with its
// defaults, the air drag coefficients and the wave kinematics factor; and
// the error lines of a negative MFPR value.
#include <algorithm>
#include <string>

#include "input/card_reader.h"
#include "input/card_tables.h"
#include "input/hydro_tables.h"
#include "input/run_blocks.h"
#include "input/summary_hydro.h"
#include "platform/block.h"
#include "platform/numconv.h"

// Prints the closing sections of the hydrodynamic listing and, while doing so, settles options
// that outlive the printing. The priority section reorders gCoefficientPriorityList in place and
// derives the numeric codes from it; the added mass section may clear IMASS and IDAMP and sets
// MassByActualGrowth. Air drag and the kinematics factor are only checked and listed. Errors set
// LOGERR and printing goes on, so one pass can report several. Because state is changed,
// reset_hydro_summary_state has to run before a fresh input is handled.
constinit CoefficientPriorityList gCoefficientPriorityList;
// Holds one code from 1 to 6 per list position, in the same order as the names, so the last entry
// belongs to the highest priority. A name that is not recognised gives 0.
constinit CoefficientPriorityCodes gCoefficientPriorityCodes;
// True when added mass and damping follow the actual marine growth definition, false when they
// rest on evenly distributed load points up to still water level.
bool MassByActualGrowth = false;

// CPRI cards move entries relative to the current order, so without this reset a second input
// would start from the order left by the first.
void reset_hydro_summary_state() {
  reset_block(gCoefficientPriorityList);
  reset_block(gCoefficientPriorityCodes);
  MassByActualGrowth = false;
}

// Prints only for a negative limit; zero is accepted. It sets no error flag, so a caller that must
// stop has to test the value itself.
void MFPE81() {
  if (gCoefficientTables.mfDiameterLimit >= 0.0f) return;
  rio::writef(gPrintControlBlock.listingUnit, "(/,A,/,14X,A)",
              "  *** ERROR : INCORRECT SPECIFICATION OF 1ST PARAMETER ON CARD MFPR",
              "NEGATIVE VALUES ARE NOT ACCEPTED");
}

namespace shyd {

namespace {

// The list runs from lowest to highest priority: index 0 is printed as 6 and index 5 as 1. The
// CPRI cards are applied first, so the table and the codes show the final order.
void priority(bool& LOGERR) {
  const CoefficientTables& c = gCoefficientTables;
  const CardCountBlock& k = gCardCountBlock;
  Text<10>* list = gCoefficientPriorityList.names;
  const int u = unit();

  LineCount(-15);
  raw("");
  raw("");
  raw(" PRIORITY OF SPECIFIED HYDRODYNAMIC COEFFICIENTS (1 IS HIGHEST):");
  raw(" " + std::string(63, '-'));
  raw("");
  raw("    SPECIFICATION WITH HIGHER PRIORITY WILL SUPERSEDE ANY OTHER COEFFICIENTS SPECIFIED.");
  raw("");

  // Each valid CPRI card moves its source to the top; the last card wins.
  const int nCPRI = std::clamp(k.nCPRI, 0, 6);
  for (int n = 0; n < nCPRI; ++n) {
    const Text<10>& name = c.CPRI[n];
    int at = -1;
    for (int e = 0; e < 6 && at < 0; ++e)
      if (text_eq(name, list[e])) at = e;
    // An unknown name leaves the order untouched, and the remaining cards are still applied.
    if (at < 0) {
      rio::writef(u, "(A,A10,/)", " *** ERROR: ILLEGAL TYPE ON CARD CPRI : ", name);
      // A name already at index 5 has the top place and needs no move, so repeating the last card
      // changes nothing.
      LOGERR = true;
    } else if (at < 5) {
      // The copy is needed because the shift overwrites the slot. With order a b c d e f and a
      // card for c, at is 2, the entries d e f move down one, and the result is a b d e f c.
      const Text<10> moved = list[at];
      for (int e = at; e < 5; ++e) list[e] = list[e + 1];
      list[5] = moved;
    }
  }
  raw(nCPRI > 0 ? "    THE PRIORITY HIERARCHY IS MODIFED."
                : "    THE PRIORITY HIERARCHY IS  N O T  MODIFED. DEFAULT HIERARCHY WILL BE USED.");
  raw("");
  raw("    OPTION FOR SPECIFICATION     CPRI-TYPE     PRIORITY     GIVEN ON HALDU INPUT FILE");
  raw("    ------------------------     ---------     --------     -------------------------");

  bool specGiven = false;
  const MemberRangeTables& t = gMemberRangeTables;
  // Only the coefficients in columns 7 to 10 count. A row that changes just the diameter, or holds
  // -1 in all four, leaves the answer at NO.
  for (int r = 1; r <= std::min(k.nSPEC, kMemberRangeRows) && !specGiven; ++r)
    for (int j = 7; j <= 10; ++j) specGiven = specGiven || t.XSPEC(r, j) > 0.0f;
  const auto mark = [](bool given) { return given ? "YES" : "NO "; };
  const bool drag = c.drag.count > 0;

  for (int j = 0; j < 6; ++j) {
    const Text<10>& name = list[j];
    // Gives 6 for j = 0 and 1 for j = 5, so the table is printed from lowest to highest priority.
    const int prio = 7 - (j + 1);
    struct Option {
      const char* text;
      const char* given;
    };
    std::vector<Option> options;
    int code = 0;
    if (text_eq(name, "FEM")) {
      code = 1;
      options = {{"INPUT INTERFACE FILE    ", "---"}};
    } else if (text_eq(name, "API")) {
      code = 2;
      options = {{"API                     ", mark(gRunControlBlock.apiGiven > 0)}};
    } else if (text_eq(name, "COEF")) {
      code = 3;
      options = {{"VERTICAL POSITION       ", mark(c.nCOEF > 0)}};
    } else if (text_eq(name, "FUNC")) {
      // One priority covers three ways of giving coefficients, so this name prints three rows with
      // the same number. The drag table has a single kind, so at most one of the KC and RN rows
      // says YES.
      code = 4;
      options = {{"DIAMETER                ", mark(c.nCDIA > 0 || c.nCDFN > 0)},
                 {"KC. NUMBER              ", mark(drag && c.drag.kind == 2)},
                 {"RN. NUMBER              ", mark(drag && c.drag.kind == 1)}};
    } else if (text_eq(name, "SPEC")) {
      code = 5;
      options = {{"INDIVIDUAL              ", mark(specGiven)}};
    } else if (text_eq(name, "CDIR")) {
      code = 6;
      options = {{"DIRECTIONAL             ", mark(t.nCDIR > 0)}};
    }
    gCoefficientPriorityCodes.codes[j] = code;
    for (const Option& o : options) rio::writef(u, "(4X,A24,5X,A10,5X,I5,7X,A3)", o.text, name, prio, o.given);
  }
  LineCount(15);
  LineCount(7);
}

// Lists the transfer options and decides MassByActualGrowth. The flag is settled even without MASS
// cards; only the messages about it depend on them.
void added_mass(bool& LOGERR) {
  RunControlBlock& r = gRunControlBlock;
  const CardCountBlock& k = gCardCountBlock;
  const bool mass = k.nMASS > 0;
  heading(" TRANSFER OF ADDED MASS AND/OR DAMPING FOR DYNAMIC STRUCTURAL ANALYSIS :", 71);
  const auto lines = [](std::initializer_list<const char*> ls) {
    for (const char* l : ls) line(l);
    blank();
  };
  // Without MASS cards both options are cleared in the run block itself, so code that reads them
  // later sees no transfer, whatever they held before.
  if (!mass) {
    r.IMASS = 0;
    r.IDAMP = 0;
    lines({"    CALCULATED ADDED MASS IS  N O T  TRANSFERRED "});
  } else {
    if (k.nDPTH > 1) {
      line(" *** WARNING: MORE THAN ONE DEPTH HAS BEEN SPECIFIED. ONLY ADDED MASS AND/OR DAMPING FROM THE FIRST");
      line("              DEPTH SPECIFIED IN DPTH CARD WILL BE WRITTEN TO THE LOADS INTERFACE FILE");
    }
    switch (r.IMASS) {
      case 0:
        lines({"    CALCULATED ADDED MASS IS  N O T  TRANSFERRED "});
        break;
      case 1:
        lines({"    CALCULATED ADDED MASS, ONLY NORMAL COMPONENTS, IS TRANSFERRED. NOT INCLUDING",
               "    THE CONTRIBUTION FROM INTERNAL WATER"});
        break;
      case 2:
        lines({"    CALCULATED ADDED MASS, ONLY NORMAL COMPONENTS, IS TRANSFERRED. INCLUDING",
               "    THE CONTRIBUTION FROM INTERNAL WATER IN FLOODED", "    MEMBERS ( BELOW STILL WATER LEVEL ) "});
        break;
      case 3:
        lines({"    CALCULATED ADDED MASS, IN ALL DIRECTIONS, IS TRANSFERRED. INCLUDING",
               "    THE CONTRIBUTION FROM INTERNAL WATER IN FLOODED", "    MEMBERS ( BELOW STILL WATER LEVEL ) "});
        break;
      case 4:
        lines({"    CALCULATED ADDED MASS, ONLY NORMAL COMPONENTS, IS TRANSFERRED. INCLUDING",
               "    THE CONTRIBUTION FROM INTERNAL WATER IN FLOODED",
               "    MEMBERS AND MARINE GROWTH( BELOW STILL WATER LEVEL,", "    IN ALL DIRECTIONS) "});
        break;
      default:
        put(1, "(A,I5)", " *** ERROR : ILLEGAL VALUE OF IMASS : IMASS = ", r.IMASS);
        blank();
        LOGERR = true;
    }
    // Checked separately from IMASS, so an illegal value of each is reported in the same run.
    switch (r.IDAMP) {
      case 0:
        lines({"    CALCULATED DAMPING IS  N O T  TRANSFERRED "});
        break;
      case 1:
        lines({"    CALCULATED DAMPING, ONLY NORMAL COMPONENTS, IS TRANSFERRED."});
        break;
      case 2:
        lines({"    CALCULATED DAMPING, IN ALL DIRECTIONS, IS TRANSFERRED."});
        break;
      default:
        put(1, "(A,I5)", " *** ERROR : ILLEGAL VALUE OF IDAMP : IDAMP = ", r.IDAMP);
        blank();
        LOGERR = true;
    }
  }

  const auto evenly = [] {
    line("    CALCULATED ADDED MASS AND DAMPING DETERMINED BASED ON");
    line("    EVENLY DISTRIBUTED LOAD CALCULATION POINTS, UP TO STILL WATER LEVEL.");
  };
  // From LOADFS 2 upwards the even distribution is forced and IMASS_MET is not looked at: LOADFS 2
  // with IMASS_MET 0 still gives false.
  if (r.LOADFS >= 2) {
    MassByActualGrowth = false;
    if (mass) evenly();
    return;
  }
  // Just 0 and 1 decide the flag; another value leaves it as it was.
  if (r.IMASS_MET == 1) MassByActualGrowth = false;
  if (r.IMASS_MET == 0) MassByActualGrowth = true;
  if (!mass) return;
  if (r.LOADFS == 0 && r.IMASS_MET >= 2) {
    put(2, "(A,/,A,I5)", "  *** ERROR : ILLEGAL VALUE OF IMASS_MET :", "              IMASS_MET = ", r.IMASS_MET);
    LOGERR = true;
  } else if (MassByActualGrowth) {
    line("    CALCULATED ADDED MASS AND DAMPING DETERMINED BASED ON ACTUAL MGRW DEFINITION.");
    line("    DRY MASS OF MGRW OVER STILL WATER LEVEL INCLUDED.");
  } else {
    evenly();
  }
}

// Lists drag against Reynolds number and then the members with their own values; the section is
// left out when neither was given. In both tables the column between CDX and CDZ is skipped.
void air_drag(bool& LOGERR) {
  const CoefficientTables& c = gCoefficientTables;
  const MemberRangeTables& t = gMemberRangeTables;
  const int nCdwn = std::min(gCardCountBlock.nCDWN, kMemberRangeRows);
  if (c.nCDWR <= 0 && nCdwn <= 0) return;
  LineCount(-30);
  heading(" AIR DRAG COEFFICIENTS:", 23);
  axis_warning();
  // Points in use: as the post-input sort counted them, else two per card
  // less a last point without a Reynolds number.
  int points = c.nCDWRRows;
  // With 3 cards this gives 6 points, or 5 if row 6 has Reynolds number 0. At least one card is
  // present here, so the row that is read is never below 2.
  if (points <= 0 && c.nCDWR > 0) {
    points = 2 * std::min(c.nCDWR, 20);
    if (c.CDWR(points, 1) == 0.0f) points -= 1;
  }
  // The limit of 40 equals 20 cards with two points each.
  points = std::clamp(points, 0, 40);
  if (points > 0) {
    blank();
    line("    AIR DRAG COEFFICIENTS AS A FUNTION OF REYNOLDS NUMBER ARE GIVEN BY:");
    blank();
    line("         RN       CDX             CDZ");
    for (int p = 1; p <= points; ++p) {
      const float rn = c.CDWR(p, 1), cdx = c.CDWR(p, 2), cdz = c.CDWR(p, 4);
      // The checks are independent, so one point can report several errors, and they appear above
      // the row they concern.
      if (rn < 0.0f) {
        blank();
        line("    *** ERROR: NEGATIVE REYNOLDS NUMBER SPECIFIED ***");
        LOGERR = true;
      }
      // Comparing with the previous row alone finds equal Reynolds numbers only where they are
      // neighbours, so it relies on sorted points. The p > 1 test avoids reading row 0.
      if (p > 1 && rn == c.CDWR(p - 1, 1)) {
        blank();
        line("    *** ERROR: AMBIGUOUS DEFINITION OF AIR DRAG COEFFICIENTS AS FUNCTION OF REYNOLDS NUMBER ***");
        LOGERR = true;
      }
      if (cdx < 0.0f || cdz < 0.0f) {
        blank();
        line("    *** ERROR: NEGATIVE AIR DRAG COEFFICIENT  SPECIFIED ***");
        LOGERR = true;
      }
      put(1, "(4X,1PE10.2,0P,3X,F5.3,11X,F5.3)", rn, cdx, cdz);
    }
  }
  // Negative values are not rejected in this table, since -1 means that the original coefficient
  // is kept.
  if (nCdwn > 0) {
    LineCount(-10);
    blank();
    line("    THE FOLLOWING MEMBERS HAVE BEEN DEFINED WITH AIR DRAG COEFFICIENTS:");
    line("    (VALUE -1.000 MEANS ORIGINAL VALUE RETAINED)");
    blank();
    member_heading("      CDX             CDZ", true);
    for (int r = 1; r <= nCdwn; ++r) {
      put(1, "(A,10X,F5.3,11X,F5.3)",
          member_columns(range_of(t.XCDWN, r), t.cdwnSets(r).view(), Conv::PlusTenth, true), t.XCDWN(r, 6),
          t.XCDWN(r, 8));
    }
  }
  blank();
}

// The factor is accepted only if all three sea counts are zero; one nonzero count is enough to
// make the KSCA card an error. Without such a card nothing is printed.
void kinematics_factor(bool& LOGERR) {
  const CardCountBlock& k = gCardCountBlock;
  if (k.nKSCA <= 0) return;
  LineCount(-7);
  heading(" WAVE KINEMATICS ADJUSTMENT FACTOR:", 34);
  if (k.nSEAFRQ == 0 && k.nSEASIM == 0 && k.nSEASIM2 == 0) {
    put(1, "(A,F12.4)", "    THE WAVE KINEMATICS FACTOR HAS BEEN SPECIFIED TO KINSCA=", KINSCA);
  } else {
    blank();
    line("    *** ERROR: THE KSCA COMMAND IS ONLY APPLICABLE FOR DETERMINISTIC WAVE LOAD ANALYSIS *** ");
    LOGERR = true;
  }
}

}  // namespace

// The calls follow the order of the listing and share one LOGERR, so an error in an early section
// does not stop the later ones.
void priority_sections(bool& LOGERR) {
  priority(LOGERR);
  added_mass(LOGERR);
  air_drag(LOGERR);
  kinematics_factor(LOGERR);
}

}  // namespace shyd
