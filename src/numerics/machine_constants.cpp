// Machine constants and the numeric error handler.
#include "numerics/machine_constants.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "numerics/quadrature.h"
#include "frame/run.h"
#include "platform/block.h"
#include "platform/record_io.h"

constinit NumericErrorState gNumericErrorState;

float SMCONS(int I) {
  static const std::uint32_t bits[5] = {
      0x00800001u,  // one step above the smallest normal number
      0x7F000000u,  // 2**127
      0x33800000u,  // 2**-24
      0x34000000u,  // 2**-23
      0x3E9A2099u,  // log10(2)
  };
  if (I < 1 || I > 5) return 0.0f;
  return std::bit_cast<float>(bits[I - 1]);
}

double DMCONS(int I) {
  static const double values[5] = {
      2.225073859e-308,
      1.797693134e+308,
      1.110223024625157e-16,
      2.220446049250314e-16,
      0.3010299956639812,
  };
  if (I < 1 || I > 5) return 0.0;
  return values[I - 1];
}

int I1MACH(int I) {
  static const int values[16] = {
      5,           // standard input unit
      6,           // standard output unit
      7,           // punch unit
      6,           // error message unit
      32,          // bits per integer
      4,           // characters per integer
      2,           // integer base
      31,          // integer digits
      2147483647,  // largest integer
      2,           // floating-point base
      24,          // single-precision digits
      -127,        // single-precision smallest exponent
      127,         // single-precision largest exponent
      56,          // double-precision digits
      -127,        // double-precision smallest exponent
      127,         // double-precision largest exponent
  };
  if (I < 1 || I > 16) {
    rio::writef(6, "(A)", "1ERROR    1 IN I1MACH - I OUT OF BOUNDS");
    PRGEXT(1);
  }
  return values[I - 1];
}

int ERRSTA(int I, int IVAL, bool CHANGE) {
  int* entry = nullptr;
  if (I == 1) entry = &gNumericErrorState.currentError;
  if (I == 2) entry = &gNumericErrorState.recoveryOption;
  if (entry == nullptr) return 0;
  const int old = *entry;
  if (CHANGE) *entry = IVAL;
  return old;
}

void ERRTXT(std::string_view TEXT, int /*NCHAR*/, int NERR, bool STORE) {
  NumericErrorState& st = gNumericErrorState;
  if (STORE) {
    st.savedNumber = NERR;
    st.savedMessage = TEXT;  // cut or padded to 72 characters
    return;
  }
  if (st.currentError == 0) return;
  const int unit = I1MACH(4);
  rio::writef(unit, "(A,I4,A)", " ERROR ", st.savedNumber, " IN ");
  rio::writef(unit, "(A,A)", "+", st.savedMessage);
}

void ERRPRT() { ERRTXT("", 0, 0, false); }

// Ends with code 1: a fatal numeric error is a failed run.
void ERRSTP() { PRGEXT(1); }

namespace {

void write_line(int unit, std::string_view line) { rio::writef(unit, "(A)", line); }

// The heading of a handler error: its line, one empty line, the follow-up
// line and three empty lines.
void write_heading(int unit, std::string_view line, std::string_view follow) {
  write_line(unit, line);
  write_line(unit, "");
  write_line(unit, follow);
  for (int i = 0; i < 3; ++i) write_line(unit, "");
}

}  // namespace

void SETERR(std::string_view TEXT, int NTEXT, int NERR, int IOPT) {
  const int unit = I1MACH(4);
  if (NTEXT < 1) {
    write_line(unit, "ERROR    1 IN SETERR - MESSAGE LENGTH NOT POSITIVE.");
    ERRSTP();
  }
  const size_t nn = std::min<size_t>(static_cast<size_t>(std::min(NTEXT, 72)), TEXT.size());
  const std::string_view message = TEXT.substr(0, nn);

  if (NERR == 0) {
    write_heading(unit, "ERROR    2 IN SETERR - CANNOT HAVE NERR=0",
                  " THE CURRENT ERROR MESSAGE FOLLOWS");
    ERRTXT(message, static_cast<int>(nn), 0, true);
    ERRSTA(1, 1, true);
    ERRPRT();
    ERRSTP();
  }

  const int previous = ERRSTA(1, NERR, true);
  if (previous != 0) {
    write_heading(unit, "ERROR    3 IN SETERR - AN UNRECOVERED ERROR FOLLOWED BY ANOTHER ERROR.",
                  " THE PREVIOUS AND CURRENT ERROR MESSAGES FOLLOW.");
    ERRPRT();
    ERRTXT(message, static_cast<int>(nn), NERR, true);
    ERRPRT();
    ERRSTP();
  }

  ERRTXT(message, static_cast<int>(nn), NERR, true);
  if (IOPT < 1 || IOPT > 2) {
    write_heading(unit, "ERROR    4 IN SETERR - BAD VALUE FOR IOPT",
                  " THE CURRENT ERROR MESSAGE FOLLOWS");
    ERRPRT();
    ERRSTP();
  }
  if (IOPT == 1 && gNumericErrorState.recoveryOption == 1) return;
  ERRPRT();
  ERRSTP();
}

void reset_numerics_state() {
  reset_block(gNumericErrorState);
  reset_block(gGammaSeriesState);
}
