// Work-array slots of the interface-file toolkit: the table set up for the
// program's 99 arrays, holding, finding round-robin and freeing slots, and
// the toolkit's identification.
#include <gtest/gtest.h>

#include <string>

#include "results/qvx_slots.h"
#include "platform/block.h"

namespace {

class ArraySlots : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_block(gArraySlotTable);
    setupArraySlots(99);
  }
  void TearDown() override { reset_block(gArraySlotTable); }
  static const ArraySlot& slot(int k) { return gArraySlotTable.slots[k - 1]; }
};

TEST_F(ArraySlots, TableForTheProgramsArrays) {
  for (int k = 1; k <= 99; ++k) {
    SCOPED_TRACE(k);
    if (k <= 9 || k >= 51) {
      EXPECT_EQ(slot(k).status, 0);
      EXPECT_EQ(slot(k).owner.str(), "<NONE>");
      EXPECT_EQ(rtrim(slot(k).text.view()), "FREE");
    } else if (k == 10 || k >= 45) {
      EXPECT_EQ(slot(k).status, 2);
      EXPECT_EQ(slot(k).owner.str(), "QVXTOL");
      EXPECT_EQ(rtrim(slot(k).text.view()), "INTERNAL QVXTOOL ARRAY");
    } else {
      EXPECT_EQ(slot(k).status, 2);
      EXPECT_EQ(slot(k).owner.str(), "TEVLIN");
    }
  }
  // With fewer than 50 arrays the toolkit keeps 7 to 10 and the rest is not opened.
  setupArraySlots(30);
  EXPECT_EQ(slot(6).status, 0);
  EXPECT_EQ(slot(7).status, 2);
  EXPECT_EQ(slot(11).status, 0);
  EXPECT_EQ(slot(31).status, -2);
  EXPECT_EQ(rtrim(slot(31).text.view()), "NOT OPENED");
}

TEST_F(ArraySlots, HoldFindAndFree) {
  int a = 0, b = 0, st = -9;
  QVXSLA("PTAB73", "POINTER TABLE GNODE", a, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(a, 1);
  QVXSLA("PTAB73", "POINTER TABLE GCOORD", b, st);
  EXPECT_EQ(b, 2);
  // Found in turn without a start slot, with the whole text returned.
  Text<50> text("POINTER TABLE");
  int k = 0;
  QVXSLF("PTAB73", text, k, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(rtrim(text.view()), "POINTER TABLE GNODE");
  EXPECT_EQ(text.sub(15, 22), std::string_view("GNODE   "));
  text = "POINTER TABLE";
  k = 0;
  QVXSLF("PTAB73", text, k, st);
  EXPECT_EQ(k, 2);
  text = "POINTER TABLE";
  k = 0;
  QVXSLF("PTAB73", text, k, st);
  EXPECT_EQ(k, 1);  // round again
  // A start slot searches from there; another owner or text does not match.
  text = "POINTER TABLE";
  k = 2;
  QVXSLF("PTAB73", text, k, st);
  EXPECT_EQ(k, 2);
  text = "POINTER TABLE";
  QVXSLF("OTHER", text, k, st);
  EXPECT_EQ(st, 1);
  text = "POINTER TABLE X";
  QVXSLF("PTAB73", text, k, st);
  EXPECT_EQ(st, 1);

  QVXSLI(a, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(slot(a).status, 0);
  QVXSLI(a, st);
  EXPECT_EQ(st, 1);  // already free
  QVXSLI(10, st);
  EXPECT_EQ(st, -2);  // internal: left
  EXPECT_EQ(slot(10).status, 2);
  QVXSLI(100, st);
  EXPECT_EQ(st, -1);
  QVXSLI(0, st);
  EXPECT_EQ(st, -1);
  QVXSLA("USER", "X", a, st);
  QVXSLI(-1, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(slot(2).status, 0);
  EXPECT_EQ(slot(45).status, 2);
}

TEST_F(ArraySlots, NoFreeSlot) {
  int k = 0, st = 0;
  for (int n = 0; n < 58; ++n) {  // slots 1-9 and 51-99
    QVXSLA("PTAB73", "POINTER TABLE", k, st);
    ASSERT_EQ(st, 0);
  }
  EXPECT_EQ(k, 99);
  k = 5;
  QVXSLA("PTAB73", "POINTER TABLE", k, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(k, 5);  // unchanged
}

TEST(ToolkitIdentification, NameVersionAndDate) {
  char name[7], title[100], version[10], t1[10], t2[100], date[11];
  QVXTOOLD(CharRef(name, 7), CharRef(title, 100), CharRef(version, 10), CharRef(t1, 10), CharRef(t2, 100),
           CharRef(date, 11));
  EXPECT_EQ(std::string(name, 7), "QVXTOOL");
  EXPECT_EQ(rtrim(std::string_view(title, 100)), "Orvex Interface File Toolkit");
  EXPECT_EQ(rtrim(std::string_view(version, 10)), "8.3-10");
  EXPECT_TRUE(is_blank(std::string_view(t1, 10)));
  const std::string d(date, 11);  // dd-MMM-yyyy
  EXPECT_EQ(d[2], '-');
  EXPECT_EQ(d[6], '-');
  EXPECT_TRUE(std::isupper(static_cast<unsigned char>(d[3])) && std::isupper(static_cast<unsigned char>(d[5])));
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(d[0])) && std::isdigit(static_cast<unsigned char>(d[10])));
}

}  // namespace
