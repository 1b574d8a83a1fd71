! The load-file record written by gfortran's formatted internal write: the
! reference the format engine is timed against in bench_format.
subroutine fortran_load_record(name, v, line) bind(C, name="fortran_load_record")
  use iso_c_binding, only: c_char, c_float
  implicit none
  character(kind=c_char), intent(in) :: name(8)
  real(c_float), intent(in) :: v(4)
  character(kind=c_char), intent(out) :: line(72)
  character(len=8) :: n
  character(len=72) :: buf
  integer :: i
  do i = 1, 8
    n(i:i) = name(i)
  end do
  write (buf, '(A8,1P,4E16.8)') n, v
  do i = 1, 72
    line(i) = buf(i:i)
  end do
end subroutine fortran_load_record
