// Load data summary, sea-state sections: the deterministic sea states of the
// SEA cards (two tables, notes, checks of current, wind and wind method),
// the sea read from a file (SEAIN), the simulated sea (SEASIM with its
// spectrum, direction, grid and timing cards), the load simulation (LOASIM)
// and the constrained wave (WAVC). On the way they store the current
// stretching of linear sea states, the wind-in-use flag, the 10 m level of
// wind formulas 2 and 3, the simulation's cut-off period and time step, the
// equally spaced frequencies of a user spectrum and the Wheeler switch.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frame/page.h"
#include "input/card_tables.h"
#include "input/constrained_wave_block.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "input/sea_states_time.h"
#include "input/summary_load.h"
#include "platform/numconv.h"
#include "spectra/sea_input.h"
#include "spectra/spectrum_forms.h"

using summary::add;
using summary::put;
using summary::truncated;

namespace {

constexpr double kTwoPi = 6.283185307179586;

CardCountBlock& K() { return gCardCountBlock; }
SeaSimulationInput& SIM() { return gSeaSimulationInput; }

// Heading of a sea-state section: blank lines, the text from column 2 and
// its dashes, and a blank line when asked.
void section(std::string_view text, int blanksBefore, bool blankAfter) {
  summary::heading(text.substr(1), static_cast<int>(text.size()) - 1, blanksBefore, blankAfter);
}

// An error message after a blank line; sets LOGERR.
template <class... A>
void error(bool& LOGERR, int lines, std::string_view fmt, const A&... a) {
  put(lines, fmt, a...);
  LOGERR = true;
}

// ------------------------------------------------------------------ section 10

int nSea() { return std::clamp(K().nSEA, 0, SeaCardTable::kRows); }
int nWind() { return std::clamp(K().nWIND, 0, WindTable::kRows); }
float sea(int v, int j) { return gSeaCardTable.SEA(v, j); }
int theoryCode(int v) { return int_sat(sea(v, 1) + 0.0001f); }
int seaNumber(int v) {
  const int n = nint_sat(sea(v, 10));
  return n == INT_MIN ? INT_MAX : std::abs(n);
}

// Order of a stream-function sea state: 100 times the fraction of its theory
// value, 8 below 6.01.
int streamOrder(float theory) {
  if (theory < 6.01f) return 8;
  return nint_sat(100.0f * (theory - std::floor(theory)));
}

// The nine-character word of a theory code below 9; for linear theory the
// current stretching option is stored by its sub-option.
const char* theoryWord(int v) {
  const float theory = sea(v, 1);
  switch (theoryCode(v)) {
    case 1: {
      const int sub = nint_sat(10.0f * (theory - std::floor(theory)));
      gSeaCardTable.SEA(v, 13) = sub == 3 ? 0.0f : -1.0f;
      return sub == 1 ? "AIRY CONS" : sub == 2 ? "AIRY EXPO" : sub == 3 ? "AIRY STRE" : "AIRY ????";
    }
    case 5: return "STOKES  5";
    case 7: return "CNOIDAL  ";
    case 8: return "NEWWAVE  ";
    default: return "???????? ";
  }
}

// Whether the phases of sea state v's steps can be represented: a step
// given by phase (selector 1, degrees) or by time (selector 2, seconds of
// the period T) must stay within 2**24 degrees of the wave, beyond which a
// single-precision phase or time no longer holds the phase to a degree (and
// the surface's wave-length index soon leaves the integers). Distances
// (selector 3) depend on the wave length, which the wave set-up finds; a
// period that is not positive is the wave set-up's to refuse.
bool phasesRepresentable(int v) {
  const int kind = nint_sat(sea(v, 5));
  const double T = sea(v, 4), start = sea(v, 6), increment = sea(v, 7);
  if (!(T > 0.0) || (kind != 1 && kind != 2)) return true;
  const double n = std::max(1.0, std::floor(std::fabs(static_cast<double>(sea(v, 8))) + 0.1));
  const double last = std::max(std::fabs(start), std::fabs(start + (n - 1.0) * increment));
  return summary::angle_representable(kind == 1 ? last : last / T * 360.0);
}

const char* phaseWord(float selector) {
  switch (nint_sat(selector)) {
    case 1: return "PHASE ";
    case 2: return "TIME  ";
    case 3: return "CREST ";
    default: return "??????";
  }
}

// The columns after the theory: H, T, phase/time word, start, increment,
// steps, heading, kinematics factor, wave/buoyancy flag and design loads.
constexpr const char* kCommon =
    "2X,G10.4,1X,G10.4,2X,A6,1X,G10.4,3X,G10.4,3X,F7.0,3X,G10.4,2X,G10.4,3X,I3,4X,I5,4X)";

void wave_table(bool& LOGERR) {
  put(8, "(/A//A/A/A/A/)", "    THE FOLLOWING SEASTATES WILL BE ANALYSED: ",
      "      SEA-     WAVE       WAVE       WAVE      PHASE   INITIAL      PHASE/TIME    NUMBER    WAVE        WAVE        WAVE   DESIGN  ",
      "      STATE   THEORY     HEIGHT     PERIOD     /TIME   PHASE/TIME   INCREMENTS   OF STEPS  HEADING     KINEMATICS   BUOY   LOADS   ",
      "      NO.                                                                                               FACTOR      FLAG           ",
      "      -----  --------    ---------  ---------  ------  -----------  -----------  --------- ----------  -----------  -----  -------  ");
  for (int v = 1; v <= nSea(); ++v) {
    const int code = theoryCode(v);
    if (nint_sat(sea(v, 8)) == 0 && code != 9) {
      error(LOGERR, 2, "(/A)", "    *** ERROR: NSTEP CAN NOT BE ZERO ***");
    }
    const int number = seaNumber(v);
    if (code < 9 && !phasesRepresentable(v)) {
      error(LOGERR, 2, "(/A,I4,A)", "    *** ERROR: THE STEPS OF SEASTATE NO.", number,
            " REACH PHASES BEYOND 2**24 DEGREES, WHICH CANNOT BE REPRESENTED ***");
    }
    // A long-form sea state has its heading from its SEA card, a short-form
    // one (positive reference number) from its SEAO card.
    if (!summary::angle_representable(sea(v, 9))) {
      summary::heading_error(number, sea(v, 10) < 0.0f ? "SEA" : "SEAO", LOGERR);
    }
    const int flag = nint_sat(sea(v, 14));
    const int design = nint_sat(sea(v, 15));
    if (code >= 9) {
      put(1, "(5X,I4,4X,A9,A,G10.4,1X,A,I3,4X,I5,4X)", number, "CALM SEA ",
          "   ---------  --------   ------  -----------  -----------  ---------", sea(v, 9),
          "  ----------- ", flag, design);
      continue;
    }
    const float H = sea(v, 3), T = sea(v, 4), start = sea(v, 6), step = sea(v, 7);
    const float steps = sea(v, 8), heading = sea(v, 9), factor = sea(v, 11);
    const char* phase = phaseWord(sea(v, 5));
    if (code == 6) {
      const int order = streamOrder(sea(v, 1));
      if (order > 24) {
        error(LOGERR, 2, "(/A,I4,A,I4,A)", "    *** ERROR: STREAM FUNCTION WAVE THEORY OF ORDER", order,
              " EXCEEDS MAXIMUM VALUE OF ORDER", 24, " ***");
      }
      put(1, std::string("(5X,I4,4X,A,I3,") + kCommon, number, "STREAM", order, H, T, phase, start, step,
          steps, heading, factor, flag, design);
    } else {
      put(1, std::string("(5X,I4,4X,A9,") + kCommon, number, theoryWord(v), H, T, phase, start, step,
          steps, heading, factor, flag, design);
    }
  }
}

// Water depth of the DPTH card whose depth index is the sea state's.
float depthOf(int v) {
  const int index = nint_sat(sea(v, 18));
  const int n = std::clamp(K().nDPTH, 0, DepthTable::kRows);
  for (int k = 0; k < n; ++k)
    if (gDepthTable.depthIndex[k] == index) return gDepthTable.depth[k];
  return 0.0f;
}

void current_wind_table() {
  const bool perDepth = gPrintControlBlock.perDepthNumbering == 1;
  if (perDepth) {
    put(7, "(//A/A/A/A/)", "      SEA-    CURRENT  CURRENT      CURRENT    WIND    WIND LOAD     WATER",
        "      STATE   TAB.NO   BLOCKAGE     STRETCH    INDEX   CALC.METH     DEPTH", "      NO.",
        "      -----   -------  -----------  ---------  ------  ----------  ---------");
  } else {
    put(7, "(//A/A/A/A/)", "      SEA-    CURRENT  CURRENT      CURRENT    WIND    WIND LOAD",
        "      STATE   TAB.NO   BLOCKAGE     STRETCH    INDEX   CALC.METH", "      NO.",
        "      -----   -------  -----------  ---------  ------  ---------");
  }
  constexpr const char* kRow = "(5X,I4,5X,I4,4X,G10.4,4X,I5,5X,I5,4X,I5";
  for (int v = 1; v <= nSea(); ++v) {
    const int number = seaNumber(v), current = nint_sat(sea(v, 2)), stretch = nint_sat(sea(v, 13));
    const int wind = nint_sat(sea(v, 16)), method = nint_sat(sea(v, 17));
    if (perDepth) {
      put(1, std::string(kRow) + ",8X,G10.4)", number, current, sea(v, 12), stretch, wind, method, depthOf(v));
    } else {
      put(1, std::string(kRow) + ")", number, current, sea(v, 12), stretch, wind, method);
    }
  }
}

const char* flagNote(int flag) {
  switch (flag) {
    case 0: return "( LOADS ARE CALCULATED FOR WAVE, CURRENT, WIND , BUOYANCY AND WEIGHT OF MARINE GROWTH )";
    case 1: return "( LOADS ARE CALCULATED FOR WAVE, CURRENT, WIND AND WEIGHT OF MARINE GROWTH ) ";
    case 2: return "( LOADS ARE CALCULATED FOR BUOYANCY AND WEIGHT OF MARINE GROWTH )";
    case 3: return "( LOADS ARE CALCULATED FOR DRY WEIGHT OF MARINE GROWTH ONLY)";
    case 4: return "( LOADS ARE CALCULATED FOR WAVE, CURRENT, WIND , AND BUOYANCY )";
    case 5: return "( LOADS ARE CALCULATED FOR WAVE, CURRENT, AND WIND ONLY)";
    case 6: return "( LOADS ARE CALCULATED FOR BUOYANCY ONLY ) ";
    default: return nullptr;
  }
}

void notes() {
  for (int v = 1; v <= nSea(); ++v) {
    const int flag = nint_sat(sea(v, 14));
    if (const char* note = flagNote(flag)) {
      put(2, "(/A,I4,A,I3,A,A)", "    SEASTATE NO.: ", seaNumber(v), "   WAVE/BUOYANCY FLAG =", flag, "   ",
          note);
    }
    if (theoryCode(v) == 8) {
      put(3, "(A,I4,A/A/A)", "    SEASTATE NO.: ", seaNumber(v), "   NOTE THAT FOR NEWWAVE IN TABLE ABOVE:",
          "                                  - WAVE HEIGHT REFERS TO WAVE CREST AMPLITUDE",
          "                                  - WAVE PERIOD REFERS TO SPECTUM PEAK PERIOD.");
    }
  }
}

bool currentTableExists(int number) {
  const CurrentTables& c = gCurrentTables;
  const int n = std::clamp(c.nTables, 0, CurrentTables::kTables);
  for (int t = 1; t <= n; ++t)
    if (truncated(c.tableNumber(t)) == number) return true;
  return false;
}

void current_references(bool& LOGERR) {
  for (int v = 1; v <= nSea(); ++v) {
    const int number = truncated(sea(v, 2));
    if (number != 0 && !currentTableExists(number)) {
      error(LOGERR, 2, "(/A,I3,A)", "    *** ERROR: NO SUCH CURRENT TABLE SPECIFIED, CURRENT TABLE NO. ", number,
            " *** ");
    }
  }
}

void wind_references(bool& LOGERR) {
  WindTable& w = gWindTable;
  for (int v = 1; v <= nSea(); ++v) {
    const int index = truncated(sea(v, 16));
    if (index == 0) continue;
    bool found = false;
    for (int r = 0; r < nWind() && !found; ++r) found = truncated(w.WIND[r][0]) == index;
    if (nWind() > 0) w.WindInUseFlag = 1;
    if (!found) {
      error(LOGERR, 2, "(/A,I3,A)", "    *** ERROR: NO SUCH WIND PROFILE SPECIFIED, WIND INDEX NO. ", index, " ***");
    }
    const int method = truncated(sea(v, 17));
    if (method == 0) continue;
    if (method == 1) {
      const int flag = nint_sat(sea(v, 14));
      const bool calmWithoutBuoyancy = theoryCode(v) == 9 && (flag == 1 || flag == 3 || flag == 5) &&
                                       nint_sat(sea(v, 2)) == 0 && sea(v, 15) < 1.0f;
      if (!calmWithoutBuoyancy) {
        error(LOGERR, 2, "(/A,I4,A)", "    *** ERROR: THE WIND LOAD CALCULATION METHOD", method,
              " SPECIFIED REQUIRES CALM SEA, NO CURRENT AND EXCLUSION OF BUOYANCY LOADS ***");
      }
    } else {
      error(LOGERR, 2, "(/A,I3,A)", "    *** ERROR: WRONG SPECIFICTION OF WIND LOAD, CALCULATION METHOD", method,
            " *** ");
    }
  }
}

// Profiles of formula 2 and 3 take their mean velocity at 10 m.
void ten_metre_levels() {
  WindTable& w = gWindTable;
  for (int r = 0; r < nWind(); ++r) {
    const int formula = nint_sat(w.WIND[r][7]);
    if (formula != 2 && formula != 3) continue;
    w.WIND[r][4] = 10.0f * gEnvironmentConstants.lengthScale;
    w.tenMetreNote = 1;
  }
}

double pointsOf(int m) { return m > 31 || m < 0 ? 0.0 : std::ldexp(1.0, m); }

}  // namespace

void LoadSummaryDeterministicSeas(bool& LOGERR) {
  if (K().nSEA <= 0) {
    if (K().nSEASIM <= 0 && K().nSEAFRQ <= 0 && K().nSEAIN <= 0) {
      put(2, "(/A)", "    *** WARNING: NO SEASTATES HAVE BEEN SPECIFIED ON CARD TYPE SEA, SEASIM OR SEAFRQ ***");
    }
    return;
  }
  LineCount(100);
  section(" DETERMINISTIC SEASTATES DEFINITION:", 2, true);
  if (gSeaStateCountTable.at(3, 6) == -1) {
    error(LOGERR, 2, "(/A)", "    *** ERROR: NUMBER OF SEA CARDS EXCEEDS ALLOWED VALUE OF 3000 ***");
  }
  wave_table(LOGERR);
  current_wind_table();
  notes();
  current_references(LOGERR);
  wind_references(LOGERR);
  ten_metre_levels();
  if (K().nSEASIM > 0) {
    error(LOGERR, 3, "(/A/A)", "    *** ERROR: INPUT SPECIFICATIONS IN CONFLICT.",
          "               ONLY ONE TYPE OF SEASTATE SPECIFICATIONS MAY BE GIVEN IN ONE EXECUTION ***");
  }
}

void LoadSummarySeaInput(bool& LOGERR) {
  if (K().nSEAIN <= 0) return;
  SeaInputModule& m = gSeaInputModule;
  m.LSEAIN = true;
  int status = 0;
  SEIOPN(status);
  if (status != 0) LOGERR = true;
  SIM().SEASIM[8] = m.DELTAT;
  SIM().SEASIM[7] = 2.0f * m.DELTAT;
  if (K().nSEASIM > 0) {
    error(LOGERR, 3, "(/A/)", "    *** ERROR: SEASIM card and SEAIN card cannot be defined at the same time.");
  }
  LineCount(100);
  section(" SEASTATE TO BE SIMULATED IN THE TIMEDOMAIN:", 2, false);
  put(1, "(A,A40)", "    SEASTATE REGENERATED FROM INPUT FILE : ", m.fileName.view());
  put(4, "(//A/A,F7.3,A,F7.3,A,F7.3)", "    WAVE PARAMETERS:", "    HS= ", m.HS, ", TZ= ", m.TZ, ", TP= ", m.TP);
  put(4, "(//A/A,F12.3,A)", "    THE ACTUAL SIMULATION LENGTH WILL BE:", "    SIMLEN=", m.SIMLEN,
      " (SECONDS)");
  put(4, "(//A/A,F12.3)", "    TIME INCREMENT WHICH WILL BE USED IN THE SIMULATION:", "    DELTAT=", m.DELTAT);
  put(4, "(//A/A,F12.3)", "    ACTUAL CUTOFF WAVE PERIOD USED IN THE SIMULATION:", "    TCUT=", SIM().SEASIM[7]);
  put(4, "(//A/A,F12.3)", "    TIMESTEP USED IN THE WAVE SIMULATION:", "    TIMESTEP=", SIM().SEASIM[8]);
  put(4, "(//A/A,E15.6)", "    ANGULAR FREQUENCY STEP:", "    DOMEGA=", static_cast<float>(kTwoPi * m.DFREQ));
  put(4, "(//A/A,E15.6)", "    ANGULAR FREQUENCY RANGE:", "    OMEGA_MAX=",
      static_cast<float>(kTwoPi * m.FSAMP));
  put(4, "(//A/A,I10)", "    NUMBER OF SIMULATION POINTS:", "    NUM_SIM=", m.NUM_SIM);
}

namespace {

// The user spectrum of the FRQ and AMP cards (ISPECT 3): its frequencies,
// made equally spaced over a given range, and ordinates, and under them the
// spectrum the simulation generates instead: a JONSWAP spectrum of the
// default shape with its peak at 1.4077 TZ of the SPECTR card, scaled to
// that card's HS.
void user_spectrum(SeaSimulationInput& s, bool& LOGERR) {
  if (K().nFRQ <= 0 || K().nAMP <= 0) {
    error(LOGERR, 2, "(/A)", "    *** ERROR: CARD TYPES FRQ AND/OR AMP MUST BE USED WITH PRESENT VALUE OF ISPECT ***");
    return;
  }
  const int NOMG = truncated(s.frequencies[0]);
  if (NOMG < 2) {
    error(LOGERR, 2, "(/A)", "    *** ERROR: NUMBER OF ANGULAR FREQUENCIES NOMG IS MEANINGLESS FOR THIS PURPOSE ***");
    return;
  }
  // The lists hold 196 frequencies; the card reader reports a larger NOMG.
  const int n = std::min(NOMG, 196);
  const float low = s.frequencies[1], high = s.frequencies[2];
  if (high - low > 1.0e-6f) {
    for (int i = 1; i <= n; ++i)
      s.frequencies[3 + i - 1] = low + static_cast<float>(i - 1) * (high - low) / static_cast<float>(NOMG - 1);
  }
  LineCount(-(n + 6));
  add(6, "(//A//A,10X,A,I2/)", "    WAVE SPECTRUM TYPE:   USER SPECIFIED SPECTRUM DEFINED AS FOLLOWS:",
      "    OMEGA    SPECTRUM ORDINATE", "NOMG=", NOMG);
  for (int i = 1; i <= n; ++i) put(1, "(3X,F7.3,6X,G10.4)", s.frequencies[3 + i - 1], s.amplitudes[i - 1]);
  if (K().nSPECTR <= 0) return;
  const float TZ = s.SPECTR[1];
  put(4, "(/A/A/A,F12.3,A,F6.2,A,F6.2,A,F6.4,A,F6.4,A,F6.4)",
      "    THE SIMULATION DOES NOT USE THE ORDINATES ABOVE: IT GENERATES A JONSWAP SPECTRUM",
      "    FROM CARD TYPE SPECTR, SCALED TO ITS HS, WITH TP = 1.4077 TZ AND THE DEFAULT SHAPE:", "    HS=",
      s.SPECTR[0], "  TZ=", TZ, "  TP=", kSimulationPeakRatio * TZ, "   SIGMAA=", 0.07f, "   SIGMAB=", 0.09f,
      "   GAMMA=", 3.3f);
}

// The highest density of the simulated sea's spectrum; 0 when the cards
// give no spectrum to try (their own checks speak then). The shape values
// of the card serve the JONSWAP spectrum of type 2 only; the other types
// take the default shape.
float highestDensity() {
  const SeaSimulationInput& s = SIM();
  const int ISPECT = truncated(s.SEASIM[2]);
  const float* v = s.SPECTR;
  if (ISPECT < 1 || ISPECT > 3 || K().nSPECTR <= 0 || v[0] < 0.0f || !SpectrumPeriodUsable(v[1])) return 0.0f;
  const bool shape = ISPECT == 2;
  return SimulationSpectrumHighest(ISPECT, v[0], v[1], shape ? v[2] : 0.0f, shape ? v[3] : 0.0f,
                                   shape ? v[5] : 0.0f, shape ? v[4] : 0.0f, gEnvironmentConstants.gravity);
}

// Whether a sea whose spectral densities reach `density` (a direction's
// share of the highest) has finite component amplitudes: the simulation
// squares an amplitude as density x points x 0.5 x frequency step, and the
// component list as 2 x step x density. Where the timing cards give no
// simulation, their own checks speak.
bool amplitudesFinite(float density) {
  if (!std::isfinite(density)) return false;
  const SeaSimulationInput& s = SIM();
  const float TCUT = s.SEASIM[7], TIMESTEP = s.SEASIM[8], SIMLEN = s.SEASIM[5];
  if (TCUT <= 0.0f || TIMESTEP < 0.0f) return true;
  const bool superposition = TIMESTEP >= 1.0e-6f;
  const float dt = superposition ? TIMESTEP : TCUT / 2.0f;
  const int M = SimulationTimeExponent(SIMLEN, dt);
  if (M < 1 || M > 18) return true;
  const int NT = 1 << M;
  const float OMCUT = 6.2831855f / (superposition ? 2.0f * TIMESTEP : TCUT);
  const float DELOM = OMCUT / static_cast<float>(NT / 2);
  return std::isfinite(density * static_cast<float>(NT) * 0.5f * DELOM) && std::isfinite(2.0f * DELOM * density);
}

void spectrum(bool& LOGERR) {
  SeaSimulationInput& s = SIM();
  const int ISPECT = truncated(s.SEASIM[2]);
  // The simulation builds every spectrum type, the user spectrum included,
  // from the HS and TZ of the SPECTR card.
  const bool known = ISPECT >= 1 && ISPECT <= 3;
  if (known && K().nSPECTR <= 0) {
    error(LOGERR, 2, "(/A)", "    *** ERROR: CARD TYPE SPECTR MUST BE USED WITH PRESENT VALUE OF ISPECT ***");
  }
  if (ISPECT == 1) {
    put(4, "(//A/A,F12.3,A,F6.2)", "    WAVE SPECTRUM TYPE:   PIERSON-MOSKOWITZ WITH PARAMETERS:", "    HS=",
        s.SPECTR[0], "   TZ=", s.SPECTR[1]);
  } else if (ISPECT == 2) {
    auto shown = [](float v, float d) { return v < 1.0e-6f ? d : v; };
    put(4, "(//A/A,F12.3,A,F6.2,A,F6.4,A,F6.4,A,F6.4)", "    WAVE SPECTRUM TYPE:   JONSWAP WITH PARAMETERS:",
        "    HS=", s.SPECTR[0], "  TZ=", s.SPECTR[1], "   SIGMAA=", shown(s.SPECTR[2], 0.07f), "   SIGMAB=",
        shown(s.SPECTR[3], 0.09f), "   GAMMA=", shown(s.SPECTR[5], 3.3f));
  } else if (ISPECT == 3) {
    user_spectrum(s, LOGERR);
  } else {
    error(LOGERR, 2, "(/A)", "    *** ERROR: THE VALUE OF ISPECT IS MEANINGLESS ***");
  }
  // A period the spectrum routines cannot integrate (not positive, or
  // outside 0.01 s to 1100 s) would give a sea that is not a number, or
  // one that never ends to compute. The spectra take Hs squared, so a
  // negative Hs would silently give the sea of its magnitude.
  if (!known || K().nSPECTR <= 0) return;
  const bool hsMeaningless = s.SPECTR[0] < 0.0f;
  if (hsMeaningless) error(LOGERR, 2, "(/A)", "    *** ERROR: THE VALUE OF HS IS MEANINGLESS ***");
  if (!SpectrumPeriodUsable(s.SPECTR[1])) {
    error(LOGERR, 2, "(/A)", "    *** ERROR: THE VALUE OF TZ IS MEANINGLESS ***");
    return;
  }
  if (hsMeaningless) return;
  if (!amplitudesFinite(highestDensity())) {
    error(LOGERR, 2, "(/A)", "    *** ERROR: THE VALUES OF CARD TYPE SPECTR GIVE NO FINITE WAVE SPECTRUM ***");
  }
}

void directions(bool& LOGERR) {
  const SeaSimulationInput& s = SIM();
  put(3, "(//A)", "    THE NUMBER OF COMPONENT WAVE DIRECTIONS SPECIFIED ARE:");
  const int NELDIR = truncated(s.SEASIM[3]);
  if (!summary::angle_representable(s.SEASIM[4])) summary::angle_error("MAIN DIRECTION", "SEASIM", LOGERR);
  if (NELDIR == 1) {
    put(1, "(A)", "    NELDIR=1, I.E. LONCRESTED WAVES.");
  } else if (NELDIR == 5 && K().nERG > 0) {
    const float* e = s.ERG;
    put(2, "(A/A,F5.3,A,F5.3,A,F5.3,A,F5.3,A,F5.3)",
        "    NELDIR=5, I.E. SHORTCRESTED WAVES WITH ENERGY CONTENTS OF EACH COMPONENT WAVE:", "    EPART1=", e[0],
        " EPART2=", e[1], " EPART3=", e[2], " EPART4=", e[3], " EPART5=", e[4]);
    // Each direction's spectrum is its share of the sea's; the amplitude
    // of a negative share would be the square root of a negative density,
    // and a share so large that the densities it scales overflow leaves no
    // sea at all. No density exceeds the highest, so its share tells.
    const float highest = highestDensity();
    for (int d = 1; d <= 5; ++d) {
      if (e[d - 1] < 0.0f) {
        error(LOGERR, 2, "(/A,I1,A)", "    *** ERROR: THE VALUE OF EPART", d, " ON CARD TYPE ERG IS NEGATIVE ***");
      } else if (amplitudesFinite(highest) && !amplitudesFinite(e[d - 1] * highest)) {
        error(LOGERR, 2, "(/A,I1,A)", "    *** ERROR: THE VALUE OF EPART", d,
              " ON CARD TYPE ERG GIVES NO FINITE WAVE SPECTRUM ***");
      }
    }
  } else if (NELDIR == 5) {
    error(LOGERR, 2, "(/A)", "    *** ERROR: CARD TYPE ERG MUST BE USED WITH PESENT VALUE OF NELDIR ***");
  } else {
    error(LOGERR, 2, "(/A)", "    *** ERROR: THE VALUE OF NELDIR IS MEANINGLESS ***");
  }
}

void grid(bool& LOGERR) {
  if (K().nGRID <= 0) {
    error(LOGERR, 2, "(/A)", "    *** ERROR: CARD TYPE GRID MUST BE SPECIFIED WITH PRESENT VALUE OF ISFSAV ***");
    return;
  }
  put(4, "(//A/A,F12.3)", "    HORISONTAL EXTREMETY OF THE SIMULATION GRID:", "    RADMAX=", SIM().GRID[0]);
}

void tcut_lines() {
  put(4, "(//A/A,F12.3)", "    ACTUAL CUTOFF WAVE PERIOD USED IN THE SIMULATION:", "    TCUT=", SIM().SEASIM[7]);
}
void timestep_lines() {
  put(4, "(//A/A,F12.3)", "    TIMESTEP USED IN THE WAVE SIMULATION:", "    TIMESTEP=", SIM().SEASIM[8]);
}

void timing(bool& LOGERR) {
  SeaSimulationInput& s = SIM();
  const float TCUT = s.SEASIM[7], TIMESTEP = s.SEASIM[8], SIMLEN = s.SEASIM[5];
  if (TCUT <= 0.0f) {
    error(LOGERR, 2, "(/A)", "    *** ERROR: THE VALUE OF TCUT IS MEANINGLESS ***");
    tcut_lines();
    timestep_lines();
    return;
  }
  if (TIMESTEP < 0.0f) {
    error(LOGERR, 2, "(/A)", "    *** ERROR: THE VALUE OF TimeStep IS MEANINGLESS ***");
    timestep_lines();
    return;
  }
  const bool superposition = TIMESTEP >= 1.0e-6f;
  const float dt = superposition ? TIMESTEP : TCUT / 2.0f;
  const int M = SimulationTimeExponent(SIMLEN, dt);
  if (superposition) s.SEASIM[7] = 2.0f * TIMESTEP;
  put(4, "(//A/A,F12.3,A)", "    THE ACTUAL SIMULATION LENGTH WILL BE:", "    SIMLEN=",
      static_cast<float>(pointsOf(M) * dt), " (SECONDS)");
  if ((TIMESTEP < 1.0e-6f && M > 13) || (TIMESTEP > 1.0e-6f && M > 18)) {
    const float longest = TIMESTEP < 1.0e-6f ? TCUT * 4096.0f : TIMESTEP * 262144.0f;
    error(LOGERR, 3, "(/A/A,F12.3)", "    *** ERROR: SIMULATION LENGTH TOO LONG ***",
          "               MAXIMUM SIMULATION LENGTH WITH PRESENT SEASTATE IS: ", longest);
  }
  put(4, "(//A/A,F12.3)", "    TIME INCREMENT WHICH WILL BE USED IN THE SIMULATION:", "    DELTAT=", dt);
  const int SEED = truncated(s.SEASIM[6]);
  put(4, "(//A/A,I7)", "    THE STARTING VALUE FOR RANDOM PHASES GENERATION IS SPECIFIED TO:", "    SEED=", SEED);
  if (SEED < 1) error(LOGERR, 2, "(/A)", "    *** ERROR: THE VALUE OF SEED IS MEANINGLESS ***");
  tcut_lines();
  timestep_lines();
}

}  // namespace

void LoadSummarySimulatedSea(bool& LOGERR) {
  if (K().nSEASIM <= 0) return;
  const SeaSimulationInput& s = SIM();
  LineCount(100);
  section(" SEASTATE TO BE SIMULATED IN THE TIMEDOMAIN:", 2, false);
  const int ISFSAV = truncated(s.SEASIM[0]);
  const int LISGEN = truncated(s.SEASIM[1]);
  put(4, "(//A/A,I2,A,I2)", "    SAVING/RESTORE AND PRINT PARAMETERS:", "    ISFSAV=", ISFSAV, "   LISGEN=", LISGEN);
  if (ISFSAV == 0) {
    put(1, "(A)", "    THE FILE FOR SIMULATED WAVE KINEMATICS WILL BE GENERATED BUT  N O T  SAVED.");
  } else if (ISFSAV >= 1 && ISFSAV <= 3) {
    error(LOGERR, 2, "(/A)", "    *** ERROR: SAVING/RESTORING OF WAVE KINEMATICS DOES NOT WORK. USE ISFSAV=0.0");
  } else {
    error(LOGERR, 2, "(/A)", "    *** ERROR: THE VALUE OF ISFSAV IS MEANINGLESS ***");
  }
  if (LISGEN < 0 || LISGEN > 10) error(LOGERR, 2, "(/A)", "    *** ERROR: THE VALUE OF LISGEN IS MEANINGLESS ***");
  if (!(ISFSAV <= 1 || ISFSAV == 3)) return;
  spectrum(LOGERR);
  directions(LOGERR);
  grid(LOGERR);
  timing(LOGERR);
}

void LoadSummaryLoadSimulation(bool& LOGERR) {
  const SeaSimulationInput& s = SIM();
  const int ISFSAV = truncated(s.SEASIM[0]);
  const bool seasim = K().nSEASIM > 0;
  if (K().nLOASIM <= 0) {
    if (seasim && ISFSAV < 3) {
      error(LOGERR, 2, "(/A)",
            "    *** ERROR: CARD TYPE LOASIM MUST BE SPECIFIED WHEN LOAD SIMULATIONS IS TO BE PERFORMED ***");
    }
    return;
  }
  const float* L = s.LOASIM;
  LineCount(100);
  section(" WAVE LOADS SIMULATION IN THE TIMEDOMAIN:", 2, false);
  gConstrainedWaveModule.wheelerStretching = L[7] > 0.0f;
  if (seasim && ISFSAV == 3) {
    put(3, "(//A)", "    INFORMATION ON CARD TYPE LOASIM IS IGNORED WITH PRESENT VALUE OF ISFSAV.");
    return;
  }
  if (!(ISFSAV < 3 && (seasim || gSeaInputModule.LSEAIN))) return;

  if (L[0] > 1.0e-6f) {
    put(3, "(//A,F12.3,A)", "    THE STARTING TIME FOR LOAD SIMULATION WILL BE ", L[0], " (SECONDS)");
  } else if (L[0] < 1.0e-6f) {
    put(3, "(//A,F12.3,A)", "    THE STARTING TIME FOR LOAD SIMULATION WILL BE ", 0.0f, " (SECONDS)");
  }
  if (L[1] > 1.0e-6f) {
    put(3, "(//A,F12.3,A)", "    THE LENGTH OF THE LOAD SIMULATION WILL BE ", L[1], " (SECONDS)");
  } else {
    put(4, "(//A/A)", "    THE LENGTH OF THE LOAD SIMULATION WILL BE EQUAL",
        "    TO THE SIMULATION LENGTH FOR WAVE KINEMATICS.");
  }
  if (L[2] > 1.0e-6f) {
    put(3, "(//A,F12.3,A)", "    THE TIME INCREMENT IN THE LOAD SIMULATION WILL BE ", L[2], " (SECONDS)");
  } else {
    put(4, "(//A/A)", "    THE TIME INCREMENT IN THE LOAD SIMULATION WILL BE EQUAL",
        "    TO THE TIME INCREMENT IN THE SIMULATION OF WAVE KINEMATICS.");
  }
  if (L[3] <= 1.0e-6f) {
    put(3, "(//A)", "    NO CURRENT WILL BE SUPERIMPOSED ON THE SIMULATED SEASTATE.");
  } else {
    const int table = truncated(L[3]);
    if (currentTableExists(table)) {
      put(3, "(//A,I3,A)", "    CURRENT SPECIFIED IN CURRENT TABLE NO.", table,
          " WILL BE SUPERIMPOSED ON THE SIMULATED SEASTATE.");
    } else {
      error(LOGERR, 2, "(/A,I3,A)", "    *** ERROR: NO SUCH CURRENT TABLE SPECIFIED, CURRENT TABLE NO. ", table,
            " *** ");
    }
  }
  put(4, "(//A/A,F6.1)", "    THE ROTATION ANGLE BETWEEN THE THE SIMULATION COORDINATE SYSTEM",
      "    AND THE STRUCTURE COORDINATE SYSTEM WILL BE =", L[4]);
  if (!summary::angle_representable(L[4])) summary::angle_error("ROTATION ANGLE", "LOASIM", LOGERR);
  put(4, "(//A/A,I2,A,I2)", "    SAVING PARAMETERS FOR LOAD TIMESERIES:", "    LOACON=", truncated(L[5]),
      "   MEMCON=", truncated(L[6]));
  // The line says what the switch above will do.
  put(3, "(//A)", gConstrainedWaveModule.wheelerStretching ? "    WHEELER STRETCHING WILL BE APPLIED."
                                                              : "    WHEELER STRETCHING WILL NOT BE APPLIED.");
}

void LoadSummaryConstrainedWave(bool& LOGERR) {
  const ConstrainedWaveModule& c = gConstrainedWaveModule;
  if (c.constrainedWaveMode <= 0) return;
  LineCount(-12);
  section(" CONSTRAINED WAVE DEFINITION:", 3, false);
  put(3, "(//4X,A,I12)", "NUMBER OF CONSTRAINTS     :", c.numberOfConstraints);
  put(3, "(//4X,A,F12.3)", "CONSTRAINED TIME          :", c.constrainedTime);
  put(3, "(//4X,A,F12.3)", "CONSTRAINED HEIGHT        :", c.constrainedHeight);
  if (c.numberOfConstraints == 3) put(3, "(//4X,A,F12.3)", "CONSTRAINED PERIOD        :", c.constrainedPeriod);
  put(4, "(//4X,A,A,F9.3/31X,A,F9.3)", "CONSTRAINED POINT         :", " X=", c.constrainedPointX, " Y=", c.constrainedPointY);
  put(3, "(//4X,A,A12)", "WAS STREAM FUNCTION USED? :", c.useStreamFunction ? "YES" : "NO");
  put(3, "(//4X,A,A12)", "WAS NEWWAVE USED?         :", c.useNewWave ? "YES" : "NO");
  put(3, "(//4X,A,I12)", "STREAM FUNCTION ORDER     :", c.streamFunctionOrder);
  if (!c.useNewWave) return;
  if (c.newWaveProfile == 1 || c.newWaveProfile == 2) {
    put(3, "(//4X,A,A12)", "PROFILE OF NEWWAVE        :", c.newWaveProfile == 1 ? "EVOLVING" : "FROZEN");
  }

  // The NewWave part's window against the simulated time 0 to SIMLEN.
  const SeaSimulationInput& s = SIM();
  float Tp = 0.0f;
  PeakPeriodFromZeroCrossing(s.SPECTR[1], s.SPECTR[5], nint_sat(s.SEASIM[2]), Tp);
  const float half = (c.blendFullWidth + c.blendTaperWidth) * Tp;
  const float start = c.constrainedTime - half, end = c.constrainedTime + half, SIMLEN = s.SEASIM[5];
  constexpr const char* kLater =
      "               INCREASE VALUE OF SIMULATION LENGTH OR DECREASE NEWWAVE BLENDING FUNCTION PARAMETERS OR "
      "VALUE OF CONSTRAINED PEAK TIME.";
  if (end > SIMLEN && start < 0.0f) {
    error(LOGERR, 4, "(/A,F10.5,A,F10.5,A,F10.5,A,F10.5,A/A/)",
          "    *** ERROR: CONSTRAINED WAVE : BOTH START AND END OF NEWWAVE TIME DOMAIN = (", start, ",", end,
          ") EXCEED TIME OF TIME SIMULATION = (", 0.0f, ",", SIMLEN, ")   ***", kLater);
  } else if (end > SIMLEN) {
    error(LOGERR, 4, "(/A,F10.5,A,F10.5,A/A/)", "    *** ERROR: CONSTRAINED WAVE : END OF NEWWAVE TIME DOMAIN=", end,
          " IS HIGHER THAN END TIME OF TIME SIMULATION", SIMLEN, "   ***", kLater);
  } else if (start < 0.0f) {
    error(LOGERR, 4, "(/A,F10.5,A,F10.5,A/A/)", "    *** ERROR: CONSTRAINED WAVE : START OF NEWWAVE TIME DOMAIN=",
          start, " IS LOWER THAN START TIME OF TIME SIMULATION", 0.0f, "   ***",
          "               INCREASE VALUE OF CONSTRAINED PEAK TIME OR DECREASE NEWWAVE BLENDING FUNCTION PARAMETERS.");
  }
}
