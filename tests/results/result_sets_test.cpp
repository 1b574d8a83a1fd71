// Result sets of superelements on a direct-access results file: saving,
// replacing and selecting sets, the head extended when its area is full,
// the release of data groups, and heads that never reach a set.
#include <bit>

#include "results/direct_access.h"
#include "results/results_test_support.h"

namespace {

using namespace resultstest;

class ResultSets : public QvdTest {
 protected:
  void SetUp() override {
    QvdTest::SetUp();
    ASSERT_EQ(open(2, "SETS.QVD", "NEW"), "EMPTY");
  }
  static int save(int ref) {
    int ierr = -99;
    PSEL73(ref, ierr);
    return ierr;
  }
  static int select(int& ref) {
    int ierr = -99;
    CSEL73(ref, ierr);
    return ierr;
  }
  static float get(std::string_view name, int ref, int word, int& status) {
    float record[20] = {};
    int nw = 0, lenrec = 20;
    GRES73(name, nw, &ref, 1, record, lenrec, status);
    return record[word - 1];
  }
  // Set ref: one GCOORD record of node 1 with x = value.
  static void writeSet(int ref, float value) {
    int ierr = 0;
    ASSERT_EQ(ptab("GCOORD", {2}, 21), 0);
    ASSERT_EQ(put("GCOORD", {5, 1, value, 0, 0}), 0);
    ASSERT_GE(save(ref), 0);
    RSEL73(ierr);
  }
  // The input side: the file itself, reopened for reading.
  static void reopenForReading() {
    int ierr = 0;
    CLOS73(0, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(open(2, "SETS.QVD", "READ"), "RESULTS");
  }
  // The head packets in order: label and first data words.
  static std::vector<std::pair<std::string, std::vector<int>>> head(int file) {
    std::vector<std::pair<std::string, std::vector<int>>> packets;
    results::HeadWalk walk(file);
    while (walk.read()) {
      std::vector<int> data(5);
      walk.dataWords(std::clamp(walk.length, 1, 5), data.data());
      const std::string label(rtrim(walk.label.view()));
      packets.emplace_back(label, data);
      if (label == "IEND") break;
      if (!walk.next(label == "IEXT" ? data[2] : 0)) break;
    }
    return packets;
  }
};

TEST_F(ResultSets, SaveSelectAndReplace) {
  writeSet(5, 50.0f);
  writeSet(7, 70.0f);
  reopenForReading();
  int ref = 5, status = 0;
  EXPECT_EQ(select(ref), 0);
  EXPECT_EQ(get("GCOORD", 1, 3, status), 50.0f);
  EXPECT_EQ(descriptor("GCOORD", results::SUPREF), 5);
  ref = 7;
  EXPECT_EQ(select(ref), 0);
  EXPECT_EQ(get("GCOORD", 1, 3, status), 70.0f);
  // A reference not in the file: 7345 after the previous selection went.
  ref = 9;
  EXPECT_EQ(select(ref), 7345);
  EXPECT_EQ(groupIndex("GCOORD"), 0);
  // Reference 0 selects the first set and returns it.
  ref = 0;
  EXPECT_EQ(select(ref), 0);
  EXPECT_EQ(ref, 5);
}

TEST_F(ResultSets, SavingAReferenceAgainReplacesItsSet) {
  writeSet(5, 50.0f);
  const std::vector<std::pair<std::string, std::vector<int>>> before = head(2);
  writeSet(5, 55.0f);  // a new group table under the same reference
  // The second save answered 7342 and left one "RESULTS" packet for 5.
  const auto after = head(2);
  int packets = 0, keyTable = 0;
  for (const auto& [label, data] : after) {
    if (label != "RESULTS") continue;
    ++packets;
    keyTable = data[2];
  }
  EXPECT_EQ(packets, 1);
  int oldKey = 0;
  for (const auto& [label, data] : before)
    if (label == "RESULTS") oldKey = data[2];
  EXPECT_NE(keyTable, oldKey);
  reopenForReading();
  int ref = 5, status = 0;
  EXPECT_EQ(select(ref), 0);
  EXPECT_EQ(get("GCOORD", 1, 3, status), 55.0f);
}

TEST_F(ResultSets, SecondSaveOfAReferenceAnswers7342) {
  EXPECT_EQ(ptab("GCOORD", {2}, 21), 0);
  EXPECT_EQ(save(5), 0);
  EXPECT_EQ(ptab("GCOORD", {2}, 21), 7310);
  EXPECT_EQ(save(5), 7342);
}

TEST_F(ResultSets, FullHeadAreaContinuesInAnExtension) {
  // Every set adds a "RESULTS" packet of 8 words in front of "IEND"; the
  // area of 512 words fills up after some sixty sets.
  int sets = 0;
  for (; sets < 80; ++sets) {
    ASSERT_GE(save(sets + 1), 0) << sets;
    bool extended = false;
    for (const auto& [label, data] : head(2)) extended = extended || label == "IEXT";
    if (extended) break;
  }
  ASSERT_LT(sets, 80);
  const auto packets = head(2);
  // "IEXT" stands where "IEND" stood: 5, 0, the area, its size (the
  // "ALLOCATE" packet's sector size), 0; the new packets are in that area.
  const auto ext = std::find_if(packets.begin(), packets.end(), [](const auto& p) { return p.first == "IEXT"; });
  ASSERT_NE(ext, packets.end());
  EXPECT_EQ(ext->second[0], 5);
  EXPECT_EQ(ext->second[3], 1024);
  EXPECT_GT(ext->second[2], 1024);
  EXPECT_EQ(std::next(ext)->first, "RESULTS");
  EXPECT_EQ(std::next(ext)->second[1], sets + 1);
  EXPECT_EQ(packets.back().first, "IEND");
  // Every set is still found.
  reopenForReading();
  for (int ref : {1, sets, sets + 1}) {
    int r = ref;
    EXPECT_EQ(select(r), 0) << ref;
  }
}

TEST_F(ResultSets, ReleaseKeepsTheHierarchy) {
  for (const char* name : {"HIERARCH", "HSUPTRAN", "HSUPSTAT", "GNODE"}) ASSERT_EQ(ptab(name, {2}, 1), 0);
  ASSERT_EQ(put("HIERARCH", {3, 1, 0}), 0);
  ASSERT_EQ(put("HSUPTRAN", {3, 1, 0}), 0);
  ASSERT_EQ(put("HSUPSTAT", {3, 1, 0}), 0);
  ASSERT_EQ(save(1), 0);
  int ierr = 0;
  RSEL73(ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_GT(groupIndex("HIERARCH"), 0);
  EXPECT_GT(groupIndex("HSUPTRAN"), 0);
  EXPECT_EQ(groupIndex("HSUPSTAT"), 0);
  EXPECT_EQ(groupIndex("GNODE"), 0);
  // With the option "SPLIT" the hierarchy goes as well.
  int option = 1;
  EXPECT_FALSE(ROPT73("PUT", "", option));
  EXPECT_TRUE(ROPT73("GET", "SPLIT", option));
  EXPECT_EQ(option, 1);
  RSEL73(ierr);
  EXPECT_EQ(groupIndex("HIERARCH"), 0);
  option = 0;
  ROPT73("PUT", "", option);
  // A selection keeps all three when they hold data.
  reopenForReading();
  int ref = 1;
  EXPECT_EQ(select(ref), 0);
  EXPECT_GT(groupIndex("HSUPSTAT"), 0);
  EXPECT_EQ(select(ref), 0);
  EXPECT_GT(groupIndex("HIERARCH"), 0);
  EXPECT_GT(groupIndex("HSUPSTAT"), 0);
}

TEST_F(ResultSets, HeadsThatNeverReachTheSet) {
  // After "IEND" of the head, a chain of packets with unknown labels in an
  // area of its own; the walk gets there through an "IEXT" packet.
  ASSERT_EQ(save(1), 0);
  // Position of "IEND": walk again to find it.
  results::HeadWalk walk(2);
  while (walk.read() && rtrim(walk.label.view()) != "IEND") walk.next();
  const int iend = walk.position;
  int f = 2;
  const int area = IAMS03(f, 4 * 1001 + 8);
  int words[3];
  results::packName("IEXT", words);
  const int ext[5] = {5, 0, area, 4 * 1001 + 8, 0};
  int p = iend;
  MAWS02(2, p, 3, words);
  MAWS02(2, p, 5, ext);
  results::packName("UNKNOWN", words);
  p = area;
  for (int k = 0; k < 1000; ++k) {
    const int one = 1;
    MAWS02(2, p, 3, words);
    MAWS02(2, p, 1, &one);
  }
  results::packName("IEND", words);
  const int end[5] = {5, 0, 0, 0, 0};
  MAWS02(2, p, 3, words);
  MAWS02(2, p, 5, end);
  ASSERT_EQ(gSAFE.IERR, 0);
  messages();
  EXPECT_EQ(save(2), -7344);
  EXPECT_TRUE(contains(messages(), "     Impossible to update file key table."));
  int in = 2, out = 2, ierr = 0;
  SRES73(in, "TEVLIN", out, "TEVLIN", 0, ierr);
  int ref = 3;
  EXPECT_EQ(select(ref), -7346);
  EXPECT_EQ(gSAFE.IERR, 0);
  // An "IEXT" that points back to the start of the head: both walks stop.
  const int loop[5] = {5, 0, 1, 8, 0};
  p = iend + 3;
  MAWS02(2, p, 5, loop);
  EXPECT_EQ(save(2), -7344);
  ref = 3;
  EXPECT_EQ(select(ref), -7346);
}

}  // namespace
