// The output conversions that write fields in place with exact integer
// arithmetic, compared bit for bit with the plain conversions (digits from
// std::to_chars) over values of every class: random bit patterns of doubles
// and floats, subnormals, powers of ten, values at and next to the ties and
// the round-ups into the next decade, zeros of both signs.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/format_engine.h"

namespace {

using rio::fmt::EditState;
using rio::fmt::Node;
using rio::fmt::Op;

// Finite values of every class, positive and negative.
std::vector<double> valueSet() {
  std::vector<double> v;
  std::mt19937_64 rng(20261217);
  auto both = [&](double x) {
    v.push_back(x);
    v.push_back(-x);
  };
  // Random bit patterns: every exponent of doubles and of floats.
  for (int i = 0; i < 3000; ++i) {
    const double d = std::bit_cast<double>(rng());
    if (std::isfinite(d)) both(d);
    const float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    if (std::isfinite(f)) both(f);
  }
  // Values of the size loads and coordinates have.
  std::uniform_real_distribution<double> mant(1.0, 10.0);
  std::uniform_int_distribution<int> ex(-12, 12);
  for (int i = 0; i < 3000; ++i) both(static_cast<float>(mant(rng) * std::pow(10.0, ex(rng))));
  // Subnormals and the ends of the ranges.
  for (const double d : {std::numeric_limits<float>::denorm_min() * 1.0, std::numeric_limits<float>::min() * 1.0,
                         std::numeric_limits<float>::max() * 1.0, std::numeric_limits<double>::denorm_min(),
                         std::numeric_limits<double>::min(), std::numeric_limits<double>::max(), 3.0e-39, 1.0e-45,
                         4.9e-324, 2.2250738585072009e-308})
    both(d);
  // Powers of ten and their neighbours, as double and as float.
  for (int e = -45; e <= 38; ++e) {
    const double d = std::pow(10.0, e);
    for (const double x : {d, std::nextafter(d, 0.0), std::nextafter(d, 1e300)}) both(x);
    const float f = static_cast<float>(d);
    for (const float x : {f, std::nextafter(f, 0.0f), std::nextafter(f, 1e30f)}) both(x);
  }
  // Values that round up into the next decade at some precision:
  // 9.99..95 with 1 to 17 nines, and their neighbours.
  for (int n = 1; n <= 17; ++n) {
    const double d = 10.0 - 5.0 * std::pow(10.0, -n);
    for (const double x : {d, std::nextafter(d, 0.0), std::nextafter(d, 20.0)}) {
      both(x);
      both(x * 1e-7);
      both(x * 1e20);
      both(static_cast<float>(x));
    }
  }
  // Exact ties at 9 significant digits (2^-13 = 1.220703125E-04) and more.
  for (int j = 1; j <= 60; ++j) both(std::ldexp(1.0, -j));
  for (const double d : {0.125, 0.375, 2.5, 999.5, 0.5, 1.5, 12345.5, 1e15 + 0.5, 4503599627370497.0}) both(d);
  v.push_back(0.0);
  v.push_back(-0.0);
  return v;
}

const std::vector<double>& values() {
  static const std::vector<double> v = valueSet();
  return v;
}

TEST(FormatShortcut, SignificantDigitsMatchToChars) {
  long exact = 0;
  for (const double x : values()) {
    const double ax = std::fabs(x);
    if (ax == 0) continue;
    for (int p = 1; p <= 17; ++p) {
      uint64_t q = 0;
      int e = 0;
      if (!rio::fmt::sig_digits_exact(ax, p, q, e)) continue;
      ++exact;
      std::string m;
      int ep = 0;
      rio::fmt::sig_digits_text(ax, p, m, ep);
      char digits[32];
      std::snprintf(digits, sizeof digits, "%0*llu", p, static_cast<unsigned long long>(q));
      ASSERT_EQ(digits, m) << std::hexfloat << ax << " p=" << p;
      ASSERT_EQ(e, ep) << std::hexfloat << ax << " p=" << p;
    }
  }
  EXPECT_GT(exact, 200000);
  // Every float from 1E-35 up reaches the exact arithmetic at the 9 digits
  // of 1PE16.8 (smaller ones need more than 128 bits: the plain form).
  for (const double x : values()) {
    const float f = static_cast<float>(x);
    uint64_t q;
    int e;
    if (std::fabs(f) >= 1e-35f && std::isfinite(f)) {
      EXPECT_TRUE(rio::fmt::sig_digits_exact(std::fabs(f), 9, q, e)) << f;
    }
  }
}

struct Descriptor {
  Op op;
  int w, d, e, scale;
  bool plus;
};

// Every real descriptor form: E with scale factors below, at and beyond its
// limits, exponent digits, D, ES, G in and out of its F range, F with scale
// factors, many decimals and overflowing fields.
const Descriptor kDescriptors[] = {
    {Op::E, 16, 8, 0, 1, false},  {Op::E, 12, 4, 0, 0, false},  {Op::E, 10, 4, 0, 0, false},
    {Op::E, 12, 4, 3, 0, false},  {Op::E, 12, 4, 1, 0, false},  {Op::E, 14, 3, 0, -2, true},
    {Op::E, 16, 8, 0, 2, false},  {Op::E, 16, 8, 0, 9, false},  {Op::E, 16, 8, 0, 10, false},
    {Op::E, 30, 16, 0, 1, false}, {Op::E, 40, 20, 0, 0, false}, {Op::E, 9, 1, 0, -1, false},
    {Op::D, 24, 16, 0, 0, false}, {Op::D, 12, 5, 0, 1, true},   {Op::ES, 12, 4, 0, 0, false},
    {Op::ES, 14, 4, 3, 2, false}, {Op::ES, 26, 16, 0, 0, false}, {Op::G, 12, 5, 0, 0, false},
    {Op::G, 10, 3, 0, 0, false},  {Op::G, 15, 6, 0, 1, false},  {Op::G, 14, 5, 3, 0, true},
    {Op::G, 8, 0, 0, 0, false},   {Op::G, 30, 17, 0, 0, false}, {Op::F, 8, 3, 0, 0, false},
    {Op::F, 10, 0, 0, 0, false},  {Op::F, 12, 2, 0, 2, false},  {Op::F, 12, 2, 0, -1, false},
    {Op::F, 12, 4, 0, -6, false}, {Op::F, 5, 2, 0, 0, true},    {Op::F, 30, 10, 0, 0, false},
    {Op::F, 40, 25, 0, 0, false}, {Op::F, 4, 3, 0, 0, false},   {Op::F, 3, 0, 0, 0, false},
};

TEST(FormatShortcut, FieldsMatchPlainConversion) {
  std::vector<double> xs = values();
  xs.push_back(std::numeric_limits<double>::quiet_NaN());
  xs.push_back(std::numeric_limits<double>::infinity());
  xs.push_back(-std::numeric_limits<double>::infinity());
  std::string plain;
  std::vector<char> fast;
  for (const Descriptor& ds : kDescriptors) {
    Node n(ds.op);
    n.w = ds.w;
    n.d = ds.d;
    n.e = ds.e;
    EditState st;
    st.scale = ds.scale;
    st.plus = ds.plus;
    fast.assign(static_cast<size_t>(ds.w), '#');
    for (const double x : xs) {
      const bool okPlain = rio::fmt::put_real_plain(plain, x, n, st);
      const bool okFast = rio::fmt::put_real(fast.data(), x, n, st);
      ASSERT_EQ(std::string(fast.begin(), fast.end()), plain)
          << std::hexfloat << x << " op " << static_cast<int>(ds.op) << " w=" << ds.w << " d=" << ds.d
          << " k=" << ds.scale;
      ASSERT_EQ(okFast, okPlain) << x;
    }
  }
}

// Iw.m against printf's "%+w.md" / "%w.md" (which also writes no digit for
// zero with m = 0); a field too narrow is stars.
TEST(FormatShortcut, IntegersMatchPrintf) {
  std::mt19937 rng(74);
  std::vector<int> ints = {0, 1, -1, 9, 10, -10, 99, 100, 2147483647, -2147483647 - 1, 1000000000, -999999999};
  for (int i = 0; i < 2000; ++i) ints.push_back(static_cast<int>(rng()) >> (rng() % 31));
  struct { int w, m; bool plus; } forms[] = {{5, -1, false}, {12, -1, false}, {11, -1, true}, {3, -1, false},
                                             {6, 3, false},  {5, 0, false},   {8, 8, true},   {1, -1, false}};
  char want[64];
  std::vector<char> got;
  for (const auto& f : forms) {
    got.assign(static_cast<size_t>(f.w), '#');
    for (const int v : ints) {
      const int n = f.m < 0 ? std::snprintf(want, sizeof want, f.plus ? "%+*d" : "%*d", f.w, v)
                            : std::snprintf(want, sizeof want, f.plus ? "%+*.*d" : "%*.*d", f.w, f.m, v);
      const bool fits = n <= f.w;
      if (!fits) std::snprintf(want, sizeof want, "%s", std::string(static_cast<size_t>(f.w), '*').c_str());
      EXPECT_EQ(rio::fmt::put_int(got.data(), v, f.w, f.m, f.plus), fits) << v;
      ASSERT_EQ(std::string(got.begin(), got.end()), want) << v << " w=" << f.w << " m=" << f.m;
    }
  }
}

}  // namespace

namespace {

// A field of random characters of a card's real field: digits, blanks,
// points, signs and exponent letters, or a number as cards hold them.
std::string randomField(std::mt19937& rng) {
  static const char kChars[] = "0123456789 0123456789 .+-EeDdQ";
  std::string f;
  if (rng() % 2 == 0) {
    const int n = 1 + static_cast<int>(rng() % 12);
    for (int i = 0; i < n; ++i) f += kChars[rng() % (sizeof kChars - 1)];
    return f;
  }
  char buf[40];
  const double x = std::ldexp(static_cast<double>(rng() % 2000000) - 1000000.0, -static_cast<int>(rng() % 24));
  switch (rng() % 4) {
    case 0: std::snprintf(buf, sizeof buf, "%10.*f", static_cast<int>(rng() % 6), x); break;
    case 1: std::snprintf(buf, sizeof buf, "%10.3E", x); break;
    case 2: std::snprintf(buf, sizeof buf, "%10d", static_cast<int>(x)); break;
    default: std::snprintf(buf, sizeof buf, "%.*g", 1 + static_cast<int>(rng() % 20), x * 1e-9); break;
  }
  return buf;
}

}  // namespace

// get_real's common-field form against its general form: the same status
// and, when it reads, the same bits, for float and double items, implied
// decimals, scale factors and both blank modes.
TEST(FormatShortcut, RealReadsMatchGeneralConversion) {
  std::mt19937 rng(8010);
  std::vector<std::string> fields = {"", "          ", "       -60.", "-", "+", ".", "-.", "--5", "-E5", "1.5-3",
                                     "1 2 . 5", "1.5E", "1.5E+", "1.5D3", "1.5q3", "0.1", "123456789012345678901",
                                     "16777217", "9007199254740993", "1e10", "1e11", "1e-10", "3.4028236E38",
                                     "1e-46", "Inf", "-NaN", "1..2", "12-", "1E5.", "  -0.000", "1.0e+0005"};
  for (int i = 0; i < 60000; ++i) fields.push_back(randomField(rng));
  for (const std::string& f : fields)
    for (const int d : {0, 2})
      for (const int k : {0, 1, -2})
        for (const bool bz : {false, true})
          for (const bool fl : {true, false}) {
            double a = 7.0, b = 7.0;
            const int sa = rio::fmt::get_real(f, d, k, bz, fl, a);
            const int sb = rio::fmt::get_real_plain(f, d, k, bz, fl, b);
            ASSERT_EQ(sa, sb) << "[" << f << "] d=" << d << " k=" << k;
            if (sa == 0) {
              ASSERT_EQ(std::bit_cast<uint64_t>(a), std::bit_cast<uint64_t>(b)) << "[" << f << "] " << a << " " << b;
            }
          }
}
