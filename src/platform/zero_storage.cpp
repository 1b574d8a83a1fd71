#include "platform/block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

void clear_zero_storage(void* p, std::size_t n) {
  const long pageSize = sysconf(_SC_PAGESIZE);
  const std::size_t page = pageSize > 0 ? static_cast<std::size_t>(pageSize) : 4096;
  auto* bytes = static_cast<unsigned char*>(p);
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(bytes);
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t last = (start + n) / page * page;
  // Small areas, and areas with no whole page inside, are simply written.
  if (n < 16 * page || last <= first) {
    std::memset(bytes, 0, n);
    return;
  }
  std::memset(bytes, 0, first - start);
  std::memset(reinterpret_cast<unsigned char*>(last), 0, start + n - last);
  // The whole pages go back to the system, which gives zero pages when they
  // are next touched; should it refuse, they are written.
  if (madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) != 0)
    std::memset(reinterpret_cast<unsigned char*>(first), 0, last - first);
}
