// Element look-ups of the toolkit: reference numbers of an element (GELREF1),
// structure-concept properties, and the length of a 2-node beam.
#include <cmath>
#include <string>

#include "frame/message.h"
#include "frame/text_utils.h"
#include "model/element_types.h"
#include "model/model_services.h"
#include "model/toolkit.h"
#include "platform/numconv.h"
#include "results/results_files.h"

namespace {

// Answers questions about elements and concepts from records read through GRES73: reference
// numbers, property values and beam length. readRecord does nearly all the reading and caps the
// delivered length, so callers compare that length with the values they need before they index.
// QVXGF1 keeps its last record in gLastReferences, which lets a call with IELNO = 0 reuse it.
// GETCAT and QVXBLN work on local arrays and leave that state alone.
constexpr int kLongerThanBuffer = 7304;
constexpr int kShortRecord = -7356;  // a record shorter than its layout ("empty or destroyed")
constexpr int kBeamType = 15;

// The last GELREF1 record read by QVXGF1, its element and the element's
// node count once known (0 until then).
struct LastElementReferences {
  float record[420] = {};
  // Values held in record, at most 420; position checks compare with this, not with the array
  // size.
  int nw = 0;
  int element = 0;
  int nodes = 0;
};
constinit LastElementReferences gLastReferences;

// Reads the record of IDGR with one reference value; 0 or 7304 count as read.
int readRecord(std::string_view IDGR, int reference, float* record, int room, int& nw) {
  // After status 7304 the record is longer than the array, so the cap on nw keeps it usable as an
  // index limit. On failure nw is not capped and callers test the result first.
  int ierr = 0, lenrec = room;
  GRES73(IDGR, nw, &reference, 1, record, lenrec, ierr);
  if (ierr == kLongerThanBuffer) ierr = 0;
  if (ierr == 0) nw = std::min(nw, room);
  return ierr;
}

int valueAt(const float* record, int position) { return nint_sat(record[position - 1]); }

}  // namespace

// Option k is stored in value k + 2, so MATNO is value 3 and TRANSNO value 13. The first seven
// options deliver that number itself, zero included. For the last four, 0 means none, a positive
// number holds for the whole element, and a negative one announces a list with one number per
// node. IERR 1 reports a list cut at MXVAL.
void QVXGF1(std::string_view OPTION, int IELNO, int MXVAL, int& NVAL, int* VALUES, int& IERR) {
  static const Text<8> kOptions[11] = {"MATNO", "ADDNO", "INTNO", "MINTNO", "STRANO", "STRENO",
                                       "STREPONO", "GEONO", "FIXNO", "ECCNO", "TRANSNO"};
  LastElementReferences& last = gLastReferences;
  NVAL = 0;
  IERR = 0;
  if (IELNO == 0) {
    if (last.element == 0) {
      MSGPUT("QVXGF1 called with IELNO = 0, but no data has");
      MSGTXT(1, "been read. Call QVXGF1 with a positive element");
      MSGTXT(1, "number first.");
      MSGUSE(5);
      IERR = -3;
      return;
    }
  } else {
    // Cleared before the read, so that after a failed read a call with IELNO = 0 gets -3 rather
    // than stale data.
    last.element = 0;
    last.nodes = 0;
    if (readRecord("GELREF1", IELNO, last.record, 420, last.nw) != 0) {
      IERR = -1;
      return;
    }
    last.element = IELNO;
  }
  const int option = KEYLST(OPTION, kOptions, 11);
  if (option < 1) {
    MSGPUT("QVXGF1 called with illegal OPTION:");
    MSGTXT(1, OPTION);
    MSGUSE(5);
    IERR = -2;
    return;
  }
  // The record must hold the eleven reference fields (values 3 to 13).
  if (last.nw < 13) {
    IERR = -1;
    return;
  }
  const int value = valueAt(last.record, option + 2);
  // Comes before the MXVAL test, so a caller without room gets no error when there is nothing to
  // deliver.
  if (option >= 8 && value == 0) return;
  if (MXVAL < 1) {
    MSGPUT("QVXGF1 called with illegal value of MXVAL: $$$$$$$");
    MSGIFL(MXVAL);
    MSGTXT(1, ". The value must be positive.");
    MSGUSE(5);
    IERR = -6;
    return;
  }
  if (option <= 7 || value > 0) {
    VALUES[0] = value;
    NVAL = 1;
    return;
  }
  // One number per node: the node count from the element's type.
  if (last.nodes == 0) {
    float element[100];
    int nw = 0;
    if (readRecord("GELMNT1", last.element, element, 100, nw) != 0 || nw < 4) {
      IERR = -4;
      return;
    }
    int nodes = 0, status = 0;
    ELTNOD(valueAt(element, 4), nodes, status);
    if (status != 0 || nodes < 1) {
      IERR = -5;
      return;
    }
    last.nodes = nodes;
  }
  // The lists follow each other in option order, and a field has one only when it is negative. On
  // a 2-node element with GEONO -1, FIXNO 3 and ECCNO -1, ECCNO skips two entries: first = 16, so
  // values 16 and 17 are read.
  int first = 14;
  for (int k = 8; k < option; ++k)
    if (valueAt(last.record, k + 2) < 0) first += last.nodes;
  if (first + last.nodes - 1 > last.nw) {
    IERR = -1;  // the list reaches past the record
    return;
  }
  NVAL = std::min(MXVAL, last.nodes);
  for (int k = 0; k < NVAL; ++k) VALUES[k] = valueAt(last.record, first + k);
  if (NVAL < last.nodes) IERR = 1;
}

// Goes from the concept's SCONPLIS record to its SPROSELE selectors and on to the property records
// of the wanted kind, appending their values from the fourth on. After an error VALUES and NDATA
// keep what was copied before it.
void GETCAT(int ICONC, std::string_view CATEGORY, float* VALUES, int MXVAL, int& NDATA, int& IERR) {
  static const char* const kCategories[8] = {"SPROSECT", "SPROMATR", "SPROSEGM", "SPROHYDR",
                                             "SPROCODE", "SPROORIE", "SPROECCE", "SPROPILE"};
  NDATA = 0;
  IERR = 0;
  int code = -1;
  for (int k = 0; k < 8; ++k)
    if (text_eq(CATEGORY, kCategories[k])) code = k + 2;
  auto fail = [&](std::string_view second) {
    MSGPUT("GETCAT: Error from QVXTOOL:");
    if (!second.empty()) MSGTXT(1, second);
    MSGUSE(1);
    IERR = -1;
  };

  float list[200];
  int nw = 0, lenrec = 200, status = 0;
  GRES73("SCONPLIS", nw, &ICONC, 1, list, lenrec, status);
  // A status above 7304 counts as a concept without a list: empty result, IERR 0, no message.
  if (status > kLongerThanBuffer) return;
  if (status != 0 && status != kLongerThanBuffer) return fail("");
  nw = std::min(nw, 200);
  const int pairs = nw >= 3 ? valueAt(list, 3) : 0;
  // Pairs start at value 4, so two pairs need 7 values. long long keeps the product from
  // overflowing for a huge stored count.
  if (pairs < 0 || 3 + 2 * static_cast<long long>(pairs) > nw) return fail("");
  for (int i = 0; i < pairs; ++i) {
    if (valueAt(list, 4 + 2 * i) != 1) return fail("Only selectors are treated in SCONPLIS");
    float selector[200];
    int snw = 0;
    if (readRecord("SPROSELE", valueAt(list, 5 + 2 * i), selector, 200, snw) != 0) return fail("");
    const int m = snw >= 3 ? valueAt(selector, 3) : 0;
    if (m < 0 || 3 + 2 * static_cast<long long>(m) > snw) return fail("");
    for (int j = 0; j < m; ++j) {
      if (valueAt(selector, 4 + 2 * j) != code) continue;
      float property[200];
      int pnw = 0;
      if (readRecord(CATEGORY, valueAt(selector, 5 + 2 * j), property, 200, pnw) != 0) return fail("");
      for (int v = 4; v <= pnw; ++v) {
        if (NDATA >= MXVAL) return fail("NDATA NOW GREATER THAN NRARR !");
        VALUES[NDATA++] = property[v - 1];
      }
    }
  }
}

// Adds each end's eccentricity to its node coordinates and measures between the results. ends
// holds x of both ends, then y, then z. An element of another type gives length 0 with IERR 0 and
// leaves ends untouched.
void QVXBLN(int IELNO, float& length, float ends[6], int& IERR) {
  length = 0.0f;
  IERR = 0;
  auto fail = [&](int status, std::string_view datatype) {
    MSGPUT("Error status from QVXTOOL routine $$$$$$ is $$$$$$");
    MSGSTA("GRES73");
    MSGIFL(status);
    Text<72> text;
    STXT73(status, text);
    MSGPUT(text.view());
    MSGPUT("when processing datatype $$$$$$$$");
    MSGSTA(datatype);
    MSGUSE(5);
    IERR = status;
  };

  float element[100];
  int nw = 0;
  int status = readRecord("GELMNT1", IELNO, element, 100, nw);
  if (status == 0 && nw < 7) status = kShortRecord;
  if (status != 0) return fail(status, "GELMNT1");
  if (valueAt(element, 4) != kBeamType) {
    MSGPUT("Element number $$$$$$$$ has no length since it is not a beam");
    MSGIFL(valueAt(element, 2));
    MSGUSE(1);
    return;
  }
  for (int k = 1; k <= 2; ++k) {
    float coord[100];
    status = readRecord("GCOORD", valueAt(element, 5 + k), coord, 100, nw);
    if (status == 0 && nw < 5) status = kShortRecord;
    if (status != 0) return fail(status, "GCOORD");
    for (int c = 1; c <= 3; ++c) ends[(k - 1) + 2 * (c - 1)] = coord[2 + c - 1];
  }
  float refs[420];
  int rnw = 0;
  status = readRecord("GELREF1", IELNO, refs, 420, rnw);
  if (status == 0 && rnw < 13) status = kShortRecord;
  if (status != 0) return fail(status, "GELREF1");
  for (int k = 1; k <= 2; ++k) {
    int ecc = valueAt(refs, 12);
    if (ecc < 0) {
      // Each list holds two entries here. For the second end, with lists for values 10 and 11 as
      // well, position = 14 + 1 + 2 + 2 = 19.
      int position = 14 + k - 1;
      if (valueAt(refs, 10) == -1) position += 2;
      if (valueAt(refs, 11) == -1) position += 2;
      if (position > rnw) return fail(kShortRecord, "GELREF1");
      ecc = valueAt(refs, position);
    }
    if (ecc > 0) {
      float offset[100];
      status = readRecord("GECCEN", ecc, offset, 100, nw);
      if (status == 0 && nw < 5) status = kShortRecord;
      if (status != 0) return fail(status, "GECCEN");
      for (int c = 1; c <= 3; ++c) ends[(k - 1) + 2 * (c - 1)] += offset[2 + c - 1];
    }
  }
  double sum = 0.0;
  for (int c = 0; c < 3; ++c) {
    const double d = static_cast<double>(ends[1 + 2 * c]) - ends[2 * c];
    sum += d * d;
  }
  length = static_cast<float>(std::sqrt(sum));
}

void reset_element_references() { gLastReferences = LastElementReferences{}; }
