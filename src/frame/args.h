// Command-line arguments of the run: the parser of the argument string, the
// argument file with its sections, the argument store that the rest of the
// program asks by name, and the batch-mode test.
//
// Arguments are written /NAME or /NAME=VALUE; known names may be abbreviated
// (each hyphen-separated word on its own) and the negatable ones prefixed by
// NO; words without a slash are kept as ARG1 to ARG3. Errors are written on
// standard output behind "Cmd.Line: " and never stop the run.
#pragma once

#include <string_view>

// Types of arguments.
enum ArgumentType { kArgSwitch = 1, kArgKeyword = 2, kArgFileName = 3, kArgString = 4, kArgInteger = 5,
                    kArgReal = 6 };

constexpr int kMaxStoredArguments = 100;
constexpr int kKnownArgumentCount = 34;

// One stored argument; text is a heap text or nullptr.
struct StoredArgument {
  char* name = nullptr;
  int type = 0;
  int integer = 0;
  double real = 0.0;
  char* text = nullptr;
};

// Every argument given, in the order of first storage. While replace is off
// (only during the argument file) a second value for a stored name is
// dropped.
struct ArgumentStore {
  int count = 0;
  StoredArgument entries[kMaxStoredArguments];
  bool replace = true;
};
extern ArgumentStore gArgumentStore;

// Parser state: message level (0 silent, 1 errors, 2 also every stored
// argument and the argument-file notices), the pending error message, the
// count of words without a slash, the store position of each known
// argument's last value (0: none) and the remembered batch-mode answer.
struct ArgumentParserState {
  int ARGINFO = 1;
  char pending[640] = {};
  int positionalCount = 0;
  int lastStored[kKnownArgumentCount] = {};
  bool batchDecided = false;
  int batch = 0;
};
extern ArgumentParserState gArgumentParserState;

// Stores EXECUTABLE (vector entry 0), interprets entries 1 onwards and, when
// a program name is given, reads the argument file. Error count; -99 when
// memory is exhausted.
int ParseAll(const char* programName, int count, char** vector);
// Joins the entries (blanks around and between) and interprets them; reports
// the number of errors. Error count, -99 when memory is exhausted.
int ParseVector(int count, char** vector);
// Interprets one argument text. Error count; -1 for a missing or blank text.
int ParseArguments(const char* text);
// Reads the sections of the argument file named by ARGFILE that belong to
// programName or to the suite. Error count; -1 when there is no file.
int ReadArgumentFile(const char* programName);
// Stores an argument by its name as typed. 0 or a position on success, -1
// on error, -2 when the store is full, -99 when memory is exhausted.
int SetArgumentByName(const char* name, const char* value);
// Stores the known argument at table position (from 0). 0 or -1.
int SetKnownArg(int position, int negated, const char* value);
// Store position (from 1); 0 when the name exists and replacing is off; -2
// when the store is full.
int StoreArgument(const char* name, int type, int integer, double real, const char* text);
// Stores an integer argument without value text; returns its store position.
int SetIntegerArgument(const char* name, int value);
// 1 when a stored name matches exactly or as the only abbreviation, else 0.
int ArgumentGiven(const char* name);
// Copy of the stored value text (caller frees it) or nullptr; status 0 with
// a text, 1 not given or no text, 2 ambiguous name, -99 out of memory.
char* ArgumentText(const char* name, int& status);
// The stored argument found by name (exactly or as the only abbreviation), or nullptr.
const StoredArgument* FindStoredArgument(const char* name);

// -1 when typed equals candidate ignoring case, the candidate's length when
// typed abbreviates it, else 0.
int MatchKeyword(const char* candidate, const char* typed);
// Position of typed in list; -1 when ambiguous; -2 when not found.
int FindInList(const char* const* list, int count, const char* typed);
// 1 when the first n characters are equal ignoring case, else 0.
int PrefixEqual(const char* text, const char* prefix, int n);
// 1 when both texts are given and equal ignoring case, else 0.
int TextEqualNoCase(const char* a, const char* b);
// Decimal number (a D exponent allowed); 1 on success, else 0.
int ParseReal(const char* text, double& value);
// A whole number in the 32-bit range; 1 on success, else 0.
int ParseInteger(const char* text, int& value);

// -1 in batch mode, 0 otherwise; decided at the first call.
int BATCHQ();

// Back to the process-start state: no arguments stored, message level 1.
void reset_argument_state();
