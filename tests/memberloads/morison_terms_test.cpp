// Current at a point, Morison terms against Morison's equation, the
// amplitude-to-diameter coefficients, load-case numbers, BELOAD1 records
// against golden files, node-load sums and the per-point listing.
#include <cmath>
#include <fstream>
#include <limits>

#include "member_fixture.h"
#include "memberloads/module_data.h"
#include "numerics/plane_angle.h"
#include "storage/storage_services.h"

namespace {

using mltest::MemberTest;

// ------------------------------------------------------------------ current

class Current : public MemberTest {
 protected:
  // Table 1: levels 0, 10, 20 with in-line speeds 0.2, 0.6, 1.0.
  void SetUp() override {
    MemberTest::SetUp();
    DEPTH = 20.0f;
    CurrentTables& c = gCurrentTables;
    c.nTables = 2;
    c.nLevels(1) = 3;
    c.flag(1) = 1.0f;
    const float z[3] = {0, 10, 20}, s[3] = {0.2f, 0.6f, 1.0f};
    for (int i = 1; i <= 3; ++i) {
      c.Z(i, 1) = z[i - 1];
      c.VX(i, 1) = s[i - 1];
    }
    c.nLevels(2) = 1;  // a table of one level
    c.Z(1, 2) = 0.0f;
    gCurrentMemberState.CBETA = 0.6f;
    gCurrentMemberState.SBETA = 0.8f;
  }
  static int at(float z, float eta, int icstr, float vc[3], int table = 1) {
    const float p[3] = {1.0f, 2.0f, z};
    int ierr = 0;
    CVEL84(eta, p, table, icstr, vc, ierr);
    return ierr;
  }
};

TEST_F(Current, LevelsAroundTheTopOfTheProfile) {
  const float e = 1.0e-5f * 20.0f;
  float vc[3] = {9, 9, 9};
  ASSERT_EQ(at(20.0f, 0.0f, -1, vc), 0);  // on the top level: f = 1
  EXPECT_FLOAT_EQ(vc[0], 1.0f * 0.6f);
  EXPECT_FLOAT_EQ(vc[1], 1.0f * 0.8f);
  EXPECT_EQ(vc[2], 0.0f);
  ASSERT_EQ(at(20.0f + 0.5f * e, 0.0f, -1, vc), 0);  // half the tolerance above: extrapolated
  EXPECT_NEAR(vc[0] / 0.6f, 1.0f + 0.5f * e * 0.04f, 1e-6);
  const float before[3] = {vc[0], vc[1], vc[2]};
  EXPECT_EQ(at(20.0f + 2.0f * e, 0.0f, -1, vc), -1);  // twice the tolerance: no value, VC untouched
  for (int k = 0; k < 3; ++k) EXPECT_EQ(vc[k], before[k]);
  EXPECT_EQ(at(0.0f, 0.0f, -1, vc, 2), -1);  // one level
}

TEST_F(Current, StretchedToTheInstantaneousSurface) {
  float vc[3];
  const float eta = 2.0f;
  // The instantaneous surface maps onto the still-water level of the profile.
  ASSERT_EQ(at(20.0f + eta, eta, 0, vc), 0);
  EXPECT_FLOAT_EQ(vc[0], 0.6f);
  // The sea bed stays on the sea bed; without stretching the same level gives another value.
  ASSERT_EQ(at(0.0f, eta, 0, vc), 0);
  EXPECT_FLOAT_EQ(vc[0], 0.2f * 0.6f);
  ASSERT_EQ(at(10.0f, -3.0f, 0, vc), 0);  // z' = 20 + (10 - 20 + 3) / (1 - 3/20)
  const float zs = 20.0f + (10.0f - 20.0f + 3.0f) / (1.0f - 3.0f / 20.0f);
  EXPECT_NEAR(vc[0], (0.2f + 0.04f * zs) * 0.6f, 1e-6);
  ASSERT_EQ(at(10.0f, 0.0f, 0, vc), 0);  // no elevation: stretching changes nothing
  EXPECT_FLOAT_EQ(vc[0], 0.6f * 0.6f);
}

TEST_F(Current, ComponentsAndFactor) {
  CurrentTables& c = gCurrentTables;
  c.flag(1) = -1.0f;
  for (int i = 1; i <= 3; ++i) {
    c.VX(i, 1) = -1.0f;
    c.VY(i, 1) = 0.0f;
    c.VZ(i, 1) = 0.1f * i;
  }
  gMemberLoadWorkBlock.CURFAC = 0.5f;
  float vc[3];
  ASSERT_EQ(at(5.0f, 0.0f, -1, vc), 0);
  EXPECT_FLOAT_EQ(vc[0], -0.5f);
  EXPECT_FLOAT_EQ(vc[1], 0.0f);
  EXPECT_FLOAT_EQ(vc[2], 0.075f);
  gMemberLoadWorkBlock.CURFAC = 0.0f;
  ASSERT_EQ(at(5.0f, 0.0f, -1, vc), 0);
  EXPECT_EQ(vc[0], 0.0f);
}

TEST(Angle, ExactOnTheAxes) {
  constexpr float kPi = 3.14159265f;
  EXPECT_FLOAT_EQ(ANGL84(0.0f, -1.0f), kPi);
  EXPECT_FLOAT_EQ(ANGL84(-1.0f, 0.0f), -kPi / 2);
  EXPECT_FLOAT_EQ(ANGL84(1.0f, 0.0f), kPi / 2);
  EXPECT_EQ(ANGL84(0.0f, 0.0f), 0.0f);
  EXPECT_EQ(ANGL84(0.0f, 3.0f), 0.0f);
  EXPECT_FLOAT_EQ(ANGL84(1.0f, 1.0f), kPi / 4);
}

// ------------------------------------------------------------ Morison terms

// Morison, O'Brien, Johnson and Schaaf (1950): per unit length, normal to
// the member, f = rho CM pi D^2/4 du/dt + rho CD D/2 |u| u with the relative
// velocity of wave and current; the axial drag is pi/2 rho D CD2 |u2| u2.
TEST_F(MemberTest, MorisonTermsAgainstTheEquation) {
  CurrentMemberState& s = gCurrentMemberState;
  MemberGeometryBlock& g = gMemberGeometryBlock;
  const double rho = 1030.0, Di = 1.3, Dd = 1.1;
  gEnvironmentConstants.waterDensity = static_cast<float>(rho);
  const double cd[3] = {0.8, 0.05, 0.9}, cm[3] = {1.9, 0.5, 2.1};
  const double u[3] = {1.5, -0.4, -0.7}, c[3] = {0.3, 0.1, 0.2}, a[3] = {0.6, 0.2, -1.1};
  for (int k = 1; k <= 3; ++k) {
    s.CD(k) = static_cast<float>(cd[k - 1]);
    s.CM(k) = static_cast<float>(cm[k - 1]);
    g.WVEL(k) = static_cast<float>(u[k - 1]);
    g.CVEL(k) = static_cast<float>(c[k - 1]);
    g.WACC(k) = static_cast<float>(a[k - 1]);
  }
  const double pi = 3.14159265358979;
  for (int opt1 : {0, 1}) {
    gSpecialOptions.OPT[0] = opt1;
    float fi[3], fd[3];
    MORD84(static_cast<float>(Di), static_cast<float>(Dd), fi, fd);
    double v[3];
    for (int k = 0; k < 3; ++k) v[k] = u[k] + c[k];
    const double speed = std::sqrt(v[0] * v[0] + (opt1 ? v[1] * v[1] : 0.0) + v[2] * v[2]);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(fi[k], rho * cm[k] * pi * Di * Di / 4 * a[k], 1e-3) << k;
    EXPECT_NEAR(fd[0], 0.5 * rho * cd[0] * Dd * speed * v[0], 1e-3);
    EXPECT_NEAR(fd[2], 0.5 * rho * cd[2] * Dd * speed * v[2], 1e-3);
    EXPECT_NEAR(fd[1], pi / 2 * rho * Dd * cd[1] * std::fabs(v[1]) * v[1], 1e-3);
  }
}

TEST_F(MemberTest, PurelyAxialFlowGivesAxialDragOnly) {
  CurrentMemberState& s = gCurrentMemberState;
  MemberGeometryBlock& g = gMemberGeometryBlock;
  s.CD(1) = s.CD(3) = 1.0f;
  s.CD(2) = 0.1f;
  g.WVEL(2) = 2.0f;
  float fi[3], fd[3];
  MORD84(1.0f, 1.0f, fi, fd);
  EXPECT_EQ(fd[0], 0.0f);
  EXPECT_EQ(fd[2], 0.0f);
  EXPECT_NEAR(fd[1], 1.5707964 * 0.1 * 1025.0 * 4.0, 1e-2);
}

// ------------------------------------------ amplitude-to-diameter coefficients

class AmplitudeOverDiameter : public MemberTest {
 protected:
  // Levels -20 .. 0 in steps of 0.2; moments of a unit spectrum decaying
  // linearly with depth to a tenth at the sea bed.
  void SetUp() override {
    MemberTest::SetUp();
    Array2<float, 101, 4>& t = gNewWaveLevelMoments.ZM;
    for (int j = 1; j <= 101; ++j) {
      const float z = -(101 - j) * 20.0f / 100.0f;
      const float f = 1.0f + 0.9f * z / 20.0f;
      t(j, 1) = z;
      t(j, 2) = 0.25f * f;  // m0
      t(j, 3) = 0.30f * f;  // m1
      t(j, 4) = 0.40f * f;  // m2
    }
  }
  static int cof(int type, float z, float dia, float cvel, float a, float& cd, float& cm, float& ad) {
    int istat = 99;
    FCOF84(type, z, dia, cvel, a, cd, cm, ad, istat);
    return istat;
  }
};

TEST_F(AmplitudeOverDiameter, AtTheSurfaceAndBelowIt) {
  float cd, cm, ad;
  // At still water: E = A, TM = 2 pi m0/m1; D = 1 m, no current: A/D = 5.
  ASSERT_EQ(cof(1, 0.0f, 1.0f, 0.0f, 5.0f, cd, cm, ad), 0);
  EXPECT_FLOAT_EQ(ad, 5.0f);
  EXPECT_FLOAT_EQ(cd, 0.7f);
  EXPECT_FLOAT_EQ(cm, 1.7f);
  ASSERT_EQ(cof(2, 0.0f, 1.0f, 0.0f, 5.0f, cd, cm, ad), 0);
  EXPECT_FLOAT_EQ(cd, 1.3f);
  EXPECT_FLOAT_EQ(cm, 1.5f);
  // A current below the velocity amplitude adds a quarter period of drift.
  const float G = std::sqrt(0.40f / 0.25f) * 5.0f, TM = 6.2831855f * 0.25f / 0.30f;
  ASSERT_EQ(cof(1, 0.0f, 2.0f, 1.0f, 5.0f, cd, cm, ad), 0);
  ASSERT_LT(1.0f, G);
  EXPECT_NEAR(ad, (5.0f + 0.25f * TM * 1.0f) / 2.0f, 1e-5);
  // 10 m down the moments are scaled by 0.55: E = sqrt(0.55) A.
  ASSERT_EQ(cof(1, -10.0f, 1.0f, 0.0f, 4.0f, cd, cm, ad), 0);
  EXPECT_NEAR(ad, std::sqrt(0.55f) * 4.0f, 1e-5);
  EXPECT_NEAR(cm, 2.0f - 0.3f * (ad - 1.0f) / 4.0f, 1e-5);
}

TEST_F(AmplitudeOverDiameter, CurrentFasterThanTheWaveGivesTheLastRow) {
  float cd, cm, ad;
  ASSERT_EQ(cof(2, 0.0f, 1.0f, 50.0f, 5.0f, cd, cm, ad), 0);
  EXPECT_EQ(ad, 26.0f);
  EXPECT_FLOAT_EQ(cd, 1.1f);
  EXPECT_FLOAT_EQ(cm, 1.3f);
  ASSERT_EQ(cof(1, 0.0f, 1.0f, 0.0f, 0.0f, cd, cm, ad), 0);  // A/D 0: the first row
  EXPECT_FLOAT_EQ(cd, 0.7f);
  EXPECT_FLOAT_EQ(cm, 2.0f);
}

TEST_F(AmplitudeOverDiameter, Statuses) {
  Array2<float, 101, 4>& t = gNewWaveLevelMoments.ZM;
  float cd = -1, cm = -1, ad = -1;
  EXPECT_EQ(cof(3, 0.0f, 1.0f, 0.0f, 5.0f, cd, cm, ad), -8);
  EXPECT_EQ(ad, -1.0f);  // outputs not set
  EXPECT_EQ(cof(1, 0.0f, 0.0f, 0.0f, 5.0f, cd, cm, ad), -3);
  EXPECT_EQ(cof(1, -20.5f, 1.0f, 0.0f, 5.0f, cd, cm, ad), -4);
  SetUp();
  t(101, 3) = 0.0f;
  EXPECT_EQ(cof(1, 0.0f, 1.0f, 0.0f, 5.0f, cd, cm, ad), -2);
  t(101, 2) = 0.0f;
  EXPECT_EQ(cof(1, 0.0f, 1.0f, 0.0f, 5.0f, cd, cm, ad), -1);
  SetUp();
  t(101, 1) = 0.5f;
  EXPECT_EQ(cof(1, 0.0f, 1.0f, 0.0f, 5.0f, cd, cm, ad), -5);
  SetUp();
  for (int j = 1; j <= 101; ++j) t(j, 3) = j == 101 ? 0.3f : 0.0f;  // m1 zero below the surface
  EXPECT_EQ(cof(1, -5.0f, 1.0f, 0.0f, 5.0f, cd, cm, ad), -7);
  SetUp();
  t(100, 1) = -1.0e-39f;  // a level closer to the next than the smallest normal number
  EXPECT_EQ(cof(1, -1.0e-40f, 1.0f, 0.0f, 5.0f, cd, cm, ad), -6);
  const auto l = listing();
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[l.size() - 2], "*** ERROR FROM FCOF84 ***");
  EXPECT_EQ(l.back(), "    ISTAT =         -6");
}

// ----------------------------------------------------------- load-case numbers

TEST_F(MemberTest, LoadCaseNumbersInBothModes) {
  gRunControlBlock.LONO = 101;
  gCardCountBlock.nDPTH = 3;
  gCardCountBlock.nSEA = 2;
  NSTAT = 40;
  DepthIndex = 2;
  MemberLoopControl& l = gMemberLoopControl;
  l.ISTAT = 5;
  l.ISEL = 3;
  l.ISEA = 2;
  int lc = 0, ilc = 0, ierr = 9;
  LDCS84(lc, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(lc, 101 + 5 - 1 + ((3 - 1) * 3 + 2 - 1) * 40);
  LDIX84(ilc, ierr);
  EXPECT_EQ(ilc, lc - 101 + 1);

  // Per-depth numbering: the offsets are the cumulative load cases of the
  // sea states before; O(1) is never added.
  gPrintControlBlock.perDepthNumbering = 1;
  gSeaStateCountTable.at(1, 2) = 12;  // through sea state 1
  gSeaStateCountTable.at(2, 2) = 30;  // through sea state 2 = one occurrence
  LDCS84(lc, ierr);
  EXPECT_EQ(lc, 101 + 5 - 1 + (3 - 1) * 30 + 12);
  l.ISEA = 1;
  LDCS84(lc, ierr);
  EXPECT_EQ(lc, 101 + 5 - 1 + (3 - 1) * 30);
  LDIX84(ilc, ierr);
  EXPECT_EQ(ilc, 5 + 60);
  gDepthLoadCaseTables.loadCasesThrough(1, 2) = 7;  // sea state 2 at depth 1
  EXPECT_EQ(PerDepthStartISTAT(2, 2), 7);
  EXPECT_EQ(PerDepthStartISTAT(2, 1), 0);
}

// ----------------------------------------------------------- BELOAD1 records

class ElementRecords : public MemberTest {
 protected:
  // The cases of make_beload_golden.py: (IEND, IARR, ITYPE, S).
  struct Case {
    int iend, iarr, itype;
    std::vector<float> s;
  };
  static std::vector<Case> cases() {
    return {
        {0, 0, 1, {7, 12, 0, 3, 10.0f, 0.0f, 4.0f, 10.0f, 1.0f, 2.0f, 3.0f, -4.0f, 5.5f, 6.0f, 0, 0, 0}},
        {1, 0, 1, {8, 12, 1, 2, 10.0f, 2.0f, 7.5f, 1, 0, -1, 2, 0, -2, 0.5f, 0.25f, 0.125f, -0.5f, -0.25f, -0.125f}},
        {0, 1, 1, {9, 13, 0, 4, 20.0f, -0.5f, 5.0f, 5.0f, 20.5f, 100, 0, 50, 200, 0, 60, 0, 0, 0, 0, 0, 0}},
        {0, 1, 1, {10, 13, 0, 4, 20.0f, 0.0f, 10.0f, 10.0f, 20.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0, 0, 2, {11, 14, 0, 3, 10.0f, 0.0f, 5.0f, 10.0f, 3, 0, 0, 0, 0, 0, 0, 0, -7}},
        {0, 0, 1, {12, 15, 0, 4, 10.0f, 0.0f, 5.0f, 5.0f, 10.0f, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}},
    };
  }
  static std::string write_all(int formatted) {
    haldutest::TempDir dir;
    const std::string path = dir.file(formatted ? "loads.fem" : "loads_u.fem");
    rio::OpenSpec how;
    how.file = path;
    how.status = "REPLACE";
    how.form = formatted ? "FORMATTED" : "UNFORMATTED";
    EXPECT_EQ(rio::open(4, how), 0);
    for (const Case& c : cases()) {
      int ierr = 0;
      BELW84(c.iend, 4, formatted, c.s.data(), ierr, c.iarr, c.itype);
      EXPECT_EQ(ierr, 0);
    }
    rio::close(4);
    return haldutest::readFile(path);
  }
};

TEST_F(ElementRecords, FormattedAndUnformattedAgainstGoldenFiles) {
  EXPECT_EQ(write_all(1), haldutest::readFile(mltest::fixture("beload_golden.fem")));
  EXPECT_EQ(write_all(0), haldutest::readFile(mltest::fixture("beload_golden_u.fem")));
}

TEST_F(ElementRecords, WriteFailureSetsMinusOne) {
  // A unit that is not connected cannot take the record.
  const std::vector<float> s = {7, 12, 0, 2, 10.0f, 0.0f, 10.0f, 1, 1, 1, 1, 1, 1};
  int ierr = 0;
  BELW84(0, 77, 1, s.data(), ierr, 0, 1);
  EXPECT_EQ(ierr, -1);
  ierr = -5;  // a status that came in negative stays
  BELW84(0, 77, 1, s.data(), ierr, 5, 1);
  EXPECT_EQ(ierr, -5);
}

// --------------------------------------------------------------- node loads

TEST_F(MemberTest, NodeLoadsSumAtTheirWordAddress) {
  mltest::openStorage(true);
  constexpr int kFile = 4;
  const int nlc = 5, nnod = 3;
  std::vector<float> zeros(static_cast<size_t>(nlc * nnod * 6), 0.0f);
  int ipt = 1;
  MAWT02(kFile, ipt, static_cast<int>(zeros.size()), zeros.data());
  const float a[6] = {1, 2, 3, 4, 5, 6}, b[6] = {10, 20, 30, 40, 50, 60};
  int ierr = 0;
  NODELO(4, 2, nlc, nnod, 0, 6, a, kFile, ierr);
  NODELO(4, 2, nlc, nnod, 0, 6, b, kFile, ierr);
  ASSERT_EQ(ierr, 0);
  // Block (ILC 4, INOD 2): ((2 - 1) 5 + 4 - 1) 6 + 1 = 49.
  float w[8];
  ipt = 48;
  MARD02(kFile, ipt, 8, w);
  EXPECT_EQ(w[0], 0.0f);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(w[k], 11.0f * k);
  EXPECT_EQ(w[7], 0.0f);
  // Forces only (three words) of another block.
  NODELO(1, 1, nlc, nnod, 0, 3, a, kFile, ierr);
  ipt = 1;
  MARD02(kFile, ipt, 4, w);
  EXPECT_EQ(w[2], 3.0f);
  EXPECT_EQ(w[3], 0.0f);
  mltest::closeStorage();
}

TEST_F(MemberTest, NodeLoadStorageFailure) {
  mltest::openStorage(false);  // storage file 4 is not open: the read fails
  const float a[3] = {1, 2, 3};
  int ierr = 0;
  NODELO(1, 1, 1, 1, 0, 3, a, 4, ierr);
  EXPECT_EQ(ierr, -1);
  const auto l = listing();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0], " *** ERROR RETURN FROM NODELO");
  EXPECT_EQ(l[1], "     ERROR FLAG =    -1");
  mltest::closeStorage();
}

// A distributed-load record or a node load with a value that is not a
// number (a coordinate of 1E30 gives such loads) is refused with an error
// line naming the member or the node and the load case: the record is not
// written and nothing is added to the node loads.
TEST_F(MemberTest, NonFiniteRecordsAndNodeLoadsAreRefusedNamingMemberOrNode) {
  members({101, 205});
  gMemberNodeTables.NODEX = {11, 12, 13};
  gRunControlBlock.LONO = 101;
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    int itype;
    std::vector<float> s;
  };
  const Case cases[] = {
      {"intensity NaN", 1, {17, 2, 0, 2, 10.0f, 0.0f, 10.0f, 1, nan, 1, 1, 1, 1}},
      {"position infinite", 1, {17, 2, 0, 2, 10.0f, -inf, 10.0f, 1, 1, 1, 1, 1, 1}},
      {"point value infinite", 2, {17, 2, 0, 1, 10.0f, 5.0f, -inf, 0, 0}},
  };
  haldutest::TempDir dir;
  const std::string path = dir.file("loads.fem");
  rio::OpenSpec how;
  how.file = path;
  how.status = "REPLACE";
  ASSERT_EQ(rio::open(4, how), 0);
  for (const Case& c : cases) {
    int ierr = 0;
    BELW84(0, 4, 1, c.s.data(), ierr, 0, c.itype);
    EXPECT_EQ(ierr, -1) << c.name;
  }
  rio::close(4);
  EXPECT_EQ(haldutest::readFile(path), "");

  mltest::openStorage(true);
  constexpr int kFile = 4;
  const int nlc = 5, nnod = 3;
  std::vector<float> zeros(static_cast<size_t>(nlc * nnod * 6), 0.0f);
  int ipt = 1;
  MAWT02(kFile, ipt, static_cast<int>(zeros.size()), zeros.data());
  const float v[6] = {1, 2, nan, 4, 5, 6};
  int ierr = 0;
  NODELO(4, 2, nlc, nnod, 0, 6, v, kFile, ierr);
  EXPECT_EQ(ierr, -1);
  float w[6];
  ipt = 49;  // block (ILC 4, INOD 2)
  MARD02(kFile, ipt, 6, w);
  for (const float x : w) EXPECT_EQ(x, 0.0f);
  mltest::closeStorage();

  const std::vector<std::string> l = listing();
  const std::string member = " *** ERROR: LOADS OF MEMBER     205 IN LOAD CASE        17 ARE NOT FINITE (NaN OR INFINITY)";
  EXPECT_EQ(std::count(l.begin(), l.end(), member), 3);
  EXPECT_EQ(std::count(l.begin(), l.end(),
                       " *** ERROR: LOADS OF NODE      12 IN LOAD CASE       104 ARE NOT FINITE (NaN OR INFINITY)"),
            1);
  EXPECT_EQ(std::count(l.begin(), l.end(), " *** ERROR RETURN FROM NODELO"), 1);
}

// ------------------------------------------------------- per-point listing

TEST_F(MemberTest, PerPointListingRowsAndCounter) {
  haldutest::TempDir dir;
  const int units[6] = {51, 52, 53, 54, 55, 46};
  for (int u : units) {
    const std::string name = dir.file("u" + std::to_string(u));
    rio::OpenSpec how;
    how.file = name;
    how.status = "REPLACE";
    ASSERT_EQ(rio::open(u, how), 0);
  }
  CurrentMemberState& s = gCurrentMemberState;
  MemberLoopControl& l = gMemberLoopControl;
  s.T = 12.0f;
  l.ISEA = 2;
  l.ISTEP = 3;
  l.ISEG = 4;
  s.CD(1) = 0.7f;
  s.CM(1) = 2.0f;
  gMemberGeometryBlock.WVEL(1) = 1.0f;
  const float xyz[3] = {1, 2, 10}, fi[3] = {100, 0, 0}, fd[3] = {50, 0, 0};
  MLPR84(51, 52, 53, 54, 55, 17, xyz, 2.5f, 1.2f, 1.3f, fi, fd);
  MLPR84(51, 52, 53, 54, 55, 17, xyz, 2.5f, 1.2f, 1.3f, fi, fd);
  gPointListingRows = 999999;
  MLPR84(51, 52, 53, 54, 55, 17, xyz, 2.5f, 1.2f, 1.3f, fi, fd);
  MLPR84(51, 52, 53, 54, 55, 17, xyz, 2.5f, 1.2f, 1.3f, fi, fd);
  for (int u : units) rio::close(u);
  const auto u1 = haldutest::lines(haldutest::readFile(dir.file("u51")));
  ASSERT_EQ(u1.size(), 5u);
  EXPECT_EQ(u1[0], "        Orig.per    App.per     Sup.ele     Indx        El.no       LCP         Sub.leng    "
                   "X-coord     Y-coord     Z-coord    ");
  EXPECT_EQ(u1[1].substr(0, 31), "      1 0.00000E+00 1.20000E+01");
  EXPECT_EQ(u1[2].substr(0, 7), "      2");
  // The counter stops at 1000000, which no longer fits its six columns.
  EXPECT_EQ(u1[3].substr(0, 7), " ******");
  EXPECT_EQ(u1[4].substr(0, 7), " ******");
  EXPECT_EQ(gPointListingRows, 1000000);
  const auto u2 = haldutest::lines(haldutest::readFile(dir.file("u52")));
  EXPECT_EQ(u2[1].size(), 1u + 6 + 7 * 12);  // seven values
  const auto u46 = haldutest::lines(haldutest::readFile(dir.file("u46")));
  EXPECT_EQ(u46[0], " Sea Stp Member  Diam  THMG    CD     CM  SEG Mudln   vel.1    vel.3    acc.1    acc.3   "
                    "Forc.1   Forc.3 ");
  // 1.3 m = 51.2 in; 10 m = 32.8 ft; 150 N = 0.010 kip.
  EXPECT_EQ(u46[1], "    2   3    17  51.2  0.00  0.7000  2.00  4   32.8    3.281    0.000    0.000    0.000    "
                    "0.010    0.000");
}

}  // namespace
