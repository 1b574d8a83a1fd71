// The member against the instantaneous surface: calm-sea pieces, crossings
// with a shifted wave profile, reversed and vertical members, a crossing on
// a profile point, a long member in a short wave, and the cuts of the loaded
// part at the sea bed and at the surface.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "member_fixture.h"

namespace {

using mltest::MemberTest;

constexpr float kTwoPi = 6.2831855f;

class SurfaceCut : public MemberTest {
 protected:
  float L = 100.0f, A = 1.0f, T = 8.0f;

  // The sea state's surface at time 0 over one wave length: eta = A cos(k s).
  void linear_table() {
    SurfaceProfileArrays& w = gSurfaceProfileArrays;
    w.work1.assign(NSURFP, 0.0f);
    w.work2.assign(NSURFP, 0.0f);
    for (int p = 1; p <= NSURFP; ++p) {
      const float s = (p - 1) * L / NSURFP;
      w.work1[p - 1] = s;
      w.work2[p - 1] = A * std::cos(kTwoPi * s / L);
    }
  }
  // Sets up member p1-p2 (heights relative to still water, depth 20) and
  // cuts it at time t. Returns NPC.
  int cut(std::array<float, 3> p1, std::array<float, 3> p2, float t, float heading = 0.0f) {
    const float P1[3] = {p1[0], p1[1], p1[2] + 20.0f}, P2[3] = {p2[0], p2[1], p2[2] + 20.0f};
    SFIN84(P1, P2, A, A, T, L, heading, 20.0f);
    int ierr = 0;
    SFGE84(ierr);
    EXPECT_EQ(ierr, 0);
    SurfaceCutOnePiece();
    SFTI84(t);
    SFPR84(0, ierr);
    EXPECT_EQ(ierr, 0);
    SFCT84(ierr);
    EXPECT_EQ(ierr, 0);
    return gSurfaceCutTable.NPC;
  }
  static std::vector<float> F() { return gSurfaceCutTable.F; }
  static std::vector<int> W() { return gSurfaceCutTable.W; }
};

TEST_F(SurfaceCut, CalmSea) {
  LCALM = -1;
  ASSERT_EQ(cut({0, 0, -5}, {0, 0, 5}, 0.0f), 2);
  EXPECT_FLOAT_EQ(F()[1], 0.5f);
  EXPECT_EQ(W(), (std::vector<int>{1, 0}));
  EXPECT_EQ(gMemberProfile.NP, 2);
  EXPECT_EQ(gMemberProfile.XPRF, (std::vector<float>{-10.0f, 11.0f}));
  // Upside down: the first piece is dry, the second wet.
  ASSERT_EQ(cut({0, 0, 3}, {4, 0, -1}, 0.0f), 2);
  EXPECT_FLOAT_EQ(F()[1], 0.75f);
  EXPECT_EQ(W(), (std::vector<int>{0, 2}));
  // Wholly below: one wet piece.
  ASSERT_EQ(cut({0, 0, -3}, {4, 0, -1}, 0.0f), 1);
  EXPECT_EQ(W()[0], 1);
}

TEST_F(SurfaceCut, CrossingsOfAnInclinedMemberInAWave) {
  linear_table();
  // From 5 below still water at s = 0 up to 5 above at s = 10: one crossing
  // where A cos(k (s - c t)) meets the member line.
  const float t = 2.0f;
  ASSERT_EQ(cut({0, 0, -5}, {10, 0, 5}, t), 2);
  const float c = L / T, k = kTwoPi / L;
  const float f = F()[1];
  const float s = 10.0f * f, h = -5.0f + 10.0f * f;
  EXPECT_NEAR(h, A * std::cos(k * (s - c * t)), 2e-3);
  EXPECT_EQ(W(), (std::vector<int>{1, 0}));
  // End 1 farther along the heading: the same member reversed lists its
  // pieces from P1 all the same.
  ASSERT_EQ(cut({10, 0, 5}, {0, 0, -5}, t), 2);
  EXPECT_NEAR(F()[1], 1.0f - f, 2e-4);
  EXPECT_EQ(W(), (std::vector<int>{0, 1}));  // the flags reversed with the pieces
  // Heading 90 degrees: the same member laid along y.
  ASSERT_EQ(cut({0, 0, -5}, {0, 10, 5}, t, kTwoPi / 4), 2);
  EXPECT_NEAR(F()[1], f, 2e-4);
}

// The member's profile sets only the entries near the member: everything
// read along the member (the spacing, the ends, the interpolated surface)
// must be what the whole table over the member's range gives.
TEST_F(SurfaceCut, MemberProfileReadsLikeTheWholeTable) {
  linear_table();
  struct Case {
    std::array<float, 3> p1, p2;
    float t, heading;
  };
  const Case cases[] = {
      {{0, 0, -10}, {10, 3, 5}, 2.0f, 0.0f},          // inclined, short
      {{-130, 0, -15}, {170, 0, 3}, 37.3f, 0.0f},     // three wave lengths long, many periods travelled
      {{60, 0, 4}, {-45, 0, -12}, 5.1f, 0.0f},        // reversed along the heading
      {{12, 40, -15}, {12, 40, 5}, 123.4f, 0.7f},     // vertical, another heading
      {{-1000, 0, -8}, {-990, 0, 2}, 0.0f, 0.0f},     // far upstream of the table origin
  };
  for (const Case& c : cases) {
    cut(c.p1, c.p2, c.t, c.heading);
    const SurfaceCutGeometry& g = gSurfaceCutGeometry;
    const float range[2] = {g.SMIN, g.SMAX};
    std::vector<float> x, e;
    int ierr = 0;
    SFPB84(range, g.OMEGA, g.TNOW, g.WLEN, x, e, ierr);
    ASSERT_EQ(ierr, 0);
    const MemberProfile& m = gMemberProfile;
    ASSERT_EQ(m.XPRF.size(), x.size());
    ASSERT_EQ(m.NP, static_cast<int>(x.size()));
    for (size_t i : {size_t{0}, size_t{1}, x.size() - 1}) {
      EXPECT_EQ(m.XPRF[i], x[i]) << i;
      EXPECT_EQ(m.EPRF[i], e[i]) << i;
    }
    for (int j = 0; j <= 200; ++j) {
      const float s = g.SMIN + (g.SMAX - g.SMIN) * static_cast<float>(j) / 200.0f;
      float mine = -99.0f, whole = -99.0f;
      SFEL84(m.NP, m.XPRF.data(), m.EPRF.data(), s, mine);
      SFEL84(static_cast<int>(x.size()), x.data(), e.data(), s, whole);
      EXPECT_EQ(mine, whole) << "s " << s << " t " << c.t;
    }
  }
}

TEST_F(SurfaceCut, VerticalMemberFindsTheSurfaceAtItsPosition) {
  linear_table();
  const float t = 1.3f, x = 37.0f;
  ASSERT_EQ(cut({x, 0, -10}, {x, 0, 10}, t), 2);
  const float eta = A * std::cos(kTwoPi / L * (x - L / T * t));
  EXPECT_NEAR(-10.0f + 20.0f * F()[1], eta, 1e-3);
  EXPECT_EQ(W(), (std::vector<int>{1, 0}));
}

TEST_F(SurfaceCut, EndOnTheSurface) {
  linear_table();
  // At t = 0 the surface at s = 25 (a quarter wave length) is at still water.
  // A member descending from there: its end-crossing is not counted, the
  // first piece is wet.
  ASSERT_EQ(cut({25, 0, 0.0005f}, {30, 0, -4}, 0.0f), 1);
  EXPECT_EQ(W()[0], 1);
  // Rising from there: dry.
  ASSERT_EQ(cut({25, 0, 0.0005f}, {30, 0, 4}, 0.0f), 1);
  EXPECT_EQ(W()[0], 0);
}

// A ramp profile of 1 m spacing whose point 250 lies exactly at still water.
void ramp_through_still_water() {
  SurfaceProfileArrays& w = gSurfaceProfileArrays;
  w.work1.assign(NSURFP, 0.0f);
  w.work2.assign(NSURFP, 0.0f);
  for (int p = 1; p <= NSURFP; ++p) {
    w.work1[p - 1] = static_cast<float>(p - 1);
    w.work2[p - 1] = (p - 250) * 0.0078125f;
  }
}

TEST_F(SurfaceCut, CrossingOnAProfilePointCountedOnce) {
  // A ramp whose point 250 lies exactly at still water, met by a horizontal
  // member at still water.
  ramp_through_still_water();
  L = 500.0f;
  ASSERT_EQ(cut({100, 0, 0}, {400, 0, 0}, 0.0f), 2);
  EXPECT_NEAR(F()[1], (249.0f - 100.0f) / 300.0f, 1e-6);
  EXPECT_EQ(W(), (std::vector<int>{0, 2}));  // the surface rises through the member
}

// The same crossing on a profile point with the member's start moved a
// metre (one profile spacing) at a time, so that the point falls at every
// place of the search and the segment after it is the next one searched.
TEST_F(SurfaceCut, CrossingOnAProfilePointWhereverTheMemberStarts) {
  ramp_through_still_water();
  L = 500.0f;
  for (int start = 100; start <= 240; ++start) {
    const float s1 = static_cast<float>(start);
    ASSERT_EQ(cut({s1, 0, 0}, {400, 0, 0}, 0.0f), 2) << start;
    EXPECT_NEAR(F()[1], (249.0f - s1) / (400.0f - s1), 1e-6) << start;
    EXPECT_EQ(W(), (std::vector<int>{0, 2})) << start;
  }
}

TEST_F(SurfaceCut, LongMemberInAShortWaveKeepsEveryPiece) {
  L = 10.0f;
  A = 1.5f;
  T = 2.5f;
  linear_table();
  // 200 m nearly horizontal just below still water: some forty crossings.
  const int npc = cut({0, 0, -0.1f}, {200, 0, 0.1f}, 0.7f);
  EXPECT_GT(npc, 35);
  ASSERT_EQ(static_cast<int>(F().size()), npc + 1);
  ASSERT_EQ(static_cast<int>(W().size()), npc);
  for (int k = 1; k <= npc; ++k) {
    EXPECT_LT(F()[k - 1], F()[k]);
    if (k > 1) {
      EXPECT_NE(W()[k - 1] > 0, W()[k - 2] > 0);
    }
    // Each piece is wet exactly when its middle lies below the surface.
    const float fm = 0.5f * (F()[k - 1] + F()[k]);
    const float s = 200.0f * fm, h = -0.1f + 0.2f * fm;
    const float eta = A * std::cos(kTwoPi / L * (s - L / T * 0.7f));
    EXPECT_EQ(W()[k - 1] > 0, h < eta) << k;
  }
}

// The cut of the plain search: SFSX84 on every segment of the member's
// range of the profile (the half of a crossing at a profile point that
// follows it skipped, a crossing at a lower end on the surface not
// counted), then the pieces between the crossings.
struct PlainCut {
  std::vector<float> F;
  std::vector<int> W;
};
PlainCut plain_cut() {
  const SurfaceCutGeometry& g = gSurfaceCutGeometry;
  const MemberProfile& m = gMemberProfile;
  const int np = static_cast<int>(m.XPRF.size());
  auto eta = [&](float s) {
    float e = 0.0f;
    SFEL84(np, m.XPRF.data(), m.EPRF.data(), s, e);
    return e;
  };
  const float etaA = eta(g.SMIN);
  const bool onSurface = !(std::fabs(etaA - g.HMIN) > 0.001f);
  const int w0 = onSurface ? (g.IEDESC == 2 || g.LHORIZ != 0 ? 1 : 0) : (g.HMIN < etaA ? 1 : 0);
  const double dx = static_cast<double>(m.XPRF[1]) - m.XPRF[0];
  const auto ka = static_cast<long long>(std::ceil((g.SMIN - m.XPRF[0]) / dx));
  const auto kb = static_cast<long long>(std::ceil((g.SMAX - m.XPRF[0]) / dx));
  const float member[4] = {g.SMIN, g.SMAX, g.HMIN, g.HMAX};
  std::vector<float> sb{g.SMIN}, zb{g.HMIN};
  int previous = 0;
  bool skipped = false;
  for (long long k = std::max(1LL, ka - 1); k <= std::min<long long>(kb + 1, np - 1); ++k) {
    if (previous == 11 || previous == 111) {
      previous = 0;
      continue;
    }
    const auto i = static_cast<size_t>(k - 1);
    const float segment[4] = {m.XPRF[i], m.XPRF[i + 1], m.EPRF[i], m.EPRF[i + 1]};
    float s = 0.0f, h = 0.0f;
    int code = -1;
    SFSX84(member, segment, s, h, code);
    previous = code;
    if (code != 1 && code != 11) continue;
    if (onSurface && !skipped) {
      skipped = true;
      continue;
    }
    sb.push_back(s);
    zb.push_back(eta(s));
  }
  if (sb.size() == 1) return {{0.0f, 1.0f}, {w0, 0}};
  sb.push_back(g.SMAX);
  zb.push_back(g.HMAX);
  const auto nb = static_cast<int>(sb.size());
  PlainCut c{std::vector<float>(static_cast<size_t>(nb), 0.0f), std::vector<int>(static_cast<size_t>(nb - 1), 0)};
  c.W[0] = 0.5f * (zb[0] + zb[1]) < eta(0.5f * (sb[0] + sb[1])) ? 1 : 0;
  for (int k = 1; k <= nb - 2; ++k) c.W[static_cast<size_t>(k)] = (c.W[0] + k + 1) % 2 == 0 ? 2 : 0;
  if (g.IEREV == 2) {
    std::reverse(sb.begin(), sb.end());
    std::reverse(zb.begin(), zb.end());
    std::reverse(c.W.begin(), c.W.end());
  }
  const double full = std::hypot(static_cast<double>(sb.back()) - sb[0], static_cast<double>(zb.back()) - zb[0]);
  for (int j = 1; j < nb - 1; ++j)
    c.F[static_cast<size_t>(j)] =
        static_cast<float>(std::hypot(static_cast<double>(sb[j]) - sb[0], static_cast<double>(zb[j]) - zb[0]) / full);
  c.F[static_cast<size_t>(nb - 1)] = 1.0f;
  return c;
}

// Members of every slope, length and heading at random times in a long and
// a short wave, and horizontal members along a ramp through profile points:
// the cut looks only at segments whose ends lie on different sides of the
// member, a block of them at a time, and gives the plain search's table to
// the last bit.
TEST_F(SurfaceCut, SearchGivesThePlainSearchsPieces) {
  std::mt19937 random(20261217);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  int crossings = 0;
  for (int n = 0; n < 400; ++n) {
    L = n % 2 == 0 ? 100.0f : 10.0f;
    A = n % 2 == 0 ? 1.0f : 1.5f;
    linear_table();
    const float span = n % 5 == 0 ? 0.0f : uniform(0.5f, 250.0f), rise = uniform(-4.0f, 4.0f);
    const float x1 = uniform(-200.0f, 200.0f), z1 = uniform(-3.0f, 3.0f);
    const std::array<float, 3> p1{x1, 0.0f, z1}, p2{x1 + (n % 3 == 0 ? -span : span), 0.0f, z1 + rise};
    cut(p1, p2, uniform(0.0f, 60.0f), uniform(0.0f, kTwoPi));
    const PlainCut want = plain_cut();
    ASSERT_EQ(W(), want.W) << n;
    ASSERT_EQ(F().size(), want.F.size()) << n;
    for (size_t k = 0; k < want.F.size(); ++k)
      EXPECT_EQ(std::bit_cast<std::uint32_t>(F()[k]), std::bit_cast<std::uint32_t>(want.F[k])) << n << " " << k;
    crossings += static_cast<int>(want.F.size()) - 2;
  }
  EXPECT_GT(crossings, 1000);  // the cases cross the surface many times
  SurfaceProfileArrays& w = gSurfaceProfileArrays;
  for (int p = 1; p <= NSURFP; ++p) {
    w.work1[p - 1] = static_cast<float>(p - 1);
    w.work2[p - 1] = (p - 250) * 0.0078125f;
  }
  L = 500.0f;
  for (int start = 100; start <= 240; start += 7) {
    cut({static_cast<float>(start), 0, 0}, {400, 0, 0}, 0.0f);
    const PlainCut want = plain_cut();
    EXPECT_EQ(W(), want.W) << start;
    EXPECT_EQ(F(), want.F) << start;
  }
}

TEST_F(SurfaceCut, ProfileNeedsAPositiveWaveLength) {
  linear_table();
  L = 0.0f;
  const float P1[3] = {0, 0, 15}, P2[3] = {0, 0, 25};
  SFIN84(P1, P2, A, A, T, L, 0.0f, 20.0f);
  int ierr = 0;
  SFGE84(ierr);
  SFPR84(0, ierr);
  EXPECT_EQ(ierr, -1);
  // Coinciding ends fail the geometry.
  SFIN84(P1, P1, A, A, T, 100.0f, 0.0f, 20.0f);
  SFGE84(ierr);
  EXPECT_EQ(ierr, -1);
}

// A member so far along the wave that the wave-length indices of its
// profile lie beyond the integers: both indices would saturate alike, pass
// the limit on the profile's span, and reach index arithmetic that
// overflows (or a table of one entry written at two). The profile is
// refused with a line naming the member, as the whole table is.
TEST_F(SurfaceCut, ProfileIndicesBeyondTheIntegersAreRefused) {
  linear_table();
  for (const float s : {1.0e30f, -1.0e30f, 3.0e11f}) {
    SCOPED_TRACE(s);
    const float P1[3] = {s, 0, 15}, P2[3] = {s, 0, 25};
    SFIN84(P1, P2, A, A, T, L, 0.0f, 20.0f);
    int ierr = 0;
    SFGE84(ierr);
    ASSERT_EQ(ierr, 0);
    SFTI84(0.0f);
    SFPR84(0, ierr);
    EXPECT_EQ(ierr, -1);
    const float range[2] = {s, s};
    std::vector<float> x, e;
    ierr = 0;
    SFPB84(range, kTwoPi / T, 0.0f, L, x, e, ierr);
    EXPECT_EQ(ierr, -1);
  }
  // Just within the integers the profile is built.
  const float s = 1.0e11f;
  const float P1[3] = {s, 0, 15}, P2[3] = {s, 0, 25};
  SFIN84(P1, P2, A, A, T, L, 0.0f, 20.0f);
  int ierr = 0;
  SFGE84(ierr);
  SFTI84(0.0f);
  SFPR84(0, ierr);
  EXPECT_EQ(ierr, 0);
  const std::vector<std::string> l = listing();
  const auto refused = std::count_if(l.begin(), l.end(), [](const std::string& line) {
    return line.find(" *** ERROR: THE SURFACE PROFILE OF MEMBER") == 0 &&
           line.find(" LIES MORE THAN 2**31 WAVE LENGTHS FROM THE WAVE'S ORIGIN") != std::string::npos;
  });
  EXPECT_EQ(refused, 6);
}

TEST(SurfaceElevation, ThreePointInterpolationAndEnds) {
  const float x[5] = {0, 1, 2, 3, 4}, e[5] = {0, 1, 4, 9, 16};  // e = x^2 is exact
  float eta = -1.0f;
  SFEL84(5, x, e, 2.5f, eta);
  EXPECT_FLOAT_EQ(eta, 6.25f);
  SFEL84(5, x, e, -3.0f, eta);
  EXPECT_EQ(eta, 0.0f);
  SFEL84(5, x, e, 9.0f, eta);
  EXPECT_EQ(eta, 16.0f);
  eta = 7.0f;
  SFEL84(1, x, e, 2.0f, eta);  // fewer than two points: unchanged
  EXPECT_EQ(eta, 7.0f);
  SFEL84(2, x, e, 2.0f, eta);  // a calm-sea profile
  EXPECT_EQ(eta, 0.0f);
  // The three points are those up to the first at or beyond S: on a table
  // point and just past one. Up to the second point the first height,
  // past the last the last height.
  const struct {
    float s, eta;
  } cases[] = {{2.0f, 4.0f},   {2.5f, 6.25f}, {3.0f, 9.0f},     {3.5f, 12.25f},      {4.0f, 16.0f},
               {4.001f, 16.0f}, {1.0f, 0.0f},  {1.001f, 1.002001f}, {0.5f, 0.0f}, {-0.5f, 0.0f}};
  for (const auto& c : cases) {
    SFEL84(5, x, e, c.s, eta);
    EXPECT_FLOAT_EQ(eta, c.eta) << c.s;
  }
}

// The projection onto the heading keeps the cosine and sine of the last
// heading: each call with another heading, one that differs only in the
// sign of a zero too, projects with its own.
TEST(SurfaceProjection, EachHeadingProjectsWithItsOwnAngle) {
  const float xy[4] = {-0.0f, 3.0f, 2.0f, -5.0f};  // x1, x2, y1, y2
  for (const float beta : {0.7f, 0.7f, 2.1f, 0.7f, -0.0f, 0.0f, -0.0f, 3.1415927f, 0.0f}) {
    float out[6];
    SFPJ84(xy, beta, 20.0f, out);
    const float c = std::cos(beta), n = std::sin(beta);
    const float s1 = xy[0] * c + xy[2] * n, s2 = xy[1] * c + xy[3] * n;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(out[0]), std::bit_cast<std::uint32_t>(s1)) << beta;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(out[1]), std::bit_cast<std::uint32_t>(s2)) << beta;
  }
}

// ------------------------------------------------------------- part cuts

class PartCut : public MemberTest {
 protected:
  void SetUp() override {
    MemberTest::SetUp();
    members({21});
    DEPTH = 20.0f;
    gMemberLoopControl.IW = 1;
    gMemberLoopControl.IWTHE = 9;
  }
  void part(std::array<float, 3> p1, std::array<float, 3> p2) {
    member(1, p1, p2, 1.0f);
    MemberGeometryBlock& g = gMemberGeometryBlock;
    CurrentMemberState& s = gCurrentMemberState;
    for (int i = 1; i <= 3; ++i) {
      g.XP1(i) = p1[i - 1];
      g.XP2(i) = p2[i - 1];
    }
    g.P1P2 = s.XLENG = ml_dist(p1, p2);
    s.DIST1 = s.DIST2 = 0.0f;
  }
  static float ml_dist(std::array<float, 3> a, std::array<float, 3> b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
  }
};

TEST_F(PartCut, VerticalMemberThroughBedAndCalmSurface) {
  part({0, 0, -5}, {0, 0, 30});
  int ierr = 0, notexp = 9;
  BINT84(ierr);
  EXPECT_EQ(ISBEND, 1);
  EXPECT_EQ(ISBLOW, -1);
  gCurrentMemberState.H = 0.0f;
  WINT84(notexp, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(notexp, 0);
  EXPECT_FLOAT_EQ(gCurrentMemberState.DIST1, 5.0f);
  EXPECT_FLOAT_EQ(gCurrentMemberState.DIST2, 10.0f);
  EXPECT_FLOAT_EQ(gCurrentMemberState.XLENG, 20.0f);
  EXPECT_FLOAT_EQ(gMemberGeometryBlock.XP1(3), 0.0f);
  EXPECT_FLOAT_EQ(gMemberGeometryBlock.XP2(3), 20.0f);
  EXPECT_EQ(IWET1, -1);
  EXPECT_EQ(IWET2, 0);
}

TEST_F(PartCut, BedCutCases) {
  struct Case {
    float z1, z2;
    int isbend, isblow;
  } const cases[] = {{2, 8, 0, 0}, {0, -4, 0, -1}, {-1, -4, 0, -1}, {6, -2, 2, -1}};
  for (const Case& c : cases) {
    part({0, 0, c.z1}, {8, 0, c.z2});
    int ierr = 0;
    BINT84(ierr);
    EXPECT_EQ(ISBEND, c.isbend) << c.z1;
    EXPECT_EQ(ISBLOW, c.isblow) << c.z1;
  }
  EXPECT_FLOAT_EQ(gMemberGeometryBlock.XP2(1), 6.0f);  // (0,0,6)-(8,0,-2) meets z = 0 at x = 6
  EXPECT_FLOAT_EQ(gCurrentMemberState.DIST2, std::sqrt(8.0f));
}

TEST_F(PartCut, SurfaceCutClassesAndAWave) {
  int ierr = 0, notexp = 0;
  part({0, 0, 5}, {0, 0, 20});  // upper end exactly on calm water: wet, nothing moved
  WINT84(notexp, ierr);
  EXPECT_EQ(gMemberLoopControl.IMDRY, -1);
  EXPECT_FLOAT_EQ(gCurrentMemberState.XLENG, 15.0f);
  part({0, 0, 21}, {0, 0, 25});  // dry
  WINT84(notexp, ierr);
  EXPECT_EQ(notexp, 1);
  EXPECT_EQ(gMemberLoopControl.IMDRY, 1);

  // A linear wave: the crossing point lies on the surface within 1e-4 of
  // the part length.
  WaveTable& w = gWaveTable;
  const float L = 80.0f, k = kTwoPi / L;
  w.WACO(1, 1) = L;
  w.WACO(1, 2) = std::sqrt(9.81f * k * std::tanh(k * 20.0f));
  w.WACO(1, 3) = k;
  w.WACO(1, 4) = 2.0f;
  w.WACO(1, 5) = std::sinh(k * 20.0f);
  gMemberLoopControl.IWTHE = 1;
  gMemberLoopControl.IWFLG = 1;
  gCurrentMemberState.H = 4.0f;
  gCurrentMemberState.CBETA = 1.0f;
  gCurrentMemberState.TIME = 1.1f;
  part({3, 0, 10}, {13, 0, 26});
  WINT84(notexp, ierr);
  ASSERT_EQ(ierr, 0);
  const float* q = gMemberGeometryBlock.XP2.data();
  float zw = 0.0f;
  WSUR84(q, zw, ierr);
  EXPECT_LE(std::fabs(zw - q[2]), 1e-4f * std::sqrt(100.0f + 256.0f));
  EXPECT_NEAR(gCurrentMemberState.XLENG + gCurrentMemberState.DIST2, std::sqrt(100.0f + 256.0f), 1e-4);
  EXPECT_EQ(IWET1, -1);
  EXPECT_EQ(IWET2, 0);
}

TEST_F(PartCut, ClassificationAgainstALevel) {
  int idry = 9, ierr = 0;
  part({0, 0, -2}, {0, 0, 10});  // bed cut, then below the level 15
  WCLS84(15.0f, idry, ierr);
  EXPECT_EQ(idry, -1);
  EXPECT_EQ(ISBEND, 1);
  part({0, 0, 16}, {0, 0, 18});
  WCLS84(15.0f, idry, ierr);
  EXPECT_EQ(idry, 1);
  part({0, 0, 10}, {0, 0, 30});  // crossing the calm level 20: cut there
  WCLS84(20.0f, idry, ierr);
  EXPECT_EQ(idry, 0);
  EXPECT_FLOAT_EQ(gMemberGeometryBlock.XP2(3), 20.0f);
}

}  // namespace
