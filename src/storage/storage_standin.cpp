// The storage control block, the time report, and the least opening and
// closing of storage files until the library is built.
#include <ctime>

#include "storage/storage_services.h"

SAFE gSAFE;

void TIME00(float& realTime, float& cpuTime, float& channelTime, int mode) {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  static const double start = static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
  realTime = static_cast<float>(static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9 - start);
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  cpuTime = static_cast<float>(static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9);
  channelTime = 0.0f;
}

void MACL02(int) {}
void MAOP02(int, int, int, std::string_view, std::string_view) {}
