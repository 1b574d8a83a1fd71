// Marine-growth profiles of the growth definitions: the MGRW rows of one
// definition number IMEM (rounded) form a growth definition; definition 0 is
// the default. Each definition becomes an elevation profile: intervals in
// ascending elevation, points 2k-1 and 2k the lower and upper end of
// interval k, each point Z, THICK, ROUGH, DENSFAC, INERT. The profile of a
// definition above 0 has the default laid into the elevations its own rows
// leave open.
#pragma once

#include <vector>

#include "platform/farray.h"

constexpr int kProfilePoints = 200;  // points one profile can hold
constexpr int kProfileValues = 5;    // Z, THICK, ROUGH, DENSFAC, INERT

// A profile work table: profile(point, value).
using GrowthProfile = Array2<float, kProfilePoints, kProfileValues>;

// One growth definition: its IMEM value and its run of MarineGrowthTable rows.
struct GrowthDefinition {
  int IMEM = 0;
  int firstRow = 0;
  int lastRow = 0;
};

// Number of growth definitions among the first nrows rows of
// MarineGrowthTable: the changes of the rounded IMEM along the table,
// counting the first row.
int countGrowthDefinitions(int nrows);
// The growth definitions of the first nrows rows, in table order.
std::vector<GrowthDefinition> growthDefinitionTable(int nrows);

// Profile of the rows own[0]..own[1] with the default rows def[0]..def[1]
// laid in (def[0] below 1: no default). count: the points written. status
// 0, or -1 when the profile would need more than 200 points (nothing is
// written past them; count is then 0).
void mergeGrowthProfile(const int own[2], const int def[2], GrowthProfile& profile, int& count, int& status);

// The MARINE GROWTH DEFINITION listing of one profile on the listing unit
// (no page control).
void listGrowthProfile(int IMEM, const GrowthProfile& profile, int count);

// Profiles of every growth definition, built and listed once per run by the
// marine-growth set-up.
struct GrowthProfileStore {
  std::vector<GrowthDefinition> definitions;
  std::vector<GrowthProfile> profiles;  // one per definition
  std::vector<int> intervals;           // intervals of each profile
  int largestPoints = 0;                // points of the longest profile
};
// Groups the nrows rows of MarineGrowthTable into definitions and builds and
// lists every profile. status 0, or -1 with an error line when a profile does
// not fit its work table.
void buildGrowthProfiles(int nrows, GrowthProfileStore& store, int& status);
