// Rigid-body mass of the structural model: the 6 x 6 mass matrix about the
// global origin in global axes and the centre of gravity, summed element by
// element over every superelement occurrence; the mass contribution of each
// element type; and the small access routines that collect an element's
// thicknesses, layers, integration order and a node's point masses.
//
// Matrices are single precision and stored by columns; 6 x 6 rigid-body
// matrices have the freedoms x, y, z translation, then rotation about x, y,
// z. Element contributions are about the superelement's local origin, in
// its axes.
#pragma once

// ------------------------------------------------------------- model mass
// AMASS(6, 6) about the global origin and COG(3) of the whole model.
// PLPNT(3, 2), PLNRM(3, 2): a point and the normal of up to two symmetry
// planes (all-zero normals: no symmetry); TOL the tolerance of lengths and
// of a centre on a plane. NIGN on entry -100 selects structural elements
// only, anything else all elements (MASS-1NODE elements and nodal point
// masses included); on return the number of ignored elements. IERR 0, -1
// the centre of gravity cannot be computed, -3 the symmetry weight failed.
void GEOMSC(const float PLPNT[6], const float PLNRM[6], float TOL, float COG[3], float AMASS[36],
            int& NIGN, int& IERR);

// Weight W (1, 0.5 or 0) of an element centre or node C (global) against
// the symmetry planes; IERR -1 when neither plane is valid, else 0.
void SymmetryWeight(const float C[3], const float PLPNT[6], const float PLNRM[6], float TOL,
                    float& W, int& IERR);

// E6(6, 6) := RB^T EM RB, the rigid-body projection of the element mass
// EM(NDOF, NDOF) (NDOF = NNOD x NDPN, freedoms node by node) about the
// local origin; RB and WK are work arrays of NDOF x 6.
void ElementMassContribution(int NNOD, int NDPN, const float* X, const float* Y, const float* Z,
                             int NDOF, const float* EM, float* RB, float* WK, float* E6);

// ----------------------------------------------- contributions by type
// Each: element internal number IEL (the flat shells also the external
// number IEXT, named in warnings), node coordinates in the superelement's
// axes, density RHO where the type takes one, print switch IPSW and write
// unit IW of the element library, out E6(6, 6) and IERR (0, or -1 after a
// message of severity 2 or a failed read: the element is then ignored).
void GEM011(int IEL, const float* X, const float* Y, const float* Z, int IPSW, int IW, float* E6,
            int& IERR);
void GEM015(int IEL, const float* X, const float* Y, const float* Z, float RHO, int IPSW, int IW,
            float* E6, int& IERR);
void GEM023(int IEL, const float* X, const float* Y, const float* Z, float RHO, int IPSW, int IW,
            float* E6, int& IERR);
void GEM024(int IEL, int IEXT, const float* X, const float* Y, const float* Z, float RHO, int IPSW,
            int IW, float* E6, int& IERR);
void GEM060(int IEL, int IEXT, const float* X, const float* Y, const float* Z, float RHO, int IPSW,
            int IW, float* E6, int& IERR);
void GEM025(int IEL, int IEXT, const float* X, const float* Y, const float* Z, float RHO, int IPSW,
            int IW, float* E6, int& IERR);
void GEM059(int IEL, int IEXT, const float* X, const float* Y, const float* Z, float RHO, int IPSW,
            int IW, float* E6, int& IERR);
void GEM028(int IEL, const float* X, const float* Y, const float* Z, float RHO, int IPSW, int IW,
            float* E6, int& IERR);
void GEM026(int IEL, const float* X, const float* Y, const float* Z, float RHO, int IPSW, int IW,
            float* E6, int& IERR);
void GEM035(int IEL, const float* X, const float* Y, const float* Z, int IPSW, int IW, float* E6,
            int& IERR);
void GEM034(int IEL, const float* X, const float* Y, const float* Z, int IPSW, int IW, float* E6,
            int& IERR);
void GEM033(int IEL, const float* X, const float* Y, const float* Z, float RHO, int IPSW, int IW,
            float* E6, int& IERR);
void GEM032(int IEL, const float* X, const float* Y, const float* Z, float RHO, int IPSW, int IW,
            float* E6, int& IERR);
void GEM031(int IEL, const float* X, const float* Y, const float* Z, float RHO, int IPSW, int IW,
            float* E6, int& IERR);
void GEM030(int IEL, const float* X, const float* Y, const float* Z, float RHO, int IPSW, int IW,
            float* E6, int& IERR);
void GEM021(int IEL, const float* X, const float* Y, const float* Z, float RHO, int IPSW, int IW,
            float* E6, int& IERR);
void GEM020(int IEL, const float* X, const float* Y, const float* Z, float RHO, int IPSW, int IW,
            float* E6, int& IERR);
// Point masses of node INOD at (X, Y, Z): E6 of its six masses; IERR 1 (E6
// zero) when the node has none.
void GEMNOD(int INOD, float X, float Y, float Z, float* E6, int& IERR);

// Density of the element's material. IERR 0 found; 2 no material number;
// 1 only a material record of another kind; -1 no material record at all.
void GEORHO(int IEL, float& RHO, int& IERR);

// ------------------------------------------------ element data access
// Up to min(NMAX, 30) thicknesses THK of the element's GELTH references;
// NTH their number. An unreadable record ends the run (system error).
void GEOTHI(int IEL, int NMAX, int& NTH, float* THK, int& IERR);
// Room for the layers of a layered element and the eccentricities of a layer.
constexpr int kMaxLayers = 100;
constexpr int kMaxLayerEccentricities = 8;
// The layer numbers LAYERS(NLAY) of a layered element (every reference of
// its layer-set record, at most kMaxLayers). An unreadable record ends the
// run.
void GEOLAY(int IEL, int* LAYERS, int& NLAY);
// One layer: NTH = 1 thickness TH(1) (a stiffener layer's area smeared
// over its spacing), NECC eccentricities ECC (room for
// kMaxLayerEccentricities), density RHO. A layer of
// neither kind ends the run.
void GEOTEC(int LAYER, int& NTH, float* TH, int& NECC, float* ECC, float& RHO, int& IERR);
// Material integration number MINTNO of the element (0 none, the counts
// then untouched) and, from its GELINT record, INTYPE and NIP1..NIP3.
void GEOINT(int IEL, int& MINTNO, int& INTYPE, int& NIP1, int& NIP2, int& NIP3);
// FULL(N, N), six freedoms per node, from PACKED(NP, NP) with five.
void GEOSHX(int NP, const float* PACKED, int N, float* FULL);
// FULL(N, N) from the packed node-block form of a quadratic solid.
void GEOSLX(int N, const float* PACKED, float* FULL);
// The six point masses AM of node INOD in the superelement's axes and its
// freedom count NDOF; IERR 1 when the node has none, else 0 (a read failure
// leaves AM zero with its message).
void GEOPOM(int INOD, int& NDOF, float AM[6], int& IERR);
