// Helpers shared by the tests: temporary folders, files, capture of a unit's
// records, and running the built program.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/files.h"
#include "platform/record_io.h"

namespace haldutest {

namespace fs = std::filesystem;

// CPU seconds of the calling thread: a time limit in a test bounds the
// code's own work, not the load of the machine it shares.
inline double threadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// A fresh folder, removed with its contents at the end of the scope. Its
// path is absolute (also under a relative TMPDIR), so it stays valid when
// the working folder changes.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::absolute(fs::temp_directory_path()) / "haldu-frame-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// TMPDIR as a process working in dir is to see it: the same folder, named
// relative to dir where that is shorter (".." for a folder made by TempDir).
// The program keeps 80 characters of TMPDIR for its scratch names; a longer
// value is cut to a prefix outside the folder that every process shares.
// Empty when TMPDIR is not set.
inline std::string tmpdirFrom(const fs::path& dir) {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp == nullptr || *tmp == '\0') return {};
  std::error_code ec;
  const fs::path relative = fs::relative(tmp, dir, ec);
  if (ec || relative.empty() || relative.string().size() >= std::strlen(tmp)) return tmp;
  return relative.string();
}

// The working folder moved to dir for the life of the object, the one before
// put back at the end. A test whose file names go into a fixed-length field
// (the 40 characters of a card's file name or prefix, a storage file's name)
// works in its own folder under names relative to it: the temporary folder's
// own path may be of any length. While inside, TMPDIR names its folder
// relative to dir (tmpdirFrom), and the program's kept scratch prefix is
// built anew on the way in and out. Declared after the TempDir it enters, so
// that the folder is left before it is removed.
class ScopedWorkingDir {
 public:
  explicit ScopedWorkingDir(const fs::path& dir) : previous_(fs::current_path()) {
    if (const char* tmp = std::getenv("TMPDIR")) previousTmpdir_ = tmp;
    const std::string inside = tmpdirFrom(dir);
    fs::current_path(dir);
    if (!inside.empty()) setenv("TMPDIR", inside.c_str(), 1);
    reset_scratch_prefix();
  }
  ~ScopedWorkingDir() {
    std::error_code ec;
    fs::current_path(previous_, ec);
    if (previousTmpdir_) setenv("TMPDIR", previousTmpdir_->c_str(), 1);
    reset_scratch_prefix();
  }
  ScopedWorkingDir(const ScopedWorkingDir&) = delete;
  ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;

 private:
  fs::path previous_;
  std::optional<std::string> previousTmpdir_;
};

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> r;
  std::stringstream ss(text);
  std::string line;
  while (std::getline(ss, line)) r.push_back(line);
  return r;
}

inline std::set<std::string> entries(const fs::path& dir) {
  std::set<std::string> r;
  for (const auto& e : fs::directory_iterator(dir)) r.insert(e.path().filename().string());
  return r;
}

// A unit connected to a fresh file of its own for the life of the object;
// text() closes the unit and returns what was written on it.
class UnitCapture {
 public:
  explicit UnitCapture(int unit) : unit_(unit), path_(dir_.file("unit.txt")) {
    rio::OpenSpec openSpec;
    openSpec.file = path_;
    openSpec.status = "REPLACE";
    rio::open(unit_, openSpec);
  }
  ~UnitCapture() { rio::close(unit_); }
  std::string text() {
    rio::close(unit_);
    return readFile(path_);
  }
  std::vector<std::string> textLines() { return lines(text()); }

 private:
  int unit_;
  TempDir dir_;
  std::string path_;
};

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the built program in dir with the given arguments; standard output
// and error are kept in files outside dir, and TMPDIR names its folder
// relative to dir (tmpdirFrom). With timeoutSeconds above 0 a run that uses
// more CPU seconds is ended by SIGXCPU (exitCode -1), so a hang fails
// however loaded the machine is.
inline RunResult runProgram(const fs::path& dir, const std::vector<std::string>& args = {},
                            unsigned timeoutSeconds = 0) {
  TempDir capture;
  const std::string outFile = capture.file("stdout"), errFile = capture.file("stderr");
  const std::string tmpdir = tmpdirFrom(dir);
  RunResult r;
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    if (!tmpdir.empty()) setenv("TMPDIR", tmpdir.c_str(), 1);
    if (!freopen(outFile.c_str(), "w", stdout) || !freopen(errFile.c_str(), "w", stderr)) _exit(127);
    if (!freopen("/dev/null", "r", stdin)) _exit(127);
    std::vector<char*> argv{const_cast<char*>(HALDU_EXE)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (timeoutSeconds > 0) {  // the limit survives execv
      const rlimit cpu{timeoutSeconds, timeoutSeconds + 1};
      setrlimit(RLIMIT_CPU, &cpu);
    }
    execv(HALDU_EXE, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = readFile(outFile);
  r.err = readFile(errFile);
  return r;
}

}  // namespace haldutest
