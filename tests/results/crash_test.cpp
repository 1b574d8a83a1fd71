// A writer of a direct-access results file is killed before each write of
// the word layer (its pwrite replaced through cio_backend()), so also inside
// the flushes of PSEL73, with files larger than the buffer pool and with
// sets saved again; a fresh reader then selects every set and reads every
// record. A set whose PSEL73 returned reads back exactly; a set being saved
// again reads back as its old or its new version; any other set is either
// absent, reported damaged, or exact: no record comes back with status 0
// and words that were never written to it.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "results/results_test_support.h"
#include "storage/cio.h"

namespace {

using namespace resultstest;

// One save of a result set: its superelement reference and the version its
// records carry (two saves of one reference write different words).
struct Save {
  int iref;
  int version;
};

// What the writer does: per save one data group of `records` records of
// `words` words (references 1..records), then PSEL73 and RSEL73.
struct Script {
  const char* group;
  int code;
  int records;
  int words;
  std::vector<Save> saves;
};

// Record k of a version: length, reference, then words that differ per
// version, record and position, none of them 0.
std::vector<float> recordOf(const Script& s, int version, int k) {
  std::vector<float> r(static_cast<size_t>(s.words));
  r[0] = float(s.words);
  r[1] = float(k);
  for (int i = 2; i < s.words; ++i) r[static_cast<size_t>(i)] = float(1000 * version + 10 * k) + 0.001f * float(i);
  return r;
}

// Shared by the writer child and the test: the writes counted in the child,
// the write before which it is killed (0: never), and the writes done when
// each PSEL73 returned.
struct Shared {
  int writes;
  int killAt;
  int returnedAt[8];
};
Shared* gShared = nullptr;

ssize_t killingPwrite(int fd, const void* buf, size_t n, off_t off) {
  if (++gShared->writes == gShared->killAt) raise(SIGKILL);
  return ::pwrite(fd, buf, n, off);
}

class Crash : public QvdTest {
 protected:
  void SetUp() override {
    QvdTest::SetUp();
    void* m = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(m, MAP_FAILED);
    gShared = static_cast<Shared*>(m);
  }
  void TearDown() override {
    munmap(gShared, sizeof(Shared));
    gShared = nullptr;
    QvdTest::TearDown();
  }

  // The writer, in a child process: the library opened as the program opens
  // it, then every write counted from the opening of the results file on.
  static void writer(const Script& s) {
    openLibrary();
    cio_backend().pwrite = killingPwrite;
    Text<8> cstat("NEW");
    OPEN73(2, "", "CRASH.QVD", "", cstat);
    for (size_t k = 0; k < s.saves.size(); ++k) {
      int ierr = 0;
      const int sizes[3] = {s.records, 0, 0};
      PTAB73(s.group, sizes, s.code, ierr);
      for (int n = 1; n <= s.records; ++n) {
        std::vector<float> r = recordOf(s, s.saves[k].version, n);
        int lenrec = s.words;
        PRES73(s.group, s.words, r.data(), lenrec, ierr);
      }
      PSEL73(s.saves[k].iref, ierr);
      gShared->returnedAt[k] = gShared->writes;
      RSEL73(ierr);
    }
    int ierr = 0;
    CLOS73(0, ierr);
    MACL02(0);
  }

  // Runs the writer killed before write killAt (0: not killed); false when
  // the child did not end as asked.
  static bool runWriter(const Script& s, int killAt) {
    std::remove("CRASH.QVD");
    gShared->writes = 0;
    gShared->killAt = killAt;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      writer(s);
      _exit(0);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    return killAt > 0 ? WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGKILL
                      : WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0;
  }

  // Reads the file the writer left after a kill before write killAt and
  // returns what is wrong with it ("" when nothing is).
  static std::string check(const Script& s, int killAt) {
    std::ostringstream problems;
    openLibrary();
    Text<8> cstat("READ");
    OPEN73(3, "", "CRASH.QVD", "", cstat);
    // The first save whose PSEL73 had not returned.
    size_t pending = 0;
    while (pending < s.saves.size() && killAt > gShared->returnedAt[pending]) ++pending;
    std::vector<int> refs;
    for (const Save& v : s.saves)
      if (std::find(refs.begin(), refs.end(), v.iref) == refs.end()) refs.push_back(v.iref);
    for (const int iref : refs) {
      // The versions the set may read back as: the last one saved, and the
      // one being saved when the writer was killed.
      int saved = 0, saving = 0;
      for (size_t k = 0; k < s.saves.size(); ++k) {
        if (s.saves[k].iref != iref) continue;
        if (k < pending) saved = s.saves[k].version;
        if (k == pending) saving = s.saves[k].version;
      }
      int ref = iref, ierr = 0;
      CSEL73(ref, ierr);
      if (ierr != 0) {
        if (saved != 0) problems << "set " << iref << " saved, CSEL73 " << ierr << "; ";
        continue;
      }
      int version = 0;
      for (int n = 1; n <= s.records; ++n) {
        std::vector<float> record(static_cast<size_t>(s.words) + 1);
        int nw = 0, lenrec = s.words + 1;
        GRES73(s.group, nw, &n, 1, record.data(), lenrec, ierr);
        if (ierr != 0) {
          // Reported as damaged: allowed for a set that was never saved.
          if (saved != 0) problems << "set " << iref << " saved, record " << n << " GRES73 " << ierr << "; ";
          continue;
        }
        record.resize(static_cast<size_t>(std::max(nw, 0)));
        for (const int v : {saved, saving}) {
          if (v != 0 && (version == 0 || version == v) && record == recordOf(s, v, n)) version = v;
        }
        if (version == 0 || record != recordOf(s, version, n)) {
          problems << "set " << iref << " record " << n << " read with status 0 holds other words; ";
          break;
        }
      }
    }
    MACL02(0);
    return problems.str();
  }

  // Every kill point of the script, from the first write on.
  static void everyKillPoint(const Script& s) {
    ASSERT_TRUE(runWriter(s, 0));
    const int total = gShared->writes;
    const std::vector<int> returned(gShared->returnedAt, gShared->returnedAt + s.saves.size());
    ASSERT_GT(total, 0);
    EXPECT_EQ(check(s, total + 1), "");  // the whole file
    for (int killAt = 1; killAt <= total; ++killAt) {
      ASSERT_TRUE(runWriter(s, killAt)) << killAt;
      std::copy(returned.begin(), returned.end(), gShared->returnedAt);
      EXPECT_EQ(check(s, killAt), "") << "killed before write " << killAt << " of " << total;
    }
  }
};

// Three sets of 20 records of 3000 words, the file larger than the pool:
// many data sectors reach the disk before each flush, and each flush writes
// data sectors as well as the head.
TEST_F(Crash, EveryKillPointOfThreeLargeSets) {
  everyKillPoint({"BIGDATA", 1, 20, 3000, {{1, 1}, {2, 2}, {3, 3}}});
}

// A set saved twice (its first key table released) and a second set whose
// key table may take the released area.
TEST_F(Crash, EveryKillPointOfASetSavedAgain) {
  everyKillPoint({"GCOORD", 21, 6, 12, {{1, 1}, {1, 2}, {2, 3}}});
}

// What a crash left when the head reached the disk before the data of its
// flush: the head of a file after set 1 was saved twice and set 2 once,
// over the body of the same file before set 2 was saved. Set 2's packet
// names the area of set 1's first key table, released by the second save
// of set 1 and not yet rewritten: the table holds reference 1, so CSEL73 of
// set 2 reports the set as damaged instead of restoring set 1's old groups.
using KeyTable = QvdTest;
TEST_F(KeyTable, TheTableOfAnotherSetIsNotTaken) {
  const Script s{"GCOORD", 21, 6, 12, {}};
  auto save = [&](int iref, int version) {
    int ierr = 0;
    const int sizes[3] = {s.records, 0, 0};
    PTAB73(s.group, sizes, s.code, ierr);
    for (int n = 1; n <= s.records; ++n) {
      std::vector<float> r = recordOf(s, version, n);
      int lenrec = s.words;
      PRES73(s.group, s.words, r.data(), lenrec, ierr);
    }
    PSEL73(iref, ierr);
    const int status = ierr;
    RSEL73(ierr);
    return status;
  };
  // The RESULTS packet of iref in the head words: its key table position.
  auto keyTableOf = [](const std::vector<int>& w, int iref) {
    for (size_t i = 0; i + 5 < w.size(); ++i)
      if (w[i] == 2051 && w[i + 1] == word("RESU") && w[i + 2] == word("LTS ") && w[i + 4] == iref)
        return w[i + 5];
    return 0;
  };
  EXPECT_EQ(open(2, "KEYS.QVD", "NEW"), "EMPTY");
  ASSERT_EQ(save(1, 1), 0);
  const int firstTable = keyTableOf(fileWords("KEYS.QVD"), 1);
  ASSERT_EQ(save(1, 2), 7342);
  const std::vector<int> before = fileWords("KEYS.QVD");  // flushed by PSEL73
  ASSERT_EQ(save(2, 3), 0);
  MACL02(0);
  const std::vector<int> after = fileWords("KEYS.QVD");
  ASSERT_GT(firstTable, 0);
  ASSERT_EQ(keyTableOf(after, 2), firstTable);  // set 2's table took the released area
  std::vector<int> image = before;
  std::copy(after.begin(), after.begin() + 1024, image.begin());
  haldutest::writeFile("CRASHED.QVD", std::string(reinterpret_cast<const char*>(image.data()), image.size() * 4));

  openLibrary();
  messages();
  EXPECT_EQ(open(3, "CRASHED.QVD", "READ"), "RESULTS");
  int ref = 2, ierr = 0;
  CSEL73(ref, ierr);
  EXPECT_EQ(ierr, -7337);
  const std::vector<int> table = mdWords(3, firstTable, 9);
  std::string pointerLine = "     File:   3 Pointer:" + std::string(12 - std::to_string(firstTable).size(), ' ') +
                            std::to_string(firstTable) + " Text:PTAB    ";
  std::string header = "     Header:";
  for (int k = 0; k < 6; ++k) {
    const std::string v = std::to_string(table[static_cast<size_t>(k)]);
    header += std::string(10 - v.size(), ' ') + v;
  }
  const std::vector<std::string> expected = {" *** Pointer table header is empty or destroyed.", pointerLine, header,
                                             "     Key table of reference       1 found for IREF:       2",
                                             " *** ERROR RETURN FROM CSEL73, ERROR FLAG = -7337"};
  EXPECT_EQ(messages(), expected);
  // Set 1 reads back as its second version.
  ref = 1;
  CSEL73(ref, ierr);
  EXPECT_EQ(ierr, 0);
  for (int n = 1; n <= s.records; ++n) {
    std::vector<float> record(13);
    int nw = 0, lenrec = 13;
    GRES73(s.group, nw, &n, 1, record.data(), lenrec, ierr);
    EXPECT_EQ(ierr, 0);
    record.resize(static_cast<size_t>(nw));
    EXPECT_EQ(record, recordOf(s, 2, n)) << n;
  }
}

}  // namespace
