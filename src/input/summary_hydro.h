// Hydrodynamic data summary: the values it derives for the load phase (the
// coefficient priority list and codes, the added-mass method flag), the
// small table routines of the wave-direction coefficient groups, the MFPR
// error lines, and the helpers shared by the summary's sections.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/page.h"
#include "platform/record_io.h"
#include "platform/text.h"

// Coefficient sources from the lowest to the highest priority; rewritten by
// the CPRI cards in the hydrodynamic summary.
struct CoefficientPriorityList {
  Text<10> names[6] = {"FEM", "API", "COEF", "FUNC", "SPEC", "CDIR"};
};
extern CoefficientPriorityList gCoefficientPriorityList;

// Source code of each entry of the priority list, in the same order:
// 1 FEM, 2 API, 3 COEF, 4 FUNC, 5 SPEC, 6 CDIR.
struct CoefficientPriorityCodes {
  int codes[6] = {1, 2, 3, 4, 5, 6};
};
extern CoefficientPriorityCodes gCoefficientPriorityCodes;

// True: added mass and damping follow the actual marine growth definition
// (dry growth mass above the still-water level included); false: load points
// spread evenly up to the still-water level.
extern bool MassByActualGrowth;

// Puts the three values above back to their initial contents.
void reset_hydro_summary_state();

// Keeps rows 1..n of a column-stored table of `rows` rows and `cols`
// columns; on return the table has n rows (none when n is below 1).
void GRWI81(std::unique_ptr<float[]>& table, int& rows, int cols, int n);
// list := the positions (from 1) of the true entries among the first n of mask.
void MSKI81(const std::vector<bool>& mask, std::vector<int>& list, int n);
// count := the number of distinct values: the first entry counts, a later one
// when it is 0 or more and differs from every value counted before it.
void IDXR81(std::span<const int> table, int& count);
// Error lines of a negative first MFPR value (the caller sets LOGERR).
void MFPE81();

// ---------------------------------------------------------------- sections
namespace shyd {

int unit();

// One write of `lines` listing lines, reserved before and counted after;
// returns the write's I/O status.
template <class... A>
int put(int lines, std::string_view fmt, A&&... a) {
  return ListingWrite(lines, fmt, a...);
}
// One line of text (a counted line).
void line(std::string_view text);
// n empty lines.
void blank(int n = 1);
// One line written without page counting.
void raw(std::string_view text);
// Two empty lines, the heading from column 2 and its line of dashes.
void heading(std::string_view title, int dashes);
// Page pre-check of a member-wise section on its row or group count.
void precheck(int count);

// How member numbers, steps and superelement values held as reals are shown.
enum class Conv { Nearest, PlusTenth };
// The member columns of a member-range row: a range (last member not 0), a
// single member, or a set name (first member 0); `directional` selects the
// column spacing of the directional-coefficient section.
using Range = std::array<float, 5>;
std::string member_columns(const Range& range, std::string_view setName, Conv conv, bool hasSetNames,
                           bool directional = false);
// The first five values of row r of a member-range table.
template <class Table>
Range range_of(const Table& t, int r) {
  return {t(r, 1), t(r, 2), t(r, 3), t(r, 4), t(r, 5)};
}
// The three column-heading lines of a member-range table.
void member_heading(std::string_view valueTitles, bool setVariant, bool directional = false);

// Repeats a column heading at the top of every new page before a row.
class RowPager {
 public:
  RowPager(std::string_view titles, bool setVariant, bool directional = false);
  // Asks for room for a row of `lines` lines and repeats the heading when a
  // new page has begun since the last row.
  void before_row(int lines);

 private:
  std::string titles_;
  bool setVariant_, directional_;
  int page_;
};

// Values passed from one section of the summary to another.
struct Marks {
  int n0Drag = 0;     // drag tables with ROUGHNUM 0
  int n0Inertia = 0;  // inertia tables with ROUGHNUM 0
};

void coefficient_sections(bool& LOGERR, Marks& marks);          // API to absent coefficients
void api_and_growth_sections(bool& LOGERR, const Marks& marks);  // special API members, growth
void cgwd_section(bool& LOGERR);                                 // wave-direction groups
void member_property_sections(bool& LOGERR);                     // SPEC, BUOA, CDIR
void longitudinal_warning();
void axis_warning();
void priority_sections(bool& LOGERR);                            // CPRI, MASS, air drag, KSCA

}  // namespace shyd
