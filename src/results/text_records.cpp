// Text records on sequential results files: "DATE" and "TEXT" (form 0:
// four header numbers, then lines of 72 characters) and the type-4 groups
// with one reference value (form 1: length, reference, name code, text code,
// then name lines and text lines of the codes' lengths). In the record
// array every line is a packed text.
#include <algorithm>
#include <cstring>

#include "platform/record_io.h"
#include "results/results_files.h"
#include "results/results_state.h"
#include "results/sequential_records.h"
#include "storage/storage_services.h"

namespace results {

namespace {

constexpr int kPlainChars = 72;  // a line of "DATE" and "TEXT"
constexpr int kNamedChars = 64;  // most characters kept of a line of form 1

int unitOf(int s) { return st().slotFile[s - 1]; }

// Words that a packed text of n characters takes.
int packedWords(int n) { return n < 1 ? 1 : (n - 1) / 4 + 2; }

// The packed text at RECORD(p): its characters into out (80 characters
// room), its length and its words. False when its header word lies beyond
// `limit` or names words beyond it.
bool unpackAt(const float* RECORD, int p, int limit, char* out, int& length, int& words) {
  if (p < 1 || p > limit) return false;
  int header = 0;
  std::memcpy(&header, RECORD + p - 1, 4);
  words = header % 256;
  if (words < 1 || p + words - 1 > limit) return false;
  int packed[21] = {};
  std::memcpy(packed, RECORD + p - 1, static_cast<size_t>(std::min(words, 21)) * 4);
  int w = 0;
  CharRef text(out, 80);
  TXPK00(text, length, packed, w, 2);
  if (length < 0) length = 0;
  return true;
}

// Packs chars characters of line into RECORD from word p; returns the words.
int packAt(float* RECORD, int p, const char* line, int chars) {
  int packed[21] = {};
  int length = 0, words = 0;
  TXPK00(CharRef(const_cast<char*>(line), chars), length, packed, words, 1);
  std::memcpy(RECORD + p - 1, packed, static_cast<size_t>(words) * 4);
  return words;
}

// Form of the text record of a group: 1 for the groups of one reference
// value (name lines and text lines), else 0.
int textForm(std::string_view IDGR) {
  int nref = 0, irec = 0, ind = 0, status = 0;
  LKIN73(IDGR, ind, nref, irec, status);
  return nref == 1 ? 1 : 0;
}

int lineChars(const TextProgress& t, int k, int form) {
  if (form == 0) return kPlainChars;
  return k <= t.nameLines ? t.nameChars : t.textChars;
}

// Writes the lines t.nextLine.. of a text record from RECORD(p); a line
// that does not lie within `limit` words stops the writing (7304, LENREC
// the last word used, t keeps the next line).
int writeLines(int s, int form, const float* RECORD, int p, int limit, TextProgress& t, int& LENREC, int& IERR) {
  const int unit = unitOf(s);
  const bool formatted = isFormatted(s);
  for (int k = t.nextLine; k <= t.lines; ++k) {
    char text[80];
    int length = 0, words = 0;
    if (!unpackAt(RECORD, p, limit, text, length, words)) {
      t.nextLine = k;
      LENREC = p - 1;
      IERR = kLongerThanBuffer;
      return 0;
    }
    const int chars = lineChars(t, k, form);
    std::string field = padded(std::string_view(text, static_cast<size_t>(std::min(length, 80))),
                               formatted && form == 1 ? std::min(length, 80) : chars);
    int ios = 0;
    if (formatted) {
      ios = form == 0 ? rio::writef(unit, "(A72)", field) : rio::writef(unit, "(8X,A)", field);
    } else {
      ios = rio::uwrite(unit, std::initializer_list<rio::Item>{std::string_view(field)});
    }
    if (ios != 0) return ios;
    p += words;
  }
  t = TextProgress{};
  return 0;
}

// Reads lines t.nextLine.. into RECORD from word p while they fit within
// LENREC (else 7304, LENREC the last word used). Returns the next free word.
int readLines(int s, int form, float* RECORD, int p, int& LENREC, TextProgress& t, int& IERR) {
  const int unit = unitOf(s);
  const bool formatted = isFormatted(s);
  for (int k = t.nextLine; k <= t.lines; ++k) {
    const int chars = lineChars(t, k, form);
    if (p + packedWords(chars) - 1 > LENREC) {
      t.nextLine = k;
      LENREC = p - 1;
      IERR = kLongerThanBuffer;
      return p;
    }
    char line[kPlainChars];
    std::memset(line, ' ', sizeof line);
    CharRef field(line, std::max(chars, 1));
    int ios = 0;
    if (formatted) {
      ios = rio::readf(unit, form == 0 ? "(A72)" : "(8X,A)", field);
    } else if (chars > 0) {
      ios = rio::uread(unit, std::initializer_list<rio::Item>{field});
    } else {
      ios = rio::uread(unit, std::initializer_list<rio::Item>{});
    }
    if (ios != 0) {
      readError(s, ios, IERR);
      return p;
    }
    if (st().printSwitch > 0) rio::writef(printUnit(), "(5X,A)", std::string_view(line, static_cast<size_t>(chars)));
    p += packAt(RECORD, p, line, chars);
  }
  t = TextProgress{};
  return p;
}

}  // namespace

void writeTextRecord(int s, std::string_view IDGR, int form, const float* RECORD, int NW, int& LENREC,
                     int& IERR) {
  ResultsFileState& r = st();
  IERR = 0;
  const Text<8> name(IDGR);
  r.recordName[s - 1] = name.view();
  const int lenrec = LENREC;
  auto word = [&](int k) { return k <= lenrec ? RECORD[k - 1] : 0.0f; };
  float v[4];
  for (int i = 0; i < 4; ++i) v[i] = word(form == 0 ? i + 2 : i + 1);
  TextProgress& t = r.text[s - 1];
  t = TextProgress{};
  t.nextLine = 1;
  if (form == 0) {
    t.lines = std::max(0, roundWord(v[2]));
  } else {
    const int c1 = std::max(0, roundWord(v[2])), c2 = std::max(0, roundWord(v[3]));
    t.nameLines = c1 / 100;
    t.nameChars = c1 % 100;
    t.textChars = c2 % 100;
    t.lines = t.nameLines + c2 / 100;
  }
  int ios = 0;
  const int unit = unitOf(s);
  if (isFormatted(s)) {
    ios = rio::writef(unit, wideFields(s) ? "(A8,1P,4E24.16)" : "(A8,1P,4E16.8)", name, rio::arr(v, 4));
  } else {
    ios = rio::uwrite(unit, std::initializer_list<rio::Item>{name, rio::arr(v, 4)});
  }
  if (ios == 0) ios = writeLines(s, form, RECORD, form == 0 ? 6 : 5, std::min(NW, lenrec), t, LENREC, IERR);
  if (ios != 0) {
    IERR = isFormatted(s) ? -kWriteFormatted : -kWriteUnformatted;
    line(isFormatted(s) ? "     Error writing to formatted results file."
                        : "     Error writing to unformatted results file.");
    rio::writef(printUnit(), "(I6)", ios);
  }
}

void writeTextMembers(int s, std::string_view IDGR, const float* RECORD, int& NREC, int& IERR) {
  IERR = 0;
  TextProgress& t = st().text[s - 1];
  if (t.nextLine < 1) return;
  const int ios = writeLines(s, textForm(IDGR), RECORD, 1, NREC, t, NREC, IERR);
  if (ios != 0) {
    IERR = isFormatted(s) ? -kWriteFormatted : -kWriteUnformatted;
    line(isFormatted(s) ? "     Error writing to formatted results file."
                        : "     Error writing to unformatted results file.");
    rio::writef(printUnit(), "(I6)", ios);
  }
}

void readTextRecord(int s, std::string_view name, int form, const float v[4], float* RECORD, int& NW, int& LENREC,
                    int& IERR) {
  (void)name;
  TextProgress& t = st().text[s - 1];
  t = TextProgress{};
  t.nextLine = 1;
  int p = 5;
  if (form == 0) {
    for (int i = 0; i < 4; ++i)
      if (i + 2 <= LENREC) RECORD[i + 1] = v[i];
    t.lines = std::max(0, roundWord(v[2]));
    p = 6;
  } else {
    for (int i = 0; i < 4; ++i)
      if (i + 1 <= LENREC) RECORD[i] = v[i];
    const int c1 = std::max(0, roundWord(v[2])), c2 = std::max(0, roundWord(v[3]));
    t.nameLines = c1 / 100;
    t.nameChars = std::min(c1 % 100, kNamedChars);
    t.textChars = std::min(c2 % 100, kNamedChars);
    t.lines = t.nameLines + c2 / 100;
  }
  if (LENREC < p - 1) {
    IERR = kLongerThanBuffer;
    LENREC = std::max(LENREC, 0);
    NW = LENREC;
    return;
  }
  const int last = readLines(s, form, RECORD, p, LENREC, t, IERR) - 1;
  NW = last;
  if (LENREC >= 1) RECORD[0] = static_cast<float>(NW);
}

void readTextMembers(int s, std::string_view IDGR, int& NW, float* RECORD, int& LENREC, int& IERR) {
  NW = 0;
  TextProgress& t = st().text[s - 1];
  if (t.nextLine < 1) return;
  NW = readLines(s, textForm(IDGR), RECORD, 1, LENREC, t, IERR) - 1;
}

}  // namespace results
