// Administrative data file: which load cases the load files hold, the sea
// state, time step or frequency of each, and the wind profiles used. In
// normal numbering every depth appends its sea states to the file; with
// per-depth numbering the depths only print theirs and the whole file is
// written once at the end of the run.
#include "loads/admin_file.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frame/files.h"
#include "frame/page.h"
#include "frame/run.h"
#include "input/geometry_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "loads/load_file.h"
#include "loads/loads_services.h"
#include "memberloads/memberloads_services.h"
#include "platform/block.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "platform/text.h"
#include "waves/wave_services.h"

// Builds each sea state as a list of named cards, which one routine writes to the interface file
// and another prints on the listing. ORVINP runs once per depth and ORVINP_END once at the end;
// with per-depth numbering the first only prints and keeps the step definitions that the second
// needs for the file. The state block carries the identification number, the kept steps, the sea
// state being printed and the first write error between these calls.
constinit AdminFileState gAdminFileState;

namespace {

int level() { return gPrintControlBlock.traceLevel; }
// Selects the source of the cards: 1 takes waves and steps from the sea-state table, 2 the
// frequency list, and the remaining branch the single simulated sea in gSEASTS.
int loadType() { return gRunControlBlock.LOADFS; }

// The card formats of the file.
constexpr const char* kFormats[5] = {
    "(A4,1X,9F5.0,3G10.4)",      "(A4,1X, F5.0,7G10.4)",        "(A4,1X, F5.0,7(f10.0))",
    "(A4,1X, F5.0,3G10.4,2F10.4)", "(A4,1X, F5.0, 5F10.0)",
};

// The continuation count is one below the first line's where a zero filler takes the leading
// field.
struct CardFormat {
  int format;  // 1..5
  int first;   // values on the first line
  int next;    // values on a continuation line
};

// The tests for load type 3 come before the general LCOM case, which would otherwise catch it.
// WIND has 8 values on continuation lines because it gets no filler.
CardFormat formatOf(std::string_view card) {
  const int lt = loadType();
  if (card == "LOHI") return {1, 12, 12};
  if (card == "WIND") return {2, 8, 8};
  if (card == "TILO" && lt == 3) return {4, 8, 7};
  if (card == "LCOM" && lt == 3) return {5, 8, 7};
  if (card == "LCOM") return {3, 8, 7};
  return {2, 8, 7};  // SEAS, FRLO and TILO of load type 1
}

// ------------------------------------------------------------- the cards

struct Card {
  // Points to a string literal, so copies of a card own nothing here.
  const char* name;
  std::vector<float> values;
};

// Whether sea state k runs at depth row m.
bool activeAt(int k, int m) {
  // Only load type 1 has activity flags by depth. Indices outside the table count as active
  // instead of being looked up.
  if (loadType() != 1) return true;
  if (k < 1 || k > 3000 || m < 1 || m > 20) return true;
  // The flag of depth row 1 is in column 7, that of row 20 in column 26.
  return gSeaStateCountTable.at(k, 6 + m) == 1;
}

// Wind-table row of sea state k (0 none) when the run has wind data.
int windRow(int k) {
  // Column 16 of the sea-state table names the wind row. Anything outside the wind table is
  // treated as no wind, so callers can index with a result of 1 or more.
  if (gWindTable.WindInUseFlag != 1 || k < 1 || k > gSeaStateTable.SEAST.rows()) return 0;
  const int row = nint_sat(gSeaStateTable.SEAST(k, 16));
  return row >= 1 && row <= WindTable::kRows ? row : 0;
}
// Returns 0 for no row, which the callers read as "no wind profile".
float profileIndex(int row) { return row >= 1 ? gWindTable.WIND[row - 1][0] : 0.0f; }

// Step definition of sea state k: SEAST columns 4 to 7 as its depth left
// them, or as they stand.
void stepsOf(int k, float s[4]) {
  const AdminFileState& a = gAdminFileState;
  // Kept steps exist only after ORVINP has run with per-depth numbering. If a sea state ran at
  // several depths, the last one stored applies to all of them.
  const bool kept = k >= 1 && k <= AdminFileState::kSeaStates && a.stepsKept(k) != 0;
  for (int c = 0; c < 4; ++c) s[c] = kept ? a.steps(k, c + 1) : gSeaStateTable.SEAST(k, 4 + c);
}

// The cards of sea state k with identification id; its load cases start at
// base + offset, and offset grows by them.
std::vector<Card> seaStateCards(int k, int id, long long base, long long& offset) {
  const int lt = loadType();
  const float fid = static_cast<float>(id);
  const int wrow = windRow(k);
  const float p = profileIndex(wrow);
  // Gust fatigue needs load type 1, a wind profile above 0 and a 1 in column 17.
  const bool gust = lt == 1 && p > 0.0f && nint_sat(gSeaStateTable.SEAST(k, 17)) == 1;
  std::vector<Card> cards;

  // ADMPRT reads two of these places back: the third value tells gust fatigue (13) and the tenth
  // is the wind profile.
  std::vector<float> lohi = {fid, 0, lt == 2 ? 7.0f : 12.0f, fid, fid, 0, 0, 0, fid, 0};
  if (p > 0.0f) {
    lohi[9] = p;
    if (gust) lohi[2] = 13.0f, lohi[4] = 0.0f;
  }
  cards.push_back({"LOHI", lohi});

  float dir = 0.0f, H = 0.0f, T = 0.0f, L = 0.0f;
  if (lt == 1) {
    const int iw = int_sat(gSeaStateTable.SEAST(k, 1) + 0.1f);
    dir = gSeaStateTable.SEAST(k, 8);
    // A wave number outside the table leaves height, period and length at 0, and the cards are
    // still made.
    if (iw >= 1 && iw <= 3000) H = gWaveTable.WAVE(iw, 2), T = gWaveTable.WAVE(iw, 3), L = gWaveTable.WACO(iw, 1);
  } else if (lt == 2) {
    dir = k <= FrequencySeaStates::kRows ? gFrequencySeaStates.SEASTF(k, 8) : 0.0f;
  } else {
    dir = gSEASTS.at(1), H = gSEASTS.at(3), T = gSEASTS.at(4);
  }
  // DEPTH is read from the global at this moment, so the caller must have set it to the depth the
  // cards are for. ADMPRT picks direction, height, period, depth and mudplane by their positions
  // here.
  cards.push_back({"SEAS", {fid, 0, 1, 7, 1, dir, H, T, DEPTH, static_cast<float>(lt), gGeometryTables.mudplane}});

  // The lambda sees offset by reference, so the numbers must be taken before offset is advanced.
  // Base 101, offset 12 and n = 2 give load case 115.
  const auto lc = [&](long long n) { return static_cast<float>(base + offset + n); };
  std::vector<float> time = {fid, 0, 1}, lcom = {fid, 0, 1};
  if (lt == 1) {
    float s[4];
    stepsOf(k, s);
    float t0 = 0.0f, dt = 0.0f;
    SeaStateStepTimes(nint_sat(s[0]), s[1], s[2], T, L, t0, dt);
    // The sign of the stored step count is dropped and 0.1 added before the conversion, so -18
    // gives 18 steps.
    const int steps = int_sat(std::fabs(s[3]) + 0.1f);
    if (gust) {
      // Gust fatigue takes three load cases whatever the step count and has no TILO card.
      for (int n = 0; n < 3; ++n) lcom.push_back(lc(n));
      offset += 3;
    } else {
      for (int n = 0; n < steps; ++n) {
        // Times come from n dt and not from repeated addition, so rounding does not build up over
        // the steps.
        time.push_back(t0 + static_cast<float>(n) * dt);
        lcom.push_back(lc(n));
      }
      offset += std::max(steps, 0);
      cards.push_back({"TILO", time});
    }
  } else if (lt == 2) {
    // The first entry of the list is the count and the frequencies start at the fourth; the clamp
    // keeps the reads within the list.
    const int n = std::clamp(nint_sat(gWaveFrequencyLists.WAVFRQ(1)), 0, WaveFrequencyLists::kFrequencies);
    for (int j = 1; j <= n; ++j) {
      // Converts rad/s to Hz: 0.62831855 becomes 0.1.
      time.push_back(gWaveFrequencyLists.WAVFRQ(3 + j) / 6.2831855f);
      lcom.push_back(lc(j - 1));
    }
    offset += n;
    cards.push_back({"FRLO", time});
  } else {
    const int steps = int_sat(gSEASTS.at(6) + 0.1f);
    const float start = gSEASTS.at(2), dt = gSEASTS.at(7);
    // A 2 in third place marks a range (start, step, end) instead of single values. Start 10, dt
    // 0.5 and 100 steps give 10, 0.5, 59.5, and the load cases of base 1 run from 1 to 100 by 1.
    // listLines tests the same mark.
    time = {fid, 0, 2, start, dt, start + static_cast<float>(steps - 1) * dt};
    lcom = {fid, 0, 2, lc(0), 1, lc(steps - 1)};
    offset += std::max(steps, 0);
    cards.push_back({"TILO", time});
  }
  cards.push_back({"LCOM", lcom});
  return cards;
}

// The WIND card of wind-table row r: 9 values for the file, the force
// approach as a tenth for the listing.
std::vector<float> windCard(int r) {
  // r must be at least 1; the rows come from windRow through addProfile, which drops 0.
  const float* w = gWindTable.WIND[r - 1];
  const float g = gEnvironmentConstants.gravity;
  // The eighth value expresses the length unit through gravity: 9.81 gives 1 and 32.2 gives about
  // 0.305. Zero gravity gives 0 and avoids the division.
  return {w[0], w[1], w[2], w[3], w[4], w[5], w[6], g != 0.0f ? 9.81f / g : 0.0f, w[7], w[8]};
}

// --------------------------------------------------------------- listing

// Column of the list of time steps, frequencies and load cases.
int listColumn() { return loadType() == 1 ? 84 : 70; }
constexpr int kWidth = 119;

void tableHead() {
  PageHeader();
  ListingWrite(3, "(/,1X,A,/,1X,75('-'))",
               "SUMMARY OF ADMINISTRATIVE DATA TRANSFERRED TO STRUCTURAL ANALYSIS PROGRAM :");
  // Load type 1 has two more columns, for wind profile and gust fatigue, which is why its list
  // starts further to the right.
  const int lt = loadType();
  const std::string listHead = lt == 2 ? "FREQUENCIES (HZ)" : "TIME STEPS";
  if (lt == 1) {
    ListingWrite(4,
                 "(/,T2,':',T4,'SEA STATE',T18,':',T20,'WAVE',T30,'WAVE',T40,'WAVE',T50,'WATER',T60,'MUDPLANE',T70,"
                 "'WIND',T77,'GUST',T84,A,/,T2,':',T4,'NO.  /  ID',T18,':',T20,'DIRECTION',T30,'HEIGHT',T40,'PERIOD',"
                 "T50,'DEPTH',T60,'ELEVATION',T70,'PROF.',T77,'FATIG.',T84,'LOAD CASE NUMBERS',/,1X,A)",
                 listHead, std::string(kWidth, '-'));
  } else {
    ListingWrite(4,
                 "(/,T2,':',T4,'SEA STATE',T18,':',T20,'WAVE',T30,'WAVE',T40,'WAVE',T50,'WATER',T60,'MUDPLANE',T70,A,"
                 "/,T2,':',T4,'NO.  /  ID',T18,':',T20,'DIRECTION',T30,'HEIGHT',T40,'PERIOD',T50,'DEPTH',T60,"
                 "'ELEVATION',T70,'LOAD CASE NUMBERS',/,1X,A)",
                 listHead, std::string(kWidth, '-'));
  }
}

void windHead() {
  ListingWrite(4,
               "(/,T2,'WIND',T10,'MEAN WIND',T22,'WIND',T32,'GUST',T42,'MEAN VEL.',T54,'HEIGHT',T64,'MEAN PER.',T76,"
               "'LENGTH',T88,'WIND PROFILE',T108,'FORCE CALCULATION',/,T2,'PROF.',T10,'VELOCITY',T22,'ANGLE',T32,"
               "'FACTOR',T42,'LEVEL',T54,'EXPONENT',T64,'RATIO',T76,'SCALE F.',T88,'FORMULA',T108,'APPROACH',/,1X,A)",
               std::string(130, '-'));
}

// A value in G10.4, or dashes where the profile formula does not use it.
std::string g10(float v) {
  // Ten characters match the width of G10.4, and of the dashes that stand in for a value, so the
  // columns line up.
  Text<10> field;
  rio::writei(field, "(G10.4)", v);
  return std::string(field.view());
}
const std::string kDashes = "    ----- ";

void windRowLine(const float* v, int n) {
  // The force approach is the tenth value, so the nine-value form written to the file cannot be
  // printed here.
  if (n < 10) return;
  const int formula = nint_sat(v[8]);
  const int approach = nint_sat(v[9]);
  const EnvironmentConstants& e = gEnvironmentConstants;
  // The name tables are indexed only within their checked ranges; an approach other than 0 or 1
  // prints its number without a text.
  const std::string_view formulaName = formula >= 0 && formula <= 4 ? e.windProfileNames[formula].view() : "";
  const std::string_view approachName = approach >= 0 && approach <= 1 ? rtrim(e.windForceTexts[approach].view()) : "";
  std::string gust, exponent, ratio;
  // Formulas 0 and 4 show gust factor and height exponent, 1 to 3 the mean period ratio. Another
  // formula number prints no line at all.
  if (formula == 0 || formula == 4) {
    gust = g10(v[3]), exponent = g10(v[5]), ratio = kDashes;
  } else if (formula >= 1 && formula <= 3) {
    gust = kDashes, exponent = kDashes, ratio = g10(v[6]);
  } else {
    return;
  }
  ListingWrite(1, "(T2,I5,T10,A,T22,A,T32,A,T42,A,T54,A,T64,A,T76,A,T88,I2,1X,A,T108,I2,1X,A)", nint_sat(v[0]),
               g10(v[1]), g10(v[2]), gust, g10(v[4]), exponent, ratio, g10(v[7]), formula, formulaName, approach,
               approachName);
}

// The list values 4..n of TILO, FRLO or LCOM in rows under the list
// column, or their range.
void listLines(std::string_view card, const float* v, int n) {
  const int col = listColumn();
  const bool lcom = card == "LCOM";
  const std::string number = lcom ? "I12" : card == "FRLO" ? "F12.5" : "F12.3";
  // The range form needs six values and the mark 2; it takes one line however many steps it
  // covers.
  if (n >= 6 && nint_sat(v[2]) == 2) {
    const std::string fmt = "(T" + std::to_string(col) + ",' FROM '," + number + ",'     STEP '," + number +
                            ",'     TO '," + number + ")";
    if (lcom)
      ListingWrite(1, fmt, nint_sat(v[3]), nint_sat(v[4]), nint_sat(v[5]));
    else
      ListingWrite(1, fmt, v[3], v[4], v[5]);
    return;
  }
  // Three fields of 12 from column 84 end at column 119, the width of the rule lines. The other
  // load types start at 70 and take five.
  const int perRow = loadType() == 1 ? 3 : 5;
  const std::string fmt = "(T" + std::to_string(col) + "," + std::to_string(perRow) + number + ")";
  // The first three values are the identification, a zero and the form mark, so the list begins at
  // index 3. With load type 1, 18 steps fill six rows.
  for (int i = 3; i < n; i += perRow) {
    const int m = std::min(perRow, n - i);
    if (lcom) {
      int row[5];
      // Load case numbers travel as floats with the other card values and are rounded back for the
      // integer field.
      for (int j = 0; j < m; ++j) row[j] = nint_sat(v[i + j]);
      ListingWrite(1, fmt, rio::arr(row, m));
    } else {
      ListingWrite(1, fmt, rio::arr(v + i, m));
    }
  }
}

// ------------------------------------------------------------- the file

void traceEntry(const char* routine) {
  if (level() > 4) ListingWrite(1, "(1X,A,A)", "ENTERING SUBROUTINE ", routine);
  if (level() > 5) ListingWrite(1, "(1X,A)", "WITH INPUT PARAMETERS:");
}
void traceExit(const char* routine) {
  if (level() > 4) ListingWrite(1, "(1X,A,A)", "LEAVING SUBROUTINE ", routine);
}

void failure(const char* routine, int& IERR, int status, const char* line, int ios) {
  // The flag is set before printing because the last line shows it. A null line skips the unit and
  // status print, for failures without an I/O status.
  IERR = status;
  if (line != nullptr)
    ListingWrite(2, "(1X,A,/,1X,'UNIT =',I5,'   IOSTAT = ',I10)", line, gRunControlBlock.interfaceUnit, ios);
  ListingWrite(2, "(1X,A,A,/,1X,'ERROR FLAG = ',I5)", "*** ERROR RETURN FROM ", routine, IERR);
}

// Opens the file with the given status; false after the error lines.
bool openFile(const char* routine, const char* status, int& IERR) {
  Text<8> name;
  int err = 0;
  // The name has to be known before the file is identified and opened. A failure here returns -1,
  // a failed open -2.
  FILNAM("S", gRunControlBlock.ISETOP, name, err);
  if (err < 0) {
    failure(routine, IERR, -1, nullptr, 0);
    return false;
  }
  const std::string_view prefix = gRunControlBlock.loadPrefix.view();
  FILIDN("PUT-IDENT", "FEM-FILES", prefix, name.view());
  int ios = 0;
  OPNFIL(gRunControlBlock.interfaceUnit, prefix, name.view(), gPrintControlBlock.modelExtension.view(), status,
         "FORMATTED", ios);
  if (ios != 0) {
    Text<255> full;
    CATNAM(prefix, name.view(), gPrintControlBlock.modelExtension.view(), full);
    OutputOpenFailure(rtrim(full.view()), ios);
    failure(routine, IERR, -2, "*** ERROR OPENING ADM.DATA FILE :", ios);
    return false;
  }
  // A write error of an earlier opening must not fail this one, so the status starts from 0 with
  // each successful open.
  gAdminFileState.writeStatus = 0;
  return true;
}

// Closes the file; a write that failed on the way, or the close, fails.
bool closeFile(const char* routine, int& IERR) {
  const int unit = gRunControlBlock.interfaceUnit;
  int ios = 0;
  // The close is attempted even after a failed write. The write error is then reported first (-4),
  // ahead of a failed close (-3).
  CLSUNT(unit, ios);
  const int written = gAdminFileState.writeStatus;
  if (written != 0) {
    failure(routine, IERR, -4, "*** ERROR WRITING ADM.DATA FILE :", written);
    return false;
  }
  if (ios != 0) {
    failure(routine, IERR, -3, "*** ERROR CLOSING ADM.DATA FILE :", ios);
    return false;
  }
  return true;
}

// Writes (write) and prints (print) the cards of sea state k; first is set
// to 0 once a card is printed.
void emit(const std::vector<Card>& cards, bool write, bool print, int& first) {
  // The cards go out in the order they were built, LOHI first, since the printing of LOHI begins
  // the block of a sea state.
  for (const Card& c : cards) {
    const int n = static_cast<int>(c.values.size());
    if (write) ADMWRT(c.name, c.values.data(), n, gRunControlBlock.interfaceUnit);
    if (print) {
      ADMPRT(c.name, c.values.data(), n, first);
      // The caller's variable is changed, so the table head appears once over all sea states of a
      // run through the list.
      first = 0;
    }
  }
}

// The WIND cards of the given wind-table rows, distinct profiles in order.
void emitWind(const std::vector<int>& rows, bool write, bool print) {
  int first = 1;
  for (const int r : rows) {
    const std::vector<float> v = windCard(r);
    // The file gets nine values and the listing ten; the extra one is the force approach.
    if (write) ADMWRT("WIND", v.data(), 9, gRunControlBlock.interfaceUnit);
    if (print) {
      ADMPRT("WIND", v.data(), 10, first);
      first = 0;
    }
  }
}

void addProfile(std::vector<int>& rows, int k) {
  const int r = windRow(k);
  if (r < 1) return;
  const float p = profileIndex(r);
  // Rows are compared by profile number, not by row, so two rows with the same number give one
  // card, that of the first row met.
  for (const int q : rows)
    if (profileIndex(q) == p) return;
  rows.push_back(r);
}

// Widened to long long so that the load case sums in the callers are not formed in int.
long long lono() { return gRunControlBlock.LONO; }
int seaStateCount() { return std::clamp(gSeaStateTable.NSEAST, 0, gSeaStateTable.SEAST.rows()); }

}  // namespace

void ADMWRT(std::string_view CARD, const float* VALUES, int N, int UNIT) {
  const CardFormat f = formatOf(CARD);
  const std::string_view fmt = kFormats[f.format - 1];
  Text<4> name;
  name = CARD;
  int& status = gAdminFileState.writeStatus;
  auto note = [&](int ios) {
    // Keeps the first positive status; later lines neither replace nor clear it, and closeFile
    // reports it.
    if (status == 0 && ios > 0) status = ios;
  };
  // An LCOM card of 18 load cases has 21 values with load type 1: 8 on the first line, then 7 and
  // 6.
  int written = std::clamp(N, 0, f.first);
  note(rio::writef(UNIT, fmt, name.view(), rio::arr(VALUES, written)));
  const bool wind = CARD == "WIND";
  std::vector<float> line;
  while (written < N) {
    const int take = std::min(N - written, f.next);
    line.assign(VALUES + written, VALUES + written + take);
    // The zero fills the leading field, so the values of a continuation line stand under those of
    // the first. WIND goes without it, and its ninth value lands in the leading field.
    if (!wind) line.insert(line.begin(), 0.0f);
    note(rio::writef(UNIT, fmt, "    ", rio::arr(line.data(), static_cast<int>(line.size()))));
    written += take;
  }
}

void ADMPRT(std::string_view CARD, const float* VALUES, int N, int FIRST) {
  if (CARD == "LOHI") {
    if (FIRST == 1) {
      tableHead();
    } else {
      ListingWrite(1, "(1X,A)", std::string(kWidth, '-'));
    }
    // LOHI precedes SEAS, so profile and gust mark stand on a line of their own above the sea
    // state's line.
    if (loadType() == 1 && N >= 10 && VALUES[9] > 0.0f)
      ListingWrite(1, "(T71,I4,T77,A)", nint_sat(VALUES[9]), nint_sat(VALUES[2]) == 13 ? "YES" : "NO");
  } else if (CARD == "SEAS") {
    if (N < 11) return;
    // The sea-state number is not on the card; it comes from the state block, which the caller
    // must set before emitting.
    ListingWrite(1, "(1X,':',I5,'  /',I5,'  :',5G10.4)", gAdminFileState.seaState, nint_sat(VALUES[0]),
                 rio::arr(VALUES + 5, 3), VALUES[8], VALUES[10]);
  } else if (CARD == "TILO" || CARD == "FRLO" || CARD == "LCOM") {
    listLines(CARD, VALUES, N);
  } else if (CARD == "WIND") {
    if (FIRST == 1) windHead();
    windRowLine(VALUES, N);
  }
}

void ORVINP(int& IERR) {
  IERR = 0;
  traceEntry("ORVINP");
  const int lt = loadType();
  // Without a load type or a starting load case number there is no file, and the call ends without
  // error.
  if (lt == 0 || lono() == 0) return traceExit("ORVINP");
  const bool perDepth = gPrintControlBlock.perDepthNumbering == 1;
  const int depth = DepthIndex;
  // The first depth of a run starts the numbering and the kept steps afresh.
  if (depth <= (perDepth ? gDepthTable.position[0] : 1)) reset_block(gAdminFileState);
  // The first depth creates the file and later ones append. With per-depth numbering no file is
  // opened here, so the write and close below are skipped too.
  if (!perDepth && !openFile("ORVINP", DepthIndex <= 1 ? "NEW" : "APPEND", IERR)) return;
  AdminFileState& a = gAdminFileState;
  const long long perDepthCases = NSTAT;
  // Declared outside the loop: in normal numbering the load cases of successive sea states follow
  // on from each other within the depth.
  long long offset = 0;
  int first = 1;
  std::vector<int> profiles;
  for (int k = 1; k <= seaStateCount(); ++k) {
    int id = 0;
    long long base = 0;
    if (perDepth) {
      if (!activeAt(k, depth)) continue;
      const bool inTables = k <= 3000 && depth >= 1 && depth <= 20;
      id = inTables ? gSeaStateDepthIds.ids(depth, k) : 0;
      // Each sea state has its own starting number here, so offset goes back to 0 for it.
      base = lono() + LoadCaseOffset(k) + PerDepthStartISTAT(k, depth);
      offset = 0;
      if (k <= AdminFileState::kSeaStates) {
        // Stored now because ORVINP_END builds the file after all depths, when the table may no
        // longer hold the values of this one.
        for (int c = 1; c <= 4; ++c) a.steps(k, c) = gSeaStateTable.SEAST(k, 3 + c);
        a.stepsKept(k) = 1;
      }
    } else {
      // The count lives in the state block and runs on over the depths; it restarts with the reset
      // at the first depth.
      id = ++a.identification;
      // Each depth takes a block of NSTAT numbers: start 1, NSTAT 40 and depth 3 give a base of
      // 81.
      base = lono() + static_cast<long long>(depth - 1) * perDepthCases;
    }
    a.seaState = k;
    emit(seaStateCards(k, id, base, offset), !perDepth, true, first);
    addProfile(profiles, k);
  }
  // Normal numbering goes through the same sea states at each depth, so the WIND cards are written
  // with the last depth only, though printed at each.
  const bool lastDepth = depth == gCardCountBlock.nDPTH;
  emitWind(profiles, !perDepth && lastDepth, true);
  if (!perDepth && !closeFile("ORVINP", IERR)) return;
  traceExit("ORVINP");
}

void ORVINP_END(int& IERR) {
  IERR = 0;
  traceEntry("ORVINP_END");
  if (loadType() == 0 || lono() == 0) return traceExit("ORVINP_END");
  if (!openFile("ORVINP_END", "NEW", IERR)) return;
  const int depths = std::clamp(gCardCountBlock.nDPTH, 0, DepthTable::kRows);
  // With a single depth the listing from ORVINP already shows the same table, so it is not printed
  // again.
  const bool print = depths > 1;
  int id = 0, first = 1;
  std::vector<int> profiles;
  {
    // The sea-state cards take each depth in turn from DEPTH.
    const ScopedValue keptDepth(DEPTH);
    for (int k = 1; k <= seaStateCount(); ++k) {
      for (int m = 1; m <= depths; ++m) {
        if (!activeAt(k, m)) continue;
        long long offset = 0;
        // seaStateCards reads the global DEPTH, so it is set before the cards are built; the
        // scoped value puts the old one back when the block ends.
        DEPTH = gDepthTable.depth[m - 1];
        gAdminFileState.seaState = k;
        const long long base = lono() + LoadCaseOffset(k) + PerDepthStartISTAT(k, m);
        // Identifications run over depths within sea states: two sea states active at two depths
        // get 1 and 2, then 3 and 4. Inactive pairs are skipped before the count and use no
        // number.
        emit(seaStateCards(k, ++id, base, offset), true, print, first);
        addProfile(profiles, k);
      }
    }
  }
  // Written once after all sea states, with profiles gathered over all depths.
  emitWind(profiles, true, print);
  if (!closeFile("ORVINP_END", IERR)) return;
  traceExit("ORVINP_END");
}
