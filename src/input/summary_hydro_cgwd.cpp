// Wave-direction dependent coefficient groups: the CGWD rows are grouped by
// their IGWD, checked (rows of a group not consecutive, a sea-state number
// repeated, a sea state undefined or of another heading, a direction
// repeated among the rows for any sea state), listed and reported; and the
// small table routines the grouping uses.
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "input/card_reader.h"
#include "input/hydro_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "input/summary_hydro.h"
#include "platform/numconv.h"

// Column storage makes the row count the stride, so the table cannot simply be cut short.
// Shrinking 5 rows to 3 moves row 2 of column 2 from offset 1 + 5 = 6 to 1 + 3 = 4. The old table
// is read until the copy is complete, then released.
void GRWI81(std::unique_ptr<float[]>& table, int& rows, int cols, int n) {
  // A request above the present row count is cut to it, so the routine can shrink a table but not
  // extend it.
  n = std::clamp(n, 0, rows);
  const std::size_t size = static_cast<std::size_t>(n) * static_cast<std::size_t>(std::max(cols, 0));
  std::unique_ptr<float[]> work(new float[size]);
  for (int j = 0; j < cols; ++j)
    for (int i = 0; i < n; ++i)
      work[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * n] =
          table[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * rows];
  table = std::move(work);
  // Updated together with the table, because any later access must use the new stride; the old row
  // count would address wrong elements.
  rows = n;
}

void MSKI81(const std::vector<bool>& mask, std::vector<int>& list, int n) {
  // Positions beyond the mask are not looked at. The list starts empty, so earlier contents do not
  // mix in, and a mask of true, false, true gives 1 and 3.
  n = std::clamp(n, 0, static_cast<int>(mask.size()));
  list.clear();
  list.shrink_to_fit();
  list.reserve(static_cast<std::size_t>(std::count(mask.begin(), mask.end(), true)));
  for (int i = 1; i <= n; ++i)
    if (mask[static_cast<std::size_t>(i - 1)]) list.push_back(i);
}

void IDXR81(std::span<const int> table, int& count) {
  std::vector<int> counted;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const int v = table[i];
    const bool seen = std::find(counted.begin(), counted.end(), v) != counted.end();
    // A negative value is counted in the first position only, and zero counts like any other
    // value. The table -3, 2, 2, -1 gives 2, for -3 and 2; an empty table gives 0.
    if (!seen && (i == 0 || v >= 0)) counted.push_back(v);
  }
  count = static_cast<int>(counted.size());
}

namespace shyd {

namespace {

// Work marks of the CDCM_GWD rows, column by column.
struct RowMarks {
  std::vector<int> grouped;   // -1 while grouping, -11: rows of the group not consecutive
  std::vector<int> seaState;  // -24 undefined sea state, -12 heading differs from DIR
  std::vector<int> isea;      // minus the repeated ISEA
  std::vector<int> dir;       // -99999 + k for the k-th repeated DIR of the group
  // One element more than the rows, so that marks are addressed by the row number from 1 and
  // element 0 stays idle. Zero means no remark.
  explicit RowMarks(int n)
      : grouped(n + 1, 0), seaState(n + 1, 0), isea(n + 1, 0), dir(n + 1, 0) {}
};

constexpr int kSeaRows = SeaCardTable::kRows;

// The padding is limited before the subtraction, as the unsigned length would wrap round for a
// text longer than ten characters. Such a text is returned whole.
std::string rjust(std::string_view s) { return std::string(10 - std::min<size_t>(10, s.size()), ' ') + std::string(s); }

// The tree of a repeated-value error: one branch per value, its rows below.
template <class Label>
void value_tree(int igwd, int first, int last, std::vector<int>& marks, int nValues, Label label) {
  const int u = unit();
  rio::writef(u, "(A,I6)", "      IGWD: ", igwd);
  // Rows with the same negative mark belong to one branch. Marks -3, 0, -3, -5, -5 give two
  // branches, -3 with the first and third rows and -5 with the last two.
  std::vector<int> order;  // marks of the values in the order of the group's rows
  for (int r = first; r <= last; ++r)
    if (marks[r] < 0 && std::find(order.begin(), order.end(), marks[r]) == order.end()) order.push_back(marks[r]);
  nValues = std::min<int>(nValues, static_cast<int>(order.size()));
  for (int v = 0; v < nValues; ++v) {
    if (v > 0) rio::writef(u, "(A)", "      |");
    const int mark = order[v];
    // The first row with the mark supplies the value shown by label, since the mark itself need
    // not be that value: for directions it is a serial number.
    int shown = first;
    while (shown <= last && marks[shown] != mark) ++shown;
    label(shown);
    // The last branch is drawn without the vertical bar on its left, as no further branch follows
    // below.
    const bool lastValue = v == nValues - 1;
    for (int r = first; r <= last; ++r) {
      if (marks[r] != mark) continue;
      rio::writef(u, "(A,I7)", lastValue ? "          |--REC = " : "      |   |--REC = ", r);
      marks[r] = 0;  // cleared once listed
    }
  }
  rio::writef(u, "()");
}

}  // namespace

void cgwd_section(bool& LOGERR) {
  CardCountBlock& k = gCardCountBlock;
  CgwdTables& t = gCgwdTables;
  precheck(k.nCGWDGroups);
  // Written before the test for groups, so the heading appears in the listing even when the
  // section has nothing to show.
  heading(" WAVE-DIRECTION DEPENDENT COEFFICIENTS:", 45);
  if (k.nCGWDGroups <= 0 || gRunControlBlock.LOADFS != 1 || !t.allocated()) return;

  const int ncard = std::clamp(k.nCGWD, 0, t.cardRows);
  const int ngroup = std::clamp(k.nCGWDGroups, 0, t.groupRows);
  RowMarks marks(ncard);
  // From here on the tables have exactly the clamped row counts. GRWI81 changes the row counts
  // held in the table block as well, which is why the limits are worked out first.
  GRWI81(t.CDCM_GWD, t.cardRows, CgwdTables::kCardColumns, ncard);
  GRWI81(t.CGWD, t.groupRows, CgwdTables::kGroupColumns, ngroup);

  const auto& sea = gSeaCardTable.SEA;
  const auto iseaOf = [&](int r) { return int_sat(t.cdcm(r, 9)); };
  // An ISEA beyond the sea-state table names no sea state: nothing is read for it.
  for (int r = 1; r <= ncard; ++r) {
    const int isea = iseaOf(r);
    if (isea > 0 && isea <= kSeaRows) t.cdcm(r, 10) = sea(isea, 9);
  }

  // Groups in the order of their first rows; the rows of each IGWD are
  // gathered in one pass over the column.
  std::map<float, std::vector<int>> rowsOf;
  // NaN has no place in the ordering of a map key, so those rows are kept apart, each under its
  // own row number.
  std::vector<std::vector<int>> nanRows(static_cast<std::size_t>(ncard) + 1);
  for (int r = 1; r <= ncard; ++r) {
    const float igwd = t.cdcm(r, 1);
    if (std::isnan(igwd)) {
      nanRows[r].push_back(r);  // equal to no row, itself included: a group of its own
    } else {
      rowsOf[igwd == 0.0f ? 0.0f : igwd].push_back(r);
    }
  }
  int g = 0;
  for (int r = 1; r <= ncard && g < ngroup; ++r) {
    // A row already taken by an earlier group has a negative mark, so each group is opened by its
    // first row. Numbering stops at the size of the group table.
    if (marks.grouped[r] < 0) continue;
    const float igwd = t.cdcm(r, 1);
    const std::vector<int>& list = std::isnan(igwd) ? nanRows[r] : rowsOf[igwd == 0.0f ? 0.0f : igwd];
    ++g;
    const int n = static_cast<int>(list.size());
    const int first = list.front(), last = list.back();
    for (int i : list) marks.grouped[i] = -1;
    t.cgwd(g, 1) = igwd;
    t.cgwd(g, 2) = static_cast<float>(first);
    t.cgwd(g, 3) = static_cast<float>(last);
    t.cgwd(g, 4) = static_cast<float>(n);
    // Column 4 holds the row count and column 5 that count less the span from first to last row.
    // Consecutive rows give 0; rows 2, 3 and 6 give 3 - 5 = -2, so a negative value means that
    // other rows lie between them.
    t.cgwd(g, 5) = static_cast<float>(n - (last - first + 1));
    if (n != last - first + 1) {
      for (int i : list) marks.grouped[i] = -11;
      LOGERR = true;
    }
  }
  const int groups = g;
  // The grouping mark has done its work and is cleared; -11 stays on the rows of the broken
  // groups.
  for (int r = 1; r <= ncard; ++r)
    if (marks.grouped[r] == -1) marks.grouped[r] = 0;

  // Repeated sea-state numbers within a group.
  for (g = 1; g <= groups; ++g) {
    if (t.cgwd(g, 5) < 0.0f) {
      // The -1 keeps a broken group out of the later checks, which rely on its rows being
      // consecutive. It stays above -5, so the report does not take it for a repeated ISEA.
      t.cgwd(g, 6) = -1.0f;
      continue;
    }
    // Rows are consecutive here, so element i of the values belongs to row first + i. The marks
    // below depend on this.
    const int n = int_sat(t.cgwd(g, 4)), first = int_sat(t.cgwd(g, 2)), last = int_sat(t.cgwd(g, 3));
    if (n < 2) continue;
    std::vector<int> values;
    for (int r = first; r <= last; ++r) values.push_back(iseaOf(r));
    // ISEA 0 means any sea state and may occur several times, so zeros are left out on both sides
    // of the comparison. For 3, 0, 5, 3 there are 4 - 1 = 3 numbered rows but 3 - 1 = 2 distinct
    // numbers, hence a repetition.
    const int z = static_cast<int>(std::count(values.begin(), values.end(), 0));
    int d = 0;
    IDXR81(values, d);
    if (z > 0) d -= 1;
    if (d >= n - z) continue;
    int repeated = 0;
    std::vector<bool> done(values.size(), false);
    for (int i = 0; i < n; ++i) {
      const int v = values[i];
      if (done[i] || v == 0 || std::count(values.begin(), values.end(), v) < 2) continue;
      ++repeated;
      for (int j = i; j < n; ++j) {
        if (values[j] != v) continue;
        done[j] = true;
        marks.isea[first + j] = v == INT_MIN ? INT_MAX : -v;  // negated within range
      }
    }
    // Ten is added to the number of repeated values, so one repeated value is stored as -11 and
    // stays distinct from the -1 above. The report subtracts the ten again.
    t.cgwd(g, 6) = static_cast<float>(-(10 + repeated));
    LOGERR = true;
  }

  // Sea states and directions of the groups without earlier errors.
  float largest = -INFINITY;
  for (int s = 1; s <= kSeaRows; ++s) largest = std::max(largest, sea(s, 10));
  // The highest number in column 10 of the sea-state table is the limit for a defined sea state;
  // an ISEA above it is reported as undefined.
  const int largestRef = int_sat(largest);
  for (g = 1; g <= groups; ++g) {
    if (t.cgwd(g, 6) < 0.0f) continue;
    const int first = int_sat(t.cgwd(g, 2)), last = int_sat(t.cgwd(g, 3));
    const int n = last - first + 1;
    std::vector<bool> anySea(static_cast<std::size_t>(n)), given(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      anySea[i] = iseaOf(first + i) == 0;
      given[i] = !anySea[i];
    }
    std::vector<int> zeroRows, seaRows;
    MSKI81(anySea, zeroRows, n);
    MSKI81(given, seaRows, n);
    // MSKI81 returns positions within the group, from 1. Adding first - 1 turns them into table
    // rows: position 2 in a group starting at row 5 is row 6.
    for (int& r : zeroRows) r += first - 1;
    for (int& r : seaRows) r += first - 1;

    for (int r : seaRows) {
      const int isea = iseaOf(r);
      if (isea <= 0) continue;
      // The range is tested first, which keeps the heading comparison in the next branch from
      // reading outside the sea-state table. The headings must be exactly equal; no tolerance is
      // applied.
      if (isea > largestRef || isea > kSeaRows) {
        marks.seaState[r] = -24;
        LOGERR = true;
      } else if (sea(isea, 9) != t.cdcm(r, 8)) {
        marks.seaState[r] = -12;
        LOGERR = true;
      }
    }

    // Directions are compared among the rows for any sea state only. A row tied to a numbered sea
    // state may share its direction with one of them.
    int repeated = 0;
    std::vector<bool> done(zeroRows.size(), false);
    for (std::size_t i = 0; i < zeroRows.size(); ++i) {
      const float dir = t.cdcm(zeroRows[i], 8);
      if (done[i]) continue;
      int same = 0;
      for (int r : zeroRows) same += t.cdcm(r, 8) == dir ? 1 : 0;
      if (same < 2) continue;
      for (std::size_t j = i; j < zeroRows.size(); ++j) {
        if (t.cdcm(zeroRows[j], 8) != dir) continue;
        done[j] = true;
        // A serial mark is used in place of the negated direction, so a repeated direction of 0 is
        // marked too. The first repeated direction gets -99999 and the second -99998, as the count
        // is raised afterwards.
        marks.dir[zeroRows[j]] = -99999 + repeated;
      }
      ++repeated;
    }
    if (repeated > 0) {
      t.cgwd(g, 7) = static_cast<float>(-(10 + repeated));
      LOGERR = true;
    }
  }

  // The listing of the rows, written without page counting.
  const int u = unit();
  raw("FOLLOWING HYDRODYANMIC COEFFICIENTS HAVE BEEN SPECIFIED ON CGWD CARD");
  raw("");
  raw("REC   - internal tracking number for CGWD related cards");
  raw("IGWD  - index specified by user on CGWD card");
  raw("");
  raw("");
  std::string titles;
  // Eleven titles of ten characters match the 110 columns of the full row format, 2I10, 7F10.2,
  // I10 and a last field of ten. Change both together.
  for (const char* c : {"REC", "IGWD", "CD1", "CD2", "CD3", "CM1", "CM2", "CM3", "DIR", "ISEA", "DIR-ISEA"})
    titles += rjust(c);
  raw(titles);
  raw("");
  for (int r = 1; r <= ncard; ++r) {
    float v[7];
    for (int j = 0; j < 7; ++j) v[j] = t.cdcm(r, 2 + j);
    const int isea = iseaOf(r);
    // Rows for any sea state end after DIR. For a numbered one the last column shows the heading
    // of that sea state, or CALM for type 9.
    if (isea > 0) {
      if (isea <= kSeaRows && int_sat(sea(isea, 1) + 0.1) == 9) {
        rio::writef(u, "(2I10,7F10.2,I10,A10)", r, int_sat(t.cdcm(r, 1)), rio::arr(v, 7), isea, rjust("CALM"));
      } else {
        rio::writef(u, "(2I10,7F10.2,I10,F10.2)", r, int_sat(t.cdcm(r, 1)), rio::arr(v, 7), isea, t.cdcm(r, 10));
      }
    } else {
      rio::writef(u, "(2I10,7F10.2)", r, int_sat(t.cdcm(r, 1)), rio::arr(v, 7));
    }
  }

  // The error report, by error group in order of priority.
  bool any = false;
  // Column 6 is tested against -5 and not 0, because the -1 of a broken group is already covered
  // by column 5. The general notice is written once, before the first error group.
  for (g = 1; g <= groups; ++g)
    any = any || t.cgwd(g, 5) < 0.0f || t.cgwd(g, 7) < 0.0f || t.cgwd(g, 6) < -5.0f;
  for (int r = 1; r <= ncard; ++r) any = any || marks.seaState[r] == -24 || marks.seaState[r] == -12;
  if (any) {
    raw("");
    raw("");
    raw("  *** ERROR : ERRORS HAVE BEEN DETECTED.");
    raw("      EACH ERROR GROUP IS NUMBERED IN ORDER OF THEIR PRIORITY.");
    raw("      NOTE THAT ERRORS WITH HIGHER NUMBERS MAY APPEAR WHEN FIXING ");
    raw("      ERRORS WITH LOWER NUMBERS.");
  }
  bool header = false;
  for (g = 1; g <= groups; ++g) {
    if (t.cgwd(g, 5) >= 0.0f) continue;
    if (!header) {
      raw("");
      raw("  *** ERROR (1): REPEATED IGWD INDICES FOUND");
      header = true;
    }
    rio::writef(u, "(A,I5,A,I5,A)", "      INDEX IGWD=", int_sat(t.cgwd(g, 1)), " FOUND ON ",
                int_sat(t.cgwd(g, 4)), " NON-SUBSEQUENT  RECORDS");
  }
  // The flag is cleared for each error group, so a group's title appears just before its first
  // entry and not at all when it has none.
  header = false;
  for (g = 1; g <= groups; ++g) {
    if (!(t.cgwd(g, 6) < -5.0f)) continue;
    if (!header) {
      raw("");
      raw("");
      raw("  *** ERROR (2)  : REPEATED ISEA FOUND FOR ");
      raw("");
      header = true;
    }
    // The stored code is turned back into the number of branches: -12 gives 12 - 10 = 2. The tree
    // clears the marks it lists, so they cannot be used after this call.
    value_tree(int_sat(t.cgwd(g, 1)), int_sat(t.cgwd(g, 2)), int_sat(t.cgwd(g, 3)), marks.isea,
               -int_sat(t.cgwd(g, 6)) - 10,
               [&](int r) { rio::writef(u, "(A,I7,A)", "      |---ISEA   = ", iseaOf(r), " < isea"); });
  }
  static const struct {
    int mark;
    const char* first;
    const char* second;
  } seaErrors[2] = {{-24, "  *** ERROR (3a): ISEA INDEX SPECIFIED ON ", "CGWD CARD REFERS TO UNDEFINED SEASTATE"},
                    {-12, "  *** ERROR (3b): DIR parameter and angle ", "related to ISEA do not match "}};
  // Both sea-state errors share one loop and differ by mark and text. All rows with an undefined
  // sea state are listed before those with a differing direction.
  for (const auto& e : seaErrors) {
    header = false;
    for (int r = 1; r <= ncard; ++r) {
      if (marks.seaState[r] != e.mark) continue;
      if (!header) {
        raw("");
        raw(std::string(e.first) + e.second);
        raw("      REC           IGWD");
        header = true;
      }
      rio::writef(u, "(6X,I7,5X,I6)", r, int_sat(t.cdcm(r, 1)));
    }
  }
  header = false;
  for (g = 1; g <= groups; ++g) {
    if (!(t.cgwd(g, 7) < 0.0f)) continue;
    if (!header) {
      raw("");
      raw("");
      raw("  *** ERROR (4) : DIR PARAMETER REPEATED ON");
      raw("");
      header = true;
    }
    value_tree(int_sat(t.cgwd(g, 1)), int_sat(t.cgwd(g, 2)), int_sat(t.cgwd(g, 3)), marks.dir,
               -int_sat(t.cgwd(g, 7)) - 10,
               [&](int r) { rio::writef(u, "(A,F7.2,A)", "      |---DIR    = ", t.cdcm(r, 8), " < dir"); });
  }
  raw("");
  raw("");
  raw("");
  // This hint is written whether or not errors were found, since a wrong IGWD on the SPEC cards is
  // not examined in this section.
  raw("  *** INFO : There may also be issues related to wrong specification of SPEC/SPEX cards ");
  raw("             in case one used IGWD index that has not been specified through CGWD card.");
  raw("");
  raw("             If such issues are detected then will be printed under section:");
  raw("             'MEMBERS WITH SPECIAL HYDRODYNAMIC PROPERTIES'");
  raw("");
  raw("");
}

}  // namespace shyd
