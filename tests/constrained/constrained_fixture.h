// Shared set-up of the constrained-wave tests: a clean module, listing on a
// file of the test's own, and hand-filled time grids.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "constrained/constrained_services.h"
#include "frame/page.h"
#include "platform/record_io.h"
#include "support/test_support.h"

namespace cwtest {

constexpr double kPi = 3.14159265358979323846;

// The module's grid of N + 1 times from 0 in steps of dt.
inline void set_grid(int N, float dt) {
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  m.stepCount = N;
  m.gridPointCount = N + 1;
  m.fftFrequencyCount = N / 2 + 1;
  m.timeStep = dt;
  m.seriesDuration = static_cast<float>(N) * dt;
  m.timeGrid.resize(static_cast<std::size_t>(N) + 1);
  for (int i = 0; i <= N; ++i) m.timeGrid[static_cast<std::size_t>(i)] = static_cast<float>(i) * dt;
}

// The wave frame of a main direction in degrees.
inline void set_direction(float degrees) {
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  m.waveDirection = degrees;
  m.cosDirection = static_cast<float>(std::cos(degrees * kPi / 180.0));
  m.sinDirection = static_cast<float>(std::sin(degrees * kPi / 180.0));
  const float c = m.cosDirection, s = m.sinDirection;
  const float toWave[4] = {c, -s, s, c}, toGlobal[4] = {c, s, -s, c};
  for (int k = 0; k < 4; ++k) m.toWaveFrame[k] = toWave[k], m.toGlobal[k] = toGlobal[k];
}

// A fresh module and the listing unit on a file of the test's own.
class ConstrainedTest : public ::testing::Test {
 protected:
  static constexpr int kUnit = 96;
  void SetUp() override {
    reset_constrained_state();
    savedUnit_ = gPrintControlBlock.listingUnit;
    savedLines_ = gPrintControlBlock.linesPerPage;
    savedLevel_ = gPrintControlBlock.traceLevel;
    gPrintControlBlock.listingUnit = kUnit;
    gPrintControlBlock.linesPerPage = 1000000;
    gPrintControlBlock.traceLevel = 0;
    path_ = dir_.file("listing.txt");
    restart_listing();
  }
  // The listing file emptied.
  void restart_listing() {
    rio::close(kUnit);
    rio::OpenSpec how;
    how.file = path_;
    how.status = "REPLACE";
    rio::open(kUnit, how);
  }
  void TearDown() override {
    rio::close(kUnit);
    gPrintControlBlock.listingUnit = savedUnit_;
    gPrintControlBlock.linesPerPage = savedLines_;
    gPrintControlBlock.traceLevel = savedLevel_;
    reset_constrained_state();
  }
  std::vector<std::string> listing() {
    rio::flush(kUnit);
    return haldutest::lines(haldutest::readFile(path_));
  }
  static bool has_line(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  haldutest::TempDir dir_;

 private:
  std::string path_;
  int savedUnit_ = 0, savedLines_ = 0, savedLevel_ = 0;
};

}  // namespace cwtest
