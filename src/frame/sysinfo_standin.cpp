// Least forms of the system identification and settings source until they
// are built: environment, user and process from the operating system; no
// settings (every key reads as having no values).
#include <unistd.h>

#include <cstdlib>

#include "frame/sysinfo.h"

void ENVGET(std::string_view name, CharRef value) {
  const char* v = std::getenv(std::string(rtrim(name)).c_str());
  value = v ? std::string_view(v) : std::string_view();
}

void USRNAM(CharRef name) {
  const char* v = std::getenv("USER");
  if (!v || !*v) v = std::getenv("LOGNAME");
  name = v ? std::string_view(v) : std::string_view();
}

void PROCID(int& id) { id = static_cast<int>(getpid() & 0x7fffffff); }

void HOSTNO(int& host) { host = 0; }

void CFGGET(std::string_view, std::string_view, char* values, int valueLength, int maxCount,
            int& foundCount) {
  foundCount = 0;
  if (values && valueLength > 0 && maxCount > 0) CharRef(values, valueLength) = ",";
}
