// State of the member loop that the point routines of the wave subsystem
// read and write: the current member (wave and time values of the sea state,
// axes) and the current load point (wave velocity and acceleration in member
// axes). The loop-control and work blocks live in the member-load services.
#pragma once

#include "platform/farray.h"

// The member being loaded.
struct CurrentMemberState {
  int ICOND = 0;      // COND card that takes the member (0 none)
  int ICDWN = 0;      // CDWN card that takes the member (0 none)
  int IMEMSG = 0;     // segment value of the member's segmentation card
  int IFLOO = 0;      // 1: flooded
  int ISPEC = 0;      // SPEC card that takes the member (0 none)
  int ISDIR = 0;      // CDIR card that takes the member (0 none)
  int LMEMB = 0;      // loaded members of the occurrence
  int NBELM = 0;      // basic elements of the superelement type
  int NMEMB = 0;      // members of the type
  int NNOD = 0;       // nodes of the type
  int IBELM = 0;      // current basic element (internal number)
  int NSEL = 0;       // occurrences of the type
  int NOLOAD = 0;     // 1: the member receives no loads
  int NWCD3 = 0;
  int NWMDL = 0;
  int ICSTR = 0;      // current stretching: 0 stretched to the surface, -1 own level
  int NW = 0;
  int NWBUF = 0;
  int MMAX = 0;       // largest user member number of the type
  int NUMMEM = 0;     // members whose load history has been kept
  int MAXMEM = 0;     // room for kept member histories
  int ICREST = 0;     // 1: surface above the point at or above still water
  int IAMWRN = 0;     // 1: added-mass warning of the type printed
  int IBUOA = 0;      // BUOA card that takes the member (0 none)
  int ISBED = 0;      // 1: member on the seabed and loaded
  float CBETA = 0.0f; // cosine of the wave heading
  Array1<float, 3> CD;  // drag coefficients of the point, member axes
  Array1<float, 3> CM;  // inertia coefficients of the point, member axes
  float DELTAT = 0.0f;  // time step of the sea state (s)
  float DIA = 0.0f;     // member diameter
  float DIST1 = 0.0f;   // distance of XP1 from P1
  float DIST2 = 0.0f;   // distance of XP2 from P2
  float H = 0.0f;       // wave height of the current wave
  float HMGRW = 0.0f;   // marine-growth thickness at the point
  float HROUGH = 0.0f;  // roughness height at the point
  Array1<float, 3> P1;  // member end 1, global, vertical from the sea bed
  Array1<float, 3> P2;  // member end 2
  Array2<float, 3, 3> ROTM;    // global -> member axes
  Array2<float, 2, 2> ROTW;    // horizontal rotation by the main wave direction
  Array2<float, 2, 2> ROTWI;   // inverse of ROTW
  Array1<float, 2> HSPRES;     // hydrostatic pressure at the ends of the loaded part
  Array2<float, 3, 3> ROTINV;  // member -> global axes
  int JNON = 0;
  float T0 = 0.0f;      // time of the first step
  float TIME = 0.0f;    // current time
  float T = 0.0f;       // wave period in use
  float THETA = 0.0f;   // inclination of the member (radians)
  Array2<float, 3, 3> TRANS;   // rotation of the current occurrence
  Array2<float, 3, 3> TRANSI;  // inverse of TRANS
  Array1<float, 3> VLOAD;      // force of the member in the step, global
  Array1<float, 3> VMOMT;      // moment of the member in the step, global
  float XLENG = 0.0f;   // length of the loaded part
  float SBETA = 0.0f;   // sine of the wave heading
};
extern CurrentMemberState gCurrentMemberState;

// The current load point and loaded part.
struct MemberGeometryBlock {
  float CD1 = 0.0f, CD2 = 0.0f, CD3 = 0.0f;  // step averages of the coefficients
  float CM1 = 0.0f, CM2 = 0.0f, CM3 = 0.0f;
  float DIAI = 0.0f;     // effective inertia diameter of the step
  float DIAD = 0.0f;     // effective drag diameter of the step
  Array1<float, 3> CVEL; // current velocity at the point, member axes
  Array1<float, 3> WVEL; // wave particle velocity at the point, member axes
  Array1<float, 3> WACC; // wave particle acceleration at the point, member axes
  float P1P2 = 0.0f;     // full member length
  Array1<float, 3> XP1;  // ends of the part being loaded
  Array1<float, 3> XP2;
  float CTID = 0.0f;     // coefficient-model selector of the step
  float ROUGHNUM = 0.0f, RNCD = 0.0f, RNCM = 0.0f, KCCD = 0.0f, KCCM = 0.0f;
};
extern MemberGeometryBlock gMemberGeometryBlock;

// w = M v for a 3-vector v and a 3x3 matrix M stored by columns.
void ROTV84(const float* v, const float* M, float* w);

// Puts the two blocks of this file back to their initial values.
void reset_member_state();
