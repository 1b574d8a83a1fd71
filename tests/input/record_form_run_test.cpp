// Whole runs of a deck in card form and the same deck in record form on the
// example model file: the two give the same loads in the load interface
// file, the administrative data file, TRF.out and the listing's load
// summaries. examples/jacket_records.inp is the record form of
// examples/jacket_model.inp; the fixture pair jacket_growth_* adds a leg,
// marine growth, a Stokes wave in current and wave and buoyancy flags.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using haldutest::readFile;
using haldutest::RunResult;
using haldutest::runProgram;
using haldutest::TempDir;
using haldutest::writeFile;
using Lines = std::vector<std::string>;

const std::string kExamples = std::string(HALDU_TEST_DATA) + "/../../examples/";
const std::string kFixtures = std::string(HALDU_TEST_DATA) + "/input/";

// The deck run in dir beside the example model file under the name its
// FMOD card (or TEXT record) asks for.
void run_deck(const TempDir& dir, const std::string& deck) {
  fs::copy_file(deck, dir.path() / "HALDU.INP");
  fs::copy_file(kExamples + "JACKET.FEM", dir.path() / "JACKETT1.FEM");
  const RunResult r = runProgram(dir.path(), {}, 120);
  ASSERT_NE(r.exitCode, -1) << r.err;
}

// The file's lines without those that carry the time of the run (the DATE
// record of the interface files).
Lines timeless(const fs::path& file) {
  Lines out;
  for (const std::string& l : haldutest::lines(readFile(file)))
    if (l.find("TIME:") == std::string::npos) out.push_back(l);
  return out;
}

// The listing from the load phase's banner to its end, without page
// headers and the CPU time line.
Lines load_phase(const fs::path& listing) {
  Lines out;
  bool on = false;
  for (const std::string& l : haldutest::lines(readFile(listing))) {
    if (l.find(" W A V E / C U R R E N T   L O A D I N G") == 0) on = true;
    if (!on || l.rfind("1DATE:", 0) == 0 || l.find("CPU") != std::string::npos) continue;
    out.push_back(l);
  }
  return out;
}

void expect_same_lines(const Lines& cards, const Lines& records, const std::string& what) {
  ASSERT_FALSE(cards.empty()) << what;
  EXPECT_EQ(cards.size(), records.size()) << what;
  for (size_t i = 0; i < std::min(cards.size(), records.size()); ++i) {
    EXPECT_EQ(records[i], cards[i]) << what << " line " << i + 1;
    if (records[i] != cards[i]) return;  // the first difference is enough
  }
}

// Before the record reader gave the sea states the options of a long-form
// SEA card, the record form of jacket_model.inp ran with kinematics factor
// and current blockage 0: a maximum base shear of 1.5391E+04 for sea state
// 1 against 7.7928E+05. A LEG record left the leg without growth buoyancy
// and weight, and a WAVE record's wave and buoyancy flag stayed in the
// theory code.
TEST(RecordFormRun, RecordDeckGivesTheLoadsOfItsCardDeck) {
  struct Case {
    std::string cards, records;
  };
  const Case cases[] = {
      {kExamples + "jacket_model.inp", kExamples + "jacket_records.inp"},
      {kFixtures + "jacket_growth_cards.inp", kFixtures + "jacket_growth_records.inp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    TempDir cardRun, recordRun;
    run_deck(cardRun, c.cards);
    run_deck(recordRun, c.records);
    const Lines listing = load_phase(recordRun.path() / "HALDU.LIS");
    EXPECT_NE(std::find(listing.begin(), listing.end(), " P R O G R A M   N O R M A L   E N D "), listing.end());
    expect_same_lines(timeless(cardRun.path() / "JACKETL1.FEM"), timeless(recordRun.path() / "JACKETL1.FEM"),
                      "JACKETL1.FEM");
    expect_same_lines(timeless(cardRun.path() / "JACKETS1.FEM"), timeless(recordRun.path() / "JACKETS1.FEM"),
                      "JACKETS1.FEM");
    expect_same_lines(haldutest::lines(readFile(cardRun.path() / "TRF.out")),
                      haldutest::lines(readFile(recordRun.path() / "TRF.out")), "TRF.out");
    expect_same_lines(load_phase(cardRun.path() / "HALDU.LIS"), listing, "load phase of the listing");
  }
}

}  // namespace
