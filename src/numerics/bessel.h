// Bessel functions of the first and second kind of integer order at a real
// argument, single precision (rational and asymptotic approximations for the
// orders 0 and 1, recurrences for higher orders).
#pragma once

// J_N(X); 0.0 for N < 0.
float BESJN(int N, float X);
// Y_N(X) for X > 0; 0.0 for N < 0; at X = 0: -50.0 for N = 0, -1.0e15 for N >= 1.
float BESYN(int N, float X);
float BJZERO(float X);
float BJONE(float X);
// Y_0 and Y_1, X > 0.
float BYZERO(float X);
float BYONE(float X);
// J_N(X) and Y_N(X) for N >= 2 (Y: X > 0). A smaller N is reported on the
// error unit and answered as BESJN / BESYN would.
float BESSJ(int N, float X);
float BESSY(int N, float X);
