// A time-domain run by linear superposition with a WAVC card, through the
// input phase, the model set-up and the wave phase of the program; the
// surface series at the origin is then taken from the series routine, as
// the load run driver takes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <cmath>
#include <string>
#include <vector>

#include "constrained/constrained_services.h"
#include "frame/frame_state.h"
#include "frame/page.h"
#include "frame/run.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/linear_superposition.h"
#include "irregular_sea/sea_services.h"
#include "model/model_services.h"
#include "model/structure_setup.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "program/main_program.h"
#include "spectra/sea_input.h"
#include "storage/storage_services.h"
#include "support/test_support.h"
#include "waves/wave_services.h"

namespace {

namespace fs = std::filesystem;

// Pierson-Moskowitz sea of Hs 4 m and Tz 8 s in 60 m of water, 2**9 steps
// of 0.5 s, loads over 250 s; the WAVC card puts a crest of 10 m (crest to
// trough) at the origin at 128 s.
// Card fields right-justified in their columns.
std::string card(std::string name, int lead, std::initializer_list<std::pair<int, std::string>> fields) {
  name.resize(static_cast<std::size_t>(lead), ' ');
  for (const auto& [width, text] : fields) name += std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
  return name + "\n";
}

// Pierson-Moskowitz sea of Hs 4 m and Tz 8 s in 60 m of water, 2**9 steps
// of 0.5 s, loads over 250 s; the WAVC card puts a crest of 10 m (crest to
// trough) at the origin at 128 s.
std::string deck(int mode) {
  return "HALDU\n"
         "GEOM\n"
         "NODE              1.        0.        0.      -60.\n"
         "NODE              2.        0.        0.       10.\n"
         "DIAM              1.       1.0\n"
         "MEMB              1.        1.        2.        1.\n"
         "LOAD\n" +
         card("DPTH", 10, {{10, "60."}}) +
         card("SEASIM", 6, {{4, "0."}, {10, "0."}, {10, "1."}, {10, "1."}, {10, "0."}, {10, "256."},
                            {10, "1234."}, {10, "1."}, {10, "0.5"}}) +
         card("GRID", 10, {{10, "100."}}) +
         card("SPECTR", 10, {{10, "4."}, {10, "8."}}) +
         card("LOASIM", 10, {{10, "0."}, {10, "250."}, {10, "0.5"}, {10, "0."}, {10, "0."}, {10, "0."}, {10, "0."}}) +
         card("WAVC", 5, {{5, std::to_string(mode) + "."}, {10, "128."}, {10, "10."}, {10, "12."}, {10, "0."},
                          {10, "0."}, {5, ""}, {5, ""}, {5, "8."}, {5, "1."}}) +
         "END\n";
}

class WholeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_storage_state();
    reset();
    reset_block(gWaveTable);
    RunDefaults();
    rio::OpenSpec listing;
    listing.file = "HALDU.LIS";
    listing.status = "REPLACE";
    ASSERT_EQ(rio::open(6, listing), 0);
  }
  void TearDown() override {
    FreeConstrainedWaveArrays();
    freeStructData();
    rio::close_all();
    reset();
  }
  static void reset() {
    reset_frame_state();
    reset_run_blocks();
    reset_load_tables();
    reset_sea_input();
    reset_block(gLinearSuperpositionComponents);
    reset_block(gConstrainedWaveModule);
  }
  // Input phase, model set-up and the wave phase of the one water depth;
  // then the elevation at the origin over the grid.
  std::vector<float> run(int mode) {
    prepare(mode);
    std::vector<float> eta = series(0.0f, 0.0f, 0.0f);
    eta.resize(static_cast<std::size_t>(std::max(gConstrainedWaveModule.gridPointCount, 0)));
    return eta;
  }
  // The seven series at the point (wave frame), as the member loads ask for
  // them: over the whole grid, or for the one time singleTime.
  static std::vector<float> series(float x, float y, float z, bool kinematics = false, bool single = false,
                                   float singleTime = 0.0f) {
    ConstrainedWaveModule& m = gConstrainedWaveModule;
    m.kinematicsWanted = kinematics;
    m.singleTimeMode = single;
    m.singleTime = singleTime;
    std::vector<float> s(7 * static_cast<std::size_t>(std::max(m.gridPointCount, 0)));
    int status = 0;
    ConstrainedWaveKinematics(x, y, z, m.numberOfDirections, m.directionAngles, m.fftFrequencyCount, m.log2Steps,
                              m.stepCount, m.frequencyStep, s.data(), status);
    EXPECT_EQ(status, 0);
    return s;
  }
  void prepare(int mode) {
    haldutest::writeFile(dir_.path() / "HALDU.INP", deck(mode));
    rio::OpenSpec in;
    in.file = "HALDU.INP";
    in.status = "OLD";
    EXPECT_EQ(rio::open(5, in), 0);
    bool check = false, errors = false;
    InputPhase(check, errors);
    EXPECT_FALSE(check || errors) << listing();
    int status = 0;
    ModelSetup(status);
    EXPECT_EQ(status, 0) << listing();
    // The bounding box of the two nodes, until the structure tables of the
    // model access are built.
    const float box[6] = {0.0f, 0.0f, -60.0f, 0.0f, 0.0f, 10.0f};
    std::copy_n(box, 6, gStructureSetupTable.box);
    DEPTH = gDepthTable.depth[0];
    DepthSetup(status);
    EXPECT_EQ(status, 0) << listing();
    WAVE93(status);
    EXPECT_EQ(status, 0) << listing();
    EXPECT_TRUE(gConstrainedWaveModule.constrainedWaveReady);
  }
  std::string listing() {
    rio::flush(6);
    return haldutest::readFile(dir_.path() / "HALDU.LIS");
  }
  haldutest::TempDir dir_;
  haldutest::ScopedWorkingDir cwd_{dir_.path()};
};

TEST_F(WholeRun, NewWaveCrestOfTheWavcHeightAtTheRequestedTime) {
  const std::vector<float> eta = run(1);
  ASSERT_EQ(eta.size(), 513u);
  const ConstrainedWaveModule& m = gConstrainedWaveModule;
  EXPECT_EQ(m.timeStep, 0.5f);
  const std::size_t peak = 256;  // 128 s
  // The crest: the highest value within a zero-crossing period.
  const std::size_t tz = 16;  // 8 s
  EXPECT_EQ(std::max_element(eta.begin() + peak - tz, eta.begin() + peak + tz + 1) - eta.begin(),
            static_cast<std::ptrdiff_t>(peak));
  const float lowest = *std::min_element(eta.begin() + peak - tz, eta.begin() + peak + tz + 1);
  EXPECT_NEAR(eta[peak] - lowest, 10.0f, 1e-3f * 10.0f);
}

TEST_F(WholeRun, StreamFunctionCrestAtTheRequestedTime) {
  const std::vector<float> eta = run(3);
  ASSERT_EQ(eta.size(), 513u);
  EXPECT_NEAR(eta[256], gWaveTable.crestElevation(1), 1e-4f);
  EXPECT_GT(gWaveTable.crestElevation(1), 5.0f);
}

// The member loads take the series of a point at the surface cut for the
// one time of a load step and interpolate them between the two grid rows
// around it; those values must be the interpolated series of the whole
// grid, with the crest correction in both rows (on-grid times bit for bit).
// Modes 1 (NewWave crest), 2 (NewWave and stream-function parts) and 4
// (NewWave part of the three constraints); points at the crest and 30 m
// downstream, below and above still water.
class SingleTime : public WholeRun, public ::testing::WithParamInterface<int> {};

TEST_P(SingleTime, ValuesBetweenGridRowsAreTheInterpolatedWholeSeries) {
  prepare(GetParam());
  const ConstrainedWaveModule& m = gConstrainedWaveModule;
  const std::size_t rows = static_cast<std::size_t>(m.gridPointCount);
  ASSERT_EQ(rows, 513u);
  const float points[3][3] = {{0.0f, 0.0f, -2.0f}, {0.0f, 0.0f, 1.5f}, {30.0f, 5.0f, -10.0f}};
  const float times[] = {127.75f, 127.25f, 128.3f, 125.1f, 131.9f, 121.6f, 128.0f, 126.5f};
  for (const auto& p : points) {
    const std::vector<float> whole = series(p[0], p[1], p[2], true);
    double scale[7] = {};
    for (int c = 0; c < 7; ++c)
      for (std::size_t i = 0; i < rows; ++i) scale[c] = std::max(scale[c], std::fabs(1.0 * whole[c * rows + i]));
    for (const float t : times) {
      SCOPED_TRACE(testing::Message() << "point " << p[0] << " " << p[1] << " " << p[2] << " t=" << t);
      const std::vector<float> single = series(p[0], p[1], p[2], true, true, t);
      const std::size_t k = static_cast<std::size_t>(t / m.timeStep);  // row of the grid time at or before t
      const float f = (t - m.timeGrid[k]) / m.timeStep;
      for (int c = 0; c < 7; ++c) {
        auto at = [&](const std::vector<float>& s) {
          return s[c * rows + k] * (1.0f - f) + s[c * rows + k + 1] * f;
        };
        if (f == 0.0f) {
          EXPECT_EQ(single[c * rows + k], whole[c * rows + k]) << "column " << c + 1;
        } else {
          EXPECT_NEAR(at(single), at(whole), 1e-5 * scale[c] + 1e-6) << "column " << c + 1;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, SingleTime, ::testing::Values(1, 2, 4));

}  // namespace
