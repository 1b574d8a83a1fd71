// Wind velocity at a height above the still-water level from a wind
// profile: reference speed UREF at height ZREF and a profile formula.
#pragma once

// IPROF 0 power law with gust factor GUSTF, 1 logarithmic with an
// averaging-time term, 2 and 3 logarithmic with a speed-dependent slope and
// a turbulence-intensity term, 4 power law without gust factor (GUSTF set to
// 1.0). P(3) is the height z above still water; VW = (u cos WDIR, u sin WDIR,
// 0), WDIR in degrees from the x axis. IERR 0, or -1 for another code (error
// lines on IUNIT, VW not written).
void WINKIN(int IPROF, int IUNIT, float UREF, float WDIR, float& GUSTF, float ZREF, float ALPHA,
            float TRATIO, const float* P, float* VW, float GRAV, int& IERR);

// Puts the wind profile's values of the last call back to their start.
void reset_wind_profile();
