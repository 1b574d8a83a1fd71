// The constrained wave's block.
#include "input/constrained_wave_block.h"

constinit ConstrainedWaveModule gConstrainedWaveModule;
