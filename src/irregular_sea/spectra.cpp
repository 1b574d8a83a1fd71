// Spectrum tables of the time simulation: the fitted spectra at the
// components of the grid, the linear superposition and the one-sea simulation.
#include "irregular_sea/spectra.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/page.h"
#include "irregular_sea/linear_superposition.h"
#include "irregular_sea/random_phases.h"
#include "platform/block.h"
#include "platform/numconv.h"
#include "platform/record_io.h"

// Evaluates the fitted wave spectra at component frequencies for three simulations. The grid and
// linear-superposition routines differ only in the arrays they pass to a common routine, which
// fits, tabulates and prints. The one-sea routine instead makes its own frequencies, sums moments
// until the wanted height and period are met, and moves the chosen range to the front of the grid
// tables. Those tables are shared, so a later grid or one-sea call overwrites the earlier
// densities.
constinit SimulationComponentTables gSimulationComponentTables;
constinit OneSeaSpectrumState gOneSeaSpectrumState;

// Also sets the remembered pass count of the one-sea simulation back to 0, which affects a later
// call with a type other than 1 or 2.
void reset_spectra() {
  reset_spectrum_forms();
  reset_block(gSimulationComponentTables);
  reset_block(gOneSeaSpectrumState);
}

namespace {

constexpr float kTwoPi = 6.2831855f;

int listing() { return gPrintControlBlock.listingUnit; }

// The property block of type 1 or 2.
void print_spectrum(const SpectrumFit& f, int ISPT, float HS, float SIGMAA, float SIGMAB, float GAMMA,
                    float ALPHA) {
  // Hs grows with the square root of the density, so ALPHA is scaled by the square of the height
  // ratio: HS = 6 against a fitted 3 prints four times ALPHA.
  const float alphaScaled = ALPHA * (HS / f.HsJ) * (HS / f.HsJ);
  if (ISPT == 1) {
    rio::writef(listing(),
                "(/,4X,'PIERSON-MOSKOWITZ (PM) SPECTRUM',' (COMPUTED) :',/,/,7X,'HS    =',F8.2,"
                "'  TZ    =',F8.2,'  ALFA  =',F8.4,'  TP    =',F8.2,/)",
                f.HsPM, f.TzPM, f.ALFA, f.Tp);
  } else if (ISPT == 2) {
    rio::writef(listing(),
                "(/,4X,'JONSWAP (JW) SPECTRUM (COMPUTED) :',/,/,7X,'HS    =',F8.2,'  TZ    =',F8.2,"
                "'  ALPHA =',F8.4,'  TP    =',F8.2,/,7X,'GAMMA =',F8.2,'  SIGMAA=',F8.4,'  SIGMAB=',F8.4,/)",
                HS, f.TzJ, alphaScaled, f.TpJ, GAMMA, SIGMAA, SIGMAB);
  }
}

// SPECTR on the given tables: OMEGA in, PM and JW out (1..NC, 0-based pointers).
void spectrum_tables(int NC, int IPRT, float HS, float TZ, float& SIGMAA, float& SIGMAB, float& GAMMA,
                     float& ALPHA, int ISPT, float GRAV, const float* OMEGA, float* PM, float* JW) {
  const int nc = std::max(NC, 0);
  std::fill(PM, PM + nc, 0.0f);
  std::fill(JW, JW + nc, 0.0f);
  // The fit comes before the densities because it writes the shape defaults back into SIGMAA,
  // SIGMAB, GAMMA and ALPHA, which the loop below uses.
  const SpectrumFit f =
      fit_spectrum(ISPT == 2 ? 200 : 1, 0.01f, true, HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, GRAV);
  for (int k = 0; k < nc; ++k)
    fitted_densities(f, OMEGA[k], HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, GRAV, PM[k], JW[k]);
  print_spectrum(f, ISPT, HS, SIGMAA, SIGMAB, GAMMA, ALPHA);
  if (IPRT != 0) {
    rio::writef(listing(), "(/,/,/,10X,'   OMEGA       PM         JW',/)");
    for (int k = 0; k < nc; ++k) rio::writef(listing(), "(10X,8E12.4)", OMEGA[k], PM[k], JW[k]);
  }
}

}  // namespace

void SPECTR(int NC, int IPRT, float HS, float TZ, float& SIGMAA, float& SIGMAB, float& GAMMA,
            float& ALPHA, int ISPT, float GRAV) {
  SimulationComponentTables& t = gSimulationComponentTables;
  // Limits NC to the fixed tables; a negative count becomes 0, and then only the fit and its
  // prints remain.
  const int nc = std::clamp(NC, 0, kMaxGridComponents);
  spectrum_tables(nc, IPRT, HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, ISPT, GRAV, t.OMEGA.data(), t.PM.data(),
                  t.JW.data());
}

void SPECTR_LINSUP(int NC, int IPRT, float HS, float TZ, float& SIGMAA, float& SIGMAB, float& GAMMA,
                   float& ALPHA, int ISPT, float GRAV) {
  LinearSuperpositionComponents& c = gLinearSuperpositionComponents;
  const std::size_t nc = static_cast<std::size_t>(std::max(NC, 0));
  // Frequencies that were not supplied count as 0. The arrays grow but do not shrink, so entries
  // beyond NC can remain from an earlier call.
  if (c.COMPOM.size() < nc) c.COMPOM.resize(nc, 0.0f);
  if (c.PM.size() < nc) c.PM.resize(nc);
  if (c.JW.size() < nc) c.JW.resize(nc);
  spectrum_tables(static_cast<int>(nc), IPRT, HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, ISPT, GRAV, c.COMPOM.data(),
                  c.PM.data(), c.JW.data());
}

void SPECTR_SEA1SIM(int& NC, float HS, float TZ, float& SIGMAA, float& SIGMAB, float& GAMMA, float& ALPHA,
                    int ISPT, float GRAV, int& ISEED, int NOOFFS, float& OMUSER, int& FIRST) {
  const int available = std::max(NC, 0);
  // Cleared at once so that the early return below reports no components.
  NC = 0;
  FIRST = 0;
  int& passes = gOneSeaSpectrumState.passes;
  // Another type keeps the count of the previous call. After a reset that is 0: the densities then
  // stay zero, no component passes the threshold and the routine returns NC = 0.
  if (ISPT == 1 || ISPT == 2) passes = ISPT == 2 ? 200 : 1;
  const SpectrumFit f = fit_spectrum(passes, 1.0e-5f, false, HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, GRAV);

  // Component frequencies with their random offsets, and the densities.
  const float dw = kOneSeaFrequencyStep;
  const std::size_t n = static_cast<std::size_t>(available);
  std::vector<float> offset(n, 0.0f), omega(n), pm(n, 0.0f), jw(n, 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    if (NOOFFS != 1) {
      // A fresh flag for each draw makes the conditioning act on the running state too: an even
      // state is made odd and one below 128 is raised, so the sequence differs from plain URAND
      // calls.
      int first = 1;
      condition_seed(first, ISEED);
      offset[i] = URAND(ISEED);
    }
    // The offset keeps component i within its own step, so the frequencies stay in rising order.
    // For i = 2 and offset 0.25 the result is 2.25 steps, about 0.01414 rad/s.
    omega[i] = static_cast<float>(i) * dw + offset[i] * dw;
    if (passes > 0) fitted_densities(f, omega[i], HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, GRAV, pm[i], jw[i]);
  }
  const std::vector<float>& S = ISPT == 1 ? pm : jw;

  // The first useful component, then the trapezoid moments until Hs and Tz
  // are close enough.
  std::size_t i0 = 0;
  while (i0 < n && !(S[i0] > 0.001f)) ++i0;
  // The value n stands for "not reached" and is tested after the loop.
  std::size_t last = n;  // the component that fixes the highest frequency
  double m0 = 0.0, m2 = 0.0;
  for (std::size_t i = i0 + 1; i < n; ++i) {
    // The width is taken from the actual frequencies because the random offsets make the spacing
    // uneven.
    const double du = static_cast<double>(omega[i]) - omega[i - 1];
    m0 += (static_cast<double>(S[i - 1]) + S[i]) / 2.0 * du;
    m2 += (static_cast<double>(omega[i]) * omega[i] * S[i] +
           static_cast<double>(omega[i - 1]) * omega[i - 1] * S[i - 1]) / 2.0 * du;
    const float hs = static_cast<float>(4.0 * std::sqrt(m0));
    // Tz is 2 pi sqrt(m0/m2) and Hs above is 4 sqrt(m0), both from the moments summed so far.
    const float tz = static_cast<float>(kTwoPi * std::sqrt(m0 / m2));
    rio::list_write(listing(), rio::Items({static_cast<int>(i - i0), hs, tz}));
    // Both limits must hold at the same component. For HS = 8 and TZ = 10 the sums must come
    // within 0.04 and 0.1.
    if (std::fabs(hs - HS) / HS * 100.0f < 0.5f && std::fabs(tz - TZ) / TZ * 100.0f < 1.0f) {
      last = i;
      break;
    }
  }
  // Covers both a spectrum without a useful component and moments that never came close enough.
  // The component tables and OMUSER are left as they were.
  if (last >= n) {
    rio::writef(listing(),
                "(/,4X,'THE USER SPECIFIED WVAE COMPONENT NUMBER IS TOO SMALL ,PLEASE INCREASE NUMBER OF WAVE "
                "COMPONENT AT LEAST 1000')");
    return;
  }
  const float periodCalculated = kTwoPi / omega[last];
  std::size_t used = last - i0 + 1;
  // A negative OMUSER means no user limit; the frequency found is handed back through it.
  if (OMUSER < 0.0f) {
    OMUSER = omega[last];
    rio::writef(listing(),
                "(/,4X,'SMALLEST WAVE PERIOD (CALCULATED) CONTAINED IN THE GENERATED IRREGULAR SEA IS (seconds) : ',"
                "F8.2,/,4X,'SMALLEST WAVE PERIOD (USED)IN THE FOLLOWING CALCULATION ACCORDING TO INPUT IS "
                "(seconds) : ',F8.2)",
                periodCalculated, periodCalculated);
  } else {
    // The components end at the user's frequency.
    const int steps = int_sat((OMUSER - omega[i0]) / dw + 0.1f);
    // From omega[i0] = 0.3 to OMUSER = 1.5 there are 190.99 steps, 191 after the 0.1 is added,
    // hence 192 components. The clamp keeps at least one and no more than were generated, so a
    // user frequency may shorten or lengthen the range.
    used = static_cast<std::size_t>(std::clamp(steps + 1, 1, static_cast<int>(n - i0)));
    const float periodUser = kTwoPi / OMUSER;
    rio::writef(listing(),
                "(/,4X,'SMALLEST WAVE PERIOD (CALCULATED) CONTAINED IN THE GENERATED IRREGULAR SEA IS (seconds) : ',"
                "F8.2,/,4X,'HOWEVER, SMALLEST WAVE PERIOD (USER SPECIFIED) CONTAINED IN THE GENERATED IRREGULAR SEA "
                "IS (seconds) : ',F8.2,/,4X,'SMALLEST WAVE PERIOD (USED)IN THE FOLLOWING CALCULATION ACCORDING TO "
                "INPUT IS (seconds) : ',F8.2)",
                periodCalculated, periodUser, periodUser);
  }
  // The tables hold kMaxGridComponents entries, so this cap must precede the copy.
  used = std::min<std::size_t>(used, kMaxGridComponents);
  rio::writef(listing(),
              "(/,4X,'NUMBER OF WAVE COMPONENT (CALCULATED AND USED IN THE FOLLOWING SIMULATION) IS: ',I8)",
              static_cast<int>(used));

  // The used components to the front of the component tables.
  SimulationComponentTables& t = gSimulationComponentTables;
  for (std::size_t k = 0; k < used; ++k) {
    t.OMEGA(static_cast<int>(k) + 1) = omega[i0 + k];
    t.PM(static_cast<int>(k) + 1) = pm[i0 + k];
    t.JW(static_cast<int>(k) + 1) = jw[i0 + k];
    rio::list_write(listing(), rio::Items({omega[i0 + k], S[i0 + k]}));
  }
  print_spectrum(f, ISPT, HS, SIGMAA, SIGMAB, GAMMA, ALPHA);
  NC = static_cast<int>(used);
  // One-based position of the first used component in the generated list, not in the tables, where
  // it is at 1.
  FIRST = static_cast<int>(i0) + 1;
}
