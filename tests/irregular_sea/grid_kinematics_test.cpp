// Series of the grid lines against the exact variance of a random-phase sum,
// and the walk over the grid lines of a level.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "irregular_sea/grid_geometry.h"
#include "irregular_sea/grid_kinematics.h"
#include "irregular_sea/levels.h"
#include "irregular_sea/random_phases.h"
#include "irregular_sea/rps.h"
#include "sea_fixture.h"

namespace {

// Checks the time series that line_series leaves in gRpsTransformBlock and the point lists that
// grid_lines passes to its callback. Seeded components feed line_series, whose result is compared
// by its mean square and then value by value with a direct cosine sum. RPSY holds one series at a
// time, so it must be read before the next line_series call. The grid line tests need level 1
// built and its counts stored first, which their fixture does.
constexpr float kG = 9.81f;

// Components of a Pierson-Moskowitz sea (Hs 4, Tz 8) on the grid of 2**M
// points with the cut-off period 2 s, random phases from the seed, deep water.
GridComponentBlocks components(int M, int seed, int neldir, int lev, float depth, const float* z) {
  // The components run from zero frequency to the cut-off inclusive, hence the extra one: M = 10
  // gives N = 1024 and 513 components.
  const int N = 1 << M, noran = N / 2 + 1;
  // The cut-off frequency 2 pi / 2 s is split into N/2 steps, so component N/2 lies on it. For M =
  // 10 the step is pi / 512, which makes the period of the series 1024 s.
  const float delom = 6.2831855f / 2.0f / static_cast<float>(N / 2);
  GridComponentBlocks c;
  c.resize(noran, neldir, lev);
  int first = 1;
  for (int d = 1; d <= neldir; ++d)
    for (int k = 0; k < noran; ++k) {
      condition_seed(first, seed);
      // URAND advances the seed, which lives outside both loops, so a further direction continues
      // the sequence instead of repeating the phases of the first.
      c.phase(d)[k] = 6.2831855f * URAND(seed);
    }
  const double wp = 2 * seatest::kPi * 0.71 / 8.0;
  for (int k = 0; k < noran; ++k) {
    const float w = delom * static_cast<float>(k);
    c.omega()[k] = w;
    const double x = w / wp;
    // The cut below 0.1 avoids 0/0 at zero frequency and loses nothing, since exp(-1.25 / 0.1^4)
    // is already 0 in double precision. The full spectrum integrates to Hs^2 / 16 = 1.
    const double s = x < 0.1 ? 0.0 : 0.3125 * 16 / wp * std::exp(-1.25 / std::pow(x, 4)) / std::pow(x, 5);
    for (int d = 1; d <= neldir; ++d) c.density(d)[k] = static_cast<float>(s) * (d == 1 ? 1.0f : 0.5f);
    // The deep-water relation would give exactly 0 for the first component, so a tiny wavenumber
    // stands in for it.
    c.wavenumber()[k] = k == 0 ? 1e-6f : w * w / kG;
    for (int L = 1; L <= lev; ++L) depth_factors(c.wavenumber()[k], depth, z[L - 1], c.horizontal(L)[k], c.vertical(L)[k]);
  }
  return c;
}

double mean_square(int N) {
  double m = 0;
  // Runs over points 1 to N, one whole period. Point N + 1 repeats point 1 and would count it
  // twice.
  for (int j = 1; j <= N; ++j) m += static_cast<double>(gRpsTransformBlock.RPSY(j)) * gRpsTransformBlock.RPSY(j);
  return m / N;
}

// Over a whole period the products of different frequencies average to zero, so the mean square
// depends neither on the phases nor on the distance. That is why both seeds and both values of s0
// must meet the same expected variance.
TEST(GridKinematics, SeriesVariancesAreTheSumsOfTheComponentVariances) {
  const int M = 10, N = 1 << M;
  const float z[2] = {0.0f, -12.0f};
  for (int seed : {1, 98765}) {
    const GridComponentBlocks c = components(M, seed, 1, 2, 500.0f, z);
    const float delom = c.omega()[1];
    // DELOM [sum of S_k over 2..NORAN-1 + (S_1 + S_NORAN)/2] weighted per quantity.
    auto expected = [&](int L, int power, bool vertical) {
      double s = 0;
      for (int k = 0; k < c.NORAN; ++k) {
        const double f = std::pow(c.omega()[k], power) * (vertical ? c.vertical(L)[k] : c.horizontal(L)[k]);
        // Power 0 marks the elevation, which takes neither a frequency nor a depth factor; f is
        // ignored for it.
        const double v = (power ? f * f : 1.0) * c.density(1)[k];
        // The end components are a constant and a term that alternates in sign from point to
        // point. They enter with half the variance of the cosines between them.
        s += (k == 0 || k == c.NORAN - 1) ? v / 2 : v;
      }
      return delom * s;
    };
    struct Case { GridQuantity q; int L, power; bool vertical; };
    const Case cases[] = {{GridQuantity::Elevation, 1, 0, false},
                          {GridQuantity::HorizontalVelocity, 1, 1, false},
                          {GridQuantity::HorizontalVelocity, 2, 1, false},
                          {GridQuantity::VerticalVelocity, 2, 1, true},
                          {GridQuantity::HorizontalAcceleration, 2, 2, false},
                          {GridQuantity::VerticalAcceleration, 1, 2, true}};
    for (const Case& k : cases) {
      for (float s0 : {0.0f, 37.5f}) {
        line_series(c, k.q, k.L, 1, s0, M, N, delom);
        const double e = expected(k.L, k.power, k.vertical);
        EXPECT_NEAR(mean_square(N), e, 1e-5 * e) << static_cast<int>(k.q) << " L" << k.L << " seed " << seed;
        EXPECT_EQ(gRpsTransformBlock.RPSY(N + 1), gRpsTransformBlock.RPSY(1));  // periodic
      }
    }
  }
}

TEST(GridKinematics, LineSeriesIsTheComponentSumAtItsDistance) {
  // A direct cosine sum of the components at a few times, for the
  // elevation and the vertical acceleration (phase shifted by 3.1416); the
  // first and last components with half their variance and phase 0.
  const int M = 7, N = 1 << M;
  const float z[1] = {-3.0f};
  const GridComponentBlocks c = components(M, 4711, 1, 1, 40.0f, z);
  const float delom = c.omega()[1], s0 = 12.0f;
  for (GridQuantity q : {GridQuantity::Elevation, GridQuantity::VerticalAcceleration}) {
    line_series(c, q, 1, 1, s0, M, N, delom);
    // N steps cover the period 2 pi / delom. Here delom = pi / 64 and N = 128, so dt is 1 s.
    const double dt = 2 * seatest::kPi / (N * delom);
    // These are steps counted from 0, while RPSY counts from 1. Having both even and odd steps
    // exercises both signs of the last component.
    for (int j : {0, 5, 77}) {
      auto factor = [&](int k) {
        const double w = c.omega()[k];
        return q == GridQuantity::Elevation ? 1.0 : w * w * c.vertical(1)[k];
      };
      const int n = c.NORAN - 1;
      // The last component turns by pi per step, so its cosine is +1 or -1. The amplitude sqrt(0.5
      // S delom) has mean square 0.5 S delom, half that of an inner cosine of amplitude sqrt(2 S
      // delom).
      double y = factor(0) * std::sqrt(0.5 * c.density(1)[0] * delom) +
                 (j % 2 ? -1 : 1) * factor(n) * std::sqrt(0.5 * c.density(1)[n] * delom);
      for (int k = 1; k < n; ++k) {
        const double w = c.omega()[k], f = factor(k);
        const double shift = q == GridQuantity::Elevation ? 0.0 : 3.1416;
        y += f * std::sqrt(2 * c.density(1)[k] * delom) *
             std::cos(w * j * dt - (c.phase(1)[k] + c.wavenumber()[k] * s0 - shift));
      }
      // The tolerance has an absolute part because a sum may pass close to zero, where a relative
      // one would shrink to nothing.
      EXPECT_NEAR(gRpsTransformBlock.RPSY(j + 1), y, 2e-5 * (1 + std::fabs(y))) << j;
    }
  }
}

// Provides level 1 of the pentagon at spacing 20, with 11 lines, 11 columns and 98 points. The
// counts go into index 0, the place of level 1, because grid_lines is given only a level number
// and has to find the rest in the tables.
class GridLines : public seatest::SeaTest {
 protected:
  void SetUp() override {
    SeaTest::SetUp();
    reset_block(gGridCapacity);
    clear_grid_tables();
    float xc[5], yc[5], rc[5], bc[5];
    seatest::pentagon(100, xc, yc);
    int iymax, iymin, ixmax, istop, iuplow[5], ierr = 0, nline, ncoul, n;
    PENTA(xc, yc, rc, bc, iymax, iymin, ixmax, iuplow, istop, ierr);
    CNTOUR(rc, bc, iymax, iymin, ixmax, 20.0f, xc, yc, istop, nline, ncoul, ierr);
    const float zpoint[1] = {0.0f};
    CELTAB(zpoint, 1, nline, ncoul, 0, n);
    gSimulationPointTables.NLINE[0] = nline;
    gSimulationPointTables.NCOUL[0] = ncoul;
    gSimulationPointTables.NPOLEV[0] = n;
  }
};

// With cosine 1 and sine 0 the distance along the direction is x itself, so a line of equal
// distance is a grid column and the 11 columns give 11 lines.
TEST_F(GridLines, OneDirectionTakesTheColumns) {
  std::vector<std::vector<int>> lines;
  std::vector<float> s0s;
  grid_lines(1, 1, [&](int d, float c, float s, float s0, const std::vector<int>& p) {
    EXPECT_EQ(d, 1);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(s, 0.0f);
    lines.push_back(p);
    s0s.push_back(s0);
  });
  ASSERT_EQ(lines.size(), 11u);
  const SimulationPointTables& t = gSimulationPointTables;
  int count = 0;
  for (size_t l = 0; l < lines.size(); ++l) {
    for (size_t i = 0; i < lines[l].size(); ++i) {
      // Point numbers start at 1 and the coordinate arrays at 0, hence the p - 1 below.
      const int p = lines[l][i];
      EXPECT_EQ(t.POINTX[p - 1], s0s[l]);  // all points of a column share x
      if (i > 0) {
        EXPECT_LT(t.POINTY[p - 1], t.POINTY[lines[l][i - 1] - 1]);  // top to bottom
      }
      ++count;
    }
  }
  EXPECT_EQ(count, 98);
  EXPECT_EQ(lines.front().size(), 6u);  // column 1: lines 3 to 8
}

TEST_F(GridLines, FiveDirectionsInTheirOrderAlongTheirCrests) {
  std::vector<int> order;
  // A multiset keeps repeated points, so comparing its size with that of a plain set reveals a
  // point delivered twice.
  std::map<int, std::multiset<int>> points;
  grid_lines(1, 5, [&](int d, float c, float s, float s0, const std::vector<int>& p) {
    // Only a change of direction is recorded. A direction that came back after another would
    // appear twice and fail the comparison of the order.
    if (order.empty() || order.back() != d) order.push_back(d);
    const SimulationPointTables& t = gSimulationPointTables;
    for (int q : p) {
      points[d].insert(q);
      // Every point of the line lies at the same distance along the direction.
      EXPECT_NEAR(t.POINTX[q - 1] * c + t.POINTY[q - 1] * s, s0, 2e-4) << d;
    }
  });
  EXPECT_EQ(order, (std::vector<int>{4, 2, 3, 1, 5}));
  for (int d = 1; d <= 5; ++d) {
    EXPECT_EQ(points[d].size(), 98u) << d;  // each point once per direction
    EXPECT_EQ(std::set<int>(points[d].begin(), points[d].end()).size(), 98u) << d;
  }
}

}  // namespace
