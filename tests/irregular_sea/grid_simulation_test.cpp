// The grid simulation on the storage files: the components and the
// kinematics of the generated format against the exact variance of a
// random-phase sum, the word layout of the stored simulation, the
// transposition and the final format per cell and time step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/grid_geometry.h"
#include "irregular_sea/grid_simulation.h"
#include "irregular_sea/random_phases.h"
#include "irregular_sea/spectra.h"
#include "sea_fixture.h"
#include "storage/storage_services.h"

namespace {

using seatest::count_lines;
using seatest::find_line;
using seatest::kPi;

constexpr int F5 = kKinematicsFile;
constexpr int F6 = kKinematicsScratchFile;

std::vector<float> reals(int file, int address, int n) {
  std::vector<float> v(static_cast<size_t>(n));
  int ip = address;
  MARD02(file, ip, n, v.data());
  return v;
}

std::vector<int> ints(int file, int address, int n) {
  std::vector<int> v(static_cast<size_t>(n));
  int ip = address;
  MARI02(file, ip, n, v.data());
  return v;
}

// A new area of the file holding v; its address.
int stored(int file, const std::vector<float>& v) {
  int f = file;
  const int at = IAMD03(f, static_cast<int>(v.size()));
  int ip = at;
  MAWT02(file, ip, static_cast<int>(v.size()), v.data());
  return at;
}

// The M x N matrix a, stored column by column on MD-file 5, transposed by
// TRANSP into a new area of MD-file 6 at `target`: TRANSP's status.
int transpose_stored(const std::vector<float>& a, int M, int N, int& target) {
  int f6 = F6, status = 0;
  const int source = stored(F5, a);
  target = IAMD03(f6, M * N);
  std::vector<float> buffer(kTransposeBufferWords);
  TRANSP(source, F5, target, F6, M, N, 200, 200, kTransposeBufferWords, buffer.data(), status);
  return status;
}

// CELNUM, SHUFF1 and SHUFF2 in turn, the final format from the generated
// series: the status of the first that fails, and LAST.
int reorder(int& last) {
  int status = 0, ip2 = 0;
  CELNUM(F5, status);
  if (status >= 0) SHUFF1(F5, F6, ip2, status);
  if (status >= 0) SHUFF2(F6, ip2, F5, last, status);
  return status;
}

// Words of the final format (cells x steps x 8 points x 7 values) that
// differ from the generated series they were gathered from; eta is 0 below
// the first level.
std::size_t final_format_mismatches(SimulationHeader& after, int NPOLEV1, const std::vector<float>& generated) {
  const int NT = after(3) + 1, NCEL = after(26);
  const std::vector<int> cells = ints(F5, after(25), 8 * NCEL);
  const std::vector<float> final = reals(F5, after(23), 56 * NT * NCEL);
  EXPECT_GE(gSAFE.IERR, 0);
  std::size_t wrong = 0;
  for (int c = 0; c < NCEL; ++c) {
    for (int k = 0; k < 8; ++k) {
      const int P = cells[static_cast<size_t>(8 * c + k)];
      for (int q = 1; q <= 7; ++q) {
        const int series = P <= NPOLEV1 ? 7 * (P - 1) + q : 7 * NPOLEV1 + 6 * (P - NPOLEV1 - 1) + q - 1;
        for (int s = 0; s < NT; ++s) {
          const float expected = P > NPOLEV1 && q == 1 ? 0.0f : generated[static_cast<size_t>((series - 1) * NT + s)];
          wrong += final[static_cast<size_t>(c) * 56 * NT + static_cast<size_t>(s) * 56 + 7 * k + q - 1] != expected;
        }
      }
    }
  }
  return wrong;
}

class GridSimulation : public seatest::SeaTest {
 protected:
  void SetUp() override {
    SeaTest::SetUp();
    reset_load_tables();
    reset_block(gGridCapacity);
    reset_storage_state();
    gSAFE.IW = seatest::kListingUnit;
    gSAFE.LENGT = 99991;
    gSAFE.IPSWCD = gSAFE.IPSWMD = gSAFE.IPSWAL = gSAFE.IPSWSA = -1;
    int ncda = 99, nsf = 0, nwr = 0;
    const int mnws[7] = {1, 1, 1, 1, 1, 1, 1}, mcdfu[2] = {8, 9}, mmdfu[7] = {10, 11, 12, 13, 14, 15, 16};
    OPEN00(ncda, 7, nsf, nwr, nullptr, mnws, mcdfu, mmdfu, nullptr);
    ASSERT_GE(gSAFE.IERR, 0);
    // Pierson-Moskowitz, one direction, seed 4711, cut-off 2 s, Hs 4, Tz 8,
    // 2**5 time points; the pentagon of radius 100 with a spacing of 20.
    const float fields[][2] = {{2, 0}, {3, 1}, {4, 1}, {7, 4711}, {8, 2}, {9, 4}, {10, 8}, {15, 5}, {16, 1}};
    for (const auto& f : fields) gWAVGEN.field(static_cast<int>(f[0])) = f[1];
    seatest::pentagon(100, &gXYCORN.XY[0], &gXYCORN.XY[1], 2);
    gXYCORN.gridValue2 = 20.0f;
  }
  void TearDown() override {
    reset_storage_state();
    reset_block(gGridCapacity);  // some tests raise the grid's capacities
    SeaTest::TearDown();
  }
  int generate(float depth = 30.0f) {
    int status = 0;
    GRISIM(F5, depth, gEnvironmentConstants, gWAVGEN, gXYCORN, gXYCORN.gridValue2, ipmdal, nwmdal, status);
    if (status >= 0) read_simulation_header(F5, h);
    return status;
  }
  int ipmdal = 0, nwmdal = 0;
  SimulationHeader h;
};

TEST_F(GridSimulation, LayoutOfTheGeneratedSimulation) {
  ASSERT_EQ(generate(), 0);
  // The allocation of 13725 N + 32 (N/2) + 23038 words, away from the fixed words.
  EXPECT_EQ(nwmdal, 13725 * 32 + 32 * 16 + 23038);
  EXPECT_GT(ipmdal, 170);
  EXPECT_EQ(h(1), 3);            // levels 0, -20 and the sea bed at -30
  EXPECT_EQ(h(2), 17);           // NORAN
  EXPECT_EQ(h(3), 32);           // MPOINT
  EXPECT_EQ(h(4), ipmdal);       // IPSTA1: the component data first
  EXPECT_EQ(h(5), ipmdal + 17 * (2 + 2 + 2 * 3));  // IPSTA2 after 10 blocks
  EXPECT_EQ(h(6), 3);            // IYMAX, IYMIN, IXMAX, ISTOP of the worked pentagon
  EXPECT_EQ(h(7), 5);
  EXPECT_EQ(h(8), 4);
  EXPECT_EQ(h(9), 3);
  EXPECT_EQ(h(24), 3 * 98);
  // The example of docs/kinematics_file.md: a fresh file of 1024-word sectors.
  EXPECT_EQ(ipmdal, 1025);
  EXPECT_EQ((std::vector<int>(h.H + 9, h.H + 24)),
            (std::vector<int>{1201, 1204, 1207, 1210, 1215, 1220, 1225, 1228, 1231, 1234, 1528, 1822, 2116, 2479, 294}));
  const std::vector<float> scalars = reals(F5, h(5), 6);
  EXPECT_EQ(scalars[0], 2.0f);   // TCUT
  EXPECT_EQ(scalars[1], 40.0f);  // RLAMIN
  EXPECT_NEAR(scalars[2], kPi / 16, 1e-6);  // DELOM = OMCUT/(N/2)
  EXPECT_EQ(scalars[3], 0.5f);   // FHIGH
  EXPECT_EQ(scalars[4], 1.0f);   // DELTAT = TCUT/2
  // The description arrays follow one another from IPSTA2 + 6.
  EXPECT_EQ(h(10), h(5) + 6);
  EXPECT_EQ(h(11), h(10) + 3);
  EXPECT_EQ(h(13), h(12) + 3);
  EXPECT_EQ(h(16), h(15) + 5);
  EXPECT_EQ(h(19), h(18) + 3);
  EXPECT_EQ(h(22), h(21) + h(24));
  const std::vector<float> z = reals(F5, h(10), 3);
  EXPECT_EQ(z, (std::vector<float>{0.0f, -20.0f, -30.0f}));
  EXPECT_EQ(ints(F5, h(16), 3), (std::vector<int>{98, 98, 98}));
  EXPECT_EQ(ints(F5, h(17), 3), (std::vector<int>{11, 11, 11}));
  // The level directory and the point-number tables, 11 x 11 each.
  const std::vector<int> dir = ints(F5, kLevelDirectoryWord, 10);
  EXPECT_EQ(dir[0], h(22));
  EXPECT_EQ(dir[1], dir[0] + 121);
  EXPECT_EQ(dir[2], dir[1] + 121);
  EXPECT_EQ(dir[3], 0);
  EXPECT_EQ(h(23), dir[2] + 121);
  const std::vector<int> table2 = ints(F5, dir[1], 121);
  EXPECT_EQ(table2[0 * 11 + 1], 99);   // line 1, column 2: the first point of level 2
  EXPECT_EQ(table2[10 * 11 + 6], 196);  // line 11, column 7: its last
  // The WAVGEN copy.
  const std::vector<float> w = reals(F5, kWavgenWord, 20);
  EXPECT_EQ(w[6], 4711.0f);
  EXPECT_EQ(w[14], 5.0f);
  // The fixed words lie in the file's first sector beside its head, which
  // the storage brings up to date without touching them.
  const std::vector<int> fixed = ints(F5, 100, 71);
  FLSH02(F5);
  CLOS02();
  EXPECT_EQ(ints(F5, 100, 71), fixed);
  SimulationHeader again;
  read_simulation_header(F5, again);
  EXPECT_EQ(std::vector<int>(again.H, again.H + 24), std::vector<int>(h.H, h.H + 24));
}

TEST_F(GridSimulation, KinematicsHaveTheExactVarianceOfTheComponents) {
  ASSERT_EQ(generate(), 0);
  const int NORAN = h(2), NT = h(3) + 1, N = h(3), NPOLEV1 = 98;
  const std::vector<float> blocks = reals(F5, h(4), NORAN * 10);
  const float* omega = blocks.data() + NORAN;
  const float* S = blocks.data() + 2 * NORAN;
  const float delom = omega[1];
  auto variance = [&](const float* factor, int power) {
    double s = 0;
    for (int k = 0; k < NORAN; ++k) {
      const double f = power ? std::pow(omega[k], power) * factor[k] : 1.0;
      const double v = f * f * S[k];
      s += (k == 0 || k == NORAN - 1) ? v / 2 : v;
    }
    return delom * s;
  };
  auto mean_square = [&](const std::vector<float>& y) {
    double m = 0;
    for (int j = 0; j < N; ++j) m += static_cast<double>(y[j]) * y[j];
    return m / N;
  };
  auto series = [&](int s) { return reals(F5, h(23) + (s - 1) * NT, NT); };
  const double eta = variance(nullptr, 0);
  ASSERT_GT(eta, 0.5);  // Hs 4: m0 near 1 below the cut-off
  for (int P = 1; P <= NPOLEV1; ++P) {
    const std::vector<float> e = series(7 * (P - 1) + 1);
    EXPECT_NEAR(mean_square(e), eta, 1e-5 * eta) << P;
    EXPECT_EQ(e[N], e[0]);
    // u_y and a_y stay 0 with one direction.
    for (float v : series(7 * (P - 1) + 3)) ASSERT_EQ(v, 0.0f);
    for (float v : series(7 * (P - 1) + 6)) ASSERT_EQ(v, 0.0f);
  }
  // u_x at level 2 (z = -20): (omega A)^2 S, A the horizontal depth factor.
  const float* A2 = blocks.data() + (2 + 2 * 2) * NORAN;
  const double ux = variance(A2, 1);
  for (int P = NPOLEV1 + 1; P <= 2 * NPOLEV1; P += 7) {
    const std::vector<float> u = series(7 * NPOLEV1 + 6 * (P - NPOLEV1 - 1) + 1);
    EXPECT_NEAR(mean_square(u), ux, 1e-5 * ux) << P;
    EXPECT_EQ(u[N], u[0]);
  }
}

TEST_F(GridSimulation, EverySeriesIsPeriodicAndTheElevationVarianceHoldsForAnySeed) {
  // The amplitudes are fixed by the spectrum, so the mean of eta^2 over one
  // period does not depend on the phases; step MPOINT repeats step 0.
  const int NSER = 98 + 6 * 294;
  for (int seed : {0, -5, 200, 987654}) {
    TearDown();
    SetUp();
    gWAVGEN.field(7) = static_cast<float>(seed);
    ASSERT_EQ(generate(), 0) << seed;
    const int NORAN = h(2), N = h(3), NT = N + 1;
    const std::vector<float> blocks = reals(F5, h(4), 3 * NORAN);
    const float* S = blocks.data() + 2 * NORAN;
    double sum = 0;
    for (int k = 0; k < NORAN; ++k) sum += (k == 0 || k == NORAN - 1) ? S[k] / 2 : S[k];
    const double eta = blocks[NORAN + 1] * sum;
    const std::vector<float> all = reals(F5, h(23), NSER * NT);
    for (int s = 0; s < NSER; ++s) ASSERT_EQ(all[s * NT + N], all[s * NT]) << seed << " series " << s + 1;
    for (int P = 1; P <= 98; ++P) {
      const float* e = all.data() + 7 * (P - 1) * NT;
      double m = 0;
      for (int j = 0; j < N; ++j) m += static_cast<double>(e[j]) * e[j];
      EXPECT_NEAR(m / N, eta, 1e-5 * eta) << seed << " point " << P;
    }
  }
}

TEST_F(GridSimulation, SameSeedGivesTheSameFile) {
  ASSERT_EQ(generate(), 0);
  const int first = ipmdal, words = h(23) + (98 + 6 * 294) * 33 - ipmdal;
  const std::vector<float> one = reals(F5, first, words);
  const std::vector<int> fixedOne = ints(F5, 100, 71);
  TearDown();
  SetUp();
  ASSERT_EQ(generate(), 0);
  ASSERT_EQ(ipmdal, first);
  const std::vector<float> two = reals(F5, first, words);
  EXPECT_EQ(std::memcmp(one.data(), two.data(), one.size() * sizeof(float)), 0);
  EXPECT_EQ(ints(F5, 100, 71), fixedOne);
  // Another seed changes the kinematics.
  TearDown();
  SetUp();
  gWAVGEN.field(7) = 4712;
  ASSERT_EQ(generate(), 0);
  EXPECT_NE(reals(F5, h(23), 33), std::vector<float>(one.begin() + (h(23) - first), one.begin() + (h(23) - first) + 33));
}

TEST_F(GridSimulation, TransposeTwiceIsTheIdentity) {
  // 2**8 + 1 rows: a last row block of 57 rows; 450 columns: a last column block of 50.
  const int M = 257, N = 450;
  std::vector<float> a(static_cast<size_t>(M) * N);
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<float>(i % 9973) * 0.5f + 1.0f;
  int f5 = F5, f6 = F6;
  const int p1 = stored(F5, a), p2 = IAMD03(f6, M * N), p3 = IAMD03(f5, M * N);
  std::vector<float> buffer(kTransposeBufferWords);
  int status = 0;
  TRANSP(p1, F5, p2, F6, M, N, 200, 200, kTransposeBufferWords, buffer.data(), status);
  ASSERT_EQ(status, 0);
  // Element (r, c) at p2 + (r - 1) N + (c - 1).
  const std::vector<float> t = reals(F6, p2, M * N);
  EXPECT_EQ(t[static_cast<size_t>(5 * N + 7)], a[static_cast<size_t>(7 * M + 5)]);
  EXPECT_EQ(t[static_cast<size_t>((M - 1) * N + N - 1)], a.back());
  TRANSP(p2, F6, p3, F5, N, M, 200, 200, kTransposeBufferWords, buffer.data(), status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(reals(F5, p3, M * N), a);
  // A buffer too small for the blocks is an input error.
  TRANSP(p1, F5, p2, F6, M, N, 200, 200, 200 * 200, buffer.data(), status);
  EXPECT_EQ(status, -1);
  EXPECT_GE(find_line(listing(), " INPUT ERROR IN TRANSP "), 0);
}

TEST_F(GridSimulation, TransposeOfMoreRowsThanOneRunTakes) {
  // 2**11 + 1 rows of 2100 columns go to the target in two runs, the second shorter.
  const int M = 2049, N = 2100;
  static_assert(kTransposeSlabWords / N < M && 2 * (kTransposeSlabWords / N) >= M);
  std::vector<float> a(static_cast<size_t>(M) * N);
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<float>(i);
  int p2 = 0;
  ASSERT_EQ(transpose_stored(a, M, N, p2), 0);
  const int first = kTransposeSlabWords / N;  // rows of the first run
  for (int r : {1, 2, first, first + 1, M}) {
    for (int c : {1, 199, 200, 201, N}) {
      // (r, c) of the column-wise source, at p2 + (r - 1) N + (c - 1) in rows.
      ASSERT_EQ(reals(F6, p2 + (r - 1) * N + (c - 1), 1)[0], static_cast<float>((c - 1) * M + (r - 1))) << r << " " << c;
    }
  }
}

// Every element, in several runs of rows: with runs shorter than a sector
// (one sector serves the runs of several slabs), and with so many columns,
// or so short ones, that their sectors are not kept and each run is read on
// its own.
TEST_F(GridSimulation, TransposeIsExactForShortRunsAndForManyColumns) {
  struct Case {
    int M, N;
    bool kept;
  };
  for (const Case& k : {Case{4097, 4200, true}, Case{300, 16400, false}, Case{1000, 9000, false}}) {
    SCOPED_TRACE(k.N);
    const int M = k.M, N = k.N;
    ASSERT_EQ(static_cast<long long>(N) * gSAFE.NWR <= kTransposeKeptWords && 4 * gSAFE.NWR <= M, k.kept);
    ASSERT_LT(kTransposeSlabWords / N, M);
    if (k.kept) {
      ASSERT_LT(kTransposeSlabWords / N, gSAFE.NWR);
    }
    std::vector<float> a(static_cast<size_t>(M) * N);
    for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<float>(i % 1000003) + 0.25f;
    int p2 = 0;
    ASSERT_EQ(transpose_stored(a, M, N, p2), 0);
    const std::vector<float> t = reals(F6, p2, M * N);
    size_t wrong = 0;
    for (int r = 0; r < M; ++r) {
      for (int c = 0; c < N; ++c) {
        wrong += t[static_cast<size_t>(r) * N + c] != a[static_cast<size_t>(c) * M + r];
      }
    }
    EXPECT_EQ(wrong, 0u);
  }
}

TEST_F(GridSimulation, FinalFormatHoldsTheEightPointsOfEveryCell) {
  ASSERT_EQ(generate(), 0);
  const int NT = 33, NPOLEV1 = 98, NSER = 98 + 6 * 294;
  const std::vector<float> generated = reals(F5, h(23), NSER * NT);
  int status = 0;
  CELNUM(F5, status);
  ASSERT_EQ(status, 0);
  read_simulation_header(F5, h);
  EXPECT_EQ(h(26), 2 * 77);  // 77 cells between each pair of levels
  // The rest of the allocation was released from the end of the kinematics
  // (counted from where the storage put the area), so the cell table follows them.
  EXPECT_EQ(h(25), h(23) + NSER * NT);
  EXPECT_EQ(h(25), 63925);
  const std::vector<int> cells = ints(F5, h(25), 8 * h(26));
  int ip2 = 0, last = 0;
  SHUFF1(F5, F6, ip2, status);
  ASSERT_EQ(status, 0);
  SHUFF2(F6, ip2, F5, last, status);
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(gDhsParameters.LZERO);  // the storage clears extended files again
  SimulationHeader after;
  read_simulation_header(F5, after);
  const int NCEL = after(26);
  EXPECT_EQ(last, after(23) + 56 * NT * NCEL - 1);
  // The cell table and the final format take the place of the generated format.
  EXPECT_EQ(after(25), 2479);
  EXPECT_EQ(after(23), 2479 + 8 * NCEL);
  EXPECT_EQ(last, 288302);
  EXPECT_EQ(ints(F5, after(25), 8 * NCEL), cells);
  // Cell c, step s at H23 + (c - 1) 56 NT + (s - 1) 56: 8 points of 7 values.
  auto value = [&](int P, int q, int s) {  // q 1..7 (elevation 0 below level 1)
    if (P > NPOLEV1 && q == 1) return 0.0f;
    const int series = P <= NPOLEV1 ? 7 * (P - 1) + q : 7 * NPOLEV1 + 6 * (P - NPOLEV1 - 1) + q - 1;
    return generated[static_cast<size_t>((series - 1) * NT + (s - 1))];
  };
  for (int c : {1, 40, 77, 78, NCEL}) {
    for (int s : {1, 2, 17, NT}) {
      const std::vector<float> rec = reals(F5, after(23) + (c - 1) * 56 * NT + (s - 1) * 56, 56);
      for (int k = 0; k < 8; ++k) {
        const int P = cells[static_cast<size_t>(8 * (c - 1) + k)];
        for (int q = 1; q <= 7; ++q) ASSERT_EQ(rec[static_cast<size_t>(7 * k + q - 1)], value(P, q, s)) << c << s << k << q;
      }
    }
  }
  // Cells lie between two levels: corners 1-4 on the lower, 5-8 above at the same x, y.
  const std::vector<float> px = reals(F5, after(19), 294), py = reals(F5, after(20), 294);
  for (int c = 0; c < NCEL; ++c) {
    for (int k = 0; k < 4; ++k) {
      const int lower = cells[static_cast<size_t>(8 * c + k)], upper = cells[static_cast<size_t>(8 * c + 4 + k)];
      EXPECT_GT(lower, 98);
      EXPECT_NEAR(px[static_cast<size_t>(lower - 1)], px[static_cast<size_t>(upper - 1)], 0.01);
      EXPECT_NEAR(py[static_cast<size_t>(lower - 1)], py[static_cast<size_t>(upper - 1)], 0.01);
    }
  }
}

// 2**12 time points: SHUFF2 gathers the rows in two chunks, and the cells'
// runs start and end inside sectors of the file, so each sector that two
// runs share is written once both have come. Every word of the final format
// is checked.
TEST_F(GridSimulation, FinalFormatGatheredInSeveralChunksIsWholeAndExact) {
  gWAVGEN.field(15) = 12;
  ASSERT_EQ(generate(), 0);
  const int NT = h(3) + 1, NPOLEV1 = ints(F5, h(16), 1)[0], NSER = NPOLEV1 + 6 * h(24);
  ASSERT_EQ(NT, 4097);
  ASSERT_LT(kGatherRowWords / NSER, NT);
  ASSERT_GT(2 * (kGatherRowWords / NSER), NT);
  const std::vector<float> generated = reals(F5, h(23), NSER * NT);
  int last = 0;
  ASSERT_EQ(reorder(last), 0);
  SimulationHeader after;
  read_simulation_header(F5, after);
  const int NCEL = after(26);
  ASSERT_EQ(NCEL, 154);
  ASSERT_NE((56 * NT) % gSAFE.NWR, 0);
  ASSERT_NE((after(23) - 1) % gSAFE.NWR, 0);
  EXPECT_EQ(last, after(23) + 56 * NT * NCEL - 1);
  EXPECT_EQ(final_format_mismatches(after, NPOLEV1, generated), 0u);
}

// So many cells (the grid's capacities raised) that more sectors wait for
// their other part than SHUFF2 holds: the parts of the further sectors go
// to the storage at once and are merged there. Every word is checked.
TEST_F(GridSimulation, FinalFormatOfMoreCellsThanSectorsHeldIsWholeAndExact) {
  gGridCapacity = {21, 21, 11};
  gWAVGEN.field(15) = 8;
  gXYCORN.gridValue2 = 10.0f;
  ASSERT_EQ(generate(200.0f), 0);
  const int NT = h(3) + 1, NPOLEV1 = ints(F5, h(16), 1)[0], NSER = NPOLEV1 + 6 * h(24);
  ASSERT_LT(kGatherRowWords / NSER, NT);
  const std::vector<float> generated = reals(F5, h(23), NSER * NT);
  int last = 0;
  ASSERT_EQ(reorder(last), 0);
  SimulationHeader after;
  read_simulation_header(F5, after);
  const int NCEL = after(26);
  // A sector at each end of every cell's run of a chunk waits.
  ASSERT_GT(2 * NCEL, kGatherRowWords / 2 / gSAFE.NWR);
  EXPECT_EQ(last, after(23) + 56 * NT * NCEL - 1);
  EXPECT_EQ(final_format_mismatches(after, NPOLEV1, generated), 0u);
}

// Slow (a few GB of files): run with HALDU_SLOW_TESTS=1.
TEST_F(GridSimulation, RecordBeyondTwoGigabytesReadsBack) {
  if (!std::getenv("HALDU_SLOW_TESTS")) GTEST_SKIP() << "set HALDU_SLOW_TESTS=1 to run";
  // 2**13 time points on the largest grid of ten levels: the final format
  // passes 2**31 bytes of the kinematics file.
  gWAVGEN.field(15) = 13;
  gWAVGEN.field(10) = 13.0f;  // Tz 13 s: the tenth level is the first where 1.5 Tz has decayed
  gXYCORN.gridValue2 = 14.0f;
  ASSERT_EQ(generate(2000.0f), 0);
  ASSERT_EQ(h(1), 10);
  const int NT = h(3) + 1, NPOLEV1 = ints(F5, h(16), 1)[0], NSER = NPOLEV1 + 6 * h(24);
  int status = 0, ip2 = 0, last = 0;
  CELNUM(F5, status);
  read_simulation_header(F5, h);
  const std::vector<int> cells = ints(F5, h(25), 8 * h(26));
  // The last cell's points: their generated series of the last step.
  std::vector<float> expected;
  for (int k = 0; k < 8; ++k) {
    const int P = cells[cells.size() - 8 + k];
    for (int q = 1; q <= 7; ++q) {
      if (P > NPOLEV1 && q == 1) {
        expected.push_back(0.0f);
        continue;
      }
      const int s = P <= NPOLEV1 ? 7 * (P - 1) + q : 7 * NPOLEV1 + 6 * (P - NPOLEV1 - 1) + q - 1;
      expected.push_back(reals(F5, h(23) + (s - 1) * NT + NT - 1, 1)[0]);
    }
  }
  SHUFF1(F5, F6, ip2, status);
  SHUFF2(F6, ip2, F5, last, status);
  ASSERT_EQ(status, 0);
  ASSERT_GT(static_cast<long long>(last) * 4, 1LL << 31);
  EXPECT_EQ(reals(F5, last - 55, 56), expected);
  (void)NSER;
}

TEST_F(GridSimulation, TooManyLevelsAreRefused) {
  gXYCORN.gridValue2 = 0.0f;  // the cut-off's deep-water length: twelve levels in 1000 m
  EXPECT_EQ(generate(1000.0f), -4);
  const auto l = listing();
  const int e = find_line(l, " *** ERROR RETURN FROM GRISIM");
  ASSERT_GE(e, 0);
  EXPECT_EQ(l[e + 1], "     ERROR FLAG =    -4");
  EXPECT_EQ(l[e + 2], " NUMBER OF GRID LEVELS TOO LARGE, LEV=        12");
  EXPECT_EQ(l[e + 3], " POSSIBLE ACTION: INCREASE TCUT PARAMETER ON CARD TYPE SEASIM.");
}

TEST_F(GridSimulation, TimePointExponentOutsideTwoToThirteenIsRefused) {
  for (int M : {1, 14}) {
    TearDown();
    SetUp();
    gWAVGEN.field(15) = static_cast<float>(M);
    EXPECT_EQ(generate(), -1) << M;
    const auto l = listing();
    const int e = find_line(l, " *** ERROR RETURN FROM GRISIM");
    ASSERT_GE(e, 0) << M;
    char expected[80];
    std::snprintf(expected, sizeof expected, " NUMBER OF TIME POINTS 2**M OUTSIDE 2**2 TO 2**13, M=%10d", M);
    EXPECT_EQ(l[e + 2], expected);
  }
}

TEST_F(GridSimulation, TraceLinesOfTheGenerationAndTheReordering) {
  gPrintControlBlock.traceLevel = 2;
  ASSERT_EQ(generate(), 0);
  int status = 0, ip2 = 0, last = 0;
  CELNUM(F5, status);
  ASSERT_EQ(status, 0);
  SHUFF1(F5, F6, ip2, status);
  ASSERT_EQ(status, 0);
  SHUFF2(F6, ip2, F5, last, status);
  ASSERT_EQ(status, 0);
  const auto l = listing();
  auto starting = [&](const std::string& head) {
    int n = 0;
    for (const std::string& line : l) n += line.rfind(head, 0) == 0;
    return n;
  };
  // The header in lines of ten words: 24 words, then 26 once the cells are numbered.
  EXPECT_EQ(starting("GRISIM IHELP :"), 3);
  EXPECT_EQ(starting("SHUFF1 IHELP :"), 3);
  EXPECT_EQ(starting("SHUFF2 IHELP :"), 3);
  EXPECT_EQ(starting("CELNUM NUMCEL:"), 154);
  EXPECT_EQ(count_lines(l, " CELNUM NCEL  =     154"), 1);
  const int g = find_line(l, "GRISIM IHELP :       3      17      32    1025");
  EXPECT_GE(g, 0);
}

TEST_F(GridSimulation, FiveDirectionsContinueOneSequenceOfPhases) {
  gWAVGEN.field(4) = 5;
  for (int d = 0; d < 5; ++d) gWAVGEN.field(16 + d) = 0.2f;
  ASSERT_EQ(generate(), 0);
  const int NORAN = h(2);
  const std::vector<float> phases = reals(F5, h(4), 5 * NORAN);
  int state = 4711, first = 1;
  condition_seed(first, state);
  for (int i = 0; i < 5 * NORAN; ++i) ASSERT_EQ(phases[static_cast<size_t>(i)], 6.2831855f * URAND(state)) << i;
  char out[64];
  std::snprintf(out, sizeof out, "    OUTPUT SEED AFTER SIMULATION :%16d", state);
  const auto l = listing();
  EXPECT_GE(find_line(l, out), 0);
  // Crossing directions move the points sideways too.
  const int NT = h(3) + 1;
  const std::vector<float> uy = reals(F5, h(23) + 2 * NT, NT);
  double s = 0;
  for (float v : uy) s += std::fabs(v);
  EXPECT_GT(s, 0.0);
}

TEST_F(GridSimulation, DumpOfARegion) {
  ASSERT_EQ(generate(), 0);
  int status = 0;
  WKNDMP(F5, h(5), 3, status);
  EXPECT_EQ(status, 0);
  WKNDMP(F5, h(5), 40961, status);
  EXPECT_EQ(status, -2);
  const auto l = listing();
  EXPECT_EQ(count_lines(l, " WKNDMP WKNBUF:"), 3);
  EXPECT_GE(find_line(l, " PROBLEM TOO BIG FOR COMMON /FWORK/, NWWKIN=     40961 MBUF =     40960"), 0);
}

}  // namespace
