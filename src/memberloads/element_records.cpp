// The distributed-load record BELOAD1 of one beam element and the node-load
// accumulator on a storage file.
#include <algorithm>
#include <climits>
#include <cmath>

#include "input/run_blocks.h"
#include "memberloads/load_pass_tables.h"
#include "results/interface_records.h"
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "storage/storage_services.h"

namespace {

// One BELOAD1 record of count values (15 or 21) through the record writer;
// a record with a value that is not finite is refused with an error line
// naming the element and the load case.
bool write_record(int unit, int formatted, float* r, int count) {
  // All values are checked before WRTREC is called, so a refused record leaves nothing on the
  // unit.
  for (int i = 0; i < count; ++i) {
    if (std::isfinite(r[i])) continue;
    const int e = nint_sat(r[4]);
    const MemberNodeTables& m = gMemberNodeTables;
    // An element number outside the table is printed as it stands instead of indexing past MEMBEX.
    const int member = e >= 1 && e <= static_cast<int>(m.MEMBEX.size()) ? m.MEMBEX[static_cast<size_t>(e) - 1] : e;
    ListingWrite(2, "(/,A,I8,A,I10,A)", " *** ERROR: LOADS OF MEMBER", member, " IN LOAD CASE", nint_sat(r[0]),
                 " ARE NOT FINITE (NaN OR INFINITY)");
    return false;
  }
  int lines = 0, iostat = 0;
  WRTREC(unit, formatted, "BELOAD1 ", r, count, nullptr, 0, 0, lines, iostat);
  return iostat == 0;
}

}  // namespace

// S is read with 1-based indices: load case, element, complex flag, point count np, length D, np
// positions, then three real values per point and three imaginary ones per point. For np = 2 the
// positions are S(6..7), the real values S(8..13) and the imaginary ones S(14..19). IERR is set
// only on failure, so the caller must initialise it. The first record that fails ends the call,
// and records already written stay. An ITYPE other than 1 or 2 writes nothing.
void BELW84(int IEND, int IUNIT, int IFORM, const float* S, int& IERR, int IARR, int ITYPE) {
  auto s = [S](int k) { return S[k - 1]; };
  const int np = nint_sat(s(4));
  const float D = s(5);
  const int complexFlag = nint_sat(s(3));
  // The head of the record is filled once and shared by all intervals; only the two distances and
  // the end values change between writes.
  float r[24] = {};
  r[0] = static_cast<float>(nint_sat(s(1)));
  r[1] = static_cast<float>(ITYPE);
  r[2] = static_cast<float>(complexFlag);
  r[3] = static_cast<float>(IEND);
  r[4] = static_cast<float>(nint_sat(s(2)));
  r[7] = 6.0f;
  r[8] = 0.0f;
  auto x = [&](int i) { return s(5 + i); };
  auto real = [&](int i, int c) { return s(np + 3 * i + 2 + c); };          // c = 1..3
  auto imag = [&](int i, int c) { return s(4 * np + 3 * i + 2 + c); };
  // Values 10..21 of the interval from point a to point b.
  auto fill = [&](int a, int b) {
    for (int c = 1; c <= 3; ++c) {
      r[8 + c] = real(a, c);
      r[11 + c] = real(b, c);
      if (complexFlag == 1) {
        r[14 + c] = imag(a, c);
        r[17 + c] = imag(b, c);
      }
    }
    return complexFlag == 1 ? 21 : 15;
  };
  auto failed = [&]() { IERR = -1; };

  if (ITYPE == 1 && IARR == 0) {
    for (int i = 1; i <= np - 1; ++i) {
      // A degenerate interval is passed over; the intervals after it are
      // still written.
      if (std::fabs(x(i + 1) - x(i)) < 1.0e-6f * D) continue;
      // The interval is given by its distances from the two ends: with D = 10 and points at 2 and
      // 5, r[5] = 2 and r[6] = 5.
      r[5] = x(i);
      r[6] = D - x(i + 1);
      const int n = fill(i, i + 1);
      if (!write_record(IUNIT, IFORM, r, n)) return failed();
    }
  } else if (ITYPE == 1 && IARR == 1) {
    // Here points 1-2, 3-4 and so on each bound their own interval, with no load between pairs; an
    // odd last point is ignored.
    const int pairs = np / 2;
    double sum = 0.0;
    for (int i = 1; i <= 2 * pairs; ++i)
      for (int c = 1; c <= 3; ++c) sum += static_cast<double>(real(i, c)) * real(i, c);
    for (int p = 1; p <= pairs; ++p) {
      const int a = 2 * p - 1, b = 2 * p;
      bool zero = true;
      for (int c = 1; c <= 3; ++c) zero = zero && real(a, c) == 0.0f && real(b, c) == 0.0f;
      // A pair without real load is dropped only when another pair has some; if all real values
      // are zero, every pair is still written.
      if (sum > 0.0 && zero) continue;
      r[5] = std::max(0.0f, x(a));
      r[6] = std::max(0.0f, D - x(b));
      const int n = fill(a, b);
      if (!write_record(IUNIT, IFORM, r, n)) return failed();
    }
  } else if (ITYPE == 2) {
    for (int i = 1; i <= np; ++i) {
      bool zero = true;
      for (int c = 1; c <= 3; ++c) zero = zero && real(i, c) == 0.0f;
      if (zero) continue;
      // A point value becomes a constant load over a strip of 0.01 D centred on the point. At an
      // end the strip is shifted inwards with its length kept: for D = 10 and x = 10, L1 = 9.95
      // and L2 = -0.05 become 9.90 and 0.
      float L1 = x(i) - 0.005f * D;
      float L2 = D - 0.005f * D - x(i);
      if (L2 < 0.0f) {
        L1 += L2;
        L2 = 0.0f;
      }
      if (L1 < 0.0f) {
        L2 += L1;
        L1 = 0.0f;
      }
      r[5] = L1;
      r[6] = L2;
      for (int c = 1; c <= 3; ++c) r[8 + c] = r[11 + c] = real(i, c);
      if (!write_record(IUNIT, IFORM, r, 15)) return failed();
    }
  }
}

void NODELO(int ILC, int INOD, int NLC, int NNOD, int ICMPLX, int NDOF, const float* VAL, int IFLOAD, int& IERR) {
  const int lev = ml::trace();
  if (lev >= 5) ListingWrite(1, "(A)", " ENTERING SUBROUTINE NODELO");
  if (lev >= 6) {
    ListingWrite(1, "(A)", "    WITH INPUT PARAMETERS:");
    ListingWrite(1, "(A,A)", "       ILC    INOD   NLC    NNOD   ", "ICMPLX NDOF   IFLOAD");
    ListingWrite(1, "(4X,7I7)", ILC, INOD, NLC, NNOD, ICMPLX, NDOF, IFLOAD);
  }
  const int nw = (ICMPLX + 1) * NDOF;
  float buffer[12] = {};
  // Records are ordered by node, then load case, with 1-based positions: INOD = 3, ILC = 2, NLC =
  // 4 and nw = 6 give (2 * 4 + 1) * 6 + 1 = 55. The 64-bit product lets an address beyond int be
  // detected below.
  const long long address = (static_cast<long long>(INOD - 1) * NLC + ILC - 1) * nw + 1;
  bool finite = true;
  for (int k = 0; k < NDOF && k < 12; ++k) finite = finite && std::isfinite(VAL[k]);
  if (!finite) {
    const MemberNodeTables& m = gMemberNodeTables;
    const int node = INOD >= 1 && INOD <= static_cast<int>(m.NODEX.size()) ? m.NODEX[static_cast<size_t>(INOD) - 1] : INOD;
    const long long lc = static_cast<long long>(gRunControlBlock.LONO) + ILC - 1;
    ListingWrite(2, "(/,A,I8,A,I10,A)", " *** ERROR: LOADS OF NODE", node, " IN LOAD CASE",
                 static_cast<int>(std::clamp<long long>(lc, INT_MIN, INT_MAX)), " ARE NOT FINITE (NaN OR INFINITY)");
    IERR = -1;
  } else if (nw < 1 || nw > 12 || address < 1 || address > INT_MAX) {
    IERR = -1;
  } else {
    int ipt = static_cast<int>(address);
    MARD02(IFLOAD, ipt, nw, buffer);
    if (gSAFE.IERR < 0) {
      IERR = -1;
    } else {
      // Adds to what the file already holds, so repeated calls for a node and load case sum up.
      // Only the first NDOF values change; with ICMPLX = 1 the second half is written back as
      // read.
      for (int k = 0; k < NDOF; ++k) buffer[k] += VAL[k];
      // Set again so that the write goes to the position just read, whatever MARD02 left in ipt.
      ipt = static_cast<int>(address);
      MAWT02(IFLOAD, ipt, nw, buffer);
      if (gSAFE.IERR < 0) IERR = -1;
    }
  }
  // IERR is not cleared on entry, so a negative value passed in is also reported here, even after
  // a successful update.
  if (IERR < 0) {
    ListingWrite(1, "(A)", " *** ERROR RETURN FROM NODELO");
    ListingWrite(1, "(A,I5)", "     ERROR FLAG = ", IERR);
  }
  if (lev >= 5) ListingWrite(1, "(A)", " LEAVING SUBROUTINE NODELO");
  if (lev >= 7) ListingWrite(1, "(A)", "    WITH OUTPUT PARAMETERS:");
  if (lev >= 8) ListingWrite(1, "(A)", "    INTERNAL PARAMETERS NODELO:");
}
