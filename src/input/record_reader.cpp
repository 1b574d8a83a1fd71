// Record form of the input: after the first record "IHALDU  " the input file
// holds formatted sequential interface records (an 8-character name, values
// four a line, text lines for TEXT and DATE). Each record is looked up by
// name and stored into the blocks the cards of the card form fill; where a
// record stores what a card stores, the card's handler does the storing.
#include "input/record_reader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

#include "frame/page.h"
#include "frame/text_utils.h"
#include "input/card_handlers.h"
#include "input/card_reader.h"
#include "input/geometry_tables.h"
#include "input/hydro_tables.h"
#include "input/input_reader.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "results/interface_records.h"
#include "platform/block.h"
#include "platform/numconv.h"
#include "platform/record_io.h"

namespace {

constexpr int kMaxValues = 100;
constexpr int kMaxTextLines = 5;
constexpr int kTextLength = 72;
constexpr int kNames = 60;
constexpr std::string_view kPlaceholder = "XXXXXXXX";
// The layout of a record's value lines, named by the error line of a value
// that is not a finite number.
constexpr std::string_view kValueFormat = "(A8,4E16.8)";

// Record-name table; positions not listed hold the placeholder.
struct RecordNames {
  Text<8> names[kNames];
  RecordNames() {
    for (Text<8>& n : names) n = kPlaceholder;
    const struct {
      int position;
      std::string_view name;
    } known[] = {
        {1, "IHALDU"}, {2, "IEND"},  {3, "DATE"},  {11, "TEXT"}, {12, "TEXT"}, {13, "CONS"},
        {14, "EXEC"},  {15, "FRDO"}, {16, "TIDO"}, {17, "MPRT"}, {21, "SELI"}, {22, "ELIM"},
        {23, "FLOO"},  {24, "LEG"},  {26, "NODE"}, {27, "DIAM"}, {28, "MEMB"}, {31, "COEF"},
        {32, "CDIA"},  {33, "CDRN"}, {34, "CDKC"}, {35, "CMRN"}, {36, "CMKC"}, {37, "MGRW"},
        {38, "SPEC"},  {39, "CDIR"}, {41, "MOMT"}, {42, "MUDP"}, {43, "DPTH"}, {44, "SEA"},
        {45, "CRNT"},  {46, "WAVE"}, {47, "WSPE"}, {48, "ERG"},  {51, "WFRQ"}, {52, "WAMP"},
        {53, "CDFN"},
    };
    for (const auto& k : known) names[k.position - 1] = k.name;
  }
};

const RecordNames& record_names() {
  static const RecordNames table;
  return table;
}

// One record in hand: its name, values (value k is v(k)), text lines and
// number, and the reader's flags.
struct Record {
  Text<8> name;
  float values[kMaxValues] = {};
  char text[kMaxTextLines * kTextLength] = {};
  int number = 0;
  bool& LOGCHK;
  bool& LOGERR;

  Record(bool& logchk, bool& logerr) : LOGCHK(logchk), LOGERR(logerr) {}
  float v(int k) const { return (k >= 1 && k <= kMaxValues) ? values[k - 1] : 0.0f; }
  int n(int k) const { return nint_sat(v(k)); }
  std::string_view line(int j) const { return {text + (j - 1) * kTextLength, kTextLength}; }
};

// A record kind with a limit: adds 1 to counter; false (after the count
// message) when the counter then exceeds the limit.
bool count_record(int& counter, int limit, const Record& r) {
  if (counter < INT_MAX) counter += 1;
  if (counter > limit) {
    CNTE81(r.number, limit, r.name, r.LOGERR);
    return false;
  }
  return true;
}

// A table that keeps its own row count: the count never runs past the
// rows stored; a surplus record is reported and not counted.
int next_table_row(int& count, int limit, const Record& r) {
  if (count >= limit) {
    CNTE81(r.number, limit, r.name, r.LOGERR);
    return 0;
  }
  count += 1;
  return count;
}

// Hands the record to a card handler: its first n values as the card's
// values, limit as the card's maximum count.
template <class Handler>
void as_card(const Record& r, int n, int limit, Handler handler) {
  CardReaderState& s = gCardReaderState;
  s.V.fill(0.0f);
  for (int k = 1; k <= std::min(n, 20); ++k) s.V(k) = r.v(k);
  s.maxCount = limit;
  s.setName.blank();
  s.legBlankFirstField = false;
  CardCall call{r.name.view(), r.number, std::string_view(), r.LOGCHK, r.LOGERR};
  handler(call);
}

// Prints nint(value 3) text lines (at most those delivered), each after a
// blank line.
void print_text(const Record& r) {
  const int n = std::min(r.n(3), kMaxTextLines);
  for (int j = 1; j <= n; ++j) ListingWrite(2, "(/1X,A72)", r.line(j));
}

void text_record(const Record& r) {
  const int type = r.n(1);
  if (type == 4) {
    print_text(r);
  } else if (type == 1) {
    const int n = r.n(3);
    if (n > kMaxTextLines) {
      CNTE81(r.number, kMaxTextLines, r.name, r.LOGERR);
      return;
    }
    gCardCountBlock.nTITL = std::max(n, 0);
    // Words 1 to 18 of each title line; word 19 keeps its value.
    for (int j = 1; j <= n; ++j) gEnvironmentConstants.titleLines[j - 1].sub(1, kTextLength) = r.line(j);
  } else if (type == 9) {
    if (!count_record(gCardCountBlock.nFMOD, 1, r)) return;
    const int n = r.n(3);
    if (n >= 1) gRunControlBlock.modelPrefix = r.line(1).substr(0, 40);
    if (n >= 2) {
      gRunControlBlock.loadPrefix = r.line(2).substr(0, 40);
      if (gCardCountBlock.nFWAV < INT_MAX) gCardCountBlock.nFWAV += 1;
    }
  }
}

void exec_record(const Record& r) {
  if (!count_record(gCardCountBlock.nMODE, 1, r)) return;
  RunControlBlock& c = gRunControlBlock;
  c.IMODE = 1;
  c.ISETOP = r.n(1);
  r.LOGCHK = r.n(2) == 1;
  c.IGFSAV = r.n(3);
  c.ILFSAV = r.n(4);
  c.loadFileFormatted = r.n(5) == 1;
  c.LONO = r.n(6);
  if (gCardCountBlock.nLONO < INT_MAX) gCardCountBlock.nLONO += 1;
}

void frdo_record(const Record& r) {
  RunControlBlock& c = gRunControlBlock;
  c.LOADFS = 2;
  c.LINMET = r.n(1);
  gSpecialOptions.OPT[3] = r.n(2);
  c.IMASS = r.n(3);
  gSpecialOptions.OPT[1] = r.n(4);
  CardCountBlock& k = gCardCountBlock;
  if (c.IMASS > 0 && k.nMASS < INT_MAX) k.nMASS += 1;
  if ((gSpecialOptions.OPT[1] > 0 || gSpecialOptions.OPT[3] > 0) && k.nOPTI < INT_MAX) k.nOPTI += 1;
}

void tido_record(const Record& r) {
  gRunControlBlock.LOADFS = 3;
  if (!count_record(gCardCountBlock.nSEASIM, 1, r)) return;
  SeaSimulationInput& s = gSeaSimulationInput;
  s.SEASIM[0] = r.v(1);
  gRunControlBlock.ISFSAV = int_sat(r.v(1) + 0.1f);
  s.SEASIM[1] = r.v(2);
  s.SEASIM[2] = 1.0f;
  s.SEASIM[3] = 0.0f;
  s.SEASIM[5] = r.v(5);
  s.SEASIM[6] = r.v(7);
  s.SEASIM[7] = 2.0f * r.v(6);
  s.GRID[0] = r.v(8);
  if (gCardCountBlock.nGRID < INT_MAX) gCardCountBlock.nGRID += 1;
  const float loasim[7] = {r.v(9), r.v(10), r.v(11), -1.0f, 0.0f, r.v(3), r.v(4)};
  std::copy(loasim, loasim + 7, s.LOASIM);
}

// The record has no place for the marine-growth buoyancy and weight code:
// the leg gets full growth buoyancy and weight, as a LEG card whose code
// field is blank.
void leg_record(const Record& r) {
  if (!count_record(gCardCountBlock.nLEG, 50, r)) return;
  const int n = gCardCountBlock.nLEG;
  GeometryTables& g = gGeometryTables;
  g.LEG(n, 1) = 1.0f;
  for (int j = 1; j <= 5; ++j) g.LEG(n, j + 1) = r.v(j);
  if (g.LEG(n, 6) == 0.0f) g.LEG(n, 6) = 1.0f;
}

// CDIA records fill one row each; the table counts row pairs.
void cdia_record(const Record& r, int& cdiaRecords) {
  if (!count_record(cdiaRecords, 12, r)) return;
  CoefficientTables& c = gCoefficientTables;
  for (int j = 1; j <= 3; ++j) c.CDIA(cdiaRecords, j) = r.v(j);
  c.nCDIA = (cdiaRecords + 1) / 2;
}

void mgrw_record(const Record& r) {
  MarineGrowthTable& m = gMarineGrowthTable;
  const int n = next_table_row(m.count, 10, r);
  if (n == 0) return;
  if (r.v(1) >= r.v(2)) MRNG81(r.number, r.name, r.LOGERR);
  for (int j = 1; j <= 5; ++j) m.rows(n, j) = r.v(j);  // stored even after the message
}

void sea_record(const Record& r) {
  RunControlBlock& c = gRunControlBlock;
  if (c.LOADFS == 0) c.LOADFS = 1;
  CardCountBlock& k = gCardCountBlock;
  if (c.LOADFS == 1) {
    if (!count_record(k.nSEA, 100, r)) return;
    const int n = k.nSEA;
    auto& t = gSeaCardTable.SEA;
    t(n, 1) = 0.0f;
    t(n, 2) = r.v(3);
    t(n, 3) = -r.v(2);  // names the wave a later WAVE record describes
    t(n, 9) = r.v(4);
    // The options a long-form SEA card gives its row: reference number -n,
    // full kinematics, no current blockage, current stretching on.
    t(n, 10) = static_cast<float>(-n);
    t(n, 11) = 1.0f;
    t(n, 12) = 1.0f;
    t(n, 13) = -1.0f;
  } else if (c.LOADFS == 2) {
    if (!count_record(k.nSEAFRQ, 30, r)) return;
    const int n = k.nSEAFRQ;
    gSeaSimulationInput.SEAFRQ[0][n - 1] = static_cast<float>(c.LINMET);
    gSeaSimulationInput.SEAFRQ[1][n - 1] = r.v(3);
    gSeaSimulationInput.SEAFRQ[2][n - 1] = r.v(4);
  } else if (c.LOADFS == 3) {
    if (!count_record(k.nLOASIM, 1, r)) return;
    gSeaSimulationInput.LOASIM[3] = r.v(3);
    gSeaSimulationInput.LOASIM[4] = r.v(4);
  }
}

void wave_record(const Record& r) {
  const int nSea = gCardCountBlock.nSEA;
  if (nSea > 100) {
    CNTE81(r.number, 100, r.name, r.LOGERR);
    return;
  }
  const int theory = r.n(2);
  const float stretching = theory == 1 ? r.v(3) : 0.0f;
  const float order = theory == 6 ? r.v(4) : 0.0f;
  // The code of a long-form SEA card: the wave and buoyancy flag in the
  // tens, split off as the card splits it.
  const float code = 10.0f * r.v(5) + r.v(2) + 0.1f * stretching + 0.01f * order;
  const float theoryCode = std::fmod(code, 10.0f);
  const float flag = static_cast<float>(nint_sat((code - theoryCode) / 10.0f));
  auto& t = gSeaCardTable.SEA;
  for (int i = 1; i <= nSea; ++i) {
    if (static_cast<long long>(nint_sat(t(i, 3))) != -static_cast<long long>(r.n(1))) continue;
    t(i, 3) = r.v(8);
    t(i, 1) = theoryCode;
    t(i, 14) = flag;
    t(i, 4) = r.v(9);
    t(i, 5) = r.v(6);
    t(i, 6) = r.v(10);
    t(i, 7) = r.v(11);
    t(i, 8) = r.v(7);
  }
}

void wspe_record(const Record& r) {
  if (!count_record(gCardCountBlock.nSPECTR, 1, r)) return;
  const float spectr[7] = {r.v(2), r.v(3), r.v(5), r.v(6), 0.0f, r.v(4), r.v(1)};
  std::copy(spectr, spectr + 7, gSeaSimulationInput.SPECTR);
  if (gRunControlBlock.LOADFS == 3) gSeaSimulationInput.SEASIM[1] = r.v(1);
}

void erg_record(const Record& r) {
  if (!count_record(gCardCountBlock.nERG, 1, r)) return;
  for (int j = 1; j <= 5; ++j) gSeaSimulationInput.ERG[j - 1] = r.v(j);
  if (gRunControlBlock.LINMET == 3) gSeaSimulationInput.SEASIM[2] = 5.0f;
}

// WFRQ and WAMP: n = nint(value 1) values from value 3 on. A record holds
// at most 100 values, so n above 98 is rejected rather than read past them.
constexpr int kListValues = kMaxValues - 2;

void wfrq_record(const Record& r) {
  if (!count_record(gCardCountBlock.nFRQ, 1, r)) return;
  const int n = r.n(1);
  if (n > kListValues) {
    CNTE81(r.number, kListValues, r.name, r.LOGERR);
    return;
  }
  float* list = gSeaSimulationInput.frequencies;
  list[0] = r.v(1);
  list[1] = 0.0f;
  list[2] = 0.0f;
  for (int k = 1; k <= n; ++k) list[3 + k - 1] = r.v(k + 2);
}

void wamp_record(const Record& r) {
  if (!count_record(gCardCountBlock.nAMP, 1, r)) return;
  const int n = r.n(1);
  if (n > kListValues) {
    CNTE81(r.number, kListValues, r.name, r.LOGERR);
    return;
  }
  for (int k = 1; k <= n; ++k) gSeaSimulationInput.amplitudes[k - 1] = r.v(k + 2);
}

void cons_record(const Record& r) {
  EnvironmentConstants& e = gEnvironmentConstants;
  e.unitsFlag = r.v(1);
  e.gravity = r.v(2);
  e.waterDensity = r.v(3);
  e.waterViscosity = r.v(4);
}

// Handles a known record (by its table position) other than IEND.
void handle(int position, const Record& r, int& cdiaRecords) {
  CardCountBlock& k = gCardCountBlock;
  const auto range = [&r](MemberRange type, int n, int limit) {
    as_card(r, n, limit, [type](CardCall& c) { member_range_card(type, c); });
  };
  switch (position) {
    case 1: break;  // a repeated identification record
    case 3: print_text(r); break;
    case 11:
    case 12: text_record(r); break;
    case 13: cons_record(r); break;
    case 14: exec_record(r); break;
    case 15: frdo_record(r); break;
    case 16: tido_record(r); break;
    case 17: range(MemberRange::MPRT, 7, 10); break;
    case 21: as_card(r, 1, 10, CardSELI); break;
    case 22: range(MemberRange::ELIM, 5, 10); break;
    case 23: range(MemberRange::FLOO, 5, 50); break;
    case 24: leg_record(r); break;
    case 26: count_record(k.nNODE, 0, r); break;  // the structure comes from the model
    case 27: count_record(k.nDIAM, 0, r); break;
    case 28: count_record(k.nMEMB, 0, r); break;
    case 31: as_card(r, 5, 10, CardCOEF); break;
    case 32: cdia_record(r, cdiaRecords); break;
    case 33:
    case 34:
    case 35:
    case 36: CTAB81_REC(r.values, r.name, r.number, r.LOGERR); break;
    case 37: mgrw_record(r); break;
    case 38: range(MemberRange::SPEC, 10, 300); break;
    case 39: range(MemberRange::CDIR, 11, 100); break;
    case 41: as_card(r, 3, 1, CardMOMT); break;
    case 42: as_card(r, 1, 1, CardMUDP); break;
    case 43: as_card(r, 1, 1, CardDPTH); break;  // depth index 0
    case 44: sea_record(r); break;
    case 45: CRNT81_REC(r.values, r.number, r.LOGERR); break;
    case 46: wave_record(r); break;
    case 47: wspe_record(r); break;
    case 48: erg_record(r); break;
    case 51: wfrq_record(r); break;
    case 52: wamp_record(r); break;
    case 53: as_card(r, 9, 12, CardCDFN); break;
    default: break;
  }
}

bool is_placeholder(int position) {
  return text_eq(record_names().names[position - 1], kPlaceholder);
}

}  // namespace

void RECD81(bool& LOGCHK, int& status) {
  bool LOGERR = false;
  const int unit = gPrintControlBlock.inputUnit;
  Record r(LOGCHK, LOGERR);
  int numberOfValues = 0, linesRead = 0, iostat = 0;
  bool endOfFile = false, complete = true;
  int cdiaRecords = 0;

  const auto read = [&] {
    std::fill(std::begin(r.values), std::end(r.values), 0.0f);
    std::fill(std::begin(r.text), std::end(r.text), ' ');
    REDREC(unit, 1, r.name, r.values, kMaxValues, numberOfValues, r.text, kTextLength, kMaxTextLines,
           endOfFile, complete, linesRead, iostat);
  };
  // An unknown record ends the reading.
  const auto unknown = [&] { CNTE81(1, 0, r.name, LOGERR); };

  // The look-ahead starts blank on this file; the first call delivers the
  // blank priming record and reads ahead the first real header.
  reset_block(gInterfaceRecordLookAhead);
  read();
  if (endOfFile || iostat != 0) {
    unknown();
  } else {
    const RecordNames& table = record_names();
    bool atEnd = false;
    while (!atEnd) {
      r.number += 1;
      read();
      atEnd = endOfFile;
      if (iostat != 0) {
        unknown();
        break;
      }
      const int position = STRIDX(r.name, table.names, kNames);
      if (position < 1 || is_placeholder(position) || !complete) {
        unknown();
        break;
      }
      if (position == 2) break;  // IEND
      if (!all_finite(r.values, numberOfValues)) {
        // A value that is not a finite number is an input error, as on a
        // card: the record is reported and skipped.
        FERR81(kValueFormat, r.number, LOGERR);
        continue;
      }
      handle(position, r, cdiaRecords);
    }
  }
  if (LOGERR) status = -1;
}

void CRNT81_REC(const float* values, int cardNumber, bool& LOGERR) {
  CurrentTables& t = gCurrentTables;
  const auto v = [values](int k) { return values[k - 1]; };
  constexpr int kTables = 5;
  constexpr int kLevels = 20;

  // The table count never includes a table beyond the five kept.
  if (t.nTables >= kTables) {
    ListingWrite(1, "(6X,' *** ERROR CARD NO',A,' : ALREADY  5  TABLES HAVE BEEN INPUT')", i4_widened(cardNumber));
    LOGERR = true;
    return;
  }
  const int n = ++t.nTables;
  if (v(1) == 0.0f) {
    ListingWrite(1, "(6X,' *** ERROR CARD NO',A,' : ZERO IS NOT A VALID CURRENT TABLE NUMBER')",
                 i4_widened(cardNumber));
    LOGERR = true;
    return;
  }
  t.tableNumber(n) = v(1);
  const int m = int_sat(v(3));
  if (m > kLevels) {
    t.flag(n) = v(2);
    ListingWrite(1, "(6X,' *** ERROR CARD NO',A,' : ALREADY  20 VALUES HAVE BEEN INPUT IN THIS TABLE')",
                 i4_widened(cardNumber));
    LOGERR = true;
    return;
  }
  if (m < 1) {
    t.flag(n) = v(2);
    return;
  }
  t.nLevels(n) = m;

  bool components = false;
  const auto final_flag = [&] { t.flag(n) = components ? -1.0f : v(2); };
  for (int i = 1; i <= m; ++i) {
    const float z = v(3 * i + 1), a = v(3 * i + 2), b = v(3 * i + 3);
    t.Z(i, n) = z;
    if (v(2) > 0.0f) {
      t.VX(i, n) = a;  // speed along the wave
    } else {
      const float angle = b * 3.1415927f / 180.0f;
      t.VX(i, n) = a * std::cos(angle);
      t.VY(i, n) = a * std::sin(angle);
      t.VZ(i, n) = 0.0f;
      components = true;
      t.flag(n) = -1.0f;
    }
    if (i >= 2 && t.Z(i - 1, n) >= z) {
      final_flag();
      ListingWrite(2,
                   "(6X,' *** ERROR CARD NO',A,' : THE PREVIOUS CARD INPUT DESCRIBED A CURRENT VALUE "
                   "AT A HIGHER Z (TABLE NO ',F8.0,')',/,20X,' CURRENT CARDS SHOULD BE PLACED IN "
                   "INCREASING Z .')",
                   i4_widened(cardNumber), t.tableNumber(n));
      LOGERR = true;
      return;
    }
  }
  final_flag();
}

void CTAB81_REC(const float* values, std::string_view cardName, int cardNumber, bool& LOGERR) {
  const int lev = gPrintControlBlock.traceLevel;
  const Text<8> name(cardName);
  const auto v = [values](int k) { return values[k - 1]; };
  if (lev >= 5) ListingWrite(2, "(/A)", " ENTERING SUBROUTINE CTAB81");
  if (lev >= 6) {
    ListingWrite(4, "(A,/,A,1P,10E11.4,/,10X,10E11.4,/,A,A8,A,I5)", "    WITH INPUT PARAMETERS:",
                 "    CARD: ", rio::arr(values, 20), "    CRDNAM: ", name, " NCARD=", cardNumber);
  }

  const bool drag = text_eq(name, "CDRN") || text_eq(name, "CDKC");
  const int kind = (text_eq(name, "CDRN") || text_eq(name, "CMRN")) ? 1 : 2;
  CoefficientFunctionTable& t = drag ? gCoefficientTables.drag : gCoefficientTables.inertia;
  if (t.count < INT_MAX) t.count += 1;
  if (t.count > CoefficientFunctionTable::kRoughness) {
    CNTE81(cardNumber, CoefficientFunctionTable::kRoughness, name, LOGERR);
  } else {
    const int i = t.count;
    if (i == 1) {
      t.kind = kind;
    } else if (t.kind != kind) {
      t.kind = 3;  // both kinds occur
    }
    t.T[0] = static_cast<float>(i);
    t.T[5 + i] = v(2);  // roughness
    const int p = nint_sat(v(1));
    if (p > CoefficientFunctionTable::kPoints) {
      ListingWrite(1, "(6X,'*** ERROR CARD NO',A,': ATTEMPT TO INPUT MORE THAN 9 VALUES FOR CD')",
                   i4_widened(cardNumber));
      LOGERR = true;
    } else {
      t.T[i] = static_cast<float>(p);
      for (int j = 1; j <= p; ++j) {
        t.T[10 * j + i] = v(2 * j + 1);
        t.T[10 * j + i + 5] = v(2 * j + 2);
      }
    }
  }

  if (lev >= 5) ListingWrite(1, "(A)", " LEAVING SUBROUTINE CTAB81");
  if (lev >= 7) ListingWrite(2, "(A,/,A,L2)", "    WITH OUTPUT PARAMETER:", "    LOGERR=", LOGERR);
}
