// Vertical levels of the simulation grid and their decay tests.
#include "irregular_sea/levels.h"

#include <algorithm>
#include <cmath>

#include "irregular_sea/grid_geometry.h"
#include "platform/numconv.h"
#include "waves/linear_dispersion.h"

namespace {

// Decay ratio of a wave of number k at the level z.
float ratio(float k, float DEPTH, float z) {
  float h = 0.0f, v = 0.0f;
  depth_factors(k, DEPTH, z, h, v);
  return h;
}

}  // namespace

void depth_factors(float k, float DEPTH, float z, float& horizontal, float& vertical) {
  const float kd = k * DEPTH;
  if (kd > 6.28f) {
    horizontal = vertical = std::exp(k * z);
  } else {
    const float s = std::sinh(kd);
    horizontal = std::cosh(k * (DEPTH + z)) / s;
    vertical = std::sinh(k * (DEPTH + z)) / s;
  }
}

void DECAY1(float DEPTH, float TWOPI, float GRAV, float T, float Z, float& R) {
  float k = 0.0f;
  int niter = 0;
  WK503(TWOPI / T, k, GRAV, DEPTH, 1.0e-5f, niter);
  R = ratio(k, DEPTH, Z);
}

void DECAY2(float DEPTH, float Z, float& WL, int& NIT) {
  float L = -2.0f * Z;
  NIT = 0;
  for (int trial = 1; trial <= 500; ++trial) {
    NIT = trial;
    if (ratio(6.28f / L, DEPTH, Z) <= 0.05f) break;
    L *= 0.99f;
  }
  WL = L;
}

void ZLEV83(float TWOPI, float GRAV, float DEPTH, float TZ, float CUTOFF, float& RLAMIN, float* ZPOINT, float* DLEX,
            int& LEV, int* LREM) {
  // Ten levels (more where the grid's capacity is raised) are stored.
  const int kStoredLevels = std::max(gGridCapacity.levels, 10);
  for (int i = 0; i < kStoredLevels; ++i) ZPOINT[i] = DLEX[i] = 0.0f, LREM[i] = 0;
  const float T15 = 1.5f * TZ;
  if (RLAMIN < 1.0e-6f) RLAMIN = GRAV / TWOPI * CUTOFF * CUTOFF;
  const float b = RLAMIN / 2.0f;
  const int K = int_sat(DEPTH / b) + 2;

  float z = 0.0f;  // the lowest level so far (kept past the tenth)
  LEV = 0;
  // One level: true when it ends the levels.
  auto level = [&](int i, float zi) {
    LEV = i;
    float R = 0.0f;
    DECAY1(DEPTH, TWOPI, GRAV, T15, zi, R);
    bool last = false;
    if (zi <= -DEPTH) {
      zi = -DEPTH;
      last = true;
    }
    z = zi;
    if (i <= kStoredLevels) {
      ZPOINT[i - 1] = zi;
      DLEX[i - 1] = b;
    }
    return last || R <= 0.01f;
  };

  for (int i = 1; i <= 3; ++i)
    if (level(i, -static_cast<float>(i - 1) * b)) return;
  // Uniform steps while the wave of length 2 RLAMIN is felt at the lowest level.
  const float kShort = TWOPI / (2.0f * RLAMIN);
  int j = 4;
  for (; j <= K && ratio(kShort, DEPTH, z) > 0.05f; ++j)
    if (level(j, z - b)) return;
  // Growing steps: a quarter of the wave length that has decayed at the level.
  for (; j <= K; ++j) {
    float WL = 0.0f;
    int nit = 0;
    DECAY2(DEPTH, z, WL, nit);
    if (level(j, z - WL / 4.0f)) return;
  }
}
