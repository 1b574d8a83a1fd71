// The structure loads of one water depth and one load pass: the totals
// cleared, the rigid-body weight of the model on the first depth, then per
// superelement type its member and node tables, its initial load-case
// number, its load interface file and the member loop of every occurrence
// in a mass and damping pass and a load pass. Also the number of load cases
// of a type.
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <new>

#include "frame/message.h"
#include "frame/page.h"
#include "input/batch_geometry.h"
#include "input/geometry_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "loads/load_file.h"
#include "loads/loads_services.h"
#include "memberloads/harmonic_totals.h"
#include "waves/member_state.h"
#include "memberloads/memberloads_services.h"
#include "model/geo_access.h"
#include "model/model_services.h"
#include "model/rigid_mass.h"
#include "model/structure_setup.h"
#include "numerics/small_matrix.h"
#include "platform/block.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "storage/storage_services.h"
#include "waves/wave_services.h"

namespace {

// Computes the structure loads of one depth and pass by walking the superelement types and their
// occurrences. For each type SLOA84 takes the counts from the model or the cards, sizes the member
// and node tables, fixes the load-case numbers and opens the interface file; each occurrence then
// fills the tables before MLEG84 and the member loop run, and ENDTYP closes the file. Data reaches
// the member loop through global blocks rather than arguments, so these steps cannot be reordered.
// A failure at any checked step ends the pass with IERR = -1.
constexpr int kNodeRoom = 27;  // the most nodes of any element type
// Stands in the diameter table for elements that are not beams; their end nodes are set to 0 as
// well.
constexpr float kNotBeam = -9999999.0f;

int level() { return gPrintControlBlock.traceLevel; }
CurrentMemberState& S() { return gCurrentMemberState; }
MemberLoopControl& L() { return gMemberLoopControl; }

void errorReturn(std::string_view routine, int status) {
  ListingWrite(3, "(/,A,A,/,A,I5)", " *** ERROR RETURN FROM ", routine, "     ERROR FLAG = ", status);
}

// Values kept from one call to the next.
struct LoadPassMemory {
  int savedLONO = 0;   // initial load-case number at entry
  int largestHLC = 0;  // largest highest load case over the types of the call
  int firstType = 0;   // index of the first type processed
};
// SLOA84 sets all three values at entry, so nothing from an earlier call affects a new one.
constinit LoadPassMemory gMemory;

// Clears the totals the member loads sum into during one pass.
void clearTotals(bool firstDepthPass1) {
  clear_zero_block(gLoadCaseTotals);
  reset_block(gHarmonicTotals);
  reset_block(gStructureTotalsBlock);
  BuoyancyTotalsBlock& b = gBuoyancyTotalsBlock;
  // The fields are cleared one by one because WSTRUC and CGSTR share this block. They are computed
  // only on the first pass of the first depth and must survive the later passes, so a reset of the
  // whole block would lose them.
  b.VBUO0 = 0.0f;
  std::fill(b.MBUO0, b.MBUO0 + 3, 0.0f);
  b.VMGRW = b.VSTEEL = b.VAIR = b.VBUOT = b.WMGRW = 0.0f;
  std::fill(b.MBUOT, b.MBUOT + 3, 0.0f);
  std::fill(b.MWMGRW, b.MWMGRW + 3, 0.0f);
  if (firstDepthPass1) {
    b.WSTRUC = 0.0f;
    std::fill(b.CGSTR, b.CGSTR + 3, 0.0f);
    StructuralDryWeight = 0.0f;
  }
}

// Rigid-body weight and centre of gravity of the model, with the messages
// of the mass computation on the log file. False when the mass failed.
bool globalMass() {
  const int logUnit = gPrintControlBlock.logUnit;
  int zero = 0, zeroMax = 0;
  MESSAG(logUnit, zero, zeroMax);
  // The storage layer's message unit is borrowed for the log file. It is put back before the first
  // return, so a failed mass computation does not leave later messages going to the log.
  const int savedUnit = gSAFE.IW;
  gSAFE.IW = logUnit;
  const float points[6] = {}, normals[6] = {};
  float cog[3] = {}, mass[36] = {};
  const float g = gEnvironmentConstants.gravity;
  int ignored = -100, status = 0;
  GEOMSC(points, normals, 1.0e-6f, cog, mass, ignored, status);
  // Index 14 is row 3, column 3 of a 6 x 6 matrix stored by columns: 2 + 6 * 2. Multiplied by
  // gravity, this mass term becomes a weight.
  StructuralDryWeight = mass[14] * g;  // M(3,3)
  // The second call runs only if the first succeeded, and its status, mass and centre of gravity
  // are the ones used below.
  if (status >= 0) {
    ignored = 0;
    GEOMSC(points, normals, 1.0e-6f, cog, mass, ignored, status);
  }
  gSAFE.IW = savedUnit;
  zero = zeroMax = 0;
  MESSAG(savedUnit, zero, zeroMax);
  if (status < 0) return false;
  if (ignored >= 1) {
    ListingWrite(1, "(A,I10,A,A,A)", " *** WARNING ***", ignored, " ILLEGAL ELEMENTS HAVE BEEN DETECTED",
                 " NO MASS CONTRIBUTION FROM THESE ELEMENTS,", " ERRONEOUS MASS PROPERTIES MAY RESULT.");
  } else if (ignored < 0) {
    ListingWrite(1, "(A)", " *** WARNING *** Cannot compute global mass matrix");
  }
  // ignored == 0: the record layer reports the log file's position as ASIS,
  // so the symmetry warning that follows any other answer never shows.
  BuoyancyTotalsBlock& b = gBuoyancyTotalsBlock;
  b.WSTRUC = mass[14] * g;
  std::copy(cog, cog + 3, b.CGSTR);
  return true;
}

bool eliminated(int isetyp) {
  // The count is held to the size of the table, so a larger one cannot read past its end, and a
  // negative one means no eliminated types. The type numbers are stored as reals and rounded
  // before they are compared.
  const int n = std::clamp(gCardCountBlock.nSELI, 0, GeometryTables::kEliminatedTypes);
  for (int k = 1; k <= n; ++k)
    if (nint_sat(gGeometryTables.SELI(k)) == isetyp) return true;
  return false;
}

// Member and node tables of the type; false (after its line) when they
// cannot be had.
bool allocateTables(int nbelm, int nnod) {
  try {
    createMemberNodeTables(nbelm, nnod);
  } catch (const std::bad_alloc&) {
    ListingWrite(1, "(A,I8)", " Array allocation error, stat=", 1);
    // Brings both tables to zero size, so a failed allocation does not leave one of them sized
    // without the other.
    createMemberNodeTables(0, 0);
    return false;
  }
  return true;
}

void releaseTables() {
  // Assigning an empty object returns every table to its initial state before the next type sizes
  // them again.
  MemberNodeTables& t = gMemberNodeTables;
  t = MemberNodeTables{};
}

void identity(Array2<float, 3, 3>& m) {
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) m(i, j) = i == j ? 1.0f : 0.0f;
}

// Tables of occurrence isel of a structure given on cards.
void cardOccurrence() {
  CurrentMemberState& s = S();
  MemberNodeTables& t = gMemberNodeTables;
  const BatchStructure& b = gBatchStructure;
  // The loop stops at the smallest of the type's count, the room on the cards and the allocated
  // table, so none of the three is overrun.
  const int members = std::min({s.NBELM, BatchStructure::kMembers, static_cast<int>(t.MEMBEX.size())});
  for (int i = 1; i <= members; ++i) {
    const size_t e = static_cast<size_t>(i - 1);
    t.MEMBEX[e] = b.memberNumber(i);
    t.INOD1[e] = b.endNode(i, 1);
    t.INOD2[e] = b.endNode(i, 2);
    t.DIAM[e] = b.diameter(i);
    s.MMAX = std::max(s.MMAX, t.MEMBEX[e]);
  }
  const int nodes = std::min({s.NNOD, BatchStructure::kNodes, static_cast<int>(t.NODEX.size())});
  for (int j = 1; j <= nodes; ++j) {
    t.NODEX[static_cast<size_t>(j - 1)] = b.nodeNumber(j);
    for (int c = 1; c <= 3; ++c) t.xyz(j, c) = b.xyz(j, c);
  }
  // Cards give no transformation, so occurrence and global axes coincide and the inverse is the
  // identity too.
  identity(s.TRANS);
  identity(s.TRANSI);
}

// Tables of the current occurrence from the model; false after an error
// line when the model cannot give them.
bool modelOccurrence(int itype, int isel) {
  CurrentMemberState& s = S();
  MemberNodeTables& t = gMemberNodeTables;
  // Selects the occurrence. The geometry calls below name only an element or a node, so this has
  // to come before them.
  GEOCUR(itype, isel);
  float R[9], inverse[9], work[15];
  int pivot[3], ierr = 0;
  GEOTRA(R);
  MATINV(R, 3, inverse, work, pivot, ierr);
  // A transformation that cannot be inverted refuses the occurrence, since TRANSI would have no
  // meaning.
  if (ierr != 0 || gSAFE.IERR < 0) return false;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      // R is stored by columns: row 2, column 3 is R[1 + 3 * 2] = R[7].
      s.TRANS(i, j) = R[(i - 1) + 3 * (j - 1)];
      s.TRANSI(i, j) = inverse[(i - 1) + 3 * (j - 1)];
    }
  if (level() > 5) ListingWrite(4, "(A,/,(4X,1P,3E12.4))", "TRANS=", rio::arr(R, 9));
  // Both are rebuilt for each occurrence. MMAX takes in the external number of every element,
  // while NMEMB counts beams only.
  s.MMAX = 0;
  s.NMEMB = 0;
  int nodes[kNodeRoom];
  for (int i = 1; i <= s.NBELM; ++i) {
    const size_t e = static_cast<size_t>(i - 1);
    int external = 0, type = 0, count = 0;
    GEOELE(i, external, type, count, nodes, kNodeRoom);
    t.MEMBEX[e] = external;
    s.MMAX = std::max(s.MMAX, external);
    // Other elements keep their slot, so table index and element number stay equal; only their
    // entries are marked as not a beam.
    if (type != kBeamType) {
      t.INOD1[e] = t.INOD2[e] = 0;
      t.DIAM[e] = kNotBeam;
      continue;
    }
    // The end nodes index the node table: a model whose beam names a node
    // outside it is refused.
    if (count < 2 || nodes[0] < 1 || nodes[0] > s.NNOD || nodes[1] < 1 || nodes[1] > s.NNOD) {
      ListingWrite(2, "(/,A,I10,A,I8)", " *** ERROR: END NODES OF ELEMENT", external,
                   " OUTSIDE THE NODE TABLE, NODES:", s.NNOD);
      return false;
    }
    t.INOD1[e] = nodes[0];
    t.INOD2[e] = nodes[1];
    ++s.NMEMB;
    // The element's section number is fetched first and must be positive before GEOSEC looks the
    // section up.
    int values[1] = {0}, nval = 0;
    QVXGF1("GEONO", i, 1, nval, values, ierr);
    if (ierr < 0 || nval < 1 || values[0] < 1) {
      ListingWrite(2, "(/,A,I10)", " *** ERROR: NO SECTION FOR ELEMENT", external);
      return false;
    }
    GEOSEC(values[0], t.DIAM[e], t.AREA[e], t.SECTYP[e]);
  }
  for (int j = 1; j <= s.NNOD; ++j) {
    float xyz[3] = {};
    GEONOD(j, t.NODEX[static_cast<size_t>(j - 1)], xyz);
    for (int c = 1; c <= 3; ++c) t.xyz(j, c) = xyz[c - 1];
  }
  // Errors that the storage layer raised during the element and node reads are picked up here, in
  // one test after both loops.
  return gSAFE.IERR >= 0;
}

// Finds the smallest and largest coordinate per axis over the node table. The limits start at the
// opposite extremes, so the first node replaces them; with no nodes the printed minimum stays
// above the maximum. The values are only listed, not kept for the loads.
void coordinateExtent() {
  const MemberNodeTables& t = gMemberNodeTables;
  const float big = std::numeric_limits<float>::max();
  float lo[3] = {big, big, big}, hi[3] = {-big, -big, -big};
  const int n = static_cast<int>(t.NODEX.size());
  for (int j = 1; j <= n; ++j)
    for (int c = 1; c <= 3; ++c) {
      // The cast is needed only because xyz has no const form; the table is read, not changed.
      const float v = const_cast<MemberNodeTables&>(t).xyz(j, c);
      lo[c - 1] = std::min(lo[c - 1], v);
      hi[c - 1] = std::max(hi[c - 1], v);
    }
  if (gSpecialOptions.OPT[12] == 10) {
    rio::writef(6, "(A,A)", "   *** INFO: Coordinate extent for ", "current Super-element");
    const char* names[3] = {"X", "Y", "Z"};
    for (int c = 0; c < 3; ++c)
      rio::writef(6, "(A,A,A,1P,E12.4,A,E12.4)", "       ", names[c], ": min=", lo[c], " max=", hi[c]);
  }
}

// Reads the counts and tables of the current occurrence, so it must follow the step that fills
// them; before that, NMEMB of a model type is still 0. The full tables are listed only above trace
// level 5.
void occurrenceLines() {
  const CurrentMemberState& s = S();
  const MemberLoopControl& l = L();
  ListingWrite(2, "(/,A,I5,A,I5,A,I8,A,I8,A,I8,A,I5,A)", "SUPERELEMENT TYPE NO", l.ISETYP, "   INDEX", l.ISEL, "  (",
               s.NBELM, " BASIC ELEMENTS,", s.NMEMB, " MEMBERS AND ", s.NNOD, " NODES, ", s.NSEL,
               " ACTUAL SUPERELEMENTS OF THAT TYPE )");
  if (level() <= 5) return;
  MemberNodeTables& t = gMemberNodeTables;
  ListingWrite(1, "(A)", "    IMEMB   MEMBEX     INOD1     INOD2     DIAM");
  for (int i = 1; i <= static_cast<int>(t.MEMBEX.size()); ++i) {
    const size_t e = static_cast<size_t>(i - 1);
    ListingWrite(1, "(I8,3I10,1P,E12.4)", i, t.MEMBEX[e], t.INOD1[e], t.INOD2[e], t.DIAM[e]);
  }
  ListingWrite(1, "(A)", "    INOD     NODEX");
  for (int j = 1; j <= static_cast<int>(t.NODEX.size()); ++j) ListingWrite(1, "(2I10)", j, t.NODEX[static_cast<size_t>(j - 1)]);
  ListingWrite(1, "(A)", "    XYZNOD:");
  for (int j = 1; j <= static_cast<int>(t.NODEX.size()); ++j)
    ListingWrite(1, "(4X,1P,3E12.4)", t.xyz(j, 1), t.xyz(j, 2), t.xyz(j, 3));
}

void runLoop(int& status) {
  // Superposition needs both LOADFS 3 and a real step; the small limit keeps a step of practically
  // zero on the ordinary loop.
  const bool linsup = gRunControlBlock.LOADFS == 3 && gWAVGEN.linearSuperpositionStep > 1.0e-6f;
  if (linsup)
    SULD84_LINSUP(status);
  else
    SULD84(status);
}

void entryTrace() {
  const RunControlBlock& rc = gRunControlBlock;
  if (level() >= 3) ListingWrite(2, "(/,A)", " ENTERING SUBROUTINE SLOA84");
  if (level() >= 4) {
    ListingWrite(2, "(A,/,7(A,I6))", "    WITH COMMON INPUT PARAMETERS:", " IMODE=", rc.IMODE, " ILFSAV=", rc.ILFSAV,
                 " LOADFS=", rc.LOADFS, " IACD2=", gLoadOutputControl.word[2], " NTYPE=", NTYPE, " NSELI=",
                 gCardCountBlock.nSELI, " SELI=", gCardCountBlock.nSELI > 0 ? nint_sat(gGeometryTables.SELI(1)) : 0);
  }
}

void leavingTrace(int status, int nlc) {
  if (level() < 3) return;
  ListingWrite(1, "(A)", " LEAVING SUBROUTINE SLOA84");
  if (level() < 5) return;
  const CurrentMemberState& s = S();
  const MemberLoopControl& l = L();
  const int* w = gLoadOutputControl.word;
  ListingWrite(3, "(A,I5,/,8(A,I8),/,7(A,I8))", "    WITH OUTPUT PARAMETER IERR=", status, " ITYPE=", l.ITYPE,
               " IPCD1=", w[1], " IPCD2=", w[3], " ISETYP=", l.ISETYP, " IELT=", 0, " NBELM=", s.NBELM, " NMEMB=",
               s.NMEMB, " NNOD=", s.NNOD, " ISCND=", 0, " NSEL=", s.NSEL, " IPMG=", 0, " ISEL=", l.ISEL, " NLLC=", nlc,
               " IPEL1=", w[9], " IPEL=", w[10]);
}

}  // namespace

void SLOA84(int& IERR) {
  IERR = 0;
  RunControlBlock& rc = gRunControlBlock;
  CurrentMemberState& s = S();
  MemberLoopControl& l = L();
  const bool perDepth = gPrintControlBlock.perDepthNumbering == 1;
  const int firstDepth = perDepth ? gDepthTable.position[0] : 1;
  // The weight is computed on this one call, and clearTotals uses the same condition, so it is
  // cleared exactly when it is computed anew.
  const bool firstDepthPass1 = DepthIndex == firstDepth && rc.passCounter == 1;
  const bool print = rc.passFlags[1] > 0;
  const bool writes = rc.passFlags[0] > 0;
  const bool model = rc.IMODE > 0;
  LoadPassMemory& mem = gMemory;
  // The loop overwrites rc.LONO for each type, so the entry value is kept. Zero means that each
  // type derives its own number; any other value applies to all types.
  mem.savedLONO = rc.LONO;
  mem.largestHLC = 0;
  mem.firstType = 0;
  int NLC = 0;

  entryTrace();
  clearTotals(firstDepthPass1);
  // Whatever the failing step reported, the caller sees -1; the detail is in the lines that step
  // listed.
  auto fail = [&]() {
    IERR = -1;
    errorReturn("SLOA84", IERR);
    leavingTrace(IERR, NLC);
  };

  // The rigid-body mass comes from the model; a structure on cards has none.
  if (firstDepthPass1 && model && !globalMass()) return fail();
  if (print) ListingWrite(3, "(/,A,/,A)", "STRUCTURE LOADS: ", std::string(16, '-'));
  if (model) GEONSE(NTYPE);
  if (gSAFE.IERR < 0) return fail();

  const int IFLOAD = gLoadOutputControl.word[8];
  for (int itype = 1; itype <= NTYPE; ++itype) {
    l.ITYPE = itype;
    int isetyp = 0, nsel = 0, nbelm = 0, nnod = 0, hlc = 0;
    if (!model) {
      const BatchSuperelementTable& b = gBatchSuperelementTable;
      const int col = std::clamp(itype, 1, 10);
      // The card structure is superelement type 1 (as its set-up tables and
      // the type fields of the member-range and LEG cards have it).
      isetyp = std::max(int_sat(b.words(1, col) + 0.1f), gStructureSetupTable.SETYP(1));
      // The card words are reals. Adding 0.1 before truncation keeps a count stored slightly low:
      // 2.99999 becomes 3.09999 and then 3, not 2.
      gLoadOutputControl.word[12] = int_sat(b.words(2, col) + 0.1f);
      nbelm = int_sat(b.words(3, col) + 0.1f);
      gLoadOutputControl.word[13] = int_sat(b.words(4, col) + 0.1f);
      nnod = int_sat(b.words(5, col) + 0.1f);
      nsel = int_sat(b.words(6, col) + 0.1f);
    } else {
      // Also gives the highest load case of the type. For cards hlc stays 0, so their numbering
      // starts at 1 unless LONO was given.
      GEOSEL(itype, isetyp, nsel, nbelm, nnod, hlc);
      if (gSAFE.IERR < 0) return fail();
    }
    l.ISETYP = isetyp;
    s.NSEL = nsel;
    s.NBELM = nbelm;
    s.NNOD = nnod;
    // On cards every element is a member; for a model the beams are counted while the occurrence
    // is read.
    s.NMEMB = model ? 0 : nbelm;
    if (level() >= 6) {
      const int* w = gLoadOutputControl.word;
      ListingWrite(1, "(10(A,I8))", "ISETYP=", isetyp, " NBELM=", nbelm, " NMEMB=", s.NMEMB, " NNOD=", nnod,
                   " NSEL=", nsel, " IPGEOM=", w[6], " IDM1=", w[12], " IDN1=", w[13], " IPCD1=", w[1], " IPCD2=", w[3]);
    }

    // Skipped before any table is sized or file opened, so an eliminated type gets no interface
    // file in this pass.
    if (eliminated(isetyp)) {
      if (print)
        ListingWrite(2, "(/,A,I5,A)", "SUPERELEMENT TYPE NO", isetyp,
                     " IS ELIMINATED. NO LOADS OR ADDED MASS CALCULATED.");
      continue;
    }
    if (mem.firstType == 0) mem.firstType = itype;

    if (!allocateTables(nbelm, nnod)) return fail();

    // With LONO 0 at entry and a highest case of 12 the type starts at 13. With 10 at entry it
    // starts at 10, and the warning below appears because 10 is not above 12.
    rc.LONO = mem.savedLONO != 0 ? mem.savedLONO : hlc + 1;
    mem.largestHLC = std::max(mem.largestHLC, hlc);
    if (print) {
      ListingWrite(4, "(/,A,I10,/,A,A,I10,/,A,A,I10)", " SUPERELEMENT TYPE  :", isetyp,
                   "    THE HIGHEST LOAD CASE NUMBER ON THE", " FEM INTERFACE FILE IS :", hlc,
                   "    THE INITIAL LOAD CASE NUMBER ON THE", " LOAD FILE IS          :", rc.LONO);
      if (rc.LONO <= hlc)
        ListingWrite(1, "(A,A)", " *** WARNING *** LOADCASE NUMBERS WILL OVERLAP ON THE",
                     " FEM INTERFACE FILE AND THE LOAD FILE");
    }

    int status = 0;
    NLCS84(NLC, status);
    // Three or six components per node. NEWTYP and ENDTYP both receive this value, which keeps
    // their storage addresses in step.
    const int NDOF = gSpecialOptions.OPT[7] != 0 ? 3 : 6;
    // With LOADFS 2 the file is still opened and closed, but NEWTYP clears no node-load area and
    // ENDTYP writes no BNLOAD records.
    const int ICMPLX = rc.LOADFS == 2 ? 1 : 0;
    if (writes) {
      NEWTYP(isetyp, NLC, nnod, NDOF, ICMPLX, IFLOAD, status);
      if (status < 0) return fail();
    }

    for (int isel = 1; isel <= nsel; ++isel) {
      l.ISEL = isel;
      s.IAMWRN = 0;
      if (!model) {
        cardOccurrence();
      } else if (!modelOccurrence(itype, isel)) {
        return fail();
      }
      coordinateExtent();
      if (print) occurrenceLines();

      MemberNodeTables& t = gMemberNodeTables;
      // The tables serve all occurrences of the type, so these factors are set back to 1 before
      // each one; otherwise values from the previous occurrence would carry over.
      std::fill(t.CPERM.begin(), t.CPERM.end(), 1.0f);
      std::fill(t.BAWMG_BUO.begin(), t.BAWMG_BUO.end(), 1.0f);
      MLEG84(status);
      if (status < 0) return fail();

      if (rc.IMASS >= 1 || rc.IDAMP >= 1) {
        // Mass and damping are computed once per type, on its first occurrence; later occurrences
        // only list the notice.
        if (isel == 1) {
          runLoop(status);
          // Unlike the set-up steps, the member loop fails on any nonzero status, positive ones
          // included.
          if (status != 0) return fail();
        } else if (print) {
          ListingWrite(1, "(A,A,A)", " *** NOTICE : THE HYDRODYNAMIC ADDED MASS AND/OR", " DAMPING FROM THE",
                       " FIRST OCCURRENCE OF THIS SUPERELEMENT TYPE IS USED");
        }
      }
      if (rc.LOADFS > 0) {
        const int imass = rc.IMASS, idamp = rc.IDAMP;
        // The load run must not form mass and damping again, so both switches are off during it.
        // They are restored before the status is tested: the next occurrence and type read them,
        // and an error return must not leave them at 0.
        rc.IMASS = rc.IDAMP = 0;
        runLoop(status);
        rc.IMASS = imass;
        rc.IDAMP = idamp;
        if (status != 0) return fail();
      }
    }
    // ENDTYP works from storage file IFLOAD alone, so the tables can go before the file is
    // finished.
    releaseTables();

    if (writes) {
      // Takes rc.LONO as the number of the first load case, so the entry value may be put back
      // only after this call.
      ENDTYP(isetyp, rc.LONO, NLC, nnod, NDOF, ICMPLX, IFLOAD, status);
      if (status < 0) return fail();
    }
    // Type ISETOP leaves its own initial number in rc.LONO, which the caller sees if no later type
    // is processed. The next type is not affected, since it starts from the saved value.
    if (isetyp != rc.ISETOP) rc.LONO = mem.savedLONO;
  }
  // With no number given and no load cases found on any type, numbering starts at 1, so the caller
  // does not get 0.
  if (rc.LONO == 0 && mem.largestHLC == 0) rc.LONO = 1;
  leavingTrace(IERR, NLC);
}

// Sets the three kept values to 0. SLOA84 assigns them itself at entry, so a call between passes
// changes none of its results.
void reset_load_pass_memory() { gMemory = LoadPassMemory{}; }
