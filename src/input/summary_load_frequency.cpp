// Load data summary, frequency domain, tank and wind: the sea states of a
// frequency-domain run with the linearisation method and the wave periods,
// the cylindrical tank, and the wind profiles.
#include <algorithm>
#include <string>
#include <string_view>

#include "frame/page.h"
#include "input/hydro_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "input/summary_load.h"
#include "input/wave_blocks.h"
#include "platform/numconv.h"
#include "platform/text.h"
#include "spectra/spectrum_forms.h"

using summary::add;
using summary::heading;
using summary::put;
using summary::section;
using summary::truncated;

namespace {

CardCountBlock& K() { return gCardCountBlock; }

// Places of the FRQ and AMP lists that hold frequencies or amplitudes.
constexpr int kListValues = 196;

// Looks for the number a table carries, not its position: with tables numbered 3 and 7, 7 is found
// at t = 2 and 2 is not found. The search is limited to the places of the table array.
bool current_table_exists(int number) {
  const CurrentTables& c = gCurrentTables;
  const int n = std::min(c.nTables, CurrentTables::kTables);
  for (int t = 1; t <= n; ++t) {
    if (truncated(c.tableNumber(t)) == number) return true;
  }
  return false;
}

// The spectrum lines of statistical linearisation.
void spectrum_lines(bool& LOGERR) {
  // Places used here: 0 is HS, 1 is TZ, 2 and 3 are SIGMAA and SIGMAB, 5 is GAMMA and 6 is the
  // spectrum type.
  const float* s = gSeaSimulationInput.SPECTR;
  const int type = truncated(s[6]);
  if (type == 1) {
    put(4, "(//A/A,F12.3,A,F6.2)", "    WAVE SPECTRUM TYPE:   PIERSON-MOSKOWITZ WITH PARAMETERS:", "    HS=",
        s[0], "   TZ=", s[1]);
  } else if (type == 2) {
    // The JONSWAP defaults are shown only; the card values stay.
    auto shown = [](float v, float fallback) { return v < 1.0e-6f ? fallback : v; };
    // A shape value below 1.0e-6, negative ones included, is listed as its default: a SIGMAA of 0
    // reads 0.0700, while 0.08 reads 0.0800.
    put(4, "(//A/A,F12.3,A,F6.2,A,F6.4,A,F6.4,A,F6.4)", "    WAVE SPECTRUM TYPE:   JONSWAP WITH PARAMETERS:",
        "    HS=", s[0], "  TZ=", s[1], "   SIGMAA=", shown(s[2], 0.07f), "   SIGMAB=", shown(s[3], 0.09f),
        "   GAMMA=", shown(s[5], 3.3f));
  } else {
    // Without a known type there is no spectrum to examine, so the routine leaves before the
    // checks of HS and TZ.
    put(3, "(/A/A,I3)", "    *** ERROR: THE VALUE OF ISPECT SHOULD BE EQUAL", "               TO 1 OR 2,BUT IS NOW ",
        type);
    LOGERR = true;
    return;
  }
  // The spectra take Hs squared and the quadrature 1/Tz: a negative value
  // would silently give the spectrum of its magnitude. A Tz of 0 is the
  // quadrature's to refuse.
  const bool hsMeaningless = s[0] < 0.0f, tzMeaningless = s[1] < 0.0f;
  // HS and TZ are tested separately, so a card with both negative gets both messages before the
  // routine returns.
  if (hsMeaningless) {
    put(2, "(/A)", "    *** ERROR: THE VALUE OF HS IS MEANINGLESS ***");
    LOGERR = true;
  }
  if (tzMeaningless) {
    put(2, "(/A)", "    *** ERROR: THE VALUE OF TZ IS MEANINGLESS ***");
    LOGERR = true;
  }
  // The finite-spectrum test below needs a usable HS and a TZ other than 0. Negative values have
  // been reported by now; a TZ of 0 leaves without a message here.
  if (hsMeaningless || tzMeaningless || s[1] == 0.0f) return;
  // The linearisation's spectrum with the shape defaults the set-up applies.
  auto shape = [&](int k, float fallback) { return type == 2 && s[k] < 1.0e-6f ? fallback : s[k]; };
  // Reports values that pass the sign checks but still give no finite spectrum. The shape values
  // are passed with GAMMA first and the two sigmas after it, unlike their order on the card, and
  // the defaults replace small values for type 2 only.
  if (!LinearisationSpectrumFinite(type, s[0], s[1], shape(5, 3.3f), shape(2, 0.07f), shape(3, 0.09f),
                                   gEnvironmentConstants.gravity)) {
    put(2, "(/A)", "    *** ERROR: THE VALUES OF CARD TYPE SPECTR GIVE NO FINITE WAVE SPECTRUM ***");
    LOGERR = true;
  }
}

// The method decides which card is required: LINMET=1 needs SPECTR and LINMET=2 needs AMP. The
// card belonging to the other method gives a warning and does not set LOGERR. Any other LINMET is
// an error, and neither card is looked at.
void linearisation_checks(int LINMET, bool& LOGERR) {
  if (LINMET == 1) {
    if (K().nSPECTR <= 0) {
      put(3, "(/A/A,I3)", "    *** ERROR: CARD TYPE SPECTR MUST BE USED WHEN", "               YOU HAVE CHOSEN LINMET=",
          LINMET);
      LOGERR = true;
    } else {
      // Called only when a SPECTR card was given, so a missing card gives one message instead of
      // further complaints about its values.
      spectrum_lines(LOGERR);
    }
    if (K().nAMP > 0) {
      put(3, "(/A/A)", "    *** WARNING: INFORMATION ON CARD TYPE AMP IS NOT",
          "                 USED FOR STATISTICAL LINEREAZATION");
    }
  } else if (LINMET == 2) {
    if (K().nSPECTR > 0) {
      put(4, "(/A/A/A)", "    *** WARNING: INFORMATION ON CARD TYPE SPECTR IS",
          "                 NOT USED FOR LINEARIZATION W.R.T.", "                 WAVE HEIGHTS");
    }
    if (K().nAMP <= 0) {
      put(2, "(/A)", "    *** ERROR: CARD TYPE AMP MUST BE SPECIFIED WHEN LINEARIZATION W.R.T. WAVEHEIGHTS ***");
      LOGERR = true;
    }
  } else {
    put(2, "(/A,I2,A)", "    *** ERROR: THE VALUE OF LINMET IS MEANINGLESS  LINMET=", LINMET, " ***");
    LOGERR = true;
  }
}

// A range on the FRQ card (highest above lowest) becomes NOMG equally spaced
// list values. A single value is the lowest of the range.
void space_frequency_list(int NOMG) {
  // Works in place on the card values: place 0 holds the count, 1 and 2 the range, and the list
  // starts at place 3. The range itself is not overwritten, so a repeated call would build the
  // same list.
  float* f = gSeaSimulationInput.frequencies;
  const float lowest = f[1], highest = f[2];
  const int n = std::min(NOMG, kListValues);
  // Without a range the list stays as it was given. That covers a highest value that is blank,
  // equal to the lowest or below it.
  if (n <= 0 || highest - lowest <= 1.0e-6f) return;
  // A branch of its own, because the spacing formula would divide by NOMG - 1 = 0.
  if (NOMG == 1) {
    f[3] = lowest;
    return;
  }
  // For a range of 0.2 to 1.0 with NOMG = 5 the step is 0.8 / 4 = 0.2, which puts 0.2, 0.4, 0.6,
  // 0.8 and 1.0 in places 3 to 7. The divisor uses NOMG and not n, so a list cut at 196 values
  // keeps the requested spacing and ends below the highest value.
  for (int i = 1; i <= n; ++i) f[2 + i] = lowest + static_cast<float>(i - 1) * (highest - lowest) / static_cast<float>(NOMG - 1);
}

// Must run after space_frequency_list, since it lists and counts the values that routine may have
// filled in. With an unknown LINMET no table is written, but the count is still checked.
void wave_periods(int LINMET, int NOMG, bool& LOGERR) {
  const float* f = gSeaSimulationInput.frequencies;
  const float* a = gSeaSimulationInput.amplitudes;
  // A negative NOMG becomes 0, so the loops do nothing. The conflict check below then stays silent
  // as well, because 0 is not less than a negative NOMG; the caller reports NOMG < 1 when an FRQ
  // card was given.
  const int n = std::clamp(NOMG, 0, kListValues);
  put(2, "(/A)", "    TRANSFER FUNCTIONS WILL BE CALCULATED FOR THE FOLLOWING WAVE PERIODS:");
  if (LINMET == 1) {
    put(3, "(/A/)", "    PERIOD NO.       PERIOD");
    for (int i = 1; i <= n; ++i) put(1, "(8X,I4,5X,F12.3)", i, f[2 + i]);
  } else if (LINMET == 2) {
    put(3, "(/A/)", "    PERIOD NO.       PERIOD       WAVE HEIGHT");
    // The two lists start at different places: period 1 is f[3] with a[0], period 2 is f[4] with
    // a[1].
    for (int i = 1; i <= n; ++i) put(1, "(8X,I4,5X,F12.3,3X,F12.3)", i, f[2 + i], a[i - 1]);
  }
  // Values beyond the list's places count as missing.
  int positive = 0;
  // Counts the positive values among the first n places, wherever they stand. NOMG = 5 with three
  // positive values is a conflict, and so is NOMG = 200, since at most 196 can be counted.
  for (int i = 1; i <= n; ++i) {
    if (f[2 + i] > 0.0f) ++positive;
  }
  if (positive < NOMG) {
    put(3, "(/A/A,I4,A,I4,A)", "    *** ERROR: INPUT SPECIFICATIONS IN CONFLICT.",
        "    *** ERROR: THE USER DEFINED FREQUENCY No. ", NOMG, " IS LARGER THAN THE INPUT FREQUENCY No.",
        positive, ".*** ");
    LOGERR = true;
  }
}

// The wind profile formula and force method names as listed.
Text<11> formula_name(int formula) {
  // An index outside 0 to 4 gives an empty text instead of reading past the names.
  return formula >= 0 && formula <= 4 ? gEnvironmentConstants.windProfileNames[formula] : Text<11>();
}

}  // namespace

void LoadSummaryFrequencyDomainSeas(bool& LOGERR) {
  if (K().nSEAFRQ <= 0) return;
  const SeaSimulationInput& in = gSeaSimulationInput;
  // SEAFRQ is stored by quantity first and sea state second, so the length of one row limits the
  // number of sea states. Row 0 holds LINMET, row 1 the current table and row 2 the heading.
  const int n = std::min(K().nSEAFRQ, static_cast<int>(sizeof(in.SEAFRQ[0]) / sizeof(float)));

  LineCount(100);
  section(" FREQUENCY DOMAIN SEASTATES DEFINITION:", false);
  put(6, "(/A//A/A/)", "    LOAD TRANSFER FUNCTIONS WILL BE CALCULATED FOR THE FOLLOWING SEASTATES (HEADINGS):",
      "    SEASTATE    WAVE     CURRENT TABLE", "     NUMBER    HEADING        NO.");
  for (int i = 1; i <= n; ++i) {
    // Table number 0 stands for no current and is not looked up; any other number must belong to a
    // given current table.
    const int table = truncated(in.SEAFRQ[1][i - 1]);
    put(1, "(6X,I3,5X,F6.1,8X,I3)", i, in.SEAFRQ[2][i - 1], table);
    if (table != 0 && !current_table_exists(table)) {
      put(2, "(/A,I3,A)", "    *** ERROR: NO SUCH CURRENT TABLE SPECIFIED, CURRENT TABLE NO. ", table, " *** ");
      LOGERR = true;
    }
    if (!summary::angle_representable(in.SEAFRQ[2][i - 1])) summary::heading_error(i, "SEAFRQ", LOGERR);
  }

  // Taken from the first sea state alone and applied to the whole run. It is stored in the run
  // control block before it is checked, so an invalid value is stored too, with LOGERR set by the
  // check.
  const int LINMET = truncated(in.SEAFRQ[0][0]);
  gRunControlBlock.LINMET = LINMET;
  linearisation_checks(LINMET, LOGERR);
  if (K().nFRQ <= 0) {
    put(2, "(/A)", "    *** ERROR: CARD TYPE FRQ MUST BE SPECIFIED WHEN FREQUENCY DOMAIN LOAD CALCULATIONS ***");
    LOGERR = true;
  }
  // The count stands in place 0 of the frequency list. If the FRQ card is missing, the message
  // above is enough and the NOMG check below is skipped.
  const int NOMG = truncated(in.frequencies[0]);
  // Without a frequency the run would compute and report nothing.
  if (K().nFRQ > 0 && NOMG < 1) {
    put(2, "(/A)", "    *** ERROR: NUMBER OF ANGULAR FREQUENCIES NOMG IS MEANINGLESS FOR THIS PURPOSE ***");
    LOGERR = true;
  }
  // Fills the list before wave_periods reads it; in the opposite order a card giving just a range
  // would be listed and counted without its values.
  space_frequency_list(NOMG);
  wave_periods(LINMET, NOMG, LOGERR);

  if (LINMET == 1) {
    put(2, "(/A)", "    STATISTICAL LINEARIZATION WILL BE USED TO LINEARIZE THE DRAGFORCES.");
  } else if (LINMET == 2) {
    put(3, "(/A/A)", "    THE DRAGFORCES WILL BE LINEARIZED W.R.T. TO THE",
        "    CHARACTERISTIC WAVE HEIGHTS GIVEN IN THE TABLE ABOVE.");
  }
  // Checked last, so the section is listed in full even when another kind of sea state was also
  // given.
  if (K().nSEA > 0 || K().nSEASIM > 0 || K().nLOASIM > 0) {
    put(3, "(/A/A)", "    *** ERROR: INPUT SPECIFICATIONS IN CONFLICT.",
        "               ONLY ONE TYPE OF SEASTATE SPECIFICATIONS MAY BE GIVEN IN ONE EXECUTION ***");
    LOGERR = true;
  }
}

void LoadSummaryTank(bool& LOGERR) {
  TankParameters& t = gTankParameters;
  if (t.tankGiven != 1) return;
  // The corrected MAXQ is written back to the tank block, so later readers get the value that is
  // listed. Below 2 it becomes the default 20, not 2, and above 50 it becomes 50: 0 gives 20, 2
  // stays 2 and 60 gives 50.
  if (t.MAXQ < 2) t.MAXQ = 20;
  if (t.MAXQ > 50) t.MAXQ = 50;

  LineCount(-18);
  section(" PARAMETERS FOR CYLINDRICAL TANK:");
  put(4, "(A,F10.3/A,F10.3/A,F10.3/)", "    TANK CENTRE LOCATION        X       = ", t.centreX,
      "                                Y       = ", t.centreY, "    TANK DIAMETER               DIAM    = ", t.DIAM);
  put(2, "(A,I10/)", "    DEBUG PRINT SWITCH          PRSW    = ", t.PRSW);
  put(2, "(A,I10,A/)", "    BESSEL FUNCTION EXPANSION   MAXQ    = ", t.MAXQ,
      " ( SHOULD BE IN ORDER 10 TO 50, DEFAULT = 20 )");
  put(2, "(A,I10,A/)", "    WAVE OPTION                 WAVOPT  = ", t.WAVOPT,
      " ( = 2 ONLY IF SCATTERING IS NOT INCLUDED )");
  put(2, "(A,I10,A/)", "    CURRENT OPTION              CUROPT  = ", t.CUROPT,
      " ( = 2 ONLY IF MODIFIED FLOW IS NOT INCLUDED )");

  // The wave theories are examined only for LOADFS = 1; any other LOADFS is an error in itself,
  // whatever the SEA cards hold.
  if (gRunControlBlock.LOADFS == 1) {
    const int rows = std::min(K().nSEA, SeaCardTable::kRows);
    for (int s = 1; s <= rows; ++s) {
      // The theory is a whole number held as a real, and the small addition keeps a value just
      // under it from dropping to the next lower number. Only 1 and 9 are accepted, and the first
      // other row ends the search, so the message appears once.
      const int theory = int_sat(gSeaCardTable.SEA(s, 1) + 0.0001f);
      if (theory == 1 || theory == 9) continue;
      put(3, "(/A/A)", "    *** ERROR:   TANK MAY ONLY BE SPECIFIED WITH",
          "                 AIRY WAVE OR CALM SEA (DETERMINISTIC WAVE)");
      LOGERR = true;
      break;
    }
  } else {
    put(3, "(/A/A)", "    *** ERROR:   TANK MAY ONLY BE SPECIFIED WITH",
        "                 DETERMINISTIC WAVE (AIRY WAVE OR CALM SEA)");
    LOGERR = true;
  }
}

void LoadSummaryWind(bool& LOGERR) {
  if (K().nWIND <= 0) return;
  const WindTable& w = gWindTable;
  const int n = std::min(K().nWIND, WindTable::kRows);

  LineCount(-12);
  section(" WIND SPECIFICATION:");
  put(4, "(A/A/A/)",
      "      WIND     MEAN      WIND      GUST      MEAN     HEIGHT     MEAN        WIND             FORCE",
      "    PROFILE    WIND     ANGLE     FACTOR   VELOCITY  EXPONENT   PERIOD       PROFILE          CALCULATION",
      "     INDEX   VELOCITY                       LEVEL               RATIO        FORMULA          METHOD");

  for (int i = 1; i <= n; ++i) {
    const float* p = w.WIND[i - 1];
    const int index = nint_sat(p[0]), formula = nint_sat(p[7]), method = nint_sat(p[8]);
    // Each formula needs a different value: 0 a height exponent, 1 to 3 a mean period ratio, and 4
    // a gust factor of exactly 1. As a chain, this gives at most one of these messages per row;
    // the method, level and index checks below are made in addition.
    if (formula == 0 && p[5] < 1.0e-6f) {
      put(2, "(/A)", "    *** ERROR: HEIGHT EXPONENT MUST BE GREATER THAN 0.0");
      LOGERR = true;
    } else if (formula >= 1 && formula <= 3 && p[6] < 1.0e-6f) {
      put(2, "(/A)", "    *** ERROR: MEAN PERIOD RATIO MUST BE GREATER THAN 0.0 *** ");
      LOGERR = true;
    } else if (formula == 4 && p[3] != 1.0f) {
      put(4, "(//A/38X,A)", "    *** ERROR:   Gust factor must be equal to 1 for ABS-based wind profile", "V");
      LOGERR = true;
    } else if (formula < 0 || formula > 4) {
      put(2, "(/A,I3,A)", "    *** ERROR: WRONG WIND PROFILE FORMULA INDEX", formula, " *** ");
      LOGERR = true;
    }
    // The placeholder remains when the method is neither 0 nor 1, so the row can still be listed
    // without indexing the texts out of range.
    Text<20> methodName("(unknown)");
    if (method == 0 || method == 1) {
      methodName = gEnvironmentConstants.windForceTexts[method];
    } else {
      put(5, "(//A/94X,A/)",
          "    *** ERROR:   Force-calculation-method index must be set to 0(blank), or 1 ----------------.", "V");
      LOGERR = true;
    }
    if (p[4] < 1.0e-6f) {
      put(2, "(/A)", "    *** ERROR: MEAN WIND VELOCITY LEVEL MUST BE GREATER THAN 0.0 *** ");
      LOGERR = true;
    }
    // Compares with later rows only, so each pair is reported once. An index used on three cards
    // gives three messages: two at its first row and one at its second.
    for (int j = i + 1; j <= n; ++j) {
      if (nint_sat(w.WIND[j - 1][0]) != index) continue;
      put(2, "(/A,I3,A)", "    *** ERROR: WIND INDEX NO. ", index, " SPECIFIED ON MULTIPLE WIND CARDS. *** ");
      LOGERR = true;
    }

    // Dashes stand for values the formula does not use: the period ratio for 0 and 4, the gust
    // factor and height exponent for 1 to 3. A formula outside 0 to 4 has no row, just its error
    // message.
    if (formula == 0 || formula == 4) {
      put(1, "(1X,I7,2X,5(1X,F9.3),1X,A,1X,I7,2X,A,2X,I2,2X,A)", index, p[1], p[2], p[3], p[4], p[5], "    -----",
          formula, formula_name(formula), method, methodName);
    } else if (formula >= 1 && formula <= 3) {
      put(1, "(1X,I7,2X,2(1X,F9.3),1X,A,1X,F9.3,1X,A,1X,E9.3,1X,I7,2X,A,2X,I2,2X,A)", index, p[1], p[2],
          "    -----", p[4], "    -----", p[6], formula, formula_name(formula), method, methodName);
    }
  }

  // The air properties and drag coefficients matter only when wind is in use. Missing properties
  // are an error when the units flag reads 1; missing drag coefficients give a notice and leave
  // LOGERR alone.
  if (w.WindInUseFlag == 1) {
    const EnvironmentConstants& e = gEnvironmentConstants;
    if (truncated(e.unitsFlag) == 1 && (e.airViscosity == 0.0f || e.airDensity == 0.0f)) {
      put(2, "(/A)", "    *** ERROR: AIR KINEMATIC VISCOSITY AND/OR AIR SPECIFIC MASS NOT SPECIFIED");
      LOGERR = true;
    }
    if (gCoefficientTables.nCDWR == 0) {
      put(3, "(/A/A)", "    AIR DRAG COEFFICIENTS HAVE NOT BEEN SPECIFIED AS FUNCTION OF REYNOLDS NUMBER.",
          "    THE DEFAULT FUNCTION WILL BEE USED IF THE COEFFICIENTS NOT ARE SPECIFIED BY THE CDWN COMMAND");
    }
  }
  if (w.tenMetreNote == 1) {
    put(6, "(///A/A/)", "    *** INFO : ALL WIND PROFILES SPECIFIED WITH WIND PROFILE FORMULA EQUAL 2 OR 3",
        "               WILL USE A MEAN WIND VELOCITY LEVEL OF 10m IRRESPECTIVE OF USER INPUT");
  }
}
