// Steps of one depth's load phase and the shared words the load-phase driver
// sets or reads.
#pragma once

#include <vector>

#include "memberloads/load_pass_tables.h"
#include "results/interface_records.h"
#include "platform/text.h"

void SLOA84(int& status);         // structure loads of one pass
void SUML84(int& status);         // load summaries (transfer functions on TRF.out)
void HISLOA(int& status);         // load histories
void GF1517(int& status);         // global response file
void GRSP84(int& status);         // global response file through the results-file layer
void SECP84(int& status);         // preparation of the second pass
void ORVINP(int& status);         // administrative data of the depth
void KPRI84(int& status);         // kinematics print
void SURORG(int& status);         // surface elevation at the origin from the stored grid
void SURORG_LINSUP(int& status);  // the same by linear superposition
// Series file writer on unit 7: first = 1 opens the file and writes its
// head, every call the values of the current chunk, last = 1 closes it.
void WRITAL(int first, int last, int& status);
void COND84(int& status);         // conductor loads: always fails
void SETSIM(int storageFile, int& status);  // time-simulation load phase set-up
void ORVINP_END(int& status);     // administrative data of all depths at once

extern int NWCD3;
extern int NWMDL;
extern int LFILE;
extern int NCOND;                // number of conductors
extern int SurfaceSeriesOption;  // set by SETSIM
// Dry weight of the structural elements alone (no point masses): g times
// entry (3,3) of the rigid-body mass of the structural elements, set by the
// load pass on the first depth and printed in the weight summary.
extern float StructuralDryWeight;

// Sizes the tables for nbelm elements and nnod nodes with their defaults
// (CPERM and BAWMG_BUO 1.0) and clears them.
void createMemberNodeTables(int nbelm, int nnod);

// Member loop of the current occurrence in the current pass (added mass and
// damping when IMASS or IDAMP is set, else loads): SULD84 for every run,
// SULD84_LINSUP for time-domain runs by linear superposition. IERR 0; -1 a
// member step failed; -2 zero or negative diameter; -3 buoyancy areas out of
// order or more than 600000 members or distinct end nodes; a negative status
// of the actual-ends lookup unchanged.
void SULD84(int& IERR);
void SULD84_LINSUP(int& IERR);
// LEG cards of the current type and occurrence into CPERM and BAWMG_BUO.
// IERR 0; -1 a node not in the superelement; -2 NODTOP below NODBOT; -4 no
// upward member within 67.5 degrees of the vertical; -5 actual ends failed.
void MLEG84(int& IERR);

// Forget the history area of the last depth and the values the load pass
// keeps from one call to the next.
void reset_history_area();
void reset_load_pass_memory();
// Puts every block and value of the load subsystem back to its start.
void reset_loads_state();
