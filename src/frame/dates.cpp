// Dates, clock times, date-form conversion and CPU and elapsed time.
#include "frame/dates.h"

#include <time.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

// Three letters per month without separators: month m starts at (m - 1) * 3, so March is found at
// 6.
constexpr std::string_view kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

std::tm local_now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

int saturate(std::int64_t v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Month name of two digit characters; "???" when they are no month 01-12.
std::string month_name(char tens, char units) {
  if (tens < '0' || tens > '9' || units < '0' || units > '9') return "???";
  const int m = (tens - '0') * 10 + (units - '0');
  if (m < 1 || m > 12) return "???";
  return std::string(kMonths.substr(static_cast<size_t>(m - 1) * 3, 3));
}

// Two-digit month number of a month name (exact, upper case); "00" when unknown.
std::string month_number(std::string_view name) {
  for (int m = 1; m <= 12; ++m) {
    if (kMonths.substr(static_cast<size_t>(m - 1) * 3, 3) == name) {
      return {static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10)};
    }
  }
  return "00";
}

// Length of a date text: the characters before a blank that stands after
// the first character, else the length without trailing blanks and NULs.
int date_length(std::string_view s) {
  // The search starts at the second character so that the leading blank of " 5-MAR-24" does not
  // end the date; its length is 9.
  const size_t blank = s.size() > 1 ? s.find(' ', 1) : std::string_view::npos;
  if (blank != std::string_view::npos) return static_cast<int>(blank);
  size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return static_cast<int>(n);
}

}  // namespace

void DATYMD(CharRef text) {
  const std::tm tm = local_now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  text = buf;
}

// Builds the date in two steps, DATYMD for the digits and DATCNV for the month name, and blanks
// text first so that a short one is left blank.
void DATSTR(CharRef text) {
  text.blank();
  if (text.len() < 11) return;
  Text<8> ymd;
  DATYMD(ymd);
  DATCNV(ymd, text);
}

void TIMSTR(CharRef text) {
  const std::tm tm = local_now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  text = buf;
}

void DATCNV(std::string_view date, CharRef result) {
  const int n = date_length(date);
  if (n < 2) return;
  const std::string_view d = date.substr(0, static_cast<size_t>(n));
  const int room = result.len();
  std::string out;
  if (n == 8 && room >= 11) {
    out = std::string(d.substr(6, 2)) + "-" + month_name(d[4], d[5]) + "-" + std::string(d.substr(0, 4));
  } else if (n == 6 && room >= 9) {
    out = std::string(d.substr(4, 2)) + "-" + month_name(d[2], d[3]) + "-" + std::string(d.substr(0, 2));
  } else if ((n == 9 && room >= 6) || (n == 11 && room >= 8)) {
    std::string day(d.substr(0, 2));
    if (day[0] == ' ') day[0] = '0';
    out = std::string(d.substr(7)) + month_number(d.substr(3, 3)) + day;
  } else {
    return;
  }
  // Assigned only once out is complete, so date may refer to the same storage as result.
  result = out;
}

// Call it with 0 to get a starting mark, then pass that mark back in to get the CPU time used
// since. If the clock cannot be read, now counts as 0.
void CPUCSC(int& value) {
  timespec ts{};
  std::int64_t now = 0;
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) == 0) {
    now = static_cast<std::int64_t>(ts.tv_sec) * 100 + ts.tv_nsec / 10000000;
  }
  value = saturate(now - value);
}

void ELAPSD(int& value) {
  // Set during the first call, which therefore sees 0 seconds elapsed and returns -value.
  static const std::time_t start = std::time(nullptr);
  const std::int64_t seconds = static_cast<std::int64_t>(std::time(nullptr) - start);
  value = saturate(seconds * 100 - value);
}

// INT_MIN has no positive counterpart in an int, so it becomes INT_MAX.
void NEGINT(int& value) { value = (value == INT_MIN) ? INT_MAX : -value; }

void TIMBGN(int, std::string_view) {}
void TIMEND(int, std::string_view) {}
