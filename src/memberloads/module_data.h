// Module tables of the member loads that several of its routines share but
// no other subsystem reads.
#pragma once

// Rows of the per-point listing written so far (all units together).
extern int gPointListingRows;

// Member number of the last MDBG row of selection kind other than 0.
extern int gPreviousDebugMember;

// Puts the module tables back to their initial values.
void reset_module_data();
