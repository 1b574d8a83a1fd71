// Sea set-ups of the wave phase; the sea-input data they use are the
// spectra's (spectra/sea_input.h).
#pragma once

#include "spectra/sea_input.h"

void SEAF83(int& status);          // frequency-domain sea set-up of the current depth
void SEAS83(int& status);          // time simulation on the stored grid
void SEAS83_SEA1SIM(int& status);  // the same with the one-sea choice of components
void SEAS83_LINSUP(int& status);   // time simulation by linear superposition

// Puts every block of the irregular-sea subsystem back to its start: sea
// input, spectra, simulation grid and components, transforms and work arrays.
void reset_irregular_sea_state();
