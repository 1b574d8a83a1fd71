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

#include <algorithm>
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
// The wave of a converged solution x = (k, c, ..., B_1..B_NF, eta_0..eta_NF).
inline SteadyWave converged_wave(const std::vector<double>& x, double d, int NF) {
  SteadyWave out;
  out.converged = true;
  out.k = x[0];
  out.L = 2 * 3.14159265358979323846 / x[0];
  out.c = x[1];
  out.d = d;
  out.crest = x[4 + NF];
  out.trough = -x[4 + 2 * NF];
  out.B.assign(x.begin() + 4, x.begin() + 4 + NF);
  return out;
}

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
  return detail::converged_wave(x, d, NF);
}

// The same wave with the Jacobian of the equations formed analytically and
// each height step started from the extrapolation of the two before: fast
// enough for 48 to 64 terms, which waves near breaking in shallow water need
// (their Fourier series converge slowly). Returns an unconverged wave when a
// step fails to meet the equations to 1e-9.
inline SteadyWave solve_steady_wave_many_terms(double H, double T, double d, double g, int NF,
                                               int heightSteps) {
  const double pi = 3.14159265358979323846;
  const int n = 2 * NF + 5;
  const int E = 4 + NF;  // eta_0
  std::vector<double> x(n, 0.0), prev, cosJM((NF + 1) * (NF + 1)), sinJM((NF + 1) * (NF + 1));
  for (int m = 0; m <= NF; ++m)
    for (int j = 0; j <= NF; ++j) {
      cosJM[m * (NF + 1) + j] = std::cos(j * m * pi / NF);
      sinJM[m * (NF + 1) + j] = std::sin(j * m * pi / NF);
    }
  const double omega = 2 * pi / T;
  double k = omega * omega / g;
  for (int i = 0; i < 200; ++i) k = omega * omega / (g * std::tanh(k * d));
  x[0] = k;
  x[1] = omega / k;
  x[2] = x[1] * d;
  x[3] = 0.5 * x[1] * x[1];
  const double H1 = H / heightSteps;
  x[4] = x[1] * 0.5 * H1 / std::tanh(k * d);
  for (int m = 0; m <= NF; ++m) x[E + m] = 0.5 * H1 * std::cos(m * pi / NF);

  std::vector<double> F(n), J(static_cast<size_t>(n) * n), S(NF + 1), C(NF + 1), Sk(NF + 1), Ck(NF + 1);
  // Residuals and (with jac) the Jacobian at x for height Hc.
  auto equations = [&](double Hc, bool jac) {
    const double kk = x[0], ub = x[1], Q = x[2], R = x[3];
    if (jac) std::fill(J.begin(), J.end(), 0.0);
    auto Jr = [&](int i, int j) -> double& { return J[static_cast<size_t>(i) * n + j]; };
    for (int m = 0; m <= NF; ++m) {
      const double eta = x[E + m], z = d + eta;
      for (int j = 1; j <= NF; ++j) {
        const double a = j * kk, th = std::tanh(a * d);
        S[j] = detail::shr(a, z, d);
        C[j] = detail::chr(a, z, d);
        Sk[j] = j * (z * C[j] - d * S[j] * th);  // d S_j / dk
        Ck[j] = j * (z * S[j] - d * C[j] * th);  // d C_j / dk
      }
      double psi = -ub * z, u = -ub, w = 0, ue = 0, we = 0, psik = 0, uk = 0, wk = 0;
      for (int j = 1; j <= NF; ++j) {
        const double Bj = x[3 + j], cj = cosJM[m * (NF + 1) + j], sj = sinJM[m * (NF + 1) + j];
        const double a = j * kk;
        psi += Bj * S[j] * cj;
        u += a * Bj * C[j] * cj;
        w += a * Bj * S[j] * sj;
        ue += a * a * Bj * S[j] * cj;
        we += a * a * Bj * C[j] * sj;
        psik += Bj * Sk[j] * cj;
        uk += j * Bj * cj * (C[j] + kk * Ck[j]);
        wk += j * Bj * sj * (S[j] + kk * Sk[j]);
      }
      const int r1 = m, r2 = NF + 1 + m;
      F[r1] = psi + Q;
      F[r2] = 0.5 * (u * u + w * w) + g * eta - R;
      if (!jac) continue;
      Jr(r1, 0) = psik;
      Jr(r1, 1) = -z;
      Jr(r1, 2) = 1;
      Jr(r1, E + m) = u;
      Jr(r2, 0) = u * uk + w * wk;
      Jr(r2, 1) = -u;
      Jr(r2, 3) = -1;
      Jr(r2, E + m) = u * ue + w * we + g;
      for (int j = 1; j <= NF; ++j) {
        const double cj = cosJM[m * (NF + 1) + j], sj = sinJM[m * (NF + 1) + j], a = j * kk;
        Jr(r1, 3 + j) = S[j] * cj;
        Jr(r2, 3 + j) = u * a * C[j] * cj + w * a * S[j] * sj;
      }
    }
    double mean = 0.5 * (x[E] + x[E + NF]);
    for (int m = 1; m < NF; ++m) mean += x[E + m];
    F[2 * NF + 2] = mean / NF;
    F[2 * NF + 3] = x[E] - x[E + NF] - Hc;
    F[2 * NF + 4] = ub - 2 * pi / (kk * T);
    if (!jac) return;
    for (int m = 0; m <= NF; ++m) Jr(2 * NF + 2, E + m) = (m == 0 || m == NF ? 0.5 : 1.0) / NF;
    Jr(2 * NF + 3, E) = 1;
    Jr(2 * NF + 3, E + NF) = -1;
    Jr(2 * NF + 4, 1) = 1;
    Jr(2 * NF + 4, 0) = 2 * pi / (kk * kk * T);
  };

  SteadyWave out;
  for (int step = 1; step <= heightSteps; ++step) {
    const double Hc = H * step / heightSteps;
    if (step > 2) {  // extrapolate from the last two steps
      const std::vector<double> last = x;
      for (int i = 0; i < n; ++i) x[i] = 2 * x[i] - prev[i];
      prev = last;
    } else {
      prev = x;
    }
    bool ok = false;
    for (int it = 0; it < 40 && !ok; ++it) {
      equations(Hc, true);
      std::vector<double> rhs(n);
      for (int i = 0; i < n; ++i) rhs[i] = -F[i];
      if (!detail::solve(J, rhs, n)) return out;
      // Converged when the equations hold and the length, the constants
      // and the surface stay put (the coefficients of the highest harmonics,
      // near the rounding of the others, may keep moving in their last
      // digits).
      double change = 0;
      for (int i = 0; i < n; ++i) {
        x[i] += rhs[i];
        if (i < 4 || i >= E) change = std::max(change, std::fabs(rhs[i]));
      }
      equations(Hc, false);
      double norm = 0;
      for (double f : F) norm = std::isfinite(f) ? std::max(norm, std::fabs(f)) : INFINITY;
      ok = norm < 1e-9 && change < 1e-8;
    }
    if (!ok) return out;
  }
  return detail::converged_wave(x, d, NF);
}

}  // namespace oracle
