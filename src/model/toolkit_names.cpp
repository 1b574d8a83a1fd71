// File extensions of the toolkit's file kinds and the stems of results files.
#include <string>

#include "frame/message.h"
#include "model/toolkit.h"

// Keeps the extensions of four file kinds in one process-wide table that QVXEXT both reads and
// overwrites, and builds the stems of results files from a reference and a type number. A SET-
// call therefore changes what later lookups of that kind return.
constinit ToolkitExtensions gToolkitExtensions;

namespace {
constexpr std::string_view kKinds[4] = {"FEM", "QVX", "QVB", "QVD"};
}  // namespace

void QVXEXT(std::string_view kind, CharRef EXT) {
  const std::string_view head = kind.substr(0, std::min<size_t>(3, kind.size()));
  const std::string_view set = kind.substr(0, std::min<size_t>(7, kind.size()));
  for (int k = 0; k < 4; ++k) {
    if (head == kKinds[k]) {
      EXT = gToolkitExtensions.extension[k].view();
      return;
    }
    if (set == "SET-" + std::string(kKinds[k])) {
      gToolkitExtensions.extension[k] = EXT.view();
      return;
    }
  }
  MSGPUT("QVXEXT called with unknown file type:");
  MSGTXT(1, kind);
  MSGUSE(5);
  EXT.blank();
}

void QVXNAM(int reference, int type, CharRef STEM, int& IERR) {
  IERR = 0;
  STEM.blank();
  if (reference < 1) {
    IERR = -2;
    return;
  }
  if (type < 1) {
    IERR = -3;
    return;
  }
  std::string stem = "R" + std::to_string(type);
  if (reference != 1) {
    const std::string full = stem + "H" + std::to_string(reference);
    // Type 3 with reference 12 gives R3H12; if STEM holds only four characters this becomes H12,
    // which no longer carries the type.
    stem = static_cast<int>(full.size()) <= STEM.n ? full : "H" + std::to_string(reference);
  }
  if (static_cast<int>(stem.size()) > STEM.n) {
    IERR = -1;
    return;
  }
  STEM = stem;
}
