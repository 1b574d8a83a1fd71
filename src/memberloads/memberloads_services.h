// Member hydrodynamic loads: the routines the load-phase driver calls per
// member, and the module data they share with it.
#pragma once

#include <string_view>
#include <vector>

#include "input/hydro_tables.h"
#include "model/segment_selection.h"
#include "waves/member_state.h"
#include "platform/text.h"

// ------------------------------------------------------------- member set-up

// Hydrodynamic properties of the member's structural concept (codes 500 to
// 506: flooded flag, CD2, CD1, CD3, CM2, CM1, CM3), presence flags first.
struct ConceptHydroData {
  int given[7] = {};     // 1: the code was given
  float value[7] = {};
};
extern ConceptHydroData gConceptHydroData;

// true when the member loop goes on with the member after MFLG84.
extern bool LMSEL;

// Flags and card indices of member IBELM from the member-range cards, and
// whether it is loaded at all. Status kept on success; -1 first member
// above last, -2 last above MMAX, -4 set not on the model file, -5 set test
// failed.
void MFLG84(int& status);
// Concept properties of member IBELM into ConceptHydroData. Status 0 or -1.
void GETCON(int& status);
// Concept of member IBELM in SCONMESH groups of type groupType and the
// concept's reference value. Status 0 (concept 0 when none) or -1.
void CONC84(int groupType, int& conceptNumber, int& reference, int& status);
// Length, inclination, azimuth and axes of member IBELM: P1P2, THETA, PHI,
// ROTM, ROTINV. Status 0 or -1 (zero length, model read failed).
void MROT84(int& status);
// Overlap handler: does nothing.
void MOVL84(int& status);

// ------------------------------------------------------- current at a point

// Current velocity VC (global) at point P from current table ICUR (its
// position among the tables): the profile stretched to the instantaneous
// surface ETA above still water (ICSTR 0) or at the point's own level,
// times CURFAC, turned around the tank when one is given. IERR -1 (VC not
// written) when the table has fewer than two levels or does not reach the
// level; otherwise IERR is not touched.
void CVEL84(float ETA, const float* P, int ICUR, int ICSTR, float* VC, int& IERR);

// ------------------------------------------- Morison terms and load records

// Inertia FI and drag FD per unit length in member axes at the current
// point from CD, CM, WVEL, WACC, CVEL and the effective diameters.
void MORD84(float DINR, float DDRG, float* FI, float* FD);
// Drag and inertia coefficients of the normal directions by the
// amplitude-to-diameter ratio of a NewWave crest: type IADDEP 1 smooth, 2
// rough; ZSEG level relative to still water; CVEL horizontal current speed;
// ACREST crest amplitude. ISTAT 0, or -1 .. -8 (outputs not set).
void FCOF84(int IADDEP, float ZSEG, float DIA, float CVEL, float ACREST, float& CD, float& CM, float& AD,
            int& ISTAT);
// Load-case number of the current step on the load interface file; its
// index within the type's load file (LC - LONO + 1). IERR 0.
void LDCS84(int& LC, int& IERR);
void LDIX84(int& ILC, int& IERR);
// Per-depth numbering: the load-case offset of sea state k (0 for k <= 1;
// k = number of SEA cards + 1 gives the load cases of one occurrence), and
// the value ISTAT starts from for sea state isea at depth row depth.
int LoadCaseOffset(int k);
// True when v(1..n) are all finite; otherwise false after the error line
// naming the current member (MEMBEX of IBELM) and the current step's load
// case. A load that is not a number never reaches a record or a total.
bool FiniteMemberLoads(const float* v, int n);
int PerDepthStartISTAT(int isea, int depth);
// BELOAD1 records of one element from the value array S (load case, element,
// complex flag, number of points NP, member length, NP positions, the
// intensities): ITYPE 1 linear over consecutive points (IARR 0) or over
// pairs of points (IARR 1), ITYPE 2 point values. IERR -1 when a record
// cannot be written or, after an error line naming the element and the load
// case, holds a value that is not finite; else left as it came.
void BELW84(int IEND, int IUNIT, int IFORM, const float* S, int& IERR, int IARR, int ITYPE);
// Adds VAL(1..NDOF) to the node-load block (ILC, INOD) of storage file
// IFLOAD. IERR -1 on a storage failure, or after an error line naming the
// node and the load case when a value is not finite.
void NODELO(int ILC, int INOD, int NLC, int NNOD, int ICMPLX, int NDOF, const float* VAL, int IFLOAD, int& IERR);
// One row of the per-point listing on units U1..U5 and 46.
void MLPR84(int U1, int U2, int U3, int U4, int U5, int MEMBER, const float* XYZ, float SUBLEN, float DINR,
            float DDRG, const float* FI, const float* FD);

// ----------------------------------------- member against the water surface

// The member in the vertical plane of the wave direction: positions along
// the heading s = x cos(BETA) + y sin(BETA), heights above still water.
struct SurfaceCutGeometry {
  float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0, Z1 = 0, Z2 = 0;  // member ends
  float TPER = 0;    // wave period (s)
  float WLEN = 0;    // wave length of the current wave
  float CREST = 0;   // crest elevation of the current wave
  float TROUGH = 0;  // trough depth of the current wave
  float BETA = 0;    // wave heading (radians)
  float DEPTH = 0;   // still-water level above the sea bed
  float OMEGA = 0;   // 2 pi / TPER, 0 when TPER <= 0
  float TNOW = 0;    // time of the current step
  float SMIN = 0, SMAX = 0;  // positions of the two ends, smaller first
  float HMIN = 0, HMAX = 0;  // heights of the ends at SMIN and SMAX
  int IEREV = 1;     // 2 when end 1 is the end at SMAX
  int IEDESC = 1;    // 2 when the member descends towards larger s
  int LHORIZ = 0;    // -1 for a horizontal member
};
extern SurfaceCutGeometry gSurfaceCutGeometry;

// Surface along the member at the current step: NP evenly spaced positions
// XPRF along the heading with their surface heights EPRF above still water.
// Two points mean a calm sea.
struct MemberProfile {
  int NP = 0;
  std::vector<float> XPRF;
  std::vector<float> EPRF;
};
extern MemberProfile gMemberProfile;

// Pieces of the member at the current step: NPC pieces between the
// boundaries F(1) = 0 < ... < F(NPC + 1) = 1 (fractions of the length from
// P1); W(k) > 0 when piece k lies below the surface. Sized for the pieces
// the member has.
struct SurfaceCutTable {
  int NPC = 1;
  std::vector<float> F{0.0f, 1.0f};  // F[k - 1] is F(k)
  std::vector<int> W{1};             // W[k - 1] is W(k)
};
extern SurfaceCutTable gSurfaceCutTable;

// -1 when the sea state's wave is a calm sea (theory value 9.0).
extern int LCALM;

// Stores the member ends and the wave of the sea state.
void SFIN84(const float* P1, const float* P2, float CREST, float TROUGH, float T, float L, float BETA, float DEPTH);
// Stores the time of the step.
void SFTI84(float TIME);
// The member in the wave plane. IERR -1 when its ends coincide, else 0.
void SFGE84(int& IERR);
// Builds the member profile at the step's time (ITANK: the unshifted table
// of the sea state). IERR -1 when the wave length is not positive.
void SFPR84(int ITANK, int& IERR);
// Fills the surface cut table for the current profile.
void SFCT84(int& IERR);
// Crossings of the member with a non-calm profile; NB boundary points.
void SFCR84(int& NB, int& IERR);
// Surface height ETA at S by three-point interpolation in a profile.
void SFEL84(int NP, const float* XPRF, const float* EPRF, float S, float& ETA);
// (s1, s2, 0, 0, Z1 - DEPTH, Z2 - DEPTH) of a two-point part (x1, x2, y1, y2).
void SFPJ84(const float* XY, float BETA, float DEPTH, float* OUT);
// FLAG 1 when B lies within 1e-5 of A or C or on the ray from A through C.
void SFPA84(const float* A, const float* B, const float* C, int& FLAG);
// Routines the run does not call: the calm-sea cut with a profile over the
// s range 0..1; the crossing of two lines (ISTAT -1 parallel); the
// orientation of C against A-B (0 on it, 1, 2); the crossing test of two
// segments (ICODE -1, 1, 11, 111, 2); the profile over an s range; the
// work vectors repeated over wave-length indices NRANGE(1)..NRANGE(2) - 1.
void SFCP84(int& NB, int& IERR);
void SFLX84(const float* SEG1, const float* SEG2, float& S, float& H, int& ISTAT);
void SFOR84(const float* A, const float* B, const float* C, int& IORI);
void SFSX84(const float* SEG1, const float* SEG2, float& S, float& H, int& ICODE);
void SFPB84(const float* SRANGE, float OMEGA, float TIME, float L, std::vector<float>& XPRF,
            std::vector<float>& EPRF, int& IERR);
void SFRP84(const int* NRANGE, std::vector<float>& XPRF, std::vector<float>& EPRF);
// The surface cut table as one wet piece [0, 1].
void SurfaceCutOnePiece();

// End of the part moved onto the sea bed (1, 2, 0 none); -1 when the part
// reaches below the sea bed; whether the ends of the part lie under water
// (-1) after the surface cut.
extern int ISBEND;
extern int ISBLOW;
extern int IWET1;
extern int IWET2;

// Cuts the part XP1..XP2 at the sea bed.
void BINT84(int& IERR);
// Cuts the part at the water surface; NOTEXP 1 when the part lies wholly at
// or above it. IERR -1 when the surface cannot be evaluated.
void WINT84(int& NOTEXP, int& IERR);
// Classifies the part against level ZLEV with both cuts: IDRY 1 above, -1
// below, 0 crossing (cut). IERR -100 bed cut, -200 surface cut.
void WCLS84(float ZLEV, int& IDRY, int& IERR);

// ------------------------------------------------------------- marine growth


// Load points of the current member part: rows 2k-1 and 2k are the start
// and end of load segment k; columns X, Y, Z, RL, THICK, ROUGH, DENSF,
// INERT, EQ. NLCP rows are used; marks are 1 for inserted division points.
// Rows of the segmented growth table: its columns lie this far apart, a
// little more than the load points, so that the nine columns of one row do
// not all fall into the same set of the data cache.
inline constexpr int kGrowthTableRows = kMaxLoadPoints + 16;
struct SegmentedGrowthTable {
  Array2<float, kGrowthTableRows, 9> T;
  Array1<int, kMaxLoadPoints> marks;
  int NLCP = 0;
  float MGPLEN = 0.0f;  // full member length of the last call
};
extern SegmentedGrowthTable gSegmentedGrowthTable;

// Growth at elevation Z0 + DZ for member reference IMEM (then the default
// rows) from the MGRW table (leading dimension LD). IERR -1 after a failed
// interpolation in an interpolation table.
void GETMGR(int NMGRW, int LD, int IMEM, int unit, float Z0, float DZ, const float* table, int& INFLG,
            float& thickness, float& roughness, float& growthFactor, int& IERR);
// Number of load segments (2 .. 20) of a part of the given length at point
// from the SEGM table (leading dimension LD) for member reference IMEM.
// IERR -1 (NSEG 0) for a reference length neither -1 nor above 1e-6.
void GETSEG(int NSEGM, int LD, int IMEM, int unit, const float* point, float length, float defaultCoefficient,
            const float* table, float referenceLength, int& NSEG, int& IERR);
// Load points of the part XP1..XP2 into SegmentedGrowthTable. IERR the
// status of the growth-table cut, or -1 when the table would overflow.
void MGSG84(int& IERR);
// Growth thickness at N elevations for the drag diameter (column 1) and
// for the inertia diameter (column 2).
void MGTH84(int N, const float* Z, float* T, int& IERR);
// flag 1 when an MDBG row of routine code `code` selects the member, else -1.
void DBGM84(int code, int& flag);

// ------------------------------------------------------ coefficient models

// The source that supplied the coefficients of the last point (its CPRI
// name, "CDIR" for wave-direction coefficients, and its code 1..6), and the
// last roughness, Reynolds and Keulegan-Carpenter numbers of the Reynolds
// and Keulegan-Carpenter model.
struct CoefficientSource {
  Text<10> name;
  int code = 0;
  float roughness = 0.0f, reynoldsDrag = 0.0f, reynoldsInertia = 0.0f, kcDrag = 0.0f, kcInertia = 0.0f;
};
extern CoefficientSource gCoefficientSource;
// Set to 1 by the member-load driver, -1 by CHYD84 when default
// coefficients were used at the last segment and step.
extern int gDefaultCoefficientFlag;
// The member's MacCamy-Fuchs switch (-1 on), set per sea state.
extern int MacCamyFuchsSwitch;

// Coefficients CD, CM of the point XYZS and its effective diameters DINR,
// DDRG from the sources in priority order; CDSET, CMSET when a
// member-specific source defined both normal coefficients. IERR -1 after a
// failed model.
void CHYD84(const float* XYZS, bool& CDSET, bool& CMSET, float& DINR, float& DDRG, int& IERR);
// Coefficients by diameter (CDIA), by diameter for fouled and clean members
// (CDFN), by elevation (COEF), by Reynolds or Keulegan-Carpenter number and
// roughness (CDRG/CMAS tables). IERR in/out.
void HDIA84(const float* XYZS, float DDRG, float DINR, int& IERR);
void HDIAF84(const float* XYZS, float DDRG, float DINR, int& IERR);
void HDPT84(const float* XYZS, float DDRG, float DINR, int& IERR);
void HKAR84(const float* XYZS, float DDRG, float DINR, int& IERR);
// Coefficient C of a drag or inertia table at abscissa X and roughness R.
void HTAB84(const CoefficientFunctionTable& TABLE, float X, float R, float& C);
// Largest normal velocity (wave and current) at the point over a wave cycle.
void VMAX84(const float* XYZS, float& VNMAX, int& IERR);
// Conductor shielding: all six coefficients times the factor of COND entry ICOND.
void CSHF84(int ICOND, const float* XYZS, int& IERR);
// The CGWD coefficient row of index igwd for the current sea state (0 none).
int WaveDirectionCoefficientRow(int igwd);
// API model at the point: CD, CM, the API values of the work block and the
// effective inertia and drag diameters of directions 1 and 3.
void CAPI84(const float* XYZS, float* DI, float* DD, int& IERR);
void CPIP84(double RR, std::string_view SECTN, double VIS, double VNS, double ANG, double ANGLIM, double U0,
            double TAPP, double D, double* CDS, double* CM0, double& KC, double* RW, double* DD, double* DI,
            double* CD, double* CM);
double APCD84(double RR);                   // steady-flow drag by relative roughness
void APDN84(double* CDS, double* factors);  // drag of other sections and diameter factors
void APMN84(double* CM0, double* factors);  // inertia of other sections and diameter factors
double APCM84(double KC, double CDS0);      // inertia by Keulegan-Carpenter number
double APWB84(double KC, double CDS);       // wake amplification base curve
// Wake amplification of one direction.
double APRW84(double KC, double CDS, double r, double VNS, double TAPP, double D);

// MacCamy-Fuchs: whether a member qualifies (LMF -1); the coefficient for
// wave numbers K and diameters D (CMF(j, i), squared when ISQ = 1); the
// factor table of the linear-superposition components at three levels.
void MCFT84(int IOPT, float DIAM, float THETA, int& LMF);
void MCFF84(int NK, const float* K, int ND, const float* D, float* CMF, int ISQ, int& IERR);
void MCFM84(int IBELM, const float* Z, int NC, int& IERR);

// ----------------------------------------------- Morison loads of one part

// Values the member-load driver sets for the Morison loads of a part:
// switches per sea state from IWBUOY (true -1): buoyancy, growth weight,
// growth buoyancy, any growth term, no hydrodynamic load; per step the
// factors of the end pressures at XP1 and XP2, the wet length of the step,
// the far end of the dry piece next to the loaded part, and the step's
// index into the per-load-case record flags.
struct PartLoadControl {
  int LBUOY = 0, LMGWT = 0, LMGBUO = 0, LMGANY = 0, LNOHYD = 0;
  float START = 1.0f, FINISH = 1.0f;
  float WETLEN = 0.0f;
  float XPCUT[3] = {0.0f, 0.0f, 0.0f};
  int IRECLC = 0;
};
extern PartLoadControl gPartLoadControl;

// Structure sums of buoyancy and weight (and, first, the wind results of
// the step); the load-phase driver clears them per depth and pass.
struct BuoyancyTotalsBlock {
  float wind[10] = {};  // wind force and moment of the step and further wind values
  float VBUO0 = 0.0f;   // displaced volume without marine growth
  float MBUO0[3] = {};  // its first moments (z + mudplane)
  float ABUONF = 0.0f;  // non-flooded buoyancy area of the current member
  float ABUOFL = 0.0f;  // flooded buoyancy area of the current member
  float VMGRW = 0.0f;   // displaced volume of marine growth
  float VSTEEL = 0.0f;  // steel volume
  float VAIR = 0.0f;    // air volume of non-flooded members
  float VBUOT = 0.0f;   // total displaced volume
  float MBUOT[3] = {};  // its first moments
  float WMGRW = 0.0f;   // dry weight of marine growth
  float WSTRUC = 0.0f;  // dry weight of the structural elements
  float MWMGRW[3] = {}; // first moments of WMGRW
  float CGSTR[3] = {};  // centre of gravity without marine growth
};
extern BuoyancyTotalsBlock gBuoyancyTotalsBlock;

// Morison, buoyancy and growth loads of the loaded part XP1..XP2 in the
// current sea state and step, with its records, node loads and totals.
// IERR 0; -1 a called routine failed or the part needs too many segments;
// -2 no current at a point; -3 a record could not be written; -101 the
// surface at an end failed (tank); -801, -802, -803 the node loads failed.
void MLOA84(int& IERR);
// Inserts the levels of the sea state's current profile into the load points.
void CLEV84(int& IERR);
// Areas of the distributed buoyancy, of the steel and of the inside.
void BARE84(bool flooded, bool LBUOY, bool noDiameter, int OPT7, float ABUONF, float ABUOFL, float& ABUO, float& AFL,
            float& AIN);
// Growth zone of the current member between elevations Z1 and Z2.
void MGZN84(float Z1, float Z2, bool& FOUND, float* POINT1, float* POINT2);
// Hydrostatic pressures HSPRES(1..2) (N/m2) at the ends XP1, XP2 (m, from
// the sea bed) of the loaded part, water density RO (kg/m3), gravity G
// (m/s2). HSPP84 without a tank, from the member's surface profile over the
// still-water level DEPTH (m) and the end factors START and FINISH; OPT6 0
// gives both ends one horizontal level. HSPW84 with a tank, from WSUR84.
// IERR 0; -101 (HSPW84) when the surface at an end fails, HSPRES then 0.
void HSPP84(const float* XP1, const float* XP2, int OPT6, float RO, float G, float DEPTH, float* HSPRES, int& IERR);
void HSPW84(const float* XP1, const float* XP2, int OPT6, float RO, float G, float* HSPRES, int& IERR);
// Growth buoyancy by pressure integration of the wet segments FIRST..LAST
// of the N segments of the load-point table LPT (2N rows of 9 by rows: X, Y,
// Z, RL, THICK, ...), bare diameter DB (m), end pressures HSPRES(2) (N/m2),
// VERTICAL for a vertical member. GBT: one row of 9 per wet segment (force,
// start and end intensity, global, N and N/m); GJT: rows 0..n-1 of 3, row 0
// column 1 the number of thickness jumps, row i the jump force (N, global) at
// the end of wet segment i. Both scaled by the growth buoyancy factor.
void MGBS84(const float* LPT, int FIRST, int LAST, int N, float DB, const float* HSPRES, bool VERTICAL, float* GBT,
            float* GJT);
// Growth buoyancy of one frustum of a segment of length L (m), growth
// thicknesses T(2) (m) and pressures P(2) (N/m2) at its ends, over the bare
// diameter DB (m): END 0 the whole segment, OUT(1..3) its force (N, global);
// END 1 or 2 a piece of 2/100 of L centred on that end, OUT(1..3) its
// intensity (N/m, global). SLOPE(2): surface slopes along x and y that tilt
// the buoyancy to (-SLOPE(1) B, -SLOPE(2) B, B) (0, 0: vertical). Also
// OUT(4..6) the displaced-water force in member axes, OUT(7..9) after the
// ring faces took the axial part, OUT(10) B (N), OUT(11) the ring-face force
// U (N), OUT(12) the frustum's length (m).
void MGBU84(float RO, float G, float DB, const float* T, const float* P, float L, const float* ROTM,
            const float* ROTINV, int END, const float* SLOPE, float* OUT);
// The axial end forces FE(2) (N, member axes) of the loaded part to the node
// loads of its end nodes NODES(2), with their moments about the nodes
// (arm from the node to the member end P1 or P2) when MOMENTS (no OPT(8)).
// IERR 0; -801, -802, -803 when the load case, the load-case count or the
// node-load update failed (the remaining end is not written).
void BNOD84(const int* NODES, const float* FE, const float* ROTINV, const float* TRANS, const float* P1,
            const float* P2, bool MOMENTS, int& IERR);

// Automatic number of load segments of the part XP1..XP2 (HW and NMAX are
// not used); sets LAUTSG and ISELPT.
void LSEG84(const float* XP1, const float* XP2, float HW, int NMAX, int& NSEG, int& IERR);
// Its steps: point selection among N samples (F: F1 then F3), the count of
// equal segments of one component, even values and points, interpolation in
// an evenly spaced table, a least-squares line, interpolation in the
// logarithm of the ordinate.
void SegmentPointSelection(int N, const float* F, const float* S, int& NSEL, int* MARKS);
void SegmentCountByIntegral(int N, const float* S, const float* F, float TOL, float& I, int& NCOUNT);
void EvenValues(int N, float A, float B, float* V);
void EvenPoints(int N, const float* P1, const float* P2, float* P);
void InterpolateEven(int N, int M, const float* X, const float* Y, const float* XP, float* YP);
void LineFit(int N, const float* X, const float* Y, float& A, float& B, float& R);
void LogInterpolate(const float* X, const float* Y, float XP, float& YP);
// Forgets LogInterpolate's last result (0 again below X(1)).
void reset_log_interpolate();
// Equal-segment count of the last call that found one (0 before).
extern int gEqualSegmentCount;

// -------------------------------------------------------- member-load driver

// Force and moment totals of every member per load case of the depth
// (deterministic runs), read by the load summaries.
struct LoadCaseTotals {
  static constexpr int kCases = 200000;
  Array1<float, kCases> FX, FY, FZ, MX, MY, MZ;
};
extern LoadCaseTotals gLoadCaseTotals;

// Loads of the current member for every sea state and step of the depth.
// IERR 0, or -1 when a called routine or the storage failed (the member
// stops at once).
void DETL84(int& IERR);
// Growth weight of the loaded part of a member out of the water, added to
// its force and moment and written as one distributed-load record. IERR the
// status of the routines it calls; IRET 11 when no record was written.
void MGWT84(int& IERR, int& IRET);
// Routines the run does not call: the member-load switches of the sea
// state; the weight of a growth layer between two levels; the surface
// profile of one sea state and time along the member.
void BUOS84(int& IERR);
void MGLW84(const float* R, const float* F, const float* Z, float W, int MODE, float D, float RHO, float G, float& VALUE,
            int& IERR);
void MPRO84(int ISEA, float TIME, int& IERR);
// Wind loads of the dry part XP1..XP2 of the member in the current step.
void MWINLO(int& IERR);

// ------------------------------------------------ time-simulated sea

// Wave velocity WVEL and acceleration WACC (member axes) at the point
// (global, vertical from the sea bed) at TIME from the stored grid
// simulation; a point above the still-water level takes the values of that
// level. IERR 0, -1 (the stored steps cannot be read) or -2 (the point lies
// outside the grid).
void ACCVEL(const float* point, int& IERR);
// Cuts the loaded part XP1..XP2 at the simulated surface (bisection; on the
// level above end 1 in a calm sea); updates XP1 or XP2, DIST1 or DIST2 and
// XLENG. NOTEXP 1 when the part lies wholly at or above the surface. IERR
// 0, -1 (surface lookup failed) or -2 (no convergence in 30 halvings).
void SURINT(int& NOTEXP, int& IERR);
// Loads of the wet piece XP1..XP2 of the current step with NSEG + 1 evenly
// spaced load points: surface and kinematics from the stored grid (TSIM) or
// from the member's kinematics sets (LINSUP); VLOAD and VMOMT are set.
// IERR 0, -1 a called routine failed, -2 no current at a point, -3 a record
// could not be written.
void MLOA84_TSIM(int& IERR);
void MLOA84_LINSUP(int& IERR);

// Three sets of seven values of the step's time at the ends and the middle
// of the loaded part of a linear-superposition member: the surface level
// above the sea bed, u, v (grid axes), w, ax, ay (grid axes), az.
struct MemberKinematicsSets {
  float end1[7] = {};
  float end2[7] = {};
  float middle[7] = {};
};
extern MemberKinematicsSets gMemberKinematicsSets;
// The seven values at load point b (1..NSEG + 1, at xb) of the part XP1..XP2
// of NSEG equal segments, interpolated along the part between the sets.
void KINT84(int NSEG, int b, const float* xb, const float* XP1, const float* XP2, const float* end1, const float* end2,
            const float* middle, float* result);
// Loads of the current member by linear superposition for every sea state
// and step of the simulation, with the constrained wave when one is
// embedded. IERR kept on success; -1 a called routine, the series or the
// storage failed; -2 the cut at the surface did not converge.
void DETL84_LINSUP(int& IERR);
// Counts of the superposition driver since the last reset: crossing steps
// of members that are not vertical and the trial-point series of their cuts.
struct SuperpositionCounters {
  long long crossingSteps = 0;
  long long trialSeries = 0;
};
extern SuperpositionCounters gSuperpositionCounters;

// Time-domain steps shared by the member-load drivers: the print requests
// and member load histories of the step (header counter per sea state;
// perDepth: the per-depth numbering is consulted), and the member's force
// and moment added to the step's total-load history. Status 0 or -1 (the
// storage failed).
int time_domain_requests(int& headers, bool perDepth);
int add_total_load_history();

// ------------------------------------------------ buoyancy and added mass

// Structure sums of added mass and damping in global x, y, z: hydrodynamic
// added mass, marine-growth mass, internal water, total, linear damping.
struct StructureTotalsBlock {
  Array1<float, 3> AMHYD, AMMGR, AMWAT, AMTOT, DMPTOT;
};
extern StructureTotalsBlock gStructureTotalsBlock;

// Buoyancy and growth sums of the member (D its table diameter, negative
// for a flooded member; the second value is not used): by the MGRW rows at
// evenly spaced points, or by the member's actual growth points with the
// dry growth above still water. IERR 0, or -1 (COBUOY), -100, -200 or the
// growth-point status (COBUOY_NEWMGRW), after " *** ERROR RETURN FROM COBUOY".
void COBUOY(float D, float second, int& IERR);
void COBUOY_NEWMGRW(float D, float second, int& IERR);
// Added mass and damping of the member into the structure sums and the
// BEMASS1 and BEDRAG1 records. IERR 0 or -1.
void AMAS84(int& IERR);
// Three evenly spaced points of the wet part. IERR -1 a failed model, -2 a
// record not written.
void MMAS84(int& IERR);
// The member's actual growth points: the switches of mass, damping, growth,
// hydrodynamic mass and internal water (1 on).
void MMAS84_NEWMGRW(int massSwitch, int dampSwitch, int growthSwitch, int hydroSwitch, int waterSwitch, int& IERR);
// Splits the load points of a crossing member at the still-water level (not
// called by the run).
void SWLS84(int& KLAST, int& IDIR, int& NSEGT);

// Puts the member-state blocks and every module table of the member loads
// back to their initial values.
void reset_memberloads_state();
