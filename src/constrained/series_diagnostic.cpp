// Checking listing of the constrained series at five points: the crest
// point and the four corners of the structure's plan rectangle, at the
// still-water level, against the times of the load simulation.
#include <algorithm>
#include <string>
#include <vector>

#include "constrained/constrained_grid.h"
#include "constrained/constrained_print.h"
#include "constrained/constrained_services.h"
#include "constrained/crest_corrections.h"
#include "model/structure_setup.h"
#include "spectra/sea_memory.h"

namespace {

// The crest point plus four corners. This count sizes the point table and the result arrays and is
// the stride between quantities in the kinematics array, so a new point needs its own row in the
// table below.
constexpr int kPoints = 5;

}  // namespace

// The load times are located in the grid once, then each point gets a full grid series that is
// interpolated to those times. Printing starts only after the last point has been evaluated, so a
// failing point ends the routine before any table is written.
void ConstrainedSeriesDiagnostic(int& status) {
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  status = 0;
  // A negative step count becomes zero, which keeps the array sizes valid and leaves the headings
  // without data rows.
  const int NOUT = std::max(m.loadStepCount, 0);
  const long long rows = m.gridPointCount, out = NOUT;
  std::vector<float> times, fractions, series, values, elevation, kinematics;
  std::vector<int> indices;
  if (rows < 2 || !try_allocate(times, out) || !try_allocate(fractions, out) || !try_allocate(indices, out) ||
      !try_allocate(series, 7 * rows) || !try_allocate(values, 7 * out) || !try_allocate(elevation, kPoints * out) ||
      !try_allocate(kinematics, 6 * kPoints * out)) {
    constrained_allocation_error();
    status = -1;
    return;
  }
  // Each time is built from the start time, not from the previous one, so rounding does not pile
  // up over a long run.
  for (int k = 0; k < NOUT; ++k) times[static_cast<std::size_t>(k)] = m.loadStartTime + k * m.loadTimeStep;
  LocateTimes(times.data(), NOUT, indices.data(), fractions.data(), status);

  // The points in global axes, z from the still-water level.
  const float* box = gStructureSetupTable.box;
  const float points[kPoints][3] = {{m.constrainedPointX, m.constrainedPointY, 0.0f},
                                    {box[0], box[1], 0.0f},
                                    {box[0], box[4], 0.0f},
                                    {box[3], box[4], 0.0f},
                                    {box[3], box[1], 0.0f}};
  // Columns 2 to 7 of the series are printed, so the kinematics must be requested before the first
  // evaluation. Both switches keep these values after the return.
  m.kinematicsWanted = true;
  m.singleTimeMode = false;
  const std::size_t nout = static_cast<std::size_t>(NOUT);
  for (int p = 0; p < kPoints; ++p) {
    float turned[3] = {};
    // The evaluation takes wave-frame coordinates, while the heading of each table prints the
    // global ones.
    RotateToWaveFrame(points[p], turned, status);
    ConstrainedWaveKinematics(turned[0], turned[1], turned[2], m.numberOfDirections, m.directionAngles,
                              m.fftFrequencyCount, m.log2Steps, m.stepCount, m.frequencyStep, series.data(), status);
    if (status < 0) return;
    InterpolateSeries(series.data(), NOUT, indices.data(), fractions.data(), values.data());
    const std::size_t at = static_cast<std::size_t>(p) * nout;
    std::copy_n(values.begin(), nout, elevation.begin() + static_cast<std::ptrdiff_t>(at));
    // Column 0 of values is the elevation, so quantity q comes from column q + 1. Storage runs
    // over time, then point, then quantity: with 100 times, point 2 and quantity 3 start at (3 * 5
    // + 2) * 100 = 1700.
    for (std::size_t q = 0; q < 6; ++q)
      std::copy_n(values.begin() + static_cast<std::ptrdiff_t>((q + 1) * nout), nout,
                  kinematics.begin() + static_cast<std::ptrdiff_t>((q * kPoints + p) * nout));
  }

  const int unit = constrained_print_unit();
  const std::string rule(100, '+');
  for (int p = 0; p < kPoints; ++p) {
    rio::writef(unit, "(/,/,A)", rule);
    rio::writef(unit, "(A,3E16.6)", "POINT: ", points[p][0], points[p][1], points[p][2]);
    rio::writef(unit, "(/,/,A,/)", rule);
    rio::writef(unit, "(9A16)", "t[s]", "etaR", "etaCon", "VX", "VY", "VZ", "AX", "AY", "AZ");
    for (std::size_t k = 0; k < nout; ++k) {
      const float t = times[k];
      int index = 0, found = 0;
      NearestGridIndex(t, index, found);
      // The random elevation is the value at the nearest grid time, not an interpolated one, and
      // belongs to the crest point whichever point is listed. The index is 1-based; one outside
      // the grid gives 0.
      const float random = index >= 1 && index <= static_cast<int>(rows) && m.randomElevation.size() >= static_cast<std::size_t>(index)
                               ? m.randomElevation[static_cast<std::size_t>(index - 1)]
                               : 0.0f;
      auto kin = [&](std::size_t q) { return kinematics[(q * kPoints + static_cast<std::size_t>(p)) * nout + k]; };
      rio::writef(unit, "(10E16.6)", t, random, elevation[static_cast<std::size_t>(p) * nout + k],
                  NewWaveWindowWeight(t, m.blendFullWidth, m.blendTaperWidth), kin(0), kin(1), kin(2), kin(3),
                  kin(4), kin(5));
    }
  }
}
