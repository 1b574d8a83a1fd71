// Small vector and matrix routines in single precision.
#include "numerics/small_matrix.h"

#include <cmath>
#include <cstddef>

namespace {

// Element (i, j) of a column-stored matrix with ld rows, 1-based.
inline float& at(float* a, int ld, int i, int j) {
  // Widening j - 1 before the product keeps the offset of a large matrix from overflowing int.
  return a[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ld];
}
inline float at(const float* a, int ld, int i, int j) {
  return a[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ld];
}

}  // namespace

// C must not overlap A or B, because their elements are read again after C[0] is written.
void CROSSP(const float* A, const float* B, float* C) {
  C[0] = A[1] * B[2] - A[2] * B[1];
  C[1] = A[2] * B[0] - A[0] * B[2];
  C[2] = A[0] * B[1] - A[1] * B[0];
}

float VECDST(int N, const float* A, const float* B) {
  float s = 0.0f;
  for (int i = 0; i < N; ++i) {
    const float d = A[i] - B[i];
    s += d * d;
  }
  return N < 1 ? 0.0f : std::sqrt(s);
}

void MATIDN(float* A, int M, int N) {
  if (M < 1 || N < 1) return;
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= M; ++i) at(A, M, i, j) = 0.0f;
  // For a rectangular matrix the ones stop at the shorter side.
  for (int i = 1; i <= M && i <= N; ++i) at(A, M, i, i) = 1.0f;
}

void MATCPY(const float* A, float* B, int M, int N) {
  if (M < 1 || N < 1) return;
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= M; ++i) at(B, M, i, j) = at(A, M, i, j);
}

// A is L x M, B is M x N and C is L x N. C must be separate storage, since A and B are still read
// while it fills; M below 1 gives zeros.
void MATPRD(const float* A, const float* B, float* C, int L, int M, int N) {
  for (int j = 1; j <= N; ++j) {
    for (int i = 1; i <= L; ++i) {
      float s = 0.0f;
      for (int k = 1; k <= M; ++k) s += at(A, L, i, k) * at(B, M, k, j);
      at(C, L, i, j) = s;
    }
  }
}

void MATPUT(const float* A, int M, int N, int MB, int NB, int IROW, int JCOL, float* B,
            int& ISTAT) {
  // A block starting before the first row or column does not fit either.
  if (IROW < 1 || JCOL < 1 || IROW + M - 1 > MB || JCOL + N - 1 > NB) {
    ISTAT = -1;
    return;
  }
  ISTAT = 0;
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= M; ++i) at(B, MB, IROW + i - 1, JCOL + j - 1) = at(A, M, i, j);
}

// Gaussian elimination with partial pivoting that never moves a row: PIVOT[k - 1] names the stored
// row serving as pivot row k. Both factors replace A and make sense only together with PIVOT.
void LUFACT(float* A, int* PIVOT, int N, int& IERR) {
  if (N < 1) {
    IERR = -1;
    return;
  }
  int* piv = PIVOT;  // piv[k - 1] is entry k
  for (int k = 1; k <= N; ++k) piv[k - 1] = k;
  for (int k = 1; k <= N; ++k) {
    // Largest magnitude in column k; the earliest position wins ties.
    int pos = k;
    float big = std::fabs(at(A, N, piv[k - 1], k));
    for (int i = k + 1; i <= N; ++i) {
      const float v = std::fabs(at(A, N, piv[i - 1], k));
      if (v > big) {
        big = v;
        pos = i;
      }
    }
    const int p = piv[pos - 1];
    piv[pos - 1] = piv[k - 1];
    piv[k - 1] = p;
    const float pivot = at(A, N, p, k);
    // Only an exact zero counts as singular; A is then left partly eliminated.
    if (pivot == 0.0f) {
      IERR = -2;
      return;
    }
    for (int i = k + 1; i <= N; ++i) {
      const int r = piv[i - 1];
      const float m = at(A, N, r, k) / pivot;
      // The multiplier takes the place of the eliminated element, and LUSOLV reads it there; the
      // unit diagonal of the lower factor is not stored.
      at(A, N, r, k) = m;
      for (int j = k + 1; j <= N; ++j) at(A, N, r, j) -= at(A, N, p, j) * m;
    }
  }
  IERR = 0;
}

// Forward, then back substitution on the output of LUFACT. X is indexed by stored row, so unknown
// k ends in X[PIVOT[k - 1] - 1] and the caller has to reorder it, as MATINV does.
void LUSOLV(const float* A, const int* PIVOT, int N, float* X, const float* B, int& IERR) {
  if (N < 1) {
    IERR = -1;
    return;
  }
  for (int k = 1; k <= N; ++k) {
    const int r = PIVOT[k - 1];
    float s = B[r - 1];
    for (int j = 1; j <= k - 1; ++j) s -= at(A, N, r, j) * X[PIVOT[j - 1] - 1];
    X[r - 1] = s;
  }
  for (int k = N; k >= 1; --k) {
    const int r = PIVOT[k - 1];
    float s = X[r - 1];
    for (int j = k + 1; j <= N; ++j) s -= at(A, N, r, j) * X[PIVOT[j - 1] - 1];
    const float d = at(A, N, r, k);
    if (d == 0.0f) {
      IERR = -2;
      return;
    }
    X[r - 1] = s / d;
  }
  IERR = 0;
}

// Solves for one column of the inverse at a time against unit vectors. WORK needs N * (N + 2)
// elements: the factors, then the solution and the right-hand side. A is preserved, and on failure
// IERR is nonzero.
void MATINV(const float* A, int N, float* AINV, float* WORK, int* PIVOT, int& IERR) {
  IERR = 0;
  MATCPY(A, WORK, N, N);
  LUFACT(WORK, PIVOT, N, IERR);
  if (IERR != 0) return;
  float* sol = WORK + static_cast<std::ptrdiff_t>(N) * N;  // column N+1
  float* rhs = sol + N;                                    // column N+2
  for (int i = 1; i <= N; ++i) {
    for (int j = 0; j < N; ++j) rhs[j] = 0.0f;
    rhs[i - 1] = 1.0f;
    LUSOLV(WORK, PIVOT, N, sol, rhs, IERR);
    if (IERR != 0) return;
    // Puts the unknowns back in natural order, since LUSOLV leaves them in pivot-row order.
    for (int j = 1; j <= N; ++j) at(AINV, N, j, i) = sol[PIVOT[j - 1] - 1];
  }
}

void MATDET(const float* A, int N, float* WORK, int* PIVOT, float& DET) {
  int ierr = 0;
  MATCPY(A, WORK, N, N);
  LUFACT(WORK, PIVOT, N, ierr);
  // A singular matrix and N below 1 both give 0.
  if (ierr != 0) {
    DET = 0.0f;
    return;
  }
  float p = 1.0f;
  for (int k = 1; k <= N; ++k) p *= at(WORK, N, PIVOT[k - 1], k);
  // Sign of the row permutation, counting exchanges; PIVOT ends as identity.
  float s = 1.0f;
  // Each exchange flips the sign. PIVOT 2,3,1 becomes 1,3,2 and then 1,2,3: two exchanges, so the
  // sign stays positive.
  for (int k = 1; k <= N - 1; ++k) {
    if (PIVOT[k - 1] != k) {
      for (int j = k + 1; j <= N; ++j) {
        if (PIVOT[j - 1] == k) {
          PIVOT[j - 1] = PIVOT[k - 1];
          PIVOT[k - 1] = k;
          s = -s;
          break;
        }
      }
    }
  }
  DET = p * s;
}

void TABINT(std::string_view LOWOPT, std::string_view HIGHOPT, int N, const float* XTAB,
            const float* YTAB, float X, float& Y, int& ISTAT) {
  if (N < 2) {
    ISTAT = -1;
    return;
  }
  // The defaults differ by side: below the table only L extrapolates and anything else holds the
  // first value, while above it only C holds the last value and anything else extrapolates.
  const char low = LOWOPT.empty() ? ' ' : LOWOPT[0];
  const char high = HIGHOPT.empty() ? ' ' : HIGHOPT[0];
  if (X < XTAB[0]) {
    if (low == 'L' || low == 'l') {
      if (XTAB[0] >= XTAB[1]) {
        ISTAT = -2;
        return;
      }
      ISTAT = 1;
      Y = YTAB[0] + (X - XTAB[0]) * (YTAB[1] - YTAB[0]) / (XTAB[1] - XTAB[0]);
    } else {
      ISTAT = 1;
      Y = YTAB[0];
    }
    return;
  }
  for (int i = 1; i < N; ++i) {
    // Order is checked only as far as the search goes, so a fault after the segment holding X is
    // not reported.
    if (XTAB[i] <= XTAB[i - 1]) {
      ISTAT = -2;
      return;
    }
    if (X <= XTAB[i]) {
      ISTAT = 0;
      const float g = (YTAB[i] - YTAB[i - 1]) / (XTAB[i] - XTAB[i - 1]);
      Y = YTAB[i - 1] + (X - XTAB[i - 1]) * g;
      return;
    }
  }
  ISTAT = 2;
  if (high == 'C' || high == 'c') {
    Y = YTAB[N - 1];
  } else {
    // The loop has passed every pair by now, so this divisor is positive.
    Y = YTAB[N - 1] +
        (X - XTAB[N - 1]) * (YTAB[N - 1] - YTAB[N - 2]) / (XTAB[N - 1] - XTAB[N - 2]);
  }
}

void VECSCL(int N, float ALPHA, float* X, int STRX) {
  if (N < 1 || STRX < 1) return;
  if (ALPHA == 1.0f) return;
  const std::ptrdiff_t inc = STRX;
  for (std::ptrdiff_t i = 0; i < N; ++i) {
    float& x = X[i * inc];
    // Zero is stored, not multiplied in, so infinities and NaNs are cleared too.
    if (ALPHA == 0.0f) {
      x = ALPHA;
    } else if (ALPHA == -1.0f) {
      x = -x;
    } else {
      x *= ALPHA;
    }
  }
}

// A stride below 1 gives 0 here, whereas VECSWP walks backwards for negative strides.
float VECASM(int N, const float* X, int STRX) {
  if (N < 1 || STRX < 1) return 0.0f;
  float s = 0.0f;
  for (std::ptrdiff_t i = 0; i < N; ++i) s += std::fabs(X[i * STRX]);
  return s;
}

void VECSWP(int N, float* X, int STRX, float* Y, int STRY) {
  if (N < 1) return;
  // A negative stride starts at the far end: N = 3 with stride -2 visits offsets 4, 2, 0.
  std::ptrdiff_t ix = STRX < 0 ? static_cast<std::ptrdiff_t>(1 - N) * STRX : 0;
  std::ptrdiff_t iy = STRY < 0 ? static_cast<std::ptrdiff_t>(1 - N) * STRY : 0;
  for (int i = 0; i < N; ++i) {
    const float t = X[ix];
    X[ix] = Y[iy];
    Y[iy] = t;
    ix += STRX;
    iy += STRY;
  }
}
