// Output files that cannot be written or opened reach the user: an error on
// standard error and in the listing where it can still be written, exit
// status 1; the listing is flushed at every page end.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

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
// with the reason on standard error and as the last lines of the listing,
// which has no normal end, and exits with 1.
TEST(OutputFailureProgram, TransferFileThatFailsEndsWithOne) {
  struct Case {
    const char* name;
    void (*make)(const fs::path&);
    const char* err;
    const char* listingEnd;
  };
  const Case cases[] = {
      {"not writable", [](const fs::path& p) { fs::create_symlink("/dev/full", p); },
       "Error\nError writing TRF.out\n   608:NO SPACE LEFT ON DEVICE\n",
       " CPU TIME CONSUMPTION: *\n\n *** ERROR WRITING FILE TRF.out\n        608:NO SPACE LEFT ON DEVICE\n"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); },
       "Error\nError opening TRF.out\n    43:FILE NAME SPECIFICATION ERROR\nIs a directory\n",
       " CPU TIME CONSUMPTION: *\n\n *** ERROR OPENING FILE TRF.out\n         43:FILE NAME SPECIFICATION ERROR\n"
       "     Is a directory\n"},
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
    EXPECT_EQ(listing.find("N O R M A L   E N D"), std::string::npos) << listing;
    // The last lines: the CPU time (its value masked), then the failure.
    const std::string end = c.listingEnd;
    const size_t star = end.find('*');
    const size_t cpu = listing.rfind(end.substr(0, star));
    ASSERT_NE(cpu, std::string::npos) << listing;
    const std::string tail = listing.substr(listing.find('\n', cpu));
    EXPECT_EQ(tail, end.substr(star + 1)) << listing;
    EXPECT_FALSE(fs::exists(dir.path() / "temp0"));
  }
}

// A listing that cannot be made new because the older one cannot be moved
// to ".bak" (a folder of that name): the status text and a line naming the
// failed move with the system's reason; the older listing stays.
TEST(OutputFailureProgram, ListingWhoseOlderVersionCannotBeMoved) {
  TempDir dir;
  writeFile(dir.path() / "HALDU.INP", kSmallestDeck);
  writeFile(dir.path() / "HALDU.LIS", "older listing\n");
  fs::create_directories(dir.path() / "HALDU.LIS.bak" / "kept");
  const RunResult r = runProgram(dir.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err,
            "Error\nError opening HALDU.LIS\nCannot rename HALDU.LIS to HALDU.LIS.bak: Is a directory\n"
            "Error\n   601:FILE ALREADY EXISTS\n");
  EXPECT_EQ(readFile(dir.path() / "HALDU.LIS"), "older listing\n");
}

// Load interface and administrative data files of a run on a model file
// that cannot be opened: the lines of their own writers stay (the load
// interface file's status line names the file), the file is named with the
// status text and the reasons on standard error and at the end of the
// listing, after the abort, and the run exits with 1.
TEST(OutputFailureProgram, LoadOutputFilesThatCannotBeOpened) {
  const std::string model = readFile(std::string(HALDU_TEST_DATA) + "/model/JACKET.FEM");
  auto deck = [](const std::string& loadPrefix) {
    return "HALDU\n"
           "MODE              0.        1.        1.\n"
           "FMOD      JACKET\n"
           "FWAV      " + loadPrefix + std::string(40 - loadPrefix.size(), ' ') + "FORMATTED\n"
           "LONO              1.\n"
           "HYDR\n"
           "COEF              0.       60.      0.7         0.       2.0\n"
           "LOAD\n"
           "DPTH             30.\n"
           "SEA     1.   0.   2.        8.        0.        0.       90.       -2.        0.\n"
           "END\n";
  };
  struct Case {
    const char* name;
    std::string loadPrefix;
    void (*make)(const fs::path&);
    std::string writerLines, err, listingEnd;
  };
  const Case cases[] = {
      {"load interface file in a missing folder", "nodir/JACKET", [](const fs::path&) {},
       "\n *** ERROR OPENING LOADS INTERFACE FILE :\n        29 nodir/JACKETL1.FEM\n",
       "Error\nError opening nodir/JACKETL1.FEM\n    29:FILE NOT FOUND\nNo folder nodir\n",
       "\n *** ERROR OPENING FILE nodir/JACKETL1.FEM\n         29:FILE NOT FOUND\n     No folder nodir\n"},
      {"administrative data file whose .bak is a folder", "JACKET",
       [](const fs::path& d) {
         writeFile(d / "JACKETS1.FEM", "older\n");
         fs::create_directories(d / "JACKETS1.FEM.bak" / "kept");
       },
       "\n *** ERROR OPENING ADM.DATA FILE :\n UNIT =    4   IOSTAT =        601\n",
       "Error\nError opening JACKETS1.FEM\n   601:FILE ALREADY EXISTS\n"
       "Cannot rename JACKETS1.FEM to JACKETS1.FEM.bak: Is a directory\n",
       "\n *** ERROR OPENING FILE JACKETS1.FEM\n        601:FILE ALREADY EXISTS\n"
       "     Cannot rename JACKETS1.FEM to JACKETS1.FEM.bak: Is a directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeFile(dir.path() / "HALDU.INP", deck(c.loadPrefix));
    writeFile(dir.path() / "JACKETT1.FEM", model);
    c.make(dir.path());
    const RunResult r = runProgram(dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, c.err);
    const std::string listing = readFile(dir.path() / "HALDU.LIS");
    const size_t writer = listing.find(c.writerLines);
    const size_t abort = listing.find(" P R O G R A M   A B O R T");
    EXPECT_NE(writer, std::string::npos) << listing;
    ASSERT_NE(abort, std::string::npos) << listing;
    EXPECT_LT(writer, abort);
    ASSERT_GE(listing.size(), c.listingEnd.size());
    EXPECT_EQ(listing.substr(listing.size() - c.listingEnd.size()), c.listingEnd) << listing;
  }
}

// A tmpfs of 64 kB at path, filled up to about 8 kB, unmounted at the end
// of the scope; mounted is false (error the reason) where mounting is refused.
struct SmallFileSystem {
  explicit SmallFileSystem(fs::path at) : path(std::move(at)) {
    fs::create_directory(path);
    mounted = mount("haldu-test", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
    if (!mounted) {
      error = errno;
      return;
    }
    std::ofstream filler(path / "filler", std::ios::binary);
    filler << std::string(56 * 1024, 'x');
  }
  ~SmallFileSystem() {
    if (mounted) umount2(path.c_str(), MNT_DETACH);
  }
  fs::path path;
  bool mounted = false;
  int error = 0;
};

// A run folder on a real small file system (a tmpfs with about 8 kB left):
// the listing does not fit. The run ends with status 1 and says so; the
// listing holds whole pages up to the one that did not fit.
TEST(OutputFailureProgram, FullFileSystemLosesNothingWithoutAWord) {
  TempDir dir;
  const SmallFileSystem small(dir.path() / "small");
  if (!small.mounted) GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(small.error);
  const fs::path& mnt = small.path;
  writeFile(mnt / "HALDU.INP", kSmallestDeck);
  const RunResult r = runProgram(mnt);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("Error writing HALDU.LIS\n   608:NO SPACE LEFT ON DEVICE\n"), std::string::npos) << r.err;
  const std::string listing = readFile(mnt / "HALDU.LIS");
  EXPECT_FALSE(listing.empty());
  EXPECT_EQ(listing.find("N O R M A L   E N D"), std::string::npos);
}

// The storage library's scratch files in a folder (TMPDIR) on a small file
// system that is full: the storage cannot be opened, the listing says so
// (the toolkit's refusal) and ends with the scratch folder and the reason,
// which standard error names too, and the run exits with 1.
TEST(OutputFailureProgram, ScratchFilesOnAFullFileSystem) {
  TempDir dir;
  const SmallFileSystem small(dir.path() / "scratch");
  if (!small.mounted) GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(small.error);
  const fs::path& mnt = small.path;
  const fs::path run = dir.path() / "run";
  fs::create_directory(run);
  writeFile(run / "HALDU.INP",
            "HALDU\n"
            "MODE              0.        1.        1.\n"
            "FMOD      JACKET\n"
            "HYDR\n"
            "COEF              0.       60.      0.7         0.       2.0\n"
            "LOAD\n"
            "DPTH             30.\n"
            "END\n");
  writeFile(run / "JACKETT1.FEM", readFile(std::string(HALDU_TEST_DATA) + "/model/JACKET.FEM"));
  // The run's own TMPDIR names the small folder relative to the run's folder,
  // short enough for the scratch names whatever the temporary folder's path
  // (standard error is kept outside it). The reports name it by its
  // absolute path.
  const fs::path err = dir.path() / "stderr";
  const std::string tmpdir = fs::relative(mnt, run).string();
  const std::string folder = fs::canonical(mnt).string();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(run.c_str()) != 0 || !freopen("/dev/null", "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(127);
    setenv("TMPDIR", tmpdir.c_str(), 1);
    execl(HALDU_EXE, HALDU_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  RunResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = readFile(err);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "Error\nError writing a scratch file in " + folder + "\nNo space left on device\n");
  const std::string listing = readFile(run / "HALDU.LIS");
  EXPECT_NE(listing.find("*****    QVXTOOL ACCESS IS REFUSED      *****"), std::string::npos) << listing;
  const std::string end = "\n *** ERROR WRITING A SCRATCH FILE IN " + folder + "\n     No space left on device\n";
  ASSERT_GE(listing.size(), end.size());
  EXPECT_EQ(listing.substr(listing.size() - end.size()), end) << listing;
  EXPECT_EQ(listing.find("N O R M A L   E N D"), std::string::npos);
}
