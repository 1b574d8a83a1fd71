/*
 * Turns a numeric I/O status into a line of text. The code is written as a six-character key, the
 * table's codes are brought into the same form, and the first entry with an equal key supplies the
 * text. A code without an entry gets a general line that carries the key instead. The table is
 * constant, so calls share no state.
 */
#include "frame/io_status.h"

#include <cstdio>
#include <string>

namespace {

struct StatusText {
  int code;
  const char* text;
};

constexpr StatusText kTable[] = {
    {21, "DUPLICATE FILE SPECIFICATIONS"},
    {22, "INPUT RECORD TOO LONG"},
    {23, "BACKSPACE ERROR"},
    {24, "END-OF-FILE DURING READ"},
    {25, "RECORD NUMBER OUTSIDE RANGE"},
    {26, "OPEN OR DEFINE FILE REQUIRED"},
    {27, "TOO MANY RECORDS IN I/O STATEMEMT"},
    {28, "CLOSE ERROR"},
    {29, "FILE NOT FOUND"},
    {30, "OPEN FAILURE"},
    {31, "MIXED FILE ACCESS MODE"},
    {32, "INVALID LOGICAL UNIT NUMBER"},
    {33, "ENDFILE ERROR"},
    {34, "UNIT ALREADY OPEN"},
    {35, "SEGMENTED RECORD FORMAT ERROR"},
    {36, "ATTEMPT TO ACCESS NON-EXISTENT RECORD"},
    {37, "INCONSISTENT RECORD LENGTH"},
    {38, "ERROR DURING WRITE"},
    {39, "ERROR DURING READ"},
    {40, "RECURSIVE I/O OPERATION"},
    {41, "INSUFFICIENT VIRTUAL MEMORY"},
    {42, "NO SUCH DEVICE"},
    {43, "FILE NAME SPECIFICATION ERROR"},
    {44, "INCONSISTENT RECORD TYPE"},
    {45, "KEYWORD VALUE ERROR IN OPEN STATEMENT"},
    {46, "INCONSISTENT OPEN/CLOSE PARAMETERS"},
    {47, "WRITE TO READONLY FILE"},
    {48, "INVALID ARGUMENT TO I/O RUN-TIME LIBRARY"},
    {49, "INVALID KEY SPECIFICATION"},
    {50, "INCONSISTENT KEY CHANGE OR DUPLICATE KEY"},
    {51, "INCONSISTENT FILE ORGANIZATION"},
    {52, "SPECIFIED RECORD LOCKED"},
    {53, "NO CURRENT RECORD"},
    {54, "REWRITE ERROR"},
    {55, "DELETE ERROR"},
    {56, "UNLOCK ERROR"},
    {57, "FIND ERROR"},
    {59, "LIST-DIRECTED I/O SYNTAX ERROR"},
    {60, "INFINITE FORMAT LOOP"},
    {61, "FORMAT/VARIABLE-TYPE MISMATCH"},
    {62, "SYNTAX ERROR IN FORMAT"},
    {63, "OUTPUT CONVERSION ERROR"},
    {64, "INPUT CONVERSION ERROR"},
    {66, "OUTPUT STATEMENT OVERFLOWS RECORD"},
    {67, "INPUT STATEMENT REQUIRES TOO MUCH DATA"},
    {68, "VARIABLE FORMAT EXPRESSION VALUE ERROR"},
    {600, "ACCESS NOT ALLOWED"},
    {601, "FILE ALREADY EXISTS"},
    {602, "FILE NOT FOUND"},
    {603, "TOO MANY OPEN FILES"},
    {605, "ILLEGAL STRUCTURE FOR UNFORMATTED FILE"},
    {607, "FILE READ-ONLY OR LOCKED AGAINST WRITING"},
    {608, "NO SPACE LEFT ON DEVICE"},
    {612, "FILE NOT OPEN FOR READING OR FILE LOCKED"},
    {613, "END OF FILE ENCOUNTERED"},
    {616, "INVALID NUMBER IN INPUT"},
};

// The code right-justified in 6 characters ("******" when it does not fit).
std::string code6(int code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%6d", code);
  std::string s(buf);
  // Codes of seven or more characters, such as 1000000 or -123456, become stars, so the key keeps
  // its width of six and fits columns 31-36.
  if (s.size() > 6) s = "******";
  return s;
}

}  // namespace

void IOSTXT(int code, CharRef text) {
  text.blank();
  const std::string key = code6(code);
  // Stars match no entry, since the table's codes have at most three digits. The search is linear,
  // so gaps in the numbering (58, 65, 604) need no entries.
  for (const StatusText& e : kTable) {
    if (code6(e.code) == key) {
      text = padded(key + ":" + e.text, 72);
      return;
    }
  }
  text = "OPERATING SYSTEM MESSAGE NO.:";
  // The fixed text ends in column 29, which leaves column 30 blank before the key. A target
  // shorter than 36 characters gets no code, because these columns would reach past its end.
  if (text.len() >= 36) text.sub(31, 36) = key;
}
