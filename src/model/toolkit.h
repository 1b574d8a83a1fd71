// Interface-file toolkit services around the results-file layer: file
// extensions per file kind and the typed look-ups of the model. (The work-
// array slots and the toolkit's identification are in qvx_slots.h; the
// element references QVXGF1 and concept properties GETCAT in
// model_services.h.)
#pragma once

#include <string_view>

#include "platform/text.h"

// Extensions of the file kinds FEM, QVX, QVB and QVD, changeable for the run.
struct ToolkitExtensions {
  Text<20> extension[4] = {".FEM", ".QVX", ".QVB", ".QVD"};
};
extern ToolkitExtensions gToolkitExtensions;

// kind "FEM", "QVX", "QVB" or "QVD" (first three characters): EXT := that
// kind's extension. "SET-FEM" ... "SET-QVD": the kind's extension := EXT.
// Anything else: a severity-5 message and a blank EXT.
void QVXEXT(std::string_view kind, CharRef EXT);

// Stem of a QVX or QVB results file: "R" + type for hierarchy reference 1,
// else "R" + type + "H" + reference ("H" + reference when that does not fit
// STEM). IERR 0, -2 reference below 1, -3 type below 1, -1 no form fits.
void QVXNAM(int reference, int type, CharRef STEM, int& IERR);

// First record of DATATYPE whose value at each positions(k) (rounded)
// equals values(k), k = 1..nconditions (no conditions: the first record),
// into buffer (room for length values), its size in count. IERR 0 found,
// else the status that ended the data group (7303) or a failed rewind.
void QVXSRC(std::string_view DATATYPE, int& count, const int* positions, const int* values, int nconditions,
            float* buffer, int length, int& IERR);
// Record of section number `section`: option a section datatype, or
// "SECTION" for every section datatype of the catalogue (GBEAMG last).
// DATATYPE out (blank and count 0 when there is none).
void QVXSEC(std::string_view option, int section, CharRef DATATYPE, int& count, float* buffer, int length);
// Record of material number `material`: option a material datatype or "ANY".
void QVXMAT(std::string_view option, int material, CharRef DATATYPE, int& count, float* buffer, int length);
// Highest load case of the selected superelement over every LOAD datatype
// of the catalogue (0 when there is none). IERR 0 or a negative status.
void QVXHLC(int& highest, int& IERR);
// Length of 2-node beam IELNO (internal number) between its end points,
// eccentricities added, in the superelement's axes: ends(k, c) by columns,
// k = 1, 2 the end, c the coordinate. Not a beam: length 0 with a message,
// IERR 0. A failed read: IERR the results layer's status.
void QVXBLN(int IELNO, float& length, float ends[6], int& IERR);
// First-level superelements (HIERARCH level 1) reachable from hierarchy
// reference start, depth first, into list (room for capacity; more is a
// system error). IERR 0, or the status of a failed read (count 0).
void GESLST(int start, int* list, int capacity, int& count, int& IERR);
// Depth-first list of the superelements from hierarchy reference start:
// option "FIRST-LEVEL", "HIGHER-LEVEL" or "ALL". IERR 0, 1 the list is full
// (the list so far), or the status of a failed read (count 0).
void QVXGLS(int start, std::string_view option, int capacity, int* list, int& count, int& IERR);
