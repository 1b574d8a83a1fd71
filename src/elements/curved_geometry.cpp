// Geometry of the curved (degenerated-solid) shells: nodal axes, the
// Jacobian through the thickness, the eight-node shape functions and the
// midside-node check.
#include <cmath>

#include "elements/element_io.h"
#include "elements/elements.h"
#include "elements/jacobian_check.h"

namespace {

// Builds the nodal frames and the volume mapping that the shell integration rests on. Shape
// derivatives at a node go into RCOS30, which crosses the two surface tangents and stores a row of
// unit vectors in VDIR; LNCS30 picks the in-plane pair when a reference axis is given. JACO30
// reads the thickness directions of all nodes from VDIR, so RCOS30 must have run for every node
// first. Matrices are column-major. Failures come back through IERR, which several of the routines
// write only when something is wrong, so callers must set it to zero beforehand.
void crossf(const float* a, const float* b, float* c) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

float norm(const float* a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

// The node lines of the RCOS30 traces: three per node of one array group.
void nodeLines(int IW, int NNOD, const char* n1, const float* a1, const char* n2, const float* a2,
               const char* n3, const float* a3) {
  for (int k = 1; k <= NNOD; ++k) {
    rio::writef(IW, "(A,I1,'  = ',ES12.5)", n1, k, a1[k - 1]);
    rio::writef(IW, "(A,I1,'  = ',ES12.5)", n2, k, a2[k - 1]);
    rio::writef(IW, "(A,I1,'  = ',ES12.5)", n3, k, a3[k - 1]);
  }
}

}  // namespace

// Fills row INOD (counted from 1) of VDIR and leaves the other rows alone; on an error return this
// row is not written either. The derivatives passed in must be those at the node itself for the
// axes to belong to that node.
void RCOS30(const float* XG, const float* YG, const float* ZG, const float* DNDL1,
            const float* DNDL2, const float* NL1L2, float* VDIR, int IEL, int INOD, int NNOD,
            int IAXIS, int IW, int IPSW, int& IERR) {
  auto inputLines = [&]() {
    elio::blank(IW);
    nodeLines(IW, NNOD, "     XG", XG, "     YG", YG, "     ZG", ZG);
    elio::blank(IW);
    nodeLines(IW, NNOD, "  DNDL1", DNDL1, "  DNDL2", DNDL2, "  NL1L2", NL1L2);
  };
  IERR = 0;
  if (IPSW >= 4) {
    elio::blank(IW, 3);
    rio::writef(IW, "(' ENTERING RCOS30 FOR ELEMENT ',I5,' :')", IEL);
    inputLines();
  }
  // Derivatives times coordinates, summed over the nodes, give the surface tangents a and b along
  // the two natural directions.
  float a[3] = {}, b[3] = {};
  for (int k = 0; k < NNOD; ++k) {
    a[0] += DNDL1[k] * XG[k], a[1] += DNDL1[k] * YG[k], a[2] += DNDL1[k] * ZG[k];
    b[0] += DNDL2[k] * XG[k], b[1] += DNDL2[k] * YG[k], b[2] += DNDL2[k] * ZG[k];
  }
  float n[3];
  crossf(a, b, n);
  const float nl = norm(n);
  const float dx = XG[NNOD - 1] - XG[0], dy = YG[NNOD - 1] - YG[0], dz = ZG[NNOD - 1] - ZG[0];
  const float d2 = dx * dx + dy * dy + dz * dz;
  // Both sides have the dimension of length squared, so the test does not depend on the units:
  // with 2 between the first and last node d2 is 4 and the limit 4E-05. Equality fails too, so a
  // zero normal is caught before the division by nl.
  if (nl - 1.0E-05f * d2 <= 0.0f) {
    IERR = -1;
    if (IPSW >= 0) {
      elio::blank(IW, 3);
      elio::text(IW, " *** ERROR RETURN FROM RCOS30 ***");
      elio::blank(IW);
      rio::writef(IW, "('     ERROR FLAG =',I3)", IERR);
      inputLines();
      elio::blank(IW);
      rio::writef(IW, "('     ELEMENT ',I5,'   IN ERROR')", IEL);
      elio::blank(IW);
      rio::writef(IW, "(' LEAVING RCOS30 FOR ELEMENT ',I5)", IEL);
    }
    return;
  }
  float V[9];
  for (int k = 0; k < 3; ++k) V[6 + k] = n[k] / nl;
  // V1 follows the first tangent and V2 is n x a, which makes V1, V2, V3 a right-handed set.
  // LNCS30 keeps the same handedness.
  if (IAXIS <= 0) {
    const float al = norm(a);
    float na[3];
    crossf(n, a, na);
    const float nal = norm(na);
    for (int k = 0; k < 3; ++k) V[k] = a[k] / al, V[3 + k] = na[k] / nal;
  } else {
    // The status stays local: a replaced reference axis still gives valid vectors and does not
    // make RCOS30 fail.
    int status = 0;
    LNCS30(V, IAXIS, IPSW, status);
  }
  // V is stored vector by vector, VDIR component by component: V1x, V2x, V3x, V1y and so on. The
  // normal of a node therefore sits in columns 3, 6 and 9 counted from 1, where JACO30 and the
  // mass routine look for it.
  for (int c = 0; c < 3; ++c)
    for (int v = 0; v < 3; ++v) VDIR[(INOD - 1) + NNOD * (3 * c + v)] = V[3 * v + c];
  if (IPSW >= 4) {
    PNUM30(VDIR, NNOD, 9, 1);
    elio::blank(IW);
    rio::writef(IW, "(' LEAVING RCOS30 FOR ELEMENT ',I5)", IEL);
  }
}

// Projects a global axis onto the plane normal to V3 to get V1, then takes V2 = V3 x V1. V[6..8]
// must hold a unit normal on entry and is not changed. IERR = 3 tells that another axis was used;
// V is filled all the same.
void LNCS30(float* V, int IAXIS, int IPSW, int& IERR) {
  const float nx = V[6], ny = V[7], nz = V[8];
  int axis = IAXIS;
  if (IAXIS < 1 || IAXIS > 3) IERR = 3, axis = 1;
  // For a unit normal, off is the sine of the angle between normal and axis; near zero the
  // projection has no usable direction. With normal (0,0,1) and axis 3, off is 0, the axis wraps
  // to 1, and the result is V1 = (1,0,0), V2 = (0,1,0).
  for (int tries = 0; tries < 3; ++tries) {
    const float off = axis == 1   ? std::sqrt(ny * ny + nz * nz)
                      : axis == 2 ? std::sqrt(nx * nx + nz * nz)
                                  : std::sqrt(nx * nx + ny * ny);
    if (off >= 0.001f) break;
    IERR = 3;
    axis = axis % 3 + 1;
  }
  float v1[3], v2[3];
  switch (axis) {
    case 1:
      // This is e - n(n.e) for axis 1, with 1 - nx*nx written as ny*ny + nz*nz, which avoids
      // cancellation when nx is close to 1.
      v1[0] = ny * ny + nz * nz, v1[1] = -nx * ny, v1[2] = -nx * nz;
      v2[0] = 0.0f, v2[1] = nz, v2[2] = -ny;
      break;
    case 2:
      v1[0] = -nx * ny, v1[1] = nx * nx + nz * nz, v1[2] = -ny * nz;
      v2[0] = -nz, v2[1] = 0.0f, v2[2] = nx;
      break;
    default:
      v1[0] = -nx * nz, v1[1] = -ny * nz, v1[2] = nx * nx + ny * ny;
      v2[0] = ny, v2[1] = -nx, v2[2] = 0.0f;
      break;
  }
  const float l1 = norm(v1), l2 = norm(v2);
  for (int k = 0; k < 3; ++k) V[k] = v1[k] / l1, V[3 + k] = v2[k] / l2;
  if (IERR != 0 && IPSW >= 0) {
    elio::blank(6, 3);
    elio::text(6, " *** ERROR RETURN FROM LNCS30 ***");
    elio::blank(6);
    rio::writef(6, "('     ERROR FLAG=',I3)", IERR);
  }
}

// Row i of AJ holds the derivatives of x, y, z along natural direction i. On failure DET keeps its
// sign and AJI is not written; on success DET is the magnitude and IERR is left untouched.
void JACO30(float* AJ, float* AJI, float& DET, const float* DNDL1, const float* DNDL2,
            const float* NL1L2, const float* XG, const float* YG, const float* ZG,
            const float* TH, const float* VDIR, float ZETA, int IEL, int NNOD, int IW, int IPSW,
            int& IERR) {
  if (IPSW >= 4) {
    elio::blank(IW, 3);
    rio::writef(IW, "(' ENTERING JACO30 FOR ELEMENT ',I5,' :')", IEL);
    PNUM30(DNDL1, 1, NNOD, 1);
    PNUM30(DNDL2, 1, NNOD, 2);
    PNUM30(NL1L2, 1, NNOD, 3);
    PNUM30(XG, 1, NNOD, 4);
    PNUM30(YG, 1, NNOD, 5);
    PNUM30(ZG, 1, NNOD, 6);
    PNUM30(TH, 1, NNOD, 7);
    PNUM30(VDIR, NNOD, 9, 8);
    PNUM30(&ZETA, 1, 1, 9);
  }
  auto aj = [&](int i, int m) -> float& { return AJ[(i - 1) + 3 * (m - 1)]; };
  for (int k = 0; k < 9; ++k) AJ[k] = 0.0f;
  for (int k = 0; k < NNOD; ++k) {
    // ZETA = -1 to 1 spans the thickness, so the node is moved by half of TH * ZETA along its
    // normal: TH = 0.2 and ZETA = 1 give 0.1.
    const double h = static_cast<double>(TH[k] * ZETA) * 0.5;
    const float v3[3] = {VDIR[k + NNOD * 2], VDIR[k + NNOD * 5], VDIR[k + NNOD * 8]};
    const float p[3] = {static_cast<float>(XG[k] + h * v3[0]), static_cast<float>(YG[k] + h * v3[1]),
                        static_cast<float>(ZG[k] + h * v3[2])};
    // Derivative of that offset with respect to ZETA, which is why the third row has TH / 2 and N
    // but no ZETA.
    const float g = static_cast<float>(static_cast<double>(NL1L2[k]) * 0.5 * TH[k]);
    for (int m = 1; m <= 3; ++m) {
      aj(1, m) += DNDL1[k] * p[m - 1];
      aj(2, m) += DNDL2[k] * p[m - 1];
      aj(3, m) += g * v3[m - 1];
    }
  }
  const float det = aj(1, 1) * (aj(2, 2) * aj(3, 3) - aj(3, 2) * aj(2, 3)) +
                    aj(1, 2) * (aj(3, 1) * aj(2, 3) - aj(2, 1) * aj(3, 3)) +
                    aj(1, 3) * (aj(2, 1) * aj(3, 2) - aj(3, 1) * aj(2, 2));
  // Numerically zero both as it stands and for the element's size at the
  // point (the lengths of the Jacobian's rows).
  if (std::fabs(det) <= elcheck::kDeterminantThreshold &&
      elcheck::relativelyZero(std::fabs(det), elcheck::rowLength(aj(1, 1), aj(1, 2), aj(1, 3)),
                              elcheck::rowLength(aj(2, 1), aj(2, 2), aj(2, 3)),
                              elcheck::rowLength(aj(3, 1), aj(3, 2), aj(3, 3)))) {
    DET = det;
    IERR = -3;
    if (IPSW >= 0) {
      elio::blank(IW, 3);
      elio::text(IW, " *** ERROR RETURN FROM JACO30 ***");
      elio::blank(IW);
      rio::writef(IW, "('     ERROR FLAG =',I3)", -3);
      elio::blank(IW);
      rio::writef(IW, "('     ELEMENT ',I5,'   IN ERROR')", IEL);
      elio::blank(IW);
      rio::writef(IW, "(' LEAVING JACO30 FOR ELEMENT ',I5)", IEL);
    }
    return;
  }
  DET = std::fabs(det);
  // Inverse by the adjugate: AJI AJ = I.
  float J[3][3], adj[3][3];
  for (int i = 0; i < 3; ++i)
    for (int m = 0; m < 3; ++m) J[i][m] = aj(i + 1, m + 1);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Cyclic indices take care of the cofactor signs, and swapping i and j gives the transpose,
      // so no explicit minus is needed.
      const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
      adj[i][j] = J[i1][j1] * J[i2][j2] - J[i1][j2] * J[i2][j1];
    }
  // Divides by the signed det, not by DET; with the magnitude AJI would have the wrong sign
  // whenever det is negative.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) AJI[i + 3 * j] = adj[i][j] / det;
  if (IPSW >= 4) {
    elio::blank(IW, 3);
    rio::writef(IW, "(' ENTERING JACO30 FOR ELEMENT ',I5,' :')", IEL);
    PNUM30(AJ, 3, 3, 1);
    elio::blank(IW);
    rio::writef(IW, "(' LEAVING JACO30 FOR ELEMENT ',I5)", IEL);
  }
}

void QSHF30(float* DNDL1, float* DNDL2, float* NL1L2, float XI, float ETA, const float* XIN,
            const float* ETAN) {
  // Nodes 2 and 6 lie at xi = 0, nodes 4 and 8 at eta = 0, the rest are corners, so XIN and ETAN
  // must follow that numbering. At the centre each corner gives -0.25 and each midside node 0.5,
  // which sums to 1.
  for (int k = 1; k <= 8; ++k) {
    const float f = ETA * ETAN[k - 1], d = XI * XIN[k - 1];
    float& N = NL1L2[k - 1];
    float& Nx = DNDL1[k - 1];
    float& Ne = DNDL2[k - 1];
    if (k == 2 || k == 6) {
      N = 0.5f * (1 - XI * XI) * (1 + f);
      Nx = -XI * (1 + f);
      Ne = 0.5f * (1 - XI * XI) * ETAN[k - 1];
    } else if (k == 4 || k == 8) {
      N = 0.5f * (1 - ETA * ETA) * (1 + d);
      Nx = 0.5f * (1 - ETA * ETA) * XIN[k - 1];
      Ne = -ETA * (1 + d);
    } else {
      N = 0.25f * (1 + d) * (1 + f) * (d + f - 1);
      Nx = 0.25f * (1 + f) * (2 * d + f) * XIN[k - 1];
      Ne = 0.25f * (1 + d) * (d + 2 * f) * ETAN[k - 1];
    }
  }
}

namespace {

float dist(const float* XG, const float* YG, const float* ZG, int a, int b) {
  const float dx = XG[b - 1] - XG[a - 1], dy = YG[b - 1] - YG[a - 1], dz = ZG[b - 1] - ZG[a - 1];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// Each row of edges is corner, midside node, next corner. IERR is written only for a bad side, and
// the first one ends the check.
void QMID30(const float* XG, const float* YG, const float* ZG, int& IERR) {
  static const int edges[4][3] = {{1, 2, 3}, {3, 4, 5}, {5, 6, 7}, {7, 8, 1}};
  for (const auto& e : edges) {
    const float A = dist(XG, YG, ZG, e[0], e[1]), B = dist(XG, YG, ZG, e[1], e[2]);
    // The length tests come first so that B is not zero when it divides. On a straight side of
    // length 4 a midside node at 1 gives A/B = 1/3 and is rejected: at the quarter point the
    // mapping's derivative vanishes at the corner.
    if (A <= 1.0E-06f || B <= 1.0E-06f || A / B <= 0.33333334f || A / B >= 3.0f) {
      IERR = -1;
      return;
    }
  }
}

// Same check for the triangle, whose corners are numbered before its midside nodes: node 4 lies
// between 1 and 2. A ratio equal to the lower constant passes here, unlike in QMID30.
void TMID30(const float* XG, const float* YG, const float* ZG, int& IERR) {
  static const int edges[3][3] = {{1, 4, 2}, {2, 5, 3}, {3, 6, 1}};
  for (const auto& e : edges) {
    const float A = dist(XG, YG, ZG, e[0], e[1]), B = dist(XG, YG, ZG, e[1], e[2]);
    if (A <= 1.0E-06f || B <= 1.0E-06f || A / B < 0.33333334f || A / B >= 3.0f) {
      IERR = -1;
      return;
    }
  }
}
