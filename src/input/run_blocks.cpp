/*
 * Defines the run-wide blocks with constant initialisation, so they hold their initial values
 * before any dynamic initialiser runs. MWIA81 corrects its settings in place and so has to follow
 * their input. A block added here also needs a line in reset_run_blocks, or it keeps old values.
 */
#include "input/run_blocks.h"

#include "platform/block.h"

constinit RunControlBlock gRunControlBlock;
constinit EnvironmentConstants gEnvironmentConstants;
constinit UnitScaleFactors gUnitScaleFactors;
constinit SpecialOptions gSpecialOptions;
constinit PrintOptionTable gPrintOptionTable;
constinit CardCountBlock gCardCountBlock;
constinit MwiaSettings gMwiaSettings;
constinit SummaryPrintUnit gSummaryPrintUnit;

void MWIA81() {
  MwiaSettings& m = gMwiaSettings;
  if (m.iterationCount < 1) m.iterationCount = 60;
  // The negated test also catches NaN, which a plain comparison with zero would let through.
  if (!(m.firstTolerance > 0.0f)) {
    m.firstTolerance = 1e-4f;
  } else if (m.firstTolerance > 0.1f) {
    m.firstTolerance = 0.1f;
  }
  if (!(m.secondTolerance > 0.0f)) m.secondTolerance = 1e-4f;
  if (m.mode < 0 || m.mode > 2) m.mode = 0;
}

void reset_run_blocks() {
  reset_block(gRunControlBlock);
  reset_block(gEnvironmentConstants);
  reset_block(gUnitScaleFactors);
  reset_block(gSpecialOptions);
  reset_block(gPrintOptionTable);
  reset_block(gCardCountBlock);
  reset_block(gMwiaSettings);
  reset_block(gSummaryPrintUnit);
}
