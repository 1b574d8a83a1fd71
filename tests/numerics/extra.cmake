# LAPACK serves as the reference of the matrix routines' tests.
target_link_libraries(${exe} PRIVATE LAPACK::LAPACK BLAS::BLAS)
