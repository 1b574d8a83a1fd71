// NewWave of the simulated sea state: the spectral component table with the
// level moments of the velocity spectrum, and the NewWave elevation, its
// unit shape, the slope-correction shape and their kinematics at a point
// over the constrained-wave time grid.
#pragma once

// The component table of NF components between FMIN and FMAX (Hz) of the
// spectrum type (1 Pierson-Moskowitz, 2 JONSWAP, 3 none) whose Hs makes A
// the most probable largest crest of three hours with Tz = spectrumTz;
// currentOption 1 takes wave numbers in the current U; f the kinematics
// factor's value. Overwrites the level table of the NewWave (depth levels
// and the moments m0, m1, m2 per level). peakPeriod and the last three
// reals are not used. status 0 or -1.
void EVAKIN_CONSTRAINED_SPECTRUM(int spectrumType, int currentOption, float g, float A, float peakPeriod,
                                 float gamma, float f, float depth, float U, int NF, float FMIN, float FMAX,
                                 float unused13, float unused14, float unused15, int& status);

// The NewWave of crest amplitude A peaking at TPEAK at XC, at the point x
// (along the wave direction) and level Z (from still water) over the n
// times TGRID: ETA, its shape R = ETA / A, the slope shape S (0 with slope 1
// at the peak) and, when the module asks for kinematics, KIN (n x 4:
// horizontal and vertical velocity, horizontal and vertical acceleration),
// its copy KIN2 and the kinematics of S in SKIN, all delta-stretched (DS,
// DELTA). profileKind 0 frozen, otherwise evolving. Only the NewWave window
// of the grid is filled, zeros elsewhere. Tz and L of the spectrum out.
// status 0, or -1 for a spectrum without variance.
void NewWaveProfile(int printSwitch, int profileKind, float A, float TPEAK, float unused5, float depth, float DS,
                    float DELTA, float x, const float* TGRID, int n, float XC, float Z, float& Tz, float& L,
                    float* ETA, float* KIN, float* R, float* S, float* KIN2, float* SKIN, int& status);

// Profile kind of the module's newWaveProfile: 1 evolving, every other value frozen.
int ConstrainedProfileKind();
