// The bottom of the storage library: word files, file catalogue, channels,
// parameters, print line and time report.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "frame/files.h"
#include "storage/storage_internal.h"
#include "storage/time_report.h"
#include "storage_test_support.h"

using namespace storagetest;
using haldutest::readFile;
using haldutest::writeFile;

namespace {

int swapped(int w) { return static_cast<int>(__builtin_bswap32(static_cast<unsigned>(w))); }

void writeWords(const std::string& name, const std::vector<int>& words) {
  std::ofstream out(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(words.size() * 4));
}

// Opens a direct-access file through the catalogue at the channel record of slot 1.
int openDirect(const std::string& name, int status, int nws = 1024) {
  int mx = 0, st = status;
  return ICAT00(1, nws, mx, 20, name, st, 2);
}

class WordFileTest : public StorageTest {};
class CatalogueTest : public StorageTest {};
class ChannelTest : public StorageTest {};
class ParameterTest : public StorageTest {};

}  // namespace

TEST_F(WordFileTest, LengthsPartWordsAndSwappedReads) {
  writeFile(path("ten.bin"), "ABCDEFGHIJ");
  int err = -1, h = 0, nw = -1;
  CioOpen(2, err, h, nw, path("ten.bin") + "     ");
  ASSERT_GE(h, 1);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(nw, 2);  // 10 bytes: the trailing half word is not counted

  // 2 words asked where 6 bytes remain (from byte 4): one whole word.
  int buf[3] = {7, 7, 7};
  int done = 0;
  CioTransfer(h, 2, 1, 2, buf, err, done);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(buf[0], word("EFGH"));
  EXPECT_EQ(buf[2], 7);
  // With the swap flag set both words come back reversed, the part word too.
  int sbuf[2] = {0, 0};
  CioSetSwap(h, 1);
  CioTransfer(h, 2, 1, 2, sbuf, err, done);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(sbuf[0], word("HGFE"));
  EXPECT_EQ(std::memcmp(&sbuf[1], "\0\0JI", 4), 0);
  // A read at the end gives 0 words and leaves the buffer alone.
  CioTransfer(h, 2, 3, 2, buf, err, done);
  EXPECT_EQ(done, 0);
  // Writes through a swapped handle are refused, the caller's array untouched.
  int out[1] = {12345};
  CioTransfer(h, 1, 0, 1, out, err, done);
  EXPECT_EQ(done, -1);
  EXPECT_EQ(out[0], 12345);
  EXPECT_EQ(readFile(path("ten.bin")), "ABCDEFGHIJ");
  int st = 0;
  CioClose(h, err, st);
  EXPECT_EQ(st, 0);
}

// The vectored read gives each area what a read of that area alone gives:
// cut at the file's end (a part word moved but not counted), reversed on a
// swapped handle, continued after interrupted and short calls; it refuses
// when only pread was replaced, and fails as preadv fails.
TEST_F(WordFileTest, VectoredReadsMatchReadsOfEachArea) {
  std::string bytes;
  for (int i = 0; i < 42; ++i) bytes += static_cast<char>('A' + i % 26);
  writeFile(path("areas.bin"), bytes);  // 10 words and a half
  installFaultyDisk();
  faults().interruptEvery = 3;
  faults().maxChunk = 10;
  int err = 0, h = 0, nw = 0, done = 0;
  CioOpen(2, err, h, nw, path("areas.bin"));
  ASSERT_GE(h, 1);
  const int area = 4, stride = 5;  // areas of 4 words, 1 word apart
  const int requests[][2] = {{0, 12}, {1, 8}, {3, 12}, {8, 8}, {11, 4}, {0, 1}};
  for (int swap = 0; swap <= 1; ++swap) {
    CioSetSwap(h, swap);
    for (const auto& r : requests) {
      SCOPED_TRACE(std::to_string(r[0]) + " " + std::to_string(r[1]) + " swap " + std::to_string(swap));
      std::vector<int> single(16, 7), vectored(16, 7);
      int total = 0;
      for (int k = 0; k * area < r[1]; ++k) {
        CioTransfer(h, 2, r[0] + k * area, std::min(area, r[1] - k * area), single.data() + k * stride, err, done);
        ASSERT_GE(done, 0);
        total += done;
      }
      int* areas[3] = {vectored.data(), vectored.data() + stride, vectored.data() + 2 * stride};
      CioReadAreas(h, r[0], r[1], area, areas, err, done);
      EXPECT_EQ(err, 0);
      EXPECT_EQ(done, total);
      EXPECT_EQ(vectored, single);
    }
  }
  CioSetSwap(h, 0);
  std::vector<int> back(4, 7);
  int* one[1] = {back.data()};
  faults().readvErrno = EIO;
  CioReadAreas(h, 0, 4, 4, one, err, done);
  EXPECT_EQ(done, -1);
  EXPECT_EQ(err, EIO);
  faults().readvErrno = 0;
  cio_reset_backend();
  cio_backend().pread = faultyPread;
  CioReadAreas(h, 0, 4, 4, one, err, done);
  EXPECT_EQ(done, -1);
  EXPECT_EQ(err, ENOSYS);
  EXPECT_EQ(back, std::vector<int>(4, 7));
  cio_reset_backend();
  int st = 0;
  CioClose(h, err, st);
}

TEST_F(WordFileTest, NamesModesAndScratchFiles) {
  int err = 0, h = 0, nw = 0;
  // 513 characters after the cut: refused before any system call.
  CioOpen(3, err, h, nw, std::string(513, 'a') + "   ");
  EXPECT_EQ(h, -1);
  EXPECT_EQ(err, 0);
  // A 600-character field whose last 90 are blanks is a 510-character name.
  const std::string longName = std::string(255, 'b') + "/" + std::string(254, 'c');
  fs::create_directory(std::string(255, 'b'));
  CioOpen(3, err, h, nw, longName + std::string(90, ' '));
  EXPECT_GE(h, 1);
  int st = 0;
  CioClose(h, err, st);
  // NEW on an existing file fails with EEXIST; UNKNOWN keeps the content.
  writeFile(path("x.dat"), "12345678");
  CioOpen(1, err, h, nw, path("x.dat"));
  EXPECT_LT(h, 1);
  EXPECT_EQ(err, EEXIST);
  CioOpen(3, err, h, nw, path("x.dat"));
  EXPECT_EQ(nw, 2);
  CioClose(h, err, st);
  // A scratch file is private, created exclusively, and gone after its close.
  CioOpen(5, err, h, nw, path("scr.dat"));
  ASSERT_GE(h, 1);
  struct stat sb{};
  ASSERT_EQ(fstat(h, &sb), 0);
  EXPECT_EQ(sb.st_mode & 0777, 0600u);
  CioClose(h, err, st);
  EXPECT_FALSE(fs::exists(path("scr.dat")));
  // A handle far above 99 keeps its own swap flag.
  CioOpen(3, err, h, nw, path("x.dat"));
  const int high = fcntl(h, F_DUPFD, 200);
  CioSetSwap(high, 1);
  EXPECT_EQ(CioSwapFlag(high), 1);
  EXPECT_EQ(CioSwapFlag(h), 0);
  ::close(high);
  CioClose(h, err, st);
}

TEST_F(WordFileTest, TransferLimitLoopsAndErrorTexts) {
  // A request of 300 000 000 words moves at most 268 431 360 in one call.
  static size_t asked = 0;
  cio_backend().pread = [](int, void*, size_t n, off_t) -> ssize_t {
    asked = n;
    return static_cast<ssize_t>(n);
  };
  int buf[1];
  int err = 0, done = 0;
  CioTransfer(3, 2, 0, 300000000, buf, err, done);
  EXPECT_EQ(done, 268431360);
  EXPECT_EQ(asked, 268431360u * 4);
  cio_reset_backend();

  // Interrupted calls and partial transfers are continued without error.
  installFaultyDisk();
  faults().interruptEvery = 2;
  faults().maxChunk = 12;
  int h = 0, nw = 0, st = 0;
  CioOpen(3, err, h, nw, path("loop.dat"));
  std::vector<int> data(1000), back(1000);
  for (int i = 0; i < 1000; ++i) data[static_cast<size_t>(i)] = i * 7 + 1;
  CioTransfer(h, 1, 5, 1000, data.data(), err, done);
  EXPECT_EQ(done, 1000);
  EXPECT_EQ(err, 0);
  CioTransfer(h, 2, 5, 1000, back.data(), err, done);
  EXPECT_EQ(done, 1000);
  EXPECT_EQ(back, data);
  CioClose(h, err, st);

  // The error text is NUL-filled behind the system's text.
  Text<126> text;
  CioErrorText(ENOENT, text);
  const std::string msg = std::strerror(ENOENT);
  EXPECT_EQ(std::string(text.c, msg.size()), msg);
  EXPECT_EQ(text.c[msg.size()], '\0');
  EXPECT_EQ(text.c[125], '\0');
}

TEST_F(WordFileTest, RenameStatuses) {
  int err = 0, st = 0;
  CioRename(path("none"), path("other"), err, st);
  EXPECT_EQ(st, 1);
  writeFile(path("a"), "old");
  writeFile(path("b"), "target");
  CioRename(path("a"), path("b"), err, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(readFile(path("b")), "old");
  CioRename(std::string(513, 'n'), path("b"), err, st);
  EXPECT_EQ(st, -17);
}

TEST_F(CatalogueTest, BlankNamesScratchNamesAndStatuses) {
  int mx = 0, st = 1;
  ASSERT_EQ(ICAT00(1, 1024, mx, 12, "", st, 2), 0);
  EXPECT_TRUE(fs::exists(path("DHS0012")));
  EXPECT_EQ(st, 4);
  EXPECT_EQ(mx, 2147483640);
  EXPECT_EQ(dhs::W(1), 0);
  EXPECT_EQ(dhs::W(3), 12);
  EXPECT_EQ(dhs::W(4), 1024);
  EXPECT_EQ(dhs::W(5), 2);
  EXPECT_EQ(dhs::W(6), -1);
  EXPECT_EQ(ICLO00(1), 0);

  // SCRATCH on unit 12: the scratch prefix and SCR0012, created exclusively.
  Text<80> prefix;
  SCRNAM(prefix);
  const std::string scratch = std::string(rtrim(prefix)) + "SCR0012";
  writeFile(scratch, "left behind");
  st = 5;
  EXPECT_EQ(ICAT00(20, 1024, mx, 12, "", st, 2), -1);
  fs::remove(scratch);
  st = 5;
  ASSERT_EQ(ICAT00(20, 1024, mx, 12, "", st, 2), 0);
  EXPECT_EQ(st, 5);
  EXPECT_FALSE(fs::exists(scratch));  // nothing left behind in the scratch folder
  ICLO00(20);
  // A scratch name holding a "/" is used as given.
  fs::create_directory("tmp");
  st = 5;
  int iu = 0;
  ASSERT_EQ(ICAT00(39, 1024, mx, iu, "tmp/work.dat", st, 2), 0);
  ICLO00(39);

  // 2048 bytes opened UNKNOWN: data, extent 512; empty file opened OLD: 0, -1.
  writeFile(path("full.dat"), std::string(2048, 'x'));
  st = 3;
  ASSERT_EQ(ICAT00(1, 1024, mx, 12, path("full.dat"), st, 2), 0);
  EXPECT_EQ(st, 3);
  EXPECT_EQ(dhs::W(1), 512);
  ICLO00(1);
  writeFile(path("empty.dat"), "");
  st = 2;
  ASSERT_EQ(ICAT00(1, 1024, mx, 12, path("empty.dat"), st, 2), 0);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(dhs::W(1), -1);
  ICLO00(1);

  // A sequential scratch file through the scratch entry.
  gSAFE.nextFreeWord = 58;
  int unit = -9;
  ASSERT_EQ(ICSC00(unit, 64, mx), 0);
  EXPECT_EQ(unit, 58);
  EXPECT_EQ(mx, 1000000000);
  ICLO00(58);
}

TEST_F(CatalogueTest, ArgumentErrorsAndLongNames) {
  struct Case {
    int indu, nws, istat, iorg, iu, code;
    const char* detail;
  };
  const Case cases[] = {{0, 1024, 1, 2, 1, -1, "     INDU less equal 0 "},
                        {1, 0, 1, 2, 1, -2, "     NWS less equal 0 "},
                        {1, 1024, 4, 2, 1, -3, "     Illegal ISTAT :         4"},
                        {1, 1024, 7, 2, 1, -3, "     Illegal ISTAT :         7"},
                        {1, 1024, 1, 3, 1, -4, "     Illegal IORG :          3"},
                        {1, 1024, 1, 2, -4, -5, "     Negative unit number :"}};
  for (const Case& c : cases) {
    int mx = 0, st = c.istat;
    EXPECT_EQ(ICAT00(c.indu, c.nws, mx, c.iu, "f.dat", st, c.iorg), c.code);
  }
  // A name that a 260-character field would cut is refused, not truncated.
  int mx = 0, st = 3;
  fs::create_directory(std::string(130, 'q'));
  const std::string tooLong = std::string(130, 'q') + "/" + std::string(130, 'q');
  EXPECT_EQ(ICAT00(1, 1024, mx, 1, tooLong, st, 2), -17);
  EXPECT_TRUE(fs::is_empty(std::string(130, 'q')));
  const auto out = printed();
  for (const Case& c : cases) EXPECT_TRUE(contains(out, c.detail)) << c.detail;
  EXPECT_TRUE(contains(out, "  ** ERROR **, ICAT00 has detected an error "));
  EXPECT_TRUE(contains(out, " ROUTINE CMSG00 CALLED:"));
  EXPECT_FALSE(contains(out, "f.dat"));
}

TEST_F(CatalogueTest, FilesInTheOtherByteOrderAreReadOnly) {
  // MODEL.qvd written big-end first: word 0 = 2051 swapped, word 1 "TEVL".
  writeWords(path("MODEL.qvd"), {swapped(2051), word("TEVL"), word("IN  "), swapped(5)});
  struct Case {
    int status, expectedStatus, state;
    bool message;
  };
  const Case cases[] = {{2, 6, 2, true}, {6, 3, 2, false}, {3, 3, -2, false}};
  for (const Case& c : cases) {
    reset_storage_state();
    haldutest::UnitCapture cap(77);
    gSAFE.IW = 77;
    int mx = 0, st = c.status;
    ASSERT_EQ(ICAT00(1, 1024, mx, 30, path("MODEL.qvd"), st, 2), 0);
    EXPECT_EQ(st, c.expectedStatus);
    EXPECT_EQ(ISWP00(0, 1), c.state);
    int w[4];
    EXPECT_EQ(IINP00(1, 4, w, 0, 1), 4);
    if (c.state == 2) {
      EXPECT_EQ(w[0], 2051);  // numbers come back in order
      // Label characters are put back by TXSW00.
      EXPECT_EQ(TXSW00(1, w, 4), 3);
      EXPECT_EQ(w[1], word("TEVL"));
    }
    ICLO00(1);
    const auto out = cap.textLines();
    EXPECT_EQ(contains(out, " File is swapped, only read access is allowed."), c.message);
    EXPECT_EQ(contains(out, " File is swapped (autodetect)"), c.state == 2);
  }
  // A native ".QVD" file, and one under 8 bytes, stay native.
  gSAFE.IW = 6;
  writeWords(path("NATIVE.QVD"), {2051, word("TEVL"), word("IN  ")});
  writeFile(path("SHORT.QVD"), "ABCDEF");
  for (const char* name : {"NATIVE.QVD", "SHORT.QVD"}) {
    int mx = 0, st = 2;
    ASSERT_EQ(ICAT00(1, 1024, mx, 30, path(name), st, 2), 0);
    EXPECT_EQ(ISWP00(0, 1), -2);
    EXPECT_NE(st, 6);
    ICLO00(1);
  }
  EXPECT_TRUE(contains(printed(), " File is native"));
  // TXSW00 on a native file changes nothing.
  int text[3] = {2051, word("ABCD"), word("EFGH")};
  EXPECT_EQ(TXSW00(1, text), 0);
  EXPECT_EQ(text[1], word("ABCD"));
}

TEST_F(CatalogueTest, BackupBeforeNewFiles) {
  EXPECT_EQ(DAOP00(path("missing.dat"), 1), 0);
  writeFile(path("g.qvd"), "new");
  writeFile(path("g.qvd.bak"), "older");
  EXPECT_EQ(DAOP00(path("g.qvd"), 1), 0);
  EXPECT_EQ(readFile(path("g.qvd.bak")), "new");
  EXPECT_FALSE(fs::exists(path("g.qvd")));
  // A failing rename gives -205 and the system text, cut at its NUL.
  writeFile(path("g.qvd"), "again");
  installFaultyDisk();
  faults().failRename = true;
  EXPECT_EQ(DAOP00(path("g.qvd"), 1), -205);
  const auto out = printed();
  EXPECT_TRUE(contains(out, " *** ERROR ***, DAOP00 has detected CIO Rename  error:"));
  const std::string text = std::string("      ") + std::strerror(EACCES);
  bool exact = false;
  for (const auto& l : out) exact = exact || l == text;
  EXPECT_TRUE(exact);
}

TEST_F(ChannelTest, DirectSectorsExtentsAndEndOfData) {
  ASSERT_EQ(openDirect(path("ch.dat"), 1), 0);
  std::vector<int> buf(2048, 5);
  EXPECT_EQ(IOUT00(1, 100, buf.data(), 2048, 1), 1024);
  EXPECT_EQ(dhs::W(1), 3072);
  EXPECT_EQ(fs::file_size(path("ch.dat")), 3072u * 4);
  EXPECT_EQ(IINP00(1, 2048, buf.data(), 2048, 1), 1024);
  EXPECT_EQ(IINP00(1, 1024, buf.data(), 1000, 1), -1);
  EXPECT_EQ(IINP00(1, 1024, buf.data(), 3072, 1), -3);
  EXPECT_EQ(IOUT00(1, 0, buf.data(), 0, 1), 0);
  // The reversed direction: IOUT00 with a negative INDU reads.
  EXPECT_EQ(IOUT00(-1, 1024, buf.data(), 2048, 1), 1024);
  // The transfer counter: off gives 0; on, it sums the words moved.
  EXPECT_EQ(ICHK00(1, 1), 0);
  IBEG00(1);
  IOUT00(1, 1024, buf.data(), 0, 1);
  IINP00(1, 1024, buf.data(), 0, 1);
  EXPECT_EQ(ICHK00(1, 1), 2048);
  EXPECT_EQ(dhs::W(6), 0);
  IWAT00(1);
  EXPECT_EQ(ILEN00(1), 3072);
  EXPECT_EQ(ICOM00(1), 0);
  EXPECT_EQ(ICLO00(1), 0);
  const auto out = printed();
  EXPECT_TRUE(contains(out, " ** ERROR ** : Error detected in IOUT00( module IINP00) "));
  EXPECT_TRUE(contains(out, " *** Transfer address not at start of sector :       1000"));
  EXPECT_FALSE(contains(out, "3072"));

  // An existing file without data: the extent is unknown and grows negative.
  writeFile(path("old.dat"), "");
  ASSERT_EQ(openDirect(path("old.dat"), 2), 0);
  EXPECT_EQ(IOUT00(1, 1024, buf.data(), 0, 1), 1024);
  EXPECT_EQ(dhs::W(1), -1024);
  EXPECT_EQ(IINP00(1, 1024, buf.data(), 0, 1), 1024);
  ICLO00(1);
}

TEST_F(ChannelTest, SequentialRecordsRewindAndBackspace) {
  gSAFE.nextFreeWord = 1;
  int unit = -31, mx = 0;
  ASSERT_EQ(ICSC00(unit, 64, mx), 0);
  std::vector<int> rec(64);
  for (int i = 0; i < 3; ++i) {
    rec[0] = i;
    EXPECT_EQ(ITPO00(1, rec.data()), 64);
  }
  EXPECT_EQ(dhs::W(2), 1 + 3 * 64);
  EXPECT_EQ(ITPB00(1), 0);
  EXPECT_EQ(dhs::W(2), 1 + 2 * 64);
  EXPECT_EQ(ITPI00(1, rec.data()), 64);
  EXPECT_EQ(rec[0], 2);
  EXPECT_EQ(ITPR00(1), 0);
  EXPECT_EQ(dhs::W(2), 1);
  EXPECT_EQ(ITPI00(1, rec.data()), 64);
  EXPECT_EQ(rec[0], 0);
  ITPI00(1, rec.data());
  ITPI00(1, rec.data());
  EXPECT_EQ(ITPI00(1, rec.data()), -1);  // past the last record
  EXPECT_TRUE(contains(printed(), " *** ERROR ***  Error detected in ITPI00"));
  ICLO00(1);
}

TEST_F(ChannelTest, DiskFaultsReachTheCallers) {
  installFaultyDisk();
  ASSERT_EQ(openDirect(path("f.dat"), 1), 0);
  std::vector<int> buf(4096, 1);
  // A full disk after 5000 bytes: the first sector goes, the second is short.
  faults().writeBudget = 5000;
  EXPECT_EQ(IOUT00(1, 1024, buf.data(), 0, 1), 1024);
  EXPECT_EQ(IOUT00(1, 1024, buf.data(), 1024, 1), -7);
  EXPECT_EQ(gSAFE.IERR, -7);
  EXPECT_EQ(IOUT00(1, 1024, buf.data(), 2048, 1), -7);
  EXPECT_EQ(gSAFE.IERR, -7);
  faults().writeBudget = -1;
  // An I/O error on read: -1, IERR untouched, the system text cut at its NUL.
  gSAFE.IERR = 0;
  faults().readErrno = EIO;
  EXPECT_EQ(IINP00(1, 1024, buf.data(), 0, 1), -1);
  EXPECT_EQ(gSAFE.IERR, 0);
  faults().readErrno = 0;
  // A failing commit and a failing close are returned.
  faults().failFsync = true;
  EXPECT_EQ(ICOM00(1), -1);
  faults().failClose = true;
  EXPECT_EQ(ICLO00(1), -1);
  const auto out = printed();
  EXPECT_TRUE(contains(out, "Error status from direct access CIO write:"));
  EXPECT_TRUE(contains(out, "Error status from direct access CIO read:"));
  const std::string eio = std::string("      ") + std::strerror(EIO);
  bool exact = false;
  for (const auto& l : out) exact = exact || l == eio;
  EXPECT_TRUE(exact);
}

TEST_F(ChannelTest, DevFullIsAFullDisk) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  int mx = 0, st = 2;
  ASSERT_EQ(ICAT00(1, 1024, mx, 40, "/dev/full", st, 2), 0);
  std::vector<int> buf(1024, 3);
  EXPECT_EQ(IOUT00(1, 1024, buf.data(), 0, 1), -7);
  EXPECT_EQ(gSAFE.IERR, -7);
  ICLO00(1);
}

TEST_F(ParameterTest, SetGetAndRefusals) {
  haldutest::UnitCapture unit9(9);
  int v = 9;
  IDHS00("IW", v, 1);
  EXPECT_EQ(gSAFE.IW, 9);
  const auto nine = unit9.textLines();
  ASSERT_EQ(nine.size(), 1u);
  EXPECT_EQ(nine[0], "     Print unit:        IW     =     9");
  gSAFE.IW = 6;

  v = 3;
  IDHS00("NMDF", v, 1);
  EXPECT_EQ(gSAFE.NMDF, 0);
  gSAFE.NMDF = 4;
  v = 0;
  IDHS00("NMDF", v, 2);
  EXPECT_EQ(v, 4);
  // Sizes above the arrays behind them are refused and kept.
  v = kWorkAreaCapacity + 1;
  IDHS00("LENGT", v, 1);
  EXPECT_EQ(gSAFE.LENGT, 1000000);
  v = kRealWorkCapacity + 1;
  IDHS00("NWORK", v, 1);
  EXPECT_EQ(gSAFE.NWORK, 1000000);
  v = 40;
  IDHS00("MAXSUB", v, 1);
  EXPECT_EQ(gSAFE.MAXSUB, 40);
  // Switch names: a real one is set silently, a wrong one changes nothing.
  v = 3;
  IDHS00("IPSWMD", v, 1);
  EXPECT_EQ(gSAFE.IPSWMD, 3);
  v = 77;
  IDHS00("IPSWXX", v, 2);
  EXPECT_EQ(v, 77);
  v = 2;
  IDHS00("LZERO", v, 1);
  EXPECT_TRUE(gDhsParameters.LZERO);
  v = 0;
  IDHS00("LZERO", v, 1);
  EXPECT_FALSE(gDhsParameters.LZERO);
  v = 1;
  IDHS00("LASY", v, 1);
  IDHS00("LASY", v, 2);
  EXPECT_EQ(v, 1);
  IDHS00("NWR", v, 3);
  const auto out = printed();
  const std::vector<std::string> expected = {
      "",
      "     Not allowed to change parameter: NMDF",
      "",
      "",
      " *** ERROR return from IDHS00 ***",
      "",
      "     Not allowed to change parameter: LENGT",
      "",
      "",
      " *** ERROR return from IDHS00 ***",
      "",
      "     Not allowed to change parameter: NWORK",
      "",
      "",
      " *** ERROR return from IDHS00 ***",
      "     Submatrix size:    MAXSUB =    40",
      "     Files Not cleared: LZERO  =       0",
      "",
      "     Option value not recognized :         3"};
  EXPECT_EQ(out, expected);
}

// With IPSWAL above 2 every call is traced; a refused name ends with the
// error-return line, never with the leaving line.
TEST_F(ParameterTest, EntryAndExitTraces) {
  gSAFE.IPSWAL = 3;
  int v = 2;
  IDHS00("NMDF", v, 1);
  v = 0;
  IDHS00("NOSUCH", v, 2);
  v = 16000;
  IDHS00("DIRTRA", v, 1);
  const std::vector<std::string> expected = {
      "",
      "     Entering IDHS00: CPAR=NMDF IPAR=         2 IOP=   1",
      "",
      "     Not allowed to change parameter: NMDF",
      "",
      "",
      " *** ERROR return from IDHS00 ***",
      "",
      "     Entering IDHS00: CPAR=NOSUCH IPAR=         0 IOP=   2",
      "",
      "     Parameter name not recognized :NOSUCH",
      "",
      "",
      " *** ERROR return from IDHS00 ***",
      "",
      "     Entering IDHS00: CPAR=DIRTRA IPAR=     16000 IOP=   1",
      "     Direct transfer:   IDRTRA = 16000",
      "     Leaving IDHS00: CPAR=DIRTRA IPAR=     16000 IOP=   1"};
  EXPECT_EQ(printed(), expected);
}

TEST_F(ParameterTest, AccessorsAndVersion) {
  gSAFE.NMDF = 3;
  dhs::slotWord(1, 13) = 1002;
  dhs::slotWord(1, 14) = 1024;
  dhs::slotWord(1, 15) = 5000;
  dhs::slotWord(2, 13) = 1001;
  dhs::slotWord(2, 14) = 1;
  dhs::slotWord(2, 15) = 5000;
  dhs::slotWord(3, 13) = 1002;
  dhs::slotWord(3, 14) = 1;
  dhs::slotWord(3, 15) = 5000;
  EXPECT_EQ(NWSI02(1), 512);
  EXPECT_EQ(NWSI02(2), 1);
  EXPECT_EQ(NWSI02(3), 1);
  EXPECT_EQ(MDIP02(1), 1);
  EXPECT_EQ(MDPR02(1), 2);
  EXPECT_EQ(NWSI02(4), 0);
  EXPECT_EQ(gSAFE.IERR, -1);
  EXPECT_EQ(MDIP02(1), 0);  // silent while the library has failed
  Text<30> version;
  dhsVersionText(version);
  EXPECT_EQ(version.view().substr(0, 15), "TEVLIN 8.4-02 /");
  EXPECT_EQ(version.view().substr(26), "/DP ");
  EXPECT_EQ(version.col(18), '-');
  EXPECT_EQ(version.col(22), '-');
  const auto out = printed();
  EXPECT_TRUE(contains(out, " *** ERROR RETURN FROM NWSI02 ***"));
  EXPECT_TRUE(contains(out, "      IFILE=    4"));
  INCR00();
  EXPECT_EQ(NCNT00(), 1);
  EXPECT_EQ(IFLG00(), 0);
}

TEST_F(ParameterTest, PrintLineAndMessage) {
  Text<200> buf;
  buf = std::string(131, 'x') + "TAIL";
  PRLN05(buf);
  EXPECT_TRUE(is_blank(buf));
  Text<132> exact;
  exact = std::string(132, 'y');
  PRLN05(exact);
  CMSG00("     INDU less equal 0          0");
  const auto out = printed();
  const std::vector<std::string> expected = {
      "", "", "", "  ***WARNING*** FROM PRINT MODULE. ",
      " NEXT LINE HAS  200 CHARACTERS - TRUNCATED TO 132", " " + std::string(131, 'x'),
      " " + std::string(131, 'y'), " ROUTINE CMSG00 CALLED:", "      INDU less equal 0          0"};
  EXPECT_EQ(out, expected);
}

namespace {
double gClockNow = 0.0;
double testClock() { return gClockNow; }
}  // namespace

TEST_F(ParameterTest, TimeReport) {
  setTimeReportClock(testClock);
  float real = 0, cpu = 0, chan = 0;
  gClockNow = 3725.2;
  TIME00(real, cpu, chan, 2);
  EXPECT_NEAR(real, 3725.2f, 1e-3);
  // Across midnight the difference stays positive.
  gClockNow = 86390.0;
  TIME00(real, cpu, chan, 0);
  gClockNow = 86400.0 + 15.0;
  float start = real, c = cpu, ch = chan;
  TIME00(start, c, ch, 1);
  EXPECT_NEAR(start, 25.0f, 1e-3);
  EXPECT_NEAR(c, 0.0f, 1.0f);
  // MODE -5 prints the given values and measures nothing.
  real = 1.5f;
  cpu = 2.25f;
  chan = 0.0f;
  TIME00(real, cpu, chan, -5);
  EXPECT_EQ(real, 1.5f);
  const auto out = printed();
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out[1], "     REAL-CLOCK TIME:             0 01:02:05");
  EXPECT_EQ(out[2].substr(0, 36), "     TOTAL CPU TIME IN SECONDS:     ");
  EXPECT_EQ(out.back(), std::string(46, ' ') + "CPU Time:      2.25   Clock Time:      1.50   Channel Time:      0.00");
}
