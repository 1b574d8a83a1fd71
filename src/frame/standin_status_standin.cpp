#include <map>
#include <string>

#include "frame/standin_status.h"

namespace {
std::map<std::string, int, std::less<>>& statuses() {
  static std::map<std::string, int, std::less<>> m;
  return m;
}
}  // namespace

int& standin_status(std::string_view routine) {
  auto& m = statuses();
  auto it = m.find(routine);
  if (it == m.end()) it = m.emplace(std::string(routine), 0).first;
  return it->second;
}

void reset_standin_statuses() { statuses().clear(); }
