// The scratch model store and the transfer of the superelement hierarchy
// into it, and the integer stack of the hierarchy walks.
#pragma once

#include <string_view>

#include "platform/text.h"

// Stack of the depth-first hierarchy walks: 200 integers.
struct IntegerStack {
  static constexpr int kCapacity = 200;
  int values[kCapacity] = {};
  int count = 0;
};
extern IntegerStack gIntegerStack;

// Pushes or pops one value; an overflow or underflow is a system error that
// ends the run.
void IPUSH(int value);
void IPOP(int& value);
void ICLEAR();
bool IEMPTY();

// Model store (scratch direct-access results file on an MD-file) and the
// transfer of the superelement hierarchy into it. Statuses: 0 done, -1
// failed after the routine's own report, others as each routine says.

// Opens the store "R" + ISETOP + the QVD extension on mdFile (a store left
// open by an earlier call is closed first) and copies the model of prefix
// into it; ISETOP below 0 leaves it empty. IERR 0 or -1.
void GEOQVD(std::string_view modelPrefix, int ISETOP, int mdFile, int unit, int& IERR);
// Reads the top file and builds the hierarchy breadth first; IERR 0, 1 (the
// file carried its own HIERARCH records: nothing else done) or -1.
void QVXHIR(std::string_view text1, std::string_view text2, std::string_view updateOption,
            std::string_view prefix, std::string_view stem, int ISETOP, std::string_view loadOption, int mdFile,
            int unit, int printLevel, int& IERR);
// One HIERARCH record for superelement reference (children numbered from
// nextFree); IERR 0, 1 (first-level superelement given as reference 0) or -1.
void CREHIR(int parent, int reference, int nextFree, int& children, int bufferLength, float* buffer, int& IERR);
// The HSUPTRAN record of reference from the parent's GELMNT2 record of the
// sequence number; IERR 0 or -1.
void CREHSU(int parent, int reference, int type, int sequence, int& IERR);
// Completes one superelement (IDENT when absent, RSUPTRAN); option
// "IFDATA", "IFEMPTY" or "ALWAYS". IERR 0 or -1.
void QVXSUP(int reference, std::string_view option, int& IERR);
// Product of the HSUPTRAN matrices from reference up to (not including)
// stop. IERR 0, -1 a failed read, -2 the top met without the stop.
void QVXTRA(int reference, int stop, float matrix[16], int& IERR);
// Occurrence index of the reference among the references of its type
// (HIERARCH value 4), given one when it has none. IERR 0 or the status.
void QVXIND(int reference, int& index, int& IERR);
// Reads the superelements of list(1..n) into the store. IERR 0, -2 index
// update failed, -3 completion failed.
void QVXQVD(const int* list, int n, std::string_view readOption, std::string_view indexOption,
            std::string_view updateOption, std::string_view prefix, std::string_view kind,
            std::string_view loadOption, int mdFile, int unit, int printLevel, int& IERR);
// Forgets that a store is open (tests that start the storage afresh).
void reset_model_store_state();

// Model file readers. The top superelement's file (kind "FEM", "QVX" or
// "QVB"); IERR 0 or -1.
void QVXREH(std::string_view prefix, std::string_view stem, int superelement, std::string_view kind,
            std::string_view loadOption, int mdFile, int unit, int printLevel, int& IERR);
// One lower-level superelement's file under reference (type below 1: looked
// up); IERR 0 or -1.
void QVXRET(std::string_view prefix, int reference, int type, std::string_view kind, int mdFile, int unit,
            int printLevel, int& IERR);
// The load file of a superelement; IERR 0, 1 not readable, -1.
void QVXLOD(std::string_view prefix, int reference, std::string_view form, int mdFile, int unit, int printLevel,
            int& IERR);
// Opens prefix + stem + number + the FEM extension on unit in the form its
// first record reads in (tried in form first, then in the other); form
// returns the form that worked, iostat the last I/O status.
void QVXOPN(std::string_view prefix, std::string_view stem, int number, CharRef form, int unit, int printLevel,
            CharRef fullName, int& iostat);
