// Formatted records on units: line framing, raw bytes, positioning.
#include "units_test_util.h"

using namespace rio;

TEST_F(UnitsTest, LinesWithCarriageReturnsAndWithoutFinalNewline) {
  // CR LF endings, an empty line, bytes above 127, a lone CR inside a line,
  // and a last line without "\n".
  spit("in.txt", "ABC\r\n\r\nd\xe9\xff" "f\n" "x\ry\n" "last");
  ASSERT_EQ(rio::open(40, {.file = path("in.txt"), .status = "OLD", .action = "READ"}), 0);
  const char* expected[] = {"ABC", "", "d\xe9\xff\x66", "x\ry", "last"};  // \x66 is f
  std::string line;
  for (const char* e : expected) {
    ASSERT_EQ(read_line(40, line), 0);
    EXPECT_EQ(line, e);
  }
  EXPECT_EQ(read_line(40, line), IOS_EOF);
  EXPECT_EQ(line, "");
  EXPECT_EQ(read_line(40, line), IOS_EOF);

  // Backspace over the last line, which has no "\n".
  EXPECT_EQ(backspace(40), 0);  // before the end of file
  EXPECT_EQ(backspace(40), 0);
  EXPECT_EQ(read_line(40, line), 0);
  EXPECT_EQ(line, "last");
}

TEST_F(UnitsTest, WrittenBytesPassThroughUnchanged) {
  ASSERT_EQ(rio::open(40, {.file = path("out.lis"), .status = "NEW"}), 0);
  const std::string odd = std::string("\xb0 deg \x80\xff tab\t nul") + '\0' + "end";
  EXPECT_EQ(write_line(40, odd), 0);
  EXPECT_EQ(write_line(40, ""), 0);
  EXPECT_EQ(rio::close(40), 0);
  EXPECT_EQ(slurp("out.lis"), odd + "\n\n");
}

TEST_F(UnitsTest, FormattedBackspaceAndRewrite) {
  ASSERT_EQ(rio::open(40, {.file = path("f.txt")}), 0);
  for (const char* l : {"one", "", "three"}) ASSERT_EQ(write_line(40, l), 0);
  std::string line;
  EXPECT_EQ(backspace(40), 0);
  EXPECT_EQ(read_line(40, line), 0);
  EXPECT_EQ(line, "three");
  EXPECT_EQ(backspace(40), 0);
  EXPECT_EQ(backspace(40), 0);  // over the empty line
  EXPECT_EQ(read_line(40, line), 0);
  EXPECT_EQ(line, "");
  EXPECT_EQ(write_line(40, "new three"), 0);  // replaces "three" and ends the file
  EXPECT_EQ(backspace(40), 0);
  EXPECT_EQ(backspace(40), 0);
  EXPECT_EQ(backspace(40), 0);
  EXPECT_EQ(backspace(40), 0);  // already at the start
  EXPECT_EQ(read_line(40, line), 0);
  EXPECT_EQ(line, "one");
  EXPECT_EQ(endfile(40), 0);
  EXPECT_EQ(rio::close(40), 0);
  EXPECT_EQ(slurp("f.txt"), "one\n");
}

TEST_F(UnitsTest, LongRecordsAndManyRecordsSurviveBuffering) {
  ASSERT_EQ(rio::open(40, {.file = path("big.lis"), .status = "NEW"}), 0);
  const std::string longline(200000, 'L');
  EXPECT_EQ(write_line(40, longline), 0);
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(write_line(40, "line " + std::to_string(i)), 0);
  EXPECT_EQ(rewind(40), 0);  // flushes what is buffered
  std::string line;
  EXPECT_EQ(read_line(40, line), 0);
  EXPECT_EQ(line, longline);
  int n = 0;
  while (read_line(40, line) == 0) ++n;
  EXPECT_EQ(n, 20000);
  EXPECT_EQ(line, "");
}

// These go through the format engine; what is checked here is that records
// come from and go to the unit in order.
TEST_F(UnitsTest, FormattedStatementsOnUnits) {
  ASSERT_EQ(rio::open(41, {.file = path("rec.txt"), .status = "NEW"}), 0);
  const Text<8> name = "GNODE";
  EXPECT_EQ(writef(41, "(A8,1P,4E16.8)", name, 1.0f, -2.5f, 0.0f, 3.0f), 0);
  EXPECT_EQ(writef(41, "(I3/I3)", 7, 8), 0);  // two records from one statement
  EXPECT_EQ(writef(41, "(I2)", 12345), IOS_OUTPUT_CONVERSION);  // still written, as "**"
  EXPECT_EQ(rewind(41), 0);
  EXPECT_EQ(slurp("rec.txt"),
            "GNODE     1.00000000E+00 -2.50000000E+00  0.00000000E+00  3.00000000E+00\n"
            "  7\n  8\n**\n");

  Text<8> got;
  float v[4] = {};
  EXPECT_EQ(readf(41, "(A8,4E16.8)", got, rio::arr(v, 4)), 0);
  EXPECT_EQ(got.view(), "GNODE   ");
  EXPECT_EQ(v[1], -2.5f);
  EXPECT_EQ(v[3], 3.0f);
  // Format reversion takes the next record from the unit.
  int a = 0, b = 0;
  EXPECT_EQ(readf(41, "(I3)", a, b), 0);
  EXPECT_EQ(a * 10 + b, 78);
  std::string line;
  EXPECT_EQ(read_line(41, line), 0);
  EXPECT_EQ(line, "**");
  EXPECT_EQ(readf(41, "(I3)", a), IOS_EOF);
}

TEST_F(UnitsTest, CardModeReadLeavesTheNextRecordOnTheUnit) {
  spit("cards.txt", "    1    2\n    3    4\n");
  ASSERT_EQ(rio::open(42, {.file = path("cards.txt"), .status = "OLD", .action = "READ"}), 0);
  int v[3] = {0, 0, -9};
  const Item items[] = {rio::arr(v, 3)};
  EXPECT_EQ(rio::read(42, "(2I5)", items, ReadMode::Card), 0);
  EXPECT_EQ(v[0] * 10 + v[1], 12);
  EXPECT_EQ(v[2], -9);
  std::string line;
  EXPECT_EQ(read_line(42, line), 0);
  EXPECT_EQ(line, "    3    4");
}

TEST_F(UnitsTest, ListDirectedOnUnits) {
  ASSERT_EQ(rio::open(43, {.file = path("list.txt")}), 0);
  const int n = 3;
  const float x = 2.5f;
  const Item out[] = {Item(n), Item(x), Item("abc")};
  EXPECT_EQ(list_write(43, out), 0);
  EXPECT_EQ(write_line(43, "7, 'de'"), 0);
  EXPECT_EQ(write_line(43, "  8 /"), 0);
  EXPECT_EQ(rewind(43), 0);
  std::string first;
  EXPECT_EQ(read_line(43, first), 0);
  EXPECT_EQ(first[0], ' ');
  EXPECT_EQ(rewind(43), 0);
  int n2 = 0;
  float x2 = 0;
  const Item in[] = {Item(n2), Item(x2)};  // the rest of the record is passed over
  EXPECT_EQ(list_read(43, in), 0);
  EXPECT_EQ(n2, 3);
  EXPECT_EQ(x2, 2.5f);
  // One statement continued over two records, ended by a slash.
  int k = 0, m = 0, untouched = -1;
  Text<2> t;
  const Item in2[] = {Item(k), Item(t), Item(m), Item(untouched)};
  EXPECT_EQ(list_read(43, in2), 0);
  EXPECT_EQ(k, 7);
  EXPECT_EQ(t.view(), "de");
  EXPECT_EQ(m, 8);
  EXPECT_EQ(untouched, -1);
  EXPECT_EQ(list_read(43, in2), IOS_EOF);
}
