// Internals of formatted and list-directed record I/O: the parsed form of a
// format, the walk over the elements of an item list, and the numeric edit
// conversions shared by the formatted and list-directed code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/record_io.h"

namespace rio::fmt {

// Limits that keep a hostile format from exhausting time or memory.
inline constexpr int kMaxRepeat = 1000000;   // repeat count of a descriptor or group
inline constexpr int kMaxWidth = 32767;      // w, d, m, e and the n of nX/Tn/TLn/TRn
inline constexpr int kMaxScale = 127;        // |k| of kP
inline constexpr int kMaxDepth = 32;         // nesting of groups
inline constexpr int kMaxRecord = 1 << 22;   // characters of one output record
inline constexpr long kMaxIdleSteps = 1 << 16;  // descriptors walked without a data transfer

enum class Op : uint8_t {
  Lit, X, T, TL, TR, Slash, Colon, Scale, SignPlus, SignDefault, BlankNull, BlankZero,
  A, I, F, E, D, ES, G, L, Open, Close,
};

inline bool is_data(Op op) { return op >= Op::A && op <= Op::L; }

struct Node {
  explicit Node(Op o = Op::Lit) : op(o) {}
  Op op;
  int r = 1;    // repeat count (data descriptors, "/" and groups)
  int w = 0;    // width (0: A without width); n of X/T/TL/TR; k of P
  int d = 0;    // decimals; m of Iw.m (-1 when absent)
  int e = 0;    // exponent digits (0 when absent)
  int link = 0; // Open: index of its Close; Close: index of its Open
  std::string lit;
};

struct Format {
  int status = 0;          // 0 or IOS_FORMAT_SYNTAX
  std::vector<Node> nodes; // contents of the outer parentheses
  int reversion = 0;       // index where format reversion restarts
  bool reversion_has_data = false;
  bool has_data = false;
};

// The parsed format for a text, from a small per-thread cache.
std::shared_ptr<const Format> parsed(std::string_view text);
Format parse(std::string_view text);

// Edit state that lives for one statement.
struct EditState {
  int scale = 0;
  bool plus = false;       // SP in force
  bool blank_zero = false; // BZ in force
};

// Output conversions: write the field of exactly w >= 1 columns at dst (for
// A without a width, w is the text's length). Return false when the value
// did not fit and the field was filled with '*'.
bool put_int(char* dst, long long v, int w, int m, bool plus);
bool put_real(char* dst, double x, const Node& n, const EditState& st);
void put_logical(char* dst, bool v, int w);
void put_chars(char* dst, std::string_view s, int w);

// The plain form of put_real: digits from std::to_chars, the field built as
// a string of n.w characters. put_real gives the same characters; it uses
// this form where its exact integer arithmetic does not reach.
bool put_real_plain(std::string& out, double x, const Node& n, const EditState& st);
// Significant digits of finite ax > 0 rounded to p digits (ties to even on
// the exact value): ax ~ M[0].M[1..] * 10^exp. The plain form from
// std::to_chars, and the exact integer form for p = 1..17 (q holds the p
// digits; false where 128-bit arithmetic does not reach).
void sig_digits_text(double ax, int p, std::string& m, int& exp);
bool sig_digits_exact(double ax, int p, uint64_t& q, int& exp);

// Input conversions of one field. Return 0, IOS_INPUT_CONVERSION or
// IOS_FLOAT_OVERFLOW.
int get_int(std::string_view field, bool blank_zero, int& v);
int get_real(std::string_view field, int d, int scale, bool blank_zero, bool is_float,
             double& v);
// The general form of get_real, which get_real uses for every field but the
// common card field of sign, digits, point and exponent (same results).
int get_real_plain(std::string_view field, int d, int scale, bool blank_zero, bool is_float,
                   double& v);
int get_logical(std::string_view field, bool& v);

// The field the last formatted read of this thread stopped on because it
// could not convert it: its first column (1-based) in its record and its text.
struct FieldFailure {
  long column = 0;
  std::string text;
};
const FieldFailure& last_field_failure();

// Text form of a real in list-directed output (see docs/record_io_formats.md).
std::string list_real(double x, bool is_float);

// One element of an item list in order, skipping empty items.
class ElementCursor {
 public:
  explicit ElementCursor(Items items) : items_(items) { skip(); }
  bool done() const { return i_ >= items_.size(); }
  const Item& item() const { return items_[i_]; }
  int index() const { return k_; }
  void advance() { ++k_; skip(); }
  char* chars() const { return static_cast<char*>(item().p) + static_cast<size_t>(k_) * item().len; }
  int& int_ref() const { return static_cast<int*>(item().p)[k_]; }
  float& real_ref() const { return static_cast<float*>(item().p)[k_]; }
  double& double_ref() const { return static_cast<double*>(item().p)[k_]; }
  bool& logical_ref() const { return static_cast<bool*>(item().p)[k_]; }

 private:
  void skip() {
    while (i_ < items_.size() && k_ >= items_[i_].count) { ++i_; k_ = 0; }
  }
  Items items_;
  size_t i_ = 0;
  int k_ = 0;
};

// The one record of an internal read: the field, then IOS_EOF.
struct FieldSource final : RecordSource {
  explicit FieldSource(std::string_view f) : field(f) {}
  int next(std::string& record) override {
    if (used) return IOS_EOF;
    used = true;
    record.assign(field);
    return 0;
  }
  std::string_view field;
  bool used = false;
};

}  // namespace rio::fmt

namespace rio::fmt {
// Runs one fuzz input through the format machinery: the bytes up to the
// first newline are a format, the rest is a record. The format is checked,
// read from the record in both modes, written, and the record is read
// list-directed. Returns the status of the formatted read.
int fuzz_format_once(const uint8_t* data, size_t size);
}  // namespace rio::fmt
