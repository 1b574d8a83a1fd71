// Application body, run start-up and end, process exit.
#pragma once

#include <string_view>

#include "platform/text.h"

void PRGINI(std::string_view programName, std::string_view text, std::string_view version,
            std::string_view field1, std::string_view field2, std::string_view releaseDate,
            std::string_view bannerStyle);
void PRGEND(std::string_view programName);
void OPNPRT(std::string_view programName, int printUnit);
void OPNINP(std::string_view programName, int inputUnit);
// Writes the caption and the text to standard error (no window system) and returns.
void MessageBoxByCode(int typeCode, std::string_view text, int textLength);
// Ends the process with the given code after flushing and closing every unit.
[[noreturn]] void PRGEXT(int code);

// Output files that fail. Every write, flush or close of an output file that
// failed (kept by the record I/O layer) and every output file that could not
// be opened is reported once: "Error writing" or "Error opening" with the
// file's name and the status text on standard error, and the same in the
// listing while it can be written. The process then ends with exit status
// kExitSystemError.
// Reports the failures of the record I/O layer not reported yet.
void ReportOutputFailures();
// Reports an output file that could not be opened; the run goes on without it.
void OutputOpenFailure(std::string_view fileName, int iostat);
// The listing cannot be written: ends the run at once with kExitSystemError
// (nothing when the process end is already under way).
void ListingFailed();
void reset_output_reports();

// Process exit statuses: a normal end or the end of a data check; a system
// error or a file that cannot be opened; a run that ended with input errors,
// execution errors or an abort.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitSystemError = 1;
inline constexpr int kExitRunFailed = 2;

// How the main program ended, for the process exit status: kExitNormal after
// a normal end or a data check, kExitRunFailed after input errors or an abort.
struct RunEndBlock {
  int exitStatus = 0;
};
extern RunEndBlock gRunEndBlock;
