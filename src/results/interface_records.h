// Sequential interface records: an 8-character name, real values in groups
// of four, and text lines for "TEXT", "DATE" and names beginning "TD".
//
// Formatted files: every value line is "(A8,1P,4E16.8)" on writing and
// "(A8,4E16.8)" on reading: the name (first line) or 8 blanks (continuation
// lines) and four values. "TEXT"/"DATE" lines follow as "(A72)"; "TD" lines
// as "(A8,A64)" with 8 blanks. Unformatted files: one record of the name and
// four reals per group, one record per text line; "BEWALO1" and "BNWALO"
// carry values 5..N in one record after the header.
//
// Text arrays are passed as the first element, the length of one element
// and the number of elements.
#pragma once

#include <string_view>

#include "platform/text.h"

// The reader's look-ahead: the header of the next record, read by the call
// before. At the start of a file (and after its end or a failed read) a
// blank name with four values of 1.0.
struct InterfaceRecordLookAhead {
  Text<8> name;
  float values[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
extern InterfaceRecordLookAhead gInterfaceRecordLookAhead;

// Writes one record on unit (formatted when formatted is odd). values holds
// count values and room for padding to the next multiple of 4, which is set
// to 0.0; with count 0 the first line still carries values 1-4 as they are.
// text: textCount lines of textLength characters (lines a record asks for
// beyond textCount are written blank). linesWritten is raised by one for
// every record or line written or tried (not for the one tail record of an
// unformatted BEWALO1/BNWALO). iostat: status of the last write; the routine
// stops at the first failing write.
void WRTREC(int unit, int formatted, std::string_view name, float* values, int count, const char* text,
            int textLength, int textCount, int& linesWritten, int& iostat);

// Delivers the pending record and reads ahead the next header. The first call
// on a file delivers the blank-named priming record. values: room for
// maxValues (nothing is stored beyond it); numberOfValues delivered. text:
// room for maxTextLines lines of textLength characters; further lines of the
// record are read and dropped. endOfFile: the file ended (iostat 0).
// complete: false when the record had more values than maxValues. On a
// failed read name is blank, complete true and iostat the status.
void REDREC(int unit, int formatted, CharRef name, float* values, int maxValues, int& numberOfValues,
            char* text, int textLength, int maxTextLines, bool& endOfFile, bool& complete,
            int& linesRead, int& iostat);

// Writes the DATE record: values 1.0, 0.0, 4.0, 72.0 and the four lines of
// DATLIN.
void DATREC(int unit, int formatted, std::string_view program, std::string_view version,
            std::string_view releaseDate, int& linesWritten, int& iostat);

// Blanks lineCount lines of lineLength characters; when there are at least 4
// of at least 72 characters, fills the first four with the date and time,
// program and version, computer and installation, user and account, in upper
// case.
void DATLIN(std::string_view program, std::string_view version, std::string_view releaseDate,
            int lineCount, char* lines, int lineLength);
