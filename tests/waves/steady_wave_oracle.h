// Independent reference for steady periodic waves: the Fourier approximation
// method of Rienecker and Fenton (J. Fluid Mech. 104, 1981, 119-137), written
// here from the paper for the tests and sharing no code with the program.
//
// In the frame moving with the wave the flow runs with mean speed -ubar;
// with z up from the sea bed the stream function is
//   psi(x, z) = -ubar z + sum_j B_j sinh(j k z) / cosh(j k d) cos(j k x),
// and on the surface z = d + eta_m at x_m = m L / (2 NF), m = 0 .. NF
// (crest to trough):  psi = -Q  and  (u^2 + w^2) / 2 + g eta_m = R.
// Closure: mean of eta zero (trapezoidal rule over the half wave), crest
// minus trough = H, and a zero mean current in the fixed frame (Stokes'
// first definition of the celerity): c = ubar = 2 pi / (k T).
// Unknowns k, ubar, Q, R, B_1..B_NF, eta_0..eta_NF, solved by Newton with a
// finite-difference Jacobian, the height raised in steps from a linear
// start.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

namespace oracle {

struct SteadyWave {
  double L = 0, c = 0, crest = 0, trough = 0, k = 0, d = 0;
  std::vector<double> B;    // B_1 .. B_NF
  bool converged = false;
  // Fixed-frame velocity (u, w) at distance x from the crest and height z.
  std::pair<double, double> velocity(double x, double z) const {
    double u = 0, w = 0;
    for (size_t j = 1; j <= B.size(); ++j) {
      const double jk = j * k;
      const double ch = std::exp(jk * (z - d)) * (1 + std::exp(-2 * jk * z)) / (1 + std::exp(-2 * jk * d));
      const double sh = std::exp(jk * (z - d)) * (1 - std::exp(-2 * jk * z)) / (1 + std::exp(-2 * jk * d));
      u += jk * B[j - 1] * ch * std::cos(jk * x);
      w += jk * B[j - 1] * sh * std::sin(jk * x);
    }
    return {u, w};
  }
};

namespace detail {

inline bool solve(std::vector<double>& A, std::vector<double>& b, int n) {
  for (int k = 0; k < n; ++k) {
    int p = k;
    for (int i = k + 1; i < n; ++i)
      if (std::fabs(A[i * n + k]) > std::fabs(A[p * n + k])) p = i;
    if (A[p * n + k] == 0) return false;
    if (p != k) {
      for (int j = 0; j < n; ++j) std::swap(A[k * n + j], A[p * n + j]);
      std::swap(b[k], b[p]);
    }
    for (int i = k + 1; i < n; ++i) {
      const double m = A[i * n + k] / A[k * n + k];
      for (int j = k; j < n; ++j) A[i * n + j] -= m * A[k * n + j];
      b[i] -= m * b[k];
    }
  }
  for (int k = n - 1; k >= 0; --k) {
    double s = b[k];
    for (int j = k + 1; j < n; ++j) s -= A[k * n + j] * b[j];
    b[k] = s / A[k * n + k];
  }
  return true;
}

// sinh(a z)/cosh(a d) and cosh(a z)/cosh(a d) without overflow.
inline double shr(double a, double z, double d) {
  return std::exp(a * (z - d)) * (1 - std::exp(-2 * a * z)) / (1 + std::exp(-2 * a * d));
}
inline double chr(double a, double z, double d) {
  return std::exp(a * (z - d)) * (1 + std::exp(-2 * a * z)) / (1 + std::exp(-2 * a * d));
}

}  // namespace detail

// Steady wave of height H and period T in depth d (gravity g), NF Fourier
// terms.
inline SteadyWave solve_steady_wave(double H, double T, double d, double g, int NF = 24,
                                    int heightSteps = 6) {
  const double pi = 3.14159265358979323846;
  const int n = 2 * NF + 5;
  // Layout: 0 k, 1 ubar, 2 Q, 3 R, 4..3+NF B_j, 4+NF..4+2NF eta_m.
  std::vector<double> x(n, 0.0);
  const double omega = 2 * pi / T;
  double k = omega * omega / g;
  for (int i = 0; i < 200; ++i) k = omega * omega / (g * std::tanh(k * d));
  const auto eta0 = [&](int m) { return 4 + NF + m; };
  x[0] = k;
  x[1] = omega / k;
  x[2] = x[1] * d;
  x[3] = 0.5 * x[1] * x[1];
  double Hs = H / heightSteps;
  x[4] = x[1] * 0.5 * Hs / std::tanh(k * d);
  for (int m = 0; m <= NF; ++m) x[eta0(m)] = 0.5 * Hs * std::cos(m * pi / NF);

  double Hcur = Hs;
  auto residual = [&](const std::vector<double>& v, std::vector<double>& F) {
    const double kk = v[0], ub = v[1], Q = v[2], R = v[3];
    for (int m = 0; m <= NF; ++m) {
      const double eta = v[eta0(m)], z = d + eta;
      const double X = m * pi / NF;  // k x_m
      double psi = -ub * z, u = -ub, w = 0;
      for (int j = 1; j <= NF; ++j) {
        const double Bj = v[3 + j];
        psi += Bj * detail::shr(j * kk, z, d) * std::cos(j * X);
        u += j * kk * Bj * detail::chr(j * kk, z, d) * std::cos(j * X);
        w += j * kk * Bj * detail::shr(j * kk, z, d) * std::sin(j * X);
      }
      F[m] = psi + Q;
      F[NF + 1 + m] = 0.5 * (u * u + w * w) + g * eta - R;
    }
    double mean = 0.5 * (v[eta0(0)] + v[eta0(NF)]);
    for (int m = 1; m < NF; ++m) mean += v[eta0(m)];
    F[2 * NF + 2] = mean / NF;
    F[2 * NF + 3] = v[eta0(0)] - v[eta0(NF)] - Hcur;
    F[2 * NF + 4] = ub - 2 * pi / (kk * T);
  };

  SteadyWave out;
  std::vector<double> F(n), F2(n), J(n * n), v2(n);
  for (int step = 1; step <= heightSteps; ++step) {
    Hcur = H * step / heightSteps;
    bool ok = false;
    for (int it = 0; it < 60; ++it) {
      residual(x, F);
      double norm = 0;
      for (double f : F) norm += f * f;
      if (std::sqrt(norm) < 1e-9) {
        ok = true;
        break;
      }
      for (int j = 0; j < n; ++j) {
        v2 = x;
        const double h = 1e-7 * std::max(1.0, std::fabs(x[j]));
        v2[j] += h;
        residual(v2, F2);
        for (int i = 0; i < n; ++i) J[i * n + j] = (F2[i] - F[i]) / h;
      }
      std::vector<double> rhs(n);
      for (int i = 0; i < n; ++i) rhs[i] = -F[i];
      if (!detail::solve(J, rhs, n)) return out;
      for (int i = 0; i < n; ++i) x[i] += rhs[i];
    }
    if (!ok) return out;
  }
  out.converged = true;
  out.k = x[0];
  out.L = 2 * pi / x[0];
  out.c = x[1];
  out.d = d;
  out.crest = x[eta0(0)];
  out.trough = -x[eta0(NF)];
  out.B.assign(x.begin() + 4, x.begin() + 4 + NF);
  return out;
}

}  // namespace oracle
