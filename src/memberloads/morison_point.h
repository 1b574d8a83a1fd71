// Morison inertia and drag per unit length at one load point, from its
// coefficients, effective diameters and member-axis kinematics. MORD84 and
// the part's point loop share it so that both give the same bits.
#pragma once

#include <cmath>

namespace ml {

struct MorisonTerms {
  float fi[3], fd[3];
};

// cd, cm: CD(1..3), CM(1..3); a: acceleration; v: velocity with the current
// added; axial 1 when the axial drag counts (special option 1), else 0.
[[gnu::always_inline]] inline MorisonTerms morison_terms(const float* cd, const float* cm, const float* a, const float* v,
                                                         float dinr, float ddrg, float rho, float axial) {
  const float inertia = 0.7853982f * dinr * dinr * rho;
  const float speed = std::sqrt(v[0] * v[0] + axial * v[1] * v[1] + v[2] * v[2]);
  const float drag = 0.5f * rho * speed * ddrg;
  MorisonTerms t;
  t.fi[0] = inertia * cm[0] * a[0];
  t.fi[1] = inertia * cm[1] * a[1];
  t.fi[2] = inertia * cm[2] * a[2];
  t.fd[0] = drag * cd[0] * v[0];
  t.fd[2] = drag * cd[2] * v[2];
  t.fd[1] = 1.5707964f * cd[1] * rho * std::fabs(v[1]) * v[1] * ddrg;
  return t;
}

}  // namespace ml
