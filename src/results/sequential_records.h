// The sequential kinds of results file (formatted QVX, unformatted QVB):
// the record roads of PRES73, PREM73, GREC73 and GREM73 on a slot of such a
// kind. Internal to src/results; the routines of results_files.h call them.
#pragma once

#include <string_view>

#include "platform/text.h"

namespace results {

// PRES73 on sequential slot s; copy selects the copy's form of the control
// records (A8,4(8X,F8.2)) and its reset of a record name "IEND".
void putSequential(int s, std::string_view IDGR, int NW, float* RECORD, int& LENREC, int& IERR, bool copy);
// PREM73 on sequential slot s: NWG more words of the record being written.
void putSequentialMembers(int s, std::string_view IDGR, int NWG, float* RECORD, int& NREC, int& IERR);
// GREC73 on sequential slot s: the next record of the file and its name.
void readSequential(int s, CharRef IDGR, int& NW, float* RECORD, int& LENREC, int& IERR, bool copy);
// GREM73 on sequential slot s: the continuation of the record being read.
void readSequentialMembers(int s, std::string_view IDGR, int& NW, int IPREC, float* RECORD, int& LENREC,
                           int& IERR, bool copy);
// The pointer-table information record of a data group on sequential slot s.
void writeInformationRecord(int s, std::string_view IDGR, const int* ITAB, int NTAB, int& IERR);
// Text records ("DATE", "TEXT": form 0; type-4 groups with one reference:
// form 1) after their first line v: reading, the rest of a record cut
// short, and writing with its continuation.
void readTextRecord(int s, std::string_view name, int form, const float v[4], float* RECORD, int& NW, int& LENREC,
                    int& IERR);
void readTextMembers(int s, std::string_view IDGR, int& NW, float* RECORD, int& LENREC, int& IERR);
void writeTextRecord(int s, std::string_view IDGR, int form, const float* RECORD, int NW, int& LENREC, int& IERR);
void writeTextMembers(int s, std::string_view IDGR, const float* RECORD, int& NREC, int& IERR);
// Lines of a read error on sequential slot s; IERR becomes -7326 or -7327.
void readError(int s, int ios, int& IERR);

}  // namespace results
