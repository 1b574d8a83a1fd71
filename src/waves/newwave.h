// NewWave: the expected shape of the highest crest of an irregular sea, the
// sum of the sea state's linear components in phase at the crest, scaled to
// a crest amplitude A (Tromans, Anaturk and Hagemeijer 1991). EVAI83 sets up
// the NewWave row of the wave table; EVAKIN keeps the component table and
// gives the surface and the delta-stretched kinematics at a point.
#pragma once

#include "platform/farray.h"
#include "waves/wave_services.h"

// Most components of the table (the set-up asks for 100).
constexpr int kMaxNewWaveComponents = 201;

// The component table of EVAKIN: from one set-up to the next.
struct NewWaveComponents {
  int NF = 0;        // number of components
  int FREEZ = 0;     // 0 frozen profile, otherwise evolving
  float DS = 0.0f;   // stretching depth
  float DELTA = 0.0f;
  float FD = 0.0f;   // directional factor sqrt(1 - s^2 + s^4)
  float C = 0.0f;    // apparent celerity
  float m0 = 0.0f;   // zeroth moment of the spectrum
  Array1<float, kMaxNewWaveComponents> f;      // frequency (Hz)
  Array1<float, kMaxNewWaveComponents> omega;  // 2 pi f
  Array1<float, kMaxNewWaveComponents> k;      // wave number
  Array1<float, kMaxNewWaveComponents> F;      // frequency in time and kinematics (Hz)
  Array1<float, kMaxNewWaveComponents> a;      // component variance S(omega) d omega
};
extern NewWaveComponents gNewWaveComponents;

// Sets up wave row IWAVE as the NewWave of the NEWW cards: IERR 0, -1 the
// wave parameters could not be calculated, -2 not row 1, -3 no NEWW card.
void EVAI83(int IWAVE, int& IERR);

// IOPT 1 builds the component table from the set-up inputs (and fills
// NewWaveLevelMoments, prints the NewWave parameters, returns TZ and the
// apparent length L); every mode then gives the surface elevation ETAN
// above still water at distance XIN along the heading and time TIN for
// crest amplitude ACREST; IOPT 1 and 3 also the horizontal (VELX, ACCX)
// and vertical (VELZ, ACCZ) kinematics at level ZJ relative to still water,
// delta-stretched. Modes 2 and 3 write the stored NF, DELTA, DS and FREEZ
// back. IERR -1 on failure, otherwise untouched. IDUMP is not used.
void EVAKIN(int IOPT, int IDUMP, int SPECTR, int& FREEZ, int IDOP, float GRAV, float ACREST, float TP,
            float GAMMA, float SALPHA, float THETA, float DEPTH_, float US, float& DS, float& DELTA,
            int& NF, float FMIN, float FMAX, float XIN, float TIN, float OFFSET, float ZJ, int NOMG,
            const float* OMEGA, const float* SORD, float& TZ, float& L, float& ETAN, float& VELX,
            float& ACCX, float& VELZ, float& ACCZ, int& IERR);

// Puts the NewWave blocks back to their initial values.
void reset_newwave();
