// Direct-access results files (QVD) on MD-files of the storage library: the
// word transfers, pointer-table entries, packed names and heads as the
// layer's routines use them. Internal to src/results.
#pragma once

#include <cstdint>
#include <set>
#include <string_view>

#include "platform/text.h"

namespace results {

// The storage library's error flag, and its reset.
int dhsFlag();
void clearDhsFlag();

// A failure of the library while writing or allocating: -7319 for a file
// that refuses writing (the flag is cleared), else -code after the line text.
int libraryFailure(int code, std::string_view text);

// n words at 1-based position pos of MD-file `file`: the word transfers for
// files of integer type 1, the integer transfers otherwise. False when the
// library's flag went negative.
bool readWords(int file, int pos, int n, int* buf);
bool writeWords(int file, int pos, int n, const int* buf);
// Pointer-table entries of the group whose descriptor starts at ind: from
// the CD-array IATAB when there is one, else integer words of IFTAB.
bool readEntries(int ind, int pos, int n, int* buf);
// The same for a table in CD-array cdArray (when above 0) or on MD-file file.
bool readTable(int cdArray, int file, int pos, int n, int* buf);
bool writeTable(int cdArray, int file, int pos, int n, const int* buf);
bool writeEntries(int ind, int pos, int n, const int* buf);
inline bool readEntry(int ind, int pos, int& value) { return readEntries(ind, pos, 1, &value); }
inline bool writeEntry(int ind, int pos, int value) { return writeEntries(ind, pos, 1, &value); }

// A float word of a record as the integer it carries (rounded, saturated).
int wordValue(int bits);

// The packed form of an 8-character name (3 words).
void packName(std::string_view name, int words[3]);
// The 8-character label at the start of words read from MD-file `file`
// (available words in buf): swapped back on a file of the other byte order
// and unpacked; blank when the packed text does not fit what was read.
Text<8> unpackLabel(int file, int* buf, int available);

// The eight descriptor lines of a corrupted pointer table.
void corruptedTable(std::string_view routine, std::string_view idgr, int ind);

// Product of the sizes in 64 bits.
int64_t sizeProduct(const int* sizes, int n);

// The words in use of MD-file `file` (the highest word written); chains of
// records can have no more links than this.
int64_t writtenWords(int file);

// Head of an MD-file walked packet by packet from word 1: each step gives
// the packet's position, its label and its data packet's first word L;
// "IEXT" is followed. The walk stops when a position comes round again or
// after maxPackets packets.
struct HeadWalk {
  int file;
  int maxPackets;
  int position = 1;     // of the current packet's label
  int labelWords = 0;   // words of the label (3 for 8 characters)
  int length = 0;       // first word of the data packet
  int words[6] = {};    // the six words read at the position
  Text<8> label;
  int steps = 0;
  bool looped = false;  // a position came round again, or too many packets
  std::set<int> visited;

  explicit HeadWalk(int f, int max = INT32_MAX) : file(f), maxPackets(max) {}
  // Reads the packet at the position; false on a read failure.
  bool read();
  // Data word k (1-based) of the current packet, read from the file.
  bool dataWords(int n, int* out);
  // Moves to the next packet (after its data), or to the position an "IEXT"
  // packet names; false when the walk must stop (loop or too many packets).
  bool next(int newPosition = 0);
  int dataPosition() const { return position + labelWords; }
};

}  // namespace results
