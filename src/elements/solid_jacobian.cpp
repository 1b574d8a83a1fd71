// Jacobian of the isoparametric solids and the packed node-block mass
// accumulation and lumping of the quadratic solids.
#include <cmath>

#include "elements/element_io.h"
#include "elements/elements.h"
#include "elements/jacobian_check.h"
#include "elements/solid_mass.h"

namespace {

// Forms and inverts the 3 x 3 Jacobian of a solid element at one point, and gathers element mass
// matrices from point contributions. An Accumulator is constructed over the caller's arrays, add
// is called for each integration point and finish then completes the result. Both calls need the
// same LUMP, since it selects which sums are kept. The remaining functions print the entry, result
// and failure text of a mass routine, with its name and labels taken from a Texts.
void determinantAndLeaving(int IW, float DETJ, int IEL) {
  elio::blank(IW);
  rio::writef(IW, "('     THE DETERMINANT HAS THE VALUE (DETJ):  ',E10.3)", DETJ);
  elio::blank(IW, 2);
  rio::writef(IW, "('  *LEAVING*JACI31* FOR ELEMENT:',I5)", IEL);
}

// Does not test IPSW itself. JACI31 calls it on entry from 3 upwards and otherwise only from its
// error branch, so the input is printed at most once.
void jaci31Entry(int IW, const float* DNXI, const float* DNET, const float* DNZE, const float* XG,
                 const float* YG, const float* ZG, int IEL, int MEK, int IPSW) {
  elio::blank(IW, 3);
  rio::writef(IW, "('  *ENTERING*JACI31  FOR ELEMENT ',I5,' :')", IEL);
  elio::blank(IW, 2);
  elio::text(IW, "     NODAL POINT COORDINATES:");
  elio::text(IW, "         NODE         XG         YG         ZG    ");
  for (int n = 0; n < MEK; ++n) rio::writef(IW, "(9X,I5,3E11.3)", n + 1, XG[n], YG[n], ZG[n]);
  const char* titles[3] = {"     THE DERIVATIVES OF THE SHAPE FUNCTION WITH RESPECT TO XI (DNXI):",
                           "     THE DERIVATIVES OF THE SHAPE FUNCTION WITH RESPECT TO ETTA (DNET):",
                           "     THE DERIVATIVES OF THE SHAPE FUNCTION WITH RESPECT TO ZETA (DNZE):"};
  const float* arrays[3] = {DNXI, DNET, DNZE};
  for (int k = 0; k < 3; ++k) {
    elio::blank(IW);
    elio::text(IW, titles[k]);
    PMAT30(arrays[k], MEK, 1, IW);
  }
  elio::blank(IW, 2);
  rio::writef(IW, "('     NUMBER OF NODES (MEK):',I5,'  PRINT SWITCH (IPSW):',I5)", MEK, IPSW);
}

}  // namespace

// XJ and XJI are stored by columns. IERR is written only on failure, so on success it keeps the
// value the caller gave it. On failure XJI is left unwritten.
void JACI31(float* XJ, float* XJI, float& DETJ, const float* DNXI, const float* DNET,
            const float* DNZE, const float* XG, const float* YG, const float* ZG, int IEL, int MEK,
            int IW, int IPSW, int& IERR) {
  for (int k = 0; k < 9; ++k) XJ[k] = 0.0f;
  if (IPSW >= 3) jaci31Entry(IW, DNXI, DNET, DNZE, XG, YG, ZG, IEL, MEK, IPSW);
  auto xj = [&](int i, int j) -> float& { return XJ[(i - 1) + 3 * (j - 1)]; };
  const float* coords[3] = {XG, YG, ZG};
  for (int n = 0; n < MEK; ++n)
    for (int j = 1; j <= 3; ++j) {
      // Row i belongs to the natural direction (xi, eta, zeta) and column j to x, y, z. Hence XJI
      // times the column of natural derivatives of a shape function gives its x, y, z derivatives.
      xj(1, j) += DNXI[n] * coords[j - 1][n];
      xj(2, j) += DNET[n] * coords[j - 1][n];
      xj(3, j) += DNZE[n] * coords[j - 1][n];
    }
  const float c11 = xj(2, 2) * xj(3, 3) - xj(3, 2) * xj(2, 3);
  const float c12 = xj(3, 1) * xj(2, 3) - xj(2, 1) * xj(3, 3);
  const float c13 = xj(2, 1) * xj(3, 2) - xj(3, 1) * xj(2, 2);
  // Expansion along the first row; the three cofactors are used again as the first column of the
  // inverse.
  const float det = xj(1, 2) * c12 + xj(1, 3) * c13 + xj(1, 1) * c11;
  // Numerically zero both as it stands and for the element's size at the
  // point (the lengths of the Jacobian's rows).
  if (std::fabs(det) - elcheck::kDeterminantThreshold <= 0.0f &&
      elcheck::relativelyZero(std::fabs(det), elcheck::rowLength(xj(1, 1), xj(1, 2), xj(1, 3)),
                              elcheck::rowLength(xj(2, 1), xj(2, 2), xj(2, 3)),
                              elcheck::rowLength(xj(3, 1), xj(3, 2), xj(3, 3)))) {
    // Both conditions must hold to get here. A small but well-shaped cube with rows of length
    // 0.001 has a determinant of only 1e-9, yet that equals the product of the row lengths, which
    // is why size alone does not decide. DETJ keeps its sign on this path.
    DETJ = det;
    IERR = -1;
    if (IPSW < 0) return;
    if (IPSW < 3) jaci31Entry(IW, DNXI, DNET, DNZE, XG, YG, ZG, IEL, MEK, IPSW);
    elio::blank(IW, 3);
    elio::text(IW, " *** ERROR RETURN FROM JACI31 *** - THE DETERMINANT IS NUMERICALLY ZERO");
    elio::blank(IW);
    rio::writef(IW, "('     ERROR FLAG=',I5)", IERR);
    elio::blank(IW);
    rio::writef(IW, "('     ELEMENT ',I5,'   IN ERROR')", IEL);
    determinantAndLeaving(IW, DETJ, IEL);
    return;
  }
  // The inverse needs the signed determinant; with the absolute value a mirrored element would get
  // an inverse of the wrong sign.
  const float r = 1.0f / det;
  auto xji = [&](int i, int j) -> float& { return XJI[(i - 1) + 3 * (j - 1)]; };
  xji(1, 1) = c11 * r, xji(2, 1) = c12 * r, xji(3, 1) = c13 * r;
  xji(1, 2) = (xj(3, 2) * xj(1, 3) - xj(1, 2) * xj(3, 3)) * r;
  xji(2, 2) = (xj(3, 3) * xj(1, 1) - xj(3, 1) * xj(1, 3)) * r;
  xji(3, 2) = (xj(3, 1) * xj(1, 2) - xj(3, 2) * xj(1, 1)) * r;
  xji(1, 3) = (xj(1, 2) * xj(2, 3) - xj(2, 2) * xj(1, 3)) * r;
  xji(2, 3) = (xj(1, 3) * xj(2, 1) - xj(2, 3) * xj(1, 1)) * r;
  xji(3, 3) = (xj(1, 1) * xj(2, 2) - xj(1, 2) * xj(2, 1)) * r;
  // The caller receives the magnitude, so mirrored node numbering with det = -8 returns DETJ = 8
  // and no error.
  DETJ = std::fabs(det);
  if (IPSW >= 4) {
    elio::blank(IW);
    elio::text(IW, "     PRINT OF THE JACOBI MATRIX :");
    PMAT30(XJ, 3, 3, IW);
    elio::blank(IW);
    elio::text(IW, "     PRINT OF THE INVERTED JACOBI MATRIX: ");
    PMAT30(XJI, 3, 3, IW);
  }
  if (IPSW >= 3) determinantAndLeaving(IW, DETJ, IEL);
}

namespace solid {

// Keeps the two pointers without owning them, so both arrays must outlive the object. Both are
// cleared whatever LUMP will be, and the one that is not used stays zero.
Accumulator::Accumulator(int n, float* packed, float* lumped)
    : n_(n), packed_(packed), lumped_(lumped), d_(n, 0.0f) {
  // The upper triangle of node pairs has n(n+1)/2 blocks of 3 x 3 values: 20 nodes give 210 blocks
  // and 1890 floats.
  for (int k = 0; k < 9 * n * (n + 1) / 2; ++k) packed_[k] = 0.0f;
  for (int k = 0; k < 3 * n; ++k) lumped_[k] = 0.0f;
}

// Adds f N_k N_l of one integration point; f must already hold all the factors of that point.
void Accumulator::add(const float* N, float f, int LUMP) {
  if (LUMP == 1) {
    for (int k = 0; k < n_; ++k) {
      d_[k] += N[k] * (f * N[k]);
      // Sums the diagonal and the upper triangle only; finish accounts for the lower one.
      for (int l = k; l < n_; ++l) S_ += N[l] * (f * N[k]);
    }
    return;
  }
  int block = 0;
  // Blocks run row by row, for three nodes (1,1), (1,2), (1,3), (2,2), (2,3), (3,3). Only the
  // first entry of each is summed, as x, y and z share the same value.
  for (int k = 0; k < n_; ++k)
    for (int l = k; l < n_; ++l, ++block) packed_[9 * block] += N[l] * (f * N[k]);
}

void Accumulator::finish(int LUMP) {
  if (LUMP == 1) {
    float D = 0.0f;
    for (float v : d_) D += v;
    // No point contributed: the lumped diagonal stays zero.
    if (D == 0.0f) return;
    // S_ + (S_ - D) is the sum of the full symmetric matrix, and s scales the diagonal to that
    // total. With diagonal 2, 2 and coupling 1, S_ = 5 and D = 4, so s = 1.5 and each node gets 3,
    // in total 6. Row sums are avoided this way; for quadratic elements they can be negative at
    // corner nodes.
    const float s = (S_ + (S_ - D)) / D;
    for (int k = 0; k < n_; ++k)
      for (int d = 0; d < 3; ++d) lumped_[3 * k + d] = d_[k] * s;
    return;
  }
  const int blocks = n_ * (n_ + 1) / 2;
  // Copies the summed entry to the other two diagonal places of the block; the off-diagonal places
  // stay zero because the directions do not couple.
  for (int b = 0; b < blocks; ++b) packed_[9 * b + 4] = packed_[9 * b + 8] = packed_[9 * b];
}

// IPSW is only printed here, not tested, so the caller decides whether the block appears.
void entryBlock(int IW, const Texts& t, int IEL, int n, const float* X, const float* Y,
                const float* Z, float RO, int LUMP, int IPSW) {
  elio::blank(IW, 3);
  rio::writef(IW, "(' ENTERING ',A,' FOR ELEMENT ',I5,' :')", t.name, IEL);
  elio::blank(IW, 2);
  elio::text(IW, "     NODAL POINT COORDINATES:");
  elio::text(IW, "            NODE" + t.coordinateHeading);
  for (int k = 0; k < n; ++k) rio::writef(IW, "(12X,I4,3E11.3)", k + 1, X[k], Y[k], Z[k]);
  elio::blank(IW);
  rio::writef(IW, "('     SPECIFIC MASS (RO)=  ',E11.3)", RO);
  elio::blank(IW);
  for (const auto& line : t.pointLines) elio::text(IW, "     " + line);
  elio::blank(IW);
  rio::writef(IW, "('     THE LUMP SWITCH IS:',I5)", LUMP);
  elio::blank(IW);
  rio::writef(IW, "('     ',A,I5,'   WRITE UNIT (IW)=',I5,'   PRINT SWITCH (IPSW)=',I5)",
              t.elementNumberLabel, IEL, IW, IPSW);
}

void leavingLine(int IW, const Texts& t, int IEL) {
  elio::blank(IW);
  rio::writef(IW, "(' LEAVING ',A,' FOR ELEMENT ',I5)", t.name, IEL);
}

// LUMP must match the one used in the accumulation, or the array printed is the one left at zero.
// The leaving line is included, so callers must not add their own.
void resultBlock(int IW, const Texts& t, int IEL, int n, const float* packed, const float* lumped,
                 int LUMP) {
  elio::blank(IW, 2);
  rio::writef(IW, "('     ELEMENT MASS MATRIX FOR ELEMENT NO:',I5)", IEL);
  if (LUMP == 1)
    PMAT30(lumped, 1, 3 * n, IW);
  else
    PMAT30(packed, 1, 9 * n * (n + 1) / 2, IW);
  leavingLine(IW, t, IEL);
}

void failureReport(int IW, const Texts& t, int IEL, int n, const float* packed,
                   const float* lumped, int LUMP, int IPSW, const std::string& cause) {
  if (IPSW < 0) return;
  elio::blank(IW, 3);
  elio::text(IW, " *** ERROR RETURN FROM " + t.name + " ***");
  if (!cause.empty()) elio::text(IW, cause);
  // Either branch ends with exactly one leaving line. From IPSW 2 the matrix is printed as it
  // stands at the failure, which may be a partial sum.
  if (IPSW >= 2)
    resultBlock(IW, t, IEL, n, packed, lumped, LUMP);
  else
    leavingLine(IW, t, IEL);
}

}  // namespace solid
