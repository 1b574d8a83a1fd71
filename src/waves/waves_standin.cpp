// Least form of the flow around the tank until the tank is built: the
// undisturbed stream.
#include <cmath>

#include "waves/wave_services.h"

void FLOW(float, float, float, float, float, float PHI, float& RVX, float& RVY, int, int) {
  RVX = std::cos(PHI);
  RVY = std::sin(PHI);
}
