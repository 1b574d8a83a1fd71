// Entry points of the element library to the linear-algebra library and to
// three vector routines of the numerical routines. Each passes its
// arguments on unchanged; character options travel with a hidden length of 1.
#include "elements/blas_lapack.h"
#include "elements/elements.h"
#include "numerics/small_matrix.h"

namespace {
// The option letter as the library receives it: the first character of the
// caller's text (a blank for an empty text).
const char* option(std::string_view s) { return s.empty() ? " " : s.data(); }
}  // namespace

void ESGEMM(std::string_view TRANSA, std::string_view TRANSB, int M, int N, int K, float ALPHA,
            const float* A, int LDA, const float* B, int LDB, float BETA, float* C, int LDC) {
  sgemm_(option(TRANSA), option(TRANSB), &M, &N, &K, &ALPHA, A, &LDA, B, &LDB, &BETA, C, &LDC,
         1, 1);
}

void ESGEMV(std::string_view TRANS, int M, int N, float ALPHA, const float* A, int LDA,
            const float* X, int INCX, float BETA, float* Y, int INCY) {
  sgemv_(option(TRANS), &M, &N, &ALPHA, A, &LDA, X, &INCX, &BETA, Y, &INCY, 1);
}

void ESGESV(int N, int NRHS, float* A, int LDA, int* IPIV, float* B, int LDB, int& INFO) {
  sgesv_(&N, &NRHS, A, &LDA, IPIV, B, &LDB, &INFO);
}

void ESPOSV(std::string_view UPLO, int N, int NRHS, float* A, int LDA, float* B, int LDB,
            int& INFO) {
  sposv_(option(UPLO), &N, &NRHS, A, &LDA, B, &LDB, &INFO, 1);
}

void ESPOTRF(std::string_view UPLO, int N, float* A, int LDA, int& INFO) {
  spotrf_(option(UPLO), &N, A, &LDA, &INFO, 1);
}

void ESPOCON(std::string_view UPLO, int N, const float* A, int LDA, float ANORM, float& RCOND,
             float* WORK, int* IWORK, int& INFO) {
  spocon_(option(UPLO), &N, A, &LDA, &ANORM, &RCOND, WORK, IWORK, &INFO, 1);
}

void ESCOPY(int N, const float* X, int INCX, float* Y, int INCY) {
  scopy_(&N, X, &INCX, Y, &INCY);
}

void ESAXPY(int N, float ALPHA, const float* X, int INCX, float* Y, int INCY) {
  saxpy_(&N, &ALPHA, X, &INCX, Y, &INCY);
}

float ESDOT(int N, const float* X, int INCX, const float* Y, int INCY) {
  return sdot_(&N, X, &INCX, Y, &INCY);
}

float ESNRM2(int N, const float* X, int INCX) { return snrm2_(&N, X, &INCX); }

void EVECSCL(int N, float A, float* X, int INCX) { VECSCL(N, A, X, INCX); }

float EVECASM(int N, const float* X, int INCX) { return VECASM(N, X, INCX); }

void EVECSWP(int N, float* X, int INCX, float* Y, int INCY) { VECSWP(N, X, INCX, Y, INCY); }
