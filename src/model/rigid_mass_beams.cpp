// Mass contributions of beams, single-node masses and nodal point masses,
// and the material density of an element.
#include <cmath>
#include <string>

#include "elements/elements.h"
#include "frame/message.h"
#include "model/model_services.h"
#include "model/rigid_mass.h"
#include "model/rigid_mass_internal.h"
#include "model/toolkit.h"
#include "numerics/small_matrix.h"

using rigidmass::field;
using rigidmass::ifield;
using rigidmass::kRecordRoom;
using rigidmass::readRecord;
using rigidmass::report;

namespace {

// Reference numbers of the element's option (at most room); false after a
// failed read.
bool references(std::string_view option, int IEL, int room, int& n, int* values) {
  int ierr = 0;
  n = 0;
  QVXGF1(option, IEL, room, n, values, ierr);
  if (ierr < 0) {
    n = 0;
    return false;
  }
  return true;
}

// Fields 2-4 of a GECCEN or GUNIVEC record; false when it cannot be read.
bool vectorRecord(std::string_view IDGR, int number, float v[3]) {
  float buf[16];
  int nw = 0;
  if (!readRecord(IDGR, number, buf, 16, nw)) return false;
  for (int k = 0; k < 3; ++k) v[k] = field(buf, nw, 2 + k);
  return true;
}

// The GBEAMG record of a section number into buf; false with the message
// naming the section and the element when there is none.
bool beamSection(int section, int IEL, float* buf, int room, int& count) {
  Text<8> found;
  QVXSEC("GBEAMG", section, found, count, buf, room);
  if (count > 0 && !rtrim(found.view()).empty()) return true;
  MSGPUT("Cannot find the GBEAMG card with section number");
  MSGINT(1, section);
  MSGTXT(1, "for element with internal number");
  MSGINT(1, IEL);
  MSGUSE(2);
  return false;
}

// The transformation message of a node whose freedoms may not be turned.
void transformationRefused() {
  MSGPUT("Nodal coordinate transformation is only allowed");
  MSGTXT(1, "in all six or in the first or last three");
  MSGTXT(1, "degrees of freedom");
}

// BNTRCOS fields 2-10, row by row, into both diagonal blocks of T(6, 6).
bool rotationBlocks(int number, float* T, bool first, bool second) {
  float buf[16];
  int nw = 0;
  if (!readRecord("BNTRCOS", number, buf, 16, nw)) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // T is stored by columns, the record by rows: i = 1, j = 2 reads field 7. Entries outside
      // the requested blocks keep their values, so the caller sets T to the identity first.
      const float v = field(buf, nw, 2 + 3 * i + j);
      if (first) T[i + 6 * j] = v;
      if (second) T[(i + 3) + 6 * (j + 3)] = v;
    }
  return true;
}

// Whether decimal digit d appears in a freedom code.
bool present(int code, int d) {
  // Strips the digits from the right: 136 yields 6, 3 and 1, so d = 2 is absent. Code 0 holds no
  // digit at all.
  for (int c = std::abs(code); c > 0; c /= 10)
    if (c % 10 == d) return true;
  return false;
}

}  // namespace

void GEORHO(int IEL, float& RHO, int& IERR) {
  // The kinds are tried in this order, each with the field that holds its density; the first one
  // found for the material number decides.
  static const struct {
    const char* name;
    int field;
  } kKinds[] = {{"MISOAL", 5},  {"MISOHL", 2},  {"MISOHNL", 2}, {"MISOPL", 4},  {"MISOSEL", 4},
                {"MISTEL", 5},  {"MORSMEL", 5}, {"MORSSEL", 5}, {"MORSSOL", 2}};
  RHO = 0.0f;
  int n = 0, mat = 0;
  if (!references("MATNO", IEL, 1, n, &mat)) {
    IERR = -1;
    return;
  }
  if (n < 1 || mat == 0) {
    IERR = 2;
    return;
  }
  float buf[kRecordRoom];
  for (const auto& k : kKinds) {
    Text<8> found;
    int count = 0;
    QVXMAT(k.name, mat, found, count, buf, kRecordRoom);
    if (count > 0 && !rtrim(found.view()).empty()) {
      RHO = field(buf, count, k.field);
      IERR = 0;
      return;
    }
  }
  // No kind with a known density field matched. The lookup over any kind only separates IERR 1
  // from -1; RHO stays 0 either way.
  Text<8> found;
  int count = 0;
  QVXMAT("ANY", mat, found, count, buf, kRecordRoom);
  IERR = count > 0 && !rtrim(found.view()).empty() ? 1 : -1;
}

void GEM015(int IEL, const float* X, const float* Y, const float* Z, float RHO, int IPSW, int IW,
            float* E6, int& IERR) {
  // Preset so that every early return reports failure with E6 at zero; 0 is set only once E6 is
  // complete. GEM023 and GEM011 work the same way.
  IERR = -1;
  for (int k = 0; k < 36; ++k) E6[k] = 0.0f;
  int nsec = 0, necc = 0, nvec = 0, sec[2] = {}, ecc[2] = {}, vec[2] = {};
  // Only the first call names the element; the two after it pass 0, so their order must be kept.
  if (!references("GEONO", IEL, 2, nsec, sec) || !references("ECCNO", 0, 2, necc, ecc) ||
      !references("TRANSNO", 0, 2, nvec, vec))
    return;
  if (nsec < 1) return report("No geometry data are available.");
  if (nsec == 2 && sec[0] != sec[1]) return report("The geometry must be identical at the two nodes.");
  float e1[3] = {0, 0, 0}, e2[3] = {0, 0, 0};
  if (necc >= 1) {
    if (!vectorRecord("GECCEN", ecc[0], e1)) return;
    if (necc == 1 || ecc[1] == ecc[0]) {
      for (int k = 0; k < 3; ++k) e2[k] = e1[k];
    } else if (!vectorRecord("GECCEN", ecc[1], e2)) {
      return;
    }
  }
  // Ends and the orientation point.
  float PX[3] = {X[0] + e1[0], X[1] + e2[0], 0.0f};
  float PY[3] = {Y[0] + e1[1], Y[1] + e2[1], 0.0f};
  float PZ[3] = {Z[0] + e1[2], Z[1] + e2[2], 0.0f};
  // Length and direction are those of the axis between the shifted ends, not between the nodes.
  const float dx = PX[1] - PX[0], dy = PY[1] - PY[0], dz = PZ[1] - PZ[0];
  const float L = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (nvec < 1) return report("GUNIVEC card is missing on interface file.");
  float u[3];
  if (!vectorRecord("GUNIVEC", vec[0], u)) return;
  // A beam without length or with its unit vector along the axis has no
  // local axes: refuse it rather than dividing by zero.
  if (!(L > 0.0f)) return report("The beam has zero length.");
  // Compares the squared length of the cross product of u and the axis with that of u times L: the
  // sine of the angle between them must exceed 1E-6. The negated form also refuses a zero vector
  // and NaN.
  const float cx = u[1] * dz - u[2] * dy, cy = u[2] * dx - u[0] * dz, cz = u[0] * dy - u[1] * dx;
  if (!(cx * cx + cy * cy + cz * cz > 1.0E-12f * L * L * (u[0] * u[0] + u[1] * u[1] + u[2] * u[2])))
    return report("The unit vector is parallel to the beam axis.");
  // The orientation point lies off end 1 in the direction of u, a distance L away when u has unit
  // length; with the two ends it spans the plane that fixes the local axes.
  PX[2] = PX[0] + L * u[0], PY[2] = PY[0] + L * u[1], PZ[2] = PZ[0] + L * u[2];
  float buf[kRecordRoom];
  int count = 0;
  if (!beamSection(sec[0], IEL, buf, kRecordRoom, count)) return;
  const float AREA = field(buf, count, 3);
  const float ITOR = field(buf, count, 5) + field(buf, count, 6);
  float offsets[6] = {0, 0, 0, 0, 0, 0};
  float sum = 0.0f;
  for (int k = 0; k < 3; ++k) sum += std::fabs(e1[k]) + std::fabs(e2[k]);
  // Offsets whose components add up to less than 0.1 % of the length are passed as zero: for L =
  // 2000 the limit is 2. The ends in PX, PY and PZ stay shifted even then.
  if (necc >= 1 && sum >= 0.001f * L) {
    float T[9];
    int ierr = 0;
    BDIR30(T, PX, PY, PZ);
    MULT10(T, e1, offsets, 3, 3, 1, 1, ierr);
    MULT10(T, e2, offsets + 3, 3, 3, 1, 1, ierr);
    // e1 and e2 run from node to beam end; turned by T and reversed, they run from the beam end
    // back to the node.
    VECSCL(6, -1.0f, offsets, 1);
  }
  float elem[kRecordRoom];
  int nw = 0;
  if (!readRecord("GELMNT1", IEL, elem, kRecordRoom, nw)) return;
  const int ISW = ifield(elem, nw, 4);
  float EM[144], HYD[8] = {};
  BGMA35(EM, HYD, PX, PY, PZ, AREA, ITOR, RHO, offsets, ISW, IEL, IW, IPSW);
  float RB[72], WK[72];
  // The projection takes the node coordinates, not the shifted ends, because the eccentricities
  // already went into EM through the offsets.
  ElementMassContribution(2, 6, X, Y, Z, 12, EM, RB, WK, E6);
  IERR = 0;
}

void GEM023(int IEL, const float* X, const float* Y, const float* Z, float RHO, int IPSW, int IW,
            float* E6, int& IERR) {
  IERR = -1;
  for (int k = 0; k < 36; ++k) E6[k] = 0.0f;
  int nsec = 0, necc = 0, nvec = 0, sec[3] = {}, ecc[3] = {}, vec[3] = {};
  if (!references("GEONO", IEL, 3, nsec, sec) || !references("ECCNO", 0, 3, necc, ecc) ||
      !references("TRANSNO", 0, 3, nvec, vec))
    return;
  if (nvec < 1) return report("No reference to GUNIVEC exists.");
  if (nsec < 1) return report("No geometry data are available.");
  float DPV[9], ECC[9] = {}, XG[9];
  float last[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    // With fewer references than nodes the last vector read serves the remaining nodes: nvec = 1
    // gives all three the same one. The eccentricities below are filled up likewise, and stay zero
    // when there is no reference.
    if (i < nvec && !vectorRecord("GUNIVEC", vec[i], last)) return;
    for (int k = 0; k < 3; ++k) DPV[3 * i + k] = last[k];
  }
  float lastEcc[3] = {0, 0, 0};
  for (int i = 0; i < 3 && necc >= 1; ++i) {
    if (i < necc && !vectorRecord("GECCEN", ecc[i], lastEcc)) return;
    for (int k = 0; k < 3; ++k) ECC[3 * i + k] = lastEcc[k];
  }
  float buf[kRecordRoom];
  int count = 0;
  // Each referenced section must exist or the element is refused; buf ends up holding the last
  // one, which supplies the constants below.
  for (int i = 0; i < nsec; ++i)
    if (!beamSection(sec[i], IEL, buf, kRecordRoom, count)) return;
  float EPC[9];
  // The nine constants are fields 3 to 7 followed by fields 11 to 14; fields 8 to 10 are passed
  // over.
  for (int k = 0; k < 5; ++k) EPC[k] = field(buf, count, 3 + k);
  for (int k = 0; k < 4; ++k) EPC[5 + k] = field(buf, count, 11 + k);
  for (int i = 0; i < 3; ++i) XG[3 * i] = X[i], XG[3 * i + 1] = Y[i], XG[3 * i + 2] = Z[i];
  const float EPM[3] = {0.0f, 0.0f, RHO};
  float EM[324], WARR[1024];
  int ierr = 0;
  BTSS35(0, EM, EPM, EPC, XG, ECC, 3, DPV, WARR, 1024, IEL, IW, IPSW, ierr);
  if (ierr != 0) return;
  float RB[108], WK[108];
  ElementMassContribution(3, 6, X, Y, Z, 18, EM, RB, WK, E6);
  IERR = 0;
}

void GEM011(int IEL, const float* X, const float* Y, const float* Z, int IPSW, int IW, float* E6,
            int& IERR) {
  (void)IPSW, (void)IW;
  IERR = -1;
  for (int k = 0; k < 36; ++k) E6[k] = 0.0f;
  int ntra = 0, necc = 0, nmat = 0, tra = 0, ecc = 0, mat = 0;
  if (!references("TRANSNO", IEL, 1, ntra, &tra) || !references("ECCNO", 0, 1, necc, &ecc) ||
      !references("MATNO", 0, 1, nmat, &mat))
    return;
  float buf[kRecordRoom];
  int nw = 0;
  if (!readRecord("GELMNT1", IEL, buf, kRecordRoom, nw) || nw < 6) return;
  // Must be taken before buf is reused for the GNODE record; the length test above ensures that
  // field 5 is there.
  const int node = ifield(buf, nw, 5);
  if (!readRecord("GNODE", node, buf, kRecordRoom, nw)) return;
  const int ndof = ifield(buf, nw, 3), odof = ifield(buf, nw, 4);
  float T[36];
  MATIDN(T, 6, 6);
  const bool turned = ntra >= 1 && tra > 0;
  const bool eccentric = necc >= 1 && ecc > 0;
  if (turned) {
    // The rotation acts on translations and rotations as whole triples, so a node that has only
    // part of a triple is refused.
    if (!(ndof == 6 || (ndof == 3 && (odof == 123 || odof == 456)))) {
      transformationRefused();
      MSGUSE(2);
      return;
    }
    if (!rotationBlocks(tra, T, true, true)) return;
  }
  // Has to follow the rotation, since the offset block is formed from the first 3 x 3 block of T.
  if (eccentric) {
    float e[3];
    if (!vectorRecord("GECCEN", ecc, e)) return;
    // The offset block is R S(e) (R the node's rotation, the identity
    // without one): the mass sits at node + e for a turned node too.
    const float s[3][3] = {{0.0f, e[2], -e[1]}, {-e[2], 0.0f, e[0]}, {e[1], -e[0], 0.0f}};
    // s times a rotation is the displacement it gives the mass: with e = (0, 0, 2) a unit rotation
    // about y moves it 2 along x.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        float v = 0.0f;
        for (int k = 0; k < 3; ++k) v += T[i + 6 * k] * s[k][j];
        T[i + 6 * (j + 3)] = v;
      }
  }
  Text<8> found;
  int count = 0;
  QVXMAT("MGMASS", mat, found, count, buf, kRecordRoom);
  if (count < 1 || rtrim(found.view()).empty()) {
    MSGPUT("Cannot find mass data for element with internal");
    MSGTXT(1, "number");
    MSGINT(1, IEL);
    MSGUSE(2);
    return;
  }
  float M[36] = {};
  // The values from field 3 on are a lower triangle by columns: for the code 123456 column 1 takes
  // fields 3 to 8, column 2 fields 9 to 13, and the last value is field 23. Each is also written
  // to its mirrored place, which keeps M symmetric.
  int k = 3;
  for (int d = 1; d <= 6; ++d) {
    if (!present(odof, d)) continue;
    for (int r = d; r <= 6; ++r, ++k) {
      const float v = field(buf, count, k);
      M[(r - 1) + 6 * (d - 1)] = v;
      M[(d - 1) + 6 * (r - 1)] = v;
    }
  }
  // M so far belongs to the mass point in the node's own axes; T brings it to the node in the
  // superelement's axes, where the projection below needs it.
  if (turned || eccentric) {
    float C[36];
    int ierr = 0;
    MCON11(T, M, C, 6, 6, ierr);
    for (int i = 0; i < 36; ++i) M[i] = C[i];
  }
  float RB[36], WK[36];
  ElementMassContribution(1, 6, X, Y, Z, 6, M, RB, WK, E6);
  IERR = 0;
}

void GEMNOD(int INOD, float X, float Y, float Z, float* E6, int& IERR) {
  for (int k = 0; k < 36; ++k) E6[k] = 0.0f;
  float AM[6] = {};
  int ndof = 0;
  // GEOPOM does not set IERR after a failed read, so this 0 is what the caller then gets, with E6
  // zero because AM is zero.
  IERR = 0;
  GEOPOM(INOD, ndof, AM, IERR);
  if (IERR > 0) return;
  float M[36] = {};
  for (int d = 0; d < 6; ++d) M[d + 6 * d] = AM[d];
  float RB[36], WK[36];
  ElementMassContribution(1, 6, &X, &Y, &Z, 6, M, RB, WK, E6);
}

void GEOPOM(int INOD, int& NDOF, float AM[6], int& IERR) {
  float sums[6] = {};
  for (int k = 0; k < 6; ++k) AM[k] = 0.0f;
  auto failure = [&]() {
    for (int k = 0; k < 6; ++k) AM[k] = 0.0f;
    MSGPUT("Cannot read point mass data for node with internal");
    MSGTXT(1, "number");
    MSGINT(1, INOD);
    MSGTXT(1, "GEOPOM");
    MSGUSE(3);
  };
  float mass[64], record[64];
  int nw = 0, ierr = 0, len = 64;
  GRES73("BNMASS", nw, &INOD, 1, mass, len, ierr);
  // These codes are treated as a node without point masses: an ordinary case, answered by IERR 1
  // and no message.
  if (ierr == 7305 || ierr == 7306 || ierr == 7309) {
    IERR = 1;
    return;
  }
  nw = std::clamp(nw, 0, 64);
  // Further records of the node follow: added value by value to the first.
  for (int guard = 0; ierr == 7351 && guard < 10000; ++guard) {
    // Another record is fetched as long as the code is 7351; the guard ends the loop should that
    // code never change.
    int more = 0;
    len = 64;
    GRES73("BNMASS", more, &INOD, 1, record, len, ierr);
    if (ierr != 0 && ierr != 7304 && ierr != 7351 && ierr != 7352) break;
    more = std::clamp(more, 0, 64);
    // Summing starts at word 3, where the masses begin; the words before it must stay as they are.
    // Only the length common to both records is added.
    for (int k = 3; k < std::min(nw, more); ++k) mass[k] += record[k];
  }
  if (ierr != 0 && ierr != 7304 && ierr != 7352) return failure();
  float node[16];
  int nn = 0;
  if (!readRecord("GNODE", INOD, node, 16, nn)) return failure();
  NDOF = ifield(node, nn, 3);
  const int odof = ifield(node, nn, 4);
  int k = 3;
  // A field is used up only by a freedom the node has: code 136 puts fields 3, 4 and 5 into
  // sums[0], sums[2] and sums[5].
  for (int d = 1; d <= 6; ++d)
    if (present(odof, d)) sums[d - 1] += field(mass, nw, k++);
  float dof[16];
  int nd = 0;
  // A node without a BNDOF record counts as not transformed; that is no failure.
  const int trans1 = readRecord("BNDOF", INOD, dof, 16, nd) ? ifield(dof, nd, 2) : 0;
  const int trans2 = nd > 0 ? ifield(dof, nd, 3) : 0;
  if (trans1 < 1 && trans2 < 1) {
    for (int d = 0; d < 6; ++d) AM[d] = sums[d];
    IERR = 0;
    return;
  }
  if (NDOF != 6) {
    transformationRefused();
    MSGUSE(2);
    return failure();
  }
  float T[36];
  // Translations and rotations may have different transformations, trans1 and trans2; a triple
  // without one keeps its identity block.
  MATIDN(T, 6, 6);
  if (trans1 >= 1 && !rotationBlocks(trans1, T, true, false)) return failure();
  if (trans2 >= 1 && !rotationBlocks(trans2, T, false, true)) return failure();
  MATPRD(T, sums, AM, 6, 6, 1);
  IERR = 0;
}
