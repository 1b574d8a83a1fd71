// The catalogue of the interface files' datatypes (record names): per
// position its category (GENE, HIER, MODL, LOAD, RESU, SERI, WHYD, MELE,
// SOIL), a description and its key fields and links. 192 positions are
// used in a fixed order; position 56 is blank and 192 is IEND. Constant data;
// only the position of a walk is kept between calls.
#pragma once

#include "platform/text.h"

constexpr int kCatalogueKeys = 3;   // key fields of a datatype, at most
constexpr int kCatalogueLinks = 5;  // links of a datatype, at most

// option 0: look name up (IERR -4 when no position holds it; IEND by name
// gives 0). option 1: the first datatype; option 2: the one after the last
// returned (IERR 1 with IEND, the last; -3 at the blank position, where the
// name is "????????" and nothing else is filled; past position 200, or an
// option above 2: "????????" with IERR 0). A negative option uses the last
// position again with IERR -1.
// Filled: category, description, the integers A (flag), D (text flag), E
// (flag), C (further keys), B (reference keys), F (links), the B + C key
// fields (the first B the reference keys) and the F links, each a kind, a
// position in the record as delivered (-1: a list whose place varies) and an
// ordinal.
void DatatypeCatalogue(int option, CharRef name, CharRef category, CharRef description, int& A, int& D, int& E,
                       int& C, int& B, int& F, Text<4>* keyKinds, int* keyPositions, int* keyOrdinals,
                       Text<4>* linkKinds, int* linkPositions, int* linkOrdinals, int& IERR);

// One catalogue answer with room for every field.
struct CatalogueEntry {
  Text<8> name;
  Text<4> category;
  Text<50> description;
  int A = 0, D = 0, E = 0, C = 0, B = 0, F = 0;
  Text<4> keyKinds[kCatalogueKeys];
  int keyPositions[kCatalogueKeys] = {};
  int keyOrdinals[kCatalogueKeys] = {};
  Text<4> linkKinds[kCatalogueLinks];
  int linkPositions[kCatalogueLinks] = {};
  int linkOrdinals[kCatalogueLinks] = {};
};
// DatatypeCatalogue into e (e.name is the name in and out).
void DatatypeCatalogue(int option, CatalogueEntry& e, int& IERR);
