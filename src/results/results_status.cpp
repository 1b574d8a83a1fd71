// Status texts of the results-file layer, STXT73, and the message lines that
// every routine of the layer writes on the library's print unit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/numconv.h"
#include "platform/record_io.h"
#include "results/results_files.h"
#include "results/results_state.h"
#include "storage/storage_services.h"

namespace results {

namespace {

// Maps the layer's status codes to texts and writes its message lines. A code of either sign picks
// a row of the table by its last two digits, and one without a row gets the undefined-code text.
// STXT73 copies the chosen text into the caller's field and then overwrites the "$" columns with
// the code itself, so the column positions in that text and in STXT73 must agree. The line helpers
// share one print unit, taken from gSAFE at the time of the call, and differ in wording and in the
// number of lines.
constexpr std::string_view kUndefined = "ERROR MESSAGE NOT DEFINED, $$$$$$$$$";

// Row c holds the text of code 7300 + c.
constexpr std::string_view kTexts[56] = {
    "End of result file.",
    "End of superelement.",
    "End of data group type.",
    "Data group longer than buffer.",
    "Reference outside pointer table.",
    "Record is empty or not established.",
    "Record is already established with same reference.",
    "Impossible file type for operation.",
    "Pointer table is not established.",
    "Pointer table already exists.",
    "Scratch array not located.",
    "Failure to create pointer table.",
    "Error in allocation of pointer table.",
    "Error writing to pointer table.",
    "Error writing to addressable results file.",
    "Error writing to formatted results file.",
    "Error writing to unformatted results file.",
    "Error in allocation of result file record.",
    "Writing is not allowed on this file.",
    kUndefined,
    "Pointer table is temporary and not completed.",
    "Failure to release pointer table.",
    kUndefined,
    "Error reading pointer table.",
    "Error reading addressable result file.",
    "Error reading from formatted results file.",
    "Error reading from unformatted results file.",
    "Failure to release record.",
    kUndefined,
    kUndefined,
    "Unknown data group type.",
    "Pointer is outside record size.",
    "Attempt to reduce pointer table size is ignored.",
    "Maximum number of pointer table headers exceeded.",
    "Maximum reference value exceeded.",
    "Reference value is zero or negative.",
    "Pointer table is empty or corrupted.",
    "Wrong number of Reference values.",
    "Unsupported data group type.",
    kUndefined,
    "File does not contain result data base.",
    "Result data with same reference already exists.",
    kUndefined,
    "Impossible to update file key table.",
    "Specified Reference not found.",
    "Result data not found.",
    "Result data with same reference already exists.",
    kUndefined,
    "Error closing direct access results file.",
    kUndefined,
    "More records with same identification.",
    "Last record with this identification.",
    "Record type 5 cannot be extended by PREM73.",
    "Data precision has changed.",
    kUndefined,
    "Record is empty or destroyed.",
};

}  // namespace

std::string_view statusText(int code) {
  // Widened to 64 bits before the sign is dropped, because the most negative int has no positive
  // counterpart in 32 bits.
  const int64_t n = std::llabs(static_cast<int64_t>(code));
  const int64_t c = n % 100;
  // -7304 gives n = 7304 and c = 4, hence row 3, "Data group longer than buffer."; 7300 (c = 0)
  // and 7399 (c = 99) fall through to the undefined-code text.
  return (n - c == 7300 && c >= 1 && c <= 56) ? kTexts[c - 1] : kUndefined;
}

int roundWord(float x) { return nint_sat(x); }

int printUnit() { return gSAFE.IW; }

void line(std::string_view text) { rio::writef(printUnit(), "(A)", text); }

void errorReturn(std::string_view routine, int code) {
  rio::writef(printUnit(), "(3A,I6)", " *** ERROR RETURN FROM ", routine, ", ERROR FLAG =", code);
}

// The text follows the six-column number directly, so a caller that wants a gap must begin its
// text with a blank.
void errorFlagLine(std::string_view routine, int code, std::string_view text) {
  rio::writef(printUnit(), "(3A,I6,A)", " *** ERROR ", routine, ", FLAG=", code, text);
}

void errorFlagTwoLines(std::string_view routine, int code, std::string_view text) {
  rio::writef(printUnit(), "(3A,I6)", " *** ERROR ", routine, ", ERROR FLAG=", code);
  rio::writef(printUnit(), "(2A)", "     ", text);
}

}  // namespace results

void STXT73(int IERR, CharRef TEXT) {
  TEXT = padded(results::statusText(IERR), 60);
  const std::string_view now = TEXT.view();
  // The other texts hold no "$" and stay as they are; a TEXT under 28 characters has no column to
  // put the code in.
  if (now.find('$') == std::string_view::npos || TEXT.len() < 28) return;
  // The code replaces the nine "$" of columns 28-36, right-justified; a
  // shorter TEXT gets a field as wide as the columns it has from 28 on.
  const int last = TEXT.len() < 36 ? TEXT.len() : 36;
  // A TEXT of 36 or more characters gives width 9 and "(I9)"; one of 30 characters ends at column
  // 30 and gives "(I3)".
  const int width = last - 27;
  char fmt[16];
  std::snprintf(fmt, sizeof fmt, "(I%d)", width);
  rio::writei(TEXT.sub(28, last), fmt, IERR);
}
