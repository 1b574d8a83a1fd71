// Statuses returned by the stand-ins of services not built yet. A stand-in
// that cannot do its step writes " *** <routine> IS NOT BUILT" to the
// listing and fails with -1, so that a run through it ends with the abort
// banners and never looks done. A test may set another status for a
// routine name (0 lets the run pass the step) to exercise the drivers'
// roads before the services exist.
#pragma once

#include <string_view>

int& standin_status(std::string_view routine);
// The status of a stand-in's step: the one a test set, else the not-built
// line and -1.
int standin_result(std::string_view routine);
// Every routine back to the not-built failure.
void reset_standin_statuses();
// Tests only: every routine without its own status passes (0) without a line.
void let_standins_pass(bool pass);
