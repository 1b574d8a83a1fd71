// Wave blocks: the wave table, the water depth of the pass and the tank.
#include "waves/wave_services.h"

WaveTable gWaveTable;
float DEPTH = 0.0f;
int DepthIndex = 0;
TankParameters gTankParameters;
// Filled by the NewWave set-up.
NewWaveLevelMoments gNewWaveLevelMoments;
