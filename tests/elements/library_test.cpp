// Element library frame: constants, entry points to the linear-algebra
// library, the Gauss-Legendre rule, the matrix prints and the matrix family.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "elements/element_checks.h"
#include "elements/elements.h"

namespace {

using eltest::SafeCapture;
using haldutest::UnitCapture;

// Pads on the left to width w and returns a longer text uncut, so right("7", 21) is 20 blanks and
// the digit. The PMAT30 test builds its fixed-width number fields with it.
std::string right(const std::string& s, size_t w) {
  return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}

TEST(ElementConstants, HoldTheirValuesAfterEveryCall) {
  reset_elements_state();
  ELMCON();
  // A copy by value, so that the second ELMCON call below cannot change what it is compared with.
  const ElementConstants first = gElementConstants;
  EXPECT_EQ(gElementConstants.value[0], 3.1415927f);
  EXPECT_EQ(gElementConstants.value[90], 0.13239415f);
  // Gauss-Legendre 3-point weights 5/9, 8/9 and the negative triangle weight.
  EXPECT_EQ(gElementConstants.value[50], 5.0f / 9.0f);
  EXPECT_EQ(gElementConstants.value[67], -0.5625f);
  ELMCON();
  // The comparison is exact, entry by entry, and the message gives the one-based position: index
  // 90 is reported as 91.
  for (int i = 0; i < 91; ++i) EXPECT_EQ(gElementConstants.value[i], first.value[i]) << i + 1;
}

// The matrices are stored by columns, as the library expects, and the small integer inputs keep
// most results exact, so EXPECT_EQ can be used on floats.
TEST(EntryPoints, PassArgumentsOnAndReturnResults) {
  // Only the first letter of an option text reaches the library.
  const float A[4] = {1, 2, 3, 4};  // [1 3; 2 4]
  const float B[4] = {5, 6, 7, 8};  // [5 7; 6 8]
  float C[4] = {};
  ESGEMM("TRANSPOSED", "NOT", 2, 2, 2, 1.0f, A, 2, B, 2, 0.0f, C, 2);
  // A^T B = [1 2; 3 4][5 7; 6 8] = [17 23; 39 53]
  EXPECT_EQ(C[0], 17.0f);
  // C[1] is row 2 of column 1, hence 39, and C[2] is row 1 of column 2, hence 23. Storage by rows
  // would exchange the two.
  EXPECT_EQ(C[1], 39.0f);
  EXPECT_EQ(C[2], 23.0f);
  EXPECT_EQ(C[3], 53.0f);

  const float x[3] = {1, 2, 3}, y[3] = {4, 5, 6};
  EXPECT_EQ(ESDOT(3, x, 1, y, 1), 32.0f);
  // Starting at y + 1 with length 2 takes 5 and 6, so the norm is sqrt(25 + 36).
  EXPECT_NEAR(ESNRM2(2, y + 1, 1), std::sqrt(61.0f), 1e-5f);
  float z[3] = {1, 1, 1};
  ESAXPY(3, 2.0f, x, 1, z, 1);
  EXPECT_EQ(z[2], 7.0f);
  ESCOPY(3, y, 1, z, 1);
  EXPECT_EQ(z[0], 4.0f);
  float v[2] = {0, 0};
  // x has three entries but the order is 2, so its 3 must not enter: 1*1 + 3*2 = 7 and 2*1 + 4*2 =
  // 10.
  ESGEMV("N", 2, 2, 1.0f, A, 2, x, 1, 0.0f, v, 1);
  EXPECT_EQ(v[0], 7.0f);  // [1 3; 2 4] (1, 2)
  EXPECT_EQ(v[1], 10.0f);

  // SPD system [4 2; 2 3] x = (2, 1): x = (0.5, 0).
  float S[4] = {4, 2, 2, 3}, rhs[2] = {2, 1};
  // Starts nonzero, so that a zero afterwards shows that the call has set it.
  int info = 9;
  // The solution replaces the right-hand side in rhs, and the factor replaces S.
  ESPOSV("Lower", 2, 1, S, 2, rhs, 2, info);
  EXPECT_EQ(info, 0);
  EXPECT_NEAR(rhs[0], 0.5f, 1e-6f);
  EXPECT_NEAR(rhs[1], 0.0f, 1e-6f);
  float G[4] = {0, 1, 1, 0}, g[2] = {3, 4};  // [0 1; 1 0] needs a row exchange
  int ipiv[2];
  ESGESV(2, 1, G, 2, ipiv, g, 2, info);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(g[0], 4.0f);
  EXPECT_EQ(g[1], 3.0f);
  float P[4] = {4, 2, 2, 3};
  ESPOTRF("L", 2, P, 2, info);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(P[0], 2.0f);
  float rcond = 0, work[6];
  int iwork[2];
  // Needs the factor that ESPOTRF left in P and the 1-norm of the matrix before factoring: max(4 +
  // 2, 2 + 3) = 6. The inverse has 1-norm 0.75, so the true reciprocal condition number is 1 / (6
  // * 0.75), about 0.22, well above the bound of 0.1. The work arrays hold 3n and n entries.
  ESPOCON("L", 2, P, 2, 6.0f, rcond, work, iwork, info);
  EXPECT_EQ(info, 0);
  EXPECT_GT(rcond, 0.1f);
  float notSpd[4] = {1, 2, 2, 1};
  ESPOTRF("L", 2, notSpd, 2, info);
  // A positive info is the order of the leading minor that fails: the first pivot is 1, but the 2
  // x 2 determinant is 1 - 4 = -3.
  EXPECT_EQ(info, 2);

  float s[3] = {1, -2, 3};
  EVECSCL(3, -1.0f, s, 1);
  EXPECT_EQ(s[1], 2.0f);
  // After the scaling s is (-1, 2, -3), so the sum of absolute values is 6, and the swap below
  // puts -1 into t[0].
  EXPECT_EQ(EVECASM(3, s, 1), 6.0f);
  float t[3] = {7, 8, 9};
  EVECSWP(3, s, 1, t, 1);
  EXPECT_EQ(s[0], 7.0f);
  EXPECT_EQ(t[0], -1.0f);
}

TEST(Gaus30, RulesIntegrateTheirDegreeAndOtherCountsTouchNothing) {
  for (int n = 2; n <= 4; ++n) {
    float xi[4], w[4];
    GAUS30(xi, w, n);
    EXPECT_GT(xi[0], 0.0f) << "points run from the positive end";
    // Exact for x^(2n-2): integral over [-1, 1] is 2 / (2n - 1).
    double s = 0.0;
    // For n = 2 the points are +-0.57735 with weights 1, so the sum is 1/3 + 1/3 = 2/3, which is 2
    // / (2n - 1).
    for (int k = 0; k < n; ++k) s += w[k] * std::pow(xi[k], 2 * n - 2);
    EXPECT_NEAR(s, 2.0 / (2 * n - 1), 1e-6) << n;
  }
  // Counts outside 2 to 4 must leave both arrays as they were, so each pair still adds up to 9 + 9
  // = 18.
  for (int n : {1, 5, 0}) {
    float xi[5] = {9, 9, 9, 9, 9}, w[5] = {9, 9, 9, 9, 9};
    GAUS30(xi, w, n);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(xi[k] + w[k], 18.0f) << n;
  }
}

TEST(Pmat30, PrintsBlocksOfSixColumns) {
  float A[7];
  for (int j = 0; j < 7; ++j) A[j] = static_cast<float>(j + 1);
  UnitCapture cap(71);
  PMAT30(A, 1, 7, 71);
  PMAT30(A, 1, 0, 71);  // nothing
  PMAT30(A, 0, 3, 71);  // empty line and the column numbers only
  const auto lines = cap.textLines();
  // The row label takes 5 characters and each number 21, so a full block line is 5 + 6 * 21 = 131
  // characters long.
  std::string head1, row1 = "    1";
  for (int j = 1; j <= 6; ++j) {
    head1 += right(std::to_string(j), 21);
    row1 += right(std::to_string(j) + ".0000000000000E+00", 21);
  }
  // Seven columns give two blocks of three lines each: an empty line, the column numbers and the
  // row. The call with no columns adds nothing, and the one with no rows adds the last two lines.
  const std::vector<std::string> expected = {
      "", head1, row1, "", right("7", 21), "    1" + right("7.0000000000000E+00", 21),
      "", right("1", 21) + right("2", 21) + right("3", 21)};
  EXPECT_EQ(lines, expected);
}

TEST(Prma30, PrintsTheNameAndBlocksOfNineColumns) {
  float A[20];
  for (int k = 0; k < 20; ++k) A[k] = -0.5f * k;
  UnitCapture cap(71);
  PRMA30(A, 2, 10, "EM", 71);
  PRMA30(A, 2, 0, "LONGNAME", 71);
  const auto lines = cap.textLines();
  // Ten lines come from the first call, three for the name and its empty lines, three for the
  // first block's numbers and rows, and four for the second block. The call with no columns adds
  // an empty line and the name.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "         EM = ");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3].substr(0, 26), "           1             2");
  // Row 2, columns 1 and 2: A(2,1) = -0.5, A(2,2) = -1.5.
  EXPECT_EQ(lines[5].substr(0, 31), "  2 -5.000000E-01 -1.500000E+00");
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7], "          10");
  // A(1,10) is element 0 + 2 * 9 = 18 of the array, so its value is -0.5 * 18 = -9.
  EXPECT_EQ(lines[8], "  1 -9.000000E+00");
  EXPECT_EQ(lines[10], "");
  // The name goes into a field of six characters: a longer one is cut to its first six, a shorter
  // one such as EM is set to the right.
  EXPECT_EQ(lines[11], "     LONGNA = ");
}

TEST(Pmno30, PrintsOnTheStorageUnitWithNameAndNumber) {
  float A[10];
  for (int k = 0; k < 10; ++k) A[k] = static_cast<float>(k + 1);
  SafeCapture cap(72);
  PMNO30(A, 1, 10, "X", 3);
  PMNO30(A, 1, 0, "ELMASS", 12);
  const auto lines = cap.lines();
  // Two lines for the heading and three for each of the two blocks make eight. With no columns the
  // heading's two lines are all that is printed.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[1], "    MATRIX:        X   NUMBER:     3");
  EXPECT_EQ(lines[2], " ");
  EXPECT_EQ(lines[3].substr(0, 31), "                 1            2");
  EXPECT_EQ(lines[4].substr(0, 22), "     1     1.00000E+00");
  EXPECT_EQ(lines[5], " ");
  EXPECT_EQ(lines[6], "                10");
  EXPECT_EQ(lines[7], "     1     1.00000E+01");
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9], "    MATRIX:   ELMASS   NUMBER:    12");
}

// The numbered print of the curved-shell traces: on the storage unit, the
// number, then blocks of nine columns, each after a record "0", A(i, j)
// taken with leading dimension NROW.
TEST(Pnum30, PrintsOnTheStorageUnitInBlocksOfNineColumns) {
  // Each value spells its own place, 10 i + j, so A(2,3) is 23 and a wrong stride would show at
  // once. In column 10 the values become 20 and 30.
  float A[20];
  for (int j = 1; j <= 10; ++j)
    for (int i = 1; i <= 2; ++i) A[(i - 1) + 2 * (j - 1)] = static_cast<float>(10 * i + j);
  SafeCapture cap(72);
  PNUM30(A, 2, 10, 7);
  PNUM30(A, 2, 0, 12);  // the number only
  const std::vector<std::string> expected = {
      "    MATRIX NUMBER       7",
      "0",
      "                 1            2            3            4            5            6            7            8            9",
      "     1     1.10000E+01  1.20000E+01  1.30000E+01  1.40000E+01  1.50000E+01  1.60000E+01  1.70000E+01  1.80000E+01  1.90000E+01",
      "     2     2.10000E+01  2.20000E+01  2.30000E+01  2.40000E+01  2.50000E+01  2.60000E+01  2.70000E+01  2.80000E+01  2.90000E+01",
      "0",
      "                10",
      "     1     2.00000E+01",
      "     2     3.00000E+01",
      "    MATRIX NUMBER      12",
  };
  EXPECT_EQ(cap.lines(), expected);
}

// ------------------------------------------------------------ matrix family

// Reference product s op(A) op(B) (+ C) in double precision.
std::vector<double> reference(const std::vector<float>& A, const std::vector<float>& B,
                              const std::vector<float>& C0, int L, int MC, int NC, bool tA,
                              bool tB, double s, bool acc) {
  std::vector<double> C(static_cast<size_t>(MC) * NC);
  for (int i = 0; i < MC; ++i)
    for (int j = 0; j < NC; ++j) {
      double v = acc ? C0[i + j * MC] : 0.0;
      // k runs over the shared dimension L. A transposed A is stored L x MC and read down its
      // column i; otherwise it is MC x L and read along row i. B follows the same pattern with NC
      // and j.
      for (int k = 0; k < L; ++k) {
        const double a = tA ? A[k + i * L] : A[i + k * MC];
        const double b = tB ? B[j + k * NC] : B[k + j * L];
        v += s * a * b;
      }
      C[i + j * MC] = v;
    }
  return C;
}

// The generator comes by reference and moves on with each call; passed by value, successive calls
// would return the same matrix.
std::vector<float> randomMatrix(std::mt19937& rng, int n) {
  std::uniform_real_distribution<float> d(-2.0f, 2.0f);
  std::vector<float> v(n);
  for (float& x : v) x = d(rng);
  return v;
}

TEST(Mult10, OptionCodesGiveTheirProducts) {
  std::mt19937 rng(7);
  const int L = 5, MC = 4, NC = 4;
  // code, transpose A, transpose B, sign, accumulate, symmetric result
  struct Case { int iop; bool tA, tB; double s; bool acc, sym; };
  // The last digit picks the transposes, a tens digit of 1 adds the old C, and a minus sign
  // subtracts the product: -13 gives C - A B^T. Codes 0 and 7 act like 1.
  const Case cases[] = {
      {1, false, false, 1, false, false},  {2, true, false, 1, false, false},
      {3, false, true, 1, false, false},   {4, true, true, 1, false, false},
      {12, true, false, 1, true, false},   {-2, true, false, -1, false, false},
      {-13, false, true, -1, true, false}, {0, false, false, 1, false, false},
      {7, false, false, 1, false, false},  {14, true, true, 1, true, false},
  };
  for (const Case& c : cases) {
    const auto A = randomMatrix(rng, L * MC), B = randomMatrix(rng, L * NC);
    auto C = randomMatrix(rng, MC * NC);
    // MULT10 overwrites C, so the old values must be saved for the codes that accumulate.
    const auto C0 = C;
    const auto ref = reference(A, B, C0, L, MC, NC, c.tA, c.tB, c.s, c.acc);
    int ierr = 5;
    MULT10(A.data(), B.data(), C.data(), L, MC, NC, c.iop, ierr);
    EXPECT_EQ(ierr, 5) << "success keeps the caller's status";
    for (int k = 0; k < MC * NC; ++k) EXPECT_NEAR(C[k], ref[k], 1e-4) << "IOP " << c.iop;
  }
}

TEST(Mult10, SymmetricCodesFillBothTriangles) {
  std::mt19937 rng(11);
  const int L = 6, M = 5;
  const auto A = randomMatrix(rng, L * M);
  std::vector<float> C(M * M, 0.0f);
  int ierr = 0;
  MULT10(A.data(), A.data(), C.data(), L, M, M, 22, ierr);  // A^T A
  const auto ref = reference(A, A, C, L, M, M, true, false, 1.0, false);
  for (int i = 0; i < M; ++i)
    for (int j = 0; j < M; ++j) {
      EXPECT_NEAR(C[i + j * M], ref[i + j * M], 1e-4);
      // Exact equality, unlike the tolerance against the reference: the two triangles must agree
      // to the last bit.
      EXPECT_EQ(C[i + j * M], C[j + i * M]);
    }
  // IOP -31 subtracts S S^T from the old C, of which only the lower
  // triangle enters.
  const auto S = randomMatrix(rng, M * M);
  // Code 31 transposes neither factor, so the transpose of S is formed here to make the product
  // symmetric.
  std::vector<float> St(M * M);
  for (int i = 0; i < M; ++i)
    for (int j = 0; j < M; ++j) St[j + i * M] = S[i + j * M];
  auto D = randomMatrix(rng, M * M);
  auto D0 = D;
  for (int j = 0; j < M; ++j)
    for (int i = 0; i < j; ++i) D0[i + j * M] = D0[j + i * M];  // what enters: the lower triangle
  MULT10(S.data(), St.data(), D.data(), M, M, M, -31, ierr);
  const auto refD = reference(S, St, D0, M, M, M, false, false, -1.0, true);
  for (int k = 0; k < M * M; ++k) EXPECT_NEAR(D[k], refD[k], 1e-4);
}

TEST(Mult10, IllegalCodesFailWithTheThreeRecords) {
  const float A[6] = {1, 2, 3, 4, 5, 6}, B[6] = {1, 1, 1, 1, 1, 1};
  // Codes 20 and 25 ask for a symmetric result with last digits that are refused there, although 0
  // and 7 pass without it. Code 21 fails because a 2 x 3 result cannot be symmetric, and code 1
  // because MC is zero.
  for (auto [iop, mc, nc] : {std::tuple{20, 2, 2}, {25, 2, 2}, {21, 2, 3}, {1, 0, 2}}) {
    SafeCapture cap(72);
    float C[6] = {9, 9, 9, 9, 9, 9};
    int ierr = 0;
    MULT10(A, B, C, 1, mc, nc, iop, ierr);
    EXPECT_EQ(ierr, -1) << iop;
    // A refused call leaves C as it was.
    for (float v : C) EXPECT_EQ(v, 9.0f);
    const auto lines = cap.lines();
    char entering[80];
    std::snprintf(entering, sizeof entering,
                  " ENTERING TEVLIN ROUTINE MULT10 WITH L,MC,NC,IOP=%5d%5d%5d%5d", 1, mc, nc, iop);
    const std::vector<std::string> expected = {
        "", " *** ERROR RETURN FROM  TEVLIN ROUTINE MULT10 ***", "     ERROR FLAG IERR =   -1",
        "", "", entering, "", "", " LEAVING  TEVLIN ROUTINE MULT10", ""};
    EXPECT_EQ(lines, expected) << iop;
  }
}

TEST(Mcon11, CongruenceOfASymmetricMatrix) {
  std::mt19937 rng(3);
  const int MA = 6, NA = 4;
  auto A = randomMatrix(rng, MA * MA);
  // Identity T: C = A with the upper triangle copied from the lower.
  {
    std::vector<float> T(MA * MA, 0.0f), C(MA * MA, 0.0f);
    for (int k = 0; k < MA; ++k) T[k + k * MA] = 1.0f;
    int ierr = 0;
    MCON11(T.data(), A.data(), C.data(), MA, MA, ierr);
    EXPECT_EQ(ierr, 0);
    for (int i = 0; i < MA; ++i)
      for (int j = 0; j < MA; ++j) EXPECT_EQ(C[i + j * MA], A[std::max(i, j) + std::min(i, j) * MA]);
  }
  // The reference product reads both triangles of A while MCON11 takes the lower one, so A must be
  // made symmetric before the two are compared.
  for (int j = 0; j < MA; ++j)
    for (int i = 0; i < j; ++i) A[i + j * MA] = A[j + i * MA];
  const auto T = randomMatrix(rng, MA * NA);
  std::vector<float> C(NA * NA);
  int ierr = 0;
  MCON11(T.data(), A.data(), C.data(), MA, NA, ierr);
  // T^T A T is formed in two steps, first A T (MA x NA), then T^T times that. C only fills the
  // argument for old values, which are not read without accumulation.
  const auto AT = reference(A, T, C, MA, MA, NA, false, false, 1.0, false);
  const std::vector<float> ATf(AT.begin(), AT.end());
  const auto ref = reference(T, ATf, C, MA, NA, NA, true, false, 1.0, false);
  for (int k = 0; k < NA * NA; ++k) EXPECT_NEAR(C[k], ref[k], 1e-4);

  SafeCapture cap(72);
  float big = 0;
  // T, A and the single result are far too small for 301 rows, so this call relies on the size
  // being refused before the matrices are used.
  MCON11(T.data(), A.data(), &big, 301, 1, ierr);
  EXPECT_EQ(ierr, -1);
  const auto lines = cap.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], " *** ERROR RETURN FROM TEVLIN ROUTINE MCON11 ***");
  EXPECT_EQ(lines[5], " ENTERING TEVLIN ROUTINE MCON11 WITH MA,NA =  301    1");
  EXPECT_EQ(lines[8], " LEAVING TEVLIN ROUTINE MCON11");
}

TEST(Mker10, LowerTriangleOptionsAndZeroSkipping) {
  const float A[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const float B[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  float C[9];
  std::fill(C, C + 9, -7.0f);
  // B is the identity, so the product is A itself and each entry written can be told from the -7
  // fill.
  MKER10(A, 3, 3, 3, B, 3, 3, C, 3, 10);
  // Lower triangle of A written, the rest untouched.
  const float expected[9] = {1, 2, 3, -7, 5, 6, -7, -7, 9};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(C[k], expected[k]) << k;

  // A column of B that is all zero: option 2 keeps that column of C,
  // option 1 clears it, whatever A holds.
  const float inf = std::numeric_limits<float>::infinity();
  // Infinity times zero is NaN, so a term that is multiplied out instead of skipped would spoil
  // the result.
  const float Ainf[4] = {inf, inf, 1, 1};  // 2 x 2, column 1 infinite
  const float Bz[4] = {0, 0, 0, 1};        // column 1 zero, column 2 (0, 1)
  float C2[4] = {5, 5, 5, 5};
  MKER10(Ainf, 2, 2, 2, Bz, 2, 2, C2, 2, 2);
  EXPECT_EQ(C2[0], 5.0f);
  EXPECT_EQ(C2[1], 5.0f);
  float C3[4] = {5, 5, 5, 5};
  MKER10(Ainf, 2, 2, 2, Bz, 2, 2, C3, 2, 1);
  EXPECT_EQ(C3[0], 0.0f);
  EXPECT_EQ(C3[1], 0.0f);
  // K = 3: term 1 alone, then terms 2 and 3; with B(1, 1) = 0 the infinite
  // first column of A is skipped.
  const float A3[6] = {inf, inf, 1, 2, 3, 4};
  const float B3[3] = {0, 1, 1};
  float C4[2] = {0, 0};
  // Option -1 subtracts the product from a C of zeros: -(1 + 3) = -4 and -(2 + 4) = -6.
  MKER10(A3, 2, 2, 3, B3, 3, 1, C4, 2, -1);
  EXPECT_EQ(C4[0], -4.0f);
  EXPECT_EQ(C4[1], -6.0f);
}

}  // namespace
