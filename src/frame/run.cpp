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

// Message box, second box with the status text when not in batch mode, exit 1.
[[noreturn]] void startupOpenFailure(std::string_view fileName, int fileNameLength, int iostat) {
  std::string message = "Error opening " + std::string(rtrim(text_sub(fileName, 1, fileNameLength)));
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

bool listingWritable() {
  const int unit = gPrintControlBlock.listingUnit;
  return rio::is_open(unit) && rio::failure_of(unit) == 0;
}

std::string upper(std::string_view text) {
  std::string r(text);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// "Error <verb> <file>" and the status text on standard error; the same in
// the listing while it can be written.
void reportOutputError(std::string_view verb, std::string_view file, int iostat) {
  gOutputReports.failed = true;
  Text<80> statusText;
  IOSTXT(iostat, statusText);
  const std::string name = file.empty() ? std::string("a scratch file") : std::string(file);
  const std::string message = "Error " + std::string(verb) + " " + name + "\n" + std::string(rtrim(statusText));
  MessageBoxByCode(102, message, static_cast<int>(message.size()));
  if (listingWritable()) {
    ListingWrite(3, "(/' *** ERROR ',A,' FILE ',A/5X,A)", upper(verb), name, rtrim(statusText.view()));
  }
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
    reportOutputError("writing", f.file, f.status);
  }
}

void OutputOpenFailure(std::string_view fileName, int iostat) { reportOutputError("opening", fileName, iostat); }

void ListingFailed() {
  if (!gOutputReports.exiting) PRGEXT(kExitSystemError);
}

void reset_output_reports() {
  gOutputReports = OutputReportState{};
  rio::clear_output_failures();
}

