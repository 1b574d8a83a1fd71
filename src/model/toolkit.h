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
