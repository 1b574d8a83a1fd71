/*
 * Keeps small run-wide settings in file-local storage: a table of named texts, the input and print
 * units and the program name. Each is read and changed through one routine whose first argument
 * selects the direction.
 */
#include "frame/named_values.h"

namespace {

struct NamedValueTable {
  int count = 0;
  Text<90> names[100];
  Text<90> values[100];
};
constinit NamedValueTable gNamedValues;

struct RunUnits {
  int inputUnit = 5;
  int printUnit = 6;
};
constinit RunUnits gRunUnits;

constinit Text<20> gProgramName;

}  // namespace

void NamedValueStore(std::string_view operation, std::string_view name, CharRef value) {
  NamedValueTable& t = gNamedValues;
  // The name passes through the 90-character field before the search, so it is compared in the
  // form in which it is stored.
  const Text<90> key(name);
  int found = 0;
  for (int i = 1; i <= t.count; ++i) {
    if (text_eq(t.names[i - 1], key)) {
      found = i;
      break;
    }
  }
  if (text_eq(operation, "PUT")) {
    if (found == 0) {
      // A new name beyond 100 is dropped without notice; names already present can still be
      // changed.
      if (t.count >= 100) return;
      found = ++t.count;
      t.names[found - 1] = key;
    }
    t.values[found - 1] = std::string_view(value);
  } else if (text_eq(operation, "GET")) {
    // An unknown name gives blanks, just like a stored blank value.
    value.blank();
    if (found > 0) value = t.values[found - 1].view();
  }
}

void IOUNIT(int option, int& inputUnit, int& printUnit) {
  if (option == 1) {
    gRunUnits.inputUnit = inputUnit;
    gRunUnits.printUnit = printUnit;
  } else if (option == 2) {
    inputUnit = gRunUnits.inputUnit;
    printUnit = gRunUnits.printUnit;
  }
}

void PRGNAM(std::string_view operation, CharRef name) {
  const char c = operation.empty() ? ' ' : operation[0];
  if (c == 'P' || c == 'p') {
    if (!is_blank(name)) gProgramName = std::string_view(name);
  } else {
    name = gProgramName.view();
  }
}

void reset_named_values() {
  gNamedValues.count = 0;
  for (auto& n : gNamedValues.names) n.blank();
  for (auto& v : gNamedValues.values) v.blank();
  gRunUnits = RunUnits{};
  gProgramName.blank();
}
