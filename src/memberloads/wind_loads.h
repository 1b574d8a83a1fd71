// Wind loads on the dry parts of members: air-drag coefficients, force per
// unit length, the extra load cases of wind method 1 and the records.
#pragma once

#include "waves/member_state.h"
#include "platform/farray.h"

// Places of the wind results among the ten leading reals of
// BuoyancyTotalsBlock: CDX, a second coefficient (always 0), CDZ, the force
// VWLOAD (3), its moment VWMOMT (3) and DIAW.
namespace windword {
inline constexpr int CDX = 0, CD2 = 1, CDZ = 2, VWLOAD = 3, VWMOMT = 6, DIAW = 9;
}

// Value buffers of the two extra load cases of wind method 1, laid out as
// WINREC.
inline constexpr int kWindRecordLength = 5 + 4 * kMaxLoadPoints;
extern Array1<float, kWindRecordLength> WINXR1;
extern Array1<float, kWindRecordLength> WINXR2;

// Air-drag coefficients CW (local axes 1, 2 always 0, and 3) of a point at
// Reynolds number RN: the CDWR table (NCDWR rows, leading dimension LDCDWR:
// RN, CDX, -, CDZ), then the member's CDWN card ICDWN (leading dimension
// LDCDWN: CDX, -, CDZ; negative = not given), then the default by RN.
// IERR -1 (error lines on IUNIT) for a negative RN or a failed
// interpolation.
void WINCOF(int ICDWN, int LDCDWN, const float* CDWN, int NCDWR, int LDCDWR, int IUNIT, const float* CDWR,
            float RN, float* CW, int& IERR);
// Wind force per unit length FINT in member axes (axial component 0) at a
// point of wind diameter D: IWXTRA 0 from the wind WIVEL at the point (IAPPR
// 0 velocity component, 1 projected pressure), 1 from the reference wind
// VREF. IERR -1 for another method.
void WINFRC(int IWXTRA, int IUNIT, float D, float RHO, const float* CW, const float* WIVEL, const float* VREF,
            float* FINT, int& IERR, int IAPPR);
// Loads per unit length of the two extra load cases at a point, global
// axes: the derivatives of the drag across the member XP1..XP2 in the
// directions across the wind and upwards. IERR -1 (severity-2 message) for a
// part of zero length.
void WINL23(const float* XP1, const float* XP2, float WDIR, float VREFH, const float* VW, float RHO,
            const float* CW, float D, float* OUT1, float* OUT2, int& IERR);
// BELOAD1 records of WINREC and, under method 1, of WINXR1 and WINXR2.
void WINWRT(int& IERR);
