// The model store built from model files on disk and the model access over
// it: a one-level jacket (formatted and unformatted) and a two-level model
// written by the test, occurrence keys, transformations, nodes, elements,
// sections, DATE records and the failures of the transfer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "model/geo_access.h"
#include "model/model_services.h"
#include "model/model_store.h"
#include "model/structure_setup.h"
#include "input/run_blocks.h"
#include "input/hydro_tables.h"
#include "input/control_tables.h"
#include "platform/block.h"
#include "model_fixture.h"
#include "platform/record_io.h"
#include "results/results_files.h"
#include "support/model_store.h"

namespace {

namespace fs = std::filesystem;

// A formatted model file of (A8,1P,4E16.8) lines.
class FemWriter {
 public:
  void record(const std::string& name, const std::vector<double>& values) {
    for (size_t g = 0; g < values.size() || g == 0; g += 4) {
      char line[100];
      std::string out = (g == 0 ? name : std::string()) + std::string(8 - (g == 0 ? name.size() : 0), ' ');
      for (size_t k = g; k < g + 4 && k < values.size(); ++k) {
        std::snprintf(line, sizeof line, "%16.8E", values[k]);
        out += line;
      }
      text_ += out + "\n";
      if (values.empty()) break;
    }
  }
  // A DATE record of four text lines.
  void date(const std::string& who) {
    record("DATE", {1, 0, 4, 72});
    for (const std::string& l :
         std::vector<std::string>{"DATE:     15-MAR-2024", "PROGRAM:  " + who, "COMPUTER: NONE", "USER:     TESTS"})
      text_ += "        " + l + std::string(64 - l.size(), ' ') + "\n";
  }
  void save(const std::string& path) {
    std::ofstream(path) << text_ << "IEND                0.00            0.00            0.00            0.00\n";
  }

 private:
  std::string text_;
};

// A first-level superelement of two nodes and one beam, local coordinates.
void writeLeaf(const std::string& path, int type, double z) {
  FemWriter w;
  w.record("IDENT", {1, static_cast<double>(type), 3});
  w.date("LEAF " + std::to_string(type));
  w.record("GNODE", {1, 1, 6, 123456});
  w.record("GNODE", {2, 2, 6, 123456});
  w.record("GCOORD", {1, 0, 0, 0});
  w.record("GCOORD", {2, 1, 2, z});
  w.record("GELMNT1", {1, 1, 15, 0, 1, 2});
  w.save(path);
}

// GELMNT2 of child `seq` of type `type`: the transformation from the
// parent's axes to the child's, local = R g + t, with R the rotation about z
// by 90 degrees (columns (0,1,0), (-1,0,0), (0,0,1)) and translation t.
std::vector<double> child(int seq, int type, double tx, double ty, double tz) {
  return {static_cast<double>(seq), 1, static_cast<double>(type), 0, 0, 1, 0, -1, 0, 0, 0, 0, 1, tx, ty, tz};
}

class ModelStore : public modeltest::MessageFixture {
 protected:
  static constexpr int kModelUnit = 47;
  void SetUp() override {
    MessageFixture::SetUp();
    reset_model_store_state();
    ASSERT_EQ(haldutest::openModelStorage(kUnit), 0);
  }
  void TearDown() override {
    haldutest::closeModelStorage();
    reset_model_store_state();
    MessageFixture::TearDown();
  }
  // GEOQVD and GEOSET of the model at prefix; the status of the first that fails.
  int open(const std::string& prefix, int isetop = 0) {
    int status = 0;
    GEOQVD(prefix, isetop, 1, kModelUnit, status);
    if (status == 0) GEOSET(prefix, 1, 1, status);
    return status;
  }
  std::string data(const std::string& name) { return std::string(HALDU_TEST_DATA) + "/model/" + name; }
  // What the print unit holds so far (the unit stays open).
  std::string printedSoFar() {
    rio::flush(kUnit);
    return haldutest::readFile(path_);
  }
  std::string text() {
    std::string all;
    for (const std::string& l : printed()) all += l + "\n";
    return all;
  }
  haldutest::TempDir files_;
  // Names relative to the files' folder keep each report on one line.
  haldutest::ScopedWorkingDir cwd_{files_.path()};
};

TEST_F(ModelStore, JacketGivesOneOccurrenceAndItsNodesElementsAndSections) {
  for (const char* form : {"", "unformatted/"}) {
    SCOPED_TRACE(form);
    fs::copy_file(data(std::string(form) + "JACKET.FEM"), files_.file("JACKET.FEM"),
                  fs::copy_options::overwrite_existing);
    ASSERT_EQ(open(files_.file("JACKET")), 0);
    const GeoModelCommon& c = gGeoModelCommon;
    EXPECT_EQ(c.NOCC, 1);
    EXPECT_EQ(c.INDOCC[0], 1001);
    int n = 0;
    GEONSE(n);
    EXPECT_EQ(n, 1);
    int type = 0, occ = 0, elements = 0, nodes = 0, hlc = -1;
    GEOSEL(1, type, occ, elements, nodes, hlc);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(occ, 1);
    EXPECT_EQ(elements, 12);
    EXPECT_EQ(nodes, 12);
    GEOSEL(2, type, occ, elements, nodes, hlc);
    EXPECT_EQ(occ, 0);
    GEOCUR(1, 1);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(c.transformation[k], k % 5 == 0 ? 1.0f : 0.0f);
    int ext = 0;
    float xyz[3] = {};
    GEONOD(9, ext, xyz);
    EXPECT_EQ(ext, 31);
    EXPECT_FLOAT_EQ(xyz[0], -6.0f);
    EXPECT_FLOAT_EQ(xyz[2], 40.0f);
    int etype = 0, count = 0, list[27] = {};
    GEOELE(12, ext, etype, count, list, 27);
    EXPECT_EQ(ext, 112);
    EXPECT_EQ(etype, 15);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(list[0], 8);
    EXPECT_EQ(list[1], 5);
    // GPIPE 1: inner 1.9, outer 2.0, wall 0.05: area pi (D^2 - Di^2) / 4.
    float outer = 0, area = 0;
    Text<8> name;
    GEOSEC(1, outer, area, name);
    EXPECT_EQ(rtrim(name.view()), "GPIPE");
    EXPECT_FLOAT_EQ(outer, 2.0f);
    EXPECT_NEAR(area, M_PI * (4.0 - 3.61) / 4.0, 1e-5);
    GEOSEC(77, outer, area, name);
    EXPECT_EQ(outer, -999999.0f);
    EXPECT_EQ(area, 0.0f);
    EXPECT_TRUE(rtrim(name.view()).empty());
    haldutest::closeModelStorage();
    reset_model_store_state();
    ASSERT_EQ(haldutest::openModelStorage(kUnit), 0);
  }
  // The DATE block once per opening, titled prefix + "T1.FEM".
  const std::string all = text();
  const std::string title = " " + files_.file("JACKET") + "T1.FEM";
  size_t at = all.find(title), seen = 0;
  while (at != std::string::npos) {
    ++seen;
    at = all.find(title, at + 1);
  }
  EXPECT_EQ(seen, 2u);
  EXPECT_NE(all.find(" DATE:     15-MAR-2024"), std::string::npos);
}

TEST_F(ModelStore, TwoLevelModelGivesKeysPerTypeAndGlobalNodes) {
  const std::string prefix = files_.file("TWO");
  FemWriter top;
  top.record("IDENT", {2, 9, 3});
  top.record("DATE", {});
  top.record("GELMNT2", child(1, 1, 10, 0, 0));
  top.record("GELMNT2", child(2, 1, 0, 20, 0));
  top.record("GELMNT2", child(3, 2, 0, 0, -5));
  top.save(prefix + ".FEM");
  writeLeaf(prefix + "T1.FEM", 1, 3.0);
  writeLeaf(prefix + "T2.FEM", 2, 4.0);
  ASSERT_EQ(open(prefix), 0) << text();
  const GeoModelCommon& c = gGeoModelCommon;
  ASSERT_EQ(c.NOCC, 3);
  EXPECT_EQ(std::vector<int>(c.INDOCC, c.INDOCC + 3), (std::vector<int>{1001, 1002, 2001}));
  int n = 0;
  GEONSE(n);
  EXPECT_EQ(n, 2);
  int type = 0, occ = 0, elements = 0, nodes = 0, hlc = 0;
  GEOSEL(1, type, occ, elements, nodes, hlc);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(occ, 2);
  EXPECT_EQ(nodes, 2);
  // Node 2 at local (1, 2, z) lies at g = R^T (local - t) in global axes:
  // (2, 9, 3), (-18, -1, 3) and (2, -1, 9) for the three children.
  struct Case {
    int index, occurrence;
    float x, y, z;
  };
  for (const Case& k : {Case{1, 1, 2, 9, 3}, Case{1, 2, -18, -1, 3}, Case{2, 1, 2, -1, 9}}) {
    GEOCUR(k.index, k.occurrence);
    int ext = 0;
    float xyz[3] = {};
    GEONOD(2, ext, xyz);
    EXPECT_EQ(ext, 2);
    EXPECT_NEAR(xyz[0], k.x, 1e-5) << k.index << k.occurrence;
    EXPECT_NEAR(xyz[1], k.y, 1e-5);
    EXPECT_NEAR(xyz[2], k.z, 1e-5);
    GEONDL(2, ext, xyz);
    EXPECT_NEAR(xyz[0], 1.0f, 1e-6);
    float R[9];
    GEOTRA(R);
    EXPECT_NEAR(R[1], 1.0f, 1e-6);  // GEOTRA gives R back: R(2,1) = 1
    EXPECT_NEAR(R[3], -1.0f, 1e-6);
  }
  // Each child was read under its own reference; the DATE records are
  // listed once per type.
  EXPECT_EQ(std::vector<int>(c.IDATA1, c.IDATA1 + 3), (std::vector<int>{2, 3, 4}));
  const std::string all = text();
  for (const char* title : {"TWOT1.FEM", "TWOT2.FEM", "PROGRAM:  LEAF 1", "PROGRAM:  LEAF 2"}) {
    size_t seen = 0;
    for (size_t at = all.find(title); at != std::string::npos; at = all.find(title, at + 1)) ++seen;
    EXPECT_EQ(seen, 1u) << title << "\n" << all;
  }
}

// A top file that carries its own hierarchy (children 2 and 3 of type 1, 4
// of type 2, translated by 10 x reference along x): the transfer stops with
// 1 and the list is read with "ONE", each type once; the second occurrence
// of type 1 gets its own IDENT and transformation and reads the nodes of
// the first. Read in the order 3, 2, 4, the data of type 1 lie under
// reference 3, after occurrence 2, which the occurrence table resolves in
// its second pass.
TEST_F(ModelStore, OwnHierarchyReadsEachTypeOnceAndResolvesLaterData) {
  const std::string prefix = "OWN";
  FemWriter top;
  top.record("IDENT", {2, 9, 3});
  top.record("HIERARCH", {11, 1, 9, 0, 2, 1, 0, 3, 2, 3, 4});
  top.record("HIERARCH", {8, 2, 1, 0, 1, 2, 1, 0});
  top.record("HIERARCH", {8, 3, 1, 0, 1, 3, 1, 0});
  top.record("HIERARCH", {8, 4, 2, 0, 1, 4, 1, 0});
  for (int t = 2; t <= 4; ++t) {
    top.record("HSUPTRAN", {18, double(t), 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10.0 * t, 0, 0, 1});
  }
  top.save(prefix + ".FEM");
  writeLeaf(prefix + "T1.FEM", 1, 3.0);
  writeLeaf(prefix + "T2.FEM", 2, 4.0);
  const GeoModelCommon& c = gGeoModelCommon;
  // Node 2 of a leaf at local (1, 2, z) of occurrence (index, occurrence).
  auto node2 = [](int index, int occurrence) {
    GEOCUR(index, occurrence);
    int ext = 0;
    std::vector<float> xyz(3);
    GEONOD(2, ext, xyz.data());
    return xyz;
  };
  ASSERT_EQ(open(prefix), 0) << text();
  ASSERT_EQ(c.NOCC, 3);
  EXPECT_EQ(std::vector<int>(c.IDATA1, c.IDATA1 + 3), (std::vector<int>{2, 2, 4}));
  EXPECT_EQ(node2(1, 1), (std::vector<float>{-19, 2, 3}));
  EXPECT_EQ(node2(1, 2), (std::vector<float>{-29, 2, 3}));
  EXPECT_EQ(node2(2, 1), (std::vector<float>{-39, 2, 4}));

  haldutest::closeModelStorage();
  reset_model_store_state();
  ASSERT_EQ(haldutest::openModelStorage(kUnit), 0);
  int status = 9;
  GEOQVD(prefix, -1, 1, kModelUnit, status);  // the empty store
  ASSERT_EQ(status, 0);
  QVXHIR(" ", " ", "UPDATE", prefix, " ", 0, "NONE", 1, kModelUnit, 0, status);
  ASSERT_EQ(status, 1);
  const int list[3] = {3, 2, 4};
  QVXQVD(list, 3, "ONE", "ALL", "KEEP", prefix, "FEM", "NONE", 1, kModelUnit, 1, status);
  ASSERT_EQ(status, 0);
  GEOSET(prefix, 1, 1, status);
  ASSERT_EQ(status, 0) << text();
  ASSERT_EQ(c.NOCC, 3);
  EXPECT_EQ(std::vector<int>(c.IHIERA, c.IHIERA + 3), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(std::vector<int>(c.IDATA1, c.IDATA1 + 3), (std::vector<int>{3, 3, 4}));
  EXPECT_EQ(node2(1, 1), (std::vector<float>{-19, 2, 3}));
  const std::string all = text();
  size_t reads = 0;
  for (size_t at = all.find("Reading " + prefix + "T1.FEM"); at != std::string::npos;
       at = all.find("Reading " + prefix + "T1.FEM", at + 1))
    ++reads;
  EXPECT_EQ(reads, 1u) << all;
  EXPECT_NE(all.find("Reading " + prefix + "T2.FEM"), std::string::npos);
}

// A negative top number reads nothing, though the files of the prefix are
// there: no set of the store gives a node record (the store refuses the
// question) and no file is read. The same files with top number 0 fill
// set 1 (the check of the check).
TEST_F(ModelStore, NegativeTopNumberLeavesTheStoreEmpty) {
  const std::string prefix = files_.file("NONE");
  fs::copy_file(data("JACKET.FEM"), prefix + ".FEM");
  fs::copy_file(data("JACKET.FEM"), prefix + "T1.FEM");
  auto gnodeRecords = [](int set) {
    int sel = set, ierr = 0, nrec = 0, refs[3] = {}, nref = 0;
    CSEL73(sel, ierr);
    if (ierr != 0) return -1;
    GNRC73("GNODE", nrec, refs, nref, ierr);
    return ierr == 0 ? nrec : -1;
  };
  int status = 9;
  GEOQVD(prefix, -1, 1, kModelUnit, status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(rio::is_open(kModelUnit));
  for (int set = 1; set <= 3; ++set) EXPECT_EQ(gnodeRecords(set), -1) << set;
  EXPECT_EQ(printedSoFar().find("Reading "), std::string::npos);

  status = 9;
  GEOQVD(prefix, 0, 1, kModelUnit, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gnodeRecords(1), 12);
}

TEST_F(ModelStore, TransferFailuresReturnMinusOneWithTheirLines) {
  const std::string prefix = files_.file("GAP");
  FemWriter top;
  top.record("IDENT", {2, 9, 3});
  top.record("GELMNT2", child(1, 1, 0, 0, 0));
  top.record("GELMNT2", child(3, 1, 0, 0, 0));
  top.save(prefix + ".FEM");
  writeLeaf(prefix + "T1.FEM", 1, 3.0);
  EXPECT_EQ(open(prefix), -1);
  // A lower-level file that does not exist.
  const std::string lost = files_.file("LOST");
  FemWriter lone;
  lone.record("IDENT", {2, 9, 3});
  lone.record("GELMNT2", child(1, 5, 0, 0, 0));
  lone.save(lost + ".FEM");
  EXPECT_EQ(open(lost), -1);
  // A GELMNT2 sequence number of 2e9 would fill a pointer table of that
  // many entries: the copy stops at the bound with the writing error.
  const std::string huge = files_.file("HUGE");
  FemWriter big;
  big.record("IDENT", {2, 9, 3});
  big.record("GELMNT2", child(2000000000, 1, 0, 0, 0));
  big.save(huge + ".FEM");
  EXPECT_EQ(open(huge), -1);
  // No top file at all.
  EXPECT_EQ(open("MISSING"), -1);
  const std::string all = text();
  EXPECT_NE(all.find("ERROR FROM GREM73, IERR ="), std::string::npos) << all;
  EXPECT_NE(all.find("ERROR FROM READING SUPERELEMENT"), std::string::npos);
  EXPECT_NE(all.find("Cannot read MISSING.FEM"), std::string::npos);
  EXPECT_NE(all.find("GEOQVD: Error from QVXHIR, IERR ="), std::string::npos);
  EXPECT_NE(all.find("     Reference too large for the pointer table. IDGR:GELMNT2  1********"), std::string::npos) << all;
}

TEST_F(ModelStore, ReadersRefuseAnIllegalKindAndRetryTheOtherForm) {
  int status = 0;
  QVXREH(files_.file("X"), " ", 0, "ABC", "NONE", 1, kModelUnit, 0, status);
  EXPECT_EQ(status, -1);
  EXPECT_NE(text().find("QVXREH called with illegal FILTYP: ABC . It must be FEM, QVX or QVB."),
            std::string::npos);

  // The unformatted jacket asked for formatted opens unformatted; an empty
  // file is accepted in the form asked for.
  fs::copy_file(data("unformatted/JACKET.FEM"), files_.file("U.FEM"));
  std::ofstream(files_.file("E.FEM")).close();
  struct Case {
    const char* stem;
    const char* asked;
    const char* got;
  };
  for (const Case& k : {Case{"U", "FORMATTED", "UNFORMATTED"}, Case{"E", "UNFORMATTED", "UNFORMATTED"},
                        Case{"E", "FORMATTED", "FORMATTED"}}) {
    Text<11> form = k.asked;
    Text<512> full;
    int ios = 9;
    QVXOPN(files_.file(""), k.stem, 0, form, kModelUnit, 0, full, ios);
    EXPECT_EQ(ios, 0) << k.stem << k.asked;
    EXPECT_EQ(rtrim(form.view()), k.got);
    EXPECT_EQ(rtrim(full.view()), files_.file(std::string(k.stem) + ".FEM"));
    rio::close(kModelUnit);
  }
}

// The results-file kinds: QVX (formatted) and QVB (unformatted) named from
// the superelement number ("R1") or, below the top, from the reference and
// type ("R3H2"), copied into the store under their reference. A QVX file
// with exactly one HIERARCH record is copied a second time with its
// hierarchy. A QVB asked of a formatted file fails after the open and
// closes the unit; QVXRET refuses an unknown kind before any open.
TEST_F(ModelStore, ResultsFileKindsAreCopiedUnderTheirReference) {
  const std::string prefix = "Q";
  fs::copy_file(data("JACKET.FEM"), prefix + "R1.QVX");
  fs::copy_file(data("unformatted/JACKET.FEM"), prefix + "R1.QVB");
  fs::copy_file(data("unformatted/JACKET.FEM"), prefix + "R3H2.QVB");
  fs::copy_file(data("JACKET.FEM"), prefix + "R4.QVX");
  fs::copy_file(data("JACKET.FEM"), prefix + "R5.QVB");
  // Store set `reference`: the number of GNODE records (-1: no such set).
  auto nodesUnder = [](int reference) {
    int sel = reference, ierr = 0, nrec = 0, refs[3] = {}, nref = 0;
    CSEL73(sel, ierr);
    if (ierr != 0) return -1;
    GNRC73("GNODE", nrec, refs, nref, ierr);
    return ierr == 0 ? nrec : -1;
  };
  for (const char* kind : {"QVX", "QVB"}) {
    SCOPED_TRACE(kind);
    int status = 9;
    QVXREH(prefix, " ", 1, kind, "NONE", 1, kModelUnit, 1, status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(rio::is_open(kModelUnit));
    EXPECT_EQ(nodesUnder(1), 12);
  }
  struct Case {
    int reference, type;
    const char* kind;
    int status;
  };
  for (const Case& k : {Case{2, 3, "QVB", 0}, Case{1, 4, "QVX", 0}, Case{1, 5, "QVB", -1}, Case{1, 6, "QVX", -1}}) {
    SCOPED_TRACE(std::to_string(k.reference) + " " + std::to_string(k.type));
    int status = 9;
    QVXRET(prefix, k.reference, k.type, k.kind, 1, kModelUnit, 1, status);
    EXPECT_EQ(status, k.status);
    EXPECT_FALSE(rio::is_open(kModelUnit));
    if (k.status == 0) { EXPECT_EQ(nodesUnder(k.reference), 12); }
  }
  int status = 0;
  QVXRET(prefix, 1, 4, "ABC", 1, kModelUnit, 1, status);
  EXPECT_EQ(status, -1);

  // One HIERARCH record: the top file is copied again with its hierarchy.
  FemWriter top;
  top.record("IDENT", {1, 1, 3});
  top.record("HIERARCH", {8, 1, 1, 0, 1, 1, 4, 0});
  top.record("GNODE", {1, 1, 6, 123456});
  top.record("GCOORD", {1, 0, 0, 0});
  top.save(files_.file("HR7.QVX"));
  status = 9;
  QVXREH(files_.file("H"), " ", 7, "QVX", "NONE", 1, kModelUnit, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(rio::is_open(kModelUnit));
  int sel = 1, ierr = 0, nrec = 0, refs[3] = {}, nref = 0;
  CSEL73(sel, ierr);
  GNRC73("HIERARCH", nrec, refs, nref, ierr);
  EXPECT_EQ(nrec, 1);
  EXPECT_EQ(nodesUnder(1), 1);

  const std::string all = text();
  EXPECT_NE(all.find("Reading " + prefix + "R1.QVX"), std::string::npos) << all;
  EXPECT_NE(all.find("Reading " + prefix + "R3H2.QVB"), std::string::npos);
  EXPECT_NE(all.find("Cannot read " + prefix + "R6.QVX"), std::string::npos);
  EXPECT_NE(all.find("QVXRET called with illegal FILTYP: ABC . It must be FEM, QVX or QVB."), std::string::npos);
}

// A load-file option other than NONE reads the top superelement's load
// file (prefix + "L" + its type) into the store beside the model, under
// the same set. A load file that is not there is no failure of the top
// file; asked for alone it gives 1, with the report only at a print level
// that is not negative.
TEST_F(ModelStore, LoadFileJoinsTheModelInTheStore) {
  const std::string prefix = "LOADED";
  fs::copy_file(data("JACKET.FEM"), prefix + ".FEM");
  FemWriter loads;
  loads.record("BNLOAD", {1, 0, 0, 0, 1, 6, 100, 0, -50, 0, 0, 0});
  loads.record("BNLOAD", {1, 0, 0, 0, 2, 6, 0, 200, 0, 0, 0, 0});
  loads.save(prefix + "L1.FEM");
  auto records = [](const char* name) {
    int sel = 1, ierr = 0, nrec = 0, refs[3] = {}, nref = 0;
    CSEL73(sel, ierr);
    if (ierr != 0) return -1;
    GNRC73(name, nrec, refs, nref, ierr);
    return ierr == 0 ? nrec : -1;
  };
  int status = 9;
  QVXREH(prefix, " ", 0, "FEM", "FORMATTED", 1, kModelUnit, 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(rio::is_open(kModelUnit));
  EXPECT_EQ(records("BNLOAD"), 2);
  EXPECT_EQ(records("GNODE"), 12);

  const std::string bare = "BARE";
  fs::copy_file(data("JACKET.FEM"), bare + ".FEM");
  status = 9;
  QVXREH(bare, " ", 0, "FEM", "FORMATTED", 1, kModelUnit, 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(records("GNODE"), 12);
  status = 9;
  QVXLOD(bare, 1, "FORMATTED", 1, kModelUnit, -1, status);
  EXPECT_EQ(status, 1);
  const std::string quiet = printedSoFar();
  EXPECT_EQ(quiet.find("Cannot read " + bare + "L1.FEM"), std::string::npos) << quiet;
  status = 9;
  QVXLOD(bare, 1, "FORMATTED", 1, kModelUnit, 1, status);
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(rio::is_open(kModelUnit));
  const std::string all = text();
  EXPECT_NE(all.find("Reading " + prefix + "L1.FEM"), std::string::npos) << all;
  EXPECT_NE(all.find("Cannot read " + bare + "L1.FEM"), std::string::npos) << all;
}

// Every read failure of the model access is a system error: the frame
// naming the routine, the toolkit's wind-up and exit code 1.
TEST_F(ModelStore, ReadFailuresEndTheRunThroughTheSystemError) {
  fs::copy_file(data("JACKET.FEM"), files_.file("JACKET.FEM"));
  FemWriter bad;
  bad.record("IDENT", {1, 1, 3});
  bad.record("GNODE", {1, 1, 6, 123456});
  bad.record("GCOORD", {1, 0, 0, 0});
  bad.record("GELMNT1", {1, 1, 53, 0, 1});  // type 53 is not an element type
  bad.save(files_.file("BAD.FEM"));
  struct Case {
    const char* what;
    std::function<void()> call;
    std::vector<std::string> lines;
  };
  int ext = 0, type = 0, count = 0, nodes[27] = {};
  float xyz[3] = {};
  const std::vector<Case> cases = {
      {"unknown occurrence", [] { GEOCUR(3, 1); },
       {"SYSTEM ERROR IN ROUTINE: GEOCUR", "Dump of IHIERA, IDATA1 and INDOCC from GEOMOD.INC",
        "Cannot find reference to superelement in INDOCC"}},
      {"element beyond the model", [&] { GEOCUR(1, 1), GEOELE(99, ext, type, count, nodes, 27); },
       {"SYSTEM ERROR IN ROUTINE: GEOELE", "element with internal number"}},
      {"node beyond the model", [&] { GEOCUR(1, 1), GEONOD(99, ext, xyz); },
       {"SYSTEM ERROR IN ROUTINE: GEONOD", "Cannot access information for node with internal"}},
      {"local node beyond the model", [&] { GEOCUR(1, 1), GEONDL(99, ext, xyz); },
       {"SYSTEM ERROR IN ROUTINE: GEONOD"}},
      {"element node list without room", [&] { GEOCUR(1, 1), GEOELE(1, ext, type, count, nodes, 1); },
       {"SYSTEM ERROR IN ROUTINE: GEOELE"}},
      {"element of an unknown type",
       [&] {
         haldutest::closeModelStorage();
         reset_model_store_state();
         if (haldutest::openModelStorage(kUnit) != 0 || open(files_.file("BAD")) != 0) rio::exit_program(3);
         GEOCUR(1, 1);
         GEOELE(1, ext, type, count, nodes, 27);
       },
       {"SYSTEM ERROR IN ROUTINE: GEOELE", "Illegal element type:"}},
  };
  ASSERT_EQ(open(files_.file("JACKET")), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(rio::open(kUnit, {.file = path_, .status = "REPLACE"}), 0);
    EXPECT_EXIT(c.call(), testing::ExitedWithCode(1), "");
    const std::string all = text();
    for (const std::string& l : c.lines) EXPECT_NE(all.find(l), std::string::npos) << l << "\n" << all;
    EXPECT_NE(all.find(" ***** WINDUP ROUTINE FOR QVXTOOL CALLED"), std::string::npos) << all;
  }
  ASSERT_EQ(rio::open(kUnit, {.file = path_, .status = "REPLACE"}), 0);
}

TEST_F(ModelStore, StructureSetUpCountsEveryOccurrence) {
  gRunControlBlock.IMODE = 1;
  fs::copy_file(data("JACKET.FEM"), files_.file("JACKET.FEM"));
  ASSERT_EQ(open(files_.file("JACKET")), 0);
  int status = 0;
  getStructData(status);
  EXPECT_EQ(status, 0);
  const StructureSetupTable& t = gStructureSetupTable;
  EXPECT_EQ(t.NBELM(1), 12);
  EXPECT_EQ(t.NNODE(1), 12);
  EXPECT_EQ(t.NMEMB(1), 12);
  EXPECT_EQ(t.MNUMMAX(1), 112);
  EXPECT_EQ(gStructureTotals.NUM_MEMBERS_TOTAL, 12);
  const float box[6] = {-10, -10, 0, 10, 10, 40};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(t.box[k], box[k]) << k;
  EXPECT_EQ(ElementMemberFlags.size(), 12u);

  // Two levels: type 1 twice, type 2 once, a shell element in type 2.
  haldutest::closeModelStorage();
  reset_model_store_state();
  ASSERT_EQ(haldutest::openModelStorage(kUnit), 0);
  const std::string prefix = files_.file("TWO");
  FemWriter top;
  top.record("IDENT", {2, 9, 3});
  top.record("GELMNT2", child(1, 1, 10, 0, 0));
  top.record("GELMNT2", child(2, 1, 0, 20, 0));
  top.record("GELMNT2", child(3, 2, 0, 0, -5));
  top.save(prefix + ".FEM");
  writeLeaf(prefix + "T1.FEM", 1, 3.0);
  FemWriter shells;
  shells.record("IDENT", {1, 2, 3});
  for (int n = 1; n <= 4; ++n) shells.record("GNODE", {double(n), double(n), 6, 123456});
  for (int n = 1; n <= 4; ++n) shells.record("GCOORD", {double(n), double(n), 0, 0});
  shells.record("GELMNT1", {7, 1, 24, 0, 1, 2, 3, 4});
  shells.save(prefix + "T2.FEM");
  ASSERT_EQ(open(prefix), 0) << text();
  status = 0;
  getStructData(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gStructureTotals.NODES_TOTAL, 2 * 2 + 4);
  EXPECT_EQ(gStructureTotals.BASIC_ELEMENTS_TOTAL, 3);
  EXPECT_EQ(gStructureTotals.NUM_MEMBERS_TOTAL, 2);
  EXPECT_EQ(ElementMemberFlags, (std::vector<unsigned char>{1, 1, 0}));
  int re = 0, rm = 0;
  getMemberIndex(1, 2, 1, re, rm);
  EXPECT_EQ(re, 2);
  EXPECT_EQ(rm, 2);

  // A model of shells only: the five error lines and -2.
  haldutest::closeModelStorage();
  reset_model_store_state();
  ASSERT_EQ(haldutest::openModelStorage(kUnit), 0);
  shells.save(files_.file("SHELL.FEM"));
  ASSERT_EQ(open(files_.file("SHELL")), 0);
  status = 0;
  getStructData(status);
  EXPECT_EQ(status, -2);
  const std::string all = text();
  const std::string rule = "     " + std::string(56, '=');
  EXPECT_NE(all.find(" *** ERROR RETURN FROM getStructData()\n" + rule +
                     "\n       No valid 1st order elements are present in  the model.\n"
                     "       Please check the input file.\n" + rule + "\n"),
            std::string::npos)
      << all;
  gRunControlBlock = RunControlBlock{};
}

TEST_F(ModelStore, MarineGrowthOfEveryMemberOfTheModel) {
  gRunControlBlock.IMODE = 1;
  fs::copy_file(data("JACKET.FEM"), files_.file("JACKET.FEM"));
  ASSERT_EQ(open(files_.file("JACKET")), 0);
  int status = 0;
  getStructData(status);
  ASSERT_EQ(status, 0);
  // Default growth 0.1 thick from 0 to 20; the debug table of member 101.
  reset_block(gMarineGrowthTable);
  gMarineGrowthTable.count = 1;
  const float row[7] = {0, 20, 0.1f, 0.02f, 1, 0, 1};
  for (int v = 1; v <= 7; ++v) gMarineGrowthTable.rows(1, v) = row[v - 1];
  reset_block(gMemberDebugTable);
  gMemberDebugTable.count = 1;
  const int debug[8] = {0, 0, 0, 0, 101, 101, -1, 333};
  std::copy(debug, debug + 8, gMemberDebugTable.rows[0]);
  getMarineGrowth(status);
  ASSERT_EQ(status, 0);
  MemberGrowthTables& g = gMemberGrowthTables;
  ASSERT_EQ(g.M, 12);
  // Legs 1-4 from z 0 to 20 are covered, legs 5-8 (20 to 40) lie above
  // the profile, the horizontal frame 9-12 at z 20 takes its top end.
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(g.MemberGrowthCounts[m - 1], m <= 4 || m >= 9 ? 2 : 0) << m;
  EXPECT_EQ(g.point(2, 1, 3), 20.0f);
  EXPECT_EQ(g.point(2, 1, 4), 1.0f);
  EXPECT_FLOAT_EQ(g.point(2, 1, 5), 0.1f);
  EXPECT_EQ(g.MemberGrowthFlags[0], 1);
  EXPECT_EQ(g.MemberGrowthFlags[4], 0);
  const std::string all = text();
  for (const char* line : {"MARINE GROWTH DEFINITION", "    STRUCTURE DATA", "MGRW INFORMATION FOR MEMBER :101",
                           "    NUM_MEMBERS_TOTAL    =          12"})
    EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;
  EXPECT_EQ(all.find("MGRW INFORMATION FOR MEMBER :102"), std::string::npos);
  freeStructData();
  reset_block(gMarineGrowthTable);
  reset_block(gMemberDebugTable);
  gRunControlBlock = RunControlBlock{};
}

}  // namespace
