// Vertical levels of the simulation grid: a uniform step near the surface,
// growing steps where the short waves have died out, none below the depth
// where the waves near the spectral peak have decayed to one per cent.
// Lengths in the run's unit, z relative to the still-water level (negative below).
#pragma once

// Levels ZPOINT(1..10), spacings DLEX(1..10) (all RLAMIN/2), LREM(1..10) = 0
// and their number LEV. RLAMIN below 1e-6 becomes g CUTOFF^2/(2 pi). LEV
// counts on past 10 when the sea needs it; only ten levels are stored (the
// levels of the grid's capacity where that is raised above 10: the arrays
// then hold as many).
void ZLEV83(float TWOPI, float GRAV, float DEPTH, float TZ, float CUTOFF, float& RLAMIN, float* ZPOINT, float* DLEX,
            int& LEV, int* LREM);

// Velocity decay ratio R of the linear wave of period T at the level z.
void DECAY1(float DEPTH, float TWOPI, float GRAV, float T, float Z, float& R);

// WL: the longest trial wave length (from -2z down by 1 % steps, at most
// 500 trials) whose decay ratio at z is at most 0.05; NIT the trials made.
void DECAY2(float DEPTH, float Z, float& WL, int& NIT);

// Horizontal and vertical depth factors of a component of wave number k at
// the level z: exp(k z) both in deep water (k DEPTH above 6.28), otherwise
// cosh(k (DEPTH + z))/sinh(k DEPTH) and sinh(k (DEPTH + z))/sinh(k DEPTH).
void depth_factors(float k, float DEPTH, float z, float& horizontal, float& vertical);
