// Tables of the control data set that have no place in the run blocks: the
// member debug rows of the MDBG cards.
#pragma once

// MDBG rows: ITYPE, ISEL, ISEA, ISTEP, first and last member, selection
// kind, routine code.
struct MemberDebugTable {
  int count = 0;              // rows stored, at most 10
  int rows[10][8] = {};       // row r (1-based) is rows[r - 1]
};
extern MemberDebugTable gMemberDebugTable;

void reset_control_tables();
