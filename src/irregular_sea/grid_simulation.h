// The grid simulation of a time-domain sea state, kept on MD-file 5 of the
// storage (scratch MD-file 6): the wave components, the grid description,
// the kinematics of every grid point in the generated format (one series per
// point and quantity) and their re-ordering into the final format (one
// record per grid cell and time step), which the load phase reads.
//
// Word addresses are 1-based words of the MD-file; integers are stored as
// integers, reals in single precision. Lengths in the run's unit, times in
// s, velocities and accelerations in that unit per s and s^2.
#pragma once

#include "irregular_sea/grid_kinematics.h"

constexpr int kKinematicsFile = 5;
constexpr int kKinematicsScratchFile = 6;
// Fixed words of the kinematics file.
constexpr int kLevelDirectoryWord = 100;  // 10 words: address of each level's point-number table
constexpr int kHeaderWord = 110;          // 26 words: the SimulationHeader
constexpr int kWavgenWord = 151;          // 20 words: WAVGEN at generation time
// Buffers of the generation and the re-ordering.
constexpr int kClearBufferWords = 40960;
constexpr int kTransposeBufferWords = 40926;
// Rows of the transposition written at once (words).
constexpr int kTransposeSlabWords = 1 << 22;
// Most words TRANSP keeps of the sectors that its runs of a column end
// inside (one sector per column, and only for columns of at least four
// sectors), so that it reads each sector once.
constexpr int kTransposeKeptWords = 1 << 24;
// Time-step rows gathered at once by SHUFF2 (words).
constexpr int kGatherRowWords = 1 << 22;

// The 26-word header of the stored simulation: H(1) LEV, H(2) NORAN,
// H(3) MPOINT, H(4) IPSTA1, H(5) IPSTA2, H(6..9) IYMAX, IYMIN, IXMAX, ISTOP,
// H(10..21) addresses of ZPOINT, DLEX, LREM, RCOEFF, BCUTY, IUPLOW, NPOLEV,
// NLINE, NCOUL, POINTX, POINTY, POINTZ, H(22) the point-number table of
// level 1, H(23) the kinematics, H(24) NTOTAL, H(25) the cell table, H(26) NCEL.
struct SimulationHeader {
  int H[26] = {};
  int& operator()(int i) { return H[i - 1]; }
};

// Component data of a grid simulation from IPOS on (advanced): per
// direction the random phases from ISEED, the angular frequencies
// (k - 1) DELOM, per direction the spectral density share, the wave numbers,
// per level the two depth factors. Prints the seeds. Failures show in the
// storage's error flag.
void RAMP83(int M, float HS, float TZ, float SIGMAA, float SIGMAB, float GAMMA, float ALPHA, int ISPT, float TWOPI,
            float GRAV, int ISEED, const float* EPART, int NELDIR, int IFIL, int& IPOS, float DEPTH,
            const float* ZPOINT, int LEV, float TCUT, int& NORAN, int& MPOINT, float& DELOM, float& FHIGH, float& DT,
            float& OMCUT, int& IPSTA1, int& IPSTA2);

// Clears the (MPOINT + 1)(NPOLEV1 + 6 NTOTAL) words of the generated format from IP.
void CLRBUF(int IFIL, int IP, int MPOINT, int NTOTAL, int NPOLEV1);

// The kinematics contributions of every grid line of level L for every
// direction, added into the generated format from IPKIN; HIGH keeps the word
// after the highest word written. NPTS returns the points of the last line.
void GRIKIN(int L, int NELDIR, int NORAN, int IFIL, int M, int MPOINT, float DELOM, int& NPTS, int IPSTA1, int IPKIN,
            int NPOLEV1, int& HIGH);

// Adds the series of direction d (angle cosine and sine) to the NPTS points
// LIST of level L, which lie at the distance s0 along the direction.
void BLKKIN(float s0, int L, int d, int NELDIR, int NORAN, int IFIL, int M, int MPOINT, float DELOM, int NPTS,
            float cosb, float sinb, int IPSTA1, int IPKIN, const int* LIST, int NPOLEV1, int& HIGH);

// Prints NW words from IP one a line; IERR -2 for more than 40960 words,
// -1 on a storage failure.
void WKNDMP(int IFIL, int IP, int NW, int& IERR);

// Generates the grid simulation on MD-file IFIL: allocates NWMDAL words from
// IPMDAL, writes the components, the grid description, the directory, the
// header and the WAVGEN copy, and the kinematics in the generated format.
// IERR -1 (storage or a called routine failed), -3 (the kinematics reach
// beyond the allocation), -4 (more than 10 levels).
struct EnvironmentConstants;
struct WAVGEN;
struct XYCORN;
void GRISIM(int IFIL, float DEPTH, const EnvironmentConstants& constants, WAVGEN& wavgen, const XYCORN& corners,
            float gridValue, int& IPMDAL, int& NWMDAL, int& IERR);
// GRISIM with the routines that write the component data (as RAMP83) and
// add the kinematics of a level (as GRIKIN) given: the one-sea variant
// passes its own.
using ComponentSetup = void (*)(int M, float HS, float TZ, float SIGMAA, float SIGMAB, float GAMMA, float ALPHA,
                                int ISPT, float TWOPI, float GRAV, int ISEED, const float* EPART, int NELDIR,
                                int IFIL, int& IPOS, float DEPTH, const float* ZPOINT, int LEV, float TCUT,
                                int& NORAN, int& MPOINT, float& DELOM, float& FHIGH, float& DT, float& OMCUT,
                                int& IPSTA1, int& IPSTA2);
using KinematicsOfLevel = void (*)(int L, int NELDIR, int NORAN, int IFIL, int M, int MPOINT, float DELOM,
                                   int& NPTS, int IPSTA1, int IPKIN, int NPOLEV1, int& HIGH);
void generate_grid_simulation(int IFIL, float DEPTH, const EnvironmentConstants& constants, WAVGEN& wavgen,
                              const XYCORN& corners, float gridValue, int& IPMDAL, int& NWMDAL, int& IERR,
                              ComponentSetup components, KinematicsOfLevel kinematics);

// The one-sea simulation: component set-up with the frequencies chosen by
// SPECTR_SEA1SIM for NGIVEN components (ICOUNT is handed on unused), its
// own generation (the number of components from WAVGEN word 6, the
// exponent M chosen from it and stored in word 15) and the kinematics of a
// level as GRIKIN.
void RAMP83_SEA1SIM(int NGIVEN, int ICOUNT, float HS, float TZ, float SIGMAA, float SIGMAB, float GAMMA,
                    float ALPHA, int ISPT, float TWOPI, float GRAV, int ISEED, const float* EPART, int NELDIR,
                    int IFIL, int& IPOS, float DEPTH, const float* ZPOINT, int LEV, float TCUT, int M, int& NORAN,
                    int& MPOINT, float& DELOM, float& FHIGH, float& DT, float& OMCUT, int& IPSTA1, int& IPSTA2);
void GRISIM_SEA1SIM(int IFIL, float DEPTH, const EnvironmentConstants& constants, WAVGEN& wavgen,
                    const XYCORN& corners, float gridValue, int& IPMDAL, int& NWMDAL, int& IERR);
void GRIKIN_SEA1SIM(int L, int NELDIR, int NORAN, int IFIL, int M, int MPOINT, float DELOM, int& NPTS, int IPSTA1,
                    int IPKIN, int NPOLEV1, int& HIGH);
// Exponent M of the one-sea simulation for N components: the smallest with
// 2**M/2 + 1 >= N (at least 2), and the time step of its series.
int one_sea_exponent(int N);
float one_sea_time_step(int M);

// The cell table: every square of a level below the first whose four corners
// are points and have points of the level above at the same x, y; stored on
// IFIL with its address and count in the header. IERR -1 on a storage failure.
void CELNUM(int IFIL, int& IERR);
// The generated format transposed into time-step rows on IFIL2 (from IP2).
void SHUFF1(int IFIL, int IFIL2, int& IP2, int& IERR);
// Transposes the M x N matrix at IP1 of MDFIL1 (by columns) into rows at IP2
// of MDFIL2: slabs of full rows, each filled from every column's run of its
// rows (up to NSUB columns at a time in the buffer BUF of NW words, at least
// NSUB (MSUB + 1)) and written as one run.
void TRANSP(int IP1, int MDFIL1, int IP2, int MDFIL2, int M, int N, int MSUB, int NSUB, int NW, float* BUF,
            int& IERR);
// The final format: for every cell and time step its 8 points of 7 values.
// LAST the highest word written; IERR -1 storage failure, -2 addresses.
void SHUFF2(int IFIL2, int IP2, int IFIL, int& LAST, int& IERR);

// Largest number of levels the file layout can take: the level directory
// holds levels 1 to 10 at words 100 to 109 and, where the grid's capacity
// is raised above 10 levels, levels 11 to 25 at the free words 136 to 150.
constexpr int kMostLevels = 25;
// Word of the level directory that holds level L.
constexpr int level_directory_word(int L) { return L <= 10 ? kLevelDirectoryWord + L - 1 : 125 + L; }
// The level directory (address of each level's point-number table, 0 beyond LEV).
void read_level_directory(int IFIL, int LEV, int* directory);

// Reads the header of the stored simulation (words 110 to 135).
void read_simulation_header(int IFIL, SimulationHeader& h);

// Forgets the component blocks kept from the last read of the grid file.
void reset_grid_component_cache();
