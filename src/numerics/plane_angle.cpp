// Angle of a plane vector.
#include "numerics/plane_angle.h"

#include <cmath>

// Settles vectors on the axes by exact comparison and leaves the rest to atan2; the zero vector
// gives 0.
float ANGL84(float Y, float X) {
  constexpr float kPi = 3.14159265f;
  if (X == 0.0f) {
    if (Y == 0.0f) return 0.0f;
    return Y > 0.0f ? 0.5f * kPi : -0.5f * kPi;
  }
  if (Y == 0.0f) return X > 0.0f ? 0.0f : kPi;
  return std::atan2(Y, X);
}
