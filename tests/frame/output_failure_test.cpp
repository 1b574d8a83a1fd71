// Output files that cannot be written or opened reach the user: an error on
// standard error and in the listing where it can still be written, exit
// status 1; the listing is flushed at every page end.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include "frame/frame_state.h"
#include "frame/named_values.h"
#include "frame/page.h"
#include "frame/run.h"
#include "frame_test_support.h"
#include "platform/record_failures.h"
#include "platform/record_io.h"

using namespace frametest;

namespace {

constexpr int kListing = 61;
constexpr int kOther = 62;

class OutputFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    rio::close_all();
    reset_frame_state();
    PrintControlBlock& b = gPrintControlBlock;
    b.linesPerPage = 60;
    b.headerUnit = kListing;
    b.listingUnit = kListing;
    b.pageHeader = "DATE: 01-JAN-2020";
    int in = 5, pr = kListing;
    IOUNIT(1, in, pr);
    file_ = dir_.file("run.lis");
  }
  void TearDown() override {
    rio::close_all();
    rio::reset_record_backend();
    reset_frame_state();
  }
  void openUnit(int unit, const std::string& file, const char* action = "READWRITE") {
    rio::OpenSpec how;
    how.file = file;
    how.status = file == "/dev/full" ? "OLD" : "REPLACE";
    how.action = action;
    ASSERT_EQ(rio::open(unit, how), 0) << file;
  }
  TempDir dir_;
  std::string file_;
};

}  // namespace

// Every page end hands the listing to the file: what a stopped run leaves is
// the listing up to the page it was writing.
TEST_F(OutputFailure, ListingIsOnDiskAtEveryPageEnd) {
  openUnit(kListing, file_);
  LineCount(100);
  rio::writef(kListing, "(A)", " first page");
  LineCount(1);
  EXPECT_EQ(readFile(file_), "");  // the page being written is still in the buffer
  LineCount(100);
  EXPECT_NE(readFile(file_).find(" first page\n"), std::string::npos);
}

// A listing that cannot be written ends the run at its next page end with
// exit status 1 and the reason on standard error.
TEST_F(OutputFailure, ListingThatCannotBeWrittenEndsTheRun) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
  openUnit(kListing, "/dev/full", "WRITE");
  rio::writef(kListing, "(A)", " a line");
  EXPECT_EXIT(LineCount(100), ::testing::ExitedWithCode(1),
              "Error\nError writing /dev/full\n   608:NO SPACE LEFT ON DEVICE\n");
}

// Another output file that failed is named in the listing before the listing
// is closed and on standard error; the process then ends with status 1
// whatever status the run asked for.
TEST_F(OutputFailure, FailedFileIsNamedInTheListingAndEndsWithOne) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
  openUnit(kListing, file_);
  openUnit(kOther, "/dev/full", "WRITE");
  rio::writef(kOther, "(A)", " load record");
  ::testing::internal::CaptureStderr();
  PRGEND("HALDU");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(rio::is_open(kListing));
  EXPECT_EQ(err, "Error\nError writing /dev/full\n   608:NO SPACE LEFT ON DEVICE\n");
  EXPECT_EQ(readFile(file_), "\n *** ERROR WRITING FILE /dev/full\n        608:NO SPACE LEFT ON DEVICE\n");
  for (int asked : {0, 2}) {
    EXPECT_EXIT(PRGEXT(asked), ::testing::ExitedWithCode(1), "") << asked;
  }
}

// A failure met only by the close at the process end still sets status 1 and
// reaches standard error, not a closed listing.
TEST_F(OutputFailure, FailedCloseAtTheEndReachesStandardError) {
  rio::record_backend().close = [](int fd) {
    ::close(fd);
    errno = EIO;
    return -1;
  };
  openUnit(kOther, dir_.file("out.txt"));
  rio::writef(kOther, "(A)", " x");
  EXPECT_EXIT(PRGEXT(0), ::testing::ExitedWithCode(1), "Error writing .*out.txt\n    38:ERROR DURING WRITE\n");
}

// The whole program: TRF.out that cannot be written (a link to /dev/full) or
// opened (a folder of that name). The run goes on to its end, names the file
// on standard error and in the listing, and exits with 1.
TEST(OutputFailureProgram, TransferFileThatFailsEndsWithOne) {
  struct Case {
    const char* name;
    void (*make)(const fs::path&);
    const char* err;
    const char* listing;
  };
  const Case cases[] = {
      {"not writable", [](const fs::path& p) { fs::create_symlink("/dev/full", p); },
       "Error\nError writing TRF.out\n   608:NO SPACE LEFT ON DEVICE\n",
       "\n *** ERROR WRITING FILE TRF.out\n        608:NO SPACE LEFT ON DEVICE\n"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); },
       "Error\nError opening TRF.out\n    43:FILE NAME SPECIFICATION ERROR\n",
       "\n *** ERROR OPENING FILE TRF.out\n         43:FILE NAME SPECIFICATION ERROR\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) == "not writable" && !fs::exists("/dev/full")) continue;
    TempDir dir;
    writeFile(dir.path() / "HALDU.INP", kSmallestDeck);
    c.make(dir.path() / "TRF.out");
    const RunResult r = runProgram(dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, c.err);
    const std::string listing = readFile(dir.path() / "HALDU.LIS");
    EXPECT_NE(listing.find(c.listing), std::string::npos) << listing;
    EXPECT_NE(listing.find(" P R O G R A M   N O R M A L   E N D"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path() / "temp0"));
  }
}

// A run folder on a real small file system (a tmpfs with about 8 kB left):
// the listing does not fit. The run ends with status 1 and says so; the
// listing holds whole pages up to the one that did not fit.
TEST(OutputFailureProgram, FullFileSystemLosesNothingWithoutAWord) {
  TempDir dir;
  const fs::path mnt = dir.path() / "small";
  fs::create_directory(mnt);
  if (mount("haldu-test", mnt.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  }
  struct Unmount {
    fs::path p;
    ~Unmount() { umount2(p.c_str(), MNT_DETACH); }
  } unmount{mnt};
  writeFile(mnt / "HALDU.INP", kSmallestDeck);
  // Fill the file system up to about 8 kB.
  {
    std::ofstream filler(mnt / "filler", std::ios::binary);
    filler << std::string(56 * 1024, 'x');
  }
  const RunResult r = runProgram(mnt);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("Error writing HALDU.LIS\n   608:NO SPACE LEFT ON DEVICE\n"), std::string::npos) << r.err;
  const std::string listing = readFile(mnt / "HALDU.LIS");
  EXPECT_FALSE(listing.empty());
  EXPECT_EQ(listing.find("N O R M A L   E N D"), std::string::npos);
}
