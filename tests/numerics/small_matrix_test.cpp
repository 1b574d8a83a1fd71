// Small vector and matrix routines; LU solve, inverse and determinant are
// checked against LAPACK in double precision.
#include "numerics/small_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

extern "C" {
// Checks the single-precision vector, matrix and table routines, with hand-worked numbers or with
// LAPACK as reference. Matrices are stored by columns, so element (i, j), counted from zero, sits
// at i + rows * j. For the linear algebra, lapack() builds a double-precision reference and
// check_against_lapack() compares the factor and solve pair, the inverse and the determinant with
// it. Status variables are preset to 9, a value no test expects, so a routine that fails to set
// its status is noticed.
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgetrs_(const char* trans, const int* n, const int* nrhs, const double* a, const int* lda,
             const int* ipiv, double* b, const int* ldb, int* info);
void dgetri_(const int* n, double* a, const int* lda, const int* ipiv, double* work,
             const int* lwork, int* info);
}

namespace {

// LAPACK reference: solution, inverse and determinant in double precision.
struct Reference {
  std::vector<double> x, inv;
  double det = 1.0;
};

// Widens the float input to double, so the reference's rounding error is small beside that of the
// routines tested. The calls depend on order: dgetrf_ leaves the factors and pivots that dgetrs_
// and dgetri_ read.
Reference lapack(const std::vector<float>& a, const std::vector<float>& b, int n) {
  Reference r;
  std::vector<double> lu(a.begin(), a.end());
  std::vector<int> ipiv(n);
  int info = 0;
  dgetrf_(&n, &n, lu.data(), &n, ipiv.data(), &info);
  EXPECT_EQ(info, 0);
  // The determinant is the product of U's diagonal, with one sign change per row interchange.
  // LAPACK counts rows from 1, so ipiv[k] equal to k + 1 means no interchange at step k.
  for (int k = 0; k < n; ++k) r.det *= (ipiv[k] != k + 1 ? -1.0 : 1.0) * lu[k + k * n];
  r.x.assign(b.begin(), b.end());
  const int one = 1;
  dgetrs_("N", &n, &one, lu.data(), &n, ipiv.data(), r.x.data(), &n, &info);
  EXPECT_EQ(info, 0);
  // dgetri_ overwrites the factors with the inverse, so it works on a copy of them.
  r.inv = lu;
  std::vector<double> work(n * 64);
  const int lwork = n * 64;
  dgetri_(&n, r.inv.data(), &n, ipiv.data(), work.data(), &lwork, &info);
  EXPECT_EQ(info, 0);
  return r;
}

// Runs the routines on one system of order n. LUSOLV needs the factors and the pivot list from
// LUFACT, so that pair runs before MATINV and MATDET reuse piv.
void check_against_lapack(const std::vector<float>& a, const std::vector<float>& b, int n) {
  const Reference ref = lapack(a, b, n);
  // The largest element of the inverse sets the tolerances, since rounding errors in a solution
  // grow with the size of the inverse.
  double scale = 0.0;
  for (double v : ref.inv) scale = std::max(scale, std::fabs(v));

  // LUFACT works in place; the copy keeps a intact for MATINV and MATDET.
  std::vector<float> lu = a, x(n);
  std::vector<int> piv(n);
  int ierr = 9;
  LUFACT(lu.data(), piv.data(), n, ierr);
  ASSERT_EQ(ierr, 0);
  LUSOLV(lu.data(), piv.data(), n, x.data(), b.data(), ierr);
  ASSERT_EQ(ierr, 0);
  for (int k = 0; k < n; ++k) {
    // Component k is left at X(PIVOT(k)).
    EXPECT_NEAR(x[piv[k] - 1], ref.x[k], 1e-5 * scale * 10) << "n " << n << " k " << k;
  }

  std::vector<float> inv(n * n), work(n * (n + 2));
  const std::vector<float> keep = a;
  MATINV(a.data(), n, inv.data(), work.data(), piv.data(), ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(a, keep);
  for (int i = 0; i < n * n; ++i) EXPECT_NEAR(inv[i], ref.inv[i], 1e-5 * scale) << "n " << n;

  float det = 0.0f;
  MATDET(a.data(), n, work.data(), piv.data(), det);
  EXPECT_NEAR(det / ref.det, 1.0, 1e-5) << "n " << n;
}

TEST(SmallMatrix, SolveInverseDeterminantAgainstLapack) {
  // 4 x 4 by columns, pivoting needed in the first column.
  check_against_lapack({1, 4, -2, 3, 2, -1, 5, 1, 0, 3, 1, -2, 7, 2, 2, 1}, {1, 2, 3, 4}, 4);
  // The fixed seed gives the same matrices on each run with a given standard library.
  std::mt19937 gen(12345);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  for (int n : {1, 2, 6, 12}) {
    std::vector<float> a(n * n), b(n);
    for (auto& v : a) v = u(gen);
    for (auto& v : b) v = u(gen);
    check_against_lapack(a, b, n);
  }
}

TEST(SmallMatrix, PivotTiesAndSingularMatrices) {
  // Column 1 holds -3 and 3: the earlier position (row 2) is the pivot.
  std::vector<float> a = {1, -3, 3, 2, 1, 0, 0, 1, 1};
  std::vector<int> piv(3);
  int ierr = 9;
  LUFACT(a.data(), piv.data(), 3, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(piv[0], 2);

  std::vector<float> z(9, 0.0f), work(15), inv(9);
  // A zero matrix offers no pivot, which gives status -2; order 0 below gives -1 instead.
  LUFACT(z.data(), piv.data(), 3, ierr);
  EXPECT_EQ(ierr, -2);
  LUFACT(z.data(), piv.data(), 0, ierr);
  EXPECT_EQ(ierr, -1);
  // Preset to 5 so that the zero for a singular matrix must really be stored.
  float det = 5.0f;
  const std::vector<float> singular = {1, 2, 3, 2, 4, 6, 0, 1, 1};  // column 2 = 2 x column 1
  MATDET(singular.data(), 3, work.data(), piv.data(), det);
  EXPECT_EQ(det, 0.0f);
  MATINV(singular.data(), 3, inv.data(), work.data(), piv.data(), ierr);
  EXPECT_EQ(ierr, -2);
}

TEST(SmallMatrix, PermutationMatrices) {
  // Rows of the identity in the order 3, 1, 2 (even) and 2, 1, 3 (odd).
  const std::vector<float> p312 = {0, 1, 0, 0, 0, 1, 1, 0, 0};
  const std::vector<float> p213 = {0, 1, 0, 1, 0, 0, 0, 0, 1};
  std::vector<float> work(15), inv(9);
  std::vector<int> piv(3);
  float det = 0.0f;
  MATDET(p312.data(), 3, work.data(), piv.data(), det);
  EXPECT_EQ(det, 1.0f);
  // The pivot rows for this matrix are 2, 3, 1, yet MATDET hands the list back in ascending order.
  // It can no longer serve LUSOLV after this call.
  EXPECT_EQ(piv, (std::vector<int>{1, 2, 3}));
  MATDET(p213.data(), 3, work.data(), piv.data(), det);
  EXPECT_EQ(det, -1.0f);
  int ierr = 9;
  MATINV(p312.data(), 3, inv.data(), work.data(), piv.data(), ierr);
  EXPECT_EQ(ierr, 0);
  // The inverse of a permutation matrix is its transpose, and with entries of 0 and 1 it can be
  // compared exactly.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(inv[i + 3 * j], p312[j + 3 * i]);
}

TEST(SmallMatrix, ProductsCopiesAndIdentity) {
  const float a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
  float c[3];
  CROSSP(a, b, c);
  EXPECT_EQ(c[0], 0.0f);
  EXPECT_EQ(c[1], 0.0f);
  EXPECT_EQ(c[2], 1.0f);
  const float u[3] = {2, 3, 4}, v[3] = {5, 6, 7};
  CROSSP(u, v, c);  // (-3, 6, -3)
  EXPECT_EQ(c[0], -3.0f);
  EXPECT_EQ(c[1], 6.0f);
  EXPECT_EQ(c[2], -3.0f);

  EXPECT_EQ(VECDST(3, u, v), std::sqrt(27.0f));
  EXPECT_EQ(VECDST(0, u, v), 0.0f);

  // (2 x 3) * (3 x 2), by columns.
  const float m[6] = {1, 4, 2, 5, 3, 6}, n[6] = {7, 9, 11, 8, 10, 12};
  float p[4];
  // The rows of m are (1, 2, 3) and (4, 5, 6), so p[0] = 7 + 18 + 33 = 58 and p[1] = 28 + 45 + 66
  // = 139.
  MATPRD(m, n, p, 2, 3, 2);
  EXPECT_EQ(p[0], 58.0f);
  EXPECT_EQ(p[1], 139.0f);
  EXPECT_EQ(p[2], 64.0f);
  EXPECT_EQ(p[3], 154.0f);
  // With inner dimension 0 the sums are empty, and zeros must replace the previous product in p.
  MATPRD(m, n, p, 2, 0, 2);
  for (float x : p) EXPECT_EQ(x, 0.0f);

  float id[6];
  MATIDN(id, 2, 3);
  EXPECT_EQ(std::vector<float>(id, id + 6), (std::vector<float>{1, 0, 0, 1, 0, 0}));
  float cp[6] = {};
  MATCPY(m, cp, 2, 3);
  EXPECT_EQ(std::vector<float>(cp, cp + 6), std::vector<float>(m, m + 6));
}

TEST(SmallMatrix, BlockPut) {
  std::vector<float> blk(36, 1.0f), big(144, 0.0f);
  int istat = 9;
  // Placed at row and column 7, a block of 6 ends at 7 + 6 - 1 = 12, the last position that fits.
  MATPUT(blk.data(), 6, 6, 12, 12, 7, 7, big.data(), istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(big[(7 - 1) + (7 - 1) * 12], 1.0f);
  EXPECT_EQ(big[(12 - 1) + (12 - 1) * 12], 1.0f);
  EXPECT_EQ(big[(6 - 1) + (7 - 1) * 12], 0.0f);
  const std::vector<float> before = big;
  // Starting at 8 would end at 13, past the edge, and 0 lies below the first position 1. A
  // rejected call must leave the target unchanged.
  for (auto [r, c] : {std::pair{8, 7}, {7, 8}, {0, 1}, {1, 0}}) {
    MATPUT(blk.data(), 6, 6, 12, 12, r, c, big.data(), istat);
    EXPECT_EQ(istat, -1) << r << "," << c;
    EXPECT_EQ(big, before);
  }
}

TEST(SmallMatrix, TableInterpolation) {
  const float x[4] = {0, 1, 3, 4}, y[4] = {10, 20, 40, 0};
  // low and high choose what happens outside the table: C holds the end value, L extends the end
  // interval's line, and the first letter in either case is enough. istat is 0 inside, both ends
  // included, 1 below and 2 above.
  struct Case {
    const char* low;
    const char* high;
    float x;
    int istat;
    float y;
  } cases[] = {
      {"C", "C", 0.0f, 0, 10.0f},        // first abscissa
      {"C", "C", 4.0f, 0, 0.0f},         // last abscissa, last interval
      {"C", "C", 2.0f, 0, 30.0f},
      {"C", "CONSTANT", 5.0f, 2, 0.0f},  // above, held
      {"C", "c", 5.0f, 2, 0.0f},
      {"C", "L", 5.0f, 2, -40.0f},       // above, extended
      {"CONSTANT", "C", -1.0f, 1, 10.0f},
      {"l", "C", -1.0f, 1, 0.0f},        // below, extended
      {"LINEAR", "C", -0.5f, 1, 5.0f},
  };
  for (const auto& c : cases) {
    float out = -999.0f;
    int istat = 9;
    // At 2 the result is 20 + (2 - 1)/(3 - 1) * 20 = 30. Extended to 5, the last interval's slope
    // of -40 gives -40.
    TABINT(c.low, c.high, 4, x, y, c.x, out, istat);
    EXPECT_EQ(istat, c.istat) << c.low << " " << c.high << " " << c.x;
    EXPECT_FLOAT_EQ(out, c.y) << c.low << " " << c.high << " " << c.x;
  }
  float out = -999.0f;
  int istat = 9;
  // One point makes no interval: status -1, and out keeps its old value.
  TABINT("C", "C", 1, x, y, 0.5f, out, istat);
  EXPECT_EQ(istat, -1);
  EXPECT_EQ(out, -999.0f);
  // A repeated abscissa before the interval of X is found; one behind it is not.
  const float rep[4] = {0, 1, 1, 4};
  TABINT("C", "C", 4, rep, y, 2.0f, out, istat);
  EXPECT_EQ(istat, -2);
  // 0.5 falls in the first interval, so the search ends before the repeated 1 and gives 10 + 0.5 *
  // 10 = 15.
  TABINT("C", "C", 4, rep, y, 0.5f, out, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_FLOAT_EQ(out, 15.0f);
}

TEST(SmallMatrix, LevelOneVectorRoutines) {
  const float inf = std::numeric_limits<float>::infinity();
  float v[4] = {1.0f, inf, -2.0f, 3.0f};
  // Infinity times zero would be NaN, so a zero factor has to store zeros instead of multiplying.
  VECSCL(4, 0.0f, v, 1);
  for (float x : v) EXPECT_EQ(x, 0.0f);

  float w[6] = {1, 2, 3, 4, 5, 6};
  VECSCL(3, -1.0f, w, 2);
  EXPECT_EQ(std::vector<float>(w, w + 6), (std::vector<float>{-1, 2, -3, 4, -5, 6}));
  VECSCL(2, 2.5f, w, 1);
  EXPECT_EQ(w[0], -2.5f);
  EXPECT_EQ(w[1], 5.0f);
  // Sums absolute values at indexes 0, 2 and 4, which hold -2.5, -3 and -5 by now.
  EXPECT_EQ(VECASM(3, w, 2), 2.5f + 3 + 5);
  EXPECT_EQ(VECASM(0, w, 1), 0.0f);

  // A negative stride walks from the far end: x(1..3) swapped with y(5, 3, 1).
  float x[3] = {1, 2, 3}, y[5] = {10, 20, 30, 40, 50};
  // With stride -2 and three elements, y starts at index (3 - 1) * 2 = 4 and goes on to 2 and 0;
  // y[1] and y[3] are skipped.
  VECSWP(3, x, 1, y, -2);
  EXPECT_EQ(std::vector<float>(x, x + 3), (std::vector<float>{50, 30, 10}));
  EXPECT_EQ(std::vector<float>(y, y + 5), (std::vector<float>{3, 20, 2, 40, 1}));
}

}  // namespace
