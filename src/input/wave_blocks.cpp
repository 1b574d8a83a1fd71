// The wave blocks the cards fill.
#include "input/wave_blocks.h"

constinit WaveTable gWaveTable;
constinit TankParameters gTankParameters;
