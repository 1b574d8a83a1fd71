// Card tables of the card form of the input: the name and the format
// descriptor of every card of the four data sets as data (an EQVL card may
// replace both for geometry, hydrodynamic and load cards), the number of
// values read from each card, the maximum number of cards of each type, the
// fixed set-name formats of the member-range cards, and the member-range
// tables those cards fill.
#pragma once

#include <string_view>

#include "platform/farray.h"
#include "platform/text.h"

// Data-set numbers.
enum : int { kControlSet = 1, kGeometrySet = 2, kHydroSet = 3, kLoadSet = 4 };

// One card: its 4-character name and its 40-character format descriptor.
struct CardEntry {
  Text<4> name;
  Text<40> format;
};

// The four card tables; an entry's position (1-based) is its card index.
struct CardFormatTables {
  CardEntry control[15] = {
      {"CHCK", "(A4)"},           {"CONS", "(10X,6E10.2)"},      {"DBUG", "(10X,7E10.2)"},
      {"EQVL", "(5X,A52)"},       {"PLOT", "(A4)"},              {"TITL", "(4X,19A4)"},
      {"MODE", "(10X,7E10.2)"},   {"FMOD", "(10X,A70)"},         {"FGEO", "(10X,A70)"},
      {"FWAV", "(10X,A70)"},      {"LONO", "(10X,7E10.2)"},      {"OPTI", "(10X,7E10.2)"},
      {"MDBG", "(10X,6F10.0,2F5.0)"}, {"FCOM", "(10X,A40)"},
      {"MWIA", "(10X,E10.4,F10.0,E10.4,f10.0)"},
  };
  CardEntry geometry[12] = {
      {"ELIM", "(10X,7E10.2)"},           {"MEMB", "(10X,7E10.2)"},
      {"FLOO", "(10X,7E10.2)"},           {"LEG ", "(5X,F5.0,7E10.2)"},
      {"NODE", "(10X,7E10.2)"},           {"OVLP", "(10X,7E10.2)"},
      {"XXXX", "(5X,F5.0,6E10.2,2F5.0)"}, {"ATCH", "(10X,7E10.2)"},
      {"MUDP", "(10X,7E10.2)"},           {"SELI", "(10X,7E10.2)"},
      {"DIAM", "(10X,7E10.2)"},           {"COND", "(10X,2F5.2,2E10.2,4F5.2,2E10.2)"},
  };
  CardEntry hydro[21] = {
      {"CDRG", "(5X,F5.2,7E10.2)"},
      {"CMAS", "(5X,F5.2,7E10.2)"},
      {"CDIA", "(10X,7E10.2)"},
      {"COEF", "(10X,7E10.2)"},
      {"MGRW", "(10X,5E10.2,F5.0,F10.0)"},
      {"SPEC", "(5X,5F5.0,5F10.0,F5.0)"},
      {"CDIR", "(5X,11F5.0)"},
      {"MASS", "(10X,7E10.2)"},
      {"KSCA", "(10X,F5.2)"},
      {"API ", "(10X,4F5.2)"},
      {"APIM", "(10X,F5.2,2E10.2,9F5.2)"},
      {"MEMG", "(10X,3F10.0,3F5.0)"},
      {"SPEX", "(10X,3F10.0,2F5.0,1F10.0,5F5.0)"},
      {"CDIX", "(10X,3F10.0,8F5.0)"},
      {"CDWN", "(10X,3F10.0,5F5.0)"},
      {"CDWR", "(10X,F10.0,3F5.0,F10.0,3F5.0)"},
      {"CPRI", "(10X,A10)"},
      {"BUOA", "(10X,3F10.0,2F5.0,2F10.0)"},
      {"CDFN", "(8X,9F8.3)"},
      {"CGWD", "(5X,7F5.0,F10.0,F5.0)"},
      {"MFPR", "(10X,7E10.5)"},
  };
  CardEntry load[28] = {
      {"CRNT", "(5X,F5.0,7E10.2)"},
      {"DPTH", "(10X,E10.2,F5.2,5E10.2)"},
      {"MOMT", "(10X,7E10.2)"},
      {"MPRT", "(10X,7E10.2)"},
      {"MSEG", "(10X,7E10.2)"},
      {"SEA ", "(5X,3F5.0,6E10.2)"},
      {"CPRT", "(10X,7E10.2)"},
      {"SEAS", "(6X,F4.0,8E10.2)"},
      {"SPEC", "(10X,7E10.2)"},
      {"ERG ", "(10X,7E10.2)"},
      {"GRID", "(10X,7E10.2)"},
      {"FRQ ", "(10X,7E10.2)"},
      {"AMP ", "(10X,7E10.2)"},
      {"LOAS", "(10X,8E10.2)"},
      {"SEAF", "(6X,F4.0,7E10.2)"},
      {"KPRT", "(10X,7E10.2)"},
      {"SEGM", "(10X,7E10.2)"},
      {"NEWW", "(10X,7E10.2)"},
      {"OMEG", "(10X,7E10.2)"},
      {"DENS", "(10X,7E10.2)"},
      {"SEAO", "(10X,12F5.2)"},
      {"TANK", "(10X,7E10.2)"},
      {"WIND", "(5X,F5.0,5F10.0,3F5.0)"},
      {"MEMS", "(10X,3F10.0,3F5.0)"},
      {"WINX", "(5X,F5.0,6F10.0,2F5.0)"},
      {"WAVC", "(5X,F5.0,5E10.2,2F5.1,2F5.0)"},
      {"SEAI", "(10X,7E10.2)"},
      {"TSKI", "(10X,7E10.2)"},
  };
  int nGeometry = 12;
  int nHydro = 21;
  int nLoad = 28;
};
extern CardFormatTables gCardFormatTables;

// Number of entries of a data set's table (0 for a number outside 1..4).
int card_table_size(int dataSet);
// The table of a data set (nullptr for a number outside 1..4).
CardEntry* card_table(int dataSet);

// Number of values the interpreter reads from the card (CardValueCounts).
int card_value_count(int dataSet, int index);
// Maximum number of cards of the type; 0 where the interpreter counts none.
int card_max_count(int dataSet, int index);

// The fixed second format of a member-range card, read when the numeric read
// fails: a text field of textLength characters in place of the first
// numeric fields, nBefore values (V1..) before it and the values
// firstAfter..lastAfter behind it. format is empty for cards without one.
struct SetNameForm {
  std::string_view format;
  int textLength = 0;
  int nBefore = 0;
  int firstAfter = 0;
  int lastAfter = 0;
};
SetNameForm set_name_form(int dataSet, int index);

// Rows of each member-range table.
inline constexpr int kMemberRangeRows = 20000;

// Member-range tables: row n and set name n belong to the n-th card of the
// type; one column per card value. Counts are in CardCountBlock, except that
// of CDIR/CDIX, kept here.
struct MemberRangeTables {
  Array2<float, kMemberRangeRows, 5> XELIM;
  TextTable<8, kMemberRangeRows> elimSets;
  Array2<float, kMemberRangeRows, 5> XFLOO;
  TextTable<8, kMemberRangeRows> flooSets;
  Array2<float, kMemberRangeRows, 10> XCOND;
  TextTable<8, kMemberRangeRows> condSets;
  Array2<float, kMemberRangeRows, 11> XSPEC;  // SPEC and SPEX
  TextTable<8, kMemberRangeRows> specSets;
  Array2<float, kMemberRangeRows, 11> XCDIR;  // CDIR and CDIX
  TextTable<8, kMemberRangeRows> cdirSets;
  int nCDIR = 0;
  Array2<float, kMemberRangeRows, 6> XMEMG;
  TextTable<8, kMemberRangeRows> memgSets;
  Array2<float, kMemberRangeRows, 8> XCDWN;
  TextTable<8, kMemberRangeRows> cdwnSets;
  Array2<float, kMemberRangeRows, 7> XBUOA;
  TextTable<8, kMemberRangeRows> buoaSets;
  Array2<float, kMemberRangeRows, 7> XMPRT;
  TextTable<8, kMemberRangeRows> mprtSets;
  Array2<float, kMemberRangeRows, 6> XMEMS;
  TextTable<8, kMemberRangeRows> memsSets;
};
extern MemberRangeTables gMemberRangeTables;
