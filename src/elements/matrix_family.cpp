// Matrix product with transpose, accumulate, symmetric-result and sign
// options (MULT10), congruence transformation (MCON11) and the product
// kernels under them.
#include <cstdlib>

#include "elements/element_io.h"
#include "elements/elements.h"
#include "storage/storage_services.h"

namespace {

// Adds (or subtracts) to c(r0..M) the sum over k = 1..K of a(i, k) m(k),
// term group by term group: the first term alone when K is odd, then two
// terms when K mod 4 is 2 or 3, then four at a time. A group whose
// multipliers are all exactly zero is skipped, so that whatever A holds
// there never reaches c.
template <class TermA, class Mult>
void accumulateColumn(int r0, int M, int K, float* c, bool subtract, TermA a, Mult m) {
  auto group = [&](int k0, int count) {
    float mk[4];
    bool allZero = true;
    for (int t = 0; t < count; ++t) {
      mk[t] = m(k0 + t);
      if (mk[t] != 0.0f) allZero = false;
    }
    if (allZero) return;
    for (int i = r0; i <= M; ++i) {
      float v = c[i - 1];
      for (int t = 0; t < count; ++t) {
        if (subtract)
          v = v - a(i, k0 + t) * mk[t];
        else
          v = v + a(i, k0 + t) * mk[t];
      }
      c[i - 1] = v;
    }
  };
  int k = 1;
  if (K % 2 == 1) group(k, 1), k += 1;
  if (K % 4 == 2 || K % 4 == 3) group(k, 2), k += 2;
  for (; k <= K; k += 4) group(k, 4);
}

// The kernel family: the option decides clearing, the lower-triangle rows
// and the sign; a(i, k) and b(k, j) give the product's terms.
template <class TermA, class MultB>
void productKernel(int M, int K, int N, float* C, int LDC, int IOPT, TermA a, MultB b) {
  bool clear = false, lower = false;
  switch (std::abs(IOPT)) {
    case 1: clear = true; break;
    case 2: break;
    case 10: clear = true, lower = true; break;
    case 20: lower = true; break;
    default: return;
  }
  const bool subtract = IOPT < 0;
  for (int j = 1; j <= N; ++j) {
    float* c = C + static_cast<long>(j - 1) * LDC;
    const int r0 = lower ? j : 1;
    if (clear)
      for (int i = r0; i <= M; ++i) c[i - 1] = 0.0f;
    accumulateColumn(r0, M, K, c, subtract, a, [&](int k) { return b(k, j); });
  }
}

inline float at(const float* A, int ld, int i, int j) {
  return A[(i - 1) + static_cast<long>(j - 1) * ld];
}

// Entering, error and leaving records of the matrix routines on the storage
// library's print unit.
void mult10Entering(int L, int MC, int NC, int IOP) {
  const int u = gSAFE.IW;
  elio::blank(u);
  rio::writef(u, "(' ENTERING TEVLIN ROUTINE MULT10 WITH L,MC,NC,IOP=',4I5)", L, MC, NC, IOP);
  elio::blank(u);
}

void mcon11Entering(int MA, int NA) {
  const int u = gSAFE.IW;
  elio::blank(u);
  rio::writef(u, "(' ENTERING TEVLIN ROUTINE MCON11 WITH MA,NA =',2I5)", MA, NA);
  elio::blank(u);
}

void errorRecord(std::string_view heading) {
  const int u = gSAFE.IW;
  elio::blank(u);
  elio::text(u, heading);
  rio::writef(u, "('     ERROR FLAG IERR = ',I4)", -1);
  elio::blank(u);
}

void leavingRecord(std::string_view line) {
  const int u = gSAFE.IW;
  elio::blank(u);
  elio::text(u, line);
  elio::blank(u);
}

}  // namespace

void MKER10(const float* A, int LDA, int M, int K, const float* B, int LDB, int N, float* C,
            int LDC, int IOPT) {
  productKernel(M, K, N, C, LDC, IOPT, [&](int i, int k) { return at(A, LDA, i, k); },
                [&](int k, int j) { return at(B, LDB, k, j); });
}

void MKAT10(const float* A, int LDA, int M, int K, const float* B, int LDB, int N, float* C,
            int LDC, int IOPT) {
  productKernel(M, K, N, C, LDC, IOPT, [&](int i, int k) { return at(A, LDA, k, i); },
                [&](int k, int j) { return at(B, LDB, k, j); });
}

void MKBT10(const float* A, int LDA, int M, int K, const float* B, int LDB, int N, float* C,
            int LDC, int IOPT) {
  productKernel(M, K, N, C, LDC, IOPT, [&](int i, int k) { return at(A, LDA, i, k); },
                [&](int k, int j) { return at(B, LDB, j, k); });
}

void MKTT10(const float* A, int LDA, int M, int K, const float* B, int LDB, int N, float* C,
            int LDC, int IOPT) {
  productKernel(M, K, N, C, LDC, IOPT, [&](int i, int k) { return at(A, LDA, k, i); },
                [&](int k, int j) { return at(B, LDB, j, k); });
}

void MULT10(const float* A, const float* B, float* C, int L, int MC, int NC, int IOP, int& IERR) {
  if (gSAFE.IPSW01 >= 1) mult10Entering(L, MC, NC, IOP);
  const int mag = std::abs(IOP);
  bool fail = L < 1 || MC < 1 || NC < 1 || mag == 20 || mag > 34;
  const int k = mag > 20 ? (mag - 20) % 10 : mag % 10;
  if (!fail && mag > 20 && (MC != NC || k < 1 || k > 4)) fail = true;
  if (fail) {
    IERR = -1;
    errorRecord(" *** ERROR RETURN FROM  TEVLIN ROUTINE MULT10 ***");
    mult10Entering(L, MC, NC, IOP);
    leavingRecord(" LEAVING  TEVLIN ROUTINE MULT10");
    return;
  }
  const bool transA = k == 2 || k == 4;
  const bool transB = k == 3 || k == 4;
  const int LDA = transA ? L : MC;
  const int LDB = transB ? NC : L;
  if (mag < 20) {
    const float alpha = IOP < 0 ? -1.0f : 1.0f;
    const float beta = mag >= 10 ? 1.0f : 0.0f;
    ESGEMM(transA ? "T" : "N", transB ? "T" : "N", MC, NC, L, alpha, A, LDA, B, LDB, beta, C, MC);
    return;
  }
  int option = mag < 30 ? 10 : 20;
  if (IOP < 0) option = -option;
  switch (k) {
    case 1: MKER10(A, LDA, MC, L, B, LDB, NC, C, MC, option); break;
    case 2: MKAT10(A, LDA, MC, L, B, LDB, NC, C, MC, option); break;
    case 3: MKBT10(A, LDA, MC, L, B, LDB, NC, C, MC, option); break;
    default: MKTT10(A, LDA, MC, L, B, LDB, NC, C, MC, option); break;
  }
  for (int j = 2; j <= MC; ++j)
    for (int i = 1; i < j; ++i) C[(i - 1) + static_cast<long>(j - 1) * MC] =
        C[(j - 1) + static_cast<long>(i - 1) * MC];
}

void MCON11(const float* T, const float* A, float* C, int MA, int NA, int& IERR) {
  if (gSAFE.IPSW01 >= 1) mcon11Entering(MA, NA);
  if (MA < 1 || MA > 300 || NA < 1) {
    IERR = -1;
    errorRecord(" *** ERROR RETURN FROM TEVLIN ROUTINE MCON11 ***");
    mcon11Entering(MA, NA);
    leavingRecord(" LEAVING TEVLIN ROUTINE MCON11");
    return;
  }
  float w[300];
  for (int h = 1; h <= NA; ++h) {
    float* ch = C + static_cast<long>(h - 1) * NA;
    for (int i = h; i <= NA; ++i) ch[i - 1] = 0.0f;
    for (int r = 0; r < MA; ++r) w[r] = 0.0f;
    accumulateColumn(1, MA, MA, w, false, [&](int i, int k) { return at(A, MA, i, k); },
                     [&](int k) { return at(T, MA, k, h); });
    for (int i = h; i <= NA; ++i) {
      float cih = 0.0f;
      // One row i: t_i^T w, the elements of w as multipliers.
      accumulateColumn(1, 1, MA, &cih, false, [&](int, int k) { return at(T, MA, k, i); },
                       [&](int k) { return w[k - 1]; });
      ch[i - 1] = cih;
    }
    for (int i = h + 1; i <= NA; ++i) C[(h - 1) + static_cast<long>(i - 1) * NA] = ch[i - 1];
  }
  if (gSAFE.IPSW01 >= 1) leavingRecord(" LEAVING TEVLIN ROUTINE MCON11");
}
