// Text utilities: lengths, fields, name lookup, integers and reals as text.
#include "frame/text_utils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextUtils, LengthsAndPositionsTreatNulAsBlank) {
  // The length is given because the text holds NULs; without it the string would end at the first
  // one.
  const std::string blanks("  \0 \0", 5);
  EXPECT_EQ(LENTRM(blanks), 0);
  EXPECT_EQ(LENSTR(blanks), 0);
  EXPECT_EQ(NBLPOS(blanks), -1);
  // With nothing but blanks FNBPOS gives the length plus one, here 5 + 1 = 6, and 1 for an empty
  // text, whereas NBLPOS gives -1.
  EXPECT_EQ(FNBPOS(blanks), 6);

  const std::string word("\0 AB C\0 ", 8);
  // Positions count from 1: "A" is at 3 and "C" at 6. The NUL and blank after "C" are trimmed, but
  // the blank inside stays.
  EXPECT_EQ(LENTRM(word), 6);
  EXPECT_EQ(NBLPOS(word), 3);
  EXPECT_EQ(FNBPOS(word), 3);
  EXPECT_EQ(LENTRM(""), 0);
  EXPECT_EQ(FNBPOS(""), 1);
}

TEST(TextUtils, UpcaseAndStridx) {
  Text<8> t("aBz-9q");
  UPCASE(t);
  EXPECT_EQ(t.str(), "ABZ-9Q  ");

  const Text<6> list[] = {"MAT", "MATNO", "mat"};
  EXPECT_EQ(STRIDX("MATNO", list, 3), 2);
  EXPECT_EQ(STRIDX("mat   ", list, 3), 3);  // case-sensitive, trailing blanks ignored
  // Unlike KEYLST, STRIDX takes no abbreviations: "MA" begins two entries and still gives -1.
  EXPECT_EQ(STRIDX("MA", list, 3), -1);
  EXPECT_EQ(STRIDX("MAT", list, 0), -1);
}

TEST(TextUtils, FieldnSkipsRunsOfSeparators) {
  const std::string line = "  AB   CD";
  Text<4> field;
  int status = 9;
  FIELDN(line, 1, " ", field, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(field.str(), "AB  ");
  FIELDN(line, 2, " ", field, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(field.str(), "CD  ");
  // Separators after the last field do not make an empty third one: the status is -1 and the
  // output is blanked.
  FIELDN(line + "    ", 3, " ", field, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(field.str(), "    ");
  FIELDN("", 1, " ", field, status);
  EXPECT_EQ(status, -1);

  // A longer field than the output is cut; a two-character separator.
  FIELDN("LONGWORD", 1, " ", field, status);
  EXPECT_EQ(field.str(), "LONG");
  FIELDN("A,,B,,CD", 3, ",,", field, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(field.str(), "CD  ");
}

TEST(TextUtils, TxtcnvOptions) {
  // Texts keep their length. With an odd number of spare blanks, Centre puts the smaller half in
  // front (3 become 1 and 2) and CentreL the larger. X: removes the listed characters and closes
  // the gaps, while an unknown option such as "Q" changes nothing.
  struct Case {
    const char* in;
    const char* option;
    const char* out;
  } cases[] = {
      {"   ABC", "Left", "ABC   "},
      {"abc d ", "Upper", "ABC D "},
      {"AbC D ", "lower", "abc d "},
      {"AB    ", "Right", "    AB"},
      {" AB   ", "Centre", "  AB  "},
      {"ABC   ", "Centre", " ABC  "},
      {"ABC   ", "CentreL", "  ABC "},
      {"HELLO WORLD ", "Initial", "Hello World "},
      {"HELLO World ", "Initial", "HELLO World "},  // has a small letter: unchanged
      {"A B C ", "+H", "A-B-C-"},
      {"A-B-C-", "-H", "A B C "},
      {"A.B,C.", "X:.,", "ABC   "},
      {"A\tB\tC ", "-T", "A B C "},
      {" ABC  ", "Q", " ABC  "},
  };
  for (const Case& c : cases) {
    // TXTCNV works in place, so it gets a writable copy of the literal.
    std::string buf = c.in;
    TXTCNV(CharRef(buf.data(), static_cast<int>(buf.size())), c.option);
    EXPECT_EQ(buf, c.out) << c.option << " of [" << c.in << "]";
  }
}

TEST(TextUtils, KeylstExactAbbreviatedAndAmbiguous) {
  const Text<8> two[] = {"MATNO", "ADDNO"};
  EXPECT_EQ(KEYLST("mat", two, 2), 1);
  EXPECT_EQ(KEYLST("MATNOX", two, 2), 1);  // the entry is used up first
  EXPECT_EQ(KEYLST("X", two, 2), 0);
  const Text<8> amb[] = {"ADDNO", "AMPL"};
  // "A" abbreviates both entries, which gives -2; no match at all gives 0, and a single one its
  // position from 1.
  EXPECT_EQ(KEYLST("A", amb, 2), -2);
  const Text<8> both[] = {"MATNO", "MAT", "MATX"};
  EXPECT_EQ(KEYLST("MAT", both, 3), 2);  // the exact match wins

  // Each hyphen-separated part may abbreviate its part of the entry.
  const Text<16> args[] = {"RUN-MODE", "READ-ONLY", "RUN"};
  // "R" fits the first part of RUN-MODE and of READ-ONLY, but "M" fits just MODE, so the second
  // part settles it.
  EXPECT_EQ(KEYLST("R-M", args, 3), 1);
  EXPECT_EQ(KEYLST("RE-O", args, 3), 2);
  EXPECT_EQ(KEYLST("RU-X", args, 3), 0);
  // "run" also abbreviates RUN-MODE, but the exact entry wins, whatever the letter case.
  EXPECT_EQ(KEYLST("run", args, 3), 3);
}

TEST(TextUtils, InttxtOptions) {
  // length is the width in use, except for Left, where it is the number of characters written.
  // With Z the sign takes one place of the width: -42 in 5 gives "-0042". The field is blank past
  // the width.
  struct Case {
    int value;
    const char* option;
    int width;
    const char* out;
    int length;
  } cases[] = {
      {123, "Z", 6, "000123  ", 6},
      {-42, "Z", 5, "-0042   ", 5},
      {123, "Left", 6, "123     ", 3},
      {-7, "R", 4, "  -7    ", 4},
      {12, "C", 6, "  12    ", 6},
      {123, "C", 6, " 123    ", 6},
      {1234567, "R", 4, "****    ", 4},  // does not fit the width
  };
  for (const Case& c : cases) {
    Text<8> t("xxxxxxxx");
    int length = -1;
    INTTXT(c.value, c.option, t, c.width, length);
    EXPECT_EQ(t.str(), c.out) << c.value << " " << c.option;
    EXPECT_EQ(length, c.length) << c.value << " " << c.option;
  }
}

TEST(TextUtils, ReltxtPrettyForm) {
  // Trailing zeros go, but one digit stays after the point, as in "100.0" and "1.0E+07". The
  // smallest and largest values here change to an exponent, while zero stays plain.
  struct Case {
    float value;
    const char* out;
  } cases[] = {
      {1.5f, "1.5"}, {100.0f, "100.0"}, {-2.5f, "-2.5"}, {0.0f, "0.0"}, {5.0e-2f, "5.0E-02"},
      {1.0e7f, "1.0E+07"}, {-1.25e-5f, "-1.25E-05"}
  };
  for (const Case& c : cases) {
    Text<30> t;
    int length = -1;
    RELTXT(c.value, "Left", "Pretty", 0, t, 30, length);
    EXPECT_EQ(std::string(rtrim(t.view())), c.out) << c.value;
    EXPECT_EQ(length, static_cast<int>(std::string(c.out).size())) << c.value;
  }
}

TEST(TextUtils, ReltxtJustificationFormatAndFailure) {
  Text<10> t;
  int length = 0;
  RELTXT(1.5f, "Right", "Pretty", 0, t, 8, length);
  EXPECT_EQ(t.str(), "     1.5  ");
  EXPECT_EQ(length, 8);
  RELTXT(1.5f, "Centre", "Pretty", 0, t, 8, length);
  // Width 8 less 3 characters leaves 5 blanks: 2 go in front and 3 behind, and the field's last
  // two places are blank as well.
  EXPECT_EQ(t.str(), "  1.5     ");
  EXPECT_EQ(length, 8);

  // F8.3 alone gives "2.250" with three blanks in front. Left moves it to the start, and length
  // counts the 5 characters that remain.
  RELTXT(2.25f, "Left", "(F8.3)", 0, t, 10, length);
  EXPECT_EQ(t.str(), "2.250     ");
  EXPECT_EQ(length, 5);

  // Unknown option and a malformed format give stars over the width.
  RELTXT(2.25f, "Left", "Q", 0, t, 6, length);
  EXPECT_EQ(t.str(), "******    ");
  EXPECT_EQ(length, 6);
  // The format lacks its closing bracket.
  RELTXT(2.25f, "Left", "(F8.3", 0, t, 6, length);
  EXPECT_EQ(t.str(), "******    ");
  EXPECT_EQ(length, 6);
}

}  // namespace
