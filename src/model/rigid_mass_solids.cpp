// Mass contributions of the solids: tetrahedra, prisms and hexahedra of
// first and second order, three freedoms per node.
#include "elements/elements.h"
#include "frame/message.h"
#include "model/rigid_mass.h"
#include "model/rigid_mass_internal.h"

namespace {

// The element's integration counts: the defaults, or those of its GELINT
// record; false (with the message) for an integration type other than 1.
bool integration(int IEL, int& n1, int& n2, int& n3) {
  // The record is read into copies, so the caller's defaults survive a missing or refused record.
  int mintno = 0, intype = 1, a = n1, b = n2, c = n3;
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
  // All three counts are replaced together; callers that need fewer pass dummies for the rest.
  n1 = a, n2 = b, n3 = c;
  return true;
}

// E6 of a solid's full mass matrix EM (nodes x 3 freedoms).
void reduce(int nodes, const float* X, const float* Y, const float* Z, const float* EM, float* E6) {
  // Room for six columns over the 60 freedoms of the largest solid, the 20-node one.
  float RB[rigidmass::kMaxDof * 6], WK[rigidmass::kMaxDof * 6];
  ElementMassContribution(nodes, 3, X, Y, Z, 3 * nodes, EM, RB, WK, E6);
}

// Called before anything can fail. As the reduction is the last step that writes E6, a failed
// solid returns zeros.
void clear(float* E6) {
  for (int k = 0; k < 36; ++k) E6[k] = 0.0f;
}

}  // namespace

// The only solid here that reads no integration record. Any non-zero status of TETR35 becomes -1.
void GEM033(int IEL, const float* X, const float* Y, const float* Z, float RHO, int IPSW, int IW,
            float* E6, int& IERR) {
  clear(E6);
  float EM[144];
  int ierr = 0;
  TETR35(EM, X, Y, Z, RHO, 0, IEL, IW, IPSW, ierr);
  IERR = ierr != 0 ? -1 : 0;
  if (IERR == 0) reduce(4, X, Y, Z, EM, E6);
}

void GEM032(int IEL, const float* X, const float* Y, const float* Z, float RHO, int IPSW, int IW,
            float* E6, int& IERR) {
  clear(E6);
  IERR = -1;
  // Four points go to intl and two to intz unless the record says otherwise; TPRI35 takes no third
  // count.
  int intl = 4, intz = 2, unused = 0;
  if (!integration(IEL, intl, intz, unused)) return;
  float EM[324];
  int ierr = 0;
  TPRI35(EM, X, Y, Z, intl, intz, RHO, 0, IEL, IW, IPSW, ierr);
  if (ierr != 0) return;
  reduce(6, X, Y, Z, EM, E6);
  IERR = 0;
}

void GEM021(int IEL, const float* X, const float* Y, const float* Z, float RHO, int IPSW, int IW,
            float* E6, int& IERR) {
  clear(E6);
  IERR = -1;
  // One count is handed to LHEX35 for the whole element, so only the first value of the record
  // matters.
  int n = 2, unused2 = 0, unused3 = 0;
  if (!integration(IEL, n, unused2, unused3)) return;
  float EM[576];
  int ierr = 0;
  LHEX35(EM, X, Y, Z, RHO, n, 0, IEL, IW, IPSW, ierr);
  if (ierr != 0) return;
  reduce(8, X, Y, Z, EM, E6);
  IERR = 0;
}

void GEM031(int IEL, const float* X, const float* Y, const float* Z, float RHO, int IPSW, int IW,
            float* E6, int& IERR) {
  clear(E6);
  IERR = -1;
  int n = 5, unused2 = 0, unused3 = 0;
  if (!integration(IEL, n, unused2, unused3)) return;
  // A 30 x 30 triangle has 465 values; packed holds 495, which is 30 more. The lumped masses are
  // received but not used.
  float packed[495], lumped[30], EM[900];
  int ierr = 0;
  ITET35(packed, lumped, X, Y, Z, RHO, n, 0, IEL, IW, IPSW, ierr);
  if (ierr != 0) return;
  // The reduction works on a full matrix, so the packed one must be expanded to 30 x 30 first.
  GEOSLX(30, packed, EM);
  reduce(10, X, Y, Z, EM, E6);
  IERR = 0;
}

void GEM030(int IEL, const float* X, const float* Y, const float* Z, float RHO, int IPSW, int IW,
            float* E6, int& IERR) {
  clear(E6);
  IERR = -1;
  int n = 3, unused2 = 0, unused3 = 0;
  if (!integration(IEL, n, unused2, unused3)) return;
  // Sized like the 10-node case: 1035 triangle values plus 45, and 45 x 45 = 2025 for the full
  // matrix.
  float packed[1080], lumped[45], EM[2025];
  int ierr = 0;
  IPRI35(packed, lumped, X, Y, Z, RHO, n, 0, IEL, IW, IPSW, ierr);
  if (ierr != 0) return;
  GEOSLX(45, packed, EM);
  reduce(15, X, Y, Z, EM, E6);
  IERR = 0;
}

void GEM020(int IEL, const float* X, const float* Y, const float* Z, float RHO, int IPSW, int IW,
            float* E6, int& IERR) {
  clear(E6);
  IERR = -1;
  // Here all three counts are used, so the record may set a different number for each.
  int n1 = 3, n2 = 3, n3 = 3;
  if (!integration(IEL, n1, n2, n3)) return;
  // 1830 triangle values plus 60, and 60 x 60 = 3600 in full, the largest matrix reduce has room
  // for.
  float packed[1890], lumped[60], EM[3600];
  int ierr = 0;
  IHEX35(packed, lumped, X, Y, Z, RHO, n1, n2, n3, 0, IEL, IW, IPSW, ierr);
  if (ierr != 0) return;
  GEOSLX(60, packed, EM);
  reduce(20, X, Y, Z, EM, E6);
  IERR = 0;
}
