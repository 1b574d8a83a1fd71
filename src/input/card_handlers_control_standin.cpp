// Stand-ins of the control data set's card handlers: each counts its card
// against the card's maximum where a counter exists; the values are not yet stored.
#include "input/card_handlers.h"
#include "input/run_blocks.h"

namespace {
CardCountBlock& K() { return gCardCountBlock; }
void count(int& counter, CardCall& c) { count_card(counter, c); }
}  // namespace

// Control data set.
void CardCONS(CardCall&) {}
void CardFWAV(CardCall& c) { count(K().nFWAV, c); }
void CardOPTI(CardCall& c) { count(K().nOPTI, c); }
void CardMDBG(CardCall& c) { count(K().nMDBG, c); }
void CardFCOM(CardCall& c) { count(K().nFCOM, c); }
void CardMWIA(CardCall& c) { count(gMwiaSettings.nMWIA, c); }
