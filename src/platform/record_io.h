// Record input and output by unit number.
//
// Files are connected to integer unit numbers and read and written a record
// at a time, as the whole system expects:
//   - formatted records: text lines ending in "\n", written and read through a
//     format held as text at run time (Fortran edit descriptors and rules);
//   - list-directed records: free-form reads and a fixed general write form;
//   - unformatted sequential records: a 4-byte little-endian byte count, the
//     data, and the same count again (reals IEEE binary32, integers 32-bit,
//     both little-endian);
//   - internal records: the same formatted reads and writes on a text field.
// Every operation returns an I/O status: 0 success, -1 end of file, otherwise
// a positive code of the I/O status text table (see enum below).
//
// Unit 5 reads standard input and unit 6 writes standard output while they
// are not connected to a file; unit 0 writes standard error.
// Every end of the process goes through exit_program(), which flushes and
// closes every unit.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace rio {

// ---------------------------------------------------------------- statuses
enum : int {
  IOS_OK = 0,
  IOS_EOF = -1,
  IOS_NOT_CONNECTED = 26,     // OPEN OR DEFINE FILE REQUIRED
  IOS_FILE_NOT_FOUND = 29,
  IOS_OPEN_FAILURE = 30,
  IOS_INVALID_UNIT = 32,
  IOS_WRITE_ERROR = 38,
  IOS_READ_ERROR = 39,
  IOS_BAD_FILE_NAME = 43,
  IOS_KEYWORD_VALUE = 45,     // unknown status, form, action or position word
  IOS_WRITE_READONLY = 47,
  IOS_LIST_SYNTAX = 59,
  IOS_FORMAT_LOOP = 60,       // INFINITE FORMAT LOOP: items left, no data descriptor to take them
  IOS_FORMAT_SYNTAX = 62,
  IOS_OUTPUT_CONVERSION = 63, // a value does not fit its field (filled with '*')
  IOS_INPUT_CONVERSION = 64,
  IOS_RECORD_OVERFLOW = 66,   // output statement overflows record
  IOS_TOO_MUCH_DATA = 67,     // input requires more data than the record holds
  IOS_ACCESS_DENIED = 600,
  IOS_FILE_EXISTS = 601,
  IOS_TOO_MANY_FILES = 603,
  IOS_READONLY_FS = 607,
  IOS_DISK_FULL = 608,
  IOS_FLOAT_OVERFLOW = 981,   // floating-point overflow in a formatted read
};

// ---------------------------------------------------------------- I/O items
// One item of an input or output list: a scalar or a contiguous array of
// integers, reals, double-precision reals, logicals or texts. Built
// implicitly from the variables themselves; for output the referenced value
// is only read.
struct Item {
  enum Kind : uint8_t { Int, Real, Double, Logical, Chars };
  Kind kind;
  void* p;      // first element
  int count;    // number of elements
  int len;      // characters per element (Chars)

  Item(int& v) : kind(Int), p(&v), count(1), len(0) {}
  Item(float& v) : kind(Real), p(&v), count(1), len(0) {}
  Item(double& v) : kind(Double), p(&v), count(1), len(0) {}
  Item(bool& v) : kind(Logical), p(&v), count(1), len(0) {}
  Item(const int& v) : kind(Int), p(const_cast<int*>(&v)), count(1), len(0) {}
  Item(const float& v) : kind(Real), p(const_cast<float*>(&v)), count(1), len(0) {}
  Item(const double& v) : kind(Double), p(const_cast<double*>(&v)), count(1), len(0) {}
  Item(const bool& v) : kind(Logical), p(const_cast<bool*>(&v)), count(1), len(0) {}
  Item(CharRef s) : kind(Chars), p(s.p), count(1), len(s.n) {}
  template <int N>
  Item(Text<N>& s) : kind(Chars), p(s.c), count(1), len(N) {}
  template <int N>
  Item(const Text<N>& s) : kind(Chars), p(const_cast<char*>(s.c)), count(1), len(N) {}
  Item(std::string_view s)  // output only
      : kind(Chars), p(const_cast<char*>(s.data())), count(1), len(static_cast<int>(s.size())) {}
  Item(const char* s) : Item(std::string_view(s)) {}
  Item(const std::string& s) : Item(std::string_view(s)) {}
  Item(std::span<int> a) : kind(Int), p(a.data()), count(static_cast<int>(a.size())), len(0) {}
  Item(std::span<float> a) : kind(Real), p(a.data()), count(static_cast<int>(a.size())), len(0) {}
  Item(std::span<double> a) : kind(Double), p(a.data()), count(static_cast<int>(a.size())), len(0) {}
  Item(std::span<const int> a)
      : kind(Int), p(const_cast<int*>(a.data())), count(static_cast<int>(a.size())), len(0) {}
  Item(std::span<const float> a)
      : kind(Real), p(const_cast<float*>(a.data())), count(static_cast<int>(a.size())), len(0) {}
  Item(std::span<const double> a)
      : kind(Double), p(const_cast<double*>(a.data())), count(static_cast<int>(a.size())), len(0) {}
  // An array of n texts of len characters each, stored one after the other.
  static Item texts(char* p, int n, int len) {
    Item it{CharRef(p, len)};
    it.count = n;
    return it;
  }
};

// An array item of n elements starting at p.
template <class T>
Item arr(T* p, int n) { return Item(std::span<T>(p, static_cast<size_t>(n < 0 ? 0 : n))); }
template <class T>
Item arr(const T* p, int n) { return Item(std::span<const T>(p, static_cast<size_t>(n < 0 ? 0 : n))); }

using Items = std::span<const Item>;

// ---------------------------------------------------------------- formats
// How a formatted read treats a format whose data descriptors run out before
// the items do.
enum class ReadMode {
  Standard,  // format reversion: reading goes on from the next record
  Card,      // the read ends quietly; the remaining items are left as they are
};

// Checks a format's syntax: 0 or IOS_FORMAT_SYNTAX.
int check_format(std::string_view fmt);

// Formatted write of items into one or more records (a "/" or format reversion
// starts a new record). Returns 0, IOS_OUTPUT_CONVERSION (the fields that did
// not fit are filled with '*', the records are still complete) or
// IOS_FORMAT_SYNTAX; a format that would run away (a record beyond 4 MiB,
// items left with no data descriptor to take them) gives IOS_RECORD_OVERFLOW
// or IOS_FORMAT_LOOP.
int format_records(std::string_view fmt, Items items, std::vector<std::string>& records);

// Source of records for a formatted read: returns 0 and the next record, or
// IOS_EOF (or another status) when there is none.
struct RecordSource {
  virtual int next(std::string& record) = 0;
  virtual ~RecordSource() = default;
};

// Formatted read of items from records taken from src, the first record
// being read at once.
int format_read(std::string_view fmt, Items items, RecordSource& src,
                ReadMode mode = ReadMode::Standard);

// List-directed write of items into one record (starting with a blank).
int list_record(Items items, std::string& record);
// List-directed read of items from records taken from src.
int list_read_from(Items items, RecordSource& src);

// ---------------------------------------------------------------- units
struct OpenSpec {
  std::string_view file;                 // file name; trailing blanks ignored; unused for SCRATCH
  std::string_view status = "UNKNOWN";   // OLD NEW SCRATCH UNKNOWN REPLACE
  std::string_view form = "FORMATTED";   // FORMATTED UNFORMATTED
  std::string_view action = "READWRITE"; // READ WRITE READWRITE
  std::string_view position = "ASIS";    // ASIS REWIND APPEND
  int recl = 0;                          // record length; 0 none
};

// Connects unit to a file (a connected unit is closed first). NEW is an
// exclusive create and never truncates an existing file; REPLACE truncates or
// creates; OLD requires the file; UNKNOWN opens or creates; SCRATCH creates a
// nameless file deleted at close.
int open(int unit, const OpenSpec& openSpec);
// The system error (errno) behind the last open that failed on a system
// call (EISDIR for a folder); 0 after a successful open and after one
// refused for its own words.
int last_open_errno();
// Disconnects a unit, keeping ("KEEP") or removing ("DELETE") its file.
// Closing a unit that is not connected is not an error.
int close(int unit, std::string_view status = "KEEP");
int rewind(int unit);
int backspace(int unit);
int endfile(int unit);
int flush(int unit);

bool is_open(int unit);
// The unit connected to the named file (compared by canonical path), or 0 when
// none is.
int unit_of_file(std::string_view name);
// The file name of a connected unit ("" when none or scratch).
std::string file_of_unit(int unit);

// Formatted sequential write of one statement (one or more records).
int write(int unit, std::string_view fmt, Items items);
// Formatted sequential read of one statement.
int read(int unit, std::string_view fmt, Items items, ReadMode mode = ReadMode::Standard);
// Where the last formatted read of a unit stopped on a field it could not
// convert: the line of the file (1 for its first line), the field's first
// column, its text as read and the read's status (IOS_INPUT_CONVERSION or
// IOS_FLOAT_OVERFLOW). line 0 when the unit's last formatted read did not
// stop on a field.
struct ReadFieldFailure {
  long long line = 0;
  long column = 0;
  std::string field;
  int status = 0;
};
ReadFieldFailure read_field_failure(int unit);
// One whole formatted record as raw bytes (no conversion; "\r" before "\n"
// dropped). Returns 0 or IOS_EOF.
int read_line(int unit, std::string& line);
// One raw formatted record.
int write_line(int unit, std::string_view line);

// List-directed write: one record starting with a blank.
int list_write(int unit, Items items);
// List-directed read: blank, comma or slash separated values, r*c repeats,
// null values, quoted texts, continued over records.
int list_read(int unit, Items items);

// Unformatted sequential write of one record holding the items' bytes.
int uwrite(int unit, Items items);
// Unformatted sequential read of the first bytes of one record into the
// items; IOS_TOO_MUCH_DATA when the items want more than the record holds.
int uread(int unit, Items items);

// Internal records: formatted and list-directed on a text field.
// A write fills the field and pads it with blanks; a write needing more than
// one record or more characters than the field is IOS_RECORD_OVERFLOW.
int write_internal(CharRef field, std::string_view fmt, Items items);
int read_internal(std::string_view field, std::string_view fmt, Items items,
                  ReadMode mode = ReadMode::Standard);
int list_read_internal(std::string_view field, Items items);
int list_write_internal(CharRef field, Items items);

// Flushes and closes every unit and ends the process with the given code.
[[noreturn]] void exit_program(int code);
// Flushes and closes every unit (used by exit_program and by tests).
void close_all();

// ---------------------------------------------------------------- convenience
// rio::writef(unit, "(A8,1P,4E16.8)", name, a, b, c, d) and the like.
template <class... A>
int writef(int unit, std::string_view fmt, A&&... a) {
  const Item items[] = {Item(a)..., Item(std::string_view())};
  return write(unit, fmt, Items(items, sizeof...(A)));
}
template <class... A>
int readf(int unit, std::string_view fmt, A&&... a) {
  const Item items[] = {Item(a)..., Item(std::string_view())};
  return read(unit, fmt, Items(items, sizeof...(A)));
}
template <class... A>
int writei(CharRef field, std::string_view fmt, A&&... a) {
  const Item items[] = {Item(a)..., Item(std::string_view())};
  return write_internal(field, fmt, Items(items, sizeof...(A)));
}
template <class... A>
int readi(std::string_view field, std::string_view fmt, A&&... a) {
  const Item items[] = {Item(a)..., Item(std::string_view())};
  return read_internal(field, fmt, Items(items, sizeof...(A)));
}

}  // namespace rio
