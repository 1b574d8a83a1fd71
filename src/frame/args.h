// Command-line arguments of the run.
#pragma once

#include <string_view>

// Interprets the argument vector (entry 0 the program name) and the argument
// file; returns the error count.
int ParseAll(const char* programName, int count, char** vector);
// Stores an integer argument without value text; returns its store position.
int SetIntegerArgument(const char* name, int value);
// -1 in batch mode, 0 otherwise.
int BATCHQ();
