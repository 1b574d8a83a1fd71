// Date and time texts of the run.
#pragma once

#include "platform/text.h"

// Today's date as DD-MON-CCYY (blank when text is shorter than 11 characters).
void DATSTR(CharRef text);
// The current time as hh:mm:ss in the first 8 characters.
void TIMSTR(CharRef text);
