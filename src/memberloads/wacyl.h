// Linear diffraction of a regular wave by a large vertical circular
// cylinder standing on the sea bed (MacCamy and Fuchs 1954): the horizontal
// wave force per unit length at a level, for the frequency-domain member
// loads. The diffraction program keeps its own phase convention (real part
// when the incident surface passes the still-water level at the centre a
// quarter period before the crest, imaginary part at the crest); WACYLS
// returns the system's (real part at the crest passage).
#pragma once

// Pressure-head tables around the circumference (19 angles, 0 to 180
// degrees from the direction of wave approach) and the resultants of the
// last run, per unit RHO GRAV.
struct CylinderDiffractionResults {
  float pressureRe[19] = {};  // diffraction real part
  float pressureIm[19] = {};  // diffraction imaginary part
  float HORFRE = 0, HORFIM = 0, VFRE = 0, VFIM = 0, BOTFRE = 0, BOTFIM = 0;
  float HORMRE = 0, HORMIM = 0, VMRE = 0, VMIM = 0, BOTMRE = 0, BOTMIM = 0;
};
extern CylinderDiffractionResults gCylinderDiffractionResults;

// Horizontal force per unit length at level ZF (relative to still water)
// on a cylinder of diameter D from ZB to ZT in water depth H, for a wave of
// amplitude A and period T: FIREW + i FIIMW in the system's convention.
// IRUN 1 is the only kind of run. IERR (last argument) 0, or -1 when the
// wave number does not converge (the force is then 0).
void WACYLS(int IRUN, float A, float T, float H, float D, float ZB, float ZT, float ZF, float CP,
            float RHO, float GRAV, int IPRSW, float& FIREW, float& FIIMW, int& IERR);

// One run of the diffraction program for one period (PERMIN) of a cylinder
// of radius RAD and height HC from Z1 to Z2 in water depth DEPTH, wave
// height WH; pressure tables at level PZ. IERR -1 when the wave number of a
// region does not converge: the tables and resultants are cleared.
void WA503(float DEPTH, float RAD, float HC, float Z1, float Z2, float WH, float PERMIN, float PZ,
           float RHO, float GRAV, int IPRSW, int& IERR);

// J_n and Y_n of KA(r), n = 0 .. NORD - 1, for the regions r = 1 .. NDOM:
// BES[r - 1][n][0] = J_n, BES[r - 1][n][1] = Y_n.
void BES503(int NORD, int NDOM, const float* KA, float BES[2][21][2]);

// Diffraction coefficient of order N of one region times epsilon_N i^N:
// CR + i CI = J_N'(ka) / H_N'(ka), H_N = J_N + i Y_N; DR + i DI = 0.
void DIFCOF(int N, float& CR, float& CI, float& DR, float& DI, float BES[2][21][2]);

// MODE 1 (or any but 2): MOD and PHASE of RE + i IM; MODE 2 the reverse.
void POLREC(int MODE, float& MOD, float& PHASE, float& RE, float& IM);

// F = integral from Z1 to Z2 of (cosh(k (z + DEPTH)) / cosh(k DEPTH))^MODE
// dz, M its first moment about Z1, ARM = M / F; STATUS 0 deep water, 1
// finite depth, 2 overflow (F = M = ARM = 0).
void CHINT(int MODE, float Z1, float Z2, float DEPTH, float K, float& F, float& M, float& ARM,
           int& STATUS);
