// State of the member loop: four global blocks that carry the member, the
// sea state, the step and the load point from the load-phase driver through
// the member routines down to the point routines of the wave subsystem.
//
// Filling order: per superelement type and occurrence the driver sets
// ISETYP, ITYPE, ISEL, NBELM, NMEMB, NNOD, NSEL, MMAX, TRANS, TRANSI and
// clears IAMWRN; per member it sets IBELM, P1, P2, DIA, clears NWBUF and
// calls the member set-up (flags, axes); per sea state the member-load
// driver sets the wave, stepping and heading fields; per step TIME, ISTAT,
// the loaded part XP1..XP2; per load point the coefficients, kinematics and
// current. Each level overwrites what the level below it left.
#pragma once

#include "platform/farray.h"

// Largest number of load segments of one loaded part; the record buffer
// and the load-point tables are sized by it, and a part that needs more is
// refused with an error status.
inline constexpr int kMaxLoadSegments = 512;
inline constexpr int kMaxLoadPoints = 2 * kMaxLoadSegments;
// Longest member record: the kinematics record of 8 N + 13 values padded
// to a multiple of four.
inline constexpr int kRecordValues = 8 * kMaxLoadSegments + 16;
// Room for MPRT cards.
inline constexpr int kPrintRequestCards = 20000;

// Integer counters and options of the loop.
struct MemberLoopControl {
  int IHFILE = 0;   // storage file of the load histories (7)
  int IPHTOT = 0;   // word address of the total-load histories: 6 words per step
  int IPHMEM = 0;   // word address of the member-load histories (IPHTOT + 6 NSTEP)
  int IMGZON = 0;   // INFLG of the marine-growth row at the current point (0 none)
  int IW = 0;       // wave-table row of the current wave
  int IWTHE = 0;    // theory code of that wave (9 calm sea)
  int IWFLG = 0;    // option word of the wave; linear waves: stretching option
  int IWBUOY = 0;   // buoyancy and load option of the sea state
  int ICTAB = 0;    // current profile of the sea state (0 none)
  int IWIND = 0;    // wind-profile index of the sea state (0 none)
  int ISTAT = 0;    // running load-case counter
  int ISEA = 0;     // current sea state
  int ISEG = 0;     // current load segment
  int ISTEP = 0;    // current step
  int IWXTRA = 0;   // 1: two extra wind load cases per step
  int ISERT = 0;    // series option of the total loads (time domain)
  int ISERM = 0;    // series option of the member loads (time domain)
  int NSEG = 0;     // number of load segments of the member
  int NSTEP = 0;    // number of steps of the sea state
  int ISETYP = 0;   // superelement type number ("STYPE=")
  int ITYPE = 0;    // position of the type in the type loop
  int ISEL = 0;     // occurrence of the type ("INDEX=")
  int IOVLP = 0;    // overlap partner from an OVLP card, -1 none
  int IMDRY = 0;    // 1 above the wave band, -1 below it, 0 crossing
  int IMEMGR = 0;   // marine-growth value of the member's MEMG card (0 none)
  // Per MPRT card: its print option when it takes the member, else -1.
  Array1<int, kPrintRequestCards> IMPRT;
  // Per MPRT card: its second value (step) under per-depth numbering, else -1.
  Array1<int, kPrintRequestCards> IMPRT2;
  // Per MPRT card: 1 when the card takes the member, else 0.
  Array1<signed char, kPrintRequestCards> IMPRTK;
  // Entries past this one of the three arrays above hold -1, -1 and 0: MFLG84
  // clears only up to it (and up to the MPRT cards), then keeps here the last
  // entry it set. All of them at the start, when the arrays hold zeros.
  int printRequestsSet = kPrintRequestCards;
};
extern MemberLoopControl gMemberLoopControl;

// The member being loaded.
struct CurrentMemberState {
  int ICOND = 0;      // COND card that takes the member (0 none)
  int ICDWN = 0;      // CDWN card that takes the member (0 none)
  int IMEMSG = 0;     // segment value of the member's MEMS card (0 none)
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
  int NWCD3 = 0;      // word of the load-phase driver
  int NWMDL = 0;      // word of the load-phase driver
  int ICSTR = 0;      // current stretching: 0 to the surface, -1 at the point's own level
  int NW = 0;         // word count of the load-phase driver
  int NWBUF = 0;      // word count printed by the member-load drivers
  int MMAX = 0;       // largest user member number of the type
  int NUMMEM = 0;     // members whose load history has been kept
  int MAXMEM = 0;     // room for kept member histories
  int ICREST = 0;     // 1: surface above the point at or above still water
  int IAMWRN = 0;     // 1: added-mass warning of the type printed
  int IBUOA = 0;      // BUOA card that takes the member (0 none)
  int ISBED = 0;      // 1: member on the seabed within the tolerance, loaded
  float CBETA = 0.0f;   // cosine of the wave heading
  Array1<float, 3> CD;  // drag coefficients of the point, member axes (2 axial)
  Array1<float, 3> CM;  // inertia coefficients of the point, member axes
  float DELTAT = 0.0f;  // time step of the sea state (s)
  float DIA = 0.0f;     // member diameter (length)
  float DIST1 = 0.0f;   // distance of XP1 from P1 (length)
  float DIST2 = 0.0f;   // distance of XP2 from P2 (length)
  float H = 0.0f;       // wave height of the current wave (length)
  float HMGRW = 0.0f;   // marine-growth thickness at the point (length)
  float HROUGH = 0.0f;  // roughness height at the point (length)
  Array1<float, 3> P1;  // member end 1, global, vertical from the sea bed
  Array1<float, 3> P2;  // member end 2
  Array2<float, 3, 3> ROTM;    // global -> member axes
  Array2<float, 2, 2> ROTW;    // horizontal rotation by the main wave direction
  Array2<float, 2, 2> ROTWI;   // inverse of ROTW
  Array1<float, 2> HSPRES;     // hydrostatic pressure at the ends of the loaded part
  Array2<float, 3, 3> ROTINV;  // member -> global axes
  int JNON = 0;         // word of the load-phase driver
  float T0 = 0.0f;      // time of the first step (s)
  float TIME = 0.0f;    // current time (s)
  float T = 0.0f;       // wave period in use (s)
  float THETA = 0.0f;   // inclination of the member (radians)
  Array2<float, 3, 3> TRANS;   // rotation of the current occurrence
  Array2<float, 3, 3> TRANSI;  // inverse of TRANS
  Array1<float, 3> VLOAD;      // force of the member in the step, global
  Array1<float, 3> VMOMT;      // moment of the member in the step about MOMT, global
  float XLENG = 0.0f;   // length of the loaded part
  float SBETA = 0.0f;   // sine of the wave heading
  Array1<float, kRecordValues> RECVAL;  // value buffer of the member records
};
extern CurrentMemberState gCurrentMemberState;

// The current load point and loaded part.
struct MemberGeometryBlock {
  float CD1 = 0.0f, CD2 = 0.0f, CD3 = 0.0f;  // step averages of the coefficients
  float CM1 = 0.0f, CM2 = 0.0f, CM3 = 0.0f;
  float DIAI = 0.0f;     // effective inertia diameter of the step (average)
  float DIAD = 0.0f;     // effective drag diameter of the step (average)
  Array1<float, 3> CVEL; // current velocity at the point, member axes
  Array1<float, 3> WVEL; // wave particle velocity at the point, member axes
  Array1<float, 3> WACC; // wave particle acceleration at the point, member axes
  float P1P2 = 0.0f;     // full member length
  Array1<float, 3> XP1;  // ends of the part being loaded
  Array1<float, 3> XP2;
  float CTID = 0.0f;     // coefficient-model selector of the step
  // Sums over the points of the step: roughness number, Reynolds and
  // Keulegan-Carpenter numbers for drag and inertia.
  float ROUGHNUM = 0.0f, RNCD = 0.0f, RNCM = 0.0f, KCCD = 0.0f, KCCM = 0.0f;
};
extern MemberGeometryBlock gMemberGeometryBlock;

// Frequency-domain constants, heading, azimuth, sea-state factors, API
// values of the point and the wind-load record buffer.
struct MemberLoadWorkBlock {
  Array1<float, 3> VBLOAD;  // buoyancy force (global)
  Array1<float, 3> VBMOMT;  // its moment about MOMT
  Array1<float, 3> VCLOAD;  // current drag force
  Array1<float, 3> VCMOMT;  // its moment
  Array1<float, 3> VGLOAD;  // marine-growth weight
  Array1<float, 3> VGMOMT;  // its moment
  float AOVERD = 0.0f;      // amplitude over diameter of the step
  float BETA = 0.0f;        // wave heading of the sea state (radians)
  Array1<float, 2> CM0;     // API inertia values of the point (directions 1, 3)
  float VI = 0.0f;          // API: current along the wave heading at the point
  float VN = 0.0f;          // API: current across the heading
  float PHI = 0.0f;         // azimuth of the member (radians)
  float CURFAC = 0.0f;      // current factor of the sea state
  float WKFACT = 0.0f;      // wave-kinematics factor of the sea state
  Array1<float, 2> CDS;     // API drag values of the point
  float ANGINC = 0.0f;      // inclination angle used by the API model (degrees)
  float KC = 0.0f;          // Keulegan-Carpenter number of the point (API)
  Array1<float, 2> RW;      // wake factors of the point (API)
  float UM0 = 0.0f;         // velocity amplitude of the point (API)
  // Value buffer of the wind-load record, room for the largest point table.
  Array1<float, 5 + 4 * kMaxLoadPoints> WINREC;
};
extern MemberLoadWorkBlock gMemberLoadWorkBlock;

// w = M v for a 3-vector v and a 3x3 matrix M stored by columns (inline:
// the wave and member-load routines call it for every load point).
inline void ROTV84(const float* v, const float* M, float* w) {
  const float v0 = v[0], v1 = v[1], v2 = v[2];
  const float r0 = M[0] * v0 + M[3] * v1 + M[6] * v2;
  const float r1 = M[1] * v0 + M[4] * v1 + M[7] * v2;
  const float r2 = M[2] * v0 + M[5] * v1 + M[8] * v2;
  w[0] = r0;
  w[1] = r1;
  w[2] = r2;
}

// Puts the four blocks back to their initial values.
void reset_member_state();
