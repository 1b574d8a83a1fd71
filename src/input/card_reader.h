// Card interpreter: recognises a card by its name in the current data set's
// table, reads its values with the card's format descriptor (falling back to
// the set-name format on member-range cards), and hands them to the card's
// handler. Also the common error lines and the EQVL card.
#pragma once

#include <string>
#include <string_view>

#include "input/card_tables.h"
#include "platform/farray.h"
#include "platform/text.h"

// The interpreter's own state, kept between calls.
struct CardReaderState {
  int cardIndex = 0;            // position of the current card in its table
  int nValues = 0;              // number of values of the current card
  Text<40> runtimeFormat;       // format of the current read
  Array1<float, 20> V;          // value buffer V(1..20), zero at every card
  Array1<double, 6> D;          // double-precision buffer (CONS)
  Text<70> textField;           // text value of FMOD, FGEO, FWAV, FCOM; SEAI file name
  Text<30> setNameText;         // text field of a set-name read
  Text<8> setName;              // first word of the set-name text
  Text<10> cpriWord;            // CPRI word
  int maxCount = 0;             // maximum count of the current card (0: none)

  // Working values that span cards (used by the data-set handlers).
  int listPosition = 0;         // running position in the FRQ, AMP, OMEG, DENS lists
  int nOMEG = 0;                // OMEG cards
  int nDENS = 0;                // DENS cards
  bool newwaveSecondCard = false;  // next NEWWAVE card is the second of its pair
  bool seaStateNumbering = true;   // SEA reference numbers are still unique
  bool legBlankFirstField = false; // columns 6-10 of the current LEG card are blank
  // CONS unit tables: length units in metres, force units in newtons.
  float lengthUnits[5] = {1.0f, 0.01f, 0.001f, 0.0254f, 0.3048f};
  float forceUnits[6] = {1.0f, 1000.0f, 1.0e6f, 1.0e9f, 4.4482216f, 4448.2216f};
};
extern CardReaderState gCardReaderState;

// Reads one card of data set dataSet (1 control, 2 geometry, 3 hydrodynamic,
// 4 load) named cardName (4 characters); cardNumber is the record number for
// messages; record holds columns 1-100. LOGCHK is set by the CHCK card;
// LOGERR is set by any input error and never cleared.
void CARD81(int dataSet, std::string_view cardName, int cardNumber, std::string_view record,
            bool& LOGCHK, bool& LOGERR);

// True when the n values are all finite numbers (no NaN, no infinity).
bool all_finite(const float* values, int n);

// An integer for an I4 field of an input line that never prints stars:
// right-justified in 4 columns, in as many as it needs beyond 9999 (record
// numbers of long decks, the 20000 rows of a member-range table).
std::string i4_widened(int n);

// Error lines on the listing unit; each sets LOGERR.
void FERR81(std::string_view format, int cardNumber, bool& LOGERR);
void CNTE81(int cardNumber, int maxCount, std::string_view cardName, bool& LOGERR);
void MRNG81(int cardNumber, std::string_view cardName, bool& LOGERR);
void KEYE81(int cardNumber, std::string_view cardName, bool& LOGERR);

// The EQVL card: reads data set, old name, new name and new format from the
// record with format, records the redefinition and renames the card of the
// named data set's table.
void EQVL81(std::string_view record, std::string_view format, CardEntry* geometryTable,
            CardEntry* hydroTable, CardEntry* loadTable, int nGeometry, int nHydro, int nLoad,
            bool& LOGERR);

// What a card's handler gets.
struct CardCall {
  std::string_view name;    // the card's name as given
  int number;               // record number, for messages
  std::string_view record;  // columns 1-100
  bool& LOGCHK;
  bool& LOGERR;
};

// Count limit: adds 1 to counter and reports the card with CNTE81 when the
// counter exceeds the current card's maximum. Returns true when the card
// may be stored (row counter of its table), false for a surplus card.
bool count_card(int& counter, const CardCall& c);

// The member-range tables by card type.
enum class MemberRange { ELIM, FLOO, COND, SPEC, CDIR, MEMG, CDWN, BUOA, MPRT, MEMS };

// The common handling of a member-range card: count, set name, defaults,
// range test and storage of the current values (see card_reader.cpp).
void member_range_card(MemberRange type, const CardCall& c);

// Puts the card tables, the reader state and the member-range tables back to
// their initial values.
void reset_card_blocks();
