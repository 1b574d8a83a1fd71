// The element-type table and its look-ups.
#include "model/element_types.h"

#include <bit>

#include "frame/text_utils.h"

namespace {

// Translates between element type numbers, names and node counts through one constant table.
// ELTIDX turns a type into a table position, and ELTNOD and ELTNAM go through it before they
// index, so range and definition are checked in one place. ELTNAM also works backwards, from a
// name to a type, by a key search over the same names. Apart from the name list built on first
// use, no state is kept, so the calls need no order.
struct ElementType {
  const char* name;
  int nodes;     // -1 variable, -2 the generic solid (21 + one-bits of type - 100)
  bool defined;
};

constexpr int kPositions = 71;
constexpr int kSolidPosition = 71;
// Marks positions without a usable name. It is independent of the defined flag: type 2 has 2 nodes
// and is defined, so ELTNOD answers 2, while ELTNAM refuses it with -2.
constexpr const char* kUndefined = "*UNDEFINED";

// Position k (1..71) is kTypes[k - 1].
constexpr ElementType kTypes[kPositions] = {
    {kUndefined, 0, false},                        // 1
    {kUndefined, 2, true},                         // 2
    {"MEMBRANE-3NODES", 3, true},                  // 3
    {kUndefined, 0, false},                        // 4
    {kUndefined, 4, true},                         // 5
    {"MEMBRANE-6NODES", 6, true},                  // 6
    {kUndefined, 0, false},                        // 7
    {"MEMBRANE-8NODES", 8, true},                  // 8
    {"MEMBRANE-4NODES", 4, true},                  // 9
    {"TRUSS-2NODES", 2, true},                     // 10
    {"MASS-1NODE", 1, true},                       // 11
    {"MASS-2NODES", 2, true},                      // 12
    {"DAMPER-2NODES", 2, true},                    // 13
    {kUndefined, 0, false},                        // 14
    {"BEAM-2NODES", 2, true},                      // 15
    {"AXIAL-SPRING-2NODES", 2, true},              // 16
    {"AXIAL-DAMPER-2NODES", 2, true},              // 17
    {"SPRING-TO-GROUND", 1, true},                 // 18
    {"DAMPER-TO-GROUND", 1, true},                 // 19
    {"SOLID-20NODES", 20, true},                   // 20
    {"SOLID-8NODES", 8, true},                     // 21
    {kUndefined, 0, true},                         // 22
    {"BEAM-3NODES", 3, true},                      // 23
    {"SHELL-4NODES", 4, true},                     // 24
    {"SHELL-3NODES", 3, true},                     // 25
    {"SHELL-6NODES", 6, true},                     // 26
    {"SANDWICH-6NODES", 6, true},                  // 27
    {"SHELL-8NODES", 8, true},                     // 28
    {"SANDWICH-8NODES", 8, true},                  // 29
    {"SOLID-15NODES", 15, true},                   // 30
    {"SOLID-10NODES", 10, true},                   // 31
    {"SOLID-6NODES", 6, true},                     // 32
    {"SOLID-4NODES", 4, true},                     // 33
    {"COMPOSITE-6NODES", 6, true},                 // 34
    {"COMPOSITE-8NODES", 8, true},                 // 35
    {"TRANSITION-18NODES", 18, true},              // 36
    {"TRANSITION-15NODES", 15, true},              // 37
    {"TRANSITION-12NODES", 12, true},              // 38
    {kUndefined, 0, false},                        // 39
    {"SPRING-2NODES", 2, true},                    // 40
    {"AXISYMMETRIC-3NODES", 3, true},              // 41
    {"AXISYMMETRIC-4NODES", 4, true},              // 42
    {"AXISYMMETRIC-6NODES", 6, true},              // 43
    {"AXISYMMETRIC-8NODES", 8, true},              // 44
    {"PILE-SOIL-1NODE", 1, true},                  // 45
    {kUndefined, 2, true},                         // 46
    {kUndefined, 1, true},                         // 47
    {kUndefined, 0, false},                        // 48
    {kUndefined, 0, false},                        // 49
    {kUndefined, 0, false},                        // 50
    {"CONTACT-1+1NODE", 2, true},                  // 51
    {"CONTACT-2+2NODES", 4, true},                 // 52
    {"AXISYMMETRIC-CONTACT-2+2NODES", 0, false},   // 53
    {"CONTACT-3+3NODES", 0, false},                // 54
    {"AXISYMMETRIC-CONTACT-3+3NODES", 6, true},    // 55
    {"CONTACT-4+4NODES", 8, true},                 // 56
    {"CONTACT-8+8NODES", 16, true},                // 57
    {"CONTACT-9+9NODES", 18, true},                // 58
    {"SHELL-DRILLING-3NODES", 3, true},            // 59
    {"SHELL-DRILLING-4NODES", 4, true},            // 60
    {"SHELL-9NODES", 9, true},                     // 61
    {kUndefined, 0, false},                        // 62
    {kUndefined, 0, false},                        // 63
    {kUndefined, 0, false},                        // 64
    {kUndefined, 0, false},                        // 65
    {kUndefined, 0, false},                        // 66
    {kUndefined, 0, false},                        // 67
    {kUndefined, 0, false},                        // 68
    {kUndefined, 0, false},                        // 69
    {"GENERAL-MATRIX-ELEMENT", -1, true},          // 70
    {"SOLID-21-T0-27-NODES", -2, true},            // 71: types 100-163
};

}  // namespace

// position is set even for an undefined type from 1 to 70, so callers must go by IERR. It is 0
// only for a number outside both ranges, where it cannot serve as an index.
void ELTIDX(int type, int& position, int& IERR) {
  position = 0;
  if (type >= 1 && type <= 70) {
    position = type;
    IERR = kTypes[type - 1].defined ? 0 : -1;
  } else if (type >= 100 && type <= 163) {
    position = kSolidPosition;
    IERR = 0;
  } else {
    IERR = -1;
  }
}

// A count of 0 can come with IERR 0, as for type 22, and type 70 gives -1. Callers that size lists
// by the count must therefore test it as well as IERR.
void ELTNOD(int type, int& nodes, int& IERR) {
  int position = 0;
  ELTIDX(type, position, IERR);
  if (IERR != 0) {
    nodes = 0;
    IERR = -1;
    return;
  }
  nodes = kTypes[position - 1].nodes;
  // The low six bits of type - 100 each add one node to the basic 21. Type 105 gives 5, binary
  // 101, so 21 + 2 = 23 nodes; type 163 has all six bits set and gives 27.
  if (nodes == -2) nodes = 21 + std::popcount(static_cast<unsigned>(type - 100));
}

void ELTNAM(int option, int& type, CharRef NAME, int& IERR) {
  if (option == 1) {
    int position = 0, status = 0;
    ELTIDX(type, position, status);
    // The status test must stay first: for an unknown number position is 0 and the table access
    // behind it would fall before the array.
    if (status != 0 || text_eq(kTypes[position - 1].name, kUndefined)) {
      NAME = kUndefined;
      IERR = -2;
      return;
    }
    NAME = kTypes[position - 1].name;
    IERR = 0;
    return;
  }
  if (option != 2) {
    IERR = -1;
    return;
  }
  // Built once, at the first search by name, because KEYLST takes an array of texts while the
  // table holds plain pointers.
  static const auto names = [] {
    struct List {
      Text<30> t[kPositions];
    } list;
    for (int k = 0; k < kPositions; ++k) list.t[k] = kTypes[k].name;
    return list;
  }();
  const int position = KEYLST(NAME.view(), names.t, kPositions);
  // A match alone is not enough. Type 53 has a name but is not defined, and the text *UNDEFINED
  // itself can match a table entry; both end with type 0 and IERR -3.
  if (position < 1 || !kTypes[position - 1].defined || text_eq(kTypes[position - 1].name, kUndefined)) {
    type = 0;
    IERR = -3;
  } else if (position == kSolidPosition) {
    // All 64 generic solids share one name, so the name cannot tell them apart. The lowest number,
    // with 21 nodes, is returned, and IERR 1 tells the caller that the choice was not unique.
    type = 100;
    IERR = 1;
  } else {
    type = position;
    IERR = 0;
  }
}

// array must have room for count values; nothing here checks it.
void IFILL(int count, int value, int* array) {
  for (int k = 0; k < count; ++k) array[k] = value;
}
