// Structural model access used by the main program.
#pragma once

#include <string_view>
#include <vector>

// Starts the interface-file toolkit and the storage library.
void QVXTOL(int printUnit, int traceValue, int numberOfDataArrays, const int units[2],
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
