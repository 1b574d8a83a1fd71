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

// Puts the member-state blocks and every module table of the member loads
// back to their initial values.
void reset_memberloads_state();
