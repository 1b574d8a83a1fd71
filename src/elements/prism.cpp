// Prism masses: the six-node element on a triangle rule times a Gauss rule
// through the thickness, and the fifteen-node element in packed node-block
// form.
#include <algorithm>
#include <string>

#include "elements/element_io.h"
#include "elements/elements.h"
#include "elements/jacobian_check.h"
#include "elements/solid_mass.h"

namespace {

// Called at entry and again on failure, so an error report shows the arguments even when the entry
// print is switched off.
void tpri35Input(int IWR, const float* X, const float* Y, const float* Z, int INTL, int INTZ,
                 float RHO, int IOLUMP, int ID, int IPSW) {
  elio::text(IWR, "     WITH INPUT PARAMETERS:");
  rio::writef(IWR, "('     X-COORD  : ',6E12.4)", rio::arr(X, 6));
  rio::writef(IWR, "('     Y-COORD  : ',6E12.4)", rio::arr(Y, 6));
  rio::writef(IWR, "('     Z-COORD  : ',6E12.4)", rio::arr(Z, 6));
  rio::writef(IWR, "('     INTL     : ',I6)", INTL);
  rio::writef(IWR, "('     INTZ     : ',I6)", INTZ);
  rio::writef(IWR, "('     RHO      : ',E12.4)", RHO);
  rio::writef(IWR, "('     IOLUMP   : ',I6)", IOLUMP);
  rio::writef(IWR, "('     ID       : ',I6)", ID);
  rio::writef(IWR, "('     IWR      : ',I6)", IWR);
  rio::writef(IWR, "('     IPSW     : ',I6)", IPSW);
}

// DER is printed as six node rows by three columns, the layout TPDE30 fills. TPJA30 calls this at
// entry and again when it refuses a determinant.
void tpja30Input(int IWR, const float* X, const float* Y, const float* Z, const float* DER,
                 int ID, int IPSW) {
  elio::text(IWR, "     WITH INPUT PARAMETERS:");
  rio::writef(IWR, "('     X-COORD   : ',6E12.4)", rio::arr(X, 6));
  rio::writef(IWR, "('     Y-COORD   : ',6E12.4)", rio::arr(Y, 6));
  rio::writef(IWR, "('     Z-COORD   : ',6E12.4)", rio::arr(Z, 6));
  elio::text(IWR, "     DERIVATIVES OF THE SHAPE FUNCTIONS : ");
  PMAT30(DER, 6, 3, IWR);
  rio::writef(IWR, "('     ID        : ',I6)", ID);
  rio::writef(IWR, "('     IWR       : ',I6)", IWR);
  rio::writef(IWR, "('     IPSW      : ',I6)", IPSW);
}


}  // namespace

// Fills the first INT entries of the three arrays; the third area coordinate is left to the caller
// as 1 - RL1 - RL2. The weights of each rule sum to 0.5, the area of the reference triangle, so a
// caller must not halve them again. For an INT other than 1, 3, 4 or 7 the arrays stay untouched
// and IERR is -1.
void TRIN30(float* RL1, float* RL2, float* WTH, int INT, int IWR, int IPSW, int& IERR) {
  if (IPSW >= 6) elio::dashEntry(IWR, "TRIN30");
  if (IPSW >= 7) {
    elio::text(IWR, "     WITH INPUT PARAMETERS:");
    rio::writef(IWR, "('     INT    = ',I6)", INT);
  }
  const float t = 0.33333334f;
  IERR = 0;
  switch (INT) {
    case 1:
      RL1[0] = t, RL2[0] = t, WTH[0] = 0.5f;
      break;
    case 3: {
      // These points are the midpoints of the triangle's sides, each with a third of the area 0.5.
      const float l1[3] = {0.5f, 0.0f, 0.5f}, l2[3] = {0.5f, 0.5f, 0.0f};
      for (int k = 0; k < 3; ++k) RL1[k] = l1[k], RL2[k] = l2[k], WTH[k] = 0.16666667f;
      break;
    }
    case 4: {
      const float l1[4] = {t, 0.6f, 0.2f, 0.2f}, l2[4] = {t, 0.2f, 0.6f, 0.2f};
      // The centroid's weight is negative, so partial sums over the points mean nothing until all
      // four are in: -0.28125 + 3 * 0.26041666 gives 0.5.
      const float w[4] = {-0.28125f, 0.26041666f, 0.26041666f, 0.26041666f};
      for (int k = 0; k < 4; ++k) RL1[k] = l1[k], RL2[k] = l2[k], WTH[k] = w[k];
      break;
    }
    case 7: {
      // Each point's coordinates sum to one, as a + 2b = 1 and c + 2d = 1. The points are the
      // centroid and two groups of three, each group made by moving the odd value (a or c) through
      // the three coordinates.
      const float a = 0.059715874f, b = 0.47014207f, c = 0.797427f, d = 0.10128651f;
      const float l1[7] = {t, a, b, b, c, d, d}, l2[7] = {t, b, a, b, d, c, d};
      const float w[7] = {0.1125f,     0.066197075f, 0.066197075f, 0.066197075f,
                          0.06296959f, 0.06296959f,  0.06296959f};
      for (int k = 0; k < 7; ++k) RL1[k] = l1[k], RL2[k] = l2[k], WTH[k] = w[k];
      break;
    }
    default:
      IERR = -1;
      if (IPSW >= 0) {
        elio::blank(IWR);
        elio::text(IWR, " *** ERROR RETURN FROM TRIN30");
        rio::writef(IWR, "('     ERROR FLAG = ',I3)", IERR);
      }
      return;
  }
  if (IPSW >= 6) elio::text(IWR, " LEAVING SUBROUTINE TRIN30");
  if (IPSW >= 8) {
    elio::text(IWR, "     WITH OUTPUT PARAMETERS:");
    rio::writef(IWR, "('     RL1  ','  = ',7E14.6)", rio::arr(RL1, INT));
    rio::writef(IWR, "('     RL2  ','  = ',7E14.6)", rio::arr(RL2, INT));
    rio::writef(IWR, "('     WTH  ','  = ',7E14.6)", rio::arr(WTH, INT));
    rio::writef(IWR, "('     IERR   = ',I6)", IERR);
    elio::rule(IWR, '-');
  }
}

// Fills DER, six nodes by three columns, with the derivatives with respect to L1, L2 and zeta.
// Nodes 1 to 3 lie at zeta = -1 and nodes 4 to 6 at zeta = 1. L1 and L2 are the independent
// coordinates, so L3 = 1 - L1 - L2 puts the negative terms in nodes 3 and 6.
void TPDE30(float* DER, float AL1, float AL2, float ZET, int ID, int IWR, int IPSW) {
  if (IPSW >= 6) elio::dashEntry(IWR, "TPDE30");
  if (IPSW >= 7) {
    elio::text(IWR, "     WITH INPUT PARAMETERS:");
    rio::writef(IWR, "('     AL1    : ',E12.4)", AL1);
    rio::writef(IWR, "('     AL2    : ',E12.4)", AL2);
    rio::writef(IWR, "('     ZET    : ',E12.4)", ZET);
    rio::writef(IWR, "('     ID     : ',I6)", ID);
    rio::writef(IWR, "('     IWR    : ',I6)", IWR);
    rio::writef(IWR, "('     IPSW   : ',I6)", IPSW);
  }
  const float lo = (1.0f - ZET) * 0.5f, hi = (1.0f + ZET) * 0.5f;
  const float AL3 = 1.0f - AL1 - AL2;
  // Each of the three columns sums to zero because the shape functions sum to one. At ZET = 0 both
  // lo and hi are 0.5, and this column is 0.5, 0, -0.5, 0.5, 0, -0.5.
  const float col1[6] = {lo, 0, -lo, hi, 0, -hi};
  const float col2[6] = {0, lo, -lo, 0, hi, -hi};
  const float col3[6] = {-AL1 / 2, -AL2 / 2, -AL3 / 2, AL1 / 2, AL2 / 2, AL3 / 2};
  for (int n = 0; n < 6; ++n) DER[n] = col1[n], DER[6 + n] = col2[n], DER[12 + n] = col3[n];
  if (IPSW >= 6) elio::text(IWR, " LEAVING SUBROUTINE TPDE30");
  if (IPSW >= 8) {
    elio::text(IWR, "     WITH OUTPUT PARAMETERS:");
    elio::text(IWR, "     DERIVATIVES OF THE SHAPE FUNCTIONS ");
    elio::text(IWR, "     WITH RESPECT TO :");
    elio::text(IWR, "         L1            L2           ZETA ");
    for (int n = 0; n < 6; ++n) rio::writef(IWR, "(3E14.4)", DER[n], DER[6 + n], DER[12 + n]);
    elio::rule(IWR, '-');
  }
}

// Builds the Jacobian at one point from the derivatives of TPDE30 and returns its determinant.
// DETJ is set even when it is refused with IERR = -1, so callers must test IERR before using it.
// The node order matters: going round nodes 1, 2, 3 must be counter-clockwise seen from the side
// of nodes 4 to 6, or the determinant turns negative.
void TPJA30(const float* X, const float* Y, const float* Z, const float* DER, float& DETJ, int ID,
            int IWR, int IPSW, int& IERR) {
  if (IPSW >= 6) elio::dashEntry(IWR, "TPJA30");
  if (IPSW >= 7) tpja30Input(IWR, X, Y, Z, DER, ID, IPSW);
  float J[3][3] = {};
  const float* c[3] = {X, Y, Z};
  // Row r belongs to a natural coordinate (L1, L2, zeta) and column k to x, y or z; the row
  // lengths tested below rely on this layout.
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k)
      for (int n = 0; n < 6; ++n) J[r][k] += DER[n + 6 * r] * c[k][n];
  // c1, c2 and c3 are the signed cofactors of the first row; the sign of c2 is already contained
  // in the order of its products.
  const float c1 = J[1][1] * J[2][2] - J[1][2] * J[2][1];
  const float c2 = J[1][2] * J[2][0] - J[2][2] * J[1][0];
  const float c3 = J[2][1] * J[1][0] - J[1][1] * J[2][0];
  DETJ = c1 * J[0][0] + c2 * J[0][1] + c3 * J[0][2];
  // Numerically zero or negative, both as it stands and for the element's
  // size at the point (the lengths of the Jacobian's rows).
  if (DETJ < elcheck::kDeterminantThreshold &&
      elcheck::relativelyZero(DETJ, elcheck::rowLength(J[0][0], J[0][1], J[0][2]),
                              elcheck::rowLength(J[1][0], J[1][1], J[1][2]),
                              elcheck::rowLength(J[2][0], J[2][1], J[2][2]))) {
    // Both tests must hold, so small but well-shaped elements pass. A right-angled prism with legs
    // and height 0.01 has row lengths 0.01, 0.01 and 0.005 and a determinant of 5E-7: below the
    // absolute threshold, yet far above the relative limit of about 6E-12.
    IERR = -1;
    if (IPSW >= 0) {
      elio::text(IWR, " *** ERROR RETURN FROM TPJA30");
      rio::writef(IWR, "('     ERROR FLAG = ',I3)", IERR);
      tpja30Input(IWR, X, Y, Z, DER, ID, IPSW);
    }
    return;
  }
  IERR = 0;
  if (IPSW >= 6) elio::text(IWR, " LEAVING SUBROUTINE TPJA30");
  if (IPSW >= 8) {
    elio::text(IWR, "     WITH OUTPUT PARAMETERS:");
    rio::writef(IWR, "('     JACOBI DETERMINANT : ',E12.4)", DETJ);
    rio::writef(IWR, "('     IERR   = ',I6)", IERR);
    elio::rule(IWR, '-');
  }
}

// Integrates the 6 by 6 nodal mass matrix M and spreads it over the three directions of each node
// in the 18 by 18 matrix EM. EM is cleared first and filled only after all points have succeeded,
// so a failure leaves it zero. IERR is -3 for an illegal rule and -2 for a refused Jacobian.
void TPRI35(float* EM, const float* X, const float* Y, const float* Z, int INTL, int INTZ,
            float RHO, int IOLUMP, int ID, int IWR, int IPSW, int& IERR) {
  if (IPSW >= 2) {
    elio::dashEntry(IWR, "TPRI35");
    tpri35Input(IWR, X, Y, Z, INTL, INTZ, RHO, IOLUMP, ID, IPSW);
  }
  for (int k = 0; k < 324; ++k) EM[k] = 0.0f;
  auto fail = [&](int status) {
    IERR = status;
    if (IPSW >= 0) {
      elio::blank(IWR);
      elio::text(IWR, " *** ERROR RETURN FROM TPRI35");
      rio::writef(IWR, "('     ERROR FLAG = ',I3)", IERR);
      tpri35Input(IWR, X, Y, Z, INTL, INTZ, RHO, IOLUMP, ID, IPSW);
      elio::blank(IWR);
      elio::text(IWR, " LEAVING SUBROUTINE TPRI35");
    }
  };
  // This check must precede the rules: GAUS30 writes nothing for orders outside 2 to 4, and zeta
  // and wz would be read unset. It also means TRIN30 cannot fail below. With a constant
  // determinant the products of shape functions are quadratic in each coordinate, which the
  // smallest rules allowed here integrate exactly.
  if ((INTL != 3 && INTL != 4 && INTL != 7) || INTZ < 2 || INTZ > 4) return fail(-3);
  IERR = 0;
  float zeta[4], wz[4], rl1[7], rl2[7], wth[7];
  GAUS30(zeta, wz, INTZ);
  int status = 0;
  TRIN30(rl1, rl2, wth, INTL, IWR, IPSW, status);
  float M[6][6] = {};
  for (int i = 0; i < INTZ; ++i)
    for (int j = 0; j < INTL; ++j) {
      const float L1 = rl1[j], L2 = rl2[j], L3 = (1.0f - L2) - L1;
      const float lo = (1.0f - zeta[i]) * 0.5f, hi = (1.0f + zeta[i]) * 0.5f;
      const float N[6] = {L1 * lo, L2 * lo, L3 * lo, L1 * hi, L2 * hi, L3 * hi};
      float DER[18], DETJ = 0.0f;
      TPDE30(DER, L1, L2, zeta[i], ID, IWR, IPSW);
      TPJA30(X, Y, Z, DER, DETJ, ID, IWR, IPSW, status);
      if (status < 0) return fail(-2);
      // The triangle weights sum to 0.5 and the thickness weights to 2, so the reference volume is
      // 1. For a right-angled prism with unit legs and height DETJ is 0.5, and the factors add up
      // to 0.5 * RHO, its mass.
      const float f = ((wth[j] * wz[i]) * DETJ) * RHO;
      // Only b >= a is summed; the mirroring after the integration must run before whole rows of M
      // are read.
      for (int a = 0; a < 6; ++a)
        for (int b = a; b < 6; ++b) M[a][b] += N[a] * N[b] * f;
    }
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < a; ++b) M[a][b] = M[b][a];
  for (int a = 0; a < 6; ++a)
    for (int d = 0; d < 3; ++d) {
      const int r = 3 * a + d;
      // Directions do not couple, so node a and node b meet only where d is the same. For a = 1, d
      // = 2 the row is 5, and b = 0 lands in EM[5 + 18 * 2].
      if (IOLUMP <= 0) {
        for (int b = 0; b < 6; ++b) EM[r + 18 * (3 * b + d)] = M[a][b];
      } else {
        // Lumping puts the row sum on the diagonal. As the shape functions sum to one, the total
        // mass in each direction is kept.
        float s = 0.0f;
        for (int b = 0; b < 6; ++b) s += M[a][b];
        EM[r + 18 * r] = s;
      }
    }
  if (IPSW >= 2) {
    elio::blank(IWR);
    elio::text(IWR, " LEAVING SUBROUTINE TPRI35");
  }
  if (IPSW >= 3) elio::massOutputBlock(IWR, EM, 18, IERR);
}

// Shape functions of the fifteen-node prism; ZETA = -1 is the lower face. Indices 0 to 5 alternate
// corners and mid-edges there, 6 to 8 are the mid-height nodes, and 9 to 14 repeat the lower
// pattern on the upper face. IPDR30 differentiates these same formulas in the same order, so the
// two must change together.
void IPSH30(float* N, float L1, float L2, float L3, float ZETA) {
  const float z = ZETA;
  const float L[3] = {L1, L2, L3};
  const int below[3] = {0, 2, 4}, above[3] = {9, 11, 13};
  for (int i = 0; i < 3; ++i) {
    const float Li = L[i];
    // The function is one at its own corner and zero at the other nodes: Li = 1, z = -1 gives 0 +
    // 0 + 1 = 1, while the mid-edge Li = 0.5, z = -1 gives 0 - 0.25 + 0.25 = 0.
    N[below[i]] = 0.5f * Li * (z + z * z) + (Li * Li - Li) - z * Li * Li;
    N[above[i]] = 0.5f * Li * (z * z - z) + (Li * Li - Li) + z * Li * Li;
    N[6 + i] = Li * (1 - z * z);
  }
  // At the middle of an edge on the lower face, 2 * 2 * 0.5 * 0.5 = 1; the factor 1 - z makes the
  // function vanish on the upper face.
  N[1] = 2 * (1 - z) * L1 * L2, N[3] = 2 * (1 - z) * L2 * L3, N[5] = 2 * (1 - z) * L3 * L1;
  N[10] = 2 * (1 + z) * L1 * L2, N[12] = 2 * (1 + z) * L2 * L3, N[14] = 2 * (1 + z) * L3 * L1;
}

// DN1, DN2 and DN3 receive the derivatives with respect to L1, L2 and z. L3 is passed in but
// treated as dependent, so the caller must supply coordinates that sum to one.
void IPDR30(float* DN1, float* DN2, float* DN3, float L1, float L2, float L3, float ZETA) {
  const float z = ZETA;
  // Derivatives with respect to the area coordinate of a corner function and
  // to z; the chain rule with L3 = 1 - L1 - L2 follows below.
  auto dBelow = [&](float Li) { return 0.5f * (z + z * z) + 2 * Li - 1 - 2 * z * Li; };
  auto zBelow = [&](float Li) { return 0.5f * Li * (1 + 2 * z) - Li * Li; };
  auto dAbove = [&](float Li) { return 0.5f * (z * z - z) + 2 * Li - 1 + 2 * z * Li; };
  auto zAbove = [&](float Li) { return 0.5f * Li * (2 * z - 1) + Li * Li; };
  // Corners: node 1 (L1), 3 (L2), 5 (L3) below, 10, 12, 14 above.
  DN1[0] = dBelow(L1), DN2[0] = 0, DN3[0] = zBelow(L1);
  DN1[2] = 0, DN2[2] = dBelow(L2), DN3[2] = zBelow(L2);
  // A function of L3 alone changes equally with L1 and L2, with the sign reversed, because L3
  // falls as either grows.
  DN1[4] = -dBelow(L3), DN2[4] = -dBelow(L3), DN3[4] = zBelow(L3);
  DN1[9] = dAbove(L1), DN2[9] = 0, DN3[9] = zAbove(L1);
  DN1[11] = 0, DN2[11] = dAbove(L2), DN3[11] = zAbove(L2);
  DN1[13] = -dAbove(L3), DN2[13] = -dAbove(L3), DN3[13] = zAbove(L3);
  // Edges: c La Lb with c = 2 (1 -+ z).
  for (int side = 0; side < 2; ++side) {
    const float c = side == 0 ? 2 * (1 - z) : 2 * (1 + z);
    const float dc = side == 0 ? -2.0f : 2.0f;
    const int o = side == 0 ? 1 : 10;  // nodes 2, 4, 6 or 11, 13, 15
    DN1[o] = c * L2, DN2[o] = c * L1, DN3[o] = dc * L1 * L2;
    // For c L2 L3 the product rule with respect to L2 gives c (L3 - L2), since L3 drops as L2
    // rises; the L3 L1 edge follows in the same way.
    DN1[o + 2] = -c * L2, DN2[o + 2] = c * (L3 - L2), DN3[o + 2] = dc * L2 * L3;
    DN1[o + 4] = c * (L3 - L1), DN2[o + 4] = -c * L1, DN3[o + 4] = dc * L3 * L1;
  }
  // Mid-height nodes 7, 8, 9.
  const float m = 1 - z * z;
  DN1[6] = m, DN2[6] = 0, DN3[6] = -2 * z * L1;
  DN1[7] = 0, DN2[7] = m, DN3[7] = -2 * z * L2;
  DN1[8] = -m, DN2[8] = -m, DN3[8] = -2 * z * L3;
}

// Sums the mass over seven triangle points times INT points through the thickness. A refused
// thickness rule or a negative IERR from JACI31 ends the routine through the failure report,
// before acc.finish is reached.
void IPRI35(float* EM, float* EML, const float* X, const float* Y, const float* Z, float RO,
            int INT, int LUMP, int IEL, int IW, int IPSW, int& IERR) {
  solid::Texts texts{"IPRI35", "            XG         YG         ZG ",
                     {"NUMBER OF INTEGRATION POINTS IN THE ZE-DIRECTION (INT)=" + std::to_string(INT) +
                          ", LEGAL",
                      "VALUES ARE 3 AND 4"},
                     "ELEMENT NUMSER (IEL)="};
  if (IPSW >= 2) solid::entryBlock(IW, texts, IEL, 15, X, Y, Z, RO, LUMP, IPSW);
  IERR = 0;
  solid::Accumulator acc(15, EM, EML);
  if (INT > 4) {
    // The thickness tables hold rows of one to four points.
    IERR = -2;
    return solid::failureReport(IW, texts, IEL, 15, EM, EML, LUMP, IPSW,
                                "     ILLEGAL NUMBER OF INTEGRATION POINTS (INT) =" +
                                    std::to_string(INT));
  }
  // The tables are indexed by INT itself, so rows 3 and 4 hold the three-point and four-point
  // rules; each weight must keep the column of its point.
  static const float zrow[5][4] = {{}, {}, {}, {-0.7745967f, 0.0f, 0.7745967f},
                                   {-0.8611363f, -0.33998105f, 0.33998105f, 0.8611363f}};
  static const float wrow[5][4] = {{}, {}, {}, {0.5555556f, 0.8888889f, 0.5555556f},
                                   {0.34785485f, 0.65214515f, 0.65214515f, 0.34785485f}};
  const float t = 0.33333334f, a = 0.059715874f, b = 0.47014207f, c = 0.797427f, d = 0.10128651f;
  // These are the points and weights of the seven-point rule in TRIN30, with the third coordinate
  // tabulated too. The columns of l1, l2, l3 and w belong together and must be reordered as one.
  const float l1[7] = {t, a, b, b, c, d, d}, l2[7] = {t, b, a, b, d, c, d}, l3[7] = {t, b, b, a, d, d, c};
  const float w[7] = {0.1125f, 0.066197075f, 0.066197075f, 0.066197075f,
                      0.06296959f, 0.06296959f, 0.06296959f};
  for (int v = 0; v < INT; ++v)
    for (int i = 0; i < 7; ++i) {
      float d1[15], d2[15], d3[15], N[15], XJ[9], XJI[9], DETJ = 0.0f;
      IPDR30(d1, d2, d3, l1[i], l2[i], l3[i], zrow[INT][v]);
      JACI31(XJ, XJI, DETJ, d1, d2, d3, X, Y, Z, IEL, 15, IW, IPSW, IERR);
      // The test comes before the point is added, so a refused Jacobian never contributes to the
      // sums.
      if (IERR < 0) return solid::failureReport(IW, texts, IEL, 15, EM, EML, LUMP, IPSW);
      // The weights of a full rule sum to 2 * 0.5 = 1, so with a constant determinant the factors
      // add up to DETJ * RO.
      const float f = ((DETJ * RO) * wrow[INT][v]) * w[i];
      IPSH30(N, l1[i], l2[i], l3[i], zrow[INT][v]);
      acc.add(N, f, LUMP);
    }
  acc.finish(LUMP);
  if (IPSW >= 2) solid::resultBlock(IW, texts, IEL, 15, EM, EML, LUMP);
}
