// Load interface files: file names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/page.h"
#include "loads/load_file.h"
#include "platform/block.h"
#include "support/test_support.h"

namespace {

// Checks how FILNAM joins a prefix and a number into an eight-character, blank-padded file name.
// Numbers that fit must leave the error flag alone; those too long must set it to -1, blank the
// name and print two lines on the listing unit, which the fixture points at kListing.
constexpr int kListing = 78;

class LoadFile : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_block(gPrintControlBlock);
    gPrintControlBlock.linesPerPage = 100000;  // no page breaks in the listing
    gPrintControlBlock.listingUnit = kListing;
  }
};

TEST_F(LoadFile, FileNames) {
  struct Case {
    int number;
    const char* name;
  };
  // With the one-letter prefix seven places remain, and a minus sign takes one: 1234567 fills them
  // all, -3 leaves five blanks.
  const Case cases[] = {{7, "L7      "}, {0, "L0      "}, {12, "L12     "}, {1234567, "L1234567"}, {-3, "L-3     "}};
  for (const Case& c : cases) {
    // Filled beforehand so that characters left unwritten would show up in the comparison.
    Text<8> name("garbage!");
    int ierr = 5;  // left as it was
    FILNAM("L", c.number, name, ierr);
    EXPECT_EQ(name.str(), c.name) << c.number;
    EXPECT_EQ(ierr, 5);
  }
}

// 10000000 is the limit itself and is already refused.
TEST_F(LoadFile, NumbersThatWouldLoseDigitsAreRefused) {
  // 12345678 and 12345679 would both give L1234567: the second file would
  // push the first aside.
  for (const int number : {12345678, 10000000, 100000000}) {
    haldutest::UnitCapture listing(kListing);
    Text<8> name("garbage!");
    int ierr = 0;
    FILNAM("L", number, name, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(name.str(), "        ");
    const std::vector<std::string> got = listing.textLines();
    ASSERT_EQ(got.size(), 2u);
    char first[80];
    std::snprintf(first, sizeof first, " *** ERROR *** INTEGER PART OF FILENAME =%12d", number);
    EXPECT_EQ(got[0], first);
    EXPECT_EQ(got[1], "               MUST BE SMALLER THAN          10000000");
  }
}

}  // namespace
