// Wave blocks: the wave table, the water depth of the pass and the tank.
#include "waves/wave_services.h"

constinit WaveTable gWaveTable;
float DEPTH = 0.0f;
int DepthIndex = 0;
constinit TankParameters gTankParameters;
// Filled by the NewWave set-up.
constinit NewWaveLevelMoments gNewWaveLevelMoments;
