// Small model files for the rigid-body mass tests, written by the test in
// the interface file's formatted layout ((A8,1P,4E16.8) lines, 8-blank
// continuation lines), loaded into the model store as the program loads
// them; closed-form rigid-body matrices to compare with.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "elements/element_checks.h"
#include "model/geo_access.h"
#include "model/model_store.h"
#include "model/rigid_mass.h"
#include "model_fixture.h"
#include "support/model_store.h"

namespace rigidtest {

using eltest::Mat6;

// Mat6 of a float 6 x 6 matrix (by columns).
inline Mat6 toMat6(const float* M) {
  Mat6 out{};
  for (int k = 0; k < 36; ++k) out[k] = M[k];
  return out;
}

inline Mat6 sum(Mat6 a, const Mat6& b) {
  for (int k = 0; k < 36; ++k) a[k] += b[k];
  return a;
}

// A formatted model file, record by record.
class FemFile {
 public:
  FemFile& record(const std::string& name, const std::vector<double>& values) {
    for (size_t g = 0; g < values.size() || g == 0; g += 4) {
      std::string out = g == 0 ? name : std::string();
      out.resize(8, ' ');
      for (size_t k = g; k < g + 4 && k < values.size(); ++k) {
        char field[32];
        std::snprintf(field, sizeof field, "%16.8E", values[k]);
        out += field;
      }
      text_ += out + "\n";
      if (values.empty()) break;
    }
    return *this;
  }
  void save(const std::string& path) const {
    std::ofstream(path) << text_ << "IEND                0.00            0.00            0.00            0.00\n";
  }

  // Lines taken as they are (records of another model file).
  FemFile& raw(const std::string& lines) {
    text_ += lines;
    return *this;
  }

  // Helpers for the usual records.
  FemFile& ident(int type) { return record("IDENT", {1, double(type), 3, 0}); }
  FemFile& node(int n, double x, double y, double z, int odof = 123456) {
    record("GNODE", {double(n), double(n), odof > 999 ? 6.0 : 3.0, double(odof)});
    return record("GCOORD", {double(n), x, y, z});
  }
  // GELMNT1 and GELREF1 of element n (external 100 + n) with material,
  // geometry, eccentricity and unit-vector references (negative: one per
  // node from the lists).
  FemFile& element(int n, int type, const std::vector<int>& nodes, int mat, int geo, int ecc = 0, int trans = 0,
                   const std::vector<int>& lists = {}, int mintno = 0) {
    std::vector<double> e = {100.0 + n, double(n), double(type), 0};
    for (int k : nodes) e.push_back(k);
    record("GELMNT1", e);
    std::vector<double> r = {double(n), double(mat), 0, 0, double(mintno), 0, 0, 0, double(geo), 0, double(ecc),
                             double(trans)};
    for (int k : lists) r.push_back(k);
    return record("GELREF1", r);
  }
  FemFile& steel(int mat, double rho, double E = 2.1e11, double nu = 0.3) {
    return record("MISOSEL", {double(mat), E, nu, rho, 0, 1.2e-5});
  }
  // GBEAMG: area, torsion, Iy, Iz, Iyz, ... (16 values).
  FemFile& section(int geo, double area, double iy, double iz) {
    return record("GBEAMG", {double(geo), 0, area, iy + iz, iy, iz, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0});
  }
  FemFile& thickness(int geo, double th) { return record("GELTH", {double(geo), th, 0}); }
  FemFile& univec(int n, double x, double y, double z) { return record("GUNIVEC", {double(n), x, y, z}); }
  FemFile& eccentricity(int n, double x, double y, double z) { return record("GECCEN", {double(n), x, y, z}); }

 private:
  std::string text_;
};

// The message module on a file of the test's own, the storage opened, a
// model file written by the test copied into the model store and selected.
class RigidMassTest : public modeltest::MessageFixture {
 protected:
  static constexpr int kModelUnit = 47;
  void SetUp() override {
    MessageFixture::SetUp();
    reset_model_store_state();
    ASSERT_EQ(haldutest::openModelStorage(kUnit), 0);
  }
  void TearDown() override {
    haldutest::closeModelStorage();
    reset_model_store_state();
    reset_block(gGeoModelCommon);  // no model left for the tests after
    MessageFixture::TearDown();
  }
  // Writes the top file (and the lower-level files of `parts`, type k at
  // prefix + "T" + k) and opens the model; the status of the opening.
  int open(const FemFile& top, const std::vector<std::pair<int, FemFile>>& parts = {},
           const std::string& name = "M") {
    const std::string prefix = files_.file(name);
    top.save(prefix + ".FEM");
    for (const auto& [type, file] : parts) file.save(prefix + "T" + std::to_string(type) + ".FEM");
    int status = 0;
    GEOQVD(prefix, 0, 1, kModelUnit, status);
    if (status == 0) GEOSET(prefix, 1, 1, status);
    return status;
  }
  // Starts the storage afresh for the next model.
  void reopen() {
    haldutest::closeModelStorage();
    reset_model_store_state();
    ASSERT_EQ(haldutest::openModelStorage(kUnit), 0);
  }
  // GEOMSC without symmetry; mode -100 or 0.
  void mass(int mode, float COG[3], float M[36], int& nign, int& ierr) {
    const float none[6] = {0, 0, 0, 0, 0, 0};
    nign = mode;
    GEOMSC(none, none, 1.0e-6f, COG, M, nign, ierr);
  }
  std::string text() {
    std::string all;
    for (const std::string& l : printed()) all += l + "\n";
    return all;
  }
  // The printed text with every run of blanks and line ends made one blank,
  // so that messages wrapped over lines read as one.
  std::string messages() {
    std::string out;
    for (char ch : text()) {
      const bool space = ch == ' ' || ch == '\n';
      if (space && (out.empty() || out.back() == ' ')) continue;
      out += space ? ' ' : ch;
    }
    return out;
  }
  haldutest::TempDir files_;
};

}  // namespace rigidtest
