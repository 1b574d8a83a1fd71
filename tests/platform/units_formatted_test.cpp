// Formatted records on units: line framing, raw bytes, positioning.
#include "units_test_util.h"

using namespace rio;

TEST_F(UnitsTest, LinesWithCarriageReturnsAndWithoutFinalNewline) {
  // CR LF endings, an empty line, bytes above 127, a lone CR inside a line,
  // and a last line without "\n".
  spit("in.txt", "ABC\r\n\r\nd\xe9\xff" "f\n" "x\ry\n" "last");
  ASSERT_EQ(rio::open(40, {.file = path("in.txt"), .status = "OLD", .action = "READ"}), 0);
  const char* expected[] = {"ABC", "", "d\xe9\xff" "f", "x\ry", "last"};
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
