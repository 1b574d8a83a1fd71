// The file catalogue: opens the library's files by name, unit, sector length
// and status, builds scratch names, keeps ".bak" copies and recognises
// storage files written in the other byte order.
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "frame/files.h"
#include "frame/io_status.h"
#include "frame/run.h"
#include "frame/text_utils.h"
#include "storage/cio.h"
#include "storage/storage_internal.h"

using namespace dhs;

namespace {

// Byte-order state per file index 1..100: -2 pending or native, 2 swapped
// (detected), 1 swapped (forced).
struct SwapStateTable {
  int state[100];
  SwapStateTable() {
    for (int& s : state) s = -2;
  }
} gSwapStateTable;

constinit MessageLine gCatalogueLine;

// The texts are padded to eight characters, and ICAT00 compares against the padded form, so the
// blanks must stay.
const char* statusText(int istat) {
  switch (istat) {
    case 1: return "NEW     ";
    case 2: return "OLD     ";
    case 3: return "UNKNOWN ";
    case 5: return "SCRATCH ";
    case 6: return "READ    ";
    default: return "        ";
  }
}

// Hands the code back so that a check in ICAT00 can report and return in one statement.
int argumentError(const std::string& detail, int code) {
  gCatalogueLine.set(detail);
  gCatalogueLine.report("  ** ERROR **, ICAT00 has detected an error ", false);
  return code;
}

std::string unitDigits(int iu) {
  // Keeps the last four digits: unit 7 gives 0007 and unit 123456 gives 3456.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d", iu % 10000);
  return buf;
}

bool endsWithQvd(std::string_view name) {
  // At least one character must precede the suffix. The case is folded on a copy, so the name
  // itself keeps its spelling.
  if (name.size() <= 4) return false;
  Text<4> tail(name.substr(name.size() - 4));
  UPCASE(tail.ref());
  return tail.view() == ".QVD";
}

}  // namespace

void dhs::resetCatalogue() { gSwapStateTable = SwapStateTable{}; }

void dhs::noteFileFailure(std::string_view verb, const std::string& name, bool scratch, int err) {
  const std::string reason =
      err != 0 ? std::error_code(err, std::generic_category()).message() : std::string("the transfer was cut short");
  if (!scratch) {
    FileFailure(verb, name, reason);
    return;
  }
  // The folder of the scratch file: TMPDIR's, or the run folder.
  namespace fs = std::filesystem;
  // The error-code overloads do not throw for file system errors; if the folder cannot be
  // resolved, it is reported as it was given.
  std::error_code ec;
  const fs::path folder = fs::path(name).parent_path();
  const fs::path absolute = folder.empty() ? fs::current_path(ec) : fs::absolute(folder, ec);
  ScratchFileFailure(verb, ec ? folder.string() : absolute.lexically_normal().string(), reason);
}

// Reads and sets in one call: an IVAL of 0 returns the state, any other value stores it first. An
// index outside 1 to 100 stores nothing and returns IVAL, or -2 for a query.
int ISWP00(int IVAL, int IFILE) {
  if (IFILE < 1 || IFILE > 100) return IVAL == 0 ? -2 : IVAL;
  if (IVAL != 0) gSwapStateTable.state[IFILE - 1] = IVAL;
  return gSwapStateTable.state[IFILE - 1];
}

int TXSW00(int IFILE, int* TEXT, int textWords) {
  if (ISWP00(0, IFILE) < 1) return 0;
  // The low byte of the first word is the length in words, including that word. A negative word
  // needs the correction: -253 leaves -253, and adding 256 gives 3, so words 1 and 2 are reversed.
  // The return value is this length even if textWords cut the work short.
  int w = TEXT[0] % 256;
  if (w < 0) w += 256;
  const int last = std::min(w, textWords);
  for (int i = 1; i < last; ++i) {
    auto* b = reinterpret_cast<unsigned char*>(&TEXT[i]);
    std::swap(b[0], b[3]);
    std::swap(b[1], b[2]);
  }
  return w;
}

int DAOP00(std::string_view CNAME, int ISTAT) {
  if (ISTAT != 1 || is_blank(CNAME)) return 0;
  const std::string name(rtrim(CNAME));
  int err = 0, st = 0;
  CioRename(name, name + ".bak", err, st);
  NoteRenameFailure(name, name + ".bak", st < 0 ? err : 0);
  if (st >= 0) return 0;
  MessageLine msg;
  msg.set(" *** ERROR ***, DAOP00 has detected CIO Rename  error:");
  CMSG00(msg.text.view());
  PRLN05(msg.text.ref());
  Text<126> text;
  CioErrorText(err, text);
  msg.reportText(text.view().substr(0, 126), false);
  return -205;
}

// Opens one file and, on success alone, fills the seven words from W(INDU) on. ISTAT goes in as
// the requested status and comes back as the result, which is why later tests use the text saved
// in status.
int ICAT00(int INDU, int NWS, int& MXPHYS, int IU, std::string_view CNAME, int& ISTAT, int IORG) {
  SAFE& s = gSAFE;
  if (INDU < 1) return argumentError("     INDU less equal 0 " + iw(INDU, 10), -1);
  if (NWS < 1) return argumentError("     NWS less equal 0 " + iw(NWS, 10), -2);
  if (ISTAT != 1 && ISTAT != 2 && ISTAT != 3 && ISTAT != 5 && ISTAT != 6) {
    return argumentError("     Illegal ISTAT :" + iw(ISTAT, 10), -3);
  }
  if (IORG != 1 && IORG != 2) return argumentError("     Illegal IORG : " + iw(IORG, 10), -4);
  if (IU < 0) return argumentError("     Negative unit number :" + iw(IU, 10), -5);
  std::string status = statusText(ISTAT);

  // A name longer than the catalogue's 260-character field would open
  // another file when cut: refuse it.
  std::string name(rtrim(CNAME));
  if (name.size() > 260) {
    return argumentError("     File name too long. " + iw(static_cast<long long>(name.size()), 10), -17);
  }
  if (name.empty()) name = (ISTAT == 5 ? "SCR" : "DHS") + unitDigits(IU);
  // A scratch name without a slash gets the prefix from SCRNAM, and with bit 0 of IFLG00 set also
  // a running number.
  if (ISTAT == 5 && name.find('/') == std::string::npos) {
    Text<80> prefix;
    SCRNAM(prefix);
    std::string full = std::string(rtrim(prefix)) + name;
    if (IFLG00() & 1) full += std::to_string(NCNT00());
    name = full;
  }

  int extent = 0;
  int handle = 0;
  if (IORG == 1) {
    rio::OpenSpec openSpec;
    openSpec.form = "UNFORMATTED";
    int ios = 0;
    if (ISTAT == 5) {
      openSpec.status = "SCRATCH";
      ios = rio::open(IU, openSpec);
      ISTAT = 5;
    } else {
      openSpec.file = name;
      if (ISTAT == 6) {
        openSpec.status = "OLD";
        openSpec.action = "READ";
        status = "OLD     ";
      } else if (ISTAT == 1) {
        int st = 0;
        // An existing file of that name is renamed out of the way first, because status NEW
        // expects the name to be unused.
        RENFIL(name, name + ".bak", st);
        openSpec.status = "NEW";
      } else {
        openSpec.status = ISTAT == 2 ? "OLD" : "UNKNOWN";
      }
      ios = rio::open(IU, openSpec);
      ISTAT = 0;
    }
    if (ios != 0) {
      gCatalogueLine.set("     Sequential OPEN failed on unit " + iw(IU, 10) + ", IOSTAT = " + iw(ios, 10));
      gCatalogueLine.report(" *** ERROR ***, ICAT00 has detected sequential I/O error:", false);
      Text<126> text;
      IOSTXT(ios, text);
      gCatalogueLine.reportText(rtrim(text.view()), false);
      // A positive status is negated, so the caller sees every failure as a negative value.
      return ios > 0 ? -ios : ios;
    }
    extent = status == "OLD     " ? -1 : 0;
    // This value also marks the file as sequential: CDOP00 recognises it and refuses such a file.
    MXPHYS = 1000000000;
    handle = IU;
    if (s.IPSWSA >= 0) {
      line(s.IW, " Sequential file opened (CNAME,IU,NWS,STATUS) : " + name + " " + iw(IU, 6) + iw(NWS, 10) +
                     "   " + status);
    }
  } else {
    int err = 0, words = 0;
    const int request = ISTAT;
    CioOpen(request, err, handle, words, name);
    if (ISTAT != 5) NoteOpenFailure(name, handle < 1 ? err : 0);
    if (handle < 1) {
      if (ISTAT == 5) noteFileFailure("opening", name, true, err);
      gCatalogueLine.set("     Direct access CIO OPEN failed, IOSTAT = " + iw(handle, 10));
      gCatalogueLine.report(" *** ERROR ***, ICAT00 has detected CIO I/O  error:", false);
      Text<126> text;
      CioErrorText(err, text);
      gCatalogueLine.reportText(text.view(), false);
      return handle;
    }
    extent = words;
    // For direct files ISTAT returns 3 when there is content and 4 when the file is empty. An
    // empty file opened as OLD or READ gives 0 and an extent of -1 instead.
    if (ISTAT != 5) ISTAT = words >= 1 ? 3 : 4;
    if ((status == "OLD     " || status == "READ    ") && words == 0) {
      ISTAT = 0;
      extent = -1;
    }
    MXPHYS = 2147483640;
    if (s.IPSWMD >= 0) {
      line(s.IW, " Direct file opened: " + name);
      line(s.IW, " (IUINP,NWS,IUIDNT,MXPHYS,STATUS) :  " + iw(IU, 10) + iw(NWS, 10) + iw(handle, 6) +
                     iw(extent, 20) + "   " + status);
    }
  }

  // Byte order: only direct-access ".QVD" files opened OLD or READ are probed.
  const int ifile = (INDU + s.entryLength - 1) / s.entryLength;
  // A detected swap belongs to the file that used this entry before, so it is reset to pending. A
  // forced state of 1 is kept and skips the probe.
  if (ISWP00(0, ifile) == 2) ISWP00(-2, ifile);
  if (IORG == 2 && (status == "READ    " || status == "OLD     ") && ISWP00(0, ifile) == -2) {
    Text<512> upper(name);
    if (endsWithQvd(rtrim(upper.view()))) {
      int probe[2] = {0, 0};
      int err = 0, done = 0;
      CioTransfer(handle, 2, 0, 2, probe, err, done);
      int tevl = 0;
      std::memcpy(&tevl, "TEVL", 4);
      // Both tests must hold. The second word must read TEVL, which is LVET with its bytes
      // reversed, and the first must be large, as a small number is when reversed: 512 turns into
      // 131072.
      if (err == 0 && done >= 2 && probe[1] == tevl && static_cast<unsigned>(probe[0]) >= 65536u) {
        ISWP00(2, ifile);
        CioSetSwap(handle, 1);
        if (status == "OLD     ") {
          ISTAT = 6;
          line(s.IW, " File is swapped, only read access is allowed.");
        }
      }
    }
  }
  if (s.IPSWMD >= 0) {
    const int st = ISWP00(0, ifile);
    if (st == 1) line(s.IW, " File is swapped (forced)");
    else if (st == 2) line(s.IW, " File is swapped (autodetect)");
    else if (st < 0) line(s.IW, " File is native");
  }

  W(INDU) = extent;
  W(INDU + 1) = 1;
  W(INDU + 2) = IU;
  W(INDU + 3) = NWS;
  W(INDU + 4) = IORG;
  W(INDU + 5) = -1;
  W(INDU + 6) = handle;
  return 0;
}

// Opens a scratch file whose entry starts at the next free word, sequential for a negative unit
// and direct otherwise. On success IU changes from the unit to the entry's position. The free-word
// pointer is not advanced here, so the caller has to do that.
int ICSC00(int& IU, int NWS, int& MXPHYS) {
  const int indu = gSAFE.nextFreeWord;
  int istat = 5;
  const int org = IU < 0 ? 1 : 2;
  const int unit = IU < 0 ? -IU : IU;
  const int r = ICAT00(indu, NWS, MXPHYS, unit, "", istat, org);
  if (r == 0) IU = indu;
  return r;
}
