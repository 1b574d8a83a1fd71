// Every block of the wave subsystem back to its start.
#include "platform/block.h"
#include "waves/cnoidal.h"
#include "waves/newwave.h"
#include "waves/point_kinematics.h"
#include "waves/stokes5.h"
#include "waves/stream_function.h"
#include "waves/wave_services.h"
#include "waves/wave_setup.h"
#include "waves/wind_profile.h"

// Returns the wave subsystem's shared state to its starting values; the wind profile is reassigned
// from its own initialisers, so its threshold returns to 1.0e-6 and not to zero.
void reset_waves_state() {
  reset_wave_setup();
  reset_newwave();
  reset_block(gWaveTable);
  reset_block(gTankParameters);
  reset_block(gStokesBlock);
  reset_block(gCnoidalBlock);
  reset_block(gStreamFunctionBlock);
  reset_kinematics_memos();
  reset_cnoidal_memo();
  reset_wind_profile();
}
