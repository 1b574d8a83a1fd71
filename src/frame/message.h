// Message module: the reporting facility of the library layers.
//
// A caller builds a message of up to 24 lines of 80 characters in one buffer,
// fills the "$$$$" placeholder fields of its lines with integers, reals or
// texts, and issues it with a severity: every line goes behind a column of
// stars (the level) to the message unit, and the buffer is emptied. MSGSYS
// ends the run on a system error (star frame, model-file save, walk-back
// text, exit code 1). Misuse of the module is reported by MSGILL, which ends
// the run unless "NO ABORT" was armed for that one report.
#pragma once

#include <string_view>

#include "platform/text.h"

// The message buffer and the module's settings.
struct MessageBuffer {
  static constexpr int kLines = 24;
  static constexpr int kWidth = 80;
  static constexpr int kSize = kLines * kWidth;
  static constexpr int kMaxLevel = 10;

  int messageUnit = 0;         // unit of issued lines (set by MESSAG)
  int lineCapacity = 0;        // 24 after MESSAG
  int lineWidth = 0;           // 80 after MESSAG
  int bufferedLines = 0;       // lines of the current message, 0..24
  int fieldPosition = 1;       // linear position 1..1920 where the next field search starts
  int bufferSize = 0;          // 1920 after MESSAG
  int NSTARS = 0;              // width of the star column
  int MSTARU = 0;              // highest level, 0..10
  int defaultLevel = 0;        // level of severities -1 and 99
  int levelOff[kMaxLevel + 1] = {};  // a level issues only while its counter is 0
  int IWAR = 0;                // warning threshold (2 after MESSAG)
  int IERR = 0;                // error threshold (4 after MESSAG)
  bool initialised = false;    // set by MESSAG
  bool noAbort = false;        // "NO ABORT" armed for the next illegal-use report
  Text<kSize> text;            // the lines, one after the other; line 1 first
};
extern MessageBuffer gMessageBuffer;

// The sink's state.
struct MessageHistory {
  int historyLines = 0;                          // lines kept while a message window is open
  Text<MessageBuffer::kWidth> history[MessageBuffer::kLines];
  bool unitChecked = false;                      // whether the message unit was asked for
  bool unitOpen = false;                         // its answer, kept for the rest of the run
};
extern MessageHistory gMessageHistory;

// 0 when no model-file save is under way, -1 once the wind-up has begun.
struct WindupGuard {
  int flag = 0;
};
extern WindupGuard gWindupGuard;

// Puts the module's blocks back to their start-of-process values.
void reset_message_state();

// The wind-up that the system-error road and an aborting illegal-use report
// call before the process ends: the model file's save (WINDUP), which stands
// above the frame. The program registers it at start-up, before anything can
// fail; with none registered the roads go on without it. A registration
// lasts for the process (the module's resets keep it).
void SetWindupRoutine(void (*routine)());

void CLRWFL();  // guard := 0
void SETWFL();  // guard := -1
int GETWFL();   // the guard

// Initialises the module; NSTARS and MSTARU may be corrected.
void MESSAG(int unit, int& NSTARS, int& MSTARU);
// Appends the text as a new line (continuation lines when longer than 80).
void MSGPUT(std::string_view text);
// Appends the text to the current line, wrapping at a blank.
void MSGTXT(int separation, std::string_view text);
// Appends the integer's digits to the current line.
void MSGINT(int separation, int value);
// Appends the real's text form to the current line.
void MSGTFL(int separation, float value, std::string_view option, int digits);
// Writes the integer, real or text into the next field.
void MSGIFL(int value);
void MSGRFL(float value);
void MSGSTA(std::string_view text);
// Appends the text of an I/O status as a new line.
void MSGOPR(int code);
// Takes the first line out of the buffer (length -1 when it is empty).
void MSGPOP(CharRef text, int& length);
// Issues the buffered message with severity ISEV and empties the buffer.
void MSGUSE(int ISEV);
// System error: star frame, model-file save, walk-back text, exit code 1.
[[noreturn]] void MSGSYS(std::string_view routine);
// Illegal-use report; routine "NO ABORT" arms the next report not to abort.
void MSGILL(std::string_view routine, std::string_view text, int value);
// "OFF", "ON" or "RESET" the levels 0..level.
void MSGLVL(std::string_view option, int level);
// Sets the error and warning thresholds (IWAR < IERR).
void MSGSEV(int IERR, int IWAR);
// flag 0: marks the module initialised; otherwise checks that it is.
void MSGICK(int flag);
// Finds the next field: its line, first column, width, decimals and type
// ('I', 'F', 'E', 'G'; blank when none was found).
void FINDLC(int& line, int& column, int& width, int& decimals, char& type);
// Output sink: end code -1 writes a line; other codes end a message.
void MSGSNK(int endCode, int dialogCode, std::string_view text);
// Writes a line on the message unit.
void MSGLOG(std::string_view text);
// Prints the walk-back text on the run's print unit.
void WALKBK();
