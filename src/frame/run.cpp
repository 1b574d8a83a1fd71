#include "frame/run.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/args.h"
#include "frame/banner.h"
#include "frame/files.h"
#include "frame/io_status.h"
#include "frame/named_values.h"
#include "frame/page.h"
#include "frame/registry.h"
#include "frame/sysinfo.h"
#include "platform/record_failures.h"
#include "platform/record_io.h"

namespace {

// Message box (with the reasons a user can act on), second box with the
// status text when not in batch mode, exit 1.
[[noreturn]] void startupOpenFailure(std::string_view fileName, int fileNameLength, int iostat) {
  const std::string name(rtrim(text_sub(fileName, 1, fileNameLength)));
  std::string message = "Error opening " + name;
  for (const std::string& reason : OpenFailureReasons(name, iostat)) message += "\n" + reason;
  MessageBoxByCode(102, message, static_cast<int>(message.size()));
  Text<80> statusText;
  IOSTXT(iostat, statusText);
  if (BATCHQ() == 0) MessageBoxByCode(102, statusText, statusText.len());
  PRGEXT(1);
}

// What the run has reported of its output files: the failures of the record
// I/O layer up to `reported`, and whether any output file failed at all.
struct OutputReportState {
  size_t reported = 0;
  bool failed = false;
  bool exiting = false;  // the process end is under way
};
constinit OutputReportState gOutputReports;

// Files that failed outside the record I/O layer, in order; `reported` of
// them are reported.
struct FileFailureList {
  struct Entry {
    std::string verb, name;
    std::vector<std::string> reasons;
    bool scratch;  // name is the folder of a scratch file
  };
  std::vector<Entry> entries;
  size_t reported = 0;
};
FileFailureList& fileFailures() {
  static auto* list = new FileFailureList;
  return *list;
}

bool listingWritable() {
  const int unit = gPrintControlBlock.listingUnit;
  return rio::is_open(unit) && rio::failure_of(unit) == 0;
}

std::string upper(std::string_view text) {
  std::string r(text);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// "Error <verb> <file>" and the reason lines on standard error; the same in
// the listing while it can be written.
// A scratch file is named by its folder ("a scratch file in <folder>").
void reportError(std::string_view verb, std::string_view file, const std::vector<std::string>& reasons,
                 bool scratch = false) {
  gOutputReports.failed = true;
  std::string name = file.empty() ? std::string("a scratch file") : std::string(file);
  if (scratch) name = "a scratch file in " + std::string(file);
  std::string message = "Error " + std::string(verb) + " " + name;
  for (const std::string& reason : reasons) message += "\n" + reason;
  MessageBoxByCode(102, message, static_cast<int>(message.size()));
  if (listingWritable()) {
    const int lines = 2 + static_cast<int>(reasons.size());
    const int unit = gPrintControlBlock.listingUnit;
    LineCount(-lines);
    if (scratch) {
      rio::writef(unit, "(/' *** ERROR ',A,' A SCRATCH FILE IN ',A)", upper(verb), file);
    } else {
      rio::writef(unit, "(/' *** ERROR ',A,' FILE ',A)", upper(verb), name);
    }
    for (const std::string& reason : reasons) rio::writef(unit, "(5X,A)", reason);
    LineCount(lines);
  }
}

// The status text, then the reasons a user can act on.
std::vector<std::string> statusReasons(int iostat, const std::vector<std::string>& more = {}) {
  Text<80> statusText;
  IOSTXT(iostat, statusText);
  std::vector<std::string> reasons{std::string(rtrim(statusText))};
  reasons.insert(reasons.end(), more.begin(), more.end());
  return reasons;
}

// Keeps a failure for the next report (once per verb and name).
void keepFileFailure(std::string_view verb, std::string_view name, std::vector<std::string> reasons, bool scratch) {
  gOutputReports.failed = true;
  FileFailureList& list = fileFailures();
  for (const FileFailureList::Entry& e : list.entries) {
    if (e.verb == verb && e.name == name && e.scratch == scratch) return;
  }
  list.entries.push_back({std::string(verb), std::string(name), std::move(reasons), scratch});
}

}  // namespace

void PRGINI(std::string_view programName, std::string_view text, std::string_view version,
            std::string_view field1, std::string_view field2, std::string_view releaseDate,
            std::string_view bannerStyle) {
  int inputUnit = 0, printUnit = 0;
  IOUNIT(2, inputUnit, printUnit);
  Text<20> name(programName);
  PRGNAM("PUT", name);
  // The input first: a run that cannot read its input leaves the listing of
  // the run before (and its ".bak") as they are.
  OPNINP(programName, inputUnit);
  OPNPRT(programName, printUnit);
  BANNER(printUnit, programName, text, version, field1, field2, releaseDate, bannerStyle);

  constexpr int kMaxValues = 40, kValueLength = 132;
  std::string values(static_cast<size_t>(kMaxValues * kValueLength), ' ');
  int found = 0;
  CFGGET("GET", "INSTALLATION", values.data(), kValueLength, kMaxValues, found);
  auto valueAt = [&](int k) {
    return std::string_view(values).substr(static_cast<size_t>((k - 1) * kValueLength), kValueLength);
  };
  Text<80> installation(valueAt(1));
  for (int k = 2; k <= found && k <= kMaxValues; ++k) {
    const int L = trimmed_len(installation);
    if (L + 2 <= 80) installation.sub(L + 2, 80) = valueAt(k);
  }
  if (!text_eq(installation, ",")) NamedValueStore("PUT", "INSTALLATION", installation);
}

void PRGEND(std::string_view programName) {
  int inputUnit = 0, printUnit = 0;
  IOUNIT(2, inputUnit, printUnit);
  // Output files that failed on the way are named in the listing while it
  // is still open; a failed close of the listing on standard error.
  rio::flush_all();
  ReportOutputFailures();
  rio::close(printUnit, "KEEP");
  ReportOutputFailures();
  Text<80> inputFile;
  NamedValueStore("GET", "INPFILE", inputFile);
  if (!is_blank(inputFile)) rio::close(inputUnit, "KEEP");
}

void OPNPRT(std::string_view programName, int printUnit) {
  int iostat = 0;
  Text<90> outName;
  NamedValueStore("GET", "OUTNAME", outName);
  Text<255> fileName;
  if (is_blank(outName)) {
    CATNAM("", programName, ".MLG", fileName);
    OPNGEN(printUnit, "", fileName, "", "NEW", "FORMATTED", iostat);
  } else if (text_eq(outName, "NOOPEN")) {
    return;
  } else {
    fileName = outName.view();
    if (rio::unit_of_file(rtrim(outName)) == 0) {
      OPNGEN(printUnit, "", outName, "", "NEW", "FORMATTED", iostat);
    }
  }
  if (iostat != 0) startupOpenFailure(fileName, 90, iostat);
}

void OPNINP(std::string_view programName, int inputUnit) {
  int iostat = 0;
  Text<256> inpName;
  NamedValueStore("GET", "INPNAME", inpName);
  if (is_blank(inpName)) return;
  OPNGEN(inputUnit, "", inpName, "", "READ", "FORMATTED", iostat);
  if (iostat != 0) startupOpenFailure(inpName, 256, iostat);
}

void MessageBoxByCode(int typeCode, std::string_view text, int textLength) {
  std::string_view t = text.substr(0, textLength < 0 ? 0 : std::min<size_t>(text.size(), textLength));
  // Trailing white space (blanks, tabs, line ends, NULs) is not shown.
  while (!t.empty() && (t.back() == ' ' || t.back() == '\0' || t.back() == '\t' ||
                        t.back() == '\r' || t.back() == '\n'))
    t.remove_suffix(1);
  const char* caption = "";
  switch (typeCode) {
    case 100: caption = "Information"; break;
    case 101: caption = "Warning"; break;
    case 102: caption = "Error"; break;
    case 110: caption = "Help"; break;
    default: break;
  }
  // No window system: the box is written to standard error and the run goes on.
  std::fprintf(stderr, "%s\n%.*s\n", caption, static_cast<int>(t.size()), t.data());
  std::fflush(stderr);
}

constinit RunEndBlock gRunEndBlock;

[[noreturn]] void PRGEXT(int code) {
  gOutputReports.exiting = true;
  rio::flush_all();
  ReportOutputFailures();
  rio::close_all();
  ReportOutputFailures();
  // An output file that failed or could not be opened: the run's results are
  // not all where they belong.
  if (gOutputReports.failed) code = kExitSystemError;
  rio::exit_program(code);
  std::exit(code);
}

void ReportOutputFailures() {
  const std::vector<rio::OutputFailure>& failures = rio::output_failures();
  while (gOutputReports.reported < failures.size()) {
    const rio::OutputFailure f = failures[gOutputReports.reported++];
    reportError("writing", f.file, statusReasons(f.status));
  }
  FileFailureList& others = fileFailures();
  while (others.reported < others.entries.size()) {
    const FileFailureList::Entry e = others.entries[others.reported++];
    reportError(e.verb, e.name, e.reasons, e.scratch);
  }
}

void OutputOpenFailure(std::string_view fileName, int iostat) {
  keepFileFailure("opening", fileName, statusReasons(iostat, OpenFailureReasons(fileName, iostat)), false);
}

void FileFailure(std::string_view verb, std::string_view name, std::string_view reason) {
  keepFileFailure(verb, name, {std::string(reason)}, false);
}

void ScratchFileFailure(std::string_view verb, std::string_view folder, std::string_view reason) {
  keepFileFailure(verb, folder, {std::string(reason)}, true);
}

bool RunFilesFailed() {
  rio::flush_all();
  ReportOutputFailures();
  return gOutputReports.failed;
}

void ListingFailed() {
  if (!gOutputReports.exiting) PRGEXT(kExitSystemError);
}

void reset_output_reports() {
  gOutputReports = OutputReportState{};
  fileFailures() = FileFailureList{};
  rio::clear_output_failures();
}

