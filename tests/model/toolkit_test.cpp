// Toolkit services that need no model: file extensions, results-file stems,
// the integer stack, the occurrence transformation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/geo_access.h"
#include "model/model_services.h"
#include "results/qvx_slots.h"
#include "storage/storage_services.h"
#include "model/model_store.h"
#include "model/toolkit.h"
#include "model_fixture.h"

namespace {

using Toolkit = modeltest::MessageFixture;

// QVXEXT returns the extension for a file type, while a type prefixed with SET- stores the
// caller's text as the new one. That text stays in gToolkitExtensions, so the block is reset
// before the test and again after it, or .MOD would leak into later tests.
TEST_F(Toolkit, FileExtensions) {
  reset_block(gToolkitExtensions);
  Text<20> ext;
  QVXEXT("QVD", ext);
  EXPECT_EQ(ext.str(), padded(".QVD", 20));
  Text<20> mine(".MOD");
  QVXEXT("SET-FEM", mine);
  QVXEXT("FEM", ext);
  EXPECT_EQ(ext.str(), padded(".MOD", 20));
  QVXEXT("QVX", ext);
  EXPECT_EQ(ext.str(), padded(".QVX", 20));
  // An unknown type blanks the result, overwriting the .QVX left by the call before, and prints
  // one message.
  QVXEXT("XYZ", ext);
  EXPECT_EQ(ext.str(), std::string(20, ' '));
  reset_block(gToolkitExtensions);
  const std::vector<std::string> lines = printed();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("QVXEXT called with unknown file type: XYZ"), std::string::npos);
}

TEST_F(Toolkit, ResultsFileStems) {
  struct Case {
    int reference, type;
    const char* stem;
    int ierr;
  };
  // The stem joins R and the type with H and the reference, and must fit six characters. Reference
  // 1 drops the H part: type 7 gives R7. R345H12 would need seven, so the R part is dropped and
  // H12 remains; H123456 is itself seven long, hence -1.
  const Case cases[] = {{1, 7, "R7", 0},  {3, 7, "R7H3", 0}, {0, 7, "", -2},
                        {1, 0, "", -3},   {12, 345, "H12", 0}, {123456, 345, "", -1}};
  for (const Case& c : cases) {
    // The x filling and the 99 show that QVXNAM sets both outputs, blanking the stem on an error
    // too.
    Text<6> stem("xxxxxx");
    int ierr = 99;
    QVXNAM(c.reference, c.type, stem, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.reference << " " << c.type;
    EXPECT_EQ(rtrim(stem.view()), c.stem) << c.reference << " " << c.type;
  }
}

TEST_F(Toolkit, IntegerStack) {
  // The stack is shared by its callers, so start from a known empty state.
  ICLEAR();
  EXPECT_TRUE(IEMPTY());
  IPUSH(4);
  IPUSH(7);
  int v = 0;
  IPOP(v);
  EXPECT_EQ(v, 7);
  EXPECT_FALSE(IEMPTY());
  IPOP(v);
  EXPECT_EQ(v, 4);
  EXPECT_TRUE(IEMPTY());
}

TEST_F(Toolkit, OccurrenceTransformation) {
  GeoModelCommon& g = gGeoModelCommon;
  reset_block(g);
  // A rotation of 90 degrees about z and a translation (1, 2, 3), by columns.
  const float t[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
  // Stored by columns, the translation sits in elements 12 to 14.
  std::copy(t, t + 16, g.transformation);
  // GEOTRA ends the run when no occurrence is selected, as it does on a freshly reset block.
  g.current = 1;
  float p[3] = {1, 0, 5};
  // The point is changed in place: (1, 0, 5) rotates to (0, 1, 5), and the translation makes it
  // (1, 3, 8).
  GEOXFM(p);
  EXPECT_EQ(std::vector<float>(p, p + 3), (std::vector<float>{1, 3, 8}));
  float o[3];
  GEOORG(o);
  EXPECT_EQ(std::vector<float>(o, o + 3), (std::vector<float>{1, 2, 3}));
  float R[9];
  GEOTRA(R);  // the transpose of the rotation, by columns
  EXPECT_EQ(std::vector<float>(R, R + 9), (std::vector<float>{0, -1, 0, 1, 0, 0, 0, 0, 1}));
  const int keys[3] = {1001, 1002, 2001};
  // The position returned counts from 1. With a count of 0 even a key present in the array is not
  // found.
  EXPECT_EQ(GEOFND(2001, keys, 3), 3);
  EXPECT_EQ(GEOFND(3001, keys, 3), -1);
  EXPECT_EQ(GEOFND(1001, keys, 0), -1);
  int sw = 0;
  GEOLLC("GET", sw);
  EXPECT_EQ(sw, 1);
  reset_block(g);
}

TEST_F(Toolkit, OpeningTheStorageOnce) {
  reset_storage_state();
  const int cdUnits[2] = {8, 9};
  const int mdUnits[7] = {10, -11, -12, -13, -14, -15, -16};
  int status = 9;
  QVXTOL(kUnit, -1, 99, cdUnits, 7, 1, mdUnits, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gSAFE.IERR, 0);
  EXPECT_EQ(gSAFE.IW, kUnit);
  EXPECT_EQ(gSAFE.IPSWMD, -1);
  EXPECT_EQ(gToolkitStorageFiles.count, 7);
  // The unit was passed as -13 but is stored without its sign.
  EXPECT_EQ(gToolkitStorageFiles.units[3], 13);
  // The slot table of the program's 99 arrays, as a dump would list it.
  std::string dump;
  for (int k = 1; k <= 99; ++k) {
    const ArraySlot& s = gArraySlotTable.slots[k - 1];
    dump += std::to_string(k) + ":" + std::string(rtrim(s.text.view())) + ";";
  }
  std::string want;
  for (int k = 1; k <= 99; ++k) {
    const char* text = k <= 9 || k >= 51 ? "FREE"
                       : k == 10 || k >= 45 ? "INTERNAL QVXTOOL ARRAY"
                                            : "INTERNAL TEVLIN ARRAY";
    want += std::to_string(k) + ":" + text + ";";
  }
  EXPECT_EQ(dump, want);

  // A second call initialises nothing.
  int held = 0, st = 0;
  // Take a slot between the two calls: had the second one rebuilt the table, this slot would no
  // longer have status 1.
  QVXSLA("USER", "MINE", held, st);
  QVXTOL(kUnit, -1, 99, cdUnits, 7, 1, mdUnits, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gArraySlotTable.slots[held - 1].status, 1);
  MACL02(0);
  // Return to the unopened state, so that the oversized request below is tested as a first call.
  reset_storage_state();

  // More than 99 storage files are refused before anything is opened.
  std::vector<int> many(100, 0);
  QVXTOL(kUnit, -1, 99, cdUnits, 100, 1, many.data(), 0, status);
  EXPECT_EQ(status, -1);
  reset_storage_state();
  const std::vector<std::string> lines = printed();
  // The refusal is the first line printed, so the earlier successful calls wrote nothing.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(rtrim(lines[0]), "  *****    QVXTOOL ACCESS IS REFUSED      *****");
  EXPECT_EQ(rtrim(lines[2]), "  *****      NMD=     100, MAX=    99     *****");
  EXPECT_EQ(rtrim(lines[3]), "  ERROR RETURN FROM QVXTOL, ERROR FLAG =     -1");
}

using ToolkitDeathTest = modeltest::MessageFixture;

TEST_F(ToolkitDeathTest, StackOverflowAndTransformationWithoutOccurrenceEndTheRun) {
  // EXPECT_EXIT runs its block in a child process, so the parent's stack is untouched. The empty
  // pattern accepts any stderr output; the message itself is checked in the printed file. The loop
  // pushes kCapacity + 1 values, one too many.
  EXPECT_EXIT(
      {
        ICLEAR();
        for (int k = 0; k <= IntegerStack::kCapacity; ++k) IPUSH(k);
      },
      testing::ExitedWithCode(1), "");
  std::vector<std::string> lines = printed();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(rtrim(lines[0]), "  ERROR RETURN FROM IPUSH, ERROR FLAG=    -2");
  EXPECT_NE(lines[1].find("SYSTEM ERROR IN ROUTINE: IPUSH"), std::string::npos);

  // Start an empty file, so that the first line read back belongs to the next failure.
  ASSERT_EQ(rio::open(kUnit, {.file = path_, .status = "REPLACE"}), 0);
  EXPECT_EXIT(
      {
        ICLEAR();
        int v = 0;
        IPOP(v);
      },
      testing::ExitedWithCode(1), "");
  EXPECT_EQ(rtrim(printed()[0]), "  ERROR RETURN FROM IPOP, ERROR FLAG=    -1");

  ASSERT_EQ(rio::open(kUnit, {.file = path_, .status = "REPLACE"}), 0);
  EXPECT_EXIT(
      {
        reset_block(gGeoModelCommon);
        float R[9];
        GEOTRA(R);
      },
      testing::ExitedWithCode(1), "");
  lines = printed();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_NE(lines[0].find("SYSTEM ERROR IN ROUTINE: GEOTRA"), std::string::npos);
  EXPECT_NE(lines[1].find("No superelement has been selected. Please call GEOCUR first."), std::string::npos);
}

}  // namespace
