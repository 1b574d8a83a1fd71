// The whole state of a run: every block of every subsystem.
#pragma once

// Puts every block of every subsystem back to its process-start state, as a
// fresh process would find them: the storage library and its files, the
// results layer, the frame (print control, messages, arguments, registry),
// the numerics, the input tables, the waves, the member loads, the model,
// the load phase, the irregular sea, the constrained wave and the element
// library. Connected units stay connected.
void reset_run_state();
