/*
 * Answers questions about the machine, user and process from Linux and POSIX calls, the
 * environment and /proc/cpuinfo. The functions share no state and can be called in any order.
 * Failed lookups give an empty result instead of an error.
 */
#include "platform/sysinfo_os.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace plat {

std::string computer_name() {
  utsname u{};
  if (uname(&u) != 0) return {};
  return u.nodename;
}

std::string user_name() {
  for (const char* var : {"USER", "LOGNAME"}) {
    const char* v = std::getenv(var);
    // A variable that is set but empty is passed over like a missing one.
    if (v && *v) return v;
  }
  const passwd* pw = getpwuid(geteuid());
  return pw && pw->pw_name ? std::string(pw->pw_name) : std::string();
}

namespace {

// "cpu family" of the first processor in /proc/cpuinfo; 0 when not found.
int cpu_family() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("cpu family", 0) == 0) {
      const size_t colon = line.find(':');
      // atoi skips the blanks after the colon, so "cpu family : 6" gives 6.
      if (colon != std::string::npos) return std::atoi(line.c_str() + colon + 1);
    }
  }
  return 0;
}

}  // namespace

std::string processor_type() {
  utsname u{};
  if (uname(&u) != 0) return {};
  const std::string m = u.machine;
  if (m == "x86_64" || m == "amd64") return "8664";
  // Matches i386 to i686 by leaving the second character free.
  if (m.size() == 4 && m[0] == 'i' && m.compare(2, 2, "86") == 0) {
    const int family = cpu_family();
    if (family == 3) return "386";
    if (family == 4) return "486";
    // Later families, and a family that was not found (0), also end up here.
    return "586";
  }
  return {};
}

std::string os_version() {
  utsname u{};
  if (uname(&u) != 0) return {};
  unsigned major = 0, minor = 0, patch = 0;
  // Scanning stops at the first mismatch and parts not read stay 0: 6.8.0-45-generic gives 6, 8,
  // 0.
  std::sscanf(u.release, "%u.%u.%u", &major, &minor, &patch);
  char buf[128];
  std::snprintf(buf, sizeof buf, "%s %u.%u [%u]", u.sysname, major, minor, patch);
  return buf;
}

long process_id() { return static_cast<long>(getpid()); }

std::string build_date(const char* compilerDate) {
  const char* d = compilerDate;
  // The compiler pads a one-digit day with a blank, so "Dec  7 2026" has its blank turned into 0
  // and gives 07-DEC-2026.
  std::string date = {d[4] == ' ' ? '0' : d[4], d[5], '-'};
  for (int i = 0; i < 3; ++i) date += static_cast<char>(std::toupper(static_cast<unsigned char>(d[i])));
  return date + "-" + std::string(d + 7, 4);
}

std::string build_date() { return build_date(__DATE__); }

std::vector<std::array<unsigned char, 6>> hardware_addresses() {
  std::vector<std::array<unsigned char, 6>> r;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return r;
  for (const ifaddrs* a = list; a; a = a->ifa_next) {
    // An interface may have no address at all, so the null test must come before the family is
    // read; only AF_PACKET entries carry a hardware address.
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET) continue;
    if (a->ifa_flags & IFF_LOOPBACK) continue;
    const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
    if (ll->sll_halen != 6) continue;
    std::array<unsigned char, 6> bytes{};
    std::memcpy(bytes.data(), ll->sll_addr, 6);
    r.push_back(bytes);
  }
  // The entries were copied into r, so the system's list can be released.
  freeifaddrs(list);
  return r;
}

}  // namespace plat
