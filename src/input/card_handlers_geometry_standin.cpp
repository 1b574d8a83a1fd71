// Stand-ins of the geometry data set's card handlers: each counts its card
// against the card's maximum where a counter exists; the values are not yet stored.
#include "input/card_handlers.h"
#include "input/run_blocks.h"

namespace {
CardCountBlock& K() { return gCardCountBlock; }
void count(int& counter, CardCall& c) { count_card(counter, c); }
}  // namespace

// Geometry data set.
void CardMEMB(CardCall& c) { count(K().nMEMB, c); }
void CardLEG(CardCall& c) { count(K().nLEG, c); }
void CardNODE(CardCall& c) { count(K().nNODE, c); }
void CardOVLP(CardCall& c) { count(K().nOVLP, c); }
void CardXXXX(CardCall& c) { count(K().nXXXX, c); }
void CardMUDP(CardCall& c) { count(K().nMUDP, c); }
void CardSELI(CardCall& c) { count(K().nSELI, c); }
void CardDIAM(CardCall& c) { count(K().nDIAM, c); }
