// Formatted output: every descriptor, overflow, scale factor, positioning,
// groups and reversion. The expected strings of the descriptor table were
// produced once with gfortran 12 from the same formats and values.
#include <gtest/gtest.h>

#include <cmath>
#include <bit>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/record_io.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// One value of a case, kept alive while its Item is used.
struct Val {
  enum K { Real, Real2, Double, Int, Logical, Chars } k = Real;
  float f = 0;
  double d = 0;
  int i = 0;
  bool l = false;
  std::string s;
};
Val F(float v) { Val x; x.k = Val::Real; x.f = v; return x; }
Val F2(float v) { Val x; x.k = Val::Real2; x.f = v; return x; }
Val Dd(double v) { Val x; x.k = Val::Double; x.d = v; return x; }
Val I(int v) { Val x; x.k = Val::Int; x.i = v; return x; }
Val L(bool v) { Val x; x.k = Val::Logical; x.l = v; return x; }
Val C(const char* v) { Val x; x.k = Val::Chars; x.s = v; return x; }

std::vector<rio::Item> items_of(const Val& v) {
  switch (v.k) {
    case Val::Real: return {rio::Item(v.f)};
    case Val::Real2: return {rio::Item(v.f), rio::Item(v.f)};
    case Val::Double: return {rio::Item(v.d)};
    case Val::Int: return {rio::Item(v.i)};
    case Val::Logical: return {rio::Item(v.l)};
    case Val::Chars: return {rio::Item(v.s)};
  }
  return {};
}

struct OutCase {
  const char* fmt;
  Val v;
  const char* expected;
};

TEST(FormatWrite, DescriptorTableMatchesFortranOutput) {
  const OutCase cases[] = {
    {"(F8.3)", F(3.14159f), "   3.142"},
    {"(F8.3)", F(-3.14159f), "  -3.142"},
    {"(F4.3)", F(0.5f), ".500"},
    {"(F5.3)", F(0.5f), "0.500"},
    {"(F3.3)", F(0.5f), "***"},
    {"(F5.2)", F(-0.001f), "-0.00"},
    {"(F5.2)", F(-0.0f), "-0.00"},
    {"(F3.0)", F(0.2f), " 0."},
    {"(F6.1)", F(12345.0f), "******"},
    {"(F10.4)", Dd(2.5e-5), "    0.0000"},
    {"(F6.2)", Dd(0.125), "  0.12"},
    {"(F6.2)", Dd(0.375), "  0.38"},
    {"(F20.2)", Dd(1.0e15), " 1000000000000000.00"},
    {"(SP,F8.3)", F(2.5f), "  +2.500"},
    {"(SP,F8.3,SS,F8.3)", F2(2.5f), "  +2.500   2.500"},
    {"(1P,F8.3)", F(1.2345f), "  12.345"},
    {"(-2P,F8.1)", F(1234.5f), "    12.3"},
    {"(-3P,F8.1)", Dd(56789.0), "    56.8"},
    {"(E12.4)", F(1234.5678f), "  0.1235E+04"},
    {"(E12.4)", F(-0.000123456f), " -0.1235E-03"},
    {"(E10.4)", F(0.5f), "0.5000E+00"},
    {"(E9.4)", F(-0.5f), "*********"},
    {"(E12.4)", Dd(1.234e100), "  0.1234+101"},
    {"(E12.4)", Dd(1.234e-100), "  0.1234E-99"},
    {"(E12.4E3)", Dd(1.234e100), " 0.1234E+101"},
    {"(E12.4E1)", Dd(1.234e10), "************"},
    {"(E12.4)", Dd(1.234e-300), "  0.1234-299"},
    {"(D12.4)", Dd(1.234e5), "  0.1234D+06"},
    {"(D12.4)", Dd(1.234e100), "  0.1234+101"},
    {"(ES12.4)", Dd(1.234e5), "  1.2340E+05"},
    {"(ES12.4)", F(0.0f), "  0.0000E+00"},
    {"(ES12.3)", F(9.9996f), "   1.000E+01"},
    {"(1PE16.8)", F(0.1f), "  1.00000001E-01"},
    {"(1PE16.8)", F(0.0f), "  0.00000000E+00"},
    {"(1PE16.8)", F(-123456.7f), " -1.23456703E+05"},
    {"(E16.8)", Dd(0.1), "  0.10000000E+00"},
    {"(2PE16.8)", F(1.2345f), "  12.3450005E-01"},
    {"(-2PE16.8)", F(1.2345f), "  0.00123450E+03"},
    {"(E12.3)", F(1.0e-39f), "   0.100E-38"},
    {"(E12.3)", F(-0.0f), "  -0.000E+00"},
    {"(G12.5)", F(0.0f), "  0.0000    "},
    {"(G12.5)", F(0.1f), " 0.10000    "},
    {"(G12.5)", F(0.05f), " 0.50000E-01"},
    {"(G12.5)", F(99999.5f), " 0.10000E+06"},
    {"(G12.5)", F(12345.0f), "  12345.    "},
    {"(G12.5)", F(0.099999999f), " 0.10000    "},
    // G at its switch values: the exact binary value rounded to d digits
    // decides (Fortran 2008 10.7.5.2.2 with rounding to nearest). 999.5 is
    // exact and a tie, rounded to even: 1000 needs four digits, E form.
    // 0.09995 is stored below the tie (0.0999499...), 99.95 above it
    // (99.95000...03), 9.995 below it (9.99499...).
    {"(G10.3)", Dd(999.5), " 0.100E+04"},
    {"(G10.3)", Dd(999.49), "  999.    "},
    {"(G10.3)", Dd(0.09995), " 0.999E-01"},
    {"(G10.3)", Dd(0.0999500001), " 0.100    "},
    {"(G10.3)", Dd(99.95), "  100.    "},
    {"(G10.3)", Dd(9.995), "  9.99    "},
    {"(1PG15.6)", F(1.5f), "    1.50000    "},
    {"(1PG15.6)", F(1.5e10f), "   1.500000E+10"},
    {"(G14.5E3)", Dd(1.5e200), "  0.15000E+201"},
    {"(G10.3)", I(42), "        42"},
    {"(G5.1)", L(true), "    T"},
    {"(I5)", I(-123), " -123"},
    {"(I5.3)", I(7), "  007"},
    {"(I5.0)", I(0), "     "},
    {"(I2)", I(-12), "**"},
    {"(SP,I5)", I(7), "   +7"},
    {"(I11)", I(-2147483647), "-2147483647"},
    {"(L3)", L(false), "  F"},
    {"(A3)", C("abcdef"), "abc"},
    {"(A6)", C("xy"), "    xy"},
    {"(A)", C("xy "), "xy "},
    {"(F5.2)", F(kNaN), "  NaN"},
    {"(F2.1)", F(kNaN), "**"},
    {"(F12.2)", F(kInf), "    Infinity"},
    {"(F8.2)", F(kInf), "Infinity"},
    {"(F3.1)", F(kInf), "Inf"},
    {"(F8.2)", F(-kInf), "    -Inf"},
    {"(F4.1)", F(-kInf), "-Inf"},
    {"(SP,F8.2)", F(kInf), "    +Inf"},
    {"(E12.4)", F(-kInf), "   -Infinity"},
  };
  for (const OutCase& c : cases) {
    const auto items = items_of(c.v);
    std::vector<std::string> recs;
    const int st = rio::format_records(c.fmt, rio::Items(items), recs);
    ASSERT_EQ(recs.size(), 1u) << c.fmt;
    EXPECT_EQ(recs[0], c.expected) << c.fmt;
    const bool starred = std::string(c.expected).find('*') != std::string::npos;
    EXPECT_EQ(st, starred ? rio::IOS_OUTPUT_CONVERSION : 0) << c.fmt;
  }
}

std::vector<std::string> write_all(std::string_view fmt, std::initializer_list<rio::Item> items,
                                   int expect_status = 0) {
  std::vector<std::string> recs;
  EXPECT_EQ(rio::format_records(fmt, rio::Items(items.begin(), items.size()), recs), expect_status)
      << fmt;
  return recs;
}

using Recs = std::vector<std::string>;

// Positioning, groups, colon and reversion (expected records from gfortran).
TEST(FormatWrite, PositioningGroupsAndReversion) {
  EXPECT_EQ(write_all("(A,5X,A,T2,A,TL1,A,TR2,A)", {"abc", "d", "X", "Y", "Z"}),
            Recs{"aYc Z   d"});
  EXPECT_EQ(write_all("(A,5X)", {"abc"}), Recs{"abc"});  // trailing skip adds nothing
  EXPECT_EQ(write_all("(T5,A)", {"x"}), Recs{"    x"});
  EXPECT_EQ(write_all("(2(I3,:,\",\"))", {1, 2, 3}), (Recs{"  1,  2,", "  3"}));
  EXPECT_EQ(write_all("(I3,(I2,I3))", {1, 2, 3, 4, 5, 6, 7}), (Recs{"  1 2  3", " 4  5", " 6  7"}));
  EXPECT_EQ(write_all("(I3,2(I2,I3))", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
            (Recs{"  1 2  3 4  5", " 6  7 8  9", "10 11"}));
  // Reversion to the last group of the outer level, with its repeat count.
  EXPECT_EQ(write_all("('h',2(I2),(I3,I3),'t')", {1, 2, 3, 4, 5, 6}),
            (Recs{"h 1 2  3  4t", "  5  6t"}));
  // Items run out at the next data descriptor: literals before it still go out.
  EXPECT_EQ(write_all("('a=',I2,' b=',I2)", {7}), Recs{"a= 7 b="});
  EXPECT_EQ(write_all("('x',/,2/,'y')", {}), (Recs{"x", "", "", "y"}));
  EXPECT_EQ(write_all("(3I3)", {rio::arr(std::vector<int>{1, 2, 3, 4, 5}.data(), 5)}),
            (Recs{"  1  2  3", "  4  5"}));
  EXPECT_EQ(write_all("('it''s',\"a \"\"q\"\"\")", {}), Recs{"it'sa \"q\""});
  EXPECT_EQ(write_all("()", {}), Recs{""});
  // Letters in either case, blanks ignored.
  EXPECT_EQ(write_all(" ( i 3 , 1 x , f 6 . 2 ,e10.3e1, a ) ", {5, 1.5f, 2.0, "z"}),
            Recs{"  5   1.50  0.200E+1z"});
}

// The scale factor stays in force for the rest of the format, across
// reversion, until 0P.
TEST(FormatWrite, ScaleFactorPersists) {
  EXPECT_EQ(write_all("(1PE12.4,F8.3)", {1.5f, 1.5f}), Recs{"  1.5000E+00  15.000"});
  EXPECT_EQ(write_all("(1PE12.4,0P,F8.3)", {1.5f, 1.5f}), Recs{"  1.5000E+00   1.500"});
  EXPECT_EQ(write_all("(1P,E12.4,(E12.4))", {1.5f, 2.5f, 3.5f}),
            (Recs{"  1.5000E+00  2.5000E+00", "  3.5000E+00"}));
  // ES ignores it; G in its F range ignores it.
  EXPECT_EQ(write_all("(2P,ES10.2,G10.3)", {150.0f, 1.5f}), Recs{"  1.50E+02  1.50    "});
}

// The most frequent record of the load files: a header line and a
// continuation line (expected text from gfortran).
TEST(FormatWrite, LoadRecordLayout) {
  const float v[8] = {1.0f, -2.5e-7f, 123456.789f, 0.0f, 3.0e20f, -1.0e-30f, 7.0f, 0.1f};
  EXPECT_EQ(write_all("(A8,1P,4E16.8)", {"NAME    ", rio::arr(v, 4)}),
            Recs{"NAME      1.00000000E+00 -2.49999999E-07  1.23456789E+05  0.00000000E+00"});
  EXPECT_EQ(write_all("(A8,1P,4E16.8)", {"        ", rio::arr(v + 4, 4)}),
            Recs{"          3.00000006E+20 -1.00000000E-30  7.00000000E+00  1.00000001E-01"});
  // A shorter name is right-justified by A8, as in Fortran.
  EXPECT_EQ(write_all("(A8)", {"NAME"}), Recs{"    NAME"});
}

// The load-file record for floats of every class against printf's
// "%16.8E", which rounds the exact value to nearest, ties to even, and
// writes the same text while the exponent has two digits (all floats):
// random bit patterns (subnormals included), powers of ten, values that
// round up into the next decade, the tie 2^-13 = 1.220703125E-04, zeros of
// both signs; infinities and NaN as the engine writes them.
TEST(FormatWrite, LoadRecordMatchesPrintfForEveryFloatClass) {
  std::mt19937 rng(1248);
  std::vector<float> v;
  for (int i = 0; i < 40000; ++i) v.push_back(std::bit_cast<float>(static_cast<uint32_t>(rng())));
  for (int e = -45; e <= 38; ++e) {
    const float f = static_cast<float>(std::pow(10.0, e));
    v.insert(v.end(), {f, -f, std::nextafter(f, 0.0f), std::nextafter(f, kInf)});
  }
  for (const float f : {9.99999999f, 9.9999995f, 99999.9995f, 0.999999996f, 1.220703125e-4f, 0.0f, -0.0f,
                        std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::max()})
    v.push_back(f);
  while (v.size() % 4 != 0) v.push_back(1.0f);
  std::vector<std::string> recs;
  for (size_t i = 0; i < v.size(); i += 4) {
    const float* p = v.data() + i;
    ASSERT_EQ(rio::format_records("(A8,1P,4E16.8)", {std::vector<rio::Item>{"NAME    ", rio::arr(p, 4)}}, recs), 0);
    ASSERT_EQ(recs.size(), 1u);
    std::string want = "NAME    ";
    for (int k = 0; k < 4; ++k) {
      char buf[32];
      if (std::isnan(p[k])) std::snprintf(buf, sizeof buf, "%16s", "NaN");
      else if (std::isinf(p[k])) std::snprintf(buf, sizeof buf, "%16s", p[k] < 0 ? "-Infinity" : "Infinity");
      else std::snprintf(buf, sizeof buf, "%16.8E", static_cast<double>(p[k]));
      want += buf;
    }
    ASSERT_EQ(recs[0], want) << std::hexfloat << p[0] << " " << p[1] << " " << p[2] << " " << p[3];
  }
}

// A vector kept from statement to statement keeps its strings: a record of
// the same length is written without a new allocation.
TEST(FormatWrite, KeptRecordsReuseTheirStorage) {
  const float v[4] = {1.0f, 2.0f, 3.0f, 4.0f};
  std::vector<std::string> recs;
  ASSERT_EQ(rio::format_records("(A8,1P,4E16.8)", {std::vector<rio::Item>{"NAME    ", rio::arr(v, 4)}}, recs), 0);
  const char* storage = recs.at(0).data();
  ASSERT_EQ(rio::format_records("(A8,1P,4E16.8)", {std::vector<rio::Item>{"OTHER   ", rio::arr(v, 4)}}, recs), 0);
  EXPECT_EQ(recs.at(0).data(), storage);
  EXPECT_EQ(recs.at(0).substr(0, 8), "OTHER   ");
  // Fewer records than last time: the vector holds just the new ones.
  ASSERT_EQ(rio::format_records("(I2/I2/I2)", {std::vector<rio::Item>{1, 2, 3}}, recs), 0);
  ASSERT_EQ(rio::format_records("(I2)", {std::vector<rio::Item>{7}}, recs), 0);
  EXPECT_EQ(recs, Recs{" 7"});
}

// Parsed formats are kept by their whole text (at most 256, then all
// dropped), the last statement's apart: 300 formats, each written first
// with a text not yet seen, give the same records when they come back in
// another order, each one right after itself and after a text that differs
// in one character.
TEST(FormatWrite, KeptFormatsAreTheFormatsOfTheirText) {
  std::vector<std::string> texts;
  for (int w = 19; w <= 38; ++w)
    for (int d = 0; d < 15; ++d) texts.push_back("(1X,F" + std::to_string(w) + "." + std::to_string(d) + ",'|kept')");
  ASSERT_EQ(texts.size(), 300u);
  auto write = [](const std::string& text) {
    std::vector<std::string> recs;
    EXPECT_EQ(rio::format_records(text, {std::vector<rio::Item>{-3.0517578125f}}, recs), 0) << text;
    return recs;
  };
  std::vector<std::vector<std::string>> first;
  for (const std::string& t : texts) first.push_back(write(t));
  for (std::size_t k = texts.size(); k-- > 0;) {
    EXPECT_EQ(write(texts[k]), first[k]) << texts[k];
    EXPECT_EQ(write(texts[k]), first[k]) << texts[k];
    const std::size_t near = k % 15 == 14 ? k - 1 : k + 1;  // the next number of digits
    EXPECT_EQ(write(texts[near]), first[near]) << texts[near];
    EXPECT_EQ(write(texts[k]), first[k]) << texts[k];
  }
  EXPECT_EQ(first[0], Recs{"                 -3.|kept"});
  EXPECT_EQ(first[14], Recs{"   -3.05175781250000|kept"});
}

// An overflowing field is starred; the records stay complete.
TEST(FormatWrite, OverflowStarsFieldKeepsRecords) {
  EXPECT_EQ(write_all("(I3,'|',F4.1,'|',I2/A)", {1234, 99.96f, 5, "next"},
                      rio::IOS_OUTPUT_CONVERSION),
            (Recs{"***|****| 5", "next"}));
  // A descriptor that does not suit its item.
  EXPECT_EQ(write_all("(I4,F6.2)", {1.0f, 2}, rio::IOS_OUTPUT_CONVERSION), Recs{"**********"});
}

TEST(FormatWrite, MalformedFormats) {
  const char* bad[] = {"I5", "(I5", "(I0)", "(F5)", "(E10)", "(,I5)", "(I5,)", "(I5,,I5)",
                       "(Q5)", "('abc)", "(1000001I5)", "(0I5)", "(T0)", "(200P)", "(F10.2E2)",
                       "(A0)", "(EN10.2)", "(5H)", "((((((((((((((((((((((((((((((((((I5))))))))))))))))))))))))))))))))))",
                       "(P)", "(3:)", "(-I5)"};
  for (const char* f : bad) {
    EXPECT_EQ(rio::check_format(f), rio::IOS_FORMAT_SYNTAX) << f;
    std::vector<std::string> recs;
    const int one = 1;
    const rio::Item it[] = {one};
    EXPECT_EQ(rio::format_records(f, it, recs), rio::IOS_FORMAT_SYNTAX) << f;
  }
  const char* good[] = {"(I5)", "()", "(1P4E16.8)", "(A8,1P,4E16.8)   ", "(I5) trailing text", "(I5))x(",
                        "(10X,A40,3F10.0)", "(2(3(I2)),:,/)", "(-1P,E10.2)", "(S,SS,SP,BN,BZ,X)",
                        "(A,TL3,TR4,T1)", "(6X,\"*** ERROR CARD NO\",I4,\": DATA NOT ACCORDING\")"};
  for (const char* f : good) EXPECT_EQ(rio::check_format(f), 0) << f;
}

// Hostile formats fail quickly instead of looping or exhausting memory.
TEST(FormatWrite, HostileFormatsFail) {
  std::vector<std::string> recs;
  const int one = 1;
  const rio::Item it[] = {one};
  EXPECT_EQ(rio::format_records("('no data')", it, recs), rio::IOS_FORMAT_LOOP);
  EXPECT_EQ(rio::format_records("(I1,('no data'))", {std::vector<rio::Item>{one, one}}, recs), rio::IOS_FORMAT_LOOP);
  EXPECT_EQ(rio::format_records("(1000000(1000000(30000X)))", {}, recs), rio::IOS_FORMAT_LOOP);
  EXPECT_EQ(rio::format_records("(1000000(1000000(/)))", {}, recs), rio::IOS_FORMAT_LOOP);
  EXPECT_EQ(rio::format_records("(1000000('" + std::string(300, 'a') + "'))", {}, recs),
            rio::IOS_RECORD_OVERFLOW);
  EXPECT_EQ(rio::format_records("(T32767,1000000(TR32767,A1))", it, recs), rio::IOS_OUTPUT_CONVERSION);
  EXPECT_EQ(rio::format_records("(F32767.32767)", {std::vector<rio::Item>{1.0e300}}, recs),
            rio::IOS_OUTPUT_CONVERSION);
}

TEST(FormatWrite, InternalRecordsPadOrOverflow) {
  char buf[12];
  CharRef field(buf, 12);
  EXPECT_EQ(rio::writei(field, "(I3,A)", 42, "ab"), 0);
  EXPECT_EQ(field.view(), " 42ab       ");
  EXPECT_EQ(rio::writei(field, "(A,I12)", "x", 1), rio::IOS_RECORD_OVERFLOW);
  EXPECT_EQ(rio::writei(field, "(I2/I2)", 1, 2), rio::IOS_RECORD_OVERFLOW);
  EXPECT_EQ(rio::writei(field, "(I2)", 123), rio::IOS_OUTPUT_CONVERSION);
  EXPECT_EQ(field.view(), "**          ");
}

// An empty text (no storage behind it) written with A and Aw gives an empty
// field and a field of blanks; the sanitized build checks no copy touches it.
TEST(FormatWrite, EmptyTextsWithoutStorage) {
  char buf[6];
  CharRef field(buf, 6);
  EXPECT_EQ(rio::writei(field, "(A,I2)", std::string_view(), 7), 0);
  EXPECT_EQ(field.view(), " 7    ");
  EXPECT_EQ(rio::writei(field, "(A3,I2)", std::string_view(), 7), 0);
  EXPECT_EQ(field.view(), "    7 ");
}

}  // namespace
