// Command-line arguments, the argument file and the argument store.
#include "frame/args.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/entry.h"
#include "frame/named_values.h"
#include "frame/sysinfo.h"
#include "frame/text_utils.h"
#include "platform/numconv.h"
#include "platform/text.h"

// Turns the command line and an argument file into a store of named values that is then queried by
// name. ParseAll runs ParseVector and then ReadArgumentFile; both feed ParseArguments, which
// splits the text and passes names through SetArgumentByName and SetKnownArg to StoreArgument. The
// command line must come first, because it can name the file and its values are kept when the file
// repeats them. Errors travel as one pending message in the parser state, which ParseArguments
// counts and prints. Queries use the same abbreviation matching as the parser.
constinit ArgumentStore gArgumentStore;
constinit ArgumentParserState gArgumentParserState;

namespace {

// The type picks the branch in SetKnownArg, and keywords is read only for kArgKeyword. A negated
// keyword argument stores keywords[0], so the first word of a negatable argument's list must be
// the one that means none.
struct KnownArgument {
  const char* name;
  bool negatable;
  int type;
  const char* const* keywords;
  int keywordCount;
};

const char* const kHeaderKeys[] = {"NONE", "SHORT"};
const char* const kStatusKeys[] = {"OLD", "NEW", "UNKNOWN"};
const char* const kInterfaceKeys[] = {"LINE", "WINDOWS", "PICK", "COMMAND"};
const char* const kDeviceKeys[] = {"3279",          "APOLLO",          "CDC-721",       "DUMMY",
                                   "EGA",           "SVGA-600x800",    "SVGA-1024x768", "TDV-2200",
                                   "TPAZ-MONO",     "TPAZ-COLOUR",     "TX4014-15-16-54", "TX4105",
                                   "TX4107-09-13-15", "VT125",         "VT240",         "VT340",
                                   "VGA",           "WESTWARD-3219",   "WESTWARD-3220", "X-WINDOW"};
const char* const kOnOffKeys[] = {"ON", "OFF"};
const char* const kPlotColourKeys[] = {"ON", "OFF", "GREYSCALE"};
const char* const kPlotFormatKeys[] = {"CGM-BINARY", "HPGL-2",     "HPGL-7470",     "HPGL-7550",
                                       "LN03-PLUS",  "POSTSCRIPT", "ORVEX-NEUTRAL", "WINDOWS-PRINTER"};
const char* const kPageSizeKeys[] = {"A0", "A1", "A2", "A3", "A4", "A5"};
const char* const kOrientationKeys[] = {"PORTRAIT", "LANDSCAPE"};
// The index of each word becomes the message level in ARGINFO, so the order must stay: NONE is 0,
// ERROR is 1 and ALL is 2.
const char* const kArgInfoKeys[] = {"NONE", "ERROR", "ALL"};
// The form-feed character, or the column-1 carriage control of print files.
const char* const kFormFeedKeys[] = {"ASCII", "FORTRAN"};

// Expands to two initializers, the pointer and the count. It needs a real array, since sizeof on a
// pointer would give a wrong count.
#define KEYS(list) list, static_cast<int>(sizeof(list) / sizeof(list[0]))

// The order is part of the interface: an index here is the position taken by SetKnownArg, the slot
// in lastStored and the value of the constants below. ParseAll also relies on EXECUTABLE being at
// 0.
const KnownArgument kKnown[kKnownArgumentCount] = {
    {"EXECUTABLE", false, kArgFileName, nullptr, 0},
    {"HEADER", true, kArgKeyword, KEYS(kHeaderKeys)},
    {"PREFIX", false, kArgFileName, nullptr, 0},
    {"NAME", false, kArgFileName, nullptr, 0},
    {"STATUS", false, kArgKeyword, KEYS(kStatusKeys)},
    {"ARGFILE", true, kArgFileName, nullptr, 0},
    {"INTERFACE", false, kArgKeyword, KEYS(kInterfaceKeys)},
    {"COMPANY-NAME", true, kArgString, nullptr, 0},
    {"DISPLAY-DEVICE", false, kArgKeyword, KEYS(kDeviceKeys)},
    {"DISPLAY-COLOUR", false, kArgKeyword, KEYS(kOnOffKeys)},
    {"PLOT-COLOUR", false, kArgKeyword, KEYS(kPlotColourKeys)},
    {"PLOT-FORMAT", false, kArgKeyword, KEYS(kPlotFormatKeys)},
    {"PLOT-PAGE-SIZE", false, kArgKeyword, KEYS(kPageSizeKeys)},
    {"PLOT-ORIENTATION", false, kArgKeyword, KEYS(kOrientationKeys)},
    {"READ-SUPERELEMENT", true, kArgInteger, nullptr, 0},
    {"WRITE-SUPERELEMENT", true, kArgInteger, nullptr, 0},
    {"COMMAND-FILE", true, kArgFileName, nullptr, 0},
    {"FORCED-EXIT", true, kArgSwitch, nullptr, 0},
    {"MENUFILE", true, kArgFileName, nullptr, 0},
    {"HELPFILE", true, kArgFileName, nullptr, 0},
    {"ARGINFO", true, kArgKeyword, KEYS(kArgInfoKeys)},
    {"STRUCTURE-TYPE", false, kArgString, nullptr, 0},
    {"EYEDIR-X", false, kArgReal, nullptr, 0},
    {"EYEDIR-Y", false, kArgReal, nullptr, 0},
    {"EYEDIR-Z", false, kArgReal, nullptr, 0},
    {"PROGRAM", true, kArgString, nullptr, 0},
    {"VERSION", true, kArgString, nullptr, 0},
    {"MODE", true, kArgString, nullptr, 0},
    {"PARENT-NETADDR", false, kArgInteger, nullptr, 0},
    {"PARENT-NODE", false, kArgString, nullptr, 0},
    {"NETDEBUG", true, kArgSwitch, nullptr, 0},
    {"WINDOW-SIZE", false, kArgInteger, nullptr, 0},
    {"PRINT-FORMFEED", false, kArgKeyword, KEYS(kFormFeedKeys)},
    {"INPUT-FILE", true, kArgFileName, nullptr, 0},
};
// Must follow ARGINFO when table rows are inserted or moved, as SetKnownArg uses it to update the
// message level.
constexpr int kArgInfoPosition = 20;
constexpr int kInterfacePosition = 6;

// The lookup list: the table's names, then "NO" and each negatable name,
// each mapped back to its table position.
struct LookupList {
  int count = 0;
  char names[2 * kKnownArgumentCount][24] = {};
  const char* list[2 * kKnownArgumentCount] = {};
  int position[2 * kKnownArgumentCount] = {};
};

const LookupList& lookupList() {
  static const LookupList table = [] {
    LookupList t;
    // The first pass puts the plain names at the same indices as in the table, so an index of
    // kKnownArgumentCount or more means a negated name. NOHEADER is the first of these, at index
    // 34 with position 1.
    for (int pass = 0; pass < 2; ++pass) {
      for (int k = 0; k < kKnownArgumentCount; ++k) {
        if (pass == 1 && !kKnown[k].negatable) continue;
        std::snprintf(t.names[t.count], sizeof t.names[0], "%s%s", pass == 1 ? "NO" : "", kKnown[k].name);
        t.list[t.count] = t.names[t.count];
        t.position[t.count] = k;
        ++t.count;
      }
    }
    return t;
  }();
  return table;
}

// The cast matters because std::isspace and std::toupper are undefined for negative char values
// other than EOF.
bool isWhite(char c) { return c != '\0' && std::isspace(static_cast<unsigned char>(c)) != 0; }
bool endOrWhite(char c) { return c == '\0' || isWhite(c); }
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Formats the pending message (cut to its buffer).
void setPending(const char* format, ...) {
  // There is one buffer, so a new message replaces one that has not been printed yet.
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(gArgumentParserState.pending, sizeof gArgumentParserState.pending, format, ap);
  va_end(ap);
}

void clearPending() { gArgumentParserState.pending[0] = '\0'; }
bool hasPending() { return gArgumentParserState.pending[0] != '\0'; }

// The message is cleared even when the level keeps it silent, so it cannot be counted again for a
// later argument.
void printPending() {
  if (hasPending() && gArgumentParserState.ARGINFO >= 1) {
    std::fputs("Cmd.Line: ", stdout);
    std::fputs(gArgumentParserState.pending, stdout);
    std::fflush(stdout);
  }
  clearPending();
}

// Index (from 0) of the stored argument matching name exactly or as the only
// abbreviation; -1 when ambiguous, -2 when not found.
int findStored(const char* name) {
  // The stored names are the candidates and the requested name plays the part of the typed text,
  // so a caller may ask with an abbreviation of what was stored.
  const ArgumentStore& s = gArgumentStore;
  if (!name || s.count == 0) return -2;
  const char* names[kMaxStoredArguments];
  for (int k = 0; k < s.count; ++k) names[k] = s.entries[k].name;
  return FindInList(names, s.count, name);
}

}  // namespace

// Walks both texts together. A hyphen in typed that meets another character jumps to just after
// the next hyphen in candidate, so PL-F matches PLOT-FORMAT: P and L agree, the hyphen skips OT,
// and F agrees. The result is then 11, the candidate's length.
int MatchKeyword(const char* candidate, const char* typed) {
  if (!candidate || !typed) return 0;
  // Candidates that contain a blank are matched strictly character by character.
  const bool hyphenSkips = std::strchr(candidate, ' ') == nullptr;
  bool skipped = false;
  size_t i = 0, j = 0;
  while (typed[i] != '\0') {
    if (candidate[j] != '\0' && upper(typed[i]) == upper(candidate[j])) {
      ++i;
      ++j;
      continue;
    }
    if (typed[i] == '-' && i > 0 && hyphenSkips && candidate[j] != '\0') {
      const char* next = std::strchr(candidate + j, '-');
      if (!next) return 0;
      j = static_cast<size_t>(next - candidate) + 1;
      ++i;
      skipped = true;
      continue;
    }
    return 0;
  }
  // A match that skipped letters counts as an abbreviation even if it ends at the candidate's end,
  // as P-FORMAT does for PLOT-FORMAT.
  if (candidate[j] == '\0' && !skipped) return -1;
  return static_cast<int>(std::strlen(candidate));
}

int FindInList(const char* const* list, int count, const char* typed) {
  if (!list || !typed) return -2;
  // Exact and abbreviated matches are counted apart, so a single exact match wins however many
  // longer entries begin with the same text. Without one, HPGL-7 is ambiguous between HPGL-7470
  // and HPGL-7550 and gives -1.
  int exact = -2, exactCount = 0, abbrev = -2, abbrevCount = 0;
  for (int k = 0; k < count; ++k) {
    const int m = MatchKeyword(list[k], typed);
    if (m == -1) {
      if (exactCount++ == 0) exact = k;
    } else if (m > 0) {
      if (abbrevCount++ == 0) abbrev = k;
    }
  }
  if (exactCount == 1) return exact;
  if (exactCount > 1) return -1;
  if (abbrevCount == 1) return abbrev;
  if (abbrevCount > 1) return -1;
  return -2;
}

int PrefixEqual(const char* text, const char* prefix, int n) {
  if (!text || !prefix) return 0;
  for (int i = 0; i < n; ++i) {
    // Texts that both end before n characters count as equal; if only one ends, they differ.
    if (text[i] == '\0' || prefix[i] == '\0') return text[i] == prefix[i] ? 1 : 0;
    if (upper(text[i]) != upper(prefix[i])) return 0;
  }
  return 1;
}

int TextEqualNoCase(const char* a, const char* b) {
  if (!a || !b) return 0;
  for (; *a && *b; ++a, ++b) {
    if (upper(*a) != upper(*b)) return 0;
  }
  return *a == *b ? 1 : 0;
}

int ParseReal(const char* text, double& value) {
  if (!text || StrIsBlank(text)) return 0;
  // The first character must already belong to a number, so leading blanks are refused here
  // although strtod would skip them.
  if (!std::strchr("0123456789.+-", text[0])) return 0;
  // Works on a copy because a D exponent is rewritten for strtod: 1.5D3 becomes 1.5e3 and yields
  // 1500.
  char* copy = StrDup(text);
  if (!copy) return 0;
  // Only a decimal number: no hexadecimal form, no infinity or NaN words.
  int ok = 1;
  char* p = copy;
  for (; *p && !isWhite(*p); ++p) {
    if (*p == 'D' || *p == 'd') *p = 'e';
    if (!std::strchr("0123456789.+-eE", *p)) ok = 0;
  }
  if (ok) {
    char* end = nullptr;
    const double v = std::strtod(copy, &end);
    // An overflowing number comes back from strtod as infinity and is refused. The loop below
    // allows only blanks after the number, so "1 2" fails too; value is left untouched on failure.
    if (end == copy || !std::isfinite(v)) ok = 0;
    for (const char* q = end; ok && *q; ++q) {
      if (!isWhite(*q)) ok = 0;
    }
    if (ok) value = v;
  }
  std::free(copy);
  return ok;
}

// Goes through ParseReal, so 1E3 and 2.0 are accepted as 1000 and 2 while 2.5 is not. Both limits
// are exclusive, which makes 2147483646 the largest value taken.
int ParseInteger(const char* text, int& value) {
  double v = 0.0;
  if (!ParseReal(text, v)) return 0;
  if (v != std::floor(v) || v <= -2147483647.0 || v >= 2147483647.0) return 0;
  value = int_sat(v);
  return 1;
}

// Looks the name up in full, without abbreviations, then overwrites that entry or appends a new
// one. Every text is copied before the store changes, so a -99 return leaves the old contents
// whole.
int StoreArgument(const char* name, int type, int integer, double real, const char* text) {
  ArgumentStore& s = gArgumentStore;
  if (!name) return 0;
  int k = 0;
  while (k < s.count && !TextEqualNoCase(s.entries[k].name, name)) ++k;
  char* copy = nullptr;
  if (k == s.count) {
    if (s.count >= kMaxStoredArguments) {
      setPending("Too many command line arguments. Max %d allowed.\n", kMaxStoredArguments);
      return -2;
    }
    char* nameCopy = StrDup(name);
    if (!nameCopy) return -99;
    if (text && !(copy = StrDup(text))) {
      std::free(nameCopy);
      return -99;
    }
    s.entries[k] = StoredArgument{};
    s.entries[k].name = nameCopy;
    ++s.count;
  } else {
    // With replace off the first value stays, and the 0 returned tells SetKnownArg that nothing
    // was stored.
    if (!s.replace) return 0;
    // Copying before freeing keeps the old value if memory runs out, and also allows text to point
    // at the entry's own text.
    if (text && !(copy = StrDup(text))) return -99;
    StrFree(&s.entries[k].text);
  }
  StoredArgument& e = s.entries[k];
  e.type = type;
  e.integer = integer;
  e.real = real;
  e.text = copy;
  if (gArgumentParserState.ARGINFO >= 2) {
    std::printf("     /%s = %s\n", e.name, e.text ? e.text : "(Not specified)");
    std::fflush(stdout);
  }
  // Positions count from 1, which leaves 0 free for a dropped value and negatives for errors.
  return k + 1;
}

int SetKnownArg(int position, int negated, const char* value) {
  if (position < 0 || position >= kKnownArgumentCount) return -1;
  const KnownArgument& a = kKnown[position];
  int integer = 0;
  double real = 0.0;
  const char* text = nullptr;
  switch (a.type) {
    case kArgSwitch:
      integer = negated ? 0 : 1;
      text = negated ? "OFF" : "ON";
      break;
    case kArgKeyword:
      if (negated) {
        // The integer stays 0, matching the index of the keyword stored.
        text = a.keywords[0];
      } else if (value) {
        const int k = FindInList(a.keywords, a.keywordCount, value);
        if (k == -1) return -1;
        // An abbreviated keyword is stored in full with its index: a4 for PLOT-PAGE-SIZE gives 4
        // and "A4". A value outside the list is kept as typed, with -1.
        integer = k >= 0 ? k : -1;
        text = k >= 0 ? a.keywords[k] : value;
      } else {
        setPending("/%s must have a value.\n", a.name);
        return -1;
      }
      break;
    case kArgInteger:
      if (!negated) {
        // A missing value arrives as nullptr, which the parser refuses, so one test covers both
        // errors and only the message differs.
        if (!ParseInteger(value, integer)) {
          if (value) setPending("/%s(=%s) must have an integer value.\n", a.name, value);
          else setPending("/%s must have an integer value.\n", a.name);
          return -1;
        }
        text = value;
      }
      break;
    case kArgReal:
      if (!negated) {
        if (!ParseReal(value, real)) {
          if (value) setPending("/%s(=%s) must have a numerical value.\n", a.name, value);
          else setPending("/%s must have a numerical value.\n", a.name);
          return -1;
        }
        text = value;
      }
      break;
    default:  // file name and string
      // Without a value the argument is still stored, but with no text, so ArgumentText answers
      // status 1 for it.
      text = negated ? nullptr : value;
      break;
  }
  const int stored = StoreArgument(a.name, a.type, integer, real, text);
  if (stored == -99) return -99;
  // A full store becomes a plain error here; the message set by StoreArgument is still pending for
  // the caller to count.
  if (stored < 0) return -1;
  // A dropped value changes neither lastStored nor the message level, so ARGINFO from the command
  // line outlasts one in the argument file.
  if (stored > 0) {
    gArgumentParserState.lastStored[position] = stored;
    if (position == kArgInfoPosition) gArgumentParserState.ARGINFO = integer;
  }
  return 0;
}

int SetArgumentByName(const char* name, const char* value) {
  if (!name) return 0;
  const LookupList& names = lookupList();
  const int k = FindInList(names.list, names.count, name);
  if (k == -1) {
    setPending("Ambiguous match: /%s has been ignored.\n", name);
    return -1;
  }
  // The index tells whether the NO form was matched, and position leads back to the table row, so
  // /NOHEADER becomes row 1 with negated set.
  if (k >= 0) return SetKnownArg(names.position[k], k >= kKnownArgumentCount ? 1 : 0, value);
  // Names outside the table are not errors; they are kept as strings under the name as typed.
  return StoreArgument(name, kArgString, 0, 0.0, value);
}

// As no text is stored, ArgumentText reports status 1 for such an argument; the number is read
// through FindStoredArgument.
int SetIntegerArgument(const char* name, int value) {
  return StoreArgument(name, kArgInteger, value, 0.0, nullptr);
}

// Each turn of the loop consumes one item: -L or -LINE, a slash argument, or a plain word. An item
// counts as an error when it leaves a pending message, whatever its return code; only -99 stops
// the parse through the result.
int ParseArguments(const char* text) {
  if (!text || StrIsBlank(text)) return -1;
  int errors = 0;
  const char* p = text;
  for (;;) {
    clearPending();
    while (isWhite(*p)) ++p;
    if (*p == '\0') return errors;
    int result = 0;
    if (p[0] == '-' && upper(p[1]) == 'L') {
      // The fifth character is looked at only after the prefix test has shown that the text is
      // long enough.
      const bool line = PrefixEqual(p, "-LINE", 5) && endOrWhite(p[5]);
      if (line || endOrWhite(p[2])) {
        result = SetKnownArg(kInterfacePosition, 0, "LINE");
      } else {
        const int shown = PrefixEqual(p, "-LINE", 5) ? 5 : 2;
        setPending("%.*s must stand by itself.\n", shown, p);
      }
      while (!endOrWhite(*p)) ++p;
    } else if (*p == '/') {
      ++p;
      // A slash also ends a name, so /A/B is read as two arguments.
      const char* nameStart = p;
      while (!endOrWhite(*p) && *p != '=' && *p != '/') ++p;
      if (p == nameStart) {
        setPending("Missing command line argument after / \n");
      } else {
        char* name = StrNDup(nameStart, static_cast<int>(p - nameStart));
        if (!name) return -99;
        while (isWhite(*p)) ++p;
        char* value = nullptr;
        bool hasValue = false;
        // Blanks on either side of the equals sign are skipped, so "/NAME = X" reads like
        // "/NAME=X".
        if (*p == '=') {
          ++p;
          while (isWhite(*p)) ++p;
          const char* valueStart = p;
          // An unquoted value ends at a blank or a slash, so a path with slashes needs quotes. An
          // empty pair of quotes is a value, not a missing one, and an unclosed quote runs to the
          // end of the text.
          if (*p == '"' || *p == '\'') {
            const char quote = *p++;
            valueStart = p;
            while (*p != '\0' && *p != quote) ++p;
            value = StrNDup(valueStart, static_cast<int>(p - valueStart));
            if (*p == quote) ++p;
          } else {
            while (!endOrWhite(*p) && *p != '/') ++p;
            // Reached when the text ends or another slash follows, as in "/NAME= /STATUS=OLD". The
            // parse stops here, so the rest of the text is not interpreted; the message is printed
            // now because the code at the loop's end is bypassed.
            if (p == valueStart) {
              setPending("Missing value after /%s= \n", name);
              std::free(name);
              printPending();
              return errors + 1;
            }
            value = StrNDup(valueStart, static_cast<int>(p - valueStart));
          }
          hasValue = true;
          if (!value) {
            std::free(name);
            return -99;
          }
        }
        result = SetArgumentByName(name, hasValue ? value : nullptr);
        std::free(name);
        std::free(value);
      }
    } else {
      // A word in quotes (the process entry quotes one holding a "/" or a
      // blank) runs to the same quote, as a quoted value does, and is kept
      // without its quotes.
      const char* wordStart = p;
      const char* wordEnd = nullptr;
      if (*p == '"' || *p == '\'') {
        const char quote = *p++;
        wordStart = p;
        while (*p != '\0' && *p != quote) ++p;
        wordEnd = p;
        if (*p == quote) ++p;
      } else {
        while (!endOrWhite(*p) && *p != '/') ++p;
        wordEnd = p;
      }
      // The count lives in the parser state and runs on over several calls until
      // reset_argument_state. Words after the third are counted and dropped without a message.
      ++gArgumentParserState.positionalCount;
      if (gArgumentParserState.positionalCount <= 3) {
        char argName[16];
        std::snprintf(argName, sizeof argName, "ARG%d", gArgumentParserState.positionalCount);
        char* word = StrNDup(wordStart, static_cast<int>(wordEnd - wordStart));
        if (!word) return -99;
        result = StoreArgument(argName, kArgString, 0, 0.0, word);
        std::free(word);
      }
    }
    if (result == -99) return -99;
    if (hasPending()) {
      ++errors;
      printPending();
    }
  }
}

// Joining with blanks lets one argument span several entries: "/NAME", "=" and "X" become " /NAME
// = X " and store X. A null entry adds only a blank.
int ParseVector(int count, char** vector) {
  char* joined = StrDup(" ");
  if (!joined) {
    std::fputs("OUT OF MEMORY\n", stdout);
    return -99;
  }
  for (int k = 0; k < count; ++k) {
    StrAppend(&joined, vector && vector[k] ? vector[k] : "");
    StrAppend(&joined, " ");
    if (!joined) {
      std::fputs("OUT OF MEMORY\n", stdout);
      return -99;
    }
  }
  int errors = ParseArguments(joined);
  std::free(joined);
  if (errors == -99) return -99;
  // The -1 for a blank text means that no arguments were given, which is no error here.
  if (errors < 0) errors = 0;
  if (errors == 1) setPending("1 error in parsing of command line arguments.\n");
  else if (errors > 1) setPending("%d errors in parsing of command line arguments.\n", errors);
  printPending();
  return errors;
}

int ReadArgumentFile(const char* programName) {
  int status = 0;
  char* fileName = ArgumentText("ARGFILE", status);
  if (status == -99) return -99;
  // Covers an ARGFILE that was not given, was ambiguous or was negated, as each leaves no text.
  if (!fileName) return -1;
  std::FILE* file = std::fopen(fileName, "r");
  if (!file) {
    if (gArgumentParserState.ARGINFO >= 2) {
      std::printf("%s %s%s", "Arg. file : ", fileName, " not found\n");
      std::fflush(stdout);
    }
    std::free(fileName);
    return -1;
  }
  if (gArgumentParserState.ARGINFO >= 2) {
    std::printf("%s %s %s", "Reading arg. file: ", fileName, "\n");
    std::fflush(stdout);
  }
  std::free(fileName);

  // From here a stored name keeps its value, so the command line wins over the file and an earlier
  // line over a later one. Each return below must switch replace on again.
  gArgumentStore.replace = false;
  int total = 0;
  // Lines ahead of the first section heading are ignored.
  bool reading = false;
  char line[256];
  // Two characters longer than line, leaving room for the added slash.
  char command[258];
  while (std::fgets(line, sizeof line, file)) {
    size_t n = std::strlen(line);
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = '\0';
    const char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\0') continue;
    if (*p == '[') {
      const char* close = std::strchr(p + 1, ']');
      // Without a closing bracket the rest of the line is taken as the section name.
      const int len = close ? static_cast<int>(close - (p + 1)) : static_cast<int>(std::strlen(p + 1));
      char section[256];
      std::snprintf(section, sizeof section, "%.*s", len, p + 1);
      reading = TextEqualNoCase(section, programName) || TextEqualNoCase(section, "ORVEX");
      continue;
    }
    if (!reading) continue;
    // The slash is optional in the file: STATUS=OLD is parsed as /STATUS=OLD.
    std::snprintf(command, sizeof command, "%s%s", *p == '/' ? "" : "/", p);
    const int errors = ParseArguments(command);
    if (errors == -99) {
      std::fclose(file);
      gArgumentStore.replace = true;
      return -99;
    }
    if (errors > 0) {
      total += errors;
      if (gArgumentParserState.ARGINFO >= 1) {
        // ParseArguments has already printed the cause, so this adds the line it came from.
        setPending("Cannot interpret: %s\n", p);
        printPending();
      }
    }
  }
  std::fclose(file);
  gArgumentStore.replace = true;
  return total;
}

int ParseAll(const char* programName, int count, char** vector) {
  int total = 0;
  if (count >= 1 && vector) {
    // Goes straight to row 0, so a program path with slashes is not split by the parser. Only
    // exhausted memory stops the run of steps.
    if (SetKnownArg(0, 0, vector[0]) == -99) return -99;
  }
  if (count > 1 && vector) {
    const int errors = ParseVector(count - 1, vector + 1);
    if (errors == -99) return -99;
    total += errors;
  }
  if (programName) {
    const int errors = ReadArgumentFile(programName);
    if (errors == -99) return -99;
    // A missing file gives -1, which must not lower the total.
    if (errors > 0) total += errors;
  }
  return total;
}

// An ambiguous abbreviation counts as not given.
int ArgumentGiven(const char* name) { return findStored(name) >= 0 ? 1 : 0; }

// The pointer leads into the store itself. Its texts are freed when the argument is replaced or
// the state is reset, so callers should not keep them across either.
const StoredArgument* FindStoredArgument(const char* name) {
  const int k = findStored(name);
  return k >= 0 ? &gArgumentStore.entries[k] : nullptr;
}

char* ArgumentText(const char* name, int& status) {
  const int k = findStored(name);
  if (k == -1) {
    status = 2;
    return nullptr;
  }
  if (k < 0 || !gArgumentStore.entries[k].text) {
    status = 1;
    return nullptr;
  }
  char* copy = StrDup(gArgumentStore.entries[k].text);
  status = copy ? 0 : -99;
  return copy;
}

int BATCHQ() {
  ArgumentParserState& st = gArgumentParserState;
  // The first answer is kept, so arguments stored later do not change it until
  // reset_argument_state clears the flag.
  if (st.batchDecided) return st.batch;
  auto argumentIs = [](const char* name, std::string_view expected) {
    Text<10> value;
    int status = 0;
    ARGGET(name, value, status);
    UPCASE(value);
    return text_eq(value, expected);
  };
  Text<10> named;
  NamedValueStore("GET", "BATCH", named);
  UPCASE(named);
  // Any one condition is enough. The INTERFACE test also covers a plain -L or -LINE, which the
  // parser stores as INTERFACE = LINE.
  const bool batch = argumentIs("RUN-MODE", "BATCH") || argumentIs("BATCH", "ON") ||
                     argumentIs("INTERFACE", "LINE") || argumentIs("INTER", "LINE") ||
                     text_eq(named, "ON");
  st.batch = batch ? -1 : 0;
  st.batchDecided = true;
  return st.batch;
}

// Frees the texts before the count is cleared, since the count tells which entries own any. Old
// numbers may stay in the entries, as StoreArgument resets an entry before using it anew.
void reset_argument_state() {
  for (int k = 0; k < gArgumentStore.count; ++k) {
    StrFree(&gArgumentStore.entries[k].name);
    StrFree(&gArgumentStore.entries[k].text);
  }
  gArgumentStore.count = 0;
  gArgumentStore.replace = true;
  gArgumentParserState = ArgumentParserState{};
}
