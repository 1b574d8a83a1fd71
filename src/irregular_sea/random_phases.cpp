// Random numbers and random phases of the simulated seas.
#include "irregular_sea/random_phases.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "frame/page.h"
#include "irregular_sea/linear_superposition.h"
#include "irregular_sea/spectra.h"
#include "platform/record_io.h"

namespace {

// Draws random phases from a congruential generator whose whole state is the caller's seed
// variable. The phase fillers condition the seed while the first-call flag is 1, then make one
// draw per component, so calls with the flag at 0 continue the same sequence. The order of calls
// therefore decides which phases a component gets.
constexpr std::int64_t kModulus = 67099547;
constexpr float kTwoPi = 6.2831855f;

}  // namespace

float URAND(int& ISEED) {
  // 64-bit products: a state above 2**31/32 (a large user seed) would leave
  // the 32-bit range in the first factor.
  std::int64_t s = ISEED <= 0 ? 1 : ISEED;
  // Factors 32, 32 and 8 make up the multiplier 8192; a state of 1 becomes 8192 and returns about
  // 0.000122.
  s = (32 * s) % kModulus;
  s = (32 * s) % kModulus;
  s = (8 * s) % kModulus;
  ISEED = static_cast<int>(s);
  return static_cast<float>(static_cast<double>(s) / static_cast<double>(kModulus));
}

void condition_seed(int& IFIRST, int& ISEED) {
  if (IFIRST != 1) return;
  if (ISEED == 0) ISEED = 1;
  // INT_MIN has no positive counterpart in int; INT_MAX is odd, so the increment below cannot
  // overflow it.
  if (ISEED < 0) ISEED = ISEED == INT_MIN ? INT_MAX : -ISEED;
  if (ISEED < 128) ISEED = 128 * ISEED + 3;
  if (ISEED % 2 == 0) ++ISEED;
  IFIRST = 0;
}

void RPHASE(int& IFIRST, int& ISEED, int N) {
  condition_seed(IFIRST, ISEED);
  const int n = std::clamp(N, 0, kMaxGridComponents);
  for (int i = 1; i <= n; ++i) gSimulationComponentTables.PHASE(i) = kTwoPi * URAND(ISEED);
}

void RPHASE_LINSUP(int& IFIRST, int& ISEED, int N, int IDIR) {
  condition_seed(IFIRST, ISEED);
  if (N < 1 || IDIR < 1 || IDIR > 5) return;
  std::vector<float>& w = gLinearSuperpositionComponents.phaseWork;
  const std::size_t rows = static_cast<std::size_t>(N);
  // Columns are packed by this call's N, so calls that fill different columns need the same N. The
  // resize can move the storage and must precede taking the pointer.
  if (w.size() < rows * static_cast<std::size_t>(IDIR)) w.resize(rows * static_cast<std::size_t>(IDIR), 0.0f);
  float* column = w.data() + rows * static_cast<std::size_t>(IDIR - 1);
  for (std::size_t i = 0; i < rows; ++i) column[i] = kTwoPi * URAND(ISEED);
}

void print_seeds(int userSeed, int state) {
  rio::writef(gPrintControlBlock.listingUnit,
              "(/,/,'    INPUT SEED GIVEN BY THE USER :',I16,/,'    OUTPUT SEED AFTER SIMULATION :',I16,/)", userSeed,
              state);
}
