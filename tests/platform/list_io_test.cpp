// List-directed reads (separators, repeats, nulls, quoted texts, records)
// and the list-directed write form.
#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <string>

#include "platform/record_io.h"

namespace {

// Feeds records from memory, front first, and reports IOS_EOF once none are left. A record handed
// out is removed, so the size of left shows how far a read went.
struct Lines final : rio::RecordSource {
  std::deque<std::string> left;
  Lines(std::initializer_list<std::string> l) : left(l) {}
  int next(std::string& r) override {
    if (left.empty()) return rio::IOS_EOF;
    r = left.front();
    left.pop_front();
    return 0;
  }
};

TEST(ListRead, SeparatorsRepeatsAndNulls) {
  int i[6] = {-1, -1, -1, -1, -1, -1};
  const rio::Item it[] = {rio::arr(i, 6)};
  // The empty place between the two commas is the null for i[3], and 2*7 fills both i[4] and i[5].
  // The -1 preset makes an untouched item visible.
  EXPECT_EQ(rio::list_read_internal(" 1, 2 3,,2*7 ", it), 0);
  EXPECT_EQ(i[0], 1);
  EXPECT_EQ(i[1], 2);
  EXPECT_EQ(i[2], 3);
  EXPECT_EQ(i[3], -1);  // null value leaves the item as it was
  EXPECT_EQ(i[4], 7);
  EXPECT_EQ(i[5], 7);

  int j[5] = {9, 9, 9, 9, 9};
  const rio::Item jt[] = {rio::arr(j, 5)};
  // The first comma skips j[0], 2* skips j[1] and j[2], and 4 lands in j[3]. The slash ends the
  // read with status 0, so j[4] keeps 9 and not 5.
  EXPECT_EQ(rio::list_read_internal(",2*,4 /5", jt), 0);  // leading null, two nulls, slash ends
  EXPECT_EQ(j[0], 9);
  EXPECT_EQ(j[1], 9);
  EXPECT_EQ(j[2], 9);
  EXPECT_EQ(j[3], 4);
  EXPECT_EQ(j[4], 9);
}

TEST(ListRead, KindsAndQuotedTexts) {
  float x = 0;
  double d = 0;
  bool l = false, m = true;
  Text<6> a, b, c;
  const rio::Item it[] = {x, d, l, m, a, b, c};
  // Inside quotes a comma, blank or slash is text, and a doubled quote stands for one. A D
  // exponent reads like E, so -2.5D-1 is -0.25.
  EXPECT_EQ(rio::list_read_internal("1.5e2 -2.5D-1 .TRUE. f 'it''s' \"a,b /\" word", it), 0);
  EXPECT_EQ(x, 150.0f);
  EXPECT_EQ(d, -0.25);
  EXPECT_TRUE(l);
  EXPECT_FALSE(m);
  EXPECT_EQ(a.view(), "it's  ");
  EXPECT_EQ(b.view(), "a,b / ");
  EXPECT_EQ(c.view(), "word  ");
  Text<3> t;
  EXPECT_EQ(rio::list_read_internal("2*'abcdef'", {std::vector<rio::Item>{t, c}}), 0);
  EXPECT_EQ(t.view(), "abc");  // longer value truncated
  EXPECT_EQ(c.view(), "abcdef");
}

TEST(ListRead, ContinuesOverRecords) {
  float v[4] = {};
  Text<12> s;
  // The empty record and the comma that ends the third one add no null, so v[2] and v[3] get 3.0
  // and 4.0. An open quote runs on into the next record with no blank at the join.
  Lines src{"1.0 2.0", "", "  3.0,", "4.0 'two", "lines' extra"};
  const rio::Item it[] = {rio::arr(v, 4), s};
  EXPECT_EQ(rio::list_read_from(it, src), 0);
  EXPECT_EQ(v[2], 3.0f);
  EXPECT_EQ(v[3], 4.0f);
  EXPECT_EQ(s.view(), "twolines    ");
  EXPECT_EQ(src.left.size(), 0u);
}

TEST(ListRead, ErrorsAndEndOfFile) {
  int i = 0;
  float x = 0;
  bool l = false;
  EXPECT_EQ(rio::list_read_internal("1.5", {std::vector<rio::Item>{i}}), rio::IOS_LIST_SYNTAX);
  EXPECT_EQ(rio::list_read_internal("abc", {std::vector<rio::Item>{x}}), rio::IOS_LIST_SYNTAX);
  EXPECT_EQ(rio::list_read_internal("'1'", {std::vector<rio::Item>{i}}), rio::IOS_LIST_SYNTAX);
  EXPECT_EQ(rio::list_read_internal("0*5", {std::vector<rio::Item>{i}}), rio::IOS_LIST_SYNTAX);
  EXPECT_EQ(rio::list_read_internal("'ab'c", {std::vector<rio::Item>{i}}), rio::IOS_LIST_SYNTAX);
  EXPECT_EQ(rio::list_read_internal("yes", {std::vector<rio::Item>{l}}), rio::IOS_LIST_SYNTAX);
  // Well formed, but above the float limit of about 3.4e38, so the status differs from a syntax
  // error.
  EXPECT_EQ(rio::list_read_internal("1.e99", {std::vector<rio::Item>{x}}), rio::IOS_FLOAT_OVERFLOW);
  EXPECT_EQ(rio::list_read_internal("1 2", {std::vector<rio::Item>{i, i, i}}), rio::IOS_EOF);
  // The unclosed quote needs another record, so the end of input is reported, not the misfit of a
  // text with an integer as for '1' above.
  EXPECT_EQ(rio::list_read_internal("'open", {std::vector<rio::Item>{i}}), rio::IOS_EOF);
  Lines none{};
  EXPECT_EQ(rio::list_read_from({std::vector<rio::Item>{i}}, none), rio::IOS_EOF);
}

TEST(ListWrite, GeneralForm) {
  // Items refer to their values, which must outlive them: named here.
  const int one = 1, m23 = -23;
  const float r15 = 1.5f, r01 = 0.1f, z = 0.0f, nz = -0.0f, big = 1.5e10f, small = 1.0e-5f,
              huge = -3.0e38f, two = 2.0f, inf = std::numeric_limits<float>::infinity();
  const double d01 = 0.1, d100 = 1.0e100;
  const bool t = true, f = false;
  struct Case { std::vector<rio::Item> items; const char* expected; };
  // Neighbouring texts get no blank between them, hence abcd. A float shows 9 significant digits
  // and a double 17, enough to tell each value from its neighbours.
  const Case cases[] = {
      {{one, m23}, " 1 -23"},
      {{r15, r01, z, nz}, " 1.50000000 0.100000001 0.00000000 -0.00000000"},
      {{big, small, huge}, " 1.50000005E+10 9.99999975E-06 -3.00000001E+38"},
      {{d01, d100}, " 0.10000000000000001 1.0000000000000000E+100"},
      {{t, f, inf}, " T F Infinity"},
      {{"X =", two, "ab", "cd"}, " X = 2.00000000 abcd"},
      {{}, " "},
  };
  for (const Case& c : cases) {
    std::string rec;
    EXPECT_EQ(rio::list_record(rio::Items(c.items), rec), 0);
    EXPECT_EQ(rec, c.expected);
  }
  // What is written reads back to the same values.
  const float fx = 0.1f;
  const double gx = 1.0 / 3.0;
  std::string rec;
  rio::list_record({std::vector<rio::Item>{fx, gx}}, rec);
  float f2 = 0;
  double g2 = 0;
  EXPECT_EQ(rio::list_read_internal(rec, {std::vector<rio::Item>{f2, g2}}), 0);
  EXPECT_EQ(f2, fx);
  EXPECT_EQ(g2, gx);

  char buf[8];
  CharRef field(buf, 8);
  EXPECT_EQ(rio::list_write_internal(field, {std::vector<rio::Item>{42}}), 0);
  EXPECT_EQ(field.view(), " 42     ");
  // With its leading blank 1.50000000 takes 11 characters, and the field has 8.
  EXPECT_EQ(rio::list_write_internal(field, {std::vector<rio::Item>{1.5f}}), rio::IOS_RECORD_OVERFLOW);
}

}  // namespace
