// The load pass of whole runs, in-process: a structure read from a model
// file written by the test, loaded through the member loop, with its load
// interface file read back by our own record reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "frame/frame_state.h"
#include "program/main_program.h"
#include "frame/page.h"
#include "frame/run.h"
#include "input/input_services.h"
#include "input/input_state.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "results/interface_records.h"
#include "loads/loads_services.h"
#include "memberloads/memberloads_services.h"
#include "model/model_store.h"
#include "results/qvx_slots.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "results/results_files.h"
#include "storage/cio.h"
#include "storage/storage_services.h"
#include "support/test_support.h"
#include "waves/wave_services.h"
#include "waves/wave_setup.h"

namespace {

using haldutest::readFile;
using haldutest::ScopedWorkingDir;
using haldutest::TempDir;
using haldutest::writeFile;
namespace fs = std::filesystem;

// One record of a formatted model file: the name, then four values a line.
std::string record(const std::string& name, const std::vector<double>& v) {
  std::string out;
  char buf[32];
  for (size_t i = 0; i < v.size(); i += 4) {
    std::string line = i == 0 ? name : "";
    line.resize(8, ' ');
    for (size_t k = i; k < i + 4; ++k) {
      std::snprintf(buf, sizeof buf, "%16.8E", k < v.size() ? v[k] : 0.0);
      line += buf;
    }
    out += line + "\n";
  }
  return out;
}

struct Beam {
  int external, n1, n2, section;
};
struct Node {
  double x, y, z;
};

// A model of one superelement of type 1: nodes numbered 1.. in order,
// BEAM-2NODES elements of steel with the global x axis as their local
// reference, pipe sections (outer diameter, wall thickness) and optionally a
// node load of load case highestLoadCase.
std::string model(const std::vector<Node>& nodes, const std::vector<Beam>& beams,
                  const std::vector<std::pair<double, double>>& pipes, int highestLoadCase = 0) {
  std::string m = record("IDENT", {1, 1, 3, 0});
  for (size_t i = 0; i < nodes.size(); ++i) m += record("GNODE", {double(i + 1), double(i + 1), 6, 123456});
  for (size_t i = 0; i < nodes.size(); ++i) m += record("GCOORD", {double(i + 1), nodes[i].x, nodes[i].y, nodes[i].z});
  for (size_t i = 0; i < beams.size(); ++i)
    m += record("GELMNT1", {double(beams[i].external), double(i + 1), 15, 0, double(beams[i].n1), double(beams[i].n2)});
  for (size_t i = 0; i < beams.size(); ++i)
    m += record("GELREF1", {double(i + 1), 1, 0, 0, 0, 0, 0, 0, double(beams[i].section), 0, 0, 1});
  for (size_t i = 0; i < pipes.size(); ++i) {
    const double D = pipes[i].first, t = pipes[i].second;
    m += record("GPIPE", {double(i + 1), D - 2 * t, D, t, 1, 1});
    // Its beam properties for the mass: area and moments of the ring.
    const double di = D - 2 * t, area = std::numbers::pi / 4 * (D * D - di * di);
    const double I = std::numbers::pi / 64 * (D * D * D * D - di * di * di * di);
    m += record("GBEAMG", {double(i + 1), 0, area, 2 * I, I, I, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  }
  m += record("MISOSEL", {1, 2.1e11, 0.3, 7850.0, 0.0, 1.2e-5});
  m += record("GUNIVEC", {1, 1.0, 0.0, 0.0});  // local axes of every beam
  if (highestLoadCase > 0) m += record("BNLOAD", {double(highestLoadCase), 1, 0, 0, 1, 6, 0, 0, 0, 0, 0, 0});
  m += "IEND                0.00            0.00            0.00            0.00\n";
  return m;
}

// One vertical pipe of diameter 1 m from the sea bed to 40 m above it.
std::string cylinderModel(int highestLoadCase = 0) {
  return model({{0, 0, 0}, {0, 0, 40}}, {{7, 1, 2, 1}}, {{1.0, 0.05}}, highestLoadCase);
}

// A record of a load interface file as read back.
struct Rec {
  std::string name;
  std::vector<float> v;
};

std::vector<Rec> readLoadFile(const fs::path& path) {
  std::vector<Rec> out;
  const std::string file = path.string();
  rio::OpenSpec openSpec;
  openSpec.file = file;
  openSpec.status = "OLD";
  openSpec.action = "READ";
  constexpr int unit = 71;
  if (rio::open(unit, openSpec) != 0) return out;
  for (int guard = 0; guard < 100000; ++guard) {
    Text<8> name;
    float values[64] = {};
    char text[4 * 72];
    int n = 0, lines = 0, iostat = 0;
    bool end = false, complete = true;
    REDREC(unit, 1, name, values, 64, n, text, 72, 4, end, complete, lines, iostat);
    if (iostat != 0) break;
    const std::string nm(rtrim(name.view()));
    if (!nm.empty()) out.push_back({nm, std::vector<float>(values, values + n)});
    if (end) break;
  }
  rio::close(unit);
  return out;
}

class LoadPassRun : public ::testing::Test {
 protected:
  void SetUp() override {
    cio_reset_backend();
    reset_storage_state();
    reset_results_state();
    reset_model_store_state();
    reset_block(gArraySlotTable);
    reset_frame_state();
    reset_input_state();
    reset_memberloads_state();
    reset_wave_setup();
    reset_block(gDepthTable);
    reset_block(gSeaStateCountTable);
    reset_block(gWaveTable);
    NCOND = 0;
    SurfaceSeriesOption = 0;
    RunDefaults();
    rio::OpenSpec openSpec;
    openSpec.file = "HALDU.LIS";
    openSpec.status = "REPLACE";
    ASSERT_EQ(rio::open(6, openSpec), 0);
    // The log file of the mass computation, as the program body opens it.
    openSpec.file = "temp0";
    ASSERT_EQ(rio::open(gPrintControlBlock.logUnit, openSpec), 0);
  }
  void TearDown() override {
    rio::close_all();
    reset_frame_state();
    reset_input_state();
  }
  // Runs the deck with the model file CYLT1.FEM beside it.
  std::string run(const std::string& deck, const std::string& modelText) {
    writeFile(dir_.path() / "CYLT1.FEM", modelText);
    writeFile(dir_.path() / "HALDU.INP", deck);
    rio::OpenSpec in;
    in.file = "HALDU.INP";
    in.status = "OLD";
    EXPECT_EQ(rio::open(5, in), 0);
    MainProgram();
    rio::flush(6);
    return readFile(dir_.path() / "HALDU.LIS");
  }
  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  TempDir dir_;
  ScopedWorkingDir cwd_{dir_.path()};
};

// Model mode (load files written), the model CYL, load files JOB..., CM 2
// and CD 0 everywhere, moments about the sea bed.
std::string deck(const std::string& load, const std::string& control = "", const std::string& mode = "0.        1.        1.") {
  return "HALDU\n"
         "MODE              " + mode + "\n"
         "FMOD      CYL\n"
         "FWAV      JOB                                     FORMATTED\n" +
         control +
         "GEOM\n"
         "HYDR\n"
         "COEF            -10.      100.        0.        0.        2.\n"
         "LOAD\n"
         "MOMT              0.        0.        0.\n" +
         load + "END\n";
}

// Linear wave H 1 m, T 8 s in 30 m of water, phases 0, 90, 180, 270.
const char* kCylinderSea =
    "DPTH             30.\n"
    "SEA     1.   0.   1.        8.        0.        0.       90.       -4.        0.\n";

TEST_F(LoadPassRun, VerticalCylinderInertiaMatchesLinearWaveTheory) {
  // Load segments of at most 1.5 m, so that the sum over the segments
  // stands for the integral.
  const std::string segments = "SEGM            -10.      100.        0.        0.       1.5\n";
  const std::string l = run(deck(segments + kCylinderSea), cylinderModel());
  rio::flush(gPrintControlBlock.logUnit);
  ASSERT_TRUE(has(l, "P R O G R A M   N O R M A L   E N D")) << readFile(dir_.path() / "temp0");

  // Linear wave theory, inertia only, integrated from the sea bed to the
  // still-water level at the phase where the surface crosses it (e.g.
  // Sarpkaya & Isaacson, Mechanics of Wave Forces on Offshore Structures,
  // 1981, ch. 5): base shear rho CM (pi D^2/4) g (H/2) tanh(kd), moment about
  // the sea bed rho CM (pi D^2/4) (omega^2 H/2) / (k^2 sinh kd)
  // (kd sinh kd - cosh kd + 1).
  const double rho = 1025.0, g = 9.81, d = 30.0, H = 1.0, T = 8.0, D = 1.0, CM = 2.0;
  const double omega = 2.0 * std::numbers::pi / T;
  double k = omega * omega / g;
  for (int i = 0; i < 100; ++i) k = omega * omega / (g * std::tanh(k * d));
  const double A = std::numbers::pi * D * D / 4.0;
  const double shear = rho * CM * A * g * (H / 2.0) * std::tanh(k * d);
  const double moment = rho * CM * A * (omega * omega * H / 2.0) / (k * k * std::sinh(k * d)) *
                        (k * d * std::sinh(k * d) - std::cosh(k * d) + 1.0);
  EXPECT_NEAR(shear, 7591.5, 0.5);
  EXPECT_NEAR(moment, 1.40289e5, 5.0);

  const LoadCaseTotals& t = gLoadCaseTotals;
  // Phases 90 and 270: the surface at still water, the acceleration at its
  // extremes of opposite sign; phases 0 and 180: no acceleration, no drag.
  for (const int step : {2, 4}) {
    EXPECT_NEAR(std::fabs(t.FX(step)), shear, 0.005 * shear) << step;
    EXPECT_NEAR(std::fabs(t.MY(step)), moment, 0.005 * moment) << step;
    EXPECT_NEAR(t.FY(step), 0.0, 1e-3 * shear);
  }
  EXPECT_LT(t.FX(2) * t.FX(4), 0.0f);

  // The weight of the steel ring, 40 m long, at half its height; the
  // displaced volume of the non-flooded pipe below still water.
  const double ring = std::numbers::pi / 4 * (D * D - 0.9 * 0.9);
  const BuoyancyTotalsBlock& b = gBuoyancyTotalsBlock;
  EXPECT_NEAR(b.WSTRUC, 7850.0 * ring * 40.0 * g, 1e-4 * b.WSTRUC);
  EXPECT_NEAR(StructuralDryWeight, b.WSTRUC, 1e-4 * b.WSTRUC);
  EXPECT_NEAR(b.CGSTR[2], 20.0, 1e-3);
  EXPECT_NEAR(b.VBUOT, A * d, 1e-3 * A * d);
  EXPECT_NEAR(t.FX(1), 0.0, 0.01 * shear);
  EXPECT_NEAR(t.FX(3), 0.0, 0.01 * shear);
}

// The loads on the file, per load case: distributed loads integrated along
// the element (linear between their two points) plus the node loads.
std::map<int, double> fileShear(const std::vector<Rec>& recs, double memberLength) {
  std::map<int, double> fx;
  for (const Rec& r : recs) {
    if (r.name == "BELOAD1" && r.v.size() >= 15) {
      const double L = memberLength - r.v[5] - r.v[6];
      fx[static_cast<int>(r.v[0])] += 0.5 * L * (r.v[9] + r.v[12]);
    } else if (r.name == "BNLOAD" && r.v.size() >= 7) {
      fx[static_cast<int>(r.v[0])] += r.v[6];
    }
  }
  return fx;
}

TEST_F(LoadPassRun, LoadFileHoldsTheTotalsUnderTheLoadCaseNumbersOfBothDepths) {
  const std::string sea =
      "DPTH             30.\n"
      "DPTH             32.\n"
      "SEA     1.   0.   1.        8.        0.        0.       90.       -4.        0.\n";
  const std::string l = run(deck(sea), cylinderModel());
  ASSERT_TRUE(has(l, "P R O G R A M   N O R M A L   E N D")) << l;
  EXPECT_TRUE(has(l, "    THE INITIAL LOAD CASE NUMBER ON THE LOAD FILE IS          :         1"));

  const std::vector<Rec> recs = readLoadFile(dir_.path() / "JOBL1.FEM");
  ASSERT_GE(recs.size(), 4u);
  EXPECT_EQ(recs.front().name, "IDENT");
  EXPECT_EQ(recs.front().v, (std::vector<float>{1, 1, 0, 0}));
  EXPECT_EQ(recs[1].name, "DATE");
  EXPECT_EQ(recs.back().name, "IEND");
  int idents = 0, iends = 0;
  for (const Rec& r : recs) {
    idents += r.name == "IDENT";
    iends += r.name == "IEND";
  }
  EXPECT_EQ(idents, 1);  // created at the first depth, appended at the second
  EXPECT_EQ(iends, 1);   // ended after the last

  // Load case LONO + (IDEPTH - 1) NSTEPS + STEP - 1: 1-4 at the first depth,
  // 5-8 at the second; the second depth's totals are those in memory.
  const std::map<int, double> fx = fileShear(recs, 40.0);
  for (int lc = 1; lc <= 8; ++lc) EXPECT_EQ(fx.count(lc), 1u) << lc;
  EXPECT_EQ(fx.count(9), 0u);
  const LoadCaseTotals& t = gLoadCaseTotals;
  for (int step = 1; step <= 4; ++step) {
    const double total = t.FX(step);
    EXPECT_NEAR(fx.at(4 + step), total, 0.002 * std::fabs(total) + 1.0) << step;
  }
  // Every BNLOAD record: 6 components of a node of the type's node table.
  for (const Rec& r : recs) {
    if (r.name != "BNLOAD") continue;
    ASSERT_GE(r.v.size(), 12u);
    EXPECT_TRUE(r.v[4] == 1.0f || r.v[4] == 2.0f);
    EXPECT_EQ(r.v[5], 6.0f);
  }
}

TEST_F(LoadPassRun, InitialLoadCaseNumbersAgainstTheModelsHighest) {
  struct Case {
    const char* name;
    std::string lono;
    int firstCase;
    bool overlap;
  };
  const Case cases[] = {
      {"model's highest + 1", "", 13, false},
      {"input value below the model's highest", "LONO              5.\n", 5, true},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    const std::string l = run(deck(kCylinderSea, c.lono), cylinderModel(12));
    ASSERT_TRUE(has(l, "P R O G R A M   N O R M A L   E N D")) << c.name << "\n" << l;
    EXPECT_TRUE(has(l, "    THE HIGHEST LOAD CASE NUMBER ON THE FEM INTERFACE FILE IS :        12")) << c.name;
    EXPECT_EQ(has(l, " *** WARNING *** LOADCASE NUMBERS WILL OVERLAP ON THE FEM INTERFACE FILE AND THE LOAD FILE"),
              c.overlap)
        << c.name;
    const std::map<int, double> fx = fileShear(readLoadFile(dir_.path() / "JOBL1.FEM"), 40.0);
    ASSERT_FALSE(fx.empty()) << c.name;
    EXPECT_EQ(fx.begin()->first, c.firstCase) << c.name;
    EXPECT_EQ(fx.rbegin()->first, c.firstCase + 3) << c.name;
  }
}

TEST_F(LoadPassRun, NoLoadFileForAnEliminatedTypeOrWithoutTheLoadFileOption) {
  struct Case {
    const char* name;
    std::string control;
    std::string mode;
    const char* line;
  };
  const Case cases[] = {
      {"SELI", "LONO              5.\n", "0.        1.        1.",
       "SUPERELEMENT TYPE NO    1 IS ELIMINATED. NO LOADS OR ADDED MASS CALCULATED."},
      {"load-file option 0", "LONO              5.\n", "0.        0.        1.", " SUPERELEMENT TYPE  :         1"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    std::string d = deck(kCylinderSea, c.control, c.mode);
    if (std::string(c.name) == "SELI") d.replace(d.find("HYDR\n"), 0, "SELI              1.\n");
    const std::string l = run(d, cylinderModel());
    ASSERT_TRUE(has(l, "P R O G R A M   N O R M A L   E N D")) << c.name << "\n" << l;
    EXPECT_TRUE(has(l, c.line)) << c.name << "\n" << l;
    EXPECT_FALSE(fs::exists(dir_.path() / "JOBL1.FEM")) << c.name;
    EXPECT_EQ(gRunControlBlock.LONO, 5) << c.name;
  }
}

TEST_F(LoadPassRun, SecondPassWritesOnlyItsOwnLoadCases) {
  // SEAO option 2 (column 46-50) for the sea state of reference 1: one
  // load case at the phase of the largest base shear.
  const std::string sea = "DPTH             30.\n"
                          "SEA          1.   1.        1.        8.        0.        0.       90.       -4.\n"
                          "SEAO         1.   0." + std::string(25, ' ') + "   2.\n";
  const std::string l = run(deck(sea), cylinderModel());
  ASSERT_TRUE(has(l, "P R O G R A M   N O R M A L   E N D")) << l;
  const std::map<int, double> fx = fileShear(readLoadFile(dir_.path() / "JOBL1.FEM"), 40.0);
  ASSERT_EQ(fx.size(), 1u);
  EXPECT_EQ(fx.begin()->first, 1);
  EXPECT_EQ(gSeaStateTable.SEAST(1, 4), 1.0f);
  EXPECT_EQ(gSeaStateTable.SEAST(1, 7), 1.0f);
}

}  // namespace

namespace {

// The smallest card structure: the nodes and members given, diameter
// category 1 of diameter `diameter`.
std::string cardDeck(const std::string& geometry, const std::string& diameter = "1.0",
                     const std::string& hydro = "") {
  return "HALDU\n"
         "GEOM\n" +
         geometry + "DIAM              1." + std::string(10 - diameter.size(), ' ') + diameter +
         "\n"
         "HYDR\n"
         "COEF            -10.      100.        0.        0.        2.\n" +
         hydro + "LOAD\n" + kCylinderSea + "END\n";
}

const char* kVerticalPile =
    "NODE              1.        0.        0.        0.\n"
    "NODE              2.        0.        0.       20.\n"
    "NODE              3.        0.        0.       40.\n"
    "MEMB              1.        1.        2.        1.\n"
    "MEMB              2.        2.        3.        1.\n";

TEST_F(LoadPassRun, LegCardsThatFindNoLegStopTheLoadPass) {
  struct Case {
    const char* name;
    std::string geometry;
    int status;
    const char* line;
  };
  const Case cases[] = {
      {"top below bottom", std::string(kVerticalPile) + "LEG               1.        3.        1.        1.        1.\n", -2,
       "     NODTOP IS SPECIFIED BELOW NODBOT"},
      {"node not in the structure", std::string(kVerticalPile) + "LEG               1.        1.        9.        1.        1.\n",
       -1, "     NODENUMBER(S) NODTOP AND/OR NODBOT DO NOT EXIST IN THIS SUPERELEMENT"},
      {"no upward member", std::string(kVerticalPile) +
                               "NODE              4.       30.        0.        1.\n"
                               "MEMB              3.        1.        4.        1.\n"
                               "LEG               1.        4.        3.        1.        1.\n",
       -4, "     NO LINE OF ELEMENTS IS FOUND THAT CONNECTS THE NODES SPECIFIED ON THE LEG CARD"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    const std::string l = run(cardDeck(c.geometry), "");
    char flag[40];
    std::snprintf(flag, sizeof flag, "     ERROR FLAG =%6d", c.status);
    const size_t at = l.find(" *** ERROR RETURN FROM MLEG84\n" + std::string(flag) + "\n");
    ASSERT_NE(at, std::string::npos) << c.name << "\n" << l;
    EXPECT_NE(l.find(c.line, at), std::string::npos) << c.name;
    EXPECT_NE(l.find(" *** ERROR RETURN FROM SLOA84", at), std::string::npos) << c.name;
    EXPECT_NE(l.find(" P R O G R A M   A B O R T", at), std::string::npos) << c.name;
  }
}

TEST_F(LoadPassRun, LegCardSetsThePermeabilityOfTheMembersOnItsWay) {
  // The leg from node 1 to node 3 takes both pile members, with
  // permeability factor 0.5; the brace from node 1, 72 degrees off the
  // vertical, is passed over and keeps 1.0.
  const std::string geometry = std::string(kVerticalPile) +
                               "NODE              4.       30.        0.       10.\n"
                               "MEMB              3.        1.        4.        1.\n"
                               "LEG     2.       0.5        1.        3.        1.        1.\n";
  const std::string l = run(cardDeck(geometry), "");
  ASSERT_TRUE(has(l, "P R O G R A M   N O R M A L   E N D")) << l;
  EXPECT_TRUE(has(l, "     MAXIMUM VALID NO. OF BASIC ELEMENTS OR NODES:   NMEMB1=       3 NNOD1=       4")) << l;
  // Displaced volume: the pile's 30 submerged metres at half (CPERM 0.5),
  // the brace wholly under water at full volume.
  const double area = std::numbers::pi / 4;
  const double expected = area * (0.5 * 30.0 + std::sqrt(30.0 * 30.0 + 10.0 * 10.0));
  EXPECT_NEAR(gBuoyancyTotalsBlock.VBUOT, expected, 1e-3 * expected);
}

TEST_F(LoadPassRun, GeneralBeamWithoutDiameterGetsNoLoad) {
  const std::string l = run(cardDeck(kVerticalPile, "-999999."), "");
  ASSERT_TRUE(has(l, "P R O G R A M   N O R M A L   E N D")) << l;
  const std::string pass = "  LOADS" + std::string(15, ' ');  // the pass text, 22 characters
  for (const char* member : {"1", "2"})
    EXPECT_TRUE(has(l, std::string("    BASIC ELEMENT NO       ") + member +
                           "  IS A GENERAL BEAM, NO NEW DIAMETER HAS BEEN SPECIFIED, THEREFORE NO " + pass +
                           " CALCULATED"))
        << l;
  for (int step = 1; step <= 4; ++step) EXPECT_EQ(gLoadCaseTotals.FX(step), 0.0f);
  EXPECT_EQ(gBuoyancyTotalsBlock.VBUOT, 0.0f);
}

TEST_F(LoadPassRun, FloodedAreaAboveTheNonFloodedAreaStopsTheOccurrence) {
  // BUOA: non-flooded area 0.1 m2 for member 7, the flooded area left to the
  // section's 0.149 m2.
  std::string d = deck(kCylinderSea);
  d.replace(d.find("LOAD\n"), 0,
            "BUOA              7.        0.        0.   1.   1.       0.1       -1.\n");
  const std::string l = run(d, cylinderModel());
  EXPECT_TRUE(has(l, " *** ERROR RETURN FROM SULD84\n     ERROR FLAG =    -3\n THE NON-FLOODED BUOYANCY AREA ")) << l;
  EXPECT_TRUE(has(l, " *** ERROR RETURN FROM SLOA84"));
  EXPECT_TRUE(has(l, " P R O G R A M   A B O R T"));
}

// A beam's reference record names eccentricity record 3, which the model
// does not hold: the ends look-up answers with the end-of-data status 7309.
// The member loop must fail (-1) and with it the load pass, instead of ending
// quietly with the members before it loaded; with OPT(8) = 1 nothing is
// looked up and the same model runs.
TEST_F(LoadPassRun, MissingEccentricityRecordFailsTheMemberLoopAndTheLoadPass) {
  // The pile in two members, 7 below and 8 above 20 m; member 8 is the
  // faulty one (the mass computation passes over it with a warning).
  std::string m = model({{0, 0, 0}, {0, 0, 20}, {0, 0, 40}}, {{7, 1, 2, 1}, {8, 2, 3, 1}}, {{1.0, 0.05}});
  const std::string ref = record("GELREF1", {2, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1});
  const size_t at = m.find(ref);
  ASSERT_NE(at, std::string::npos);
  m.replace(at, ref.size(), record("GELREF1", {2, 1, 0, 0, 0, 0, 0, 0, 1, 0, 3, 1}));
  struct Case {
    const char* name;
    std::string options;
    bool fails;
  };
  const Case cases[] = {
      {"eccentric ends looked up", "", true},
      {"OPT(8) = 1: node positions",
       "OPTI              0.        0.        0.        0.        0.        0.        0.\n"
       "OPTI              1.\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const std::string l = run(deck(kCylinderSea, c.options), m);
    EXPECT_EQ(has(l, "     NO ACTUAL MEMBER ENDS FOR BASIC ELEMENT NO       8  STATUS=    7309"), c.fails);
    EXPECT_EQ(has(l, " *** ERROR RETURN FROM SULD84\n     ERROR FLAG =    -1\n"), c.fails);
    EXPECT_EQ(has(l, " *** ERROR RETURN FROM SLOA84\n     ERROR FLAG =    -1\n"), c.fails);
    EXPECT_EQ(has(l, " E X E C U T I O N   E R R O R S   D E T E C T E D"), c.fails);
    EXPECT_EQ(has(l, "P R O G R A M   A B O R T"), c.fails);
    EXPECT_EQ(has(l, "P R O G R A M   N O R M A L   E N D"), !c.fails) << l;
  }
}

TEST_F(LoadPassRun, ActualMemberEndsGiveThreeComponentsPerNode) {
  // OPT(8) = 1: no eccentricities, node loads of three forces.
  const std::string options =
      "OPTI              0.        0.        0.        0.        0.        0.        0.\n"
      "OPTI              1.\n";
  const std::string l = run(deck(kCylinderSea, options), cylinderModel());
  ASSERT_TRUE(has(l, "P R O G R A M   N O R M A L   E N D")) << l;
  int nodeLoads = 0;
  for (const Rec& r : readLoadFile(dir_.path() / "JOBL1.FEM")) {
    if (r.name != "BNLOAD") continue;
    ++nodeLoads;
    EXPECT_EQ(r.v[5], 3.0f);
  }
  EXPECT_GT(nodeLoads, 0);
}

}  // namespace

namespace {

TEST_F(LoadPassRun, MassPassThenLoadPassEachNameWhatAMemberDoesNotReceive) {
  // Member 3 lies wholly above the highest crest (30.5 m): no added mass in
  // the mass and damping pass, no loads in the load pass.
  const std::string geometry = std::string(kVerticalPile) +
                               "NODE              4.        0.        0.       45.\n"
                               "MEMB              3.        3.        4.        1.\n";
  const std::string l = run(cardDeck(geometry, "1.0", "MASS              1.\n"), "");
  ASSERT_TRUE(has(l, "P R O G R A M   N O R M A L   E N D")) << l;
  const size_t mass = l.find("    MEMBER        NO       3  RECEIVES NO ADDED MASS" + std::string(12, ' '));
  const size_t loads = l.find("    MEMBER        NO       3  RECEIVES NO   LOADS" + std::string(15, ' '));
  ASSERT_NE(mass, std::string::npos) << l;
  ASSERT_NE(loads, std::string::npos) << l;
  EXPECT_LT(mass, loads);
  // The load pass restores the transfer options it cleared.
  EXPECT_EQ(gRunControlBlock.IMASS, 1);
}

}  // namespace

namespace {

TEST_F(LoadPassRun, JacketModelWritesMemberAndNodeLoadsOfEveryStep) {
  // The jacket of the model tests: twelve beams up to 40 m above the sea bed
  // in 30 m of water; a linear wave at two phases.
  const std::string sea =
      "DPTH             30.\n"
      "SEA     1.   0.   4.        8.        0.        0.       90.       -2.        0.\n";
  // The model file as shipped with the examples (the same as the model
  // tests' one), with the general beam records of its two pipe sections that
  // the rigid-body mass reads.
  const std::string jacket = readFile(std::string(HALDU_TEST_DATA) + "/../../examples/JACKET.FEM");
  ASSERT_EQ(jacket, readFile(std::string(HALDU_TEST_DATA) + "/model/JACKET.FEM"));
  const std::string l = run(deck(sea), jacket);
  rio::flush(gPrintControlBlock.logUnit);
  ASSERT_TRUE(has(l, "P R O G R A M   N O R M A L   E N D")) << l << readFile(dir_.path() / "temp0");
  EXPECT_TRUE(has(l, "SUPERELEMENT TYPE NO    1   INDEX    1  (      12 BASIC ELEMENTS,      12 MEMBERS AND "
                     "      12 NODES,     1 ACTUAL SUPERELEMENTS OF THAT TYPE )"))
      << l;
  const std::vector<Rec> recs = readLoadFile(dir_.path() / "JOBL1.FEM");
  ASSERT_FALSE(recs.empty());
  std::map<std::string, std::set<int>> cases;  // load cases per record kind
  std::set<int> elements, nodes;
  for (const Rec& r : recs) {
    if (r.name == "BELOAD1") {
      cases[r.name].insert(static_cast<int>(r.v[0]));
      elements.insert(static_cast<int>(r.v[4]));
    } else if (r.name == "BNLOAD") {
      cases[r.name].insert(static_cast<int>(r.v[0]));
      nodes.insert(static_cast<int>(r.v[4]));
    }
  }
  EXPECT_EQ(cases["BELOAD1"], (std::set<int>{1, 2}));
  EXPECT_EQ(cases["BNLOAD"], (std::set<int>{1, 2}));
  // Elements by internal number; the eight legs and four braces all reach
  // the water.
  EXPECT_EQ(*elements.begin(), 1);
  EXPECT_EQ(*elements.rbegin(), 12);
  for (const int n : nodes) EXPECT_TRUE(n >= 1 && n <= 12) << n;
  EXPECT_EQ(recs.back().name, "IEND");
}

}  // namespace

namespace {

TEST_F(LoadPassRun, PerDepthNumberingWritesTheAdministrativeFileOnlyAtTheEnd) {
  // Depth indices 1 and 2 on the DPTH cards and one sea state given to each
  // on its SEAO card: every depth numbers its own load cases. Sea state 1
  // (H 4 m, T 8 s, phases 0 and 90) at depth 1, sea state 2 (T 9 s, phases 0, 120
  // and 240) at depth 2.
  const std::string sea =
      "DPTH             30.   1.\n"
      "DPTH             40.   2.\n"
      "SEA          1.   1.        4.        8.        0.        0.       90.       -2.\n"
      "SEA          2.   1.        4.        9.        0.        0.      120.       -3.\n"
      "SEAO         1.   0.                                           1.\n"
      "SEAO         2.   0.                                           2.\n";
  const std::string l = run(deck(sea), cylinderModel());
  ASSERT_TRUE(has(l, "P R O G R A M   N O R M A L   E N D")) << l;
  EXPECT_EQ(gPrintControlBlock.perDepthNumbering, 1);

  // The load file: created at depth 1, ended at depth 2, load cases 1-2 of
  // the first sea state and 3-5 of the second, not 2 depths x 5 steps.
  const std::vector<Rec> recs = readLoadFile(dir_.path() / "JOBL1.FEM");
  ASSERT_FALSE(recs.empty());
  std::set<int> cases;
  int idents = 0, ends = 0;
  for (const Rec& r : recs) {
    if (r.name == "BELOAD1") cases.insert(static_cast<int>(r.v[0]));
    idents += r.name == "IDENT";
    ends += r.name == "IEND";
  }
  EXPECT_EQ(cases, (std::set<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(idents, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(recs.back().name, "IEND");

  // The administrative data file is opened once, after the depth loop: had a
  // depth written it, the final opening would have moved it aside. It holds
  // the two (sea state, depth) pairs as identifications 1 and 2, with the
  // depth of each, the step start times (phase / 360 x period) and the load
  // cases of the per-depth numbering.
  EXPECT_FALSE(fs::exists(dir_.path() / "JOBS1.FEM.bak"));
  EXPECT_EQ(readFile(dir_.path() / "JOBS1.FEM"),
            "LOHI    1.   0.  12.   1.   1.   0.   0.   0.   1. 0.000    \n"
            "SEAS    1. 0.000     1.000     7.000     1.000     0.000     4.000     8.000    \n"
            "        0. 30.00     1.000     0.000    \n"
            "TILO    1. 0.000     1.000     0.000     2.000    \n"
            "LCOM    1.        0.        1.        1.        2.\n"
            "LOHI    2.   0.  12.   2.   2.   0.   0.   0.   2. 0.000    \n"
            "SEAS    2. 0.000     1.000     7.000     1.000     0.000     4.000     9.000    \n"
            "        0. 40.00     1.000     0.000    \n"
            "TILO    2. 0.000     1.000     0.000     3.000     6.000    \n"
            "LCOM    2.        0.        1.        3.        4.        5.\n");
  // The listing shows the cards of each depth during the run and all of
  // them again at the end.
  size_t titles = 0;
  for (size_t at = l.find("SUMMARY OF ADMINISTRATIVE DATA"); at != std::string::npos;
       at = l.find("SUMMARY OF ADMINISTRATIVE DATA", at + 1))
    ++titles;
  EXPECT_EQ(titles, 3u);
}

}  // namespace

namespace {

// The model-file example that `make run` runs: the built program on
// examples/jacket_model.inp with the shipped JACKET.FEM as its top model file
// ends normally and writes the load interface file and the administrative data
// file, whose load cases are the 12 + 4 steps of its two sea states.
TEST(ExampleModelRun, WritesLoadAndAdministrativeFiles) {
  TempDir dir;
  const std::string examples = std::string(HALDU_TEST_DATA) + "/../../examples/";
  fs::copy_file(examples + "jacket_model.inp", dir.path() / "HALDU.INP");
  fs::copy_file(examples + "JACKET.FEM", dir.path() / "JACKETT1.FEM");
  const haldutest::RunResult r = haldutest::runProgram(dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string l = readFile(dir.path() / "HALDU.LIS");
  ASSERT_NE(l.find("P R O G R A M   N O R M A L   E N D"), std::string::npos) << l;
  EXPECT_NE(l.find("W E I G H T   A N D   B U O Y A N C Y   S U M M A R Y"), std::string::npos);
  ASSERT_TRUE(fs::exists(dir.path() / "JACKETS1.FEM"));
  std::set<int> cases;
  for (const Rec& rec : readLoadFile(dir.path() / "JACKETL1.FEM"))
    if (rec.name == "BELOAD1" || rec.name == "BNLOAD") cases.insert(static_cast<int>(rec.v[0]));
  std::set<int> expected;
  for (int c = 1; c <= 16; ++c) expected.insert(c);
  EXPECT_EQ(cases, expected);
}


// examples/jacket_model.inp with sea state 2's height 0 (an Airy wave the
// input accepts): the run ends normally with its administrative data file;
// the zero-height sea state gets a note line instead of transfer functions,
// and sea state 1 keeps its row in TRF.out.
TEST(ExampleModelRun, ZeroHeightSeaStateEndsNormallyWithoutItsTransferFunctions) {
  TempDir dir;
  const std::string examples = std::string(HALDU_TEST_DATA) + "/../../examples/";
  std::string deckText = readFile(examples + "jacket_model.inp");
  const std::string card = "SEA     1.   0.   4.        8.";
  const size_t at = deckText.find(card);
  ASSERT_NE(at, std::string::npos);
  deckText.replace(at, card.size(), "SEA     1.   0.   0.        8.");
  writeFile(dir.path() / "HALDU.INP", deckText);
  fs::copy_file(examples + "JACKET.FEM", dir.path() / "JACKETT1.FEM");
  const haldutest::RunResult r = haldutest::runProgram(dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string l = readFile(dir.path() / "HALDU.LIS");
  EXPECT_NE(l.find(" *** NOTE: ZERO WAVE HEIGHT IN SEASTATE NO    2, NO TRANSFER FUNCTIONS"), std::string::npos);
  EXPECT_NE(l.find(" P R O G R A M   N O R M A L   E N D"), std::string::npos) << l;
  EXPECT_TRUE(fs::exists(dir.path() / "JACKETS1.FEM"));
  const std::string trf = readFile(dir.path() / "TRF.out");
  EXPECT_NE(trf.find("\n[deg]      1      0.0000E+00    6.2832E-01    1.0000E+01"), std::string::npos) << trf;
  EXPECT_NE(trf.find("7.7928E+05"), std::string::npos) << trf;
  EXPECT_NE(trf.find("\n           2    ZERO WAVE HEIGHT: NO TRANSFER FUNCTIONS\n"), std::string::npos) << trf;
  EXPECT_EQ(trf.find("NaN"), std::string::npos);
}

// examples/jacket_model.inp on a copy of examples/JACKET.FEM whose element 105
// names eccentricity record 3 (the file has no GECCEN records). The ends
// look-up of that member fails with 7309: the run aborts with the member loop's
// and the load pass's error lines and writes no administrative data file,
// where it used to end normally with members 105 to 112 unloaded.
TEST(ExampleModelRun, MissingEccentricityRecordAbortsTheRun) {
  TempDir dir;
  const std::string examples = std::string(HALDU_TEST_DATA) + "/../../examples/";
  fs::copy_file(examples + "jacket_model.inp", dir.path() / "HALDU.INP");
  fs::copy_file(std::string(HALDU_TEST_DATA) + "/loads/jacket_missing_eccentricity.fem",
                dir.path() / "JACKETT1.FEM");
  const haldutest::RunResult r = haldutest::runProgram(dir.path());
  EXPECT_EQ(r.exitCode, 2) << r.err;
  const std::string l = readFile(dir.path() / "HALDU.LIS");
  for (const char* line : {"  Error status from QVXTOOL routine GRES73 is   7309\n",
                           "     NO ACTUAL MEMBER ENDS FOR BASIC ELEMENT NO     105  STATUS=    7309\n",
                           " *** ERROR RETURN FROM SULD84\n     ERROR FLAG =    -1\n",
                           " *** ERROR RETURN FROM SLOA84\n     ERROR FLAG =    -1\n",
                           " E X E C U T I O N   E R R O R S   D E T E C T E D", " P R O G R A M   A B O R T"})
    EXPECT_NE(l.find(line), std::string::npos) << line;
  EXPECT_EQ(l.find("P R O G R A M   N O R M A L   E N D"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path() / "JACKETS1.FEM"));
}

}  // namespace
