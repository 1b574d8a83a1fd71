// A writer of a direct-access results file is killed at each write of the
// word layer (its pwrite replaced through cio_backend()), so also inside the
// flushes of PSEL73, with files larger than the buffer pool, with heads that
// go on in extension areas and with sets saved again: before the write,
// after the first half of its bytes, or before the write with every write
// since the file's last commit lost. A fresh reader then selects every set
// and reads every record, also after a later writer has added a set. A set
// whose PSEL73 returned reads back exactly; a set being saved again reads
// back as its old or its new version; any other set is either absent,
// reported damaged, or exact: no record comes back with status 0 and words
// that were never written to it.
//
// The writer runs once, its writes to the results file recorded; the file
// of each kill point is those writes up to the point played on an empty
// file. Writers killed by SIGKILL at a sample of the points show that they
// leave the same bytes.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "results/results_test_support.h"
#include "storage/cio.h"

namespace {

using namespace resultstest;

// A data group of a result set: `records` records of `words` words
// (references 1..records).
struct Group {
  const char* name;
  int code;
  int records;
  int words;
};

// One save of a result set: its superelement reference, the version its
// records carry (two saves of one reference write different words) and how
// many of the script's groups it holds (the first ones).
struct Save {
  int iref;
  int version;
  int groups = 1;
};

// What the writer does: per save its data groups, then PSEL73 and RSEL73.
struct Script {
  std::vector<Group> groups;
  std::vector<Save> saves;
};

// Record k of group g in a version: length, reference, then words that
// differ per version, group, record and position, none of them 0.
std::vector<float> recordOf(const Group& grp, int g, int version, int k) {
  std::vector<float> r(static_cast<size_t>(grp.words));
  r[0] = float(grp.words);
  r[1] = float(k);
  for (int i = 2; i < grp.words; ++i)
    r[static_cast<size_t>(i)] = float(1000 * version + 100 * g + 10 * k) + 0.001f * float(i);
  return r;
}

// How the writer dies at its kill point.
enum class Kill {
  Before,    // before the write
  Torn,      // after the first half of the write's bytes
  Unsynced,  // before the write, and every write to the file since its last commit is lost
};

constexpr const char* kFile = "CRASH.QVD";

bool isResultsFile(int fd) {
  char link[4096];
  const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
  if (n <= 0) return false;
  const std::string path(link, static_cast<size_t>(n));
  const std::string tail = std::string("/") + kFile;
  return path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
}

// What the writer did, in order: the results file made, a write to it (its
// offset and bytes), a write to another file, a commit of the results file,
// and the return of a PSEL73. Writes of either kind are numbered from 1.
struct Event {
  enum Kind : int { Open, Write, Other, Commit, Return } kind;
  long long offset = 0;
  std::string bytes;
};

// The bytes of a write put into a file's image.
void play(std::string& image, long long offset, std::string_view bytes) {
  const size_t at = static_cast<size_t>(offset);
  if (image.size() < at + bytes.size()) image.resize(at + bytes.size(), '\0');
  image.replace(at, bytes.size(), bytes);
}

// The recording writer's log (a raw descriptor, not the word layer's).
int gLog = -1;

void logEvent(Event::Kind kind, long long offset = 0, const void* bytes = nullptr, size_t n = 0) {
  const long long head[3] = {kind, offset, static_cast<long long>(n)};
  if (::write(gLog, head, sizeof head) != sizeof head || (n > 0 && ::write(gLog, bytes, n) != static_cast<ssize_t>(n)))
    _exit(3);
}

int (*gSystemOpen)(const char*, int, mode_t) = nullptr;

int recordingOpen(const char* path, int flags, mode_t mode) {
  const int fd = gSystemOpen(path, flags, mode);
  if (fd >= 0 && isResultsFile(fd)) logEvent(Event::Open);
  return fd;
}

ssize_t recordingPwrite(int fd, const void* buf, size_t n, off_t off) {
  if (isResultsFile(fd)) {
    logEvent(Event::Write, off, buf, n);
  } else {
    logEvent(Event::Other);
  }
  return ::pwrite(fd, buf, n, off);
}

// A commit is only recorded: the loss of the writes after it is played by
// the test, so the disk is not asked to wait.
int recordingFsync(int fd) {
  if (isResultsFile(fd)) logEvent(Event::Commit);
  return 0;
}

int noFsync(int) { return 0; }

// The writer killed in earnest: SIGKILL at write killAt, after half of its
// bytes for a torn write.
int gWrites = 0, gKillAt = 0;
bool gTorn = false;

ssize_t killingPwrite(int fd, const void* buf, size_t n, off_t off) {
  if (++gWrites == gKillAt) {
    if (gTorn && ::pwrite(fd, buf, n / 2, off) < 0) _exit(3);
    raise(SIGKILL);
  }
  return ::pwrite(fd, buf, n, off);
}

class Crash : public QvdTest {
 protected:
  // Puts the groups of a save into the output file and saves them as its
  // set; the status of PSEL73.
  static int save(const Script& s, const Save& v) {
    int ierr = 0;
    for (int g = 0; g < v.groups; ++g) {
      const Group& grp = s.groups[static_cast<size_t>(g)];
      const int sizes[3] = {grp.records, 0, 0};
      PTAB73(grp.name, sizes, grp.code, ierr);
      for (int n = 1; n <= grp.records; ++n) {
        std::vector<float> r = recordOf(grp, g, v.version, n);
        int lenrec = grp.words;
        PRES73(grp.name, grp.words, r.data(), lenrec, ierr);
      }
    }
    PSEL73(v.iref, ierr);
    const int status = ierr;
    RSEL73(ierr);
    return status;
  }

  // The writer: the library opened as the program opens it, the results
  // file opened NEW, every save, the file closed. `recording` logs every
  // write from the opening of the results file on; otherwise the writer is
  // killed at write killAt.
  static void writer(const Script& s, bool recording) {
    openLibrary();
    if (recording) {
      gSystemOpen = cio_backend().open;
      cio_backend().open = recordingOpen;
      cio_backend().pwrite = recordingPwrite;
      cio_backend().fsync = recordingFsync;
    } else {
      cio_backend().pwrite = killingPwrite;
      cio_backend().fsync = noFsync;
    }
    Text<8> cstat("NEW");
    OPEN73(2, "", kFile, "", cstat);
    for (const Save& v : s.saves) {
      save(s, v);
      if (recording) logEvent(Event::Return);
    }
    int ierr = 0;
    CLOS73(0, ierr);
    MACL02(0);
  }

  // Runs f in a child; false when the child did not end as asked.
  template <typename F>
  static bool inChild(F&& f, bool killed) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      f();
      _exit(0);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    return killed ? WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGKILL
                  : WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0;
  }

  // The events of one whole run of the writer.
  static std::vector<Event> record(const Script& s) {
    std::remove(kFile);
    const std::string logName = "CRASH.LOG";
    gLog = ::open(logName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    EXPECT_GE(gLog, 0);
    EXPECT_TRUE(inChild([&] { writer(s, true); }, false));
    ::close(gLog);
    gLog = -1;
    const std::string log = haldutest::readFile(logName);
    std::remove(logName.c_str());
    std::vector<Event> events;
    for (size_t at = 0; at + 24 <= log.size();) {
      long long head[3];
      std::memcpy(head, log.data() + at, sizeof head);
      events.push_back({static_cast<Event::Kind>(head[0]), head[1], log.substr(at + 24, static_cast<size_t>(head[2]))});
      at += 24 + static_cast<size_t>(head[2]);
    }
    return events;
  }

  // The results file: absent, or the given bytes.
  static void putFile(bool exists, const std::string& bytes) {
    std::remove(kFile);
    if (exists) haldutest::writeFile(kFile, bytes);
  }

  // A writer after the crash: opens the file OLD, makes it the output file
  // too and saves `later` as one more set; true when the save and the
  // closing went well.
  static bool laterWriter(const Script& s, const Save& later) {
    openLibrary();
    cio_backend().fsync = noFsync;
    Text<8> cstat("OLD");
    OPEN73(2, "", kFile, "", cstat);
    bool saved = false;
    if (text_eq(cstat.view(), "RESULTS")) {
      // The file is the input; it becomes the output too.
      int ierr = 0, none = 0, file = 2;
      SRES73(none, "DEFAULT", file, "TEVLIN", 0, ierr);
      saved = ierr == 0 && save(s, later) == 0;
    }
    int ierr = 0;
    CLOS73(0, ierr);
    MACL02(0);
    saved = saved && gSAFE.IERR >= 0;
    gSAFE.IERR = 0;
    return saved;
  }

  // Reads the results file with `completed` saves of `saves` done (the next
  // one perhaps in progress) and returns what is wrong with it ("" when
  // nothing is); lost counts the saved sets that cannot be read back.
  static std::string check(const Script& s, const std::vector<Save>& saves, size_t completed, int& lost) {
    std::ostringstream problems;
    openLibrary();
    Text<8> cstat("READ");
    OPEN73(3, "", kFile, "", cstat);
    std::vector<int> refs;
    for (const Save& v : saves)
      if (std::find(refs.begin(), refs.end(), v.iref) == refs.end()) refs.push_back(v.iref);
    lost = 0;
    for (const int iref : refs) {
      // The versions the set may read back as: the last one saved, and the
      // one being saved when the writer was killed.
      const Save* saved = nullptr;
      const Save* saving = nullptr;
      for (size_t k = 0; k < saves.size(); ++k) {
        if (saves[k].iref != iref) continue;
        if (k < completed) saved = &saves[k];
        if (k == completed) saving = &saves[k];
      }
      int ref = iref, ierr = 0;
      CSEL73(ref, ierr);
      if (ierr != 0) {
        if (saved) {
          problems << "set " << iref << " saved, CSEL73 " << ierr << "; ";
          ++lost;
        }
        continue;
      }
      const Save* version = nullptr;
      bool bad = false;
      for (int g = 0; g < static_cast<int>(s.groups.size()); ++g) {
        const Group& grp = s.groups[static_cast<size_t>(g)];
        // A group that neither version holds is not asked for.
        if (!(saved && g < saved->groups) && !(saving && g < saving->groups)) break;
        for (int n = 1; n <= grp.records; ++n) {
          std::vector<float> record(static_cast<size_t>(grp.words) + 1);
          int nw = 0, lenrec = grp.words + 1;
          GRES73(grp.name, nw, &n, 1, record.data(), lenrec, ierr);
          if (ierr != 0) {
            // Reported as damaged: allowed for a set that was never saved.
            if (saved && g < saved->groups) {
              problems << "set " << iref << " saved, " << grp.name << " record " << n << " GRES73 " << ierr << "; ";
              bad = true;
            }
            continue;
          }
          record.resize(static_cast<size_t>(std::max(nw, 0)));
          for (const Save* v : {saved, saving}) {
            if (v && g < v->groups && (!version || version == v) && record == recordOf(grp, g, v->version, n))
              version = v;
          }
          if (!version || g >= version->groups || record != recordOf(grp, g, version->version, n)) {
            problems << "set " << iref << " " << grp.name << " record " << n
                     << " read with status 0 holds other words; ";
            bad = true;
            break;
          }
        }
      }
      if (bad && saved) ++lost;
    }
    MACL02(0);
    gSAFE.IERR = 0;
    return problems.str();
  }

  // Every kill point of the script, from the first write on, in each way of
  // dying; with `later`, a later writer saves that set after each crash.
  // Points that leave the same file with the same saves completed as the
  // point before are checked once.
  static void everyKillPoint(const Script& s, const Save* later = nullptr) {
    const std::vector<Event> events = record(s);
    ASSERT_FALSE(HasFailure());
    int total = 0;
    for (const Event& e : events) total += e.kind == Event::Write || e.kind == Event::Other;
    ASSERT_GT(total, 0);
    bool exists = false, committedExists = false;
    std::string image, committed;
    size_t completed = 0;
    auto checkFile = [&](bool fileExists, const std::string& bytes, const std::string& what) {
      int lost = 0;
      putFile(fileExists, bytes);
      EXPECT_EQ(check(s, s.saves, completed, lost), "") << what << ": " << lost << " saved sets lost";
      if (!later) return;
      putFile(fileExists, bytes);
      std::vector<Save> saves = s.saves;
      size_t done = completed;
      // The later writer must save its set whenever a set had been saved.
      const bool saved = laterWriter(s, *later);
      if (saved) saves.insert(saves.begin() + static_cast<long>(done++), *later);
      EXPECT_TRUE(saved || completed == 0) << what << ", then set " << later->iref << " not saved";
      EXPECT_EQ(check(s, saves, done, lost), "")
          << what << ", then set " << later->iref << " saved: " << lost << " saved sets lost";
    };
    int n = 0;  // writes done
    bool sameAsBefore = false, commitSince = true;
    for (size_t i = 0; i <= events.size(); ++i) {
      const Event* e = i < events.size() ? &events[i] : nullptr;
      if (e && e->kind == Event::Open) {
        exists = true;
        image.clear();
        sameAsBefore = false;
      } else if (e && e->kind == Event::Commit) {
        committedExists = exists;
        committed = image;
        commitSince = true;
      } else if (e && e->kind == Event::Return) {
        ++completed;
        sameAsBefore = false;
        commitSince = true;
      } else {
        // Killed before write n + 1 (after the whole run at the end).
        const std::string at = " write " + std::to_string(n + 1) + " of " + std::to_string(total);
        if (!sameAsBefore) checkFile(exists, image, "killed before" + at);
        if (e && e->kind == Event::Write) {
          std::string torn = image;
          play(torn, e->offset, std::string_view(e->bytes).substr(0, e->bytes.size() / 2));
          checkFile(exists, torn, "killed in the middle of" + at);
        }
        if (e && commitSince) checkFile(committedExists, committed, "killed before" + at + ", unsynced writes lost");
        if (!e) break;
        ++n;
        sameAsBefore = e->kind == Event::Other;
        commitSince = false;
        if (e->kind == Event::Write) play(image, e->offset, e->bytes);
      }
    }
    // A writer killed in earnest leaves the bytes played for its kill point.
    for (const bool torn : {false, true}) {
      for (int killAt = 1; killAt <= total; killAt += std::max(1, total / 6)) {
        std::remove(kFile);
        gWrites = 0;
        gKillAt = killAt;
        gTorn = torn;
        ASSERT_TRUE(inChild([&] { writer(s, false); }, true)) << killAt;
        const bool killedExists = std::filesystem::exists(kFile);
        const std::string left = killedExists ? haldutest::readFile(kFile) : "";
        bool playedExists = false;
        std::string played;
        int k = 0;
        for (const Event& e : events) {
          if (e.kind == Event::Open) playedExists = true;
          if (e.kind != Event::Write && e.kind != Event::Other) continue;
          if (++k == killAt) {
            if (torn && e.kind == Event::Write)
              play(played, e.offset, std::string_view(e.bytes).substr(0, e.bytes.size() / 2));
            break;
          }
          if (e.kind == Event::Write) play(played, e.offset, e.bytes);
        }
        EXPECT_EQ(killedExists, playedExists) << killAt;
        EXPECT_TRUE(left == played) << (torn ? "torn" : "killed before") << " write " << killAt;
      }
    }
  }
};

// Three sets of 20 records of 3000 words, the file larger than the pool:
// many data sectors reach the disk before each flush, and each flush writes
// data sectors as well as the head.
TEST_F(Crash, EveryKillPointOfThreeLargeSets) {
  everyKillPoint({{{"BIGDATA", 1, 20, 3000}}, {{1, 1}, {2, 2}, {3, 3}}});
}

// A set saved twice (its first key table released) and a second set whose
// key table may take the released area.
TEST_F(Crash, EveryKillPointOfASetSavedAgain) {
  everyKillPoint({{{"GCOORD", 21, 6, 12}}, {{1, 1}, {1, 2}, {2, 3}}});
}

// Seventy sets: from the 57th on the "RESULTS" packets go on in an extension
// area of the head. Sets 69 and 70 hold a second group larger than the
// pool; sets 3 (in the head's first sector) and 69 (in the extension) are
// saved again, and after each crash a later writer adds set 71.
TEST_F(Crash, EveryKillPointOfAHeadWithAnExtension) {
  Script s{{{"GCOORD", 21, 3, 127}, {"BIGDATA", 1, 5, 3000}}, {}};
  for (int iref = 1; iref <= 70; ++iref) s.saves.push_back({iref, iref, iref >= 69 ? 2 : 1});
  s.saves.push_back({3, 71, 1});
  s.saves.push_back({69, 72, 2});
  const Save later{71, 73, 1};
  everyKillPoint(s, &later);
}

// What a crash left when the head reached the disk before the data of its
// flush: the head of a file after set 1 was saved twice and set 2 once,
// over the body of the same file before set 2 was saved. Set 2's packet
// names the area of set 1's first key table, released by the second save
// of set 1 and not yet rewritten: the table holds reference 1, so CSEL73 of
// set 2 reports the set as damaged instead of restoring set 1's old groups.
using KeyTable = QvdTest;
TEST_F(KeyTable, TheTableOfAnotherSetIsNotTaken) {
  const Group grp{"GCOORD", 21, 6, 12};
  auto save = [&](int iref, int version) {
    int ierr = 0;
    const int sizes[3] = {grp.records, 0, 0};
    PTAB73(grp.name, sizes, grp.code, ierr);
    for (int n = 1; n <= grp.records; ++n) {
      std::vector<float> r = recordOf(grp, 0, version, n);
      int lenrec = grp.words;
      PRES73(grp.name, grp.words, r.data(), lenrec, ierr);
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
  for (int n = 1; n <= grp.records; ++n) {
    std::vector<float> record(13);
    int nw = 0, lenrec = 13;
    GRES73(grp.name, nw, &n, 1, record.data(), lenrec, ierr);
    EXPECT_EQ(ierr, 0);
    record.resize(static_cast<size_t>(nw));
    EXPECT_EQ(record, recordOf(grp, 0, 2, n)) << n;
  }
}

}  // namespace
