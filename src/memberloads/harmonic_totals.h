// Harmonic structure loads of a frequency-domain depth: per heading-and-
// frequency pair (running index, headings outer) the force and moment of the
// whole structure per unit wave amplitude, as complex amplitudes of
// Re{X e^(i omega t)}. Cleared by the load pass, summed by the
// frequency-domain member loads, read by the summaries and the global
// response files.
#pragma once

#include <complex>

#include "platform/farray.h"

struct HarmonicTotals {
  static constexpr int kPairs = 960;
  Array1<std::complex<float>, kPairs> FX, FY, FZ, MX, MY, MZ;
};
extern HarmonicTotals gHarmonicTotals;
