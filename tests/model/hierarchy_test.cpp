// Walks of the superelement hierarchy and the structure-concept look-up on
// small model files of type-0 records.
#include <gtest/gtest.h>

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
