// Least opening and closing of storage files and least word transfers
// until the library's file heads and buffer pool are built.
#include <map>
#include <vector>

#include "frame/standin_status.h"
#include "storage/storage_services.h"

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
