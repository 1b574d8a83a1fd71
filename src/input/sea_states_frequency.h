// Sea states of a frequency-domain run: the sea-state table SEASTF, the
// angular frequencies and amplitudes, the spectrum of statistical
// linearisation, the linearisation method, the number of load steps and the
// member-print steps.
#pragma once

// Largest number of frequency-domain load steps (sea states x frequencies).
inline constexpr int kMaxFrequencySteps = 960;

// Prepares the frequency-domain sea states from the SEAFRQ, SPECTR, FRQ and
// AMP cards. Sets LOGERR on an input error; never clears it.
void SPRF81(bool& LOGERR);
