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

// Rigid-body mass of a thin flat polygon of nodes P (n x 3, node after node)
// with mass per area rhoT, about the origin: the area moments of each fan
// triangle from int f g dA = A/12 (sum f_k g_k + sum f_k sum g_k) for linear
// f, g (area coordinates, Zienkiewicz & Taylor).
inline Mat6 planarBodyMass(const double* P, int n, double rhoT) {
  double area = 0, first[3] = {}, second[3][3] = {};
  for (int t = 1; t + 1 < n; ++t) {
    const double* v[3] = {P, P + 3 * t, P + 3 * (t + 1)};
    double e1[3], e2[3];
    for (int k = 0; k < 3; ++k) e1[k] = v[1][k] - v[0][k], e2[k] = v[2][k] - v[0][k];
    const double c[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                         e1[0] * e2[1] - e1[1] * e2[0]};
    const double A = 0.5 * std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    area += A;
    for (int i = 0; i < 3; ++i) {
      first[i] += A / 3 * (v[0][i] + v[1][i] + v[2][i]);
      for (int j = 0; j < 3; ++j) {
        double sfg = 0;
        for (int k = 0; k < 3; ++k) sfg += v[k][i] * v[k][j];
        second[i][j] += A / 12 * (sfg + (v[0][i] + v[1][i] + v[2][i]) * (v[0][j] + v[1][j] + v[2][j]));
      }
    }
  }
  Mat6 E{};
  const double S[3][3] = {{0, first[2], -first[1]}, {-first[2], 0, first[0]}, {first[1], -first[0], 0}};
  const double tr = second[0][0] + second[1][1] + second[2][2];
  for (int i = 0; i < 3; ++i) {
    at6(E, i + 1, i + 1) = rhoT * area;
    for (int j = 0; j < 3; ++j) {
      at6(E, i + 1, j + 4) = rhoT * S[i][j];
      at6(E, j + 4, i + 1) = rhoT * S[i][j];
      at6(E, i + 4, j + 4) = rhoT * ((i == j ? tr : 0.0) - second[i][j]);
    }
  }
  return E;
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
