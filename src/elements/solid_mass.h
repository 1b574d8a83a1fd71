// Shared steps of the quadratic solids (10-node tetrahedron, 15-node prism,
// 20-node hexahedron): the packed node-block accumulation, the lumping and
// the trace blocks.
#pragma once

#include <string>
#include <vector>

namespace solid {

// The texts that differ between the three element routines.
struct Texts {
  std::string name;                     // "ITET35"
  std::string coordinateHeading;        // after "            NODE"
  std::vector<std::string> pointLines;  // the integration-point lines, values filled in
  std::string elementNumberLabel;       // "ELEMENT NUMBER (IEL)="
};

// Packed node-block mass and lumped diagonal of an element of n nodes.
class Accumulator {
 public:
  Accumulator(int n, float* packed, float* lumped);
  // Adds the point's contribution f N N^T (LUMP 1: the lumping sums).
  void add(const float* N, float f, int LUMP);
  // After the last point: the lumped diagonal (LUMP 1) or the block
  // diagonals copied to positions 5 and 9.
  void finish(int LUMP);

 private:
  int n_;
  float* packed_;
  float* lumped_;
  std::vector<float> d_;  // lumping sums per node
  float S_ = 0.0f;        // sum over the node pairs l >= k
};

// Entry block (IPSW >= 2): entering line, coordinates, density, the point
// lines, lump switch and arguments.
void entryBlock(int IW, const Texts& t, int IEL, int n, const float* X, const float* Y,
                const float* Z, float RO, int LUMP, int IPSW);
// Result block (IPSW >= 2): the lumped array or the packed array, and the
// leaving line.
void resultBlock(int IW, const Texts& t, int IEL, int n, const float* packed, const float* lumped,
                 int LUMP);
// The leaving line of an element routine.
void leavingLine(int IW, const Texts& t, int IEL);
// The error-return lines of an element routine after a failure, followed by
// the leaving line or the result block as the print switch asks.
void failureReport(int IW, const Texts& t, int IEL, int n, const float* packed,
                   const float* lumped, int LUMP, int IPSW, const std::string& cause = "");

}  // namespace solid
