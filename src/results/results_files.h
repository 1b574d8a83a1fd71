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

#include <string>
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

// Opens MD-file IMD (name CPATH + CNAME + CEXT, opening status CSTAT as the
// storage library takes it) and makes it the input file (CSTAT "OLD" or
// "READ"; CSTAT returns "RESULTS") or the output file. CSTAT "ERROR" when
// the file cannot be opened or no slot is left for it.
void OPEN73(int IMD, std::string_view CPATH, std::string_view CNAME, std::string_view CEXT, CharRef CSTAT);
// Releases every data group, closes the direct-access and formatted files of
// the current slots; IOPT below 0 then ends the run under the toolkit's
// name. -7311, -7349 on failures.
void CLOS73(int IOPT, int& IERR);

// Creates or enlarges the pointer table of IDGR on the output file (sizes
// ITAB(1..NREF), code NTAB = precision x 100 + record type x 10 + NREF); on a
// sequential file writes the group's pointer-table information record.
void PTAB73(std::string_view IDGR, const int* ITAB, int NTAB, int& IERR);

// Writes or updates the header record of the pointer table of the group
// whose descriptor starts at IND on the output MD-file.
void PHED73(std::string_view IDGR, int IND, int NREF, int& IERR);
// Moves the temporary pointer table of IDGR (built in a work array in
// arrival order) onto the output MD-file. 7307 reported for two records
// under the same references.
void PTCL73(std::string_view IDGR, int& IERR);
// Hands out NW words of record space on MD-file IFILE at IPOS, in chunks of
// a sector per row of first reference values IREF(1); IFILE 0 releases the
// unused ends of the chunks; NW 0 only prepares the rows.
void CHNK73(std::string_view IDGR, const int* IREF, int NREF, int IFILE, int& IPOS, int NW, int& IERR);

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
// The record of data group IDGR with the reference values IREF(1..NIREF)
// (direct access only; -7308 on a sequential file). 7305 reference outside
// the table, 7306 no record there, 7309 no table; 7351/7352 more records of
// a type-5 chain follow / the last one; -7356 the record's own references
// differ.
void GRES73(std::string_view IDGR, int& NW, const int* IREF, int NIREF, float* RECORD, int& LENREC, int& IERR);
// The next record: on a direct-access file the next of data group IDGR (in)
// through its pointer table (7303 after the last, and the walk starts
// again); on a sequential file the next record of the file, its name in
// IDGR (out) (7301 end of the data, 7302 end of a superelement, 7354 the
// field width changed, -7301 end of the file).
void GREC73(CharRef IDGR, int& NW, float* RECORD, int& LENREC, int& IERR);
// Number of records of IDGR and its largest reference values IREF(1..3)
// (direct access only).
void GNRC73(std::string_view IDGR, int& NREC, int* IREF, int& NREF, int& IERR);
// The next GREC73 of IDGR returns its first record; LEVEL 1, 2 or 3 sets the
// order of a walk over two or three reference values (0 keeps it).
void RWND73(std::string_view IDGR, int LEVEL, int& IERR);
// The text record of IDGR with the references IREF: NNAM (0 or 1) name line
// in TNAME and NLIN of at most MAXLIN text lines into TLINE (elements of
// lineLength characters) (direct access only).
void GTXT73(std::string_view IDGR, const int* IREF, int NIREF, CharRef TNAME, int& NNAM, int MAXLIN, char* TLINE,
            int lineLength, int& NLIN, int& IERR);

// Saves the output file's data groups as the result set of superelement
// IREF (7342: an existing set of IREF replaced).
void PSEL73(int IREF, int& IERR);
// Selects result set IREF of the input file (0: the first, IREF returns
// it) and restores its data groups. 7345: no such set.
void CSEL73(int& IREF, int& IERR);
// Releases the data groups of the current files (the hierarchy groups stay
// unless the release option says "SPLIT").
void RSEL73(int& IERR);
// Release option: OP "PUT" stores IVAL; "GET" answers for the option word.
bool ROPT73(std::string_view OP, std::string_view OPTION, int& IVAL);
// Copies the current input file's data groups to the current output file;
// IOPT units digit 1: all but "HIERARCH" and "HSUPTRAN", 2: only those (from
// a direct-access input); IOPT 10 or more: no release before. +7308 for
// one file on both sides.
void MRES73(int IOPT, int& IERR);

// Puts every slot, descriptor and position of the layer back to the start of
// the run.
void reset_results_state();

// What the last formatted read of a unit found wrong in a field, for the
// reports of a read that failed on it: "LINE 22, COLUMNS 25-40: -1.0000ZZ00E+01
// IS NOT A NUMBER" (or "... IS TOO LARGE FOR A SINGLE-PRECISION REAL" after an
// overflow); "" when the unit's last read did not stop on a field.
std::string ReadFieldText(int unit);
