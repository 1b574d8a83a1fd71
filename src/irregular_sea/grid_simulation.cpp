// Generation of the grid simulation on the kinematics file: components,
// grid description and the kinematics of every point in the generated format.
#include "irregular_sea/grid_simulation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "frame/page.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/grid_geometry.h"
#include "irregular_sea/levels.h"
#include "irregular_sea/random_phases.h"
#include "irregular_sea/rps.h"
#include "irregular_sea/sea_print.h"
#include "irregular_sea/spectra.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "storage/storage_services.h"
#include "waves/linear_dispersion.h"

namespace {

// Storage calls report trouble through the shared gSAFE.IERR, not through a return value, so each
// group of reads or writes is followed by this test before its data are used.
bool storage_failed() { return gSAFE.IERR < 0; }

// The 0.1 keeps a whole number held as a real from dropping by one: 12.99999 becomes 13.09999 and
// gives 13.
int truncated(float v) { return int_sat(v + 0.1f); }

// Component blocks read from the file, kept while they belong to the same area.
struct ComponentCache {
  // File and start address of the area in blocks; together with NORAN and NELDIR they form the key
  // that components() compares.
  int IFIL = 0, IPSTA1 = 0;
  GridComponentBlocks blocks;
};
// constinit demands a constant initial value, so a member added to the cache that needs run-time
// construction stops the build.
constinit ComponentCache gComponentCache;

// Reads the component blocks of the area at IPSTA1.
const GridComponentBlocks& load_components(int IFIL, int IPSTA1, int NORAN, int NELDIR, int LEV) {
  // Reads the whole area in one transfer. The word layout behind resize must therefore match the
  // order in which the component set-up writes: phases by direction, frequencies, spectrum by
  // direction, wave numbers, then two depth factors per level. Callers test storage_failed()
  // before they use the result, because the key is set without looking at the outcome.
  ComponentCache& c = gComponentCache;
  c.blocks.resize(NORAN, NELDIR, LEV);
  int ip = IPSTA1;
  MARD02(IFIL, ip, static_cast<int>(c.blocks.words.size()), c.blocks.words.data());
  c.IFIL = IFIL;
  c.IPSTA1 = IPSTA1;
  return c.blocks;
}

// The blocks in memory when they belong to the area, otherwise read (with
// the number of levels of the header).
const GridComponentBlocks& components(int IFIL, int IPSTA1, int NORAN, int NELDIR) {
  // LEV is not part of the key, and the header is read just on a miss. The reference returned
  // points into the one static cache, so the next load overwrites what it refers to.
  const ComponentCache& c = gComponentCache;
  if (c.IFIL == IFIL && c.IPSTA1 == IPSTA1 && c.blocks.NORAN == NORAN && c.blocks.NELDIR == NELDIR) return c.blocks;
  SimulationHeader h;
  read_simulation_header(IFIL, h);
  return load_components(IFIL, IPSTA1, NORAN, NELDIR, std::clamp(h(1), 0, gGridCapacity.levels));
}

// Words of the allocation for 2**M time points: the largest component data,
// kinematics and description of a grid of the capacities, and 200 to spare
// (13725 N + 32 (N/2) + 23038 for 15 x 15 points and 10 levels).
long long allocation_words(int N) {
  // For 15 x 15 points and 10 levels, level1 is 225, points 2250, blocks 32 and description 9081.
  // Each point has six series and each level 1 point one more for the elevation, hence 225 + 6 *
  // 2250 = 13725 series of N + 1 values. With N = 8192 the total is 112589310 words. The sum is
  // formed in long long because larger capacities can pass the int range, which the caller tests.
  const GridCapacity& c = gGridCapacity;
  const long long level1 = static_cast<long long>(c.lines) * c.columns;
  const long long points = level1 * c.levels;
  const long long blocks = 2 * 5 + 2 + 2LL * c.levels;
  const long long description = 6 + 3LL * c.levels + 3 * 5 + 3LL * c.levels + 3 * points + c.levels * level1;
  return blocks * (N / 2 + 1) + (level1 + 6 * points) * (N + 1) + description + 200;
}

// Series s of the generated format from IPKIN.
long long series_address(int IPKIN, int s, int NT) { return IPKIN + static_cast<long long>(s - 1) * NT; }

// Series number of quantity q (1..7 on level 1, q - 1 below) of point P.
int series_of(int P, int q, int NPOLEV1) { return P <= NPOLEV1 ? 7 * (P - 1) + q : 7 * NPOLEV1 + 6 * (P - NPOLEV1 - 1) + (q - 1); }

// A point's series increased by factor times y (read, add, write in place).
void add_series(int IFIL, long long address, int NT, const float* y, float factor, std::vector<float>& buffer,
                int& HIGH) {
  // A zero factor would leave the stored series as it is, so both transfers are saved, for
  // instance the sine part when sinb is 0. After a storage failure nothing more is read or
  // written.
  if (factor == 0.0f || storage_failed()) return;
  int ip = static_cast<int>(address);
  MARD02(IFIL, ip, NT, buffer.data());
  for (int j = 0; j < NT; ++j) buffer[static_cast<std::size_t>(j)] += factor * y[j];
  // The address is set again so that the sum goes back over the words it was read from, whatever
  // the read did to ip.
  ip = static_cast<int>(address);
  MAWT02(IFIL, ip, NT, buffer.data());
  // HIGH is the first word after the highest series written so far, not the last word used; the
  // final size check depends on that.
  HIGH = std::max(HIGH, static_cast<int>(std::min<long long>(address + NT, INT_MAX)));
}

void trace_reals(const char* label, const float* v, int n) { print_rows(label, v, n); }
void trace_ints(const char* label, const int* v, int n) {
  for (int i = 0; i < n; i += 10) ListingWrite(1, "(A,10I8)", label, rio::arr(v + i, std::min(10, n - i)));
}

}  // namespace

// Sets up the frequency axis and writes the component blocks one after another from IPOS, which
// the writes move forward. IPSTA1 keeps the first word and IPSTA2 the word after the last. The
// order of the writes is the file layout that load_components reads back, so a block moved, added
// or left out here must be changed there and in allocation_words too.
void RAMP83(int M, float HS, float TZ, float SIGMAA, float SIGMAB, float GAMMA, float ALPHA, int ISPT, float TWOPI,
            float GRAV, int ISEED, const float* EPART, int NELDIR, int IFIL, int& IPOS, float DEPTH,
            const float* ZPOINT, int LEV, float TCUT, int& NORAN, int& MPOINT, float& DELOM, float& FHIGH, float& DT,
            float& OMCUT, int& IPSTA1, int& IPSTA2) {
  SimulationComponentTables& t = gSimulationComponentTables;
  const int NT = 1 << M;
  MPOINT = NT;
  // NT / 2 + 1 counts the frequencies from zero to the cut-off with both ends, 513 for M = 10,
  // unless the table capacity is smaller.
  NORAN = std::min(NT / 2 + 1, kMaxGridComponents);
  FHIGH = 1.0f / TCUT;
  // Two time steps make one cut-off period, so OMCUT is the highest frequency the step can
  // resolve. With TCUT = 4 s and M = 10, DT is 2 s, DELOM is 1.5708 / 512 = 0.003068, and the
  // series repeats after 2 pi / DELOM = 2048 s, which is NT steps.
  DT = TCUT / 2.0f;
  OMCUT = TWOPI / TCUT;
  IPSTA1 = IPOS;

  // Both variables live outside the loop so that the generator carries on from one direction to
  // the next instead of starting again from the seed.
  int state = ISEED, first = 1;
  for (int d = 1; d <= NELDIR; ++d) {
    RPHASE(first, state, NORAN);
    // PHASE holds one direction at a time, so it has to be stored before the next pass fills it
    // again.
    MAWT02(IFIL, IPOS, NORAN, t.PHASE.data());
  }
  print_seeds(ISEED, state);

  DELOM = OMCUT / static_cast<float>(NT / 2);
  t.OMEGA(1) = 0.0f;
  // A running sum: OMEGA(k) is (k - 1) DELOM apart from the rounding gathered on the way.
  for (int k = 2; k <= NORAN; ++k) t.OMEGA(k) = t.OMEGA(k - 1) + DELOM;
  MAWT02(IFIL, IPOS, NORAN, t.OMEGA.data());

  // SPECTR gets no frequencies as arguments, so the shared OMEGA table is filled first. Its result
  // is taken from PM when ISPT is 1 and from JW for every other value.
  SPECTR(NORAN, 0, HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, ISPT, GRAV);
  std::vector<float> work(static_cast<std::size_t>(NORAN)), vertical(static_cast<std::size_t>(NORAN));
  const float* S = ISPT == 1 ? t.PM.data() : t.JW.data();
  for (int d = 1; d <= NELDIR; ++d) {
    // One spectrum serves all directions; EPART gives the share of it that belongs to direction d.
    for (int k = 0; k < NORAN; ++k) work[static_cast<std::size_t>(k)] = EPART[d - 1] * S[k];
    MAWT02(IFIL, IPOS, NORAN, work.data());
  }
  std::vector<float> wk(static_cast<std::size_t>(NORAN));
  // The wave number depends on frequency and depth but not on direction, so a single block is
  // enough for all directions.
  for (int k = 1; k <= NORAN; ++k) {
    int niter = 0;
    WK503(t.OMEGA(k), wk[static_cast<std::size_t>(k - 1)], GRAV, DEPTH, 1.0e-5f, niter);
  }
  MAWT02(IFIL, IPOS, NORAN, wk.data());
  // Two blocks per level, the factors in work first and those in vertical second; the reader
  // relies on this pairing.
  for (int L = 1; L <= LEV; ++L) {
    for (int k = 0; k < NORAN; ++k) {
      depth_factors(wk[static_cast<std::size_t>(k)], DEPTH, ZPOINT[L - 1], work[static_cast<std::size_t>(k)],
                    vertical[static_cast<std::size_t>(k)]);
    }
    MAWT02(IFIL, IPOS, NORAN, work.data());
    MAWT02(IFIL, IPOS, NORAN, vertical.data());
  }
  IPSTA2 = IPOS;
}

// The kinematics are added to what the file already holds, so their whole area must be zero before
// the first BLKKIN. The loop depends on MAWT02 moving ip past the words it wrote.
void CLRBUF(int IFIL, int IP, int MPOINT, int NTOTAL, int NPOLEV1) {
  const std::vector<float> zeros(kClearBufferWords, 0.0f);
  // Seven series for a level 1 point and six for a lower one come to NPOLEV1 + 6 NTOTAL. With 20
  // points on level 1, 50 in all and MPOINT = 1024, that is 320 series of 1025 values, or 328000
  // words.
  long long left = static_cast<long long>(MPOINT + 1) * (NPOLEV1 + 6LL * NTOTAL);
  int ip = IP;
  while (left > 0 && !storage_failed()) {
    const int n = static_cast<int>(std::min<long long>(left, kClearBufferWords));
    MAWT02(IFIL, ip, n, zeros.data());
    left -= n;
  }
}

// Adds the waves of direction d to the points of one grid line. All points in LIST share the
// distance s0 along the wave direction and therefore the same series, so each quantity is
// transformed once and then added point by point. Contributions of the other directions reach the
// same words in later calls, which is why the series are read, increased and written back.
void BLKKIN(float s0, int L, int d, int NELDIR, int NORAN, int IFIL, int M, int MPOINT, float DELOM, int NPTS,
            float cosb, float sinb, int IPSTA1, int IPKIN, const int* LIST, int NPOLEV1, int& HIGH) {
  const GridComponentBlocks& c = components(IFIL, IPSTA1, NORAN, NELDIR);
  if (storage_failed() || L < 1 || L > c.LEV) return;
  // A series has MPOINT + 1 values, and this length is also the spacing of the series on the file.
  const int NT = MPOINT + 1;
  std::vector<float> series(static_cast<std::size_t>(NT)), buffer(static_cast<std::size_t>(NT));
  // line_series leaves its result in the shared transform block; run copies it out before it is
  // added to the points.
  const float* y = gRpsTransformBlock.RPSY.data();
  auto run = [&](GridQuantity q) {
    line_series(c, q, L, d, s0, M, MPOINT, DELOM);
    std::copy(y, y + NT, series.begin());
  };
  struct Step {
    GridQuantity q;
    int first, second;  // series q of level 1 (second 0: none)
    bool shared;        // cosine to the first, sine to the second
  };
  // The numbers are the level 1 positions of a point's series: 1 elevation, 2 and 3 horizontal
  // velocity in x and y, 4 vertical velocity, 5 to 7 the accelerations in the same order. One
  // horizontal transform serves both x and y through the cosine and sine of the direction.
  const Step steps[] = {{GridQuantity::Elevation, 1, 0, false},
                        {GridQuantity::HorizontalVelocity, 2, 3, true},
                        {GridQuantity::VerticalVelocity, 4, 0, false},
                        {GridQuantity::HorizontalAcceleration, 5, 6, true},
                        {GridQuantity::VerticalAcceleration, 7, 0, false}};
  for (const Step& st : steps) {
    // Lower levels have no elevation series; without this skip, q = 1 would give them the last
    // series of the point before.
    if (st.q == GridQuantity::Elevation && L != 1) continue;
    run(st.q);
    for (int i = 0; i < NPTS && !storage_failed(); ++i) {
      const int P = LIST[i];
      const float f1 = st.shared ? cosb : 1.0f;
      // With NPOLEV1 = 20, series 2 of point 3 is number 7 * 2 + 2 = 16, while for point 25 it is
      // 140 + 6 * 4 + 1 = 165, since lower points start at quantity 2.
      add_series(IFIL, series_address(IPKIN, series_of(P, st.first, NPOLEV1), NT), NT, series.data(), f1, buffer, HIGH);
      if (st.second > 0) {
        add_series(IFIL, series_address(IPKIN, series_of(P, st.second, NPOLEV1), NT), NT, series.data(), sinb, buffer,
                   HIGH);
      }
    }
  }
}

// Computes one level by walking the grid lines of every direction and passing each to BLKKIN. The
// number of levels comes from the header on the file, so the header must be written before the
// first call. On return NPTS is the point count of the last line handled.
void GRIKIN(int L, int NELDIR, int NORAN, int IFIL, int M, int MPOINT, float DELOM, int& NPTS, int IPSTA1, int IPKIN,
            int NPOLEV1, int& HIGH) {
  SimulationHeader h;
  read_simulation_header(IFIL, h);
  if (storage_failed()) return;
  // Loads without asking the cache, so the level starts from what the file holds now; the BLKKIN
  // calls below then find the blocks in memory.
  load_components(IFIL, IPSTA1, NORAN, NELDIR, std::clamp(h(1), 0, gGridCapacity.levels));
  if (storage_failed()) return;
  grid_lines(L, NELDIR, [&](int d, float c, float s, float s0, const std::vector<int>& points) {
    // The callback cannot stop grid_lines, so after a failure the remaining lines pass through
    // without work.
    if (storage_failed()) return;
    NPTS = static_cast<int>(points.size());
    BLKKIN(s0, L, d, NELDIR, NORAN, IFIL, M, MPOINT, DELOM, NPTS, c, s, IPSTA1, IPKIN, points.data(), NPOLEV1, HIGH);
  });
}

// IERR becomes -2 when NW exceeds the buffer limit and -1 on a storage failure, and is left
// untouched on success, so the caller sets it beforehand.
void WKNDMP(int IFIL, int IP, int NW, int& IERR) {
  if (NW > kClearBufferWords) {
    IERR = -2;
    print_error_return("WKNDMP", IERR);
    ListingWrite(1, "(A,A,I10,A,I10)", " PROBLEM TOO BIG FOR COMMON /FWORK/,", " NWWKIN=", NW, " MBUF =",
                 kClearBufferWords);
    return;
  }
  std::vector<float> buffer(static_cast<std::size_t>(std::max(NW, 0)));
  int ip = IP;
  MARD02(IFIL, ip, NW, buffer.data());
  if (storage_failed()) {
    IERR = -1;
    print_error_return("WKNDMP", IERR);
    return;
  }
  for (int i = 0; i < NW; ++i) ListingWrite(1, "(A,I11,G15.6)", " WKNDMP WKNBUF:", IP + i, buffer[static_cast<std::size_t>(i)]);
}

// The first ten addresses lie together in the fixed words and those of levels 11 and up in a
// second place. directory needs room for ten entries even when LEV is smaller, and for up to
// kMostLevels when it is larger.
void read_level_directory(int IFIL, int LEV, int* directory) {
  int ip = kLevelDirectoryWord;
  MARI02(IFIL, ip, 10, directory);
  if (LEV > 10) {
    ip = level_directory_word(11);
    MARI02(IFIL, ip, std::min(LEV, kMostLevels) - 10, directory + 10);
  }
}

void read_simulation_header(int IFIL, SimulationHeader& h) {
  int ip = kHeaderWord;
  MARI02(IFIL, ip, 26, h.H);
}

// The standard simulation: the common generator with RAMP83 as component set-up and GRIKIN as
// kinematics. Another pair with the same signatures can reuse the grid and file description.
void GRISIM(int IFIL, float DEPTH, const EnvironmentConstants& constants, WAVGEN& wavgen, const XYCORN& corners,
            float gridValue, int& IPMDAL, int& NWMDAL, int& IERR) {
  generate_grid_simulation(IFIL, DEPTH, constants, wavgen, corners, gridValue, IPMDAL, NWMDAL, IERR, RAMP83, GRIKIN);
}

// Runs in stages: allocation, levels, components, grid geometry, description, kinematics, return
// of unused words. A stage starts only while IERR is not negative, and IERR is written only on
// failure, so it must come in as zero or more. The description goes to the file before the
// kinematics because the latter are found through it. Errors meet in one block at the end that
// prints the cause.
void generate_grid_simulation(int IFIL, float DEPTH, const EnvironmentConstants& constants, WAVGEN& wavgen,
                              const XYCORN& corners, float gridValue, int& IPMDAL, int& NWMDAL, int& IERR,
                              ComponentSetup components, KinematicsOfLevel kinematics) {
  const int lev = sea_trace_level();
  const GridCapacity& cap = gGridCapacity;
  SimulationPointTables& p = gSimulationPointTables;
  SimulationGridArrays& g = gSimulationGridArrays;
  clear_grid_tables();
  // A new simulation may get the same file, address and sizes as the last one, in which case the
  // key alone would not reveal that the blocks are old.
  gComponentCache = ComponentCache{};
  constexpr float TWOPI = 6.2831855f;
  const float GRAV = constants.gravity;

  const int ISPT = truncated(wavgen.field(3));
  // The clamp keeps d within EPART and within WAVGEN fields 16 to 20.
  const int NELDIR = std::clamp(truncated(wavgen.field(4)), 1, 5);
  const float TCUT = wavgen.field(8), HS = wavgen.field(9), TZ = wavgen.field(10);
  float SIGMAA = 0.0f, SIGMAB = 0.0f, ALPHA = 0.0f, GAMMA = 0.0f;
  if (ISPT == 2) SIGMAA = wavgen.field(11), SIGMAB = wavgen.field(12), ALPHA = wavgen.field(13), GAMMA = wavgen.field(14);
  float EPART[5] = {};
  for (int d = 1; d <= NELDIR; ++d) EPART[d - 1] = wavgen.field(15 + d);
  const int M = truncated(wavgen.field(15));
  const int ISEED = truncated(wavgen.field(7));
  float XC[5], YC[5];
  for (int i = 0; i < 5; ++i) XC[i] = corners.XY[2 * i], YC[i] = corners.XY[2 * i + 1];

  // The message of the cause is printed with the error return.
  enum class Cause { None, Storage, Levels, Exponent, Addressing, FixedWords } cause = Cause::None;
  int LEV = 0;
  long long high = 0;
  // Records the return code and the cause together; a later failure replaces an earlier one.
  auto fail = [&](int flag, Cause c) {
    IERR = flag;
    cause = c;
  };

  if (M < 2 || M > 13) {
    fail(-1, Cause::Exponent);
  } else {
    const int N = 1 << M;
    // The grid is not known yet, so the area is requested for the largest grid the capacities
    // allow; what stays unused is given back at the end.
    const long long words = allocation_words(N);
    NWMDAL = static_cast<int>(std::min<long long>(words, INT_MAX));
    IPMDAL = IAMD03(IFIL, NWMDAL);
    if (storage_failed() || words > INT_MAX) {
      fail(-1, Cause::Storage);
    } else if (IPMDAL <= kWavgenWord + 19) {
      // Header, level directory and WAVGEN copy are written at fixed addresses, so an area
      // starting at or before the last word of that copy would be overwritten by them.
      fail(-1, Cause::FixedWords);
    }
  }

  float RLAMIN = 2.0f * gridValue;
  const int levels = std::max(cap.levels, 10);
  std::vector<float> ZPOINT(static_cast<std::size_t>(levels)), DLEX(static_cast<std::size_t>(levels));
  std::vector<int> LREM(static_cast<std::size_t>(levels));
  if (IERR >= 0) {
    ZLEV83(TWOPI, GRAV, DEPTH, TZ, TCUT, RLAMIN, ZPOINT.data(), DLEX.data(), LEV, LREM.data());
    if (LEV > cap.levels || LEV > kMostLevels) fail(-4, Cause::Levels);
  }
  if (lev > 1 && IERR >= 0) {
    trace_reals("GRISIM ZPOINT:", ZPOINT.data(), LEV);
    trace_reals("GRISIM DLEX  :", DLEX.data(), LEV);
    trace_ints("GRISIM LREM  :", LREM.data(), LEV);
    ListingWrite(1, "(A,I8)", " GRISIM LEV   =", LEV);
    ListingWrite(1, "(A,G11.4,A,G11.4)", " GRISIM CUTOFF=", TCUT, " RLAMIN=", RLAMIN);
  }

  int NORAN = 0, MPOINT = 0, IPSTA1 = 0, IPSTA2 = 0;
  float DELOM = 0.0f, FHIGH = 0.0f, DELTAT = 0.0f, OMCUT = 0.0f;
  if (IERR >= 0) {
    int ipos = IPMDAL;
    components(M, HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, ISPT, TWOPI, GRAV, ISEED, EPART, NELDIR, IFIL, ipos, DEPTH,
           ZPOINT.data(), LEV, TCUT, NORAN, MPOINT, DELOM, FHIGH, DELTAT, OMCUT, IPSTA1, IPSTA2);
    if (storage_failed()) fail(-1, Cause::Storage);
    // Comes after the storage test and replaces its cause; the error return is then printed
    // without a further message.
    if (NORAN < 1) fail(-1, Cause::None);  // no components were chosen
  }
  if (lev > 1 && IERR >= 0) {
    ListingWrite(1, "(A,G11.4,A,G11.4,A,G11.4,A,G11.4)", " GRISIM DELOM =", DELOM, " FHIGH =", FHIGH, " DELTAT=",
                 DELTAT, " OMCUT =", OMCUT);
    ListingWrite(1, "(A,I11,A,I11,A,I11,A,I11)", " GRISIM NORAN =", NORAN, " MPOINT=", MPOINT, " IPSTA1=", IPSTA1,
                 " IPSTA2=", IPSTA2);
  }

  // Grid geometry, level by level.
  float RCOEFF[5] = {}, BCUTY[5] = {};
  int IYMAX = 0, IYMIN = 0, IXMAX = 0, ISTOP = 0, IUPLOW[5] = {};
  if (IERR >= 0) {
    int status = 0;
    PENTA(XC, YC, RCOEFF, BCUTY, IYMAX, IYMIN, IXMAX, IUPLOW, ISTOP, status);
    int nline = 0, ncoul = 0;
    // Level 1 is laid out from the contour itself with spacing DLEX[0]; the lower levels get their
    // line and column counts from PENLOW in the loop.
    if (status >= 0) CNTOUR(RCOEFF, BCUTY, IYMAX, IYMIN, IXMAX, DLEX[0], XC, YC, ISTOP, nline, ncoul, status);
    if (lev > 1 && status >= 0) {
      trace_reals("GRISIM RCOEFF:", RCOEFF, 5);
      trace_reals("GRISIM BCUTY :", BCUTY, 5);
      ListingWrite(1, "(A,I8,A,I8,A,I8)", " GRISIM IYMAX =", IYMAX, " IYMIN =", IYMIN, " IXMAX =", IXMAX);
      ListingWrite(1, "(A,I8)", " GRISIM ISTOP =", ISTOP);
      trace_ints("GRISIM IUPLOW:", IUPLOW, 5);
    }
    for (int L = 1; L <= LEV && status >= 0; ++L) {
      if (L > 1) {
        int nl = 0, nc = 0;
        // ZPOINT[L - 2] is the level above and DLEX[L - 1] the spacing of this one. The new counts
        // go to nl and nc first because the call still takes those of the level above.
        PENLOW(ZPOINT[L - 2], XC, YC, 110.0f, 100.0f, DEPTH, DLEX[L - 1], nline, ncoul, RCOEFF, nl, nc, status);
        nline = nl, ncoul = nc;
        if (status < 0) break;
      }
      int npoint = 0;
      // NTOTAL is passed as the number of points on the levels above and raised only after the
      // call. With 20 points on level 1, level 2 is entered with 20.
      CELTAB(ZPOINT.data(), L, nline, ncoul, p.NTOTAL, npoint);
      p.NPOLEV[static_cast<std::size_t>(L - 1)] = npoint;
      p.NLINE[static_cast<std::size_t>(L - 1)] = nline;
      p.NCOUL[static_cast<std::size_t>(L - 1)] = ncoul;
      p.NTOTAL += npoint;
      if (lev > 1) {
        for (int j = 1; j <= std::min(nline, cap.lines); ++j) {
          std::vector<int> row;
          for (int i = 1; i <= std::min(ncoul, cap.columns); ++i) row.push_back(g.ind(j, i));
          trace_ints("GRISIM INDARR:", row.data(), static_cast<int>(row.size()));
        }
        trace_reals("GRISIM XCOORD:", g.XCOORD.data(), std::min(ncoul, cap.columns));
        trace_reals("GRISIM YCOORD:", g.YCOORD.data(), std::min(nline, cap.lines));
        ListingWrite(1, "(A,I8,A,I8,A,I8)", " GRISIM NLINE =", nline, " NCOUL =", ncoul, " NTOT  =", npoint);
      }
    }
    if (status < 0) fail(status == -1 ? -1 : status, Cause::None);
  }

  // Scalars, description arrays and point-number tables from IPSTA2.
  SimulationHeader h;
  // Zero-filled, so that directory words of levels that do not exist are stored as 0.
  int directory[kMostLevels] = {};
  if (IERR >= 0) {
    const int NTOTAL = p.NTOTAL;
    int ip = IPSTA2;
    // These six have no header word of their own; they start at IPSTA2, which is header word 5.
    const float scalars[6] = {TCUT, RLAMIN, DELOM, FHIGH, DELTAT, OMCUT};
    MAWT02(IFIL, ip, 6, scalars);
    auto reals = [&](int word, const float* v, int n) {
      // The address is noted before the write, since the write moves ip on to the next array.
      h(word) = ip;
      MAWT02(IFIL, ip, n, v);
    };
    auto ints = [&](int word, const int* v, int n) {
      h(word) = ip;
      MAWI02(IFIL, ip, n, v);
    };
    reals(10, ZPOINT.data(), LEV);
    reals(11, DLEX.data(), LEV);
    ints(12, LREM.data(), LEV);
    reals(13, RCOEFF, 5);
    reals(14, BCUTY, 5);
    ints(15, IUPLOW, 5);
    ints(16, p.NPOLEV.data(), LEV);
    ints(17, p.NLINE.data(), LEV);
    ints(18, p.NCOUL.data(), LEV);
    reals(19, p.POINTX.data(), NTOTAL);
    reals(20, p.POINTY.data(), NTOTAL);
    reals(21, p.POINTZ.data(), NTOTAL);
    for (int L = 1; L <= LEV; ++L) {
      // Tables are packed to the actual nl x nc numbers, row by row, so entry (j, i) lies at the
      // directory address plus (j - 1) nc + i - 1.
      directory[L - 1] = ip;
      const int nl = p.NLINE[static_cast<std::size_t>(L - 1)], nc = p.NCOUL[static_cast<std::size_t>(L - 1)];
      std::vector<int> row(static_cast<std::size_t>(std::max(nc, 0)));
      for (int j = 1; j <= nl; ++j) {
        for (int i = 1; i <= nc; ++i) row[static_cast<std::size_t>(i - 1)] = p.poref(L, j, i);
        MAWI02(IFIL, ip, nc, row.data());
      }
    }
    h(1) = LEV;
    h(2) = NORAN;
    h(3) = MPOINT;
    h(4) = IPSTA1;
    h(5) = IPSTA2;
    h(6) = IYMAX, h(7) = IYMIN, h(8) = IXMAX, h(9) = ISTOP;
    h(22) = directory[0];
    // The first word after the last point-number table is where the kinematics begin.
    h(23) = ip;
    h(24) = NTOTAL;
    const int NPOLEV1 = p.NPOLEV[0];
    CLRBUF(IFIL, h(23), MPOINT, NTOTAL, NPOLEV1);
    int w = kLevelDirectoryWord;
    MAWI02(IFIL, w, 10, directory);
    if (LEV > 10) {
      w = level_directory_word(11);
      MAWI02(IFIL, w, LEV - 10, directory + 10);
    }
    // Must be on the file before the kinematics loop, because GRIKIN reads the number of levels
    // from it.
    w = kHeaderWord;
    MAWI02(IFIL, w, 24, h.H);
    float copy[20];
    for (int k = 1; k <= 20; ++k) copy[k - 1] = wavgen.field(k);
    w = kWavgenWord;
    MAWT02(IFIL, w, 20, copy);
    if (storage_failed()) fail(-1, Cause::Storage);

    if (lev > 1 && IERR >= 0) {
      trace_reals("GRISIM POINTX:", p.POINTX.data(), NTOTAL);
      trace_reals("GRISIM POINTY:", p.POINTY.data(), NTOTAL);
      trace_reals("GRISIM POINTZ:", p.POINTZ.data(), NTOTAL);
      ListingWrite(1, "(A,I8)", " GRISIM NTOTAL=", NTOTAL);
      for (int L = 1; L <= LEV; ++L)
        for (int j = 1; j <= p.NLINE[static_cast<std::size_t>(L - 1)]; ++j) {
          std::vector<int> row;
          for (int i = 1; i <= p.NCOUL[static_cast<std::size_t>(L - 1)]; ++i) row.push_back(p.poref(L, j, i));
          trace_ints("GRISIM NPOREF:", row.data(), static_cast<int>(row.size()));
        }
      trace_ints("GRISIM NPOLEV:", p.NPOLEV.data(), LEV);
    }

    // The kinematics, level by level.
    int HIGH = 1;
    for (int L = 1; L <= LEV && IERR >= 0; ++L) {
      int npts = 0;
      kinematics(L, NELDIR, NORAN, IFIL, M, MPOINT, DELOM, npts, IPSTA1, h(23), NPOLEV1, HIGH);
      if (storage_failed()) fail(-1, Cause::Storage);
    }
    high = HIGH;
    // The written part of the area, counted from where the storage put it.
    if (IERR >= 0) {
      // high is one past the last word written, so the difference is a word count. With IPMDAL =
      // 1001, high = 5001 and NWMDAL = 5000, 4000 words are used and the 1000 from word 5001 on
      // are returned.
      const long long written = high - IPMDAL;
      if (written > NWMDAL) {
        fail(-3, Cause::Addressing);
      } else if (written < NWMDAL) {
        REMD03(IFIL, static_cast<int>(high), static_cast<int>(NWMDAL - written));
        if (storage_failed()) fail(-1, Cause::Storage);
      }
    }
    if (lev > 1 && IERR >= 0) trace_ints("GRISIM IHELP :", h.H, 24);
    // The full dump belongs to trace level 8 exactly, not to higher ones. A dump that does not fit
    // WKNDMP's buffer ends the whole generation with -1.
    if (lev == 8 && IERR >= 0) {
      const long long nw = static_cast<long long>(MPOINT + 1) * (NPOLEV1 + 6LL * NTOTAL);
      ListingWrite(1, "(A,A,I11,A,I11)", " GRISIM WAVE KINEMATICS FILE IN GENERATED FORMAT:", " IP=", h(23), " NW=",
                   static_cast<int>(std::min<long long>(nw, INT_MAX)));
      int status = 0;
      WKNDMP(IFIL, h(23), static_cast<int>(std::min<long long>(nw, INT_MAX)), status);
      if (status < 0) fail(-1, Cause::None);
    }
  }

  // Storage failures and causes already reported elsewhere get just the error return line; the
  // others add a message with the offending value.
  if (IERR < 0) {
    print_error_return("GRISIM", IERR);
    switch (cause) {
      case Cause::Levels:
        ListingWrite(2, "(A,I10,/,A,A)", " NUMBER OF GRID LEVELS TOO LARGE, LEV=", LEV,
                     " POSSIBLE ACTION: INCREASE TCUT PARAMETER", " ON CARD TYPE SEASIM.");
        break;
      case Cause::Addressing:
        ListingWrite(2, "(A,/,A,I2,A,I10,A,I10)", " MD-FILE ADDRESSING INCONSISTANCY,", " IFIL=", IFIL, " NWMDAL=",
                     NWMDAL, " NWMDWR=", static_cast<int>(std::min<long long>(high - IPMDAL, INT_MAX)));
        break;
      case Cause::Exponent:
        ListingWrite(1, "(A,I10)", " NUMBER OF TIME POINTS 2**M OUTSIDE 2**2 TO 2**13, M=", M);
        break;
      case Cause::FixedWords:
        ListingWrite(1, "(A,I10)", " SIMULATION AREA WOULD COVER THE FIXED WORDS 100 TO 170, IPMDAL=", IPMDAL);
        break;
      case Cause::Storage:
      case Cause::None: break;
    }
  }
}

// For use when the file contents may change under an unchanged key; the next components() call
// then reads again.
void reset_grid_component_cache() { gComponentCache = ComponentCache{}; }
