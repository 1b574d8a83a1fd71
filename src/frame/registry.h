// Routine registry and version records.
//
// Routines are kept by name in registration order; a name may also be found
// ignoring letter case. A version record is a routine that fills six
// identification fields (P program, S, V version, I, R, D release date); the
// frame calls it by name and reads one field by its item letter.
#pragma once

#include <string_view>

#include "platform/text.h"

using RegisteredRoutine = void (*)();
using VersionRoutine = void (*)(CharRef, CharRef, CharRef, CharRef, CharRef, CharRef);

// One registered routine; flag 1: the name may be found ignoring case.
struct RegistryNode {
  char* name = nullptr;
  int flag = 0;
  RegisteredRoutine routine = nullptr;
  RegistryNode* next = nullptr;
};

// Registers routine under name (trailing blanks dropped); a registered name
// gets the new routine. status 0, 1 for an empty name, -99 out of memory.
void RegisterRoutine(RegisteredRoutine routine, std::string_view name, int& status);
// status 0 and the routine when found, 1 and nullptr when not.
void LookupRoutine(std::string_view name, RegisteredRoutine& routine, int& status);
// The node registered under name, exactly or ignoring case; nullptr when none.
RegistryNode* FindRoutine(const char* name);
// Registers a version routine under "VERSION_" and the running counter.
void REGVRS(VersionRoutine routine);
// Calls the version routine registered under name with the six fields; with
// none the fields are blank and the call status 1.
void CALVRS(std::string_view name, CharRef p, CharRef s, CharRef v, CharRef i, CharRef r, CharRef d);
// Option 1 returns the call status of the last version call in value; option 2 sets it.
void VERSTS(int option, int& value);
// The field chosen by the first letter of item ("I", "P", "R", "S", "V", "D")
// of the version record registered under name; "Error in GETVRS" for another letter.
void GETVRS(std::string_view name, std::string_view item, CharRef value);
// Heap text (caller frees it) of the field without trailing blanks; nullptr
// when an argument is missing or nothing is registered under name.
char* VersionText(const char* name, const char* item);
// Calls the registered version routine with the six fields; the call status
// becomes 0, or 1 when routine is empty.
void RTNCAL(RegisteredRoutine routine, CharRef p, CharRef s, CharRef v, CharRef i, CharRef r, CharRef d);
// The program's identification: name, S, version, I, R, release date.
void PRGVER(CharRef programName, CharRef s, CharRef version, CharRef i, CharRef r, CharRef releaseDate);

// Forgets every registered routine and sets the version counter back to 0.
void reset_registry();
