// Element data the mass computation reads from the model store: nodal
// thicknesses, the layers of a layered element and their thickness,
// eccentricities and density, the integration order; and the expansion of
// packed shell and solid mass matrices into full ones.
#include <algorithm>

#include "frame/message.h"
#include "model/model_services.h"
#include "model/rigid_mass.h"
#include "model/rigid_mass_internal.h"
#include "model/toolkit.h"

using rigidmass::field;
using rigidmass::ifield;
using rigidmass::kRecordRoom;
using rigidmass::readRecord;

namespace {

// Ends the run in MSGSYS, so callers go straight on after the call as if the read had succeeded.
[[noreturn]] void cannotAccess(std::string_view first, std::string_view second, int number,
                               std::string_view routine) {
  MSGPUT(first);
  MSGTXT(1, second);
  MSGINT(1, number);
  MSGSYS(routine);
}

// The record of IDGR whose field 1 is number, searched through the group.
bool searched(std::string_view IDGR, int number, float* buf, int room, int& count) {
  const int position = 2;  // field 1, after the length word
  int ierr = 0;
  QVXSRC(IDGR, count, &position, &number, 1, buf, room, ierr);
  if (ierr != 0) count = 0;
  return ierr == 0;
}

}  // namespace

void GEOTHI(int IEL, int NMAX, int& NTH, float* THK, int& IERR) {
  NTH = 0;
  IERR = 0;
  int geo[30] = {}, ierr = 0;
  // The lookup gets room for at least one number even when NMAX is 0 or less; NTH is then set back
  // to 0 below. NMAX = 50 gives a room of 30, the size of geo.
  const int room = std::clamp(NMAX, 1, 30);
  QVXGF1("GEONO", IEL, room, NTH, geo, ierr);
  if (ierr < 0) cannotAccess("Cannot access information about", "thickness for element with internal number", IEL, "GEOTHI");
  NTH = std::clamp(NTH, 0, room);
  if (NMAX < 1) NTH = 0;
  for (int i = 0; i < NTH; ++i) {
    float buf[16];
    int nw = 0;
    if (!readRecord("GELTH", geo[i], buf, 16, nw))
      cannotAccess("Cannot access information about", "thickness for element with internal number", IEL, "GEOTHI");
    THK[i] = field(buf, nw, 2);
  }
}

void GEOLAY(int IEL, int* LAYERS, int& NLAY) {
  NLAY = 0;
  float buf[1000];
  int nw = 0;
  if (!readRecord("GELREF1", IEL, buf, 1000, nw) || nw < 10)
    cannotAccess("Cannot access information about", "element with internal number", IEL, "GEOLAY");
  // The length test above makes sure that field 9 lies in the record. When it is negative, the set
  // number is taken from field 13 instead.
  int set = ifield(buf, nw, 9);
  if (set < 0) set = ifield(buf, nw, 13);
  float layer[kRecordRoom];
  int ln = 0;
  if (!readRecord("GSLAYER", set, layer, kRecordRoom, ln))
    cannotAccess("Cannot access information about", "element with internal number", IEL, "GEOLAY");
  // Every layer reference the record holds, up to the caller's room.
  NLAY = std::max(0, std::min({ifield(layer, ln, 2), ln - 3, kMaxLayers}));
  // References start at field 3, so a record of ln words holds at most ln - 3 of them: with ln = 8
  // and a stated count of 7, NLAY is 5 and fields 3 to 7 are copied.
  for (int i = 1; i <= NLAY; ++i) LAYERS[i - 1] = ifield(layer, ln, 2 + i);
}

void GEOTEC(int LAYER, int& NTH, float* TH, int& NECC, float* ECC, float& RHO, int& IERR) {
  NTH = 0;
  NECC = 0;
  RHO = 0.0f;
  IERR = 0;
  float buf[kRecordRoom];
  int nw = 0;
  // Either record kind lands in buf, with the material, the eccentricity count and the references
  // in the same fields; only what follows the references differs.
  bool plate = readRecord("GSLPLATE", LAYER, buf, kRecordRoom, nw);
  if (!plate && !readRecord("GSLSTIFF", LAYER, buf, kRecordRoom, nw))
    cannotAccess("Cannot access information about", "layer with internal id", LAYER, "GEOTEC");
  const int material = ifield(buf, nw, 2);
  // References as many as the record holds; the first ones kept.
  const int n = std::clamp(ifield(buf, nw, 4), 0, std::max(nw - 5, 0));
  // The limit applies to the stored eccentricities only; n stays uncut because the later fields
  // are located by it. With n = 10, eight are kept and the first field after the references is 15.
  for (int i = 0; i < std::min(n, kMaxLayerEccentricities); ++i) {
    float e[16];
    int en = 0;
    if (!readRecord("GECC", ifield(buf, nw, 5 + i), e, 16, en))
      cannotAccess("Cannot access information about", "layer with internal id", LAYER, "GEOTEC");
    ECC[i] = field(e, en, 3);
  }
  NECC = std::min(n, kMaxLayerEccentricities);
  // A layer without references still hands back one eccentricity, of zero, so ECC[0] is set on
  // every return.
  if (n == 0) {
    NECC = 1;
    ECC[0] = 0.0f;
  }
  float mat[kRecordRoom];
  int mn = 0;
  if (searched("MISOSEL", material, mat, kRecordRoom, mn)) RHO = field(mat, mn, 4);
  NTH = 1;
  if (plate) {
    float t[16];
    int tn = 0;
    if (!readRecord("GELTH", ifield(buf, nw, 6 + n), t, 16, tn))
      cannotAccess("Cannot access information about", "layer with internal id", LAYER, "GEOTEC");
    TH[0] = field(t, tn, 2);
    return;
  }
  // Field 5 + n holds the count k that places the spacing number: with n = 1 and k = 2 the count
  // is field 6, the section field 7 and the spacing number field 9.
  const int k = std::clamp(ifield(buf, nw, 5 + n), 0, nw);
  const int section = ifield(buf, nw, 6 + n);
  const int spacingNumber = ifield(buf, nw, 6 + n + k);
  float s[kRecordRoom], p[kRecordRoom];
  int sn = 0, pn = 0;
  if (!searched("GBEAMG", section, s, kRecordRoom, sn) || !readRecord("GSEPSPEC", spacingNumber, p, kRecordRoom, pn))
    cannotAccess("Cannot access information about", "layer with internal id", LAYER, "GEOTEC");
  const float spacing = field(p, pn, 5 + std::clamp(ifield(p, pn, 2), 0, pn));
  // An area of 0.02 over a spacing of 0.5 gives a thickness of 0.04; a zero spacing gives 0
  // instead of a division by zero.
  TH[0] = spacing != 0.0f ? field(s, sn, 3) / spacing : 0.0f;
}

void GEOINT(int IEL, int& MINTNO, int& INTYPE, int& NIP1, int& NIP2, int& NIP3) {
  MINTNO = 0;
  int n = 0, value = 0, ierr = 0;
  QVXGF1("MINTNO", IEL, 1, n, &value, ierr);
  if (ierr < 0)
    cannotAccess("Cannot access information about material", "integration for element with internal number", IEL,
                 "GEOINT");
  MINTNO = n >= 1 ? value : 0;
  // INTYPE and NIP1 to NIP3 are assigned only past this point, so a caller that reads them
  // regardless must preset them.
  if (MINTNO < 1) return;
  float buf[16];
  int nw = 0;
  if (!readRecord("GELINT", MINTNO, buf, 16, nw))
    cannotAccess("Cannot access information about material", "integration for element with internal number", IEL,
                 "GEOINT");
  INTYPE = ifield(buf, nw, 2);
  NIP1 = ifield(buf, nw, 3);
  NIP2 = ifield(buf, nw, 4);
  NIP3 = ifield(buf, nw, 5);
}

void GEOSHX(int NP, const float* PACKED, int N, float* FULL) {
  // Zeroes the sixth row and column of each node, which the copy below does not write; FULL and
  // PACKED must therefore not overlap.
  for (int k = 0; k < N * N; ++k) FULL[k] = 0.0f;
  const int nodes = std::min(NP / 5, N / 6);
  for (int a = 0; a < nodes; ++a)
    for (int b = 0; b < nodes; ++b)
      for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) FULL[(6 * a + i) + N * (6 * b + j)] = PACKED[(5 * a + i) + NP * (5 * b + j)];
}

void GEOSLX(int N, const float* PACKED, float* FULL) {
  const int n = N / 3;
  // PACKED holds the 3 x 3 blocks of the node pairs I <= J, one row of blocks after another, each
  // block by columns. N = 60 gives 20 nodes, 210 blocks and 1890 values.
  int p = 0;
  for (int I = 0; I < n; ++I)
    for (int J = I; J < n; ++J, p += 9)
      for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
          const float v = PACKED[p + r + 3 * c];
          FULL[(3 * I + r) + N * (3 * J + c)] = v;
          // A block off the diagonal is mirrored as its transpose; a diagonal block is stored in
          // full and needs no mirror.
          if (I < J) FULL[(3 * J + c) + N * (3 * I + r)] = v;
        }
}
