// Handlers of the hydrodynamic data set's cards that fill the coefficient
// tables, marine growth and the CGWD rows, and CTAB81 for the drag and
// inertia function tables. SPEC/SPEX, CDIR/CDIX, MEMG, CDWN, BUOA (member
// ranges) and MASS are with the common handlers. A surplus card is reported
// by the count limit and never stored past its table.
#include <algorithm>
#include <cmath>
#include <string>

#include "frame/page.h"
#include "frame/text_utils.h"
#include "input/card_handlers.h"
#include "input/card_reader.h"
#include "input/hydro_tables.h"
#include "input/run_blocks.h"
#include "platform/numconv.h"
#include "platform/record_io.h"

namespace {

float V(int i) { return gCardReaderState.V(i); }
CoefficientTables& C() { return gCoefficientTables; }
CardCountBlock& K() { return gCardCountBlock; }

// Counts a card of a CardCountBlock type; the row to store it in, or 0 for
// a surplus card.
int next_row(int& counter, const CardCall& c, int capacity) {
  if (!count_card(counter, c)) return 0;
  return (counter >= 1 && counter <= capacity) ? counter : 0;
}

// Counts a card of a table that keeps its own count: the count never runs
// past the table, a surplus card is reported and not counted.
int next_table_row(int& count, const CardCall& c, int capacity) {
  if (count >= capacity) {
    CNTE81(c.number, capacity, c.name, c.LOGERR);
    return 0;
  }
  count += 1;
  return count;
}

}  // namespace

// ---------------------------------------------------------------- CDRG, CMAS

void CTAB81(const float* values, std::string_view cardName, int cardNumber, bool& LOGERR) {
  const int lev = gPrintControlBlock.traceLevel;
  const Text<4> name(cardName);
  if (lev > 4) ListingWrite(1, "(A)", " ENTERING SUBROUTINE CTAB81");
  if (lev > 5) {
    ListingWrite(7, "(A,/,4(1X,1P,5E14.6,/),A,A4,A,I6)", "    WITH INPUT PARAMETERS:",
                 rio::arr(values, 20), "     CARD NAME = ", name, "   CARD NO = ", cardNumber);
  }

  // The drag table belongs to the first entry of the hydrodynamic card table
  // and the inertia table to the second, whatever names EQVL cards gave them:
  // the card's place in the table decides, never its name.
  const bool drag = gCardReaderState.cardIndex == 1;
  CoefficientFunctionTable& t = drag ? C().drag : C().inertia;
  const char* what = drag ? "FOR CD" : "FOR CM";
  const auto v = [values](int i) { return values[i - 1]; };

  if (t.count < 1000000) t.count += 1;
  if (t.count > 15) CNTE81(cardNumber, 15, name, LOGERR);

  // Only an input without earlier errors builds the tables; this also keeps
  // a surplus card out of the table.
  if (!LOGERR) {
    int points = 0;  // points of the current roughness
    bool store = true;
    if (t.count == 1) {
      t.T[6] = v(2) > 0.0f ? v(2) : 0.0f;
      t.T[0] = 1.0f;
      t.T[1] = 0.0f;
      t.kind = int_sat(v(1) + 0.1);
    } else {
      const int k = int_sat(v(1) + 0.1);
      if (k > 0 && k != t.kind && t.kind != 3) t.kind = 3;
      // The count lies in 1 .. 5 (only this card sets it); the bounds say so
      // to the compiler as well.
      const int e = std::clamp(t.nTables(), 1, CoefficientFunctionTable::kRoughness);
      if (v(2) != 0.0f && v(2) != t.roughness(e)) {
        if (e >= CoefficientFunctionTable::kRoughness) {
          ListingWrite(1,
                       "(6X,'*** ERROR CARD NO',A,': ALREADY 5 VALUES ',"
                       "'OF THE ROUGHNESS COEFFICIENT HAVE BEEN INPUT  ')",
                       i4_widened(cardNumber));
          LOGERR = true;
          store = false;
        } else {
          t.T[0] = static_cast<float>(e + 1);
          t.T[e + 1] = 0.0f;
          t.T[5 + e + 1] = v(2);
        }
      } else {
        // The card continues the current roughness after its own points, so
        // cards of the two tables may be given in any order.
        points = t.nPoints(e);
      }
    }

    if (store) {
      const int e = t.nTables();
      for (int p = 0; p < 3; ++p) {
        const float x = v(3 + 2 * p), y = v(4 + 2 * p);
        if (!(x > 0.0f && y > 0.0f)) continue;
        if (points >= CoefficientFunctionTable::kPoints) {
          ListingWrite(1, std::string("(6X,'*** ERROR CARD NO',A,': ATTEMPT TO INPUT ',"
                             "'MORE THAN 9 VALUES ") + what + "')",
                       i4_widened(cardNumber));
          LOGERR = true;
          break;  // the card's remaining pairs are dropped
        }
        points += 1;
        t.T[10 * points + e] = x;
        t.T[10 * points + e + 5] = y;
      }
      if (points == 0) {
        ListingWrite(1, std::string("(6X,'*** ERROR CARD NO',A,': NO VALUES ','HAVE BEEN GIVEN ") + what + "')",
                     i4_widened(cardNumber));
        LOGERR = true;
      } else {
        t.T[e] = static_cast<float>(points);
      }
    }
  }

  if (lev >= 5) ListingWrite(1, "(A)", " LEAVING SUBROUTINE CTAB81");
  if (lev >= 7) ListingWrite(2, "(A,/,A,L2)", "    WITH OUTPUT PARAMETERS:", "     LOGERR =", LOGERR);
}

// ---------------------------------------------------------------- tables

void CardCDIA(CardCall& c) {
  const int n = next_table_row(C().nCDIA, c, 6);
  if (n == 0) return;
  for (int j = 1; j <= 3; ++j) {
    C().CDIA(2 * n - 1, j) = V(j);
    C().CDIA(2 * n, j) = V(j + 3);
  }
}

void CardCOEF(CardCall& c) {
  const int n = next_table_row(C().nCOEF, c, 10);
  if (n == 0) return;
  for (int j = 1; j <= 5; ++j) C().COEF(n, j) = V(j);
}

void CardMGRW(CardCall& c) {
  MarineGrowthTable& m = gMarineGrowthTable;
  const int n = next_table_row(m.count, c, 100);
  if (n == 0) return;
  if (V(1) >= V(2)) MRNG81(c.number, c.name, c.LOGERR);
  for (int j = 1; j <= 7; ++j) m.rows(n, j) = V(j);  // stored even after the message
}

void CardKSCA(CardCall& c) {
  if (next_row(K().nKSCA, c, 1) == 0) return;
  KINSCA = V(1);
}

void CardAPI(CardCall& c) {
  if (next_row(K().nAPI, c, 1) == 0) return;
  RunControlBlock& r = gRunControlBlock;
  r.apiGiven = 1;
  r.apiDopplerSwitch = nint_sat(V(1));
  r.apiWakeSwitch = nint_sat(V(2));
  if (r.apiWakeSwitch < 0) {
    r.apiWakeAngle = -1.0f;
  } else if (std::fabs(V(3)) > 1e-6f) {
    r.apiWakeAngle = V(3);
  } else {
    r.apiWakeAngle = 15.0f;
  }
  r.apiCurrentSwitch = nint_sat(V(4));
}

void CardAPIM(CardCall& c) {
  const int n = next_row(K().nAPIM, c, 1000);
  if (n == 0) return;
  for (int j = 1; j <= 11; ++j) C().APIM(n, j) = V(j + 1);  // V1 is not kept
}

void CardCDWR(CardCall& c) {
  const int n = next_table_row(C().nCDWR, c, 20);
  if (n == 0) return;
  for (int j = 1; j <= 4; ++j) {
    C().CDWR(2 * n - 1, j) = V(j);
    C().CDWR(2 * n, j) = V(j + 4);
  }
}

void CardCPRI(CardCall& c) {
  const int n = next_row(K().nCPRI, c, 6);
  if (n == 0) return;
  int status = 0;
  C().CPRI[n - 1].blank();
  FIELDN(gCardReaderState.cpriWord, 1, " ", C().CPRI[n - 1], status);
}

void CardCDFN(CardCall& c) {
  const int n = next_table_row(C().nCDFN, c, 12);
  if (n == 0) return;
  for (int j = 1; j <= 9; ++j) C().CDFN(n, j) = V(j);
}

void CardMFPR(CardCall&) { C().mfDiameterLimit = V(1); }

// ---------------------------------------------------------------- CGWD

void CardCGWD(CardCall& c) {
  CgwdTables& t = gCgwdTables;
  CardCountBlock& k = K();
  if (k.nCGWD < 2000000000) k.nCGWD += 1;
  const int row = k.nCGWD;
  float igwd = V(1);

  if (row == 1) {
    k.nCGWDGroups = 1;
    if (!allocate_cgwd_tables()) {
      LineCount(-1);
      const rio::Item line[] = {
          " *** ERROR : Cannot allocate CGWD-related        arrays, CDCM_GWD or CGWD. "
          "SUBROUTINE: CARD81."};
      rio::list_write(gPrintControlBlock.listingUnit, rio::Items(line, 1));
      LineCount(1);
      c.LOGERR = true;  // the cards cannot be stored: the input fails
      return;
    }
  } else {
    if (!t.allocated()) return;  // reported on the first card
    if (igwd == 0.0f) {
      igwd = t.lastIGWD;  // the card continues the previous card's group
    } else if (t.knownGroups.count(igwd) == 0) {
      k.nCGWDGroups += 1;
    }
  }
  t.lastIGWD = igwd;

  if (row > t.cardRows) {
    // The card table is full: the card is reported, never stored.
    CNTE81(c.number, t.cardRows, c.name, c.LOGERR);
    return;
  }
  t.cdcm(row, 1) = igwd;
  for (int j = 2; j <= 9; ++j) t.cdcm(row, j) = V(j);
  if (!std::isnan(igwd)) t.knownGroups.insert(igwd);

  if (k.nCGWDGroups > CgwdTables::kGroupRows) CNTE81(c.number, CgwdTables::kGroupRows, c.name, c.LOGERR);
}
