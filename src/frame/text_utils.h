// Small routines on fixed-length, blank-padded texts: lengths and first
// positions, case conversion and justification, the n-th field of a line,
// lookup of a name in a list, integers and reals as tidy text. None keeps
// state between calls.
//
// Where a routine tests for "blank", a NUL character counts as blank too,
// except in UPCASE, TXTCNV and FIELDN, which see only the blank.
#pragma once

#include <string_view>

#include "platform/text.h"

// Length without trailing blanks; 0 for an all-blank text.
int LENTRM(std::string_view text);
int LENSTR(std::string_view text);

// Position (1-based) of the first non-blank character; -1 when there is none.
int NBLPOS(std::string_view text);
// Position (1-based) of the first non-blank character; length + 1 when none.
int FNBPOS(std::string_view text);

// a-z to A-Z in place; other characters unchanged.
void UPCASE(CharRef text);

// Index (1-based) of the first of count entries of entryLength characters
// stored one after the other at list that equals name (trailing blanks
// ignored, letter case significant); -1 when absent.
int STRIDX(std::string_view name, const char* list, int entryLength, int count);
template <int N>
int STRIDX(std::string_view name, const Text<N>* list, int count) {
  return STRIDX(name, list ? list[0].c : nullptr, N, count);
}

// The n-th field of text, fields being separated by runs of separator;
// leading separators are skipped. status 0, or -1 when there are fewer than
// n fields (field then blank).
void FIELDN(std::string_view text, int n, std::string_view separator, CharRef field, int& status);

// Case conversion or justification in place, selected by the option's first
// two letters (upper-cased): "Upper", "LOwer", "LEft", R(ight), C(entre),
// I(nitial capitals), "+H", "-H", "X:" followed by characters to remove,
// "-T". Any other option leaves the text unchanged.
void TXTCNV(CharRef text, std::string_view option);

// Index of name in a list of count entries of entryLength characters,
// abbreviations allowed (each hyphen-separated part of the name may
// abbreviate the entry's part), letter case ignored. The first exact match
// wins; else the single abbreviation match; 0 when none matches; minus the
// number of matches when the abbreviation is ambiguous.
int KEYLST(std::string_view name, const char* list, int entryLength, int count);
template <int N>
int KEYLST(std::string_view name, const Text<N>* list, int count) {
  return KEYLST(name, list ? list[0].c : nullptr, N, count);
}

// The integer as text in the first width columns of text (the rest blank).
// option "C" centred, "R" right-justified, "Z" right-justified with leading
// zeros (a minus sign in column 1), otherwise left-justified. length is the
// width, or the number of characters for left-justified text. Digits that
// do not fit the width give "*" over the width.
void INTTXT(int value, std::string_view option, CharRef text, int width, int& length);

// The real as text in the first width columns of text (the rest blank).
// formatOption "P..." gives the tidy general form with digits significant
// digits (6 when 0, at most 35); "(..." is a format descriptor written into
// 24 characters; anything else, a failed write or a text wider than width
// gives "*" over the width. justification "C" centres, "R" right-justifies,
// otherwise left-justified; length as in INTTXT.
void RELTXT(float value, std::string_view justification, std::string_view formatOption, int digits,
            CharRef text, int width, int& length);
