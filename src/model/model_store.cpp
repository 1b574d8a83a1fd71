// The scratch model store: the model files copied into one direct-access
// results file, the superelement hierarchy built for a model without one
// (breadth first over the GELMNT2 connections), the transformations and
// occurrence indices of every superelement.
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "frame/message.h"
#include "model/datatype_catalogue.h"
#include "model/model_services.h"
#include "model/model_store.h"
#include "model/toolkit.h"
#include "platform/numconv.h"
#include "results/results_files.h"

namespace {

// Statuses of the results-file calls that callers here treat as conditions to be sorted out, not
// as plain failures: the end of a record scan, a record cut to the buffer, no table or group, and
// no such reference.
constexpr int kEndOfGroup = 7303;
constexpr int kLongerThanBuffer = 7304;
constexpr int kNoTable = 7309;
constexpr int kUnknownGroup = 7331;
constexpr int kNoReference = 7345;
// CREHIR needs children + 8 values, so this room takes 1016 children of one superelement;
// kMaxReferences stops a hierarchy before that.
constexpr int kBuffer = 1024;
constexpr int kListRoom = 1024;
// Room for the type list of QVXQVD and also for one whole HIERARCH record in QVXIND.
constexpr int kTypesRoom = 1000;
// Hierarchy references the transfer hands out: a model whose files name
// each other as children would otherwise grow without end.
constexpr int kMaxReferences = 1000;

// Set by GEOQVD once the open has succeeded, so that its next call knows there is a file to close
// first.
bool storeOpen = false;

// A record longer than the buffer counts as read, because its leading values are all the callers
// use.
bool readOk(int ierr) { return ierr == 0 || ierr == kLongerThanBuffer; }

// "ERROR FROM <routine>, IERR= $$$$$" with the status, severity -1.
void layerError(std::string_view routine, int status) {
  // The $ field is filled by the MSGIFL after it, so the text has to be put first and MSGUSE,
  // which issues the message, comes last.
  MSGPUT("ERROR FROM " + std::string(routine) + ", IERR= $$$$$");
  MSGIFL(status);
  MSGUSE(-1);
}

// Hands CSEL73 a local copy, so callers may pass constants and expressions and keep their own
// reference unchanged.
void select(int reference, int& ierr) {
  int r = reference;
  CSEL73(r, ierr);
}

// Record of IDGR with reference value ref; values delivered in v, their
// number returned (0 with ierr set when the read failed).
int readRecord(std::string_view IDGR, int ref, float* v, int room, int& ierr) {
  int nw = 0, len = room;
  GRES73(IDGR, nw, &ref, 1, v, len, ierr);
  // A cut record is reported as a good read of room values: a HIERARCH record with 3 children
  // holds 11 values, and a caller with room for 8 gets 8 and status 0.
  if (ierr == kLongerThanBuffer) ierr = 0;
  return ierr == 0 ? std::min(nw, room) : 0;
}

// The next record of IDGR in its pointer-table order.
int nextRecord(std::string_view IDGR, float* v, int room, int& ierr) {
  Text<8> name = IDGR;
  int nw = 0, len = room;
  GREC73(name, nw, v, len, ierr);
  // Unlike readRecord this leaves the longer-than-buffer status in ierr, so a caller must test it
  // with readOk, or clear it before comparing with 0.
  return readOk(ierr) ? std::min(nw, room) : 0;
}

// The number comes back whatever the status, so a caller has to look at ierr before relying on it.
int count(std::string_view IDGR, int& ierr) {
  int nrec = 0, refs[3] = {}, nref = 0;
  GNRC73(IDGR, nrec, refs, nref, ierr);
  return nrec;
}

// 4x4 matrices by columns.
void multiply(const float a[16], const float b[16], float c[16]) {
  // Forms c = a b. The result is written while a and b are still being read, so c must not be the
  // same array as either; QVXTRA goes through a separate product for this reason.
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      double s = 0.0;
      // Summed in double and rounded to float once, which keeps long products of transformations
      // from gathering rounding errors at every term.
      for (int k = 0; k < 4; ++k) s += static_cast<double>(a[i + 4 * k]) * b[k + 4 * j];
      c[i + 4 * j] = static_cast<float>(s);
    }
}

void identity(float m[16]) {
  // Elements 0, 5, 10 and 15 are the diagonal of a 4x4 matrix.
  for (int k = 0; k < 16; ++k) m[k] = (k % 5 == 0) ? 1.0f : 0.0f;
}

// One entry of the transfer queue.
struct Pending {
  // Reference of the parent, not its type; equal values in successive entries mark children of the
  // same parent.
  int parent = 0;
  int reference = 0;
  // From value 4 of the parent's GELMNT2 record; an entry with a type below 1 is passed over by
  // the transfer.
  int type = 0;
};

// Saves the store's groups as superelement 1, releases them and selects
// reference again; IERR -1 after the failing call's report.
void saveAndReselect(int reference, int& IERR) {
  int ierr = 0;
  PSEL73(1, ierr);  // the store's first superelement
  // Only a negative status stops here; a positive one is a condition, as with the puts, and the
  // release goes on.
  if (ierr < 0) {
    layerError("PSEL73", ierr);
    IERR = -1;
    return;
  }
  RSEL73(ierr);
  select(reference, ierr);
  if (ierr != 0) {
    layerError("CSEL73", ierr);
    IERR = -1;
  }
}

}  // namespace

// Reads level and type from the IDENT record of reference, counts its GELMNT2 records as children,
// and puts the finished HIERARCH record into the first superelement's set, not into the set of
// reference. On success reference is selected again. The caller must hand out the children under
// the same numbers, starting at nextFree, since the record already names them.
void CREHIR(int parent, int reference, int nextFree, int& children, int bufferLength, float* buffer, int& IERR) {
  IERR = 0;
  children = 0;
  // The fixed part of the record takes 8 values; the full length is tested again below once the
  // children are counted.
  if (bufferLength < 8) {
    MSGPUT("ERROR FROM CREHIR, SIZE OF RBUF TOO SMALL.");
    MSGUSE(-1);
    IERR = -1;
    return;
  }
  int ierr = 0;
  RSEL73(ierr);
  select(reference, ierr);
  if (ierr != 0) {
    layerError("CSEL73", ierr);
    IERR = -1;
    return;
  }
  RWND73("IDENT", 0, ierr);
  float ident[8] = {};
  const int nw = nextRecord("IDENT", ident, 5, ierr);
  if (!readOk(ierr) || nw < 3) {
    layerError("GREC73", ierr);
    IERR = -1;
    return;
  }
  const int level = nint_sat(ident[1]);
  const int type = nint_sat(ident[2]);
  // A first-level superelement asked for as reference 0 gets no record. Given as reference 1 it
  // does get one, with no children.
  if (level == 1 && reference == 0) {
    IERR = 1;
    return;
  }
  if (level >= 2) {
    children = count("GELMNT2", ierr);
    // A superelement without a GELMNT2 table or group simply has no children; other statuses are
    // failures.
    if (ierr == kNoTable || ierr == kUnknownGroup) {
      ierr = 0;
      children = 0;
    }
    if (ierr != 0) {
      layerError("GNRC73", ierr);
      IERR = -1;
      return;
    }
    if (bufferLength < children + 8) {
      MSGPUT("ERROR FROM CREHIR, SIZE OF RBUF TOO SMALL.");
      MSGUSE(-1);
      IERR = -1;
      return;
    }
  }
  // References 0 and 1 both stand for the first superelement, and the record carries 1 for either.
  const int ref = std::max(reference, 1);
  // With nextFree 2 and 3 children the record is 11 values long: length 11, reference, type,
  // occurrence index, level, transformation reference, parent, 3, and then the child references 2,
  // 3 and 4.
  buffer[0] = static_cast<float>(children + 8);
  buffer[1] = static_cast<float>(ref);
  buffer[2] = static_cast<float>(type);
  // Zero means no occurrence index yet; QVXIND fills it in later.
  buffer[3] = 0.0f;
  buffer[4] = static_cast<float>(level);
  buffer[5] = static_cast<float>(ref);
  buffer[6] = static_cast<float>(parent);
  buffer[7] = static_cast<float>(children);
  for (int k = 1; k <= children; ++k) buffer[8 + k - 1] = static_cast<float>(nextFree + k - 1);
  RSEL73(ierr);
  select(1, ierr);
  // The first set need not exist at this point, so a missing reference is accepted and the put
  // goes ahead.
  if (ierr != 0 && ierr != kNoReference) {
    layerError("CSEL73", ierr);
    IERR = -1;
    return;
  }
  int len = children + 8;
  PRES73("HIERARCH", children + 8, buffer, len, ierr);
  if (ierr < 0) {
    layerError("PRES73", ierr);
    IERR = -1;
    return;
  }
  saveAndReselect(reference, IERR);
}

// Finds the parent's GELMNT2 record with the given sequence number, checks that it names the
// expected type, and turns its 3x3 matrix and translation into the 4x4 HSUPTRAN record stored in
// the first set under reference. The parent's groups must therefore already be in the store.
void CREHSU(int parent, int reference, int type, int sequence, int& IERR) {
  IERR = 0;
  int ierr = 0;
  select(parent == 1 ? 0 : parent, ierr);
  if (ierr != 0) {
    layerError("CSEL73", ierr);
    IERR = -1;
    return;
  }
  RWND73("GELMNT2", 0, ierr);
  if (ierr != 0) {
    MSGPUT("$$$$$");
    MSGIFL(ierr);
    MSGUSE(-1);
    IERR = -1;
    return;
  }
  float v[18] = {};
  for (;;) {
    const int nw = nextRecord("GELMNT2", v, 18, ierr);
    // Running off the end of the records also lands here, so a sequence number that is not found
    // is a failure.
    if (!readOk(ierr)) {
      layerError("GREC73", ierr);
      IERR = -1;
      return;
    }
    // Too short to hold a sequence number: passed over.
    if (nw < 2) continue;
    const int s = nint_sat(v[1]);
    if (s == sequence) {
      // The translation ends at v[16], so 17 values are needed.
      if (nw < 17) {
        layerError("GREC73", ierr);
        IERR = -1;
        return;
      }
      break;
    }
    // The scan relies on ascending sequence numbers: once a larger one turns up, the wanted one is
    // missing. This exit gives no message of its own.
    if (s > sequence) {
      IERR = -1;
      return;
    }
  }
  // Guards the match between the caller's counting and the parent's records: a wrong sequence
  // number would otherwise attach another element's transformation.
  if (nint_sat(v[3]) != type) {
    MSGPUT("ERROR FROM CREHSU");
    MSGUSE(-1);
    IERR = -1;
    return;
  }
  float record[18] = {};
  record[0] = 18.0f;
  record[1] = static_cast<float>(reference);
  float* m = record + 2;
  // Column by column, with a zero fourth row put in: v[5] to v[7] go to m[0] to m[2], v[8] to
  // v[10] go to m[4] to m[6], and the translation v[14] to v[16] goes to m[12] to m[14].
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) m[r + 4 * c] = v[5 + 3 * c + r];
    m[3 + 4 * c] = 0.0f;
  }
  for (int r = 0; r < 3; ++r) m[r + 12] = v[14 + r];
  m[15] = 1.0f;
  RSEL73(ierr);
  select(0, ierr);
  if (ierr != 0) {
    layerError("CSEL73", ierr);
    IERR = -1;
    return;
  }
  int len = 18;
  PRES73("HSUPTRAN", 18, record, len, ierr);
  if (ierr < 0) {
    layerError("PRES73", ierr);
    IERR = -1;
    return;
  }
  saveAndReselect(reference, IERR);
}

// Climbs from reference by the parent value of each HIERARCH record and multiplies each level's
// matrix on at the right. For reference 5 under 2 under 1 and stop 1 the result is T5 T2. The
// first set is left selected, so a caller working on another set must select it again.
void QVXTRA(int reference, int stop, float matrix[16], int& IERR) {
  IERR = 0;
  int ierr = 0;
  select(0, ierr);
  identity(matrix);
  int r = reference;
  // Each step climbs one level: more steps than references means a loop.
  for (int steps = 0; steps <= 100000; ++steps) {
    float h[8] = {};
    // The parent is value 7, so a shorter record cannot be climbed from.
    if (readRecord("HIERARCH", r, h, 8, ierr) < 7) {
      IERR = -1;
      return;
    }
    const int transformation = nint_sat(h[5]);
    const int parent = nint_sat(h[6]);
    float t[18] = {};
    // The matrix is looked up by the transformation reference in value 6, which need not equal the
    // superelement's reference in a hierarchy that came with the model.
    if (readRecord("HSUPTRAN", transformation, t, 18, ierr) < 18) {
      IERR = -1;
      return;
    }
    float product[16];
    multiply(matrix, t + 2, product);
    std::memcpy(matrix, product, sizeof product);
    // Tested after the multiplication, so the matrix of reference itself is included and that of
    // stop is not.
    if (parent == stop) return;
    // The top, or a record that is its own parent, has been met without passing the stop: there is
    // nothing further to climb. CREHIR writes the top with itself as parent.
    if (parent == 1 || parent == r) {
      IERR = -2;
      return;
    }
    r = parent;
  }
  IERR = -1;
}

// Gives a reference its own stored set with the transformation up to the top in RSUPTRAN. A
// reference without a set first gets an IDENT record made from its HIERARCH record; one that
// already has RSUPTRAN is left as it is.
void QVXSUP(int reference, std::string_view option, int& IERR) {
  IERR = 0;
  int ierr = 0;
  select(reference, ierr);
  bool absent = false;
  if (ierr == kNoReference) {
    absent = true;
  } else if (ierr != 0) {
    IERR = -1;
    return;
  }
  // IFDATA passes over references without a set and IFEMPTY those with one; any other option, such
  // as ALWAYS, handles both.
  if ((text_eq(option, "IFDATA") && absent) || (text_eq(option, "IFEMPTY") && !absent)) return;
  float record[18] = {};
  if (!absent) {
    const int n = count("RSUPTRAN", ierr);
    if (ierr == 0 && n > 0) return;
    if (!(ierr == 0 || ierr == kNoTable || ierr == kUnknownGroup)) {
      IERR = -1;
      return;
    }
  }
  int status = 0;
  // The matrix goes straight into the record behind its length and reference values, which are
  // filled in further down.
  QVXTRA(reference, 1, record + 2, status);
  if (status != 0) {
    IERR = -1;
    return;
  }
  if (absent) {
    float h[8] = {};
    select(0, ierr);
    if (readRecord("HIERARCH", reference, h, 8, ierr) < 5) {
      IERR = -1;
      return;
    }
    // The IDENT record goes into the reference's own new set, not into the
    // groups of the first set that were selected for the read.
    RSEL73(ierr);
    if (ierr == 0) select(reference, ierr);
    if (ierr != 0 && ierr != kNoReference) {
      IERR = -1;
      return;
    }
    // Level and type from HIERARCH values 5 and 3, in the places where CREHIR reads them from an
    // IDENT record.
    float ident[4] = {4.0f, h[4], h[2], 0.0f};
    int len = 4;
    PRES73("IDENT", 4, ident, len, ierr);
    if (ierr < 0) {
      IERR = -1;
      return;
    }
  } else {
    // QVXTRA left the first set selected; without this the RSUPTRAN record would go there.
    select(reference, ierr);
  }
  record[0] = 18.0f;
  record[1] = 1.0f;
  int len = 18;
  PRES73("RSUPTRAN", 18, record, len, ierr);
  // Positive statuses of a put are conditions (a pointer table extended).
  if (ierr > 0) ierr = 0;
  if (ierr == 0) PSEL73(reference, ierr);
  if (ierr > 0) ierr = 0;
  if (ierr == 0) RSEL73(ierr);
  if (ierr != 0) IERR = -1;
}

// Keeps an index already given; otherwise gives one more than the largest index among the other
// references of the same type. The first reference of a type gets 1; if others hold 1 and 2, this
// one gets 3. Numbers therefore follow the order of the calls.
void QVXIND(int reference, int& index, int& IERR) {
  IERR = 0;
  index = 0;
  select(0, IERR);
  if (IERR != 0) return;
  std::vector<float> h(kTypesRoom);
  const int nw = readRecord("HIERARCH", reference, h.data(), kTypesRoom, IERR);
  if (IERR != 0) return;
  if (nw < 8) {
    IERR = -7356;
    return;
  }
  if (nint_sat(h[3]) > 0) {
    index = nint_sat(h[3]);
    return;
  }
  const int type = nint_sat(h[2]);
  int largest = 0;
  RWND73("HIERARCH", 0, IERR);
  if (IERR != 0) return;
  std::vector<float> other(kTypesRoom);
  for (;;) {
    // Kept apart from IERR so that the normal end of the scan is not handed to the caller as a
    // failure.
    int ierr = 0;
    const int n = nextRecord("HIERARCH", other.data(), kTypesRoom, ierr);
    if (ierr == kEndOfGroup) break;
    if (!readOk(ierr)) {
      IERR = ierr;
      return;
    }
    if (n >= 4 && nint_sat(other[2]) == type && nint_sat(other[1]) != reference)
      largest = std::max(largest, nint_sat(other[3]));
  }
  index = largest + 1;
  h[3] = static_cast<float>(index);
  int ref = reference, nrec = 8;
  // Writes the record back at the length it was read with, so the child references behind value 8
  // survive the update.
  PREM73("HIERARCH", nw, &ref, 1, 1, h.data(), nrec, IERR);
  if (IERR > 0) IERR = 0;
}

void QVXQVD(const int* list, int n, std::string_view readOption, std::string_view indexOption,
            std::string_view updateOption, std::string_view prefix, std::string_view kind,
            std::string_view loadOption, int mdFile, int unit, int printLevel, int& IERR) {
  IERR = 0;
  if (n < 1) return;
  std::vector<int> types(kTypesRoom, 0);
  int ntypes = 0;
  // QVXSUP knows no option ALL, so it is translated; other values are passed on trimmed.
  const std::string supOption = text_eq(indexOption, "ALL") ? "ALWAYS" : std::string(rtrim(indexOption));
  const bool one = text_eq(readOption, "ONE");
  auto entered = [&](int type) { return std::find(types.begin(), types.begin() + ntypes, type) != types.begin() + ntypes; };
  int ierr = 0;
  // First pass: notes the types whose node records are already in the store, so that the second
  // pass does not read their files again.
  if (one) {
    select(0, ierr);
    for (int k = 0; k < n; ++k) {
      float h[4] = {};
      if (readRecord("HIERARCH", list[k], h, 4, ierr) < 3) continue;
      const int type = nint_sat(h[2]);
      if (entered(type)) continue;
      select(nint_sat(h[1]), ierr);
      if (ierr == 0) {
        float node[8] = {};
        readRecord("GNODE", 1, node, 8, ierr);
        // A readable first GNODE record is taken as the sign that the type's data is present.
        if (ierr == 0 && ntypes < kTypesRoom) types[static_cast<size_t>(ntypes++)] = type;
      }
      // The next HIERARCH record is in the first set, so that set must be selected again.
      select(0, ierr);
    }
    select(0, ierr);
  }
  for (int k = 0; k < n; ++k) {
    int type = 0;
    bool read = true;
    if (one) {
      select(0, ierr);
      float h[4] = {};
      if (readRecord("HIERARCH", list[k], h, 4, ierr) >= 3) {
        type = nint_sat(h[2]);
        if (entered(type)) {
          read = false;
        } else if (ntypes < kTypesRoom) {
          types[static_cast<size_t>(ntypes++)] = type;
        }
      }
    }
    if (read) {
      int status = 0;
      // The type is still 0 unless ONE was asked for and the HIERARCH record could be read; QVXRET
      // then looks it up.
      QVXRET(prefix, list[k], type, kind, mdFile, unit, printLevel, status);
      // An unread superelement is passed over, completion included, and the rest of the list goes
      // on without setting IERR.
      if (status != 0) continue;
      if (!text_eq(loadOption, "NONE") && text_eq(text_sub(kind, 1, 3), "FEM")) {
        QVXLOD(prefix, list[k], loadOption, mdFile, unit, -printLevel, status);
        // Only a negative status counts; a load file that cannot be read does not keep the
        // superelement from being completed.
        if (status < 0) continue;
      }
    }
    if (!text_eq(indexOption, "NONE")) {
      int status = 0;
      QVXSUP(list[k], supOption, status);
      if (status != 0) {
        IERR = -3;
        return;
      }
    }
  }
  // Done in a second loop, once the whole list has been read and completed.
  if (text_eq(updateOption, "UPDATE")) {
    for (int k = 0; k < n; ++k) {
      int index = 0, status = 0;
      QVXIND(list[k], index, status);
      if (status != 0) {
        IERR = -2;
        return;
      }
    }
  }
}

void QVXHIR(std::string_view, std::string_view, std::string_view updateOption, std::string_view prefix,
            std::string_view stem, int ISETOP, std::string_view loadOption, int mdFile, int unit, int printLevel,
            int& IERR) {
  IERR = 0;
  // Reference 1 is the top, so children start at 2.
  int nextFree = 2;
  std::deque<Pending> queue;
  auto transferError = [&]() {
    MSGPUT("ERROR FROM TRANSFERRING SUPERELEMENT $$$$$$$$");
    MSGIFL(ISETOP);
    MSGUSE(-1);
    IERR = -1;
  };
  int status = 0;
  QVXREH(prefix, stem, ISETOP, "FEM", loadOption, mdFile, unit, printLevel, status);
  if (status != 0) {
    transferError();
    return;
  }
  int ierr = 0;
  select(1, ierr);
  // The top file brought its own hierarchy: building another would duplicate it, so the caller is
  // told by status 1 to read the lower superelements itself.
  if (count("HIERARCH", ierr) >= 1 && ierr == 0) {
    IERR = 1;
    return;
  }
  std::vector<float> buffer(kBuffer);
  int children = 0;
  CREHIR(1, 1, nextFree, children, kBuffer, buffer.data(), status);
  if (status == 1) return;
  if (status != 0) {
    MSGPUT("ERROR CREATING TOP LEVEL HIERARCH CARD");
    MSGUSE(-1);
    IERR = -1;
    return;
  }
  // Type and parent of every reference handed out: a superelement that
  // contains its own type (through any number of levels) never ends.
  std::vector<int> typeOf(2, 0), parentOf(2, 0);
  typeOf[1] = nint_sat(buffer[2]);
  // Climbs from parent to the top looking for the type. With a top of type 10 holding type 20 as
  // reference 2, a type 10 found inside reference 2 meets the top and is refused.
  auto containsItself = [&](int parent, int type) {
    for (int r = parent, steps = 0; r >= 1 && steps < kMaxReferences; r = parentOf[static_cast<size_t>(r)], ++steps) {
      if (typeOf[static_cast<size_t>(r)] == type) return true;
      if (r == 1) break;
    }
    return false;
  };
  // Records type and parent at the moment of queueing, because the checks for deeper levels climb
  // through these two lists.
  auto hand = [&](int parent, int reference, int type) {
    if (static_cast<int>(typeOf.size()) <= reference) {
      typeOf.resize(static_cast<size_t>(reference) + 1, 0);
      parentOf.resize(static_cast<size_t>(reference) + 1, 0);
    }
    typeOf[static_cast<size_t>(reference)] = type;
    parentOf[static_cast<size_t>(reference)] = parent;
    queue.push_back({parent, reference, type});
  };
  select(1, ierr);
  for (int i = 1; i <= children; ++i) {
    float v[18] = {};
    const int nw = readRecord("GELMNT2", i, v, 18, ierr);
    if (ierr != 0 || nw < 4) {
      MSGPUT("ERROR FROM GREM73, IERR = $$$$$$");
      // A record that was read but is too short has no status of its own, so -7356 is reported for
      // it.
      MSGIFL(ierr != 0 ? ierr : -7356);
      MSGUSE(-1);
      IERR = -1;
      return;
    }
    if (containsItself(1, nint_sat(v[3]))) {
      MSGPUT("SUPERELEMENT TYPE $$$$$$$$ CONTAINS ITSELF");
      MSGIFL(nint_sat(v[3]));
      MSGUSE(-1);
      transferError();
      return;
    }
    hand(1, nextFree + i - 1, nint_sat(v[3]));
  }
  if (nextFree + children > kMaxReferences) {
    transferError();
    return;
  }
  nextFree += children;
  int sequence = 0, lastParent = -1;
  while (!queue.empty()) {
    const Pending e = queue.front();
    // Children of one parent lie next to each other in the queue in sequence order, so counting
    // them gives the GELMNT2 sequence number. References 2 and 3 under 1 get 1 and 2; reference 4
    // under 2 starts again at 1.
    sequence = e.parent == lastParent ? sequence + 1 : 1;
    lastParent = e.parent;
    if (e.type > 0) {
      // The file must be in the store first: CREHIR reads the IDENT and GELMNT2 records it brings,
      // and CREHSU then uses those of the parent read earlier.
      QVXRET(prefix, e.reference, e.type, "FEM", mdFile, unit, printLevel, status);
      if (status != 0) {
        MSGPUT("ERROR FROM READING SUPERELEMENT $$$$$$$$");
        MSGIFL(e.type);
        MSGUSE(-1);
        IERR = -1;
        return;
      }
      CREHIR(e.parent, e.reference, nextFree, children, kBuffer, buffer.data(), status);
      if (status == 0) CREHSU(e.parent, e.reference, e.type, sequence, status);
      if (status != 0) {
        transferError();
        return;
      }
      if (children > 0 && nextFree + children > kMaxReferences) {
        MSGPUT("MORE THAN $$$$$$ SUPERELEMENT OCCURRENCES IN THE HIERARCHY");
        MSGIFL(kMaxReferences);
        MSGUSE(-1);
        transferError();
        return;
      }
      if (children > 0) {
        select(e.reference, ierr);
        RWND73("GELMNT2", 0, ierr);
        // The scan is not rewound between children, so it needs the records in ascending sequence;
        // reaching the end before number i leaves a nonzero status and fails the transfer.
        for (int i = 1; i <= children && ierr == 0; ++i) {
          float v[18] = {};
          for (;;) {
            const int nw = nextRecord("GELMNT2", v, 18, ierr);
            if (!readOk(ierr)) break;
            // Clears a longer-than-buffer status, which would otherwise end the loop over the
            // children.
            ierr = 0;
            if (nw >= 4 && nint_sat(v[1]) == i) break;
          }
          if (ierr == 0 && containsItself(e.reference, nint_sat(v[3]))) {
            MSGPUT("SUPERELEMENT TYPE $$$$$$$$ CONTAINS ITSELF");
            MSGIFL(nint_sat(v[3]));
            MSGUSE(-1);
            ierr = -1;
          }
          if (ierr == 0) hand(e.reference, nextFree + i - 1, nint_sat(v[3]));
        }
        if (ierr != 0) {
          transferError();
          return;
        }
        // Moved on only after handing out, so that the queue entries carry the same numbers CREHIR
        // wrote into the parent's record.
        nextFree += children;
      }
    }
    queue.pop_front();
  }
  select(1, ierr);
  const int m = count("HIERARCH", ierr);
  if (m == 0 || ierr > 0) return;
  // Takes references 2 to m as running without gaps; the top needs no transformation to itself.
  for (int r = 2; r <= m; ++r) {
    QVXSUP(r, "ALWAYS", status);
    if (status != 0) {
      transferError();
      return;
    }
  }
  if (text_eq(updateOption, "UPDATE")) {
    select(1, ierr);
    std::vector<int> list(kListRoom);
    int n = 0;
    QVXGLS(1, "ALL", kListRoom, list.data(), n, ierr);
    for (int k = 0; k < n; ++k) {
      int index = 0;
      QVXIND(list[static_cast<size_t>(k)], index, status);
      if (status != 0) {
        MSGPUT("ERROR FROM UPDATING SUPERELEMENT INDICES, I = $$$$$$");
        MSGIFL(k + 1);
        MSGUSE(-1);
        IERR = -1;
        return;
      }
    }
  }
}

// Closes a store left open, opens a fresh scratch file and fills it through QVXHIR. When the top
// file brought its own hierarchy, QVXQVD reads the lower superelements that it lists.
void GEOQVD(std::string_view modelPrefix, int ISETOP, int mdFile, int unit, int& IERR) {
  IERR = 0;
  const std::string name = "R" + std::to_string(ISETOP);
  int ierr = 0;
  if (storeOpen) {
    int in = -unit, out = unit;
    SRES73(in, "FORMATTED", out, "FORMATTED", 0, ierr);
    in = mdFile;
    out = mdFile;
    SRES73(in, "TEVLIN", out, "TEVLIN", 0, ierr);
    CLOS73(0, ierr);
    // Dropped at once, so a failed open below does not leave the flag pointing at a closed file.
    storeOpen = false;
  }
  Text<20> ext;
  QVXEXT("QVD", ext);
  Text<8> status = "SCRATCH";
  OPEN73(mdFile, "", name, ext.view(), status);
  // OPEN73 reports a failure through the status text, which goes in as SCRATCH and comes back as
  // ERROR.
  if (text_eq(status.view(), "ERROR")) {
    MSGPUT("ERROR FROM OPENING SCRATCH QVD FILE");
    MSGUSE(-1);
    IERR = -1;
    return;
  }
  storeOpen = true;
  if (ISETOP < 0) return;
  int hir = 0;
  QVXHIR(" ", " ", "UPDATE", modelPrefix, " ", ISETOP, "NONE", mdFile, unit, 0, hir);
  if (hir < 0) {
    MSGPUT("GEOQVD: Error from QVXHIR, IERR = $$$$");
    MSGIFL(hir);
    MSGUSE(-1);
    IERR = -1;
    return;
  }
  // A hierarchy built by QVXHIR is already read, completed and indexed; only status 1 leaves work
  // to do.
  if (hir != 1) return;
  int first = 0;
  CSEL73(first, ierr);
  std::vector<int> list(kListRoom);
  int n = 0;
  if (ierr == 0) QVXGLS(1, "ALL", kListRoom, list.data(), n, ierr);
  if (ierr != 0) {
    MSGPUT("GEOQVD: Error from QVXGLS, IERR = $$$$");
    MSGIFL(ierr);
    MSGUSE(-1);
    IERR = -1;
    return;
  }
  if (n > 1) {
    // Passes over the first entry of the list built from reference 1. ONE reads each type once,
    // ALL completes every reference, and KEEP leaves the occurrence indices alone.
    QVXQVD(list.data() + 1, n - 1, "ONE", "ALL", "KEEP", modelPrefix, "FEM", "NONE", mdFile, unit, 0, ierr);
    if (ierr != 0) {
      MSGPUT("GEOQVD: Error from QVXQVD, IERR = $$$$");
      MSGIFL(ierr);
      MSGUSE(-1);
      IERR = -1;
    }
  }
}

void reset_model_store_state() { storeOpen = false; }
