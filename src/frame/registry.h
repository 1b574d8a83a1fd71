// Routine registry and the program's identification.
#pragma once

#include <string_view>

#include "platform/text.h"

using RegisteredRoutine = void (*)();
using VersionRoutine = void (*)(CharRef, CharRef, CharRef, CharRef, CharRef, CharRef);

void RegisterRoutine(RegisteredRoutine routine, std::string_view name, int& status);
// Registers a version routine under "VERSION_" and the running counter.
void REGVRS(VersionRoutine routine);
// The program's identification: name, S, version, I, R, release date.
void PRGVER(CharRef programName, CharRef s, CharRef version, CharRef i, CharRef r, CharRef releaseDate);
