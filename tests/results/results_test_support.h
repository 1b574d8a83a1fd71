// Helpers of the results-layer tests: a fresh layer with its messages on a
// unit of the test's own, and sequential files connected to units.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "program/main_program.h"
#include "results/qvx_slots.h"
#include "platform/block.h"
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

// PTAB73 of name with the sizes and code; its status.
inline int ptab(std::string_view name, std::vector<int> sizes, int code) {
  sizes.resize(3, 0);
  int ierr = -99;
  PTAB73(name, sizes.data(), code, ierr);
  return ierr;
}

// PRES73 of the whole record (LENREC words available, the record's size when
// 0); its status.
inline int put(std::string_view name, std::vector<float> record, int lenrec = 0) {
  const int nw = static_cast<int>(record.size());
  if (lenrec == 0) lenrec = nw;
  record.resize(std::max<size_t>(record.size(), static_cast<size_t>(lenrec)));
  int ierr = -99;
  PRES73(name, nw, record.data(), lenrec, ierr);
  return ierr;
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

// The layer over the storage library opened as the program opens it (7
// MD-files: 1 on unit 10, 2 to 7 scratch files on units 11 to 16), in a
// fresh working folder; messages of both go to the capture unit.
class QvdTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    openLibrary();
  }
  // The storage library and the toolkit from the start, as the program opens them.
  static void openLibrary() {
    reset_storage_state();
    reset_block(gArraySlotTable);
    reset_results_state();
    gSAFE.IW = kMessageUnit;
    int status = 0;
    OPNDHS(status);
    ASSERT_EQ(status, 0);
  }
  void TearDown() override {
    MACL02(0);
    LayerTest::TearDown();
    reset_storage_state();
    reset_block(gArraySlotTable);
  }
  // OPEN73 of MD-file imd on name with the status; returns the status out.
  static std::string open(int imd, const std::string& name, const std::string& status) {
    Text<8> cstat(status);
    OPEN73(imd, "", name, "", cstat);
    return std::string(rtrim(cstat.view()));
  }
  // The words of a file.
  static std::vector<int> fileWords(const std::string& path) {
    const std::string bytes = haldutest::readFile(path);
    std::vector<int> w(bytes.size() / 4);
    std::memcpy(w.data(), bytes.data(), w.size() * 4);
    return w;
  }
  static int word(const char* four) {
    int w = 0;
    std::memcpy(&w, four, 4);
    return w;
  }
  // Descriptor word w of the group named name (0 when not defined).
  static int descriptor(std::string_view name, int w) {
    for (int g = 1; g <= results::st().groupCount; ++g)
      if (text_eq(results::st().groupNames[g - 1].view(), name)) return results::dw(results::indOf(g), w);
    return 0;
  }
  static int groupIndex(std::string_view name) {
    for (int g = 1; g <= results::st().groupCount; ++g)
      if (text_eq(results::st().groupNames[g - 1].view(), name)) return results::indOf(g);
    return 0;
  }
  // n words of MD-file f from pos.
  static std::vector<int> mdWords(int f, int pos, int n) {
    std::vector<int> w(static_cast<size_t>(n));
    int p = pos;
    MARS02(f, p, n, w.data());
    return w;
  }
  haldutest::ScopedWorkingDir cwd_{dir_.path()};
};

}  // namespace resultstest
