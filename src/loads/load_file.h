// Load interface files: one file per superelement type, named load-file
// prefix + "L" + type number + the FEM extension, created on the first water
// depth (IDENT and DATE records), appended to on later depths, and ended
// with IEND after the last one. The node loads of a type are summed on
// storage file IFLOAD (NNOD x NDOF x NLC words from word 1, node-major) and
// written as BNLOAD records when the type is finished.
#pragma once

#include <string_view>

#include "platform/text.h"

// Opens the load interface file of superelement type ISETYP and clears its
// node-load area (when NLC > 0 and ICMPLX = 0). IERR: 0, -1 storage or name
// failure, -2 open failure, -3 failure writing IDENT or DATE.
void NEWTYP(int ISETYP, int NLC, int NNOD, int NDOF, int ICMPLX, int IFLOAD, int& IERR);

// Writes a BNLOAD record for every node and load case whose loads reach the
// 1-newton threshold (not under OPT(5) = 1, NLC <= 0 or ICMPLX != 0), IEND
// after the last water depth, and closes the file. IERR: 0, -1 storage
// failure, -2 write failure (the file stays open), -3 close failure.
void ENDTYP(int ISETYP, int LONO, int NLC, int NNOD, int NDOF, int ICMPLX, int IFLOAD, int& IERR);

// NAME := letter followed by the number without blanks (8 characters,
// blank-filled). Numbers of 8 digits and more would lose digits and give
// two types one name: they are refused with IERR = -1 and a blank NAME;
// otherwise IERR is left as it was.
void FILNAM(std::string_view letter, int number, CharRef NAME, int& IERR);
