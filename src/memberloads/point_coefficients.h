// The coefficients CHYD84 gave the last load point, kept so that the next
// point alike in what they depend on takes them without the walk over the
// coefficient sources (the point loops of the deterministic and the
// frequency-domain member loads).
#pragma once

#include <bit>
#include <cstdint>

#include "memberloads/memberloads_services.h"
#include "platform/text.h"

namespace ml {

// The coefficients of the last load point of a loop that went through
// CHYD84, with what they were found for.
struct PointCoefficients {
  bool valid = false;
  std::uint32_t dia = 0, hmgrw = 0;  // bits of DIA and HMGRW on entry
  bool zone = false;                 // IMGZON > 0
  float DIA = 0.0f, CD[3] = {}, CM[3] = {}, DINR = 0.0f, DDRG = 0.0f;
  bool cdset = false, cmset = false;
  Text<10> name;
  int code = 0;

  // Takes what CHYD84 has just left in the blocks for a point of diameter
  // bits dia (on entry), growth bits hmgrw and zone.
  void remember(std::uint32_t diaIn, std::uint32_t hmgrwIn, bool zoneIn, float dinr, float ddrg, bool cdsetIn,
                bool cmsetIn) {
    const CurrentMemberState& s = gCurrentMemberState;
    const CoefficientSource& src = gCoefficientSource;
    dia = diaIn;
    hmgrw = hmgrwIn;
    zone = zoneIn;
    DIA = s.DIA;
    for (int i = 1; i <= 3; ++i) {
      CD[i - 1] = s.CD(i);
      CM[i - 1] = s.CM(i);
    }
    DINR = dinr;
    DDRG = ddrg;
    cdset = cdsetIn;
    cmset = cmsetIn;
    name = src.name;
    code = src.code;
  }
};

// The other case of point_coefficients: CHYD84 at the point, its results
// kept in memo when they depend on the growth alone.
bool point_coefficients_through(PointCoefficients& memo, bool byGrowth, const float* point, float hmgrwIn,
                                bool zone, bool& cdset, bool& cmset, float& dinr, float& ddrg, int& ierr);

// CHYD84 at a load point. When the coefficients depend on the point's
// growth alone (byGrowth), a point alike the last one in diameter, growth
// thickness and zone takes its results; the point that may raise the
// default-coefficient warning (ISEG is NSEG in the last step) always goes
// through. Returns true when the point took the last point's results.
// The caller passes the point's growth thickness HMGRW, whether it lies in a
// growth zone (IMGZON > 0) and whether it is the flag point, as it set them.
// (Inline: the point loops take the kept coefficients at most of their points.)
inline bool point_coefficients(PointCoefficients& memo, bool byGrowth, const float* point, float hmgrwIn, bool zone,
                               bool flagPoint, bool& cdset, bool& cmset, float& dinr, float& ddrg, int& ierr) {
  CurrentMemberState& s = gCurrentMemberState;
  if (byGrowth && memo.valid && !flagPoint && memo.dia == std::bit_cast<std::uint32_t>(s.DIA) &&
      memo.hmgrw == std::bit_cast<std::uint32_t>(hmgrwIn) && memo.zone == zone) {
    CoefficientSource& src = gCoefficientSource;
    s.DIA = memo.DIA;
    for (int i = 1; i <= 3; ++i) {
      s.CD(i) = memo.CD[i - 1];
      s.CM(i) = memo.CM[i - 1];
    }
    dinr = memo.DINR;
    ddrg = memo.DDRG;
    cdset = memo.cdset;
    cmset = memo.cmset;
    src.name = memo.name;
    src.code = memo.code;
    ierr = 0;
    return true;
  }
  return point_coefficients_through(memo, byGrowth, point, hmgrwIn, zone, cdset, cmset, dinr, ddrg, ierr);
}

}  // namespace ml
