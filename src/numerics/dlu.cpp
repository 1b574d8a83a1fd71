// Dense LU factorisation, condition estimate, determinant and inverse.
#include "numerics/dlu.h"

#include <cmath>
#include <cstddef>

namespace {

// First element used by a two-vector routine for stride inc.
inline std::ptrdiff_t start_of(int n, int inc) {
  // For n = 4 and inc = -2 the offset is 6, and the walk visits 6, 4, 2, 0.
  return inc < 0 ? static_cast<std::ptrdiff_t>(1 - n) * inc : 0;
}

}  // namespace

double DVASUM(int N, const double* X, int STRX) {
  double s = 0.0;
  if (N < 1 || STRX < 1) return s;
  for (std::ptrdiff_t i = 0, ix = 0; i < N; ++i, ix += STRX) s += std::fabs(X[ix]);
  return s;
}

void DVSCAL(int N, double ALPHA, double* X, int STRX) {
  if (N < 1 || STRX < 1 || ALPHA == 1.0) return;
  for (std::ptrdiff_t i = 0, ix = 0; i < N; ++i, ix += STRX) {
    // Zero is stored, not multiplied in, so an infinity or NaN in X is cleared as well.
    if (ALPHA == 0.0)
      X[ix] = ALPHA;
    else if (ALPHA == -1.0)
      X[ix] = -X[ix];
    else
      X[ix] *= ALPHA;
  }
}

double DVDOT(int N, const double* X, int STRX, const double* Y, int STRY) {
  double s = 0.0;
  if (N < 1) return s;
  std::ptrdiff_t ix = start_of(N, STRX), iy = start_of(N, STRY);
  for (int i = 0; i < N; ++i, ix += STRX, iy += STRY) s += X[ix] * Y[iy];
  return s;
}

void DVAXPY(int N, double ALPHA, const double* X, int STRX, double* Y, int STRY) {
  if (N < 1 || ALPHA == 0.0) return;
  std::ptrdiff_t ix = start_of(N, STRX), iy = start_of(N, STRY);
  for (int i = 0; i < N; ++i, ix += STRX, iy += STRY) {
    if (ALPHA == 1.0)
      Y[iy] += X[ix];
    else if (ALPHA == -1.0)
      Y[iy] -= X[ix];
    else
      Y[iy] += ALPHA * X[ix];
  }
}

void DVSWAP(int N, double* X, int STRX, double* Y, int STRY) {
  if (N < 1) return;
  std::ptrdiff_t ix = start_of(N, STRX), iy = start_of(N, STRY);
  for (int i = 0; i < N; ++i, ix += STRX, iy += STRY) {
    const double t = X[ix];
    X[ix] = Y[iy];
    Y[iy] = t;
  }
}

int IDVMAX(int N, const double* X, int STRX) {
  if (N < 1) return 0;
  if (N == 1) return 1;
  if (STRX < 1) return 0;
  int imax = 1;
  double dmax = std::fabs(X[0]);
  std::ptrdiff_t ix = STRX;
  for (int i = 2; i <= N; ++i, ix += STRX) {
    // The strict test keeps the first of several equal magnitudes.
    if (std::fabs(X[ix]) > dmax) {
      imax = i;
      dmax = std::fabs(X[ix]);
    }
  }
  return imax;
}

// Works column by column: each step picks a pivot, stores the negated multipliers under it and
// updates the columns to the right. For rows (2, 1) and (4, 3), step 1 exchanges the rows, stores
// -0.5 as multiplier and leaves U with rows (4, 3) and (0, -0.5).
void DLUFAC(double* A, int LDM, int N, int* PIVOT, int& IZERO) {
  auto a = [&](int i, int j) -> double& { return A[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * LDM]; };
  IZERO = 0;
  if (N < 1) return;
  for (int k = 1; k <= N - 1; ++k) {
    const int l = k - 1 + IDVMAX(N - k + 1, &a(k, k), 1);
    PIVOT[k - 1] = l;
    if (a(l, k) == 0.0) {
      // The column is already zero from row k down, so there is nothing to eliminate; a later zero
      // pivot overwrites IZERO.
      IZERO = k;
      continue;
    }
    // Only column k and those to its right are exchanged. Multipliers of earlier columns keep
    // their rows, so a solve must apply exchange k together with elimination k, not all exchanges
    // first.
    if (l != k) {
      const double t = a(l, k);
      a(l, k) = a(k, k);
      a(k, k) = t;
    }
    DVSCAL(N - k, -1.0 / a(k, k), &a(k + 1, k), 1);
    for (int j = k + 1; j <= N; ++j) {
      const double t = a(l, j);
      if (l != k) {
        a(l, j) = a(k, j);
        a(k, j) = t;
      }
      DVAXPY(N - k, t, &a(k + 1, k), 1, &a(k + 1, j), 1);
    }
  }
  PIVOT[N - 1] = N;
  if (a(N, N) == 0.0) IZERO = N;
}

// Avoids forming the inverse: it solves trans(A) * y = e, then A * z = y, and takes norm(z) /
// norm(y) as the estimate for the norm of the inverse.
void DLUCON(double* A, int LDM, int N, int* PIVOT, double& RCN, double* Z) {
  auto a = [&](int i, int j) -> double& { return A[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * LDM]; };
  auto z = [&](int i) -> double& { return Z[i - 1]; };

  // 1-norm of A, before the factorisation.
  double anorm = 0.0;
  for (int j = 1; j <= N; ++j) {
    const double s = DVASUM(N, &a(1, j), 1);
    if (s > anorm) anorm = s;
  }
  int izero = 0;
  DLUFAC(A, LDM, N, PIVOT, izero);
  if (N < 1) {
    RCN = 0.0;
    return;
  }

  // Solve trans(U) * w = e, choosing the signs of e so that w grows.
  double ek = 1.0;
  for (int j = 1; j <= N; ++j) z(j) = 0.0;
  for (int k = 1; k <= N; ++k) {
    // Giving ek the sign opposite to z(k) makes ek - z(k) add magnitudes instead of cancelling.
    if (z(k) != 0.0) ek = std::copysign(ek, -z(k));
    // Scaling first keeps the quotient by the pivot within 1 in magnitude. With a zero pivot the
    // factor is 0, which clears Z.
    if (std::fabs(ek - z(k)) > std::fabs(a(k, k))) {
      const double s = std::fabs(a(k, k)) / std::fabs(ek - z(k));
      DVSCAL(N, s, Z, 1);
      ek = s * ek;
    }
    double wk = ek - z(k);
    double wkm = -ek - z(k);
    double s = std::fabs(wk);
    double sm = std::fabs(wkm);
    if (a(k, k) != 0.0) {
      wk /= a(k, k);
      wkm /= a(k, k);
    } else {
      wk = 1.0;
      wkm = 1.0;
    }
    if (k < N) {
      for (int j = k + 1; j <= N; ++j) {
        sm += std::fabs(z(j) + wkm * a(k, j));
        z(j) += wk * a(k, j);
        s += std::fabs(z(j));
      }
      // Both signs of e are tried and the one with the larger sum wins. Z already holds the update
      // for wk, so changing to wkm adds only the difference.
      if (s < sm) {
        const double t = wkm - wk;
        wk = wkm;
        for (int j = k + 1; j <= N; ++j) z(j) += t * a(k, j);
      }
    }
    z(k) = wk;
  }
  DVSCAL(N, 1.0 / DVASUM(N, Z, 1), Z, 1);

  // Solve trans(L) * y = w.
  for (int k = N; k >= 1; --k) {
    if (k < N) z(k) += DVDOT(N - k, &a(k + 1, k), 1, &z(k + 1), 1);
    if (std::fabs(z(k)) > 1.0) DVSCAL(N, 1.0 / std::fabs(z(k)), Z, 1);
    const int l = PIVOT[k - 1];
    const double t = z(l);
    z(l) = z(k);
    z(k) = t;
  }
  DVSCAL(N, 1.0 / DVASUM(N, Z, 1), Z, 1);
  // Y has norm 1 here, so earlier scalings need no record; from now on each scaling of Z must also
  // multiply ynorm.
  double ynorm = 1.0;

  // Solve L * v = y.
  for (int k = 1; k <= N; ++k) {
    const int l = PIVOT[k - 1];
    const double t = z(l);
    z(l) = z(k);
    z(k) = t;
    if (k < N) DVAXPY(N - k, t, &a(k + 1, k), 1, &z(k + 1), 1);
    if (std::fabs(z(k)) > 1.0) {
      const double s = 1.0 / std::fabs(z(k));
      DVSCAL(N, s, Z, 1);
      ynorm *= s;
    }
  }
  {
    const double s = 1.0 / DVASUM(N, Z, 1);
    DVSCAL(N, s, Z, 1);
    ynorm *= s;
  }

  // Solve U * z = v.
  for (int k = N; k >= 1; --k) {
    if (std::fabs(z(k)) > std::fabs(a(k, k))) {
      const double s = std::fabs(a(k, k)) / std::fabs(z(k));
      DVSCAL(N, s, Z, 1);
      ynorm *= s;
    }
    if (a(k, k) != 0.0)
      z(k) /= a(k, k);
    else
      z(k) = 1.0;
    DVAXPY(k - 1, -z(k), &a(1, k), 1, Z, 1);
  }
  {
    const double s = 1.0 / DVASUM(N, Z, 1);
    DVSCAL(N, s, Z, 1);
    ynorm *= s;
  }
  // Z has norm 1 again, so ynorm equals norm(y) / norm(z). For A = (4), z = 0.25 is scaled by 4,
  // giving ynorm = 4 and RCN = 1.
  RCN = anorm != 0.0 ? ynorm / anorm : 0.0;
}

void DLUINV(double* A, int LDM, int N, const int* PIVOT, double* DETERM, double* V, int TASK) {
  auto a = [&](int i, int j) -> double& { return A[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * LDM]; };

  // TASK is read by decimal digits: 10 gives the determinant, 1 the inverse, 11 both. The
  // determinant comes first because the inversion overwrites the diagonal of U.
  if (TASK / 10 != 0) {
    DETERM[0] = 1.0;
    DETERM[1] = 0.0;
    for (int i = 1; i <= N; ++i) {
      if (PIVOT[i - 1] != i) DETERM[0] = -DETERM[0];
      DETERM[0] *= a(i, i);
      if (DETERM[0] == 0.0) break;
      // A non-finite product cannot be brought into range: keep it as it is.
      if (!std::isfinite(DETERM[0])) break;
      // Rescaling after each factor keeps long products in range: 250 becomes 2.5 and DETERM[1]
      // rises by 2.
      while (std::fabs(DETERM[0]) < 1.0) {
        DETERM[0] *= 10.0;
        DETERM[1] -= 1.0;
      }
      while (std::fabs(DETERM[0]) >= 10.0) {
        DETERM[0] /= 10.0;
        DETERM[1] += 1.0;
      }
    }
  }

  if (TASK % 10 != 0) {
    // inverse(U) in place.
    for (int k = 1; k <= N; ++k) {
      a(k, k) = 1.0 / a(k, k);
      DVSCAL(k - 1, -a(k, k), &a(1, k), 1);
      for (int j = k + 1; j <= N; ++j) {
        const double t = a(k, j);
        // Cleared after saving t, because the update of length k also writes row k.
        a(k, j) = 0.0;
        DVAXPY(k, t, &a(1, k), 1, &a(1, j), 1);
      }
    }
    // inverse(U) * inverse(L), undoing the row exchanges as column exchanges.
    for (int k = N - 1; k >= 1; --k) {
      for (int i = k + 1; i <= N; ++i) {
        // The multipliers move to V because column k of the inverse is built where they stood;
        // being negated already, they are added.
        V[i - 1] = a(i, k);
        a(i, k) = 0.0;
      }
      for (int j = k + 1; j <= N; ++j) DVAXPY(N, V[j - 1], &a(1, j), 1, &a(1, k), 1);
      // Exchanges are undone from the last step to the first, each after its own column update.
      const int l = PIVOT[k - 1];
      if (l != k) DVSWAP(N, &a(1, k), 1, &a(1, l), 1);
    }
  }
}
