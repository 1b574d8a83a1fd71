// The library's constants block and ELMCON.
#include "elements/elements.h"
#include "platform/block.h"

// Holds the element library's shared block of numeric constants and the routine that fills it.
// ELMCON copies 91 values into the block by position, and the numbers in the table's comments
// count from 1: pi, number 1, lands in value[0] and 1/2, number 12, in value[11].
constinit ElementConstants gElementConstants;

void reset_elements_state() { reset_block(gElementConstants); }

// Position alone identifies a constant, so inserting or dropping an entry shifts all that follow.
// Repeated values must stay: 5/9 stands both at 22 and at 51, within the Gauss rule. Calling it
// again writes the same values.
void ELMCON() {
  // Values in the order of the block: each fraction is the single-precision
  // number nearest to it (a correctly rounded division), the others are the
  // stored decimals.
  static const float values[91] = {
      3.1415927f,                                                    // 1 pi
      0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f,  // 2-11
      1.0f / 2.0f, 1.0f / 3.0f, 1.0f / 4.0f, 1.0f / 5.0f, 1.0f / 6.0f, 1.0f / 8.0f,
      1.0f / 15.0f, 1.0f / 20.0f, 3.0f / 5.0f, 3.0f / 2.0f, 5.0f / 9.0f, 8.0f / 9.0f,
      3.0f / 40.0f, 9.0f / 40.0f, 1.0f / 24.0f, 2.0f / 5.0f, 1.0f / 10.0f,  // 12-28
      1e-2f, 1e-3f, 1e-4f, 1e-5f, 1e-6f, 1e-7f, 1e-8f, 1e-10f, 1e-12f, 1e-15f, 1e-17f,
      1e-20f,                                           // 29-40
      10.0f, 100.0f, 1000.0f, 1e5f,                     // 41-44
      0.5854102f, 0.1381966f,                           // 45-46 tetrahedron rule
      0.57735026f, 1.0f,                                // 47-48 Gauss 2
      0.7745967f, 0.0f, 5.0f / 9.0f, 8.0f / 9.0f,       // 49-52 Gauss 3
      0.8611363f, 0.33998105f, 0.34785485f, 0.65214515f,  // 53-56 Gauss 4
      0.90617985f, 0.5384693f, 0.0f, 0.23692688f, 0.47862867f, 128.0f / 225.0f,  // 57-62
      25.0f / 81.0f, 40.0f / 81.0f, 64.0f / 81.0f,                              // 63-65
      25.0f / 96.0f, 9.0f / 32.0f, -9.0f / 16.0f, 25.0f / 48.0f,                // 66-69
      0.65902764f, 0.23193337f, 0.10903901f,                                    // 70-72
      3.0f / 10.0f, 1.0f / 30.0f,                                               // 73-74
      0.81684756f, 0.09157621f, 0.108103015f, 0.44594848f, 0.10995174f, 0.2233816f,  // 75-80
      3.0f / 8.0f,                                                              // 81
      0.7367125f, 0.23793237f, 0.02535513f,                                     // 82-84
      5.0f / 48.0f,                                                             // 85
      0.797427f, 0.10128651f, 0.12593918f, 0.05971587f, 0.47014207f, 0.13239415f,  // 86-91
  };
  // The bound must match the table size. With fewer initialisers than 91 the compiler fills the
  // end with zeros without an error.
  for (int i = 0; i < 91; ++i) gElementConstants.value[i] = values[i];
}
