// Work-array slots of the interface-file toolkit and its identification.
//
// The 99 slots match the in-memory arrays (CD-arrays) of the storage
// library; a user of the toolkit (the results layer's temporary pointer
// tables) holds a slot under an owner and a text while it uses the array of
// that number.
#pragma once

#include "platform/text.h"

// The MD-files of the storage as the toolkit opened it: their number and
// the unit of each (absolute values of the units given to QVXTOL).
struct ToolkitStorageFiles {
  int count = 0;
  int units[99] = {};
};
extern ToolkitStorageFiles gToolkitStorageFiles;

// One slot: status 0 free, 1 held by a user, 2 internal, -2 not opened.
struct ArraySlot {
  int status = -2;
  Text<6> owner;
  Text<50> text = "NOT OPENED";
};

struct ArraySlotTable {
  ArraySlot slots[99];
  int lastFound = 0;  // slot of the last successful QVXSLF
};
extern ArraySlotTable gArraySlotTable;

// Sets up the slots for the storage library opened with numberOfArrays
// arrays: 1..numberOfArrays free, the library's and the toolkit's internal
// arrays marked, the others not opened.
void setupArraySlots(int numberOfArrays);

// Holds the first free slot for OWNER with TEXT (its first 50 characters):
// ISTAT 0 and its number in ISLOT; -1 when none is free (ISLOT unchanged).
void QVXSLA(std::string_view OWNER, std::string_view TEXT, int& ISLOT, int& ISTAT);
// Finds a held slot of OWNER whose text begins with TEXT (without trailing
// blanks): from ISLOT (1..99) round to ISLOT, otherwise from the slot after
// the last one found round. Found: ISTAT 0, ISLOT and the slot's whole text
// in TEXT; not found: ISTAT 1.
void QVXSLF(std::string_view OWNER, CharRef TEXT, int& ISLOT, int& ISTAT);
// Frees slot ISLOT (-1: every held slot): ISTAT 0; 1 when the slot was not
// held (it is made free all the same); -2 for an internal slot (left as it
// is); -1 for a number outside 1..99.
void QVXSLI(int ISLOT, int& ISTAT);

// Identification of the toolkit: name "QVXTOOL", title, version "8.3-10",
// two blank texts and the release date day-MON-year of the build.
void QVXTOOLD(CharRef NAME, CharRef TITLE, CharRef VERSION, CharRef TEXT1, CharRef TEXT2, CharRef DATE);
