// Transformation of the rotational freedoms of an element matrix node by
// node (six freedoms per node).
#include "elements/element_io.h"
#include "elements/elements.h"

// Applies the 3 by 3 rotation held in row K of T to freedoms 4 to 6 of node K and copies freedoms
// 1 to 3 unchanged. ITRA picks the side: 1 transforms the rows into XW and then the columns back
// into X, 2 transforms the columns of a five-row X, and 3 transforms the rows only. The result is
// therefore in X for ITRA 1 and in XW for 2 and 3. IERR is written only on an error, so the caller
// has to clear it beforehand.
void ESTR80(float* X, float* XW, const float* T, int ISE, int NNOD, int NROW, int NCOL, int ITRA,
            int IW, int IPSW, int& IERR) {
  auto parameterRecords = [&]() {
    rio::writef(IW, "('   ISE =',I5,'   NNOD  =',I3)", ISE, NNOD);
    rio::writef(IW, "('     NROW  =',I3,'   NCOL   =',I3,'   ITRA  =',I3)", NROW, NCOL, ITRA);
  };
  if (IPSW >= 3) {
    elio::blank(IW);
    elio::text(IW, " ENTERING ESTR80");
  }
  if (IPSW >= 4) {
    elio::text(IW, "     WITH INPUT PARAMETERS: ");
    parameterRecords();
  }
  const int n6 = 6 * NNOD;
  int status = 0;
  // These sizes guard the node offsets used below. With NNOD = 4, ITRA 1 needs 24 by 24, ITRA 2
  // needs 5 by 24, and ITRA 3 needs 24 rows and at most 24 columns.
  switch (ITRA) {
    case 1: if (NROW != n6 || NCOL != n6) status = -1; break;
    case 2: if (NROW != 5 || NCOL != n6) status = -2; break;
    case 3: if (NROW != n6 || NCOL > n6) status = -3; break;
    default: status = -4; break;
  }
  if (status != 0) {
    IERR = status;
    if (IPSW >= 0) {
      elio::blank(IW);
      elio::text(IW, " *** ERROR RETURN FROM ESTR80");
      rio::writef(IW, "('     ERROR FLAG =',I5)", IERR);
      elio::text(IW, "     WITH INPUT PARAMETERS: ");
      parameterRecords();
      if (IPSW >= 3) elio::text(IW, " LEAVING ESTR80 ");
    }
    return;
  }
  if (IPSW >= 5) {
    PMNO30(X, NROW, NCOL, "X   ", ISE);
    PMNO30(T, NNOD, 9, "T   ", ISE);
  }
  auto x = [&](int r, int c) -> float& { return X[(r - 1) + static_cast<long>(c - 1) * NROW]; };
  auto xw = [&](int r, int c) -> float& { return XW[(r - 1) + static_cast<long>(c - 1) * NROW]; };
  // The nine values of node K lie along row K of T, so neighbouring values are NNOD apart.
  auto t = [&](int K, int col) { return T[(K - 1) + static_cast<long>(col - 1) * NNOD]; };
  if (ITRA == 1 || ITRA == 3) {
    for (int K = 1; K <= NNOD; ++K) {
      const int o = 6 * (K - 1);
      for (int c = 1; c <= NCOL; ++c) {
        for (int i = 1; i <= 3; ++i) xw(o + i, c) = x(o + i, c);
        // Each new entry needs all three old ones, which is why the sums go to XW; storing them in
        // X would spoil the next two.
        for (int i = 1; i <= 3; ++i)
          xw(o + 3 + i, c) = t(K, 3 * (i - 1) + 1) * x(o + 4, c) +
                             t(K, 3 * (i - 1) + 2) * x(o + 5, c) +
                             t(K, 3 * (i - 1) + 3) * x(o + 6, c);
      }
    }
    if (IPSW >= 5) PMNO30(XW, n6, NCOL, "TTX ", ISE);
    if (ITRA == 1) {
      // XW now holds the complete row pass, so X is free to take the column pass.
      for (int K = 1; K <= NNOD; ++K) {
        const int o = 6 * (K - 1);
        for (int r = 1; r <= n6; ++r) {
          for (int i = 1; i <= 3; ++i) x(r, o + i) = xw(r, o + i);
          for (int i = 1; i <= 3; ++i)
            x(r, o + 3 + i) = xw(r, o + 4) * t(K, 3 * (i - 1) + 1) +
                              xw(r, o + 5) * t(K, 3 * (i - 1) + 2) +
                              xw(r, o + 6) * t(K, 3 * (i - 1) + 3);
        }
      }
      if (IPSW >= 5) PMNO30(X, n6, n6, "X T ", ISE);
    }
  } else {
    for (int K = 1; K <= NNOD; ++K) {
      const int o = 6 * (K - 1);
      for (int r = 1; r <= 5; ++r) {
        for (int i = 1; i <= 3; ++i) xw(r, o + i) = x(r, o + i);
        for (int i = 1; i <= 3; ++i)
          xw(r, o + 3 + i) = x(r, o + 4) * t(K, i) + x(r, o + 5) * t(K, 3 + i) +
                             x(r, o + 6) * t(K, 6 + i);
      }
    }
    if (IPSW >= 5) PMNO30(XW, 5, n6, "X T ", ISE);
  }
  if (IPSW >= 3) elio::text(IW, " LEAVING ESTR80 ");
}
