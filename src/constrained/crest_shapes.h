// The six NewWave shapes of the stream-function crest correction: the unit
// shape R and the slope shape S of NewWaves peaking at tp - T/2, tp + T/2
// and tp, in the order of the correction coefficients c1 .. c6 (R1, S1,
// R3, S3, R0, S0), with their kinematics.
#pragma once

#include <vector>

class CrestShapes {
 public:
  // Work arrays for n grid times; false when the memory cannot be had.
  bool allocate(int n);
  // The three profiles at x (along the wave direction) and level z over the
  // module's grid. Status of the first profile that failed, else 0.
  int evaluate(float x, float z);
  // Value of basis b (0..5) at grid index i (1-based), and its kinematics
  // column q (1..4: horizontal and vertical velocity, horizontal and
  // vertical acceleration).
  float value(int b, int i) const;
  float kinematics(int b, int q, int i) const;

 private:
  int n_ = 0;
  std::vector<float> eta_, R_, S_, kin_, kin2_, skin_;
};

// The peak time of the NewWave of basis b: tp - T/2, tp + T/2 or tp.
float crest_shape_peak(int b);
