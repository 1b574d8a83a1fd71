// Every block of the irregular-sea subsystem back to its start.
#include "irregular_sea/fft_series.h"
#include "irregular_sea/frequency_domain.h"
#include "irregular_sea/grid_geometry.h"
#include "irregular_sea/grid_readback.h"
#include "irregular_sea/grid_simulation.h"
#include "irregular_sea/linear_superposition.h"
#include "irregular_sea/rps.h"
#include "irregular_sea/sea_services.h"
#include "irregular_sea/spectra.h"
#include "platform/block.h"
#include "spectra/sea_input.h"

// Puts the subsystem's shared state back one owner at a time: plain global blocks go through
// reset_block, while the sea input, the spectra, the series work, the grid read-back and the
// component cache have their own reset routines. A new global block needs its line here, or its
// values carry over.
void reset_irregular_sea_state() {
  reset_sea_input();
  reset_spectra();
  reset_block(gFftSeriesArrays);
  reset_fft_series_work();
  reset_block(gVelocitySpectrumMoments);
  reset_block(gWAVNUM);
  reset_block(gEqinitWork);
  reset_block(gGridCapacity);
  reset_block(gSimulationGridArrays);
  reset_block(gSimulationPointTables);
  reset_block(gStoredGridDescription);
  reset_block(gGridTransformBlock);
  reset_block(gSimulationGridBlock);
  reset_grid_readback();
  reset_grid_component_cache();
  reset_block(gLinearSuperpositionComponents);
  reset_block(gRpsTransformBlock);
}
