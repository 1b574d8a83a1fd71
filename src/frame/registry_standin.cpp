// Least form of the routine registry until it is built (nothing is kept),
// and the program's identification.
#include <cstring>
#include <string>

#include "frame/registry.h"

void RegisterRoutine(RegisteredRoutine, std::string_view, int& status) { status = 0; }
void REGVRS(VersionRoutine) {}

namespace {

// Build date (__DATE__ is "Mmm dd yyyy") as dd-MMM-yyyy in capitals.
std::string releaseDate() {
  const char* d = __DATE__;
  std::string day(d + 4, 2);
  if (day[0] == ' ') day[0] = '0';
  std::string month(d, 3);
  for (char& c : month) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return day + "-" + month + "-" + std::string(d + 7, 4);
}

}  // namespace

void PRGVER(CharRef programName, CharRef s, CharRef version, CharRef i, CharRef r, CharRef date) {
  programName = "HALDU";
  s.blank();
  version = "7.5-00";
  i.blank();
  r.blank();
  date = releaseDate();
}
