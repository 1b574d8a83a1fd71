// Set-up shared by the member-load tests: every block the member routines
// read is reset, the listing goes to a file of the test's own, and a small
// member loop follows the calling contract of the member set-up.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "constrained/constrained_services.h"
#include "frame/page.h"
#include "input/card_tables.h"
#include "input/geometry_tables.h"
#include "input/input_state.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "loads/loads_services.h"
#include "memberloads/memberloads_services.h"
#include "model/model_services.h"
#include "platform/block.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "results/results_files.h"
#include "storage/storage_services.h"
#include "support/model_store.h"
#include "support/test_support.h"
#include "waves/point_kinematics.h"
#include "waves/wave_services.h"
#include "waves/wave_setup.h"

namespace mltest {

constexpr int kListing = 6;
constexpr int kModelUnit = 44;

// Index of the first line that contains text (-1 when none does), and the
// number of lines that contain it.
inline int findLine(const std::vector<std::string>& lines, const std::string& text) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}
inline int countLines(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const auto& l : lines) n += l.find(text) != std::string::npos;
  return n;
}

inline std::string fixture(const std::string& name) {
  return std::string(HALDU_TEST_DATA) + "/memberloads/" + name;
}

class MemberTest : public ::testing::Test {
 protected:
  // A folder of the test's own as the working folder: the storage's scratch
  // files and the files of the loads take short names relative to it.
  haldutest::TempDir dir_;
  haldutest::ScopedWorkingDir cwd_{dir_.path()};
  std::unique_ptr<haldutest::UnitCapture> listing_;

  // The blocks the member routines read and write, as a fresh process has them.
  static void resetMemberBlocks() {
    reset_input_state();
    reset_memberloads_state();
    reset_block(gWaveTable);
    reset_block(gTankParameters);
    reset_block(gConstrainedWaveModule);
    reset_wave_setup();
    reset_results_state();
    gSAFE.IERR = 0;
    gMemberGrowthTables = MemberGrowthTables{};
    DEPTH = 0.0f;
  }

  void SetUp() override {
    resetMemberBlocks();
    PrintControlBlock& p = gPrintControlBlock;
    p.traceLevel = 0;
    p.linesPerPage = 60;
    p.lineCount = 0;
    p.listingUnit = kListing;
    p.printUnit = kListing;
    p.headerUnit = kListing;
    p.perDepthNumbering = 0;
    listing_.reset();
    listing_ = std::make_unique<haldutest::UnitCapture>(kListing);
    gMemberLoopControl.ISETYP = 1;
    gMemberLoopControl.ISEL = 1;
    gCurrentMemberState.NSEL = 1;
    gMemberLoadWorkBlock.WKFACT = 1.0f;
    gMemberLoadWorkBlock.CURFAC = 1.0f;
    for (int i = 1; i <= 3; ++i) {
      gCurrentMemberState.TRANS(i, i) = 1.0f;
      gCurrentMemberState.TRANSI(i, i) = 1.0f;
    }
  }
  void TearDown() override {
    listing_.reset();
    haldutest::closeModelStorage();
    // The tests after this one find the blocks as a fresh process has them.
    resetMemberBlocks();
    reset_block(gPrintControlBlock);
  }

  // The listing written so far, as lines (closes the capture).
  std::vector<std::string> listing() {
    std::vector<std::string> l = listing_->textLines();
    return l;
  }
  std::string listingText() { return listing_->text(); }

  // Elements 1..n with user numbers membex[i-1].
  static void members(const std::vector<int>& membex) {
    createMemberNodeTables(static_cast<int>(membex.size()), 0);
    int mmax = 0;
    for (size_t i = 0; i < membex.size(); ++i) {
      gMemberNodeTables.MEMBEX[i] = membex[i];
      mmax = std::max(mmax, membex[i]);
    }
    gCurrentMemberState.MMAX = mmax;
    gCurrentMemberState.NBELM = static_cast<int>(membex.size());
  }
  // The current member: element ibelm from p1 to p2 of diameter d.
  static void member(int ibelm, std::array<float, 3> p1, std::array<float, 3> p2, float d) {
    CurrentMemberState& s = gCurrentMemberState;
    s.IBELM = ibelm;
    for (int i = 1; i <= 3; ++i) {
      s.P1(i) = p1[i - 1];
      s.P2(i) = p2[i - 1];
    }
    s.DIA = d;
  }
  // Loads the model fixture into the model store, which becomes the results
  // layer's input file.
  // The structure comes from the model file (model mode).
  static void useModel(const std::string& path) {
    gRunControlBlock.IMODE = 1;
    ASSERT_EQ(haldutest::openModelStorage(), 0);
    const int copied = haldutest::loadModelStore(path, kModelUnit);
    ASSERT_TRUE(copied == 7301 || copied == 7302) << path << " " << copied;
  }
};

// The storage library opened as the program opens it (quietly), with
// storage file 4 opened as a scratch file when asked.
inline void openStorage(bool withFile4) {
  reset_storage_state();
  SAFE& s = gSAFE;
  s.LENGT = 99991;
  s.IPSWCD = s.IPSWMD = s.IPSWAL = s.IPSWSA = -1;
  int ncda = 99, nsf = 0, nwr = 0;
  const int mnws[7] = {1, 1, 1, 1, 1, 1, 1}, mcdfu[2] = {8, 9}, mmdfu[7] = {10, 0, 0, 0, 0, 0, 0};
  OPEN00(ncda, 7, nsf, nwr, nullptr, mnws, mcdfu, mmdfu, nullptr);
  if (withFile4) {
    int nws = 1;
    Text<8> name;
    Text<8> status("SCRATCH ");
    MAOP02(4, nws, 14, name, status);
  }
  s.IW = 0;  // the library's own reports go to standard error, not the listing
}

// The storage library with seven MD-files, as a time-domain run opens it
// (5 the kinematics, 7 the load histories).
inline void openTimeDomainStorage() {
  reset_storage_state();
  SAFE& s = gSAFE;
  s.IW = 0;
  s.LENGT = 99991;
  s.IPSWCD = s.IPSWMD = s.IPSWAL = s.IPSWSA = -1;
  int ncda = 99, nsf = 0, nwr = 0;
  const int mnws[7] = {1, 1, 1, 1, 1, 1, 1}, mcdfu[2] = {8, 9}, mmdfu[7] = {10, 11, 12, 13, 14, 15, 16};
  OPEN00(ncda, 7, nsf, nwr, nullptr, mnws, mcdfu, mmdfu, nullptr);
}

inline void closeStorage() {
  MACL02(0);
  reset_storage_state();
}

// Member-range card n of a table with a range in columns c..c+4.
template <class Table>
void rangeCard(Table& t, int n, float first, float last, float step, float type = 1, float occ = 1, int c = 1) {
  t(n, c) = first;
  t(n, c + 1) = last;
  t(n, c + 2) = step;
  t(n, c + 3) = type;
  t(n, c + 4) = occ;
}

// Steps 1 to 5 of the member loop's calling contract for the current member:
// MFLG84, GETCON, the concept's flooded flag, a negative diameter, the SPEC
// diameter, MROT84 and the diameter test. Returns the first negative status
// (0 when the member goes on to its loads); noLoad tells a member that
// receives no load.
inline int memberSetup(bool& noLoad) {
  CurrentMemberState& s = gCurrentMemberState;
  noLoad = false;
  int status = 0;
  MFLG84(status);
  if (status < 0) return status;
  GETCON(status);
  if (status < 0) return status;
  if (gConceptHydroData.given[0] == 1 && s.IFLOO == 0) s.IFLOO = nint_sat(gConceptHydroData.value[0]);
  if (s.DIA < 0.0f) {
    s.DIA = -s.DIA;
    s.IFLOO = 1;
  }
  if (s.ISPEC > 0 && gMemberRangeTables.XSPEC(s.ISPEC, 6) >= 0.0f) s.DIA = gMemberRangeTables.XSPEC(s.ISPEC, 6);
  if (!LMSEL) {
    noLoad = true;
    return 0;
  }
  MROT84(status);
  if (status < 0) return status;
  if (s.NOLOAD == 1) {
    noLoad = true;
    return 0;
  }
  if (s.DIA <= 0.0f) return -2;
  if (gMemberLoopControl.IOVLP >= 0) MOVL84(status);
  return status;
}

}  // namespace mltest
