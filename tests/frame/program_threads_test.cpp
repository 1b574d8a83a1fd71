// The built program starts no thread beyond its main one: the BLAS library
// runs single-threaded unless the user's environment sets its thread count.
//
// The program runs under a system-call filter that kills it (SIGSYS) at the
// first attempt to create a thread, whether at load time, in the BLAS
// library's start-up or later in the run.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#endif

#include "frame_test_support.h"

using namespace frametest;

namespace {

constexpr int kNoFilter = 126;  // the child could not install the filter

#if defined(__x86_64__)
// Kills the process when it creates a thread (clone with CLONE_THREAD);
// clone3, whose flags a filter cannot read, answers ENOSYS so that the C
// library falls back to clone.
bool forbidThreads() {
  struct sock_filter code[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone3, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[0])),
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  struct sock_fprog prog = {static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &prog) == 0;
}
#else
bool forbidThreads() { return false; }
#endif

struct ThreadRun {
  int status = 0;  // as waitpid gives it
  std::string err;
};

// Runs the program on kSmallestDeck in a fresh folder with no thread-count variable
// in its environment but the one given ("NAME=value", or empty).
ThreadRun runWithoutThreads(const std::string& setting) {
  TempDir dir;
  writeFile(dir.path() / "HALDU.INP", kSmallestDeck);
  const std::string errFile = dir.file("stderr.txt");
  const std::string tmpdir = haldutest::tmpdirFrom(dir.path());
  const pid_t pid = fork();
  if (pid == 0) {
    for (const char* name : {"OPENBLAS_NUM_THREADS", "GOTO_NUM_THREADS", "OMP_NUM_THREADS"}) unsetenv(name);
    if (!setting.empty()) putenv(const_cast<char*>(setting.c_str()));
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    if (!tmpdir.empty()) setenv("TMPDIR", tmpdir.c_str(), 1);
    if (!freopen("/dev/null", "w", stdout) || !freopen(errFile.c_str(), "w", stderr)) _exit(127);
    if (!forbidThreads()) _exit(kNoFilter);
    char* const argv[] = {const_cast<char*>(HALDU_EXE), nullptr};
    execv(HALDU_EXE, argv);
    _exit(127);
  }
  ThreadRun r;
  waitpid(pid, &r.status, 0);
  r.err = readFile(errFile);
  return r;
}

bool noFilter(const ThreadRun& r) { return WIFEXITED(r.status) && WEXITSTATUS(r.status) == kNoFilter; }

int allowedCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

}  // namespace

TEST(ProgramThreads, RunStartsNoThreadBeyondTheMainOne) {
  const ThreadRun r = runWithoutThreads("");
  if (noFilter(r)) GTEST_SKIP() << "no system-call filter on this machine";
  ASSERT_TRUE(WIFEXITED(r.status)) << "ended by signal " << WTERMSIG(r.status) << "\n" << r.err;
  EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.err;
  EXPECT_TRUE(r.err.empty()) << r.err;
}

// A thread count in the user's environment is the library's: with two cores
// or more it starts a second thread, which the filter stops.
TEST(ProgramThreads, ThreadCountFromTheEnvironmentIsKept) {
  if (allowedCpus() < 2) GTEST_SKIP() << "the library starts no second thread on one core";
  for (const char* setting : {"OPENBLAS_NUM_THREADS=2", "GOTO_NUM_THREADS=2", "OMP_NUM_THREADS=2"}) {
    const ThreadRun r = runWithoutThreads(setting);
    if (noFilter(r)) GTEST_SKIP() << "no system-call filter on this machine";
    ASSERT_TRUE(WIFSIGNALED(r.status)) << setting << ": exit " << WEXITSTATUS(r.status) << "\n" << r.err;
    EXPECT_EQ(WTERMSIG(r.status), SIGSYS) << setting;
  }
}
