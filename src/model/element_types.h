// Finite-element types of the interface files: numbers 1 to 70 and the
// generic solids 100 to 163 (21 to 27 nodes), with their names and node
// counts. Constant data.
#pragma once

#include <string_view>

#include "platform/text.h"

// Position of an element type in the table: types 1-70 are their own
// position (IERR 0 when defined, -1 when not), 100-163 position 71 (IERR 0);
// anything else IERR -1.
void ELTIDX(int type, int& position, int& IERR);

// Node count of an element type: 21 + the one-bits of (type - 100) for the
// generic solids, -1 for the general matrix element (70); count 0 and
// IERR -1 for a type ELTIDX refuses.
void ELTNOD(int type, int& nodes, int& IERR);

// option 1: NAME := name of type ("*UNDEFINED" with IERR -2 for an unknown
// type or one named so). option 2: type := the type of NAME (abbreviations
// allowed, any letter case): the generic solid's name gives 100 and IERR 1,
// a name not found or of an undefined position type 0 and IERR -3. Another
// option: IERR -1.
void ELTNAM(int option, int& type, CharRef NAME, int& IERR);

// array(1..count) := value; nothing for a count below 1.
void IFILL(int count, int value, int* array);
