// Bessel functions of integer order.
#include "numerics/bessel.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "numerics/machine_constants.h"
#include "platform/numconv.h"
#include "platform/record_io.h"

namespace {

constexpr float kTwoOverPi = 0.63661975f;
// Y of an argument so small that it lies below the single-precision range.
constexpr float kMostNegative = -std::numeric_limits<float>::max();

// Polynomial in ascending powers of y.
template <int K>
double poly(const double (&c)[K], double y) {
  double s = c[K - 1];
  for (int i = K - 2; i >= 0; --i) s = s * y + c[i];
  return s;
}

// Asymptotic form for large arguments: a > 0 the argument magnitude,
// order 0 or 1. Returns the cosine part (J) in j and the sine part (Y) in y.
void asymptotic(float a, int order, double& j, double& y) {
  static const double p0[] = {1.0, -0.001098628627, 2.734510407e-05, -2.073370639e-06,
                              2.093887211e-07};
  static const double q0[] = {-0.01562499995, 0.0001430488765, -6.911147651e-06,
                              7.621095161e-07, -9.34945152e-08};
  static const double p1[] = {1.0, 0.00183105, -3.516396496e-05, 2.457520174e-06,
                              -2.40337019e-07};
  static const double q1[] = {0.04687499995, -0.0002002690873, 8.449199096e-06, -8.8228987e-07,
                              1.05787412e-07};
  const float z = 8.0f / a;
  const double yy = static_cast<double>(z * z);
  const float r = std::sqrt(kTwoOverPi / a);
  const float xi = order == 0 ? a - 0.78539819f : a - 2.3561945f;
  const float c = std::cos(xi);
  const float s = std::sin(xi);
  const double p = order == 0 ? poly(p0, yy) : poly(p1, yy);
  const double q = order == 0 ? poly(q0, yy) : poly(q1, yy);
  j = r * (c * p - z * s * q);
  y = r * (s * p + z * c * q);
}

// Upward recurrence b(j+1) = (t*b(j))*j - b(j-1) from b0, b1 to order n.
float upward(int n, float x, float b0, float b1) {
  const float t = 2.0f / x;
  float bm = b0;
  float b = b1;
  for (int j = 1; j < n; ++j) {
    const float bp = (t * b) * static_cast<float>(j) - bm;
    bm = b;
    b = bp;
  }
  return b;
}

void bad_order(const char* line) { rio::writef(I1MACH(4), "(A)", line); }

}  // namespace

float BJZERO(float X) {
  static const double p[] = {57568490574.0, -13362590354.0, 651619640.7,
                             -11214424.18,  77392.33017,    -184.9052456};
  static const double q[] = {57568490411.0, 1029532985.0, 9494680.718,
                             59272.64853,   267.8532712,  1.0};
  const float a = std::fabs(X);
  if (a < 8.0f) {
    const double y = static_cast<double>(X) * X;
    return static_cast<float>(poly(p, y) / poly(q, y));
  }
  double j, y;
  asymptotic(a, 0, j, y);
  return static_cast<float>(j);
}

float BJONE(float X) {
  static const double p[] = {72362614232.0, -7895059235.0, 242396853.1,
                             -2972611.439,  15704.4826,    -30.16036606};
  static const double q[] = {144725228442.0, 2300535178.0, 18583304.74,
                             99447.43394,    376.9991397,  1.0};
  const float a = std::fabs(X);
  if (a < 8.0f) {
    const double y = static_cast<double>(X) * X;
    return static_cast<float>(X * poly(p, y) / poly(q, y));
  }
  double j, y;
  asymptotic(a, 1, j, y);
  return static_cast<float>(X < 0.0f ? -j : j);
}

float BYZERO(float X) {
  static const double p[] = {-2957821389.0, 7062834065.0, -512359803.6,
                             10879881.29,   -86327.92757, 228.4622733};
  static const double q[] = {40076544269.0, 745249964.8, 7189466.438,
                             47447.2647,    226.1030244, 1.0};
  if (X < 8.0f) {
    const double y = static_cast<double>(X) * X;
    return static_cast<float>(poly(p, y) / poly(q, y) + kTwoOverPi * BJZERO(X) * std::log(X));
  }
  double j, y;
  asymptotic(X, 0, j, y);
  return static_cast<float>(y);
}

float BYONE(float X) {
  static const double p[] = {-4900604943000.0, 1275274390000.0, -51534381390.0,
                             734926455.1,      -4237922.726,    8511.937935};
  static const double q[] = {24995805700000.0, 424441966400.0, 3733650367.0, 22459040.02,
                             102042.605,       354.9632885,    1.0};
  if (X < 8.0f) {
    const double y = static_cast<double>(X) * X;
    return static_cast<float>(X * poly(p, y) / poly(q, y) +
                              kTwoOverPi * (BJONE(X) * std::log(X) - 1.0f / X));
  }
  double j, y;
  asymptotic(X, 1, j, y);
  return static_cast<float>(y);
}

float BESSY(int N, float X) {
  if (N < 2) {
    bad_order("BAD ARGUMENT N IN BESSY");
    return BESYN(N, X);
  }
  // At small arguments Y_N runs below the single-precision range before the
  // recurrence reaches N (and -inf minus -inf would give a NaN): it is then
  // the most negative finite value.
  const float t = 2.0f / X;
  float bm = BYZERO(X);
  float b = BYONE(X);
  for (int j = 1; j < N; ++j) {
    const float bp = (t * b) * static_cast<float>(j) - bm;
    if (!std::isfinite(bp)) return kMostNegative;
    bm = b;
    b = bp;
  }
  return b;
}

float BESSJ(int N, float X) {
  if (N < 2) {
    bad_order("BAD ARGUMENT N IN BESSJ");
    return BESJN(N, X);
  }
  constexpr float kBig = 1.0e10f;
  constexpr float kSmall = 1.0e-10f;
  const float a = std::fabs(X);
  float ans;
  if (a == 0.0f) {
    ans = 0.0f;
  } else if (a > static_cast<float>(N)) {
    ans = upward(N, a, BJZERO(a), BJONE(a));
  } else {
    // Downward recurrence from an even start order, normalised by
    // J0 + 2*(J2 + J4 + ...) = 1; rescaled whenever the values grow large.
    const float t = 2.0f / a;
    const int m = 2 * ((N + int_sat(std::sqrt(40.0f * static_cast<float>(N)))) / 2);
    float bjp = 0.0f;
    float bj = 1.0f;
    float sum = 0.0f;
    bool even = false;
    ans = 0.0f;
    bool overflow = false;
    for (int j = m; j >= 1; --j) {
      const float bjm = (t * bj) * static_cast<float>(j) - bjp;
      if (!std::isfinite(bjm)) {
        overflow = true;
        break;
      }
      bjp = bj;
      bj = bjm;
      if (std::fabs(bj) > kBig) {
        bj *= kSmall;
        bjp *= kSmall;
        ans *= kSmall;
        sum *= kSmall;
      }
      if (even) sum += bj;
      even = !even;
      if (j == N) ans = bjp;
    }
    if (overflow) {
      // Argument so small against the order that the recurrence overflows
      // even with its rescaling: the leading terms of the power series,
      // (a/2)^N / N! (1 - (a/2)^2 / (N + 1)), are exact there to far below
      // single precision; below the single-precision range the result is 0.
      const double h = 0.5 * static_cast<double>(a);
      double lead = 1.0;
      for (int k = 1; k <= N && lead != 0.0; ++k) lead *= h / k;
      ans = static_cast<float>(lead * (1.0 - h * h / (N + 1)));
    } else {
      sum = 2.0f * sum - bj;
      ans /= sum;
    }
  }
  return (X < 0.0f && (N & 1) != 0) ? -ans : ans;
}

float BESJN(int N, float X) {
  if (N < 0) return 0.0f;
  if (N == 0) return BJZERO(X);
  if (N == 1) return BJONE(X);
  return BESSJ(N, X);
}

float BESYN(int N, float X) {
  if (N < 0) return 0.0f;
  if (X == 0.0f) return N == 0 ? -50.0f : -1.0e15f;
  float y;
  if (N == 0)
    y = BYZERO(X);
  else if (N == 1)
    y = BYONE(X);
  else
    y = BESSY(N, X);
  // Y_1 of a subnormal argument (1/X overflows) is below the range too.
  return y == -std::numeric_limits<float>::infinity() ? kMostNegative : y;
}
