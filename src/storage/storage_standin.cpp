// The storage control block, the time report, and the least opening and
// closing of storage files until the library is built; the print line.
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "frame/standin_status.h"
#include "platform/record_io.h"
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

// Least form of the word transfers until the buffer pool is built: the words
// of each storage file live in memory. A test makes a transfer fail through
// standin_status("MARD02") or ("MAWT02").
namespace {
std::map<int, std::vector<float>> gStandinWords;
std::vector<float>& words_of(int file, long long last) {
  std::vector<float>& w = gStandinWords[file];
  if (static_cast<long long>(w.size()) < last) w.resize(static_cast<size_t>(last), 0.0f);
  return w;
}
}  // namespace

void MARD02(int IFILE, int& IPT, int NW, float* BUF) {
  if (gSAFE.IERR < 0) return;
  if (const int s = standin_status("MARD02"); s < 0 || IPT < 1 || NW < 0) {
    gSAFE.IERR = s < 0 ? s : -1;
    return;
  }
  std::vector<float>& w = words_of(IFILE, static_cast<long long>(IPT) + NW - 1);
  for (int i = 0; i < NW; ++i) BUF[i] = w[static_cast<size_t>(IPT - 1 + i)];
  IPT += NW;
}

void MAWT02(int IFILE, int& IPT, int NW, const float* BUF) {
  if (gSAFE.IERR < 0) return;
  if (const int s = standin_status("MAWT02"); s < 0 || IPT < 1 || NW < 0) {
    gSAFE.IERR = s < 0 ? s : -1;
    return;
  }
  std::vector<float>& w = words_of(IFILE, static_cast<long long>(IPT) + NW - 1);
  for (int i = 0; i < NW; ++i) w[static_cast<size_t>(IPT - 1 + i)] = BUF[i];
  IPT += NW;
}

void PRLN05(CharRef LINE) {
  const int n = LINE.n;
  if (n > 132) {
    for (int k = 0; k < 3; ++k) rio::write_line(6, "");
    rio::writef(6, "('  ***WARNING*** FROM PRINT MODULE. ')");
    rio::writef(6, "(' NEXT LINE HAS',I4,' CHARACTERS - TRUNCATED TO',I4)", n, 132);
  }
  const int m = n > 131 ? 131 : (n < 0 ? 0 : n);
  rio::write_line(6, " " + std::string(LINE.p, static_cast<size_t>(m)));
  LINE.blank();
}
