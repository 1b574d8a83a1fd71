// Puts the frame's blocks and stores back to their process-start state.
#pragma once

void reset_frame_state();
