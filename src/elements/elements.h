// Element mass library: mass matrices of single finite elements from node
// coordinates, section or thickness, density and integration order, with the
// shape functions, Jacobians, integration rules, element-matrix
// transformations and small matrix kernels they need.
//
// Conventions of every routine here:
//   - reals are single precision, integers 32 bits; matrices are stored by
//     columns with the leading dimension of their declared row count;
//   - element matrices are full square matrices of the element's degrees of
//     freedom, node after node (six per node: translations x, y, z, then
//     rotations about x, y, z, unless a routine says otherwise);
//   - the last arguments are the element number, the write unit (IW, IWR),
//     the print switch (IPSW, IPSWIN) and the status (IERR), where the
//     routine has them; a negative IPSW silences the routine, errors
//     included; IPSW 0 prints only error lines and shape warnings;
//   - a failing routine writes its own " *** ERROR RETURN FROM " lines on its
//     write unit and returns a negative status; its caller tests it;
//   - no routine keeps state between calls (the matrix routines MULT10 and
//     MCON11 keep work areas in static storage and are not reentrant).
#pragma once

#include <string_view>

// ----------------------------------------------------------- constants block
// 91 constants of the library, filled once by ELMCON and read by no routine.
struct ElementConstants {
  float value[91] = {};
};
extern ElementConstants gElementConstants;

// Fills gElementConstants (pi, small integers, fractions, powers of ten,
// Gauss-Legendre and triangle-rule points and weights).
void ELMCON();
// Puts the library's block back to its initial (all-zero) values.
void reset_elements_state();

// ------------------------------------------- entry points to linear algebra
// Each passes its arguments on unchanged to the routine of the same name
// without the leading E (single-precision BLAS and LAPACK; VECSCL, VECASM and
// VECSWP of the numerical routines). Character options are passed with a
// hidden length of 1. No checks, no output; LAPACK failures come back in INFO.
void ESGEMM(std::string_view TRANSA, std::string_view TRANSB, int M, int N, int K, float ALPHA,
            const float* A, int LDA, const float* B, int LDB, float BETA, float* C, int LDC);
void ESGEMV(std::string_view TRANS, int M, int N, float ALPHA, const float* A, int LDA,
            const float* X, int INCX, float BETA, float* Y, int INCY);
void ESGESV(int N, int NRHS, float* A, int LDA, int* IPIV, float* B, int LDB, int& INFO);
void ESPOSV(std::string_view UPLO, int N, int NRHS, float* A, int LDA, float* B, int LDB,
            int& INFO);
void ESPOTRF(std::string_view UPLO, int N, float* A, int LDA, int& INFO);
void ESPOCON(std::string_view UPLO, int N, const float* A, int LDA, float ANORM, float& RCOND,
             float* WORK, int* IWORK, int& INFO);
void ESCOPY(int N, const float* X, int INCX, float* Y, int INCY);
void ESAXPY(int N, float ALPHA, const float* X, int INCX, float* Y, int INCY);
float ESDOT(int N, const float* X, int INCX, const float* Y, int INCY);
float ESNRM2(int N, const float* X, int INCX);
void EVECSCL(int N, float A, float* X, int INCX);
float EVECASM(int N, const float* X, int INCX);
void EVECSWP(int N, float* X, int INCX, float* Y, int INCY);

// ------------------------------------------------------------ shared kernels
// Prints A(NROW, NCOL) on unit IW: blocks of six columns, 1PE21.13 values.
void PMAT30(const float* A, int NROW, int NCOL, int IW);
// Prints the N x M matrix A on unit IW under NAME: blocks of nine columns.
void PRMA30(const float* A, int N, int M, std::string_view NAME, int IW);
// Prints A(NROW, NCOL) under NAME and NUMBER on the storage library's print
// unit (SAFE): blocks of nine columns.
void PMNO30(const float* A, int NROW, int NCOL, std::string_view NAME, int NUMBER);
// Gauss-Legendre abscissae XI(N) and weights W(N) for N = 2, 3 or 4, points
// from +1 towards -1; any other N leaves both arrays untouched.
void GAUS30(float* XI, float* W, int N);

// ------------------------------------------------------------ matrix family
// C(MC, NC) := s op(A) op(B), or C + s op(A) op(B), by the option code IOP
// (sign, tens digit: 0 overwrite, 1 accumulate, 2 and 3 the same with a
// symmetric result; last digit 1..4: A, A^T, B^T, A^T B^T). IERR := -1 on
// failure (nothing computed), else kept as the caller set it. Traces and
// error lines go to the storage library's print unit.
void MULT10(const float* A, const float* B, float* C, int L, int MC, int NC, int IOP, int& IERR);
// C(NA, NA) := T^T A T for a symmetric A(MA, MA) (1 <= MA <= 300, NA >= 1);
// IERR := -1 on failure, else kept.
void MCON11(const float* T, const float* A, float* C, int MA, int NA, int& IERR);
// Product kernels C(M, N) from A and B with option IOPT: 1 C := AB, 2 C += AB,
// 10 and 20 the same on the lower triangle only, negative codes subtract;
// any other code leaves C unchanged. Groups of terms whose multipliers are
// all zero are skipped.
void MKER10(const float* A, int LDA, int M, int K, const float* B, int LDB, int N, float* C,
            int LDC, int IOPT);
// The same with A^T (A stored K x M), with B^T (B stored N x K), and both.
void MKAT10(const float* A, int LDA, int M, int K, const float* B, int LDB, int N, float* C,
            int LDC, int IOPT);
void MKBT10(const float* A, int LDA, int M, int K, const float* B, int LDB, int N, float* C,
            int LDC, int IOPT);
void MKTT10(const float* A, int LDA, int M, int K, const float* B, int LDB, int N, float* C,
            int LDC, int IOPT);

// ------------------------------------------------------------- two-node beam
// 12 x 12 consistent mass in global axes of a straight beam from the two
// (eccentricity-shifted) nodes and an orientation point (X, Y, Z: node 1,
// node 2, point), AREA, torsional ITOR, density RO, local end offsets
// ECC(6); ISW = 1 drops the axial mass; HYD holds added-mass sub-elements.
void BGMA35(float* EM, float* HYD, const float* X, const float* Y, const float* Z, float AREA,
            float ITOR, float RO, const float* ECC, int ISW, int IEL, int IW, int IPSW);
// Local 12 x 12 consistent mass of a prismatic beam of length L.
void BELS35(float* EM, float L, float RO, float AREA, float ITOR, int IEL, int IW, int IPSW);
// Direction cosines T(3,3) (rows: local x, y, z) from node 1, node 2 and the
// orientation point, which lies in the local x-z plane at positive z.
void BDIR30(float* T, const float* X, const float* Y, const float* Z);
// Adds the added mass of NSE sub-elements (intensities QI at the end points
// SR, fractions of BL) to the local matrix EM; QW receives a copy of QI.
void BHYC35(float* EM, const float* QI, float* QW, const float* SR, const float* T, float BL,
            int NSE, int ID, int IW, int IPSW);
// Moves EM (order N) from the eccentric beam axis to the nodes.
void BECC35(float* EM, const float* ECC, int N);
// EM := L^T EM L with L block-diagonal of N/3 copies of T.
void BTRA35(float* EM, const float* T, int N);

// ----------------------------------------------------- three-node curved beam
// 18 x 18 mass in global axes of a three-node beam (node 2 in the middle):
// IOP 0 consistent, 1 lumped (diagonal in the first 18 values), 2 lumped with
// rotations times 0.001. EPM = (E, G, RHO); EPC = section (area, -, Iy, Iz,
// Iyz, ...); XG, ECC, DPV (3, 3): coordinates, eccentricities and guiding
// vectors; INT Gauss points (1..3); WARR work of at least 21 INT + 216 reals.
// IERR 0, -4 work too small, -2 degenerate geometry.
void BTSS35(int IOP, float* EM, const float* EPM, const float* EPC, const float* XG,
            const float* ECC, int INT, const float* DPV, float* WARR, int NWARR, int IEL,
            int IWR, int IPSWIN, int& IERR);
// Quadratic shape functions (derivative, value per node) and weights.
void BTSSHL(float* SHL, float* W, int NINT, int NEN);
// Axis points, arc-length derivatives, local axes XS and tangent lengths DET
// at the points. IERR 0, -2 zero tangent, -3 guiding vector along the axis.
void BTSSHG(const float* XG, const float* ECC, const float* DPV, const float* SHL, float* XE,
            float* SHG, float* XS, float* DET, int NEN, int NINT, int NEL, int IWR, int IPSW,
            int& IERR);
// Adds the mass at the points to EM (upper triangle, then mirrored or lumped).
void BTSSM(int IOP, const float* EPC, const float* W, const float* DET, const float* SHG,
           const float* XS, const float* EC, float CONSTM, float* BN, float* DBN, float* EM,
           int NCMP, int LDSHG, int NEN, int NINT, int NDF, int NEE, int NEL, int IWR, int IPSW);

// -------------------------------------------- drilling triangle membrane mass
// Triangle rule of order IORD (clamped to 1..4 and written back): NPTS = 1,
// 3, 4 or 7 points (L1, L2) with weights W adding up to 1.
void TRQU30(float* L1, float* L2, float* W, int& NPTS, int& IORD);
// Interpolation N(2, 9) of u and v by u, v, theta z of the three corners at
// (L1, L2, L3); IOPT 0 full, 1 without the constant correction, 2 quadratic
// edge terms only, 3 or more linear.
void DRSH30(float* N, const float* X, const float* Y, float L1, float L2, float L3, int IOPT);
// 9 x 9 mass of a triangular membrane with drilling rotations; ICODE:
// thousands digit the rule order, units digit the option; LUMP >= 1 lumped.
// IERR is never written.
void DFTA35(float* EM, const float* X, const float* Y, float TH, float RHO, int LUMP, int ICODE,
            int IEL, int IW, int IPSW, int& IERR);

// ------------------------------------ quadrilateral membrane with two modes
// Inverse Jacobian GAM(2, 2) (when IOPT >= 1 and DET > 0, else zero) and
// determinant DET of the bilinear map at (XSI, ETA).
void QJIN30(float* GAM, const float* X, const float* Y, float XSI, float ETA, float& DET,
            int IOPT);
// Condensed 8 x 8 membrane stiffness EK and condensation matrix A1(8, 4) of
// the internal modes from D(3, 3), the corners and nodal thicknesses, on an
// NXI x NETA Gauss rule. IERR 0; -1 diagonal ratio above 25 (computed all
// the same); -2 negative Jacobian at a corner; -3 Gauss counts outside 2..4;
// -4 internal block not positive definite (EK and A1 not written).
void LQUA31(float* EK, float* A1, const float* D, const float* X, const float* Y, const float* TH,
            int ID, int NXI, int NETA, int IW, int IPSW, int& IERR);

// ------------------------------------------------ drilling membrane stiffness
// Strain matrix B(3, 9) and penalty vector G(9) of the drilling triangle at
// (L1, L2, L3) for the option IOPT.
void DRBM30(float* B, float* G, const float* X, const float* Y, float L1, float L2, float L3,
            int IOPT);
// 9 x 9 stiffness of a drilling triangle; IERR 0, +1 shape may be critical,
// -1 shape unacceptable (computed all the same). ICODE: thousands digit the
// rule order, hundreds digit the option.
void DFTA31(float* EK, const float* D, const float* X, const float* Y, float TH, int ICODE,
            int IEL, int IW, int IPSW, int& IERR);
// Condensed 12 x 12 stiffness of the drilling quadrilateral of four
// triangles around the area centroid and ER(3, 12) = K55^-1 K5a. IERR 0, or
// -1 when a sub-triangle was rejected (EK and ER not written).
void DFQA31(float* EK, float* ER, const float* D, const float* X, const float* Y, float TH,
            int ICODE, int IEL, int IW, int IPSW, int& IERR);

// ------------------------------------------------ quadrilateral membrane mass
// Membrane mass EM(8, 8) and out-of-plane mass EMO(4, 4) with the internal
// modes condensed by A1 of LQUA31, on an INT x INT Gauss rule; LUMP <= 0
// consistent, 1 row-sum lumped, >= 2 equal nodal masses. IERR 0, -1 diagonal
// ratio 25 or more (computed all the same), -2 INT outside 2..4 (LUMP < 2;
// zero matrices).
void LQUA35(float* EM, float* EMO, const float* A1, const float* X, const float* Y,
            const float* TH, float RHO, int INT, int LUMP, int IW, int IPSW, int& IERR);
// 12 x 12 drilling membrane mass of four triangles around the centroid,
// centre node condensed with ER of DFQA31. IERR 0, or -1 when the thickness
// at the centroid cannot be interpolated (zero matrix).
void DFQA35(float* EMD, const float* ER, const float* X, const float* Y, const float* TH,
            float RHO, int LUMP, int ICODE, int ID, int IW, int IPSW, int& IERR);
// F: the function c1 + c2 x + c3 y + c4 x y through the nodal values V at
// (X, Y), evaluated at (XP, YP); where the four nodes determine that
// function poorly or not at all, the values interpolated in the element's
// bilinear coordinates (exact for uniform and linear fields) with the x y
// term added in double precision where the values determine it above their
// rounding and it keeps the value within the range of the nodal values.
// IERR 0, or -1 when the element's bilinear coordinates are needed and
// cannot be found (an element that is not convex, or a point outside it;
// F = 0).
void QINT30(float& F, float XP, float YP, const float* V, const float* X, const float* Y,
            int& IERR);

// ----------------------------------------------------- flat triangular shell
// 18 x 18 mass in the element's plane of the flat triangle (0, 0), (XL2, 0),
// (XL3, YL3): membrane (ICODE 0 constant strain, else drilling with that
// code) and incomplete-cubic plate part. IERR 0, -1 a part failed, -2
// XL2 YL3 <= 0.
void FTRS35(float* EM, float XL2, float XL3, float YL3, float TH, int ICODE, int IEL, float RHO,
            int LUMP, int IW, int IPSW, int& IERR);
// 6 x 6 constant-strain membrane mass (u, v per node). IERR 0, -1 area <= 0.
void CSTA35(float* EM, const float* X, const float* Y, float TH, float RHO, int LUMP, int IW,
            int IPSW, int& IERR);
// Coefficient rows HC(3, 9), HH(3, 9) of the plate interpolation. IERR 0,
// -1 when CU2X or CU3Y is not positive.
void TRPH30(float CU2X, float CU3X, float CU3Y, float* HC, float* HH, int IPSW, int IW,
            int& IERR);
// The nine plate basis terms ANP at (CL1, CL2). IERR 0, -1 when L3 lies
// outside -0.001..1.001 (ANP zero).
void TRPS30(float CL1, float CL2, float* ANP, int ID, int IW, int IPSW, int& IERR);
// Places the bending matrix EKB(NB, NB) (w, theta x, theta y per node) and
// the membrane matrix EKM(NM, NM) (u, v, or u, v, theta z per node) into EK
// with six freedoms per node; other entries are not touched. IERR 0, -1 a
// size below 1, -2 the blocks do not fit.
void SMER30(int NENOD, int NB, const float* EKB, int NM, const float* EKM, int NE, float* EK,
            int IW, int IPSW, int& IERR);

// -------------------------------------------------- flat quadrilateral shell
// 24 x 24 mass in the element's plane (node 1 at the origin, node 2 on the
// local x axis): membrane with A1 (ICODE 0) or drilling with ER and code
// ICODE, plate part of the twelve-term polynomial. IERR 0, -1 a part failed,
// -2 area <= 0 (EM zero after a failure).
void FQUS35(float* EM, const float* A1, const float* ER, const float* X, const float* Y,
            int ISHEAR, float RNY, float TH, int ICODE, int ID, float RHO, int LUMP, int IW,
            int IPSW, int& IERR);
// Plate set-up on the scaled corners AXY(2, 4): line coefficients, SI,
// P and the inverse H(12, 12) of the nodal-value matrix. IERR 0, or -1 when
// the solver fails (illegal argument or a singular nodal-value matrix).
void QUPH30(int ISHEAR, float AREA, const float* AXY, float TH, float RNY, float& A1, float& A2,
            float& B1, float& B2, float& C1, float& C2, float& SI, float& P, float* H, int IW,
            int IPSW, int& IERR);
// The twelve plate basis terms at the image of (XSI, ETA). IERR := 0.
void QSFS30(float* ANP, float A1, float A2, float B1, float B2, float C1, float C2,
            const float* AXY, float XSI, float ETA, int ID, int IW, int IPSW, int& IERR);
// DETJ >= 0 on entry: the Jacobian determinant of the bilinear map of AXY
// (IERR -1 when not positive); DETJ < 0: the edge length factor DDS (IERR
// -2 when not positive). IERR otherwise untouched.
void QJAC30(float& DETJ, float& DDS, float XSI, float ETA, const float* AXY, int IW, int IPSW,
            int& IERR);

// ---------------------------------------------- element-matrix transformation
// Turns the rotational freedoms (4..6 of every node) by the 3 x 3 matrix of
// each node, T(K, 3(i-1)+j) = t_K(i, j): ITRA 1 X := B X B^T (XW = B X), 2
// XW := X B for a five-row X, 3 XW := B X. IERR -1..-4 after a failed size
// check (X and XW untouched), else not touched.
void ESTR80(float* X, float* XW, const float* T, int ISE, int NNOD, int NROW, int NCOL, int ITRA,
            int IW, int IPSW, int& IERR);

// ------------------------------------------------------ curved-shell geometry
// Row INOD of VDIR(NNOD, 9): the axes V1, V2, V3 (normal) at a point from the
// shape-function derivatives there; IAXIS 1..3 aligns V1 with a global axis.
// IERR 0, -1 degenerate normal.
void RCOS30(const float* XG, const float* YG, const float* ZG, const float* DNDL1,
            const float* DNDL2, const float* NL1L2, float* VDIR, int IEL, int INOD, int NNOD,
            int IAXIS, int IW, int IPSW, int& IERR);
// V1 and V2 (V(1..6)) from the normal V3 (V(7..9)) along the projection of
// global axis IAXIS; IERR := 3 when another axis had to be taken.
void LNCS30(float* V, int IAXIS, int IPSW, int& IERR);
// Jacobian AJ(3, 3), its inverse and |det| of the degenerated solid at ZETA.
// IERR -3 (DET then signed) when |det| is numerically zero (see the solids
// below), else not touched.
void JACO30(float* AJ, float* AJI, float& DET, const float* DNDL1, const float* DNDL2,
            const float* NL1L2, const float* XG, const float* YG, const float* ZG,
            const float* TH, const float* VDIR, float ZETA, int IEL, int NNOD, int IW, int IPSW,
            int& IERR);
// Eight-node quadrilateral shape functions and their derivatives at (XI, ETA).
void QSHF30(float* DNDL1, float* DNDL2, float* NL1L2, float XI, float ETA, const float* XIN,
            const float* ETAN);
// Midside-node check of the eight-node quadrilateral: IERR := -1 on failure.
void QMID30(const float* XG, const float* YG, const float* ZG, int& IERR);
// Prints A(NROW, NCOL) under a number on the storage library's print unit.
void PNUM30(const float* A, int NROW, int NCOL, int NUMBER);

// --------------------------------------------------------- curved shell mass
// Consistent mass EM (40 x 40) of the eight-node curved shell, five freedoms
// per node (u, v, w global, rotations about V1 and V2), with the nodal axes
// VDIR(8, 9) and, for LUMP 1, the lumped diagonal EML(40). NGP1 x NGP2 Gauss
// points (1..4). IERR 0; -1 bad shape, degenerate normal or a rule above 4
// points; -3 Jacobian determinant too small.
void SCQS35(float* EM, float* EML, const float* XG, const float* YG, const float* ZG,
            const float* TH, int IEL, int LAYER, float RO, int NGP1, int NGP2, float* VDIR,
            int IAXIS, int LUMP, int IW, int IPSW, int& IERR);
// The same for the six-node triangle (30 x 30) with the triangle rule of
// order NGP (1..9; replaced by its number of points; 10 and above -1).
void SCTS35(float* EM, float* EML, const float* XG, const float* YG, const float* ZG,
            const float* TH, int IEL, int LAYER, float RO, int& NGP, float* VDIR, int IAXIS,
            int LUMP, int IW, int IPSW, int& IERR);
// Midside-node check of the six-node triangle: IERR := -1 on failure.
void TMID30(const float* XG, const float* YG, const float* ZG, int& IERR);
// Triangle rule of order NGP (1..10; replaced by its number of points):
// points L1, L2 and weights W adding up to 1/2; other orders give the
// one-point rule and IERR := 2.
void TRPT30(int& NGP, float* L1, float* L2, float* W, int& IERR);
// Six-node triangle shape functions and their L1, L2 derivatives.
void TSHF30(float* DNDL1, float* DNDL2, float* NL1L2, float L1, float L2);

// ------------------------------------------------------------------- solids
// Solids have three translations per node. The quadratic solids return the
// packed node-block form: the 3 x 3 blocks (k, l), l >= k, in the order
// (1,1), (1,2), ..., (n,n), nine values each by columns (495, 1080, 1890
// values), only their equal diagonal values non-zero; or, for LUMP 1, the
// lumped diagonal (3n values). A Jacobian determinant (a tetrahedron's
// volume) fails when it is numerically zero or, where a sign counts,
// negative: at most 1.1920929E-5 both as it stands and relative to the
// element's size at the point, the product of the lengths of the Jacobian's
// rows (elements/jacobian_check.h).

// Jacobian XJ(3, 3), inverse XJI and |det| of an isoparametric solid of MEK
// nodes. IERR := -1 (DETJ signed, XJI untouched) when |det| is numerically
// zero, else not touched.
void JACI31(float* XJ, float* XJI, float& DETJ, const float* DNXI, const float* DNET,
            const float* DNZE, const float* XG, const float* YG, const float* ZG, int IEL, int MEK,
            int IW, int IPSW, int& IERR);

// 12 x 12 mass of the four-node tetrahedron in closed form: IOLUMP <= 0
// consistent, >= 1 lumped. IERR 0, -1 volume numerically zero or negative
// (nodes 1, 2, 3 must run clockwise seen from node 4; zero matrix).
void TETR35(float* EM, const float* X, const float* Y, const float* Z, float RHO, int IOLUMP,
            int ID, int IWR, int IPSW, int& IERR);
// Ten-node tetrahedron on the rule of INT points (1, 4, 5 or 11; other
// counts up to 11 integrate nothing). IERR 0, -1 Jacobian failure, -2 INT
// above 11.
void ITET35(float* EM, float* EML, const float* X, const float* Y, const float* Z, float RO,
            int INT, int LUMP, int IEL, int IW, int IPSW, int& IERR);
// Shape functions of the ten-node tetrahedron at (L1, L2, L3, L4).
void ITSH30(float* N, float L1, float L2, float L3, float L4);
// Their derivatives with respect to L1, L2, L3 (L4 dependent).
void ITDR30(float* DN1, float* DN2, float* DN3, float L1, float L2, float L3, float L4);

// 18 x 18 mass of the six-node prism: INTL triangle points (3, 4, 7) times
// INTZ Gauss points (2, 3, 4). IERR 0, -3 illegal rule, -2 Jacobian failure
// (a determinant numerically zero or negative, nodes 1, 2, 3 clockwise seen
// from 4, 5, 6; zero matrix).
void TPRI35(float* EM, const float* X, const float* Y, const float* Z, int INTL, int INTZ,
            float RHO, int IOLUMP, int ID, int IWR, int IPSW, int& IERR);
// Triangle rule of INT points (1, 3, 4, 7; weights add up to 1/2). IERR 0,
// -1 other INT.
void TRIN30(float* RL1, float* RL2, float* WTH, int INT, int IWR, int IPSW, int& IERR);
// Shape-function derivatives DER(6, 3) of the six-node prism.
void TPDE30(float* DER, float AL1, float AL2, float ZET, int ID, int IWR, int IPSW);
// Signed Jacobian determinant of the six-node prism. IERR 0, -1 numerically
// zero or negative.
void TPJA30(const float* X, const float* Y, const float* Z, const float* DER, float& DETJ, int ID,
            int IWR, int IPSW, int& IERR);
// Fifteen-node prism on the seven-point triangle rule times INT Gauss points
// through the thickness (3 or 4; 1 and 2 integrate nothing). IERR 0, -1
// Jacobian failure, -2 INT above 4.
void IPRI35(float* EM, float* EML, const float* X, const float* Y, const float* Z, float RO,
            int INT, int LUMP, int IEL, int IW, int IPSW, int& IERR);
// Shape functions of the fifteen-node prism and their derivatives with
// respect to L1, L2 (L3 dependent) and ZETA.
void IPSH30(float* N, float L1, float L2, float L3, float ZETA);
void IPDR30(float* DN1, float* DN2, float* DN3, float L1, float L2, float L3, float ZETA);

// 24 x 24 mass of the eight-node hexahedron: LUMP < 1 consistent on INT**3
// Gauss points (2 or 3), 1 row-sum lumped, >= 2 centre-point lumped. IERR 0,
// -1 illegal INT, -2 a Jacobian determinant numerically zero or negative
// (zero matrix).
void LHEX35(float* EM, const float* X, const float* Y, const float* Z, float RHO, int INT,
            int LUMP, int ID, int IWR, int IPSW, int& IERR);
// Signed Jacobian determinant of the eight-node hexahedron at a point.
void LHJA30(const float* X, const float* Y, const float* Z, float XI, float ETA, float ZETA,
            float& DETJ);
// Twenty-node hexahedron on INTXI x INTET x INTZE Gauss points (3 or 4; 1
// and 2 integrate nothing). IERR 0, -1 Jacobian failure, -2 a count above 4.
void IHEX35(float* EM, float* EML, const float* X, const float* Y, const float* Z, float RO,
            int INTXI, int INTET, int INTZE, int LUMP, int IEL, int IW, int IPSW, int& IERR);
// Shape functions of the twenty-node hexahedron and their derivatives.
void IHSH30(float* N, float XI, float ETA, float ZETA);
void IHDR30(float* DNXI, float* DNET, float* DNZE, float XI, float ETA, float ZETA);

// ------------------------------------------------------ plane-element axes
// Direction cosines C(3, 3) (rows: local x, y, z) of a flat element from its
// first three nodes: x along node 1 to 2, z normal with 1, 2, 3
// counter-clockwise. IERR 0, -3 node 2 within 1.0E-6 of node 1 or node 3
// within 1.0E-6 of the line through them ("Bad element shape" lines on unit
// 6 through the print-line service).
void DIRC30(float* C, const float* X, const float* Y, const float* Z, int IW, int IPSW, int& IERR);
// Replaces the NNOD node coordinates by local ones (node 1 at the origin)
// and returns the N x N transformation T (block-diagonal copies of C) from
// global to local freedoms. IERR 0, -2 the axes cannot be defined
// (coordinates unchanged, T zero).
void COPL80(int NNOD, float* X, float* Y, float* Z, int N, float* T, int IW, int IPSW, int& IERR);
