// Input file reader: the limitations page, the input heading, the card form
// read record by record into data sets (handing every card to CARD81), or
// the record form handed to RECD81; then the post-input checks and the
// input summary. InputProcessor and PGRS81 are declared in input_services.h.
#pragma once

#include "input/input_services.h"

// Prints the page of the program's fixed limits.
void LIMP81();

// Reads the record form of the input (after its first record "IHALDU  ").
// LOGCHK may be set by an EXEC record; status becomes -1 after input errors
// and is otherwise left as it came.
void RECD81(bool& LOGCHK, int& status);
