// Marine growth of a member: the growth-table services, the MGRW look-up by
// elevation and member, the number of segments, and the load points of a
// member part with and without growth points, with the MDBG 222 print.
#include <cmath>
#include <cstring>
#include <memory>

#include "input/control_tables.h"
#include "input/hydro_tables.h"
#include "member_fixture.h"
#include "model/model_services.h"

namespace {

using mltest::MemberTest;

// A growth table of R rows and 9 columns, by columns.
struct Growth {
  int R;
  std::vector<float> t;
  explicit Growth(int rows) : R(rows), t(static_cast<size_t>(rows) * 9, 0.0f) {}
  float& operator()(int p, int c) { return t[(p - 1) + static_cast<size_t>(c - 1) * R]; }
  // Point p at elevation z with thickness th (other columns derived).
  void point(int p, float z, float th) {
    (*this)(p, 1) = 2.0f * z;
    (*this)(p, 2) = 0.0f;
    (*this)(p, 3) = z;
    (*this)(p, 4) = z / 20.0f;
    (*this)(p, 5) = th;
    (*this)(p, 6) = 0.01f;
    (*this)(p, 7) = 0.3f;
    (*this)(p, 8) = 1.0f;
  }
};

TEST(GrowthTables, CutUpwardAndDownward) {
  Growth g(10);
  g.point(1, 0, 0.1f);
  g.point(2, 10, 0.2f);
  g.point(3, 10, 0.2f);
  g.point(4, 20, 0.4f);
  int n = 4, status = 9;
  cutGrowthTable(5, 15, 10, 9, 3, g.t.data(), n, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(n, 4);
  const float z[4] = {5, 10, 10, 15}, th[4] = {0.15f, 0.2f, 0.2f, 0.3f};
  for (int p = 1; p <= 4; ++p) {
    EXPECT_FLOAT_EQ(g(p, 3), z[p - 1]);
    EXPECT_FLOAT_EQ(g(p, 5), th[p - 1]);
    EXPECT_FLOAT_EQ(g(p, 1), 2 * z[p - 1]);  // every column interpolated
  }

  Growth d(10);
  d.point(1, 20, 0.4f);
  d.point(2, 10, 0.2f);
  d.point(3, 10, 0.2f);
  d.point(4, 0, 0.1f);
  n = 4;
  cutGrowthTable(15, 5, 10, 9, 3, d.t.data(), n, status);
  ASSERT_EQ(n, 4);
  const float zd[4] = {15, 10, 10, 5};
  for (int p = 1; p <= 4; ++p) EXPECT_FLOAT_EQ(d(p, 3), zd[p - 1]);
  EXPECT_FLOAT_EQ(d(1, 5), 0.3f);
}

TEST(GrowthTables, SegmentSplitsAndMarks) {
  Growth g(12);
  g.point(1, 0, 0.1f);
  g.point(2, 10, 0.1f);
  g(2, 9) = 1.0f;  // a constant interval
  int n = 0;
  std::vector<int> marks(12);
  segmentGrowthTable(2, 12, 9, g.t.data(), 4, n, marks.data());
  ASSERT_EQ(n, 8);
  const float z[8] = {0, 2.5f, 2.5f, 5, 5, 7.5f, 7.5f, 10};
  const int mark[8] = {-1, 1, 1, 1, 1, 1, 1, -1};
  for (int p = 1; p <= 8; ++p) {
    EXPECT_FLOAT_EQ(g(p, 3), z[p - 1]) << p;
    EXPECT_EQ(marks[p - 1], mark[p - 1]) << p;
  }
  EXPECT_EQ(g(2, 9), 1.0f);  // the old upper end was a repeat: the new end is one too
  EXPECT_EQ(g(3, 9), 1.0f);

  // Boundaries on an interval end or within 2 cm of one split nothing.
  for (const float mid : {5.0f, 5.01f}) {
    Growth h(12);
    h.point(1, 0, 0.1f);
    h.point(2, mid, 0.1f);
    h.point(3, mid, 0.2f);
    h.point(4, 10, 0.2f);
    segmentGrowthTable(4, 12, 9, h.t.data(), 2, n, marks.data());
    EXPECT_EQ(n, 4) << mid;
  }
  // A changing interval marks its new end -9.
  Growth c(12);
  c.point(1, 0, 0.1f);
  c.point(2, 10, 0.3f);
  segmentGrowthTable(2, 12, 9, c.t.data(), 2, n, marks.data());
  ASSERT_EQ(n, 4);
  EXPECT_EQ(c(2, 9), -9.0f);
  EXPECT_EQ(c(3, 9), 1.0f);
  EXPECT_FLOAT_EQ(c(2, 5), 0.2f);
}

TEST(GrowthTables, HorizontalPartInEqualLengths) {
  Growth g(12);
  g.point(1, 5, 0.1f);
  g.point(2, 5, 0.1f);
  g(1, 1) = 0.0f;
  g(2, 1) = 9.0f;
  g(2, 4) = 1.0f;
  g(1, 4) = 0.0f;
  int n = 0;
  std::vector<int> marks(12);
  segmentGrowthTable(2, 12, 9, g.t.data(), 3, n, marks.data());
  ASSERT_EQ(n, 6);
  const float rl[6] = {0, 1 / 3.f, 1 / 3.f, 2 / 3.f, 2 / 3.f, 1};
  for (int p = 1; p <= 6; ++p) {
    EXPECT_NEAR(g(p, 4), rl[p - 1], 1e-6) << p;
    EXPECT_NEAR(g(p, 1), 9 * rl[p - 1], 1e-5) << p;
    EXPECT_FLOAT_EQ(g(p, 5), 0.1f);  // the growth of point 1
  }
}

// ------------------------------------------------------------ MGRW look-up

class GrowthLookup : public MemberTest {
 protected:
  // Rows: member 4 from 0 to 10 and 10 to 15; default rows 0-30; member 7
  // an interpolation table from z 5 to 12.
  void SetUp() override {
    MemberTest::SetUp();
    MarineGrowthTable& m = gMarineGrowthTable;
    const float rows[][7] = {
        {0, 10, 0.05f, 0.01f, 1, 4, 0.3f},   {10, 15, 0.08f, 0.02f, 0, 4, 0.4f},
        {0, 30, 0.02f, 0.005f, 1, 0, 0.2f},  {-1, 5, 0.10f, 0.03f, 1, 7, 0.5f},
        {-1, 12, 0.17f, 0.04f, 0, 7, 0.6f},
    };
    m.count = 5;
    for (int r = 1; r <= 5; ++r)
      for (int c = 1; c <= 7; ++c) m.rows(r, c) = rows[r - 1][c - 1];
  }
  struct Out {
    int inflg, ierr;
    float t, r, f;
  };
  static Out at(int imem, float z) {
    Out o{};
    GETMGR(gMarineGrowthTable.count, 100, imem, 6, z, 0.0f, gMarineGrowthTable.rows.data(), o.inflg, o.t, o.r, o.f,
           o.ierr);
    return o;
  }
};

TEST_F(GrowthLookup, IntervalsClosedBelowOpenAbove) {
  EXPECT_FLOAT_EQ(at(4, 0.0f).t, 0.05f);
  EXPECT_FLOAT_EQ(at(4, 10.0f).t, 0.08f);  // 10 belongs to the row that begins there
  EXPECT_EQ(at(4, 10.0f).inflg, 0);
  EXPECT_FLOAT_EQ(at(4, 9.99f).f, 0.3f);
  EXPECT_FLOAT_EQ(at(4, 15.0f).t, 0.02f);  // outside the member's rows: the default rows
  EXPECT_FLOAT_EQ(at(9, 3.0f).r, 0.005f);  // no rows of its own
  EXPECT_FLOAT_EQ(at(4, 31.0f).t, 0.0f);   // nothing applies
  // An interpolation table: inside its range by linear interpolation in z,
  // outside it the default rows.
  const Out o = at(7, 8.5f);
  EXPECT_FLOAT_EQ(o.t, 0.135f);
  EXPECT_FLOAT_EQ(o.f, 0.55f);
  EXPECT_EQ(o.inflg, 1);  // 0.5 rounded
  EXPECT_FLOAT_EQ(at(7, 13.0f).t, 0.02f);
  // Levels that do not increase make the interpolation fail.
  gMarineGrowthTable.rows(5, 2) = 5.0f;
  EXPECT_EQ(at(7, 8.5f).ierr, -1);
  const auto l = listing();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0], " *** ERROR RETURN FROM GETMGR");
  EXPECT_EQ(l[1], "     ERROR FLAG =    -1");
}

TEST_F(MemberTest, SegmentCounts) {
  // Rows: member 3 from 0 to 10 with SEG 2 and SLMIN 3; default row 0-50 with SEG 0.
  Array2<float, 10, 6> t;
  const float rows[][6] = {{0, 10, 2, 3, 0, 3}, {0, 50, 0, 0, 0, 0}, {50, 60, 1, 0, 2, 3}};
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 6; ++c) t(r, c) = rows[r - 1][c - 1];
  struct Case {
    int imem;
    float z, length, lambda;
    int nseg, ierr;
  } const cases[] = {
      {3, 5, 40, 10, 8, 0},     // 2 x 40 / 10
      {3, 5, 40, 2, 13, 0},     // 40 capped at 20; 40 / 20 below SLMIN 3: 40 / 3 rounded
      {3, 5, 12, 100, 2, 0},    // below 2: 2
      {0, 20, 100, 1, 20, 0},   // default row with SEG 0: the MSEG coefficient 1.5, capped at 20
      {0, 20, 30, 10, 4, 0},    // 1.5 x 30 / 10 = 4.5 truncated
      {3, 55, 30, -1, 15, 0},   // wind: 2, then SLMAX 2 gives 15
      {9, 70, 30, -1, 2, 0},    // no row: 2
      {3, 5, 30, 0, 0, -1},     // no reference length
  };
  for (const Case& c : cases) {
    const float p[3] = {0, 0, c.z};
    int nseg = -1, ierr = 0;
    GETSEG(3, 10, c.imem, 6, p, c.length, 1.5f, t.data(), c.lambda, nseg, ierr);
    EXPECT_EQ(nseg, c.nseg) << c.z << " " << c.length << " " << c.lambda;
    EXPECT_EQ(ierr, c.ierr);
  }
}

// ------------------------------------------------------------ load points

class LoadPoints : public MemberTest {
 protected:
  void SetUp() override {
    MemberTest::SetUp();
    members({31, 32});
    member(1, {0, 0, 0}, {0, 0, 30}, 1.0f);
    gMemberGeometryBlock.P1P2 = 30.0f;
    gMemberNodeTables.IMEMBG = 1;
  }
  static void part(float z1, float z2) {
    MemberGeometryBlock& g = gMemberGeometryBlock;
    g.XP1(3) = z1;
    g.XP2(3) = z2;
    gCurrentMemberState.XLENG = z2 - z1;
  }
  static float T(int p, int c) { return gSegmentedGrowthTable.T(p, c); }
};

TEST_F(LoadPoints, WithoutGrowthEqualSegments) {
  part(0, 18);
  gMemberLoopControl.NSEG = 3;
  int ierr = 9;
  MGSG84(ierr);
  EXPECT_EQ(ierr, 0);
  ASSERT_EQ(gSegmentedGrowthTable.NLCP, 6);
  const float z[6] = {0, 6, 6, 12, 12, 18};
  const float eq[6] = {0, 1, 1, 1, 1, 1};
  for (int p = 1; p <= 6; ++p) {
    EXPECT_FLOAT_EQ(T(p, 3), z[p - 1]);
    EXPECT_FLOAT_EQ(T(p, 4), z[p - 1] / 30.0f);
    EXPECT_EQ(T(p, 9), eq[p - 1]);
    EXPECT_EQ(T(p, 5), 0.0f);
  }
  EXPECT_EQ(gSegmentedGrowthTable.MGPLEN, 30.0f);

  // Automatic point selection: the selected twentieths 5 and 15 (of 3 segments).
  LAUTSG = -1;
  ISELPT.fill(-1);
  ISELPT(6) = 1;
  ISELPT(16) = 1;
  part(10, 30);
  MGSG84(ierr);
  ASSERT_EQ(gSegmentedGrowthTable.NLCP, 6);
  const float za[6] = {10, 15, 15, 25, 25, 30};
  for (int p = 1; p <= 6; ++p) EXPECT_FLOAT_EQ(T(p, 3), za[p - 1]);
  EXPECT_FLOAT_EQ(T(2, 4), 0.5f);
}

// Every division of equal segments, to the last bit, for every segment
// count: division k ends segment k and starts segment k + 1 at
// XP1 + (k / NSEG) (XP2 - XP1), reference length (distance of XP1 from P1
// + k XLENG / NSEG) / P1P2; the part's ends are its own points.
TEST_F(LoadPoints, EqualSegmentDivisionsForEverySegmentCount) {
  MemberGeometryBlock& g = gMemberGeometryBlock;
  const float a[3] = {0.0f, 0.0f, 2.5f}, b[3] = {7.9f, -4.4f, 23.7f};  // XP1 2.5 from P1
  for (int c = 1; c <= 3; ++c) {
    g.XP1(c) = a[c - 1];
    g.XP2(c) = b[c - 1];
  }
  const float xleng = 23.1357f;
  gCurrentMemberState.XLENG = xleng;
  for (int nseg = 1; nseg <= 20; ++nseg) {
    gMemberLoopControl.NSEG = nseg;
    int ierr = 9;
    MGSG84(ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(gSegmentedGrowthTable.NLCP, 2 * nseg);
    for (int k = 0; k <= nseg; ++k) {
      const float f = static_cast<float>(k) / nseg;
      const float rl = (2.5f + k * xleng / nseg) / 30.0f;
      for (const int row : {2 * k, 2 * k + 1}) {
        if (row < 1 || row > 2 * nseg) continue;
        for (int c = 1; c <= 3; ++c) {
          const float want = k == 0 ? a[c - 1] : k == nseg ? b[c - 1] : a[c - 1] + f * (b[c - 1] - a[c - 1]);
          EXPECT_EQ(T(row, c), want) << nseg << " " << row << " " << c;
        }
        EXPECT_EQ(T(row, 4), rl) << nseg << " " << row;
        EXPECT_EQ(T(row, 9), row > 1 ? 1.0f : 0.0f) << nseg << " " << row;
      }
    }
  }
}

TEST_F(LoadPoints, WithGrowthPointsCutAndDivided) {
  // Member 1 has two growth intervals: 0-15 and 15-30, of thickness 0.05
  // and 0.1; the part 5..25 is loaded in 4 segments.
  gMarineGrowthTable.count = 2;
  createMemberGrowthTables(8, 1);
  const float z[4] = {0, 15, 15, 30}, th[4] = {0.05f, 0.05f, 0.1f, 0.1f};
  MemberGrowthTables& m = gMemberGrowthTables;
  for (int p = 1; p <= 4; ++p) {
    m.point(p, 1, 3) = z[p - 1];
    m.point(p, 1, 4) = z[p - 1] / 30.0f;
    m.point(p, 1, 5) = th[p - 1];
  }
  m.MemberGrowthCounts[0] = 4;
  part(5, 25);
  gMemberLoopControl.NSEG = 4;
  int ierr = 9;
  MGSG84(ierr);
  EXPECT_EQ(ierr, 0);
  // Boundaries 10, 15 (an interval end: nothing) and 20.
  ASSERT_EQ(gSegmentedGrowthTable.NLCP, 8);
  const float zz[8] = {5, 10, 10, 15, 15, 20, 20, 25};
  for (int p = 1; p <= 8; ++p) EXPECT_FLOAT_EQ(T(p, 3), zz[p - 1]) << p;
  EXPECT_FLOAT_EQ(T(4, 5), 0.05f);
  EXPECT_FLOAT_EQ(T(5, 5), 0.1f);
  EXPECT_EQ(gSegmentedGrowthTable.marks(2), 1);
  EXPECT_EQ(gSegmentedGrowthTable.marks(4), -1);

  // A boundary 1 cm from the growth point at 15 is not inserted.
  part(5, 25.02f);
  gMemberLoopControl.NSEG = 2;  // boundary at 15.01
  MGSG84(ierr);
  EXPECT_EQ(gSegmentedGrowthTable.NLCP, 4);
}

// A part with growth, then parts of a member without growth points in
// fewer and in more segments: no thickness, roughness, density, inertia or
// EQ value or mark of the earlier part is left in any row.
TEST_F(LoadPoints, GrowthOfAnEarlierPartDoesNotLinger) {
  gMarineGrowthTable.count = 2;
  createMemberGrowthTables(8, 1);
  MemberGrowthTables& m = gMemberGrowthTables;
  const float z[4] = {0, 15, 15, 30};
  for (int p = 1; p <= 4; ++p) {
    m.point(p, 1, 3) = z[p - 1];
    m.point(p, 1, 4) = z[p - 1] / 30.0f;
    for (int c = 5; c <= 9; ++c) m.point(p, 1, c) = 0.1f * static_cast<float>(c);
  }
  m.MemberGrowthCounts[0] = 4;
  part(5, 25);
  gMemberLoopControl.NSEG = 4;
  int ierr = 9;
  MGSG84(ierr);
  ASSERT_EQ(gSegmentedGrowthTable.NLCP, 8);
  ASSERT_EQ(gSegmentedGrowthTable.marks(2), 1);
  ASSERT_EQ(T(3, 6), 0.6f);

  m.MemberGrowthCounts[0] = 0;
  for (const int nseg : {1, 3}) {
    gMemberLoopControl.NSEG = nseg;
    MGSG84(ierr);
    ASSERT_EQ(gSegmentedGrowthTable.NLCP, 2 * nseg);
    for (int p = 1; p <= 8; ++p) {
      const bool used = p <= 2 * nseg;
      for (int c = 5; c <= 8; ++c) EXPECT_EQ(T(p, c), 0.0f) << nseg << " " << p << " " << c;
      EXPECT_EQ(T(p, 9), used && p > 1 ? 1.0f : 0.0f) << nseg << " " << p;
      if (used) {
        EXPECT_EQ(gSegmentedGrowthTable.marks(p), -1) << nseg << " " << p;
      } else {
        EXPECT_EQ(T(p, 3), 0.0f) << nseg << " " << p;
      }
    }
    EXPECT_FLOAT_EQ(T(2 * nseg, 3), 25.0f);
  }

  // Bit for bit as the full work, which clears every row of the last call
  // before it fills the new ones: from the grown table of eight rows, parts
  // with and without growth points in fewer and in more rows.
  const struct {
    int points, nseg;
  } cases[] = {{0, 1}, {0, 3}, {0, 6}, {4, 2}, {4, 6}};
  for (const auto& c : cases) {
    m.MemberGrowthCounts[0] = 4;
    gMemberLoopControl.NSEG = 4;
    MGSG84(ierr);
    ASSERT_EQ(gSegmentedGrowthTable.NLCP, 8);
    const auto grown = std::make_unique<SegmentedGrowthTable>(gSegmentedGrowthTable);
    m.MemberGrowthCounts[0] = c.points;
    gMemberLoopControl.NSEG = c.nseg;
    MGSG84(ierr);
    const auto quick = std::make_unique<SegmentedGrowthTable>(gSegmentedGrowthTable);
    gSegmentedGrowthTable = *grown;
    for (int p = 1; p <= grown->NLCP; ++p) {
      for (int col = 1; col <= 9; ++col) gSegmentedGrowthTable.T(p, col) = 0.0f;
      gSegmentedGrowthTable.marks(p) = -1;
    }
    MGSG84(ierr);
    const SegmentedGrowthTable& full = gSegmentedGrowthTable;
    EXPECT_EQ(quick->NLCP, full.NLCP) << c.points << " " << c.nseg;
    EXPECT_EQ(std::memcmp(&quick->T, &full.T, sizeof full.T), 0) << c.points << " " << c.nseg;
    EXPECT_EQ(std::memcmp(&quick->marks, &full.marks, sizeof full.marks), 0) << c.points << " " << c.nseg;
  }
}

TEST_F(LoadPoints, MorePointsThanTheTableHoldsAreRefused) {
  // Equal segments: at the limit the table is filled, one beyond it the
  // part is refused with a line; segments between growth points likewise.
  for (const int points : {0, 4}) {
    if (points > 0) {
      gMarineGrowthTable.count = 2;
      createMemberGrowthTables(8, 1);
      MemberGrowthTables& m = gMemberGrowthTables;
      m.MemberGrowthCounts[0] = points;
      const float z[4] = {0, 10, 20, 30};
      for (int p = 1; p <= 4; ++p) {
        m.point(p, 1, 3) = z[p - 1];
        m.point(p, 1, 4) = z[p - 1] / 30.0f;
        m.point(p, 1, 5) = 0.05f;
      }
    }
    part(0, 30);
    int ierr = 9;
    if (points == 0) {
      gMemberLoopControl.NSEG = kMaxLoadSegments;
      MGSG84(ierr);
      EXPECT_EQ(ierr, 0);
      EXPECT_EQ(gSegmentedGrowthTable.NLCP, kMaxLoadPoints);
    }
    gMemberLoopControl.NSEG = points == 0 ? kMaxLoadSegments + 1 : 2 * kMaxLoadSegments;
    MGSG84(ierr);
    EXPECT_EQ(ierr, -1) << points;
    EXPECT_NE(listingText().find(" LOAD SEGMENTS, THE LIMIT IS      512"), std::string::npos) << points;
  }
}

TEST_F(LoadPoints, DebugPrintOfRoutineCode222) {
  MemberDebugTable& d = gMemberDebugTable;
  d.count = 1;
  const int row[8] = {0, 0, 0, 0, 31, 31, -1, 222};
  std::copy(row, row + 8, d.rows[0]);
  part(0, 30);
  gMemberLoopControl.NSEG = 2;
  int ierr = 0;
  MGSG84(ierr);
  const std::string text = listingText();
  for (const char* s : {" IBELM  = ", " IBELMEX=         31", "NOTE : this member is fully exposed.",
                        "NOTE: There is no MGRW defined for this member", "NOTE: There is NO MGRW at all.",
                        "------------------------   SEGMENTED    MGRW-DATA ------------------------", "INTERVAL"})
    EXPECT_NE(text.find(s), std::string::npos) << s;
  EXPECT_EQ(text.find("[-][ ]"), 0u);
}

TEST_F(MemberTest, DebugSelectionByRoutineCode) {
  members({41, 42, 43});
  member(2, {0, 0, 0}, {0, 0, 1}, 1.0f);
  gMemberLoopControl.ITYPE = 2;
  MemberDebugTable& d = gMemberDebugTable;
  d.count = 2;
  const int a[8] = {1, 0, 0, 0, 1, 3, 1, 300};    // another type
  const int b[8] = {0, 1, 0, 0, 42, 42, -1, 300};  // external number 42
  std::copy(a, a + 8, d.rows[0]);
  std::copy(b, b + 8, d.rows[1]);
  int flag = 0;
  DBGM84(300, flag);
  EXPECT_EQ(flag, 1);
  DBGM84(301, flag);
  EXPECT_EQ(flag, -1);
  member(3, {0, 0, 0}, {0, 0, 1}, 1.0f);
  DBGM84(300, flag);
  EXPECT_EQ(flag, -1);
}

}  // namespace
