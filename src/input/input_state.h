// Puts every block of the input subsystem back to its initial values
// (run blocks, card tables, data-set tables, summary state).
#pragma once

void reset_input_state();
