// Sea input from a user file: the record range, the Fourier analysis of a
// surface record against its direct sum, statistics and energy cuts, the
// refined grid, the refusals of unusable files, and a data-check run.
#include <gtest/gtest.h>
#include <fftw3.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "irregular_sea/sea_services.h"
#include "sea_fixture.h"
#include "spectra/sea_input.h"

namespace {

using seatest::count_lines;
using seatest::find_line;
using seatest::kPi;

const char* const kErrorLine = "    *** ERROR: Something went wrong during read input file specified on SEAIN card.";

// A surface record: time and elevation per line.
std::string record_file(const std::vector<float>& eta, float dt, float t0 = 0.0f) {
  std::string s;
  char line[64];
  for (size_t i = 0; i < eta.size(); ++i) {
    std::snprintf(line, sizeof line, "%.6f %.9g\n", t0 + dt * static_cast<float>(i), eta[i]);
    s += line;
  }
  return s;
}

// A component list: an ignored number, amplitude, angular frequency, phase.
std::string component_file(const std::vector<std::array<float, 3>>& c) {
  std::string s;
  char line[96];
  for (size_t i = 0; i < c.size(); ++i) {
    std::snprintf(line, sizeof line, "%zu %.9g %.9g %.9g\n", i + 1, c[i][0], c[i][1], c[i][2]);
    s += line;
  }
  return s;
}

class SeaInput : public seatest::SeaTest {
 protected:
  void SetUp() override {
    SeaTest::SetUp();
    reset_sea_input();
    gSeaInputModule.IFLAGS = FFTW_ESTIMATE;  // quick plans in tests
  }
  void TearDown() override {
    reset_sea_input();
    SeaTest::TearDown();
  }
  // Writes the file and reads it with the SEAIN values (1..6).
  int read(const std::string& text, std::vector<float> values) {
    haldutest::writeFile(dir_.path() / "sea.dat", text);
    SeaInputModule& m = gSeaInputModule;
    m.fileName = "sea.dat";  // in the working folder
    for (size_t i = 0; i < values.size(); ++i) m.seainValues[i] = values[i];
    int status = -99;
    SEIOPN(status);
    return status;
  }
};

TEST_F(SeaInput, ThousandSamplesOfHalfASecond) {
  std::vector<float> eta(1000);
  for (int i = 0; i < 1000; ++i) eta[i] = std::sin(0.37f * i) + 0.5f * std::cos(1.3f * i + 0.2f);
  ASSERT_EQ(read(record_file(eta, 0.5f), {1}), 0);
  const SeaInputModule& m = gSeaInputModule;
  EXPECT_EQ(m.IREC1, 1);
  EXPECT_EQ(m.IREC2, 1000);  // counted
  EXPECT_EQ(m.NRECSI, 1000);
  EXPECT_EQ(m.OMGSI.size(), 1000u);
  EXPECT_FLOAT_EQ(m.OMGSI[500], 500 * 2 * kPi / 500.0);  // Q = 501
  EXPECT_NEAR(m.DOMEGA, 2 * kPi / 500, 1e-7);
  EXPECT_EQ(m.NUM_SIM, 1024);
  EXPECT_EQ(m.MPOW, 10);
  EXPECT_NEAR(m.SIMLEN, 500.0, 1e-3);
  EXPECT_NEAR(m.DELTAT, 500.0 / 1024, 1e-6);
  EXPECT_NEAR(m.FSAMP, 1024.0 / 500, 1e-5);
  EXPECT_EQ(m.DTREQ, 0.5f);  // the file's own step
  // The plan of the simulation's transform is made once, for NUM_SIM.
  EXPECT_TRUE(m.IPLAN);
  EXPECT_EQ(m.planLength, 1024);
  EXPECT_EQ(m.CFFTB.size(), 513u);
  // The release at the end of the run keeps the buffers of the plan, which lives on.
  SEIFRE();
  EXPECT_TRUE(m.AMPGRD.empty());
  EXPECT_TRUE(m.ETASER.empty());
  EXPECT_EQ(m.RFFTB.size(), 1024u);
  EXPECT_EQ(m.CFFTB.size(), 513u);
  EXPECT_TRUE(listing().empty());
}

TEST_F(SeaInput, AnalysisAgreesWithTheDirectSum) {
  // The analysis uses an FFT; the closing trapezoidal sum of SEIDFT is the
  // reference, on records of even and odd length. For L 513 the zero
  // component above Q decides the length: 2 (257 + 1) - 2 = 514 needs 1024
  // points, without it 512 would do.
  for (int L : {64, 301, 513, 1024}) {
    std::vector<float> eta(L);
    for (int i = 0; i < L; ++i) eta[i] = 0.8f * std::sin(0.21f * i) - 0.3f * std::cos(0.77f * i + 1.0f) + 0.05f * (i % 7);
    ASSERT_EQ(read(record_file(eta, 0.25f), {1, 0, 0, 0, 0, 0}), 0) << L;
    const SeaInputModule& m = gSeaInputModule;
    const int Q = L / 2 + 1;
    std::vector<float> w(Q), a(Q), b(Q);
    SEIDFT(L, 0.25f, eta.data(), Q, w.data(), a.data(), b.data());
    double scale = 0;
    for (int k = 0; k < Q; ++k) scale = std::max(scale, static_cast<double>(std::hypot(a[k], b[k])));
    for (int k = 1; k < Q; ++k) {
      // Half amplitudes once read.
      EXPECT_NEAR(2 * m.AMPSI[k], std::hypot(a[k], b[k]), 2e-5 * scale) << L << " " << k;
      EXPECT_FLOAT_EQ(m.OMGSI[k], w[k]);
      // A phase is as good as the coefficients relative to the amplitude.
      const double amp = std::hypot(a[k], b[k]);
      if (amp > 1e-3 * scale) {
        const double d = std::remainder(m.PHASI[k] - std::atan2(-b[k], a[k]), 2 * kPi);
        EXPECT_NEAR(d, 0.0, 3e-5 * scale / amp + 1e-5) << L << " " << k;
      }
    }
    // The mean with its sign, analysed with 1/T.
    EXPECT_NEAR(2 * m.AMPSI[0], a[0] / 2, 2e-5 * scale);
    EXPECT_EQ(m.PHASI[0], 0.0f);
    for (int k = Q; k < L; ++k) EXPECT_EQ(m.PHASI[k], 0.0f);
    if (L % 2) {
      // An odd count: Q = (L + 1)/2 and one zero component above (hp 1).
      EXPECT_EQ(Q, (L + 1) / 2);
      EXPECT_EQ(m.NUM_SIM, 1 << static_cast<int>(std::ceil(std::log2(L + 1.0))));
    }
  }
}

TEST_F(SeaInput, RecordRangesAndCounts) {
  std::vector<float> eta(40);
  for (int i = 0; i < 40; ++i) eta[i] = std::sin(0.5f * i);
  const std::string file = record_file(eta, 1.0f, 10.0f);
  struct Case { float irec1, irec2; int first, last; };
  const Case cases[] = {
      {0, 0, 1, 40},    // from the first record, counted
      {5, 0, 5, 40},    // counted from record 5
      {5, 20, 5, 20},   // as given
      {7, 7, 7, 40},    // the surface reader counts when the last equals the first
  };
  for (const Case& c : cases) {
    ASSERT_EQ(read(file, {1, c.irec1, c.irec2}), 0) << c.irec1 << " " << c.irec2;
    const SeaInputModule& m = gSeaInputModule;
    EXPECT_EQ(m.IREC1, c.first);
    EXPECT_EQ(m.IREC2, c.last);
    EXPECT_EQ(m.NRECSI, c.last - c.first + 1);
    // The elevations are those of the records used, the times taken from 0.
    EXPECT_EQ(m.ETASER[0], eta[c.first - 1]);
    EXPECT_EQ(m.ETASER[m.NRECSI - 1], eta[c.last - 1]);
  }
  // The component reader counts only for a last record of 0.
  std::vector<std::array<float, 3>> comps;
  for (int k = 0; k < 10; ++k) comps.push_back({0.1f * (k + 1), 0.05f * (k + 1), 0.3f * k});
  ASSERT_EQ(read(component_file(comps), {11, 4, 4}), 0);
  EXPECT_EQ(gSeaInputModule.NRECSI, 1);
  EXPECT_EQ(gSeaInputModule.AMPSI[0], 0.4f / 2);
  EXPECT_TRUE(listing().empty());
}

TEST_F(SeaInput, UnusableFilesAreInputErrors) {
  std::vector<float> eta(30);
  for (int i = 0; i < 30; ++i) eta[i] = std::cos(0.4f * i);
  std::string bad = record_file(eta, 0.5f);
  const size_t last = bad.rfind('\n', bad.size() - 2) + 1;
  std::string textLast = bad.substr(0, last) + "14.5 abc\n";
  std::string textMiddle = bad;
  textMiddle.replace(bad.find("\n") + 1, 0, "0.5 xyz\n");
  struct Case {
    const char* name;
    std::string file;
    std::vector<float> values;
    const char* reason;  // the line after the error line
  };
  const Case cases[] = {
      {"fewer records than asked", bad, {1, 1, 40}, "    FIRST FAILED READ: RECORD         31, I/O STATUS    -1"},
      {"text in the last record", textLast, {1}, "    FIRST FAILED READ: RECORD         30, I/O STATUS    59"},
      {"text in a middle record", textMiddle, {1}, "    FIRST FAILED READ: RECORD          2, I/O STATUS    59"},
      {"last record before the first", bad, {1, 9, 4}, "    LAST RECORD          4 IS BEFORE THE FIRST RECORD          9"},
      {"one record", record_file({1.0f}, 0.5f), {1}, "    AT LEAST TWO RECORDS MUST BE USED, RECORDS USED:          1"},
      {"kind 12", bad, {12}, "    FILE KIND 12 IS NOT SUPPORTED"},
      {"energy cut 3", bad, {1, 0, 0, 0, 0, 3}, "    ENERGY-CUT CODE OF 3 OR MORE IS NOT SUPPORTED:     3.000"},
      {"times not increasing", record_file(eta, 0.0f), {1}, "    THE TIME OR FREQUENCY STEP OF THE FILE IS NOT POSITIVE"},
      {"no file", "", {1}, nullptr},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    int status = 0;
    if (c.file.empty()) {
      gSeaInputModule.fileName = "missing.dat";
      gSeaInputModule.seainValues[0] = 1;
      SEIOPN(status);
    } else {
      status = read(c.file, c.values);
    }
    EXPECT_NE(status, 0) << c.name;
    EXPECT_FALSE(gSeaInputModule.IPLAN) << c.name;
    const auto l = listing();
    const int e = find_line(l, kErrorLine);
    ASSERT_EQ(e, 2) << c.name;
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[1], "");
    EXPECT_EQ(l[e + 1], "");
    EXPECT_EQ(l[e + 2], "");
    if (c.reason) {
      ASSERT_GT(l.size(), static_cast<size_t>(e + 3)) << c.name;
      EXPECT_EQ(l[e + 3], c.reason) << c.name;
    }
  }
}

TEST_F(SeaInput, StatisticsAndEnergyCuts) {
  // Ten components of squared amplitudes 1..10 (total 55): HS = 4 sqrt(55/2).
  std::vector<float> A(10), w(10);
  for (int i = 0; i < 10; ++i) A[i] = std::sqrt(static_cast<float>(i + 1)), w[i] = 0.1f * (i + 1);
  float HS, TZ, TP, TPEAK;
  int low, high;
  SEISTA(10, A.data(), w.data(), 10, 0.0f, HS, TZ, TP, TPEAK, low, high);
  EXPECT_NEAR(HS, 4 * std::sqrt(27.5), 1e-5);
  double m2 = 0, m4 = 0;
  for (int i = 0; i < 10; ++i) m2 += (i + 1) * w[i] * w[i] / 2, m4 += (i + 1) * std::pow(w[i], 4) / 2;
  EXPECT_NEAR(TZ, 2 * kPi * std::sqrt(27.5 / m2), 1e-5);
  EXPECT_NEAR(TP, 2 * kPi * std::sqrt(m2 / m4), 1e-5);
  EXPECT_NEAR(TPEAK, 2 * kPi / 1.0, 1e-5);
  EXPECT_EQ(low, -1);
  EXPECT_EQ(high, -1);
  // Energy E = C_n p (2 - p); C = 1, 3, 6, 10, 15, 21, 28, 36, 45, 55.
  struct Case { float cut; int low, high; };
  const Case cases[] = {
      {0.1f, 2, 10},   // p 0.05: E = 5.3625 (0.0975 of the total); C_3 = 6 > E, 55 - C_9 = 10 > E
      {1.5f, 8, -1},   // p 0.5: E = 41.25, the low tail only: C_9 = 45 > E
      {2.5f, -1, 5},   // the high tail only: 55 - C_4 = 45 > E
      {-1.0f, -1, -1},
  };
  for (const Case& c : cases) {
    SEISTA(10, A.data(), w.data(), 10, c.cut, HS, TZ, TP, TPEAK, low, high);
    EXPECT_EQ(low, c.low) << c.cut;
    EXPECT_EQ(high, c.high) << c.cut;
  }
}

TEST_F(SeaInput, ReadersCutTheTailsAndHalveTheAmplitudes) {
  // Squared amplitudes 1..10 at 0.1..1.0 rad/s; the cut 0.1 removes the
  // components 1-2 and 10 (see StatisticsAndEnergyCuts), 1.5 the lowest eight.
  std::vector<std::array<float, 3>> c;
  for (int k = 1; k <= 10; ++k) c.push_back({std::sqrt(static_cast<float>(k)), 0.1f * k, 0.0f});
  struct Case { float cut; int zeroBelow, zeroFrom; };
  for (const Case& k : {Case{0.1f, 2, 10}, Case{1.5f, 8, 11}, Case{0.0f, 0, 11}}) {
    ASSERT_EQ(read(component_file(c), {11, 0, 0, 0, 0, k.cut}), 0) << k.cut;
    const SeaInputModule& m = gSeaInputModule;
    for (int i = 1; i <= 10; ++i) {
      const float expected = (i <= k.zeroBelow || i >= k.zeroFrom) ? 0.0f : std::sqrt(static_cast<float>(i)) / 2;
      EXPECT_EQ(m.AMPSI[i - 1], expected) << k.cut << " " << i;
    }
    // The statistics are those of the file's spectrum before the cut.
    EXPECT_NEAR(m.HS, 4 * std::sqrt(27.5), 1e-5);
  }
}

TEST_F(SeaInput, ComponentListsOnTheRefinedGrid) {
  // Components at 0.3, 0.4, ... rad/s: the file's step 0.1, the first one
  // three steps up; an off-grid first frequency is placed by truncation.
  std::vector<std::array<float, 3>> c;
  for (int k = 0; k < 6; ++k) c.push_back({1.0f + k, 0.33f + 0.1f * k, 0.1f * k});
  ASSERT_EQ(read(component_file(c), {11}), 0);
  const SeaInputModule& m = gSeaInputModule;
  EXPECT_NEAR(m.DOMEGA, 0.1, 1e-6);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(m.AMPGRD[3 + k], (1.0f + k) / 2) << k;  // lp = trunc(0.33/0.1) = 3
    EXPECT_EQ(m.PHAGRD[3 + k], 0.1f * k);
  }
  EXPECT_EQ(m.AMPGRD[2], 0.0f);
  EXPECT_EQ(m.NUM_SIM, 16);  // x = 2 (6 + 3) - 2 = 16
  EXPECT_NEAR(m.OMGGRD[4], 0.4, 1e-6);

  // A simulation 2.5 periods long: refined three times, two zero components
  // between neighbours, three periods of the input.
  TearDown();
  SetUp();
  const float period = 2 * static_cast<float>(kPi) / 0.1f;
  ASSERT_EQ(read(component_file(c), {11, 0, 0, 2.5f * period}), 0);
  EXPECT_NEAR(gSeaInputModule.DOMEGA, 0.1 / 3, 1e-7);
  EXPECT_NEAR(gSeaInputModule.SIMLEN, 3 * period, 1e-3 * period);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(gSeaInputModule.AMPGRD[9 + 3 * k], (1.0f + k) / 2) << k;  // lp = 3 x 3
    if (k < 5) {
      EXPECT_EQ(gSeaInputModule.AMPGRD[10 + 3 * k], 0.0f);
      EXPECT_EQ(gSeaInputModule.AMPGRD[11 + 3 * k], 0.0f);
    }
  }
  // Requested step: zero components up to its Nyquist frequency.
  TearDown();
  SetUp();
  ASSERT_EQ(read(component_file(c), {11, 0, 0, 0, 0.25f}), 0);
  // hp = ceil((2 - 0.1321)/0.01592) = 118, x = 2 (6 + 3 + 118) - 2 = 252: 256 points.
  EXPECT_EQ(gSeaInputModule.NUM_SIM, 256);
}

TEST_F(SeaInput, HelpersOfTheModule) {
  int m = 0;
  for (auto [n, e] : {std::pair{1, 0}, {2, 1}, {3, 2}, {1000, 10}, {1024, 10}, {1025, 11}}) {
    SEIPOW(n, m);
    EXPECT_EQ(m, e) << n;
  }
  const float y[4] = {1, 2, 3, 4};
  float r = 0;
  SEITRP(0.5f, 4, y, r);
  EXPECT_FLOAT_EQ(r, 0.5f * (2.5f + 1.5f + 2.5f + 3.5f));  // the closing interval adds (y1 + yn)/2
  float w[10];
  SEIWIN(10, 0.0f, 0, w);
  for (float v : w) EXPECT_EQ(v, 1.0f);
  for (int type : {0, 1, 2}) {
    SEIWIN(10, 0.8f, type, w);  // four points tapered at each end
    EXPECT_NEAR(w[0], type == 2 ? 6e-5 : 0.0, 1e-4) << type;
    EXPECT_EQ(w[0], w[9]);
    EXPECT_LT(w[1], w[2]);
    EXPECT_EQ(w[4], 1.0f);
    EXPECT_EQ(w[5], 1.0f);
  }
  const std::complex<float> c[4] = {{1, 0}, {0, 1}, {1e-10f, -2}, {0, 0}};
  float phi[4], A[4];
  SEIPHA(4, c, 1e-9f, phi);
  EXPECT_EQ(phi[0], 0.0f);
  EXPECT_NEAR(phi[1], -kPi / 2, 1e-6);
  EXPECT_NEAR(phi[2], kPi / 2, 1e-6);
  EXPECT_EQ(phi[3], 0.0f);
  SEIAMP(c, 4, A, phi);
  EXPECT_FLOAT_EQ(A[2], 1.0f);  // |c|/sqrt(4)
  std::complex<double> z[2] = {{1e-12, 3}, {2, -1e-13}};
  SEIZER(z, 2, 1e-9);
  EXPECT_EQ(z[0], std::complex<double>(0, 3));
  EXPECT_EQ(z[1], std::complex<double>(2, 0));
  const float amp[2] = {1.0f, 0.5f}, om[2] = {0.5f, 1.0f}, ph[2] = {0.0f, 1.0f};
  float s[3];
  SEISYN(2, amp, om, ph, 3, 0.4f, s);
  EXPECT_NEAR(s[2], std::cos(0.4) + 0.5 * std::cos(0.8 - 1.0), 1e-6);
  float HS, TZ, TP, TPEAK;
  const float a3[3] = {0.0f, 2.0f, 0.0f}, w3[3] = {0.1f, 0.2f, 0.3f};
  SEISTR(3, a3, w3, 2, 3, HS, TZ, TP, TPEAK);
  EXPECT_NEAR(HS, 4 * std::sqrt(2.0), 1e-6);
  EXPECT_NEAR(TPEAK, 2 * kPi / 0.2, 1e-4);
}

TEST(SeaInputRun, DataCheckListsTheRecordOfAThousandSamples) {
  haldutest::TempDir dir;
  std::vector<float> eta(1000);
  for (int i = 0; i < 1000; ++i) eta[i] = 2.0f * std::sin(0.7f * i) + std::cos(0.31f * i);
  haldutest::writeFile(dir.path() / "sea.dat", record_file(eta, 0.5f));
  const std::string deck =
      "HALDU\n"
      "CHCK\n"
      "GEOM\n"
      "NODE              1.        0.        0.      -30.\n"
      "NODE              2.        0.        0.       10.\n"
      "DIAM              1.        6.\n"
      "MEMB              1.        1.        2.        1.\n"
      "HYDR\n"
      "COEF            -40.       20.       0.7        0.        2.\n"
      "LOAD\n"
      "DPTH             30.   1.\n" +
      std::string("SEAIN     sea.dat") + std::string(33, ' ') + "        1.\n" +
      "LOASIM          100.      200.       0.5        0.        0.        0.        0.\n"
      "END\n";
  haldutest::writeFile(dir.path() / "HALDU.INP", deck);
  const haldutest::RunResult run = haldutest::runProgram(dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string l = haldutest::readFile(dir.path() / "HALDU.LIS");
  for (const char* line : {"    SEASTATE REGENERATED FROM INPUT FILE : sea.dat", "    SIMLEN=     500.000 (SECONDS)",
                           "    DELTAT=       0.488", "    NUM_SIM=      1024", "    DOMEGA=   0.125664E-01",
                           " E N D   O F   D A T A   C H E C K"}) {
    EXPECT_NE(l.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(l.find("*** ERROR"), std::string::npos);
}

}  // namespace
