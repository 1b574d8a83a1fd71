// Loads of one member for every frequency-domain sea state (one heading
// each) and its frequencies: the band test and the cuts at the sea bed and
// the still-water or crest level, the loads of the frequency, the member
// print of the MPRT cards and the harmonic and constant structure totals.
#include <algorithm>
#include <cmath>

#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/frequency_domain.h"
#include "memberloads/freq_internal.h"
#include "memberloads/freq_loads.h"
#include "memberloads/harmonic_totals.h"
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "waves/wave_services.h"

namespace {

CurrentMemberState& S() { return gCurrentMemberState; }
MemberGeometryBlock& G() { return gMemberGeometryBlock; }
MemberLoopControl& L() { return gMemberLoopControl; }
FreqDomainBlock& F() { return gFreqDomainBlock; }

// The frequencies start at the fourth place of WAVFRQ, so j = 1 reads WAVFRQ(4). A j outside the
// table gives 0, which FRQL84 turns into a zero period.
float omega_of(int j) {
  return j >= 1 && j <= WaveFrequencyLists::kFrequencies ? gWaveFrequencyLists.WAVFRQ(3 + j) : 0.0f;
}
float amplitude_of(int j) { return j >= 1 && j <= WaveFrequencyLists::kFrequencies ? gWaveFrequencyLists.WAVAMP(j) : 0.0f; }

// Whether print request k selects the current frequency of the sea state.
bool request_matches(int k) {
  const MemberLoopControl& l = L();
  const long long v = l.IMPRT(k);
  if (v < 0) return false;
  const long long nstat = NSTAT, nsea = gSeaStateTable.NSEAST;
  // Compared with the case number, the sea state, all cases and the frequency number in turn. With
  // NSTAT = 2 and NSEAST = 3, request 4 takes sea state 2, 6 takes everything and 8 takes
  // frequency 2 of every sea state. Whichever test holds first is enough, and a negative request
  // matches nothing.
  return v == l.ISTAT || v == nstat + l.ISEA || v == nstat + nsea + 1 || v == nstat + nsea + 1 + F().IOMG_FREQ;
}

// Prints one frequency from the shared blocks, so it must run before the next frequency resets
// them. The caller's counter puts the member heading above the first print of a sea state only.
void member_print(int& printed) {
  const CurrentMemberState& s = S();
  const MemberGeometryBlock& g = G();
  const MemberLoadWorkBlock& wb = gMemberLoadWorkBlock;
  const FreqDomainBlock& f = F();
  const int u = ml::listing();
  if (printed == 0) {
    LineCount(-11);
    rio::writef(u, "(/,A,I8,A,I4)", "    MEMBER        NO", ml::user_member(), "  HEADING NO", L().ISEA);
    LineCount(2);
  }
  ++printed;
  ListingWrite(2, "(/,A,I4,A,1P,E12.4,A,E12.4)", "       PERIOD NO", f.IOMG_FREQ, "   T=", s.T, "   OMEGA=",
               omega_of(f.IOMG_FREQ));
  // When the third coefficients equal the first within 1e-4, one normal value stands for both and
  // the short line is used.
  if (std::fabs(g.CD3 - g.CD1) < 1.0e-4f && std::fabs(g.CM3 - g.CM1) < 1.0e-4f)
    ListingWrite(1, "(1X,A,1P,E11.4,A,E11.4,A,E11.4,A,E11.4,0P,A,F6.3,A,F6.3,A,F6.3,A,F6.3)", "DIST1=", s.DIST1,
                 " DIST2=", s.DIST2, "   DIAI=", g.DIAI, " DIAD=", g.DIAD, "  CDN=", g.CD1, " CDL=", g.CD2, " CMN=",
                 g.CM1, " CML=", g.CM2);
  else
    ListingWrite(1, "(1X,A,1P,E11.4,A,E11.4,A,E11.4,A,E11.4,0P,6(A,F6.3))", "DIST1=", s.DIST1, " DIST2=", s.DIST2,
                 "   DIAI=", g.DIAI, " DIAD=", g.DIAD, "  CD1=", g.CD1, " CD2=", g.CD2, " CD3=", g.CD3, " CM1=", g.CM1,
                 " CM2=", g.CM2, " CM3=", g.CM3);
  // FRQL84 clears CTID for each frequency, so this line appears only if CTID has been set again
  // since.
  if (text_eq(gCoefficientSource.name.view(), "FUNC      ") && g.CTID > 0.0f)
    ListingWrite(1, "(1X,A,F4.0,1P,A,E10.3,A,E10.3,A,E10.3,A,E10.3,A,E10.3)", "CTID =", g.CTID, "ROUGHNUM=",
                 g.ROUGHNUM, "    RNCD=", g.RNCD, "  RNCM=", g.RNCM, "  KCCD=", g.KCCD, "     KCCM=", g.KCCM);
  const char* reIm = "        REAL        IMAG";
  ListingWrite(1, "(29X,A,3X,A,3X,A)", reIm, reIm, reIm);
  float h[6], c[3];
  for (int i = 1; i <= 3; ++i) {
    // Real and imaginary parts alternate: i = 2 fills h[2] and h[3], the Y pair of the line below.
    h[2 * i - 2] = f.CWLOAD(i).real();
    h[2 * i - 1] = f.CWLOAD(i).imag();
    c[i - 1] = wb.VBLOAD(i) + wb.VCLOAD(i) + wb.VGLOAD(i);
  }
  ListingWrite(1, "(A,1P,2E12.4,A,2E12.4,A,2E12.4)", "          HARMONIC FORCE:  X", h[0], h[1], "  Y", h[2], h[3],
               "  Z", h[4], h[5]);
  ListingWrite(1, "(A,1P,E12.4,12X,A,E12.4,12X,A,E12.4)", "          CONSTANT FORCE:  X", c[0], "  Y", c[1], "  Z",
               c[2]);
}

}  // namespace

// Adds one member's loads to the running structure totals, case by case. The first failure sets
// IERR to -1 and ends the call; what earlier frequencies added stays in the totals.
void FRQL84(int& IERR) {
  IERR = 0;
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  MemberLoopControl& l = L();
  FreqDomainBlock& f = F();
  MemberLoadWorkBlock& wb = gMemberLoadWorkBlock;
  const RunControlBlock& run = gRunControlBlock;
  const int lev = ml::trace();
  // Both counts are held to their table sizes, since they bound the loops over SEASTF and IMPRT.
  const int nsea = std::clamp(gSeaStateTable.NSEAST, 0, FrequencySeaStates::kRows);
  const int nmprt = std::clamp(gCardCountBlock.nMPRT, 0, kPrintRequestCards);

  if (lev >= 5) ml::entering("FRQL84");
  if (lev >= 6) {
    ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
    ListingWrite(1, "(A,I6,A,I3)", "    IBELM=", s.IBELM, " LINMET=", run.LINMET);
    ListingWrite(1, "(A)", "    SEASTF:");
    for (int r = 1; r <= nsea; ++r) {
      float v[8];
      for (int c = 1; c <= 8; ++c) v[c - 1] = gFrequencySeaStates.SEASTF(r, c);
      ListingWrite(1, "(4X,8G10.4)", rio::arr(v, 8));
    }
  }
  // The load points' linearisation is kept for this member's call only.
  freqml::open_linearisation_memo();
  // Every exit from here on goes through this, so the memo is closed on failures too. It reads
  // IERR by reference, so IERR must be set before the call.
  auto leave = [&]() {
    freqml::close_linearisation_memo();
    if (IERR < 0) ml::error_return("FRQL84", IERR);
    if (lev >= 5) ml::leaving("FRQL84");
    if (lev >= 7) {
      ListingWrite(1, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
      ListingWrite(1, "(A,I4,A,I6,A,I4,A,I7,A,I7)", "    ISEA=", l.ISEA, " ISTAT=", l.ISTAT, " IOMG_FREQ=",
                   f.IOMG_FREQ, " IPEL=", 0, " NWBUF=", s.NWBUF);
    }
  };

  // Cases are numbered through all sea states and restart for each member: with 3 and 4
  // frequencies the second sea state has cases 4 to 7, the same columns for every member.
  l.ISTAT = 0;
  l.IWTHE = 9;
  for (int isea = 1; isea <= nsea; ++isea) {
    l.ISEA = isea;
    l.ICTAB = ml::ival(gFrequencySeaStates.SEASTF(isea, 3));
    f.NOMG_FREQ = ml::ival(gFrequencySeaStates.SEASTF(isea, 7));
    // Degrees to radians: a heading of 90 becomes 1.5708.
    wb.BETA = gFrequencySeaStates.SEASTF(isea, 8) * 0.017453292f;
    s.CBETA = std::cos(wb.BETA);
    s.SBETA = std::sin(wb.BETA);
    int printed = 0;
    if (lev >= 8) {
      ListingWrite(1, "(A)", "    INTERNAL PARAMETERS FRQL84:");
      ListingWrite(1, "(A,I4,A,I5,A,I4,A,G12.5,A,G12.5,A,I3)", "    ISEA=", isea, " ICTAB=", l.ICTAB, " NOMG_FREQ=",
                   f.NOMG_FREQ, " CBETA=", s.CBETA, " SBETA=", s.SBETA, " IMDRY=", l.IMDRY);
    }
    for (int j = 1; j <= f.NOMG_FREQ; ++j) {
      f.IOMG_FREQ = j;
      // 1. The whole member, nothing loaded yet.
      g.XP1 = s.P1;
      g.XP2 = s.P2;
      s.XLENG = g.P1P2;
      s.DIST1 = s.DIST2 = 0.0f;
      l.IMDRY = 0;
      int NOTEXP = 0;
      // A member that is dry at this frequency skips the load step but still reaches the print and
      // the totals, where these zeros stand for it.
      f.CWLOAD.fill(cfloat(0.0f, 0.0f));
      f.CWMOMT.fill(cfloat(0.0f, 0.0f));
      for (Array1<float, 3>* v : {&wb.VBLOAD, &wb.VBMOMT, &wb.VCLOAD, &wb.VCMOMT, &wb.VGLOAD, &wb.VGMOMT}) v->fill(0.0f);
      g.CTID = g.ROUGHNUM = g.RNCD = g.RNCM = g.KCCD = g.KCCM = 0.0f;

      // 2. Sea bed.
      int ierr = 0;
      BINT84(ierr);
      if (ierr < 0) {
        IERR = -1;
        return leave();
      }
      // 3. Band of the wave about the still-water level.
      if (run.LINMET == 1)
        f.AMPL = 0.0f;
      else if (run.LINMET == 2)
        f.AMPL = amplitude_of(j);
      const float zu = DEPTH + f.AMPL, zl = DEPTH - f.AMPL;
      // With DEPTH 100 and amplitude 3 the band is 97 to 103: a member from 104 to 110 gets 1
      // (dry), one from 90 to 95 gets -1 (wet), and one from 95 to 101 keeps the value it had.
      if (s.P1(3) >= zu && s.P2(3) >= zu) l.IMDRY = 1;
      // Tested last, so with a zero band a member lying exactly at the still-water level counts as
      // wet.
      if (s.P1(3) <= zl && s.P2(3) <= zl) l.IMDRY = -1;
      // IMDRY is shared, so the steps below use this copy of the result.
      const int band = l.IMDRY;
      // 4. Period, wave number, load case.
      const float omega = omega_of(j);
      // An omega of 0.5 gives T = 12.57; zero omega gives 0 instead of a division by zero.
      s.T = omega != 0.0f ? 6.2831855f / omega : 0.0f;
      f.WKNO = j <= WaveFrequencyLists::kFrequencies ? gWAVNUM(j) : 0.0f;
      // Counted for dry members as well, so that a case number means the same sea state and
      // frequency for each member.
      ++l.ISTAT;
      // 5. Cut at the top of the band.
      if (band == 0) {
        {
          // WINT84 takes the level from DEPTH and a calm sea from H.
          const ScopedValue level(DEPTH, zu);
          const ScopedValue calm(s.H, 0.0f);
          WINT84(NOTEXP, ierr);
        }
        if (ierr < 0) {
          IERR = -1;
          return leave();
        }
      }
      // 6. Loads of the frequency.
      if (band <= 0 && NOTEXP == 0) {
        // Set again because under LINMET 1 the band test left it at zero, while the loads need the
        // real amplitude.
        f.AMPL = amplitude_of(j);
        MLOF84(ierr);
        if (ierr < 0) {
          IERR = -1;
          return leave();
        }
      }
      // 7. Member print.
      for (int k = 1; k <= nmprt; ++k)
        if (request_matches(k)) member_print(printed);
      // 8. Structure totals, of finite loads only.
      float parts[18];
      for (int i = 1; i <= 3; ++i) {
        // Places 0 to 5 hold the force (real, then imaginary), 6 to 11 the moment likewise, 12 to
        // 14 the constant force and 15 to 17 the constant moment.
        parts[i - 1] = f.CWLOAD(i).real(), parts[2 + i] = f.CWLOAD(i).imag();
        parts[5 + i] = f.CWMOMT(i).real(), parts[8 + i] = f.CWMOMT(i).imag();
        parts[11 + i] = wb.VBLOAD(i) + wb.VCLOAD(i) + wb.VGLOAD(i);
        parts[14 + i] = wb.VBMOMT(i) + wb.VCMOMT(i) + wb.VGMOMT(i);
      }
      // Checked before any addition, because one NaN or infinity would spoil a total for all
      // members.
      if (!FiniteMemberLoads(parts, 18)) {
        IERR = -1;
        return leave();
      }
      const int c = l.ISTAT;
      // The harmonic and constant tables have their own sizes, so each is tested separately; a
      // case beyond one may still be added to the other.
      if (c >= 1 && c <= HarmonicTotals::kPairs) {
        HarmonicTotals& h = gHarmonicTotals;
        h.FX(c) += f.CWLOAD(1);
        h.FY(c) += f.CWLOAD(2);
        h.FZ(c) += f.CWLOAD(3);
        h.MX(c) += f.CWMOMT(1);
        h.MY(c) += f.CWMOMT(2);
        h.MZ(c) += f.CWMOMT(3);
      }
      if (c >= 1 && c <= LoadCaseTotals::kCases) {
        LoadCaseTotals& t = gLoadCaseTotals;
        t.FX(c) += wb.VBLOAD(1) + wb.VCLOAD(1) + wb.VGLOAD(1);
        t.FY(c) += wb.VBLOAD(2) + wb.VCLOAD(2) + wb.VGLOAD(2);
        t.FZ(c) += wb.VBLOAD(3) + wb.VCLOAD(3) + wb.VGLOAD(3);
        t.MX(c) += wb.VBMOMT(1) + wb.VCMOMT(1) + wb.VGMOMT(1);
        t.MY(c) += wb.VBMOMT(2) + wb.VCMOMT(2) + wb.VGMOMT(2);
        t.MZ(c) += wb.VBMOMT(3) + wb.VCMOMT(3) + wb.VGMOMT(3);
      }
    }
  }
  leave();
}
