// Application body: the run's defaults, the program's start-up, the main
// program and the run's end.
#include <string>

#include "frame/files.h"
#include "frame/named_values.h"
#include "frame/page.h"
#include "frame/registry.h"
#include "frame/run.h"
#include "input/run_blocks.h"
#include "numerics/machine_constants.h"
#include "platform/record_io.h"
#include "program/main_program.h"
#include "storage/storage_services.h"

// Has to run before the rest of AppMain, which takes the input, print and log units from the block
// filled here.
void RunDefaults() {
  PrintControlBlock& b = gPrintControlBlock;
  b.modelExtension = ".FEM";
  b.seriesExtension = ".SER";
  b.inputUnit = 5;
  b.printUnit = 6;
  b.logUnit = 123;
  b.linesPerPage = 60;
  b.largeReal = SMCONS(2);
  b.listingUnit = b.printUnit;
  for (int k = 1; k <= 50; ++k) safe_word(k) = 0;
  gSAFE.IW = b.printUnit;
  gSummaryPrintUnit.unit = b.printUnit;
}

void AppMain() {
  RunDefaults();
  Text<10> programName, version, field1;
  Text<100> text, field2;
  Text<11> releaseDate;
  PRGVER(programName, text, version, field1, field2, releaseDate);
  Text<90> value;
  value = "HALDU.INP";
  // The file names are stored before PRGINI, and LOGNAME is read back after it, so a log name
  // stored during start-up is the one opened.
  NamedValueStore("PUT", "INPNAME", value);
  value = "HALDU.LIS";
  NamedValueStore("PUT", "OUTNAME", value);
  value = "temp0";
  NamedValueStore("PUT", "LOGNAME", value);
  const Text<5> bannerStyle("LONG");
  // IOUNIT gets local copies, so it cannot change the block's units through these arguments.
  int inputUnit = gPrintControlBlock.inputUnit;
  int printUnit = gPrintControlBlock.printUnit;
  IOUNIT(1, inputUnit, printUnit);
  PRGINI(programName, text, version, field1, field2, releaseDate, bannerStyle);

  Text<90> logName;
  NamedValueStore("GET", "LOGNAME", logName);
  rio::OpenSpec openSpec;
  // The name is held in a fixed field of 90 characters; the trailing blanks must not become part
  // of the file name.
  const std::string logFile(rtrim(logName));
  openSpec.file = logFile;
  openSpec.status = "REPLACE";
  const int logStatus = rio::open(gPrintControlBlock.logUnit, openSpec);
  if (logStatus != 0) OutputOpenFailure(logFile, logStatus);

  MainProgram();

  PRGEND(programName);
  // The log lasts only as long as the run. LOAD94 deletes it itself where it stops the run early,
  // since this line is not reached then.
  rio::close(gPrintControlBlock.logUnit, "DELETE");
}
