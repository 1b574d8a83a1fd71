// Membrane mass of the four-node flat shell in its two formulations: with
// incompatible modes condensed by A1, and with drilling rotations condensed
// by ER; and the bilinear interpolation of nodal values.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "elements/element_io.h"
#include "elements/elements.h"
#include "elements/plane_geometry.h"

namespace {

constexpr float kXiNode[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
constexpr float kEtaNode[4] = {-1.0f, -1.0f, 1.0f, 1.0f};

// Whether the solution of the 4 x 4 system of QINT30 is well determined: the
// condition number in the 1-norm of A with its columns scaled to a largest
// entry of 1 (whatever the length unit), from the norm of that matrix and
// the inverse B of A, at most 1000, so that rounding in single precision
// moves the interpolated value by no more than about 1e-4 of the nodal
// values. A well-shaped element stays below about 200.
bool wellConditioned(double normA, const float* scale, const float* B) {
  double normInverse = 0.0;
  for (int c = 0; c < 4; ++c) {
    double sum = 0.0;
    for (int r = 0; r < 4; ++r) sum += static_cast<double>(scale[r]) * std::fabs(B[r + 4 * c]);
    normInverse = std::max(normInverse, sum);
  }
  const double condition = normA * normInverse;
  return std::isfinite(condition) && condition <= 1000.0;
}

// Natural coordinates (xi, eta) of the point (xp, yp) in the bilinear
// quadrilateral of corners X, Y, by Newton's method in double precision from
// the centre, and the Jacobian J there (dx/dxi, dy/dxi, dx/deta, dy/deta).
// False when the map is not one-to-one (the Jacobian determinant, linear in
// xi and eta, does not keep one sign over the four corners: a flat, folded
// or non-convex element), when the iteration does not settle, or when the
// point lies outside the element.
bool naturalCoordinates(const float* X, const float* Y, float xp, float yp, double& xi, double& eta,
                        double J[4]) {
  auto jacobian = [&](double s, double t, double Jst[4]) {
    Jst[0] = Jst[1] = Jst[2] = Jst[3] = 0.0;
    for (int k = 0; k < 4; ++k) {
      const double ds = 0.25 * kXiNode[k] * (1.0 + t * kEtaNode[k]);
      const double dt = 0.25 * kEtaNode[k] * (1.0 + s * kXiNode[k]);
      Jst[0] += ds * X[k], Jst[1] += ds * Y[k], Jst[2] += dt * X[k], Jst[3] += dt * Y[k];
    }
    return Jst[0] * Jst[3] - Jst[2] * Jst[1];
  };
  double corner[4];
  double size = 0.0;
  for (int k = 0; k < 4; ++k) {
    corner[k] = jacobian(kXiNode[k], kEtaNode[k], J);
    size = std::max({size, std::fabs(static_cast<double>(X[k]) - X[0]), std::fabs(static_cast<double>(Y[k]) - Y[0])});
  }
  const double least = *std::min_element(corner, corner + 4), most = *std::max_element(corner, corner + 4);
  if (!(least > 1.0e-6 * size * size) && !(most < -1.0e-6 * size * size)) return false;
  xi = eta = 0.0;
  for (int iteration = 0; iteration < 50; ++iteration) {
    double x = -static_cast<double>(xp), y = -static_cast<double>(yp);
    for (int k = 0; k < 4; ++k) {
      const double n = 0.25 * (1.0 + xi * kXiNode[k]) * (1.0 + eta * kEtaNode[k]);
      x += n * X[k], y += n * Y[k];
    }
    const double det = jacobian(xi, eta, J);
    const double dxi = (J[3] * x - J[2] * y) / det, deta = (J[0] * y - J[1] * x) / det;
    xi -= dxi, eta -= deta;
    if (!std::isfinite(xi) || !std::isfinite(eta) || std::fabs(xi) > 2.0 || std::fabs(eta) > 2.0) return false;
    if (std::fabs(dxi) + std::fabs(deta) <= 1.0e-12) {
      jacobian(xi, eta, J);
      return std::fabs(xi) <= 1.0 + 1.0e-6 && std::fabs(eta) <= 1.0 + 1.0e-6;
    }
  }
  return false;
}

// Value at (xp, yp) of the function c1 + c2 x + c3 y + c4 x y through the
// nodal values V, for an element whose four nodes fix that function only
// poorly, in double precision from the isoparametric value there (natural
// coordinates xi, eta, Jacobian J). The isoparametric interpolation is exact
// for 1, x and y; for x y it is off by E, so the function's value is the
// isoparametric value minus c4 E. c4 comes from the twist of the values,
// the combination sum(w_k V_k) that vanishes for every linear field (w_k the
// signed double areas of the triangles of the other three nodes), divided by
// the same combination of x y. The isoparametric value stands alone when
// that twist is no larger than what rounding of the values and of the
// coordinates to single precision can make of a field (the values are then
// linear as far as they are known, and the isoparametric value is exact for
// them), or when the corrected value would leave the range of the nodal
// values, as the isoparametric value never does (the twist is then mostly
// a part that the nodes hardly see: values that are not bilinear in x and
// y, for which c4 grows without bound as the element nears the degenerate
// placement).
double bilinearValue(const float* X, const float* Y, const float* V, float xp, float yp, double xi,
                     double eta, const double J[4]) {
  double N[4], x[4], y[4];
  double value = 0.0, E = 0.0, dxi = 0.0, deta = 0.0;
  for (int k = 0; k < 4; ++k) {
    N[k] = 0.25 * (1.0 + xi * kXiNode[k]) * (1.0 + eta * kEtaNode[k]);
    x[k] = static_cast<double>(X[k]) - xp;
    y[k] = static_cast<double>(Y[k]) - yp;
    value += N[k] * V[k];
    E += N[k] * x[k] * y[k];
    dxi += 0.25 * kXiNode[k] * (1.0 + eta * kEtaNode[k]) * V[k];
    deta += 0.25 * kEtaNode[k] * (1.0 + xi * kXiNode[k]) * V[k];
  }
  double w[4];
  for (int k = 0; k < 4; ++k) {
    const int a = (k + 1) % 4, b = (k + 2) % 4, c = (k + 3) % 4;
    w[k] = (k % 2 == 0 ? 1.0 : -1.0) * ((x[b] - x[a]) * (y[c] - y[a]) - (x[c] - x[a]) * (y[b] - y[a]));
  }
  double twist = 0.0, D = 0.0, Dsize = 0.0;
  for (int k = 0; k < 4; ++k) {
    twist += w[k] * V[k];
    D += w[k] * x[k] * y[k];
    Dsize += std::fabs(w[k] * x[k] * y[k]);
  }
  // D within its own rounding: no x y term is determined at all.
  if (!(std::fabs(D) > 64.0 * DBL_EPSILON * Dsize)) return value;
  const double c4 = twist / D;
  // Gradient of the isoparametric interpolation at the point; that of the
  // function at node k differs from it by c4 times the node's offset.
  const double det = J[0] * J[3] - J[2] * J[1];
  const double gx = std::fabs((J[3] * dxi - J[1] * deta) / det);
  const double gy = std::fabs((J[0] * deta - J[2] * dxi) / det);
  double noise = 0.0;
  for (int k = 0; k < 4; ++k) {
    const double rounding = std::fabs(V[k]) + (gx + std::fabs(c4 * y[k])) * std::fabs(X[k]) +
                            (gy + std::fabs(c4 * x[k])) * std::fabs(Y[k]);
    noise += std::fabs(w[k]) * 0.5 * FLT_EPSILON * rounding;
  }
  if (!(std::fabs(twist) > noise)) return value;
  const double corrected = value - c4 * E;
  if (!(corrected >= *std::min_element(V, V + 4) && corrected <= *std::max_element(V, V + 4))) return value;
  return corrected;
}

void lqua35Return(float* EM, float* EMO, int IERR, int IW, int IPSW) {
  if (IPSW < 2) return;
  elio::blank(IW);
  elio::text(IW, " LEAVING SUBROUTINE LQUA35");
  if (IPSW < 3) return;
  elio::text(IW, "     WITH OUTPUT PARAMETERS:");
  elio::text(IW, "     MASS MATRIX : ");
  PMAT30(EM, 8, 8, IW);
  elio::blank(IW);
  elio::text(IW, "     OUT-OF-PLANE MASS MATRIX : ");
  PMAT30(EMO, 4, 4, IW);
  rio::writef(IW, "('     IERR   = ',I6)", IERR);
  elio::rule(IW, '-');
}

}  // namespace

void LQUA35(float* EM, float* EMO, const float* A1, const float* X, const float* Y,
            const float* TH, float RHO, int INT, int LUMP, int IW, int IPSW, int& IERR) {
  if (IPSW >= 2) {
    elio::dashEntry(IW, "LQUA35");
    elio::text(IW, "     WITH INPUT PARAMETERS:");
    rio::writef(IW, "('     X-COORD= ',4(E10.4,1X))", rio::arr(X, 4));
    rio::writef(IW, "('     Y-COORD= ',4(E10.4,1X))", rio::arr(Y, 4));
    rio::writef(IW, "('     THICKN = ',4(E10.4,1X))", rio::arr(TH, 4));
    rio::writef(IW, "('     RHO    = ',E10.4,1X)", RHO);
    rio::writef(IW, "('     INT    = ',I6)", INT);
    rio::writef(IW, "('     LUMP   = ',I6)", LUMP);
    elio::text(IW, "     A1-MATRIX : ");
    PMAT30(A1, 8, 4, IW);
  }
  for (int k = 0; k < 64; ++k) EM[k] = 0.0f;
  for (int k = 0; k < 16; ++k) EMO[k] = 0.0f;
  auto dist = [&](int a, int b) { return std::hypot(X[b] - X[a], Y[b] - Y[a]); };
  const float d13 = dist(0, 2), d24 = dist(1, 3);
  IERR = std::max(d13, d24) >= 25.0f * std::min(d13, d24) ? -1 : 0;

  if (LUMP >= 2) {
    float gam[4], det0;
    QJIN30(gam, X, Y, 0.0f, 0.0f, det0, 0);
    const float m = 0.25f * det0 * (TH[0] + TH[1] + TH[2] + TH[3]) * RHO;
    for (int k = 0; k < 8; ++k) EM[k + 8 * k] = m;
    for (int k = 0; k < 4; ++k) EMO[k + 4 * k] = m;
    lqua35Return(EM, EMO, IERR, IW, IPSW);
    return;
  }
  if (INT < 2 || INT > 4) {
    // The Gauss rule has two to four points; any other count is refused.
    IERR = -2;
    if (IPSW >= 0) {
      elio::blank(IW);
      elio::text(IW, " *** ERROR RETURN FROM LQUA35");
      rio::writef(IW, "('     ERROR FLAG =',I3)", IERR);
      rio::writef(IW, "('     ILLEGAL NUMBER OF INTEGRATION POINTS, INT =',I5)", INT);
    }
    lqua35Return(EM, EMO, IERR, IW, IPSW);
    return;
  }
  float g[4], w[4];
  GAUS30(g, w, INT);
  float m[6][6] = {};
  for (int i = 0; i < INT; ++i)
    for (int j = 0; j < INT; ++j) {
      const float xi = g[i], eta = g[j];
      float S[6];
      for (int k = 0; k < 4; ++k) S[k] = (1.0f + xi * kXiNode[k]) * (1.0f + eta * kEtaNode[k]) / 4.0f;
      S[4] = 1.0f - xi * xi, S[5] = 1.0f - eta * eta;
      float t = 0.0f;
      for (int k = 0; k < 4; ++k) t += S[k] * TH[k];
      float gam[4], det;
      QJIN30(gam, X, Y, xi, eta, det, 0);
      const float f = w[i] * t * w[j] * det * RHO;
      for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b) m[a][b] += f * S[a] * S[b];
    }
  for (int k = 0; k < 4; ++k)
    for (int l = 0; l < 4; ++l) EMO[k + 4 * l] = m[k][l];

  float Mnn[64] = {}, Min[32] = {}, Mii[16] = {};
  for (int k = 0; k < 4; ++k)
    for (int l = 0; l < 4; ++l) {
      Mnn[2 * k + 8 * (2 * l)] = m[k][l];
      Mnn[2 * k + 1 + 8 * (2 * l + 1)] = m[k][l];
    }
  for (int l = 0; l < 4; ++l) {
    Min[0 + 4 * (2 * l)] = m[4][l];
    Min[1 + 4 * (2 * l + 1)] = m[4][l];
    Min[2 + 4 * (2 * l)] = m[5][l];
    Min[3 + 4 * (2 * l + 1)] = m[5][l];
  }
  Mii[0] = Mii[5] = m[4][4];
  Mii[10] = Mii[15] = m[5][5];
  Mii[0 + 4 * 2] = Mii[2 + 4 * 0] = Mii[1 + 4 * 3] = Mii[3 + 4 * 1] = m[4][5];

  float P[64], Q[32], R[64];
  ESGEMM("N", "N", 8, 8, 4, 1.0f, A1, 8, Min, 4, 0.0f, P, 8);
  ESGEMM("N", "T", 4, 8, 4, 1.0f, Mii, 4, A1, 8, 0.0f, Q, 4);
  ESGEMM("N", "N", 8, 8, 4, 1.0f, A1, 8, Q, 4, 0.0f, R, 8);
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) EM[i + 8 * j] = R[i + 8 * j] + (Mnn[i + 8 * j] - P[i + 8 * j] - P[j + 8 * i]);

  if (LUMP == 1) {
    float diag[8], diagO[4];
    for (int k = 0; k < 8; ++k) {
      float s = 0.0f;
      for (int l = k % 2; l < 8; l += 2) s += EM[k + 8 * l];
      diag[k] = s;
    }
    for (int k = 0; k < 4; ++k) {
      float s = 0.0f;
      for (int l = 0; l < 4; ++l) s += EMO[k + 4 * l];
      diagO[k] = s;
    }
    for (int k = 0; k < 64; ++k) EM[k] = 0.0f;
    for (int k = 0; k < 16; ++k) EMO[k] = 0.0f;
    for (int k = 0; k < 8; ++k) EM[k + 8 * k] = diag[k];
    for (int k = 0; k < 4; ++k) EMO[k + 4 * k] = diagO[k];
  }
  lqua35Return(EM, EMO, IERR, IW, IPSW);
}

void DFQA35(float* EMD, const float* ER, const float* X, const float* Y, const float* TH,
            float RHO, int LUMP, int ICODE, int ID, int IW, int IPSW, int& IERR) {
  IERR = 0;
  for (int k = 0; k < 144; ++k) EMD[k] = 0.0f;
  float work[225] = {};
  auto wk = [&](int i, int j) -> float& { return work[(i - 1) + 15 * (j - 1)]; };
  auto er = [&](int r, int c) { return ER[(r - 1) + 3 * (c - 1)]; };
  if (IPSW >= 7) elio::underscoreTrace(IW, "ENTERING SUBROUTINE DFQA35");
  if (IPSW >= 8) {
    const std::string indent(10, ' ');
    elio::text(IW, indent + "WITH INPUT PARAMETERS:");
    rio::writef(IW, "(10X,'X(1)...X(3)= ',4E15.7)", rio::arr(X, 4));
    rio::writef(IW, "(10X,'Y(1)...Y(3)= ',4E15.7)", rio::arr(Y, 4));
  }
  float Q, xc, yc;
  quadAreaCentroid(X, Y, Q, xc, yc);
  float R = 0.0f;
  int status = 0;
  QINT30(R, xc, yc, TH, X, Y, status);
  if (status < 0) {
    // No bilinear function passes through the four nodes: the thickness at
    // the centroid has no value.
    IERR = -1;
    if (IPSW >= 0) {
      elio::blank(IW);
      elio::text(IW, " *** ERROR RETURN FROM DFQA35");
      rio::writef(IW, "('     ERROR FLAG =',I3,'   ELEMENT ID = ',I6)", IERR, ID);
      elio::text(IW, "     THICKNESS AT THE CENTROID CANNOT BE INTERPOLATED");
    }
    if (IPSW >= 7) elio::underscoreTrace(IW, "LEAVING SUBROUTINE DFQA35");
    return;
  }
  const float m = R * RHO * Q;
  for (int i = 1; i <= 4; ++i) {
    const int j = i % 4 + 1;
    const float xt[3] = {X[i - 1], X[j - 1], xc}, yt[3] = {Y[i - 1], Y[j - 1], yc};
    const float t = (R + TH[i - 1] + TH[j - 1]) / 3.0f;
    float EMt[81];
    DFTA35(EMt, xt, yt, t, RHO, LUMP, ICODE, ID, IW, IPSW, IERR);
    const int nodes[3] = {i, j, 5};
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b)
        for (int r = 1; r <= 3; ++r)
          for (int c = 1; c <= 3; ++c) {
            const int ti = 3 * a + r, tj = 3 * b + c;
            if (LUMP >= 1 && ti != tj) continue;
            wk(3 * (nodes[a] - 1) + r, 3 * (nodes[b] - 1) + c) += EMt[(ti - 1) + 9 * (tj - 1)];
          }
  }
  if (LUMP < 1) {
    // EMD = Mnn - Mnc ER - ER^T Mcn + ER^T Mcc ER.
    float McER[36];  // Mcc ER (3 x 12)
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 12; ++c) {
        float s = 0.0f;
        for (int k = 1; k <= 3; ++k) s += wk(12 + r, 12 + k) * er(k, c);
        McER[(r - 1) + 3 * (c - 1)] = s;
      }
    for (int j = 1; j <= 12; ++j)
      for (int i = 1; i <= 12; ++i) {
        float s = wk(i, j);
        for (int k = 1; k <= 3; ++k)
          s += -wk(i, 12 + k) * er(k, j) - er(k, i) * wk(12 + k, j) + er(k, i) * McER[(k - 1) + 3 * (j - 1)];
        EMD[(i - 1) + 12 * (j - 1)] = s;
      }
  } else {
    const float mc[3] = {wk(13, 13), wk(14, 14), wk(15, 15)};
    float share[12], S[3] = {};
    for (int c = 1; c <= 12; ++c) {
      float s = 0.0f;
      for (int j = 1; j <= 3; ++j) s += mc[j - 1] * er(j, c) * er(j, c);
      share[c - 1] = s;
      S[(c - 1) % 3] += s;
    }
    for (int c = 1; c <= 12; ++c) {
      const int d = (c - 1) % 3;
      const float a = S[d] >= 1.0E-6f * m ? mc[d] / S[d] : 0.0f;
      EMD[(c - 1) + 12 * (c - 1)] = wk(c, c) + share[c - 1] * a;
    }
  }
  if (IPSW >= 7) elio::underscoreTrace(IW, "LEAVING SUBROUTINE DFQA35");
}

void QINT30(float& F, float XP, float YP, const float* V, const float* X, const float* Y,
            int& IERR) {
  float A[16], B[16] = {};
  for (int k = 0; k < 4; ++k) {
    A[k] = 1.0f, A[k + 4] = X[k], A[k + 8] = Y[k], A[k + 12] = X[k] * Y[k];
    B[k + 4 * k] = 1.0f;
  }
  // The largest entry of each column of A and the 1-norm of A with its
  // columns so scaled (the solver overwrites A).
  float scale[4];
  double normA = 0.0;
  for (int j = 0; j < 4; ++j) {
    float most = 0.0f;
    for (int k = 0; k < 4; ++k) most = std::max(most, std::fabs(A[k + 4 * j]));
    scale[j] = most;
  }
  for (int j = 0; j < 4; ++j) {
    double sum = 0.0;
    for (int k = 0; k < 4; ++k) sum += scale[j] > 0.0f ? std::fabs(A[k + 4 * j]) / scale[j] : 0.0;
    normA = std::max(normA, sum);
  }
  int ipiv[4], info = 0;
  ESGESV(4, 4, A, 4, ipiv, B, 4, info);
  if (info == 0 && wellConditioned(normA, scale, B)) {
    IERR = 0;
    float c[4] = {};
    ESGEMV("N", 4, 4, 1.0f, B, 4, V, 1, 0.0f, c, 1);
    F = c[0] + c[1] * XP + c[2] * YP + c[3] * XP * YP;
    return;
  }
  // The four nodes fix the function only poorly or not at all (for a convex
  // element whose edge 3-4 is perpendicular to edge 1-2, y (x - x3) vanishes
  // at every node in a frame with edge 1-2 along x): the value is formed in
  // double precision from the element's own bilinear coordinates, which
  // keep uniform and linear fields exact, with the x y term where the
  // values determine it.
  double xi = 0.0, eta = 0.0, J[4];
  if (!naturalCoordinates(X, Y, XP, YP, xi, eta, J)) {
    IERR = -1;
    F = 0.0f;
    return;
  }
  IERR = 0;
  F = static_cast<float>(bilinearValue(X, Y, V, XP, YP, xi, eta, J));
}
