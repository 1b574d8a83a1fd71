// Storage-file heads, opening and closing MD-files, opening the library.
#include <cstdlib>
#include <cstring>
#include <random>

#include "frame/named_values.h"
#include "frame/sysinfo.h"
#include "storage_test_support.h"

using namespace storagetest;
using namespace dhs;
using haldutest::readFile;
using haldutest::writeFile;

namespace {


// Opens the library as the program does (7 MD-files, file 1 on unit 10,
// CD-arrays on units 8 and 9), trace switches as given.
void openLibrary(int trace = -1, int lengt = 99991) {
  gSAFE.LENGT = lengt;
  gSAFE.IPSWCD = gSAFE.IPSWMD = gSAFE.IPSWAL = gSAFE.IPSWSA = trace;
  int ncda = 99, nsf = 0, nwr = 0;
  const int mnws[7] = {1, 1, 1, 1, 1, 1, 1}, mcdfu[2] = {8, 9}, mmdfu[7] = {10, 0, 0, 0, 0, 0, 0};
  OPEN00(ncda, 7, nsf, nwr, nullptr, mnws, mcdfu, mmdfu, nullptr);
}

// Opens MD-file f with the given status keyword.
std::string open(int f, const std::string& name, const std::string& status, int unit = 12, int nws = 1) {
  Text<80> n(name);
  Text<8> st(status);
  MAOP02(f, nws, unit, n, st);
  return std::string(rtrim(st.view()));
}

int mdWord(int f, int pos) {
  int v = 0;
  MARS02(f, pos, 1, &v);
  return v;
}

std::vector<int> words(const std::string& path) {
  const std::string bytes = readFile(path);
  std::vector<int> w(bytes.size() / 4);
  if (!w.empty()) std::memcpy(w.data(), bytes.data(), w.size() * 4);
  return w;
}

class HeadTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    installFaultyDisk();
  }
};
using OpeningTest = HeadTest;

}  // namespace

TEST_F(HeadTest, PackedTexts) {
  int w[22] = {};
  int l = 0, nw = 0;
  Text<8> allocate("ALLOCATE");
  TXPK00(allocate, l, w, nw, 1);
  EXPECT_EQ(w[0], 2051);
  EXPECT_EQ(nw, 3);
  EXPECT_EQ(w[1], word("ALLO"));
  Text<1> one("X");
  TXPK00(one, l, w, nw, 1);
  EXPECT_EQ(w[0], 258);
  EXPECT_EQ(nw, 2);
  EXPECT_EQ(w[1], word("X   "));
  Text<81> long81(std::string(81, 'a'));
  TXPK00(long81, l, w, nw, 1);
  EXPECT_EQ(l, 80);
  EXPECT_EQ(w[0], 20501);
  Text<20> back("x");
  TXPK00(back, l, w, nw, 2);
  EXPECT_EQ(back.str(), std::string(20, 'a'));
  w[0] = 256 * 9 + 3;  // nine characters cannot fit two words
  TXPK00(back, l, w, nw, 2);
  EXPECT_TRUE(is_blank(back));
  EXPECT_EQ(l, 0);
}

// The head of a NEW file, word for word (a golden image of the layout).
TEST_F(HeadTest, NewFileHeadWordForWord) {
  openLibrary();
  ASSERT_EQ(gSAFE.IERR, 0);
  const std::string path = this->path("G1.QVD");
  const std::string name = "G1.QVD";
  Text<8> st("NEW");
  int nws = 1;
  CharRef field(const_cast<char*>(name.data()), 6);
  MAOP02(2, nws, 11, field, st);
  EXPECT_EQ(rtrim(st.view()), "EMPTY");
  EXPECT_EQ(nws, 1);
  ASSERT_EQ(gSAFE.IERR, 0);
  const int page = ICDR00(10, 10 * 2 + 8);
  MACL02(2);
  ASSERT_EQ(gSAFE.IERR, 0);
  const std::vector<int> disk = words(path);
  std::vector<int> expected;
  auto add = [&](std::vector<int> v) { expected.insert(expected.end(), v.begin(), v.end()); };
  add(label("TEVLIN  "));
  add({5, 0, 1, 1, 0});
  add(label("FILENAME"));
  add({4, 1539, word("G1.Q"), word("VD  ")});
  add(label("ALLOCATE"));
  add({11, 2, 20, 0, 0, 1025, 2147483641, 1025, page, 0, 0});
  add(label("IEND    "));
  add({5, 0, 0, 0, 0});
  ASSERT_GE(disk.size(), expected.size());
  // The words in use are brought up to date at closing: the head's length.
  expected[4] = static_cast<int>(expected.size());
  EXPECT_EQ(std::vector<int>(disk.begin(), disk.begin() + static_cast<long>(expected.size())), expected);
  EXPECT_EQ(disk.size(), 1024u);  // one whole sector
  // A blank-padded 512-character name field is packed over 80 characters.
  Text<512> wide("WIDE.QVD");
  st = "NEW";
  MAOP02(3, nws, 0, wide, st);
  MACL02(3);
  const std::vector<int> w2 = words(this->path("WIDE.QVD"));
  EXPECT_EQ(w2[11], 22);
  EXPECT_EQ(w2[12], 20501);
}

TEST_F(HeadTest, ReopeningKeepsWordsAndTheAccount) {
  openLibrary();
  EXPECT_EQ(open(2, path("d.qvd"), "NEW", 11), "EMPTY");
  MACL02(2);
  EXPECT_EQ(open(2, path("d.qvd"), "OLD", 11), "EMPTY");  // nothing beyond the head
  int f = 2;
  const int area = IAMS03(f, 5000);
  std::vector<int> data(5000);
  for (int i = 0; i < 5000; ++i) data[static_cast<size_t>(i)] = i * 3 + 1;
  int ip = area;
  MAWS02(2, ip, 5000, data.data());
  FLSH02(2);
  ASSERT_EQ(gSAFE.IERR, 0);
  const int words = slotWord(2, 19);
  int acc[10];
  int ap = 21;
  NCDR01(10, ap, 10, acc);
  MACL02(2);
  ASSERT_EQ(gSAFE.IERR, 0);
  EXPECT_EQ(open(2, path("d.qvd"), "OLD", 11), "OLD");
  EXPECT_EQ(slotWord(2, 19), words);
  int again[10];
  ap = 21;
  NCDR01(10, ap, 10, again);
  EXPECT_EQ(again[0], 2);
  EXPECT_EQ(again[4], acc[4]);  // the end of the used space came back
  std::vector<int> back(5000);
  ip = area;
  MARS02(2, ip, 5000, back.data());
  EXPECT_EQ(back, data);
  // A second open of an open file, and a file number modulo 2^30.
  EXPECT_EQ(open(2, path("d.qvd"), "OLD", 11), "OLD");
  EXPECT_EQ(gSAFE.IERR, -208);
  gSAFE.IERR = 0;
  MACL02(2);
  EXPECT_EQ(open((1 << 30) + 3, path("e.qvd"), "NEW", 11), "EMPTY");
  EXPECT_GT(slotWord(3, 15), 0);
  MACL02(3);
  // Closing a closed file is a warning only.
  MACL02(3);
  EXPECT_EQ(gSAFE.IERR, 209);
  EXPECT_EQ(open(3, path("e.qvd"), "OLD", 11), "EMPTY");
}

TEST_F(HeadTest, DamagedHeadsEndWithAStatus) {
  openLibrary();
  struct Case {
    const char* name;
    std::vector<int> head;
    int code;
  };
  std::vector<int> results = label("TEVLIN  ");
  for (int v : {5, 5000, 1, 1, 0}) results.push_back(v);
  for (int v : label("RESULTS ")) results.push_back(v);
  for (int v : {2, 0}) results.push_back(v);
  for (int v : label("IEND    ")) results.push_back(v);
  for (int v : {5, 0, 0, 0, 0}) results.push_back(v);
  auto with = [](std::vector<int> a, std::vector<int> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<int> tev = label("TEVLIN  ");
  const std::vector<Case> cases = {
      {"length 2", with(tev, {2, 0}), -204},
      {"length 11", with(tev, {11, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0}), -204},
      {"integer type 2", with(tev, {5, 0, 1, 2, 0}), -204},
      {"length 0", with(with(tev, {5, 0, 1, 1, 0}), with(label("FILENAME"), {0})), -204},
      {"length 2^31-1", with(with(tev, {5, 0, 1, 1, 0}), with(label("FILENAME"), {2147483647})), -204},
      {"IEXT cycle", with(with(tev, {5, 0, 1, 1, 0}), with(label("IEXT    "), {3, 0, 1})), -204},
      {"truncated", {2051, word("TEVL")}, -204},
      {"damaged label", with({99999, 0, 0}, {5, 0, 0, 0, 0}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> image = c.head;
    writeFile(path("bad.qvd"), std::string(reinterpret_cast<const char*>(image.data()), image.size() * 4));
    gSAFE.IERR = 0;
    const std::string st = open(2, path("bad.qvd"), "OLD", 0);
    EXPECT_EQ(gSAFE.IERR, c.code);
    if (c.code == -204) {
      EXPECT_EQ(st, "ERROR");
    }
    gSAFE.IERR = 0;
    MACL02(2);
  }
  const auto out = printed();
  EXPECT_TRUE(contains(out, " *** Integer data type in file:       2 cannot be processed by this library version."));
  // A results file opened READ comes back as "RESULTS ".
  writeFile(path("r.qvd"), std::string(reinterpret_cast<const char*>(results.data()), results.size() * 4));
  gSAFE.IERR = 0;
  Text<80> n(path("r.qvd"));
  Text<8> st("READ");
  int nws = 1;
  MAOP02(2, nws, 0, n, st);
  EXPECT_EQ(st.view(), "RESULTS ");
  EXPECT_LT(slotWord(2, 15), 0);
  MACL02(2);
}

// Packed texts whose header claims more words than the head reader has read
// (a 33-character text in 12 words where an 8-character label of 3 words
// stands, an extension name longer than its packet): the label reads as
// blank and the name as blank, opening and closing never read past what they
// read from the file (the sanitized build checks the bounds).
TEST_F(HeadTest, PackedTextsLongerThanTheWordsRead) {
  openLibrary();
  const int longHeader = 256 * 33 + 12;
  std::vector<int> laterLabel = label("TEVLIN  ");
  for (int v : {5, 1024, 1, 1, 0, longHeader, word("ABCD"), word("EFGH"), 5, 0, 0, 0, 0}) laterLabel.push_back(v);
  std::vector<int> extendName = label("TEVLIN  ");
  for (int v : {5, 1024, 1, 1, 0}) extendName.push_back(v);
  for (int v : label("EXTEND  ")) extendName.push_back(v);
  for (int v : {6, 5000, 0, 0, 0, longHeader}) extendName.push_back(v);
  struct Case {
    const char* name;
    std::vector<int> image;
    int code;
  };
  const std::vector<Case> cases = {
      {"a file of one word, a 12-word label", {longHeader}, -204},
      {"a 12-word label after the identification", laterLabel, 0},
      {"an extension name of 12 words in a 6-word packet", extendName, -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(path("long.qvd"), std::string(reinterpret_cast<const char*>(c.image.data()), c.image.size() * 4));
    for (const char* status : {"READ", "OLD"}) {
      gSAFE.IERR = 0;
      open(2, path("long.qvd"), status, 0);
      EXPECT_EQ(gSAFE.IERR, c.code) << status;
      gSAFE.IERR = 0;
      MACL02(2);  // the head update walks the chain once more
      EXPECT_GE(gSAFE.IERR, 0) << status;
    }
  }
  // The identification packet was brought up to date; the rest stands.
  writeFile(path("long.qvd"), std::string(reinterpret_cast<const char*>(laterLabel.data()), laterLabel.size() * 4));
  gSAFE.IERR = 0;
  open(2, path("long.qvd"), "OLD", 0);
  MACL02(2);
  const std::vector<int> after = words(path("long.qvd"));
  ASSERT_GE(after.size(), laterLabel.size());
  EXPECT_EQ(std::vector<int>(after.begin() + 8, after.begin() + static_cast<long>(laterLabel.size())),
            std::vector<int>(laterLabel.begin() + 8, laterLabel.end()));
}

// FLSH02 writes the changed data sectors and commits; then the words of
// the head that the chain on the disk does not reach, with the words in
// use, and commits; then the head sectors whole, the later parts of the
// chain first, one commit after each: a crash at any point never leaves a
// head that names data not on the disk, nor one that goes beyond the words
// in use that the disk gives. The file's words afterwards are what one
// pass in any order gives.
std::vector<std::vector<int>> gCommitted;  // the file's words at each commit
int countingFsync(int fd) {
  faults().log.push_back({true, -1, 0});  // a commit, in the order of the writes
  struct stat st {};
  std::vector<int> w;
  if (::fstat(fd, &st) == 0) {
    w.resize(static_cast<size_t>(st.st_size) / 4);
    if (::pread(fd, w.data(), w.size() * 4, 0) != static_cast<ssize_t>(w.size() * 4)) w.clear();
  }
  gCommitted.push_back(std::move(w));
  return ::fsync(fd);
}

TEST_F(HeadTest, FlushWritesTheHeadAfterTheData) {
  openLibrary();
  cio_backend().fsync = countingFsync;
  EXPECT_EQ(open(2, path("f.qvd"), "NEW", 11), "EMPTY");
  FLSH02(2);  // the head of the new file on the disk
  const std::vector<int> data(3000, 7);
  int ip = 1025;
  MAWS02(2, ip, 3000, data.data());  // sectors 1 to 3
  // The chain goes on in an area of sector 5: an "IEXT" packet where
  // "IEND" stood, a "RESULTS" and an "IEND" packet in the area.
  const int iendAt = iendPacketAt(2);  // the "IEND" pair of the NEW head
  ASSERT_EQ(mdWord(2, iendAt + 1), word("IEND"));
  const auto [area, ext, tail] = extendHeadChain(2, iendAt, 2000);
  faults().log.clear();
  gCommitted.clear();
  FLSH02(2);
  ASSERT_EQ(gSAFE.IERR, 0);
  std::vector<long long> order;  // sector of each write, -1 for a commit
  for (const auto& op : faults().log)
    if (op.write) order.push_back(op.offset < 0 ? -1 : op.offset / 4096);
  const std::vector<long long> expected = {3, 2, 1, -1, 0, 5, -1, 0, -1};
  EXPECT_EQ(order, expected);
  // At the second commit the disk's chain still ends at "IEND", whose data
  // words are already those of the "IEXT" packet, with the area written
  // and the words in use covering it; the third commit turns the label.
  ASSERT_EQ(gCommitted.size(), 3u);
  const std::vector<int>& before = gCommitted[1];
  ASSERT_GE(before.size(), 6u * 1024);
  EXPECT_EQ(std::vector<int>(before.begin() + iendAt - 1, before.begin() + iendAt + 2), label("IEND    "));
  EXPECT_EQ(std::vector<int>(before.begin() + iendAt + 2, before.begin() + iendAt + 7),
            std::vector<int>(ext.begin() + 3, ext.end()));
  EXPECT_EQ(std::vector<int>(before.begin() + area - 1, before.begin() + area - 1 + static_cast<long>(tail.size())),
            tail);
  EXPECT_EQ(before[4], mdWord(2, 5));  // the words in use
  EXPECT_GE(before[4], area - 1 + static_cast<int>(tail.size()));
  gCommitted.clear();
  // A flush with nothing changed since writes nothing and commits once.
  faults().log.clear();
  FLSH02(2);
  order.clear();
  for (const auto& op : faults().log)
    if (op.write) order.push_back(op.offset < 0 ? -1 : op.offset / 4096);
  EXPECT_EQ(order, std::vector<long long>{-1});
  gCommitted.clear();
  MACL02(2);
  const std::vector<int> disk = words(path("f.qvd"));
  ASSERT_GE(disk.size(), 6u * 1024);
  EXPECT_EQ(std::vector<int>(disk.begin() + 1024, disk.begin() + 4024), data);
  EXPECT_EQ(std::vector<int>(disk.begin() + area - 1, disk.begin() + area - 1 + static_cast<long>(tail.size())), tail);
  EXPECT_EQ(std::vector<int>(disk.begin() + iendAt - 1, disk.begin() + iendAt - 1 + static_cast<long>(ext.size())),
            ext);
}

// A file without a head (no bytes at all, a chain that breaks off) is
// reported by name as having no valid head; an identification packet of a
// wrong length keeps its own text. Both -204, status "ERROR"; each text is
// also written through the print line (column 2 on, 131 columns).
TEST_F(HeadTest, HeadsThatCannotBeReadNameTheFile) {
  openLibrary();
  const std::vector<int> tev = label("TEVLIN  ");
  std::vector<int> broken = tev;
  for (int v : {5, 0, 1, 1, 0}) broken.push_back(v);
  for (int v : label("FILENAME")) broken.push_back(v);
  broken.push_back(0);
  std::vector<int> shortPacket = tev;
  for (int v : {2, 0}) shortPacket.push_back(v);
  const std::string name = path("nohead.qvd");
  const std::string noHead = " *** File:       2 has no valid head. Name: " + name;
  const std::string wrongType = " *** Integer data type in file:       2 cannot be processed by this library version.";
  struct Case {
    const char* what;
    std::vector<int> image;
    std::string text;
  };
  const std::vector<Case> cases = {{"no bytes", {}, noHead},
                                   {"a packet of length 0 after the identification", broken, noHead},
                                   {"an identification packet of length 2", shortPacket, wrongType}};
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(name, std::string(reinterpret_cast<const char*>(c.image.data()), c.image.size() * 4));
    gSAFE.IERR = 0;
    EXPECT_EQ(open(2, name, "OLD", 0), "ERROR");
    EXPECT_EQ(gSAFE.IERR, -204);
    gSAFE.IERR = 0;
    MACL02(2);
    std::string printLine = " " + c.text;
    printLine.resize(132, ' ');
    for (const std::string& l : {std::string(), std::string(), std::string(),
                                 std::string(" *** ERROR RETURN FROM MAOP02 ***"), std::string("     ERROR FLAG =    -204"),
                                 c.text, printLine})
      expected.push_back(l);
  }
  EXPECT_EQ(printed(), expected);
}

TEST_F(HeadTest, CloseAllAfterFailuresAndFullDisks) {
  openLibrary();
  EXPECT_EQ(open(2, path("a.qvd"), "NEW", 11), "EMPTY");
  EXPECT_EQ(open(3, path("b.qvd"), "NEW", 12), "EMPTY");
  const std::vector<int> data(3000, 9);
  int ip = 1025;
  MAWS02(2, ip, 3000, data.data());
  ip = 1025;
  MAWS02(3, ip, 3000, data.data());
  FLSH02(2);
  const auto headBefore = words(path("a.qvd"));
  ASSERT_FALSE(headBefore.empty());
  // The library has failed: MACL02(0) closes every channel, heads untouched.
  gSAFE.IERR = -7;
  MACL02(0);
  EXPECT_EQ(gSAFE.IERR, -7);
  EXPECT_EQ(slotWord(2, 15), 0);
  EXPECT_EQ(slotWord(3, 15), 0);
  EXPECT_EQ(words(path("a.qvd")), headBefore);
  // A full disk while the heads and buffers are written: -7, all closed.
  reset_storage_state();
  installFaultyDisk();
  openLibrary();
  open(2, path("c.qvd"), "NEW", 11);
  open(3, path("d.qvd"), "NEW", 12);
  ip = 1025;
  MAWS02(2, ip, 3000, data.data());
  ip = 1025;
  MAWS02(3, ip, 3000, data.data());
  faults().writeBudget = 0;
  MACL02(0);
  EXPECT_TRUE(gSAFE.IERR == -7 || gSAFE.IERR == -2);
  EXPECT_EQ(slotWord(2, 15), 0);
  EXPECT_EQ(slotWord(3, 15), 0);
  EXPECT_EQ(gSAFE.NCDF, 0);
}

TEST_F(OpeningTest, ChecksAndTheArgumentListing) {
  struct Case {
    int ncda, nmdf, nsf, unit1, mnws;
    int code;
  };
  const Case cases[] = {{201, 7, 0, 10, 1, -2}, {99, 26, 0, 10, 1, -3}, {99, 7, -26, 10, 1, -4},
                        {5, 7, 0, 10, 1, -2},   {99, 7, 0, 10, 0, -1}};
  for (const Case& c : cases) {
    reset_storage_state();
    gSAFE.IPSWAL = gSAFE.IPSWMD = -1;
    int ncda = c.ncda, nsf = c.nsf, nwr = 0;
    std::vector<int> mnws(30, c.mnws), mmdfu(30, 0), mnwsr(30, 64), msfu(30, 0);
    mmdfu[0] = c.unit1;
    const int mcdfu[2] = {8, 9};
    OPEN00(ncda, c.nmdf, nsf, nwr, mnwsr.data(), mnws.data(), mcdfu, mmdfu.data(), msfu.data());
    EXPECT_EQ(gSAFE.IERR, c.code) << c.ncda << " " << c.nmdf << " " << c.nsf;
  }
  // The last refusal whole: MDOP00's lines, then OPEN00's with the listing.
  restart();
  gSAFE.IPSWAL = gSAFE.IPSWMD = -1;
  int ncda = 99, nsf = 0, nwr = 0;
  const int mnws[7] = {}, mcdfu[2] = {8, 9}, mmdfu[7] = {10, 0, 0, 0, 0, 0, 0};
  OPEN00(ncda, 7, nsf, nwr, nullptr, mnws, mcdfu, mmdfu, nullptr);
  EXPECT_EQ(gSAFE.IERR, -1);
  const std::vector<std::string> expected = {
      "     *** MNWS(I)=0 I=       1 ILLEGAL FOR STANDARD VERSION ***",
      "", "", "",
      " *** ERROR RETURN FROM MDOP00 ***",
      "",
      "     ERROR FLAG = -6",
      "", "", "",
      " *** ERROR RETURN FROM OPEN00 ***",
      "",
      "     ERROR FLAG = -1",
      "",
      "     ENTERING OPEN00 : NCDA=  99 NMDF=   7 NSF=   0 NWR= 1024",
      "",
      "      MNWS=",
      "     0     0     0     0     0     0     0",
      "",
      "      MCDFU=",
      "     8     9",
      "",
      "      MMDFU=",
      "    10     0     0     0     0     0     0"};
  EXPECT_EQ(printed(), expected);
}

// The entry and exit traces of a successful opening (IPSWAL above 2).
TEST_F(OpeningTest, TracesOfASuccessfulOpening) {
  openLibrary(3);
  ASSERT_EQ(gSAFE.IERR, 0);
  MACL02(0);
  const auto out = printed();
  const std::vector<std::string> listing = {
      "     ENTERING OPEN00 : NCDA=  99 NMDF=   7 NSF=   0 NWR=    0",
      "",
      "      MNWS=",
      "     1     1     1     1     1     1     1",
      "",
      "      MCDFU=",
      "     8     9",
      "",
      "      MMDFU=",
      "    10     0     0     0     0     0     0"};
  EXPECT_NE(std::search(out.begin(), out.end(), listing.begin(), listing.end()), out.end());
  const std::vector<std::string> leaving = {"     ", "", "     LEAVING OPEN00"};
  EXPECT_NE(std::search(out.begin(), out.end(), leaving.begin(), leaving.end()), out.end());
}

TEST_F(OpeningTest, TheProgramsOpeningWritesTheInitialHead) {
  gSAFE.LENGT = 99991;
  gSAFE.IPSWCD = gSAFE.IPSWMD = gSAFE.IPSWAL = gSAFE.IPSWSA = 0;
  int ncda = 99, nsf = 0, nwr = 0;
  const int mnws[7] = {1, 1, 1, 1, 1, 1, 1}, mcdfu[2] = {8, 9}, mmdfu[7] = {10, 0, 0, 0, 0, 0, 0};
  OPEN00(ncda, 7, nsf, nwr, nullptr, mnws, mcdfu, mmdfu, nullptr);
  ASSERT_EQ(gSAFE.IERR, 0);
  EXPECT_EQ(nwr, 1024);
  std::vector<int> head(31);
  int ip = 1;
  MARS02(1, ip, 31, head.data());
  std::vector<int> expected = label("SCRATCH ");
  for (int v : {6, 0, 1001, 1, 0, 0}) expected.push_back(v);
  for (int v : label("ALLOCATE")) expected.push_back(v);
  for (int v : {11, 1, 0, 0, 0, 1025, 2147483641, 1025, 1022, 0, 0}) expected.push_back(v);
  for (int v : label("IEND    ")) expected.push_back(v);
  for (int v : {5, 0, 0, 0, 0}) expected.push_back(v);
  EXPECT_EQ(head, expected);
  const auto out = printed();
  EXPECT_TRUE(contains(out, "1    CONTROL INFORMATION FROM TEVLIN DATA HANDLING SYSTEM."));
  EXPECT_TRUE(contains(out, "     Subroutine library version : TEVLIN 8.4-02 /"));
  EXPECT_TRUE(contains(out, "     MASTER-FILE AND CD-FILE OPENED ON UNITS   8 AND   9 FOR   99 CD-ARRAYS WITH BLOCKSIZE   1024"));
  MACL02(0);
}

// On a restart the allocation account already on the CD file is brought up
// to date: the page length NWR - 3 into word NWR - 3, and for every file
// opened now with a positive maximum length its last word plus one (the
// length over the file's words per real, 1 here, plus 1) into word
// 10 i + 6 of its record; a line for every file with a positive unit.
TEST_F(OpeningTest, RestartUpdatesTheAllocationAccount) {
  openLibrary();
  ASSERT_EQ(gSAFE.IERR, 0);
  auto put = [](int pos, int value) { NCDW01(10, pos, 1, &value); };
  put(1021, 0);
  put(16, 5);
  put(26, 9);
  const int file3 = ICDR00(10, 36);
  const int mmdfu[7] = {10, 11, 0, 0, 0, 0, 0};
  const int maxlen[7] = {4000, 0, 800, 0, 0, 0, 0};
  // Nothing while the library has failed.
  gSAFE.IERR = -4;
  ALRE03(1024, mmdfu, maxlen);
  gSAFE.IERR = 0;
  EXPECT_EQ(ICDR00(10, 16), 5);
  gSAFE.IPSWAL = 0;
  ALRE03(1024, mmdfu, maxlen);
  ASSERT_EQ(gSAFE.IERR, 0);
  EXPECT_EQ(ICDR00(10, 1021), 1021);
  EXPECT_EQ(ICDR00(10, 16), 4001);
  EXPECT_EQ(ICDR00(10, 26), 9);  // no maximum length
  EXPECT_EQ(ICDR00(10, 36), file3);  // not opened now
  MACL02(0);
  const auto out = printed();
  EXPECT_TRUE(contains(out, "     ALLOCATION ACCOUNT MODIFIED FOR MD-FILE NO.   1"));
  EXPECT_TRUE(contains(out, "     ALLOCATION ACCOUNT MODIFIED FOR MD-FILE NO.   2"));
  EXPECT_FALSE(contains(out, "     ALLOCATION ACCOUNT MODIFIED FOR MD-FILE NO.   3"));
}

TEST_F(OpeningTest, MemorySizeSettings) {
  const std::string settings = path("settings.txt");
  Text<80> computer;
  CMPNAM(computer);
  const std::string comp(rtrim(computer.view()));
  struct Case {
    std::string text;
    int size;
  };
  const std::vector<Case> cases = {{"MSIZE-HALDU-DHSBUF 2.5E6\n", 2500000},
                                   {"MSIZE-HALDU-DHSBUF 2.5\n", 0},
                                   {"MSIZE-HALDU-DHSBUF 4GB\n", 0},
                                   {"MSIZE 3000 " + comp + "=7000\n", 7000},
                                   {"MSIZE-HALDU 100\nMSIZE 200\n", 100},
                                   {"", 0}};
  for (const Case& c : cases) {
    writeFile(settings, c.text);
    setenv("ORVEX_SETTINGS", settings.c_str(), 1);
    reset_sysinfo_state();
    Text<20> prog("HALDU");
    PRGNAM("PUT", prog);
    int size = -1;
    MSIZ00("DHSBUF  ", size);
    EXPECT_EQ(size, c.size) << c.text;
  }
  unsetenv("ORVEX_SETTINGS");
  reset_sysinfo_state();
  int st = 0;
  EXPECT_EQ(TXIN00("  12 ", st), 12);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(TXIN00("3E10", st), 2147483647);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(TXIN00("abc", st), 0);
  EXPECT_EQ(st, -3);
}

// An extended buffer area of 8000000 bytes from the settings: LENEXT =
// 8000000 / NBYIN = 1000000 numbers; the area spans 1000000 - 3 = 999997
// indices, E = 999997 / (1024 + 5) = 971 buffers; with the next free word
// 568 of the program's opening, G = (99991 - 571 - 3 x 971 - 199) / 1032 =
// 93, the hashing table is the least prime above 3 x (93 + 971) + 1, 3203,
// and B = (99991 - (568 + 3203 + 5) - 199) / 1029 = 93 basic buffers.
TEST_F(OpeningTest, ExtendedBufferAreaFromTheSettings) {
  const std::string settings = path("settings.txt");
  writeFile(settings, "MSIZE-HALDU-DHSBUF 8000000\n");
  setenv("ORVEX_SETTINGS", settings.c_str(), 1);
  reset_sysinfo_state();
  Text<20> prog("HALDU");
  PRGNAM("PUT", prog);
  releaseExtendedArea();
  openLibrary(0);
  unsetenv("ORVEX_SETTINGS");
  reset_sysinfo_state();
  EXPECT_EQ(gSAFE.IERR, 0);
  EXPECT_EQ(gDhsParameters.LENEXT, 1000000);
  EXPECT_EQ(gSAFE.numberOfBuffers, 93 + 971);
  // Every buffer of both areas holds a sector and reads back.
  EXPECT_EQ(open(2, path("x.qvd"), "NEW", 11), "EMPTY");
  std::vector<int> data(1100 * 1024);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<int>(i * 7 + 1);
  for (int k = 0; k < 1100; ++k) {
    int ip = 1025 + 1024 * k;
    MAWS02(2, ip, 1024, data.data() + 1024 * k);
  }
  std::vector<int> back(data.size());
  int ip = 1025;
  MARS02(2, ip, static_cast<int>(back.size()), back.data());
  EXPECT_EQ(back, data);
  EXPECT_EQ(gSAFE.IERR, 0);
  MACL02(0);
  releaseExtendedArea();
  const auto out = printed();
  const std::vector<std::string> expected = {
      "     HASHING TABLE WITH   3203 ENTRIES AT INDEX  570",
      "     BUFFER AREA=   96213 BUFFER SIZE=  1024 NUMBER OF BUFFERS=   93",
      "     EXTENDED BUFFER AREA=      999997 BUFFER SIZE=  1024 NUMBER OF BUFFERS=  971",
  };
  for (const std::string& l : expected) EXPECT_NE(std::find(out.begin(), out.end(), l), out.end()) << l;
}

TEST_F(OpeningTest, AProgramRunLeavesNoScratchFiles) {
  const std::string tmp = path("scratch");
  fs::create_directory(tmp);
  fs::create_directory(path("run"));
  writeFile(path("run/HALDU.INP"),
            "HALDU   \n"
            "HALD\n"
            "MODE              0.        0.        1.\n"
            "LOAD\n"
            "DPTH             20.\n"
            "SEA     1.   0.   2.        8.        0.        0.       30.       -2.        0.\n"
            "END\n");
  const char* old = std::getenv("TMPDIR");
  const std::string keep = old ? old : "";
  setenv("TMPDIR", fs::absolute(tmp).c_str(), 1);
  const auto r = haldutest::runProgram(path("run"));
  if (old) setenv("TMPDIR", keep.c_str(), 1);
  else unsetenv("TMPDIR");
  EXPECT_EQ(r.exitCode, 2);  // the deck ends with input errors (HALD is no keyword)
  EXPECT_TRUE(fs::is_empty(tmp));
  const std::string listing = readFile(path("run/HALDU.LIS"));
  EXPECT_EQ(listing.find("CONTROL INFORMATION FROM TEVLIN"), std::string::npos);  // silent
  EXPECT_EQ(listing.find("ERROR RETURN FROM OPNDHS"), std::string::npos);
}

// Randomized transfers with closes and OLD reopens of two named MD-files
// against one reference vector per file: what was written and closed reads
// back after the reopen, and the file's data words on disk equal the
// reference after each close.
TEST_F(HeadTest, RandomTransfersSurviveCloseAndReopen) {
  const unsigned seed = 20261218;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  openLibrary();
  ASSERT_EQ(gSAFE.IERR, 0);
  const int span = 60000;
  int area[2] = {};
  std::vector<std::vector<int>> ref(2, std::vector<int>(span, 0));
  for (int f = 2; f <= 3; ++f) {
    const std::string name = path("r" + std::to_string(f) + ".qvd");
    ASSERT_EQ(open(f, name, "NEW", 10 + f), "EMPTY");
    int ff = f;
    area[f - 2] = IAMS03(ff, span);
    ASSERT_EQ(ff, f);
    std::vector<int> zero(span, 0);
    int ip = area[f - 2];
    MAWS02(f, ip, span, zero.data());
  }
  std::vector<int> buf;
  for (int step = 0; step < 120; ++step) {
    const int f = 2 + static_cast<int>(rng() % 2);
    auto& r = ref[static_cast<size_t>(f - 2)];
    const int op = static_cast<int>(rng() % 10);
    const int n = 1 + static_cast<int>(rng() % (rng() % 4 == 0 ? 20000 : 1500));
    const int start = static_cast<int>(rng() % static_cast<unsigned>(span - n));
    int ipt = area[f - 2] + start;
    if (op < 5) {
      buf.resize(static_cast<size_t>(n));
      for (auto& x : buf) x = static_cast<int>(rng());
      MAWS02(f, ipt, n, buf.data());
      std::copy(buf.begin(), buf.end(), r.begin() + start);
    } else if (op < 9) {
      buf.assign(static_cast<size_t>(n), 0);
      MARS02(f, ipt, n, buf.data());
      ASSERT_TRUE(std::equal(buf.begin(), buf.end(), r.begin() + start)) << "step " << step;
    } else {
      MACL02(f);
      ASSERT_EQ(gSAFE.IERR, 0) << "step " << step;
      const auto disk = words(path("r" + std::to_string(f) + ".qvd"));
      ASSERT_GE(disk.size(), static_cast<size_t>(area[f - 2] - 1 + span));
      EXPECT_TRUE(std::equal(r.begin(), r.end(), disk.begin() + (area[f - 2] - 1))) << "step " << step;
      ASSERT_EQ(open(f, path("r" + std::to_string(f) + ".qvd"), "OLD", 10 + f), "OLD");
    }
    ASSERT_EQ(gSAFE.IERR, 0) << "step " << step;
  }
  for (int f = 2; f <= 3; ++f) {
    std::vector<int> back(span);
    int ip = area[f - 2];
    MARS02(f, ip, span, back.data());
    EXPECT_EQ(back, ref[static_cast<size_t>(f - 2)]);
  }
  HCHK02();
  EXPECT_EQ(gSAFE.IERR, 0);
}
