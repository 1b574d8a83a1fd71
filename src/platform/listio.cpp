// List-directed reads and writes: free-form values separated by blanks,
// commas or a slash, with repeat counts, null values and quoted texts.
#include <cstring>

#include "platform/format_engine.h"

namespace rio {
namespace {

using fmt::ElementCursor;
using fmt::FieldSource;

// The quoted flag is kept beside the text because assign refuses a quoted constant for a number or
// logical, even when its characters would convert.
struct Token {
  enum Kind { Null, Value, Slash } kind = Null;
  std::string text;
  bool quoted = false;
};

// The position i_ in rec_ carries over between calls, so each fetch resumes where the last one
// stopped.
class ListReader {
 public:
  explicit ListReader(RecordSource& src) : src_(src) {}

  int start() { return src_.next(rec_); }

  // The next value (or null value, or the slash that ends the read).
  int fetch(Token& t) {
    // For 3*7 the first call parses the 7 and sets rep_left_ to 2; the next two calls are answered
    // here without touching the record.
    if (rep_left_ > 0) {
      --rep_left_;
      t = rep_;
      return 0;
    }
    for (;;) {
      if (const int s = skip_blanks(); s != 0) return s;
      const char c = rec_[i_];
      if (c == ',') {
        ++i_;
        // A comma after a value only closes that value; a comma with no value since the last one
        // stands for a null. So 1,,2 gives 1, null, 2.
        if (last_was_value_) { last_was_value_ = false; continue; }
        t = Token{};
        return 0;
      }
      if (c == '/') {
        // The slash is not consumed, so another fetch would meet it again.
        t = Token{Token::Slash, {}, false};
        return 0;
      }
      last_was_value_ = true;
      // A repeat count r* in front of a constant or of a separator (r nulls).
      size_t j = i_;
      while (j < rec_.size() && rec_[j] >= '0' && rec_[j] <= '9') ++j;
      int r = 1;
      if (j > i_ && j < rec_.size() && rec_[j] == '*') {
        long v = 0;
        // The cap at 2^30 keeps the count within int however many digits are given.
        for (size_t k = i_; k < j; ++k) v = std::min(v * 10 + (rec_[k] - '0'), 1L << 30);
        if (v < 1) return IOS_LIST_SYNTAX;
        r = static_cast<int>(v);
        i_ = j + 1;
        // In 2*,5 the two nulls count as a value, so the comma after them closes them and does not
        // add a third.
        if (at_separator()) {
          t = Token{};
        } else if (const int s = constant(t); s != 0) {
          return s;
        }
      } else if (const int s = constant(t); s != 0) {
        return s;
      }
      rep_ = t;
      rep_left_ = r - 1;
      return 0;
    }
  }

 private:
  bool at_separator() const {
    return i_ >= rec_.size() || rec_[i_] == ' ' || rec_[i_] == ',' || rec_[i_] == '/';
  }
  // Skips blanks and ends of record; at the end of the file returns IOS_EOF.
  int skip_blanks() {
    for (;;) {
      while (i_ < rec_.size() && rec_[i_] == ' ') ++i_;
      if (i_ < rec_.size()) return 0;
      if (const int s = src_.next(rec_); s != 0) return s;
      i_ = 0;
    }
  }
  int constant(Token& t) {
    t = Token{Token::Value, {}, false};
    const char q = rec_[i_];
    if (q == '\'' || q == '"') {
      t.quoted = true;
      ++i_;
      for (;;) {
        if (i_ >= rec_.size()) {  // a text continues on the next record
          if (const int s = src_.next(rec_); s != 0) return s;
          // The loop then tests the size again, because the new record may itself be empty.
          i_ = 0;
          continue;
        }
        if (rec_[i_] == q) {
          // A doubled delimiter within one record stands for one character: 'it''s' gives it's.
          if (i_ + 1 < rec_.size() && rec_[i_ + 1] == q) { t.text.push_back(q); i_ += 2; continue; }
          ++i_;
          break;
        }
        t.text.push_back(rec_[i_++]);
      }
      // The closing quote must be followed by a separator or the end of the record, so 'a'b is
      // refused.
      return at_separator() ? 0 : IOS_LIST_SYNTAX;
    }
    while (!at_separator()) t.text.push_back(rec_[i_++]);
    return 0;
  }

  RecordSource& src_;
  std::string rec_;
  size_t i_ = 0;
  bool last_was_value_ = false;
  Token rep_;
  int rep_left_ = 0;
};

int assign(const Token& t, const ElementCursor& el) {
  const Item& it = el.item();
  // Texts take any constant, quoted or not; the other kinds need an unquoted one that converts.
  if (it.kind == Item::Chars) {
    CharRef(el.chars(), it.len) = t.text;
    return 0;
  }
  if (t.quoted || t.text.empty()) return IOS_LIST_SYNTAX;
  switch (it.kind) {
    case Item::Int: {
      int v = 0;
      if (fmt::get_int(t.text, false, v) != 0) return IOS_LIST_SYNTAX;
      el.int_ref() = v;
      return 0;
    }
    case Item::Real:
    case Item::Double: {
      double v = 0;
      const int s = fmt::get_real(t.text, 0, 0, false, it.kind == Item::Real, v);
      // Overflow keeps its own status, while other conversion failures become a syntax error.
      if (s == IOS_FLOAT_OVERFLOW) return s;
      if (s != 0) return IOS_LIST_SYNTAX;
      if (it.kind == Item::Real) el.real_ref() = static_cast<float>(v);
      else el.double_ref() = v;
      return 0;
    }
    case Item::Logical: {
      bool v = false;
      if (fmt::get_logical(t.text, v) != 0) return IOS_LIST_SYNTAX;
      el.logical_ref() = v;
      return 0;
    }
    default:
      return IOS_LIST_SYNTAX;
  }
}

}  // namespace

int list_record(Items items, std::string& record) {
  record.clear();
  bool prev_chars = false;
  for (ElementCursor el(items); !el.done(); el.advance()) {
    const Item& it = el.item();
    const bool chars = it.kind == Item::Chars;
    // Neighbouring texts are joined without a blank; any other element gets one in front. N= then
    // 5 gives " N= 5", but AB then CD gives " ABCD".
    if (!(chars && prev_chars)) record += ' ';
    prev_chars = chars;
    switch (it.kind) {
      case Item::Int: record += std::to_string(el.int_ref()); break;
      case Item::Real: record += fmt::list_real(el.real_ref(), true); break;
      case Item::Double: record += fmt::list_real(el.double_ref(), false); break;
      case Item::Logical: record += el.logical_ref() ? 'T' : 'F'; break;
      case Item::Chars: record.append(el.chars(), static_cast<size_t>(it.len)); break;
    }
  }
  if (record.empty()) record = " ";
  return 0;
}

// Reading "5,,7/" into four integers sets the first to 5 and the third to 7; the null and the
// slash leave the second and fourth as they were, with status 0. On an error, items already
// assigned keep their new values.
int list_read_from(Items items, RecordSource& src) {
  ListReader rd(src);
  if (const int s = rd.start(); s != 0) return s;
  for (ElementCursor el(items); !el.done(); el.advance()) {
    Token t;
    if (const int s = rd.fetch(t); s != 0) return s;
    if (t.kind == Token::Slash) return 0;
    if (t.kind == Token::Null) continue;
    if (const int s = assign(t, el); s != 0) return s;
  }
  return 0;
}

int list_read_internal(std::string_view field, Items items) {
  FieldSource src(field);
  return list_read_from(items, src);
}

int list_write_internal(CharRef field, Items items) {
  std::string rec;
  const int s = list_record(items, rec);
  field = rec;
  // The leading blank counts too: 12 makes a record of three characters and overflows a field of
  // two.
  if (static_cast<int>(rec.size()) > field.n) return IOS_RECORD_OVERFLOW;
  return s;
}

}  // namespace rio
