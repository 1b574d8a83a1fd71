// Results-file layer, least form: the reading services that the named-set
// query needs, on an input slot that is a formatted sequential interface file.
//
// The file of the input slot is read once, on the first request after the
// slot is chosen, into an in-memory store of records kept by data group; the
// data-group walks, record counts and text lookups then work on that store.
// Records are taken as the formatted writer lays them out: a first line
// "(A8,4E16.8)" (or E24.16 after a "FORMAT24" record) with the name and four
// values, continuation lines with a blank name and four values each; "DATE"
// and "TEXT" with value 3 lines of 72 characters; text groups with one
// reference value ("TD..." names, "TSLAYER", "TSOILPRF") with value 3 div 100
// name lines and value 4 div 100 text lines written "(8X,A)"; reading ends at
// an "IEND" record whose first value is 0, 2 or 4, or at the end of the file.
//
// GREC73 returns the records of a data group in file order with the record
// layout of type 0: RECORD(1) is the number of words (the layout of
// "GSETMEMB"); RECORD(2..4) are its reference values.
//
// Statuses are those of the layer: 0 done; 7303 end of the data group; 7304
// record longer than the room given; 7305 reference outside the stored
// references; 7306 no record with that reference; 7309 data group not on the
// file; -7308 no input slot or a slot of another kind; -7326 the file could
// not be read (a failed read, a value field that is not a number, or a record
// with fewer values than its first value counts).
#pragma once

#include <string_view>

#include "platform/text.h"

// Chooses the input slot. Least form: KINDIN "FORMATTED" with IFIN > 0 makes
// unit IFIN the input file (the unit must be connected); a negative IFIN
// releases the slot of unit -IFIN; "DEFAULT" leaves it; "CURRENT" returns
// its unit in IFIN; "UNFORMATTED" or "TEVLIN" define a slot that the reading
// services refuse with -7308; any other word clears the slot. The output
// side is not kept ("CURRENT" returns 0). IPRINT is not used.
void SRES73(int& IFIN, std::string_view KINDIN, int& IFOUT, std::string_view KINDOUT, int IPRINT,
            int& IERR);

// Number of records of data group IDGR on the input file; IREF (room for 3)
// receives the largest rounded RECORD(2), RECORD(3), RECORD(4) over them and
// NREF 3. Not on the file: 7309 with NREC 0 and IREF 0.
void GNRC73(std::string_view IDGR, int& NREC, int* IREF, int& NREF, int& IERR);

// The next GREC73 of IDGR returns its first record. LEVEL is kept only as a
// number (one walk order serves every level here).
void RWND73(std::string_view IDGR, int LEVEL, int& IERR);

// Next record of data group IDGR (in): RECORD(1..NW); at most LENREC words
// are stored (more: 7304, NW = LENREC). After the last record 7303, and the
// walk starts again.
void GREC73(CharRef IDGR, int& NW, float* RECORD, int& LENREC, int& IERR);

// The text record of IDGR whose reference value (RECORD(2)) is IREF(1):
// NNAM 1 and its name in TNAME (blank-filled, cut to TNAME's length) when it
// carries a name line, else NNAM 0 with TNAME left as it was; up to MAXLIN
// text lines into TLINE (elements of lineLength characters), their number
// in NLIN; TLINE(1) is blank when there are none. 7305, 7306 or 7309 with
// NNAM = NLIN = 0 when there is no such record.
void GTXT73(std::string_view IDGR, const int* IREF, int NIREF, CharRef TNAME, int& NNAM, int MAXLIN,
            char* TLINE, int lineLength, int& NLIN, int& IERR);

// The record of data group IDGR whose reference values are IREF(1..NIREF):
// RECORD(1) the length word, then the fields; at most LENREC words are
// stored (more: 7304, LENREC the number stored). 7306 no such record, 7309
// no such data group.
void GRES73(std::string_view IDGR, int& NW, const int* IREF, int NIREF, float* RECORD, int& LENREC,
            int& IERR);

// Forgets the slot and the stored records.
void reset_results_state();
