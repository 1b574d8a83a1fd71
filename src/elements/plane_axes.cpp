// Local axes of a flat element from its first three nodes, its coordinates
// in its own plane and its transformation matrix.
#include <cmath>
#include <vector>

#include "elements/element_io.h"
#include "elements/elements.h"
#include "platform/text.h"
#include "storage/storage_services.h"

namespace {

// One line through the print-line service, copied into a 132-character buffer.
void printLine(std::string_view text) {
  Text<132> line(text);
  PRLN05(line.ref());
}

}  // namespace

// The rows of C, stored column by column, become the local unit axes in global components: x from
// node 1 to node 2, z normal to the plane of the first three nodes, y completing the right-handed
// set. Success sets IERR to 0, failure sets it to -3, and a negative IPSW suppresses the report.
// After a failure C is incomplete.
void DIRC30(float* C, const float* X, const float* Y, const float* Z, int IW, int IPSW, int& IERR) {
  auto c = [&](int r, int k) -> float& { return C[(r - 1) + 3 * (k - 1)]; };
  const float e[3] = {X[1] - X[0], Y[1] - Y[0], Z[1] - Z[0]};
  const float g = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
  bool xKind = false, zKind = false;
  if (g < 1.0E-6f) {
    xKind = true;
  } else {
    for (int k = 1; k <= 3; ++k) c(1, k) = e[k - 1] / g;
    const float p[3] = {X[2] - X[0], Y[2] - Y[0], Z[2] - Z[0]};
    const float n[3] = {c(1, 2) * p[2] - c(1, 3) * p[1], c(1, 3) * p[0] - c(1, 1) * p[2],
                        c(1, 1) * p[1] - c(1, 2) * p[0]};
    // As the x axis has unit length, r is the distance of node 3 from the line through nodes 1 and
    // 2. Nodes (0,0,0), (2,0,0) and (1,3,0) give n = (0,0,3) and r = 3.
    const float r = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (r < 1.0E-6f) {
      zKind = true;
    } else {
      for (int k = 1; k <= 3; ++k) c(3, k) = n[k - 1] / r;
      IERR = 0;
      // This is z cross x; the reverse order would make the axes left-handed. Its length is one up
      // to rounding, which the division by yl removes.
      const float y[3] = {c(3, 2) * c(1, 3) - c(3, 3) * c(1, 2), c(3, 3) * c(1, 1) - c(3, 1) * c(1, 3),
                          c(3, 1) * c(1, 2) - c(3, 2) * c(1, 1)};
      const float yl = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
      for (int k = 1; k <= 3; ++k) c(2, k) = y[k - 1] / yl;
      return;
    }
  }
  IERR = -3;
  if (IPSW < 0) return;
  elio::blank(6);
  printLine(" *** ERROR *** Bad element shape ");
  if (xKind) {
    printLine("               Local X-axis cannot be defined ");
    printLine("               Coinciding nodes ");
  } else if (zKind) {
    printLine("               Local Z-axis cannot be defined ");
    printLine("               Coinciding nodes or three a nodes on a straight line");
  }
  elio::blank(IW);
  elio::text(IW, " *** ERROR RETURN FROM DIRC30 ");
  rio::writef(IW, "('     ERROR FLAG =',I5)", IERR);
}

// Overwrites the coordinates with local ones: node 1 becomes the origin, node 2 lies on the x axis
// and node 3 has z = 0. If DIRC30 fails, they keep their values, T stays zero and IERR is -2.
void COPL80(int NNOD, float* X, float* Y, float* Z, int N, float* T, int IW, int IPSW, int& IERR) {
  if (IPSW >= 5) {
    elio::blank(IW, 3);
    elio::text(IW, " ENTERING COPL80");
  }
  IERR = 0;
  for (long k = 0; k < static_cast<long>(N) * N; ++k) T[k] = 0.0f;
  float C[9];
  int status = 0;
  DIRC30(C, X, Y, Z, IW, IPSW, status);
  if (status != 0) {
    IERR = -2;
    if (IPSW >= 0) {
      elio::blank(IW, 3);
      elio::text(IW, " *** ERROR RETURN FROM COPL80 ***");
      rio::writef(IW, "('     ERROR FLAG =',I3)", IERR);
    }
  } else {
    std::vector<float> D(3 * NNOD), R(3 * NNOD);
    // The offsets need their own array, since node 1 must stay unchanged until every node has been
    // shifted by it.
    for (int i = 0; i < NNOD; ++i)
      D[3 * i] = X[i] - X[0], D[3 * i + 1] = Y[i] - Y[0], D[3 * i + 2] = Z[i] - Z[0];
    ESGEMM("N", "N", 3, NNOD, 3, 1.0f, C, 3, D.data(), 3, 0.0f, R.data(), 3);
    for (int i = 0; i < NNOD; ++i) X[i] = R[3 * i], Y[i] = R[3 * i + 1], Z[i] = R[3 * i + 2];
    // Block-diagonal copies of C; a last block that would run past the
    // order is cut off at it.
    for (int b = 0; b < (N + 2) / 3; ++b)
      for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
          // For N = 8 there are (8 + 2) / 3 = 3 blocks, and the last keeps only its first two rows
          // and columns.
          const int i = 3 * b + r, j = 3 * b + k;
          if (i < N && j < N) T[i + static_cast<long>(j) * N] = C[r + 3 * k];
        }
  }
  if (IPSW >= 5) {
    elio::blank(IW);
    elio::text(IW, " LEAVING COPL80");
    elio::blank(IW);
    elio::text(IW, " T-MATRIX :");
    elio::blank(IW);
    PMAT30(T, N, N, IW);
  }
}
