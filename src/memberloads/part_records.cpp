// Member records of one loaded part: the distributed loads BELOAD1 (with the
// concentrated loads of growth-thickness jumps) and the kinematics BEWAKIN,
// and the load check that compares the integrated member force with what
// the records and node loads deliver.
#include <algorithm>
#include <cmath>
#include <string>

#include "input/run_blocks.h"
#include "memberloads/load_pass_tables.h"
#include "results/interface_records.h"
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "memberloads/morison_part.h"
#include "platform/record_io.h"

namespace mlpart {

namespace {

// Builds the output records of one loaded part and sums the force they carry, so that load_check
// can hold that sum against the integrated member force. part_records works in the shared buffer
// RECVAL: it composes and writes the distributed loads, then calls jump_record, then fills the
// buffer again for the kinematics, so this order has to stay. On the way it adds the contributions
// to the rows of FRECS in the work block. load_check reads those sums with VLOAD and FPARTS, so it
// has to run after part_records for the same part.
CurrentMemberState& S() { return gCurrentMemberState; }

void write_error(int status) {
  ListingWrite(3, "(/,A,/,I10)", " *** ERROR WRITING TO LOADS INTERFACE FILE : ", status);
}

using ml::record_flag;
using ml::set_record_flag;

}  // namespace

// Writes the forces at the boundaries between neighbouring wet segments: wet segments 3 to 6 have
// three of them, a single wet segment has none and nothing is written. RECVAL is overwritten from
// its first entry, so the distributed record must be on file before this runs.
int jump_record() {
  Work& w = gWork;
  CurrentMemberState& s = S();
  const float P1P2 = gMemberGeometryBlock.P1P2;
  const int inner = std::max(w.lastWet - w.firstWet, 0);
  if (inner == 0) return 0;
  float* rec = s.RECVAL.data();
  int lc = 0, ierr = 0;
  LDCS84(lc, ierr);
  rec[0] = static_cast<float>(lc);
  rec[1] = static_cast<float>(s.IBELM);
  rec[2] = 0.0f;
  rec[3] = static_cast<float>(inner);
  rec[4] = P1P2;
  for (int i = 1; i <= inner; ++i) {
    const int k = w.firstWet + i - 1;
    rec[4 + i] = w.pt(2 * k, 4) * P1P2;
    // The force goes out as an intensity over one hundredth of the part length: with P1P2 = 50, a
    // force of 10 becomes 10 / 0.5 = 20 per unit length.
    float gl[3] = {w.gj(i, 1) / (0.01f * P1P2), w.gj(i, 2) / (0.01f * P1P2), w.gj(i, 3) / (0.01f * P1P2)};
    float oc[3];
    ROTV84(gl, s.TRANS.data(), oc);
    for (int c = 0; c < 3; ++c) rec[5 + inner + 3 * (i - 1) + c] = oc[c];
  }
  int status = 0;
  BELW84(gSpecialOptions.OPT[7], gRunControlBlock.interfaceUnit, gRunControlBlock.loadFileFormatted ? 1 : 0, rec,
         status, 0, 2);
  if (status < 0) {
    write_error(status);
    return -3;
  }
  return 0;
}

// Returns 0, or -3 after a failed write. FRECS is only added to, so its rows must be zero when a
// part begins. The load-point distances rec[5] to rec[4 + 2 * N] are not set before the first
// record, so they must be in RECVAL on entry.
int part_records() {
  Work& w = gWork;
  CurrentMemberState& s = S();
  const MemberGeometryBlock& g = gMemberGeometryBlock;
  const bool writes = gRunControlBlock.passFlags[0] > 0;
  // 0 writes only the loads, 1 only the kinematics, other values both.
  const int opt5 = gSpecialOptions.OPT[4];
  const int N = w.N;
  const int unit = gRunControlBlock.interfaceUnit;
  const int formatted = gRunControlBlock.loadFileFormatted ? 1 : 0;
  float* rec = s.RECVAL.data();
  // Without records and without the point trace there is nothing to compose:
  // the load check, which reads the sums below, runs only when records are
  // written.
  if (!writes && ml::trace() < 10) return 0;

  // Point values and the trapezoid sums of what the records deliver.
  for (int k = 1; k <= N; ++k) {
    // Half the segment length, so the two point values add up to the trapezoid: length 4 with
    // values 10 and 14 gives 2 * 10 + 2 * 14 = 48.
    const float h = 0.5f * w.mid(2 * k - 1, 1);
    const bool wet = w.wet(k);
    for (int j = 1; j <= 2; ++j) {
      const int p = 2 * k - 2 + j;
      const float transverse[3] = {w.force(p, 1), 0.0f, w.force(p, 3)};
      float value[3], part[3];
      ROTV84(transverse, s.ROTINV.data(), value);
      if (wet) {
        ROTV84(w.BUOYI, s.ROTINV.data(), part);
        for (int c = 0; c < 3; ++c) {
          value[c] += part[c];
          w.FRECS[0][c] += h * part[c];
        }
      }
      value[2] += w.mid(p, 2);
      w.FRECS[2][2] += h * w.mid(p, 2);
      if (wet && gBuoyancyOptions.LMGPRS && !w.growthBuoyancy.empty()) {
        // Growth rows count from the first wet segment: with firstWet 3, segment 5 reads row 3.
        // Columns 4 to 6 belong to its first point, 7 to 9 to its second.
        const int i = k - w.firstWet + 1;
        for (int c = 0; c < 3; ++c) {
          const float v = w.gb(i, (j == 1 ? 4 : 7) + c);
          value[c] += v;
          w.FRECS[1][c] += h * v;
        }
      }
      const float full[3] = {w.force(p, 1), w.force(p, 2), w.force(p, 3)};
      ROTV84(full, s.ROTINV.data(), part);
      for (int c = 0; c < 3; ++c) w.FRECS[3][c] += h * part[c];
      if (ml::trace() >= 10)
        ListingWrite(1, "(A,I4,A,1P,3E12.4)", "    ISEG=", k, " FINT: ", rio::arr(value, 3));
      if (writes && opt5 != 1) {
        float oc[3];
        ROTV84(value, s.TRANS.data(), oc);
        for (int c = 0; c < 3; ++c) rec[5 + 2 * N + 6 * (k - 1) + 3 * (j - 1) + c] = oc[c];
      }
    }
  }
  // Jump forces are whole forces, not intensities, so they enter the sum without the factor h.
  if (w.NJUMP > 0)
    for (int i = 1; i <= w.lastWet - w.firstWet; ++i)
      for (int c = 0; c < 3; ++c) w.FRECS[1][c] += w.gj(i, 1 + c);

  if (writes && opt5 != 1) {
    bool write = true, zero = false;
    // The range counts from 1: with N = 4, entries 14 to 37 are rec[13] to rec[36], the 24 force
    // components without the distances before them.
    ALLZRO(rec, 2 * N + 6, 8 * N + 5, record_flag(), write, zero);
    if (write) {
      set_record_flag();
      int lc = 0, ierr = 0;
      LDCS84(lc, ierr);
      rec[0] = static_cast<float>(lc);
      rec[1] = static_cast<float>(s.IBELM);
      rec[2] = 0.0f;
      rec[4] = g.P1P2;
      if (zero) {
        // A zero record shrinks to two points: rec[5] and rec[6] stay as their distances, and the
        // six components after them are cleared.
        rec[3] = 2.0f;
        for (int c = 7; c <= 12; ++c) rec[c] = 0.0f;
      } else {
        rec[3] = static_cast<float>(2 * N);
      }
      int status = 0;
      BELW84(gSpecialOptions.OPT[7], unit, formatted, rec, status, 1, 1);
      if (status < 0) {
        write_error(status);
        return -3;
      }
    }
    if (w.NJUMP > 0 && gBuoyancyOptions.LMGPRS && gMemberNodeTables.NMGPTS > 0)
      if (const int st = jump_record(); st < 0) return st;
  }

  if (writes && opt5 != 0) {
    int lc = 0, ierr = 0;
    LDCS84(lc, ierr);
    const int np = N + 1;
    const float len = gSegmentedGrowthTable.MGPLEN;
    rec[0] = static_cast<float>(lc);
    rec[1] = static_cast<float>(s.IBELM);
    rec[2] = 0.0f;
    rec[3] = static_cast<float>(np);
    rec[4] = g.P1P2;
    // Point 1 is the first load point, point m + 1 the end of segment m.
    auto row = [](int m) { return m == 0 ? 1 : 2 * m; };
    // N segments have N + 1 boundaries, so with N = 3 the rows read are 1, 2, 4 and 6. Header,
    // distances and seven values per boundary make 5 + 8 * (N + 1) = 8 * N + 13 entries.
    for (int m = 0; m <= N; ++m) {
      rec[5 + m] = w.pt(row(m), 4) * len;
      for (int c = 0; c < 7; ++c) rec[5 + np + 7 * m + c] = w.mid(row(m), 3 + c);
    }
    int lines = 0, iostat = 0;
    WRTREC(unit, formatted, "BEWAKIN ", rec, 8 * N + 13, nullptr, 0, 0, lines, iostat);
    if (iostat != 0) {
      write_error(iostat);
      return -3;
    }
  }
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 4; ++r) w.FRECS[4][c] += w.FRECS[r][c];
  }
  return 0;
}

void load_check() {
  Work& w = gWork;
  const CurrentMemberState& s = S();
  const MemberGeometryBlock& g = gMemberGeometryBlock;
  int f300 = -1, f301 = -1;
  DBGM84(300, f300);
  DBGM84(301, f301);
  if (f300 != 1 && f301 != 1) return;
  for (int c = 0; c < 3; ++c) {
    w.FPARTS[4][c] = w.FPARTS[0][c] + w.FPARTS[1][c] + w.FPARTS[2][c] + w.FPARTS[3][c];
  }
  const float vl = ml::norm3(s.VLOAD.data());
  const float fr = ml::norm3(w.FRECS[4]);
  // Compares the lengths of the two force vectors. With 100 against 98 the result is 0.02 and the
  // report is printed; a member force of 0.5 or less prints only when switch 301 is on.
  const float rerr = vl > 0.0f ? std::fabs(vl - fr) / vl : 0.0f;
  if (!((rerr > 0.01f && vl > 0.5f) || f301 == 1)) return;
  constexpr int u = 6;
  auto line = [&](std::string_view text) { PagedWrite(u, 1, "(A)", text); };
  const MemberNodeTables& m = gMemberNodeTables;
  const int ibelm = s.IBELM;
  const int membex = ibelm >= 1 && ibelm <= static_cast<int>(m.MEMBEX.size()) ? m.MEMBEX[static_cast<size_t>(ibelm - 1)] : 0;
  const float z1 = s.P1(3), z2 = s.P2(3);
  const int zdiff = z1 > z2 ? -1 : (z1 < z2 ? 1 : 0);
  const int vert = s.P1(1) == s.P2(1) && s.P1(2) == s.P2(2) ? 1 : 0;
  const EnvironmentConstants& e = gEnvironmentConstants;
  line(std::string(60, '='));
  PagedWrite(u, 1, "(A7,1P,E17.8)", "RERR", rerr);
  PagedWrite(u, 1, "(A7,1P,E17.8)", "XLENG", s.XLENG);
  PagedWrite(u, 1, "(A7,1P,E17.8)", "P1P2", g.P1P2);
  PagedWrite(u, 1, "(A7,1P,3E17.8)", "XP1 ", rio::arr(g.XP1.data(), 3));
  PagedWrite(u, 1, "(A7,1P,3E17.8)", "XP2 ", rio::arr(g.XP2.data(), 3));
  PagedWrite(u, 1, "(A7,1P,E17.8)", "Dia ", w.DB);
  PagedWrite(u, 1, "(A7,1P,E17.8)", "Sct ", w.ABUO);
  PagedWrite(u, 1, "(A7,1P,2E17.8)", "R-G ", e.waterDensity, e.gravity);
  PagedWrite(u, 1, "(A7,2I17)", "S-T ", gMemberLoopControl.ISEA, gMemberLoopControl.ISTEP);
  line(std::string(30, '-'));
  PagedWrite(u, 1, "(A7,I9)", "IBELM= ", ibelm);
  PagedWrite(u, 1, "(A7,I9)", "XBELM= ", membex);
  PagedWrite(u, 1, "(A7,I9)", "ISEA = ", gMemberLoopControl.ISEA);
  PagedWrite(u, 1, "(A7,I9)", "ISTEP= ", gMemberLoopControl.ISTEP);
  PagedWrite(u, 1, "(A7,I9)", "IMDRY= ", gMemberLoopControl.IMDRY);
  PagedWrite(u, 1, "(A7,I9)", "ZDIFF= ", zdiff);
  PagedWrite(u, 1, "(A7,I9)", "NJUMP= ", w.NJUMP);
  PagedWrite(u, 1, "(A7,I9)", "VERT = ", vert);
  line(std::string(30, '-'));
  PagedWrite(u, 1, "(A6,3F15.6)", "HAL: ", rio::arr(s.VLOAD.data(), 3));
  PagedWrite(u, 1, "(A6,3F15.6)", "LIF: ", rio::arr(w.FRECS[4], 3));
  line(std::string(30, '-'));
  const char* hal[4] = {"HAL1: ", "HAL2: ", "HAL3: ", "HAL4: "};
  const char* fem[4] = {"FEM1: ", "FEM2: ", "FEM3: ", "FEM4: "};
  for (int r = 0; r < 4; ++r) PagedWrite(u, 1, "(A6,3F15.6)", hal[r], rio::arr(w.FPARTS[r], 3));
  line(std::string(30, '-'));
  for (int r = 0; r < 4; ++r) PagedWrite(u, 1, "(A6,3F15.6)", fem[r], rio::arr(w.FRECS[r], 3));
}

}  // namespace mlpart

namespace ml {

bool record_flag() {
  const std::vector<unsigned char>& f = gMemberNodeTables.LCWRIT;
  // IRECLC counts from 1. Outside the table the flag reads as not set, and set_record_flag leaves
  // the table alone.
  const int i = gPartLoadControl.IRECLC;
  return i >= 1 && i <= static_cast<int>(f.size()) && f[static_cast<size_t>(i - 1)] != 0;
}
void set_record_flag() {
  std::vector<unsigned char>& f = gMemberNodeTables.LCWRIT;
  const int i = gPartLoadControl.IRECLC;
  if (i >= 1 && i <= static_cast<int>(f.size())) f[static_cast<size_t>(i - 1)] = 1;
}

}  // namespace ml
