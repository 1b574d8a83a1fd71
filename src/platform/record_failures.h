// Output that failed in the record I/O layer, and the low-level calls under
// every file unit.
//
// The first write, flush or close of a file connected to a unit that fails
// is kept until cleared. A connection that failed takes no more records
// (every later write gives the same status), so that its file holds a clean
// beginning of what was written. The standard units are not counted.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace rio {

struct OutputFailure {
  int unit;
  std::string file;  // as given to open; "" for a scratch file
  int status;        // a code of the I/O status text table
};
const std::vector<OutputFailure>& output_failures();
void clear_output_failures();
// The failure kept for a connected unit, or 0.
int failure_of(int unit);
// Flushes every connected unit; the first failed status or 0.
int flush_all();

// The low-level calls under every file unit: a stream's buffer goes to the
// file through write (which may write less than asked and is then called
// again for the rest) and a connection ends with close. Tests replace them to
// make writes fail (a full disk, an I/O error, a short write) or a close fail.
struct RecordBackend {
  ssize_t (*write)(int fd, const void* buf, size_t n);
  int (*close)(int fd);
};
RecordBackend& record_backend();
// Back to the system calls.
void reset_record_backend();

}  // namespace rio
