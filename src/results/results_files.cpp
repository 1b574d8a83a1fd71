// Reading data groups of the formatted input slot, least form until the
// direct-access reading is built: the file is read into a record store by
// data group (see results_files.h).
#include "results/results_files.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/numconv.h"
#include "platform/record_io.h"
#include "results/results_state.h"

namespace {

struct StoredRecord {
  std::vector<float> values;            // first-line values, then continuation values
  bool hasNameLine = false;
  std::string nameLine;                 // text of the name line
  std::vector<std::string> textLines;   // text lines
};

struct Group {
  std::vector<StoredRecord> records;
  int position = 0;  // records already returned by GREC73
};

// The records of the input slot's file, read on the first request after the
// slot was chosen.
struct InputStore {
  int slot = 0;                // slot whose file is loaded, 0 none
  int unit = 0;
  bool loaded = false;
  int loadStatus = 0;          // 0 or -7326
  std::map<std::string, Group> groups;  // by name without trailing blanks
};

InputStore gSlot;

constexpr int kEndOfGroup = 7303;
constexpr int kLongerThanBuffer = 7304;
constexpr int kOutsideTable = 7305;
constexpr int kNoRecord = 7306;
constexpr int kNoGroup = 7309;
constexpr int kImpossibleKind = -7308;
constexpr int kReadError = -7326;

std::string key(std::string_view name) { return std::string(rtrim(text_sub(name, 1, 8))); }

bool isNameTextGroup(std::string_view name) {
  return name.substr(0, 2) == "TD" || name == "TSLAYER" || name == "TSOILPRF";
}

// Characters c + 9 .. c + 8 + n of a line written "(8X,A)", blank-filled to n.
std::string textAfterBlanks(const std::string& line, int n) {
  return padded(text_sub(line, 9, 8 + n), n);
}

// Reads the whole file of the slot into the store.
int loadSlot() {
  gSlot.groups.clear();
  const int unit = gSlot.unit;
  if (rio::rewind(unit) != 0) return kReadError;
  int width = 16;
  std::string line;
  bool havePending = false;  // a first line read ahead
  for (;;) {
    if (!havePending) {
      const int ios = rio::read_line(unit, line);
      if (ios == rio::IOS_EOF) return 0;
      if (ios != 0) return kReadError;
    }
    havePending = false;
    const std::string name = key(padded(line, 8));
    if (name.empty()) continue;  // a stray continuation line
    const std::string_view valueFormat = width == 24 ? "(8X,4E24.16)" : "(8X,4E16.8)";
    StoredRecord rec;
    rec.values.assign(4, 0.0f);
    if (rio::readi(line, valueFormat, rio::arr(rec.values.data(), 4)) != 0) return kReadError;

    if (name.rfind("FORMAT", 0) == 0) {
      if (name == "FORMAT24") width = 24;
      else if (name == "FORMAT16") width = 16;
      continue;
    }
    if (name == "IEND") {
      const int b = nint_sat(rec.values[0]);
      if (b == 0 || b == 2 || b == 4) return 0;
      continue;
    }
    // Text lines counted by the header, then blank-named continuation lines.
    const bool plainText = name == "DATE" || name == "TEXT";
    int nameLines = 0, textLines = 0, nameChars = 0, textChars = 72;
    if (plainText) {
      textLines = std::max(0, nint_sat(rec.values[2]));
    } else if (isNameTextGroup(name)) {
      const int c1 = nint_sat(rec.values[2]), c2 = nint_sat(rec.values[3]);
      nameLines = std::max(0, c1 / 100);
      nameChars = std::min(std::max(0, c1 % 100), 64);
      textLines = std::max(0, c2 / 100);
      textChars = std::min(std::max(0, c2 % 100), 64);
    }
    for (int k = 0; k < nameLines + textLines; ++k) {
      const int ios = rio::read_line(unit, line);
      if (ios == rio::IOS_EOF) break;  // the file ends inside the record: keep what was read
      if (ios != 0) return kReadError;
      if (plainText) {
        rec.textLines.push_back(padded(line, 72));
      } else if (k < nameLines) {
        if (k == 0) {
          rec.hasNameLine = true;
          rec.nameLine = textAfterBlanks(line, nameChars);
        }
      } else {
        rec.textLines.push_back(textAfterBlanks(line, textChars));
      }
    }
    if (nameLines + textLines == 0) {
      for (;;) {
        const int ios = rio::read_line(unit, line);
        if (ios == rio::IOS_EOF) break;
        if (ios != 0) return kReadError;
        if (!is_blank(text_sub(line, 1, 8))) {
          havePending = true;
          break;
        }
        float v[4] = {};
        if (rio::readi(line, valueFormat, rio::arr(v, 4)) != 0) return kReadError;
        rec.values.insert(rec.values.end(), v, v + 4);
      }
    }
    gSlot.groups[name].records.push_back(std::move(rec));
  }
}

// 0 when the slot's records are available, else the status to return.
int ready() {
  const int slot = results::st().inputSlot;
  if (!results::isFormatted(slot)) return kImpossibleKind;
  const int unit = results::inputFile();
  if (gSlot.slot != slot || gSlot.unit != unit) {
    gSlot = InputStore();
    gSlot.slot = slot;
    gSlot.unit = unit;
  }
  if (!gSlot.loaded) {
    gSlot.loadStatus = loadSlot();
    gSlot.loaded = true;
    if (gSlot.loadStatus != 0) gSlot.groups.clear();
  }
  return gSlot.loadStatus;
}

Group* findGroup(std::string_view name) {
  auto it = gSlot.groups.find(key(name));
  return it == gSlot.groups.end() ? nullptr : &it->second;
}

// The named group of the loaded slot; null with IERR set when the slot is
// not ready or has no such group.
Group* readyGroup(std::string_view name, int& IERR) {
  IERR = ready();
  if (IERR != 0) return nullptr;
  Group* g = findGroup(name);
  if (!g) IERR = kNoGroup;
  return g;
}

int reference(const StoredRecord& r, int k) { return nint_sat(r.values[static_cast<size_t>(k)]); }

}  // namespace

void GNRC73(std::string_view IDGR, int& NREC, int* IREF, int& NREF, int& IERR) {
  NREC = 0;
  NREF = 3;
  for (int k = 0; k < 3; ++k) IREF[k] = 0;
  const Group* g = readyGroup(IDGR, IERR);
  if (!g) return;
  NREC = static_cast<int>(g->records.size());
  for (const StoredRecord& r : g->records)
    for (int k = 0; k < 3; ++k) IREF[k] = std::max(IREF[k], reference(r, k + 1));
}

void RWND73(std::string_view IDGR, int, int& IERR) {
  Group* g = readyGroup(IDGR, IERR);
  if (!g) return;
  g->position = 0;
  if (g->records.empty()) IERR = kEndOfGroup;
}

void GREC73(CharRef IDGR, int& NW, float* RECORD, int& LENREC, int& IERR) {
  NW = 0;
  Group* g = readyGroup(IDGR, IERR);
  if (!g) return;
  if (g->position >= static_cast<int>(g->records.size())) {
    g->position = 0;
    IERR = kEndOfGroup;
    return;
  }
  const StoredRecord& r = g->records[static_cast<size_t>(g->position++)];
  const int available = static_cast<int>(r.values.size());
  const int words = std::max(0, nint_sat(r.values[0]));
  if (words > available) {  // continuation lines missing on the file
    IERR = kReadError;
    return;
  }
  const int room = std::max(0, LENREC);
  // The header values are always delivered, as the first line holds them.
  for (int k = 0; k < std::min({4, room, available}); ++k) RECORD[k] = r.values[static_cast<size_t>(k)];
  NW = words;
  if (words > room) {
    NW = room;
    IERR = kLongerThanBuffer;
  }
  for (int k = 4; k < NW; ++k) RECORD[k] = r.values[static_cast<size_t>(k)];
}

void GTXT73(std::string_view IDGR, const int* IREF, int NIREF, CharRef TNAME, int& NNAM, int MAXLIN,
            char* TLINE, int lineLength, int& NLIN, int& IERR) {
  NNAM = 0;
  NLIN = 0;
  const Group* g = readyGroup(IDGR, IERR);
  if (!g) return;
  const int want = NIREF > 0 ? IREF[0] : 0;
  int largest = 0;
  const StoredRecord* found = nullptr;
  for (const StoredRecord& r : g->records) {
    largest = std::max(largest, reference(r, 1));
    if (!found && reference(r, 1) == want) found = &r;
  }
  if (want < 1 || want > largest) {
    IERR = kOutsideTable;
    return;
  }
  if (!found) {
    IERR = kNoRecord;
    return;
  }
  if (found->hasNameLine) {
    NNAM = 1;
    TNAME = found->nameLine;
  }
  NLIN = std::min(static_cast<int>(found->textLines.size()), std::max(0, MAXLIN));
  for (int k = 0; k < NLIN; ++k)
    CharRef(TLINE + static_cast<ptrdiff_t>(k) * lineLength, lineLength) = found->textLines[static_cast<size_t>(k)];
  if (MAXLIN > 0 && NLIN == 0) CharRef(TLINE, lineLength).blank();
}

namespace results {
void resetLeastForm() { gSlot = InputStore(); }
}  // namespace results
