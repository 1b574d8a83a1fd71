// Numeric edit conversions of formatted I/O, independent of the locale.
//
// Output rounds the exact binary value correctly (exact integer arithmetic,
// or std::to_chars with a precision where that would need more than 128
// bits), input converts the decimal text with std::from_chars: neither
// depends on the locale.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/format_engine.h"

namespace rio::fmt {
namespace {

// Decimal text of ax >= 0 with prec digits after the point, fixed or
// scientific, correctly rounded from the exact binary value.
void to_text(double ax, std::chars_format form, int prec, std::string& out) {
  char buf[512];
  const size_t need = static_cast<size_t>(prec) + 400;  // 309 integer digits, sign, exponent
  if (need <= sizeof buf) {
    const auto r = std::to_chars(buf, buf + sizeof buf, ax, form, prec);
    out.assign(buf, r.ptr);
    return;
  }
  out.resize(need);
  const auto r = std::to_chars(out.data(), out.data() + need, ax, form, prec);
  out.resize(static_cast<size_t>(r.ptr - out.data()));
}

// Significant digits of ax > 0 rounded to p >= 1 digits: M[0].M[1..] * 10^exp.
void sig_digits(double ax, int p, std::string& m, int& exp) {
  std::string s;
  to_text(ax, std::chars_format::scientific, p - 1, s);
  m.clear();
  size_t i = 0;
  for (; i < s.size() && s[i] != 'e'; ++i)
    if (s[i] >= '0' && s[i] <= '9') m.push_back(s[i]);
  exp = 0;
  if (i + 1 < s.size()) {
    const char* b = s.data() + i + 1;
    if (*b == '+') ++b;
    std::from_chars(b, s.data() + s.size(), exp);
  }
}

// |x| * 10^k rounded to d decimals: the integer digits (no leading zeros,
// possibly empty) and exactly d fraction digits.
void fixed_digits(double ax, int d, int k, std::string& ip, std::string& fp) {
  std::string m;  // value = m * 10^-d
  if (ax == 0) {
    m.clear();
  } else if (d + k >= 0) {
    std::string s;
    to_text(ax, std::chars_format::fixed, d + k, s);
    for (char c : s)
      if (c >= '0' && c <= '9') m.push_back(c);
  } else {
    // Rounding at a position left of the units: go through significant digits.
    const int q = d + k;
    std::string t;
    int e0 = 0;
    sig_digits(ax, 18, t, e0);
    const int p = e0 + 1 + q;
    if (p >= 1) {
      int e1 = 0;
      sig_digits(ax, p, m, e1);
      const int zeros = e1 - p + 1 + k + d;
      if (zeros > 0) m.append(static_cast<size_t>(zeros), '0');
    } else if (p == 0) {
      bool up = t[0] > '5' || (t[0] == '5' && t.find_first_not_of('0', 1) != std::string::npos);
      m = up ? "1" : "0";
    } else {
      m = "0";
    }
  }
  if (static_cast<int>(m.size()) < d) m.insert(0, static_cast<size_t>(d) - m.size(), '0');
  const size_t cut = m.size() - static_cast<size_t>(d);
  fp = m.substr(cut);
  size_t lead = 0;
  while (lead < cut && m[lead] == '0') ++lead;
  ip = m.substr(lead, cut - lead);
}

void stars(std::string& out, int w) { out.assign(static_cast<size_t>(w), '*'); }

// Right-justifies body in w; an optional leading zero at zero_at (npos: none)
// is dropped when only that keeps the field from overflowing.
bool justify(std::string& out, const std::string& body, int w, size_t zero_at) {
  const int len = static_cast<int>(body.size());
  if (len <= w) {
    out.assign(static_cast<size_t>(w - len), ' ');
    out += body;
    return true;
  }
  if (zero_at != std::string::npos && len - 1 <= w) {
    out = body;
    out.erase(zero_at, 1);
    return true;
  }
  stars(out, w);
  return false;
}

bool put_special(std::string& out, double x, int w, bool plus) {
  std::string body;
  if (std::isnan(x)) {
    body = "NaN";
  } else {
    const bool neg = std::signbit(x);
    if (neg) body = w >= 9 ? "-Infinity" : "-Inf";
    else if (plus) body = w >= 9 ? "+Infinity" : (w >= 4 ? "+Inf" : "Inf");
    else body = w >= 8 ? "Infinity" : "Inf";
  }
  return justify(out, body, w, std::string::npos);
}

bool put_f(std::string& out, double x, int w, int d, int k, bool plus) {
  std::string ip, fp;
  fixed_digits(std::fabs(x), d, k, ip, fp);
  std::string body;
  if (std::signbit(x)) body = "-";
  else if (plus) body = "+";
  size_t zero_at = std::string::npos;
  if (ip.empty()) {
    if (d > 0) zero_at = body.size();
    body += '0';
  } else {
    body += ip;
  }
  body += '.';
  body += fp;
  return justify(out, body, w, zero_at);
}

bool put_e(std::string& out, double x, const Node& n, int k, bool plus) {
  const int w = n.w, d = n.d;
  const bool es = n.op == Op::ES;
  int p;
  if (es) p = d + 1;
  else if (k <= 0) p = d + k;
  else p = (k < d + 2) ? d + 1 : 0;
  if (p < 1) { stars(out, w); return false; }
  const double ax = std::fabs(x);
  std::string m;
  int e1 = 0, xe = 0;
  if (ax == 0) {
    m.assign(static_cast<size_t>(p), '0');
  } else {
    sig_digits(ax, p, m, e1);
    xe = es ? e1 : e1 + 1 - k;
  }
  std::string body;
  if (std::signbit(x)) body = "-";
  else if (plus) body = "+";
  size_t zero_at = std::string::npos;
  if (es) {
    body += m[0];
    body += '.';
    body.append(m, 1);
  } else if (k <= 0) {
    zero_at = body.size();
    body += "0.";
    body.append(static_cast<size_t>(-k), '0');
    body += m;
  } else {
    body.append(m, 0, static_cast<size_t>(k));
    body += '.';
    body.append(m, static_cast<size_t>(k));
  }
  const char letter = n.op == Op::D ? 'D' : 'E';
  const int ax_e = xe < 0 ? -xe : xe;
  const char sign = xe < 0 ? '-' : '+';
  std::string digits = std::to_string(ax_e);
  if (n.e > 0) {
    if (static_cast<int>(digits.size()) > n.e) { stars(out, w); return false; }
    body += letter;
    body += sign;
    body.append(static_cast<size_t>(n.e) - digits.size(), '0');
    body += digits;
  } else if (ax_e <= 99) {
    body += letter;
    body += sign;
    if (ax_e < 10) body += '0';
    body += digits;
  } else if (ax_e <= 999) {
    body += sign;
    body += digits;
  } else {
    stars(out, w);
    return false;
  }
  return justify(out, body, w, zero_at);
}

}  // namespace

bool put_real_plain(std::string& out, double x, const Node& n, const EditState& st) {
  const int w = n.w;
  if (!std::isfinite(x)) return put_special(out, x, w, st.plus);
  switch (n.op) {
    case Op::F:
      return put_f(out, x, w, n.d, st.scale, st.plus);
    case Op::E:
    case Op::D:
    case Op::ES:
      return put_e(out, x, n, st.scale, st.plus);
    case Op::G: {
      const int blanks = n.e > 0 ? n.e + 2 : 4;
      const int d = n.d;
      int nexp = 1;  // digits before the point after rounding to d significant digits
      if (x != 0) {
        if (d < 1) {
          nexp = -1;  // no significant digit to place: E form
        } else {
          std::string m;
          int e1 = 0;
          sig_digits(std::fabs(x), d, m, e1);
          nexp = e1 + 1;
        }
      }
      if (nexp >= 0 && nexp <= d) {
        if (w - blanks < 1) { stars(out, w); return false; }
        const int fd = x == 0 ? d - 1 : d - nexp;
        if (!put_f(out, x, w - blanks, fd, 0, st.plus)) { stars(out, w); return false; }
        out.append(static_cast<size_t>(blanks), ' ');
        return true;
      }
      Node e = n;
      e.op = Op::E;
      return put_e(out, x, e, st.scale, st.plus);
    }
    default:
      stars(out, w);
      return false;
  }
}


// ------------------------------------------------ fields written in place
//
// The output conversions below write the field straight into the record and
// take their digits from exact integer arithmetic on the binary value (a
// double is m * 2^e with m below 2^53; 10^t is 5^t * 2^t), so that they
// give the digits std::to_chars gives, correctly rounded, ties to even on
// the exact value. Where the arithmetic would need more than 128 bits, or
// the field more digits than one 64-bit integer holds, they use the plain
// conversions above.

namespace {

using u128 = unsigned __int128;

// 5^t for t = 0..55 (5^55 < 2^128) and their bit lengths.
struct Pow5 {
  u128 v[56];
  int bits[56];
  constexpr Pow5() : v(), bits() {
    u128 p = 1;
    for (int t = 0; t < 56; ++t) {
      v[t] = p;
      int b = 0;
      for (u128 q = p; q != 0; q >>= 1) ++b;
      bits[t] = b;
      p *= 5;
    }
  }
};
constexpr Pow5 kPow5;

constexpr uint64_t kPow10[20] = {1ULL,
                                 10ULL,
                                 100ULL,
                                 1000ULL,
                                 10000ULL,
                                 100000ULL,
                                 1000000ULL,
                                 10000000ULL,
                                 100000000ULL,
                                 1000000000ULL,
                                 10000000000ULL,
                                 100000000000ULL,
                                 1000000000000ULL,
                                 10000000000000ULL,
                                 100000000000000ULL,
                                 1000000000000000ULL,
                                 10000000000000000ULL,
                                 100000000000000000ULL,
                                 1000000000000000000ULL,
                                 10000000000000000000ULL};

int bit_length(u128 v) {
  const uint64_t hi = static_cast<uint64_t>(v >> 64);
  if (hi != 0) return 128 - __builtin_clzll(hi);
  const uint64_t lo = static_cast<uint64_t>(v);
  return lo == 0 ? 0 : 64 - __builtin_clzll(lo);
}

// A finite double > 0 as m * 2^e with m odd; mbits is the bit length of m
// and b2 that of the value: ax lies in [2^(b2-1), 2^b2).
struct Binary {
  uint64_t m;
  int e, mbits, b2;
};

Binary binary_of(double ax) {
  const uint64_t bits = std::bit_cast<uint64_t>(ax);
  const int be = static_cast<int>(bits >> 52);
  uint64_t m = bits & ((1ULL << 52) - 1);
  int e;
  if (be == 0) {
    e = -1074;
  } else {
    m |= 1ULL << 52;
    e = be - 1075;
  }
  const int top = 64 - __builtin_clzll(m);  // bit length before the zeros go
  const int tz = __builtin_ctzll(m);
  Binary b;
  b.m = m >> tz;
  b.e = e + tz;
  b.mbits = top - tz;
  b.b2 = e + top;
  return b;
}

// ax * 10^t for t < 0: the floor by a 128-bit division and whether the
// remainder is one half (half) or more (above).
[[gnu::noinline]] bool divide_scaled(const Binary& x, int u, u128& fl, bool& half, bool& above) {
  if (u > 55 || kPow5.bits[u] > 126) return false;
  const int s = x.e - u;  // ax * 10^-u = m * 2^(e-u) / 5^u
  u128 n, d;
  if (s >= 0) {
    if (x.mbits + s > 127) return false;
    n = static_cast<u128>(x.m) << s;
    d = kPow5.v[u];
  } else {
    if (kPow5.bits[u] - s > 127) return false;
    n = x.m;
    d = kPow5.v[u] << -s;
  }
  fl = n / d;
  const u128 rem = n - fl * d;
  half = rem * 2 == d;
  above = rem * 2 > d;
  return true;
}

// ax * 10^t rounded to the nearest integer, ties to even, for the finite
// ax > 0 given as x. False when the exact arithmetic needs more than 128
// bits or the result does not fit in 64 bits.
inline bool round_scaled(const Binary& x, int t, uint64_t& q) {
  u128 fl = 0;
  bool half = false, above = false;  // remainder exactly one half, above one half
  if (t >= 0 && t < 28 && x.mbits + kPow5.bits[t] <= 64 && x.e + t < 0 && x.e + t > -64) {
    // The common case in 64 bits: ax * 10^t = n * 2^-sh.
    const uint64_t n = x.m * static_cast<uint64_t>(kPow5.v[t]);
    const int sh = -(x.e + t);
    uint64_t r = n >> sh;
    const uint64_t rem = n & ((1ULL << sh) - 1), h = 1ULL << (sh - 1);
    if (rem > h || (rem == h && (r & 1) != 0)) ++r;
    q = r;
    return true;
  }
  if (t >= 0) {
    if (t > 55 || x.mbits + kPow5.bits[t] > 128) return false;
    const u128 n = static_cast<u128>(x.m) * kPow5.v[t];  // ax * 10^t = n * 2^(e+t)
    const int s = x.e + t;
    if (s >= 0) {
      if (bit_length(n) + s > 64) return false;
      fl = n << s;
    } else {
      const int sh = -s;
      if (sh >= 128) return false;
      fl = n >> sh;
      const u128 rem = n & ((static_cast<u128>(1) << sh) - 1);
      const u128 h = static_cast<u128>(1) << (sh - 1);
      half = rem == h;
      above = rem > h;
    }
  } else if (!divide_scaled(x, -t, fl, half, above)) {
    return false;
  }
  if (above || (half && (fl & 1) != 0)) ++fl;
  if (fl >> 64 != 0) return false;
  q = static_cast<uint64_t>(fl);
  return true;
}

bool round_scaled(double ax, int t, uint64_t& q) { return round_scaled(binary_of(ax), t, q); }

int decimal_digits(uint64_t v) {
  int n = 1;
  while (n < 20 && v >= kPow10[n]) ++n;
  return n;
}

// "00" .. "99".
struct Pairs {
  char c[200];
  constexpr Pairs() : c() {
    for (int i = 0; i < 100; ++i) {
      c[2 * i] = static_cast<char>('0' + i / 10);
      c[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr Pairs kPairs;

// The n lowest decimal digits of v, leading zeros included, at out.
template <class U>
inline void write_digits(char* out, U v, int n) {
  while (n >= 2) {
    n -= 2;
    const U r = v % 100;
    v /= 100;
    out[n] = kPairs.c[2 * r];
    out[n + 1] = kPairs.c[2 * r + 1];
  }
  if (n == 1) out[0] = static_cast<char>('0' + v % 10);
}

// Significant digits of finite ax > 0 rounded to p (1..17) digits:
// q (exactly p digits) * 10^(exp - p + 1). False where round_scaled fails.
bool sig_digits_fast(double ax, int p, uint64_t& q, int& exp) {
  const Binary x = binary_of(ax);
  // floor((b2 - 1) log10 2): the decimal exponent of ax is e10 or e10 + 1.
  int e10 = ((x.b2 - 1) * 78913) >> 18;
  uint64_t r;
  if (!round_scaled(x, p - 1 - e10, r)) return false;
  if (r > kPow10[p]) {
    ++e10;
    if (!round_scaled(x, p - 1 - e10, r)) return false;
  }
  // 10^p: the value rounds up into the next decade (or, with e10 one too
  // small, lies just above 10^(e10+1)): 1 followed by zeros, one decade up.
  if (r >= kPow10[p]) {
    q = kPow10[p - 1];
    exp = e10 + 1;
  } else {
    q = r;
    exp = e10;
  }
  return true;
}

}  // namespace

namespace {

void stars_at(char* dst, int w) { std::memset(dst, '*', static_cast<size_t>(w)); }

bool plain_real(char* dst, double x, const Node& n, const EditState& st) {
  thread_local std::string field;
  const bool ok = put_real_plain(field, x, n, st);
  std::memcpy(dst, field.data(), static_cast<size_t>(n.w));
  return ok;
}

// Room for the body of a field that does not use the plain conversion:
// sign, up to 127 zeros of a negative scale factor, 20 digits, point and
// exponent.
constexpr int kBody = 192;

// Right-justifies body (len characters) in w columns at dst; the optional
// leading zero at zero_at (-1: none) is dropped when only that makes it fit.
bool justify_at(char* dst, const char* body, int len, int w, int zero_at) {
  if (len <= w) {
    std::memset(dst, ' ', static_cast<size_t>(w - len));
    std::memcpy(dst + (w - len), body, static_cast<size_t>(len));
    return true;
  }
  if (zero_at >= 0 && len - 1 <= w) {
    std::memcpy(dst, body, static_cast<size_t>(zero_at));
    std::memcpy(dst + zero_at, body + zero_at + 1, static_cast<size_t>(len - zero_at - 1));
    return true;
  }
  stars_at(dst, w);
  return false;
}

// Ew.d[Ee], Dw.d, ESw.d[Ee] with scale factor k, written straight into the
// field. False in done when the plain conversion is to be used.
bool put_e_at(char* dst, double x, const Node& n, int k, bool plus, bool& done) {
  done = true;
  const int w = n.w, d = n.d;
  const bool es = n.op == Op::ES;
  int p;
  if (es) p = d + 1;
  else if (k <= 0) p = d + k;
  else p = (k < d + 2) ? d + 1 : 0;
  if (p < 1) { stars_at(dst, w); return false; }
  if (p > 17 || n.e > 40) { done = false; return false; }
  const double ax = std::fabs(x);
  uint64_t q = 0;
  int e1 = 0, xe = 0;
  if (ax != 0) {
    if (!sig_digits_fast(ax, p, q, e1)) { done = false; return false; }
    xe = es ? e1 : e1 + 1 - k;
  }
  const unsigned ax_e = static_cast<unsigned>(xe < 0 ? -xe : xe);
  // Exponent: letter, sign and two digits up to 99, sign and three digits
  // up to 999; with Ee, letter, sign and e digits.
  int elen;
  if (n.e > 0) {
    if (decimal_digits(ax_e) > n.e) { stars_at(dst, w); return false; }
    elen = n.e + 2;
  } else if (ax_e <= 999) {
    elen = 4;
  } else {
    stars_at(dst, w);
    return false;
  }
  const char sign = std::signbit(x) ? '-' : plus ? '+' : 0;
  const bool lead = !es && k <= 0;  // "0." and -k zeros before the digits
  int len = (sign ? 1 : 0) + (lead ? 2 - k + p : p + 1) + elen;
  bool zero = lead;
  if (len > w) {
    if (!lead || len - 1 > w) { stars_at(dst, w); return false; }
    zero = false;  // the optional leading zero goes
    --len;
  }
  // Leading blanks, eight at a time within the field (the body overwrites
  // what goes beyond them).
  const int pad = w - len;
  if (w >= 8) {
    for (int i = 0; i < pad; i += 8) std::memcpy(dst + std::min(i, w - 8), "        ", 8);
  } else {
    std::memset(dst, ' ', static_cast<size_t>(pad));
  }
  char* o = dst + pad;
  if (sign) *o++ = sign;
  if (lead) {
    if (zero) *o++ = '0';
    *o++ = '.';
    for (int i = 0; i < -k; ++i) *o++ = '0';
    if (p <= 9) write_digits(o, static_cast<uint32_t>(q), p);
    else write_digits(o, q, p);
    o += p;
  } else {
    const int before = es ? 1 : k;  // digits before the point
    if (p <= 9) {
      const uint32_t q32 = static_cast<uint32_t>(q), scale = static_cast<uint32_t>(kPow10[p - before]);
      write_digits(o, q32 / scale, before);
      o += before;
      *o++ = '.';
      write_digits(o, q32 % scale, p - before);
    } else {
      write_digits(o, q / kPow10[p - before], before);
      o += before;
      *o++ = '.';
      write_digits(o, q % kPow10[p - before], p - before);
    }
    o += p - before;
  }
  const char esign = xe < 0 ? '-' : '+';
  if (n.e > 0) {
    *o++ = n.op == Op::D ? 'D' : 'E';
    *o++ = esign;
    write_digits(o, ax_e, n.e);
  } else if (ax_e <= 99) {
    *o++ = n.op == Op::D ? 'D' : 'E';
    *o++ = esign;
    write_digits(o, ax_e, 2);
  } else {
    *o++ = esign;
    write_digits(o, ax_e, 3);
  }
  return true;
}

// Fw.d with scale factor k (d + k >= 0). False in done when the plain
// conversion is to be used.
bool put_f_at(char* dst, double x, int w, int d, int k, bool plus, bool& done) {
  done = true;
  const int t = d + k;
  if (t < 0 || d > kBody - 24) { done = false; return false; }
  const double ax = std::fabs(x);
  uint64_t q = 0;  // ax * 10^k rounded to d decimals, times 10^d
  if (ax != 0 && !round_scaled(ax, t, q)) { done = false; return false; }
  const int nq = decimal_digits(q);
  char body[kBody];
  int len = 0;
  if (std::signbit(x)) body[len++] = '-';
  else if (plus) body[len++] = '+';
  int zero_at = -1;
  if (nq > d) {
    write_digits(body + len, q / kPow10[d], nq - d);
    len += nq - d;
  } else {
    if (d > 0) zero_at = len;
    body[len++] = '0';
  }
  body[len++] = '.';
  if (d > 0) {
    if (d >= 20) {
      std::memset(body + len, '0', static_cast<size_t>(d - 20));
      write_digits(body + len + d - 20, q, 20);
    } else {
      write_digits(body + len, q % kPow10[d], d);
    }
    len += d;
  }
  return justify_at(dst, body, len, w, zero_at);
}

}  // namespace

bool put_int(char* dst, long long v, int w, int m, bool plus) {
  const unsigned long long a = v < 0 ? 0ULL - static_cast<unsigned long long>(v)
                                     : static_cast<unsigned long long>(v);
  const int nd = (m == 0 && a == 0) ? 0 : decimal_digits(a);
  const int digits = std::max(nd, m);
  const int len = digits + ((v < 0 || plus) ? 1 : 0);
  if (len > w) { stars_at(dst, w); return false; }
  char* p = dst + (w - len);
  std::memset(dst, ' ', static_cast<size_t>(w - len));
  if (v < 0) *p++ = '-';
  else if (plus) *p++ = '+';
  std::memset(p, '0', static_cast<size_t>(digits - nd));
  write_digits(p + (digits - nd), a, nd);
  return true;
}

bool put_real(char* dst, double x, const Node& n, const EditState& st) {
  const int w = n.w;
  if (!std::isfinite(x)) return plain_real(dst, x, n, st);
  bool done = false, ok = false;
  switch (n.op) {
    case Op::F:
      ok = put_f_at(dst, x, w, n.d, st.scale, st.plus, done);
      break;
    case Op::E:
    case Op::D:
    case Op::ES:
      ok = put_e_at(dst, x, n, st.scale, st.plus, done);
      break;
    case Op::G: {
      const int blanks = n.e > 0 ? n.e + 2 : 4;
      const int d = n.d;
      int nexp = 1;  // digits before the point after rounding to d significant digits
      if (x != 0) {
        if (d < 1) {
          nexp = -1;  // no significant digit to place: E form
        } else {
          uint64_t q;
          int e1 = 0;
          if (d > 17 || !sig_digits_fast(std::fabs(x), d, q, e1)) break;
          nexp = e1 + 1;
        }
      }
      if (nexp >= 0 && nexp <= d) {
        if (w - blanks < 1) { stars_at(dst, w); return false; }
        const int fd = x == 0 ? d - 1 : d - nexp;
        ok = put_f_at(dst, x, w - blanks, fd, 0, st.plus, done);
        if (!done) break;
        if (!ok) { stars_at(dst, w); return false; }
        std::memset(dst + (w - blanks), ' ', static_cast<size_t>(blanks));
        return true;
      }
      Node e = n;
      e.op = Op::E;
      ok = put_e_at(dst, x, e, st.scale, st.plus, done);
      break;
    }
    default:
      stars_at(dst, w);
      return false;
  }
  return done ? ok : plain_real(dst, x, n, st);
}

void put_logical(char* dst, bool v, int w) {
  std::memset(dst, ' ', static_cast<size_t>(w - 1));
  dst[w - 1] = v ? 'T' : 'F';
}

void put_chars(char* dst, std::string_view s, int w) {
  // An empty text may have no storage at all: copy nothing then.
  if (w <= 0) return;
  const int len = static_cast<int>(s.size());
  if (len >= w) {
    std::memcpy(dst, s.data(), static_cast<size_t>(w));
  } else {
    std::memset(dst, ' ', static_cast<size_t>(w - len));
    if (len > 0) std::memcpy(dst + (w - len), s.data(), static_cast<size_t>(len));
  }
}

bool sig_digits_exact(double ax, int p, uint64_t& q, int& exp) {
  return p >= 1 && p <= 17 && std::isfinite(ax) && ax > 0 && sig_digits_fast(ax, p, q, exp);
}

void sig_digits_text(double ax, int p, std::string& m, int& exp) { sig_digits(ax, p, m, exp); }


namespace {

// The field's characters with blanks dropped (BN) or made zeros (BZ).
// Returns false for an all-blank field.
bool squeeze(std::string_view field, bool blank_zero, std::string& s) {
  s.clear();
  bool any = false;
  for (char c : field) {
    if (c == ' ') {
      if (blank_zero) s.push_back('0');
    } else {
      any = true;
      s.push_back(c);
    }
  }
  return any;
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool iequal_prefix(std::string_view s, size_t i, std::string_view word) {
  if (s.size() - i < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k)
    if (upper(s[i + k]) != word[k]) return false;
  return true;
}

}  // namespace

int get_int(std::string_view field, bool blank_zero, int& v) {
  std::string s;
  if (!squeeze(field, blank_zero, s)) { v = 0; return 0; }
  size_t i = 0;
  bool neg = false;
  if (s[i] == '+' || s[i] == '-') neg = s[i++] == '-';
  if (i == s.size()) return IOS_INPUT_CONVERSION;
  long long a = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return IOS_INPUT_CONVERSION;
    a = a * 10 + (s[i] - '0');
    if (a > 2147483648LL) return IOS_INPUT_CONVERSION;
  }
  if (neg) a = -a;
  if (a > std::numeric_limits<int>::max()) return IOS_INPUT_CONVERSION;
  v = static_cast<int>(a);
  return 0;
}

namespace {

// The common field of a card: blanks (ignored), an optional sign, digits
// with an optional point, an optional exponent (E or D, optional sign,
// digits), at most 19 significant digits. Its value m * 10^e10 is exact
// in one rounding where m and 10^|e10| are exact in the item's type
// (float: m <= 2^24, |e10| <= 10; double: m <= 2^53, |e10| <= 22).
// False for any other field: the general conversion takes it.
bool get_real_simple(std::string_view field, int d, int scale, bool is_float, double& v) {
  const char* c = field.data();
  const char* const end = c + field.size();
  bool neg = false, any = false, point = false, has_exp = false;
  uint64_t m = 0;
  int nd = 0, frac = 0;
  long exp = 0;
  for (; c < end; ++c) {
    const char ch = *c;
    if (ch == ' ') continue;
    if (ch >= '0' && ch <= '9') {
      if (point) ++frac;
      if (m != 0 || ch != '0') {
        if (++nd > 19) return false;
        m = m * 10 + static_cast<uint64_t>(ch - '0');
      }
    } else if (ch == '.') {
      if (point) return false;
      point = true;
    } else if ((ch == '-' || ch == '+') && !any) {
      neg = ch == '-';
    } else if (ch == 'E' || ch == 'e' || ch == 'D' || ch == 'd') {
      if (!any) return false;
      ++c;
      while (c < end && *c == ' ') ++c;
      bool eneg = false;
      if (c < end && (*c == '+' || *c == '-')) eneg = *c++ == '-';
      bool digit = false;
      for (; c < end; ++c) {
        if (*c == ' ') continue;
        if (*c < '0' || *c > '9' || exp > 1000) return false;
        exp = exp * 10 + (*c - '0');
        digit = true;
      }
      if (!digit) return false;
      if (eneg) exp = -exp;
      has_exp = true;
      break;
    } else {
      return false;
    }
    any = true;
  }
  if (!point) frac = d;
  if (!has_exp) exp = -scale;
  const long e10 = exp - frac;
  if (m == 0) {
    v = neg ? -0.0 : 0.0;
    return true;
  }
  if (is_float) {
    static constexpr float kTen[11] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    if (m > (1u << 24) || e10 < -10 || e10 > 10) return false;
    const float f = static_cast<float>(m);
    const float x = e10 >= 0 ? f * kTen[e10] : f / kTen[-e10];
    v = neg ? -x : x;
  } else {
    static constexpr double kTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (m > (1ULL << 53) || e10 < -22 || e10 > 22) return false;
    const double f = static_cast<double>(m);
    const double x = e10 >= 0 ? f * kTen[e10] : f / kTen[-e10];
    v = neg ? -x : x;
  }
  return true;
}

}  // namespace

int get_real(std::string_view field, int d, int scale, bool blank_zero, bool is_float,
             double& v) {
  if (!blank_zero && get_real_simple(field, d, scale, is_float, v)) return 0;
  return get_real_plain(field, d, scale, blank_zero, is_float, v);
}

int get_real_plain(std::string_view field, int d, int scale, bool blank_zero, bool is_float,
                   double& v) {
  std::string s;
  if (!squeeze(field, blank_zero, s)) { v = 0; return 0; }
  size_t i = 0;
  bool neg = false;
  if (s[i] == '+' || s[i] == '-') neg = s[i++] == '-';
  // Infinity and NaN as written by the output conversions.
  if (iequal_prefix(s, i, "INF")) {
    const size_t rest = s.size() - i;
    if (rest == 3 || (rest == 8 && iequal_prefix(s, i, "INFINITY"))) {
      v = neg ? -HUGE_VAL : HUGE_VAL;
      return 0;
    }
    return IOS_INPUT_CONVERSION;
  }
  if (iequal_prefix(s, i, "NAN")) {
    if (s.size() - i == 3 || (s.back() == ')' && s[i + 3] == '(')) {
      v = std::numeric_limits<double>::quiet_NaN();
      return 0;
    }
    return IOS_INPUT_CONVERSION;
  }
  std::string m;  // mantissa digits without leading zeros
  bool point = false;
  int frac = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      if (point && frac < kMaxWidth) ++frac;
      if (!(m.empty() && c == '0')) m.push_back(c);
    } else if (c == '.') {
      if (point) return IOS_INPUT_CONVERSION;
      point = true;
    } else {
      break;
    }
  }
  long exp = 0;
  bool has_exp = false;
  if (i < s.size()) {
    const char c = upper(s[i]);
    if (c == 'E' || c == 'D' || c == 'Q') ++i;
    else if (c != '+' && c != '-') return IOS_INPUT_CONVERSION;
    bool eneg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
    if (i == s.size()) return IOS_INPUT_CONVERSION;
    for (; i < s.size(); ++i) {
      if (s[i] < '0' || s[i] > '9') return IOS_INPUT_CONVERSION;
      if (exp < 1000000) exp = exp * 10 + (s[i] - '0');
    }
    if (eneg) exp = -exp;
    has_exp = true;
  }
  if (!point) frac = d;
  if (!has_exp) exp = -scale;
  if (m.empty()) { v = neg ? -0.0 : 0.0; return 0; }  // no digit but zeros: a signed zero
  const long e10 = exp - frac;
  std::string text = m;
  text += 'e';
  text += std::to_string(e10);
  const char* b = text.data();
  const char* end = b + text.size();
  std::errc ec;
  if (is_float) {
    float f = 0;
    ec = std::from_chars(b, end, f).ec;
    v = f;
  } else {
    double x = 0;
    ec = std::from_chars(b, end, x).ec;
    v = x;
  }
  if (ec == std::errc::result_out_of_range) {
    if (static_cast<long>(m.size()) + e10 > 0) return IOS_FLOAT_OVERFLOW;
    v = 0;
  } else if (ec != std::errc()) {
    return IOS_INPUT_CONVERSION;
  }
  if (neg) v = -v;
  return 0;
}

int get_logical(std::string_view field, bool& v) {
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  if (i < field.size() && field[i] == '.') ++i;
  if (i >= field.size()) return IOS_INPUT_CONVERSION;
  const char c = upper(field[i]);
  if (c == 'T') { v = true; return 0; }
  if (c == 'F') { v = false; return 0; }
  return IOS_INPUT_CONVERSION;
}

std::string list_real(double x, bool is_float) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-Infinity" : "Infinity";
  const int sig = is_float ? 9 : 17;
  std::string out;
  int nexp = 1;
  std::string m;
  int e1 = 0;
  if (x != 0) {
    sig_digits(std::fabs(x), sig, m, e1);
    nexp = e1 + 1;
  }
  if (nexp >= 0 && nexp <= sig) {
    put_f(out, x, sig + 3, x == 0 ? sig - 1 : sig - nexp, 0, false);
  } else {
    out = std::signbit(x) ? "-" : "";
    out += m[0];
    out += '.';
    out.append(m, 1);
    out += e1 < 0 ? "E-" : "E+";
    const int a = e1 < 0 ? -e1 : e1;
    if (a < 10) out += '0';
    out += std::to_string(a);
  }
  const size_t b = out.find_first_not_of(' ');
  return b == std::string::npos ? out : out.substr(b);
}

}  // namespace rio::fmt
