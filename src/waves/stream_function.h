// Stream-function waves of a given order: a steady flow in the frame moving
// with the wave (uniform stream, optional linear shear, N harmonics
// sinh(n k s) cos(n theta)) fitted by damped least squares to the Bernoulli
// condition on the free surface, with the given height and a zero mean level.
#pragma once

#include <new>

#include "platform/farray.h"

// Largest order the input accepts.
constexpr int kMaxStreamOrder = 24;

struct StreamFunctionBlock;

// A field of the stream-function block that the wave point routines
// prepare: read as the value it holds, written only through the block's
// setters, each of which clears the block's preparedForPoints.
template <class T>
class PreparedField {
 public:
  constexpr PreparedField(T v) : v_(v) {}
  PreparedField(const PreparedField&) = default;
  PreparedField& operator=(const PreparedField&) = delete;
  constexpr operator T() const { return v_; }

 private:
  friend struct StreamFunctionBlock;
  T v_;
};
// An array of them, read as a pointer to its first element (or walked).
template <class T, int N>
class PreparedArray {
 public:
  constexpr PreparedArray() = default;
  PreparedArray(const PreparedArray&) = default;
  PreparedArray& operator=(const PreparedArray&) = delete;
  constexpr operator const T*() const { return v_; }
  constexpr const T* begin() const { return v_; }
  constexpr const T* end() const { return v_ + N; }

 private:
  friend struct StreamFunctionBlock;
  T v_[N] = {};
};

struct StreamFunctionBlock {
  PreparedField<float> pi = 3.14159265f;
  PreparedField<double> piD = 3.14159265358979323846;
  float g = 0.0f;
  double gD = 0.0;
  float H = 0.0f;
  float T = 0.0f;
  float d = 0.0f;
  int N = 0;                  // order (number of harmonics)
  int nUnknowns = 0;          // N + 1: the coefficients and the surface value
  int iterationLimit = 0;     // correction steps (0 means 20)
  int convergenceSwitch = 0;  // 1: run every step; otherwise stop when the error is small
  double damping = 0.0;       // factor on every correction
  PreparedField<int> currentType = 0;  // 0 none, 1 uniform, 2 linearly sheared
  PreparedField<double> Us = 0.0;      // surface current speed
  PreparedField<double> Ub = 0.0;      // bottom current speed
  PreparedField<double> Omega = 0.0;   // shear (Us - Ub) / d of a sheared current
  double phaseStep = 3.14159265358979323846 / 36;
  // X(0) wave length, X(1..N) coefficients, X(N+1) stream-function value on
  // the surface; room for the largest order.
  PreparedArray<double, kMaxStreamOrder + 2> X;
  Array2<double, 39, 25> COSN;  // cos(n theta_i) by phase row i and harmonic n
  Array2<double, 39, 25> SINN;
  double bernoulliSpread = 0.0;  // largest |B_i - Q| of the last correction step (m)
  bool deepSums = false;         // the last correction step needed the hyperbolic ratios
  bool rangeLost = false;        // a harmonic's coefficient passed below the doubles
  // Kinematics of the last point (also written by the cnoidal kinematics).
  double u = 0.0, w = 0.0, ax = 0.0, az = 0.0;
  // Whether pi, piD, currentType, Us, Ub, Omega and X still hold what the
  // wave point routines set them to (which they then leave alone). Only
  // the setters below write those fields, and each clears it.
  PreparedField<bool> preparedForPoints = false;

  // The setters of the prepared fields.
  void set_pi(float single, double twice) {
    preparedForPoints.v_ = false;
    pi.v_ = single;
    piD.v_ = twice;
  }
  void set_current(int type, double surface, double bottom, double shear) {
    preparedForPoints.v_ = false;
    currentType.v_ = type;
    Us.v_ = surface;
    Ub.v_ = bottom;
    Omega.v_ = shear;
  }
  void set_bottom_speed(double bottom) {
    preparedForPoints.v_ = false;
    Ub.v_ = bottom;
  }
  // X for writing.
  double* coefficients() {
    preparedForPoints.v_ = false;
    return X.v_;
  }
  // Said by the point routines once they have stored their values.
  void mark_prepared() { preparedForPoints.v_ = true; }

  StreamFunctionBlock() = default;
  StreamFunctionBlock(const StreamFunctionBlock&) = default;
  // A whole block put back (a fit's block saved and restored): its fields
  // as the copy holds them, preparedForPoints cleared.
  StreamFunctionBlock& operator=(const StreamFunctionBlock& other) {
    if (this != &other) ::new (static_cast<void*>(this)) StreamFunctionBlock(other);
    preparedForPoints.v_ = false;
    return *this;
  }
};
extern StreamFunctionBlock gStreamFunctionBlock;

// Puts the block in its state for a new fit: the constants, 20 correction
// steps all run, damping 0.5, no current and a cleared solution vector.
void start_stream_fit();
// Crest elevation and trough depth (m, both positive for a wave) of the
// fitted wave of height H (m) with the block's N harmonics; leaves the
// trough's phase in row 1 of COSN and SINN.
void stream_crest_and_trough(float H, double& crest, double& trough);
// Rows of waves in very deep water keep their coefficients X(n) times
// 2^(n q), as single precision has no room for X(n) near e^(-n k d); their
// column 2 holds N + 1.25 in place of N + 1.
bool stream_row_scaled(float column2);
// q of such a row of length L (m) in water depth d (m): the largest whole
// q with 2^q <= e^(k d).
int stream_row_scale(float L, float d);
// The coefficients X(1..N) of a scaled row, read into X as they stand,
// back to their own size.
void unscale_stream_row(double* X, int N, float L, float d);
// Rows of waves in water deeper than twice their deep-water length whose
// fit at their own depth failed, or disagreed with the fit at that effective
// depth (where tanh(k d) is 1 in single precision, as at their own), hold
// the latter: column 2 holds N + 1.5, and the coefficients are those at the
// depth stream_effective_depth of the row's length, scaled as in the rows
// above. The point routines evaluate such a row at that depth, with the
// point's level measured from the still-water level.
bool stream_row_at_effective_depth(float column2);
// Effective depth (m) of such a row of length L (m): 2 L.
float stream_effective_depth(float L);
// Fits row IWAVE of the wave table. IERR 0, -1 no convergence (or an order
// the row cannot hold), -2 height beyond the breaking limit, -3 the order is
// too low for the wave (the listing names a higher one that fits it, or says
// that none up to 24 does).
void SSFN83(int IWAVE, int& IERR);
// Linear wave length L of period T in depth D.
void WLENSF(double T, double D, double& L);
// One fitting run over NPHASE phases THETA; RESTART 1 asks for a new run
// with the reduced damping, FAIL 1 when no damping is left.
void STREAM(float H, int NPHASE, const double* THETA, int& RESTART, int& FAIL, double MARGIN);
// Free-surface elevations ETA(1..NPHASE) at the phase rows of COSN and SINN
// from their start values; MODE other than 2 also gives the height error ERR.
void FSCALC(int MODE, double& ERR, int NPHASE, float H, double* ETA);
// Elevation at phase row I by a third-order iteration on the surface
// stream function; FAIL 1 after more than 20 iterations.
void FSITER(int I, double& ETA, int& NIT, int& FAIL, double OMEGA);
// Surface stream function F and its derivative DF at ETA for phase row I.
void PSIFUN(double ETA, double& F, double& DF, int I, double OMEGA);
// One damped least-squares correction of X(0..N+1) (only the error measures
// with LAST 1): EMSL mean-level error, ERMS rms error of the Bernoulli
// condition.
void CFF(int NPHASE, double D, int LAST, double& EMSL, double& ERMS, int ITER, const double* ETA);
// Solves A x = B (A N x N by columns) with partial pivoting; B receives x;
// KS 1 when a pivot is zero.
void GAUSEL(double* A, double* B, int N, int& KS);
// Velocities and accelerations at height S above the sea bed for the phase
// in row 1 of COSN and SINN, for the wave of length L; into u, w, ax, az.
void SFVELS(float L, float S);
