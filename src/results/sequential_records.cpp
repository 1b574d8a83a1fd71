// Records on sequential results files: the formatted (QVX) and unformatted
// (QVB) layouts, written by PRES73 and PREM73 and read by GREC73 and GREM73.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "frame/io_status.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "results/results_files.h"
#include "results/results_state.h"
#include "results/sequential_records.h"
#include "storage/storage_services.h"

namespace results {

namespace {

// Moves records between the caller's array and a formatted or unformatted sequential file. A
// record starts with an eight-character name and four values; its record type decides whether the
// rest follows as groups of four behind blank names or as pieces of the slot's record size, and
// text records go to routines of their own. A group of value lines carries no length on the file,
// so its reader stops at the next named line and leaves that line pending in the slot for the
// following read. What did not fit the array is fetched or supplied by the member routines, which
// rely on the per-slot state left by the call before, so calls on a slot must follow file order.
int unitOf(int s) { return st().slotFile[s - 1]; }

// 1P puts one digit before the decimal point on output. The read formats leave it out, since on
// input a scale factor would change the value of a field written without an exponent.
std::string_view firstWriteFormat(bool wide) { return wide ? "(A8,1P,4E24.16)" : "(A8,1P,4E16.8)"; }
std::string_view nextWriteFormat(bool wide) { return wide ? "(8X,1P,4E24.16)" : "(8X,1P,4E16.8)"; }
std::string_view firstReadFormat(bool wide) { return wide ? "(A8,4E24.16)" : "(A8,4E16.8)"; }
std::string_view nextReadFormat(bool wide) { return wide ? "(8X,4E24.16)" : "(8X,4E16.8)"; }

// Eight blanks in place of a name mark a continuation; the value-line readers take a record as
// ended at the first name that is not blank.
constexpr std::string_view kBlankName = "        ";

// RECORD(from..from+3) as the four values of a first line; words beyond the
// caller's array are written as zeros.
void firstValues(const float* RECORD, int from, int lenrec, float v[4]) {
  for (int i = 0; i < 4; ++i) v[i] = (from + i <= lenrec) ? RECORD[from + i - 1] : 0.0f;
}

// Record type and NREF of a name as the sequential kinds take it: the
// groups of the files, then the predefined table; an unknown name is type 0.
void groupType(std::string_view name, int& nref, int& irec) {
  int ind = 0, status = 0;
  LKIN73(name, ind, nref, irec, status);
}

// Types whose continuation goes in groups of four. Type 4 belongs here from two references on;
// with fewer it is a text record, which callers branch off as well.
bool valueLines(int irec, int nref) { return irec == 2 || irec == 3 || irec == 5 || (irec == 4 && nref >= 2); }

// ------------------------------------------------------------- writing

struct Writer {
  int unit;
  bool formatted;
  bool wide;
  // The first failure sticks: later writes return at once, so a caller can issue a whole record,
  // test once at the end and still report the original status.
  int ios = 0;

  // A first line or first record: the name and n values (formatted: the
  // line ends after the last value; unformatted: always four values).
  void first(const Text<8>& name, const float* v, int n, bool control) {
    if (ios != 0) return;
    if (formatted) {
      // Control lines keep F16.2 fields even on a slot with 24-character fields.
      ios = rio::writef(unit, control ? "(A8,4F16.2)" : firstWriteFormat(wide), name, rio::arr(v, n));
    } else {
      // The reader asks an unformatted first record for a name and four values, so missing values
      // are written as zeros to keep the record that long.
      float four[4] = {};
      for (int i = 0; i < std::min(n, 4); ++i) four[i] = v[i];
      ios = rio::uwrite(unit, std::initializer_list<rio::Item>{name, rio::arr(four, 4)});
    }
  }
  // Continuation lines of four values (formatted).
  void lines(const float* v, int n) {
    // Returning on zero values avoids a stray blank line. With more than four the format starts
    // over on a new line, so six values give one line of four and one of two.
    if (ios != 0 || n <= 0) return;
    const rio::Item items[] = {rio::arr(v, n)};
    ios = rio::write(unit, nextWriteFormat(wide), items);
  }
  // One unformatted record of n values, or of 8 blanks and four values.
  void values(const float* v, int n) {
    if (ios != 0) return;
    ios = rio::uwrite(unit, std::initializer_list<rio::Item>{rio::arr(v, n)});
  }
  void namedFour(const float* v) {
    if (ios != 0) return;
    ios = rio::uwrite(unit, std::initializer_list<rio::Item>{kBlankName, rio::arr(v, 4)});
  }
};

// Trace of a written record: the word range from print switch 3 on, the first-line values from 4
// on.
void echo(std::string_view routine, std::string_view idgr, int from, int to, const float* first, int nfirst) {
  if (st().printSwitch > 2)
    rio::writef(printUnit(), "(5A,I8,A,I8)", "     ", routine, ", IDGR: ", idgr, "  Words:", from, " -", to);
  if (st().printSwitch > 3 && nfirst > 0) rio::writef(printUnit(), "(5X,1P,4E16.8)", rio::arr(first, nfirst));
}

// Type-0 words n of RECORD as continuation records of at most irs values
// each, from word `from`; stops before a piece that is not whole when the
// record goes on beyond the array. Returns the last word written.
int writeUnformattedPieces(Writer& w, const float* RECORD, int from, int m, int irs, bool stopShort,
                           bool& cut) {
  const int size = irs >= 1 ? irs : 1;
  int k = from;
  while (k <= m && w.ios == 0) {
    const int left = m - k + 1;
    // With from = 5, m = 10 and size 4, words 5-8 go out and two are left; with stopShort they are
    // held back and 8 is returned, so the caller can supply words 9 onwards again as a whole
    // piece.
    if (left < size && stopShort) {
      cut = true;
      break;
    }
    const int count = std::min(size, left);
    w.values(RECORD + k - 1, count);
    k += count;
  }
  return k - 1;
}

// Groups of four values from word `from` to n, each behind 8 blanks; the
// last group is filled up with zeros inside RECORD. A group that would
// reach past the array stops the writing. Returns the last word written.
int writeUnformattedGroups(Writer& w, float* RECORD, int from, int n, int lenrec, bool& cut) {
  int k = from;
  while (k <= n && w.ios == 0) {
    // Tested before the filling below, which would otherwise store zeros beyond the caller's
    // array.
    if (k + 3 > lenrec) {
      cut = true;
      break;
    }
    // Runs for the last, incomplete group: with k = 6 and n = 7, words 8 and 9 of the caller's
    // array become zero.
    for (int i = n + 1; i <= k + 3; ++i) RECORD[i - 1] = 0.0f;
    w.namedFour(RECORD + k - 1);
    k += 4;
  }
  return k - 1;
}

void writeError(int s, int ios, int& IERR) {
  IERR = isFormatted(s) ? -kWriteFormatted : -kWriteUnformatted;
  line(isFormatted(s) ? "     Error writing to formatted results file."
                      : "     Error writing to unformatted results file.");
  rio::writef(printUnit(), "(I6)", ios);
}

// ------------------------------------------------------------- reading

struct Reader {
  int slot;
  int unit;
  bool formatted;
  bool wide;

  // The first line or record: name and four values.
  int first(Text<8>& name, float v[4]) {
    if (formatted) return rio::readf(unit, firstReadFormat(wide), name, rio::arr(v, 4));
    return rio::uread(unit, std::initializer_list<rio::Item>{name, rio::arr(v, 4)});
  }
  // n values as continuation lines (formatted) or one record (unformatted).
  int values(float* v, int n) {
    // Zero or fewer values count as success and leave the file position alone, so callers may pass
    // a remainder without testing it.
    if (n <= 0) return 0;
    const rio::Item items[] = {rio::arr(v, n)};
    // The format repeats line by line, so one call takes as many lines as n needs; the unformatted
    // read below takes its n values from a single record.
    if (formatted) return rio::read(unit, nextReadFormat(wide), items);
    return rio::uread(unit, items);
  }
};

}  // namespace

std::string readFieldText(int unit) {
  const rio::ReadFieldFailure f = rio::read_field_failure(unit);
  if (f.line <= 0) return {};
  std::string_view field = f.field;
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  // Taken from the untrimmed field, so the columns are those of the whole field: 16 characters
  // from column 9 end at column 24.
  const long last = f.column + static_cast<long>(f.field.size()) - 1;
  std::string text = "LINE " + std::to_string(f.line) + ", COLUMNS " + std::to_string(f.column) + "-" +
                     std::to_string(last) + ": ";
  if (field.empty()) return text + "A BLANK FIELD IS NOT A NUMBER";
  return text + std::string(field) +
         (f.status == rio::IOS_FLOAT_OVERFLOW ? " IS TOO LARGE FOR A SINGLE-PRECISION REAL" : " IS NOT A NUMBER");
}

// Sets the negative read error for the slot's kind and prints the status, its text and, for a
// formatted file, the failing field. It does not print the error-return line; the calling reader
// adds that.
void readError(int s, int ios, int& IERR) {
  char text[72];
  IOSTXT(ios, CharRef(text, 72));
  if (isFormatted(s)) {
    IERR = -kReadFormatted;
    line("     Error reading formatted results file.");
    rio::writef(printUnit(), "(A,I6,A,I4)", "     Status", ios, " Unit", unitOf(s));
  } else {
    IERR = -kReadUnformatted;
    line("     Error reading unformatted results file.");
    rio::writef(printUnit(), "(A,I6,A,I4,A,I8)", "     Status", ios, " Unit", unitOf(s), " Record length",
                st().recordSize[s - 1]);
  }
  rio::writef(printUnit(), "(2A)", "     ", std::string_view(text, 72));
  if (isFormatted(s)) {
    const std::string field = readFieldText(unitOf(s));
    if (!field.empty()) rio::writef(printUnit(), "(2A)", "     ", field);
  }
}

// Writes a record from its first word on. Word 1 of RECORD is the record's full length and LENREC
// the words at hand; when the array is too short, whole lines or pieces are written, LENREC
// returns the last word taken and IERR is the positive 7304. The caller then passes the remaining
// words, starting behind LENREC, to putSequentialMembers.
void putSequential(int s, std::string_view IDGR, int NW, float* RECORD, int& LENREC, int& IERR, bool copy) {
  ResultsFileState& r = st();
  IERR = 0;
  const bool formatted = isFormatted(s);
  const Text<8> name(IDGR);
  const std::string_view key = rtrim(name.view());
  const bool isEnd = key == "IEND";
  const bool isFormat = isFormatName(name.view());
  const bool control = isEnd || isFormat;
  // LENREC is lowered below when the record is cut, while the bounds of RECORD still depend on the
  // size passed in.
  const int givenLenrec = LENREC;
  Writer w{unitOf(s), formatted, wideFields(s)};

  int nref = 0, irec = 0;
  // Word 2 becomes the size of the continuation pieces for later records on this slot; a file that
  // is read gets it back from the same record.
  if (!formatted && key == "IRECSIZE") {
    r.recordSize[s - 1] = givenLenrec >= 2 ? roundWord(RECORD[1]) : 0;
  } else if (!control) {
    groupType(name.view(), nref, irec);
  }
  r.recordName[s - 1] = name.view();

  const int L = givenLenrec >= 1 ? roundWord(RECORD[0]) : 0;
  int status = 0;
  float v[4];
  if (irec == 4 && nref < 2) {
    writeTextRecord(s, IDGR, nref, RECORD, NW, LENREC, IERR);
    return;
  }
  if (valueLines(irec, nref)) {
    int n = std::min(NW, LENREC);
    if (LENREC < L) {
      // Word 1 is not written for these types, so whole lines end at words 5, 9, 13 and so on: n =
      // 12 is cut to 4 * (11 / 4) + 1 = 9.
      n = n >= 1 ? 4 * ((n - 1) / 4) + 1 : 1;
      LENREC = n;
      status = kLongerThanBuffer;
    }
    firstValues(RECORD, 2, givenLenrec, v);
    if (formatted) {
      // One less than n because the values start at word 2: n = 3 puts two values on the line.
      w.first(name, v, std::clamp(n - 1, 0, 4), false);
      if (n > 5) w.lines(RECORD + 5, n - 5);
    } else {
      w.first(name, v, 4, false);
      r.recordName[s - 1] = kBlankName;
      bool cut = false;
      const int last = writeUnformattedGroups(w, RECORD, 6, n, givenLenrec, cut);
      // The last group needs room for its filling. With seven words in an array of seven, group
      // 6-9 does not fit, LENREC returns 5 and words 6 and 7 must be passed again.
      if (cut) {
        LENREC = last;
        status = kLongerThanBuffer;
      }
    }
    echo("PRES73", IDGR, 1, n, v, std::clamp(n - 1, 0, 4));
  } else {
    // Types 0 and 1, the control records and unknown names.
    if (formatted) {
      int n = std::max(0, std::min(NW, LENREC));
      if (LENREC < L) {
        // Word 1 is on the file for these types, so lines end at multiples of four: ten words are
        // cut to eight.
        n = 4 * (n / 4);
        LENREC = n;
        status = kLongerThanBuffer;
      }
      firstValues(RECORD, 1, givenLenrec, v);
      if (n <= 4) {
        if (control && copy) {
          // 8X,F8.2 fills the same 16 columns as F16.2, so a copied control line keeps its values
          // in the columns the reader expects.
          w.ios = rio::writef(w.unit, "(A8,4(8X,F8.2))", name, rio::arr(v, n));
        } else {
          w.first(name, v, n, control);
        }
      } else {
        w.first(name, v, 4, false);
        w.lines(RECORD + 4, n - 4);
      }
      echo("PRES73", IDGR, 1, n, v, std::min(n, 4));
    } else {
      // A limit of four keeps control records to their first record, since the pieces start at
      // word 5.
      const int m = std::min(givenLenrec, control ? 4 : L);
      firstValues(RECORD, 1, givenLenrec, v);
      w.first(name, v, 4, false);
      bool cut = false;
      const int last =
          writeUnformattedPieces(w, RECORD, 5, m, r.recordSize[s - 1], givenLenrec < NW, cut);
      if (cut) {
        LENREC = last;
        status = kLongerThanBuffer;
      }
      echo("PRES73", IDGR, 1, std::max(m, 4), v, 4);
    }
  }
  // Leaving here keeps the field width unchanged when the FORMAT record did not reach the file.
  if (w.ios != 0) {
    writeError(s, w.ios, IERR);
    return;
  }
  // The FORMAT record itself still went out in the old width, which the Writer took before this
  // point; the new one holds from the next record on. A word 2 of 24.16 gives 24.
  if (isFormat && givenLenrec >= 2) r.fieldWidth[s - 1] = int_sat(RECORD[1]);
  if (copy && key != "IEND" && text_eq(r.recordName[s - 1].view(), "IEND")) r.recordName[s - 1].blank();
  IERR = status;
}

// Continues a record begun by putSequential: NWG words are wanted and NREC are at hand. No named
// first line is written, so this must follow directly on the record it extends. On a cut, NREC
// returns the words written and IERR is 7304.
void putSequentialMembers(int s, std::string_view IDGR, int NWG, float* RECORD, int& NREC, int& IERR) {
  ResultsFileState& r = st();
  IERR = 0;
  const bool formatted = isFormatted(s);
  const Text<8> name(IDGR);
  Writer w{unitOf(s), formatted, wideFields(s)};
  int nref = 0, irec = 0;
  if (!formatted && rtrim(name.view()) == "IRECSIZE") {
    IERR = -kUnsupportedType;
    rio::writef(printUnit(), "(2A)", "     Impossible data group type. IDGR: ", IDGR);
    return;
  }
  groupType(name.view(), nref, irec);
  if (irec == 4 && nref < 2) {
    if (!formatted) r.recordName[s - 1] = kBlankName;
    writeTextMembers(s, IDGR, RECORD, NREC, IERR);
    return;
  }
  const int given = NREC;
  int status = 0;
  int n = std::max(0, NWG);
  if (formatted) {
    if (NWG > given) {
      // With 10 of 16 words at hand, eight are written and NREC returns 8; words 9 and 10 must
      // come again with the next call.
      n = 4 * (std::max(0, given) / 4);
      NREC = n;
      status = kLongerThanBuffer;
    }
    w.lines(RECORD, n);
  } else {
    r.recordName[s - 1] = kBlankName;
    if (valueLines(irec, nref)) {
      if (given < NWG) {
        n = 4 * (std::max(0, given) / 4);
        status = kLongerThanBuffer;
      }
      bool cut = false;
      const int last = writeUnformattedGroups(w, RECORD, 1, n, given, cut);
      // NREC changes only when something was held back. With NWG = 5 and NREC = 6 the second group
      // would need word 8, so 4 is returned.
      NREC = status != 0 || cut ? last : NREC;
      if (cut) status = kLongerThanBuffer;
    } else {
      const int irs = std::max(1, r.recordSize[s - 1]);
      if (given < NWG) {
        // Rounded down to whole pieces: a record size of 6 with 16 of 20 words at hand writes 12.
        n = irs * (std::max(0, given) / irs);
        NREC = n;
        status = kLongerThanBuffer;
      }
      bool cut = false;
      // No piece needs holding back here, as n is either a whole number of pieces or the end of
      // the words wanted.
      writeUnformattedPieces(w, RECORD, 1, n, irs, false, cut);
    }
  }
  if (st().printSwitch > 2)
    rio::writef(printUnit(), "(3A,I8,A,I8)", "     PREM73, IDGR: ", IDGR, "  Words:", 1, " -", n);
  if (w.ios != 0) {
    writeError(s, w.ios, IERR);
    return;
  }
  IERR = status;
}

// Writes the record that describes a group's pointer table: a negative word count, the group code
// and the table sizes, for precision 2 also the field width. NTAB is the group code, with NREF as
// last digit, the type as tens and the precision as hundreds.
void writeInformationRecord(int s, std::string_view IDGR, const int* ITAB, int NTAB, int& IERR) {
  IERR = 0;
  const bool formatted = isFormatted(s);
  const int precision = precisionOf(NTAB);
  const int nref = NTAB % 10;
  const Text<8> name(IDGR);
  Writer w{unitOf(s), formatted, wideFields(s)};
  // A predefined group in precision 1 gets no record on a formatted file, as its name can be
  // looked up in the predefined table.
  if (!(formatted && precision == 1 && predefinedRow(name.view()) > 0)) {
    std::vector<float> v;
    if (NTAB < 0 && nref < 0) {
      v = {static_cast<float>(-1 - nref), static_cast<float>(ITAB[0]), 0.0f, 0.0f};
    } else {
      // Code 232 has NREF 2 and precision 2, hence five words: -5, 232, two sizes and 24.16. The
      // minimum of four fills the first line.
      const int nw = precision == 1 ? std::max(4, nref + 2) : std::max(4, nref + 3);
      v.assign(static_cast<size_t>(nw), 0.0f);
      // The minus sign is what tells the reader that this is table information and not data.
      v[0] = static_cast<float>(-nw);
      v[1] = static_cast<float>(precision == 1 ? NTAB % 100 : NTAB);
      const int sizes = std::clamp(nref, 1, 3);  // the caller's ITAB holds at most three sizes
      for (int i = 0; i < sizes; ++i) v[static_cast<size_t>(2 + i)] = static_cast<float>(ITAB[i]);
      if (precision == 2) v[static_cast<size_t>(2 + sizes)] = 24.16f;  // after the sizes, ITAB(1) at least
    }
    const int n = static_cast<int>(v.size());
    w.first(name, v.data(), 4, false);
    if (formatted) {
      w.lines(v.data() + 4, n - 4);
    } else if (n > 4) {
      w.values(v.data() + 4, n - 4);
    }
    // FORMAT24 follows the information record, so that record is still in the old width and the
    // data behind it in the new one.
    if (precision == 2) {
      const float format24[4] = {2.0f, 24.16f, 0.0f, 0.0f};
      w.first(Text<8>("FORMAT24"), format24, formatted ? 2 : 4, true);
      // Switched only once the line is on the file; otherwise later records would be wider than
      // the file announces.
      if (w.ios == 0) st().fieldWidth[s - 1] = 24;
    }
    if (w.ios != 0) {
      writeError(s, w.ios, IERR);
      return;
    }
  }
  if (st().printSwitch >= 2) {
    const int sizes = std::clamp(nref, 1, 3);
    rio::writef(printUnit(), "(2A,I8,3I8)", "     Pointer table information stored. IDGR: ", IDGR, NTAB,
                rio::arr(ITAB, sizes));
  }
}

namespace {

// A record of a sequential file that the reader cannot take as it stands
// (counts that do not fit the array or point outside the values read).
void badRecord(int s, std::string_view name, int& IERR) {
  IERR = isFormatted(s) ? -kReadFormatted : -kReadUnformatted;
  line(isFormatted(s) ? "     Error reading formatted results file." : "     Error reading unformatted results file.");
  rio::writef(printUnit(), "(3A,I4)", "     Inconsistent record counts. IDGR: ", name, " Unit", unitOf(s));
}

// Places the four first-line values in RECORD(from..from+3), as far as the
// array reaches.
void place(float* RECORD, int from, const float v[4], int lenrec) {
  for (int i = 0; i < 4; ++i)
    if (from + i <= lenrec) RECORD[from + i - 1] = v[i];
}

void traceRecord(std::string_view name, const float v[4]) {
  if (st().printSwitch > 1) rio::writef(printUnit(), "(2A)", "     GREC73, IDGR: ", name);
  if (st().printSwitch > 2) rio::writef(printUnit(), "(5X,1P,4E16.8)", rio::arr(v, 4));
}

void traceContinuation(std::string_view routine, int from, int to) {
  if (st().printSwitch > 2)
    rio::writef(printUnit(), "(3A,I8,A,I8)", "     ", routine, " continuation, words", from, " -", to);
}

// A pointer-table information record (first value negative): defines the
// group on the output file. Returns false when the call must end (IERR).
bool readInformationRecord(Reader& in, const Text<8>& name, int b, const float v[4], float* RECORD, int LENREC,
                           int& IERR) {
  ResultsFileState& r = st();
  const int s = in.slot;
  // Negated in 64 bits, because b may be the saturated smallest int.
  const int64_t count = -static_cast<int64_t>(b);
  int itab[3] = {0, 0, 0};
  int code = 0;
  // Short form: the count itself gives the code, so b = -3 means code 2 with the sizes in words 2
  // and 3. From -4 down the code has a word of its own.
  if (b >= -3) {
    code = -b - 1;
    itab[0] = roundWord(v[1]);
    itab[1] = roundWord(v[2]);
  } else {
    code = roundWord(v[1]);
    itab[0] = roundWord(v[2]);
    itab[1] = roundWord(v[3]);
    if (count > 4) {
      if (count > LENREC) {
        badRecord(s, name.view(), IERR);
        return false;
      }
      const int ios = in.values(RECORD + 4, static_cast<int>(count - 4));
      if (ios != 0) {
        readError(s, ios, IERR);
        return false;
      }
      itab[2] = roundWord(RECORD[4]);
    }
    const int out = r.outputSlot;
    // More words than code and sizes need means that a field width follows the sizes: with code 2
    // and five words it is word 5, and a width of 24 turns the code into 202, precision 2.
    if (count > static_cast<int64_t>(code) + 2) {
      const int64_t at = static_cast<int64_t>(code) + 3;
      if (at < 1 || at > count || at > LENREC) {
        badRecord(s, name.view(), IERR);
        return false;
      }
      const int width = roundWord(at <= 4 ? v[at - 1] : RECORD[at - 1]);
      if (out >= 1) r.fieldWidth[out - 1] = width;
      if (width == 24) code += 200;
    } else if (out >= 1) {
      // Without a width word the output slot takes over the field width of the input slot.
      r.fieldWidth[out - 1] = r.fieldWidth[s - 1];
    }
  }
  // With no output file defined, the record is read past and no table is set up.
  if (r.outputSlot >= 1 && !is_blank(r.slotKind[r.outputSlot - 1].view())) {
    int status = 0;
    PTAB73(name.view(), itab, code, status);
    if (status < 0) {
      IERR = status;
      return false;
    }
  }
  return true;
}

// Records of types 0 and 1: the words after the first four.
void readTypeZero(Reader& in, int b, float* RECORD, int& NW, int& LENREC, int& IERR) {
  ResultsFileState& r = st();
  const int s = in.slot;
  NW = b;
  // Up to four words came with the first line, which the caller has already placed.
  if (b <= 4) return;
  if (in.formatted) {
    int upTo = b;
    if (LENREC < b) {
      // With b = 14 and LENREC = 10, eight words are delivered and six are noted in wordsLeft for
      // readSequentialMembers.
      upTo = 4 * (std::max(0, LENREC) / 4);
      NW = upTo;
      // The first line has been consumed with its four values even if fewer fit the array, so at
      // least four count as read.
      r.wordsLeft[s - 1] = b - std::max(upTo, 4);
      IERR = kLongerThanBuffer;
    }
    const int ios = in.values(RECORD + 4, upTo - 4);
    traceContinuation("GREC73", 5, upTo);
    // A value too large for a single-precision real is reported but does not fail the record; a
    // 7304 set above is kept so that the caller still fetches the rest.
    if (ios == rio::IOS_FLOAT_OVERFLOW) {
      line("     Overflow or Underflow occurred when reading formatted results file.");
      rio::writef(printUnit(), "(A,I6,A,I4)", "     Status", ios, " Unit", unitOf(s));
      const std::string field = readFieldText(unitOf(s));
      if (!field.empty()) rio::writef(printUnit(), "(2A)", "     ", field);
      if (IERR != kLongerThanBuffer) IERR = 0;
    } else if (ios != 0) {
      readError(s, ios, IERR);
    }
    return;
  }
  const int irs = r.recordSize[s - 1];
  int k = 5;
  while (k <= b) {
    const int count = irs >= 1 ? std::min(irs, b - k + 1) : std::min(4, b - k + 1);
    // A piece is read only if it fits whole, since a read uses up its entire unformatted record.
    // With b = 12, size 4 and LENREC = 10, NW is 8 and four words stay for the next call.
    if (k + count - 1 > LENREC) {
      NW = k - 1;
      r.wordsLeft[s - 1] = b - (k - 1);
      IERR = kLongerThanBuffer;
      return;
    }
    int ios = 0;
    if (irs >= 1) {
      ios = in.values(RECORD + k - 1, count);
    } else {
      // Without a record size the continuation records look like first records; their name is
      // dropped and only the words that belong to the record are copied.
      Text<8> blank;
      float four[4] = {};
      ios = in.first(blank, four);
      for (int i = 0; i < count; ++i) RECORD[k - 1 + i] = four[i];
    }
    if (ios != 0) {
      readError(s, ios, IERR);
      return;
    }
    traceContinuation("GREC73", k, k + count - 1);
    k += count;
  }
}

// Records of types 2, 3 and 5: lines of four values with a blank name after
// the first line; the first line of the next record waits in the slot.
void readValueLines(Reader& in, float* RECORD, int& NW, int& LENREC, int& IERR) {
  ResultsFileState& r = st();
  const int s = in.slot;
  NW = 5;
  // The file holds no count for these types, so word 1 is built here and raised with each line
  // taken.
  if (LENREC >= 1) RECORD[0] = 5.0f;
  for (int k = 6;; k += 4) {
    // Checked before reading, so the line that does not fit stays on the file for
    // readSequentialMembers. LENREC = 11 ends at 9. A record that exactly fills the array also
    // returns 7304, because its end has not been seen.
    if (k + 3 > LENREC) {
      IERR = kLongerThanBuffer;
      LENREC = k - 1;
      return;
    }
    Text<8> name;
    float v[4] = {};
    const int ios = in.first(name, v);
    if (ios == rio::IOS_EOF) {
      // The end of the file also ends this record normally; the pending "ENDFILE" makes the next
      // call report the end without another read.
      r.pending[s - 1] = true;
      r.recordName[s - 1] = "ENDFILE";
      return;
    }
    if (ios != 0) {
      readError(s, ios, IERR);
      return;
    }
    // A name belongs to the next record. Its line cannot be read a second time here, so name and
    // values wait in the slot.
    if (!is_blank(name.view())) {
      r.pending[s - 1] = true;
      r.recordName[s - 1] = name.view();
      std::copy(v, v + 4, r.pendingValues[s - 1]);
      return;
    }
    std::copy(v, v + 4, RECORD + k - 1);
    NW = k + 3;
    RECORD[0] = static_cast<float>(NW);
    traceContinuation("GREC73", k, k + 3);
  }
}

// The words that a type-2 record of the wave-load groups announces in its
// first line: all of them follow in one continuation read.
void readCountedRecord(Reader& in, std::string_view key, const float v[4], float* RECORD, int& NW, int& LENREC,
                       int& IERR) {
  const int64_t a = roundWord(v[2]), c = roundWord(v[3]);
  // With a = 2 and c = 3, BNWALO has 5 + 3 * 3 = 14 words and BEWALO1 has 6 + 10 * 3 = 36.
  int64_t words = key == "BNWALO" ? 5 + (a + 1) * c : 6 + (3 * a + 4) * c;
  words = std::clamp<int64_t>(words, 5, INT32_MAX);
  NW = static_cast<int>(words);
  if (LENREC >= 1) RECORD[0] = static_cast<float>(NW);
  if (LENREC < NW) {
    // Word 1 keeps the announced count while NW drops to the words that fit: 14 words in an array
    // of 10 give RECORD(1) = 14 and NW = 10.
    NW = std::max(LENREC, 0);
    IERR = kLongerThanBuffer;
  }
  if (NW > 5) {
    const int ios = in.values(RECORD + 5, NW - 5);
    if (ios != 0) readError(in.slot, ios, IERR);
  }
}

}  // namespace

namespace {
void readNext(int s, CharRef IDGR, int& NW, float* RECORD, int& LENREC, int& IERR, bool copy);
}  // namespace

void readSequential(int s, CharRef IDGR, int& NW, float* RECORD, int& LENREC, int& IERR, bool copy) {
  // Kept because the readers may lower LENREC, while the limit for NW is the array as passed in.
  const int room = LENREC;
  readNext(s, IDGR, NW, RECORD, LENREC, IERR, copy);
  // NW counts the words placed in RECORD, also when the read failed.
  NW = std::clamp(NW, 0, std::max(room, 0));
}

namespace {

// Reads on until there is something to hand to the caller: a data record, an end mark, an error or
// a change to 24-character fields. Records that only set the slot's state are absorbed by the
// loop.
void readNext(int s, CharRef IDGR, int& NW, float* RECORD, int& LENREC, int& IERR, bool copy) {
  ResultsFileState& r = st();
  IERR = 0;
  NW = 0;
  Reader in{s, unitOf(s), isFormatted(s), false};
  for (;;) {
    // Taken afresh on each turn, because a FORMAT16 record handled in the loop changes the width
    // of the lines behind it.
    in.wide = wideFields(s);
    Text<8> name;
    float v[4] = {};
    // A line that an earlier call read ahead comes before the file; the flag is cleared so that it
    // is delivered once.
    if (r.pending[s - 1]) {
      name = r.recordName[s - 1].view();
      std::copy(r.pendingValues[s - 1], r.pendingValues[s - 1] + 4, v);
      r.pending[s - 1] = false;
      r.recordName[s - 1].blank();
    } else {
      const int ios = in.first(name, v);
      if (ios == rio::IOS_EOF) {
        IERR = -kEndOfFile;
        line("     End of result file data.");
        return;
      }
      if (ios != 0) {
        readError(s, ios, IERR);
        errorReturn(copy ? "GREC73_R" : "GREC73", IERR);
        return;
      }
    }
    const std::string_view key = rtrim(name.view());
    if (key == "ENDFILE") {
      IERR = -kEndOfFile;
      line("     End of result file data.");
      return;
    }
    if (copy) {
      if (r.printSwitch > 1) rio::writef(printUnit(), "(2A)", "     GREC73_R, IDGR: ", name.view());
      if (r.printSwitch > 2) rio::writef(printUnit(), "(5X,1P,4E16.8)", rio::arr(v, 4));
    } else {
      traceRecord(name.view(), v);
    }
    IDGR = name.view();
    const int b = roundWord(v[0]);
    NW = b;
    place(RECORD, 1, v, LENREC);
    if (b < 0) {
      // A negative first word can also be plain data. When copying from a formatted file, a group
      // that is already known, or of type 2, 3 or 4, is therefore not taken as table information.
      bool information = true;
      if (copy && in.formatted) {
        int ind = 0, nref = 0, irec = 0, status = 0;
        LKIN73(name.view(), ind, nref, irec, status);
        information = (ind == 0 || status != 0) && irec != 2 && irec != 3 && irec != 4;
      }
      if (information) {
        if (!readInformationRecord(in, name, b, v, RECORD, LENREC, IERR)) {
          errorReturn(copy ? "GREC73_R" : "GREC73", IERR);
          return;
        }
        continue;
      }
      readTypeZero(in, b, RECORD, NW, LENREC, IERR);
      return;
    }
    // The first value of IEND tells the ends apart: 0, 2 and 4 close the file's data, 1 closes a
    // superelement. Both return positive codes, unlike the negative code at the physical end of
    // the file.
    if (key == "IEND" && (b == 0 || b == 2 || b == 4)) {
      IERR = kEndOfFile;
      if (r.printSwitch > 0) line("     End of result file data.");
      return;
    }
    if (key == "IEND" && b == 1) {
      IERR = kEndOfSuperelement;
      if (r.printSwitch > 0) line("     End of superelement results.");
      return;
    }
    if (key == "IRECSIZE") {
      r.recordSize[s - 1] = roundWord(v[1]);
      continue;
    }
    if (key == "TEXT" || key == "DATE") {
      readTextRecord(in.slot, name.view(), 0, v, RECORD, NW, LENREC, IERR);
      if (IERR < 0) errorReturn(copy ? "GREC73_R" : "GREC73", IERR);
      return;
    }
    if (key == "BNWALO" || key == "BEWALO1") {
      // Moves the four values up by one, overwriting the earlier placement, because word 1 is the
      // count that the file does not hold.
      place(RECORD, 2, v, LENREC);
      readCountedRecord(in, key, v, RECORD, NW, LENREC, IERR);
      if (IERR < 0) errorReturn(copy ? "GREC73_R" : "GREC73", IERR);
      return;
    }
    if (key == "FORMAT16") {
      r.fieldWidth[s - 1] = 16;
      continue;
    }
    if (key == "FORMAT24") {
      r.fieldWidth[s - 1] = 24;
      // Unlike FORMAT16, this returns to the caller, with no words and status 7354, so that it can
      // react to the new precision; the next call carries on behind this record.
      NW = 0;
      IERR = kPrecisionChanged;
      return;
    }
    if (isFormatName(key)) continue;
    // A blank name here is a continuation line without its first line, and is skipped with a
    // message.
    if (key.empty()) {
      line("     Unsupported data type ignored.");
      continue;
    }
    int ind = 0, nref = 0, irec = 0, status = 0;
    LKIN73(name.view(), ind, nref, irec, status);
    // The lookup's status goes back to the caller unless the reading below replaces it.
    IERR = status;
    if (irec == 4 && nref < 2) {
      readTextRecord(in.slot, name.view(), 1, v, RECORD, NW, LENREC, IERR);
    } else if (valueLines(irec, nref)) {
      place(RECORD, 2, v, LENREC);
      readValueLines(in, RECORD, NW, LENREC, IERR);
    } else {
      readTypeZero(in, b, RECORD, NW, LENREC, IERR);
    }
    if (IERR < 0) errorReturn(copy ? "GREC73_R" : "GREC73", IERR);
    return;
  }
}

}  // namespace

// Fetches more words of a record that readSequential returned cut. Value lines run until the next
// named line; types 0 and 1 use the count left in wordsLeft. For value lines NW is the position of
// the last word within the record, for types 0 and 1 the number of words read by this call.
void readSequentialMembers(int s, std::string_view IDGR, int& NW, int IPREC, float* RECORD, int& LENREC,
                           int& IERR, bool copy) {
  ResultsFileState& r = st();
  IERR = 0;
  NW = 0;
  Reader in{s, unitOf(s), isFormatted(s), wideFields(s)};
  int nref = 0, irec = 0;
  groupType(IDGR, nref, irec);
  if (irec == 4 && nref < 2) {
    readTextMembers(s, IDGR, NW, RECORD, LENREC, IERR);
  } else if (valueLines(irec, nref)) {
    int words = 0;
    // IPREC is the position of the first word asked for: from 10 on, two lines of four values give
    // NW = 9 + 8 = 17.
    NW = IPREC - 1;
    for (int k = 1;; k += 4) {
      if (k + 3 > LENREC) {
        IERR = kLongerThanBuffer;
        LENREC = k - 1;
        break;
      }
      Text<8> name;
      float v[4] = {};
      const int ios = in.first(name, v);
      if (ios != 0) {
        readError(s, ios, IERR);
        break;
      }
      if (!is_blank(name.view())) {
        r.pending[s - 1] = true;
        r.recordName[s - 1] = name.view();
        std::copy(v, v + 4, r.pendingValues[s - 1]);
        // The next record began at once, so the earlier call had already delivered the whole
        // record, for instance when it exactly filled the array.
        if (words == 0) IERR = kOutsideRecord;
        break;
      }
      std::copy(v, v + 4, RECORD + k - 1);
      words += 4;
      NW = IPREC - 1 + words;
      traceContinuation("GREM73", k, k + 3);
    }
  } else {
    const int h = r.wordsLeft[s - 1];
    const int irs = r.recordSize[s - 1];
    // The array holds neither the rest nor one whole line or piece, so repeated calls would make
    // no progress; this is an error and not the usual 7304.
    const bool tooLong = in.formatted ? (LENREC < h && LENREC < 4) : (LENREC < h && LENREC < std::max(irs, 1));
    if (tooLong) {
      IERR = -kLongerThanBuffer;
      line("     Record is too long to fit in record array.");
      rio::writef(printUnit(), "(3A,I8,A,I8,A,I8)", "     IDGR: ", IDGR, " NWR: ", h, " NREC:", LENREC, " LENREC:",
                  LENREC);
    } else if (in.formatted) {
      if (LENREC < h) {
        // With 14 words left and room for 10, eight are read and six remain for another call.
        NW = 4 * (LENREC / 4);
        IERR = kLongerThanBuffer;
        r.wordsLeft[s - 1] = h - NW;
      } else {
        NW = h;
        r.wordsLeft[s - 1] = 0;
      }
      const int ios = in.values(RECORD, NW);
      if (ios != 0) readError(s, ios, IERR);
    } else {
      int k = 1;
      while (k <= h) {
        const int count = irs >= 1 ? std::min(irs, h - k + 1) : std::min(4, h - k + 1);
        if (k + count - 1 > LENREC) {
          IERR = kLongerThanBuffer;
          break;
        }
        int ios = 0;
        if (irs >= 1) {
          ios = in.values(RECORD + k - 1, count);
        } else {
          Text<8> blank;
          float four[4] = {};
          ios = in.first(blank, four);
          for (int i = 0; i < count; ++i) RECORD[k - 1 + i] = four[i];
        }
        if (ios != 0) {
          readError(s, ios, IERR);
          break;
        }
        k += count;
      }
      // Counts the pieces read completely, also after a cut or a failed read, and leaves the
      // remainder for the next call.
      NW = k - 1;
      r.wordsLeft[s - 1] = h - NW;
    }
  }
  if (IERR < 0) errorReturn(copy ? "GREM73_R" : "GREM73", IERR);
}

}  // namespace results

// Gives callers outside the namespace the same text, empty when the unit has no failing field on
// record.
std::string ReadFieldText(int unit) { return results::readFieldText(unit); }
