// Unformatted sequential records: byte layout, partial reads, positioning.
#include "units_test_util.h"

#include "platform/text.h"

using namespace rio;

namespace {
// IEEE 754 binary32/binary64 encodings, little-endian byte order:
// 1.0f = 3f800000, -2.5f = c0200000, 3.0f = 40400000, 1.0 = 3ff0000000000000.
constexpr const char* kRecordHex =
    "20000000"                          // 32 bytes follow
    "474e4f4445202020"                  // "GNODE   "
    "0000803f" "000020c0" "00000000" "00004040"
    "07000000"                          // integer 7
    "01000000"                          // logical true
    "20000000";                         // the same count again
}  // namespace

TEST_F(UnitsTest, UnformattedRecordByteLayout) {
  ASSERT_EQ(rio::open(30, {.file = path("r.bin"), .status = "NEW", .form = "UNFORMATTED"}), 0);
  const Text<8> name = "GNODE";
  const float v[4] = {1.0f, -2.5f, 0.0f, 3.0f};
  const int n = 7;
  const bool flag = true;
  ASSERT_EQ(uwrite(30, {{Item(name), arr(v, 4), Item(n), Item(flag)}}), 0);
  const double d = 1.0;
  ASSERT_EQ(uwrite(30, {{Item(d)}}), 0);
  ASSERT_EQ(uwrite(30, {}), 0);  // an empty record still has its two counts
  ASSERT_EQ(rio::close(30), 0);
  EXPECT_EQ(hex(slurp("r.bin")), std::string(kRecordHex) +
                                     "08000000" "000000000000f03f" "08000000" +
                                     "00000000" "00000000");
}

TEST_F(UnitsTest, UnformattedReadWholePartialAndTooMuch) {
  ASSERT_EQ(rio::open(30, {.file = path("r.bin"), .form = "UNFORMATTED"}), 0);
  const Text<8> name = "GNODE";
  const float v[4] = {1.0f, -2.5f, 0.0f, 3.0f};
  for (int rec = 1; rec <= 3; ++rec) ASSERT_EQ(uwrite(30, {{Item(name), arr(v, 4), Item(rec)}}), 0);
  ASSERT_EQ(rewind(30), 0);

  Text<8> got;
  float w[4] = {};
  int rec = 0;
  EXPECT_EQ(uread(30, {{Item(got), arr(w, 4), Item(rec)}}), 0);
  EXPECT_EQ(got.view(), "GNODE   ");
  EXPECT_EQ(w[1], -2.5f);
  EXPECT_EQ(rec, 1);

  // The first items of a longer record; the rest of the record is skipped.
  float first = 0;
  EXPECT_EQ(uread(30, {{Item(got), Item(first)}}), 0);
  EXPECT_EQ(first, 1.0f);

  // More than the record holds: 67, the items that fit are filled, and the
  // next read starts at the next record.
  int extra = -5;
  rec = 0;
  EXPECT_EQ(uread(30, {{Item(got), arr(w, 4), Item(rec), Item(extra)}}), IOS_TOO_MUCH_DATA);
  EXPECT_EQ(rec, 3);
  EXPECT_EQ(extra, -5);
  EXPECT_EQ(uread(30, {{Item(got)}}), IOS_EOF);
  EXPECT_EQ(uread(30, {{Item(got)}}), IOS_EOF);

  // Formatted reads and writes do not apply to this unit.
  std::string line;
  EXPECT_EQ(read_line(30, line), IOS_READ_ERROR);
  EXPECT_EQ(write_line(30, "text"), IOS_WRITE_ERROR);
}

TEST_F(UnitsTest, UnformattedBackspaceRewriteAndEndfile) {
  ASSERT_EQ(rio::open(30, {.file = path("r.bin"), .form = "UNFORMATTED"}), 0);
  for (int i = 1; i <= 3; ++i) {
    const float vals[3] = {float(i), float(i), float(i)};
    ASSERT_EQ(uwrite(30, {{Item(i), arr(vals, i)}}), 0);  // records of different length
  }
  int k = 0;
  // Backspace right after writing steps over the last record written.
  EXPECT_EQ(backspace(30), 0);
  EXPECT_EQ(uread(30, {{Item(k)}}), 0);
  EXPECT_EQ(k, 3);
  // After an end of file, backspace steps back before that end only; the
  // next backspace steps over the last record.
  EXPECT_EQ(uread(30, {{Item(k)}}), IOS_EOF);
  EXPECT_EQ(backspace(30), 0);
  EXPECT_EQ(uread(30, {{Item(k)}}), IOS_EOF);
  EXPECT_EQ(backspace(30), 0);
  EXPECT_EQ(backspace(30), 0);
  EXPECT_EQ(backspace(30), 0);
  EXPECT_EQ(uread(30, {{Item(k)}}), 0);
  EXPECT_EQ(k, 2);

  // Writing after reading makes the new record the last one.
  ASSERT_EQ(rewind(30), 0);
  EXPECT_EQ(uread(30, {{Item(k)}}), 0);
  const int nine = 9;
  EXPECT_EQ(uwrite(30, {{Item(nine)}}), 0);
  ASSERT_EQ(rewind(30), 0);
  std::vector<int> seen;
  while (uread(30, {{Item(k)}}) == 0) seen.push_back(k);
  EXPECT_EQ(seen, (std::vector<int>{1, 9}));

  // End-file cuts the file at the current position.
  ASSERT_EQ(rewind(30), 0);
  EXPECT_EQ(uread(30, {{Item(k)}}), 0);
  EXPECT_EQ(endfile(30), 0);
  EXPECT_EQ(uread(30, {{Item(k)}}), IOS_EOF);
  // Read again from the start, nothing behind the cut comes back (the
  // stream had read ahead over it).
  ASSERT_EQ(rewind(30), 0);
  EXPECT_EQ(uread(30, {{Item(k)}}), 0);
  EXPECT_EQ(uread(30, {{Item(k)}}), IOS_EOF);
  const int four = 4;
  EXPECT_EQ(uwrite(30, {{Item(four)}}), 0);  // a write after the end goes on there
  ASSERT_EQ(rewind(30), 0);
  EXPECT_EQ(backspace(30), 0);  // at the start: nothing to do
  EXPECT_EQ(rio::close(30), 0);
  EXPECT_EQ(hex(slurp("r.bin")),
            "08000000" "01000000" "0000803f" "08000000" "04000000" "04000000" "04000000");
}

TEST_F(UnitsTest, DamagedUnformattedFilesAreReadErrors) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"trailing count differs", std::string("\x04\0\0\0" "abcd" "\x05\0\0\0", 12)},
      {"file ends inside the data", std::string("\x08\0\0\0" "abcd", 8)},
      {"file ends inside the count", std::string("\x04\0", 2)},
      {"huge count in a small file", std::string("\xff\xff\xff\x7f" "abcd" "\x04\0\0\0", 12)},
      {"negative count", std::string("\xfc\xff\xff\xff" "abcd", 8)},
  };
  for (const Case& c : cases) {
    spit("bad.bin", c.bytes);
    ASSERT_EQ(rio::open(31, {.file = path("bad.bin"), .status = "OLD", .form = "UNFORMATTED"}), 0);
    int k = 0;
    EXPECT_EQ(uread(31, {{Item(k)}}), IOS_READ_ERROR) << c.what;
    ASSERT_EQ(rio::close(31), 0);
  }
  // A damaged trailing count also stops a backspace.
  spit("bad.bin", std::string("\x04\0\0\0" "abcd" "\x05\0\0\0", 12));
  ASSERT_EQ(rio::open(31, {.file = path("bad.bin"), .status = "OLD", .form = "UNFORMATTED",
                      .position = "APPEND"}), 0);
  EXPECT_EQ(backspace(31), IOS_READ_ERROR);
}
