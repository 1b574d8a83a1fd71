// The library's control block, its parameters by name, the file-table
// accessors, the initialisation counter and the library identification.
#include <cstdio>
#include <cstring>

#include "frame/message.h"
#include "frame/text_utils.h"
#include "platform/block.h"
#include "platform/sysinfo_os.h"
#include "storage/storage_internal.h"

// Holds the library's shared control state and the calls that read or change it. IDHS00 works by
// parameter name: setParameter and getParameter find the field, and routines such as BUOP01 see a
// new value when they next read it. MDIP02, MDPR02 and NWSI02 decode the slot words that MDOP00
// fills, so MDOP00 has to come first. gSAFE.IERR is the common error flag; while it is negative
// these accessors return 0 at once.
constinit SAFE gSAFE;
constinit DhsParameters gDhsParameters;
constinit DhsInitState gDhsInitState;
constinit DhsWorkArrays gDhsWorkArrays;

namespace dhs {

constinit ExtendedArea gExtendedArea;

// A number too wide for its field becomes stars, as in Fortran output: 12345 in width 4 gives
// ****. Widths must stay below the 32 characters of buf.
std::string iw(long long v, int w) {
  char buf[32];
  const int n = std::snprintf(buf, sizeof buf, "%*lld", w, v);
  if (n > w) return std::string(static_cast<size_t>(w), '*');
  return std::string(buf, static_cast<size_t>(n));
}

std::string fw(double v, int w, int d) {
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%*.*f", w, d, v);
  // snprintf returns the full length even when buf is too small, so a huge value such as 1e300
  // ends in stars and the cut text is not used.
  if (n > w || n < 0) return std::string(static_cast<size_t>(w), '*');
  return std::string(buf, static_cast<size_t>(n));
}

// Only prints; callers such as accessorFailure set IERR themselves.
void errorReturn(std::string_view routine, int code, int flagWidth, int blanks, bool blankBeforeFlag) {
  const int u = gSAFE.IW;
  blankLines(u, blanks);
  line(u, " *** ERROR RETURN FROM " + std::string(routine) + " ***");
  if (blankBeforeFlag) blankLines(u, 1);
  line(u, "     ERROR FLAG =" + iw(code, flagWidth));
}

void walkBack() { WALKBK(); }

void MessageLine::report(std::string_view heading, bool starsBeforePrint, bool starsBeforeMessage) {
  line(gSAFE.IW, heading);
  // The order decides where the stars show: set here they appear in both the message and the
  // printed line, set after CMSG00 only in the printed one. PRLN05 then blanks text for the next
  // message.
  if (starsBeforeMessage) text.sub(1, 5) = " *** ";
  CMSG00(text.view());
  if (starsBeforePrint) text.sub(1, 5) = " *** ";
  PRLN05(text.ref());
}

void MessageLine::reportText(std::string_view systemText, bool starsBeforePrint) {
  const size_t nul = systemText.find('\0');
  if (nul != std::string_view::npos) systemText = systemText.substr(0, nul);
  text.blank();
  text.sub(6, 131) = systemText;
  // Length of the message without trailing padding, five blank columns included: 20 characters of
  // system text give 25. Those five columns are where the stars go.
  const int n = std::min<int>(131, 5 + static_cast<int>(systemText.size()));
  CMSG00(text.view().substr(0, static_cast<size_t>(n)));
  if (starsBeforePrint) text.sub(1, 5) = " *** ";
  PRLN05(text.ref());
}

}  // namespace dhs

using namespace dhs;

namespace {

// Confirmation line of a parameter that was set: five blanks, text, value.
void confirm(int unit, std::string_view text, const std::string& value) {
  line(unit, "     " + std::string(text) + value);
}

// Refuses a parameter (false: the call ends after the error-return line).
bool notAllowed(std::string_view name) {
  const int u = gSAFE.IW;
  blankLines(u, 1);
  line(u, "     Not allowed to change parameter: " + std::string(name));
  blankLines(u, 2);
  line(u, " *** ERROR return from IDHS00 ***");
  return false;
}

int* switchOf(std::string_view name) {
  SAFE& s = gSAFE;
  static const char* const names[] = {"IPSW01", "IPSW02", "IPSW03", "IPSW04", "IPSW05", "IPSW06",
                                      "IPSW07", "IPSW08", "IPSW09", "IPSWCD", "IPSWMD", "IPSWAL",
                                      "IPSWSA"};
  // Matched to names by position, so a new switch must go at the same place in both arrays and
  // raise the loop's 13.
  int* const fields[] = {&s.IPSW01, &s.IPSW02, &s.IPSW03, &s.IPSW04, &s.IPSW05, &s.IPSW06, &s.IPSW07,
                         &s.IPSW08, &s.IPSW09, &s.IPSWCD, &s.IPSWMD, &s.IPSWAL, &s.IPSWSA};
  for (int i = 0; i < 13; ++i) {
    if (name == names[i]) return fields[i];
  }
  return nullptr;
}

// Integer parameters that are set silently and read back as they are.
int* silentOf(std::string_view name) {
  DhsParameters& p = gDhsParameters;
  struct Entry {
    const char* name;
    int* field;
  };
  const Entry entries[] = {{"NWS", &p.NWS},     {"NIPRL", &p.NIPRL}, {"NBYIN", &p.NBYIN},
                           {"IZERO", &p.IZERO}, {"FSAVE", &p.FSAVE}, {"MEMA", &p.MEMA},
                           {"MEMH", &p.MEMH},   {"MEMR", &p.MEMR},   {"MEMP", &p.MEMP},
                           {"MEMV", &p.MEMV}};
  for (const Entry& e : entries) {
    if (name == e.name) return e.field;
  }
  return nullptr;
}

// Sets a parameter; false when it was refused (the refusal is printed).
bool setParameter(std::string_view name, int value) {
  SAFE& s = gSAFE;
  DhsParameters& p = gDhsParameters;
  if (name == "IERR") {
    s.IERR = value;
    confirm(s.IW, "Error Flag:        IERR =", iw(value, 3));
  } else if (name == "IW") {
    // Stored first, so the confirmation already appears on the new unit.
    s.IW = value;
    confirm(s.IW, "Print unit:        IW     =", iw(value, 6));
  } else if (name == "MAXSUB") {
    s.MAXSUB = value;
    confirm(s.IW, "Submatrix size:    MAXSUB =", iw(value, 6));
  } else if (name == "NWORK") {
    // The real work area behind NWORK has a fixed capacity.
    if (value > kRealWorkCapacity) return notAllowed(name);
    s.NWORK = value;
    confirm(s.IW, "Real work area:    NWORK  =", iw(value, 8));
  } else if (name == "NIWORK") {
    if (value > kIntWorkCapacity) return notAllowed(name);
    s.NIWORK = value;
    confirm(s.IW, "Integer work area: NIWORK =", iw(value, 8));
  } else if (name == "LENGT") {
    // MDOP00 clears LENGT words of the work area, so a larger value would make it write past the
    // end.
    if (value > kWorkAreaCapacity) return notAllowed(name);
    s.LENGT = value;
    confirm(s.IW, "Buffer area:       LENGT  =", iw(value, 12));
  } else if (name.substr(0, 4) == "IPSW") {
    // An unknown IPSW name is ignored without a message, and the call still counts as done.
    if (int* f = switchOf(name)) *f = value;
  } else if (name == "NWR") {
    s.NWR = value;
    if (s.IPSWAL > 2) confirm(s.IW, "Buffer size:       NWR    =", iw(value, 6));
  } else if (name == "LENEXT") {
    p.LENEXT = value;
    // The factor is 1 / 2^27, which fits eight-byte numbers: 268435456 of them show as 2.00 GB.
    // BUOP01 looks at LENEXT only while extendedTried is false, so a later change does not resize
    // an area it has already tried for.
    p.extendedGB = static_cast<float>(value) * (1.0f / 134217728.0f);
    if (s.IPSWAL > 2) {
      confirm(s.IW, "Extended buffer:   LENEXT =", iw(value, 12) + " Numbers" + fw(p.extendedGB, 8, 2) + " GB");
    }
  } else if (int* f = silentOf(name)) {
    *f = value;
  } else if (name == "LMASY" || name == "LASY") {
    bool& flag = name == "LMASY" ? p.LMASY : p.LASY;
    // Values other than 0 and 1 leave the flag as it is and are not reported.
    if (value == 0) flag = false;
    if (value == 1) flag = true;
  } else if (name == "LZERO") {
    if (value == 0) {
      p.LZERO = false;
      confirm(s.IW, "Files Not cleared: LZERO  =", "       0");
    } else if (value == 1) {
      p.LZERO = true;
      confirm(s.IW, "Zeroing of files:  IZERO  =", iw(p.IZERO, 6));
    }
  } else if (name == "DIRTRA") {
    p.DIRTRA = value;
    confirm(s.IW, "Direct transfer:   IDRTRA =", iw(value, 6));
  } else {
    return notAllowed(name);
  }
  return true;
}

// Returns false for an unknown name.
bool getParameter(std::string_view name, int& value) {
  SAFE& s = gSAFE;
  DhsParameters& p = gDhsParameters;
  struct Entry {
    const char* name;
    int* field;
  };
  // NMDF, NSF, NCDF and NCDA can be read here, but setParameter refuses them.
  const Entry entries[] = {{"IERR", &s.IERR},     {"IW", &s.IW},         {"MAXSUB", &s.MAXSUB},
                           {"NWORK", &s.NWORK},   {"NIWORK", &s.NIWORK}, {"LENGT", &s.LENGT},
                           {"NWR", &s.NWR},       {"LENEXT", &p.LENEXT}, {"DIRTRA", &p.DIRTRA},
                           {"NMDF", &s.NMDF},     {"NSF", &s.NSF},       {"NCDF", &s.NCDF},
                           {"NCDA", &s.NCDA}};
  for (const Entry& e : entries) {
    if (name == e.name) {
      value = *e.field;
      return true;
    }
  }
  if (name.substr(0, 4) == "IPSW") {
    if (int* f = switchOf(name)) value = *f;
    return true;
  }
  if (int* f = silentOf(name)) {
    value = *f;
    return true;
  }
  if (name == "LMASY") value = p.LMASY ? 1 : 0;
  else if (name == "LASY") value = p.LASY ? 1 : 0;
  else if (name == "LZERO") value = p.LZERO ? 1 : 0;
  else return false;
  return true;
}

void traceLine(std::string_view word, std::string_view name, int value, int option) {
  line(gSAFE.IW, "     " + std::string(word) + " IDHS00: CPAR=" + std::string(name) + " IPAR=" +
                     iw(value, 10) + " IOP=" + iw(option, 4));
}

// Error report of the file-table accessors.
int accessorFailure(std::string_view routine) {
  // The negative flag also makes later accessor calls return 0 without a report, until IERR is set
  // back, for instance through IDHS00.
  gSAFE.IERR = -1;
  errorReturn(routine, -1, 3, 3, true);
  return 0;
}

}  // namespace

void IDHS00(std::string_view CPAR, int& IPAR, int IOPT) {
  // Trailing blanks are dropped, so blank-padded names match the tables.
  const std::string_view name = rtrim(CPAR);
  if (gSAFE.IPSWAL > 2) {
    blankLines(gSAFE.IW, 1);
    traceLine("Entering", CPAR, IPAR, IOPT);
  }
  if (IOPT == 1) {
    // A refusal is only printed; IERR keeps its value, so the caller cannot detect it from the
    // flag.
    if (!setParameter(name, IPAR)) return;
  } else if (IOPT == 2) {
    if (!getParameter(name, IPAR)) {
      const int u = gSAFE.IW;
      blankLines(u, 1);
      line(u, "     Parameter name not recognized :" + std::string(name));
      blankLines(u, 2);
      line(u, " *** ERROR return from IDHS00 ***");
      return;
    }
  } else {
    blankLines(gSAFE.IW, 1);
    line(gSAFE.IW, "     Option value not recognized :" + iw(IOPT, 10));
    return;
  }
  // IPSWAL is read afresh here, so a call that raises it from 0 to 3 prints this line without an
  // entering line.
  if (gSAFE.IPSWAL > 2) traceLine("Leaving", CPAR, IPAR, IOPT);
}

// Gives 1 for a slot opened by MDOP00 and 0 for a reserved one, as long as NIPRL is below 1000. A
// 0 may also mean an error, which IERR tells apart.
int MDIP02(int I) {
  if (gSAFE.IERR < 0) return 0;
  if (I > gSAFE.NMDF || I < 1) return accessorFailure("MDIP02");
  return slotWord(I, 13) / 1000;
}

int MDPR02(int I) {
  if (gSAFE.IERR < 0) return 0;
  if (I > gSAFE.NMDF || I < 1) return accessorFailure("MDPR02");
  return slotWord(I, 13) % 1000;
}

int NWSI02(int I) {
  if (gSAFE.IERR < 0) return 0;
  if (I < 1 || I > gSAFE.NMDF) {
    accessorFailure("NWSI02");
    blankLines(gSAFE.IW, 1);
    line(gSAFE.IW, "      IFILE=" + iw(I, 5));
    return 0;
  }
  // MDOP00 leaves word 15 at 0 for reserved slots, which have no block size to report.
  if (slotWord(I, 15) == 0) return 0;
  // Converts the block size from words to reals: 512 words at 2 words per real give 256. The lower
  // bound of 1 here prevents a division by zero, and the one below turns a stored 1 or a negative
  // size into 1.
  const int wordsPerReal = std::max(1, slotWord(I, 13) % 1000);
  return std::max(1, slotWord(I, 14) / wordsPerReal);
}

void INCR00() { ++gDhsInitState.count; }
int NCNT00() { return gDhsInitState.count; }
int IFLG00() { return gDhsInitState.flags; }

void TEVLIND(CharRef NAME, CharRef TITLE, CharRef VERSION, CharRef TEXT1, CharRef TEXT2, CharRef DATE) {
  NAME = "TEVLIND";
  TITLE = "General Finite Element Library";
  VERSION = "8.4-02";
  TEXT1.blank();
  TEXT2.blank();
  DATE = plat::build_date();
}

void dhsVersionText(CharRef text) {
  Text<7> name, version;
  Text<100> title, text2;
  Text<50> text1;
  Text<11> date;
  TEVLIND(name, title, version, text1, text2, date);
  // The single-precision library carries an S in place of the final D.
  const bool single = name.col(7) == 'S';
  std::string v = "TEVLIN " + std::string(version.view()) + "/" + std::string(date.view()) +
                  (single ? "/SP" : "/DP") + " ";
  text = v;
}

// gExtendedArea is not among the blocks reset here. It owns mapped memory, so releaseExtendedArea
// has to unmap it before its address and length are cleared.
void reset_storage_state() {
  note_md_change();
  resetCio();
  resetCatalogue();
  resetTimeReport();
  resetPool();
  resetAllocationWarnings();
  reset_block(gSAFE);
  reset_block(gDhsParameters);
  reset_block(gDhsInitState);
  reset_block(gISELTY);
  reset_block(dhs::gSaveRecordControl);
}
