// The grid simulation driver (generation, save, restore, simulation length
// and main wave) and the read-back of the stored kinematics at structure
// points.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/grid_readback.h"
#include "irregular_sea/grid_simulation.h"
#include "irregular_sea/sea_services.h"
#include "waves/member_state.h"
#include "platform/record_io.h"
#include "sea_fixture.h"
#include "storage/storage_services.h"
#include "support/test_support.h"

namespace {

using seatest::find_line;
using seatest::kPi;

constexpr int F5 = kKinematicsFile;

std::vector<int> words(int file, int address, int n) {
  std::vector<int> v(static_cast<size_t>(n));
  int ip = address;
  MARI02(file, ip, n, v.data());
  return v;
}

class GridDriver : public seatest::SeaTest {
 protected:
  void SetUp() override {
    SeaTest::SetUp();
    reset_load_tables();
    ASSERT_TRUE(seatest::open_grid_storage(true));
    // Pierson-Moskowitz, one direction, seed 4711, cut-off 2 s, Hs 4, Tz 8,
    // 2**5 time points, print level 1; the pentagon of radius 100 with a
    // spacing of 20 in 30 m of water.
    const float fields[][2] = {{2, 1}, {3, 1}, {4, 1}, {7, 4711}, {8, 2}, {9, 4}, {10, 8}, {15, 5}, {16, 1}};
    for (const auto& f : fields) gWAVGEN.field(static_cast<int>(f[0])) = f[1];
    seatest::pentagon(100, &gXYCORN.XY[0], &gXYCORN.XY[1], 2);
    gXYCORN.gridValue2 = 20.0f;
    DEPTH = 30.0f;
  }
  void TearDown() override {
    reset_storage_state();
    DEPTH = 0.0f;
    SeaTest::TearDown();
  }
  // Generates through the driver and brings the description into memory
  // as the load set-up does (heading 0).
  void generateAndLoad() {
    int status = 0;
    SEAS83(status);
    ASSERT_EQ(status, 0);
    read_stored_grid(F5, status);
    ASSERT_EQ(status, 0);
    GridTransformBlock& t = gGridTransformBlock;
    t.IFIL = F5;
    t.MPOINT = gStoredGridDescription.MPOINT;
    t.SWL = DEPTH;
  }
  // The 56-word record of cell c at step s of the final format.
  std::vector<float> record(int c, int s) {
    const StoredGridDescription& d = gStoredGridDescription;
    std::vector<float> v(56);
    int ip = d.header.H[22] + (c - 1) * 56 * (d.MPOINT + 1) + 56 * s;
    MARD02(F5, ip, 56, v.data());
    return v;
  }
};

TEST_F(GridDriver, GeneratesSavesAndRestoresWordForWord) {
  gRunControlBlock.ISFSAV = 1;
  int status = 0;
  SEAS83(status);
  ASSERT_EQ(status, 0);
  // SIMTIM and the time step 0: 2**5 steps of TCUT/2.
  EXPECT_EQ(gSEASTS.at(5), 32.0f);
  EXPECT_EQ(gSEASTS.at(7), 1.0f);
  EXPECT_EQ(gSEASTS.at(6), 32.0f);
  EXPECT_EQ(NSTAT, 32);
  // The main wave: L = g/(2 pi) T^2 tanh(k d) with T = Tz, and 2 Hs.
  const double k = seatest::exact_wave_number(2 * kPi / 8.0, 9.81, 30.0);
  EXPECT_NEAR(gWaveTable.WACO(1, 1), 9.81 / (2 * kPi) * 64.0 * std::tanh(k * 30.0), 1e-3);
  EXPECT_EQ(gWaveTable.CRSTMX, 8.0f);

  SimulationHeader h;
  read_simulation_header(F5, h);
  const int last = h(23) + 56 * 33 * h(26) - 1;
  const std::vector<int> fixed = words(F5, 100, 71);
  const std::vector<int> area = words(F5, h(4), last - h(4) + 1);

  // Wipe the file and restore it from the save file, with other WAVGEN
  // values in force that the saved ones replace (words 1 and 2 stay).
  std::vector<int> zeros(static_cast<size_t>(last), 0);
  int ip = 100;
  MAWI02(F5, ip, last - 99, zeros.data() + 99);
  gWAVGEN.field(7) = 99.0f;
  gWAVGEN.field(9) = 1.0f;
  gWAVGEN.field(15) = 7.0f;
  gRunControlBlock.ISFSAV = 2;
  SEAS83(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(words(F5, 100, 71), fixed);
  EXPECT_EQ(words(F5, h(4), last - h(4) + 1), area);
  EXPECT_EQ(gWAVGEN.field(7), 4711.0f);
  EXPECT_EQ(gWAVGEN.field(9), 4.0f);
  EXPECT_EQ(gWAVGEN.field(15), 5.0f);
  EXPECT_EQ(gWAVGEN.field(2), 1.0f);

  const auto l = listing();
  const int g = find_line(l, " T I M E S I M U L A T I O N   O F   W A V E   K I N E M A T I C S :");
  ASSERT_GE(g, 0);
  EXPECT_EQ(l[g + 3], " GENERATION, SAVING OR RESTORING:");
  const int save = find_line(l, "    SAVING INFORMATION:");
  const int gen = find_line(l, "    PROPERTIES OF THE GENERATED SEASTATE:");
  ASSERT_GT(save, g);
  ASSERT_GT(gen, save);
  const int words_line = find_line(l, "       NUMBER OF WORDS ALLOCATED ON MDFILE:     ");
  ASSERT_GT(words_line, gen);
  EXPECT_EQ(l[words_line], "       NUMBER OF WORDS ALLOCATED ON MDFILE:     " + std::to_string(13725 * 32 + 32 * 16 + 23038));
  EXPECT_EQ(l[words_line + 1], "     NUMBER OF WORDS WRITTEN ON MDFILE  :     " + std::to_string(last));
  const int rest = find_line(l, "    RESTORING INFORMATION:");
  const int props = find_line(l, "    PROPERTIES OF THE RESTORED SEASTATE:");
  ASSERT_GT(rest, words_line);
  ASSERT_GT(props, rest);
  EXPECT_GT(find_line(l, "       RANDOM NUMBERS STARTING VALUE      :       4711"), props);
}

TEST_F(GridDriver, SimulationLengthAndARestoreThatCannotBeUsed) {
  // Exactly 2**M TCUT/2 is accepted; with a time step of 0.3 s, 106 steps.
  gSEASTS.at(5) = 32.0f;
  gSEASTS.at(7) = 0.3f;
  int status = 0;
  SEAS83(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gSEASTS.at(6), 106.0f);
  // Any longer: -2 with both lengths.
  gSEASTS.at(5) = 32.5f;
  SEAS83(status);
  EXPECT_EQ(status, -2);

  // A saved simulation of more than 10 levels is refused before its WAVGEN
  // words are taken.
  status = 0;
  gRunControlBlock.ISFSAV = 1;
  gSEASTS.at(5) = 0.0f;
  SEAS83(status);
  ASSERT_EQ(status, 0);
  int eleven = 11, ip = kHeaderWord;
  MAWI02(F5, ip, 1, &eleven);
  // The save holds the good header; spoil the saved copy by saving again.
  const int mark[2] = {0, 1};
  const int mask[6] = {12, 0, 0, F5, 100, 71};
  SAVE04(3, mark, 6, mask);
  gWAVGEN.field(7) = 99.0f;
  gRunControlBlock.ISFSAV = 2;
  SEAS83(status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(gWAVGEN.field(7), 99.0f);

  const auto l = listing();
  const int e = find_line(l, "     LOAD SIMULATION LENGTH TOO LONG,");
  ASSERT_GT(e, 0);
  EXPECT_EQ(l[e - 1], "     ERROR FLAG =    -2");
  EXPECT_EQ(l[e + 1], "     SIMTIM= 32.50     SIMLEN= 32.00    ");
  EXPECT_GT(find_line(l, " *** THE STORED GRID SIMULATION CANNOT BE USED: LEV=          11"), e);
}

TEST_F(GridDriver, SavingRunStopsAfterTheProperties) {
  gRunControlBlock.ISFSAV = 3;
  const std::string out = dir_.file("listing.txt");
  EXPECT_EXIT(
      {
        rio::OpenSpec openSpec;
        openSpec.file = out;
        openSpec.status = "REPLACE";
        rio::open(seatest::kListingUnit, openSpec);
        int status = 0;
        SEAS83(status);
        std::_Exit(9);
      },
      ::testing::ExitedWithCode(0), "");
  const auto l = haldutest::lines(haldutest::readFile(out));
  const int p = find_line(l, "    PROPERTIES OF THE GENERATED SEASTATE:");
  ASSERT_GT(p, find_line(l, "    SAVING INFORMATION:"));
  const int e = find_line(l, "    EXECUTION IS STOPPED AFTER SAVING OF WAVE KINEMATICS FILE.");
  ASSERT_GT(e, p);
  EXPECT_EQ(l[e + 4], " P R O G R A M   N O R M A L   E N D");
}

TEST_F(GridDriver, SurfaceAtANodeIsItsStoredElevation) {
  generateAndLoad();
  const StoredGridDescription& d = gStoredGridDescription;
  const GridTransformBlock& t = gGridTransformBlock;
  // Corner 5 of cell 1: a level-1 node.
  const int p = d.cells[4];
  const float node[3] = {d.POINTX[static_cast<size_t>(p - 1)], d.POINTY[static_cast<size_t>(p - 1)], 10.0f};
  for (int s = 0; s <= 32; ++s) {
    gCurrentMemberState.TIME = static_cast<float>(s) * t.DT;
    float eta = 0.0f;
    int status = 0;
    SURFEL(node, eta, status);
    ASSERT_EQ(status, 0);
    const SimulationGridBlock& g = gSimulationGridBlock;
    int k = 4;
    while (k < 8 && g.corner[k] != p) ++k;
    ASSERT_LT(k, 8);
    EXPECT_NEAR(eta, DEPTH + record(g.cell, s)[static_cast<size_t>(7 * k)], 1e-5) << "step " << s;
  }
}

TEST_F(GridDriver, BufferFollowsTheTime) {
  generateAndLoad();
  const StoredGridDescription& d = gStoredGridDescription;
  GridTransformBlock& t = gGridTransformBlock;
  const int p = d.cells[4];
  float x = d.POINTX[static_cast<size_t>(p - 1)] + 1.0f, y = d.POINTY[static_cast<size_t>(p - 1)] + 1.0f,
        z = DEPTH - 5.0f;
  int moved = 0, status = 0;
  GRDPNT(x, y, z, moved);
  EXPECT_EQ(moved, -1);  // the first call of the run always searches
  GRDLEV(x, y, z, status);
  ASSERT_EQ(status, 0);
  const int c = gSimulationGridBlock.cell;
  float time = 3.5f;
  SWITCH(time, moved, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(t.N, 4);
  EXPECT_EQ(std::vector<float>(t.slot[0], t.slot[0] + 56), record(c, 3));
  EXPECT_EQ(std::vector<float>(t.slot[1], t.slot[1] + 56), record(c, 4));
  // Exactly at t_hi: nothing moves; one step past: one record more; two
  // steps ahead: both records again.
  time = 4.0f;
  SWITCH(time, 0, status);
  EXPECT_EQ(t.N, 4);
  time = 4.25f;
  SWITCH(time, 0, status);
  EXPECT_EQ(t.N, 5);
  EXPECT_EQ(std::vector<float>(t.slot[0], t.slot[0] + 56), record(c, 4));
  EXPECT_EQ(std::vector<float>(t.slot[1], t.slot[1] + 56), record(c, 5));
  time = 7.5f;
  SWITCH(time, 0, status);
  EXPECT_EQ(t.N, 8);
  EXPECT_EQ(std::vector<float>(t.slot[0], t.slot[0] + 56), record(c, 7));
  ASSERT_EQ(status, 0);
  // A point on the face of its cell stays in it.
  x = gSimulationGridBlock.X[1];
  y = gSimulationGridBlock.Y[2];
  z = DEPTH + gSimulationGridBlock.ZLO;
  GRDPNT(x, y, z, moved);
  EXPECT_EQ(moved, 0);
  // Past the end of the simulation: the buffer would leave the cell.
  time = 32.5f;
  SWITCH(time, 0, status);
  EXPECT_EQ(status, -1);
  const auto l = listing();
  EXPECT_GT(find_line(l, " *** ERROR RETURN FROM SWITCH"), 0);
}

// The read-back's shortcuts (kept cell answers, records read a block of
// steps at a time past the buffer pool, the step of the last reload)
// against the full work, bit for bit: the surface and everything the cell
// block and the buffer hold after every call, for a member of points in
// several cells of a 128-step simulation swept forward in half steps over
// the block boundaries, jumped back and forward again, while records of
// every cell are rewritten underneath (left changed in the pool, flushed to
// the disk, put back), so that kept words would show if they went stale.
TEST_F(GridDriver, ShortcutsMatchTheFullReadBack) {
  gWAVGEN.field(15) = 9;  // 2**9 time points: kept blocks of 64 steps end at 255 and 511
  generateAndLoad();
  const StoredGridDescription& d = gStoredGridDescription;
  ASSERT_EQ(d.MPOINT, 512);
  const GridTransformBlock start = gGridTransformBlock;
  const float DT = start.DT;
  struct Seen {
    float eta;
    int status;
    SimulationGridBlock g;
    GridTransformBlock t;
  };
  // Times in steps; a negative entry -k instead applies change k.
  std::vector<float> steps;
  for (int h = 0; h <= 518; ++h) {
    steps.push_back(0.5f * static_cast<float>(h));
    if (h == 504) steps.push_back(-1.0f);  // while steps 252 to 255 are kept
  }
  steps.insert(steps.end(), {254.5f, 255.5f, 256.5f, 10.0f, 254.5f, -2.0f, 255.25f, 256.75f, 400.5f, 254.5f, -3.0f,
                             255.5f, 256.5f, 400.5f, 1.0f, 511.5f, 512.0f, 3.3f, 300.0f, 511.5f, 100.0f});
  for (int h = 504; h <= 524; ++h) steps.push_back(0.5f * static_cast<float>(h));
  // Once more from the start: the blocks read at steps 0 and 256 end where
  // the next begins.
  for (int h = 0; h <= 1024; ++h) steps.push_back(0.5f * static_cast<float>(h));
  const std::vector<int> changedSteps = {10, 255, 256, 257, 400};
  auto address = [&](int c, int s) { return d.header.H[22] + (c - 1) * 56 * (d.MPOINT + 1) + 56 * s; };
  std::vector<float> originals;
  for (int c = 1; c <= d.NCEL; ++c)
    for (int s : changedSteps) {
      const std::vector<float> r = record(c, s);
      originals.insert(originals.end(), r.begin(), r.end());
    }
  auto rewrite = [&](bool changed) {
    size_t k = 0;
    for (int c = 1; c <= d.NCEL; ++c)
      for (int s : changedSteps) {
        std::vector<float> r(originals.begin() + static_cast<long>(k), originals.begin() + static_cast<long>(k + 56));
        k += 56;
        if (changed)
          for (float& v : r) v = 2.0f * v + 1.0f;
        int ip = address(c, s);
        MAWT02(F5, ip, 56, r.data());
      }
  };
  auto sweep = [&](bool shortcuts) {
    readback_shortcuts(shortcuts);
    gGridTransformBlock = start;
    gSimulationGridBlock = SimulationGridBlock{};
    std::vector<Seen> seen;
    for (const float step : steps) {
      if (step == -1.0f) rewrite(true);  // changed words wait in the pool
      if (step == -2.0f) FLSH02(F5);     // and reach the disk
      if (step == -3.0f) rewrite(false);
      if (step < 0.0f) continue;
      gCurrentMemberState.TIME = step * DT;
      for (int i = 0; i < 12; ++i) {
        const float P[3] = {-55.0f + 10.0f * static_cast<float>(i), -40.0f + 7.0f * static_cast<float>(i), 12.0f};
        Seen v{};
        SURFEL(P, v.eta, v.status);
        v.g = gSimulationGridBlock;
        v.t = gGridTransformBlock;
        seen.push_back(v);
      }
    }
    EXPECT_GE(gSAFE.IERR, 0);
    return seen;
  };
  const std::vector<Seen> fast = sweep(true), plain = sweep(false);
  readback_shortcuts(true);
  ASSERT_EQ(fast.size(), plain.size());
  int inside = 0;
  for (size_t k = 0; k < fast.size(); ++k) {
    const Seen &a = fast[k], &b = plain[k];
    ASSERT_EQ(a.status, b.status) << k;
    if (a.status == 0) ++inside;
    EXPECT_EQ(std::bit_cast<uint32_t>(a.eta), std::bit_cast<uint32_t>(b.eta)) << k;
    EXPECT_EQ(a.g.cell, b.g.cell) << k;
    EXPECT_EQ(a.g.level, b.g.level) << k;
    EXPECT_EQ(a.g.levelAbove, b.g.levelAbove) << k;
    EXPECT_EQ(std::memcmp(a.g.corner, b.g.corner, sizeof a.g.corner), 0) << k;
    EXPECT_EQ(std::memcmp(a.g.X, b.g.X, sizeof a.g.X), 0) << k;
    EXPECT_EQ(std::memcmp(a.g.Y, b.g.Y, sizeof a.g.Y), 0) << k;
    EXPECT_EQ(std::bit_cast<uint32_t>(a.g.ZLO), std::bit_cast<uint32_t>(b.g.ZLO)) << k;
    EXPECT_EQ(std::bit_cast<uint32_t>(a.g.ZHI), std::bit_cast<uint32_t>(b.g.ZHI)) << k;
    EXPECT_EQ(a.t.N, b.t.N) << k;
    EXPECT_EQ(std::bit_cast<uint32_t>(a.t.TLO), std::bit_cast<uint32_t>(b.t.TLO)) << k;
    EXPECT_EQ(std::bit_cast<uint32_t>(a.t.THI), std::bit_cast<uint32_t>(b.t.THI)) << k;
    EXPECT_EQ(std::memcmp(a.t.slot, b.t.slot, sizeof a.t.slot), 0) << k;
  }
  EXPECT_GT(inside, static_cast<int>(fast.size()) / 2);
}

// The same at the points of a structure spread over the grid: cell centres
// on three levels, each read at the surface and at its own level step after
// step over the whole simulation, so that the cells' blocks of records
// outnumber those the read-back keeps and the ones used longest ago go,
// then over the first steps again, whose blocks are read anew.
TEST_F(GridDriver, ShortcutsMatchTheFullReadBackOverManyCells) {
  gWAVGEN.field(15) = 10;  // 2**10 time points: 16 blocks of 64 steps a cell
  generateAndLoad();
  const GridTransformBlock start = gGridTransformBlock;
  std::vector<std::array<float, 3>> points;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) {
      const float x = -83.97f + 20.0f * static_cast<float>(i), y = 75.80f - 20.0f * static_cast<float>(j);
      if (x * x + y * y <= 70.0f * 70.0f)
        points.push_back({x, y, 25.0f - 10.0f * static_cast<float>(points.size() % 3)});
    }
  struct Seen {
    float eta;
    int status;
    int cell, N;
    float slot[2][56];
  };
  auto sweep = [&](bool shortcuts, int& cells) {
    readback_shortcuts(shortcuts);
    gGridTransformBlock = start;
    gSimulationGridBlock = SimulationGridBlock{};
    std::vector<Seen> seen;
    std::vector<int> visited;
    const GridTransformBlock& t = gGridTransformBlock;
    for (int pass = 0; pass < 2; ++pass)
      for (int s = 0; s < (pass == 0 ? t.MPOINT : 70); ++s) {
        gCurrentMemberState.TIME = (static_cast<float>(s) + 0.25f) * t.DT;
        for (const auto& p : points) {
          Seen a{};
          SURFEL(p.data(), a.eta, a.status);
          a.cell = gSimulationGridBlock.cell;
          a.N = t.N;
          std::memcpy(a.slot, t.slot, sizeof a.slot);
          seen.push_back(a);
          // The kinematics at the point's own level, as ACCVEL reads them.
          Seen b{};
          float x = p[0], y = p[1], z = p[2];
          int where = 0;
          GRDPNT(x, y, z, where);
          if (where != 0) GRDLEV(x, y, z, b.status);
          float time = gCurrentMemberState.TIME;
          if (b.status >= 0) SWITCH(time, where, b.status);
          b.cell = gSimulationGridBlock.cell;
          b.N = t.N;
          std::memcpy(b.slot, t.slot, sizeof b.slot);
          seen.push_back(b);
          if (a.cell > 0) visited.push_back(a.cell);
          if (b.cell > 0) visited.push_back(b.cell);
        }
      }
    EXPECT_GE(gSAFE.IERR, 0);
    std::sort(visited.begin(), visited.end());
    cells = static_cast<int>(std::unique(visited.begin(), visited.end()) - visited.begin());
    return seen;
  };
  int cells = 0, plainCells = 0;
  const std::vector<Seen> fast = sweep(true, cells), plain = sweep(false, plainCells);
  readback_shortcuts(true);
  EXPECT_GT(cells * 16, 512);  // more blocks than are kept
  ASSERT_EQ(fast.size(), plain.size());
  for (size_t k = 0; k < fast.size(); ++k) {
    const Seen &a = fast[k], &b = plain[k];
    ASSERT_EQ(a.status, 0) << k;
    ASSERT_EQ(b.status, 0) << k;
    EXPECT_EQ(std::bit_cast<uint32_t>(a.eta), std::bit_cast<uint32_t>(b.eta)) << k;
    EXPECT_EQ(a.cell, b.cell) << k;
    EXPECT_EQ(a.N, b.N) << k;
    ASSERT_EQ(std::memcmp(a.slot, b.slot, sizeof a.slot), 0) << k;
  }
}

// A kept block of records is given up when the file's words change: the
// buffer then holds the new words of the step.
TEST_F(GridDriver, KeptRecordsFollowAChangedFile) {
  generateAndLoad();
  readback_shortcuts(true);
  const StoredGridDescription& d = gStoredGridDescription;
  const GridTransformBlock& t = gGridTransformBlock;
  const int p = d.cells[4];
  const float node[3] = {d.POINTX[static_cast<size_t>(p - 1)] + 1.0f, d.POINTY[static_cast<size_t>(p - 1)] + 1.0f,
                         10.0f};
  float eta = 0.0f;
  int status = 0;
  gCurrentMemberState.TIME = 0.5f * t.DT;
  SURFEL(node, eta, status);  // reads steps 0 and 1 with the steps after them
  ASSERT_EQ(status, 0);
  const int c = gSimulationGridBlock.cell;
  std::vector<float> fresh(56);
  for (int k = 0; k < 56; ++k) fresh[static_cast<size_t>(k)] = 1000.0f + static_cast<float>(k);
  int ip = d.header.H[22] + (c - 1) * 56 * (d.MPOINT + 1) + 56 * 2;
  MAWT02(F5, ip, 56, fresh.data());
  ASSERT_GE(gSAFE.IERR, 0);
  gCurrentMemberState.TIME = 1.5f * t.DT;
  SURFEL(node, eta, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(t.N, 2);
  EXPECT_EQ(std::vector<float>(t.slot[1], t.slot[1] + 56), fresh);
}

// The subsystem's reset turns the shortcuts back on, so that a test that
// switched them off leaves no trace in the tests after it.
TEST_F(GridDriver, ResetTurnsTheShortcutsBackOn) {
  readback_shortcuts(false);
  EXPECT_FALSE(readback_shortcuts_on());
  reset_irregular_sea_state();
  EXPECT_TRUE(readback_shortcuts_on());
}

TEST_F(GridDriver, PointsWithoutACell) {
  generateAndLoad();
  // Outside the pentagon.
  const float far[3] = {500.0f, 0.0f, 10.0f};
  float eta = 0.0f;
  int status = 0;
  SURFEL(far, eta, status);
  EXPECT_EQ(status, -2);
  // Above the still-water level: no level above the first.
  float x = 0.0f, y = 0.0f, z = 1.0f;
  status = 0;
  GRDLEV(x, y, z, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(gSimulationGridBlock.cell, 0);
  const auto l = listing();
  const int e = find_line(l, " *** ERROR RETURN FROM SURFEL");
  ASSERT_GT(e, 0);
  EXPECT_EQ(l[e + 1], "     ERROR FLAG =    -2");
  EXPECT_EQ(l[e + 3], "     THE POINT ON THE STRUCTURE WITH COORDINATES:");
  EXPECT_EQ(l[e + 4], "     X =     500.000   Y =       0.000   Z =      10.000");
  EXPECT_EQ(l[e + 5], "     IS OUTSIDE THE GENERATED SIMULATION GRID.  ");
  EXPECT_EQ(l[e + 6], "     PARAMETER RADMAX ON THE GRID CARD TOO SMALL");
}

// GRDLEV keeps the cells it found for the points it was asked about; a
// stored grid read again (another simulation on the kinematics file) takes
// its answers from the new grid, not from the one read before.
class GridReread : public GridDriver {
 protected:
  void TearDown() override {
    readback_shortcuts(true);
    gStoredGridDescription = StoredGridDescription{};
    gSimulationGridBlock = SimulationGridBlock{};
    GridDriver::TearDown();
  }
  // Generates the grid of the given spacing on the kinematics file and reads
  // its description as the load set-up does.
  void generateAndRead(float spacing) {
    gXYCORN.gridValue2 = spacing;
    generateAndLoad();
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
