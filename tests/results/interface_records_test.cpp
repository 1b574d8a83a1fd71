// Sequential interface records: the formatted and unformatted layouts on the
// file, reading them back with the look-ahead, text records, the DATE record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "results/interface_records.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "support/test_support.h"

namespace {

using haldutest::lines;
using haldutest::readFile;
using haldutest::TempDir;

constexpr int kUnit = 43;
// Form flag handed to WRTREC, REDREC and DATREC. It has to agree with the form the unit was opened
// in, since openUnit and the record calls are told separately.
constexpr int kFormatted = 1, kUnformatted = 2;

std::string fixture(const std::string& name) { return std::string(HALDU_TEST_DATA) + "/interface/" + name; }

// REPLACE makes a write start from an empty file, while OLD makes a read fail if the file is
// missing. A failed ASSERT leaves this helper and not the test that called it.
void openUnit(const std::string& path, bool formatted, bool write) {
  rio::OpenSpec openSpec;
  openSpec.file = path;
  openSpec.status = write ? "REPLACE" : "OLD";
  openSpec.form = formatted ? "FORMATTED" : "UNFORMATTED";
  openSpec.action = write ? "WRITE" : "READ";
  ASSERT_EQ(rio::open(kUnit, openSpec), 0) << path;
}

// The records of an unformatted file (4-byte length before and after each).
std::vector<std::string> unformattedRecords(const std::string& path) {
  // Read the whole file at once, so the unit must have been closed after writing before this is
  // called.
  const std::string bytes = readFile(path);
  std::vector<std::string> r;
  size_t p = 0;
  while (p + 4 <= bytes.size()) {
    uint32_t n = 0;
    std::memcpy(&n, bytes.data() + p, 4);
    r.push_back(bytes.substr(p + 4, n));
    // Steps over the leading length, the data and the trailing length: a 24-byte record takes 32
    // bytes of the file. The trailing length is skipped without being compared.
    p += 8 + n;
  }
  return r;
}

// The offset is in bytes. After an 8-character name, value k counted from 0 lies at 8 + 4k; in a
// tail record without a name it lies at 4k. memcpy is used because the bytes of a string need not
// be aligned for a float.
float realAt(const std::string& record, size_t offset) {
  float v = 0;
  std::memcpy(&v, record.data() + offset, 4);
  return v;
}

// One call of the reader with room for 100 values and 5 lines of 72.
struct Read {
  Text<8> name;
  float values[104] = {};
  // Starts at a count that no reading gives, like iostat below, so a call that fails to set it
  // shows up in the checks.
  int nv = -1;
  char text[5 * 72] = {};
  bool eof = false, complete = false;
  // The line count runs on over successive calls, so the tests compare it with the total read
  // since the file was opened.
  int lines = 0, iostat = -99;

  // maxValues may not exceed the 104 values held here, nor maxLines the 5 lines of text. Tests
  // pass a smaller maxValues to see where the reader stops storing.
  void operator()(bool formatted, int maxValues = 100, int maxLines = 5) {
    REDREC(kUnit, formatted ? kFormatted : kUnformatted, name, values, maxValues, nv, text, 72, maxLines, eof,
           complete, lines, iostat);
  }
  std::string line(int k) const { return std::string(text + (k - 1) * 72, 72); }
};

class InterfaceRecords : public ::testing::Test {
 protected:
  // The reader keeps what it has read ahead in this global block between calls. Unless it is reset
  // before another file is read, the first call would carry on from the previous file instead of
  // giving the priming record.
  void SetUp() override { reset_block(gInterfaceRecordLookAhead); }
  // Runs after a failed ASSERT too, so the next test finds the unit free. Several tests have
  // closed the unit themselves by then.
  void TearDown() override { rio::close(kUnit); }
  TempDir dir;
};

// The records of the golden files (tests/data/interface/make_golden_records.py
// writes them from the layouts alone), with the values a reader delivers.
struct GoldenRecord {
  // Blank-padded to 8 characters, as the reader delivers it, because the test compares the two
  // strings whole.
  const char* name;
  std::vector<float> values;  // as given to the writer
  std::vector<std::string> text;
  // Counts that the reader returns, which may exceed values.size(): formatted lines carry four
  // values, so 5 given values come back as 8.
  int nvFormatted, nvUnformatted;
};
// In file order, which the test relies on when it writes and reads in step. TEXT gives its number
// of lines in value 3 and the length of the last line in value 4. TDSETNAM packs lines and length
// into one number, 100 x lines + characters: 108 is one line of 8, 112 one line of 12.
const std::vector<GoldenRecord>& goldenRecords() {
  static const std::vector<GoldenRecord> r = {
      {"IDENT   ", {1, 12, 0, 0}, {}, 4, 4},
      {"TEXT    ", {1, 0, 2, 10}, {"HALDU GOLDEN RECORD FILE", "LAST LINE IS CUT HERE"}, 4, 4},
      {"TDSETNAM", {4, 1, 108, 112}, {"JACKETS1", "LEGS AND BRACES"}, 4, 4},
      {"BELOAD1 ", {101, 1, -2.5f, 0.1f, 7}, {}, 8, 8},
      // NDOF 3: 9 values, padded to 12 on the file.
      {"BNLOAD  ", {101, 1, 0, 0, 3, 3, 1500.5f, -20000.0f, 3.0e22f}, {}, 12, 12},
      {"BEWALO1 ", {1, 2, 1, 1, 5, 6, 7, 8, 9, 10, 11, 12}, {}, 12, 12},
      // Formatted the padding travels as a value; unformatted the reader
      // derives 4 + 1 x (2 + 1) = 7.
      {"BNWALO  ", {1, 1, 2, 1, 5, 6, 7}, {}, 8, 7},
      {"IEND    ", {0}, {}, 4, 4},
  };
  return r;
}

TEST_F(InterfaceRecords, GoldenFilesWrittenAndReadBothForms) {
  for (const bool formatted : {true, false}) {
    SCOPED_TRACE(formatted ? "formatted" : "unformatted");
    const std::string golden = fixture(formatted ? "records_golden.fem" : "records_golden_u.fem");
    const int fl = formatted ? kFormatted : kUnformatted;
    const std::string path = dir.file(formatted ? "g.fem" : "gu.fem");
    openUnit(path, formatted, true);
    int nl = 0, ios = -1;
    for (const GoldenRecord& g : goldenRecords()) {
      std::vector<float> v = g.values;
      // The writer fills the last group of four with zeros in the caller's array, so up to three
      // more elements must exist. The 99s make that filling visible.
      v.resize(v.size() + 3, 99.0f);
      std::string text;
      // Text lines are passed as one block of fixed width, here 40 characters a line, matching the
      // width given to WRTREC.
      for (const std::string& t : g.text) text += padded(t, 40);
      WRTREC(kUnit, fl, g.name, v.data(), static_cast<int>(g.values.size()), text.data(), 40,
             static_cast<int>(g.text.size()), nl, ios);
      ASSERT_EQ(ios, 0) << g.name;
      // Rounds the count up to a multiple of four: 9 values give 12, so elements 9 to 11 must now
      // be zero; with 12 values there is nothing to check.
      for (size_t k = g.values.size(); k < (g.values.size() + 3) / 4 * 4; ++k) EXPECT_EQ(v[k], 0.0f);
    }
    // Formatted: 18 lines; unformatted: the two tails are not counted.
    EXPECT_EQ(nl, 18 - (formatted ? 0 : 3));
    rio::close(kUnit);
    // Compared byte for byte. The reading below then uses the golden file, so it does not depend
    // on what the writer has just produced.
    EXPECT_EQ(readFile(path), readFile(golden));

    reset_block(gInterfaceRecordLookAhead);
    openUnit(golden, formatted, false);
    Read r;
    // The first call on a file only primes the look-ahead and returns a blank name; the golden
    // records start with the second call.
    r(formatted);
    EXPECT_EQ(r.name.str(), "        ");
    for (const GoldenRecord& g : goldenRecords()) {
      SCOPED_TRACE(g.name);
      r(formatted);
      ASSERT_EQ(r.iostat, 0);
      EXPECT_TRUE(r.complete);
      EXPECT_EQ(r.name.str(), g.name);
      const int nv = formatted ? g.nvFormatted : g.nvUnformatted;
      ASSERT_EQ(r.nv, nv);
      for (int k = 0; k < nv; ++k)
        EXPECT_EQ(r.values[k], k < static_cast<int>(g.values.size()) ? g.values[k] : 0.0f) << k;
      // The end is reported together with the last record, not by a further call, because the
      // reader has already looked past it.
      EXPECT_EQ(r.eof, std::string(g.name) == "IEND    ");
      if (std::string(g.name) == "TEXT    ") {
        EXPECT_EQ(r.line(1), padded("HALDU GOLDEN RECORD FILE", 72));
        // Value 4 of the TEXT record is 10, so the last line is cut after "LAST LINE " in both
        // forms.
        EXPECT_EQ(r.line(2), padded("LAST LINE ", 72));
      }
      if (std::string(g.name) == "TDSETNAM") {
        EXPECT_EQ(r.line(1), padded("JACKETS1", 72));
        // Value 4 is 112, one line of 12 characters. The unformatted record holds just those 12,
        // while a formatted line has 64 columns for the text and so brings back all 15.
        EXPECT_EQ(r.line(2), padded(formatted ? "LEGS AND BRACES" : "LEGS AND BRA", 72));
      }
    }
    rio::close(kUnit);
  }
}

TEST_F(InterfaceRecords, FormattedLineLayoutAndPadding) {
  const std::string path = dir.file("f.txt");
  openUnit(path, true, true);
  // Five values need an array of eight, since the writer sets elements 5 to 7 to zero.
  float five[8] = {1.0f, -0.25f, 123456789.0f, 1.0e-30f, 5.0f, 9.0f, 9.0f, 9.0f};
  float four[4] = {0.0f, 2.0f, 3.0f, 4.0f};
  // Given with a count of 0 further down: a line of four values is still written, with the array's
  // contents as they stand, so four elements must exist even then.
  float none[4] = {7.0f, 8.0f, 9.0f, 10.0f};
  int nl = 0, ios = -1;
  WRTREC(kUnit, kFormatted, "BELOAD1 ", five, 5, nullptr, 0, 0, nl, ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(nl, 2);
  // A name shorter than 8 characters is padded with blanks on the file.
  WRTREC(kUnit, kFormatted, "BNLOAD", four, 4, nullptr, 0, 0, nl, ios);
  EXPECT_EQ(nl, 3);
  WRTREC(kUnit, kFormatted, "IEND", none, 0, nullptr, 0, 0, nl, ios);
  EXPECT_EQ(nl, 4);
  rio::close(kUnit);
  // Values 6-8 were set to zero in the caller's array.
  EXPECT_EQ(five[5], 0.0f);
  EXPECT_EQ(five[7], 0.0f);
  // A line is 72 columns: 8 for the name, blank on a continuation line, and four fields of 16.
  // 123456789 appears as 1.23456792E+08 because that is the nearest single-precision value.
  const std::vector<std::string> want = {
      "BELOAD1   1.00000000E+00 -2.50000000E-01  1.23456792E+08  1.00000000E-30",
      "          5.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00",
      "BNLOAD    0.00000000E+00  2.00000000E+00  3.00000000E+00  4.00000000E+00",
      "IEND      7.00000000E+00  8.00000000E+00  9.00000000E+00  1.00000000E+01",
  };
  EXPECT_EQ(lines(readFile(path)), want);
}

TEST_F(InterfaceRecords, UnformattedGroupsAndWaveLoadTail) {
  const std::string path = dir.file("u.bin");
  openUnit(path, false, true);
  float five[8] = {1, 2, 3, 4, 5, 9, 9, 9};
  // BEWALO1 with value 3 = 1 and value 4 = 1: 5 + 1 x (3 x 1 + 4) = 12 values.
  float wave[12] = {1, 2, 1, 1, 5, 6, 7, 8, 9, 10, 11, 12};
  int nl = 0, ios = -1;
  WRTREC(kUnit, kUnformatted, "BELOAD1 ", five, 5, nullptr, 0, 0, nl, ios);
  WRTREC(kUnit, kUnformatted, "BEWALO1 ", wave, 12, nullptr, 0, 0, nl, ios);
  WRTREC(kUnit, kUnformatted, "IEND    ", five, 4, nullptr, 0, 0, nl, ios);
  EXPECT_EQ(ios, 0);
  // Two groups for BELOAD1, the head of BEWALO1 and IEND make 4, although the file holds five
  // records.
  EXPECT_EQ(nl, 4);  // the tail record of BEWALO1 is not counted
  rio::close(kUnit);

  const std::vector<std::string> recs = unformattedRecords(path);
  ASSERT_EQ(recs.size(), 5u);
  EXPECT_EQ(recs[0].substr(0, 8), "BELOAD1 ");
  // 8 characters of name and four values of 4 bytes.
  EXPECT_EQ(recs[0].size(), 24u);
  EXPECT_EQ(recs[1].substr(0, 8), "        ");
  EXPECT_EQ(realAt(recs[1], 8), 5.0f);
  for (size_t k = 1; k <= 3; ++k) EXPECT_EQ(realAt(recs[1], 8 + 4 * k), 0.0f);
  EXPECT_EQ(recs[3].size(), 32u);  // values 5..12 of BEWALO1, no name
  // The eighth value of the tail, at 7 x 4 = 28 bytes, is value 12 of the record.
  EXPECT_EQ(realAt(recs[3], 28), 12.0f);

  openUnit(path, false, false);
  Read r;
  r(false);  // priming
  r(false);
  EXPECT_EQ(r.name.str(), "BELOAD1 ");
  EXPECT_EQ(r.nv, 8);
  EXPECT_EQ(r.values[4], 5.0f);
  EXPECT_EQ(r.values[7], 0.0f);
  r(false);
  EXPECT_EQ(r.name.str(), "BEWALO1 ");
  // The tail carries no name, so the count is derived from values 3 and 4 of the head, by the sum
  // given above for the writer.
  EXPECT_EQ(r.nv, 12);
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.values[11], 12.0f);
  r(false);
  EXPECT_EQ(r.name.str(), "IEND    ");
  EXPECT_TRUE(r.eof);
  EXPECT_EQ(r.iostat, 0);
}

TEST_F(InterfaceRecords, FirstCallDeliversPrimingRecordThenOneRecordPerCall) {
  const std::string path = dir.file("plain.txt");
  haldutest::writeFile(path,
                       "IDENT     1.00000000E+00  1.00000000E+00  1.00000000E+00  0.00000000E+00\n"
                       "EXEC      2.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n"
                       "IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n");
  openUnit(path, true, false);
  Read r;
  r(true);
  EXPECT_EQ(r.name.str(), "        ");
  EXPECT_EQ(r.nv, 4);
  // IDENT has 0 as its fourth value on the file, so four ones show that these are the priming
  // values and not those of IDENT read too early.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(r.values[k], 1.0f);
  EXPECT_TRUE(r.complete);
  EXPECT_FALSE(r.eof);
  const char* names[] = {"IDENT   ", "EXEC    ", "IEND    "};
  for (const char* n : names) {
    r(true);
    EXPECT_EQ(r.name.str(), n);
    EXPECT_EQ(r.nv, 4);
    EXPECT_EQ(r.iostat, 0);
  }
  EXPECT_TRUE(r.eof);
  EXPECT_EQ(r.values[0], 0.0f);
  // Four calls but three lines: the last call had no line left to read.
  EXPECT_EQ(r.lines, 3);
}

TEST_F(InterfaceRecords, TextRecordLongerThanRoomIsConsumed) {
  openUnit(fixture("text_record.txt"), true, false);
  Read r;
  r(true);
  r(true);
  EXPECT_EQ(r.name.str(), "TEXT    ");
  EXPECT_EQ(r.nv, 4);
  EXPECT_EQ(r.line(1), std::string("text line 1") + std::string(61, '.'));
  EXPECT_EQ(r.line(5).substr(0, 11), "text line 5");
  r(true);
  EXPECT_EQ(r.name.str(), "BELOAD1 ");
  EXPECT_EQ(r.nv, 8);
  EXPECT_EQ(r.values[7], 8.0f);
  // Lines 6 and 7 were read: 1 header + 7 lines + 1 header read ahead, then 2 lines.
  EXPECT_EQ(r.lines, 11);

  // With room for every line, the last keeps value 4 characters only.
  rio::close(kUnit);
  reset_block(gInterfaceRecordLookAhead);
  openUnit(fixture("text_record.txt"), true, false);
  char text[8 * 72];
  Text<8> name;
  float values[100];
  int nv = 0, nl = 0, ios = 0;
  bool eof = false, complete = false;
  // The first call primes, the second delivers the TEXT record with all of its lines.
  for (int call = 0; call < 2; ++call)
    REDREC(kUnit, kFormatted, name, values, 100, nv, text, 72, 8, eof, complete, nl, ios);
  EXPECT_EQ(std::string(text + 6 * 72, 72), padded("text line 7 and more", 72));
}

TEST_F(InterfaceRecords, FileEndingInsideRecords) {
  openUnit(fixture("text_cut_short.txt"), true, false);
  Read r;
  r(true);
  r(true);
  EXPECT_EQ(r.name.str(), "TEXT    ");
  // Running out of file inside the text is an end, not an error: the status stays 0 and the record
  // is delivered with the line that was there.
  EXPECT_TRUE(r.eof);
  EXPECT_EQ(r.iostat, 0);
  EXPECT_EQ(r.nv, 4);
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.line(1), padded("only line", 72));
  rio::close(kUnit);

  // A record that fills the values exactly and is the last of the file.
  reset_block(gInterfaceRecordLookAhead);
  const std::string path = dir.file("full.txt");
  haldutest::writeFile(path,
                       "BELOAD1   1.00000000E+00  2.00000000E+00  3.00000000E+00  4.00000000E+00\n"
                       "          5.00000000E+00  6.00000000E+00  7.00000000E+00  8.00000000E+00\n");
  openUnit(path, true, false);
  // Room for exactly the 8 values of the record, so the end of the file has to be found when the
  // values are already full.
  r(true, 8);
  r(true, 8);
  EXPECT_TRUE(r.eof);
  EXPECT_EQ(r.nv, 8);
  EXPECT_EQ(r.values[7], 8.0f);
}

// A field without a decimal point has its last eight digits taken as decimals, as in Fortran input
// with eight decimals: the digits 12345 stand for 0.00012345. A point written in the field takes
// precedence.
TEST_F(InterfaceRecords, ValueFieldsWithImpliedDecimals) {
  openUnit(fixture("implied_decimals.txt"), true, false);
  Read r;
  r(true);
  r(true);
  EXPECT_EQ(r.name.str(), "VALUES  ");
  EXPECT_FLOAT_EQ(r.values[0], 0.00012345f);
  EXPECT_FLOAT_EQ(r.values[1], 1.0f);
  EXPECT_FLOAT_EQ(r.values[2], -2.5e-7f);
  EXPECT_FLOAT_EQ(r.values[3], 3.5f);
}

TEST_F(InterfaceRecords, NothingStoredBeyondRoom) {
  // Formatted: 12 values read with room for 6.
  const std::string path = dir.file("long.txt");
  haldutest::writeFile(path,
                       "BELOAD1   1.00000000E+00  2.00000000E+00  3.00000000E+00  4.00000000E+00\n"
                       "          5.00000000E+00  6.00000000E+00  7.00000000E+00  8.00000000E+00\n"
                       "          9.00000000E+00  1.00000000E+01  1.10000000E+01  1.20000000E+01\n"
                       "IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n");
  openUnit(path, true, false);
  Read r;
  // Marks the array so that a value stored beyond the room given can be seen; the array itself is
  // larger, so such a store would otherwise go unnoticed.
  for (float& v : r.values) v = -1.0f;
  r(true, 6);
  r(true, 6);
  // Values 7 and 8 share a line with 5 and 6 but are dropped, and complete is false to tell the
  // caller that the record was cut.
  EXPECT_EQ(r.nv, 6);
  EXPECT_FALSE(r.complete);
  EXPECT_EQ(r.values[5], 6.0f);
  EXPECT_EQ(r.values[6], -1.0f);
  // The group after the full values waits under a blank name.
  r(true, 6);
  EXPECT_EQ(r.name.str(), "        ");
  EXPECT_EQ(r.values[0], 9.0f);
  r(true, 6);
  EXPECT_EQ(r.name.str(), "IEND    ");
  rio::close(kUnit);

  // Unformatted BNWALO whose derived count (4 + 3 x (2 + 1) = 13) exceeds the room of 8.
  reset_block(gInterfaceRecordLookAhead);
  const std::string bin = dir.file("long.bin");
  openUnit(bin, false, true);
  // Value 3 is 2 and value 4 is 3, which gives the 13 values. The array has 16 elements to leave
  // room for filling up the last group.
  float wave[16] = {1, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  float end[4] = {};
  int nl = 0, ios = 0;
  WRTREC(kUnit, kUnformatted, "BNWALO  ", wave, 13, nullptr, 0, 0, nl, ios);
  WRTREC(kUnit, kUnformatted, "IEND    ", end, 4, nullptr, 0, 0, nl, ios);
  rio::close(kUnit);
  openUnit(bin, false, false);
  for (float& v : r.values) v = -1.0f;
  r(false, 8);
  r(false, 8);
  EXPECT_EQ(r.name.str(), "BNWALO  ");
  EXPECT_EQ(r.nv, 8);
  EXPECT_FALSE(r.complete);
  EXPECT_EQ(r.values[7], 8.0f);
  EXPECT_EQ(r.values[8], -1.0f);
  // Unlike the formatted case, no surplus comes under a blank name: the tail is a single record on
  // the file, and reading it passes over what was not stored.
  r(false, 8);
  EXPECT_EQ(r.name.str(), "IEND    ");
}

TEST_F(InterfaceRecords, FailedReadGivesBlankNameAndStatus) {
  const std::string path = dir.file("bad.txt");
  haldutest::writeFile(path,
                       "IDENT     1.00000000E+00  1.00000000E+00  1.00000000E+00  0.00000000E+00\n"
                       "          not a number at all\n");
  openUnit(path, true, false);
  Read r;
  r(true);
  // IDENT was read ahead by the first call. To deliver it, the reader must look at the next line,
  // whose blank name marks a continuation; its values cannot be read, so the call returns a blank
  // name instead of IDENT.
  r(true);
  EXPECT_NE(r.iostat, 0);
  EXPECT_EQ(r.name.str(), "        ");
  EXPECT_TRUE(r.complete);
  EXPECT_FALSE(r.eof);
}

TEST_F(InterfaceRecords, TextAndNamedTextRecordsRoundTrip) {
  for (const bool formatted : {true, false}) {
    SCOPED_TRACE(formatted ? "formatted" : "unformatted");
    reset_block(gInterfaceRecordLookAhead);
    const std::string path = dir.file(formatted ? "t.txt" : "t.bin");
    openUnit(path, formatted, true);
    // The caller's lines are 80 wide, more than the 72 characters a text line has on the file, so
    // the width of the array and that of the file differ.
    const std::string lineText[3] = {padded("first line", 80), padded("second line", 80), padded("third line", 80)};
    std::string text;
    for (const std::string& l : lineText) text += l;
    float textValues[4] = {1, 0, 3, 5};         // 3 lines, the last of 5 characters
    float tdValues[4] = {9, 7, 106, 211};       // a name of 6 characters, 2 lines of 11
    float end[4] = {};
    int nl = 0, ios = 0;
    const int fl = formatted ? kFormatted : kUnformatted;
    WRTREC(kUnit, fl, "TEXT    ", textValues, 4, text.data(), 80, 3, nl, ios);
    // The same block serves again: its first line is now the name of 6 characters, the other two
    // are the text lines of 11.
    WRTREC(kUnit, fl, "TDSETNAM", tdValues, 4, text.data(), 80, 3, nl, ios);
    WRTREC(kUnit, fl, "IEND    ", end, 4, nullptr, 0, 0, nl, ios);
    EXPECT_EQ(ios, 0);
    // A head and three lines for TEXT, the same for TDSETNAM, and one for IEND, in both forms.
    EXPECT_EQ(nl, 9);
    rio::close(kUnit);
    if (formatted) {
      const std::vector<std::string> got = lines(readFile(path));
      ASSERT_EQ(got.size(), 9u);
      EXPECT_EQ(got[3], padded("third", 72));
      // In the formatted form a named text line starts with 8 blanks and keeps 64 characters,
      // whatever length the head states: "first line" stays whole although the head says 6.
      EXPECT_EQ(got[5], "        " + padded("first line", 64));
      EXPECT_EQ(got[7], "        " + padded("third line", 64));
    } else {
      const std::vector<std::string> recs = unformattedRecords(path);
      ASSERT_EQ(recs.size(), 9u);
      EXPECT_EQ(recs[3], padded("third", 72));
      // Unformatted, the record is exactly as long as the head states: 106 gives 6 characters and
      // 211 gives 11, the blank after the words included.
      EXPECT_EQ(recs[5], "first ");
      EXPECT_EQ(recs[7], "third line ");
    }

    openUnit(path, formatted, false);
    Read r;
    r(formatted);
    r(formatted);
    EXPECT_EQ(r.name.str(), "TEXT    ");
    EXPECT_EQ(r.line(2), padded("second line", 72));
    EXPECT_EQ(r.line(3), padded("third", 72));
    r(formatted);
    EXPECT_EQ(r.name.str(), "TDSETNAM");
    // Compares just the characters the head counts, because the formatted form also returns the
    // rest of the line.
    EXPECT_EQ(r.line(1).substr(0, 6), "first ");
    EXPECT_EQ(r.line(3).substr(0, 11), "third line ");
    r(formatted);
    EXPECT_EQ(r.name.str(), "IEND    ");
    rio::close(kUnit);
  }
}

TEST_F(InterfaceRecords, UnformattedNamedTextLinesUpTo72Characters) {
  // A name line of 70 characters: the writer keeps 64 of them, another
  // writer may have put all 70; the reader takes either.
  const std::string path = dir.file("td.bin");
  openUnit(path, false, true);
  const std::string longLine = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQR";
  ASSERT_EQ(longLine.size(), 70u);
  // 170 means one line of 70 characters. The head keeps this number even though the writer stores
  // 64.
  float values[4] = {1, 1, 170, 0};
  int nl = 0, ios = 0;
  WRTREC(kUnit, kUnformatted, "TDNODE  ", values, 4, longLine.data(), 70, 1, nl, ios);
  float again[4] = {2, 1, 170, 0};
  // Built by hand because WRTREC would cut the line: one uwrite for the head, name and four
  // values, and one for the text, so the file gets the same two-record layout.
  const rio::Item head[] = {rio::Item("TDNODE  "), rio::arr(again, 4)};
  rio::uwrite(kUnit, rio::Items(head, 2));
  const rio::Item body[] = {rio::Item(std::string_view(longLine))};
  rio::uwrite(kUnit, rio::Items(body, 1));
  float end[4] = {};
  WRTREC(kUnit, kUnformatted, "IEND    ", end, 4, nullptr, 0, 0, nl, ios);
  rio::close(kUnit);
  EXPECT_EQ(unformattedRecords(path)[1], longLine.substr(0, 64));

  openUnit(path, false, false);
  Read r;
  r(false);
  r(false);
  ASSERT_EQ(r.iostat, 0);
  // The head promises 70 characters but the record holds 64; the reader takes what is there and
  // fills the line with blanks.
  EXPECT_EQ(r.line(1), padded(longLine.substr(0, 64), 72));
  r(false);
  ASSERT_EQ(r.iostat, 0);
  // The 2 shows that the second head was found, so the shorter text before it was passed over
  // correctly.
  EXPECT_EQ(r.values[0], 2.0f);
  EXPECT_EQ(r.line(1), padded(longLine, 72));
  r(false);
  EXPECT_EQ(r.name.str(), "IEND    ");
}

TEST_F(InterfaceRecords, DateRecord) {
  const std::string path = dir.file("date.txt");
  openUnit(path, true, true);
  int nl = 0, ios = -1;
  DATREC(kUnit, kFormatted, "Haldu", "7.5-00", "01-Jan-2024", nl, ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(nl, 5);
  rio::close(kUnit);
  const std::vector<std::string> got = lines(readFile(path));
  ASSERT_EQ(got.size(), 5u);
  // The head has the layout of a TEXT record: value 3 says 4 lines, value 4 that the last has 72
  // characters.
  EXPECT_EQ(got[0], "DATE      1.00000000E+00  0.00000000E+00  4.00000000E+00  7.20000000E+01");
  for (size_t k = 1; k < 5; ++k) {
    EXPECT_EQ(got[k].size(), 72u);
    EXPECT_EQ(got[k].substr(0, 8), "        ");
  }
  EXPECT_EQ(got[1].substr(8, 10), "DATE:     ");
  // A line has two halves after its 8 blanks: a label of 10 and 20 characters of content, then
  // from position 38 a label of 14 and 20 of content.
  EXPECT_EQ(got[1].substr(38, 14), "TIME:         ");
  EXPECT_EQ(got[1][54], ':');  // hh:mm:ss in columns 53-60
  EXPECT_EQ(got[2].substr(8, 30), "PROGRAM:  ORVEX HALDU         ");
  // The date was given as 01-Jan-2024 and comes out in capitals, blank-filled to the 20 characters
  // of its field.
  EXPECT_EQ(got[2].substr(38, 34), "VERSION:      7.5-00 01-JAN-2024  ");
  // What follows these labels depends on the machine and user running the test, so the labels
  // alone are compared.
  EXPECT_EQ(got[3].substr(8, 10), "COMPUTER: ");
  EXPECT_EQ(got[3].substr(38, 14), "INSTALLATION: ");
  EXPECT_EQ(got[4].substr(8, 10), "USER:     ");
  EXPECT_EQ(got[4].substr(38, 14), "ACCOUNT:      ");
  for (size_t k = 1; k < 5; ++k)
    for (char c : got[k]) EXPECT_FALSE(c >= 'a' && c <= 'z') << got[k];

  // Fewer than four lines, or lines shorter than 72: only blanked.
  char shortLines[4 * 60];
  // Filled with x so that a character left untouched would show. The 4 lines are there but 60
  // wide, so the width alone decides here.
  std::memset(shortLines, 'x', sizeof shortLines);
  DATLIN("HALDU", "7.5-00", "", 4, shortLines, 60);
  EXPECT_EQ(std::string(shortLines, sizeof shortLines), std::string(sizeof shortLines, ' '));
}

}  // namespace
