// Copying data groups between results files: a synthetic formatted model
// into a scratch direct-access store and back, the option filters, and the
// copies that must stop.
#include <cstring>

#include "results/results_test_support.h"
#include "frame/files.h"
#include "support/model_store.h"

namespace {

using haldutest::readFile;
using namespace resultstest;

constexpr int kQvx = 31;

class Copy : public QvdTest {
 protected:
  void TearDown() override {
    rio::close(kQvx);
    QvdTest::TearDown();
  }
  static int copy(int iopt) {
    int ierr = -99;
    MRES73(iopt, ierr);
    return ierr;
  }
  static int choose(int in, std::string_view kin, int out, std::string_view kout) {
    int ierr = -99;
    SRES73(in, kin, out, kout, 0, ierr);
    return ierr;
  }
  // The record of name under ref on the input file.
  static std::vector<float> get(std::string_view name, int ref, int& status) {
    std::vector<float> r(1200, 0.0f);
    int nw = 0, lenrec = 1200;
    GRES73(name, nw, &ref, 1, r.data(), lenrec, status);
    r.resize(static_cast<size_t>(std::max(nw, 0)));
    return r;
  }
};

TEST_F(Copy, ModelIntoScratchStoreAndBack) {
  connect(kQvx, dataFile("model.qvx"), "FORMATTED", "OLD", "READ");
  ASSERT_EQ(open(3, "STORE", "SCRATCH"), "EMPTY");
  ASSERT_EQ(choose(kQvx, "FORMATTED", 3, "TEVLIN"), 0);
  EXPECT_EQ(copy(1), 7302);  // ended by "IEND" with 1.0: no "IEND" on a direct-access output
  rio::close(kQvx);

  // Every record read back by its reference is the source's.
  ASSERT_EQ(choose(3, "TEVLIN", 3, "TEVLIN"), 0);
  int status = 0;
  EXPECT_EQ(get("GNODE", 2, status), (std::vector<float>{5, 102, 2, 6, 0}));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(get("GCOORD", 3, status), (std::vector<float>{5, 3, 4.5f, -20, 0.75f}));
  // A record of type 2, 3 or 5 read from a formatted file has whole lines.
  EXPECT_EQ(get("GELMNT1", 2, status), (std::vector<float>{9, 12, 2, 15, 0, 2, 3, 0, 0}));
  EXPECT_EQ(get("MYDOUBLE", 2, status), (std::vector<float>{4, 2, 1.0f, -2.5f}));
  EXPECT_EQ(descriptor("MYDOUBLE", results::NRTAB), 201);
  const std::vector<float> big = get("HIERARCH", 1, status);
  ASSERT_EQ(big.size(), 1100u);
  EXPECT_EQ(big[1099], 1100.0f);
  EXPECT_EQ(big[1028], 1029.0f);  // behind the first piece
  char name[8], lines[2 * 72];
  int nnam = 0, nlin = 0;
  const int one[1] = {1};
  GTXT73("TEXT", one, 1, CharRef(name, 8), nnam, 2, lines, 72, nlin, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(nlin, 2);
  EXPECT_EQ(std::string(lines + 72, 72), padded("        FOR THE COPY TEST", 72));

  // Back to a formatted file: the source's bytes.
  const std::string back = dir_.file("back.qvx");
  connect(kQvx, back, "FORMATTED", "REPLACE");
  ASSERT_EQ(choose(3, "TEVLIN", kQvx, "FORMATTED"), 0);
  EXPECT_EQ(copy(0), 0);
  rio::close(kQvx);
  EXPECT_EQ(readFile(back), readFile(dataFile("model.qvx")));
}

TEST_F(Copy, SameFileIsRefused) {
  ASSERT_EQ(open(3, "ONE.QVD", "NEW"), "EMPTY");
  ASSERT_EQ(choose(3, "TEVLIN", 3, "TEVLIN"), 0);
  messages();
  EXPECT_EQ(copy(1), 7308);
  EXPECT_EQ(messages(), (std::vector<std::string>{" *** Impossible file type for operation.",
                                                  "     Input  file:TEVLIN      Unit   3",
                                                  "     Output file:TEVLIN      Unit   3",
                                                  " *** ERROR RETURN FROM MRES73, ERROR FLAG =  7308"}));
  // A direct-access file and a formatted unit of the same number are two files.
  connect(3, dir_.file("three.qvx"), "FORMATTED", "REPLACE");
  ASSERT_EQ(choose(3, "TEVLIN", 3, "FORMATTED"), 0);
  EXPECT_EQ(copy(1), 0);
  rio::close(3);
}

TEST_F(Copy, TemporaryTableOfTwoReferencesStopsTheCopy) {
  ASSERT_EQ(open(3, "TEMP.QVD", "NEW"), "EMPTY");
  ASSERT_EQ(ptab("PAIRS", {0, 0}, 2), 0);
  ASSERT_EQ(put("PAIRS", {4, 1, 2, 3}), 0);
  // The output is changed first: a file chosen for reading while it is the
  // output would have its temporary tables completed.
  connect(kQvx, dir_.file("out.qvx"), "FORMATTED", "REPLACE");
  ASSERT_EQ(choose(0, "DEFAULT", kQvx, "FORMATTED"), 0);
  ASSERT_EQ(choose(3, "TEVLIN", kQvx, "FORMATTED"), 0);
  EXPECT_EQ(copy(1), 7321);
  EXPECT_TRUE(contains(messages(), " *** ERROR RETURN FROM MRES73, ERROR FLAG =  7321"));
}

TEST_F(Copy, OptionsChooseTheGroups) {
  // A direct-access input with the hierarchy groups and one other.
  auto input = [&]() {
    ASSERT_EQ(open(3, "IN.QVD", "NEW"), "EMPTY");
    for (const char* name : {"HIERARCH", "HSUPTRAN", "GCOORD"}) ASSERT_EQ(ptab(name, {2}, name[0] == 'G' ? 21 : 1), 0);
    ASSERT_EQ(put("HIERARCH", {3, 1, 5}), 0);
    ASSERT_EQ(put("HSUPTRAN", {3, 1, 6}), 0);
    ASSERT_EQ(put("GCOORD", {5, 1, 7, 8, 9}), 0);
  };
  input();
  // On a formatted output the units digit of the option filters the groups.
  struct Case {
    int iopt;
    std::string text;
  } const cases[] = {
      {1, "GCOORD    1.00000000E+00  7.00000000E+00  8.00000000E+00  9.00000000E+00\n"},
      {12, "HIERARCH  3.00000000E+00  1.00000000E+00  5.00000000E+00\n"
           "HSUPTRAN  3.00000000E+00  1.00000000E+00  6.00000000E+00\n"},
      {-3, "HIERARCH  3.00000000E+00  1.00000000E+00  5.00000000E+00\n"
           "HSUPTRAN  3.00000000E+00  1.00000000E+00  6.00000000E+00\n"
           "GCOORD    1.00000000E+00  7.00000000E+00  8.00000000E+00  9.00000000E+00\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iopt);
    const std::string path = dir_.file("opt.qvx");
    connect(kQvx, path, "FORMATTED", "REPLACE");
    ASSERT_EQ(choose(0, "DEFAULT", kQvx, "FORMATTED"), 0);
    ASSERT_EQ(choose(3, "TEVLIN", kQvx, "FORMATTED"), 0);
    EXPECT_EQ(copy(c.iopt), 0);
    int out = -kQvx, none = 0, ierr = 0;
    SRES73(none, "DEFAULT", out, "FORMATTED", 0, ierr);
    rio::close(kQvx);
    EXPECT_EQ(readFile(path), c.text + "IEND                1.00            0.00            0.00            0.00\n");
  }
  // On a direct-access output an option below 10 first releases the groups
  // of both files, the input's "GCOORD" among them; 11 leaves them.
  auto outputGroups = [&](int file) {
    std::vector<std::string> on;
    for (int g = 1; g <= results::st().groupCount; ++g)
      if (results::dw(results::indOf(g), results::IFTAB) == file && !is_blank(results::st().groupNames[g - 1].view()))
        on.emplace_back(rtrim(results::st().groupNames[g - 1].view()));
    return on;
  };
  ASSERT_EQ(open(4, "OUT4.QVD", "NEW"), "EMPTY");
  ASSERT_EQ(choose(3, "TEVLIN", 4, "TEVLIN"), 0);
  EXPECT_EQ(copy(11), 0);
  EXPECT_EQ(outputGroups(4), (std::vector<std::string>{"GCOORD"}));
  ASSERT_EQ(open(5, "OUT5.QVD", "NEW"), "EMPTY");
  ASSERT_EQ(choose(3, "TEVLIN", 5, "TEVLIN"), 0);
  EXPECT_EQ(copy(1), 0);
  EXPECT_EQ(outputGroups(5), std::vector<std::string>{});
  EXPECT_EQ(outputGroups(3), (std::vector<std::string>{"HIERARCH", "HSUPTRAN"}));
}

TEST_F(Copy, DoubleGroupsOnAFormattedOutput) {
  // Records of precision 2 go in 24-character fields between "FORMAT24" and
  // "FORMAT16"; "RVNODDIS" restored with a code below 100 gets its table
  // with the code raised by 100 and no "FORMAT16" before it.
  ASSERT_EQ(open(3, "DOUBLE.QVD", "NEW"), "EMPTY");
  ASSERT_EQ(ptab("RVNODDIS", {1}, 1), 0);
  ASSERT_EQ(put("RVNODDIS", {3, 1, 0.5f}), 0);
  int ierr = 0;
  PSEL73(1, ierr);
  CLOS73(0, ierr);
  ASSERT_EQ(open(3, "DOUBLE.QVD", "READ"), "RESULTS");
  int ref = 1;
  CSEL73(ref, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(descriptor("RVNODDIS", results::NRTAB), 1);  // the header keeps single-precision codes less 100
  const std::string path = dir_.file("double.qvx");
  connect(kQvx, path, "FORMATTED", "REPLACE");
  ASSERT_EQ(choose(3, "TEVLIN", kQvx, "FORMATTED"), 0);
  results::st().fieldWidth[results::st().outputSlot - 1] = 24;
  EXPECT_EQ(copy(0), 0);
  rio::close(kQvx);
  EXPECT_EQ(readFile(path),
            "RVNODDIS  3.0000000000000000E+00  1.0000000000000000E+00  5.0000000000000000E-01\n"
            "FORMAT16            2.00           16.80\n"
            "IEND                1.00            0.00            0.00            0.00\n");
}

// Every record of every group of the input file, walked in order.
std::vector<std::vector<float>> walkAll() {
  std::vector<std::vector<float>> all;
  std::vector<Text<8>> names;
  for (int g = 1; g <= results::st().groupCount; ++g)
    if (!is_blank(results::st().groupNames[g - 1].view())) names.push_back(results::st().groupNames[g - 1]);
  for (const Text<8>& n : names) {
    int ierr = 0;
    RWND73(n.view(), 1, ierr);
    for (int k = 0; k < 10000; ++k) {
      Text<8> name = n;
      std::vector<float> r(2100);
      int nw = 0, lenrec = 2100;
      GREC73(name, nw, r.data(), lenrec, ierr);
      if (ierr == 7303 || ierr < 0) break;
      r.resize(static_cast<size_t>(nw));
      all.push_back(r);
    }
  }
  return all;
}

TEST_F(Copy, OutputOfTheStoreRereadsAfterTheEndOfTheRun) {
  // The model in the store (MD-file 1), copied to a results file of its own
  // and saved as set 1; the end of the run closes every MD-file.
  ASSERT_EQ(haldutest::loadModelStore(std::string(HALDU_TEST_DATA) + "/interface/model_sets.fem", kQvx), 7301);
  const std::vector<std::vector<float>> store = walkAll();
  ASSERT_GE(store.size(), 15u);
  ASSERT_EQ(open(2, "MODEL.QVD", "NEW"), "EMPTY");
  ASSERT_EQ(choose(1, "TEVLIN", 2, "TEVLIN"), 0);
  EXPECT_EQ(copy(10), 0);
  int ierr = 0;
  PSEL73(1, ierr);
  EXPECT_EQ(ierr, 0);
  MACL02(0);
  EXPECT_EQ(gSAFE.IERR, 0);
  // No scratch file of the run is left behind.
  Text<80> prefix;
  SCRNAM(prefix);
  const std::filesystem::path scratch(std::string(rtrim(prefix.view())));
  const std::filesystem::path folder = scratch.has_parent_path() ? scratch.parent_path() : std::filesystem::path(".");
  for (const auto& e : std::filesystem::directory_iterator(folder))
    EXPECT_NE(e.path().filename().string().rfind(scratch.filename().string(), 0), 0u) << e.path();

  openLibrary();
  ASSERT_EQ(open(2, "MODEL.QVD", "READ"), "RESULTS");
  int ref = 1;
  CSEL73(ref, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(walkAll(), store);
}

}  // namespace
