// The record form of the input: sequential interface records read after the
// first record "IHALDU  " and stored into the blocks the cards fill.
// RECD81 itself is declared with the input reader (input/input_reader.h).
#pragma once

#include <string_view>

// A whole current table from one CRNT record: values[0] table number,
// values[1] speed flag (above 0: speed along the wave), values[2] number of
// levels, then z, speed, direction (degrees) per level. cardNumber is the
// record number for messages.
void CRNT81_REC(const float* values, int cardNumber, bool& LOGERR);

// A drag (CDRN, CDKC) or inertia (CMRN, CMKC) coefficient table of one
// roughness from one record: values[0] number of pairs (at most 9),
// values[1] roughness, then abscissa and coefficient per pair.
void CTAB81_REC(const float* values, std::string_view cardName, int cardNumber, bool& LOGERR);
