// Series of the grid lines and the walk over the lines of a level.
#include "irregular_sea/grid_kinematics.h"

#include <algorithm>

#include "irregular_sea/grid_geometry.h"
#include "irregular_sea/rps.h"

// Turns the stored wave components into one series per grid line, and finds those lines.
// grid_lines walks a level's nodes once per direction and hands each line's points and its
// distance s0 to the visitor; line_series takes such an s0 and fills the shared RPS block before
// RPSSUM transforms it. Each call overwrites the densities and phases of the one before.
void direction_cosines(int NELDIR, int d, float& c, float& s) {
  static const float cosines[5] = {0.0f, 0.707107f, 1.0f, 0.707107f, 0.0f};
  static const float sines[5] = {-1.0f, -0.707107f, 0.0f, 0.707107f, 1.0f};
  if (NELDIR == 1 || d < 1 || d > 5) {
    c = 1.0f;
    s = 0.0f;
    return;
  }
  c = cosines[d - 1];
  s = sines[d - 1];
}

void line_series(const GridComponentBlocks& c, GridQuantity q, int L, int d, float s0, int M, int MPOINT, float DELOM) {
  RpsTransformBlock& r = gRpsTransformBlock;
  // Components beyond kRpsMaxPoints / 2 + 1 are dropped, which bounds the writes into the RPS
  // block.
  const int n = std::min(c.NORAN, kRpsMaxPoints / 2 + 1);
  const float* phi = c.phase(d);
  const float* w = c.omega();
  const float* S = c.density(d);
  const float* k = c.wavenumber();
  const float* A = c.horizontal(L);
  const float* B = c.vertical(L);
  for (int i = 0; i < n; ++i) {
    const float shift = phi[i] + k[i] * s0;
    float factor = 1.0f, phase = shift;
    switch (q) {
      case GridQuantity::Elevation: break;
      case GridQuantity::HorizontalVelocity: factor = w[i] * A[i]; break;
      case GridQuantity::VerticalVelocity:
        factor = w[i] * B[i];
        phase = shift - 1.5707963f;
        break;
      case GridQuantity::HorizontalAcceleration:
        factor = w[i] * w[i] * A[i];
        phase = shift - 1.5707963f;
        break;
      case GridQuantity::VerticalAcceleration:
        factor = w[i] * w[i] * B[i];
        phase = shift - 3.1416f;
        break;
    }
    // The factor scales amplitude and density goes with amplitude squared, so a factor of 2 makes
    // the density 4 times as large.
    r.density(i + 1) = factor * factor * S[i];
    r.phase(i + 1) = phase;
  }
  RPSSUM(M, MPOINT, DELOM, n);
}

namespace {

// One grid line: the points of the nodes from (j, i) stepping (dj, di).
void walk(int L, int NELDIR, int d, int j, int i, int dj, int di, int nline, int ncoul, const GridLineVisitor& f,
          std::vector<int>& list) {
  SimulationPointTables& p = gSimulationPointTables;
  list.clear();
  // Nodes numbered 0 are skipped without ending the walk, so a line may enter the area after
  // several empty nodes.
  for (; j >= 1 && j <= nline && i >= 1 && i <= ncoul; j += dj, i += di) {
    const int n = p.poref(L, j, i);
    if (n != 0) list.push_back(n);
  }
  // list.front() below needs at least one point.
  if (list.empty()) return;
  float c = 0.0f, s = 0.0f;
  direction_cosines(NELDIR, d, c, s);
  const std::size_t first = static_cast<std::size_t>(list.front() - 1);
  // One point gives s0 for the whole line: for d = 4 a step adds DLEX to x and takes it from y,
  // leaving x + y unchanged.
  const float s0 = p.POINTX[first] * c + p.POINTY[first] * s;
  // The list is reused by the next walk, so a visitor must copy the points it wants to keep.
  f(d, c, s, s0, list);
}

}  // namespace

void grid_lines(int L, int NELDIR, const GridLineVisitor& f) {
  const SimulationPointTables& p = gSimulationPointTables;
  const GridCapacity& cap = gGridCapacity;
  if (L < 1 || L > cap.levels || static_cast<std::size_t>(L) > p.NLINE.size()) return;
  const int nline = std::clamp(p.NLINE[static_cast<std::size_t>(L - 1)], 0, cap.lines);
  const int ncoul = std::clamp(p.NCOUL[static_cast<std::size_t>(L - 1)], 0, cap.columns);
  std::vector<int> list;
  if (NELDIR == 1) {
    for (int i = 1; i <= ncoul; ++i) walk(L, NELDIR, 1, 1, i, 1, 0, nline, ncoul, f, list);
    return;
  }
  // +45 degrees: diagonals of constant x + y, down and to the right.
  for (int j = nline; j >= 1; --j) walk(L, NELDIR, 4, j, 1, 1, 1, nline, ncoul, f, list);
  // Starts at column 2 because the loop above already walked the diagonal from node (1, 1).
  for (int i = 2; i <= ncoul; ++i) walk(L, NELDIR, 4, 1, i, 1, 1, nline, ncoul, f, list);
  // -45 degrees: diagonals of constant x - y, up and to the right.
  for (int j = 1; j <= nline; ++j) walk(L, NELDIR, 2, j, 1, -1, 1, nline, ncoul, f, list);
  // Column 1 of the bottom line was the last start of the loop above.
  for (int i = 2; i <= ncoul; ++i) walk(L, NELDIR, 2, nline, i, -1, 1, nline, ncoul, f, list);
  // 0 degrees: the columns, top to bottom.
  for (int i = 1; i <= ncoul; ++i) walk(L, NELDIR, 3, 1, i, 1, 0, nline, ncoul, f, list);
  // -90 and +90 degrees: the lines, left to right.
  for (int j = 1; j <= nline; ++j) walk(L, NELDIR, 1, j, 1, 0, 1, nline, ncoul, f, list);
  for (int j = nline; j >= 1; --j) walk(L, NELDIR, 5, j, 1, 0, 1, nline, ncoul, f, list);
}
