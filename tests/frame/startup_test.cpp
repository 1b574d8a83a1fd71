// Start-up cost of the program: no global table is filled before main, so a
// run touches only the pages it uses. A run in an empty folder ends at once
// (no input file); before the tables were left to the compiler, that run
// touched over 2000 pages (the member-range tables alone are 7.6 MB). A run
// of a small deck touches only the rows of the tables it fills too.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/test_support.h"

// GCC says __SANITIZE_ADDRESS__, Clang __has_feature(address_sanitizer).
#if defined(__SANITIZE_ADDRESS__)
#define HALDU_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALDU_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

using haldutest::TempDir;

// Minor page faults of one run of the program in dir.
[[maybe_unused]] long run_page_faults(const std::string& dir) {
  const std::string tmpdir = haldutest::tmpdirFrom(dir);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    if (!tmpdir.empty()) setenv("TMPDIR", tmpdir.c_str(), 1);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
    execl(HALDU_EXE, HALDU_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  return usage.ru_minflt;
}

TEST(StartUp, ARunTouchesOnlyThePagesItUses) {
#if defined(HALDU_ADDRESS_SANITIZER)
  GTEST_SKIP() << "the sanitizers' shadow memory counts pages of its own";
#else
  TempDir dir;
  const long faults = run_page_faults(dir.path().string());
  ASSERT_GT(faults, 0);
  // About 150 pages here (loader, C++ library, listing); 800 pages (3.2 MB)
  // leaves room for other systems while any table filled at start-up shows.
  EXPECT_LT(faults, 800);
#endif
}

TEST(StartUp, ASmallDeckTouchesOnlyTheRowsItFills) {
#if defined(HALDU_ADDRESS_SANITIZER)
  GTEST_SKIP() << "the sanitizers' shadow memory counts pages of its own";
#else
  // The deterministic and the frequency-domain example decks (structure on
  // the cards). About 1,000 and 650 pages; clearing the 4.8 MB load-case
  // totals and blanking the member-range tables' set names whole took
  // 2,500 and 2,200.
  for (const char* deck : {"jacket.inp", "freq.inp"}) {
    TempDir dir;
    std::filesystem::copy_file(std::string(HALDU_TEST_DATA) + "/../../examples/" + deck, dir.file("HALDU.INP"));
    const long faults = run_page_faults(dir.path().string());
    ASSERT_GT(faults, 0) << deck;
    EXPECT_LT(faults, 1500) << deck;
  }
#endif
}

}  // namespace
