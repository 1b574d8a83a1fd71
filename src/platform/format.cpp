// Formatted reads and writes through a format held as text, with the
// Fortran rules: repeat counts, nested groups, format reversion, positioning,
// scale factor, sign and blank control.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/format_engine.h"

namespace rio {
namespace fmt {
namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Reads the format text; blanks outside literals are skipped.
class Parser {
 public:
  explicit Parser(std::string_view t) : t_(t) {}

  Format run() {
    Format f;
    if (!parse(f)) {
      f = Format{};
      f.status = IOS_FORMAT_SYNTAX;
      return f;
    }
    // Reversion restarts at the last group of the outer level, else at the start.
    int depth = 0;
    for (size_t i = 0; i < f.nodes.size(); ++i) {
      const Op op = f.nodes[i].op;
      if (op == Op::Open && depth++ == 0) f.reversion = static_cast<int>(i);
      if (op == Op::Close) --depth;
      if (is_data(op)) f.has_data = true;
    }
    for (size_t i = static_cast<size_t>(f.reversion); i < f.nodes.size(); ++i)
      if (is_data(f.nodes[i].op)) f.reversion_has_data = true;
    return f;
  }

 private:
  int peek() {
    while (i_ < t_.size() && t_[i_] == ' ') ++i_;
    return i_ < t_.size() ? upper(t_[i_]) : -1;
  }
  bool digit() { const int c = peek(); return c >= '0' && c <= '9'; }
  // An unsigned number (blanks between digits skipped); false when absent or too big.
  bool number(int& v, int limit) {
    if (!digit()) return false;
    long long a = 0;
    while (digit()) {
      a = a * 10 + (t_[i_++] - '0');
      if (a > limit) return false;
    }
    v = static_cast<int>(a);
    return true;
  }
  bool accept(char c) {
    if (peek() == c) { ++i_; return true; }
    return false;
  }

  bool parse(Format& f) {
    if (!accept('(')) return false;
    std::vector<int> open;
    bool need_item = false;  // after a comma
    bool any = false;        // an item since the last parenthesis
    for (;;) {
      int c = peek();
      if (c < 0) return false;
      if (c == ')') {
        ++i_;
        if (need_item) return false;
        if (open.empty()) return true;  // text after the final parenthesis is ignored
        const int o = open.back();
        open.pop_back();
        f.nodes[static_cast<size_t>(o)].link = static_cast<int>(f.nodes.size());
        Node n{Op::Close};
        n.link = o;
        f.nodes.push_back(n);
        any = true;
        continue;
      }
      if (c == ',') {
        ++i_;
        if (need_item || !any) return false;
        need_item = true;
        continue;
      }
      need_item = false;
      any = true;
      if (c == '\'' || c == '"') {
        const char q = t_[i_++];
        Node n{Op::Lit};
        for (;;) {
          if (i_ >= t_.size()) return false;
          if (t_[i_] == q) {
            if (i_ + 1 < t_.size() && t_[i_ + 1] == q) { n.lit.push_back(q); i_ += 2; continue; }
            ++i_;
            break;
          }
          n.lit.push_back(t_[i_++]);
        }
        f.nodes.push_back(std::move(n));
        continue;
      }
      // Optional repeat count or scale factor.
      int rep = 0;
      bool has_rep = false, neg = false;
      if (c == '+' || c == '-') {
        neg = c == '-';
        ++i_;
        if (!number(rep, kMaxScale)) return false;
        if (!accept('P')) return false;
        Node n{Op::Scale};
        n.w = neg ? -rep : rep;
        f.nodes.push_back(n);
        continue;
      }
      if (digit()) {
        if (!number(rep, kMaxRepeat)) return false;
        has_rep = true;
        c = peek();
        if (c == 'P') {
          ++i_;
          if (rep > kMaxScale) return false;
          Node n{Op::Scale};
          n.w = rep;
          f.nodes.push_back(n);
          continue;
        }
        if (c == 'X') {
          ++i_;
          if (rep < 1 || rep > kMaxWidth) return false;
          Node n{Op::X};
          n.w = rep;
          f.nodes.push_back(n);
          continue;
        }
        if (rep < 1) return false;
      }
      c = peek();
      if (c < 0) return false;
      ++i_;
      Node n{Op::Lit};
      n.r = has_rep ? rep : 1;
      switch (c) {
        case '(':
          if (open.size() >= static_cast<size_t>(kMaxDepth)) return false;
          n.op = Op::Open;
          open.push_back(static_cast<int>(f.nodes.size()));
          f.nodes.push_back(n);
          any = false;
          continue;
        case '/': n.op = Op::Slash; break;
        case ':': if (has_rep) return false; n.op = Op::Colon; break;
        case 'X': if (has_rep) return false; n.op = Op::X; n.w = 1; break;
        case 'T': {
          if (has_rep) return false;
          n.op = accept('L') ? Op::TL : accept('R') ? Op::TR : Op::T;
          if (!number(n.w, kMaxWidth) || n.w < 1) return false;
          break;
        }
        case 'S':
          if (has_rep) return false;
          n.op = accept('P') ? Op::SignPlus : (accept('S'), Op::SignDefault);
          break;
        case 'B':
          if (has_rep) return false;
          if (accept('N')) n.op = Op::BlankNull;
          else if (accept('Z')) n.op = Op::BlankZero;
          else return false;
          break;
        case 'A':
          n.op = Op::A;
          if (digit() && (!number(n.w, kMaxWidth) || n.w < 1)) return false;
          break;
        case 'I':
        case 'L':
          n.op = c == 'I' ? Op::I : Op::L;
          if (!number(n.w, kMaxWidth) || n.w < 1) return false;
          n.d = -1;
          if (c == 'I' && accept('.') && !number(n.d, kMaxWidth)) return false;
          break;
        case 'F':
        case 'D':
        case 'E':
        case 'G': {
          n.op = c == 'F' ? Op::F : c == 'D' ? Op::D : c == 'G' ? Op::G : Op::E;
          if (c == 'E' && accept('S')) n.op = Op::ES;
          if (!number(n.w, kMaxWidth) || n.w < 1) return false;
          if (!accept('.') || !number(n.d, kMaxWidth)) return false;
          if ((n.op == Op::E || n.op == Op::ES || n.op == Op::G) && accept('E')) {
            if (!number(n.e, 100) || n.e < 1) return false;
          }
          break;
        }
        default:
          return false;
      }
      f.nodes.push_back(std::move(n));
    }
  }

  std::string_view t_;
  size_t i_ = 0;
};

// Hashing that lets the cache be searched with a string_view.
struct Hash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct Eq {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

// Walks the parsed format: hands out the data descriptors in order, the
// control descriptors to execute, reversion and the end of the statement.
class Walker {
 public:
  enum Event { Data, Control, Reversion, Done, Loop };
  explicit Walker(const Format& f) : f_(f) {}

  Event step(bool have_items, const Node*& node) {
    if (rep_left_ > 0) {
      if (!have_items) return Done;
      --rep_left_;
      node = cur_;
      idle_ = 0;
      return Data;
    }
    for (;;) {
      if (++idle_ > kMaxIdleSteps) return Loop;
      if (pos_ == f_.nodes.size()) {
        if (!have_items) return Done;
        if (!f_.reversion_has_data) return Loop;
        pos_ = static_cast<size_t>(f_.reversion);
        depth_ = 0;
        return Reversion;
      }
      const Node& n = f_.nodes[pos_];
      if (is_data(n.op)) {
        if (!have_items) return Done;
        cur_ = node = &n;
        rep_left_ = n.r - 1;
        ++pos_;
        idle_ = 0;
        return Data;
      }
      switch (n.op) {
        case Op::Colon:
          if (!have_items) return Done;
          ++pos_;
          break;
        case Op::Open:
          stack_[depth_++] = {static_cast<int>(pos_), n.r - 1};
          ++pos_;
          break;
        case Op::Close: {
          Frame& fr = stack_[depth_ - 1];
          if (fr.left > 0) {
            --fr.left;
            pos_ = static_cast<size_t>(fr.open) + 1;
          } else {
            --depth_;
            ++pos_;
          }
          break;
        }
        default:
          if (n.op == Op::Slash && (idle_ += n.r) > kMaxIdleSteps) return Loop;
          node = &n;
          ++pos_;
          return Control;
      }
    }
  }

 private:
  struct Frame { int open; int left; };
  const Format& f_;
  size_t pos_ = 0;
  Frame stack_[kMaxDepth + 1];  // entries 0 .. depth_-1 in use
  int depth_ = 0;
  int rep_left_ = 0;
  const Node* cur_ = nullptr;
  long idle_ = 0;
};

void edit_control(const Node& n, EditState& st) {
  switch (n.op) {
    case Op::Scale: st.scale = n.w; break;
    case Op::SignPlus: st.plus = true; break;
    case Op::SignDefault: st.plus = false; break;
    case Op::BlankNull: st.blank_zero = false; break;
    case Op::BlankZero: st.blank_zero = true; break;
    default: break;
  }
}

// Columns of the output field for the current element.
int field_width(const Node& n, const ElementCursor& el) {
  if (n.w > 0) return n.w;
  return el.item().kind == Item::Chars && n.op == Op::A ? el.item().len : 1;
}

// One output field of w columns at dst for the current element; false when
// it did not fit.
bool output_field(const Node& n, const ElementCursor& el, const EditState& st, char* dst, int w) {
  const Item& it = el.item();
  switch (it.kind) {
    case Item::Int:
      if (n.op == Op::I) return put_int(dst, el.int_ref(), w, n.d, st.plus);
      if (n.op == Op::G) return put_int(dst, el.int_ref(), w, -1, st.plus);
      break;
    case Item::Real:
    case Item::Double:
      if (n.op >= Op::F && n.op <= Op::G) {
        const double x = it.kind == Item::Real ? static_cast<double>(el.real_ref()) : el.double_ref();
        return put_real(dst, x, n, st);
      }
      break;
    case Item::Logical:
      if (n.op == Op::L || n.op == Op::G) { put_logical(dst, el.logical_ref(), w); return true; }
      break;
    case Item::Chars:
      if (n.op == Op::A || n.op == Op::G) {
        put_chars(dst, std::string_view(el.chars(), static_cast<size_t>(it.len)), w);
        return true;
      }
      break;
  }
  // A descriptor that does not suit the item.
  std::memset(dst, '*', static_cast<size_t>(w));
  return false;
}

int input_field(const Node& n, const ElementCursor& el, const EditState& st, std::string_view field) {
  const Item& it = el.item();
  switch (it.kind) {
    case Item::Int:
      if (n.op == Op::I || n.op == Op::G) return get_int(field, st.blank_zero, el.int_ref());
      break;
    case Item::Real:
    case Item::Double:
      if (n.op >= Op::F && n.op <= Op::G) {
        double x = 0;
        const int s = get_real(field, n.d, st.scale, st.blank_zero, it.kind == Item::Real, x);
        if (s != 0) return s;
        if (it.kind == Item::Real) el.real_ref() = static_cast<float>(x);
        else el.double_ref() = x;
        return 0;
      }
      break;
    case Item::Logical:
      if (n.op == Op::L || n.op == Op::G) return get_logical(field, el.logical_ref());
      break;
    case Item::Chars:
      if (n.op == Op::A || n.op == Op::G) {
        const int len = it.len;
        char* dst = el.chars();
        const int w = static_cast<int>(field.size());
        if (w >= len) {
          std::memcpy(dst, field.data() + (w - len), static_cast<size_t>(len));
        } else {
          std::memcpy(dst, field.data(), static_cast<size_t>(w));
          std::memset(dst + w, ' ', static_cast<size_t>(len - w));
        }
        return 0;
      }
      break;
  }
  return IOS_INPUT_CONVERSION;
}

}  // namespace

Format parse(std::string_view text) { return Parser(text).run(); }

std::shared_ptr<const Format> parsed(std::string_view text) {
  thread_local std::unordered_map<std::string, std::shared_ptr<const Format>, Hash, Eq> cache;
  auto it = cache.find(text);
  if (it != cache.end()) return it->second;
  if (cache.size() >= 256) cache.clear();
  auto f = std::make_shared<const Format>(parse(text));
  cache.emplace(std::string(text), f);
  return f;
}

namespace {

// The parsed format of a statement. A statement whose format text is the
// last one's (most are: a file is written and read record after record with
// one format) is served without hashing or a reference count.
const Format& statement_format(std::string_view text) {
  thread_local std::string last_text;
  thread_local std::shared_ptr<const Format> last;
  if (last && text == last_text) return *last;
  last = parsed(text);
  last_text.assign(text);
  return *last;
}

}  // namespace

}  // namespace fmt

using namespace fmt;

int check_format(std::string_view text) { return parsed(text)->status; }

namespace {

// The record being written: characters 0 .. len-1, kept from statement to
// statement. Growing it leaves the new room as it is; the fields fill it.
struct RecordBuffer {
  std::unique_ptr<char[]> p;
  long cap = 0;
  long len = 0;
  // The w columns from pos, blanks put where pos lies beyond the record's
  // end; nullptr beyond the longest record.
  char* columns(long pos, long w) {
    const long end = pos + w;
    if (end > kMaxRecord) return nullptr;
    if (end > cap || !p) {  // a first field of width 0 still needs a buffer to point into
      long c = std::max<long>(cap * 2, 256);
      while (c < end) c *= 2;
      std::unique_ptr<char[]> q(new char[static_cast<size_t>(c)]);
      if (len > 0) std::memcpy(q.get(), p.get(), static_cast<size_t>(len));
      p = std::move(q);
      cap = c;
    }
    if (pos > len) std::memset(p.get() + len, ' ', static_cast<size_t>(pos - len));
    if (end > len) len = end;
    return p.get() + pos;
  }
};

}  // namespace

int format_records(std::string_view text, Items items, std::vector<std::string>& records) {
  const Format& f = statement_format(text);
  if (f.status != 0) {
    records.clear();
    return f.status;
  }
  // Each record is built in a buffer kept by the thread and copied into a
  // string records already holds, so that a caller that keeps its vector
  // from statement to statement allocates nothing once the strings have
  // grown to the records' length.
  thread_local RecordBuffer buf;
  buf.len = 0;
  size_t done = 0;  // complete records
  auto new_record = [&] {
    if (done == records.size()) records.emplace_back();
    records[done++].assign(buf.p.get(), static_cast<size_t>(buf.len));
    buf.len = 0;
  };
  auto finish = [&](int status) {
    records.resize(done);
    return status;
  };
  Walker walk(f);
  ElementCursor el(items);
  EditState st;
  long pos = 0;
  int status = 0;
  for (;;) {
    const Node* n = nullptr;
    switch (walk.step(!el.done(), n)) {
      case Walker::Data: {
        const int w = field_width(*n, el);
        char* dst = buf.columns(pos, w);
        if (!dst) return finish(IOS_RECORD_OVERFLOW);
        pos += w;
        if (!output_field(*n, el, st, dst, w)) status = IOS_OUTPUT_CONVERSION;
        el.advance();
        break;
      }
      case Walker::Control:
        switch (n->op) {
          case Op::Lit: {
            const long w = static_cast<long>(n->lit.size());
            char* dst = buf.columns(pos, w);
            if (!dst) return finish(IOS_RECORD_OVERFLOW);
            pos += w;
            if (w > 0) std::memcpy(dst, n->lit.data(), static_cast<size_t>(w));
            break;
          }
          case Op::X:
          case Op::TR: pos = std::min<long>(pos + n->w, kMaxRecord + 1L); break;
          case Op::T: pos = n->w - 1; break;
          case Op::TL: pos = std::max<long>(0, pos - n->w); break;
          case Op::Slash:
            for (int k = 0; k < n->r; ++k) {
              new_record();
              pos = 0;
            }
            break;
          default: edit_control(*n, st); break;
        }
        break;
      case Walker::Reversion:
        new_record();
        pos = 0;
        break;
      case Walker::Done:
        new_record();
        return finish(status);
      case Walker::Loop:
        return finish(IOS_FORMAT_LOOP);
    }
  }
}

namespace fmt {
namespace {
thread_local FieldFailure gFieldFailure;
}  // namespace
const FieldFailure& last_field_failure() { return gFieldFailure; }
}  // namespace fmt

int format_read(std::string_view text, Items items, RecordSource& src, ReadMode mode) {
  const Format& f = statement_format(text);
  if (f.status != 0) return f.status;
  thread_local std::string rec;  // kept: its storage is reused from read to read
  if (const int s = src.next(rec); s != 0) return s;
  Walker walk(f);
  ElementCursor el(items);
  EditState st;
  std::string blankfield;
  long pos = 0;
  // The w columns from pos. Columns past the end of the record read as
  // blanks into a text; a number's field ends with the record, so that BZ
  // makes no zeros of columns that are not there ("12345" under (BZ,F10.3)
  // is 12.345).
  auto take = [&](int w, bool text) -> std::string_view {
    const long size = static_cast<long>(rec.size());
    std::string_view v;
    if (pos + w <= size) {
      v = std::string_view(rec).substr(static_cast<size_t>(pos), static_cast<size_t>(w));
    } else if (!text) {
      if (pos < size) v = std::string_view(rec).substr(static_cast<size_t>(pos));
    } else {
      blankfield.assign(static_cast<size_t>(w), ' ');
      if (pos < size) std::memcpy(blankfield.data(), rec.data() + pos, static_cast<size_t>(size - pos));
      v = blankfield;
    }
    pos = std::min<long>(pos + w, kMaxRecord + 1L);
    return v;
  };
  for (;;) {
    const Node* n = nullptr;
    switch (walk.step(!el.done(), n)) {
      case Walker::Data: {
        const int w = n->w > 0 ? n->w : el.item().len;
        const bool text = el.item().kind == Item::Chars;
        const long start = pos;
        const std::string_view field = take(w, text);
        if (const int s = input_field(*n, el, st, field); s != 0) {
          gFieldFailure.column = start + 1;
          gFieldFailure.text.assign(field);
          return s;
        }
        el.advance();
        break;
      }
      case Walker::Control:
        switch (n->op) {
          case Op::Lit: return IOS_FORMAT_SYNTAX;  // no literal in an input format
          case Op::X:
          case Op::TR: pos = std::min<long>(pos + n->w, kMaxRecord + 1L); break;
          case Op::T: pos = n->w - 1; break;
          case Op::TL: pos = std::max<long>(0, pos - n->w); break;
          case Op::Slash:
            for (int k = 0; k < n->r; ++k)
              if (const int s = src.next(rec); s != 0) return s;
            pos = 0;
            break;
          default: edit_control(*n, st); break;
        }
        break;
      case Walker::Reversion:
        if (mode == ReadMode::Card) return 0;
        if (const int s = src.next(rec); s != 0) return s;
        pos = 0;
        break;
      case Walker::Done:
        return 0;
      case Walker::Loop:
        return IOS_FORMAT_LOOP;
    }
  }
}

int write_internal(CharRef field, std::string_view text, Items items) {
  thread_local std::vector<std::string> records;
  const int s = format_records(text, items, records);
  if (s != 0 && s != IOS_OUTPUT_CONVERSION) return s;
  field = records.empty() ? std::string_view() : std::string_view(records.front());
  if (records.size() > 1 || (!records.empty() && static_cast<int>(records.front().size()) > field.n))
    return IOS_RECORD_OVERFLOW;
  return s;
}

int read_internal(std::string_view field, std::string_view text, Items items, ReadMode mode) {
  FieldSource src(field);
  return format_read(text, items, src, mode);
}

}  // namespace rio
