// Least forms of the load phase steps until they are built: each succeeds
// without computing anything. COND84 is complete: it always fails.
#include "frame/standin_status.h"
#include "loads/loads_services.h"

LoadOutputControl gLoadOutputControl;
int NWCD3 = 0;
int NWMDL = 0;
int NTYPE = 0;
int LFILE = 0;
int NCOND = 0;
int SurfaceSeriesOption = 0;

void SLOA84(int& status) { status = standin_status("SLOA84"); }
void SUML84(int& status) { status = standin_status("SUML84"); }
void HISLOA(int& status) { status = standin_status("HISLOA"); }
void GF1517(int& status) { status = standin_status("GF1517"); }
void GRSP84(int& status) { status = standin_status("GRSP84"); }
void SECP84(int& status) { status = standin_status("SECP84"); }
void ORVINP(int& status) { status = standin_status("ORVINP"); }
void KPRI84(int& status) { status = standin_status("KPRI84"); }
void SURORG(int& status) { status = standin_status("SURORG"); }
void SURORG_LINSUP(int& status) { status = standin_status("SURORG_LINSUP"); }
void COND84(int& status) { status = -1; }
void SETSIM(int, int& status) { status = standin_status("SETSIM"); }
void ORVINP_END(int& status) { status = standin_status("ORVINP_END"); }
