// Work data of the Morison loads of one loaded part, shared by its steps:
// load points, per-point values, buoyancy and growth terms, the record and
// the load check.
#pragma once

#include <vector>

#include "waves/member_state.h"

namespace mlpart {

struct Work {
  // Load points: rows 2k-1 and 2k start and end of segment k; columns X, Y,
  // Z, RL, THICK, ROUGH, DENSF, INERT, EQ.
  int N = 0;        // segments
  int N1 = 0;       // segments of sub-part 1
  int firstWet = 1; // first and last wet segment
  int lastWet = 0;
  std::vector<float> P;  // (2 N, 9) by rows of 9: P[(p - 1) * 9 + c - 1]
  float& pt(int p, int c) { return P[static_cast<size_t>(p - 1) * 9 + c - 1]; }
  // Per load point: column 1 segment length (at row 2k-1), 2 growth load per
  // unit length q, 3 surface level, 4-6 velocity + current, 7-9 acceleration
  // (occurrence axes).
  std::vector<float> M;
  float& mid(int p, int c) { return M[static_cast<size_t>(p - 1) * 9 + c - 1]; }
  std::vector<float> SEGMGW;  // per segment: growth load per unit length
  // Morison force per unit length of each point (member axes).
  std::vector<float> F;
  float& force(int p, int c) { return F[static_cast<size_t>(p - 1) * 3 + c - 1]; }
  // Growth buoyancy per wet segment (1..nWet): force, start and end intensity (global).
  std::vector<float> growthBuoyancy;  // (nWet, 9) by rows
  // Rows 0..nWet-1 of 3: row 0 column 1 the number of thickness jumps, row i
  // the jump force at the end of wet segment i.
  std::vector<float> growthJump;
  int NJUMP = 0;
  float& gb(int i, int c) { return growthBuoyancy[static_cast<size_t>(i - 1) * 9 + c - 1]; }
  float& gj(int i, int c) { return growthJump[static_cast<size_t>(i) * 3 + c - 1]; }

  // Buoyancy of the part.
  float ABUO = 0, AFL = 0, AIN = 0, AEND = 0, AR1 = 0, AR2 = 0, DB = 0;
  float BUOYI[3] = {}, BUOYF[3] = {}, XMTB[3] = {};
  float FE1 = 0, FE2 = 0;
  float R[3] = {};  // arm from MOMT to XP1, member axes
  float GF[3] = {}, GM[3] = {};  // growth force and moment (global)
  float FPARTS[5][3] = {}, FRECS[5][3] = {};

  // The wet points' coordinates (3 each), surface heights and member-axis
  // velocities and accelerations of a step, when taken in one call.
  std::vector<float> kinP, kinZW, kinV, kinA;

  bool wet(int k) const { return k >= firstWet && k <= lastWet; }
  bool vertical = false;

  // Back to the start of a part, keeping the room of the tables.
  void clear() {
    N = N1 = 0;
    firstWet = 1;
    lastWet = 0;
    P.clear();
    M.clear();
    SEGMGW.clear();
    F.clear();
    growthBuoyancy.clear();
    growthJump.clear();
    NJUMP = 0;
    ABUO = AFL = AIN = AEND = AR1 = AR2 = DB = 0.0f;
    for (int i = 0; i < 3; ++i) BUOYI[i] = BUOYF[i] = XMTB[i] = R[i] = GF[i] = GM[i] = 0.0f;
    FE1 = FE2 = 0.0f;
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 3; ++c) FPARTS[r][c] = FRECS[r][c] = 0.0f;
    vertical = false;
  }
};

extern Work gWork;

// Buoyancy option flags derived from special option 11.
struct BuoyancyOptions {
  bool LENDST = false, LENDAI = false, LMGPRS = false, LENDF = false, LAXDIS = false;
};
extern BuoyancyOptions gBuoyancyOptions;

// Whether the listing has had the note on the growth buoyancy's check mode
// (written once per run).
struct GrowthCheckModeNote {
  bool written = false;
};
extern GrowthCheckModeNote gGrowthCheckModeNote;

// Steps of the loaded part's buoyancy and growth terms.
void derive_buoyancy_options();
int buoyancy_setup(int& IERR);  // areas, end pressures, growth buoyancy, part buoyancy, node loads
// False when the member has no growth rows: every point's growth load q is
// then zero and the part has no growth buoyancy or thickness jumps, so the
// two growth routines below would add zeros alone.
bool growth_terms_present();
void growth_point_load(int p, int seg, bool wetSegment);  // q of load point p
void growth_segment_terms(int k, float h, const float* c);  // growth force and moment of segment k
int jump_record();                                           // concentrated loads of thickness jumps
int part_records();                                          // BELOAD1, jump record, BEWAKIN
void load_check();

}  // namespace mlpart
