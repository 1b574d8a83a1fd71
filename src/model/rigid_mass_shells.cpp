// Mass contributions of the shells: flat triangles and quadrilaterals (with
// and without drilling rotations) in their own plane, curved 6- and 8-node
// shells and layered (composite) shells with their nodal direction vectors.
#include <cmath>
#include <string>

#include "elements/elements.h"
#include "frame/message.h"
#include "model/model_services.h"
#include "model/rigid_mass.h"
#include "model/rigid_mass_internal.h"
#include "model/toolkit.h"

using rigidmass::field;
using rigidmass::kRecordRoom;
using rigidmass::report;

namespace {

// Reduces the mass of one shell element to the 36 values of E6 that ElementMassContribution forms
// from an element matrix. Each GEM entry only picks a node count or Flat kind and hands over to
// flatShell, curvedShell or composite. These gather thickness and integration counts, obtain the
// element mass matrix from the element library, turn it into the axes of X, Y, Z and reduce it.
// They clear E6 and set IERR to -1 first, and to 0 only as the last step, so E6 counts only when
// IERR is 0. Nothing is kept between calls.
void clear(float* E6) {
  for (int k = 0; k < 36; ++k) E6[k] = 0.0f;
}

// Kinds of flat shell.
enum class Flat { Quad, DrillQuad, Triangle, DrillTriangle };

// The element's thickness for a flat shell: one value, or the average of
// the nodal values with the constant-thickness warning when they differ.
bool flatThickness(int IEL, int IEXT, int nodes, std::string_view kind, float& th) {
  float thk[30];
  int nth = 0, ierr = 0;
  GEOTHI(IEL, nodes, nth, thk, ierr);
  if (nth < 1) {
    report("Cannot find the element thickness.");
    return false;
  }
  // Nodal values 10, 10, 12, 12 give th = 11 and the warning. The comparison is exact, so the
  // smallest difference from the first value is enough to trigger it.
  double sum = 0.0;
  bool constant = true;
  for (int i = 0; i < nth; ++i) {
    sum += thk[i];
    if (thk[i] != thk[0]) constant = false;
  }
  th = static_cast<float>(sum / nth);
  if (!constant) {
    // This is only a warning: the function still returns true and the mass is computed with the
    // average.
    MSGPUT("WARNING: " + std::string(kind) + " element with external number");
    MSGINT(1, IEXT);
    MSGTXT(1, "does not have constant thickness. The average");
    MSGTXT(1, "of the thicknesses at the nodes has been used");
    MSGTXT(1, "to calculate the global mass matrix.");
    MSGTXT(1, "This value is:");
    MSGTFL(1, th, "Pretty", 0);
    MSGUSE(2);
  }
  return true;
}

// Young's modulus and Poisson's ratio of the element's MISOSEL record (1
// and 0.3 when it has none or E is 0).
void elasticity(int IEL, float& E, float& nu) {
  // The defaults are set before any look-up, so each early return below leaves usable values.
  E = 1.0f;
  nu = 0.3f;
  int n = 0, mat = 0, ierr = 0;
  QVXGF1("MATNO", IEL, 1, n, &mat, ierr);
  if (ierr < 0 || n < 1 || mat == 0) return;
  float buf[kRecordRoom];
  Text<8> found;
  int count = 0;
  QVXMAT("MISOSEL", mat, found, count, buf, kRecordRoom);
  // field() gives 0 past the end of the record, so a record too short to hold E falls back to the
  // defaults. One that has E but ends before the ratio gives nu = 0, not 0.3.
  if (count < 1 || rtrim(found.view()).empty() || field(buf, count, 2) == 0.0f) return;
  E = field(buf, count, 2);
  nu = field(buf, count, 3);
}

// Quadrilaterals need an extra step: a membrane stiffness routine runs first because the mass
// routine takes its A1 or ER. Triangles go straight to FTRS35. Both paths meet again at the
// transformation with T.
void flatShell(Flat kind, int IEL, int IEXT, const float* X, const float* Y, const float* Z, float RHO,
               int IPSW, int IW, float* E6, int& IERR) {
  clear(E6);
  IERR = -1;
  const bool quad = kind == Flat::Quad || kind == Flat::DrillQuad;
  const int nodes = quad ? 4 : 3, ndof = 6 * nodes;
  // T has room for 24 x 24 values, four nodes with six freedoms; a triangle uses 18 x 18 of it.
  float x[4], y[4], z[4], T[576];
  // COPL80 gets copies because the membrane and mass routines below take x and y as local
  // coordinates, while the final reduction needs the caller's X, Y, Z.
  for (int i = 0; i < nodes; ++i) x[i] = X[i], y[i] = Y[i], z[i] = Z[i];
  int ierr = 0;
  COPL80(nodes, x, y, z, ndof, T, IW, IPSW, ierr);
  if (ierr != 0) {
    MSGPUT("Cannot perform transformation to local");
    MSGTXT(1, "coordinate system.");
    MSGUSE(2);
    return;
  }
  // Indexed by the value of Flat, so the order must follow its enumerators.
  static const char* const kNames[] = {"FQUS", "FQAS", "FTRS", "FTAS"};
  float th = 0.0f;
  if (!flatThickness(IEL, IEXT, nodes, kNames[static_cast<int>(kind)], th)) return;
  float EM[576] = {};
  if (quad) {
    float E = 1.0f, nu = 0.3f;
    elasticity(IEL, E, nu);
    // D is the 3 x 3 plane stress matrix. With the defaults E = 1 and nu = 0.3, f is about 1.099,
    // the coupling term 0.330 and the shear term 0.385.
    const float f = E / (1.0f - nu * nu);
    const float D[9] = {f, f * nu, 0.0f, f * nu, f, 0.0f, 0.0f, 0.0f, f * (1.0f - nu) / 2.0f};
    const float TH[4] = {th, th, th, th};
    // Only one of A1 and ER is filled, depending on the kind; the other must be zero because
    // FQUS35 receives both. EK is not used further, as only the transformation is wanted here.
    float EK[144], A1[32] = {}, ER[36] = {};
    ierr = 0;
    const int code = kind == Flat::Quad ? 0 : 1000;
    if (code == 0)
      LQUA31(EK, A1, D, x, y, TH, IEL, 2, 2, IW, IPSW, ierr);
    else
      DFQA31(EK, ER, D, x, y, th, code, IEL, IW, IPSW, ierr);
    // Only a negative status stops here, whereas the mass routines below must return exactly 0.
    if (ierr < 0) {
      MSGPUT("Cannot compute transformation matrix for membrane");
      MSGTXT(1, "part of element.");
      MSGUSE(2);
      return;
    }
    ierr = 0;
    FQUS35(EM, A1, ER, x, y, 0, nu, th, code, IEL, RHO, 0, IW, IPSW, ierr);
  } else {
    ierr = 0;
    // Only x of node 2 and x, y of node 3 are passed, which relies on a local frame with node 1 at
    // the origin and node 2 on the x axis.
    FTRS35(EM, x[1], x[2], y[2], th, kind == Flat::Triangle ? 0 : 3000, IEL, RHO, 0, IW, IPSW, ierr);
  }
  if (ierr != 0) return;
  float global[576];
  MCON11(T, EM, global, ndof, ndof, ierr);
  float RB[144], WK[144];
  ElementMassContribution(nodes, 6, X, Y, Z, ndof, global, RB, WK, E6);
  IERR = 0;
}

// Integration counts of a curved shell (defaults kept without a GELINT
// record); false with the message for an integration type other than 1.
bool shellIntegration(int IEL, int& n1, int& n2) {
  // GEOINT works on copies, so n1 and n2 keep the caller's defaults when there is no record or its
  // type is refused.
  int mintno = 0, intype = 1, a = n1, b = n2, c = 0;
  GEOINT(IEL, mintno, intype, a, b, c);
  if (mintno < 1) return true;
  if (intype != 1) {
    MSGPUT("Illegal integration type specified on GELINT");
    MSGTXT(1, "card in interface file. The INTYPE value is:");
    MSGINT(1, intype);
    MSGTXT(1, "and must be 1.");
    MSGUSE(2);
    return false;
  }
  n1 = a, n2 = b;
  return true;
}

// One curved-shell mass (or one layer of it) in the superelement's axes,
// FULL(6 nodes, 6 nodes), with the nodal direction vectors VDIR(nodes, 9).
bool curvedMass(int nodes, int IEL, int layer, const float* X, const float* Y, const float* Z,
                const float* TH, float RHO, int n1, int n2, int IPSW, int IW, float* FULL, float* VDIR) {
  // Sized for eight nodes with five freedoms each: 40 x 40 = 1600. The lumped masses are received
  // but not used.
  float packed[1600] = {}, lumped[40];
  int ierr = 0;
  if (nodes == 8) {
    SCQS35(packed, lumped, X, Y, Z, TH, IEL, layer, RHO, n1, n2, VDIR, 0, 0, IW, IPSW, ierr);
  } else {
    int ngp = n1;  // the routine writes its number of points back
    SCTS35(packed, lumped, X, Y, Z, TH, IEL, layer, RHO, ngp, VDIR, 0, 0, IW, IPSW, ierr);
  }
  if (ierr != 0) return false;
  const int np = 5 * nodes, n = 6 * nodes;
  // Widens the matrix from five to six freedoms per node, 40 to 48 rows for eight nodes, as
  // ElementMassContribution is called with six per node.
  GEOSHX(np, packed, n, FULL);
  // Room for the whole 6 x 6-per-node product the transformation writes.
  float XW[48 * 48];
  ESTR80(FULL, XW, VDIR, IEL, nodes, n, n, 1, IW, IPSW, ierr);
  return true;
}

void curvedShell(int nodes, int IEL, const float* X, const float* Y, const float* Z, float RHO, int IPSW,
                 int IW, float* E6, int& IERR) {
  clear(E6);
  IERR = -1;
  float thk[30], TH[8];
  int nth = 0, ierr = 0;
  GEOTHI(IEL, nodes, nth, thk, ierr);
  if (nth < 1) return report("Cannot find the element thickness.");
  // A single thickness serves all nodes. With fewer values than nodes, the last one is repeated
  // for the rest.
  for (int i = 0; i < nodes; ++i) TH[i] = thk[std::min(i, nth - 1)];
  // Defaults are 4 x 4 points for eight nodes and 7 points for six nodes, where n2 is not used.
  int n1 = nodes == 8 ? 4 : 7, n2 = nodes == 8 ? 4 : 0;
  if (!shellIntegration(IEL, n1, n2)) return;
  float FULL[48 * 48], VDIR[72];
  if (!curvedMass(nodes, IEL, 1, X, Y, Z, TH, RHO, n1, n2, IPSW, IW, FULL, VDIR)) return;
  float RB[48 * 6], WK[48 * 6];
  ElementMassContribution(nodes, 6, X, Y, Z, 6 * nodes, FULL, RB, WK, E6);
  IERR = 0;
}

// Every layer gets its own mass matrix, with density, thickness and eccentricity from its own
// record, and the reduced parts are summed. An element without layers ends with a zero E6 and IERR
// 0.
void composite(int nodes, int IEL, const float* X, const float* Y, const float* Z, int IPSW, int IW, float* E6,
               int& IERR) {
  clear(E6);
  IERR = -1;
  int layers[kMaxLayers], nlay = 0;
  GEOLAY(IEL, layers, nlay);
  int n1 = nodes == 8 ? 4 : 7, n2 = nodes == 8 ? 4 : 0;
  if (!shellIntegration(IEL, n1, n2)) return;
  for (int l = 0; l < nlay; ++l) {
    float th[1], ecc[kMaxLayerEccentricities], rho = 0.0f;
    int nth = 0, necc = 0, ierr = 0;
    GEOTEC(layers[l], nth, th, necc, ecc, rho, ierr);
    if (nth < 1) return report("Cannot find the element thickness.");
    if (necc < 1) return report("Cannot find the element eccentricities.");
    float TH[8], E[8];
    for (int i = 0; i < nodes; ++i) {
      TH[i] = th[0];
      // Eccentricities are taken per node only if there is one for each node; otherwise the first
      // applies to all.
      E[i] = ecc[necc >= nodes ? i : 0];
    }
    float FULL[48 * 48], VDIR[72];
    // The routine gets the layer's ordinal within the element, counted from 1, not the number in
    // layers[l] that GEOTEC takes.
    if (!curvedMass(nodes, IEL, l + 1, X, Y, Z, TH, rho, n1, n2, IPSW, IW, FULL, VDIR)) return;
    // The layer's nodes lie off the reference surface along the normals
    // (V3 is interleaved with V1 and V2 by component: columns 3, 6, 9).
    float x[8], y[8], z[8];
    // VDIR is stored by columns of length nodes. For i = 2 of eight nodes the normal is at 18, 42
    // and 66. The offset enters through the positions given to the reduction, so this must follow
    // curvedMass, which delivers VDIR.
    for (int i = 0; i < nodes; ++i) {
      x[i] = X[i] + E[i] * VDIR[i + nodes * 2];
      y[i] = Y[i] + E[i] * VDIR[i + nodes * 5];
      z[i] = Z[i] + E[i] * VDIR[i + nodes * 8];
    }
    float part[36], RB[48 * 6], WK[48 * 6];
    ElementMassContribution(nodes, 6, x, y, z, 6 * nodes, FULL, RB, WK, part);
    for (int k = 0; k < 36; ++k) E6[k] += part[k];
  }
  IERR = 0;
}

}  // namespace

void GEM024(int IEL, int IEXT, const float* X, const float* Y, const float* Z, float RHO, int IPSW,
            int IW, float* E6, int& IERR) {
  flatShell(Flat::Quad, IEL, IEXT, X, Y, Z, RHO, IPSW, IW, E6, IERR);
}
void GEM060(int IEL, int IEXT, const float* X, const float* Y, const float* Z, float RHO, int IPSW,
            int IW, float* E6, int& IERR) {
  flatShell(Flat::DrillQuad, IEL, IEXT, X, Y, Z, RHO, IPSW, IW, E6, IERR);
}
void GEM025(int IEL, int IEXT, const float* X, const float* Y, const float* Z, float RHO, int IPSW,
            int IW, float* E6, int& IERR) {
  flatShell(Flat::Triangle, IEL, IEXT, X, Y, Z, RHO, IPSW, IW, E6, IERR);
}
void GEM059(int IEL, int IEXT, const float* X, const float* Y, const float* Z, float RHO, int IPSW,
            int IW, float* E6, int& IERR) {
  flatShell(Flat::DrillTriangle, IEL, IEXT, X, Y, Z, RHO, IPSW, IW, E6, IERR);
}
void GEM028(int IEL, const float* X, const float* Y, const float* Z, float RHO, int IPSW, int IW,
            float* E6, int& IERR) {
  curvedShell(8, IEL, X, Y, Z, RHO, IPSW, IW, E6, IERR);
}
void GEM026(int IEL, const float* X, const float* Y, const float* Z, float RHO, int IPSW, int IW,
            float* E6, int& IERR) {
  curvedShell(6, IEL, X, Y, Z, RHO, IPSW, IW, E6, IERR);
}
// Takes no density, unlike the other shells, since each layer brings its own.
void GEM035(int IEL, const float* X, const float* Y, const float* Z, int IPSW, int IW, float* E6,
            int& IERR) {
  composite(8, IEL, X, Y, Z, IPSW, IW, E6, IERR);
}
void GEM034(int IEL, const float* X, const float* Y, const float* Z, int IPSW, int IW, float* E6,
            int& IERR) {
  composite(6, IEL, X, Y, Z, IPSW, IW, E6, IERR);
}
