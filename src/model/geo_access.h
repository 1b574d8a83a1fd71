// Model access: the table of superelement occurrences of the model store
// and typed access to superelements, occurrences, elements, nodes and
// sections. Failures to read the store are system errors that end the run.
#pragma once

#include <string_view>

#include "platform/text.h"

constexpr int kMaxOccurrences = 1000;
constexpr int kGeoBuffer = 1024;

struct GeoModelCommon {
  // Local-to-global transformation of the current occurrence, by columns:
  // rotation in rows and columns 1-3, translation in elements 13-15.
  float transformation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  int NOCC = 0;                         // occurrences in the table
  int NSUP = 0;                         // distinct superelements (types)
  int IHIERA[kMaxOccurrences] = {};     // hierarchy reference of each occurrence
  int IDATA1[kMaxOccurrences] = {};     // reference under which its model data lie
  int INDOCC[kMaxOccurrences] = {};     // superelement index x 1000 + occurrence number
  int highestLoadCase[kMaxOccurrences] = {};
  int current = 0;                      // position of the current occurrence, 0 none
  float buffer[kGeoBuffer] = {};        // the last record read
  int nValues = 0;                      // values the last read delivered
  int references[3] = {};               // reference values of the record asked for
  int nReferences = 0;
  int bufferLength = 0;                 // values asked for
  int firstMember = 0;                  // first value asked for when only members are read
  int status = 0;                       // status of the last results-layer call
};
extern GeoModelCommon gGeoModelCommon;

// Whether GEOSET prints the model's DATE records (1, the initial value).
struct GeoDatePrint {
  int print = 1;
};
extern GeoDatePrint gGeoDatePrint;

// "GET": value := the DATE-print switch; "PUT": switch := value; another
// option: a severity-5 message, nothing changed.
void GEOLLC(std::string_view option, int& value);
// R := the transpose of the current occurrence's rotation. With no current
// occurrence a system error ends the run.
void GEOTRA(float R[9]);
// point := the current transformation applied to the local point.
void GEOXFM(float point[3]);
// origin := the translation of the current occurrence.
void GEOORG(float origin[3]);
// First position 1..count of key in list, -1 when absent.
int GEOFND(int key, const int* list, int count);

// Makes the store (inputFile, outputFile: its MD-file) the current results
// file, builds the occurrence table and prints the model's DATE records.
// IERR 0 or -1 (the layer's selection failed).
void GEOSET(std::string_view modelPrefix, int inputFile, int outputFile, int& IERR);
// The occurrence table from hierarchy reference start (GEOSET uses 1).
void GEOSRF(int start, int& IERR);
// The DATE records of the model, one block per superelement type, on unit.
void GEODAT(std::string_view header, int unit, int start);
// Type number, occurrences, elements, nodes and highest load case of
// superelement index (all 0 for an index without occurrences).
void GEOSEL(int index, int& type, int& occurrences, int& elements, int& nodes, int& highestLoadCase);
// Makes occurrence `occurrence` of superelement index current: its
// local-to-global transformation and its data selected.
void GEOCUR(int index, int occurrence);
// Element of the current superelement by internal number: external number,
// element type, number of nodes and the nodes' internal numbers (room for
// capacity; an element with more nodes is a system error).
void GEOELE(int element, int& external, int& type, int& nodeCount, int* nodes, int capacity);
// Node by internal number: external number and global (GEONOD) or local
// (GEONDL) coordinates.
void GEONOD(int node, int& external, float xyz[3]);
void GEONDL(int node, int& external, float xyz[3]);
// Outer dimension, area and section datatype of section number `section`
// (-999999, 0 and a blank name when no section datatype holds it).
void GEOSEC(int section, float& outer, float& area, CharRef name);
