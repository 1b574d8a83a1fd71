// Named values, run units and program name.
#include <gtest/gtest.h>

#include <string>

#include "frame/frame_state.h"
#include "frame/named_values.h"

namespace {

class NamedValues : public ::testing::Test {
 protected:
  void SetUp() override { reset_frame_state(); }
  void put(std::string_view name, std::string_view v) {
    Text<90> value(v);
    NamedValueStore("PUT", name, value);
  }
  std::string get(std::string_view name) {
    Text<90> value("junk");
    NamedValueStore("GET", name, value);
    return std::string(rtrim(value));
  }
};

TEST_F(NamedValues, PutReplacesGetReturnsAndNamesCompareExactly) {
  put("OUTNAME", "FIRST.LIS");
  put("OUTNAME", "SECOND.LIS");
  EXPECT_EQ(get("OUTNAME"), "SECOND.LIS");
  EXPECT_EQ(get("OUTNAME   "), "SECOND.LIS");  // trailing blanks are the same name
  EXPECT_EQ(get("outname"), "");               // letter case counts
  EXPECT_EQ(get("UNKNOWN"), "");
  // Only the 99 remaining places are free: the first value took one.
  for (int i = 1; i <= 99; ++i) put("N" + std::to_string(i), "v");
  put("ONEMORE", "x");
  EXPECT_EQ(get("ONEMORE"), "");
  EXPECT_EQ(get("N99"), "v");
}

TEST_F(NamedValues, GetIntoShortFieldCutsAndUnknownOperationDoesNothing) {
  put("INPNAME", "A_LONG_INPUT_FILE_NAME.INP");
  Text<10> shortValue;
  NamedValueStore("GET", "INPNAME", shortValue);
  EXPECT_EQ(shortValue.str(), "A_LONG_INP");
  Text<90> v("CHANGED");
  NamedValueStore("put", "INPNAME", v);  // operation compared case-sensitively
  EXPECT_EQ(get("INPNAME"), "A_LONG_INPUT_FILE_NAME.INP");
}

TEST_F(NamedValues, RunUnitsAndProgramName) {
  int in = 0, pr = 0;
  IOUNIT(2, in, pr);
  EXPECT_EQ(in, 5);
  EXPECT_EQ(pr, 6);
  in = 15;
  pr = 16;
  IOUNIT(1, in, pr);
  int a = -7, b = -8;
  IOUNIT(3, a, b);
  EXPECT_EQ(a, -7);
  EXPECT_EQ(b, -8);
  IOUNIT(2, a, b);
  EXPECT_EQ(a, 15);
  EXPECT_EQ(b, 16);

  Text<20> name("HALDU");
  PRGNAM("put", name);
  Text<20> blank;
  PRGNAM("PUT", blank);  // a blank name does not replace the stored one
  Text<8> out;
  PRGNAM("GET", out);
  EXPECT_EQ(out.str(), "HALDU   ");
}

}  // namespace
