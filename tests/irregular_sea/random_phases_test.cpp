// The generator of the random phases: its sequence, the seed conditioning
// and the phase tables of the grid simulation and the linear superposition.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "irregular_sea/linear_superposition.h"
#include "irregular_sea/random_phases.h"
#include "sea_fixture.h"

namespace {

constexpr std::int64_t kM = 67099547;

TEST(Urand, SequenceFromStateOne) {
  int s = 1;
  EXPECT_FLOAT_EQ(URAND(s), 1.2208726e-4f);  // 8192/M
  EXPECT_EQ(s, 8192);
  EXPECT_FLOAT_EQ(URAND(s), 1.3885340e-4f);  // 9317/M
  EXPECT_EQ(s, 9317);
  EXPECT_FLOAT_EQ(URAND(s), 0.13748702f);    // 9225317/M
  EXPECT_EQ(s, 9225317);
  // A state of 0 or below starts from 1.
  for (int start : {0, -7}) {
    int t = start;
    EXPECT_FLOAT_EQ(URAND(t), 1.2208726e-4f);
  }
}

TEST(Urand, StaysInsideTheOpenIntervalForAnyState) {
  // The multiplier 8192 times a state modulo the prime M, also for states
  // above 2**31/32, whose 32-bit products would overflow.
  for (int start : {1, 131, 65536, 67099546, 67108864, 2000000000, INT_MAX}) {
    int s = start;
    for (int i = 0; i < 20000; ++i) {
      const std::int64_t expected = (static_cast<std::int64_t>(s <= 0 ? 1 : s) * 8192) % kM;
      const float u = URAND(s);
      ASSERT_EQ(s, expected) << start << " " << i;
      ASSERT_GT(u, 0.0f);
      ASSERT_LT(u, 1.0f);
    }
  }
}

TEST(SeedConditioning, Table) {
  struct Case { int seed, conditioned; };
  const Case cases[] = {{0, 131}, {1, 131}, {-5, 643}, {200, 201}, {201, 201}, {127, 16259}, {128, 129},
                        {-128, 129}, {INT_MIN, INT_MAX}};
  for (const Case& c : cases) {
    int first = 1, seed = c.seed;
    condition_seed(first, seed);
    EXPECT_EQ(seed, c.conditioned) << c.seed;
    EXPECT_EQ(first, 0);
    condition_seed(first, seed);  // only once
    EXPECT_EQ(seed, c.conditioned);
  }
}

class Phases : public seatest::SeaTest {};

TEST_F(Phases, GridPhasesFollowTheSequence) {
  auto& P = gSimulationComponentTables.PHASE;
  int first = 1, seed = 0;
  RPHASE(first, seed, 5);
  EXPECT_EQ(first, 0);
  float zero[5];
  for (int i = 1; i <= 5; ++i) zero[i - 1] = P(i);
  // Seed 1 conditions to 131 too.
  first = 1;
  int seed1 = 1;
  RPHASE(first, seed1, 5);
  EXPECT_EQ(seed1, seed);
  int state = 131;
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(P(i), zero[i - 1]);
    EXPECT_EQ(P(i), 6.2831855f * URAND(state));
    EXPECT_GT(P(i), 0.0f);
    EXPECT_LT(P(i), 6.2831855f);
  }
  // A further call continues the sequence without conditioning.
  RPHASE(first, seed1, 2);
  EXPECT_EQ(P(1), 6.2831855f * URAND(state));
  EXPECT_EQ(P(2), 6.2831855f * URAND(state));
  EXPECT_EQ(seed1, state);
}

TEST_F(Phases, DirectionsOfTheLinearSuperpositionContinueOneSequence) {
  LinearSuperpositionComponents& c = gLinearSuperpositionComponents;
  c.phaseWork.assign(7 * 5, 0.0f);
  int first = 1, seed = 200;
  for (int d = 1; d <= 5; ++d) RPHASE_LINSUP(first, seed, 7, d);
  int state = 201;
  for (int d = 1; d <= 5; ++d)
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(c.phaseWork[(k - 1) + 7 * (d - 1)], 6.2831855f * URAND(state)) << d << k;
  EXPECT_EQ(seed, state);
  reset_block(gLinearSuperpositionComponents);
}

TEST_F(Phases, SeedPrint) {
  print_seeds(-5, 123456789);
  const auto l = listing();
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[0], "");
  EXPECT_EQ(l[1], "");
  EXPECT_EQ(l[2], "    INPUT SEED GIVEN BY THE USER :              -5");
  EXPECT_EQ(l[3], "    OUTPUT SEED AFTER SIMULATION :       123456789");
  EXPECT_EQ(l[4], "");
}

}  // namespace
