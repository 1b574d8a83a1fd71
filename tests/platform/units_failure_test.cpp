// Output files that fail under the record I/O layer: a full disk, an I/O
// error, short writes and a failed close, injected through the replaceable
// low-level calls, and /dev/full.
#include <unistd.h>

#include <cerrno>
#include <string>

#include "units_test_util.h"

using namespace rio;

namespace {

// The fake device: takes `room` bytes in all, at most `chunk` bytes a call,
// then fails with `error`; a close fails with EIO when `closeFails` is set.
struct FakeDevice {
  size_t room = 0;
  size_t chunk = 0;
  int error = ENOSPC;
  bool closeFails = false;
  int writeCalls = 0;
};
FakeDevice gDevice;

ssize_t fakeWrite(int fd, const void* buf, size_t n) {
  ++gDevice.writeCalls;
  if (gDevice.room == 0) {
    errno = gDevice.error;
    return -1;
  }
  size_t take = n < gDevice.room ? n : gDevice.room;
  if (gDevice.chunk > 0 && take > gDevice.chunk) take = gDevice.chunk;
  const ssize_t w = ::write(fd, buf, take);
  if (w > 0) gDevice.room -= static_cast<size_t>(w);
  return w;
}

int fakeClose(int fd) {
  const int r = ::close(fd);
  if (gDevice.closeFails) {
    errno = EIO;
    return -1;
  }
  return r;
}

class UnitFailureTest : public UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    gDevice = FakeDevice{};
    record_backend().write = fakeWrite;
    record_backend().close = fakeClose;
  }
  void TearDown() override {
    UnitsTest::TearDown();  // puts the system calls back
    gDevice = FakeDevice{};
  }
  void openOut(int unit, const std::string& name) {
    ASSERT_EQ(rio::open(unit, {.file = path(name), .status = "REPLACE"}), 0);
  }
};

// Record k of a file: 99 characters and the line end.
std::string record(int k) {
  std::string r = std::to_string(k);
  r.resize(99, '.');
  return r;
}

}  // namespace

// What a failing device makes of a unit, by the device's fault: the status of
// the write, flush or close that meets it, the one failure kept with the
// unit and its file, and a file that holds whole buffers up to the fault and
// nothing after it.
TEST_F(UnitFailureTest, AFailingDeviceFailsTheConnectionOnce) {
  struct Case {
    const char* name;
    int error;     // errno of the device
    size_t room;   // bytes the device takes
    int status;    // status kept
  };
  const Case cases[] = {
      {"full disk", ENOSPC, 70000, IOS_DISK_FULL},
      {"quota", EDQUOT, 70000, IOS_DISK_FULL},
      {"I/O error", EIO, 0, IOS_WRITE_ERROR},
      {"read-only file system", EROFS, 0, IOS_READONLY_FS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_output_failures();
    gDevice = FakeDevice{.room = c.room, .error = c.error};
    openOut(10, "out.txt");
    int first = 0;
    // 200 kB: the stream hands the device three buffers.
    for (int k = 1; k <= 2000 && first == 0; ++k) first = write_line(10, record(k));
    EXPECT_EQ(first, c.status);
    EXPECT_EQ(failure_of(10), c.status);
    // Later records, flushes and the close give the same status; the device
    // is not asked again.
    const int calls = gDevice.writeCalls;
    EXPECT_EQ(write_line(10, "after"), c.status);
    EXPECT_EQ(flush(10), c.status);
    EXPECT_EQ(rio::close(10), c.status);
    EXPECT_EQ(gDevice.writeCalls, calls);
    ASSERT_EQ(output_failures().size(), 1u);
    EXPECT_EQ(output_failures()[0].unit, 10);
    EXPECT_EQ(output_failures()[0].file, path("out.txt"));
    EXPECT_EQ(output_failures()[0].status, c.status);
    // The file: whole records from the first on, cut at most inside the
    // last one that reached the device, and nothing after the gap.
    const std::string bytes = slurp("out.txt");
    EXPECT_LE(bytes.size(), c.room);
    std::string expected;
    for (int j = 1; expected.size() < bytes.size(); ++j) expected += record(j) + "\n";
    EXPECT_EQ(bytes, expected.substr(0, bytes.size()));
    EXPECT_EQ(bytes.find("after"), std::string::npos);
  }
}

// A device that takes a few bytes a call loses nothing: the layer writes the
// rest of each buffer itself, formatted and unformatted.
TEST_F(UnitFailureTest, ShortWritesAreCompleted) {
  gDevice = FakeDevice{.room = 1u << 30, .chunk = 7};
  openOut(10, "text.txt");
  std::string expected;
  for (int k = 1; k <= 1000; ++k) {
    ASSERT_EQ(write_line(10, record(k)), 0);
    expected += record(k) + "\n";
  }
  ASSERT_EQ(rio::close(10), 0);
  EXPECT_EQ(slurp("text.txt"), expected);

  ASSERT_EQ(rio::open(11, {.file = path("data.bin"), .status = "REPLACE", .form = "UNFORMATTED"}), 0);
  const int v[3] = {1, -2, 3};
  ASSERT_EQ(uwrite(11, {{arr(v, 3)}}), 0);
  ASSERT_EQ(rio::close(11), 0);
  EXPECT_EQ(hex(slurp("data.bin")), "0c000000" "01000000" "feffffff" "03000000" "0c000000");
  EXPECT_TRUE(output_failures().empty());
}

// A close that fails is kept as the unit's failure; a file closed with
// "DELETE" is gone whatever its flush gave, and is not counted.
TEST_F(UnitFailureTest, FailedCloseIsKeptDeletedFileIsNot) {
  gDevice = FakeDevice{.room = 1u << 30, .closeFails = true};
  openOut(10, "kept.txt");
  ASSERT_EQ(write_line(10, "one"), 0);
  EXPECT_EQ(rio::close(10), IOS_WRITE_ERROR);
  ASSERT_EQ(output_failures().size(), 1u);
  EXPECT_EQ(output_failures()[0].status, IOS_WRITE_ERROR);
  EXPECT_EQ(slurp("kept.txt"), "one\n");

  gDevice = FakeDevice{.room = 0};
  openOut(11, "scratch.txt");
  ASSERT_EQ(write_line(11, "two"), 0);  // buffered
  rio::close(11, "DELETE");
  EXPECT_FALSE(exists("scratch.txt"));
  EXPECT_EQ(output_failures().size(), 1u);
}

// flush_all reaches every unit and names the one that met the full device.
TEST_F(UnitFailureTest, FlushAllFindsTheFailingUnitAmongOthers) {
  gDevice = FakeDevice{.room = 11};
  openOut(10, "a.txt");
  openOut(11, "b.txt");
  ASSERT_EQ(write_line(10, "0123456789"), 0);  // 11 bytes: fits
  ASSERT_EQ(write_line(11, "x"), 0);
  EXPECT_EQ(flush_all(), IOS_DISK_FULL);
  EXPECT_EQ(failure_of(10), 0);
  EXPECT_EQ(failure_of(11), IOS_DISK_FULL);
  ASSERT_EQ(output_failures().size(), 1u);
  EXPECT_EQ(output_failures()[0].file, path("b.txt"));
  EXPECT_EQ(slurp("a.txt"), "0123456789\n");
}

// /dev/full under the system calls: the record layer sees ENOSPC at the flush.
TEST_F(UnitsTest, DevFullFailsTheUnitAtItsFlush) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
  ASSERT_EQ(rio::open(12, {.file = "/dev/full", .status = "OLD", .form = "UNFORMATTED", .action = "WRITE"}), 0);
  const float x = 1.5f;
  EXPECT_EQ(uwrite(12, {{Item(x)}}), 0);  // buffered
  EXPECT_EQ(flush_all(), IOS_DISK_FULL);
  EXPECT_EQ(uwrite(12, {{Item(x)}}), IOS_DISK_FULL);
  EXPECT_EQ(rio::close(12), IOS_DISK_FULL);
  ASSERT_EQ(output_failures().size(), 1u);
  EXPECT_EQ(output_failures()[0].unit, 12);
}
