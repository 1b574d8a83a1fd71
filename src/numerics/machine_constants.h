// Arithmetic constants of the machine and the error state of the
// double-precision special functions.
#pragma once

#include <string_view>

#include "platform/text.h"

// Single-precision constants, I = 1..5: 1 one step above the smallest normal
// number, 2 the large value 2**127, 3 half the relative spacing 2**-24,
// 4 the relative spacing 2**-23, 5 log10(2). Other indices give 0.
float SMCONS(int I);
// Double-precision constants, I = 1..5, in the same order (1 the smallest
// normal number rounded up, 2 the largest finite number rounded down).
// Other indices give 0.
double DMCONS(int I);
// Integer constants, I = 1..16 (units, integer and floating-point models).
// An index outside 1..16 prints its line on unit 6 and ends the process
// with exit code 1.
int I1MACH(int I);

// Error state of the numeric error handler, kept for the whole run.
struct NumericErrorState {
  int currentError = 0;    // 0: no unrecovered error
  int recoveryOption = 2;  // 1: recoverable errors return; 2: every error is fatal
  int savedNumber = 0;     // number of the saved message
  Text<72> savedMessage;   // saved message, blank-padded
};
extern NumericErrorState gNumericErrorState;

// Reports error NERR with the first min(NTEXT, 72) characters of TEXT;
// IOPT 1 recoverable, 2 fatal. Returns only for a recoverable error while
// the recovery option is 1; otherwise prints and ends the run (exit code 1).
void SETERR(std::string_view TEXT, int NTEXT, int NERR, int IOPT);
// Returns entry I of the error state (1 current error number, 2 recovery
// option) and sets it to IVAL when CHANGE is true.
int ERRSTA(int I, int IVAL, bool CHANGE);
// STORE true: saves NERR and TEXT (cut or padded to 72 characters).
// STORE false: prints the saved message when an error is pending.
void ERRTXT(std::string_view TEXT, int NCHAR, int NERR, bool STORE);
// Prints the saved message (when an error is pending).
void ERRPRT();
// Ends the process after a fatal numeric error, with exit code 1.
[[noreturn]] void ERRSTP();

// Puts every global block of the numerical routines back to its initial values.
void reset_numerics_state();
