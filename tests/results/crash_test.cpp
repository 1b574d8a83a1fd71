// A child process that writes a direct-access results file is killed after
// a number of operations; the file it leaves is opened for reading and
// every set and group walked: only statuses of the layer's table come back,
// and the sets saved before the kill read back intact.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "results/results_test_support.h"

namespace {

using namespace resultstest;

constexpr int kSets = 4;
constexpr int kNodes = 6;

// The record of node n in set s.
std::vector<float> coordinates(int s, int n) { return {5, float(n), float(10 * s + n), 0.5f * s, -1.0f * n}; }

class Crash : public QvdTest {
 protected:
  // The writer: every PTAB73, PRES73 and PSEL73 counts one operation; the
  // process is killed before operation `killAt`. Returns the operations.
  static int writer(int killAt) {
    int op = 0;
    auto step = [&]() {
      if (++op == killAt) raise(SIGKILL);
    };
    Text<8> cstat("NEW");
    OPEN73(2, "", "CRASH.QVD", "", cstat);
    for (int s = 1; s <= kSets; ++s) {
      int ierr = 0;
      step();
      const int sizes[3] = {kNodes, 0, 0};
      PTAB73("GCOORD", sizes, 21, ierr);
      for (int n = 1; n <= kNodes; ++n) {
        step();
        std::vector<float> r = coordinates(s, n);
        int lenrec = 5;
        PRES73("GCOORD", 5, r.data(), lenrec, ierr);
      }
      step();
      PSEL73(s, ierr);
      RSEL73(ierr);
    }
    return op;
  }
};

TEST_F(Crash, KilledWriterLeavesAReadableFile) {
  // The operations of a whole run, counted in a child that is not killed.
  const int perSet = 1 + kNodes + 1;
  std::mt19937 rng(1217);
  std::vector<int> kills = {1, 2, perSet, perSet + 1, 2 * perSet + 3};
  for (int k = 0; k < 5; ++k) kills.push_back(1 + static_cast<int>(rng() % (kSets * perSet)));
  for (const int killAt : kills) {
    SCOPED_TRACE(killAt);
    std::remove("CRASH.QVD");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      openLibrary();
      writer(killAt);
      MACL02(0);
      _exit(0);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    ASSERT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGKILL);

    openLibrary();
    const int completed = (killAt - 1) / perSet;  // PSEL73 of these sets returned
    Text<8> cstat("READ");
    OPEN73(3, "", "CRASH.QVD", "", cstat);
    const std::string opened(rtrim(cstat.view()));
    EXPECT_TRUE(opened == "RESULTS" || opened == "ERROR") << opened;
    for (int s = 1; s <= kSets; ++s) {
      int ref = s, ierr = 0;
      CSEL73(ref, ierr);
      const int a = ierr < 0 ? -ierr : ierr;
      EXPECT_TRUE(ierr == 0 || (a >= 7301 && a <= 7399)) << ierr;
      if (s <= completed) {
        ASSERT_EQ(ierr, 0) << "set " << s;
        for (int n = 1; n <= kNodes; ++n) {
          float record[10] = {};
          int nw = 0, lenrec = 10;
          GRES73("GCOORD", nw, &n, 1, record, lenrec, ierr);
          EXPECT_EQ(ierr, 0);
          EXPECT_EQ(std::vector<float>(record, record + 5), coordinates(s, n));
        }
      } else if (ierr == 0) {
        // A set whose saving the kill interrupted may be found; its records
        // come back or give statuses of the table.
        float record[10] = {};
        int nw = 0, lenrec = 10, one = 1;
        GRES73("GCOORD", nw, &one, 1, record, lenrec, ierr);
        const int b = ierr < 0 ? -ierr : ierr;
        EXPECT_TRUE(ierr == 0 || (b >= 7301 && b <= 7399)) << ierr;
      }
    }
    MACL02(0);
  }
}

}  // namespace
