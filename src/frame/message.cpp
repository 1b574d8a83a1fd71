// Message module: buffer, fields, severities, sink and the system-error road.
#include "frame/message.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "frame/io_status.h"
#include "frame/named_values.h"
#include "frame/run.h"
#include "frame/text_utils.h"
#include "platform/block.h"
#include "platform/record_io.h"

constinit MessageBuffer gMessageBuffer;
constinit MessageHistory gMessageHistory;
constinit WindupGuard gWindupGuard;

namespace {

void (*gWindupRoutine)() = nullptr;

void wind_up() {
  if (gWindupRoutine) gWindupRoutine();
}

constexpr int kLines = MessageBuffer::kLines;
constexpr int kWidth = MessageBuffer::kWidth;
constexpr int kSize = MessageBuffer::kSize;

MessageBuffer& B() { return gMessageBuffer; }

// Length without trailing blanks and NULs.
int len_trim_nul(std::string_view s) {
  size_t k = s.size();
  while (k > 0 && (s[k - 1] == ' ' || s[k - 1] == '\0')) --k;
  return static_cast<int>(k);
}

// Line i (1-based) of the buffer.
CharRef line(int i) { return B().text.sub((i - 1) * kWidth + 1, i * kWidth); }

// Empties the buffer. The lines that fall out of use are blanked, so that a
// later field search cannot land in a line of an earlier message.
void empty_buffer() {
  B().text.blank();
  B().bufferedLines = 0;
}

// A report that does not end the run.
void report(std::string_view routine, std::string_view text, int value) {
  // The first call only arms the flag and the second uses it up. The two must stay together: an
  // armed flag left behind would let some later, unrelated misuse pass without ending the run.
  MSGILL("NO ABORT", " ", 0);
  MSGILL(routine, text, value);
}

// The run's print unit.
int print_unit() {
  int in = 0, pr = 0;
  IOUNIT(2, in, pr);
  return pr;
}

bool is_format_letter(char c) { return c == '.' || c == 'E' || c == 'F' || c == 'G'; }

// Appends one line (the caller has made room).
void append_line(std::string_view s) {
  ++B().bufferedLines;
  line(B().bufferedLines) = s;
}

// Writes a record on a unit exactly as given.
void put_record(int unit, std::string_view s) { rio::write_line(unit, s); }

// The reason of a system error reaches the user whatever unit the module
// writes on. When that unit is a file other than the listing (the log file
// of the load pass), its last lines are copied into the listing and to
// standard error with the file's name; otherwise the frame's lines, which
// the listing holds, go to standard error.
void show_system_error_reason(const std::vector<std::string>& frame) {
  constexpr size_t kTailLines = 30;
  const int unit = B().messageUnit, pr = print_unit();
  const std::string file = unit != pr ? rio::file_of_unit(unit) : std::string();
  std::deque<std::string> tail;
  // The file is read back through a separate stream, so the unit's pending output has to be
  // flushed first. If there is no file name or the flush fails, the tail stays empty and the
  // frame's lines are used instead.
  if (!file.empty() && rio::flush(unit) == 0) {
    std::ifstream in(file, std::ios::binary);
    for (std::string l; std::getline(in, l);) {
      tail.push_back(l);
      if (tail.size() > kTailLines) tail.pop_front();
    }
  }
  std::string text;
  if (!tail.empty()) {
    if (rio::is_open(pr)) {
      put_record(pr, " ");
      put_record(pr, " *** SYSTEM ERROR. THE LOG FILE " + file + " ENDS WITH:");
      for (const std::string& l : tail) put_record(pr, l);
    }
    text = "System error. The log file " + file + " ends with:\n";
    for (const std::string& l : tail) text += l + "\n";
  } else {
    text = "System error:\n";
    for (const std::string& l : frame) text += l + "\n";
  }
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace

void reset_message_state() {
  // Afterwards the module counts as uninitialised, so MESSAG has to run again before text is
  // added. The sink also asks anew whether its unit is open.
  reset_block(gMessageBuffer);
  reset_block(gMessageHistory);
  reset_block(gWindupGuard);
}

void SetWindupRoutine(void (*routine)()) { gWindupRoutine = routine; }

void CLRWFL() { gWindupGuard.flag = 0; }
void SETWFL() { gWindupGuard.flag = -1; }
int GETWFL() { return gWindupGuard.flag; }

void MESSAG(int unit, int& NSTARS, int& MSTARU) {
  if (MSTARU > MessageBuffer::kMaxLevel) {
    report("MESSAG", "MSTARU TOO LARGE. MAX VALUE USED:", MessageBuffer::kMaxLevel);
    MSTARU = MessageBuffer::kMaxLevel;
  }
  // A negative highest level would index below the level counters.
  if (MSTARU < 0) MSTARU = 0;
  // The star column must be at least as wide as the highest level, since MSGUSE fills it with
  // NSTARS - level blanks and level stars. NSTARS 3 with MSTARU 5 is raised to 5.
  if (NSTARS < MSTARU) {
    report("MESSAG", "NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:", MSTARU);
    NSTARS = MSTARU;
  }
  MessageBuffer& b = B();
  b.NSTARS = NSTARS;
  b.MSTARU = MSTARU;
  b.messageUnit = unit;
  empty_buffer();
  b.fieldPosition = 1;
  b.lineCapacity = kLines;
  b.lineWidth = kWidth;
  b.bufferSize = kSize;
  b.defaultLevel = 0;
  MSGLVL("RESET", 0);
  // With these thresholds levels 0-1 end with class 0, levels 2-3 with class 1 (warning) and
  // levels from 4 with class 2 (error).
  MSGSEV(4, 2);
  MSGICK(0);
}

// A full buffer is reported and emptied, so the message starts again with this text. Longer texts
// are split with "&" marks: 200 characters give lines holding 78, 76 and 46 of them. A blank text
// still adds a blank line.
void MSGPUT(std::string_view text) {
  MSGICK(1);
  MessageBuffer& b = B();
  if (b.bufferedLines >= kLines) {
    report("MSGPUT", "CLEARING BUFFER: TOO MANY LINES IN BUFFER:", kLines);
    empty_buffer();
    b.fieldPosition = 1;
  }
  const int n = trimmed_len(text);
  if (n <= kWidth) {
    append_line(text.substr(0, static_cast<size_t>(n)));
    return;
  }
  append_line(std::string(text.substr(0, 78)) + " &");
  int pos = 78;  // characters taken so far
  while (pos < n && b.bufferedLines < kLines) {
    const int rest = n - pos;
    if (rest > 78) {
      append_line("& " + std::string(text.substr(pos, 76)) + " &");
      pos += 76;
    } else {
      append_line("& " + std::string(text.substr(pos, rest)));
      pos = n;
    }
  }
}

void MSGTXT(int separation, std::string_view text) {
  MSGICK(1);
  MessageBuffer& b = B();
  const int s = std::max(separation, 0);
  const int n = trimmed_len(text);
  if (n == 0) return;
  // An empty buffer gets a blank first line to append to. The separation counts there too: with
  // separation 1 the text starts in column 2.
  if (b.bufferedLines == 0) {
    b.bufferedLines = 1;
    line(1).blank();
  }
  const CharRef cur = line(b.bufferedLines);
  const int bl = len_trim_nul(cur.view());
  const long e = static_cast<long>(bl) + s + 1;
  // Issued lines get NSTARS + 1 characters in front from MSGUSE and one blank from MSGLOG, so a
  // limit of 78 - NSTARS keeps the record within 80 columns. NSTARS 5 gives 73.
  const int d = std::min(78 - b.NSTARS, kWidth);
  auto write_from_e = [&](std::string_view part) {
    cur.sub(static_cast<int>(e), kWidth) = part;
  };
  if (static_cast<long>(bl) + s + n <= d) {
    write_from_e(text.substr(0, static_cast<size_t>(n)));
    return;
  }
  if (e <= d) {
    // Looks backwards for the last blank that still fits. With 60 characters in the line,
    // separation 1 and limit 73, j starts at 12. It stays below n because the whole text did not
    // fit, so the index is in range. The part after the blank goes to a new line; without a blank
    // the whole text does.
    for (int j = d - s - bl; j >= 1; --j) {
      if (text[static_cast<size_t>(j - 1)] == ' ') {
        write_from_e(text.substr(0, static_cast<size_t>(j)));
        MSGPUT(text.substr(static_cast<size_t>(j), static_cast<size_t>(n - j)));
        return;
      }
    }
  }
  MSGPUT(text.substr(0, static_cast<size_t>(n)));
}

void MSGINT(int separation, int value) {
  MSGICK(1);
  MSGTXT(separation, std::to_string(value));
}

void MSGTFL(int separation, float value, std::string_view option, int digits) {
  MSGICK(1);
  Text<30> t;
  int length = 0;
  RELTXT(value, "Left", option, digits, t, 30, length);
  MSGTXT(separation, t.view());
}

// Searches the buffer as one linear text from fieldPosition and leaves that position behind the
// field, so successive calls fill fields from left to right. When none is found, type stays blank
// and the position is unchanged; the fill routines then append their value to the current line
// instead.
void FINDLC(int& lineOut, int& column, int& width, int& decimals, char& type) {
  MessageBuffer& b = B();
  const std::string_view buf = b.text.view();
  auto at = [&](int p) { return buf[static_cast<size_t>(p - 1)]; };
  type = ' ';
  int p = std::max(b.fieldPosition, 1);
  int start = 0;
  for (; p <= kSize; ++p) {
    const char c = at(p);
    if (c == '$') {
      start = p;
      break;
    }
    // A format letter counts as the start of a field only directly before a "$". A word ending in
    // E, F or G must therefore not touch its field: "VALUE$$$$" yields an E field of width 5 that
    // begins at the word's last letter.
    if (is_format_letter(c)) {
      if (p == kSize) break;
      if (at(p + 1) == '$') {
        start = p;
        break;
      }
    }
  }
  if (start == 0) {
    report("FINDLC", "$$ FIELD NOT FOUND, J=", p);
    return;
  }
  int k = start;
  while (k <= kSize && at(k) == '$') ++k;
  // "$$$.$$" has k at the point and m behind the last "$", giving type F, width 6 and 6 - 3 - 1 =
  // 2 decimals. A full stop right after an integer field is taken in as well: "$$$$." is type F
  // with width 5 and no decimals.
  if (k <= kSize && is_format_letter(at(k))) {
    type = at(k) == '.' ? 'F' : at(k);
    int m = k + 1;
    while (m <= kSize && at(m) == '$') ++m;
    width = m - start;
    decimals = width - (k - start) - 1;
    b.fieldPosition = m;
    // This report is not armed with "NO ABORT", so a template such as "$$.$$." ends the run unless
    // the caller armed it beforehand.
    if (m <= kSize && is_format_letter(at(m)))
      MSGILL("FINDLC", "$$ FIELD MAY NOT END WITH . E F G", 0);
  } else {
    type = 'I';
    width = k - start;
    decimals = 0;
    b.fieldPosition = k;
  }
  lineOut = (start - 1) / kWidth + 1;
  column = start - kWidth * (lineOut - 1);
}

namespace {
// The field found by FINDLC as a writable part of the buffer.
CharRef field_at(int ln, int column, int width) {
  // The inverse of FINDLC's conversion. The part is taken from the linear text, so a field may run
  // on into the next line, but it is cut at the buffer's end.
  const int p = (ln - 1) * kWidth + column;
  return B().text.sub(p, std::min(p + width - 1, kSize));
}
}  // namespace

void MSGIFL(int value) {
  int ln = 0, col = 0, w = 0, dec = 0;
  char type = ' ';
  FINDLC(ln, col, w, dec, type);
  if (type == ' ') {
    MSGINT(1, value);
    return;
  }
  const CharRef f = field_at(ln, col, w);
  // The digits are right-justified over the full width whatever the field's type. A number that is
  // too long is shown as stars rather than cut: 12345 in "$$$$" gives "****".
  const std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) > f.len()) {
    f = std::string(static_cast<size_t>(f.len()), '*');
  } else {
    f = std::string(static_cast<size_t>(f.len()) - digits.size(), ' ') + digits;
  }
}

void MSGRFL(float value) {
  int ln = 0, col = 0, w = 0, dec = 0;
  char type = ' ';
  FINDLC(ln, col, w, dec, type);
  if (type == ' ') {
    MSGTFL(1, value, "Pretty", 0);
    return;
  }
  const CharRef f = field_at(ln, col, w);
  const std::string stars(static_cast<size_t>(f.len()), '*');
  // A real is not rounded into an integer field; stars show that the template and the value do not
  // agree.
  if (type == 'I') {
    f = stars;
    return;
  }
  const std::string wd = std::to_string(w) + "." + std::to_string(dec);
  // Builds a Fortran format from the field, "$$$.$$" giving "(F6.2)". E fields get the scale
  // factor 1P, which puts one digit before the decimal point.
  const std::string fmt = type == 'E' ? "(1PE" + wd + ")" : "(" + std::string(1, type) + wd + ")";
  Text<kSize> tmp;
  // The number is written to a scratch text first, so a failed conversion leaves stars in the
  // message and not a half-written field.
  if (rio::writei(tmp.sub(1, w), fmt, value) != 0) {
    f = stars;
    return;
  }
  f = tmp.view().substr(0, static_cast<size_t>(w));
}

void MSGSTA(std::string_view text) {
  int ln = 0, col = 0, w = 0, dec = 0;
  char type = ' ';
  FINDLC(ln, col, w, dec, type);
  if (type == ' ') {
    MSGTXT(1, text);
    return;
  }
  const CharRef f = field_at(ln, col, w);
  if (trimmed_len(text) > f.len())
    f = std::string(static_cast<size_t>(f.len()), '*');
  else
    f = text;
}

void MSGOPR(int code) {
  MessageBuffer& b = B();
  if (b.bufferedLines >= kLines) {
    report("MSGOPR", "CLEARING BUFFER: TOO MANY LINES IN BUFFER:", kLines);
    empty_buffer();
    b.fieldPosition = 1;
  }
  Text<kWidth> t;
  IOSTXT(code, t);
  append_line(t.view());
}

void MSGPOP(CharRef text, int& length) {
  MessageBuffer& b = B();
  if (b.bufferedLines == 0) {
    text.blank();
    length = -1;
    return;
  }
  text = line(1).view();
  length = len_trim_nul(line(1).view());
  // The remaining lines move up by one and the last is blanked, so no old field stays behind the
  // message. The search position moves with its text by 80, for example from 165 to 85, but not
  // below 1.
  for (int i = 1; i < b.bufferedLines; ++i) line(i) = line(i + 1).view();
  line(b.bufferedLines).blank();
  --b.bufferedLines;
  b.fieldPosition = std::max(b.fieldPosition - kWidth, 1);
}

void MSGUSE(int ISEV) {
  MessageBuffer& b = B();
  int level = b.defaultLevel;
  int plus = 0;
  bool noClass = false;
  // Severities 0-98 are levels, capped at MSTARU. From 100 on the level is ISEV - 100 and 100 is
  // added to the end code: 104 gives level 4 and, with the default thresholds, end code 102, which
  // shows the error box. 99 does the same with the default level, and -100 issues at level 0 with
  // end code 110. Other illegal values are reported and use the default level.
  if (ISEV >= 0 && ISEV <= 98) {
    level = std::min(ISEV, b.MSTARU);
  } else if (ISEV >= 100) {
    level = std::min(ISEV - 100, b.MSTARU);
    plus = 100;
  } else if (ISEV == 99) {
    plus = 100;
  } else if (ISEV == -100) {
    level = 0;
    noClass = true;
  } else if (ISEV != -1) {
    report("MSGUSE", "ILLEGAL VALUE OF ISEV=", ISEV);
  }
  level = std::clamp(level, 0, MessageBuffer::kMaxLevel);
  const int cls = level < b.IWAR ? 0 : (level < b.IERR ? 1 : 2);
  const int endCode = noClass ? 110 : cls + plus;

  // A message of a switched-off level is discarded together with its text; otherwise its lines
  // would turn up in the next message.
  if (b.levelOff[level] > 0 || b.bufferedLines == 0) {
    empty_buffer();
    b.fieldPosition = 1;
    return;
  }
  const int nstars = std::max(b.NSTARS, 0);
  // With NSTARS 5 and level 2 the first line starts with three blanks, two stars and a blank.
  // Later lines are indented by the same six characters, so the texts line up.
  std::string first(static_cast<size_t>(std::max(nstars - level, 0)), ' ');
  first.append(static_cast<size_t>(level), '*');
  first += ' ';
  const std::string_view l1 = rtrim(line(1).view());
  first += l1.empty() ? std::string_view(" ") : l1;
  MSGSNK(-1, -1, padded(first, 100));
  const std::string indent(static_cast<size_t>(nstars) + 1, ' ');
  for (int i = 2; i <= b.bufferedLines; ++i)
    MSGSNK(-1, -1, indent + std::string(line(i).view()));
  MSGSNK(endCode, -1, " ");
  empty_buffer();
  b.fieldPosition = 1;
}

void MSGSYS(std::string_view routine) {
  MessageBuffer& b = B();
  const std::string stars(static_cast<size_t>(std::max(b.NSTARS, 0)), '*');
  // The lines are copied because the buffer is emptied before show_system_error_reason needs them.
  // They are also issued before the wind-up, so they are already written if saving the model file
  // fails.
  std::vector<std::string> frame{stars + " SYSTEM ERROR IN ROUTINE: " + std::string(rtrim(routine)) + " " + stars};
  const std::string indent(static_cast<size_t>(std::max(b.NSTARS, 0)) + 1, ' ');
  for (int i = 1; i <= b.bufferedLines; ++i) {
    const std::string_view t = rtrim(line(i).view());
    frame.push_back(indent + std::string(t.empty() ? std::string_view(" ") : t));
  }
  for (const std::string& l : frame) MSGSNK(-1, -1, l);
  MSGSNK(-1, -1, " ");
  MSGSNK(102, -1, " ");
  empty_buffer();
  b.fieldPosition = 1;
  wind_up();
  WALKBK();
  show_system_error_reason(frame);
  PRGEXT(1);
}

void MSGILL(std::string_view routine, std::string_view text, int value) {
  MessageBuffer& b = B();
  if (text_eq(routine, "NO ABORT")) {
    b.noAbort = true;
    return;
  }
  // Reports go straight to the print unit and not through MSGPUT and MSGUSE, so they work before
  // MESSAG has run and leave the caller's buffer as it is.
  const int pr = print_unit();
  put_record(pr, "***** ILLEGAL USE OF \"MESSAG\" MODULE *****");
  put_record(pr, "      SUBROUTINE: " + std::string(rtrim(routine)));
  std::string v = std::to_string(value);
  if (v.size() < 8) v.insert(0, 8 - v.size(), ' ');
  put_record(pr, "      " + std::string(rtrim(text)) + " " + v);
  if (b.bufferedLines == 0) {
    put_record(pr, "      MESSAGE BUFFER IS EMPTY.");
  } else {
    put_record(pr, "      CONTENTS OF MESSAGE BUFFER:");
    for (int i = 1; i <= b.bufferedLines; ++i) {
      const std::string_view t = rtrim(line(i).view());
      put_record(pr, "      " + std::string(t.empty() ? std::string_view(" ") : t));
    }
  }
  put_record(pr, " ");
  const bool abort = !b.noAbort;
  // The permission holds for one report only, so it is cleared on both roads.
  b.noAbort = false;
  if (abort) {
    CLRWFL();
    wind_up();
    WALKBK();
    PRGEXT(1);
  }
}

void MSGLVL(std::string_view option, int level) {
  MessageBuffer& b = B();
  const int top = std::min(level, MessageBuffer::kMaxLevel);
  if (text_eq(option, "OFF")) {
    // The counters nest: a level switched off twice issues again only after two "ON" calls. Levels
    // above 10 are cut to 10, and a negative level changes nothing.
    for (int i = 0; i <= top; ++i) ++b.levelOff[i];
  } else if (text_eq(option, "ON")) {
    // Stops at the first level that is not off; lower levels already counted down stay so. After
    // "OFF" for level 1, "ON" for level 3 releases levels 0 and 1 and reports at level 2.
    for (int i = 0; i <= top; ++i) {
      if (b.levelOff[i] > 0) {
        --b.levelOff[i];
      } else {
        report("MSGLVL", "ILLEGAL \"ON: CALL. LEVEL=", level);
        break;
      }
    }
  } else if (text_eq(option, "RESET")) {
    for (int i = 0; i < std::min(b.MSTARU, MessageBuffer::kMaxLevel + 1); ++i) b.levelOff[i] = 0;
  } else {
    std::string t = "ILLEGAL VALUE OF OPTION = " + std::string(rtrim(option));
    if (t.size() > 79) t.resize(79);
    MSGILL("MSGLVL", t, 0);
  }
}

void MSGSEV(int IERR, int IWAR) {
  // IWAR must stay below IERR so that the warning class has at least one level. Other pairs are
  // reported and the old thresholds kept.
  if (IWAR < IERR) {
    B().IERR = IERR;
    B().IWAR = IWAR;
  } else {
    report("MSGSEV", "CALL IGNORED: IWAR MUST BE < IERR. IERR:", IERR);
  }
}

void MSGICK(int flag) {
  if (flag == 0) {
    B().initialised = true;
  } else if (!B().initialised) {
    MSGILL("MSGICK", "MESSAG HAS NOT BEEN INITIALISED", 0);
  }
}

void MSGSNK(int endCode, int dialogCode, std::string_view text) {
  MessageHistory& h = gMessageHistory;
  if (endCode < -1) return;
  if (endCode == -1) {
    // No message window exists in a batch run; the history stays empty.
    MSGLOG(text);
    return;
  }
  // Codes whose remainder modulo 100 is above 2 are ignored; 102 (error)
  // shows the error box with the first history line.
  if (endCode == 102) {
    const std::string_view first = h.historyLines > 0 ? h.history[0].view() : std::string_view();
    MessageBoxByCode(102, first, static_cast<int>(first.size()));
  }
  h.historyLines = 0;
}

void MSGLOG(std::string_view text) {
  const int unit = B().messageUnit;
  if (unit < 1) return;
  MessageHistory& h = gMessageHistory;
  // The answer is asked for once and kept, even if MESSAG later names another unit. The unit must
  // be open before the first line is issued, or its lines are dropped until reset_message_state.
  if (!h.unitChecked) {
    h.unitChecked = true;
    // Standard output is connected from the start of the process.
    h.unitOpen = rio::is_open(unit) || unit == 6;
  }
  if (!h.unitOpen) return;
  std::string_view rest = text.substr(0, static_cast<size_t>(len_trim_nul(text)));
  // Each part between line feeds becomes a record of its own with a leading blank, so "A\nB" gives
  // " A" and " B". An empty text still writes one blank record.
  while (true) {
    const size_t nl = rest.find('\n');
    const std::string_view piece = rest.substr(0, nl);
    put_record(unit, " " + std::string(piece));
    if (nl == std::string_view::npos) break;
    rest = rest.substr(nl + 1);
  }
}

void WALKBK() {
  const int pr = print_unit();
  put_record(pr, "        ");
  put_record(pr, "        ");
  put_record(pr, " %PROGRAM WALKBACK BY UTLPAK:WALK:");
  put_record(pr, " _________________________________");
  put_record(pr, "        ");
  put_record(pr, " %NOT IMPLEMENTED");
}
