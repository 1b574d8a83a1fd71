// Routine registry, version records and the program's identification.
#include "frame/registry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/entry.h"
#include "platform/sysinfo_os.h"

namespace {

// Singly linked with a tail pointer, so RegisterRoutine appends without a walk and searches follow
// registration order. The list owns its nodes and their names until reset_registry frees them.
struct Registry {
  RegistryNode* head = nullptr;
  RegistryNode* tail = nullptr;
  int versionCounter = 0;
  int callStatus = 0;
};
constinit Registry gRegistry;

// The frame's copies of the six identification fields.
struct VersionFields {
  Text<20> p;
  Text<255> s;
  Text<20> v;
  Text<20> i;
  Text<100> r;
  Text<20> d;
};
// Kept between calls: GETVRS has the version routine fill all of them, then picks one.
constinit VersionFields gFields;

}  // namespace

RegistryNode* FindRoutine(const char* name) {
  if (!name) return nullptr;
  for (RegistryNode* n = gRegistry.head; n; n = n->next) {
    if (std::strcmp(n->name, name) == 0) return n;
    // Only the first 95 characters count here, so longer names that agree that far are the same
    // name.
    if (n->flag == 1 && strncasecmp(n->name, name, 95) == 0) return n;
  }
  return nullptr;
}

void RegisterRoutine(RegisteredRoutine routine, std::string_view name, int& status) {
  if (name.empty()) {
    status = 1;
    return;
  }
  const std::string field(name);
  char* trimmed = TrimCopy(field.c_str(), static_cast<int>(field.size()));
  if (!trimmed) {
    status = -99;
    return;
  }
  // The search ignores case, so registering "abc" after "ABC" replaces the routine in the existing
  // node, which keeps its first spelling and its place in the list.
  if (RegistryNode* found = FindRoutine(trimmed)) {
    found->routine = routine;
    found->flag = 1;
    std::free(trimmed);
    status = 0;
    return;
  }
  auto* node = static_cast<RegistryNode*>(std::calloc(1, sizeof(RegistryNode)));
  if (!node) {
    std::free(trimmed);
    status = -99;
    return;
  }
  // The node takes over the heap text, so this path, unlike the others, does not free it.
  node->name = trimmed;
  node->flag = 1;
  node->routine = routine;
  if (gRegistry.tail) gRegistry.tail->next = node;
  else gRegistry.head = node;
  gRegistry.tail = node;
  status = 0;
}

void LookupRoutine(std::string_view name, RegisteredRoutine& routine, int& status) {
  const std::string field(name);
  char* trimmed = TrimCopy(field.c_str(), static_cast<int>(field.size()));
  // An empty name is not a memory failure; it is searched for as "".
  if (!trimmed && !field.empty()) {
    routine = nullptr;
    status = -99;
    return;
  }
  const RegistryNode* node = FindRoutine(trimmed ? trimmed : "");
  std::free(trimmed);
  routine = node ? node->routine : nullptr;
  status = node ? 0 : 1;
}

void REGVRS(VersionRoutine routine) {
  char name[32];
  std::snprintf(name, sizeof name, "VERSION_%d", gRegistry.versionCounter);
  const Text<20> field(name);
  int status = 0;
  // The registry holds routines of one pointer type; RTNCAL casts back.
  RegisterRoutine(reinterpret_cast<RegisteredRoutine>(routine), field, status);
  // The first routine becomes VERSION_0, the next VERSION_1. A failed registration leaves the
  // counter alone, so its number is used again.
  if (status == 0) ++gRegistry.versionCounter;
}

void VERSTS(int option, int& value) {
  if (option == 1) value = gRegistry.callStatus;
  else if (option == 2) gRegistry.callStatus = value;
}

void RTNCAL(RegisteredRoutine routine, CharRef p, CharRef s, CharRef v, CharRef i, CharRef r, CharRef d) {
  int status = 1;
  if (routine) {
    // The cast is valid only for a routine whose real type is VersionRoutine, as REGVRS registers
    // them; the registry does not record the type.
    reinterpret_cast<VersionRoutine>(routine)(p, s, v, i, r, d);
    status = 0;
  }
  VERSTS(2, status);
}

void CALVRS(std::string_view name, CharRef p, CharRef s, CharRef v, CharRef i, CharRef r, CharRef d) {
  RegisteredRoutine routine = nullptr;
  int status = 0;
  LookupRoutine(name, routine, status);
  if (status == 0) {
    RTNCAL(routine, p, s, v, i, r, d);
    return;
  }
  p.blank();
  s.blank();
  v.blank();
  i.blank();
  r.blank();
  d.blank();
  int one = 1;
  VERSTS(2, one);
}

void GETVRS(std::string_view name, std::string_view item, CharRef value) {
  VersionFields& f = gFields;
  CALVRS(name, f.p, f.s, f.v, f.i, f.r, f.d);
  // Only a capital first letter matches. An unknown item does not change the call status, so
  // VersionText returns the error text for it, not nullptr.
  switch (item.empty() ? ' ' : item[0]) {
    case 'I': value = f.i.view(); break;
    case 'P': value = f.p.view(); break;
    case 'R': value = f.r.view(); break;
    case 'S': value = f.s.view(); break;
    case 'V': value = f.v.view(); break;
    case 'D': value = f.d.view(); break;
    default: value = "Error in GETVRS"; break;
  }
}

char* VersionText(const char* name, const char* item) {
  if (!name || !item) return nullptr;
  Text<255> value;
  GETVRS(name, item, value);
  int status = 0;
  // The status tells a missing record from a field that is merely blank.
  VERSTS(1, status);
  if (status != 0) return nullptr;
  return TrimCopy(value.c, value.len());
}

void PRGVER(CharRef programName, CharRef s, CharRef version, CharRef i, CharRef r, CharRef date) {
  programName = "HALDU";
  s.blank();
  version = "7.5-00";
  i.blank();
  r.blank();
  date = plat::build_date();
}

void reset_registry() {
  for (RegistryNode* n = gRegistry.head; n;) {
    // Read next before the node holding it is freed.
    RegistryNode* next = n->next;
    std::free(n->name);
    std::free(n);
    n = next;
  }
  // Also clears head and tail, which would otherwise point at freed nodes, and the call status.
  gRegistry = Registry{};
  gFields = VersionFields{};
}
