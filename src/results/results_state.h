// State of the results-file layer and the helpers its routines share:
// file slots, data-group descriptors, the layer's status codes and the form
// of its message lines. Internal to src/results.
#pragma once

#include <string_view>

#include "platform/text.h"

namespace results {

constexpr int kSlots = 10;           // file slots
constexpr int kMaxGroups = 200;      // defined data groups, all files together
constexpr int kDescriptorWords = 18; // words of one data-group descriptor

// Descriptor words (1-based word numbers of a group's descriptor).
enum DescriptorWord : int {
  IATAB = 1,   // CD-array holding the pointer table in memory; 0 when on the file
  IPTAB = 2,   // position of the table's entry 0
  NWTAB = 3,   // largest first reference stored (records, without references)
  NWALL = 4,   // allocated first size; -1 temporary table
  IDSEQ = 5,   // running position
  IFTAB = 6,   // unit or MD-file of the group
  NRTAB = 7,   // data-group code, precision included
  IPSEQ = 8,   // last entry written (temporary tables; type-5 link)
  LEVEL = 9,   // reading level
  HEADER = 10, // position of the pointer-table header record
  KEYENTRY = 11, // position of the group's entry in a file key table
  SUPREF = 12, // superelement reference of the result set
  MAX2 = 13,   // largest second reference stored
  MAX3 = 14,   // largest third reference stored
  N2 = 15,     // allocated second size
  N3 = 16,     // allocated third size
  LAST2 = 17,  // last second reference written or read
  LAST3 = 18,  // last third reference written or read
};

// Status codes of the layer (positive: status, the negative: error).
enum Status : int {
  kEndOfFile = 7301,
  kEndOfSuperelement = 7302,
  kEndOfGroup = 7303,
  kLongerThanBuffer = 7304,
  kOutsideTable = 7305,
  kNoRecord = 7306,
  kAlreadyEstablished = 7307,
  kImpossibleFileType = 7308,
  kNoPointerTable = 7309,
  kTableExists = 7310,
  kScratchArray = 7311,
  kCreateTable = 7312,
  kAllocateTable = 7313,
  kWriteTable = 7314,
  kWriteAddressable = 7315,
  kWriteFormatted = 7316,
  kWriteUnformatted = 7317,
  kAllocateRecord = 7318,
  kWritingNotAllowed = 7319,
  kTemporaryTable = 7321,
  kReleaseTable = 7322,
  kReadTable = 7324,
  kReadAddressable = 7325,
  kReadFormatted = 7326,
  kReadUnformatted = 7327,
  kUnknownGroup = 7331,
  kOutsideRecord = 7332,
  kReduceIgnored = 7333,
  kTooManyTables = 7334,
  kReferenceTooLarge = 7335,
  kReferenceNotPositive = 7336,
  kTableCorrupted = 7337,
  kUnsupportedType = 7339,
  kNoResultBase = 7341,
  kSetReplaced = 7342,
  kKeyTableUpdate = 7344,
  kReferenceNotFound = 7345,
  kResultNotFound = 7346,
  kCloseError = 7349,
  kMoreRecords = 7351,
  kLastRecord = 7352,
  kType5NotExtended = 7353,
  kPrecisionChanged = 7354,
  kRecordDestroyed = 7356,
  kNoFreeSlot = 7399,
};

// How far a text record on a sequential file has gone: the next line and
// the line count, the name lines among them and the characters per line.
struct TextProgress {
  int nextLine = 0;   // next line to read or write (1-based)
  int lines = 0;      // name lines + text lines of the record
  int nameLines = 0;  // the first nameLines lines are name lines
  int nameChars = 72; // characters of a name line
  int textChars = 72; // characters of a text line
};

// The layer's state: ten file slots, the current input and output slot, the
// defined data groups and the per-slot reading and writing positions.
struct ResultsFileState {
  int inputSlot = 0;              // 1..10, 0 none
  int outputSlot = 0;             // 1..10, 0 none
  int slotFile[kSlots] = {};      // unit or MD-file; 0 marks a free slot
  int recordSize[kSlots] = {};    // IRECSIZE of an unformatted slot
  int printSwitch = 0;            // IPRINT of the last SRES73 call
  int inputLastMatch = 0;         // last group found by LKIN73 (index 1..200)
  int readingLevel = 1;           // level given to new groups
  int outputLastMatch = 0;        // last group found by LKOU73
  int layerCdArray = 0;           // the layer's own CD-array, 0 until the first QVD slot
  int groupCount = 0;             // highest descriptor in use
  int descriptors[kMaxGroups * kDescriptorWords] = {};
  int fieldWidth[kSlots] = {};    // 16 or 24 (0 when defined: 16-character fields)
  Text<11> slotKind[kSlots];      // "FORMATTED", "UNFORMATTED", "TEVLIN"; blank when free
  Text<8> groupNames[kMaxGroups];
  Text<8> recordName[kSlots];     // name of the record last read or written
  // Sequential reading and writing positions of each slot (its read state):
  bool pending[kSlots] = {};            // a first line read ahead waits in recordName
  float pendingValues[kSlots][4] = {};  // ... with its four values
  int wordsLeft[kSlots] = {};           // words of a type-0 record not yet read or written
  TextProgress text[kSlots];            // a text record cut short
};
extern ResultsFileState gResultsFileState;

inline ResultsFileState& st() { return gResultsFileState; }

// Word w of the descriptor whose first word is IND.
inline int& dw(int ind, int w) { return st().descriptors[ind - 1 + w - 1]; }
// Group number (1..200) of descriptor index IND, and back.
inline int groupOf(int ind) { return (ind - 1) / kDescriptorWords + 1; }
inline int indOf(int group) { return kDescriptorWords * (group - 1) + 1; }
inline Text<8>& groupName(int ind) { return st().groupNames[groupOf(ind) - 1]; }

// Slot s (1..10) fields.
bool slotIs(int s, std::string_view kind);
inline bool isDirect(int s) { return slotIs(s, "TEVLIN"); }
inline bool isFormatted(int s) { return slotIs(s, "FORMATTED"); }
inline bool isUnformatted(int s) { return slotIs(s, "UNFORMATTED"); }
inline bool isSequential(int s) { return isFormatted(s) || isUnformatted(s); }
// File of the current input and output slot (0 when there is none).
int inputFile();
int outputFile();
// True when the slot's records use 24-character fields.
bool wideFields(int s);

// Data-group code parts: precision (at least 1), record type, NREF.
inline int precisionOf(int code) { return code / 100 < 1 ? 1 : code / 100; }
inline int recordTypeOf(int code) { return (code % 100) / 10; }
inline int nrefOf(int code) { return code % 10; }

// The predefined table: row of a name (1..200), 0 when not there; a blank
// name finds the first blank row.
int predefinedRow(std::string_view name);
int predefinedCode(int row);
std::string_view predefinedName(int row);

// The status text of a code (the undefined-code text for codes outside the
// table), before STXT73 puts the code into its "$" columns.
std::string_view statusText(int code);

// Lines of the layer on the library's print unit.
int printUnit();
void line(std::string_view text);
// " *** ERROR RETURN FROM " routine ", ERROR FLAG =" code (I6).
void errorReturn(std::string_view routine, int code);
// " *** ERROR " routine ", FLAG=" code (I6) followed by text on the same line.
void errorFlagLine(std::string_view routine, int code, std::string_view text);
// " *** ERROR " routine ", ERROR FLAG=" code (I6), then "     " text.
void errorFlagTwoLines(std::string_view routine, int code, std::string_view text);

// Rounded value of a record word (nearest, halves away from zero, saturated).
int roundWord(float x);
// A text's name compared as the layer does: trailing blanks ignored.
inline bool sameName(std::string_view a, std::string_view b) { return text_eq(a, b); }
// True when the name begins with "FORMAT".
inline bool isFormatName(std::string_view name) { return name.substr(0, 6) == "FORMAT"; }

// PRES73 on the direct-access output slot.
void putDirect(std::string_view IDGR, int NW, float* RECORD, int& LENREC, int& IERR);

// The roads of the readers on the direct-access input slot (routine names
// the error-return lines).
void readDirect(CharRef IDGR, int& NW, float* RECORD, int& LENREC, int& IERR, std::string_view routine);
void rewindDirect(std::string_view IDGR, int LEVEL, int& IERR);
void countDirect(std::string_view IDGR, int& NREC, int* IREF, int& NREF, int& IERR);
void getDirect(std::string_view IDGR, int& NW, const int* IREF, int NIREF, float* RECORD, int& LENREC, int& IERR);
void membersDirect(std::string_view IDGR, int& NW, const int* IREF, int NIREF, int IPREC, float* RECORD, int& LENREC,
                   int& IERR, std::string_view routine);
void putMembersDirect(std::string_view IDGR, int NWG, const int* IREF, int NIREF, int IPREC, float* RECORD, int& NREC,
                      int& IERR, bool copy);
void textDirect(std::string_view IDGR, const int* IREF, int NIREF, CharRef TNAME, int& NNAM, int MAXLIN, char* TLINE,
                int lineLength, int& NLIN, int& IERR);
// Packed texts of a record read from a file of the other byte order put
// back in text order.
void TXRS73(std::string_view IDGR, int IFILE, float* RECORD, int NW);

// The closing lines of every error of PRES73.
void putRecordError(std::string_view IDGR, const float* RECORD, int lenrec, int IERR);
// Release of group g by routine: the trace line, and a temporary table's
// work-array slot given back (false with -7311 when that fails).
bool releaseWorkArray(int g, std::string_view routine, int& IERR);

// Work storage of the record chunks, result sets and the copy back to the start.
void resetChunks();
void resetResultSets();
void resetCopy();
// Examines the head of MD-file `file` at the first direct-access slot of the
// run: 7341 in IERR when an input file holds no results packet.
void examineResultsHead(bool input, int file, int& IERR);

}  // namespace results
