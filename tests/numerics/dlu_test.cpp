// Dense LU factorisation, condition estimate, determinant and inverse,
// checked against closed forms and against LAPACK's dgetrf/dgetri.
#include "numerics/dlu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

extern "C" {
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgetri_(const int* n, double* a, const int* lda, const int* ipiv, double* work,
             const int* lwork, int* info);
}

namespace {

// A column-major matrix with leading dimension ld.
struct Mat {
  int n, ld;
  std::vector<double> v;
  Mat(int n_, int ld_) : n(n_), ld(ld_), v(static_cast<size_t>(ld_) * n_, 0.0) {}
  double& operator()(int i, int j) { return v[(i - 1) + static_cast<size_t>(j - 1) * ld]; }
};

double norm1(Mat& a) {
  double m = 0.0;
  for (int j = 1; j <= a.n; ++j) {
    double s = 0.0;
    for (int i = 1; i <= a.n; ++i) s += std::fabs(a(i, j));
    m = std::max(m, s);
  }
  return m;
}

// LAPACK's inverse and determinant of a.
void lapack_inverse(Mat a, Mat& inv, double& det) {
  const int n = a.n, ld = a.ld;
  std::vector<int> ipiv(n);
  int info = 0;
  dgetrf_(&n, &n, a.v.data(), &ld, ipiv.data(), &info);
  ASSERT_EQ(info, 0);
  det = 1.0;
  for (int i = 1; i <= n; ++i) det *= ipiv[i - 1] != i ? -a(i, i) : a(i, i);
  const int lwork = 64 * n;
  std::vector<double> work(lwork);
  dgetri_(&n, a.v.data(), &ld, ipiv.data(), work.data(), &lwork, &info);
  ASSERT_EQ(info, 0);
  inv = a;
}

TEST(DenseLU, IdentityIsPerfectlyConditioned) {
  for (int n : {1, 2, 5}) {
    Mat a(n, n);
    for (int i = 1; i <= n; ++i) a(i, i) = 1.0;
    std::vector<int> piv(n, -7);
    std::vector<double> z(n);
    double rcn = -1.0;
    DLUCON(a.v.data(), n, n, piv.data(), rcn, z.data());
    EXPECT_EQ(rcn, 1.0) << n;
    for (int k = 1; k <= n; ++k) EXPECT_EQ(piv[k - 1], k);
  }
}

TEST(DenseLU, NearlySingularDiagonalIsNegligible) {
  Mat a(2, 2);
  a(1, 1) = 1.0;
  a(2, 2) = 1.0e-20;
  int piv[2];
  double z[2], rcn = 0.0;
  DLUCON(a.v.data(), 2, 2, piv, rcn, z);
  EXPECT_NEAR(rcn, 1.0e-20, 1.0e-32);
  EXPECT_EQ(1.0 + rcn, 1.0);  // what the nonlinear solver takes as singular
}

TEST(DenseLU, ExactlySingularAndZeroPivots) {
  struct Case {
    std::vector<double> a;  // by columns, 3 x 3
    int izero;
  } cases[] = {
      {{1, 2, 3, 2, 4, 6, 0, 1, 5}, 2},    // column 2 = 2 * column 1
      {{0, 0, 0, 1, 2, 3, 4, 5, 7}, 1},    // zero first column
      {{1, 4, 0, 2, 5, 0, 3, 6, 0}, 3},    // zero last row: the last pivot vanishes
      {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 3},    // the last zero pivot is reported
      {{2, 1, 0, 1, 3, 1, 0, 1, 4}, 0},
  };
  for (const Case& c : cases) {
    std::vector<double> a = c.a;
    int piv[3], izero = -1;
    DLUFAC(a.data(), 3, 3, piv, izero);
    EXPECT_EQ(izero, c.izero);
    EXPECT_EQ(piv[2], 3);
    a = c.a;
    double z[3], rcn = -1.0;
    DLUCON(a.data(), 3, 3, piv, rcn, z);
    if (c.izero != 0)
      EXPECT_EQ(1.0 + rcn, 1.0) << rcn;
    else
      EXPECT_GT(rcn, 0.1);
  }
}

TEST(DenseLU, PermutationInverseAndDeterminant) {
  const double p[4] = {0, 1, 1, 0};  // [[0, 1], [1, 0]]
  double a[4] = {0, 1, 1, 0}, z[2], v[2], det[2] = {7, 7}, rcn = 0;
  int piv[2];
  DLUCON(a, 2, 2, piv, rcn, z);
  EXPECT_EQ(rcn, 1.0);
  double f[4] = {a[0], a[1], a[2], a[3]};
  DLUINV(a, 2, 2, piv, det, v, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a[i], p[i]);
  EXPECT_EQ(det[0], 7.0);  // TASK 1: the determinant is not touched
  DLUINV(f, 2, 2, piv, det, v, 10);
  EXPECT_EQ(det[0], -1.0);
  EXPECT_EQ(det[1], 0.0);
}

// Hilbert matrix of order 4: det = 1/6048000, the inverse has the integer
// entries of the closed form (Choi, "Tricks or treats with the Hilbert
// matrix", Amer. Math. Monthly 90, 1983) and its 1-norm condition is 28375.
TEST(DenseLU, HilbertMatrixAgainstClosedForm) {
  const double inv4[4][4] = {{16, -120, 240, -140},
                             {-120, 1200, -2700, 1680},
                             {240, -2700, 6480, -4200},
                             {-140, 1680, -4200, 2800}};
  Mat a(4, 6);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) a(i, j) = 1.0 / (i + j - 1);
  int piv[4];
  double z[4], v[4], det[2], rcn;
  DLUCON(a.v.data(), 6, 4, piv, rcn, z);
  const double rcond = 1.0 / 28375.0;
  EXPECT_GE(rcn, rcond * (1 - 1e-12));  // the estimate never overstates the condition
  EXPECT_LE(rcn, 10 * rcond);
  DLUINV(a.v.data(), 6, 4, piv, det, v, 11);
  EXPECT_NEAR(det[0] * std::pow(10.0, det[1]), 1.0 / 6048000.0, 1e-12 / 6048000.0);
  EXPECT_GE(std::fabs(det[0]), 1.0);
  EXPECT_LT(std::fabs(det[0]), 10.0);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_NEAR(a(i, j), inv4[i - 1][j - 1], 1e-8) << i << "," << j;
}

// Random matrices of orders 1 to 12 with a leading dimension above the order.
TEST(DenseLU, InverseDeterminantAndConditionAgreeWithLapack) {
  std::mt19937 gen(20240611);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int n = 1; n <= 12; ++n) {
    Mat a(n, n + 3);
    for (int j = 1; j <= n; ++j)
      for (int i = 1; i <= n; ++i) a(i, j) = u(gen) * (j == 2 ? 1e3 : 1.0);
    Mat ref(n, n + 3);
    double ref_det = 0.0;
    lapack_inverse(a, ref, ref_det);
    const double rcond = 1.0 / (norm1(a) * norm1(ref));

    Mat lu = a;
    std::vector<int> piv(n);
    std::vector<double> z(n), v(n);
    double rcn = 0.0, det[2];
    DLUCON(lu.v.data(), lu.ld, n, piv.data(), rcn, z.data());
    EXPECT_GE(rcn, rcond * (1 - 1e-10)) << n;
    EXPECT_LE(rcn, 10 * rcond) << n;
    DLUINV(lu.v.data(), lu.ld, n, piv.data(), det, v.data(), 11);
    EXPECT_NEAR(det[0] * std::pow(10.0, det[1]), ref_det, 1e-12 * std::fabs(ref_det)) << n;
    const double scale = norm1(ref);
    for (int j = 1; j <= n; ++j)
      for (int i = 1; i <= n; ++i) EXPECT_NEAR(lu(i, j), ref(i, j), 1e-12 * scale) << n;
    // The rows beyond the order are left alone.
    for (int j = 1; j <= n; ++j) EXPECT_EQ(lu(n + 1, j), 0.0);
  }
}

TEST(DenseLU, DeterminantOfHugeAndTinyProducts) {
  // 1e200 * 1e200 and 1e-200 * 1e-200 overflow and underflow as plain
  // products; the scaled form keeps them.
  double big[4] = {1e200, 0, 0, 1e200}, tiny[4] = {-1e-200, 0, 0, 1e-200};
  int piv[2] = {1, 2};
  double det[2], v[2];
  DLUINV(big, 2, 2, piv, det, v, 10);
  EXPECT_NEAR(det[0], 1.0, 1e-12);
  EXPECT_EQ(det[1], 400.0);
  DLUINV(tiny, 2, 2, piv, det, v, 10);
  EXPECT_NEAR(det[0], -1.0, 1e-12);
  EXPECT_EQ(det[1], -400.0);
  // An infinite entry ends the scaling instead of looping.
  double inf[4] = {std::numeric_limits<double>::infinity(), 0, 0, 2};
  DLUINV(inf, 2, 2, piv, det, v, 10);
  EXPECT_TRUE(std::isinf(det[0]));
}

TEST(VectorRoutines, IndexOfLargestMagnitude) {
  const double x[] = {1, -3, 3, 0, -5, 2};
  struct Case {
    int n, inc, expect;
  } cases[] = {
      {3, 1, 2},   // the first of equal magnitudes wins
      {0, 1, 0}, {-2, 1, 0}, {1, 1, 1},
      {3, 2, 3},   // elements 1, 3, 5: -5 is third
      {2, 3, 1},   // 1, 0
  };
  for (const Case& c : cases) EXPECT_EQ(IDVMAX(c.n, x, c.inc), c.expect) << c.n << " " << c.inc;
}

TEST(VectorRoutines, SumsDotsAndStrides) {
  const double x[] = {1, -2, 3, -4, 5};
  EXPECT_EQ(DVASUM(5, x, 1), 15.0);
  EXPECT_EQ(DVASUM(3, x, 2), 9.0);
  EXPECT_EQ(DVASUM(0, x, 1), 0.0);
  const double y[] = {1, 10, 100};
  EXPECT_EQ(DVDOT(3, x, 1, y, 1), 1 - 20 + 300);
  // A negative stride runs the vector backwards from its far end.
  EXPECT_EQ(DVDOT(3, x, 1, y, -1), 100 - 20 + 3);
  EXPECT_EQ(DVDOT(3, x, -2, y, 1), 5 + 30 + 100);
  EXPECT_EQ(DVDOT(0, x, 1, y, 1), 0.0);

  double a[] = {1, 2, 3}, b[] = {10, 20, 30};
  DVAXPY(3, 2.0, a, 1, b, -1);  // b(3) += 2 a(1), ...
  EXPECT_EQ(b[0], 16.0);
  EXPECT_EQ(b[1], 24.0);
  EXPECT_EQ(b[2], 32.0);
  DVSWAP(3, a, 1, b, -1);
  EXPECT_EQ(a[0], 32.0);
  EXPECT_EQ(a[2], 16.0);
  EXPECT_EQ(b[0], 3.0);
  EXPECT_EQ(b[2], 1.0);
}

TEST(VectorRoutines, ExactScalarsAreNotMultiplied) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  double x[] = {nan, 2.0};
  DVSCAL(2, 0.0, x, 1);  // zero is stored, also over a NaN
  EXPECT_EQ(x[0], 0.0);
  EXPECT_EQ(x[1], 0.0);
  double y[] = {1.0, 2.0};
  const double bad[] = {nan, nan};
  DVAXPY(2, 0.0, bad, 1, y, 1);  // nothing is added for alpha = 0
  EXPECT_EQ(y[0], 1.0);
  EXPECT_EQ(y[1], 2.0);
  double w[] = {3.0, -4.0};
  DVSCAL(2, -1.0, w, 1);
  EXPECT_EQ(w[0], -3.0);
  EXPECT_EQ(w[1], 4.0);
  DVSCAL(1, 0.5, w, 1);
  EXPECT_EQ(w[0], -1.5);
  EXPECT_EQ(w[1], 4.0);
}

}  // namespace
