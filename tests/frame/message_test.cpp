// Message module: the lines it issues on the message unit, its reports on
// the print unit, and the system-error road that ends the process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/message.h"
#include "frame/named_values.h"
#include "model/windup.h"
#include "platform/record_io.h"

namespace fs = std::filesystem;

namespace {

// Checks how the message module builds lines in a buffer, fills their fields, issues them by
// severity and reports its own misuse. A message starts with MSGPUT, field calls complete it, and
// MSGUSE writes and empties the buffer; buffer() takes the lines out instead, to examine them
// unissued. Messages and reports go to one unit, so a single listing shows their order. The
// module's state is global, and the fixture resets and initialises it for each test. Roads that
// end the process run in a child, whose lines are read from the same file.
constexpr int kUnit = 66;  // message unit and print unit of the tests

using Lines = std::vector<std::string>;

std::string repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

// The illegal-use report of the module, as written on the print unit.
Lines report(const std::string& routine, const std::string& text, const std::string& value8,
             const Lines& buffer) {
  // The value comes right-aligned in eight columns, as in "      -7", and one blank joins it to
  // the text. With one buffered line a report is six records long, with an empty buffer five.
  Lines r = {"***** ILLEGAL USE OF \"MESSAG\" MODULE *****", "      SUBROUTINE: " + routine,
             "      " + text + " " + value8};
  if (buffer.empty()) {
    r.push_back("      MESSAGE BUFFER IS EMPTY.");
  } else {
    r.push_back("      CONTENTS OF MESSAGE BUFFER:");
    for (const auto& l : buffer) r.push_back("      " + l);
  }
  r.push_back(" ");
  return r;
}

// The tail of the listing after an abort, behind the lines of the save. A run ended by a second
// WINDUP does not have it.
const Lines kWalkback = {"        ",
                         "        ",
                         " %PROGRAM WALKBACK BY UTLPAK:WALK:",
                         " _________________________________",
                         "        ",
                         " %NOT IMPLEMENTED"};

class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_message_state();
    // The test name is part of the folder name, so that different tests do not write to the same
    // listing.
    dir_ = fs::temp_directory_path() /
           ("msgtest_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    path_ = (dir_ / "listing.txt").string();
    ASSERT_EQ(rio::open(kUnit, {.file = path_, .status = "REPLACE"}), 0);
    // Moves the print unit to the same file as the message unit, so that reports and messages
    // appear in the order they were written.
    int in = 5, pr = kUnit;
    IOUNIT(1, in, pr);
    // Five star columns and highest level 3 are the settings on which the expected lines and
    // widths in the tests rest, unless a test calls start or MESSAG again.
    start(5, 3);
  }
  void TearDown() override {
    rio::close(kUnit);
    // The unit setting is global and would otherwise still name the closed test unit after this
    // test.
    int in = 5, pr = 6;
    IOUNIT(1, in, pr);
    reset_message_state();
    // The form with an error code does not throw, so a folder that cannot be removed does not fail
    // the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static void start(int nstars, int mstaru) { MESSAG(kUnit, nstars, mstaru); }

  // Every record written on the unit so far (the unit is closed).
  Lines listing() {
    // Closing brings the records to disk but ends writing, so a test calls this after its last
    // message.
    rio::close(kUnit);
    Lines out;
    std::ifstream in(path_);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  // Takes every buffered line out of the buffer.
  static Lines buffer() {
    Lines out;
    Text<80> t;
    // A negative length means the buffer is empty, while 0 is a blank line and still counts. The
    // first n characters are the line; the rest of the 80 is padding.
    for (int n = 0; MSGPOP(t, n), n >= 0;) out.emplace_back(t.view().substr(0, static_cast<size_t>(n)));
    return out;
  }

  fs::path dir_;
  std::string path_;
};

// ------------------------------------------------------------ issued lines

TEST_F(MessageTest, LevelTwoMessageUnderFiveStars) {
  MSGPUT("ERROR FROM GNRC73, IERR= $$$$$");
  MSGIFL(-7309);
  MSGPUT("SECOND LINE");
  MSGUSE(2);
  MSGUSE(2);  // the buffer was emptied: nothing more is written
  // The sink line is "   ** TEXT"; the message unit adds one leading blank.
  EXPECT_EQ(listing(), (Lines{"    ** ERROR FROM GNRC73, IERR= -7309", "       SECOND LINE"}));
}

TEST_F(MessageTest, SeverityGivesLevelCappedAtHighestLevel) {
  struct Case {
    int isev;
    const char* line;
  };
  // NSTARS 5, MSTARU 3: the level is min(ISEV, 3), or min(ISEV - 100, 3);
  // -1, 99 and -100 take level 0.
  const Case cases[] = {{0, "       L"},    {1, "     * L"},   {2, "    ** L"},
                        {5, "   *** L"},    {-1, "       L"},  {99, "       L"},
                        {101, "     * L"},  {107, "   *** L"},  {-100, "       L"}};
  Lines expected;
  for (const Case& c : cases) {
    MSGPUT("L");
    MSGUSE(c.isev);
    expected.push_back(c.line);
  }
  EXPECT_EQ(listing(), expected);
}

TEST_F(MessageTest, IllegalSeverityIsReportedAndIssuedWithoutStars) {
  MSGPUT("TEXT");
  MSGUSE(-7);
  // The report is written while the text is still in the buffer, so it shows the line that is then
  // issued below it.
  Lines expected = report("MSGUSE", "ILLEGAL VALUE OF ISEV=", "      -7", {"TEXT"});
  expected.push_back("       TEXT");
  EXPECT_EQ(listing(), expected);
}

TEST_F(MessageTest, LevelIsCappedBeforeItIsClassified) {
  // Severity 104 is level 4, the error class, only when MSTARU allows level 4:
  // then the sink ends the message with the error box.
  MSGPUT("CAPPED");
  testing::internal::CaptureStderr();
  MSGUSE(104);
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("Error"), std::string::npos);

  // Ten star columns move the text to the right: one blank from the unit, the four stars
  // right-aligned in ten columns, then a blank.
  start(10, 10);
  MSGPUT("NOT CAPPED");
  testing::internal::CaptureStderr();
  MSGUSE(104);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Error"), std::string::npos);
  EXPECT_EQ(listing(), (Lines{"   *** CAPPED", "       **** NOT CAPPED"}));
}

TEST_F(MessageTest, LevelsSwitchedOffAreDiscarded) {
  // Switching off level 1 takes level 0 with it, so only the message of severity 2 gets through.
  MSGLVL("OFF", 1);
  for (int sev : {0, 1, 2}) {
    MSGPUT("SEV " + std::to_string(sev));
    MSGUSE(sev);
  }
  // Switching on level 1 brings back level 0 as well, which is why the later call for level 0 is
  // illegal.
  MSGLVL("ON", 1);
  MSGPUT("BACK ON");
  MSGUSE(1);
  MSGLVL("ON", 0);  // level 0 is already on: reported, no abort
  Lines expected = {"    ** SEV 2", "     * BACK ON"};
  const Lines r = report("MSGLVL", "ILLEGAL \"ON: CALL. LEVEL=", "       0", {});
  expected.insert(expected.end(), r.begin(), r.end());
  EXPECT_EQ(listing(), expected);
}

// ------------------------------------------------------------ building lines

TEST_F(MessageTest, LongTextBecomesContinuationLines) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += static_cast<char>('A' + i % 26);
  MSGPUT(text);
  MSGUSE(1);
  // The 200 characters split into 78 + 76 + 46. Later pieces spend two columns on the leading "&
  // ", so they hold 76 instead of 78, and a piece that goes on ends in " &".
  EXPECT_EQ(listing(), (Lines{"     * " + text.substr(0, 78) + " &",
                              "       & " + text.substr(78, 76) + " &",
                              "       & " + text.substr(154, 46)}));
}

TEST_F(MessageTest, BufferHoldsAtMost24Lines) {
  // A long text that would run past line 24 is cut without a report.
  for (int i = 1; i <= 23; ++i) MSGPUT("LINE " + std::to_string(i));
  // This text needs three lines but one is free, so just its first piece is kept, with the
  // continuation mark still on it.
  MSGPUT(repeat('X', 200));
  Lines lines = buffer();
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[23], repeat('X', 78) + " &");

  // A 25th line clears the buffer after reporting its contents.
  for (int i = 1; i <= 24; ++i) MSGPUT("L" + std::to_string(i));
  MSGPUT("FRESH");
  EXPECT_EQ(buffer(), Lines{"FRESH"});
  const Lines out = listing();
  // Three heading records, the line announcing the contents, 24 buffer lines and a closing blank
  // make 29; L1 is therefore at index 4 and L24 at index 27.
  ASSERT_EQ(out.size(), 29u);
  EXPECT_EQ(out[2], "      CLEARING BUFFER: TOO MANY LINES IN BUFFER:       24");
  EXPECT_EQ(out[4], "      L1");
  EXPECT_EQ(out[27], "      L24");
}

TEST_F(MessageTest, WordWrapAtUsableWidth) {
  // NSTARS 5: the usable width is 73 columns.
  struct Case {
    const char* text;
    Lines lines;
  };
  const std::string a60 = repeat('A', 60);
  // With the joining blank the first text ends at 60 + 1 + 12 = 73 and fits. The others would
  // reach 74, so the text moves on from its last blank, or as a whole when it has none.
  const Case cases[] = {
      {"BBBBB CCCCCC", {a60 + " BBBBB CCCCCC"}},        // ends in column 73
      {"BBBBB CCCCCCC", {a60 + " BBBBB", "CCCCCCC"}},   // one more: wrapped at the blank
      {"BBBBBBBBBBBBB", {a60, "BBBBBBBBBBBBB"}},        // no blank: all on a new line
  };
  for (const Case& c : cases) {
    MSGTXT(0, a60);
    MSGTXT(1, c.text);
    EXPECT_EQ(buffer(), c.lines) << c.text;
  }
  MSGPUT("COUNT:");
  // The first argument is the number of blanks put before the value: one before -42, two before
  // -2.5.
  MSGINT(1, -42);
  MSGTFL(2, -2.5f, "Pretty", 0);
  EXPECT_EQ(buffer(), Lines{"COUNT: -42  -2.5"});
}

// ------------------------------------------------------------ fields

TEST_F(MessageTest, FieldsAreFilledInOrder) {
  struct Case {
    const char* tmpl;
    void (*fill)();
    const char* line;
  };
  // A value that does not fit turns the whole field into stars: 123456 needs six columns of four,
  // and 123.0 needs five. Numbers are right-aligned and texts left-aligned. In the last row each
  // call takes the first field still unfilled.
  const Case cases[] = {
      {"N=$$$$", [] { MSGIFL(123456); }, "N=****"},
      {"N=$$$$", [] { MSGIFL(-42); }, "N= -42"},
      {"X=$$$.$$", [] { MSGRFL(3.14159f); }, "X=  3.14"},
      {"E=$$$$$$E$$$", [] { MSGRFL(12.5f); }, "E= 1.250E+01"},
      {"E=$$$$$$E$$$", [] { MSGRFL(-1.0e30f); }, "E=-1.000E+30"},
      {"F=$$.$", [] { MSGRFL(123.0f); }, "F=****"},
      {"I=$$$$", [] { MSGRFL(1.5f); }, "I=****"},  // a real never goes into an integer field
      {"V=$$$$$.", [] { MSGIFL(7); }, "V=     7"},  // a point behind the run belongs to the field
      {"T=$$$$$ END", [] { MSGSTA("AB"); }, "T=AB    END"},
      {"T=$$$$$", [] { MSGSTA("TOOLONG"); }, "T=*****"},
      {"A=$$ B=$$$ C", [] { MSGIFL(1); MSGIFL(22); }, "A= 1 B= 22 C"},
  };
  for (const Case& c : cases) {
    MSGPUT(c.tmpl);
    c.fill();
    EXPECT_EQ(buffer(), Lines{c.line}) << c.tmpl;
  }
  // Overflowing a field is not misuse, so the print unit must have stayed empty.
  EXPECT_EQ(listing(), Lines{});  // no report
}

TEST_F(MessageTest, FieldInSecondLineAfterPoppingFirst) {
  MSGPUT("FIRST $$");
  MSGPUT("SECOND $$$");
  MSGIFL(1);
  Text<80> t;
  int n = 0;
  MSGPOP(t, n);
  EXPECT_EQ(n, 8);
  // Popping moves the second line to the front, so the search for the next field has to follow it
  // there.
  MSGIFL(7);
  EXPECT_EQ(buffer(), Lines{"SECOND   7"});
}

TEST_F(MessageTest, MissingFieldIsReportedAndValueAppended) {
  MSGPUT("NO FIELD HERE");
  MSGIFL(42);
  MSGRFL(1.5f);
  MSGSTA("END");
  EXPECT_EQ(buffer(), Lines{"NO FIELD HERE 42 1.5 END"});
  const Lines r1 = report("FINDLC", "$$ FIELD NOT FOUND, J=", "    1921", {"NO FIELD HERE"});
  const Lines r2 = report("FINDLC", "$$ FIELD NOT FOUND, J=", "    1921", {"NO FIELD HERE 42"});
  const Lines out = listing();
  // Each of the three calls reports before it appends its value, so the second report already
  // shows the 42 but not the 1.5. One buffered line makes each report six records long.
  ASSERT_EQ(out.size(), 3 * r1.size());
  EXPECT_EQ(Lines(out.begin(), out.begin() + 6), r1);
  EXPECT_EQ(Lines(out.begin() + 6, out.begin() + 12), r2);
}

TEST_F(MessageTest, UnfilledFieldOfAnEarlierMessageIsNotReused) {
  MSGPUT("FIRST");
  MSGPUT("UNFILLED $$$$");
  MSGUSE(0);
  // The field search must start afresh in this message; a remembered place from the issued one
  // would put the 5 into a line that is gone.
  MSGPUT("SECOND");
  MSGIFL(5);
  EXPECT_EQ(buffer(), Lines{"SECOND 5"});
}

TEST_F(MessageTest, StatusTextLine) {
  MSGPUT("OPEN FAILED:");
  MSGOPR(29);
  EXPECT_EQ(buffer(), (Lines{"OPEN FAILED:", "    29:FILE NOT FOUND"}));
}

// ------------------------------------------------------------ settings

TEST_F(MessageTest, IncompatibleSettingsAreCorrected) {
  int nstars = 2, mstaru = 3;
  // Both settings are passed by reference and come back corrected: 2 star columns cannot hold
  // level 3 and become 3, while in the next call the highest level drops from 12 to 10 and the 12
  // columns stay.
  MESSAG(kUnit, nstars, mstaru);
  EXPECT_EQ(nstars, 3);
  int nstars2 = 12, mstaru2 = 12;
  MESSAG(kUnit, nstars2, mstaru2);
  EXPECT_EQ(mstaru2, 10);
  EXPECT_EQ(nstars2, 12);
  MSGSEV(2, 2);  // ignored
  MSGPUT("T");
  MSGUSE(3);  // still a warning, not an error: no box
  Lines expected = report("MESSAG", "NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:", "       3", {});
  const Lines r2 = report("MESSAG", "MSTARU TOO LARGE. MAX VALUE USED:", "      10", {});
  const Lines r3 = report("MSGSEV", "CALL IGNORED: IWAR MUST BE < IERR. IERR:", "       2", {});
  expected.insert(expected.end(), r2.begin(), r2.end());
  expected.insert(expected.end(), r3.begin(), r3.end());
  // The three stars end in column 13: one blank from the unit plus the 12 star columns that were
  // accepted.
  expected.push_back("          *** T");
  EXPECT_EQ(listing(), expected);
}

TEST_F(MessageTest, MessageUnitSplitsAtNewlines) {
  MSGLOG("FIRST\nSECOND\n\nLAST   ");
  // Each piece gets its own leading blank, an empty piece still makes a record, and trailing
  // blanks are dropped.
  EXPECT_EQ(listing(), (Lines{" FIRST", " SECOND", " ", " LAST"}));
}

TEST_F(MessageTest, WindupSavesOnceAndReturns) {
  WINDUP();
  EXPECT_EQ(GETWFL(), -1);
  EXPECT_EQ(listing(), (Lines{" ***** WINDUP ROUTINE FOR QVXTOOL CALLED",
                              " Qvxtool files saved by \"Qvxtool:WINDUP\""}));
}

// ------------------------------------------------------------ roads that end the run

using MessageDeathTest = MessageTest;

TEST_F(MessageDeathTest, SystemErrorFramesSavesWalksBackAndExitsOne) {
  // The child writes to the listing it inherits from this process. The expected standard error
  // text is a regular expression, so its stars are escaped.
  EXPECT_EXIT(
      {
        MSGPUT("ERROR FROM GNRC73, IERR= $$$$$");
        MSGIFL(-7309);
        MSGPUT("");
        MSGSYS("GNRC73");
      },
      // The listing has the frame; standard error gets it too.
      testing::ExitedWithCode(1),
      "Error\n\nSystem error:\n\\*\\*\\*\\*\\* SYSTEM ERROR IN ROUTINE: GNRC73 \\*\\*\\*\\*\\*\n"
      "      ERROR FROM GNRC73, IERR= -7309\n");
  Lines expected = {" ***** SYSTEM ERROR IN ROUTINE: GNRC73 *****",
                    "       ERROR FROM GNRC73, IERR= -7309",
                    " ",  // the blank buffer line (the unit drops trailing blanks)
                    " ",
                    " ***** WINDUP ROUTINE FOR QVXTOOL CALLED",
                    " Qvxtool files saved by \"Qvxtool:WINDUP\""};
  expected.insert(expected.end(), kWalkback.begin(), kWalkback.end());
  EXPECT_EQ(listing(), expected);
}

TEST_F(MessageDeathTest, NoAbortCoversExactlyOneReport) {
  EXPECT_EXIT(
      {
        MSGILL("NO ABORT", " ", 0);
        MSGLVL("SOMETIMES", 1);  // reported, the run goes on
        MSGPUT("STILL HERE");
        MSGLVL("NEVER", 1);  // reported and the run ends
      },
      testing::ExitedWithCode(1), "");
  // MSGILL itself writes nothing; it lets the first report pass without an abort. The second
  // report shows STILL HERE in the buffer, which proves that the run went on between the two.
  Lines expected = report("MSGLVL", "ILLEGAL VALUE OF OPTION = SOMETIMES", "       0", {});
  const Lines r2 = report("MSGLVL", "ILLEGAL VALUE OF OPTION = NEVER", "       0", {"STILL HERE"});
  expected.insert(expected.end(), r2.begin(), r2.end());
  expected.push_back(" ***** WINDUP ROUTINE FOR QVXTOOL CALLED");
  expected.push_back(" Qvxtool files saved by \"Qvxtool:WINDUP\"");
  expected.insert(expected.end(), kWalkback.begin(), kWalkback.end());
  EXPECT_EQ(listing(), expected);
}

TEST_F(MessageDeathTest, UseBeforeInitialisationAborts) {
  // The reset happens in the child and undoes the MESSAG call of the fixture, so the first use
  // finds the module uninitialised.
  EXPECT_EXIT(
      {
        reset_message_state();
        SETWFL();  // the abort clears the guard, so the save still happens
        MSGPUT("X");
      },
      testing::ExitedWithCode(1), "");
  // The check comes before the text is stored, so the report shows an empty buffer and not the X.
  Lines expected = report("MSGICK", "MESSAG HAS NOT BEEN INITIALISED", "       0", {});
  expected.push_back(" ***** WINDUP ROUTINE FOR QVXTOOL CALLED");
  expected.push_back(" Qvxtool files saved by \"Qvxtool:WINDUP\"");
  expected.insert(expected.end(), kWalkback.begin(), kWalkback.end());
  EXPECT_EQ(listing(), expected);
}

TEST_F(MessageDeathTest, FieldEndingInFormatLetterAborts) {
  EXPECT_EXIT(
      {
        MSGPUT("VALUE $$.$$E");
        MSGRFL(1.0f);
      },
      testing::ExitedWithCode(1), "");
  const Lines out = listing();
  // The size is checked first because the records are then read by index; the rest of the abort
  // listing is covered by the other tests.
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[1], "      SUBROUTINE: FINDLC");
  EXPECT_EQ(out[2], "      $$ FIELD MAY NOT END WITH . E F G        0");
}

TEST_F(MessageDeathTest, SecondWindupEndsTheRun) {
  EXPECT_EXIT(
      {
        WINDUP();
        WINDUP();
      },
      testing::ExitedWithCode(1), "");
  // The heading appears twice but the save line once: the second call stops with an error before
  // saving, and without a walkback.
  EXPECT_EQ(listing(), (Lines{" ***** WINDUP ROUTINE FOR QVXTOOL CALLED",
                              " Qvxtool files saved by \"Qvxtool:WINDUP\"",
                              " ***** WINDUP ROUTINE FOR QVXTOOL CALLED",
                              " ***** ERROR WHEN SAVING MODEL FILE",
                              "       Terminated by Qvxtool:WINDUP"}));
}

}  // namespace
