/*
 * Opens, closes and renames files on numbered units and explains why an open failed. OPNFIL,
 * OPNRED and OPNFMT adjust the status word and pass on to OPNGEN, which joins the name with CATNAM
 * and turns the words into a rio::OpenSpec. OPNGEN clears the two kept failure records when it
 * starts, so OpenFailureReasons has to be asked before the next open. SCRNAM builds its prefix
 * once and returns the same one until reset_scratch_prefix is called.
 */
#include "frame/files.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "frame/sysinfo.h"
#include "platform/record_io.h"

namespace {

// Holds a usable prefix only while gScratchBuilt is true.
constinit Text<80> gScratchPrefix;
bool gScratchBuilt = false;

// The last rename that failed: its two names and the system's reason.
struct RenameFailure {
  std::string from, to, reason;
};
RenameFailure& lastRenameFailure() {
  // Allocated once and not freed, so the record stays usable even while static objects are being
  // destroyed at exit.
  static auto* failure = new RenameFailure;
  return *failure;
}

// The last open outside the record I/O layer that failed: the file and the
// system error.
struct OpenFailure {
  std::string file;
  int err = 0;
};
OpenFailure& lastOpenFailure() {
  static auto* failure = new OpenFailure;
  return *failure;
}

std::string systemReason(int err) { return std::error_code(err, std::generic_category()).message(); }

}  // namespace

void reset_scratch_prefix() { gScratchBuilt = false; }

// Adds no separator, so path must bring its own slash: "/tmp/ ", "RUN " and ".lst" give
// "/tmp/RUN.lst".
void CATNAM(std::string_view path, std::string_view name, std::string_view extension, CharRef result) {
  std::string s;
  s += rtrim(path);
  s += rtrim(name);
  s += rtrim(extension);
  result = s;
}

void OPNGEN(int unit, std::string_view path, std::string_view name, std::string_view extension,
            std::string_view status, std::string_view form, int& iostat) {
  lastRenameFailure() = RenameFailure{};
  lastOpenFailure() = OpenFailure{};
  Text<255> full;
  CATNAM(path, name, extension, full);

  Text<20> formWord(form);
  int recl = 0;
  const std::string_view fv = formWord.view();
  const size_t eq = fv.find('=');
  // A form word may carry a record length after an equals sign: "UNFORMATTED=512" gives recl 512
  // and leaves "UNFORMATTED". At most four characters are read, so std::stoi cannot overflow.
  if (eq != std::string_view::npos) {
    const std::string_view digits = rtrim(fv.substr(eq + 1, 4));
    const size_t first = digits.find_first_not_of(' ');
    bool ok = first != std::string_view::npos;
    if (ok) {
      for (char c : digits.substr(first)) ok = ok && std::isdigit(static_cast<unsigned char>(c));
    }
    if (!ok) {
      // Returns before any file is touched, so a bad length does not cause a rename.
      iostat = rio::IOS_INPUT_CONVERSION;
      return;
    }
    recl = std::stoi(std::string(digits.substr(first)));
    formWord.sub(static_cast<int>(eq) + 1, 20).blank();
  }
  if (text_eq(formWord, "IEEE-UNFORMATTED")) formWord = "UNFORMATTED";
  const std::string formText(rtrim(formWord));
  const std::string fileName(rtrim(full));

  rio::OpenSpec openSpec;
  openSpec.file = fileName;
  openSpec.form = formText;
  openSpec.recl = recl > 0 ? recl : 0;
  const bool append = text_eq(status, "APPEND");
  if (text_eq(status, "OLD")) {
    openSpec.status = "OLD";
  } else if (text_eq(status, "READ")) {
    openSpec.status = "OLD";
    openSpec.action = "READ";
  } else if (append) {
    openSpec.status = "OLD";
    openSpec.position = "APPEND";
  } else if (text_eq(status, "NEW") || text_eq(status, "PRINT")) {
    // Moves an existing file out of the way, run.lst to run.lst.bak, so that the name is free for
    // status NEW. RENFIL replaces an earlier .bak, and a failed rename is kept for
    // OpenFailureReasons.
    if (!is_blank(full)) {
      int renameStatus = 0;
      RENFIL(fileName, fileName + ".bak", renameStatus);  // result ignored
    }
    openSpec.status = "NEW";
  } else if (text_eq(status, "SCRATCH")) {
    openSpec.status = "SCRATCH";
    openSpec.file = {};
  } else if (text_eq(status, "UNKNOWN")) {
    openSpec.status = "UNKNOWN";
  } else {
    // An unknown status word must not read as success.
    iostat = rio::IOS_KEYWORD_VALUE;
    return;
  }
  iostat = rio::open(unit, openSpec);
  // Append must keep its position at the end of the file; the other modes start at the first
  // record.
  if (!append && iostat == 0) rio::rewind(unit);
}

void OPNFIL(int unit, std::string_view path, std::string_view name, std::string_view extension,
            std::string_view status, std::string_view form, int& iostat) {
  const Text<10> word(status);
  OPNGEN(unit, path, name, extension, word, form, iostat);
}

void OPNRED(int unit, std::string_view path, std::string_view name, std::string_view extension,
            std::string_view status, std::string_view form, int& iostat) {
  Text<10> word(status);
  // Turns OLD into READ, which makes OPNGEN open the file with action READ; other status words
  // pass unchanged.
  if (text_eq(word, "OLD")) word = "READ";
  OPNGEN(unit, path, name, extension, word, form, iostat);
}

void OPNFMT(int unit, std::string_view path, std::string_view name, std::string_view extension,
            std::string_view status, int& iostat) {
  Text<10> word(status);
  if (text_eq(word, "NEW")) word = "PRINT";
  OPNGEN(unit, path, name, extension, word, "FORMATTED", iostat);
}

void CLSUNT(int unit, int& iostat) { iostat = rio::close(unit, "KEEP"); }
void CLSFIL(int unit, int& iostat) { CLSUNT(unit, iostat); }
void CLSEND(int unit, int& iostat) { CLSUNT(unit, iostat); }
void CLSIOS(int unit, int& iostat) { CLSUNT(unit, iostat); }

// Status is 0 when renamed, 1 when the old name does not exist, -1 when the system refused and -2
// when a name is longer than 255 characters. Only -1 leaves a failure record.
void RENFIL(std::string_view oldName, std::string_view newName, int& status) {
  const std::string_view from = rtrim(oldName);
  const std::string_view to = rtrim(newName);
  if (from.size() > 255 || to.size() > 255) {
    status = -2;
    return;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path src{std::string(from)};
  const fs::path dst{std::string(to)};
  if (!fs::exists(src, ec)) {
    status = 1;
    return;
  }
  if (fs::exists(dst, ec)) fs::remove(dst, ec);
  // Sets ec afresh, so an error from the exists or remove calls before it does not affect the
  // status.
  fs::rename(src, dst, ec);
  status = ec ? -1 : 0;
  if (ec) NoteRenameFailure(from, to, ec.value());
}

void NoteRenameFailure(std::string_view from, std::string_view to, int err) {
  lastRenameFailure() =
      err != 0 ? RenameFailure{std::string(rtrim(from)), std::string(rtrim(to)), systemReason(err)} : RenameFailure{};
}

void NoteOpenFailure(std::string_view fileName, int err) {
  lastOpenFailure() = err != 0 ? OpenFailure{std::string(rtrim(fileName)), err} : OpenFailure{};
}

std::vector<std::string> OpenFailureReasons(std::string_view fileName, int iostat) {
  std::vector<std::string> reasons;
  const std::string file(rtrim(fileName));
  const RenameFailure& rename = lastRenameFailure();
  // A failed rename of this very file is reported first and alone, since it explains why the name
  // was still taken.
  if (!file.empty() && rename.from == file) {
    reasons.push_back("Cannot rename " + rename.from + " to " + rename.to + ": " + rename.reason);
    return reasons;
  }
  const OpenFailure& kept = lastOpenFailure();
  // Prefers the error noted for this file through NoteOpenFailure and otherwise takes the last one
  // of the record I/O layer.
  const int err = !file.empty() && kept.file == file ? kept.err : rio::last_open_errno();
  if ((iostat == rio::IOS_FILE_NOT_FOUND || iostat == rio::IOS_OPEN_FAILURE) && err == ENOENT) {
    // A file to be made in a folder that is not there.
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::path(file).parent_path();
    // For "out/run.lst" without a folder "out" the reason is "No folder out". A bare file name has
    // no parent path and skips this check.
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
      reasons.push_back("No folder " + folder.string());
      return reasons;
    }
  }
  // Other iostat values add nothing, so the list can come back empty.
  if ((iostat == rio::IOS_BAD_FILE_NAME || iostat == rio::IOS_OPEN_FAILURE) && err != 0) {
    reasons.push_back(systemReason(err));
  }
  return reasons;
}

void SCRNAM(CharRef result) {
  if (!gScratchBuilt) {
    Text<80> dir;
    ENVGET("TMPDIR", dir);
    std::string prefix(rtrim(dir));
    if (!prefix.empty()) prefix += '/';
    Text<20> user;
    USRNAM(user);
    const std::string_view userName = is_blank(user) ? std::string_view("TMP") : rtrim(user);
    int pid = 0;
    PROCID(pid);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%010d", pid);
    // Joins the folder, the user name or TMP, and the last four digits of the process number: with
    // TMPDIR "/tmp", a blank user and process 1234567, the prefix is "/tmp/TMP4567".
    CATNAM(prefix, userName, std::string_view(digits).substr(6, 4), gScratchPrefix);
    gScratchBuilt = true;
  }
  result = gScratchPrefix.view();
}

void FILIDN(std::string_view, std::string_view, std::string_view, std::string_view) {}
