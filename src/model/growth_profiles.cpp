// Marine-growth profiles: grouping of the MGRW rows, the profile of one
// definition and its listing.
#include "model/growth_profiles.h"

#include <algorithm>

#include "frame/page.h"
#include "input/hydro_tables.h"
#include "platform/numconv.h"
#include "platform/record_io.h"

namespace {

// Turns the table rows of a growth definition into elevation intervals, lays the default
// definition into the elevations those rows leave open, and stores the result as pairs of points.
// buildGrowthProfiles drives it: consecutive rows with the same rounded definition number are
// grouped, merged with the default, listed, and their interval count recorded. The merge expects
// both interval lists in ascending elevation. The first profile that does not fit ends the build,
// leaving it and the later definitions with zero intervals.
struct Point {
  float v[kProfileValues];  // Z, THICK, ROUGH, DENSFAC, INERT
  float z() const { return v[0]; }
};
struct Interval {
  Point lo, hi;
};

int imemOf(int row) { return nint_sat(gMarineGrowthTable.rows(row, 6)); }

Point rowPoint(int row, float z) {
  const auto& t = gMarineGrowthTable.rows;
  return {{z, t(row, 3), t(row, 4), t(row, 7), t(row, 5)}};
}

// The intervals of rows f..l: interpolation points when Z1 of row f is
// negative, else one range per row.
std::vector<Interval> pointList(int f, int l) {
  const auto& t = gMarineGrowthTable.rows;
  std::vector<Interval> r;
  if (f < 1 || l < f) return r;
  // The sign of Z1 in the first row decides for the whole group. Interpolation rows at 0, 10 and
  // 30 give the intervals 0-10 and 10-30, so a lone row of this kind gives none.
  if (t(f, 1) < 0.0f) {
    for (int k = f; k < l; ++k) r.push_back({rowPoint(k, t(k, 2)), rowPoint(k + 1, t(k + 1, 2))});
  } else {
    for (int k = f; k <= l; ++k) r.push_back({rowPoint(k, t(k, 1)), rowPoint(k, t(k, 2))});
  }
  return r;
}

// The point of interval d at elevation z: THICK, ROUGH and DENSFAC linear in
// elevation, INERT that of the lower point.
Point cut(const Interval& d, float z) {
  const double span = static_cast<double>(d.hi.z()) - d.lo.z();
  // An interval of zero height has no slope; t = 0 gives it the values of its lower point.
  const double t = span != 0.0 ? (z - static_cast<double>(d.lo.z())) / span : 0.0;
  Point p = d.lo;
  p.v[0] = z;
  for (int k = 1; k <= 3; ++k) p.v[k] = static_cast<float>(d.lo.v[k] + t * (d.hi.v[k] - d.lo.v[k]));
  return p;
}

Interval filler(float from, float to) { return {{{from, 0, 0, 0, 0}}, {{to, 0, 0, 0, 0}}}; }

// Own rows win wherever they and the default overlap. With own 4-6 and default 0-10 the result is
// 0-4 from the default, 4-6 own and 6-10 from the default. An empty own list stays empty even when
// a default exists.
std::vector<Interval> merge(const std::vector<Interval>& own, const std::vector<Interval>& def) {
  if (def.empty() || own.empty()) return own;
  const float P = own.front().lo.z(), Q = own.back().hi.z();
  const float S = def.front().lo.z(), U = def.back().hi.z();
  std::vector<Interval> r;
  if (P >= U) {
    r = def;
    // Elevations between the two lists get zero growth, so the profile has no hole there.
    if (P > U) r.push_back(filler(U, P));
    r.insert(r.end(), own.begin(), own.end());
    return r;
  }
  if (Q <= S) {
    r = own;
    if (Q < S) r.push_back(filler(Q, S));
    r.insert(r.end(), def.begin(), def.end());
    return r;
  }
  // Below the own intervals: the default up to P, its last interval cut there.
  for (const Interval& d : def) {
    if (d.lo.z() >= P) break;
    if (d.hi.z() < P) {
      r.push_back(d);
    } else {
      // The loop can stop here: what the default holds above P is picked up by the two later
      // passes.
      r.push_back({d.lo, cut(d, P)});
      break;
    }
  }
  // The own intervals, with the default laid into the gaps between them.
  for (size_t i = 0; i < own.size(); ++i) {
    r.push_back(own[i]);
    if (i + 1 == own.size()) break;
    const float g0 = own[i].hi.z(), g1 = own[i + 1].lo.z();
    if (!(g0 < g1)) continue;
    for (const Interval& d : def) {
      if (!(d.hi.z() > g0 && d.lo.z() < g1)) continue;
      Interval piece{d.lo.z() <= g0 ? cut(d, g0) : d.lo, d.hi.z() >= g1 ? cut(d, g1) : d.hi};
      // INERT is not interpolated: both ends take the lower point's value, since an uncut d.hi may
      // carry that of another row.
      piece.lo.v[4] = piece.hi.v[4] = d.lo.v[4];
      r.push_back(piece);
    }
  }
  // Above: the default from Q on, the interval that holds Q cut there.
  for (const Interval& d : def) {
    if (d.hi.z() <= Q) continue;
    r.push_back(d.lo.z() <= Q ? Interval{cut(d, Q), d.hi} : d);
  }
  return r;
}

}  // namespace

int countGrowthDefinitions(int nrows) {
  int n = 0;
  for (int r = 1; r <= nrows; ++r)
    if (r == 1 || imemOf(r) != imemOf(r - 1)) ++n;
  return n;
}

std::vector<GrowthDefinition> growthDefinitionTable(int nrows) {
  std::vector<GrowthDefinition> t;
  for (int r = 1; r <= nrows; ++r) {
    if (r == 1 || imemOf(r) != imemOf(r - 1)) t.push_back({imemOf(r), r, r});
    t.back().lastRow = r;
  }
  return t;
}

void mergeGrowthProfile(const int own[2], const int def[2], GrowthProfile& profile, int& count, int& status) {
  status = 0;
  count = 0;
  const std::vector<Interval> r =
      merge(pointList(own[0], own[1]), def[0] >= 1 ? pointList(def[0], def[1]) : std::vector<Interval>());
  // An interval takes two points, so 100 intervals just fit in 200; the test comes before any
  // write to the profile.
  if (2 * r.size() > static_cast<size_t>(kProfilePoints)) {
    status = -1;
    return;
  }
  for (const Interval& i : r) {
    for (const Point* p : {&i.lo, &i.hi}) {
      ++count;
      for (int k = 1; k <= kProfileValues; ++k) profile(count, k) = p->v[k - 1];
    }
  }
}

void listGrowthProfile(int IMEM, const GrowthProfile& profile, int count) {
  const int unit = gPrintControlBlock.listingUnit;
  rio::writef(unit, "(/,/,4X,75('-'))");
  rio::writef(unit, "(4X,A,I5,/)", "MARINE GROWTH DEFINITION", IMEM);
  rio::writef(unit, "(4X,A5,5A12)", "INTID", "Z", "THICK", "ROUGH", "DENSFAC", "INERT");
  rio::writef(unit, "(4X,75('-'),/)");
  for (int p = 1; p <= count; ++p) {
    rio::writef(unit, "(4X,I5,5F12.5)", (p + 1) / 2, profile(p, 1), profile(p, 2), profile(p, 3), profile(p, 4),
                profile(p, 5));
    if (p % 2 == 0) rio::writef(unit, "()");
  }
}

void buildGrowthProfiles(int nrows, GrowthProfileStore& store, int& status) {
  status = 0;
  store = GrowthProfileStore{};
  store.definitions = growthDefinitionTable(nrows);
  const bool hasDefault = !store.definitions.empty() && store.definitions.front().IMEM == 0;
  // The default is recognised only as the first definition in the table; -1 stands for no default.
  const int def[2] = {hasDefault ? 1 : -1, hasDefault ? store.definitions.front().lastRow : -1};
  const int none[2] = {-1, -1};
  store.profiles.resize(store.definitions.size());
  store.intervals.assign(store.definitions.size(), 0);
  for (size_t k = 0; k < store.definitions.size(); ++k) {
    const GrowthDefinition& d = store.definitions[k];
    const int own[2] = {d.firstRow, d.lastRow};
    int count = 0;
    // A definition numbered below 1 gets no default, which also keeps definition 0 from being
    // merged with itself.
    mergeGrowthProfile(own, d.IMEM < 1 ? none : def, store.profiles[k], count, status);
    if (status < 0) {
      rio::writef(gPrintControlBlock.listingUnit, "(4X,A,I5,A,I5)",
                  "*** ERROR : The marine-growth profile of definition", d.IMEM,
                  " needs more points than a profile can hold:", kProfilePoints);
      return;
    }
    listGrowthProfile(d.IMEM, store.profiles[k], count);
    store.intervals[k] = count / 2;
    store.largestPoints = std::max(store.largestPoints, count);
  }
}
