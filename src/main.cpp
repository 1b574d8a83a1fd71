// Process entry: registers the model file's wind-up with the message module
// and the application body, builds the argument string from the command
// line, starts the frame, runs the batch run and exits.
#include <algorithm>
#include <cstdlib>
#include <malloc.h>
#include <string>

#include "frame/entry.h"
#include "frame/message.h"
#include "frame/registry.h"
#include "frame/run.h"
#include "model/windup.h"
#include "program/main_program.h"

namespace {

// An argument holding a blank or a quote is quoted so that the argument
// parser reads it back whole (for /NAME=value only the value is quoted).
// A "/" inside a value is quoted too: it is this platform's path separator,
// and the parser would otherwise take it as the start of the next argument.
std::string quoted(const std::string& arg) {
  size_t start = 0;
  if (!arg.empty() && arg[0] == '/') {
    const size_t eq = arg.find('=');
    if (eq == std::string::npos) return arg;  // a switch without a value
    start = eq + 1;
  }
  const std::string value = arg.substr(start);
  if (value.find_first_of(" \t\"'/") == std::string::npos) return arg;
  if (start > 0 && arg.substr(0, start).find_first_of(" \t\"'") != std::string::npos) return arg;
  const char q = value.find('"') == std::string::npos ? '"' : '\'';
  return arg.substr(0, start) + q + value + q;
}

void appMainEntry() { AppMain(); }

void versionEntry(CharRef a, CharRef b, CharRef c, CharRef d, CharRef e, CharRef f) {
  PRGVER(a, b, c, d, e, f);
}

}  // namespace

// OpenBLAS starts its thread pool while the program is loaded, before main,
// with one thread per core unless its environment says otherwise; the idle
// threads spin and take cores from other runs, while the element matrices
// are far too small to gain from them. The library asks this function for
// OPENBLAS_NUM_THREADS (the program's definition replaces the library's):
// the user's value when set; 0, so that the library goes on to
// GOTO_NUM_THREADS and OMP_NUM_THREADS, when one of those is set; otherwise
// 1, a single BLAS thread from the start. Other BLAS libraries never call it.
extern "C" int openblas_num_threads_env() {
  if (const char* n = std::getenv("OPENBLAS_NUM_THREADS")) return std::max(std::atoi(n), 0);
  if (std::getenv("GOTO_NUM_THREADS") || std::getenv("OMP_NUM_THREADS")) return 0;
  return 1;
}

int main(int argc, char** argv) {
  // Before anything can fail: the system-error road saves the model file.
  SetWindupRoutine(WINDUP);
  // Work areas given back stay with the program: the large buffers that
  // the phases of a run take one after another (the sea's transposition and
  // gathering, the read-back) then reuse pages already in hand instead of
  // the system clearing new ones for each.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  static char* programName = StrDup("HALDU");
  REGVRS(versionEntry);
  int status = 0;
  RegisterRoutine(appMainEntry, "AppMain", status);

  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += quoted(argv[i]);
  }
  char* argumentString = StrDup("/NOHEADER /NAME=");
  StrAppend(&argumentString, programName);
  if (!commandLine.empty()) {
    StrAppend(&argumentString, " ");
    StrAppend(&argumentString, commandLine.c_str());
  }
  FrameStart(1, programName, argumentString, 1);
  AppMain();
  StrFree(&argumentString);
  // 0 after a normal end or a data check, 2 after input errors or an abort.
  PRGEXT(gRunEndBlock.exitStatus);
}
