// Statuses returned by the stand-ins of services not built yet. A stand-in
// returns 0 unless a test has set another status for its routine name; this
// lets the drivers' failure roads be exercised before the services exist.
#pragma once

#include <string_view>

int& standin_status(std::string_view routine);
// Back to 0 for every routine.
void reset_standin_statuses();
