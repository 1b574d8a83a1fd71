// Formatted input: numeric fields, implied decimals, exponents, blanks,
// texts, logicals, positioning, card mode and reversion over records.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>

#include "platform/record_io.h"

namespace {

// Records handed out one after the other, then end of file.
struct Lines final : rio::RecordSource {
  std::deque<std::string> left;
  int taken = 0;
  Lines(std::initializer_list<std::string> l) : left(l) {}
  int next(std::string& r) override {
    if (left.empty()) return rio::IOS_EOF;
    r = left.front();
    left.pop_front();
    ++taken;
    return 0;
  }
};

struct RealCase {
  const char* fmt;
  const char* field;
  double expected;
};

TEST(FormatRead, RealFields) {
  const RealCase cases[] = {
      {"(E10.2)", "12", 0.12},            // no point: the last d digits are decimals
      {"(F5.0)", "12", 12.0},
      {"(F5.2)", "150", 1.50},
      {"(E16.8)", "12345", 0.00012345},
      {"(E16.8)", "  1.23456789E+05", 123456.789},
      {"(F10.2)", "1.5-3", 1.5e-3},       // exponent with a sign alone
      {"(F10.2)", "1.5+3", 1.5e3},
      {"(F10.2)", "-1.5D2", -150.0},
      {"(F10.2)", "1.5e2", 150.0},
      {"(F10.2)", "12E2", 12.0},          // implied decimals apply before the exponent
      {"(F10.2)", " 1 2 ", 0.12},         // blanks ignored
      {"(F10.2)", " 1 .5 d 1", 15.0},
      {"(F10.2)", "", 0.0},               // all blank
      {"(F10.2)", "+", 0.0},
      {"(F10.2)", ".", 0.0},
      {"(F10.2)", "-.5", -0.5},
      {"(F10.2)", "0.000001", 1e-6},
      {"(BZ,F5.2)", "1 5  ", 105.0},      // blanks as zeros: 10500 with two decimals
      {"(BZ,F5.2)", "     ", 0.0},
      {"(BZ,F10.3)", "12345", 12.345},   // columns past a short record are no zeros
      {"(BZ,F10.3)", "1.0E+3", 1000.0},
      {"(BZ,F10.3)", "12345     ", 1234500.0},  // blanks inside the record are zeros
      {"(F10.2)", "-.", -0.0},           // a lone sign keeps its minus
      {"(F10.2)", "-E5", -0.0},
      {"(F10.2)", "-", -0.0},
      {"(2P,F10.0)", "12.5", 0.125},      // scale factor divides a field without exponent
      {"(2P,F10.0)", "12.5E0", 12.5},     // and has no effect with one
      {"(-1P,F10.2)", "3", 0.3},
      {"(10X,F5.1)", "xxxxxxxxxx 2.5", 2.5},
      {"(T3,F3.1)", "9912399", 12.3},
      {"(F10.2)", "1e-400", 0.0},         // underflow reads zero
      {"(F10.2)", "Infinity", HUGE_VAL},
      {"(G10.3)", "4.25", 4.25},
      {"(ES10.3)", "4.25", 4.25},
      {"(D10.3)", "4", 0.004},
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE(std::string(c.fmt) + " '" + c.field + "'");
    double d = -7.0;
    float f = -7.0f;
    EXPECT_EQ(rio::readi(c.field, c.fmt, d), 0) << c.fmt << " '" << c.field << "'";
    EXPECT_EQ(d, c.expected) << c.fmt << " '" << c.field << "'";
    EXPECT_EQ(rio::readi(c.field, c.fmt, f), 0) << c.fmt << " '" << c.field << "'";
    EXPECT_EQ(f, static_cast<float>(c.expected)) << c.fmt << " '" << c.field << "'";
    EXPECT_EQ(std::signbit(d), std::signbit(c.expected));
    EXPECT_EQ(std::signbit(f), std::signbit(c.expected));
  }
}

TEST(FormatRead, ConversionErrorsAndOverflow) {
  struct Bad { const char* fmt; const char* field; int status; };
  const Bad cases[] = {
      {"(F10.2)", "1.2.3", rio::IOS_INPUT_CONVERSION},
      {"(F10.2)", "abc", rio::IOS_INPUT_CONVERSION},
      {"(F10.2)", "1.5+", rio::IOS_INPUT_CONVERSION},
      {"(F10.2)", "1.5e", rio::IOS_INPUT_CONVERSION},
      {"(F10.2)", "1,5", rio::IOS_INPUT_CONVERSION},
      {"(F10.2)", "1e999", rio::IOS_FLOAT_OVERFLOW},
      {"(F10.2)", "-1.e39", rio::IOS_FLOAT_OVERFLOW},  // beyond a real
      {"(I5)", "-", rio::IOS_INPUT_CONVERSION},
      {"(I5)", "1.5", rio::IOS_INPUT_CONVERSION},
      {"(I12)", "2147483648", rio::IOS_INPUT_CONVERSION},
      {"(L5)", "  x", rio::IOS_INPUT_CONVERSION},
      {"(A5)", "abc", rio::IOS_INPUT_CONVERSION},      // text into a real
  };
  for (const Bad& c : cases) {
    float f = -7.0f;
    int i = -7;
    bool l = false;
    const char* fm = c.fmt;
    int st = 0;
    if (fm[1] == 'I') st = rio::readi(c.field, fm, i);
    else if (fm[1] == 'L') st = rio::readi(c.field, fm, l);
    else st = rio::readi(c.field, fm, f);
    EXPECT_EQ(st, c.status) << c.fmt << " '" << c.field << "'";
    EXPECT_EQ(f, -7.0f);
    EXPECT_EQ(i, -7);
  }
  double d = 0;
  EXPECT_EQ(rio::readi("1.e39", "(F10.2)", d), 0);
  EXPECT_EQ(d, 1e39);
  EXPECT_EQ(rio::readi("1e39", "(F10.2)", d), 0);  // two implied decimals
  EXPECT_EQ(d, 1e37);
  EXPECT_EQ(rio::readi("1.e309", "(F10.2)", d), rio::IOS_FLOAT_OVERFLOW);
}

TEST(FormatRead, IntegersLogicalsTexts) {
  int i = 0, j = 0;
  EXPECT_EQ(rio::readi("-1 2    7", "(I4,I5)", i, j), 0);
  EXPECT_EQ(i, -12);
  EXPECT_EQ(j, 7);
  EXPECT_EQ(rio::readi("1  ", "(BZ,I3)", i), 0);
  EXPECT_EQ(i, 100);
  EXPECT_EQ(rio::readi("-2147483648", "(I11)", i), 0);
  EXPECT_EQ(i, -2147483647 - 1);

  bool a = false, b = true, c = false;
  EXPECT_EQ(rio::readi(" .TRUE.  f   t", "(L7,L3,G4.1)", a, b, c), 0);
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(c);

  // Aw: rightmost characters into a shorter item, blank padding of a longer one.
  Text<3> shorter;
  Text<8> longer("zzzzzzzz");
  EXPECT_EQ(rio::readi("abcdefghij", "(A6,A3)", shorter, longer), 0);
  EXPECT_EQ(shorter.view(), "def");
  EXPECT_EQ(longer.view(), "ghi     ");
  // A without a width takes the item's length; columns past the record read as blanks.
  Text<4> w4;
  EXPECT_EQ(rio::readi("ab", "(A)", w4), 0);
  EXPECT_EQ(w4.view(), "ab  ");
  // A 70-character text field read as A40 (card text fields).
  Text<70> name("x");
  EXPECT_EQ(rio::readi("          model.dat", "(10X,A40)", name), 0);
  EXPECT_EQ(rtrim(name.view()), "model.dat");
  EXPECT_EQ(name.view().size(), 70u);
}

// A card read ends quietly when its descriptors run out; the rest stay as
// they were. Values past column 80 are blank unless the line is longer.
TEST(FormatRead, CardMode) {
  float v[5] = {0, 0, 0, 0, 0};
  const std::string card = "CARD      1.5       2.5";
  EXPECT_EQ(rio::read_internal(card, "(10X,3F10.0)", {std::vector<rio::Item>{rio::arr(v, 5)}},
                               rio::ReadMode::Card),
            0);
  EXPECT_FLOAT_EQ(v[0], 1.5f);
  EXPECT_FLOAT_EQ(v[1], 2.5f);
  EXPECT_EQ(v[2], 0.0f);  // past the end of the card text
  EXPECT_EQ(v[3], 0.0f);
  // The same read in the standard mode wants a second record.
  EXPECT_EQ(rio::read_internal(card, "(10X,3F10.0)", {std::vector<rio::Item>{rio::arr(v, 5)}}),
            rio::IOS_EOF);

  std::string long_card(80, ' ');
  long_card += "   42";
  float w[2] = {};
  EXPECT_EQ(rio::read_internal(long_card, "(75X,2F5.0)", {std::vector<rio::Item>{rio::arr(w, 2)}},
                               rio::ReadMode::Card),
            0);
  EXPECT_EQ(w[1], 42.0f);
  EXPECT_EQ(rio::read_internal(long_card.substr(0, 80), "(75X,2F5.0)",
                               {std::vector<rio::Item>{rio::arr(w, 2)}}, rio::ReadMode::Card),
            0);
  EXPECT_EQ(w[1], 0.0f);
}

// Reversion and "/" read further records; the end of the file is -1.
TEST(FormatRead, RecordsAndReversion) {
  Text<8> name;
  float v[8] = {};
  Lines src{"NAME      1.00000000E+00 -2.49999999E-07  1.23456789E+05         12345",
            "          3.00000006E+20 -1.00000000E-30  7.00000000E+00  1.00000001E-01"};
  const rio::Item items[] = {name, rio::arr(v, 4)};
  EXPECT_EQ(rio::format_read("(A8,4E16.8)", items, src), 0);
  EXPECT_EQ(name.view(), "NAME    ");
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v[1], -2.5e-7f);  // the nine digits give back the same real
  EXPECT_EQ(v[2], 123456.789f);
  EXPECT_EQ(v[3], 0.00012345f);
  const rio::Item items2[] = {name, rio::arr(v + 4, 4)};
  EXPECT_EQ(rio::format_read("(A8,4E16.8)", items2, src), 0);
  EXPECT_EQ(name.view(), "        ");
  EXPECT_EQ(v[4], 3.0e20f);
  EXPECT_EQ(v[7], 0.1f);
  EXPECT_EQ(rio::format_read("(A8,4E16.8)", items2, src), rio::IOS_EOF);

  int k[5] = {};
  Lines two{"1 2", "3 4", "5"};
  const rio::Item ki[] = {rio::arr(k, 5)};
  EXPECT_EQ(rio::format_read("(2I2)", ki, two), 0);
  EXPECT_EQ(k[4], 5);
  Lines slash{"1", "skipped", "3"};
  EXPECT_EQ(rio::format_read("(I2,2/I2)", ki, slash), rio::IOS_EOF);  // the third value wants a 4th record
  EXPECT_EQ(k[0], 1);
  EXPECT_EQ(k[1], 3);
  Lines none{};
  EXPECT_EQ(rio::format_read("(I2)", ki, none), rio::IOS_EOF);
}

TEST(FormatRead, BadFormatsFail) {
  float f = 0;
  EXPECT_EQ(rio::readi("1", "(F5.2", f), rio::IOS_FORMAT_SYNTAX);
  EXPECT_EQ(rio::readi("1", "('lit',F5.2)", f), rio::IOS_FORMAT_SYNTAX);  // no literal in input
  EXPECT_EQ(rio::readi("1", "(5X)", f), rio::IOS_FORMAT_LOOP);
  EXPECT_EQ(rio::readi("1", "(T32767,1000000(TR32767,F5.0))", f), 0);
  EXPECT_EQ(f, 0.0f);
}

}  // namespace
