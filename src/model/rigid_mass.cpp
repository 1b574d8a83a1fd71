// Rigid-body mass of the model: every element (and, in all-elements mode,
// every node's point masses) reduced to a 6 x 6 contribution about its
// superelement's origin, summed once per superelement and moved to global
// axes and the global origin once per occurrence; the centre of gravity
// from the coupling block; symmetry weights against two planes.
#include <cmath>
#include <cstring>
#include <string>

#include "elements/elements.h"
#include "frame/message.h"
#include "model/element_types.h"
#include "model/geo_access.h"
#include "model/model_services.h"
#include "model/rigid_mass.h"
#include "model/rigid_mass_internal.h"
#include "numerics/machine_constants.h"
#include "numerics/small_matrix.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "storage/storage_services.h"

namespace {

using rigidmass::kMaxNodes;

// Whether the element library's constants have been set in this process.
bool gLibraryReady = false;

// Row and column count from 1 over storage by columns: (5,1) is A[4] and (1,2) is A[6].
inline float& at6(float* A, int i, int j) { return A[(i - 1) + 6 * (j - 1)]; }
inline float at6(const float* A, int i, int j) { return A[(i - 1) + 6 * (j - 1)]; }

// S(p) = [[0, z, -y], [-z, 0, x], [y, -x, 0]] into rows r0.., columns c0.. of
// an ld-row matrix.
void putS(float* A, int ld, int r0, int c0, float x, float y, float z) {
  // S(p) times a small rotation w gives w x p, the displacement of the point p. For p = (0,0,2) a
  // unit rotation about y moves the point by 2 along x.
  const float s[3][3] = {{0.0f, z, -y}, {-z, 0.0f, x}, {y, -x, 0.0f}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) A[(r0 - 1 + i) + ld * (c0 - 1 + j)] = s[i][j];
}

std::string typeName(int type) {
  Text<30> name;
  int t = type, ierr = 0;
  ELTNAM(1, t, name, ierr);
  return std::string(rtrim(name.view()));
}

// The six rows of a 6 x 6 matrix under its column header, from the
// templates first and second (fields filled row number first).
void matrixLines(const float* A, std::string_view head1, std::string_view head2,
                 std::string_view row1, std::string_view row2) {
  // Only adds lines to the message being built; the caller issues it with MSGUSE.
  MSGPUT(head1);
  MSGTXT(1, head2);
  for (int i = 1; i <= 6; ++i) {
    MSGPUT(row1);
    MSGTXT(1, row2);
    MSGIFL(i);
    for (int j = 1; j <= 6; ++j) MSGRFL(at6(A, i, j));
  }
}

// The ignore message, after the cause lines already in the buffer.
void ignoreMessage(int type, int iel, int ext, int occurrence, int setype) {
  MSGPUT("Ignoring globas mass contribution for");
  MSGTXT(1, typeName(type));
  MSGTXT(1, "element with internal / external number");
  MSGINT(1, iel);
  MSGTXT(1, "/");
  MSGINT(1, ext);
  MSGTXT(1, "from occurrence");
  MSGINT(1, occurrence);
  MSGTXT(1, "of superelement type");
  MSGINT(1, setype);
  MSGPUT("");
  MSGUSE(2);
}

// Whether E6(5,6) and E6(6,5) agree within a tenth.
bool symmetric(const float* E6) {
  // Relative test for values above a tenth, absolute below, which avoids dividing by something
  // near zero. With a = 50, b = 54 gives 0.08 and passes, while b = 56 gives 0.12 and fails.
  const float a = at6(E6, 6, 5), b = at6(E6, 5, 6);
  if (std::fabs(a) > 0.1f) return std::fabs(1.0f - b / a) <= 0.1f;
  return std::fabs(b - a) <= 0.1f;
}

// A warning only: the caller still adds the contribution to the sum.
void symmetryWarning(int type, int ext, const float* E6) {
  MSGPUT("WARNING: Symmetry check fails for");
  MSGTXT(1, "contribution to global mass matrix");
  MSGTXT(1, "for");
  MSGTXT(1, typeName(type));
  MSGTXT(1, "element with external number");
  MSGINT(1, ext);
  MSGPUT("Mass matrix for this element:");
  matrixLines(E6, "        1          2          3     ", "    4          5          6",
              " $  $$$$$$E$$$ $$$$$$E$$$ $$$$$$E$$$", "$$$$$$E$$$ $$$$$$E$$$ $$$$$$E$$$");
  MSGPUT("");
  MSGUSE(2);
}

// These types add no mass and are left out without a message or a count in NIGN.
bool isSpringOrDamper(int type) {
  return type == 13 || type == 16 || type == 17 || type == 18 || type == 19 || type == 40;
}

// The element's contribution by its type; false when the type has no
// routine (or MASS-1NODE outside all-elements mode).
bool dispatch(int type, int iel, int ext, const float* X, const float* Y, const float* Z, float rho,
              bool allElements, float* E6, int& ierr) {
  // The return value only says whether a routine was called; whether that routine succeeded is in
  // ierr, so the caller must test both.
  const int IW = gSAFE.IW, IPSW = 0;
  switch (type) {
    case 11:
      // Outside all-elements mode this type is reported and counted as ignored, just like one
      // without a routine.
      if (!allElements) return false;
      GEM011(iel, X, Y, Z, IPSW, IW, E6, ierr);
      return true;
    case 15: GEM015(iel, X, Y, Z, rho, IPSW, IW, E6, ierr); return true;
    case 20: GEM020(iel, X, Y, Z, rho, IPSW, IW, E6, ierr); return true;
    case 21: GEM021(iel, X, Y, Z, rho, IPSW, IW, E6, ierr); return true;
    case 23: GEM023(iel, X, Y, Z, rho, IPSW, IW, E6, ierr); return true;
    case 24: GEM024(iel, ext, X, Y, Z, rho, IPSW, IW, E6, ierr); return true;
    case 25: GEM025(iel, ext, X, Y, Z, rho, IPSW, IW, E6, ierr); return true;
    case 26: GEM026(iel, X, Y, Z, rho, IPSW, IW, E6, ierr); return true;
    case 28: GEM028(iel, X, Y, Z, rho, IPSW, IW, E6, ierr); return true;
    case 30: GEM030(iel, X, Y, Z, rho, IPSW, IW, E6, ierr); return true;
    case 31: GEM031(iel, X, Y, Z, rho, IPSW, IW, E6, ierr); return true;
    case 32: GEM032(iel, X, Y, Z, rho, IPSW, IW, E6, ierr); return true;
    case 33: GEM033(iel, X, Y, Z, rho, IPSW, IW, E6, ierr); return true;
    // Takes no density, as does type 35 below; the caller's list of types with their own density
    // must stay in step with these calls.
    case 34: GEM034(iel, X, Y, Z, IPSW, IW, E6, ierr); return true;
    case 35: GEM035(iel, X, Y, Z, IPSW, IW, E6, ierr); return true;
    case 59: GEM059(iel, ext, X, Y, Z, rho, IPSW, IW, E6, ierr); return true;
    case 60: GEM060(iel, ext, X, Y, Z, rho, IPSW, IW, E6, ierr); return true;
    default: return false;
  }
}

}  // namespace

void SymmetryWeight(const float C[3], const float PLPNT[6], const float PLNRM[6], float TOL,
                    float& W, int& IERR) {
  W = 1.0f;
  bool valid[2];
  float u[2], v[2];
  for (int k = 0; k < 2; ++k) {
    const float* p = PLPNT + 3 * k;
    const float* n = PLNRM + 3 * k;
    // TOL serves twice: as the least squared length of a usable normal, and below as the
    // half-width of the band around the plane. The projections are not divided by the normal's
    // length, so that band scales with it.
    valid[k] = n[0] * n[0] + n[1] * n[1] + n[2] * n[2] >= TOL;
    u[k] = p[0] * n[0] + p[1] * n[1] + p[2] * n[2];
    v[k] = C[0] * n[0] + C[1] * n[1] + C[2] * n[2];
  }
  // With no usable plane the weight stays 1 and the status tells the caller that no test was made.
  IERR = valid[0] || valid[1] ? 0 : -1;
  if (valid[0]) {
    if (v[0] >= u[0] - TOL && v[0] <= u[0] + TOL)
      W = 0.5f;
    else if (v[0] < u[0] - TOL)
      W = 0.0f;
    else
      W = 1.0f;
  }
  // The second plane can lower the weight left by the first but not raise it: a point behind the
  // first stays at 0.
  if (valid[1]) {
    if (v[1] < u[1] - TOL)
      W = 0.0f;
    else if (v[1] <= u[1] + TOL && W != 0.0f)
      W = 0.5f;
  }
}

// Forms E6 = RB^T EM RB, where the columns of RB are the nodal displacements for three unit
// translations and three unit rotations. The result refers to the origin in which X, Y and Z are
// given. RB and WK must each hold NDOF x 6 values, and NDOF must cover NNOD x NDPN rows.
void ElementMassContribution(int NNOD, int NDPN, const float* X, const float* Y, const float* Z,
                             int NDOF, const float* EM, float* RB, float* WK, float* E6) {
  for (int k = 0; k < 36; ++k) E6[k] = 0.0f;
  for (int k = 0; k < NDOF * 6; ++k) RB[k] = 0.0f;
  for (int i = 0; i < NNOD; ++i) {
    // Six rows of one node: identity on the diagonal and S(p) at the upper right, so a rotation
    // also moves the node.
    float block[36] = {};
    for (int d = 1; d <= 6; ++d) at6(block, d, d) = 1.0f;
    putS(block, 6, 1, 4, X[i], Y[i], Z[i]);
    const int r = i * NDPN;
    // A node with 3 freedoms takes only the translation rows and one with 6 takes the rotations
    // too; rows beyond the sixth stay zero.
    for (int d = 1; d <= NDPN && d <= 6; ++d)
      for (int j = 1; j <= 6; ++j) RB[(r + d - 1) + NDOF * (j - 1)] = at6(block, d, j);
  }
  MKER10(EM, NDOF, NDOF, NDOF, RB, NDOF, 6, WK, NDOF, 1);
  // E6 := RB^T WK, node by node: the identity rows, then the S rows.
  for (int i = 0; i < NNOD; ++i) {
    const int r = i * NDPN;
    const int nt = std::min(NDPN, 3);
    for (int c = 1; c <= 6; ++c) {
      // For the translation rows of E6 the factor from RB is 1 or 0, so the values of WK are added
      // directly.
      for (int d = 1; d <= nt; ++d) at6(E6, d, c) += WK[(r + d - 1) + NDOF * (c - 1)];
      for (int a = 4; a <= 6; ++a) {
        float s = 0.0f;
        // The rotation rows need the full product, with the lever arms from S(p) and, where the
        // node has them, its own rotations.
        for (int d = 1; d <= NDPN && d <= 6; ++d) s += RB[(r + d - 1) + NDOF * (a - 1)] * WK[(r + d - 1) + NDOF * (c - 1)];
        at6(E6, a, c) += s;
      }
    }
  }
}

// Sums the element contributions of each superelement in its own axes (SEM), turns the sum to
// global axes (MG), moves it to the global origin and adds it to AMASS, once per occurrence. The
// centre of gravity is solved from the finished AMASS.
void GEOMSC(const float PLPNT[6], const float PLNRM[6], float TOL, float COG[3], float AMASS[36],
            int& NIGN, int& IERR) {
  // NIGN is input as well as output: -100 asks for the restricted mode, so it has to be read
  // before it is cleared for counting.
  const bool allElements = NIGN != -100;
  NIGN = 0;
  IERR = 0;
  for (int k = 0; k < 3; ++k) COG[k] = 0.0f;
  for (int k = 0; k < 36; ++k) AMASS[k] = 0.0f;
  // A normal counts only if some component rounds to a nonzero whole number. A unit normal has one
  // of at least 0.577, which rounds to 1.
  bool anyNormal = false;
  for (int k = 0; k < 6; ++k)
    if (nint_sat(PLNRM[k]) != 0) anyNormal = true;
  bool anyPlane = false;
  for (int k = 0; k < 2; ++k) {
    const float* n = PLNRM + 3 * k;
    if (n[0] * n[0] + n[1] * n[1] + n[2] * n[2] >= TOL) anyPlane = true;
  }
  const bool symmetry = anyNormal && anyPlane;
  if (!gLibraryReady) {
    ELMCON();
    gLibraryReady = true;
  }
  const float EPS = SMCONS(3);

  float SEM[36] = {}, T[36] = {}, MG[36] = {}, D[36] = {}, work[36] = {};
  float X[kMaxNodes], Y[kMaxNodes], Z[kMaxNodes], E6[36];
  int nodes[kMaxNodes];
  bool tookPart = false;

  // Run on every way out, so that a nonzero IERR also leaves a line on the output unit.
  auto finish = [&]() {
    if (IERR != 0) {
      rio::write_line(gSAFE.IW, "");
      rio::writef(gSAFE.IW, "(A,I4)", "*** ERROR FROM GEOMSC, ERROR FLAG = ", IERR);
    }
  };

  int nse = 0;
  GEONSE(nse);
  for (int isel = 1; isel <= nse; ++isel) {
    int setype = 0, nocc = 0, nel = 0, nnodes = 0, hlc = 0;
    GEOSEL(isel, setype, nocc, nel, nnodes, hlc);
    for (int occ = 1; occ <= nocc; ++occ) {
      GEOCUR(isel, occ);
      float t[3];
      GEOORG(t);
      // Without symmetry the sum is the same for every occurrence and is formed only at the first.
      // With symmetry the weights depend on the global position, so it is formed anew each time;
      // ignored elements are then counted again for each occurrence.
      if (occ == 1 || symmetry) {
        for (int k = 0; k < 36; ++k) SEM[k] = T[k] = 0.0f;
        for (int iel = 1; iel <= nel; ++iel) {
          int ext = 0, type = 0, nn = 0;
          GEOELE(iel, ext, type, nn, nodes, kMaxNodes);
          float centre[3] = {0.0f, 0.0f, 0.0f};
          for (int k = 0; k < nn; ++k) {
            int nodeExt = 0;
            float xyz[3];
            GEONDL(nodes[k], nodeExt, xyz);
            X[k] = xyz[0], Y[k] = xyz[1], Z[k] = xyz[2];
            if (symmetry) {
              // The global position serves only the symmetry test; the contribution itself uses
              // the local coordinates kept in X, Y and Z.
              GEONOD(nodes[k], nodeExt, xyz);
              for (int c = 0; c < 3; ++c) centre[c] += xyz[c];
            }
          }
          float W = 1.0f;
          if (symmetry) {
            // The test point is the mean of the nodes; the check on nn avoids dividing by zero for
            // an element without nodes.
            for (int c = 0; c < 3 && nn > 0; ++c) centre[c] /= static_cast<float>(nn);
            int status = 0;
            SymmetryWeight(centre, PLPNT, PLNRM, TOL, W, status);
            if (status != 0) {
              IERR = -3;
              return finish();
            }
          }
          // An element wholly behind a plane is left out before it can count as taking part or as
          // ignored.
          if (std::fabs(W) < EPS) continue;
          tookPart = true;
          if (isSpringOrDamper(type)) continue;
          float rho = 0.0f;
          const bool ownDensity = type == 11 || type == 34 || type == 35;
          if (!ownDensity) {
            int status = 0;
            GEORHO(iel, rho, status);
            if (status != 0) {
              MSGPUT("Cannot find material density.");
              ignoreMessage(type, iel, ext, occ, setype);
              ++NIGN;
              continue;
            }
          }
          int status = 0;
          for (int k = 0; k < 36; ++k) E6[k] = 0.0f;
          if (!dispatch(type, iel, ext, X, Y, Z, rho, allElements, E6, status)) {
            MSGPUT("Calculation of global mass contribution for");
            MSGTXT(1, typeName(type));
            MSGTXT(1, "elements is not implemented.");
            ignoreMessage(type, iel, ext, occ, setype);
            ++NIGN;
            continue;
          }
          if (status != 0) {
            ignoreMessage(type, iel, ext, occ, setype);
            ++NIGN;
            continue;
          }
          if (!symmetric(E6)) symmetryWarning(type, ext, E6);
          for (int k = 0; k < 36; ++k) SEM[k] += W * E6[k];
        }
        for (int inod = 1; allElements && inod <= nnodes; ++inod) {
          int nodeExt = 0;
          float xyz[3];
          if (symmetry) {
            GEONOD(inod, nodeExt, xyz);
            float W = 1.0f;
            int status = 0;
            SymmetryWeight(xyz, PLPNT, PLNRM, TOL, W, status);
            if (status != 0) {
              IERR = -3;
              return finish();
            }
            if (std::fabs(W) <= EPS) continue;
          }
          GEONDL(inod, nodeExt, xyz);
          int status = 0;
          GEMNOD(inod, xyz[0], xyz[1], xyz[2], E6, status);
          // A positive status means that the node adds nothing.
          if (status > 0) continue;
          for (int k = 0; k < 36; ++k) SEM[k] += E6[k];
          tookPart = true;
        }
      }
      // Rotation of the occurrence: Q turns global components into local.
      float Q[9], qwork[9], det = 0.0f;
      int pivot[3];
      GEOTRA(Q);
      MATDET(Q, 3, qwork, pivot, det);
      if (det != 0.0f) {
        // Rotations are axial vectors, so a mirrored occurrence changes their sign: for a mirror
        // in z the translation block is diag(1,1,-1) and the rotation block diag(-1,-1,1).
        const float s = det > 0.0f ? 1.0f : -1.0f;
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j) {
            at6(T, i + 1, j + 1) = Q[i + 3 * j];
            at6(T, i + 4, j + 4) = s * Q[i + 3 * j];
          }
      }
      MATPRD(SEM, T, work, 6, 6, 6);
      // Together with the product above this gives MG = T^T SEM T; the factor 0 overwrites the
      // matrix of the last occurrence.
      ESGEMM("T", "N", 6, 6, 6, 1.0f, T, 6, work, 6, 0.0f, MG, 6);
      MATIDN(D, 6, 6);
      // D moves the reference point by the occurrence's origin t, again as identity plus S(t) at
      // the upper right. It is rebuilt for each occurrence.
      putS(D, 6, 1, 4, t[0], t[1], t[2]);
      MATPRD(MG, D, work, 6, 6, 6);
      // The factor 1 adds to AMASS, which is what sums the occurrences.
      ESGEMM("T", "N", 6, 6, 6, 1.0f, D, 6, work, 6, 1.0f, AMASS, 6);
    }
  }

  if (tookPart) {
    // The coupling block holds mass times centre, giving three equations for x, y and z. For a
    // mass of 10 at (1,2,3), B is (30,-20,10) and the equations read 10 z = 30, -10 y = -20 and 10
    // x = 10.
    float A[9] = {-at6(AMASS, 3, 1), at6(AMASS, 2, 1), at6(AMASS, 2, 2),
                  0.0f, -at6(AMASS, 1, 1), -at6(AMASS, 1, 2),
                  at6(AMASS, 1, 1), 0.0f, 0.0f};
    const float B[3] = {at6(AMASS, 5, 1), at6(AMASS, 6, 1), at6(AMASS, 6, 2)};
    int pivot[3] = {1, 2, 3}, status = 0;
    float c[3] = {};
    LUFACT(A, pivot, 3, status);
    if (status == 0) LUSOLV(A, pivot, 3, c, B, status);
    // A matrix that cannot be solved, such as one with zero mass, leaves COG at zero; AMASS is
    // still returned.
    if (status != 0) {
      MSGPUT("ERROR in global mass matrix. Cannot calculate");
      MSGTXT(1, "center of gravity.");
      MSGPUT("Global mass matrix:");
      matrixLines(AMASS, "         1           2           3     ", "     4           5           6",
                  " $  $$$$$$G$$$$ $$$$$$G$$$$ $$$$$$G$$$$", "$$$$$$G$$$$ $$$$$$G$$$$ $$$$$$G$$$$");
      MSGPUT("");
      MSGUSE(5);
      IERR = -1;
    } else {
      // The solution is picked through pivot, whose entries count from 1.
      for (int i = 0; i < 3; ++i) COG[i] = c[pivot[i] - 1];
    }
  }
  finish();
}
