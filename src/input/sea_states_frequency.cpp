// Preprocessing of the sea states of a frequency-domain run: one sea state
// (heading and current) per SEAFRQ card, all sharing the angular frequencies
// of the FRQ card and, for the drag linearisation, either the spectrum of the
// SPECTR card (statistical linearisation) or the wave heights of the AMP card.
#include "input/sea_states_frequency.h"

#include <algorithm>
#include <climits>

#include "frame/page.h"
#include "input/card_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "platform/numconv.h"
#include "platform/record_io.h"

namespace {

constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

int level() { return gPrintControlBlock.traceLevel; }

int truncated(float v) { return int_sat(v + 0.1f); }

// n values, ten a line, every line beginning with its label.
void values(const char* label, const float* v, int n) {
  // The last line takes what is left, so 33 values print as 10, 10, 10 and 3; a count of zero
  // prints nothing.
  for (int i = 0; i < n; i += 10) {
    ListingWrite(1, "(A,10G11.4)", label, rio::arr(v + i, std::min(10, n - i)));
  }
}

int seafrq_cards() {
  // Cards are counted before the maximum is tested, so the count can exceed what was stored; the
  // row length of SEAFRQ bounds it.
  return std::clamp(gCardCountBlock.nSEAFRQ, 0, static_cast<int>(sizeof(gSeaSimulationInput.SEAFRQ[0]) / sizeof(float)));
}

int mprt_cards() { return std::clamp(gCardCountBlock.nMPRT, 0, kMemberRangeRows); }

void trace_input() {
  const SeaSimulationInput& s = gSeaSimulationInput;
  ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
  for (int i = 1; i <= seafrq_cards(); ++i) {
    ListingWrite(1, "(A,10G11.4)", "    SEAFRQ:", s.SEAFRQ[0][i - 1], s.SEAFRQ[1][i - 1], s.SEAFRQ[2][i - 1]);
  }
  values("    FRQ   :", s.frequencies, 33);
  values("    AMP   :", s.amplitudes, 30);
  values("    SPECTR:", s.SPECTR, 7);
}

void trace_output(int NOMG) {
  const WaveFrequencyLists& w = gWaveFrequencyLists;
  const int n = std::clamp(NOMG, 0, WaveFrequencyLists::kFrequencies);
  ListingWrite(1, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
  ListingWrite(1, "(A,I1)", "    LINMET=", gRunControlBlock.LINMET);
  const int nsea = std::clamp(gSeaStateTable.NSEAST, 0, FrequencySeaStates::kRows);
  for (int i = 1; i <= nsea; ++i) {
    float row[8];
    for (int j = 1; j <= 8; ++j) row[j - 1] = gFrequencySeaStates.SEASTF(i, j);
    values("    SEASTF:", row, 8);
  }
  // Three leading entries (count, first and last frequency) precede the n frequencies, hence n +
  // 3.
  values("    WAVFRQ:", &w.WAVFRQ(1), n + 3);
  values("    WAVAMP:", &w.WAVAMP(1), n);
  values("    WAVGEN:", gWAVGEN.fields, 20);
  const MemberRangeTables& m = gMemberRangeTables;
  for (int i = 1; i <= mprt_cards(); ++i) {
    float row[6];
    for (int j = 1; j <= 6; ++j) row[j - 1] = m.XMPRT(i, j);
    values("    XMPRT :", row, 6);
  }
}

// The spectrum of statistical linearisation; false for a type other than
// Pierson-Moskowitz (1) and JONSWAP (2).
bool spectrum(bool& LOGERR) {
  WAVGEN& g = gWAVGEN;
  const float* s = gSeaSimulationInput.SPECTR;
  g.field(3) = s[6];
  const int ISPECT = truncated(s[6]);
  // The card holds the spectrum type last, in s[6]; its first six values go to fields 9 to 14 in
  // card order.
  for (int k = 9; k <= 14; ++k) g.field(k) = s[k - 9];
  if (ISPECT == 2) {
    const float defaults[4] = {0.07f, 0.09f, 0.0081f, 3.3f};
    for (int k = 11; k <= 14; ++k) {
      // Zero, negative and tiny JONSWAP parameters count as not given and take the default;
      // Pierson-Moskowitz keeps its fields as read.
      if (g.field(k) < 1.0e-6f) g.field(k) = defaults[k - 11];
    }
  } else if (ISPECT != 1) {
    ListingWrite(3, "(/A/A,A,I3)", "  ***ERROR IN SUBROUTINE SPRF81:", "     ISPECT SHOULD BE EQUAL TO 1 OR 2, ",
                 "     BUT ARE NOW ", ISPECT);
    LOGERR = true;
    return false;
  }
  return true;
}

// Sets NSEAST, which the step count in SPRF81 and print_steps depend on, and fills one SEASTF row
// per card.
void sea_states(bool& LOGERR) {
  const SeaSimulationInput& s = gSeaSimulationInput;
  const CurrentTables& c = gCurrentTables;
  FrequencySeaStates& f = gFrequencySeaStates;
  const int nsea = seafrq_cards();
  gSeaStateTable.NSEAST = nsea;
  for (int i = 1; i <= nsea; ++i) {
    const float table = s.SEAFRQ[1][i - 1];
    // The card's number stays in column 3 unless a table matches, so zero or less passes through
    // unchanged.
    f.SEASTF(i, 3) = table;
    if (table > 0.0f) {
      const int nTables = std::min(c.nTables, CurrentTables::kTables);
      int position = 0;
      for (int t = 1; t <= nTables && position == 0; ++t) {
        // Turns the user's table number into its position: with tables numbered 5 and 8, a card
        // naming 8 stores 2. The first match wins if a number occurs twice.
        if (c.tableNumber(t) == table) position = t;
      }
      if (position > 0) {
        f.SEASTF(i, 3) = static_cast<float>(position);
      } else {
        ListingWrite(2, "(/4X,A,I3,A)", "*** ERROR:UNDEFINED CURRENT TABLE NUMBER", i, "TH CARD *SEAFRQ *");
        LOGERR = true;
      }
    }
    // Every sea state gets the same frequency count; print_steps reads it back from this column.
    f.SEASTF(i, 7) = s.frequencies[0];
    f.SEASTF(i, 8) = s.SEAFRQ[2][i - 1];
  }
}

// Converts a period to an angular frequency, 10 giving about 0.628. A zero, negative or tiny
// period gives 0 instead of a division by zero.
float angular(float period) { return period > 1.0e-6f ? static_cast<float>(kTwoPi / period) : 0.0f; }

// WAVFRQ from the FRQ card: entries 2 and 3 from the first and last period;
// equally spaced angular frequencies when the last period is the shorter,
// otherwise those of the listed periods. Returns NOMG as given.
int frequencies(bool& LOGERR) {
  const float* frq = gSeaSimulationInput.frequencies;
  WaveFrequencyLists& w = gWaveFrequencyLists;
  w.WAVFRQ(1) = frq[0];
  w.WAVFRQ(2) = angular(frq[1]);
  w.WAVFRQ(3) = angular(frq[2]);
  const int NOMG = truncated(frq[0]);
  if (NOMG > WaveFrequencyLists::kFrequencies) {
    ListingWrite(2, "(/4X,A,I4,A,I4)", "*** ERROR *** NUMBER OF FREQUENCIES NOMG=", NOMG, " EXCEEDS THE MAXIMUM OF ",
                 WaveFrequencyLists::kFrequencies);
    LOGERR = true;
  }
  // Only the clamped n bounds the writes below; the unclamped NOMG is returned so that the
  // caller's step count and message show the number given.
  const int n = std::clamp(NOMG, 0, WaveFrequencyLists::kFrequencies);
  const float first = w.WAVFRQ(2), last = w.WAVFRQ(3);
  // Periods 20 and 5 with NOMG 4 give first 0.314, last 1.257 and step 0.314, hence 0.314, 0.628,
  // 0.942 and 1.257. Equal periods, or a last period left at zero, fail this test and use the
  // list.
  if (last - first > 1.0e-6f) {
    // One frequency of a range is the first one.
    const float step = NOMG > 1 ? (last - first) / static_cast<float>(NOMG - 1) : 0.0f;
    for (int i = 1; i <= n; ++i) w.WAVFRQ(3 + i) = first + static_cast<float>(i - 1) * step;
  } else {
    // The listed periods start at frq[3], after the count and the first and last period.
    for (int k = 1; k <= n; ++k) w.WAVFRQ(3 + k) = angular(frq[2 + k]);
  }
  return NOMG;
}

void amplitudes(int NOMG) {
  WaveFrequencyLists& w = gWaveFrequencyLists;
  const int n = std::clamp(NOMG, 0, WaveFrequencyLists::kFrequencies);
  const int LINMET = gRunControlBlock.LINMET;
  // Method 1 uses unit amplitudes, method 2 half the wave height, so a height of 6 gives 3. Under
  // another method the amplitudes keep the zeros set at the start of SPRF81.
  for (int k = 1; k <= n; ++k) {
    if (LINMET == 1) {
      w.WAVAMP(k) = 1.0f;
    } else if (LINMET == 2) {
      w.WAVAMP(k) = 0.5f * gSeaSimulationInput.amplitudes[k - 1];
    }
  }
  float largest = 0.0f;
  for (int k = 1; k <= n; ++k) largest = std::max(largest, w.WAVAMP(k));
  w.largestAmplitude = largest;
}

// Column 6 of XMPRT: the load step of the requested sea state a and
// frequency b; a or b below 1 ask for every frequency or every sea state.
void print_steps() {
  // Needs NSTAT and column 7 of SEASTF already set. Positions run through the single steps 1 to
  // NSTAT, then one per sea state, then one for everything, then one per frequency. With 3 sea
  // states of 4 frequencies, NSTAT is 12: a=2, b=3 gives 7; a=2 alone 14; neither 16; b=3 alone
  // 19.
  const int nsea = gSeaStateTable.NSEAST;
  if (nsea <= 0) return;
  MemberRangeTables& m = gMemberRangeTables;
  auto nomg = [](int s) { return truncated(gFrequencySeaStates.SEASTF(s, 7)); };
  for (int i = 1; i <= mprt_cards(); ++i) {
    const int a = truncated(m.XMPRT(i, 6));
    const int b = truncated(m.XMPRT(i, 7));
    long long position = 0;
    if (a >= 1 && b >= 1) {
      long long counter = 0;
      for (int s = 1; s <= nsea && position == 0; ++s) {
        // Steps are numbered sea state by sea state, so the counter holds the frequencies of all
        // earlier ones when state a is reached.
        if (s == a && b <= nomg(s)) position = counter + b;
        counter += std::max(nomg(s), 0);
      }
    } else if (a >= 1) {
      if (a <= nsea) position = static_cast<long long>(NSTAT) + a;
    } else if (b >= 1) {
      bool exists = false;
      for (int s = 1; s <= nsea && !exists; ++s) exists = nomg(s) >= b;
      if (exists) position = static_cast<long long>(nsea) + NSTAT + b + 1;
    } else {
      position = static_cast<long long>(nsea) + NSTAT + 1;
    }
    // Position 0 means the request names no existing sea state or frequency; column 6 then keeps
    // its value.
    if (position > 0) m.XMPRT(i, 6) = static_cast<float>(std::min<long long>(position, INT_MAX));
  }
}

}  // namespace

void SPRF81(bool& LOGERR) {
  WaveFrequencyLists& w = gWaveFrequencyLists;
  for (int i = 1; i <= 33; ++i) w.WAVFRQ(i) = 0.0f;
  for (int i = 1; i <= 30; ++i) w.WAVAMP(i) = 0.0f;
  for (int j = 1; j <= 8; ++j) {
    for (int i = 1; i <= 100; ++i) gFrequencySeaStates.SEASTF(i, j) = 0.0f;
  }

  if (level() >= 3) ListingWrite(2, "(/A)", " ENTERING SUBROUTINE SPRF81");
  if (level() >= 4) trace_input();

  // The linearisation method is read from the first SEAFRQ card only and holds for the whole run.
  const int LINMET = truncated(gSeaSimulationInput.SEAFRQ[0][0]);
  gRunControlBlock.LINMET = LINMET;
  int NOMG = 0;
  // The spectrum is read only for method 1, and a refused type skips all the steps below. Their
  // order matters: NSEAST and NOMG make NSTAT, and print_steps needs all of these.
  if (LINMET != 1 || spectrum(LOGERR)) {
    sea_states(LOGERR);
    NOMG = frequencies(LOGERR);
    // The product is formed in 64 bits and then held to the int range, so a huge count reaches the
    // limit test instead of overflowing.
    const long long steps = static_cast<long long>(NOMG) * gSeaStateTable.NSEAST;
    NSTAT = static_cast<int>(std::clamp<long long>(steps, INT_MIN, INT_MAX));
    if (NSTAT > kMaxFrequencySteps) {
      ListingWrite(2, "(/4X,A,A,A,I4,A,I4,A,I4)", "*** ERROR *** NUMBER OF SEASTATES TIMES",
                   " FREQUENCIES IS TOO LARGE", "      NSTAT=", NSTAT, "   NSEAST=", gSeaStateTable.NSEAST,
                   "   NOMG=", NOMG);
      LOGERR = true;
    }
    if (NOMG >= 1) {
      amplitudes(NOMG);
    } else {
      // The clearing loops at the start do not touch largestAmplitude, so without frequencies it
      // is zeroed here.
      w.largestAmplitude = 0.0f;
    }
    print_steps();
  }

  if (level() >= 3) ListingWrite(2, "(/A)", " LEAVING SUBROUTINE SPRF81");
  // After a refused spectrum NOMG is still 0, so the trace shows just the three leading WAVFRQ
  // entries and no amplitudes.
  if (level() >= 5) trace_output(NOMG);
}
