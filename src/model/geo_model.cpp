// Model access over the scratch model store: the occurrence table, the
// model's DATE records, superelements, the current occurrence with its
// transformation, elements, nodes and section properties. A store that
// cannot be read is a system error that ends the run.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "frame/message.h"
#include "frame/named_values.h"
#include "model/element_types.h"
#include "model/geo_access.h"
#include "model/model_services.h"
#include "model/toolkit.h"
#include "numerics/small_matrix.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "results/results_files.h"
#include "storage/storage_services.h"

namespace {

// Reads a finite-element model from the results store and keeps its occurrence table and current
// transformation in gGeoModelCommon. GEOSET selects the store and has GEOSRF build the table;
// after that GEOCUR makes one occurrence current, and GEOELE, GEONOD and GEONDL read from the data
// it selected. Records pass through one common buffer, so a value must be taken out before the
// next read replaces it. Most failures go to MSGSYS, which ends the run, so the code behind such a
// call relies on success.
constexpr int kLongerThanBuffer = 7304;
constexpr int kOutsideTable = 7305;
constexpr int kEmptyRecord = 7306;
constexpr int kNoTable = 7309;

GeoModelCommon& g() { return gGeoModelCommon; }

bool readOk(int ierr) { return ierr == 0 || ierr == kLongerThanBuffer; }

// Reads the record of IDGR with reference value ref into the common buffer
// (at most length values); the number of values delivered, 0 on failure.
int readIntoBuffer(std::string_view IDGR, int ref, int length) {
  GeoModelCommon& c = g();
  c.references[0] = ref;
  c.nReferences = 1;
  c.bufferLength = std::min(length, kGeoBuffer);
  int len = c.bufferLength, nw = 0;
  GRES73(IDGR, nw, c.references, 1, c.buffer, len, c.status);
  c.nValues = readOk(c.status) ? std::min(nw, c.bufferLength) : 0;
  return c.nValues;
}

// Value k, counted from 1, of the record read last, rounded to an integer. k is not checked
// against nValues, so the length test belongs before the call.
int value(int k) { return nint_sat(g().buffer[k - 1]); }

// Works on a copy because CSEL73 takes its reference as a variable, while callers pass constants
// and table entries.
void select(int reference, int& ierr) {
  int r = reference;
  CSEL73(r, ierr);
}

int countOf(std::string_view IDGR, int& ierr) {
  int nrec = 0, refs[3] = {}, nref = 0;
  GNRC73(IDGR, nrec, refs, nref, ierr);
  // A missing table means there are no such records, so the count is 0 and not an error.
  if (ierr == kNoTable) {
    ierr = 0;
    nrec = 0;
  }
  return nrec;
}

double diag(double a, double b) { return std::sqrt(a * a + b * b); }

}  // namespace

void GEOSRF(int start, int& IERR) {
  GeoModelCommon& c = g();
  IERR = 0;
  int first = 0, ierr = 0;
  CSEL73(first, ierr);
  std::fill(std::begin(c.IHIERA), std::end(c.IHIERA), 0);
  std::fill(std::begin(c.IDATA1), std::end(c.IDATA1), 0);
  std::fill(std::begin(c.INDOCC), std::end(c.INDOCC), 0);
  std::fill(std::begin(c.highestLoadCase), std::end(c.highestLoadCase), 0);
  c.NOCC = 0;
  c.NSUP = 0;
  c.current = 0;
  if (ierr != 0) MSGSYS("GEOSRF");
  GESLST(start, c.IHIERA, kMaxOccurrences, c.NOCC, ierr);
  if (ierr != 0) MSGSYS("GEOSRF");
  // A model without a hierarchy becomes one superelement with one occurrence, coded 1001. Its data
  // lie under the reference that the first CSEL73 call left in first.
  if (c.NOCC == 0 || c.IHIERA[0] == 1) {
    c.NOCC = 1;
    c.NSUP = 1;
    c.IDATA1[0] = first;
    c.INDOCC[0] = 1001;
    QVXHLC(c.highestLoadCase[0], ierr);
    if (ierr < 0) MSGSYS("GEOSRF");
    return;
  }
  std::vector<int> type(static_cast<size_t>(c.NOCC), 0);
  // An occurrence without nodes of its own borrows the data reference of another one of the same
  // type. The second pass is for lenders that come later: if occurrences 1 and 2 share a type and
  // only 2 has nodes, pass 1 finds nothing for 1 and settles 2, and pass 2 then gives 1 the
  // reference of 2.
  for (int pass = 1; pass <= 2; ++pass) {
    for (int i = 0; i < c.NOCC; ++i) {
      if (c.IDATA1[i] >= 1) continue;
      if (readIntoBuffer("HIERARCH", c.IHIERA[i], kGeoBuffer) < 3) {
        MSGPUT("Cannot read hierarchy data");
        MSGSYS("GEOSRF");
      }
      type[static_cast<size_t>(i)] = value(3);
      RSEL73(ierr);
      select(c.IHIERA[i], ierr);
      // The presence of a GNODE table decides whether the occurrence holds its own model data.
      if (ierr == 0) RWND73("GNODE", 0, ierr);
      if (readOk(ierr)) {
        c.IDATA1[i] = c.IHIERA[i];
        QVXHLC(c.highestLoadCase[i], ierr);
        if (ierr < 0) MSGSYS("GEOSRF");
      } else {
        for (int j = 0; j < c.NOCC; ++j) {
          if (j != i && type[static_cast<size_t>(j)] == type[static_cast<size_t>(i)] && c.IDATA1[j] != 0) {
            c.IDATA1[i] = c.IDATA1[j];
            c.highestLoadCase[i] = c.highestLoadCase[j];
            break;
          }
        }
      }
      // Back to reference 0, from which the HIERARCH record of the next occurrence is read.
      select(0, ierr);
      if (ierr != 0) MSGSYS("GEOSRF");
    }
  }
  std::vector<int> seenType;
  std::vector<int> seenCount;
  // Types are numbered in order of first appearance, and occurrences within their type. Types 5,
  // 8, 5 give INDOCC 1001, 2001 and 1002, with NSUP 2. GEOSEL and GEOCUR depend on this coding.
  for (int i = 0; i < c.NOCC; ++i) {
    const int t = type[static_cast<size_t>(i)];
    const auto at = std::find(seenType.begin(), seenType.end(), t);
    if (at == seenType.end()) {
      seenType.push_back(t);
      seenCount.push_back(1);
      c.NSUP = static_cast<int>(seenType.size());
      c.INDOCC[i] = c.NSUP * 1000 + 1;
    } else {
      const size_t k = static_cast<size_t>(at - seenType.begin());
      ++seenCount[k];
      c.INDOCC[i] = static_cast<int>(k + 1) * 1000 + seenCount[k];
    }
  }
  c.current = 0;
}

void GEODAT(std::string_view header, int unit, int start) {
  GeoModelCommon& c = g();
  std::vector<int> list(kMaxOccurrences + 1, 0);
  int n = 1, ierr = 0;
  // Without a hierarchy reference the list stays at one entry, 0, and the loop below runs once for
  // the whole model.
  if (c.IHIERA[0] != 0) {
    QVXGLS(start, "ALL", kMaxOccurrences, list.data(), n, ierr);
    if (ierr != 0) {
      MSGPUT("Cannot write DATE information");
      MSGSYS("GEODAT");
    }
  }
  Text<20> ext;
  QVXEXT("FEM", ext);
  std::vector<int> printed;
  std::vector<float> record(kGeoBuffer);
  for (int k = 0; k < n; ++k) {
    const int reference = list[static_cast<size_t>(k)];
    select(0, ierr);
    int got = readIntoBuffer("HIERARCH", reference, 3);
    // With no HIERARCH record the type comes from IDENT, where it is also value 3.
    if (c.status > kLongerThanBuffer) got = readIntoBuffer("IDENT", 1, 4);
    if (got < 3) {
      MSGPUT("Cannot write DATE information");
      MSGSYS("GEODAT");
    }
    const int type = value(3);
    // Occurrences of one type share their DATE records, so only the first one met is printed.
    if (std::find(printed.begin(), printed.end(), type) != printed.end()) continue;
    printed.push_back(type);
    // Header M1 and type 3 give M1T3 followed by the extension. The title is written only once a
    // DATE record has been read, so a type without any prints nothing.
    const std::string title = std::string(rtrim(header)) + "T" + std::to_string(type) + std::string(rtrim(ext.view()));
    select(reference == 1 ? 0 : reference, ierr);
    RWND73("DATE", 0, ierr);
    bool first = true;
    for (;;) {
      Text<8> name = "DATE";
      int nw = 0, len = kGeoBuffer;
      GREC73(name, nw, record.data(), len, ierr);
      if (!readOk(ierr)) break;
      nw = std::min(nw, kGeoBuffer);
      if (first) {
        rio::write_line(unit, "");
        rio::write_line(unit, " " + title);
        rio::write_line(unit, "");
        first = false;
      }
      // Value 4 is the number of text lines and the packed text starts at value 6.
      const int lines = nw >= 4 ? nint_sat(record[3]) : 0;
      int p = 6;
      for (int l = 0; l < lines && p <= nw; ++l) {
        Text<80> text;
        int chars = 0, words = 0;
        int packed[21] = {};
        const int avail = std::min(21, nw - p + 1);
        // The words carry characters, not numbers, so their bits are copied unchanged; a
        // conversion from float to int would destroy them. avail keeps the copy within the record.
        std::memcpy(packed, record.data() + p - 1, static_cast<size_t>(avail) * 4);
        TXPK00(text, chars, packed, words, 2);
        // p moves on by the words each text used. A count below 1 would never advance, and one
        // above avail would run past the record, so either ends this record.
        if (words < 1 || words > avail) break;
        rio::write_line(unit, " " + std::string(rtrim(text.view())));
        p += words;
      }
      rio::write_line(unit, "");
    }
  }
}

void GEOSET(std::string_view modelPrefix, int inputFile, int outputFile, int& IERR) {
  IERR = 0;
  int inFile = inputFile, out = outputFile, ierr = 0;
  // Must come first, since all later reads go to the file selected here. Its failure is the one
  // error returned to the caller.
  SRES73(inFile, "TEVLIN", out, "TEVLIN", 0, ierr);
  if (ierr != 0) {
    MSGPUT("GEOSET: Error from SRES73, IERR = $$$$");
    MSGIFL(ierr);
    MSGUSE(-1);
    IERR = -1;
    return;
  }
  GEOSRF(1, ierr);
  int print = 0;
  GEOLLC("GET", print);
  // The print unit of the run (6 in a run; tests redirect it).
  int in = 0, printUnit = 6;
  IOUNIT(2, in, printUnit);
  if (print == 1) GEODAT(modelPrefix, printUnit, 1);
}

void GEONSE(int& count) { count = g().NSUP; }

// Counts the entries whose INDOCC / 1000 equals index, so 2003 belongs to superelement 2, and
// reads the figures from the last of them. The data of that occurrence stay selected while current
// is unchanged; call GEOCUR before reading elements or nodes of another one.
void GEOSEL(int index, int& type, int& occurrences, int& elements, int& nodes, int& highestLoadCase) {
  GeoModelCommon& c = g();
  type = occurrences = elements = nodes = highestLoadCase = 0;
  int b = -1;
  for (int i = 0; i < c.NOCC; ++i) {
    if (c.INDOCC[i] / 1000 == index) {
      ++occurrences;
      b = i;
    }
  }
  if (b < 0) return;
  int ierr = 0;
  auto fail = [&]() {
    MSGPUT("Cannot access information on superelement with");
    MSGTXT(1, "index");
    MSGINT(1, index);
    MSGSYS("GEOSEL");
  };
  select(0, ierr);
  if (ierr != 0) fail();
  int got = readIntoBuffer("HIERARCH", c.IDATA1[b], 3);
  // These statuses mean that no hierarchy record exists, so IDENT supplies the type. Any other
  // failure leaves got at 0 and ends the run.
  if (c.status == kOutsideTable || c.status == kEmptyRecord || c.status == kNoTable)
    got = readIntoBuffer("IDENT", 1, 4);
  if (got < 3) fail();
  type = value(3);
  select(c.IDATA1[b], ierr);
  if (ierr != 0) fail();
  nodes = countOf("GNODE", ierr);
  if (ierr != 0) fail();
  elements = countOf("GELMNT1", ierr);
  if (ierr != 0) fail();
  highestLoadCase = c.highestLoadCase[b];
}

// The transformation belongs to the occurrence itself and is read under IHIERA, while nodes and
// elements may lie under another occurrence of the type. The data reference is therefore selected
// last, and that selection is what GEOELE and the node calls read from.
void GEOCUR(int index, int occurrence) {
  GeoModelCommon& c = g();
  auto fail = [&]() {
    MSGPUT("Cannot select superelement with index");
    MSGINT(1, index);
    MSGTXT(1, "and occurrence");
    MSGINT(1, occurrence);
    MSGSYS("GEOCUR");
  };
  // Index 2 and occurrence 3 give 2003. The key is formed in long long so that a large index
  // cannot overflow before the range test.
  const long long key = static_cast<long long>(index) * 1000 + occurrence;
  const int at = key > 0 && key <= 2147483647LL ? GEOFND(static_cast<int>(key), c.INDOCC, c.NOCC) : -1;
  if (at < 1) {
    c.current = 0;
    MSGPUT("Cannot find reference to superelement in INDOCC");
    MSGPUT("Dump of IHIERA, IDATA1 and INDOCC from GEOMOD.INC");
    MSGUSE(5);
    for (int i = 0; i < c.NOCC; ++i) {
      MSGPUT("    $$$$   $$$$$$$$$   $$$$$$$$$   $$$$$$$$$");
      MSGIFL(i + 1);
      MSGIFL(c.IHIERA[i]);
      MSGIFL(c.IDATA1[i]);
      MSGIFL(c.INDOCC[i]);
      MSGUSE(0);
    }
    fail();
  }
  c.current = at;
  const int ref = c.IHIERA[at - 1];
  int ierr = 0;
  select(ref, ierr);
  if (ierr != 0) fail();
  RWND73("IDENT", 0, ierr);
  Text<8> name = "IDENT";
  int nw = 0, len = 4;
  float ident[4] = {};
  GREC73(name, nw, ident, len, ierr);
  if (!readOk(ierr) || nw < 2) fail();
  const int level = nint_sat(ident[1]);
  // The top level has no transformation record; its local axes are the global ones. Every fifth
  // element, 0, 5, 10 and 15, is the diagonal of the 4 x 4 identity.
  if (ref < 2 && level == 1) {
    for (int k = 0; k < 16; ++k) c.transformation[k] = (k % 5 == 0) ? 1.0f : 0.0f;
  } else {
    if (readIntoBuffer("RSUPTRAN", 1, 18) < 18) fail();
    float inverse[16], work[4 * 6];
    int pivot[4], status = 0;
    // The 16 matrix values follow two leading ones in RSUPTRAN. They lead from global to local
    // coordinates, so the inverse is what GEOXFM needs.
    MATINV(c.buffer + 2, 4, inverse, work, pivot, status);
    if (status != 0) {
      MSGPUT("Transformation from global to local coordinates");
      MSGTXT(1, "cannot be inverted.");
      fail();
    }
    std::memcpy(c.transformation, inverse, sizeof inverse);
  }
  select(c.IDATA1[at - 1], ierr);
  if (ierr != 0) fail();
}

void GEOELE(int element, int& external, int& type, int& nodeCount, int* nodes, int capacity) {
  external = type = nodeCount = 0;
  auto unreadable = [&]() {
    MSGPUT("Cannot access information for");
    MSGTXT(1, "element with internal number");
    MSGINT(1, element);
    MSGSYS("GEOELE");
  };
  const int nw = readIntoBuffer("GELMNT1", element, kGeoBuffer);
  if (nw < 4) unreadable();
  external = value(2);
  type = value(4);
  int ierr = 0;
  ELTNOD(type, nodeCount, ierr);
  // The general matrix element has count -1 and is refused here, as its node number does not
  // follow from the type.
  if (ierr != 0 || nodeCount < 0) {
    MSGPUT("Illegal element type:");
    MSGINT(1, type);
    MSGTXT(1, "stored with");
    MSGTXT(1, "element with internal number");
    MSGINT(1, element);
    MSGSYS("GEOELE");
  }
  // The record and the caller's list must both hold every node.
  if (5 + nodeCount > nw || nodeCount > capacity) unreadable();
  for (int k = 1; k <= nodeCount; ++k) nodes[k - 1] = value(5 + k);
}

namespace {
// external is taken out before the GCOORD read overwrites the buffer. The global form applies the
// transformation of the current occurrence, so GEOCUR must have run.
void nodeOf(int node, int& external, float xyz[3], bool global) {
  auto fail = [&]() {
    MSGPUT("Cannot access information for node with internal");
    MSGTXT(1, "number");
    MSGINT(1, node);
    MSGSYS("GEONOD");
  };
  // Read up to the record's reference field (value 3), which the layer checks.
  if (readIntoBuffer("GNODE", node, 4) < 2) fail();
  external = value(2);
  if (readIntoBuffer("GCOORD", node, 5) < 5) fail();
  for (int k = 0; k < 3; ++k) xyz[k] = g().buffer[2 + k];
  if (global) GEOXFM(xyz);
}
}  // namespace

void GEONOD(int node, int& external, float xyz[3]) { nodeOf(node, external, xyz, true); }
void GEONDL(int node, int& external, float xyz[3]) { nodeOf(node, external, xyz, false); }

// Tries the section datatypes in the order listed and stops at the first that holds the number.
// Outer dimension and area then follow from the record by a formula for each datatype, with the
// outer dimension mostly the diagonal of the enclosing rectangle.
void GEOSEC(int section, float& outer, float& area, CharRef name) {
  static const char* const kTypes[] = {"GBARM",  "GIORH",  "GUSYI",  "GCHAN",  "GBOX",   "GPIPE", "GLSEC",
                                       "GIORHR", "GCHANR", "GLSECR", "GPGBOX", "GPGDOW", "GBEAMG"};
  outer = -999999.0f;
  area = 0.0f;
  name.blank();
  float s[kGeoBuffer + 1] = {};
  int count = 0;
  Text<8> found;
  for (const char* t : kTypes) {
    // Reading into s + 1 makes s[k] value k, so the formulas can use record positions directly.
    QVXSEC(t, section, found, count, s + 1, kGeoBuffer);
    if (!rtrim(found.view()).empty()) break;
  }
  if (rtrim(found.view()).empty()) return;
  name = found.view();
  const std::string n(rtrim(found.view()));
  // s[k] is value k of the record; values past the record read as 0.
  for (int k = std::max(count, 0) + 1; k <= kGeoBuffer; ++k) s[k] = 0.0f;
  double d = -999999.0, a = 0.0;
  if (n == "GBARM") {
    d = std::max({diag((s[4] + s[5]) / 2.0, s[3]), double(s[3]), double(s[4]), double(s[5])});
    // Area of a trapezoid: values 10, 4 and 6 give 10 * (4 + 6) / 2 = 50.
    a = s[3] * (s[4] + s[5]) / 2.0;
  } else if (n == "GIORH" || n == "GIORHR") {
    d = std::max({diag((s[5] + s[7]) / 2.0, s[3]), double(s[3]), double(s[5]), double(s[7])});
    // Web between the flanges plus both flanges. Values 300, 10, 150, 15, 150, 15 give 10 * 270 +
    // 2250 + 2250 = 7200.
    a = double(s[4]) * (s[3] - s[6] - s[8]) + double(s[5]) * s[6] + double(s[7]) * s[8];
  } else if (n == "GUSYI") {
    // The flanges may be shifted sideways against each other, so both diagonals are formed and the
    // larger counts.
    d = std::max({diag(s[5] + s[9] - s[6], s[3]), diag(s[8] - s[9] + s[6], s[3]), double(s[3]), double(s[5]),
                  double(s[8])});
    a = double(s[4]) * (s[3] - s[10] - s[7]) + double(s[7]) * s[5] + double(s[10]) * s[8];
  } else if (n == "GCHAN" || n == "GCHANR") {
    d = diag(s[3], s[5]);
    a = 2.0 * s[5] * s[6] + double(s[4]) * (s[3] - 2.0 * s[6]);
  } else if (n == "GBOX") {
    d = diag(s[3], s[7]);
    // Outer rectangle minus the hollow inside it.
    a = double(s[3]) * s[7] - (s[7] - 2.0 * s[4]) * (s[3] - s[5] - s[6]);
  } else if (n == "GPIPE") {
    d = s[4];
    // A wall thickness of 0 is derived from the two diameters. Values 80 and 100 give t = 10 and
    // an area of 1.5707963 * 180 * 10, about 2827.
    const double t = s[5] != 0.0f ? double(s[5]) : (double(s[4]) - s[3]) / 2.0;
    a = 1.5707963 * (double(s[4]) + s[3]) * t;
  } else if (n == "GLSEC" || n == "GLSECR") {
    d = diag(s[3], s[5]);
    a = double(s[4]) * (s[3] - s[6]) + double(s[5]) * s[6];
  } else if (n == "GPGBOX") {
    d = diag(s[3], s[5]);
    a = 2.0 * s[4] * (s[3] - 2.0 * s[6]) + 2.0 * s[6] * s[5];
  } else if (n == "GPGDOW") {
    d = diag(s[3], s[5]);
    a = 2.0 * s[5] * s[6] + (2.0 * s[7] + s[4]) * (s[3] - 2.0 * s[6]);
  } else if (n == "GBEAMG") {
    // The record supplies the area directly, and the outer dimension keeps its marker for unknown.
    d = -999999.0;
    a = s[4];
  }
  outer = static_cast<float>(d);
  area = static_cast<float>(a);
}
