// System identification and the installation settings read from the file
// named by ORVEX_SETTINGS.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "frame/args.h"
#include "frame/frame_state.h"
#include "frame/named_values.h"
#include "frame/page.h"
#include "frame/run.h"
#include "frame/sysinfo.h"
#include "frame_test_support.h"
#include "platform/record_io.h"
#include "platform/sysinfo_os.h"

using namespace frametest;

namespace {

// Points ORVEX_SETTINGS at a file of the given lines for the life of the object.
class SettingsFile {
 public:
  // The order matters: the file is written, then named in the environment, and the reset comes
  // last so that a table read earlier cannot answer for this file.
  explicit SettingsFile(const std::string& text) {
    writeFile(dir_.file("settings.txt"), text);
    setenv("ORVEX_SETTINGS", dir_.file("settings.txt").c_str(), 1);
    reset_sysinfo_state();
  }
  // This body runs before dir_ is destroyed, so the variable stops naming the file before the
  // folder object goes.
  ~SettingsFile() {
    unsetenv("ORVEX_SETTINGS");
    reset_sysinfo_state();
  }

 private:
  TempDir dir_;
};

// CFGGET into maxCount values of 20 characters, each without trailing blanks.
std::vector<std::string> lookup(const char* mode, const char* key, int maxCount, int& found) {
  // The "?" fill makes any character that CFGGET leaves unwritten show up in the comparison.
  std::string values(static_cast<size_t>(20 * maxCount), '?');
  CFGGET(mode, key, values.data(), 20, maxCount, found);
  std::vector<std::string> r;
  // Value k starts at character 20 * k, counted from 0, so the third value fills characters 40 to
  // 59.
  for (int k = 0; k < maxCount; ++k) r.emplace_back(rtrim(std::string_view(values).substr(20 * k, 20)));
  return r;
}

class Sysinfo : public ::testing::Test {
 protected:
  void SetUp() override {
    // A settings file named in the user's own environment must not reach these tests.
    unsetenv("ORVEX_SETTINGS");
    reset_sysinfo_state();
    reset_argument_state();
  }
  void TearDown() override {
    reset_sysinfo_state();
    reset_argument_state();
  }
};

TEST_F(Sysinfo, SettingsLookupByMode) {
  // The table mixes line endings and continuation lines on purpose: the carriage return after
  // "Road" must not show in the value, and a line that starts with a blank carries on the key
  // above it.
  SettingsFile settings(
      "INSTALLATION MY SITE\n"
      "LOCAL-ADDRESSES Harbour Road\r\n"
      "   1  Town\n"
      "\n"
      " North\n"
      "LETTER-CASE Upper\n"
      "MSIZE-HALDU 4000 8\n"
      "MSIZE-HALDU-DHSBUF 16\n"
      "EMPTYKEY\n"
      "OWNER:Name tail\n"
      "NOTE: whole rest\n");
  struct Case {
    const char* mode;
    const char* key;
    int maxCount;
    int found;
    // Holds maxCount entries; those past found are a comma, which is what CFGGET puts in a place
    // it has no value for.
    std::vector<std::string> values;
  };
  // found counts the values delivered, not those in the file: LOCAL-ADDRESSES has five, but room
  // for three gives 3. Keys are case-sensitive and may carry trailing blanks. IDENTS returns the
  // keys that begin with the given text instead of their values. GET-TAIL passes over the colon
  // after the key and keeps a blank that follows it, as NOTE shows.
  const Case cases[] = {
      {"GET", "INSTALLATION", 3, 2, {"MY", "SITE", ","}},
      {"GET", "INSTALLATION  ", 1, 1, {"MY"}},
      // Continuation lines (blank lines of the file are left out) up to the next key line.
      {"GET", "LOCAL-ADDRESSES", 6, 5, {"Harbour", "Road", "1", "Town", "North", ","}},
      {"GET", "LOCAL-ADDRESSES", 3, 3, {"Harbour", "Road", "1"}},
      // The key must be followed by a blank: MSIZE finds neither longer key.
      {"GET", "MSIZE", 2, 0, {",", ","}},
      {"GET", "MSIZE-HALDU", 3, 2, {"4000", "8", ","}},
      {"GET", "EMPTYKEY", 1, 0, {","}},
      {"GET", "installation", 1, 0, {","}},
      {"IDENTS", "MSIZE", 3, 2, {"MSIZE-HALDU", "MSIZE-HALDU-DHSBUF", ","}},
      {"GET-TAIL", "OWNER", 2, 1, {"Name", ","}},
      {"GET-TAIL", "NOTE", 1, 1, {" whole rest"}},
      {"GET-TAIL", "MISSING", 1, 0, {","}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.key);
    int found = -1;
    EXPECT_EQ(lookup(c.mode, c.key, c.maxCount, found), c.values);
    EXPECT_EQ(found, c.found);
  }
}

TEST_F(Sysinfo, NoSettingsFileGivesAnEmptyTable) {
  int found = -1;
  EXPECT_EQ(lookup("GET", "INSTALLATION", 2, found), (std::vector<std::string>{",", ","}));
  EXPECT_EQ(found, 0);
  // A named file that does not exist counts as no settings at all: the table stays empty and the
  // lookup gives the comma.
  setenv("ORVEX_SETTINGS", "/nonexistent/settings.txt", 1);
  reset_sysinfo_state();
  EXPECT_EQ(lookup("GET", "INSTALLATION", 1, found), std::vector<std::string>{","});
  EXPECT_EQ(gConfigurationTable.count, 0);
  // TearDown resets the stored state but leaves the environment alone, so the variable is removed
  // here.
  unsetenv("ORVEX_SETTINGS");
}

TEST_F(Sysinfo, SettingsLinesAreCutAndCounted) {
  // "LONGKEY " takes 8 characters, so of the 78 on this line the first 70 keep 70 - 8 = 62 letters
  // v.
  std::string text = "LONGKEY " + std::string(70, 'v') + "\n";
  // The table takes 2000 lines. The LONGKEY line and K0 to K1998 make 1 + 1999 = 2000, so K1998 is
  // the last key found and K1999 is already dropped.
  for (int k = 0; k < 2100; ++k) text += "K" + std::to_string(k) + " x\n";
  SettingsFile settings(text);
  int found = 0;
  // With room for 100 characters, the cut to 62 must come from the stored line and not from this
  // field.
  std::string value(100, ' ');
  CFGGET("GET", "LONGKEY", value.data(), 100, 1, found);
  EXPECT_EQ(rtrim(value), std::string(62, 'v'));  // the line holds 70 characters
  EXPECT_EQ(gConfigurationTable.count, 2000);
  lookup("GET", "K1998", 1, found);
  EXPECT_EQ(found, 1);
  lookup("GET", "K1999", 1, found);
  EXPECT_EQ(found, 0);
}

TEST_F(Sysinfo, LetterCaseSwitch) {
  struct Case {
    const char* settings;
    bool upper;
  };
  // The value must be UPPER in capitals: "Upper" leaves the switch off, as does a missing setting.
  const Case cases[] = {{"", false}, {"LETTER-CASE UPPER\n", true}, {"LETTER-CASE Upper\n", false},
                        {"LETTER-CASE LOWER\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    SettingsFile settings(c.settings);
    EXPECT_EQ(LETCAS(), c.upper);
  }
}

TEST_F(Sysinfo, IdentificationTexts) {
  SettingsFile settings("INSTALLATION MY SITE\nLETTER-CASE UPPER\n");
  Text<50> installation, processor, os;
  int host = -1;
  bool upper = false;
  SYSIDN(installation, processor, os, host, upper);
  Text<80> computer;
  CMPNAM(computer);
  // Just the first value, "MY", is used. With its blank it takes 3 of the 50 characters, which
  // leaves 47 for the computer's name.
  EXPECT_EQ(rtrim(installation), "MY " + std::string(rtrim(computer.sub(1, 47))));
  EXPECT_TRUE(upper);
  EXPECT_GE(host, 0);
  // The same shape as the system's "Win NT 6.1 [7601]".
  EXPECT_TRUE(std::regex_match(std::string(rtrim(os)), std::regex(R"(\S+ \d+\.\d+ \[\d+\])"))) << os.str();
  // The pattern also matches an empty text, so a system that reports no processor number passes.
  EXPECT_TRUE(std::regex_match(std::string(rtrim(processor)), std::regex(R"(\d*)"))) << processor.str();

  Text<20> account("x");
  ACCNAM(account);
  EXPECT_TRUE(is_blank(account));
}

TEST_F(Sysinfo, NoInstallationSettingGivesTheCommaAndComputer) {
  Text<50> installation, processor, os;
  int host = 0;
  bool upper = true;
  SYSIDN(installation, processor, os, host, upper);
  Text<80> computer;
  CMPNAM(computer);
  // The comma is CFGGET's filler for a missing value, used here like a name. With its blank it
  // takes 2 of the 50 characters, leaving 48 for the computer.
  EXPECT_EQ(rtrim(installation), ", " + std::string(rtrim(computer.sub(1, 48))));
  EXPECT_FALSE(upper);
}

TEST_F(Sysinfo, HostNumberFromHardwareAddresses) {
  using Address = std::array<unsigned char, 6>;
  struct Case {
    std::vector<Address> addresses;
    int expected;
  };
  // Bytes are counted from a0, and a0 and a1 do not enter the number. In the last case that drops
  // 0x12 and 0x34, the mask turns 0x80 into 0, and the zero result gives way to the year and
  // month.
  const Case cases[] = {
      // (a3 AND 7F)*2**24 + a2*2**16 + a5*2**8 + a4: 0x3C2B5E4D
      {{{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}}, 1009475149},
      // the high bit of a3 is dropped: 0x7F2B5E4D
      {{{0x00, 0x1A, 0x2B, 0xFF, 0x4D, 0x5E}}, 2133548621},
      // the last interface counts
      {{{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, {0, 0, 0, 0, 0x01, 0x02}}, 0x0201},
      // no interface, or an address giving 0: year and month
      {{}, 202612},
      {{{0x12, 0x34, 0, 0x80, 0, 0}}, 202612},
  };
  for (const Case& c : cases) EXPECT_EQ(HostNumberFrom(c.addresses, 202612), c.expected);

  int host = -1;
  HOSTNO(host);
  const auto addresses = plat::hardware_addresses();
  // The result depends on the machine. Without an interface it is year * 100 + month, hence the
  // range from 200001 to 999912.
  if (addresses.empty()) {
    EXPECT_GE(host, 200001);
    EXPECT_LE(host, 999912);
  } else {
    // The mask on a3 keeps the sign bit clear and a zero is replaced, so the number is positive.
    EXPECT_GT(host, 0);
  }
}

// The build date from the compiler's "Mmm dd yyyy": a day below 10 has a
// blank before it, which becomes 0; the month in capitals.
TEST_F(Sysinfo, BuildDateFromTheCompilersDate) {
  const struct {
    const char* compiler;
    const char* expected;
  } cases[] = {{"Dec  7 2026", "07-DEC-2026"}, {"Jan 17 2027", "17-JAN-2027"}, {"Sep 30 1999", "30-SEP-1999"}};
  for (const auto& c : cases) EXPECT_EQ(plat::build_date(c.compiler), c.expected) << c.compiler;
  // Without an argument the date changes from build to build, so just its shape can be checked.
  EXPECT_TRUE(std::regex_match(plat::build_date(), std::regex("[0-3][0-9]-[A-Z]{3}-[0-9]{4}"))) << plat::build_date();
}

TEST_F(Sysinfo, EnvironmentUserAndProcess) {
  setenv("HALDU_TEST_VALUE", "some value", 1);
  Text<20> value;
  ENVGET("HALDU_TEST_VALUE   ", value);
  EXPECT_EQ(value.str(), padded("some value", 20));
  Text<4> cut;
  ENVGET("HALDU_TEST_VALUE", cut);
  EXPECT_EQ(cut.str(), "some");
  unsetenv("HALDU_TEST_VALUE");
  // value still holds "some value" from above, so the blank check proves that an unset variable
  // clears the field.
  ENVGET("HALDU_TEST_VALUE", value);
  EXPECT_TRUE(is_blank(value));
  ENVGET(std::string(80, 'P'), value);  // names of 80 characters find nothing
  EXPECT_TRUE(is_blank(value));

  const char* saved = std::getenv("USER");
  // Copied because a later setenv may invalidate the pointer from getenv. The pointer itself is
  // afterwards just tested for null, to tell an unset USER from an empty one.
  const std::string savedUser = saved ? saved : "";
  setenv("USER", "first", 1);
  Text<20> user;
  USRNAM(user);
  EXPECT_EQ(rtrim(user), "first");
  // The changed variable must have no effect: USRNAM answers from the name it kept, until
  // reset_sysinfo_state clears it for the next test.
  setenv("USER", "second", 1);
  USRNAM(user);
  EXPECT_EQ(rtrim(user), "first");  // fetched once per run
  if (saved) setenv("USER", savedUser.c_str(), 1);
  else unsetenv("USER");

  int id = 0;
  PROCID(id);
  EXPECT_EQ(id, static_cast<int>(getpid() & 0x7fffffff));
}

TEST_F(Sysinfo, ArgumentValueIntoAField) {
  ::testing::internal::CaptureStdout();
  ParseArguments("/FOO1=LONGTEXT /FOO2=b /NAME=x");
  ::testing::internal::GetCapturedStdout();
  struct Case {
    const char* name;
    int length;
    const char* value;
    int status;
  };
  // Status 0 means found and whole, and -4 comes when the eight characters of LONGTEXT are cut to
  // four. FOO could be FOO1 or FOO2 and gives 2, an unknown name gives 1, and both leave the field
  // blank.
  const Case cases[] = {{"FOO1", 10, "LONGTEXT", 0}, {"FOO1", 4, "LONG", -4}, {"FOO", 10, "", 2},
                        {"NONE", 10, "", 1},         {"NAME  ", 3, "x", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string field(static_cast<size_t>(c.length), '?');
    int status = 99;
    ARGGET(c.name, CharRef(field.data(), c.length), status);
    EXPECT_EQ(field, padded(c.value, c.length));
    EXPECT_EQ(status, c.status);
  }
}

// The run start-up stores the installation's name, joined from its values.
TEST_F(Sysinfo, RunStartupStoresTheInstallationText) {
  struct Case {
    std::string settings;
    std::string expected;  // "" when INSTALLATION stays unset
  };
  // In the third case "INSTALLATION " is 13 characters, so 57 letters a fill the 70-character
  // line. Joined with a blank and 22 letters b they make 57 + 1 + 22 = 80, the whole field, and
  // the "c" is lost.
  const Case cases[] = {
      {"INSTALLATION MY SITE\n", "MY SITE"},
      {"INSTALLATION Site 7\n", "Site 7"},
      {"INSTALLATION " + std::string(70 - 13, 'a') + "\n " + std::string(22, 'b') + " c\n",
       std::string(57, 'a') + " " + std::string(22, 'b')},
      {"INSTALLATION\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    // Clears the named values, so that an installation text stored in one round cannot pass for
    // the result of the next, which matters for the cases that expect none.
    reset_frame_state();
    SettingsFile settings(c.settings);
    // Declared before cwd and so destroyed after it: the working directory is left before the
    // folder object goes.
    TempDir dir;
    const ScopedWorkingDir cwd(dir.path());  // the names fit their 90 characters
    writeFile(dir.file("in.inp"), "HALDU   \nEND \n");
    Text<90> name("out.lis");
    // Both names are stored before IOUNIT and PRGINI, so that the start-up finds them in place.
    NamedValueStore("PUT", "OUTNAME", name);
    name = "in.inp";
    NamedValueStore("PUT", "INPNAME", name);
    int inputUnit = 71, printUnit = 72;
    IOUNIT(1, inputUnit, printUnit);
    PRGINI("HALDU", "", "7.5-00", "", "", "01-JAN-2026", "NONE");
    // Each round starts again from units 71 and 72, so both are closed before the folder goes.
    rio::close(inputUnit);
    rio::close(printUnit);
    Text<80> installation;
    NamedValueStore("GET", "INSTALLATION", installation);
    EXPECT_EQ(rtrim(installation), c.expected);
  }
  // TearDown does not reset the frame state, so the last round's values are cleared here for later
  // tests.
  reset_frame_state();
}

}  // namespace
