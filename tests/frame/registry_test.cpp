// Routine registry: registration and lookup by name, version records read
// by item letter, the program's identification.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/registry.h"

namespace {

// Holds the number of the routine that ran last, not a count of calls: first leaves 1 and second
// leaves 2, so a test can tell which of the two a lookup handed back.
int gCalls = 0;
void first() { gCalls = 1; }
void second() { gCalls = 2; }

// A version record whose version field tells which one was called.
template <int N>
void versionRecord(CharRef p, CharRef s, CharRef v, CharRef i, CharRef r, CharRef d) {
  p = "PROG";
  s = "special";
  // N = 10 gives "V10", so reading this one field tells which record a VERSION_n name leads to.
  v = "V" + std::to_string(N);
  i = "impl";
  r = "remark";
  d = "01-JAN-2000";
}

class Registry : public ::testing::Test {
 protected:
  // The registry outlives a test. Emptying it before and after keeps the VERSION_n numbers
  // starting at 0 and stops leftovers from answering a lookup.
  void SetUp() override { reset_registry(); }
  void TearDown() override { reset_registry(); }
};

TEST_F(Registry, SecondRegistrationReplacesTheRoutine) {
  int status = -1;
  RegisterRoutine(first, "AppMain", status);
  EXPECT_EQ(status, 0);
  RegisterRoutine(second, "AppMain", status);
  EXPECT_EQ(status, 0);
  const RegistryNode* node = FindRoutine("AppMain");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->next, nullptr);  // still one node
  RegisteredRoutine routine = nullptr;
  LookupRoutine("appmain", routine, status);  // any letter case finds it
  EXPECT_EQ(status, 0);
  ASSERT_NE(routine, nullptr);
  routine();
  EXPECT_EQ(gCalls, 2);
}

TEST_F(Registry, NamesLoseTrailingBlanksAndEmptyNamesAreRefused) {
  int status = -1;
  RegisterRoutine(first, "Body      ", status);
  EXPECT_EQ(status, 0);
  const RegistryNode* node = FindRoutine("BODY");
  ASSERT_NE(node, nullptr);
  EXPECT_STREQ(node->name, "Body");
  RegisterRoutine(second, "", status);
  EXPECT_EQ(status, 1);
  // Starts non-null so that the nullptr check below proves that a failed lookup clears the
  // caller's pointer.
  RegisteredRoutine routine = first;
  LookupRoutine("Bod", routine, status);  // no abbreviations
  EXPECT_EQ(status, 1);
  EXPECT_EQ(routine, nullptr);
}

TEST_F(Registry, VersionRecordsAreNumberedAndReadByItem) {
  // Eleven registrations take the numbers 0 to 10 in order. The same function registered nine
  // times gets nine numbers, whereas a repeated name in RegisterRoutine replaces the earlier
  // entry.
  REGVRS(versionRecord<0>);
  for (int k = 1; k <= 9; ++k) REGVRS(versionRecord<1>);
  REGVRS(versionRecord<10>);
  ASSERT_NE(FindRoutine("VERSION_10"), nullptr);
  EXPECT_EQ(FindRoutine("VERSION_11"), nullptr);

  Text<20> value;
  GETVRS("Version_0", "V", value);
  EXPECT_EQ(value.str(), padded("V0", 20));
  // A longer word works as an item through its first letter, but that letter must be a capital:
  // the small "v" below yields the error text in the value field, just as the unknown "X" does.
  GETVRS("VERSION_10", "Version", value);
  EXPECT_EQ(rtrim(value), "V10");
  struct Item {
    const char* item;
    const char* expected;
  };
  const Item items[] = {{"P", "PROG"}, {"S", "special"}, {"I", "impl"},
                        {"R", "remark"}, {"D", "01-JAN-2000"}, {"v", "Error in GETVRS"},
                        {"X", "Error in GETVRS"}};
  for (const Item& it : items) {
    SCOPED_TRACE(it.item);
    Text<30> v;
    GETVRS("VERSION_10", it.item, v);
    EXPECT_EQ(rtrim(v), it.expected);
  }
  Text<5> cut;
  GETVRS("VERSION_10", "R", cut);  // cut to the caller's field
  EXPECT_EQ(cut.str(), "remar");

  char* text = VersionText("version_10", "S");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "special");
  // The text belongs to the caller and is released with free. For an unregistered version or a
  // null name VersionText returns null, as the next test checks.
  std::free(text);
  int status = -1;
  VERSTS(1, status);
  EXPECT_EQ(status, 0);
}

TEST_F(Registry, UnregisteredVersionGivesBlankFieldsAndStatusOne) {
  // The fields start with "x" so that the blank check proves CALVRS overwrote them although no
  // version is registered.
  Text<10> p("x"), s("x"), v("x"), i("x"), r("x"), d("x");
  CALVRS("VERSION_0", p, s, v, i, r, d);
  EXPECT_TRUE(is_blank(p) && is_blank(s) && is_blank(v) && is_blank(i) && is_blank(r) && is_blank(d));
  int status = 0;
  VERSTS(1, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(VersionText("VERSION_0", "P"), nullptr);
  EXPECT_EQ(VersionText(nullptr, "P"), nullptr);
}

TEST_F(Registry, ProgramIdentification) {
  // The first registration after the reset, hence VERSION_0 in the lookup at the end of this test.
  REGVRS(PRGVER);
  Text<10> name, version, i;
  Text<100> s, r;
  Text<11> date;
  PRGVER(name, s, version, i, r, date);
  EXPECT_EQ(name.str(), "HALDU     ");
  EXPECT_EQ(version.str(), "7.5-00    ");
  EXPECT_TRUE(is_blank(s) && is_blank(i) && is_blank(r));
  // dd-MMM-yyyy with an upper-case month abbreviation.
  const std::string d = date.str();
  ASSERT_EQ(d.size(), 11u);
  EXPECT_TRUE(std::isdigit(d[0]) && std::isdigit(d[1]) && d[2] == '-' && d[6] == '-') << d;
  // The position must be a multiple of 3 to be a month: "FEB" is found at 3, while "ANF" would be
  // found at 1 and is refused.
  const size_t month = std::string("JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC").find(d.substr(3, 3));
  EXPECT_TRUE(month != std::string::npos && month % 3 == 0) << d;
  EXPECT_GE(std::stoi(d.substr(7)), 2024);
  Text<20> viaRegistry;
  GETVRS("VERSION_0", "D", viaRegistry);
  EXPECT_EQ(rtrim(viaRegistry), d);
}

}  // namespace
