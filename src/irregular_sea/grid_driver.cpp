// Wave phase of a time-domain depth on the stored grid: generate the grid
// simulation (or restore a saved one), save it, stop after saving, and set
// the simulation length, steps and main wave of the sea state.
#include <algorithm>
#include <cmath>

#include "frame/page.h"
#include "frame/run.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/grid_readback.h"
#include "irregular_sea/grid_simulation.h"
#include "irregular_sea/sea_print.h"
#include "irregular_sea/sea_services.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "storage/storage_services.h"
#include "waves/linear_dispersion.h"
#include "waves/wave_services.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr int kSaveFile = 3;
// CD-array that receives the list of the items a restore loads.
constexpr int kRestoreListArray = 99;

int truncated(float v) { return int_sat(v + 0.1f); }
bool storage_failed() { return gSAFE.IERR < 0; }

}  // namespace

namespace {

// The wave phase on the stored grid; oneSea takes the one-sea generation,
// whose series step follows from its exponent.
void grid_sea(bool oneSea, int& IERR) {
  PrintControlBlock& pc = gPrintControlBlock;
  const int lev = pc.traceLevel;
  WAVGEN& g = gWAVGEN;
  SEASTS& s = gSEASTS;
  if (lev >= 3) ListingWrite(1, "(A)", " ENTERING SUBROUTINE SEAS83");
  if (lev >= 4) {
    ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
    print_rows("    SEASTS:", s.values, 10);
    print_rows("    XYCORN:", gXYCORN.XY, 10);
    print_rows("    WAVGEN:", g.fields, oneSea ? 21 : 20);
    print_rows("    WAVFRQ:", &gWaveFrequencyLists.WAVFRQ(1), 33);
    print_rows("    WAVAMP:", &gWaveFrequencyLists.WAVAMP(1), 30);
    ListingWrite(1, "(A,G11.4)", "    DEPTH= ", DEPTH);
  }
  ListingWrite(5, "(A,A,/,/,/,A,/,A)", " T I M E S I M U L A T I O N   O F   W A V E", "   K I N E M A T I C S :",
               " GENERATION, SAVING OR RESTORING:", " --------------------------------");

  const int IPRSIM = truncated(g.field(2));
  const int ISFSAV = gRunControlBlock.ISFSAV;
  const bool restore = ISFSAV == 2;
  int IPMDAL = 0, NWMDAL = 0, LAST = 0;
  const int mark[2] = {0, 1};
  if (!restore) {
    // Generation and the re-ordering into the final format.
    if (IPRSIM > 1) pc.traceLevel = IPRSIM;
    int status = 0;
    if (oneSea) {
      GRISIM_SEA1SIM(kKinematicsFile, DEPTH, gEnvironmentConstants, g, gXYCORN, gXYCORN.gridValue2, IPMDAL, NWMDAL,
                     status);
    } else {
      GRISIM(kKinematicsFile, DEPTH, gEnvironmentConstants, g, gXYCORN, gXYCORN.gridValue2, IPMDAL, NWMDAL,
             status);
    }
    if (status >= 0) CELNUM(kKinematicsFile, status);
    int IP2 = 0;
    if (status >= 0) SHUFF1(kKinematicsFile, kKinematicsScratchFile, IP2, status);
    if (status >= 0) SHUFF2(kKinematicsScratchFile, IP2, kKinematicsFile, LAST, status);
    pc.traceLevel = lev;
    if (status < 0) IERR = -1;
    if (IERR >= 0 && ISFSAV >= 1) {
      // One record: the fixed words 100 to 170 (directory, header and WAVGEN
      // copy) and the generated area up to the last word written.
      ListingWrite(3, "(/,/,A)", "    SAVING INFORMATION:");
      const int mask[12] = {12, 0, 0, kKinematicsFile, kLevelDirectoryWord, kWavgenWord + 20 - kLevelDirectoryWord,
                            12, 0, 0, kKinematicsFile, IPMDAL, LAST - IPMDAL + 1};
      SAVE04(kSaveFile, mark, 12, mask);
      if (storage_failed()) IERR = -1;
    }
    if (IERR >= 0 && ISFSAV == 3) {
      if (IPRSIM > 0) {
        const int M = truncated(g.field(15));
        print_sea_properties(false, truncated(g.field(4)), oneSea ? one_sea_time_step(M) : g.field(8) / 2.0f, M,
                             NWMDAL, LAST);
      }
      ListingWrite(3, "(/,/,A,A)", "    EXECUTION IS STOPPED AFTER SAVING OF", " WAVE KINEMATICS FILE.");
      if (!RunFilesFailed()) rio::writef(pc.listingUnit, "(///A)", " P R O G R A M   N O R M A L   E N D");
      rio::close(pc.logUnit, "DELETE");
      PRGEXT(0);
    }
  } else {
    // The saved words back at their addresses, and the saved WAVGEN words 3
    // to 20 in force, once the stored simulation is one this program can use.
    ListingWrite(3, "(/,/,A)", "    RESTORING INFORMATION:");
    int ipfree = 0, nfree = 0;
    ADDF04(kSaveFile, 1, mark, 0, nullptr, 0, -kKinematicsFile, 0, kRestoreListArray, ipfree, nfree);
    if (storage_failed() || !stored_simulation_fits(kKinematicsFile)) {
      IERR = -1;
    } else {
      int ip = kWavgenWord + 2;
      MARD02(kKinematicsFile, ip, 18, &g.fields[2]);
      if (storage_failed()) IERR = -1;
    }
  }

  // Simulation length and steps of the sea state.
  const int M = truncated(g.field(15));
  const float DT0 = oneSea ? one_sea_time_step(M) : g.field(8) / 2.0f;
  const float SIMLEN = static_cast<float>(std::ldexp(1.0, std::clamp(M, 0, 31))) * DT0;
  float SIMTIM = s.at(5);
  if (IERR >= 0) {
    s.at(3) = g.field(9);
    s.at(4) = g.field(10);
    if (SIMTIM < 1.0e-6f) {
      SIMTIM = s.at(5) = SIMLEN;
    } else if (SIMTIM > SIMLEN) {
      IERR = -2;
    }
  }
  if (IERR >= 0) {
    if (s.at(7) < 1.0e-6f) s.at(7) = DT0;
    const int steps = int_sat(SIMTIM / s.at(7) + 1.0e-6f);
    s.at(6) = static_cast<float>(steps);
    NSTAT = steps;

    // The main wave for the member routines.
    const float grav = gEnvironmentConstants.gravity;
    const float T = s.at(4);
    float k = 0.0f;
    int niter = 0;
    WK503(kTwoPi / T, k, grav, DEPTH, 1.0e-5f, niter);
    gWaveTable.WACO(1, 1) = grav / kTwoPi * T * T * std::tanh(k * DEPTH);
    gWaveTable.CRSTMX = 2.0f * s.at(3);

    if (IPRSIM >= 1) {
      print_sea_properties(restore, truncated(g.field(4)), DT0, M, NWMDAL, LAST);
      if (IPRSIM > 1) {
        ListingWrite(1, "(A,10E11.3)", " SEAS83 XYCORN:", rio::arr(gXYCORN.XY, 10));
        ListingWrite(1, "(A,10E11.3)", " SEAS83 SEASTS:", rio::arr(s.values, 10));
      }
    }
  }
  if (IERR < 0) {
    print_error_return("SEAS83", IERR);
    if (IERR == -2) {
      ListingWrite(2, "(A,/,A,G10.4,A,G10.4)", "     LOAD SIMULATION LENGTH TOO LONG,", "     SIMTIM=", SIMTIM,
                   " SIMLEN=", SIMLEN);
    }
  }
  if (lev >= 3) ListingWrite(1, "(A)", " LEAVING SUBROUTINE SEAS83");
  if (lev >= 5) ListingWrite(1, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
}

}  // namespace

void SEAS83(int& IERR) { grid_sea(false, IERR); }
void SEAS83_SEA1SIM(int& IERR) { grid_sea(true, IERR); }
