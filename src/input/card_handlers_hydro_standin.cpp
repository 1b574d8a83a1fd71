// Stand-ins of the hydrodynamic data set's card handlers: each counts its card
// against the card's maximum where a counter exists; the values are not yet stored.
#include "input/card_handlers.h"
#include "input/run_blocks.h"

namespace {
CardCountBlock& K() { return gCardCountBlock; }
void count(int& counter, CardCall& c) { count_card(counter, c); }
}  // namespace

// Hydrodynamic data set.
void CTAB81(const float*, std::string_view, int, bool&) {}
void CardCDIA(CardCall&) {}
void CardCOEF(CardCall&) {}
void CardMGRW(CardCall&) {}
void CardKSCA(CardCall& c) { count(K().nKSCA, c); }
void CardAPI(CardCall& c) { count(K().nAPI, c); }
void CardAPIM(CardCall& c) { count(K().nAPIM, c); }
void CardCDWR(CardCall&) {}
void CardCPRI(CardCall& c) { count(K().nCPRI, c); }
void CardCDFN(CardCall&) {}
void CardCGWD(CardCall&) {}
void CardMFPR(CardCall&) {}
