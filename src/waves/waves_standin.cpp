// Wave blocks, and the least wave set-up until the theories are built: it
// marks every wave as having no saved period and succeeds.
#include "frame/standin_status.h"
#include "waves/wave_services.h"

WaveTable gWaveTable;
float DEPTH = 0.0f;
int DepthIndex = 0;
TankParameters gTankParameters;

void SEAD83(int& status) {
  status = standin_status("SEAD83");
  if (status < 0) return;
  for (int j = 1; j <= gWaveTable.NWAVE; ++j) gWaveTable.WAVE(j, 6) = -1.0f;
}
