// Whole runs of time-domain pile decks whose spectrum input the simulation
// cannot use: a SPECTR card without a usable Tz, and a user spectrum
// (FRQ and AMP cards) without the SPECTR card the simulation takes its sea
// from. The data check refuses them at once; a user spectrum with a SPECTR
// card runs, and the listing says which spectrum the simulation generates.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using haldutest::readFile;
using haldutest::RunResult;
using haldutest::runProgram;
using haldutest::TempDir;
using haldutest::writeFile;
using Lines = std::vector<std::string>;

// A run that computes longer than this is taken as a hang: the decks here
// end in their data check, the accepted ones in well under a second.
constexpr unsigned kTimeoutSeconds = 60;

const std::string kTzError = "    *** ERROR: THE VALUE OF TZ IS MEANINGLESS ***";
const std::string kInputErrors = " I N P U T   E R R O R S   D E T E C T E D";
const std::string kNormalEnd = " P R O G R A M   N O R M A L   E N D";

std::string fixture(const std::string& name) { return readFile(std::string(HALDU_TEST_DATA) + "/input/" + name); }

// The deck with the line that begins with `head` replaced by `line` (or
// `line` inserted before the line that begins with `before`).
std::string replaced(std::string deck, const std::string& head, const std::string& line) {
  const size_t at = deck.find("\n" + head);
  EXPECT_NE(at, std::string::npos) << head;
  const size_t end = deck.find('\n', at + 1);
  deck.replace(at + 1, end - at - 1, line);
  return deck;
}
std::string inserted(std::string deck, const std::string& before, const std::string& line) {
  const size_t at = deck.find("\n" + before);
  EXPECT_NE(at, std::string::npos) << before;
  deck.insert(at + 1, line + "\n");
  return deck;
}

// Runs the deck in a fresh folder; the listing's lines without trailing blanks.
Lines run(const std::string& deck, RunResult& r) {
  TempDir dir;
  writeFile(dir.path() / "HALDU.INP", deck);
  r = runProgram(dir.path(), {}, kTimeoutSeconds);
  Lines out;
  for (std::string l : haldutest::lines(readFile(dir.path() / "HALDU.LIS"))) {
    l.erase(l.find_last_not_of(' ') + 1);
    out.push_back(l);
  }
  return out;
}

int find(const Lines& l, const std::string& text) {
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == text) return static_cast<int>(i);
  return -1;
}

bool any_nan(const Lines& l) {
  for (const std::string& s : l)
    if (s.find("NaN") != std::string::npos || s.find("Inf") != std::string::npos) return true;
  return false;
}

// A spectrum of type 1 or 2 needs a Tz the spectrum routines can integrate
// (from 0.01 s to 1100 s). Before the check, a blank Tz made the JONSWAP
// fit run 200 passes over 2**31 integration points, and the run never ended.
TEST(SpectrumCheckRun, TzTheSpectrumCannotUseIsRefusedAtOnce) {
  struct Case {
    const char* seasimType;  // ISPECT of the SEASIM card
    const char* spectr;      // the SPECTR card
    bool refused;
  };
  const Case cases[] = {
      {"2.", "SPECTR            8.", true},  // the fixture as it stands: Tz blank
      {"1.", "SPECTR            8.", true},
      {"2.", "SPECTR            8.       -9.", true},
      {"2.", "SPECTR            8.     2000.", true},   // an empty integration grid
      {"2.", "SPECTR            8.     0.001", true},   // beyond the grid's bound
      {"2.", "SPECTR            8.        9.", false},  // as examples/time.inp
  };
  const std::string base = fixture("pile_spectrum_no_tz.inp");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("ISPECT ") + c.seasimType + ", " + c.spectr);
    std::string deck = replaced(base, "SPECTR", c.spectr);
    deck = replaced(deck, "SEASIM", std::string("SEASIM  0.        0.        ") + c.seasimType +
                                        "        1.        0.      600.    12345.        2.");
    RunResult r;
    const Lines l = run(deck, r);
    ASSERT_NE(r.exitCode, -1) << "the run did not end within " << kTimeoutSeconds << " s";
    const int type = find(l, std::string(c.seasimType) == "1."
                                 ? "    WAVE SPECTRUM TYPE:   PIERSON-MOSKOWITZ WITH PARAMETERS:"
                                 : "    WAVE SPECTRUM TYPE:   JONSWAP WITH PARAMETERS:");
    ASSERT_GT(type, 0);
    if (c.refused) {
      // The error follows the spectrum's line after one blank line.
      ASSERT_LT(static_cast<size_t>(type + 3), l.size());
      EXPECT_EQ(l[type + 2], "");
      EXPECT_EQ(l[type + 3], kTzError);
      EXPECT_GT(find(l, kInputErrors), type);
      EXPECT_LT(find(l, kNormalEnd), 0);
    } else {
      EXPECT_LT(find(l, kTzError), 0);
      EXPECT_GT(find(l, kNormalEnd), type);
      EXPECT_FALSE(any_nan(l));
    }
  }
}

std::string example(const std::string& name) {
  return readFile(std::string(HALDU_TEST_DATA) + "/../../examples/" + name);
}

// A negative Hs: the spectra take its square, so the run simulated the sea
// of +8 m and listed "HS=  -8.000" with a normal end. It is refused for
// every spectrum type the simulation builds from the SPECTR card.
TEST(SpectrumCheckRun, NegativeHsIsRefused) {
  const std::string kHsError = "    *** ERROR: THE VALUE OF HS IS MEANINGLESS ***";
  const std::string base = replaced(example("time.inp"), "SPECTR", "SPECTR           -8.        9.");
  for (const char* type : {"1.", "2."}) {
    SCOPED_TRACE(std::string("ISPECT ") + type);
    const std::string deck = replaced(base, "SEASIM", std::string("SEASIM  0.        0.        ") + type +
                                                          "        1.        0.      600.    12345.        2.");
    RunResult r;
    const Lines l = run(deck, r);
    ASSERT_NE(r.exitCode, -1) << "the run did not end within " << kTimeoutSeconds << " s";
    const int hs = find(l, std::string(type) == "1." ? "    HS=      -8.000   TZ=  9.00"
                                                      : "    HS=      -8.000  TZ=  9.00   SIGMAA=0.0700   SIGMAB=0.0900"
                                                        "   GAMMA=3.3000");
    ASSERT_GT(hs, 0);
    EXPECT_EQ(l[static_cast<size_t>(hs + 1)], "");
    EXPECT_EQ(l[static_cast<size_t>(hs + 2)], kHsError);
    EXPECT_GT(find(l, kInputErrors), hs);
    EXPECT_LT(find(l, kNormalEnd), 0);
  }
  // The user spectrum (type 3) is simulated from the SPECTR card as well.
  RunResult r;
  const Lines l = run(inserted(fixture("pile_user_spectrum.inp"), "GRID", "SPECTR           -8.        9."), r);
  ASSERT_NE(r.exitCode, -1);
  EXPECT_GT(find(l, kHsError), 0);
  EXPECT_GT(find(l, kInputErrors), 0);
  EXPECT_LT(find(l, kNormalEnd), 0);
}

// Five directions whose first energy share is negative: the simulated sea
// was NaN and the run ended on "NO HYDRODYAMIC COEEFICIENTS DEFINED AT THIS
// ELEVATION, Z = NaN". The data check names the share and its card.
TEST(SpectrumCheckRun, NegativeEnergyShareOfADirectionIsRefused) {
  std::string deck = replaced(example("time.inp"), "SEASIM",
                              "SEASIM  0.        0.        2.        5.        0.      600.    12345.        2.");
  deck = inserted(deck, "GRID", "ERG               -1       0.2       0.4       0.2       0.1");
  RunResult r;
  const Lines l = run(deck, r);
  ASSERT_NE(r.exitCode, -1) << "the run did not end within " << kTimeoutSeconds << " s";
  const int error = find(l, "    *** ERROR: THE VALUE OF EPART1 ON CARD TYPE ERG IS NEGATIVE ***");
  EXPECT_GT(error, find(l, "    NELDIR=5, I.E. SHORTCRESTED WAVES WITH ENERGY CONTENTS OF EACH COMPONENT WAVE:"));
  EXPECT_GT(find(l, kInputErrors), error);
  EXPECT_LT(find(l, kNormalEnd), 0);
  EXPECT_FALSE(any_nan(l));
}

// The simulation builds a user spectrum's sea from the SPECTR card (a
// JONSWAP of its Hs, with the peak at 1.4077 Tz): without that card it used
// Hs 0 and Tz 0 and simulated a sea of NaN with a normal end.
TEST(SpectrumCheckRun, UserSpectrumNeedsTheSpectrCardAndSaysWhatIsSimulated) {
  const std::string base = fixture("pile_user_spectrum.inp");
  RunResult r;
  Lines l = run(base, r);
  ASSERT_NE(r.exitCode, -1) << "the run did not end within " << kTimeoutSeconds << " s";
  const int need = find(l, "    *** ERROR: CARD TYPE SPECTR MUST BE USED WITH PRESENT VALUE OF ISPECT ***");
  EXPECT_GT(need, 0);
  EXPECT_GT(find(l, kInputErrors), need);
  EXPECT_LT(find(l, kNormalEnd), 0);

  // A SPECTR card with a blank Tz is refused as for the other types.
  l = run(inserted(base, "GRID", "SPECTR            8."), r);
  ASSERT_NE(r.exitCode, -1);
  EXPECT_GT(find(l, kTzError), 0);
  EXPECT_GT(find(l, kInputErrors), 0);

  // With Hs 8 m and Tz 9 s the run ends normally, and the listing says
  // under the ordinates what the simulation uses instead.
  l = run(inserted(base, "GRID", "SPECTR            8.        9."), r);
  ASSERT_NE(r.exitCode, -1);
  const int table = find(l, "    WAVE SPECTRUM TYPE:   USER SPECIFIED SPECTRUM DEFINED AS FOLLOWS:");
  ASSERT_GT(table, 0);
  ASSERT_LT(static_cast<size_t>(table + 13), l.size());
  const Lines expected = {
      "    OMEGA    SPECTRUM ORDINATE          NOMG= 5",
      "",
      "     0.400       1.000",
      "     0.600       4.000",
      "     0.800       3.000",
      "     1.000       1.500",
      "     1.200      0.5000",
      "",
      "    THE SIMULATION DOES NOT USE THE ORDINATES ABOVE: IT GENERATES A JONSWAP SPECTRUM",
      "    FROM CARD TYPE SPECTR, SCALED TO ITS HS, WITH TP = 1.4077 TZ AND THE DEFAULT SHAPE:",
      "    HS=       8.000  TZ=  9.00  TP= 12.67   SIGMAA=0.0700   SIGMAB=0.0900   GAMMA=3.3000",
  };
  EXPECT_EQ(Lines(l.begin() + table + 2, l.begin() + table + 13), expected);
  EXPECT_LT(find(l, kInputErrors), 0);
  EXPECT_GT(find(l, kNormalEnd), table);
  EXPECT_GT(find(l, "       SIGNIFICANT WAVE HEIGHT            :  8.000"), table);
  // Every load step of the simulated sea is a number.
  const int loads = find(l, " T O T A L   L O A D   S U M M A R Y :");
  EXPECT_GT(loads, table);
  EXPECT_FALSE(any_nan(l));
}

// The frequency-domain drag linearisation takes the spectrum's velocity
// variances, which scale with Hs squared: where they overflow, the drag
// term vanished and TRF.out held the transfer functions of a run without
// drag, with a normal end. Values whose spectrum overflows are refused with
// the cards; those whose variances overflow only at a shallow depth when
// that depth is set up. Hs 1E19 stays a finite sea in 30 m of water.
TEST(SpectrumCheckRun, FrequencyDomainSpectrumWithoutFiniteVariancesIsRefused) {
  const std::string kValues = "    *** ERROR: THE VALUES OF CARD TYPE SPECTR GIVE NO FINITE WAVE SPECTRUM ***";
  const std::string kVariances =
      "    *** ERROR: THE VALUES OF CARD TYPE SPECTR GIVE NO FINITE PARTICLE VELOCITY SPECTRUM AT THIS WATER DEPTH ***";
  const std::string kExecution = " E X E C U T I O N   E R R O R S   D E T E C T E D";
  struct Case {
    const char* hs;
    const char* depth;
    const std::string* error;  // nullptr: a normal end
  };
  const Case cases[] = {
      {"     1.E19", "       30.", nullptr},
      {"     1.E20", "       30.", &kValues},
      {"     3.E19", "        5.", &kVariances},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("HS ") + c.hs + ", depth " + c.depth);
    std::string deck = replaced(example("freq.inp"), "SPECTR",
                                std::string("SPECTR    ") + c.hs + "        8.        0.        0.        0.        0.        2.");
    deck = replaced(deck, "DPTH", std::string("DPTH      ") + c.depth + "   1.");
    TempDir dir;
    writeFile(dir.path() / "HALDU.INP", deck);
    const RunResult r = runProgram(dir.path(), {}, kTimeoutSeconds);
    ASSERT_NE(r.exitCode, -1) << "the run did not end within " << kTimeoutSeconds << " s";
    const std::string listing = readFile(dir.path() / "HALDU.LIS");
    const bool found = c.error && listing.find(*c.error + "\n") != std::string::npos;
    EXPECT_EQ(r.exitCode, c.error ? 2 : 0);
    EXPECT_TRUE(!c.error || found) << *c.error;
    EXPECT_EQ(listing.find(kNormalEnd) != std::string::npos, c.error == nullptr);
    EXPECT_EQ(listing.find(kInputErrors) != std::string::npos, c.error == &kValues);
    EXPECT_EQ(listing.find(kExecution) != std::string::npos, c.error == &kVariances);
    if (!c.error) {
      // Transfer functions of a sea with drag: finite, and far above those of Hs 6 m.
      const std::string trf = readFile(dir.path() / "TRF.out");
      EXPECT_EQ(trf.find("NaN"), std::string::npos);
      EXPECT_EQ(trf.find("Inf"), std::string::npos);
      EXPECT_NE(trf.find("E+22"), std::string::npos);
    }
  }
}

// A sea without height: both moments of the Pierson-Moskowitz spectrum are
// 0, and its computed Tz was 0/0, listed as NaN with a normal end. The
// spectrum's Tz is that of any height.
TEST(SpectrumCheckRun, SeaWithoutHeightListsThePeriodOfItsSpectrum) {
  std::string deck = replaced(example("time.inp"), "SEASIM",
                              "SEASIM  0.        0.        1.        1.        0.      600.    12345.        2.");
  deck = replaced(deck, "SPECTR", "SPECTR            0.        9.");
  RunResult r;
  const Lines l = run(deck, r);
  ASSERT_NE(r.exitCode, -1) << "the run did not end within " << kTimeoutSeconds << " s";
  EXPECT_EQ(r.exitCode, 0);
  // 9.04: the integrated Tz of the same card with Hs 8 m (examples/time.inp as type 1).
  EXPECT_GT(find(l, "       HS    =    0.00  TZ    =    9.04  ALFA  =  0.0000  TP    =   12.67"), 0);
  EXPECT_GT(find(l, kNormalEnd), 0);
  EXPECT_FALSE(any_nan(l));
}

// Five directions whose first share scales the densities of a linear-
// superposition sea beyond finite amplitudes: the run wrote a series file of
// NaN and ended on "NO HYDRODYAMIC COEEFICIENTS DEFINED AT THIS ELEVATION,
// Z = NaN". The data check names the share, and no series file is written.
TEST(SpectrumCheckRun, EnergyShareBeyondFiniteAmplitudesIsRefused) {
  std::string deck = replaced(example("time.inp"), "SEASIM",
                              "SEASIM  0.        0.        2.        5.        0.      600.    12345.        2.       0.5");
  deck = inserted(deck, "LOASIM", "ERG            1.E37       0.2       0.4       0.2       0.1");
  deck = replaced(deck, "LOASIM", "LOASIM          100.      200.       0.5        0.        0.        3.        1.");
  TempDir dir;
  writeFile(dir.path() / "HALDU.INP", deck);
  const RunResult r = runProgram(dir.path(), {}, kTimeoutSeconds);
  ASSERT_NE(r.exitCode, -1) << "the run did not end within " << kTimeoutSeconds << " s";
  EXPECT_EQ(r.exitCode, 2);
  const std::string listing = readFile(dir.path() / "HALDU.LIS");
  EXPECT_NE(listing.find("\n    *** ERROR: THE VALUE OF EPART1 ON CARD TYPE ERG GIVES NO FINITE WAVE SPECTRUM ***\n"),
            std::string::npos);
  EXPECT_NE(listing.find(kInputErrors), std::string::npos);
  EXPECT_EQ(listing.find("NaN"), std::string::npos);
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_NE(entry.path().extension(), ".SER") << entry.path();
}

}  // namespace
