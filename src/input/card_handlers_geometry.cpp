// Handlers of the geometry data set's cards that fill the geometry tables.
// ELIM, FLOO, COND (member ranges) and ATCH (counted only) are with the
// common handlers. A surplus card is reported by the count limit and never
// stored past its table.
#include "input/card_handlers.h"
#include "input/geometry_tables.h"
#include "input/run_blocks.h"
#include "platform/numconv.h"

namespace {

float V(int i) { return gCardReaderState.V(i); }
GeometryTables& G() { return gGeometryTables; }
CardCountBlock& K() { return gCardCountBlock; }

// Counts the card; the row to store it in, or 0 for a surplus card.
int next_row(int& counter, const CardCall& c, int capacity) {
  if (!count_card(counter, c)) return 0;
  return (counter >= 1 && counter <= capacity) ? counter : 0;
}

}  // namespace

void CardMEMB(CardCall& c) {
  const int n = next_row(K().nMEMB, c, GeometryTables::kMembers);
  if (n == 0) return;
  for (int j = 1; j <= 4; ++j) G().MEMB(n, j) = int_sat(V(j) + 0.1);
}

void CardLEG(CardCall& c) {
  const int n = next_row(K().nLEG, c, GeometryTables::kLegs);
  if (n == 0) return;
  for (int j = 1; j <= 6; ++j) G().LEG(n, j) = V(j);
  if (G().LEG(n, 5) == 0.0f) G().LEG(n, 5) = 1.0f;  // superelement type
  // A blank BAWMG field means full marine-growth buoyancy and weight; an
  // explicit zero stays zero.
  if (gCardReaderState.legBlankFirstField) G().LEG(n, 1) = 1.0f;
}

void CardNODE(CardCall& c) {
  const int n = next_row(K().nNODE, c, GeometryTables::kNodes);
  if (n == 0) return;
  for (int j = 1; j <= 4; ++j) G().NODE(n, j) = V(j);
}

void CardOVLP(CardCall& c) {
  const int n = next_row(K().nOVLP, c, GeometryTables::kOverlaps);
  if (n == 0) return;
  for (int j = 1; j <= 4; ++j) G().OVLP(n, j) = V(j);
}

void CardXXXX(CardCall& c) {
  const int n = next_row(K().nXXXX, c, GeometryTables::kConductors);
  if (n == 0) return;
  for (int j = 1; j <= 9; ++j) G().XXXX(n, j) = V(j);
}

void CardMUDP(CardCall& c) {
  if (next_row(K().nMUDP, c, 1) == 0) return;
  G().mudplane = V(1);
}

void CardSELI(CardCall& c) {
  const int n = next_row(K().nSELI, c, GeometryTables::kEliminatedTypes);
  if (n == 0) return;
  G().SELI(n) = V(1);
}

void CardDIAM(CardCall& c) {
  const int n = next_row(K().nDIAM, c, GeometryTables::kDiameters);
  if (n == 0) return;
  G().DIAM(n, 1) = V(1);
  G().DIAM(n, 2) = V(2);
}
