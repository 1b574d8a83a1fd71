// Card tables: initial names and formats, value counts, maxima, set-name
// formats, and the member-range tables.
#include "input/card_tables.h"

// Holds the data that drives the card interpreter and the lookups into it. All lookups use the
// data set number and the 1-based card position, so the arrays here must keep the order of the
// entries in CardFormatTables. Names and formats can change during a run, while counts, maxima and
// set-name forms are constant. Numbers outside the tables give 0, nullptr or an empty form instead
// of an error.
constinit CardFormatTables gCardFormatTables;
// The 76 columns of 20000 floats take about 6 MB, so this belongs in static storage and not on a
// stack.
constinit MemberRangeTables gMemberRangeTables;

namespace {

// Values read per card, by data set and card index.
constexpr int kControlValues[15] = {1, 6, 6, 1, 1, 19, 3, 1, 1, 1, 1, 7, 8, 1, 4};
// A count may be smaller than the format allows: LEG reads 6 values although its format describes
// 8.
constexpr int kGeometryValues[12] = {5, 4, 5, 6, 4, 4, 9, 7, 1, 1, 2, 10};
constexpr int kHydroValues[21] = {8, 8, 6, 5, 7, 11, 11, 3, 1, 4, 12, 6, 11, 11, 8, 8, 1, 7, 9, 9, 1};
constexpr int kLoadValues[28] = {8, 2, 3, 7, 7, 9, 5, 9, 7, 5, 6, 7, 7, 8,
                                 8, 3, 6, 7, 7, 7, 12, 7, 9, 6, 9, 10, 7, 2};

// Maximum cards per type; 0 where the interpreter counts none (CDRG and
// CMAS are counted by their table routine, CRNT by the current routine).
constexpr int kControlMax[15] = {0, 0, 10, 10, 0, 5, 1, 1, 1, 1, 1, 2, 10, 1, 1};
// The 20000 of ELIM, FLOO and COND equals kMemberRangeRows. Raising it alone gains nothing, as
// member_range_card stores no row beyond the table.
constexpr int kGeometryMax[12] = {20000, 400, 20000, 50, 300, 50, 20, 5, 1, 100, 200, 20000};
constexpr int kHydroMax[21] = {15,    15,    6,     10,    100, 20000, 20000, 1,     1, 1, 1000,
                               20000, 20000, 20000, 20000, 20,  6,     20000, 12, 20000, 0};
// WIND and WINX (23 and 25) share one counter, so their maxima should stay equal.
constexpr int kLoadMax[28] = {0,  20, 1,  20000, 1, 60000, 5,     1, 1,    1,     2,    29, 28, 1,
                              30, 100, 10, 1,    29, 29,   60000, 1, 3000, 20000, 3000, 0,  0,  0};

template <int N>
int at(const int (&table)[N], int index) {
  return (index >= 1 && index <= N) ? table[index - 1] : 0;
}

}  // namespace

int card_table_size(int dataSet) {
  switch (dataSet) {
    case kControlSet: return 15;
    case kGeometrySet: return gCardFormatTables.nGeometry;
    case kHydroSet: return gCardFormatTables.nHydro;
    case kLoadSet: return gCardFormatTables.nLoad;
    default: return 0;
  }
}

// The pointer leads into the global table, so writing through it changes what later cards are
// matched against.
CardEntry* card_table(int dataSet) {
  switch (dataSet) {
    case kControlSet: return gCardFormatTables.control;
    case kGeometrySet: return gCardFormatTables.geometry;
    case kHydroSet: return gCardFormatTables.hydro;
    case kLoadSet: return gCardFormatTables.load;
    default: return nullptr;
  }
}

int card_value_count(int dataSet, int index) {
  switch (dataSet) {
    case kControlSet: return at(kControlValues, index);
    case kGeometrySet: return at(kGeometryValues, index);
    case kHydroSet: return at(kHydroValues, index);
    case kLoadSet: return at(kLoadValues, index);
    default: return 0;
  }
}

int card_max_count(int dataSet, int index) {
  switch (dataSet) {
    case kControlSet: return at(kControlMax, index);
    case kGeometrySet: return at(kGeometryMax, index);
    case kHydroSet: return at(kHydroMax, index);
    case kLoadSet: return at(kLoadMax, index);
    default: return 0;
  }
}

SetNameForm set_name_form(int dataSet, int index) {
  if (dataSet == kGeometrySet) {
    // The 30-character name covers three E10.2 fields of the initial format, V(1) to V(3), so
    // numbers resume at V(4).
    if (index == 1 || index == 3) return {"(10X,A30,4E10.2)", 30, 0, 4, 5};    // ELIM, FLOO
    // V(1) and V(2) come first; the 25 characters then cover V(3) to V(5), 10 + 10 + 5 columns
    // wide, and numbers resume at V(6).
    if (index == 12) return {"(10X,2F5.2,A25,3F5.2,2E10.2)", 25, 2, 6, 10};  // COND
  } else if (dataSet == kHydroSet) {
    switch (index) {
      case 6: return {"(5X,A15,2F5.0,5F10.0,F5.0)", 15, 0, 4, 11};    // SPEC
      case 7: return {"(5X,A15,8F5.0)", 15, 0, 4, 11};                // CDIR
      case 12: return {"(10X,A30,3F5.0)", 30, 0, 4, 6};               // MEMG
      case 13: return {"(10X,A30,2F5.0,1F10.0,5F5.0)", 30, 0, 4, 11}; // SPEX
      case 14: return {"(10X,A30,8F5.0)", 30, 0, 4, 11};              // CDIX
      case 15: return {"(10X,A30,5F5.0)", 30, 0, 4, 8};               // CDWN
      case 18: return {"(10X,A30,2F5.0,2F10.0)", 30, 0, 4, 7};        // BUOA
      default: break;
    }
  } else if (dataSet == kLoadSet) {
    if (index == 4) return {"(10X,A30,4E10.2)", 30, 0, 4, 7};   // MPRT
    if (index == 24) return {"(10X,A30,3F5.0)", 30, 0, 4, 6};   // MEMS
    if (index == 27) return {"(10X,A40,3F10.0)", 40, 0, 1, 3};  // SEAI: a file name
  }
  // The empty format makes read_values report the card instead of reading it again.
  return {};
}
