// Loads of one member in a sea simulated by linear superposition of wave
// components (with an embedded constrained wave when one is defined): per
// sea state the surface and kinematics series at the member's ends and
// middle; per step the sets interpolated at the step's time, the member
// dry, wet or cut at the surface (by an iteration on series at trial
// points), the loads of the wet part, the total-load history, print
// requests and member histories.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "constrained/constrained_services.h"
#include "input/card_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/grid_readback.h"
#include "irregular_sea/linear_superposition.h"
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "waves/wave_services.h"

constinit SuperpositionCounters gSuperpositionCounters;

namespace {

CurrentMemberState& S() { return gCurrentMemberState; }
MemberGeometryBlock& G() { return gMemberGeometryBlock; }
MemberLoopControl& L() { return gMemberLoopControl; }

// One series of N + 1 samples by seven columns, stored by columns.
class Series {
 public:
  bool allocate(int rows) {
    rows_ = rows;
    data_.reset(new (std::nothrow) float[static_cast<size_t>(rows) * 7]());
    return data_ != nullptr;
  }
  float* data() { return data_.get(); }
  float at(int k, int c) const { return data_[static_cast<size_t>(c - 1) * rows_ + k]; }

 private:
  std::unique_ptr<float[]> data_;
  int rows_ = 0;
};

struct Setup {
  int M = 0, N = 0, NC = 0, ND = 1;
  float dw = 0.0f, tau = 0.0f;
  float angles[5] = {};
};

class Driver {
 public:
  int run();

 private:
  Setup su_;
  Series end1_, end2_, middle_, cutMiddle_, trial_;
  int k_ = 1;          // interval [t(k - 1), t(k)) of the last lookup
  float phi_ = 0.0f;   // fraction of TIME in it
  int lev_ = 0;

  int setup();
  float t(int k) const { return static_cast<float>(k) * su_.tau; }
  int lookup(float time);
  void interpolate(const Series& s, float* set) const;
  int series(const float* p, Series& out, bool full, bool single, int factorColumn);
  int cut_iteration(float s1, float s2, float* C);
};

// M, N, the frequency step and the directions of the series. -1 with a
// line when M cannot give a series (N/2 = 0 or 2**M beyond the integers).
int Driver::setup() {
  WAVGEN& g = gWAVGEN;
  su_.M = ml::ival(g.field(15));
  if (su_.M < 1 || su_.M > 30) {
    ListingWrite(2, "(/,A,I12)", " *** NUMBER OF TIME POINTS OF THE SERIES NOT 2**M WITH M IN 1..30, M=", su_.M);
    return -1;
  }
  su_.N = 1 << su_.M;
  const int nh = su_.N / 2;
  su_.NC = nh + 1;
  const float tcut = g.field(8);
  su_.dw = tcut != 0.0f ? 6.2831855f * (1.0f / tcut) / static_cast<float>(nh) : 0.0f;
  su_.ND = std::clamp(ml::ival(g.field(4)), 1, 5);
  su_.tau = g.linearSuperpositionStep;
  // One direction runs along the main direction; five spread over it.
  for (int i = 0; i < 5; ++i) su_.angles[i] = su_.ND == 1 ? 0.0f : static_cast<float>(i) * 0.78539816f - 1.5707963f;
  return 0;
}

// The interval of the time axis that holds TIME. -1 with a line when TIME
// lies outside the series.
int Driver::lookup(float time) {
  const int N = su_.N;
  if (!(time >= t(0) && time < t(N))) {
    ListingWrite(2, "(/,A,1P,E14.6,A,E14.6,A,E14.6)", " *** TIME OUTSIDE THE SERIES, TIME=", time, " SERIES FROM",
                 t(0), " TO", t(N));
    if (time >= t(N)) {
      ListingWrite(1, "(5X,A,1P,E14.6,A,E14.6)", "THE SERIES HOLDS TIMES BELOW", t(N), " ONLY; ITS LAST STEP IS AT",
                   t(N - 1));
    }
    return -1;
  }
  int k = int_sat(time / su_.tau) + 1;
  k = std::clamp(k, 1, N);
  while (k > 1 && time < t(k - 1)) --k;
  while (k < N && time >= t(k)) ++k;
  k_ = k;
  phi_ = (time - t(k - 1)) / (t(k) - t(k - 1));
  return 0;
}

// The seven values of a series at the looked-up time; the surface level
// above the sea bed in the first.
void Driver::interpolate(const Series& s, float* set) const {
  for (int c = 1; c <= 7; ++c) {
    const float a = s.at(k_ - 1, c), b = s.at(k_, c);
    set[c - 1] = std::fabs(b - a) < 1.0e-6f ? a : a + phi_ * (b - a);
  }
  set[0] += DEPTH;
}

// The series of point p (global) with the switches of the series routine;
// factorColumn 1..3 hands that column of the MacCamy-Fuchs factor table
// and the point's inertia coefficient to it when the member's switch is on.
int Driver::series(const float* p, Series& out, bool full, bool single, int factorColumn) {
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  m.kinematicsWanted = full;
  m.singleTimeMode = single;
  m.singleTime = S().TIME;
  m.macCamyFuchsActive = false;
  if (MacCamyFuchsSwitch != 0 && full && factorColumn >= 1) {
    const LinearSuperpositionComponents& c = gLinearSuperpositionComponents;
    const size_t nc = static_cast<size_t>(su_.NC);
    if (c.COMPX3.size() >= 3 * nc) {
      m.macCamyFuchsFactors.assign(c.COMPX3.begin() + static_cast<std::ptrdiff_t>((factorColumn - 1) * nc),
                                   c.COMPX3.begin() + static_cast<std::ptrdiff_t>(factorColumn * nc));
      m.macCamyFuchsActive = true;
    }
    bool cdset = false, cmset = false;
    float dinr = 0.0f, ddrg = 0.0f;
    int ierr = 0;
    CHYD84(p, cdset, cmset, dinr, ddrg, ierr);
    if (ierr < 0) return -1;
    m.pointInertiaCoefficient = S().CM(1);
  }
  const float* R = gGridTransformBlock.R;
  const float x = R[0] * p[0] + R[2] * p[1], y = R[1] * p[0] + R[3] * p[1];
  int ierr = 0;
  ConstrainedWaveKinematics(x, y, p[2] - DEPTH, su_.ND, su_.angles, su_.NC, su_.M, su_.N, su_.dw, out.data(), ierr);
  return ierr < 0 ? -1 : 0;
}

// The point where the part XP1..XP2 meets the surface (end 1's level s1,
// end 2's s2). 0, -1 (series failed) or -2 (no convergence).
int Driver::cut_iteration(float s1, float s2, float* C) {
  const MemberGeometryBlock& g = G();
  const MwiaSettings& w = gMwiaSettings;
  float A[3] = {g.XP1(1), g.XP1(2), g.XP1(3)}, B[3] = {g.XP2(1), g.XP2(2), g.XP2(3)}, P[3];
  float WA = s1 - A[2], WB = s2 - B[2];
  auto estimate = [&]() {
    const float den = WA - WB;
    const float f = den != 0.0f ? WA / den : 0.5f;
    for (int i = 0; i < 3; ++i) P[i] = A[i] + f * (B[i] - A[i]);
  };
  estimate();
  float d = 0.99f;
  int sgA = WA >= 0.0f ? 1 : -1, sgB = WB >= 0.0f ? 1 : -1, sgP = 0;
  int lastReplaced = 0;
  const int count = std::max(w.iterationCount, 1);
  ++gSuperpositionCounters.crossingSteps;
  for (int i = 1; i <= count; ++i) {
    ++gSuperpositionCounters.trialSeries;
    if (series(P, trial_, false, true, 0) < 0) return -1;
    float set[7];
    interpolate(trial_, set);
    const float WP = set[0] - P[2];
    if (std::fabs(WP) <= w.firstTolerance || ml::dist3(A, B) < w.secondTolerance) {
      std::copy(P, P + 3, C);
      return 0;
    }
    if (i == count) return -2;
    if (i == 1 || (std::fabs(WA) >= 1.0e-6f && std::fabs(WB) >= 1.0e-6f && std::fabs(WP) >= 1.0e-6f)) {
      sgA = WA >= 0.0f ? 1 : -1;
      sgB = WB >= 0.0f ? 1 : -1;
      sgP = WP >= 0.0f ? 1 : -1;
    }
    int replaced = 0;
    float Wr = 0.0f;
    if (sgP == sgA) {
      Wr = WA;
      std::copy(P, P + 3, A);
      WA = WP;
      replaced = 1;
    } else if (sgP == sgB) {
      Wr = WB;
      std::copy(P, P + 3, B);
      WB = WP;
      replaced = 2;
    }
    if (w.mode == 2) {
      for (int j = 0; j < 3; ++j) P[j] = 0.5f * (A[j] + B[j]);
    } else {
      if (i >= 3 && replaced != 0 && replaced == lastReplaced) {
        float f = 0.5f;
        if (w.mode == 0) {
          f = Wr != 0.0f ? 1.0f - WP / Wr : 0.5f;
          if (f <= 0.0f || f > 1.0f) f = 0.5f;
        }
        d *= 0.99f;
        float& WK = replaced == 1 ? WB : WA;
        WK *= f * d;
      }
      estimate();
    }
    lastReplaced = replaced;
  }
  return -2;
}

int Driver::run() {
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  MemberLoopControl& l = L();
  MemberKinematicsSets& sets = gMemberKinematicsSets;
  const ConstrainedWaveModule& cw = gConstrainedWaveModule;
  lev_ = ml::trace();
  l.ISTAT = 0;
  l.IW = 1;
  if (setup() < 0) return -1;
  s.DELTAT = gSEASTS.at(7);
  const int rows = su_.N + 1;
  for (Series* a : {&end1_, &end2_, &middle_, &cutMiddle_, &trial_}) {
    if (!a->allocate(rows)) {
      ListingWrite(1, "(5X,A,I8)", " Array allocation error, stat=", 1);
      return -1;
    }
  }
  if (lev_ >= 6) {
    ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
    ListingWrite(1, "(A,I4)", "    IBELM=", s.IBELM);
    ListingWrite(1, "(A)", "    SEASTS:");
    ListingWrite(1, "(10G11.4)", rio::arr(gSEASTS.values, 10));
  }
  const bool vertical = std::fabs(s.P1(1) - s.P2(1)) < 1.0e-6f && std::fabs(s.P1(2) - s.P2(2)) < 1.0e-6f;
  const bool constrained = cw.constrainedWaveMode != 0;
  const int nsea = std::clamp(gSeaStateTable.NSEAST, 0, 60000);
  l.ISEA = 1;
  for (int isea = 1; isea <= nsea; ++isea) {
    l.ISEA = isea;
    const int B = ml::simulated_sea_band();
    l.IMDRY = B;
    l.IWIND = l.IWXTRA = 0;
    ml::whole_member();
    int ierr = 0;
    BINT84(ierr);
    if (ierr < 0) return -1;
    int lmf = 0;
    MCFT84(gSpecialOptions.OPT[3], s.DIA, s.THETA, lmf);
    MacCamyFuchsSwitch = lmf;
    const float mid[3] = {0.5f * (g.XP1(1) + g.XP2(1)), 0.5f * (g.XP1(2) + g.XP2(2)), 0.5f * (g.XP1(3) + g.XP2(3))};
    if (lmf != 0) {
      const float z[3] = {g.XP1(3), g.XP2(3), mid[2]};
      MCFM84(s.IBELM, z, su_.NC, ierr);
      if (ierr < 0) return -1;
    }
    s.TIME = s.T0;
    if (series(g.XP1.data(), end1_, true, false, 1) < 0 || series(g.XP2.data(), end2_, true, false, 2) < 0 ||
        series(mid, middle_, true, false, 3) < 0)
      return -1;
    int headers = 0;
    for (int istep = 1; istep <= l.NSTEP; ++istep) {
      l.ISTEP = istep;
      ml::whole_member();
      ml::clear_step_results();
      BINT84(ierr);
      if (ierr < 0) return -1;
      ++l.ISTAT;
      s.TIME = static_cast<float>(istep - 1) * s.DELTAT + s.T0;
      if (lookup(s.TIME) < 0) return -1;
      interpolate(end1_, sets.end1);
      interpolate(end2_, sets.end2);
      const float s1 = sets.end1[0], s2 = sets.end2[0];
      const float z1 = g.XP1(3), z2 = g.XP2(3);

      // Dry, wet, crossing, or (B = 0 out of the water) no load.
      bool noLoad = false;
      if (lev_ >= 9 && (B == 0 || constrained)) {
        ListingWrite(1, "(A)", "    INTERNAL PARAMETERS DETL84:");
        ListingWrite(1, "(A,G10.4,A,G10.4)", "    ZWP1=", s1, " ZWP2=", s2);
      }
      if (constrained) {
        if (z1 == s1 && z2 == s2)
          l.IMDRY = -1;
        else if (z1 >= s1 && z2 >= s2)
          l.IMDRY = 1;
        else if (s1 >= z1 && s2 >= z2)
          l.IMDRY = -1;
        else
          l.IMDRY = 0;
      } else {
        l.IMDRY = B;
        if (B == 0) {
          if (z1 >= s1 && z2 >= s2)
            noLoad = true;
          else if (s1 >= z1 && s2 >= z2)
            l.IMDRY = -1;
        }
      }
      if (l.IMDRY == 1) continue;  // dry: no load, totals, rows or history words

      if (!noLoad) {
        if (l.IMDRY == 0) {
          const int a = s1 > z1 ? 1 : 2;  // the wet end
          float C[3];
          float cut[7];
          if (s.H > 0.0f) {
            const int st = vertical ? 0 : cut_iteration(s1, s2, C);
            if (vertical) {
              C[0] = g.XP1(1);
              C[1] = g.XP1(2);
              C[2] = s1;
            }
            if (st < 0) return st;
            if (MacCamyFuchsSwitch != 0) {
              const float z[3] = {a == 1 ? z1 : C[2], a == 1 ? C[2] : z2, a == 1 ? 0.5f * (z1 + C[2]) : 0.5f * (C[2] + z2)};
              MCFM84(s.IBELM, z, su_.NC, ierr);
              if (ierr < 0) return -1;
            }
            if (series(C, trial_, true, true, a == 1 ? 2 : 1) < 0) return -1;
            interpolate(trial_, cut);
          } else {
            const float f = z2 != z1 ? (s1 - z1) / (z2 - z1) : 0.0f;
            C[0] = g.XP1(1) + f * (g.XP2(1) - g.XP1(1));
            C[1] = g.XP1(2) + f * (g.XP2(2) - g.XP1(2));
            C[2] = s1;
            // No series at the cut: the wet end's set on the level s1.
            std::copy(a == 1 ? sets.end1 : sets.end2, (a == 1 ? sets.end1 : sets.end2) + 7, cut);
            cut[0] = s1;
          }
          if (a == 1) {
            s.DIST2 = ml::dist3(C, g.XP2.data());
            s.XLENG -= s.DIST2;
            for (int i = 1; i <= 3; ++i) g.XP2(i) = C[i - 1];
            std::copy(cut, cut + 7, sets.end2);
          } else {
            s.DIST1 = ml::dist3(C, g.XP1.data());
            s.XLENG -= s.DIST1;
            for (int i = 1; i <= 3; ++i) g.XP1(i) = C[i - 1];
            std::copy(cut, cut + 7, sets.end1);
          }
          const float m2[3] = {0.5f * (g.XP1(1) + g.XP2(1)), 0.5f * (g.XP1(2) + g.XP2(2)),
                               0.5f * (g.XP1(3) + g.XP2(3))};
          if (series(m2, cutMiddle_, true, true, 3) < 0) return -1;
          interpolate(cutMiddle_, sets.middle);
        } else {
          interpolate(middle_, sets.middle);
        }
        MLOA84_LINSUP(ierr);
        if (ierr < 0) return -1;
      }
      if (add_total_load_history() < 0) return -1;
      if (time_domain_requests(headers, false) < 0) return -1;
    }
    l.ISTEP = l.NSTEP + 1;
  }
  if (nsea >= 1) l.ISEA = nsea + 1;
  return 0;
}

}  // namespace

void DETL84_LINSUP(int& IERR) {
  const int lev = ml::trace();
  MemberLoopControl& l = L();
  if (lev >= 5) ml::entering("DETL84");
  int status = 0;
  {
    Driver d;
    status = d.run();
  }
  if (status < 0) {
    IERR = status;
    ml::error_return("DETL84", IERR);
  }
  if (lev >= 5) ml::leaving("DETL84");
  if (lev >= 7) {
    ListingWrite(1, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
    ListingWrite(1, "(A,I4,A,I4,A,I4,A,I7)", "    ISEA=", l.ISEA, " ISTAT=", l.ISTAT, " ISTEP=", l.ISTEP, " IPEL=", 0);
  }
}
