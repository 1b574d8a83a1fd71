// Card handlers of the control data set that do more than store their
// values: units and physical constants (CONS), the load files (FWAV),
// special options (OPTI), member debug rows (MDBG), the component-list job
// prefix (FCOM) and the MWIA settings.
#include <cmath>

#include "frame/text_utils.h"
#include "input/card_handlers.h"
#include "input/control_tables.h"
#include "input/run_blocks.h"
#include "platform/numconv.h"
#include "spectra/sea_input.h"

namespace {

CardReaderState& S() { return gCardReaderState; }
float V(int i) { return gCardReaderState.V(i); }

// First blank-separated word of text (blank when there is none).
void first_word(std::string_view text, CharRef word) {
  int status = 0;
  FIELDN(text, 1, " ", word, status);
  if (status != 0) word.blank();
}

// Length unit code and scale from the gravity in force: the unit whose
// factor brings the gravity within 5 % of the SI gravity.
void recognise_length_unit(float g, float gs) {
  EnvironmentConstants& e = gEnvironmentConstants;
  e.unitCode = 5.0f;
  e.lengthScale = 1.0f;
  if (std::fabs(g / gs - 1.0f) <= 0.05f) {
    e.unitCode = 0.0f;
    return;
  }
  for (int i = 1; i <= 4; ++i) {
    const float f = e.unitFactors[i - 1];
    if (std::fabs(g / f / gs - 1.0f) <= 0.05f) {
      e.unitCode = static_cast<float>(i);
      e.lengthScale = f;
      return;
    }
  }
}

// The first table entry within the relative tolerance of x replaces it.
// The deviation is taken relative to |x| so that a negative value matches
// no entry.
float snap(float x, const float* table, int n, float tolerance) {
  for (int i = 0; i < n; ++i) {
    if (std::fabs(x - table[i]) / std::fabs(x) < tolerance) return table[i];
  }
  return x;
}

}  // namespace

void CardCONS(CardCall&) {
  CardReaderState& s = S();
  EnvironmentConstants& e = gEnvironmentConstants;
  UnitScaleFactors& u = gUnitScaleFactors;

  e.unitsFlag = static_cast<float>(s.D(1));
  if (e.unitsFlag == 0.0f) return;  // SI units: every constant stays

  // A zero gravity or water density keeps the value in force; so does one
  // too small for single precision, so the unit steps never divide by zero.
  if (s.D(2) != 0.0 && V(2) != 0.0f) {
    e.gravity = V(2);
    e.constantsDouble[0] = s.D(2);
  }
  if (s.D(3) != 0.0 && V(3) != 0.0f) {
    e.waterDensity = V(3);
    e.constantsDouble[1] = s.D(3);
  }
  e.waterViscosity = V(4);
  e.airDensity = V(5);
  e.airViscosity = V(6);
  e.constantsDouble[2] = s.D(4);
  e.constantsDouble[3] = s.D(5);
  e.constantsDouble[4] = s.D(6);

  const float gs = e.siDefaults[0];
  recognise_length_unit(e.gravity, gs);

  const float L = snap(gs / e.gravity, s.lengthUnits, 5, 0.05f);
  u.lengthUnit = L;
  u.inverseLengthUnit = 1.0f / L;

  const float F = snap(e.siDefaults[1] / e.waterDensity * (L * L * L * L), s.forceUnits, 6, 0.01f);
  u.forceUnit = F;
  u.inverseForceUnit = 1.0f / F;
}

void CardFWAV(CardCall& c) {
  if (!count_card(gCardCountBlock.nFWAV, c)) return;
  RunControlBlock& r = gRunControlBlock;
  const std::string_view text = S().textField.view();  // columns 11-80
  first_word(text.substr(0, 40), r.loadPrefix);
  Text<11> form;
  first_word(text.substr(40, 12), form);
  r.loadFileFormatted = text_eq(form, "FORMATTED");
}

void CardOPTI(CardCall& c) {
  if (!count_card(gCardCountBlock.nOPTI, c)) return;
  const int n = gCardCountBlock.nOPTI;
  for (int j = 1; j <= 7; ++j) gSpecialOptions.OPT[7 * (n - 1) + j - 1] = int_sat(V(j));
  if (n == 2) gSeaInputModule.IOWNFT = gSpecialOptions.OPT[13];
}

void CardMDBG(CardCall& c) {
  if (!count_card(gCardCountBlock.nMDBG, c)) return;
  MemberDebugTable& t = gMemberDebugTable;
  t.count = gCardCountBlock.nMDBG;
  for (int j = 1; j <= 8; ++j) t.rows[t.count - 1][j - 1] = int_sat(V(j));
}

void CardFCOM(CardCall& c) {
  const bool store = count_card(gCardCountBlock.nFCOM, c);
  gSeaInputModule.IFCOMP = gCardCountBlock.nFCOM;
  if (store) first_word(S().textField.sub(1, 40), gSeaInputModule.componentJobPrefix);
}

void CardMWIA(CardCall& c) {
  if (!count_card(gMwiaSettings.nMWIA, c)) return;
  MwiaSettings& m = gMwiaSettings;
  m.firstTolerance = V(1);
  m.secondTolerance = V(3);
  m.iterationCount = nint_sat(V(2));
  m.mode = nint_sat(V(4));
  MWIA81();
}
