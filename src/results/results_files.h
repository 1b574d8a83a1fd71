// Results-file layer: typed data groups of records on interface and results
// files of three kinds: formatted sequential (QVX, slot kind "FORMATTED"),
// unformatted sequential (QVB, "UNFORMATTED") and direct access on an MD-file
// of the storage library (QVD, "TEVLIN"). The layer reads from one input
// file and writes to one output file at a time, chosen among ten file slots
// by SRES73. Layouts of the files: docs/results_files.md.
//
// A record travels as an array of 4-byte words RECORD(1..), RECORD(1) being
// the record's length; integers travel as reals. Every routine ends with the
// status IERR: 0 done, 7301..7399 a status the caller handles in the normal
// course, -7301..-7399 an error (texts: STXT73). Messages go to the storage
// library's print unit, filtered by the print switch IPRINT of the last
// SRES73 call (errors are always written).
#pragma once

#include <string_view>

#include "platform/text.h"

// TEXT := the text of status IERR, blank-padded; codes outside the table give
// "ERROR MESSAGE NOT DEFINED," with IERR in columns 28-36.
void STXT73(int IERR, CharRef TEXT);

// Data group IDGR on the current output (LKOU73) or input (LKIN73) file:
// IND its descriptor's first word, NREF its number of reference values, IREC
// its record type. 7309: not defined on the file (NREF, IREC from the
// predefined table or a group of another file); 7331: unknown name.
void LKOU73(std::string_view IDGR, int& IND, int& NREF, int& IREC, int& IERR);
void LKIN73(std::string_view IDGR, int& IND, int& NREF, int& IREC, int& IERR);

// Chooses the input and output file: kinds "FORMATTED", "UNFORMATTED",
// "TEVLIN", or "DEFAULT" (leave the side), "CURRENT" (return its file in
// IFIN/IFOUT), any other word (free the side's slot); a negative unit
// releases the slot of that file. 7399: no free slot left.
void SRES73(int& IFIN, std::string_view KINDIN, int& IFOUT, std::string_view KINDOUT, int IPRINT, int& IERR);

// Creates or enlarges the pointer table of IDGR on the output file (sizes
// ITAB(1..NREF), code NTAB = precision x 100 + record type x 10 + NREF); on a
// sequential file writes the group's pointer-table information record.
void PTAB73(std::string_view IDGR, const int* ITAB, int NTAB, int& IERR);

// Puts one record of IDGR (NW words of RECORD, LENREC words available) on
// the output file. 7304: only the first LENREC words went (LENREC out).
void PRES73(std::string_view IDGR, int NW, float* RECORD, int& LENREC, int& IERR);
// Reads words IPREC.. of the record of IDGR selected by IREF(1..NIREF) into
// RECORD (direct access), or the continuation of the record being read
// (sequential). NW out; 7304 when LENREC words were not enough.
void GREM73(std::string_view IDGR, int& NW, const int* IREF, int NIREF, int IPREC, float* RECORD, int& LENREC,
            int& IERR);
// Writes the NREC words of RECORD into the record of IDGR from word IPREC
// on (direct access; the record is brought to NWG words), or NWG more words
// of the record being written (sequential).
void PREM73(std::string_view IDGR, int NWG, const int* IREF, int NIREF, int IPREC, float* RECORD, int& NREC,
            int& IERR);
// Reading data groups of a formatted input file, least form until the
// direct-access reading is built: the file of the input slot is read once,
// on the first request after the slot is chosen, into an in-memory store of
// records kept by data group; the data-group walks, record counts and text
// lookups then work on that store. Records are taken as the formatted writer
// lays them out; reading ends at an "IEND" record whose first value is 0, 2
// or 4, or at the end of the file. Statuses: 0 done; 7303 end of the data
// group; 7304 record longer than the room given; 7305 reference outside the
// stored references; 7306 no record with that reference; 7309 data group not
// on the file; -7308 no formatted input slot; -7326 the file could not be
// read.
//
// Number of records of data group IDGR on the input file; IREF (room for 3)
// receives the largest rounded RECORD(2), RECORD(3), RECORD(4) over them and
// NREF 3. Not on the file: 7309 with NREC 0 and IREF 0.
void GNRC73(std::string_view IDGR, int& NREC, int* IREF, int& NREF, int& IERR);
// The next GREC73 of IDGR returns its first record.
void RWND73(std::string_view IDGR, int LEVEL, int& IERR);
// Next record of data group IDGR (in): RECORD(1..NW); at most LENREC words
// are stored (more: 7304, NW = LENREC). After the last record 7303, and the
// walk starts again.
void GREC73(CharRef IDGR, int& NW, float* RECORD, int& LENREC, int& IERR);
// The text record of IDGR whose reference value (RECORD(2)) is IREF(1):
// NNAM 1 and its name in TNAME when it carries a name line, else NNAM 0
// with TNAME left as it was; up to MAXLIN text lines into TLINE (elements of
// lineLength characters), their number in NLIN; TLINE(1) is blank when
// there are none. 7305, 7306 or 7309 with NNAM = NLIN = 0 when there is no
// such record.
void GTXT73(std::string_view IDGR, const int* IREF, int NIREF, CharRef TNAME, int& NNAM, int MAXLIN, char* TLINE,
            int lineLength, int& NLIN, int& IERR);

// The record of data group IDGR whose reference values are IREF(1..NIREF):
// RECORD(1) the length word, then the fields; at most LENREC words are
// stored (more: 7304, LENREC the number stored). 7306 no such record, 7309
// no such data group. Least form (results_standin.cpp) on the formatted
// input slot until the direct-access reading is built.
void GRES73(std::string_view IDGR, int& NW, const int* IREF, int NIREF, float* RECORD, int& LENREC,
            int& IERR);

// Puts every slot, descriptor and position of the layer back to the start of
// the run.
void reset_results_state();
