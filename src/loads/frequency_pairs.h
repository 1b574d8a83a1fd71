// The heading-and-frequency pairs of a frequency-domain depth in their
// running order (headings outer, frequencies inner), as the summaries and
// the global response files walk them.
#pragma once

#include <algorithm>
#include <numbers>

#include "input/load_tables.h"
#include "irregular_sea/frequency_domain.h"
#include "memberloads/harmonic_totals.h"
#include "platform/numconv.h"

struct FrequencyPair {
  int J = 0;                  // running pair number
  int heading = 0;            // heading number
  int frequency = 0;          // frequency number
  float headingDegrees = 0.0f;
  float headingRadians = 0.0f;
  float omega = 0.0f;         // angular frequency (rad/s)
  float amplitude = 0.0f;     // wave amplitude of the frequency
  float waveNumber = 0.0f;    // wave number of the frequency at the depth
  float waveLength = 0.0f;    // 2 pi / k
};

// Number of frequencies of the frequency-domain sea states, within the table.
inline int frequencyCount() {
  const int n = nint_sat(gWaveFrequencyLists.WAVFRQ(1));
  return std::clamp(n, 0, WaveFrequencyLists::kFrequencies);
}

// Calls f for every pair, at most as many as the harmonic totals hold;
// atHeadingEnd (if given) after the frequencies of each heading.
template <class F, class G>
void forEachFrequencyPair(F&& f, G&& atHeadingEnd) {
  const int headings = std::clamp(gSeaStateTable.NSEAST, 0, FrequencySeaStates::kRows);
  const int nf = frequencyCount();
  int J = 0;
  for (int h = 1; h <= headings; ++h) {
    FrequencyPair p;
    p.heading = h;
    p.headingDegrees = gFrequencySeaStates.SEASTF(h, 8);
    p.headingRadians = p.headingDegrees * static_cast<float>(std::numbers::pi / 180.0);
    for (int j = 1; j <= nf && J < HarmonicTotals::kPairs; ++j) {
      p.J = ++J;
      p.frequency = j;
      p.omega = gWaveFrequencyLists.WAVFRQ(3 + j);
      p.amplitude = gWaveFrequencyLists.WAVAMP(j);
      p.waveNumber = gWAVNUM(j);
      p.waveLength = static_cast<float>(2.0 * std::numbers::pi) / p.waveNumber;
      f(p);
    }
    atHeadingEnd(p);
  }
}
template <class F>
void forEachFrequencyPair(F&& f) {
  forEachFrequencyPair(f, [](const FrequencyPair&) {});
}
