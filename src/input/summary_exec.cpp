// Execution-data summary: how the program will run (batch or interface
// mode), the files it uses, the units and constants, keyword redefinitions,
// debug print switches, the initial load-case number and the special
// options, with their checks. Also the MacCamy-Fuchs diameter-limit line.
#include <algorithm>
#include <string>

#include "input/constrained_wave_block.h"
#include "frame/page.h"
#include "input/hydro_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "input/summaries.h"
#include "input/summary_load.h"
#include "platform/numconv.h"

using summary::add;
using summary::heading;
using summary::put;
using summary::truncated;

namespace {

RunControlBlock& R() { return gRunControlBlock; }
CardCountBlock& K() { return gCardCountBlock; }
// Options are numbered from 1, as on the listing, while the array starts at 0: OPT(12) reads
// element 11. An index outside the option range is not caught here.
int OPT(int k) { return gSpecialOptions.OPT[k - 1]; }

// Exponent form of the units section: one digit before the point, 4 decimals.
constexpr const char* kValueFormat = "(A,1PE10.4)";

void title_block() {
  const int n = std::min(K().nTITL, 5);
  if (n <= 0) return;
  const std::string stars(92, '*');
  const std::string frame = "*" + std::string(90, ' ') + "*";
  put(3, "(/1X,A/1X,A)", stars, frame);
  for (int i = 0; i < n; ++i) {
    put(1, "(1X,'*',5X,A,13X,'*')", gEnvironmentConstants.titleLines[i].sub(1, 72));
  }
  put(2, "(1X,A/1X,A)", frame, stars);
}

// Besides printing, this routine can change the run block: IGFSAV = 1 becomes 0. Later sections
// read the changed value, so it has to run before file_usage.
void program_execution(bool& LOGERR) {
  RunControlBlock& r = R();
  LineCount(-11);
  heading("PROGRAM EXECUTION:", 18);
  // Batch mode ends here with the card counts. The interface parameters below are neither printed
  // nor checked, so odd values of IGFSAV, ILFSAV or ISETOP raise no error in a batch run.
  if (r.IMODE == 0) {
    put(2, "(A/)", "    THE PROGRAM IS USED IN BATCH MODE.");
    put(1, "(A,I3,A)", "    THE STRUCTURE IS DEFINED ON INPUT CARDS WITH ", K().nNODE, " NODES");
    put(1, "(A,I3,A,I3,A)", "    AND ", K().nMEMB, " ELEMENTS OF ", K().nDIAM,
        " VARIOUS DIAMETER CATEGORIES.");
    return;
  }
  put(2, "(A/)", "    THE PROGRAM IS USED IN INTERFACE MODE WITH PARAMETERS:");
  put(1, "(A,I1,A,I1,A,I3)", "    IGFSAV=", r.IGFSAV, "   ILFSAV=", r.ILFSAV, "   ISETOP=", r.ISETOP);
  if (r.IGFSAV != 0 && r.IGFSAV != 1 && r.IGFSAV != 2) {
    put(2, "(/A)", "    *** ERROR: THE VALUE OF IGFSAV IS MEANINGLESS *** ");
    LOGERR = true;
  }
  // A request to save the geometry is only a warning: the value drops to 0 and LOGERR stays as it
  // was. The change comes after the listing of the parameters, which therefore still shows the
  // input value 1.
  if (r.IGFSAV == 1) {
    put(3, "(/A/A)", "    *** WARNING: THE VALUE OF IGFSAV IS SET TO ZERO",
        "        GEOMETRY SAVE FILE NO LONGER AVAILABLE");
    r.IGFSAV = 0;
  }
  // Unlike the save request, a restore request is an error, and IGFSAV keeps its value 2. The
  // ISETOP test further down and the restore lines in file_usage still see it.
  if (r.IGFSAV == 2) {
    put(3, "(/A/A)", "    *** ERROR: NOT POSSIBLE TO RESTORE GEOMETRY",
        "        GEOMETRY SAVE FILE NO LONGER AVAILABLE");
    LOGERR = true;
  }
  if (r.ILFSAV != 0 && r.ILFSAV != 1) {
    put(2, "(/A)", "    *** ERROR: THE VALUE OF ILFSAV IS MEANINGLESS *** ");
    LOGERR = true;
  }
  // The tests are independent, so one input can give several messages. With IGFSAV = 1 and ISETOP
  // = 0 the warning above is printed, IGFSAV becomes 0, and this test then reports the missing
  // ISETOP as an error.
  if (r.IGFSAV <= 1 && r.ISETOP == 0) {
    put(2, "(/A)",
        "    *** ERROR: THE VALUE OF ISETOP MUST BE SET WHEN THE GEOMETRY IS TO BE EXTRACTED FROM "
        "THE INTERFACE FILE ***");
    LOGERR = true;
  }
  if (r.IGFSAV > 1 && r.ISETOP > 0) {
    put(2, "(/A)",
        "    *** WARNING: THE VALUE OF ISETOP IS IGNORED WHEN THE GEOMETRY IS TO BE RESTORED FROM "
        "THE SAVEFILE ***");
  }
}

void load_file_lines() {
  put(3, "(4X,A/4X,A/10X,A,A40)", "THE LOADS WILL BE SAVED ON ONE FILE FOR EACH SUPERELEMENT TYPE",
      "THE NAME WHICH WILL BE USED FOR THE DEFAULT PART OF", "THE LOAD FILE NAMES IS: ",
      R().loadPrefix);
}

// Tells which file names take effect, from the counts of name cards together with the save and
// restore switches. It sets no error flag: a name that does not fit the switches is reported as
// ignored. It relies on program_execution having already replaced IGFSAV = 1 by 0.
void file_usage() {
  RunControlBlock& r = R();
  const CardCountBlock& k = K();
  LineCount(-7);
  heading("FILE USEAGE:", 12);
  if (r.IMODE == 0) {
    put(1, "(A)", "    BATCH MODE EXECUTION, NO EXTERNAL FILES USED.");
    if (k.nFMOD > 0 || k.nFGEO > 0 || k.nFWAV > 0) {
      put(2, "(/A)", "    FILE NAMES SPECIFIED ON CARD TYPES FMOD/FGEO/FWAVE IGNORED. ");
    }
    return;
  }
  // The geometry comes from the interface file only with IGFSAV at most 1 and ISETOP at least 1. A
  // name card given outside that case is reported as ignored; with it, the name is printed;
  // without a card, the last branch says that there is no default part.
  if (k.nFMOD > 0 && (r.IGFSAV > 1 || r.ISETOP < 1)) {
    put(1, "(A)",
        "    FILE NAME FMOD IS IGNORED WHEN THE GEOMETRY IS NOT TO BE EXTRACTED FROM THE INTERFACE "
        "FILE.");
  } else if (k.nFMOD > 0) {
    put(2, "(4X,A/10X,A,A40)", "THE NAME WHICH WILL BE USED FOR THE DEFAULT PART OF",
        "THE INTERFACE FILE NAMES IS: ", r.modelPrefix);
  } else if (r.IGFSAV < 2 && r.ISETOP > 0) {
    put(1, "(4X,A)", "NO DEFAULT PART OF THE INTERFACE FILE NAMES");
  }
  put(1, "(A)", "    GEOMETRY WILL BE STORED ON TEMPORARY FILES DURING EXECUTION. ");
  if (k.nFGEO == 0 && r.IGFSAV == 2) {
    put(1, "(A)",
        "    THE GEOMETRY FILE WILL BE RESTORED FROM A SAVEFILE ON UNIT 20 WITH DEFAULT FILE NAME "
        "DHS020.");
  }
  // An input value of IGFSAV = 1 also ends up here, because program_execution has set it to 0 by
  // now. A geometry file name given with a save request is thus listed as ignored.
  if (k.nFGEO > 0 && r.IGFSAV == 0) {
    put(1, "(A)", "    GEOMETRY WILL NEITHER BE SAVED OR RESTORED FILE NAME FGEO IS IGNORED. ");
  }
  if (k.nFGEO > 0 && r.IGFSAV == 2) {
    put(2, "(A/A,A40)", "    THE GEOMETRY FILE WILL BE RESTORED FROM A SAVEFILE",
        "    ON UNIT 20 WITH NAME ", r.geometrySaveFile);
  }
  if (k.nFWAV > 0 && r.ILFSAV == 0) {
    put(1, "(A)", "    LOADS ARE NOT TO BE SAVED, FILE NAME FWAVE IS IGNORED. ");
  }
  if (k.nFWAV > 0 && r.ILFSAV == 1) load_file_lines();
  // The prefix must be copied before load_file_lines, which reads it from the run block. The copy
  // stays there after the summary, so this step changes run data and not just the listing.
  if (k.nFWAV == 0 && r.ILFSAV == 1) {
    r.loadPrefix = r.modelPrefix;  // the load files take the model files' prefix
    load_file_lines();
  }
  // Values of ISFSAV up to 3 give the line on temporary storage; of these, 1 and 3 also announce
  // the savefile. ISFSAV = 2 therefore prints the temporary-file line alone.
  if (k.nSEASIM > 0 && r.ISFSAV <= 3) {
    put(1, "(A)",
        "    THE SIMULATED WAVE KINEMATICS WILL BE STORED ON A TEMPORARY FILE DURING EXECUTION.");
    if (r.ISFSAV == 1 || r.ISFSAV == 3) {
      put(2, "(A/A)", "    THE SIMULATED WAVE KINEMATICS WILL BE SAVED ON A SAVEFILE",
          "    ON UNIT 24 WITH DEFAULT FILE NAME DHS024.");
    }
  }
}

// The values are taken by position: gravity, water density, water viscosity, air density, air
// viscosity. The default array and the list built in units() must both keep this order, or numbers
// appear under the wrong label.
void five_values(const float v[5]) {
  put(1, kValueFormat, "    GRAVITY                   = ", v[0]);
  put(1, kValueFormat, "    WATER SPECIFIC MASS       = ", v[1]);
  put(1, kValueFormat, "    WATER KINEMATIC VISCOSITY = ", v[2]);
  put(1, kValueFormat, "    AIR SPECIFIC MASS         = ", v[3]);
  put(1, kValueFormat, "    AIR KINEMATIC VISCOSITY   = ", v[4]);
}

void length_scale(float scale) { put(1, kValueFormat, "    LENGTH SCALE              = ", scale); }

void units(bool& LOGERR) {
  const EnvironmentConstants& e = gEnvironmentConstants;
  LineCount(-9);
  heading("UNITS:", 6);
  const int flag = truncated(e.unitsFlag);
  const int code = truncated(e.unitCode);
  // With flag 0 the listed numbers come from the default array, not from the separate fields that
  // the user-defined branch prints.
  if (flag == 0) {
    put(1, "(A)", "    THE BASIC UNITS ARE: M, KG, SEC., AND ANGLES IN DEGREES.");
    five_values(e.siDefaults);
    if (OPT(12) <= 0) length_scale(1.0f);
  } else if (flag == 1 && (OPT(12) == 0 || code <= 4)) {
    const float inForce[5] = {e.gravity, e.waterDensity, e.waterViscosity, e.airDensity,
                              e.airViscosity};
    put(1, "(A)", "    THE UNITS ARE USER DEFINED:");
    five_values(inForce);
    if (OPT(12) != 0) length_scale(e.lengthScale);
  } else if (flag == 1) {
    put(3, "(/A/A)", "    *** ERROR: THE USER INPUT UNIT IS NOT SUPPORTED",
        "        PLEASE CHECK THE INPUT GRAVITY VALUE");
    LOGERR = true;
  } else {
    put(2, "(/A)", "    *** ERROR: THE VALUE OF UNITS IS MEANINGLESS ***");
    LOGERR = true;
  }
}

void redefinitions() {
  const PrintOptionTable& p = gPrintOptionTable;
  if (p.nEQVL <= 0) return;
  LineCount(-12);
  heading("KEYWORD/FORMAT REDEFINITION:", 28);
  put(4, "(A//A/)", "    THE FOLLOWING CARD TYPES HAVE BEEN REDEFINED WITH NEW KEYWORDS/FORMATS:",
      "    DATASET   OLD KEYWORD   NEW KEYWORD   NEW FORMAT");
  // The count of cards may exceed the table, so the loop stops after ten rows. The same limit
  // holds for the debug switches below.
  for (int i = 0; i < std::min(p.nEQVL, 10); ++i) put(1, "(10X,A52)", p.redefinitions[i]);
}

void debug_switches() {
  const PrintOptionTable& p = gPrintOptionTable;
  if (p.nDBUG <= 0) return;
  LineCount(-10);
  heading("DEBUGGING PRINTSWITCHES:   (FOR MAINTENANCE PURPOSES)", 24);
  put(2, "(A/)", "    ISUB   IPRSW   IPRSW00   IPRSW01   IPRSW02   IPRSW03");
  for (int i = 0; i < std::min(p.nDBUG, 10); ++i) {
    const float* row = p.printOptions[i];
    put(1, "(4X,I3,5X,I3,6X,I3,7X,I3,7X,I3,7X,I3)", truncated(row[0]), truncated(row[1]),
        truncated(row[2]), truncated(row[3]), truncated(row[4]), truncated(row[5]));
  }
}

void initial_load_case(bool& LOGERR) {
  RunControlBlock& r = R();
  constexpr const char* kHighest =
      "    WILL BE THE HIGHEST LOADCASE NUMBER ON THE FEM INTERFACE FILE + 1 FOR EACH "
      "SUPERELEMENT TYPE";
  LineCount(-8);
  heading("INITIAL LOADCASE NUMBER ON THE LOAD FILES :", 42);
  // Without a card the number is set to 0 in the run block itself, which selects numbering from
  // the highest existing load case + 1. Only a card can therefore lead to the error branch: -3 is
  // rejected, 0 is accepted, and 5 is used for all superelement types.
  if (K().nLONO <= 0) r.LONO = 0;
  if (r.LONO > 0) {
    put(1, "(A,I8,A)", "    IS USER DEFINED =", r.LONO, " FOR ALL SUPERELEMENT TYPES");
  } else if (r.LONO == 0) {
    put(1, "(A)", kHighest);
  } else {
    put(2, "(/A,I8,A)", " *** ERROR: THE INITIAL LOADCASE NUMBER = ", r.LONO,
        "   MUST BE GREATER THAN ZERO ");
    LOGERR = true;
  }
}

// Option 4 (MacCamy-Fuchs) by the load type, and the diameter limit.
void option_4(int value, bool& LOGERR) {
  // As the messages show, load type 1 is a deterministic analysis, 2 a frequency-domain one and 3
  // a time simulation. The value 1, computed phase angles, is accepted only for type 2; types 1
  // and 3 need the value 2 and otherwise set LOGERR.
  const int loadType = R().LOADFS;
  if (loadType == 2) {
    put(3, "(/A/A)", " (4)  FORCES ARE CALCULATED ACCORDING TO MAC-CAMY AND FUCHS",
        "      FOR VERTICAL MEMBERS WHERE  CM  IS SPECIFIED AS ZERO");
    put(1, "(A)", value == 2 ? "      = 2 THE FORCE IS IN PHASE WITH WAVE PARTICLE ACCELERATION"
                             : "      = 1 THE COMPUTED PHASE ANGLES ARE USED");
  } else if (loadType == 3) {
    if (value == 2) {
      put(4, "(/A/A/A)", " (4)  FOR MEMBERS WITH INCLINATION UP TO 10 DEGREES",
          "      INERTIAL FORCES ARE CALCULATED ACCORDING TO MAC-CAMY AND FUCHS",
          "      THE FORCE IS IN PHASE WITH WAVE PARTICLE ACCELERATION");
    } else {
      put(2, "(/A)", " *** ERROR: OPTION (4) = 1 IS NOT AVAILABLE FOR TIME SIMULATION ANALYSIS");
      LOGERR = true;
    }
    if (gConstrainedWaveModule.constrainedWaveMode != 0) {
      put(1, "(A)", "      MAC-CAMY FUCHS MODIFICATION WILL NOT AFFECT CONSTRAINED WAVE PART");
    }
  } else if (loadType == 1) {
    bool airy = false;
    const int nSea = std::min(K().nSEA, SeaCardTable::kRows);
    // One sea state with wave type 1 in the first column is enough, so the search stops at the
    // first hit. The row count is held to the table size, and with no sea-state cards airy stays
    // false.
    for (int s = 1; s <= nSea && !airy; ++s) airy = int_sat(gSeaCardTable.SEA(s, 1)) == 1;
    if (value == 2 && airy) {
      put(4, "(/A/A/A)",
          " (4)  FOR SEASTATES DEFINED WITH AIRY WAVES AND MEMBERS WITH INCLINATION UP TO 10 "
          "DEGRESS",
          "      INERTIAL FORCES ARE CALCULATED ACCORDING TO MAC-CAMY AND FUCHS",
          "      THE FORCE IS IN PHASE WITH WAVE PARTICLE ACCELERATION");
    } else if (value == 2) {
      put(3, "(/A/A)", " *** WARNING: OPTION (4) = 2, MACCAMY-FUCHS IS NOT AVAILABLE FOR NON-AIRY WAVES",
          "     AND WILL NOT BE APPLIED IN CURRENT ANALYSIS");
    } else {
      put(2, "(/A)", " *** ERROR: OPTION (4) = 1 IS NOT AVAILABLE FOR DETERMINISTIC ANALYSIS");
      LOGERR = true;
    }
  }
  // The diameter limit is reported for value 2 in load types 1 and 3 alone. A limit of 1.5 gives
  // the exclusion line, -1.5 gives the error lines and sets LOGERR, and 0 means no limit and
  // prints nothing.
  if (value == 2 && (loadType == 1 || loadType == 3)) {
    const float limit = gCoefficientTables.mfDiameterLimit;
    if (limit > 0.0f) {
      MFPL81();
    } else if (limit < 0.0f) {
      // Room for the three lines is asked for before they are written, and they are counted
      // afterwards. Without the second call the line count would lag behind the page by three.
      LineCount(-3);
      MFPE81();  // writes its three lines without counting them
      LineCount(3);
      LOGERR = true;
    }
  }
}

// Lists the options that are not zero, in rising order, and checks those tied to a kind of
// analysis. A failed check sets LOGERR but does not stop the loop, so the remaining options are
// still listed.
void special_options(bool& LOGERR) {
  if (K().nOPTI <= 0) return;
  const int loadType = R().LOADFS;
  LineCount(-8);
  add(2, "(/)");
  add(2, "(A/A)", " SPECIAL OPTIONS INTENDED FOR COMPARATIVE STUDIES:", std::string(50, '-'));
  for (int k = 1; k <= 12; ++k) {
    const int v = OPT(k);
    if (v == 0) continue;
    switch (k) {
      case 1:
        put(2, "(/A)", " (1)  ABSOLUTE VALUE OF VELOCITY USED IN DRAG FORMULA IN STEAD OF NORMAL VELOCITY ");
        // Load types 1 and 3 are the time-domain analyses that option 1 needs. Option 3 below is
        // the opposite case and accepts type 2 alone.
        if (loadType != 1 && loadType != 3) {
          put(2, "(A/A)", " *** ERROR: OPTION (1) IS ONLY AVAILABLE FOR ANALYSIS", " IN THE TIME DOMAIN");
          LOGERR = true;
        }
        break;
      case 2:
        put(4, "(/A/A/A)", " (2)  ADDED MASS IS CALCULATED WITH AN ADDED MASS COEFFICIENT OF  1.0 ",
            "      ( WHICH CORRESPONDS TO  CM = 2.0  FOR ALL MEMBERS )",
            "      INDEPENDENT OF THE  CM  GIVEN FOR FORCE CALCULATION");
        break;
      case 3:
        put(2, "(/A)", " (3)  GLOBAL RESPONSE INTERFACE FILE IS REQUESTED");
        if (loadType != 2) {
          put(2, "(A/A)", " *** ERROR: OPTION (3) IS ONLY AVAILABLE FOR ANALYSIS",
              " IN THE FREQUENCY DOMAIN");
          LOGERR = true;
        }
        break;
      case 4: option_4(v, LOGERR); break;
      case 5: put(2, "(/A)", " (5)  WAVE KINEMATICS ARE WRITTEN TO LOAD FILE"); break;
      case 6: put(2, "(/A)", " (6)  BUOYANCY CALCULATED WITH NON-HORIZONTAL WATERPLANE"); break;
      case 7: put(2, "(/A)", " (7)  BUOYANCY OF STEEL  N O T  INCLUDED FOR FLOODED MEMBERS"); break;
      case 8:
        put(2, "(/A)",
            " (8)  ACTUAL ENDS OF MEMBER IS USED AS END NODES, I.E. DO NOT TAKE ECCENTRICITIES INTO "
            "ACCOUNT");
        break;
      case 9:
        put(2, "(/A,I8)", " (9)  SPECIAL MEMBER LOADS DEBUG PRINT (FOR API) SET TO ", v);
        break;
      case 10:
        put(2, "(/A,I8)", " (10)  RELAX LIMITATIONS WRT. BREAKING WAVE HEIGHT AND PERIOD ", v);
        break;
      case 11:
        put(2, "(/A,I8)",
            " (11)  BUOYANCY LOADS IN GLOBAL Z DIRECTION ARE INCLUDED IN THE DISTRIBUTED MEMBER "
            "LOADS TO THE LOADS INTERFACE FILE ",
            v);
        break;
      case 12: {
        put(2, "(/A,I8)",
            " (12)  BUOYANCY LOADS WILL BE INLCUDED FOR MEMBERS LOCATED EXACTLY AT SEABED", v);
        const EnvironmentConstants& e = gEnvironmentConstants;
        // The tolerances are listed only for unit codes up to 4, the same bound that units()
        // applies when option 12 is set. The upper limit is a fixed 1.0E-06, while the lower one
        // follows the length scale: a scale of 1 gives 0.01, a scale of 1000 gives 10.
        if (truncated(e.unitCode) <= 4) {
          const float upper = 1.0e-6f;
          const float lower = 0.01f * e.lengthScale;
          put(2, "(A,1PE10.4,A,1PE10.4,A/A)", " (12)  THE TOLERANCE USED IS ", upper,
              " FOR UPPER LIMIT AND ", lower, " FOR LOWER LIMIT",
              "       EXPRESSED IN LENGTH UNIT USED IN THIS MODEL");
        }
        break;
      }
      default: break;
    }
  }
}

}  // namespace

// LOGCHK selects one extra heading line and nothing else; the checks run and set LOGERR whether it
// is true or false.
void SEXE81(bool LOGCHK, bool& LOGERR) {
  const int trace = gPrintControlBlock.traceLevel;
  if (trace >= 5) put(2, "(/A)", " ENTERING SUBROUTINE SEXE81 ");
  if (trace >= 6) put(2, "(A/A,L1)", "    WITH INPUT PARAMETERS:,", "       LOGCHK = ", LOGCHK);

  LineCount(100);
  title_block();

  LineCount(-6);
  add(4, "(///)");
  if (LOGCHK) add(2, "(A/)", " D A T A C H E C K   G I V E S   F O L L O W I N G");
  add(1, "(A)", " S U M M A R Y   O F   I N P U T   S P E C I F I C A T I O N S : ");

  // Keep this call ahead of file_usage, which depends on the IGFSAV value left behind here. Each
  // section runs even after an earlier one has found an error, so that one listing shows them
  // together.
  program_execution(LOGERR);
  file_usage();
  units(LOGERR);
  redefinitions();
  debug_switches();
  initial_load_case(LOGERR);
  special_options(LOGERR);

  if (trace >= 5) put(2, "(/A)", " LEAVING SUBROUTINE SEXE81 ");
  if (trace >= 6) put(2, "(A/A,L1)", "    WITH OUTPUT PARAMETERS: ", "       LOGERR = ", LOGERR);
}

// A limit of zero or below returns without output, so a caller need not test it first. The line
// goes straight to the summary unit rather than through put, which is why the blank line and the
// text line are reserved and counted here by hand.
void MFPL81() {
  const float limit = gCoefficientTables.mfDiameterLimit;
  if (limit <= 0.0f) return;
  LineCount(-2);
  rio::writef(gSummaryPrintUnit.unit,
              "(/6X,'MEMBERS FOR WHICH DIAMETER IS LESS THAN ',F8.5,"
              "' WILL BE EXCLUDED FROM MACCAMY-FUCHS MODIFICATION')",
              limit);
  LineCount(2);
}
