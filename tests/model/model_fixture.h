// Set-up shared by the model tests: the message module and the print unit
// on a file of the test's own, read back as lines, in a working folder of
// the test's own.
#pragma once

#include "loads/run_state.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/message.h"
#include "frame/named_values.h"
#include "frame/page.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "support/test_support.h"

namespace modeltest {

class MessageFixture : public ::testing::Test {
 protected:
  static constexpr int kUnit = 67;  // message unit, print unit and listing unit
  void SetUp() override {
    reset_run_state();
    gPrintControlBlock.linesPerPage = 100000;
    gPrintControlBlock.listingUnit = kUnit;
    gPrintControlBlock.printUnit = kUnit;
    path_ = dir_.file("print.txt");
    ASSERT_EQ(rio::open(kUnit, {.file = path_, .status = "REPLACE"}), 0);
    int in = 5, pr = kUnit;
    IOUNIT(1, in, pr);
    int nstars = 0, mstaru = 0;
    MESSAG(kUnit, nstars, mstaru);
  }
  void TearDown() override {
    rio::close(kUnit);
    int in = 5, pr = 6;
    IOUNIT(1, in, pr);
    reset_message_state();
  }
  // Every line written on the print unit so far (the unit is closed).
  std::vector<std::string> printed() {
    rio::close(kUnit);
    return haldutest::lines(haldutest::readFile(path_));
  }
  haldutest::TempDir dir_;
  // The working folder: the storage's scratch files take short names relative to it.
  haldutest::ScopedWorkingDir cwd_{dir_.path()};
  std::string path_;
};

}  // namespace modeltest
