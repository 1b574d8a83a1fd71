// The exit routine flushes and closes every unit, then ends the process.
#include <fcntl.h>

#include "units_test_util.h"

using namespace rio;

TEST_F(UnitsTest, ExitProgramFlushesClosesAndEndsWithTheCode) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::string listing = path("run.lis");
  const std::string binary = path("run.bin");
  const std::string out = path("stdout.txt");
  auto child = [&] {
    // Standard output goes to a file so that its flush can be seen.
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::fflush(stdout);
    dup2(fd, 1);
    setenv("TMPDIR", dir_.c_str(), 1);
    rio::open(20, {.file = listing, .status = "NEW"});
    write_line(20, "last page");
    rio::open(21, {.file = binary, .status = "NEW", .form = "UNFORMATTED"});
    const int v = 5;
    uwrite(21, {{Item(v)}});
    rio::open(22, {.file = "", .status = "SCRATCH"});
    write_line(22, "scratch");
    write_line(6, "summary");
    exit_program(3);
  };
  EXPECT_EXIT(child(), testing::ExitedWithCode(3), "");
  EXPECT_EQ(slurp("run.lis"), "last page\n");
  EXPECT_EQ(hex(slurp("run.bin")), "04000000" "05000000" "04000000");
  EXPECT_EQ(slurp("stdout.txt"), "summary\n");
  EXPECT_EQ(files_in_dir(), 3);  // no scratch file left

  // close_all leaves no unit connected.
  ASSERT_EQ(rio::open(20, {.file = listing}), 0);
  close_all();
  EXPECT_FALSE(is_open(20));
}

// A process that ends by a plain exit with a unit still connected (a test
// program, a library caller): the C library flushes the unit's stream at the
// very end, after every static object is gone, and its records reach the file.
TEST_F(UnitsTest, PlainExitWithAUnitOpenFlushesItsRecords) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::string listing = path("open.lis");
  auto child = [&] {
    rio::open(20, {.file = listing, .status = "NEW"});
    write_line(20, "left open");
    std::exit(4);
  };
  EXPECT_EXIT(child(), testing::ExitedWithCode(4), "");
  EXPECT_EQ(slurp("open.lis"), "left open\n");
}
