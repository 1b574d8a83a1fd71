// Series files of a time-domain depth: the sea-surface elevation at the
// origin (grid simulation), the six total load histories and the three
// force histories of each kept member, one file a series on unit 7.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "constrained/constrained_services.h"
#include "frame/files.h"
#include "frame/page.h"
#include "frame/run.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/grid_readback.h"
#include "loads/loads_services.h"
#include "waves/member_state.h"
#include "platform/numconv.h"
#include "storage/storage_services.h"
#include "waves/wave_services.h"

namespace {

constexpr int kSeriesUnit = 7;
// A multiple of the eight values WRITAL puts on a line, so a full chunk makes 128 whole lines and
// only the end of a series can have a short one.
constexpr int kChunk = 1024;  // values handed to WRITAL at once

// Words 15 to 26 carry what WRITAL needs besides the values. As it prints them, 15, 16 and 17 are
// the STYPE, INDEX and MEMBNO of the member, 20 is the member's place, 21 the component, 22 the
// length of the series and 23 the length of the chunk. k counts from 1.
int& word(int k) { return gLoadOutputControl.word[k - 1]; }
int level() { return gPrintControlBlock.traceLevel; }

// With word 15 at 0 WRITAL takes the series for a total or surface one, so leftovers of an earlier
// member series must go before those are written.
void clearSeriesWords() {
  for (int k = 15; k <= 26; ++k) word(k) = 0;
}

const char* componentText(bool member, int component) {
  static const char* total[7] = {"SEA SURFACE ELEVATION AT ORIGIN", "FX  TOTAL FORCE IN X - DIR",
                                 "FY  TOTAL FORCE IN Y - DIR",      "FZ  TOTAL FORCE IN Z - DIR",
                                 "MX  TOTAL MOMENT IN X - DIR",     "MY  TOTAL MOMENT IN Y - DIR",
                                 "MZ  TOTAL MOMENT IN Z - DIR"};
  static const char* members[3] = {"FX  MEMBER FORCE IN X - DIR", "FY  MEMBER FORCE IN Y - DIR",
                                   "FZ  MEMBER FORCE IN Z - DIR"};
  if (member) return component >= 1 && component <= 3 ? members[component - 1] : "";
  return component >= 0 && component <= 6 ? total[component] : "";
}

// The values of the current series, collected in chunks for WRITAL.
struct SeriesChunks {
  std::vector<float> values;
  bool first = true;
  int status = 0;
  SeriesChunks() { values.reserve(kChunk); }
  // Adds value j of n; hands the chunk over when full or at the last value.
  void add(float v, int j, int n) {
    // With n 2500 the chunks hold 1024, 1024 and 452 values, the first call opening the file and
    // the third closing it; with n 1024 one call does both. A failure stays in status, which the
    // caller has to look at after each add.
    values.push_back(v);
    if (static_cast<int>(values.size()) == kChunk || j == n) {
      word(22) = n;
      word(23) = static_cast<int>(values.size());
      WRITAL(first ? 1 : 0, j == n ? 1 : 0, status);
      first = false;
      values.clear();
    }
  }
};
// WRITAL has no argument for the values and finds them here. It points to a local of the loop that
// fills it, so that loop sets it back to null before the local ends.
SeriesChunks* gChunks = nullptr;  // the series being written

}  // namespace

void WRITAL(int first, int last, int& status) {
  if (level() >= 5) ListingWrite(1, "(A)", " ENTERING SUBROUTINE WRITAL");
  const int u = kSeriesUnit;
  if (first == 1) {
    const bool member = word(15) != 0;
    // Totals and surface take 1030 to 1036, members start right above: member 1 has 1037 to 1039,
    // member 2 component 3 is 1033 + 6 + 3 = 1042. Changing either base can make two series share
    // a file name.
    const int number = member ? 1033 + 3 * word(20) + word(21) : 1030 + word(21);
    Text<36> text(componentText(member, word(21)));
    Text<72> contents;
    if (member) {
      char tail[40];
      std::snprintf(tail, sizeof tail, " MEMBNO:%6d  STYPE:%3d  INDEX:%3d", word(17), word(15), word(16));
      contents = std::string(text.view()) + tail;
    } else {
      contents = text.view();
    }
    ListingWrite(2, "(/,7X,'FILE NAME :  S',I4)", number);
    ListingWrite(1, "(7X,'CONTENTS  :  ',A72)", contents.view());
    Text<8> name;
    rio::writei(name, "('S',I4.4)", number);
    const std::string_view prefix = gRunControlBlock.loadPrefix.view();
    FILIDN("PUT-IDENT", "SER-FILES", prefix, name.view());
    int ios = 0;
    OPNFIL(u, prefix, name.view(), gPrintControlBlock.seriesExtension.view(), "NEW", "FORMATTED", ios);
    if (ios != 0) {
      status = -1;
      Text<100> full;
      CATNAM(prefix, name.view(), gPrintControlBlock.seriesExtension.view(), full);
      ListingWrite(2, "(/,A,A,I6)", " *** SERIES FILE COULD NOT BE OPENED: ", rtrim(full.view()), ios);
      OutputOpenFailure(rtrim(full.view()), ios);
    } else {
      rio::writef(u, "(8I10)", number, word(20), word(21), word(17), word(15), word(16));
      rio::writef(u, "(A72)", gEnvironmentConstants.titleLines[0].sub(1, 72));
      rio::writef(u, "(A72)", contents.view());
      rio::writef(u, "(8I10)", word(22));
    }
  }
  if (status >= 0 && gChunks != nullptr && word(23) > 0) {
    const int n = std::min(word(23), static_cast<int>(gChunks->values.size()));
    if (rio::writef(u, "(8E10.4)", rio::arr(gChunks->values.data(), n)) != 0) status = -1;
  }
  if (status >= 0 && last == 1) {
    int ios = 0;
    CLSUNT(u, ios);
    if (ios != 0) status = -1;
  }
  if (status < 0) ListingWrite(3, "(/,' *** ERROR RETURN FROM WRITAL',/,'     ERROR FLAG = ',I5)", status);
  if (level() >= 5) ListingWrite(1, "(A)", " LEAVING SUBROUTINE WRITAL");
}

namespace {

// The surface elevation at the origin for every step, in chunks to the
// series file; elevation(time, eta) gives it above still water (negative
// on a failure, which ends the series with -1).
template <class Elevation>
void surface_series(int& status, Elevation elevation) {
  clearSeriesWords();
  ListingWrite(3, "(/,1X,'SAVING SEA SURFACE ELEVATION ','FOR TIME SERIES ANALYSIS :',/,1X,55('-'))");
  ListingWrite(3, "(/,1X,'    AT POINT :   ORIGIN = ',3E12.3,/)", 0.0f, 0.0f, 0.0f);
  MemberLoopControl& loop = gMemberLoopControl;
  CurrentMemberState& m = gCurrentMemberState;
  SeriesChunks chunks;
  gChunks = &chunks;
  const int n = loop.NSTEP;
  for (int j = 1; j <= n && status >= 0; ++j) {
    loop.ISTEP = j;
    // The first step is at T0; step 3 with DELTAT 0.5 and T0 100 is 2 * 0.5 + 100 = 101. Working
    // from j instead of adding up keeps rounding from building up over a long series.
    m.TIME = static_cast<float>(j - 1) * m.DELTAT + m.T0;
    float eta = 0.0f;
    if (const int s = elevation(m.TIME, eta); s < 0) {
      status = s;
      break;
    }
    chunks.add(eta, j, n);
    if (chunks.status < 0) status = chunks.status;
  }
  gChunks = nullptr;
  if (status < 0) {
    status = -1;
    ListingWrite(3, "(/,' *** ERROR RETURN FROM SURORG',/,'     ERROR FLAG = ',I5)", status);
  }
}

}  // namespace

void SURORG(int& status) {
  surface_series(status, [](float, float& eta) {
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    int s = 0;
    SURFEL(origin, eta, s);
    eta -= DEPTH;
    return s;
  });
}

void SURORG_LINSUP(int& status) {
  WAVGEN& g = gWAVGEN;
  const float dts = g.linearSuperpositionStep;
  if (dts < 1.0e-6f) return SURORG(status);
  auto fail = [&]() {
    status = -1;
    ListingWrite(3, "(/,' *** ERROR RETURN FROM SURORG',/,'     ERROR FLAG = ',I5)", status);
  };
  // The series at the origin: 2**M + 1 samples of dts.
  const int M = int_sat(g.field(15) + 0.1f);
  // The bounds keep 1 << M inside an int, 2**30 being the largest, and N / 2 at 1 or more for the
  // division in dw.
  if (M < 1 || M > 30) {
    ListingWrite(2, "(/,A,I12)", " *** NUMBER OF TIME POINTS OF THE SERIES NOT 2**M WITH M IN 1..30, M=", M);
    return fail();
  }
  const int N = 1 << M;
  const int nd = std::clamp(int_sat(g.field(4) + 0.1f), 1, 5);
  const float tcut = g.field(8);
  // Frequency step that reaches 2 pi / tcut in N / 2 steps: tcut 4 and M 3 give 1.5708 / 4 =
  // 0.3927. A tcut of 0 gives 0 instead of a division by zero.
  const float dw = tcut != 0.0f ? 6.2831855f / tcut / static_cast<float>(N / 2) : 0.0f;
  float block[13] = {};
  // The first five entries run from -pi/2 to pi/2 in steps of pi/4, or are all 0 when nd is 1;
  // entries from 8 on take the nd values of field 16 onwards. Both ranges have room for five,
  // which is why nd is held to 5.
  for (int i = 0; i < 5; ++i) block[i] = nd == 1 ? 0.0f : static_cast<float>(i) * 0.78539816f - 1.5707963f;
  for (int i = 0; i < nd; ++i) block[8 + i] = g.field(16 + i);
  const size_t rows = static_cast<size_t>(N) + 1;
  std::unique_ptr<float[]> A(new (std::nothrow) float[rows * 7]());
  std::unique_ptr<float[]> B(new (std::nothrow) float[rows]());
  if (!A || !B) {
    ListingWrite(1, "(5X,' Array allocation error, stat=',I8)", 1);
    return fail();
  }
  ConstrainedWaveModule& cw = gConstrainedWaveModule;
  cw.kinematicsWanted = false;
  cw.singleTimeMode = false;
  cw.macCamyFuchsActive = false;
  int ierr = 0;
  ConstrainedWaveKinematics(0.0f, 0.0f, 0.0f, nd, block, N / 2 + 1, M, N, dw, A.get(), ierr);
  if (ierr < 0) return fail();
  for (size_t i = 0; i < rows; ++i) B[i] = static_cast<float>(i) * dts;

  surface_series(status, [&](float time, float& eta) {
    // The interval B(k - 1) <= TIME < B(k); a time outside the series fails.
    if (!(time >= B[0] && time < B[rows - 1])) {
      ListingWrite(2, "(/,A,1P,E14.6,A,E14.6,A,E14.6)", " *** TIME OUTSIDE THE SERIES, TIME=", time, " SERIES FROM",
                   B[0], " TO", B[rows - 1]);
      if (time >= B[rows - 1]) {
        ListingWrite(1, "(5X,A,1P,E14.6,A,E14.6)", "THE SERIES HOLDS TIMES BELOW", B[rows - 1],
                     " ONLY; ITS LAST STEP IS AT", B[rows > 1 ? rows - 2 : 0]);
      }
      return -1;
    }
    // The division gives a first guess of k and the two loops correct it for rounding. With dts
    // 0.4 and TIME 0.5, k ends at 2, as B[1] = 0.4 <= 0.5 < B[2] = 0.8, and values 1 and 3 give 1
    // + 0.25 * 2 = 1.5.
    size_t k = std::min(rows - 1, static_cast<size_t>(llint_sat(time / dts)) + 1);
    while (k > 1 && time < B[k - 1]) --k;
    while (k < rows - 1 && time >= B[k]) ++k;
    const float a = A[k - 1], b = A[k];
    eta = std::fabs(b - a) < 1.0e-6f ? a : a + (time - B[k - 1]) / (B[k] - B[k - 1]) * (b - a);
    return 0;
  });
}

void HISLOA(int& status) {
  if (gRunControlBlock.LOADFS != 3) return;
  if (level() >= 3) ListingWrite(1, "(A)", " ENTERING SUBROUTINE HISLOA");
  MemberLoopControl& loop = gMemberLoopControl;
  CurrentMemberState& m = gCurrentMemberState;
  const int n = loop.NSTEP;
  const int seaStates = std::max(gSeaStateTable.NSEAST, 1);
  auto readFailed = [&]() {
    if (gSAFE.IERR >= 0) return false;
    status = -1;
    return true;
  };

  if (loop.ISERT == 3) {
    clearSeriesWords();
    ListingWrite(3, "(/,' SAVING TOTAL LOAD HISTORY FOR TIME SERIES',' ANALYSIS :',/,1X,52('-'))");
    for (int k = 1; k <= seaStates && status >= 0; ++k) {
      ListingWrite(3, "(/,'    SEASTATE NO ',I4,/)", k);
      for (int l = 1; l <= 6 && status >= 0; ++l) {
        word(21) = l;
        SeriesChunks chunks;
        gChunks = &chunks;
        for (int j = 1; j <= n; ++j) {
          float six[6];
          // A step holds its six components together, so step 3 starts at IPHTOT + 12. The whole
          // history is read again for each component, which costs reads but needs room for one
          // chunk only.
          int ip = loop.IPHTOT + 6 * (j - 1);
          MARD02(loop.IHFILE, ip, 6, six);
          if (readFailed()) break;
          chunks.add(six[l - 1], j, n);
          if (chunks.status < 0) {
            status = -1;
            break;
          }
        }
        gChunks = nullptr;
      }
    }
  }

  if (loop.ISERM == 3 && status >= 0) {
    ListingWrite(3, "(/,' SAVING MEMBER LOAD HISTORY FOR TIME SERIES',' ANALYSIS :',/,1X,53('-'))");
    int ip = loop.IPHMEM;
    MARI02(loop.IHFILE, ip, 12, &word(15));
    readFailed();
    for (int k = 1; k <= seaStates && status >= 0; ++k) {
      ListingWrite(3, "(/,'    SEASTATE NO ',I4,/)", k);
      // Bounded before it is used as the loop's end, so the file numbers of members stop at 1033 +
      // 60 + 3 = 1096.
      m.NUMMEM = std::clamp(std::min(m.MAXMEM, m.NUMMEM), 0, 20);
      for (int b = 1; b <= m.NUMMEM && status >= 0; ++b) {
        // A common head of 12 words, then per member 12 words and 3 values a step: with n 100,
        // member 2 starts at IPHMEM + 12 + 312.
        const int block = loop.IPHMEM + 12 + (b - 1) * (3 * n + 12);
        ip = block;
        MARI02(loop.IHFILE, ip, 12, &word(15));
        if (readFailed()) break;
        // The read above fills words 15 to 26 and so overwrites 20 and 21; both must be set after
        // it, or the file number would come from stored values.
        word(20) = b;
        for (int c = 1; c <= 3 && status >= 0; ++c) {
          word(21) = c;
          SeriesChunks chunks;
          gChunks = &chunks;
          for (int j = 1; j <= n; ++j) {
            float three[3];
            ip = block + 12 + 3 * (j - 1);
            MARD02(loop.IHFILE, ip, 3, three);
            if (readFailed()) break;
            chunks.add(three[c - 1], j, n);
            if (chunks.status < 0) {
              status = -1;
              break;
            }
          }
          gChunks = nullptr;
        }
      }
    }
    if (status >= 0) {
      ListingWrite(5, "(/,/,'    SAVING OF MEMBER LOADS FINISHED ',/,'       NUMBER OF MEMBERS =',I4,/)", m.NUMMEM);
    }
  }
  if (status < 0) ListingWrite(3, "(/,' *** ERROR RETURN FROM HISLOA',/,'     ERROR FLAG = ',I5)", status);
  if (level() >= 3) ListingWrite(1, "(A)", " LEAVING SUBROUTINE HISLOA");
}
