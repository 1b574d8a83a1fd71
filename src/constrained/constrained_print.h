// List-directed lines of the constrained wave on the print unit (outside
// the page control, as its diagnostics are written).
#pragma once

#include <initializer_list>

#include "frame/page.h"
#include "platform/record_io.h"

inline int constrained_print_unit() { return gPrintControlBlock.listingUnit; }

inline void constrained_say(std::initializer_list<rio::Item> items) {
  rio::list_write(constrained_print_unit(), rio::Items(items));
}
