// Frame start-up, the main window stand-in and the frame's text helpers.
#pragma once

#include <cstdint>

using WindowHandle = std::intptr_t;
using InstanceHandle = std::intptr_t;

// Hands the arguments to the parser, makes the main window and stores the
// handles as the integer arguments HWND and HINST. Always 0.
int FrameStart(InstanceHandle instance, const char* programName, const char* argumentString,
               int batchRequest);
// No window system: returns a fixed non-zero handle.
WindowHandle CreateMainWindow(InstanceHandle instance, const char* programName, int batch);
// Window procedure of the main window (never called without a window system).
long MainWindowProc(WindowHandle window, unsigned message, std::intptr_t wParam, std::intptr_t lParam);

// Text helpers on zero-terminated texts; results are new heap texts owned by
// the caller (released with StrFree or std::free), or nullptr.
char* StrDup(const char* text);
char* StrConcat(const char* a, const char* b);
void StrAppend(char** place, const char* b);
void StrFree(char** place);
int StrIsEmpty(const char* text);
int StrLength(const char* text);
int StrIsBlank(const char* text);
char* StrUpperDup(const char* text);
char* StrNDup(const char* text, int n);
// The field of the given length without its trailing blanks (at least its first character).
char* TrimCopy(const char* field, int length);
// Blank-fills field and copies text into it; 1 when text had to be cut.
int CopyToField(const char* text, int length, char* field);
// Array of n empty entries; nullptr for n below 1.
char** AllocPointerArray(int n);
