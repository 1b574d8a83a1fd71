#include <map>
#include <string>

#include "frame/page.h"
#include "frame/standin_status.h"

namespace {
std::map<std::string, int, std::less<>>& statuses() {
  static std::map<std::string, int, std::less<>> m;
  return m;
}
bool gPass = false;
}  // namespace

int& standin_status(std::string_view routine) {
  auto& m = statuses();
  auto it = m.find(routine);
  // Asking for an unknown name stores 0, so that routine passes from then on.
  if (it == m.end()) it = m.emplace(std::string(routine), 0).first;
  return it->second;
}

int standin_result(std::string_view routine) {
  const auto& m = statuses();
  if (auto it = m.find(routine); it != m.end()) return it->second;
  if (gPass) return 0;
  ListingWrite(2, "(/,A,A,A)", " *** ", std::string(routine), " IS NOT BUILT");
  return -1;
}

void reset_standin_statuses() { statuses().clear(); }

void let_standins_pass(bool pass) { gPass = pass; }
