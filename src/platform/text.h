// Fixed-length, blank-padded character fields.
//
// The system works on texts of a declared length: assignment truncates or pads
// with blanks, comparison ignores trailing blanks, substrings are taken by
// column (1-based, inclusive). Three types cover every use:
//   Text<N>          storage of N characters (a block field, a local variable)
//   CharRef          a writable field of any length (an output text argument)
//   std::string_view a read-only text (an input text argument); Text<N>,
//                    CharRef, literals and std::string all convert to it.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

// A writable blank-padded field of n characters owned by someone else.
struct CharRef {
  char* p = nullptr;
  int n = 0;

  CharRef() = default;
  CharRef(char* p_, int n_) : p(p_), n(n_) {}
  CharRef(const CharRef&) = default;  // copies the reference, not the text

  int len() const { return n; }
  char& operator[](int i) const { return p[i]; }  // 0-based byte access
  std::string_view view() const { return {p, static_cast<size_t>(n)}; }
  operator std::string_view() const { return view(); }

  // Assignment: copy, truncate to n, pad with blanks.
  const CharRef& operator=(std::string_view s) const {
    const int k = std::min<int>(n, static_cast<int>(s.size()));
    if (k > 0) std::memmove(p, s.data(), k);
    if (n > k) std::memset(p + k, ' ', n - k);
    return *this;
  }
  const CharRef& operator=(const CharRef& s) const { return *this = s.view(); }

  // Columns i..j (1-based, inclusive), as a writable field.
  CharRef sub(int i, int j) const { return {p + (i - 1), j - i + 1}; }
  // Column i (1-based).
  char& col(int i) const { return p[i - 1]; }
  void blank() const { if (n > 0) std::memset(p, ' ', n); }
};

// Storage of a blank-padded field of N characters; starts blank.
template <int N>
struct Text {
  static_assert(N > 0);
  char c[N];

  Text() { std::memset(c, ' ', N); }
  Text(std::string_view s) { ref() = s; }  // NOLINT: implicit like an assignment
  Text(const char* s) { ref() = std::string_view(s); }
  Text& operator=(std::string_view s) { ref() = s; return *this; }
  Text& operator=(const char* s) { ref() = std::string_view(s); return *this; }

  static constexpr int size() { return N; }
  int len() const { return N; }
  CharRef ref() { return {c, N}; }
  operator CharRef() { return ref(); }
  std::string_view view() const { return {c, static_cast<size_t>(N)}; }
  operator std::string_view() const { return view(); }
  CharRef sub(int i, int j) { return ref().sub(i, j); }
  std::string_view sub(int i, int j) const { return view().substr(i - 1, j - i + 1); }
  char& col(int i) { return c[i - 1]; }
  char col(int i) const { return c[i - 1]; }
  void blank() { std::memset(c, ' ', N); }
  std::string str() const { return std::string(view()); }
};

// The text without its trailing blanks.
inline std::string_view rtrim(std::string_view s) {
  size_t k = s.size();
  while (k > 0 && s[k - 1] == ' ') --k;
  return s.substr(0, k);
}

// Length without trailing blanks (0 for an all-blank text).
inline int trimmed_len(std::string_view s) { return static_cast<int>(rtrim(s).size()); }

// Equality of two fields as the system compares them: trailing blanks ignored,
// letter case significant.
inline bool text_eq(std::string_view a, std::string_view b) { return rtrim(a) == rtrim(b); }

// Columns i..j (1-based, inclusive) of a read-only text; columns past the end read as nothing.
inline std::string_view text_sub(std::string_view s, int i, int j) {
  if (i < 1) i = 1;
  if (j > static_cast<int>(s.size())) j = static_cast<int>(s.size());
  if (j < i) return {};
  return s.substr(i - 1, j - i + 1);
}

// True when every character is a blank (an empty text is blank).
inline bool is_blank(std::string_view s) { return rtrim(s).empty(); }

// A std::string holding the text padded or truncated to n characters.
inline std::string padded(std::string_view s, int n) {
  std::string r(static_cast<size_t>(n), ' ');
  std::memcpy(r.data(), s.data(), std::min<size_t>(s.size(), static_cast<size_t>(n)));
  return r;
}
