// Membranes with drilling rotations: strain matrix of the triangle, its
// stiffness with shape check, and the quadrilateral of four triangles around
// the area centroid with the centre node condensed.
#include <algorithm>
#include <cmath>

#include "elements/element_io.h"
#include "elements/elements.h"
#include "elements/plane_geometry.h"

// Forms membrane stiffness from strain matrices with three freedoms per node, two translations and
// a rotation. DFTA31 takes points from TRQU30, calls DRBM30 at each and sums the products into a 9
// by 9 matrix. DFQA31 joins four such triangles at an inner node 5, then eliminates that node and
// keeps ER for recovering it. IOPT, a digit of ICODE, decides how much the rotations contribute
// and also how node 5 is eliminated. Corners must run counter-clockwise, since a negative area is
// rejected as a bad shape.
void DRBM30(float* B, float* G, const float* X, const float* Y, float L1, float L2, float L3,
            int IOPT) {
  const float b1 = Y[1] - Y[2], b2 = Y[2] - Y[0], b3 = Y[0] - Y[1];
  const float c1 = X[2] - X[1], c2 = X[0] - X[2], c3 = X[1] - X[0];
  const float A = (X[0] * b1 + X[1] * b2 + X[2] * b3) / 2.0f;
  const float twoA = 2.0f * A;
  float T[13] = {};  // T[1..12]
  if (IOPT <= 2) {
    // Derivatives of the quadratic products: Na and Pa are d/dx and d/dy of L1*L3, Oa and Qa of
    // L2*L3, Sa and Ra of L1*L2. For IOPT above 2 T stays zero and the rotations cause no strain.
    const float Na = (b3 * L1 + b1 * L3) / twoA, Oa = (b3 * L2 + b2 * L3) / twoA;
    const float Pa = (c3 * L1 + c1 * L3) / twoA, Qa = (c3 * L2 + c2 * L3) / twoA;
    const float Ra = (c1 * L2 + c2 * L1) / twoA, Sa = (b1 * L2 + b2 * L1) / twoA;
    T[1] = (b2 * Na - b1 * Oa) / 2.0f, T[2] = (b2 * Pa - b1 * Qa) / 2.0f;
    T[3] = (c2 * Pa - c1 * Qa) / 2.0f, T[4] = (c2 * Na - c1 * Oa) / 2.0f;
    T[5] = (b1 * Qa - b3 * Ra) / 2.0f, T[6] = (b1 * Oa - b3 * Sa) / 2.0f;
    T[7] = (c1 * Qa - c3 * Ra) / 2.0f, T[8] = (c1 * Oa - c3 * Sa) / 2.0f;
    T[9] = (c3 * Sa - c2 * Na) / 2.0f, T[10] = (b3 * Sa - b2 * Na) / 2.0f;
    T[11] = (c3 * Ra - c2 * Pa) / 2.0f, T[12] = (b3 * Ra - b2 * Pa) / 2.0f;
  }
  float m1 = 0.0f, m2 = 0.0f, m3 = 0.0f, m4 = 0.0f;
  if (IOPT <= 1) {
    // Pieces of the derivatives of three cubics: Wb and Ub are d/dx and d/dy of L1*L3*(L1-L3), Yb
    // and Xb of L2*L3*(L3-L2), Fb and Eb of L1*L2*(L2-L1). DRSH30 holds the same functions
    // undifferentiated, so a change in one routine needs the matching change in the other.
    const float Ua = (L1 - 2.0f * L3) * L1, Va = L3 * (L3 - 2.0f * L1);
    const float Xa = (L3 - 2.0f * L2) * L3, Ma = L2 * (L2 - 2.0f * L3);
    const float Ka = L1 * (L1 - 2.0f * L2), Fa = (L2 - 2.0f * L1) * L2;
    const float Wb = (b3 * Ua - b1 * Va) / twoA, Yb = (b2 * Xa - b3 * Ma) / twoA;
    const float Ub = (c3 * Ua - c1 * Va) / twoA, Xb = (c2 * Xa - c3 * Ma) / twoA;
    const float Eb = (c1 * Fa - c2 * Ka) / twoA, Fb = (b1 * Fa - b2 * Ka) / twoA;
    const float Z1 = b2 * Wb + b1 * Yb, Z2 = b2 * Ub + b1 * Xb;
    const float Z3 = c2 * Ub + c1 * Xb, Z4 = c2 * Wb + c1 * Yb;
    T[1] -= Z1 / 2.0f, T[2] -= Z2 / 2.0f, T[3] -= Z3 / 2.0f, T[4] -= Z4 / 2.0f;
    T[5] -= (b3 * Eb + b1 * Xb) / 2.0f, T[6] -= (b3 * Fb + b1 * Yb) / 2.0f;
    T[7] -= (c3 * Eb + c1 * Xb) / 2.0f, T[8] -= (c3 * Fb + c1 * Yb) / 2.0f;
    T[9] -= (c2 * Wb + c3 * Fb) / 2.0f, T[10] -= (b2 * Wb + b3 * Fb) / 2.0f;
    T[11] -= (c2 * Ub + c3 * Eb) / 2.0f, T[12] -= (b2 * Ub + b3 * Eb) / 2.0f;
    // Derivatives of the terms o and t of DRSH30: m1 and m3 are d/dx and d/dy of o, m2 and m4 of
    // t. They alter the translation columns, not the rotation columns.
    if (IOPT <= 0) {
      const float fourA = 4.0f * A;
      m1 = (b3 * Fb + Z1) / fourA, m2 = (c3 * Fb + Z4) / fourA;
      m3 = (b3 * Eb + Z2) / fourA, m4 = (c3 * Eb + Z3) / fourA;
    }
  }
  // Shear combines d/dy of the first displacement with d/dx of the second, so m2 and m3 occur
  // together here.
  const float Kc = 1.0f / twoA - (m2 + m3), Lc = 1.0f / twoA + (m2 + m3);
  auto b = [&](int r, int c) -> float& { return B[(r - 1) + 3 * (c - 1)]; };
  const float bb[3] = {b1, b2, b3}, cc[3] = {c1, c2, c3};
  for (int i = 1; i <= 3; ++i) {
    const float bi = bb[i - 1], ci = cc[i - 1];
    // Columns 3i-2 and 3i-1 belong to the translations of node i, column 3i to its rotation. With
    // all m at zero this is the constant-strain triangle.
    b(1, 3 * i - 2) = bi / twoA - ci * m1, b(2, 3 * i - 2) = -ci * m4, b(3, 3 * i - 2) = ci * Kc;
    b(1, 3 * i - 1) = bi * m1, b(2, 3 * i - 1) = ci / twoA + bi * m4, b(3, 3 * i - 1) = bi * Lc;
  }
  b(1, 3) = T[10], b(2, 3) = T[11], b(3, 3) = T[12] + T[9];
  b(1, 6) = T[6], b(2, 6) = T[7], b(3, 6) = T[8] + T[5];
  b(1, 9) = T[1], b(2, 9) = T[3], b(3, 9) = T[4] + T[2];
  // G does not depend on the point. DFTA31 adds its outer product to the stiffness with a very
  // small factor, and the zeros switch that term off for IOPT 0.
  if (IOPT == 0) {
    for (int k = 0; k < 9; ++k) G[k] = 0.0f;
  } else {
    const float h = 1.0f / (4.0f * A);
    const float g[9] = {-c1 * h, b1 * h, 0.33333334f, -c2 * h, b2 * h, 0.33333334f,
                        -c3 * h, b3 * h, 0.33333334f};
    for (int k = 0; k < 9; ++k) G[k] = g[k];
  }
}

// The shape flag does not end the routine: EK is still integrated after IERR = -1, so a caller
// must test for a negative flag before using it, as DFQA31 does.
void DFTA31(float* EK, const float* D, const float* X, const float* Y, float TH, int ICODE,
            int IEL, int IW, int IPSW, int& IERR) {
  if (IPSW >= 2) {
    elio::blank(IW, 3);
    rio::writef(IW, "(' ENTERING DFTA31 FOR ELEMENT ',I5,' :')", IEL);
    rio::writef(IW, "('     ELEMENT THICKNESS  :',E11.4)", TH);
    elio::text(IW, "     CORNER COORDINATES :");
    rio::writef(IW, "('     X1 =',E11.4,'    X2 =',E11.4,'    X3 =',E11.4)", X[0], X[1], X[2]);
    rio::writef(IW, "('     Y1 =',E11.4,'    Y2 =',E11.4,'    Y3 =',E11.4)", Y[0], Y[1], Y[2]);
    elio::text(IW, "     ELASTICITY MATRIX  :");
    for (int i = 0; i < 3; ++i) rio::writef(IW, "(2X,E17.7,2E15.7)", D[i], D[i + 3], D[i + 6]);
  }
  IERR = 0;
  for (int k = 0; k < 81; ++k) EK[k] = 0.0f;
  auto side2 = [&](int a, int b) {
    const float dx = X[b] - X[a], dy = Y[b] - Y[a];
    return dx * dx + dy * dy;
  };
  const float lmax2 = std::max({side2(0, 1), side2(1, 2), side2(2, 0)});
  const float A = (X[0] * (Y[1] - Y[2]) + X[1] * (Y[2] - Y[0]) + X[2] * (Y[0] - Y[1])) / 2.0f;
  // Longest side squared against area measures slenderness without units. If the base is the
  // longest side, the limits are a base of 50 heights for the error and 4 heights for the warning:
  // base 4 and height 1 give 16 against 8 * 2 = 16, a warning. A zero or negative area always
  // meets the first test.
  if (lmax2 >= 100.0f * A) {
    IERR = -1;
    if (IPSW >= 0) {
      elio::blank(IW);
      elio::text(IW, " *** ERROR RETURN FROM DFTA31 ***");
      rio::writef(IW, "('     ERROR FLAG =',I3)", IERR);
      rio::writef(IW, "('     ELEMENT ',I6,' IN ERROR')", IEL);
      elio::text(IW, "     THE SHAPE OF THE ELEMENT IS UNACCEPTABLE");
    }
  } else if (lmax2 >= 8.0f * A) {
    IERR = 1;
  }
  if (IERR != 0 && IPSW >= 0) {
    elio::blank(IW);
    elio::text(IW, " *** WARNING FROM DFTA31 ***");
    rio::writef(IW, "('     THE SHAPE MAY BE CRITICAL FOR ELEMENT ',I6)", IEL);
  }
  // Single decimal digits of ICODE are picked out: 4201 gives IOPT = 2 and IORD = 4. DFTA35 reads
  // the same IORD digit but takes its own IOPT from the last one.
  const int IOPT = (ICODE % 1000) / 100;
  int IORD = (ICODE % 10000) / 1000;
  float L1[7], L2[7], W[7];
  int npts = 0;
  TRQU30(L1, L2, W, npts, IORD);
  for (int p = 0; p < npts; ++p) {
    float B[27], G[9];
    DRBM30(B, G, X, Y, L1[p], L2[p], 1.0f - L1[p] - L2[p], IOPT);
    // The weights of TRQU30 sum to 1, so the area must be supplied here.
    const float d = TH * A * W[p];
    // Scales the G term by 1E-12 of the shear entry of D, so it stays tiny beside the strain part.
    const float a = 1.0E-12f * D[8] * d;
    for (int j = 0; j < 9; ++j) {
      // DB is D times column j of B, formed once and reused for all nine rows.
      float DB[3];
      for (int r = 0; r < 3; ++r)
        DB[r] = D[r] * B[3 * j] + D[r + 3] * B[3 * j + 1] + D[r + 6] * B[3 * j + 2];
      for (int i = 0; i < 9; ++i) {
        const float v = B[3 * i] * DB[0] + B[3 * i + 1] * DB[1] + B[3 * i + 2] * DB[2];
        EK[i + 9 * j] += d * v + a * G[i] * G[j];
      }
    }
  }
  if (IPSW >= 3) {
    elio::blank(IW, 2);
    elio::text(IW, "     ELEMENT STIFFNESS MATRIX :");
    PRMA30(EK, 9, 9, " EK ", IW);
  }
  if (IPSW >= 2) {
    elio::blank(IW);
    rio::writef(IW, "(' LEAVING DFTA31 FOR ELEMENT ',I5)", IEL);
  }
}

// Area from the two diagonals, centroid from the sum over the sides. The unit square gives sx = 3
// and xc = 3 / 6 = 0.5. A clockwise order makes the area negative, but the sign cancels in xc and
// yc. The area must not be zero.
void quadAreaCentroid(const float* X, const float* Y, float& area, float& xc, float& yc) {
  area = ((X[2] - X[0]) * (Y[3] - Y[1]) - (X[1] - X[3]) * (Y[0] - Y[2])) / 2.0f;
  float sx = 0.0f, sy = 0.0f;
  for (int k = 0; k < 4; ++k) {
    const int l = (k + 1) % 4;
    const float cross = X[k] * Y[l] - X[l] * Y[k];
    sx += (X[k] + X[l]) * cross;
    sy += (Y[k] + Y[l]) * cross;
  }
  xc = sx / (6.0f * area);
  yc = sy / (6.0f * area);
}

// ER is the inverse of the centre block times its coupling to the corners; without load on node 5
// its displacements are -ER times those of the corners.
void DFQA31(float* EK, float* ER, const float* D, const float* X, const float* Y, float TH,
            int ICODE, int IEL, int IW, int IPSW, int& IERR) {
  IERR = 0;
  float K[225] = {};
  auto k15 = [&](int i, int j) -> float& { return K[(i - 1) + 15 * (j - 1)]; };
  float area, xc, yc;
  quadAreaCentroid(X, Y, area, xc, yc);
  for (int k = 1; k <= 4; ++k) {
    // Wraps round, so the fourth triangle has nodes 4, 1 and 5.
    const int l = k % 4 + 1;
    const float xt[3] = {X[k - 1], X[l - 1], xc}, yt[3] = {Y[k - 1], Y[l - 1], yc};
    float EKt[81];
    int status = 0;
    DFTA31(EKt, D, xt, yt, TH, ICODE, IEL, IW, IPSW, status);
    // Only a rejected triangle stops the element, before EK and ER are written. A shape warning
    // from DFTA31 is not passed on in IERR.
    if (status < 0) {
      IERR = -1;
      if (IPSW >= 0) {
        elio::blank(IW);
        elio::text(IW, " *** ERROR RETURN FROM DFQA31 ***");
        rio::writef(IW, "('     ERROR FLAG =',I3)", IERR);
        rio::writef(IW, "('     ELEMENT ',I6,'   IN ERROR')", IEL);
      }
      return;
    }
    // Maps the triangle's nodes to the five-node numbering; node 5 takes freedoms 13 to 15.
    const int nodes[3] = {k, l, 5};
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b)
        for (int r = 1; r <= 3; ++r)
          for (int c = 1; c <= 3; ++c)
            k15(3 * (nodes[a] - 1) + r, 3 * (nodes[b] - 1) + c) += EKt[(3 * a + r - 1) + 9 * (3 * b + c - 1)];
  }
  // Inverse of the centre block K55.
  float inv[3][3] = {};
  const int IOPT = (ICODE % 1000) / 100;
  auto c55 = [&](int i, int j) { return k15(12 + i, 12 + j); };
  // Above 2 the rotations cause no strain and the centre rotation has only the tiny G term, so
  // just the 2 by 2 translation block is inverted. The zeros left in inv make the third row of ER
  // zero.
  if (IOPT > 2) {
    const float det = c55(1, 1) * c55(2, 2) - c55(1, 2) * c55(2, 1);
    inv[0][0] = c55(2, 2) / det, inv[0][1] = -c55(1, 2) / det;
    inv[1][0] = -c55(2, 1) / det, inv[1][1] = c55(1, 1) / det;
  } else {
    const float a11 = c55(1, 1), a12 = c55(1, 2), a13 = c55(1, 3);
    const float a21 = c55(2, 1), a22 = c55(2, 2), a23 = c55(2, 3);
    const float a31 = c55(3, 1), a32 = c55(3, 2), a33 = c55(3, 3);
    // First-row cofactors, used for both the determinant and the first column of the inverse.
    // Symmetry of the block is not assumed.
    const float co11 = a22 * a33 - a23 * a32, co12 = a23 * a31 - a21 * a33,
                co13 = a21 * a32 - a22 * a31;
    const float det = a11 * co11 + a12 * co12 + a13 * co13;
    inv[0][0] = co11 / det, inv[1][0] = co12 / det, inv[2][0] = co13 / det;
    inv[0][1] = (a13 * a32 - a12 * a33) / det, inv[1][1] = (a11 * a33 - a13 * a31) / det;
    inv[2][1] = (a12 * a31 - a11 * a32) / det;
    inv[0][2] = (a12 * a23 - a13 * a22) / det, inv[1][2] = (a13 * a21 - a11 * a23) / det;
    inv[2][2] = (a11 * a22 - a12 * a21) / det;
  }
  for (int r = 0; r < 3; ++r)
    for (int j = 1; j <= 12; ++j)
      ER[r + 3 * (j - 1)] = inv[r][0] * k15(13, j) + inv[r][1] * k15(14, j) + inv[r][2] * k15(15, j);
  for (int j = 1; j <= 12; ++j)
    for (int i = 1; i <= 12; ++i) {
      // Condensed entry Kij - Ki5 * ER, which is why ER has to be complete before this loop.
      float s = k15(i, j);
      for (int k = 0; k < 3; ++k) s -= k15(i, 13 + k) * ER[k + 3 * (j - 1)];
      EK[(i - 1) + 12 * (j - 1)] = s;
    }
}
