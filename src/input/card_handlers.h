// Handlers of the cards of the four data sets, one per card index; the
// interpreter calls them after the card's values are read into
// gCardReaderState. SPEX and CDIX share the handlers of SPEC and CDIR, WINX
// that of WIND; CDRG and CMAS go to CTAB81 and CRNT to CRNT81.
#pragma once

#include <string_view>

#include "input/card_reader.h"

// Control data set.
void CardCHCK(CardCall& c);
void CardCONS(CardCall& c);
void CardDBUG(CardCall& c);
void CardEQVL(CardCall& c);
void CardPLOT(CardCall& c);
void CardTITL(CardCall& c);
void CardMODE(CardCall& c);
void CardFMOD(CardCall& c);
void CardFGEO(CardCall& c);
void CardFWAV(CardCall& c);
void CardLONO(CardCall& c);
void CardOPTI(CardCall& c);
void CardMDBG(CardCall& c);
void CardFCOM(CardCall& c);
void CardMWIA(CardCall& c);

// Geometry data set.
void CardELIM(CardCall& c);
void CardMEMB(CardCall& c);
void CardFLOO(CardCall& c);
void CardLEG(CardCall& c);
void CardNODE(CardCall& c);
void CardOVLP(CardCall& c);
void CardXXXX(CardCall& c);
void CardATCH(CardCall& c);
void CardMUDP(CardCall& c);
void CardSELI(CardCall& c);
void CardDIAM(CardCall& c);
void CardCOND(CardCall& c);

// Hydrodynamic data set.
void CTAB81(const float* values, std::string_view cardName, int cardNumber, bool& LOGERR);
void CardCDIA(CardCall& c);
void CardCOEF(CardCall& c);
void CardMGRW(CardCall& c);
void CardSPEC(CardCall& c);  // SPEC and SPEX
void CardCDIR(CardCall& c);  // CDIR and CDIX
void CardMASS(CardCall& c);
void CardKSCA(CardCall& c);
void CardAPI(CardCall& c);
void CardAPIM(CardCall& c);
void CardMEMG(CardCall& c);
void CardCDWN(CardCall& c);
void CardCDWR(CardCall& c);
void CardCPRI(CardCall& c);
void CardBUOA(CardCall& c);
void CardCDFN(CardCall& c);
void CardCGWD(CardCall& c);
void CardMFPR(CardCall& c);

// Load data set.
void CRNT81(const float* values, int cardNumber, bool& LOGERR);
void MSEG81(const float* values, int& status);
void CardDPTH(CardCall& c);
void CardMOMT(CardCall& c);
void CardMPRT(CardCall& c);
void CardMSEG(CardCall& c);
void CardSEA(CardCall& c);
void CardCPRT(CardCall& c);
void CardSEASIM(CardCall& c);
void CardSPECTR(CardCall& c);
void CardERG(CardCall& c);
void CardGRID(CardCall& c);
void CardFRQ(CardCall& c);
void CardAMP(CardCall& c);
void CardLOASIM(CardCall& c);
void CardSEAFRQ(CardCall& c);
void CardKPRT(CardCall& c);
void CardSEGM(CardCall& c);
void CardNEWWAVE(CardCall& c);
void CardOMEG(CardCall& c);
void CardDENS(CardCall& c);
void CardSEAO(CardCall& c);
void CardTANK(CardCall& c);
void CardWIND(CardCall& c);  // WIND and WINX
void CardMEMS(CardCall& c);
void CardWAVC(CardCall& c);
void CardSEAIN(CardCall& c);
void CardTSKI(CardCall& c);
