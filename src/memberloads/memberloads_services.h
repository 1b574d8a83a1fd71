// Member hydrodynamic loads: the routines the load-phase driver calls per
// member, and the module data they share with it.
#pragma once

#include "memberloads/member_state.h"

// ------------------------------------------------------------- member set-up

// Hydrodynamic properties of the member's structural concept (codes 500 to
// 506: flooded flag, CD2, CD1, CD3, CM2, CM1, CM3), presence flags first.
struct ConceptHydroData {
  int given[7] = {};     // 1: the code was given
  float value[7] = {};
};
extern ConceptHydroData gConceptHydroData;

// true when the member loop goes on with the member after MFLG84.
extern bool LMSEL;

// Flags and card indices of member IBELM from the member-range cards, and
// whether it is loaded at all. Status kept on success; -1 first member
// above last, -2 last above MMAX, -4 set not on the model file, -5 set test
// failed.
void MFLG84(int& status);
// Concept properties of member IBELM into ConceptHydroData. Status 0 or -1.
void GETCON(int& status);
// Concept of member IBELM in SCONMESH groups of type groupType and the
// concept's reference value. Status 0 (concept 0 when none) or -1.
void CONC84(int groupType, int& conceptNumber, int& reference, int& status);
// Length, inclination, azimuth and axes of member IBELM: P1P2, THETA, PHI,
// ROTM, ROTINV. Status 0 or -1 (zero length, model read failed).
void MROT84(int& status);
// Overlap handler: does nothing.
void MOVL84(int& status);

// ------------------------------------------------------- current at a point

// Current velocity VC (global) at point P from current table ICUR (its
// position among the tables): the profile stretched to the instantaneous
// surface ETA above still water (ICSTR 0) or at the point's own level,
// times CURFAC, turned around the tank when one is given. IERR -1 (VC not
// written) when the table has fewer than two levels or does not reach the
// level; otherwise IERR is not touched.
void CVEL84(float ETA, const float* P, int ICUR, int ICSTR, float* VC, int& IERR);
// Angle of the vector (X, Y) in (-pi, pi], with exact values on the axes.
float ANGL84(float Y, float X);

// ------------------------------------------- Morison terms and load records

// Inertia FI and drag FD per unit length in member axes at the current
// point from CD, CM, WVEL, WACC, CVEL and the effective diameters.
void MORD84(float DINR, float DDRG, float* FI, float* FD);
// Drag and inertia coefficients of the normal directions by the
// amplitude-to-diameter ratio of a NewWave crest: type IADDEP 1 smooth, 2
// rough; ZSEG level relative to still water; CVEL horizontal current speed;
// ACREST crest amplitude. ISTAT 0, or -1 .. -8 (outputs not set).
void FCOF84(int IADDEP, float ZSEG, float DIA, float CVEL, float ACREST, float& CD, float& CM, float& AD,
            int& ISTAT);
// Load-case number of the current step on the load interface file; its
// index within the type's load file (LC - LONO + 1). IERR 0.
void LDCS84(int& LC, int& IERR);
void LDIX84(int& ILC, int& IERR);
// Per-depth numbering: the load-case offset of sea state k (0 for k <= 1;
// k = number of SEA cards + 1 gives the load cases of one occurrence), and
// the value ISTAT starts from for sea state isea at depth row depth.
int LoadCaseOffset(int k);
int PerDepthStartISTAT(int isea, int depth);
// BELOAD1 records of one element from the value array S (load case, element,
// complex flag, number of points NP, member length, NP positions, the
// intensities): ITYPE 1 linear over consecutive points (IARR 0) or over
// pairs of points (IARR 1), ITYPE 2 point values. IERR -1 when a record
// cannot be written, else left as it came.
void BELW84(int IEND, int IUNIT, int IFORM, const float* S, int& IERR, int IARR, int ITYPE);
// Adds VAL(1..NDOF) to the node-load block (ILC, INOD) of storage file
// IFLOAD. IERR -1 on a storage failure.
void NODELO(int ILC, int INOD, int NLC, int NNOD, int ICMPLX, int NDOF, const float* VAL, int IFLOAD, int& IERR);
// One row of the per-point listing on units U1..U5 and 46.
void MLPR84(int U1, int U2, int U3, int U4, int U5, int MEMBER, const float* XYZ, float SUBLEN, float DINR,
            float DDRG, const float* FI, const float* FD);

// Puts the member-state blocks and every module table of the member loads
// back to their initial values.
void reset_memberloads_state();
