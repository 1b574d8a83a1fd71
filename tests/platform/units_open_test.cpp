// Connecting files to units: statuses, actions, positions, closing, inquiry.
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "units_test_util.h"

using namespace rio;

namespace {
std::string all_lines(int unit) {
  std::string out, line;
  while (read_line(unit, line) == 0) out += line + "|";
  return out;
}
}  // namespace

TEST_F(UnitsTest, NewIsExclusiveAndMakesNoBackup) {
  const std::string f = path("a.lis");
  ASSERT_EQ(rio::open(10, {.file = f, .status = "NEW"}), 0);
  EXPECT_EQ(write_line(10, "first"), 0);
  EXPECT_EQ(rio::close(10), 0);
  EXPECT_EQ(slurp("a.lis"), "first\n");

  // A second NEW on the same name fails and leaves the file as it was.
  EXPECT_EQ(rio::open(11, {.file = f, .status = "NEW"}), IOS_FILE_EXISTS);
  EXPECT_FALSE(is_open(11));
  EXPECT_EQ(slurp("a.lis"), "first\n");
  EXPECT_EQ(files_in_dir(), 1);  // no ".bak" or other file made here
}

TEST_F(UnitsTest, MissingFileForOldReadOrAppendCreatesNothing) {
  const std::string f = path("missing.dat");
  EXPECT_EQ(rio::open(10, {.file = f, .status = "OLD"}), IOS_FILE_NOT_FOUND);
  EXPECT_EQ(rio::open(10, {.file = f, .status = "OLD", .action = "READ"}), IOS_FILE_NOT_FOUND);
  EXPECT_EQ(rio::open(10, {.file = f, .status = "OLD", .position = "APPEND"}), IOS_FILE_NOT_FOUND);
  EXPECT_EQ(rio::open(10, {.file = path("nodir/x.dat"), .status = "UNKNOWN"}), IOS_FILE_NOT_FOUND);
  EXPECT_FALSE(is_open(10));
  EXPECT_EQ(files_in_dir(), 0);
}

TEST_F(UnitsTest, PositionAtOpenAndWriteCutsTheFile) {
  spit("f.txt", "one\ntwo\n");
  // APPEND leaves the unit at the end.
  ASSERT_EQ(rio::open(10, {.file = path("f.txt"), .status = "OLD", .position = "APPEND"}), 0);
  EXPECT_EQ(write_line(10, "three"), 0);
  EXPECT_EQ(rio::close(10), 0);
  EXPECT_EQ(slurp("f.txt"), "one\ntwo\nthree\n");

  // Any other open starts at the beginning; a write after a read makes its
  // record the last one of the file, as a sequential file does.
  ASSERT_EQ(rio::open(10, {.file = path("f.txt"), .status = "UNKNOWN"}), 0);
  std::string line;
  EXPECT_EQ(read_line(10, line), 0);
  EXPECT_EQ(line, "one");
  EXPECT_EQ(write_line(10, "TWO"), 0);
  EXPECT_EQ(rewind(10), 0);
  EXPECT_EQ(all_lines(10), "one|TWO|");
  EXPECT_EQ(rio::close(10), 0);

  // REPLACE empties an existing file.
  ASSERT_EQ(rio::open(10, {.file = path("f.txt"), .status = "REPLACE"}), 0);
  EXPECT_EQ(rio::close(10), 0);
  EXPECT_EQ(slurp("f.txt"), "");
}

TEST_F(UnitsTest, ScratchAndDeleteLeaveNothingBehind) {
  setenv("TMPDIR", dir_.c_str(), 1);
  ASSERT_EQ(rio::open(12, {.file = "", .status = "SCRATCH", .form = "UNFORMATTED"}), 0);
  unsetenv("TMPDIR");
  EXPECT_EQ(files_in_dir(), 0);  // nameless from the start
  EXPECT_EQ(file_of_unit(12), "");
  const int v = 42;
  EXPECT_EQ(uwrite(12, {{Item(v)}}), 0);
  EXPECT_EQ(rewind(12), 0);
  int back = 0;
  EXPECT_EQ(uread(12, {{Item(back)}}), 0);
  EXPECT_EQ(back, 42);
  EXPECT_EQ(rio::close(12, "KEEP"), 0);

  ASSERT_EQ(rio::open(13, {.file = path("gone.dat"), .status = "NEW"}), 0);
  EXPECT_EQ(write_line(13, "x"), 0);
  EXPECT_EQ(rio::close(13, "delete"), 0);
  EXPECT_FALSE(exists("gone.dat"));
  EXPECT_EQ(files_in_dir(), 0);

  // Closing an unconnected unit is no error; a bad close word is.
  EXPECT_EQ(rio::close(99), 0);
  ASSERT_EQ(rio::open(14, {.file = path("k.dat")}), 0);
  EXPECT_EQ(rio::close(14, "PURGE"), IOS_KEYWORD_VALUE);
  EXPECT_TRUE(is_open(14));
}

TEST_F(UnitsTest, OpenRejectsBadArguments) {
  const std::string f = path("x.dat");
  const std::string too_long(5000, 'n');
  struct Case {
    int unit;
    OpenSpec openSpec;
    int status;
  } cases[] = {
      {10, {.file = f, .status = "OLDISH"}, IOS_KEYWORD_VALUE},
      {10, {.file = f, .form = "BINARY"}, IOS_KEYWORD_VALUE},
      {10, {.file = f, .action = "APPEND"}, IOS_KEYWORD_VALUE},
      {10, {.file = f, .position = "END"}, IOS_KEYWORD_VALUE},
      {10, {.file = f, .recl = -1}, IOS_KEYWORD_VALUE},
      {-1, {.file = f}, IOS_INVALID_UNIT},
      {10, {.file = "   "}, IOS_BAD_FILE_NAME},
      {10, {.file = dir_}, IOS_BAD_FILE_NAME},  // a folder is no file
      {10, {.file = too_long}, IOS_BAD_FILE_NAME},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rio::open(c.unit, c.openSpec), c.status) << c.openSpec.status << " " << c.openSpec.file.size();
    EXPECT_FALSE(is_open(c.unit));
  }
  EXPECT_EQ(files_in_dir(), 0);

  // Keyword words ignore letter case and trailing blanks; the name its
  // trailing blanks.
  EXPECT_EQ(rio::open(10, {.file = f + "   ", .status = "new  ", .form = "unformatted"}), 0);
  EXPECT_TRUE(exists("x.dat"));
}

TEST_F(UnitsTest, UnconnectedUnitsAndStandardUnits) {
  std::string line;
  const int v = 1;
  EXPECT_EQ(read_line(77, line), IOS_NOT_CONNECTED);
  EXPECT_EQ(write_line(77, "x"), IOS_NOT_CONNECTED);
  EXPECT_EQ(uwrite(77, {{Item(v)}}), IOS_NOT_CONNECTED);
  EXPECT_EQ(rewind(77), IOS_NOT_CONNECTED);
  EXPECT_EQ(backspace(77), IOS_NOT_CONNECTED);
  EXPECT_EQ(endfile(77), IOS_NOT_CONNECTED);
  EXPECT_EQ(write_line(-3, "x"), IOS_INVALID_UNIT);

  // Unit 6 writes standard output until it is connected to a file.
  EXPECT_FALSE(is_open(6));
  testing::internal::CaptureStdout();
  EXPECT_EQ(write_line(6, "to stdout"), 0);
  EXPECT_EQ(flush(6), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "to stdout\n");
  ASSERT_EQ(rio::open(6, {.file = path("six.lis")}), 0);
  EXPECT_EQ(write_line(6, "to file"), 0);
  EXPECT_EQ(rio::close(6), 0);
  EXPECT_EQ(slurp("six.lis"), "to file\n");
  EXPECT_EQ(write_line(5, "x"), IOS_WRITE_READONLY);  // unit 5 is input
}

TEST_F(UnitsTest, ReopeningAConnectedUnitClosesItFirst) {
  ASSERT_EQ(rio::open(10, {.file = path("a.txt")}), 0);
  EXPECT_EQ(write_line(10, "kept"), 0);  // still in the buffer
  ASSERT_EQ(rio::open(10, {.file = path("b.txt")}), 0);
  EXPECT_EQ(slurp("a.txt"), "kept\n");
  EXPECT_EQ(unit_of_file(path("a.txt")), 0);
  EXPECT_EQ(unit_of_file(path("b.txt")), 10);
}

TEST_F(UnitsTest, UnitOfFileComparesCanonicalPaths) {
  std::filesystem::create_directory(path("sub"));
  ASSERT_EQ(rio::open(21, {.file = path("sub/../data.txt")}), 0);
  EXPECT_EQ(file_of_unit(21), path("sub/../data.txt"));
  EXPECT_EQ(unit_of_file(path("data.txt")), 21);
  EXPECT_EQ(unit_of_file(dir_ + "/./sub/../data.txt   "), 21);
  std::filesystem::create_symlink(path("data.txt"), path("link.txt"));
  EXPECT_EQ(unit_of_file(path("link.txt")), 21);
  EXPECT_EQ(unit_of_file(path("other.txt")), 0);
  EXPECT_EQ(unit_of_file(""), 0);
  // Relative and absolute spellings meet as well.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  EXPECT_EQ(unit_of_file("data.txt"), 21);
  std::filesystem::current_path(cwd);
  EXPECT_EQ(rio::close(21), 0);
  EXPECT_EQ(unit_of_file(path("data.txt")), 0);
}

TEST_F(UnitsTest, ReadOnlyUnitsRefuseWrites) {
  spit("ro.txt", "line\n");
  ASSERT_EQ(rio::open(10, {.file = path("ro.txt"), .status = "OLD", .action = "READ"}), 0);
  const float x = 1;
  EXPECT_EQ(write_line(10, "more"), IOS_WRITE_READONLY);
  EXPECT_EQ(uwrite(10, {{Item(x)}}), IOS_WRITE_READONLY);
  EXPECT_EQ(endfile(10), IOS_WRITE_READONLY);
  std::string line;
  EXPECT_EQ(read_line(10, line), 0);
  EXPECT_EQ(line, "line");
  EXPECT_EQ(rio::close(10), 0);
  EXPECT_EQ(slurp("ro.txt"), "line\n");
}

// Read-only files, unreadable files and write-protected folders. The checks
// run in a child process that, when the tests run as the super-user (whom
// permissions do not bind), first hands the test's folder to an unprivileged
// user and becomes that user. The child reports each failed check on
// standard error and ends with their count.
TEST_F(UnitsTest, PermissionsOfTheFileSystem) {
  GTEST_FLAG_SET(death_test_style, "fast");
  constexpr uid_t kUnprivileged = 65534;  // the system's "nobody"
  auto child = [&] {
    int failed = 0;
    auto check = [&](bool ok, const char* what) {
      if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        ++failed;
      }
    };
    if (geteuid() == 0) {
      check(chown(dir_.c_str(), kUnprivileged, kUnprivileged) == 0, "folder handed to the unprivileged user");
      check(setgid(kUnprivileged) == 0 && setuid(kUnprivileged) == 0, "unprivileged user taken");
      if (failed > 0) std::_Exit(failed);
    }
    spit("ro.txt", "line\n");
    chmod(path("ro.txt").c_str(), 0444);
    // Without an explicit action a write-protected file is still connected
    // for reading; the write is then refused.
    check(rio::open(10, {.file = path("ro.txt"), .status = "OLD"}) == 0, "read-only file connected");
    check(write_line(10, "x") == IOS_WRITE_READONLY, "write to a read-only connection refused");
    check(rio::close(10) == 0, "read-only file closed");
    check(rio::open(10, {.file = path("ro.txt"), .status = "OLD", .action = "WRITE"}) == IOS_ACCESS_DENIED,
          "read-only file refused for writing");
    chmod(path("ro.txt").c_str(), 0);
    check(rio::open(10, {.file = path("ro.txt"), .status = "OLD"}) == IOS_ACCESS_DENIED, "unreadable file refused");
    std::filesystem::create_directory(path("locked"));
    chmod(path("locked").c_str(), 0555);
    check(rio::open(10, {.file = path("locked/new.txt"), .status = "NEW"}) == IOS_ACCESS_DENIED,
          "new file in a write-protected folder refused");
    chmod(path("locked").c_str(), 0755);
    std::_Exit(failed);
  };
  EXPECT_EXIT(child(), testing::ExitedWithCode(0), "");
}

TEST_F(UnitsTest, DiskFullIsReportedWhenTheBufferReachesTheDevice) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP();
  ASSERT_EQ(rio::open(10, {.file = "/dev/full", .status = "OLD", .action = "WRITE"}), 0);
  EXPECT_EQ(write_line(10, "lost"), 0);  // buffered
  EXPECT_EQ(flush(10), IOS_DISK_FULL);
  // The failed connection takes no more records.
  EXPECT_EQ(write_line(10, "lost again"), IOS_DISK_FULL);
  EXPECT_EQ(rio::close(10), IOS_DISK_FULL);
  ASSERT_EQ(rio::output_failures().size(), 1u);
  EXPECT_EQ(rio::output_failures()[0].file, "/dev/full");
  EXPECT_FALSE(is_open(10));
}

TEST_F(UnitsTest, TooManyOpenFiles) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::string f = path("many.txt");
  // In a child process: lower the limit of descriptors to those in use.
  auto child = [&] {
    const int lowest_free = dup(0);  // every descriptor below it is in use
    ::close(lowest_free);
    const rlimit lim{static_cast<rlim_t>(lowest_free), static_cast<rlim_t>(lowest_free)};
    setrlimit(RLIMIT_NOFILE, &lim);
    std::_Exit(rio::open(10, {.file = f}) == IOS_TOO_MANY_FILES ? 0 : 1);
  };
  EXPECT_EXIT(child(), testing::ExitedWithCode(0), "");
}

TEST_F(UnitsTest, UnitFiveReadsStandardInput) {
  GTEST_FLAG_SET(death_test_style, "fast");
  spit("cards.inp", "HALD\r\nEND");
  const std::string cards = path("cards.inp");
  auto child = [&] {
    const int fd = ::open(cards.c_str(), O_RDONLY);
    dup2(fd, 0);
    std::string a, b, c;
    const bool ok = read_line(5, a) == 0 && a == "HALD" && read_line(5, b) == 0 && b == "END" &&
                    read_line(5, c) == IOS_EOF && !is_open(5);
    std::_Exit(ok ? 0 : 1);
  };
  EXPECT_EXIT(child(), testing::ExitedWithCode(0), "");
}
