// Sequential interface records: writer, reader with its one-record
// look-ahead, and the DATE record.
#include "results/interface_records.h"

#include <algorithm>
#include <string>

#include "frame/dates.h"
#include "frame/sysinfo.h"
#include "frame/text_utils.h"
#include "platform/block.h"
#include "platform/numconv.h"
#include "platform/record_io.h"

// Writes and reads records made of a header group (name and four values), continuation groups with
// a blank name, and text lines whose number and length are coded in header values 3 and 4. A group
// does not say whether another follows, so the reader finds the end of a record by reading the
// next header, which it parks in this global for the following call. That state is not tied to a
// unit: read one file at a time, and reset the block before starting another.
constinit InterfaceRecordLookAhead gInterfaceRecordLookAhead;

namespace {

// In Fortran formats 1P puts one digit before the decimal point on output. The read format leaves
// it out because on input it would divide a field without an exponent by ten.
constexpr std::string_view kWriteFormat = "(A8,1P,4E16.8)";
constexpr std::string_view kReadFormat = "(A8,4E16.8)";
constexpr int kLineLength = 72;  // TEXT and DATE lines
constexpr int kTdLength = 64;    // name and text lines of TD records

bool isTextOrDate(std::string_view name) { return text_eq(name, "TEXT") || text_eq(name, "DATE"); }
bool isTd(std::string_view name) { return name.substr(0, 2) == "TD"; }
bool isWaveLoadTail(std::string_view name) { return text_eq(name, "BEWALO1") || text_eq(name, "BNWALO"); }

// Element k (1-based) of a text array, empty when the array has no such element.
std::string_view element(const char* text, int length, int count, int k) {
  if (!text || k < 1 || k > count || length <= 0) return {};
  return {text + static_cast<ptrdiff_t>(k - 1) * length, static_cast<size_t>(length)};
}

// Writes one group: name field (formatted: 8 characters) and four values.
int writeGroup(int unit, bool formatted, std::string_view name, const float* v) {
  if (formatted) {
    const Text<8> field(name);
    return rio::writef(unit, kWriteFormat, field, rio::arr(v, 4));
  }
  const rio::Item items[] = {rio::Item(name), rio::arr(v, 4)};
  return rio::uwrite(unit, rio::Items(items, 2));
}

// Writes one line of chars characters of text (blank-filled to width):
// formatted as the whole field, after 8 blanks when indented; unformatted as
// a record of recordChars characters.
int writeTextLine(int unit, bool formatted, std::string_view line, int chars, int width, bool indented,
                  int recordChars) {
  std::string field = padded(text_sub(line, 1, std::clamp(chars, 0, width)), width);
  if (formatted) {
    if (indented) return rio::writef(unit, "(A8,A64)", std::string_view("        "), field);
    return rio::writef(unit, "(A72)", field);
  }
  // Cuts or extends the padded field to the record length: a TD line of 20 characters shrinks from
  // 64 to 20, while TEXT and DATE keep 72.
  field.resize(static_cast<size_t>(std::max(recordChars, 0)), ' ');
  const rio::Item items[] = {rio::Item(std::string_view(field))};
  return rio::uwrite(unit, rio::Items(items, 1));
}

// Reads one group into name and v.
int readGroup(int unit, bool formatted, Text<8>& name, float* v) {
  if (formatted) return rio::readf(unit, kReadFormat, name, rio::arr(v, 4));
  const rio::Item items[] = {rio::Item(name), rio::arr(v, 4)};
  return rio::uread(unit, rio::Items(items, 2));
}

// Reads one text line of up to chars characters into line (blank-filled).
// Unformatted name and text lines of TD records may hold fewer characters than
// asked for (the writer keeps at most 64 where the reader asks up to 72): the
// line then holds what the record has.
int readTextLine(int unit, bool formatted, bool indented, int chars, Text<kLineLength>& line) {
  line.blank();
  if (formatted) {
    if (indented) {
      Text<8> skip;
      Text<kTdLength> body;
      const int ios = rio::readf(unit, "(A8,A64)", skip, body);
      line = body.view();
      return ios;
    }
    return rio::readf(unit, "(A72)", line);
  }
  const int n = std::clamp(chars, 0, kLineLength);
  if (!indented) {
    const rio::Item items[] = {rio::Item(CharRef(line.c, n))};
    return rio::uread(unit, rio::Items(items, n > 0 ? 1 : 0));
  }
  const rio::Item items[] = {rio::Item::texts(line.c, n, 1)};
  // With n of 0 the item list is empty, but the read is still issued so that the file moves past
  // this line's record.
  const int ios = rio::uread(unit, rio::Items(items, n > 0 ? 1 : 0));
  return ios == rio::IOS_TOO_MUCH_DATA ? 0 : ios;
}

std::string_view leftJustified(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

}  // namespace

// Works in file order: header group, remaining values, text lines. The text branches take their
// counts from values[2] and values[3] whatever count says, so values needs at least four set
// elements.
void WRTREC(int unit, int formatted, std::string_view name, float* values, int count, const char* text,
            int textLength, int textCount, int& linesWritten, int& iostat) {
  const bool fmt = formatted % 2 != 0;
  const int n = std::max(count, 0);
  // Rounds up to whole groups: for n = 5, m is 8 and values 6 to 8 are zeroed in the caller's
  // array.
  const int m = (n + 3) / 4 * 4;
  for (int k = n + 1; k <= m; ++k) values[k - 1] = 0.0f;

  // The unformatted name keeps its whole field, at least 8 characters.
  const std::string unformattedName = padded(name, std::max<int>(8, static_cast<int>(name.size())));
  const std::string_view header = fmt ? name : std::string_view(unformattedName);

  iostat = writeGroup(unit, fmt, header, values);
  ++linesWritten;
  if (iostat != 0) return;

  // The tail holds exactly n - 4 values, without the zero padding, because the reader works out
  // its length from the header instead of reading groups.
  if (isWaveLoadTail(name) && !fmt) {
    if (n > 4) {
      const rio::Item items[] = {rio::arr(values + 4, n - 4)};
      iostat = rio::uwrite(unit, rio::Items(items, 1));
      if (iostat != 0) return;
    }
  } else {
    // The blank name marks a continuation; REDREC takes a group with a non-blank name as the next
    // header.
    for (int i = 5; i <= m; i += 4) {
      iostat = writeGroup(unit, fmt, "        ", values + (i - 1));
      ++linesWritten;
      if (iostat != 0) return;
    }
  }

  if (isTextOrDate(name)) {
    const int lines = nint_sat(values[2]);
    const int lastChars = std::max(nint_sat(values[3]), 0);
    for (int j = 1; j <= lines; ++j) {
      // Value 4 gives the length of the last line alone. With values 3 and 4 at 3 and 10, two
      // lines carry 72 characters and the third 10, blank-filled to 72.
      const int chars = j < lines ? kLineLength : lastChars;
      iostat = writeTextLine(unit, fmt, element(text, textLength, textCount, j), chars, kLineLength, false,
                             kLineLength);
      ++linesWritten;
      if (iostat != 0) return;
    }
  } else if (isTd(name)) {
    // Each code packs lines * 100 + characters: 120 means one line of 20 characters, 264 two lines
    // of 64. Value 3 describes the name, value 4 the text.
    const int a = nint_sat(values[2]), b = nint_sat(values[3]);
    const int nameLines = a / 100, textLines = b / 100;
    if (nameLines >= 1) {
      const int chars = fmt ? kTdLength : std::min(a % 100, kTdLength);
      iostat = writeTextLine(unit, fmt, element(text, textLength, textCount, 1), chars, kTdLength, true, chars);
      ++linesWritten;
      if (iostat != 0) return;
    }
    if (textLines >= 1) {
      const int chars = fmt ? kTdLength : std::min(b % 100, kTdLength);
      for (int j = 1; j <= textLines; ++j) {
        // Text lines follow the name in the array: with one name line, j = 1 takes element 2; with
        // none, element 1.
        iostat = writeTextLine(unit, fmt, element(text, textLength, textCount, std::max(nameLines, 0) + j),
                               chars, kTdLength, true, chars);
        ++linesWritten;
        if (iostat != 0) return;
      }
    }
  }
}

// Delivers the header left by the previous call, then reads this record's text lines, tail or
// continuation groups until the next header turns up. Calls must therefore follow one another on
// the same file with nothing else reading the unit in between.
void REDREC(int unit, int formatted, CharRef name, float* values, int maxValues, int& numberOfValues,
            char* text, int textLength, int maxTextLines, bool& endOfFile, bool& complete,
            int& linesRead, int& iostat) {
  InterfaceRecordLookAhead& ahead = gInterfaceRecordLookAhead;
  const bool fmt = formatted % 2 != 0;
  const int room = std::max(maxValues, 0);
  endOfFile = false;
  complete = true;
  iostat = 0;

  // 1. The pending header.
  name = ahead.name.view();
  const Text<8> current = ahead.name;
  // Kept apart from values because the counts below are needed even when the caller has room for
  // fewer than four values.
  const float header[4] = {ahead.values[0], ahead.values[1], ahead.values[2], ahead.values[3]};
  for (int k = 0; k < std::min(4, room); ++k) values[k] = header[k];
  int nv = std::min(4, room);
  bool lost = room < 4;  // values that found no room

  // Ends the call after a read that did not succeed.
  auto stop = [&](int ios, bool counted) {
    numberOfValues = nv;
    reset_block(ahead);
    complete = true;
    if (ios == rio::IOS_EOF) {
      endOfFile = true;
    } else {
      if (counted) ++linesRead;
      iostat = ios;
      name.blank();
    }
  };

  // 2-3. Text lines.
  int lineCount = 0, codeA = 0, codeB = 0;
  const bool plain = isTextOrDate(current);
  const bool td = isTd(current);
  if (plain) {
    lineCount = std::max(nint_sat(header[2]), 0);
  } else if (td) {
    codeA = nint_sat(header[2]);
    codeB = nint_sat(header[3]);
    lineCount = std::max(codeA / 100, 0) + std::max(codeB / 100, 0);
  }
  for (int j = 1; j <= lineCount; ++j) {
    Text<kLineLength> line;
    int chars = kLineLength;
    if (plain) {
      if (j == lineCount) chars = std::min(std::max(nint_sat(header[3]), 0), kLineLength);
    } else {
      const int code = j <= std::max(codeA / 100, 0) ? codeA : codeB;
      chars = std::min(code % 100, kLineLength);
    }
    const int ios = readTextLine(unit, fmt, td, plain ? kLineLength : chars, line);
    if (ios != 0) return stop(ios, true);
    // Formatted TD lines are fixed 64-column fields, so the character count in the code does not
    // shorten them.
    if (td && fmt) chars = kTdLength;
    ++linesRead;
    // Lines without room are still read above; skipping the read would leave them to be taken for
    // value groups.
    if (j <= maxTextLines && text && textLength > 0) {
      CharRef dest(text + static_cast<ptrdiff_t>(j - 1) * textLength, textLength);
      dest = text_sub(line.view(), 1, chars);
    }
  }

  // 4. The one tail record of an unformatted BEWALO1 or BNWALO.
  if (!fmt && isWaveLoadTail(current)) {
    // The counts come from the file: clamped so that the product cannot
    // overflow; a count beyond the room is cut to it below.
    const long long n3 = std::clamp(nint_sat(header[2]), -(1 << 20), 1 << 20);
    const long long n4 = std::clamp(nint_sat(header[3]), -(1 << 20), 1 << 20);
    // The total includes the four header values. With n3 = 2 and n4 = 3, BEWALO1 gives 5 + 3 * 10
    // = 35, so 31 in the tail; BNWALO gives 4 + 3 * 3 = 13, so 9.
    long long derived = text_eq(current, "BEWALO1") ? 5 + n4 * (3 * n3 + 4) : 4 + n4 * (n3 + 1);
    if (derived > 4) {
      const int stored = static_cast<int>(std::min<long long>(derived, room));
      // When room is short the list asks for fewer values, even none, yet the read still consumes
      // the whole record and keeps the file in step.
      const rio::Item items[] = {rio::arr(values + 4, std::max(stored - 4, 0))};
      const int ios = rio::uread(unit, rio::Items(items, 1));
      if (ios != 0) return stop(ios, false);
      nv = std::max(stored, nv);
      if (derived > room) lost = true;
    }
  }

  // 5. Continuation groups while there is room for them.
  for (int i = nv + 1; i <= room; i += 4) {
    Text<8> next;
    float v[4] = {};
    const int ios = readGroup(unit, fmt, next, v);
    if (ios != 0) return stop(ios, true);
    ++linesRead;
    if (!is_blank(next)) {
      ahead.name = next.view();
      std::copy(v, v + 4, ahead.values);
      // Counts whole groups, so a record written with 5 values comes back as 8, the last three
      // being the writer's zeros.
      numberOfValues = i - 1;
      complete = !lost;
      return;
    }
    const int fits = std::min(4, room - i + 1);
    std::copy(v, v + fits, values + (i - 1));
    nv = i - 1 + fits;
    if (fits < 4) lost = true;
  }

  // 6. values is full: the next group goes to the look-ahead.
  numberOfValues = nv;
  Text<8> next;
  float v[4] = {};
  const int ios = readGroup(unit, fmt, next, v);
  if (ios != 0) return stop(ios, true);
  ++linesRead;
  // A blank name here means the record goes on. The next call then delivers this group under a
  // blank name: with room for 4, a record of 12 values arrives in three calls, the first two with
  // complete false.
  ahead.name = next.view();
  std::copy(v, v + 4, ahead.values);
  complete = !is_blank(next) && !lost;
}

void DATLIN(std::string_view program, std::string_view version, std::string_view releaseDate,
            int lineCount, char* lines, int lineLength) {
  if (!lines || lineLength <= 0) return;
  for (int k = 0; k < lineCount; ++k) CharRef(lines + static_cast<ptrdiff_t>(k) * lineLength, lineLength).blank();
  if (lineCount < 4 || lineLength < 72) return;

  Text<11> date;
  Text<8> time;
  DATSTR(date);
  TIMSTR(time);
  Text<50> installation, processor, osText;
  int host = 0;
  bool upperCase = false;
  SYSIDN(installation, processor, osText, host, upperCase);
  Text<20> user, account;
  bool batch = false;
  USRIDN(user, account, batch);

  const std::string suite = "ORVEX " + std::string(rtrim(program));
  const std::string versionText = std::string(rtrim(version)) + " " + std::string(releaseDate);
  const std::string computer = std::string(rtrim(processor.view())) + " " + std::string(osText.view());
  // The rows are views, so the joined strings above are named variables that outlive them.
  const std::string_view rows[4][4] = {
      {"DATE:", date.view(), "TIME:", time.view()},
      {"PROGRAM:", suite, "VERSION:", versionText},
      {"COMPUTER:", computer, "INSTALLATION:", installation.view()},
      {"USER:", user.view(), "ACCOUNT:", account.view()},
  };
  for (int k = 0; k < 4; ++k) {
    // Columns 1 to 8 stay blank from the clearing above; two label and value pairs fill 9 to 72,
    // with 20 columns for each value.
    CharRef line(lines + static_cast<ptrdiff_t>(k) * lineLength, lineLength);
    line.sub(9, 18) = rows[k][0];
    line.sub(19, 38) = leftJustified(rows[k][1]);
    line.sub(39, 52) = rows[k][2];
    line.sub(53, 72) = leftJustified(rows[k][3]);
    UPCASE(CharRef(line.p, line.n));
  }
}

void DATREC(int unit, int formatted, std::string_view program, std::string_view version,
            std::string_view releaseDate, int& linesWritten, int& iostat) {
  char lines[4 * kLineLength];
  DATLIN(program, version, releaseDate, 4, lines, kLineLength);
  // Values 3 and 4 make WRTREC write four text lines, the last at its full 72 characters; four
  // values fill the header, so no continuation group comes between.
  float values[4] = {1.0f, 0.0f, 4.0f, 72.0f};
  WRTREC(unit, formatted, "DATE", values, 4, lines, kLineLength, 4, linesWritten, iostat);
}
