// Texts of the I/O status codes of the record I/O layer.
#pragma once

#include "platform/text.h"

// Sets text to the table line of code ("    29:FILE NOT FOUND"), or to
// "OPERATING SYSTEM MESSAGE NO.:" and the code in columns 31-36 when the
// table has no line for it.
void IOSTXT(int code, CharRef text);
