// Kinematics of the simulation grid: a sum of long-crested random-phase
// components in at most five directions. Every point of a grid line
// perpendicular to a direction sees the same series, so each series is one
// real FFT per line, direction and quantity.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

// Component data of the grid simulation in the order of its blocks on the
// kinematics file, NORAN words each: the phases of each direction, the
// angular frequencies, the spectral densities of each direction (times the
// direction's energy share), the wave numbers, and per level the horizontal
// and the vertical depth factors.
struct GridComponentBlocks {
  int NORAN = 0;
  int NELDIR = 0;
  int LEV = 0;
  std::vector<float> words;

  // Number of blocks and of words for the counts.
  static int blocks(int neldir, int lev) { return 2 * neldir + 2 + 2 * lev; }
  void resize(int noran, int neldir, int lev) {
    NORAN = noran, NELDIR = neldir, LEV = lev;
    words.assign(static_cast<std::size_t>(noran) * static_cast<std::size_t>(blocks(neldir, lev)), 0.0f);
  }
  float* block(int b) { return words.data() + static_cast<std::size_t>(b) * static_cast<std::size_t>(NORAN); }
  const float* block(int b) const { return words.data() + static_cast<std::size_t>(b) * static_cast<std::size_t>(NORAN); }
  float* phase(int d) { return block(d - 1); }
  float* omega() { return block(NELDIR); }
  float* density(int d) { return block(NELDIR + d); }
  float* wavenumber() { return block(2 * NELDIR + 1); }
  float* horizontal(int L) { return block(2 * NELDIR + 2 * L); }
  float* vertical(int L) { return block(2 * NELDIR + 2 * L + 1); }
  const float* phase(int d) const { return block(d - 1); }
  const float* omega() const { return block(NELDIR); }
  const float* density(int d) const { return block(NELDIR + d); }
  const float* wavenumber() const { return block(2 * NELDIR + 1); }
  const float* horizontal(int L) const { return block(2 * NELDIR + 2 * L); }
  const float* vertical(int L) const { return block(2 * NELDIR + 2 * L + 1); }
};

// Cosine and sine of the angle of direction d: (1, 0) with one direction;
// with five the angles -90, -45, 0, 45, 90 degrees.
void direction_cosines(int NELDIR, int d, float& c, float& s);

// Quantities of a line's series, in the order the block kinematics add them.
enum class GridQuantity { Elevation = 1, HorizontalVelocity, VerticalVelocity, HorizontalAcceleration, VerticalAcceleration };

// The series of one quantity of direction d at level L for the grid line at
// the distance s0 along the direction, in RPSY(1..MPOINT+1) of the RPS
// block (densities and phases prepared in its RPSSUM buffers).
void line_series(const GridComponentBlocks& c, GridQuantity q, int L, int d, float s0, int M, int MPOINT, float DELOM);

// The grid lines of level L for every direction, in the order of the block
// kinematics: f(d, cosine, sine, s0, points of the line in walk order).
// Lines without points are skipped; s0 is that of the line's first point.
using GridLineVisitor = std::function<void(int d, float c, float s, float s0, const std::vector<int>& points)>;
void grid_lines(int L, int NELDIR, const GridLineVisitor& f);
