// Dates, clock times and CPU and elapsed time of the run.
//
// Date forms: CCYYMMDD (8), YYMMDD (6), DD-MON-YY (9), DD-MON-CCYY (11);
// month names are the upper-case abbreviations JAN ... DEC. Times are in
// hundredths of a second.
#pragma once

#include <string_view>

#include "platform/text.h"

// Today's date as CCYYMMDD in the first 8 characters.
void DATYMD(CharRef text);
// Today's date as DD-MON-CCYY (blank when text is shorter than 11 characters).
void DATSTR(CharRef text);
// The current time as hh:mm:ss in the first 8 characters, the rest blank.
void TIMSTR(CharRef text);
// Converts date between the date forms by its length (see dates.cpp);
// result is left as it was for any other length or a too short result.
void DATCNV(std::string_view date, CharRef result);
// value := the process's CPU time in hundredths of a second minus value.
void CPUCSC(int& value);
// value := elapsed whole seconds since the first call, times 100, minus value.
void ELAPSD(int& value);
// value := -value.
void NEGINT(int& value);
// Section timing marks; the timing output unit is never set, so they do nothing.
void TIMBGN(int section, std::string_view name);
void TIMEND(int section, std::string_view name);
