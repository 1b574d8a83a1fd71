// Card interpreter, common error lines and the EQVL card.
#include "input/card_reader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "frame/page.h"
#include "frame/text_utils.h"
#include "input/card_handlers.h"
#include "input/run_blocks.h"
#include "platform/block.h"
#include "platform/record_io.h"

// Turns one input record into values and hands them to the handler of its card type. CARD81 finds
// the name in the data set's table, and the position found there selects format, value count,
// maximum and handler. read_values fills gCardReaderState and the handler picks the values up from
// there, so V holds them only until the next card. member_range_card does the shared work of
// member-range cards: it counts the card and copies V into a table row. EQVL81 edits the tables it
// is given in place, so a redefinition acts on later lookups.
constinit CardReaderState gCardReaderState;

namespace {

constexpr int kRecordLength = 100;

using Handler = void (*)(CardCall&);

// Handlers by card index, one table per data set.
constexpr Handler kControlHandlers[15] = {
    CardCHCK, CardCONS, CardDBUG, CardEQVL, CardPLOT, CardTITL, CardMODE, CardFMOD,
    CardFGEO, CardFWAV, CardLONO, CardOPTI, CardMDBG, CardFCOM, CardMWIA,
};
// The order must match CardFormatTables: position 4 is "LEG " there and CardLEG here. A card
// renamed by EQVL keeps its position and so its handler.
constexpr Handler kGeometryHandlers[12] = {
    CardELIM, CardMEMB, CardFLOO, CardLEG,  CardNODE, CardOVLP,
    CardXXXX, CardATCH, CardMUDP, CardSELI, CardDIAM, CardCOND,
};
// CDRG and CMAS (positions 1 and 2) share this adapter, so the card's name is passed on with the
// values.
void table_card(CardCall& c) { CTAB81(gCardReaderState.V.data(), c.name, c.number, c.LOGERR); }
void current_card(CardCall& c) { CRNT81(gCardReaderState.V.data(), c.number, c.LOGERR); }
// SPEX and CDIX (13 and 14) reuse the handlers of SPEC and CDIR (6 and 7).
constexpr Handler kHydroHandlers[21] = {
    table_card, table_card, CardCDIA, CardCOEF, CardMGRW, CardSPEC, CardCDIR,
    CardMASS,   CardKSCA,   CardAPI,  CardAPIM, CardMEMG, CardSPEC, CardCDIR,
    CardCDWN,   CardCDWR,   CardCPRI, CardBUOA, CardCDFN, CardCGWD, CardMFPR,
};
constexpr Handler kLoadHandlers[28] = {
    current_card, CardDPTH,   CardMOMT,    CardMPRT,  CardMSEG, CardSEA,    CardCPRT,
    CardSEASIM,   CardSPECTR, CardERG,     CardGRID,  CardFRQ,  CardAMP,    CardLOASIM,
    CardSEAFRQ,   CardKPRT,   CardSEGM,    CardNEWWAVE, CardOMEG, CardDENS, CardSEAO,
    CardTANK,     CardWIND,   CardMEMS,    CardWIND,  CardWAVC, CardSEAIN,  CardTSKI,
};

// Card indexes start at 1, hence the index - 1. An index outside the table gives nullptr, which
// CARD81 tests before the call.
Handler handler_of(int dataSet, int index) {
  switch (dataSet) {
    case kControlSet: return (index >= 1 && index <= 15) ? kControlHandlers[index - 1] : nullptr;
    case kGeometrySet: return (index >= 1 && index <= 12) ? kGeometryHandlers[index - 1] : nullptr;
    case kHydroSet: return (index >= 1 && index <= 21) ? kHydroHandlers[index - 1] : nullptr;
    case kLoadSet: return (index >= 1 && index <= 28) ? kLoadHandlers[index - 1] : nullptr;
    default: return nullptr;
  }
}

// One card read: the record with the format into the items; the read ends
// quietly when the descriptors run out. Returns the I/O status.
int read_card(std::string_view record, std::string_view format, std::vector<rio::Item> items) {
  return rio::read_internal(record, rtrim(format), rio::Items(items.data(), items.size()),
                            rio::ReadMode::Card);
}

// The values of the current card into the reader state; false (after the
// FERR81 line) when they cannot be read.
bool read_values(int dataSet, int index, std::string_view record, int cardNumber, bool& LOGERR) {
  CardReaderState& s = gCardReaderState;
  // Cards whose handlers work on the record itself: CHCK, EQVL, PLOT, TITL.
  if (dataSet == kControlSet && (index == 1 || index == 4 || index == 5 || index == 6)) return true;

  // A format from an EQVL card is untrusted: a malformed one fails every
  // card that uses it, also cards that have a set-name form.
  if (rio::check_format(rtrim(s.runtimeFormat.view())) != 0) {
    FERR81(s.runtimeFormat, cardNumber, LOGERR);
    return false;
  }

  // V has 20 elements; the clamp keeps the read inside it whatever the count table says.
  const int n = std::clamp(s.nValues, 0, 20);
  const bool cons = dataSet == kControlSet && index == 2;
  int status = 0;
  if (cons) {  // CONS: double and single precision
    // The same record is read twice, once into D and once into V, so handlers find the six values
    // in both precisions.
    status = read_card(record, s.runtimeFormat, {rio::arr(s.D.data(), 6)});
    if (status == 0) status = read_card(record, s.runtimeFormat, {rio::arr(s.V.data(), 6)});
  } else if (dataSet == kControlSet && (index == 8 || index == 9 || index == 10 || index == 14)) {
    // These positions are FMOD, FGEO, FWAV and FCOM. Only text is read, so V keeps the zeros set
    // by CARD81 and passes the finite test below.
    s.textField.blank();
    status = read_card(record, s.runtimeFormat, {rio::Item(s.textField)});
  } else if (dataSet == kHydroSet && index == 17) {  // CPRI
    s.cpriWord.blank();
    status = read_card(record, s.runtimeFormat, {rio::Item(s.cpriWord)});
  } else {
    if (dataSet == kGeometrySet && index == 4) {  // LEG: are columns 6-10 blank?
      // In the initial LEG format these columns are the first F5.0 field, where a blank and a
      // typed 0 both give V(1) = 0; the flag keeps them apart.
      s.legBlankFirstField = is_blank(text_sub(record, 6, 10));
    }
    status = read_card(record, s.runtimeFormat, {rio::arr(s.V.data(), n)});
  }
  // A value that reads but is not a finite number ("NaN", "Inf") fails the
  // card as one that does not read at all.
  const auto finite = [](double x) { return std::isfinite(x); };
  // All 20 elements can be tested because those not read are zero. D is tested for CONS alone,
  // since it is not cleared per card. A value that is not finite fails at once, without trying the
  // set-name format.
  if (status == 0 && !(all_finite(s.V.data(), 20) && (!cons || std::all_of(s.D.data(), s.D.data() + 6, finite)))) {
    FERR81(s.runtimeFormat, cardNumber, LOGERR);
    return false;
  }
  if (status == 0) return true;

  // Reached only when the first read failed. On a member-range card this usually means that text
  // stands where numbers were expected.
  const SetNameForm form = set_name_form(dataSet, index);
  if (form.format.empty()) {
    FERR81(s.runtimeFormat, cardNumber, LOGERR);
    return false;
  }

  // Second read: a set name (or, for SEAI, a file name) in place of the
  // first numeric fields.
  s.runtimeFormat = form.format;
  // The failed read may have left some values behind, and the second read does not fill every
  // element.
  s.V.fill(0.0f);
  s.setNameText.blank();
  const bool fileName = (dataSet == kLoadSet && index == 27);
  if (fileName) s.textField.blank();
  std::vector<rio::Item> items;
  if (form.nBefore > 0) items.push_back(rio::arr(&s.V(1), form.nBefore));
  items.push_back(fileName ? rio::Item(s.textField) : rio::Item(s.setNameText));
  // For ELIM this asks for V(4) and V(5), two values, although its format describes four fields.
  items.push_back(rio::arr(&s.V(form.firstAfter), form.lastAfter - form.firstAfter + 1));
  if (read_card(record, form.format, items) != 0 || !all_finite(s.V.data(), 20)) {
    FERR81(form.format, cardNumber, LOGERR);
    return false;
  }
  if (fileName) return true;  // SEAI: V1 to V3 follow the file name
  // member_range_card takes a zero first member (V(1), or V(3) for COND) as the sign that the set
  // name applies, so these three must be zero.
  const int zeroFrom = (dataSet == kGeometrySet && index == 12) ? 3 : 1;  // COND: V3..V5
  for (int i = zeroFrom; i < zeroFrom + 3; ++i) s.V(i) = 0.0f;
  int st = 0;
  FIELDN(s.setNameText, 1, " ", s.setName, st);
  return true;
}

}  // namespace

// Index, format, value count and maximum are put into gCardReaderState before the read, because
// read_values, count_card and the handlers take them from there and not from arguments.
void CARD81(int dataSet, std::string_view cardName, int cardNumber, std::string_view record,
            bool& LOGCHK, bool& LOGERR) {
  CardReaderState& s = gCardReaderState;
  s.cardIndex = 0;
  s.nValues = 0;
  s.V.fill(0.0f);
  s.setName.blank();  // a set name belongs to the card whose set-name read gave it

  // Table names are four characters wide, such as "LEG ", so a shorter name must be padded before
  // the exact comparison.
  const std::string name = padded(cardName, 4);
  const std::string card = padded(record, kRecordLength);

  // Exact lookup in the current data set's table, first match.
  const CardEntry* table = card_table(dataSet);
  const int size = card_table_size(dataSet);
  int index = 0;
  for (int i = 1; i <= size && table != nullptr; ++i) {
    // If EQVL gives an entry a name that another entry also has, the lower position wins and hides
    // the other.
    if (table[i - 1].name.view() == name) {
      index = i;
      break;
    }
  }
  if (index == 0) {
    KEYE81(cardNumber, name, LOGERR);
    return;
  }
  s.cardIndex = index;
  s.runtimeFormat = table[index - 1].format;
  s.nValues = card_value_count(dataSet, index);
  s.maxCount = card_max_count(dataSet, index);

  // A card that cannot be read is neither counted nor passed to its handler.
  if (!read_values(dataSet, index, card, cardNumber, LOGERR)) return;

  CardCall call{name, cardNumber, card, LOGCHK, LOGERR};
  if (Handler h = handler_of(dataSet, index)) h(call);
}

// A count of zero or less gives true without touching values.
bool all_finite(const float* values, int n) {
  return std::all_of(values, values + std::max(n, 0), [](float x) { return std::isfinite(x); });
}

std::string i4_widened(int n) {
  char text[16];
  // The 4 is a minimum width: 7 becomes "   7", while 12345 keeps all five digits.
  std::snprintf(text, sizeof text, "%4d", n);
  return text;
}

void FERR81(std::string_view format, int cardNumber, bool& LOGERR) {
  ListingWrite(1, "(6X,'*** ERROR CARD NO',A,': DATA NOT ACCORDING',' TO FORMAT :',1X,A40)",
               i4_widened(cardNumber), Text<40>(format));
  LOGERR = true;
}

void CNTE81(int cardNumber, int maxCount, std::string_view cardName, bool& LOGERR) {
  ListingWrite(1,
               "(6X,'*** ERROR CARD NO',A,': ALREADY ',A,' CARD(S)',' OF TYPE *',A4,"
               "'* HAVE BEEN INPUT')",
               i4_widened(cardNumber), i4_widened(maxCount), Text<4>(cardName));
  LOGERR = true;
}

void MRNG81(int cardNumber, std::string_view cardName, bool& LOGERR) {
  ListingWrite(1,
               "(6X,'*** ERROR CARD NO',A,': WRONG MEMBER RANGE',' DEFINITION, CARD TYPE *',A4,"
               "'*')",
               i4_widened(cardNumber), Text<4>(cardName));
  LOGERR = true;
}

void KEYE81(int cardNumber, std::string_view cardName, bool& LOGERR) {
  ListingWrite(1, "(6X,'*** ERROR CARD NO ',A,': UNKNOWN KEYWORD * ',A,' *')", i4_widened(cardNumber),
               Text<4>(cardName));
  LOGERR = true;
}

// The 52 characters split at fixed places: "GEOMMEMBBEAM(10X,7E10.2)" selects the geometry table,
// finds MEMB, renames it BEAM and stores the rest as its format. Control cards cannot be
// redefined.
void EQVL81(std::string_view record, std::string_view format, CardEntry* geometryTable,
            CardEntry* hydroTable, CardEntry* loadTable, int nGeometry, int nHydro, int nLoad,
            bool& LOGERR) {
  Text<52> text;
  // A failed read leaves a blank text, which then ends in the unknown data set error below.
  if (read_card(padded(record, kRecordLength), format, {rio::Item(text)}) != 0) text.blank();

  // The redefinition is recorded before any test (the caller has checked
  // that fewer than 10 are recorded).
  PrintOptionTable& p = gPrintOptionTable;
  if (p.nEQVL >= 0 && p.nEQVL < 10) {
    p.redefinitions[p.nEQVL] = text.view();
    p.nEQVL += 1;
  }

  const std::string_view dataSetName = text.sub(1, 4);
  CardEntry* table = nullptr;
  int size = 0;
  if (dataSetName == "GEOM") {
    table = geometryTable;
    size = nGeometry;
  } else if (dataSetName == "HYDR") {
    table = hydroTable;
    size = nHydro;
  } else if (dataSetName == "LOAD") {
    table = loadTable;
    size = nLoad;
  } else {
    ListingWrite(2, "(/,' *** ERROR: UNKNOWN DATA SET NAME *',A4,'*')", Text<4>(dataSetName));
    LOGERR = true;
    return;
  }

  const std::string_view oldName = text.sub(5, 8);
  for (int i = 0; i < size && table != nullptr; ++i) {
    if (table[i].name.view() == oldName) {
      // Only name and format change. Value count, maximum, set-name form and handler go by
      // position and stay as they were.
      table[i].name = text.sub(9, 12);
      table[i].format = text.sub(13, 52);  // taken without a test
      return;
    }
  }
  ListingWrite(2, "(/,' *** ERROR: ATTEMPT TO REDEFINE A ',' NON-EXISTANT CARD TYPE *',A4,'*')",
               Text<4>(oldName));
  LOGERR = true;
}

// The counter also rises for surplus cards, so it can exceed the rows stored: with a maximum of 5,
// the sixth card leaves it at 6 and returns false. A maximum of 0 means no limit.
bool count_card(int& counter, const CardCall& c) {
  // Stopping at INT_MAX avoids signed overflow, which is undefined in C++.
  if (counter < INT_MAX) counter += 1;
  const int maxCount = gCardReaderState.maxCount;
  if (maxCount > 0 && counter > maxCount) {
    CNTE81(c.number, maxCount, c.name, c.LOGERR);
    return false;
  }
  return true;
}

// Works on the V and setName of the current card, so it must be called from that card's handler.
// The defaults are written into V itself before the row is copied.
void member_range_card(MemberRange type, const CardCall& c) {
  CardReaderState& s = gCardReaderState;
  MemberRangeTables& t = gMemberRangeTables;
  CardCountBlock& k = gCardCountBlock;

  int* counter = nullptr;
  float* rows = nullptr;  // column-major table of kMemberRangeRows rows
  int columns = 0;
  TextTable<8, kMemberRangeRows>* sets = nullptr;
  switch (type) {
    case MemberRange::ELIM: counter = &k.nELIM; rows = t.XELIM.data(); columns = 5; sets = &t.elimSets; break;
    case MemberRange::FLOO: counter = &k.nFLOO; rows = t.XFLOO.data(); columns = 5; sets = &t.flooSets; break;
    case MemberRange::COND: counter = &k.nCOND; rows = t.XCOND.data(); columns = 10; sets = &t.condSets; break;
    case MemberRange::SPEC: counter = &k.nSPEC; rows = t.XSPEC.data(); columns = 11; sets = &t.specSets; break;
    case MemberRange::CDIR: counter = &t.nCDIR; rows = t.XCDIR.data(); columns = 11; sets = &t.cdirSets; break;
    case MemberRange::MEMG: counter = &k.nMEMG; rows = t.XMEMG.data(); columns = 6; sets = &t.memgSets; break;
    case MemberRange::CDWN: counter = &k.nCDWN; rows = t.XCDWN.data(); columns = 8; sets = &t.cdwnSets; break;
    case MemberRange::BUOA: counter = &k.nBUOA; rows = t.XBUOA.data(); columns = 7; sets = &t.buoaSets; break;
    case MemberRange::MPRT: counter = &k.nMPRT; rows = t.XMPRT.data(); columns = 7; sets = &t.mprtSets; break;
    case MemberRange::MEMS: counter = &k.nMEMS; rows = t.XMEMS.data(); columns = 6; sets = &t.memsSets; break;
  }
  if (!count_card(*counter, c)) return;
  const int n = *counter;
  if (n < 1 || n > kMemberRangeRows) return;  // never stored outside the table

  float first = 0.0f, last = 0.0f;
  if (type == MemberRange::COND) {
    // COND holds its range in V(3) and V(4), so the step and superelement defaults of the other
    // types must not be applied to it.
    s.V(1) = std::max(s.V(1), 1.0f);
    first = s.V(3);
    last = s.V(4);
  } else {
    first = s.V(1);
    last = s.V(2);
    if (s.V(3) == 0.0f) s.V(3) = 1.0f;  // step
    if (s.V(5) == 0.0f) s.V(5) = 1.0f;  // superelement index
  }
  // For a nonzero first member the set name entry is left untouched. setName is blank unless this
  // card's set-name read filled it.
  if (first == 0.0f) (*sets)(n) = s.setName.view();
  // A last member of 0 passes; first 10 with last 5 is reported. The row is still stored after the
  // error line.
  if (type != MemberRange::MPRT && type != MemberRange::COND && last != 0.0f && last < first) {
    MRNG81(c.number, c.name, c.LOGERR);
  }
  for (int j = 1; j <= columns; ++j) {
    // Card 2, value 3 goes to element 1 + 2 * 20000 = 40001.
    rows[(n - 1) + static_cast<std::ptrdiff_t>(j - 1) * kMemberRangeRows] = s.V(j);
  }
}

// Undoes EQVL changes and clears nCDIR, nOMEG and nDENS; the counters in gCardCountBlock are not
// part of these blocks.
void reset_card_blocks() {
  reset_block(gCardFormatTables);
  reset_block(gCardReaderState);
  reset_block(gMemberRangeTables);
}
