// Helpers of the results-layer tests: a fresh layer with its messages on a
// unit of the test's own, and sequential files connected to units.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/record_io.h"
#include "results/results_files.h"
#include "results/results_state.h"
#include "storage/storage_services.h"
#include "support/test_support.h"

namespace resultstest {

constexpr int kMessageUnit = 66;

inline std::string dataFile(const std::string& name) { return std::string(HALDU_TEST_DATA) + "/results/" + name; }

// Connects unit to path; form "FORMATTED" or "UNFORMATTED"; status as rio takes it.
inline void connect(int unit, const std::string& path, std::string_view form, std::string_view status,
                    std::string_view action = "READWRITE") {
  rio::OpenSpec openSpec;
  openSpec.file = path;
  openSpec.form = form;
  openSpec.status = status;
  openSpec.action = action;
  ASSERT_EQ(rio::open(unit, openSpec), 0) << path;
}

// A layer at the start of the run whose lines go to a capture file.
class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_results_state();
    savedUnit_ = gSAFE.IW;
    savedFlag_ = gSAFE.IERR;
    gSAFE.IW = kMessageUnit;
    gSAFE.IERR = 0;
    messages_ = std::make_unique<haldutest::UnitCapture>(kMessageUnit);
  }
  void TearDown() override {
    messages_.reset();
    gSAFE.IW = savedUnit_;
    gSAFE.IERR = savedFlag_;
    reset_results_state();
  }
  // The lines written on the print unit so far (the capture starts again).
  std::vector<std::string> messages() {
    std::vector<std::string> r = messages_->textLines();
    messages_.reset();
    messages_ = std::make_unique<haldutest::UnitCapture>(kMessageUnit);
    return r;
  }
  static bool contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  haldutest::TempDir dir_;

 private:
  int savedUnit_ = 6;
  int savedFlag_ = 0;
  std::unique_ptr<haldutest::UnitCapture> messages_;
};

}  // namespace resultstest
