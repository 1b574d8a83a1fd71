// Angle of a plane vector.
#pragma once

// Angle of the vector (X, Y) in (-pi, pi], with exact values on the axes.
float ANGL84(float Y, float X);
