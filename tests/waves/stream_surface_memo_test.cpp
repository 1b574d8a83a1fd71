// The last stream-function surface is kept for the next call at the same
// phase. The surface iteration starts from half the wave height and solves
// at the water depth: a wave that differs from the last one only in its
// height, or only in the depth, must get its own surface, bit for bit the
// surface found with nothing kept.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "wave_theory_fixture.h"

namespace {

using namespace wavetest;

class StreamSurfaceMemo : public WaveTheory {
 protected:
  void SetUp() override {
    WaveTheory::SetUp();
    reset_kinematics_memos();
  }
  void TearDown() override {
    reset_kinematics_memos();
    DEPTH = 0.0f;
    WaveTheory::TearDown();
  }
  // The bits of the surface at x and time t and of the velocity and
  // acceleration at a point above it (taken at the surface).
  static std::vector<std::uint32_t> at(float x, float t) {
    gCurrentMemberState.TIME = t;
    const float P[3] = {x, 0.0f, DEPTH + 20.0f};
    float zw = 0.0f;
    int ierr = 0;
    WSUR84(P, zw, ierr);
    std::vector<std::uint32_t> v{std::bit_cast<std::uint32_t>(zw)};
    WKIN84(P, ierr);
    for (int i = 1; i <= 3; ++i) {
      v.push_back(std::bit_cast<std::uint32_t>(gMemberGeometryBlock.WVEL(i)));
      v.push_back(std::bit_cast<std::uint32_t>(gMemberGeometryBlock.WACC(i)));
    }
    return v;
  }
};

// A tenth-order wave of 3 m and 12 s in 15 m of water (its row fitted
// once), asked along one wave length, each point first for the fitted wave
// and then for the same row with another height, or in another depth. The
// second answer is the answer found with nothing kept. A height near the
// fitted one starts the iteration close enough to end on the same single-
// precision surface: the heights here, of many depths, start it far away,
// and it ends elsewhere at some points, where a surface kept from the
// fitted wave would show.
TEST_F(StreamSurfaceMemo, AnotherHeightOrDepthIsNotTakenFromTheLastSurface) {
  DEPTH = 15.0f;
  set_row(1, 6, 3.0f, 12.0f, 10.0f);
  int ierr = 0;
  SSFN83(1, ierr);
  ASSERT_EQ(ierr, 0);
  select(1);
  struct Change {
    const char* what;
    float H, d;
  };
  const Change changes[] = {{"height 60 m", 60.0f, 15.0f},
                            {"height 1000 m", 1000.0f, 15.0f},
                            {"depth 16 m", 3.0f, 16.0f},
                            {"depth 14 m", 3.0f, 14.0f}};
  const float L = gWaveTable.WACO(1, 1);
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    int moved = 0;
    for (int i = 0; i < 40; ++i) {
      const float x = L * static_cast<float>(i) / 40.0f;
      gCurrentMemberState.H = 3.0f;
      DEPTH = 15.0f;
      const std::vector<std::uint32_t> fitted = at(x, 0.0f);
      gCurrentMemberState.H = c.H;
      DEPTH = c.d;
      const std::vector<std::uint32_t> after = at(x, 0.0f);
      reset_kinematics_memos();
      const std::vector<std::uint32_t> fresh = at(x, 0.0f);
      EXPECT_EQ(after, fresh) << "x " << x;
      // The surface above still water moved.
      const float before = std::bit_cast<float>(fitted[0]) - 15.0f, now = std::bit_cast<float>(fresh[0]) - c.d;
      moved += !(std::fabs(now - before) <= 1e-4f);
    }
    EXPECT_GT(moved, 0);
  }
  gCurrentMemberState.H = 3.0f;
}

}  // namespace
