// One-sea simulation: the grid simulation whose wave components are a given
// number chosen by their own spectrum routine instead of the components of
// an FFT frequency grid. The components lie on a frequency grid of their
// own step, and the transform is sized to that step: component k of the
// chosen ones sits in the transform slot of its frequency, so the FFT sums
// place it where its data say, and the series step is that of the transform.
#include <algorithm>
#include <vector>

#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/grid_simulation.h"
#include "irregular_sea/levels.h"
#include "irregular_sea/random_phases.h"
#include "irregular_sea/spectra.h"
#include "platform/numconv.h"
#include "storage/storage_services.h"
#include "waves/linear_dispersion.h"

namespace {

// Given component count and the unused count of WAVGEN word 21 of the
// generation in hand.
int gGivenComponents = 0;
int gGivenCount = 0;

void oneSeaComponents(int M, float HS, float TZ, float SIGMAA, float SIGMAB, float GAMMA, float ALPHA, int ISPT,
                      float TWOPI, float GRAV, int ISEED, const float* EPART, int NELDIR, int IFIL, int& IPOS,
                      float DEPTH, const float* ZPOINT, int LEV, float TCUT, int& NORAN, int& MPOINT, float& DELOM,
                      float& FHIGH, float& DT, float& OMCUT, int& IPSTA1, int& IPSTA2) {
  RAMP83_SEA1SIM(gGivenComponents, gGivenCount, HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, ISPT, TWOPI, GRAV, ISEED,
                 EPART, NELDIR, IFIL, IPOS, DEPTH, ZPOINT, LEV, TCUT, M, NORAN, MPOINT, DELOM, FHIGH, DT, OMCUT,
                 IPSTA1, IPSTA2);
}

}  // namespace

int one_sea_exponent(int N) {
  int M = 2;
  while (M < 31 && (1LL << M) / 2 + 1 < N) ++M;
  return M;
}

float one_sea_time_step(int M) {
  return 6.2831855f / (kOneSeaFrequencyStep * static_cast<float>(1LL << std::clamp(M, 0, 30)));
}

void RAMP83_SEA1SIM(int NGIVEN, int ICOUNT, float HS, float TZ, float SIGMAA, float SIGMAB, float GAMMA,
                    float ALPHA, int ISPT, float TWOPI, float GRAV, int ISEED, const float* EPART, int NELDIR,
                    int IFIL, int& IPOS, float DEPTH, const float* ZPOINT, int LEV, float TCUT, int M, int& NORAN,
                    int& MPOINT, float& DELOM, float& FHIGH, float& DT, float& OMCUT, int& IPSTA1, int& IPSTA2) {
  (void)ICOUNT;
  SimulationComponentTables& t = gSimulationComponentTables;
  const int given = std::clamp(NGIVEN, 0, kMaxGridComponents);
  const int NT = 1 << std::clamp(M, 0, 13);
  MPOINT = NT;
  DELOM = kOneSeaFrequencyStep;
  DT = one_sea_time_step(M);
  FHIGH = TCUT != 0.0f ? 1.0f / TCUT : 0.0f;
  OMCUT = TCUT != 0.0f ? TWOPI / TCUT : -1.0f;
  IPSTA1 = IPOS;
  NORAN = 0;

  // The phases of the given components per direction, then the component
  // frequencies (on the grid: no offsets) from the same generator.
  int state = ISEED, first = 1;
  std::vector<std::vector<float>> phases(static_cast<std::size_t>(std::max(NELDIR, 0)));
  for (auto& p : phases) {
    RPHASE(first, state, given);
    p.assign(&t.PHASE(1), &t.PHASE(1) + given);
  }
  int count = given, firstUseful = 0;
  float shortest = OMCUT;
  SPECTR_SEA1SIM(count, HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, ISPT, GRAV, state, 1, shortest, firstUseful);
  print_seeds(ISEED, state);
  const int slots = NT / 2 + 1;
  if (count < 1 || firstUseful < 1 || firstUseful + count - 1 > slots) return;

  // Every block over the transform's slots; the chosen component k sits in
  // slot firstUseful + k - 1, whose frequency is its own.
  const std::size_t n = static_cast<std::size_t>(slots);
  const std::size_t at = static_cast<std::size_t>(firstUseful - 1);
  std::vector<float> block(n), omega(n), wk(n), vertical(n);
  for (const auto& p : phases) {
    std::fill(block.begin(), block.end(), 0.0f);
    for (int k = 0; k < count; ++k) block[at + k] = p[static_cast<std::size_t>(k)];
    MAWT02(IFIL, IPOS, slots, block.data());
  }
  for (std::size_t j = 0; j < n; ++j) omega[j] = static_cast<float>(j) * DELOM;
  MAWT02(IFIL, IPOS, slots, omega.data());
  for (int d = 1; d <= NELDIR; ++d) {
    std::fill(block.begin(), block.end(), 0.0f);
    for (int k = 1; k <= count; ++k) block[at + k - 1] = EPART[d - 1] * (ISPT == 1 ? t.PM(k) : t.JW(k));
    MAWT02(IFIL, IPOS, slots, block.data());
  }
  for (std::size_t j = 0; j < n; ++j) {
    int niter = 0;
    WK503(omega[j], wk[j], GRAV, DEPTH, 1.0e-5f, niter);
  }
  MAWT02(IFIL, IPOS, slots, wk.data());
  for (int L = 1; L <= LEV; ++L) {
    for (std::size_t j = 0; j < n; ++j) depth_factors(wk[j], DEPTH, ZPOINT[L - 1], block[j], vertical[j]);
    MAWT02(IFIL, IPOS, slots, block.data());
    MAWT02(IFIL, IPOS, slots, vertical.data());
  }
  NORAN = slots;
  IPSTA2 = IPOS;
}

void GRIKIN_SEA1SIM(int L, int NELDIR, int NORAN, int IFIL, int M, int MPOINT, float DELOM, int& NPTS, int IPSTA1,
                    int IPKIN, int NPOLEV1, int& HIGH) {
  GRIKIN(L, NELDIR, NORAN, IFIL, M, MPOINT, DELOM, NPTS, IPSTA1, IPKIN, NPOLEV1, HIGH);
}

void GRISIM_SEA1SIM(int IFIL, float DEPTH, const EnvironmentConstants& constants, WAVGEN& wavgen,
                    const XYCORN& corners, float gridValue, int& IPMDAL, int& NWMDAL, int& IERR) {
  gGivenComponents = int_sat(wavgen.field(6));
  gGivenCount = int_sat(wavgen.field(21));
  // The transform holds every given component: its exponent replaces
  // word 15 for the allocation, the sums, the stored copy and the lengths.
  wavgen.field(15) = static_cast<float>(one_sea_exponent(gGivenComponents));
  generate_grid_simulation(IFIL, DEPTH, constants, wavgen, corners, gridValue, IPMDAL, NWMDAL, IERR,
                           oneSeaComponents, GRIKIN_SEA1SIM);
}
