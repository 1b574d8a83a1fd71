// Set-up of the linear superposition: the wave components of the sea state,
// its simulation length and steps, and the component list file.
#include "irregular_sea/linear_superposition.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/page.h"
#include "frame/run.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/fft_series.h"
#include "irregular_sea/random_phases.h"
#include "irregular_sea/sea_print.h"
#include "irregular_sea/sea_services.h"
#include "irregular_sea/spectra.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "spectra/sea_memory.h"
#include "waves/linear_dispersion.h"
#include "waves/wave_services.h"

// Builds a sea state as a list of wave components and holds it in one global structure for the
// later load routines. SEAS83_LINSUP drives the set-up: GRISIM_LINSUP unpacks and checks the
// WAVGEN words, then WCOMPS fills the component arrays. Only after that are the simulation length,
// the step count and the main wave derived, because they count on an exponent M that has passed
// the check. Failures travel back as a negative IERR, and the later stages are skipped on it.
constinit LinearSuperpositionComponents gLinearSuperpositionComponents;

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr int kComponentListUnit = 999;
// Largest exponent of the number of time points: beyond it the component
// arrays would not fit in memory.
constexpr int kLargestExponent = 24;

// Whole numbers are kept as reals in the sea-state words. The added 0.1 keeps one stored slightly
// low from losing a unit: 11.99999 becomes 12.09999 and gives 12.
int truncated(float v) { return int_sat(v + 0.1f); }

// v := n values; the allocation error line when the memory cannot be had.
bool allocate(std::vector<float>& v, std::size_t n) {
  if (try_allocate(v, static_cast<long long>(n))) return true;
  ListingWrite(1, "(5X,' Array allocation error, stat=',I8)", 41);
  return false;
}

// COMP.lis: one line per component.
void component_list(const LinearSuperpositionComponents& c, float DELOM, bool seaInput) {
  const std::string prefix(rtrim(gSeaInputModule.componentJobPrefix.view()));
  std::string name = prefix + "COMP.lis";
  if (name.size() > 128) name.resize(128);
  rio::OpenSpec openSpec;
  openSpec.file = name;
  openSpec.status = "REPLACE";
  // A list that cannot be opened is reported and left out; IERR is not touched, so the components
  // already built stay usable.
  if (const int ios = rio::open(kComponentListUnit, openSpec); ios != 0) {
    ListingWrite(1, "(A,A)", " *** COMPONENT LIST FILE COULD NOT BE OPENED: ", name);
    OutputOpenFailure(name, ios);
    return;
  }
  for (int k = 1; k <= c.NORAN; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    // With sea input COMPSD holds half amplitudes, so they are doubled. Otherwise it holds a
    // density, and the amplitude is the root of twice the energy in one step: density 2 and DELOM
    // 0.01 give sqrt(0.04) = 0.2.
    const float amplitude = seaInput ? 2.0f * c.COMPSD[i] : std::sqrt(2.0f * DELOM * c.COMPSD[i]);
    rio::writef(kComponentListUnit, "(I10,4(1P,E20.8))", k, amplitude, c.COMPOM[i], c.COMPPH[i], c.COMPWK[i]);
  }
  rio::close(kComponentListUnit);
}


}  // namespace

void SEAS83_LINSUP(int& IERR) {
  PrintControlBlock& pc = gPrintControlBlock;
  const int lev = pc.traceLevel;
  WAVGEN& g = gWAVGEN;
  SEASTS& s = gSEASTS;
  if (lev > 2) ListingWrite(1, "(A)", " ENTERING SUBROUTINE SEAS83");
  if (lev > 3) {
    ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
    print_rows("    SEASTS:", s.values, 10);
    float w[22];
    for (int k = 1; k <= 22; ++k) w[k - 1] = g.field(k);
    print_rows("    WAVGEN:", w, 22);
    print_rows("    WAVFRQ:", &gWaveFrequencyLists.WAVFRQ(1), 33);
    print_rows("    WAVAMP:", &gWaveFrequencyLists.WAVAMP(1), 30);
    ListingWrite(1, "(A,G11.4)", "    DEPTH= ", DEPTH);
  }
  ListingWrite(5, "(A,A,/,/,/,A,/,A)", " T I M E S I M U L A T I O N   O F   W A V E", "   K I N E M A T I C S :",
               " SETTING UP SEA-STATE PARAMETERS", " --------------------------------");

  const int IPRSIM = truncated(g.field(2));
  const int ISFSAV = gRunControlBlock.ISFSAV;
  float SIMTIM = 0.0f, SIMLEN = 0.0f;
  bool restore = ISFSAV == 2;
  if (restore) {
    // Nothing is kept between runs in this mode: a restore finds no components.
    IERR = -1;
  } else {
    if (IPRSIM > 1) pc.traceLevel = IPRSIM;
    // The set-up writes status only when it fails, so a negative IERR handed in still counts as a
    // failure afterwards, and a successful set-up leaves IERR as it was.
    int status = IERR;
    GRISIM_LINSUP(5, DEPTH, gEnvironmentConstants, g, 0, 0, status);
    pc.traceLevel = lev;
    if (status < 0) IERR = -1;
  }

  const int M = truncated(g.field(15));
  const float DT = g.field(22);
  // The simulation length and steps of the sea state (a run that stops
  // after the set-up needs none).
  if (IERR >= 0 && ISFSAV <= 2) {
    s.at(3) = g.field(9);
    s.at(4) = g.field(10);
    // With M = 12 and DT = 0.5 the series lasts 4096 * 0.5 = 2048 s. A requested length near zero
    // takes all of it, and a longer one is refused with -2.
    SIMLEN = static_cast<float>(std::ldexp(1.0, M)) * DT;
    SIMTIM = s.at(5);
    if (SIMTIM < 1.0e-6f) SIMTIM = s.at(5) = SIMLEN;
    if (SIMTIM > SIMLEN) {
      IERR = -2;
    } else {
      // A step near zero falls back to DT. The count is rounded to the nearest whole step, so 2048
      // s at a step of 1 s gives NSTAT = 2048.
      if (s.at(7) < 1.0e-6f) s.at(7) = DT;
      const int steps = nint_sat(SIMTIM / s.at(7));
      s.at(6) = static_cast<float>(steps);
      NSTAT = steps;
    }
  }
  if (IERR >= 0) {
    // The main wave for the member routines.
    const float g0 = gEnvironmentConstants.gravity;
    const float T = s.at(4);
    float k = 0.0f;
    int niter = 0;
    // The main wave has the period in SEASTS word 4. Its length is the deep-water length times
    // tanh(k DEPTH): with T = 10 and gravity 9.81 that is about 156 in deep water, and less where
    // the tanh drops below one.
    WK503(kTwoPi / T, k, g0, DEPTH, 1.0e-5f, niter);
    gWaveTable.WACO(1, 1) = g0 / kTwoPi * T * T * std::tanh(k * DEPTH);
    gWaveTable.CRSTMX = 2.0f * s.at(3);
    if (IPRSIM >= 1) {
      print_sea_properties(false, truncated(g.field(4)), DT, M, 0, 0);
      if (IPRSIM > 1) ListingWrite(1, "(A,10E11.3)", " SEAS83 SEASTS:", rio::arr(s.values, 10));
    }
    // This mode ends the run here. The normal-end line is printed only if no output file has
    // failed, and the log is deleted before PRGEXT is called.
    if (ISFSAV == 3) {
      ListingWrite(3, "(/,/,A,A)", "    EXECUTION IS STOPPED AFTER SAVING OF", " WAVE KINEMATICS FILE.");
      if (!RunFilesFailed()) rio::writef(pc.listingUnit, "(///A)", " P R O G R A M   N O R M A L   E N D");
      rio::close(pc.logUnit, "DELETE");
      PRGEXT(0);
    }
  }
  if (IERR < 0) {
    print_error_return("SEAS83", IERR);
    if (restore) ListingWrite(1, "(A)", "     SIMULATED KINEMATICS CANNOT BE RESTORED WITH LINEAR SUPERPOSITION");
    if (IERR == -2) {
      ListingWrite(2, "(A,/,A,G10.4,A,G10.4)", "     LOAD SIMULATION LENGTH TOO LONG,", "     SIMTIM=", SIMTIM,
                   " SIMLEN=", SIMLEN);
    }
  }
  if (lev >= 3) ListingWrite(1, "(A)", " LEAVING SUBROUTINE SEAS83");
  if (lev >= 5) ListingWrite(1, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
}

void GRISIM_LINSUP(int MAXDIR, float DEPTH, const EnvironmentConstants& constants, WAVGEN& wavgen, int, int,
                   int& IERR) {
  const int ISPT = truncated(wavgen.field(3));
  const int NELDIR = truncated(wavgen.field(4));
  const float TCUT = wavgen.field(8), HS = wavgen.field(9), TZ = wavgen.field(10);
  const float DT = wavgen.field(22);
  float SIGMAA = 0.0f, SIGMAB = 0.0f, ALPHA = 0.0f, GAMMA = 0.0f;
  if (ISPT == 2) {
    SIGMAA = wavgen.field(11);
    SIGMAB = wavgen.field(12);
    ALPHA = wavgen.field(13);
    GAMMA = wavgen.field(14);
  }
  float EPART[5] = {};
  // NELDIR has not been checked yet, so the clamp keeps this loop inside the five entries of
  // EPART.
  for (int d = 1; d <= std::clamp(NELDIR, 0, 5); ++d) EPART[d - 1] = wavgen.field(15 + d);
  const int M = truncated(wavgen.field(15));
  // This must come before the shift below, which needs a valid exponent. At the upper limit of 24
  // each single-direction array has 8388609 values, about 34 MB.
  if (M < 1 || M > kLargestExponent || NELDIR < 1 || NELDIR > MAXDIR || NELDIR > 5) {
    ListingWrite(2, "(/,A,I6,A,I6)", "     SIMULATION CANNOT BE SET UP: 2**M TIME POINTS, M=", M,
                 ", WAVE DIRECTIONS=", NELDIR);
    IERR = -1;
    return;
  }
  const int NT = 1 << M;
  if (!gSeaInputModule.LSEAIN) SEIPLN(NT);
  const int ISEED = truncated(wavgen.field(7));
  int NORAN = 0, MPOINT = 0, IPSTA1 = 0, IPSTA2 = 0;
  float DELOM = 0.0f, FHIGH = 0.0f, TIMINC = 0.0f, OMCUT = 0.0f;
  WCOMPS(M, HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, ISPT, kTwoPi, constants.gravity, ISEED, EPART, NELDIR, MAXDIR, 0,
         DEPTH, TCUT, DT, NORAN, MPOINT, DELOM, FHIGH, TIMINC, OMCUT, IPSTA1, IPSTA2, IERR);
  if (sea_trace_level() >= 2) {
    ListingWrite(1, "(' GRISIM DELOM =',E11.3,' FHIGH =',E11.3,' DELTAT=',E11.3,' OMCUT =',E11.3)", DELOM, FHIGH,
                 TIMINC, OMCUT);
    ListingWrite(1, "(' GRISIM NORAN =',I11,' MPOINT=',I11,' IPSTA1=',I11,' IPSTA2=',I11)", NORAN, MPOINT, IPSTA1,
                 IPSTA2);
  }
}

void WCOMPS(int M, float HS, float TZ, float SIGMAA, float SIGMAB, float GAMMA, float ALPHA, int ISPT, float TWOPI,
            float GRAV, int ISEED, const float* EPART, int NELDIR, int MAXDIR, int IPOS, float DEPTH, float TCUT,
            float DT, int& NORAN, int& MPOINT, float& DELOM, float& FHIGH, float& TIMINC, float& OMCUT, int& IPSTA1,
            int& IPSTA2, int& IERR) {
  LinearSuperpositionComponents& c = gLinearSuperpositionComponents;
  SeaInputModule& sea = gSeaInputModule;
  const bool seaInput = sea.LSEAIN;
  // Nothing is written to storage in this mode, so both addresses handed back are simply IPOS.
  IPSTA1 = IPOS;
  const int NT = 1 << M;
  MPOINT = NT;
  // A real series of NT points has NT/2 + 1 frequencies, counting zero and the highest: M = 12
  // gives 4096 points and 2049 components.
  NORAN = NT / 2 + 1;
  FHIGH = 1.0f / TCUT;
  TIMINC = DT;
  OMCUT = TWOPI / TCUT;
  c.NORAN = NORAN;
  c.NELDIR = NELDIR;
  const std::size_t n = static_cast<std::size_t>(NORAN);
  const std::size_t nd = n * static_cast<std::size_t>(NELDIR);

  if (!allocate(c.phaseWork, nd) || !allocate(c.COMPPH, nd)) {
    IERR = -1;
    return;
  }
  // The generator state runs on from one direction to the next, so the order of this loop decides
  // which phases a direction gets for a given seed.
  int state = ISEED, first = 1;
  for (int d = 1; d <= NELDIR; ++d) RPHASE_LINSUP(first, state, NORAN, d);
  if (seaInput) {
    // Sea input fills the first direction only. Components past the end of its phase list get
    // phase zero, as their amplitudes do further down.
    for (std::size_t k = 0; k < n; ++k) c.COMPPH[k] = k < sea.PHAGRD.size() ? sea.PHAGRD[k] : 0.0f;
  } else {
    c.COMPPH = c.phaseWork;
    // The zero and the highest frequency of a real series carry no free phase, so both ends are
    // set to zero in each direction.
    for (int d = 1; d <= NELDIR; ++d) {
      c.ph(1, d) = 0.0f;
      c.ph(NORAN, d) = 0.0f;
    }
  }
  // Swapping with an empty vector gives the memory back, which clear() would not do; the arrays
  // still to come can then use it.
  std::vector<float>().swap(c.phaseWork);
  print_seeds(ISEED, state);

  if (!allocate(c.COMPOM, n)) {
    IERR = -1;
    return;
  }
  DELOM = OMCUT / static_cast<float>(NT / 2);
  // Each frequency is the one before plus DELOM, so rounding builds up and the last one equals
  // OMCUT only approximately. With OMCUT = 4 and NT = 4096 the step is 4/2048, about 0.00195.
  for (int k = 2; k <= NORAN; ++k) c.om(k) = c.om(k - 1) + DELOM;

  sea.NCRED = NORAN;
  if (sea.TSKFAC > 0.0f) {
    // Counts the components up to the frequency of period TSKFAC by its share of the highest
    // frequency: 2049 components up to 4 rad/s and a limit of 2 rad/s give floor(1024.5) = 1024.
    // NCOMP uses this count only when ITSKI is at least 1.
    sea.NCRED = int_sat(std::floor(static_cast<float>(NORAN) * (TWOPI / sea.TSKFAC) / c.om(NORAN)));
  }
  sea.NCOMP = sea.ITSKI < 1 ? NORAN : sea.NCRED;

  if (!allocate(c.PM, n) || !allocate(c.JW, n)) {
    IERR = -1;
    return;
  }
  SPECTR_LINSUP(NORAN, 0, HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, ISPT, GRAV);

  // COMPX3 and COMPX1 are only filled later by the kinematics, but are allocated here so that a
  // shortage of memory shows up during the set-up.
  if (!allocate(c.COMPSD, nd) || !allocate(c.COMPX3, n * 3) || !allocate(c.COMPX1, n)) {
    IERR = -1;
    return;
  }
  if (seaInput) {
    for (std::size_t k = 0; k < n; ++k) c.COMPSD[k] = k < sea.AMPGRD.size() ? sea.AMPGRD[k] : 0.0f;
  } else {
    // Type 1 takes the Pierson-Moskowitz densities and the other types JONSWAP. Each direction
    // gets its EPART share: 0.2 of a density of 5 is stored as 1. PM and JW can be released once
    // this is done.
    const std::vector<float>& S = ISPT == 1 ? c.PM : c.JW;
    for (int d = 1; d <= NELDIR; ++d)
      for (int k = 1; k <= NORAN; ++k) c.sd(k, d) = EPART[d - 1] * S[static_cast<std::size_t>(k - 1)];
  }
  std::vector<float>().swap(c.PM);
  std::vector<float>().swap(c.JW);

  if (!allocate(c.COMPWK, n)) {
    IERR = -1;
    return;
  }
  // One set of wave numbers serves all directions, since they depend on frequency and depth alone.
  for (int k = 1; k <= NORAN; ++k) {
    int niter = 0;
    WK503(c.om(k), c.wk(k), GRAV, DEPTH, 1.0e-5f, niter);
  }
  IPSTA2 = IPOS;
  // The list prints the first direction's column, so a generated sea with several directions gets
  // none. It comes last because it also prints the wave numbers.
  if (sea.IFCOMP > 0 && (seaInput || NELDIR == 1)) component_list(c, DELOM, seaInput);
  (void)MAXDIR;
}
