// Text windows: without a window system none is ever opened, so the message
// window queries answer "none" and the desktop has its default size.
#include "frame/textwin.h"

namespace {

struct TextWindowState {
  std::intptr_t instance = 0;
  bool messageWindowOpen = false;  // never set: no window system
};
constinit TextWindowState gTextWindows;

}  // namespace

void GetDesktopRect(DesktopRect& rect) {
  rect = DesktopRect{0, 0, 1024, 768};
}

void SetTextWinInstance(std::intptr_t instance) { gTextWindows.instance = instance; }

void MSWOPN(int& flag) { flag = gTextWindows.messageWindowOpen ? 1 : 0; }

void MSWPUT(std::string_view, int) {
  // No message window exists to receive the text.
}

void reset_text_windows() { gTextWindows = TextWindowState{}; }
