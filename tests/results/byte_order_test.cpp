// A direct-access results file written with the other byte order: its
// numbers have their bytes reversed and its texts stand in text order. Read
// through the layer, it gives the values, group names and text lines of the
// native file.
#include <algorithm>
#include <cstring>
#include <set>

#include "results/results_test_support.h"

namespace {

using namespace resultstest;

class ByteOrder : public QvdTest {
 protected:
  // A record of packed texts after a head of numbers.
  static std::vector<float> withTexts(std::vector<float> head, const std::vector<std::string>& lines) {
    for (std::string l : lines) {
      int words[21] = {}, length = 0, nw = 0;
      TXPK00(CharRef(l.data(), static_cast<int>(l.size())), length, words, nw, 1);
      const size_t at = head.size();
      head.resize(at + static_cast<size_t>(nw));
      std::memcpy(head.data() + at, words, static_cast<size_t>(nw) * 4);
    }
    head[0] = static_cast<float>(head.size());
    return head;
  }
  // Word numbers (1-based) of the packed texts starting at word `from`:
  // their header words are numbers, the words after them characters.
  static void textWords(const std::vector<int>& w, size_t from, size_t count, std::set<size_t>& chars) {
    size_t p = from;
    for (size_t k = 0; k < count && p <= w.size(); ++k) {
      const int nw = w[p - 1] % 256;
      for (int i = 1; i < nw; ++i) chars.insert(p + static_cast<size_t>(i));
      p += static_cast<size_t>(std::max(nw, 1));
    }
  }
};

TEST_F(ByteOrder, ForeignFileReadsAsTheNativeOne) {
  ASSERT_EQ(open(2, "NATIVE.QVD", "NEW"), "EMPTY");
  ASSERT_EQ(put("GCOORD", {5, 1, 1.5f, -2.25f, 1e10f}), 0);
  const std::vector<std::string> date = {padded("        DATE:     01-JAN-2024", 72), padded("        USER: tester", 72)};
  ASSERT_EQ(put("DATE", withTexts({0, 1, 0, 2, 72}, date)), 0);
  ASSERT_EQ(put("TDSETNAM", withTexts({0, 3, 105, 122}, {"LEGS1", "the legs of the jacket"})), 0);
  int ierr = 0;
  PSEL73(1, ierr);
  ASSERT_EQ(ierr, 0);
  CLOS73(0, ierr);

  // Where the native file holds characters: labels of the head, the packed
  // file name, the names of the pointer-table headers and of the key
  // table, and the packed lines of the text records.
  ASSERT_EQ(open(2, "NATIVE.QVD", "READ"), "RESULTS");
  int ref = 1;
  CSEL73(ref, ierr);
  ASSERT_EQ(ierr, 0);
  const std::vector<int> w = fileWords("NATIVE.QVD");
  std::set<size_t> chars;
  size_t p = 1, keyHeader = 0;
  for (int packets = 0; packets < 50; ++packets) {
    const int nw = w[p - 1] % 256;
    std::string label(reinterpret_cast<const char*>(&w[p]), 8);
    chars.insert(p + 1);
    chars.insert(p + 2);
    const size_t data = p + static_cast<size_t>(nw);
    if (label == "FILENAME") textWords(w, data + 1, 1, chars);
    if (label == "RESULTS ") keyHeader = static_cast<size_t>(w[data + 1]);
    if (label == "IEND    ") break;
    p = data + static_cast<size_t>(w[data - 1]);
  }
  ASSERT_GT(keyHeader, 0u);
  chars.insert(keyHeader + 1);
  chars.insert(keyHeader + 2);
  for (const char* name : {"GCOORD", "DATE", "TDSETNAM"}) {
    const int header = descriptor(name, results::HEADER);
    chars.insert(static_cast<size_t>(header) + 1);
    chars.insert(static_cast<size_t>(header) + 2);
  }
  const size_t dateRecord = static_cast<size_t>(mdWords(2, descriptor("DATE", results::IPTAB) + 1, 1)[0]);
  textWords(w, dateRecord + 5, 2, chars);
  const size_t setRecord = static_cast<size_t>(mdWords(2, descriptor("TDSETNAM", results::IPTAB) + 3, 1)[0]);
  textWords(w, setRecord + 4, 2, chars);
  CLOS73(0, ierr);

  std::vector<int> swapped = w;
  for (size_t i = 1; i <= swapped.size(); ++i) {
    if (chars.count(i) != 0) continue;
    auto* b = reinterpret_cast<unsigned char*>(&swapped[i - 1]);
    std::reverse(b, b + 4);
  }
  haldutest::writeFile(dir_.file("SWAPPED.QVD"),
                       std::string(reinterpret_cast<const char*>(swapped.data()), swapped.size() * 4));

  messages();
  ASSERT_EQ(open(3, "SWAPPED.QVD", "READ"), "RESULTS");
  EXPECT_EQ(ISWP00(0, 3), 2);
  ref = 0;
  CSEL73(ref, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(ref, 1);
  EXPECT_GT(groupIndex("TDSETNAM"), 0);
  float record[10] = {};
  int nw = 0, lenrec = 10;
  const int one = 1;
  GRES73("GCOORD", nw, &one, 1, record, lenrec, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(std::vector<float>(record, record + 5), (std::vector<float>{5, 1, 1.5f, -2.25f, 1e10f}));
  char name[8], lines[3 * 72];
  int nnam = 0, nlin = 0;
  GTXT73("DATE", &one, 1, CharRef(name, 8), nnam, 3, lines, 72, nlin, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nlin, 2);
  EXPECT_EQ(std::string(lines + 72, 72), date[1]);
  const int three = 3;
  GTXT73("TDSETNAM", &three, 1, CharRef(name, 8), nnam, 3, lines, 72, nlin, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nnam, 1);
  EXPECT_EQ(std::string(name, 8), "LEGS1   ");
  EXPECT_EQ(std::string(lines, 22), "the legs of the jacket");
}

}  // namespace
