// Load interface files: the file of one superelement type over several
// water depths, with its node loads from the storage library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/page.h"
#include "frame/run.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "results/interface_records.h"
#include "loads/load_file.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "storage/storage_services.h"
#include "support/test_support.h"
#include "waves/wave_services.h"

namespace {

// Takes a superelement type through NEWTYP and ENDTYP and checks the load file, the listing and
// the error flag they leave. At each depth NEWTYP comes first, addLoad then puts node loads into
// the storage area, and ENDTYP moves those above the threshold to the file. The file is created at
// the first active depth and gets its IEND at the last, so DepthIndex and the depth count must be
// set before the calls. The fixture opens the listing and a scratch storage for this; records()
// reads a finished file back.
constexpr int kListing = 81;
// Storage files are numbered apart from record units: interfaceUnit is also 4, and closing that
// unit in Failures does not touch this file.
constexpr int kFile = 4;  // storage file of the node-load accumulators

class LoadFileRun : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_block(gPrintControlBlock);
    gPrintControlBlock.linesPerPage = 100000;
    gPrintControlBlock.listingUnit = kListing;
    gPrintControlBlock.modelExtension = ".FEM";
    reset_run_blocks();
    reset_block(gDepthTable);
    gRunControlBlock.interfaceUnit = 4;
    gRunControlBlock.loadFileFormatted = true;
    gRunControlBlock.loadPrefix = "JOB";  // in the working folder
    listingPath = dir.file("listing.txt");
    ASSERT_EQ(rio::open(kListing, {.file = listingPath, .status = "REPLACE"}), 0);
    openStorage();
  }
  void TearDown() override {
    rio::close(4);
    rio::close(kListing);
    MACL02(0);
    reset_storage_state();
    reset_output_reports();  // the files that could not be opened
    // Tests use this global as their loop variable, which leaves it past the last depth, for
    // example at 4 after three depths.
    DepthIndex = 0;
  }
  void openStorage() {
    // The reset precedes the settings, which it would otherwise wipe, and the library is opened
    // before the node-load file inside it.
    reset_storage_state();
    SAFE& s = gSAFE;
    s.LENGT = 99991;
    s.IPSWCD = s.IPSWMD = s.IPSWAL = s.IPSWSA = -1;
    int ncda = 99, nsf = 0, nwr = 0;
    const int mnws[7] = {1, 1, 1, 1, 1, 1, 1}, mcdfu[2] = {8, 9}, mmdfu[7] = {10, 0, 0, 0, 0, 0, 0};
    OPEN00(ncda, 7, nsf, nwr, nullptr, mnws, mcdfu, mmdfu, nullptr);
    int nws = 1;
    Text<8> name;
    Text<8> status("SCRATCH ");
    MAOP02(kFile, nws, 14, name, status);
    s.IW = 0;
  }
  // Adds the NDOF components of node j, load-case index i to the area.
  static void addLoad(int j, int i, int nlc, std::vector<float> v) {
    const int ndof = static_cast<int>(v.size());
    // Words count from 1, with the load cases of one node side by side. For NDOF 6, two cases,
    // node 2 and case 2 this gives 6 * (1 * 2 + 1) + 1 = 19, so words 19 to 24. The length of v
    // must equal the NDOF given to NEWTYP, or the address is wrong.
    int address = ndof * ((j - 1) * nlc + (i - 1)) + 1;
    MAWT02(kFile, address, ndof, v.data());
  }
  std::string listing() {
    rio::close(kListing);
    return haldutest::readFile(listingPath);
  }
  // The name is made of the load prefix, L, the type number and the model extension, so type 7
  // gives JOBL7.FEM.
  std::string loadFile(const char* name = "JOBL12.FEM") { return dir.file(name); }

  // The records of a load file: name and values (text lines dropped).
  struct Record {
    std::string name;
    std::vector<float> values;
  };
  std::vector<Record> records(const std::string& path, bool formatted) {
    rio::OpenSpec how;
    how.file = path;
    how.status = "OLD";
    how.action = "READ";
    how.form = formatted ? "FORMATTED" : "UNFORMATTED";
    EXPECT_EQ(rio::open(43, how), 0);
    // Cleared before and after reading, since the look-ahead is global and a test may read several
    // files.
    reset_block(gInterfaceRecordLookAhead);
    std::vector<Record> r;
    for (int call = 0; call < 1000; ++call) {
      Text<8> name;
      float values[104];
      char text[5 * 72];
      int nv = 0, lines = 0, ios = 0;
      bool eof = false, complete = true;
      REDREC(43, formatted ? 1 : 2, name, values, 100, nv, text, 72, 5, eof, complete, lines, ios);
      // The first call delivers the reader's priming record, which is not on the file. Storing
      // comes before the end test, so the last record is kept.
      if (call > 0) r.push_back({std::string(rtrim(name.view())), std::vector<float>(values, values + nv)});
      if (eof || ios != 0) break;
    }
    rio::close(43);
    reset_block(gInterfaceRecordLookAhead);
    return r;
  }
  static std::vector<std::string> names(const std::vector<Record>& r) {
    std::vector<std::string> n;
    for (const Record& x : r) n.push_back(x.name);
    return n;
  }

  haldutest::TempDir dir;
  haldutest::ScopedWorkingDir cwd{dir.path()};
  std::string listingPath;
};

TEST_F(LoadFileRun, ThreeWaterDepths) {
  gCardCountBlock.nDPTH = 3;
  const int nlc = 2, nnod = 2, lono = 101;
  // Starts at a non-zero value, so the check for 0 shows that NEWTYP really sets it.
  int ierr = 9;
  for (DepthIndex = 1; DepthIndex <= 3; ++DepthIndex) {
    NEWTYP(12, nlc, nnod, 6, 0, kFile, ierr);
    ASSERT_EQ(ierr, 0) << DepthIndex;
    // Node 1, case 1: every component 0.9 N, under the 1 N threshold.
    addLoad(1, 1, nlc, {0.9f, -0.9f, 0.9f, 0.9f, 0.9f, 0.9f});
    // Node 2, case 2: one component of 1.1 N; the small ones go with it.
    addLoad(2, 2, nlc, {0.5f, -1.1f, 0.0f, 0.25f, 0.0f, static_cast<float>(DepthIndex)});
    ENDTYP(12, lono, nlc, nnod, 6, 0, kFile, ierr);
    ASSERT_EQ(ierr, 0) << DepthIndex;
  }
  const std::vector<Record> r = records(loadFile(), true);
  // One BNLOAD per depth: node 1 stays under the threshold and leaves no record, while IDENT, DATE
  // and IEND appear once for the whole file.
  EXPECT_EQ(names(r), (std::vector<std::string>{"IDENT", "DATE", "BNLOAD", "BNLOAD", "BNLOAD", "IEND"}));
  EXPECT_EQ(r[0].values, (std::vector<float>{1, 12, 0, 0}));
  EXPECT_EQ(r[1].values, (std::vector<float>{1, 0, 4, 72}));
  for (int d = 1; d <= 3; ++d) {
    // Load case 102 (index 2 + LONO - 1) at node 2, the area cleared at every depth.
    EXPECT_EQ(r[static_cast<size_t>(d + 1)].values,
              (std::vector<float>{102, 1, 0, 0, 2, 6, 0.5f, -1.1f, 0, 0.25f, 0, static_cast<float>(d)}))
        << d;
  }
  EXPECT_EQ(r[5].values, (std::vector<float>{0, 0, 0, 0}));

  // The formatted file line by line, the DATE lines aside.
  std::vector<std::string> lines = haldutest::lines(haldutest::readFile(loadFile()));
  // Four values go on a line: IDENT takes 1 line, DATE 1 and its 4 text lines, the three BNLOAD of
  // twelve values 3 each, and IEND 1, which makes 16.
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[0], "IDENT     1.00000000E+00  1.20000000E+01  0.00000000E+00  0.00000000E+00");
  EXPECT_EQ(lines[1], "DATE      1.00000000E+00  0.00000000E+00  4.00000000E+00  7.20000000E+01");
  EXPECT_EQ(lines[6], "BNLOAD    1.02000000E+02  1.00000000E+00  0.00000000E+00  0.00000000E+00");
  // The last value is the float nearest to -1.1, shown with nine digits.
  EXPECT_EQ(lines[7], "          2.00000000E+00  6.00000000E+00  5.00000000E-01 -1.10000002E+00");
  EXPECT_EQ(lines[8], "          0.00000000E+00  2.50000000E-01  0.00000000E+00  1.00000000E+00");
  EXPECT_EQ(lines[15], "IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00");
}

TEST_F(LoadFileRun, PerDepthNumberingCreatesAtTheFirstActiveDepthAndEndsAtTheLast) {
  gPrintControlBlock.perDepthNumbering = 1;
  // Depths 2 and 4 are the active ones. The depth count of 5 lies beyond both, so IEND shows that
  // the end follows lastActiveDepth and not nDPTH.
  gDepthTable.position[0] = 2;
  gDepthTable.lastActiveDepth = 4;
  gCardCountBlock.nDPTH = 5;
  haldutest::writeFile(loadFile(), "an older file of the same name\n");
  int ierr = 0;
  for (DepthIndex = 2; DepthIndex <= 4; DepthIndex += 2) {
    NEWTYP(12, 1, 1, 6, 0, kFile, ierr);
    addLoad(1, 1, 1, {2, 0, 0, 0, 0, 0});
    ENDTYP(12, 1, 1, 1, 6, 0, kFile, ierr);
    ASSERT_EQ(ierr, 0);
  }
  EXPECT_EQ(names(records(loadFile(), true)),
            (std::vector<std::string>{"IDENT", "DATE", "BNLOAD", "BNLOAD", "IEND"}));
  // The older file is moved aside, not overwritten. Had depth 4 created the file again, the backup
  // would hold the new records instead of this text.
  EXPECT_EQ(haldutest::readFile(loadFile() + ".bak"), "an older file of the same name\n");
}

TEST_F(LoadFileRun, ThreeComponentsUnformattedAndRunsWithoutNodeLoads) {
  gCardCountBlock.nDPTH = 1;
  gRunControlBlock.loadFileFormatted = false;
  DepthIndex = 1;
  int ierr = 0;
  NEWTYP(7, 1, 1, 3, 0, kFile, ierr);
  addLoad(1, 1, 1, {0, 0, 2.5f});
  ENDTYP(7, 1, 1, 1, 3, 0, kFile, ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<Record> r = records(loadFile("JOBL7.FEM"), false);
  ASSERT_EQ(names(r), (std::vector<std::string>{"IDENT", "DATE", "BNLOAD", "IEND"}));
  // NDOF 3: nine values, padded to twelve on the file.
  EXPECT_EQ(r[2].values, (std::vector<float>{1, 1, 0, 0, 1, 3, 0, 0, 2.5f, 0, 0, 0}));

  // A frequency-domain type (ICMPLX 1) and a run with OPT(5) = 1 write no
  // BNLOAD; IEND still ends the file.
  gRunControlBlock.loadFileFormatted = true;
  for (const int variant : {0, 1}) {
    gSpecialOptions.OPT[4] = variant == 0 ? 0 : 1;
    // Each variant turns on one of the two conditions alone, so neither can hide a failure of the
    // other.
    const int icmplx = variant == 0 ? 1 : 0;
    NEWTYP(8, 1, 1, 6, icmplx, kFile, ierr);
    // 5 N is well above the 1 N threshold, so a missing BNLOAD is not due to small loads.
    addLoad(1, 1, 1, {5, 5, 5, 5, 5, 5});
    ENDTYP(8, 1, 1, 1, 6, icmplx, kFile, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(names(records(loadFile("JOBL8.FEM"), true)), (std::vector<std::string>{"IDENT", "DATE", "IEND"}))
        << variant;
  }
}

TEST_F(LoadFileRun, Failures) {
  gCardCountBlock.nDPTH = 1;
  DepthIndex = 1;
  int ierr = 0;
  // A name that cannot be made.
  NEWTYP(12345678, 1, 1, 6, 0, kFile, ierr);
  // The type number has eight digits, and the name takes numbers below 10000000, so at most seven.
  EXPECT_EQ(ierr, -1);
  // A folder that does not exist.
  gRunControlBlock.loadPrefix = "no/JOB";
  NEWTYP(12, 1, 1, 6, 0, kFile, ierr);
  EXPECT_EQ(ierr, -2);
  gRunControlBlock.loadPrefix = "JOB";
  // A write that fails leaves the file open and skips the close.
  NEWTYP(12, 1, 1, 6, 0, kFile, ierr);
  ASSERT_EQ(ierr, 0);
  rio::close(4);
  // Opening the same file on the same unit for reading makes the next write by ENDTYP fail.
  ASSERT_EQ(rio::open(4, {.file = loadFile(), .status = "OLD", .action = "READ"}), 0);
  addLoad(1, 1, 1, {3, 0, 0, 0, 0, 0});
  ENDTYP(12, 1, 1, 1, 6, 0, kFile, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_TRUE(rio::is_open(4));
  // The storage failed before: nothing more is read.
  gSAFE.IERR = -1;
  ENDTYP(12, 1, 1, 1, 6, 0, kFile, ierr);
  EXPECT_EQ(ierr, -1);
  NEWTYP(12, 1, 1, 6, 0, kFile, ierr);
  EXPECT_EQ(ierr, -1);
  // Put back before TearDown, which still calls MACL02 on the storage.
  gSAFE.IERR = 0;

  // The whole listing in call order. The last two calls, made with the storage flag set, add their
  // return lines but no message of their own.
  const std::vector<std::string> want = {
      " *** ERROR *** INTEGER PART OF FILENAME =    12345678",
      "               MUST BE SMALLER THAN          10000000",
      " *** ERROR RETURN FROM NEWTYP",
      "     ERROR FLAG =   -1",
      " *** ERROR OPENING LOADS INTERFACE FILE :",
      "        29 no/JOBL12.FEM",
      " *** ERROR RETURN FROM NEWTYP",
      "     ERROR FLAG =   -2",
      " *** ERROR WRITING TO LOADS INTERFACE FILE : ",
      "        47",
      " *** ERROR RETURN FROM ENDTYP",
      "     ERROR FLAG =   -2",
      " *** ERROR RETURN FROM ENDTYP",
      "     ERROR FLAG =   -1",
      " *** ERROR RETURN FROM NEWTYP",
      "     ERROR FLAG =   -1",
  };
  EXPECT_EQ(haldutest::lines(listing()), want);
}

TEST_F(LoadFileRun, TraceLines) {
  gCardCountBlock.nDPTH = 1;
  DepthIndex = 1;
  gPrintControlBlock.traceLevel = 6;
  int ierr = 0;
  NEWTYP(3, 1, 2, 6, 0, kFile, ierr);
  // The LONO argument, the second one here, is not among the traced parameters; the traced IFLOAD
  // is the storage file kFile.
  ENDTYP(3, 1, 1, 2, 6, 0, kFile, ierr);
  const std::vector<std::string> want = {
      " ENTERING SUBROUTINE NEWTYP",
      "    WITH INPUT PARAMETERS:",
      "    ISETYP NLC    NNOD   NDOF   ICMPLX IFLOAD ",
      "          3      1      2      6      0      4",
      " LEAVING SUBROUTINE NEWTYP",
      " ENTERING SUBROUTINE ENDTYP",
      "    WITH INPUT PARAMETERS:",
      "    ISETYP NLC    NNOD   NDOF   ICMPLX IFLOAD ",
      "          3      1      2      6      0      4",
      " LEAVING SUBROUTINE ENDTYP",
  };
  EXPECT_EQ(haldutest::lines(listing()), want);
}

}  // namespace
