// Test hook of the time report.
#pragma once

// Replaces the clock that TIME00 reads (seconds; reduced modulo one day);
// nullptr restores the system's local time of day.
void setTimeReportClock(double (*secondsOfDay)());
