// Structural model access used by the main program.
#pragma once

#include <string_view>
#include <vector>

// Save files the storage library is opened with (none unless the caller
// asks before QVXTOL): units as the library's opening takes them (above 0
// sequential on that unit, below 0 direct access, 0 reserved) and their
// block sizes in words.
struct ToolkitSaveFiles {
  int count = 0;
  int units[25] = {};
  int blockSizes[25] = {};
};
extern ToolkitSaveFiles gToolkitSaveFiles;

// Starts the interface-file toolkit and the storage library.
void QVXTOL(int printUnit, int messageUnit, int numberOfDataArrays, const int units[2],
            int numberOfStorageFiles, int numberOfSaveFiles, const int* storageFileUnits,
            int hostNumber, int& status);
// Copies the model files of prefix into the scratch model store.
void GEOQVD(std::string_view modelPrefix, int topSuperelement, int option, int interfaceUnit,
            int& status);
// Selects the model results file and builds the occurrence tables.
void GEOSET(std::string_view modelPrefix, int option1, int option2, int& status);
// Structure set-up tables (superelements, members, extent).
void getStructData(int& status);
// Marine growth per member; creates the growth segment tables.
void getMarineGrowth(int& status);
// Marks growth intervals that repeat the previous one.
void markRepeatedGrowth(int& status);
// Number of distinct superelements (types) of the model.
void GEONSE(int& count);
// Releases the structure set-up tables that exist.
void freeStructData();

// The two marine-growth segment tables of the structure set-up (by columns).
struct GrowthSegmentTables {
  int rows = 0;
  int cols = 0;
  std::vector<float> first;
  std::vector<float> second;
  bool allocated() const { return !first.empty(); }
};
extern GrowthSegmentTables gGrowthSegmentTables;
// Creates both tables with rows x cols zeros.
void createGrowthSegmentTables(int rows, int cols);

// Reference numbers of element IELNO (0: the element of the last call) from
// its GELREF1 record: option MATNO .. TRANSNO; at most MXVAL values into
// VALUES, their number in NVAL (0: no reference). IERR 0, or negative when
// the record cannot be read or the option is unknown.
void QVXGF1(std::string_view OPTION, int IELNO, int MXVAL, int& NVAL, int* VALUES, int& IERR);
// Property values of category CATEGORY ("SPROHYDR", ...) of structural
// concept ICONC through its selector list: values 4 on of every property
// record, at most MXVAL; NDATA 0 and IERR 0 without a selector list; IERR -1
// for a list entry that is no selector, a failed read or too many values.
void GETCAT(int ICONC, std::string_view CATEGORY, float* VALUES, int MXVAL, int& NDATA, int& IERR);

// Marine growth per member, by running member number m = 1..M: its points
// in pairs (the two ends of each growth interval), nine values each: X, Y,
// Z (above the mudplane), RL, THICK, ROUGH, DENSF, INERT and the repeat
// mark.
struct MemberGrowthTables {
  int E = 0;  // room for points per member
  int M = 0;  // members
  std::vector<float> MemberGrowthIntervals;      // (E, M, 9)
  std::vector<int> MemberGrowthCounts;           // (M): points; 0 none, -1 in a gap
  std::vector<unsigned char> MemberGrowthFlags;  // (M): 1 when the member carries growth
  float& point(int p, int m, int v) {
    return MemberGrowthIntervals[(p - 1) + static_cast<size_t>(E) * ((m - 1) + static_cast<size_t>(M) * (v - 1))];
  }
};
extern MemberGrowthTables gMemberGrowthTables;
// Creates the tables for M members of at most E points each, all zero.
void createMemberGrowthTables(int E, int M);

// Keeps the intervals of a growth table (rows R, columns C by columns;
// points in pairs) between the values start and end of column `column`;
// the first and last kept points are interpolated onto them. count in:
// points before, out: points after. status 0.
void cutGrowthTable(float start, float end, int rows, int columns, int column, float* table, int& count,
                    int& status);
// Splits the intervals of a growth table at the boundaries of `segments`
// equal load segments in elevation (or at the selected twentieths of the
// automatic segmentation); a horizontal table is divided along its length.
// marks: 1 for created points, -1 for the others.
void segmentGrowthTable(int count, int rows, int columns, float* table, int segments, int& newcount,
                        int* marks);

// Forgets the last element references record read.
void reset_element_references();
// Puts every block of the model subsystem back to its start (the model store
// is forgotten, not closed).
void reset_model_state();
