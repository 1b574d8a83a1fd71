// Deterministic sea states of a regular-wave run: the sea-state table, the
// distinct waves, the step and load-case counts and the member-print steps.
#pragma once

// Load cases of a sea state by its design-load selector 1..6.
inline constexpr int kDesignLoadCases[6] = {2, 1, 1, 1, 1, 2};

// Largest number of load-phase steps of a run.
inline constexpr int kMaxSteps = 200000;

// Builds SEAST, the wave rows of WaveTable, NSTAT, the counting tables and
// the print-step columns of XMPRT from the SEA cards. Sets LOGERR on an
// input error; never clears it.
void SPRD81(bool& LOGERR);
