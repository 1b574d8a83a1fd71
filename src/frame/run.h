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

// Files of the run that fail. Every write, flush or close of an output file
// that failed (kept by the record I/O layer), every output file that could not
// be opened and every storage file that could not be opened or written is
// kept and reported once, at the run's end (or at the process end, after an
// abort): "Error writing" or "Error opening" with the file's name, the status
// text and the reasons a user can act on, on standard error and the same in
// the listing while it can be written. The run then has no normal end, and
// the process ends with exit status kExitSystemError.
// Reports the failures not reported yet.
void ReportOutputFailures();
// An output file that could not be opened, with the status text and the
// reasons of OpenFailureReasons; the run goes on without it.
void OutputOpenFailure(std::string_view fileName, int iostat);
// A file of the run that failed outside the record I/O layer (the storage
// library's direct-access files): "Error <verb> <name>" and the reason
// (once per verb and name).
void FileFailure(std::string_view verb, std::string_view name, std::string_view reason);
// The same for a scratch file, named by its folder: "Error <verb> a scratch
// file in <folder>".
void ScratchFileFailure(std::string_view verb, std::string_view folder, std::string_view reason);
// Flushes every unit and reports the failures not reported yet; true when a
// file of the run failed. The main program asks it before the normal end,
// which a run whose files failed does not have.
bool RunFilesFailed();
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
