// Wind-up of the interface-file toolkit: saves the model file once, on the
// system-error road and on an aborting illegal-use report of the message
// module.
#pragma once

// Saves the model file and returns; a second wind-up (the guard already set)
// reports the failed save and ends the process with exit code 1.
void WINDUP();
