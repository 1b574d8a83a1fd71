// Set-up of the stream-function crest tests: water 100 m deep, a clean
// wave table and stream-function block, a WAVC definition and a module
// prepared by hand (grid, random sea at the crest point, NewWave table of a
// Pierson-Moskowitz sea with Tz 8 s).
#pragma once

#include <cmath>
#include <vector>

#include "constrained/constrained_services.h"
#include "constrained/newwave_profile.h"
#include "constrained_fixture.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "model/structure_setup.h"
#include "platform/block.h"
#include "platform/numconv.h"
#include "waves/stream_function.h"
#include "waves/wave_services.h"

namespace cwtest {

class StreamCrestTest : public ConstrainedTest {
 protected:
  void SetUp() override {
    ConstrainedTest::SetUp();
    savedDepth_ = DEPTH;
    DEPTH = 100.0f;
    clean();
  }
  void TearDown() override {
    clean();
    DEPTH = savedDepth_;
    ConstrainedTest::TearDown();
  }
  static void clean() {
    reset_block(gWaveTable);
    reset_block(gStreamFunctionBlock);
    reset_block(gEnvironmentConstants);
    reset_block(gSpecialOptions);
    reset_block(gSeaSimulationInput);
    reset_block(gStructureSetupTable);
  }
  // A WAVC card: mode, peak time, height, period, crest at (10, 0), order.
  static void define(int mode, float tp, float H, float T, float order) {
    ConstrainedWaveModule& m = gConstrainedWaveModule;
    const float v[10] = {static_cast<float>(mode), tp, H, T, 10.0f, 0.0f, 0.0f, 0.0f, order, 1.0f};
    for (int k = 0; k < 10; ++k) m.wavcValues[k] = v[k];
    SetConstrainedWaveParameters();
  }
  // The module as the preparation leaves it before the crest embedding.
  static void prepare(int mode, int N, float dt, float tp, float T, float H = 6.0f) {
    reset_constrained_state();
    define(mode, tp, H, T, 8.0f);
    set_grid(N, dt);
    set_direction(0.0f);
    ConstrainedWaveModule& m = gConstrainedWaveModule;
    m.crestDistance = 10.0f;
    const std::size_t rows = static_cast<std::size_t>(N) + 1;
    m.randomSeries.assign(7 * rows, 0.0f);
    for (std::size_t i = 0; i < rows; ++i) {
      const float t = m.timeGrid[i];
      m.randomSeries[i] = 0.3f * std::sin(0.7f * t) + 0.2f * std::cos(1.3f * t);
      for (std::size_t c = 1; c < 7; ++c) m.randomSeries[c * rows + i] = 0.1f * c + 0.01f * t;
    }
    m.randomElevation.assign(rows, 0.0f);
    m.peakIndex = nint_sat(tp / dt) + 1;
    m.spectrumTz = 8.0f;
    m.peakPeriod = 8.0f / 0.70710677f;
    int status = 0;
    EVAKIN_CONSTRAINED_SPECTRUM(1, 0, 9.81f, 1.0f, m.peakPeriod, 3.3f, 0.0f, DEPTH, 0.0f, 100,
                                0.35f / m.peakPeriod, 3.5f / m.peakPeriod, 0.0f, 0.0f, 0.0f, status);
    gSeaSimulationInput.SEASIM[5] = static_cast<float>(N) * dt;
  }
  // The structure's plan rectangle.
  static void set_box(float xmin, float xmax, float ymin, float ymax) {
    float* b = gStructureSetupTable.box;
    b[0] = xmin, b[1] = ymin, b[2] = 0.0f, b[3] = xmax, b[4] = ymax, b[5] = 0.0f;
  }

 private:
  float savedDepth_ = 0.0f;
};

}  // namespace cwtest
