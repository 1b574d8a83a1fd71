// Shared set-up of the storage tests: a fresh folder as the working
// directory, the library's blocks reset, the print unit captured, and a
// replaceable disk layer with injected faults.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "storage/cio.h"
#include "storage/storage_internal.h"
#include "storage/storage_services.h"
#include "support/test_support.h"

namespace storagetest {

namespace fs = std::filesystem;

// Faults injected through the disk layer; the counters reset per test.
struct Faults {
  long long writeBudget = -1;  // bytes pwrite may still move before ENOSPC (-1: unlimited)
  int readErrno = 0;           // errno of every pread (0: none)
  int interruptEvery = 0;      // every n-th call first fails with EINTR
  size_t maxChunk = 0;         // largest bytes moved by one call (0: all)
  bool failFsync = false;
  bool failRename = false;
  bool failClose = false;
  int writeErrno = 0;          // errno of every pwrite (0: none)
  int readvErrno = 0;          // errno of every preadv alone (0: none)
  int calls = 0;
  int vectoredCalls = 0;       // preadv calls that reached the faults
  long long bytesWritten = 0;
  // Every successful transfer: (write?, byte offset, bytes).
  struct Op {
    bool write;
    long long offset;
    long long bytes;
    bool vectored = false;  // a read by preadv
  };
  std::vector<Op> log;
};
inline Faults& faults() {
  static Faults f;
  return f;
}

inline bool interrupt() {
  Faults& f = faults();
  ++f.calls;
  if (f.interruptEvery > 0 && f.calls % f.interruptEvery == 0) {
    errno = EINTR;
    return true;
  }
  return false;
}

inline ssize_t faultyPread(int fd, void* buf, size_t n, off_t off) {
  if (interrupt()) return -1;
  if (faults().readErrno != 0) {
    errno = faults().readErrno;
    return -1;
  }
  if (faults().maxChunk > 0 && n > faults().maxChunk) n = faults().maxChunk;
  const ssize_t r = ::pread(fd, buf, n, off);
  if (r > 0) faults().log.push_back({false, static_cast<long long>(off), static_cast<long long>(r)});
  return r;
}

// The vectored read under the same faults as faultyPread (maxChunk caps the
// bytes of the whole call), logged as one read.
inline ssize_t faultyPreadv(int fd, const struct iovec* iov, int iovcnt, off_t off) {
  Faults& f = faults();
  if (interrupt()) return -1;
  ++f.vectoredCalls;
  if (f.readErrno != 0 || f.readvErrno != 0) {
    errno = f.readErrno != 0 ? f.readErrno : f.readvErrno;
    return -1;
  }
  std::vector<struct iovec> v(iov, iov + iovcnt);
  if (f.maxChunk > 0) {
    size_t left = f.maxChunk;
    for (auto& e : v) {
      e.iov_len = std::min(e.iov_len, left);
      left -= e.iov_len;
    }
  }
  const ssize_t r = ::preadv(fd, v.data(), iovcnt, off);
  if (r > 0) f.log.push_back({false, static_cast<long long>(off), static_cast<long long>(r), true});
  return r;
}

inline ssize_t faultyPwrite(int fd, const void* buf, size_t n, off_t off) {
  Faults& f = faults();
  if (interrupt()) return -1;
  if (f.writeErrno != 0) {
    errno = f.writeErrno;
    return -1;
  }
  if (f.maxChunk > 0 && n > f.maxChunk) n = f.maxChunk;
  if (f.writeBudget >= 0) {
    if (f.writeBudget == 0) {
      errno = ENOSPC;
      return -1;
    }
    if (static_cast<long long>(n) > f.writeBudget) n = static_cast<size_t>(f.writeBudget);
  }
  const ssize_t r = ::pwrite(fd, buf, n, off);
  if (r > 0 && f.writeBudget >= 0) f.writeBudget -= r;
  if (r > 0) f.bytesWritten += r;
  if (r > 0) f.log.push_back({true, static_cast<long long>(off), static_cast<long long>(r)});
  return r;
}

inline int faultyFsync(int fd) {
  if (faults().failFsync) {
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}

inline int faultyRename(const char* a, const char* b) {
  if (faults().failRename) {
    errno = EACCES;
    return -1;
  }
  return ::rename(a, b);
}

inline int faultyClose(int fd) {
  ::close(fd);
  if (faults().failClose) {
    errno = EIO;
    return -1;
  }
  return 0;
}

// Installs the faulty layer (all faults off until a test sets them).
inline void installFaultyDisk() {
  faults() = Faults{};
  CioBackend& b = cio_backend();
  b.pread = faultyPread;
  b.preadv = faultyPreadv;
  b.pwrite = faultyPwrite;
  b.fsync = faultyFsync;
  b.rename = faultyRename;
  b.close = faultyClose;
}

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_storage_state();
    faults() = Faults{};
    print_ = std::make_unique<haldutest::UnitCapture>(6);
  }
  void TearDown() override {
    print_.reset();
    reset_storage_state();
  }
  // The lines printed on unit 6 so far (the capture ends).
  std::vector<std::string> printed() { return print_->textLines(); }
  // A new capture of unit 6 and a library in its initial state.
  void restart() {
    print_.reset();
    print_ = std::make_unique<haldutest::UnitCapture>(6);
    reset_storage_state();
  }
  std::string printedText() { return print_->text(); }
  // A file of the test's folder by its name relative to it (the working
  // folder): the library's name fields hold it whatever the folder's path.
  static std::string path(const std::string& name) { return name; }

  haldutest::TempDir dir_;
  haldutest::ScopedWorkingDir cwd_{dir_.path()};
  std::unique_ptr<haldutest::UnitCapture> print_;
};

// Opens nmdf MD-files (scratch files on units 21...) with the block-size
// requests given, without CD-arrays, and a pool in a work area of lengt words.
inline void openPool(const std::vector<int>& requests, int lengt = 1000000, int nwr = 1024) {
  gSAFE.LENGT = lengt;
  const int n = static_cast<int>(requests.size());
  std::vector<int> units(static_cast<size_t>(n)), maxlen(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) units[static_cast<size_t>(i)] = 21 + i;
  MDOP00(n, nwr, requests.data(), units.data(), maxlen.data());
  BUOP01();
}

// Opens MD-files on units 21... (block-size requests given), the master
// and CD files with ncda CD-arrays on units 31 and 32, the pool and the
// allocation account, as the library's opening does.
inline void openStore(const std::vector<int>& requests, int ncda = 99, int lengt = 1000000) {
  gSAFE.LENGT = lengt;
  const int n = static_cast<int>(requests.size());
  gSAFE.NCDA = ncda;
  std::vector<int> units(static_cast<size_t>(n)), maxlen(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) units[static_cast<size_t>(i)] = 21 + i;
  int nwr = 1024;
  MDOP00(n, nwr, requests.data(), units.data(), maxlen.data());
  const int cdUnits[2] = {31, 32};
  CDOP00(ncda, nwr, cdUnits);
  BUOP01();
  ALOP03(nwr, units.data(), maxlen.data());
}

// The words of MD-file `file` as they are on disk, read through its handle.
inline std::vector<int> fileWords(int file) {
  const int indu = dhs::slotWord(file, 16);
  const int fd = dhs::W(indu + 6);
  struct stat st {};
  fstat(fd, &st);
  std::vector<int> w(static_cast<size_t>(st.st_size / 4));
  if (!w.empty() && ::pread(fd, w.data(), w.size() * 4, 0) < 0) w.clear();
  return w;
}

// Four characters taken as one word in memory order.
inline int word(const char* four) {
  int w;
  std::memcpy(&w, four, 4);
  return w;
}

// The word address of the "IEND" pair in the head of an open file, walking
// its packets (label pair, length) from word 1; at most five packets.
inline int iendPacketAt(int file) {
  int at = 1;
  for (int k = 0; k < 5; ++k) {
    int w[4] = {};
    int ip = at;
    MARS02(file, ip, 4, w);
    if (w[1] == word("IEND")) break;
    at += 3 + w[3];
  }
  return at;
}

// A head packet's label words: the packet kind and eight characters.
inline std::vector<int> label(const char* eight) { return {2051, word(eight), word(eight + 4)}; }

// Continues the head chain of an open file in an area of sector 5: an
// "IEXT" packet where the "IEND" pair at word iendAt stood, then a
// "RESULTS" packet naming data word `named` and an "IEND" packet in the
// area. Returns the area's first word and the packets as written.
struct HeadChainExtension {
  int area = 5 * 1024 + 1;
  std::vector<int> ext, tail;  // the "IEXT" packet; the packets of the area
};
inline HeadChainExtension extendHeadChain(int file, int iendAt, int named) {
  HeadChainExtension x;
  x.ext = label("IEXT    ");
  for (int v : {5, 0, x.area, 512, 0}) x.ext.push_back(v);
  x.tail = label("RESULTS ");
  for (int v : {5, 1, named, 0, 0}) x.tail.push_back(v);
  for (int v : label("IEND    ")) x.tail.push_back(v);
  for (int v : {5, 0, 0, 0, 0}) x.tail.push_back(v);
  int ip = x.area;
  MAWS02(file, ip, static_cast<int>(x.tail.size()), x.tail.data());
  ip = iendAt;
  MAWS02(file, ip, static_cast<int>(x.ext.size()), x.ext.data());
  return x;
}

inline bool contains(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines) {
    if (l.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace storagetest
