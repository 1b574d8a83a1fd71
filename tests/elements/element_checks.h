// Helpers of the element tests: the rigid-body projection of an element
// matrix, the closed-form rigid-body mass of simple bodies, and the capture
// of the storage library's print unit.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "storage/storage_services.h"
#include "support/test_support.h"

namespace eltest {

using Mat6 = std::array<double, 36>;  // by columns, (i, j) at (i-1) + 6 (j-1)

inline double& at6(Mat6& m, int i, int j) { return m[(i - 1) + 6 * (j - 1)]; }
inline double at6(const Mat6& m, int i, int j) { return m[(i - 1) + 6 * (j - 1)]; }

// RB^T EM RB with the rigid-body rows of node i: the first ndpn rows of
// [[I, S_i], [0, I]], S_i = [[0, z, -y], [-z, 0, x], [y, -x, 0]] (a rigid
// motion (u0, theta) moves node r by u0 + theta x r), in double precision.
inline Mat6 rigidBodyMass(int nnod, int ndpn, const double* x, const double* y, const double* z,
                          const float* EM, int ld) {
  const int ndof = nnod * ndpn;
  std::vector<double> RB(static_cast<size_t>(ndof) * 6, 0.0);
  auto rb = [&](int r, int c) -> double& { return RB[(r - 1) + static_cast<size_t>(c - 1) * ndof]; };
  for (int n = 0; n < nnod; ++n) {
    const int o = n * ndpn;
    const double S[3][3] = {{0, z[n], -y[n]}, {-z[n], 0, x[n]}, {y[n], -x[n], 0}};
    for (int d = 1; d <= std::min(ndpn, 3); ++d) {
      rb(o + d, d) = 1.0;
      for (int c = 0; c < 3; ++c) rb(o + d, 4 + c) = S[d - 1][c];
    }
    for (int d = 4; d <= ndpn; ++d) rb(o + d, d) = 1.0;
  }
  Mat6 E{};
  for (int a = 1; a <= 6; ++a)
    for (int b = 1; b <= 6; ++b) {
      double s = 0.0;
      for (int i = 1; i <= ndof; ++i) {
        if (rb(i, a) == 0.0) continue;
        for (int j = 1; j <= ndof; ++j)
          s += rb(i, a) * EM[(i - 1) + static_cast<size_t>(j - 1) * ld] * rb(j, b);
      }
      at6(E, a, b) = s;
    }
  return E;
}

// Rigid-body mass of a body of mass m with centre c and inertia tensor J
// about its centre (3 x 3 by rows): [[m I, m S(c)], [m S(c)^T, J + m (|c|^2 I - c c^T)]].
inline Mat6 bodyMass(double m, const double* c, const double J[3][3]) {
  Mat6 E{};
  const double S[3][3] = {{0, c[2], -c[1]}, {-c[2], 0, c[0]}, {c[1], -c[0], 0}};
  const double cc = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
  for (int i = 0; i < 3; ++i) {
    at6(E, i + 1, i + 1) = m;
    for (int j = 0; j < 3; ++j) {
      at6(E, i + 1, j + 4) = m * S[i][j];
      at6(E, j + 4, i + 1) = m * S[i][j];
      at6(E, i + 4, j + 4) = J[i][j] + m * ((i == j ? cc : 0.0) - c[i] * c[j]);
    }
  }
  return E;
}

// Rigid-body mass about the origin from the mass, the first moment int r dm
// and the second moments int r_i r_j dm of a body.
inline Mat6 momentsToMass(double mass, const double* first, const double second[3][3]) {
  Mat6 E{};
  const double S[3][3] = {{0, first[2], -first[1]}, {-first[2], 0, first[0]}, {first[1], -first[0], 0}};
  const double tr = second[0][0] + second[1][1] + second[2][2];
  for (int i = 0; i < 3; ++i) {
    at6(E, i + 1, i + 1) = mass;
    for (int j = 0; j < 3; ++j) {
      at6(E, i + 1, j + 4) = S[i][j];
      at6(E, j + 4, i + 1) = S[i][j];
      at6(E, i + 4, j + 4) = (i == j ? tr : 0.0) - second[i][j];
    }
  }
  return E;
}

// Adds the moments of a simplex (triangle: 3 vertices, tetrahedron: 4) of
// measure m (area or volume) times density w: int f g = m/((d+1)(d+2)) (sum
// f_k g_k + sum f_k sum g_k) for linear f, g over a d-simplex (area and
// volume coordinates; Zienkiewicz & Taylor; Tonon, J. Math. Stat. 2004 for
// the tetrahedron inertia tensor).
inline void addSimplex(const double* const* v, int nv, double m, double w, double& mass,
                       double* first, double second[3][3]) {
  const double f = 1.0 / (nv * (nv + 1));
  mass += w * m;
  for (int i = 0; i < 3; ++i) {
    double si = 0;
    for (int k = 0; k < nv; ++k) si += v[k][i];
    first[i] += w * m * si / nv;
    for (int j = 0; j < 3; ++j) {
      double sj = 0, sfg = 0;
      for (int k = 0; k < nv; ++k) sj += v[k][j], sfg += v[k][i] * v[k][j];
      second[i][j] += w * m * f * (sfg + si * sj);
    }
  }
}

// Rigid-body mass of a thin flat polygon of nodes P (n x 3, node after node)
// with mass per area rhoT, about the origin, from its fan triangles.
inline Mat6 planarBodyMass(const double* P, int n, double rhoT) {
  double mass = 0, first[3] = {}, second[3][3] = {};
  for (int t = 1; t + 1 < n; ++t) {
    const double* v[3] = {P, P + 3 * t, P + 3 * (t + 1)};
    double e1[3], e2[3];
    for (int k = 0; k < 3; ++k) e1[k] = v[1][k] - v[0][k], e2[k] = v[2][k] - v[0][k];
    const double c[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                         e1[0] * e2[1] - e1[1] * e2[0]};
    addSimplex(v, 3, 0.5 * std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]), rhoT, mass, first,
               second);
  }
  return momentsToMass(mass, first, second);
}

// Rigid-body mass of a solid made of tetrahedra (four vertices each, x y z
// after one another) of density rho, about the origin.
inline Mat6 tetrahedraBodyMass(const std::vector<std::array<double, 12>>& tets, double rho) {
  double mass = 0, first[3] = {}, second[3][3] = {};
  for (const auto& t : tets) {
    const double* v[4] = {&t[0], &t[3], &t[6], &t[9]};
    double a[3], b[3], c[3];
    for (int k = 0; k < 3; ++k) a[k] = v[1][k] - v[0][k], b[k] = v[2][k] - v[0][k], c[k] = v[3][k] - v[0][k];
    const double V = std::fabs(a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                               a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0;
    addSimplex(v, 4, V, rho, mass, first, second);
  }
  return momentsToMass(mass, first, second);
}

// Every entry of a against b within tol times the largest entry of b.
inline void expectMat6Near(const Mat6& a, const Mat6& b, double tol) {
  double scale = 0.0;
  for (double v : b) scale = std::max(scale, std::fabs(v));
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i)
      EXPECT_NEAR(at6(a, i, j), at6(b, i, j), tol * scale) << "entry (" << i << "," << j << ")";
}

// The storage library's print unit connected to a capture file while the
// object lives; trace switch IPSW01 as given.
class SafeCapture {
 public:
  explicit SafeCapture(int unit, int traceSwitch = 0) : capture_(unit) {
    savedUnit_ = gSAFE.IW;
    savedSwitch_ = gSAFE.IPSW01;
    gSAFE.IW = unit;
    gSAFE.IPSW01 = traceSwitch;
  }
  ~SafeCapture() {
    gSAFE.IW = savedUnit_;
    gSAFE.IPSW01 = savedSwitch_;
  }
  std::vector<std::string> lines() { return capture_.textLines(); }

 private:
  haldutest::UnitCapture capture_;
  int savedUnit_ = 6, savedSwitch_ = 0;
};

// Index of the first line equal to s, or -1.
inline int findLine(const std::vector<std::string>& lines, const std::string& s) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == s) return static_cast<int>(i);
  return -1;
}

// Whether some line starts with s.
inline bool hasLineStarting(const std::vector<std::string>& lines, const std::string& s) {
  for (const auto& l : lines)
    if (l.compare(0, s.size(), s) == 0) return true;
  return false;
}

}  // namespace eltest
