// The word file layer over POSIX files (64-bit byte offsets).
#include "storage/cio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "storage/storage_internal.h"

namespace {

// Opens, reads, writes, commits, closes and renames files addressed in 4-byte words. The
// operations reach the system through the replaceable table gBackend, and both read paths and the
// write path share moveAll, which carries on after short or interrupted calls. CioOpen enters a
// descriptor in the tables for swap flags, open handles and names. CioClose removes it from the
// last two, and resetCio closes whatever is still open and empties all three. Errors are returned
// in the arguments.
int sysOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

// The entries must follow the field order of CioBackend. The system's open is variadic and does
// not fit a pointer with three fixed parameters, hence sysOpen.
const CioBackend kSystem = {sysOpen, ::pread, ::pwrite, ::fsync, ::close,
                            ::rename, ::unlink, ::access, ::fstat, ::preadv};

CioBackend gBackend = kSystem;

// Swap flag per descriptor; grows to cover every descriptor handed out.
std::vector<int> gSwapFlags;
// Descriptors opened here and not yet closed.
std::set<int> gOpenHandles;
// The name and the scratch flag of each open descriptor, for reports.
struct HandleFile {
  std::string name;
  bool scratch = false;
};
std::map<int, HandleFile> gHandleFiles;

// The name without trailing blanks, keeping at least its first character.
std::string cutName(std::string_view name) {
  std::string_view t = rtrim(name);
  if (t.empty() && !name.empty()) t = name.substr(0, 1);
  return std::string(t);
}

// Turns the bytes 1 2 3 4 of each word into 4 3 2 1, in place.
void reverseWords(unsigned char* p, long long words) {
  for (long long i = 0; i < words; ++i, p += 4) {
    std::swap(p[0], p[3]);
    std::swap(p[1], p[2]);
  }
}

// Calls one transfer of the bytes from `done` on until all total bytes have
// moved, the file ends (a transfer of 0) or a transfer fails (its errno in
// err); an interrupted call is made again. The bytes moved.
template <class Transfer>
size_t moveAll(size_t total, int& err, Transfer transfer) {
  size_t moved = 0;
  while (moved < total) {
    // The callback gets the bytes moved so far and works out its own buffer and file offsets: if
    // the first call moves 4096 of 10000 bytes, the next starts at 4096. An error after that keeps
    // the 4096 and sets err too.
    const ssize_t r = transfer(moved);
    if (r < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    if (r == 0) break;
    moved += static_cast<size_t>(r);
  }
  return moved;
}

}  // namespace

CioBackend& cio_backend() { return gBackend; }
void cio_reset_backend() { gBackend = kSystem; }

void CioOpen(int MODE, int& IERRNO, int& IHANDLE, int& NWORDS, std::string_view NAME) {
  IERRNO = 0;
  IHANDLE = 0;
  NWORDS = 0;
  const std::string name = cutName(NAME);
  if (name.size() > 512) {
    IHANDLE = -1;
    return;
  }
  int flags = O_CLOEXEC;
  mode_t perm = 0666;
  // No mode truncates, so 3 keeps the contents of an existing file. Modes 1 and 5 fail if the name
  // exists, and 5 also refuses a symbolic link.
  switch (MODE) {
    case 1: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    case 2: flags |= O_RDWR; break;
    case 3: flags |= O_RDWR | O_CREAT; break;
    case 5: flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW; perm = 0600; break;
    case 6: flags |= O_RDONLY; break;
    default:
      IHANDLE = -1;
      IERRNO = EINVAL;
      return;
  }
  int fd;
  do {
    fd = gBackend.open(name.c_str(), flags, perm);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    IERRNO = errno;
    IHANDLE = -1;
    return;
  }
  // A scratch file lives only through its handle.
  if (MODE == 5) gBackend.unlink(name.c_str());
  struct stat st{};
  // A failing fstat does not fail the open; NWORDS just stays 0. A trailing part of a word is not
  // counted, so 4099 bytes give 1024 words.
  if (gBackend.fstat(fd, &st) == 0) {
    const long long words = static_cast<long long>(st.st_size) / 4;
    NWORDS = words > INT_MAX ? INT_MAX : static_cast<int>(words);
  }
  // Descriptor 0 is never handed out to the storage layer: handles are >= 1.
  if (static_cast<size_t>(fd) >= gSwapFlags.size()) gSwapFlags.resize(static_cast<size_t>(fd) + 1, 0);
  // The system reuses descriptor numbers and CioClose leaves the flag alone, so a flag from an
  // earlier file must be cleared here. CioSetSwap therefore has to come after CioOpen.
  gSwapFlags[static_cast<size_t>(fd)] = 0;
  gOpenHandles.insert(fd);
  gHandleFiles[fd] = HandleFile{name, MODE == 5};
  IHANDLE = fd;
}

void CioTransfer(int IHANDLE, int IOP, int IPOS, int NW, void* BUF, int& IERRNO, int& NDONE) {
  IERRNO = 0;
  NDONE = 0;
  if (IPOS < 0 || IHANDLE < 0) {
    IERRNO = IPOS < 0 ? EINVAL : EBADF;
    NDONE = -1;
    return;
  }
  const bool write = IOP == 1;
  const int swap = CioSwapFlag(IHANDLE);
  if (write && swap != 0) {
    IERRNO = EPERM;
    NDONE = -1;
    return;
  }
  if (NW <= 0) return;
  // A larger request is cut, not refused: 300000000 words become 268431360, and the caller learns
  // this only from NDONE.
  const long long words = NW > kCioMaxWords ? kCioMaxWords : NW;
  const size_t total = static_cast<size_t>(words) * 4;
  // The cast comes before the multiplication because word 1000000000 lies at byte 4000000000,
  // beyond the range of int.
  const off_t start = static_cast<off_t>(IPOS) * 4;
  auto* p = static_cast<unsigned char*>(BUF);
  int err = 0;
  const size_t moved = moveAll(total, err, [&](size_t done) {
    return write ? gBackend.pwrite(IHANDLE, p + done, total - done, start + static_cast<off_t>(done))
                 : gBackend.pread(IHANDLE, p + done, total - done, start + static_cast<off_t>(done));
  });
  // Rounds up so that a part of a word at the end is swapped as well: 10 bytes swap 3 words
  // although NDONE is 2. This stays inside the buffer because the total is a multiple of 4.
  if (swap != 0 && moved > 0) reverseWords(p, static_cast<long long>((moved + 3) / 4));
  IERRNO = err;
  // An error after some bytes have moved gives a count of zero or more together with IERRNO, so
  // callers have to test both.
  NDONE = (err != 0 && moved == 0) ? -1 : static_cast<int>(moved / 4);
}

void CioReadAreas(int IHANDLE, int IPOS, int NW, int NWS, int* const* BUFS, int& IERRNO, int& NDONE) {
  IERRNO = 0;
  NDONE = 0;
  if (IPOS < 0 || IHANDLE < 0 || NWS < 1) {
    IERRNO = IHANDLE < 0 ? EBADF : EINVAL;
    NDONE = -1;
    return;
  }
  if (gBackend.preadv == kSystem.preadv && gBackend.pread != kSystem.pread) {
    IERRNO = ENOSYS;
    NDONE = -1;
    return;
  }
  if (NW <= 0) return;
  // Rounds up to count a partly filled last area: 1000 words in areas of 512 need 2. The limit
  // below protects the fixed array iov.
  const long long areas = (static_cast<long long>(NW) + NWS - 1) / NWS;
  if (areas > kCioMaxAreas) {
    IERRNO = EINVAL;
    NDONE = -1;
    return;
  }
  const size_t areaBytes = static_cast<size_t>(NWS) * 4;
  const size_t total = static_cast<size_t>(NW) * 4;
  const off_t start = static_cast<off_t>(IPOS) * 4;
  iovec iov[kCioMaxAreas];
  int err = 0;
  const size_t moved = moveAll(total, err, [&](size_t done) {
    // The areas from the first byte not yet read on.
    int count = 0;
    // The list is rebuilt for each call, since a short read can end inside an area. With areas of
    // 2048 bytes, a total of 4000 and 3000 done, it starts 952 bytes into BUFS[1], asks for 1000
    // bytes and ends there.
    for (size_t at = done; at < total; at = (at / areaBytes + 1) * areaBytes) {
      const size_t in = at % areaBytes;
      iov[count].iov_base = reinterpret_cast<unsigned char*>(BUFS[at / areaBytes]) + in;
      iov[count].iov_len = std::min(areaBytes - in, total - at);
      ++count;
    }
    return gBackend.preadv(IHANDLE, iov, count, start + static_cast<off_t>(done));
  });
  if (CioSwapFlag(IHANDLE) != 0) {
    // The areas need not be adjacent in memory, so each is swapped by itself, the last one only as
    // far as it was filled.
    for (size_t at = 0; at < moved; at += areaBytes) {
      const size_t bytes = std::min(areaBytes, moved - at);
      reverseWords(reinterpret_cast<unsigned char*>(BUFS[at / areaBytes]), static_cast<long long>((bytes + 3) / 4));
    }
  }
  IERRNO = err;
  NDONE = (err != 0 && moved == 0) ? -1 : static_cast<int>(moved / 4);
}

// The name and scratch flag are forgotten even if close fails, so ask for them beforehand. There
// is no retry as in CioCommit: on Linux the descriptor is released even when close is interrupted,
// and a second call could hit a number already reused.
void CioClose(int IHANDLE, int& IERRNO, int& ISTAT) {
  IERRNO = 0;
  ISTAT = 0;
  gOpenHandles.erase(IHANDLE);
  gHandleFiles.erase(IHANDLE);
  if (gBackend.close(IHANDLE) != 0) {
    IERRNO = errno;
    ISTAT = -1;
  }
}

void CioCommit(int IHANDLE, int& IERRNO, int& ISTAT) {
  IERRNO = 0;
  ISTAT = 0;
  int r;
  do {
    r = gBackend.fsync(IHANDLE);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    IERRNO = errno;
    ISTAT = -1;
  }
}

void CioRename(std::string_view OLDNAME, std::string_view NEWNAME, int& IERRNO, int& ISTAT) {
  IERRNO = 0;
  const std::string from = cutName(OLDNAME), to = cutName(NEWNAME);
  if (from.size() > 512 || to.size() > 512) {
    ISTAT = -17;
    return;
  }
  // A missing file is reported as 1 with IERRNO 0, which sets it apart from the negative failures.
  if (gBackend.access(from.c_str(), F_OK) != 0) {
    ISTAT = 1;
    return;
  }
  // The rename itself needs rights on the directory, not on the file, so this test is what refuses
  // a write-protected file.
  if (gBackend.access(from.c_str(), W_OK) != 0) {
    IERRNO = errno;
    ISTAT = -18;
    return;
  }
  if (gBackend.access(to.c_str(), F_OK) == 0 && gBackend.unlink(to.c_str()) != 0) {
    IERRNO = errno;
    ISTAT = -16;
    return;
  }
  if (gBackend.rename(from.c_str(), to.c_str()) != 0) {
    IERRNO = errno;
    ISTAT = -1;
    return;
  }
  ISTAT = 0;
}

// Any value other than 0 turns swapping on for reads and makes CioTransfer refuse writes. Negative
// handles are ignored, and the table grows if needed.
void CioSetSwap(int IHANDLE, int IFLAG) {
  if (IHANDLE < 0) return;
  if (static_cast<size_t>(IHANDLE) >= gSwapFlags.size()) gSwapFlags.resize(static_cast<size_t>(IHANDLE) + 1, 0);
  gSwapFlags[static_cast<size_t>(IHANDLE)] = IFLAG;
}

int CioSwapFlag(int IHANDLE) {
  if (IHANDLE < 0 || static_cast<size_t>(IHANDLE) >= gSwapFlags.size()) return 0;
  return gSwapFlags[static_cast<size_t>(IHANDLE)];
}

std::string CioFileName(int IHANDLE) {
  const auto it = gHandleFiles.find(IHANDLE);
  return it == gHandleFiles.end() ? std::string() : it->second.name;
}

bool CioIsScratch(int IHANDLE) {
  const auto it = gHandleFiles.find(IHANDLE);
  return it != gHandleFiles.end() && it->second.scratch;
}

void CioErrorText(int IERRNO, CharRef TEXT) {
  char buf[256];
  // This form of strerror_r returns a pointer that need not be buf, so the text is taken from msg.
  // A text that fills the field is cut and has no closing NUL.
  const char* msg = strerror_r(IERRNO, buf, sizeof buf);
  const size_t n = std::min<size_t>(std::strlen(msg), static_cast<size_t>(TEXT.n));
  std::memcpy(TEXT.p, msg, n);
  if (static_cast<int>(n) < TEXT.n) std::memset(TEXT.p + n, '\0', static_cast<size_t>(TEXT.n) - n);
}

void dhs::resetCio() {
  // Closes through the system directly, so a replaced close in the table is not called.
  for (const int fd : gOpenHandles) ::close(fd);
  gOpenHandles.clear();
  gHandleFiles.clear();
  gSwapFlags.clear();
  gBackend = kSystem;
}
