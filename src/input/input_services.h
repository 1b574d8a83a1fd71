// Input-phase routines called by the main program, and the input tables.
#pragma once

#include "input/hydro_tables.h"
#include "input/load_tables.h"

// Reads the whole input (listing heading, cards or records, post-input
// checks, summary). status: 0, or -1 after input errors.
void InputProcessor(bool& LOGCHK, int& status);
void PGRS81();                              // resets the page control
void POST81(bool& LOGERR);                  // post-input sorting and checks
void SUMM81(bool LOGCHK, bool& LOGERR);     // input summary and data check
void GPRP81(bool LOGCHK, bool& LOGERR);     // batch-mode geometry preprocessing
void SPRD81(bool& LOGERR);                  // deterministic sea states
void SPRF81(bool& LOGERR);                  // frequency-domain sea states
void SPRS81(bool& LOGERR);                  // time-simulation sea states
void FREGWD();                              // releases the CGWD tables
