// Walks of the superelement hierarchy, the structure-concept look-up, the
// element references and the beam length on small model files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/model_services.h"
#include "model/toolkit.h"
#include "model_fixture.h"
#include "results/results_files.h"
#include "support/model_store.h"

namespace {

class ModelFile : public modeltest::MessageFixture {
 protected:
  static constexpr int kModelUnit = 47;
  void SetUp() override {
    MessageFixture::SetUp();
    reset_results_state();
  }
  void TearDown() override {
    haldutest::closeModelStorage();
    MessageFixture::TearDown();
  }
  // Loads the model file into the model store, the layer's input file.
  void use(const std::string& name) {
    file_ = std::string(HALDU_TEST_DATA) + "/model/" + name;
    ASSERT_EQ(haldutest::openModelStorage(kUnit), 0);
    const int copied = haldutest::loadModelStore(file_, kModelUnit);
    ASSERT_TRUE(copied == 7301 || copied == 7302) << copied;
  }
  std::string file_;
};

TEST_F(ModelFile, SuperelementListsDepthFirst) {
  use("hierarchy.fem");
  struct Case {
    const char* option;
    int start;
    std::vector<int> list;
  };
  const Case cases[] = {{"ALL", 1, {1, 2, 3, 4, 5}},  {"FIRST-LEVEL", 1, {2, 3, 5}}, {"HIGHER-LEVEL", 1, {1, 4}},
                        {"ALL", 4, {4, 5}},           {"FIRST-LEVEL", 2, {2}},        {"HIGHER-LEVEL", 2, {}}};
  for (const Case& c : cases) {
    int list[10] = {}, count = -1, ierr = 9;
    QVXGLS(c.start, c.option, 10, list, count, ierr);
    EXPECT_EQ(ierr, 0) << c.option << c.start;
    EXPECT_EQ(std::vector<int>(list, list + std::max(count, 0)), c.list) << c.option << c.start;
  }
  // A full list stops with 1 and what it holds.
  int list[2] = {}, count = 0, ierr = 0;
  QVXGLS(1, "ALL", 2, list, count, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(std::vector<int>(list, list + count), (std::vector<int>{1, 2}));

  int first[10] = {};
  GESLST(1, first, 10, count, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(std::vector<int>(first, first + count), (std::vector<int>{2, 3, 5}));

  // A reference that has no HIERARCH record: the report and the status.
  QVXGLS(9, "ALL", 10, list, count, ierr);
  EXPECT_NE(ierr, 0);
  EXPECT_EQ(count, 0);
  const std::vector<std::string> lines = printed();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(rtrim(lines[0]), "  ERROR RETURN FROM QVXGLS, IHA =       9");
}

TEST_F(ModelFile, ModelWithoutHierarchyHasOneOccurrence) {
  use("concepts.fem");
  int list[4] = {}, count = -1, ierr = 9;
  GESLST(1, list, 4, count, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list[0], 1);
  QVXGLS(1, "ALL", 4, list, count, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(count, 0);
}

TEST_F(ModelFile, ConceptProperties) {
  use("concepts.fem");
  float v[10] = {};
  int n = -1, ierr = 9;
  GETCAT(1, "SPROHYDR", v, 10, n, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(std::vector<float>(v, v + n), (std::vector<float>{1.2f, 1.8f, 0.5f, 0.9f, 2.5f}));
  GETCAT(1, "SPROSECT", v, 10, n, ierr);
  EXPECT_EQ(std::vector<float>(v, v + n), (std::vector<float>{7.0f}));
  GETCAT(1, "SPROPILE", v, 10, n, ierr);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(ierr, 0);
  GETCAT(2, "SPROHYDR", v, 10, n, ierr);  // no SCONPLIS record: nothing, no error
  EXPECT_EQ(n, 0);
  EXPECT_EQ(ierr, 0);

  struct Failure {
    int concept_, capacity;
    const char* message;
  };
  const Failure failures[] = {{1, 4, "GETCAT: Error from QVXTOOL: NDATA NOW GREATER THAN NRARR !"},
                              {3, 10, "GETCAT: Error from QVXTOOL: Only selectors are treated in SCONPLIS"},
                              {4, 10, "GETCAT: Error from QVXTOOL:"}};
  for (const Failure& f : failures) {
    GETCAT(f.concept_, "SPROHYDR", v, f.capacity, n, ierr);
    EXPECT_EQ(ierr, -1) << f.concept_;
    EXPECT_LE(n, f.capacity);
  }
  const std::vector<std::string> lines = printed();
  ASSERT_EQ(lines.size(), 3u);
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(rtrim(lines[k]), std::string("  ") + failures[k].message) << k;
}

// references.fem: beam 1 (external 11) from (0, 0, 0) to (3, 4, 0) with a
// GEONO and an ECCNO per node (5, 6 and 1, 0; eccentricity 1 is (0, 0, 12)),
// shell 2 (external 12) of four nodes with GEONO 3.
TEST_F(ModelFile, ElementReferencesAndBeamLength) {
  use("references.fem");
  struct Case {
    const char* option;
    int element, capacity;
    std::vector<int> values;
    int ierr;
  };
  const Case cases[] = {
      {"GEONO", 1, 1, {5}, 1},       // one per node, room for the first only
      {"GEONO", 1, 2, {5, 6}, 0},
      {"ECCNO", 0, 2, {1, 0}, 0},    // the last record; the list after the GEONO list
      {"mat", 0, 1, {7}, 0},         // an abbreviation in any case
      {"FIXNO", 1, 1, {}, 0},        // 0: no reference
      {"GEONO", 2, 1, {3}, 0},
      {"GEONO", 2, 0, {}, -6},       // no room where a value is due
      {"COLOUR", 2, 1, {}, -2},
      {"GEONO", 9, 1, {}, -1},       // no such element
  };
  for (const Case& c : cases) {
    int values[4] = {}, n = -1, ierr = 9;
    QVXGF1(c.option, c.element, c.capacity, n, values, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.option << " " << c.element << " " << c.capacity;
    EXPECT_EQ(std::vector<int>(values, values + std::max(n, 0)), c.values) << c.option << " " << c.element;
  }
  // The beam's first end moves by its eccentricity: (0, 0, 12) to (3, 4, 0).
  float length = -1, ends[6] = {};
  int ierr = 9;
  QVXBLN(1, length, ends, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(length, 13.0f);
  EXPECT_EQ(std::vector<float>(ends, ends + 6), (std::vector<float>{0, 3, 0, 4, 12, 0}));
  QVXBLN(2, length, ends, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(length, 0.0f);
  const std::string all = [&] {
    std::string t;
    for (const std::string& l : printed()) t += l + "\n";
    return t;
  }();
  EXPECT_NE(all.find("Element number       12 has no length since it is not a beam"), std::string::npos) << all;
  EXPECT_NE(all.find("QVXGF1 called with illegal OPTION: COLOUR"), std::string::npos);
  EXPECT_NE(all.find("QVXGF1 called with illegal value of MXVAL:"), std::string::npos);
}

using ModelFileDeathTest = ModelFile;

TEST_F(ModelFileDeathTest, HierarchyDeeperThanTheStackEndsTheRun) {
  use("deep.fem");
  auto walk = [] {
    int list[200] = {}, count = 0, ierr = 0;
    QVXGLS(1, "ALL", 200, list, count, ierr);
  };
  EXPECT_EXIT(walk(), testing::ExitedWithCode(1), "");
  const std::vector<std::string> lines = printed();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(rtrim(lines[0]), "  ERROR RETURN FROM IPUSH, ERROR FLAG=    -2");
}

}  // namespace

namespace {

// The occurrence list of GESLST has a fixed room: one more first-level
// superelement than it holds is a system error, never a write past it.
TEST_F(ModelFileDeathTest, MoreFirstLevelSuperelementsThanTheListHoldsEndTheRun) {
  use("hierarchy.fem");  // first-level superelements 2, 3 and 5
  std::vector<int> list(3, -1);
  auto walk = [&] {
    int count = 0, ierr = 0;
    GESLST(1, list.data(), 2, count, ierr);
  };
  EXPECT_EXIT(walk(), testing::ExitedWithCode(1), "");
  const std::vector<std::string> lines = printed();
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  EXPECT_NE(all.find("GESLST: more first-level superelements than the occurrence list holds:     2"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("SYSTEM ERROR IN ROUTINE: GESLST"), std::string::npos);
}

}  // namespace
