// Text utilities shared by the whole system.
#include "frame/text_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/record_io.h"

namespace {

// Measures, searches and converts fixed-width texts, and turns numbers into text for a field.
// Columns count from 1 while string offsets count from 0, so many steps add or subtract one. List
// look-ups compare through trim_right, which keeps padding out of the comparison. The number
// routines first build the complete result, then pass it to place, or to stars when it is missing
// or too wide.
bool blank_or_nul(char c) { return c == ' ' || c == '\0'; }

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The text without trailing blanks and NULs.
std::string_view trim_right(std::string_view s) {
  // The result is a view into s, so it lasts only as long as the storage behind s.
  size_t k = s.size();
  while (k > 0 && blank_or_nul(s[k - 1])) --k;
  return s.substr(0, k);
}

// Puts s into the first width columns of text (the rest blank) by the first
// letter of justification; returns the length out. s must fit the width.
int place(const CharRef& text, std::string_view s, char how, int width) {
  // Blanking comes first, so s must not be a view of text itself.
  text.blank();
  const int k = static_cast<int>(s.size());
  int start = 1;
  if (how == 'C') {
    // An odd remainder leaves the extra blank on the right: 3 characters in width 10 start at
    // column 4, with 3 blanks before and 4 behind.
    start = (width - k) / 2 + 1;
  } else if (how == 'R') {
    start = width - k + 1;
  }
  text.sub(start, start + k - 1) = s;
  return (how == 'C' || how == 'R') ? width : k;
}

// "*" over the width of text.
int stars(const CharRef& text, int width) {
  text.blank();
  for (int i = 1; i <= width; ++i) text.col(i) = '*';
  return width;
}

// The tidy form of a number written by a general edit descriptor: leading
// blanks dropped, text ending at its first blank, trailing zeros of the
// fraction dropped behind its first digit, an exponent of E+00 dropped.
std::string tidy(std::string_view written) {
  // "  12.5000    " becomes "12.5", "3.00000" becomes "3.0" and "1.50000E-03" becomes "1.5E-03".
  size_t b = 0;
  while (b < written.size() && written[b] == ' ') ++b;
  std::string_view s = written.substr(b);
  const size_t blank = s.find(' ');
  if (blank != std::string_view::npos) s = s.substr(0, blank);

  const size_t dot = s.find('.');
  // Without a decimal point there is no fraction to shorten, and zeros at the end of a whole
  // number must stay.
  if (dot == std::string_view::npos) return std::string(s);
  size_t e = dot + 1;
  while (e < s.size() && s[e] >= '0' && s[e] <= '9') ++e;
  std::string mantissa(s.substr(0, e));
  std::string exponent(s.substr(e));
  while (mantissa.size() > dot + 2 && mantissa.back() == '0') mantissa.pop_back();
  if (exponent == "E+00") exponent.clear();
  return mantissa + exponent;
}

}  // namespace

int LENTRM(std::string_view text) { return static_cast<int>(trim_right(text).size()); }

int LENSTR(std::string_view text) { return LENTRM(text); }

int NBLPOS(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (!blank_or_nul(text[i])) return static_cast<int>(i) + 1;
  }
  return -1;
}

int FNBPOS(std::string_view text) {
  // An 8-character text with nothing in it gives 9, so the result can serve as a start column
  // without a test for -1.
  const int p = NBLPOS(text);
  return p > 0 ? p : static_cast<int>(text.size()) + 1;
}

void UPCASE(CharRef text) {
  for (int i = 0; i < text.n; ++i) text[i] = upper(text[i]);
}

int STRIDX(std::string_view name, const char* list, int entryLength, int count) {
  if (list == nullptr || entryLength <= 0) return -1;
  // A blank name has an empty key and therefore finds the first blank entry.
  const std::string_view key = trim_right(name);
  for (int i = 0; i < count; ++i) {
    const std::string_view entry(list + static_cast<size_t>(i) * entryLength, entryLength);
    if (trim_right(entry) == key) return i + 1;
  }
  return -1;
}

void FIELDN(std::string_view text, int n, std::string_view separator, CharRef field, int& status) {
  field.blank();
  // Set before the search so that every early return reports a missing field; an n below 1 skips
  // the loop and ends the same way.
  status = -1;
  if (separator.empty()) separator = " ";
  const size_t len = text.size();
  const size_t ls = separator.size();
  // pos never passes len, because it moves only over a separator that fits or to an end within the
  // text; the unsigned len - pos therefore cannot wrap.
  size_t pos = 0;
  for (int k = 1; k <= n; ++k) {
    // Skip the separators before the field.
    while (len - pos >= ls && text.substr(pos, ls) == separator) pos += ls;
    if (len - pos < ls) return;  // too few positions left: no further field
    size_t end = text.find(separator, pos);
    if (end == std::string_view::npos) end = len;
    if (k == n) {
      field = text.substr(pos, end - pos);
      status = 0;
      return;
    }
    // pos stops on the separator itself, and the next round skips the whole run: in "a,,b" field 2
    // with separator "," is "b".
    pos = end;
  }
}

void TXTCNV(CharRef text, std::string_view option) {
  const int len = text.n;
  const char o1 = option.size() > 0 ? upper(option[0]) : ' ';
  const char o2 = option.size() > 1 ? upper(option[1]) : ' ';
  // First and last non-blank columns (1-based); first = 0 when all blank.
  int first = 0, last = 0;
  for (int i = 1; i <= len; ++i) {
    if (text.col(i) != ' ') {
      if (first == 0) first = i;
      last = i;
    }
  }
  // The branches that shift or filter characters overwrite text while still needing its former
  // contents, hence the copy.
  const std::string old(text.view());

  if (o1 == 'U') {
    for (int i = 0; i < len; ++i) text[i] = upper(text[i]);
  } else if (o1 == 'L' && o2 == 'O') {
    for (int i = 0; i < len; ++i) text[i] = lower(text[i]);
  } else if (o1 == 'L' && o2 == 'E') {
    if (first > 1) text = std::string_view(old).substr(first - 1);
  } else if (o1 == 'R') {
    if (first > 0 && last < len) {
      text.blank();
      // Leading blanks move along with the text: in 8 columns with the last character in column 5,
      // columns 1 to 5 go to columns 4 to 8.
      text.sub(len - last + 1, len) = std::string_view(old).substr(0, last);
    }
  } else if (o1 == 'C') {
    if (first > 0) {
      const int h = last - first + 1;
      int start = (len - h) / 2 + 1;
      // With an odd remainder the seventh option letter decides the side: 3 characters in 10
      // columns start at column 4, or at column 5 when that letter is L.
      if ((len - h) % 2 == 1 && option.size() >= 7 && upper(option[6]) == 'L') ++start;
      text.blank();
      text.sub(start, start + h - 1) = std::string_view(old).substr(first - 1, h);
    }
  } else if (o1 == 'I') {
    bool hasSmall = false;
    for (char c : old) hasSmall = hasSmall || (c >= 'a' && c <= 'z');
    // A text that already holds a small letter is left as it is. Otherwise a letter is lowered
    // unless a blank precedes it, so "JOHN SMITH" becomes "John Smith".
    if (!hasSmall) {
      for (int i = 1; i < len; ++i) {
        if (old[i - 1] != ' ') text[i] = lower(old[i]);
      }
    }
  } else if (o1 == '+' && o2 == 'H') {
    for (int i = 0; i < len; ++i) {
      if (text[i] == ' ') text[i] = '-';
    }
  } else if (o1 == '-' && o2 == 'H') {
    for (int i = 0; i < len; ++i) {
      if (text[i] == '-') text[i] = ' ';
    }
  } else if (o1 == 'X' && o2 == ':') {
    const std::string_view drop = option.substr(2);
    std::string kept;
    for (char c : old) {
      if (drop.find(c) == std::string_view::npos) kept.push_back(c);
    }
    text = kept;
  } else if (o1 == '-' && o2 == 'T') {
    // Only tabs from the first to the last non-blank column are replaced; an all-blank text has
    // first = 0 and skips the loop.
    for (int i = first; i >= 1 && i <= last; ++i) {
      if (text.col(i) == '\t') text.col(i) = ' ';
    }
  }
}

int KEYLST(std::string_view name, const char* list, int entryLength, int count) {
  if (list == nullptr || entryLength <= 0) return 0;
  const std::string_view n = trim_right(name);
  int found = 0;
  int matches = 0;
  for (int k = 1; k <= count; ++k) {
    const std::string_view e =
        trim_right(std::string_view(list + static_cast<size_t>(k - 1) * entryLength, entryLength));
    size_t i = 0, j = 0;
    bool hyphenSkipped = false;
    bool match = false;
    while (true) {
      if (i == n.size() || j == e.size()) {
        match = true;
        break;
      }
      if (upper(n[i]) == upper(e[j])) {
        ++i;
        ++j;
        continue;
      }
      // A mismatch is forgiven only at a hyphen of the name. "PR-L" against "PRINT-LEVEL" matches
      // PR, jumps behind the entry's hyphen and goes on with L.
      if (n[i] != '-') break;
      // The name's part ends here: go on behind the entry's next hyphen.
      size_t h = j;
      while (h < e.size() && e[h] != '-' && e[h] != ' ') ++h;
      if (h == e.size() || e[h] == ' ') break;
      i += 1;
      j = h + 1;
      hyphenSkipped = true;
    }
    if (!match) continue;
    // An exact match returns at once, whatever number of abbreviations was counted before it.
    if (!hyphenSkipped && n.size() == e.size()) return k;  // exact
    ++matches;
    found = k;
  }
  if (matches == 1) return found;
  return matches == 0 ? 0 : -matches;
}

void INTTXT(int value, std::string_view option, CharRef text, int width, int& length) {
  width = std::clamp(width, 0, text.n);
  const char how = option.empty() ? ' ' : option[0];
  const std::string digits = std::to_string(value);
  const int k = static_cast<int>(digits.size());
  // The sign counts as a character, so -123 in width 3 gives "***". Past this test the width is at
  // least 1, which the zero-filled form relies on.
  if (k > width) {
    length = stars(text, width);
    return;
  }
  if (how == 'Z') {
    const bool negative = value < 0;
    // The sign is cut from the digits instead of negating value, which would overflow for the
    // smallest int. With width 6, -42 becomes "000042" and then "-00042".
    const std::string_view magnitude = std::string_view(digits).substr(negative ? 1 : 0);
    std::string z(static_cast<size_t>(width), '0');
    z.replace(z.size() - magnitude.size(), magnitude.size(), magnitude);
    if (negative) z[0] = '-';
    text.blank();
    text.sub(1, width) = z;
    length = width;
    return;
  }
  length = place(text, digits, how == 'C' || how == 'R' ? how : 'L', width);
}

void RELTXT(float value, std::string_view justification, std::string_view formatOption, int digits,
            CharRef text, int width, int& length) {
  width = std::clamp(width, 0, text.n);
  const char how = justification.empty() ? 'L' : justification[0];
  const char kind = formatOption.empty() ? ' ' : formatOption[0];
  std::string result;
  bool ok = false;

  if (kind == 'P') {
    const int L = width;
    const double a = std::fabs(static_cast<double>(value));
    const bool negative = value < 0.0f;
    int t = digits == 0 ? 6 : std::min(digits, 35);
    int u = 0;
    auto wide_form = [&] {  // exponent form for small or large magnitudes
      u = std::min(L, 24);
      // The exponent form needs six columns besides the t decimals: a leading digit, the point and
      // four for the exponent; a minus sign makes it seven. For 1234567 with 4 digits in width 10
      // this gives "1.2346E+06".
      t = std::min(t, u - (negative ? 7 : 6));
    };
    // Zero is excluded because it would otherwise count as a small magnitude and get the exponent
    // form.
    if (value != 0.0f && (a < 0.1 || a > std::pow(10.0, t))) {
      wide_form();
    } else {
      // In its plain form the G descriptor ends with four blanks, which tidy removes, so the field
      // is made wider than the result by that much, and by one more for a minus sign.
      const int s = negative ? 5 : 4;
      u = std::min(L + s, 24);
      if (u - s < t) {
        t = u - s;
        if (a > std::pow(10.0, t)) wide_form();
      }
    }
    // A narrow width can leave no digits: -0.001 in width 6 gives t = -1, nothing is written and
    // the result is stars.
    if (t >= 1 && u >= 1) {
      char fmt[32];
      std::snprintf(fmt, sizeof fmt, "(1PG%d.%d)", u, t);
      Text<24> field;
      if (rio::writei(field.ref().sub(1, u), fmt, value) == 0) {
        result = tidy(field.view().substr(0, static_cast<size_t>(u)));
        ok = true;
      }
    }
  } else if (kind == '(') {
    Text<24> field;
    if (rio::writei(field, formatOption, value) == 0) {
      const std::string_view v = field.view();
      // Only the outer blanks go; blanks inside the written text stay, unlike in tidy. An
      // all-blank result still counts as written.
      const size_t b = v.find_first_not_of(' ');
      if (b != std::string_view::npos) {
        result = std::string(v.substr(b, v.find_last_not_of(' ') - b + 1));
      }
      ok = true;
    }
  }

  // The width is tested on the shortened text, so dropped blanks and zeros do not count against
  // it.
  if (!ok || static_cast<int>(result.size()) > width) {
    length = stars(text, width);
    return;
  }
  length = place(text, result, how == 'C' || how == 'R' ? how : 'L', width);
}
