// Surface elevation and particle kinematics of the current deterministic
// wave at a point and a time. The wave and the time come from the member
// state (row IW of the wave table, theory IWTHE, option word IWFLG, H, T,
// TIME, CBETA, SBETA, WKFACT); z is measured upward from the sea bed and
// the still-water level lies at DEPTH.
#pragma once

// Height ZW of the instantaneous surface above the sea bed under P(1..2).
// IERR is kept unless the evaluation fails.
void WSUR84(const float* P, float& ZW, int& IERR);

// Particle velocity and acceleration at P in member axes, into WVEL and
// WACC of the load-point block.
void WKIN84(const float* P, int& IERR);

// The same for NPT points P(3, NPT); VEL(3, NPT) and ACC(3, NPT) receive the
// global values (IGLOB > 0) or the member-axis values (IGLOB <= 0).
void WKIN84_POINTS(int NPT, const float* P, float* VEL, float* ACC, int IGLOB, int& IERR);

// Surface heights ZW(NPT) above the sea bed and member-axis velocities
// VEL(3, NPT) and accelerations ACC(3, NPT) of NPT points P(3, NPT) of the
// current wave, each value as WSUR84 and then WKIN84 give it at the point;
// the wave blocks are left as after the last point's pair of calls. Prints
// nothing: for runs whose trace level is below 7. Returns false, having
// done nothing, for a wave these values cannot be taken for together (any
// but a linear wave without a tank, or one of no height), which the caller
// then takes point by point.
bool WSKN84_POINTS(int NPT, const float* P, float* ZW, float* VEL, float* ACC);

// Magnitude of the horizontal particle velocity at P at time 0.
void WUM084(const float* P, float& UM0, int& IERR);

// Forgets the last phase and the last stream-function surface kept for the
// next point.
void reset_kinematics_memos();
