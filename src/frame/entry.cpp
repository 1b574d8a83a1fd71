/*
 * Starts the frame and provides heap-based text helpers. FrameStart copies the two argument texts
 * into a vector that outlives the call, passes it to ParseAll, and then records the window and
 * instance handles as integer arguments. The helpers build on one another: StrConcat and
 * StrUpperDup use StrDup, StrAppend uses StrConcat, and TrimCopy uses StrNDup. Those that return a
 * new text give nullptr when memory runs out.
 */
#include "frame/entry.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "frame/args.h"
#include "frame/textwin.h"

namespace {
constexpr WindowHandle kMainWindow = 1;  // fixed handle: there is no window system
}

int FrameStart(InstanceHandle instance, const char* programName, const char* argumentString,
               int batchRequest) {
  // The parser keeps the vector for the whole run.
  static char* vector[2];
  vector[0] = StrDup(programName);
  vector[1] = StrDup(argumentString);
  ParseAll(programName, 2, vector);  // argument errors never stop the run
  const WindowHandle window = CreateMainWindow(instance, programName, batchRequest);
  if (window == 0) return 0;
  // Integer arguments are plain ints, so just the low 32 bits of a handle are kept.
  SetIntegerArgument("HWND", static_cast<int>(window & 0xffffffff));
  SetIntegerArgument("HINST", static_cast<int>(instance & 0xffffffff));
  SetTextWinInstance(instance);
  return 0;
}

WindowHandle CreateMainWindow(InstanceHandle, const char*, int) { return kMainWindow; }

long MainWindowProc(WindowHandle, unsigned, std::intptr_t, std::intptr_t) { return 0; }

char* StrDup(const char* text) {
  if (!text) return nullptr;
  const size_t n = std::strlen(text);
  char* r = static_cast<char*>(std::malloc(n + 1));
  if (r) std::memcpy(r, text, n + 1);
  return r;
}

// A null text counts as absent: the result is then a copy of the other one, and nullptr only if
// both are null or memory runs out.
char* StrConcat(const char* a, const char* b) {
  if (!a && !b) return nullptr;
  if (!a) return StrDup(b);
  if (!b) return StrDup(a);
  const size_t na = std::strlen(a), nb = std::strlen(b);
  char* r = static_cast<char*>(std::malloc(na + nb + 1));
  if (!r) return nullptr;
  std::memcpy(r, a, na);
  std::memcpy(r + na, b, nb + 1);
  return r;
}

void StrAppend(char** place, const char* b) {
  if (!place || !b) return;
  // Joined before the old text is freed, because *place is one of the sources. A null *place is a
  // valid start and yields a copy of b.
  char* joined = StrConcat(*place, b);
  std::free(*place);
  *place = joined;
}

void StrFree(char** place) {
  if (!place) return;
  std::free(*place);
  *place = nullptr;
}

int StrIsEmpty(const char* text) { return (!text || !*text) ? 1 : 0; }

int StrLength(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

// An empty text counts as blank, but a null one does not, whereas StrIsEmpty accepts both.
int StrIsBlank(const char* text) {
  if (!text) return 0;
  for (const char* p = text; *p; ++p) {
    if (!std::isspace(static_cast<unsigned char>(*p))) return 0;
  }
  return 1;
}

char* StrUpperDup(const char* text) {
  char* r = StrDup(text);
  if (r) {
    for (char* p = r; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  }
  return r;
}

// Reads at most n characters, so text needs no terminating zero if it is at least n long.
char* StrNDup(const char* text, int n) {
  if (!text || n < 0) return nullptr;
  size_t k = 0;
  while (k < static_cast<size_t>(n) && text[k]) ++k;
  char* r = static_cast<char*>(std::malloc(k + 1));
  if (!r) return nullptr;
  std::memcpy(r, text, k);
  r[k] = '\0';
  return r;
}

// "AB  " with length 4 gives "AB", an all-blank field gives a single blank, and a length of 0 or
// less gives an empty text.
char* TrimCopy(const char* field, int length) {
  if (!field) return nullptr;
  int k = length;
  while (k > 1 && field[k - 1] == ' ') --k;
  return StrNDup(field, length <= 0 ? 0 : k);
}

// The field gets no terminating zero. "ABCDEF" into length 4 stores "ABCD" and returns 1; a null
// text leaves the field blank and returns 0.
int CopyToField(const char* text, int length, char* field) {
  if (!field || length <= 0) return 0;
  std::memset(field, ' ', static_cast<size_t>(length));
  if (!text) return 0;
  const size_t n = std::strlen(text);
  std::memcpy(field, text, n < static_cast<size_t>(length) ? n : static_cast<size_t>(length));
  return n > static_cast<size_t>(length) ? 1 : 0;
}

char** AllocPointerArray(int n) {
  if (n < 1) return nullptr;
  return static_cast<char**>(std::calloc(static_cast<size_t>(n), sizeof(char*)));
}
