// Preprocessing of the time-simulated sea state (SPRS81, declared with the
// other input-phase routines) and the rule for its number of time points.
#pragma once

// M such that 2**M time steps of dt cover simlen: M from the number of whole
// steps in simlen, raised by one when 2**M steps still fall short. A length
// below one step has no logarithm; M then starts at 0.
int SimulationTimeExponent(float simlen, float dt);
