// How the solid elements and the curved-shell Jacobian judge a Jacobian
// determinant (or a tetrahedron's volume): numerically zero or not.
#pragma once

#include <cmath>

namespace elcheck {

// The absolute threshold: one hundred units in the last place of 1.0 in
// single precision (length unit cubed).
inline constexpr float kDeterminantThreshold = 1.1920929E-5f;

// Length of a row (r1, r2, r3) of a Jacobian: the length of the element's
// tangent along one natural coordinate.
inline double rowLength(float r1, float r2, float r3) {
  return std::sqrt(static_cast<double>(r1) * r1 + static_cast<double>(r2) * r2 + static_cast<double>(r3) * r3);
}

// Whether the determinant det of a Jacobian whose rows have the lengths l1,
// l2 and l3 is numerically zero for the element's own size and shape: at
// most the threshold times l1 l2 l3, the largest determinant rows of these
// lengths can have (at right angles to each other). The test is the same in
// any length unit and for elements of any size and elongation; flat
// elements (rows in one plane) and inverted ones (a negative determinant)
// stay below it. A routine refuses a determinant only when it lies below
// its absolute threshold as well, so that nothing accepted by that alone is
// refused.
inline bool relativelyZero(double det, double l1, double l2, double l3) {
  return det <= static_cast<double>(kDeterminantThreshold) * l1 * l2 * l3;
}

}  // namespace elcheck
