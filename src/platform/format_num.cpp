// Numeric edit conversions of formatted I/O, independent of the locale.
//
// Output rounds the exact binary value correctly (std::to_chars with a
// precision), input converts the decimal text with std::from_chars: neither
// depends on the locale.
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

bool put_int(std::string& out, long long v, int w, int m, bool plus) {
  const unsigned long long a = v < 0 ? 0ULL - static_cast<unsigned long long>(v)
                                     : static_cast<unsigned long long>(v);
  std::string digits = (m == 0 && a == 0) ? std::string() : std::to_string(a);
  if (m > 0 && static_cast<int>(digits.size()) < m)
    digits.insert(0, static_cast<size_t>(m) - digits.size(), '0');
  std::string body;
  if (v < 0) body = "-";
  else if (plus) body = "+";
  body += digits;
  return justify(out, body, w, std::string::npos);
}

bool put_real(std::string& out, double x, const Node& n, const EditState& st) {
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

void put_logical(std::string& out, bool v, int w) {
  out.assign(static_cast<size_t>(w > 0 ? w - 1 : 0), ' ');
  out += v ? 'T' : 'F';
}

void put_chars(std::string& out, std::string_view s, int w) {
  if (w <= 0) { out.assign(s); return; }
  if (static_cast<int>(s.size()) >= w) { out.assign(s.substr(0, static_cast<size_t>(w))); return; }
  out.assign(static_cast<size_t>(w) - s.size(), ' ');
  out.append(s);
}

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

int get_real(std::string_view field, int d, int scale, bool blank_zero, bool is_float,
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
