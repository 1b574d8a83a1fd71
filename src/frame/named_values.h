// Process-wide stores of the run's settings: named values, run units and the
// program name. Each is read and written only through its routine.
#pragma once

#include <string_view>

#include "platform/text.h"

// operation "PUT" stores value under name (at most 100 names); "GET" returns
// the value of name in value (blank when unknown).
void NamedValueStore(std::string_view operation, std::string_view name, CharRef value);
// option 1 stores the run's input and print units, option 2 returns them.
void IOUNIT(int option, int& inputUnit, int& printUnit);
// operation beginning "P"/"p" stores a non-blank name; any other returns it.
void PRGNAM(std::string_view operation, CharRef name);
// Back to the process-start state: no named values, units 5 and 6, blank program name.
void reset_named_values();
