// Card handlers whose whole work is storing the card's values.
#include <string>

#include "frame/text_utils.h"
#include "input/card_handlers.h"
#include "input/run_blocks.h"
#include "platform/numconv.h"

namespace {

// Moves the values of the card just read from gCardReaderState and the card's record into the
// global run blocks. The handlers must therefore run before the next card replaces those values.
// Where a card is counted through count_card, a false result ends the handler with nothing stored.
// Cards that name a range of members are passed on to member_range_card with the kind of range.
CardReaderState& S() { return gCardReaderState; }
float V(int i) { return gCardReaderState.V(i); }

}  // namespace

// ---------------------------------------------------------------- control

void CardCHCK(CardCall& c) { c.LOGCHK = true; }

void CardDBUG(CardCall& c) {
  // The count stays within the 10 rows: a surplus card is reported, not counted.
  PrintOptionTable& p = gPrintOptionTable;
  if (p.nDBUG >= 10) {
    CNTE81(c.number, 10, c.name, c.LOGERR);
    return;
  }
  p.nDBUG += 1;
  // The count is raised first, so the row is one less: the third card fills row 2 with its values
  // 1 to 6.
  for (int j = 1; j <= 6; ++j) p.printOptions[p.nDBUG - 1][j - 1] = V(j);
}

void CardEQVL(CardCall& c) {
  if (gPrintOptionTable.nEQVL >= 10) {
    CNTE81(c.number, 10, c.name, c.LOGERR);
    return;
  }
  CardFormatTables& t = gCardFormatTables;
  EQVL81(c.record, S().runtimeFormat, t.geometry, t.hydro, t.load, t.nGeometry, t.nHydro, t.nLoad,
         c.LOGERR);
}

void CardPLOT(CardCall&) {}

void CardTITL(CardCall& c) {
  if (!count_card(gCardCountBlock.nTITL, c)) return;
  // The index is the count less one, so nTITL must be at least 1 once count_card has accepted the
  // card.
  gEnvironmentConstants.titleLines[gCardCountBlock.nTITL - 1] = text_sub(c.record, 5, 80);
}

void CardMODE(CardCall& c) {
  if (!count_card(gCardCountBlock.nMODE, c)) return;
  RunControlBlock& r = gRunControlBlock;
  // The 0.1 keeps a value read slightly low from losing a unit: 0.95 becomes 1.05 before the
  // conversion.
  r.IGFSAV = int_sat(V(1) + 0.1);
  r.ILFSAV = int_sat(V(2) + 0.1);
  r.ISETOP = int_sat(V(3) + 0.1);
  // Set by the card's presence alone, whatever its three values are.
  r.IMODE = 1;
}

void CardFMOD(CardCall& c) {
  if (!count_card(gCardCountBlock.nFMOD, c)) return;
  int status = 0;
  // The status needs no test, because FIELDN blanks the prefix when the text has no word.
  FIELDN(S().textField, 1, " ", gRunControlBlock.modelPrefix, status);
}

void CardFGEO(CardCall& c) {
  if (!count_card(gCardCountBlock.nFGEO, c)) return;
  // Takes 40 characters as they stand, so blanks inside the name are kept, unlike the single word
  // taken for FMOD.
  gRunControlBlock.geometrySaveFile = S().textField.sub(1, 40);
}

void CardLONO(CardCall& c) {
  if (!count_card(gCardCountBlock.nLONO, c)) return;
  gRunControlBlock.LONO = int_sat(V(1));
}

// ---------------------------------------------------------------- geometry

void CardELIM(CardCall& c) { member_range_card(MemberRange::ELIM, c); }
void CardFLOO(CardCall& c) { member_range_card(MemberRange::FLOO, c); }
void CardCOND(CardCall& c) { member_range_card(MemberRange::COND, c); }
// Nothing is stored for this card, so the result of count_card is not needed.
void CardATCH(CardCall& c) { count_card(gCardCountBlock.nATCH, c); }

// ---------------------------------------------------------------- hydrodynamic

void CardSPEC(CardCall& c) { member_range_card(MemberRange::SPEC, c); }
void CardCDIR(CardCall& c) { member_range_card(MemberRange::CDIR, c); }
void CardMEMG(CardCall& c) { member_range_card(MemberRange::MEMG, c); }
void CardCDWN(CardCall& c) { member_range_card(MemberRange::CDWN, c); }
void CardBUOA(CardCall& c) { member_range_card(MemberRange::BUOA, c); }

void CardMASS(CardCall& c) {
  if (!count_card(gCardCountBlock.nMASS, c)) return;
  gRunControlBlock.IMASS = int_sat(V(1));
  gRunControlBlock.IDAMP = int_sat(V(2));
  gRunControlBlock.IMASS_MET = int_sat(V(3));
}

// ---------------------------------------------------------------- load

void CardMPRT(CardCall& c) { member_range_card(MemberRange::MPRT, c); }
void CardMEMS(CardCall& c) { member_range_card(MemberRange::MEMS, c); }

void CardMOMT(CardCall& c) {
  if (!count_card(gCardCountBlock.nMOMT, c)) return;
  // Card values count from 1 and the array from 0, so value 1 goes to element 0 and value 3 to
  // element 2.
  for (int i = 0; i < 3; ++i) gEnvironmentConstants.momentReference[i] = V(i + 1);
}
