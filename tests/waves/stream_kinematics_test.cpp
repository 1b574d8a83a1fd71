// Stream-function kinematics at a point: the surface is found once per
// point and time and reused by the kinematics, and the harmonics come from
// recurrences. The values below were written by the program before that
// change (the surface found twice, every sinh, cosh, cos and sin of every
// harmonic called on its own); the results must stay identical in single
// precision, in whichever order the surface and the kinematics are asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

#include "support/vector_paths.h"
#include "wave_theory_fixture.h"

namespace {

using namespace wavetest;

struct PointValues {
  float P[3];
  float t;
  float zw;
  float vel[3], acc[3];
};

struct FittedWave {
  float H, T, d;
  int order;
  float headingDeg;
  float L, crest, trough;
  std::vector<PointValues> points;
};

const FittedWave& wave(int i) {
  static const FittedWave waves[] = {
      {3.0f, 12.0f, 15.0f, 10, 0.0f, 0x1.13450ap+7, 0x1.ce430ap+0, 0x1.31ae74p+0, {
    {{0x0p+0, 0x0p+0, 0x0p+0}, 0x0p+0, 0x1.0ce43p+4, {0x1.1ff32ap+0, 0x0p+0, 0x0p+0}, {0x0p+0, 0x0p+0, 0x0p+0}},
    {{0x0p+0, 0x0p+0, 0x1.2p+4}, 0x0p+0, 0x1.0ce43p+4, {0x1.a3bb0cp+0, 0x0p+0, 0x0p+0}, {0x0p+0, 0x0p+0, -0x1.59cbdp-1}},
    {{0x1.13450ap+5, 0x1.4p+2, 0x1.ep+2}, 0x0p+0, 0x1.d6e24p+3, {-0x1.2f1p-3, 0x0p+0, 0x1.59fa1cp-2}, {0x1.12a392p-1, 0x0p+0, 0x1.bb3dbcp-4}},
    {{-0x1.4a52dap+5, -0x1.cp+2, 0x1.dp+3}, 0x0p+0, 0x1.cb888cp+3, {-0x1.1671b2p-1, -0x0p+0, -0x1.0fe3cap-1}, {-0x1.c8d046p-2, 0x0p+0, 0x1.200a4p-2}},
    {{0x1.13450ap+6, 0x1p+1, 0x1.99999ap-3}, 0x0p+0, 0x1.b9ca32p+3, {-0x1.c53e9cp-1, -0x0p+0, -0x1.c8c118p-32}, {-0x1.b8d82cp-26, 0x0p+0, 0x1.8d236cp-9}},
    {{0x1.b86e76p+3, 0x0p+0, 0x1.f33334p+3}, 0x0p+0, 0x1.03b3d8p+4, {0x1.167da4p+0, 0x0p+0, 0x1.6babb6p-1}, {0x1.5344ecp-1, 0x0p+0, -0x1.35026ap-2}},
    {{0x1.a7ea52p+6, 0x1p+0, 0x1.bp+3}, 0x0p+0, 0x1.dc5562p+3, {-0x1.30727ap-4, -0x0p+0, -0x1.575856p-1}, {-0x1.42dc32p-1, 0x0p+0, 0x1.93a90ap-3}},
    {{0x0p+0, 0x0p+0, 0x0p+0}, 0x1.cccccep+1, 0x1.cb888cp+3, {-0x1.976d0cp-2, 0x0p+0, 0x0p+0}, {-0x1.b87fa2p-2, -0x0p+0, -0x0p+0}},
    {{0x0p+0, 0x0p+0, 0x1.2p+4}, 0x1.cccccep+1, 0x1.cb888cp+3, {-0x1.1671b2p-1, -0x0p+0, -0x1.0fe3cap-1}, {-0x1.c8d046p-2, 0x0p+0, 0x1.200a4p-2}},
    {{0x1.13450ap+5, 0x1.4p+2, 0x1.ep+2}, 0x1.cccccep+1, 0x1.0a5736p+4, {0x1.21d56ap+0, 0x0p+0, -0x1.5858c8p-3}, {-0x1.065bfcp-2, -0x0p+0, -0x1.d38072p-3}},
    {{-0x1.4a52dap+5, -0x1.cp+2, 0x1.dp+3}, 0x1.cccccep+1, 0x1.bdde7ap+3, {-0x1.cb2ac4p-1, 0x0p+0, 0x1.e3e6f4p-3}, {0x1.891fdap-3, 0x0p+0, 0x1.df3dbp-3}},
    {{0x1.13450ap+6, 0x1p+1, 0x1.99999ap-3}, 0x1.cccccep+1, 0x1.e56a68p+3, {0x1.a3417p-3, 0x0p+0, 0x1.40ebb2p-7}, {0x1.1a70fap-1, 0x0p+0, 0x1.2736bp-10}},
    {{0x1.b86e76p+3, 0x0p+0, 0x1.f33334p+3}, 0x1.cccccep+1, 0x1.e56a68p+3, {0x1.399af2p-3, 0x0p+0, -0x1.a3f238p-1}, {-0x1.71fb5ep-1, 0x0p+0, 0x1.484fcap-3}},
    {{0x1.a7ea52p+6, 0x1p+0, 0x1.bp+3}, 0x1.cccccep+1, 0x1.ba257p+3, {-0x1.f8a9f6p-1, 0x0p+0, 0x1.0e66bcp-4}, {0x1.bfbe06p-5, 0x0p+0, 0x1.9c18bap-3}},
    {{0x0p+0, 0x0p+0, 0x0p+0}, 0x1.466668p+3, 0x1.f656eep+3, {0x1.14e5bap-1, 0x0p+0, 0x0p+0}, {0x1.09d48ep-1, 0x0p+0, 0x0p+0}},
    {{0x0p+0, 0x0p+0, 0x1.2p+4}, 0x1.466668p+3, 0x1.f656eep+3, {0x1.3fc61ep-1, 0x0p+0, 0x1.b9b6cep-1}, {0x1.8df64ap-1, 0x0p+0, -0x1.3cc9e2p-5}},
    {{0x1.13450ap+5, 0x1.4p+2, 0x1.ep+2}, 0x1.466668p+3, 0x1.bdde7ap+3, {-0x1.9bfd4p-1, 0x0p+0, 0x1.09bab4p-3}, {0x1.aa0d22p-3, 0x0p+0, 0x1.004edcp-3}},
    {{-0x1.4a52dap+5, -0x1.cp+2, 0x1.dp+3}, 0x1.466668p+3, 0x1.f656e8p+3, {0x1.3a318ep-1, 0x0p+0, -0x1.8f61d6p-1}, {-0x1.78cfbp-1, -0x0p+0, -0x1.6f7b3p-5}},
    {{0x1.13450ap+6, 0x1p+1, 0x1.99999ap-3}, 0x1.466668p+3, 0x1.c351aep+3, {-0x1.3af976p-1, -0x0p+0, -0x1.5f8974p-8}, {-0x1.4be446p-2, 0x0p+0, 0x1.caf64ap-9}},
    {{0x1.b86e76p+3, 0x0p+0, 0x1.f33334p+3}, 0x1.466668p+3, 0x1.d6e24p+3, {-0x1.f03512p-3, 0x0p+0, 0x1.61843p-1}, {0x1.2fef5ap-1, 0x0p+0, 0x1.094abcp-2}},
    {{0x1.a7ea52p+6, 0x1p+0, 0x1.bp+3}, 0x1.466668p+3, 0x1.06b73ap+4, {0x1.2a3044p+0, 0x0p+0, -0x1.004346p-1}, {-0x1.02cbe4p-1, -0x0p+0, -0x1.5db356p-2}},
      }},
      {2.7f, 20.0f, 5.0f, 20, 0.0f, 0x1.448b2ep+7, 0x1.37f9b2p+1, 0x1.0cff36p-2, {
    {{0x0p+0, 0x0p+0, 0x0p+0}, 0x0p+0, 0x1.dbfcdap+2, {0x1.223b66p+1, 0x0p+0, 0x0p+0}, {0x0p+0, 0x0p+0, 0x0p+0}},
    {{0x0p+0, 0x0p+0, 0x1.ecccccp+2}, 0x0p+0, 0x1.dbfcdap+2, {0x1.e7fcf8p+1, 0x0p+0, 0x0p+0}, {0x0p+0, 0x0p+0, -0x1.27689ap+1}},
    {{0x1.448b2ep+5, 0x1.4p+2, 0x1.4p+1}, 0x0p+0, 0x1.2f475cp+2, {-0x1.5a136cp-2, 0x0p+0, 0x1.8971b4p-10}, {0x1.2f2c58p-8, 0x0p+0, 0x1.610fe6p-9}},
    {{-0x1.8573d2p+5, -0x1.cp+2, 0x1.2p+2}, 0x0p+0, 0x1.2f3454p+2, {-0x1.5c71fcp-2, -0x0p+0, -0x1.f9e654p-12}, {-0x1.a59298p-11, 0x0p+0, 0x1.18fc6p-10}},
    {{0x1.448b2ep+6, 0x1p+1, 0x1.99999ap-3}, 0x0p+0, 0x1.2f300cp+2, {-0x1.5cbc3ap-2, -0x0p+0, -0x1.064a32p-28}, {-0x1.5add96p-23, 0x0p+0, 0x1.aa8a12p-19}},
    {{0x1.03a28cp+4, 0x0p+0, 0x1.628f5cp+2}, 0x0p+0, 0x1.3d5dd8p+2, {-0x1.240b96p-4, 0x0p+0, 0x1.768fb8p-2}, {0x1.db7e0ap-2, 0x0p+0, 0x1.1f647p-1}},
    {{0x1.f3cc18p+6, 0x1p+0, 0x1.2p+2}, 0x0p+0, 0x1.2f5e2cp+2, {-0x1.591d86p-2, -0x0p+0, -0x1.387518p-8}, {-0x1.913fp-8, 0x0p+0, 0x1.0a8732p-7}},
    {{0x0p+0, 0x0p+0, 0x0p+0}, 0x1.8p+2, 0x1.2f3454p+2, {-0x1.5c2bb8p-2, 0x0p+0, 0x0p+0}, {-0x1.03f96ap-10, -0x0p+0, -0x0p+0}},
    {{0x0p+0, 0x0p+0, 0x1.ecccccp+2}, 0x1.8p+2, 0x1.2f3454p+2, {-0x1.5c7a3p-2, -0x0p+0, -0x1.08d292p-11}, {-0x1.a7e89ap-11, 0x0p+0, 0x1.2f101ep-10}},
    {{0x1.448b2ep+5, 0x1.4p+2, 0x1.4p+1}, 0x1.8p+2, 0x1.72203ep+2, {0x1.355f82p+0, 0x0p+0, -0x1.f1a59cp-2}, {-0x1.6b32cep+0, 0x0p+0, 0x1.8278bap-3}},
    {{-0x1.8573d2p+5, -0x1.cp+2, 0x1.2p+2}, 0x1.8p+2, 0x1.2f3048p+2, {-0x1.5cbe08p-2, 0x0p+0, 0x1.98c1p-16}, {0x1.699bf8p-14, 0x0p+0, 0x1.8a356p-13}},
    {{0x1.448b2ep+6, 0x1p+1, 0x1.99999ap-3}, 0x1.8p+2, 0x1.2faee8p+2, {-0x1.4c0fa2p-2, 0x0p+0, 0x1.635afap-11}, {0x1.d43dcep-6, 0x0p+0, 0x1.36ff52p-10}},
    {{0x1.03a28cp+4, 0x0p+0, 0x1.628f5cp+2}, 0x1.8p+2, 0x1.2faee8p+2, {-0x1.53895p-2, -0x0p+0, -0x1.c00e68p-7}, {-0x1.09c8fp-6, 0x0p+0, 0x1.8a395ep-6}},
    {{0x1.f3cc18p+6, 0x1p+0, 0x1.2p+2}, 0x1.8p+2, 0x1.2f3052p+2, {-0x1.5cb166p-2, -0x0p+0, -0x1.3adf46p-16}, {-0x1.20942ep-13, -0x0p+0, -0x1.e2d7d6p-13}},
    {{0x0p+0, 0x0p+0, 0x0p+0}, 0x1.1p+4, 0x1.31de6ap+2, {-0x1.038a22p-2, 0x0p+0, 0x0p+0}, {0x1.30e114p-3, 0x0p+0, 0x0p+0}},
    {{0x0p+0, 0x0p+0, 0x1.ecccccp+2}, 0x1.1p+4, 0x1.31de6ap+2, {-0x1.2a7d6cp-2, 0x0p+0, 0x1.2b9c06p-4}, {0x1.64ac86p-4, 0x0p+0, 0x1.01966ap-3}},
    {{0x1.448b2ep+5, 0x1.4p+2, 0x1.4p+1}, 0x1.1p+4, 0x1.2f3048p+2, {-0x1.5cb806p-2, 0x0p+0, 0x1.6e9e6ep-17}, {0x1.57f292p-15, 0x0p+0, 0x1.658bacp-15}},
    {{-0x1.8573d2p+5, -0x1.cp+2, 0x1.2p+2}, 0x1.1p+4, 0x1.31de68p+2, {-0x1.265456p-2, -0x0p+0, -0x1.1f2968p-4}, {-0x1.7fef02p-4, 0x0p+0, 0x1.ecc9d4p-4}},
    {{0x1.448b2ep+6, 0x1p+1, 0x1.99999ap-3}, 0x1.1p+4, 0x1.2f30e6p+2, {-0x1.5ca146p-2, -0x0p+0, -0x1.372b06p-18}, {-0x1.9b0b2ap-13, 0x0p+0, 0x1.2bd238p-17}},
    {{0x1.03a28cp+4, 0x0p+0, 0x1.628f5cp+2}, 0x1.1p+4, 0x1.2f475cp+2, {-0x1.5b177ep-2, 0x0p+0, 0x1.4d0ae6p-9}, {0x1.9c194ap-9, 0x0p+0, 0x1.365cccp-8}},
    {{0x1.f3cc18p+6, 0x1p+0, 0x1.2p+2}, 0x1.1p+4, 0x1.4a364ap+2, {0x1.01b57cp-2, 0x0p+0, -0x1.25458ap-1}, {-0x1.d6714cp-1, 0x0p+0, 0x1.73edfep-1}},
      }},
      {6.0f, 8.0f, 50.0f, 12, 30.0f, 0x1.9b9f3p+6, 0x1.a57c7ap+1, 0x1.5a6dc2p+1, {
    {{0x0p+0, 0x0p+0, 0x0p+0}, 0x0p+0, 0x1.aa57c8p+5, {0x1.7d8a5p-3, 0x1.b89096p-4, 0x0p+0}, {0x0p+0, 0x0p+0, 0x0p+0}},
    {{0x0p+0, 0x0p+0, 0x1.cp+5}, 0x0p+0, 0x1.aa57c8p+5, {0x1.388284p+1, 0x1.68daf4p+0, 0x0p+0}, {0x0p+0, 0x0p+0, -0x1.be5cap+0}},
    {{0x1.9b9f3p+4, 0x1.4p+2, 0x1.9p+4}, 0x0p+0, 0x1.8f192ep+5, {0x1.9b25c8p-6, 0x1.dac09ap-7, 0x1.e20312p-2}, {0x1.683fd2p-2, 0x1.9ffae6p-3, -0x1.462946p-8}},
    {{-0x1.edf23ap+4, -0x1.cp+2, 0x1.8cp+5}, 0x0p+0, 0x1.87e252p+5, {-0x1.09491ep-1, -0x1.32535p-2, -0x1.05b8p+1}, {-0x1.63d5ccp+0, -0x1.9ae20ep-1, 0x1.837e0cp-1}},
    {{0x1.9b9f3p+5, 0x1p+1, 0x1.99999ap-3}, 0x0p+0, 0x1.7b6ecap+5, {-0x1.64dc18p-3, -0x1.9c10eep-4, 0x1.e40304p-11}, {0x1.abd83ap-5, 0x1.ee084ep-6, 0x1.012d1cp-9}},
    {{0x1.494c26p+3, 0x0p+0, 0x1.99999ap+5}, 0x0p+0, 0x1.a53b9ep+5, {0x1.d3fdb6p+0, 0x1.0e31dcp+0, 0x1.49858cp+0}, {0x1.c8305ap-1, 0x1.07617ap-1, -0x1.48c508p+0}},
    {{0x1.3cf2e4p+6, 0x1p+0, 0x1.68p+5}, 0x0p+0, 0x1.83ddcap+5, {-0x1.63815p-1, -0x1.9a808p-2, -0x1.76aaa8p+0}, {-0x1.fecf8cp-1, -0x1.26eaaep-1, 0x1.994f76p-1}},
    {{0x0p+0, 0x0p+0, 0x0p+0}, 0x1.333334p+1, 0x1.871ecap+5, {-0x1.d7ee4p-5, -0x1.107824p-5, 0x0p+0}, {-0x1.1e32c8p-3, -0x1.4a7932p-4, -0x0p+0}},
    {{0x0p+0, 0x0p+0, 0x1.cp+5}, 0x1.333334p+1, 0x1.871ecap+5, {-0x1.2a828ap-1, -0x1.58b088p-2, -0x1.00fd8p+1}, {-0x1.5d421cp+0, -0x1.9349e8p-1, 0x1.9f4d5p-1}},
    {{0x1.9b9f3p+4, 0x1.4p+2, 0x1.9p+4}, 0x1.333334p+1, 0x1.a7dd3p+5, {0x1.acaf3cp-2, 0x1.ef0094p-3, -0x1.6035bp-3}, {-0x1.066bc8p-3, -0x1.2f0488p-4, -0x1.52f9b4p-2}},
    {{-0x1.edf23ap+4, -0x1.cp+2, 0x1.8cp+5}, 0x1.333334p+1, 0x1.7d3ed4p+5, {-0x1.6b6716p+0, -0x1.a39f0cp-1, 0x1.146d14p+0}, {0x1.75ab96p-1, 0x1.af7a2ep-2, 0x1.82239ap+0}},
    {{0x1.9b9f3p+5, 0x1p+1, 0x1.99999ap-3}, 0x1.333334p+1, 0x1.9de862p+5, {0x1.dc02fap-4, 0x1.12d35p-4, 0x1.0d346ap-9}, {0x1.cfb6a2p-4, 0x1.0bb99ep-4, -0x1.482b9cp-10}},
    {{0x1.494c26p+3, 0x0p+0, 0x1.99999ap+5}, 0x1.333334p+1, 0x1.932dd8p+5, {0x1.c770fcp-2, 0x1.06f2fep-2, -0x1.2344e4p+1}, {-0x1.8e9dcep+0, -0x1.cc485ap-1, -0x1.ab513ep-5}},
    {{0x1.3cf2e4p+6, 0x1p+0, 0x1.68p+5}, 0x1.333334p+1, 0x1.7fbadap+5, {-0x1.02a5aep+0, -0x1.2aa8f8p-1, 0x1.31e0c6p+0}, {0x1.a011c2p-1, 0x1.e06f8p-2, 0x1.141cc4p+0}},
    {{0x0p+0, 0x0p+0, 0x0p+0}, 0x1.b33334p+2, 0x1.9cd6aep+5, {0x1.c03d46p-4, 0x1.02ca86p-4, 0x0p+0}, {0x1.e05f22p-4, 0x1.1557bap-4, 0x0p+0}},
    {{0x0p+0, 0x0p+0, 0x1.cp+5}, 0x1.b33334p+2, 0x1.9cd6aep+5, {0x1.460502p+0, 0x1.78747ap-1, 0x1.0695cp+1}, {0x1.6999dep+0, 0x1.a18a7ap-1, -0x1.81178cp-1}},
    {{0x1.9b9f3p+4, 0x1.4p+2, 0x1.9p+4}, 0x1.b33334p+2, 0x1.7e4336p+5, {-0x1.6354e2p-2, -0x1.9a4d34p-3, 0x1.30dbd2p-2}, {0x1.c90ef6p-3, 0x1.07e2p-3, 0x1.34391p-2}},
    {{-0x1.edf23ap+4, -0x1.cp+2, 0x1.8cp+5}, 0x1.b33334p+2, 0x1.9dbfacp+5, {0x1.2e93dp+0, 0x1.5d62e4p-1, -0x1.bfd928p+0}, {-0x1.3489e4p+0, -0x1.64450ep-1, -0x1.853528p-1}},
    {{0x1.9b9f3p+5, 0x1p+1, 0x1.99999ap-3}, 0x1.b33334p+2, 0x1.7d2dd4p+5, {-0x1.3e6ab2p-3, -0x1.6fad1p-4, -0x1.7a3a6cp-10}, {-0x1.4dc838p-4, -0x1.816b1ap-5, 0x1.cc1b34p-10}},
    {{0x1.494c26p+3, 0x0p+0, 0x1.99999ap+5}, 0x1.b33334p+2, 0x1.8fb638p+5, {0x1.3022c8p-3, 0x1.5f2f94p-4, 0x1.217e2p+1}, {0x1.8b5cbap+0, 0x1.c88664p-1, 0x1.940d0ap-3}},
    {{0x1.3cf2e4p+6, 0x1p+0, 0x1.68p+5}, 0x1.b33334p+2, 0x1.988e28p+5, {0x1.4224acp-1, 0x1.73fa9ep-2, -0x1.8345c6p+0}, {-0x1.0a94aap+0, -0x1.33d228p-1, -0x1.8c40ap-2}},
      }},
  };
  return waves[i];
}

class StreamKinematics : public WaveTheory {
 protected:
  void fit_and_select(const FittedWave& w) {
    DEPTH = w.d;
    gSeaStateTable.NSEAST = 0;
    set_row(1, 6, w.H, w.T, static_cast<float>(w.order));
    int ierr = 0;
    SSFN83(1, ierr);
    ASSERT_EQ(ierr, 0);
    select(1);
    const float b = w.headingDeg * 3.14159265f / 180;
    gCurrentMemberState.CBETA = std::cos(b);
    gCurrentMemberState.SBETA = std::sin(b);
  }
  void expect_kinematics(const PointValues& v) {
    const auto& V = gMemberGeometryBlock.WVEL;
    const auto& A = gMemberGeometryBlock.WACC;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(V(i + 1), v.vel[i]) << i;
      EXPECT_EQ(A(i + 1), v.acc[i]) << i;
    }
  }
};

TEST_F(StreamKinematics, SameResultsAsBefore) {
  for (int iw = 0; iw < 3; ++iw) {
    const FittedWave& w = wave(iw);
    SCOPED_TRACE(testing::Message() << "H " << w.H << " T " << w.T << " d " << w.d);
    fit_and_select(w);
    EXPECT_EQ(gWaveTable.WACO(1, 1), w.L);
    EXPECT_EQ(gWaveTable.crestElevation(1), w.crest);
    EXPECT_EQ(gWaveTable.troughDepth(1), w.trough);
    // Surface then kinematics at each point, as the member loads ask.
    for (const PointValues& v : w.points) {
      SCOPED_TRACE(testing::Message() << "x " << v.P[0] << " z " << v.P[2] << " t " << v.t);
      gCurrentMemberState.TIME = v.t;
      float zw = 0.0f;
      int ierr = 0;
      WSUR84(v.P, zw, ierr);
      EXPECT_EQ(zw, v.zw);
      WKIN84(v.P, ierr);
      expect_kinematics(v);
    }
    // The kinematics alone, backwards, then the surface alone: nothing is
    // taken from a point or time other than the one asked.
    for (size_t i = w.points.size(); i-- > 0;) {
      const PointValues& v = w.points[i];
      gCurrentMemberState.TIME = v.t;
      int ierr = 0;
      WKIN84(v.P, ierr);
      expect_kinematics(v);
      float zw = 0.0f;
      WSUR84(v.P, zw, ierr);
      EXPECT_EQ(zw, v.zw);
    }
  }
}

// A coefficient of the row changed between two calls at the same point and
// time (length, order, height and period unchanged) gives the surface and
// kinematics of the new coefficients, as found after a call elsewhere, and
// not those of the last surface.
TEST_F(StreamKinematics, ChangedCoefficientIsNotTakenFromTheLastSurface) {
  const FittedWave& w = wave(0);
  fit_and_select(w);
  const PointValues& v = w.points[2];
  const PointValues& elsewhere = w.points[3];
  struct Found {
    float zw, vel[3], acc[3];
  };
  auto at = [&](const PointValues& p) {
    gCurrentMemberState.TIME = p.t;
    Found f{};
    int ierr = 0;
    WSUR84(p.P, f.zw, ierr);
    WKIN84(p.P, ierr);
    for (int i = 0; i < 3; ++i) {
      f.vel[i] = gMemberGeometryBlock.WVEL(i + 1);
      f.acc[i] = gMemberGeometryBlock.WACC(i + 1);
    }
    return f;
  };
  const Found before = at(v);
  ASSERT_EQ(before.zw, v.zw);
  // Coefficients early, in the middle and last (the surface value): the
  // last one compared must count as much as the first.
  // A hundredth of X(1) added, so that the change shows whatever the size
  // of the coefficient.
  const float step = 0.01f * gWaveTable.WACO(1, 4);
  for (int c : {5, 8, 3 + w.order + 1}) {
    SCOPED_TRACE(testing::Message() << "column " << c);
    const float kept = gWaveTable.WACO(1, c);
    gWaveTable.WACO(1, c) = kept + step;
    const Found changed = at(v);
    at(elsewhere);
    const Found fresh = at(v);
    EXPECT_EQ(changed.zw, fresh.zw);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(changed.vel[i], fresh.vel[i]) << i;
      EXPECT_EQ(changed.acc[i], fresh.acc[i]) << i;
    }
    EXPECT_TRUE(changed.zw != before.zw || changed.vel[0] != before.vel[0]);
    gWaveTable.WACO(1, c) = kept;
    const Found back = at(v);
    EXPECT_EQ(back.zw, before.zw);
    EXPECT_EQ(back.vel[0], before.vel[0]);
  }
}

// The last surface is kept by the bits of its inputs: the phase -0 (a point
// at -0 along the heading at time 0) after the phase +0 does not take the
// phase row of +0 (sines of +0 where the full work gives -0), nor the other
// way round; each call leaves what it leaves with no surface kept.
TEST_F(StreamKinematics, PhaseOfMinusZeroIsNotTakenFromPlusZero) {
  const FittedWave& w = wave(0);
  fit_and_select(w);
  gCurrentMemberState.TIME = 0.0f;
  struct Found {
    std::uint32_t bits[7 + 2 * kMaxStreamOrder];
  };
  auto at = [&](float x) {
    const float P[3] = {x, x, 7.5f};
    float zw = 0.0f;
    int ierr = 0;
    WSUR84(P, zw, ierr);
    WKIN84(P, ierr);
    Found f{};
    f.bits[0] = std::bit_cast<std::uint32_t>(zw);
    for (int i = 0; i < 3; ++i) {
      f.bits[1 + i] = std::bit_cast<std::uint32_t>(gMemberGeometryBlock.WVEL(i + 1));
      f.bits[4 + i] = std::bit_cast<std::uint32_t>(gMemberGeometryBlock.WACC(i + 1));
    }
    // The phase row the block is left with, as single-precision bits.
    const StreamFunctionBlock& b = gStreamFunctionBlock;
    for (int n = 1; n <= w.order; ++n) {
      f.bits[5 + 2 * n] = std::bit_cast<std::uint32_t>(static_cast<float>(b.COSN(1, n)));
      f.bits[6 + 2 * n] = std::bit_cast<std::uint32_t>(static_cast<float>(b.SINN(1, n)));
    }
    return f;
  };
  auto same = [](const Found& a, const Found& b) { return std::equal(std::begin(a.bits), std::end(a.bits), b.bits); };
  reset_kinematics_memos();
  const Found plusFresh = at(0.0f);
  reset_kinematics_memos();
  const Found minusFresh = at(-0.0f);
  ASSERT_FALSE(same(plusFresh, minusFresh));  // the signs of the zeros of the sines
  // One after the other, both ways round.
  for (float x : {0.0f, -0.0f, 0.0f, -0.0f})
    EXPECT_TRUE(same(at(x), std::signbit(x) ? minusFresh : plusFresh)) << "sign " << std::signbit(x);
  reset_kinematics_memos();
}

// Every vector path gives the bits of the plain one in the stream-function
// work: the harmonic sums four lanes at a time and the exponentials two at
// a time (AVX2 with FMA), the harmonics' cosines and sines four at a time.
class StreamPaths : public StreamKinematics, public ::testing::WithParamInterface<plat::VectorPath> {
 protected:
  void SetUp() override {
    StreamKinematics::SetUp();
    HALDU_SKIP_UNLESS_PROCESSOR_RUNS(GetParam());
  }
};

// PSIFUN and FSITER on coefficients of every order from 1 to 24 (each
// remainder of the groups of four), in water from shallow to so deep that
// the plain sums overflow and the hyperbolic ratios take their place, with
// no, uniform and sheared current, at phase rows and levels from the lower
// half of the water to above the crest (and -0).
TEST_P(StreamPaths, SurfaceFunctionSameBitsAsThePlainPath) {
  struct Values {
    std::vector<double> psi, iterations;  // F and DF; ETA, NIT and FAIL
  };
  auto run = [](plat::VectorPath path) {
    const plat::ScopedVectorPath scope(path);
    StreamFunctionBlock& b = gStreamFunctionBlock;
    std::mt19937 rng(24);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const struct {
      float T, d;
      double L;
    } waters[] = {{12.0f, 15.0f, 140.0}, {8.0f, 50.0f, 100.0}, {4.0f, 100.0f, 25.0}, {3.0f, 300.0f, 14.0}};
    Values out;
    for (int N = 1; N <= kMaxStreamOrder; ++N) {
      for (const auto& w : waters) {
        for (int current = 0; current <= 2; ++current) {
          const double k = 2 * kPi / w.L;
          b.T = w.T;
          b.d = w.d;
          b.N = N;
          double* X = b.coefficients();
          X[0] = w.L;
          // Amplitudes of the harmonics falling off with the order, times
          // e^(-n k d) as the fitted coefficients are.
          for (int n = 1; n <= N; ++n) X[n] = 0.4 * unit(rng) / (n * n) * std::exp(-n * k * w.d);
          X[N + 1] = 10.0 + unit(rng);
          const double Us = current > 0 ? 0.8 : 0.0, Ub = current == 2 ? 0.2 : Us;
          const double shear = current == 2 ? (Us - Ub) / w.d : 0.0;
          b.set_current(current, Us, Ub, shear);
          for (int I = 1; I <= 39; ++I)
            for (int n = 1; n <= N; ++n) b.COSN(I, n) = std::cos(n * (I - 1) * kPi / 38);
          for (int I : {1, 8, 20, 39}) {
            for (double eta : {-0.5 * w.d, -2.0, -0.0, 0.0, 0.7, 4.0}) {
              double F = 0.0, DF = 0.0;
              PSIFUN(eta, F, DF, I, shear);
              out.psi.insert(out.psi.end(), {F, DF});
            }
            double eta = 0.5;
            int nit = 0, fail = 0;
            FSITER(I, eta, nit, fail, shear);
            out.iterations.insert(out.iterations.end(), {eta, static_cast<double>(nit), static_cast<double>(fail)});
          }
        }
      }
    }
    return out;
  };
  const Values plain = run(plat::VectorPath::plain), wide = run(GetParam());
  EXPECT_TRUE(haldutest::SameBits(plain.psi, wide.psi));
  EXPECT_TRUE(haldutest::SameBits(plain.iterations, wide.iterations));
  // In the deepest water the sums in powers of e^(k (d + eta)) overflow from
  // the sixth order on (n k (d + eta) above 709): the values there come
  // from the hyperbolic ratios.
  EXPECT_TRUE(std::all_of(plain.psi.begin(), plain.psi.end(), [](double v) { return std::isfinite(v); }));
  reset_block(gStreamFunctionBlock);
}

// Whole fits (orders with each remainder of four; a wave in deep water that
// needs the hyperbolic ratios, one fitted at its effective depth) and the
// surface and kinematics of the fitted waves' points: the row, crest and
// trough, elevations, velocities and accelerations.
TEST_P(StreamPaths, FitsAndPointsSameBitsAsThePlainPath) {
  const struct {
    float H, T, d;
    int order;
  } waves[] = {{3.0f, 12.0f, 15.0f, 10}, {2.7f, 20.0f, 5.0f, 13}, {6.0f, 8.0f, 50.0f, 12},
               {2.0f, 4.0f, 300.0f, 20}, {0.8f, 2.0f, 500.0f, 19}, {1.0f, 6.0f, 10.0f, 3}};
  for (const auto& w : waves) {
    SCOPED_TRACE(testing::Message() << "H " << w.H << " T " << w.T << " d " << w.d << " order " << w.order);
    auto run = [&](plat::VectorPath path) {
      const plat::ScopedVectorPath scope(path);
      reset_block(gStreamFunctionBlock);
      reset_kinematics_memos();
      DEPTH = w.d;
      gSeaStateTable.NSEAST = 0;
      set_row(1, 6, w.H, w.T, static_cast<float>(w.order));
      int ierr = 0;
      SSFN83(1, ierr);
      EXPECT_EQ(ierr, 0);
      std::vector<float> out;
      for (int c = 1; c <= 28; ++c) out.push_back(gWaveTable.WACO(1, c));
      out.insert(out.end(), {gWaveTable.crestElevation(1), gWaveTable.troughDepth(1)});
      select(1);
      gCurrentMemberState.CBETA = 0.8660254f;
      gCurrentMemberState.SBETA = 0.5f;
      const float L = gWaveTable.WACO(1, 1);
      for (float t : {0.0f, 0.3f * w.T}) {
        gCurrentMemberState.TIME = t;
        for (int j = 0; j < 7; ++j) {
          for (float z : {0.1f * w.d, 0.6f * w.d, w.d + 0.4f * w.H, w.d + 2.0f * w.H}) {
            const float P[3] = {static_cast<float>(j) * L / 7.0f, -1.5f, z};
            float zw = 0.0f;
            WSUR84(P, zw, ierr);
            WKIN84(P, ierr);
            out.push_back(zw);
            for (int i = 1; i <= 3; ++i)
              out.insert(out.end(), {gMemberGeometryBlock.WVEL(i), gMemberGeometryBlock.WACC(i)});
          }
        }
      }
      return out;
    };
    EXPECT_TRUE(haldutest::SameBits(run(plat::VectorPath::plain), run(GetParam())));
  }
  reset_block(gStreamFunctionBlock);
  reset_kinematics_memos();
}

INSTANTIATE_TEST_SUITE_P(Paths, StreamPaths, ::testing::Values(plat::VectorPath::avx2), haldutest::PathName());

}  // namespace
