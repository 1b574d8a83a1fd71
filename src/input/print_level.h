// Trace level and storage print switches of a routine group, from the DBUG
// cards.
#pragma once

// Trace level and storage print switches (all but IPSW09) to 0.
void ClearPrintLevel();
// Trace level and storage print switches from the DBUG row of routine group id.
void SelectPrintLevel(int id);
