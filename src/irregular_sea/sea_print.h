// Listing lines shared by the irregular-sea routines.
#pragma once

#include <string_view>

// Trace level of the running phase.
int sea_trace_level();
// n values, ten a line "(A,10G11.4)", each line led by the label.
void print_rows(std::string_view label, const float* values, int n);
// "(/,' *** ERROR RETURN FROM <routine>',/,'     ERROR FLAG = ',I5)".
void print_error_return(std::string_view routine, int flag);
// The properties of the generated (restored false) or restored sea state
// from WAVGEN: time increment DT, 2**M steps; the word counts of the
// kinematics file for a generated sea, the seed for a restored one.
void print_sea_properties(bool restored, int NELDIR, float DT, int M, int NWMDAL, int LAST);
