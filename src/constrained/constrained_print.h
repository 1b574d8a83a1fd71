// Lines of the constrained wave on the print unit: its list-directed
// diagnostics (outside the page control) and the line of a work array that
// cannot be had.
#pragma once

#include <initializer_list>

#include "frame/page.h"
#include "platform/record_io.h"

inline int constrained_print_unit() { return gPrintControlBlock.listingUnit; }

inline void constrained_say(std::initializer_list<rio::Item> items) {
  rio::list_write(constrained_print_unit(), rio::Items(items));
}

// The line of a work array whose allocation fails (status 41: no memory).
inline void constrained_allocation_error() { ListingWrite(1, "(5X,' Array allocation error, stat=',I8)", 41); }
