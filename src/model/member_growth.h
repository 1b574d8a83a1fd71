// Marine growth per member: the steps of the growth set-up that work on one
// member (its growth definition, the cut of a profile at its elevation range,
// its points along the axis) and the repeat marks over all members. The
// tables they fill (MemberGrowthTables, GrowthSegmentTables) are declared in
// model_services.h.
#pragma once

#include <array>
#include <vector>

#include "model/growth_profiles.h"

// Growth definition of a member from the MEMG cards of its superelement type
// SETYP and occurrence: the definition number of the deciding card, or -1
// when no card applies. A set card that holds the member (internal element
// number, set type 2) decides and ends the walk; a range card that holds it
// (external element number) decides unless a later one does. status 0, -1 a
// range whose through member is below its from member, -2 one that ends
// above MNUMMAX, -4 a set name that names no set, -5 a set membership that
// cannot be read (the walk goes on after each).
void growthDefinitionOfMember(int SETYP, int occurrence, int internalElement, int externalElement, int MNUMMAX,
                              int& definition, int& status);

// One point of a cut: Z, THICK, ROUGH, DENSF, INERT.
using GrowthPoint = std::array<float, kProfileValues>;

// Cut of the profile's count points at the elevation range zlo..zhi (a
// horizontal member when equal), in ascending elevation: the covered part of
// every profile interval with its values interpolated at the cut ends, and
// zero-valued intervals for what no interval covers. ncut: points of the cut
// (two per interval); 0 when the range lies outside the profile, -1 when it
// lies inside one gap of the profile. status 0, -1 zhi below zlo, -2 fewer
// than 2 profile points.
void cutGrowthProfile(const GrowthProfile& profile, int count, float zlo, float zhi, std::vector<GrowthPoint>& cut,
                      int& ncut, int& status);

// The point of the member axis end1-end2 at elevation z and its relative
// position RL (distance from end 1 over the member length). status 0, -1
// the two ends coincide, -2 z outside the member's elevation range.
void pointOnMember(const float end1[3], const float end2[3], float z, float point[3], float& RL, int& status);

// One member of the marine-growth walk: where it stands in the structure
// and its two ends in global coordinates, z above the mudplane.
struct GrowthMember {
  int index = 0;       // superelement index
  int occurrence = 0;
  int SETYP = 0;       // superelement type number
  int MNUMMAX = 0;     // largest external element number of the superelement
  int internal = 0;    // internal element number
  int external = 0;    // external element number
  int running = 0;     // running member number (1..NUM_MEMBERS_TOTAL)
  float end1[3] = {};
  float end2[3] = {};
};

// Whether an MDBG card with code 333 asks for the member's growth listing
// (a seventh value of 0 selects by internal element number).
bool growthDebugSelected(int index, int occurrence, int internal, int external);

// The STRUCTURE DATA listing of the structure set-up tables (print unit,
// no page control).
void listStructureData();

// Growth definition, profile cut and points along the member into row
// member.running of the member growth tables, with the debug listing when
// debug is set. errorId 0, or the error ID of the failure (-201 .. -205 the
// MEMG cards, -302 a profile of fewer than 2 points, -401 / -402 a point on
// the member).
void growMember(const GrowthProfileStore& store, const GrowthMember& member, bool debug, int& errorId);

// The error line of the marine-growth set-up with its error ID.
void reportGrowthError(int errorId);
