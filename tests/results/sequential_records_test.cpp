// Records on formatted (QVX) and unformatted (QVB) results files: the
// layouts against golden files written by hand, the continuation of records
// longer than the caller's array, and reading records back in sequence.
#include <cstring>
#include <string>
#include <span>

#include "results/results_test_support.h"
#include "results/sequential_records.h"

namespace {

using haldutest::readFile;
using haldutest::writeFile;
using namespace resultstest;

// Sends record arrays to a results file or takes them from one, and checks the words, the lengths
// and the returned statuses. A writing test calls output() to connect kOut and choose it, put()
// for each record, then closes kOut before the file's bytes are compared. A reading test calls
// input() with literal text, built bytes or a file's contents, then next() for one record at a
// time. next() leaves its results in the fixture's fields, which the following call overwrites.
// Both directions share the layer's slot state, so loops that reuse a unit reset that state and
// close the unit between passes.
constexpr int kOut = 21;
constexpr int kIn = 22;

class SequentialRecords : public LayerTest {
 protected:
  // The units are closed before the base class drops the layer's state, so a test that stops at a
  // failed check leaves no connection behind for the next one.
  void TearDown() override {
    rio::close(kIn);
    rio::close(kOut);
    LayerTest::TearDown();
  }
  // Makes a new file on kOut the output file.
  std::string output(std::string_view form, std::string_view kind) {
    const std::string path = dir_.file(std::string(kind) + ".out");
    connect(kOut, path, form, "REPLACE");
    // Only the output side is chosen here. input() does the reverse, so a test may call both and
    // have an input and an output file chosen together.
    int in = 0, out = kOut, ierr = -1;
    SRES73(in, "DEFAULT", out, kind, 0, ierr);
    EXPECT_EQ(ierr, 0);
    return path;
  }
  // Makes the text (or bytes) the input file on kIn.
  void input(const std::string& contents, std::string_view form, std::string_view kind) {
    // The same file name and unit serve each call, so a test that calls this again has to close
    // kIn first.
    const std::string path = dir_.file("input");
    writeFile(path, contents);
    connect(kIn, path, form, "OLD", "READ");
    int in = kIn, out = 0, ierr = -1;
    SRES73(in, kind, out, "DEFAULT", 0, ierr);
    EXPECT_EQ(ierr, 0);
  }
  // Hides the namespace's put() and takes nw and lenrec apart, so a test can offer less room than
  // the record has words, or more. Zeros fill the array up to lenrec. PRES73 changes lenrec to the
  // number of words it dealt with, which is kept in lastLenrec for records that were cut.
  int put(std::string_view name, std::vector<float> record, int nw, int lenrec) {
    record.resize(std::max<size_t>(record.size(), static_cast<size_t>(lenrec)), 0.0f);
    int ierr = -1;
    PRES73(name, nw, record.data(), lenrec, ierr);
    lastLenrec = lenrec;
    return ierr;
  }
  // The next record of the input file.
  int next(int lenrec = 100) {
    // The fill of -99 shows up a word the reader did not store, even where a test expects zero.
    // The array never has fewer than four words, the size of a record's first line.
    record.assign(static_cast<size_t>(std::max(lenrec, 4)), -99.0f);
    int ierr = -1;
    lenrecOut = lenrec;
    results::readSequential(results::st().inputSlot, CharRef(name.c, 8), nw, record.data(), lenrecOut, ierr,
                            false);
    return ierr;
  }
  int lastLenrec = 0;
  Text<8> name;
  int nw = 0;
  int lenrecOut = 0;
  std::vector<float> record;
};

TEST_F(SequentialRecords, FormattedLayoutsMatchGoldenFile) {
  const std::string path = output("FORMATTED", "FORMATTED");
  const std::vector<float> nine = {9, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(put("GELREF1", nine, 9, 9), 0);
  // A type-2 record cut at LENREC 7 keeps the whole first line only.
  EXPECT_EQ(put("GELREF1", nine, 9, 7), 7304);
  // Word 1, the count, is not on the file for this group, so the first line carries words 2 to 5.
  // The second line would need words 6 to 9, beyond the 7 available.
  EXPECT_EQ(lastLenrec, 5);
  EXPECT_EQ(put("HIERARCH", {6, 1, 2, 3, 4, 5}, 6, 6), 0);
  EXPECT_EQ(put("GNODE", {5, 1, 7, 6, 0}, 4, 5), 0);  // a short first line ends after its last value
  // A FORMAT24 record changes the field width of the records after it, so the order of these calls
  // is part of the expected bytes.
  EXPECT_EQ(put("FORMAT24", {2, 24.16f}, 2, 4), 0);
  EXPECT_EQ(put("HIERARCH", {4, 0.25f, -3, 125}, 4, 4), 0);
  EXPECT_EQ(put("GCOORD", {6, 7, 1.5f, -20, 1e10f, 0.375f}, 6, 6), 0);
  EXPECT_EQ(put("FORMAT16", {2, 16.8f}, 2, 4), 0);
  EXPECT_EQ(put("GCOORD", {5, 8, 1.5f, -20, 0}, 5, 5), 0);
  EXPECT_EQ(put("IEND", {0, 0, 0, 0}, 4, 4), 0);
  rio::close(kOut);
  EXPECT_EQ(readFile(path), readFile(dataFile("records.qvx")));
}

TEST_F(SequentialRecords, UnformattedLayoutsMatchGoldenFile) {
  const std::string path = output("UNFORMATTED", "UNFORMATTED");
  // Slot numbers start at 1 and the state arrays at 0, hence the subtraction.
  EXPECT_EQ(results::st().recordSize[results::st().outputSlot - 1], 1024);
  EXPECT_EQ(put("IRECSIZE", {2, 3, 0, 0}, 4, 4), 0);
  // Word 2 of the IRECSIZE record becomes the slot's record size at once, so the nine-word
  // HIERARCH record below is already split by it.
  EXPECT_EQ(results::st().recordSize[results::st().outputSlot - 1], 3);
  const std::vector<float> nine = {9, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(put("HIERARCH", nine, 9, 9), 0);
  EXPECT_EQ(put("GELREF1", nine, 9, 9), 0);
  // Seven words with room for nine: values go out in whole groups of four after the count, 1 + 4 +
  // 4 = 9, so the two zeros that put() appends are written as well.
  EXPECT_EQ(put("GELREF1", {7, 1, 2, 3, 4, 5, 6}, 7, 9), 0);
  EXPECT_EQ(put("FORMAT24", {2, 24.16f, 0, 0}, 4, 4), 0);
  EXPECT_EQ(results::st().fieldWidth[results::st().outputSlot - 1], 24);
  EXPECT_EQ(put("IEND", {0, 0, 0, 0}, 4, 4), 0);
  rio::close(kOut);
  EXPECT_EQ(readFile(path), readFile(dataFile("records.qvb")));
}

TEST_F(SequentialRecords, UnformattedRecordStopsWhereTheArrayEnds) {
  output("UNFORMATTED", "UNFORMATTED");
  // The last group of four would reach past the array: the record stops
  // after its first line and says so.
  EXPECT_EQ(put("GELREF1", {7, 1, 2, 3, 4, 5, 6}, 7, 7), 7304);
  EXPECT_EQ(lastLenrec, 5);
  // A type-0 record longer than the array: whole pieces only.
  EXPECT_EQ(put("IRECSIZE", {2, 4, 0, 0}, 4, 4), 0);
  std::vector<float> record(20, 1.0f);
  // With a record size of 4 the words go out four at a time: 12 fit in the 14 available, while 16
  // would not.
  record[0] = 20;
  EXPECT_EQ(put("HIERARCH", record, 20, 14), 7304);
  EXPECT_EQ(lastLenrec, 12);
}

TEST_F(SequentialRecords, LongRecordIsContinuedWithMembers) {
  const std::string path = output("FORMATTED", "FORMATTED");
  // The array holds 6 words though the record is announced with 10, so the writer has to go by
  // lenrec and not by the count.
  std::vector<float> record = {10, 1, 2, 3, 4, 5};
  int lenrec = 6, ierr = -1;
  PRES73("HIERARCH", 10, record.data(), lenrec, ierr);
  EXPECT_EQ(ierr, 7304);
  EXPECT_EQ(lenrec, 4);
  // Words 5 and 6 of the first array did not reach the file, since only the full line of four was
  // written. The members therefore start at word 5, which is the returned lenrec plus one, and 4 +
  // 6 gives the announced 10.
  std::vector<float> rest = {6, 7, 8, 9, 10, 11};
  int nrec = 6;
  const int iref[3] = {};
  PREM73("HIERARCH", 6, iref, 0, 5, rest.data(), nrec, ierr);
  EXPECT_EQ(ierr, 0);
  rio::close(kOut);
  EXPECT_EQ(readFile(path),
            "HIERARCH  1.00000000E+01  1.00000000E+00  2.00000000E+00  3.00000000E+00\n"
            "          6.00000000E+00  7.00000000E+00  8.00000000E+00  9.00000000E+00\n"
            "          1.00000000E+01  1.10000000E+01\n");
}

TEST_F(SequentialRecords, InformationRecords) {
  const std::string path = output("FORMATTED", "FORMATTED");
  int ierr = -1;
  // The first size, 12, appears in each record written below. The second, 3, appears only for
  // MYGROUP, because the double-precision records carry 24.16 in that place.
  const int sizes[3] = {12, 3, 0};
  PTAB73("GNODE", sizes, 31, ierr);  // predefined, single precision: nothing
  EXPECT_EQ(ierr, 0);
  PTAB73("MYGROUP", sizes, 2, ierr);  // two references
  EXPECT_EQ(ierr, 0);
  PTAB73("RVNODDIS", sizes, 221, ierr);  // double precision: then "FORMAT24"
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(results::st().fieldWidth[results::st().outputSlot - 1], 24);
  // The FORMAT24 record written for RVNODDIS is already in force, so this record has 24-column
  // fields. The extra digits show 24.16 as a float holds it, 24.159999847.
  PTAB73("MYLIST", sizes, 200, ierr);  // no reference value: ITAB(1), then 24.16
  EXPECT_EQ(ierr, 0);
  rio::close(kOut);
  EXPECT_EQ(readFile(path),
            "MYGROUP  -4.00000000E+00  2.00000000E+00  1.20000000E+01  3.00000000E+00\n"
            "RVNODDIS -4.00000000E+00  2.21000000E+02  1.20000000E+01  2.41599998E+01\n"
            "FORMAT24            2.00           24.16\n"
            "MYLIST   -4.0000000000000000E+00  2.0000000000000000E+02  1.2000000000000000E+01  "
            "2.4159999847412109E+01\n"
            "FORMAT24            2.00           24.16\n");
}

TEST_F(SequentialRecords, ReadsRecordsInSequence) {
  input("GNODE     1.00000000E+00  7.00000000E+00  6.00000000E+00  0.00000000E+00\n"
        "GCOORD    7.00000000E+00  1.50000000E+00 -2.00000000E+01  3.00000000E+00\n"
        "GELREF1   1.00000000E+00  2.00000000E+00  3.00000000E+00  4.00000000E+00\n"
        "          5.00000000E+00  6.00000000E+00  7.00000000E+00  8.00000000E+00\n"
        "HIERARCH  1.00000000E+01  1.00000000E+00  2.00000000E+00  3.00000000E+00\n"
        "          4.00000000E+00  5.00000000E+00  6.00000000E+00  7.00000000E+00\n"
        "          8.00000000E+00  9.00000000E+00\n"
        "IEND      1.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n"
        "IEND      2.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n",
        "FORMATTED", "FORMATTED");
  EXPECT_EQ(next(), 7309);  // predefined group, the usual case on a sequential file
  EXPECT_EQ(name.str(), "GNODE   ");
  // The line has four values and the reader puts the count in front of them, which makes five
  // words.
  EXPECT_EQ(nw, 5);
  EXPECT_EQ(record[1], 1.0f);
  EXPECT_EQ(record[4], 0.0f);
  // GCOORD's first line was read with GNODE's record and waits in the slot.
  EXPECT_TRUE(results::st().pending[results::st().inputSlot - 1]);
  EXPECT_EQ(next(), 7309);
  EXPECT_EQ(name.str(), "GCOORD  ");
  EXPECT_EQ(nw, 5);
  EXPECT_EQ(record[3], -20.0f);
  EXPECT_EQ(next(), 7309);
  // Two lines of four values and the count: 1 + 4 + 4 = 9.
  EXPECT_EQ(nw, 9);
  EXPECT_EQ(record[0], 9.0f);
  EXPECT_EQ(record[8], 8.0f);
  // A type-0 record of 10 words with room for 6: the first four words and
  // 7304; the member reader returns the other six.
  EXPECT_EQ(next(6), 7304);
  EXPECT_EQ(name.str(), "HIERARCH");
  EXPECT_EQ(nw, 4);
  std::vector<float> rest(6, -1.0f);
  int restNw = 0, lenrec = 6, ierr = -1;
  const int iref[3] = {};
  // Reading goes on at word 5, just after the four words already returned, and the count of 10
  // leaves 6 words to fetch.
  GREM73("HIERARCH", restNw, iref, 0, 5, rest.data(), lenrec, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(restNw, 6);
  EXPECT_EQ(rest, (std::vector<float>{4, 5, 6, 7, 8, 9}));
  // The value in the IEND record decides the status: 1 gives 7302 and 2 gives 7301. A further read
  // past the end turns negative and writes the message.
  EXPECT_EQ(next(), 7302);  // end of a superelement
  EXPECT_EQ(next(), 7301);  // end of the file's data
  EXPECT_EQ(next(), -7301);
  EXPECT_TRUE(contains(messages(), "     End of result file data."));
}

TEST_F(SequentialRecords, ReadsWhatTheWritersWrote) {
  struct Expect {
    const char* name;
    int status, nw, word;  // word: a 1-based word to check
    float value;
  };
  // Lengths are those of the file and not of the arrays written: the GELREF1 record that was cut
  // comes back with 5 words, and the 6-word GCOORD record with 9 because its second line is filled
  // up. The FORMAT16 record has no row, since the reader passes over it without returning.
  const Expect qvx[] = {
      {"GELREF1 ", 7309, 9, 9, 8},   {"GELREF1 ", 7309, 5, 5, 4},  {"HIERARCH", 7309, 6, 6, 5},
      {"GNODE   ", 7309, 5, 3, 7},   {"FORMAT24", 7354, 0, 0, 0},  {"HIERARCH", 7309, 4, 4, 125},
      {"GCOORD  ", 7309, 9, 6, 0.375f}, {"GCOORD  ", 7309, 5, 2, 8}, {"IEND    ", 7301, 0, 0, 0},
  };
  // IRECSIZE has no row either: it is taken in silently, and the HIERARCH record that was split
  // into short pieces comes back whole. The seven-word GELREF1 record has 9 words here because its
  // padding was written.
  const Expect qvb[] = {
      {"HIERARCH", 7309, 9, 9, 8}, {"GELREF1 ", 7309, 9, 9, 8}, {"GELREF1 ", 7309, 9, 7, 6},
      {"FORMAT24", 7354, 0, 0, 0}, {"IEND    ", 7301, 0, 0, 0},
  };
  for (const bool formatted : {true, false}) {
    SCOPED_TRACE(formatted ? "QVX" : "QVB");
    reset_results_state();
    const char* kind = formatted ? "FORMATTED" : "UNFORMATTED";
    input(readFile(dataFile(formatted ? "records.qvx" : "records.qvb")), kind, kind);
    for (const Expect& e : formatted ? std::span<const Expect>(qvx) : std::span<const Expect>(qvb)) {
      SCOPED_TRACE(e.name);
      // Stops at the first wrong status, as the later rows would no longer match the records being
      // read.
      ASSERT_EQ(next(), e.status);
      EXPECT_EQ(name.str(), e.name);
      EXPECT_EQ(nw, e.nw);
      if (e.word > 0) {
        EXPECT_EQ(record[static_cast<size_t>(e.word - 1)], e.value);
      }
    }
    rio::close(kIn);
  }
}

TEST_F(SequentialRecords, InformationRecordDefinesGroupOnOutput) {
  // An unformatted input whose information record announces a
  // double-precision group; the formatted output receives its record.
  std::string bytes;
  // Frames the data as a sequential unformatted record, with its byte length before and after it.
  auto rec = [&](const std::string& data) {
    const uint32_t n = static_cast<uint32_t>(data.size());
    bytes.append(reinterpret_cast<const char*>(&n), 4);
    bytes += data;
    bytes.append(reinterpret_cast<const char*>(&n), 4);
  };
  // The name is filled with blanks to 8 characters, so it must not be longer than that.
  auto named = [&](const char* nm, std::vector<float> v) {
    std::string d = std::string(nm) + std::string(8 - std::strlen(nm), ' ');
    d.append(reinterpret_cast<const char*>(v.data()), 4 * v.size());
    rec(d);
  };
  // The count of -5 announces five words: four here and the field width in a record of its own.
  // The output record has only four, with the width in place of the last zero.
  named("MYGROUP", {-5, 221, 4, 0});
  const float extra[1] = {24.16f};
  rec(std::string(reinterpret_cast<const char*>(extra), 4));
  named("IEND", {2, 0, 0, 0});
  const std::string out = output("FORMATTED", "FORMATTED");
  input(bytes, "UNFORMATTED", "UNFORMATTED");
  // One call is enough: the information record is handled on the way and the status is that of
  // IEND.
  EXPECT_EQ(next(), 7301);
  rio::close(kOut);
  EXPECT_EQ(readFile(out),
            "MYGROUP  -4.00000000E+00  2.21000000E+02  4.00000000E+00  2.41599998E+01\n"
            "FORMAT24            2.00           24.16\n");
}

TEST_F(SequentialRecords, DamagedRecordsEndWithAStatus) {
  struct Case {
    const char* what;
    std::string text;
    int lenrec;
    int status;
  } const cases[] = {
      {"information record longer than the array",
       "MYGROUP  -1.00000000E+03  2.10000000E+01  1.00000000E+00  0.00000000E+00\n", 100, -7326},
      {"width taken from outside the values read",
       "MYGROUP  -5.00000000E+00 -5.00000000E+00  1.00000000E+00  0.00000000E+00\n"
       "          2.40000000E+01\n",
       100, -7326},
      {"value that is not a number", "GNODE     1.0000000XE+00\n", 100, -7326},
      {"continuation missing at the end of the file",
       "HIERARCH  6.00000000E+00  1.00000000E+00  2.00000000E+00  3.00000000E+00", 100, -7326},
  };
  // Each case starts from a fresh state, so a pending line or a group defined by the damaged
  // record before it cannot affect the result.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_results_state();
    input(c.text, "FORMATTED", "FORMATTED");
    EXPECT_EQ(next(c.lenrec), c.status);
    rio::close(kIn);
  }
}

TEST_F(SequentialRecords, OverflowOnReadKeepsTheRecord) {
  input("HIERARCH  6.00000000E+00  1.00000000E+00  2.00000000E+00  3.00000000E+00\n"
        "          1.00000000E+99  5.00000000E+00\n",
        "FORMATTED", "FORMATTED");
  // 1E+99 is beyond the range of a float, yet the record counts as read with all 6 words, and only
  // the message tells of the overflow.
  EXPECT_EQ(next(), 0);
  EXPECT_EQ(nw, 6);
  EXPECT_TRUE(contains(messages(), "     Overflow or Underflow occurred when reading formatted results file."));
}

// The text records of the golden files as record arrays: "DATE" with four
// lines and "TDSETNAM" of set 2 with a name line and a text line.
std::vector<float> packedRecord(std::vector<float> head, const std::vector<std::string>& lines) {
  std::vector<float> r = std::move(head);
  for (const std::string& l : lines) {
    // 21 words are enough for the longest line used here: 72 characters take 18 words, and a
    // header word makes 19.
    int words[21] = {}, length = 0, nw = 0;
    std::string text = l;
    TXPK00(CharRef(text.data(), static_cast<int>(text.size())), length, words, nw, 1);
    const size_t at = r.size();
    r.resize(at + static_cast<size_t>(nw));
    // The packed words are integers and characters, so their bits are copied; a conversion to
    // float would change them. For the same reason the tests compare text records with memcmp.
    std::memcpy(r.data() + at, words, static_cast<size_t>(nw) * 4);
  }
  // Word 1 is the length of the whole record, known only after the last line is added, so the zero
  // in head is just a placeholder.
  r[0] = static_cast<float>(r.size());
  return r;
}

std::vector<float> dateRecord() {
  return packedRecord({0, 1, 0, 4, 72}, {padded("        DATE:     01-JAN-2024         TIME:         12:00:00", 72),
                                         padded("        PROGRAM: HALDU        VERSION: 7.5-00", 72),
                                         padded("        COMPUTER: TEST", 72), padded("        USER: tester", 72)});
}

// The codes 108 and 129 each stand for one line, of 8 and of 29 characters. Packed they take 3 and
// 9 words, and with the head of 4 the record has 16.
std::vector<float> setNameRecord() { return packedRecord({0, 2, 108, 129}, {"  Braces", "diagonal braces of the jacket"}); }

TEST_F(SequentialRecords, TextRecordsMatchGoldenFiles) {
  for (const bool formatted : {true, false}) {
    SCOPED_TRACE(formatted ? "QVX" : "QVB");
    reset_results_state();
    const char* kind = formatted ? "FORMATTED" : "UNFORMATTED";
    const std::string path = output(kind, kind);
    if (!formatted) results::st().recordSize[results::st().outputSlot - 1] = 1024;
    const std::vector<float> date = dateRecord(), names = setNameRecord();
    EXPECT_EQ(date.size(), 81u);  // 5 + four lines of 19 words
    EXPECT_EQ(put("DATE", date, 81, 81), 0);
    EXPECT_EQ(put("TDSETNAM", names, 16, 16), 0);
    rio::close(kOut);
    EXPECT_EQ(readFile(path), readFile(dataFile(formatted ? "text.qvx" : "text.qvb")));

    // Read back: the same record arrays.
    input(readFile(path), kind, kind);
    EXPECT_EQ(next(), 0);  // "DATE" is read by its name
    EXPECT_EQ(name.str(), "DATE    ");
    EXPECT_EQ(nw, 81);
    EXPECT_EQ(std::memcmp(record.data(), date.data(), 81 * 4), 0);
    EXPECT_EQ(next(), 7309);
    EXPECT_EQ(nw, 16);
    EXPECT_EQ(std::memcmp(record.data(), names.data(), 16 * 4), 0);
    rio::close(kIn);
  }
}

TEST_F(SequentialRecords, TextRecordCutAndContinued) {
  const std::string path = output("FORMATTED", "FORMATTED");
  std::vector<float> date = dateRecord();
  // Room for the header and two lines: the other two follow as members.
  int lenrec = 43, ierr = -1;
  // 43 is 5 + 2 * 19, so the cut falls exactly between two lines and lenrec comes back unchanged.
  // The remaining 38 words are the other two lines, starting at word 44.
  PRES73("DATE", 81, date.data(), lenrec, ierr);
  EXPECT_EQ(ierr, 7304);
  EXPECT_EQ(lenrec, 43);
  int nrec = 38;
  const int iref[3] = {};
  PREM73("DATE", 38, iref, 0, 44, date.data() + 43, nrec, ierr);
  EXPECT_EQ(ierr, 0);
  rio::close(kOut);
  // The first line and four text lines, each of 72 characters and a line end. The golden file goes
  // on with the TDSETNAM record, so only this part is compared.
  EXPECT_EQ(readFile(path).substr(0, 73 * 5), readFile(dataFile("text.qvx")).substr(0, 73 * 5));
  // Reading with the same room: 7304, then the rest as members.
  input(readFile(path), "FORMATTED", "FORMATTED");
  EXPECT_EQ(next(43), 7304);
  EXPECT_EQ(lenrecOut, 43);
  std::vector<float> rest(40, 0.0f);
  int n = 0, room = 40;
  GREM73("DATE", n, iref, 0, 44, rest.data(), room, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(n, 38);
  EXPECT_EQ(std::memcmp(rest.data(), date.data() + 43, 38 * 4), 0);
}

TEST_F(SequentialRecords, NameAndTextLinesKeepAtMost64Characters) {
  // A type-4 record whose codes ask for 99 characters a line.
  input("TDSETNAM  1.00000000E+00  4.00000000E+00  1.99000000E+02  1.99000000E+02\n"
        "        " + std::string(99, 'N') + "\n"
        "        " + std::string(99, 'T') + "\n"
        "IEND      2.00000000E+00\n",
        "FORMATTED", "FORMATTED");
  EXPECT_EQ(next(), 7309);
  EXPECT_EQ(nw, 4 + 2 * 17);  // two texts of 64 characters in 17 words each
  int header = 0;
  std::memcpy(&header, record.data() + 4, 4);
  // The header word holds the text length times 256 plus the number of words, here 64 characters
  // in 17 words.
  EXPECT_EQ(header, 256 * 64 + 17);
  // The reader has moved past the full 99-character lines, so the next record is found where it
  // starts.
  EXPECT_EQ(next(), 7301);
}

}  // namespace
