// The random-number generator of the simulated seas and the random phases of
// their wave components: a seed reproduces the same sea.
#pragma once

// Next number of the multiplicative congruential generator (multiplier 8192,
// modulus 67099547), a real in (0, 1); ISEED is the state (a state of 0 or
// below is taken as 1).
float URAND(int& ISEED);

// The seed conditioning of the phase routines, applied when IFIRST is 1:
// 0 becomes 1, a negative seed its absolute value, a seed below 128 becomes
// 128 seed + 3, an even seed is made odd; IFIRST is then 0.
void condition_seed(int& IFIRST, int& ISEED);

// PHASE(1..N) of the grid simulation's component tables: 2 pi URAND, after
// the seed conditioning when IFIRST is 1.
void RPHASE(int& IFIRST, int& ISEED, int N);

// The same into column IDIR (1..5) of the phase work array of the linear
// superposition, rows 1..N.
void RPHASE_LINSUP(int& IFIRST, int& ISEED, int N, int IDIR);

// The seed print on the listing unit (no page control): the user's seed
// and the generator state after the last phase.
void print_seeds(int userSeed, int state);
