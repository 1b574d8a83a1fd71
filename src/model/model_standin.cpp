// Least forms of the structural model access until it is built: every step
// succeeds without reading a model.
#include "frame/standin_status.h"
#include "model/model_services.h"
#include "platform/numconv.h"
#include "results/results_files.h"

void QVXTOL(int, int, int, const int*, int, int, const int*, int, int& status) {
  status = standin_status("QVXTOL");
}
void GEOQVD(std::string_view, int, int, int, int& status) { status = standin_status("GEOQVD"); }
void GEOSET(std::string_view, int, int, int& status) { status = standin_status("GEOSET"); }
void getStructData(int& status) { status = standin_status("getStructData"); }
void getMarineGrowth(int& status) {
  status = standin_status("getMarineGrowth");
  if (status >= 0) createGrowthSegmentTables(40, 9);
}
void GEONSE(int& count) { count = 0; }

// Least forms of the element-reference and concept-property look-ups: they
// read the model through the selected-record read of the results layer.
void QVXGF1(std::string_view OPTION, int IELNO, int MXVAL, int& NVAL, int* VALUES, int& IERR) {
  static const char* const kOptions[11] = {"MATNO", "ADDNO",  "INTNO", "MINTNO", "STRANO", "STRENO",
                                           "STREPONO", "GEONO", "FIXNO", "ECCNO", "TRANSNO"};
  NVAL = 0;
  int option = 0;
  for (int k = 0; k < 11; ++k)
    if (OPTION == kOptions[k]) option = k + 1;
  if (option == 0) {
    IERR = -2;
    return;
  }
  float record[420];
  int nw = 0, room = 420;
  const int ref[1] = {IELNO};
  GRES73("GELREF1", nw, ref, 1, record, room, IERR);
  if (IERR != 0 && IERR != 7304) {
    IERR = -1;
    return;
  }
  IERR = 0;
  const int position = option + 2;
  if (position > nw) return;
  const int value = nint_sat(record[position - 1]);
  if (value <= 0 || MXVAL < 1) return;  // none, or one per node (not served here)
  VALUES[0] = value;
  NVAL = 1;
}

void GETCAT(int ICONC, std::string_view CATEGORY, float* VALUES, int MXVAL, int& NDATA, int& IERR) {
  static const char* const kCategories[8] = {"SPROSECT", "SPROMATR", "SPROSEGM", "SPROHYDR",
                                             "SPROCODE", "SPROORIE", "SPROECCE", "SPROPILE"};
  NDATA = 0;
  IERR = 0;
  int code = -1;
  for (int k = 0; k < 8; ++k)
    if (CATEGORY == kCategories[k]) code = k + 2;
  float list[200];
  int nw = 0, room = 200, status = 0;
  int ref[1] = {ICONC};
  GRES73("SCONPLIS", nw, ref, 1, list, room, status);
  if (status > 7304) return;
  if (status != 0) {
    IERR = -1;
    return;
  }
  const int pairs = nw >= 3 ? nint_sat(list[2]) : 0;
  for (int i = 0; i < pairs && 4 + 2 * i <= nw; ++i) {
    if (nint_sat(list[3 + 2 * i]) != 1) {
      IERR = -1;
      return;
    }
    float selector[200];
    int snw = 0, sroom = 200;
    ref[0] = nint_sat(list[4 + 2 * i]);
    GRES73("SPROSELE", snw, ref, 1, selector, sroom, status);
    if (status != 0 && status != 7304) {
      IERR = -1;
      return;
    }
    const int m = snw >= 3 ? nint_sat(selector[2]) : 0;
    for (int j = 0; j < m && 4 + 2 * j <= snw; ++j) {
      if (nint_sat(selector[3 + 2 * j]) != code) continue;
      float property[200];
      int pnw = 0, proom = 200;
      ref[0] = nint_sat(selector[4 + 2 * j]);
      GRES73(CATEGORY, pnw, ref, 1, property, proom, status);
      if (status != 0 && status != 7304) {
        IERR = -1;
        return;
      }
      for (int v = 4; v <= pnw; ++v) {
        if (NDATA >= MXVAL) {
          IERR = -1;
          return;
        }
        VALUES[NDATA++] = property[v - 1];
      }
    }
  }
}
