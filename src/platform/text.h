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
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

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
    const size_t len = n > 0 ? static_cast<size_t>(n) : 0;
    const size_t k = std::min(len, s.size());
    if (k > 0) std::memmove(p, s.data(), k);
    if (len > k) std::memset(p + k, ' ', len - k);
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
// The constructors are constexpr, so a global block holding texts is filled
// by the compiler and needs no code at start-up.
template <int N>
struct Text {
  static_assert(N > 0);
  char c[N];

  constexpr Text() : c{} {
    if (std::is_constant_evaluated()) {
      for (char& x : c) x = ' ';
    } else {
      std::memset(c, ' ', N);
    }
  }
  constexpr Text(std::string_view s) : c{} { assign(s); }  // NOLINT: implicit like an assignment
  constexpr Text(const char* s) : c{} { assign(std::string_view(s)); }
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

 private:
  constexpr void assign(std::string_view s) {
    if (std::is_constant_evaluated()) {
      for (int i = 0; i < N; ++i) c[i] = i < static_cast<int>(s.size()) ? s[static_cast<size_t>(i)] : ' ';
    } else {
      ref() = s;
    }
  }
};

// n texts of L characters, 1-based like Array1<Text<L>, N>, for the tables of
// thousands of texts in global blocks. The storage starts as zero bytes (so
// the block stays in zero-filled memory, untouched until used) and rows are
// made blank when first reached: reading row i blanks every row up to i that
// was not reached before; data() blanks them all. A table therefore reads
// exactly as an array of blank texts would.
template <int L, int N>
class TextTable {
  static_assert(sizeof(Text<L>) == L && alignof(Text<L>) == 1);

 public:
  constexpr TextTable() = default;
  TextTable(const TextTable&) = delete;
  TextTable& operator=(const TextTable&) = delete;

  Text<L>& operator()(int i) { reach(i); return rows()[i - 1]; }
  const Text<L>& operator()(int i) const { reach(i); return rows()[i - 1]; }
  Text<L>* data() { reach(N); return rows(); }
  const Text<L>* data() const { reach(N); return rows(); }
  // The table for reading its first n rows only: the rows beyond are not
  // made blank, so that a large table costs no pages beyond the rows in use.
  const Text<L>* data(int n) const { reach(n); return rows(); }
  static constexpr int size() { return N; }

 private:
  void reach(int i) const {
    if (i <= reached_) return;
    const int to = i < N ? i : N;
    std::memset(raw_ + static_cast<size_t>(reached_) * L, ' ', static_cast<size_t>(to - reached_) * L);
    reached_ = to;
  }
  Text<L>* rows() const { return std::launder(reinterpret_cast<Text<L>*>(raw_)); }

  mutable int reached_ = 0;  // rows 1..reached_ have been made blank
  mutable unsigned char raw_[static_cast<size_t>(L) * N] = {};  // provides the texts' storage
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
