// Geometry of the simulation grid: the worked pentagon of radius 100, the
// limits of 15 lines and columns, refused pentagons and the alignment of the
// deeper levels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "irregular_sea/grid_geometry.h"
#include "sea_fixture.h"

namespace {

using seatest::count_lines;
using seatest::find_line;

using seatest::pentagon;

// Builds the grid of a pentagon of radius 100 step by step and compares its marks, point numbers,
// coordinates and messages with worked values. PENTA turns the corners into side slopes and
// intercepts, CNTOUR fills gSimulationGridArrays from them, and CELTAB numbers the marked nodes
// into gSimulationPointTables. PENLOW puts the next level down into the same grid arrays, so
// CELTAB has to run for one level before PENLOW starts the next.
class GridGeometry : public seatest::SeaTest {
 protected:
  void SetUp() override {
    SeaTest::SetUp();
    // The capacities come back first, because other tests of the program raise them and the limit
    // tests here rely on 15 lines and columns. Both they and the tables are global and outlive a
    // test.
    reset_block(gGridCapacity);
    clear_grid_tables();
    pentagon(100.0f, xc, yc);
  }
  // First and last marked column of every line.
  std::vector<std::pair<int, int>> rows(int nline, int ncoul) {
    std::vector<std::pair<int, int>> r;
    for (int j = 1; j <= nline; ++j) {
      // Columns count from 1, so a line without a marked node yields (0, 0). A gap between first
      // and last does not show here; the point count after CELTAB covers that.
      int first = 0, last = 0;
      for (int i = 1; i <= ncoul; ++i)
        if (gSimulationGridArrays.ind(j, i) == 1) {
          if (!first) first = i;
          last = i;
        }
      r.emplace_back(first, last);
    }
    return r;
  }
  float xc[5], yc[5], rc[5], bc[5];
  int iymax = 0, iymin = 0, ixmax = 0, istop = 0, iuplow[5] = {}, ierr = 0;
};

TEST_F(GridGeometry, WorkedPentagonOfSpacing20) {
  PENTA(xc, yc, rc, bc, iymax, iymin, ixmax, iuplow, istop, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(iymax, 3);
  EXPECT_EQ(iymin, 5);
  EXPECT_EQ(ixmax, 4);
  EXPECT_EQ(istop, 3);
  const int uplow[5] = {1, 1, 1, 2, 2};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(iuplow[i], uplow[i]);
  for (int i = 0; i < 5; ++i) {
    // The index wraps, so side 5 runs from corner 5 back to corner 1.
    const int n = (i + 1) % 5;
    EXPECT_NEAR(rc[i] * xc[n] + bc[i], yc[n], 1e-4);  // each side passes both its corners
    EXPECT_NEAR(rc[i] * xc[i] + bc[i], yc[i], 1e-4);
  }
  int nline = 0, ncoul = 0;
  CNTOUR(rc, bc, iymax, iymin, ixmax, 20.0f, xc, yc, istop, nline, ncoul, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(ncoul, 11);
  EXPECT_EQ(nline, 11);
  EXPECT_NEAR(gSimulationGridArrays.x(1), -93.97, 0.005);
  EXPECT_NEAR(gSimulationGridArrays.x(11), 106.03, 0.005);
  EXPECT_NEAR(gSimulationGridArrays.y(1), 85.80, 0.005);
  EXPECT_NEAR(gSimulationGridArrays.y(11), -114.20, 0.005);
  const std::vector<std::pair<int, int>> expected = {{2, 9}, {2, 10}, {1, 10}, {1, 10}, {1, 11}, {1, 11},
                                                     {1, 11}, {1, 11}, {2, 9}, {3, 8}, {5, 7}};
  EXPECT_EQ(rows(nline, ncoul), expected);

  const float zpoint[2] = {0.0f, -10.0f};
  int npoint = 0;
  // Offset 0 starts the numbering at 1. The spans above hold 8 + 9 + 10 + 10 + 4 x 11 + 8 + 6 + 3
  // = 98 nodes, so a count of 98 also shows that they have no gaps.
  CELTAB(zpoint, 1, nline, ncoul, 0, npoint);
  EXPECT_EQ(npoint, 98);
  // Numbered line by line from the top, left to right.
  const SimulationPointTables& p = gSimulationPointTables;
  EXPECT_EQ(const_cast<SimulationPointTables&>(p).poref(1, 1, 2), 1);
  EXPECT_EQ(const_cast<SimulationPointTables&>(p).poref(1, 1, 9), 8);
  EXPECT_EQ(const_cast<SimulationPointTables&>(p).poref(1, 2, 2), 9);
  EXPECT_EQ(const_cast<SimulationPointTables&>(p).poref(1, 11, 7), 98);
  EXPECT_EQ(const_cast<SimulationPointTables&>(p).poref(1, 11, 4), 0);
  EXPECT_NEAR(p.POINTX[97], 26.03, 0.005);
  EXPECT_NEAR(p.POINTY[97], -114.20, 0.005);
  EXPECT_EQ(p.POINTZ[97], 0.0f);
  EXPECT_TRUE(listing().empty());
}

TEST_F(GridGeometry, LimitsOfFifteenLinesAndColumns) {
  PENTA(xc, yc, rc, bc, iymax, iymin, ixmax, iuplow, istop, ierr);
  int nline = 0, ncoul = 0;
  // At this spacing both counts land exactly on the limit, which is still accepted without a
  // message.
  CNTOUR(rc, bc, iymax, iymin, ixmax, 14.0f, xc, yc, istop, nline, ncoul, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nline, 15);
  EXPECT_EQ(ncoul, 15);
  EXPECT_TRUE(listing().empty());
}

TEST_F(GridGeometry, SixteenthColumnStopsTheWalk) {
  PENTA(xc, yc, rc, bc, iymax, iymin, ixmax, iuplow, istop, ierr);
  int nline = 0, ncoul = 0;
  CNTOUR(rc, bc, iymax, iymin, ixmax, 13.5f, xc, yc, istop, nline, ncoul, ierr);
  EXPECT_EQ(ierr, -3);
  // The count that broke the limit is handed back as it is, not clipped to 15.
  EXPECT_EQ(ncoul, 16);
  const auto l = listing();
  const int e = find_line(l, " *** ERROR RETURN FROM CNTOUR");
  ASSERT_GE(e, 0);
  // The message is checked at fixed offsets from its heading, so a line added or dropped inside it
  // fails the test.
  EXPECT_EQ(l[e + 1], "     ERROR FLAG =    -3");
  EXPECT_EQ(l[e + 3], " SUBSCRIPT OUT OF RANGE:");
  EXPECT_EQ(l[e + 4].substr(0, 7), " JNDEX=");
  EXPECT_EQ(l[e + 4].substr(7, 5), "   16");
  // The number after INDEXL= is left open; only the text up to it has to match.
  EXPECT_NE(l[e + 4].find(" MNL  =   15 INDEXL="), std::string::npos);
  EXPECT_EQ(l[e + 5], " NUMBER OF COLUMNS OR LINES IN SIMULATION GRID TOO LARGE. ");
  EXPECT_EQ(l[e + 8], " IF THIS IS UNSATISFACTORY PLEASE CONTACT MAINTENACE DEPARTMENT.");
}

TEST_F(GridGeometry, ParallelSidesAreRefused) {
  struct Case { const char* name; int corner; float dx, dy; };
  // Move corner 2 so that side 1 becomes vertical, or corner 3 so that side 2 is flat.
  const Case cases[] = {{"vertical", 1, 0, 0}, {"flat", 2, 0, 0}, {"corners on each other", 3, 0, 0}};
  int refusals = 0;
  for (const Case& c : cases) {
    float x[5], y[5];
    // The corners are made afresh because the previous case moved one of them.
    pentagon(100.0f, x, y);
    if (c.corner == 1) x[1] = x[0];
    if (c.corner == 2) y[2] = y[1];
    // With corner 4 placed on corner 3, side 3 has no length and therefore no slope.
    if (c.corner == 3) x[3] = x[2], y[3] = y[2];
    int status = 0;
    PENTA(x, y, rc, bc, iymax, iymin, ixmax, iuplow, istop, status);
    EXPECT_EQ(status, -1) << c.name;
    // The listing is read once after the loop, so it must hold one message block for each refusal
    // counted here.
    refusals += status == -1;
  }
  const auto l = listing();
  EXPECT_EQ(count_lines(l, " INPUT-ERROR IN SUBROUTINE \"PENTA\""), refusals);
  EXPECT_EQ(count_lines(l, " AT LEAST TWO OF THE PENTAGON SIDES ARE ALMOST PARALELL"), refusals);
  EXPECT_EQ(count_lines(l, " NOTE THAT NONE OF THE SIDES ARE ALLOWED TO HAVE SLOPES .GT. 10**6 OR .LT.10**-6"),
            refusals);
}

TEST_F(GridGeometry, DeeperLevelsLieOnTheNodesAbove) {
  for (float spacing : {20.0f, 14.0f, 17.3f}) {
    clear_grid_tables();
    PENTA(xc, yc, rc, bc, iymax, iymin, ixmax, iuplow, istop, ierr);
    int nline = 0, ncoul = 0;
    CNTOUR(rc, bc, iymax, iymin, ixmax, spacing, xc, yc, istop, nline, ncoul, ierr);
    ASSERT_EQ(ierr, 0);
    const float zpoint[4] = {0.0f, -10.0f, -20.0f, -35.0f};
    int n1 = 0;
    CELTAB(zpoint, 1, nline, ncoul, 0, n1);
    // Number of points already in the tables, passed to CELTAB as its offset. At spacing 20, level
    // 1 fills entries 0 to 97 and level 2 follows in 98 to 195.
    int total = n1;
    for (int L = 2; L <= 4; ++L) {
      int nl = 0, nc = 0;
      PENLOW(zpoint[L - 2], xc, yc, 110.0f, 100.0f, 60.0f, spacing, nline, ncoul, rc, nl, nc, ierr);
      ASSERT_EQ(ierr, 0) << spacing << " " << L;
      // With the spacing unchanged, a deeper grid keeps the line and column counts of the one
      // above.
      EXPECT_EQ(nl, nline);
      EXPECT_EQ(nc, ncoul);
      int n = 0;
      CELTAB(zpoint, L, nl, nc, total, n);
      EXPECT_EQ(n, n1) << spacing << " " << L;
      // Every point has a point of level 1 at the same x, y within 0.01.
      const SimulationPointTables& p = gSimulationPointTables;
      for (int q = total; q < total + n; ++q) {
        bool found = false;
        for (int r = 0; r < n1 && !found; ++r)
          found = std::fabs(p.POINTX[q] - p.POINTX[r]) < 0.01f && std::fabs(p.POINTY[q] - p.POINTY[r]) < 0.01f;
        EXPECT_TRUE(found) << spacing << " " << L << " " << q;
        EXPECT_EQ(p.POINTZ[q], zpoint[L - 1]);
      }
      total += n;
      // The level just built becomes the grid above for the next PENLOW call.
      nline = nl, ncoul = nc;
    }
  }
}

TEST_F(GridGeometry, CoarserDeeperLevelStartsFromANodeAbove) {
  PENTA(xc, yc, rc, bc, iymax, iymin, ixmax, iuplow, istop, ierr);
  int nline = 0, ncoul = 0;
  CNTOUR(rc, bc, iymax, iymin, ixmax, 20.0f, xc, yc, istop, nline, ncoul, ierr);
  // PENLOW overwrites these coordinates with the deeper grid's, so the columns above are copied
  // beforehand.
  std::vector<float> above(gSimulationGridArrays.XCOORD.begin(), gSimulationGridArrays.XCOORD.end());
  gPrintControlBlock.traceLevel = 2;
  int nl = 0, nc = 0;
  PENLOW(-10.0f, xc, yc, 110.0f, 100.0f, 60.0f, 40.0f, nline, ncoul, rc, nl, nc, ierr);
  ASSERT_EQ(ierr, 0);
  // The deeper grid begins at a node of the grid above.
  bool onNode = false;
  for (float x : above) onNode = onNode || std::fabs(x - gSimulationGridArrays.x(1)) < 0.01f;
  EXPECT_TRUE(onNode);
  EXPECT_LT(nl, nline);
  const auto l = listing();
  EXPECT_EQ(count_lines(l, "PENLOW XCUT  :"), 1);
  EXPECT_EQ(count_lines(l, " PENLOW JNDEX ="), 1);
  // INDARR is traced with one text line per line of the deeper grid, while the other traces appear
  // once per call.
  EXPECT_EQ(count_lines(l, "PENLOW INDARR:"), nl);
  EXPECT_EQ(count_lines(l, "PENLOW YCOORD:"), 1);
}

}  // namespace
