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

// Input set of one run of the diffraction program: a cylinder of radius RAD
// and height HC from Z1 to Z2 in water depth DEPTH, wave height WH, ANP
// periods from PERMIN in steps PERSTP, pressure tables at level PZ (angle
// step ANGSTP degrees; depth step DEPSTP of the report's vertical table;
// NORDP orders), drag coefficient CD of the report's drag estimate (0.75
// when not positive), report switch IREPRT (1 prints the report).
struct CylinderDiffractionInput {
  int M1 = 3;
  float DEPTH = 0, RAD = 0, HC = 0, Z1 = 0, Z2 = 0, WH = 0;
  float PERMIN = 0, PERSTP = 1.0f, ANP = 1.0f, PZ = 0;
  float ANGSTP = 10.0f, DEPSTP = 10.0f;
  int NORDP = 5;
  float CD = 0.0f;
  int MODE = 1;
  float RHO = 0, GRAV = 0;
  int IREPRT = 0;
  int IPRSW = 0;
};

// One run of the diffraction program over the requested periods (the
// tables and resultants are those of the last). A cylinder whose top lies
// below the still-water level has a second region above it. IERR -1 when
// the wave number of a region does not converge: the tables and resultants
// are cleared.
void WA503(const CylinderDiffractionInput& in, int& IERR);

// J_n and Y_n of KA(r), n = 0 .. NORD - 1, for the regions r = 1 .. NDOM:
// BES[r - 1][n][0] = J_n, BES[r - 1][n][1] = Y_n.
void BES503(int NORD, int NDOM, const float* KA, float BES[2][21][2]);

// Diffraction coefficient of order N times epsilon_N i^N. One region
// (ONE 1): CR + i CI = J_N'(ka) / H_N'(ka), H_N = J_N + i Y_N; DR + i DI =
// 0. Two regions (a submerged cylinder): the outer field J_N - C H_N and
// the inner field D J_N(k' a) over the cylinder top are matched at the
// wall in elevation and in depth-integrated flux, with KD = k DEPTH and
// KDIN = k' DEPINN:
//   C = (J_N' - R J_N) / (H_N' - R H_N), R = tanh(KDIN) J_N'(k'a) /
//   (tanh(KD) J_N(k'a)), D = (J_N - C H_N) / J_N(k'a).
void DIFCOF(int N, float& CR, float& CI, float& DR, float& DI, float KD, float KDIN, int ONE,
            float BES[2][21][2]);

// MODE 1 (or any but 2): MOD and PHASE of RE + i IM; MODE 2 the reverse.
void POLREC(int MODE, float& MOD, float& PHASE, float& RE, float& IM);

// F = integral from Z1 to Z2 of (cosh(k (z + DEPTH)) / cosh(k DEPTH))^MODE
// dz, M its first moment about Z1, ARM = M / F; STATUS 0 deep water, 1
// finite depth, 2 overflow (F = M = ARM = 0).
void CHINT(int MODE, float Z1, float Z2, float DEPTH, float K, float& F, float& M, float& ARM,
           int& STATUS);

// Report routines of the diffraction program (report switch 1).
// Fixed text block NBLOCK: 1 integration limits, 2 column caption, 3 page
// feed, 4 introduction, 5 methods, 6 output representation, 7 units, 8
// literature, 9 the cylinder is fully submerged, 10 it penetrates the
// surface.
void RPTTXT(int NBLOCK);
// One resultant under its caption: MODE 1 the complex value RE + i IM with
// its absolute value and phase in degrees; MODE 2 the real value RE alone.
void RPTLIN(int MODE, const char* CAPTION, float RE, float IM);
// Largest horizontal drag force on the cylinder of radius RAD from Z1 up
// to the crest (or Z2 below it) in a wave of height WH, wave number K,
// depth DEPTH, by linear theory: F = CD RAD (WH/2)^2 K / tanh(K DEPTH)
// times the squared profile's integral, M its moment about Z1, ARM = M/F
// (per unit RHO GRAV; CD 0.75 when not positive). STATUS as CHINT's.
void DRGEST(float CD, float RAD, float WH, float K, float DEPTH, float Z1, float Z2, float& F,
            float& M, float& ARM, int& STATUS);
