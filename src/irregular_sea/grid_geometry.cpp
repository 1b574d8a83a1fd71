// Pentagon, boundary ring and point numbering of the simulation grid.
#include "irregular_sea/grid_geometry.h"

#include <algorithm>
#include <cmath>

#include "frame/page.h"
#include "irregular_sea/sea_print.h"
#include "platform/numconv.h"
#include "platform/record_io.h"

// Turns a five-cornered outline into numbered grid points, level by level. PENTA derives the side
// lines, CNTOUR marks the ring of nodes around them, and CELTAB numbers the nodes between the
// outermost marks of each line. PENLOW scales and shifts the outline for a level, then runs PENTA
// and CNTOUR itself. Marks and coordinates live in one shared grid that CNTOUR overwrites, so
// CELTAB has to run for a level before the next PENLOW, which still reads the coordinates of the
// grid above.
constinit GridCapacity gGridCapacity;
constinit SimulationGridArrays gSimulationGridArrays;
constinit SimulationPointTables gSimulationPointTables;

void clear_grid_tables() {
  const GridCapacity& c = gGridCapacity;
  const std::size_t lines = static_cast<std::size_t>(c.lines), columns = static_cast<std::size_t>(c.columns);
  const std::size_t levels = static_cast<std::size_t>(c.levels);
  SimulationGridArrays& g = gSimulationGridArrays;
  g.NLINE = g.NCOUL = 0;
  g.INDARR.assign(lines * columns, 0);
  g.XCOORD.assign(columns, 0.0f);
  g.YCOORD.assign(lines, 0.0f);
  SimulationPointTables& p = gSimulationPointTables;
  p.NPOREF.assign(levels * lines * columns, 0);
  p.POINTX.assign(levels * lines * columns, 0.0f);
  p.POINTY.assign(levels * lines * columns, 0.0f);
  p.POINTZ.assign(levels * lines * columns, 0.0f);
  p.NPOLEV.assign(levels, 0);
  p.NLINE.assign(levels, 0);
  p.NCOUL.assign(levels, 0);
  p.NTOTAL = 0;
}

namespace {

// Arrays of the grid sized to the capacities (callers may start without
// clear_grid_tables).
void ensure_grid_arrays() {
  const GridCapacity& c = gGridCapacity;
  const SimulationGridArrays& g = gSimulationGridArrays;
  // These three sizes stand in for the rest. A mismatch resets the marks and point tables too, so
  // changing the capacities between levels loses the points already numbered.
  if (g.XCOORD.size() != static_cast<std::size_t>(c.columns) || g.YCOORD.size() != static_cast<std::size_t>(c.lines) ||
      gSimulationPointTables.NPOLEV.size() != static_cast<std::size_t>(c.levels)) {
    clear_grid_tables();
  }
}

void clear_marks() {
  SimulationGridArrays& g = gSimulationGridArrays;
  std::fill(g.INDARR.begin(), g.INDARR.end(), 0);
}

// Values one a line "(A,10G11.4)".
void trace_values(const char* label, const float* v, int n) { print_rows(label, v, n); }

void trace_marks(const char* label, int nline, int ncoul) {
  SimulationGridArrays& g = gSimulationGridArrays;
  const GridCapacity& c = gGridCapacity;
  for (int j = 1; j <= std::min(nline, c.lines); ++j) {
    std::vector<int> row;
    for (int i = 1; i <= std::min(ncoul, c.columns); ++i) row.push_back(g.ind(j, i));
    ListingWrite(1, "(A,30I3)", label, rio::arr(row.data(), static_cast<int>(row.size())));
  }
}

// State of one walk along the outline. Lines count downwards, so a larger j means a smaller y.
struct Walker {
  const float* R;  // slopes and intercepts of the sides, 1-based below
  const float* B;
  const float* XC;
  float x1 = 0.0f, y1 = 0.0f, dlex = 0.0f;
  int nline = 0;
  int err = 0, errColumn = 0, errLine = 0, errSide = 0;

  float X(int i) const { return x1 + static_cast<float>(i - 1) * dlex; }
  float Y(int j) const { return y1 - static_cast<float>(j - 1) * dlex; }
  // Height of node (j, i) over side s: positive above, zero on it. The side is taken as an endless
  // line, so the walks themselves have to change side at the corners.
  float v(int j, int i, int s) const { return Y(j) - B[s - 1] - R[s - 1] * X(i); }
  bool mark(int j, int i, int s) {
    const GridCapacity& c = gGridCapacity;
    // NLINE and NCOUL follow from the outline's size and may exceed the capacities, so each node
    // is tested before the write; false ends the walk.
    if (j < 1 || j > c.lines || i < 1 || i > c.columns) {
      err = -3;
      errColumn = i;
      errLine = j;
      errSide = s;
      return false;
    }
    gSimulationGridArrays.ind(j, i) = 1;
    return true;
  }
};

void report_walk_error(const Walker& w) {
  const GridCapacity& c = gGridCapacity;
  print_error_return("CNTOUR", w.err);
  ListingWrite(3, "(/,' SUBSCRIPT OUT OF RANGE:',/,' JNDEX=',I5,' MNL  =',I5,' INDEXL=',I5,' MNC  =',I5,' ILINE=',I5)",
               w.errColumn, c.lines, w.errLine, c.columns, w.errSide);
  ListingWrite(4,
               "(' NUMBER OF COLUMNS OR LINES IN SIMULATION GRID',' TOO LARGE. ',/,"
               "' PROBLEM MAY POSSIBLY BE SOLVED BY EITHER',' INCREACE THE CUTOFF PERIOD,',/,"
               "' REDUCE THE HORIZONTAL',' GRID SIZE OR INCREACE THE SPACE BETWEEN GRIDCELLS.',/,"
               "' IF THIS IS UNSATISFACTORY',' PLEASE CONTACT MAINTENACE DEPARTMENT.')");
}

}  // namespace

// Side i runs from corner i to corner i + 1, and side 5 closes back to corner 1. Corner 1 has to
// be the leftmost, as the search for the rightmost corner leaves it out.
void PENTA(const float* XC, const float* YC, float* RCOEFF, float* BCUTY, int& IYMAX, int& IYMIN, int& IXMAX,
           int* IUPLOW, int& ISTOP, int& IERR) {
  for (int i = 0; i < 5; ++i) {
    const int n = (i + 1) % 5;
    RCOEFF[i] = (YC[n] - YC[i]) / (XC[n] - XC[i]);
    BCUTY[i] = YC[i] - RCOEFF[i] * XC[i];
  }
  for (int i = 0; i < 5; ++i) {
    const float r = std::fabs(RCOEFF[i]);
    // The negated range also refuses a NaN slope, which two coinciding corners give; a vertical
    // side has an infinite slope and fails the upper bound.
    if (!(r <= 1.0e6f && r >= 1.0e-6f)) {
      ListingWrite(4,
                   "(/,' INPUT-ERROR IN SUBROUTINE \"PENTA\"',/,"
                   "' AT LEAST TWO OF THE PENTAGON SIDES ARE ALMOST PARALELL',/,"
                   "' NOTE THAT NONE OF THE SIDES ARE ALLOWED TO HAVE',' SLOPES .GT. 10**6 OR .LT.10**-6')");
      IERR = -1;
      return;
    }
  }
  IYMAX = IYMIN = 1;
  for (int i = 2; i <= 5; ++i) {
    if (YC[i - 1] >= YC[IYMAX - 1]) IYMAX = i;
    if (YC[i - 1] <= YC[IYMIN - 1]) IYMIN = i;
  }
  IXMAX = 2;
  for (int i = 3; i <= 5; ++i)
    if (XC[i - 1] >= XC[IXMAX - 1]) IXMAX = i;
  // The sides from corner 1 to the rightmost corner form the upper boundary. With IXMAX = 3, sides
  // 1 and 2 get 1 in IUPLOW and sides 3 to 5 get 2.
  ISTOP = IXMAX - 1;
  for (int i = 1; i <= 5; ++i) IUPLOW[i - 1] = i <= ISTOP ? 1 : 2;
}

void CNTOUR(const float* RCOEFF, const float* BCUTY, int IYMAX, int IYMIN, int IXMAX, float DLEX, const float* XC,
            const float* YC, int ISTOP, int& NLINE, int& NCOUL, int& IERR) {
  ensure_grid_arrays();
  SimulationGridArrays& g = gSimulationGridArrays;
  const GridCapacity& cap = gGridCapacity;
  clear_marks();
  std::fill(g.XCOORD.begin(), g.XCOORD.end(), 0.0f);
  std::fill(g.YCOORD.begin(), g.YCOORD.end(), 0.0f);

  // One extra column because n steps need n + 1 nodes, another to reach past the rightmost corner:
  // width 10 with DLEX 3 gives 3 + 2 = 5 columns, the last at offset 12.
  NCOUL = int_sat((XC[IXMAX - 1] - XC[0]) / DLEX) + 2;
  // Whole steps above and below corner 1, or -1 where corner 1 is itself the extreme. With 7
  // above, 5 below and DLEX 2, A = 3, B = 2 and NLINE = 8; for a rising side 1 the lines run from
  // +8 to -6 relative to corner 1.
  const int A = IYMAX == 1 ? -1 : int_sat((YC[IYMAX - 1] - YC[0]) / DLEX);
  const int B = IYMIN == 1 ? -1 : int_sat((YC[0] - YC[IYMIN - 1]) / DLEX);
  NLINE = A + B + 3;
  const bool rises = RCOEFF[0] > 0.0f;
  Walker w{RCOEFF, BCUTY, XC};
  w.x1 = XC[0];
  w.y1 = rises ? YC[0] + static_cast<float>(A + 1) * DLEX : YC[0];
  w.dlex = DLEX;
  w.nline = NLINE;
  for (int i = 1; i <= cap.columns; ++i) g.x(i) = w.X(i);
  for (int j = 1; j <= cap.lines; ++j) g.y(j) = w.Y(j);
  const int start = rises ? A + 2 : 1;

  // Upper walk: the lowest nodes on or above sides 1 to ISTOP.
  int i = 1, j = start, s = 1, changes = 0;
  bool ok = w.mark(j, i, s);
  while (ok) {
    if (RCOEFF[s - 1] < 0.0f) {
      while (ok && j < NLINE && w.v(j + 1, i, s) >= 0.0f) ok = w.mark(++j, i, s);
    }
    if (!ok || i == NCOUL) break;
    // A rising side is climbed before the step right; otherwise the node marked in the next column
    // would lie below it.
    if (RCOEFF[s - 1] >= 0.0f) {
      while (ok && j > 1 && w.v(j, i + 1, s) < 0.0f) ok = w.mark(--j, i, s);
    }
    if (!ok) break;
    ok = w.mark(j, ++i, s);
    bool done = false;
    // Side s ends at corner s + 1. This is a loop because one step of DLEX can pass several
    // corners.
    while (ok && !done && w.X(i) > XC[s % 5]) {
      ++s;
      if (++changes > 4) {
        w.err = -4;
        w.errColumn = i, w.errLine = j, w.errSide = s;
        ok = false;
      }
      done = s > ISTOP;
    }
    if (done) break;
  }
  const int upperColumn = i, upperLine = j;

  // Lower walk: the highest nodes on or below sides 5 down to ISTOP + 1.
  if (ok) {
    i = 1, j = start, s = 5, changes = 0;
    while (ok) {
      if (RCOEFF[s - 1] > 0.0f) {
        while (ok && j > 1 && w.v(j - 1, i, s) <= 0.0f) ok = w.mark(--j, i, s);
      }
      if (!ok || i == NCOUL) break;
      if (RCOEFF[s - 1] <= 0.0f) {
        while (ok && j < NLINE && w.v(j, i + 1, s) > 0.0f) ok = w.mark(++j, i, s);
      }
      if (!ok) break;
      ok = w.mark(j, ++i, s);
      bool done = false;
      // Seen from the left, side s ends at corner s, not s + 1, because the lower sides are
      // numbered from right to left.
      while (ok && !done && w.X(i) > XC[s - 1]) {
        --s;
        if (++changes > 4) {
          w.err = -4;
          w.errColumn = i, w.errLine = j, w.errSide = s;
          ok = false;
        }
        done = s <= ISTOP;
      }
      if (done) break;
    }
  }
  // The two walks meet in their last column: close the ring there.
  if (ok && i == upperColumn) {
    // Without these marks a line between the two ends could lack its right-hand mark, and CELTAB
    // would stop its points short.
    for (int k = std::min(j, upperLine); k <= std::max(j, upperLine) && ok; ++k) ok = w.mark(k, i, s);
  }
  if (!ok) {
    IERR = w.err;
    report_walk_error(w);
  }
}

// RCOEFF is both read and written: the incoming slopes place corner 1, then PENTA replaces them
// with those of this level's outline.
void PENLOW(float Z, const float* XC, const float* YC, float PCTREF, float PCTSCL, float DEPTH, float DLEX, int NLINE,
            int NCOUL, float* RCOEFF, int& NLINEN, int& NCOULN, int& IERR) {
  ensure_grid_arrays();
  SimulationGridArrays& g = gSimulationGridArrays;
  const GridCapacity& cap = gGridCapacity;
  const int lev = sea_trace_level();
  const int nline = std::clamp(NLINE, 1, cap.lines), ncoul = std::clamp(NCOUL, 1, cap.columns);

  // The level's pentagon: scaled towards the reference depth.
  const float zref = -PCTREF / 100.0f * DEPTH;
  const float scale = PCTSCL / 100.0f;
  const float z = std::max(Z, zref);
  float xc[5], yc[5];
  for (int c = 0; c < 5; ++c) {
    // The fraction is 0 at Z = 0 and 1 at the reference depth and below. With DEPTH 100, PCTREF
    // 50, PCTSCL 60 and Z = -25, f is 0.5 and the corners shrink to 0.8 of their coordinates.
    const float f = zref != 0.0f ? z / zref : 0.0f;
    xc[c] = XC[c] + (scale * XC[c] - XC[c]) * f;
    yc[c] = YC[c] + (scale * YC[c] - YC[c]) * f;
  }
  if (lev > 1) {
    trace_values("PENLOW XCUT  :", xc, 5);
    trace_values("PENLOW YCUT  :", yc, 5);
  }

  // Corner 1 onto a node of the grid above.
  int column = 1;
  for (int i = 1; i <= ncoul; ++i)
    if (g.x(i) <= xc[0]) column = i;
  // Captures xc and yc by reference, so it must not be called once corner 1 has been moved.
  auto side = [&](int s, int i) { return yc[0] + RCOEFF[s - 1] * (g.x(i) - xc[0]); };
  const float y5 = side(5, column);
  int first = nline;
  for (int j = 1; j <= nline; ++j) {
    if (g.y(j) <= y5 + 0.0001f) {
      first = j;
      break;
    }
  }
  int line = first, last = first;
  float ySide1 = side(1, column);
  // Below the surface the line should lie between side 5 above and side 1 below. The column moves
  // left until line `first` is above side 1, then the line nearest the scaled corner is taken; a
  // tie keeps the upper one.
  if (Z <= -0.0001f) {
    while (!(g.y(first) > side(1, column)) && column > 1) --column;
    ySide1 = side(1, column);
    for (int j = first; j <= nline && g.y(j) >= ySide1; ++j) last = j;
    float best = std::fabs(g.y(first) - yc[0]);
    for (int j = first + 1; j <= last; ++j) {
      const float d = std::fabs(g.y(j) - yc[0]);
      if (d < best) {
        best = d;
        line = j;
      }
    }
  }
  // Starting on a node of the grid above, with the same DLEX, makes the nodes of both levels
  // coincide in plan. CELNUM relies on this: it pairs cell corners with points above only within
  // 0.01.
  xc[0] = g.x(column);
  yc[0] = g.y(line);
  if (lev > 1) {
    ListingWrite(3, "(' PENLOW JNDEX =',I5,' INDEX1=',I5,' INDEX2=',I5,/,' PENLOW INDEXL =',I5,/,"
                    "' PENLOW Y1    =',G11.4,' Y5    =',G11.4)",
                 column, first, last, line, ySide1, y5);
  }

  float bcuty[5];
  int iymax = 0, iymin = 0, ixmax = 0, istop = 0, iuplow[5];
  int status = 0;
  PENTA(xc, yc, RCOEFF, bcuty, iymax, iymin, ixmax, iuplow, istop, status);
  if (status >= 0) CNTOUR(RCOEFF, bcuty, iymax, iymin, ixmax, DLEX, xc, yc, istop, NLINEN, NCOULN, status);
  if (status < 0) {
    IERR = status;
    return;
  }
  if (lev > 1) {
    trace_marks("PENLOW INDARR:", NLINEN, NCOULN);
    trace_values("PENLOW XCOORD:", g.XCOORD.data(), std::min(NCOULN, cap.columns));
    trace_values("PENLOW YCOORD:", g.YCOORD.data(), std::min(NLINEN, cap.lines));
  }
}

void CELTAB(const float* ZPOINT, int L, int NLINE, int NCOUL, int NFIRST, int& NPOINT) {
  ensure_grid_arrays();
  SimulationGridArrays& g = gSimulationGridArrays;
  SimulationPointTables& p = gSimulationPointTables;
  const GridCapacity& cap = gGridCapacity;
  NPOINT = 0;
  if (L < 1 || L > cap.levels) return;
  for (int j = 1; j <= cap.lines; ++j)
    for (int i = 1; i <= cap.columns; ++i) p.poref(L, j, i) = 0;
  const int nline = std::clamp(NLINE, 0, cap.lines), ncoul = std::clamp(NCOUL, 0, cap.columns);
  const int room = static_cast<int>(p.POINTX.size());
  for (int j = 1; j <= nline; ++j) {
    int first = 0, last = 0;
    for (int i = 1; i <= ncoul; ++i) {
      if (g.ind(j, i) == 1) {
        if (first == 0) first = i;
        last = i;
      }
    }
    // Fills the gap between the outer marks: marks in columns 3 and 6 with NFIRST = 10 give points
    // 11 to 14 if no line before had any. A line without marks has first = 0 and is skipped.
    for (int i = first; first > 0 && i <= last; ++i) {
      const int n = NFIRST + NPOINT + 1;
      // The tables are shared by all levels; once they are full, numbering stops and NPOINT holds
      // the points stored so far.
      if (n > room) return;
      ++NPOINT;
      p.poref(L, j, i) = n;
      p.POINTX[static_cast<std::size_t>(n - 1)] = g.x(i);
      p.POINTY[static_cast<std::size_t>(n - 1)] = g.y(j);
      p.POINTZ[static_cast<std::size_t>(n - 1)] = ZPOINT[L - 1];
    }
  }
}
