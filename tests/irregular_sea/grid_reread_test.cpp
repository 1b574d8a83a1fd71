// GRDLEV keeps the cells it found for the points it was asked about; a
// stored grid read again (another simulation on the kinematics file) takes
// its answers from the new grid, not from the one read before.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "input/load_tables.h"
#include "irregular_sea/grid_readback.h"
#include "irregular_sea/grid_simulation.h"
#include "irregular_sea/sea_services.h"
#include "sea_fixture.h"

namespace {

class GridReread : public seatest::SeaTest {
 protected:
  void SetUp() override {
    SeaTest::SetUp();
    reset_load_tables();
    ASSERT_TRUE(seatest::open_grid_storage(true));
    // Pierson-Moskowitz, one direction, seed 4711, cut-off 2 s, Hs 4, Tz 8,
    // 2**5 time points; a pentagon of radius 100 in 30 m of water.
    const float fields[][2] = {{2, 1}, {3, 1}, {4, 1}, {7, 4711}, {8, 2}, {9, 4}, {10, 8}, {15, 5}, {16, 1}};
    for (const auto& f : fields) gWAVGEN.field(static_cast<int>(f[0])) = f[1];
    seatest::pentagon(100, &gXYCORN.XY[0], &gXYCORN.XY[1], 2);
    DEPTH = 30.0f;
  }
  void TearDown() override {
    readback_shortcuts(true);
    reset_storage_state();
    gStoredGridDescription = StoredGridDescription{};
    gSimulationGridBlock = SimulationGridBlock{};
    DEPTH = 0.0f;
    SeaTest::TearDown();
  }
  // Generates the grid of the given spacing on the kinematics file and reads
  // its description as the load set-up does.
  static void generateAndRead(float spacing) {
    gXYCORN.gridValue2 = spacing;
    int status = 0;
    SEAS83(status);
    ASSERT_EQ(status, 0);
    read_stored_grid(kKinematicsFile, status);
    ASSERT_EQ(status, 0);
  }
};

// What GRDLEV leaves in the cell block, as bits.
struct Cell {
  int status = 0;
  SimulationGridBlock g;
  bool operator==(const Cell& o) const {
    return status == o.status && g.cell == o.g.cell && g.level == o.g.level && g.levelAbove == o.g.levelAbove &&
           std::memcmp(g.corner, o.g.corner, sizeof g.corner) == 0 && std::memcmp(g.X, o.g.X, sizeof g.X) == 0 &&
           std::memcmp(g.Y, o.g.Y, sizeof g.Y) == 0 &&
           std::bit_cast<std::uint32_t>(g.ZLO) == std::bit_cast<std::uint32_t>(o.g.ZLO) &&
           std::bit_cast<std::uint32_t>(g.ZHI) == std::bit_cast<std::uint32_t>(o.g.ZHI);
  }
};

Cell cellOf(float x, float y, float z) {
  gSimulationGridBlock = SimulationGridBlock{};
  Cell c;
  GRDLEV(x, y, z, c.status);
  c.g = gSimulationGridBlock;
  return c;
}

// Points of the grid frame are asked about in a grid of spacing 20, then in
// one of spacing 25 generated and read in its place: each answer is the one
// the new grid gives with nothing kept, and some answers differ from those
// of the first grid.
TEST_F(GridReread, AnswersComeFromTheGridReadLast) {
  const float points[][3] = {{1.0f, 1.0f, -5.0f}, {-33.0f, 12.0f, -12.0f}, {41.0f, -27.0f, -2.5f}, {7.0f, 55.0f, -20.0f}};
  generateAndRead(20.0f);
  std::vector<Cell> first;
  for (const auto& p : points) {
    first.push_back(cellOf(p[0], p[1], p[2]));
    ASSERT_EQ(first.back().status, 0);
  }
  generateAndRead(25.0f);
  std::vector<Cell> kept;
  for (const auto& p : points) kept.push_back(cellOf(p[0], p[1], p[2]));
  readback_shortcuts(false);
  int changed = 0;
  for (size_t k = 0; k < std::size(points); ++k) {
    const Cell plain = cellOf(points[k][0], points[k][1], points[k][2]);
    EXPECT_TRUE(kept[k] == plain) << k;
    changed += !(plain == first[k]);
  }
  EXPECT_GT(changed, 0);
}

}  // namespace
