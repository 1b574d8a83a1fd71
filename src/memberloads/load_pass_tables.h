// The words and tables of the load pass that the member routines read and
// write: the series words of the load output, the member and node tables of
// the current superelement type, the number of load cases of the type and the
// all-zero test of the records. The load-phase driver sets them up
// (`createMemberNodeTables`, loads/loads_services.h).
#pragma once

#include <vector>

#include "platform/text.h"

// Words 15 to 26 identify the series of a series file: 15 superelement
// type (0 total series), 16 occurrence, 17 external element number,
// 20 member serial number, 21 component, 22 values of the series, 23 values
// handed over in the current call.
struct LoadOutputControl {
  int word[26] = {};  // word[k - 1] is word k
};
extern LoadOutputControl gLoadOutputControl;

// Member and node tables of the current superelement type, filled by the
// load pass per type and occurrence, indexed by the internal element number
// IBELM (1..NBELM) and the internal node index; plus what the member loop
// keeps of the current member.
struct MemberNodeTables {
  std::vector<int> MEMBEX;      // external element number
  std::vector<int> INOD1;       // internal node index of end 1 (0: not a 2-node beam)
  std::vector<int> INOD2;       // internal node index of end 2
  std::vector<float> DIAM;      // outer diameter; negative flooded; -999999.0 no dimension;
                                // -9999999.0 not a 2-node beam (no buoyancy)
  std::vector<float> AREA;      // cross-section area
  std::vector<Text<8>> SECTYP;  // section datatype name (GPIPE, GBOX, ...)
  std::vector<float> CPERM;     // factor on the steel, air and displaced volumes
  std::vector<float> BAWMG_BUO; // (NBELM, 2) by columns: growth buoyancy, growth weight factor
  std::vector<int> NODEX;       // external node number
  std::vector<float> XYZNOD;    // (NNOD, 3) by columns: global node coordinates
  std::vector<unsigned char> LCWRIT;  // per load case: a distributed-load record was written
  int IMEMBG = 0;               // running member number of the current member
  int NMGPTS = -1;              // marine-growth points of the current member (-1, 0: none)

  int& membex(int i) { return MEMBEX[static_cast<size_t>(i - 1)]; }
  float& diam(int i) { return DIAM[static_cast<size_t>(i - 1)]; }
  float& cperm(int i) { return CPERM[static_cast<size_t>(i - 1)]; }
  float& bawmg(int i, int c) { return BAWMG_BUO[static_cast<size_t>(i - 1) + (c - 1) * MEMBEX.size()]; }
  float& xyz(int n, int c) { return XYZNOD[static_cast<size_t>(n - 1) + (c - 1) * NODEX.size()]; }
};
extern MemberNodeTables gMemberNodeTables;

// Number of load cases of the current superelement type on its load file.
void NLCS84(int& NLC, int& IERR);

// allZero: A(first..last) are all exactly 0 (also when last < first; a NaN
// counts as non-zero); write: false only when allZero and flag.
void ALLZRO(const float* A, int first, int last, bool flag, bool& write, bool& allZero);
