// Matrix prints of the element library and the Gauss-Legendre rule.
#include <algorithm>

#include "elements/element_io.h"
#include "elements/elements.h"
#include "storage/storage_services.h"

namespace {

// Row i of the columns j0..j1 of A (leading dimension ld) into row.
int gatherRow(const float* A, int ld, int i, int j0, int j1, float* row) {
  int n = 0;
  for (int j = j0; j <= j1; ++j) row[n++] = A[(i - 1) + static_cast<long>(j - 1) * ld];
  return n;
}

// Column numbers j0..j1 into cols.
int columnNumbers(int j0, int j1, int* cols) {
  int n = 0;
  for (int j = j0; j <= j1; ++j) cols[n++] = j;
  return n;
}

// Blocks of at most `width` columns: for each, the header and the rows,
// written by the two callbacks.
template <class Header, class Row>
void blocks(int NROW, int NCOL, int width, Header header, Row row) {
  for (int j0 = 1; j0 <= NCOL; j0 += width) {
    const int j1 = std::min(NCOL, j0 + width - 1);
    header(j0, j1);
    for (int i = 1; i <= NROW; ++i) row(i, j0, j1);
  }
}

}  // namespace

void PMAT30(const float* A, int NROW, int NCOL, int IW) {
  if (NCOL < 1) return;
  float row[6];
  int cols[6];
  blocks(
      NROW, NCOL, 6,
      [&](int j0, int j1) {
        elio::blank(IW);
        rio::writef(IW, "(6I21)", rio::arr(cols, columnNumbers(j0, j1, cols)));
      },
      [&](int i, int j0, int j1) {
        rio::writef(IW, "(I5,6ES21.13)", i, rio::arr(row, gatherRow(A, NROW, i, j0, j1, row)));
      });
}

void PRMA30(const float* A, int N, int M, std::string_view NAME, int IW) {
  elio::blank(IW);
  rio::writef(IW, "(5X,A6,' = ')", NAME);
  if (M < 1) return;
  float row[9];
  int cols[9];
  blocks(
      N, M, 9,
      [&](int j0, int j1) {
        elio::blank(IW);
        rio::writef(IW, "(3X,9(I9,5X))", rio::arr(cols, columnNumbers(j0, j1, cols)));
      },
      [&](int i, int j0, int j1) {
        rio::writef(IW, "(I3,9ES14.6)", i, rio::arr(row, gatherRow(A, N, i, j0, j1, row)));
      });
}

namespace {

// Blocks of nine columns on the storage library's print unit, each after a
// record holding `lead`: the column numbers, then one record per row.
void numberedBlocks(const float* A, int NROW, int NCOL, std::string_view lead) {
  const int unit = gSAFE.IW;
  float row[9];
  int cols[9];
  blocks(
      NROW, NCOL, 9,
      [&](int j0, int j1) {
        elio::text(unit, lead);
        rio::writef(unit, "(5X,9I13)", rio::arr(cols, columnNumbers(j0, j1, cols)));
      },
      [&](int i, int j0, int j1) {
        rio::writef(unit, "(I6,3X,9ES13.5)", i,
                    rio::arr(row, gatherRow(A, NROW, i, j0, j1, row)));
      });
}

}  // namespace

void PMNO30(const float* A, int NROW, int NCOL, std::string_view NAME, int NUMBER) {
  elio::blank(gSAFE.IW);
  rio::writef(gSAFE.IW, "('    MATRIX:   ',A6,'   NUMBER: ',I5)", NAME, NUMBER);
  if (NCOL >= 1) numberedBlocks(A, NROW, NCOL, " ");
}

void GAUS30(float* XI, float* W, int N) {
  switch (N) {
    case 2:
      XI[0] = 0.57735026f, XI[1] = -0.57735026f;
      W[0] = 1.0f, W[1] = 1.0f;
      break;
    case 3:
      XI[0] = 0.7745967f, XI[1] = 0.0f, XI[2] = -0.7745967f;
      W[0] = 0.5555556f, W[1] = 0.8888889f, W[2] = 0.5555556f;
      break;
    case 4:
      XI[0] = 0.8611363f, XI[1] = 0.33998105f, XI[2] = -0.33998105f, XI[3] = -0.8611363f;
      W[0] = 0.34785485f, W[1] = 0.65214515f, W[2] = 0.65214515f, W[3] = 0.34785485f;
      break;
    default:
      break;
  }
}

void PNUM30(const float* A, int NROW, int NCOL, int NUMBER) {
  rio::writef(gSAFE.IW, "('    MATRIX NUMBER   ',I5)", NUMBER);
  if (NCOL >= 1) numberedBlocks(A, NROW, NCOL, "0");
}

void elio::massOutputBlock(int unit, const float* EM, int n, int IERR) {
  elio::text(unit, "     WITH OUTPUT PARAMETERS:");
  elio::text(unit, "     MASS MATRIX : ");
  PMAT30(EM, n, n, unit);
  rio::writef(unit, "('     IERR   = ',I6)", IERR);
  elio::rule(unit, '-');
}
