// Per-point listing of member loads on five listing units and the summary
// unit 46, written only under special option 9. The units are connected to
// files named after their numbers on first use.
#include <string>

#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "memberloads/module_data.h"
#include "platform/record_io.h"
#include "waves/wave_services.h"

namespace {

// Connects a unit that the run has not connected to "fort.<unit>".
void connect(int unit) {
  // Without this test the REPLACE below would empty the file again at the next load point.
  if (rio::is_open(unit)) return;
  const std::string name = "fort." + std::to_string(unit);
  rio::OpenSpec how;
  how.file = name;
  how.status = "REPLACE";
  rio::open(unit, how);
}

// Heading of a unit: 7 blanks and two 60-character items of five
// 12-character columns (a blank, the label, blanks).
void heading(int unit, std::initializer_list<std::string_view> labels) {
  std::string line(7, ' ');
  std::string items(120, ' ');
  int k = 0;
  for (std::string_view l : labels) {
    // Replacing as many characters as the label has keeps the line at 120. Label k starts at 12 *
    // k + 1, so the third one sits at 25, and it may have at most 11 characters to stay inside its
    // column.
    items.replace(static_cast<size_t>(12 * k + 1), l.size(), l);
    ++k;
  }
  rio::writef(unit, "(A,A)", line, items);
}

}  // namespace

// Adds one row per unit for one load point. Most values come from the shared blocks, so the call
// belongs after the coefficients and the Morison terms of that point are in place. XYZ, FI and FD
// must hold three values.
void MLPR84(int U1, int U2, int U3, int U4, int U5, int MEMBER, const float* XYZ, float SUBLEN, float DINR,
            float DDRG, const float* FI, const float* FD) {
  const int units[6] = {U1, U2, U3, U4, U5, 46};
  for (const int u : units) connect(u);
  // The row count doubles as the sign that headings are still due. It is also printed at the start
  // of the rows on the first five units, which ties the rows of one point together. It stops at
  // 1000000, and later rows repeat that number.
  if (gPointListingRows == 0) {
    heading(U1, {"Orig.per", "App.per", "Sup.ele", "Indx", "El.no", "LCP", "Sub.leng", "X-coord", "Y-coord",
                 "Z-coord"});
    heading(U2, {"Theta", "Phi", "Spec.diam", "Eff.dI1", "Eff.dI3", "Eff.dD1", "Eff.dD3"});
    heading(U3, {"Rough.h", "M.grow", "KC", "VI", "VN", "UM0"});
    heading(U4, {"CM0-1", "CM0-3", "CDS-1", "CDS-3", "Rw1", "Rw3", "CM1", "CM2", "CD1", "CD3"});
    heading(U5, {"WaveV-1", "WaveV-3", "WaveA-1", "WaveA-3", "CurV-1", "CurV-3", "Iner-1", "Iner-3", "Drag-1",
                 "Drag-3"});
    rio::writef(46, "(A,A)", " Sea Stp Member  Diam  THMG    CD     CM  SEG Mudln   vel.1 ",
                "   vel.3    acc.1    acc.3   Forc.1   Forc.3 ");
    gPointListingRows = 1;
  } else if (gPointListingRows < 1000000) {
    ++gPointListingRows;
  }
  const CurrentMemberState& s = gCurrentMemberState;
  const MemberLoopControl& l = gMemberLoopControl;
  const MemberGeometryBlock& g = gMemberGeometryBlock;
  const MemberLoadWorkBlock& w = gMemberLoadWorkBlock;
  const int iw = l.IW;
  // A wave number outside 1 to 3000 is listed with period 0 instead of reading past the table.
  const float actualPeriod = iw >= 1 && iw <= 3000 ? gWaveTable.WAVE(iw, 6) : 0.0f;
  const char* fmt = "(1X,I6,10(1P,E12.5))";
  const float r1[10] = {actualPeriod, s.T, static_cast<float>(l.ISETYP), static_cast<float>(l.ISEL),
                        static_cast<float>(MEMBER), static_cast<float>(l.ISEG), SUBLEN, XYZ[0], XYZ[1], XYZ[2]};
  rio::writef(U1, fmt, gPointListingRows, rio::arr(r1, 10));
  const float r2[7] = {s.THETA, w.PHI, s.DIA, DINR, DINR, DDRG, DDRG};
  rio::writef(U2, fmt, gPointListingRows, rio::arr(r2, 7));
  const float r3[6] = {s.HROUGH, s.HMGRW, w.KC, w.VI, w.VN, w.UM0};
  rio::writef(U3, fmt, gPointListingRows, rio::arr(r3, 6));
  // The work block keeps the second direction at index 2, while CM and CD keep it at index 3,
  // hence the mixed indices.
  const float r4[10] = {w.CM0(1), w.CM0(2), w.CDS(1), w.CDS(2), w.RW(1), w.RW(2), s.CM(1), s.CM(3), s.CD(1), s.CD(3)};
  rio::writef(U4, fmt, gPointListingRows, rio::arr(r4, 10));
  const float r5[10] = {g.WVEL(1), g.WVEL(3), g.WACC(1), g.WACC(3), g.CVEL(1), g.CVEL(3), FI[0], FI[2], FD[0], FD[2]};
  rio::writef(U5, fmt, gPointListingRows, rio::arr(r5, 10));
  // The conversion factors apply to unit 46 alone; the other five units list the values as stored.
  const float f = 3.281f;
  rio::writef(46, "(1X,2I4,I6,F6.1,F6.2,F8.4,F6.2,I3,F7.1,6F9.3)", l.ISEA, l.ISTEP, MEMBER, DDRG * 39.37f,
              s.HMGRW * 39.37f, s.CD(1), s.CM(1), l.ISEG, XYZ[2] * f, (g.WVEL(1) + g.CVEL(1)) * f, g.WVEL(3) * f,
              g.WACC(1) * f, g.WACC(3) * f, (FI[0] + FD[0]) * 6.8499e-5f, (FI[2] + FD[2]) * 6.8499e-5f);
}
