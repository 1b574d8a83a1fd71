// Model access without the store: the current occurrence's transformation,
// the occurrence-key search and the DATE-print switch.
#include "frame/message.h"
#include "model/geo_access.h"

// Hands out the selected occurrence's transformation from one shared model record. Points are
// carried through it, its translation is read, or its 3 by 3 part is copied out transposed. Only
// GEOTRA checks that an occurrence is selected; GEOXFM and GEOORG use whatever matrix the record
// holds.
constinit GeoModelCommon gGeoModelCommon;
constinit GeoDatePrint gGeoDatePrint;

void GEOLLC(std::string_view option, int& value) {
  if (option == "GET") {
    value = gGeoDatePrint.print;
  } else if (option == "PUT") {
    gGeoDatePrint.print = value;
  } else {
    MSGPUT("GEOLLC called with illegal value of COPT:");
    MSGTXT(1, option);
    MSGUSE(5);
  }
}

void GEOTRA(float R[9]) {
  const GeoModelCommon& g = gGeoModelCommon;
  if (g.current == 0) {
    MSGPUT("No superelement has been selected. Please");
    MSGTXT(1, "call GEOCUR first.");
    MSGSYS("GEOTRA");
  }
  // R(i, j) = transformation(j, i), both by columns.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) R[i + 3 * j] = g.transformation[j + 4 * i];
}

void GEOXFM(float point[3]) {
  const float* t = gGeoModelCommon.transformation;
  const float x = point[0], y = point[1], z = point[2];
  // A matrix column takes four floats, so t[12] to t[14] are the translation; x, y and z were
  // copied first because point is overwritten here.
  for (int i = 0; i < 3; ++i) point[i] = t[i] * x + t[i + 4] * y + t[i + 8] * z + t[i + 12];
}

void GEOORG(float origin[3]) {
  for (int i = 0; i < 3; ++i) origin[i] = gGeoModelCommon.transformation[12 + i];
}

int GEOFND(int key, const int* list, int count) {
  for (int k = 1; k <= count; ++k)
    if (list[k - 1] == key) return k;
  return -1;
}
