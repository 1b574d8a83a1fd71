// Sea input from a user file: reading, Fourier analysis, statistics, tails,
// the refined frequency grid and the plan of the simulation's inverse FFT.
#include "spectra/sea_input.h"

#include <fftw3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "frame/page.h"
#include "platform/block.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "spectra/sea_memory.h"

// Turns a user's sea file into the frequency grid and FFT plan from which a simulation makes its
// sea. Card values and results are held in gSeaInputModule. sea_input_open fills the card values
// and passes them to SEIRD1 (surface elevation over time) or SEIRD2 (ready spectrum). Both readers
// fix the record range, load the columns, take statistics and cut tails through SEISTA, and let
// SEIGRD refine the grid. SEIGRD sets NUM_SIM, so SEIPLN can plan the inverse transform only after
// a reader has succeeded. Routines such as SEIDFT, SEISYN and SEIWIN work on the caller's arrays
// alone.
constinit SeaInputModule gSeaInputModule;

// The module keeps the plan behind a void pointer, so the cast back to the FFTW type is made here.
// The plan must come from the single-precision library (fftwf).
void FftPlanDeleter::operator()(void* plan) const {
  if (plan) fftwf_destroy_plan(static_cast<fftwf_plan>(plan));
}

void reset_sea_input() { reset_block(gSeaInputModule); }

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kLn2 = 0.6931472f;
// Largest transform exponent of the sea input: beyond it the arrays of the
// simulation would not fit in memory.
constexpr int kLargestExponent = 24;

SeaInputModule& S() { return gSeaInputModule; }

void allocation_error(int stat) { ListingWrite(1, "(5X,' Array allocation error, stat=',I8)", stat); }

// Why a file cannot be used, printed after the reader's error line.
enum class Refusal { None, FailedRead, RecordRange, TooFewRecords, NoStep, GridTooLarge };

// Prints the general error line and then one line for the reason. With Refusal::None the general
// line stands alone, as when the file could not be opened for counting; sea_input_open then adds
// its own lines.
void error_lines(Refusal why, int record, int ioStatus) {
  const int u = gPrintControlBlock.listingUnit;
  rio::writef(u, "(/,/,4X,A,/,/)", "*** ERROR: Something went wrong during read input file specified on SEAIN card.");
  switch (why) {
    case Refusal::FailedRead:
      rio::writef(u, "(4X,'FIRST FAILED READ: RECORD',I11,', I/O STATUS',I6)", record, ioStatus);
      break;
    case Refusal::RecordRange:
      rio::writef(u, "(4X,'LAST RECORD',I11,' IS BEFORE THE FIRST RECORD',I11)", S().IREC2, S().IREC1);
      break;
    case Refusal::TooFewRecords:
      rio::writef(u, "(4X,'AT LEAST TWO RECORDS MUST BE USED, RECORDS USED:',I11)", S().NRECSI);
      break;
    case Refusal::NoStep:
      rio::writef(u, "(4X,A)", "THE TIME OR FREQUENCY STEP OF THE FILE IS NOT POSITIVE");
      break;
    case Refusal::GridTooLarge:
      rio::writef(u, "(4X,A,I3)", "THE SIMULATION NEEDS MORE POINTS THAN 2 **", kLargestExponent);
      break;
    case Refusal::None: break;
  }
}

// Trailing blanks of the fixed-length name are dropped before opening. Status OLD makes a missing
// file an error instead of creating an empty one.
int open_file(int unit, std::string_view name) {
  rio::OpenSpec openSpec;
  const std::string file(rtrim(name));
  openSpec.file = file;
  openSpec.status = "OLD";
  openSpec.action = "READ";
  return rio::open(unit, openSpec);
}

// Counts the reads of two numbers up to the end of the file.
int count_records(int unit, std::string_view name, int& count) {
  int status = open_file(unit, name);
  if (status != 0) return status;
  count = 0;
  float a = 0.0f, b = 0.0f;
  // Only a negative status ends the count. A record that gives a positive read error is still
  // counted, so the fault shows up later in read_records, with its record number.
  while (rio::list_read(unit, rio::Items(std::initializer_list<rio::Item>{a, b})) >= 0) {
    if (count < INT_MAX) ++count;
  }
  rio::close(unit);
  return 0;
}

// Reads records IREC1..IREC2 with `values` numbers each into the columns
// (which grow with the records read, so a record range beyond the file
// costs no memory). Returns the status of the first failed open or read;
// `failed` its record.
int read_records(int unit, std::string_view name, int values, std::vector<float>& c1, std::vector<float>& c2,
                 std::vector<float>& c3, int& failed) {
  c1.clear(), c2.clear(), c3.clear();
  int status = open_file(unit, name);
  failed = 0;
  if (status != 0) return status;
  const SeaInputModule& m = S();
  int first = 0;
  // Reading with an empty item list passes over one record. A failure here is reported under the
  // number of the skipped record, and the data loop below then does not start.
  for (int r = 1; r < m.IREC1 && first == 0; ++r) {
    const int s = rio::list_read(unit, rio::Items());
    if (s != 0) first = s, failed = r;
  }
  try {
    for (int i = 0; i < m.NRECSI && first == 0; ++i) {
      float skip = 0.0f, a = 0.0f, b = 0.0f, c = 0.0f;
      int s = 0;
      if (values == 2) {
        s = rio::list_read(unit, rio::Items(std::initializer_list<rio::Item>{a, b}));
      } else {
        s = rio::list_read(unit, rio::Items(std::initializer_list<rio::Item>{skip, a, b, c}));
        c3.push_back(c);
      }
      // Values are stored before the status is looked at, so after a failed read the columns end
      // with an entry that was not fully read. Callers must drop the columns when the status is
      // not zero.
      c1.push_back(a);
      c2.push_back(b);
      if (s != 0) first = s, failed = m.IREC1 + i;
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory is reported as a read error with `failed` still 0, as no single record
    // is to blame.
    first = rio::IOS_READ_ERROR;
  }
  rio::close(unit);
  return first;
}

// The record range of a reader: counts the file when asked.
int record_range(int unit, std::string_view name, bool count, Refusal& why) {
  // Leaves IREC2 and NRECSI set for read_records, so it has to run first. Both ends belong to the
  // range: records 5 to 20 give NRECSI = 16.
  SeaInputModule& m = S();
  if (count) {
    int n = 0;
    const int s = count_records(unit, name, n);
    if (s != 0) return s;
    m.IREC2 = n;
  }
  if (m.IREC2 < m.IREC1) {
    why = Refusal::RecordRange;
    return rio::IOS_READ_ERROR;
  }
  // A range wider than an integer counts (saturated) more records than any
  // file holds; its reading fails.
  m.NRECSI = static_cast<int>(std::min<long long>(static_cast<long long>(m.IREC2) - m.IREC1 + 1, INT_MAX));
  return 0;
}

// Tails cut and amplitudes halved (count entries of AMPSI).
void cut_and_halve(int n, int count) {
  // n is the number of spectrum entries, count the length of AMPSI, which is longer for a time
  // series. SEISTA runs before anything is changed, so HS, TZ, TP and TPEAK describe the full
  // spectrum of the file, not the cut and halved one.
  SeaInputModule& m = S();
  int low = -1, high = -1;
  SEISTA(n, m.AMPSI.data(), m.OMGSI.data(), n, m.ECUT, m.HS, m.TZ, m.TP, m.TPEAK, low, high);
  if (low > 0)
    for (int i = 1; i <= std::min(low, count); ++i) m.AMPSI[static_cast<std::size_t>(i - 1)] = 0.0f;
  if (high > 0 && high <= count)
    for (int i = high; i <= count; ++i) m.AMPSI[static_cast<std::size_t>(i - 1)] = 0.0f;
  for (int i = 0; i < count; ++i) m.AMPSI[static_cast<std::size_t>(i)] *= 0.5f;
}

// Takes the step from OMGGRD itself, so it must follow the last change to that grid. It needs two
// grid points, which SEIGRD ensures by refusing exponents below 1. A step of 1/300 Hz with NUM_SIM
// = 512 gives SIMLEN = 300 s and DELTAT = 0.586 s.
void time_quantities() {
  SeaInputModule& m = S();
  m.DOMEGA = m.OMGGRD[1] - m.OMGGRD[0];
  m.DFREQ = m.DOMEGA / kTwoPi;
  m.SIMLEN = 1.0f / m.DFREQ;
  m.DELTAT = m.SIMLEN / static_cast<float>(m.NUM_SIM);
  m.FSAMP = 1.0f / m.DELTAT;
}

// The status of a reader after a refusal.
void refuse(Refusal why, int& status, int record = 0, int ioStatus = 0) {
  // An I/O status that is already set is kept; only a refusal found by the reader's own checks
  // gets the general read error.
  if (status == 0) status = rio::IOS_READ_ERROR;
  error_lines(why, record, ioStatus);
}

// A count from a real, kept inside [0, 2**40] (the transform limit refuses it then).
long long count_of(double v) { return v <= 0.0 || std::isnan(v) ? 0 : llint_sat(std::min(v, 1099511627776.0)); }

// Phase phi of a coefficient a + ib such that the wave is A cos(omega t - phi), the form SEISYN
// sums. The minus sign follows from the forward transform: a pure sine has a = 0, b = -1 and gives
// phi = pi/2. Parts below the tolerance are set to zero first, as rounding noise would otherwise
// yield an arbitrary angle.
float phase_rule(float a, float b, float tolerance) {
  if (std::fabs(a) < tolerance) a = 0.0f;
  if (std::fabs(b) < tolerance) b = 0.0f;
  return (a == 0.0f && b == 0.0f) ? 0.0f : std::atan2(-b, a);
}

}  // namespace

void SEIOPN(int& status) { sea_input_open(S().fileName.view(), status); }

void sea_input_open(std::string_view name, int& status) {
  SeaInputModule& m = S();
  const float* v = m.seainValues;
  m.IFKIND = int_sat(v[0]);
  m.IREC1 = int_sat(v[1]);
  // Record numbers start at 1, so a zero on the card means the first record.
  if (m.IREC1 == 0) m.IREC1 = 1;
  m.IREC2 = int_sat(v[2]);
  m.SIMREQ = v[3];
  m.DTREQ = v[4];
  m.ECUT = v[5];
  status = 0;
  // Kinds 12 (periods: an infinite frequency step) and energy-cut codes of 3
  // and more have no defined meaning.
  if (m.IFKIND == 12 || m.ECUT >= 3.0f) {
    status = rio::IOS_READ_ERROR;
    error_lines(Refusal::None, 0, 0);
    const int u = gPrintControlBlock.listingUnit;
    if (m.IFKIND == 12) rio::writef(u, "(4X,A)", "FILE KIND 12 IS NOT SUPPORTED");
    if (m.ECUT >= 3.0f) rio::writef(u, "(4X,A,F10.3)", "ENERGY-CUT CODE OF 3 OR MORE IS NOT SUPPORTED:", m.ECUT);
    return;
  }
  // Kinds up to 10 are time series with two numbers per record; higher kinds are spectra with
  // four.
  if (m.IFKIND <= 10) {
    SEIRD1(kSeaInputUnit, name, status);
  } else {
    SEIRD2(kSeaInputUnit, name, m.IFKIND, status);
  }
  // Nothing is planned for a file that could not be used.
  if (status != 0 || m.IOWNFT != 0) return;
  // Reached only with IOWNFT at 0. The length is the NUM_SIM left by SEIGRD, not the power of two
  // that SEIRD1 first derived from the record count.
  SEIPLN(m.NUM_SIM);
}

// Reads time and elevation, transforms the L samples as they stand, without padding, and passes
// the half spectrum to SEIGRD. MPOW and NUM_SIM set here are provisional: they size the padded
// series, and SEIGRD replaces them.
void SEIRD1(int unit, std::string_view name, int& status) {
  SeaInputModule& m = S();
  status = 0;
  Refusal why = Refusal::None;
  // An end record equal to the first one also means "up to the end of the file", since a single
  // record could never make a series.
  status = record_range(unit, name, m.IREC2 == 0 || m.IREC2 == m.IREC1, why);
  if (status != 0) return refuse(why, status);
  const int L = m.NRECSI;
  if (L < 2) return refuse(Refusal::TooFewRecords, status);

  int mpow = 0;
  SEIPOW(L, mpow);
  // Tested before the columns are read, so a series that is too long is refused without loading
  // it.
  if (mpow > kLargestExponent) return refuse(Refusal::GridTooLarge, status);
  std::vector<float> unused;
  int failed = 0;
  status = read_records(unit, name, 2, m.TIMSER, m.ETASER, unused, failed);
  if (status != 0) return refuse(Refusal::FailedRead, status, failed, status);
  m.MPOW = mpow;
  m.NUM_SIM = 1 << mpow;
  if (!try_allocate(m.AMPSI, L) || !try_allocate(m.PHASI, L) || !try_allocate(m.OMGSI, L)) {
    return refuse(Refusal::GridTooLarge, status);
  }
  try {
    // Fills the series with zeros up to the power of two: 1000 records become 1024 entries. The
    // transform below still uses only the first L.
    m.TIMSER.resize(static_cast<std::size_t>(m.NUM_SIM), 0.0f);
    m.ETASER.resize(static_cast<std::size_t>(m.NUM_SIM), 0.0f);
  } catch (const std::bad_alloc&) {
    return refuse(Refusal::GridTooLarge, status);
  }

  const float dt = m.TIMSER[1] - m.TIMSER[0];
  // Only the first interval is measured; the samples are taken as evenly spaced. The negated test
  // also refuses a NaN.
  if (!(dt > 0.0f)) return refuse(Refusal::NoStep, status);
  // A real series of L samples has L/2 + 1 distinct non-negative frequencies, for example 501 for
  // L = 1000. The other terms are their conjugates.
  const int Q = L / 2 + 1;
  // The closing trapezoidal rule over the samples is dt times their sum, so
  // the coefficients are those of the discrete Fourier transform.
  float* in = fftwf_alloc_real(static_cast<std::size_t>(L));
  fftwf_complex* out = fftwf_alloc_complex(static_cast<std::size_t>(Q));
  if (!in || !out) {
    fftwf_free(in);
    fftwf_free(out);
    return refuse(Refusal::GridTooLarge, status);
  }
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(L, in, out, FFTW_ESTIMATE);
  // The transform works on its own copy, so ETASER keeps the elevations that were read.
  std::memcpy(in, m.ETASER.data(), sizeof(float) * static_cast<std::size_t>(L));
  fftwf_execute(plan);
  const float T = static_cast<float>(L) * dt;
  const float domega = kTwoPi / T;
  for (int k = 1; k <= L; ++k) {
    float a = 0.0f, b = 0.0f;
    // Entries beyond Q carry no frequency of their own. With a and b left at zero, phase_rule
    // gives them phase 0.
    if (k <= Q) {
      m.OMGSI[static_cast<std::size_t>(k - 1)] = static_cast<float>(k - 1) * domega;
      // The mean with its sign (the zero-frequency term is not doubled).
      const float scale = k == 1 ? 1.0f / static_cast<float>(L) : 2.0f / static_cast<float>(L);
      a = scale * out[k - 1][0];
      b = k == 1 ? 0.0f : scale * out[k - 1][1];
      const double ad = a, bd = b;
      m.AMPSI[static_cast<std::size_t>(k - 1)] = k == 1 ? a : static_cast<float>(std::sqrt(ad * ad + bd * bd));
    }
    m.PHASI[static_cast<std::size_t>(k - 1)] = k == 1 ? 0.0f : phase_rule(a, b, 1.0e-9f);
  }
  fftwf_destroy_plan(plan);
  fftwf_free(in);
  fftwf_free(out);

  cut_and_halve(Q, L);
  // Must come before SEIGRD: without a request the step of the file sets how far the grid reaches,
  // while a step of zero would switch the extension off.
  if (m.DTREQ <= 0.0f) m.DTREQ = dt;
  int grid = 0;
  SEIGRD(Q, m.AMPSI.data(), m.OMGSI.data(), m.PHASI.data(), m.SIMREQ, m.DTREQ, grid);
  if (grid != 0) return refuse(Refusal::GridTooLarge, status);
  time_quantities();
}

// Reads amplitude, frequency and phase from the second to fourth number of each record; the first
// is skipped. Unlike SEIRD1 it leaves DTREQ alone, so without a requested step the grid gets no
// extension beyond the last frequency of the file.
void SEIRD2(int unit, std::string_view name, int kind, int& status) {
  SeaInputModule& m = S();
  status = 0;
  Refusal why = Refusal::None;
  status = record_range(unit, name, m.IREC2 == 0, why);
  if (status != 0) return refuse(why, status);
  const int n = m.NRECSI;
  int failed = 0;
  status = read_records(unit, name, 4, m.AMPSI, m.OMGSI, m.PHASI, failed);
  if (status != 0) return refuse(Refusal::FailedRead, status, failed, status);
  // A single component has no neighbour, so its own frequency serves as the step, as in SEIGRD.
  const float step = n >= 2 ? m.OMGSI[1] - m.OMGSI[0] : m.OMGSI[0];
  if (!(step > 0.0f)) return refuse(Refusal::NoStep, status);

  cut_and_halve(n, n);
  int grid = 0;
  SEIGRD(n, m.AMPSI.data(), m.OMGSI.data(), m.PHASI.data(), m.SIMREQ, m.DTREQ, grid);
  if (grid != 0) return refuse(Refusal::GridTooLarge, status);
  if (kind == 13) {
    for (int i = 0; i < std::min(n, m.NUM_SIM); ++i) m.OMGGRD[static_cast<std::size_t>(i)] *= kTwoPi;
  }
  time_quantities();
}

// Statistics from the spectral moments of the amplitudes, then the limits of the tails to cut. low
// is the last entry of the lower tail and high the first of the upper one, both counted from 1; -1
// means no cut was found.
void SEISTA(int n, const float* A, const float* omega, int n2, float cut, float& HS, float& TZ, float& TP,
            float& TPEAK, int& low, int& high) {
  std::vector<float> C(static_cast<std::size_t>(std::max(n, 0)));
  float sum = 0.0f, s2 = 0.0f, s4 = 0.0f, largest = -2.0f;
  int peak = 1;
  for (int i = 0; i < n; ++i) {
    const float a2 = A[i] * A[i], w2 = omega[i] * omega[i];
    sum += a2;
    C[static_cast<std::size_t>(i)] = sum;
    s2 += a2 * w2;
    s4 += a2 * w2 * w2;
    // The strict comparison keeps the first of several equal peaks.
    if (A[i] > largest) largest = A[i], peak = i + 1;
  }
  // A wave of amplitude A has variance A*A/2, hence the halves. m0, m2 and m4 are the moments over
  // omega to the powers 0, 2 and 4.
  const float m0 = sum / 2.0f, m2 = s2 / 2.0f, m4 = s4 / 2.0f;
  HS = 4.0f * std::sqrt(m0);
  TZ = kTwoPi * std::sqrt(m0 / m2);
  TP = kTwoPi * std::sqrt(m2 / m4);
  TPEAK = n > 0 ? kTwoPi / omega[peak - 1] : 0.0f;

  low = high = -1;
  if (cut <= 0.0f || n < 1) return;
  bool lowTail = true, highTail = true;
  float p = 0.0f;
  if (cut < 1.0f) {
    // The whole part of the code chooses the tails, the fraction the share: 0.1 cuts both with p =
    // 0.05, 1.1 only the lower and 2.1 only the upper, each with p = 0.1.
    p = cut / 2.0f;
  } else if (cut < 2.0f) {
    p = cut - 1.0f;
    highTail = false;
  } else if (cut < 3.0f) {
    p = cut - 2.0f;
    lowTail = false;
  } else {
    return;  // refused by the reader
  }
  const float total = C[static_cast<std::size_t>(n - 1)];
  // HS*HS/8 equals 2*m0, the sum of the squared amplitudes, so E is the share 1 - (1-p)^2 of the
  // total held in C. With p = 0.1 that is 19 percent.
  const float E = HS * HS / 8.0f * p * (2.0f - p);
  if (lowTail) {
    // Squared amplitudes 1, 1, 8 with E = 1.9 have running sums 1, 2, 10. The second is the first
    // above E, so low = 1. If the first entry already exceeds E, low is 0 and nothing is cut.
    for (int i = 1; i <= n; ++i)
      if (C[static_cast<std::size_t>(i - 1)] > E) {
        low = i - 1;
        break;
      }
  }
  if (highTail) {
    for (int i = n; i >= 1; --i)
      if (total - C[static_cast<std::size_t>(i - 1)] > E) {
        high = i + 1;
        break;
      }
  }
  (void)n2;
}

// Refines the spectrum so that the simulation lasts at least `length` and its time step is no
// longer than `step`, then rounds up to a power of two. Entries of the file keep their
// frequencies, with r - 1 new points between neighbours. A status of -1 means that no grid was
// made.
void SEIGRD(int n, const float* A, const float* omega, const float* phi, float length, float step, int& status) {
  SeaInputModule& m = S();
  status = 0;
  if (n < 1) {
    status = -1;
    return;
  }
  const float domega = n >= 2 ? omega[1] - omega[0] : omega[0];
  if (!(domega > 0.0f)) {
    status = -1;
    return;
  }
  const float df = domega / kTwoPi;
  const float T = kTwoPi / domega;
  const float f1 = omega[0] / kTwoPi, fn = omega[n - 1] / kTwoPi;
  // A spectrum with step df repeats after T = 1/df, so a longer simulation needs a finer step.
  // With df = 0.01 Hz, T is 100 s; a length of 250 s gives r = 3 and a period of 300 s.
  const long long r = length <= T ? 1 : std::max(1LL, count_of(std::ceil(static_cast<double>(df) * length)));
  if (r > (1LL << kLargestExponent)) {
    status = -1;
    return;
  }
  // Fine points from zero up to the first frequency of the file. If that lies at 4 df and r = 3,
  // 12 points precede it and it becomes grid entry 13.
  const long double lpx = static_cast<long double>(count_of(std::trunc(f1 / df))) * r;
  const float dfr = df / static_cast<float>(r);
  m.DOMEGA = domega / static_cast<float>(r);
  long long hp = 0;
  // Points needed above the last frequency to reach 0.5/step, the highest frequency that a time
  // step can carry. count_of turns a negative number into 0 when the file already goes beyond it.
  if (step > 0.0f) hp = count_of(std::ceil((0.5f / step - fn) / dfr));
  // A half spectrum of N/2 + 1 points belongs to N time points, hence twice the count less 2. For
  // n = 51 from 0 to 0.5 Hz, r = 3 and step = 0.7 s, hp is 65, the count 51 + 100 + 65 = 216 and x
  // = 430, so NUM_SIM becomes 512. The long double keeps the sum from overflowing before the limit
  // is tested.
  const long double x = 2.0L * (n + lpx + (r - 1) * static_cast<long double>(n - 1) + hp) - 2.0L;
  const float lx = x >= 1.0L ? std::log(static_cast<float>(x)) / kLn2 : 0.0f;
  const int mpow = x >= 1.0L ? int_sat(std::ceil(lx)) : 0;
  if (mpow < 1 || mpow > kLargestExponent) {
    status = -1;
    return;
  }
  const long long lp = llint_sat(static_cast<double>(lpx));
  m.MPOW = mpow;
  m.NUM_SIM = 1 << mpow;
  if (!try_allocate(m.AMPGRD, m.NUM_SIM) || !try_allocate(m.PHAGRD, m.NUM_SIM) || !try_allocate(m.OMGGRD, m.NUM_SIM)) {
    status = -1;
    return;
  }
  for (int k = 1; k <= n; ++k) {
    // Entries of the file land r points apart: with lp = 0 and r = 3 at 1, 4, 7 and so on.
    const long long i = lp + 1 + (k - 1) * r;
    if (i > m.NUM_SIM) break;
    m.AMPGRD[static_cast<std::size_t>(i - 1)] = A[k - 1];
    m.PHAGRD[static_cast<std::size_t>(i - 1)] = phi[k - 1];
  }
  for (int i = 1; i <= m.NUM_SIM / 2 + 1; ++i) m.OMGGRD[static_cast<std::size_t>(i - 1)] = static_cast<float>(i - 1) * m.DOMEGA;
}

// Plans the complex-to-real transform from CFFTB to RFFTB. On failure IPLAN stays empty and
// planLength 0, so a later call tries again; only the listing tells of it.
void SEIPLN(int n) {
  SeaInputModule& m = gSeaInputModule;
  // A plan of the same length is used again as it is, and CFFTB then keeps its old contents.
  if (m.IPLAN && m.planLength == n) return;
  // The old plan holds the addresses of both buffers, so it must go before they are allocated
  // anew.
  m.IPLAN.reset();
  m.planLength = 0;
  if (n < 1) {
    m.CFFTB.clear();
    m.RFFTB.clear();
    return;
  }
  if (!try_allocate(m.CFFTB, n / 2 + 1) || !try_allocate(m.RFFTB, n)) {
    allocation_error(41);
    return;
  }
  fftwf_plan plan = fftwf_plan_dft_c2r_1d(n, reinterpret_cast<fftwf_complex*>(m.CFFTB.data()), m.RFFTB.data(),
                                          static_cast<unsigned>(m.IFLAGS));
  // Measuring overwrote the buffers; the transform's input starts cleared.
  std::fill(m.CFFTB.begin(), m.CFFTB.end(), std::complex<float>());
  if (!plan) {
    allocation_error(-1);
    return;
  }
  m.IPLAN.reset(plan);
  m.planLength = n;
}

// Swapping with an empty vector gives the memory back, which clear() would not do. The spectrum
// and the refined grid are gone afterwards, so whatever is needed of them must have been used by
// then.
void SEIFRE() {
  SeaInputModule& m = S();
  for (auto* v : {&m.TIMSER, &m.ETASER, &m.AMPSI, &m.PHASI, &m.OMGSI, &m.AMPGRD, &m.PHAGRD, &m.OMGGRD}) {
    std::vector<float>().swap(*v);
  }
  // The planned transform keeps its buffers as long as the plan lives.
  if (!m.IPLAN) {
    decltype(m.CFFTB)().swap(m.CFFTB);
    decltype(m.RFFTB)().swap(m.RFFTB);
  }
}

// Dividing by the square root of n undoes the growth of an unscaled transform of n points, so that
// energy is kept. For n below 1 the root is taken as 1 and nothing is written.
void SEIAMP(const std::complex<float>* c, int n, float* A, float* phi) {
  const float root = std::sqrt(static_cast<float>(std::max(n, 1)));
  for (int i = 0; i < n; ++i) A[i] = std::abs(c[i]) / root;
  SEIPHA(n, c, 1.0e-9f, phi);
}

// Fourier coefficients by direct integration, with some Q times L steps, where SEIRD1 uses the
// FFT. omega, a and b need room for Q values.
void SEIDFT(int L, float dt, const float* eta, int Q, float* omega, float* a, float* b) {
  const float T = static_cast<float>(L) * dt;
  const float domega = kTwoPi / T;
  std::vector<float> g(static_cast<std::size_t>(std::max(L, 0)));
  for (int k = 1; k <= Q; ++k) {
    const float w = static_cast<float>(k - 1) * domega;
    omega[k - 1] = w;
    float ic = 0.0f, is = 0.0f;
    for (int i = 0; i < L; ++i) g[static_cast<std::size_t>(i)] = eta[i] * std::cos(w * (static_cast<float>(i) * dt));
    SEITRP(dt, L, g.data(), ic);
    // The negative angle gives b the sign of a forward FFT, as phase_rule expects.
    for (int i = 0; i < L; ++i) g[static_cast<std::size_t>(i)] = eta[i] * std::sin(-w * (static_cast<float>(i) * dt));
    SEITRP(dt, L, g.data(), is);
    a[k - 1] = 2.0f / T * ic;
    b[k - 1] = k == 1 ? 0.0f : 2.0f / T * is;
  }
}

// Window weights that are 1 in the middle and taper at both ends; `fraction` is the tapered share
// of the n points, both ends together. Type 1 is a Bohman taper, type 2 a Blackman-Harris taper,
// other types a cosine taper.
void SEIWIN(int n, float fraction, int type, float* w) {
  for (int i = 0; i < n; ++i) w[i] = 1.0f;
  // For n = 100 and a fraction of 0.1, 10 points are tapered, 5 at each end. If less than one
  // point per end remains, all weights stay 1.
  const int m = int_sat(static_cast<float>(n) * fraction) / 2;
  if (m < 1) return;
  for (int i = 0; i < m && i < n; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(m);  // 0 at the end, towards 1 inside
    float v = 1.0f;
    if (type == 1) {
      const float x = 1.0f - u;
      v = (1.0f - x) * std::cos(3.1415927f * x) + std::sin(3.1415927f * x) / 3.1415927f;
    } else if (type == 2) {
      const float t = 3.1415927f * u;
      // At the outermost point the terms leave 0.00006, so unlike the cosine taper this one does
      // not quite reach zero.
      v = 0.35875f - 0.48829f * std::cos(t) + 0.14128f * std::cos(2.0f * t) - 0.01168f * std::cos(3.0f * t);
    } else {
      v = 0.5f * (1.0f - std::cos(3.1415927f * u));
    }
    w[i] = v;
    w[n - 1 - i] = v;
  }
}

// Statistics of entries first to last, counted from 1 and clipped to the spectrum. An empty range
// gives zeros, as SEISTA would otherwise divide zero by zero.
void SEISTR(int n, const float* A, const float* omega, int first, int last, float& HS, float& TZ, float& TP,
            float& TPEAK) {
  const int a = std::max(first, 1), b = std::min(last, n);
  int low = -1, high = -1;
  if (b < a) {
    HS = TZ = TP = TPEAK = 0.0f;
    return;
  }
  // A cut of 0 makes SEISTA return before its tail search, so low and high are not used.
  SEISTA(b - a + 1, A + (a - 1), omega + (a - 1), b - a + 1, 0.0f, HS, TZ, TP, TPEAK, low, high);
}

void SEIPHA(int n, const std::complex<float>* c, float tolerance, float* phi) {
  for (int i = 0; i < n; ++i) phi[i] = phase_rule(c[i].real(), c[i].imag(), tolerance);
}

// Sums the components directly, n cosines for each of the nt times starting at t = 0.
void SEISYN(int n, const float* A, const float* omega, const float* phi, int nt, float dt, float* y) {
  for (int j = 0; j < nt; ++j) {
    const float t = static_cast<float>(j) * dt;
    float s = 0.0f;
    for (int k = 0; k < n; ++k) s += A[k] * std::cos(omega[k] * t - phi[k]);
    y[j] = s;
  }
}

// Real and imaginary parts are tested separately, so a value can lose one and keep the other. A
// part equal to the tolerance is cleared too, unlike in phase_rule.
void SEIZER(std::complex<double>* c, int n, double tolerance) {
  for (int i = 0; i < n; ++i) {
    if (std::fabs(c[i].real()) <= tolerance) c[i].real(0.0);
    if (std::fabs(c[i].imag()) <= tolerance) c[i].imag(0.0);
  }
}

// Smallest exponent m with 2**m not below n: 1000 gives 9.97 and so 10. Counts below 1 give 0.
void SEIPOW(int n, int& m) {
  m = n >= 1 ? int_sat(std::ceil(std::log(static_cast<float>(n)) / kLn2)) : 0;
}

void SEITRP(float dt, int n, const float* y, float& result) {
  if (n < 1) {
    result = 0.0f;
    return;
  }
  // Starts with the interval from the last sample back to the first, which treats the series as
  // periodic. Samples 1, 2, 3 give 2 + 1.5 + 2.5 = 6, their plain sum.
  float s = (y[0] + y[n - 1]) / 2.0f;
  for (int i = 0; i + 1 < n; ++i) s += (y[i] + y[i + 1]) / 2.0f;
  result = dt * s;
}
