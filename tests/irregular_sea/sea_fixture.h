// Common set-up of the irregular-sea tests: blocks back to their initial
// values, the listing on a unit of the test's own and a folder of the test's
// own as the working folder.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "frame/page.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/grid_readback.h"
#include "irregular_sea/spectra.h"
#include "waves/member_state.h"
#include "platform/block.h"
#include "storage/storage_services.h"
#include "support/test_support.h"
#include "waves/wave_services.h"

namespace seatest {

constexpr double kPi = 3.14159265358979323846;

// Corners of the regular pentagon of the GRID card: radius r at 200, 128, 56,
// -16 and -88 degrees; x and y at the given strides.
inline void pentagon(float r, float* xc, float* yc, int stride = 1) {
  const double angles[5] = {200, 128, 56, -16, -88};
  for (int i = 0; i < 5; ++i) {
    xc[stride * i] = static_cast<float>(r * std::cos(angles[i] * kPi / 180));
    yc[stride * i] = static_cast<float>(r * std::sin(angles[i] * kPi / 180));
  }
}
constexpr int kListingUnit = 77;

// The storage library as the grid simulation needs it, from the start:
// seven MD-files and, with saveFiles, three save files (the third, the
// kinematics save file, direct access); the read-back blocks cleared.
// False when the library did not open.
inline bool open_grid_storage(bool saveFiles) {
  reset_storage_state();
  gStoredGridDescription = StoredGridDescription{};
  gGridTransformBlock = GridTransformBlock{};
  gSimulationGridBlock = SimulationGridBlock{};
  gCurrentMemberState.TIME = 0.0f;
  SAFE& s = gSAFE;
  s.IW = kListingUnit;
  s.LENGT = 99991;
  s.IPSWCD = s.IPSWMD = s.IPSWAL = s.IPSWSA = -1;
  int ncda = 99, nsf = saveFiles ? 3 : 0, nwr = 0;
  int mnwsr[3] = {1024, 1024, 1024};
  const int mnws[7] = {1, 1, 1, 1, 1, 1, 1}, mcdfu[2] = {8, 9}, mmdfu[7] = {10, 11, 12, 13, 14, 15, 16},
            msfu[3] = {-41, -42, -43};
  OPEN00(ncda, 7, nsf, nwr, saveFiles ? mnwsr : nullptr, mnws, mcdfu, mmdfu, saveFiles ? msfu : nullptr);
  return s.IERR >= 0;
}

class SeaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_spectra();
    reset_run_blocks();
    reset_block(gPrintControlBlock);
    gPrintControlBlock.linesPerPage = 100000;  // no page breaks in the listing
    gPrintControlBlock.listingUnit = kListingUnit;
    capture_ = std::make_unique<haldutest::UnitCapture>(kListingUnit);
  }
  void TearDown() override { capture_.reset(); }

  // The listing written so far (closes the unit; call once per test).
  std::vector<std::string> listing() { return capture_->textLines(); }

  // The files of the test (sea input, series, the storage's scratch files)
  // take short names relative to it.
  haldutest::TempDir dir_;
  haldutest::ScopedWorkingDir cwd_{dir_.path()};

 private:
  std::unique_ptr<haldutest::UnitCapture> capture_;
};

// Root k of omega^2 = g k tanh(k d) by bisection in double precision
// (independent of the program's wave-number routine).
inline double exact_wave_number(double omega, double g, double d) {
  double lo = omega * omega / g, hi = lo;
  while (g * hi * std::tanh(hi * d) < omega * omega) hi *= 2;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (g * mid * std::tanh(mid * d) < omega * omega ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// Lines that contain the text.
inline int count_lines(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const auto& l : lines) n += l.find(text) != std::string::npos;
  return n;
}

// Index of the first line that contains the text, -1 when none does.
inline int find_line(const std::vector<std::string>& lines, const std::string& text) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

}  // namespace seatest
