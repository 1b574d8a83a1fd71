// Input file reader: page reset, page header, limitations page, input
// heading, the card form split into data sets with its echo, or the record
// form; then the post-input checks and the input summary.
#include "input/input_reader.h"

#include <string>
#include <string_view>

#include "frame/dates.h"
#include "frame/page.h"
#include "frame/registry.h"
#include "input/card_reader.h"
#include "input/hydro_tables.h"
#include "input/print_level.h"
#include "platform/record_io.h"

namespace {

constexpr int kRecordLength = 100;

int listing() { return gPrintControlBlock.listingUnit; }

// Writes one statement on the listing unit.
template <class... A>
void out(std::string_view fmt, A&&... a) {
  rio::writef(listing(), fmt, a...);
}

// Writes one statement and counts its lines after it.
template <class... A>
void counted(int lines, std::string_view fmt, A&&... a) {
  out(fmt, a...);
  LineCount(lines);
}

// The word of each data set, by number.
constexpr std::string_view kDataSetWords[5] = {"", "HALD", "GEOM", "HYDR", "LOAD"};

// Next record of the input as 100 columns (shorter records padded with
// blanks, longer ones cut); false at the end of the file.
bool next_record(std::string& record) {
  std::string line;
  if (rio::read_line(gPrintControlBlock.inputUnit, line) != 0) return false;
  record = padded(line, kRecordLength);
  return true;
}

// The page header: date, time, suite, program name, version and release date.
void compose_header() {
  Text<20> name, version;
  Text<255> s;
  Text<20> i, releaseDate;
  Text<100> r;
  PRGVER(name, s, version, i, r, releaseDate);
  Text<11> today;
  Text<8> now;
  DATSTR(today);
  TIMSTR(now);
  Text<117>& h = gPrintControlBlock.pageHeader;
  h.blank();
  h.sub(1, 5) = "DATE:";
  h.sub(7, 17) = today.view();
  h.sub(19, 23) = "TIME:";
  h.sub(25, 32) = now.view();
  h.sub(36, 42) = "ORVEX :";
  h.sub(44, 50) = name.sub(1, 7);
  h.sub(51, 58) = "VERSION:";
  h.sub(60, 67) = version.sub(1, 8);
  h.sub(68, 78) = releaseDate.sub(1, 11);
}

void echo(int recordNumber, const std::string& record) {
  counted(1, "(15X,'CARD NO',I8,4X,A90)", recordNumber, std::string_view(record).substr(0, 90));
}

// The closing line of a data set (its records in 4 columns).
void end_of_data_set(int records) {
  LineCount(-3);
  counted(3, "(15X,'*** END OF DATA SET',A,' CARDS READ ***'//)", i4_widened(records));
}

// Reads the card form from the record after the first one; returns false
// when the file ends before the END card. The card name starts as columns
// 1-4 of the first record (the name of a continuation card that comes
// before any named card).
bool read_cards(std::string_view wordInForce, std::string cardName, int& recordNumber,
                bool& LOGCHK, bool& LOGERR) {
  std::string inForce(wordInForce);
  int dataSet = 1;
  int setRecords = 0;
  std::string record;
  while (true) {
    if (!next_record(record)) {
      recordNumber += 1;
      return false;
    }
    recordNumber += 1;
    setRecords += 1;

    if (is_blank(std::string_view(record).substr(0, 80))) {
      counted(2, "(/10X,'CARD NO',A,' ERROR: BLANK LINE FOUND')", i4_widened(recordNumber));
      LOGERR = true;
    }
    const std::string_view head = std::string_view(record).substr(0, 4);
    if (head == "C   ") {
      echo(recordNumber, record);
      continue;
    }
    if (head == "END ") {
      LineCount(-5);
      counted(5,
              "(/15X,'*** END OF DATA SET',A,' CARDS READ ***'///10X,'***** END OF DATA INPUT ',"
              "A,' CARDS READ *****')",
              i4_widened(setRecords), i4_widened(recordNumber));
      return true;
    }
    if (head == "GEOM") dataSet = 2;
    if (head == "HYDR") dataSet = 3;
    if (head == "LOAD") dataSet = 4;

    if (inForce == kDataSetWords[dataSet]) {
      echo(recordNumber, record);
      if (head != "    ") cardName = head;
      CARD81(dataSet, cardName, recordNumber, record, LOGCHK, LOGERR);
    } else {
      end_of_data_set(setRecords);
      if (LOGCHK) {
        LineCount(100);
      } else {
        LineCount(-4);
      }
      counted(4, "(/15X,'*** DATA SET ',A4,' *** '//)", kDataSetWords[dataSet]);
      inForce = kDataSetWords[dataSet];
      setRecords = 0;
    }
  }
}

}  // namespace

void PGRS81() {
  PrintControlBlock& b = gPrintControlBlock;
  b.pageHeader.blank();
  b.lineCount = 0;
  b.pageNumber = 0;
  b.headerUnit = 6;
  if (b.linesPerPage < 1) b.linesPerPage = 63;
}

void LIMP81() {
  LineCount(30);
  out("(A/' ',38('-')/)", " LIMITATIONS IN THIS VERSION OF HALDU :");
  out("(A/A,I10/A,I10//)", "    MAXIMUM SIZE OF ONE SUPERELEMENT ",
      "    -  NUMBER OF NODES          :", 600000, "    -  NUMBER OF BASIC ELEMENTS :", 60000);
  out("(A/A,I10/A,I10/A,I10,A/A,I10/A,I10//)", "    MAXIMUM NUMBER OF LOADCASES ",
      "    -  DISCRETE WAVE            :", 200000, "    -  FREQUENCY DOMAIN         :", 960,
      "             ( MAX. FREQUENCIES :", 196, " )",
      "    -  TIME DOMAIN SIMULATION (3D GRID)  :", 8192,
      "    -  TIME DOMAIN SIMULATION (DIRECT)   :", 262144);
  out("(A)", "    MAXIMUM NUMBER INPUT CARDS");
  struct Limit {
    const char* card;
    int max;
  };
  constexpr Limit kCards[] = {{"SELI", 100},   {"ELIM", 20000}, {"FLOO", 20000}, {"LEG ", 50},
                              {"SPEC", 20000}, {"CDIR", 20000}, {"MPRT", 20000}};
  for (const Limit& l : kCards) out("('    -  CARD TYPE ',A4,11X,':',I10)", l.card, l.max);
  out("(/)");
  out("(A/' ',32('-')/)", " SIZE OF COMMON SCRATCH ARRAYS :");
  out("(' /IWORK/ IWORK(',I7,') /WORK/ WORK(',I7,' )'/' /IWORK4/ IARR(',I7,') /WORK4/ ARR(',I7,"
      "')'/' TOTAL SIZE: /IWORK4/=',I7,' /WORK4/=',I7/)",
      500000, 1201000, 1800000, 1800120, 4200068, 6011781);
}

void InputProcessor(bool& LOGCHK, int& status) {
  bool LOGERR = false;
  int recordNumber = 0;
  status = 0;
  KINSCA = 1.0f;

  PGRS81();
  compose_header();
  PageHeader();
  LIMP81();
  PageHeader();
  counted(4, "(//A/)", " H A L D U   I N P U T   P R O C E S S O R :");

  bool complete = false;  // the input ended at its END card or record form
  std::string first;
  if (next_record(first)) {
    recordNumber = 1;
    const std::string_view key = std::string_view(first).substr(0, 8);
    if (key == "HALDU   " || key == "QX517   ") {
      counted(4, "(/15X,'*** DATA SET HALDU ***'//)");
      complete = read_cards("HALD", first.substr(0, 4), recordNumber, LOGCHK, LOGERR);
    } else if (key == "IHALDU  ") {
      RECD81(LOGCHK, status);
      if (status < 0) LOGERR = true;  // no summary after record-form errors
      complete = true;
    } else {
      counted(2, "(/10X,'CARD NO',A,' ERROR: WRONG KEY WORD *',A8,'*')", i4_widened(recordNumber), key);
      complete = read_cards("", first.substr(0, 4), recordNumber, LOGCHK, LOGERR);
    }
  } else {
    recordNumber = 1;  // the failed read counts as a record
  }

  if (!complete) {
    POST81(LOGERR);
    counted(2, "(/10X,'END OF FILE ECOUNTERED  ')");
    LOGERR = true;
    status = -1;
  } else {
    POST81(LOGERR);
    if (LOGERR) {
      status = -1;
    } else {
      ClearPrintLevel();
      SelectPrintLevel(10);
      if (gPrintControlBlock.traceLevel >= 0) {
        SUMM81(LOGCHK, LOGERR);
        if (LOGERR) status = -1;
      }
      ClearPrintLevel();
      SelectPrintLevel(1);
    }
  }

  if (!LOGCHK) counted(3, "(//A)", " D A T A C H E C K I N G   F I N I S H E D");
}
