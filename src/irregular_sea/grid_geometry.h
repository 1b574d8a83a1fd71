// Geometry of the simulation grid: a square grid of nodes covering the
// pentagon of the simulation area (grid axes, x along the main wave
// direction, lengths in the run's unit), repeated on every vertical level,
// and the numbering of its nodes as the simulation's points.
#pragma once

#include <cstddef>
#include <vector>

// Capacities of the grid: lines and columns a level, levels. The grid
// simulation is specified for 15 x 15 x 10; the benchmarks raise them.
struct GridCapacity {
  int lines = 15;
  int columns = 15;
  int levels = 10;
};
extern GridCapacity gGridCapacity;

// The grid of the level being built (1-based through the accessors):
// INDARR(line, column) 1 on the boundary ring of the area, XCOORD(column),
// YCOORD(line) counted from the top, and the counts of the level.
struct SimulationGridArrays {
  int NLINE = 0;
  int NCOUL = 0;
  std::vector<int> INDARR;     // (lines, columns), lines fastest
  std::vector<float> XCOORD;   // (columns)
  std::vector<float> YCOORD;   // (lines)
  int& ind(int j, int i) { return INDARR[static_cast<std::size_t>(j - 1) + static_cast<std::size_t>(i - 1) * rows()]; }
  float& x(int i) { return XCOORD[static_cast<std::size_t>(i - 1)]; }
  float& y(int j) { return YCOORD[static_cast<std::size_t>(j - 1)]; }
  std::size_t rows() const { return YCOORD.size(); }
};
extern SimulationGridArrays gSimulationGridArrays;

// Points of all levels: NPOREF(level, line, column) the point number of a
// node (0 none), level fastest; POINTX, POINTY, POINTZ per point; per level
// its points, lines and columns; NTOTAL the points of all levels.
struct SimulationPointTables {
  std::vector<int> NPOREF;
  std::vector<float> POINTX, POINTY, POINTZ;
  std::vector<int> NPOLEV, NLINE, NCOUL;
  int NTOTAL = 0;
  int& poref(int L, int j, int i) {
    const GridCapacity& c = gGridCapacity;
    return NPOREF[static_cast<std::size_t>(L - 1) +
                  static_cast<std::size_t>(c.levels) *
                      (static_cast<std::size_t>(j - 1) + static_cast<std::size_t>(c.lines) * static_cast<std::size_t>(i - 1))];
  }
};
extern SimulationPointTables gSimulationPointTables;

// Sizes the grid arrays and point tables to the capacities and clears them.
void clear_grid_tables();

// Sides of the pentagon of corners XC(1..5), YC(1..5) (clockwise, corner 1
// the leftmost): slope RCOEFF(i) and intercept BCUTY(i) of side i (corner i
// to i + 1), the corners of largest and smallest y, the rightmost corner,
// ISTOP = IXMAX - 1 and IUPLOW (1 upper chain, 2 lower chain). A side of
// slope above 1e6 or below 1e-6 in magnitude is refused with its message
// and IERR = -1.
void PENTA(const float* XC, const float* YC, float* RCOEFF, float* BCUTY, int& IYMAX, int& IYMIN, int& IXMAX,
           int* IUPLOW, int& ISTOP, int& IERR);

// Level 1: the grid of spacing DLEX from corner 1 and the ring of boundary
// nodes around the pentagon in INDARR. IERR -3 when an index leaves the
// capacity, -4 after more than four side changes in a walk (with the
// "SUBSCRIPT OUT OF RANGE:" report).
void CNTOUR(const float* RCOEFF, const float* BCUTY, int IYMAX, int IYMIN, int IXMAX, float DLEX, const float* XC,
            const float* YC, int ISTOP, int& NLINE, int& NCOUL, int& IERR);

// A deeper level from the current grid (NLINE, NCOUL): the level's
// pentagon (scaled by PCTSCL % towards PCTREF % of the depth below still
// water; Z is the level above), corner 1 snapped onto a node of the grid
// above, then PENTA and CNTOUR with the spacing DLEX; RCOEFF gets the
// level's slopes. IERR as PENTA and CNTOUR.
void PENLOW(float Z, const float* XC, const float* YC, float PCTREF, float PCTSCL, float DEPTH, float DLEX, int NLINE,
            int NCOUL, float* RCOEFF, int& NLINEN, int& NCOULN, int& IERR);

// Numbers the nodes of level L between the marked nodes of each line from
// NFIRST + 1 on, line by line from the top, left to right; fills NPOREF of
// the level and POINTX, POINTY, POINTZ (= ZPOINT(L)); NPOINT the count.
void CELTAB(const float* ZPOINT, int L, int NLINE, int NCOUL, int NFIRST, int& NPOINT);
