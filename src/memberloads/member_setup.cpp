// Member set-up before any load: flags and card indices from the
// member-range cards, the structural concept's hydrodynamic data, and the
// member axes with the rotation matrices.
#include <algorithm>
#include <cmath>

#include "constrained/constrained_services.h"
#include "input/card_reader.h"
#include "input/card_tables.h"
#include "input/geometry_tables.h"
#include "input/load_tables.h"
#include "input/named_sets.h"
#include "input/run_blocks.h"
#include "memberloads/load_pass_tables.h"
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "model/model_services.h"
#include "platform/record_io.h"
#include "results/results_files.h"
#include "waves/wave_services.h"

// Prepares the current member for load calculation, in three steps that share its state in
// gCurrentMemberState. MFLG84 finds the cards that take the member and leaves flags, card numbers
// and print requests. GETCON gathers hydrodynamic values from the structural concept that holds
// the element. MROT84 derives length, local axes, angles and rotation matrices from the two member
// ends. IBELM and the ends P1 and P2 must be in place beforehand, and MROT84 also reads DIA and,
// for a vector from the model file, TRANSI. A negative status reports failure.
constinit ConceptHydroData gConceptHydroData;
// MFLG84 sets it true at the start and turns it false for a member taken by an ELIM card or lying
// wholly at or below z = 0. A member dropped for standing above the crest has NOLOAD set but stays
// selected here.
bool LMSEL = true;

namespace {

using ml::ival;

CurrentMemberState& S() { return gCurrentMemberState; }
MemberLoopControl& L() { return gMemberLoopControl; }

// Card kinds in code order; their six-character names.
enum Kind { ELIM = 1, FLOO, OVLP, SPEC, CDIR, MPRT, COND, CDWN, MEMGRW, MEMSEG, BUOA };
// Each name is padded to six characters, because kind_name cuts by position: SPEC is kind 4 and
// starts at offset 18. The order must stay that of Kind.
constexpr std::string_view kNames = "ELIM  FLOO  OVLP  SPEC  CDIR  MPRT  COND  CDWN  MEMGRWMEMSEGBUOA  ";
std::string_view kind_name(int k) { return kNames.substr(static_cast<size_t>(6 * (k - 1)), 6); }

// A member-range table: rows of `columns` reals (by columns, 20000 rows),
// the range in columns first .. first + 4 (first, last, step, type,
// occurrence) and the set names.
struct RangeTable {
  int count = 0;
  const float* rows = nullptr;
  int columns = 0;
  int first = 1;
  const Text<8>* sets = nullptr;
  // Row and column count from 1 and the storage runs down the columns, so at(3, 2) reads rows[2 +
  // 20000].
  float at(int r, int c) const { return rows[(r - 1) + static_cast<std::ptrdiff_t>(c - 1) * kMemberRangeRows]; }
};

RangeTable table_of(int kind) {
  MemberRangeTables& t = gMemberRangeTables;
  const CardCountBlock& k = gCardCountBlock;
  RangeTable r;
  switch (kind) {
    case ELIM: r = {k.nELIM, t.XELIM.data(), 5, 1, t.elimSets.data(k.nELIM)}; break;
    case FLOO: r = {k.nFLOO, t.XFLOO.data(), 5, 1, t.flooSets.data(k.nFLOO)}; break;
    case SPEC: r = {k.nSPEC, t.XSPEC.data(), 11, 1, t.specSets.data(k.nSPEC)}; break;
    case CDIR: r = {t.nCDIR, t.XCDIR.data(), 11, 1, t.cdirSets.data(t.nCDIR)}; break;
    case MPRT: r = {k.nMPRT, t.XMPRT.data(), 7, 1, t.mprtSets.data(k.nMPRT)}; break;
    // COND rows hold their range from column 3 on, so type and occurrence are in columns 6 and 7
    // instead of 4 and 5.
    case COND: r = {k.nCOND, t.XCOND.data(), 10, 3, t.condSets.data(k.nCOND)}; break;
    case CDWN: r = {k.nCDWN, t.XCDWN.data(), 8, 1, t.cdwnSets.data(k.nCDWN)}; break;
    case MEMGRW: r = {k.nMEMG, t.XMEMG.data(), 6, 1, t.memgSets.data(k.nMEMG)}; break;
    case MEMSEG: r = {k.nMEMS, t.XMEMS.data(), 6, 1, t.memsSets.data(k.nMEMS)}; break;
    case BUOA: r = {k.nBUOA, t.XBUOA.data(), 7, 1, t.buoaSets.data(k.nBUOA)}; break;
    // OVLP lands here and gets an empty table: its cards name a single member and are matched
    // separately in MFLG84.
    default: break;
  }
  // A negative count becomes 0 and one above the row capacity is cut, which keeps the loops over r
  // inside a column of the table.
  r.count = std::clamp(r.count, 0, kMemberRangeRows);
  return r;
}

using ml::user_member;

// Whether card r of a member-range table takes the member: 1 it does, 0 it
// does not, negative a failure (-1 first above last, -2 last above MMAX,
// -4 set not on the model file, -5 set test failed).
int takes(const RangeTable& t, int r) {
  const int f = t.first;
  // Type and occurrence are compared before the range, so a faulty range on a card for another
  // member type or occurrence is passed over without an error.
  if (ival(t.at(r, f + 3)) != L().ISETYP || ival(t.at(r, f + 4)) != L().ISEL) return 0;
  // A first member below 1 means that the card names a set; membership is then asked for with
  // IBELM, whereas the range test below uses the user number. The 64-bit type keeps the
  // differences and sums below from overflowing.
  const long long first = ival(t.at(r, f));
  if (first < 1) {
    int answer = 0;
    INSETM(t.sets[r - 1].view(), S().IBELM, 2, answer);
    if (answer == 1) return 1;
    if (answer == 2) return -4;
    if (answer == -1) return -5;
    return 0;
  }
  long long last = ival(t.at(r, f + 1));
  // Zero fields take defaults: no last member means the first one alone, and no step means 1.
  if (last == 0) last = first;
  long long step = ival(t.at(r, f + 2));
  if (step == 0) step = 1;
  if (first > last) return -1;
  if (last > S().MMAX) return -2;
  // Number of members in the range: 10 to 20 in steps of 4 gives (10 + 4) / 4 = 3, that is 10, 14
  // and 18. Member 18 has d = 8 and i = 2, so it is taken; member 20 has d = 10, which is no
  // multiple of 4. With a negative step n falls below 1 unless first equals last.
  const long long n = (last - first + step) / step;
  if (n < 1) return 0;
  const long long d = user_member() - first;
  if (d % step != 0) return 0;
  const long long i = d / step;
  // The lower bound is needed for members before the first: with first 10 and step 4, member 6 has
  // d = -4, which passes the remainder test but gives i = -1. The user number 0 of an IBELM
  // outside the tables is turned away in the same way.
  return i >= 0 && i < n ? 1 : 0;
}

// Prints the error for a negative answer of takes. The card number must be the row that failed,
// since the set name is looked up with it.
void failure(int status, int kind, int card, const RangeTable& t) {
  ml::error_return("MFLG84", status);
  switch (status) {
    case -1:
      ListingWrite(1, "(A,I5,A,A6,A)", "     WRONG MEMBER RANGE SPECIFICATION ON THE", card,
                   " CARD OF TYPE *", kind_name(kind), "*");
      break;
    case -2:
      ListingWrite(1, "(A,I5,A,A6,A)", "     WRONG MEMBER RANGE SPECIFICATION ON THE", card,
                   " CARD OF TYPE *", kind_name(kind), "*");
      ListingWrite(1, "(A,A,I10,A)", "     2ND MEMBER NUMBER GREATER THAN LARGEST USER",
                   " DEFINED MEMBER NUMBER = ", S().MMAX, " FOR THIS SUPERELEMENT");
      break;
    case -4:
      ListingWrite(1, "(A,A8,A,A)", "     SETNAME ", t.sets[card - 1].view(), " IS NOT DEFINED ON",
                   " INPUT INTERFACE FILE AS A SET OF ELEMENTS");
      break;
    default: ListingWrite(1, "(A)", "     ERROR IN ROUTINE GEOINS"); break;
  }
}

// First card of a kind that takes the member (0 none); failure in status.
int first_taker(int kind, int& status) {
  // Card order decides when several cards take the member, and cards after the first taker are not
  // examined, not even for errors. The status is written on failure alone, so the caller must
  // start it at 0.
  const RangeTable t = table_of(kind);
  for (int r = 1; r <= t.count; ++r) {
    const int a = takes(t, r);
    if (a < 0) {
      failure(a, kind, r, t);
      status = a;
      return 0;
    }
    if (a == 1) return r;
  }
  return 0;
}

void trace_inputs() {
  ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
  ListingWrite(1, "(A,I10,A,I6,A,I10)", "    MEMBEX(IBELM)=", user_member(), " IBELM=", S().IBELM,
               " MMAX=", S().MMAX);
  struct Heading { int kind; std::string_view text; };
  static const Heading kHeadings[] = {{ELIM, "    ELIM:"},  {FLOO, "    FLOO:"},   {OVLP, "    OVLP:"},
                                      {SPEC, "    SPEC:"},  {CDIR, "    CDIR:"},   {MPRT, "    XMPRT:"},
                                      {CDWN, "    CDWN:"},  {MEMGRW, "    GROW:"}, {MEMSEG, "    SEGMS:"},
                                      {BUOA, "    BUOA:"}};
  for (const Heading& h : kHeadings) {
    if (h.kind == OVLP) {
      const int n = std::min(gCardCountBlock.nOVLP, GeometryTables::kOverlaps);
      if (n <= 0) continue;
      ListingWrite(1, "(A)", h.text);
      for (int r = 1; r <= n; ++r) {
        float v[4];
        for (int c = 1; c <= 4; ++c) v[c - 1] = gGeometryTables.OVLP(r, c);
        ListingWrite(1, "(4X,1P,4E12.4)", rio::arr(v, 4));
      }
      continue;
    }
    const RangeTable t = table_of(h.kind);
    if (t.count <= 0) continue;
    ListingWrite(1, "(A)", h.text);
    for (int r = 1; r <= t.count; ++r) {
      // Eleven places fit the widest tables, SPEC and CDIR; a wider table needs a larger array
      // here.
      float v[11];
      for (int c = 1; c <= t.columns; ++c) v[c - 1] = t.at(r, c);
      // The first argument is the number of printed lines, eight values to a line: 11 columns give
      // 18 / 8 = 2.
      ListingWrite((t.columns + 7) / 8, "(4X,1P,8E12.4)", rio::arr(v, t.columns));
    }
  }
}

void trace_outputs() {
  ListingWrite(1, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
  ListingWrite(1, "(A,I3,A,I3,A,I6,A,I6,A,I6,A,I6,A,I6,A,I6)", "    NOLOAD=", S().NOLOAD, " IFLOO=",
               S().IFLOO, " IOVLP=", L().IOVLP, " ISPEC=", S().ISPEC, " ISDIR=", S().ISDIR, " ICDWN=",
               S().ICDWN, " IMEMGR=", L().IMEMGR, " IMEMSG=", S().IMEMSG);
  const int n = std::clamp(gCardCountBlock.nMPRT, 0, kPrintRequestCards);
  if (n == 0)
    ListingWrite(1, "(A)", "    IMPRT: ");
  else
    ListingWrite((n + 9) / 10, "(A,10I8)", "    IMPRT: ", rio::arr(L().IMPRT.data(), n));
}

// The member has a marine-growth entry above 0 and carries growth.
bool member_has_growth() {
  const MemberGrowthTables& g = gMemberGrowthTables;
  const int m = gMemberNodeTables.IMEMBG;
  // The growth index counts from 1; an index outside 1 to M means a member without growth.
  if (m < 1 || m > g.M) return false;
  return g.MemberGrowthCounts[static_cast<size_t>(m - 1)] > 0 && g.MemberGrowthFlags[static_cast<size_t>(m - 1)] != 0;
}

}  // namespace

// Resolves the cards in a fixed order and stops at the first failing one, so the lookups after it
// are not made. The status is left alone on success, so the caller must clear it before the call.
void MFLG84(int& status) {
  CurrentMemberState& s = S();
  MemberLoopControl& l = L();
  s.NOLOAD = s.ISBED = s.IFLOO = s.ISPEC = s.ISDIR = s.ICDWN = s.IMEMSG = s.IBUOA = 0;
  l.IMEMGR = 0;
  // The value -1 remains when no OVLP card names the member.
  l.IOVLP = -1;
  // The print requests of the member before: cleared as far as the last one
  // set, and as far as any reader looks (the MPRT cards), so that every
  // entry read holds what a clear of all of them leaves.
  {
    const int n = std::clamp(std::max(l.printRequestsSet, gCardCountBlock.nMPRT), 0, kPrintRequestCards);
    std::fill_n(l.IMPRT.data(), n, -1);
    std::fill_n(l.IMPRT2.data(), n, -1);
    std::fill_n(l.IMPRTK.data(), n, static_cast<signed char>(0));
    l.printRequestsSet = 0;
  }
  LMSEL = true;
  bool eliminated = false;

  const int lev = ml::trace();
  if (lev >= 5) ml::entering("MFLG84");
  if (lev >= 6) trace_inputs();

  int fail = 0;
  // Common exit: passes a failure on to the caller and prints the closing trace, so the returns
  // below go through it.
  auto done = [&]() {
    if (fail < 0) status = fail;
    if (lev >= 7) trace_outputs();
    if (lev >= 5) ml::leaving("MFLG84");
  };

  // ELIM.
  if (first_taker(ELIM, fail) > 0) {
    s.NOLOAD = 1;
    // An eliminated member skips the geometric rules, since the seabed branch there could set
    // NOLOAD back to 0. The remaining cards are still looked up for it.
    eliminated = true;
  }
  if (fail < 0) return done();

  // Geometric rules.
  if (!eliminated) {
    const float z1 = s.P1(3), z2 = s.P2(3);
    // A frequency-domain run with harmonic linearisation loads members up to
    // the largest wave amplitude above still water; no wave table sets a
    // crest in such a run.
    float crestElevation = gWaveTable.CRSTMX;
    if (gRunControlBlock.LOADFS == 2 && gRunControlBlock.LINMET == 2)
      crestElevation = std::max(crestElevation, gWaveFrequencyLists.largestAmplitude);
    // Heights count from z = 0, with still water at DEPTH. With a depth of 100 and a crest of 15,
    // a member is dropped when both ends lie above 115; one end at 115 or lower keeps it.
    const float crest = DEPTH + crestElevation;
    // The rule is off when a tank is given or wind is in use. Otherwise two cases keep the member:
    // LOADFS 1 with marine growth on it, and LOADFS 3 with a constrained wave.
    if (gTankParameters.tankGiven == 0 && gWindTable.WindInUseFlag == 0 && z1 > crest && z2 > crest) {
      const int loadfs = gRunControlBlock.LOADFS;
      const bool keep = (loadfs == 1 && member_has_growth()) ||
                        (loadfs == 3 && gConstrainedWaveModule.constrainedWaveMode > 0);
      if (!keep) s.NOLOAD = 1;
    }
    // Both ends must be at or below z = 0, with a small allowance for rounding; a member with one
    // end higher is not affected.
    if (z1 <= 0.000001f && z2 <= 0.000001f) {
      const float t = 0.01f * gEnvironmentConstants.lengthScale;
      // The member on the seabed is kept if both ends are at most 0.01 length units below z = 0:
      // with a length scale of 1, an end at -0.005 passes and one at -0.02 does not.
      if (gRunControlBlock.LOADFS == 1 && gSpecialOptions.OPT[11] > 0 && z1 >= -t && z2 >= -t) {
        s.ISBED = 1;
        s.NOLOAD = 0;
        LMSEL = true;
      } else {
        s.NOLOAD = 1;
        LMSEL = false;
      }
    }
  } else {
    LMSEL = false;
  }

  // FLOO.
  if (first_taker(FLOO, fail) > 0) s.IFLOO = 1;
  if (fail < 0) return done();

  // OVLP.
  const int novlp = std::clamp(gCardCountBlock.nOVLP, 0, GeometryTables::kOverlaps);
  for (int r = 1; r <= novlp; ++r) {
    const GeometryTables& g = gGeometryTables;
    if (ival(g.OVLP(r, 1)) == user_member() && ival(g.OVLP(r, 3)) == l.ISETYP &&
        ival(g.OVLP(r, 4)) == l.ISEL) {
      // The first matching card wins; its second column is the value kept.
      l.IOVLP = ival(g.OVLP(r, 2));
      break;
    }
  }

  // ISPEC, IBUOA, ISDIR, ICOND and ICDWN hold the number of the card that takes the member, 0 for
  // none, unlike IFLOO, which is a plain flag.
  s.ISPEC = first_taker(SPEC, fail);
  if (fail < 0) return done();
  s.IBUOA = first_taker(BUOA, fail);
  if (fail < 0) return done();
  s.ISDIR = first_taker(CDIR, fail);
  if (fail < 0) return done();

  // MPRT: every card is examined.
  const RangeTable mprt = table_of(MPRT);
  const int nmprt = std::min(mprt.count, kPrintRequestCards);
  for (int r = 1; r <= nmprt; ++r) {
    const int a = takes(mprt, r);
    if (a < 0) {
      failure(a, MPRT, r, mprt);
      fail = a;
      return done();
    }
    if (a == 0) continue;
    l.IMPRTK(r) = 1;
    // Cards are met in rising order, so this ends as the highest card that takes the member and
    // tells the next call how far to clear.
    l.printRequestsSet = r;
    // With per-depth numbering both request columns are kept; otherwise IMPRT2 stays at the -1 it
    // was cleared to.
    if (gPrintControlBlock.perDepthNumbering == 1) {
      l.IMPRT(r) = int_sat(mprt.at(r, 6));
      l.IMPRT2(r) = int_sat(mprt.at(r, 7));
    } else {
      l.IMPRT(r) = ival(mprt.at(r, 6));
    }
  }

  s.ICOND = first_taker(COND, fail);
  if (fail < 0) return done();
  s.ICDWN = first_taker(CDWN, fail);
  if (fail < 0) return done();
  // Here and for MEMSEG the value in column 6 is kept, rounded to the nearest integer, not the
  // card number.
  if (const int r = first_taker(MEMGRW, fail); r > 0) l.IMEMGR = nint_sat(table_of(MEMGRW).at(r, 6));
  if (fail < 0) return done();
  if (const int r = first_taker(MEMSEG, fail); r > 0) s.IMEMSG = nint_sat(table_of(MEMSEG).at(r, 6));
  done();
}

// Searches the SCONMESH records for the first one that lists the current element in a group of the
// given type, then reads that concept's SCONCEPT record for its reference. An element in no
// concept gives zeros with status 0.
void CONC84(int groupType, int& conceptNumber, int& reference, int& status) {
  conceptNumber = 0;
  reference = 0;
  status = 0;
  int nrec = 0, nref = 0, ierr = 0;
  int extents[3] = {};
  GNRC73("SCONMESH", nrec, extents, nref, ierr);
  // Code 7309 counts as a model without such records, not as a failure.
  if (ierr == 7309) return;
  if (ierr != 0) {
    status = -1;
    return;
  }
  // GREC73 is given no record number, so the loop depends on starting from the first record and on
  // one read in each pass.
  RWND73("SCONMESH", 1, ierr);
  if (ierr != 0) {
    status = -1;
    return;
  }
  constexpr int kRoom = 2000;
  // Static storage is shared by successive calls, so two calls must not run at the same time.
  static float record[kRoom];
  const int ibelm = S().IBELM;
  for (int r = 1; r <= nrec; ++r) {
    Text<8> group = "SCONMESH";
    int nw = 0, room = kRoom;
    GREC73(group, nw, record, room, ierr);
    if (ierr != 0 && ierr != 7304) {
      status = -1;
      return;
    }
    // Length word, concept, number of groups, then per group its type, a
    // count and that many element numbers.
    if (nw < 3) continue;
    const int groups = nint_sat(record[2]);
    // p counts words from 1 and points at a group's type. At p = 4 with a count of 3, the type is
    // word 4, the count word 5 and the elements words 6 to 8; the next group starts at p = 9. The
    // test p + 1 <= nw ensures that type and count are both present, and the last element is cut
    // to the words read.
    int p = 4;
    bool found = false;
    for (int g = 0; g < groups && p + 1 <= nw && !found; ++g) {
      const int type = nint_sat(record[p - 1]);
      const int count = std::max(0, nint_sat(record[p]));
      const int firstElement = p + 2;
      const int lastElement = std::min(nw, p + 1 + count);
      if (type == groupType)
        for (int e = firstElement; e <= lastElement; ++e)
          if (nint_sat(record[e - 1]) == ibelm) found = true;
      p = p + 2 + count;
    }
    if (!found) continue;
    conceptNumber = nint_sat(record[1]);
    float conc[200];
    int cnw = 0, croom = 200;
    const int ref[1] = {conceptNumber};
    GRES73("SCONCEPT", cnw, ref, 1, conc, croom, ierr);
    if ((ierr == 0 || ierr == 7304) && cnw >= 4) {
      // The fourth word is the reference, hence the demand for at least four words. On failure the
      // concept number is still returned along with status -1.
      reference = nint_sat(conc[3]);
    } else {
      status = -1;
    }
    return;
  }
}

void GETCON(int& status) {
  status = 0;
  ConceptHydroData& c = gConceptHydroData;
  // Clears what the member before left, so a member without a concept ends with nothing given.
  c = ConceptHydroData{};
  int conceptNumber = 0, reference = 0;
  CONC84(2, conceptNumber, reference, status);
  if (status != 0) {
    status = -1;
    ml::error_return("GETCON", status);
    return;
  }
  if (conceptNumber == 0) return;
  // The reference concept is read first so that the member's own concept overrides it wherever
  // both give the same code.
  const int concepts[2] = {reference, conceptNumber};
  for (const int k : concepts) {
    float values[200];
    int ndata = 0, ierr = 0;
    GETCAT(k, "SPROHYDR", values, 200, ndata, ierr);
    if (ierr != 0) {
      status = -1;
      ml::error_return("GETCON", status);
      return;
    }
    // The data are pairs of code and value, and an odd word at the end is ignored. Codes 500 to
    // 506 go to places 0 to 6, so 503 fills place 3; other codes are skipped.
    for (int i = 0; i + 1 < ndata; i += 2) {
      const int code = nint_sat(values[i]);
      if (code < 500 || code > 506) continue;
      c.given[code - 500] = 1;
      c.value[code - 500] = values[i + 1];
    }
  }
}

namespace {

void axes_warning(bool parallel) {
  if (parallel)
    ListingWrite(3, "(/,A,I10,A,A,A,/,A,A,A)", " *** WARNING: MEMBER NO.", user_member(), "   UNIT NORMAL VECTOR",
                 " READ FROM ORVEX INTERFACE FILE IS PARALLEL TO", " THE ELEMENT-AXIS.",
                 "              UNIT VECTORS WILL BE CALCULATED", " ACCORDING TO THE DEFAULT DEFINITION OF",
                 " THE LOCAL COORDINATE SYSTEM IN HALDU");
  else
    ListingWrite(3, "(/,A,I10,A,A,A,/,A,A,A)", " *** WARNING: MEMBER NO.", user_member(), "   NO REFERENCE TO",
                 " LOCAL ELEMENT COORDINATE SYSTEM ON ORVEX INTERFACE", " FILE.",
                 "              UNIT VECTORS WILL BE CALCULATED", " ACCORDING TO THE DEFAULT DEFINITION OF",
                 " THE LOCAL COORDINATE SYSTEM IN HALDU");
}

void member_line() {
  ListingWrite(1, "(A,I10,A,I6,A,1P,3E12.4,A,3E12.4)", "    MEMBEX(IBELM)=", user_member(), " IBELM=", S().IBELM,
               " P1:", rio::arr(S().P1.data(), 3), " P2:", rio::arr(S().P2.data(), 3));
}

}  // namespace

// Builds ex along the member from P1 to P2, ez normal to it, and ey as ez cross ex. The normal
// comes from the vector on the model file, or from the default definition when there is none or it
// is parallel to the member. On failure P1P2 is already replaced, while THETA, PHI, ROTM and
// ROTINV keep their former values.
void MROT84(int& status) {
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = gMemberGeometryBlock;
  const int lev = ml::trace();
  if (lev >= 5) ml::entering("MROT84");
  if (lev >= 6) {
    ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
    member_line();
  }
  auto fail = [&](bool zeroLength) {
    status = -1;
    ml::error_return("MROT84", status);
    if (zeroLength) {
      ListingWrite(1, "(A)", "     ZERO LENGTH MEMBER");
      member_line();
    }
    if (lev >= 5) ml::leaving("MROT84");
  };

  float d[3];
  for (int i = 0; i < 3; ++i) d[i] = s.P2(i + 1) - s.P1(i + 1);
  g.P1P2 = ml::norm3(d);
  // The length must exceed a thousandth of the diameter. The negated form also catches 0 / 0,
  // whose result fails every comparison, and it comes before the division by the length.
  if (!(g.P1P2 / s.DIA > 0.001f)) return fail(true);
  float ex[3] = {d[0] / g.P1P2, d[1] / g.P1P2, d[2] / g.P1P2};

  int values[1] = {0};
  int nval = 0, ierr = 0;
  // A structure on cards has no model file and no local axes of its own: the
  // default definition holds without a warning.
  const bool model = gRunControlBlock.IMODE >= 1;
  if (model) QVXGF1("TRANSNO", s.IBELM, 1, nval, values, ierr);
  if (ierr < 0) return fail(false);

  float ez[3] = {0, 0, 0}, ey[3] = {0, 0, 0};
  bool useDefault = true;
  if (nval > 0) {
    float rec[10];
    int nw = 0, room = 10;
    const int ref[1] = {values[0]};
    GRES73("GUNIVEC", nw, ref, 1, rec, room, ierr);
    if ((ierr != 0 && ierr != 7304) || nw < 5) return fail(false);
    const float u[3] = {rec[2], rec[3], rec[4]};
    float v[3];
    ROTV84(u, s.TRANSI.data(), v);
    // The product ex cross v is normal to the member, and its length shrinks to 0 as v turns
    // parallel to it, which is what the test below detects. The later ez cross ex then gives ey on
    // the side of v.
    ml::cross3(ex, v, ez);
    if (ml::norm3(ez) < 0.0001f)
      axes_warning(true);
    else
      useDefault = false;
  } else if (model) {
    axes_warning(false);
  }

  bool normalise = true;
  if (useDefault) {
    // Near 0 the member is vertical and its horizontal part is too small to fix a direction, so ez
    // is set to the x axis and ex snapped to exact vertical. These vectors are already of unit
    // length and need no normalising.
    const float sv = 1.0f - std::fabs(ex[2]);
    if (sv < 0.0001f) {
      ez[0] = 1.0f;
      ez[1] = ez[2] = 0.0f;
      if (ex[2] >= 0.0f) {
        ex[0] = ex[1] = 0.0f;
        ex[2] = 1.0f;
        ey[0] = 0.0f, ey[1] = -1.0f, ey[2] = 0.0f;
      } else {
        ex[0] = ex[1] = 0.0f;
        ex[2] = -1.0f;
        ey[0] = 0.0f, ey[1] = 1.0f, ey[2] = 0.0f;
      }
      normalise = false;
    } else {
      // This is the member vector crossed with the z axis, so it is horizontal and normal to the
      // member. For a member along x, ez becomes (0, -1, 0) and ey (0, 0, 1), pointing up.
      ez[0] = s.P2(2) - s.P1(2);
      ez[1] = s.P1(1) - s.P2(1);
      ez[2] = 0.0f;
    }
  }
  if (normalise) {
    const float n = ml::norm3(ez);
    for (float& e : ez) e /= n;
    ml::cross3(ez, ex, ey);
    const float m = ml::norm3(ey);
    for (float& e : ey) e /= m;
  }

  // Rounding can carry a component just past 1, where the arcsine and arccosine are not defined.
  ex[1] = std::clamp(ex[1], -1.0f, 1.0f);
  ex[2] = std::clamp(ex[2], -1.0f, 1.0f);
  s.THETA = std::asin(ex[2]);
  float phi = 0.0f;
  if (!(1.0f - std::fabs(ex[2]) < 0.0001f)) {
    // Angle between the member axis and the y axis, negative when the axis points to positive x:
    // (1, 0, 0) gives -1.5708. A vertical member keeps 0.
    phi = std::acos(ex[1]);
    if (ex[0] > 0.0f) phi = -phi;
  }
  gMemberLoadWorkBlock.PHI = phi;
  // The rows are ordered ez, ex, ey, so the member axis is the second row of ROTM; code that uses
  // the matrices depends on this order.
  for (int j = 1; j <= 3; ++j) {
    s.ROTM(1, j) = ez[j - 1];
    s.ROTM(2, j) = ex[j - 1];
    s.ROTM(3, j) = ey[j - 1];
  }
  // The three axes are of unit length and normal to each other, so the transpose is the inverse.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) s.ROTINV(i, j) = s.ROTM(j, i);
  status = 0;

  if (lev >= 7) {
    ListingWrite(1, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
    ListingWrite(1, "(A,1P,E12.4,A,E12.4,A,E12.4)", "    P1P2=", g.P1P2, " THETA=", s.THETA, " PHI=", phi);
    // Row by row: the rows of a matrix are the columns of its transpose.
    ListingWrite(4, "(A,/,(4X,1P,3E12.4))", "    ROTM:", rio::arr(s.ROTINV.data(), 9));
    ListingWrite(4, "(A,/,(4X,1P,3E12.4))", "    ROTINV:", rio::arr(s.ROTM.data(), 9));
  }
  if (lev >= 5) ml::leaving("MROT84");
}

void MOVL84(int&) {}
