// Preprocessing of the one irregular sea state of a time-simulation run:
// the generation parameters of the simulated sea (or those of the sea read
// from a file), the corners of the simulation area, the frequency and
// amplitude lists of a user spectrum, the load simulation with its current
// table and series options, the number of load steps and the member-print
// requests for member series.
#include "input/sea_states_time.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "frame/page.h"
#include "input/card_tables.h"
#include "input/input_services.h"
#include "input/run_blocks.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "spectra/sea_input.h"

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

int level() { return gPrintControlBlock.traceLevel; }

int truncated(float v) { return int_sat(v + 0.1f); }

// n values, ten a line, every line beginning with its label.
void values(const char* label, const float* v, int n) {
  for (int i = 0; i < n; i += 10) {
    ListingWrite(1, "(A,10G11.4)", label, rio::arr(v + i, std::min(10, n - i)));
  }
}

void traceInput() {
  const SeaSimulationInput& s = gSeaSimulationInput;
  ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
  values("    SEASIM:", s.SEASIM, 9);
  values("    SPECTR:", s.SPECTR, 7);
  values("    ERG:   ", s.ERG, 5);
  values("    GRID:  ", s.GRID, 10);
  values("    FRQ:   ", s.frequencies, 199);
  values("    AMP:   ", s.amplitudes, 196);
  values("    SIMLOA:", s.LOASIM, 8);
}

void traceOutput() {
  ListingWrite(1, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
  values("    SEASTS:", gSEASTS.values, 10);
  values("    XYCORN:", gXYCORN.XY, 10);
  values("    WAVGEN:", gWAVGEN.fields, 20);
  values("    WAVFRQ:", &gWaveFrequencyLists.WAVFRQ(1), 33);
  values("    WAVAMP:", &gWaveFrequencyLists.WAVAMP(1), 30);
}

// Frequencies and amplitudes of a user spectrum; a range from the first to
// the last frequency replaces the list by equally spaced values.
void userSpectrum() {
  const SeaSimulationInput& s = gSeaSimulationInput;
  WaveFrequencyLists& w = gWaveFrequencyLists;
  // The lists hold 196 frequencies.
  const int NOMG = std::clamp(truncated(s.frequencies[0]), 0, WaveFrequencyLists::kFrequencies);
  for (int i = 1; i <= NOMG + 3; ++i) w.WAVFRQ(i) = s.frequencies[i - 1];
  for (int i = 1; i <= NOMG; ++i) w.WAVAMP(i) = s.amplitudes[i - 1];
  const float first = w.WAVFRQ(2), last = w.WAVFRQ(3);
  if (last - first > 1.0e-6f) {
    const float step = NOMG > 1 ? (last - first) / static_cast<float>(NOMG - 1) : 0.0f;
    for (int i = 1; i <= NOMG; ++i) w.WAVFRQ(3 + i) = first + static_cast<float>(i - 1) * step;
  }
}

void waveGeneration() {
  const SeaSimulationInput& s = gSeaSimulationInput;
  WAVGEN& g = gWAVGEN;
  if (gRunControlBlock.ISFSAV == 2) {  // a saved kinematics file is restored
    g.field(1) = 2.0f;
    g.field(2) = s.SEASIM[1];
    return;
  }
  for (int k = 1; k <= 8; ++k) g.field(k) = s.SEASIM[k - 1];
  g.field(22) = s.SEASIM[8];
  const int NELDIR = truncated(s.SEASIM[3]);
  if (NELDIR > 1) {
    for (int k = 16; k <= 20; ++k) g.field(k) = s.ERG[k - 16];
  } else if (NELDIR == 1) {
    g.field(16) = 1.0f;
  }
  for (int k = 9; k <= 14; ++k) g.field(k) = s.SPECTR[k - 9];

  const int type = truncated(s.SEASIM[2]);
  if (type == 2) {  // JONSWAP defaults
    const float defaults[4] = {0.07f, 0.09f, 0.0081f, 3.3f};
    for (int k = 11; k <= 14; ++k)
      if (g.field(k) < 1.0e-6f) g.field(k) = defaults[k - 11];
  } else if (type == 3) {
    userSpectrum();
  }

  const float dt = g.field(22) >= 1.0e-6f ? g.field(22) : g.field(8) / 2.0f;
  g.field(15) = static_cast<float>(SimulationTimeExponent(g.field(6), dt));

  const float RADMAX = s.GRID[0];
  for (int k = 1; k <= 5; ++k) {
    const double angle = (200.0 - 72.0 * (k - 1)) * kDegree;
    gXYCORN.XY[2 * k - 2] = static_cast<float>(RADMAX * std::cos(angle));
    gXYCORN.XY[2 * k - 1] = static_cast<float>(RADMAX * std::sin(angle));
  }
  gXYCORN.gridValue2 = s.GRID[1];
}

// The load simulation; returns MEMCON.
int loadSimulation(bool& LOGERR) {
  const SeaSimulationInput& s = gSeaSimulationInput;
  const float* L = s.LOASIM;
  SEASTS& t = gSEASTS;
  t.at(1) = L[4];
  if (truncated(s.SEASIM[2]) <= 2) {
    t.at(3) = s.SPECTR[0];
    t.at(4) = s.SPECTR[1];
  }
  t.at(2) = L[0] > 1.0e-6f ? L[0] : 0.0f;
  t.at(5) = L[1];
  t.at(7) = L[2];
  if (L[1] > 1.0e-6f && L[2] > 1.0e-6f) {
    const int steps = int_sat(L[1] / L[2] + 1.0e-6f);
    t.at(6) = static_cast<float>(steps);
    NSTAT = steps;
  }

  t.at(8) = L[3];
  if (L[3] > 0.0f) {
    const CurrentTables& c = gCurrentTables;
    const int n = std::clamp(c.nTables, 0, CurrentTables::kTables);
    int position = 0;
    for (int k = 1; k <= n && position == 0; ++k)
      if (c.tableNumber(k) == L[3]) position = k;
    if (position > 0) {
      t.at(8) = static_cast<float>(position);
    } else {
      ListingWrite(2, "(/A,A)", "    *** ERROR:UNDEFINED CURRENT TABLE NUMBER", " ON LOASIM CARD");
      LOGERR = true;
    }
  }

  int LOACON = truncated(L[5]), MEMCON = truncated(L[6]);
  int& ILFSAV = gRunControlBlock.ILFSAV;
  if (ILFSAV == 0) {
    if (LOACON == 1) LOACON = 0;
    if (MEMCON == 1) MEMCON = 0;
  } else if (LOACON == 0 && MEMCON == 0 && ILFSAV > 0) {
    ILFSAV = 0;  // no load interface file is written
  }
  t.at(9) = static_cast<float>(LOACON);
  t.at(10) = static_cast<float>(MEMCON);
  return MEMCON;
}

}  // namespace

int SimulationTimeExponent(float simlen, float dt) {
  const int n = int_sat(simlen / dt + 1.0e-6f);
  int m = n > 0 ? int_sat(std::log(static_cast<float>(n)) / 0.6931472f + 1.0e-6f) : 0;
  const double points = m >= 0 && m <= 31 ? std::ldexp(1.0, m) : 0.0;
  if (points * dt < simlen) ++m;
  return m;
}

void SPRS81(bool& LOGERR) {
  gSeaStateTable.NSEAST = 1;
  WAVGEN& g = gWAVGEN;
  for (int k = 1; k <= 20; ++k) g.field(k) = 0.0f;
  for (int i = 1; i <= 33; ++i) gWaveFrequencyLists.WAVFRQ(i) = 0.0f;
  for (int i = 1; i <= 30; ++i) gWaveFrequencyLists.WAVAMP(i) = 0.0f;
  gSEASTS = SEASTS{};
  gXYCORN = XYCORN{};

  if (level() >= 3) ListingWrite(2, "(/A)", " ENTERING SUBROUTINE SPRS81");
  if (level() >= 4) traceInput();

  const SeaInputModule& sea = gSeaInputModule;
  if (!sea.LSEAIN) waveGeneration();

  int MEMCON = 0;
  if (gRunControlBlock.ISFSAV <= 2) MEMCON = loadSimulation(LOGERR);

  if (sea.LSEAIN) {
    gSEASTS.at(3) = sea.HS;
    g.field(9) = sea.HS;
    g.field(10) = sea.TZ;
    g.field(4) = 1.0f;
    g.field(8) = 2.0f * sea.DELTAT;
    g.field(15) = static_cast<float>(sea.MPOW);
    g.field(22) = sea.DELTAT;
  }

  // Time points of the simulation, from 0 on in steps of half the cut-off
  // period, that cover the load window up to its end (start + length; the
  // whole simulation when no length is given), at most the simulation's
  // 2**M + 1: the series of a point hold their kinematics over these.
  const float halfPeriod = gSeaSimulationInput.SEASIM[7] / 2.0f;
  const int M = int_sat(g.field(15) + 0.1f);
  const int points = M >= 1 && M <= 30 ? (1 << M) + 1 : std::numeric_limits<int>::max();
  const float* L = gSeaSimulationInput.LOASIM;
  if (halfPeriod <= 0.0f) {
    gSeaInputModule.NLSTEP = 0;
  } else if (!(L[1] > 1.0e-6f)) {
    gSeaInputModule.NLSTEP = points;
  } else {
    const float start = L[0] > 1.0e-6f ? L[0] : 0.0f;
    gSeaInputModule.NLSTEP = std::min(int_sat(std::ceil((start + L[1]) / halfPeriod)), points - 1) + 1;
  }

  if (MEMCON == 3) {
    MemberRangeTables& mr = gMemberRangeTables;
    const int n = std::clamp(gCardCountBlock.nMPRT, 0, kMemberRangeRows);
    for (int i = 1; i <= n; ++i)
      if (truncated(mr.XMPRT(i, 6)) >= 1) mr.XMPRT(i, 6) = 1.0f;
  }

  if (level() >= 3) ListingWrite(2, "(/A)", " LEAVING SUBROUTINE SPRS81");
  if (level() >= 5) traceOutput();
}
