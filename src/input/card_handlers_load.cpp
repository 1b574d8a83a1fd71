// Card handlers of the load data set: water depths, current tables, the
// sea-state cards of the three load types, simulation and frequency lists,
// wind, print requests, segmentation, tank, constrained-wave and sea-input
// cards. The sea-state cards also set the run's load type LOADFS (the last
// such card wins). MOMT, MPRT and MEMS are handled with the other
// value-storing cards.
#include <algorithm>
#include <climits>
#include <cmath>

#include "frame/page.h"
#include "input/card_handlers.h"
#include "input/card_tables.h"
#include "input/constrained_wave_block.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "input/wave_blocks.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "spectra/sea_input.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

CardReaderState& S() { return gCardReaderState; }
CardCountBlock& K() { return gCardCountBlock; }
float V(int i) { return gCardReaderState.V(i); }

int add_sat(int a, int b) {
  const long long r = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(r, INT_MIN, INT_MAX));
}

// One card of the FRQ, AMP, OMEG and DENS lists: V(first) .. V(first + n - 1)
// go to the places p + 1 .. p + n of list (size places; values beyond are
// dropped), and the shared running position p moves on by n.
void list_card(float* list, int size, int n) {
  int& p = S().listPosition;
  for (int j = 1; j <= n; ++j) {
    const int place = add_sat(p, j);
    if (place >= 1 && place <= size) list[place - 1] = V(j);
  }
  p = add_sat(p, n);
}

// The sea-input values hold three places per SEAIN card.
constexpr int kSeainPlaces = static_cast<int>(sizeof(SeaInputModule::seainValues) / sizeof(float));
constexpr int kSeainCards = kSeainPlaces / 3;

}  // namespace

// ---------------------------------------------------------------- current

void CRNT81(const float* values, int cardNumber, bool& LOGERR) {
  CurrentTables& t = gCurrentTables;
  const float tableNo = values[0];
  const int unit = gPrintControlBlock.listingUnit;

  if (t.nTables == 0 && tableNo == 0.0f) {
    ListingWrite(1,
                 "(6X,' *** ERROR CARD NO',A,' : ZERO IS NOT A ','VALID CURRENT TABLE NUMBER')",
                 i4_widened(cardNumber));
    LOGERR = true;
    return;
  }

  // A card continues the current table when it repeats its number or gives 0.
  const bool continues = t.nTables > 0 && (tableNo == t.tableNumber(t.nTables) || tableNo == 0.0f);
  int k = t.nTables;
  if (!continues) {
    if (t.nTables >= CurrentTables::kTables) {
      ListingWrite(1,
                   "(6X,' *** ERROR CARD NO',A,' : ALREADY 3000 TABLES HAVE ','BEEN INPUT')",
                   i4_widened(cardNumber));
      LOGERR = true;
      return;
    }
  } else if (t.nLevels(k) >= CurrentTables::kLevels) {
    ListingWrite(1,
                 "(6X,' *** ERROR CARD NO',A,' : ALREADY  30 VALUES HAVE ',"
                 "'BEEN INPUT IN THIS TABLE')",
                 i4_widened(cardNumber));
    LOGERR = true;
    return;
  }
  if (!continues) {
    k = t.nTables + 1;
    t.nTables = k;
    t.tableNumber(k) = tableNo;
    t.flag(k) = values[7];
    t.nLevels(k) = 0;
    t.previousZ = -1.0f;
  }

  const int l = ++t.nLevels(k);
  if (t.flag(k) <= 0.0f) {
    if (values[5] == 0.0f) {
      t.VX(l, k) = values[1];
      t.VY(l, k) = values[2];
      t.VZ(l, k) = values[3];
    } else {
      const double a = values[6] * kPi / 180.0;
      t.VX(l, k) = static_cast<float>(values[5] * std::cos(a));
      t.VY(l, k) = static_cast<float>(values[5] * std::sin(a));
      t.VZ(l, k) = 0.0f;
      t.flag(k) = -1.0f;
    }
  } else {
    t.VX(l, k) = values[5];  // speed along the wave
  }

  if (l == 1 || values[4] > t.previousZ) {
    t.Z(l, k) = values[4];
    t.previousZ = values[4];
  } else {
    LineCount(-2);
    rio::writef(unit,
                "(6X,' *** ERROR CARD NO',A,' : THE PREVIOUS CARD INPUT',' DESCRIBED A "
                "CURRENT VALUE AT A HIGHER Z (TABLE NO ',F8.0,')',/,20X,' CURRENT CARDS "
                "SHOULD BE PLACED IN INCREASING Z .')",
                i4_widened(cardNumber), t.tableNumber(k));
    LineCount(2);
    LOGERR = true;
  }
}

// ---------------------------------------------------------------- depths, segmentation

void CardDPTH(CardCall& c) {
  if (!count_card(K().nDPTH, c)) return;
  const int n = K().nDPTH;
  DepthTable& d = gDepthTable;
  d.depth[n - 1] = V(1);
  d.depthIndex[n - 1] = int_sat(V(2));
  d.position[n] = n;
}

void MSEG81(const float* values, int& status) {
  AutoSegmentationSettings& a = gAutoSegmentationSettings;
  a.enabled = true;
  a.secondEnabled = true;
  a.segmentMaximum = nint_sat(values[2]);
  if (a.segmentMaximum < 1 || values[5] <= 0.0f) a.segmentMaximum = 20;
  a.segmentMaximum = std::min(a.segmentMaximum, 20);
  a.firstSwitch = !(values[4] > 0.0f);
  a.secondSwitch = values[5] <= 0.0f;
  a.factor = values[6] > 0.0f ? values[6] : 1.0f;
  status = 0;
}

void CardMSEG(CardCall& c) {
  if (!count_card(K().nMSEG, c)) return;
  gEnvironmentConstants.segmentationCoefficient = V(1);
  if (V(2) > 0.0f) {
    int status = 0;
    MSEG81(S().V.data(), status);
  }
}

void CardSEGM(CardCall& c) {
  if (!count_card(K().nSEGM, c)) return;
  for (int j = 1; j <= 6; ++j) gSegmentationRanges.SEGM[K().nSEGM - 1][j - 1] = V(j);
}

// ---------------------------------------------------------------- deterministic sea states

void CardSEA(CardCall& c) {
  if (!count_card(K().nSEA, c)) return;
  gRunControlBlock.LOADFS = 1;
  const int n = K().nSEA;
  auto col = [n](int j) -> float& { return gSeaCardTable.SEA(n, j); };

  // Long form: the theory code (with the wave and buoyancy flag in its tens)
  // in V1; short form: V1 blank, a reference number in V2.
  const bool shortForm = V(1) <= 0.1f;
  const int s = shortForm ? 1 : 0;
  float W[10] = {};
  for (int k = 1; k <= 9 - s; ++k) W[k] = V(k + s);

  // Start as a phase (negative steps) or as a time (positive steps), from
  // the phase W5 and the time W6 of period W4.
  if (W[8] < 0.0f) {
    // A zero period has no phase of a time: only the phase is kept.
    W[6] = (W[4] != 0.0f ? W[6] / W[4] * 360.0f : 0.0f) + W[5];
    W[5] = 1.0f;
  } else if (W[8] > 0.0f) {
    W[6] = W[5] / 360.0f * W[4] + W[6];
    W[5] = 2.0f;
  }
  W[8] = std::fabs(W[8]);
  for (int k = 1; k <= 9 - s; ++k) col(k) = W[k];

  CardReaderState& st = S();
  if (!shortForm) {
    const float theory = std::fmod(V(1), 10.0f);
    col(1) = theory;
    col(14) = static_cast<float>(nint_sat((V(1) - theory) / 10.0f));
    col(11) = 1.0f;
    col(12) = 1.0f;
    col(13) = -1.0f;
    col(10) = static_cast<float>(-n);
    return;
  }

  col(1) = V(3);
  col(2) = 0.0f;
  if (st.seaStateNumbering) {
    for (int i = 1; i < n; ++i) {
      if (gSeaCardTable.SEA(i, 10) == V(2)) {
        // Reference numbers not unique: number the sea states in order.
        st.seaStateNumbering = false;
        for (int r = 1; r < n; ++r) gSeaCardTable.SEA(r, 10) = static_cast<float>(r);
        break;
      }
    }
  }
  col(10) = st.seaStateNumbering ? V(2) : static_cast<float>(n);
}

void CardSEAO(CardCall& c) {
  if (!count_card(K().nSEAO, c)) return;
  const int target = S().seaStateNumbering ? int_sat(V(1)) : K().nSEAO;
  const int rows = std::min(K().nSEA, SeaCardTable::kRows);
  int i = 0;
  for (int r = 1; r <= rows; ++r) {
    const float ref = gSeaCardTable.SEA(r, 10);
    if (ref >= 0.0f && nint_sat(ref) == target) {  // long-form rows (negative) never match
      i = r;
      break;
    }
  }
  if (i == 0) return;  // no such sea state: no effect

  auto& t = gSeaCardTable.SEA;
  const float kinematics = V(3) > 1.0e-6f ? V(3) : 1.0f;
  const float blockage = V(5) > 1.0e-6f ? V(5) : 1.0f;
  t(i, 9) = V(2);
  t(i, 11) = kinematics;
  t(i, 2) = V(4);
  t(i, 12) = blockage;
  t(i, 13) = V(6);
  t(i, 14) = V(7);
  t(i, 15) = V(8);
  t(i, 16) = V(9);
  t(i, 17) = V(10);
  t(i, 18) = V(11);
  t(i, 19) = V(12);
  if (V(8) >= 1.0f) gRunControlBlock.secondPassFlag = 1;
}

void CardCPRT(CardCall& c) {
  if (!count_card(K().nCPRT, c)) return;
  for (int j = 1; j <= 5; ++j) gConductorPrintTable.CPRT[K().nCPRT - 1][j - 1] = V(j);
}

void CardKPRT(CardCall& c) {
  if (!count_card(K().nKPRT, c)) return;
  for (int j = 1; j <= 3; ++j) gKinematicsPrintTable.KPRT[K().nKPRT - 1][j - 1] = V(j);
}

// ---------------------------------------------------------------- simulated and frequency-domain seas

void CardSEASIM(CardCall& c) {
  if (!count_card(K().nSEASIM, c)) return;
  gRunControlBlock.LOADFS = 3;
  for (int j = 1; j <= 9; ++j) gSeaSimulationInput.SEASIM[j - 1] = V(j);
  gRunControlBlock.ISFSAV = int_sat(V(1) + 0.1f);
}

void CardSPECTR(CardCall& c) {
  if (!count_card(K().nSPECTR, c)) return;
  for (int j = 1; j <= 7; ++j) gSeaSimulationInput.SPECTR[j - 1] = V(j);
}

void CardERG(CardCall& c) {
  if (!count_card(K().nERG, c)) return;
  for (int j = 1; j <= 5; ++j) gSeaSimulationInput.ERG[j - 1] = V(j);
}

void CardGRID(CardCall& c) {
  if (!count_card(K().nGRID, c)) return;
  float* grid = gSeaSimulationInput.GRID;
  if (K().nGRID == 1) {
    for (int j = 1; j <= 6; ++j) grid[j - 1] = V(j);
    S().listPosition = 0;
  } else {
    for (int j = 1; j <= 4; ++j) grid[6 + j - 1] = V(j);
    S().listPosition = 6;
  }
}

void CardFRQ(CardCall& c) {
  if (!count_card(K().nFRQ, c)) return;
  float* list = gSeaSimulationInput.frequencies;
  constexpr int kPlaces = 199;
  const int unit = gPrintControlBlock.listingUnit;
  if (K().nFRQ == 1) {
    // Number of frequencies, lower and upper bound.
    S().listPosition = 0;
    list_card(list, kPlaces, 3);
    if (V(1) > 196.0f) {
      LineCount(1);
      rio::writef(unit,
                  "(' *** ERROR : THE USER DEFINED FREQUENCY No. IS BEYOND THE MAXIMUM LIMIT.')");
      c.LOGERR = true;
    }
    return;
  }
  list_card(list, kPlaces, 7);
  if (list[2] > 0.0f) {
    ListingWrite(2,
                 "(' *** WARNING :USER HAS INPUT NPER/TMIN/TMAX.',/,"
                 "'              THE EXTRA FREQUENCIES DEFINED THROUGH FRQ LINES WILL BE "
                 "OMITTED.')");
  }
  const int place = add_sat(4, nint_sat(list[0]));
  if (place >= 1 && place <= kPlaces && list[place - 1] > 0.0f) {
    ListingWrite(2,
                 "(' *** WARNING :USER HAS INPUT MORE FREQUENCIES THAN DEFINED.',/,"
                 "'              THE EXTRA INPUT FREQUENCIES WILL BE OMITTED.')");
  }
}

void CardAMP(CardCall& c) {
  if (!count_card(K().nAMP, c)) return;
  if (K().nAMP == 1) S().listPosition = 0;
  list_card(gSeaSimulationInput.amplitudes, 196, 7);
}

void CardLOASIM(CardCall& c) {
  if (!count_card(K().nLOASIM, c)) return;
  gRunControlBlock.LOADFS = 3;
  for (int j = 1; j <= 8; ++j) gSeaSimulationInput.LOASIM[j - 1] = V(j);
}

void CardSEAFRQ(CardCall& c) {
  if (!count_card(K().nSEAFRQ, c)) return;
  gRunControlBlock.LOADFS = 2;
  const int n = K().nSEAFRQ;
  for (int j = 1; j <= 3; ++j) gSeaSimulationInput.SEAFRQ[j - 1][n - 1] = V(j);
}

// ---------------------------------------------------------------- NewWave

void CardNEWWAVE(CardCall& c) {
  CardReaderState& st = S();
  NewWaveCardValues& w = gNewWaveCardValues;
  if (!st.newwaveSecondCard) {
    st.newwaveSecondCard = true;
    if (!count_card(K().nNEWWAVE, c)) return;
    for (int j = 1; j <= 7; ++j) w.values[j - 1] = V(j);
  } else {
    st.newwaveSecondCard = false;
    // The second card of a surplus pair must not overwrite the first pair.
    if (K().nNEWWAVE > 1) return;
    for (int j = 1; j <= 7; ++j) w.values[7 + j - 1] = V(j);
  }
}

void CardOMEG(CardCall& c) {
  if (!count_card(S().nOMEG, c)) return;
  if (S().nOMEG == 1) {
    S().listPosition = 0;
    list_card(gNewWaveCardValues.OMEG, 198, 2);
  } else {
    list_card(gNewWaveCardValues.OMEG, 198, 7);
  }
}

void CardDENS(CardCall& c) {
  if (!count_card(S().nDENS, c)) return;
  if (S().nDENS == 1) {
    S().listPosition = 0;
    list_card(gNewWaveCardValues.DENS, 198, 2);
  } else {
    list_card(gNewWaveCardValues.DENS, 198, 7);
  }
}

// ---------------------------------------------------------------- tank, wind

void CardTANK(CardCall& c) {
  if (!count_card(K().nTANK, c)) return;
  TankParameters& t = gTankParameters;
  t.centreX = V(1);
  t.centreY = V(2);
  t.DIAM = V(3);
  t.tankGiven = 1;
  t.PRSW = nint_sat(V(4));
  t.MAXQ = nint_sat(V(5));
  t.WAVOPT = nint_sat(V(6));
  t.CUROPT = nint_sat(V(7));
}

void CardWIND(CardCall& c) {
  if (!count_card(K().nWIND, c)) return;
  for (int j = 1; j <= 9; ++j) gWindTable.WIND[K().nWIND - 1][j - 1] = V(j);
}

// ---------------------------------------------------------------- constrained wave, sea input

void CardWAVC(CardCall&) {
  for (int j = 1; j <= 10; ++j) gConstrainedWaveModule.wavcValues[j - 1] = V(j);
  SetConstrainedWaveParameters();
}

void CardSEAIN(CardCall& c) {
  int& n = K().nSEAIN;
  if (n < INT_MAX) n += 1;
  // Three places per card: a card beyond the places held is reported.
  if (n > kSeainCards) {
    CNTE81(c.number, kSeainCards, c.name, c.LOGERR);
    return;
  }
  gRunControlBlock.LOADFS = 3;
  SeaInputModule& m = gSeaInputModule;
  // The file name comes from the read with the file-name form only.
  const SetNameForm form = set_name_form(kLoadSet, S().cardIndex);
  if (!form.format.empty() && text_eq(S().runtimeFormat.view(), form.format)) {
    m.fileName = S().textField.sub(1, 40);
  }
  for (int j = 1; j <= 3; ++j) m.seainValues[3 * (n - 1) + j - 1] = V(j);
}

void CardTSKI(CardCall&) {
  gRunControlBlock.LOADFS = 3;
  gSeaInputModule.TSKFAC = V(1);
  gSeaInputModule.ITSKI = nint_sat(V(2));
}
