// Feeding card images to the card interpreter in tests: a fixture that
// resets the input blocks, sends the listing to a file in a fresh folder of
// its own, and builds fixed-column card images.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "../support/test_support.h"
#include "loads/run_state.h"
#include "constrained/constrained_services.h"
#include "frame/page.h"
#include "input/card_reader.h"
#include "input/geometry_tables.h"
#include "input/hydro_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/sea_services.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "platform/text.h"

namespace cardfeed {

constexpr int kListing = 62;

// A card image built field by field: the name, then fields of given widths,
// each right-justified; padded to 100 columns.
class Card {
 public:
  explicit Card(std::string_view name, int skip = 10) : s_(padded(name, skip)) {}
  Card& f(int width, std::string_view text) {
    s_ += std::string(static_cast<size_t>(width) - std::min<size_t>(width, text.size()), ' ');
    s_ += text.substr(0, static_cast<size_t>(width));
    return *this;
  }
  // n fields of width 10.
  Card& e(std::initializer_list<std::string_view> texts) {
    for (std::string_view t : texts) f(10, t);
    return *this;
  }
  operator std::string() const { return padded(s_, 100); }

 private:
  std::string s_;
};

class CardFeed : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_run_state();
    gCgwdAllocationFails = false;
    gPrintControlBlock.linesPerPage = 1000000;
    gPrintControlBlock.listingUnit = kListing;
    gPrintControlBlock.headerUnit = kListing;
    path_ = dir_.file("listing.txt");
    ASSERT_EQ(rio::open(kListing, {.file = path_, .status = "REPLACE"}), 0);
  }
  void TearDown() override {
    rio::close(kListing);
    reset_hydro_tables();  // frees the CGWD tables
    gCgwdAllocationFails = false;
    reset_block(gConstrainedWaveModule);
    reset_block(gSeaInputModule);
  }

  // A fresh start inside a test (for tables of cases).
  void restart() {
    TearDown();
    SetUp();
    number_ = 0;
    LOGCHK = LOGERR = false;
  }

  // Feeds one card of the data set; cards are numbered from 1 in the order fed.
  void feed(int dataSet, const std::string& record) {
    ++number_;
    CARD81(dataSet, std::string_view(record).substr(0, 4), number_, padded(record, 100), LOGCHK,
           LOGERR);
  }

  // Feeds every card of a fixture file under tests/data/input; lines with
  // "C   " in columns 1-4 are comments.
  void feedFile(int dataSet, const std::string& name) {
    std::ifstream in(std::string(HALDU_TEST_DATA) + "/input/" + name);
    ASSERT_TRUE(in) << name;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("C   ", 0) == 0) continue;
      feed(dataSet, line);
    }
  }

  // The listing lines written so far, without trailing blanks.
  std::vector<std::string> listing() {
    rio::flush(kListing);
    std::ifstream in(path_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.emplace_back(rtrim(line));
    return lines;
  }

  haldutest::TempDir dir_;
  std::string path_;
  int number_ = 0;
  bool LOGCHK = false;
  bool LOGERR = false;
};

}  // namespace cardfeed
