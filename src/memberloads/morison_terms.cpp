// Morison inertia and drag per unit length at a load point, and the
// coefficients by amplitude-to-diameter ratio of NewWave sea states.
#include <algorithm>
#include <cmath>

#include "input/run_blocks.h"
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "memberloads/morison_point.h"
#include "numerics/machine_constants.h"
#include "waves/wave_services.h"

// Turns the current member's kinematics and coefficients into Morison forces per unit length, and
// finds drag and inertia coefficients from an amplitude-to-diameter ratio. MORD84 gathers its
// inputs from the shared state blocks, adds the current to the wave velocity, and stores what
// morison_terms returns. FCOF84 interpolates the NewWave moment table at a level, derives an
// amplitude from it and looks that up in the tables of smooth or rough members.
void MORD84(float DINR, float DDRG, float* FI, float* FD) {
  const int lev = ml::trace();
  if (lev >= 7) ListingWrite(1, "(A)", " ENTERING SUBROUTINE MORD84");
  const CurrentMemberState& s = gCurrentMemberState;
  const MemberGeometryBlock& g = gMemberGeometryBlock;
  const float rho = gEnvironmentConstants.waterDensity;
  const float axial = gSpecialOptions.OPT[0] != 0 ? 1.0f : 0.0f;
  // Every input is read before the first result is stored (the results may
  // lie anywhere).
  const float cd[3] = {s.CD(1), s.CD(2), s.CD(3)}, cm[3] = {s.CM(1), s.CM(2), s.CM(3)};
  const float a[3] = {g.WACC(1), g.WACC(2), g.WACC(3)};
  const float v[3] = {g.WVEL(1) + g.CVEL(1), g.WVEL(2) + g.CVEL(2), g.WVEL(3) + g.CVEL(3)};
  const ml::MorisonTerms t = ml::morison_terms(cd, cm, a, v, DINR, DDRG, rho, axial);
  for (int i = 0; i < 3; ++i) {
    FI[i] = t.fi[i];
    FD[i] = t.fd[i];
  }
  if (lev >= 7) ListingWrite(1, "(A)", " LEAVING SUBROUTINE MORD84");
}

namespace {

// Amplitude over diameter and the coefficients of smooth (type 1) and rough
// (type 2) members.
constexpr float kAD[7] = {0, 1, 5, 10, 15, 20, 25};
constexpr float kCD1[7] = {0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.6f, 0.6f};
constexpr float kCM1[7] = {2.0f, 2.0f, 1.7f, 1.6f, 1.6f, 1.6f, 1.6f};
constexpr float kCD2[7] = {1.5f, 1.5f, 1.3f, 1.2f, 1.2f, 1.1f, 1.1f};
constexpr float kCM2[7] = {2.0f, 2.0f, 1.5f, 1.3f, 1.3f, 1.3f, 1.3f};

}  // namespace

void FCOF84(int IADDEP, float ZSEG, float DIA, float CVEL, float ACREST, float& CD, float& CM, float& AD,
            int& ISTAT) {
  const int lev = ml::trace();
  if (lev >= 6) ListingWrite(1, "(A)", " ENTERING SUBROUTINE FCOF84");
  if (lev >= 7) {
    ListingWrite(1, "(A,I4)", " IADDEP= ", IADDEP);
    ListingWrite(1, "(A,G10.4)", " ZSEG  = ", ZSEG);
    ListingWrite(1, "(A,G10.4)", " DIA   = ", DIA);
    ListingWrite(1, "(A,G10.4)", " CVEL  = ", CVEL);
    ListingWrite(1, "(A,G10.4)", " ACREST= ", ACREST);
  }
  const float tiny = SMCONS(1);
  const Array2<float, 101, 4>& t = gNewWaveLevelMoments.ZM;
  // A failure sets ISTAT and lists it, but leaves CD, CM and AD as the caller had them.
  auto fail = [&](int status) {
    ISTAT = status;
    ListingWrite(1, "(A)", "*** ERROR FROM FCOF84 ***");
    ListingWrite(1, "(A,I10)", "    ISTAT = ", status);
  };
  ISTAT = 0;
  // The first three tests guard later divisions; the next two require ZSEG not to lie below the
  // first row and the last row to lie at level 0.
  if (std::fabs(t(101, 2)) < tiny) return fail(-1);
  if (std::fabs(t(101, 3)) < tiny) return fail(-2);
  if (DIA < tiny) return fail(-3);
  if (ZSEG < t(1, 1)) return fail(-4);
  if (std::fabs(t(101, 1)) > tiny) return fail(-5);

  // The first row at or above ZSEG is paired with the row before it; a level above the whole table
  // keeps row 101.
  int i = 101;
  for (int r = 1; r <= 101; ++r)
    if (t(r, 1) >= ZSEG) {
      i = r;
      break;
    }
  const int j = std::max(i - 1, 1);
  float m[3];
  const float dz = t(i, 1) - t(j, 1);
  if (dz == 0.0f) {
    for (int c = 0; c < 3; ++c) m[c] = t(i, c + 2);
  } else {
    if (std::fabs(dz) < tiny) return fail(-6);
    for (int c = 0; c < 3; ++c) m[c] = t(j, c + 2) + (ZSEG - t(j, 1)) * (t(i, c + 2) - t(j, c + 2)) / dz;
  }
  if (std::fabs(m[1]) < tiny) return fail(-7);

  float E, G, TM;
  // From level 0 up the last row's moments and the full crest apply; below it the amplitudes scale
  // with the root of the interpolated moments over the last row's.
  if (ZSEG >= 0.0f) {
    E = ACREST;
    G = std::sqrt(t(101, 4) / t(101, 2)) * ACREST;
    TM = 6.2831855f * t(101, 2) / t(101, 3);
  } else {
    E = std::sqrt(m[0] / t(101, 2)) * ACREST;
    G = std::sqrt(m[2] / t(101, 2)) * ACREST;
    TM = 6.2831855f * m[0] / m[1];
  }
  // When G is below the current, the ratio becomes 26, past the last table entry of 25, so that
  // the last coefficients apply.
  const float ad = G >= CVEL ? (E + 0.25f * TM * CVEL) / DIA : 26.0f;

  if (IADDEP != 1 && IADDEP != 2) return fail(-8);
  const float* cd = IADDEP == 1 ? kCD1 : kCD2;
  const float* cm = IADDEP == 1 ? kCM1 : kCM2;
  // For type 1, a ratio of 3 lies between 1 and 5, so CM is 2.0 + 2 * (1.7 - 2.0) / 4 = 1.85.
  // Beyond 25 the line through the last two rows is flat, because their coefficients are equal.
  int k = 7;
  for (int r = 1; r <= 7; ++r)
    if (kAD[r - 1] >= ad) {
      k = r;
      break;
    }
  const int l = std::max(k - 1, 1);
  const float da = kAD[k - 1] - kAD[l - 1];
  if (da == 0.0f) {
    CD = cd[k - 1];
    CM = cm[k - 1];
  } else {
    if (std::fabs(da) < tiny) return fail(-6);
    CD = cd[l - 1] + (ad - kAD[l - 1]) * (cd[k - 1] - cd[l - 1]) / da;
    CM = cm[l - 1] + (ad - kAD[l - 1]) * (cm[k - 1] - cm[l - 1]) / da;
  }
  AD = ad;
  if (lev >= 6) ListingWrite(1, "(A)", " LEAVING  SUBROUTINE FCOF84");
  if (lev >= 7) {
    ListingWrite(1, "(A,G10.4)", " CD    = ", CD);
    ListingWrite(1, "(A,G10.4)", " CM    = ", CM);
    ListingWrite(1, "(A,G10.4)", " A/D   = ", AD);
    ListingWrite(1, "(A,I10)", " ISTAT = ", ISTAT);
  }
}
