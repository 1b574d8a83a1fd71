// Preprocessing of the deterministic sea states: every SEA card becomes a row
// of SEAST, equal waves share one row of the wave table so that each is set
// up once per depth, and the steps and load cases of the load phase are
// counted per sea state and per water depth.
#include "input/sea_states_deterministic.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "frame/page.h"
#include "input/card_tables.h"
#include "input/input_services.h"
#include "input/run_blocks.h"
#include "input/wave_blocks.h"
#include "platform/numconv.h"
#include "platform/record_io.h"

namespace {

constexpr int kSeaRows = SeaCardTable::kRows;  // rows of SEAST and of the SEA cards
constexpr int kCountRows = 3000;               // sea-state rows of SeaStateCountTable
constexpr int kWaveRows = 3000;                // rows of the wave table

int level() { return gPrintControlBlock.traceLevel; }

void error(const char* format, int value, bool& LOGERR) {
  ListingWrite(2, format, value);
  LOGERR = true;
}

// a + b held within the integer range: step and load-case counts of huge
// step numbers saturate, and the step limit then rejects the run.
int sum(int a, int b) {
  const long long s = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(s, INT_MIN, INT_MAX));
}
void add(int& a, int b) { a = sum(a, b); }

// Steps of a sea state as the load phase counts them.
int givenSteps(int v) { return int_sat(std::fabs(gSeaCardTable.SEA(v, 8)) + 0.1f); }

// Row of the first wave equal to the sea state's wave, 0 when none is.
int findWave(int t, int n, float H, float T, int d, int c, float heading) {
  const WaveTable& w = gWaveTable;
  const bool byCurrent = d == 0 && gCurrentTables.nTables > 0;
  for (int i = 1; i <= w.NWAVE; ++i) {
    const float theory = w.WAVE(i, 1);
    if (int_sat(theory + 0.001f) != t) continue;
    if (t == 6 && int_sat((theory - 6.0f) * 100.0f + 0.001f) != n) continue;
    if (w.WAVE(i, 2) != H || w.WAVE(i, 3) != T) continue;
    if (int_sat(w.WAVE(i, 7)) != d) continue;
    if (byCurrent && (nint_sat(w.WAVE(i, 4)) != c || w.WAVE(i, 5) != heading)) continue;
    return i;
  }
  return 0;
}

void traceSeaCards(int nsea) {
  ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
  ListingWrite(1, "(A)", "    SEA:");
  for (int v = 1; v <= nsea; ++v) {
    float row[9];
    for (int j = 1; j <= 9; ++j) row[j - 1] = gSeaCardTable.SEA(v, j);
    ListingWrite(1, "(4X,I3,3X,9G11.4)", v, rio::arr(row, 9));
  }
}

void traceResults() {
  const SeaStateTable& s = gSeaStateTable;
  ListingWrite(1, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
  ListingWrite(1, "(A)", "    SEAST:");
  for (int v = 1; v <= s.NSEAST; ++v) {
    float row[9];
    for (int j = 1; j <= 9; ++j) row[j - 1] = s.SEAST(v, j);
    ListingWrite(1, "(4X,I3,3X,9G11.4)", v, rio::arr(row, 9));
  }
  ListingWrite(1, "(A)", "    WAVE:");
  const WaveTable& w = gWaveTable;
  for (int i = 1; i <= w.NWAVE; ++i) {
    ListingWrite(1, "(4X,I3,3X,3G11.4)", i, w.WAVE(i, 1), w.WAVE(i, 2), w.WAVE(i, 3));
  }
}

// Print-step position of an MPRT request (a: sea state, b: step) when all
// sea states share one step numbering; false when the request names no
// existing sea state or step.
bool printStep(int a, int b, long long& position) {
  const SeaStateTable& s = gSeaStateTable;
  if (a >= 1 && b >= 1) {
    if (a > s.NSEAST || b > givenSteps(a)) return false;
    long long counter = 0;
    for (int v = 1; v < a; ++v) {
      counter += givenSteps(v);
      if (s.SEAST(v, 16) > 0.0f && nint_sat(s.SEAST(v, 17)) == 1) counter += 2;
    }
    position = counter + b;
    return true;
  }
  if (a >= 1) {
    if (a > s.NSEAST) return false;
    position = static_cast<long long>(NSTAT) + a;
    return true;
  }
  if (b >= 1) {
    bool exists = false;
    for (int v = 1; v <= s.NSEAST && !exists; ++v) exists = givenSteps(v) >= b;
    if (!exists) return false;
    position = static_cast<long long>(s.NSEAST) + NSTAT + b + 1;
    return true;
  }
  position = static_cast<long long>(s.NSEAST) + NSTAT + 1;
  return true;
}

}  // namespace

void SPRD81(bool& LOGERR) {
  SeaStateTable& st = gSeaStateTable;
  WaveTable& w = gWaveTable;
  SeaCardTable& sc = gSeaCardTable;
  SeaStateCountTable& cnt = gSeaStateCountTable;
  DepthLoadCaseTables& dlc = gDepthLoadCaseTables;
  const CardCountBlock& k = gCardCountBlock;

  st.NSEAST = 0;
  NSTAT = 0;
  w.NWAVE = 0;
  for (int c = 1; c <= 19; ++c)
    for (int r = 1; r <= kCountRows; ++r) st.SEAST(r, c) = 0.0f;
  for (int i = 1; i <= 50; ++i) {
    for (int c = 1; c <= 3; ++c) w.WAVE(i, c) = 0.0f;
    w.crestElevation(i) = 0.0f;
    w.troughDepth(i) = 0.0f;
  }
  gWaveFrequencyLists.largestAmplitude = 0.0f;

  int nsea = k.nSEA;
  if (level() >= 3) ListingWrite(2, "(/A)", " ENTERING SUBROUTINE SPRD81");
  if (level() >= 4) traceSeaCards(std::min(std::max(nsea, 0), kSeaRows));

  // The SEA cards beyond the card table were never stored; the count table
  // and the wave table have rows for 3000 sea states and waves.
  if (nsea > kSeaRows) {
    error("(/4X,'*** ERROR: TOO MANY SEA STATES, NSEA=',I8)", nsea, LOGERR);
    nsea = kSeaRows;
  }
  if (nsea > kCountRows) {
    error("(/4X,'*** ERROR: MORE SEA STATES THAN THE STEP COUNT TABLE HOLDS, NSEA=',I8)", nsea,
          LOGERR);
  }

  const bool perDepth = gPrintControlBlock.perDepthNumbering == 1;
  const int nDepth = std::clamp(k.nDPTH, 0, 20);
  const int nWind = std::clamp(k.nWIND, 0, WindTable::kRows);
  const int nCurrent = std::clamp(gCurrentTables.nTables, 0, CurrentTables::kTables);
  const RunControlBlock& rc = gRunControlBlock;
  bool waveTableFull = false;
  int pair = 0;

  for (int v = 1; v <= nsea; ++v) {
    const float theory = sc.SEA(v, 1);
    const int t = nint_sat(theory);
    int n = 0;
    if (t == 6) {
      n = int_sat((theory - 6.0f) * 100.0f + 0.001f);
      if (n == 0) n = 8;
    }
    if (t == 9) {
      for (int c = 3; c <= 8; ++c) sc.SEA(v, c) = 0.0f;  // calm sea
    }

    st.NSEAST += 1;
    st.SEAST(v, 2) = t == 1 ? (theory - 1.0f) * 10.0f : t == 6 ? static_cast<float>(n) : 0.0f;
    st.SEAST(v, 3) = sc.SEA(v, 2);

    if (sc.SEA(v, 8) == 0.0f) sc.SEA(v, 8) = 1.0f;
    for (int c = 4; c <= 7; ++c) st.SEAST(v, c) = sc.SEA(v, c + 1);
    st.SEAST(v, 8) = sc.SEA(v, 9);
    st.SEAST(v, 9) = sc.SEA(v, 14);

    int windRow = 0;
    const float windIndex = sc.SEA(v, 16);
    if (windIndex > 0.0f && nWind > 0) {
      for (int i = 1; i <= nWind; ++i) {
        if (gWindTable.WIND[i - 1][0] == windIndex) {
          windRow = i;
          break;
        }
      }
    }
    st.SEAST(v, 16) = static_cast<float>(windRow);
    st.SEAST(v, 17) = sc.SEA(v, 17);

    float doppler = sc.SEA(v, 19) - 1.0f;
    if (rc.apiGiven == 1 && doppler == -1.0f) doppler = static_cast<float>(rc.apiDopplerSwitch);
    const int d = int_sat(doppler);

    // Load cases and steps of the sea state; the wind case adds two of each.
    int g;
    const int selector = nint_sat(sc.SEA(v, 15));
    if (selector >= 1 && selector <= 6) {
      g = kDesignLoadCases[selector - 1];
    } else {
      if (selector > 6) {
        error("(/4X,'*** ERROR: DESIGN LOAD SELECTOR ABOVE 6 ON SEA STATE NO',I6)", v, LOGERR);
      }
      g = nint_sat(std::fabs(sc.SEA(v, 8)));
    }
    const int extra = windRow > 0 && nint_sat(sc.SEA(v, 17)) == 1 ? 2 : 0;
    const int cases = sum(g, extra);
    const int steps = sum(givenSteps(v), extra);
    const bool counted = v <= kCountRows;
    if (counted) cnt.at(v, 1) = cases;

    if (!perDepth) {
      add(cnt.at(0, 7), steps);
      add(cnt.at(-1, 7), cases);
    } else if (counted) {
      for (int m = 1; m <= nDepth; ++m) {
        const int before = m > 1 ? dlc.loadCasesThrough(m - 1, v) : 0;
        if (cnt.at(v, 6 + m) == 1) {
          pair += 1;
          dlc.pairNumber(m, v) = pair;
          dlc.loadCasesThrough(m, v) = sum(before, cases);
          add(cnt.at(v, 4), cases);
          add(cnt.at(-1, 6 + m), cases);
          add(cnt.at(v, 5), steps);
          add(cnt.at(0, 6 + m), steps);
          cnt.at(-2, 6 + m) = v;
        } else {
          dlc.loadCasesThrough(m, v) = before;
        }
      }
      cnt.at(v, 2) = sum(v > 1 ? cnt.at(v - 1, 2) : 0, cnt.at(v, 4));
      cnt.at(v, 3) = sum(v > 1 ? cnt.at(v - 1, 3) : 0, cnt.at(v, 5));
    }

    int c = 0;
    const float currentNumber = sc.SEA(v, 2);
    if (currentNumber > 0.0f) {
      for (int i = 1; i <= nCurrent; ++i) {
        if (gCurrentTables.tableNumber(i) == currentNumber) {
          c = i;
          break;
        }
      }
      if (c > 0) {
        st.SEAST(v, 3) = static_cast<float>(c);
      } else {
        error("(/4X,'*** ERROR:UNDEFINED CURRENT TABLE NUMBER',I3,'TH CARD *SEA *')", v, LOGERR);
      }
    }

    st.SEAST(v, 10) = sc.SEA(v, 11);
    st.SEAST(v, 11) = sc.SEA(v, 12);
    st.SEAST(v, 12) = sc.SEA(v, 13);
    st.SEAST(v, 13) = sc.SEA(v, 15);

    const float H = sc.SEA(v, 3), T = sc.SEA(v, 4), heading = sc.SEA(v, 9);
    int row = findWave(t, n, H, T, d, c, heading);
    if (row == 0) {
      if (w.NWAVE < kWaveRows) {
        row = ++w.NWAVE;
        w.WAVE(row, 1) = t == 6 ? 6.0f + static_cast<float>(n) / 100.0f : static_cast<float>(t);
        w.WAVE(row, 2) = H;
        w.WAVE(row, 3) = T;
        w.WAVE(row, 4) = static_cast<float>(c);
        w.WAVE(row, 5) = heading;
        w.WAVE(row, 7) = static_cast<float>(d);
      } else if (!waveTableFull) {
        waveTableFull = true;
        error("(/4X,'*** ERROR: MORE DISTINCT WAVES THAN THE WAVE TABLE HOLDS, SEA STATE NO',I6)",
              v, LOGERR);
      }
    }
    st.SEAST(v, 1) = static_cast<float>(row);

    for (int f = 1; f <= 4; ++f) gSeaStateSavedSteps.saved(v, f) = st.SEAST(v, 3 + f);

    // Which depths run the sea state, and its wave, for the wave set-up.
    gSeaStateDepthTables.waveRow(v) = row;
    for (int m = 1; m <= 20; ++m)
      gSeaStateDepthTables.active(v, m) = counted && m <= nDepth ? cnt.at(v, 6 + m) : 0;
  }

  if (perDepth && nDepth >= 2) {
    for (int m = 1; m <= nDepth; ++m) NSTAT = std::max(NSTAT, cnt.at(0, 6 + m));
  } else {
    NSTAT = cnt.at(0, 7);
  }
  if (NSTAT > kMaxSteps) {
    // The count in a field just as wide as its digits.
    const std::string format = "(/4X,'*** ERROR: TOTAL NUMBER OF TIME STEPS TOO LARGE',' NSTAT=',I" +
                               std::to_string(std::to_string(NSTAT).size()) + ")";
    error(format.c_str(), NSTAT, LOGERR);
  }

  if (st.NSEAST > 0) {
    MemberRangeTables& mr = gMemberRangeTables;
    const int nMPRT = std::clamp(k.nMPRT, 0, kMemberRangeRows);
    for (int i = 1; i <= nMPRT; ++i) {
      const int a = int_sat(mr.XMPRT(i, 6) + 0.1f);
      const int b = int_sat(mr.XMPRT(i, 7) + 0.1f);
      if (perDepth) {
        mr.XMPRT(i, 6) = static_cast<float>(a);
        mr.XMPRT(i, 7) = static_cast<float>(b);
      } else {
        long long position = 0;
        if (printStep(a, b, position)) mr.XMPRT(i, 6) = static_cast<float>(position);
      }
    }
  }

  if (level() >= 3) ListingWrite(2, "(/A)", " LEAVING SUBROUTINE SPRD81");
  if (level() >= 5) traceResults();
}
