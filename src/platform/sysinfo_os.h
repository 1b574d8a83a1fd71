// Operating-system queries for the run's identification: computer, user,
// processor, operating-system version, process id and the hardware
// addresses of the network interfaces. Each answers from the system at every
// call (the frame keeps the values); a query that fails gives an empty text.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace plat {

// The computer's network node name.
std::string computer_name();
// The login name: USER, then LOGNAME, then the password entry of the user id.
std::string user_name();
// The processor type as a decimal number in text (8664 for x86-64; 386, 486
// or 586 for 32-bit x86 by the processor family); empty when unknown.
std::string processor_type();
// "<system> <major>.<minor> [<patch>]" from the kernel name and release.
std::string os_version();
// The process id.
long process_id();
// The date the program was built, dd-MMM-yyyy with the month in capitals
// (07-DEC-2026).
std::string build_date();
// The same from a date in the compiler's form "Mmm dd yyyy".
std::string build_date(const char* compilerDate);
// The 6-byte hardware addresses of the network interfaces other than the
// loopback, in the system's order; interfaces without one are left out.
std::vector<std::array<unsigned char, 6>> hardware_addresses();

}  // namespace plat
