// Plane geometry shared by the flat-element routines.
#pragma once

// Area of the quadrilateral 1-2-3-4 (half the cross product of its
// diagonals) and the centroid of its area (closed form with the divisor six
// times the area).
void quadAreaCentroid(const float* X, const float* Y, float& area, float& xc, float& yc);
