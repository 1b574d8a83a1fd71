// Wave blocks: the water depth of the pass and the NewWave moments (the wave
// table and the tank are the input's, input/wave_blocks.cpp).
#include "waves/wave_services.h"

float DEPTH = 0.0f;
int DepthIndex = 0;
// Filled by the NewWave set-up.
constinit NewWaveLevelMoments gNewWaveLevelMoments;
