// Entry of the results-file fuzz target: the bytes as a QVX, QVB or QVD file,
// walked with the results layer's readers. It opens the storage as a run does
// (OPNDHS of the main program), so it stands above every library: it is
// compiled into its fuzz program and into the results tests, which run its
// corpus.
#include "results_entry.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/block.h"
#include "platform/record_io.h"
#include "program/main_program.h"
#include "results/qvx_slots.h"
#include "results/results_files.h"
#include "results/results_state.h"
#include "storage/storage_services.h"

namespace {

// Writes the input after its first byte to a temporary file and drives the reading routines over
// it, aborting the process when a checked status is neither 0 nor a code of 7301 to 7399 in size.
// Sequential kinds go through SRES73 on an opened unit; direct access goes through OPNDHS and
// OPEN73 and then visits the groups by name. The routines work on global state, so it is reset
// before a file is read and again afterwards.
constexpr int kUnit = 96;
constexpr int kPrint = 95;
// Bounds the reading loops on a file that never brings an end status.
constexpr int kMaxCalls = 20000;

// Every status is 0 or a code of the layer's table.
void check(int status, const char* routine) {
  const int a = status < 0 ? -status : status;
  if (status == 0 || (a >= 7301 && a <= 7399)) return;
  std::fprintf(stderr, "results fuzz: status %d from %s\n", status, routine);
  std::abort();
}

// Each GREC73 call counts as a record, also the one whose status ends the loop; a file that cannot
// be opened gives 0.
int readSequential(const std::string& path, bool formatted, int room) {
  reset_results_state();
  rio::OpenSpec how;
  how.file = path;
  how.status = "OLD";
  how.form = formatted ? "FORMATTED" : "UNFORMATTED";
  how.action = "READ";
  if (rio::open(kUnit, how) != 0) return 0;
  int in = kUnit, out = 0, ierr = 0;
  SRES73(in, formatted ? "FORMATTED" : "UNFORMATTED", out, "DEFAULT", 0, ierr);
  std::vector<float> record(static_cast<size_t>(room));
  int records = 0;
  for (int call = 0; call < kMaxCalls; ++call) {
    Text<8> name;
    int nw = 0, lenrec = room, status = 0;
    GREC73(name, nw, record.data(), lenrec, status);
    check(status, "GREC73");
    // With status 7304 the count must fit the array, since the rest is then asked for from word nw
    // + 1: nw = 7 continues at word 8.
    if (nw > room && status != 0 && status != 7309 && status != 7331) {
      std::fprintf(stderr, "results fuzz: %d words into %d\n", nw, room);
      std::abort();
    }
    ++records;
    // The rest of a record longer than the array, piece by piece.
    for (int piece = 0; status == 7304 && piece < kMaxCalls; ++piece) {
      const int none[3] = {};
      int n = 0;
      lenrec = room;
      GREM73(name, n, none, 0, nw + 1, record.data(), lenrec, status);
      check(status, "GREM73");
    }
    // The status tested is that of the last call, GREC73 or GREM73. Negative values end the
    // reading except -7304; positive codes read on.
    if (status < 0 && status != -7304) break;
  }
  rio::close(kUnit);
  reset_results_state();
  return records;
}

int readDirect(const std::string& path) {
  reset_storage_state();
  reset_block(gArraySlotTable);
  reset_results_state();
  // Set after the resets and before OPNDHS, so that output on this unit goes to the file the
  // caller opened on /dev/null.
  gSAFE.IW = kPrint;
  int status = 0;
  OPNDHS(status);
  int records = 0;
  if (status == 0) {
    Text<8> cstat("READ");
    OPEN73(2, "", path, "", cstat);
    int ref = 0;
    CSEL73(ref, status);
    check(status, "CSEL73");
    std::vector<Text<8>> names;
    // The names are copied out first, so the loop over them does not depend on the group table
    // during the calls.
    for (int g = 1; g <= results::st().groupCount; ++g) names.push_back(results::st().groupNames[g - 1]);
    std::vector<float> record(1200);
    for (const Text<8>& n : names) {
      if (is_blank(n.view())) continue;
      int nrec = 0, nref = 0;
      int iref[3] = {};
      GNRC73(n.view(), nrec, iref, nref, status);
      check(status, "GNRC73");
      RWND73(n.view(), 1, status);
      check(status, "RWND73");
      for (int call = 0; call < kMaxCalls; ++call) {
        Text<8> name = n;
        int nw = 0, lenrec = 1200;
        GREC73(name, nw, record.data(), lenrec, status);
        check(status, "GREC73");
        ++records;
        if (status == 7303 || status < 0) break;
      }
      const int refs[3] = {1, 1, 1};
      int nw = 0, lenrec = 1200;
      // A group with no references still passes a count of 1.
      GRES73(n.view(), nw, refs, std::max(nref, 1), record.data(), lenrec, status);
      check(status, "GRES73");
      lenrec = 100;
      GREM73(n.view(), nw, refs, std::max(nref, 1), 2, record.data(), lenrec, status);
      check(status, "GREM73");
      char tname[8], lines[4 * 72];
      int nnam = 0, nlin = 0;
      GTXT73(n.view(), refs, 1, CharRef(tname, 8), nnam, 4, lines, 72, nlin, status);
      check(status, "GTXT73");
    }
    CLOS73(0, status);
    check(status, "CLOS73");
  }
  // Reached also when OPNDHS fails, so both outcomes end with the same resets.
  MACL02(0);
  reset_results_state();
  reset_storage_state();
  reset_block(gArraySlotTable);
  return records;
}

}  // namespace

int fuzz_results_once(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // A first byte of 5 gives 5 % 3 = 2, direct access.
  const int kind = data[0] % 3;
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/haldu-fuzz-results-XXXXXX.QVD";
  // The X characters are replaced in place; 4 is the length of the suffix ".QVD", which every kind
  // of file gets.
  const int fd = mkstemps(path.data(), 4);
  if (fd < 0) return -1;
  // One byte of input makes an empty file, which is still read; a short write skips the reading.
  const bool written = write(fd, data + 1, size - 1) == static_cast<ssize_t>(size - 1);
  close(fd);
  rio::OpenSpec print;
  print.file = "/dev/null";
  print.status = "OLD";
  print.action = "WRITE";
  rio::open(kPrint, print);
  const int savedUnit = gSAFE.IW;
  gSAFE.IW = kPrint;
  int records = 0;
  if (written) {
    if (kind == 2) {
      records = readDirect(path);
    } else {
      records = readSequential(path, kind == 0, 2000);
      // The second pass has room for 7 words only, to reach the handling of records longer than
      // the array. Its count is dropped.
      readSequential(path, kind == 0, 7);
    }
  }
  gSAFE.IW = savedUnit;
  rio::close(kPrint);
  unlink(path.c_str());
  return records;
}
