// A storage file that cannot be written or made is kept for the run's report
// of its failed files: a scratch file by its folder, a named file by its
// name, each with the system's reason; the run then has no normal end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frame/run.h"
#include "storage_test_support.h"

using namespace storagetest;

namespace {

class StorageFailureReport : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    reset_output_reports();
    installFaultyDisk();
  }
  void TearDown() override {
    reset_output_reports();
    StorageTest::TearDown();
  }
  // What the run's report says on standard error.
  static std::string report() {
    ::testing::internal::CaptureStderr();
    const bool failed = RunFilesFailed();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(failed);
    return err;
  }
};

// The folder of the run's scratch files: TMPDIR's, or the working folder.
std::string scratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  const fs::path p = tmp != nullptr && *tmp != '\0' ? fs::absolute(tmp) : fs::current_path();
  return p.lexically_normal().string();
}

}  // namespace

// A full disk under a scratch MD-file: named by its folder, once however
// many writes fail.
TEST_F(StorageFailureReport, ScratchWriteIsNamedByItsFolder) {
  openPool({1});
  const int indu = dhs::slotWord(1, 16);
  std::vector<int> buf(1024, 7);
  faults().writeBudget = 0;
  EXPECT_EQ(IOUT00(indu, 1024, buf.data(), 0, 0), -7);
  EXPECT_EQ(IOUT00(indu, 1024, buf.data(), 1024, 0), -7);
  faults().writeBudget = -1;
  EXPECT_EQ(report(), "Error\nError writing a scratch file in " + scratchFolder() + "\nNo space left on device\n");
  // Reported once: the next end of the run has nothing new to say.
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(RunFilesFailed());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// A named direct-access file by its name; an I/O error keeps its own reason.
TEST_F(StorageFailureReport, NamedFileWriteIsNamed) {
  int mx = 0, st = 1;
  ASSERT_EQ(ICAT00(1, 1024, mx, 20, path("named.dat"), st, 2), 0);
  std::vector<int> buf(1024, 7);
  faults().writeErrno = EIO;
  EXPECT_LT(IOUT00(1, 1024, buf.data(), 0, 1), 0);
  faults().writeErrno = 0;
  EXPECT_EQ(report(), "Error\nError writing " + path("named.dat") + "\nInput/output error\n");
  ICLO00(1);
}

// A scratch file that cannot be made (its folder is not there), named by
// the folder's absolute path.
TEST_F(StorageFailureReport, ScratchFileThatCannotBeMade) {
  int mx = 0, st = 5;
  const std::string name = path("no-such-folder") + "/SCR";
  EXPECT_LT(ICAT00(1, 1024, mx, 20, name, st, 2), 0);
  EXPECT_EQ(report(), "Error\nError opening a scratch file in " + (fs::current_path() / "no-such-folder").string() +
                          "\nNo such file or directory\n");
}
