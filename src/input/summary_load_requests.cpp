// Load data summary, print requests and NewWave parameters: the member
// loads to be printed (MPRT), the wave kinematics print points (KPRT), the
// NewWave parameters with a user spectrum (NEWWAVE, OMEG, DENS) and the
// conductor print requests (CPRT).
#include <algorithm>
#include <string>
#include <string_view>

#include "frame/page.h"
#include "input/card_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "input/summary_load.h"
#include "platform/numconv.h"
#include "platform/text.h"

using summary::add;
using summary::heading;
using summary::put;
using summary::section;
using summary::truncated;

namespace {

CardCountBlock& K() { return gCardCountBlock; }

// An integer in a field of 3, or "ALL" when it is below 1.
Text<3> all_or(int v) {
  // Both results fill three columns, so the listing stays aligned: 7 gives two blanks and the
  // digit, 0 gives ALL.
  Text<3> t;
  if (v < 1) {
    t = "ALL";
  } else {
    rio::writei(t, "(I3)", v);
  }
  return t;
}

// The fields of an MPRT row from the superelement type on, as one text.
std::string mprt_tail(int row) {
  // Shared by the three row forms of the MPRT table, so their right-hand columns agree. The fields
  // add up to 3+9+2+7+3+6+3 = 33 characters, which fit the text of 35. An index of 0 is listed as
  // 1.
  const MemberRangeTables& m = gMemberRangeTables;
  const int index = truncated(m.XMPRT(row, 5));
  Text<35> t;
  rio::writei(t, "(I3,9X,I2,7X,A3,6X,A3)", truncated(m.XMPRT(row, 4)), index == 0 ? 1 : index,
              all_or(truncated(m.XMPRT(row, 6))), all_or(truncated(m.XMPRT(row, 7))));
  return t.str();
}

// The value fields of the three-word NewWave codes.
const char* code_word(int code, std::initializer_list<std::pair<int, const char*>> words) {
  // Returns null for a code not in the list, which the caller uses both to set LOGERR and to print
  // an error word. The words are string literals, so the pointer stays valid after the list is
  // gone.
  for (const auto& [c, w] : words) {
    if (c == code) return w;
  }
  return nullptr;
}

// The user spectrum of the OMEG and DENS lists: place 2 holds the count,
// the values follow from place 3.
void user_spectrum(bool& LOGERR) {
  const NewWaveCardValues& w = gNewWaveCardValues;
  // The two leading places of the list are not values, hence the subtraction; place 1 + i below
  // then stays inside the array up to i = kValues.
  constexpr int kValues = static_cast<int>(sizeof(w.OMEG) / sizeof(float)) - 2;
  const int NOMG = nint_sat(w.OMEG[1]);
  const int ordinates = nint_sat(w.DENS[1]);
  // Rows beyond the places of the lists have no values.
  const int rows = std::clamp(int_sat(w.OMEG[1]), 0, kValues);
  LineCount(-(rows + 10));
  put(5, "(//A//A,10X,A,I2)", "    WAVE SPECTRUM TYPE:   USER SPECIFIED SPECTRUM DEFINED AS FOLLOWS:",
      "    OMEGA    SPECTRUM ORDINATE", "NOMG=", NOMG);
  add(1, "()");
  // The counts of both lists must be present and equal. After a mismatch the rows are still listed
  // by the OMEG count: 5 frequencies against 4 ordinates give the error and five rows.
  if (NOMG == 0 || ordinates == 0 || NOMG != ordinates) {
    put(2, "(/A,I2,A)", "    *** ERROR:   NUMBER OF SPECTRUM ORDINATES =", ordinates,
        "                 IS DIFFERENT FROM NOMG OR MISSING");
    LOGERR = true;
  }
  for (int i = 1; i <= rows; ++i) put(1, "(3X,F7.3,6X,G10.4)", w.OMEG[1 + i], w.DENS[1 + i]);
}

}  // namespace

// The parameter has no name because this section gives warnings and notices but raises no error.
void LoadSummaryMemberPrints(bool&) {
  if (K().nMPRT <= 0) return;
  const int n = std::min(K().nMPRT, kMemberRangeRows);
  const int LOADFS = gRunControlBlock.LOADFS;
  const bool loasim = K().nLOASIM > 0;
  // Read whether or not a LOASIM card was given, but used only together with loasim.
  const int MEMCON = truncated(gSeaSimulationInput.LOASIM[6]);

  LineCount(100);
  section(" MEMBER LOADS TO BE PRINTED:");
  // In a load simulation the requests count only when MEMCON is 3; otherwise the warning replaces
  // the table.
  if (loasim && MEMCON != 3) {
    put(3, "(/A/A)", "    *** WARNING: PRINTING SPECIFICATIONS ON CARD TYPE MPRT ARE IGNORED",
        "                 WHEN PERFORMING TIMESIMULATIONS OF LOADS ***");
    return;
  }
  constexpr const char* kFirst = "                              BY       OF      AND ACTUAL   FOR     AND    ";
  if (LOADFS == 1 || LOADFS == 3) {
    put(4, "(A/A/A/)", kFirst, "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT  SUP.ELEMENT  SEA  TIME/PHASE",
        "    ( 0R SETNAME )            OF      TYPE       INDEX     STATE    STEP   ");
  } else if (LOADFS == 2) {
    put(4, "(A/A/A/)", kFirst, "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT   SEA  FREQUENCY ",
        "    ( OR SETNAME )            OF      TYPE       INDEX     STATE   INDEX   ");
  }
  // LOADFS of 0 or below gives neither header nor rows. LOADFS 1 and 3 share one header, and 2 has
  // its own, with a frequency index in place of the time or phase step.
  if (LOADFS > 0) {
    const MemberRangeTables& m = gMemberRangeTables;
    for (int i = 1; i <= n; ++i) {
      const std::string tail = mprt_tail(i);
      // The first two values choose the form, as in the MEMS table: set name, single member or
      // range. The values 10, 30, 0 are listed as member 10 through 30 in steps of 1.
      if (m.XMPRT(i, 1) == 0.0f) {
        put(1, "(4X,A8,26X,A)", m.mprtSets(i), tail);
      } else if (m.XMPRT(i, 2) == 0.0f) {
        put(1, "(I8,30X,A)", truncated(m.XMPRT(i, 1)), tail);
      } else {
        const int step = truncated(m.XMPRT(i, 3));
        put(1, "(I8,9X,I8,1X,I6,6X,A)", truncated(m.XMPRT(i, 1)), truncated(m.XMPRT(i, 2)),
            step == 0 ? 1 : step, tail);
      }
    }
  }
  if (loasim && MEMCON == 3) {
    put(2, "(/A)",
        "    TIME HISTORIES FOR LOADS ON THESE MEMBERS WILL BE SAVED FOR LATER STATISTICAL ANALYSIS");
  }
}

void LoadSummaryKinematicsPrints(bool&) {
  if (K().nKPRT <= 0) return;
  const int n = std::min(K().nKPRT, 100);
  LineCount(-(n + 6));
  section(" WAVE KINEMATICS TO BE PRINTED:");
  put(2, "(A/)", "       POINT        X           Y           Z");
  // The points are listed for LOADFS = 1 only. In other runs the column header is followed by the
  // warning, and LOGERR is left alone.
  if (gRunControlBlock.LOADFS == 1) {
    for (int i = 1; i <= n; ++i) {
      const float* p = gKinematicsPrintTable.KPRT[i - 1];
      put(1, "(4X,I8,3F12.3)", i, p[0], p[1], p[2]);
    }
  } else {
    put(4, "(/A/A/A)",
        "    *** WARNING: PRINTING SPECIFICATIONS ON CARD TYPE KPRT ARE IGNORED WHEN PERFORMING",
        "                 TIMESIMULATIONS OF LOADS IN A SHORT TERM SEASTATE OR FREQUENCY DOMAIN",
        "                 LOAD CALCULATIONS ***");
  }
}

void LoadSummaryNewWave(bool& LOGERR) {
  if (K().nNEWWAVE <= 0) return;
  // Not const, because GAMMA is overwritten below for spectrum type 1, and that change stays in
  // the card values.
  float* v = gNewWaveCardValues.values;
  LineCount(-18);
  section(" PARAMETERS FOR THE NEWWAVE COMPUTATION :");

  const int SPECTR = nint_sat(v[0]);
  const char* spectrum = code_word(SPECTR, {{1, "P-M"}, {2, "JONSWAP"}, {3, "USER DEF"}});
  // A Pierson-Moskowitz spectrum has no peak factor: the wave phase reads 1.0.
  if (SPECTR == 1) v[2] = 1.0f;
  const char* freeze = code_word(nint_sat(v[1]), {{0, "FROZEN"}, {1, "EVOLVING"}});
  const char* addep = code_word(nint_sat(v[8]), {{0, "OFF"}, {1, "ON"}});
  // A null word means an unknown code. One test covers the three options, and the listing below
  // shows which of them is wrong.
  if (!spectrum || !freeze || !addep) LOGERR = true;
  // A field of 10 columns.
  auto word = [](const char* w) {
    // Cuts or pads to exactly 10 characters, with an error word in place of a null pointer, from
    // which a std::string must not be built.
    std::string t(w ? w : "*** ERROR");
    t.resize(10, ' ');
    return t;
  };
  Text<40> remark;
  // JONSWAP requires a GAMMA of at least 1. For type 1 GAMMA was set to 1.0 above, so the warning
  // that it is unused can appear only for type 3 or an unknown type.
  if (SPECTR == 2 && v[2] < 1.0f) {
    remark = "*** ERROR : GAMMA MUST BE >= 1.0";
    LOGERR = true;
  } else if (SPECTR != 2 && v[2] > 1.0f) {
    remark = "*** WARNING : GAMMA IS NOT USED";
  }

  put(1, "(4X,A,F8.0,3X,A)", "SPECTRUM TYPE               SPECTR  = ", v[0], word(spectrum));
  put(1, "(4X,A,F8.0,3X,A)", "EVOLVING/FROZEN PROFILE     FREEZ   = ", v[1], word(freeze));
  put(1, "(4X,A,F8.3,3X,A)", "JONSWAP PARAMETER           GAMMA   = ", v[2], remark);
  put(1, "(4X,A,F8.3)", "STRETCHING RELATIVE DEPTH   DS / A  = ", v[3]);
  put(1, "(4X,A,F8.3)", "STRETCHING PARAMETER        DELTA   = ", v[4]);
  put(1, "(4X,A,F8.3)", "DIRECTIONALITY              SALPHA  = ", v[5]);
  put(1, "(4X,A,F8.3)", "DOPPLER SHIFT CURRENT VELO. US      = ", v[6]);
  put(1, "(4X,A,F8.3)", "COMMON PHASE SHIFT          THETA   = ", v[7]);
  put(1, "(4X,A,F8.0,3X,A)", "A/D DEPENDENCY OPTION       ADDEP   = ", v[8], word(addep));
  put(1, "(4X,A,F8.0)", "A/D DEPENDENCY PRINT        ADPRI   = ", v[9]);
  put(1, "(4X,A,1PE12.3)", "HORISONTAL SHIFT            OFFSET  = ", v[10]);
  put(3, "(//)");

  // The OMEG and DENS lists are examined only for the user-defined spectrum; for the other types
  // their contents do not matter.
  if (SPECTR == 3) user_spectrum(LOGERR);

  // A caution to the user that does not set LOGERR, so it does not count as an input error.
  if (gRunControlBlock.apiGiven == 1) {
    put(5, "(/A/A/A/A)", "    *** WARNING: THE NEWWAVE OPTION HAS NOT BEEN",
        "                 VERIFIED IN COMBINATION WITH THE API",
        "                 COMMAND. THE USER SHOULD THEREFORE",
        "                 VALIDATE THE RESULTS CAREFULLY.");
  }
}

void LoadSummaryConductorPrints(bool&) {
  // Any CPRT card leads to the same fixed notice; the requests themselves are not read here and
  // LOGERR is not touched.
  if (K().nCPRT <= 0) return;
  LineCount(-6);
  section(" CONDUCTOR LOADS TO BE PRINTED:", false);
  put(2, "(/A)", "    CONDUCTORS CANNOT BE TREATED IN PRESENT VERSION OF HALDU. ");
}
