// Start-up banner of the listing: the suite's name and the program id in
// block letters, the boxed program id and title, and the information block
// (version, release date, access time, user, computer, operating system,
// host number, installation), composed in a page image of 70 lines of 131
// characters and written line by line.
#pragma once

#include <string_view>

// Writes the banner on unit in the given style: "NONE" writes nothing;
// "LONG" and "WIDE" the wide page; "SHORT", "SHORT/SMALL", "NARROW",
// "NARROW/SMALL" the narrow one (79 columns); any other word the wide page in
// a batch run, else the narrow one. title holds the first title line in
// characters 1-80, the second in 81-160 and a closing line in 161-255.
void BANNER(int unit, std::string_view programId, std::string_view title, std::string_view version,
            std::string_view update, std::string_view notes, std::string_view releaseDate,
            std::string_view style);
// Draws text in block letters 7 rows high with the fill character into
// rows: 7 texts of rowLength characters one after the other. Glyphs stand
// two columns apart; characters without a glyph are skipped; drawing stops
// before a glyph that would not fit. width: the columns used.
void BLKLET(std::string_view text, char fill, char* rows, int rowLength, int& width);
// Writes text as one record on the run's print unit unless suppress is nonzero.
void PRTLIN(int suppress, std::string_view text);
