// The library's clock: real-clock and CPU time, monotonic across midnight,
// absolute readings or differences, and the time reports.
#include <ctime>

#include "frame/dates.h"
#include "platform/numconv.h"
#include "storage/storage_internal.h"
#include "storage/time_report.h"

using namespace dhs;

namespace {

// Supplies time readings and prints them on the unit in gSAFE.IW. TIME00 asks the clock behind
// gClock for seconds within the day and adds the days counted in gTime, so its real time runs on
// past midnight. A caller first takes an absolute reading, then passes the same variables back to
// have them replaced by the time elapsed. Clock and day count are shared by all callers.
double systemSecondsOfDay() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  const time_t t = ts.tv_sec;
  localtime_r(&t, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec * 1e-9;
}

double (*gClock)() = systemSecondsOfDay;

struct TimeState {
  double lastReading = 0.0;  // seconds within the day
  double dayOffset = 0.0;    // multiple of 86400 s
} gTime;

// Valid for 0 to 9 only; callers split two-digit values with / 10 and % 10.
std::string digit(int d) { return std::string(1, static_cast<char>('0' + d)); }

void channelForm(int u, float cpu, float chan, float real) {
  line(u, "            " " CAU TIME        :" + fw(cpu, 10, 3));
  line(u, "            " " CHANNEL TIME    :" + fw(chan, 10, 3));
  line(u, "            " " REAL-CLOCK TIME :" + fw(real, 10, 3));
}

}  // namespace

// The day count and last reading stay, so a new clock that starts lower counts as a midnight.
// resetTimeReport clears both but also restores the system clock, so call it before this.
void setTimeReportClock(double (*secondsOfDay)()) { gClock = secondsOfDay ? secondsOfDay : systemSecondsOfDay; }

void dhs::resetTimeReport() {
  gTime = TimeState{};
  gClock = systemSecondsOfDay;
}

void TIME00(float& realTime, float& cpuTime, float& channelTime, int mode) {
  const bool print = mode > 1;
  // Modes 2 and 3 are modes 0 and 1 with printing: 3 gives m = 1, a printed difference. Negative
  // modes keep their value and print the caller's numbers without reading the clock.
  const int m = print ? mode - 2 : mode;
  const int u = gSAFE.IW;
  if (m <= -2) {
    line(u, std::string(46, ' ') + "CPU Time:" + fw(cpuTime, 10, 2) + "   Clock Time:" + fw(realTime, 10, 2) +
                "   Channel Time:" + fw(channelTime, 10, 2));
    return;
  }
  if (m == -1) {
    blankLines(u, 1);
    line(u, "     TIME USED  (IN SECONDS)");
    channelForm(u, cpuTime, channelTime, realTime);
    return;
  }
  // The reading within the day; a smaller one than the last means midnight passed.
  double reading = gClock();
  reading -= 86400.0 * llint_sat(reading / 86400.0);
  if (reading < gTime.lastReading) gTime.dayOffset += 86400.0;
  gTime.lastReading = reading;
  // With a last reading of 86390 and a new one of 10, the offset grows by 86400 and real is 86410,
  // 20 s later.
  const double real = reading + gTime.dayOffset;
  int cs = 0;
  CPUCSC(cs);
  const double cpu = cs / 100.0;
  const double chan = 0.0;
  if (m == 0) {
    realTime = static_cast<float>(real);
    cpuTime = static_cast<float>(cpu);
    channelTime = static_cast<float>(chan);
  } else {
    // The arguments come in holding an earlier absolute reading and leave holding the difference.
    cpuTime = static_cast<float>(cpu - cpuTime);
    channelTime = static_cast<float>(chan - channelTime);
    double d = real - realTime;
    if (d < 0) d += 86400.0;
    realTime = static_cast<float>(d);
  }
  if (!print) return;
  if (m == 0) {
    long long s = llint_sat(real + 0.5);
    // For s = 90061 this gives 1 day, remainder 3661, printed as 01:01:01.
    const int days = static_cast<int>(s / 86400);
    s %= 86400;
    const int h = static_cast<int>(s / 3600), mi = static_cast<int>(s / 60 % 60), se = static_cast<int>(s % 60);
    blankLines(u, 1);
    line(u, "     REAL-CLOCK TIME:" + std::string(12, ' ') + iw(days, 2) + " " + digit(h / 10) + digit(h % 10) + ":" +
                digit(mi / 10) + digit(mi % 10) + ":" + digit(se / 10) + digit(se % 10));
    if (channelTime > 2.0f) {
      line(u, "     TOTAL CAU TIME IN SECONDS    :   " + fw(cpuTime, 10, 3));
      line(u, "     TOTAL CHANNEL TIME IN SECONDS:   " + fw(channelTime, 10, 3));
    } else {
      line(u, "     TOTAL CPU TIME IN SECONDS:   " + fw(cpuTime, 10, 3));
    }
    return;
  }
  blankLines(u, 1);
  line(u, "     TIME USED  (IN SECONDS)");
  if (channelTime > 2.0f) {
    channelForm(u, cpuTime, channelTime, realTime);
  } else {
    line(u, "            " " CPU TIME        :" + fw(cpuTime, 10, 3));
    line(u, "            " " REAL-CLOCK TIME :" + fw(realTime, 10, 3));
  }
}
