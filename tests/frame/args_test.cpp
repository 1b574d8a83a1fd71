// Command-line arguments: parsing of the argument text, the argument file
// with its sections, the store, the batch test, and the built program's
// argument diagnostics.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frame/args.h"
#include "frame/frame_state.h"
#include "frame/named_values.h"
#include "frame_test_support.h"

using namespace frametest;

namespace {

// The parser, the store and the ARGINFO level are process-wide, so a test starts from cleared
// state and clears it again at the end; otherwise one test's arguments would show up in the next.
class Args : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_frame_state();
    reset_argument_state();
  }
  void TearDown() override { reset_argument_state(); }

  // Parses text and returns what it wrote on standard output.
  std::string parse(const std::string& text, int* errors = nullptr) {
    ::testing::internal::CaptureStdout();
    // GoogleTest allows one standard output capture at a time, so a test that holds its own
    // capture has to call ParseArguments directly instead of this helper.
    const int n = ParseArguments(text.c_str());
    if (errors) *errors = n;
    return ::testing::internal::GetCapturedStdout();
  }
  static std::string textOf(const char* name) {
    const StoredArgument* a = FindStoredArgument(name);
    return a && a->text ? a->text : "<none>";
  }
};

// One expected store entry. The number that does not belong to the type stays zero: a real
// argument has integer 0, an integer argument has real 0.0.
struct Stored {
  const char* input;
  const char* name;  // full stored name
  int type;
  int integer;
  double real;
  const char* text;  // "<none>" when the argument has no text
};

// Names and keyword values may be abbreviated, but the store holds the full spelling: /PLOT-F=post
// becomes PLOT-FORMAT with text POSTSCRIPT and list position 5. A keyword value that is not in the
// list is kept as typed with position -1, as DISPLAY-DEVICE shows. Numbers keep their typed text
// beside the converted value, so 1D-3 is stored as 0.001 and "1D-3".
TEST_F(Args, StoresKnownAndUnknownArgumentsByType) {
  const Stored cases[] = {
      {"/NOHEADER", "HEADER", kArgKeyword, 0, 0.0, "NONE"},
      {"/NOSTATUS", "NOSTATUS", kArgString, 0, 0.0, "<none>"},  // STATUS cannot be negated
      {"/PLOT-F=post", "PLOT-FORMAT", kArgKeyword, 5, 0.0, "POSTSCRIPT"},
      {"/plot-o=L", "PLOT-ORIENTATION", kArgKeyword, 1, 0.0, "LANDSCAPE"},
      {"/DISPLAY-D=whatever", "DISPLAY-DEVICE", kArgKeyword, -1, 0.0, "whatever"},
      {"/R-S=2.0", "READ-SUPERELEMENT", kArgInteger, 2, 0.0, "2.0"},
      {"/NOREAD-SUPER", "READ-SUPERELEMENT", kArgInteger, 0, 0.0, "<none>"},
      {"/EYEDIR-X=1D-3", "EYEDIR-X", kArgReal, 0, 0.001, "1D-3"},
      {"/EYEDIR-Y = -2.5e1", "EYEDIR-Y", kArgReal, 0, -25.0, "-2.5e1"},
      {"/NAME=\"my file.inp\"", "NAME", kArgFileName, 0, 0.0, "my file.inp"},
      {"/NAME=''", "NAME", kArgFileName, 0, 0.0, ""},
      {"/NAME='unclosed value", "NAME", kArgFileName, 0, 0.0, "unclosed value"},
      {"/NOARGF", "ARGFILE", kArgFileName, 0, 0.0, "<none>"},
      {"/FOO=BAR", "FOO", kArgString, 0, 0.0, "BAR"},
      {"/FORCED-EXIT", "FORCED-EXIT", kArgSwitch, 1, 0.0, "ON"},
      {"/NOFORCED", "FORCED-EXIT", kArgSwitch, 0, 0.0, "OFF"},
      {"-L", "INTERFACE", kArgKeyword, 0, 0.0, "LINE"},
      {"-line", "INTERFACE", kArgKeyword, 0, 0.0, "LINE"},
      {"/PRINT-FORMFEED=A", "PRINT-FORMFEED", kArgKeyword, 0, 0.0, "ASCII"},
  };
  for (const Stored& c : cases) {
    SCOPED_TRACE(c.input);
    // Without this reset the entries of earlier cases would remain, and the count of 1 and the
    // look at entry 0 below would not hold.
    reset_argument_state();
    int errors = -5;
    EXPECT_EQ(parse(c.input, &errors), "");
    EXPECT_EQ(errors, 0);
    ASSERT_EQ(gArgumentStore.count, 1);
    const StoredArgument& a = gArgumentStore.entries[0];
    EXPECT_STREQ(a.name, c.name);
    EXPECT_EQ(a.type, c.type);
    EXPECT_EQ(a.integer, c.integer);
    EXPECT_DOUBLE_EQ(a.real, c.real);
    // The null test comes first because building a std::string from a null pointer is undefined.
    EXPECT_EQ(a.text ? std::string(a.text) : "<none>", c.text);
  }
}

// Each rejected argument gives one message, adds one to the error count and leaves the store
// empty. The message repeats the value in brackets if one was given, so /WINDOW-SIZE and
// /WINDOW-SIZE=2147483647 read differently.
TEST_F(Args, ReportsErrorsBehindThePrefix) {
  struct Case {
    const char* input;
    const char* output;
  };
  const Case cases[] = {
      {"/P", "Cmd.Line: Ambiguous match: /P has been ignored.\n"},
      {"/READ-SUPERELEMENT=2.5", "Cmd.Line: /READ-SUPERELEMENT(=2.5) must have an integer value.\n"},
      {"/WINDOW-SIZE", "Cmd.Line: /WINDOW-SIZE must have an integer value.\n"},
      {"/WINDOW-SIZE=2147483647", "Cmd.Line: /WINDOW-SIZE(=2147483647) must have an integer value.\n"},
      {"/EYEDIR-Z=1.5x", "Cmd.Line: /EYEDIR-Z(=1.5x) must have a numerical value.\n"},
      {"/EYEDIR-Z=0x10", "Cmd.Line: /EYEDIR-Z(=0x10) must have a numerical value.\n"},
      {"/EYEDIR-Z=-inf", "Cmd.Line: /EYEDIR-Z(=-inf) must have a numerical value.\n"},
      {"/EYEDIR-Z=1e999", "Cmd.Line: /EYEDIR-Z(=1e999) must have a numerical value.\n"},
      {"/EYEDIR-Z", "Cmd.Line: /EYEDIR-Z must have a numerical value.\n"},
      {"/STATUS", "Cmd.Line: /STATUS must have a value.\n"},
      {"/ ", "Cmd.Line: Missing command line argument after / \n"},
      {"-Lx", "Cmd.Line: -L must stand by itself.\n"},
      {"-LINEAR", "Cmd.Line: -LINE must stand by itself.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    reset_argument_state();
    int errors = 0;
    EXPECT_EQ(parse(c.input, &errors), c.output);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(gArgumentStore.count, 0);
  }
}

// The blank right after "/NAME=" means the value is missing, and parsing stops there: FOO, read
// before it, stays stored, while ARGFILE behind it is not looked at.
TEST_F(Args, MissingValueEndsTheWholeText) {
  int errors = 0;
  EXPECT_EQ(parse("/FOO=1 /NAME= /ARGFILE=x", &errors), "Cmd.Line: Missing value after /NAME= \n");
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(ArgumentGiven("FOO"), 1);
  EXPECT_EQ(ArgumentGiven("NAME"), 0);
  EXPECT_EQ(ArgumentGiven("ARGFILE"), 0);
}

// Words without a slash are numbered in the order they come, and the named arguments between them
// do not use up a number.
TEST_F(Args, PositionalWordsAndRepeatedNames) {
  int errors = -1;
  EXPECT_EQ(parse("data.inp /FOO=1 two three four /foo=2", &errors), "");
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(textOf("ARG1"), "data.inp");
  EXPECT_EQ(textOf("ARG2"), "two");
  EXPECT_EQ(textOf("ARG3"), "three");
  EXPECT_EQ(ArgumentGiven("ARG4"), 0);
  // All four words are counted, but the fourth gets no ARG4 entry. The store therefore ends with
  // ARG1, ARG2, ARG3 and one FOO.
  EXPECT_EQ(gArgumentParserState.positionalCount, 4);
  // The command line's second value replaces the first under the first spelling.
  EXPECT_EQ(textOf("FOO"), "2");
  EXPECT_EQ(gArgumentStore.count, 4);
}

// Inside quotes a slash does not start a new argument. After the closing quote it does, even
// without a blank, so 'a b'/FOO=1 gives a word and a named argument.
TEST_F(Args, QuotedPositionalWordsKeepSlashesAndBlanks) {
  EXPECT_EQ(parse("\"dir/data.inp\" 'a b'/FOO=1 \"unclosed/x"), "");
  EXPECT_EQ(textOf("ARG1"), "dir/data.inp");
  EXPECT_EQ(textOf("ARG2"), "a b");
  EXPECT_EQ(textOf("FOO"), "1");
  EXPECT_EQ(textOf("ARG3"), "unclosed/x");  // an unclosed quote runs to the end
}

// Listing starts behind /ARGINFO=ALL, so FOO=0 and ARGINFO=ALL are missing from the output.
// /NOARGINFO is still listed, as NONE, and from there on both the listing and the error messages
// are off: BAZ is not shown and the ambiguous /P goes unreported.
TEST_F(Args, ArgInfoListsLaterArgumentsUntilSwitchedOff) {
  const std::string out = parse("/FOO=0 /ARGINFO=ALL /FOO=BAR /HINST2 /NOARGINFO /BAZ=1 /P");
  EXPECT_EQ(out, "     /FOO = BAR\n     /HINST2 = (Not specified)\n     /ARGINFO = NONE\n");
  EXPECT_EQ(gArgumentParserState.ARGINFO, 0);
  reset_argument_state();
  EXPECT_EQ(parse("/ARGINFO=bogus /P"), "");  // an unknown level silences the errors
  // The same -1 that marks an unlisted keyword value in the store is also the level here, and it
  // is distinct from the 0 of /NOARGINFO.
  EXPECT_EQ(gArgumentParserState.ARGINFO, -1);
}

TEST_F(Args, HundredFirstArgumentIsRefused) {
  std::string text;
  // Builds " /A1=1 /A2=2 ... /A101=101", one more name than the store takes.
  for (int k = 1; k <= 101; ++k) text += " /A" + std::to_string(k) + "=" + std::to_string(k);
  int errors = 0;
  EXPECT_EQ(parse(text, &errors), "Cmd.Line: Too many command line arguments. Max 100 allowed.\n");
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(gArgumentStore.count, 100);
  EXPECT_EQ(textOf("A100"), "100");
  EXPECT_EQ(ArgumentGiven("A101"), 0);
  // A stored name still takes a new value when the store is full.
  EXPECT_EQ(parse("/A7=seven", &errors), "");
  EXPECT_EQ(textOf("A7"), "seven");
}

// The entries are parsed as one text, and the closing line with the total comes from ParseVector;
// ParseArguments alone does not print it.
TEST_F(Args, VectorJoinsEntriesAndCountsErrors) {
  std::string one = "/P", two = "/STATUS", three = "word";
  // The vector holds writable pointers into the three strings, as main's argv does, so the strings
  // have to outlive the call.
  char* vector[] = {one.data(), two.data(), three.data()};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(ParseVector(3, vector), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Cmd.Line: Ambiguous match: /P has been ignored.\n"
            "Cmd.Line: /STATUS must have a value.\n"
            "Cmd.Line: 2 errors in parsing of command line arguments.\n");
  EXPECT_EQ(textOf("ARG1"), "word");
  // Blank or null text gives -1, which keeps "nothing to parse" apart from 0, "parsed without
  // errors".
  EXPECT_EQ(ParseArguments("   "), -1);
  EXPECT_EQ(ParseArguments(nullptr), -1);
}

TEST_F(Args, MatchingNamesAndNumbers) {
  // The result is the full name's length for an abbreviation, -1 for an exact match and 0 for no
  // match. In "r-s" each hyphen-separated part is shortened on its own: r fits READ, s fits
  // SUPERELEMENT, and the name has 17 characters.
  EXPECT_EQ(MatchKeyword("READ-SUPERELEMENT", "r-s"), 17);
  EXPECT_EQ(MatchKeyword("READ-SUPERELEMENT", "read-superelement"), -1);
  EXPECT_EQ(MatchKeyword("READ-SUPERELEMENT", "READ-SUPERELEMENTS"), 0);
  EXPECT_EQ(MatchKeyword("READ-SUPERELEMENT", "-S"), 0);  // a leading hyphen does not skip
  // An empty part between two hyphens skips a part of the name: TX4107 matches, "09" is passed
  // over, and 1 begins "13". The name has 15 characters.
  EXPECT_EQ(MatchKeyword("TX4107-09-13-15", "TX4107--1"), 15);
  const char* const list[] = {"MAT", "MATNO", "ADDNO"};
  // The exact name wins although "mat" also begins MATNO; without that rule MAT could not be
  // chosen at all.
  EXPECT_EQ(FindInList(list, 3, "mat"), 0);
  EXPECT_EQ(FindInList(list, 3, "MATN"), 1);
  EXPECT_EQ(FindInList(list, 3, "A"), 2);
  // -1 means that several entries fit, here MAT and MATNO, while -2 means that none does.
  EXPECT_EQ(FindInList(list, 2, "M"), -1);
  EXPECT_EQ(FindInList(list, 3, "X"), -2);
  EXPECT_EQ(PrefixEqual("-line", "-LINE", 5), 1);
  // Five characters are compared, and "-L" ends after two, so a shorter text does not count as
  // equal.
  EXPECT_EQ(PrefixEqual("-L", "-LINE", 5), 0);
  EXPECT_EQ(TextEqualNoCase("Abc", "aBC"), 1);
  EXPECT_EQ(TextEqualNoCase("Abc", nullptr), 0);

  int i = 0;
  // 2147483646 is the largest value taken; 2147483647 is refused, and so is its negative. An
  // integer may be written with an exponent, so 1d3 gives 1000.
  EXPECT_EQ(ParseInteger("2147483646", i), 1);
  EXPECT_EQ(i, 2147483646);
  EXPECT_EQ(ParseInteger("-2147483647", i), 0);
  EXPECT_EQ(ParseInteger("1d3", i), 1);
  EXPECT_EQ(i, 1000);
  double x = 0.0;
  // A blank may follow the number but not precede it, and an exponent needs digits in front of it.
  EXPECT_EQ(ParseReal(".5 ", x), 1);
  EXPECT_DOUBLE_EQ(x, 0.5);
  EXPECT_EQ(ParseReal("e5", x), 0);
  EXPECT_EQ(ParseReal(" 1", x), 0);
}

// Status is 0 when a text is returned, 1 when there is none and 2 when the abbreviation fits
// several stored names, as FOO does with FOO1 and FOO2. The returned text belongs to the caller,
// who has to free it.
TEST_F(Args, ArgumentTextByAbbreviation) {
  parse("/FOO1=a /FOO2=b /INTER=line /NOARGFILE");
  int status = -5;
  EXPECT_EQ(ArgumentText("FOO", status), nullptr);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(ArgumentGiven("FOO"), 0);
  char* t = ArgumentText("foo2", status);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t, "b");
  EXPECT_EQ(status, 0);
  std::free(t);
  t = ArgumentText("INTER", status);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t, "LINE");
  std::free(t);
  EXPECT_EQ(ArgumentText("ARGFILE", status), nullptr);  // given, but without text
  EXPECT_EQ(status, 1);
  // Status 1 does not tell an argument without text from one that was not given; this call does.
  EXPECT_EQ(ArgumentGiven("ARGFILE"), 1);
  EXPECT_EQ(ArgumentText("NOTHING", status), nullptr);
  EXPECT_EQ(status, 1);
}

TEST_F(Args, BatchModeFromArgumentsOrNamedValue) {
  struct Case {
    const char* arguments;
    bool namedBatch;
    int expected;
  };
  const Case cases[] = {
      {"/FOO=1", false, 0},          {"/RUN-MODE=batch", false, -1}, {"/BATCH=On", false, -1},
      {"/BATCH=OFF", false, 0},      {"-L", false, -1},              {"/INTER=L", false, -1},
      {"/INTERFACE=PICK", false, 0}, {"/FOO=1", true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // The two resets also drop the answer kept by BATCHQ; otherwise the first case's 0 would be
    // returned for the cases after it.
    reset_argument_state();
    reset_named_values();
    parse(c.arguments);
    if (c.namedBatch) {
      Text<10> on("on");
      NamedValueStore("PUT", "BATCH", on);
    }
    // Batch mode is reported as -1 and interactive mode as 0, so callers should test for nonzero
    // rather than for 1.
    EXPECT_EQ(BATCHQ(), c.expected);
  }
  // The first answer is kept for the rest of the run.
  reset_argument_state();
  reset_named_values();
  EXPECT_EQ(BATCHQ(), 0);
  parse("-L");
  // The table above shows that -L alone gives -1, so the 0 here can only be the kept answer.
  EXPECT_EQ(BATCHQ(), 0);
}

// Sections [orvex] and [Haldu] are read, in any letter case and with leading blanks. Lines before
// the first section, [OTHER] and [HALDU.X] are passed over. A line may leave out the leading
// slash, as BAZ and QUX do.
TEST_F(Args, ArgumentFileSectionsAndTheCommandLineWins) {
  TempDir dir;
  const std::string file = dir.file("run.arg");
  writeFile(file,
            "/FOO=before-any-section\n"
            "[OTHER]\n"
            "/BAR=other\n"
            "  [orvex]\n"
            "/FOO=from-file\n"
            "/BAZ=first\n"
            "\n"
            "   BAZ=second\r\n"
            "[Haldu]\n"
            "QUX=from-haldu  /NAME=\"a b\"\n"
            "/NOSUCH=\n"
            "[HALDU.X]\n"
            "/LAST=no\n");
  // Quoted: an unquoted value ends at a slash.
  const std::string command = "/ARGFILE='" + file + "' /FOO=command";
  ::testing::internal::CaptureStdout();
  const int commandErrors = ParseArguments(command.c_str());
  // The command line has to be parsed first: it supplies the file's name, and its FOO has to be
  // stored already to win over the file's.
  const int errors = ReadArgumentFile("HALDU");
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(commandErrors, 0);
  // The missing value prints two lines but counts as one error.
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(out, "Cmd.Line: Missing value after /NOSUCH= \nCmd.Line: Cannot interpret: /NOSUCH=\n");
  EXPECT_EQ(textOf("FOO"), "command");
  // In the file the first value stays, the opposite of the command line, where a later value
  // replaces an earlier one.
  EXPECT_EQ(textOf("BAZ"), "first");
  EXPECT_EQ(textOf("QUX"), "from-haldu");
  EXPECT_EQ(textOf("NAME"), "a b");
  EXPECT_EQ(ArgumentGiven("BAR"), 0);
  EXPECT_EQ(ArgumentGiven("LAST"), 0);
  EXPECT_TRUE(gArgumentStore.replace);  // replacing is on again after the file
}

TEST_F(Args, ArgumentFileNoticesAndLongLines) {
  TempDir dir;
  const std::string file = dir.file("long.arg");
  // A line longer than 255 characters is read in pieces; nothing overflows.
  writeFile(file, "[HALDU]\n/LONG=" + std::string(300, 'x') + "\n");
  // ARGINFO=ALL stands first, so the ARGFILE argument behind it is listed and the file notice
  // appears.
  const std::string command = "/ARGINFO=ALL /ARGFILE=\"" + file + "\"";
  ::testing::internal::CaptureStdout();
  ParseArguments(command.c_str());
  const int errors = ReadArgumentFile("HALDU");
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(errors, 0);
  EXPECT_NE(out.find("     /ARGFILE = " + file + "\nReading arg. file:  " + file + " \n"), std::string::npos) << out;
  // "/LONG=" takes 6 of the 255 characters, which leaves 249 for the value; the other 51 of the
  // 300 form the next piece.
  EXPECT_EQ(textOf("LONG"), std::string(249, 'x'));
  // The rest of the line is a piece of its own, read as an argument name.
  EXPECT_EQ(ArgumentGiven(std::string(51, 'x').c_str()), 1);

  reset_argument_state();
  const std::string missing = "/ARGINFO=ALL /ARGFILE='" + dir.file("none.arg") + "'";
  ::testing::internal::CaptureStdout();
  ParseArguments(missing.c_str());
  // A file that cannot be found gives -1, the same as no ARGFILE at all; just the notice tells
  // them apart.
  EXPECT_EQ(ReadArgumentFile("HALDU"), -1);
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("Arg. file :  " + dir.file("none.arg") + " not found\n"),
            std::string::npos);
  reset_argument_state();
  EXPECT_EQ(ReadArgumentFile("HALDU"), -1);  // no ARGFILE given
}

// The built program: argument listing, handles and errors on standard output.
TEST(ArgsProgram, ArgInfoListsUserArgumentsAndHandles) {
  TempDir dir;
  writeFile(dir.path() / "HALDU.INP", "HALDU   \nEND \n");
  const RunResult r = runProgram(dir.path(), {"/ARGINFO=ALL", "/FOO=BAR"});
  // This short input ends with the input error code. That has nothing to do with the arguments, so
  // the check merely shows that the run got that far.
  EXPECT_EQ(r.exitCode, kExitInputErrors) << r.err;
  // The program adds HWND and HINST itself, behind the user's arguments, so they are listed
  // although nobody gave them.
  EXPECT_EQ(r.out, "     /FOO = BAR\n     /HWND = (Not specified)\n     /HINST = (Not specified)\n");
}

// Words and values holding a "/" or a blank come back whole and without the
// quotes the process entry puts around them.
TEST(ArgsProgram, WordsWithSlashOrBlankComeBackWhole) {
  TempDir dir;
  writeFile(dir.path() / "HALDU.INP", "HALDU   \nEND \n");
  const RunResult r =
      runProgram(dir.path(), {"/ARGINFO=ALL", "dir/data.inp", "two words", "/FOO=a/b c", "it's"});
  EXPECT_EQ(r.exitCode, kExitInputErrors) << r.err;
  // The numbering of the words runs on across /FOO, so "it's" is ARG3, and its single apostrophe
  // does not open a quote.
  EXPECT_EQ(r.out,
            "     /ARG1 = dir/data.inp\n     /ARG2 = two words\n     /FOO = a/b c\n"
            "     /ARG3 = it's\n     /HWND = (Not specified)\n     /HINST = (Not specified)\n");
}

TEST(ArgsProgram, AmbiguousArgumentIsReportedAndTheRunGoesOn) {
  TempDir dir;
  writeFile(dir.path() / "HALDU.INP", "HALDU   \nEND \n");
  const RunResult r = runProgram(dir.path(), {"/P"});
  EXPECT_EQ(r.exitCode, kExitInputErrors) << r.err;
  EXPECT_EQ(r.out,
            "Cmd.Line: Ambiguous match: /P has been ignored.\n"
            "Cmd.Line: 1 error in parsing of command line arguments.\n");
  // The listing file proves that the run went on after the message; the exit code alone could also
  // come from an early stop.
  EXPECT_TRUE(fs::exists(dir.path() / "HALDU.LIS"));
}

TEST(ArgsProgram, ArgumentFileIsReadAfterTheCommandLine) {
  TempDir dir;
  writeFile(dir.path() / "run.arg", "[HALDU]\n/ARGINFO=ALL\n/WINDOW-SIZE=3\n");
  writeFile(dir.path() / "HALDU.INP", "HALDU   \nEND \n");
  // When ARGFILE and WINDOW-SIZE=4 are parsed, ARGINFO is not yet on, so neither is listed.
  const RunResult r = runProgram(dir.path(), {"/ARGFILE=run.arg", "/WINDOW-SIZE=4"});
  EXPECT_EQ(r.exitCode, kExitInputErrors) << r.err;
  // The file's ARGINFO=ALL takes effect; the command line's WINDOW-SIZE is
  // kept, so the file's value is neither stored nor listed.
  EXPECT_EQ(r.out, "     /HWND = (Not specified)\n     /HINST = (Not specified)\n");
}

}  // namespace
