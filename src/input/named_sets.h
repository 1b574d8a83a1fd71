// Whether a member belongs to a named set of the structural model file.
#pragma once

#include <string_view>

// Answers, on the results-file layer's current input file, whether member
// memberNumber is in the set named setName (letter case significant,
// trailing blanks ignored) among the member-list records of set type
// setType: 1 in the set; 0 the set exists, the member is not in it; 2 no set
// of that name and type (also when the file has no member-list records);
// -1 a read of the file failed. Prints nothing. A set whose name record
// carries no name matches no name.
void INSETM(std::string_view setName, int memberNumber, int setType, int& result);
