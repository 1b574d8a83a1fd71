// Entry of the sequential-record reader fuzz target, also run over the seed
// corpus by a test: the bytes are read as a formatted and as an unformatted
// interface file, each with a roomy and a tight reader.
#include "results/interface_records_fuzz.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "results/interface_records.h"
#include "platform/block.h"
#include "platform/record_io.h"

namespace {

constexpr int kUnit = 97;
constexpr int kMaxCalls = 20000;

int readAll(const std::string& path, bool formatted, int maxValues, int maxLines) {
  rio::OpenSpec how;
  how.file = path;
  how.status = "OLD";
  how.form = formatted ? "FORMATTED" : "UNFORMATTED";
  how.action = "READ";
  if (rio::open(kUnit, how) != 0) return -1;
  reset_block(gInterfaceRecordLookAhead);
  Text<8> name;
  float values[104];
  char text[5 * 72];
  int records = 0, nv = 0, lines = 0, ios = 0;
  bool eof = false, complete = true;
  for (int call = 0; call < kMaxCalls; ++call) {
    REDREC(kUnit, formatted ? 1 : 2, name, values, maxValues, nv, text, 72, maxLines, eof, complete, lines, ios);
    if (nv < 0 || nv > maxValues) std::abort();
    ++records;
    if (eof || ios != 0) break;
  }
  rio::close(kUnit);
  reset_block(gInterfaceRecordLookAhead);
  return records;
}

}  // namespace

int fuzz_interface_records_once(const uint8_t* data, size_t size) {
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/haldu-fuzz-records-XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) return -1;
  const bool written = size == 0 || write(fd, data, size) == static_cast<ssize_t>(size);
  close(fd);
  int records = -1;
  if (written) {
    records = readAll(path, true, 100, 5);
    readAll(path, true, 10, 1);
    readAll(path, false, 100, 5);
    readAll(path, false, 10, 1);
  }
  std::remove(path.c_str());
  return records;
}
