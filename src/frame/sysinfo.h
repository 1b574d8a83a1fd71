// System identification and installation settings of the run.
#pragma once

#include <string_view>

#include "platform/text.h"

// Value of an environment variable, blank when it is not set.
void ENVGET(std::string_view name, CharRef value);
// The user name (20 characters).
void USRNAM(CharRef name);
// The process id (its low 31 bits).
void PROCID(int& id);
// The host number.
void HOSTNO(int& host);
// Settings lookup: the values of key into values (maxCount texts of
// valueLength characters one after the other), their number in foundCount.
// A key without values gives the single value ",".
void CFGGET(std::string_view mode, std::string_view key, char* values, int valueLength, int maxCount,
            int& foundCount);
