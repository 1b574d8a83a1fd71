// Stand-ins of the card handlers that fill the data sets' own tables: each
// counts its card against the card's maximum where a counter exists, so the
// interpreter's common steps work; the values are not yet stored.
#include "input/card_handlers.h"
#include "input/run_blocks.h"

namespace {
// Each handler receives a card that CARD81 has already recognised and read, with its values
// waiting in gCardReaderState. The counting handlers pass one counter through count to count_card,
// which compares it with the maximum CARD81 has set for that card. Handlers with an empty body
// accept the card without counting it. Because the maximum belongs to the current card, a counting
// handler must run within that card's CARD81 call.
CardCountBlock& K() { return gCardCountBlock; }
// The result of count_card is dropped because no row is stored here; a surplus card still sets
// LOGERR through CNTE81.
void count(int& counter, CardCall& c) { count_card(counter, c); }
}  // namespace

// Control data set.
void CardCONS(CardCall&) {}
void CardFWAV(CardCall& c) { count(K().nFWAV, c); }
// OPTI has a maximum of 2, so a third card raises the counter to 3 and gives the CNTE81 line.
void CardOPTI(CardCall& c) { count(K().nOPTI, c); }
void CardMDBG(CardCall& c) { count(K().nMDBG, c); }
void CardFCOM(CardCall& c) { count(K().nFCOM, c); }
void CardMWIA(CardCall& c) { count(gMwiaSettings.nMWIA, c); }

// Geometry data set.
void CardMEMB(CardCall& c) { count(K().nMEMB, c); }
void CardLEG(CardCall& c) { count(K().nLEG, c); }
void CardNODE(CardCall& c) { count(K().nNODE, c); }
void CardOVLP(CardCall& c) { count(K().nOVLP, c); }
void CardXXXX(CardCall& c) { count(K().nXXXX, c); }
void CardMUDP(CardCall& c) { count(K().nMUDP, c); }
void CardSELI(CardCall& c) { count(K().nSELI, c); }
void CardDIAM(CardCall& c) { count(K().nDIAM, c); }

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
// This counter and nDENS live in the reader state, so reset_card_blocks clears them with it.
void CardOMEG(CardCall& c) { count(gCardReaderState.nOMEG, c); }
void CardDENS(CardCall& c) { count(gCardReaderState.nDENS, c); }
void CardSEAO(CardCall& c) { count(K().nSEAO, c); }
void CardTANK(CardCall& c) { count(K().nTANK, c); }
// WIND and WINX both arrive here and share nWIND, so the limit of 3000 holds for their sum.
void CardWIND(CardCall& c) { count(K().nWIND, c); }
void CardWAVC(CardCall&) {}
// SEAI has the maximum 0, so count_card counts it but never reports a surplus.
void CardSEAIN(CardCall& c) { count(K().nSEAIN, c); }
void CardTSKI(CardCall&) {}
