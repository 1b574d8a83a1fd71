// Texts of I/O status codes.
#include <gtest/gtest.h>

#include <string>

#include "frame/io_status.h"

namespace {

// Checks that IOSTXT gives either a table text behind the code, right-aligned in six columns, or a
// general operating-system line for other codes, padded or cut to the caller's field.
TEST(IoStatusText, TableEntriesAndOperatingSystemForm) {
  struct Case {
    int code;
    std::string text;
  };
  const Case cases[] = {
      {29, "    29:FILE NOT FOUND"},
      {21, "    21:DUPLICATE FILE SPECIFICATIONS"},
      {600, "   600:ACCESS NOT ALLOWED"},
      {616, "   616:INVALID NUMBER IN INPUT"},
      {58, "OPERATING SYSTEM MESSAGE NO.:     58"},
      {-1, "OPERATING SYSTEM MESSAGE NO.:     -1"},
      {0, "OPERATING SYSTEM MESSAGE NO.:      0"},
      {604, "OPERATING SYSTEM MESSAGE NO.:    604"},
  };
  for (const Case& c : cases) {
    // Filled beforehand to show that old contents are overwritten.
    Text<80> text("junk");
    IOSTXT(c.code, text);
    EXPECT_EQ(text.str(), padded(c.text, 80)) << c.code;
  }
  Text<80> t48;
  IOSTXT(48, t48);
  // For 48 just the seven-character prefix, six columns and a colon, and some text behind it are
  // required.
  EXPECT_EQ(t48.str().substr(0, 7), "    48:");
  EXPECT_GT(trimmed_len(t48), 7);
}

TEST(IoStatusText, ShortFieldsAreCut) {
  Text<30> t;
  IOSTXT(58, t);
  EXPECT_EQ(t.str(), "OPERATING SYSTEM MESSAGE NO.: ");
  Text<10> s;
  IOSTXT(29, s);
  EXPECT_EQ(s.str(), "    29:FIL");
}

}  // namespace
