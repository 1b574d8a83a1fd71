// Common set-up of the tests of the nonlinear wave theories: blocks reset,
// the listing on a unit connected to a file in a fresh temporary folder,
// one wave row and the wave-point inputs of the point routines.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"
#include "frame/page.h"
#include "input/hydro_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "waves/member_state.h"
#include "memberloads/memberloads_services.h"
#include "platform/block.h"
#include "waves/cnoidal.h"
#include "waves/linear_dispersion.h"
#include "waves/point_kinematics.h"
#include "waves/stokes5.h"
#include "waves/stream_function.h"
#include "waves/wave_services.h"
#include "waves/wave_setup.h"

namespace wavetest {

constexpr double kPi = 3.14159265358979323846;
constexpr double kG = 9.81;
constexpr int kListingUnit = 78;

class WaveTheory : public ::testing::Test {
 protected:
  haldutest::UnitCapture* capture = nullptr;

  void SetUp() override {
    reset_block(gWaveTable);
    reset_member_state();
    reset_block(gMemberLoopControl);
    reset_block(gMemberLoadWorkBlock);
    reset_load_tables();
    reset_hydro_tables();
    reset_run_blocks();
    reset_wave_setup();
    reset_block(gTankParameters);
    reset_block(gStokesBlock);
    reset_block(gStreamFunctionBlock);
    reset_block(gCnoidalBlock);
    reset_block(gPrintControlBlock);
    gPrintControlBlock.linesPerPage = 100000;  // no page breaks
    gPrintControlBlock.largeReal = 1.70141183e38f;
    gPrintControlBlock.listingUnit = kListingUnit;
    capture = new haldutest::UnitCapture(kListingUnit);
    gMemberLoadWorkBlock.WKFACT = 1.0f;
    KINSCA = 1.0f;
    auto& R = gCurrentMemberState.ROTM;  // member axes = global axes
    R(1, 1) = R(2, 2) = R(3, 3) = 1.0f;
  }
  void TearDown() override { delete capture; }
  std::string listing() { return capture->text(); }

  // Row i of the wave table: theory, height, period; the sea state that
  // uses it carries the option word (stream-function order).
  void set_row(int i, float theory, float H, float T, float option = 0.0f) {
    gWaveTable.NWAVE = std::max(gWaveTable.NWAVE, i);
    gWaveTable.WAVE(i, 1) = theory;
    gWaveTable.WAVE(i, 2) = H;
    gWaveTable.WAVE(i, 3) = T;
    const int j = ++gSeaStateTable.NSEAST;
    gSeaStateTable.SEAST(j, 1) = static_cast<float>(i);
    gSeaStateTable.SEAST(j, 2) = option;
  }
  // Wave-point inputs for row i along the x axis at time t.
  void select(int i, float t = 0.0f) {
    gMemberLoopControl.IW = i;
    gMemberLoopControl.IWTHE = static_cast<int>(gWaveTable.WAVE(i, 1) + 0.5f);
    gCurrentMemberState.H = gWaveTable.WAVE(i, 2);
    gCurrentMemberState.T = gWaveTable.WAVE(i, 3);
    gCurrentMemberState.CBETA = 1.0f;
    gCurrentMemberState.SBETA = 0.0f;
    gCurrentMemberState.TIME = t;
  }
  // Surface elevation above still water at distance x.
  double surface(double x) {
    const float P[3] = {static_cast<float>(x), 0.0f, 0.0f};
    float zw = -1.0f;
    int ierr = 0;
    WSUR84(P, zw, ierr);
    return zw - DEPTH;
  }
  // Global horizontal and vertical velocity at distance x, height z.
  std::pair<double, double> velocity(double x, double z) {
    const float P[3] = {static_cast<float>(x), 0.0f, static_cast<float>(z)};
    int ierr = 0;
    WKIN84(P, ierr);
    return {gMemberGeometryBlock.WVEL(1), gMemberGeometryBlock.WVEL(3)};
  }
};

inline int count(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

}  // namespace wavetest
