// Depth-first walks of the superelement hierarchy (HIERARCH records):
// the superelement list of the toolkit and the first-level superelements.
#include <algorithm>
#include <string>

#include "frame/message.h"
#include "model/model_store.h"
#include "model/toolkit.h"
#include "platform/numconv.h"
#include "results/results_files.h"

namespace {

// Walks the superelement hierarchy from a start reference, parent before children, and collects
// references by their level. The path back up lives on the shared integer stack as pairs of child
// position and parent, and a parent's record is read again on return. A superelement named by
// several parents is visited, and can be listed, more than once. The two list functions differ on
// overflow: QVXGLS keeps what fits and returns 1, while GESLST raises a message through MSGSYS.
constexpr int kLongerThanBuffer = 7304;
constexpr int kShortRecord = -7356;
constexpr int kRecordRoom = 1024;

// A HIERARCH record: value 5 level, 8 number of children, 9.. children.
struct Hierarch {
  float v[kRecordRoom] = {};
  int nw = 0;
  int level() const { return nint_sat(v[4]); }
  int children() const { return nint_sat(v[7]); }
  int child(int k) const { return nint_sat(v[8 + k - 1]); }
};

// Reads the HIERARCH record of reference; a record too short for its
// children is refused.
int readHierarch(int reference, Hierarch& h) {
  int ierr = 0, room = kRecordRoom;
  GRES73("HIERARCH", h.nw, &reference, 1, h.v, room, ierr);
  // A record longer than the buffer is accepted here; the size test below still refuses it if its
  // child list goes past the buffer.
  if (ierr == kLongerThanBuffer) ierr = 0;
  if (ierr != 0) return ierr;
  h.nw = std::min(h.nw, kRecordRoom);
  // Three children need a record of at least 11 values, 8 fixed ones and one for each child.
  if (h.nw < 8 || h.children() < 0 || 8 + static_cast<long long>(h.children()) > h.nw) return kShortRecord;
  return 0;
}

// The walk below start in pre-order, children in their record order,
// calling visit(reference, level) for every reference after the start.
// visit returns false to stop. Returns 0 or the status of a failed read
// (failedReference the reference being read).
template <class Visit>
int walk(int start, const Hierarch& first, Visit visit, int& failedReference) {
  // The stack is shared, so entries left by a walk that stopped early are dropped first. For the
  // same reason visit must not start another walk.
  ICLEAR();
  int current = start;
  Hierarch h = first;
  int k = 1;
  for (;;) {
    bool descended = false;
    while (k <= h.children()) {
      const int child = h.child(k);
      if (child != 0) {
        // Position first, parent second: the pops below must take them in the opposite order.
        IPUSH(k);
        IPUSH(current);
        current = child;
        const int ierr = readHierarch(current, h);
        if (ierr != 0) {
          failedReference = current;
          return ierr;
        }
        if (!visit(current, h.level())) return 0;
        k = 1;
        descended = true;
        break;
      }
      ++k;
    }
    if (descended) continue;
    if (IEMPTY()) return 0;
    IPOP(current);
    IPOP(k);
    // h was overwritten by the child's record, so the parent is read again before its next child
    // is looked up.
    const int ierr = readHierarch(current, h);
    if (ierr != 0) {
      failedReference = current;
      return ierr;
    }
    ++k;
  }
}

void reportFailure(std::string_view routine, int reference) {
  MSGPUT("ERROR RETURN FROM " + std::string(routine) + ", IHA = $$$$$$$ ");
  MSGIFL(reference);
  MSGUSE(2);
}

}  // namespace

void QVXGLS(int start, std::string_view option, int capacity, int* list, int& count, int& IERR) {
  count = 0;
  IERR = 0;
  int nrec = 0, refs[3] = {}, nref = 0, status = 0;
  GNRC73("HIERARCH", nrec, refs, nref, status);
  if (status > 0) return;
  if (status < 0) {
    IERR = status;
    return;
  }
  const bool all = text_eq(option, "ALL"), higher = text_eq(option, "HIGHER-LEVEL"),
             firstLevel = text_eq(option, "FIRST-LEVEL");
  auto add = [&](int reference) {
    if (count >= capacity) {
      // Returning false stops the walk with status 0, so this 1 reaches the caller along with the
      // references already stored.
      IERR = 1;
      return false;
    }
    list[count++] = reference;
    return true;
  };
  Hierarch h;
  int ierr = readHierarch(start, h);
  if (ierr != 0) {
    reportFailure("QVXGLS", start);
    IERR = ierr;
    return;
  }
  const int c = h.children();
  if (all || (higher && c > 0) || (firstLevel && c == 0)) {
    if (!add(start)) return;
  }
  if (firstLevel && c == 0) return;
  if (c == 0) return;
  int failed = 0;
  ierr = walk(start, h,
              [&](int reference, int level) {
                const bool match = all || (firstLevel && level == 1) || (higher && level > 1);
                return !match || add(reference);
              },
              failed);
  if (ierr != 0) {
    reportFailure("QVXGLS", failed);
    // A partial list is not handed out after a failed read.
    count = 0;
    IERR = ierr;
  }
}

void GESLST(int start, int* list, int capacity, int& count, int& IERR) {
  count = 0;
  IERR = 0;
  int nrec = 0, refs[3] = {}, nref = 0, status = 0;
  GNRC73("HIERARCH", nrec, refs, nref, status);
  if (status < 0) {
    IERR = status;
    return;
  }
  // With one record or none, reference 1 is put in the list without reading it, and start is not
  // used.
  if (nrec <= 1) {
    count = nrec;
    if (capacity >= 1) list[0] = 1;
    return;
  }
  auto add = [&](int reference) {
    if (count >= capacity) {
      MSGPUT("GESLST: more first-level superelements than the occurrence list holds: $$$$$");
      MSGIFL(capacity);
      MSGSYS("GESLST");
    }
    list[count++] = reference;
  };
  Hierarch h;
  int ierr = readHierarch(start, h);
  if (ierr != 0) {
    reportFailure("GESLST", start);
    IERR = ierr;
    return;
  }
  if (h.level() == 1) add(start);
  int failed = 0;
  ierr = walk(start, h,
              [&](int reference, int level) {
                if (level == 1) add(reference);
                return true;
              },
              failed);
  if (ierr != 0) {
    reportFailure("GESLST", failed);
    count = 0;
    IERR = ierr;
  }
}
