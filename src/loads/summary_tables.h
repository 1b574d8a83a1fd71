// Tables the load summaries of a deterministic depth fill after pass 1: the
// extremes of every sea state, which the second pass reads beside the
// phases stored in SEAST, and the transfer functions written to TRF.out.
#pragma once

#include "platform/farray.h"

// Per sea state k (1..3000) of the depth: the largest base-shear magnitude,
// the largest overturning-moment magnitude, the smallest signed base shear
// and the smallest signed overturning moment of its steps.
struct SeaStateExtremes {
  static constexpr int kRows = 3000;
  Array1<float, kRows> maxBaseShear;
  Array1<float, kRows> maxMoment;
  Array1<float, kRows> minBaseShear;
  Array1<float, kRows> minMoment;
};
extern SeaStateExtremes gSeaStateExtremes;

// Transfer functions of the depth's deterministic sea states, entry k for
// sea state k, cleared at every summary: the sea-state number, heading
// (degrees), frequency 2 pi / T (rad/s), base-shear and moment range per
// wave height, smallest base shear and moment per wave height, and the
// number of steps. A calm sea holds only its number.
struct TransferFunctionTable {
  static constexpr int kRows = 3000;
  Array1<float, kRows> number;
  Array1<float, kRows> heading;
  Array1<float, kRows> frequency;
  Array1<float, kRows> baseShearRange;
  Array1<float, kRows> momentRange;
  Array1<float, kRows> minBaseShear;
  Array1<float, kRows> minMoment;
  Array1<float, kRows> steps;
};
extern TransferFunctionTable gTransferFunctionTable;
