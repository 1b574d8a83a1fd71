// A flush under a crash model of the disk: the writes to a file since its
// last commit are volatile, and a crash keeps any subset of them (the disk
// may keep a later write and lose an earlier one). Every image a crash can
// leave at any point of the flush must reopen, and its head chain must name
// only data that are on the disk.
#include <fcntl.h>

#include <cstring>
#include <string>
#include <vector>

#include "storage_test_support.h"

using namespace storagetest;

namespace {

constexpr const char* kFile = "f.qvd";

// The file under test as the disk layer sees it: its writes grouped by the
// commits that end them, and whether its reads fail.
struct CrashDisk {
  int fd = -1;
  bool failReads = false;
  struct Write {
    long long offset;
    std::string bytes;
  };
  std::vector<std::vector<Write>> intervals{1};  // writes up to each commit, then those after the last
};
CrashDisk& crashDisk() {
  static CrashDisk d;
  return d;
}

bool endsWith(const char* path, const char* tail) {
  const size_t n = std::strlen(path), t = std::strlen(tail);
  return n >= t && std::strcmp(path + n - t, tail) == 0 && (n == t || path[n - t - 1] == '/');
}

int crashOpen(const char* path, int flags, mode_t mode) {
  const int fd = ::open(path, flags, mode);
  if (fd >= 0 && endsWith(path, kFile)) crashDisk().fd = fd;
  return fd;
}

ssize_t crashPread(int fd, void* buf, size_t n, off_t off) {
  if (fd == crashDisk().fd && crashDisk().failReads) {
    errno = EIO;
    return -1;
  }
  return ::pread(fd, buf, n, off);
}

// Writes reach the file at once (later reads of the flush see them); the
// log says which of them a crash may lose.
ssize_t crashPwrite(int fd, const void* buf, size_t n, off_t off) {
  const ssize_t r = ::pwrite(fd, buf, n, off);
  if (fd == crashDisk().fd && r > 0)
    crashDisk().intervals.back().push_back({off, std::string(static_cast<const char*>(buf), static_cast<size_t>(r))});
  return r;
}

int crashFsync(int fd) {
  if (fd == crashDisk().fd) crashDisk().intervals.emplace_back();
  return 0;
}


void openLibrary() {
  gSAFE.LENGT = 99991;
  gSAFE.IPSWCD = gSAFE.IPSWMD = gSAFE.IPSWAL = gSAFE.IPSWSA = -1;
  int ncda = 99, nsf = 0, nwr = 0;
  const int mnws[7] = {1, 1, 1, 1, 1, 1, 1}, mcdfu[2] = {8, 9}, mmdfu[7] = {10, 0, 0, 0, 0, 0, 0};
  OPEN00(ncda, 7, nsf, nwr, nullptr, mnws, mcdfu, mmdfu, nullptr);
}

std::string open(int f, const std::string& name, const std::string& status, int unit) {
  Text<80> n(name);
  Text<8> st(status);
  int nws = 1;
  MAOP02(f, nws, unit, n, st);
  return std::string(rtrim(st.view()));
}

std::vector<int> wordsOf(const std::string& bytes) {
  std::vector<int> w(bytes.size() / 4);
  if (!w.empty()) std::memcpy(w.data(), bytes.data(), w.size() * 4);
  return w;
}

// What is wrong with the head chain of an image ("" when nothing is): it
// must run from word 1 through known packets and "IEXT" continuations to
// "IEND" within the image, and every "RESULTS" packet's key word must name
// a word that holds `named`.
std::string chainProblem(const std::vector<int>& w, int named) {
  const long long size = static_cast<long long>(w.size());
  long long pos = 1;
  for (int packets = 0; packets < 100; ++packets) {
    if (pos < 1 || pos + 5 > size) return "chain leaves the file at word " + std::to_string(pos);
    const int* p = &w[static_cast<size_t>(pos - 1)];
    auto is = [&](const char* eight) { return std::equal(p, p + 3, label(eight).begin()); };
    if (is("IEND    ")) return "";
    const int len = p[3];
    if (len < 1) return "packet of length " + std::to_string(len) + " at word " + std::to_string(pos);
    if (is("IEXT    ")) {
      pos = p[5];
      continue;
    }
    if (is("RESULTS ")) {
      const long long key = p[5];
      if (key < 1 || key > size || w[static_cast<size_t>(key - 1)] != named)
        return "results packet names word " + std::to_string(key) + ", which does not hold its data";
    } else if (!is("TEVLIN  ") && !is("FILENAME") && !is("ALLOCATE")) {
      return "unknown label at word " + std::to_string(pos);
    }
    pos += 3 + len;
  }
  return "chain does not end";
}

class FlushCrash : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    crashDisk() = CrashDisk{};
  }
  void TearDown() override {
    cio_reset_backend();
    crashDisk() = CrashDisk{};
    StorageTest::TearDown();
  }
};

// A file whose head goes on in an extension area: data sectors 1 to 3
// written, and in one flush "IEND" turned into an "IEXT" packet leading to
// an area in sector 5 that holds a "RESULTS" packet naming the data and the
// new "IEND". The flush runs with the disk readable and with the file's
// reads failing: it then cannot tell which words of the head the chain on
// the disk reaches, and the head sectors go to the disk whole, their order
// and the commits between them alone keeping the chain whole. Every subset
// of the writes between two commits, on the image of all writes before
// them, must reopen with a chain that names only data on the disk.
TEST_F(FlushCrash, EverySubsetOfTheUncommittedWritesLeavesAConsistentHead) {
  for (const bool failReads : {false, true}) {
    SCOPED_TRACE(failReads ? "reads of the file fail during the flush" : "the file is readable");
    restart();
    crashDisk() = CrashDisk{};
    CioBackend& b = cio_backend();
    b.open = crashOpen;
    openLibrary();
    ASSERT_EQ(open(2, kFile, "NEW", 12), "EMPTY");
    FLSH02(2);  // the head of the new file on the disk
    ASSERT_EQ(gSAFE.IERR, 0);
    std::vector<int> data(3000);
    for (int i = 0; i < 3000; ++i) data[static_cast<size_t>(i)] = 1 + i;
    int ip = 1025;
    MAWS02(2, ip, 3000, data.data());  // sectors 1 to 3
    const int iendAt = iendPacketAt(2);
    ip = iendAt + 1;
    int at = 0;
    MARS02(2, ip, 1, &at);
    ASSERT_EQ(at, word("IEND"));
    extendHeadChain(2, iendAt, 1025);  // the new results name data word 1025
    ASSERT_EQ(gSAFE.IERR, 0);

    const std::string before = haldutest::readFile(kFile);
    crashDisk().intervals.assign(1, {});
    b.pread = crashPread;
    b.pwrite = crashPwrite;
    b.fsync = crashFsync;
    crashDisk().failReads = failReads;
    FLSH02(2);
    crashDisk().failReads = false;
    EXPECT_EQ(gSAFE.IERR, 0);
    cio_reset_backend();
    const std::vector<std::vector<CrashDisk::Write>> intervals = crashDisk().intervals;
    ASSERT_GE(intervals.size(), 2u);
    EXPECT_TRUE(intervals.back().empty());  // the flush ends with a commit
    const std::string after = haldutest::readFile(kFile);
    MACL02(2);
    gSAFE.IERR = 0;

    auto play = [](std::string& image, const CrashDisk::Write& w) {
      const size_t to = static_cast<size_t>(w.offset);
      if (image.size() < to + w.bytes.size()) image.resize(to + w.bytes.size(), '\0');
      image.replace(to, w.bytes.size(), w.bytes);
    };
    // The whole flush leaves the new chain.
    EXPECT_EQ(chainProblem(wordsOf(after), 1), "");
    std::vector<int> last = wordsOf(after);
    ASSERT_GE(last.size(), static_cast<size_t>(iendAt + 1));
    EXPECT_EQ(last[static_cast<size_t>(iendAt)], word("IEXT"));

    std::string committed = before;
    int images = 0;
    for (size_t i = 0; i < intervals.size(); ++i) {
      const std::vector<CrashDisk::Write>& writes = intervals[i];
      ASSERT_LE(writes.size(), 12u);
      for (unsigned kept = 0; kept < (1u << writes.size()); ++kept) {
        std::string image = committed;
        std::string which;
        for (size_t k = 0; k < writes.size(); ++k) {
          if (!(kept >> k & 1u)) continue;
          play(image, writes[k]);
          which += " " + std::to_string(writes[k].offset / 4096);
        }
        const std::string what =
            "after commit " + std::to_string(i) + " of the flush, kept the writes of sectors {" + which + " }";
        ++images;
        EXPECT_EQ(chainProblem(wordsOf(image), 1), "") << what;
        // The image reopens as the library opens a file it finds.
        haldutest::writeFile("c.qvd", image);
        restart();
        openLibrary();
        EXPECT_NE(open(3, "c.qvd", "OLD", 13), "ERROR") << what;
        EXPECT_EQ(gSAFE.IERR, 0) << what;
        gSAFE.IERR = 0;
        MACL02(0);
        gSAFE.IERR = 0;
      }
      for (const CrashDisk::Write& w : writes) play(committed, w);
    }
    EXPECT_EQ(committed, after);
    EXPECT_GT(images, 4);
  }
}

}  // namespace
