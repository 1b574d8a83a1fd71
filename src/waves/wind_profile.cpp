// Wind profiles.
#include "waves/wind_profile.h"

#include <algorithm>
#include <cmath>

#include "platform/record_io.h"

namespace {

// The routine's own values of the last call, read by nothing else.
struct WindProfileState {
  float angle = 0.0f, threshold = 1.0e-6f, ratio = 0.0f;
  float U0 = 0.0f, C = 0.0f, I = 0.0f;
};
constinit WindProfileState gWindProfileState;

}  // namespace

void reset_wind_profile() { gWindProfileState = WindProfileState{}; }

void WINKIN(int IPROF, int IUNIT, float UREF, float WDIR, float& GUSTF, float ZREF, float ALPHA,
            float TRATIO, const float* P, float* VW, float GRAV, int& IERR) {
  WindProfileState& st = gWindProfileState;
  if (IPROF < 0 || IPROF > 4) {
    IERR = -1;
    rio::writef(IUNIT, "(A,/,A,I5)", " *** ERROR RETURN FROM WINKIN", "     ERROR FLAG = ", IERR);
    return;
  }
  st.ratio = P[2] / ZREF;
  const float r = st.ratio;
  float u = 0.0f;
  if (r > st.threshold) {
    switch (IPROF) {
      case 0:
        u = UREF * GUSTF * std::pow(r, ALPHA);
        break;
      case 1:
        u = std::max(0.0f, UREF * (1.0f + 0.137f * std::log(r) - 0.047f * std::log(TRATIO)));
        break;
      case 2:
      case 3:
        // The reference speed in metres per second when g is in the user's
        // length unit (9.81 is fixed, not the run's gravity).
        st.U0 = UREF * 9.81f / GRAV;
        st.C = 0.0573f * std::sqrt(1.0f + 0.15f * st.U0);
        st.I = 0.06f * (1.0f + 0.043f * st.U0) * std::pow(r, -0.22f);
        u = std::max(0.0f, UREF * (1.0f + st.C * std::log(r)) * (1.0f - 0.41f * st.I * std::log(TRATIO)));
        break;
      default:
        GUSTF = 1.0f;
        u = UREF * std::pow(r, ALPHA);
        break;
    }
  }
  st.angle = WDIR * 3.1415927f / 180.0f;
  VW[0] = u * std::cos(st.angle);
  VW[1] = u * std::sin(st.angle);
  VW[2] = 0.0f;
  IERR = 0;
}
