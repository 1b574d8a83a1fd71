// Text windows of the frame. A batch run never opens them: there is no
// message window, and the desktop is the system's default size.
#pragma once

#include <cstdint>
#include <string_view>

struct DesktopRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The desktop's rectangle; 1024 by 768 when the system gives none.
void GetDesktopRect(DesktopRect& rect);
// Keeps the program's instance handle for creating text windows.
void SetTextWinInstance(std::intptr_t instance);
// 1 when the message window exists, else 0.
void MSWOPN(int& flag);
// Writes the text without trailing white space, and a line end, into the
// message window; nothing when there is none.
void MSWPUT(std::string_view text, int length);

// Forgets the text-window instance.
void reset_text_windows();
