// Machine constants against the IEEE formats and the numeric error handler.
#include "numerics/machine_constants.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Compares the machine constant functions with std::numeric_limits and drives the numeric error
// handler through its recoverable and fatal paths. The handler keeps its pending error number,
// recovery option and saved message in global state, so the fixture resets that state before a
// test body runs. Calls expected to return are checked through ERRSTA and gNumericErrorState.
// Calls that end the process run in a death-test child, where unit 6 output is sent to standard
// error for matching.
class MachineConstants : public ::testing::Test {
 protected:
  void SetUp() override { reset_numerics_state(); }
};

using FL = std::numeric_limits<float>;
using DL = std::numeric_limits<double>;

TEST_F(MachineConstants, SingleMatchesBinary32) {
  // One step above the smallest normal, not the smallest normal itself.
  EXPECT_EQ(SMCONS(1), std::nextafter(FL::min(), 1.0f));
  EXPECT_GT(SMCONS(1), FL::min());
  // This is about half of FL::max(), which lies just below 2**128.
  EXPECT_EQ(SMCONS(2), std::ldexp(1.0f, 127));
  EXPECT_EQ(SMCONS(3), FL::epsilon() / 2);
  EXPECT_EQ(SMCONS(4), FL::epsilon());
  EXPECT_NEAR(SMCONS(5), std::log10(2.0), 2 * FL::epsilon());
}

TEST_F(MachineConstants, DoubleMatchesBinary64) {
  EXPECT_GT(DMCONS(1), DL::min());
  // Compared as a ratio: both numbers are near 2.2e-308, so an absolute tolerance would accept
  // nearly anything.
  EXPECT_NEAR(DMCONS(1) / DL::min(), 1.0, 1e-9);
  EXPECT_LT(DMCONS(2), DL::max());
  EXPECT_NEAR(DMCONS(2) / DL::max(), 1.0, 1e-9);
  EXPECT_NEAR(DMCONS(3), DL::epsilon() / 2, 1e-31);
  // The decimal relative spacing lies two steps above 2**-52.
  const double eps = DL::epsilon();
  EXPECT_EQ(DMCONS(4), std::nextafter(std::nextafter(eps, 1.0), 1.0));
  EXPECT_NEAR(DMCONS(5), std::log10(2.0), 1e-16);
}

TEST_F(MachineConstants, IntegerModel) {
  EXPECT_EQ(I1MACH(1), 5);
  EXPECT_EQ(I1MACH(2), 6);
  EXPECT_EQ(I1MACH(4), 6);
  EXPECT_EQ(I1MACH(5), 8 * static_cast<int>(sizeof(int)));
  EXPECT_EQ(I1MACH(8), std::numeric_limits<int>::digits);
  EXPECT_EQ(I1MACH(9), std::numeric_limits<int>::max());
  EXPECT_EQ(I1MACH(10), FL::radix);
  EXPECT_EQ(I1MACH(11), FL::digits);
  // One less than FL::max_exponent, which is 128.
  EXPECT_EQ(I1MACH(16), 127);
}

// Runs a call that ends the process with its unit 6 output sent to standard
// error, where the death test can read it.
#define STDOUT_TO_STDERR(call) \
  do {                         \
    dup2(2, 1);                \
    call;                      \
  } while (0)

TEST_F(MachineConstants, I1machBadIndexEndsWithCode1) {
  for (int i : {0, 17}) {
    EXPECT_EXIT(STDOUT_TO_STDERR(I1MACH(i)), ::testing::ExitedWithCode(1),
                "1ERROR    1 IN I1MACH - I OUT OF BOUNDS");
  }
}

TEST_F(MachineConstants, ErrstaReadsAndSets) {
  // ERRSTA returns the value held before the call, even when its third argument makes it store a
  // new one. The first call therefore gives the default 2 and the next reads back 1.
  EXPECT_EQ(ERRSTA(2, 1, true), 2);  // fatal by default
  EXPECT_EQ(ERRSTA(2, 0, false), 1);
  EXPECT_EQ(ERRSTA(1, 7, true), 0);
  EXPECT_EQ(ERRSTA(1, 0, false), 7);
  reset_numerics_state();
  EXPECT_EQ(ERRSTA(1, 0, false), 0);
  EXPECT_EQ(ERRSTA(2, 0, false), 2);
}

TEST_F(MachineConstants, FatalErrorPrintsAndEndsWithCode1) {
  // The default recovery option makes a recoverable error fatal as well.
  for (int iopt : {1, 2}) {
    EXPECT_EXIT(STDOUT_TO_STDERR(SETERR("DGAMMA  X IS 0", 14, 4, iopt)),
                ::testing::ExitedWithCode(1), " ERROR    4 IN \n\\+DGAMMA  X IS 0");
  }
  EXPECT_EXIT(STDOUT_TO_STDERR(SETERR("ABC", 0, 4, 2)), ::testing::ExitedWithCode(1),
              "ERROR    1 IN SETERR - MESSAGE LENGTH NOT POSITIVE\\.");
  // A zero error number is itself an error, and the caller's text is still printed after it, under
  // number 0.
  EXPECT_EXIT(STDOUT_TO_STDERR(SETERR("ABC", 3, 0, 2)), ::testing::ExitedWithCode(1),
              "ERROR    2 IN SETERR - CANNOT HAVE NERR=0\n\n THE CURRENT ERROR MESSAGE FOLLOWS"
              "\n\n\n\n ERROR    0 IN \n\\+ABC");
  EXPECT_EXIT(STDOUT_TO_STDERR(SETERR("ABC", 3, 5, 3)), ::testing::ExitedWithCode(1),
              "ERROR    4 IN SETERR - BAD VALUE FOR IOPT");
}

TEST_F(MachineConstants, RecoverableErrorReturnsThenSecondErrorIsFatal) {
  ERRSTA(2, 1, true);
  SETERR("FIRST", 5, 1, 1);
  // Reading with false leaves the number in place, which is what makes the SECOND error below
  // fatal although recovery is on.
  EXPECT_EQ(ERRSTA(1, 0, false), 1);  // stays pending
  EXPECT_EQ(gNumericErrorState.savedNumber, 1);
  EXPECT_EQ(rtrim(gNumericErrorState.savedMessage), "FIRST");
  EXPECT_EXIT(STDOUT_TO_STDERR(SETERR("SECOND", 6, 2, 1)), ::testing::ExitedWithCode(1),
              "ERROR    3 IN SETERR - AN UNRECOVERED ERROR FOLLOWED BY ANOTHER ERROR\\.\n\n"
              " THE PREVIOUS AND CURRENT ERROR MESSAGES FOLLOW\\.\n\n\n\n"
              " ERROR    1 IN \n\\+FIRST *\n ERROR    2 IN \n\\+SECOND");
}

TEST_F(MachineConstants, LongMessageCutTo72) {
  ERRSTA(2, 1, true);
  const std::string text = std::string(72, 'A') + "TAIL";
  SETERR(text, static_cast<int>(text.size()), 3, 1);
  EXPECT_EQ(gNumericErrorState.savedMessage.view(), std::string(72, 'A'));
  // NTEXT shorter than the text limits the message too.
  reset_numerics_state();
  // The reset cleared pending error 3 and put the option back to 2. Without recovery turned on
  // again, the next SETERR would end the process.
  ERRSTA(2, 1, true);
  SETERR("ABCDEF", 3, 3, 1);
  EXPECT_EQ(rtrim(gNumericErrorState.savedMessage), "ABC");
}

}  // namespace
