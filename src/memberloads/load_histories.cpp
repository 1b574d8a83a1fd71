// Print requests of the member step tables and the load histories of
// time-domain runs: the member histories of the requested members and the
// total-load history of every step, both on the history storage file.
#include <algorithm>
#include <climits>

#include "input/card_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "platform/record_io.h"
#include "storage/storage_services.h"
#include "waves/wave_services.h"

namespace {

MemberLoopControl& L() { return gMemberLoopControl; }
CurrentMemberState& S() { return gCurrentMemberState; }

bool storage_failed() { return gSAFE.IERR < 0; }

// Word address of member slot m of the history area.
long long member_block(int m) {
  return static_cast<long long>(L().IPHMEM) + 12LL * m + 3LL * L().NSTEP * (m - 1);
}

// Writes n integers at the word address a; false when the storage failed.
bool write_ints(long long a, int n, const int* v) {
  if (a < 1 || a > INT_MAX) return false;
  int ip = static_cast<int>(a);
  MAWI02(L().IHFILE, ip, n, v);
  return !storage_failed();
}

bool write_reals(long long a, int n, const float* v) {
  if (a < 1 || a > INT_MAX) return false;
  int ip = static_cast<int>(a);
  MAWT02(L().IHFILE, ip, n, v);
  return !storage_failed();
}

}  // namespace

namespace ml {

bool request_matches(int k, bool perDepth) {
  const MemberLoopControl& l = L();
  const int v = l.IMPRT(k);
  if (v < 0) return false;
  if (perDepth && gPrintControlBlock.perDepthNumbering == 1) {
    const int depth = DepthIndex;
    const int id = l.ISEA >= 1 && l.ISEA <= 3000 && depth >= 1 && depth <= 20 ? gSeaStateDepthIds.ids(depth, l.ISEA) : 0;
    return (v == 0 || v == id) && (l.IMPRT2(k) == 0 || l.IMPRT2(k) == l.ISTEP);
  }
  const long long nstat = NSTAT, nsea = gSeaStateTable.NSEAST;
  return v == l.ISTAT || v == nstat + l.ISEA || v == nstat + nsea + 1 || v == nstat + nsea + 1 + l.ISTEP;
}

void member_header() {
  LineCount(-10);
  rio::writef(listing(), "(/,A,I8,A,I4)", "    MEMBER        NO", user_member(), "  SEA-STATE NO", L().ISEA);
  LineCount(2);
}

}  // namespace ml

int time_domain_requests(int& headers, bool perDepth) {
  MemberLoopControl& l = L();
  CurrentMemberState& s = S();
  const int nmprt = std::clamp(gCardCountBlock.nMPRT, 0, kPrintRequestCards);
  if (nmprt < 1 || gRunControlBlock.passFlags[1] <= 0) return 0;
  for (int k = 1; k <= nmprt; ++k) {
    // A card that takes the member selects every step of it.
    if (l.IMPRTK(k) != 0 && l.IMPRT(k) != 0) l.IMPRT(k) = l.ISTAT;
    if (!ml::request_matches(k, perDepth)) continue;
    if (headers == 0) {
      headers = 1;
      ml::member_header();
      s.NUMMEM += 1;
      if (s.NUMMEM > s.MAXMEM) {
        ListingWrite(4, "(/,7X,A,A,/,20X,A,I4,A,I4,/)", "*** WARNING *** NO MORE SPACE FOR SAVING OF",
                     " MEMBER LOAD HISTORY: ", "NUMMEM =", s.NUMMEM, "  MAXMEM =", s.MAXMEM);
      } else {
        ListingWrite(3, "(/,7X,A,/)", "SAVING OF MEMBER LOAD HISTORY FOR THIS MEMBER");
        int area[12] = {s.MAXMEM, s.NUMMEM};
        int head[12] = {l.ISETYP, l.ISEL, ml::user_member()};
        if (!write_ints(l.IPHMEM, 12, area) || !write_ints(member_block(s.NUMMEM), 12, head)) return -1;
      }
    }
    if (s.NUMMEM <= s.MAXMEM && s.NUMMEM >= 1) {
      if (!write_reals(member_block(s.NUMMEM) + 9 + 3LL * l.ISTEP, 3, s.VLOAD.data())) return -1;
    }
  }
  return 0;
}

int add_total_load_history() {
  const MemberLoopControl& l = L();
  const CurrentMemberState& s = S();
  const long long a = static_cast<long long>(l.IPHTOT) + 6LL * (l.ISTAT - 1);
  if (a < 1 || a > INT_MAX) return -1;
  if (!FiniteMemberLoads(&s.VLOAD(1), 3) || !FiniteMemberLoads(&s.VMOMT(1), 3)) return -1;
  float w[6];
  int ip = static_cast<int>(a);
  MARD02(l.IHFILE, ip, 6, w);
  if (storage_failed()) return -1;
  for (int i = 0; i < 3; ++i) {
    w[i] += s.VLOAD(i + 1);
    w[3 + i] += s.VMOMT(i + 1);
  }
  return write_reals(a, 6, w) ? 0 : -1;
}
