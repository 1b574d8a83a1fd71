// Listing page control: when a new page starts and what its header holds.
#include <gtest/gtest.h>

#include "frame/frame_state.h"
#include "frame/page.h"
#include "frame_test_support.h"
#include "platform/record_io.h"

using namespace frametest;

namespace {

// Runs the page control functions against a real listing file in a temporary directory, with unit
// 61 as the header unit. The tests drive LineCount and PageHeader, then check the shared
// gPrintControlBlock or read the file back, so each test starts by resetting that global state and
// setting the page length and header text again.
class PageControl : public ::testing::Test {
 protected:
  static constexpr int kUnit = 61;
  void SetUp() override {
    reset_frame_state();
    rio::OpenSpec openSpec;
    file_ = dir_.file("page.lis");
    openSpec.file = file_;
    openSpec.status = "REPLACE";
    ASSERT_EQ(rio::open(kUnit, openSpec), 0);
    PrintControlBlock& b = gPrintControlBlock;
    b.linesPerPage = 60;
    b.headerUnit = kUnit;
    b.pageHeader = "DATE: 01-JAN-2020";
  }
  // Runs before the fixture's members are destroyed, so the unit is closed while dir_ still
  // exists.
  void TearDown() override { rio::close(kUnit); }
  std::string listing() {
    // Written records can still sit in the unit's buffer, so they are flushed before the file is
    // read.
    rio::flush(kUnit);
    return readFile(file_);
  }
  TempDir dir_;
  std::string file_;
};

TEST_F(PageControl, NewPageOnlyWhenTheLinesDoNotFit) {
  struct Case {
    int before;
    int n;
    bool newPage;
    int after;
  };
  const Case cases[] = {
      {57, -4, true, 2},    // 57 + 4 >= 60: reserving starts a page
      {56, -3, false, 56},  // 56 + 3 < 60: nothing happens
      {58, 2, true, 2},     // count reaches 60: new page, count is 2, not 4
      {57, 2, false, 59},
      {60, 0, true, 2},     // already at the page length
      {0, 100, true, 2},    // 100 forces a new page
      {0, -100, true, 2},
  };
  for (const Case& c : cases) {
    gPrintControlBlock.lineCount = c.before;
    // The page number carries over from case to case, so only its change is compared.
    const int page = gPrintControlBlock.pageNumber;
    LineCount(c.n);
    EXPECT_EQ(gPrintControlBlock.pageNumber, page + (c.newPage ? 1 : 0)) << c.before << " " << c.n;
    EXPECT_EQ(gPrintControlBlock.lineCount, c.after) << c.before << " " << c.n;
  }
}

TEST_F(PageControl, HeaderLineCarriesHeaderTextAndPageNumber) {
  PageHeader();
  PageHeader();
  const auto ls = lines(listing());
  ASSERT_EQ(ls.size(), 4u);
  // The width is 1 + 117 + 13 = 131 characters, so the page part starts at index 118.
  const std::string expected1 = "1" + padded("DATE: 01-JAN-2020", 117) + " PAGE :     1";
  EXPECT_EQ(ls[0], expected1);
  EXPECT_EQ(ls[1], "");
  EXPECT_EQ(ls[2].substr(118), " PAGE :     2");
  EXPECT_EQ(ls[2].size(), 131u);
  // Each header sets the count to its own two lines; two headers in a row do not add up to 4.
  EXPECT_EQ(gPrintControlBlock.lineCount, 2);
}

}  // namespace
