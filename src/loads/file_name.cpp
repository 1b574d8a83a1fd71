// Names of the load interface files.
#include <string>

#include "frame/page.h"
#include "loads/load_file.h"
#include "platform/record_io.h"

namespace {
// The first number that no longer fits behind the letter in 8 characters.
constexpr int kNameLimit = 10000000;
}  // namespace

void FILNAM(std::string_view letter, int number, CharRef NAME, int& IERR) {
  NAME.blank();
  if (number >= kNameLimit) {
    ListingWrite(2, "(A,I12/A,I12)", " *** ERROR *** INTEGER PART OF FILENAME =", number,
                 "               MUST BE SMALLER THAN      ", kNameLimit);
    IERR = -1;
    return;
  }
  Text<8> digits;
  rio::writei(digits, "(I8)", number);
  const std::string_view d = digits.view();
  const size_t first = d.find_first_not_of(' ');
  NAME = std::string(letter) + std::string(first == std::string_view::npos ? d : d.substr(first));
}
