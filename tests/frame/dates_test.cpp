// Date forms and their conversion, clock texts, CPU and elapsed time.
#include "frame/dates.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

struct Conversion {
  std::string date;
  int resultLength;
  std::string expected;  // "" when the result must stay as it was
};

std::string convert(const std::string& date, int resultLength) {
  std::string buffer(static_cast<size_t>(resultLength), '#');
  DATCNV(date, CharRef{buffer.data(), resultLength});
  return buffer;
}

TEST(Dates, ConversionBetweenTheFourForms) {
  const Conversion cases[] = {
      {"15-DEC-26", 6, "261215"},
      {"20261215", 11, "15-DEC-2026"},
      {"261215", 9, "15-DEC-26"},
      {"15-DEC-2026", 8, "20261215"},
      {" 5-JAN-2026", 8, "20260105"},     // blank first day digit becomes 0
      {" 5-JAN-26", 6, "260105"},
      {"15-dec-26", 6, "260015"},         // month names compare in upper case only
      {"15-XYZ-2026", 8, "20260015"},
      {"20261215   ", 11, "15-DEC-2026"},  // trailing blanks do not count
      {std::string("20261215\0\0", 10), 11, "15-DEC-2026"},  // nor trailing NULs
      {"20261215 9", 11, "15-DEC-2026"},  // a blank inside ends the date
      {"261215", 12, "15-DEC-26   "},     // a longer result is padded
  };
  for (const Conversion& c : cases) {
    EXPECT_EQ(convert(c.date, c.resultLength), c.expected) << '"' << c.date << '"';
  }
}

TEST(Dates, ConversionLeavesResultAloneForOtherLengthsAndShortResults) {
  const Conversion cases[] = {
      {"2612151", 11, ""},    // 7 characters: no form
      {"20261215", 10, ""},   // result too short for DD-MON-CCYY
      {"261215", 8, ""},
      {"15-DEC-26", 5, ""},
      {"15-DEC-2026", 7, ""},
      {"1", 11, ""},          // shorter than 2 characters
      {"", 11, ""},
      {"           ", 11, ""},
  };
  for (const Conversion& c : cases) {
    EXPECT_EQ(convert(c.date, c.resultLength), std::string(static_cast<size_t>(c.resultLength), '#'))
        << '"' << c.date << '"';
  }
}

TEST(Dates, TodayInEveryFormAgrees) {
  Text<8> ymd;
  DATYMD(ymd);
  for (char ch : ymd.view()) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(ch))) << ymd.str();

  Text<14> today;
  DATSTR(today);
  Text<11> expected;
  DATCNV(ymd, expected);
  // Unless midnight passed between the two reads.
  EXPECT_EQ(today.str(), expected.str() + "   ");

  Text<10> tooShort("xxxxxxxxxx");
  DATSTR(tooShort);
  EXPECT_EQ(tooShort.str(), std::string(10, ' '));
}

TEST(Dates, TimeTextFillsEightCharactersAndBlanksTheRest) {
  Text<20> t("ABCDEFGHIJKLMNOPQRST");
  TIMSTR(t);
  const std::string s = t.str();
  EXPECT_EQ(s.substr(8), std::string(12, ' '));
  EXPECT_EQ(s[2], ':');
  EXPECT_EQ(s[5], ':');
  const int h = std::stoi(s.substr(0, 2)), m = std::stoi(s.substr(3, 2)), sec = std::stoi(s.substr(6, 2));
  EXPECT_TRUE(h >= 0 && h < 24 && m >= 0 && m < 60 && sec >= 0 && sec < 61) << s;
}

TEST(Dates, CpuTimeBetweenTwoCallsOnOneCounter) {
  int counter = 0;
  CPUCSC(counter);
  const int start = counter;
  EXPECT_GE(start, 0);
  volatile double x = 0.0;  // about a tenth of a second of work
  for (long i = 0; i < 40000000L; ++i) x = x + 1e-9 * static_cast<double>(i % 7);
  CPUCSC(counter);
  EXPECT_GE(counter, 1);     // hundredths of a second spent between the calls
  EXPECT_LT(counter, 3000);  // and not the whole CPU time of the process again
}

TEST(Dates, ElapsedTimeResolvesWholeSeconds) {
  int a = 0;
  ELAPSD(a);
  int b = a;
  ELAPSD(b);
  EXPECT_EQ(a % 100, 0);
  EXPECT_TRUE(b == 0 || b == 100) << b;  // 100 only when a second boundary passed

  int v = 42;
  NEGINT(v);
  EXPECT_EQ(v, -42);
  TIMBGN(1, "SECTION");  // never records anything
  TIMEND(1, "SECTION");
}

}  // namespace
