// General file opening, closing and file names.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/files.h"
#include "frame/sysinfo.h"
#include "frame_test_support.h"
#include "platform/record_io.h"

using namespace frametest;

namespace {

// Checks how OPNGEN and its wrappers turn a status word into an open on one record unit, which
// reasons are kept for failed opens, and how file names are joined, renamed and prefixed. The
// opening tests share kUnit, so a file has to be closed before the next open and before its
// contents are read back from disk. The kept reasons, the user name and the scratch prefix are
// process-wide state, which the tests clear again when they are done.
constexpr int kUnit = 71;

class FileOpening : public ::testing::Test {
 protected:
  // Runs even after a failed ASSERT and before dir_ is destroyed, so the unit is closed while its
  // folder still exists.
  void TearDown() override { rio::close(kUnit); }
  std::string path() const { return dir_.path().string() + "/"; }
  TempDir dir_;
};

TEST_F(FileOpening, PrintKeepsPreviousVersionReplacingOlderBak) {
  writeFile(dir_.path() / "RESULT.LIS", "current\n");
  writeFile(dir_.path() / "RESULT.LIS.bak", "older\n");
  // Starts at a value the call must overwrite, so a 0 afterwards really comes from OPNGEN.
  int iostat = -99;
  OPNGEN(kUnit, path(), "RESULT", ".LIS", "PRINT", "FORMATTED", iostat);
  ASSERT_EQ(iostat, 0);
  rio::close(kUnit);
  EXPECT_EQ(readFile(dir_.path() / "RESULT.LIS.bak"), "current\n");
  EXPECT_EQ(readFile(dir_.path() / "RESULT.LIS"), "");
}

TEST_F(FileOpening, NewOnMissingNameAndUnknownCreate) {
  int iostat = -99;
  OPNGEN(kUnit, path(), "FRESH.DAT", "", "NEW", "FORMATTED", iostat);
  EXPECT_EQ(iostat, 0);
  rio::close(kUnit);
  EXPECT_TRUE(fs::exists(dir_.path() / "FRESH.DAT"));
  EXPECT_FALSE(fs::exists(dir_.path() / "FRESH.DAT.bak"));
  OPNGEN(kUnit, path(), "OTHER.DAT", "", "UNKNOWN", "FORMATTED", iostat);
  EXPECT_EQ(iostat, 0);
  EXPECT_TRUE(fs::exists(dir_.path() / "OTHER.DAT"));
}

TEST_F(FileOpening, MissingFileForOldReadAppendCreatesNothing) {
  for (const char* status : {"OLD", "READ", "APPEND"}) {
    // Starts at 0 here, the opposite of the other tests, so that a call which never set it would
    // fail the check.
    int iostat = 0;
    OPNGEN(kUnit, path(), "MISSING.DAT", "", status, "FORMATTED", iostat);
    EXPECT_NE(iostat, 0) << status;
    EXPECT_FALSE(fs::exists(dir_.path() / "MISSING.DAT")) << status;
  }
}

TEST_F(FileOpening, AppendPositionsAtEndOthersAtStart) {
  writeFile(dir_.path() / "LOG.TXT", "first\n");
  int iostat = -99;
  OPNGEN(kUnit, path(), "LOG.TXT", "", "APPEND", "FORMATTED", iostat);
  ASSERT_EQ(iostat, 0);
  rio::write_line(kUnit, "second");
  rio::close(kUnit);
  EXPECT_EQ(readFile(dir_.path() / "LOG.TXT"), "first\nsecond\n");

  OPNGEN(kUnit, path(), "LOG.TXT", "", "OLD", "FORMATTED", iostat);
  ASSERT_EQ(iostat, 0);
  std::string line;
  ASSERT_EQ(rio::read_line(kUnit, line), 0);
  EXPECT_EQ(line, "first");
  rio::close(kUnit);

  OPNGEN(kUnit, path(), "LOG.TXT", "", "READ", "FORMATTED", iostat);
  ASSERT_EQ(iostat, 0);
  EXPECT_NE(rio::write_line(kUnit, "x"), 0);  // read-only
}

TEST_F(FileOpening, IeeeUnformattedIsUnformattedAndScratchHasNoName) {
  int iostat = -99;
  OPNGEN(kUnit, path(), "REC.BIN", "", "NEW", "IEEE-UNFORMATTED", iostat);
  ASSERT_EQ(iostat, 0);
  int value = 7;
  ASSERT_EQ(rio::uwrite(kUnit, rio::Items(std::initializer_list<rio::Item>{value})), 0);
  rio::close(kUnit);
  const std::string bytes = readFile(dir_.path() / "REC.BIN");
  // One record is the 4-byte value 7 between two length words of 4, low byte first: 4 + 4 + 4 = 12
  // bytes. The explicit length is needed because the literal contains NULs.
  EXPECT_EQ(bytes, std::string("\4\0\0\0\7\0\0\0\4\0\0\0", 12));

  OPNGEN(kUnit, path(), "IGNORED", "", "SCRATCH", "UNFORMATTED=512", iostat);
  EXPECT_EQ(iostat, 0);
  EXPECT_FALSE(fs::exists(dir_.path() / "IGNORED"));
}

TEST_F(FileOpening, UnknownStatusWordReportsKeywordError) {
  int iostat = 0;
  OPNGEN(kUnit, path(), "X.DAT", "", "WRONG", "FORMATTED", iostat);
  EXPECT_EQ(iostat, 45);
  EXPECT_FALSE(rio::is_open(kUnit));
  EXPECT_FALSE(fs::exists(dir_.path() / "X.DAT"));
}

TEST_F(FileOpening, WrappersAdaptTheStatusWord) {
  writeFile(dir_.path() / "IN.DAT", "data\n");
  int iostat = -99;
  OPNRED(kUnit, path(), "IN.DAT", "", "OLD", "FORMATTED", iostat);  // OLD opened read-only
  ASSERT_EQ(iostat, 0);
  EXPECT_NE(rio::write_line(kUnit, "x"), 0);
  CLSUNT(kUnit, iostat);
  EXPECT_EQ(iostat, 0);
  EXPECT_EQ(readFile(dir_.path() / "IN.DAT"), "data\n");

  // The existing IN.DAT moves to IN.DAT.bak, just as with PRINT, so its old contents must turn up
  // there.
  OPNFMT(kUnit, path(), "IN.DAT", "", "NEW", iostat);  // NEW opened as the print file
  ASSERT_EQ(iostat, 0);
  CLSIOS(kUnit, iostat);
  EXPECT_EQ(readFile(dir_.path() / "IN.DAT.bak"), "data\n");
}

// Reasons kept by opens outside the record I/O layer belong to their file
// only: another file, or the same one after a call with error 0, gets none.
TEST(FileOpenReasons, KeptFailuresBelongToTheirFile) {
  TempDir dir;
  const std::string missing = (dir.path() / "nodir" / "A.QVD").string();
  const std::string present = dir.file("A.QVD");
  const std::string other = dir.file("B.QVD");
  rio::open(kUnit, {.file = other, .status = "NO-SUCH-STATUS"});  // leaves last_open_errno() 0
  using Reasons = std::vector<std::string>;
  NoteOpenFailure(missing, ENOENT);
  // The folder itself is missing, so the reason names the folder instead of giving the system's
  // text for ENOENT.
  EXPECT_EQ(OpenFailureReasons(missing, rio::IOS_OPEN_FAILURE),
            Reasons{"No folder " + (dir.path() / "nodir").string()});
  EXPECT_EQ(OpenFailureReasons(other, rio::IOS_OPEN_FAILURE), Reasons{});
  // Same error number as before, but this file's folder exists, so the plain system text is
  // expected.
  NoteOpenFailure(present, ENOENT);
  EXPECT_EQ(OpenFailureReasons(present, rio::IOS_OPEN_FAILURE), Reasons{"No such file or directory"});
  NoteRenameFailure(present, present + ".bak", EISDIR);
  // A single reason is expected although an open failure was noted for the same file just before:
  // the rename failure takes its place.
  EXPECT_EQ(OpenFailureReasons(present, rio::IOS_OPEN_FAILURE),
            Reasons{"Cannot rename " + present + " to " + present + ".bak: Is a directory"});
  EXPECT_EQ(OpenFailureReasons(other, rio::IOS_OPEN_FAILURE), Reasons{});
  // Both kinds of failure are cleared with error 0, because either one left behind would still
  // yield a reason.
  NoteRenameFailure(present, present + ".bak", 0);
  NoteOpenFailure(present, 0);
  EXPECT_EQ(OpenFailureReasons(present, rio::IOS_OPEN_FAILURE), Reasons{});
}

TEST(FileNames, JoinRenameAndScratchPrefix) {
  Text<20> joined;
  CATNAM(std::string(70, 'p'), "NAME", ".EXT", joined);
  // The first part alone overfills the 20-character field, so nothing of the name or extension is
  // left.
  EXPECT_EQ(joined.str(), std::string(20, 'p'));
  Text<40> name;
  CATNAM("dir/   ", "RUN  ", ".LIS", name);
  EXPECT_EQ(rtrim(name), "dir/RUN.LIS");

  TempDir dir;
  int status = 0;
  RENFIL(std::string(300, 'a'), dir.file("B"), status);
  // An overlong name gives -2, while a source that does not exist gives 1 below; an existing
  // target is simply replaced.
  EXPECT_EQ(status, -2);
  RENFIL(dir.file("A"), dir.file("B"), status);
  EXPECT_EQ(status, 1);
  writeFile(dir.path() / "A", "new");
  writeFile(dir.path() / "B", "old");
  RENFIL(dir.file("A"), dir.file("B"), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(readFile(dir.path() / "B"), "new");
  EXPECT_FALSE(fs::exists(dir.path() / "A"));

  const char* oldTmp = std::getenv("TMPDIR");
  // Copied at once, since the pointer from getenv may no longer be valid after setenv changes the
  // variable.
  const std::string savedTmp = oldTmp ? oldTmp : "";
  const char* oldUser = std::getenv("USER");
  const std::string savedUser = oldUser ? oldUser : "";
  reset_sysinfo_state();  // the user name is read again
  reset_scratch_prefix();
  setenv("TMPDIR", "/scratch", 1);
  setenv("USER", "ANNA", 1);
  Text<80> first, second;
  SCRNAM(first);
  // The second call must still give the /scratch prefix: it is built once and kept until
  // reset_scratch_prefix.
  setenv("TMPDIR", "/elsewhere", 1);
  SCRNAM(second);
  // The environment is restored before the checks, so a failing ASSERT cannot leave later tests
  // with the changed values.
  if (oldTmp) {
    setenv("TMPDIR", savedTmp.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  if (oldUser) {
    setenv("USER", savedUser.c_str(), 1);
  } else {
    unsetenv("USER");
  }
  reset_sysinfo_state();
  reset_scratch_prefix();
  EXPECT_EQ(first.str(), second.str());
  const std::string prefix(rtrim(first));
  ASSERT_EQ(prefix.size(), std::string("/scratch/ANNA").size() + 4) << prefix;
  EXPECT_EQ(prefix.substr(0, 13), "/scratch/ANNA");
  char digits[16];
  std::snprintf(digits, sizeof digits, "%010d", static_cast<int>(getpid()));
  // The prefix ends in the last four digits of the process number: 12345 becomes "0000012345", and
  // cutting six characters leaves "2345".
  EXPECT_EQ(prefix.substr(13), std::string(digits).substr(6));
}

}  // namespace
