// Stand-ins of the load data set's card handlers: each counts its card
// against the card's maximum where a counter exists; the values are not yet stored.
#include "input/card_handlers.h"
#include "input/run_blocks.h"

namespace {
CardCountBlock& K() { return gCardCountBlock; }
void count(int& counter, CardCall& c) { count_card(counter, c); }
}  // namespace

// Load data set.
void CRNT81(const float*, int, bool&) {}
void MSEG81(const float*, int& status) { status = 0; }
void CardDPTH(CardCall& c) { count(K().nDPTH, c); }
void CardMSEG(CardCall& c) { count(K().nMSEG, c); }
void CardSEA(CardCall& c) { count(K().nSEA, c); }
void CardCPRT(CardCall& c) { count(K().nCPRT, c); }
void CardSEASIM(CardCall& c) { count(K().nSEASIM, c); }
void CardSPECTR(CardCall& c) { count(K().nSPECTR, c); }
void CardERG(CardCall& c) { count(K().nERG, c); }
void CardGRID(CardCall& c) { count(K().nGRID, c); }
void CardFRQ(CardCall& c) { count(K().nFRQ, c); }
void CardAMP(CardCall& c) { count(K().nAMP, c); }
void CardLOASIM(CardCall& c) { count(K().nLOASIM, c); }
void CardSEAFRQ(CardCall& c) { count(K().nSEAFRQ, c); }
void CardKPRT(CardCall& c) { count(K().nKPRT, c); }
void CardSEGM(CardCall& c) { count(K().nSEGM, c); }
void CardNEWWAVE(CardCall&) {}
void CardOMEG(CardCall& c) { count(gCardReaderState.nOMEG, c); }
void CardDENS(CardCall& c) { count(gCardReaderState.nDENS, c); }
void CardSEAO(CardCall& c) { count(K().nSEAO, c); }
void CardTANK(CardCall& c) { count(K().nTANK, c); }
void CardWIND(CardCall& c) { count(K().nWIND, c); }
void CardWAVC(CardCall&) {}
void CardSEAIN(CardCall& c) { count(K().nSEAIN, c); }
void CardTSKI(CardCall&) {}
