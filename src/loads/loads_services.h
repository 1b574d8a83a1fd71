// Steps of one depth's load phase and the shared words the load-phase driver
// sets or reads.
#pragma once

#include "loads/interface_records.h"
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
void COND84(int& status);         // conductor loads: always fails
void SETSIM(int storageFile, int& status);  // time-simulation load phase set-up
void ORVINP_END(int& status);     // administrative data of all depths at once

struct LoadOutputControl {
  int word[9] = {};  // word[k - 1] is word k
};
extern LoadOutputControl gLoadOutputControl;

extern int NWCD3;
extern int NWMDL;
extern int NTYPE;                // number of superelement types
extern int LFILE;
extern int NCOND;                // number of conductors
extern int SurfaceSeriesOption;  // set by SETSIM
