// Fortran entry points of the single-precision BLAS and LAPACK routines that
// the element library calls (OpenBLAS). Every argument goes by address,
// integers are 32 bits, and each character argument is followed at the end
// of the list by its hidden length.
#pragma once

#include <cstddef>

extern "C" {
void sgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k,
            const float* alpha, const float* a, const int* lda, const float* b, const int* ldb,
            const float* beta, float* c, const int* ldc, std::size_t transaLen,
            std::size_t transbLen);
void sgemv_(const char* trans, const int* m, const int* n, const float* alpha, const float* a,
            const int* lda, const float* x, const int* incx, const float* beta, float* y,
            const int* incy, std::size_t transLen);
void sgesv_(const int* n, const int* nrhs, float* a, const int* lda, int* ipiv, float* b,
            const int* ldb, int* info);
void sposv_(const char* uplo, const int* n, const int* nrhs, float* a, const int* lda, float* b,
            const int* ldb, int* info, std::size_t uploLen);
void spotrf_(const char* uplo, const int* n, float* a, const int* lda, int* info,
             std::size_t uploLen);
void spocon_(const char* uplo, const int* n, const float* a, const int* lda, const float* anorm,
             float* rcond, float* work, int* iwork, int* info, std::size_t uploLen);
void scopy_(const int* n, const float* x, const int* incx, float* y, const int* incy);
void saxpy_(const int* n, const float* alpha, const float* x, const int* incx, float* y,
            const int* incy);
float sdot_(const int* n, const float* x, const int* incx, const float* y, const int* incy);
float snrm2_(const int* n, const float* x, const int* incx);
}
