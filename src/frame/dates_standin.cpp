// Date and time texts from the local clock (least form until the date
// routines are built).
#include <cstdio>
#include <ctime>

#include "frame/dates.h"

namespace {
std::tm now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}
}  // namespace

void DATSTR(CharRef text) {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  text.blank();
  if (text.len() < 11) return;
  const std::tm tm = now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%s-%04d", tm.tm_mday, kMonths[tm.tm_mon], tm.tm_year + 1900);
  text = buf;
}

void TIMSTR(CharRef text) {
  const std::tm tm = now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  text = buf;
}
